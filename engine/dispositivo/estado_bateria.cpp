#include "engine/dispositivo/estado_bateria.h"

#include "base/numeric/numeros.h"
#include "engine/dispositivo/pocket_sh.h"

namespace {
TCacheBateria g_cache;
}

TCacheBateria& CacheBateria() {
    return g_cache;
}

bool Get_Estado_Bateria(TCacheBateria& cache, bool& externa, int& porcentaje, int& nivel) {
    nivel = NIVEL_BATERIA_SIN_ESTADO;
    const uint32_t ahora = GetTickCountAdv();
    // The first query is always made, however soon after the tick counter's start.
    if (cache.consultada && ahora - cache.tick < 2000) {
        externa = cache.externa;
        porcentaje = cache.porcentaje;
        return cache.correcta;
    }
    cache.consultada = true;
    cache.tick = ahora;
    TEstadoEnergiaSistema e;
    if (!PocketSH_GetSystemPowerStatusEx(e, false)) {
        cache.externa = externa = false;
        cache.porcentaje = porcentaje = 0;
        cache.correcta = false;
        return false;
    }
    cache.externa = externa = e.linea_ac == 1;
    cache.porcentaje = porcentaje = e.porcentaje_bateria;
    cache.correcta = true;
    TEstadoEnergiaSistema2 e2;
    if (!PocketSH_GetSystemPowerStatusEx2(e2, sizeof e2, false)) return true;
    const uint8_t f = e2.flag_bateria;
    if (f & 0x01) nivel = NIVEL_BATERIA_ALTA;
    if (f & 0x02) nivel = NIVEL_BATERIA_BAJA;
    if (f & 0x04) nivel = NIVEL_BATERIA_CRITICA;
    if (f & 0x08) nivel = NIVEL_BATERIA_CARGANDO;
    if (f & 0x80) {
        nivel = NIVEL_SIN_BATERIA;
        cache.externa = externa = true;
    }
    return true;
}
