// The small widgets on the fixture's "widgets" page: progress bars, radio groups, the separator,
// the splitter's drag, check boxes, the anchor, the fitting label, the slider box's motion and the
// slider label's phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/label/anchor.h"
#include "ui/elements/label/autofit_label.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/elements/slider/slider_label.h"
#include "ui/elements/tests/elementos_prueba.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/elements/widgets/radio_button.h"
#include "ui/elements/widgets/separator.h"
#include "ui/elements/widgets/splitter.h"
#include "ui/harness/renderer_fijo.h"

namespace {

// The fixed renderer, keeping what the last drawing asked for.
class TRendererEspia : public TRendererFijo {
  public:
    // Tests set an element's faceName to "Fija" to have its text measured and drawn by this
    // renderer, with its predictable sizes.
    TRendererEspia() : TRendererFijo("Fija", 10) {}
    void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color, const TColorIG* fondo, const DString& t,
                  TRectIG& r, int flags, int limite) override {
        // The base still draws, so pixels and its own counters stay true; the arguments are noted
        // afterwards, and each drawing replaces the notes of the one before.
        TRendererFijo::DrawText(dc, spec, color, fondo, t, r, flags, limite);
        ultimo_flags = flags;
        ultimo_limite = limite;
        ultimo_subrayado = spec.underline;
        ultimo_tamano = spec.size;
        ultimo_texto = t.c_str();
    }
    int ultimo_flags = 0, ultimo_limite = 0, ultimo_tamano = 0;
    bool ultimo_subrayado = false;
    std::string ultimo_texto;
};

// The sound callback is a plain function and cannot reach the fixture, so what it hears goes to
// this static list. It outlives a test, which is why SetUp empties it.
std::vector<std::string>& Sonidos() {
    static std::vector<std::string> v;
    return v;
}
// Has the shape of callbacks.playSound; of its arguments just the sound's name is kept, in the
// order played.
void Registra_Sonido(void*, const DString& f, int) { Sonidos().push_back(f.c_str()); }

class UiWidgets : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Sonidos().clear();
        Arranca();
        pagina = h->MuestraLayout("widgets");
        auto r = std::make_unique<TRendererEspia>();
        // The raw pointer is taken before the move: the font manager then owns the renderer, and
        // espia is valid while the manager keeps it.
        espia = r.get();
        E().fontManager.Registra(std::move(r));
        pagina->comandos.clear();
    }
    template <class T>
    T* Busca(const char* n) {
        // Gives null both for a name that is not on the page and for an element of another type,
        // so a wrong T fails at the first use.
        return dynamic_cast<T*>(pagina->FindElementByName(n, true));
    }
    // The element made by code, placed at the rectangle on the page.
    template <class T>
    T* Pon(T* e, int x, int y, int w, int alto) {
        // The page takes the element made with new; the tests keep using the pointer but do not
        // delete it.
        pagina->AddChild(e, nullptr, nullptr);
        e->SetBounds(x, y, w, alto);
        return e;
    }
    // Counts one command by name, so that what other elements raise does not disturb the figure.
    int Cuenta(const char* c) { return static_cast<int>(std::count(pagina->comandos.begin(), pagina->comandos.end(), c)); }
    // Pixels are compared as 16-bit 565 values, so an expected colour has to lose the same low
    // bits first.
    static uint16_t C16(TColorIG c) { return c.Col16bits_565(); }
    TPaginaLayout* pagina = nullptr;
    TRendererEspia* espia = nullptr;
};

}  // namespace

