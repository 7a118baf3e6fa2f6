// The destination pages on the fake seam: the location chooser's rows with and without a routing
// map, the places its ways yield and how it answers the engine's question.
#include <gtest/gtest.h>

#include <tuple>

#include "app/dialogs/page_message_box.h"
#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/page_choose_country.h"
#include "app/pages/destinations/page_choose_location.h"
#include "app/pages/destinations/page_pois.h"
#include "app/pages/destinations/page_pois_nombre.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/text/textbox.h"
#include "app/pages/page_show_in_map.h"
#include "app/tests/dialogos_prueba.h"
#include "elements/colecciones/colecciones.h"
#include "elements/geocode/geocode.h"
#include "elements/waypoints/baliza.h"
#include "ui/elements/list/listbox.h"
#include "app/tests/pantalla_doble.h"
#include "settings/units/unidades.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// An engine whose places, POIs, names and countries are set by the test, and whose recorded
// strings are the outcome the test compares. One engine serves a whole test, so loops over cases
// clear the lists they check before each case.
class TMotorLugares : public TMotorDialogos {
  public:
    // The address index (3), the map's POI search (2) and its names (4) come with a routing map.
    bool Carga_Mapa_Vectorial_Routing(int modo, const char* f) override {
        // The check is noted whether or not it succeeds, and a null map name is written as "-", as
        // in "3 -".
        mapas.push_back(std::to_string(modo) + " " + (f ? f : "-"));
        return modo >= 2 && modo <= 4 && routing;
    }
    bool Geocode(TGeoCode& g, int tipo) override {
        // Kind 0 is the present position and kind 6 the destination. Another kind, or a place the
        // test has not set, returns false and leaves g untouched.
        const TGeoCode* l = tipo == 0 ? posicion.get() : tipo == 6 ? destino.get() : nullptr;
        if (!l) return false;
        g = *l;
        return true;
    }
    void EndAskGeoCode(int r, TGeoCode& g) override {
        // Result, kind and waypoint name are joined by spaces, so an answer without a waypoint
        // ends in a space: "1 0 " is result 1, kind 0 and no name.
        respuestas.push_back(std::to_string(r) + " " + std::to_string(g.tipo_geocode) + " " + g.nombre_baliza.c_str());
        elementos.push_back(g.elemento.Get());
    }
    TElementoGPS* Ficheros_Balizas() override { return &ficheros; }
    // The category query (flag 16) gives the category root; a search, the POIs of that category.
    bool GetProximityPOIS(int flags, TElementoGPS* cat, int, const TGeoCode&, const char*,
                          VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& lugares) override {
        if (flags & 16) {
            // The root is a member of the fake, so its address stays the same and the search below
            // can recognise it when the page hands it back.
            elementos.Inserta(&raiz_pois);
            return true;
        }
        // Only the identity of the category is noted. The POIs are returned unfiltered here,
        // whatever their category, unlike in the search by number.
        busquedas.push_back(cat == &raiz_pois ? "raiz" : cat ? "otra" : "ninguna");
        for (const auto& [c, nombre] : pois) Anyade_POI(lugares, nombre, c);
        return true;
    }
    bool GetProximityPOIS_Numero(int, int categoria, int tipo_ref, const TGeoCode&, const char*,
                                 VectorP<TElementoGPS>&, Vector<TGeoCode>& lugares) override {
        // One line for each number searched, as "12 ref 0", so the order of the lines shows the
        // order in which the page went through its numbers.
        busquedas.push_back(std::to_string(categoria) + " ref " + std::to_string(tipo_ref));
        for (const auto& [c, nombre] : pois)
            if (c == categoria) Anyade_POI(lugares, nombre, c);
        return true;
    }
    static void Anyade_POI(Vector<TGeoCode>& v, const std::string& nombre, int c) {
        TGeoCode g;
        g.nombre_poi = nombre.c_str();
        g.categoria_poi = c;
        // The same distance for each POI, so distance gives no ground to change the scripted
        // order.
        g.distancia = 120;
        v.Anyade(g);
    }
    // The name search: each query noted as flags, limit and name; the scripted candidates whose
    // names start with the query's (the exact search: the same name), and their next letters.
    int Geocode_a_Coords(const TGeoCode& q, VectorP<TGeoCode>& r, int flags, int limite, DString& sig) override {
        consultas.push_back(std::to_string(flags) + " " + std::to_string(limite) + " " + q.nombre_poi.c_str());
        const std::string n = q.nombre_poi.c_str();
        for (const TGeoCode& g : nombres) {
            const std::string m = g.nombre_poi.c_str();
            // rfind with position 0 is a prefix test, so an empty query matches all the names.
            // With flags 1 the names must be equal: "Caf" finds nothing, "Cafe" finds one.
            if (flags == 1 ? m == n : m.rfind(n, 0) == 0) {
                auto* c = new TGeoCode(g);
                // The street marks a candidate that came from the exact search, so a test can tell
                // the completed place from the row it was picked from.
                if (flags == 1) c->calle = "Exact";
                r.Inserta(c);
                // For "Ca", "Casino" adds "s" and "Cafe" adds "f", giving "sf". A name equal to
                // the query adds nothing, and repeats are kept: "C" gives "aa". One byte is taken,
                // so the scripted names have to be ASCII at that point.
                if (m.size() > n.size()) sig << DString(m.substr(n.size(), 1).c_str());
            }
        }
        return r.Num_Elem();
    }
    bool Coords_a_Geocode(const TPuntoCoord&, float, TGeoCode& g, int, uint16_t, float, float) override {
        // The scripted names carry no city, so the "Monaco" in the details row "Cafe - Monaco"
        // comes from here.
        g.ciudad = "Monaco";
        return true;
    }
    void Moving_Map_Goto_Geocode(const TGeoCode& g) override {
        destinos.push_back(std::string(g.nombre_poi.c_str()) + " " + g.calle.c_str() + " " +
                           std::to_string(g.tipo_geocode));
    }
    std::vector<std::string> destinos;  // each place gone to: name, street and kind
    std::vector<TGeoCode> nombres;
    std::vector<std::string> consultas;
    void Pon_Elemento_Actual(TElementoGPS* e) override { actual = e; }
    TElementoGPS* Elemento_Actual() override { return actual; }
    std::vector<std::pair<int, std::string>> pois;  // category and name
    // The countries of the address maps, and whether a change of country is taken.
    int GetAdvGeocodingCaps() override { return paises.empty() ? 0 : 2; }
    bool GetCountryList(Vector<DString>& n, int& elegido) override {
        for (const std::string& p : paises) n.Anyade(DString(p.c_str()));
        elegido = pais_actual;
        return !paises.empty();
    }
    bool SetDefaultCountry(const DString& p) override {
        busquedas.push_back(std::string("country ") + p.c_str());
        // After a change no index is current, so a button that shows the new country cannot have
        // read it back through pais_actual. A refused change is noted as well but leaves the index
        // alone.
        if (acepta_pais) pais_actual = -1;
        return acepta_pais;
    }
    std::vector<std::string> paises;
    int pais_actual = 0;
    bool acepta_pais = true;
    std::vector<std::string> busquedas;
    TGeoCode raiz_pois;
    // Not owned: it may point into a page or at a test's local, so it has to be null again before
    // that object goes.
    TElementoGPS* actual = nullptr;
    bool routing = true;
    std::vector<std::string> mapas;  // the routing checks asked: kind and map
    std::unique_ptr<TGeoCode> posicion, destino;
    std::vector<std::string> respuestas;  // each EndAskGeoCode: result, kind and waypoint name
    std::vector<TElementoGPS*> elementos;  // and the element the answer names
    TVecBalizas ficheros;
};

