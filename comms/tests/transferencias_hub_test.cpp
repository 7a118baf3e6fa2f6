// The data hub's transfers with a receiver end to end: the engine's hooks as the communications
// install them, the transfer facade and its operation runner, each protocol against a simulated
// receiver of the tests' own on a pseudo-terminal; gpsbabel reads what the program saved after a
// download. Failures on the line end the transfer with the protocol's message and leave the hub's
// elements as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "base/monitors/procesos_lentos.h"
#include "comms/garmin/protocolo_garmin.h"
#include "comms/gps/evento_ventana.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/tests/receptor_simulado.h"
#include "comms/threads/comunicacion_gps.h"
#include "comms/threads/elementos_gps.h"
#include "comms/threads/servicios_comms.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/tests/prueba_hub.h"
#include "platform/window/ventana_ui.h"
#include "settings/config/config_puertos.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// What one protocol offers and how its receiver writes the hub's symbols.
struct TCasoReceptor {
    const char* nombre;
    std::function<std::unique_ptr<TReceptorSimulado>()> crea;
    int baudios;
    bool ruta;          // a route goes up
    bool baja_balizas;  // waypoints come down
    bool baja_rutas;
    bool baja_track;
    double tolerancia;  // degrees: the protocol's precision
    // The hub's symbol names of the two waypoints and the receiver's codes for them ("" none).
    const char* simbolos[2];
    const char* codigos[2];
};

void PrintTo(const TCasoReceptor& c, std::ostream* os) {
    *os << c.nombre;
}

const TCasoReceptor kCasos[] = {
    {"Garmin", [] { return std::make_unique<TGarminSimulado>(); }, 9600, true, true, true, true, 1e-6,
     {"Bell", "Marina"}, {"1", "0"}},
    {"Magellan", [] { return std::make_unique<TSimuladorMagellan>(); }, 4800, true, true, true, true, 2e-5,
     {"Ship Wreck", "Marina"}, {"ao", "w"}},
    {"MLR", [] { return std::make_unique<TSimuladorMLR>(); }, 4800, true, true, false, true, 2e-5, {"G", "2"},
     {"3", "2"}},
    {"NMEA", [] { return std::make_unique<TSimuladorNMEA>(); }, 4800, false, false, false, false, 2e-5,
     {"Bell", "Marina"}, {"", ""}},
};

const TPuntoSim kSubidas[] = {{"CAMP", 41.403611, 2.174444, "", 0}, {"SUMMIT", -33.856784, 151.215297, "", 0}};
const TPuntoSim kRuta[] = {
    {"START", 43.7384, 7.4246, "", 0}, {"MIDWAY", 43.7402, 7.4270, "", 0}, {"GOAL", 43.7431, 7.4289, "", 0}};

// What the receiver holds for the downloads: two waypoints, a route over them, a three-point track.
TAlmacenSim Almacen(const TCasoReceptor& c) {
    TAlmacenSim a;
    a.balizas = {{"LAKE", 46.500061, 8.015432, c.codigos[0], 0}, {"PEAK", -12.250099, -77.033333, c.codigos[1], 0}};
    a.rutas = {{"1", {a.balizas[0], a.balizas[1]}}};
    const int64_t t0 = Desde_Utc(2019, 12, 15, 10, 0, 0);
    a.track = {{"", 45.1, 6.2, "", t0}, {"", 45.1012, 6.2011, "", t0 + 10}, {"", 45.1031, 6.2019, "", t0 + 25}};
    return a;
}

// The person starting a transfer on an MLR receiver and ending it afterwards; nothing for the others.
class TMLR_Emite {
  public:
    TMLR_Emite(TSimuladorMLR* s, char que) : s_(s) {
        if (s_) s_->emite = que;
    }
    ~TMLR_Emite() {
        if (s_) s_->emite = 0;
    }
    TMLR_Emite(const TMLR_Emite&) = delete;
    TMLR_Emite& operator=(const TMLR_Emite&) = delete;

  private:
    TSimuladorMLR* s_;
};

TConfigPuerto* g_conexion = nullptr;
std::vector<std::string> g_cajas;

int Caja_Prueba(void*, const char* texto, const char*, int, int, TCallbackQuorv*) {
    g_cajas.push_back(texto ? texto : "");
    return 1;
}

