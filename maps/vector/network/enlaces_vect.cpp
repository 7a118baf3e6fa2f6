// The network links of a fast vector map: the routing section holds only the network's topology,
// the road shapes are the cells' road features, each carrying the 24-bit id of its link. A link's
// geometry is collected cell by cell, following it only into the neighbours its pieces end at, and
// joined into one polyline.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "elements/capas/capa_polilineas.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"

namespace {

// A box of cells larger than this is refused: mode 2 seeds every cell of the box.
constexpr int kMaxCeldasCaja = 64;

using TCeldaPos = std::pair<int, int>;  // column, row

bool Contiene(const std::vector<TCeldaPos>& v, TCeldaPos c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

}  // namespace

// Gives the first record at or after desde that carries the link, or -1. The other pieces are
// reached by calling again with the last result plus 1, and a negative desde starts at record 0.
int TMapaVectorialFast::Busca_Registro_Enlace(const TDibVect& celda, uint32_t enlace, int desde) {
    // Ids given from outside may carry a level selector above the 24 bits the cells store.
    const uint32_t id = enlace & 0xFFFFFF;
    // Tested after the masking, because a search for this value could match records that hold it.
    if (id == kSinEnlace) return -1;
    for (int i = std::max(desde, 0); i < celda.num_registros; ++i)
        if (celda.registros[size_t(i)].id_enlace == id) return i;
    return -1;
}

// Converts grid points to map units and these to coordinates in the map's datum, then fills in
// name, layer, type and direction. A bad record number or point range leaves out empty, which
// Geometria_Enlace takes as nothing to join.
void TMapaVectorialFast::Polilinea_Registro(const TDibVect& celda, int registro,
                                            TPolilineaCoords& out) const {
    out.Vacia();
    if (registro < 0 || registro >= celda.num_registros) return;
    const TRegistroVect& r = celda.registros[size_t(registro)];
    if (r.primer_punto < 0 || r.primer_punto + r.n_puntos > celda.num_puntos) return;
    for (int k = 0; k < r.n_puntos; ++k) {
        double x = 0, y = 0;
        celda.Punto_Mapa(r.primer_punto + k, x, y);
        TPuntoCoord c;
        // Points the projection cannot convert are dropped, so out may hold fewer points than the
        // record.
        if (proyeccion.Proy_a_Coord(x, y, c, datum)) out.Anyade_Punto(c);
    }
    DString nombre(celda.Texto(registro) ? celda.Texto(registro) : "");
    nombre.SetCodepage(codepage ? codepage : 1252);
    nombre.ChangeCodepage(-1);
    out.nombre.Set_nom_total(nombre);
    out.Capa = r.capa;
    // A single point wins over the stored type: a one-point record gets 9 even when its type says
    // area.
    out.Tipo_Polilinea = r.n_puntos == 1 || r.tipo == kTipoPunto ? 9
                         : r.tipo == kTipoArea                   ? POLI_AREA
                                                                 : POLI_RUTA;
    out.Direccion = r.sentido_directo ? 1 : 0;
    out.Recalcula_Extremos();
}

bool TMapaVectorialFast::Celda_Nivel(int nivel, const TPuntoCoord& p, int& columna, int& fila) {
    TLevelVectorialFast* n = Nivel_Leido(nivel);
    return n && n->Coord_a_Celda(p, columna, fila);
}

// Works through a list of cells: each cell taken adds its pieces of the link, and the border codes
// at their ends choose the neighbours to add. Mode 2 starts from every cell in the box of a and b,
// any other mode from the cell of a alone, without reading b.
bool TMapaVectorialFast::Geometria_Enlace(int nivel, const TPuntoCoord& a, const TPuntoCoord& b,
                                          uint32_t enlace, TPolilineaCoords& out, bool primera_celda,
                                          int modo) {
    TLevelVectorialFast* n = Nivel_Leido(nivel);
    TCacheCeldasMPVF* cache = Cache_MPVF();
    int ca = 0, fa = 0;
    if (!n || !cache || !n->Coord_a_Celda(a, ca, fa)) return false;
    std::vector<TCeldaPos> trabajo, vistas;
    trabajo.reserve(20);
    vistas.reserve(20);
    bool requerida = modo != 2;
    if (modo == 2) {
        int cb = 0, fb = 0;
        if (n->Coord_a_Celda(b, cb, fb)) {
            const int c0 = std::min(ca, cb), c1 = std::max(ca, cb), f0 = std::min(fa, fb),
                      f1 = std::max(fa, fb);
            // Both ends count: columns 3 to 6 and rows 2 to 4 make 4 * 3 = 12 cells.
            if ((c1 - c0 + 1) * (f1 - f0 + 1) > kMaxCeldasCaja) return false;
            for (int f = f0; f <= f1; ++f)
                for (int c = c0; c <= c1; ++c) trabajo.emplace_back(c, f);
        }
    } else {
        trabajo.emplace_back(ca, fa);
    }
    // The refusals above leave out as the caller gave it; a false from here on leaves it empty.
    out.Vacia();
    VectorP<TPolilineaCoords> piezas{10, 10, true};
    while (!trabajo.empty()) {
        const TCeldaPos p = trabajo.back();
        trabajo.pop_back();
        vistas.push_back(p);
        // Only the cell's road shapes: a link's geometry needs nothing else of it.
        const std::shared_ptr<const TTrazadoCelda> celda = cache->Trazado(*this, *n, p.second, p.first);
        // A cell that cannot be loaded fails the call only while the first cell is still being
        // checked. Later it just shortens the link.
        if (!celda) {
            if (requerida || primera_celda) return false;
            continue;
        }
        const TDibVect& d = celda->dib;
        int bordes = 0, halladas = 0;
        const auto registros = celda->Registros(enlace);
        for (const int32_t* r = registros.first; r != registros.second; ++r) {
            const int i = *r;
            auto* pieza = new TPolilineaCoords();
            Polilinea_Registro(d, i, *pieza);
            if (pieza->Num_Puntos() == 0) {
                // It never entered piezas, so it has to be freed here.
                delete pieza;
                continue;
            }
            piezas.Inserta(pieza);
            bordes |= d.Codigo_Bordes_Extremos(i);
            ++halladas;
        }
        // In mode 2 the seeds are guesses, so without primera_celda an empty one is passed over.
        // Once one cell has passed, both conditions are dropped for the rest.
        if (halladas == 0 && (requerida || primera_celda)) return false;
        requerida = primera_celda = false;
        if (halladas == 0 || bordes == 0) continue;
        const TCeldaPos vecinas[4] = {{p.first - 1, p.second},
                                      {p.first + 1, p.second},
                                      {p.first, p.second - 1},
                                      {p.first, p.second + 1}};
        // In the same order as vecinas. For cell (5, 7), bordes 9 is 8 + 1 and adds (4, 7) and (5,
        // 6).
        const int codigos[4] = {8, 4, 1, 2};
        for (int k = 0; k < 4; ++k) {
            const TCeldaPos v = vecinas[k];
            if (!(bordes & codigos[k]) || v.first < 0 || v.second < 0 || v.first >= n->columnas ||
                v.second >= n->filas)
                continue;
            // A cell waiting in the work list is not pushed again: it would add its pieces twice.
            if (!Contiene(vistas, v) && !Contiene(trabajo, v)) trabajo.push_back(v);
        }
    }
    if (piezas.Num_Elem() == 0) return false;
    if (piezas.Num_Elem() > 1) Encadena_Polilineas(piezas);
    // Only the first piece is copied, so the chaining has to leave the joined line there.
    out.Copia_Propiedades(piezas[0]);
    out.Anyade_Puntos(piezas[0]);
    out.Recalcula_Extremos();
    return true;
}

uint32_t TMapaVectorialFast::Enlace_En_Punto(const TPuntoCoord& p, float tolerancia, float escala) {
    TLevelVectorialFast* n = Nivel_Leido(0);
    int columna = 0, fila = 0;
    double x = 0, y = 0;
    if (!n || !n->Coord_a_Celda(p, columna, fila) || !Posicion_Mapa(p, x, y)) return kSinEnlace;
    TBlockerCelda b;
    TCeldaMPVF* celda = Celda_Busqueda(fila, columna, b, true);
    if (!celda) return kSinEnlace;
    int indice = -1;
    float posicion = -1;
    double cercano[2] = {x, y};
    celda->dib.Busca_Elemento(x, y, indice, posicion, tolerancia, escala, true, -1.0f, cercano, false);
    return indice < 0 ? kSinEnlace : celda->dib.registros[size_t(indice)].id_enlace;
}

// The link is looked up under the point with a fixed tolerance; radio serves only the network's
// own search along that link. False when there is no link at the point or no network 0.
bool TMapaVectorialFast::Busca_Enlace(const TPuntoCoord& p, float radio, TPuntoEnRed& r) {
    const uint32_t enlace = Enlace_En_Punto(p, 0.1f, 1.0f);
    IRedMapa* red = redes ? redes->Subred(0) : nullptr;
    return enlace != kSinEnlace && red && red->Punto_En_Carretera(int32_t(enlace), p, radio, r);
}