TPuntoCoord Pt(int32_t lon, int32_t lat) {
    TPuntoCoord p;
    p.Set_LonLat_Internos(lon, lat);
    return p;
}

// Returns a new object that the caller owns; the tests hand it to the fake's unique_ptr members.
TGeoCode* Lugar(int tipo, int32_t lon, int32_t lat) {
    auto* g = new TGeoCode;
    g->tipo_geocode = tipo;
    g->posicion = Pt(lon, lat);
    return g;
}

class Destinos : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override { return std::make_unique<TMotorLugares>(); }
    TMotorLugares& M() { return *static_cast<TMotorLugares*>(motor_dlg_); }
    // With contesta the choice is reported through EndAskGeoCode; with oculta the rows of the
    // present position and destination are left out. The returned pointer is for use while the
    // page is open.
    TPageChooseLocation* Abre(bool contesta, bool oculta) {
        auto* p = new TPageChooseLocation(*app_, DString("Where?"), contesta, oculta);
        UI().ShowPage(p, nullptr);
        Avanza(20);
        return p;
    }
    // Reads the tags and not the row numbers, as a way keeps its tag while its row moves. A
    // missing list gives an empty vector, which then fails the comparison.
    static std::vector<int> Filas(TPageChooseLocation* p) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
        std::vector<int> r;
        for (int i = 0; l && i < l->NumItems(); ++i) r.push_back(l->Item(i)->tag);
        return r;
    }
    // OK on the row of that way.
    void Via(TPageChooseLocation* p, int via) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
        ASSERT_NE(l, nullptr);
        // Cleared first, so a way that is not listed fails the check below and OK is not sent on a
        // row left selected earlier. A failed ASSERT here returns from this helper only; the test
        // itself goes on.
        l->selectedIndex = -1;
        for (int i = 0; i < l->NumItems(); ++i)
            if (l->Item(i)->tag == via) l->selectedIndex = i;
        ASSERT_GE(l->selectedIndex, 0) << via;
        TPDAUIEngineCommand c(nullptr, "ok");
        p->OnCommand(c);
        Avanza(20);
    }
};

