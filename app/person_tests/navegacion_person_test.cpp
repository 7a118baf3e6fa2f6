// A person who drives through Monaco with the program on the dashboard: the demo drive replays into
// the moving map, an address is typed on the address page and OK taken, and the program guides over
// the streets, as the window and the sound output show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/person_tests/persona.h"
#include "base/tests/orden_prueba.h"

namespace fs = std::filesystem;

namespace {

std::string Lee_Texto(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts of the top page's visible elements, for a failure's message.
std::string Textos_Arriba(const TPersona& p) {
    std::string t;
    const std::vector<TElementoVivo> v = p.Elementos();
    const int arriba = v.empty() ? -1 : v.back().pagina;
    for (const TElementoVivo& x : v)
        if (x.pagina == arriba && x.visible && (!x.texto.empty() || !x.id.empty()))
            t += "[" + x.tag + " " + x.id + " " + x.texto + "] ";
    return t;
}

// Each character typed by a tap on the key of the address page's keyboard that shows it.
::testing::AssertionResult Teclea(TPersona& p, const std::string& texto) {
    for (char c : texto) {
        // The keyboard's space key shows "_".
        const std::string tecla(1, c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (!p.Toca([&](const TElementoVivo& x) { return x.tag == "button" && x.texto == tecla; }, 5000))
            return ::testing::AssertionFailure() << "no key " << tecla << ": " << Textos_Arriba(p);
    }
    return ::testing::AssertionSuccess();
}

// The words a route's steps say, in the itinerary's order, as the inspection tool gives them for
// the car's fastest profile (profile 6, the one on-road guidance reads).
std::vector<std::string> Palabras_Ruta(const std::string& carpeta, double lat1, double lon1, double lat2,
                                       double lon2, std::string& salida) {
    char orden[512];
    std::snprintf(orden, sizeof orden, "'%s/quorv' route '%s/maps/demo/monaco.mpvf' %.7f %.7f %.7f %.7f --fastest --vehicle 6 --detail",
                  carpeta.c_str(), carpeta.c_str(), lat1, lon1, lat2, lon2);
    int estado = -1;
    salida = Ejecuta_Orden(orden, &estado);
    std::vector<std::string> r;
    if (estado != 0) return r;
    std::istringstream in(salida);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("word ", 0) == 0) r.push_back(l.substr(5));
    return r;
}

// The position "quorv address" gives for an address of the map.
bool Posicion_Direccion(const std::string& carpeta, const std::string& texto, double& lat, double& lon) {
    int estado = -1;
    const std::string s = Ejecuta_Orden("'" + carpeta + "/quorv' address '" + carpeta + "/maps/demo/monaco.mpvf' \"" + texto + "\"", &estado);
    std::istringstream in(s);
    std::string palabra;
    return estado == 0 && in >> palabra >> lat >> lon && palabra == "addr";
}

// The first fix of an NMEA log, as degrees.
bool Primer_Fix(const std::string& fichero, double& lat, double& lon) {
    std::ifstream in(fichero);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("$GPRMC", 0) != 0) continue;
        std::vector<std::string> c;
        std::istringstream w(l);
        for (std::string x; std::getline(w, x, ',');) c.push_back(x);
        if (c.size() < 7 || c[3].size() < 4 || c[5].size() < 5) return false;
        lat = std::stod(c[3].substr(0, 2)) + std::stod(c[3].substr(2)) / 60;
        lon = std::stod(c[5].substr(0, 3)) + std::stod(c[5].substr(3)) / 60;
        if (c[4] == "S") lat = -lat;
        if (c[6] == "W") lon = -lon;
        return true;
    }
    return false;
}

// The word files audio.log holds, in the order they played.
std::vector<std::string> Palabras_Dichas(const std::string& carpeta) {
    std::vector<std::string> r;
    std::ifstream in(fs::path(carpeta) / "audio.log");
    for (std::string l; std::getline(in, l);) r.push_back(fs::path(l.substr(0, l.find(' '))).filename().string());
    return r;
}