class TransferenciasHub : public HubPrueba, public ::testing::WithParamInterface<TCasoReceptor> {
  protected:
    void SetUp() override {
        HubPrueba::SetUp();
        Set_Escala_Pausas(0.0);
        g_cajas.clear();
        SetCallbackProcesosLentos(nullptr, Caja_Prueba, nullptr);
        Set_Descriptores_GPS([](std::vector<DString>&) {});
        Instala_Servicios_Comms();
        ServiciosEngine().crea_lista_protocolos();
    }
    void TearDown() override {
        if (sim) sim->Para();
        if (auto f = ServiciosEngine().libera_protocolos) f();
        Retira_Servicios_Comms();
        Set_Acceso_Ajustes_Puertos({});
        Set_Descriptores_GPS(nullptr);
        SetCallbackProcesosLentos(nullptr, nullptr, nullptr);
        Set_Escala_Pausas(1.0);
        HubPrueba::TearDown();
    }
    // The receiver on the main connection (port COM7), running.
    void Conecta(const TCasoReceptor& c, EFalloSim fallo = EFalloSim::Ninguno, int tras = 1) {
        sim = c.crea();
        sim->almacen = Almacen(c);
        sim->fallo = fallo;
        sim->tras = tras;
        ASSERT_FALSE(sim->Ruta_Pty().empty());
        Config_EscribeString("LinuxSerial", "COM7", sim->Ruta_Pty().c_str());
        conexion.puerto = 6;
        conexion.baudios = c.baudios;
        conexion.nombre_protocolo = sim->Protocolo();
        g_conexion = &conexion;
        Set_Acceso_Ajustes_Puertos({[](int s) { return s == 0 ? g_conexion : nullptr; }, [] {}});
        sim->Arranca();
    }
    TMLR_Emite Emite(char que) { return TMLR_Emite(dynamic_cast<TSimuladorMLR*>(sim.get()), que); }

    TBalizas& Activa() { return *hub->waypointFiles.GetBalizasActivas(); }
    void Llena_Hub(const TCasoReceptor& c) {
        for (int i = 0; i < 2; ++i) {
            auto* b = new TBaliza(&Activa());
            b->SetSubString(TBaliza::TEXTO_NOMBRE, kSubidas[i].nombre.c_str());
            b->SetSubString(TBaliza::TEXTO_SIMBOLO, c.simbolos[i]);
            b->coord = En(kSubidas[i].lon, kSubidas[i].lat);
            Activa().Anyade_Baliza(b, -1, true);
        }
        auto* r = new TRuta(nullptr);
        for (const TPuntoSim& p : kRuta) r->Anyade_Punto(En(p.lon, p.lat), p.nombre.c_str());
        r->nombre.Set_nom_total(Ruta("trip.rte").c_str());
        ASSERT_TRUE(hub->Anyade_Objeto(r));
    }
    // A track of the hub that is there before a download.
    TVolGPS* Track_Previo() {
        auto* t = new TVolGPS(&hub->tracks);
        auto* p = new TPuntVol();
        p->coord = En(1.0, 2.0);
        p->tiempo = 1500000000;
        t->Anyade_Punt(p);
        hub->tracks.Anyade_Vuelo(t, -1);
        return t;
    }
    // The tracks download as the receiver command does it: into a work list that the collection
    // takes in only when the download succeeded.
    bool Baja_Tracks() {
        VectorP<TVolGPS> trabajo(4, 4, true);
        const bool ok = ServiciosEngine().recibe_tracks(trabajo);
        DString nota;
        hub->tracks.Anyade_Vuelos_Nuevos(ok, trabajo, nota);
        return ok;
    }

    TConfigPuerto conexion{nullptr};
    std::unique_ptr<TReceptorSimulado> sim;
};

void Compara(const TPuntoSim& esperado, const TBaliza& b, double tol, const char* que) {
    EXPECT_STREQ(b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), esperado.nombre.c_str()) << que;
    EXPECT_NEAR(b.coord.Lat_Grados(), esperado.lat, tol) << que << " " << esperado.nombre;
    EXPECT_NEAR(b.coord.Lon_Grados(), esperado.lon, tol) << que << " " << esperado.nombre;
}

