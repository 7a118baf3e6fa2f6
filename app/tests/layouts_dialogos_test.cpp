// The default skin's layouts of the dialog pages, both ways: well-formed for xmllint, and, in the
// element tree the UI engine lays out, every visible element inside the screen and no visible
// label or button covered by a sibling drawn after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ui/harness/pagina_layout.h"
#include "ui/harness/ui_harness.h"

namespace {

// Loads page layouts from the default skin into a UI harness, portrait and landscape, and checks
// the resulting element tree. Two of the tests flatten the tree into a vector of nodes in which a
// parent comes before its children and is referred to by its index, so an ancestor walk is a chain
// of lookups ending at -1. The other two ask the live page for a named container and check its
// children directly. A test builds a fresh harness for every layout and orientation, loads the
// skin and then shows the layout, in that order.
struct TNodo {
    int profundidad, x, y, w, h;
    std::string tag, id;
    bool visible;
    int padre;
};

// Rebuilds parent links from a depth-first listing, one element a line, parents first. The first
// line must have depth 0 and a depth may exceed the previous one by at most one; otherwise the
// stack would be padded with index 0 and give a false parent.
std::vector<TNodo> Lee_Arbol(const std::vector<std::string>& lineas) {
    std::vector<TNodo> r;
    std::vector<int> pila;
    for (const std::string& l : lineas) {
        std::istringstream s(l);
        TNodo n{};
        int v = 0;
        // Fields are split at white space, so a name that was empty or held a space would shift
        // every number after it. A line cut short leaves v at 0 and the node counts as hidden.
        s >> n.profundidad >> n.tag >> n.id >> n.x >> n.y >> n.w >> n.h >> v;
        // Cutting the stack to the depth leaves just the ancestors of this line, the nearest on
        // top. Depths 0, 1, 2, 1 give parents -1, 0, 1, 0: the last line drops indices 1 and 2
        // before looking at the top.
        pila.resize(static_cast<size_t>(n.profundidad));
        n.padre = pila.empty() ? -1 : pila.back();
        // The parent is already in r with its own ancestors counted in, so one lookup is enough to
        // hide everything below a hidden box.
        n.visible = v != 0 && (n.padre < 0 || r[static_cast<size_t>(n.padre)].visible);
        r.push_back(n);
        pila.push_back(static_cast<int>(r.size()) - 1);
    }
    return r;
}

TEST(LayoutsDialogos, EveryLayoutIsWellFormedInsideTheScreenAndUncovered) {
    // Checked first and fatally: without the tool, the command below would fail for every layout
    // and look like malformed XML.
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0) << "xmllint (libxml2-utils) is missing";
    const char* const layouts[] = {"pageMessageBox", "pageInputBox", "pageLoginPasswordInputBox", "pageLoading",
                                   "pageTextViewer", "pageAdvice", "pageListas", "pageContextMenu",
                                   "pageImageViewer", "pageChooseLanguage",
                                   "pageInputOptionsBox", "pageInputComboBox", "pageInputSaveFiles", "pageFileOpen",
                                   "pageFolderOpen", "pageCoordinatesInputBox", "pageMap", "pageMapToolbar",
                                   "pageArbolDeDatos", "pageProperties", "pageMenu", "pageBatteryLow", "pageBlocker", "pageHelpAbout",
                                   "pageUIEngineStatus", "pageInitialSteps", "pageShowInMap", "pageWhereIAm",
                                   "pageTrackGraph",
                                   "pageKeysSelector", "pageToolbarButtonsSelector",
                                   "pageMenuSkinManager", "pageRemoteDataDownloader", "pageBuy", "pageMenuAddress",
                                   "pageChooseCountry", "pageMenuPOIDetail", "pagePolivalentData",
                                   "pagePolivalentDataSelectorField", "pagePolivalentDataSelectorTemplate",
                                   "pagePolivalentDataSelector", "pageChooseLocation", "pageMenuPOIS",
                                   "pageMenuPOISByName", "pageMenuPOISBdVosk", "pageMenuPOISByNameDetails", "pageMenuMyDestinations",
                                   "pageMenuMyDestinationsManager", "pageMenuMyDestinationsManagerNew", "pageMenuHistoric",
                                   "pageMenuItinerary", "pageMenuGotoByCourseAndDistance", "pageMenuChooseWithMap",
                                   "pageRouteSimulator"};
    // The flag goes to the skin loader and the size to the harness, so the two must agree:
    // apaisado goes with the wider screen.
    struct Pantalla {
        int w, h;
        bool apaisado;
    } const pantallas[] = {{480, 640, false}, {800, 480, true}};
    for (const char* nombre : layouts) {
        const std::string fichero = std::string(QUORV_DIST) + "/symbols/skins/default/" + nombre + ".xml";
        // Not fatal, so a malformed layout is reported and the run goes on. The single quotes keep
        // a path with spaces in one piece.
        EXPECT_EQ(std::system(("xmllint --noout '" + fichero + "'").c_str()), 0) << nombre;
        for (const Pantalla& p : pantallas) {
            UiHarness h(p.w, p.h);
            std::string error;
            ASSERT_TRUE(h.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, p.apaisado, false, error))
                << error;
            h.Engine().shuttingDown = 0;
            TPaginaLayout* pagina = h.MuestraLayout(nombre);
            ASSERT_NE(pagina, nullptr) << nombre;
            const std::vector<TNodo> arbol = Lee_Arbol(Arbol_Elementos(*pagina));
            const std::string donde = std::string(nombre) + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
            for (size_t i = 0; i < arbol.size(); ++i) {
                const TNodo& n = arbol[i];
                // An element without area can neither stick out nor be covered, and hidden ones
                // may lie anywhere.
                if (!n.visible || n.w <= 0 || n.h <= 0) continue;
                // The far edge is exclusive: on a screen 480 wide, x 0 with w 480 fits, while x 1
                // with the same width ends at 481 and fails.
                EXPECT_TRUE(n.x >= 0 && n.y >= 0 && n.x + n.w <= p.w && n.y + n.h <= p.h)
                    << donde << ": " << n.tag << " " << n.id << " " << n.x << "," << n.y << " " << n.w << "x" << n.h;
                if (n.tag != "label" && n.tag != "button") continue;
                // Starting after i is enough to find the siblings listed later, as children follow
                // their parent in order.
                for (size_t j = i + 1; j < arbol.size(); ++j) {
                    const TNodo& o = arbol[j];
                    // Comparing parents leaves out the element's own children, which lie over it
                    // by design, and anything nested inside a sibling. Scroll bars may overlap a
                    // label or button.
                    if (o.padre != n.padre || !o.visible || o.tag == "vscrollbar" || o.w <= 0 || o.h <= 0) continue;
                    // The strict comparisons let neighbours touch: a label from 0 to 100 and a
                    // button at x 100 do not cross, but a button at x 99 does if their heights
                    // overlap too.
                    const bool cruza = o.x < n.x + n.w && n.x < o.x + o.w && o.y < n.y + n.h && n.y < o.y + o.h;
                    EXPECT_FALSE(cruza) << donde << ": " << n.tag << " " << n.id << " under " << o.tag << " " << o.id;
                }
            }
        }
    }
}