TEST_F(UiWidgets, AProgressBarFillsItsShareInEveryDirection) {
    auto* p = Pon(new TPDAUIEngineElementProgressBar(), 20, 200, 200, 100);
    // A plain white background makes an unfilled pixel differ from one in the bar colour.
    p->backgrounds[kEstadoNormal].kind = kFondoColor;
    p->backgrounds[kEstadoNormal].colour = TColorIG(255, 255, 255);
    const uint16_t tinta = C16(p->foregrounds[kEstadoNormal]), blanco = C16(TColorIG(255, 255, 255));
    struct Caso {
        int direccion, valor, maximo, incremento;
        std::vector<std::pair<TPointIG, bool>> pixeles;  // relative to the bar; true: bar colour
        int guardado;
    };
    // 30 of 100 over 200 pixels fills 60: columns 0 to 59 from the left, 140 to 199 from the
    // right. With an increment of 8, a value of 45 is drawn as 40, so from the bottom of 100 rows
    // it fills 60 to 99, while the stored value stays 45. A maximum of 0 fills nothing.
    const std::vector<Caso> casos = {
        {kProgresoIzquierdaDerecha, 30, 100, 5, {{{59, 50}, true}, {{60, 50}, false}}, 30},
        {kProgresoDerechaIzquierda, 30, 100, 5, {{{139, 50}, false}, {{140, 50}, true}, {{199, 50}, true}}, 30},
        {kProgresoIzquierdaDerecha, 150, 100, 5, {{{199, 50}, true}}, 100},
        {kProgresoIzquierdaDerecha, -5, 100, 5, {{{0, 50}, false}}, 0},
        {kProgresoAbajoArriba, 45, 100, 8, {{{50, 59}, false}, {{50, 60}, true}, {{50, 99}, true}}, 45},
        {kProgresoIzquierdaDerecha, 0, 0, 5, {{{0, 50}, false}, {{199, 50}, false}}, 0},
        {kProgresoArribaAbajo, 50, 100, 5, {{{100, 50}, false}}, 50},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.direccion) + " " + std::to_string(c.valor));
        p->direction = c.direccion;
        p->value = c.valor;
        p->maximumValue = c.maximo;
        p->increment = c.incremento;
        Pinta();
        for (const auto& [pt, barra] : c.pixeles) EXPECT_EQ(Pixel(20 + pt.x, 200 + pt.y), barra ? tinta : blanco) << pt.x << "," << pt.y;
        // Painting also brings the stored value into range: 150 becomes 100 and -5 becomes 0.
        EXPECT_EQ(p->value, c.guardado);
    }
}

TEST_F(UiWidgets, ImageCardsShowTheCardOfTheValueAndTheBusyBarWraps) {
    TPDAUIEngineElementProgressBar p;
    struct Caso {
        int cartas, valor, carta;
    };
    // A card spans 100 / count in whole numbers. With five cards that is 20, so 79 is card 3, 80
    // is card 4, and 100, which would be card 5, is held at the last. With three it is 33, so 33
    // is already card 1 and 66 card 2. No cards or a negative count give card 0, and 500 cards,
    // where the division would give 0, still give card 99 for 99.
    for (const Caso& c : std::vector<Caso>{{5, 0, 0}, {5, 19, 0}, {5, 20, 1}, {5, 79, 3}, {5, 80, 4}, {5, 100, 4},
                                           {3, 100, 2}, {3, 32, 0}, {3, 33, 1}, {3, 66, 2}, {0, 50, 0}, {-4, 50, 0}, {500, 99, 99}}) {
        p.imageCardsCount = c.cartas;
        p.value = c.valor;
        EXPECT_EQ(p.Carta(), c.carta) << c.cartas << " " << c.valor;
    }
    // A strip of five 40 x 10 cards, each its own colour: value 50 paints the third.
    const TColorIG colores[5] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
    TDibIGrasterizable tira;
    tira.Crea(200, 10);
    {
        // The device context lives in its own block, so the drawing on the strip is finished
        // before the bar uses it as a picture.
        IDC d;
        d.BeginPaint(tira);
        for (int i = 0; i < 5; ++i) {
            // Pen and brush share the colour, so a card's outline does not differ from its inside.
            d.SetPen(colores[i], 1, 0);
            d.SetBrush(colores[i]);
            d.Rectangle(TRectIG(40 * i, 0, 40 * i + 40, 10));
        }
        d.EndPaint();
    }
    auto* b = Pon(new TPDAUIEngineElementProgressBar(), 10, 250, 40, 10);
    b->direction = kProgresoCartas;
    // The bar borrows a picture that is local to this test, while the bar itself belongs to the
    // page and outlives it; the pointer is cleared further down for that reason.
    b->imageBitmap = &tira;
    b->imageScale = 1.0f;
    b->value = 50;
    Pinta();
    // 50 / 20 is card 2, the blue one; the point is the middle of a bar that covers x 10 to 50 and
    // y 250 to 260.
    EXPECT_EQ(Pixel(30, 255), C16(colores[2]));
    EXPECT_EQ(b->GetPreferredHeight(40), b->minimumHeight);
    b->imageBitmap = nullptr;
    // Without a picture the whole card is the bar colour.
    Pinta();
    EXPECT_EQ(Pixel(30, 255), C16(b->foregrounds[kEstadoNormal]));

    p.value = 90;
    p.increment = 5;
    std::vector<int> valores;
    // OnTimer is called directly, so no clock is needed. The value reaches 100 and stays there for
    // one tick before it wraps to 0, so the full bar is seen.
    for (int i = 0; i < 4; ++i) {
        p.OnTimer();
        valores.push_back(p.value);
    }
    EXPECT_EQ(valores, (std::vector<int>{95, 100, 0, 5}));
}

