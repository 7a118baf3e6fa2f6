/*
 * Connects the address index to the rest of the program through four callbacks, set together by
 * one function at the end and cleared together by the other. The index reader returns an index
 * only once its section has been read, then gives it the POI position and a way to find a city's
 * label on its own map. The road and address callbacks go through the hub and answer false without
 * one. No state is kept here: what lasts is held by the index, which points back to the map and
 * its file.
 */
#include "routing/address/servicios_geocodes.h"

#include "elements/colecciones/colecciones.h"
#include "elements/geocode/geocode.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/entrada_movil.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "routing/address/indice_geocodes.h"
#include "routing/network/red_mapa.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The map's city position: a label of that name near the area's centre.
bool Posicion_Ciudad(void* contexto, const int32_t caja[4], const char* nombre, TPuntoCoord& out) {
    auto* mapa = static_cast<TMapaVectorialFast*>(contexto);
    TPuntoCoord centro;
    // The sum is widened first because two int32 values can overflow: 2,000,000,000 +
    // 2,100,000,000 passes the int32 limit, while its half, 2,050,000,000, fits again.
    centro.Set_LonLat_Internos(int32_t((int64_t(caja[0]) + caja[2]) / 2),
                               int32_t((int64_t(caja[1]) + caja[3]) / 2));
    return mapa && mapa->Busca_Por_Nombre(centro, nombre, out);
}

// The caller owns the index returned; null means the section was refused, with the reason in
// error. The index keeps pointers to f, its lock and the map, so they must outlive it.
IIndiceGeoCodes* Lee_Indice(TMapaVectorialFast& mapa, TFicheroThreaded& f, int64_t fin, int32_t pos_pois,
                            DString& error) {
    // A map without networks gives null here and its index is still built.
    IRedMapa* r = mapa.redes ? mapa.redes->Subred(0) : nullptr;
    auto indice = std::make_unique<TIndiceGeoCodesMPVF>(
        static_cast<TRedMapa*>(r), mapa.codepage ? mapa.codepage : 1252, mapa.fichero.nom_fitx_ext(), &mapa);
    if (!indice->Lee(f, &f.cerrojo, fin, error)) return nullptr;
    indice->Set_Posicion_POIs(pos_pois);
    // The context must be a TMapaVectorialFast pointer, since Posicion_Ciudad casts it back from
    // void* to exactly that type.
    indice->Set_Posicion_Ciudad(Posicion_Ciudad, &mapa);
    return indice.release();
}

// The road magnet's street: the nearest road with its city and house number. It is asked on the
// receiver's thread.
bool Busca_Calle(TDatos_QuorvGPS* hub, const TPuntoCoord& p, double radio, double rumbo, TGeoCode& g) {
    return hub && hub->mapSet.GeoCode_En_Punto_Otro_Hilo(
                      p, kBuscaSoloCalles | 0x10, g, static_cast<float>(radio), static_cast<float>(rumbo));
}

// The viewer's address search: the first result that resolves the place.
bool Busca_GeoCode(const TGeoCode& pregunta, TGeoCode& resultado) {
    TVisor_QuorvGPSPocket* v = Visor_Actual();
    TDatos_QuorvGPS* hub = v ? v->Hub() : nullptr;
    if (!hub) return false;
    VectorP<TGeoCode> r(10, 10, true);
    DString siguientes;
    if (hub->Geocode_a_Coords(pregunta, r, 1, 10, siguientes) <= 0) return false;
    // A result with "..." as street, city or POI name is passed over: if the first has city "..."
    // and the second "Monaco", the second is copied out. When none qualifies, resultado stays
    // unchanged.
    for (int i = 0; i < r.Num_Elem(); ++i)
        if (r.Hay_Elem(i) && r[i].calle != "..." && r[i].ciudad != "..." && r[i].nombre_poi != "...") {
            resultado = r[i];
            return true;
        }
    return false;
}

}  // namespace

void Instala_Servicios_Geocodes() {
    Set_Lector_Indice(Lee_Indice);
    Set_Ordena_Candidatos_GeoCode(Ordena_Candidatos_Distancia);
    Set_Busca_Calle(Busca_Calle);
    Pon_Busca_GeoCode(Busca_GeoCode);
}

void Retira_Servicios_Geocodes() {
    // Each callback installed above needs its null here, or it would stay set after the services
    // are removed.
    Set_Lector_Indice(nullptr);
    Set_Ordena_Candidatos_GeoCode(nullptr);
    Set_Busca_Calle(nullptr);
    Pon_Busca_GeoCode(nullptr);
}