// The option pages count positions among the children of "boxOptions": their templates lie outside it.
TEST(LayoutsDialogos, TheOptionTemplatesLieOutsideTheOptionsBox) {
    const std::pair<const char*, const char*> casos[] = {{"pageInputOptionsBox", "rbtTemplate"},
                                                         {"pageInputSaveFiles", "chkTemplate"}};
    for (const auto& [nombre, plantilla] : casos)
        for (bool apaisado : {false, true}) {
            UiHarness h(apaisado ? 800 : 480, apaisado ? 480 : 640);
            std::string error;
            ASSERT_TRUE(h.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, apaisado, false, error))
                << error;
            h.Engine().shuttingDown = 0;
            TPaginaLayout* pagina = h.MuestraLayout(nombre);
            ASSERT_NE(pagina, nullptr) << nombre;
            const std::vector<TNodo> arbol = Lee_Arbol(Arbol_Elementos(*pagina));
            int caja = -1, vistos = 0;
            for (size_t i = 0; i < arbol.size(); ++i) {
                if (arbol[i].id == "boxOptions") caja = static_cast<int>(i);
                if (arbol[i].id != plantilla) continue;
                ++vistos;
                // Climbs through all ancestors, not just the direct parent, so a template nested
                // deeper in the box is caught as well. It ends because a parent's index is smaller
                // than its child's.
                for (int p = arbol[i].padre; p >= 0; p = arbol[static_cast<size_t>(p)].padre)
                    EXPECT_NE(arbol[static_cast<size_t>(p)].id, "boxOptions") << nombre;
            }
            // Without this, a renamed or missing box would let the ancestor check pass with
            // nothing to find. The count below does the same for the template.
            EXPECT_GE(caja, 0) << nombre;
            EXPECT_EQ(vistos, 1) << nombre;
        }
}

