// The data tree over a GPX's waypoint list and route and a chain of elements nested 100 deep:
// expanding, collapsing and a filter that keeps the path to a match, the 64-level limit, the tick
// that loads and unloads, the choice in mode 2, the selection across a data broadcast, and the tree
// in the main page's frame, which the broadcasts reach too.
#include <gtest/gtest.h>

#include "app/dialogs/page_input_box.h"
#include "app/pages/page_main.h"
#include "app/tests/datos_prueba.h"
#include "elements/exchange/intercambio.h"

namespace {

class ArbolDatos : public Datos {
  protected:
    void SetUp() override {
        Datos::SetUp();
        Lee_Gpx(gpx_);
        raiz_.hijos = {gpx_.Elem(0), gpx_.Elem(1), &cadena_};
        // A chain of 100 elements, each the only child of the one before, all marked open.
        TNodoPrueba* p = &cadena_;
        cadena_.Set_Flag(TPageArbolDeDatos::kExpandido, true);
        for (int i = 1; i < 100; ++i) {
            nodos_.push_back(std::make_unique<TNodoPrueba>(("level " + std::to_string(i)).c_str()));
            nodos_.back()->Set_Flag(TPageArbolDeDatos::kExpandido, true);
            p->hijos = {nodos_.back().get()};
            p = nodos_.back().get();
        }
    }
    TListaElementosIntercambio gpx_;
    TNodoPrueba raiz_{"root"};
    TNodoPrueba cadena_{"level 0"};
    std::vector<std::unique_ptr<TNodoPrueba>> nodos_;
};

TEST_F(ArbolDatos, RowsExpandAndCollapseAndTheFilterKeepsThePathToAMatch) {
    cadena_.Set_Flag(TPageArbolDeDatos::kExpandido, false);
    TPageArbolDeDatos* p = Abre_Arbol(&raiz_, TPageArbolDeDatos::kExplora);
    ASSERT_NE(p, nullptr);
    const std::vector<std::string> cerrado = {"walk.gpx", "Coast", "level 0"};
    EXPECT_EQ(Arbol(), cerrado);
    EXPECT_STREQ(p->FindElementByName("lblInfo", true)->label.c_str(), "(3 items)");
    EXPECT_STREQ(p->FindElementByName("lblTitle", true)->label.c_str(), "Data");

    // A tap opens the waypoint list below its row, a second one closes exactly those rows.
    Toca_Fila(0);
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", " Harbour", " Palace", " Garden", "Coast", "level 0"}));
    EXPECT_TRUE(gpx_.Elem(0)->Flag(TPageArbolDeDatos::kExpandido));
    Toca_Fila(Fila("Coast"));
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", " Harbour", " Palace", " Garden", "Coast", " Cape", " Beach",
                                                 "level 0"}));
    Toca_Fila(0);
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", "Coast", " Cape", " Beach", "level 0"}));
    EXPECT_FALSE(gpx_.Elem(0)->Flag(TPageArbolDeDatos::kExpandido));

    // A filter hides what does not hold it but keeps the rows above a match; the open state of
    // the list is what the elements remember, so the list opens again as it was.
    gpx_.Elem(0)->Set_Flag(TPageArbolDeDatos::kExpandido, true);
    p->RaiseCommand("filterSelect", 0, 0, false);
    Avanza(50);
    auto* entrada = dynamic_cast<TPageInputBox*>(UI().TopPage());
    ASSERT_NE(entrada, nullptr);
    entrada->value = "  pal ";
    entrada->Close(1);
    Avanza(50);
    EXPECT_EQ(p->filter, DString("pal"));
    EXPECT_EQ(Config_LeeString("Windows", "UIPageArbolDeDatosFilter", ""), DString("pal"));
    // The notice is pushed above the tree; the tree's rows are what the test reads.
    while (UI().TopPage() != p) {
        UI().TopPage()->Close(0);
        Avanza(50);
    }
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", " Palace"}));
    EXPECT_STREQ(p->FindElementByName("lblInfo", true)->label.c_str(), "(2 items)");

    // An empty filter shows every row again and keeps the stored text.
    p->RaiseCommand("filterSelect", 0, 0, false);
    Avanza(50);
    entrada = dynamic_cast<TPageInputBox*>(UI().TopPage());
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->initial, DString("pal"));
    entrada->value = "";
    entrada->Close(1);
    Avanza(50);
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", " Harbour", " Palace", " Garden", "Coast", " Cape", " Beach",
                                                 "level 0"}));
    EXPECT_EQ(Config_LeeString("Windows", "UIPageArbolDeDatosFilter", ""), DString("pal"));
}

