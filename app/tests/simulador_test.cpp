// The route simulator on the fake seam: its source lists by mode, the last simulation at load, each
// source's picker and what it hands back, the home and waypoint choices, the start of the drive,
// command 807 with and without a routing map, and the page against its goldens at both sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/dialogs/page_message_box.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/geocode_resultado.h"
#include "app/pages/destinations/page_menu_address.h"
#include "app/pages/destinations/page_route_simulator.h"
#include "app/tests/dialogos_prueba.h"
#include "elements/colecciones/colecciones.h"
#include "elements/geocode/lista_geocodes.h"
#include "elements/waypoints/baliza.h"
#include "settings/config/config.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/harness/golden_gtest.h"

namespace {

// Builds a place at the fixed longitude 7.42, so a latitude is enough to tell two places apart.
// House number, cross street, country and POI name keep the defaults of the type; a test that
// needs them sets them afterwards.
TGeoCode Sitio(int tipo, double lat, const char* nombre = "", const char* calle = "",
               const char* ciudad = "") {
    TGeoCode g;
    g.tipo_geocode = tipo;
    g.posicion.Grados_a_Coord(TPuntoGrados(7.42, lat));
    g.nombre_lugar = nombre;
    g.calle = calle;
    g.ciudad = ciudad;
    return g;
}

// Flattens a place into one comparable string, so a favourite with a name and no street reads "8
// Office|" and an untouched side reads "0 |". The position is not part of it, which is why the
// tests compare positions on their own.
std::string Lado(const TGeoCode& g) {
    return std::to_string(g.tipo_geocode) + " " + g.nombre_lugar.c_str() + "|" + g.calle.c_str();
}

class TMotorSimulador : public TMotorDialogos {
  public:
    // The call is recorded before the refusal is decided, so a test can see what was asked for
    // even when simula is false. Only an accepted call becomes the last simulation that
    // GetLastSimulateGeocodes returns later.
    bool Simulate(TGeoCode& a, TGeoCode& b) override {
        simuladas.push_back(Lado(a) + " -> " + Lado(b));
        simulada_desde = a.posicion;
        if (!simula) return false;
        ultimo = {a, b};
        hay_ultimo = true;
        return true;
    }
    // On false both arguments stay as the caller passed them, even if the stored pair is filled
    // in; hay_ultimo alone decides.
    bool GetLastSimulateGeocodes(TGeoCode& a, TGeoCode& b) override {
        if (!hay_ultimo) return false;
        a = ultimo.first;
        b = ultimo.second;
        return true;
    }
    // Answers just two kinds, 0 from aqui and 5 from casa. A null pointer there, or another kind,
    // gives false and leaves the argument as it was, which is how a test takes away the present
    // position or the home.
    bool Geocode(TGeoCode& g, int tipo) override {
        const TGeoCode* l = tipo == 0 ? aqui.get() : tipo == 5 ? casa.get() : nullptr;
        if (!l) return false;
        g = *l;
        return true;
    }
    // Leaves a "mapa N" entry in the shared call log whether or not the load succeeds; the test of
    // command 807 picks its entries out by that prefix.
    bool Carga_Mapa_Vectorial_Routing(int t, const char*) override {
        llamadas.push_back("mapa " + std::to_string(t));
        return con_mapa;
    }
    // An address is placed by its street, as the engine's address search places it; a street the
    // maps do not have gives no position.
    bool ReCalcula_Coord_Geocode(TGeoCode& g) override {
        // Refuses before writing, so the position that came with the address is still in the
        // argument after a failure.
        if (g.calle.IsEmpty() || g.calle == DString("Nowhere")) return false;
        // The latitude 43.76 differs from those the tests give their places, so finding it on a
        // side proves that the address went through here.
        g.posicion.Grados_a_Coord(TPuntoGrados(7.4, 43.76));
        return true;
    }
    TElementoGPS* Ficheros_Balizas() override { return &ficheros; }
    // Lists of a kind other than 0 do not exist in this fake, and asking for one gives null.
    TListaGeoCodes* GetMyDestinations(int tipo) override { return tipo == 0 ? &mis : nullptr; }
    TListaGeoCodes* GetListaBalizasHistorics() override { return &recientes; }