// Whether the heard words of the route's steps follow the itinerary: each is the word of the step
// the last one announced or of a later step; a word after "then" is the step that follows closely,
// joined to the announcement, which moves on to it only when that step is announced on its own.
bool En_Orden(const std::vector<std::string>& dichas, const std::vector<std::string>& pasos) {
    size_t k = 0;
    for (size_t i = 0; i < dichas.size(); ++i) {
        const std::string& w = dichas[i];
        if (std::find(pasos.begin(), pasos.end(), w) == pasos.end()) continue;
        if (i > 0 && dichas[i - 1] == "then.wav") {
            if (std::find(pasos.begin() + k + 1, pasos.end(), w) == pasos.end()) return false;
            continue;
        }
        while (k < pasos.size() && pasos[k] != w) ++k;
        if (k == pasos.size()) return false;
    }
    return true;
}

// The address page, reached through the main menu's destinations, in a folder whose gps.ini asks for on-road
// guidance, while the demo drive replays from Fontvieille to Larvotto: Avenue Princesse Grace 10,
// on the drive's way, typed key by key, its rows tapped, OK, and the route's overview accepted. The
// map page then shows the route along the streets, the next manoeuvre's picture with its distance
// and unit in the banner, the street to turn into under it and the distance to the destination in
// the data panel; the words of the manoeuvres play in the itinerary's order, and the arrival's last.
TEST(AppPersonNavegacion, AnAddressTypedOnTheAddressPageIsDrivenToOverTheStreetsWithGuidanceAndVoice) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    ASSERT_TRUE(Primer_Fix(carpeta + "/maps/demo/monaco_drive.nmea", lat0, lon0));
    ASSERT_TRUE(Posicion_Direccion(carpeta, "Avenue Princesse Grace 10", lat1, lon1));
    std::string salida;
    const std::vector<std::string> pasos = Palabras_Ruta(carpeta, lat0, lon0, lat1, lon1, salida);
    ASSERT_GE(pasos.size(), 3u) << salida;
    ASSERT_EQ(pasos.back(), "arrive.wav") << salida;

    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "maps/demo/monaco_drive.nmea:2"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Abre_Menu(persona));
    ASSERT_TRUE(persona.Toca_Texto("Navigate to")) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Toca_Texto("Address")) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuAddress", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "MONACO"));
    ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Monaco"; }))
        << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "AVENUE PRINCESSE G"));
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Avenue Princesse Grace"; }))
        << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "10"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk")) << Textos_Arriba(persona);
    // The route's overview, as "Show_Route_Overview" asks: OK goes on to the guidance.
    if (persona.Espera_Pagina("pageShowInMap", 10000)) {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();

    // The banner: the manoeuvre's picture, its distance with the unit in bounds that hold it, the
    // street to turn into under it.
    auto distancia = [](const TElementoVivo& x) {
        const size_t b = x.texto.find(' ');
        return x.tag == "autofitlabel" && b != std::string::npos && b > 0 &&
               x.texto.find_first_not_of("0123456789.") == b &&
               (x.texto.substr(b + 1) == "m" || x.texto.substr(b + 1) == "km");
    };
    TElementoVivo caja, dato, flecha, calle;
    ASSERT_TRUE(persona.Espera_Nombre("boxNavigationNextDistanceGadget", caja));
    ASSERT_TRUE(persona.Espera_Elemento(
        [&](const TElementoVivo& x) { return distancia(x) && x.y >= caja.y && x.y < caja.y + caja.alto; }, dato,
        20000))
        << Textos_Arriba(persona);
    EXPECT_GE(dato.alto, 20) << dato.texto;
    EXPECT_GE(dato.ancho, 40) << dato.texto;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "gadgetNextManuobre"; },
                                        flecha, 5000));
    // The next-info control names the street to turn into; where the map has a signpost for the
    // manoeuvre, the signpost control shows in its place.
    bool con_calle = false, rotulo = false;
    for (const TElementoVivo& x : persona.Elementos()) {
        con_calle = con_calle || (x.id == "lblText" && !x.texto.empty());
        rotulo = rotulo || (x.id == "usercontrolSignpost" && x.Tocable(480, 640));
    }
    EXPECT_TRUE(con_calle && (rotulo || persona.Espera_Elemento(
                                            [](const TElementoVivo& x) { return x.id == "lblText"; }, calle, 1000)))
        << Textos_Arriba(persona);
    // The data panel: the distance to the destination with its unit.
    TElementoVivo titulo;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "DDst"; }, titulo, 5000));
    // The route along the streets, in its colour.
    std::vector<uint16_t> px;
    EXPECT_TRUE(persona.Espera_Vista(px, 10000, [](const std::vector<uint16_t>& v) { return Pixeles_Ruta(v) > 300; }))
        << Pixeles_Ruta(px);

    // The drive on to the address: the arrival's word plays last.
    std::vector<std::string> dichas;
    for (int i = 0; i < 3000; ++i) {
        dichas = Palabras_Dichas(carpeta);
        if (std::find(dichas.begin(), dichas.end(), "arrive.wav") != dichas.end()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string texto;
    for (const std::string& w : dichas) texto += w + " ";
    ASSERT_NE(std::find(dichas.begin(), dichas.end(), "arrive.wav"), dichas.end()) << texto << "\n" << salida;
    EXPECT_TRUE(En_Orden(dichas, pasos)) << texto << "\n" << salida;
    size_t palabras = 0;
    for (const std::string& w : dichas) palabras += std::find(pasos.begin(), pasos.end(), w) != pasos.end();
    EXPECT_GE(palabras, 3u) << texto;
    const std::string registro = Lee_Texto(fs::path(carpeta) / "quorvgps_log.txt");
    EXPECT_EQ(registro.find("Error Routing"), std::string::npos) << registro;
    EXPECT_EQ(persona.Termina(20000), 0);
}

// The menu button, then the group of that label on the main menu's grid and its entry.
::testing::AssertionResult Entrada_Menu(TPersona& p, const std::string& grupo, const std::string& entrada) {
    if (auto r = Abre_Menu(p); !r) return r;
    if (!p.Toca_Texto(grupo)) return ::testing::AssertionFailure() << "no " << grupo << ": " << Textos_Arriba(p);
    if (!p.Toca_Texto(entrada)) return ::testing::AssertionFailure() << "no " << entrada << ": " << Textos_Arriba(p);
    return ::testing::AssertionSuccess();
}

// The route's overview taken, back on the map page: the route drawn in its colour and the distance
// to the destination in the data panel.
::testing::AssertionResult Guia_En_Mapa(TPersona& p) {
    if (p.Espera_Pagina("pageShowInMap", 10000) && !p.Toca_Nombre("btnOk")) return ::testing::AssertionFailure() << "no OK";
    if (!p.Espera_Pagina("pageMain"))
        return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba() << ": " << Textos_Arriba(p);
    TElementoVivo t;
    if (!p.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "DDst"; }, t, 10000))
        return ::testing::AssertionFailure() << "no distance to the destination: " << Textos_Arriba(p);
    std::vector<uint16_t> px;
    if (!p.Espera_Vista(px, 10000, [](const std::vector<uint16_t>& v) { return Pixeles_Ruta(v) > 300; }))
        return ::testing::AssertionFailure() << "no route drawn: " << Pixeles_Ruta(px) << " pixels";
    return ::testing::AssertionSuccess();
}

