// What the track file targets share: the working datum, the element and track subsystems started
// once, and a flight-log key so that security records are verified and written.
#pragma once
#include "base/services/servicios.h"
#include "elements/elementos_inicio.h"
#include "fuzz/datum_comun.h"
#include "fuzz/fuzz_comun.h"
#include "tracks/tracks_inicio.h"
#include "tracks/firma_igc.h"
#include "tracks/vol_gps.h"

namespace fuzz {

inline void Inicia_Tracks() {
    Inicia();
    Datum_De_Trabajo();
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    Elementos_Inicia();
    Tracks_Inicia();
    Config_EscribeString("General", "Clave_Cifrado", "Fuzzing settings key");
    TFirmaIGC::Pon_Clave("614027395580193246");
}

// The bytes after the steering byte as a file of the given extension, read by its extension (the
// steering byte's bit 0 asks for the header only); when that works and asked, the track is saved
// in the same format and read back.
inline void Lee_Y_Reescribe(const uint8_t* data, size_t size, const char* extension) {
    Inicia_Tracks();
    TLectorBytes l(data, size);
    const uint8_t b = l.Byte();
    const std::string f = Escribe(std::string("a.") + extension, l.Resto(), l.Queda());
    {
        TVolGPS v;
        DString error;
        const bool ok = v.LeeEx(TStringNomFitx(f.c_str()), error, nullptr, (b & 1) != 0, nullptr);
        if (ok && (b & 2)) {
            const std::string g = Ruta(std::string("b.") + extension);
            if (v.GravateComo(TStringNomFitx(g.c_str()), error, nullptr, nullptr)) {
                TVolGPS r;
                r.LeeEx(TStringNomFitx(g.c_str()), error, nullptr, false, nullptr);
            }
        }
    }
    Vacia();
}

}  // namespace fuzz
