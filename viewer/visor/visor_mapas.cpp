// Automatic map choice, view fitting and the nearby searches: the best catalogued map at the
// followed position, the routing map, the fit of the view to the loaded data (an empty background
// map when there is no map, so that the view has a projection), the relative zoom, the POIs near a
// position and the track point or leg nearest to a point of the view.
#include <cmath>
#include <cstdlib>

#include "base/monitors/monitor_proc.h"
#include "maps/mapa/mapa_vacio.h"
#include "base/monitors/procesos_lentos.h"
#include "base/numeric/vectores.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/geocode/geocode.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "geodesy/proyeccion_handle.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/red_mapa.h"
#include "platform/caja_mensaje.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// Kind masks of the catalogue's choice.
constexpr int32_t kMascaraRutable = 1;
constexpr int32_t kMascaraOffRoad = 2;
constexpr int32_t kMascaraRouting = 512;
constexpr int32_t kMascaraNautica = 1024;
constexpr int32_t kMascaraCualquiera = 0xffff;
// The catalogue's criteria.
constexpr int kCriterioEscala = 2;
constexpr int kCriterioMasDetalle = 3;
constexpr int kCriterioMenosDetalle = 4;
constexpr int kCriterioRoutingCualquiera = 5;
// Latitude and longitude, for the empty background map.
constexpr int kProyeccionGeografica = 1;
// Point flag of a track point that ends a drawn leg; element flag of a track the hit tests search.
constexpr uint8_t kPuntoFinTramo = 0x40;
constexpr uint32_t kTrackBuscable = 0x04;
// Track legs are searched only below this many points.
constexpr int kMaxPuntosBusquedaTramo = 10000;
// Request bit of Capas_De_Mapa: only the layer named "POIs".
constexpr int kSoloPOIs = 16;
constexpr int kTamanyoMapaVacio = 500;

bool En_OnRoad() {
    TConfig* c = Config();
    return c && c->OffRoadOnRoadMode.GetValor() == 1;
}

// The catalogue's kind mask for the automatic choice.
int32_t Mascara_Automatica() {
    if (En_OnRoad()) return kMascaraRutable;
    TConfig* c = Config();
    return c && c->Vehicle_Type.GetValor() == 3 ? kMascaraNautica : kMascaraOffRoad;
}

bool Es_Mapa(const TElementoGPS* e) {
    return e && e->Tipo_Obj() == TOG_Mapa;
}

// The POI layers that several searches share: filled per call, owned by nobody but the maps and
// POI files they belong to.
VectorP<TElementoGPS>& Capas_Compartidas() {
    static VectorP<TElementoGPS> capas(10, 10, false);
    return capas;
}

}  // namespace

// ---- automatic map choice ------------------------------------------------------------------------

int TVisor_QuorvGPS_Comun::Cambio_Mapa_Automatico(const TPuntoCoord& p, TDatosMovilMovingMap* movil) {
    if (!Datos) return 0;
    TConfig* c = Config();
    const int criterio = c ? c->CambioMapa_MovingMap.GetValor() : 0;
    if (Datos->mapSet.HayMapas() && (criterio == 0 || Hay_Proceso_Lento())) return 0;
    const bool sin_mapa = Datos->mapSet.Sin_Mapas();
    if (!Abre_Mejor_Mapa(p, true, nullptr, criterio, movil)) return 0;
    Dc->Set_Rotacion(0);
    if (sin_mapa) {
        Dc->Zoom_Punto(Dc->Get_Escala(), nullptr, false);
    } else if (criterio == 1) {
        // Between 2:1 and 1:2 screen pixels per pixel of the new map.
        const double z = Zoom_Relativo();
        if (z > 2.0)
            Dc->Zoom_Factor(static_cast<float>(2.0 / z), &Opciones_Repinta_Defecto());
        else if (z > 0 && z < 0.5)
            Dc->Zoom_Factor(static_cast<float>(0.5 / z), &Opciones_Repinta_Defecto());
    }
    return 0;
}

