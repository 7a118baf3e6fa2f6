// Searches over a fast vector map, all on its most detailed level through the cell cache: the
// feature at or nearest to a position written into a geocode, POIs of a category by Manhattan
// rings of cells, a POI by exact name near a position, and the feature a tap selects.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/strings/dstring.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/colecciones/colecciones.h"
#include "elements/colecciones/orden_candidatos.h"
#include "elements/geocode/geocode.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/punto_coord.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "settings/units/unidades.h"

namespace {

// Stands for the whole group of POIs: a feature matches when its layer is this one or lies inside
// it.
constexpr int32_t kGrupoPOIs = 11500;
// Stops the search between rings and also trims the final list.
constexpr int kMaxResultadosPOIs = 50;

DString Recortado(const char* t) {
    DString d(t ? t : "");
    d.Trim();
    return d;
}

// The speed limit of a speed class (units of 5 km/h) in metres per second; -1 for none.
double Velocidad_Clase(int s) {
    // Class 0 and below mean that no limit is known.
    if (s <= 0) return -1.0;
    const TUnidades* u = Unidades();
    // Unit 22: miles per hour; limits are then multiples of 5 mph.
    if (u && u->Unidad_Por_Defecto(kMagVelocidad) == 22) {
        const double mph = s * 5 * 0.6213608;
        // Adding 4 before cutting to a multiple of 5 rounds up unless the excess is under 1 mph.
        // Class 9 is 45 km/h or 27.96 mph, which becomes 30 mph and 13.41 m/s.
        return 5.0 * std::trunc((mph + 4) * 0.2) * 0.44704747;
    }
    return s * 5 / 3.6;
}

}  // namespace

// Takes a point in the configured datum to the map's plane. The datum change comes first because
// the projection works in the map's own datum. Results that are not finite are refused, so the
// distance searches never start from them.
bool TMapaVectorialFast::Posicion_Mapa(const TPuntoCoord& p, double& x, double& y) const {
    TPuntoCoord q = p;
    TPuntoCoord::Cambia_Datum(q, Datum_Configurado(), datum);
    vector3D v;
    if (!proyeccion.Coord_a_Proy3D(q, v, datum)) return false;
    x = v.x;
    y = v.y;
    return std::isfinite(x) && std::isfinite(y);
}

// The way back from Posicion_Mapa, with the steps in reverse order: projection first, then the
// datum.
bool TMapaVectorialFast::Coordenada_Mapa(double x, double y, TPuntoCoord& c) const {
    if (!proyeccion.Proy_a_Coord(x, y, c, datum)) return false;
    TPuntoCoord::Cambia_Datum(c, datum, Datum_Configurado());
    return true;
}

TLevelVectorialFast* TMapaVectorialFast::Nivel_Leido(int i) {
    TLevelVectorialFast* n = Nivel(i);
    if (!n) return nullptr;
    // The header is read on first use, under the lock of the map file that the levels share. When
    // it cannot be read the level counts as absent and the error text is dropped.
    if (!n->cabecera_leida) {
        DString error;
        TCriticalSectionKVXEntra cs(fichero_mapa.cerrojo);
        if (!n->Lee_Cabecera(fichero_mapa, version, error)) return nullptr;
    }
    return n;
}

// Positions outside the grid give null, so callers may walk over rings and neighbours without
// checking the borders. With leer false only a cell already in the cache is returned. The blocker
// b has to live as long as the cell is used.
TCeldaMPVF* TMapaVectorialFast::Celda_Busqueda(int fila, int columna, TBlockerCelda& b, bool leer) {
    TLevelVectorialFast* n = Nivel_Leido(0);
    TCacheCeldasMPVF* cache = Cache_MPVF();
    if (!n || !cache) return nullptr;
    if (fila < 0 || columna < 0 || fila >= n->filas || columna >= n->columnas) return nullptr;
    return leer ? cache->Busca_o_Crea(*this, *n, fila, columna, b) : cache->Busca(n, fila, columna, b);
}

