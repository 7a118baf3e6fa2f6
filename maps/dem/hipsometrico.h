// TColorVariableHipsometrico: the engine-wide gradient of altitudes (hypsometric colours), read from
// the ".hipcolrs" file the settings name or set to the built-in table. The engine creates the one
// instance at start-up and releases it at its close; the DEM colouring filter colours every
// elevation tile with it.
#pragma once
#include "graphics/colors/color_variable.h"

class TColorVariableHipsometrico : public TColorVariableParams {
  public:
    // The hypsometric table (or, with hipsometrico false, the rainbow).
    void Pon_Hipsometrico(bool hipsometrico = true);
    // The hypsometric table over the range 0 to 4000 m.
    void Carga_Defecto() override;
    // Writes the gradient to the configured file; the write's result.
    bool Guarda_Config() override;
    // Reads the configured file; the built-in table when it cannot be read.
    void Carga_Config();

    // "Colores"/"Hypsometric_Colors" (default "default.hipcolrs") in the application data folder.
    static TStringNomFitx Fichero_Config();
};

// The global gradient: none until created.
TColorVariableHipsometrico* Hipsometrico();
void Crea_Hipsometrico();
void Libera_Hipsometrico();
