// One sentence from a receiver: split and checked, interpreted into a fix by one connection's
// state, and dispatched by the position reader, with and without the checksum required.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/gps/protocolo_nmea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string s(reinterpret_cast<const char*>(data), size);
    TErrorPr e;
    TMensajeNMEA m;
    if (m.Lee(s.data(), static_cast<int>(s.size()), e)) {
        TDatosGPSActual f;
        TConexionNMEA c;
        c.ajustes.usa_checksum = false;
        m.Lee_Datos_Posicion(f, c, "GSV");
        double d;
        m.Lee_DBT(d);
        m.Lee_D(f);
        m.Lee_VABD(f);
        TPuntoCoord p;
        DString n;
        m.Lee_WPL(p, n, c);
    }
    for (bool checksum : {true, false}) {
        TEstadoLecturaNMEA estado;
        estado.posicion_wpl = !checksum;
        TDatosGPSActual f;
        TConexionNMEA c;
        c.ajustes.usa_checksum = checksum;
        int sin = 11;
        DString tipo;
        TProtocoloNMEA::Interpreta_Sentencia(estado, s, f, sin, tipo, c, e);
        estado.profundidad = 3;
        TProtocoloNMEA::Interpreta_Sentencia(estado, s, f, sin, tipo, c, e);
    }
    return 0;
}
