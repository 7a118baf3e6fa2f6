// A person with a handheld receiver on the serial line, at the program's window: the receiver is
// the tests' own Magellan on a pseudo-terminal, named as the program's main connection in its
// settings. From the map style group of the main menu the person sends the open route to it and
// fetches its track, which then shows on the map, reads the receiver's identity, and fetches its
// waypoints into the data tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/person_tests/persona.h"
#include "comms/tests/receptor_simulado.h"

namespace fs = std::filesystem;

namespace {

// The main menu's map style group, which holds the receiver's items.
constexpr int kGrupoMapa = 3013;

std::string Textos(const TPersona& p) {
    std::string t;
    for (const TElementoVivo& x : p.Elementos())
        if (x.pagina > 0 && x.Tocable(480, 640) && !x.texto.empty()) t += "[" + x.tag + " '" + x.texto + "'] ";
    return t;
}

// The receiver as the program's main connection (COM7, no auxiliary ports) in the program folder's
// settings.
::testing::AssertionResult Conecta_Receptor(const std::string& carpeta, const TReceptorSimulado& receptor) {
    std::ofstream ini(fs::path(carpeta) / "gps.ini", std::ios::app);
    ini << "[Com]\nconfig0=1,6,0,4800,-1,-1,0,0.0," << receptor.Protocolo() << ",0\ntotal_puertos=1\n[LinuxSerial]\nCOM7="
        << receptor.Ruta_Pty() << "\n";
    if (!ini.good()) return ::testing::AssertionFailure() << "gps.ini not written";
    return ::testing::AssertionSuccess();
}

// A track through Monaco of n points ten seconds apart, held by the receiver.
void Pon_Track_Monaco(TReceptorSimulado& r, int n) {
    const int64_t t0 = Desde_Utc(2024, 5, 26, 12, 0, 0);
    for (int i = 0; i < n; ++i) r.almacen.track.push_back({"", 43.7330 + 0.0008 * i, 7.4150 + 0.0012 * i, "", t0 + 10 * i});
}

// Pixels of the received tracks' colour (pure red) inside the map gadget.
size_t Rojos(const std::vector<uint16_t>& px, const TElementoVivo& g) {
    size_t n = 0;
    for (int y = std::max(0, g.y); y < std::min(640, g.y + g.alto); ++y)
        for (int x = std::max(0, g.x); x < std::min(480, g.x + g.ancho); ++x)
            if (px[static_cast<size_t>(y) * 480 + static_cast<size_t>(x)] == 0xF800) ++n;
    return n;
}

TEST(AppPersonReceptor, TheMenuSendsTheRouteAndFetchesTheTrackOntoTheMap) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const std::string carpeta = Copia_Persona();
    ASSERT_FALSE(carpeta.empty());

    // The receiver holds a track through Monaco; the program's main connection is it (COM7, no
    // auxiliary ports).
    TSimuladorMagellan receptor;
    ASSERT_FALSE(receptor.Ruta_Pty().empty());
    Pon_Track_Monaco(receptor, 12);
    receptor.Arranca();
    ASSERT_TRUE(Conecta_Receptor(carpeta, receptor));
    // One route over Monaco, in the program folder.
    const std::string rte = carpeta + "/harbour.gpx";
    {
        std::ofstream g(rte);
        g << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
             "<rte><name>harbour</name>\n"
             "<rtept lat=\"43.7384\" lon=\"7.4246\"><name>PORT</name></rtept>\n"
             "<rtept lat=\"43.7402\" lon=\"7.4270\"><name>QUAY</name></rtept>\n"
             "<rtept lat=\"43.7431\" lon=\"7.4289\"><name>CASINO</name></rtept>\n"
             "</rte></gpx>\n";
        ASSERT_TRUE(g.good());
    }
    // As the program's route file, written by the program folder's own inspection tool.
    const std::string orden = "'" + carpeta + "/quorv' elem convert --kind rte '" + rte + "' '" + carpeta +
                              "/harbour.rte' >/dev/null 2>&1";
    ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt"}));
    TElementoVivo gadget;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", gadget, 20000));
    ASSERT_TRUE(persona.Espera_Nombre("boxGadgetVisor2D", gadget));