TEST_F(UiWidgets, SelectingARadioButtonClearsItsSiblingsOnlyAndPlaysItsSound) {
    E().callbacks.playSound = &Registra_Sonido;
    E().skinSettings.soundClick = "click";
    auto* r1 = Busca<TPDAUIEngineElementRadioButton>("r1");
    auto* r2 = Busca<TPDAUIEngineElementRadioButton>("r2");
    auto* r3 = Busca<TPDAUIEngineElementRadioButton>("r3");
    auto* c1 = Busca<TPDAUIEngineElementCheckBox>("c1");
    // Of the three buttons tapped below, this one is given a sound, so exactly one is expected at
    // the end although three commands are raised.
    r2->onCommandSound = "click";
    struct Caso {
        TPDAUIEngineElementRadioButton* pulsado;
        std::vector<bool> marcados;
    };
    // Each row taps a button that is not checked at that moment; the flags are those of r1, r2 and
    // r3 after the tap.
    for (const Caso& c : std::vector<Caso>{{r2, {false, true, false}}, {r3, {false, false, true}}, {r1, {true, false, false}}}) {
        const TRectIG r = c.pulsado->GetScreenRect();
        h->Tap(r.left + 3, r.top + 3);
        EXPECT_EQ((std::vector<bool>{r1->checked, r2->checked, r3->checked}), c.marcados) << c.pulsado->name.c_str();
        EXPECT_TRUE(c1->checked);  // the check box in the same box is left alone
    }
    EXPECT_EQ(pagina->comandos, (std::vector<std::string>{"r2", "r3", "r1"}));
    EXPECT_EQ(Sonidos().size(), 1u);
    // Enter on the checked one is not the radio's: nothing is raised.
    pagina->SetFocus(r1, 1);
    h->Key(13);
    EXPECT_EQ(pagina->comandos.size(), 3u);
    // r2 is unchecked after the last tap, so here Enter does select it and clears r1.
    pagina->SetFocus(r2, 1);
    h->Key(13);
    EXPECT_TRUE(r2->checked && !r1->checked);
    // Without a parent only the button itself changes.
    TPDAUIEngineElementRadioButton solo;
    // Select has no siblings to go through here and must cope with a null parent.
    solo.Select();
    EXPECT_TRUE(solo.checked);
}