void TMapaVectorialFast::Rellena_GeoCode(TDibVect& d, int r, float posicion, const double* cercano, TGeoCode& g,
                                         bool con_capa) {
    const TRegistroVect& f = d.registros[size_t(r)];
    g.fichero = fichero.nom_fitx_ext();
    TPuntoCoord c;
    // If the conversion fails, the geocode keeps the position it had.
    if (cercano && Coordenada_Mapa(cercano[0], cercano[1], c)) g.posicion = c;
    const char* t3 = d.Texto_3(r);
    const char* t1 = d.Texto(r);
    // The third text is preferred, then the first; a feature with neither gets dots, so the name
    // is never empty.
    DString nombre = t3 && *t3 ? DString(t3) : t1 && *t1 ? DString(t1) : DString("...");
    nombre.SetCodepage(codepage);
    g.calle = nombre;
    // A layer id that the caller set beforehand is kept.
    if (con_capa && g.id_capa < 0 && f.capa) g.id_capa = f.capa->id;
    if (f.capa) g.nombre_capa = f.capa->Nombre_Mostrado();
    g.id_arco = f.id_enlace == kSinEnlace ? -1 : static_cast<int32_t>(f.id_enlace);
    g.segundo_texto = Recortado(d.Texto_2(r));
    g.velocidad_maxima = Velocidad_Clase(f.velocidad);
    g.direccion = -1;
    // A direction needs a place along a line, so a feature of one point or an unknown position
    // leaves -1.
    if (posicion >= 0 && f.n_puntos > 1) {
        // Has to run before the angle is asked for.
        d.Calcula_Direcciones();
        const float a = d.Angulo_Punto(r, posicion);
        // The fraction is dropped: 87.9 becomes 87.
        if (a >= 0) g.direccion = static_cast<int32_t>(a);
    }
    // 1 is one-way along the feature's own direction, 255 against it and 0 both ways; the forward
    // mark wins if both are set.
    g.sentido_unico = f.sentido_directo ? 1 : f.sentido_inverso ? 255 : 0;
    g.estilo_flecha = 0;
}

// The flags choose one of three searches, the point search taking precedence over the name search.
// Only the search by name goes beyond the cell that holds the position, so a nearer feature across
// a cell border is not seen by the others.
bool TMapaVectorialFast::Busca_Cercano(const TPuntoCoord& p, float radio, TGeoCode& g, int flags, float rumbo,
                                       float tolerancia) {
    TLevelVectorialFast* n = Nivel_Leido(0);
    int columna = 0, fila = 0;
    if (!n || !n->Coord_a_Celda(p, columna, fila)) return false;
    double x = 0, y = 0;
    if (!Posicion_Mapa(p, x, y)) return false;
    TBlockerCelda b;
    TCeldaMPVF* celda = Celda_Busqueda(fila, columna, b, true);
    if (!celda) return false;
    TDibVect* d = &celda->dib;
    int indice = -1;
    float posicion = -1;
    // Starts as the asked position, so the geocode has a usable point even if the search writes
    // none.
    double cercano[2] = {x, y};
    if (flags & kBuscaPunto) {
        d->Busca_Siguiente_Punto(x, y, indice, posicion);
        if (indice >= 0) d->Punto_Mapa(d->registros[size_t(indice)].primer_punto, cercano[0], cercano[1]);
    } else if (flags & kBuscaNombre) {
        DString nombre = g.texto_busqueda;
        nombre.A_Mayusculas();
        nombre.SimplificaAcentosEnyesEtc();
        nombre.A_Mayusculas();
        d->Busca_Siguiente_Punto_Nombre(x, y, indice, posicion, radio, nombre, g.id_capa, cercano);
        // The neighbours in turn, row by row, until one answers.
        TBlockerCelda bv;
        for (int f = fila - 1; f <= fila + 1 && indice < 0; ++f) {
            if (f < 0) continue;
            for (int c = columna - 1; c <= columna + 1 && indice < 0; ++c) {
                // The centre cell was searched first, above.
                if (f == fila && c == columna) continue;
                TCeldaMPVF* v = Celda_Busqueda(f, c, bv, true);
                if (!v) continue;
                v->dib.Busca_Siguiente_Punto_Nombre(x, y, indice, posicion, radio, nombre, g.id_capa, cercano);
                if (indice >= 0) {
                    // The answer points into the neighbour's cell. Its block is moved to b because
                    // bv ends with this branch, while the record is still read further down.
                    b.Mueve_De(bv);
                    d = &v->dib;
                }
            }
        }
    } else {
        // Roads are the features that carry a link; a map written without links offers its lines.
        const bool calles = (flags & kBuscaSoloCalles) != 0;
        // The restriction to linked features applies only if the cell has links at all.
        d->Busca_Elemento(x, y, indice, posicion, tolerancia, 0.0f, calles && d->num_enlaces > 0, rumbo, cercano,
                          false);
        // Without links the nearest element may be a point or an area; it is then dropped and no
        // second nearest is looked for.
        if (calles && indice >= 0 && !d->registros[size_t(indice)].Es_Linea()) indice = -1;
    }
    if (indice < 0) return false;
    Rellena_GeoCode(*d, indice, posicion, cercano, g, (flags & kBuscaNombre) != 0);
    return true;
}