bool TVisor_QuorvGPS_Comun::Abre_Mejor_Mapa(const TPuntoCoord& p, bool automatico, DString* elegido,
                                            int criterio, TDatosMovilMovingMap* movil) {
    if (!Datos || !Datos->catalogue) return false;
    // Asked on every fix: while the start-up thread scans, this fix makes no choice.
    TBloqueoCatalogo bloqueo(true);
    if (!bloqueo.Tomado()) return false;
    TIndiceMapasDispositivo& indice = *Datos->catalogue;
    TCjtoCharts& mapas = Datos->mapSet;
    const int32_t mascara = Mascara_Automatica();

    if (En_OnRoad() && movil) {
        // The first catalogued routable map at the position that is not open and has not failed.
        Vector<TStringNomFitx> lista(4, 4);
        indice.Mapas_En_Punto(p, false, mascara, lista);
        Vector<TStringNomFitx> fallidos(4, 4);
        for (int i = 0; i < lista.Num_Elem(); ++i) {
            const TStringNomFitx& f = lista[i];
            if (mapas.Busca_Mapa_Por_Fichero(f)) continue;
            bool ya = false;
            for (int k = 0; k < fallidos.Num_Elem() && !ya; ++k) ya = fallidos[k].d_str() == f.d_str();
            if (ya) continue;
            if (elegido) *elegido = f.d_str();
            if (Es_Mapa(Abre_Fichero_Sin_Hilo(f, nullptr))) return true;
            fallidos.Anyade(f);
            indice.Excluye_Mapa(f);
        }
        return false;
    }

    TMapa* superior = mapas.GetMapaSuperior();
    float referencia = -1.0f;
    if (criterio == kCriterioEscala)
        referencia = Dc->Get_Escala();
    else if ((criterio == kCriterioMasDetalle || criterio == kCriterioMenosDetalle) && superior)
        referencia = superior->Escala_En_Punto(&p);
    int i = indice.Busca_Mejor_Mapa(p, automatico, referencia, criterio, mascara);
    if (i < 0) i = indice.Busca_Mejor_Mapa(p, automatico, referencia, criterio, kMascaraCualquiera);
    TChartIndex* entrada = indice.Mapa(i);
    if (!entrada) return false;
    if (superior) {
        if (mapas.Busca_Mapa_Por_Fichero(entrada->nombre) == superior) return false;
        // The top map stays while it is at least as detailed here and covers the position.
        if (superior->Escala_En_Punto(&p) > entrada->Escala_En_Punto(&p) && !superior->Es_Vacio() &&
            criterio != kCriterioMenosDetalle && (superior->GetTipoMapa() & mascara) != 0 &&
            superior->Contiene_Punto(p, 0))
            return false;
    }
    const TStringNomFitx fichero = entrada->nombre;
    if (elegido) *elegido = fichero.d_str();
    TElementoGPS* e = Abre_Fichero_Sin_Hilo(fichero, nullptr);
    if (!Es_Mapa(e)) {
        indice.Excluye_Mapa(fichero);
        return false;
    }
    auto* m = static_cast<TMapa*>(e);
    if (m != mapas.GetMapaSuperior()) {
        mapas.Mapa_Al_Frente(m);
        Zoom_Todo(false, &mapas);
    }
    if (automatico) m->abierto_automatico = true;
    return true;
}

