/*
 * Gives roads their shape by collecting links from the map's cells, cutting them between two
 * points, and measuring or projecting onto the result. Two tables of collected links, one keyed by
 * link, level and cell and the other by link alone, share one mutex, which is held for lookups and
 * inserts but not while the map collects. Results are shared pointers to const, so a polyline in
 * use outlives its eviction. The reader at the end builds the network set over the map, which must
 * outlive it because the networks keep a reference.
 */
#include "routing/network/red_mapa_mpvf.h"

#include <algorithm>

#include "geodesy/polyline/polilinea.h"
#include "maps/vector/mapa_vectorial_fast.h"

namespace {

// Links above this select the map's level 1 for their cells.
constexpr int32_t kEnlaceNivel1 = 0x0FFFFFFF;
constexpr size_t kEnlacesGuardados = 4096;

}  // namespace

std::shared_ptr<const TPolilineaCoords> TRedMapaMPVF::Enlace_Desde(int32_t enlace, int nivel, const TPuntoCoord& a) {
    int columna = 0, fila = 0;
    if (!mapa_.Celda_Nivel(nivel, a, columna, fila)) return nullptr;
    const TClaveTramo clave{enlace, nivel, columna, fila};
    {
        std::lock_guard<std::mutex> l(cerrojo_);
        const auto it = desde_.find(clave);
        if (it != desde_.end()) return it->second;
    }
    // The link is collected the same from any position of one cell.
    auto g = std::make_shared<TPolilineaCoords>();
    if (!mapa_.Geometria_Enlace(nivel, a, a, uint32_t(enlace), *g, false, 0)) return nullptr;
    std::lock_guard<std::mutex> l(cerrojo_);
    // Two threads can miss the same key and both collect it. Only the insert that succeeds queues
    // the key, so table and queue stay the same size.
    if (desde_.emplace(clave, g).second) {
        orden_desde_.push_back(clave);
        // Eviction follows insertion order and a hit does not renew an entry: the 4097th key
        // pushes out the first.
        if (orden_desde_.size() > kEnlacesGuardados) {
            desde_.erase(orden_desde_.front());
            orden_desde_.pop_front();
        }
    }
    return g;
}

bool TRedMapaMPVF::Geometria_Tramo(int32_t enlace, int nivel, const TPuntoCoord& a, const TPuntoCoord& b,
                                   TPolilineaCoords& out, int modo) {
    if (modo == 1 || modo == 2)
        return mapa_.Geometria_Enlace(nivel, a, b, uint32_t(enlace), out, false, modo);
    const std::shared_ptr<const TPolilineaCoords> entero = Enlace_Desde(enlace, nivel, a);
    if (!entero) return false;
    const TPolilineaCoords& todo = *entero;
    out.Vacia();
    out.Copia_Propiedades(todo);
    int primero = 0, ultimo = 0;
    bool invertido = false;
    if (!Tramo_Polilinea(todo, a, b, primero, ultimo, invertido)) return false;
    // The cached link is shared, so the cut works on a copy. ultimo is inclusive: 2 to 5 takes
    // four points.
    std::vector<TPuntoCoord> p(todo.Puntos() + primero, todo.Puntos() + ultimo + 1);
    // Must come before the end checks, which expect a at the front and b at the back.
    if (invertido) std::reverse(p.begin(), p.end());
    // An end more than a metre from its vertex is added as a point of its own; a nearer one would
    // only make a tiny segment.
    if (TPuntoCoord::Distancia(a, p.front(), 1) > 1.0) p.insert(p.begin(), a);
    if (TPuntoCoord::Distancia(b, p.back(), 1) > 1.0) p.push_back(b);
    out.Set_Puntos(p.data(), int(p.size()));
    out.Recalcula_Extremos();
    out.Calcula_Longitud();
    return true;
}

bool TRedMapaMPVF::Geometria_Arco(int32_t& enlace, float /*posicion*/, const TPuntoCoord& a,
                                  const TPuntoCoord& b, TPolilineaCoords& out, int modo) {
    if (enlace >= 0 && enlace != kEnlaceNinguno)
        return Geometria_Tramo(enlace, enlace > kEnlaceNivel1 ? 1 : 0, a, b, out, modo);
    const uint32_t hallado = mapa_.Enlace_En_Punto(a, -1.0f, -1.0f);
    if (hallado == 0xFFFFFFu || hallado == uint32_t(kEnlaceNinguno)) return false;
    // Written back before the geometry is collected, so the caller's id changes even when the next
    // call fails.
    enlace = int32_t(hallado);
    return Geometria_Tramo(enlace, 0, a, b, out, modo);
}

