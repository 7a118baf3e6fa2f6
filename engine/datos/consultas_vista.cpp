// What the map view asks the data hub: the element under a tapped screen point (waypoints, a
// mobile's home, routes by point or leg, catalogue map frames), the rectangle that shows the open
// data, and the routes and map frames to draw. Screen distances are pixels; the pick tolerance is
// the engine-wide one.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/numeric/vectores.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/tm_utm.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/pintado_mapa.h"
#include "settings/config/config.h"
#include "tracks/ruta.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

// Whether the catalogue map's file lies inside the frames folder (any file when none is set).
bool En_Carpeta_Marcos(const TMapa& m, const DString& carpeta) {
    if (carpeta.IsEmpty()) return true;
    DString base(carpeta);
    if (base[base.strlen() - 1] != '/') base << "/";
    return Dstrncmpi(m.nombre.nom_total(), base.c_str(), base.strlen()) == 0;
}

DString Carpeta_Marcos() {
    TConfig* c = Config();
    return c ? DString(c->Dir_Mapas_Marcos.c_str()) : DString();
}

bool Marcos_Activos() {
    TConfig* c = Config();
    return c ? c->Pintar_RecuadrosMapas.GetValor() : true;
}

// The point in the UTM zone of another.
vector2D UTM_En_Zona(const TPuntoCoord& p, const TPuntoUTM& zona) {
    TPuntoGrados g;
    p.Coord_a_Grados(g);
    char par[2];
    zona.Get_Par_Zona(par);
    TPuntoUTM u;
    Grados_a_TM(g, u, -1, -1, nullptr, par);
    return vector2D::XY(u.x, u.y);
}

}  // namespace

void TDatos_QuorvGPS::Hijos_Visibles(VectorP<TElementoGPS>& lista, int modo) {
    TObtenHijosParams q;
    q.tipo = modo;
    routes.ObtenHijos_Adv(lista, &q);
    waypointFiles.ObtenHijos_Adv(lista, &q);
    tracks.ObtenHijos_Adv(lista, &q);
}

int TDatos_QuorvGPS::Baliza_Cercana_Lista(TBalizasBase& lista, const TPuntoCoord& x, float& mejor,
                                          const TPointIG& s, IDCcoord& v) {
    const int i = lista.Busca_Baliza_Cercana(x);
    if (i < 0) return -1;
    int pixels = 0;
    const bool tocada = lista.GetBaliza(i)->Distancia_Click(v, s, pixels);
    const float d = pixels == INT32_MAX ? -1.0f : static_cast<float>(pixels);
    if (tocada || mejor < 0 || d < mejor) {
        mejor = d;
        return i;
    }
    return -1;
}

TBaliza* TDatos_QuorvGPS::Busca_Baliza_En_Pantalla(const TPointIG& s, const TPuntoCoord& x, float& distancia,
                                                   IDCcoord& v) {
    distancia = -1.0f;
    VectorP<TElementoGPS> hijos(10, 10, false);
    Hijos_Visibles(hijos, 3);
    const float tolerancia = Tolerancia_Pick_Pixels();
    for (int k = 0; k < hijos.Num_Elem(); ++k) {
        auto* lista = dynamic_cast<TBalizasBase*>(hijos.Elem(k));
        if (!lista || !lista->Flag(bVisible)) continue;
        TThreadBlockElem b(lista, false, "Busca_Baliza_En_Pantalla");
        const int i = Baliza_Cercana_Lista(*lista, x, distancia, s, v);
        if (i >= 0 && distancia >= 0 && distancia < tolerancia) return lista->GetBaliza(i);
    }
    TCriticalSectionKVXEntra e(fleet.Cerrojo());
    for (int i = 0; i < fleet.Num_Moviles(); ++i) {
        TDatosMovilMovingMap* m = fleet.Movil(i);
        if (!m || !m->homeWaypoint) continue;
        TPointIG p;
        if (!v.Coord_a_Pixel(m->homeWaypoint->coord, p)) continue;
        if (std::abs(p.x - s.x) + std::abs(p.y - s.y) < 10) return m->homeWaypoint;
    }
    return nullptr;
}