// Without a routing map ways 2 and 7 disappear, and hiding the current places removes 0 and 1. Way
// 5 is listed before way 4 in all four cases. Way 4 is thus at row 5 of the full list and at row 4
// without the map, which is why the tags are compared.
TEST_F(Destinos, TheChooserListsItsWaysByRoutingMapAndHideCurrentKeepingTheirValues) {
    struct Caso {
        bool routing, oculta;
        std::vector<int> filas;
    } const casos[] = {
        {true, false, {0, 1, 2, 3, 5, 4, 6, 7, 8}},
        {false, false, {0, 1, 3, 5, 4, 6, 8}},
        {true, true, {2, 3, 5, 4, 6, 7, 8}},
        {false, true, {3, 5, 4, 6, 8}},
    };
    for (const Caso& c : casos) {
        M().routing = c.routing;
        TPageChooseLocation* p = Abre(false, c.oculta);
        EXPECT_EQ(Filas(p), c.filas) << c.routing << c.oculta;
        EXPECT_EQ(p->FindElementByName("lblTitle", true)->label, DString("Where?"));
        p->Close(0);
        Avanza(20);
    }
}

TEST_F(Destinos, ThePresentPositionAndDestinationAnswerTheEngineOnlyWhenThereIsOne) {
    struct Caso {
        int via;
        bool hay;
        const char* respuesta;  // null: no answer, the chooser stays
    } const casos[] = {
        {TPageChooseLocation::kPosicionActual, false, nullptr},
        {TPageChooseLocation::kPosicionActual, true, "1 0 "},
        {TPageChooseLocation::kDestinoActual, false, nullptr},
        {TPageChooseLocation::kDestinoActual, true, "1 6 "},
    };
    for (const Caso& c : casos) {
        M().respuestas.clear();
        // Both places are set or cleared together, so the kind in the answer, 0 or 6, proves which
        // of the two was used.
        M().posicion.reset(c.hay ? Lugar(0, 7420, 43730) : nullptr);
        M().destino.reset(c.hay ? Lugar(6, 7410, 43720) : nullptr);
        TPageChooseLocation* p = Abre(true, false);
        Via(p, c.via);
        // The answers are checked while the chooser is still open, since closing it in answer mode
        // may itself answer. It is then closed by hand, so the next case starts from the base
        // page.
        if (!c.respuesta) {
            EXPECT_TRUE(M().respuestas.empty()) << c.via;
            ASSERT_EQ(UI().TopPage(), p) << c.via;
            p->Close(0);
            Avanza(20);
            continue;
        }
        EXPECT_EQ(M().respuestas, std::vector<std::string>{c.respuesta}) << c.via;
        EXPECT_EQ(UI().TopPage(), base_) << c.via;
    }
}

TEST_F(Destinos, CancelAnswersTheEngineWithNothingOnlyInAnswerMode) {
    for (bool contesta : {true, false}) {
        M().respuestas.clear();
        TPageChooseLocation* p = Abre(contesta, false);
        TPDAUIEngineCommand c(nullptr, "cancel");
        p->OnCommand(c);
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_);
        // A fatal check, because the next block reads the first answer and must not do so on an
        // empty vector.
        ASSERT_EQ(M().respuestas.size(), contesta ? 1u : 0u);
        if (contesta) {
            // Only the result is compared. The kind and name that go with a cancelled answer are
            // not part of the rule.
            EXPECT_EQ(M().respuestas[0].substr(0, 2), "0 ");
        }
    }
}

TEST_F(Destinos, TheCoordinateEntryGivesKindTenAndItsWaypointGoesEitherWay) {
    M().posicion.reset(Lugar(0, 7420, 43730));
    // The refused entry runs first: it must leave the chooser open with no answer and no temporary
    // waypoint. The accepted one must close both pages and answer once.
    for (bool acepta : {false, true}) {
        M().respuestas.clear();
        TPageChooseLocation* p = Abre(true, false);
        Via(p, TPageChooseLocation::kCoordenadas);
        // The chooser keeps the waypoint that the entry page edits. It is null again after a
        // refusal, so b is not used once the entry page is closed.
        auto* b = dynamic_cast<TBaliza*>(p->Baliza_Temporal());
        ASSERT_NE(b, nullptr);
        // The entry starts at the present position.
        EXPECT_EQ(b->coord, M().posicion->posicion);
        TPDAUIEngineElementPage* hoja = UI().TopPage();
        ASSERT_NE(hoja, p);
        // Writing to the waypoint directly stands for typing into the entry page. The name then
        // shows up in the answer "1 10 Quay", which proves that this same waypoint was used.
        b->SetSubString(TBaliza::TEXTO_NOMBRE, "Quay");
        b->coord = Pt(7430, 43740);
        hoja->Close(acepta ? 1 : 0);
        Avanza(20);
        if (!acepta) {
            EXPECT_EQ(UI().TopPage(), p);
            EXPECT_EQ(p->Baliza_Temporal(), nullptr);
            EXPECT_TRUE(M().respuestas.empty());
            p->Close(0);
            Avanza(20);
            continue;
        }
        EXPECT_EQ(UI().TopPage(), base_);
        EXPECT_EQ(M().respuestas, std::vector<std::string>{"1 10 Quay"});
    }
}