// Journey 3, its home: home set from an address of the home group, which the program then names,
// and "Go home" guides there along the streets.
TEST(AppPersonNavegacion, HomeSetFromAnAddressIsGoneToByGoHome) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "maps/demo/monaco_drive.nmea:2"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));

    // Home from an address.
    ASSERT_TRUE(Entrada_Menu(persona, "Home", "Home from an address"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuAddress", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "MONACO"));
    ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Monaco"; }))
        << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "AVENUE PRINCESSE G"));
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Avenue Princesse Grace"; }))
        << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "10"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk")) << Textos_Arriba(persona);
    // The program says where home now is.
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox", 10000)) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.id == "lblText" && x.texto.find("Avenue Princesse Grace") != std::string::npos; },
        e, 5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    ASSERT_TRUE(Entrada_Menu(persona, "Home", "Go home"));
    ASSERT_TRUE(Guia_En_Mapa(persona));

    EXPECT_EQ(Lee_Texto(fs::path(carpeta) / "quorvgps_log.txt").find("Error Routing"), std::string::npos);
    EXPECT_EQ(persona.Termina(20000), 0);
}

// A house number with a letter, typed as a person types it: its digits on the numbers view, then the
// keyboard's view key until the letter shows, the letter, OK. The program says home is that number
// as the map writes it, which it gives only for a number found by its whole text.
TEST(AppPersonNavegacion, AHouseNumberWithALetterIsTypedAndFoundAsWritten) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco.mpvf"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Entrada_Menu(persona, "Home", "Home from an address"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuAddress", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "MONACO"));
    ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Monaco"; }))
        << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "BOULEVARD ALBERT"));
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Boulevard Albert 1er"; }))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.id == "lblValueTitle" && x.texto != "Street:"; }, e, 5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "5"));
    // The view key names the next view: "123 " the digits, "!#@" the signs, its first three letters
    // in small letters ("abc", "qwe") a letters view.
    auto letra = [](const TElementoVivo& x) { return x.tag == "button" && x.texto == "B" && x.visible; };
    auto vista = [](const TElementoVivo& x) {
        if (x.tag != "button") return false;
        if (x.texto == "123 " || x.texto == "!#@") return true;
        return x.texto.size() == 3 && std::all_of(x.texto.begin(), x.texto.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    for (int i = 0; i < 6 && !persona.Espera_Elemento(letra, e, 200); ++i)
        ASSERT_TRUE(persona.Toca(vista)) << Textos_Arriba(persona);
    ASSERT_TRUE(Teclea(persona, "B"));
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.id == "txtValue" && x.texto == "5B"; },
                                        e, 5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk")) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox", 10000)) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) {
            return x.id == "lblText" && x.texto.find("Boulevard Albert 1er") != std::string::npos &&
                   x.texto.find("5b") != std::string::npos;
        },
        e, 5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnYes"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    EXPECT_EQ(persona.Termina(20000), 0);
}

