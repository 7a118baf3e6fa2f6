/*
 * Checks the glyph atlas fonts from building to drawing: atlases are made from a face, saved as
 * glf files, read back, measured, copied into 16-bit bitmaps and drawn with OpenGL. The fixture
 * points the program folder at a scratch folder, so the files land in its "symbols" sub-folder and
 * can be inspected or replaced there. Expected values are worked out from the atlas's own boxes
 * and pixels, not from stored pictures. Drawing is checked first on a table of recorded GL calls,
 * whose quads are gathered in file-level variables, and at the end on Mesa's real output.
 */
#include "graphics/fonts/font_glf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/tests/carpeta_prueba.h"
#include "graphics/dc/idc.h"
#include "graphics/opengl/gl_tipos.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/tests/gl_falso.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "graphics/tests/mesa_prueba.h"

namespace {

// The program folder moves into the test's own folder, with its "symbols" sub-folder.
class FontGLFTest : public CarpetaPrueba {
  protected:
    // The base set-up comes first because Ruta needs its folder. The old program path is kept as a
    // copy before it is replaced; the setter is given a program name inside the folder, not the
    // folder alone.
    void SetUp() override {
        CarpetaPrueba::SetUp();
        anterior_ = TStringNomFitx::Ret_Path_Exe().c_str();
        ::mkdir(Ruta("symbols").c_str(), 0755);
        TStringNomFitx::Set_this_Path_Exe(Ruta("Zelnor").c_str());
    }
    void TearDown() override {
        // The saved value is a folder, so a program name is added again. An empty one means there
        // was nothing to restore. The path goes back before the base class tears down its folder.
        if (!anterior_.empty()) TStringNomFitx::Set_this_Path_Exe((anterior_ + "/Zelnor").c_str());
        CarpetaPrueba::TearDown();
    }
    std::string Glf(const char* cara) { return Ruta(std::string("symbols/") + cara + ".glf"); }
    std::string anterior_;
};

// For 16-bit bitmaps only: two bytes a pixel, low byte first. The row offset is widened before the
// product.
uint16_t Pixel16(const TDibIG& d, int x, int y) {
    const uint8_t* p = d.GetBits() + static_cast<intptr_t>(y) * d.LineSizeBytes() + 2 * x;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The cell of a code in atlas pixels.
TRectIG Celda(const TFontGLF& f, int c) {
    // The code must be one that the atlas has a box for.
    const TCajaGlyphGLF* b = f.Caja(c);
    const float W = static_cast<float>(f.Ancho_Atlas()), H = static_cast<float>(f.Alto_Atlas());
    // Box edges are fractions of the atlas, so they are scaled back to pixels; rounding to the
    // nearest keeps a product just under a whole number from losing a pixel.
    return TRectIG(
        static_cast<int>(std::lround(b->izquierda * W)), static_cast<int>(std::lround(b->arriba * H)),
        static_cast<int>(std::lround(b->derecha * W)), static_cast<int>(std::lround(b->abajo * H)));
}

// Right and bottom edges are excluded, so a cell of zero width counts 0.
int Cuenta(const TDibIG& d, const TRectIG& r, uint16_t v) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += Pixel16(d, x, y) == v;
    return n;
}

// Test-side writer of glf files, field by field.
struct EscritorGLF {
    // Words 1 to 4 are atlas width, atlas height, first code and last code: a 4 x 2 atlas for
    // codes 65 and 66. The arrays set in the constructor must agree with them: two boxes of 6
    // floats and 8 pixels, 24 + 48 + 16 = 88 bytes.
    int32_t cab[6] = {0, 4, 2, 65, 66, 0};
    std::vector<float> cajas;
    std::vector<uint16_t> pixels;
    std::string extra;
    size_t corta = std::string::npos;  // truncate the file to this many bytes

    EscritorGLF() {
        cajas.assign(12, 0.25f);
        pixels.assign(8, 0);
    }
    void Escribe(const std::string& ruta) const {
        std::string s;
        // Bytes are put out lowest first by shifting, so the file doesn't depend on the machine's
        // byte order.
        auto u32 = [&](uint32_t v) {
            for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xff);
        };
        for (int32_t v : cab) u32(static_cast<uint32_t>(v));
        for (float f : cajas) {
            uint32_t v;
            // The bit pattern is copied, not the value converted, so a NaN or a huge number
            // reaches the file as it is.
            std::memcpy(&v, &f, 4);
            u32(v);
        }
        for (uint16_t p : pixels) s += static_cast<char>(p & 0xff), s += static_cast<char>(p >> 8);
        s += extra;
        // Cut last, after the extra bytes, so that corta counts from the start of the whole file.
        if (corta != std::string::npos) s.resize(corta);
        std::ofstream(ruta, std::ios::binary) << s;
    }
};

// Places a glyph's cell at a point of the destination.
class Traslada : public TColocacionGLF {
  public:
    Traslada(int x, int y) : x_(x), y_(y) {}
    // Keeps the rectangles it was handed, so a test can check them after the drawing call, and
    // answers with a plain shift.
    bool Coloca(const TRectIG& celda, const TRectIG& limites, TMatriz3& m) override {
        celda_ = celda;
        limites_ = limites;
        m.Traslacion(vector2D::XY(x_, y_));
        return true;
    }
    int x_, y_;
    TRectIG celda_{0, 0, 0, 0}, limites_{0, 0, 0, 0};
};

