// The GPS plug-in source against the test plug-in, loaded by the plug-in host from a program folder
// of its own; its NMEA comes from a pseudo-terminal through the read callback the engine lends it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "base/services/servicios.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/magellan/protocolo_magellan.h"
#include "comms/protocols/protocolo_externo.h"
#include "comms/tests/listas_prueba.h"
#include "comms/tests/puerto_grabador.h"
#include "comms/threads/comunicacion_gps.h"
#include "comms/threads/elementos_gps.h"
#include "elements/waypoints/balizas.h"
#include "tracks/vol_gps.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/datums.h"
#include "maps/plugins/lista_plugins.h"
#include "platform/files.h"
#include "platform/libreria.h"
#include "settings/config/config_puertos.h"
#include "tracks/ruta.h"

namespace {

// Collects track points in the order they arrive. Emptying the track drops them all; the track
// index and the flag of each point are ignored.
struct TTracksPlugin : IListaTracksGPS, IReceptorTracksGPS {
    struct P {
        TPuntoCoord c;
        double t;
    };
    std::vector<P> puntos;
    void Vacia_Track(int) override { puntos.clear(); }
    void Anyade_Punto_Tramo(int, const TPuntoCoord& c, double t, bool) override { puntos.push_back({c, t}); }
};
// Collects each route as its name and the names of its waypoints.
struct TRutasPlugin : IListaRutasGPS, IReceptorRutasGPS {
    std::vector<std::pair<std::string, std::vector<std::string>>> rutas;
    void Anyade_Ruta(const TRuta& r) override {
        rutas.emplace_back(r.nombre.d_str().c_str(), std::vector<std::string>());
        Amplia_Ultima_Ruta(r);
    }
    // Extends the last route, so one must have been added before: Anyade_Ruta puts in an empty
    // entry first and then comes here for the waypoints.
    void Amplia_Ultima_Ruta(const TRuta& r) override {
        for (int i = 0; i < r.Num_Balizas(); ++i)
            rutas.back().second.push_back(r.GetBaliza(i)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    }
};

// Gives each test a program folder holding only the test plug-in, a pseudo-terminal in place of
// the receiver, an open port and a protocol object for "TGP".
class PlugInGPS : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        // The datum list outlives a test, so the file is read only if no earlier test in this
        // process has done it.
        if (!ListaDatums().Existe_Datum(0)) {
            DString d;
            ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DATUMS, d)) << d.c_str();
        }
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        carpeta = ::testing::TempDir() + "quorv_plugin_gps_" + std::to_string(getpid());
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta);
        std::filesystem::copy_file(QUORV_PLUGIN_GPS, carpeta + "/QuorvPlugIn_GPS_Prueba.so");
        // Without write permission for group and others, since the host refuses a plug-in that has
        // it.
        chmod((carpeta + "/QuorvPlugIn_GPS_Prueba.so").c_str(), 0755);
        anterior = plat::Carpeta_Programa();
        // The plug-in list searches the program folder, so this has to come before Carga_PlugIns.
        plat::Set_Carpeta_Programa(carpeta.c_str());
        lista.Carga_PlugIns(errores);
        Set_ListaPlugIns(&lista);
        ASSERT_EQ(lista.Num_PlugIns(), 1) << errores.c_str();
        ASSERT_FALSE(pty.ruta.empty());
        // Port numbers count from zero: port 6, opened below, is "COM7", which this entry leads to
        // the pseudo-terminal.
        Config_EscribeString("LinuxSerial", "COM7", pty.ruta.c_str());
        TErrorPr e;
        ASSERT_TRUE(port.Conecta(4800, 6, 4800, e, ajustes));
        protocolo = std::make_unique<TProtocolo_Externo>("Test GPS|TGP");
    }
    void TearDown() override {
        // Goes from user to provider: the protocol lets go while port and library are still there,
        // and the global list pointer is cleared before the plug-ins are unloaded. The protocol
        // can be null if SetUp stopped early or a test released it.
        if (protocolo) protocolo->Desconecta();
        port.Cierra();
        Set_ListaPlugIns(nullptr);
        lista.Libera_PlugIns();
        plat::Set_Carpeta_Programa(anterior.c_str());
        std::filesystem::remove_all(carpeta);
        Config_Memoria_Vacia();
    }
    // Runs f and returns the text of the TErrorPr it throws, or an empty string if it ends
    // normally. Other exceptions pass through.
    template <class F>
    std::string Falla(F f) {
        try {
            f();
        } catch (const TErrorPr& e) {
            return e.Texto.c_str();
        }
        return "";
    }
    std::string carpeta, anterior;
    DString errores;
    TListaMapasPlugIn lista;
    TPtyPrueba pty;
    TConfigPuerto ajustes{nullptr};
    TPuertoGrabador port;
    TContextoComm ctx;
    std::unique_ptr<TProtocolo_Externo> protocolo;  // made once the plug-ins are loaded
};