TRuta* TDatos_QuorvGPS::Busca_Ruta_En_Pantalla(const TPuntoCoord& x, float& distancia, int& punto, int& tramo,
                                               const TPointIG& s, IDCcoord& v) {
    distancia = -1.0f;
    punto = -1;
    tramo = -1;
    VectorP<TElementoGPS> hijos(10, 10, false);
    Hijos_Visibles(hijos, 1);
    VectorP<TRuta> visibles(10, 10, false);
    for (int k = 0; k < hijos.Num_Elem(); ++k)
        if (auto* r = dynamic_cast<TRuta*>(hijos.Elem(k)); r && r->Flag(bVisible)) visibles.Inserta(r);
    TRuta* hallada = nullptr;
    const float tolerancia = Tolerancia_Pick_Pixels();
    for (int k = 0; k < visibles.Num_Elem(); ++k) {
        TRuta* r = visibles.Elem(k);
        const int i = Baliza_Cercana_Lista(*r, x, distancia, s, v);
        if (i >= 0 && distancia >= 0 && distancia < tolerancia) {
            hallada = r;
            punto = i;
            tramo = -1;
        }
    }
    if (!hallada) {
        TPuntoUTM zona;
        TPuntoCoord::Coord_a_UTM(x, zona, -1);
        const vector2D ux = vector2D::XY(zona.x, zona.y);
        for (int k = 0; k < visibles.Num_Elem(); ++k) {
            TRuta* r = visibles.Elem(k);
            for (int i = 0; i + 1 < r->Num_Balizas(); ++i) {
                TBaliza* a = r->GetBaliza(i);
                if (a->polilinea) {
                    TBusquedaPuntoCercano b;
                    b.Id_Proyeccion = static_cast<uint16_t>(v.Id_Proyeccion() < 0 ? 0 : v.Id_Proyeccion());
                    b.Flags = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS;
                    b.Radio = 3.0f * v.Pixels_Por_Metro();
                    if (a->polilinea->Busca_Cercano(x, b) && b.Encontrado) {
                        distancia = 0;
                        punto = -1;
                        tramo = i;
                        hallada = r;
                    }
                    continue;
                }
                const TSegmento2D segmento(UTM_En_Zona(a->coord, zona),
                                           UTM_En_Zona(r->GetBaliza(i + 1)->coord, zona));
                const double d = segmento.Distancia(ux, nullptr);
                if (d >= 0 && (d < distancia || !hallada)) {
                    distancia = static_cast<float>(d);
                    punto = -1;
                    tramo = i;
                    hallada = r;
                }
            }
        }
    }
    if (!hallada) return nullptr;
    distancia *= v.Get_Escala();
    return hallada;
}

TMapa* TDatos_QuorvGPS::Busca_Marco_Mapa(const TPointIG& s, float& distancia, int& indice, IDCcoord& v) {
    distancia = -1.0f;
    indice = -1;
    if (!Marcos_Activos() || !catalogue) return nullptr;
    // A tap during a scan finds no frame rather than waiting for it.
    TBloqueoCatalogo bloqueo(true);
    if (!bloqueo.Tomado()) return nullptr;
    const DString carpeta = Carpeta_Marcos();
    const vector2D q = vector2D::XY(s.x, s.y);
    for (int i = 0; i < catalogue->Num_Mapas(); ++i) {
        TMapa* m = catalogue->Mapa(i);
        if (!m || !En_Carpeta_Marcos(*m, carpeta)) continue;
        try {
            if (m->poligono.Num_Puntos() > 0) {
                TPuntoCoord p;
                if (!v.Pixel_a_Coord(s, p)) continue;
                TBusquedaPuntoCercano b;
                b.Id_Proyeccion = static_cast<uint16_t>(v.Id_Proyeccion() < 0 ? 0 : v.Id_Proyeccion());
                b.Flags = TBusquedaPuntoCercano::VERTICES | TBusquedaPuntoCercano::SEGMENTOS;
                b.Radio = 9.0f * v.Pixels_Por_Metro();
                if (m->poligono.Busca_Cercano(p, b) && b.Encontrado) {
                    distancia = 0;
                    indice = i;
                    break;
                }
                continue;
            }
            vector2D esquinas[4];
            if (!Esquinas_Imagen_Margen(*m, v, esquinas, 0)) continue;
            for (const vector2D& e : esquinas) {
                const float d = static_cast<float>(std::fabs(e.x - q.x) + std::fabs(e.y - q.y));
                if (d < distancia || distancia < 0) {
                    distancia = d + 1;
                    indice = i;
                }
            }
            for (int k = 0; k < 4; ++k) {
                const TSegmento2D lado(esquinas[k], esquinas[(k + 1) % 4]);
                const double d = lado.Distancia(q, nullptr);
                if (d >= 0 && (d < distancia || distancia < 0)) {
                    distancia = static_cast<float>(d);
                    indice = i;
                }
            }
        } catch (...) {
            // An entry that cannot be placed is left out of the search.
        }
    }
    return indice >= 0 ? catalogue->Mapa(indice) : nullptr;
}

