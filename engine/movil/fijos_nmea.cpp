#include "engine/movil/fijos_nmea.h"

#include <string>

#include "comms/gps/error_pr.h"
#include "comms/gps/protocolo_nmea.h"
#include "engine/datos/control_flota.h"

namespace {
constexpr int kNuevosDatos = 4;  // message 5202's code for new data
}  // namespace

void Lee_Fijos_NMEA(std::istream& in, std::vector<TDatosGPSActual>& fijos) {
    TConexionNMEA c;
    c.ajustes = TAjustesNMEA::Lee_Config();
    TEstadoLecturaNMEA estado;
    TDatosGPSActual fijo;
    DString tipo;
    int sin_posicion = 0;
    std::string linea;
    while (std::getline(in, linea)) {
        if (linea.find('$') == std::string::npos) continue;
        linea += '\n';
        TErrorPr e;
        if (!TProtocoloNMEA::Interpreta_Sentencia(estado, linea, fijo, sin_posicion, tipo, c, e)) continue;
        sin_posicion = 0;
        // A connection that gives fixes has data: the state the protocol leaves after a good read.
        fijo.estado_datos = 1;
        fijos.push_back(fijo);
    }
}

bool Entrega_Fijo(TControlFlota& flota, int fuente, const TDatosGPSActual& f, TEventoGPS* poster) {
    flota.Set_DatosGPSActual(f);
    const bool r = f.valido && flota.Nueva_Posicion(fuente, f);
    if (poster) poster->Envia_Unico(kMsgTiempoReal, kNuevosDatos, 0);
    return r;
}
