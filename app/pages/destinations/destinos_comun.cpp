#include "app/pages/destinations/destinos_comun.h"

#include "app/pages/common/formato_idioma.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

TPDAUIEngineElement* TPaginaDestinos::Busca(const char* nombre) {
    TPDAUIEngineElement* x = FindElementByName(nombre, true);
    if (!x) {
        DString linea = name;
        linea << ": no element " << nombre;
        RegistraComun(linea.c_str());
    }
    return x;
}

void TPaginaDestinos::Toma_Elegido(const TGeoCode& g, bool navega) {
    elegido = g;
    hay_elegido = true;
    if (navega) app_.Engine().Moving_Map_Goto_Geocode(elegido);
    Close(1);
}

void TPaginaDestinos::Pon_Cuenta(TPDAUIEngineElement* info, int n) {
    if (!info || !engine) return;
    DString t = "(";
    t << Formatea_Texto_Idioma(engine->TranslateText(DString("{E224}")), n) << ")";
    info->label = t;
}

TPaginaListaDestinos::TPaginaListaDestinos(TZelnorApp& app, const char* disposicion, int modo)
    : TPaginaDestinos(app), modo_(modo) {
    name = disposicion;
}

bool TPaginaListaDestinos::Carga_Lista(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    const DString disposicion = name;
    if (!Carga_Disposicion(*this, e, p, padre, nodo, flujo, disposicion.c_str())) return false;
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(Busca("lstItems"));
    lblInfo_ = Busca("lblInfo");
    btnOk_ = Busca("btnOk");
    btnCancel_ = Busca("btnCancel");
    return true;
}

bool Carga_Disposicion(TPDAUIEngineElementPage& pagina, TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                       TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo, TFicheroKVX* flujo, const char* nombre) {
    if (nodo || flujo) {
        pagina.TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return false;
    }
    pagina.LoadPage(e, &pagina, padre, nombre);
    pagina.name = nombre;
    return true;
}

DString Filtro_Destinos(const DString& texto) {
    DString f = texto;
    f.Trim();
    // Folded as the searched texts are, so an accent typed in the filter matches too.
    f.SimplificaAcentosEnyesEtc();
    f.A_Mayusculas();
    return f;
}

bool Pasa_Filtro_Destino(const TGeoCode& g, const DString& filtro) {
    if (filtro.IsEmpty()) return true;
    const char* f = filtro.c_str();
    return g.nombre_lugar.strstrpos(f, 0, false, true, true) >= 0 || g.ciudad.strstrpos(f, 0, false, true, true) >= 0 ||
           g.nombre_poi.strstrpos(f, 0, false, true, true) >= 0;
}

void Anyade_Fila_Destino(TPDAUIEngine* e, TPDAUIEngineElementListBox& lista, TGeoCode& g, int posicion) {
    TPDAUIEngineElementListBox::ListBoxItem it;
    it.label = g.tipo_geocode == kGeoCodeCasa && e ? e->TranslateText(DString("{R109}")) : g.nombre_lugar;
    if (!g.ciudad.IsEmpty()) {
        it.description = g.ciudad;
        it.description << ", " << g.calle;
        if (g.numero > 0) it.description << ", " << g.numero;
    } else {
        it.description = g.nombre_poi;
    }
    it.hasDescription = true;
    it.image = g.CalculaSimbolo();
    it.tag = posicion;
    lista.InsertItem(&it);
}