// On the address page, an address of Monaco typed key by key: the city, the start of the street
// and its row, the number, OK.
::testing::AssertionResult Direccion_Tecleada(TPersona& p, const std::string& tecleada, const std::string& calle,
                                              const std::string& numero) {
    if (!p.Espera_Pagina("pageMenuAddress", 5000)) return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    if (auto r = Teclea(p, "MONACO"); !r) return r;
    if (!p.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Monaco"; }))
        return ::testing::AssertionFailure() << "no Monaco: " << Textos_Arriba(p);
    if (auto r = Teclea(p, tecleada); !r) return r;
    // A tap the list does not take (press and release too far apart on a loaded machine) leaves the
    // street's row there: the person taps it again.
    auto fila = [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == calle; };
    auto en_calle = [&] {
        for (const TElementoVivo& x : p.Elementos())
            if (x.id == "lblValueTitle") return x.texto == "Street:";
        return false;
    };
    for (int intento = 0; intento < 4 && en_calle(); ++intento) {
        if (!p.Espera_Quieta() || !p.Toca(fila, 5000))
            return ::testing::AssertionFailure() << "no " << calle << ": " << Textos_Arriba(p);
        for (int i = 0; i < 60 && en_calle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (auto r = Teclea(p, numero); !r) return r;
    if (!p.Toca_Nombre("btnOk")) return ::testing::AssertionFailure() << "no OK: " << Textos_Arriba(p);
    return ::testing::AssertionSuccess();
}

// A source of the route simulator's list under that title picked by taps: the list opens on a page
// of its own, a tap on the row closes it and opens the page that finds such a place.
::testing::AssertionResult Elige_Fuente(TPersona& p, const std::string& titulo, const std::string& fila,
                                        const std::string& pagina) {
    TElementoVivo combo;
    if (!p.Espera_Quieta() || !Tras_Texto(p, titulo, "combobox", combo))
        return ::testing::AssertionFailure() << "no list under " << titulo << ": " << Textos_Arriba(p);
    p.Toca(combo.Centro_X(), combo.Centro_Y());
    if (!p.Espera_Pagina("pageInputComboBox", 5000)) return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    // A tap the list does not take (press and release too far apart on a loaded machine) leaves it
    // open: the person taps again.
    for (int intento = 0; intento < 4 && p.Pagina_Arriba() == "pageInputComboBox"; ++intento) {
        if (!p.Espera_Quieta() ||
            !p.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == fila; }, 2000))
            return ::testing::AssertionFailure() << "no row " << fila << ": " << Textos_Arriba(p);
        p.Espera_Pagina(pagina, 3000);
    }
    if (!p.Espera_Pagina(pagina, 5000)) return ::testing::AssertionFailure() << "on top: " << p.Pagina_Arriba();
    return ::testing::AssertionSuccess();
}

// A mobile's position as another program on the device asks for it: longitude and latitude.
bool Posicion_Movil(TPersona& p, int movil, double& lat, double& lon) {
    const std::string r = p.Pide("F|3," + std::to_string(movil));
    if (r.rfind("G|", 0) != 0) return false;
    std::istringstream in(r.substr(2));
    char coma = 0;
    return static_cast<bool>(in >> lon >> coma >> lat) && coma == ',';
}

// The route the inspection tool finds between two places, as its points.
std::vector<std::pair<double, double>> Puntos_Ruta(const std::string& carpeta, double lat1, double lon1, double lat2,
                                                   double lon2, std::string& salida) {
    char orden[512];
    std::snprintf(orden, sizeof orden, "'%s/quorv' route '%s/maps/demo/monaco.mpvf' %.7f %.7f %.7f %.7f --fastest --vehicle 6",
                  carpeta.c_str(), carpeta.c_str(), lat1, lon1, lat2, lon2);
    int estado = -1;
    salida = Ejecuta_Orden(orden, &estado);
    std::vector<std::pair<double, double>> r;
    std::istringstream in(salida);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string palabra;
        double la = 0, lo = 0;
        if (w >> palabra >> la >> lo && palabra == "pt") r.emplace_back(la, lo);
    }
    return estado == 0 ? r : std::vector<std::pair<double, double>>{};
}

