/*
 * Handles one opened vector map and its levels: it validates level headers, turns positions into
 * grid cells and answers questions about scale, names, layers and extent from the fields filled at
 * open. Both open calls hand over to Lee_MPVF. A level copies the map's frame when built, and
 * Lee_Cabecera turns that frame into the matrix that cell lookups use, so the header must be read
 * before any lookup. Teardown follows a fixed order, since networks and cached cells depend on the
 * file and levels.
 */
#include "maps/vector/mapa_vectorial_fast.h"

#include <cmath>

#include "base/numeric/calibracion.h"
#include "elements/capas/capa_polilineas.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/pictures/dib_format.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/pinta_vect.h"
#include "maps/vector/texturas_raster_vect.h"

namespace {

constexpr int kTipoElementoVectorial = 20;

}  // namespace

TFicheroThreaded::~TFicheroThreaded() { Cierra(); }

// ---- levels -------------------------------------------------------------------------------------

TLevelVectorialFast::TLevelVectorialFast(TMapaVectorialFast* m, int64_t off, int32_t n)
    : offset(off), mapa(m), numero(n) {
    // The frame is copied, not referenced: the map's marco must be filled before its levels are
    // created.
    if (m)
        for (int i = 0; i < 4; ++i) marco[i] = m->marco[i];
}

TLevelVectorialFast::~TLevelVectorialFast() {
    // The cache may not exist, hence the null test; otherwise no cached cell may outlive the level
    // it belongs to.
    if (TCacheCeldasMPVF* c = Cache_MPVF()) c->Elimina_Nivel(this);
}

bool TLevelVectorialFast::Lee_Cabecera(TFicheroKVX& f, int version, DString& error) {
    if (cabecera_leida) return true;
    const auto mal = [&](const char* t) {
        error = t;
        return false;
    };
    // Two counts and an 8-byte double make 16 bytes; from version 20 a grid byte follows, making
    // 17.
    const int64_t cabecera = version >= 20 ? 17 : 16;
    // The header size is subtracted from the file size, not added to offset, so a huge offset
    // cannot overflow the test.
    if (offset <= 0 || offset > f.FileSize64() - cabecera || !f.Posicionate64(offset))
        return mal("Wrong File Header, the file is corrupted. ");
    double u = 0;
    f >> columnas >> filas >> u;
    umbral = static_cast<float>(u);
    if (version >= 20) {
        // Older files have no grid byte and keep the member's default of 12. The cast through
        // signed char gives negative values on platforms where char is unsigned too: byte 0xF4
        // becomes -12.
        char g = 12;
        f >> g;
        rejilla = static_cast<signed char>(g);
    }
    if (f.Error_Lectura()) return mal("Wrong File Header, the file is corrupted. ");
    if (rejilla == 0 || rejilla > 12 || rejilla < -12) return mal("Map level grid parameter out of range");
    if (columnas <= 0 || filas <= 0) return mal("Map level without columns or rows");
    tabla = f.PosActual64();
    // The cell table's 8 bytes per cell must lie in the file; the product is kept from overflowing.
    if (int64_t(columnas) * int64_t(filas) > (f.FileSize64() - tabla) / 8)
        return mal("Wrong File Header, the file is corrupted. ");
    // Map coordinates to grid coordinates: (x0, y0) to (0, 0), (x1, y1) to (columns, rows).
    const vector2D src[2] = {vector2D::XY(marco[0], marco[1]), vector2D::XY(marco[2], marco[3])};
    const vector2D dst[2] = {vector2D::XY(0, 0), vector2D::XY(columnas, filas)};
    if (!Calcula_Matriz_Calibracion(2, src, dst, 1, matriz)) return mal("Map grid frame is flat");
    // Set only after every check has passed, so a refused header is read again on the next call
    // instead of being taken as good.
    cabecera_leida = true;
    return true;
}

