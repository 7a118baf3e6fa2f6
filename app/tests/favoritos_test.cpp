// The own and recent destination pages on the fake seam, over real destination lists read from and
// saved to their ".gwpt" files in the test's program folder: the favourites' filter and choice, the
// manager's add, home, delete and rename, the new-entry page's home flag, and the recent rows.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "geodesy/datums.h"
#include "tracks/ruta.h"

#include "app/dialogs/page_input_box.h"
#include "app/dialogs/page_message_box.h"
#include "app/pages/destinations/page_choose_with_map.h"
#include "app/pages/destinations/page_course_distance.h"
#include "app/pages/destinations/page_historic.h"
#include "app/pages/destinations/page_itinerary.h"
#include "app/pages/page_show_in_map.h"
#include "ui/elements/repeater/repeater.h"
#include "app/pages/destinations/page_my_destinations.h"
#include "app/tests/dialogos_prueba.h"
#include "elements/geocode/lista_geocodes.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/elements/widgets/radio_button.h"
#include "app/tests/pantalla_doble.h"
#include "settings/units/unidades.h"

namespace {

// Builds a place on the fixed meridian 7.42, so that tests tell places apart by latitude. The
// point takes longitude first and latitude second. The kind is a favourite unless the caller says
// otherwise.
TGeoCode Lugar(const char* nombre, double lat, const char* ciudad = "", const char* calle = "", int tipo = kGeoCodeFavorito) {
    TGeoCode g;
    g.posicion.Grados_a_Coord(TPuntoGrados(7.42, lat));
    g.nombre_lugar = nombre;
    g.ciudad = ciudad;
    g.calle = calle;
    g.tipo_geocode = tipo;
    return g;
}

// Binary mode keeps the UTF-8 mark and the CR LF ends, which the byte-for-byte comparisons need. A
// file that can't be opened gives an empty string.
std::string Lee_Todo(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The seam's destination lists: the engine's own list objects, read from the program folder.
class TMotorDestinos : public TMotorDialogos {
  public:
    // Type 1 is the itinerary and any other type the favourites. Both come through Lista, so pages
    // and tests work on the same object for as long as the engine keeps it.
    TListaGeoCodes* GetMyDestinations(int tipo) override {
        return tipo == 1 ? Lista(itinerario, "Itinerary.gwpt") : Lista(mis, "MyDestinations.gwpt");
    }
    bool SaveMyDestinations(int tipo, DString& error) override {
        // The failure comes before anything is written, so the file keeps its former contents
        // while the list in memory already has the change.
        if (falla_guardar) {
            error = "disk full";
            return false;
        }
        // Saves the very list the pages edit, under the name Lista gave it when it was made.
        TListaGeoCodes* l = GetMyDestinations(tipo);
        return l && l->Guarda_Conservando(error);
    }
    // The background timing: a restart leaves the stops untimed, as a started calculation does.
    void RefreshItinerary(bool cancelar, DString& error) override {
        llamadas.push_back(cancelar ? "itinerario cancela" : "itinerario calcula");
        // The list is null until something has asked for it. A cancel leaves the times as they
        // stand; only a start sets them to -1.
        if (!cancelar && itinerario)
            for (int i = 0; i < itinerario->Num_GeoCodes(); ++i) itinerario->GeoCode(i)->tiempo = -1;
        error = error_itinerario.c_str();
    }
    void Moving_Map_Goto_Itinerary() override { llamadas.push_back("goto itinerario"); }
    void Pon_Elemento_Actual(TElementoGPS* e) override { actual = e; }
    TElementoGPS* Elemento_Actual() override { return actual; }
    bool IsElementKnown(const TElementoGPS*) override { return false; }
    void PrepareItinerary() override { llamadas.push_back("prepara"); }
    // Records the type and whether a file name came with it, "-" for null, so the itinerary's
    // request reads "mapa 3 -". The answer is whatever con_mapa says.
    bool Carga_Mapa_Vectorial_Routing(int t, const char* f) override {
        llamadas.push_back("mapa " + std::to_string(t) + (f ? " f" : " -"));
        return con_mapa;
    }
    // Answers only type 0 and only when a test has set aqui; otherwise g is left alone. The
    // pointer is borrowed, so the place has to live as long as a page may ask for it.
    bool Geocode(TGeoCode& g, int tipo) override {
        if (tipo != 0 || !aqui) return false;
        g = *aqui;
        return true;
    }
    const TGeoCode* aqui = nullptr;
    // The viewer: its window states, the key cursor (130) and the selected position.
    void Estado_Visor(int e) override { llamadas.push_back("estado " + std::to_string(e)); }
    // Command 130 works as a switch, so sending it twice restores the cursor. It is still handed
    // to the base class, and the bearing test finds it in llamadas as "cmd 130  -1".
    int EjecutaComanda(int c, const char* t, int i) override {
        if (c == 130) cursor = !cursor;
        return TMotorDialogos::EjecutaComanda(c, t, i);
    }
    bool EstadoComanda(int c) override { return c == 130 ? cursor : TMotorDialogos::EstadoComanda(c); }
    // With no selection the answer is false and g keeps its contents; a test moves between the two
    // states by setting or clearing seleccionado.
    bool GetSelectedPos(TGeoCode& g) override {
        if (!seleccionado) return false;
        g = *seleccionado;
        return true;
    }
    // Only recorded, by street: a home in Rue Grimaldi that is to be saved reads "home Rue
    // Grimaldi 1". The favourites' list is not touched.
    void SetHomePosition(const TGeoCode& g, bool guarda) override {
        llamadas.push_back(std::string("home ") + g.calle.c_str() + (guarda ? " 1" : " 0"));
    }
    bool cursor = false;
    const TGeoCode* seleccionado = nullptr;
    bool con_mapa = false;
    TElementoGPS* actual = nullptr;
    bool falla_guardar = false;
    std::string error_itinerario;
    std::unique_ptr<TListaGeoCodes> itinerario;
    TListaGeoCodes* GetListaBalizasHistorics() override { return Lista(recientes_lista, "historics.gwpt"); }
    // The entry holds the name and the kind's number, as in "goto Bravo 8". A place without a name
    // leaves two blanks in a row, which is why one test expects "goto  2".
    void Moving_Map_Goto_Geocode(const TGeoCode& g) override {
        llamadas.push_back(std::string("goto ") + g.nombre_lugar.c_str() + " " + std::to_string(g.tipo_geocode));
    }
    // The place is not altered; the call is recorded and the answer says whether a position could
    // be found. Tests count these entries to see that each chosen place was checked once.
    bool ReCalcula_Coord_Geocode(TGeoCode&) override {
        llamadas.push_back("recalcula");
        return !sin_posicion;
    }
    bool sin_posicion = false;  // no position can be worked out for the chosen place
    // Reads the file at the first request only and then keeps the list. A test therefore writes
    // its file before it opens the page; to have a file read again it must reset the pointer, as
    // the test of the recent places does.
    TListaGeoCodes* Lista(std::unique_ptr<TListaGeoCodes>& l, const char* fichero) {
        if (!l) {
            l = std::make_unique<TListaGeoCodes>();
            // The name is set even when no file exists yet, so that an empty list can still be
            // saved to its place later.
            l->nombre.Set_nom_total((carpeta + "/" + fichero).c_str());
            DString error;
            if (std::filesystem::exists(carpeta + "/" + fichero)) l->Lee(l->nombre, error, nullptr);
        }
        return l.get();
    }
    std::string carpeta;
    std::unique_ptr<TListaGeoCodes> mis, recientes_lista;
};

// A location chooser that answers the place a test gives it.
class TElectorFalso : public TPaginaDestinos {
  public:
    explicit TElectorFalso(TZelnorApp& app) : TPaginaDestinos(app) {}
    // Called with neither node nor stream, it loads the description of "pageMain", which spares
    // the test a layout of its own; called with either, it hands the work to the base class.
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override {
        if (nodo || flujo) {
            TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
            return;
        }
        LoadPage(e, this, padre, "pageMain");
        // Set after the load, so this name stands whatever the load put there.
        name = "pageChooseLocationTest";
    }
    // A null place is the user's cancel and closes with 0. Otherwise the place is stored and
    // flagged before Close, because the page that opened the chooser looks for it once the chooser
    // closes.
    void Responde(const TGeoCode* g) {
        if (g) {
            elegido = *g;
            hay_elegido = true;
        }
        Close(g ? 1 : 0);
    }
};

// The page beneath, which reads the place a closing destination page chose, as its creators do.
class TPaginaLectora : public TPaginaTestigo {
  public:
    explicit TPaginaLectora(TAppPageFactory& f) : fabrica_(f) {}
    // The place is asked of the sender while its closing command is being handled. hay is written
    // anew at each "chosen" and is true only when the factory finds a place and the command
    // arrives marked as handled, so a cancel after an OK turns it false again.
    void OnCommand(TPDAUIEngineCommand& c) override {
        if (c.command == "chosen")
            hay = fabrica_.Lugar_Elegido(dynamic_cast<TPDAUIEngineElementPage*>(c.sender), lugar) && c.handled;
        TPaginaTestigo::OnCommand(c);
    }
    TGeoCode lugar;
    bool hay = false;

  private:
    TAppPageFactory& fabrica_;
};

// The fixture puts a reading page under the destination pages and gives them an engine with real
// lists. The usual course is Escribe to lay down a file, Abre to show a page, Comando to act on
// it, and then a look at the rows, at lectora_ or at the file.
class Favoritos : public Dialogos {
  protected:
    // The folder is copied into the engine here, so carpeta_ must be known by the time the engine
    // is made.
    std::unique_ptr<TMotorDialogos> Crea_Motor() override {
        auto m = std::make_unique<TMotorDestinos>();
        m->carpeta = carpeta_;
        return m;
    }
    // The cast holds because Crea_Motor makes no other kind of engine.
    TMotorDestinos& M() { return *static_cast<TMotorDestinos*>(motor_dlg_); }
    void SetUp() override {
        Dialogos::SetUp();
        // The datums the UTM offsets of the bearing page work in.
        DString error;
        // The datum list is global: it is emptied before the read so that entries aren't there
        // twice, and emptied again in TearDown so that the next test doesn't inherit them.
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        lectora_ = new TPaginaLectora(fabrica_);
        UI().ShowPage(lectora_, nullptr);
        // The reading page becomes the base, so "back at base_" in the tests means that every
        // destination page above it has closed.
        base_ = lectora_;
    }
    void TearDown() override {
        Dialogos::TearDown();
        ListaDatums().Vacia();
    }
    TPaginaLectora* lectora_ = nullptr;
    std::string Fichero(const char* n) { return carpeta_ + "/" + n; }
    // Each place is written by its own formatter with a CR LF end. resto goes in as it is after
    // them, which lets a test add lines that are not destinations.
    void Escribe(const char* fichero, const std::vector<TGeoCode>& lugares, const char* resto = "") {
        std::ofstream f(Fichero(fichero), std::ios::binary);
        // As the lists write themselves: with the UTF-8 mark.
        f << "\xEF\xBB\xBF";
        for (const TGeoCode& g : lugares) {
            DString l;
            g.Guarda_Str_wptg(l);
            f << l.c_str() << "\r\n";
        }
        f << resto;
    }
    // Goes to whichever page is on top at the moment, with no sender. The short advance lets a
    // page that closes or opens in answer finish before the next check.
    void Comando(const char* t) {
        TPDAUIEngineCommand c(nullptr, t);
        UI().TopPage()->OnCommand(c);
        Avanza(20);
    }
    TPDAUIEngineElementListBox& Lista() {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(UI().TopPage()->FindElementByName("lstItems", false));
        EXPECT_NE(l, nullptr);
        return *l;
    }
    // Each row becomes "label|description", for instance "Beach|Nice, Rue Madrid", in the order
    // shown.
    std::vector<std::string> Filas() {
        std::vector<std::string> f;
        TPDAUIEngineElementListBox& l = Lista();
        for (int i = 0; i < l.NumItems(); ++i)
            f.push_back(std::string(l.Item(i)->label.c_str()) + "|" + l.Item(i)->description.c_str());
        return f;
    }
    // Writing the text directly tells the page nothing, so the refresh command has to follow.
    void Filtra(const char* texto) {
        auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName("txtFilter", false));
        ASSERT_NE(t, nullptr);
        t->text = texto;
        Comando("refresh");
    }
    std::string Info() { return UI().TopPage()->FindElementByName("lblInfo", false)->label.c_str(); }
    // The end command is what brings the closing page to TPaginaLectora, so it is set before the
    // page is shown. The page returned needn't be on top: the manager in mode 1 already has its
    // chooser over it.
    TPDAUIEngineElementPage* Abre(const char* clase, int modo) {
        TPDAUIEngineElementPage* p = fabrica_.Destino(*app_, clase, DString(), modo, DString());
        p->endCommand.command = "chosen";
        UI().ShowPage(p, nullptr);
        Avanza(20);
        return p;
    }
    // The manager over a chooser the test answers.
    TElectorFalso* elector_ = nullptr;
    // Takes the place of the factory's location chooser alone; for any other class the null answer
    // lets the factory make the usual page. It must be called before a page asks for the chooser.
    void Con_Elector() {
        fabrica_.destinos = [this](TZelnorApp& app, const char* clase, int) -> TPDAUIEngineElementPage* {
            if (std::string(clase) != "TPageChooseLocation") return nullptr;
            elector_ = new TElectorFalso(app);
            return elector_;
        };
    }
};

TEST_F(Favoritos, TheFavouritesFilterFoldsCaseAndAccentsInNameCityOrPoiButNotStreet) {
    TGeoCode poi = Lugar("Shop", 43.75);
    // The two odd ones matter: "Shop" has the word only in its point of interest and "Beach" only
    // in its street, so "MADRID" must find the first and leave out the second.
    poi.nombre_poi = "Boulangerie Mádrid";
    Escribe("MyDestinations.gwpt", {Lugar("Work", 43.73, "Mádrid", "Gran Vía"), Lugar("Beach", 43.74, "Nice", "Rue Madrid"),
                                    poi, Lugar("Casa", 43.72, "Monaco", "", kGeoCodeCasa)});
    Abre("TPageMenuMyDestinations", 0);
    // The home first under its word, the others by name.
    EXPECT_EQ(Filas(), (std::vector<std::string>{"Home|Monaco, ", "Beach|Nice, Rue Madrid", "Shop|Boulangerie Mádrid",
                                                 "Work|Mádrid, Gran Vía"}));
    EXPECT_EQ(Info(), "(4 items)");
    const struct {
        // The filter looks at stored values, not at the word on the row: "  home " finds nothing
        // although a row is titled Home, because that entry is stored as "Casa". "gran" occurs
        // only in a street and finds nothing either.
        const char* filtro;
        std::vector<std::string> nombres;
    } casos[] = {{"MADRID", {"Shop", "Work"}}, {"mádrid", {"Shop", "Work"}}, {"  home ", {}}, {"nice", {"Beach"}},
                 {"gran", {}}, {"", {"Home", "Beach", "Shop", "Work"}}};
    for (const auto& c : casos) {
        Filtra(c.filtro);
        std::vector<std::string> n;
        for (const std::string& f : Filas()) n.push_back(f.substr(0, f.find('|')));
        EXPECT_EQ(n, c.nombres) << c.filtro;
        // OK follows the rows: it goes off when the filter leaves none and comes back when the
        // filter is cleared.
        EXPECT_EQ(UI().TopPage()->FindElementByName("btnOk", false)->enabled, !c.nombres.empty()) << c.filtro;
    }
}

TEST_F(Favoritos, OkUnderAFilterTakesTheShownEntryAsAFavouriteAndGoesThereInMode0) {
    Escribe("MyDestinations.gwpt", {Lugar("Alpha", 43.73, "Nice"), Lugar("Bravo", 43.74, "Monaco"),
                                    Lugar("Casa", 43.72, "Eze", "", kGeoCodeCasa)});
    for (int modo : {0, 1}) {
        Abre("TPageMenuMyDestinations", modo);
        // Bravo is the second entry of the file but row 0 under this filter, so taking the row
        // number as the list's index would return Alpha.
        Filtra("monaco");
        ASSERT_EQ(Filas().size(), 1u);
        M().llamadas.clear();
        // Reset by hand, or the result of the first mode could pass for that of the second.
        lectora_->hay = false;
        Comando("ok");
        EXPECT_TRUE(lectora_->hay);
        EXPECT_STREQ(lectora_->lugar.nombre_lugar.c_str(), "Bravo");
        EXPECT_EQ(lectora_->lugar.tipo_geocode, kGeoCodeFavorito);
        // Both modes hand the place back, but only mode 0 also sends the engine there.
        EXPECT_EQ(M().llamadas, modo == 0 ? std::vector<std::string>{"goto Bravo 8"} : std::vector<std::string>{});
        EXPECT_EQ(UI().TopPage(), base_);
    }
    // With nothing shown, OK does nothing.
    Abre("TPageMenuMyDestinations", 0);
    Filtra("zzz");
    TPDAUIEngineElementPage* p = UI().TopPage();
    Comando("ok");
    EXPECT_EQ(UI().TopPage(), p);
}

TEST_F(Favoritos, ANewHomeReplacesTheOldOneFirstInTheFileAndAHomeNamedFavouriteStaysAFavourite) {
    Escribe("MyDestinations.gwpt", {Lugar("Old home", 43.72, "Eze", "", kGeoCodeCasa), Lugar("Alpha", 43.73, "Nice")});
    Con_Elector();
    Abre("TPageMenuMyDestinationsManager", 0);
    // It has no name of its own, so the name in the file can come only from the new-entry page or
    // from the home word.
    const TGeoCode nuevo = Lugar("", 43.76, "Monaco", "Rue Grimaldi", kGeoCodeLugar);
    struct Caso {
        bool casa;
        const char* nombre;
        // The cases share one open manager and one list, so the second expects the home left by
        // the first. The old home is gone after the first, and the blanks round "###HOME" are gone
        // from the stored name.
        std::vector<std::string> fichero;  // names and kinds in the file, in order
    } const casos[] = {
        {true, "", {"Home 5", "Alpha 8"}},
        // The name the new-entry page reports for the home, typed as another destination's name.
        {false, "  ###HOME ", {"Home 5", "Alpha 8", "###HOME 1"}},
    };
    for (const Caso& c : casos) {
        Comando("add");
        ASSERT_NE(elector_, nullptr);
        ASSERT_EQ(UI().TopPage(), elector_);
        elector_->Responde(&nuevo);
        Avanza(20);
        auto* n = dynamic_cast<TPageMenuMyDestinationsManagerNew*>(UI().TopPage());
        ASSERT_NE(n, nullptr);
        // The name is proposed from the address, and "other" is chosen.
        auto* nombre = dynamic_cast<TPDAUIEngineElementTextBox*>(n->FindElementByName("txtName", false));
        // Street first and then city, which is the title offered to an entry that has no name.
        EXPECT_STREQ(nombre->text.c_str(), "Rue Grimaldi, Monaco");
        auto* casa = dynamic_cast<TPDAUIEngineElementRadioButton*>(n->FindElementByName("rdbIsHome", false));
        auto* otro = dynamic_cast<TPDAUIEngineElementRadioButton*>(n->FindElementByName("rdbIsOther", false));
        EXPECT_TRUE(otro->checked);
        // Blanks only keep OK off for another destination; the home needs no name.
        nombre->text = " \t ";
        Comando("refreshButtons");
        EXPECT_FALSE(n->FindElementByName("btnOk", false)->enabled);
        casa->Select();
        Avanza(20);
        EXPECT_TRUE(n->FindElementByName("btnOk", false)->enabled);
        EXPECT_FALSE(n->FindElementByName("boxName", false)->visible);
        // The home was chosen just above to see the name box go; this case turns back to the other
        // kind before it types, so switching to and fro must not leave the entry marked as a home.
        if (!c.casa) {
            otro->Select();
            nombre->text = c.nombre;
            Comando("refreshButtons");
            EXPECT_TRUE(n->FindElementByName("btnOk", false)->enabled);
        }
        Comando("ok");
        TListaGeoCodes leida;
        DString error;
        // Read into a separate list, so the check is on what reached the disk and not on the
        // object the page edited.
        ASSERT_TRUE(leida.Lee(TStringNomFitx(Fichero("MyDestinations.gwpt").c_str()), error, nullptr));
        std::vector<std::string> f;
        for (int i = 0; i < leida.Num_GeoCodes(); ++i)
            f.push_back(std::string(leida.GeoCode(i)->nombre_lugar.c_str()) + " " +
                        std::to_string(leida.GeoCode(i)->tipo_geocode));
        EXPECT_EQ(f, c.fichero) << c.nombre;
        // The count runs on over both cases: one check of the position for each place added.
        EXPECT_EQ(Cuenta("recalcula"), c.casa ? 1 : 2);
        // The new entry is highlighted.
        ASSERT_TRUE(Lista().Item(Lista().selectedIndex));
        // The row's tag is the entry's index in the favourites' list, which needn't be the row's
        // own number. The comparison holds although the stored name differs from that of nuevo.
        EXPECT_TRUE(*M().mis->GeoCode(Lista().Item(Lista().selectedIndex)->tag) == nuevo);
    }
}

TEST_F(Favoritos, SettingTheHomeInMode1AndCancellingLeavesTheFileByteIdentical) {
    Escribe("MyDestinations.gwpt", {Lugar("Alpha", 43.73, "Nice"), Lugar("Old", 43.72, "Eze", "", kGeoCodeCasa)});
    // Taken before the manager opens, so that a save made on opening would show as well.
    const std::string antes = Lee_Todo(Fichero("MyDestinations.gwpt"));
    Con_Elector();
    // Mode 1 opens the chooser at once; its cancel closes the manager with 0 untouched.
    Abre("TPageMenuMyDestinationsManager", 1);
    ASSERT_EQ(UI().TopPage(), elector_);
    // The null place is a cancel. Two pages then close one after the other, the chooser and the
    // manager beneath it.
    elector_->Responde(nullptr);
    Avanza(40);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(Lee_Todo(Fichero("MyDestinations.gwpt")), antes);
    // A chosen place becomes the only home, first, under the home word.
    Abre("TPageMenuMyDestinationsManager", 1);
    const TGeoCode nuevo = Lugar("", 43.76, "Monaco");
    elector_->Responde(&nuevo);
    Avanza(40);
    EXPECT_EQ(UI().TopPage(), base_);
    TListaGeoCodes leida;
    DString error;
    ASSERT_TRUE(leida.Lee(TStringNomFitx(Fichero("MyDestinations.gwpt").c_str()), error, nullptr));
    // Two entries and not three: the new home took the place of "Old", and Alpha stayed.
    ASSERT_EQ(leida.Num_GeoCodes(), 2);
    EXPECT_STREQ(leida.GeoCode(0)->nombre_lugar.c_str(), "Home");
    EXPECT_TRUE(*leida.GeoCode(0) == nuevo);
    EXPECT_EQ(leida.GeoCode(1)->tipo_geocode, kGeoCodeFavorito);
}

TEST_F(Favoritos, DeletingTheLastShownEntryKeepsAHighlightAndRenamingKeepsTheEntryHighlighted) {
    Escribe("MyDestinations.gwpt", {Lugar("Alpha", 43.73, "Nice"), Lugar("Bravo", 43.74, "Nice"),
                                    Lugar("Charlie", 43.75, "Monaco")});
    Abre("TPageMenuMyDestinationsManager", 0);
    Filtra("nice");
    // Under the filter the rows are Alpha and Bravo, so this is Bravo. Once it is deleted index 1
    // no longer exists and the highlight has to fall back to 0.
    Lista().selectedIndex = 1;
    Comando("refreshButtons");
    EXPECT_TRUE(UI().TopPage()->FindElementByName("btnDelete", false)->visible);
    Comando("delete");
    auto* caja = dynamic_cast<TPageMessageBox*>(UI().TopPage());
    ASSERT_NE(caja, nullptr);
    Comando("yes");
    EXPECT_EQ(Filas(), (std::vector<std::string>{"Alpha|Nice, "}));
    EXPECT_EQ(Lista().selectedIndex, 0);
    EXPECT_EQ(Info(), "(1 items)");
    EXPECT_EQ(Lee_Todo(Fichero("MyDestinations.gwpt")).find("Bravo"), std::string::npos);
    // Rename through the input page; the entry keeps its place and its highlight.
    Filtra("");
    // With the filter cleared the rows are Alpha and Charlie, so the entry renamed is Charlie.
    Lista().selectedIndex = 1;
    Comando("rename");
    auto* entrada = dynamic_cast<TPageInputBox*>(UI().TopPage());
    ASSERT_NE(entrada, nullptr);
    // Setting the value and closing with 1 stands for typing the name and pressing OK.
    entrada->value = "Zulu";
    entrada->Close(1);
    Avanza(40);
    EXPECT_EQ(Filas(), (std::vector<std::string>{"Alpha|Nice, ", "Zulu|Monaco, "}));
    EXPECT_EQ(Lista().selectedIndex, 1);
    EXPECT_NE(Lee_Todo(Fichero("MyDestinations.gwpt")).find("Zulu"), std::string::npos);
    // With nothing highlighted the entry buttons go.
    Lista().selectedIndex = -1;
    // The highlight was removed behind the page's back, so the page must be told to look at its
    // buttons again.
    Comando("refreshButtons");
    EXPECT_FALSE(UI().TopPage()->FindElementByName("btnGo", false)->visible);
    EXPECT_TRUE(UI().TopPage()->FindElementByName("btnAdd", false)->visible);
}

TEST_F(Favoritos, ASaveAfterAReadThatLeftLinesBehindKeepsTheOldFileAsBak) {
    // The last argument adds a line that is no destination, a blank one and another with bars in
    // it. The list can't hold them, so saving it would lose them.
    Escribe("MyDestinations.gwpt", {Lugar("Alpha", 43.73, "Nice")}, "not a destination\r\n\r\nlater|text|\r\n");
    const std::string antes = Lee_Todo(Fichero("MyDestinations.gwpt"));
    Abre("TPageMenuMyDestinationsManager", 0);
    Lista().selectedIndex = 0;
    Comando("rename");
    auto* entrada = dynamic_cast<TPageInputBox*>(UI().TopPage());
    ASSERT_NE(entrada, nullptr);
    entrada->value = "Renamed";
    entrada->Close(1);
    Avanza(40);
    // The copy equals the whole former file, the lines that could not be read included.
    EXPECT_EQ(Lee_Todo(Fichero("MyDestinations.gwpt.bak")), antes);
    EXPECT_NE(Lee_Todo(Fichero("MyDestinations.gwpt")).find("Renamed"), std::string::npos);
    // A clean list saves without a copy.
    std::filesystem::remove(Fichero("MyDestinations.gwpt.bak"));
    // No row is chosen again: this rename relies on the highlight left by the first one. The copy
    // was removed just before, so a new one could come only from this save.
    Comando("rename");
    entrada = dynamic_cast<TPageInputBox*>(UI().TopPage());
    ASSERT_NE(entrada, nullptr);
    entrada->value = "Again";
    entrada->Close(1);
    Avanza(40);
    EXPECT_FALSE(std::filesystem::exists(Fichero("MyDestinations.gwpt.bak")));
}

TEST_F(Favoritos, RecentRowsFollowTheTitleRulesAndAHomeNamedEntryShowsItsAddress) {
    // For a home the stored name is not shown: the row says "Home" and the city, not "anything".
    TGeoCode casa = Lugar("anything", 43.70, "Eze", "", kGeoCodeCasa);
    // A favourite that merely bears the home's name. The name is dropped and the title falls back
    // to the street and number, "Rue Verdi, 3".
    TGeoCode falsa = Lugar("HOME", 43.71, "Nice", "Rue Verdi");
    falsa.numero = 3;
    falsa.pais = "France";
    TGeoCode poi = Lugar("", 43.72);
    poi.nombre_poi = "Casino";
    TGeoCode calle = Lugar("", 43.73, "Monaco", "Rue Grimaldi");
    TGeoCode ciudad = Lugar("", 43.74, "Menton");
    ciudad.numero = 0;
    TGeoCode pais = Lugar("", 43.75);
    pais.pais = "Italy";
    Escribe("historics.gwpt", {casa, falsa, poi, calle, ciudad, pais});
    Abre("TPageMenuHistoric", 1);
    DString pos;
    // This place has no city, so its description is the position. The expected text comes from the
    // position's own formatter and is not spelled out here.
    poi.posicion.Coord_a_String(pos, false, -1);
    // The rows keep the order of the file; unlike the favourites, they are not sorted by name and
    // the home is not moved.
    EXPECT_EQ(Filas(), (std::vector<std::string>{"Home|Eze", "Rue Verdi, 3|France, Nice", std::string("Casino|") + pos.c_str(),
                                                 "Rue Grimaldi|Monaco", "Menton|City centre", "Italy|"}));
    // The engine's entry itself lost the home's name.
    EXPECT_STREQ(M().recientes_lista->GeoCode(1)->nombre_lugar.c_str(), "");
    EXPECT_EQ(Info(), "(6 items)");
    // Row 3 is the entry in Rue Grimaldi, since rows and file run in the same order.
    Lista().selectedIndex = 3;
    M().llamadas.clear();
    Comando("ok");
    EXPECT_TRUE(lectora_->hay);
    EXPECT_STREQ(lectora_->lugar.calle.c_str(), "Rue Grimaldi");
    // Mode 1 only hands the place back.
    EXPECT_TRUE(M().llamadas.empty());
    // An empty list: nothing to choose, OK stays off.
    std::filesystem::remove(Fichero("historics.gwpt"));
    // Removing the file is not enough, because the list was already read: without this reset the
    // next page would still show the six entries.
    M().recientes_lista.reset();
    Abre("TPageMenuHistoric", 0);
    EXPECT_TRUE(Filas().empty());
    EXPECT_FALSE(UI().TopPage()->FindElementByName("btnOk", false)->enabled);
    TPDAUIEngineElementPage* vacia = UI().TopPage();
    Comando("ok");
    EXPECT_EQ(UI().TopPage(), vacia);
}

TEST_F(Favoritos, TheDestinationCommandsOpenTheirPagesInTheirModes) {
    const struct {
        // Commands 275 and 279 open the same page and differ only in the mode, which is why the
        // mode is part of the text compared.
        int comanda;
        const char* pedida;
    } casos[] = {{274, "TPageMenuMyDestinations 0"}, {273, "TPageMenuHistoric 0"},
                 {2519, "TPageMenuMyDestinationsManager 0"}, {2470, "TPageMenuGotoByCourseAndDistance 0"},
                 {275, "TPageMenuChooseWithMap 0"}, {279, "TPageMenuChooseWithMap 1"}};
    for (const auto& c : casos) {
        fabrica_.pedidas.clear();
        EXPECT_TRUE(app_->ExecuteUICommand(c.comanda, nullptr, -1, DString()));
        Avanza(20);
        EXPECT_EQ(fabrica_.pedidas, std::vector<std::string>{c.pedida}) << c.comanda;
        // Asserted before the cancel, which would otherwise go to the base page.
        ASSERT_NE(UI().TopPage(), base_);
        Comando("cancel");
        EXPECT_EQ(UI().TopPage(), base_);
    }
}

// The itinerary's rows as title|description|distance, and its item buttons' states.
class Itinerario : public Favoritos {
  protected:
    TPDAUIEngineElementRepeater& Repetidor() {
        auto* r = dynamic_cast<TPDAUIEngineElementRepeater*>(UI().TopPage()->FindElementByName("rptRepeater", false));
        EXPECT_NE(r, nullptr);
        return *r;
    }
    // Gives each stop as "title|description|distance". The tests cut at the last bar when they
    // want the distance apart from the rest.
    std::vector<std::string> Paradas() {
        std::vector<std::string> f;
        auto& r = Repetidor();
        for (int i = 0; i < r.children.Num_Elem(); ++i) {
            auto* item = dynamic_cast<TPDAUIEngineElementBox*>(r.children.Elem(i));
            f.push_back(std::string(item->FindElementByName("lblElementTitle", false)->label.c_str()) + "|" +
                        item->FindElementByName("lblElementDescription", false)->label.c_str() + "|" +
                        item->FindElementByName("lblElementDistance", false)->label.c_str());
        }
        return f;
    }
    // Two characters for each stop, "u" and "d" or a dash where that button is off, and then the
    // page's four buttons as 1 or 0. "-dudu- 1 1 0 1" is three stops whose first can't go up and
    // whose last can't go down, with only Remove off.
    std::string Botones() {
        std::string b;
        auto& r = Repetidor();
        for (int i = 0; i < r.children.Num_Elem(); ++i) {
            auto* item = dynamic_cast<TPDAUIEngineElementBox*>(r.children.Elem(i));
            b += item->FindElementByName("btnMoveUp", false)->enabled ? "u" : "-";
            b += item->FindElementByName("btnMoveDown", false)->enabled ? "d" : "-";
        }
        for (const char* n : {"btnAdd", "btnGo", "btnRemove", "btnZoom"})
            b += std::string(" ") + (UI().TopPage()->FindElementByName(n, false)->enabled ? "1" : "0");
        return b;
    }
    // A command from a stop's own button.
    void Del_Boton(int parada, const char* comando, const char* boton) {
        // The sender is the button inside the stop's row, and it is all that tells the page which
        // stop is meant. Comando has no sender and acts on the selected stop.
        auto* item = dynamic_cast<TPDAUIEngineElementBox*>(Repetidor().children.Elem(parada));
        TPDAUIEngineCommand c(item->FindElementByName(boton, false), comando);
        UI().TopPage()->OnCommand(c);
        Avanza(20);
    }
    std::vector<std::string> En_Fichero() {
        // A list of its own, filled from the disk, so the names are those saved and not those in
        // the page's memory.
        TListaGeoCodes l;
        DString error;
        l.Lee(TStringNomFitx(Fichero("Itinerary.gwpt").c_str()), error, nullptr);
        std::vector<std::string> n;
        for (int i = 0; i < l.Num_GeoCodes(); ++i) n.push_back(l.GeoCode(i)->nombre_lugar.c_str());
        return n;
    }
    // The three stops differ in what there is to show: Alpha has a street and number, Bravo only a
    // point of interest, and Charlie a city and a street.
    void Tres_Paradas() {
        TGeoCode a = Lugar("Alpha", 43.73, "Monaco", "Rue Grimaldi");
        a.numero = 12;
        TGeoCode b = Lugar("Bravo", 43.74);
        b.nombre_poi = "Casino";
        Escribe("Itinerary.gwpt", {a, b, Lugar("Charlie", 43.75, "Nice", "Quai")});
    }
};

TEST_F(Itinerario, AStopShowsTheStraightLineTextUntilTheNextTickBringsDistanceAndTime) {
    Tres_Paradas();
    Abre("TPageMenuItinerary", 0);
    EXPECT_EQ(Botones(), "-dudu- 1 1 0 1");
    const std::vector<std::string> f = Paradas();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].substr(0, f[0].rfind('|')), "1 Alpha Monaco|Rue Grimaldi, 12");
    EXPECT_EQ(f[1].substr(0, f[1].rfind('|')), "2 Bravo|Casino");
    // The 15 is the length of "Straight line: " with its blank; the distance behind it is not
    // checked here.
    EXPECT_EQ(f[0].substr(f[0].rfind('|') + 1, 15), "Straight line: ");
    // The background calculation fills the times; the page shows them on its next tick only.
    TListaGeoCodes& l = *M().itinerario;
    // Written straight into the engine's list, with no command to the page, as the calculation in
    // the background would do.
    for (int i = 0; i < 3; ++i) {
        l.GeoCode(i)->distancia = 1000.0 * (i + 1);
        l.GeoCode(i)->tiempo = 600 * (i + 1);
    }
    // A time of -2 turns the whole distance text into "No route", even though this stop has a
    // distance.
    l.GeoCode(2)->tiempo = -2;
    // The list has changed but the rows must still read as before, since no time has passed.
    EXPECT_EQ(Paradas(), f);
    Avanza(TPageMenuItinerary::kRefresco + 50);
    const std::vector<std::string> g = Paradas();
    // The expected text comes from the list's own formatters, so the check doesn't depend on the
    // units in force.
    DString d, t;
    l.FormateaDistancia(0, d);
    l.FormateaTiempo(0, t);
    EXPECT_EQ(g[0].substr(g[0].rfind('|') + 1), std::string(d.c_str()) + ", " + t.c_str());
    EXPECT_EQ(g[2].substr(g[2].rfind('|') + 1), "No route");
}

