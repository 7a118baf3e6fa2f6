#include "comms/protocolos/fabrica_protocolos.h"

#include "comms/aprs/protocolo_aprs.h"
#include "comms/magellan/protocolo_magellan.h"
#include "comms/mlr/protocolo_mlr.h"

TProtocolo* Nuevo_Protocolo_Por_Indice(int indice) {
    switch (indice) {
        case kIndiceProtocoloMagellan:
            return Nuevo_Protocolo_Magellan();
        case kIndiceProtocoloAPRS:
            return Nuevo_Protocolo_APRS();
        case kIndiceProtocoloMLR:
            return Nuevo_Protocolo_MLR();
        case kIndiceProtocoloMLR_Nmea:
            return Nuevo_Protocolo_MLR_Nmea();
        default:
            return nullptr;
    }
}