    bool simula = true, hay_ultimo = false, con_mapa = true;
    std::pair<TGeoCode, TGeoCode> ultimo;
    std::unique_ptr<TGeoCode> aqui, casa;
    std::vector<std::string> simuladas;  // start -> end, as kind, name and street
    TPuntoCoord simulada_desde;
    TVecBalizas ficheros;
    TListaGeoCodes mis, recientes;
};

class Simulador : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<TMotorSimulador>(); }
    // The unchecked cast holds because Crea_Motor above creates this very type for the fixture.
    TMotorSimulador& M() { return *static_cast<TMotorSimulador*>(motor_dlg_); }
    // The mode is a configuration value written by the tests, not a member of the fixture, so it
    // is put back to 0 here and a later test does not start with the mode of this one.
    void TearDown() override {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
        Dialogos::TearDown();
    }
    // Writes the mode before the page is built, since the source lists depend on it. What the
    // engine should report as the last simulation must also be set before this call, because the
    // page reads it when it loads. The tests never delete the returned page: they end it through
    // Close or a command.
    TPageRouteSimulator* Abre(int modo) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", modo);
        auto* p = new TPageRouteSimulator(*app_);
        UI().ShowPage(p, nullptr);
        Avanza(20);
        return p;
    }
    // Hands the command straight to the page without pressing a button, so a disabled button does
    // not stop it. A test that cares whether Ok could be pressed checks Ok_Activo first.
    void Orden(TPDAUIEngineElementPage* p, const char* comando) {
        TPDAUIEngineCommand c(nullptr, comando);
        p->OnCommand(c);
        Avanza(20);
    }
    // Gives null when the name is missing or belongs to another type of element; Fuentes and
    // Elegida accept that null.
    TPDAUIEngineElementComboBox* Combo(TPageRouteSimulator* p, bool desde) {
        return dynamic_cast<TPDAUIEngineElementComboBox*>(
            p->FindElementByName(desde ? "cbbFrom" : "cbbTo", true));
    }
    // Reads the tags in row order. The tag is the number of the source, so this checks both which
    // sources are offered and their order; a null box gives an empty list.
    static std::vector<int> Fuentes(TPDAUIEngineElementComboBox* c) {
        std::vector<int> r;
        for (int i = 0; c && i < c->List()->NumItems(); ++i) r.push_back(c->List()->Item(i)->tag);
        return r;
    }
    // Returns the source, not the row: in mode 1 source 8 sits in row 7. With no box or no
    // selected item it returns -1, which is not the number of a source.
    static int Elegida(TPDAUIEngineElementComboBox* c) {
        const auto* it = c ? c->List()->Item(c->GetSelectedIndex()) : nullptr;
        return it ? it->tag : -1;
    }
    // A missing element and an invisible one both read "(hidden)", while a visible label without
    // text reads as an empty string, so the two states stay distinct in a comparison.
    std::string Texto(TPageRouteSimulator* p, const char* nombre) {
        TPDAUIEngineElement* e = p->FindElementByName(nombre, true);
        return e && e->visible ? e->label.c_str() : "(hidden)";
    }
    bool Ok_Activo(TPageRouteSimulator* p) { return p->FindElementByName("btnOk", true)->enabled; }
    std::string Traduce(const char* t) { return UI().TranslateText(DString(t)).c_str(); }
    // The list of the start or end opened as the user opens it, and a source picked in it.
    void Elige(TPageRouteSimulator* p, bool desde, int fuente) {
        Orden(p, desde ? "fromChange" : "toChange");
        TPDAUIEngineElementPage* lista = UI().TopPage();
        // A failed ASSERT leaves only this helper and not the test that called it, so the callers
        // check the top page again after picking.
        ASSERT_NE(lista, p) << "the list did not open";
        auto* filas = dynamic_cast<TPDAUIEngineElementListBox*>(lista->FindElementByName("lstItems", true));
        ASSERT_NE(filas, nullptr);
        // The row to select is looked up in the tags of the combo box, which relies on the opened
        // list showing the same sources in the same order. In mode 1, source 9 is found at index
        // 4, so row 4 is selected.
        const std::vector<int> f = Fuentes(Combo(p, desde));
        const auto i = std::find(f.begin(), f.end(), fuente);
        ASSERT_NE(i, f.end()) << fuente;
        filas->selectedIndex = static_cast<int>(i - f.begin());
        Orden(lista, "ok");
    }
};