bool TVisor_QuorvGPS_Comun::Abre_Mapa_Routing(bool avisar, int criterio, TMonitorProc* monitor,
                                              const DString& nombre) {
    if (!Datos) return false;
    (void)monitor;
    TCjtoCharts& mapas = Datos->mapSet;
    TPuntoCoord p;
    Datos->fleet.Posicion_Actual(p);
    bool r = false;
    bool buscar = true;
    if (!nombre.IsEmpty()) {
        TMapa* m = mapas.Busca_Mapa_Por_Nombre(nombre);
        if (!m) {
            TStringNomFitx f(nombre);
            bool catalogado = false;
            if (Datos->catalogue) {
                TBloqueoCatalogo bloqueo;
                catalogado = Datos->catalogue->Busca_Ruta_Fichero(f);
            }
            if (catalogado || nombre == "/routingmap") {
                TElementoGPS* e = Abre_Fichero_Sin_Hilo(f, nullptr);
                m = Es_Mapa(e) ? static_cast<TMapa*>(e) : nullptr;
            } else {
                buscar = false;
            }
        }
        if (m) {
            TRectCoord rc;
            if (m->Incre_Extremos(rc) && rc.valido) rc.Center(p);
            buscar = false;
            if (criterio == kCriterioMenosDetalle)
                r = m->Tiene_Vectorial() && mapas.Hay_Mapa_Vectorial_Con(kVectorialConGeocoderDatos);
            else
                r = criterio != 0;
        }
    } else if (mapas.Hay_Mapa_Vectorial_Con(criterio == 1 ? kVectorialConRed : criterio)) {
        // Kind 1 asks for any map that routes: one with a road network will do.
        r = true;
        buscar = false;
    }
    if (buscar) {
        float escala = 0;
        if (!p.Rellenado()) Dc->Centro_Vista(p, escala);
        if (p.Rellenado() && Datos->catalogue) {
            TBloqueoCatalogo bloqueo;
            const int32_t mascara = En_OnRoad() || criterio != 0 ? kMascaraRutable : kMascaraRouting;
            const int k = criterio == 1 ? kCriterioRoutingCualquiera : 1;
            TChartIndex* entrada =
                Datos->catalogue->Mapa(Datos->catalogue->Busca_Mejor_Mapa(p, false, -1.0f, k, mascara));
            if (entrada) Abre_Fichero_Sin_Hilo(entrada->nombre, nullptr);
            r = mapas.HayMapasGeocodes();
        }
    }
    if (!r && avisar) {
        DString t = Texto_Idioma(SECCION_DUVIDAZI, 1);
        // idioma-lineas: MovingMap 105, DuvidAZI 1
        Datos->MessageBox(Texto_Idioma("MovingMap", 105).c_str(), t.c_str(), plat::kMB_ICONSTOP | 0x1000);
    }
    return r;
}

bool TVisor_QuorvGPS_Comun::Carga_Mapa_Vectorial_Routing() {
    return Abre_Mapa_Routing(true, 0, nullptr, DString());
}

// ---- fitting the view ------------------------------------------------------------------------------

void TVisor_QuorvGPS_Comun::Zoom_Todo(bool alejar, TElementoGPS* e) {
    if (Sin_Zoom_Total) return;
    TRectCoord r;
    Extension_Datos(r, 1);
    Ajusta_Vista(r, alejar, e);
}

void TVisor_QuorvGPS_Comun::Extension_Datos(TRectCoord& r, int flag) {
    r.Vacia();
    if (Datos) Datos->Extension(r, flag);
    Dc->Rect_Documento = r;
    Dc->Calcula_Rect_Documento();
}

void TVisor_QuorvGPS_Comun::Ajusta_Vista(const TRectCoord& r, bool alejar, TElementoGPS* e) {
    if (Sin_Zoom_Total || !Datos) return;
    TPuntoCoord centro;
    float escala = 0;
    if (Vista_Vacia() || !Dc->Centro_Vista(centro, escala)) {
        Dc->Paneo_Activo = false;
        Dc->Sentido_Zoom = 0;
        escala = 0;
        alejar = true;
    }
    Actualiza_Colorv();
    Solicita_Repintado(nullptr);

    // The projection of a new empty map: latitude and longitude (no elevation model is loaded by
    // the viewer yet to offer its own), in metres, so that the fitting below, which ignores a
    // rectangle under one unit across, fits data that spans less than a degree.
    TProyeccion proyeccion;
    proyeccion.Set_Tipo(kProyeccionGeografica);
    proyeccion.Set_Modo_LatLon(1);

    TCjtoCharts& mapas = Datos->mapSet;
    TMapa* activo = mapas.GetMapaActivo();
    const bool activo_vacio = activo && activo->Es_Vacio();
    if (mapas.HayMapas()) {
        const bool solo_vacio = mapas.Num_Mapas() == 1 && activo_vacio && !proyeccion.Es_Vacia() &&
                                activo->Get_Proyeccion_Vista() != proyeccion;
        TRectCoord visible;
        if ((!activo_vacio || !alejar) && !solo_vacio && Rect_Visible(visible, 1.0f) &&
            (!alejar ||
             (r.valido && visible.Contains(r.Esquina_InfIzq()) && visible.Contains(r.Esquina_SupDer())))) {
            Avisa_DatosModif(e);
            return;
        }
    }
    if (activo_vacio) {
        Dc->Borra_Proyeccion();
        mapas.Vacia();
    }
    if (!mapas.HayMapas() && r.valido) Crea_Mapa_Vacio(r, proyeccion.Es_Vacia() ? nullptr : &proyeccion);
    Avisa_DatosModif(e);
    if (alejar) {
        if (r.valido) Dc->Zoom_A_Rect(r, true);
    } else if (escala > 1e-8f) {
        Dc->Centra_En_Coord_Escala(centro, escala);
    }
}

