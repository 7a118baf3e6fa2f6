// One MLR sentence through the WPL, track point and RTE readers, and the leading bytes as a binary
// position; the same bytes as a receiver's stream of binary blocks and as its "$PMLR" answers, and as
// the receiver's side of the NMEA-mode waypoint and track downloads and the route download into the
// hub's elements.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "comms/mlr/protocolo_mlr.h"
#include "comms/mlr/sentencias_mlr.h"
#include "fuzz/datum_comun.h"
#include "fuzz/descargas_gps.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"

namespace {

TPuertoBuffer* Puerto(const uint8_t* data, size_t size) {
    auto* port = new TPuertoBuffer(std::string(reinterpret_cast<const char*>(data), size), 97);
    TConfigPuerto ajustes(nullptr);
    TErrorPr e;
    port->Conecta(4800, kPuertoBuffer, 4800, e, ajustes);
    return port;
}

void Bloques(const uint8_t* data, size_t size) {
    std::unique_ptr<TPuertoBuffer> port(Puerto(data, size));
    TContextoComm ctx;
    TBloqueMLR b;
    try {
        for (bool primero = true; b.Lee_Cabecera(*port, ctx, primero); primero = false)
            for (const std::string& r : b.registros) {
                if (b.tipo == 'T') {
                    TPuntVol p;
                    int n = 0;
                    TProtocoloMLR::Lee_Punto_Track(r, p, n);
                } else {
                    TBaliza w;
                    TProtocoloMLR::Lee_Baliza(r, w);
                }
            }
    } catch (const TErrorPr&) {
    }
}

void Respuestas(const uint8_t* data, size_t size) {
    std::unique_ptr<TPuertoBuffer> port(Puerto(data, size));
    TContextoComm ctx;
    TProtocoloMLR p;
    TIdentidadGPS id;
    TErrorPr e;
    try {
        p.Identifica(ctx, id, *port, false, 0, e);
    } catch (const TErrorPr&) {
    }
}

// The NMEA mode's waypoints and track, the sentences' routes.
void Descargas(const uint8_t* data, size_t size) {
    for (int tipo = 0; tipo < 3; ++tipo) {
        std::unique_ptr<TPuertoBuffer> port(Puerto(data, size));
        TProtocolo_MLR_Nmea nmea;
        TProtocoloMLR mlr;
        fuzz::Descarga_GPS(tipo == 1 ? static_cast<TProtocolo&>(mlr) : nmea, tipo, *port, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    // Elements that take a waypoint reckon their extent in the working datum.
    static const bool sin_pausas = (Set_Escala_Pausas(0.0), fuzz::Datum_De_Trabajo(), true);
    (void)sin_pausas;
    Bloques(data, size);
    Respuestas(data, size);
    Descargas(data, size);
    if (size >= 11) {
        int32_t lon, lat;
        std::memcpy(&lon, data, 4);
        std::memcpy(&lat, data + 4, 4);
        TPuntoCoord p;
        Lee_Posicion_MLR(p, lon, lat, data + 8);
    }
    const std::string s(reinterpret_cast<const char*>(data), size);
    TErrorPr e;
    TMensajeNMEA m;
    if (!m.Lee(s.data(), static_cast<int>(s.size()), e)) return 0;
    static TBalizasBase* lista = [] {
        auto* l = new TBalizasBase(0, nullptr);
        auto* b = new TBaliza();
        b->SetSubString(TBaliza::TEXTO_NOMBRE, "A1");
        l->Anyade_Baliza(b, -1, false);
        return l;
    }();
    try {
        TBaliza b;
        Lee_WPL_MLR(m, b);
        TMensajeNMEA w("WPL");
        Escribe_Baliza_MLR(w, b);
    } catch (const TErrorPr&) {
    }
    try {
        TPuntVol p;
        int n = 0;
        Lee_Punto_MLR(m, p, n);
    } catch (const TErrorPr&) {
    }
    try {
        TRuta r;
        int n = 0, i = 0;
        Lee_RTE_MLR(m, r, *lista, n, i);
        TMensajeNMEA w("RTE");
        Escribe_RTE_MLR(w, r, n, 0);
    } catch (const TErrorPr&) {
    }
    return 0;
}