// Handles the cells at Manhattan distance i from the centre: 1 cell for i = 0 and 4 * i for the
// others. False means cancelled. Each geocode that is inserted passes to the list.
bool TMapaVectorialFast::Busca_POIs_Anillo(const TPuntoCoord& p, int columna, int fila, int i, int32_t categoria,
                                           VectorP<TGeoCode>& resultados, TProgresoBusqueda* progreso,
                                           const char* exacto) {
    for (int f = fila - i; f <= fila + i; ++f)
        for (int c = columna - i; c <= columna + i; ++c) {
            // The loops cover the whole square and this keeps its diamond: for i = 2, 8 of 25
            // cells.
            if (std::abs(c - columna) + std::abs(f - fila) != i) continue;
            if (progreso && progreso->cancelar) return false;
            // Counted before the cell is fetched, so cells outside the grid count too and the
            // figure can reach the total set by Busca_POIs.
            if (progreso) ++progreso->hechas;
            // One blocker for each cell, so a cell is let go before the next is taken.
            TBlockerCelda b;
            TCeldaMPVF* celda = Celda_Busqueda(f, c, b, true);
            if (!celda) continue;
            TDibVect& d = celda->dib;
            for (int r = 0; r < d.num_registros; ++r) {
                const TRegistroVect& g = d.registros[size_t(r)];
                // A POI is a feature of exactly one point that has a layer.
                if (!g.capa || g.n_puntos != 1) continue;
                const int32_t id = g.capa->id;
                bool vale = id == categoria;
                // In these map versions a multiple of 256 stands for all ids with the same second
                // byte: category 11264 (44 * 256) accepts id 11269. 11500 is no such multiple and
                // needs the test of its own below.
                if (!vale && version > 23 && categoria % 256 == 0 && categoria < 65536)
                    vale = ((id >> 8) & 0xFF) == (categoria >> 8);
                if (!vale && categoria == kGrupoPOIs) vale = g.capa->Es_O_Dentro_De(kGrupoPOIs);
                if (!vale) continue;
                const char* t1 = d.Texto(r);
                // An exact search compares the first text byte by byte, so case and accents count.
                if (exacto && (!t1 || std::strcmp(t1, exacto) != 0)) continue;
                double x = 0, y = 0;
                d.Punto_Mapa(g.primer_punto, x, y);
                auto* geo = new TGeoCode();
                if (!Coordenada_Mapa(x, y, geo->posicion)) {
                    // Not inserted yet, so it has to be freed here.
                    delete geo;
                    continue;
                }
                geo->texto_busqueda = t1 ? t1 : "";
                geo->texto_busqueda.SetCodepage(codepage);
                geo->segundo_texto = Recortado(d.Texto_2(r));
                geo->id_capa = id;
                geo->nombre_capa = g.capa->Nombre_Mostrado();
                const char* t3 = d.Texto_3(r);
                geo->nombre_poi = t3 ? t3 : "";
                // Without a third text the POI goes by its first one.
                if (geo->nombre_poi.IsEmpty()) geo->nombre_poi = geo->texto_busqueda;
                geo->fichero = fichero.nom_fitx_ext();
                geo->distancia = TPuntoCoord::Distancia(p, geo->posicion, 0);
                resultados.Inserta(geo);
                // One exact match is enough; the remaining cells are left unread.
                if (exacto) return true;
            }
        }
    return true;
}

// Searches outwards ring by ring, so that near cells are read first. Cancelling ends the search,
// but what was found until then is still sorted and returned.
int TMapaVectorialFast::Busca_POIs(const TPuntoCoord& p, int32_t categoria, VectorP<TGeoCode>& resultados,
                                   TProgresoBusqueda* progreso, const char* exacto, int cuenta, bool lista_vacia) {
    if (!capas || !capas->Busca_Capa_Id(categoria)) return 0;
    TLevelVectorialFast* n = Nivel_Leido(0);
    int columna = 0, fila = 0;
    if (!n || !n->Coord_a_Celda(p, columna, fila)) return 0;
    int anillos = 0;
    // The whole group looks 8 rings out unless cuenta says otherwise, and a single category 10,
    // but only if lista_vacia is set. In the remaining case only the cell of the position is read.
    if (categoria == kGrupoPOIs)
        anillos = cuenta > 0 ? cuenta : 8;
    else if (lista_vacia)
        anillos = cuenta > 0 ? cuenta : 10;
    if (progreso) {
        progreso->hechas = 0;
        // The centre plus 4 * i cells for each ring: 8 rings make 1 + 2 * 8 * 9 = 145.
        progreso->total = 1 + 2 * anillos * (anillos + 1);
    }
    // The limit is tested between rings, so a ring once begun is completed and the list may exceed
    // it for a while.
    for (int i = 0; i <= anillos && resultados.Num_Elem() < kMaxResultadosPOIs; ++i) {
        if (progreso && progreso->cancelar) break;
        Busca_POIs_Anillo(p, columna, fila, i, categoria, resultados, progreso, exacto);
        // Returns before the sorting and the icons, which a single exact match goes without.
        if (exacto && resultados.Num_Elem() > 0) return resultados.Num_Elem();
    }
    // Sorting has to precede the trimming, so that the entries dropped are the last in order; the
    // icons are then set only for those kept.
    Ordena_Candidatos_GeoCode(resultados);
    while (resultados.Num_Elem() > kMaxResultadosPOIs) resultados.Elimina(resultados.Num_Elem() - 1);
    Pon_Iconos_GeoCodes(resultados, 0);
    return resultados.Num_Elem();
}

