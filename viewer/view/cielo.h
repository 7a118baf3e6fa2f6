// Drawing services of the map view on its drawing context: the sky and horizon above the ground
// of the 3D view, icons centred on a point at the user's icon scale, 3D point symbols through the
// OpenGL driver, and the one-line message strip of the fleet display.
#pragma once
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/colors/color_ig.h"
#include "viewer/view/idc_quorvgps.h"

class TDibIGyMask;
class IDC;

// The sky picture, read once per viewer and kept in RGB565.
class TCieloFondo {
  public:
    TCieloFondo() = default;
    ~TCieloFondo();
    TCieloFondo(const TCieloFondo&) = delete;
    TCieloFondo& operator=(const TCieloFondo&) = delete;

    TDibIG* Imagen = nullptr;  // owned; null until first use
    bool Cargada = false;
    TColorIG Color_Abajo;
    TColorIG Color_Arriba;
};

// 0 plain colour, 1 vertical gradient, 2 picture, 3 night (night vision wins over the setting).
int Tipo_Cielo();
TColorIG Color_Horizonte_Cielo(const TCieloFondo& cielo);
TColorIG Color_Cielo_Alto(const TCieloFondo& cielo);

void Carga_Cielo(TCieloFondo& cielo);
void Pinta_Cielo(TCieloFondo& cielo, IDC_QuorvGPS& dc);
// The horizontal shift of the sky picture in a band of that width at a view rotation: the picture
// repeats four times per full turn.
int Desfase_Cielo(float rotacion, int ancho);
// Draws the icon centred on the point and returns the drawn width. With con_fondo the icon's
// rectangle is filled white first.
int Pinta_Icono_Escalado(IDC& dc, const TPointIG& centro, TDibIGyMask& icono, bool limita_32, int minimo,
                         bool con_fondo = false);
// The drawn size of an icon of that size on that screen.
TSizeIG Tamano_Icono_Escalado(int ancho, int alto, int factor_pantalla, bool limita_32, int minimo);
void Pinta_Punto_3D(IDC_QuorvGPS& dc, const vector3D& p, TDibIG& icono, int flags);
void Pinta_Aviso(IDC& dc, const TRectIG& r, const char* texto, const char* estado);