TEST_F(ArbolDatos, HostileNestingOpensNoDeeperThanSixtyFourLevels) {
    raiz_.hijos = {&cadena_};
    Abre_Arbol(&raiz_, TPageArbolDeDatos::kEligeCualquiera);
    const std::vector<std::string> filas = Arbol();
    ASSERT_EQ(filas.size(), static_cast<size_t>(kNivelMaximoArbol));
    EXPECT_EQ(filas.back(), std::string(kNivelMaximoArbol - 1, ' ') + "level 63");
    // Mode 1 offers no check boxes, and an empty name shows as four stars.
    for (int i = 0; i < Lista()->NumItems(); ++i) EXPECT_FALSE(Lista()->Item(i)->hasCheckBox);
    TNodoPrueba sin_nombre("");
    raiz_.hijos = {&sin_nombre};
    UI().TopPage()->RaiseCommand("quorvEngine_datosModificados", 0, 0, false);
    EXPECT_EQ(Arbol(), std::vector<std::string>{"****"});
}

TEST_F(ArbolDatos, ATickLoadsAndOpensTheElementAndAnUntickUnloadsAndClosesIt) {
    TNodoPrueba cargable("Layer", true);
    TNodoPrueba hoja("Inside");
    cargable.hijos = {&hoja};
    raiz_.hijos = {gpx_.Elem(0), &cargable};
    TPageArbolDeDatos* p = Abre_Arbol(&raiz_, TPageArbolDeDatos::kExplora);
    ASSERT_NE(p, nullptr);
    const int f = Fila("Layer");
    ASSERT_GE(f, 0);
    ASSERT_TRUE(Lista()->Item(f)->hasCheckBox);
    EXPECT_FALSE(Lista()->Item(f)->checked);
    Selecciona(f);
    p->RaiseCommand("listBoxElementCheckedUnchecked", 0, 0, false);
    EXPECT_EQ(cargable.cargas, 1);
    EXPECT_TRUE(Lista()->Item(Fila("Layer"))->checked);
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", "Layer", " Inside"}));

    Selecciona(Fila("Layer"));
    p->RaiseCommand("listBoxElementCheckedUnchecked", 0, 0, false);
    EXPECT_EQ(cargable.descargas, 1);
    EXPECT_FALSE(cargable.Flag(TPageArbolDeDatos::kCargado));
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", "Layer"}));
    EXPECT_STREQ(Lista()->Item(Lista()->selectedIndex)->label.c_str(), "Layer");
}

TEST_F(ArbolDatos, OkInModeTwoChoosesOnlyALoadedElementOfTheListedTypes) {
    TNodoPrueba descargado("Unloaded", true);
    TNodoPrueba cargado("Loaded", true);
    cargado.Set_Flag(TPageArbolDeDatos::kCargado, true);
    raiz_.hijos = {&descargado, &cargado};
    motor_->llamadas.clear();
    TPageArbolDeDatos* p = Abre_Arbol(&raiz_, TPageArbolDeDatos::kEligeCargado, true);
    ASSERT_NE(p, nullptr);
    p->answersEngine = true;
    TPDAUIEngineElement* ok = p->FindElementByName("btnOk", true);
    Selecciona(Fila("Unloaded"));
    EXPECT_FALSE(ok->enabled);
    p->RaiseCommand("ok", 0, 0, false);
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_EQ(Cuenta("EndLists 1 - chosen"), 0);
    Selecciona(Fila("Loaded"));
    EXPECT_TRUE(ok->enabled);
    p->RaiseCommand("ok", 0, 0, false);
    Avanza(50);
    EXPECT_EQ(Cuenta("EndLists 1 - chosen"), 1);
    EXPECT_EQ(motor_->elegido, &cargado);
    EXPECT_EQ(UI().TopPage(), base_);
}

// A long press's menu stays what it showed while the button bar below is rebuilt (a selection, a
// data broadcast): its item runs its own command, never one of the bar's.
TEST_F(ArbolDatos, TheContextMenusItemRunsItsCommandAfterTheButtonsAreRebuilt) {
    motor_datos_->menu = {{403, "Close the waypoint file"}, {151, "Properties"}};
    motor_datos_->botones = {{413, "Move waypoints"}, {408, "Waypoint folder"}, {157, "Zoom to the whole"}};
    TPageArbolDeDatos* p = Abre_Arbol(&raiz_, TPageArbolDeDatos::kExplora);
    ASSERT_NE(p, nullptr);
    Selecciona(0);
    Avanza(20);
    p->RaiseCommand("showContextMenu", 10, 10, false);
    Avanza(20);
    auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(p->FindElementByName("ctmContextMenu", true));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetNumChildren(), 2);
    TPDAUIEngineElement* cierra = menu->GetChildAt(0);
    for (int i = 0; i < 3; ++i) {
        p->RaiseCommand("showContextMenuAsButtons", 0, 0, false);
        Avanza(20);
    }
    motor_->llamadas.clear();
    TPDAUIEngineCommand c(cierra, "menuItemClicked");
    p->OnCommand(c);
    Avanza(20);
    EXPECT_EQ(Cuenta("elem 403  -1"), 1) << ::testing::PrintToString(motor_->llamadas);
    for (int otra : {413, 408, 157}) EXPECT_EQ(Cuenta("elem " + std::to_string(otra) + "  -1"), 0) << otra;
}