bool TVisor_QuorvGPS_Comun::Rect_Visible(TRectCoord& r, float factor) {
    TRectIG v = Dc->Rect_Vista();
    if (factor < 0.99f) {
        const int dx = static_cast<int>(v.Width() * (1.0f - factor));
        const int dy = static_cast<int>(v.Height() * (1.0f - factor));
        v.left += dx;
        v.right -= dx;
        v.top += dy;
        v.bottom -= dy;
    }
    if (!Datos || !Datos->mapSet.HayMapas()) return false;
    TPuntoCoord a, b;
    try {
        if (!Dc->Pixel_a_Coord(TPointIG{v.left, v.top}, a) ||
            !Dc->Pixel_a_Coord(TPointIG{v.right, v.bottom}, b))
            return false;
    } catch (...) {
        return false;
    }
    r.Set_Esquinas(a, b);
    r.Normaliza();
    return true;
}

void TVisor_QuorvGPS_Comun::Crea_Mapa_Vacio(const TRectCoord& r, const TProyeccion* p) {
    if (!Datos) return;
    auto* m = new TMapa(&Datos->mapSet);
    const TRectIG v = Dc->Rect_Vista();
    int w = v.Width(), h = v.Height();
    if (w < 1 || h < 1) w = h = kTamanyoMapaVacio;
    DString error;
    if (Calibra_Mapa_Vacio(*m, r.Esquina_InfIzq(), r.Esquina_SupDer(), w, h, p) &&
        Datos->mapSet.Anyade_Mapa(m, error, nullptr, nullptr)) {
        Dc->Escala = 1.0f;
        Ajusta_Proyeccion_Vista();
        return;
    }
    Dc->Borra_Proyeccion();
    delete m;
}

double TVisor_QuorvGPS_Comun::Zoom_Relativo() {
    if (Vista_Vacia() || !Datos) return 0;
    // Screen pixels per map pixel: the view's pixels per metre times the map's metres per pixel.
    const double pix_m_mapa = Datos->mapSet.Escala_PixM_Activo();
    return pix_m_mapa > 0 ? Dc->Get_Escala() / pix_m_mapa : 0;
}

bool TVisor_QuorvGPS_Comun::Vista_Vacia() {
    if (!Dc->Get_Proyeccion()) return true;
    return Datos && !Datos->fleet.Hay_Movil_Activo() && !Datos->mapSet.HayMapas();
}

// ---- nearby searches ---------------------------------------------------------------------------------

namespace {
struct TBusquedaPOIs {
    TVisor_QuorvGPS_Comun* visor;
    uint32_t flags;
    TCapaPolilineas* capa;
    int tipo_posicion;
    TGeoCode* geocode;
    const char* categoria;
    VectorP<TElementoGPS>* resultado;
    int cuenta;
};

bool Cuerpo_Busqueda_POIs(void* user, DString&, TMonitorProc* monitor) {
    auto& b = *static_cast<TBusquedaPOIs*>(user);
    return b.visor->Busca_POIs_Cercanos(b.flags, b.capa, b.tipo_posicion, b.geocode, b.categoria,
                                        *b.resultado, b.cuenta, monitor) != 0;
}
}  // namespace