TEST_F(Simulador, TheListsHoldTheSourcesOfTheModeAndThePageStartsOnThePresentPosition) {
    struct Caso {
        int modo;
        std::vector<int> fuentes;
    } const casos[] = {
        {0, {0, 2, 8, 7}},
        {1, {0, 1, 2, 3, 9, 4, 5, 8, 7}},
        {2, {0, 2, 8, 7}},
    };
    // Modes 0 and 2 share the same four sources, and mode 1 adds 1, 3, 9, 4 and 5. Each mode needs
    // a new page.
    for (const Caso& c : casos) {
        TPageRouteSimulator* p = Abre(c.modo);
        for (bool desde : {true, false}) {
            TPDAUIEngineElementComboBox* l = Combo(p, desde);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(Fuentes(l), c.fuentes) << c.modo;
            EXPECT_EQ(Elegida(l), 0) << c.modo;
            for (int i = 0; i < l->List()->NumItems(); ++i)
                EXPECT_NE(l->List()->Item(i)->image, nullptr)
                    << "no picture for source " << l->List()->Item(i)->tag;
        }
        // The present position has no text to show, so both labels are hidden while both sides are
        // on source 0.
        EXPECT_EQ(Texto(p, "lblFrom"), "(hidden)");
        EXPECT_EQ(Texto(p, "lblTo"), "(hidden)");
        EXPECT_FALSE(Ok_Activo(p));
        // With Ok disabled, the focus has to start on the button that can be used.
        EXPECT_EQ(p->focused, p->FindElementByName("btnCancel", true));
        if (c.modo == 1) {
            // Each source reads as the place it picks, in the shipped language.
            const std::vector<std::string> nombres{"Current position", "Go to", "Choose on the map",
                                                   "Points of interest", "Points of interest, By name",
                                                   "Recent destinations", "Home", "My destinations",
                                                   "Waypoints"};
            // The names are compared in row order and so pair with the tags checked above: the
            // fifth, "Points of interest, By name", is source 9, and the last, "Waypoints", is
            // source 7.
            for (bool desde : {true, false}) {
                std::vector<std::string> vistos;
                for (int i = 0; i < Combo(p, desde)->List()->NumItems(); ++i)
                    vistos.push_back(Combo(p, desde)->List()->Item(i)->label.c_str());
                EXPECT_EQ(vistos, nombres);
            }
        }
        p->Close(0);
        Avanza(20);
    }
}

