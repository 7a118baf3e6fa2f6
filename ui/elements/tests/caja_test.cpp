// The box on its own: timers of deleted children, the scale of boxScale, nested clips, the label's
// and button's own rules.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/elements/button/button.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/label/label.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/elements/tests/elementos_prueba.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// Exercises the box with its labels, buttons and scroll bars in two ways. Some tests build
// elements in code or parse a one-line layout and call the methods directly; others start the
// headless engine with Arranca and look at timers, recorded commands or painted pixels. The skin
// settings are one shared object, and the scale test ends with 2.0 in it, so the tests that run
// without Arranca reset them first. Children made with new are handed over to their box by
// AddChild and not deleted here.
class TFijoQueLanza : public TElementoFijo {
  public:
    TFijoQueLanza() : TElementoFijo(10, 10) {}
    // Measuring is where it throws, so SetBounds on a parent box ends by exception in the middle
    // of its layout.
    int GetPreferredHeight(int) override { throw std::runtime_error("measure"); }
};

// A page built in code: an outer scroll box holding a tall inner scroll box of red elements.
class TPaginaAnidada : public TPDAUIEngineElementPage {
  public:
    // The content is at least 200 + 300 = 500 pixels tall against an outer height of 60, so the
    // outer box has to scroll. Both layouts are set before any child is added.
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* n,
              TFicheroKVX* f = nullptr) override {
        TPDAUIEngineElementPage::Load(e, p, padre, n, f);
        backgrounds[kEstadoNormal].colour = TColorIG(255, 255, 255);
        // The clip test counts pixels against x 20 to 119 and y 30 to 89, so the outer box must
        // stay exactly where SetBounds puts it.
        layout = kLayoutAbsolute;
        exterior = new TPDAUIEngineElementBox();
        exterior->layout = kLayoutVerticalScroll;
        AddChild(exterior, nullptr, nullptr);
        exterior->SetBounds(20, 30, 100, 60);
        auto* interior = new TPDAUIEngineElementBox();
        interior->layout = kLayoutVerticalScroll;
        exterior->AddChild(interior, nullptr, nullptr);
        interior->minimumHeight = 200;
        for (int i = 0; i < 20; ++i) interior->AddChild(new TElementoFijo(10, 30), nullptr, nullptr);
        exterior->AddChild(new TElementoFijo(10, 300), nullptr, nullptr);
    }
    TPDAUIEngineElementBox* exterior = nullptr;
};

class TPaginaCuenta : public TPDAUIEngineElementPage {
  public:
    // Keeps a copy of the text, so the entries stay valid after the command object is gone.
    void OnCommand(TPDAUIEngineCommand& c) override { comandos.push_back(c.command.c_str()); }
    std::vector<std::string> comandos;
};

class UiCaja : public UiElementosBase {};

}  // namespace

// Two timers run on the page, that of the held repeat button inside tabla and that of aviso
// outside it. Removing tabla must end just the first, taking the count from 2 to 1.
TEST_F(UiCaja, ABoxDeletedWithRunningChildTimersLeavesNoTimerBehind) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    auto* tabla = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("tabla", true));
    ASSERT_NE(tabla, nullptr);
    TPDAUIEngineElement* repite = p->FindElementByName("btnRepite", true);
    h->Press(60, 282);
    // If the press missed the button there would be no child timer, and the removal below would
    // prove nothing.
    ASSERT_TRUE(repite->timerRegistered);
    p->FindElementByName("aviso", true)->StartTimer();
    ASSERT_EQ(p->timers.Num_Elem(), 2);
    p->RemoveChild(tabla);
    EXPECT_EQ(p->timers.Num_Elem(), 1);
    EXPECT_EQ(p->FindElementByName("btnRepite", false), nullptr);
    // The button that took the press is gone by now. A pointer or timer entry still held for it
    // would be used by the release or by the clock moving on.
    h->Release(60, 282);
    h->Advance(200);
    // The page goes with the auto-hide box's timer still running.
}

