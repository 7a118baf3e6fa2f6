// QuorvHAL on Linux: the device's hardware functions as a desktop or laptop offers them. Battery and
// temperatures come from the kernel's power-supply and thermal classes, brightness from the
// backlight class (changed only where the user may write it), the operating system's text from
// uname. The screen stays on; there is no pressure sensor, compass, buzzer or wheel sensor; sleep,
// reboot, shut-down and the USB functions are only logged on stderr, never carried out.
// QUORVHAL_SYSFS_ROOT names a folder that stands for "/" of the /sys paths (a fake tree for tests).
#include "outside/hal/quorv_hal.h"

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/energia.h"
#include "platform/sysfs.h"

namespace {

// Fourteen characters; HAL_QuorvHAL_Version answers that length even when the caller's buffer
// takes fewer.
constexpr const char* kVersion = "POCKETPC2003_9";

// State kept between calls. The setters store what they are given without a range check. Atomic,
// so a set on one thread and a get on another do not race.
std::atomic<int> g_timeout_luz{60};
std::atomic<int> g_volumen{100};
std::atomic<int> g_tipo_bateria{2};
std::atomic<int> g_navegacion_estatica{0};
std::atomic<int> g_modo_usb{0};
std::atomic<float> g_rueda{2.026f};

void Registra(const char* texto) {
    std::fprintf(stderr, "QuorvHAL: %s\n", texto);
}

// The /sys root of every reading, taken again each time so that a test may change it.
void Pon_Raiz() {
    plat::Pon_Raiz_Sysfs(std::getenv("QUORVHAL_SYSFS_ROOT"));
}

// The answer is the full length, so a result of cap or more tells the caller that the text was
// cut: cap 7 for a text of 14 writes 6 characters and a zero, and answers 14. A null out or a cap
// of 0 writes nothing and still answers the length.
int Copia_Texto(const std::string& t, char* out, int cap) {
    if (out && cap > 0) {
        // The test for cap > 0 must come first: a cap of 0 would turn cap - 1 into a huge size_t
        // here.
        const size_t n = std::min(t.size(), static_cast<size_t>(cap - 1));
        std::memcpy(out, t.data(), n);
        out[n] = '\0';
    }
    return static_cast<int>(t.size());
}

// The first backlight device: its folder, brightness and maximum.
bool Luz(std::string& carpeta, int64_t& brillo, int64_t& maximo) {
    Pon_Raiz();
    std::vector<std::string> n;
    if (!plat::Sysfs_Lista("/sys/class/backlight", n)) return false;
    for (const std::string& d : n) {
        // Overwritten for each device, so after a false answer the three outputs may hold
        // leftovers; callers use them only on true.
        carpeta = "/sys/class/backlight/" + d + "/";
        // A maximum of 0 passes over the device, since HAL_GetBrightness divides by it.
        if (plat::Sysfs_Lee_Entero(carpeta + "brightness", brillo) &&
            plat::Sysfs_Lee_Entero(carpeta + "max_brightness", maximo) && maximo > 0)
            return true;
    }
    return false;
}

// Thermal zones by their type; "" takes any. Millidegrees turned into degrees.
bool Zona_Termica(bool (*acepta)(const std::string& tipo), float* valor) {
    if (!valor) return false;
    Pon_Raiz();
    std::vector<std::string> n;
    if (!plat::Sysfs_Lista("/sys/class/thermal", n)) return false;
    for (const std::string& z : n) {
        // The prefix has 12 letters. The thermal class also lists cooling devices, which have no
        // temperature to read.
        if (z.compare(0, 12, "thermal_zone") != 0) continue;
        const std::string c = "/sys/class/thermal/" + z + "/";
        std::string tipo;
        int64_t t = 0;
        // An unreadable or refused zone does not end the search; the next one is tried. The value
        // is written only on success, so callers can still fall back.
        if (!plat::Sysfs_Lee_Texto(c + "type", tipo) || !acepta(tipo) ||
            !plat::Sysfs_Lee_Entero(c + "temp", t))
            continue;
        *valor = static_cast<float>(t) / 1000.0f;
        // The first accepted zone in the listing's order wins; nothing is averaged or compared.
        return true;
    }
    return false;
}

// A case-sensitive match anywhere in the text, so "cpu" also finds "cpu-thermal".
bool Contiene(const std::string& s, const char* parte) {
    return s.find(parte) != std::string::npos;
}
bool Es_Procesador(const std::string& t) {
    return Contiene(t, "cpu") || Contiene(t, "x86_pkg") || Contiene(t, "soc") || Contiene(t, "acpitz");
}
bool Es_Ambiente(const std::string& t) {
    return Contiene(t, "ambient") || Contiene(t, "skin") || Contiene(t, "external");
}
bool Es_Bateria(const std::string& t) {
    return Contiene(t, "batt");
}
// The last resort of HAL_GetInternalTemperature; the zone must still have a readable type and
// temperature.
bool Cualquiera(const std::string&) {
    return true;
}

// Sets the root before the power state is read, so the battery entries follow the same tree as the
// thermal and backlight ones.
bool Energia(plat::TEstadoEnergia& e) {
    Pon_Raiz();
    return plat::Estado_Energia(e);
}

// The common answer of a missing sensor: zero in the value, 0 as the result. A null pointer is
// allowed.
int Sin_Sensor(float* valor) {
    if (valor) *valor = 0.0f;
    return 0;
}

}  // namespace

