// Bytes from a Garmin receiver: frames found, unstuffed and checked by the link layer's receive on
// the buffer port, read in small pieces as a serial line delivers them; and the same bytes as the
// receiver's side of a waypoint, route and track download into the hub's elements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/garmin/protocolo_garmin.h"
#include "fuzz/datum_comun.h"
#include "fuzz/descargas_gps.h"

namespace {

void Descargas(const std::string& bytes) {
    for (int tipo = 0; tipo < 3; ++tipo) {
        TPuertoBuffer port(bytes, 64);
        TErrorPr e;
        TConfigPuerto ajustes(nullptr);
        if (!port.Conecta(9600, kPuertoBuffer, 9600, e, ajustes)) return;
        TProtCaps& c = TProtocoloGarmin::Caps(port);
        c.tipo_baliza = 108;
        c.tipo_cabecera_ruta = 201;
        c.tipo_enlace_ruta = 210;
        c.prot_rutas = 201;
        c.tipo_cabecera_track = 310;
        c.tipo_punto_track = 301;
        c.prot_tracks = 301;
        TProtocoloGarmin g;
        fuzz::Descarga_GPS(g, tipo, port, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    // Elements that take a waypoint reckon their extent in the working datum.
    static const bool sin_pausas = (Set_Escala_Pausas(0.0), fuzz::Datum_De_Trabajo(), true);
    (void)sin_pausas;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int trozo : {8, 64}) {
        TPuertoBuffer port(bytes, trozo);
        TErrorPr e;
        TConfigPuerto ajustes(nullptr);
        if (!port.Conecta(9600, kPuertoBuffer, 9600, e, ajustes)) return 0;
        for (int i = 0; i < 2000 && !port.Agotado(); ++i) {
            TPaqueteRx p;
            TProtocoloGarmin::Recibe(port, p, e, 1);
        }
    }
    Descargas(bytes);
    return 0;
}