// The shared scale must be back at 1.0 even though the layout left by an exception; otherwise
// everything laid out later would take this box's scale.
TEST_F(UiCaja, BoxScaleRulesTheSubtreeAndComesBackAfterAThrow) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    TPDAUIEngineElementBox caja;
    caja.boxScale = 1.2f;
    caja.AddChild(new TFijoQueLanza(), nullptr, nullptr);
    EXPECT_THROW(caja.SetBounds(0, 0, 50, 50), std::runtime_error);
    // An exact comparison: the earlier value has to return as it was, without a rounding
    // remainder.
    EXPECT_EQ(s->scale, 1.0f);
    EXPECT_FLOAT_EQ(caja.EscalaCaja(), 1.2f);
    s->scale = 2.0f;
    EXPECT_EQ(caja.EscalaCaja(), 0.0f);  // above 1.5 the skin's own scale holds
}

TEST_F(UiCaja, ANestedScrollBoxPaintsNothingOutsideTheOuterClip) {
    Arranca();
    // The page lives on the stack, and the loop at the end empties the engine's page list before
    // it goes out of scope.
    TPaginaAnidada p;
    E().ShowPage(&p, nullptr);
    h->Pump();
    ASSERT_TRUE(p.exterior->ScrollBar() && p.exterior->ScrollBar()->visible);
    // The inner box now starts near y 30 - 40 = -10 and, being at least 200 tall, reaches past the
    // outer foot at 90. Without the outer clip its red would show above and below.
    p.exterior->SetVScrollPosition(40);
    E().Repaint(1);
    h->Pump();
    int w = 0, alto = 0;
    const auto f = h->Frame(&w, &alto);
    int rojos_fuera = 0, rojos_dentro = 0;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < w; ++x) {
            if (f[size_t(y) * w + x] != Rgb565(200, 0, 0)) continue;
            // Right and bottom edges are left out: 20 + 100 = 120 and 30 + 60 = 90 are the first
            // positions outside.
            const bool dentro = x >= 20 && x < 120 && y >= 30 && y < 90;
            (dentro ? rojos_dentro : rojos_fuera)++;
        }
    // Without this an unpainted frame would pass, having no red outside either.
    EXPECT_GT(rojos_dentro, 0);
    EXPECT_EQ(rojos_fuera, 0);
    while (E().NumPages() > 0) E().pages.Elimina(E().NumPages() - 1);
}

TEST_F(UiCaja, HitTestingFollowsTheKind) {
    ResetPDAUIEngineSkinSettings();
    struct {
        int kind;
        bool fondo;
        // Whether the childless box itself is the answer at a point inside it. A column or table
        // box needs a background for that, a scroll box does not, and a stack or absolute box is
        // not hit even with one.
        bool da_la_caja;
    } casos[] = {
        {kLayoutVertical, false, false}, {kLayoutVertical, true, true},   {kLayoutVerticalScroll, false, true},
        {kLayoutStack, true, false},     {kLayoutAbsolute, true, false}, {kLayoutTable, true, true},
    };
    for (const auto& c : casos) {
        TPDAUIEngineElementBox caja;
        caja.layout = c.kind;
        if (c.fondo) caja.backgrounds[kEstadoNormal].kind = kFondoColor;
        caja.SetBounds(10, 10, 50, 50);
        EXPECT_EQ(caja.HitTest(20, 20) == &caja, c.da_la_caja) << c.kind;
        EXPECT_EQ(caja.HitTest(5, 5), nullptr) << c.kind;
    }
    // A child painting a background stays reachable outside a column box.
    TPDAUIEngineElementBox caja;
    auto* hijo = new TElementoFijo(10, 10);
    hijo->backgrounds[kEstadoNormal].kind = kFondoColor;
    caja.AddChild(hijo, nullptr, nullptr);
    caja.SetBounds(0, 0, 20, 20);
    // Set after the box's own bounds, whose layout places the child too. The child now spans x 30
    // to 40, beyond the box's right edge at 20.
    hijo->SetBounds(30, 0, 10, 10);
    EXPECT_EQ(caja.HitTest(35, 5), hijo);
}

