// The layout engine's placements, worked out by hand from the rules, over elements of fixed
// preferred size.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ui/elements/label/label.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

// A label of fixed preferred size, so that "Text" can tell labels from other children.
class TEtiquetaFija : public TPDAUIEngineElementLabel {
  public:
    // The argument of both getters, unnamed here, is ignored, so the space offered never changes
    // the answer and the expected rectangles can be worked out from pw and ph alone.
    TEtiquetaFija(int w, int h) : pw(w), ph(h) {}
    int GetPreferredWidth(int) override { return pw; }
    int GetPreferredHeight(int) override { return ph; }
    int pw, ph;
};

// Filled by position in Casos(), so reordering fields or adding one in the middle silently changes
// the meaning of the rows there.
struct THijo {
    // Despite its name, margen_izq is applied to all four margins of the child.
    int w, h, flex = 0, margen_izq = 0;
    bool etiqueta = false;
    TRectIG inicial{0, 0, 0, 0};  // left, top, width, height before the layout
};

// Also filled by position. A row may stop early, and the fields it leaves out keep the defaults
// given here.
struct TCaso {
    const char* nombre;
    int kind, W, H;
    std::vector<THijo> hijos;
    // One entry per child, in the order the children are added.
    std::vector<TRectIG> esperado;  // left, top, width, height
    // pI is the gap between children, padding goes on all four sides, and pR replaces the right
    // side only when it is not zero.
    int pI = 0, padding = 0, pR = 0, pack = kAlignStretch, align = kAlignStretch;
    bool rtl = false;
    int columnas = 4, filas = 4, salto = 0, carta = 0;
};