// What the recording GL table drew: the vertices and texture coordinates of each quad, copied
// when the quad is drawn (the pointers are the caller's stack).
struct QuadGL {
    std::vector<int16_t> v;
    std::vector<float> t;
    std::vector<uint8_t> indices;
};
// The recording functions are lambdas without captures, stored in a table of function pointers, so
// what they see has to live at file level.
std::vector<QuadGL> g_quads;
const GLshort* g_vertices = nullptr;
const GLfloat* g_coords = nullptr;

// Call it once the fake GL exists and before anything is drawn; it replaces three entries of the
// table and drops quads left by an earlier test.
void Graba_Quads(TFalsoGL& gl) {
    g_quads.clear();
    gl.tabla.glVertexPointer = [](GLint, GLenum, GLsizei, const void* p) {
        g_vertices = static_cast<const GLshort*>(p);
    };
    gl.tabla.glTexCoordPointer = [](GLint, GLenum, GLsizei, const void* p) {
        g_coords = static_cast<const GLfloat*>(p);
    };
    gl.tabla.glDrawElements = [](GLenum, GLsizei n, GLenum, const void* i) {
        const auto* b = static_cast<const uint8_t*>(i);
        // Eight values are four corners of two coordinates each. Both pointers must have been set
        // before this call, and the data are read here, while the caller's arrays still exist.
        g_quads.push_back({std::vector<int16_t>(g_vertices, g_vertices + 8),
                           std::vector<float>(g_coords, g_coords + 8), std::vector<uint8_t>(b, b + n)});
    };
}

// ---- building, saving, reading ----------------------------------------------------------------

TEST_F(FontGLFTest, AtlasSavedAndReadBackIsTheSame) {
    TFontGLFPaginas paginas;
    DString error;
    // The last flag saves the atlas, which is why arial.glf is found on disk below.
    ASSERT_TRUE(paginas.Crea("arial", 20, ESTILO_GLF_NORMAL, false, true, &error)) << error.c_str();
    TFontGLF& a = *paginas.Pagina(0);
    EXPECT_EQ(a.Ancho_Atlas(), 256);
    EXPECT_EQ(a.Alto_Atlas(), 256);
    EXPECT_EQ(a.Primero(), 32);
    EXPECT_EQ(a.Ultimo(), 253);
    // Codes 32 to 253 inclusive: 253 - 32 + 1 = 222.
    ASSERT_EQ(a.Cajas().size(), 222u);
    struct stat st {};
    ASSERT_EQ(::stat(Glf("arial").c_str(), &st), 0);
    // Six header words, 24 bytes a box and two bytes a pixel: 24 + 5328 + 131072 = 136424.
    EXPECT_EQ(st.st_size, 24 + 222 * 24 + 256 * 256 * 2);

    // The first and the sixth header words are ignored on reading.
    std::string s = Contenido(Glf("arial"));
    // Byte 20 is the lowest of the sixth word, as each word takes four bytes.
    s[0] = 7, s[20] = 9;
    Escribe(Glf("arial"), s);

    TFontGLF b;
    ASSERT_TRUE(b.Lee("arial", &error, true)) << error.c_str();
    EXPECT_TRUE(b.Cargado());
    EXPECT_EQ(b.Ancho_Atlas(), 256);
    EXPECT_EQ(b.Alto_Atlas(), 256);
    EXPECT_EQ(b.Primero(), 32);
    EXPECT_EQ(b.Ultimo(), 253);
    ASSERT_EQ(b.Cajas().size(), a.Cajas().size());
    // Compared bit by bit: the floats must come through the file without rounding.
    EXPECT_EQ(std::memcmp(b.Cajas().data(), a.Cajas().data(), a.Cajas().size() * sizeof(TCajaGlyphGLF)), 0);
    // Differences are counted and checked once, so a bad read gives one message and not thousands.
    int distintos = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) distintos += Pixel16(a.Bitmap(), x, y) != Pixel16(b.Bitmap(), x, y);
    EXPECT_EQ(distintos, 0);
}

TEST_F(FontGLFTest, PageZeroIsWiderFromSize21) {
    TFontGLFPaginas p;
    // Only the width doubles; size 20 in the test before still gets 256 x 256.
    ASSERT_TRUE(p.Crea("verdana", 21, ESTILO_GLF_NORMAL, true, false));
    EXPECT_EQ(p.Pagina(0)->Ancho_Atlas(), 512);
    EXPECT_EQ(p.Pagina(0)->Alto_Atlas(), 256);
}