TEST_F(ArbolDatos, TheSelectionSurvivesADataBroadcast) {
    cadena_.Set_Flag(TPageArbolDeDatos::kExpandido, false);
    TPageArbolDeDatos* p = Abre_Arbol(&raiz_, TPageArbolDeDatos::kExplora);
    ASSERT_NE(p, nullptr);
    Toca_Fila(Fila("Coast"));
    Selecciona(Fila("Beach"));
    EXPECT_EQ(p->selectionPath, DString("/Coast/Beach"));
    // The route closes behind the list's back (another page did it); the rebuild opens the path.
    gpx_.Elem(1)->Set_Flag(TPageArbolDeDatos::kExpandido, false);
    p->RaiseCommand("quorvEngine_datosModificados", 0, 0, false);
    ASSERT_NE(Lista()->Item(Lista()->selectedIndex), nullptr);
    EXPECT_STREQ(Lista()->Item(Lista()->selectedIndex)->label.c_str(), "Beach");
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"walk.gpx", "Coast", " Cape", " Beach", "level 0"}));
}

// The filter ignores case the same way for plain and accented names.
TEST_F(ArbolDatos, TheFilterIgnoresCaseInPlainAndAccentedNames) {
    TNodoPrueba raiz("names");
    TNodoPrueba a("Café Sol"), b("CAFÉ"), c("cafe"), d("Harbour");
    raiz.hijos = {&a, &b, &c, &d};
    struct Caso {
        const char* filtro;
        std::vector<std::string> filas;
    } const casos[] = {
        {"café", {"Café Sol", "CAFÉ"}},
        {"CAFE", {"cafe"}},
        {"bOUr", {"Harbour"}},
        {"é s", {"Café Sol"}},
        {"x", {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.filtro);
        auto* p = dynamic_cast<TPageArbolDeDatos*>(
            fabrica_.ArbolDeDatos(*app_, &raiz, TPageArbolDeDatos::kExplora, nullptr, false, DString(), false));
        ASSERT_NE(p, nullptr);
        p->filter = k.filtro;
        UI().ShowPage(p, nullptr);
        Avanza(50);
        EXPECT_EQ(Arbol(), k.filas);
        p->Close(0);
        Avanza(20);
    }
}

// A skin whose main page frames the data tree: the tree shows the viewer's element as its first row,
// without the button bar, and follows the application's data and selection broadcasts although
// it is not on the page stack.
TEST_F(ArbolDatos, TheMainPagesFramedTreeFollowsTheDataAndSelectionBroadcasts) {
    {
        std::ofstream o(carpeta_ + "/symbols/skins/default/pageMain.xml");
        o << R"(<?xml version="1.0" encoding="utf-8"?>
<page id="pageMain" layout="Vertical"><box id="pageArbolDeDatos" flex="1" layout="Vertical"/></page>
)";
    }
    Config_EscribeBool("Windows", "Show_Warning", false);
    Config_EscribeString("Windows", "UIPageInitialSteps", "");
    cadena_.Set_Flag(TPageArbolDeDatos::kExpandido, false);
    motor_datos_->visor = &raiz_;
    auto* principal = new TPageMain(*app_);
    UI().ShowPage(principal, nullptr);
    Avanza(50);
    ASSERT_EQ(UI().TopPage(), principal);
    TPageArbolDeDatos* arbol = principal->TreePage();
    ASSERT_NE(arbol, nullptr);
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"root", " walk.gpx", " Coast", " level 0"}));
    EXPECT_FALSE(arbol->FindElementByName("boxButtons", true)->visible);

    // The selection stays on its row when the data change under it.
    Lista()->selectedIndex = Fila("Coast");
    arbol->RaiseCommand("listboxSelectedIndexChanged", 0, 0, false);
    TNodoPrueba nuevo("added");
    raiz_.hijos.push_back(&nuevo);
    app_->BroadcastDataModified();
    EXPECT_EQ(Arbol(), (std::vector<std::string>{"root", " walk.gpx", " Coast", " level 0", " added"}));
    ASSERT_NE(Lista()->Item(Lista()->selectedIndex), nullptr);
    EXPECT_STREQ(Lista()->Item(Lista()->selectedIndex)->label.c_str(), "Coast");

    // The engine's selection moves the tree's.
    motor_datos_->actual = &nuevo;
    app_->OnSelectionChanged();
    ASSERT_NE(Lista()->Item(Lista()->selectedIndex), nullptr);
    EXPECT_STREQ(Lista()->Item(Lista()->selectedIndex)->label.c_str(), "added");
    principal->Close(0);
    Avanza(20);
    raiz_.hijos.pop_back();
}

}  // namespace