bool TRedMapaMPVF::Longitud_Tramo(int32_t& enlace, const TPuntoCoord& a, const TPuntoCoord& b,
                                  bool primera_celda, float& metros) {
    TPolilineaCoords g;
    int primero = 0, ultimo = 0;
    // Without an id the geometry arrives already cut, so all of it is measured; with one, only the
    // stretch between the two indices is.
    if (enlace < 0 || enlace == kEnlaceNinguno) {
        if (!Geometria_Arco(enlace, -1.0f, a, b, g, 0)) return false;
        primero = 0;
        ultimo = g.Num_Puntos() - 1;
    } else {
        bool invertido = false;
        if (!mapa_.Geometria_Enlace(0, a, b, uint32_t(enlace), g, primera_celda, 0) ||
            !Tramo_Polilinea(g, a, b, primero, ultimo, invertido))
            return false;
    }
    // An empty polyline gives ultimo -1 and fails here; a single point passes and measures just
    // the added 1e-5.
    if (ultimo < primero) return false;
    double m = 0;
    for (int i = primero + 1; i <= ultimo; ++i) m += TPuntoCoord::Distancia(g.Punto(i - 1), g.Punto(i), 1);
    metros = float(m) + 1e-5f;
    return true;
}

std::shared_ptr<const TPolilineaCoords> TRedMapaMPVF::Enlace_Entero(int32_t enlace, const TPuntoCoord& a) {
    {
        std::lock_guard<std::mutex> l(cerrojo_);
        const auto it = enlaces_.find(enlace);
        if (it != enlaces_.end()) return it->second;
    }
    auto g = std::make_shared<TPolilineaCoords>();
    if (!mapa_.Geometria_Enlace(enlace > kEnlaceNivel1 ? 1 : 0, a, a, uint32_t(enlace), *g, false, 1))
        return nullptr;
    std::lock_guard<std::mutex> l(cerrojo_);
    if (enlaces_.emplace(enlace, g).second) {
        orden_.push_back(enlace);
        if (orden_.size() > kEnlacesGuardados) {
            enlaces_.erase(orden_.front());
            orden_.pop_front();
        }
    }
    return g;
}

bool TRedMapaMPVF::Geometria_Carretera(int32_t carretera, const TPuntoCoord& a, const TPuntoCoord& b,
                                       std::vector<TPuntoCoord>& puntos) {
    TPolilineaCoords g;
    // A local copy takes any id found, so the caller never learns it.
    int32_t enlace = carretera;
    if (!Geometria_Arco(enlace, -1.0f, a, b, g, 0) || g.Num_Puntos() < 2) return false;
    puntos.assign(g.Puntos(), g.Puntos() + g.Num_Puntos());
    return true;
}

bool TRedMapaMPVF::Proyecta_Carretera(int32_t& carretera, const TPuntoCoord& nodo, const TPuntoCoord& destino,
                                      const TPuntoCoord& p, double& d2, float& posicion, TPuntoCoord& punto) {
    if (carretera < 0 || carretera == kEnlaceNinguno) return false;
    const std::shared_ptr<const TPolilineaCoords> g = Enlace_Entero(carretera, nodo);
    if (!g) return false;
    int primero = 0, ultimo = 0;
    bool invertido = false;
    if (!Tramo_Polilinea(*g, nodo, destino, primero, ultimo, invertido)) return false;
    // d2 may exceed what a float holds, so it is capped first: 1e300 becomes 1e30.
    float d = float(std::min(d2, 1e30));
    // d2 is the best distance so far and only a strictly smaller one replaces it; a tie keeps the
    // earlier road.
    if (!Proyecta_En_Polilinea(*g, primero, ultimo, p, d, punto, posicion) || !(double(d) < d2)) return false;
    d2 = d;
    return true;
}

IRedesMapa* Lee_Redes_MPVF(TMapaVectorialFast& mapa, TFicheroThreaded& f, DString& error) {
    auto redes = std::make_unique<TRedesMapaMPVF>(mapa);
    if (!redes->Lee_Seccion_Routing(f, &f.cerrojo, true, mapa.datum, nullptr, error)) return nullptr;
    // The map's layer set number and revision are its networks' number and group: maps of one set
    // (numbers 2 to 63, one revision) route into each other through their link tables.
    redes->Set_Numero(mapa.conjunto_capas, mapa.revision_capas);
    // Either network may be absent, and a map with code page 0 falls back to 1252.
    for (int i = 0; i < 2; ++i)
        if (TRedMapa* r = static_cast<TRedMapa*>(redes->Subred(i)))
            r->codepage = mapa.codepage ? mapa.codepage : 1252;
    if (mapa.version < 23) redes->Red()->capacidad = 0;
    return redes.release();
}
