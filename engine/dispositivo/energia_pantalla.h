// The screen's power: switching the display on and off through the hardware library, asking the
// display driver for its power state, holding the backlight on through a power requirement, and
// turning the screen off after a time without activity. The display driver's power-management
// escapes have no form on this system (the default driver says so), so the engine's own switching
// stays off after one log line; the backlight requirement holds the desktop's screen saver off.
#pragma once
#include <cstdint>

#include "base/threads/critical_section.h"

struct TFuncionesHAL;
struct TCacheBateria;

// The display driver's power management.
class IDriverPantalla {
  public:
    virtual ~IDriverPantalla() = default;
    // Whether the driver supports the power-management escape.
    virtual bool Soporta_Gestion_Energia() = 0;
    // The driver's power state (1 on, 2 stand-by, 4 off); false when the query fails.
    virtual bool Estado_Energia(int& estado) = 0;
};
// This system's: no escape.
IDriverPantalla& Driver_Pantalla_Sistema();

class TEnergiaPantalla {
  public:
    // The hardware table, the driver and the battery cache; the engine-wide ones when null.
    explicit TEnergiaPantalla(TFuncionesHAL* hal = nullptr, IDriverPantalla* driver = nullptr,
                              TCacheBateria* bateria = nullptr);
    TEnergiaPantalla(const TEnergiaPantalla&) = delete;
    TEnergiaPantalla& operator=(const TEnergiaPantalla&) = delete;

    void Inicia();
    void Enciende();
    void Apaga();
    bool EstaEncendida(bool forzar);
    bool Despierta();
    void Retroiluminacion(bool encendida);
    bool Actividad();
    void Comprueba_Inactividad(unsigned segundos, bool solo_bateria);

    bool Escape_No_Soportado() const { return escape_no_soportado_; }
    bool Apagada() const { return apagada_; }
    bool Luz_Pedida() const { return luz_pedida_; }
    uint32_t Ultima_Actividad() const { return ultima_actividad_; }

  private:
    TFuncionesHAL* hal_;
    IDriverPantalla* driver_;
    TCacheBateria* bateria_;
    bool escape_no_soportado_ = false;
    uint32_t ultima_actividad_ = UINT32_MAX;
    bool apagada_ = false;
    bool luz_pedida_ = false;
    TCriticalSectionKVX lock_;
};

// The engine-wide screen object.
TEnergiaPantalla& EnergiaPantalla();