// Metres from a place to the nearest point of a line, on a plane about the place.
double Metros_A_Linea(const std::vector<std::pair<double, double>>& l, double lat, double lon) {
    const double k = 6371000.0 * M_PI / 180.0, c = std::cos(lat * M_PI / 180.0);
    double mejor = 1e300;
    for (size_t i = 1; i < l.size(); ++i) {
        const double ax = (l[i - 1].second - lon) * k * c, ay = (l[i - 1].first - lat) * k;
        const double dx = (l[i].second - l[i - 1].second) * k * c, dy = (l[i].first - l[i - 1].first) * k;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0.0;
        mejor = std::min(mejor, std::hypot(ax + t * dx, ay + t * dy));
    }
    return mejor;
}

// The route simulator from the main menu, its start and its end each an address typed on the
// address page, OK, the route's sheet and overview accepted: the simulated car drives the route,
// its position read back moving on along the roads the inspection tool routes between the same two
// addresses, with the next manoeuvre's distance in the banner.
TEST(AppPersonNavegacion, TheRouteSimulatorDrivesTheCarAlongTheRouteBetweenTwoAddresses) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    struct TBorra {
        TPersona& p;
        std::string c;
        ~TBorra() {
            p.Termina(10000);
            std::error_code ec;
            fs::remove_all(c, ec);
        }
    } borra{persona, carpeta};
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    ASSERT_TRUE(Posicion_Direccion(carpeta, "Avenue Princesse Grace 10", lat0, lon0));
    ASSERT_TRUE(Posicion_Direccion(carpeta, "Quai Antoine 1er 6", lat1, lon1));
    std::string salida;
    const std::vector<std::pair<double, double>> camino = Puntos_Ruta(carpeta, lat0, lon0, lat1, lon1, salida);
    ASSERT_GE(camino.size(), 10u) << salida;

    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco.mpvf"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Entrada_Menu(persona, "Navigate to", "Route simulator"));
    ASSERT_TRUE(persona.Espera_Pagina("pageRouteSimulator", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(Elige_Fuente(persona, "Start", "Go to", "pageMenuAddress"));
    ASSERT_TRUE(Direccion_Tecleada(persona, "AVENUE PRINCESSE G", "Avenue Princesse Grace", "10"));
    ASSERT_TRUE(persona.Espera_Pagina("pageRouteSimulator", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(Elige_Fuente(persona, "Destination", "Go to", "pageMenuAddress"));
    ASSERT_TRUE(Direccion_Tecleada(persona, "QUAI ANT", "Quai Antoine 1er", "6"));
    ASSERT_TRUE(persona.Espera_Pagina("pageRouteSimulator", 5000)) << Textos_Arriba(persona);
    // The sheet of the route shows its length and time; OK, then the route's overview.
    ASSERT_TRUE(persona.Toca_Nombre("btnOk")) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageProperties", 20000)) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.texto == "Length:"; }, e, 5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk")) << Textos_Arriba(persona);
    if (persona.Espera_Pagina("pageShowInMap", 10000)) {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();

    // Every mobile where it stands now; the simulated car is the one that moves on, each of its
    // places on the route's roads, until it has gone 150 m.
    std::vector<std::pair<double, double>> antes;
    for (int i = 0;; ++i) {
        double la = 0, lo = 0;
        if (!Posicion_Movil(persona, i, la, lo)) break;
        antes.emplace_back(la, lo);
    }
    ASSERT_FALSE(antes.empty()) << persona.Pide("F|2");
    auto metros = [](double la1, double lo1, double la2, double lo2) {
        const double k = 6371000.0 * M_PI / 180.0;
        return std::hypot((lo2 - lo1) * k * std::cos(la1 * M_PI / 180.0), (la2 - la1) * k);
    };
    int coche = -1;
    double recorrido = 0, fuera = 0;
    std::string lugares;
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (recorrido < 150 && std::chrono::steady_clock::now() < hasta) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < static_cast<int>(antes.size()); ++i) {
            if (coche >= 0 && i != coche) continue;
            double la = 0, lo = 0;
            if (!Posicion_Movil(persona, i, la, lo)) continue;
            const double d = metros(antes[size_t(i)].first, antes[size_t(i)].second, la, lo);
            if (coche < 0 && d < 5) continue;
            coche = i;
            recorrido = d;
            fuera = std::max(fuera, Metros_A_Linea(camino, la, lo));
            char t[64];
            std::snprintf(t, sizeof t, " %.6f,%.6f", la, lo);
            lugares += t;
        }
    }
    ASSERT_GE(coche, 0) << "no mobile moved: " << persona.Pide("F|3,0") << " " << persona.Pide("F|3,1");
    EXPECT_GE(recorrido, 150.0) << lugares;
    EXPECT_LT(fuera, 15.0) << lugares << "\n" << salida;
    // And it is guided as a drive is: the next manoeuvre's distance in the banner.
    ASSERT_TRUE(persona.Espera_Nombre("boxNavigationNextDistanceGadget", e, 10000)) << Textos_Arriba(persona);
    EXPECT_EQ(Lee_Texto(fs::path(carpeta) / "quorvgps_log.txt").find("Error Routing"), std::string::npos);
    EXPECT_EQ(persona.Termina(20000), 0);
}

