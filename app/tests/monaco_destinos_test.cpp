// The destination pages over the real engine with the demo map of Monaco, tried as a new user would,
// in a copy of the program folder on a headless screen: addresses typed key by key on the address
// page, judged against GDAL's own reading of the OpenStreetMap extract the map was made from.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/destinations/page_choose_location.h"
#include "app/pages/destinations/page_menu_address.h"
#include "app/pages/destinations/page_pois_nombre.h"
#include "app/shell/app_engine.h"
#include "engine/datos/datos_engine_hub.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "maps/mapa/mapa.h"
#include "app/shell/page_factory.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/dialogos_prueba.h"
#include "base/files/nom_fitx.h"
#include "base/strings/letras.h"
#include "base/tests/orden_prueba.h"
#include "comms/gps/replay_nmea.h"
#include "comms/tests/prueba_nmea.h"
#include "routing/tests/fixtures/routino.h"
#include "elements/geocode/geocode.h"
#include "elements/geocode/lista_geocodes.h"
#include "platform/files.h"
#include "base/services/servicios.h"
#include "tracks/ruta.h"
#include "ui/elements/box/box.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/text/textbox.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/window/ui_engine_wince.h"

namespace monaco_destinos {

namespace fs = std::filesystem;

const std::string kExtractoMonaco = QUORV_SOURCE "/data/osm/monaco.osm.pbf";

// A position as longitude and latitude in degrees.
struct TPunto {
    double lon = 0, lat = 0;
};

double Metros_Entre(TPunto a, TPunto b) {
    const double k = M_PI / 180 * 6371000.0;
    return std::hypot((a.lon - b.lon) * k * std::cos(a.lat * M_PI / 180), (a.lat - b.lat) * k);
}

// The point of a polyline nearest to p, on a plane through p.
TPunto Mas_Cercano(const std::vector<TPunto>& l, TPunto p) {
    TPunto mejor = l.empty() ? p : l[0];
    double d = 1e300;
    const double k = std::cos(p.lat * M_PI / 180);
    for (size_t i = 1; i < l.size(); ++i) {
        const double ax = (l[i - 1].lon - p.lon) * k, ay = l[i - 1].lat - p.lat;
        const double dx = (l[i].lon - l[i - 1].lon) * k, dy = l[i].lat - l[i - 1].lat;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0;
        const double x = ax + t * dx, y = ay + t * dy;
        if (std::hypot(x, y) < d) {
            d = std::hypot(x, y);
            mejor = {p.lon + x / k, p.lat + y};
        }
    }
    return mejor;
}

// The text of an OGR SQL query over the extract, as ogrinfo prints its features.
std::string Ogrinfo(const std::string& capa, const std::string& donde) {
    int estado = 0;
    const std::string orden = "ogrinfo -ro -q '" + kExtractoMonaco + "' -sql \"SELECT * FROM " + capa + " WHERE " +
                              donde + "\" 2>&1";
    const std::string salida = Ejecuta_Orden(orden, &estado);
    EXPECT_EQ(estado, 0) << orden << "\n" << salida;
    return salida;
}

// The coordinate pairs of the WKT geometries in ogrinfo's output, one list per geometry line.
std::vector<std::vector<TPunto>> Geometrias(const std::string& salida) {
    std::vector<std::vector<TPunto>> r;
    std::istringstream in(salida);
    std::string linea;
    while (std::getline(in, linea)) {
        const size_t a = linea.find('(');
        if (a == std::string::npos) continue;
        const std::string tipo = linea.substr(0, a);
        if (tipo.find("POINT") == std::string::npos && tipo.find("LINESTRING") == std::string::npos &&
            tipo.find("POLYGON") == std::string::npos)
            continue;
        std::vector<TPunto> puntos;
        std::string numeros = linea.substr(a);
        for (char& c : numeros)
            if (c == '(' || c == ')' || c == ',') c = ' ';
        std::istringstream n(numeros);
        TPunto p;
        while (n >> p.lon >> p.lat) puntos.push_back(p);
        if (!puntos.empty()) r.push_back(puntos);
    }
    return r;
}

TPunto Centroide(const std::vector<TPunto>& anillo) {
    TPunto c;
    for (const TPunto& p : anillo) {
        c.lon += p.lon / anillo.size();
        c.lat += p.lat / anillo.size();
    }
    return c;
}

// An address of the extract: the node's position, or the centroid of the building that carries it.
struct TDireccionOSM {
    std::string calle, numero;
    std::vector<TPunto> posiciones;
    std::vector<std::vector<TPunto>> calles;  // the ways of its street
};

// A text as an OGR SQL string literal's contents: its quotes doubled.
std::string Literal_SQL(const std::string& t) {
    std::string r;
    for (char c : t) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r;
}

TDireccionOSM Lee_Direccion_OSM(const std::string& nombre_calle, const std::string& numero) {
    TDireccionOSM d{nombre_calle, numero, {}, {}};
    const std::string calle = Literal_SQL(nombre_calle);
    const std::string donde = "other_tags LIKE '%\\\"addr:street\\\"=>\\\"" + calle +
                              "\\\"%' AND other_tags LIKE '%\\\"addr:housenumber\\\"=>\\\"" + numero +
                              "\\\"%' AND other_tags LIKE '%\\\"addr:city\\\"%'";
    for (const auto& g : Geometrias(Ogrinfo("points", donde))) d.posiciones.push_back(g[0]);
    for (const auto& g : Geometrias(Ogrinfo("multipolygons", donde))) d.posiciones.push_back(Centroide(g));
    d.calles = Geometrias(Ogrinfo("lines", "name = '" + calle + "'"));
    return d;
}

// How far a found position lies from the address: from the nearest of its positions, or from the
// point of its street nearest to one of them.
double Metros_A_Direccion(const TDireccionOSM& d, TPunto p) {
    double m = 1e300;
    for (const TPunto& a : d.posiciones) {
        m = std::min(m, Metros_Entre(a, p));
        for (const auto& via : d.calles) m = std::min(m, Metros_Entre(Mas_Cercano(via, a), p));
    }
    return m;
}

// The address the inspection command finds for "STREET NUMBER": country|city|street|number.
struct TDireccionQuorv {
    bool hallada = false;
    TPunto p;
    std::string pais, ciudad, calle, numero;
};

TDireccionQuorv Quorv_Address(const std::string& texto) {
    int estado = 0;
    const std::string s = Ejecuta_Orden(std::string("'" QUORV_DIST "/quorv' address '" QUORV_DIST
                                                    "/maps/demo/monaco.mpvf' \"") +
                                            texto + "\" 2>&1",
                                        &estado);
    TDireccionQuorv r;
    std::istringstream in(s);
    std::string palabra, tipo, resto;
    if (!(in >> palabra >> r.p.lat >> r.p.lon >> tipo) || palabra != "addr") return r;
    std::getline(in, resto);
    resto.erase(0, resto.find_first_not_of(' '));
    std::vector<std::string> campos;
    std::istringstream c(resto);
    std::string campo;
    while (std::getline(c, campo, '|')) campos.push_back(campo);
    if (campos.size() < 4) return r;
    r.pais = campos[0];
    r.ciudad = campos[1];
    r.calle = campos[2];
    r.numero = campos[3];
    r.hallada = true;
    return r;
}

// The code points of a UTF-8 text, upper-cased for the two-byte Latin letters the addresses use.
std::u32string Mayusculas_U32(const std::string& s) {
    std::u32string r;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        int n = 1;
        if (c >= 0xF0) cp = c & 0x07, n = 4;
        else if (c >= 0xE0) cp = c & 0x0F, n = 3;
        else if (c >= 0xC0) cp = c & 0x1F, n = 2;
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (cp >= U'a' && cp <= U'z') cp -= 32;
        else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) cp -= 32;
        r += cp;
    }
    return r;
}

