// The map set's work for the on-road router: snapping positions onto the networks of the loaded
// (or catalogued) maps, one leg search under the router's lock, the coarse pass that guides long
// legs, the legs of an itinerary and the re-collection of the networks.
#include <memory>

#include "base/monitors/monitor_proc.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/waypoints/baliza.h"
#include "maps/conjunto/cjto_charts.h"
#include "settings/config/config.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// The working datum of the settings ("Coordenadas"/"Datum").
int Datum_Trabajo() {
    return Datum_Configurado();
}

bool Red_Gruesa_Con_Datos(IRedMapa* red) {
    IRedMapa* g = red ? red->Red_Gruesa() : nullptr;
    return g && g->HayRed();
}

// The route's positions go from the network's datum into the working one.
void Datums_A_Trabajo(TRuta& ruta, const TPuntoRed& a) {
    if (!a.mismo_datum && a.red) ruta.Cambia_Datums_Todo(a.red->Datum(), Datum_Trabajo());
}

// The search's statistics into the on-road path, times in seconds.
void Rellena_Estadisticas(TCaminoOnRoad& c, const TParamsBuscaTramo& q, uint32_t red, uint32_t grueso,
                          uint32_t total) {
    const int32_t* e = q.estadisticas;
    c.tiempo_red1 = static_cast<float>(red * 0.001);
    c.tiempo_red0 = static_cast<float>(grueso * 0.001);
    c.tiempo_total = static_cast<float>(total * 0.001);
    c.reintentos_total = e[0];
    c.reintentos_parcial = e[1];
    c.tiempo_red0_busqueda = static_cast<float>(e[2] * 0.001);
    c.tiempo_red0_intersecciones = static_cast<float>(e[3] * 0.001);
    c.tiempo_red0_atras = static_cast<float>(e[6] * 0.001);
    c.tiempo_red0_balizas = static_cast<float>(e[4] * 0.001);
    c.tiempo_red0_poligonos = static_cast<float>(e[5] * 0.001);
    c.recargas = static_cast<float>(e[7]);
    c.max_ramas = e[8];
    c.nodos_visitados = e[9];
}

}  // namespace

bool TCjtoCharts::Busca_Punto_Red(const TPuntoCoord& p, float radio, int flag, TPuntoRed& punto) {
    // Known values of the caller are handed on only when set.
    TPuntoRed base = punto;
    if (base.segmento < 0) base.segmento = -1;
    if (base.punto.indice1 < 0) base.punto.indice1 = -1;
    bool hallado = false;
    try {
        for (int i = 0; i < orden_.Num_Elem(); ++i) {
            if (!orden_.Hay_Elem(i)) continue;
            TMapa& m = orden_[i];
            if ((m.GetTipoMapa() & (kMapaRutable | kMapaRedNoUsada)) == 0 || !m.Contiene_Punto(p, 0))
                continue;
            TPuntoRed c = base;
            float r = radio;
            if (!m.Busca_Tramo(p, r, flag, c)) continue;
            // A later map must offer a nearer point to win.
            punto = c;
            radio = r * 0.9f;
            hallado = true;
        }
    } catch (const TXErrorRouting&) {
        return false;
    }
    if (hallado) return true;
    if (!catalogo_) return false;
    Vector<TStringNomFitx> ficheros;
    catalogo_->Mapas_En_Punto(p, false, kMapaRutable | kMapaRedNoUsada, ficheros);
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        if (Busca_Mapa_Por_Fichero(ficheros[i])) continue;
        TMapa* m = Abre_Mapa_Externo(ficheros[i]);
        if (!m) continue;
        try {
            TPuntoRed c = base;
            float r = radio;
            if (m->Busca_Tramo(p, r, flag, c)) {
                punto = c;
                return true;
            }
        } catch (const TXErrorRouting&) {
            return false;
        }
    }
    return false;
}

