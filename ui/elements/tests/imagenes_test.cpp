// The picture elements on a headless screen: where a picture lands for its placement and scale,
// the frames of a strip chosen by index or cycled by the timer (also beyond the strip's end), and
// the limits of zooming and panning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/elements/image/image_box.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

// Frame colours of the strips, RGB565; none is the skin's transparent colour.
constexpr uint16_t kColores[] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0x07FF};
constexpr uint16_t kBlanco = 0xFFFF;

// A strip of square frames of one colour each, top-down 16-bit rows.
void Tira(TDibIG& d, int lado, int cuadros) {
    ASSERT_TRUE(d.Crea(lado * cuadros, -lado, 16, 565));
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado * cuadros; ++x) d.SetPixel(x, y, kColores[(x / lado) % 5]);
}

class UiImagenes : public UiElementosBase {
  protected:
    void Muestra(float escala = 1.0f) {
        Arranca(240, 320, escala);
        pagina = h->MuestraLayout("imagenes");
        ASSERT_NE(pagina, nullptr);
        caja = dynamic_cast<TPDAUIEngineElementImageBox*>(pagina->FindElementByName("caja", true));
        lista = dynamic_cast<TPDAUIEngineElementImageList*>(pagina->FindElementByName("lista", true));
        animada = dynamic_cast<TPDAUIEngineElementImageAnimatedBox*>(pagina->FindElementByName("animada", true));
        zoom = dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(pagina->FindElementByName("zoom", true));
        ASSERT_TRUE(caja && lista && animada && zoom);
        pagina->comandos.clear();
    }
    // The centre pixel of an element on the screen.
    uint16_t Centro(TPDAUIEngineElement* e) {
        const TRectIG r = e->GetScreenRect();
        return Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    TPaginaLayout* pagina = nullptr;
    TPDAUIEngineElementImageBox* caja = nullptr;
    TPDAUIEngineElementImageList* lista = nullptr;
    TPDAUIEngineElementImageAnimatedBox* animada = nullptr;
    TPDAUIEngineElementImageZoomeableBox* zoom = nullptr;
};

}  // namespace

TEST_F(UiImagenes, TheLayoutGivesEachElementItsAttributesAndDefaults) {
    Muestra();
    EXPECT_TRUE(caja->maintainAspect);
    EXPECT_EQ(caja->pack, kAlignEnd);
    EXPECT_EQ(caja->align, kAlignStretch);
    EXPECT_EQ(lista->selectedIndex, 1);
    EXPECT_FLOAT_EQ(lista->frameScale, 1.5f);
    EXPECT_EQ(lista->timerInterval, 50u);
    EXPECT_EQ(lista->pack, kAlignCenter);
    EXPECT_EQ(animada->frames, 4);
    EXPECT_TRUE(animada->repeat);
    EXPECT_EQ(zoom->pack, kAlignStretch);
    // A copy carries the persisted fields.
    TPDAUIEngineElementImageAnimatedBox copia;
    copia.CopyFrom(*animada);
    EXPECT_EQ(copia.frames, 4);
    EXPECT_TRUE(copia.repeat);
}

TEST_F(UiImagenes, WithoutAPictureOnlyTheBackgroundIsPaintedAndTheInsetsPreferred) {
    Muestra();
    caja->padding.top = 3;
    caja->padding.bottom = 4;
    caja->padding.left = 5;
    caja->minimumHeight = caja->minimumWidth = 0;
    EXPECT_EQ(caja->GetPreferredHeight(-1), 7);
    EXPECT_EQ(caja->GetPreferredWidth(-1), 5);
    for (TPDAUIEngineElement* e : std::vector<TPDAUIEngineElement*>{caja, lista, animada, zoom}) {
        EXPECT_EQ(Centro(e), kBlanco) << e->tag.c_str();
    }
    // Zoom commands without a picture change nothing.
    zoom->ZoomIn();
    EXPECT_EQ(zoom->zoom, 1.0);
    EXPECT_TRUE(pagina->comandos.empty());
}

TEST_F(UiImagenes, APictureIsPlacedAndScaledAsItsBoxSays) {
    Muestra();
    TDibIG d;
    Tira(d, 20, 1);
    caja->imageBitmap = &d;
    caja->maintainAspect = false;
    struct Caso {
        int pack, align;
        bool maximiza;
        TRectIG dentro;  // the picture on the screen
    };
    // The box's content is (10, 10)-(70, 70).
    const Caso casos[] = {
        {kAlignEnd, kAlignStart, false, TRectIG(10, 50, 30, 70)},      // touching the bottom
        {kAlignStart, kAlignEnd, false, TRectIG(50, 10, 70, 30)},      // flush right
        {kAlignCenter, kAlignCenter, false, TRectIG(30, 30, 50, 50)},  // centred
        {kAlignStart, kAlignStart, true, TRectIG(10, 10, 70, 70)},     // as large as the box
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pack << " " << c.align << " " << c.maximiza);
        caja->pack = c.pack;
        caja->align = c.align;
        caja->maximizeImageSize = c.maximiza;
        Pinta();
        EXPECT_EQ(Pixel(c.dentro.left, c.dentro.top), kColores[0]);
        EXPECT_EQ(Pixel(c.dentro.right - 1, c.dentro.bottom - 1), kColores[0]);
        if (c.dentro.left > 10) {
            EXPECT_EQ(Pixel(c.dentro.left - 1, c.dentro.top), kBlanco);
        }
        if (c.dentro.bottom < 70) {
            EXPECT_EQ(Pixel(c.dentro.left, c.dentro.bottom), kBlanco);
        }
    }
    EXPECT_EQ(caja->GetPreferredHeight(-1), 20);
    caja->imageBitmap = nullptr;
}

