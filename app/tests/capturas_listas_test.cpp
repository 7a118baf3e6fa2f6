// The list and menu pages, the picture viewer and the language chooser of the default skin against
// their goldens at 480 x 640 and 800 x 480, by day and by night: the demo drive's five waypoints, the
// same list with a waypoint's context menu open, a menu shown as a page, the demo map's picture and
// the languages.
#include <gtest/gtest.h>

#include "app/dialogs/page_viewers.h"
#include "app/pages/page_map_toolbar.h"
#include "app/tests/listas_prueba.h"
#include "ui/harness/golden_gtest.h"

namespace {

// Shows list, menu, picture and language pages in four cases, two screen sizes each by day and by
// night, and compares the frames with stored pictures. The size reaches the base fixture through
// Tamanyo, the night flag goes through the configuration into the skin's theme during SetUp, and
// the suffix ends up in the picture's name. A test that shows several pages in turn closes each
// one before the next, since Compara takes whatever is on the screen.
struct Aspecto_ {
    int w, h;
    bool noche;
    const char* sufijo;
};

class ListasPantalla : public Listas, public ::testing::WithParamInterface<Aspecto_> {
  protected:
    void Tamanyo(int& w, int& h) override {
        w = GetParam().w;
        h = GetParam().h;
    }
    // The base comes first, because the night theme is applied through app_. The setting is
    // written before ApplySkinTheme, and time passes before a test draws anything.
    void SetUp() override {
        Listas::SetUp();
        if (GetParam().noche) {
            Config_EscribeInt("Windows", "Vision_Nocturna", 1);
            app_->ApplySkinTheme();
            Avanza(20);
        }
        motor_listas_->menu = {{157, "Show on the map"}, {151, "Properties"}, {10, ""}, {205, "&delete"}};
    }
    // Writes 0 back in every case, as SetUp writes the setting only for night; left at 1, it could
    // carry over into a day case that follows.
    void TearDown() override {
        Config_EscribeInt("Windows", "Vision_Nocturna", 0);
        Listas::TearDown();
    }
    // A wrong width ends only this helper, not the test that called it, so the steps after the
    // call still run.
    void Compara(const char* pagina) {
        int w = 0, h = 0;
        const auto f = Pantalla(w, h);
        ASSERT_EQ(w, GetParam().w);
        Compara_Con_Golden(f, w, h, std::string(pagina) + "_" + GetParam().sufijo + ".png");
    }
};

INSTANTIATE_TEST_SUITE_P(Cuatro, ListasPantalla,
                         ::testing::Values(Aspecto_{480, 640, false, "480x640_green"},
                                           Aspecto_{480, 640, true, "480x640_greendark"},
                                           Aspecto_{800, 480, false, "800x480_green"},
                                           Aspecto_{800, 480, true, "800x480_greendark"}),
                         [](const auto& i) { return std::string(i.param.sufijo); });

TEST_P(ListasPantalla, TheWaypointListAndItsContextMenuEqualTheirGoldens) {
    TBalizas b;
    Lee_Demo(b);
    app_->ShowLists(&b, 1, "");
    Compara("pageListas");
    UI().TopPage()->Close(0);
    Avanza(50);

    app_->ShowLists(&b, 0, "");
    Avanza(50);
    Toca_Fila(1);
    Compara("pageListas_menu");
}

TEST_P(ListasPantalla, TheMenuPageEqualsItsGolden) {
    TVectorComandas lista;
    // The entry with command 10 has no text, and goes in with a null name rather than an empty
    // one.
    for (const auto& [c, n] : motor_listas_->menu)
        lista.Anyade_Comanda(c, false, n.empty() ? nullptr : n.c_str());
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(104, false, "Send to the receiver");
    lista.Anyade_Popup("Share", sub, 105);
    auto* menu = new TPDAUIEngineElementMenu();
    menu->mode = kMenuWindow;
    base_->AddChild(menu, nullptr, nullptr);
    app_->BuildCommandItems(menu, lista, 0, "test:item", 0, 0, DString(), false);
    menu->Popup(0, 0, "test:menuClosed");
    Compara("pageContextMenu");
    UI().TopPage()->Close(0);
    Avanza(50);
    // Undoes the AddChild above once the menu's page is closed, so that base_ no longer has the
    // menu as a child.
    base_->RemoveChild(menu);
}

TEST_P(ListasPantalla, ThePictureViewerAndTheLanguageChooserEqualTheirGoldens) {
    ASSERT_TRUE(app_->ShowImage(QUORV_DIST "/maps/demo/demo_topo.png", "Demo map", 1));
    Compara("pageImageViewer");
    UI().TopPage()->Close(0);
    Avanza(50);

    motor_listas_->idiomas = {"English"};
    Config_EscribeInt("General", "num_idioma", 0);
    UI().ShowPage(new TPageChooseLanguage(*app_), nullptr);
    Compara("pageChooseLanguage");
}

// The map toolbar page: the driving mode's toolbar commands as a menu page.
TEST_P(ListasPantalla, TheMapToolbarPageEqualsItsGolden) {
    TVectorComandas lista;
    for (const auto& [c, n] : std::initializer_list<std::pair<int, const char*>>{
             {101, "Zoom in"}, {102, "Zoom out"}, {112, "3D view"}, {203, "New track segment"}})
        lista.Anyade_Comanda(static_cast<TComandasQuorvGPS>(c), false, n);
    UI().ShowPage(new TPageMapToolbar(*app_, lista), nullptr);
    Avanza(50);
    Compara("pageMapToolbar");
    UI().TopPage()->Close(0);
    Avanza(50);
}

}  // namespace