std::vector<TCaso> Casos() {
    using R = TRectIG;
    std::vector<TCaso> c;
    // E = 100 - (20 + 5 + 20 + 5) + 5 = 55, u = 55 / 4 = 13.
    c.push_back({"VerticalFlex", kLayoutVertical, 50, 100, {{10, 20, 1}, {10, 20, 3}}, {R(0, 0, 50, 33), R(0, 38, 50, 59)}, 5});
    // The children take 40 of 100, so the free 60 goes above the first.
    c.push_back({"VerticalPackEnd", kLayoutVertical, 50, 100, {{10, 20}, {10, 20}}, {R(0, 60, 50, 20), R(0, 80, 50, 20)}, 0, 0, 0, kAlignEnd});
    // The expected left is 100 - 5 - 30 + 2 = 67, from the right padding, the child's width and
    // its margin.
    c.push_back({"VerticalAlignEnd", kLayoutVertical, 100, 50, {{30, 20, 0, 2}}, {R(67, 2, 30, 20)}, 0, 0, 5, kAlignStretch, kAlignEnd});
    c.push_back({"VerticalAlignCenter", kLayoutVertical, 100, 50, {{30, 20}}, {R(35, 0, 30, 20)}, 0, 0, 0, kAlignStretch, kAlignCenter});
    c.push_back({"VerticalAutoRtl", kLayoutVertical, 100, 50, {{30, 20}}, {R(70, 0, 30, 20)}, 0, 0, 0, kAlignStretch, kAlignAuto, true});
    // The order is reversed but still packed at the top: the last child starts at 0 and the first
    // follows it at 30.
    c.push_back({"VerticalInverted", kLayoutVerticalInverted, 50, 100, {{10, 20}, {10, 30}}, {R(0, 30, 50, 20), R(0, 0, 50, 30)}});
    c.push_back({"Horizontal", kLayoutHorizontal, 100, 40, {{20, 10}, {30, 10}}, {R(0, 0, 20, 40), R(25, 0, 30, 40)}, 5});
    // x = 60 after both, E = 100 - 60 + 5 = 45; Auto packs to the end in a right-to-left skin.
    c.push_back({"HorizontalAutoRtl", kLayoutHorizontal, 100, 40, {{20, 10}, {30, 10}}, {R(45, 0, 20, 40), R(70, 0, 30, 40)}, 5, 0, 0, kAlignAuto, kAlignStretch, true});
    c.push_back({"HorizontalInverted", kLayoutHorizontalInverted, 100, 40, {{20, 10}, {30, 10}}, {R(30, 0, 20, 40), R(0, 0, 30, 40)}, 0, 0, 0, kAlignStart});
    // The skin's direction decides here even with the pack at start: the first child ends at the
    // right edge, 100 - 20 = 80, and the next lies to its left at 50.
    c.push_back({"HorizontalAutoLtrRtl", kLayoutHorizontalAutoLeftToRight, 100, 40, {{20, 10}, {30, 10}}, {R(80, 0, 20, 40), R(50, 0, 30, 40)}, 0, 0, 0, kAlignStart, kAlignStretch, true});
    // Two children reach 80; a third would reach 120, past the width of 100, so it starts a new
    // row at 10.
    c.push_back({"Flow", kLayoutFlow, 100, 100, {{40, 10}, {40, 10}, {40, 10}}, {R(0, 0, 40, 10), R(40, 0, 40, 10), R(0, 10, 40, 10)}});
    c.push_back({"Absolute", kLayoutAbsolute, 100, 100, {{1, 1, 0, 0, false, R(5, 6, 7, 8)}}, {R(5, 6, 7, 8)}});
    // Padding 2 and margin 1 take 3 from each side: 100 - 6 = 94 and 50 - 6 = 44.
    c.push_back({"Stack", kLayoutStack, 100, 50, {{1, 1, 0, 1}}, {R(3, 3, 94, 44)}, 0, 2});
    c.push_back({"StackInverted", kLayoutStackInverted, 100, 50, {{1, 1}, {1, 1}}, {R(0, 0, 100, 50), R(0, 0, 100, 50)}});
    // The rows keep their height although they add up to 60 in a box of 50, and their width stays
    // 100 with the bar showing.
    c.push_back({"VerticalScroll", kLayoutVerticalScroll, 100, 50, {{10, 20}, {10, 20}, {10, 20}}, {R(0, 0, 100, 20), R(0, 20, 100, 20), R(0, 40, 100, 20)}});
    // 3 columns, skip 4: row 1, column 1.
    c.push_back({"TableSkip4", kLayoutTable, 90, 60, {{1, 1}, {1, 1}}, {R(30, 30, 30, 30), R(60, 30, 30, 30)}, 0, 0, 0, kAlignStretch, kAlignStretch, false, 3, 2, 4});
    // Cells are 90 / 3 = 30 wide; two of them leave 30 free, and half of that gives the left of
    // 15.
    c.push_back({"TablePartialRowCentred", kLayoutTable, 90, 30, {{1, 1}, {1, 1}}, {R(15, 0, 30, 30), R(45, 0, 30, 30)}, 0, 0, 0, kAlignStretch, kAlignCenter, false, 3, 1});
    c.push_back({"TableColumns0", kLayoutTable, 50, 40, {{1, 1}, {1, 1}}, {R(0, 0, 50, 20), R(0, 20, 50, 20)}, 0, 0, 0, kAlignStretch, kAlignStretch, false, 0, 2});
    // Pack acts across the width here: the card without flex keeps its 30 and ends at the right,
    // while the one with flex takes the whole width.
    c.push_back({"CardVerticalPackEnd", kLayoutCardVertical, 100, 50, {{30, 5}, {30, 5, 1}}, {R(70, 0, 30, 50), R(0, 0, 100, 50)}, 0, 0, 0, kAlignEnd});
    // Card index 5 with two children selects the last one; the other keeps the rectangle it had
    // before the layout.
    c.push_back({"CardHorizontalPastTheEnd", kLayoutCardHorizontal, 100, 50, {{30, 5, 0, 0, false, R(1, 2, 3, 4)}, {30, 5}}, {R(1, 2, 3, 4), R(0, 0, 100, 50)}, 0, 0, 0, kAlignStretch, kAlignStretch, false, 4, 4, 0, 5});
    // Five children make two columns and three rows of 30, and the odd last one takes the full
    // width.
    c.push_back({"Auto5", kLayoutAuto, 100, 90, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, {R(0, 0, 50, 30), R(50, 0, 50, 30), R(0, 30, 50, 30), R(50, 30, 50, 30), R(0, 60, 100, 30)}});
    // E = 70 over two gaps of 35; the last child ends at the right.
    c.push_back({"HorizontalSpaced", kLayoutHorizontalSpaced, 100, 20, {{10, 5}, {10, 5}, {10, 5}}, {R(0, 0, 10, 20), R(45, 0, 10, 20), R(90, 0, 10, 20)}});
    c.push_back({"VerticalSpaced", kLayoutVerticalSpaced, 20, 100, {{5, 10}, {5, 10}, {5, 10}}, {R(0, 0, 20, 10), R(0, 45, 20, 10), R(0, 90, 20, 10)}});
    c.push_back({"HorizontalInvertedSpaced", kLayoutHorizontalInvertedSpaced, 100, 20, {{10, 5}, {10, 5}, {10, 5}}, {R(90, 0, 10, 20), R(45, 0, 10, 20), R(0, 0, 10, 20)}});
    // A label takes a row of its own at the full width.
    c.push_back({"Text", kLayoutText, 100, 100, {{30, 10}, {200, 12, 0, 0, true}, {30, 10}}, {R(0, 0, 30, 10), R(0, 10, 100, 12), R(0, 22, 30, 10)}});
    c.push_back({"TextLabelFirst", kLayoutText, 100, 100, {{200, 12, 0, 0, true}}, {R(0, 0, 100, 12)}});
    return c;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TCaso; a
// failure then prints the case's name instead of raw bytes.
void PrintTo(const TCaso& c, std::ostream* os) { *os << c.nombre; }

// The skin settings are global and the test writes rtl into them, so they are reset on both sides
// to keep one case from leaking into the next.
class UiLayout : public ::testing::TestWithParam<TCaso> {
  protected:
    void SetUp() override { ResetPDAUIEngineSkinSettings(); }
    void TearDown() override { ResetPDAUIEngineSkinSettings(); }
};

}  // namespace