bool TLevelVectorialFast::Mapa_a_Celda(double x, double y, int& columna, int& fila) const {
    const vector2D g = matriz.Transforma(vector2D::XY(x, y));
    // Converting NaN or a value beyond int's range is undefined, so such results are refused
    // before the casts.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || std::fabs(g.x) > 1e9 || std::fabs(g.y) > 1e9) return false;
    columna = static_cast<int>(g.x);
    fila = static_cast<int>(g.y);
    // The far edge is outside: with 10 columns, x at marco[2] maps to 10 and is refused, while
    // 9.99 gives column 9. Both outputs are written even when the result is false.
    return columna >= 0 && columna <= columnas - 1 && fila >= 0 && fila <= filas - 1;
}

bool TLevelVectorialFast::Coord_a_Celda(const TPuntoCoord& p, int& columna, int& fila) const {
    if (!mapa) return false;
    TPuntoCoord q = p;
    // The shift is made on a copy and before projecting, because the projection is asked to work
    // in the map's own datum.
    TPuntoCoord::Cambia_Datum(q, Datum_Configurado(), mapa->datum);
    vector3D v;
    if (!mapa->proyeccion.Coord_a_Proy3D(q, v, mapa->datum)) return false;
    return Mapa_a_Celda(v.x, v.y, columna, fila);
}

// ---- the element --------------------------------------------------------------------------------

TMapaVectorialFast::TMapaVectorialFast(TElementoGPS* padre) : IMapaVectorial(kTipoElementoVectorial, padre) {
    capas = new TCapasPolilineasMain(padre);
    id_mapa = -1;
}

namespace {
FuncionLeeRedes g_lector_redes = nullptr;
}  // namespace

void Set_Lector_Redes(FuncionLeeRedes f) {
    g_lector_redes = f;
}

FuncionLeeRedes Lector_Redes() {
    return g_lector_redes;
}

// An estimate: a fixed amount plus 160 bytes per level, with the network counted only if it is
// also a TElementoGPS. The sum is kept in 64 bits and capped, so a large map cannot wrap round to
// a small figure.
unsigned int TMapaVectorialFast::MemoriaUsada() {
    int64_t m = 592 + 160 * int64_t(niveles.Num_Elem());
    if (auto* r = dynamic_cast<TElementoGPS*>(redes.get())) m += r->MemoriaUsada();
    if (indice) m += indice->Memoria_Usada();
    return m > 0xffffffffLL ? 0xffffffffu : static_cast<unsigned int>(m);
}

bool TMapaVectorialFast::Tiene_Red() const {
    IRedMapa* r = redes ? redes->Subred(0) : nullptr;
    return r && r->HayRed();
}

// The position is ignored and the float left untouched: the first network stands for the whole
// map.
IRedMapa* TMapaVectorialFast::Red_En_Punto(const TPuntoCoord&, float&) {
    IRedMapa* r = redes ? redes->Subred(0) : nullptr;
    return r && r->HayRed() ? r : nullptr;
}

TMapaVectorialFast::~TMapaVectorialFast() {
    // The index places numbers on the network: it goes first.
    indice.reset();
    redes.reset();
    // Levels first: each takes its cells out of the cache before the file and layers go.
    niveles.Vacia();
    if (capas) {
        // A shared list goes back to the registry; one of our own is deleted.
        VectorP<TCapasPolilineasMain>* r = Registro_Capas();
        if (!r || !TCapasPolilineasMain::Libera_Compartida(*r, capas)) delete capas;
        capas = nullptr;
    }
    fichero_mapa.Cierra();
}

bool TMapaVectorialFast::Abre_Con_Borde(const TStringNomFitx& f, DString& error, TMonitorProc* monitor,
                                        TPolilineaCoords& borde, bool entrada_catalogo) {
    // A catalogue entry asks for the header only, which leaves niveles empty; Abre relies on that
    // to know a full read is still due.
    return Lee_MPVF(f, error, entrada_catalogo, borde, monitor);
}

bool TMapaVectorialFast::Abre(const TStringNomFitx& f, const TProyeccion&, int, DString& error,
                              TMonitorProc* monitor) {
    // The file carries its own projection and datum; the map's calibration is not needed. A map
    // read whole already (not as a catalogue entry) is open: its content is not read twice.
    if (fichero_mapa.Abierto() && niveles.Num_Elem() > 0) return true;
    // Lee_MPVF needs somewhere to put the border; this caller has no use for it and drops it.
    TPolilineaCoords borde;
    return Lee_MPVF(f, error, false, borde, monitor);
}