// The pages that insert command buttons into their bar count on its own buttons being there.
TEST(LayoutsDialogos, TheDataPagesButtonBarsHoldTheirOwnChildren) {
    struct Caso {
        const char* layout;
        int hijos;
    } const casos[] = {{"pageArbolDeDatos", 3}, {"pageProperties", 4}};
    for (const Caso& c : casos) {
        for (bool apaisado : {false, true}) {
            UiHarness h(apaisado ? 800 : 480, apaisado ? 480 : 640);
            std::string error;
            ASSERT_TRUE(h.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, apaisado, false, error))
                << error;
            h.Engine().shuttingDown = 0;
            TPaginaLayout* pagina = h.MuestraLayout(c.layout);
            ASSERT_NE(pagina, nullptr) << c.layout;
            TPDAUIEngineElement* barra = pagina->FindElementByName("boxButtons", false);
            ASSERT_NE(barra, nullptr) << c.layout;
            // An exact count, since one button more or less would shift the positions at which
            // others are inserted.
            EXPECT_EQ(barra->GetNumChildren(), c.hijos) << c.layout;
            // The template a button is cloned from is no child of the bar.
            TPDAUIEngineElement* plantilla = pagina->FindElementByName("btnItemButtonTemplate", false);
            ASSERT_NE(plantilla, nullptr) << c.layout;
            EXPECT_NE(plantilla->parent, barra) << c.layout;
        }
    }
}

// The online pages find their cards by name and by position: each slider holds them in order.
TEST(LayoutsDialogos, TheOnlinePagesSlidersHoldTheirCardsInOrder) {
    struct Caso {
        const char* layout;
        std::vector<std::string> hijos;
    } const casos[] = {
        {"pageRemoteDataDownloader",
         {"boxProviders", "boxProviderDefaultList", "boxProviderFilters", "boxForm", "boxDetail"}},
        {"pageBuy", {"boxItems", "boxProduct"}}};
    for (const Caso& c : casos) {
        for (bool apaisado : {false, true}) {
            UiHarness h(apaisado ? 800 : 480, apaisado ? 480 : 640);
            std::string error;
            ASSERT_TRUE(h.CargaSkin(QUORV_DIST "/symbols/skins", "default", "green", 1.0f, apaisado, false, error))
                << error;
            h.Engine().shuttingDown = 0;
            TPaginaLayout* pagina = h.MuestraLayout(c.layout);
            ASSERT_NE(pagina, nullptr) << c.layout;
            TPDAUIEngineElement* slider = pagina->FindElementByName("boxSlider", false);
            ASSERT_NE(slider, nullptr) << c.layout;
            std::vector<std::string> nombres;
            for (int i = 0; i < slider->GetNumChildren(); ++i) nombres.push_back(slider->GetChildAt(i)->name.c_str());
            // Compares length, names and order at once, so a card that is missing, added or
            // swapped fails.
            EXPECT_EQ(nombres, c.hijos) << c.layout;
        }
    }
}

}  // namespace
