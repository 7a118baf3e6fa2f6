// The address search on the fake geocoder: the keys that follow the next characters, the count of
// candidates, the recent cities through the settings, the whole address in each mode, cancel and
// its answer, and the house number; then the country chooser.
#include <gtest/gtest.h>

#include <vector>

#include "app/pages/destinations/page_choose_country.h"
#include "app/pages/destinations/page_choose_location.h"
#include "app/pages/destinations/page_menu_address.h"
#include "app/pages/destinations/texto_direccion.h"
#include "app/tests/destinos_prueba.h"
#include "graphics/dc/idc.h"
#include "settings/config/config.h"
#include "settings/store/config_recent.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"

namespace {

class Direccion : public Destinos {
  protected:
    void SetUp() override {
        Destinos::SetUp();
        if (TConfig* c = Config()) c->Recent_Cities.Clear();
    }
    TPageMenuAddress* Abre(int modo) {
        auto* p = new TPageMenuAddress(*app_, DString(), modo);
        UI().ShowPage(p, nullptr);
        Avanza(50);
        return p;
    }
    std::string Texto() {
        return dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName("txtValue", true))->text.c_str();
    }
    TPDAUIEngineElementKeyboardBox* Teclado() {
        return dynamic_cast<TPDAUIEngineElementKeyboardBox*>(UI().TopPage()->FindElementByName("kbdKeyboardBox", true));
    }
    // The characters of the enabled keys of the keyboard's view, in order.
    std::u32string Teclas_Activas() {
        std::u32string r;
        for (TPDAUIEngineElementButton* t : Teclado()->Teclas())
            if (t->enabled) r += static_cast<char32_t>(TPDAUIEngineElementKeyboardBox::CodigoDe(t));
        return r;
    }
    void Tecla(char32_t c) { Orden(("key" + std::to_string(static_cast<uint32_t>(c))).c_str()); }
    bool Activo(const char* nombre) { return UI().TopPage()->FindElementByName(nombre, true)->enabled; }
    std::string Etiqueta(const char* nombre) { return UI().TopPage()->FindElementByName(nombre, true)->label.c_str(); }
    // Monaco, Rue du Ténao and its numbers, as the geocoder answers them letter by letter.
    void Guion_Monaco() {
        M().guion["city:M"] = {{Lugar("MONACO", "", "Monaco"), Lugar("MENTON", "", "Monaco")}, 2, "OE"};
        M().guion["city:MO"] = {{Lugar("MONACO", "", "Monaco")}, 1, "N"};
        M().guion["street:R"] = {{Lugar("MONACO", "RUE DU TÉNAO", "Monaco"), Lugar("MONACO", "RUE GRIMALDI", "Monaco")}, 2,
                                 "U"};
    }
};

TEST_F(Direccion, TheKeysFollowTheNextCharactersAndAKeyWithoutMatchChangesNothing) {
    M().guion["city:R"] = {{Lugar("ROQUEBRUNE")}, 1, "OÉ"};
    M().guion["city:RÉ"] = {{Lugar("RÉGNIÉ"), Lugar("RÉMY")}, 2, "GM"};
    Abre(TPageMenuAddress::kParaCreador);
    Tecla(U'R');
    EXPECT_EQ(Texto(), "R");
    EXPECT_EQ(Teclas_Activas(), U"OÉ");
    // A small "é" from a hardware keyboard is the capital's key.
    Tecla(U'é');
    EXPECT_EQ(Texto(), "RÉ");
    EXPECT_EQ(Teclas_Activas(), U"GM");
    EXPECT_EQ(Filas("ltbResult"), (std::vector<std::string>{"RÉGNIÉ", "RÉMY"}));
    // No city continues with X: the text, the list and the keys stay.
    Tecla(U'X');
    EXPECT_EQ(Texto(), "RÉ");
    EXPECT_EQ(Filas("ltbResult"), (std::vector<std::string>{"RÉGNIÉ", "RÉMY"}));
    EXPECT_EQ(Teclas_Activas(), U"GM");
    // Back takes the whole "É" off.
    Orden("back");
    EXPECT_EQ(Texto(), "R");
    EXPECT_EQ(Teclas_Activas(), U"OÉ");
    // A key code that is half a surrogate pair types nothing.
    Orden("key55357");
    EXPECT_EQ(Texto(), "R");
}

