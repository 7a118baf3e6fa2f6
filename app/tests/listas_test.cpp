// The element list over the demo drive's waypoint file, in browse and pick mode, its context menu
// and the commands run from it; the menu builder's separators and depth; the context-menu page;
// and the receiver's track choice.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/dialogs/elige_track.h"
#include "app/tests/listas_prueba.h"
#include "comms/gps/protocolo.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/elements/widgets/separator.h"

namespace {

const std::vector<std::string> kNombresDemo = {"Salida", "Cruce", "Parada", "Mirador", "Llegada"};

TPDAUIEngineElementMenu* Menu_De(TPDAUIEngineElementPage* p) {
    return dynamic_cast<TPDAUIEngineElementMenu*>(p->FindElementByName("ctmContextMenu", true));
}

bool Abierto(TPDAUIEngineElementPage* p, TPDAUIEngineElement* popup) {
    for (int i = 0; i < p->popups.Num_Elem(); ++i)
        if (p->popups.Elem(i) == popup) return true;
    return false;
}

TEST_F(Listas, PickModeAnswersTheTappedWaypointAndBrowseModeOpensItsMenu) {
    struct Caso {
        int flags;
        bool contesta;
    } const casos[] = {{0, false}, {1, true}, {3, true}};
    for (const Caso& c : casos) {
        TBalizas b;
        Lee_Demo(b);
        motor_listas_->llamadas.clear();
        motor_listas_->menu = {{205, "&delete"}, {151, "properties"}};
        app_->ShowLists(&b, c.flags, "");
        Avanza(50);
        auto* pagina = dynamic_cast<TPageListas*>(UI().TopPage());
        ASSERT_NE(pagina, nullptr) << c.flags;
        // The file's rows in the file's order, the first one highlighted; the title is the file.
        EXPECT_EQ(Filas(), kNombresDemo) << c.flags;
        EXPECT_EQ(Lista()->selectedIndex, 0);
        EXPECT_STREQ(pagina->FindElementByName("lblTitle", true)->label.c_str(), "demo_drive.gpx");
        EXPECT_TRUE(pagina->FindElementByName("btnCancel", true)->visible);
        Toca_Fila(2);
        if (c.contesta) {
            EXPECT_EQ(Cuenta("EndLists 1 list chosen"), 1) << c.flags;
            EXPECT_EQ(motor_->elegido, b.GetBaliza(2));
            EXPECT_EQ(UI().TopPage(), base_);
            continue;
        }
        // Browse: the row's waypoint becomes the current element and its menu pops up.
        EXPECT_EQ(Cuenta("menu 0 element"), 1);
        EXPECT_EQ(motor_listas_->actual, b.GetBaliza(2));
        TPDAUIEngineElementMenu* menu = Menu_De(pagina);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Abierto(pagina, menu));
        ASSERT_EQ(menu->GetNumChildren(), 2);
        EXPECT_STREQ(menu->GetChildAt(0)->label.c_str(), "Delete");
        EXPECT_EQ(Cuenta("EndLists 0 list none"), 0);
        Tecla(27);
        Avanza(50);
        Tecla(27);
        Avanza(50);
        EXPECT_EQ(Cuenta("EndLists 0 list none"), 1);
        EXPECT_EQ(UI().TopPage(), base_);
    }
}

TEST_F(Listas, AWaypointTheEngineNoLongerHoldsAnswersNoneAndAnEmptyMenuStaysShut) {
    TBalizas b;
    Lee_Demo(b);
    app_->ShowLists(&b, 1, "");
    Avanza(50);
    motor_listas_->quitados = {b.GetBaliza(1)};
    Toca_Fila(1);
    EXPECT_EQ(Cuenta("EndLists 0 list none"), 1);
    EXPECT_EQ(Cuenta("EndLists 1 list chosen"), 0);
    EXPECT_EQ(motor_->elegido, nullptr);
    EXPECT_EQ(UI().TopPage(), base_);

    motor_listas_->menu.clear();
    app_->ShowLists(&b, 0, "");
    Avanza(50);
    auto* pagina = UI().TopPage();
    Toca_Fila(0);
    EXPECT_FALSE(Abierto(pagina, Menu_De(pagina)));
    EXPECT_EQ(pagina->popups.Num_Elem(), 0);
}