TEST_F(Simulador, TheLastSimulationComesBackAtLoadAndOnlyTwoPresentPositionsKeepOkDisabled) {
    TGeoCode favorito = Sitio(8, 43.73, "Office", "Rue Grimaldi", "Monaco");
    favorito.numero = 3;
    TGeoCode direccion = Sitio(1, 43.74, "", "Boulevard du Larvotto", "Monaco");
    // A street with a cross street shows as both joined by " / ". City and country each take a
    // line, so this place ends with "Monaco" twice.
    direccion.calle_cruce = "Avenue Princesse Grace";
    direccion.pais = "Monaco";
    struct Caso {
        bool hay;
        TGeoCode a, b;
        int fuente_a, fuente_b;
        std::string desde, hasta;
        bool ok;
    } const casos[] = {
        {false, favorito, direccion, 0, 0, "(hidden)", "(hidden)", false},
        {true, favorito, direccion, 8, 1, "Office\nRue Grimaldi, 3\nMonaco",
         "Boulevard du Larvotto / Avenue Princesse Grace\nMonaco\nMonaco", true},
        {true, Sitio(0, 43.7), Sitio(7, 43.75, "Port", "Quai Antoine"), 0, 7, "(hidden)",
         "Port\nQuai Antoine", true},
        {true, Sitio(0, 43.7), Sitio(0, 43.71), 0, 0, "(hidden)", "(hidden)", false},
    };
    for (const Caso& c : casos) {
        // The first case fills the pair but denies that there is one, so the page must go by the
        // engine's answer and stay on two present positions.
        M().hay_ultimo = c.hay;
        M().ultimo = {c.a, c.b};
        TPageRouteSimulator* p = Abre(1);
        EXPECT_EQ(Elegida(Combo(p, true)), c.fuente_a);
        EXPECT_EQ(Elegida(Combo(p, false)), c.fuente_b);
        EXPECT_EQ(Texto(p, "lblFrom"), c.desde);
        EXPECT_EQ(Texto(p, "lblTo"), c.hasta);
        // The kinds decide, not the coordinates: the last case has two present positions at 43.7
        // and 43.71 and still keeps Ok disabled, while a present position and a waypoint enable
        // it.
        EXPECT_EQ(Ok_Activo(p), c.ok) << c.desde << " " << c.hasta;
        EXPECT_EQ(Texto(p, "lblTitle"), Traduce("{R144}"));
        p->Close(0);
        Avanza(20);
    }
}

TEST_F(Simulador, APlacesTextNamesItByItsKindAndSeparatesOnlyWhatIsThere) {
    TGeoCode poi = Sitio(3, 43.7, "", "Rue Bellando de Castro", "Monaco");
    // For kind 3 the first line comes from the POI name, as the place name is empty here. The
    // house number 0 counts as none, so the street line has no ", 0".
    poi.nombre_poi = "Palais de Justice";
    poi.numero = 0;
    // The stored name "HOME" must not appear: kind 5 is shown under the translated text {R109}.
    TGeoCode casa = Sitio(5, 43.7, "HOME", "Rue Basse", "Monaco");
    TGeoCode cruce = Sitio(1, 43.7);
    // With no main street the cross street stands alone, without the " / ", and the number follows
    // it as ", 12".
    cruce.calle_cruce = "Rue Comte Félix Gastaldi";
    cruce.numero = 12;
    TGeoCode pais = Sitio(2, 43.7);
    pais.pais = "Monaco";
    struct Caso {
        TGeoCode g;
        std::string texto;
    } const casos[] = {
        {poi, "Palais de Justice\nRue Bellando de Castro\nMonaco"},
        {casa, Traduce("{R109}") + "\nRue Basse\nMonaco"},
        {Sitio(8, 43.7, "Office"), "Office"},
        {Sitio(7, 43.7, "Port", "", "Monaco"), "Port\nMonaco"},
        {cruce, "Rue Comte Félix Gastaldi, 12"},
        {pais, "Monaco"},
        {Sitio(0, 43.7, "Here", "Rue"), ""},
    };
    // The function is static and needs only the UI for its translations, so no page is opened. The
    // last case has a name and a street but is of kind 0, and must still give an empty text.
    for (const Caso& c : casos)
        EXPECT_EQ(TPageRouteSimulator::Texto_Lugar(&UI(), c.g).c_str(), c.texto) << c.g.tipo_geocode;
}

