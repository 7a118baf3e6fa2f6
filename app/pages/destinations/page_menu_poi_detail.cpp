#include "app/pages/destinations/page_menu_poi_detail.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "app/pages/destinations/destinos_comun.h"
#include "app/pages/destinations/texto_direccion.h"
#include "app/shell/zelnor_app.h"
#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/units/unidades.h"
#include "ui/elements/box/box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Completing lookup flags: an exact lookup, measured from the query's position.
constexpr int kBusquedaExacta = 1;
constexpr int kMideDesdeConsulta = 8;

}  // namespace

DString Calle_Con_Numero(const TGeoCode& d) {
    std::string f = d.fichero.c_str();
    for (char& ch : f) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool francia = f.find("france") != std::string::npos;
    DString t;
    if (francia && d.numero >= 0) t << d.numero << " ";
    t << d.calle.c_str();
    if (!francia && d.numero >= 0) t << " " << d.numero;
    return t;
}

TPageMenuPOIDetail::TPageMenuPOIDetail(TZelnorApp& app, const TGeoCode& poi_, const TGeoCode& referencia,
                                       bool desde_cercanos)
    : poi(poi_), reference(referencia), fromNearby(desde_cercanos), app_(app) {
    name = "pageMenuPOIDetail";
}

TPageMenuPOIDetail::~TPageMenuPOIDetail() = default;

void TPageMenuPOIDetail::Completa_Poi() {
    TGeoCode q = poi;
    int flags = kBusquedaExacta;
    if (fromNearby) {
        q.posicion = reference.posicion;
        flags |= kMideDesdeConsulta;
    }
    VectorP<TGeoCode> encontrados(10, 10, true);
    DString nombre = poi.nombre_poi;
    if (app_.Engine().Geocode_a_Coords(q, encontrados, flags, 10, nombre) > 0 && encontrados.Num_Elem() > 0)
        poi = *encontrados.Elem(0);
}

void TPageMenuPOIDetail::Anyade_Fila(const char* titulo, const DString& valor) {
    if (valor.IsEmpty() || !boxResult_ || !boxResultTemplate_) return;
    auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(boxResultTemplate_->Clone());
    if (!fila) return;
    DString t = Forma_Larga(engine ? engine->TranslateText(DString(titulo)) : DString(titulo));
    t << ": ";
    fila->visible = true;
    fila->name = DString();
    boxResult_->AddChild(fila, nullptr, nullptr);
    if (TPDAUIEngineElement* l = fila->FindElementByName("lblResultTemplateTitle", true)) {
        l->label = t;
        l->ResolveFont();
    }
    if (TPDAUIEngineElement* v = fila->FindElementByName("lblResultTemplateValue", true)) {
        v->label = valor;
        v->ResolveFont();
        if (Puntos_Codigo_UTF8(valor) > kCaracteresLinea) v->minimumHeight = 2 * v->font.size;
    }
}

void TPageMenuPOIDetail::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                              TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, "pageMenuPOIDetail")) return;
    imgDetail_ = FindElementByName("imgDetail", true);
    boxResult_ = dynamic_cast<TPDAUIEngineElementBox*>(FindElementByName("boxResult", true));
    boxResultTemplate_ = FindElementByName("boxResultTemplate", true);
    if (!imgDetail_ || !boxResult_ || !boxResultTemplate_) std::abort();  // the skin's layout is wrong
    boxResultTemplate_->visible = false;
    TranslateLabel();
    if (poi.cuenta_poi < 0) poi.cuenta_poi = 1;
    Completa_Poi();

    Anyade_Fila("{R135}", poi.tipo_texto);
    Anyade_Fila("{R8304}", poi.nombre_poi);
    TGeoCode d;
    if (app_.Engine().Coords_a_Geocode(poi.posicion, 0.0f, d, 16, 0, 0.0f, -1.0f)) {
        Anyade_Fila("{E279}", d.ciudad);
        Anyade_Fila("{R185}", d.region);
        if (!d.calle.IsEmpty() && !(d.calle == "...")) Anyade_Fila("{U65}", Calle_Con_Numero(d));
        Anyade_Fila("{H244}", d.codigo_postal);
    }
    Anyade_Fila("{H245}", poi.texto_extra);
    if (poi.distancia > 0) {
        DString texto;
        if (const TUnidades* u = Unidades()) {
            double v = poi.distancia;
            TEnumUnidades un = 0;
            u->Convierte_a_Longitud_Oportuna(v, un, texto);
        }
        Anyade_Fila("{R8303}", texto);
    }
    int indice = 0;
    TStringNomFitx fichero;
    if (TDibIGyMask* s = poi.GetIcon(indice, fichero)) imgDetail_->imageBitmap = &s->Dib();
    Relayout();
}

void TPageMenuPOIDetail::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