// A routing error during the drive: a favourite lies in Nice, beyond the roads of every map the
// program has, and it is chosen on the favourites page ("Navigate to", "Favourites") while the demo
// drive replays. The box that says the roads cannot reach it stays up until the person answers it
// (the menu and the favourites page under it close once their command is done, as the main menu
// does), and the drive does not wait for it: the car moves on while the box is up, as another
// program on the device reads its position, and once the box is answered the map page shows the car
// on its street, where the drive has got to.
TEST(AppPersonNavegacion, TheDriveGoesOnUnderARoutingErrorBox) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    {
        std::ofstream favoritos(fs::path(carpeta) / "MyDestinations.gwpt", std::ios::binary);
        favoritos << "\xEF\xBB\xBF" << "A 43.70000000N 7.27000000E|8|France|Nice||||||||0|Nice||||\r\n";
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "maps/demo/monaco_drive.nmea:2"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(Entrada_Menu(persona, "Navigate to", "Favourites"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuMyDestinations", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == "Nice"; }))
        << Textos_Arriba(persona);
    if (persona.Pagina_Arriba() == "pageMenuMyDestinations") {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    }
    ASSERT_TRUE(persona.Espera_Pagina("pageMessageBox", 30000)) << persona.Pagina_Arriba() << ": " << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.id == "lblText" && x.texto.find("road") != std::string::npos; }, e,
        5000))
        << Textos_Arriba(persona);
    // The car where it stands now, and then 100 m on, the box still up.
    double lat0 = 0, lon0 = 0;
    for (int i = 0; i < 300 && !Posicion_Movil(persona, 0, lat0, lon0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto metros = [&](double la, double lo) {
        return std::hypot((lo - lon0) * 111195.0 * std::cos(lat0 * M_PI / 180), (la - lat0) * 111195.0);
    };
    double lat = lat0, lon = lon0;
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (metros(lat, lon) < 100 && std::chrono::steady_clock::now() < hasta) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Posicion_Movil(persona, 0, lat, lon);
    }
    EXPECT_GE(metros(lat, lon), 100) << lat << "," << lon;
    EXPECT_EQ(persona.Pagina_Arriba(), "pageMessageBox");
    // The answer: the pages go, and the map page names the car's street and city.
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 20000));
    EXPECT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.id == "lblValue" && x.texto.find(", ") != std::string::npos; }, e,
        20000))
        << Textos_Arriba(persona);
    EXPECT_EQ(persona.Termina(20000), 0);
}