// The program folder's copy, with the receiver on COM1, the slave of a pseudo-terminal (a missing
// port would stop the run with its message box), and Monaco as the country the address search
// starts in.
std::string Copia_Carpeta_Programa(const char* prefijo, const std::string& puerto) {
    const std::string t = Copia_Programa(prefijo, true);
    if (t.empty()) return t;
    std::ofstream(fs::path(t) / "gps.ini", std::ios::app)
        << "[LinuxSerial]\nCOM1=" << puerto << "\n[Com]\ntotal_puertos=1\nconfig0=1,0,0,4800,-2,-2,0,0.0,NMEA,1\n"
        << "[Mapa]\nDefaultCountry=Monaco\n";
    return t;
}

// The page's name and the labels it shows, for a failure's message.
std::string Textos(TPDAUIEngineElement* e) {
    if (!e) return "(none)";
    std::string r = e->name.c_str();
    if (!e->label.IsEmpty()) r += std::string(" \"") + e->label.c_str() + "\"";
    if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(e))
        for (int i = 0; i < b->GetNumChildren(); ++i) r += " [" + Textos(b->GetChildAt(i)) + "]";
    return r;
}

class MonacoDestinos : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string e;
        ASSERT_TRUE(pty_.Abre(e)) << e;
        carpeta_ = Copia_Carpeta_Programa("monaco_destinos_", pty_.Esclavo());
        ASSERT_FALSE(carpeta_.empty());
        anterior_ = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(carpeta_.c_str());
        TStringNomFitx::Set_this_Path_de_AppData(carpeta_.c_str());
        TZelnorApp::Instala_Servicios(true);
        engine_ = std::make_unique<TAppEngine>();
        TOpcionesApp o;
        o.ventana.backend = plat::VENTANA_HEADLESS;
        o.ventana.reloj = &reloj_;
        o.ventana.ancho_pantalla = 480;
        o.ventana.alto_pantalla = 640;
        o.ancho = 480;
        o.alto = 640;
        o.lecturas_completas = true;
        // The test taps what it means to; a question of the engine's own nobody answers.
        o.sin_persona = true;
        app_ = std::make_unique<TZelnorAppWinCE>(*engine_, factory_, o);
        ASSERT_TRUE(app_->Init());
        for (int i = 0; i < 300 && !(app_->Engine_Listo() && app_->MainPage()); ++i) Avanza(100);
        ASSERT_TRUE(app_->Engine_Listo());
        ASSERT_NE(app_->MainPage(), nullptr);
        // The pages open over a plain page, as over the map page.
        base_ = new TPaginaTestigo;
        UI().ShowPage(base_, nullptr);
        // The demo map in the data hub's map set, as the program's own map folder offers it.
        TDatos_QuorvGPS* hub = Hub_Engine(engine_->Interfaz().Datos());
        ASSERT_NE(hub, nullptr);
        DString error;
        ASSERT_NE(hub->Abre_Mapa(TStringNomFitx((carpeta_ + "/maps/demo/monaco.mpvf").c_str()), error, false, nullptr),
                  nullptr)
            << error.c_str();
        Avanza(500);
    }
    void TearDown() override {
        if (app_ && app_->UI()) Cierra_Paginas(*app_->UI(), {app_->Splash(), app_->MainPage()});
        app_.reset();
        engine_.reset();
        TZelnorApp::Retira_Servicios();
        TStringNomFitx::Set_this_Path_de_AppData("");
        plat::Set_Carpeta_Programa(anterior_.c_str());
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    TPDAUIEngineWinCE& UI() { return *app_->UI(); }
    plat::TVentanaUI& Ventana() { return *app_->UI()->Window(); }
    void Avanza(unsigned ms) {
        auto bombea = [&] {
            plat::TMensaje m;
            while (Ventana().Peek(m, true)) Ventana().Dispatch(m);
            UI().CloseMarkedPages();
        };
        bombea();
        for (unsigned t = 0; t < ms; t += 10) {
            reloj_.Avanza(10);
            bombea();
        }
    }
    void Orden(const char* comando) {
        TPDAUIEngineCommand c(nullptr, comando);
        UI().TopPage()->OnCommand(c);
        Avanza(20);
    }
    void Toca(TPDAUIEngineElement* e) {
        const TRectIG r = e->GetScreenRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Ventana().Entrada_Boton(0, true, x, y);
        Ventana().Entrada_Boton(0, false, x, y);
        Avanza(50);
    }
    std::string Texto() {
        auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(UI().TopPage()->FindElementByName("txtValue", true));
        return t ? t->text.c_str() : "";
    }
    // Taps each character's key on the address page's keyboard, which must offer it; the text
    // grows by that character.
    void Teclea(const std::string& texto) {
        auto* teclado =
            dynamic_cast<TPDAUIEngineElementKeyboardBox*>(UI().TopPage()->FindElementByName("kbdKeyboardBox", true));
        ASSERT_NE(teclado, nullptr);
        for (char32_t c : Mayusculas_U32(texto)) {
            TPDAUIEngineElementButton* tecla = nullptr;
            for (TPDAUIEngineElementButton* t : teclado->Teclas())
                if (t->visible && static_cast<char32_t>(TPDAUIEngineElementKeyboardBox::CodigoDe(t)) == c) tecla = t;
            const std::string antes = Texto();
            if (tecla) {
                std::string activas;
                for (TPDAUIEngineElementButton* t : teclado->Teclas())
                    if (t->enabled) activas += static_cast<char>(TPDAUIEngineElementKeyboardBox::CodigoDe(t) & 0x7F);
                ASSERT_TRUE(tecla->enabled) << "key " << static_cast<uint32_t>(c) << " after \"" << antes << "\"; enabled "
                                            << activas << "; " << Textos(UI().TopPage());
                Toca(tecla);
            } else {
                // A letter has its key on the letters view, the map's own letters included; a
                // character of another view (the space, a sign) goes as its key command.
                std::string teclas;
                for (TPDAUIEngineElementButton* t : teclado->Teclas()) teclas += t->label.c_str();
                ASSERT_FALSE(Unicode_Minuscula(c) != c) << "no key for " << static_cast<uint32_t>(c) << " among " << teclas;
                Orden(("key" + std::to_string(static_cast<uint32_t>(c))).c_str());
            }
            ASSERT_GT(Texto().size(), antes.size()) << "key " << static_cast<uint32_t>(c) << " after \"" << antes << "\"";
        }
    }
    // Highlights the result row whose label is the text, in capitals.
    void Elige_Fila(const std::string& texto) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(UI().TopPage()->FindElementByName("ltbResult", true));
        ASSERT_NE(l, nullptr);
        const std::u32string buscado = Mayusculas_U32(texto);
        std::string filas;
        for (int i = 0; i < l->NumItems(); ++i) {
            if (Mayusculas_U32(l->Item(i)->label.c_str()) == buscado) {
                l->selectedIndex = i;
                Orden("resultListElementSelected");
                return;
            }
            filas += std::string(l->Item(i)->label.c_str()) + "; ";
        }
        FAIL() << texto << " not among " << filas;
    }

    // City, street and number typed on the address page on top, each step's row chosen, then OK.
    void Teclea_Direccion(const TDireccionQuorv& q) {
        auto* p = dynamic_cast<TPageMenuAddress*>(UI().TopPage());
        ASSERT_NE(p, nullptr) << Textos(UI().TopPage());
        Teclea(q.ciudad);
        Elige_Fila(q.ciudad);
        ASSERT_EQ(p->step, TPageMenuAddress::kCalle);
        Teclea(q.calle);
        Elige_Fila(q.calle);
        ASSERT_EQ(p->step, TPageMenuAddress::kNumero);
        Teclea(q.numero);
        Orden("ok");
        Avanza(200);
        EXPECT_NE(UI().TopPage(), p) << Textos(UI().TopPage());
    }

    // The moving map started, as its command starts it, reading the receiver on COM1 while the
    // fixes of the demo folder's log are written into the port; back once the moving map has its
    // own place, the address at the present position, which the fixes give it.
    void Conduce(const std::string& nmea) {
        std::vector<TFixNMEA> fixes;
        int64_t dia = 0;
        std::string error;
        ASSERT_TRUE(Lee_Log_NMEA(carpeta_ + "/maps/demo/" + nmea, fixes, dia, error)) << error;
        ASSERT_NO_FATAL_FAILURE(Conduce(fixes));
    }
    void Conduce(const std::vector<TFixNMEA>& fixes) {
        ASSERT_FALSE(fixes.empty());
        app_->ExecuteUICommand(201, nullptr, -1, DString());
        Avanza(100);
        pty_.Inicia(fixes, 100, 1.0);
        TDatos_QuorvGPS* hub = Hub();
        ASSERT_NE(hub, nullptr);
        auto con_lugar = [&] {
            TDatosMovilMovingMap* m = hub->fleet.Movil_Propio();
            return m && m->geocode && m->geocode->posicion.Es_Valido();
        };
        for (int i = 0; i < 300 && !con_lugar(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Avanza(100);
        }
        ASSERT_TRUE(con_lugar()) << pty_.Escritos() << " fixes written";
    }
    TDatos_QuorvGPS* Hub() { return Hub_Engine(engine_->Interfaz().Datos()); }
    std::string Registro() {
        std::ifstream f(fs::path(carpeta_) / "quorvgps_log.txt");
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    TReplayPty pty_;
    plat::TRelojPruebaVentana reloj_;
    std::unique_ptr<TAppEngine> engine_;
    TAppPageFactory factory_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    TPaginaTestigo* base_ = nullptr;
    std::string carpeta_, anterior_;
};

// Three addresses of the extract, each typed on the address page as the inspection command names
// it; OK sets the destination near the address's own position or the point of its street nearest it.
TEST_F(MonacoDestinos, ThreeAddressesTypedKeyByKeyGiveADestinationAtTheirPositionInTheExtract) {
    const struct {
        const char* calle;
        const char* numero;
    // Numbers the map's streets carry: the address page refuses one its street does not (the
    // extract's Rue du Ténao 1, an embassy's address, is not among the map's numbers of the street).
    } casos[] = {{"Boulevard d'Italie", "54"}, {"Avenue de l'Annonciade", "17"}, {"Quai Antoine 1er", "6"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.calle) + " " + c.numero);
        const TDireccionOSM osm = Lee_Direccion_OSM(c.calle, c.numero);
        ASSERT_FALSE(osm.posiciones.empty()) << "ogrinfo found no such address";
        ASSERT_FALSE(osm.calles.empty()) << "ogrinfo found no such street";
        const TDireccionQuorv q = Quorv_Address(std::string(c.calle) + " " + c.numero);
        ASSERT_TRUE(q.hallada);
        ASSERT_EQ(q.numero, c.numero);
        ASSERT_EQ(UI().TopPage(), base_) << Textos(UI().TopPage());
        app_->ExecuteUICommand(272, nullptr, -1, DString());
        Avanza(100);
        ASSERT_NO_FATAL_FAILURE(Teclea_Direccion(q));
        TGeoCode destino;
        ASSERT_TRUE(engine_->Geocode(destino, 6));
        const TPunto d{destino.posicion.Lon_Grados(), destino.posicion.Lat_Grados()};
        EXPECT_LT(Metros_A_Direccion(osm, d), 25.0) << d.lat << " " << d.lon;
    }
}


