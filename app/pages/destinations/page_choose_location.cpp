#include "app/pages/destinations/page_choose_location.h"

#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/candidatos.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "elements/geocode/geocode.h"
#include "elements/waypoints/baliza.h"
#include "settings/commands/comandas.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kTipoBaliza = 2;
constexpr int kComandaBalizas = 405;
constexpr int kPropiedadesSoloPagina = 5;

struct TFila {
    int via;
    const char* etiqueta;
    const char* icono;
};
// In display order; the address and POI rows need a routing map, the first two a shown present.
constexpr TFila kFilas[] = {
    {TPageChooseLocation::kPosicionActual, "{J41}", "commonCurrentPosition"},
    {TPageChooseLocation::kDestinoActual, "{R143}", "commonMyDestination"},
    {TPageChooseLocation::kDireccion, "{R8302}", "commonAddress"},
    {TPageChooseLocation::kMapa, "{R8305}", "commonMap"},
    {TPageChooseLocation::kBaliza, "{R8306}", "commonWaypoint"},
    {TPageChooseLocation::kCoordenadas, "{R8307}", "commonCurrentPosition"},
    {TPageChooseLocation::kRumboDistancia, "{R8308}", "commonMap"},
    {TPageChooseLocation::kPOI, "POI", "commonPOI"},
    {TPageChooseLocation::kFavorito, "{R8309}", "commonHome"},
};

}  // namespace

TPageChooseLocation::TPageChooseLocation(TZelnorApp& app, const DString& titulo, bool contesta_engine,
                                         bool oculta_actuales)
    : app_(app),
      titulo_(titulo),
      contesta_engine_(contesta_engine),
      oculta_actuales_(oculta_actuales),
      resultado_(std::make_unique<TGeoCode>()) {
    name = "pageChooseLocation";
}

TPageChooseLocation::~TPageChooseLocation() {
    Borra_Temporal();
}

void TPageChooseLocation::Borra_Temporal() {
    delete temporal_;
    temporal_ = nullptr;
}

void TPageChooseLocation::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageChooseLocation")) return;
    lblTitle_ = FindElementByName("lblTitle", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    const bool routing = app_.Engine().Carga_Mapa_Vectorial_Routing(3, nullptr);
    if (lstItems_) {
        lstItems_->ClearItems();
        for (const TFila& f : kFilas) {
            if (oculta_actuales_ && (f.via == kPosicionActual || f.via == kDestinoActual)) continue;
            if (!routing && (f.via == kDireccion || f.via == kPOI)) continue;
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = engine ? engine->TranslateText(DString(f.etiqueta)) : DString(f.etiqueta);
            it.image = resourceManager.GetBitmap(DString(f.icono));
            it.tag = f.via;
            lstItems_->InsertItem(&it);
        }
    }
    if (btnOk_) btnOk_->enabled = false;
    if (!titulo_.IsEmpty()) Pon_Texto(lblTitle_, titulo_);
}

void TPageChooseLocation::Empuja(TPDAUIEngineElementPage* pagina, const char* fin) {
    Empuja_Hijo(*this, pagina, fin);
}

void TPageChooseLocation::Termina(int resultado) {
    if (contesta_engine_) Contesta_Geocode(app_.Engine(), resultado, *resultado_);
    Close(resultado);
}

void TPageChooseLocation::Ejecuta_Via(int via) {
    static const char* const comandos[] = {"selectAddress",   "selectChooseByMap",          "selectCoordinates",
                                           "selectWaypoint",  "selectByBearingAndDistance", "selectPOI",
                                           "selectFavorite"};
    if (via == kPosicionActual || via == kDestinoActual) {
        // Without a position or a destination the page stays as it is.
        if (app_.Engine().Geocode(*resultado_, via == kPosicionActual ? 0 : 6)) RaiseCommand("okEnd", 0, 0, false);
        return;
    }
    if (via >= kDireccion && via <= kFavorito) RaiseCommand(comandos[via - kDireccion], 0, 0, false);
}

void TPageChooseLocation::Toma_Hijo(TPDAUIEngineCommand& c, bool resultado) {
    auto* hijo = dynamic_cast<TPaginaConGeocode*>(c.sender);
    if (!resultado || !hijo) return;
    *resultado_ = hijo->Resultado();
    RaiseCommand("okEnd", 0, 0, false);
}