TEST_F(FontGLFTest, PlainAtlasHoldsWhiteGlyphsInTheirCells) {
    TFontGLF f;
    ASSERT_TRUE(f.Crea("arial", 20, 256, 256, 32, 253, ESTILO_GLF_NORMAL, false, false));
    const TDibIG& d = f.Bitmap();
    ASSERT_EQ(d.Bits_Per_Pixel(), 16);
    // Starting at -1 lets the first cell begin at column 0 and still pass the strict comparison.
    int x_anterior = -1, y_anterior = 0;
    for (int c = 32; c <= 253; ++c) {
        const TCajaGlyphGLF& b = *f.Caja(c);
        EXPECT_NEAR(b.derecha - b.izquierda, b.ancho, 1e-6f) << c;
        EXPECT_LE(b.abajo, 1.0f) << c;
        const TRectIG r = Celda(f, c);
        // A code without width doesn't move the remembered position, so the next cell is compared
        // with the last one that took space.
        if (b.ancho == 0) continue;
        // Cells follow one another with one pixel between them, row by row.
        if (r.top == y_anterior) {
            // The right edge is exclusive, so strictly greater leaves a free pixel: after a cell
            // ending at 12, column 12 stays empty and the next may start at 13.
            EXPECT_GT(r.left, x_anterior) << c;
        }
        x_anterior = r.right;
        y_anterior = r.top;
    }
    // A space holds no ink; a W holds full white pixels and nothing but white over black.
    EXPECT_EQ(Cuenta(d, Celda(f, ' '), 0), Celda(f, ' ').Width() * Celda(f, ' ').Height());
    const TRectIG w = Celda(f, 'W');
    EXPECT_GT(Cuenta(d, w, 0xFFFF), 10);
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x) {
            const uint16_t p = Pixel16(d, x, y);
            // Red is the top five bits and blue the bottom five; in a grey they are equal, as in
            // 0x8410, where both are 16. Green has six bits and is not compared.
            EXPECT_EQ(p >> 11, p & 31) << "grey expected at " << x << "," << y;
        }
}

TEST_F(FontGLFTest, CodeWithoutGlyphTakesNoSpace) {
    // The C1 controls have no glyph in the face: zero wide, and the next code starts in place.
    TFontGLF f;
    // The range runs from just before the codes without glyphs to just after them, so both
    // neighbours can be measured.
    ASSERT_TRUE(f.Crea("arial", 16, 256, 64, 0x7e, 0xa1, ESTILO_GLF_NORMAL, false, false));
    const TCajaGlyphGLF& tilde = *f.Caja(0x7e);
    const TCajaGlyphGLF& control = *f.Caja(0x85);
    EXPECT_EQ(control.ancho, 0.0f);
    EXPECT_EQ(f.Tamany_Char(0x85).width, 0);
    for (int c = 0x80; c < 0xa0; ++c) EXPECT_EQ(f.Caja(c)->ancho, 0.0f) << c;
    // One pixel of a 256-wide atlas is 1/256. The codes between the tilde and 0xa0 must add
    // neither width nor separating pixels, or this distance would be larger.
    EXPECT_FLOAT_EQ(f.Caja(0xa0)->izquierda, tilde.derecha + 1.0f / 256.0f);
}

TEST_F(FontGLFTest, RoadLabelStyleDrawsHaloOnLightRed) {
    TFontGLF f, plano;
    ASSERT_TRUE(f.Crea("arial", 16, 256, 128, 'A', 'Z', ESTILO_GLF_CALLE, false, false));
    // Same face, size and atlas as the label style, so a difference in cell size comes from the
    // style alone.
    ASSERT_TRUE(plano.Crea("arial", 16, 256, 128, 'A', 'Z', ESTILO_GLF_NORMAL, false, false));
    const TDibIG& d = f.Bitmap();
    // The last pixel of the atlas lies outside the letters and shows the ground: 0xF800 is the
    // five red bits alone.
    EXPECT_EQ(Pixel16(d, 255, 127), 0xF800);
    // Bold cells are two pixels wider and higher than the measured glyph, with a white halo
    // around black ink.
    const TSizeIG t = f.Tamany_Char('H');
    EXPECT_EQ(t.height, plano.Tamany_Char('H').height + 2);
    const TRectIG r = Celda(f, 'H');
    EXPECT_GT(Cuenta(d, r, 0xFFFF), 10);
    EXPECT_GT(Cuenta(d, r, 0x0000), 10);
}

// ---- measuring --------------------------------------------------------------------------------

TEST_F(FontGLFTest, MeasuresFromTheBoxes) {
    TFontGLF f;
    ASSERT_TRUE(f.Crea("arial", 20, 256, 256, 32, 253, ESTILO_GLF_NORMAL, false, false));
    const TCajaGlyphGLF& a = *f.Caja('A');
    const TCajaGlyphGLF& b = *f.Caja('b');
    EXPECT_EQ(f.Tamany_Char('A').width, static_cast<int>(256.0f * a.ancho));
    EXPECT_EQ(f.Tamany_Char('A').height, static_cast<int>(256.0f * a.alto));
    // 31 and 254 lie just outside the range at either end; they measure zero and don't fail.
    EXPECT_EQ(f.Tamany_Char(31).width, 0);
    EXPECT_EQ(f.Tamany_Char(254).height, 0);

    // Each glyph adds 0.9 and the sum is cut to whole pixels once, at the end. Widths 13 and 11
    // give 13.9 + 11.9 = 25.8, so 25; cutting glyph by glyph would give 24.
    float w = 0;
    w += 256.0f * a.ancho + 0.9f;
    w += 256.0f * b.ancho + 0.9f;
    const TSizeIG s = f.Ancho_Texto("Ab");
    EXPECT_EQ(s.width, static_cast<int>(w));
    // The text's height comes from one fixed box, entry 32, which is code 64 because the atlas
    // starts at 32; the letters in the text don't change it.
    EXPECT_EQ(s.height, static_cast<int>(256.0f * f.Cajas()[32].alto));
    // Bytes outside the range count nothing.
    EXPECT_EQ(f.Ancho_Texto("\x01"
                            "A\xfe"
                            "b\x1f")
                  .width,
              s.width);

    TPointIG o;
    ASSERT_TRUE(f.Origen_Char('A', o));
    EXPECT_EQ(o.x, static_cast<int>(256.0f * a.izquierda + 0.5f));
    // The extra 1.0 starts one row below the top of the cell; the bitmap copy tested below leaves
    // out that same row.
    EXPECT_EQ(o.y, static_cast<int>(256.0f * a.arriba + 0.5f + 1.0f));
    EXPECT_FALSE(f.Origen_Char(10, o));
}

