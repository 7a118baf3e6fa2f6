// Colour values painted into a property cell, on the software rasteriser.
#include <gtest/gtest.h>

#include "elements/campos/val_campo.h"
#include "elements/tests/prueba_elementos.h"
#include "graphics/icons/dib_ig_mask.h"
#include "graphics/tests/idc_prueba.h"

namespace {

// Paints property values into cells through PintaPropiedad and judges the result by reading pixels
// back from a rasterised canvas. Colour values come first: a plain one fills its cell, one with a
// text leaves it blank. Icons follow, drawn into a cell lower than the icon and into a taller one.
// Each icon drawing starts on a fresh canvas, so pixels left by an earlier one cannot satisfy a
// check.
class Pintura : public ElementosPrueba {};

TEST_F(Pintura, AColourFillsTheCellAndANamedChoiceDoesNot) {
    TElementoGPS e(2, nullptr);
    EXPECT_TRUE(e.HayPintaPropiedad(709));
    EXPECT_FALSE(e.HayPintaPropiedad(300));
    Lienzo_IDC l(Fondo::Rasterizer);
    TColorIG fondo = TColoresIG::F_White(), texto = TColoresIG::F_Black();
    const TRectIG celda(10, 10, 30, 20);

    TValCampo rojo(static_cast<double>(TColoresIG::F_LtRed().Palabra()), "", nullptr);
    EXPECT_TRUE(e.PintaPropiedad(l.dc, celda, fondo, texto, 709, &rojo, true));
    EXPECT_EQ(l.P(15, 15), Lienzo_IDC::C(TColoresIG::F_LtRed()));
    EXPECT_TRUE(l.Blanco(35, 15));

    // "Transparent" and its like are choices, not colours: nothing is filled.
    const TRectIG otra(40, 10, 60, 20);
    TValCampo elegido(16777215.0, "DuvidAZI 54", nullptr);
    // The number becomes a visible blue, so a fill made in spite of the text would show up in the
    // count of tinted pixels.
    elegido.valor = static_cast<double>(TColoresIG::F_LtBlue().Palabra());
    // True although no pixel changes: the result does not tell whether the cell was filled.
    EXPECT_TRUE(e.PintaPropiedad(l.dc, otra, fondo, texto, 709, &elegido, false));
    EXPECT_EQ(l.Tintados(otra), 0);

    TValCampo numero(5, "", nullptr);
    EXPECT_FALSE(e.PintaPropiedad(l.dc, otra, fondo, texto, 300, &numero, true));
}

// An element whose every field is an icon.
class TElemIcono : public TElementoGPS {
  public:
    TElemIcono() : TElementoGPS(2, nullptr) {}
    TEnumTipoMagnitudes Magnitud_Campo(TEnumCampo) override { return 19; }
};

TEST_F(Pintura, AnIconIsScaledIntoALowCellAndDrawnWholeInATallOne) {
    TElemIcono e;
    TDibIGyMask icono;
    ASSERT_TRUE(icono.Crea(10, 20, 24, false));
    icono.Dib().SetAllPixels(TColoresIG::F_LtRed());
    TValCampo v(0, "pin.png", &icono);
    TColorIG fondo = TColoresIG::F_LtGray(), texto = TColoresIG::F_Black();
    const uint32_t rojo = Lienzo_IDC::C(TColoresIG::F_LtRed()), gris = Lienzo_IDC::C(TColoresIG::F_LtGray());
    {
        Lienzo_IDC l(Fondo::Rasterizer);
        EXPECT_TRUE(e.PintaPropiedad(l.dc, TRectIG(0, 0, 50, 10), fondo, texto, 1, &v, false));
        // Height 10 of 20: five pixels wide at the corner, the rest of the cell in the background.
        EXPECT_EQ(l.P(2, 5), rojo);
        EXPECT_EQ(l.P(7, 5), gris);
        // Row 12 lies below the cell, which ends at 10; at its full height of 20 the icon would
        // have reached it.
        EXPECT_TRUE(l.Blanco(2, 12));
    }
    {
        Lienzo_IDC l(Fondo::Rasterizer);
        EXPECT_TRUE(e.PintaPropiedad(l.dc, TRectIG(0, 0, 50, 30), fondo, texto, 1, &v, false));
        EXPECT_EQ(l.P(30, 25), gris);
        // The probes fit a 10 by 20 icon whose first pixel is (1, 1): it covers columns 1 to 10
        // and rows 1 to 20, so (11, 21) is already background.
        EXPECT_EQ(l.P(1, 1), rojo);
        EXPECT_EQ(l.P(10, 20), rojo);
        EXPECT_EQ(l.P(11, 21), gris);
    }
    {
        // A magenta background is not filled.
        Lienzo_IDC l(Fondo::Rasterizer);
        TColorIG magenta = TColoresIG::F_Magenta();
        EXPECT_TRUE(e.PintaPropiedad(l.dc, TRectIG(0, 0, 50, 30), magenta, texto, 1, &v, false));
        // (30, 5) is inside the cell but right of the icon, so only a background fill could have
        // coloured it.
        EXPECT_TRUE(l.Blanco(30, 5));
    }
}

}  // namespace