TEST_F(PlugInGPS, DescriptorCapabilitiesAndRates) {
    TProtocolo_Externo& p = *protocolo;
    EXPECT_EQ(p.PlugIn(), lista.PlugIn(0));
    DString n, c;
    p.Nombre(n);
    p.Codigo(c);
    EXPECT_STREQ(n.c_str(), "Test GPS");
    EXPECT_STREQ(c.c_str(), "TGP");
    EXPECT_TRUE(p.Admite_Info_GPS(nullptr, 0));
    EXPECT_TRUE(p.Admite_Recibir_Rutas(nullptr, 0));
    EXPECT_FALSE(p.Admite_USB());
    Vector<int> rates;
    int defecto = 0;
    DString nota;
    p.Lista_Baudios(rates, defecto, nota);
    // "4800,9600,x,38400" gives three rates, the entry that is no number being left out.
    ASSERT_EQ(rates.Num_Elem(), 3);
    EXPECT_EQ(rates[2], 38400);
    EXPECT_EQ(defecto, 9600);
    EXPECT_STREQ(nota.c_str(), "USB or serial");

    // Without "|": no id and no plug-in, so connecting declines without a text.
    TProtocolo_Externo sin("Test GPS");
    // n still holds "Test GPS" from above, so the fallback name must really have been written.
    sin.Nombre(n);
    EXPECT_STREQ(n.c_str(), "Extern Source");
    EXPECT_EQ(sin.PlugIn(), nullptr);
    TIdentidadGPS id;
    TErrorPr e;
    EXPECT_FALSE(sin.ConectaP(ctx, port, id, 0, false, e));
    EXPECT_TRUE(e.Texto.IsEmpty());
    // A source that does not open gives the plug-in's text.
    TProtocolo_Externo cerrada("Test GPS closed|TGF");
    EXPECT_FALSE(cerrada.ConectaP(ctx, port, id, 0, false, e));
    EXPECT_STREQ(e.Texto.c_str(), "No receiver on this port");
}

TEST_F(PlugInGPS, IdentifiesAndReadsNmeaThroughTheLentPort) {
    TProtocolo_Externo& p = *protocolo;
    TIdentidadGPS id;
    TErrorPr e;
    // Connecting opens the source and asks for its version text, which fills the identity checked
    // below.
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, false, e)) << e.Texto.c_str();
    EXPECT_STREQ(id.producto.c_str(), "Test GPS 1.0");
    EXPECT_STREQ(id.serie.c_str(), "4711");
    EXPECT_STREQ(id.usuario.c_str(), "Ana");
    // Written before the question, so the line is already waiting when the plug-in reads. 4807.038
    // means 48 degrees and 7.038 minutes: 48 + 7.038 / 60 = 48.1173.
    ASSERT_TRUE(pty.Escribe("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"));
    TListaDatosGPS fijos;
    // The plug-in answers the first question with "ask again", so success here shows that the
    // engine repeated it.
    ASSERT_TRUE(p.Pregunta_Datos_Actual(fijos, port, 0, e, ctx)) << e.Texto.c_str();
    EXPECT_NEAR(fijos.Actual().punto.Lat_Grados(), 48.1173, 1e-6);

    // Opens the plug-in's single source a second time, now as "TGV", so p's connection should not
    // be used after this.
    TProtocolo_Externo vacia("Test GPS silent|TGV");
    ASSERT_TRUE(vacia.ConectaP(ctx, port, id, 0, false, e));
    EXPECT_FALSE(vacia.Pregunta_Datos_Actual(fijos, port, 0, e, ctx));
    EXPECT_STREQ(e.Texto.c_str(),
                 "nmea-string = NULL. (QuorvPlugIn_GPS_GetRealTimeData only works with nmea string...)");
    // TearDown disconnects only the fixture's own protocol, so this one is ended here while port
    // and plug-in still exist.
    vacia.Desconecta();
}