int TVisor_QuorvGPS_Comun::GetProximityPOIS(uint32_t flags, TCapaPolilineas* capa, int tipo_posicion,
                                            TGeoCode* geocode, const char* categoria,
                                            VectorP<TElementoGPS>& resultado, int cuenta) {
    if (flags & 0x04) {
        TMonitorProc monitor;
        return Busca_POIs_Cercanos(flags, capa, tipo_posicion, geocode, categoria, resultado, cuenta,
                                   &monitor);
    }
    TBusquedaPOIs b{this, flags, capa, tipo_posicion, geocode, categoria, &resultado, cuenta};
    DString texto;
    const DString caption = Texto_Idioma(SECCION_DUVIDAZI, 1);
    Proceso_Lento(Cuerpo_Busqueda_POIs, &b, texto, "Searching POIs.....", caption.c_str(), true);
    return 1;
}

int TVisor_QuorvGPS_Comun::Busca_POIs_Cercanos(uint32_t flags, TCapaPolilineas* capa, int tipo_posicion,
                                               TGeoCode* geocode, const char* categoria_,
                                               VectorP<TElementoGPS>& resultado, int cuenta,
                                               TMonitorProc* monitor) {
    (void)monitor;
    if (!Datos) return 1;
    const DString categoria = categoria_ ? categoria_ : "";
    const bool de_routing = categoria.IsEmpty() || categoria == "/routingmap";
    const TPuntoCoord p = Posicion_Referencia(tipo_posicion, geocode);
    if (capa) return Busca_POIs_Capa(p, capa->id, categoria, resultado, cuenta);
    Datos->mapSet.Lista_Capas_Vectoriales(flags, p, de_routing ? DString() : categoria, resultado);
    if (!de_routing || (flags & 0x20)) return 1;

    VectorP<TElementoGPS> temporal(10, 10, false);
    VectorP<TGeoCode> geocodes(10, 10, false);
    Datos->poiFiles.Obten_POIs_Capa(p, 0, geocodes, temporal);
    if (temporal.Num_Elem() == 0) return 1;
    // The shared list is cleared per call; the results only point into it.
    VectorP<TElementoGPS>& capas = Capas_Compartidas();
    capas.Vacia();
    for (int i = 0; i < resultado.Num_Elem(); ++i)
        if (resultado.Hay_Elem(i)) capas.Inserta(resultado.Elem(i));
    for (int i = 0; i < temporal.Num_Elem(); ++i)
        if (temporal.Hay_Elem(i)) capas.Inserta(temporal.Elem(i));
    resultado.Vacia(false);
    for (int i = 0; i < capas.Num_Elem(); ++i) resultado.Inserta(capas.Elem(i));
    return 1;
}

// Where a nearby search looks from: the current position (kind 0), the destination (1) or the
// geocode's place (2); the present position, else the view's centre, when that one has none.
TPuntoCoord TVisor_QuorvGPS_Comun::Posicion_Referencia(int tipo_posicion, const TGeoCode* geocode) {
    TPuntoCoord p;
    if (!Datos) return p;
    if (tipo_posicion == 1) {
        if (TDatosMovilMovingMap* m = Datos->fleet.Movil_Actual()) p = m->Destino_Pos();
    } else if (tipo_posicion == 2 && geocode) {
        p = geocode->Posicion();
    }
    if (tipo_posicion == 0 || !p.Rellenado()) Datos->fleet.Posicion_Actual(p);
    if (!p.Rellenado()) {
        float escala = 0;
        Dc->Centro_Vista(p, escala);
    }
    return p;
}

// The POIs of one category layer near p: the maps' (new geocodes the caller owns), then, from the
// routing maps, the sub-categories and the places of the POI files of that layer.
int TVisor_QuorvGPS_Comun::Busca_POIs_Capa(const TPuntoCoord& p, int32_t id, const DString& categoria,
                                           VectorP<TElementoGPS>& resultado, int cuenta) {
    if (!Datos) return 1;
    Datos->mapSet.Busca_Elementos_Capa(p, id, categoria, DString(), resultado, cuenta);
    if (categoria.IsEmpty() || categoria == "/routingmap") {
        VectorP<TGeoCode> geocodes(10, 10, false);
        Datos->poiFiles.Obten_POIs_Capa(p, id, geocodes, resultado);
        for (int i = 0; i < geocodes.Num_Elem(); ++i) resultado.Inserta(geocodes.Elem(i));
    }
    return 1;
}