TEST_F(Itinerario, AMoveRewritesTheFileInTheNewOrderAndTheEndsDoNotMove) {
    Tres_Paradas();
    Abre("TPageMenuItinerary", 0);
    // Both commands are sent although their buttons are off, so the page itself has to refuse
    // them: nothing is saved and no calculation starts.
    Del_Boton(0, "moveUp", "btnMoveUp");
    Del_Boton(2, "moveDown", "btnMoveDown");
    EXPECT_EQ(Cuenta("itinerario calcula"), 0);
    EXPECT_FALSE(std::filesystem::exists(Fichero("Itinerary.gwpt.bak")));
    // Alpha goes from 0 to 1 and the selection goes with it.
    Del_Boton(0, "moveDown", "btnMoveDown");
    EXPECT_EQ(En_Fichero(), (std::vector<std::string>{"Bravo", "Alpha", "Charlie"}));
    EXPECT_EQ(Repetidor().GetSelectedIndex(), 1);
    Del_Boton(2, "moveUp", "btnMoveUp");
    EXPECT_EQ(En_Fichero(), (std::vector<std::string>{"Bravo", "Charlie", "Alpha"}));
    // Two moves were made and saved, hence two restarts; the two refused ones count for nothing.
    EXPECT_EQ(Cuenta("itinerario calcula"), 2);
    // A failed save shows the error and does not restart the calculation.
    M().falla_guardar = true;
    Del_Boton(1, "moveUp", "btnMoveUp");
    // Still 2: the restart comes after a save that succeeded, and this one did not.
    EXPECT_EQ(Cuenta("itinerario calcula"), 2);
    EXPECT_NE(dynamic_cast<TPageMessageBox*>(UI().TopPage()), nullptr);
}

