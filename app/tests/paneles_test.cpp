// The data panel pages on the fake engine seam through the headless harness, and the panel list
// codec they share with the map page's data bar and command 240.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/gadgets_mapa.h"
#include "app/pages/panels/page_polivalent_data.h"
#include "app/shell/listas_campos.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "base/services/servicios.h"
#include "settings/menus/vector_comandas.h"
#include "settings/units/unidades.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/ui_harness.h"

namespace {

constexpr const char* kPerfil1 =
    "{R137}_0:41,301,21,86;{H166}_1:86,19,340,341,346,323,65,124;{H220}_2:300,301,307,22,317,47,311;"
    "{H221}_3:59,383,373,337,338";

class TMotorPaneles : public TMotorFalso {
  public:
    void Menu_Contextual_Dato(TVectorComandas& lista, int campo) override {
        pedido = campo;
        for (int c : {240, 2464, 230, 100}) lista.Anyade_Comanda(static_cast<TComandasQuorvGPS>(c));
    }
    int pedido = 0;
};

class Paneles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("paneles_", carpeta_, anterior_));
        if (!Unidades()) Crea_Unidades();
        Config_EscribeBool("General", "IsANTPlus", false);
        Config_EscribeInt("Windows", "UIPagePolivalentDataIndex", 0);
        Lista(kPerfil1);
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    void TearDown() override {
        Cierra();
        app_.reset();
        Config_EscribeString("TiempoReal", "Campos_Status_MovingMap_OnOffRoad7", "");
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    void Lista(const char* t) { Escribe_Lista_Paneles(DString(t)); }
    void Cierra() {
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
    }
    void Muestra(int w = 480, int alto = 640) {
        Cierra();
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", "green", 1.0f, w > alto, false, error)) << error;
        h_->Engine().shuttingDown = 0;
        h_->Engine().callbacks.usuario = app_.get();
        pagina_ = new TPagePolivalentData(*app_);
        h_->Engine().ShowPage(pagina_, nullptr);
        h_->Pump();
        EXPECT_TRUE(h_->Mensajes().empty()) << (h_->Mensajes().empty() ? "" : h_->Mensajes()[0]);
    }
    TPDAUIEngineElementSliderBox* Slider() {
        return dynamic_cast<TPDAUIEngineElementSliderBox*>(pagina_->FindElementByName("boxSlider", false));
    }
    // The field ids of the value elements of page i, in element order.
    std::vector<int> Campos(int i) {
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
    void Manda(const char* k) {
        TPDAUIEngineCommand c(nullptr, k);
        pagina_->OnCommand(c);
        h_->Pump();
    }

    TMotorPaneles motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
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
    EXPECT_EQ(Titulo().substr(Titulo().size() - 4), " 1/3");
    EXPECT_TRUE(pagina_->FindElementByName("btnNext", false)->visible);
    Manda("next");
    EXPECT_EQ(Titulo().substr(Titulo().size() - 4), " 2/3");
    EXPECT_EQ(Config_LeeInt("Windows", "UIPagePolivalentDataIndex", -1), 1);
}

TEST_F(Paneles, EntriesFillTheContainersInOrderAndTheRestIsDropped) {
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
    auto items = [&]() {
        std::vector<int> r;
        for (int i = 0; i < menu->GetNumChildren(); ++i)
            if (auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(menu->GetChildAt(i)))
                if (m->commandItem) r.push_back(m->commandItem->comanda);
        return r;
    };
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
    EXPECT_EQ(items(), (std::vector<int>{2464, 100}));
}

TEST(ListaPaneles, RemovingAFieldKeepsTheHeadersAndTitlesLoseTheSeparators) {
    EXPECT_STREQ(Quita_Campo_Lista("{R137}_0:41,301;{H166}_1:301;T_2:3,301", 301).c_str(),
                 "{R137}_0:41;{H166}_1:86;T_2:3");
    EXPECT_STREQ(Quita_Campo_Lista("A:3,13,31,3", 3).c_str(), "A:13,31");
    const struct {
        const char *entrada, *salida;
    } titulos[] = {{"a:b;c|d", "a b c d"}, {" x_y=z,\r\n", "x y z"}, {"\t ", ""}, {"Trip", "Trip"}};
    for (const auto& t : titulos) EXPECT_STREQ(Limpia_Titulo(t.entrada).c_str(), t.salida) << t.entrada;
    const struct {
        const char* cabecera;
        int plantilla;
    } plantillas[] = {{"T_4", 4}, {"T", 1}, {"T_", 0}, {"T_x", 0}, {"a_2_3", 2}, {"_12", 12}};
    for (const auto& p : plantillas) EXPECT_EQ(Plantilla_Panel(DString(p.cabecera), 1), p.plantilla) << p.cabecera;
}

}  // namespace
