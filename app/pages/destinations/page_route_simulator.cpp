/*
 * Lets the user choose a start and an end and asks the engine to simulate the drive between them.
 * inicio_ and fin_ hold the truth; Refresca writes the combo boxes, labels and OK button from
 * them. A combo change goes to Elige, which sets the end at once or opens a picker whose return
 * command names both the picker and the end. OnCommand decodes that name, stores the place and
 * calls Refresca, also after a cancel, so that the combo goes back from the tapped row to the
 * stored choice.
 */
#include "app/pages/destinations/page_route_simulator.h"

#include <string>

#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/candidatos.h"
#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/app_engine.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "elements/waypoints/baliza.h"
#include "settings/commands/comandas.h"
#include "ui/elements/list/combobox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Used only to fetch this command's name as the title of the waypoint tree.
constexpr int kComandaBalizas = 405;

// One row of the two combo boxes. fuente becomes the row's tag and is compared with a place's
// tipo_geocode, so the two have to use the same numbers.
struct TFuente {
    const char* etiqueta;
    const char* icono;
    int fuente;
    bool solo_en_carretera;  // needs the on-road mode, whose routing map holds addresses and POIs
};
// The order here is the order on screen. Off road four of the nine rows remain, which moves kMapa
// from index 2 to 1; rows are therefore looked up by tag and not by index.
constexpr TFuente kFuentes[] = {
    {"{J41}", "commonCurrentPosition", TPageRouteSimulator::kPosicionActual, false},
    {"{E274}", "commonAddress", TPageRouteSimulator::kDireccion, true},
    {"{R114}", "commonMap", TPageRouteSimulator::kMapa, false},
    {"{R115}", "commonPOI", TPageRouteSimulator::kPOI, true},
    {"{R115}, {Y10}", "commonPOI", TPageRouteSimulator::kPOIPorNombre, true},
    {"{R110}", "commonHistoric", TPageRouteSimulator::kReciente, true},
    {"{R109}", "commonHome", TPageRouteSimulator::kCasa, true},
    {"{R141}", "commonMyDestination", TPageRouteSimulator::kFavorito, false},
    {"{D2}", "commonWaypoint", TPageRouteSimulator::kBaliza, false},
};

// The pickers' return commands: the page name, then "FromEnd" for the start or "ToEnd" for the end.
constexpr const char* kPaginasElige[] = {"pageMenuAddress",  "pageMenuChooseWithMap",
                                         "pageMenuPOIS",     "pageMenuPOISByName",
                                         "pageMenuHistoric", "pageMenuMyDestinations"};

// The return command's picker and end, or false when it is none of them.
bool Es_Fin_Elige(const std::string& t, const std::string& pagina, bool& desde) {
    // One page name can begin another, so what follows the name must match in full:
    // "pageMenuPOISByNameToEnd" tested against "pageMenuPOIS" leaves "ByNameToEnd" and is turned
    // down. desde is written only on a match.
    if (t.rfind(pagina, 0) != 0) return false;
    const std::string resto = t.substr(pagina.size());
    if (resto != "FromEnd" && resto != "ToEnd") return false;
    desde = resto == "FromEnd";
    return true;
}

// The separator goes only between two non-empty pieces, so missing fields leave no stray commas or
// blank lines.
void Anyade(DString& texto, const char* separador, const DString& pieza) {
    if (pieza.IsEmpty()) return;
    if (!texto.IsEmpty()) texto << separador;
    texto << pieza;
}

void Selecciona_Fuente(TPDAUIEngineElementComboBox* lista, int fuente) {
    if (!lista || !lista->List()) return;
    // A type without a row in this list leaves the selection as it is.
    for (int i = 0; i < lista->List()->NumItems(); ++i)
        if (lista->List()->Item(i)->tag == fuente) {
            lista->SetSelectedIndex(i);
            return;
        }
}

}  // namespace

TPageRouteSimulator::TPageRouteSimulator(TZelnorApp& app) : TPaginaDestinos(app) {
    name = "pageRouteSimulator";
}

