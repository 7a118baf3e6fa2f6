#include "app/pages/destinations/candidatos.h"

#include "app/pages/common/formato_idioma.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/app_engine.h"
#include "elements/geocode/geocode.h"
#include "settings/units/unidades.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"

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
    // The parts are joined by ", ": a row without a distance does not start with one.
    if (!g.texto_extra.IsEmpty()) d << (d.IsEmpty() ? "" : ", ") << g.texto_extra;
    if (con_cuenta && g.cuenta_poi > 1) d << (d.IsEmpty() ? "(" : ", (") << g.cuenta_poi << ")";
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

void Empuja_Hijo(TPDAUIEngineElementPage& padre, TPDAUIEngineElementPage* hijo, const char* fin) {
    if (!hijo) return;
    // No sender: the closing page becomes it, so that its result can be read.
    hijo->endCommand = TPDAUIEngineCommand(nullptr, fin);
    if (padre.engine) padre.engine->ShowPage(hijo, nullptr);
    else delete hijo;
}

void Contesta_Geocode(TAppEngine& m, int resultado, TGeoCode& lugar) {
    if (resultado) {
        m.EndAskGeoCode(1, lugar);
        return;
    }
    TGeoCode nada;
    m.EndAskGeoCode(0, nada);
}

void Vacia_Candidatos(TPDAUIEngineElementListBox& lista, Vector<TGeoCode>& candidatos) {
    lista.ClearItems();
    lista.selectedIndex = -1;
    lista.EnsureVisible(0);
    candidatos.Vacia();
}

void Muestra_Candidatos(TPDAUIEngineElementPage& pagina, TPDAUIEngineElementListBox& lista,
                        Vector<TGeoCode>& candidatos, bool con_cuenta, TPDAUIEngineElement* pie,
                        bool entre_parentesis, TPDAUIEngineElement* cancelar) {
    for (int i = 0; i < candidatos.Num_Elem(); ++i) {
        if (!candidatos.Hay_Elem(i)) continue;
        TPDAUIEngineElementListBox::ListBoxItem fila;
        Fila_Candidato(candidatos[i], con_cuenta, fila);
        lista.InsertItem(&fila);
    }
    TPDAUIEngine* e = pagina.engine;
    const DString cuenta =
        Formatea_Texto_Idioma(e ? e->TranslateText(DString("{E224}")) : DString("{E224}"), lista.NumItems());
    DString t;
    if (entre_parentesis)
        t << "(" << cuenta << ")";
    else
        t = cuenta;
    Pon_Texto(pie, t);
    if (lista.NumItems() == 0) {
        pagina.SetFocus(cancelar, 1);
    } else {
        lista.selectedIndex = 0;
        lista.EnsureVisible(0);
        pagina.SetFocus(&lista, 1);
    }
    pagina.RaiseCommand("listboxSelectedIndexChanged", 0, 0, false);
    pagina.Relayout();
    pagina.Invalidate();
}