// ---- bitmap copies ----------------------------------------------------------------------------

class DestinoPrueba {
  public:
    static constexpr int W = 64, H = 40;
    // Pure green in RGB565: neither the black nor the blue ink used below, so untouched pixels can
    // be recognised.
    static constexpr uint16_t FONDO = 0x07E0;
    DestinoPrueba() : buf(static_cast<size_t>(W) * H, FONDO) {
        // The rasteriser draws straight into buf and dc paints on r. The members are declared in
        // that order so that each exists before the one that uses it and is destroyed after it.
        r.Crea(W, H, 565, buf.data());
        dc.BeginPaintRasterizer(&r);
    }
    uint16_t At(int x, int y) const { return buf[static_cast<size_t>(y) * W + x]; }
    std::vector<uint16_t> buf;
    TRasterizerKVX16s r;
    IDC dc;
};

TEST_F(FontGLFTest, GlyphCopiedFromTheAtlasThroughThePlacement) {
    TFontGLF f;
    ASSERT_TRUE(f.Crea("arial", 20, 256, 256, 32, 253, ESTILO_GLF_NORMAL, true, false));
    const TDibIG& a = f.Bitmap();
    // The transparency plane is there because the atlas was built with the flag before the last
    // set; the expected pixels below are read from it.
    ASSERT_NE(a.GetAlphas(), nullptr);
    const TCajaGlyphGLF& b = *f.Caja('M');
    const int w = static_cast<int>(256.0f * b.ancho + 0.5f), h = static_cast<int>(256.0f * b.alto + 0.5f);
    const int sx = static_cast<int>(256.0f * b.izquierda + 0.5f),
              sy = static_cast<int>(256.0f * b.arriba + 0.5f) + 1;

    // Without a map the atlas's own pixels are mixed in; with one, a single colour is spread
    // through the glyph's transparency.
    for (bool con_mapa : {false, true}) {
        SCOPED_TRACE(con_mapa ? "colour mapping" : "atlas colours");
        DestinoPrueba d;
        Traslada sitio(7, 9);
        TMapaColoresGLF mapa{TColorIG(0, 0, 255)};
        // The returned value is the glyph's width in pixels, which a caller can use to advance.
        EXPECT_EQ(f.Pinta_Char('M', con_mapa ? &mapa : nullptr, &sitio, 0, d.dc), w);
        EXPECT_EQ(sitio.celda_.Width(), w);
        // The copied cell leaves out the top and bottom rows of the box, hence two less than the
        // measured height.
        EXPECT_EQ(sitio.celda_.Height(), h - 2);
        EXPECT_EQ(sitio.limites_.right, 1000);
        int tinta = 0;
        for (int y = 0; y < d.H; ++y)
            for (int x = 0; x < d.W; ++x) {
                // Position within the glyph, undoing the shift by (7, 9); negative values are left
                // of it or above it.
                const int u = x - 7, v = y - 9;
                uint16_t esperado = DestinoPrueba::FONDO;
                // The rasteriser's copy takes one source pixel more on every side the atlas allows.
                const int u0 = sx > 0 ? -1 : 0, u1 = sx + w < 255 ? w : w - 1;
                // With h = 20 the glyph's rows are 0 to 17, and -1 and 18 are the additional ones.
                // The limits stop the copy at the atlas edge.
                const int v0 = sy > 0 ? -1 : 0, v1 = sy + h - 2 < 255 ? h - 2 : h - 3;
                if (u >= u0 && u <= u1 && v >= v0 && v <= v1) {
                    const uint8_t t =
                        a.GetAlphas()[static_cast<size_t>(sy + v) * a.BytesFilaAlphas() + sx + u];
                    // Transparency 255 is fully clear. The map's colour is weighted by 255 - t
                    // before mixing, while atlas pixels go in as stored.
                    const uint16_t s = con_mapa ? Escala565(mapa.color.Col16bits_565(), 255 - t)
                                                : Pixel16(a, sx + u, sy + v);
                    esperado = Mezcla565_Suma(DestinoPrueba::FONDO, s, t);
                    // Counts pixels of the glyph proper that aren't fully clear, so the comparison
                    // can't succeed on an empty cell.
                    tinta += u >= 0 && u < w && v >= 0 && v < h - 2 && t != 255;
                }
                ASSERT_EQ(d.At(x, y), esperado) << x << "," << y;
            }
        EXPECT_GT(tinta, 0);
    }
    DestinoPrueba d;
    Traslada sitio(0, 0);
    // Code 20 is below the first code: width 0, and the destination keeps its ground.
    EXPECT_EQ(f.Pinta_Char(20, nullptr, &sitio, 0, d.dc), 0);
    EXPECT_EQ(d.At(0, 0), DestinoPrueba::FONDO);
}