TEST_F(UiWidgets, TheSeparatorAlwaysShowsTheSkinsPictureAndTheSplitterKeepsItsSiblingInBounds) {
    auto* sep = Busca<TPDAUIEngineElementSeparator>("sep");
    EXPECT_EQ(sep->backgrounds[kEstadoNormal].kind, kFondoBitmap);
    EXPECT_EQ(sep->backgrounds[kEstadoNormal].imageName, "commonSeparatorBackground");

    auto* div = Busca<TPDAUIEngineElementSplitter>("div");
    auto* arriba = Busca<TPDAUIEngineElementBox>("arriba");
    auto* panel = Busca<TPDAUIEngineElementBox>("panel");
    ASSERT_TRUE(div->Horizontal());
    // Starts as true so that the false expected below shows that the call wrote it.
    bool siguiente = true;
    EXPECT_EQ(div->Redimensionado(siguiente), arriba);  // the next box has no minimum height
    EXPECT_FALSE(siguiente);
    // The box above can grow until the splitter just fits under it inside the panel.
    const int maximo = panel->height - div->height;
    struct Caso {
        int y, alto;
    };
    // The y of the press, 3, is the point where the splitter is held; every move is measured
    // against it.
    div->OnPointerDown(2, 3, 0, 0, 0);
    bool handled = false;
    // With the splitter 30 below the top of its sibling, a move to y 10 gives 30 + 10 - 3 = 37 and
    // one to y 0 gives 27. Far beyond either end the height is held at 1, not 0, and at the room
    // left in the panel.
    for (const Caso& c : std::vector<Caso>{{10, 30 + 10 - 3}, {-500, 1}, {500, maximo}, {0, 30 + 0 - 3}}) {
        // Each move is from the splitter as it was first placed.
        div->top = arriba->top + 30;
        div->OnPointerMove(2, c.y, 0, handled, 0, 0);
        // Minimum and maximum get the same figure, which fixes the sibling's height at the next
        // layout.
        EXPECT_EQ(arriba->minimumHeight, c.alto) << c.y;
        EXPECT_EQ(arriba->maximumHeight, c.alto);
    }
    div->OnPointerUp(2, 3, 0, handled);
    EXPECT_EQ(div->pressed, 0);
    // Four in all, as many as there were moves.
    EXPECT_EQ(Cuenta("split"), 4);
}