    // 0. The route opens through the data group's open dialog, up from the data folder to the
    // program folder.
    ASSERT_TRUE(Abre_Menu(persona));
    ASSERT_TRUE(persona.Toca_Texto("My data")) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Open route")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageFileOpen")) << persona.Pagina_Arriba();
    TElementoVivo fila;
    auto hay_fila = [&](const std::string& t) {
        return persona.Espera_Elemento([&](const TElementoVivo& x) { return x.tag == "item" && x.texto == t; },
                                       fila, 5000);
    };
    for (int i = 0; i < 4 && !hay_fila("harbour.rte"); ++i) ASSERT_TRUE(persona.Toca_Nombre("btnOpenFolderParent"));
    ASSERT_TRUE(persona.Toca([](const TElementoVivo& x) { return x.tag == "item" && x.texto == "harbour.rte"; }))
        << Textos(persona);
    ASSERT_TRUE(persona.Toca_Nombre("btnOk"));
    ASSERT_TRUE(persona.Espera_Pagina("pageMenu")) << persona.Pagina_Arriba();

    // 1. "Upload the route": the receiver stores the route's three points, by name and position.
    ASSERT_TRUE(Orden_Del_Menu(persona, kGrupoMapa, "Upload the route"));
    const TAlmacenSim subido = receptor.Espera_Recibido(3, 1);
    ASSERT_EQ(subido.rutas.size(), 1u) << Textos(persona);
    ASSERT_EQ(subido.rutas[0].puntos.size(), 3u);
    const char* nombres[] = {"PORT", "QUAY", "CASINO"};
    const double lat[] = {43.7384, 43.7402, 43.7431};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(subido.rutas[0].puntos[static_cast<size_t>(i)].nombre, nombres[i]);
        EXPECT_NEAR(subido.rutas[0].puntos[static_cast<size_t>(i)].lat, lat[i], 2e-5);
    }

    // 2. "Download from the GPS": the track comes, and the map shows it in the received tracks'
    // colour.
    std::vector<uint16_t> antes;
    ASSERT_TRUE(persona.Espera_Pagina("pageMain", 20000)) << persona.Pagina_Arriba();
    ASSERT_TRUE(persona.Lee(antes));
    const size_t rojos_antes = Rojos(antes, gadget);
    ASSERT_TRUE(Orden_Del_Menu(persona, kGrupoMapa, "Download from the GPS"));
    std::vector<uint16_t> despues;
    EXPECT_TRUE(persona.Espera_Vista(despues, 20000, [&](const std::vector<uint16_t>& p) {
        return Rojos(p, gadget) > rojos_antes + 100;
    })) << Rojos(despues, gadget) << " red pixels, " << rojos_antes << " before; " << Textos(persona);

    receptor.Para();
    EXPECT_EQ(persona.Termina(20000), 0);
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

// "Receiver information" shows the receiver's name and version in a box (its tracks come after);
// "Download waypoints" brings its two waypoints into the current waypoint file, where the data
// group's waypoints tree shows them by name.
TEST(AppPersonReceptor, TheMenuShowsTheReceiversIdentityAndFetchesItsWaypointsIntoTheDataTree) {
    TPersona persona;
    ASSERT_EQ(persona.Falta(), "");
    const TCarpetaPersona copia(persona);
    const std::string& carpeta = copia.ruta;
    ASSERT_FALSE(carpeta.empty());
    TSimuladorMagellan receptor;
    ASSERT_FALSE(receptor.Ruta_Pty().empty());
    receptor.almacen.balizas = {{"LIGHT", 43.7353, 7.4280, "w", 0}, {"MUSEUM", 43.7307, 7.4253, "w", 0}};
    Pon_Track_Monaco(receptor, 4);
    receptor.Arranca();
    ASSERT_TRUE(Conecta_Receptor(carpeta, receptor));
    ASSERT_TRUE(persona.Arranca(carpeta, {"maps/demo/monaco_drive.cjt"}));
    TElementoVivo e;
    ASSERT_TRUE(persona.Espera_Nombre("btnNavigationMenu", e, 20000));

    // 1. The identity: the name and the version the receiver gives.
    ASSERT_TRUE(Orden_Del_Menu(persona, kGrupoMapa, "Receiver information"));
    TElementoVivo texto;
    ASSERT_TRUE(persona.Espera_Elemento(
        [&](const TElementoVivo& x) {
            return x.id == "lblText" && x.texto.find(receptor.Nombre()) != std::string::npos;
        },
        texto, 20000))
        << persona.Pagina_Arriba() << "; " << Textos(persona);
    EXPECT_NE(texto.texto.find("MAP410"), std::string::npos) << texto.texto;
    EXPECT_NE(texto.texto.find("4.03"), std::string::npos) << texto.texto;
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 30000));

    // 2. The waypoints, into the data tree under the current waypoint file.
    ASSERT_TRUE(Orden_Del_Menu(persona, kGrupoMapa, "Download waypoints"));
    ASSERT_TRUE(Vuelve_Al_Mapa(persona, 30000));
    ASSERT_TRUE(Abre_Menu(persona));
    ASSERT_TRUE(persona.Toca_Texto("My data")) << Textos(persona);
    ASSERT_TRUE(persona.Toca_Texto("Waypoints")) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Pagina("pageArbolDeDatos")) << persona.Pagina_Arriba();
    auto es_fichero = [](const TElementoVivo& x) {
        return x.tag == "item" && x.texto.size() > 4 && x.texto.substr(x.texto.size() - 4) == ".wpt";
    };
    ASSERT_TRUE(persona.Espera_Elemento(es_fichero, e, 10000)) << Textos(persona);
    ASSERT_TRUE(persona.Espera_Quieta());
    ASSERT_TRUE(persona.Toca(es_fichero, 5000));
    for (const TPuntoSim& b : receptor.almacen.balizas)
        EXPECT_TRUE(persona.Espera_Elemento(
            [&](const TElementoVivo& x) { return x.tag == "item" && x.texto == b.nombre; }, e, 10000))
            << b.nombre << ": " << Textos(persona);

    receptor.Para();
    EXPECT_EQ(persona.Termina(20000), 0);
}

}  // namespace
