/*
 * Keeps one process-wide player function in an atomic pointer, hands it the sound numbers, and
 * maps those numbers to file stems.
 */
#include "comms/gps/sonidos_gps.h"

#include <atomic>

namespace {
std::atomic<FuncionSonidoGPS> g_sonido{nullptr};
}

void Set_Sonido_GPS(FuncionSonidoGPS f) {
    g_sonido.store(f);
}

void Sonido_GPS(int sonido) {
    // The pointer is loaded once, so a change to null between the test and the call does no harm.
    if (FuncionSonidoGPS f = g_sonido.load()) f(sonido);
}

const char* Nombre_Sonido_GPS(int sonido) {
    switch (sonido) {
        case kSonidoPosicionOk:
            return "posokgps";
        case kSonidoConectado:
            return "conngps";
        case kSonidoDesconectado:
            return "discgps";
        case kSonidoSinPosicion:
            return "noposgps";
        case kSonidoErrorGPS:
            return "errorgps";
        default:
            return "";
    }
}