// The display modes override the placement attributes: a fitted picture fills the content keeping
// its shape, a natural one keeps its size unless it does not fit; both are centred. The screen's
// shape chooses between the two modes.
TEST_F(UiImagenes, TheDisplayModesFitOrKeepThePictureCentred) {
    Muestra();
    caja->pack = kAlignEnd;
    caja->align = kAlignStart;
    caja->maintainAspect = false;
    caja->maximizeImageSize = false;
    TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    const int apaisado = s->landscape;
    struct Caso {
        const char* nombre;
        int lado;               // the strip is two frames of this side: 2 x lado by lado
        int32_t vertical, horizontal;
        TRectIG dentro;  // the picture on the screen; the content is (10, 10)-(70, 70)
    };
    const Caso casos[] = {
        {"natural, small", 20, 9, 2, TRectIG(20, 30, 60, 50)},
        {"fitted, small", 20, 2, 9, TRectIG(10, 25, 70, 55)},
        {"natural, too large", 40, 9, 9, TRectIG(10, 25, 70, 55)},
        {"fitted, too large", 40, 2, 2, TRectIG(10, 25, 70, 55)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TDibIG d;
        Tira(d, c.lado, 2);
        caja->imageBitmap = &d;
        caja->displayMode[0] = c.vertical;
        caja->displayMode[1] = c.horizontal;
        Pinta();
        const int medio = (c.dentro.left + c.dentro.right) / 2;
        EXPECT_EQ(Pixel(c.dentro.left, c.dentro.top), kColores[0]);
        EXPECT_EQ(Pixel(c.dentro.right - 1, c.dentro.bottom - 1), kColores[1]);
        EXPECT_EQ(Pixel(medio - 1, c.dentro.top), kColores[0]);
        EXPECT_EQ(Pixel(medio, c.dentro.top), kColores[1]);
        if (c.dentro.left > 10) {
            EXPECT_EQ(Pixel(c.dentro.left - 1, c.dentro.top), kBlanco);
        }
        EXPECT_EQ(Pixel(c.dentro.left, c.dentro.top - 1), kBlanco);
        EXPECT_EQ(Pixel(c.dentro.left, c.dentro.bottom), kBlanco);
        caja->imageBitmap = nullptr;
    }
    // A landscape screen takes the second mode (asked without painting: the page would reload).
    caja->displayMode[0] = 9;
    caja->displayMode[1] = 2;
    s->landscape = 1;
    EXPECT_EQ(caja->Modo(), 2);
    s->landscape = 0;
    EXPECT_EQ(caja->Modo(), 9);
    s->landscape = apaisado;
    caja->displayMode[0] = caja->displayMode[1] = 2;
    // A copy keeps the modes.
    TPDAUIEngineElementImageBox copia;
    copia.CopyFrom(*caja);
    EXPECT_EQ(copia.displayMode[0], 2);
    EXPECT_EQ(copia.displayMode[1], 2);
}

TEST_F(UiImagenes, ALargeScaleSkinDrawsWithItsOwnFactor) {
    Muestra(2.0f);
    // "imageScale" 1.5 in the layout is dropped on a skin of scale 2: the frames are drawn at 2.
    EXPECT_EQ(lista->frameScale, 0.0f);
    TDibIG d;
    Tira(d, 10, 3);
    lista->imageBitmap = &d;
    lista->minimumWidth = 0;
    lista->padding = TPDAUIEnginePadding();
    EXPECT_EQ(lista->GetPreferredWidth(-1), 20);
    EXPECT_EQ(lista->GetPreferredHeight(-1), 20);
    lista->imageBitmap = nullptr;
}

TEST_F(UiImagenes, TheListShowsTheChosenFrameAndNothingBeyondTheStrip) {
    Muestra();
    TDibIG d;
    Tira(d, 16, 3);
    lista->imageBitmap = &d;
    lista->frameScale = 1.0f;
    struct Caso {
        int indice;
        int elegido;     // the index it keeps
        uint16_t color;  // what the centre shows
    };
    const Caso casos[] = {{0, 0, kColores[0]}, {2, 2, kColores[2]}, {3, 3, kBlanco}, {1000, 1000, kBlanco},
                          {-5, 0, kColores[0]}, {2147483647, 2147483647, kBlanco}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        lista->SetSelectedIndex(c.indice);
        EXPECT_EQ(lista->selectedIndex, c.elegido);
        Pinta();
        EXPECT_EQ(Centro(lista), c.color);
    }
    // A strip whose last frame is cut short shows the part it has.
    TDibIG corta;
    ASSERT_TRUE(corta.Crea(16 + 8, -16, 16, 565));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) corta.SetPixel(x, y, kColores[x / 16]);
    lista->imageBitmap = &corta;
    lista->SetSelectedIndex(1);
    Pinta();
    const TRectIG r = lista->GetScreenRect();
    const int x0 = r.left + (r.Width() - 16) / 2, y0 = r.top + (r.Height() - 16) / 2;
    EXPECT_EQ(Pixel(x0, y0), kColores[1]);
    EXPECT_EQ(Pixel(x0 + 12, y0), kBlanco);
    lista->imageBitmap = nullptr;
}