TEST_P(UiLayout, ChildRectangles) {
    const TCaso& c = GetParam();
    GetPDAUIEngineSkinSettings()->rtl = c.rtl ? 1 : 0;
    TPDAUIEngineElementBox caja;
    caja.layout = c.kind;
    caja.padding.inner = c.pI;
    caja.padding.left = caja.padding.top = caja.padding.right = caja.padding.bottom = c.padding;
    if (c.pR) caja.padding.right = c.pR;
    caja.pack = c.pack;
    caja.align = c.align;
    caja.layoutColumns = c.columnas;
    caja.layoutRows = c.filas;
    caja.layoutTableSkipCells = c.salto;
    caja.layoutCardIndex = c.carta;
    // A box made in code gets its scroll bar when loaded without node or file.
    caja.Load(nullptr, nullptr, nullptr, nullptr);
    std::vector<TPDAUIEngineElement*> hijos;
    for (const THijo& h : c.hijos) {
        TPDAUIEngineElement* e = h.etiqueta ? static_cast<TPDAUIEngineElement*>(new TEtiquetaFija(h.w, h.h))
                                            : new TElementoFijo(h.w, h.h, h.flex);
        e->flex = h.flex;
        e->margin.left = e->margin.right = e->margin.top = e->margin.bottom = h.margen_izq;
        caja.AddChild(e, nullptr, nullptr);
        // Right and bottom carry width and height here. This must come before the box gets its
        // bounds, because the Absolute case and the unselected card expect this rectangle back.
        e->SetBounds(h.inicial.left, h.inicial.top, h.inicial.right, h.inicial.bottom);
        hijos.push_back(e);
    }
    // Giving the box its bounds runs the layout, so everything above has to be set by now.
    caja.SetBounds(0, 0, c.W, c.H);
    // Fatal on purpose, since the loop below indexes both vectors with the same i.
    ASSERT_EQ(hijos.size(), c.esperado.size());
    for (size_t i = 0; i < hijos.size(); ++i) {
        const TRectIG& r = c.esperado[i];
        EXPECT_EQ(TRectIG(hijos[i]->left, hijos[i]->top, hijos[i]->width, hijos[i]->height), r)
            << c.nombre << " child " << i << ": " << hijos[i]->left << " " << hijos[i]->top << " " << hijos[i]->width
            << " " << hijos[i]->height;
        // The layout itself must have turned word breaking on, as the test never sets it.
        if (c.hijos[i].etiqueta) {
            EXPECT_TRUE(static_cast<TPDAUIEngineElementLabel*>(hijos[i])->wordBreak);
        }
    }
    // The range is the content, 3 x 20 = 60, and the page is the box's height.
    if (c.kind == kLayoutVerticalScroll) {
        ASSERT_NE(caja.ScrollBar(), nullptr);
        EXPECT_TRUE(caja.ScrollBar()->visible);
        EXPECT_EQ(caja.ScrollBar()->maximum, 60);
        EXPECT_EQ(caja.ScrollBar()->pageSize, 50);
    }
    if (c.kind == kLayoutTable && c.columnas == 0) {
        EXPECT_EQ(caja.layoutColumns, 0);  // taken as 1, not changed
    }
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, UiLayout, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<TCaso>& i) { return std::string(i.param.nombre); });