TEST_F(Itinerario, RemovingTheOnlyStopLeavesOnlyAddAndGoCancelsTheCalculationFirst) {
    Escribe("Itinerary.gwpt", {Lugar("Alpha", 43.73, "Monaco")});
    Abre("TPageMenuItinerary", 0);
    Repetidor().SetSelectedIndex(0);
    Comando("refreshButtons");
    // A single stop is both first and last, so it can move neither way. Remove is on now because a
    // stop is selected; with none selected it is off.
    EXPECT_EQ(Botones(), "-- 1 1 1 1");
    Comando("delete");
    ASSERT_NE(dynamic_cast<TPageMessageBox*>(UI().TopPage()), nullptr);
    Comando("yes");
    EXPECT_TRUE(Paradas().empty());
    // The text begins with a blank because there are no stops to put before it.
    EXPECT_EQ(Botones(), " 1 0 0 0");
    EXPECT_TRUE(En_Fichero().empty());
    M().llamadas.clear();
    Comando("go");
    // The order is the point: the calculation is cancelled before the map is sent along the
    // itinerary.
    EXPECT_EQ(M().llamadas, (std::vector<std::string>{"itinerario cancela", "goto itinerario"}));
}

TEST_F(Itinerario, APlaceWithoutAPositionIsAddedNeitherAsAStopNorAsADestination) {
    Tres_Paradas();
    Escribe("MyDestinations.gwpt", {Lugar("Alpha", 43.73, "Nice")});
    const std::string itinerario = Lee_Todo(Fichero("Itinerary.gwpt"));
    const std::string mis = Lee_Todo(Fichero("MyDestinations.gwpt"));
    M().sin_posicion = true;
    Con_Elector();
    // It has a city but no position, and with sin_posicion set the engine can't find one either.
    TGeoCode sin;
    sin.ciudad = "Nowhere";
    const struct {
        const char* clase;
        int modo;
        bool sigue_abierta;  // the page stays; else it closes with nothing
    } casos[] = {{"TPageMenuItinerary", 0, true}, {"TPageMenuMyDestinationsManager", 0, true},
                 {"TPageMenuMyDestinationsManager", 1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + " " + std::to_string(c.modo));
        // Cleared at each round so that the assertion below sees a chooser opened by this case and
        // not one left from the last.
        elector_ = nullptr;
        TPDAUIEngineElementPage* p = Abre(c.clase, c.modo);
        // In mode 1 the manager opens the chooser by itself, so no command is needed.
        if (c.modo == 0) Comando("add");
        ASSERT_NE(elector_, nullptr);
        elector_->Responde(&sin);
        Avanza(20);
        EXPECT_EQ(Cuenta("recalcula"), 1);
        // Emptied after the count, so that the next round finds exactly one "recalcula" again.
        M().llamadas.clear();
        EXPECT_EQ(UI().TopPage(), c.sigue_abierta ? p : static_cast<TPDAUIEngineElementPage*>(base_));
        EXPECT_EQ(Lee_Todo(Fichero("Itinerary.gwpt")), itinerario);
        EXPECT_EQ(Lee_Todo(Fichero("MyDestinations.gwpt")), mis);
        if (c.sigue_abierta) Comando("cancel");
        EXPECT_EQ(UI().TopPage(), base_);
    }
    // The files were compared above; this makes sure that the list in memory took no fourth stop
    // either.
    EXPECT_EQ(M().itinerario->Num_GeoCodes(), 3);
}