// The index folds accents and offers the plain letter; the keys of its accented forms lead to the
// same names and are enabled with it, and a typed "É" goes on as the next query.
TEST_F(Direccion, AnOfferedPlainLetterEnablesTheKeysOfItsAccentedForms) {
    M().guion["city:R"] = {{Lugar("RÉGNIÉ"), Lugar("RENNES")}, 2, "E"};
    M().guion["city:RÉ"] = {{Lugar("RÉGNIÉ"), Lugar("RENNES")}, 2, "GN"};
    Abre(TPageMenuAddress::kParaCreador);
    Tecla(U'R');
    EXPECT_EQ(Teclas_Activas(), U"EÉ");
    Tecla(U'É');
    EXPECT_EQ(Texto(), "RÉ");
    EXPECT_EQ(Teclas_Activas(), U"GN");
}

TEST_F(Direccion, TheCountLabelShowsTheCandidatesHeldOfTheTotal) {
    TRespuestaGeocoder r;
    for (int i = 0; i < 10; ++i) r.candidatos.push_back(Lugar(("NICE " + std::to_string(i)).c_str()));
    r.total = 1234;
    r.siguientes = "I";
    M().guion["city:N"] = r;
    Abre(TPageMenuAddress::kParaCreador);
    Tecla(U'N');
    EXPECT_EQ(Etiqueta("lblResultCount"), "(10/1234)");
    EXPECT_EQ(Lista("ltbResult")->NumItems(), 10);
    // A city label carries the district and the postcode.
    TGeoCode g = Lugar("MONACO");
    g.distrito = "MONTE-CARLO";
    g.codigo_postal = "98000";
    M().guion["city:NI"] = {{g}, 1, ""};
    Tecla(U'I');
    EXPECT_EQ(Filas("ltbResult"), (std::vector<std::string>{"MONTE-CARLO (MONACO, 98000)"}));
    EXPECT_EQ(Etiqueta("lblResultCount"), "(1/1)");
}

TEST_F(Direccion, RecentCitiesRoundTripThroughTheSettingsInBothForms) {
    TGeoCode con = Lugar("MONACO", "", "Monaco");
    const TGeoCode& con_c = con;
    con.id_area = 12;
    con.codigo_postal = "98000";
    con.distrito = "MONTE\\CARLO";
    con.region = "Europe/Monaco";
    const TGeoCode sin = Lugar("NICE, CÔTE");
    EXPECT_STREQ(Entrada_Ciudad_Reciente(con).c_str(), "Monaco\\MONACO\\12\\98000\\MONTECARLO\\Europe/Monaco");
    EXPECT_STREQ(Entrada_Ciudad_Reciente(sin).c_str(), "NICE, CÔTE");
    // Taking each city on the page puts its entry at the head of the list.
    for (const TGeoCode* g : {&sin, &con_c}) {
        M().guion["city:X"] = {{*g}, 1, ""};
        Abre(TPageMenuAddress::kParaCreador);
        Tecla(U'X');
        Orden("resultListElementSelected");
        EXPECT_EQ(static_cast<TPageMenuAddress*>(UI().TopPage())->step, TPageMenuAddress::kCalle);
        Cierra_Paginas(UI(), {base_, app_->Splash(), app_->MainPage()});
        UI().shuttingDown = 0;
        UI().ShowPage(base_, nullptr);
    }
    // The setting holds both entries, newest first, and its stored text (the comma inside an entry
    // escaped) reads back to the same entries.
    TConfigRecent& r = Config()->Recent_Cities;
    ASSERT_GE(r.Numero(), 2);
    EXPECT_STREQ(r[0].c_str(), Entrada_Ciudad_Reciente(con).c_str());
    EXPECT_STREQ(r[1].c_str(), "NICE, CÔTE");
    DString guardadas[2] = {r[0], r[1]}, leidas[2];
    TVecConfig<DString>::Lee_Texto_Lista(TVecConfig<DString>::Texto_Lista(guardadas, 2).c_str(), leidas, 2);
    EXPECT_STREQ(leidas[0].c_str(), guardadas[0].c_str());
    EXPECT_STREQ(leidas[1].c_str(), guardadas[1].c_str());
    // With nothing typed the page lists them, and each reads back with its fields.
    M().guion.clear();
    auto* p = Abre(TPageMenuAddress::kParaCreador);
    ASSERT_EQ(p->candidates.Num_Elem(), 2);
    const TGeoCode& a = *p->candidates.Elem(0);
    EXPECT_EQ(std::string(a.pais.c_str()) + "|" + a.ciudad.c_str() + "|" + std::to_string(a.id_area) + "|" +
                  a.codigo_postal.c_str() + "|" + a.distrito.c_str() + "|" + a.region.c_str(),
              "Monaco|MONACO|12|98000|MONTECARLO|Europe/Monaco");
    EXPECT_STREQ(p->candidates.Elem(1)->ciudad.c_str(), "NICE, CÔTE");
    EXPECT_TRUE(Activo("btnOk")) << "the first recent city is highlighted";
}

