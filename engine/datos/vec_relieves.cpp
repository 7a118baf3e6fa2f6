#include "engine/datos/vec_relieves.h"

#include "maps/mapa/mapa.h"
#include "maps/raster/cache_celdas.h"

TVecRelieves::TVecRelieves(TElementoGPS* padre) : TElementoGPS(TOG_CjtoRelieves, padre) {}

TVecRelieves::~TVecRelieves() {
    combinados.Vacia();
    de_mapas.Vacia();
    propios.Vacia();
}

void TVecRelieves::Vacia_De_Mapas() {
    de_mapas.Vacia();
    Combina();
}

void TVecRelieves::Anyade_De_Mapa(TMapa* relieve) {
    if (relieve && de_mapas.Indice(relieve) < 0) de_mapas.Inserta(relieve);
    Combina();
}

void TVecRelieves::Combina() {
    combinados.Vacia();
    for (int i = 0; i < propios.Num_Elem(); ++i) combinados.Inserta(propios.Elem(i));
    for (int i = 0; i < de_mapas.Num_Elem(); ++i) combinados.Inserta(de_mapas.Elem(i));
}

void TVecRelieves::Reinicia_Imagenes() {
    // The terrain of every cell comes from the loaded models: without one there is none to redo.
    if (combinados.Num_Elem() == 0) return;
    if (TCacheCeldas_GENERAL* cache = CacheCeldas()) cache->Reinicia_Terreno();
}

bool TVecRelieves::Saca(TElementoGPS& e) {
    auto* m = static_cast<TMapa*>(&e);
    const int i = propios.Indice(m);
    if (i < 0) return false;
    propios.Elimina_Pos(i);
    Combina();
    return true;
}

void TVecRelieves::Anyade(TMapa* relieve) {
    propios.Inserta(relieve);
    Combina();
}

void TVecRelieves::Vacia() {
    combinados.Vacia();
    de_mapas.Vacia();
    propios.Vacia();
}

bool TVecRelieves::Busca_Elemento_GPS(const TElementoGPS& e) const {
    for (int i = 0; i < combinados.Num_Elem(); ++i)
        if (static_cast<const TElementoGPS*>(combinados.Elem(i)) == &e) return true;
    return false;
}
