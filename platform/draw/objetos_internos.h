// The pen, brush and font records of the drawing layer, shared by its source files only.
#pragma once
#include <cstdint>

#include "platform/draw/objetos.h"
#include "platform/draw/superficie_interna.h"

namespace plat {

struct TFuenteFT;

class TObjetoDibujo {
public:
    enum Tipo { PLUMA = 0, BROCHA = 1, FUENTE = 2 };
    explicit TObjetoDibujo(Tipo t) : tipo(t) {}
    ~TObjetoDibujo();
    Tipo tipo;
    bool stock = false;
    int selecciones = 0;  // contexts holding it selected
    // Pen and brush.
    int estilo = 0;
    int ancho = 1;
    uint32_t color = 0;
    bool hueca = false;
    // Font.
    LOGFONTW lf;
    TFuenteFT* ft = nullptr;
};

// The object of that kind in effect: the selected one or the default.
TObjetoDibujo* Objeto_Efectivo(TContexto* dc, int tipo);
// Loads the face for a font record (fontconfig, then FreeType); false when none.
bool Fuente_Carga(TObjetoDibujo& f);
void Fuente_Libera(TObjetoDibujo& f);

// Fills [x0, x1) of row y in the colour, cut to the surface.
void Span_Color(TSuperficie* s, int x0, int x1, int y, uint32_t color);
// Fills a polygon by the alternate rule, pixel centres inside.
void Rellena_Poligono(TSuperficie* s, const TPunto* pts, int n, uint32_t color);

}  // namespace plat
