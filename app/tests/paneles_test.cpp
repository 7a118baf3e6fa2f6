// The data panel pages on the fake engine seam through the headless harness, and the panel list
// codec they share with the map page's data bar and command 240.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/gadgets_mapa.h"
#include "app/pages/panels/page_polivalent_data.h"
#include "app/pages/panels/page_polivalent_data_selector.h"
#include "app/pages/panels/page_selectores_campo.h"
#include "app/shell/listas_campos.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "base/services/servicios.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "settings/units/unidades.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace {

// Panels are split by ';', and in each the header stands before ':' and the field ids after it,
// split by ','. The number behind the header's underscore picks the template. Panel 0 is the map
// page's data bar, so these four panels give three data pages, with panel 1 as page 0.
constexpr const char* kPerfil1 =
    "{R137}_0:41,301,21,86;{H166}_1:86,19,340,341,346,323,65,124;{H220}_2:300,301,307,22,317,47,311;"
    "{H221}_3:59,383,373,337,338";

// Records which field the page asked a menu for and hands out field values only on demand. Both
// members can be changed by a test between two pages, since the engine outlives them.
class TMotorPaneles : public TMotorFalso {
  public:
    void Menu_Contextual_Dato(TVectorComandas& lista, int campo) override {
        // Stays 0 until the page asks, which lets a test prove that an empty slot never reached
        // the engine. Of the four commands below the page must drop 240 and 230.
        pedido = campo;
        for (int c : {240, 2464, 230, 100}) lista.Anyade_Comanda(static_cast<TComandasQuorvGPS>(c));
    }
    // Fixed values, so that the pages' pictures stay the same.
    bool Val_Campo(int campo, TValCampo& v, bool, bool) override {
        // With the switch off, v is left as it came and the field counts as having no value. Only
        // the picture test of the templates turns it on.
        if (!valores) return false;
        char b[24];
        // The value follows from the id alone: field 301 gives the number 30.1 and the text
        // "30.1", field 5 gives 0.5.
        std::snprintf(b, sizeof b, "%d.%d", campo / 10, campo % 10);
        v = TValCampo(campo / 10.0, b, nullptr);
        return true;
    }
    int pedido = 0;
    bool valores = false;
};

// The application's message boxes, as texts.
class TAppPaneles : public TZelnorAppWinCE {
  public:
    using TZelnorAppWinCE::TZelnorAppWinCE;
    // Keeps the text and the style number joined by a space, so one string comparison checks both.
    // Nothing is shown and 0 is returned at once; a test that needs the user's answer sends the
    // page the closing command itself.
    int ShowMessageBox(const char* texto, const char*, int estilo, int, TCallbackQuorv*, const char*) override {
        cajas.push_back(std::string(texto) + " " + std::to_string(estilo));
        return 0;
    }
    std::vector<std::string> cajas;
};