TEST_F(UiWidgets, ACheckBoxFlipsWhereItsSettingsSayAndShowsThePressedStateOutsideKineticLists) {
    auto* c1 = Busca<TPDAUIEngineElementCheckBox>("c1");
    auto* c2 = Busca<TPDAUIEngineElementCheckBox>("c2");
    struct Caso {
        bool solo_imagen, marcado;
        int x;
        bool despues;
    };
    bool handled = false;
    // Three pixels from the right edge is on the text; an x of 3 is on the square.
    const int texto = c1->width - 3;
    // The setting restricts unchecking alone: a checked box keeps its mark when the text is
    // clicked and loses it on the square, while an unchecked one still gets its mark from a click
    // on the text.
    for (const Caso& c : std::vector<Caso>{{false, true, texto, false},
                                           {true, true, texto, true},
                                           {true, true, 3, false},
                                           {true, false, texto, true},
                                           {false, false, 3, true}}) {
        c1->onlyUncheckOnImageClick = c.solo_imagen;
        c1->checked = c.marcado;
        c1->OnPointerDown(c.x, 3, 0, 0, 0);
        c1->OnPointerUp(c.x, 3, 0, handled);
        EXPECT_EQ(c1->checked, c.despues) << c.solo_imagen << c.marcado << c.x;
    }
    // c2 stands in a kinetic list, where a press may turn into a scroll, so it does not show the
    // pressed state; c1 does.
    EXPECT_TRUE(c1->MuestraPulsado());
    EXPECT_FALSE(c2->MuestraPulsado());
    // Stretch and the inverted automatic word place the square as Start does.
    struct Alineado {
        int align;
        bool rtl;
        int resultado;
    };
    for (const Alineado& a : std::vector<Alineado>{{kAlignStart, false, kAlignStart}, {kAlignCenter, false, kAlignCenter},
                                                   {kAlignEnd, false, kAlignEnd}, {kAlignAuto, false, kAlignStart},
                                                   {kAlignAuto, true, kAlignEnd}, {kAlignStretch, false, kAlignStart},
                                                   {kAlignAutoInvert, true, kAlignStart}}) {
        // The skin settings are shared by the whole program, so rtl is put back to 0 after the
        // loop; the pixel checks below count on a square at the left.
        GetPDAUIEngineSkinSettings()->rtl = a.rtl ? 1 : 0;
        c1->align = a.align;
        EXPECT_EQ(c1->Alineacion(), a.resultado) << a.align << a.rtl;
    }
    GetPDAUIEngineSkinSettings()->rtl = 0;
    c1->align = kAlignAuto;

    // Without frame or check pictures: a rounded square and, when the mark shows, a cross.
    ASSERT_EQ(c1->imageBitmap, nullptr);
    ASSERT_EQ(c1->bitmapCheck, nullptr);
    struct Marca {
        TPDAUIEngineElementCheckBox* caja;
        bool marcado, pulsado, cruz;
    };
    // While pressed, c1 shows the mark it would have after the release: a checked box loses its
    // cross and an unchecked one gains it. c2 ignores the press, so its cross follows checked
    // alone.
    for (const Marca& m : std::vector<Marca>{{c1, false, false, false}, {c1, true, false, true}, {c1, true, true, false},
                                             {c1, false, true, true}, {c2, false, true, false}, {c2, true, true, true}}) {
        m.caja->checked = m.marcado;
        m.caja->pressed = m.pulsado;
        Pinta();
        const TRectIG r = m.caja->GetScreenRect();
        const int lado = m.caja->boxSize, s = 1;
        // Works out the square's left side from the element's rectangle, one pixel inside its
        // padding.
        const int x0 = r.left + m.caja->padding.left + s;
        // The square is centred in the height left by the padding: with 30 pixels, no padding and
        // a side of 12, it starts at 15 - 6 = 9.
        const int y0 = r.top + m.caja->padding.top + (r.Height() - m.caja->padding.top - m.caja->padding.bottom) / 2 - lado / 2;
        // The strokes of the cross meet in the centre, so that one pixel tells whether the mark is
        // drawn.
        const uint16_t centro = Pixel(x0 + lado / 2, y0 + lado / 2);
        const uint16_t tinta = C16(m.caja->foregrounds[kEstadoNormal]);
        EXPECT_EQ(centro == tinta, m.cruz) << m.caja->name.c_str() << m.marcado << m.pulsado;
        EXPECT_EQ(Pixel(x0, y0 + lado / 2), tinta);  // the frame's left side
    }
    // pressed was set by hand with no pointer behind it, so it is taken back by hand as well.
    c1->pressed = c2->pressed = 0;
}

TEST_F(UiWidgets, AnAnchorIsUnderlinedOnlyWhileHovered) {
    auto* a = Busca<TPDAUIEngineElementAnchor>("enlace");
    EXPECT_EQ(a->href, "https://example.org/");
    // The mask leaves the top byte out of the comparison; the colour is in the low 24 bits.
    EXPECT_EQ(a->foregrounds[kEstadoNormal].Palabra() & 0xFFFFFFu, 0xFF0000u);
    EXPECT_TRUE(a->isFocusable);
    a->font.faceName = "Fija";
    // The last round goes back to false, to show that the underline also goes away.
    for (bool encima : {false, true, false}) {
        a->hover = encima;
        Pinta();
        EXPECT_EQ(espia->ultimo_texto, "Site");
        EXPECT_EQ(espia->ultimo_subrayado, encima);
        // The underline is in the font handed to the drawing; the anchor's own font is not
        // changed, or it would stay underlined after the hover.
        EXPECT_FALSE(a->font.underline);
    }
    // Clone hands over a new element, which the unique_ptr frees; the copy must carry the address
    // along.
    std::unique_ptr<TPDAUIEngineElement> copia(a->Clone());
    EXPECT_EQ(dynamic_cast<TPDAUIEngineElementAnchor*>(copia.get())->href, "https://example.org/");
}