// The courthouse found by its name among the map's POIs and gone to: the destination lies at its
// node in the extract.
TEST_F(MonacoDestinos, TheCourthouseFoundByNameIsTheDestinationAtItsNode) {
    const auto nodos = Geometrias(Ogrinfo("points", "name = 'Palais de Justice'"));
    ASSERT_EQ(nodos.size(), 1u) << "ogrinfo found no single courthouse node";
    const TPunto nodo = nodos[0][0];
    app_->ExecuteUICommand(2528, nullptr, -1, DString());
    Avanza(100);
    // The first run asks for the category: the whole POI tree.
    if (auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage())) {
        auto* nombre = dynamic_cast<TPageMenuPOISByName*>(UI().PageAt(UI().NumPages() - 2));
        ASSERT_NE(nombre, nullptr) << Textos(UI().TopPage());
        arbol->chosen = arbol->root;
        arbol->Close(1);
        Avanza(100);
    }
    auto* p = dynamic_cast<TPageMenuPOISByName*>(UI().TopPage());
    ASSERT_NE(p, nullptr) << Textos(UI().TopPage());
    for (char32_t c : Mayusculas_U32("Palais de J")) Orden(("key" + std::to_string(static_cast<uint32_t>(c))).c_str());
    Orden("searchElements");
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItems", true));
    ASSERT_NE(l, nullptr);
    std::string filas;
    for (int i = 0; i < l->NumItems(); ++i) {
        filas += std::string(l->Item(i)->label.c_str()) + "; ";
        if (std::string(l->Item(i)->label.c_str()).rfind("Palais de Justice", 0) == 0) l->selectedIndex = i;
    }
    ASSERT_GE(l->selectedIndex, 0) << filas;
    Orden("listboxSelectedIndexChanged");
    Orden("ok");
    Avanza(200);
    if (auto* detalles = dynamic_cast<TPageMenuPOISByNameDetails*>(UI().TopPage())) {
        auto* d = dynamic_cast<TPDAUIEngineElementListBox*>(detalles->FindElementByName("lstItems", true));
        ASSERT_TRUE(d && d->NumItems() > 0);
        d->selectedIndex = 0;
        Orden("listboxSelectedIndexChanged");
        Orden("ok");
        Avanza(200);
    }
    EXPECT_EQ(UI().TopPage(), base_) << Textos(UI().TopPage());
    TGeoCode destino;
    ASSERT_TRUE(engine_->Geocode(destino, 6));
    const TPunto d{destino.posicion.Lon_Grados(), destino.posicion.Lat_Grados()};
    EXPECT_LT(Metros_Entre(nodo, d), 25.0) << d.lat << " " << d.lon;
}