TPageRouteSimulator::~TPageRouteSimulator() = default;

void TPageRouteSimulator::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageRouteSimulator")) return;
    lblTitle_ = Busca("lblTitle");
    cbbFrom_ = dynamic_cast<TPDAUIEngineElementComboBox*>(Busca("cbbFrom"));
    lblFrom_ = Busca("lblFrom");
    cbbTo_ = dynamic_cast<TPDAUIEngineElementComboBox*>(Busca("cbbTo"));
    lblTo_ = Busca("lblTo");
    btnOk_ = Busca("btnOk");
    btnCancel_ = Busca("btnCancel");
    // Read once for both lists, so start and end offer the same sources. A mode changed later
    // shows only after another Load.
    const bool en_carretera = Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) == 1;
    Rellena_Lista(cbbFrom_, en_carretera);
    Rellena_Lista(cbbTo_, en_carretera);
    // Labels and OK stay off until "load" has fetched the two ends and Refresca decides on them.
    Pon_Visible(lblFrom_, false);
    Pon_Visible(lblTo_, false);
    if (btnOk_) btnOk_->enabled = false;
}

void TPageRouteSimulator::Rellena_Lista(TPDAUIEngineElementComboBox* lista, bool en_carretera) {
    if (!lista || !lista->List()) return;
    TPDAUIEngineElementListBox& l = *lista->List();
    l.ClearItems();
    for (const TFuente& f : kFuentes) {
        if (f.solo_en_carretera && !en_carretera) continue;
        TPDAUIEngineElementListBox::ListBoxItem it;
        it.label = engine ? engine->TranslateText(DString(f.etiqueta)) : DString(f.etiqueta);
        it.image = resourceManager.GetBitmap(DString(f.icono));
        it.tag = f.fuente;
        l.InsertItem(&it);
    }
    // The first row is only a starting point, which Refresca replaces with the row of the stored
    // end; -1 stands for an empty list.
    lista->SetSelectedIndex(l.NumItems() > 0 ? 0 : -1);
}

// Builds the label from whatever fields are filled. With no name, street "Calle Mayor", number 5
// and city "Soria" it gives "Calle Mayor, 5" and "Soria" on the next line. A number of zero or
// less is left out.
DString TPageRouteSimulator::Texto_Lugar(TPDAUIEngine* e, const TGeoCode& g) {
    DString t;
    if (g.tipo_geocode == kPosicionActual) return t;
    // The name sits in a different field by kind: waypoints and favourites use nombre_lugar, home
    // has a fixed text and the rest use nombre_poi.
    if (g.tipo_geocode == kBaliza || g.tipo_geocode == kFavorito)
        t = g.nombre_lugar;
    else if (g.tipo_geocode == kCasa)
        t = e ? e->TranslateText(DString("{R109}")) : DString("{R109}");
    else
        t = g.nombre_poi;
    Anyade(t, "\n", g.calle);
    Anyade(t, " / ", g.calle_cruce);
    if (g.numero > 0) {
        DString n;
        n << g.numero;
        Anyade(t, ", ", n);
    }
    Anyade(t, "\n", g.ciudad);
    Anyade(t, "\n", g.pais);
    return t;
}

void TPageRouteSimulator::Refresca() {
    Selecciona_Fuente(cbbFrom_, inicio_.tipo_geocode);
    Selecciona_Fuente(cbbTo_, fin_.tipo_geocode);
    // From the present position to the present position is no drive.
    if (btnOk_)
        btnOk_->enabled = inicio_.tipo_geocode != kPosicionActual || fin_.tipo_geocode != kPosicionActual;
    const std::pair<TPDAUIEngineElement*, const TGeoCode*> lados[] = {{lblFrom_, &inicio_}, {lblTo_, &fin_}};
    for (const auto& [etiqueta, g] : lados) {
        const bool visible = g->tipo_geocode != kPosicionActual;
        Pon_Visible(etiqueta, visible);
        Pon_Texto(etiqueta, visible ? Texto_Lugar(engine, *g) : DString());
    }
    // Needed after the loop, since showing or hiding a label changes the room the other elements
    // get.
    Relayout();
    Invalidate();
}