TEST_F(UiImagenes, TheAnimationStartsAtItsFirstPaintAndCyclesItsFrames) {
    Muestra();
    TDibIG d;
    Tira(d, 40, 5);
    animada->imageBitmap = &d;
    struct Caso {
        int cuadros;
        std::vector<int> vistos;  // the frame after each timer interval
    };
    const Caso casos[] = {{4, {1, 2, 3, 0, 1}}, {1, {0, 0}}, {0, {0, 0}}, {-3, {0, 0}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuadros);
        animada->frames = c.cuadros;
        animada->currentFrame = 0;
        animada->StopTimer();
        Pinta();
        EXPECT_TRUE(animada->timerRegistered);
        std::vector<int> vistos;
        for (size_t i = 0; i < c.vistos.size(); ++i) {
            animada->OnTimer();
            vistos.push_back(animada->currentFrame);
        }
        EXPECT_EQ(vistos, c.vistos);
    }
    // The engine's clock drives it once painted.
    animada->frames = 4;
    animada->currentFrame = 0;
    h->Advance(200);
    EXPECT_GT(animada->currentFrame, 0);
    // Each frame's source starts one column in: frame 1 shows its own colour at the centre, and the
    // last frame's source ends past the strip without reading beyond it.
    animada->StopTimer();
    animada->frames = 5;
    for (int n : {1, 4}) {
        animada->currentFrame = n;
        Pinta();
        EXPECT_EQ(Centro(animada), kColores[n]) << n;
    }
    animada->StopTimer();
    animada->imageBitmap = nullptr;
}

TEST_F(UiImagenes, ZoomStaysWithinItsLimitsAndASmallPictureInsideItsBox) {
    Muestra();
    TDibIG d;
    Tira(d, 40, 1);
    zoom->imageBitmap = &d;
    for (int i = 0; i < 40; ++i) zoom->OnMouseWheel(50, 40, -1);
    EXPECT_DOUBLE_EQ(zoom->zoom, TPDAUIEngineElementImageZoomeableBox::kZoomMinimo);
    for (int i = 0; i < 80; ++i) zoom->ZoomIn();
    EXPECT_DOUBLE_EQ(zoom->zoom, TPDAUIEngineElementImageZoomeableBox::kZoomMaximo);
    EXPECT_FALSE(pagina->comandos.empty());
    EXPECT_EQ(pagina->comandos.back(), "zoom");

    // At actual size the 40 px picture sits in the middle of the 100 x 80 box; a drag cannot take it out.
    zoom->ZoomActualSize();
    EXPECT_EQ(zoom->RectanguloImagen(0, 0), TRectIG(40, 120, 80, 160));
    struct Caso {
        int dx, dy;
        TRectIG imagen;
    };
    const Caso casos[] = {{-100, 0, TRectIG(10, 120, 50, 160)},
                          {200, 0, TRectIG(70, 120, 110, 160)},
                          {0, 100, TRectIG(40, 140, 80, 180)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        zoom->ZoomActualSize();
        h->Press(60, 140);
        h->Move(60 + c.dx / 2, 140 + c.dy / 2);
        h->Move(60 + c.dx, 140 + c.dy);
        h->Release(60 + c.dx, 140 + c.dy);
        EXPECT_EQ(zoom->RectanguloImagen(0, 0), c.imagen);
        Pinta();
        EXPECT_EQ(Pixel(c.imagen.left, c.imagen.top), kColores[0]);
    }
    // Fitted, the picture fills the box's height; larger than the box, it leaves no gap when dragged.
    zoom->ZoomToFit();
    EXPECT_DOUBLE_EQ(zoom->zoom, 2.0);
    EXPECT_EQ(zoom->RectanguloImagen(0, 0), TRectIG(20, 100, 100, 180));
    zoom->zoom = 3.0;
    zoom->offsetX = 500;
    zoom->Normaliza();
    const TRectIG grande = zoom->RectanguloImagen(0, 0);
    EXPECT_EQ(grande.left, 10);
    EXPECT_EQ(grande.Width(), 120);
    zoom->imageBitmap = nullptr;
}