// Typing a POI's name: each key keeps the keyboard's keys (the one tapped is not deleted under its
// own tap) and leaves enabled only the letters some name goes on with.
TEST_F(MonacoDestinos, ThePOINameKeysStayAndOfferOnlyTheLettersThatFollow) {
    app_->ExecuteUICommand(2528, nullptr, -1, DString());
    Avanza(100);
    if (auto* arbol = dynamic_cast<TPageArbolDeDatos*>(UI().TopPage())) {
        arbol->chosen = arbol->root;
        arbol->Close(1);
        Avanza(100);
    }
    auto* p = dynamic_cast<TPageMenuPOISByName*>(UI().TopPage());
    ASSERT_NE(p, nullptr) << Textos(UI().TopPage());
    auto* teclado = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(p->FindElementByName("kbbKeyboardBox", true));
    ASSERT_NE(teclado, nullptr);
    const std::vector<TPDAUIEngineElementButton*> antes = teclado->Teclas();
    ASSERT_FALSE(antes.empty());
    for (char32_t c : Mayusculas_U32("Palais de J")) {
        Orden(("key" + std::to_string(static_cast<uint32_t>(c))).c_str());
        EXPECT_EQ(teclado->Teclas(), antes) << "the keys were made again after " << uint32_t(c);
    }
    // Only "Palais de Justice" goes on from "PALAIS DE J": U, and not Q.
    int u = 0, q = 0;
    for (TPDAUIEngineElementButton* t : teclado->Teclas()) {
        const uint32_t c = TPDAUIEngineElementKeyboardBox::CodigoDe(t);
        if (c == 'U') u += t->enabled ? 1 : -1;
        if (c == 'Q') q += t->enabled ? 1 : -1;
    }
    EXPECT_EQ(u, 1);
    EXPECT_EQ(q, -1);
}