TEST(CiudadReciente, ShortAndBadEntriesReadWhatTheyHold) {
    const struct {
        const char* entrada;
        const char* pais;
        const char* ciudad;
        int area;
    } casos[] = {{"PARIS", "", "PARIS", -1},
                 {"France\\PARIS", "France", "PARIS", -1},
                 {"France\\PARIS\\x7", "France", "PARIS", 0},
                 {"France\\PARIS\\99999999999", "France", "PARIS", 0},
                 {"France\\PARIS\\-3\\75000\\A\\B\\C", "France", "PARIS", -3},
                 {"\\", "", "", -1}};
    for (const auto& c : casos) {
        TGeoCode g;
        Lee_Ciudad_Reciente(c.entrada, g);
        EXPECT_STREQ(g.pais.c_str(), c.pais) << c.entrada;
        EXPECT_STREQ(g.ciudad.c_str(), c.ciudad) << c.entrada;
        EXPECT_EQ(g.id_area, c.area) << c.entrada;
    }
}

// Recent cities saved and read back keep every field and their places in the list.
TEST(CiudadReciente, EntriesAndTheirPlacesSurviveASaveAndReload) {
    for (const char* e : {"\\Paris\\12\\\\\\", "\\Paris\\-1\\75000\\\\", "PARIS",
                          "France\\PARIS\\7\\75000\\IDF\\Europe/Paris"}) {
        SCOPED_TRACE(e);
        TGeoCode a;
        Lee_Ciudad_Reciente(e, a);
        TGeoCode b;
        Lee_Ciudad_Reciente(Entrada_Ciudad_Reciente(a).c_str(), b);
        EXPECT_STREQ(b.pais.c_str(), a.pais.c_str());
        EXPECT_STREQ(b.ciudad.c_str(), a.ciudad.c_str());
        EXPECT_EQ(b.id_area, a.id_area);
        EXPECT_STREQ(b.codigo_postal.c_str(), a.codigo_postal.c_str());
        EXPECT_STREQ(Entrada_Ciudad_Reciente(b).c_str(), Entrada_Ciudad_Reciente(a).c_str());
    }
    TGeoCode p;
    Lee_Ciudad_Reciente("\\Paris\\12", p);
    EXPECT_EQ(p.id_area, 12);
    const struct {
        std::vector<const char*> entradas;
    } listas[] = {{{"A", "", "B"}}, {{"", "", "C"}}, {{"", "x,y", "", "z"}}, {{"A", "B", "", ""}}};
    for (const auto& l : listas) {
        const int n = static_cast<int>(l.entradas.size());
        std::vector<DString> guardadas(l.entradas.begin(), l.entradas.end()), leidas(l.entradas.size());
        const DString texto = TVecConfig<DString>::Texto_Lista(guardadas.data(), n);
        SCOPED_TRACE(texto.c_str());
        TVecConfig<DString>::Lee_Texto_Lista(texto.c_str(), leidas.data(), n);
        for (int i = 0; i < n; ++i) EXPECT_STREQ(leidas[size_t(i)].c_str(), l.entradas[size_t(i)]) << i;
    }
}