TEST_F(PlugInGPS, RoutesTracksAndFlightLogs) {
    TProtocolo_Externo& p = *protocolo;
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, false, e));
    TRutasPlugin r;
    p.Recibe_Rutas(ctx, r, port);
    // Three waypoints arrive, two with route name "A" and one with "B", and must come out as two
    // routes.
    ASSERT_EQ(r.rutas.size(), 2u);
    EXPECT_EQ(r.rutas[0].first, "A");
    EXPECT_EQ(r.rutas[0].second, (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(r.rutas[1].first, "B");
    EXPECT_EQ(r.rutas[1].second.size(), 1u);

    TTracksPlugin t;
    // The last argument is the receiver's track number: 0 gives single points, 1 further down
    // gives the flight log.
    p.Recibe_Tracks(ctx, t, port, false, 0);
    ASSERT_EQ(t.puntos.size(), 2u);
    EXPECT_FLOAT_EQ(t.puntos[0].c.altura, 250.0f);  // -1000 is no altitude: the second one is taken
    EXPECT_FLOAT_EQ(t.puntos[1].c.altura, 100.0f);
    EXPECT_NEAR(t.puntos[0].c.Lat_Grados(), 48.25, 1e-6);
    EXPECT_DOUBLE_EQ(t.puntos[0].t, 1231150500.0);

    TTracksPlugin igc;
    p.Recibe_Tracks(ctx, igc, port, false, 1);
    // The log comes in three pieces of text; its two fix lines become the two points.
    ASSERT_EQ(igc.puntos.size(), 2u);
    EXPECT_NEAR(igc.puntos[0].c.Lat_Grados(), 48.1173, 1e-6);
    // The fixes are stamped 10:15:00 and 10:15:10.
    EXPECT_DOUBLE_EQ(igc.puntos[1].t - igc.puntos[0].t, 10.0);
}

TEST_F(PlugInGPS, UploadsAndDeletes) {
    TProtocolo_Externo& p = *protocolo;
    TIdentidadGPS id;
    TErrorPr e;
    ASSERT_TRUE(p.ConectaP(ctx, port, id, 0, false, e));
    TBalizasPrueba b;
    TPuntoCoord c;
    // Longitude comes first here, while the plug-in stores latitude first.
    TPuntoGrados g(11.5, 48.25, 0);
    c.Grados_a_Coord(g);
    b.b.emplace_back("Casa", c);
    p.Envia_Balizas(ctx, b, port);
    using FGuardadas = const char* (*)();
    // Looked up in the module that the list has loaded, so it reads the very buffer the upload
    // wrote to.
    auto guardadas = reinterpret_cast<FGuardadas>(
        plat::Libreria_Funcion(lista.PlugIn(0)->modulo, "QuorvPrueba_Guardadas"));
    ASSERT_TRUE(guardadas);
    // A list that names no file hands the plug-in an empty name.
    EXPECT_STREQ(guardadas(), "[] Casa 48.25000 11.50000;");
    // The plug-in's refusal text reaches the caller as the text of an exception.
    EXPECT_EQ(Falla([&] { p.Borra_Balizas(port); }), "This receiver keeps its data");
    TBalizasPrueba w;
    p.Recibe_Balizas(ctx, w, port);
    ASSERT_EQ(w.b.size(), 1u);
    EXPECT_EQ(w.b[0].first, "W1");
}

// A read with a terminator never writes beyond the plug-in's buffer: at most its size less one
// byte, then the zero.
TEST_F(PlugInGPS, TerminatorReadStaysInItsBuffer) {
    // Sixteen bytes without a line end: the terminator never turns up and only the buffer size can
    // end the read.
    ASSERT_TRUE(pty.Escribe("0123456789ABCDEF"));
    TPuertoGPSPlugIn r{};
    r.tam = sizeof r;
    r.puerto = &port;
    r.terminador = '\n';
    // Exactly as large as the size passed on, so a ninth byte would fall outside the allocation.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[8]);
    // Seven bytes and the final zero fill the eight.
    EXPECT_EQ(TProtocolo_Externo::Lee_Callback(&r, 300, buffer.get(), 8), 7);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.get()), "0123456");
    // With size 0 there is no room even for the zero, so nothing may be written.
    EXPECT_EQ(TProtocolo_Externo::Lee_Callback(&r, 50, buffer.get(), 0), 0);
}

// What the choice among the listed tracks saw, and the row it answers, as the choice page does.
std::vector<std::string> g_listados;
// Row that Elige_Fila answers, counted from 0 in the order listed and not by the receiver's track
// number.
int32_t g_fila = 0;
// Stands in for the choice page: it notes the names offered, replacing those of the call before,
// and stores the row in the shared answer straight away.
void Elige_Fila(const TVectorTracksDisp& lista, std::shared_ptr<std::atomic<int32_t>> respuesta) {
    g_listados.clear();
    for (int i = 0; i < lista.Num_Elem(); ++i) g_listados.push_back(lista.Elem(i)->nombre.c_str());
    respuesta->store(g_fila);
}
// Read by the settings accessor that the test installs. It points to a local of that test, which
// removes the accessor before it ends.
TConfigPuerto* g_conexion_plugin = nullptr;

