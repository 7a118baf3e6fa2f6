/*
 * Holds the fallback behaviour of the pages' outside interfaces and the pointers through which a
 * subsystem replaces the tracks or the communications one. Each getter returns the installed
 * object, or a static default while the pointer is null, so callers need no null check. The
 * installed objects are not owned here: whoever installs one must pass nullptr to the setter
 * before destroying it.
 */
#include "settings/pages/servicios_paginas.h"

#include "elements/campos/val_campo.h"
#include "settings/config/config.h"

bool IVisorAjustes::Set_Config_Str(const char* seccion, const char* clave, const char* texto) {
    TConfig* c = Config();
    // The null test comes first, so storing without a configuration gives false instead of
    // dereferencing null.
    return c && c->SetValorStr(seccion, clave, texto);
}
void IVisorAjustes::Ejecuta_Comanda(int) {}
bool IVisorAjustes::Valor_Campo(TEnumCampo, TValCampo&) {
    return false;
}
void IVisorAjustes::Hook_Texto(int n, DString& texto) {
    if (n == 0 && texto.IsEmpty()) texto = "NINGUNO";
}

IVisorAjustes& Visor_Ajustes_Defecto() {
    static IVisorAjustes v;
    return v;
}

bool IServiciosTracksAjustes::Nombre_IGC_Muestra(DString& nombre) {
    nombre = "";
    return false;
}
bool IServiciosTracksAjustes::Texto_Categoria(int, int, DString& texto) {
    texto = "";
    return false;
}
void IServiciosTracksAjustes::Lista_Categorias(int, std::vector<TEntradaLista>&) {}
void IServiciosTracksAjustes::Lista_Colorear(std::vector<TEntradaLista>&) {}

void IServiciosPuertosAjustes::Protocolos(std::vector<TProtocoloAjustes>&) {}
void IServiciosPuertosAjustes::Puertos_Serie(std::vector<TEntradaLista>&) {}

namespace {
IServiciosTracksAjustes g_tracks_defecto;
IServiciosPuertosAjustes g_puertos_defecto;
IServiciosTracksAjustes* g_tracks = nullptr;
IServiciosPuertosAjustes* g_puertos = nullptr;
}  // namespace

void Set_Servicios_Tracks_Ajustes(IServiciosTracksAjustes* s) {
    g_tracks = s;
}
IServiciosTracksAjustes& Servicios_Tracks_Ajustes() {
    // Read again at each call, so a newly installed object takes effect at once.
    return g_tracks ? *g_tracks : g_tracks_defecto;
}
void Set_Servicios_Puertos_Ajustes(IServiciosPuertosAjustes* s) {
    g_puertos = s;
}
IServiciosPuertosAjustes& Servicios_Puertos_Ajustes() {
    return g_puertos ? *g_puertos : g_puertos_defecto;
}