TEST_F(Destinos, AChosenWaypointGivesKindSevenAndAnyOtherElementIsIgnored) {
    auto* b = new TBaliza(&M().ficheros);
    b->SetSubString(TBaliza::TEXTO_NOMBRE, "Port");
    b->coord = Pt(7425, 43735);
    TGeoCode otro;
    // The first element is a geocode, which the tree can hold but which is no waypoint: accepting
    // it must leave the chooser open and unanswered. The second is a real waypoint and must answer
    // with kind 7.
    for (TElementoGPS* elegido : {static_cast<TElementoGPS*>(&otro), static_cast<TElementoGPS*>(b)}) {
        M().respuestas.clear();
        TPageChooseLocation* p = Abre(true, false);
        Via(p, TPageChooseLocation::kBaliza);
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
        ASSERT_NE(arbol, nullptr);
        // The choice is set before the page closes with 1, so it is in place when the chooser
        // looks at the result.
        arbol->chosen = elegido;
        arbol->Close(1);
        Avanza(20);
        if (elegido == &otro) {
            EXPECT_EQ(UI().TopPage(), p);
            EXPECT_TRUE(M().respuestas.empty());
            p->Close(0);
            Avanza(20);
            continue;
        }
        EXPECT_EQ(UI().TopPage(), base_);
        EXPECT_EQ(M().respuestas, std::vector<std::string>{"1 7 Port"});
        // The answer names the waypoint itself, so a new waypoint at the place can copy it.
        EXPECT_EQ(M().elementos.back(), b);
    }
    // The test made b and frees it. This comes after the last comparison because elementos still
    // holds its address.
    delete b;
}

TEST_F(Destinos, TheEngineQuestionWithFlagFourOpensTheChooserAndEachWayOpensItsPageAboveIt) {
    // The title given in the question must reach the chooser's title label, which shows that the
    // chooser was opened for this question and not with a text of its own.
    app_->AskGeocode("Go where?", 4, "");
    Avanza(20);
    auto* p = dynamic_cast<TPageChooseLocation*>(UI().TopPage());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FindElementByName("lblTitle", true)->label, DString("Go where?"));
    // Each way's page comes from the one factory; a cancel there comes back to the chooser.
    const struct {
        int via;
        const char* clase;
    } casos[] = {
        {TPageChooseLocation::kDireccion, "TPageMenuAddress"},
        {TPageChooseLocation::kMapa, "TPageMenuChooseWithMap"},
        {TPageChooseLocation::kFavorito, "TPageMenuMyDestinations"},
    };
    for (const auto& c : casos) {
        Via(p, c.via);
        Avanza(20);
        TPDAUIEngineElementPage* hijo = UI().TopPage();
        ASSERT_NE(hijo, p) << c.clase;
        // The class name is compared as a prefix of the factory's last request, so whatever
        // follows the name there does not matter. The printed request shows what was asked for
        // when this fails.
        EXPECT_EQ(fabrica_.pedidas.back().rfind(c.clase, 0), 0u) << fabrica_.pedidas.back();
        hijo->Close(0);
        Avanza(20);
        // The same chooser has to be back on top, because the next way is picked on this pointer.
        EXPECT_EQ(UI().TopPage(), p) << c.clase;
        EXPECT_TRUE(M().respuestas.empty()) << c.clase;
    }
}

TEST_F(Destinos, ThePOICommandsOpenTheirPagesAfterTheirMapCheck) {
    // Command 2463 takes category numbers and makes no map check, so it opens its page even with
    // routing off. Command 2508 checks its map as kind 2 and 2528 as kind 4; when that check fails
    // a message box takes the page's place. For 2528 the map's name also decides which of two
    // pages opens.
    const struct {
        int comanda;
        const char* texto;
        bool con_mapa;
        const char* chequeo;  // the routing check asked, or null for none
        const char* pagina;   // the page pushed above the base, or null for the failure box
    } casos[] = {
        {2463, "12,15", false, nullptr, "TPageMenuPOIS"},
        {2508, "monaco.mpvf", true, "2 monaco.mpvf", "TPageMenuPOIS"},
        {2508, "monaco.mpvf", false, "2 monaco.mpvf", nullptr},
        {2528, "monaco.mpvf", true, "4 monaco.mpvf", "TPageMenuPOISByName"},
        {2528, "Noms de lieux IGN.vmap", true, "4 Noms de lieux IGN.vmap", "TPageMenuPOISBdVosk"},
        {2528, "monaco.mpvf", false, "4 monaco.mpvf", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.comanda) + " " + c.texto);
        M().routing = c.con_mapa;
        M().mapas.clear();
        app_->ExecuteUICommand(c.comanda, nullptr, -1, DString(c.texto));
        Avanza(20);
        // The location chooser a nearby page opens asks for the address index (3) on its own.
        std::vector<std::string> chequeos;
        for (const std::string& m : M().mapas)
            if (m.rfind("3 ", 0) != 0) chequeos.push_back(m);
        EXPECT_EQ(chequeos, c.chequeo ? std::vector<std::string>{c.chequeo} : std::vector<std::string>{});
        ASSERT_GE(UI().NumPages(), 2);
        // The page is looked up just above the base and not at the top: no position or destination
        // is set here, so a nearby page has the location chooser over it.
        TPDAUIEngineElementPage* p = UI().PageAt(1);
        if (!c.pagina) {
            EXPECT_NE(dynamic_cast<TPageMessageBox*>(p), nullptr);
        } else if (std::string(c.pagina) == "TPageMenuPOIS") {
            auto* pois = dynamic_cast<TPageMenuPOIS*>(p);
            ASSERT_NE(pois, nullptr);
        } else {
            auto* nombre = dynamic_cast<TPageMenuPOISByName*>(p);
            ASSERT_NE(nombre, nullptr);
            // The place-name page is also a TPageMenuPOISByName, so the cast above succeeds for
            // both. This second cast tells them apart, in either direction.
            EXPECT_EQ(dynamic_cast<TPageMenuPOISBdVosk*>(p) != nullptr,
                      std::string(c.pagina) == "TPageMenuPOISBdVosk");
        }
        // The count is read again on each turn, because closing a chooser or a category tree can
        // take the page below with it. The next case needs the bare base to find its page at
        // position 1.
        while (UI().NumPages() > 1) {
            UI().TopPage()->Close(0);
            Avanza(20);
        }
    }
}