TEST(UiLayoutKinds, AllEighteenNamesReadBack) {
    // Two kinds sharing one text would fail here, since a text reads back as a single kind.
    for (int k = 0; k < kNumLayouts; ++k) EXPECT_EQ(PDAUIEngineLayoutDeTexto(PDAUIEngineTextoDeLayout(k)), k);
    EXPECT_EQ(PDAUIEngineLayoutDeTexto("vertical"), -1);
}

TEST(UiLayoutKinds, AScrollBoxThatFitsHidesItsBarAndEveryLayoutScrollsBackToTheTop) {
    ResetPDAUIEngineSkinSettings();
    TPDAUIEngineElementBox caja;
    caja.layout = kLayoutVerticalScroll;
    caja.Load(nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) caja.AddChild(new TElementoFijo(10, 20), nullptr, nullptr);
    caja.SetBounds(0, 0, 100, 50);
    // The content of 60 in a view of 50 can scroll by 10, so 8 is within range.
    caja.ScrollBar()->SetPosition(8);
    EXPECT_EQ(caja.ScrollBar()->position, 8);
    EXPECT_EQ(caja.GetScreenRect().top, -8);
    // The same bounds again still run a layout, which puts the position back to 0.
    caja.SetBounds(0, 0, 100, 50);
    EXPECT_EQ(caja.ScrollBar()->position, 0);
    caja.SetBounds(0, 0, 100, 80);
    EXPECT_FALSE(caja.ScrollBar()->visible);
}

// A skin may write any count: a table of billions of columns and rows, cells skipped past them, wide
// gaps and spans lays its children out as empty cells inside the box, without wrapping its sums.
TEST(UiLayoutKinds, ATableOfAbsurdCountsLaysOutEmptyCellsInsideItsBox) {
    ResetPDAUIEngineSkinSettings();
    struct TCuentas {
        int columnas, filas, salto, hueco, span;
    };
    // The second row sits on the limit of int: 32767 column gaps of 65536 make 2147418112, which
    // fits, while 32768 row gaps make 2147483648, one more than INT_MAX.
    const TCuentas casos[] = {
        {INT_MAX, INT_MAX, 0, 1 << 16, 1},
        {1 << 15, (1 << 15) + 1, 0, 1 << 16, 1},
        {3, 3, INT_MAX, 1 << 16, 1},
        {2, 2, 0, 4, INT_MAX},
        {INT_MAX, 2, INT_MAX - 1, INT_MAX, INT_MAX},
    };
    for (const TCuentas& k : casos) {
        SCOPED_TRACE(testing::Message() << k.columnas << " x " << k.filas << " skip " << k.salto << " gap "
                                        << k.hueco << " span " << k.span);
        TPDAUIEngineElementBox caja;
        caja.layout = kLayoutTable;
        // Centring adds the sum for a partly filled row to what is exercised.
        caja.align = kAlignCenter;
        caja.padding.inner = k.hueco;
        caja.layoutColumns = k.columnas;
        caja.layoutRows = k.filas;
        caja.layoutTableSkipCells = k.salto;
        caja.Load(nullptr, nullptr, nullptr, nullptr);
        std::vector<TPDAUIEngineElement*> hijos;
        for (int i = 0; i < 3; ++i) {
            auto* e = new TElementoFijo(10, 10);
            e->colspan = e->rowspan = k.span;
            caja.AddChild(e, nullptr, nullptr);
            hijos.push_back(e);
        }
        caja.SetBounds(0, 0, 100, 80);
        for (TPDAUIEngineElement* e : hijos) {
            // Ranges rather than exact sizes, because the cells need not all be empty: two columns
            // with a gap of 4 leave 96 pixels to share.
            EXPECT_GE(e->width, 0);
            EXPECT_LE(e->width, 100);
            EXPECT_GE(e->height, 0);
            EXPECT_LE(e->height, 80);
        }
    }
}