// A key tapped on the address page repaints the boxes it changes (the text, the count, the keys
// whose state changes, the rows of the list that change), not the page: marks put on the screen
// over the title and over a row that the key keeps stay, and the rest of the window is what a
// whole repaint of the page gives.
TEST_F(Direccion, ATappedKeyRepaintsOnlyTheBoxesItChangesAsAWholeRepaintWouldPaintThem) {
    Guion_Monaco();
    Abre(TPageMenuAddress::kIr);
    auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(UI().TopPage()->FindElementByName("ltbResult", true));
    ASSERT_NE(lista, nullptr);
    const TRectIG titulo = UI().TopPage()->FindElementByName("lblTitle", true)->GetScreenRect();
    ASSERT_GT(titulo.Width(), 4);
    // "M" lists MONACO and MENTON; "MO" keeps MONACO as the first row, still chosen, and takes
    // MENTON away; "MON" keeps the row and the text's "M".
    M().guion["city:MON"] = {{Lugar("MONACO", "", "Monaco")}, 1, "A"};
    auto* caja = dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName("txtValue", true));
    ASSERT_NE(caja, nullptr);
    const struct {
        char32_t tecla;
        const char* texto;
        bool marca_en_fila, marca_en_texto;
    } casos[] = {{U'M', "M", false, false}, {U'O', "MO", true, false}, {U'N', "MON", true, true}};
    int w = 0, h = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<char>(c.tecla));
        std::vector<uint16_t> antes = Pantalla(w, h);
        ASSERT_EQ(antes.size(), size_t(w) * size_t(h));
        std::vector<TPointIG> sitios = {TPointIG(titulo.left + 2, titulo.top + 2)};
        if (c.marca_en_fila) {
            TRectIG fila = lista->ItemRect(0);
            const TRectIG l = lista->GetScreenRect();
            fila.Offset(l.left, l.top);
            ASSERT_GT(fila.Width(), 8);
            // Beyond the row's text, inside its background.
            sitios.push_back(TPointIG(fila.right - 6, fila.top + fila.Height() / 2));
        }
        if (c.marca_en_texto) {
            // Inside the first character, which the key keeps.
            const TRectIG t = caja->GetScreenRect();
            const int x = t.left + caja->borders[kEstadoNormal].width + caja->padding.left + 1;
            sitios.push_back(TPointIG(x, t.top + t.Height() / 2));
        }
        {
            IDC d;
            d.Set_hDC_WIN(Ventana().Superficie());
            d.SetBrush(TColorIG(255, 0, 255));
            for (const TPointIG& m : sitios) d.Rectangle(TRectIG(m.x, m.y, m.x + 2, m.y + 2));
        }
        Ventana().Presenta();
        std::vector<uint16_t> px;
        ASSERT_TRUE(Ventana().Lee_Pantalla(px, w, h));
        auto en = [&](const std::vector<uint16_t>& v, const TPointIG& m) { return v[size_t(m.y) * size_t(w) + size_t(m.x)]; };
        const uint16_t marca = en(px, sitios[0]);
        for (const TPointIG& m : sitios) ASSERT_NE(marca, en(antes, m));

        TPDAUIEngineElementButton* tecla = nullptr;
        for (TPDAUIEngineElementButton* t : Teclado()->Teclas())
            if (TPDAUIEngineElementKeyboardBox::CodigoDe(t) == c.tecla) tecla = t;
        ASSERT_NE(tecla, nullptr);
        ASSERT_TRUE(tecla->enabled);
        const TRectIG r = tecla->GetScreenRect();
        Ventana().Entrada_Boton(0, true, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Avanza(20);
        Ventana().Entrada_Boton(0, false, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Avanza(50);
        ASSERT_EQ(Texto(), c.texto);

        ASSERT_TRUE(Ventana().Lee_Pantalla(px, w, h));
        for (const TPointIG& m : sitios) EXPECT_EQ(en(px, m), marca) << m.x << "," << m.y;
        const std::vector<uint16_t> entera = Pantalla(w, h);
        ASSERT_EQ(entera.size(), px.size());
        for (const TPointIG& m : sitios) EXPECT_NE(en(entera, m), marca);
        size_t distintos = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool marcado = false;
                for (const TPointIG& m : sitios) marcado |= x >= m.x && x < m.x + 2 && y >= m.y && y < m.y + 2;
                if (!marcado && px[size_t(y) * size_t(w) + size_t(x)] != entera[size_t(y) * size_t(w) + size_t(x)])
                    ++distintos;
            }
        EXPECT_EQ(distintos, 0u);
        // The key did change the window.
        EXPECT_NE(entera, antes);
    }
    EXPECT_EQ(Filas("ltbResult"), (std::vector<std::string>{"MONACO"}));
}