TEST_F(FontGLFTest, ReadForBitmapUseGivesLightRedGlyphsOnTransparency) {
    TFontGLF f;
    ASSERT_TRUE(f.Crea("arial", 16, 128, 64, 'a', 'e', ESTILO_GLF_NORMAL, false, true));
    TFontGLF g;
    DString error;
    // With false as the last argument the same file is read into a 32-bit bitmap, not the 16-bit
    // one the other tests compare.
    ASSERT_TRUE(g.Lee("arial", &error, false)) << error.c_str();
    const TDibIG& d = g.Bitmap();
    ASSERT_EQ(d.Bits_Per_Pixel(), 32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const TColorIG c = d.GetPixel(x, y);
            const uint8_t* p = d.GetBits() + static_cast<intptr_t>(y) * d.LineSizeBytes() + 4 * x;
            // Any ink at all, however faint the grey in the built atlas, must come out fully red
            // and opaque.
            if (Pixel16(f.Bitmap(), x, y) != 0) {
                // Light red as RGB565 holds it.
                ASSERT_EQ(c.Red(), 248) << x << "," << y;
                ASSERT_EQ(c.Green() + c.Blue(), 0);
                // In the 32-bit pixel 255 is opaque, the reverse of the separate plane of the test
                // before, where 255 is clear.
                ASSERT_EQ(p[3], 255);
            } else {
                ASSERT_EQ(p[3], 0) << x << "," << y;
            }
        }
    // Drawn from the read atlas in one colour: the ink lands where the atlas holds it.
    DestinoPrueba dest;
    Traslada sitio(2, 2);
    TMapaColoresGLF mapa{TColorIG(0, 0, 0)};
    ASSERT_GT(g.Pinta_Char('a', &mapa, &sitio, 0, dest.dc), 0);
    int negros = 0;
    // The ground is 0x07E0, so a pixel of exactly 0 can only come from the black ink.
    for (uint16_t p : dest.buf) negros += p == 0;
    EXPECT_GT(negros, 5);
}

// ---- page set ---------------------------------------------------------------------------------

TEST_F(FontGLFTest, PagesAreBuiltOnFirstUseOnly) {
    TFontGLFPaginas p;
    ASSERT_TRUE(p.Crea("arial", 16, ESTILO_GLF_NORMAL, true, false));
    EXPECT_FALSE(p.Construida(3));
    TFontGLF* p3 = p.Pagina(3);
    ASSERT_NE(p3, nullptr);
    // A page other than 0 starts one past its multiple of 256: page 3 runs from 769 to 1023, 255
    // codes.
    EXPECT_EQ(p3->Primero(), 769);
    EXPECT_EQ(p3->Ultimo(), 1023);
    EXPECT_EQ(p3->Ancho_Atlas(), 256);
    // The second request gives the same object, so a page isn't rebuilt and the pointer stays good
    // between the two calls.
    EXPECT_EQ(p.Pagina(3), p3);
    // 16-bit codes need pages 0 to 255; a number past them gives null.
    EXPECT_EQ(p.Pagina(256), nullptr);

    // Measuring a text builds the pages of its codes: Latin and Cyrillic here.
    EXPECT_FALSE(p.Construida(4));
    // The page is the code's high byte: 0x0416 belongs to page 4, and 'A' to page 0.
    const TSizeIG s = p.Tamany_Texto(u"A\u0416");
    EXPECT_TRUE(p.Construida(4));
    const TSizeIG a = p.Pagina(0)->Tamany_Char('A'), zh = p.Pagina(4)->Tamany_Char(0x416);
    EXPECT_GT(zh.width, 0);
    // Here whole-pixel widths are added without the 0.9 a glyph that Ancho_Texto adds, and the
    // height is the taller of the two.
    EXPECT_EQ(s.width, a.width + zh.width);
    EXPECT_EQ(s.height, std::max(a.height, zh.height));
    EXPECT_EQ(p.Tamany_Texto(nullptr).width, 0);

    TPointIG o;
    EXPECT_TRUE(p.Origen_Char(0x416, o));
    p.Vacia();
    EXPECT_FALSE(p.Construida(0));
    // After Vacia a request no longer builds the page, it gives null; pointers obtained earlier
    // must not be used.
    EXPECT_EQ(p.Pagina(0), nullptr);
}

TEST_F(FontGLFTest, OverfullPageDrawsNothingBeyondItsBitmap) {
    // At a large size the 255 codes of a page run past the bottom of its 256 x 256 atlas: those
    // boxes point below the bitmap and their copies read nothing outside it.
    TFontGLFPaginas p;
    ASSERT_TRUE(p.Crea("arial", 40, ESTILO_GLF_NORMAL, true, false));
    TFontGLF* cirilico = p.Pagina(4);
    ASSERT_NE(cirilico, nullptr);
    // 0x4ff is the last code of page 4, so its box is the furthest down; a top edge over 1.0 puts
    // it wholly below the bitmap.
    EXPECT_GT(cirilico->Caja(0x4ff)->arriba, 1.0f);
    DestinoPrueba d;
    Traslada sitio(0, 0);
    // The width is still returned, so a text would advance past the glyph although nothing is
    // painted.
    EXPECT_GT(p.Pinta_Char(0x4ff, nullptr, &sitio, 0, d.dc), 0);
    for (uint16_t px : d.buf) ASSERT_EQ(px, DestinoPrueba::FONDO);
}

