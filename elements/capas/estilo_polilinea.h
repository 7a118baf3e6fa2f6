// TEstiloPolilinea: how a line, area or point is drawn; a polyline may carry its own, and a layer
// holds one for the day and one for the night.
#pragma once
#include <cstdint>

#include "graphics/colors/color_ig.h"

class TDibIG;

// Unset values: colours 0xff000000 or above, negative numbers.
struct TEstiloPolilinea {
    TColorIG Color_Linea{0xFFFFFFFFu};
    TColorIG Color_Relleno{0xFFFFFFFFu};  // areas, and the second colour of double line styles
    int8_t Estilo_Relleno = -1;           // 0 solid, 1 clear (outline only)
    int16_t Estilo_Pluma = -1;            // line style of IDC::SetPen
    int16_t Alpha_Relleno = -1;           // 0..254 blend, above (and -1) opaque
    int32_t Ancho_Pluma = -1;             // pixels
    float Ancho_Metros = -1.0f;           // on the ground
    TDibIG* Icono = nullptr;              // not owned: drawn for a one-point polyline
    float Escala_Limite = 0;              // above 0: drawn only while metres per pixel <= it
    float Altitud = -9999.0f;             // the polyline's altitude when above -9998
    float Reserva = -9999.0f;

    static bool Color_Sin_Fijar(const TColorIG& c) { return c.Palabra() >= 0xff000000u; }
};
