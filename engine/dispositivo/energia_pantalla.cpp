#include "engine/dispositivo/energia_pantalla.h"

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "engine/dispositivo/estado_bateria.h"
#include "engine/dispositivo/hal.h"
#include "platform/pantalla.h"

namespace {

class TDriverSinEscape : public IDriverPantalla {
  public:
    bool Soporta_Gestion_Energia() override { return false; }
    bool Estado_Energia(int&) override { return false; }
};

}  // namespace

IDriverPantalla& Driver_Pantalla_Sistema() {
    static TDriverSinEscape d;
    return d;
}

TEnergiaPantalla& EnergiaPantalla() {
    static TEnergiaPantalla p;
    return p;
}

TEnergiaPantalla::TEnergiaPantalla(TFuncionesHAL* hal, IDriverPantalla* driver, TCacheBateria* bateria)
    : hal_(hal ? hal : &FuncionesHAL()),
      driver_(driver ? driver : &Driver_Pantalla_Sistema()),
      bateria_(bateria ? bateria : &CacheBateria()) {}

void TEnergiaPantalla::Inicia() {
    if (escape_no_soportado_ || driver_->Soporta_Gestion_Energia()) return;
    escape_no_soportado_ = true;
    RegistraComun("ExtEscape error in Init. (QUERYESCSUPPORT) ", true);
}

void TEnergiaPantalla::Enciende() {
    Inicia();
    if (escape_no_soportado_) return;
    if (hal_->HAL_Video_PowerOn) hal_->HAL_Video_PowerOn();
    apagada_ = false;
}

void TEnergiaPantalla::Apaga() {
    Inicia();
    if (escape_no_soportado_) return;
    if (hal_->HAL_SetBacklight) hal_->HAL_SetBacklight(0);
    if (hal_->HAL_Video_PowerOff) hal_->HAL_Video_PowerOff();
    apagada_ = true;
}

bool TEnergiaPantalla::EstaEncendida(bool forzar) {
    if (!forzar && !apagada_) return true;
    int estado = 0;
    // A driver that cannot tell leaves what the engine knows: the screen is off only when the engine
    // switched it off (taking a failed query for "off" would stop every repaint for good).
    if (!driver_->Estado_Energia(estado)) return !apagada_;
    const bool encendida = estado == 1 || estado == 2;
    apagada_ = !encendida;
    return encendida;
}

bool TEnergiaPantalla::Despierta() {
    if (EstaEncendida(true)) return false;
    Enciende();
    if (hal_->HAL_SetBacklight) hal_->HAL_SetBacklight(1);
    return true;
}

void TEnergiaPantalla::Retroiluminacion(bool encendida) {
    if (encendida) {
        ultima_actividad_ = GetTickCountAdv();
        if (!luz_pedida_) {
            plat::Mantiene_Pantalla_Encendida(true);
            luz_pedida_ = true;
        }
    } else if (luz_pedida_) {
        plat::Mantiene_Pantalla_Encendida(false);
        luz_pedida_ = false;
    }
}

bool TEnergiaPantalla::Actividad() {
    TCriticalSectionKVXEntra g(lock_);
    ultima_actividad_ = GetTickCountAdv();
    return apagada_ ? Despierta() : false;
}

void TEnergiaPantalla::Comprueba_Inactividad(unsigned segundos, bool solo_bateria) {
    TCriticalSectionKVXEntra g(lock_);
    const uint64_t t64 = static_cast<uint64_t>(segundos) * 1000;
    // A timeout beyond the tick counter's range never runs out.
    if (t64 > UINT32_MAX) return;
    const uint32_t t = static_cast<uint32_t>(t64);
    const uint32_t ahora = GetTickCountAdv();
    if (ahora < t || ultima_actividad_ >= ahora - t) return;
    bool externa = false;
    int porcentaje = 0, nivel = 0;
    if (!solo_bateria || (Get_Estado_Bateria(*bateria_, externa, porcentaje, nivel) && !externa)) {
        Apaga();
        ultima_actividad_ = ahora;
    } else {
        Actividad();
    }
}