// Takes the names from the page's candidates, in their order, and not from the labels of the list
// box.
std::vector<std::string> Nombres(TPageMenuPOIS* p) {
    std::vector<std::string> r;
    for (int i = 0; i < p->Num_Candidatos(); ++i) r.push_back(p->Candidato(i).nombre_poi.c_str());
    return r;
}

TEST_F(Destinos, NearbyByCategoryNumbersListsEachNumberInTurnAroundThePresentPosition) {
    M().posicion.reset(Lugar(0, 7420, 43730));
    // The categories are interleaved on purpose. Searching 12 and then 15 gives Cafe A, Cafe D,
    // Fuel B, Fuel C, while a single pass over this list would start with Fuel B. Category 9 was
    // not asked for and must not appear.
    M().pois = {{15, "Fuel B"}, {12, "Cafe A"}, {15, "Fuel C"}, {12, "Cafe D"}, {9, "Other"}};
    auto* p = new TPageMenuPOIS(*app_, DString(), TPageMenuPOIS::kPorNumeros, DString(), DString("12,15"));
    UI().ShowPage(p, nullptr);
    Avanza(20);
    EXPECT_EQ(M().busquedas, (std::vector<std::string>{"12 ref 0", "15 ref 0"}));
    EXPECT_EQ(Nombres(p), (std::vector<std::string>{"Cafe A", "Cafe D", "Fuel B", "Fuel C"}));
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
    ASSERT_EQ(l->NumItems(), 4);
    EXPECT_EQ(l->selectedIndex, 0);
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->enabled);
    EXPECT_EQ(p->FindElementByName("lblFooter", true)->label, DString("(4 items)"));
    // OK goes there and closes.
    TPDAUIEngineCommand ok(nullptr, "ok");
    p->OnCommand(ok);
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), base_);
}

TEST_F(Destinos, NearbyWithoutPositionOrDestinationAsksAndItsCancelLeavesAnEmptyPage) {
    M().pois = {{12, "Cafe A"}};
    auto* p = new TPageMenuPOIS(*app_, DString(), TPageMenuPOIS::kPorNumeros, DString(), DString("12"));
    UI().ShowPage(p, nullptr);
    Avanza(20);
    auto* elige = dynamic_cast<TPageChooseLocation*>(UI().TopPage());
    ASSERT_NE(elige, nullptr);
    // The temporary command lives until the end of the full expression, so it is still valid while
    // OnCommand runs.
    elige->OnCommand(*std::make_unique<TPDAUIEngineCommand>(nullptr, "cancel"));
    Avanza(20);
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_EQ(p->Num_Candidatos(), 0);
    // Without a reference place no search may be made at all, not even one that finds nothing.
    EXPECT_TRUE(M().busquedas.empty());
    EXPECT_FALSE(p->FindElementByName("btnOk", true)->enabled);
}

