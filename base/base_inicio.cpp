#include "base/base_inicio.h"

#include "base/strings/dstring.h"
#include "platform/threads.h"

void Base_Inicia() {
    plat::Set_Hilo_GUI(plat::Hilo_IdActual());
    TPoolDString::Inicia();
}

void Base_Libera() { TPoolDString::Libera(); }
