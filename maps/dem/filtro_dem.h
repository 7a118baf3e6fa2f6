// The filters that turn 16-bit elevation tiles (altitudes in metres) into pictures: TFiltroDibDem
// colours a tile with the engine-wide hypsometric gradient, shaded by the slope and with contour
// lines as the settings ask; TFiltroDibDemSombras makes the grey hill-shading picture of a tile.
// The raster cell cache applies them to every cell as it loads it, on its loader threads.
#pragma once
#include <cstdint>
#include <optional>

#include "graphics/bitmaps/dib_ig.h"

class TColorVariableParams;

// The four DEM settings the filters read at every use.
struct TAjustesDem {
    int salto = 0;          // "DEM"/"Salto_Color_Todo_DEM": colour step in metres
    int sombreado = 1;      // "DEM"/"Sombreado_Todo_DEM": 0 none, 1 top, 2 bottom, 3 left, 4 right
    bool curvas = false;    // "DEM"/"Pintar_Curvas_Nivel_DEM"
    bool sombras_aparte = false;  // "Mapa"/"DrawMapsShadingRelief": maps get a separate shading

    // The configured values (the defaults while no configuration exists).
    static TAjustesDem Configurados();
};

class TFiltroDibDemBase : public TFiltroDib {
  public:
    bool Necesita_Transformacion(int) override { return false; }
    int Bits_Salida() override { return 16; }
    bool Pasa_Sin_Cambio(int) override { return false; }

    // The sample as stored, in the host's order.
    int16_t Orden_Bytes(int16_t v) const {
        return lsb_primero ? v : static_cast<int16_t>((static_cast<uint16_t>(v) >> 8) | (static_cast<uint16_t>(v) << 8));
    }
    // The altitude put on its colour step (no-data as -1; 1 m as 2 m, the start of dry land).
    int16_t Cuantiza(int32_t altitud, int32_t salto) const;

    // The RGB565 picture of origen coloured by gradiente (the global hypsometric one when null).
    bool Colorea(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala,
                 TColorVariableParams* gradiente = nullptr);
    // The 8-bit grey hill-shading picture of origen.
    bool Sombrea_Grises(const TDibIG& origen, TDibIG& destino, double escala);

    bool lsb_primero = true;
    int32_t escala_altitud = 0;  // truncated (mean cell size in metres x 2)
    int32_t sin_datos = -9999;
    // Settings used instead of the configured ones (the inspection command), when set.
    std::optional<TAjustesDem> ajustes;

  protected:
    TAjustesDem Ajustes() const { return ajustes ? *ajustes : TAjustesDem::Configurados(); }
};

class TFiltroDibDem : public TFiltroDibDemBase {
  public:
    bool Necesita_Vecinas(int variante) override;
    // Variant 1 colours; any other makes the grey shading.
    bool Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala, TMonitorProc* monitor,
                int variante, const TMatriz3* transformacion) override;
};

class TFiltroDibDemSombras : public TFiltroDibDemBase {
  public:
    bool Necesita_Vecinas(int) override { return false; }
    bool Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala, TMonitorProc* monitor,
                int variante, const TMatriz3* transformacion) override;
};