// Tests first store a panel list with Lista and then open a page, which takes its panels from the
// settings. After another Lista a page has to be opened anew. Opening one closes the harness of
// the one before, so element pointers taken earlier must be fetched again.
class Paneles : public ::testing::Test {
  protected:
    // The folder comes first because the language file is copied into it before the language
    // starts. List and page index are written anew for each test, as the settings are shared by
    // the process and an index left by one test would open the next on another page.
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("paneles_", carpeta_, anterior_));
        std::error_code ec;
        std::filesystem::copy(std::filesystem::path(QUORV_DIST) / "idioma.def",
                              std::filesystem::path(carpeta_) / "idioma.def", ec);
        DString errores;
        ASSERT_TRUE(Inicia_Idioma_GPS(errores)) << errores.c_str();
        // Units are made once and stay for the tests that follow; TearDown does not free them,
        // hence the check.
        if (!Unidades()) Crea_Unidades();
        Config_EscribeBool("General", "IsANTPlus", false);
        Config_EscribeInt("Windows", "UIPagePolivalentDataIndex", 0);
        Lista(kPerfil1);
        TOpcionesApp o;
        app_ = std::make_unique<TAppPaneles>(motor_, fabrica_, o);
    }
    // Runs against the order of SetUp. The pages hold a reference to the application, so they are
    // closed before it is destroyed; the list is emptied so that no later test reads it, and the
    // folder goes last.
    void TearDown() override {
        Cierra();
        app_.reset();
        Config_EscribeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", "");
        Libera_Idioma_GPS();
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    void Lista(const char* t) { Escribe_Lista_Paneles(DString(t)); }
    void Cierra() {
        // The pages are closed while their engine still exists, and only then is the harness
        // dropped. Before the first page h_ is null, and the function does nothing of note.
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
    }
    void Muestra(int w = 480, int alto = 640) {
        pagina_ = new TPagePolivalentData(*app_);
        Abre(pagina_, w, alto);
    }
    // Each call builds a new harness of the given size. The skin has to be loaded and the
    // callbacks set before ShowPage, or the page would be built without its layout and texts. The
    // landscape flag comes from the size: 800x480 passes true, 480x640 false.
    void Abre(TPDAUIEngineElementPage* p, int w = 480, int alto = 640) {
        Cierra();
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", "green", 1.0f, w > alto, false, error)) << error;
        h_->Engine().shuttingDown = 0;
        h_->Engine().callbacks.usuario = app_.get();
        // Goes through the process-wide language object and ignores the user pointer. With no
        // language loaded the text keeps its ids.
        h_->Engine().callbacks.translate = [](void*, DString& t) {
            if (IdiomaGPS()) IdiomaGPS()->Sustituye_Id_Idioma(t);
        };
        h_->Engine().ShowPage(p, nullptr);
        h_->Pump();
        EXPECT_TRUE(h_->Mensajes().empty()) << (h_->Mensajes().empty() ? "" : h_->Mensajes()[0]);
    }
    TPDAUIEngineElementSliderBox* Slider() {
        return dynamic_cast<TPDAUIEngineElementSliderBox*>(pagina_->FindElementByName("boxSlider", false));
    }
    // The field ids of the value elements of page i, in element order.
    std::vector<int> Campos(int i) {
        // Walks all elements below the page's box and keeps the data items only, so labels and
        // frames do not count. A container without a field reports -1. A child that is no box
        // gives an empty vector.
        std::vector<int> r;
        auto* p = dynamic_cast<TPDAUIEngineElementBox*>(Slider()->GetChildAt(i));
        if (!p) return r;
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        p->CollectElements(todos);
        for (int k = 0; k < todos.Num_Elem(); ++k)
            if (auto* g = dynamic_cast<TGadgetPolivalentDataItem*>(todos.Elem(k))) r.push_back(g->Campo());
        return r;
    }
    std::string Titulo() { return pagina_->FindElementByName("lblTitle", false)->label.c_str(); }
    // Hands the command straight to the page with no sender, then pumps so that the engine has
    // worked through the result before the test looks at it.
    void Manda(const char* k) {
        TPDAUIEngineCommand c(nullptr, k);
        pagina_->OnCommand(c);
        h_->Pump();
    }

    // The application is built on the engine and the factory. Members are destroyed in reverse
    // order, so these two must stay declared above app_.
    TMotorPaneles motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TAppPaneles> app_;
    std::unique_ptr<UiHarness> h_;
    TPagePolivalentData* pagina_ = nullptr;
    std::string carpeta_, anterior_;
};