TEST_F(Direccion, CityStreetNumberAndOkGoThereAsAnAddressWithTheNumber) {
    Guion_Monaco();
    Abre(TPageMenuAddress::kIr);
    Tecla(U'M');
    Tecla(U'O');
    Orden("resultListElementSelected");
    EXPECT_EQ(Etiqueta("lblSubTitle"), "MONACO");
    EXPECT_EQ(Cuenta_Llamadas("SetDefaultCountry Monaco"), 1);
    EXPECT_EQ(Cuenta_Llamadas("ReCalcula MONACO"), 1);
    Tecla(U'R');
    EXPECT_EQ(Filas("ltbResult"), (std::vector<std::string>{"RUE DU TÉNAO", "RUE GRIMALDI"}));
    // The street query carries the city and the country.
    EXPECT_NE(std::find(M().consultas.begin(), M().consultas.end(), "street:R flags 0 limit 10 in Monaco"),
              M().consultas.end());
    Orden("ok");  // a highlighted street goes on to the number
    EXPECT_EQ(static_cast<TPageMenuAddress*>(UI().TopPage())->step, TPageMenuAddress::kNumero);
    // Letters do nothing; the number takes six digits at most.
    for (char32_t c : {U'A', U'1', U'2', U'3', U'4', U'5', U'6', U'7'}) Tecla(c);
    EXPECT_EQ(Texto(), "123456");
    for (int i = 0; i < 5; ++i) Orden("back");
    EXPECT_EQ(Texto(), "1");
    EXPECT_EQ(static_cast<TPageMenuAddress*>(UI().TopPage())->result.numero, 1);
    Tecla(U'2');
    Orden("ok");
    EXPECT_EQ(Cuenta_Llamadas("Goto kind 1 Monaco|MONACO|RUE DU TÉNAO|12"), 1);
    EXPECT_EQ(UI().TopPage(), base_);
}