TEST_F(Itinerario, ZoomShowsACopyOfTheStopAndLeavesNoSlotBehind) {
    Tres_Paradas();
    Abre("TPageMenuItinerary", 0);
    TPDAUIEngineElementPage* itinerario = UI().TopPage();
    Repetidor().SetSelectedIndex(1);
    Comando("zoom");
    auto* mapa = dynamic_cast<TPageShowInMap*>(UI().TopPage());
    ASSERT_NE(mapa, nullptr);
    // Elemento_Actual was the way to hand the place over; it must be empty again by now, or the
    // engine would be left with a pointer to an object that has gone.
    EXPECT_EQ(M().actual, nullptr);
    auto* g = dynamic_cast<TGeoCode*>(mapa->Elemento());
    ASSERT_NE(g, nullptr);
    // The page's own copy, readable after the page's temporary went.
    EXPECT_STREQ(g->nombre_lugar.c_str(), "Bravo");
    // It isn't the list's own entry either, so a change to the itinerary can't take the place away
    // from the map page.
    EXPECT_NE(g, M().itinerario->GeoCode(1));
    Comando("cancel");
    EXPECT_EQ(UI().TopPage(), itinerario);
}

TEST_F(Itinerario, TheCommandOpensThePageOnlyWithARoutingMap) {
    for (bool mapa : {false, true}) {
        M().con_mapa = mapa;
        M().llamadas.clear();
        fabrica_.pedidas.clear();
        EXPECT_TRUE(app_->ExecuteUICommand(2465, nullptr, -1, DString()));
        Avanza(20);
        // Both steps happen with and without a map; the answer to the second decides between the
        // page and the message.
        EXPECT_EQ(M().llamadas, (std::vector<std::string>{"prepara", "mapa 3 -"}));
        EXPECT_EQ(fabrica_.pedidas, mapa ? std::vector<std::string>{"TPageMenuItinerary 0"} : std::vector<std::string>{});
        EXPECT_EQ(dynamic_cast<TPageMenuItinerary*>(UI().TopPage()) != nullptr, mapa);
        EXPECT_EQ(dynamic_cast<TPageMessageBox*>(UI().TopPage()) != nullptr, !mapa);
        Comando(mapa ? "cancel" : "yes");
        EXPECT_EQ(UI().TopPage(), base_) << UI().TopPage()->name.c_str();
    }
}

