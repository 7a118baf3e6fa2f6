/* The hardware abstraction library QuorvHAL: its 54 C entries as the engine binds them by name.
 * Results that the engine reads as success are non-zero on success. Temperatures are in degrees
 * Celsius, pressure in hectopascals, angles in radians, brightness 0 to 100. */
#ifndef QUORV_HAL_H
#define QUORV_HAL_H

#ifdef __cplusplus
extern "C" {
#endif

#define QUORV_HAL_EXPORTA __attribute__((visibility("default")))

QUORV_HAL_EXPORTA int HAL_INIT(void);
QUORV_HAL_EXPORTA int HAL_CLOSE(void);
/* The version text, cut to cap - 1 bytes and ended with a zero; answers the text's full length. */
QUORV_HAL_EXPORTA int HAL_QuorvHAL_Version(char* out, int cap);
QUORV_HAL_EXPORTA void HAL_Video_PowerOn(void);
QUORV_HAL_EXPORTA void HAL_Video_PowerOff(void);
QUORV_HAL_EXPORTA int HAL_Get_Video_Power(void);
QUORV_HAL_EXPORTA int HAL_Video_PowerOnIfOff(void);
/* -1 when the brightness cannot be told. */
QUORV_HAL_EXPORTA int HAL_GetBrightness(void);
QUORV_HAL_EXPORTA int HAL_SetBrightness(int nivel);
QUORV_HAL_EXPORTA int HAL_GetAutoBrightness(void);
QUORV_HAL_EXPORTA int HAL_SetAutoBrightness(int automatico);
QUORV_HAL_EXPORTA int HAL_GetBacklightTimeout(void);
QUORV_HAL_EXPORTA int HAL_SetBacklightTimeout(int segundos);
QUORV_HAL_EXPORTA int HAL_GetVolume(void);
QUORV_HAL_EXPORTA int HAL_SetVolume(int volumen);
QUORV_HAL_EXPORTA int HAL_BuzzerSound(int frecuencia, int ms);
QUORV_HAL_EXPORTA int HAL_SleepNotifyRegister(void* ventana, unsigned mensaje);
QUORV_HAL_EXPORTA int HAL_SleepNotifyRespond(int respuesta);
QUORV_HAL_EXPORTA int HAL_SetSysSleep(void);
QUORV_HAL_EXPORTA int HAL_SetBacklight(int encendida);
QUORV_HAL_EXPORTA int HAL_GetPressure(float* valor);
QUORV_HAL_EXPORTA int HAL_GetInternalTemperature(float* valor);
QUORV_HAL_EXPORTA int HAL_GetExternalTemperature(float* valor);
QUORV_HAL_EXPORTA int HAL_GetBatteryTemperature(float* valor);
QUORV_HAL_EXPORTA int HAL_GetTemperature(float* valor);
QUORV_HAL_EXPORTA int HAL_GetBatteryType(void);
QUORV_HAL_EXPORTA int HAL_SetBatteryPack(int tipo);
/* 0 no battery, 1 discharging, 2 charging, 3 full or held on external power; -1 unknown. */
QUORV_HAL_EXPORTA int HAL_GetBatteryStatus(void);
/* The charge 0 to 100; -1 without a battery. */
QUORV_HAL_EXPORTA int HAL_GetBatteryLevel(void);
QUORV_HAL_EXPORTA int HAL_GetCompass(float* rumbo);
QUORV_HAL_EXPORTA int HAL_CompassStartCalibration(void);
QUORV_HAL_EXPORTA int HAL_CompassStopCalibration(void);
QUORV_HAL_EXPORTA int HAL_GetAccelerations(float* x, float* y, float* z);
/* -1 without a light sensor. */
QUORV_HAL_EXPORTA int HAL_GetLightLevel(void);
QUORV_HAL_EXPORTA int HAL_CheckGPSType(void);
QUORV_HAL_EXPORTA int HAL_GetStaticNavigation(void);
QUORV_HAL_EXPORTA int HAL_SetStaticNavigation(int activa);
QUORV_HAL_EXPORTA int HAL_GetUSBStatus(void);
QUORV_HAL_EXPORTA int HAL_GetUSBCablePC(void);
QUORV_HAL_EXPORTA int HAL_GetUSBMode(void);
QUORV_HAL_EXPORTA int HAL_SetUSBMode(int modo);
QUORV_HAL_EXPORTA int HAL_DisableUSBFunction(void);
QUORV_HAL_EXPORTA int HAL_IsANTPlus(void);
QUORV_HAL_EXPORTA int HAL_ConnectWirelessClient(void);
QUORV_HAL_EXPORTA int HAL_DisconnectWirelessClient(void);
QUORV_HAL_EXPORTA int HAL_SetWheel(float circunferencia);
QUORV_HAL_EXPORTA int HAL_GetHRM(int* pulsaciones);
QUORV_HAL_EXPORTA int HAL_GetCadence(int* cadencia);
QUORV_HAL_EXPORTA int HAL_GetSpeed(float* velocidad);
QUORV_HAL_EXPORTA int HAL_GetRadarProximity(int* distancia);
QUORV_HAL_EXPORTA int HAL_PowerShutdown(void);
QUORV_HAL_EXPORTA int HAL_PowerReboot(void);
/* The operating system's text, cut to cap - 1 bytes and ended with a zero. */
QUORV_HAL_EXPORTA int HAL_GetOSVersion(char* out, int cap);
QUORV_HAL_EXPORTA int HAL_UpdateFW(const char* fichero);

#ifdef __cplusplus
}
#endif

#endif
