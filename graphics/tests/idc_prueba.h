// A drawing context on either back-end for the primitive and text tests: the rasteriser over a
// 16-bit bitmap of its own, or the drawing layer's device context on a 24-bit memory section.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "platform/draw/dibujo.h"
#include "platform/draw/objetos.h"

enum class Fondo { Rasterizer, Contexto };

inline const char* Nombre_Fondo(Fondo f) { return f == Fondo::Rasterizer ? "Rasterizer" : "Contexto"; }

class Lienzo_IDC {
public:
    static constexpr int W = 120, H = 80;
    explicit Lienzo_IDC(Fondo f) : fondo(f) {
        if (f == Fondo::Rasterizer) {
            EXPECT_TRUE(dib.Crea(W, H));
            dc.BeginPaint(dib);
        } else {
            plat::TInfoDib info;
            info.cab.ancho = W;
            info.cab.alto = -H;
            info.cab.bits = 24;
            void* px = nullptr;
            sup = plat::Superficie_Crea_Seccion(nullptr, info, 0, &px);
            mdc = plat::Contexto_Crea_Compatible(nullptr);
            antes = plat::Contexto_Selecciona(mdc, sup);
            dc.BeginPaint(mdc);
            dc.SetViewSize(W, H);
        }
        dc.SetBrush(TColoresIG::F_White());
        dc.SetPen(TColoresIG::F_White(), 1, 0);
        dc.Rectangle(TRectIG(0, 0, W, H));
        dc.SetBkMode(1);
    }
    ~Lienzo_IDC() {
        dc.EndPaint();
        if (mdc) {
            plat::Contexto_Selecciona(mdc, antes);
            plat::Contexto_Borra(mdc);
            plat::Superficie_Borra(sup);
        }
    }
    // The pixel as a colour word, reduced to what RGB565 keeps so both back-ends compare alike.
    uint32_t P(int x, int y) { return dc.GetPixel(TPointIG(x, y)).Palabra() & 0xF8FCF8u; }
    static uint32_t C(const TColorIG& c) { return c.Palabra() & 0xF8FCF8u; }
    bool Blanco(int x, int y) { return P(x, y) == C(TColoresIG::F_White()); }
    int Tintados(const TRectIG& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += !Blanco(x, y);
        return n;
    }

    Fondo fondo;
    IDC dc;
    TDibIGrasterizable dib;
    plat::TSuperficie* sup = nullptr;
    plat::TSuperficie* antes = nullptr;
    plat::TContexto* mdc = nullptr;
};

class IDCAmbos : public ::testing::TestWithParam<Fondo> {
protected:
    void SetUp() override { l = std::make_unique<Lienzo_IDC>(GetParam()); }
    void TearDown() override { l.reset(); }
    IDC& dc() { return l->dc; }
    std::unique_ptr<Lienzo_IDC> l;
};
