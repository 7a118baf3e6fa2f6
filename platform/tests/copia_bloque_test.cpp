/*
 * Copies a 2 by 2 block one pixel away in six directions within a 4 by 4 surface of distinct
 * values, then compares the target with a snapshot taken before the copy.
 */
#include <gtest/gtest.h>

#include "platform/draw/dibujo.h"

namespace {

using namespace plat;

// A top-down 32-bit section in a memory context.
struct Seccion {
    TContexto* dc = nullptr;
    TSuperficie* s = nullptr;
    TSuperficie* antes = nullptr;
    uint32_t* px = nullptr;
    Seccion(int ancho, int alto) {
        TInfoDib info;
        info.cab.ancho = ancho;
        info.cab.alto = -alto;
        info.cab.bits = 32;
        void* p = nullptr;
        dc = Contexto_Crea_Compatible(nullptr);
        s = Superficie_Crea_Seccion(nullptr, info, 0, &p);
        px = static_cast<uint32_t*>(p);
        antes = Contexto_Selecciona(dc, s);
    }
    ~Seccion() {
        // The surface is deselected before the context is deleted and is itself freed last, so
        // neither goes while the other still uses it.
        Contexto_Selecciona(dc, antes);
        Contexto_Borra(dc);
        Superficie_Borra(s);
    }
};

// Moving a block within one surface: every pixel gets the one that was at its source before the copy.
TEST(CopiaBloque, OverlapWithinOneSurface) {
    struct Caso {
        int dx, dy;
    } casos[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}};
    for (const Caso& c : casos) {
        Seccion s(4, 4);
        for (int i = 0; i < 16; ++i) s.px[i] = static_cast<uint32_t>(i + 1);
        uint32_t antes[16];
        for (int i = 0; i < 16; ++i) antes[i] = s.px[i];
        ASSERT_TRUE(Contexto_Copia_Bloque(s.dc, 1 + c.dx, 1 + c.dy, 2, 2, s.dc, 1, 1));
        // For (1, 1), index 10 must take the 6 from index 5, while index 15 needs the 11 that
        // index 10 held. A plain forward copy would overwrite it first.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(s.px[(1 + c.dy + y) * 4 + 1 + c.dx + x], antes[(1 + y) * 4 + 1 + x])
                    << c.dx << "," << c.dy << " at " << x << "," << y;
    }
}

}  // namespace
