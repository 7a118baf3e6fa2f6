// Pens, brushes, fonts, shapes, FreeType text and stretched copies of the drawing layer, checked on
// the pixels of memory contexts. No number here depends on a font's metrics: text is judged
// against its own measured extent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/dibujo.h"
#include "platform/draw/objetos.h"

using namespace plat;

namespace {

constexpr uint32_t kBlanco = 0xffffff, kNegro = 0, kRojo = 0x0000ff, kAzul = 0xff0000;

// A memory context on a white top-down section of w x h at the depth.
class Lienzo {
public:
    Lienzo(int w, int h, int bits = 24) : w_(w), h_(h) {
        TInfoDib info;
        info.cab.ancho = w;
        info.cab.alto = -h;
        info.cab.bits = static_cast<uint16_t>(bits);
        if (bits == 16) {
            info.cab.compresion = COMPRESION_BITFIELDS;
            info.colores[0] = 0xf800;
            info.colores[1] = 0x07e0;
            info.colores[2] = 0x001f;
        }
        void* px = nullptr;
        s_ = Superficie_Crea_Seccion(nullptr, info, 0, &px);
        dc_ = Contexto_Crea_Compatible(nullptr);
        antes_ = Contexto_Selecciona(dc_, s_);
        Llena(kBlanco);
    }
    ~Lienzo() {
        Contexto_Selecciona(dc_, antes_);
        Contexto_Borra(dc_);
        Superficie_Borra(s_);
    }
    void Llena(uint32_t c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Contexto_Pon_Pixel(dc_, x, y, c);
    }
    uint32_t P(int x, int y) const { return Contexto_Lee_Pixel(dc_, x, y); }
    // Pixels different from white inside [l, r) x [t, b).
    int Tintados(int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += P(x, y) != kBlanco;
        return n;
    }
    // The bounding box of the non-white pixels; empty (right < left) when none.
    TRect Caja() const {
        TRect r{w_, h_, -1, -1};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (P(x, y) != kBlanco) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    TContexto* dc() { return dc_; }

private:
    int w_, h_;
    TSuperficie* s_ = nullptr;
    TSuperficie* antes_ = nullptr;
    TContexto* dc_ = nullptr;
};

LOGFONTW Fuente(const char16_t* cara, int alto, int peso = 400, int escape = 0) {
    LOGFONTW lf;
    lf.lfHeight = alto;
    lf.lfWeight = peso;
    lf.lfEscapement = lf.lfOrientation = escape;
    for (int i = 0; cara[i] && i < 31; ++i) lf.lfFaceName[i] = cara[i];
    return lf;
}

}  // namespace

TEST(ObjetosDibujo, SeleccionDevuelveElAnteriorYNoSeBorraSeleccionado) {
    Lienzo l(8, 8);
    const int vivos = Objetos_Vivos();
    TObjetoDibujo* p = Pluma_Crea(PS_SOLID, 1, kRojo);
    ASSERT_NE(p, nullptr);
    TObjetoDibujo* defecto = Contexto_Selecciona_Objeto(l.dc(), p);
    ASSERT_NE(defecto, nullptr);
    EXPECT_FALSE(Objeto_Borra(p));  // still selected
    EXPECT_EQ(Contexto_Selecciona_Objeto(l.dc(), defecto), p);
    EXPECT_TRUE(Objeto_Borra(p));
    EXPECT_EQ(Objetos_Vivos(), vivos);
    EXPECT_FALSE(Objeto_Borra(Brocha_Hueca()));
    EXPECT_EQ(Pluma_Crea(77, 1, 0), nullptr);
    EXPECT_EQ(Contexto_Selecciona_Objeto(nullptr, Brocha_Hueca()), nullptr);
}

TEST(ObjetosDibujo, PoligonoRellenoConContornoYBrochaHueca) {
    Lienzo l(20, 20);
    TObjetoDibujo* b = Brocha_Crea_Solida(kAzul);
    TObjetoDibujo* p = Pluma_Crea(PS_SOLID, 1, kRojo);
    TObjetoDibujo* bb = Contexto_Selecciona_Objeto(l.dc(), b);
    TObjetoDibujo* pp = Contexto_Selecciona_Objeto(l.dc(), p);
    const TPunto tri[3] = {{2, 2}, {17, 2}, {2, 17}};
    ASSERT_TRUE(Contexto_Polygon(l.dc(), tri, 3));
    EXPECT_EQ(l.P(5, 5), kAzul);    // inside
    EXPECT_EQ(l.P(2, 10), kRojo);   // on the outline
    EXPECT_EQ(l.P(16, 16), kBlanco);  // beyond the hypotenuse
    // Hollow brush: only the outline.
    l.Llena(kBlanco);
    Contexto_Selecciona_Objeto(l.dc(), Brocha_Hueca());
    Contexto_Rectangle(l.dc(), 4, 4, 12, 10);
    EXPECT_EQ(l.P(4, 4), kRojo);
    EXPECT_EQ(l.P(11, 9), kRojo);
    EXPECT_EQ(l.P(12, 10), kBlanco);  // right and bottom stay outside
    EXPECT_EQ(l.P(7, 7), kBlanco);
    Contexto_Selecciona_Objeto(l.dc(), bb);
    Contexto_Selecciona_Objeto(l.dc(), pp);
    EXPECT_TRUE(Objeto_Borra(b));
    EXPECT_TRUE(Objeto_Borra(p));
}

TEST(ObjetosDibujo, PlumasAnchasDiscontinuasYNulas) {
    Lienzo l(40, 20);
    TObjetoDibujo* ancha = Pluma_Crea(PS_SOLID, 5, kNegro);
    TObjetoDibujo* antes = Contexto_Selecciona_Objeto(l.dc(), ancha);
    const TPunto h[2] = {{5, 10}, {35, 10}};
    Contexto_Polyline(l.dc(), h, 2);
    for (int dy = -2; dy <= 2; ++dy) EXPECT_EQ(l.P(20, 10 + dy), kNegro) << dy;
    EXPECT_EQ(l.P(20, 13), kBlanco);
    EXPECT_EQ(l.P(3, 10), kNegro);  // round end
    l.Llena(kBlanco);
    TObjetoDibujo* raya = Pluma_Crea(PS_DASH, 1, kNegro);
    Contexto_Selecciona_Objeto(l.dc(), raya);
    Contexto_Polyline(l.dc(), h, 2);
    const int n = l.Tintados(0, 10, 40, 11);
    EXPECT_GT(n, 10);
    EXPECT_LT(n, 30);
    l.Llena(kBlanco);
    TObjetoDibujo* nula = Pluma_Crea(PS_NULL, 1, kNegro);
    Contexto_Selecciona_Objeto(l.dc(), nula);
    Contexto_Polyline(l.dc(), h, 2);
    EXPECT_EQ(l.Tintados(0, 0, 40, 20), 0);
    Contexto_Selecciona_Objeto(l.dc(), antes);
    for (TObjetoDibujo* o : {ancha, raya, nula}) EXPECT_TRUE(Objeto_Borra(o));
}

TEST(ObjetosDibujo, RectanguloRedondeadoDejaLasEsquinas) {
    Lienzo l(30, 30, 16);
    TObjetoDibujo* b = Brocha_Crea_Solida(kNegro);
    TObjetoDibujo* antes = Contexto_Selecciona_Objeto(l.dc(), b);
    Contexto_RoundRect(l.dc(), 2, 2, 28, 28, 12, 12);
    const uint32_t blanco16 = kBlanco & 0xf8fcf8;  // white as RGB565 keeps it
    EXPECT_EQ(l.P(2, 2), blanco16);
    EXPECT_EQ(l.P(27, 27), blanco16);
    EXPECT_EQ(l.P(15, 2), kNegro);
    EXPECT_EQ(l.P(15, 15), kNegro);
    Contexto_Selecciona_Objeto(l.dc(), antes);
    EXPECT_TRUE(Objeto_Borra(b));
}

TEST(ObjetosDibujo, TextoDentroDeSuMedidaYAlineaciones) {
    Lienzo l(200, 60);
    TObjetoDibujo* f = Fuente_Crea(Fuente(u"Arial", -16));
    ASSERT_NE(f, nullptr) << "no font: install fonts-dejavu-core";
    TObjetoDibujo* antes = Contexto_Selecciona_Objeto(l.dc(), f);
    Contexto_Pon_Modo_Fondo(l.dc(), FONDO_TRANSPARENTE);
    const std::u16string t = u"Hola mapa";
    int32_t w = 0, h = 0;
    ASSERT_TRUE(Contexto_Mide_Texto(l.dc(), t.data(), int(t.size()), w, h));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    int32_t w2 = 0, h2 = 0;
    const std::u16string t2 = t + u" grande";
    Contexto_Mide_Texto(l.dc(), t2.data(), int(t2.size()), w2, h2);
    EXPECT_GT(w2, w);
    EXPECT_EQ(h2, h);

    ASSERT_TRUE(Contexto_TextOut(l.dc(), 10, 5, t.data(), int(t.size())));
    TRect c = l.Caja();
    ASSERT_LT(c.left, c.right);
    EXPECT_GE(c.left, 10);
    EXPECT_LE(c.right, 10 + w + 1);
    EXPECT_GE(c.top, 5);
    EXPECT_LE(c.bottom, 5 + h);
    // Centred: the ink moves left by about half the width.
    l.Llena(kBlanco);
    Contexto_Pon_Alineacion(l.dc(), TA_CENTER);
    Contexto_TextOut(l.dc(), 100, 5, t.data(), int(t.size()));
    TRect cc = l.Caja();
    EXPECT_NEAR((cc.left + cc.right) / 2.0, 100, 3);
    // Bottom alignment: the ink ends above the reference line.
    l.Llena(kBlanco);
    Contexto_Pon_Alineacion(l.dc(), TA_BOTTOM);
    Contexto_TextOut(l.dc(), 10, 40, t.data(), int(t.size()));
    EXPECT_LE(l.Caja().bottom, 40);
    EXPECT_GT(l.Caja().bottom, 40 - h);
    // Opaque background fills the whole cell.
    l.Llena(kBlanco);
    Contexto_Pon_Alineacion(l.dc(), TA_TOP);
    Contexto_Pon_Modo_Fondo(l.dc(), FONDO_OPACO);
    Contexto_Pon_Color_Fondo(l.dc(), kAzul);
    Contexto_TextOut(l.dc(), 10, 5, t.data(), int(t.size()));
    EXPECT_EQ(l.P(10, 5), kAzul);
    EXPECT_EQ(l.P(10 + w - 1, 5 + h - 1), kAzul);
    EXPECT_EQ(l.P(10 + w + 1, 5), kBlanco);
    Contexto_Selecciona_Objeto(l.dc(), antes);
    EXPECT_TRUE(Objeto_Borra(f));
}

TEST(ObjetosDibujo, TextoGiradoSubeYNegritaEsMasAncha) {
    Lienzo l(80, 200);
    TObjetoDibujo* f = Fuente_Crea(Fuente(u"Verdana", -16, 400, 900));
    TObjetoDibujo* n = Fuente_Crea(Fuente(u"Verdana", -16, 700));
    TObjetoDibujo* r = Fuente_Crea(Fuente(u"Verdana", -16, 400));
    ASSERT_TRUE(f && n && r);
    TObjetoDibujo* antes = Contexto_Selecciona_Objeto(l.dc(), f);
    Contexto_Pon_Modo_Fondo(l.dc(), FONDO_TRANSPARENTE);
    const std::u16string t = u"Vertical";
    Contexto_TextOut(l.dc(), 20, 180, t.data(), int(t.size()));
    TRect c = l.Caja();
    EXPECT_GT(c.bottom - c.top, c.right - c.left);  // taller than wide
    EXPECT_LE(c.bottom, 181);
    int32_t wn, hn, wr, hr;
    Contexto_Selecciona_Objeto(l.dc(), n);
    Contexto_Mide_Texto(l.dc(), t.data(), int(t.size()), wn, hn);
    Contexto_Selecciona_Objeto(l.dc(), r);
    Contexto_Mide_Texto(l.dc(), t.data(), int(t.size()), wr, hr);
    EXPECT_GT(wn, wr);
    Contexto_Selecciona_Objeto(l.dc(), antes);
    for (TObjetoDibujo* o : {f, n, r}) EXPECT_TRUE(Objeto_Borra(o));
}

TEST(ObjetosDibujo, DrawTextCalculaPartePalabrasYRecorta) {
    Lienzo l(120, 120);
    TObjetoDibujo* f = Fuente_Crea(Fuente(u"Arial", -14));
    TObjetoDibujo* antes = Contexto_Selecciona_Objeto(l.dc(), f);
    Contexto_Pon_Modo_Fondo(l.dc(), FONDO_TRANSPARENTE);
    const std::u16string t = u"uno dos tres cuatro cinco seis";
    int32_t w, h;
    Contexto_Mide_Texto(l.dc(), t.data(), int(t.size()), w, h);
    TRect una{0, 0, 1000, 0};
    EXPECT_EQ(Contexto_DrawText(l.dc(), t.data(), -1, una, DT_CALCRECT), h);
    EXPECT_EQ(una.right, w);
    EXPECT_EQ(una.bottom, h);
    EXPECT_EQ(l.Tintados(0, 0, 120, 120), 0);  // calculating draws nothing
    TRect partida{0, 0, w / 2, 0};
    const int alto = Contexto_DrawText(l.dc(), t.data(), -1, partida, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(alto, 2 * h);
    EXPECT_LE(partida.right, w / 2);
    const std::u16string dos = u"a\nb";
    TRect r2{0, 0, 100, 0};
    EXPECT_EQ(Contexto_DrawText(l.dc(), dos.data(), -1, r2, DT_CALCRECT), 2 * h);
    TRect r3{0, 0, 100, 0};
    EXPECT_EQ(Contexto_DrawText(l.dc(), dos.data(), -1, r3, DT_CALCRECT | DT_SINGLELINE), h);
    // Drawn into a small rectangle, nothing lands outside it.
    TRect caja{10, 10, 40, 10 + h};
    Contexto_DrawText(l.dc(), t.data(), -1, caja, 0);
    TRect c = l.Caja();
    EXPECT_GE(c.left, 10);
    EXPECT_LE(c.right, 40);
    EXPECT_GT(l.Tintados(10, 10, 40, 10 + h), 0);
    Contexto_Selecciona_Objeto(l.dc(), antes);
    EXPECT_TRUE(Objeto_Borra(f));
}

TEST(ObjetosDibujo, CopiaEstiradaDoblaYSaltaElTransparente) {
    Lienzo o(2, 2), d(8, 8, 16);
    Contexto_Pon_Pixel(o.dc(), 0, 0, kRojo);
    Contexto_Pon_Pixel(o.dc(), 1, 1, kAzul);
    ASSERT_TRUE(Contexto_Copia_Estirada(d.dc(), 2, 2, 4, 4, o.dc(), 0, 0, 2, 2));
    EXPECT_EQ(d.P(2, 2), kRojo & 0xf8f8f8);
    EXPECT_EQ(d.P(3, 3), kRojo & 0xf8f8f8);
    EXPECT_EQ(d.P(5, 5), kAzul & 0xf8f8f8);
    EXPECT_EQ(d.P(4, 2), kBlanco & 0xf8fcf8);
    d.Llena(kNegro);
    const uint32_t clave = kBlanco;
    Contexto_Copia_Estirada(d.dc(), 0, 0, 2, 2, o.dc(), 0, 0, 2, 2, &clave);
    EXPECT_EQ(d.P(1, 0), kNegro);  // white left out
    EXPECT_EQ(d.P(0, 0), kRojo & 0xf8f8f8);
    // A negative source width mirrors.
    d.Llena(kNegro);
    Contexto_Copia_Estirada(d.dc(), 0, 0, 2, 2, o.dc(), 2, 0, -2, 2);
    EXPECT_EQ(d.P(1, 0), kRojo & 0xf8f8f8);
    EXPECT_FALSE(Contexto_Copia_Estirada(d.dc(), 0, 0, 2, 2, nullptr, 0, 0, 2, 2));
}

// A stretch billions of pixels wide and high (a picture size read from damaged text) costs what the
// surface holds, not what the stretch covers (walking the stretch's columns took the test's whole
// time limit): what lands on the surface is the source's part that lies there.
TEST(ObjetosDibujo, AStretchFarLargerThanTheSurfaceDrawsOnlyWhatLandsOnIt) {
    Lienzo o(2, 2), d(256, 256, 16);
    Contexto_Pon_Pixel(o.dc(), 0, 0, kRojo);
    Contexto_Pon_Pixel(o.dc(), 1, 1, kAzul);
    const int enorme = 2000000000;
    ASSERT_TRUE(Contexto_Copia_Estirada(d.dc(), 0, 0, enorme, enorme, o.dc(), 0, 0, 2, 2));
    EXPECT_EQ(d.P(0, 0), kRojo & 0xf8f8f8);
    EXPECT_EQ(d.P(255, 255), kRojo & 0xf8f8f8);  // the whole surface lies in the source's first pixel
    d.Llena(kNegro);
    // Ending past the surface's far corner: the last pixel of the source covers it.
    ASSERT_TRUE(Contexto_Copia_Estirada(d.dc(), -enorme + 4, -enorme + 4, enorme, enorme, o.dc(), 0, 0, 2, 2));
    EXPECT_EQ(d.P(3, 3), kAzul & 0xf8f8f8);
    EXPECT_EQ(d.P(4, 4), kNegro);
    d.Llena(kNegro);
    // Mirrored the same way.
    ASSERT_TRUE(Contexto_Copia_Estirada(d.dc(), 0, 0, enorme, enorme, o.dc(), 2, 2, -2, -2));
    EXPECT_EQ(d.P(5, 5), kAzul & 0xf8f8f8);
}

// Names the system does not know all come to its default font: the fonts of a skin's many names
// and of the records a page reads open that face once per size, and a font freed leaves the
// others that share its face drawing.
TEST(ObjetosDibujo, FontsThatComeToOneFileAndSizeShareOneFace) {
    Lienzo l(120, 40);
    const int caras = Fuentes_Caras_Abiertas();
    std::vector<TObjetoDibujo*> fuentes;
    for (int i = 0; i < 300; ++i) {
        const std::u16string cara = u"No such face " + std::u16string(1, char16_t(u'A' + i % 26)) +
                                    std::u16string(1, char16_t(u'a' + i / 26));
        TObjetoDibujo* f = Fuente_Crea(Fuente(cara.c_str(), -16));
        ASSERT_NE(f, nullptr);
        fuentes.push_back(f);
    }
    EXPECT_EQ(Fuentes_Caras_Abiertas(), caras + 1);
    TObjetoDibujo* otra = Fuente_Crea(Fuente(u"No such face", -20));
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(Fuentes_Caras_Abiertas(), caras + 2);

    const std::u16string t = u"Shared";
    int32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    TObjetoDibujo* antes = Contexto_Selecciona_Objeto(l.dc(), fuentes.front());
    ASSERT_TRUE(Contexto_Mide_Texto(l.dc(), t.data(), int(t.size()), w0, h0));
    Contexto_Selecciona_Objeto(l.dc(), antes);
    for (size_t i = 0; i + 1 < fuentes.size(); ++i) EXPECT_TRUE(Objeto_Borra(fuentes[i]));
    EXPECT_EQ(Fuentes_Caras_Abiertas(), caras + 2);
    antes = Contexto_Selecciona_Objeto(l.dc(), fuentes.back());
    ASSERT_TRUE(Contexto_Mide_Texto(l.dc(), t.data(), int(t.size()), w1, h1));
    EXPECT_EQ(w1, w0);
    EXPECT_EQ(h1, h0);
    Contexto_Pon_Modo_Fondo(l.dc(), FONDO_TRANSPARENTE);
    Contexto_TextOut(l.dc(), 4, 4, t.data(), int(t.size()));
    EXPECT_GT(l.Tintados(0, 0, 120, 40), 0);
    Contexto_Selecciona_Objeto(l.dc(), antes);
    EXPECT_TRUE(Objeto_Borra(fuentes.back()));
    EXPECT_TRUE(Objeto_Borra(otra));
    EXPECT_EQ(Fuentes_Caras_Abiertas(), caras);
}
