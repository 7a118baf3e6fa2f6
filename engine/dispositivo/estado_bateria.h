// The battery status as the engine reads it: the system's power status, queried at most once every
// 2 s, with a level code for the battery symbols.
#pragma once
#include <cstdint>

// Level codes.
enum : int {
    NIVEL_BATERIA_ALTA = 0,
    NIVEL_BATERIA_BAJA = 1,
    NIVEL_BATERIA_CRITICA = 2,
    NIVEL_BATERIA_CARGANDO = 3,
    NIVEL_SIN_BATERIA = 4,
    NIVEL_BATERIA_SIN_ESTADO = 5,
};

// The last query's answer.
struct TCacheBateria {
    bool consultada = false;
    uint32_t tick = 0;
    bool externa = false;
    bool correcta = false;
    int porcentaje = 0;
};
// The engine-wide cache.
TCacheBateria& CacheBateria();

// True when the status is known. Within 2 s of the last query the cached answer comes back with the
// level code 5; so does a fresh answer whose extended status cannot be read.
bool Get_Estado_Bateria(TCacheBateria& cache, bool& externa, int& porcentaje, int& nivel);