TEST_F(Simulador, EachSourceOpensItsPickerAndItsChoiceBecomesTheStartOrTheEnd) {
    // Needed by the nearby POIs: their question about the place is answered below by dereferencing
    // this pointer.
    M().aqui = std::make_unique<TGeoCode>(Sitio(0, 43.735));
    // One entry in each list is enough for the two cases that just send "ok" to the picker and
    // expect its own entry back. Their latitudes differ from that of the chosen place.
    M().mis.geocodes.Inserta(new TGeoCode(Sitio(8, 43.745, "Office", "Rue Grimaldi", "Monaco")));
    M().recientes.geocodes.Inserta(new TGeoCode(Sitio(4, 43.738, "", "Avenue de la Costa", "Monaco")));
    const TGeoCode elegido = Sitio(0, 43.74, "Chosen", "Rue Chosen");
    // Makes the action that fills in a picker's result and accepts it. The kind is captured by
    // value because the parameter is gone once toma returns; the chosen place is captured by
    // reference and lives until the test ends.
    auto toma = [&](int tipo) {
        return [&, tipo](TPDAUIEngineElementPage* hijo) {
            TGeoCode g = elegido;
            g.tipo_geocode = tipo;
            // The pickers keep their result in different members, so the type of the page decides
            // where the place goes. The first cast that matches is used.
            if (auto* d = dynamic_cast<TPaginaDestinos*>(hijo)) {
                d->elegido = g;
                d->hay_elegido = true;
            } else if (auto* a = dynamic_cast<TPageMenuAddress*>(hijo)) {
                a->result = g;
            } else if (auto* r = dynamic_cast<TPaginaConGeocode*>(hijo)) {
                r->Resultado() = g;
            }
            // Closing with 1 accepts the result, and closing with 0, as the refused rounds do,
            // must leave the side unchanged.
            hijo->Close(1);
        };
    };
    struct Caso {
        int fuente;
        const char* pagina;
        std::function<void(TPDAUIEngineElementPage*)> cierra;
        std::string lado;  // what the start or the end holds after it
    } const casos[] = {
        {1, "pageMenuAddress", toma(1), "1 Chosen|Rue Chosen"},
        {2, "pageMenuChooseWithMap", toma(2), "2 Chosen|Rue Chosen"},
        {3, "pageMenuPOIS", toma(3), "3 Chosen|Rue Chosen"},
        {9, "pageMenuPOISByName", toma(9), "9 Chosen|Rue Chosen"},
        {4, "pageMenuHistoric", [&](TPDAUIEngineElementPage* h) { Orden(h, "ok"); }, "4 |Avenue de la Costa"},
        {8, "pageMenuMyDestinations", [&](TPDAUIEngineElementPage* h) { Orden(h, "ok"); },
         "8 Office|Rue Grimaldi"},
    };
    // Six sources, two sides and both outcomes make 24 rounds, each with its own page. No round
    // starts a simulation, so the engine never gains a last one and each page opens on two present
    // positions.
    for (const Caso& c : casos)
        for (bool desde : {true, false})
            for (bool acepta : {false, true}) {
                TPageRouteSimulator* p = Abre(1);
                Elige(p, desde, c.fuente);
                // The nearby POIs ask for the place they are near first.
                if (auto* cerca = dynamic_cast<TPaginaConGeocode*>(UI().TopPage());
                    cerca && UI().TopPage()->name == DString("pageChooseLocation")) {
                    cerca->Resultado() = *M().aqui;
                    UI().TopPage()->Close(1);
                    Avanza(20);
                }
                // Read only after the location question has been answered, since until then that
                // question is the top page and not the picker under test.
                TPDAUIEngineElementPage* hijo = UI().TopPage();
                ASSERT_NE(hijo, p) << c.pagina;
                EXPECT_EQ(hijo->name, DString(c.pagina));
                if (acepta)
                    c.cierra(hijo);
                else
                    hijo->Close(0);
                Avanza(20);
                ASSERT_EQ(UI().TopPage(), p) << c.pagina;
                const TGeoCode& lado = desde ? p->Inicio() : p->Fin();
                const TGeoCode& otro = desde ? p->Fin() : p->Inicio();
                EXPECT_EQ(Lado(lado), acepta ? c.lado : "0 |") << c.pagina << desde;
                // The side that was not being edited must keep its present position, which catches
                // a choice written to the wrong one.
                EXPECT_EQ(otro.tipo_geocode, 0);
                // The list shows the kind the place has now.
                EXPECT_EQ(Elegida(Combo(p, desde)), acepta ? c.fuente : 0) << c.pagina;
                // One side away from the present position is enough to enable Ok, so an accepted
                // choice enables it and a refused one leaves it disabled.
                EXPECT_EQ(Ok_Activo(p), acepta) << c.pagina;
                // The address page names its address: its position is worked out from the name;
                // the other pickers hand their places' own positions.
                if (acepta && c.fuente != 4 && c.fuente != 8) {
                    // The chosen place carries 43.74. Source 1 must end at 43.76, the latitude
                    // given by ReCalcula_Coord_Geocode, and sources 2, 3 and 9 must keep 43.74.
                    // Sources 4 and 8 are left out because they return the list entries, with
                    // latitudes of their own.
                    EXPECT_NEAR(lado.posicion.Lat_Grados(), c.fuente == 1 ? 43.76 : elegido.posicion.Lat_Grados(),
                                1e-6)
                        << c.pagina;
                }
                p->Close(0);
                Avanza(20);
            }
    // An address the maps cannot place changes nothing.
    TPageRouteSimulator* p = Abre(1);
    Elige(p, true, 1);
    auto* a = dynamic_cast<TPageMenuAddress*>(UI().TopPage());
    ASSERT_NE(a, nullptr);
    // "Nowhere" is the street the fake engine refuses. The address does carry a position, 43.74,
    // but that must not be enough for the page to accept it.
    a->result = Sitio(1, 43.74, "", "Nowhere");
    a->Close(1);
    Avanza(20);
    ASSERT_EQ(UI().TopPage(), p);
    EXPECT_EQ(Lado(p->Inicio()), "0 |");
    EXPECT_FALSE(Ok_Activo(p));
    p->Close(0);
    Avanza(20);
}