// Three addresses added to the itinerary through the location chooser's address way, with the
// receiver on the port driving through Monaco: each stop shows its distance and time from the
// present position once the itinerary thread has run.
TEST_F(MonacoDestinos, TheItineraryTimesItsStopsFromThePresentPositionOfTheDrive) {
    ASSERT_NO_FATAL_FAILURE(Conduce("monaco_drive.nmea"));

    const char* const textos[] = {"Boulevard d'Italie 54", "Avenue de l'Annonciade 17", "Quai Antoine 1er 6"};
    TDireccionQuorv q[3];
    for (int k = 0; k < 3; ++k) {
        q[k] = Quorv_Address(textos[k]);
        ASSERT_TRUE(q[k].hallada) << textos[k];
    }
    app_->ExecuteUICommand(2465, nullptr, -1, DString());
    Avanza(100);
    TPDAUIEngineElementPage* itinerario = UI().TopPage();
    ASSERT_EQ(itinerario->name, DString("pageMenuItinerary")) << Textos(itinerario);
    for (const TDireccionQuorv& d : q) {
        SCOPED_TRACE(d.calle + " " + d.numero);
        Orden("add");
        auto* elige = UI().TopPage();
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(elige->FindElementByName("lstItems", true));
        ASSERT_NE(l, nullptr) << Textos(elige);
        for (int i = 0; i < l->NumItems(); ++i)
            if (l->Item(i)->tag == TPageChooseLocation::kDireccion) l->selectedIndex = i;
        Orden("ok");
        ASSERT_NO_FATAL_FAILURE(Teclea_Direccion(d));
        Avanza(200);
        ASSERT_EQ(UI().TopPage(), itinerario) << Textos(UI().TopPage());
    }
    TListaGeoCodes* lista = engine_->GetMyDestinations(1);
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->Num_GeoCodes(), 3);
    // The thread times every stop: a time of its own, not "not yet" (-1) nor "no route" (-2).
    auto cronometradas = [&] {
        for (int i = 0; i < 3; ++i)
            if (!lista->GeoCode(i) || lista->GeoCode(i)->tiempo < 0) return false;
        return true;
    };
    for (int i = 0; i < 300 && !cronometradas(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Avanza(100);
    }
    ASSERT_TRUE(cronometradas());
    Orden("refresh");
    const std::string filas = Textos(itinerario);
    for (int i = 0; i < 3; ++i) {
        DString d, t;
        lista->FormateaDistancia(i, d);
        lista->FormateaTiempo(i, t);
        EXPECT_NE(filas.find(std::string(d.c_str()) + ", " + t.c_str()), std::string::npos) << filas;
    }
    pty_.Para();
}