// gpsbabel's reading of a GPX file the program saved: one row per point, by column name.
std::vector<std::map<std::string, std::string>> Lee_Con_Gpsbabel(const std::string& fichero, const char* tipo) {
    const std::string salida = fichero + ".csv";
    const std::string orden = std::string("gpsbabel ") + tipo + " -i gpx -f '" + fichero +
                              "' -o unicsv,utc=0 -F '" + salida + "' 2>&1";
    std::vector<std::map<std::string, std::string>> filas;
    if (std::system(orden.c_str()) != 0) {
        ADD_FAILURE() << "gpsbabel failed or is missing: " << orden;
        return filas;
    }
    std::ifstream f(salida);
    std::string linea;
    std::vector<std::string> columnas;
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::vector<std::string> w;
        std::string campo;
        bool comillas = false;
        for (char c : linea) {
            if (c == '"') {
                comillas = !comillas;
            } else if (c == ',' && !comillas) {
                w.push_back(campo);
                campo.clear();
            } else {
                campo += c;
            }
        }
        w.push_back(campo);
        if (columnas.empty()) {
            columnas = w;
            continue;
        }
        std::map<std::string, std::string> fila;
        for (size_t i = 0; i < columnas.size() && i < w.size(); ++i) fila[columnas[i]] = w[i];
        filas.push_back(fila);
    }
    return filas;
}