TEST_F(Simulador, TheHomeIsTakenOrItsAbsenceSaysSoAndOnlyAWaypointIsTakenFromTheDataTree) {
    M().hay_ultimo = true;
    // The start is a favourite and not the present position, so a start left alone can be told
    // from one that was reset to kind 0.
    M().ultimo = {Sitio(8, 43.73, "Office"), Sitio(0, 43.7)};
    TPageRouteSimulator* p = Abre(1);
    // A list closed without a choice opens nothing.
    Orden(p, "fromChange");
    ASSERT_NE(UI().TopPage(), p);
    Orden(UI().TopPage(), "cancel");
    ASSERT_EQ(UI().TopPage(), p);
    EXPECT_EQ(Lado(p->Inicio()), "8 Office|");
    // Without a home: the box, and the start stays the favourite.
    Elige(p, true, TPageRouteSimulator::kCasa);
    // casa is still null, so the engine's Geocode answers false for kind 5 and the page shows its
    // message instead of changing the start.
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(std::string(caja->text.c_str()), Traduce("{R120}"));
    EXPECT_FALSE(caja->exportFlag);
    caja->Close(1);
    Avanza(20);
    ASSERT_EQ(UI().TopPage(), p);
    EXPECT_EQ(Lado(p->Inicio()), "8 Office|");
    EXPECT_EQ(Elegida(Combo(p, true)), 8);
    // The box belongs to the page alone: closing it with 1 must not produce an EndMessageBox call.
    EXPECT_EQ(Cuenta("EndMessageBox 1"), 0);
    // With one: at once, shown as the home.
    M().casa = std::make_unique<TGeoCode>(Sitio(5, 43.72, "HOME", "Rue Basse", "Monaco"));
    Elige(p, true, TPageRouteSimulator::kCasa);
    ASSERT_EQ(UI().TopPage(), p);
    EXPECT_EQ(Lado(p->Inicio()), "5 HOME|Rue Basse");
    EXPECT_EQ(Texto(p, "lblFrom"), Traduce("{R109}") + "\nRue Basse\nMonaco");

    // The data tree: an element that is not a waypoint changes nothing, a waypoint becomes the end.
    auto* fichero = new TBalizas(&M().ficheros);
    auto* b = new TBaliza(fichero);
    b->SetSubString(TBaliza::TEXTO_NOMBRE, "Port");
    b->coord.Grados_a_Coord(TPuntoGrados(7.425, 43.735));
    TGeoCode otro;
    // The order matters: the element that is not a waypoint goes first, while the end is still the
    // present position, so kind 0 afterwards proves that it was ignored.
    for (TElementoGPS* e : {static_cast<TElementoGPS*>(&otro), static_cast<TElementoGPS*>(b)}) {
        Elige(p, false, TPageRouteSimulator::kBaliza);
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
        ASSERT_NE(arbol, nullptr);
        // The data tree returns a plain element pointer, so the page itself must find out whether
        // it is a waypoint. Closing with 1 both times makes the type of the element the only
        // difference.
        arbol->chosen = e;
        arbol->Close(1);
        Avanza(20);
        ASSERT_EQ(UI().TopPage(), p);
        if (e == &otro) {
            EXPECT_EQ(p->Fin().tipo_geocode, 0);
            EXPECT_EQ(Elegida(Combo(p, false)), 0);
            continue;
        }
        // The waypoint becomes a place of kind 7 with its name and no street, and its text is
        // therefore the single line "Port".
        EXPECT_EQ(Lado(p->Fin()), "7 Port|");
        EXPECT_EQ(p->Fin().posicion, b->coord);
        EXPECT_EQ(Texto(p, "lblTo"), "Port");
    }
    p->Close(0);
    Avanza(20);
    // The waypoint was never put in its file's list: it goes by itself.
    delete b;
    delete fichero;
}

