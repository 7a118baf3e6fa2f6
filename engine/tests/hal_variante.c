/* Variants of the hardware library for the binding tests, one module per macro set: every entry
 * counts its calls (read through Prueba_Llamadas), and the macros leave entries out or change the
 * version and HAL_INIT's answer. */
#include <string.h>

#include "outside/hal/quorv_hal.h"

#ifndef VERSION_HAL
#define VERSION_HAL "POCKETPC2003_9"
#endif
#ifndef RESULTADO_INIT
#define RESULTADO_INIT 1
#endif

static struct {
    const char* nombre;
    int n;
} g_llamadas[64];

static int Cuenta(const char* nombre) {
    for (int i = 0; i < 64; ++i) {
        if (!g_llamadas[i].nombre) g_llamadas[i].nombre = nombre;
        if (strcmp(g_llamadas[i].nombre, nombre) == 0) return ++g_llamadas[i].n;
    }
    return 0;
}

QUORV_HAL_EXPORTA int Prueba_Llamadas(const char* nombre) {
    for (int i = 0; i < 64 && g_llamadas[i].nombre; ++i)
        if (strcmp(g_llamadas[i].nombre, nombre) == 0) return g_llamadas[i].n;
    return 0;
}

#define V0(n)                  \
    int n(void) {              \
        return Cuenta(#n) > 0; \
    }
#define VV(n)       \
    void n(void) {  \
        Cuenta(#n); \
    }
#define VI(n)       \
    int n(int a) {  \
        (void)a;    \
        Cuenta(#n); \
        return 1;   \
    }
#define VF(n)              \
    int n(float* a) {      \
        if (a) *a = 21.5f; \
        return Cuenta(#n); \
    }
#define VN(n)              \
    int n(int* a) {        \
        if (a) *a = 0;     \
        return Cuenta(#n); \
    }

int HAL_INIT(void) {
    Cuenta("HAL_INIT");
    return RESULTADO_INIT;
}
#ifndef SIN_CLOSE
V0(HAL_CLOSE)
#endif
#ifndef SIN_VERSION
int HAL_QuorvHAL_Version(char* out, int cap) {
    Cuenta("HAL_QuorvHAL_Version");
    const int n = (int)strlen(VERSION_HAL);
    if (out && cap > 0) {
        const int k = n < cap - 1 ? n : cap - 1;
        memcpy(out, VERSION_HAL, (size_t)k);
        out[k] = 0;
    }
    return n;
}
#endif
VV(HAL_Video_PowerOn)
VV(HAL_Video_PowerOff)
V0(HAL_Get_Video_Power)
V0(HAL_Video_PowerOnIfOff)
int HAL_GetBrightness(void) {
    Cuenta("HAL_GetBrightness");
    return 40;
}
VI(HAL_SetBrightness)
V0(HAL_GetAutoBrightness)
VI(HAL_SetAutoBrightness)
#ifndef SIN_OPCIONALES
V0(HAL_GetBacklightTimeout)
VI(HAL_SetBacklightTimeout)
#endif
V0(HAL_GetVolume)
VI(HAL_SetVolume)
int HAL_BuzzerSound(int f, int ms) {
    (void)f;
    (void)ms;
    return Cuenta("HAL_BuzzerSound");
}
int HAL_SleepNotifyRegister(void* v, unsigned m) {
    (void)v;
    (void)m;
    return Cuenta("HAL_SleepNotifyRegister");
}
VI(HAL_SleepNotifyRespond)
#ifndef SIN_SLEEP
V0(HAL_SetSysSleep)
#endif
#ifndef SIN_BACKLIGHT
VI(HAL_SetBacklight)
#endif
VF(HAL_GetPressure)
VF(HAL_GetInternalTemperature)
VF(HAL_GetExternalTemperature)
VF(HAL_GetBatteryTemperature)
VF(HAL_GetTemperature)
V0(HAL_GetBatteryType)
VI(HAL_SetBatteryPack)
V0(HAL_GetBatteryStatus)
V0(HAL_GetBatteryLevel)
VF(HAL_GetCompass)
V0(HAL_CompassStartCalibration)
V0(HAL_CompassStopCalibration)
#ifndef SIN_OPCIONALES
int HAL_GetAccelerations(float* x, float* y, float* z) {
    (void)x;
    (void)y;
    (void)z;
    return Cuenta("HAL_GetAccelerations");
}
#endif
V0(HAL_GetLightLevel)
V0(HAL_CheckGPSType)
V0(HAL_GetStaticNavigation)
VI(HAL_SetStaticNavigation)
V0(HAL_GetUSBStatus)
V0(HAL_GetUSBCablePC)
V0(HAL_GetUSBMode)
VI(HAL_SetUSBMode)
V0(HAL_DisableUSBFunction)
#ifndef SIN_OPCIONALES
V0(HAL_IsANTPlus)
#endif
V0(HAL_ConnectWirelessClient)
V0(HAL_DisconnectWirelessClient)
int HAL_SetWheel(float c) {
    (void)c;
    return Cuenta("HAL_SetWheel");
}
VN(HAL_GetHRM)
VN(HAL_GetCadence)
VF(HAL_GetSpeed)
#ifndef SIN_OPCIONALES
VN(HAL_GetRadarProximity)
#endif
V0(HAL_PowerShutdown)
V0(HAL_PowerReboot)
#ifndef SIN_OS
int HAL_GetOSVersion(char* out, int cap) {
    Cuenta("HAL_GetOSVersion");
    if (!out || cap < 1) return 0;
    strncpy(out, "Linux prueba", (size_t)cap - 1);
    return 1;
}
#endif
#ifndef SIN_OPCIONALES
int HAL_UpdateFW(const char* f) {
    (void)f;
    return Cuenta("HAL_UpdateFW");
}
#endif
