// Colour values painted into a property cell, on the software rasteriser.
#include <gtest/gtest.h>

#include "elements/campos/val_campo.h"
#include "elements/tests/prueba_elementos.h"
#include "graphics/tests/idc_prueba.h"

namespace {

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
    elegido.valor = static_cast<double>(TColoresIG::F_LtBlue().Palabra());
    EXPECT_TRUE(e.PintaPropiedad(l.dc, otra, fondo, texto, 709, &elegido, false));
    EXPECT_EQ(l.Tintados(otra), 0);

    TValCampo numero(5, "", nullptr);
    EXPECT_FALSE(e.PintaPropiedad(l.dc, otra, fondo, texto, 300, &numero, true));
}

}  // namespace