// With the on-road mode, an address chosen on the address page during the drive is reached over the
// streets of the one Monaco map: the mobile follows a calculated route, no longer a straight line,
// that starts at the present position and ends by the address, and no routing error is logged.
TEST_F(MonacoDestinos, AnAddressChosenInOnRoadModeIsReachedAlongTheStreets) {
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    ASSERT_NO_FATAL_FAILURE(Conduce("monaco_drive.nmea"));
    const TDireccionQuorv q = Quorv_Address("Avenue de l'Annonciade 17");
    ASSERT_TRUE(q.hallada);
    app_->ExecuteUICommand(272, nullptr, -1, DString());
    Avanza(100);
    ASSERT_NO_FATAL_FAILURE(Teclea_Direccion(q));
    TDatosMovilMovingMap* m = Hub()->fleet.Movil_Propio();
    ASSERT_NE(m, nullptr);
    auto* ruta = dynamic_cast<TRuta*>(m->route);
    ASSERT_NE(ruta, nullptr) << Registro();
    EXPECT_TRUE(ruta->Tiene_Camino());
    ASSERT_GT(ruta->Num_Balizas(), 2);
    const TPuntoCoord& fin = ruta->GetBaliza(ruta->Num_Balizas() - 1)->coord;
    EXPECT_LT(Metros_Entre({fin.Lon_Grados(), fin.Lat_Grados()}, q.p), 60.0);
    EXPECT_EQ(Registro().find("Error Routing"), std::string::npos) << Registro();
    pty_.Para();
}

// With the on-road mode, a point of the map the demo drive does not lead to (by Rue Malbousquet,
// up from Boulevard Charles III, where the drive bears right to the port): the drive leaves the
// route, the route is calculated again from where the car is within the delay the settings give,
// and guidance goes on along the new route to the same destination.
TEST_F(MonacoDestinos, LeavingTheRouteRecalculatesItFromThePresentPositionToTheSameDestination) {
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    ASSERT_NO_FATAL_FAILURE(Conduce("monaco_drive.nmea"));
    const TPunto objetivo{7.4162042, 43.7370153};
    TGeoCode lugar;
    lugar.posicion.Grados_a_Coord(TPuntoGrados(objetivo.lon, objetivo.lat));
    engine_->Moving_Map_Goto_Geocode(lugar);
    Avanza(200);
    TDatosMovilMovingMap* m = Hub()->fleet.Movil_Propio();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(dynamic_cast<TRuta*>(m->route), nullptr) << Registro();
    // The drive goes on to the port and off the route: a recalculation is activated.
    auto recalculada = [&] { return Registro().find("Activando ruta recalculada") != std::string::npos; };
    for (int i = 0; i < 3000 && !recalculada() && pty_.Escritos() < 230; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Avanza(50);
    }
    ASSERT_TRUE(recalculada()) << pty_.Escritos() << " fixes written\n" << Registro();
    Avanza(50);
    auto* ruta = dynamic_cast<TRuta*>(m->route);
    ASSERT_NE(ruta, nullptr);
    ASSERT_TRUE(ruta->Tiene_Camino());
    ASSERT_GT(ruta->Num_Balizas(), 2);
    // It starts by the car and still ends by the point.
    TPuntoCoord aqui;
    m->Ultimo(aqui);
    const TPuntoCoord& inicio = ruta->GetBaliza(0)->coord;
    const TPuntoCoord& fin = ruta->GetBaliza(ruta->Num_Balizas() - 1)->coord;
    EXPECT_LT(Metros_Entre({inicio.Lon_Grados(), inicio.Lat_Grados()}, {aqui.Lon_Grados(), aqui.Lat_Grados()}), 150.0);
    EXPECT_LT(Metros_Entre({fin.Lon_Grados(), fin.Lat_Grados()}, objetivo), 60.0);
    EXPECT_EQ(Registro().find("Error Routing"), std::string::npos) << Registro();
    pty_.Para();
}