bool TMapaVectorialFast::Busca_Por_Nombre(const TPuntoCoord& centro, const char* nombre, TPuntoCoord& out) {
    if (!nombre || !*nombre) return false;
    VectorP<TGeoCode> r(8, 8, true);
    // 11 rings are up to 265 cells. The list owns its geocodes, so only the position is copied
    // out, and out stays untouched when nothing matches.
    Busca_POIs(centro, kGrupoPOIs, r, nullptr, nombre, 11, true);
    for (int i = 0; i < r.Num_Elem(); ++i)
        if (std::strcmp(r[i].texto_busqueda.c_str(), nombre) == 0) {
            out = r[i].posicion;
            return true;
        }
    return false;
}

void TMapaVectorialFast::Busca_Elementos_Capa(const TPuntoCoord& p, int capa, const DString& filtro,
                                              VectorP<TElementoGPS>& lista, int max, int) {
    // The answers are owned here until they are handed over, so that those the search drops past
    // its limit and those past max are freed.
    VectorP<TGeoCode> r(16, 16, true);
    // A filter is an exact name, so at most one answer comes back for it.
    Busca_POIs(p, capa, r, nullptr, filtro.IsEmpty() ? nullptr : filtro.c_str(), max, true);
    int dados = 0;
    while (dados < r.Num_Elem() && !(max > 0 && lista.Num_Elem() >= max)) lista.Inserta(r.Elem(dados++));
    // From the first entry not handed over, the rest is freed by hand. Emptying the list without
    // deletion then leaves alone the entries that lista now holds.
    for (int i = dados; i < r.Num_Elem(); ++i) delete r.Elem(i);
    r.Vacia(false);
}

// Answers from what is already in memory: levels whose header is unread are passed over and the
// cell is only looked up in the cache, so a tap never waits for the file.
bool TMapaVectorialFast::Busca_Objeto_Cercano(const TPuntoCoord& p, TBusquedaPuntoCercano& b, float radio,
                                              float tolerancia) {
    b.Vertice = b.Segmento = -1;
    b.Encontrado = false;
    double x = 0, y = 0;
    if (!Posicion_Mapa(p, x, y)) return false;
    // The level drawing would choose for a view of this many metres per pixel; the radius is the
    // search's reach in metres.
    const float r = tolerancia > 0 ? tolerancia : 1.0f;
    const int inicio = std::max(0, primer_nivel);
    for (int i = inicio; i < niveles.Num_Elem(); ++i) {
        TLevelVectorialFast& n = niveles[i];
        if (!n.cabecera_leida) continue;
        // Takes the first level with a threshold above r, with practically none, or the last one:
        // with thresholds 5, 20 and 80 and r = 12 it is the second. Once a level is chosen its
        // answer is final, even if it finds nothing.
        if (!(n.umbral < 1e-5f || n.umbral > r || i == niveles.Num_Elem() - 1)) continue;
        int columna = 0, fila = 0;
        if (!n.Coord_a_Celda(p, columna, fila)) return false;
        TCacheCeldasMPVF* cache = Cache_MPVF();
        TBlockerCelda bl;
        TCeldaMPVF* celda = cache ? cache->Busca(&n, fila, columna, bl) : nullptr;
        if (!celda) return false;
        int indice = -1;
        float posicion = 0;
        double cercano[2] = {x, y};
        celda->dib.Busca_Elemento(x, y, indice, posicion, radio, r, false, -1.0f, cercano, true);
        if (indice < 0) return false;
        // Column in the low 16 bits and row above them: column 5, row 3 gives 196613.
        b.Segmento = (columna & 0xFFFF) | (fila << 16);
        // Level in the low 8 bits and record index above them: level 1, record 7 gives 1793.
        b.Vertice = (i & 0xFF) | (indice << 8);
        // Only the whole part of the position is kept: 12.8 becomes 12.
        b.Distancia_Recorrida = static_cast<float>(static_cast<int32_t>(posicion));
        b.Encontrado = true;
        Coordenada_Mapa(cercano[0], cercano[1], b.Punto);
        return true;
    }
    return false;
}