TEST_F(Paneles, TheDefaultListGivesThreePagesOfTheirTemplatesAndTitles) {
    Muestra();
    ASSERT_EQ(Slider()->GetNumChildren(), 3);
    EXPECT_EQ(Campos(0), (std::vector<int>{86, 19, 340, 341, 346, 323, 65, 124}));
    EXPECT_EQ(Campos(1), (std::vector<int>{300, 301, 307, 22, 317, 47, 311}));
    EXPECT_EQ(Campos(2), (std::vector<int>{59, 383, 373, 337, 338}));
    // Only the last four characters are compared, because the name before them is translated and
    // may have any length.
    EXPECT_EQ(Titulo().substr(Titulo().size() - 4), " 1/3");
    EXPECT_TRUE(pagina_->FindElementByName("btnNext", false)->visible);
    Manda("next");
    EXPECT_EQ(Titulo().substr(Titulo().size() - 4), " 2/3");
    EXPECT_EQ(Config_LeeInt("Windows", "UIPagePolivalentDataIndex", -1), 1);
    // The stored index opens the page again; one beyond the pages (the list lost some since) the last.
    Muestra();
    EXPECT_EQ(Slider()->CurrentIndex(), 1);
    Config_EscribeInt("Windows", "UIPagePolivalentDataIndex", 7);
    Muestra();
    EXPECT_EQ(Slider()->CurrentIndex(), 2);
    EXPECT_EQ(Titulo().substr(Titulo().size() - 4), " 3/3");
}