// Two elements share the name y: a lies deeper but under the first child, b lies directly in the
// box but later. Depth first gives a; a search level by level would give b.
TEST_F(UiCaja, FindElementByNameTakesTheBoxFirstThenDepthFirst) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineElementBox caja;
    caja.name = "x";
    auto* interior = new TPDAUIEngineElementBox();
    caja.AddChild(interior, nullptr, nullptr);
    auto* a = new TElementoFijo(1, 1);
    a->name = "y";
    interior->AddChild(a, nullptr, nullptr);
    auto* b = new TElementoFijo(1, 1);
    b->name = "y";
    caja.AddChild(b, nullptr, nullptr);
    EXPECT_EQ(caja.FindElementByName("x", false), &caja);
    EXPECT_EQ(caja.FindElementByName("y", false), a);
    TElementoFijo ajeno(1, 1);
    // Removing an element that is no child must do nothing. This one is on the stack, so deleting
    // it would be an error.
    caja.RemoveChild(&ajeno);
    EXPECT_EQ(caja.GetNumChildren(), 2);
    EXPECT_EQ(caja.IndexOfVisibleChild(b), 1);
    b->visible = false;
    EXPECT_EQ(caja.IndexOfVisibleChild(b), -1);
    // Just interior counts: b is hidden, and a belongs to interior, not to this box.
    EXPECT_EQ(caja.CountVisibleChildren(), 1);
}

TEST_F(UiCaja, ScrollAttributesAndPositions) {
    Arranca();
    std::string xml = "<box layout=\"VerticalScroll\" scrollTimeout=\"4\" scrollmode=\"auto\"/>";
    TPDAUIEngineXml n;
    ASSERT_TRUE(n.Parse(xml.data()));
    TPDAUIEngineElementPage p;
    p.Load(&E(), nullptr, nullptr, nullptr);
    auto* caja = new TPDAUIEngineElementBox();
    // Given a node, AddChild has the element read its attributes from it; given null, the element
    // keeps what the code set.
    p.AddChild(caja, &n, nullptr);
    ASSERT_NE(caja->ScrollBar(), nullptr);
    EXPECT_EQ(caja->ScrollBar()->timerInterval, 100u);
    // The mouse is the stylus: "auto" is simpleupdown.
    EXPECT_EQ(caja->ScrollBar()->modo, kScrollSimpleUpDown);
    TPDAUIEngineElementVScrollBar& b = *caja->ScrollBar();
    // The furthest position is maximum less pageSize, 150 - 50 = 100, so 500 is held at 100, -5 at
    // 0, and 70 passes.
    b.maximum = 150, b.pageSize = 50;
    for (auto [pedida, dada] : {std::pair{-5, 0}, {70, 70}, {500, 100}}) {
        b.SetPosition(pedida);
        EXPECT_EQ(b.position, dada);
    }
    // With a page size of zero any request ends at 0: 30 is refused although it is below the
    // maximum of 150.
    b.pageSize = 0;
    b.SetPosition(30);
    EXPECT_EQ(b.position, 0);
}

TEST_F(UiCaja, LabelsMeasureAndButtonsReleaseOnTheirEdges) {
    Arranca();
    TPaginaCuenta p;
    p.Load(&E(), nullptr, nullptr, nullptr);
    auto* vacia = new TPDAUIEngineElementLabel();
    p.AddChild(vacia, nullptr, nullptr);
    auto* a = new TPDAUIEngineElementLabel();
    a->label = "A";
    p.AddChild(a, nullptr, nullptr);
    EXPECT_GT(vacia->GetPreferredHeight(100), 0);
    // An empty label still takes the height of one line, the same as a label with one letter.
    EXPECT_EQ(vacia->GetPreferredHeight(100), a->GetPreferredHeight(100));
    auto* larga = new TPDAUIEngineElementLabel();
    larga->label = "one two three four five six seven eight nine ten eleven twelve";
    larga->wordBreak = true;
    p.AddChild(larga, nullptr, nullptr);
    // Measured before maxLines is set, this is the full wrapped height that the two-line height
    // must stay below.
    const int todo = larga->GetPreferredHeight(60);
    larga->maxLines = 2;
    EXPECT_LT(larga->GetPreferredHeight(60), todo);
    EXPECT_EQ(larga->GetPreferredHeight(60), E().GetLineHeight(larga->font, larga->label, 2, 60));

    auto* boton = new TPDAUIEngineElementButton();
    boton->onCommand = "b";
    p.AddChild(boton, nullptr, nullptr);
    boton->SetBounds(0, 0, 40, 20);
    struct {
        int x, y;
        bool sube;
    } casos[] = {{40, 20, true}, {41, 10, false}, {10, 21, false}, {0, 0, true}};
    // Each press is inside; the release decides. The far edges count as inside, so (40, 20) raises
    // the command on a 40 by 20 button, while 41 across or 21 down does not. The button comes up
    // in every case.
    for (const auto& c : casos) {
        bool h2 = false;
        p.comandos.clear();
        boton->OnPointerDown(5, 5, 0, 0, 0);
        EXPECT_EQ(boton->pressed, 1);
        boton->OnPointerUp(c.x, c.y, 0, h2);
        EXPECT_EQ(boton->pressed, 0);
        EXPECT_EQ(p.comandos.size(), c.sube ? 1u : 0u) << c.x << "," << c.y;
    }
}

