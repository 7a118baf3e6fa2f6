#include "engine/dispositivo/hal.h"

#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "platform/libreria.h"

namespace {

TFuncionesHAL g_hal;

template <typename F>
void Liga(void* modulo, F& entrada, const char* nombre) {
    entrada = reinterpret_cast<F>(plat::Libreria_Funcion(modulo, nombre));
}

}  // namespace

TFuncionesHAL& FuncionesHAL() {
    return g_hal;
}

bool Carga_QuorvHAL(TFuncionesHAL& t, DString& error) {
    // Binding again first lets the library bound before go.
    Libera_QuorvHAL(t);
    t.modulo = plat::Libreria_Carga(kFicheroHAL);
    if (!t.modulo) {
        error =
            "Error loading QuorvHAL.dll (possible causes: QuorvHAL.dll doesn't exist or missing functions in "
            "OS DLL)";
        return false;
    }
    void* m = t.modulo;
#define LIGA(n) Liga(m, t.n, #n);
    LIGA(HAL_INIT)
    LIGA(HAL_CLOSE)
    LIGA(HAL_QuorvHAL_Version)
    LIGA(HAL_Video_PowerOn)
    LIGA(HAL_Video_PowerOff)
    LIGA(HAL_Get_Video_Power)
    LIGA(HAL_Video_PowerOnIfOff)
    LIGA(HAL_GetBrightness)
    LIGA(HAL_SetBrightness)
    LIGA(HAL_GetAutoBrightness)
    LIGA(HAL_SetAutoBrightness)
    LIGA(HAL_GetBacklightTimeout)
    LIGA(HAL_SetBacklightTimeout)
    LIGA(HAL_GetVolume)
    LIGA(HAL_SetVolume)
    LIGA(HAL_BuzzerSound)
    LIGA(HAL_SleepNotifyRegister)
    LIGA(HAL_SleepNotifyRespond)
    LIGA(HAL_SetSysSleep)
    LIGA(HAL_SetBacklight)
    LIGA(HAL_GetPressure)
    LIGA(HAL_GetInternalTemperature)
    LIGA(HAL_GetExternalTemperature)
    LIGA(HAL_GetBatteryTemperature)
    LIGA(HAL_GetTemperature)
    LIGA(HAL_GetBatteryType)
    LIGA(HAL_SetBatteryPack)
    LIGA(HAL_GetBatteryStatus)
    LIGA(HAL_GetBatteryLevel)
    LIGA(HAL_GetCompass)
    LIGA(HAL_CompassStartCalibration)
    LIGA(HAL_CompassStopCalibration)
    LIGA(HAL_GetAccelerations)
    LIGA(HAL_GetLightLevel)
    LIGA(HAL_CheckGPSType)
    LIGA(HAL_GetStaticNavigation)
    LIGA(HAL_SetStaticNavigation)
    LIGA(HAL_GetUSBStatus)
    LIGA(HAL_GetUSBCablePC)
    LIGA(HAL_GetUSBMode)
    LIGA(HAL_SetUSBMode)
    LIGA(HAL_DisableUSBFunction)
    LIGA(HAL_IsANTPlus)
    LIGA(HAL_ConnectWirelessClient)
    LIGA(HAL_DisconnectWirelessClient)
    LIGA(HAL_SetWheel)
    LIGA(HAL_GetHRM)
    LIGA(HAL_GetCadence)
    LIGA(HAL_GetSpeed)
    LIGA(HAL_GetRadarProximity)
    LIGA(HAL_PowerShutdown)
    LIGA(HAL_PowerReboot)
    LIGA(HAL_GetOSVersion)
    LIGA(HAL_UpdateFW)
#undef LIGA

    RegistraComun(t.HAL_SleepNotifyRegister && t.HAL_SleepNotifyRespond && t.HAL_SetSysSleep
                      ? "f_SleepNotifyRegister found ok"
                      : "f_SleepNotifyRegister NOT found",
                  true);

    DString version;
    if (t.HAL_QuorvHAL_Version) {
        char buf[256] = {};
        t.HAL_QuorvHAL_Version(buf, sizeof buf);
        buf[sizeof buf - 1] = '\0';
        version = buf;
    } else {
        version = kVersionHALAusente;
    }
    if (version == kEdicionHALAceptada) return true;
    if (version != kVersionHAL) {
        error = Formatea_Texto("Error: QuorvHAL version (%s) is not the expected version (%s)",
                               {version, kVersionHAL});
        return false;
    }

    const struct {
        bool presente;
        const char* nombre;
    } requeridas[] = {
        {t.HAL_INIT != nullptr, "HAL_INIT"},
        {t.HAL_CLOSE != nullptr, "HAL_CLOSE"},
        {t.HAL_QuorvHAL_Version != nullptr, "HAL_QuorvHAL_Version"},
        {t.HAL_Video_PowerOn != nullptr, "HAL_Video_PowerOn"},
        {t.HAL_Video_PowerOff != nullptr, "HAL_Video_PowerOff"},
        {t.HAL_Get_Video_Power != nullptr, "HAL_Get_Video_Power"},
        {t.HAL_Video_PowerOnIfOff != nullptr, "HAL_Video_PowerOnIfOff"},
        {t.HAL_GetBrightness != nullptr, "HAL_GetBrightness"},
        {t.HAL_SetBrightness != nullptr, "HAL_SetBrightness"},
        {t.HAL_GetAutoBrightness != nullptr, "HAL_GetAutoBrightness"},
        {t.HAL_SetAutoBrightness != nullptr, "HAL_SetAutoBrightness"},
        {t.HAL_GetVolume != nullptr, "HAL_GetVolume"},
        {t.HAL_SetVolume != nullptr, "HAL_SetVolume"},
        {t.HAL_BuzzerSound != nullptr, "HAL_BuzzerSound"},
        {t.HAL_SleepNotifyRegister != nullptr, "HAL_SleepNotifyRegister"},
        {t.HAL_SleepNotifyRespond != nullptr, "HAL_SleepNotifyRespond"},
        {t.HAL_SetSysSleep != nullptr, "HAL_SetSysSleep"},
        // The message has always spelt this entry so.
        {t.HAL_SetBacklight != nullptr, "HAL_SetBackight"},
        {t.HAL_GetPressure != nullptr, "HAL_GetPressure"},
        {t.HAL_GetInternalTemperature != nullptr, "HAL_GetInternalTemperature"},
        {t.HAL_GetExternalTemperature != nullptr, "HAL_GetExternalTemperature"},
        {t.HAL_GetBatteryTemperature != nullptr, "HAL_GetBatteryTemperature"},
        {t.HAL_GetTemperature != nullptr, "HAL_GetTemperature"},
        {t.HAL_GetBatteryType != nullptr, "HAL_GetBatteryType"},
        {t.HAL_SetBatteryPack != nullptr, "HAL_SetBatteryPack"},
        {t.HAL_GetBatteryStatus != nullptr, "HAL_GetBatteryStatus"},
        {t.HAL_GetBatteryLevel != nullptr, "HAL_GetBatteryLevel"},
        {t.HAL_GetCompass != nullptr, "HAL_GetCompass"},
        {t.HAL_CompassStartCalibration != nullptr, "HAL_CompassStartCalibration"},
        {t.HAL_CompassStopCalibration != nullptr, "HAL_CompassStopCalibration"},
        {t.HAL_GetUSBStatus != nullptr, "HAL_GetUSBStatus"},
        {t.HAL_GetUSBCablePC != nullptr, "HAL_GetUSBCablePC"},
        {t.HAL_GetUSBMode != nullptr, "HAL_GetUSBMode"},
        {t.HAL_SetUSBMode != nullptr, "HAL_SetUSBMode"},
        {t.HAL_ConnectWirelessClient != nullptr, "HAL_ConnectWirelessClient"},
        {t.HAL_DisconnectWirelessClient != nullptr, "HAL_DisconnectWirelessClient"},
        {t.HAL_SetWheel != nullptr, "HAL_SetWheel"},
        {t.HAL_GetHRM != nullptr, "HAL_GetHRM"},
        {t.HAL_GetCadence != nullptr, "HAL_GetCadence"},
        {t.HAL_GetSpeed != nullptr, "HAL_GetSpeed"},
        {t.HAL_DisableUSBFunction != nullptr, "HAL_DisableUSBFunction"},
        {t.HAL_PowerShutdown != nullptr, "HAL_PowerShutdown"},
        {t.HAL_GetLightLevel != nullptr, "HAL_GetLightLevel"},
        {t.HAL_CheckGPSType != nullptr, "HAL_CheckGPSType"},
        {t.HAL_GetStaticNavigation != nullptr, "HAL_GetStaticNavigation"},
        {t.HAL_SetStaticNavigation != nullptr, "HAL_SetStaticNavigation"},
        {t.HAL_PowerReboot != nullptr, "HAL_PowerReboot"},
        {t.HAL_GetOSVersion != nullptr, "HAL_GetOSVersion"},
    };
    DString faltan;
    for (const auto& r : requeridas)
        if (!r.presente) faltan << r.nombre << " ";
    if (!faltan.IsEmpty()) {
        error = Formatea_Texto("Error: missing functions in QuorvHAL: %s", {faltan});
        return false;
    }

    if (t.HAL_INIT() == 0) {
        error = "Error initializing QuorvHAL modules";
        return false;
    }
    return true;
}

bool Libera_QuorvHAL(TFuncionesHAL& t) {
    void* m = t.modulo;
    t = TFuncionesHAL{};
    if (!m) return false;
    plat::Libreria_Libera(m);
    return true;
}
