#include "comms/protocolos/fabrica_protocolos.h"

#include "comms/aprs/protocolo_aprs.h"
#include "comms/magellan/protocolo_magellan.h"

TProtocolo* Nuevo_Protocolo_Por_Indice(int indice) {
    switch (indice) {
        case kIndiceProtocoloMagellan:
            return Nuevo_Protocolo_Magellan();
        case kIndiceProtocoloAPRS:
            return Nuevo_Protocolo_APRS();
        default:
            return nullptr;
    }
}
