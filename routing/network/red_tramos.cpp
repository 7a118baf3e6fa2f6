/*
 * Snaps positions onto straight node-to-node segments, and reads a routing section into networks
 * that do so.
 */
#include "routing/network/red_tramos.h"

bool TRedMapaTramos::Proyecta_Carretera(int32_t& carretera, const TPuntoCoord& nodo, const TPuntoCoord& destino,
                                        const TPuntoCoord& p, double& d2, float& posicion, TPuntoCoord& punto) {
    const double ax = nodo.Lon_Grados(), ay = nodo.Lat_Grados();
    const double bx = destino.Lon_Grados(), by = destino.Lat_Grados();
    const double px = p.Lon_Grados(), py = p.Lat_Grados();
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    // Fraction along the segment: from 7.401 to 7.402 on one parallel, a position at 7.4014 gives
    // 0.4. Coinciding nodes give 0 instead of dividing by zero.
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double fx = ax + t * dx, fy = ay + t * dy;
    const double e = (fx - px) * (fx - px) + (fy - py) * (fy - py);
    // Returns before any output is written, so a farther or equal segment leaves the best result
    // intact.
    if (!(e < d2)) return false;
    d2 = e;
    posicion = float(t);
    Grados_a_Interno(fx, punto.lon);
    Grados_a_Interno(fy, punto.lat);
    (void)carretera;
    return true;
}

IRedesMapa* Lee_Redes_Tramos(TMapaVectorialFast& mapa, TFicheroThreaded& fichero, DString& error) {
    auto r = std::make_unique<TRedesMapaTramos>();
    if (!r->Lee_Seccion_Routing(fichero, &fichero.cerrojo, true, mapa.datum, nullptr, error)) return nullptr;
    return r.release();
}