// A car standing at a place: a fix a second, as a receiver gives them.
std::vector<TFixNMEA> Parado_En(TPunto p, int segundos) {
    std::vector<TFixNMEA> r;
    const double lat = std::fabs(p.lat), lon = std::fabs(p.lon);
    char la[32], lo[32];
    std::snprintf(la, sizeof la, "%02d%07.4f,%c", int(lat), (lat - int(lat)) * 60, p.lat < 0 ? 'S' : 'N');
    std::snprintf(lo, sizeof lo, "%03d%07.4f,%c", int(lon), (lon - int(lon)) * 60, p.lon < 0 ? 'W' : 'E');
    for (int i = 0; i < segundos; ++i) {
        char hora[16];
        std::snprintf(hora, sizeof hora, "12%02d%02d.00", i / 60 % 60, i % 60);
        TFixNMEA f;
        f.ms = 1000LL * i;
        auto sin_fin = [](std::string t) { return t.substr(0, t.size() - 2); };
        f.frases.push_back(sin_fin(Con_Checksum(std::string("GPRMC,") + hora + ",A," + la + "," + lo + ",0.0,0.0,281226,,,A")));
        f.frases.push_back(sin_fin(Con_Checksum(std::string("GPGGA,") + hora + "," + la + "," + lo + ",1,08,1.0,40.0,M,47.0,M,,")));
        r.push_back(f);
    }
    return r;
}