void TPageRouteSimulator::Elige(int fuente, bool desde) {
    TGeoCode& g = desde ? inicio_ : fin_;
    const char* lado = desde ? "FromEnd" : "ToEnd";
    // Joins page and end, so "pageMenuPOIS" for the start becomes "pageMenuPOISFromEnd". Apart
    // from the waypoint tree's, each page name used here must also be in kPaginasElige, or
    // OnCommand will not recognise the return.
    auto fin = [&](const char* pagina) { return std::string(pagina) + lado; };
    TAppPageFactory& f = app_.Factory();
    TPDAUIEngineElementPage* hijo = nullptr;
    std::string retorno;
    switch (fuente) {
        case kPosicionActual:
            // Only the type marks this choice; the position itself is looked up when "ok" comes.
            g.tipo_geocode = kPosicionActual;
            Refresca();
            return;
        case kDireccion:
            hijo = f.MenuAddress(app_, titulo_, 3);
            retorno = fin("pageMenuAddress");
            break;
        case kMapa:
            hijo = f.Destino(app_, "TPageMenuChooseWithMap", titulo_, 2, DString());
            retorno = fin("pageMenuChooseWithMap");
            break;
        case kPOI:
            hijo = f.MenuPOIS(app_, titulo_, 2, DString("/routingmap"), DString());
            retorno = fin("pageMenuPOIS");
            break;
        case kPOIPorNombre:
            hijo = f.Destino(app_, "TPageMenuPOISByName", titulo_, 2, DString("/routingmap"));
            retorno = fin("pageMenuPOISByName");
            break;
        case kReciente:
            hijo = f.Destino(app_, "TPageMenuHistoric", DString(), 1, DString());
            retorno = fin("pageMenuHistoric");
            break;
        case kFavorito:
            hijo = f.Destino(app_, "TPageMenuMyDestinations", DString(), 1, DString());
            retorno = fin("pageMenuMyDestinations");
            break;
        case kCasa: {
            // Looked up into a local, so that a failed lookup leaves the stored end untouched.
            TGeoCode casa;
            if (app_.Engine().Geocode(casa, kCasa)) {
                g = casa;
                g.tipo_geocode = kCasa;
                Refresca();
                return;
            }
            // No home: the choice stays as it was.
            TPedidoMessageBox p;
            p.texto = engine ? engine->TranslateText(DString("{R120}")) : DString("{R120}");
            p.sincrono = false;
            p.comando_retorno = "noHomeEnd";
            // Runs before the box is shown, so the combo is already back from the home row to the
            // stored choice behind it. The box is not synchronous and answers later with
            // "noHomeEnd", which needs no action.
            Refresca();
            if (TPDAUIEngineElementPage* caja = f.MessageBox(app_, p); caja && engine)
                engine->ShowPage(caja, nullptr);
            return;
        }
        case kBaliza: {
            DString titulo;
            NomComanda(static_cast<TComandasQuorvGPS>(kComandaBalizas), titulo);
            hijo = f.ArbolDeDatos(app_, app_.Engine().Ficheros_Balizas(), TPageArbolDeDatos::kEligeCargado,
                                  nullptr, true, titulo, false);
            // This return has its own branch in OnCommand, because the tree gives back an element
            // and not a place that Lugar_Elegido reads.
            retorno = fin("pageArbolDeDatos");
            break;
        }
        default:
            return;
    }
    // Without a page to open no return command will come, so the combo has to be put back here.
    if (!hijo) {
        Refresca();
        return;
    }
    Empuja_Hijo(*this, hijo, retorno.c_str());
}

