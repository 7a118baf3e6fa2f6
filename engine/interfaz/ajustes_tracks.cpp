/*
 * Answers the settings pages' questions about tracks by letting TVolGPS fill a temporary list and
 * copying its values and texts out. The single service object has no state of its own; installing
 * it only publishes its address.
 */
#include "engine/interfaz/ajustes_tracks.h"

#include "base/dates/temps.h"
#include "elements/campos/val_campo.h"
#include "settings/pages/servicios_paginas.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"

namespace {

// Appends to the target without clearing it, and skips null entries.
void A_Lista(VectorP<TValCampo>& de, std::vector<TEntradaLista>& a) {
    for (int i = 0; i < de.Num_Elem(); ++i)
        if (const TValCampo* v = de.Elem(i)) a.push_back({v->valor, v->texto});
}

class TAjustesTracks : public IServiciosTracksAjustes {
  public:
    // The name the track log gives the flight log of a sample flight started on 23 March 2002 at
    // 12:45:32 UTC, with its extension.
    bool Nombre_IGC_Muestra(DString& nombre) override {
        TVolGPS muestra(nullptr);
        auto* p = new TPuntVol();
        p->tiempo = TTempsUTC(2002, 3, 23, 12, 45, 32).Segundos1970();
        // The point is handed to the sample flight and not deleted here; its time is the only
        // thing set for the name to be built from.
        muestra.Anyade_Punt(p);
        muestra.Nombre_IGC(nombre, 1);
        nombre << ".igc";
        return true;
    }
    bool Texto_Categoria(int tipo, int valor, DString& texto) override {
        VectorP<TValCampo> l(20, 20, true);
        TVolGPS::Lista_Categoria(tipo, l);
        for (int i = 0; i < l.Num_Elem(); ++i)
            if (l.Elem(i) && static_cast<int>(l.Elem(i)->valor) == valor) {
                texto = l.Elem(i)->texto;
                return true;
            }
        texto = "";
        return false;
    }
    void Lista_Categorias(int tipo, std::vector<TEntradaLista>& lista) override {
        VectorP<TValCampo> l(20, 20, true);
        TVolGPS::Lista_Categoria(tipo, l);
        A_Lista(l, lista);
    }
    void Lista_Colorear(std::vector<TEntradaLista>& lista) override {
        VectorP<TValCampo> l(40, 40, true);
        TVolGPS::Lista_Campos_Color(l);
        A_Lista(l, lista);
    }
};

TAjustesTracks g_ajustes_tracks;

}  // namespace

void Instala_Ajustes_Tracks() {
    Set_Servicios_Tracks_Ajustes(&g_ajustes_tracks);
}

void Retira_Ajustes_Tracks() {
    // The address is compared first, so a service that somebody else has set since then is left in
    // place.
    if (&Servicios_Tracks_Ajustes() == &g_ajustes_tracks) Set_Servicios_Tracks_Ajustes(nullptr);
}