extern "C" {

int HAL_INIT(void) {
    return 1;
}
int HAL_CLOSE(void) {
    return 1;
}
int HAL_QuorvHAL_Version(char* out, int cap) {
    return Copia_Texto(kVersion, out, cap);
}

// The screen stays on: switching it off would leave a desktop without a picture.
void HAL_Video_PowerOn(void) {
    Registra("screen on asked");
}
void HAL_Video_PowerOff(void) {
    Registra("screen off asked; the screen stays on");
}
int HAL_Get_Video_Power(void) {
    return 1;
}
int HAL_Video_PowerOnIfOff(void) {
    return 1;
}

// Adding half the maximum rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67, where
// plain division would give 66.
int HAL_GetBrightness(void) {
    std::string c;
    int64_t b = 0, m = 0;
    if (!Luz(c, b, m)) return -1;
    return static_cast<int>((b * 100 + m / 2) / m);
}

// The inverse of HAL_GetBrightness, with the level first held to 0..100. Adding 50 rounds to the
// nearest step: level 50 of a maximum of 255 gives (12750 + 50) / 100 = 128. Answers 0 when there
// is no backlight or its file may not be written.
int HAL_SetBrightness(int nivel) {
    std::string c;
    int64_t b = 0, m = 0;
    if (!Luz(c, b, m) || !plat::Sysfs_Escribible(c + "brightness")) return 0;
    if (nivel < 0) nivel = 0;
    if (nivel > 100) nivel = 100;
    return plat::Sysfs_Escribe(c + "brightness", std::to_string((nivel * m + 50) / 100)) ? 1 : 0;
}

int HAL_GetAutoBrightness(void) {
    return 0;
}
int HAL_SetAutoBrightness(int) {
    return 0;
}
int HAL_GetBacklightTimeout(void) {
    return g_timeout_luz;
}
int HAL_SetBacklightTimeout(int segundos) {
    g_timeout_luz = segundos;
    return 1;
}
int HAL_GetVolume(void) {
    return g_volumen;
}
int HAL_SetVolume(int volumen) {
    g_volumen = volumen;
    return 1;
}
int HAL_BuzzerSound(int, int) {
    return 0;
}
int HAL_SleepNotifyRegister(void*, unsigned) {
    return 1;
}
int HAL_SleepNotifyRespond(int) {
    return 1;
}
int HAL_SetSysSleep(void) {
    Registra("sleep asked; not carried out");
    return 1;
}
int HAL_SetBacklight(int encendida) {
    Registra(encendida ? "backlight on" : "backlight off asked; the screen stays on");
    return 1;
}

int HAL_GetPressure(float* valor) {
    return Sin_Sensor(valor);
}
// The || binds tighter than the ?:, so a processor zone is tried first, then any zone at all, and
// only when both fail is the value zeroed.
int HAL_GetInternalTemperature(float* valor) {
    return Zona_Termica(&Es_Procesador, valor) || Zona_Termica(&Cualquiera, valor) ? 1 : Sin_Sensor(valor);
}
// Unlike the internal reading, this takes no zone of another type as a substitute.
int HAL_GetExternalTemperature(float* valor) {
    return Zona_Termica(&Es_Ambiente, valor) ? 1 : Sin_Sensor(valor);
}
int HAL_GetBatteryTemperature(float* valor) {
    // Needed here because the battery branch writes through the pointer itself.
    if (!valor) return 0;
    plat::TEstadoEnergia e;
    // The battery's own reading comes in tenths of a degree (287 becomes 28.7) and goes before a
    // thermal zone whose type holds "batt".
    if (Energia(e) && e.hay_temperatura) {
        *valor = static_cast<float>(e.temperatura_decimas) / 10.0f;
        return 1;
    }
    return Zona_Termica(&Es_Bateria, valor) ? 1 : Sin_Sensor(valor);
}
// The outside reading is preferred. When it fails it leaves 0 in the value, which a successful
// internal reading then overwrites.
int HAL_GetTemperature(float* valor) {
    return HAL_GetExternalTemperature(valor) || HAL_GetInternalTemperature(valor) ? 1 : 0;
}

int HAL_GetBatteryType(void) {
    return g_tipo_bateria;
}
int HAL_SetBatteryPack(int tipo) {
    g_tipo_bateria = tipo;
    return 1;
}
int HAL_GetBatteryStatus(void) {
    plat::TEstadoEnergia e;
    if (!Energia(e)) return -1;
    // Asked before the state is looked at, so a machine without a battery answers 0 and not the -1
    // of an unknown state.
    if (e.flag_bateria == plat::kSinBateria) return 0;
    switch (e.estado) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
        case 3:
            return 3;
    }
    return -1;
}
int HAL_GetBatteryLevel(void) {
    plat::TEstadoEnergia e;
    // A percentage above 100 stands for no known charge and becomes -1.
    if (!Energia(e) || e.porcentaje > 100) return -1;
    return e.porcentaje;
}