// The number takes what a map writes after the digits (letters, "/" and "-"), never before them: the
// house number is the digits, the whole text is the number as the street gives it.
TEST_F(Direccion, TheNumberTakesLettersAndPartsAfterItsDigits) {
    struct TCaso {
        const char32_t* teclas;  // "<" the back key
        const char* texto;
        int32_t numero;
        const char* texto_numero;
    } casos[] = {
        {U"12B", "12B", 12, "12B"},
        {U"B/-12", "12", 12, ""},
        {U"3/1", "3/1", 3, "3/1"},
        {U"12-14", "12-14", 12, "12-14"},
        {U"4BIS", "4BIS", 4, "4BIS"},
        {U"12B<", "12", 12, ""},
        {U"1234567B8", "123456B8", 123456, "123456B8"},
        {U"1-2-3-4-5-6-7", "1-2-3-4-5-6-", 1, "1-2-3-4-5-6-"},
        {U"12.", "12", 12, ""},
    };
    Guion_Monaco();
    for (const TCaso& k : casos) {
        std::string nombre;
        for (const char32_t* c = k.teclas; *c; ++c) nombre += char(*c);
        SCOPED_TRACE(nombre);
        Abre(TPageMenuAddress::kIr);
        Tecla(U'M');
        Tecla(U'O');
        Orden("resultListElementSelected");
        Tecla(U'R');
        Orden("ok");
        auto* p = static_cast<TPageMenuAddress*>(UI().TopPage());
        ASSERT_EQ(p->step, TPageMenuAddress::kNumero);
        for (const char32_t* c = k.teclas; *c; ++c) {
            if (*c == U'<') Orden("back");
            else Tecla(*c);
        }
        EXPECT_EQ(Texto(), k.texto);
        EXPECT_EQ(p->result.numero, k.numero);
        EXPECT_STREQ(p->result.texto_numero.c_str(), k.texto_numero);
        Orden("cancel");
        Orden("cancel");
        Orden("cancel");
    }
}

// A number outside the street's lowest and highest numbers is not driven to as some point of the
// street: the page says so with the street's numbers and stays on the number; the numbers at both
// ends of the street, an empty number and, where the street gives no numbers, any number go there.
TEST_F(Direccion, ANumberOutsideTheStreetsNumbersIsToldAndNotGoneTo) {
    const struct {
        int minimo, maximo;
        const char* numero;
        bool se_va;
    } casos[] = {
        {3, 49, "999", false}, {3, 49, "2", false}, {3, 49, "50", false}, {3, 49, "3", true},
        {3, 49, "49", true},   {3, 49, "", true},   {0, 0, "999", true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.minimo) + ".." + std::to_string(k.maximo) + " " + k.numero);
        TGeoCode calle = Lugar("MONACO", "RUE DU TÉNAO", "Monaco");
        calle.numero_minimo = k.minimo;
        calle.numero_maximo = k.maximo;
        M().guion["city:M"] = {{Lugar("MONACO", "", "Monaco")}, 1, "O"};
        M().guion["street:R"] = {{calle}, 1, "U"};
        M().llamadas.clear();
        auto* p = Abre(TPageMenuAddress::kIr);
        Tecla(U'M');
        Orden("resultListElementSelected");
        Tecla(U'R');
        Orden("ok");
        ASSERT_EQ(p->step, TPageMenuAddress::kNumero);
        for (const char* c = k.numero; *c; ++c) Tecla(static_cast<char32_t>(*c));
        Orden("ok");
        // The go to the street, with the number typed (none typed: the street alone).
        const std::string ida = "Goto kind 1 Monaco|MONACO|RUE DU TÉNAO|";
        std::string llamadas;
        int idas = 0;
        for (const std::string& l : M().llamadas) {
            llamadas += l + "; ";
            idas += l.rfind(ida, 0) == 0 && (!*k.numero || l == ida + k.numero);
        }
        if (k.se_va) {
            EXPECT_EQ(idas, 1) << llamadas;
            EXPECT_EQ(UI().TopPage(), base_);
            continue;
        }
        EXPECT_EQ(idas, 0) << llamadas;
        TPDAUIEngineElementPage* caja = UI().TopPage();
        ASSERT_EQ(caja->name, DString("pageMessageBox"));
        const std::string texto = caja->FindElementByName("lblText", true)->label.c_str();
        EXPECT_NE(texto.find(std::to_string(k.minimo) + " - " + std::to_string(k.maximo)), std::string::npos)
            << texto;
        caja->Close(1);
        Avanza(50);
        // Back on the number, which the person mends.
        ASSERT_EQ(UI().TopPage(), p);
        EXPECT_EQ(p->step, TPageMenuAddress::kNumero);
        Orden("cancel");
        Orden("cancel");
        Orden("cancel");
        Avanza(50);
        ASSERT_EQ(UI().TopPage(), base_);
    }
}