// Saved, the overfull page keeps every glyph's size and the boxes that fit; those past the bottom
// are written at the atlas edge, so that the file is read again.
TEST_F(FontGLFTest, OverfullPageIsSavedSoThatItIsReadAgain) {
    TFontGLFPaginas p;
    DString error;
    ASSERT_TRUE(p.Crea("arial", 40, ESTILO_GLF_NORMAL, false, true, &error)) << error.c_str();
    const TFontGLF& a = *p.Pagina(0);
    TFontGLF b;
    ASSERT_TRUE(b.Lee("arial", &error, true)) << error.c_str();
    ASSERT_EQ(b.Cajas().size(), a.Cajas().size());
    int fuera = 0;
    for (int c = a.Primero(); c <= a.Ultimo(); ++c) {
        const TCajaGlyphGLF &x = *a.Caja(c), &y = *b.Caja(c);
        // Sizes are kept in the box apart from its edges, so they survive even where the edges had
        // to be moved.
        EXPECT_EQ(b.Tamany_Char(c).width, a.Tamany_Char(c).width) << c;
        EXPECT_EQ(b.Tamany_Char(c).height, a.Tamany_Char(c).height) << c;
        // A box that ends inside the atlas must come back bit for bit; the checks after it are for
        // those that ran past the bottom.
        if (x.abajo <= 1.0f) {
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << c;
            continue;
        }
        ++fuera;
        EXPECT_EQ(y.abajo, 1.0f) << c;
        EXPECT_EQ(y.izquierda, x.izquierda) << c;
    }
    // Makes sure that size 40 really overflows, or the branch above would never have been tried.
    EXPECT_GT(fuera, 0);
}

// ---- bad files --------------------------------------------------------------------------------