void TPageRouteSimulator::OnCommand(TPDAUIEngineCommand& c) {
    const std::string t = c.command.c_str();
    // A returning command record carries its result in the handled byte.
    const bool resultado = c.handled;
    c.handled = true;
    // Set on each command, before any branch runs, because Elige hands it to most of the pickers
    // as their title.
    titulo_ = engine ? engine->TranslateText(DString("{R144}")) : DString("{R144}");
    bool desde = true;
    if (t == "load") {
        // With no earlier simulation both ends start at the present position, and Refresca then
        // keeps OK disabled until one of them changes.
        if (!app_.Engine().GetLastSimulateGeocodes(inicio_, fin_)) {
            inicio_.tipo_geocode = kPosicionActual;
            fin_.tipo_geocode = kPosicionActual;
        }
        Refresca();
        // Cancel, not the first list, takes the focus the page asks for.
        if (focusFirstOnShow && btnCancel_) SetFocus(btnCancel_, 1);
    } else if (t == "fromChange" || t == "toChange") {
        if (TPDAUIEngineElementComboBox* l = t == "fromChange" ? cbbFrom_ : cbbTo_) l->ShowList();
    } else if (t == "fromChanged" || t == "toChanged") {
        // Without a result the list made no choice, and Elige must not run.
        if (!resultado) return;
        TPDAUIEngineElementComboBox* l = t == "fromChanged" ? cbbFrom_ : cbbTo_;
        const TPDAUIEngineElementListBox::ListBoxItem* it =
            l && l->List() ? l->List()->Item(l->GetSelectedIndex()) : nullptr;
        if (it) Elige(it->tag, t == "fromChanged");
    } else if (Es_Fin_Elige(t, "pageArbolDeDatos", desde)) {
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(c.sender);
        // A chosen element that is not a waypoint fails the cast and counts like a cancel: the end
        // stays and only the display is refreshed.
        auto* b = arbol && resultado ? dynamic_cast<TBaliza*>(arbol->chosen) : nullptr;
        if (b) {
            TGeoCode& g = desde ? inicio_ : fin_;
            // Emptied first, or the street and city of the previous place would show under the
            // waypoint's name.
            g.Vacia();
            g.nombre_lugar = b->GetSubString(TBaliza::TEXTO_NOMBRE).c_str();
            g.posicion = b->coord;
            g.tipo_geocode = kBaliza;
        }
        Refresca();
    } else if (t == "refreshButtons") {
        Refresca();
    } else if (t == "ok") {
        // An end on the present position is routed from where the position is now; without one
        // the engine finds no route and the page stays.
        TGeoCode a = inicio_, b = fin_;
        // Works on the copies a and b, so inicio_ and fin_ keep standing for the present position
        // and a later "ok" looks it up afresh.
        for (TGeoCode* g : {&a, &b}) {
            TGeoCode aqui;
            if (g->tipo_geocode != kPosicionActual || !app_.Engine().Geocode(aqui, kPosicionActual)) continue;
            *g = aqui;
            // The lookup result replaces the whole copy, so the type is put back after it.
            g->tipo_geocode = kPosicionActual;
        }
        if (app_.Engine().Simulate(a, b)) Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else if (t == "noHomeEnd") {
    } else {
        // desde is set by the match itself and then selects the end below.
        for (const char* pagina : kPaginasElige) {
            if (!Es_Fin_Elige(t, pagina, desde)) continue;
            TGeoCode lugar;
            auto* hijo = dynamic_cast<TPDAUIEngineElementPage*>(c.sender);
            // The address page gives its address by name: its position is worked out here, as every
            // creator of that page does, and an address without one changes nothing.
            const bool direccion = std::string(pagina) == "pageMenuAddress";
            // The picker fills a local, and the stored end is replaced only when each test passes;
            // the position is worked out last, and only for the address page.
            if (resultado && hijo && app_.Factory().Lugar_Elegido(hijo, lugar) &&
                (!direccion || app_.Engine().ReCalcula_Coord_Geocode(lugar)))
                (desde ? inicio_ : fin_) = lugar;
            Refresca();
            return;
        }
        c.handled = false;
    }
}
