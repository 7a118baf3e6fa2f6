/*
 * Checks the TDibIG operations that build or change whole pictures: cuts, stretches, quarter
 * turns, row order, greys, filters and alpha. Most tests paint a small picture whose pixel values
 * give away their own coordinates, run one operation, then read single pixels back to see where
 * each came from. Refused input is checked through a false return or an unchanged picture. Each
 * test owns its bitmaps and shares no state with the others, but inside a test the steps often
 * build on the previous result, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/monitors/monitor_proc.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/tests/dib_prueba.h"

namespace {

// An n x m 24-bit picture whose pixel (x, y) is red x, green y, blue 7.
void Rejilla24(TDibIG& d, int ancho, int alto) {
    // An ASSERT in a helper returns from the helper alone, so the calling test carries on with an
    // unfilled picture after a failure here.
    ASSERT_TRUE(d.Crea(ancho, alto, 24));
    // The height may be negative to ask for the other row order, so the loop runs over its
    // absolute value. The y given to SetPixel counts stored rows, not rows as seen.
    for (int y = 0; y < (alto < 0 ? -alto : alto); ++y)
        for (int x = 0; x < ancho; ++x) d.SetPixel(x, y, TColorIG(x, y, 7), -1);
}

// Must stay the same formula as in Rejilla24: expectations name the source pixel through it.
TColorIG Celda(int x, int y) { return TColorIG(x, y, 7); }

TEST(Operaciones, CutNeverEnlarges) {
    TDibIG d;
    Rejilla24(d, 4, -4);
    TDibIG c;
    // Asks for 8 x 8 from a 4 x 4 source; the result is held to the source size, and its height
    // comes out negative.
    ASSERT_TRUE(d.Genera_SubTdib_dir(TRectIG(0, 0, 8, 8), TRectIG(0, 0, 4, 4), c, false, nullptr));
    EXPECT_TRUE(c.Es_Sistema());
    EXPECT_EQ(c.Width(), 4);
    EXPECT_EQ(c.Height(), -4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(c.GetPixel(x, y), Celda(x, y));

    // A reduction takes every second pixel.
    ASSERT_TRUE(d.Genera_SubTdib_dir(TRectIG(0, 0, 2, 2), TRectIG(0, 0, 4, 4), c, false, nullptr));
    // Target column 1 reads source column 1 * 4 / 2 = 2, hence Celda(2, 2) for pixel (1, 1).
    EXPECT_EQ(c.Width(), 2);
    EXPECT_EQ(c.GetPixel(1, 1), Celda(2, 2));
    EXPECT_EQ(c.GetPixel(1, 0), Celda(2, 0));

    // A source reaching past the picture leaves the missing part white.
    ASSERT_TRUE(d.Genera_SubTdib_dir(TRectIG(0, 0, 4, 4), TRectIG(2, 2, 6, 6), c, false, nullptr));
    // The source starts at (2, 2), so target (1, 1) is source (3, 3), the last real pixel. Target
    // (2, 0) would need source column 4, outside a picture 4 wide.
    EXPECT_EQ(c.GetPixel(0, 0), Celda(2, 2));
    EXPECT_EQ(c.GetPixel(1, 1), Celda(3, 3));
    EXPECT_EQ(c.GetPixel(2, 0), TColoresIG::F_White());
    EXPECT_EQ(c.GetPixel(0, 2), TColoresIG::F_White());
    EXPECT_EQ(c.GetPixel(3, 3), TColoresIG::F_White());

    // Three refusals: a source rectangle of zero width, a target of zero width, and a picture that
    // was never created.
    EXPECT_FALSE(d.Genera_SubTdib_dir(TRectIG(0, 0, 4, 4), TRectIG(1, 1, 1, 3), c, false, nullptr));
    EXPECT_FALSE(d.Genera_SubTdib_dir(TRectIG(0, 0, 0, 4), TRectIG(0, 0, 8, 8), c, false, nullptr));
    TDibIG vacio;
    EXPECT_FALSE(vacio.Genera_SubTdib_dir(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 4, 4), c, false, nullptr));
}

TEST(Operaciones, CutOfSubBytePixelsKeepsThePalette) {
    const uint32_t pal[2] = {0x000000, 0xFFFFFF};
    TDibIG d;
    ASSERT_TRUE(d.Crea(10, 2, 1, 2, pal));
    // Clears the indices first, so that the zero expected at (1, 0) of the cut is a known value.
    d.SetAllIndexs(0);
    // At one bit per pixel, columns 8 and 9 lie in the second byte of a row. The cut starts at
    // column 8, so (9, 1) must land on (1, 1) and (8, 0) on (0, 0). The unsigned 1u picks the
    // SetPixel that takes a raw index.
    d.SetPixel(9, 1, 1u);
    d.SetPixel(8, 0, 1u);
    TDibIG c;
    ASSERT_TRUE(d.Genera_SubTdib_dir(TRectIG(0, 0, 2, 2), TRectIG(8, 0, 10, 2), c, false, nullptr));
    EXPECT_EQ(c.Bits_Per_Pixel(), 1);
    EXPECT_EQ(c.GetPixelIndex(0, 0), 1u);
    EXPECT_EQ(c.GetPixelIndex(1, 0), 0u);
    EXPECT_EQ(c.GetPixelIndex(1, 1), 1u);
    EXPECT_EQ(c.GetPallete()[1], 0xFFFFFFu);
}

// Asks to stop once a given row has been reported.
struct MonitorCorta : TMonitorProc {
    int fila_corte;
    explicit MonitorCorta(int f) : fila_corte(f) {}
    void SetNpasos(int n) override {
        TMonitorProc::SetNpasos(n);
        // Compares for equality, so it depends on the operation reporting this exact row; a report
        // that jumped over it would not stop anything. The base class is called first to keep its
        // own count.
        if (n == fila_corte) Cancelar();
    }
};

TEST(Operaciones, LongOperationsReportAndStop) {
    TDibIG d;
    Rejilla24(d, 4, -4);
    TDibIG c;
    TMonitorProc m;
    ASSERT_TRUE(d.Genera_SubTdib_dir(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 4, 4), c, false, &m));
    // The total is the number of rows, while the progress is the zero-based index of the last row,
    // so a finished run of 4 rows ends at 3.
    EXPECT_EQ(m.n_total.load(), 4);
    EXPECT_EQ(m.n_hecho.load(), 3);

    // Stopped after row 2: the rows before it are filled, the rest stay white.
    MonitorCorta corta(2);
    // Row 2 is reported before it is copied, so the stop leaves rows 0 and 1 filled. As c still
    // held the full cut from the previous call, white in rows 2 and 3 also shows that the target
    // is whitened again at the start.
    EXPECT_FALSE(d.Genera_SubTdib_dir(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 4, 4), c, false, &corta));
    EXPECT_EQ(c.GetPixel(3, 1), Celda(3, 1));
    EXPECT_EQ(c.GetPixel(0, 2), TColoresIG::F_White());
    EXPECT_EQ(c.GetPixel(0, 3), TColoresIG::F_White());

    TMonitorProc parado;
    parado.Cancelar();
    TDibIG g;
    // Already cancelled on entry, yet g is created and filled with the background colour before
    // the call gives up. Had the turn copied anything, (0, 0) would hold Celda(0, 3), which is not
    // black.
    EXPECT_FALSE(d.Copia_Girando_NSEW(g, 'E', TColorIG(), false, TColoresIG::F_Black(), &parado));
    EXPECT_EQ(g.GetPixel(0, 0), TColoresIG::F_Black());
    TMonitorProc bien;
    EXPECT_TRUE(d.Copia_Girando_NSEW(g, 'E', TColorIG(), false, TColoresIG::F_Black(), &bien));
    EXPECT_EQ(bien.n_total.load(), 4);
}

TEST(Operaciones, StretchedCopies) {
    TDibIG s;
    Rejilla24(s, 2, 2);
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, 4, 24));
    // Black occurs nowhere in the source, whose blue is 7, so black afterwards means a pixel the
    // copy did not touch.
    d.SetAllPixels(TColoresIG::F_Black());
    // Same size: rows copied as they are, at the offset.
    ASSERT_TRUE(d.StretchDIBits(TRectIG(1, 1, 3, 3), TRectIG(0, 0, 2, 2), s));
    EXPECT_EQ(d.GetPixel(1, 1), Celda(0, 0));
    EXPECT_EQ(d.GetPixel(2, 2), Celda(1, 1));
    EXPECT_EQ(d.GetPixel(0, 0), TColoresIG::F_Black());
    EXPECT_EQ(d.GetPixel(3, 3), TColoresIG::F_Black());
    // Twice the size, nearest neighbour.
    ASSERT_TRUE(d.StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 2, 2), s));
    // Target column x reads source column x * 2 / 4, rounded down: 1 gives 0, while 2 and 3 give
    // 1.
    EXPECT_EQ(d.GetPixel(1, 0), Celda(0, 0));
    EXPECT_EQ(d.GetPixel(2, 1), Celda(1, 0));
    EXPECT_EQ(d.GetPixel(3, 3), Celda(1, 1));
    // Destination partly outside: clipped.
    ASSERT_TRUE(d.StretchDIBits(TRectIG(-2, -2, 6, 6), TRectIG(0, 0, 2, 2), s));
    // Clipping must not shift the scale. The target is 8 wide from -2, so column 0 is offset 2 and
    // reads 2 * 2 / 8 = 0, and column 3 is offset 5 and reads 5 * 2 / 8 = 1.
    EXPECT_EQ(d.GetPixel(0, 0), Celda(0, 0));
    EXPECT_EQ(d.GetPixel(3, 3), Celda(1, 1));
    // The source rectangle must lie in the source.
    EXPECT_FALSE(d.StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 3, 2), s));
    // Negative origins are refused for the source although the target may have them; an empty
    // source is refused as well.
    EXPECT_FALSE(d.StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(-1, 0, 1, 2), s));
    EXPECT_FALSE(d.StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 0, 2), s));
}

TEST(Operaciones, StretchKeepsPlaneAndColoursAcrossDepths) {
    TDibIG s;
    ASSERT_TRUE(s.Crea(2, 1, 16, 565));
    s.SetPixel(0, 0, uint32_t(0xF800));
    s.SetPixel(1, 0, uint32_t(0x001F));
    s.CreaAlphaBuffer();
    s.alphas[0] = 10;
    s.alphas[1] = 20;
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, 1, 16, 565));
    ASSERT_TRUE(d.StretchDIBits(TRectIG(0, 0, 4, 1), TRectIG(0, 0, 2, 1), s));
    // Only the source was given a plane, so the stretch has to create one in the target. Its
    // alphas follow the same column mapping as the pixels.
    ASSERT_NE(d.alphas, nullptr);
    EXPECT_EQ(d.GetPixelIndex(1, 0), 0xF800u);
    EXPECT_EQ(d.GetPixelIndex(2, 0), 0x001Fu);
    EXPECT_EQ(d.alphas[1], 10);
    EXPECT_EQ(d.alphas[3], 20);
    // Same size with a plane takes the per-pixel path and keeps the plane too.
    TDibIG m;
    ASSERT_TRUE(m.Crea(2, 1, 16, 565));
    ASSERT_TRUE(m.StretchDIBits(TRectIG(0, 0, 2, 1), TRectIG(0, 0, 2, 1), s));
    EXPECT_EQ(m.alphas[1], 20);

    // Red stays red from 16 to 24 bits.
    TDibIG t;
    ASSERT_TRUE(t.Crea(2, 1, 24));
    ASSERT_TRUE(t.StretchDIBits(TRectIG(0, 0, 2, 1), TRectIG(0, 0, 2, 1), s));
    // Five bits of full red widen to 31 * 8 = 248, not 255.
    EXPECT_EQ(t.GetPixel(0, 0), TColorIG(248, 0, 0));
    EXPECT_EQ(t.GetPixel(1, 0), TColorIG(0, 0, 248));
}

TEST(Operaciones, QuarterTurns) {
    const int n = 3;
    TDibIG d;
    ASSERT_TRUE(d.Crea(n, -n, 8, 256));
    // Each index spells its own position: 12 is column 2, row 1.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) d.SetPixel(x, y, uint32_t(x + 10 * y));
    struct Caso {
        char dir;
        int x, y;  // source pixel of target (j, i) = (1, 0)
    } casos[] = {{'N', 1, 0}, {'E', 0, 1}, {'S', 1, 2}, {'W', 2, 1}, {'x', 1, 0}};
    // For side n, target (j, i) reads (i, n-1-j) for 'E', (n-1-j, n-1-i) for 'S' and (n-1-i, j)
    // for 'W'. With (1, 0) and n = 3 that gives (0, 1), (1, 2) and (2, 1). An unknown letter
    // copies the picture unturned, like 'N'.
    for (const Caso& k : casos) {
        TDibIG g;
        ASSERT_TRUE(d.Copia_Girando_NSEW(g, k.dir, TColorIG(), false, TColoresIG::F_White(), nullptr));
        EXPECT_EQ(g.Height(), -n);
        EXPECT_EQ(g.GetPixelIndex(1, 0), d.GetPixelIndex(k.x, k.y)) << k.dir;
    }
    TDibIG e, w;
    ASSERT_TRUE(d.Copia_Girando_NSEW(e, 'E', TColorIG(), false, TColorIG(), nullptr));
    // The first pixel after 'E' is the source's (0, 2), whose index is 20. Turning back with 'W'
    // must then restore each pixel.
    EXPECT_EQ(e.GetPixelIndex(0, 0), 20u);
    ASSERT_TRUE(e.Copia_Girando_NSEW(w, 'W', TColorIG(), false, TColorIG(), nullptr));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) EXPECT_EQ(w.GetPixelIndex(x, y), d.GetPixelIndex(x, y));

    TDibIG r;
    ASSERT_TRUE(r.Crea(3, 2, 8));
    // Turns are made for square pictures; 3 x 2 is refused.
    EXPECT_FALSE(r.Copia_Girando_NSEW(w, 'E', TColorIG(), false, TColorIG(), nullptr));

    // The plane turns with its pixels; sub-byte pixels turn as raw values.
    TDibIG p;
    ASSERT_TRUE(p.Crea(2, 2, 16, 565));
    p.SetAllPixels(TColorIG());
    p.CreaAlphaBuffer();
    // One alpha byte goes with two bytes of pixel data, so half of BitsSize is cleared: 8 / 2 = 4
    // here.
    std::memset(p.alphas, 0, static_cast<size_t>(p.BitsSize() / 2));
    p.SetPixel(1, 0, TColoresIG::F_White(), 99);
    TDibIG pg;
    ASSERT_TRUE(p.Copia_Girando_NSEW(pg, 'S', TColorIG(), false, TColorIG(), nullptr));
    // A half turn sends (1, 0) of a 2 x 2 picture to (0, 1), and its alpha 99 goes with it.
    EXPECT_EQ(pg.GetPixelIndex(0, 1), 0xFFFFu);
    EXPECT_EQ(pg.alphas[1 * pg.BytesFilaAlphas() + 0], 99);
    TDibIG b;
    ASSERT_TRUE(b.Crea(2, 2, 1, 2));
    b.SetAllIndexs(0);
    b.SetPixel(0, 1, 1u);
    TDibIG bg;
    ASSERT_TRUE(b.Copia_Girando_NSEW(bg, 'E', TColorIG(), false, TColorIG(), nullptr));
    EXPECT_EQ(bg.GetPixelIndex(0, 0), 1u);
    EXPECT_EQ(bg.GetPixelIndex(0, 1), 0u);
}

TEST(Operaciones, RowOrderAndResize) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(1, 3, 16, 565));
    for (int y = 0; y < 3; ++y) d.SetPixel(0, y, uint32_t(100 + y));
    d.CreaAlphaBuffer();
    // Steps by BytesFilaAlphas because an alpha row may be longer than the width.
    for (int y = 0; y < 3; ++y) d.alphas[y * d.BytesFilaAlphas()] = static_cast<uint8_t>(y);
    // The height is already positive, so asking for that direction changes nothing. The next call
    // reverses the stored rows together with their alphas and negates the height, which puts 102
    // first.
    d.SetYDirection(true);
    EXPECT_EQ(d.Height(), 3);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 100u);
    d.SetYDirection(false);
    EXPECT_EQ(d.Height(), -3);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 102u);
    EXPECT_EQ(d.GetPixelIndex(0, 2), 100u);
    ASSERT_NE(d.alphas, nullptr);
    EXPECT_EQ(d.alphas[0], 2);
    EXPECT_EQ(d.alphas[2 * d.BytesFilaAlphas()], 0);
    // The hint stands for the height when given.
    d.SetYDirection(false, 5);
    // The height was already -3, but the hint's positive sign made the call turn the rows once
    // more. The result is 3, so the hint's size is not taken over.
    EXPECT_EQ(d.Height(), 3);
    // Turning the rows over keeps the picture's texture and its alpha-texture request.
    d.textura = 7;
    d.textura_hook = 3;
    d.pide_textura_alpha = true;
    d.SetYDirection(false);
    EXPECT_EQ(d.textura, 7u);
    EXPECT_EQ(d.textura_hook, 3);
    EXPECT_TRUE(d.pide_textura_alpha);
    // The 7 was made up for the check, so it is taken off before d is destroyed.
    d.textura = 0;

    TDibIG r;
    Rejilla24(r, 2, 2);
    // Same width and same absolute height: nothing is done, and the sign asked for is ignored.
    r.Resize(2, -2);
    EXPECT_EQ(r.Height(), 2);
    r.Resize(3, 1);
    EXPECT_EQ(r.Width(), 3);
    // A real resize asked for height 1 comes out as -1. The overlap of old and new size keeps its
    // pixels at the same stored positions.
    EXPECT_EQ(r.Height(), -1);
    EXPECT_EQ(r.GetPixel(0, 0), Celda(0, 0));
    EXPECT_EQ(r.GetPixel(1, 0), Celda(1, 0));
    r.Resize(1, 2);
    EXPECT_EQ(r.GetPixel(0, 0), Celda(0, 0));
    EXPECT_EQ(r.AHeight(), 2);
}

TEST(Operaciones, GreyLevels) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 1, 32));
    Pon_Crudos(d, {BGRA(255, 0, 0, 77), BGRA(0, 0, 255, 5)});
    TDibIG g;
    ASSERT_TRUE(d.ConvertDIB_Grises(g));
    // The weights fall on the stored bytes: 0.30 on blue.
    EXPECT_EQ(Pixel_Crudo(g, 0, 0), BGRA(76, 76, 76, 77));
    // Red gets the 0.11 weight here: 255 * 0.11 = 28.05, cut to 28. Alpha is carried over
    // unchanged.
    EXPECT_EQ(Pixel_Crudo(g, 1, 0), BGRA(28, 28, 28, 5));
    ASSERT_TRUE(d.ConvertDIB_Grises());
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), BGRA(76, 76, 76, 77));

    TDibIG t;
    ASSERT_TRUE(t.Crea(2, -1, 24));
    t.SetPixel(0, 0, TColoresIG::F_LtRed(), -1);
    t.SetPixel(1, 0, TColoresIG::F_White(), -1);
    ASSERT_TRUE(t.ConvertDIB_Grises());
    // In place, 24 bits become 8 bits with a grey palette in which entry 76 is 0x4C repeated.
    // Light red gives 76, so in this path 0.30 falls on red, and white ends at 254 rather than
    // 255.
    EXPECT_EQ(t.Bits_Per_Pixel(), 8);
    EXPECT_EQ(t.Height(), -1);
    EXPECT_EQ(t.GetPixelIndex(0, 0), 76u);
    EXPECT_EQ(t.GetPixelIndex(1, 0), 254u);
    EXPECT_EQ(t.GetPallete()[76], 0x4C4C4Cu);
    EXPECT_TRUE(t.EsSoloGrises());

    TDibIG p;
    ASSERT_TRUE(p.Crea(1, 1, 16, 565));
    p.SetPixel(0, 0, uint32_t(0xF800));
    p.CreaAlphaBuffer();
    p.alphas[0] = 42;
    TDibIG pg;
    ASSERT_TRUE(p.ConvertDIB_Grises(pg));
    EXPECT_TRUE(pg.Es_Sistema());
    EXPECT_EQ(pg.Bits_Per_Pixel(), 16);
    // Red's grey level (74 of 248): 74 in each 565 field.
    EXPECT_EQ(pg.GetPixelIndex(0, 0), 0x4A49u);
    ASSERT_NE(pg.alphas, nullptr);
    EXPECT_EQ(pg.alphas[0], 42);
}

TEST(Operaciones, Filters) {
    struct Invierte : TFiltroDib {
        bool acepta = true;
        // Doubles as the switch of the test: a filter that says it needs neighbours is not applied
        // by Aplica_Filtro, and the picture stays as it was.
        bool Necesita_Vecinas(int) override { return !acepta; }
        bool Necesita_Transformacion(int) override { return false; }
        bool Aplica(const TDibIG& o, TDibIG& d, TDibIG* const*, double, TMonitorProc*, int, const TMatriz3*) override {
            // The output starts as a copy of the input, which gives it the right size and depth
            // before its bytes are inverted.
            if (!d.Asigna(o)) return false;
            for (int i = 0; i < d.BitsSize(); ++i) d.GetBits()[i] = static_cast<uint8_t>(255 - d.GetBits()[i]);
            return true;
        }
        int Bits_Salida() override { return 0; }
        bool Pasa_Sin_Cambio(int) override { return false; }
    };
    auto filtro = std::make_shared<Invierte>();
    TDibIG d;
    Rejilla24(d, 2, 1);
    filtro->acepta = false;
    d.Aplica_Filtro(filtro);
    EXPECT_EQ(d.GetPixel(1, 0), Celda(1, 0));
    filtro->acepta = true;
    d.Aplica_Filtro(filtro);
    // Celda(1, 0) is (1, 0, 7), and 255 minus each value gives (254, 255, 248). A null filter
    // afterwards leaves this result alone.
    EXPECT_EQ(d.GetPixel(1, 0), TColorIG(254, 255, 248));
    d.Aplica_Filtro(nullptr);
    EXPECT_EQ(d.GetPixel(1, 0), TColorIG(254, 255, 248));
}

TEST(Operaciones, TransparencyByColour) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, 1, 24));
    d.SetPixel(0, 0, TColorIG(255, 0, 0), -1);
    d.SetPixel(1, 0, TColorIG(250, 5, 0), -1);
    d.SetPixel(2, 0, TColorIG(0, 0, 255), -1);
    TDibIG e;
    // Copied before d is changed, so the run with a tolerance starts from the same pixels.
    ASSERT_TRUE(e.Asigna(d));
    TDibIG::TParansTransparentColor t{TColorIG(255, 0, 0), 0};
    d.SetTransparentColor(t);
    EXPECT_EQ(d.Bits_Per_Pixel(), 32);
    // A matching pixel turns white with alpha 0; the others keep their colour and get alpha 255.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), BGRA(0, 5, 250, 255));
    EXPECT_EQ(Pixel_Crudo(d, 2, 0), BGRA(255, 0, 0, 255));
    t.tolerancia = 10;
    e.SetTransparentColor(t);
    // (250, 5, 0) differs from the key by 5 in red and 5 in green, within the tolerance of 10.
    EXPECT_EQ(Pixel_Crudo(e, 1, 0), 0x00FFFFFFu);
    EXPECT_EQ(Pixel_Crudo(e, 2, 0), BGRA(255, 0, 0, 255));

    TDibIG p;
    ASSERT_TRUE(p.Crea(1, 1, 16, 565));
    p.CreaAlphaBuffer();
    p.SetPixel(0, 0, TColorIG(255, 0, 0), 3);
    p.SetTransparentColor(t);
    EXPECT_EQ(p.Bits_Per_Pixel(), 16);
    // The pixel matches the key, but a 16-bit picture is left as it is, plane included.
    EXPECT_EQ(p.alphas[0], 3);

    TDibIG a;
    ASSERT_TRUE(a.Crea(2, 1, 24));
    a.SetPixel(0, 0, TColorIG(1, 2, 3), -1);
    a.SetPixel(1, 0, TColorIG(1, 2, 4), -1);
    ASSERT_TRUE(a.ConvertDIB_Alpha_conColTransp(TColorIG(1, 2, 3), 200));
    // Unlike SetTransparentColor, a match keeps its colour and only loses its alpha. The other
    // pixel, one step away in blue, gets the given 200.
    EXPECT_EQ(Pixel_Crudo(a, 0, 0), BGRA(3, 2, 1, 0));
    EXPECT_EQ(Pixel_Crudo(a, 1, 0), BGRA(4, 2, 1, 200));
    TDibIG ocho;
    ASSERT_TRUE(ocho.Crea(1, 1, 8, 2));
    EXPECT_FALSE(ocho.ConvertDIB_Alpha_conColTransp(TColorIG(), 200));
}

TEST(Operaciones, BackgroundFromTheBottomRightPixel) {
    TDibIG ancho;
    ASSERT_TRUE(ancho.Crea(65, 1, 24));
    // Pictures wider than the default limit are refused; the argument sets another limit, which
    // itself is still accepted.
    EXPECT_FALSE(ancho.Crea_Alphas_RightBottom());
    EXPECT_TRUE(ancho.Crea_Alphas_RightBottom(65));

    TDibIG d;
    Rejilla24(d, 3, 2);  // bottom-up: stored row 1 is the top row
    // Green goes into the last stored pixel, which gives the background colour, and into the
    // opposite corner. The call also reverses the rows, so (2, 1) is read back at (2, 0), (0, 0)
    // at (0, 1) and the untouched (1, 0) at (1, 1).
    d.SetPixel(2, 1, TColoresIG::F_LtGreen(), -1);
    d.SetPixel(0, 0, TColoresIG::F_LtGreen(), -1);
    ASSERT_TRUE(d.Crea_Alphas_RightBottom());
    EXPECT_EQ(d.Bits_Per_Pixel(), 32);
    EXPECT_EQ(d.Height(), -2);
    EXPECT_EQ(Pixel_Crudo(d, 2, 0), BGRA(0, 255, 0, 0));
    EXPECT_EQ(Pixel_Crudo(d, 0, 1), BGRA(0, 255, 0, 0));
    EXPECT_EQ(Pixel_Crudo(d, 1, 1), BGRA(7, 0, 1, 255));
    // A picture that already has alpha is refused.
    EXPECT_FALSE(d.Crea_Alphas_RightBottom());
}

TEST(Operaciones, PlaneFromTheRedChannel) {
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, 1, 16, 565));
    Pon_Crudos(d, {0xF800, 0x001F, 0x8000, 0x8000});
    TColorIG gris(200, 200, 200);
    TDibIG e;
    ASSERT_TRUE(e.Asigna(d));
    d.CreaAlphaCanalRojo(0, &gris);
    ASSERT_NE(d.alphas, nullptr);
    // Full red gives 255, not 31 * 8 = 248, while the half red 16 gives 16 * 8 = 128.
    EXPECT_EQ(d.alphas[0], 255);
    EXPECT_EQ(d.alphas[1], 0);
    EXPECT_EQ(d.alphas[2], 128);
    // The pixel becomes the given colour scaled by 1 - alpha / 255: black at alpha 255, the plain
    // grey at alpha 0.
    EXPECT_EQ(Pixel_Crudo(d, 0, 0), 0x0000u);
    EXPECT_EQ(Pixel_Crudo(d, 1, 0), gris.Col16bits_565());
    // 200 * (1 - 128 / 255) = 99.6: 99 in each channel.
    EXPECT_EQ(Pixel_Crudo(d, 2, 0), 0x630Cu);
    e.CreaAlphaCanalRojo(100, &gris);
    // The first argument is added to the alpha: 0 + 100 and 128 + 100. At 228 the grey shrinks to
    // 200 * 27 / 255 = 21, packed as 2, 5, 2, or 0x10A2.
    EXPECT_EQ(e.alphas[1], 100);
    EXPECT_EQ(e.alphas[2], 228);
    EXPECT_EQ(Pixel_Crudo(e, 2, 0), 0x10A2u);
    e.CreaAlphaCanalRojo(0, nullptr);
    // Without a colour the pixel turns black; it still held a dimmed grey from the call before.
    EXPECT_EQ(Pixel_Crudo(e, 1, 0), 0x0000u);

    TDibIG t;
    ASSERT_TRUE(t.Crea(1, 1, 24));
    t.CreaAlphaCanalRojo(0, nullptr);
    // At 24 bits no plane is made.
    EXPECT_EQ(t.alphas, nullptr);
}

}  // namespace