void TDatos_QuorvGPS::Extension_Datos(TRectCoord& r, bool restringido) {
    TConfig* c = Config();
    const bool tracks_ = !c || c->Centrar_Tracks.GetValor();
    const bool balizas = !c || c->Centrar_Waypoints.GetValor();
    const bool mapas = !c || c->Centrar_Mapas.GetValor();
    const bool relieves = c && c->Centrar_Relieves.GetValor();
    auto relieves_todos = [&]() {
        for (int i = 0; i < elevationModels.propios.Num_Elem(); ++i)
            if (TMapa* m = elevationModels.propios.Elem(i)) m->Incre_Extremos(r);
    };
    for (int pasada = 0; pasada < 2; ++pasada) {
        if (tracks_ || !restringido)
            for (int i = 0; i < tracks.Num_Vuelos(); ++i)
                if (TVolGPS* t = tracks.Vuelo(i); t && t->Flag(bVisible)) t->Incre_Extremos(r);
        if (balizas || !restringido) {
            waypointFiles.Incre_Extremos_Visibles(r, true);
            for (int i = 0; i < routes.rutas.Num_Elem(); ++i)
                if (TRuta* ruta = routes.rutas.Elem(i); ruta && ruta->Flag(bVisible)) ruta->Incre_Extremos(r);
        }
        if (mapas || !restringido) mapSet.Incre_Extremos(r);
        if (relieves || !restringido) relieves_todos();
        fleet.Incre_Extremos(r);
        if (!restringido || r.valido) break;
        restringido = false;
    }
    if (!r.valido) relieves_todos();
    if (!r.valido && (balizas || !restringido))
        for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i)
            if (TBalizas* b = waypointFiles.Fichero(i)) b->Incre_Extremos(r);
    if (r.valido && r.Es_Pequenyo()) r.Amplia_Margen(5000.0f);
}

void TDatos_QuorvGPS::Pinta_Rutas(IDCcoord& v) {
    for (int i = 0; i < routes.rutas.Num_Elem(); ++i)
        if (TRuta* r = routes.rutas.Elem(i)) r->Pinta_Elemento(v, nullptr, nullptr);
}

void TDatos_QuorvGPS::Pinta_Marcos_Mapas(IDC_QuorvGPS& v) {
    if (!v.Get_Proyeccion() || v.Modo_3D() != 0 || !Marcos_Activos() || !catalogue) return;
    // A paint during a scan leaves the frames out rather than waiting for it.
    TBloqueoCatalogo bloqueo(true);
    if (!bloqueo.Tomado()) return;
    const DString carpeta = Carpeta_Marcos();
    TSalidaMapas salida(v);
    for (int i = 0; i < catalogue->Num_Mapas(); ++i) {
        TMapa* m = catalogue->Mapa(i);
        if (!m || !En_Carpeta_Marcos(*m, carpeta)) continue;
        try {
            Pinta_Borde(salida, *m, 0);
        } catch (...) {
            // A frame that cannot be drawn is left out.
        }
    }
}

TBaliza* TDatos_QuorvGPS::Baliza_Alerta(const TPuntoCoord& x, float rumbo, float& distancia) {
    distancia = -1.0f;
    TConfig* c = Config();
    if (!c || !c->PlayRADAR_alert.GetValor() || c->Vehicle_Type.GetValor() != 2) return nullptr;
    if (TBaliza* b = poiFiles.Busca_Baliza_Cerca(x, rumbo, 0, distancia)) return b;
    if (TBaliza* b = fleet.Siguiente_Baliza_Ruta()) return b;
    return waypointFiles.Busca_Baliza_Cerca(x, rumbo, 0, distancia);
}