// GeoConvert's destination: the start's UTM position, moved by the offset, read back as degrees.
void Destino_GeoConvert(double lat, double lon, double rumbo_rad, double metros, double& lat2, double& lon2) {
    // The position goes out as latitude, longitude and comes back in metres, where the offset can
    // simply be added.
    std::string orden = "echo '" + std::to_string(lat) + " " + std::to_string(lon) + "' | GeoConvert -u -p 6";
    FILE* f = ::popen(orden.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char zona[16] = {};
    double e = 0, n = 0;
    // Three values are expected: zone, easting and northing. The width of 15 leaves room in zona
    // for the closing null. The ASSERT macros return from the function, which is why it is void
    // and gives its results by reference.
    ASSERT_EQ(std::fscanf(f, "%15s %lf %lf", zona, &e, &n), 3) << orden;
    ::pclose(f);
    // The bearing runs clockwise from north, so the sine goes to the easting and the cosine to the
    // northing: 30 degrees and 5000 m add about 2500 and 4330.
    e += std::sin(rumbo_rad) * metros;
    n += std::cos(rumbo_rad) * metros;
    char linea[160];
    // The start's zone is used for the way back too, so the end point is read in the same grid
    // even if it lies past the zone's edge.
    std::snprintf(linea, sizeof linea, "echo '%s %.6f %.6f' | GeoConvert -g -p 9", zona, e, n);
    f = ::popen(linea, "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%lf %lf", &lat2, &lon2), 2) << linea;
    ::pclose(f);
}

