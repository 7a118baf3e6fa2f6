#include "engine/alarmas/alarma_campo.h"

void TAlarmaCampo::Limita(double& bajo, double& alto) const {
    if (aboveOn && alto > limitHigh) alto = limitHigh;
    if (belowOn && bajo < limitLow) bajo = limitLow;
}