TEST_F(UiWidgets, AFittingLabelRefitsOnlyWhenItsTextOrBoundsChange) {
    auto* f = Busca<TPDAUIEngineElementAutoFitLabel>("ajuste");
    f->font.faceName = "Fija";
    f->SetBounds(10, 100, 200, 40);
    // The renderer's counters run on from earlier paints, so they are compared with a figure taken
    // here.
    const int antes = espia->ajustes;
    Pinta();
    Pinta();
    // Two paints, one fit: the second paint finds the same text and bounds and reuses the size.
    EXPECT_EQ(espia->ajustes, antes + 1);
    EXPECT_EQ(f->font.size, 40);  // one line fills the height
    f->SetBounds(10, 100, 200, 20);
    Pinta();
    EXPECT_EQ(espia->ajustes, antes + 2);
    EXPECT_EQ(f->font.size, 20);
    // "--" paints nothing but its background.
    const int dibujos = espia->dibujos;
    f->label = "--";
    Pinta();
    EXPECT_EQ(espia->dibujos, dibujos);
    // Though the text changed, "--" does not cause a fit either.
    EXPECT_EQ(espia->ajustes, antes + 2);

    struct Caso {
        const char* texto;
        int minimo, maximo, lineas_max;
        int tamano, limite, flags;  // tamano 0: whatever the renderer fits
    };
    // One line goes with a limit of 1 and flags 0x25, two lines with a limit of 2 and 0x11. In the
    // second row the height of 40 would give size 40, which the minimum raises to 45; in the third
    // the maximum brings it down to 30.
    const std::vector<Caso> casos = {
        {"12", 20, 12, -1, 12, 1, 0x25},      // crossed limits: the maximum wins
        {"12", 45, 999, -1, 45, 1, 0x25},     // the minimum raises the fit
        {"12", 10, 30, -1, 30, 1, 0x25},      // the maximum lowers it
        {"12\r34", 10, 999, -1, 0, 2, 0x11},  // a carriage return makes two lines
        {"12\r34", 10, 999, 1, 0, 1, 0x25},   // unless one line is the limit
    };
    f->SetBounds(10, 100, 200, 40);
    for (const Caso& c : casos) {
        f->label = c.texto;
        f->minimumFontSize = c.minimo;
        f->maximumFontSize = c.maximo;
        f->maxLines = c.lineas_max;
        // The first three cases share text and bounds and differ just in their limits, which do
        // not cause a fit by themselves, so the remembered text is reset to force one.
        f->fittedText = "";
        Pinta();
        SCOPED_TRACE(c.texto);
        if (c.tamano) {
            EXPECT_EQ(espia->ultimo_tamano, c.tamano);
        }
        EXPECT_EQ(espia->ultimo_limite, c.limite);
        EXPECT_EQ(espia->ultimo_flags, c.flags);
    }
}

