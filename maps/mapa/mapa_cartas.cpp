// The depth and object queries of a marine chart read through a data plug-in: the option text
// names the position and radius, and the plug-in hands back waypoint records.
#include <cstdio>
#include <memory>

#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "elements/waypoints/registro_baliza_externo.h"
#include "elements/campos/val_campo.h"
#include "maps/mapa/pintado_mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "settings/fields/campos.h"

namespace {

// The depth answer: the plug-in's record fills one scratch waypoint.
void Rellena_Baliza(void* contexto, const void* datos) {
    if (!contexto || !datos) return;
    static_cast<TBaliza*>(contexto)->Asigna_Registro_Externo(
        *static_cast<const TRegistroBalizaExterno*>(datos), -1);
}

// The object answer: a lone chart-symbol placeholder of the list is filled, else a new waypoint is
// appended; a new one that did not take the record is dropped.
void Anyade_Objeto(void* contexto, const void* datos) {
    if (!contexto || !datos) return;
    auto* lista = static_cast<TBalizas*>(contexto);
    const auto& r = *static_cast<const TRegistroBalizaExterno*>(datos);
    if (lista->Num_Balizas() == 1 && lista->GetBaliza(0)->EsSimboloNavionics(false)) {
        lista->GetBaliza(0)->Asigna_Registro_Externo(r, -1);
        return;
    }
    auto b = std::make_unique<TBaliza>(lista);
    if (b->Asigna_Registro_Externo(r, -1)) lista->Anyade_Baliza(b.release(), -1, true);
}

bool Valor_Campo(TBaliza& b, const char* nombre, float& out) {
    const TEnumCampo f = Id_Campo_Registrado(nombre);
    TValCampo v;
    if (f < 0 || !b.Retorna_Val_Campo_Global1(f, v, false, false)) return false;
    out = static_cast<float>(v.texto.atof());
    return true;
}

// The last position an object query asked about, for the whole program (painting thread only).
TPuntoCoord g_ultima_consulta;

}  // namespace

bool Consulta_Profundidad(const TStringNomFitx& carta, const TPuntoCoord& p, float& minima, float& maxima) {
    char opciones[160];
    std::snprintf(opciones, sizeof opciones, "/posX=%f /posY=%f /rad=%f /readMode=1", p.Lon_Grados(),
                  p.Lat_Grados(), 15.0);
    TBaliza b(nullptr);
    DString error;
    if (!PlugIn_Lee_Datos(carta, opciones, Rellena_Baliza, &b, error)) return false;
    float d1 = 0, d2 = 0, d = 0;
    if (Valor_Campo(b, "EXT/navionics:POI/DRVAL1", d1) && Valor_Campo(b, "EXT/navionics:POI/DRVAL2", d2)) {
        minima = d1;
        maxima = d2;
    }
    if (Valor_Campo(b, "EXT/navionics:POI/VALDCO", d)) minima = maxima = d;
    return true;
}

bool Consulta_Objetos(const TStringNomFitx& carta, const TPuntoCoord& p, TBalizas& lista, int modo_lectura) {
    if (p == g_ultima_consulta && lista.Num_Balizas() > 0 && modo_lectura == 0) return true;
    g_ultima_consulta = p;
    if (modo_lectura == 0) lista.Vacia();
    char opciones[160];
    std::snprintf(opciones, sizeof opciones, "/posX=%f /posY=%f /rad=%f /readMode=%d", p.Lon_Grados(),
                  p.Lat_Grados(), static_cast<double>(p.altura), modo_lectura);
    DString error;
    return PlugIn_Lee_Datos(carta, opciones, Anyade_Objeto, &lista, error);
}
