// The live-tracking feed of the own mobile, the "Home" waypoint and the commands on the segments of
// the track log.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "elements/model/bloqueo_elemento.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "graphics/colors/color_ig.h"
#include "settings/config/config.h"

namespace {

constexpr double kSegundos1970a2000 = 946684800.0;

// Time moves from the 1970 epoch to 2000, so 1000000000 becomes 53315200. Degrees are kept as
// hundred-thousandths cut toward zero, so 2.123456 becomes 212345.
TPosicionEnvio Registro_Envio(const TPuntVol& p) {
    TPosicionEnvio r;
    r.tiempo = static_cast<int32_t>(p.tiempo - kSegundos1970a2000);
    r.longitud = static_cast<int32_t>(p.coord.Lon_Grados() * 100000.0);
    r.latitud = static_cast<int32_t>(p.coord.Lat_Grados() * 100000.0);
    // Clamped before the cast, because converting a float outside the range of int16_t is
    // undefined.
    r.altitud = static_cast<int16_t>(std::clamp(p.coord.altura, -32768.0f, 32767.0f));
    return r;
}

// The segment record of the point, made when it has none (colour none, widths and scale -1).
TDatosTramoTrack* Tramo_De(TPuntVol& p) {
    return p.tramo ? p.tramo : p.CreateTramo();
}

}  // namespace

void TDatosMovilMovingMap::Envia_Posiciones(const TPuntVol& actual, int& step) {
    TConfig* c = Config();
    if (!trackLog || !c || !c->GPRS_Sending_Enabled.GetValor() || !fleetId.IsEmpty() || sourceIndex != 0)
        return;
    step = 81;
    IEnvioPosiciones* envio = Envio_Posiciones();
    if (!envio || envio->Ocupado() || !envio->Listo()) return;
    step = 82;
    std::vector<TPosicionEnvio> lote;
    {
        // The enclosing braces end the lock before Envia runs, so the log is not held during the
        // sending.
        TThreadBlockElem b(trackLog, false, "MMap:Envia");
        const VectorPuntVol& puntos = trackLog->Puntos;
        const int n = puntos.Num_Elem();
        const double desde = lastSentTime.Es_Nulo() ? 0 : lastSentTime.Segundos1970();
        int primero = 0;
        while (primero < n && puntos[primero].tiempo <= desde) ++primero;
        // The newest logged point is left out, as the current position closes the packet. With 100
        // points, primero 10 and 20 points per packet, cuenta is 89, paso 4 and tomados 20, so
        // indexes 10, 14 and so on up to 86 are taken.
        const int cuenta = std::max(0, n - 1 - primero);
        const int por_paquete = std::max(1, c->GPRS_Sending_PointsPerPacket.GetValor());
        const int paso = std::max(1, cuenta / por_paquete);
        const int tomados = std::min(cuenta, por_paquete);
        try {
            // Reserving comes before lastSentTime moves, so when memory runs out the same points
            // are still pending on the next call. The extra place is for the current position
            // added after the lock.
            lote.reserve(static_cast<size_t>(tomados) + 1);
        } catch (const std::bad_alloc&) {
            return;
        }
        for (int k = 0; k < tomados; ++k) lote.push_back(Registro_Envio(puntos[primero + k * paso]));
        if (n > 0) lastSentTime.Set_Segundos1970(puntos[n - 1].tiempo);
    }
    lote.push_back(Registro_Envio(actual));
    step = 83;
    envio->Envia(lote.data(), static_cast<int>(lote.size()));
}

void TDatosMovilMovingMap::Marca_Home() {
    // Created once and then moved by later calls, so there is a single "Home" per mobile.
    if (!homeWaypoint) homeWaypoint = new TBaliza(this);
    Ultimo(homeWaypoint->coord, 3);
    homeWaypoint->SetSubString(TBaliza::TEXTO_NOMBRE, "Home");
    homeWaypoint->SetSubString(TBaliza::TEXTO_SIMBOLO, "Residence 2");
    // The target is set and the route cleared before CalculaNavegacion, which then works with this
    // new state.
    target = homeWaypoint;
    route = nullptr;
    int step = 0;
    CalculaNavegacion(step);
}

void TDatosMovilMovingMap::Nuevo_Tramo() {
    if (!trackLog) return;
    // The copy of the last position is owned here until release hands it to the log. With track
    // recording off it is added without a break or a colour of its own.
    auto p = std::make_unique<TPuntVol>(UltimoV());
    if (Config() && Config()->GravarTrack_MovingMap.GetValor()) {
        p->Set_Continua(false);
        TDatosTramoTrack* t = p->CreateTramo();
        if (t) t->color = TColoresIG::Siguiente_Color_Predeterminado();
    }
    TThreadBlockElem b(trackLog, true, "MMap:NuevoTramo");
    trackLog->Anyade_Punt(p.release());
}

void TDatosMovilMovingMap::Color_Tramo() {
    if (!trackLog) return;
    TThreadBlockElem b(trackLog, true, "MMap:ColorTramo");
    const int n = trackLog->Puntos.Num_Elem();
    if (n == 0) return;
    const int inicio = std::max(0, trackLog->Inicio_Tramo(n - 1));
    const TColorIG color = TColoresIG::Siguiente_Color_Predeterminado();
    // When the last segment is also the first, the colour of the whole log changes with it.
    if (inicio == 0) trackLog->Color = color;
    if (TDatosTramoTrack* t = Tramo_De(trackLog->Puntos[inicio])) t->color = color;
}

void TDatosMovilMovingMap::Estilo_Tramo() {
    if (!trackLog) return;
    TThreadBlockElem b(trackLog, true, "MMap:EstiloTramo");
    const int n = trackLog->Puntos.Num_Elem();
    if (n == 0) return;
    const int inicio = std::max(0, trackLog->Inicio_Tramo(n - 1));
    // Steps the style through 1 to 10 and round again: 9 gives 10, while 10 or a negative style
    // gives 1.
    if (TDatosTramoTrack* t = Tramo_De(trackLog->Puntos[inicio]))
        t->estilo = static_cast<int16_t>(t->estilo >= 0 && t->estilo <= 9 ? t->estilo + 1 : 1);
}
