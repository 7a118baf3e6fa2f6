#include "engine/datos/control_flota.h"

TControlFlota::TControlFlota(TElementoGPS* padre, TDatos_QuorvGPS* h)
    : TElementoGPS(TOG_Flota, padre), hub(h) {}

TElementoGPS* TControlFlota::Busca_Movil(const TElementoGPS*) const {
    return nullptr;
}

TElementoGPS* TControlFlota::Track_Movil(const TElementoGPS*) const {
    return nullptr;
}

void TControlFlota::Para_Threads_TiempoReal(int) {}

void TControlFlota::Elemento_Borrado(TElementoGPS*) {}

bool TControlFlota::Busca_Elemento_GPS(const TElementoGPS& e) const {
    return &e == this || Busca_Movil(&e);
}
