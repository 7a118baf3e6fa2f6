// The binding of the hardware library QuorvHAL: one engine-wide table of its entries, filled by name
// at start-up. Every user of a hardware function reads its entry here and calls it only when it is
// bound; with the library absent or refused the entries it did not bind stay empty and the engine
// runs without them.
#pragma once
#include "base/strings/dstring.h"
#include "outside/hal/quorv_hal.h"

// The library, its expected version ("POCKETPC2003" "_" 9) and the edition accepted without checks.
constexpr const char* kFicheroHAL = "QuorvHAL.dll";
constexpr const char* kVersionHAL = "POCKETPC2003_9";
constexpr const char* kEdicionHALAceptada = "SORBANTA_3DOPENGL";
// The version text of a library without a version entry.
constexpr const char* kVersionHALAusente = "OLD - NO VERSION";

struct TFuncionesHAL {
    void* modulo = nullptr;
#define QUORV_ENTRADA_HAL(n) decltype(&::n) n = nullptr;
    QUORV_ENTRADA_HAL(HAL_INIT)
    QUORV_ENTRADA_HAL(HAL_CLOSE)
    QUORV_ENTRADA_HAL(HAL_QuorvHAL_Version)
    QUORV_ENTRADA_HAL(HAL_Video_PowerOn)
    QUORV_ENTRADA_HAL(HAL_Video_PowerOff)
    QUORV_ENTRADA_HAL(HAL_Get_Video_Power)
    QUORV_ENTRADA_HAL(HAL_Video_PowerOnIfOff)
    QUORV_ENTRADA_HAL(HAL_GetBrightness)
    QUORV_ENTRADA_HAL(HAL_SetBrightness)
    QUORV_ENTRADA_HAL(HAL_GetAutoBrightness)
    QUORV_ENTRADA_HAL(HAL_SetAutoBrightness)
    QUORV_ENTRADA_HAL(HAL_GetBacklightTimeout)
    QUORV_ENTRADA_HAL(HAL_SetBacklightTimeout)
    QUORV_ENTRADA_HAL(HAL_GetVolume)
    QUORV_ENTRADA_HAL(HAL_SetVolume)
    QUORV_ENTRADA_HAL(HAL_BuzzerSound)
    QUORV_ENTRADA_HAL(HAL_SleepNotifyRegister)
    QUORV_ENTRADA_HAL(HAL_SleepNotifyRespond)
    QUORV_ENTRADA_HAL(HAL_SetSysSleep)
    QUORV_ENTRADA_HAL(HAL_SetBacklight)
    QUORV_ENTRADA_HAL(HAL_GetPressure)
    QUORV_ENTRADA_HAL(HAL_GetInternalTemperature)
    QUORV_ENTRADA_HAL(HAL_GetExternalTemperature)
    QUORV_ENTRADA_HAL(HAL_GetBatteryTemperature)
    QUORV_ENTRADA_HAL(HAL_GetTemperature)
    QUORV_ENTRADA_HAL(HAL_GetBatteryType)
    QUORV_ENTRADA_HAL(HAL_SetBatteryPack)
    QUORV_ENTRADA_HAL(HAL_GetBatteryStatus)
    QUORV_ENTRADA_HAL(HAL_GetBatteryLevel)
    QUORV_ENTRADA_HAL(HAL_GetCompass)
    QUORV_ENTRADA_HAL(HAL_CompassStartCalibration)
    QUORV_ENTRADA_HAL(HAL_CompassStopCalibration)
    QUORV_ENTRADA_HAL(HAL_GetAccelerations)
    QUORV_ENTRADA_HAL(HAL_GetLightLevel)
    QUORV_ENTRADA_HAL(HAL_CheckGPSType)
    QUORV_ENTRADA_HAL(HAL_GetStaticNavigation)
    QUORV_ENTRADA_HAL(HAL_SetStaticNavigation)
    QUORV_ENTRADA_HAL(HAL_GetUSBStatus)
    QUORV_ENTRADA_HAL(HAL_GetUSBCablePC)
    QUORV_ENTRADA_HAL(HAL_GetUSBMode)
    QUORV_ENTRADA_HAL(HAL_SetUSBMode)
    QUORV_ENTRADA_HAL(HAL_DisableUSBFunction)
    QUORV_ENTRADA_HAL(HAL_IsANTPlus)
    QUORV_ENTRADA_HAL(HAL_ConnectWirelessClient)
    QUORV_ENTRADA_HAL(HAL_DisconnectWirelessClient)
    QUORV_ENTRADA_HAL(HAL_SetWheel)
    QUORV_ENTRADA_HAL(HAL_GetHRM)
    QUORV_ENTRADA_HAL(HAL_GetCadence)
    QUORV_ENTRADA_HAL(HAL_GetSpeed)
    QUORV_ENTRADA_HAL(HAL_GetRadarProximity)
    QUORV_ENTRADA_HAL(HAL_PowerShutdown)
    QUORV_ENTRADA_HAL(HAL_PowerReboot)
    QUORV_ENTRADA_HAL(HAL_GetOSVersion)
    QUORV_ENTRADA_HAL(HAL_UpdateFW)
#undef QUORV_ENTRADA_HAL
};

// The engine-wide table, empty until Carga_QuorvHAL (constant-initialised: no start order).
TFuncionesHAL& FuncionesHAL();

// Loads the library, binds every entry, checks the version and the required entries and calls
// HAL_INIT. On false the error text says why; the entries found stay bound and the library stays
// loaded. The edition "SORBANTA_3DOPENGL" is accepted without the entry check and without HAL_INIT.
bool Carga_QuorvHAL(TFuncionesHAL& t, DString& error);
// Frees the library (HAL_CLOSE is not called) and empties the table; true when a module was freed.
bool Libera_QuorvHAL(TFuncionesHAL& t);
