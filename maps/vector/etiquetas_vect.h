// Road-name labels of vector cells: the pieces of one named road drawn in a cell are collected
// into one screen path, and its name (with a one-way mark) is laid glyph by glyph along it, each
// glyph turned to follow its segment. Point labels are written beside their icons.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"

class IDC;

// The glyph font road names are written with. Glyph cells are (0, 0, w, h); the transform takes
// a cell to the screen.
class TFuenteGlifos {
  public:
    virtual ~TFuenteGlifos() = default;
    virtual TSizeIG Extension(const char16_t* texto) = 0;
    // Draws the glyph; its advance in pixels.
    virtual int Dibuja_Glifo(IDC& dc, char16_t c, const TMatriz3& celda_a_pantalla) = 0;
};

// The process-wide road-name font, made on the first road label ("arial" at 16 pixels times the
// context's pixel scale); null when it cannot be made. Drawing thread only.
TFuenteGlifos* Fuente_Etiquetas(IDC& dc);
void Libera_Fuente_Etiquetas();
// Puts another font in its place (tests); the previous one is freed.
void Pon_Fuente_Etiquetas(std::unique_ptr<TFuenteGlifos> f);
// Selects the point-label font (the face of "Balizas"/"Fuente") and colours.
void Pon_Fuente_Etiquetas_Puntos(IDC& dc, const char* cara, bool noche);

class TEtiquetaRecorrido {
  public:
    static constexpr int kCapacidad = 100;
    static constexpr int kMaxPuntosEtiqueta = 40;

    // One drawn road piece; may flush the path first.
    void Anyade_Tramo(IDC& dc, const TPointIG* pts, int n, const char* texto, int ancho, const TRectIG& vista,
                      int sentido, int codepage);
    // Fits and writes the collected path's label; true when placement ran.
    bool Pinta(IDC& dc, const TRectIG& vista, int codepage);
    void Vacia();
    // What the path holds (tests and the flush).
    int Num_Puntos() const { return cuenta_; }
    const TPointIG* Puntos() const { return puntos_.data(); }
    int Sentido() const { return sentido_; }
    const char* Texto_Impresion() const { return texto_impresion_; }
    const char* Ultimo_Escrito() const { return ultimo_escrito_; }

  private:
    void Descarga(IDC& dc, const TRectIG& vista, int codepage);

    std::vector<TPointIG> puntos_;
    int cuenta_ = 0;
    int ancho_ = 0;
    const char* texto_impresion_ = nullptr;
    const char* texto_calle_ = nullptr;
    const char* ultimo_escrito_ = nullptr;
    int sentido_ = -2;
};
