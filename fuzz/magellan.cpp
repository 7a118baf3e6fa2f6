// One Magellan sentence through every PMGN reader, against a receiver list of two waypoints; and the
// same bytes as the receiver's side of a waypoint, route and track download into the hub's elements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comms/magellan/protocolo_magellan.h"
#include "comms/magellan/sentencias_magellan.h"
#include "fuzz/datum_comun.h"
#include "fuzz/descargas_gps.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"

namespace {

void Descargas(const std::string& bytes) {
    for (int tipo = 0; tipo < 3; ++tipo) {
        TPuertoBuffer port(bytes, 97);
        TErrorPr e;
        TConfigPuerto ajustes(nullptr);
        if (!port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes)) return;
        TProtocoloMagellan p;
        fuzz::Descarga_GPS(p, tipo, port, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    // Elements that take a waypoint reckon their extent in the working datum.
    static const bool sin_pausas = (Set_Escala_Pausas(0.0), fuzz::Datum_De_Trabajo(), true);
    (void)sin_pausas;
    const std::string s(reinterpret_cast<const char*>(data), size);
    Descargas(s);
    TErrorPr e;
    TMensajeNMEA m;
    if (!m.Lee(s.data(), static_cast<int>(s.size()), e)) return 0;
    static TBalizasBase* lista = [] {
        auto* l = new TBalizasBase(0, nullptr);
        for (const char* n : {"WPT1", "CIMA"}) {
            auto* b = new TBaliza();
            b->SetSubString(TBaliza::TEXTO_NOMBRE, n);
            l->Anyade_Baliza(b, -1, false);
        }
        return l;
    }();
    try {
        TBaliza b;
        Lee_PMGNWPL(m, b);
        TMensajeNMEA w;
        Escribe_PMGNWPL(w, b);
    } catch (const TErrorPr&) {
    }
    try {
        TPuntVol p;
        Lee_PMGNTRK(m, p);
        TMensajeNMEA w;
        Escribe_PMGNTRK(w, p);
    } catch (const TErrorPr&) {
    }
    for (int f : {0, 1}) {
        try {
            TRuta r;
            int n = 0, i = 0;
            Lee_PMGNRTE(m, r, *lista, n, i, f);
            TMensajeNMEA w;
            Escribe_PMGNRTE(w, r, n, i);
        } catch (const TErrorPr&) {
        }
    }
    return 0;
}
