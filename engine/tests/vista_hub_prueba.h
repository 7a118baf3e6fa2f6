// A data hub beside a map view in UTM zone 31 over an RGB565 memory picture, 1 pixel a metre
// around lon 2.5, lat 41.4, with the element subsystem and the built datum file: what the tests of
// the mobiles' painting and of the hub's map-view queries share.
#pragma once
#include <memory>

#include "elements/elementos_inicio.h"
#include "engine/datos/datos_quorvgps.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "viewer/tests/vista_prueba.h"

class VistaHub : public VistaPrueba {
  protected:
    void SetUp() override {
        VistaPrueba::SetUp();
        Elementos_Inicia();
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        static TProyeccion p;
        ASSERT_TRUE(p.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        dc().Set_Proyeccion(p);
        Centra(1.0f);
        Blanco();
        raiz = std::make_unique<TElementoGPS>(TOG_Visor, nullptr);
        hub = std::make_unique<TDatos_QuorvGPS_Pocket>(raiz.get());
    }
    void TearDown() override {
        hub.reset();
        raiz.reset();
        Elementos_Libera();
        VistaPrueba::TearDown();
    }
    void Centra(float escala) {
        ASSERT_TRUE(dc().Centra_En_Coord_Pixel(Centro(), nullptr, escala, nullptr));
        ASSERT_TRUE(dc().Recalcula_Matrices());
    }
    static TPuntoCoord Centro() {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.5, 41.4));
        return c;
    }
    // The centre's pixel, and the position and pixel at an offset from it.
    TPointIG C() {
        TPointIG c;
        EXPECT_TRUE(dc().Coord_a_Pixel(Centro(), c));
        return c;
    }
    TPuntoCoord En(int dx, int dy) {
        TPuntoCoord p;
        EXPECT_TRUE(dc().Pixel_a_Coord(TPointIG(C().x + dx, C().y + dy), p));
        return p;
    }
    TPointIG Px(int dx, int dy) { return TPointIG(C().x + dx, C().y + dy); }
    void Blanco() {
        dc().SetPen(TColorIG(255, 255, 255), 1, 0);
        dc().SetBrush(TColorIG(255, 255, 255));
        dc().Rectangle(TRectIG(0, 0, W, H));
    }
    // A pixel at an offset from the centre, in 565 precision.
    uint32_t P(int dx, int dy) { return dc().GetPixel(Px(dx, dy)).Palabra() & 0xF8FCF8u; }
    static uint32_t K(const TColorIG& c) { return c.Palabra() & 0xF8FCF8u; }
    static uint32_t Blanca() { return K(TColorIG(255, 255, 255)); }

    std::unique_ptr<TElementoGPS> raiz;
    std::unique_ptr<TDatos_QuorvGPS_Pocket> hub;
};
