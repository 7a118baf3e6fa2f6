/*
 * Presets a GPS fix, copies it into a track point, builds its satellite sentence, and keeps a fix
 * list that never starts empty.
 */
#include "comms/gps/datos_gps.h"

#include <algorithm>

TDatosGPSActual::TDatosGPSActual() {
    punto.altura = -9999.0f;
}

TDatosGPSActual* TDatosGPSActual::GetDatosGPSActual() {
    return new TDatosGPSActual();
}

void TDatosGPSActual::Copia_a_PuntVol(TCamposPuntVol& p) const {
    p.punto = punto;
    p.segundos1970 = hora.Segundos1970();
    // Only the low byte is kept, so the preset -1 is stored as 255.
    p.satelites = static_cast<uint8_t>(satelites & 0xff);
    // A negative course means not available and leaves p.rumbo unchanged.
    if (rumbo >= 0) {
        // Whatever a source reported, the unit count stays within the integer range.
        const double u = std::min(static_cast<double>(rumbo) * 0.5 * 57.29578, 1.0e9);
        // Truncates to whole 2-degree units: 1.6 radians is 91.7 degrees, 45.8 units, stored as
        // 45.
        p.rumbo = static_cast<uint8_t>(static_cast<int>(u));
    }
}

void TDatosGPSActual::Inicia_Satelites_SIRF() {
    texto_gsa = "";
    texto_satelites = "$KVXSIRFGSV,0,12,";
}

void TDatosGPSActual::Anyade_Satelite_SIRF(int id, double elevacion, double azimut, double senyal, bool en_uso) {
    DString d;
    d.Dsprintf("%d,%.1f,%.1f,%.1f,%d,", id, elevacion, azimut, senyal, en_uso ? 1 : 0);
    texto_satelites << d;
}

TListaDatosGPS::TListaDatosGPS() : VectorP<TDatosGPSActual>(20, 1000, true) {
    Inserta(new TDatosGPSActual());
}

void TListaDatosGPS::Deja_Primero() {
    // Going downwards keeps the remaining indices valid.
    for (int i = Num_Elem() - 1; i >= 1; --i) Elimina(i + Base());
}