TEST_F(Simulador, OkStartsTheDriveFromThePresentPositionOrStaysWhenNoRouteIsFound) {
    // Its latitude, 43.735, differs from the 43.7 stored as the start of the last simulation, so
    // the test can tell a position read on Ok from the old one.
    const TGeoCode aqui = Sitio(0, 43.735);
    struct Caso {
        bool simula, hay_posicion;
        bool cierra;
    } const casos[] = {{false, true, false}, {true, true, true}, {true, false, true}};
    for (const Caso& c : casos) {
        M().simula = c.simula;
        // The third case has no present position: the simulation must be asked for all the same,
        // and the position it starts from is not checked.
        M().aqui.reset(c.hay_posicion ? new TGeoCode(aqui) : nullptr);
        M().simuladas.clear();
        // Set again for each case, because an accepted Simulate replaces the stored pair with the
        // places it was given.
        M().hay_ultimo = true;
        M().ultimo = {Sitio(0, 43.7), Sitio(8, 43.745, "Office")};
        TPageRouteSimulator* p = Abre(1);
        ASSERT_TRUE(Ok_Activo(p));
        Orden(p, "ok");
        // Compares the whole list, so a second call for the same Ok would fail too. The refused
        // case also expects its one entry, since the fake records before it refuses.
        EXPECT_EQ(M().simuladas, std::vector<std::string>{"0 | -> 8 Office|"});
        // The present position is where the drive starts, when there is one.
        if (c.hay_posicion) {
            EXPECT_EQ(M().simulada_desde, aqui.posicion);
        }
        if (c.cierra) {
            // After an accepted simulation the page has closed itself, so this case skips the
            // Close below, which is for the page that stayed open.
            EXPECT_EQ(UI().TopPage(), base_);
            continue;
        }
        EXPECT_EQ(UI().TopPage(), p);
        p->Close(0);
        Avanza(20);
    }
}