// Lengths of a layout beyond any screen (a damaged or hostile skin) are held at 65,536 pixels and a
// box's scale at 8, so that a box's sums of its children's places, sizes, paddings and borders stay
// within an int.
TEST_F(UiCaja, LayoutLengthsBeyondAnyScreenAreHeld) {
    ResetPDAUIEngineSkinSettings();
    // 4000000000 is beyond the largest int, 2147483647, so it has to be held before it becomes
    // one. 70000 would fit an int and is held at 65536 all the same.
    std::string texto =
        "<box left=\"-4000000000\" width=\"4000000000\" height=\"70000\" paddingLeft=\"3000000000\" "
        "paddingInner=\"12\" marginTop=\"-3000000000\" border=\"Solid 3000000000 #FF0000\" boxScale=\"70000000000000000000000000000000\"/>";
    TPDAUIEngineXml n;
    ASSERT_TRUE(n.Parse(texto.data()));
    TPDAUIEngineElementBox b;
    b.Load(nullptr, nullptr, nullptr, &n);
    EXPECT_EQ(b.left, -65536);
    EXPECT_EQ(b.width, 65536);
    EXPECT_EQ(b.height, 65536);
    EXPECT_EQ(b.padding.left, 65536);
    // A length within the range goes through unchanged.
    EXPECT_EQ(b.padding.inner, 12);
    EXPECT_EQ(b.margin.top, -65536);
    EXPECT_EQ(b.borders[kEstadoNormal].width, 65536);
    // A box's own scale, which multiplies its children's lengths, is held too.
    EXPECT_FLOAT_EQ(b.boxScale, 8.0f);
}

// An image scale is held as a box's scale is, to at most eight, by every element that draws its
// picture scaled, so that no picture is sized past an int.
TEST_F(UiCaja, AnImageScaleIsHeldToEightAsABoxsScaleIs) {
    Arranca();
    TPDAUIEngineElementPage p;
    p.Load(&E(), nullptr, nullptr, nullptr);
    // 8 is the last value kept as written; 100 and 40000000 both come out as 8.
    const std::pair<const char*, float> casos[] = {{"2.5", 2.5f}, {"8", 8.0f}, {"100", 8.0f}, {"40000000", 8.0f}};
    for (const auto& [escrito, leido] : casos) {
        SCOPED_TRACE(escrito);
        for (const char* etiqueta : {"button", "menuitem", "checkbox"}) {
            SCOPED_TRACE(etiqueta);
            std::string xml = std::string("<") + etiqueta + " imageScale=\"" + escrito + "\"/>";
            TPDAUIEngineXml n;
            ASSERT_TRUE(n.Parse(xml.data()));
            // No case expects -1, so a branch that failed to read the scale could not pass.
            float escala = -1.0f;
            // The tag is a plain character pointer; comparing through std::string compares the
            // text and not the addresses.
            if (etiqueta == std::string("button")) {
                auto* b = new TPDAUIEngineElementButton();
                p.AddChild(b, &n, nullptr);
                escala = b->imageScale;
            } else if (etiqueta == std::string("menuitem")) {
                auto* m = new TPDAUIEngineElementMenuItem();
                p.AddChild(m, &n, nullptr);
                escala = m->imageScale;
            } else {
                auto* c = new TPDAUIEngineElementCheckBox();
                p.AddChild(c, &n, nullptr);
                escala = c->imageScale;
            }
            EXPECT_EQ(escala, leido);
        }
    }
}