TEST_P(TransferenciasHub, WaypointsAndARouteGoUpAndTheReceiversDataComeDownIntoTheHub) {
    const TCasoReceptor& c = GetParam();
    Conecta(c);
    Llena_Hub(c);

    // Up: the hub's active waypoint file, then its one route.
    hub->Envia_Balizas_GPS();
    if (c.ruta) hub->Envia_Rutas_GPS();
    ASSERT_TRUE(g_cajas.empty()) << g_cajas.front();
    // A route's points go up as waypoints first where the protocol names them in its route.
    const TAlmacenSim subido = sim->Espera_Recibido(2, c.ruta ? 1 : 0);
    ASSERT_GE(subido.balizas.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(subido.balizas[i].nombre, kSubidas[i].nombre);
        EXPECT_NEAR(subido.balizas[i].lat, kSubidas[i].lat, c.tolerancia);
        EXPECT_NEAR(subido.balizas[i].lon, kSubidas[i].lon, c.tolerancia);
        if (*c.codigos[i]) {
            EXPECT_EQ(subido.balizas[i].simbolo, c.codigos[i]) << kSubidas[i].nombre;
        }
    }
    if (c.ruta) {
        ASSERT_EQ(subido.rutas.size(), 1u);
        ASSERT_EQ(subido.rutas[0].puntos.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(subido.rutas[0].puntos[i].nombre, kRuta[i].nombre);
            EXPECT_NEAR(subido.rutas[0].puntos[i].lat, kRuta[i].lat, c.tolerancia);
            EXPECT_NEAR(subido.rutas[0].puntos[i].lon, kRuta[i].lon, c.tolerancia);
        }
    } else {
        EXPECT_TRUE(subido.rutas.empty());
    }

    // The receiver's identity as the information box shows it: its name and version first.
    if (!sim->Nombre().empty()) {
        DString nombre, serie, v1, v2;
        ASSERT_TRUE(ServiciosEngine().info_gps(nombre, serie, v1, v2));
        EXPECT_EQ(nombre.c_str(), sim->Nombre());
        EXPECT_STREQ(v2.c_str(), sim->Protocolo());
        g_cajas.clear();
        plat::Vacia_Cajas_Sistema();
        EXPECT_EQ(hub->Muestra_Info_GPS(), 0);
        // The box: its caption, ": ", then the name and the serial number's line.
        const std::vector<std::string> cajas = plat::Cajas_Sistema_Mostradas();
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_NE(cajas[0].find(": " + sim->Nombre() + "\r\n SN:"), std::string::npos) << cajas[0];
    }

    // Down: what the protocol offers, into the hub's elements.
    const TAlmacenSim& a = sim->almacen;
    if (c.baja_balizas) {
        {
            auto emite = Emite('W');
            ASSERT_TRUE(hub->Recibe_Balizas_GPS()) << (g_cajas.empty() ? "" : g_cajas.front());
        }
        ASSERT_EQ(Activa().Num_Balizas(), 4);
        for (int i = 0; i < 2; ++i) {
            Compara(a.balizas[i], *Activa().GetBaliza(2 + i), c.tolerancia, "waypoint");
            EXPECT_STREQ(Activa().GetBaliza(2 + i)->GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), c.simbolos[i]);
        }
    }
    if (c.baja_rutas) {
        ASSERT_TRUE(hub->Recibe_Rutas_GPS()) << (g_cajas.empty() ? "" : g_cajas.front());
        ASSERT_EQ(hub->routes.rutas.Num_Elem(), 2);
        const TRuta& r = *hub->routes.rutas.Elem(1);
        ASSERT_EQ(r.Num_Balizas(), 2);
        for (int i = 0; i < 2; ++i) Compara(a.rutas[0].puntos[i], *r.GetBaliza(i), c.tolerancia, "route");
    }
    if (!c.baja_track) return;
    {
        auto emite = Emite('T');
        ASSERT_TRUE(Baja_Tracks()) << g_cajas.size();
    }
    ASSERT_EQ(hub->tracks.Num_Vuelos(), 1);
    TVolGPS& t = *hub->tracks.Vuelo(0);
    ASSERT_EQ(t.Puntos.Num_Elem(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(t.Puntos[i].coord.Lat_Grados(), a.track[i].lat, c.tolerancia) << i;
        EXPECT_NEAR(t.Puntos[i].coord.Lon_Grados(), a.track[i].lon, c.tolerancia) << i;
        EXPECT_EQ(static_cast<int64_t>(std::llround(t.Puntos[i].tiempo)), a.track[i].tiempo) << i;
    }

    // gpsbabel reads the saved files with the receiver's names, positions and times.
    DString error;
    const std::string ftrk = Ruta("track.gpx");
    ASSERT_TRUE(t.GravateComo(TStringNomFitx(ftrk.c_str()), error, nullptr, nullptr)) << error.c_str();
    const auto puntos = Lee_Con_Gpsbabel(ftrk, "-t");
    ASSERT_EQ(puntos.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::atof(puntos[i].at("Latitude").c_str()), a.track[i].lat, c.tolerancia);
        EXPECT_NEAR(std::atof(puntos[i].at("Longitude").c_str()), a.track[i].lon, c.tolerancia);
        const struct tm u = Utc(a.track[i].tiempo);
        char fecha[48], hora[48];
        std::snprintf(fecha, sizeof fecha, "%04d/%02d/%02d", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday);
        std::snprintf(hora, sizeof hora, "%02d:%02d:%02d", u.tm_hour, u.tm_min, u.tm_sec);
        EXPECT_EQ(puntos[i].at("Date"), fecha);
        EXPECT_EQ(puntos[i].at("Time").substr(0, 8), hora);
    }
    if (c.baja_balizas) {
        const std::string fwpt = Ruta("waypoints.gpx");
        ASSERT_TRUE(Activa().GravateComo(TStringNomFitx(fwpt.c_str()), error, nullptr, nullptr)) << error.c_str();
        const auto filas = Lee_Con_Gpsbabel(fwpt, "-w");
        ASSERT_EQ(filas.size(), 4u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(filas[2 + i].at("Name"), a.balizas[i].nombre);
            EXPECT_NEAR(std::atof(filas[2 + i].at("Latitude").c_str()), a.balizas[i].lat, c.tolerancia);
            EXPECT_NEAR(std::atof(filas[2 + i].at("Longitude").c_str()), a.balizas[i].lon, c.tolerancia);
        }
    }
}

// The deletes the operation runner carries out on the receiver: Magellan's receiver empties its
// waypoints and routes, so the next download brings none; the receivers of protocols without a
// delete keep theirs. The protocol's capability, which the delete commands show, says which. (The
// tests' NMEA receiver only takes uploads and sends nothing, so no operation that reads connects.)
class BorradoHub : public TransferenciasHub {};