// Through the facade and its runner, as the hub's transfers go: the receiver lists two tracks, the
// choice takes one by row and the runner asks the plug-in for that track's own number; the flight
// log stays with the track; an upload names the file of its list.
TEST_F(PlugInGPS, TheRunnerDownloadsTheChosenTrackWithItsLogAndUploadsNameTheirFile) {
    // The fixture's own protocol and port are let go first, because the runner opens the same
    // pseudo-terminal itself.
    protocolo.reset();
    port.Cierra();
    TConfigPuerto conexion{nullptr};
    conexion.puerto = 6;
    conexion.nombre_protocolo = "Test GPS";
    g_conexion_plugin = &conexion;
    // Only slot 0 has a connection; other slots give null. The second function has nothing to do.
    Set_Acceso_Ajustes_Puertos({[](int s) { return s == 0 ? g_conexion_plugin : nullptr; }, [] {}});
    // Comes after the plug-ins are loaded and the settings accessor is in place, so that "Test
    // GPS" can be found by its name.
    Inicia_Protocolos();
    TComunicacionGPS::Pon_Elige_Track(Elige_Fila);
    TComunicacionGPS comm;
    struct Caso {
        int32_t fila;
        int puntos;
        // Row 0 is the flight log, with two points and its text; row 1 is the plain track, with
        // two points and no text.
        bool log;
    } const casos[] = {{0, 2, true}, {1, 2, false}};
    for (const Caso& c : casos) {
        g_fila = c.fila;
        // A new list for each case, so the count of one track below is not upset by the case
        // before.
        VectorP<TVolGPS> v(2, 2, true);
        TTracksElementoGPS lista_tracks(v);
        int32_t indice = -1;
        ASSERT_TRUE(comm.Recibe_Tracks(lista_tracks, 1, indice)) << comm.ultimo_error.c_str();
        // The first name takes the plug-in's date text and its 3725 seconds. The second is made
        // from the start in seconds and, with a duration of 0, ends after the time.
        EXPECT_EQ(g_listados, (std::vector<std::string>{"2009-01-05 10:15:00     01:02:05", "2009-01-05 10:15:00"}));
        // The receiver's own number of the chosen row: its track 1 is listed first.
        EXPECT_EQ(indice, 1 - c.fila);
        ASSERT_EQ(v.Num_Elem(), 1);
        EXPECT_EQ(v.Elem(0)->Puntos.Num_Elem(), c.puntos);
        const std::string log = v.Elem(0)->Texto_IGC.c_str();
        // Compares presence with expectation, so the plain track must also be without log text.
        EXPECT_EQ(log.find("HFDTE050109") != std::string::npos, c.log) << log;
        if (c.log) {
            EXPECT_NEAR(v.Elem(0)->Puntos[0].coord.Lat_Grados(), 48.1173, 1e-6);
        }
    }

    TBalizas b(nullptr);
    // The plug-in is to receive "summer camp": the folders and the extension are dropped and the
    // space stays.
    b.nombre.Set_nom_total("/home/ana/trips/summer camp.wpt");
    auto* w = new TBaliza(&b);
    w->SetSubString(TBaliza::TEXTO_NOMBRE, "Casa");
    TPuntoGrados g(11.5, 48.25, 0);
    w->coord.Grados_a_Coord(g);
    b.Anyade_Baliza(w, -1, false);
    TBalizasElementoGPS subida(b);
    ASSERT_TRUE(comm.Envia_Balizas(subida, 0)) << comm.ultimo_error.c_str();
    using FGuardadas = const char* (*)();
    auto guardadas = reinterpret_cast<FGuardadas>(
        plat::Libreria_Funcion(lista.PlugIn(0)->modulo, "QuorvPrueba_Guardadas"));
    ASSERT_TRUE(guardadas);
    EXPECT_STREQ(guardadas(), "[summer camp] Casa 48.25000 11.50000;");

    // These settings are global and would reach later tests. The protocols are released while the
    // plug-in is still loaded, as TearDown unloads it afterwards.
    TComunicacionGPS::Pon_Elige_Track(nullptr);
    Libera_Protocolos();
    Set_Acceso_Ajustes_Puertos({});
}

// A plug-in file that others may change is not loaded.
TEST_F(PlugInGPS, PlugInsWritableByOthersAreRefused) {
    const std::string f = carpeta + "/QuorvPlugIn_GPS_Prueba.so";
    // SetUp loaded this same copy with 0755. The mode now differs only in the group's write bit,
    // so that bit alone causes the refusal.
    ASSERT_EQ(chmod(f.c_str(), 0775), 0);
    // A second list on the same program folder; the one the fixture loaded stays as it is.
    TListaMapasPlugIn otra;
    DString errores2;
    otra.Carga_PlugIns(errores2);
    EXPECT_EQ(otra.Num_PlugIns(), 0);
    EXPECT_NE(std::string(errores2.c_str()).find("writable by other users"), std::string::npos)
        << errores2.c_str();
    EXPECT_TRUE(plat::Libreria_Fiable(QUORV_PLUGIN_GPS));
}

}  // namespace