class RumboDistancia : public Favoritos {
  protected:
    // Fills one box and lets the page look at both again, so after two calls the state of OK
    // reflects the pair.
    void Pon(const char* caja, const char* texto) {
        auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName(caja, false));
        ASSERT_NE(t, nullptr) << caja;
        t->text = texto;
        Comando("refresh");
    }
    bool Ok_Activo() { return UI().TopPage()->FindElementByName("btnOk", false)->enabled; }
};

TEST_F(RumboDistancia, OnlyABearingFrom0To359AndADistanceOfAtLeast1EnableOk) {
    Abre("TPageMenuGotoByCourseAndDistance", 1);
    EXPECT_FALSE(Ok_Activo());
    const struct {
        // The edges are 359 against 360 and a distance of 1 against 0. Blanks round a number are
        // accepted, but "3x" is refused whole and not read as 3.
        const char *rumbo, *distancia;
        bool activo;
    } casos[] = {{"0", "1", true},   {"359", "5000", true}, {"360", "5000", false}, {"", "5000", false},
                 {"x", "5000", false}, {" 30 ", "10", true}, {"30", "0", false},   {"30", "", false},
                 {"-1", "10", false}, {"3x", "10", false},   {"30", "x", false}};
    for (const auto& c : casos) {
        Pon("txtBearing", c.rumbo);
        Pon("txtDistance", c.distancia);
        EXPECT_EQ(Ok_Activo(), c.activo) << "'" << c.rumbo << "' '" << c.distancia << "'";
        // OK with invalid values does nothing.
        if (!c.activo) {
            TPDAUIEngineElementPage* p = UI().TopPage();
            Comando("ok");
            EXPECT_EQ(UI().TopPage(), p);
        }
    }
    // The present course fills the bearing.
    motor_->campos_numero[TPageMenuGotoByCourseAndDistance::kCampoRumbo] = 123.9;
    // The course of 123.9 is cut to 123, not rounded to 124.
    Comando("setCurrentBearing");
    EXPECT_STREQ(dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName("txtBearing", false))->text.c_str(),
                 "123");
}