TEST_P(BorradoHub, ADeleteEmptiesTheReceiversListsOnlyWhereItsProtocolHasOne) {
    const TCasoReceptor& c = GetParam();
    Conecta(c);
    TListaProtocolos* lista = Protocolos();
    ASSERT_NE(lista, nullptr);
    TProtocolo* p = GetProtocoloGPS(*lista);
    ASSERT_NE(p, nullptr);
    const bool borra = std::string(c.nombre) == "Magellan";
    EXPECT_EQ(p->Admite_Borrar_Balizas(nullptr, 0), borra);
    EXPECT_EQ(p->Admite_Borrar_Rutas(nullptr, 0), borra);
    EXPECT_EQ(p->Admite_Borrar_Tracks(nullptr, 0), borra);
    TComunicacionGPS comm;
    for (int operacion : {21, 22}) {
        SCOPED_TRACE(operacion);
        // A text receiver is connected once it sends (an MLR once the person starts its transfer).
        auto emite = Emite('W');
        EXPECT_TRUE(comm.Ejecuta_Operacion(operacion, nullptr, 0)) << comm.ultimo_error.c_str();
    }
    EXPECT_TRUE(g_cajas.empty()) << g_cajas.front();
    const int balizas = c.baja_balizas && !borra ? 2 : 0, rutas = c.baja_rutas && !borra ? 1 : 0;
    if (c.baja_balizas) {
        auto emite = Emite('W');
        hub->Recibe_Balizas_GPS();
        EXPECT_EQ(Activa().Num_Balizas(), balizas);
    }
    if (c.baja_rutas) {
        hub->Recibe_Rutas_GPS();
        EXPECT_EQ(hub->routes.rutas.Num_Elem(), rutas);
    }
}

// A receiver that falls silent mid-transfer, sends a wrong checksum from some record on, or cuts a
// record short: the download fails with the protocol's message in the failure box, and the hub's
// waypoints and tracks are those it had.
class FallosHub : public TransferenciasHub {};

// The protocol's message for each fault: a silent receiver and a Garmin track that cannot be read
// give the communications' "no answer" line; a sentence whose checksum is wrong or that is cut
// before it gives the checksum's text; Garmin's waypoints give the link's checksum and the record's
// length.
std::string Mensaje_Esperado(const std::string& protocolo, EFalloSim fallo, bool track) {
    const std::string linea1 = Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str();
    if (fallo == EFalloSim::Silencio) return linea1;
    if (protocolo != "Garmin") return kTextoChecksumNMEA;
    if (track) return linea1;
    return fallo == EFalloSim::Checksum ? "Error de Checksum" : "Registro Garmin corto D108 29";
}

TEST_P(FallosHub, ALineFaultEndsTheDownloadWithTheProtocolsMessageAndTheHubKeepsItsData) {
    const TCasoReceptor& c = GetParam();
    struct Caso {
        EFalloSim fallo;
        bool track;  // else the waypoints
    } const casos[] = {{EFalloSim::Silencio, true},  {EFalloSim::Checksum, true},  {EFalloSim::Cortado, true},
                       {EFalloSim::Silencio, false}, {EFalloSim::Checksum, false}, {EFalloSim::Cortado, false}};
    Llena_Hub(c);
    TVolGPS* previo = Track_Previo();
    for (const Caso& k : casos) {
        const char* que = k.track ? "track" : "waypoints";
        SCOPED_TRACE(std::string(c.nombre) + " " + que + " fault " + std::to_string(static_cast<int>(k.fallo)));
        if (!k.track && !c.baja_balizas) continue;
        if (sim) sim->Para();
        Conecta(c, k.fallo, 1);
        g_cajas.clear();
        bool ok;
        {
            auto emite = Emite(k.track ? 'T' : 'W');
            ok = k.track ? Baja_Tracks() : hub->Recibe_Balizas_GPS();
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(g_cajas.size(), 1u);
        EXPECT_EQ(g_cajas[0], Mensaje_Esperado(c.nombre, k.fallo, k.track));
        ASSERT_EQ(hub->tracks.Num_Vuelos(), 1);
        EXPECT_EQ(hub->tracks.Vuelo(0), previo);
        EXPECT_EQ(previo->Puntos.Num_Elem(), 1);
        ASSERT_EQ(Activa().Num_Balizas(), 2);
        EXPECT_STREQ(Activa().GetBaliza(1)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), "SUMMIT");
    }
}