// Journey 3, its favourite: a long press on the map during the drive opens the map's menu, whose
// position entry adds the place to the favourites under the name of its street and city; "Navigate
// to", "Favourites", that row and OK then guide there along the streets.
TEST(AppPersonNavegacion, APlaceLongPressedOnTheMapIsAddedToTheFavouritesAndGoneTo) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());
    struct TBorra {
        TPersona& p;
        std::string c;
        ~TBorra() {
            p.Termina(10000);
            std::error_code ec;
            fs::remove_all(c, ec);
        }
    } borra{persona, carpeta};
    {
        std::ofstream f(fs::path(carpeta) / "gps.ini", std::ios::app);
        f << "[TiempoReal]\nOffRoadOnRoadMode=1\n[Mapa]\nDefaultCountry=Monaco\n";
    }
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt", "--gps-replay", "maps/demo/monaco_drive.nmea:2"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));
    ASSERT_TRUE(persona.Espera_Quieta());
    TElementoVivo mapa, entrada, calle;
    ASSERT_TRUE(persona.Espera_Elemento([](const TElementoVivo& x) { return x.tag == "gadgetvisor2d"; }, mapa, 5000));
    // Once the drive has placed the car on a street (the street bar names it and its city), the view
    // follows the car, which the skin places across the middle, four fifths of the way down.
    ASSERT_TRUE(persona.Espera_Elemento(
        [](const TElementoVivo& x) { return x.id == "lblValue" && x.texto.find(", ") != std::string::npos; }, calle,
        30000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    // The press is held on the car's street, as a finger asks for the place's menu.
    double lat0 = 0, lon0 = 0;
    ASSERT_TRUE(Posicion_Movil(persona, 0, lat0, lon0));
    // The menu's items are read back as shown, where a finger can reach them.
    const auto posicion = [](const TElementoVivo& x) {
        return x.tag == "menuitem" && x.texto == "Position.." && x.Tocable(480, 640);
    };
    ASSERT_TRUE(persona.Pulsa_Larga(mapa.Centro_X(), mapa.y + mapa.alto * 4 / 5, posicion, 5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Elemento(posicion, entrada, 5000)) << Textos_Arriba(persona);
    persona.Toca(entrada.Centro_X(), entrada.Centro_Y());
    ASSERT_TRUE(persona.Toca(
        [](const TElementoVivo& x) {
            return x.tag == "menuitem" && x.texto == "Add to favourites" && x.Tocable(480, 640);
        },
        5000))
        << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuMyDestinationsManagerNew")) << persona.Pagina_Arriba();
    // The new favourite is named after the place's street and city.
    TElementoVivo nombre;
    ASSERT_TRUE(persona.Espera_Nombre("txtName", nombre, 5000));
    ASSERT_NE(nombre.texto.find(", "), std::string::npos) << nombre.texto;
    ASSERT_TRUE(persona.Toca_Nombre("rdbIsOther"));
    ASSERT_TRUE(persona.Toca_Nombre("btnOk")) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageMain")) << persona.Pagina_Arriba();
    // The drive goes on, 400 m and more from the place, before the person asks to go back there.
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (double la = lat0, lo = lon0; std::chrono::steady_clock::now() < hasta;) {
        if (Posicion_Movil(persona, 0, la, lo) &&
            std::hypot((lo - lon0) * 111195.0 * std::cos(lat0 * M_PI / 180), (la - lat0) * 111195.0) > 400)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // From the favourites, guidance to it.
    ASSERT_TRUE(Entrada_Menu(persona, "Navigate to", "Favourites"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenuMyDestinations", 5000)) << Textos_Arriba(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == nombre.texto; }))
        << Textos_Arriba(persona);
    if (persona.Pagina_Arriba() == "pageMenuMyDestinations") {
        ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    }
    // A place pressed beside the road is reached at the nearest road, which the program asks about.
    for (int i = 0; i < 200; ++i) {
        const std::string arriba = persona.Pagina_Arriba();
        if (arriba == "pageMessageBox") {
            ASSERT_TRUE(persona.Toca_Nombre("btnYes")) << Textos_Arriba(persona);
            break;
        }
        if (arriba == "pageShowInMap" || arriba == "pageMain") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(Guia_En_Mapa(persona));
    EXPECT_EQ(Lee_Texto(fs::path(carpeta) / "quorvgps_log.txt").find("Error Routing"), std::string::npos);
    EXPECT_EQ(persona.Termina(20000), 0);
}

}  // namespace