// A command that closes menus ends the list (the engine hears "nothing chosen"); one that leaves
// them open keeps the list and rebuilds it, so a renamed waypoint shows its new name.
TEST_F(Listas, AMenuCommandEndsTheListOrRebuildsItAsItsCommandClosesMenus) {
    struct Caso {
        int comanda;
        bool cierra;
    } const casos[] = {{205, true}, {701, false}};
    for (const Caso& c : casos) {
        TBalizas b;
        Lee_Demo(b);
        motor_listas_->llamadas.clear();
        motor_listas_->menu = {{c.comanda, "command"}};
        app_->ShowLists(&b, 0, "");
        Avanza(50);
        auto* pagina = UI().TopPage();
        Toca_Fila(3);
        TPDAUIEngineElementMenu* menu = Menu_De(pagina);
        ASSERT_TRUE(Abierto(pagina, menu));
        b.GetBaliza(3)->SetSubString(TBaliza::TEXTO_NOMBRE, "Renamed");
        // The item has no name of its own: tap it where it lies.
        const TRectIG r = menu->GetChildAt(0)->GetScreenRect();
        Ventana().Entrada_Boton(0, true, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Ventana().Entrada_Boton(0, false, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Avanza(50);
        EXPECT_EQ(Cuenta("elem " + std::to_string(c.comanda) + "  -1"), 1) << c.comanda;
        if (c.cierra) {
            EXPECT_EQ(Cuenta("EndLists 0 list none"), 1);
            // The new waypoint's one-second message goes by itself.
            Avanza(1500);
            EXPECT_EQ(UI().TopPage(), base_);
        } else {
            EXPECT_EQ(Cuenta("EndLists 0 list none"), 0);
            ASSERT_EQ(UI().TopPage(), pagina);
            EXPECT_EQ(Filas()[3], "Renamed");
            UI().TopPage()->Close(0);
            Avanza(50);
        }
    }
}

TEST_F(Listas, TheDataChangeRebuildsTheListInPlace) {
    TBalizas b;
    Lee_Demo(b);
    app_->ShowLists(&b, 1, "");
    Avanza(50);
    b.Elimina_SubObjeto(0);
    app_->BroadcastDataModified();
    Avanza(50);
    EXPECT_EQ(Filas(), (std::vector<std::string>{"Cruce", "Parada", "Mirador", "Llegada"}));
}

// Separators: a run shows one, a trailing one is hidden, a leading one stays; each is indented by
// 22 and 8 pixels at the skin's scale. Sub-lists nest at most 8 menu levels.
TEST_F(Listas, TheMenuBuilderIndentsSeparatorsAndStopsAtEightLevels) {
    struct Caso {
        std::vector<int> comandas;
        std::vector<bool> visibles;
    } const casos[] = {
        {{10, 101, 10, 10, 102, 10}, {true, true, true, false, true, false}},
        {{101, 10, 10, 10}, {true, false, false, false}},
    };
    TPDAUIEngineElementPage* pagina = UI().TopPage();
    const float escala = UI().skinSettings.scale;
    for (const Caso& c : casos) {
        TVectorComandas lista;
        for (int n : c.comandas) lista.Anyade_Comanda(n, false, n == 10 ? nullptr : "item");
        auto* menu = new TPDAUIEngineElementMenu();
        pagina->AddChild(menu, nullptr, nullptr);
        app_->BuildCommandItems(menu, lista, 0, "menuItemClicked", 0, 0, DString(), false);
        ASSERT_EQ(menu->GetNumChildren(), static_cast<int>(c.visibles.size()));
        for (int i = 0; i < menu->GetNumChildren(); ++i) {
            EXPECT_EQ(menu->GetChildAt(i)->visible, c.visibles[static_cast<size_t>(i)]) << i;
            if (!dynamic_cast<TPDAUIEngineElementSeparator*>(menu->GetChildAt(i))) continue;
            EXPECT_EQ(menu->GetChildAt(i)->margin.left, static_cast<int>(22 * escala));
            EXPECT_EQ(menu->GetChildAt(i)->margin.right, static_cast<int>(8 * escala));
        }
        pagina->RemoveChild(menu);
    }

    TVectorComandas raiz;
    TVectorComandas* nivel = &raiz;
    for (int i = 0; i < 20; ++i) {
        auto* sub = new TVectorComandas();
        nivel->Anyade_Popup("level", sub, -1);
        nivel = sub;
    }
    nivel->Anyade_Comanda(101, false, "deepest");
    auto* menu = new TPDAUIEngineElementMenu();
    pagina->AddChild(menu, nullptr, nullptr);
    app_->BuildCommandItems(menu, raiz, 0, "menuItemClicked", 0, 0, DString(), false);
    int niveles = 0;
    for (TPDAUIEngineElementMenu* m = menu; m;) {
        ++niveles;
        auto* item =
            m->GetNumChildren() > 0 ? dynamic_cast<TPDAUIEngineElementMenuItem*>(m->GetChildAt(0)) : nullptr;
        m = item ? item->SubMenu() : nullptr;
    }
    EXPECT_EQ(niveles, 8);
    pagina->RemoveChild(menu);
}

// A menu the UI engine shows as a window: its visible items as rows, a sub-list on a second card
// that cancel leaves, a tap that raises the item's own command, and the menu's popup command
// reaching the page beneath when the page closes.
TEST_F(Listas, TheContextMenuPageListsTheItemsAndOpensOneSubLevel) {
    motor_->ocultas = {103};
    motor_->marcadas = {102};
    motor_listas_->dos_estados = {102};
    TVectorComandas lista;
    lista.Anyade_Comanda(101, false, "&first");
    lista.Anyade_Comanda(103, false, "hidden");
    lista.Anyade_Comanda(102, false, "ticked");
    auto* sub = new TVectorComandas();
    sub->Anyade_Comanda(104, false, "inner");
    auto* sub2 = new TVectorComandas();
    sub2->Anyade_Comanda(106, false, "deeper");
    sub->Anyade_Popup("nested", sub2, -1);
    lista.Anyade_Popup("more", sub, 105);
    auto* menu = new TPDAUIEngineElementMenu();
    menu->mode = kMenuWindow;
    base_->AddChild(menu, nullptr, nullptr);
    app_->BuildCommandItems(menu, lista, 0, "test:item", 0, 0, DString(), false);
    Avanza(50);
    base_->comandos.clear();
    menu->Popup(10, 10, "test:menuClosed");
    Avanza(50);
    ASSERT_NE(dynamic_cast<TPageContextMenu*>(UI().TopPage()), nullptr);
    EXPECT_EQ(Filas(), (std::vector<std::string>{"First", "Ticked", "More"}));
    EXPECT_TRUE(Lista()->Item(1)->checked);
    EXPECT_TRUE(Lista()->Item(1)->hasCheckBox);
    EXPECT_FALSE(Lista()->Item(0)->hasCheckBox);
    EXPECT_TRUE(Lista()->Item(2)->hasMoreItems);

    auto* cartas =
        dynamic_cast<TPDAUIEngineElementSliderBox*>(UI().TopPage()->FindElementByName("slbSliderBox", true));
    ASSERT_NE(cartas, nullptr);
    Toca_Fila(2);
    EXPECT_EQ(cartas->CurrentIndex(), 1);
    EXPECT_STREQ(UI().TopPage()->FindElementByName("lblSubItemsTitle", true)->label.c_str(), "More");
    EXPECT_EQ(Filas("lstSubItems"), (std::vector<std::string>{"Inner", "Nested"}));
    // A sub-item with sub-items of its own does nothing.
    Toca_Fila(1, "lstSubItems");
    EXPECT_EQ(cartas->CurrentIndex(), 1);
    EXPECT_TRUE(base_->comandos.empty());
    Tecla(27);
    Avanza(50);
    EXPECT_EQ(cartas->CurrentIndex(), 0);
    ASSERT_NE(dynamic_cast<TPageContextMenu*>(UI().TopPage()), nullptr);

    Toca_Fila(0);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(base_->comandos, (std::vector<std::string>{"test:item", "test:menuClosed"}));

    // A data change closes the page.
    menu->Popup(10, 10, "test:menuClosed");
    Avanza(50);
    ASSERT_NE(dynamic_cast<TPageContextMenu*>(UI().TopPage()), nullptr);
    app_->BroadcastDataModified();
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
    base_->RemoveChild(menu);
}

// The track choice from a communications thread: the page comes up on the window thread; a tap on
// a track answers its number, the first row -1 (all), and cancel -2.
TEST_F(Listas, TheTrackChoiceAnswersATrackAllOrGiveUpFromACommThread) {
    struct Caso {
        int fila;  // -1: cancel
        int32_t respuesta;
    } const casos[] = {{2, 1}, {0, -1}, {-1, -2}};
    for (const Caso& c : casos) {
        TVectorTracksDisp lista;
        for (const char* n : {"Morning", "Evening"}) {
            auto* t = new TTracksDisp;
            t->nombre = n;
            lista.Inserta(t);
        }
        TInformeComm informe;
        informe.Elige_Track = Elige_Track_App;
        auto respuesta = std::make_shared<std::atomic<int32_t>>(-33);
        std::atomic<bool> hecho{false};
        std::thread comm([&] {
            informe.Elige_Track(lista, respuesta);
            hecho = true;
        });
        for (int i = 0; i < 5000 && !hecho.load(); ++i) {
            plat::TMensaje m;
            if (Ventana().Peek(m, true))
                Ventana().Dispatch(m);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        comm.join();
        Avanza(50);
        ASSERT_NE(dynamic_cast<TPageEligeTrack*>(UI().TopPage()), nullptr);
        EXPECT_EQ(Filas(), (std::vector<std::string>{"All the tracks", "Morning", "Evening"}));
        EXPECT_EQ(respuesta->load(), -33);
        if (c.fila >= 0)
            Toca_Fila(c.fila);
        else
            Tecla(27);
        Avanza(50);
        EXPECT_EQ(respuesta->load(), c.respuesta) << c.fila;
        EXPECT_EQ(UI().TopPage(), base_);
    }
}

}  // namespace

namespace {

// The list of the demo drive's waypoint file shows what an independent reader finds there, in its
// order, and a pick answers the engine with the waypoint of that name.
TEST_F(Listas, TheDemoWaypointsListInTheOrderGpsbabelReadsThem) {
    ASSERT_EQ(std::system("command -v gpsbabel >/dev/null 2>&1"), 0) << "gpsbabel is missing";
    const std::vector<std::string> esperados = Nombres_Gpsbabel(QUORV_DIST "/maps/demo/demo_drive.gpx");
    ASSERT_EQ(esperados.size(), 5u);
    TBalizas b;
    Lee_Demo(b);
    app_->ShowLists(&b, 1, "");
    Avanza(50);
    EXPECT_EQ(Filas(), esperados);
    Toca_Fila(3);
    ASSERT_EQ(Cuenta("EndLists 1 list chosen"), 1);
    ASSERT_NE(motor_->elegido, nullptr);
    DString nombre;
    motor_->elegido->Nom__Elemento(nombre);
    EXPECT_EQ(std::string(nombre.c_str()), esperados[3]);
}

}  // namespace
