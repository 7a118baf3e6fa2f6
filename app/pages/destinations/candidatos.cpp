#include "app/pages/destinations/candidatos.h"

#include "app/shell/app_engine.h"
#include "elements/geocode/geocode.h"
#include "settings/units/unidades.h"

DString Texto_Distancia(double metros) {
    DString t;
    TUnidades* u = Unidades();
    if (!u) {
        t << static_cast<int>(metros) << " m";
        return t;
    }
    TEnumUnidades unidad = -1;
    u->Convierte_a_Longitud_Oportuna(metros, unidad, t);
    return t;
}

void Fila_Candidato(TGeoCode& g, bool con_cuenta, TPDAUIEngineElementListBox::ListBoxItem& fila) {
    fila.label = g.nombre_poi;
    DString d;
    if (g.distancia > -1) d = Texto_Distancia(g.distancia);
    if (!g.texto_extra.IsEmpty()) d << ", " << g.texto_extra;
    if (con_cuenta && g.cuenta_poi > 1) d << ", (" << g.cuenta_poi << ")";
    fila.description = d;
    fila.hasDescription = !d.IsEmpty();
    fila.image = g.CalculaSimbolo();
    fila.data = &g;
}

bool Es_Marcador(const TGeoCode& g) {
    return g.nombre_poi == "..." || g.ciudad == "...";
}

void Suelta_Elemento_Actual(TAppEngine& m, const TGeoCode* g) {
    if (g && m.Elemento_Actual() == g) m.Pon_Elemento_Actual(nullptr);
}