TEST_F(RumboDistancia, ThirtyDegreesAndFiveKilometresGiveGeoConvertsPointFromThePositionOrTheRouteEnd) {
    // The expected points come from an outside program, so the test fails at once with its name
    // when it is not installed.
    ASSERT_EQ(std::system("command -v GeoConvert >/dev/null 2>&1"), 0) << "GeoConvert (geographiclib-tools) is missing";
    const TGeoCode aqui = Lugar("", 43.73);
    M().aqui = &aqui;
    TRuta ruta;
    TPuntoCoord fin;
    fin.Grados_a_Coord(TPuntoGrados(7.30, 43.60));
    TPuntoCoord otro;
    otro.Grados_a_Coord(TPuntoGrados(7.50, 43.80));
    // B is added last and is therefore the route's end, at 43.60, 7.30.
    ruta.Anyade_Punto(otro, "A");
    ruta.Anyade_Punto(fin, "B");
    const struct {
        TElementoGPS* actual;
        // With no current element the start is the present position. With the route it is the
        // route's end, and so it is when the element is the route's first point, A: the start is B
        // and not A.
        double lat, lon;
    } casos[] = {{nullptr, 43.73, 7.42}, {&ruta, 43.60, 7.30}, {ruta.GetBaliza(0), 43.60, 7.30}};
    // The angle is multiplied out in single precision and only then widened, so it carries that
    // small rounding into the expected point.
    const double rad = static_cast<double>(30.0f * static_cast<float>(M_PI / 180.0));
    for (const auto& c : casos) {
        M().actual = c.actual;
        Abre("TPageMenuGotoByCourseAndDistance", 1);
        Pon("txtBearing", "30");
        Pon("txtDistance", "5000");
        lectora_->hay = false;
        Comando("ok");
        ASSERT_TRUE(lectora_->hay);
        TPuntoGrados g;
        ASSERT_TRUE(lectora_->lugar.posicion.Coord_a_Grados(g));
        double lat = 0, lon = 0;
        Destino_GeoConvert(c.lat, c.lon, rad, 5000.0, lat, lon);
        // A millionth of a degree of latitude is about a tenth of a metre.
        EXPECT_NEAR(g.lat, lat, 1e-6) << c.lat;
        EXPECT_NEAR(g.lon, lon, 1e-6) << c.lon;
    }
    // The route is local to this test, so the engine must not keep pointing at it when the pages
    // are taken down.
    M().actual = nullptr;
}

class MapaElige : public Favoritos {
  protected:
    // Keeps only the entries that begin with "estado ", so other calls made in between don't
    // disturb the comparison.
    std::vector<std::string> Estados() {
        std::vector<std::string> e;
        for (const std::string& l : M().llamadas)
            if (l.rfind("estado ", 0) == 0) e.push_back(l);
        return e;
    }
    TPDAUIEngineElement* El(const char* n) { return UI().TopPage()->FindElementByName(n, false); }
};