TEST_F(FontGLFTest, BadFilesAreRefused) {
    // Each case starts from a fresh valid file and spoils one aspect of it. The "good" case shows
    // that the unspoiled file is accepted, so a refusal comes from the change.
    struct Caso {
        const char* nombre;
        void (*prepara)(EscritorGLF&);
    };
    // The cuts follow the 88-byte layout: 10 falls in the header, 24 + 30 in the second box and 24
    // + 48 + 15 one byte before the end. A width of 0x40000000 by 2 rows by 2 bytes is exactly
    // 2^32, which is 0 in 32 bits. Entries 2, 3 and 4 of a box are its left, top and right edges,
    // so entry 9 is the second box's top.
    const Caso casos[] = {
        {"good", [](EscritorGLF&) {}},
        {"truncated header", [](EscritorGLF& e) { e.corta = 10; }},
        {"truncated boxes", [](EscritorGLF& e) { e.corta = 24 + 30; }},
        {"truncated pixels", [](EscritorGLF& e) { e.corta = 24 + 48 + 15; }},
        {"trailing bytes", [](EscritorGLF& e) { e.extra = "xx"; }},
        {"huge atlas in a small file", [](EscritorGLF& e) { e.cab[1] = 8192, e.cab[2] = 8192; }},
        {"atlas beyond any texture", [](EscritorGLF& e) { e.cab[1] = 0x40000000; }},
        {"negative width", [](EscritorGLF& e) { e.cab[1] = -4; }},
        {"zero height", [](EscritorGLF& e) { e.cab[2] = 0; }},
        {"last before first", [](EscritorGLF& e) { e.cab[3] = 66, e.cab[4] = 65; }},
        {"lying code count", [](EscritorGLF& e) { e.cab[4] = 65535; }},
        {"codes beyond 16 bits", [](EscritorGLF& e) { e.cab[3] = 0x7ffffffe, e.cab[4] = 0x7fffffff; }},
        {"negative first code", [](EscritorGLF& e) { e.cab[3] = -1; }},
        {"box not a number", [](EscritorGLF& e) { e.cajas[3] = std::nanf(""); }},
        {"box beyond reason", [](EscritorGLF& e) { e.cajas[7] = 1e30f; }},
        // Boxes outside the atlas: a copy from one far out ran the integer blit out of range.
        {"box far outside the atlas", [](EscritorGLF& e) { e.cajas[2] = 60000.0f, e.cajas[4] = 60000.25f; }},
        {"box past the right edge", [](EscritorGLF& e) { e.cajas[4] = 1.5f; }},
        {"box above the top", [](EscritorGLF& e) { e.cajas[9] = -0.25f; }},
        {"box inside out", [](EscritorGLF& e) { e.cajas[2] = 0.5f; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscritorGLF e;
        c.prepara(e);
        // The same name is used in each round, so the file of the round before is overwritten.
        e.Escribe(Glf("mala"));
        TFontGLF f;
        DString error;
        const bool ok = f.Lee("mala", &error, true);
        if (std::string(c.nombre) == "good") {
            EXPECT_TRUE(ok) << error.c_str();
            EXPECT_EQ(f.Cajas().size(), 2u);
            continue;
        }
        EXPECT_FALSE(ok);
        // A refused file must leave the font empty, with no half-read boxes, and the message must
        // name the file.
        EXPECT_FALSE(f.Cargado());
        EXPECT_TRUE(f.Cajas().empty());
        EXPECT_NE(std::string(error.c_str()).find("mala.glf"), std::string::npos) << error.c_str();
    }
    TFontGLF f;
    DString error;
    EXPECT_FALSE(f.Lee("missing", &error, true));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(FontGLFTest, FailedSaveLeavesTheAtlasUnusable) {
    TFontGLF f;
    DString error;
    // The sub-folder doesn't exist, so the atlas can't be written; a failed save makes Crea fail
    // and leaves the font not loaded.
    EXPECT_FALSE(f.Crea("no_folder/arial", 16, 64, 64, 'a', 'c', ESTILO_GLF_NORMAL, true, true, &error));
    EXPECT_FALSE(f.Cargado());
    EXPECT_FALSE(error.IsEmpty());
}

// ---- OpenGL -----------------------------------------------------------------------------------

TEST_F(FontGLFTest, TextureUploadAndQuads) {
    // The fake GL outlives the font in the inner block, so the deletion done by the font's
    // destructor is still recorded.
    TFalsoGL gl;
    Graba_Quads(gl);
    {
        TFontGLF f;
        ASSERT_TRUE(f.Crea("arial", 16, 128, 64, 'A', 'C', ESTILO_GLF_NORMAL, false, false));
        ASSERT_NE(f.Textura(), 0u);
        const auto subidas = gl.De("glTexImage2D");
        ASSERT_EQ(subidas.size(), 1u);
        // The recorded arguments follow glTexImage2D: 2 is the internal format, 3 and 4 the size,
        // 6 and 7 the format and type of the data.
        EXPECT_EQ(subidas[0].args[2], GL_LUMINANCE_ALPHA);
        EXPECT_EQ(subidas[0].args[3], 128);
        EXPECT_EQ(subidas[0].args[4], 64);
        EXPECT_EQ(subidas[0].args[6], GL_LUMINANCE_ALPHA);
        EXPECT_EQ(subidas[0].args[7], GL_UNSIGNED_BYTE);
        EXPECT_EQ(gl.Cuenta("glTexEnvf"), 1);

        gl.Limpia();
        f.Inicia_GL(TColorIG(255, 255, 255));
        const auto color = gl.De("glColor4f");
        ASSERT_EQ(color.size(), 1u);
        // 0.99609375 is 255 / 256: the components are divided by 256, so full white stays a little
        // under 1.
        EXPECT_EQ(color[0].args, (std::vector<double>{0.99609375, 0.99609375, 0.99609375, 1.0}));

        // Codes outside the atlas are skipped without advancing.
        const int wa = static_cast<int>(128.0f * f.Caja('A')->ancho);
        // Heights scale with the atlas height, 64 here, and widths with its width, 128.
        const int hb = static_cast<int>(64.0f * f.Caja('B')->alto);
        // 'z' is outside 'A' to 'C', so two quads come out and B follows A directly.
        f.Pinta_Texto_GL("AzB", 10, 20);
        ASSERT_EQ(g_quads.size(), 2u);
        // Corners run top left, bottom left, bottom right, top right. Read as a strip, 1, 2, 0, 3
        // gives triangles 1-2-0 and 2-0-3, which cover the cell.
        EXPECT_EQ(g_quads[1].indices, (std::vector<uint8_t>{1, 2, 0, 3}));
        EXPECT_EQ(g_quads[1].v[0], 10 + wa);
        EXPECT_EQ(g_quads[1].v[1], 20);
        // Entry 3 is the y of the second corner, the bottom left one.
        EXPECT_EQ(g_quads[1].v[3], 20 + hb);
        const TCajaGlyphGLF& b = *f.Caja('B');
        EXPECT_EQ(g_quads[1].t, (std::vector<float>{b.izquierda, b.arriba, b.izquierda, b.abajo, b.derecha,
                                                    b.abajo, b.derecha, b.arriba}));

        // Right-aligned: from the last byte leftward, moving before each glyph.
        g_quads.clear();
        EXPECT_TRUE(f.SetAlign(2));
        f.Pinta_Texto_GL("AB", 100, 0);
        ASSERT_EQ(g_quads.size(), 2u);
        const int wb = static_cast<int>(128.0f * b.ancho);
        // The first quad is now B. With widths of 11 for A and 10 for B, B starts at 90 and A at
        // 79.
        EXPECT_EQ(g_quads[0].v[0], 100 - wb);
        EXPECT_EQ(g_quads[1].v[0], 100 - wb - wa);
        f.Fin_GL();
        EXPECT_EQ(gl.Cuenta("glDisableClientState"), 1);
        // Clears the record so that the count after the block holds only what the destructor does.
        gl.Limpia();
    }
    // Without the deletion queue the texture goes at once.
    EXPECT_EQ(gl.Cuenta("glDeleteTextures"), 1);
}

TEST_F(FontGLFTest, RoadLabelArrowsFromTheSymbolsFolder) {
    // An arrow of red on its left half and blue on its right half.
    ::mkdir(Ruta("symbols/internal").c_str(), 0755);
    TDibIG flecha;
    ASSERT_TRUE(flecha.Crea(8, -6, 24));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            flecha.SetPixel(x, y, x < 4 ? TColorIG(255, 0, 0) : TColorIG(0, 0, 255), 255);
    // The picture has to be on disk before Crea, which takes the arrows from it while building the
    // atlas.
    ASSERT_TRUE(flecha.SaveFile_BMP(Ruta("symbols/internal/street_arrow.bmp").c_str(), nullptr));

    TFontGLF f;
    // '<', '=' and '>' are consecutive codes, so one small atlas holds both arrows and an ordinary
    // character between them.
    ASSERT_TRUE(f.Crea("arial", 16, 256, 64, '<', '>', ESTILO_GLF_CALLE, false, false));
    // The picture's 8 columns plus one on either side.
    EXPECT_EQ(f.Tamany_Char('>').width, 8 + 2);
    EXPECT_EQ(f.Tamany_Char('<').width, 8 + 2);
    const uint16_t rojo = TColorIG(255, 0, 0).Col16bits_565(), azul = TColorIG(0, 0, 255).Col16bits_565();
    const TRectIG d = Celda(f, '>'), i = Celda(f, '<');
    const int y = d.top + d.Height() / 2;
    // Skips the border column: in a cell from 0 to 10 the arrow takes columns 1 to 8, and right -
    // 2 is the last of them.
    EXPECT_EQ(Pixel16(f.Bitmap(), d.left + 1, y), rojo);
    EXPECT_EQ(Pixel16(f.Bitmap(), d.right - 2, y), azul);
    // '<' is the arrow mirrored.
    EXPECT_EQ(Pixel16(f.Bitmap(), i.left + 1, y), azul);
    EXPECT_EQ(Pixel16(f.Bitmap(), i.right - 2, y), rojo);
    // '=' between them stays a character: black ink in a white halo.
    EXPECT_GT(Cuenta(f.Bitmap(), Celda(f, '='), 0x0000), 0);
}

}  // namespace

// ---- the OpenGL back-end's text on Mesa, headless -----------------------------------------------

namespace {

TEST_F(FontGLFTest, DriverTextOnMesaShowsTheAtlasGlyphs) {
    Usa_Mesa_Sin_Pantalla();
    // The atlas as its file holds it: built without a bitmap and saved.
    TFontGLF atlas;
    ASSERT_TRUE(atlas.Crea("verdana", 20, 256, 256, 32, 253, ESTILO_GLF_NORMAL, false, true));

    Reinicia_Estado_Texturas_GL();
    OpenGL_Inicia();
    Fuentes_GLF_Inicia();
    {
        // The inner block destroys the context before the deletion queue is checked and OpenGL is
        // released.
        IDCOpenGL gl;
        DString error;
        ASSERT_TRUE(gl.SetDC(nullptr, -1, TColoresIG::F_Black(), TRectIG(0, 0, 64, 48), 1024, error,
                             MODO_GL_PBUFFER, ""))
            << error.c_str();
        gl.SetDepthTest(false);
        gl.Set2D();
        gl.BeginPaint();
        gl.color_texto = TColorIG(255, 255, 0);
        // The driver must measure with the same atlas as the one built above, or the pixel
        // comparison below would look in the wrong place.
        EXPECT_EQ(gl.GetTextExtent("A").width, atlas.Ancho_Texto("A").width);
        gl.TextOut(TPointIG(5, 7), "A", false);
        gl.EndPaint();
        TDibIG r;
        ASSERT_TRUE(r.Crea(64, -48, 16, 565));
        ASSERT_TRUE(gl.CopiaA_Dib(r));

        // Where the atlas holds full white the text colour shows, where it holds black the ground.
        const TCajaGlyphGLF& b = *atlas.Caja('A');
        // Top left of the glyph in the atlas; pixel (u, v) from there appears on screen at (5 + u,
        // 7 + v), the point given to TextOut.
        const int sx = static_cast<int>(256.0f * b.izquierda), sy = static_cast<int>(256.0f * b.arriba);
        const TSizeIG t = atlas.Tamany_Char('A');
        int llenos = 0;
        for (int v = 0; v < t.height; ++v)
            for (int u = 0; u < t.width; ++u) {
                const uint16_t a = Pixel16(atlas.Bitmap(), sx + u, sy + v);
                // Grey edge pixels are skipped, as their blended value depends on rounding; only
                // full ink and bare ground are compared.
                if (a != 0xFFFF && a != 0) continue;
                TColorIG p;
                p.Lee16bits_565(Pixel16(r, 5 + u, 7 + v));
                if (a == 0xFFFF) {
                    ++llenos;
                    // Full red in RGB565 reads as 248, so 240 allows one step of rounding below
                    // it.
                    EXPECT_GE(p.Red(), 240) << u << "," << v;
                    EXPECT_GE(p.Green(), 240) << u << "," << v;
                    EXPECT_LE(p.Blue(), 8) << u << "," << v;
                } else {
                    EXPECT_LE(p.Red() + p.Green() + p.Blue(), 12) << u << "," << v;
                }
            }
        // Without enough full pixels the loop would have proved nothing about the ink.
        EXPECT_GT(llenos, 10);
        // The far corner is away from the letter and must still be the black ground.
        EXPECT_EQ(Pixel16(r, 63, 47), 0);
    }
    // The driver's font went with its context: its texture name is not queued for a later one.
    EXPECT_EQ(Cola_Borrado_Texturas()->Cuenta(), 0);
    SetCreaFuenteGL(nullptr);
    // Released last, once the context and its font are gone.
    OpenGL_Libera();
}

}  // namespace