TEST_F(Destinos, NearbyFirstRunClosesOnACancelledChoiceAndShowsOnTheMapInModeThree) {
    M().posicion.reset(Lugar(0, 7420, 43730));
    M().pois = {{3, "Museum"}};
    // A first-run cancel of the reference, then of the category, closes the page.
    for (int cancela : {0, 1}) {
        auto* p = new TPageMenuPOIS(*app_, DString("POI"), TPageMenuPOIS::kMuestraEnMapa, DString(), DString());
        UI().ShowPage(p, nullptr);
        Avanza(20);
        auto* elige = dynamic_cast<TPageChooseLocation*>(UI().TopPage());
        ASSERT_NE(elige, nullptr);
        if (cancela == 0) {
            elige->Close(0);
            Avanza(20);
            EXPECT_EQ(UI().TopPage(), base_);
            continue;
        }
        TPDAUIEngineCommand via(nullptr, "ok");
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(elige->FindElementByName("lstItems", true));
        // The first row is the present position, which is set, so it answers at once and the
        // category tree is the next page on top.
        l->selectedIndex = 0;
        elige->OnCommand(via);
        Avanza(20);
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
        ASSERT_NE(arbol, nullptr);
        arbol->Close(0);
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_);
    }
    // Mode 3: the chosen POI becomes the current element, shown by 157, and the page stays; when
    // it goes, the slot is cleared first.
    auto* p = new TPageMenuPOIS(*app_, DString("POI"), TPageMenuPOIS::kMuestraEnMapa, DString(), DString());
    UI().ShowPage(p, nullptr);
    Avanza(20);
    auto* elige = dynamic_cast<TPageChooseLocation*>(UI().TopPage());
    ASSERT_NE(elige, nullptr);
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(elige->FindElementByName("lstItems", true));
    l->selectedIndex = 0;
    TPDAUIEngineCommand via(nullptr, "ok");
    elige->OnCommand(via);
    Avanza(20);
    auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
    ASSERT_NE(arbol, nullptr);
    // Choosing the root makes the search run with the very element the category query returned,
    // which the fake notes as "raiz".
    arbol->chosen = &M().raiz_pois;
    arbol->Close(1);
    Avanza(20);
    ASSERT_EQ(UI().TopPage(), p);
    EXPECT_EQ(M().busquedas, std::vector<std::string>{"raiz"});
    EXPECT_EQ(Nombres(p), std::vector<std::string>{"Museum"});
    motor_->llamadas.clear();
    TPDAUIEngineCommand ok(nullptr, "ok");
    p->OnCommand(ok);
    Avanza(20);
    // The current element is the page's own result, not a copy. That is why the page has to clear
    // the slot before it goes, as the last check of this test confirms.
    EXPECT_EQ(M().actual, &p->Resultado());
    EXPECT_EQ(p->Resultado().tipo_geocode, 3);
    // The map page shows its own copy, as the hub does not know the page's geocode.
    auto* mapa = dynamic_cast<TPageShowInMap*>(UI().TopPage());
    ASSERT_NE(mapa, nullptr);
    EXPECT_TRUE(mapa->Es_Copia());
    // The page just below the top one: the map was opened over the list and did not replace it.
    EXPECT_EQ(UI().PageAt(UI().NumPages() - 2), p);
    mapa->Close(0);
    Avanza(20);
    ASSERT_EQ(UI().TopPage(), p);
    p->Close(0);
    Avanza(20);
    EXPECT_EQ(M().actual, nullptr);
}

// The count decides what OK does with the row: 3 opens the details page and 1 completes the place
// at once.
TGeoCode POI(const char* nombre, int cuenta, const char* extra) {
    TGeoCode g;
    g.nombre_poi = nombre;
    g.cuenta_poi = cuenta;
    g.texto_extra = extra;
    return g;
}