TEST_F(MapaElige, TheViewerIsIn20Or25WhileOpenAndBackAt0OnEveryWayOut) {
    TGeoCode calle = Lugar("", 43.73, "Monaco", "Rue Grimaldi", kGeoCodeLugar);
    calle.numero = 4;
    M().seleccionado = &calle;
    const struct {
        int modo;
        const char* salida;
        const char* estado;
        // Mode 0 goes to the place, mode 1 sets it as the home and has it saved, and modes 2 and 3
        // ask for nothing and just hand the result back.
        std::vector<std::string> motor;  // what OK asked of the engine, besides the states
    } casos[] = {{0, "ok", "estado 20", {"goto  2"}},
                 {1, "ok", "estado 20", {"home Rue Grimaldi 1"}},
                 {2, "ok", "estado 20", {}},
                 {2, "cancel", "estado 20", {}},
                 {3, "ok", "estado 25", {}},
                 {3, "cancel", "estado 25", {}}};
    for (const auto& c : casos) {
        M().llamadas.clear();
        Abre("TPageMenuChooseWithMap", c.modo);
        // A pointing device: the key cursor stays off at load.
        EXPECT_FALSE(M().cursor);
        // Mode 3 can be confirmed at once, as it needs no selected position; the others wait for
        // one.
        EXPECT_EQ(El("btnOk")->enabled, c.modo == 3) << c.modo;
        if (c.modo != 3) {
            Comando("coordSelected");
            EXPECT_TRUE(El("lblPosition")->visible);
            EXPECT_STREQ(El("lblPosition")->label.c_str(), "Rue Grimaldi, 4");
            EXPECT_TRUE(El("btnOk")->enabled);
        }
        Comando(c.salida);
        EXPECT_EQ(UI().TopPage(), base_) << c.modo << c.salida;
        // Exactly two states: the one set on opening and the 0 on leaving. A way out that forgot
        // the 0, or set it twice, would fail here.
        EXPECT_EQ(Estados(), (std::vector<std::string>{c.estado, "estado 0"})) << c.modo << c.salida;
        std::vector<std::string> resto;
        for (const std::string& l : M().llamadas)
            if (l.rfind("goto ", 0) == 0 || l.rfind("home ", 0) == 0) resto.push_back(l);
        EXPECT_EQ(resto, c.motor) << c.modo << c.salida;
        // hay is not reset in this loop. A cancel has to turn it false, which also shows that the
        // reading page hears of that way out.
        EXPECT_EQ(lectora_->hay, std::string(c.salida) == "ok") << c.modo;
    }
}

TEST_F(MapaElige, BearingModeReturnsField47WithoutATapAndCancelWithTheCursorOnOnlyTurnsItOff) {
    motor_->campos_numero[TPageMenuChooseWithMap::kCampoRumbo] = 211.7;
    auto* p = static_cast<TPageMenuChooseWithMap*>(Abre("TPageMenuChooseWithMap", 3));
    // Enter switches the key cursor on; cancel then only switches it off.
    bool h = false, s = false;
    // The key goes to the page directly; the engine's cursor goes on through command 130, the same
    // one that the cancel below sends to turn it off.
    p->OnKeyDown(plat::VK_RETURN, h, s);
    EXPECT_TRUE(M().cursor);
    M().llamadas.clear();
    Comando("cancel");
    // The page is still open: with the cursor on, a first cancel is spent on the cursor and only
    // the next would close the page.
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_FALSE(M().cursor);
    EXPECT_EQ(M().llamadas, (std::vector<std::string>{"cmd 130  -1"}));
    // The bearing page takes the map's bearing into its box.
    Comando("ok");
    EXPECT_EQ(UI().TopPage(), base_);
    Abre("TPageMenuGotoByCourseAndDistance", 1);
    Comando("setBearingByMap");
    ASSERT_NE(dynamic_cast<TPageMenuChooseWithMap*>(UI().TopPage()), nullptr);
    Comando("ok");
    auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(El("txtBearing"));
    ASSERT_NE(t, nullptr);
    // The bearing travels from the engine's field through the map page to the box, and 211.7
    // arrives there cut to 211.
    EXPECT_STREQ(t->text.c_str(), "211");
    // A selected position without a street hides the label, yet enables OK.
    TGeoCode sin_calle = Lugar("", 43.73);
    M().seleccionado = &sin_calle;
    Abre("TPageMenuChooseWithMap", 2);
    Comando("coordSelected");
    EXPECT_FALSE(El("lblPosition")->visible);
    EXPECT_TRUE(El("btnOk")->enabled);
    M().seleccionado = nullptr;
    Comando("coordSelected");
    // A second "coordSelected" with nothing selected takes OK away again, so the page doesn't hold
    // on to the former position.
    EXPECT_FALSE(El("btnOk")->enabled);
}


// The own, recent and itinerary lists of the default skin against their goldens, at both sizes.
class DestinosListasPantalla : public TPantallaDoble<Itinerario> {
  protected:
    void SetUp() override {
        TPantallaDoble<Itinerario>::SetUp();
        // Made after the base class has set up, and only if no earlier test made them, because
        // they are global.
        if (!Unidades()) Crea_Unidades();
    }
};

// Each TEST_P below runs once for every aspect in the list, and the last argument names the run
// after its aspect.
INSTANTIATE_TEST_SUITE_P(Dos, DestinosListasPantalla, Dos_Aspectos(), Nombre_Aspecto);

TEST_P(DestinosListasPantalla, TheFavouritesEqualTheirGolden) {
    TGeoCode poi = Lugar("Bakery", 43.75);
    poi.nombre_poi = "Boulangerie du Port";
    TGeoCode trabajo = Lugar("Work", 43.73, "Monaco", "Boulevard Albert 1er");
    trabajo.numero = 12;
    // Written out of order on purpose of the check: the page puts the home first and sorts the
    // rest by name, so the image also covers the sorting.
    Escribe("MyDestinations.gwpt", {trabajo, Lugar("Beach", 43.74, "Nice", "Promenade des Anglais"), poi,
                                    Lugar("Casa", 43.72, "Monaco", "Rue Grimaldi", kGeoCodeCasa)});
    Abre("TPageMenuMyDestinations", 0);
    Compara("pageMenuMyDestinations");
}

TEST_P(DestinosListasPantalla, TheRecentDestinationsEqualTheirGolden) {
    TGeoCode casa = Lugar("", 43.70, "Eze", "", kGeoCodeCasa);
    TGeoCode calle = Lugar("", 43.73, "Monaco", "Rue Grimaldi");
    calle.numero = 3;
    calle.pais = "Monaco";
    TGeoCode poi = Lugar("", 43.72);
    poi.nombre_poi = "Casino";
    TGeoCode ciudad = Lugar("", 43.74, "Menton");
    Escribe("historics.gwpt", {casa, calle, poi, ciudad});
    Abre("TPageMenuHistoric", 0);
    Compara("pageMenuHistoric");
}

TEST_P(DestinosListasPantalla, TheItineraryWithThreeTimedStopsEqualsItsGolden) {
    Tres_Paradas();
    Abre("TPageMenuItinerary", 0);
    // The list exists only once the page has asked for it, so it can't be reached before Abre.
    TListaGeoCodes& l = *M().itinerario;
    for (int i = 0; i < 3; ++i) {
        l.GeoCode(i)->distancia = 1500.0 * (i + 1);
        l.GeoCode(i)->tiempo = 240 * (i + 1);
    }
    // Without this advance past one refresh the image would still show the straight-line texts in
    // place of the distances and times.
    Avanza(TPageMenuItinerary::kRefresco + 50);
    Compara("pageMenuItinerary");
}

}  // namespace