TVolGPS* TVisor_QuorvGPS_Comun::Localiza_Punto_Track_Proximo(const TPuntoCoord& c, const TPointIG& pantalla,
                                                             float& distancia, int& punto, int& fin_tramo) {
    punto = fin_tramo = -1;
    distancia = -1.0f;
    if (!Datos) return nullptr;
    const bool relieve = Dc->Modo_3D() == 2;
    vector2D ref = vector2D::XY(pantalla.x, pantalla.y);
    if (relieve) {
        vector3D q;
        if (Dc->Coord_a_Proy(c, q)) ref = vector2D::XY(static_cast<int>(q.x), static_cast<int>(q.y));
    }
    auto posicion = [relieve](const TPuntVol& p) {
        return relieve ? vector2D::XY(static_cast<int>(p.x_proy), static_cast<int>(p.y_proy))
                       : vector2D::XY(p.x_pantalla, p.y_pantalla);
    };
    TVecVuelos& tracks = Datos->tracks;
    TVolGPS* mejor = nullptr;
    for (int t = 0; t < tracks.Num_Vuelos(); ++t) {
        TVolGPS* k = tracks.Vuelo(t);
        if (!k || !k->Flag(kTrackBuscable)) continue;
        TThreadBlockElem b(k, false, "Localiza_Punto_Track_Proximo-1");
        for (int i = 0; i < k->Puntos.Num_Elem(); ++i) {
            if (!k->Puntos.Existe(i)) continue;
            const vector2D q = posicion(k->Puntos[i]);
            const float d = static_cast<float>(std::fabs(q.x - ref.x) + std::fabs(q.y - ref.y));
            if (!mejor || d < distancia) {
                mejor = k;
                distancia = d;
                punto = i;
            }
        }
    }
    if (!mejor || distancia <= Tolerancia_Pick_Pixels()) return mejor;

    // No point close enough: the nearest drawn leg.
    punto = -1;
    mejor = nullptr;
    distancia = -1.0f;
    for (int t = 0; t < tracks.Num_Vuelos(); ++t) {
        TVolGPS* k = tracks.Vuelo(t);
        if (!k || !k->Flag(kTrackBuscable)) continue;
        const int n = k->Puntos.Num_Elem();
        if (n <= 1 || n >= kMaxPuntosBusquedaTramo) continue;
        TThreadBlockElem b(k, false, "Localiza_Punto_Track_Proximo-2");
        for (int j = 0; j + 1 < n; ++j) {
            if (!k->Puntos.Existe(j) || !k->Puntos.Existe(j + 1)) continue;
            if (!(k->Puntos[j + 1].flags & kPuntoFinTramo)) continue;
            const TSegmento2D s(posicion(k->Puntos[j]), posicion(k->Puntos[j + 1]));
            const float d = static_cast<float>(s.Distancia(ref, nullptr));
            if (d >= 0 && (!mejor || d < distancia)) {
                mejor = k;
                distancia = d;
                fin_tramo = j + 1;
            }
        }
    }
    return mejor;
}

TCapasPolilineas* TVisor_QuorvGPS_Comun::Capas_De_Mapa(TElementoGPS* portador, int peticion,
                                                       VectorP<TElementoGPS>& lista) {
    if (!Es_Mapa(portador)) return nullptr;
    TVectorialRed* red = Vectorial_Red(*static_cast<TMapa*>(portador));
    TCapasPolilineas* capas = red ? red->Capas() : nullptr;
    if (!capas) return nullptr;
    VectorP<TCapaPolilineas> todas(10, 10, false);
    capas->Obten_Capas_POI(todas, false);
    const bool solo_pois = (peticion & kSoloPOIs) != 0;
    for (int i = 0; i < todas.Num_Elem(); ++i) {
        if (!todas.Hay_Elem(i)) continue;
        TCapaPolilineas* c = todas.Elem(i);
        if (solo_pois && !(c->Nombre_Mostrado() == "POIs")) continue;
        lista.Inserta(c);
        if (solo_pois) break;
    }
    if (lista.Num_Elem() > 1) TElementoGPS::Ordena_Por_Nombre(lista, 0, lista.Num_Elem() - 1);
    return capas;
}