class PorNombre : public Destinos {
  protected:
    // Hides the chooser's Abre of the base fixture. It returns the page with its category already
    // chosen, so the tests start with a filled list.
    TPageMenuPOISByName* Abre(int modo) {
        // Set before the page is shown, so its first search already finds them. The order fixes
        // the rows the tests select: Casino with count 1 is row 0 and Cafe with count 3 is row 1.
        M().nombres = {POI("Casino", 1, "Place"), POI("Cafe", 3, "Chain")};
        auto* p = new TPageMenuPOISByName(*app_, DString("POI"), modo, DString());
        UI().ShowPage(p, nullptr);
        Avanza(20);
        // The page starts by asking for the category.
        auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
        EXPECT_NE(arbol, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // above and the function leaves before it would use the null pointer.
        if (!arbol) return p;
        arbol->chosen = &M().raiz_pois;
        arbol->Close(1);
        Avanza(20);
        return p;
    }
    void Manda(TPDAUIEngineElementPage* p, const char* t) {
        TPDAUIEngineCommand c(nullptr, t);
        p->OnCommand(c);
        Avanza(20);
    }
    static TPDAUIEngineElementListBox* Lista(TPDAUIEngineElementPage* p) {
        return dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
    }
};

TEST_F(PorNombre, KeysNarrowTheListAndTheKeyboardOffersOnlyTheNextLetters) {
    TPageMenuPOISByName* p = Abre(TPageMenuPOISByName::kDevuelve);
    // The number is the character's code: 67 is "C" and 97 is "a". The search is a command of its
    // own, which the test sends after each key.
    for (const char* k : {"key67", "key97"}) {  // "C", "a"
        Manda(p, k);
        Manda(p, "searchElements");
    }
    auto* txt = dynamic_cast<TPDAUIEngineElementTextBox*>(p->FindElementByName("txtName", true));
    EXPECT_EQ(txt->text, DString("Ca"));
    auto* kb = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(p->FindElementByName("kbbKeyboardBox", true));
    // With "Ca" typed, Casino continues with "s" and Cafe with "f", in scripted order, and no
    // other letter leads to a name.
    EXPECT_EQ(kb->allowedChars, DString("sf"));
    EXPECT_EQ(p->Num_Candidatos(), 2);
    EXPECT_EQ(M().consultas.back(), "0 10 Ca");
    // A name that matches nothing: every key, an empty list, OK off and the focus on cancel.
    Manda(p, "key120");
    Manda(p, "searchElements");
    EXPECT_EQ(kb->allowedChars, DString("*"));
    EXPECT_EQ(p->Num_Candidatos(), 0);
    EXPECT_FALSE(p->FindElementByName("btnOk", true)->enabled);
    EXPECT_EQ(p->focused, p->FindElementByName("btnCancel", true));
}

TEST_F(PorNombre, ACountOfThreeOpensTheDetailsAskingThirteenAndThePickIsCompletedExactly) {
    TPageMenuPOISByName* p = Abre(TPageMenuPOISByName::kVeAlli);
    TPDAUIEngineElementListBox* l = Lista(p);
    ASSERT_EQ(l->NumItems(), 2);
    EXPECT_EQ(l->Item(1)->label, DString("Cafe"));
    const std::string d = l->Item(1)->description.c_str();
    // Only the last five characters are compared, as the count closes the description; the text
    // before it is left open.
    EXPECT_EQ(d.substr(d.size() - 5), ", (3)");
    l->selectedIndex = 1;
    Manda(p, "listboxSelectedIndexChanged");
    EXPECT_TRUE(p->FindElementByName("btnOk", true)->enabled);
    // On a row with count 3, OK itself leads to the details, so the button is off. On a row with
    // count 1 it is on, as the next test checks.
    EXPECT_FALSE(p->FindElementByName("btnDetails", true)->enabled);
    M().consultas.clear();
    Manda(p, "ok");
    auto* det = dynamic_cast<TPageMenuPOISByNameDetails*>(UI().TopPage());
    ASSERT_NE(det, nullptr);
    EXPECT_EQ(M().consultas, std::vector<std::string>{"0 13 Cafe"});
    TPDAUIEngineElementListBox* ld = Lista(det);
    // The page lists what the search returned and not the announced count: the script holds one
    // Cafe, so there is one row although the count is 3.
    ASSERT_EQ(ld->NumItems(), 1);
    EXPECT_EQ(ld->Item(0)->label, DString("Cafe - Monaco"));
    // A cancelled details page leaves the search as it was.
    Manda(det, "cancel");
    ASSERT_EQ(UI().TopPage(), p);
    EXPECT_EQ(p->Num_Candidatos(), 2);
    // No row is selected again here: the selection must have survived the cancelled details page.
    Manda(p, "ok");
    det = dynamic_cast<TPageMenuPOISByNameDetails*>(UI().TopPage());
    ASSERT_NE(det, nullptr);
    // Cleared so that the list below holds only the query made by the final pick.
    M().consultas.clear();
    Manda(det, "ok");
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(M().consultas, std::vector<std::string>{"1 10 Cafe"});
    // "Exact" is the street that only the search with flags 1 fills in, so the engine was sent to
    // the completed place and not to the listed row. The 3 is the kind.
    EXPECT_EQ(M().destinos, std::vector<std::string>{"Cafe Exact 3"});
}

TEST_F(PorNombre, ACountOfOneCompletesAtOnceWithFlagsOneAndAnswersTheEngine) {
    TPageMenuPOISByName* p = Abre(TPageMenuPOISByName::kContestaEngine);
    Lista(p)->selectedIndex = 0;
    Manda(p, "listboxSelectedIndexChanged");
    EXPECT_TRUE(p->FindElementByName("btnDetails", true)->enabled);
    M().consultas.clear();
    Manda(p, "ok");
    // One query, with flags 1, and no details search before it. The details page is skipped
    // because the count is 1.
    EXPECT_EQ(M().consultas, std::vector<std::string>{"1 10 Casino"});
    EXPECT_EQ(M().respuestas, std::vector<std::string>{"1 3 "});
    EXPECT_EQ(UI().TopPage(), base_);
}

// The country chosen on the chooser becomes the engine's and the button's; one the engine refuses
// changes neither.
TEST_F(PorNombre, TheChosenCountryReachesTheEngineAndTheButton) {
    M().paises = {"France", "Monaco", "Spain"};
    M().pais_actual = 1;
    TPageMenuPOISByName* p = Abre(TPageMenuPOISByName::kDevuelve);
    auto* boton = p->FindElementByName("btnCountry", true);
    ASSERT_NE(boton, nullptr);
    EXPECT_STREQ(boton->label.c_str(), "Monaco");
    // The order matters. Spain is accepted first, so when France is then refused the button must
    // still show Spain, neither France nor the initial Monaco.
    for (const auto& [fila, acepta, esperado] : {std::tuple{2, true, "Spain"}, std::tuple{0, false, "Spain"}}) {
        M().acepta_pais = acepta;
        Toca("btnCountry");
        auto* c = dynamic_cast<TPageChooseCountry*>(UI().TopPage());
        ASSERT_NE(c, nullptr);
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(c->FindElementByName("lstItems", true));
        ASSERT_NE(l, nullptr);
        l->selectedIndex = fila;
        // The row was set directly on the list box, so the page is told of the change by its
        // command before OK is sent.
        Manda(c, "listBoxElementSelectedIndexChanged");
        Manda(c, "ok");
        ASSERT_EQ(UI().TopPage(), p);
        // The engine is asked in both cases. A refusal shows in the button alone.
        EXPECT_EQ(M().busquedas.back(), "country " + M().paises[fila]);
        EXPECT_STREQ(boton->label.c_str(), esperado) << fila;
    }
}

TEST_F(PorNombre, TheEngineQuestionOpensThePlaceNamePageOnlyForThePlaceNameMap) {
    struct Caso {
        int flags;
        const char* mapa;
        const char* pagina;
    } const casos[] = {
        {0x18, kMapaNombresLugares, "pageMenuPOISBdVosk"},
        {0x18, "monaco.mpvf", "pageMenuPOISByName"},
        {0x08, kMapaNombresLugares, "pageMenuPOISByName"},
    };
    for (const Caso& c : casos) {
        app_->AskGeocode("Select POI", c.flags, c.mapa);
        Avanza(20);
        // The search by name asks for its category first; a first cancel there closes it too.
        const bool lugares = std::string(c.pagina) == "pageMenuPOISBdVosk";
        // The place-name page stands directly on the base, which makes two pages. The ordinary
        // search already has its category tree above it, which makes three, so its page is the
        // second from the top.
        ASSERT_GE(UI().NumPages(), lugares ? 2 : 3);
        TPDAUIEngineElementPage* p = UI().PageAt(UI().NumPages() - (lugares ? 1 : 2));
        EXPECT_EQ(p->name, DString(c.pagina)) << c.flags << c.mapa;
        // The place-name page has no category or country controls.
        EXPECT_EQ(p->FindElementByName("btnCategory", false) == nullptr, lugares);
        Manda(UI().TopPage(), "cancel");
        EXPECT_EQ(UI().TopPage(), base_);
    }
}


// The nearby list of the default skin against its golden, at both sizes.
using CercanosPantalla = TPantallaDoble<Destinos>;
INSTANTIATE_TEST_SUITE_P(Dos, CercanosPantalla, Dos_Aspectos(), Nombre_Aspecto);

TEST_P(CercanosPantalla, TheNearbyListEqualsItsGolden) {
    // The units may already exist from an earlier test in the same process, so they are made only
    // when missing.
    if (!Unidades()) Crea_Unidades();
    M().posicion.reset(Lugar(0, 7420, 43730));
    // The categories are mixed again, so the golden shows the two places of 12 before the two of
    // 15. The accented names bring text beyond ASCII into the picture.
    M().pois = {{12, "Café de Paris"}, {15, "Station Esso"}, {12, "Le Bar Américain"}, {15, "Total Fontvieille"}};
    UI().ShowPage(new TPageMenuPOIS(*app_, DString(), TPageMenuPOIS::kPorNumeros, DString(), DString("12,15")),
                  nullptr);
    Compara("pageMenuPOIS");
}

// The profile commands (755, 865) open the graph page on the current element when it is a track or
// a route, and on nothing else.
TEST_F(Destinos, TheProfileCommandsOpenTheGraphOfTheCurrentTrackOrRoute) {
    TRuta ruta(nullptr);
    for (int i = 0; i < 3; ++i) ruta.Anyade_Punto(Pt(7420 + 5 * i, 43730 + 5 * i), "P");
    TVolGPS track(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* p = new TPuntVol();
        p->coord = Pt(7420 + 5 * i, 43730);
        p->tiempo = 1500000000 + 10 * i;
        track.Anyade_Punt(p);
    }
    TBaliza baliza(nullptr);
    // Both commands are tried on the route and on the track, since either one must accept both.
    // The waypoint and the null element stand for what must open nothing.
    const struct {
        TElementoGPS* elemento;
        int comanda;
        bool abre;
    } casos[] = {{&ruta, 865, true}, {&ruta, 755, true}, {&track, 755, true},
                 {&track, 865, true}, {&baliza, 865, false}, {nullptr, 755, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.comanda) + (c.elemento == &ruta ? " route" : c.elemento == &track ? " track" : " other"));
        M().actual = c.elemento;
        app_->ExecuteUICommand(c.comanda, nullptr, -1, DString());
        Avanza(20);
        auto* g = dynamic_cast<TPageTrackGraph*>(UI().TopPage());
        if (!c.abre) {
            EXPECT_EQ(g, nullptr);
            continue;
        }
        ASSERT_NE(g, nullptr);
        // The page must work on the current element itself: the addresses are compared, so a copy
        // would fail.
        EXPECT_EQ(g->Elemento(), c.elemento);
        g->Close(0);
        Avanza(20);
        EXPECT_EQ(UI().TopPage(), base_);
    }
    // The engine belongs to the fixture and outlives the route, track and waypoint declared in
    // this body, so it must not keep an address of one of them.
    M().actual = nullptr;
}

}  // namespace