void TPageChooseLocation::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // A returning command record carries its result in the handled byte.
    const bool resultado = c.handled;
    c.handled = true;
    TAppPageFactory& f = app_.Factory();
    auto traduce = [&](const char* r) { return engine ? engine->TranslateText(DString(r)) : DString(r); };
    if (t == "load") {
        if (btnOk_) btnOk_->enabled = true;
        Invalidate();
    } else if (t == "selectedIndexChanged") {
    } else if (t == "ok") {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_ ? lstItems_->Item(lstItems_->selectedIndex) : nullptr;
        if (it) Ejecuta_Via(it->tag);
    } else if (t == "selectAddress") {
        Empuja(f.Destino(app_, "TPageMenuAddress", traduce("{R144}"), 3, DString()), "selectAddressEnd");
    } else if (t == "selectAddressEnd") {
        auto* hijo = dynamic_cast<TPaginaConGeocode*>(c.sender);
        if (!resultado || !hijo) return;
        *resultado_ = hijo->Resultado();
        // An address whose position cannot be worked out leaves the chooser open.
        if (app_.Engine().ReCalcula_Coord_Geocode(*resultado_)) RaiseCommand("okEnd", 0, 0, false);
    } else if (t == "selectChooseByMap") {
        Empuja(f.Destino(app_, "TPageMenuChooseWithMap", traduce("{R144}"), 2, DString()), "selectChooseByMapEnd");
    } else if (t == "selectByBearingAndDistance") {
        Empuja(f.Destino(app_, "TPageMenuGotoByCourseAndDistance", DString(), 1, DString()),
               "selectByBearingAndDistanceEnd");
    } else if (t == "selectPOI") {
        DString titulo = traduce("{E223}");
        titulo << " / " << traduce("{Y10}");
        Empuja(f.Destino(app_, "TPageMenuPOISByName", titulo, 2, DString()), "selectPOIEnd");
    } else if (t == "selectFavorite") {
        Empuja(f.Destino(app_, "TPageMenuMyDestinations", DString(), 1, DString()), "selectFavoriteEnd");
    } else if (t == "selectChooseByMapEnd" || t == "selectByBearingAndDistanceEnd" || t == "selectPOIEnd" ||
               t == "selectFavoriteEnd") {
        Toma_Hijo(c, resultado);
    } else if (t == "selectCoordinates") {
        Borra_Temporal();
        temporal_ = app_.Engine().CreaElementoGPS(kTipoBaliza, nullptr);
        auto* b = dynamic_cast<TBaliza*>(temporal_);
        if (!b) {
            Borra_Temporal();
            return;
        }
        TGeoCode aqui;
        if (app_.Engine().Geocode(aqui, 0)) b->coord = aqui.posicion;
        // The sheet edits the waypoint's position property, or the waypoint when it has none apart.
        TElementoGPS* hoja = b->GetSubObjeto(705);
        Empuja(f.Properties(app_, hoja ? hoja : b, kPropiedadesSoloPagina), "selectCoordinatesEnd");
    } else if (t == "selectCoordinatesEnd") {
        auto* b = dynamic_cast<TBaliza*>(temporal_);
        if (resultado && b) {
            resultado_->nombre_baliza = b->GetSubString(TBaliza::TEXTO_NOMBRE).c_str();
            resultado_->posicion = b->coord;
            resultado_->tipo_geocode = 10;
            Borra_Temporal();
            RaiseCommand("okEnd", 0, 0, false);
            return;
        }
        Borra_Temporal();
    } else if (t == "selectWaypoint") {
        DString titulo;
        NomComanda(static_cast<TComandasQuorvGPS>(kComandaBalizas), titulo);
        Empuja(f.ArbolDeDatos(app_, app_.Engine().Ficheros_Balizas(), TPageArbolDeDatos::kEligeCargado, nullptr, true,
                              titulo, false),
               "selectWaypointEnd");
    } else if (t == "selectWaypointEnd") {
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(c.sender);
        auto* b = arbol && resultado ? dynamic_cast<TBaliza*>(arbol->chosen) : nullptr;
        if (!b) return;
        *resultado_ = *b;
        resultado_->tipo_geocode = 7;
        resultado_->elemento.Set(b);
        RaiseCommand("okEnd", 0, 0, false);
    } else if (t == "okEnd") {
        Termina(1);
    } else if (t == "cancel") {
        Termina(0);
    } else {
        c.handled = false;
    }
}
