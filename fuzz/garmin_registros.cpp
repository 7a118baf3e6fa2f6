// The data of one Garmin packet through every D-type reader: waypoints, track points and headers,
// route headers, date and time, position, PVT and satellites. The first byte picks nothing: every
// reader sees the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/garmin/protocolo_garmin.h"
#include "elements/waypoints/baliza.h"
#include "fuzz/datum_comun.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 255) return 0;
    fuzz::Datum_De_Trabajo();
    const std::string d(reinterpret_cast<const char*>(data), size);
    auto prueba = [](auto f) {
        try {
            f();
        } catch (TErrorPr&) {
        }
    };
    for (int t : {100, 103, 104, 107, 108, 109, 110, 150, 151, 152, 154, 155, 101})
        prueba([&] {
            TBaliza b;
            TProtocoloGarmin::Lee_Baliza_Garmin(TRegistroGarmin(t, d), b);
        });
    for (int t : {300, 301, 302, 303, 304})
        prueba([&] {
            TPuntVol p;
            TProtocoloGarmin::Lee_Punto_Track(TRegistroGarmin(t, d), p);
        });
    for (int t : {310, 311, 312})
        prueba([&] {
            TVolGPS v;
            TProtocoloGarmin::Lee_Cabecera_Track(TRegistroGarmin(t, d), v);
        });
    for (int t : {201, 202})
        prueba([&] {
            TRuta r;
            TProtocoloGarmin::Lee_Cabecera_Ruta(TRegistroGarmin(t, d), r);
        });
    prueba([&] {
        TTemps t;
        TProtocoloGarmin::Lee_Fecha_Hora(TRegistroGarmin(600, d), t);
    });
    for (int t : {700, 800, kTipoSatelites})
        prueba([&] {
            TDatosGPSActual f;
            if (t == 700)
                TProtocoloGarmin::Lee_Posicion(TRegistroGarmin(t, d), f);
            else
                TProtocoloGarmin::Lee_PVT(TRegistroGarmin(t, d), f);
        });
    return 0;
}