TEST_F(Direccion, OkInTheStreetStepWithoutAStreetTakesTheCityAndModeOneMakesItHome) {
    Guion_Monaco();
    Abre(TPageMenuAddress::kCasa);
    Tecla(U'M');
    Orden("ok");  // the highlighted city goes on to the street
    Orden("ok");
    EXPECT_EQ(Cuenta_Llamadas("SetHomePosition kind 1 Monaco|MONACO||0 1"), 1);
}

TEST_F(Direccion, CancelStepsBackAndAtTheCityAnswersTheEngineExceptForACreator) {
    Guion_Monaco();
    for (int modo : {TPageMenuAddress::kRespondeMotor, TPageMenuAddress::kParaCreador}) {
        M().llamadas.clear();
        auto* p = Abre(modo);
        Tecla(U'M');
        Tecla(U'O');
        Orden("resultListElementSelected");
        ASSERT_EQ(p->step, TPageMenuAddress::kCalle);
        Orden("cancel");
        // Back at the city, the typed city and its list come back.
        EXPECT_EQ(p->step, TPageMenuAddress::kCiudad);
        EXPECT_EQ(Texto(), "MO");
        EXPECT_EQ(Filas("ltbResult"), (std::vector<std::string>{"MONACO"}));
        EXPECT_EQ(Cuenta_Llamadas("EndAskGeoCode 0 kind 1 Monaco|MONACO||0"), 0);
        Orden("cancel");
        EXPECT_EQ(UI().TopPage(), base_);
        const int respuestas = static_cast<int>(std::count_if(M().llamadas.begin(), M().llamadas.end(), [](const std::string& l) {
            return l.rfind("EndAskGeoCode 0", 0) == 0;
        }));
        EXPECT_EQ(respuestas, modo == TPageMenuAddress::kRespondeMotor ? 1 : 0) << modo;
    }
}

TEST_F(Direccion, ModeFiveShowsThePlaceAndLeavesNoSlotPointingAtTheClosedPage) {
    Guion_Monaco();
    auto* p = Abre(TPageMenuAddress::kVerEnMapa);
    Tecla(U'M');
    Orden("resultListElementSelected");
    Orden("ok");
    EXPECT_EQ(Cuenta_Llamadas("ReCalcula MONACO"), 2);
    // The show-in-map page is over the closed address page, with its own copy of the place.
    EXPECT_EQ(UI().TopPage()->name, DString("pageShowInMap"));
    EXPECT_EQ(M().actual, &p->result);
    Cierra_Paginas(UI(), {app_->Splash(), app_->MainPage()});
    EXPECT_EQ(M().actual, nullptr);
}