int HAL_GetCompass(float* rumbo) {
    return Sin_Sensor(rumbo);
}
int HAL_CompassStartCalibration(void) {
    return 0;
}
int HAL_CompassStopCalibration(void) {
    return 0;
}
// All three axes are zeroed, each of which may be null; the last call supplies the shared result
// 0.
int HAL_GetAccelerations(float* x, float* y, float* z) {
    Sin_Sensor(x);
    Sin_Sensor(y);
    return Sin_Sensor(z);
}
int HAL_GetLightLevel(void) {
    return -1;
}
int HAL_CheckGPSType(void) {
    return 0;
}
int HAL_GetStaticNavigation(void) {
    return g_navegacion_estatica;
}
int HAL_SetStaticNavigation(int activa) {
    g_navegacion_estatica = activa;
    return 1;
}

int HAL_GetUSBStatus(void) {
    return 0;
}
int HAL_GetUSBCablePC(void) {
    return 0;
}
int HAL_GetUSBMode(void) {
    return g_modo_usb;
}
// The mode is remembered for HAL_GetUSBMode although the port is left alone. Even the longest int,
// 11 characters, fits the 64-byte text.
int HAL_SetUSBMode(int modo) {
    char t[64];
    std::snprintf(t, sizeof t, "USB mode %d asked; not carried out", modo);
    Registra(t);
    g_modo_usb = modo;
    return 1;
}
int HAL_DisableUSBFunction(void) {
    Registra("USB function off asked; not carried out");
    return 1;
}
int HAL_IsANTPlus(void) {
    return 0;
}
int HAL_ConnectWirelessClient(void) {
    return 0;
}
int HAL_DisconnectWirelessClient(void) {
    return 0;
}
int HAL_SetWheel(float circunferencia) {
    g_rueda = circunferencia;
    return 1;
}
// Does for an int what Sin_Sensor does for a float; cadence and radar follow the same pattern.
int HAL_GetHRM(int* pulsaciones) {
    if (pulsaciones) *pulsaciones = 0;
    return 0;
}
int HAL_GetCadence(int* cadencia) {
    if (cadencia) *cadencia = 0;
    return 0;
}
int HAL_GetSpeed(float* velocidad) {
    return Sin_Sensor(velocidad);
}
int HAL_GetRadarProximity(int* distancia) {
    if (distancia) *distancia = 0;
    return 0;
}
int HAL_PowerShutdown(void) {
    Registra("shut-down asked; not carried out");
    return 1;
}
int HAL_PowerReboot(void) {
    Registra("reboot asked; not carried out");
    return 1;
}
// Answers 1 or 0, not a length as the version entry does, so a cut text cannot be told from the
// result.
int HAL_GetOSVersion(char* out, int cap) {
    struct utsname u {};
    if (!out || cap <= 0 || uname(&u) != 0) return 0;
    Copia_Texto(std::string(u.sysname) + " " + u.release, out, cap);
    return 1;
}
// Answers 0, unlike the sleep, reboot, shut-down and USB requests, which answer 1 though they too
// are only logged.
int HAL_UpdateFW(const char*) {
    Registra("firmware update asked; not carried out");
    return 0;
}

}  // extern "C"