TEST_F(Simulador, Command807OpensThePageOrOnTheRoadsWithoutARoutingMapALocalBox) {
    struct Caso {
        int modo;
        bool mapa;
        const char* pagina;
        std::vector<std::string> mapas;  // the routing map loads asked for
    } const casos[] = {
        {0, false, "pageRouteSimulator", {}},
        {1, true, "pageRouteSimulator", {"mapa 1"}},
        {1, false, "pageMessageBox", {"mapa 1"}},
    };
    for (const Caso& c : casos) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", c.modo);
        // In mode 0 the map is denied as well, yet the page must open and the list of loads stay
        // empty: the routing map is asked for in mode 1 only.
        M().con_mapa = c.mapa;
        M().llamadas.clear();
        // The record carries the name under which the result is to come back. It stays in scope
        // until the page or the box of this case has closed.
        TPDAUIEngineCommand registro(nullptr, "simulatorEnd");
        EXPECT_TRUE(app_->ExecuteUICommand(807, &registro, -1, DString()));
        Avanza(20);
        TPDAUIEngineElementPage* p = UI().TopPage();
        ASSERT_NE(p, base_) << c.modo << c.mapa;
        EXPECT_EQ(p->name, DString(c.pagina));
        std::vector<std::string> mapas;
        // The log also receives other engine calls, so only entries that begin with "mapa " are
        // kept for the comparison.
        for (const std::string& l : M().llamadas)
            if (l.rfind("mapa ", 0) == 0) mapas.push_back(l);
        EXPECT_EQ(mapas, c.mapas);
        if (auto* caja = dynamic_cast<TPageMessageBox*>(p)) {
            EXPECT_EQ(std::string(caja->text.c_str()), Traduce("{R105}"));
            caja->Close(1);
            Avanza(20);
            // Neither answer may be passed on to the engine, which is what makes this box a local
            // one.
            EXPECT_EQ(Cuenta("EndMessageBox 1") + Cuenta("EndMessageBox 6"), 0);
            continue;
        }
        // Its way out answers the dispatcher's record.
        Orden(p, "cancel");
        ASSERT_EQ(UI().TopPage(), base_);
        // Guards the next line, as back() on an empty vector is undefined.
        ASSERT_FALSE(base_->resultados.empty());
        // Cancel is reported as 0 after the record's name, so the page below can tell which
        // request ended and how.
        EXPECT_EQ(base_->resultados.back(), "simulatorEnd 0");
    }
}

// One screen size with the suffix that serves both as the name of the test instance and as the end
// of the golden's file name. GoogleTest accepts only letters, digits and underscores in such
// names.
struct AspectoSimulador {
    int w, h;
    const char* sufijo;
};

class SimuladorPantalla : public Simulador, public ::testing::WithParamInterface<AspectoSimulador> {
  protected:
    // Replaces the screen size of the base fixture with that of the parameter, so the same page is
    // laid out once upright and once wide.
    void Tamanyo(int& w, int& h) override {
        w = GetParam().w;
        h = GetParam().h;
    }
};

INSTANTIATE_TEST_SUITE_P(Dos, SimuladorPantalla,
                         ::testing::Values(AspectoSimulador{480, 640, "480x640_green"},
                                           AspectoSimulador{800, 480, "800x480_green"}),
                         [](const auto& i) { return std::string(i.param.sufijo); });

TEST_P(SimuladorPantalla, ThePageFromTheHomeToThePresentPositionEqualsItsGolden) {
    // A home with number, city and country fills the start label, while the present position as
    // the end leaves the other one hidden, so one image covers both states.
    TGeoCode casa = Sitio(5, 43.74, "HOME", "Boulevard du Larvotto", "Monaco");
    casa.numero = 24;
    casa.pais = "Monaco";
    // Has to be in place before Abre, as the page takes the last simulation when it loads.
    M().hay_ultimo = true;
    M().ultimo = {casa, Sitio(0, 43.73)};
    Abre(1);
    int w = 0, h = 0;
    const auto f = Pantalla(w, h);
    // Confirms that the parameter's width reached the screen before the image is compared with the
    // golden for that size.
    ASSERT_EQ(w, GetParam().w);
    Compara_Con_Golden(f, w, h, std::string("pageRouteSimulator_") + GetParam().sufijo + ".png");
}

}  // namespace