TEST_F(Direccion, TheCountryChooserEnablesOkOnlyForAnotherCountryAndTheSearchStartsThere) {
    M().capacidades = 2;
    M().paises = {"France", "Monaco", "Spain"};
    M().pais_actual = 1;
    auto* p = Abre(TPageMenuAddress::kParaCreador);
    EXPECT_EQ(Etiqueta("btnChooseCountry"), "Monaco");
    Toca("btnChooseCountry");
    auto* c = dynamic_cast<TPageChooseCountry*>(UI().TopPage());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Filas(), (std::vector<std::string>{"France", "Monaco", "Spain"}));
    EXPECT_TRUE(Lista()->Item(1)->checked);
    EXPECT_FALSE(Activo("btnOk"));
    Toca_Fila(1);
    EXPECT_FALSE(Activo("btnOk")) << "the current country again";
    Toca_Fila(2);
    EXPECT_TRUE(Activo("btnOk"));
    EXPECT_TRUE(Lista()->Item(2)->checked);
    EXPECT_FALSE(Lista()->Item(1)->checked);
    Toca("btnOk");
    EXPECT_EQ(UI().TopPage(), p);
    EXPECT_EQ(Cuenta_Llamadas("SetDefaultCountry Spain"), 1);
    EXPECT_STREQ(p->result.pais.c_str(), "Spain");
    EXPECT_EQ(Etiqueta("btnChooseCountry"), "Spain");
    // A country the engine refuses leaves the page as it was.
    M().acepta_pais = false;
    Toca("btnChooseCountry");
    Toca_Fila(0);
    Toca("btnOk");
    EXPECT_STREQ(p->result.pais.c_str(), "Spain");
}

TEST_F(Direccion, WithoutACurrentCountryTheChooserHighlightsNothingAndOkWaits) {
    M().paises = {"France", "Monaco"};
    M().pais_actual = -1;
    auto* c = new TPageChooseCountry(*app_);
    UI().ShowPage(c, nullptr);
    Avanza(50);
    EXPECT_EQ(Lista()->selectedIndex, -1);
    EXPECT_FALSE(Lista()->Item(0)->checked || Lista()->Item(1)->checked);
    Orden("ok");
    EXPECT_EQ(UI().TopPage(), c);
    Toca_Fila(0);
    // The page is read before the engine deletes it.
    TPDAUIEngineCommand ok(nullptr, "ok");
    c->OnCommand(ok);
    EXPECT_TRUE(c->markedForClosing);
    EXPECT_STREQ(c->chosenCountry.c_str(), "France");
}

TEST_F(Direccion, CommandsTwoSeventyTwoAndSeventyEightNeedARoutingMap) {
    M().mapa_routing = false;
    app_->ExecuteUICommand(272, nullptr, -1, DString());
    Avanza(50);
    EXPECT_EQ(dynamic_cast<TPageMenuAddress*>(UI().TopPage()), nullptr);
    M().mapa_routing = true;
    for (int c : {272, 278}) {
        Cierra_Paginas(UI(), {base_, app_->Splash(), app_->MainPage()});
        UI().shuttingDown = 0;
        UI().ShowPage(base_, nullptr);
        app_->ExecuteUICommand(c, nullptr, -1, DString());
        Avanza(50);
        auto* p = dynamic_cast<TPageMenuAddress*>(UI().TopPage());
        ASSERT_NE(p, nullptr) << c;
        EXPECT_EQ(p->mode, c == 272 ? 0 : 1);
    }
}


TEST_F(Direccion, TheLocationChoosersAddressWayAnswersTheEngineWithTheTypedAddress) {
    Guion_Monaco();
    app_->AskGeocode("Go where?", 4, "");
    Avanza(20);
    auto* elige = dynamic_cast<TPageChooseLocation*>(UI().TopPage());
    ASSERT_NE(elige, nullptr);
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(elige->FindElementByName("lstItems", true));
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < l->NumItems(); ++i)
        if (l->Item(i)->tag == TPageChooseLocation::kDireccion) l->selectedIndex = i;
    Orden("ok");
    auto* p = dynamic_cast<TPageMenuAddress*>(UI().TopPage());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mode, TPageMenuAddress::kParaCreador);
    Tecla(U'M');
    Tecla(U'O');
    Orden("resultListElementSelected");
    M().llamadas.clear();
    Orden("ok");  // no street: the city itself
    EXPECT_EQ(UI().TopPage(), base_);
    // The address page's place came back to the chooser, which answered with it.
    EXPECT_EQ(M().llamadas, (std::vector<std::string>{"ClearGeocodeCache", "ReCalcula MONACO", "EndAskGeoCode 1 kind 1 Monaco|MONACO||0"}));
}

}  // namespace
