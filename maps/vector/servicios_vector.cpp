/*
 * Connects the vector map element to the map, catalogue and engine code through function pointers.
 * Installing creates the cell cache and then registers the local functions as hooks; withdrawing
 * sets the same hooks to null. Hooks given a TMapa reach its vector part through one checked cast,
 * while the memory and release hooks look the cache up at each call.
 */
#include "maps/vector/servicios_vector.h"

#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_engine.h"
#include "engine/movil/entrada_movil.h"
#include "elements/geocode/geocode.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/red_mapa.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/etiquetas_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"

namespace {

IMapaVectorial* Crea(TMapa& mapa) { return new TMapaVectorialFast(&mapa); }

// Null when the map has no vector part or one of another class, so callers must test the result.
TMapaVectorialFast* Del_Mapa(TMapa& mapa) { return dynamic_cast<TMapaVectorialFast*>(mapa.Get_Vectorial()); }

TVectorialRed* Red(TMapa& mapa) { return Del_Mapa(mapa); }

// Returns false with the lists and ids untouched when the cast fails.
bool Paises(TMapa& mapa, Vector<DString>& nombres, Vector<DString>& alternativos, int32_t& id1, int32_t& id2) {
    TMapaVectorialFast* v = Del_Mapa(mapa);
    if (!v) return false;
    for (int i = 0; i < v->Num_Paises(); ++i) {
        nombres.Anyade(*v->Pais(i));
        const DString* a = v->Pais_Alternativo(i);
        // An empty string holds the place of a missing alternative, so both lists grow in step and
        // the names keep their pairing.
        alternativos.Anyade(a ? *a : DString());
    }
    id1 = v->id_mapa;
    id2 = v->conjunto_capas;
    return true;
}

void Libera_Vectorial(TMapa& mapa) {
    // A vector part of another class stays in place.
    if (Del_Mapa(mapa)) mapa.vectorial.reset();
}

int64_t Memoria_Cache() {
    TCacheCeldasMPVF* c = Cache_MPVF();
    return c ? c->Memoria() : 0;
}

// The road magnet's street: the nearest road of the map set's vector maps within the radius. It is
// asked on the receiver's thread.
bool Busca_Calle(TDatos_QuorvGPS* hub, const TPuntoCoord& p, double radio, double rumbo, TGeoCode& g) {
    if (!hub) return false;
    return hub->mapSet.GeoCode_En_Punto_Otro_Hilo(p, kBuscaSoloCalles, g, static_cast<float>(radio),
                                                  static_cast<float>(rumbo));
}

void Libera_Cache() {
    if (TCacheCeldasMPVF* c = Cache_MPVF()) c->Destruye();
    Libera_Fuente_Etiquetas();
}

}  // namespace

void Instala_Servicios_Vector() {
    Crea_Cache_MPVF();
    Set_Creador_Vectorial(Crea);
    Set_Memoria_Cache_Vectorial(Memoria_Cache);
    Set_Vectorial_Red(Red);
    // Changes a copy and writes it back, which keeps the catalogue services set elsewhere.
    TServiciosIndice s = Servicios_Indice();
    s.paises = Paises;
    s.libera_vectorial = Libera_Vectorial;
    Set_Servicios_Indice(s);
    ServiciosEngine().memoria_cache_vectorial = Memoria_Cache;
    ServiciosEngine().libera_cache_vectorial = Libera_Cache;
    Set_Busca_Calle(Busca_Calle);
}

void Retira_Servicios_Vector() {
    Set_Creador_Vectorial(nullptr);
    Set_Memoria_Cache_Vectorial(nullptr);
    Set_Vectorial_Red(nullptr);
    TServiciosIndice s = Servicios_Indice();
    s.paises = nullptr;
    s.libera_vectorial = nullptr;
    Set_Servicios_Indice(s);
    ServiciosEngine().memoria_cache_vectorial = nullptr;
    ServiciosEngine().libera_cache_vectorial = nullptr;
    Set_Busca_Calle(nullptr);
    // Destroyed only after the hooks are cleared, since Memoria_Cache and Libera_Cache use the
    // cache.
    Destruye_Cache_MPVF();
    Libera_Fuente_Etiquetas();
}
