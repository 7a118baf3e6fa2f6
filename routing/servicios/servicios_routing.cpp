#include "routing/servicios/servicios_routing.h"

#include <cmath>
#include <mutex>

#include "elements/colecciones/colecciones.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/waypoints/baliza.h"
#include "engine/hooks/maniobras_ruta.h"
#include "engine/movil/movil_moving_map.h"
#include "engine/rutas/thread_routing.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "routing/address/indice_geocodes.h"
#include "routing/address/servicios_geocodes.h"
#include "routing/guidance/iconos_guia.h"
#include "routing/network/red_mapa.h"
#include "routing/network/red_mapa_mpvf.h"
#include "routing/router/contexto_routing.h"
#include "routing/router/motor_routing.h"
#include "tracks/ruta.h"

namespace {

// The moving map's router: the map set's leg search, and the itinerary detail on the router of the
// map set that searched last (a route's nodes are that router's).
class TRouterRed : public TRouterOnRoad {
  public:
    bool Busca_Tramo(TCjtoCharts& mapas, TParamsBuscaTramo& q) override {
        if (auto* r = dynamic_cast<TMotorRouting*>(mapas.Router())) r->Marca_Reciente();
        return mapas.BuscaTramoVectorial(q);
    }
    bool Detalla_Itinerario(TRuta& ruta, int hasta, int) override {
        TMotorRouting* router = nullptr;
        std::unique_lock<std::mutex> vivo = TMotorRouting::Reciente(router);
        if (!router) return false;
        int limite = hasta;
        return TContextoRouting(*router).Detalla_Itinerario(ruta, limite, nullptr);
    }
};

TRouterRed g_router;

// Manoeuvre n after the mobile's position on its followed on-road route: the points whose code has a
// guidance icon, the start codes left out.
bool Maniobra_Seguida(TDatosMovilMovingMap& movil, int n, TManiobraRuta& maniobra) {
    auto* ruta = dynamic_cast<TRuta*>(movil.route);
    if (!ruta || !ruta->Get_Camino() || n < 0) return false;
    TThreadBlockElem bloqueo(ruta, false, "Maniobra_Seguida");
    const int desde = movil.routeIndex < 0 ? 1 : int(std::floor(movil.routeIndex)) + 1;
    for (int k = std::max(desde, 1); k < ruta->Num_Balizas(); ++k) {
        const int codigo = ruta->GetBaliza(k)->num_icono;
        if (codigo == kCodigoInicio || codigo == kCodigoInicioFuera || !Miembro_Icono_Maniobra(codigo)) continue;
        if (n-- > 0) continue;
        maniobra.distancia = ruta->Distancia_Entre_Balizas(0, k);
        maniobra.codigo = codigo;
        return true;
    }
    return false;
}

}  // namespace

void Instala_Servicios_Routing() {
    Set_Lector_Redes(Lee_Redes_MPVF);
    Set_Creador_Router(Crea_Motor_Routing);
    Pon_Router_OnRoad(&g_router);
    Set_Maniobra_Ruta(Maniobra_Seguida);
    Instala_Servicios_Geocodes();
}

void Retira_Servicios_Routing() {
    Set_Lector_Redes(nullptr);
    Set_Creador_Router(nullptr);
    Pon_Router_OnRoad(nullptr);
    Set_Maniobra_Ruta(nullptr);
    Retira_Servicios_Geocodes();
}