TEST_F(UiWidgets, WithFreeReflowALongWordSplitsInItsMiddleAtACharacterBoundary) {
    // Eight letters break after the fourth.
    EXPECT_EQ(PartePorLaMitad(DString("ABCDEFGH")), "ABCD\nEFGH");
    // The text has 5 bytes and its middle, 5 / 2 = 2, is inside the first two-byte letter, so the
    // break moves back to byte 1.
    EXPECT_EQ(PartePorLaMitad(DString("a\xC3\xB1\xC3\xB1")), "a\n\xC3\xB1\xC3\xB1");  // never inside a letter
    EXPECT_EQ(PartePorLaMitad(DString("")), "\n");
    auto* f = Busca<TPDAUIEngineElementAutoFitLabel>("ajuste");
    f->font.faceName = "Fija";
    f->autoCalculateMaxLines = true;
    f->label = "ABCDEFGH";
    f->SetBounds(10, 100, 200, 40);
    const int antes = espia->ajustes;
    // The label is rewritten over two paints: the first puts a line break in the middle and fits,
    // the second turns the break into a space and fits again. From then on it is a text of two
    // words, and the third paint changes nothing and does not fit, hence two fits in three paints.
    Pinta();
    EXPECT_EQ(f->label, "ABCD\nEFGH");
    Pinta();
    EXPECT_EQ(f->label, "ABCD EFGH");
    Pinta();
    EXPECT_EQ(espia->ajustes, antes + 2);
    EXPECT_EQ(espia->ultimo_flags & 0x14, 0x14);
    // Words with spaces are reflowed as they are.
    f->label = "AB CD";
    Pinta();
    EXPECT_EQ(f->label, "AB CD");
}

TEST_F(UiWidgets, ASliderBoxSlidesTheNewChildInByTheClock) {
    const TColorIG rojo(200, 0, 0), verde(0, 200, 0), azul(0, 0, 200);
    auto* sb = Pon(new TPDAUIEngineElementSliderBox(), 20, 200, 200, 40);
    // -1 means that no slide is running; during one it holds the index of the child that is
    // leaving.
    EXPECT_EQ(sb->previousIndex, -1);
    for (const TColorIG& c : {rojo, verde, azul}) {
        auto* e = new TElementoFijo(10, 10);
        e->color = c;
        // Flex makes each child fill the box, so a pixel anywhere in it shows which child is
        // there.
        e->flex = 1;
        sb->AddChild(e, nullptr, nullptr);
    }
    struct Caso {
        int clase, velocidad;
        bool dos_visibles;
        int desde;
        // At 200 ms, the colour at the left and right quarters (or top and bottom for vertical kinds).
        TColorIG primero, segundo;
    };
    // In the first row, at 200 ms the old red child has moved 100 pixels out to the left and the
    // green one covers the right half: x 70 is red and x 170 green. The fade row moves over the
    // height of 40 at 100 px/s, so 20 pixels are done: green above, red below.
    const std::vector<Caso> casos = {
        // 200 pixels at 500 px/s: 100 on at 200 ms.
        {kSliderHorizontal, 500, false, 0, rojo, verde},  // forwards: the new child from the right
        {kSliderHorizontal, 500, true, 1, rojo, verde},   // 1 to 0 of two: backwards, the new one from the left
        {kSliderHorizontal, 500, false, 2, azul, rojo},   // 2 to 0 of three: forwards
        {kSliderFundido, 100, false, 0, verde, rojo},     // fade moves as vertical inverted: from above
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase * 10 + c.desde);
        sb->sliderKind = c.clase;
        sb->sliderVelocity = c.velocidad;
        sb->layout = c.clase == kSliderFundido ? kLayoutCardVertical : kLayoutCardHorizontal;
        // Hiding the third child leaves two to choose from, so the next one after index 1 is index
        // 0.
        sb->children.Elem(2)->visible = !c.dos_visibles;
        // Any motion left from the case before is ended first, so that the index set next is a
        // plain starting point.
        sb->StopAnimation();
        sb->layoutCardIndex = c.desde;
        sb->SetBounds(20, 200, 200, 40);
        sb->ShowNext();
        // The child that leaves is remembered as soon as ShowNext returns, before any time has
        // passed.
        ASSERT_NE(sb->previousIndex, -1);
        h->Advance(200);
        Pinta();
        if (c.clase == kSliderFundido) {
            EXPECT_EQ(Pixel(120, 205), C16(c.primero));
            EXPECT_EQ(Pixel(120, 235), C16(c.segundo));
        } else {
            EXPECT_EQ(Pixel(70, 220), C16(c.primero));
            EXPECT_EQ(Pixel(170, 220), C16(c.segundo));
        }
        // 400 ms at 500 px/s is the full 200 pixels, and at 100 px/s the full 40: after the paint
        // the slide is over and its timer is gone.
        h->Advance(200);
        Pinta();
        EXPECT_EQ(sb->previousIndex, -1);
        EXPECT_FALSE(sb->timerRegistered);
    }
    // "None" changes at once; nothing else selectable starts nothing.
    sb->sliderKind = kSliderNinguno;
    sb->children.Elem(2)->visible = true;
    sb->layoutCardIndex = 0;
    sb->ShowNext();
    EXPECT_FALSE(sb->timerRegistered);
    Pinta();
    EXPECT_EQ(Pixel(120, 220), C16(verde));
    EXPECT_EQ(sb->previousIndex, -1);
    // A speed below 1 animates nothing either: the new child is in its place at the next frame.
    sb->sliderKind = kSliderHorizontal;
    sb->sliderVelocity = -5;
    // Goes on from index 1, so the blue third child is next.
    sb->ShowNext();
    EXPECT_FALSE(sb->timerRegistered);
    Pinta();
    EXPECT_EQ(Pixel(120, 220), C16(azul));
    EXPECT_EQ(sb->previousIndex, -1);
    // With just the current child visible there is nowhere to go: the index stays at 1 and no
    // slide begins.
    sb->children.Elem(0)->visible = sb->children.Elem(2)->visible = false;
    sb->layoutCardIndex = 1;
    sb->ShowNext();
    EXPECT_EQ(sb->CurrentIndex(), 1);
    EXPECT_EQ(sb->previousIndex, -1);
}