TEST_F(Paneles, EntriesFillTheContainersInOrderAndTheRestIsDropped) {
    // Template 1 has eight containers, so a ninth field is dropped. In "1,0,x,2" the 0 and the x
    // are skipped, yet four entries are counted: 1 and 2 are placed, 8 - 4 = 4 containers get -1,
    // and six items remain. A panel without a header is laid out as template 1, and number 9 gives
    // five containers.
    const struct {
        const char* lista;
        std::vector<int> campos;
    } casos[] = {
        {"B:1;T_1:1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8}},
        // The padding counts entries: the two skipped ones leave two containers empty.
        {"B:1;T_1:1,0,x,2", {1, 2, -1, -1, -1, -1}},
        {"B:1;T_4:5,6", {5, 6, -1, -1}},
        {"B:1;3,4", {3, 4, -1, -1, -1, -1, -1, -1}},
        {"B:1;T_9:1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : casos) {
        Lista(c.lista);
        Muestra();
        ASSERT_EQ(Slider()->GetNumChildren(), 1) << c.lista;
        EXPECT_EQ(Campos(0), c.campos) << c.lista;
        // One page: no arrows, and the "{H166}" title.
        EXPECT_FALSE(pagina_->FindElementByName("btnNext", false)->visible) << c.lista;
        EXPECT_EQ(Titulo().substr(Titulo().size() - 4), " 1/1") << c.lista;
    }
}

TEST_F(Paneles, NextWrapsAndCommandOneNinetyThreeOnTopMovesOnThenClosesAtTheWrap) {
    Muestra();
    Manda("next");
    Manda("next");
    Manda("next");
    EXPECT_EQ(Slider()->CurrentIndex(), 0);
    Manda("previous");
    EXPECT_EQ(Slider()->CurrentIndex(), 2);
    Manda("next");
    // The steps above end on page 0 (three times next wraps round, previous goes to 2, next back
    // to 0). ChangeView moves on like next, but from the last page it marks the page for closing
    // where next would return to 0.
    for (int esperado : {1, 2}) {
        pagina_->ChangeView();
        EXPECT_EQ(Slider()->CurrentIndex(), esperado);
        EXPECT_FALSE(pagina_->markedForClosing);
    }
    pagina_->ChangeView();
    EXPECT_TRUE(pagina_->markedForClosing);
}

TEST_F(Paneles, ALongPressOnAnEmptySlotOffersOnlyTheFieldChooser) {
    Lista("B:1;T_4:5");
    Muestra();
    auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(pagina_->FindElementByName("ctmContextMenu", false));
    ASSERT_NE(menu, nullptr);
    // Reads the menu as it stands at the call, so the same lambda serves after each command.
    // Entries without a command are passed over.
    auto items = [&]() {
        std::vector<int> r;
        for (int i = 0; i < menu->GetNumChildren(); ++i)
            if (auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(menu->GetChildAt(i)))
                if (m->commandItem) r.push_back(m->commandItem->comanda);
        return r;
    };
    // The elements themselves are needed here as senders of the command. They come in the same
    // order as in Campos: cajas[0] shows field 5 and the other three are empty.
    std::vector<TPDAUIEngineElement*> cajas;
    VectorP<TPDAUIEngineElement> todos(10, 10, false);
    dynamic_cast<TPDAUIEngineElementBox*>(Slider()->GetChildAt(0))->CollectElements(todos);
    for (int k = 0; k < todos.Num_Elem(); ++k)
        if (dynamic_cast<TGadgetPolivalentDataItem*>(todos.Elem(k))) cajas.push_back(todos.Elem(k));
    ASSERT_EQ(cajas.size(), 4u);
    TPDAUIEngineCommand vacio(cajas[1], "showContextMenu");
    pagina_->OnCommand(vacio);
    EXPECT_EQ(items(), (std::vector<int>{2464}));
    EXPECT_EQ(motor_.pedido, 0);
    // A shown field: the engine's list without the data bar's two commands.
    TPDAUIEngineCommand campo(cajas[0], "showContextMenu");
    pagina_->OnCommand(campo);
    EXPECT_EQ(motor_.pedido, 5);
    // The menu is filled afresh for each press: 2464 appears once, although the press before had
    // already put it there.
    EXPECT_EQ(items(), (std::vector<int>{2464, 100}));
}

TEST_F(Paneles, EachTemplateEqualsItsGoldensBothWays) {
    motor_.valores = true;
    // Entry t must use template t, since t also goes into the picture's name: the third list at
    // 800x480 is compared with pagePolivalentData2_800x480.png. The value switch has to be on
    // before the page opens.
    const char* const listas[] = {"B:1;Bar_0:300,301,307,22,317", "B:1;Trip_1:300,301,307,22,317,311,323,65",
                                  "B:1;Route_2:300,301,307,22,317,311,323", "B:1;Terrain_3:59,383,373,337,338",
                                  "B:1;Drive_4:300,301,307,22"};
    for (int t = 0; t < 5; ++t) {
        Lista(listas[t]);
        for (const auto& [w, alto] : {std::pair{480, 640}, std::pair{800, 480}}) {
            Muestra(w, alto);
            h_->Pump();
            int fw = 0, fh = 0;
            const auto f = h_->Frame(&fw, &fh);
            ASSERT_EQ(fw, w);
            Compara_Con_Golden(f, fw, fh,
                               "pagePolivalentData" + std::to_string(t) + "_" + std::to_string(w) + "x" +
                                   std::to_string(alto) + ".png");
        }
    }
}

TEST(ListaPaneles, RemovingAFieldKeepsTheHeadersAndTitlesLoseTheSeparators) {
    // Field 301 is the only one in the second panel. Taking it out would leave the panel empty, so
    // 86 is put in its place; the first and third just lose the entry.
    EXPECT_STREQ(Quita_Campo_Lista("{R137}_0:41,301;{H166}_1:301;T_2:3,301", 301).c_str(),
                 "{R137}_0:41;{H166}_1:86;T_2:3");
    // Whole entries are compared, not digits: 13 and 31 stay, while both 3s go, at the start and
    // at the end.
    EXPECT_STREQ(Quita_Campo_Lista("A:3,13,31,3", 3).c_str(), "A:13,31");
    // A separator inside a title would split the stored list, so each becomes a space, and spaces
    // at the ends are cut. A title of blanks alone comes out empty.
    const struct {
        const char *entrada, *salida;
    } titulos[] = {{"a:b;c|d", "a b c d"}, {" x_y=z,\r\n", "x y z"}, {"\t ", ""}, {"Trip", "Trip"}};
    for (const auto& t : titulos) EXPECT_STREQ(Limpia_Titulo(t.entrada).c_str(), t.salida) << t.entrada;
    // The digits after the first underscore count: "a_2_3" gives 2. Without an underscore the
    // second argument is returned, here 1; an underscore with no number behind it gives 0.
    const struct {
        const char* cabecera;
        int plantilla;
    } plantillas[] = {{"T_4", 4}, {"T", 1}, {"T_", 0}, {"T_x", 0}, {"a_2_3", 2}, {"_12", 12}};
    for (const auto& p : plantillas) EXPECT_EQ(Plantilla_Panel(DString(p.cabecera), 1), p.plantilla) << p.cabecera;
}

}  // namespace

namespace {

TEST(ListaPaneles, TheFieldChooserReplacesOneEntryAndKeepsEveryOtherPanel) {
    // The code is panel * 256 + position, with positions from 1: 2 * 256 + 3 is the third entry of
    // panel 2, here 307. A position past the end is reached by padding with -1, so "5" becomes
    // "5,-1,-1,9". Code 0 names no place: the first entry equal to the old field is replaced, in
    // whichever panel it stands, and later ones stay. Only panels 0 to 9 can be addressed, so
    // panel 11 is refused although it exists.
    const struct {
        const char* lista;
        int codigo, viejo, nuevo;
        const char* resultado;  // null: nothing replaced
    } casos[] = {
        {kPerfil1, 2 * 256 + 3, 307, 19,
         "{R137}_0:41,301,21,86;{H166}_1:86,19,340,341,346,323,65,124;{H220}_2:300,301,19,22,317,47,311;"
         "{H221}_3:59,383,373,337,338"},
        {"B:1;T_4:5", 256 + 4, -1, 9, "B:1;T_4:5,-1,-1,9"},
        {"B:7;T:1,7;7", 0, 7, 8, "B:8;T:1,7;7"},
        {"B:1;T:2,3", 0, 7, 8, nullptr},
        {"B:1;T:2,3", 2 * 256, 2, 8, nullptr},
        {"B:1;T:2,3", 5 * 256 + 1, 2, 8, nullptr},
        {"0;1;2;3;4;5;6;7;8;9;10;11", 11 * 256 + 1, 11, 99, nullptr},
        {"0;1;2;3;4;5;6;7;8;9;10;11", 9 * 256 + 1, 9, 99, "0;1;2;3;4;5;6;7;8;99;10;11"},
    };
    for (const auto& c : casos) {
        // The filler text shows that a refused replacement leaves the output string alone.
        DString salida("sin tocar");
        const bool hecho = Reemplaza_Campo(c.lista, c.codigo, c.viejo, c.nuevo, salida);
        EXPECT_EQ(hecho, c.resultado != nullptr) << c.lista << " " << c.codigo;
        EXPECT_STREQ(salida.c_str(), c.resultado ? c.resultado : "sin tocar") << c.lista << " " << c.codigo;
    }
}

TEST(ListaPaneles, TheEditorWritesItsPanelsAndKeepsTheStoredOnesBeyondTheTenth) {
    // An empty header is written without a colon, so the bar stays "41,301". An emptied panel is
    // stored as 86, and a panel the old text did not have is appended.
    const std::vector<DString> cab = {DString(""), DString("T_1"), DString("N_4")};
    const std::vector<DString> campos = {DString("41,301"), DString(""), DString("86")};
    EXPECT_STREQ(Escribe_Paneles_Editados("41,301;T_1:5", cab, campos).c_str(), "41,301;T_1:86;N_4:86");
    std::string doce;
    // Gives "P0_1:1;P1_1:2" and so on up to "P11_1:12". Header and field differ in each panel, so
    // a lost or swapped one would show in the comparison.
    for (int i = 0; i < 12; ++i) doce += (i ? ";" : "") + std::string("P") + std::to_string(i) + "_1:" + std::to_string(i + 1);
    std::vector<DString> c10, k10;
    for (const DString& p : Parte_Texto(doce.c_str(), ';')) {
        // Only the first ten are handed over, as the editor holds them. The last two must come
        // back from the stored text.
        if (c10.size() == 10) break;
        k10.push_back(Lee_Panel(p.c_str()).cabecera);
        c10.push_back(Lee_Panel(p.c_str()).campos);
    }
    EXPECT_STREQ(Escribe_Paneles_Editados(doce.c_str(), k10, c10).c_str(), doce.c_str());
}

}  // namespace

namespace {

class Editor : public Paneles {
  protected:
    TPagePolivalentDataSelector* Editar(int panel) {
        auto* e = new TPagePolivalentDataSelector(*app_, panel);
        Abre(e);
        return e;
    }
    // The rows: field id and whether it is ticked, ticked ones first.
    static std::vector<std::pair<int, bool>> Filas(TPagePolivalentDataSelector* e) {
        // Each row is a box whose first child is its check box; children built otherwise are left
        // out. The order is that of the screen, which the tests rely on to find the first field
        // not ticked.
        std::vector<std::pair<int, bool>> r;
        auto* b = dynamic_cast<TPDAUIEngineElementBox*>(e->FindElementByName("boxElements", false));
        for (int i = 0; b && i < b->GetNumChildren(); ++i) {
            auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(b->GetChildAt(i));
            auto* c = fila ? dynamic_cast<TPDAUIEngineElementCheckBox*>(fila->GetChildAt(0)) : nullptr;
            if (c) r.emplace_back(TPagePolivalentDataSelector::Campo_De(c), c->checked);
        }
        return r;
    }
    // Rows are named by their field, such as boxElement338. The check box inside is returned
    // because the page's commands expect it as the sender; a field without a row gives null.
    static TPDAUIEngineElement* Casilla(TPagePolivalentDataSelector* e, int campo) {
        DString n("boxElement");
        n << campo;
        auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(e->FindElementByName(n.c_str(), false));
        return fila ? fila->GetChildAt(0) : nullptr;
    }
    // Unlike Manda it works on whichever page is given and does not pump, so results are read
    // directly after the command.
    static void Orden(TPDAUIEngineElementPage* p, const char* k, TPDAUIEngineElement* emisor = nullptr) {
        TPDAUIEngineCommand c(emisor, k);
        p->OnCommand(c);
    }
};

TEST_F(Editor, ItOpensAtThePanelWithItsFieldsTickedAndTheLargeSlotMarked) {
    TPagePolivalentDataSelector* e = Editar(2);
    EXPECT_EQ(e->Seleccionado(), 2);
    const auto filas = Filas(e);
    ASSERT_GE(filas.size(), 7u);
    const int esperados[] = {300, 301, 307, 22, 317, 47, 311};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(filas[static_cast<size_t>(i)].first, esperados[i]);
        EXPECT_TRUE(filas[static_cast<size_t>(i)].second);
        auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(Casilla(e, esperados[i])->parent);
        // Only the sixth slot of template 2 is the large one, so of the seven ticked rows just the
        // one of field 47 carries the mark.
        EXPECT_EQ(fila->FindElementByName("imgImportant", false)->visible, i == 5) << i;
    }
    for (size_t i = 7; i < filas.size(); ++i) EXPECT_FALSE(filas[i].second);
    // The bar and the first page cannot be removed; an index outside the list selects the bar.
    EXPECT_TRUE(e->FindElementByName("btnRemovePage", false)->enabled);
    e = Editar(1);
    EXPECT_FALSE(e->FindElementByName("btnRemovePage", false)->enabled);
    e = Editar(40);
    EXPECT_EQ(e->Seleccionado(), 0);
    EXPECT_FALSE(e->FindElementByName("btnRemovePage", false)->enabled);
}

TEST_F(Editor, ThePanelEditorEqualsItsGoldensBothWays) {
    for (const auto& [w, alto] : {std::pair{480, 640}, std::pair{800, 480}}) {
        auto* e = new TPagePolivalentDataSelector(*app_, 2);
        Abre(e, w, alto);
        h_->Pump();
        int fw = 0, fh = 0;
        const auto f = h_->Frame(&fw, &fh);
        ASSERT_EQ(fw, w);
        Compara_Con_Golden(f, fw, fh,
                           "pagePolivalentDataSelector_" + std::to_string(w) + "x" + std::to_string(alto) + ".png");
    }
}

TEST_F(Editor, AFullTemplateWarnsWithItsSlotCountAndAnEmptiedPanelStoresEightySix) {
    TPagePolivalentDataSelector* e = Editar(3);
    // Panel 3 uses template 3 and its five slots are taken. Rows 0 to 4 are therefore ticked and
    // row 5 is the first offered field, whose ticking must be refused with the list unchanged.
    const auto filas = Filas(e);
    ASSERT_GT(filas.size(), 5u);
    ASSERT_FALSE(filas[5].second);
    Orden(e, "fieldChecked", Casilla(e, filas[5].first));
    ASSERT_EQ(app_->cajas.size(), 1u);
    EXPECT_EQ(app_->cajas[0], "This template holds at most 5 fields. 4096");
    EXPECT_STREQ(e->Listas()[3].c_str(), "59,383,373,337,338");
    // Moving: the last entry up one place; an offered field moves the focus out of the rows.
    Orden(e, "moveUp", Casilla(e, 338));
    EXPECT_STREQ(e->Listas()[3].c_str(), "59,383,373,338,337");
    Orden(e, "moveUp", Casilla(e, filas[5].first));
    EXPECT_EQ(e->focused, e->FindElementByName("cbbPanels", false));

    Lista("B:1;T_4:5;U_2:6");
    e = Editar(1);
    Orden(e, "fieldUnchecked", Casilla(e, 5));
    // While editing, the list may be empty; 86 is filled in only when ok writes the panels.
    EXPECT_STREQ(e->Listas()[1].c_str(), "");
    Orden(e, "ok");
    EXPECT_TRUE(e->markedForClosing);
    EXPECT_STREQ(Lee_Lista_Paneles().c_str(), "B:1;T_4:86;U_2:6");
}

TEST_F(Editor, ANewPageTitleLosesTheSeparatorsAndTwelvePanelsListTenAndWriteTwelve) {
    std::string doce;
    for (int i = 0; i < 12; ++i) doce += (i ? ";" : "") + std::string("P") + std::to_string(i) + "_1:" + std::to_string(i + 1);
    // Without the settings table the stored text holds every profile; the others stay as they are.
    const std::string otros = "|B:9;Q_2:8|C:7|";
    // Written directly and not through Lista, because the text holds other profiles behind '|' and
    // has to be compared whole afterwards.
    Config_EscribeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", (doce + otros).c_str());
    TPagePolivalentDataSelector* e = Editar(0);
    EXPECT_EQ(e->Cabeceras().size(), 10u);
    EXPECT_FALSE(e->FindElementByName("btnAddPage", false)->enabled);
    Orden(e, "ok");
    EXPECT_STREQ(Config_LeeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", "").c_str(), (doce + otros).c_str());

    Lista("B:1;T_1:5");
    e = Editar(1);
    // This title is blank once cleaned, so no page is added and the count stays at two: the bar
    // and T_1. The next title becomes "a b c d", and its page is appended, selected and, having no
    // fields, stored with 86.
    e->Anyade_Pagina(DString(" \t"), 2);
    EXPECT_EQ(e->Cabeceras().size(), 2u);
    e->Anyade_Pagina(DString("a:b;c|d"), 4);
    EXPECT_EQ(e->Seleccionado(), 2);
    Orden(e, "ok");
    EXPECT_STREQ(Lee_Lista_Paneles().c_str(), "B:1;T_1:5;a b c d_4:86");
}

TEST_F(Editor, CancelAfterAChangeAsksAndTheYesAnswerCloses) {
    TPagePolivalentDataSelector* e = Editar(1);
    // Field 19 is ticked in panel 1, so this is a real change and cancel has to ask first. The
    // question only records a box; the answer arrives as a command whose handled flag means yes.
    Orden(e, "fieldUnchecked", Casilla(e, 19));
    Orden(e, "cancel");
    EXPECT_FALSE(e->markedForClosing);
    ASSERT_EQ(app_->cajas.size(), 1u);
    EXPECT_EQ(app_->cajas[0].substr(app_->cajas[0].size() - 4), "4100");
    TPDAUIEngineCommand no(nullptr, "showCancelAdviceEnd");
    no.handled = false;
    e->OnCommand(no);
    EXPECT_FALSE(e->markedForClosing);
    TPDAUIEngineCommand si(nullptr, "showCancelAdviceEnd");
    si.handled = true;
    e->OnCommand(si);
    EXPECT_TRUE(e->markedForClosing);
    EXPECT_STREQ(Lee_Lista_Paneles().c_str(), kPerfil1);
}

TEST_F(Editor, TheTemplateChooserIgnoresOkWithoutASelection) {
    auto* t = new TPagePolivalentDataSelectorTemplate(*app_, 0);
    Abre(t);
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(t->FindElementByName("lstItems", false));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->NumItems(), 4);
    EXPECT_FALSE(t->FindElementByName("btnOk", false)->enabled);
    Orden(t, "ok");
    EXPECT_FALSE(t->markedForClosing);
    // The row is set by hand, so the test also sends the change command that enables the button.
    // Row 2 stands for template 3, as the list begins with template 1.
    l->selectedIndex = 2;
    Orden(t, "listboxSelectedIndexChanged");
    EXPECT_TRUE(t->FindElementByName("btnOk", false)->enabled);
    Orden(t, "ok");
    EXPECT_TRUE(t->markedForClosing);
    EXPECT_EQ(t->result, 1);
    EXPECT_EQ(t->Plantilla(), 3);
}

TEST_F(Editor, TheFieldChooserWritesOnlyTheCodedEntryAndNothingForPositionZero) {
    // The first code names the third entry of panel 2. The second names the same panel with
    // position 0, so nothing is written, the page still closes and its result is 0. Code 0 looks
    // for 307 through the panels and finds that same third entry, so the expected list equals the
    // first case.
    const struct {
        int codigo, campo;
        bool escribe;
    } casos[] = {{2 * 256 + 3, 307, true}, {2 * 256, 307, false}, {0, 307, true}};
    for (const auto& c : casos) {
        Lista(kPerfil1);
        auto* f = new TPagePolivalentDataSelectorField(*app_, c.codigo, c.campo);
        Abre(f);
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(f->FindElementByName("lstItems", false));
        ASSERT_NE(l, nullptr);
        ASSERT_GE(l->selectedIndex, 0) << "the replaced field is selected";
        EXPECT_EQ(f->Campo_Item(l->selectedIndex), c.campo);
        // The row of field 19 is searched for by id, since its place in the list is not fixed
        // here.
        int otro = -1;
        for (int i = 0; i < l->NumItems() && otro < 0; ++i)
            if (f->Campo_Item(i) == 19) otro = i;
        ASSERT_GE(otro, 0);
        l->selectedIndex = otro;
        Orden(f, "ok");
        EXPECT_TRUE(f->markedForClosing);
        EXPECT_EQ(f->result, c.escribe ? 1 : 0);
        const std::string esperado =
            c.escribe ? "{R137}_0:41,301,21,86;{H166}_1:86,19,340,341,346,323,65,124;{H220}_2:300,301,19,22,317,47,311;"
                        "{H221}_3:59,383,373,337,338"
                      : kPerfil1;
        EXPECT_EQ(Lee_Lista_Paneles().c_str(), esperado) << c.codigo;
    }
}

}  // namespace