TRuta* TCjtoCharts::Busca_Tramo_Aproximado(TParamsBuscaTramo& q, TMonitorProc* monitor, IRedMapa* a,
                                           IRedMapa* b, uint32_t& tiempo) {
    tiempo = 0;
    if (!router_) return nullptr;
    std::unique_ptr<TMonitorProcHijo> hijo;
    if (monitor) {
        hijo = std::make_unique<TMonitorProcHijo>(monitor, 500);
        monitor->SetNpasos(1000);
        monitor->n_hecho.store(0);
    }
    q.monitor = hijo ? hijo.get() : monitor;
    TRuta* anterior = q.ruta;
    const float rumbo = q.rumbo_inicio;
    auto* ruta = new TRuta(nullptr);
    q.ruta = ruta;
    q.rumbo_inicio = -1.0f;
    router_->Set_Redes(1, a, b);
    std::unique_ptr<IBuscaRuta> busca(router_->Crea_Busqueda());
    router_->Inicia_Cronometros();
    bool ok = false;
    if (busca) {
        ok = busca->Busca(q, 0.01f, nullptr, 2, 1);
        router_->Libera_Cache_Redes();
        if (!ok) {
            ok = busca->Busca(q, 0.1f, nullptr, 2, 1);
            router_->Libera_Cache_Redes();
        }
    }
    // A router that offers no search yet joins no network, as when there is none.
    if (!busca && q.error.IsEmpty()) q.error = Texto_Idioma("MovingMap", 170);
    tiempo = router_->Ms_Cronometros();
    q.ruta = anterior;
    q.rumbo_inicio = rumbo;
    // The child monitor goes with the pass: the request gets the caller's monitor back either way.
    hijo.reset();
    q.monitor = monitor;
    if (!ok || ruta->Num_Balizas() == 0) {
        delete ruta;
        return nullptr;
    }
    return ruta;
}

bool TCjtoCharts::BuscaTramoVectorial(TParamsBuscaTramo& q) {
    // Without a router no network joins: the start is reported as off the roads.
    if (!router_) {
        q.error = Texto_Idioma("MovingMap", 170);
        return false;
    }
    const uint32_t t0 = GetTickCountAdv();
    const bool nueva = q.ruta == nullptr;
    if (q.monitor) q.monitor->SetTexto("cs");
    std::lock_guard<std::recursive_mutex> cerrojo(router_->Lock());
    if (q.monitor) q.monitor->SetTexto("");

    q.copia_inicio = q.inicio;
    q.copia_fin = q.fin;
    q.limite_inicio = 30000.0f;
    q.limite_fin = 30000.0f;
    const double d = TPuntoCoord::Distancia(q.inicio, q.fin, 2);
    TPuntoRed a, b;
    // Both ends land on roads the current vehicle may use.
    if (!Busca_Punto_Red(q.inicio, kRadioSnapRed, kSnapVehiculo, a)) {
        q.error = Texto_Idioma("MovingMap", 170);
        return false;
    }
    if (!Busca_Punto_Red(q.fin, kRadioSnapRed, kSnapVehiculo, b)) {
        q.error = Texto_Idioma("MovingMap", 169);
        return false;
    }
    if (a.red != b.red && (a.red->Numero() < 2 || b.red->Numero() < 2 || a.red->Grupo() != b.red->Grupo())) {
        q.error = Texto_Idioma("MovingMap", 196);
        return false;
    }
    if (Config() && (Config()->Params_Shortest_Route.GetValor() & 0x8)) q.rumbo_inicio = -1.0f;

    if (q.ruta && router_->Es_Ruta_Virtual(*q.ruta)) {
        // A route that follows the road ahead is rebuilt from the start along the road.
        router_->Set_Redes(0, a.red, b.red);
        std::unique_ptr<IContextoRouting> contexto(router_->Crea_Contexto());
        TRuta& r = *q.ruta;
        TThreadBlockElem bloqueo(&r, true, "TCjtoCharts::BuscaTramoVectorial");
        r.Vacia();
        r.Set_Camino(new TCaminoOnRoad());
        auto* w = new TBaliza(nullptr);
        w->coord = q.inicio;
        w->num_icono = 401;
        w->escala_limite = Float_a_Decimal16(0.001f);
        r.Anyade_Baliza(w, -1, false);
        const int32_t segmento = a.segmento < 1 ? a.punto.indice1 : a.segmento;
        TCaminoOnRoad& camino = *r.Get_Camino();
        camino.Anyade_Punto(segmento, a.punto.indice, 0.0f, 1.0f, 0, -1);
        camino[camino.Num() - 1].tiempo = 1.0f;
        const bool ok = contexto && contexto->Sigue_Carretera(r, 15, q.rumbo_inicio, q.monitor);
        if (!contexto && q.error.IsEmpty()) q.error = Texto_Idioma("MovingMap", 170);
        router_->Libera_Cache_Redes();
        r.Reset_Cache_Posicion();
        if (ok) Datums_A_Trabajo(r, a);
        return ok;
    }

    // Coarse pass: a new route, or a long recalculation, over the coarse networks of both ends.
    TRuta* guia = nullptr;
    uint32_t tiempo_grueso = 0;
    if ((nueva || d > kDistanciaPasoGrueso) && Red_Gruesa_Con_Datos(a.red) && Red_Gruesa_Con_Datos(b.red)) {
        q.punto_inicio.Reinicia();
        q.punto_fin.Reinicia();
        guia = Busca_Tramo_Aproximado(q, q.monitor, a.red->Red_Gruesa(), b.red->Red_Gruesa(), tiempo_grueso);
        // The coarse network holds the main roads only: where they do not join the two ends (a
        // valley reached by lesser roads), the main search runs without a reference line.
        if (!guia) {
            if (q.monitor && q.monitor->HayStop()) return false;
            q.error = "";
        } else {
            if (guia->Num_Balizas() == 1) {
                delete guia;
                guia = nullptr;
            }
            if (nueva) {
                q.ruta = guia;
                return true;
            }
        }
    }

    // Main pass. A new route without coarse networks is searched into a fresh route.
    TRuta* fresca = nullptr;
    if (!q.ruta) q.ruta = fresca = new TRuta(nullptr);
    router_->Set_Redes(0, a.red, b.red);
    std::unique_ptr<IBuscaRuta> busca(router_->Crea_Busqueda());
    TMonitorProc* propio = q.monitor;
    std::unique_ptr<TMonitorProcHijo> hijo;
    if (guia && propio) {
        hijo = std::make_unique<TMonitorProcHijo>(propio, 500);
        q.monitor = hijo.get();
    }
    router_->Inicia_Cronometros();
    q.punto_inicio = a;
    q.punto_fin = b;
    const bool ok = busca && busca->Busca(q, kRadioSnapRed, guia, 0, 0);
    if (!busca && q.error.IsEmpty()) q.error = Texto_Idioma("MovingMap", 170);
    hijo.reset();
    q.monitor = propio;
    if (ok && q.ruta && q.ruta->Get_Camino())
        Rellena_Estadisticas(*q.ruta->Get_Camino(), q, router_->Ms_Cronometros(), tiempo_grueso,
                             GetTickCountAdv() - t0);
    if (ok && q.ruta) Datums_A_Trabajo(*q.ruta, a);
    if (!ok && fresca) {
        delete fresca;
        q.ruta = nullptr;
    }
    delete guia;
    busca.reset();
    router_->Libera_Cache_Redes();
    return ok;
}