// Twenty destinations (addresses, POIs and points of the map) from three places of Monaco, each
// reached through the program's own navigation call as the destination pages make it, on the car's
// shortest profile: the route the mobile follows is as long as Routino's shortest motorcar route
// between the same two ends, measured by Planimeter, within 2 % either way.
TEST_F(MonacoDestinos, TwentyDestinationsFromThreePlacesAreRoutedAsLongAsRoutinosShortestRoute) {
    const std::string juez = carpeta_ + "/routino";
    fs::create_directories(juez);
    const std::string preparada = prueba_routino::Prepara(juez, kExtractoMonaco);
    ASSERT_EQ(preparada, "");
    TConfig& c = *Config();
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    c.OffRoadOnRoadMode = 1;
    c.Vehicle_Type = 2;
    c.Algorithm_Shortest_Route = 0;  // 0 the shortest route, 1 the fastest
    c.Show_Route_Overview = 0;

    struct TDestino {
        std::string que;
        TPunto p;
    };
    std::vector<TDestino> destinos;
    for (const char* texto : {"Rue du Ténao 1", "Avenue de l'Annonciade 17", "Quai Antoine 1er 6",
                              "Avenue Princesse Grace 10", "Boulevard d'Italie 30", "Rue Imberty 12",
                              "Avenue Albert II 25", "Avenue des Papalins 8"}) {
        const TDireccionQuorv q = Quorv_Address(texto);
        ASSERT_TRUE(q.hallada) << texto;
        destinos.push_back({texto, q.p});
    }
    // The POIs nearest three places, as the map's own POI search lists them.
    const struct {
        int categoria;
        TPunto cerca;
    } pois[] = {{304, {7.4246, 43.7384}}, {304, {7.4190, 43.7280}}, {304, {7.4330, 43.7450}},
                {304, {7.4280, 43.7400}}, {304, {7.4130, 43.7310}}, {304, {7.4200, 43.7330}}};
    for (const auto& k : pois) {
        int estado = -1;
        char orden[512];
        std::snprintf(orden, sizeof orden, "'%s/quorv' map pois '%s/maps/demo/monaco.mpvf' %d %.6f %.6f", carpeta_.c_str(),
                      carpeta_.c_str(), k.categoria, k.cerca.lat, k.cerca.lon);
        const std::string salida = Ejecuta_Orden(orden, &estado);
        ASSERT_EQ(estado, 0) << salida;
        std::istringstream in(salida);
        bool hallado = false;
        for (std::string l; std::getline(in, l) && !hallado;) {
            std::istringstream w(l);
            std::string tipo, nombre;
            TPunto p;
            double d = 0;
            int capa = 0;
            if (!(w >> tipo >> p.lat >> p.lon >> d >> capa) || tipo != "poi") continue;
            std::getline(w >> std::ws, nombre);
            bool repetido = false;
            for (const TDestino& x : destinos) repetido = repetido || Metros_Entre(x.p, p) < 1.0;
            if (repetido) continue;
            destinos.push_back({"POI " + nombre, p});
            hallado = true;
        }
        ASSERT_TRUE(hallado) << salida;
    }
    for (const TPunto& p : {TPunto{7.4162042, 43.7370153}, TPunto{7.4217, 43.7316}, TPunto{7.4265, 43.7437},
                            TPunto{7.4309, 43.7393}, TPunto{7.4150, 43.7295}, TPunto{7.4245, 43.7345}})
        destinos.push_back({"point " + std::to_string(p.lat) + " " + std::to_string(p.lon), p});
    ASSERT_EQ(destinos.size(), 20u);

    // Places on the roads: Fontvieille, the casino square, Avenue Princesse Grace by Larvotto.
    const TPunto salidas[] = {{7.4155, 43.7290}, {7.42706, 43.73947}, {7.4331, 43.7465}};
    struct TMedida {
        std::string que;
        double metros;
    };
    std::vector<TMedida> medidas;
    std::vector<std::vector<prueba_routino::TPuntoRoutino>> caminos;
    bool movil_en_marcha = false;
    for (const TPunto& salida : salidas) {
        SCOPED_TRACE("from " + std::to_string(salida.lat) + " " + std::to_string(salida.lon));
        const std::vector<TFixNMEA> parado = Parado_En(salida, 3600);
        if (!movil_en_marcha) {
            ASSERT_NO_FATAL_FAILURE(Conduce(parado));
            movil_en_marcha = true;
        } else {
            pty_.Para();
            pty_.Espera();
            pty_.Inicia(parado, 100, 1.0);
        }
        TDatosMovilMovingMap* m = Hub()->fleet.Movil_Propio();
        ASSERT_NE(m, nullptr);
        // The car stands at the place once its fixes have come.
        auto alli = [&] {
            TPuntoCoord aqui;
            m->Ultimo(aqui);
            return aqui.Rellenado() && Metros_Entre({aqui.Lon_Grados(), aqui.Lat_Grados()}, salida) < 5.0;
        };
        for (int i = 0; i < 500 && !alli(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Avanza(50);
        }
        ASSERT_TRUE(alli()) << pty_.Escritos() << " fixes written";
        for (const TDestino& d : destinos) {
            SCOPED_TRACE(d.que);
            TGeoCode lugar;
            lugar.posicion.Grados_a_Coord(TPuntoGrados(d.p.lon, d.p.lat));
            engine_->Moving_Map_Goto_Geocode(lugar);
            Avanza(100);
            auto* ruta = dynamic_cast<TRuta*>(m->route);
            ASSERT_NE(ruta, nullptr) << Registro();
            ASSERT_TRUE(ruta->Tiene_Camino());
            const int n = ruta->Num_Balizas();
            ASSERT_GE(n, 2);
            const TPuntoCoord& a = ruta->GetBaliza(0)->coord;
            const TPuntoCoord& b = ruta->GetBaliza(n - 1)->coord;
            ASSERT_LT(Metros_Entre({b.Lon_Grados(), b.Lat_Grados()}, d.p), 100.0);
            // Routino from the one end to the other, from and to the nearest roads, as the route
            // goes; the route's straight ends to a place off the road are the same on both sides.
            const prueba_routino::TPuntoRoutino desde{a.Lat_Grados(), a.Lon_Grados()}, hasta{b.Lat_Grados(), b.Lon_Grados()};
            std::vector<prueba_routino::TPuntoRoutino> camino;
            ASSERT_TRUE(prueba_routino::Ruta(juez, "shortest", desde, hasta, camino, 100.0))
                << "Routino finds no motorcar route between the route's ends " << a.Lat_Grados() << " "
                << a.Lon_Grados() << " and " << b.Lat_Grados() << " " << b.Lon_Grados();
            camino.insert(camino.begin(), desde);
            camino.push_back(hasta);
            char que[200];
            std::snprintf(que, sizeof que, "%s from %.6f %.6f (%.7f %.7f to %.7f %.7f)", d.que.c_str(), salida.lat,
                          salida.lon, a.Lat_Grados(), a.Lon_Grados(), b.Lat_Grados(), b.Lon_Grados());
            medidas.push_back({que, ruta->Distancia_Total()});
            caminos.push_back(camino);
        }
    }
    pty_.Para();
    std::string error;
    const std::vector<double> largos = prueba_routino::Largos(juez, caminos, error);
    ASSERT_EQ(largos.size(), medidas.size()) << error;
    for (size_t i = 0; i < medidas.size(); ++i) {
        const double d = (medidas[i].metros - largos[i]) / largos[i];
        EXPECT_LE(std::fabs(d), 0.02) << medidas[i].que << ": " << medidas[i].metros << " m, Routino's " << largos[i]
                                      << " m";
    }
    EXPECT_EQ(Registro().find("Error Routing"), std::string::npos) << Registro();
}

}  // namespace monaco_destinos