bool TMapaVectorialFast::Carga_Estilos(const TStringNomFitx& f, DString& error) {
    TFicheroKVX t;
    if (!t.Abre(f.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    capas->Lee_Capas_Fichero(t, path_iconos.nom_total());
    capas->TeModifique(nullptr);
    // The ids can be checked only once the layers are read, so capas already holds them when this
    // fails. The limit 16383 is 2^14 - 1.
    if (!capas->Ids_En_Rango(0, 16383)) {
        error = "Wrong CLAY file: some layer ids are bigger than 14 bits";
        return false;
    }
    return true;
}

float TMapaVectorialFast::Resolucion_Nominal() const {
    return static_cast<float>(escala < 0.45 ? 0.45 : escala);
}

float TMapaVectorialFast::Metros_Por_Pixel(bool) { return Resolucion_Nominal(); }

// Metres per pixel, with -1 for no limit. The last level's threshold counts as no limit when it is
// 900 or more and the map has over three levels; the smaller of it and the layers' limit wins.
// With a last threshold of 1000 and no layer limit, three levels give 1000 and four give -1.
float TMapaVectorialFast::Escala_Maxima() const {
    if (niveles.Num_Elem() == 0) return -1.0f;
    float t = niveles[niveles.Num_Elem() - 1].umbral;
    if (niveles.Num_Elem() > 3 && t >= 900) t = -1.0f;
    const float l = capas ? capas->Escala_Maxima() : -1.0f;
    if (t >= 0 && (l < 0 || t < l)) return t;
    return l;
}

float TMapaVectorialFast::Max_Zoom() const {
    // The seam counts view pixels per metre; the map's limit is in metres per pixel.
    const float e = Escala_Maxima();
    // 500 metres per pixel becomes 0.002 pixels per metre; zero is treated like no limit, which
    // also avoids the division.
    return e > 0 ? 1.0f / e : -1.0f;
}

// The pointer leads into nombres_zona, so it must not be kept across a change to that list.
const DString* TMapaVectorialFast::Pais(int i) const {
    return nombres_zona.Hay_Elem(i) ? &nombres_zona[i].nombre : nullptr;
}

const DString* TMapaVectorialFast::Pais_Alternativo(int i) const {
    if (!nombres_zona.Hay_Elem(i)) return nullptr;
    const TNombreZonaMPVF& z = nombres_zona[i];
    // Null when the display name equals the stored one, so a caller gets an alternative only if it
    // differs.
    return z.visible == z.nombre ? nullptr : &z.visible;
}

void TMapaVectorialFast::Lista_Capas(VectorP<TElementoGPS>& lista, bool solo_raiz_pois) {
    if (!capas) return;
    if (!solo_raiz_pois) {
        capas->Obten_Capas(lista);
        return;
    }
    // Only the root of the POI categories, when the map has one.
    VectorP<TCapaPolilineas> raiz(1, 1, false);
    capas->Obten_Capas_POI(raiz, true);
    for (int i = 0; i < raiz.Num_Elem(); ++i)
        if (raiz.Hay_Elem(i)) lista.Inserta(raiz.Elem(i));
}

bool TMapaVectorialFast::Incre_Extremos(TRectCoord& r) {
    if (!rect.valido) return false;
    // True also when r was valid and already contained the map, so the result means r is usable,
    // not that it grew.
    return r.Crece_Incluyendo_Rect(rect) || r.valido;
}

bool TMapaVectorialFast::GetProyeccion(TProyeccion& p) {
    if (proyeccion.Es_Vacia()) return false;
    p.Copia(&proyeccion);
    return true;
}

DString TMapaVectorialFast::GetPathIcons() { return DString(path_iconos.nom_total()); }

TCapasPolilineas* TMapaVectorialFast::Capas() { return capas; }