bool TCjtoCharts::Busca_Ruta_Tramos(std::vector<TParadaRuta>& paradas, const TPuntoCoord& inicio, float rumbo,
                                    TMonitorProc* monitor) {
    TParamsBuscaTramo q;
    q.rumbo_inicio = rumbo;
    q.monitor = monitor;
    TPuntoCoord desde = inicio;
    double distancia = 0;
    int32_t tiempo = 0;
    for (TParadaRuta& parada : paradas) {
        q.inicio = desde;
        q.fin = parada.posicion;
        q.tipo_fin = kTipoFinTramo;
        q.ruta = nullptr;
        if (!BuscaTramoVectorial(q)) {
            parada.tiempo = -2;
            delete q.ruta;
            return false;
        }
        std::unique_ptr<TRuta> ruta(q.ruta);
        q.ruta = nullptr;
        TCaminoOnRoad* camino = ruta ? ruta->Get_Camino() : nullptr;
        if (camino) {
            distancia += camino->Longitud();
            tiempo += static_cast<int32_t>(camino->Tiempo());
        }
        parada.distancia = distancia;
        parada.tiempo = tiempo;
        desde = parada.posicion;
    }
    return true;
}

void TCjtoCharts::Refresca_Redes_Routing() {
    if (!router_) return;
    std::lock_guard<std::recursive_mutex> cerrojo(router_->Lock());
    router_->Recoge_Redes();
    router_->Libera_Cache_Redes();
}