TEST_F(UiWidgets, ASliderLabelPausesScrollsAndReturnsOnItsPhasesAndASpeedOfZeroStaysStill) {
    // Not on any page: Desplazamiento is given the time as an argument, so the phases can be
    // stepped without a clock.
    TPDAUIEngineElementSliderLabel l;
    struct Paso {
        unsigned t;
        int desplazamiento, fase;
    };
    // 60 pixels overflow. The first pause counts from the first call, at 1000, and is over at
    // 2001; from there the text moves 30 pixels a second, so it is at 30 at 3001 and at 60 at
    // 4002. After a second pause it comes back the same way, from 5003 to 7004, where the cycle
    // begins again.
    const std::vector<Paso> pasos = {
        {1000, 0, kFaseInicio},  {1500, 0, kFaseInicio},  {2001, 0, kFaseIda},     {3001, 30, kFaseIda},
        {4002, 60, kFaseFinal},  {4500, 60, kFaseFinal},  {5003, 60, kFaseVuelta}, {6003, 30, kFaseVuelta},
        {7004, 0, kFaseInicio},
    };
    for (const Paso& p : pasos) {
        EXPECT_EQ(l.Desplazamiento(60, p.t), p.desplazamiento) << p.t;
        EXPECT_EQ(l.phase, p.fase) << p.t;
    }
    // On the page: the text overflows its 80 pixels, so the timer runs; at speed 0 it draws unmoved.
    auto* r = Busca<TPDAUIEngineElementSliderLabel>("rotulo");
    r->font.faceName = "Fija";
    Pinta();
    EXPECT_TRUE(r->timerRegistered);
    r->sliderVelocity = 0;
    const int dibujos = espia->dibujos;
    Pinta();
    // Exactly one more drawing: the text is still painted at speed 0, just without moving.
    EXPECT_EQ(espia->dibujos, dibujos + 1);
    EXPECT_EQ(r->Desplazamiento(300, 999999), 0);
    // A text that fits stops the timer.
    r->label = "ab";
    Pinta();
    EXPECT_FALSE(r->timerRegistered);
}