// The question a protocol asks the person during a transfer goes to the main window the facade
// was given, and is answered there: a Garmin track upload asks for the track's name on the
// receiver, and the track goes up under the name given. Without the window nobody is asked, and
// the upload gives up and sends nothing.
class VentanaHub : public TransferenciasHub {};

std::thread::id g_hilo_pregunta;

int Pregunta_En_Ventana(TContextoComm& ctx, TVolGPS&, DString& nombre, int) {
    int respuesta = 0;
    TProtocolo::Ejecuta_En_Ventana(
        ctx,
        [](void* d) {
            g_hilo_pregunta = std::this_thread::get_id();
            *static_cast<int*>(d) = 1;
        },
        &respuesta);
    if (respuesta == 1) nombre = "HARBOUR";
    return respuesta;
}

intptr_t Proc_Nada(void*, plat::TVentanaUI*, uint32_t, intptr_t, intptr_t) {
    return 0;
}

TEST_F(VentanaHub, AGarminTrackUploadAsksItsNameAtTheMainWindowAndSendsTheTrackUnderIt) {
    const TCasoReceptor& garmin = kCasos[0];
    Conecta(garmin);
    Track_Previo();
    auto* receptor = static_cast<TGarminSimulado*>(sim.get());
    Set_Pregunta_Envio_Track(Pregunta_En_Ventana);
    plat::TOpcionesVentanaUI o;
    std::unique_ptr<plat::TVentanaUI> ventana(plat::TVentanaUI::Crea(o, "principal", Proc_Nada, nullptr));
    ASSERT_TRUE(ventana);

    // The window's thread serves the window requests while the upload runs on another.
    auto sube = [&](bool con_ventana) {
        ServiciosEngine().comunicacion_pon_ventana(con_ventana ? ventana.get() : nullptr);
        std::atomic<bool> hecho{false};
        std::thread t([&] {
            hub->Envia_Tracks_GPS();
            hecho = true;
        });
        while (!hecho) {
            plat::TMensaje m;
            if (!ventana->Get_Con_Limite(m, 50)) continue;
            if (m.mensaje == static_cast<uint32_t>(kMsgEnVentana)) TProtocolo::Atiende_En_Ventana(m.p1);
            else if (m.mensaje == static_cast<uint32_t>(kMsgEstado)) Libera_Texto_Mensaje(reinterpret_cast<char*>(m.p1));
        }
        t.join();
        ServiciosEngine().comunicacion_pon_ventana(nullptr);
    };
    auto puntos = [&] {
        int n = 0;
        for (const TTramaSim& r : receptor->sim.Recibidos()) n += r.id == 34;
        return n;
    };

    TProtocolo::Set_Espera_Ventana(300);
    sube(false);
    EXPECT_EQ(puntos(), 0);
    EXPECT_EQ(g_hilo_pregunta, std::thread::id());

    TProtocolo::Set_Espera_Ventana(5000);
    sube(true);
    EXPECT_EQ(g_hilo_pregunta, std::this_thread::get_id());
    EXPECT_EQ(puntos(), 1);
    bool nombrado = false;
    for (const TTramaSim& r : receptor->sim.Recibidos())
        if (r.id == 99 && r.datos.find("HARBOUR") != std::string::npos) nombrado = true;
    EXPECT_TRUE(nombrado);
    EXPECT_TRUE(g_cajas.empty()) << g_cajas.front();
    Set_Pregunta_Envio_Track(nullptr);
}

std::string Nombre_Caso(const ::testing::TestParamInfo<TCasoReceptor>& i) {
    return i.param.nombre;
}
INSTANTIATE_TEST_SUITE_P(Protocolos, TransferenciasHub, ::testing::ValuesIn(kCasos), Nombre_Caso);
// The protocols that download.
INSTANTIATE_TEST_SUITE_P(Protocolos, FallosHub, ::testing::ValuesIn(kCasos, kCasos + 3), Nombre_Caso);
INSTANTIATE_TEST_SUITE_P(Protocolos, BorradoHub, ::testing::ValuesIn(kCasos, kCasos + 3), Nombre_Caso);

}  // namespace
