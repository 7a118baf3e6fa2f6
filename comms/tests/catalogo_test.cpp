// The serial port list, the protocol catalogue and the connection routine, with the automatic port
// search and the auto-detect protocol over pseudo-terminals mapped by ZELNOR_COM<n>.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "base/services/servicios.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/protocols/protocolo_global.h"
#include "comms/threads/puertos_serie.h"
#include "comms/threads/servicios_comms.h"
#include "base/xml/item_xml.h"
#include "elements/exchange/gpx.h"
#include "engine/hooks/servicios_engine.h"
#include "settings/pages/servicios_paginas.h"
#include "geodesy/datums.h"
#include "platform/registro.h"

namespace {

// Binary mode keeps the bytes of the receiver logs as they are. A file that cannot be opened gives
// an empty string.
std::string Lee_Fichero(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}
std::string Datos_GPS(const char* n) {
    return std::string(QUORV_TEST_DATA) + "/" + n;
}

// Settings entries of the test, by slot.
TConfigPuerto* g_entradas[4] = {};
// Counts the calls to Guarda, so a test can tell how often the connection code saved the settings.
int g_guardados = 0;
// Null stands both for a slot out of range and for one the test left unset. The entries are locals
// of the test bodies and are not owned here.
TConfigPuerto* Entrada(int slot) {
    return slot >= 0 && slot < 4 ? g_entradas[slot] : nullptr;
}
void Guarda() {
    ++g_guardados;
}

// Each descriptor is "name|code"; the catalogue test expects the two halves back as the protocol's
// name and code.
void Descriptores(std::vector<DString>& d) {
    d.emplace_back("Fake GPS A|FGA");
    d.emplace_back("Fake GPS B|FGB");
}

// A pty that keeps writing a stream (repeated) to its master until stopped.
class Emisor {
  public:
    // Writes blocks of up to 256 bytes with a 5 ms pause and starts again at the end: a 600-byte
    // stream goes out as 256, 256 and 88, then from position 0. The stream must not be empty, as
    // the position is taken modulo its size. The thread starts in the body, when the members it
    // uses have been built.
    explicit Emisor(std::string flujo) : flujo_(std::move(flujo)) {
        hilo_ = std::thread([this] {
            size_t pos = 0;
            while (!fin_) {
                const size_t k = std::min<size_t>(256, flujo_.size() - pos);
                if (write(pty.maestro, flujo_.data() + pos, k) < 0) break;
                pos = (pos + k) % flujo_.size();
                usleep(5000);
            }
        });
    }
    // The join comes before the members are destroyed, so the thread cannot write to a closed
    // terminal or read a freed stream.
    ~Emisor() {
        fin_ = true;
        hilo_.join();
    }
    TPtyPrueba pty;

  private:
    std::string flujo_;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

class Catalogo : public ::testing::Test {
  protected:
    // The order matters at the end: the descriptors have to be installed before the list is built,
    // because the two fake receivers become entries 9 and 10 of it. The port variables are cleared
    // first so that a mapping in the caller's environment cannot add a port.
    void SetUp() override {
        Config_Memoria_Vacia();
        Set_Escala_Pausas(0.01);
        // A registry file of this process's own, removed after the case.
        registro_ = testing::TempDir() + "registro_catalogo_" + std::to_string(getpid()) + ".dat";
        plat::Registro_Set_Fichero(registro_.c_str());
        std::remove(registro_.c_str());
        for (int i = 0; i < 12; ++i) unsetenv(("ZELNOR_COM" + std::to_string(i)).c_str());
        for (auto& e : g_entradas) e = nullptr;
        g_guardados = 0;
        Set_Acceso_Ajustes_Puertos({Entrada, Guarda});
        Set_Descriptores_GPS(Descriptores);
        Crea_Lista_Protocolos(lista);
    }
    // Takes out the hooks that SetUp and the cases installed. They are process-wide, and the
    // settings entries they lead to are locals of a test that has ended.
    void TearDown() override {
        Set_Acceso_Ajustes_Puertos({});
        Set_Descriptores_GPS(nullptr);
        Set_Drivers_Activos(nullptr);
        Set_Escala_Pausas(1.0);
        plat::Registro_Set_Fichero("");
        std::remove(registro_.c_str());
        for (int i = 0; i < 12; ++i) unsetenv(("ZELNOR_COM" + std::to_string(i)).c_str());
        Config_Memoria_Vacia();
    }
    TListaProtocolos lista;
    std::string registro_;
};

TEST_F(Catalogo, OrderNamesAndCodes) {
    // The position counts as well as the name: settings may hold a protocol by its index, as the
    // slot test shows, so a new entry in the middle would change what a stored number means.
    const char* esperado[][2] = {{"Auto-Detect", "Auto"},
                                 {"Garmin", "GAR"},
                                 {"MLR", "MLR"},
                                 {"Magellan", "MAG"},
                                 {"NMEA", "NMEA"},
                                 {"Sirf", "Sirf"},
                                 {"APRS", ""},
                                 {"MLR nmea mode", "MLR"},
                                 {"Kenwood nmea", "NMEA"},
                                 {"Fake GPS A", "FGA"},
                                 {"Fake GPS B", "FGB"},
                                 {"Quorv-Friends", "Friends"},
                                 {"Quorv-Broadcast", "Brod"}};
    ASSERT_EQ(lista.Num_Elem(), 13);
    for (int i = 0; i < 13; ++i) {
        DString n, c;
        lista.Elem(i)->Nombre(n);
        lista.Elem(i)->Codigo(c);
        EXPECT_STREQ(n.c_str(), esperado[i][0]) << i;
        EXPECT_STREQ(c.c_str(), esperado[i][1]) << i;
    }
    EXPECT_EQ(lista.broadcast, lista.Elem(12));
    TProtocolo* primero = lista.Elem(0);
    // Building a list that is already filled leaves it alone: the count stays 13 and the first
    // element is the same object, so pointers taken before remain good.
    Crea_Lista_Protocolos(lista);
    EXPECT_EQ(lista.Num_Elem(), 13);
    EXPECT_EQ(lista.Elem(0), primero);
    EXPECT_EQ(lista.Elem(7)->Baudios_Defecto(nullptr, 14), 4800);
    EXPECT_EQ(lista.Elem(8)->Max_Elementos(), 2147483647);
    // Both flags start as the opposite of the expected value, which proves that the call writes
    // them.
    bool a = false, b = true;
    lista.Elem(8)->Opciones_Conexion(a, b);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    // Every class makes its own protocol; a value that names none makes nothing.
    EXPECT_EQ(Crea_Protocolo(static_cast<TClaseProtocolo>(99), "x", "y"), nullptr);
}

TEST_F(Catalogo, SlotProtocols) {
    // The search ignores case and answers -1 for a name that is not in the list.
    EXPECT_EQ(Busca_Protocolo(lista, "garmin"), 1);
    EXPECT_EQ(Busca_Protocolo(lista, "no such"), -1);
    TConfigPuerto e(nullptr);
    g_entradas[0] = &e;
    // A name takes precedence over the index, and an unknown name gives entry 0 even when the
    // index is good. The index counts when the name is empty: 4 gives entry 4, while 99 is out of
    // range and gives entry 0.
    const struct {
        const char* nombre;
        int indice;
        int esperado;
    } casos[] = {{"garmin", 0, 1}, {"no such", 4, 0}, {"", 4, 4}, {"SIRF", 0, 5}, {"", 99, 0}};
    for (const auto& c : casos) {
        e.nombre_protocolo = c.nombre;
        e.protocolo = c.indice;
        EXPECT_EQ(GetProtocoloConexion(lista, 0), lista.Elem(c.esperado)) << c.nombre << " " << c.indice;
    }
    // Slot 2 has no settings entry, so it falls back to the first protocol, Auto-Detect.
    EXPECT_EQ(GetProtocoloConexion(lista, 2), lista.Elem(0));
    EXPECT_EQ(GetProtocoloGPS(lista), lista.Elem(0));

    // The NMEA protocol lists six rates; the entry's or the default rate follows the description.
    e.nombre_protocolo = "NMEA";
    e.puerto = 3;
    e.baudios = 9600;
    DString t, d;
    Texto_Conexion(lista, 0, t);
    e.Descripcion(d);
    EXPECT_STREQ(t.c_str(), (std::string(d.c_str()) + " 9600").c_str());
    // For Garmin the text is the bare description, although the entry still holds a rate of 9600.
    e.nombre_protocolo = "Garmin";
    Texto_Conexion(lista, 0, t);
    e.Descripcion(d);
    EXPECT_STREQ(t.c_str(), d.c_str());
}

TEST_F(Catalogo, UsbNeedsAProtocolThatAdmitsIt) {
    TConfigPuerto e(nullptr);
    e.puerto = kPuertoUSB;
    g_entradas[0] = &e;
    for (const char* nombre : {"NMEA", "Magellan"}) {
        e.nombre_protocolo = nombre;
        TInformeComm informe;
        TInfoDispositivoGPS info;
        TPuertoCom port;
        TErrorPr error;
        EXPECT_FALSE(Conecta_Protocolo(lista, informe, info, 14, 0, port, true, error, nullptr));
        // Both connections fail, but for different reasons: NMEA is refused because of USB, while
        // Magellan gets past that check and fails later with another message.
        const bool mensaje_usb =
            std::string(error.Texto.c_str()).find("does not admit USB") != std::string::npos;
        EXPECT_EQ(mensaje_usb, std::string(nombre) == "NMEA") << nombre << ": " << error.Texto.c_str();
    }
}

TEST_F(Catalogo, SerialPortList) {
    Set_Drivers_Activos([](std::vector<TDriverActivo>& d) {
        TDriverActivo bt;
        bt.nombre = "COM5:";
        bt.hay_nombre = true;
        bt.pnp_id = "BTH";
        bt.hay_pnp_id = true;
        // Copied from the first driver so that it keeps the flags that mark its name and
        // identifier as present.
        TDriverActivo lejos = bt;
        lejos.nombre = "COM12:";
        lejos.pnp_id = "FAR";
        TDriverActivo usb;
        usb.nombre = "COM7:";
        usb.hay_nombre = true;
        usb.hay_pnp_id = true;
        usb.clave = "Drivers\\USB\\Serie_USB";
        usb.hay_clave = true;
        d = {bt, lejos, usb};
        return true;
    });
    // The friendly name for COM1 comes from the registry. The USB driver's key gets a value of
    // another name, so the search for a friendly one finds nothing there.
    plat::Registro_Escribe("HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Serial", "FriendlyName", u"Built-in");
    plat::Registro_Escribe("HKEY_LOCAL_MACHINE\\Drivers\\USB\\Serie_USB", "Otro", u"x");
    TListaPuertosSerie l(12, 12, true);
    Actualiza_Puertos_Serie(l);
    // COM3 (2) is absent from the list, and so is the active driver on COM12 (11), while COM5 and
    // COM7 are in it.
    ASSERT_EQ(l.Num_Elem(), 9);
    const int puertos[] = {-1, 0, 1, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(l.Elem(i)->puerto, puertos[i]);
    DString t;
    // Shows the sources of the description: the registry's friendly name for COM1, the plug and
    // play identifier for COM5, and the last part of the driver key for COM7. A port outside the
    // list gets its bare name with no colon.
    const struct {
        int puerto;
        const char* texto;
    } nombres[] = {
        {-1, "COM0: "}, {0, "COM1: Built-in"}, {4, "COM5: BTH"}, {6, "COM7: Serie_USB"}, {2, "COM3"}};
    for (const auto& n : nombres) {
        Nombre_Puerto_Serie(l, n.puerto, t);
        EXPECT_STREQ(t.c_str(), n.texto);
    }
    // A port that is not listed is replaced by the first one of the list, here -1.
    EXPECT_EQ(Puerto_Serie_Valido(l, 2), -1);
    EXPECT_EQ(Puerto_Serie_Valido(l, 5), 5);
    // The successor of the last port is the first, so a search can go round. An unlisted port also
    // leads to the first.
    EXPECT_EQ(Siguiente_Puerto_Serie(l, 8), -1);
    EXPECT_EQ(Siguiente_Puerto_Serie(l, 2), -1);
    EXPECT_EQ(Siguiente_Puerto_Serie(l, 5), 6);
    // With no ports at all both functions answer 0.
    TListaPuertosSerie vacia(2, 2, true);
    EXPECT_EQ(Puerto_Serie_Valido(vacia, 3), 0);
    EXPECT_EQ(Siguiente_Puerto_Serie(vacia, 3), 0);
}

TEST_F(Catalogo, AutomaticSearchFindsTheOnlyMappedPortAndSavesIt) {
    Emisor nmea(Lee_Fichero(Datos_GPS("bu353s4.log")));
    setenv("ZELNOR_COM7", nmea.pty.ruta.c_str(), 1);
    TConfigPuerto e(nullptr);
    // This value in place of a port number asks for the automatic search.
    e.puerto = kPuertoTextoIdioma;
    e.nombre_protocolo = "NMEA";
    g_entradas[1] = &e;
    TInformeComm informe;
    TInfoDispositivoGPS info;
    TPuertoCom port;
    TErrorPr error;
    ASSERT_TRUE(Conecta_Protocolo(lista, informe, info, 14, 1, port, false, error, nullptr))
        << error.Texto.c_str();
    // COM7 is index 6. The port found is kept apart from the settings: Puerto_Encontrado gives it
    // by slot, while info.puerto still holds the value that asked for the search.
    EXPECT_EQ(port.indice, 6);
    EXPECT_EQ(Puerto_Encontrado(1), 6);
    EXPECT_EQ(g_guardados, 1);
    EXPECT_STREQ(info.protocolo.c_str(), "NMEA");
    EXPECT_EQ(info.puerto, kPuertoTextoIdioma);
    port.Cierra();

    // Nothing mapped: every listed port is tried, then the search gives up.
    unsetenv("ZELNOR_COM7");
    TPuertoCom otro;
    TInfoDispositivoGPS info2;
    // The port found by the first search does not help once its mapping is gone; the connection
    // ends with the search's own message.
    EXPECT_FALSE(Conecta_Protocolo(lista, informe, info2, 14, 1, otro, true, error, nullptr));
    EXPECT_STREQ(error.Texto.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 63).c_str());
}

TEST_F(Catalogo, AutoDetectFindsSirfWhileAnotherConnectionDetectsNmea) {
    const std::string sirf = Lee_Fichero(Datos_GPS("sirfstarv.log"));
    // Starts the stream at the first 0xA0, the byte that opens a SiRF binary message, so the
    // detector is not given the text before it. The log must contain that byte, or substr throws.
    Emisor binario(sirf.substr(sirf.find('\xA0')));
    Emisor texto(Lee_Fichero(Datos_GPS("bu353s4.log")));
    setenv("ZELNOR_COM2", binario.pty.ruta.c_str(), 1);
    setenv("ZELNOR_COM4", texto.pty.ruta.c_str(), 1);
    TConfigPuerto a(nullptr), b(nullptr);
    // Ports count from zero here, so 1 is COM2 and 3 is COM4.
    a.puerto = 1;
    a.nombre_protocolo = "Auto-Detect";
    b.puerto = 3;
    b.nombre_protocolo = "Auto-Detect";
    g_entradas[0] = &a;
    g_entradas[1] = &b;
    TPuertoCom port_b;
    TInfoDispositivoGPS info_b;
    bool ok_b = false;
    // Both connections use the same protocol list at the same time. What was detected must
    // therefore be kept in each port object, or one connection would overwrite the other's result.
    std::thread otro([&] {
        TInformeComm informe;
        TErrorPr error;
        ok_b = Conecta_Protocolo(lista, informe, info_b, 14, 1, port_b, true, error, nullptr);
    });
    TInformeComm informe;
    TInfoDispositivoGPS info;
    TPuertoCom port;
    TErrorPr error;
    const bool ok = Conecta_Protocolo(lista, informe, info, 14, 0, port, true, error, nullptr);
    // The join has to come before the first ASSERT: a failed one returns from the test, and
    // destroying a thread that can still be joined ends the process.
    otro.join();
    ASSERT_TRUE(ok) << error.Texto.c_str();
    EXPECT_STREQ(info.producto.c_str(), "Sirf");
    EXPECT_STREQ(port.codigo_detectado.c_str(), "Sirf");
    EXPECT_EQ(port.protocolo_detectado, 1);
    ASSERT_TRUE(ok_b);
    EXPECT_STREQ(port_b.codigo_detectado.c_str(), "NMEA");
    EXPECT_EQ(port_b.protocolo_detectado, 0);
    // This setting is one value shared by both connections and the last to finish decides it, so
    // either protocol is accepted.
    const int ultimo = Config_LeeInt("Com", "Last_Autodetect_Protocol", -1);
    EXPECT_TRUE(ultimo == 0 || ultimo == 1);
    port.Cierra();
    port_b.Cierra();
}

// The catalogue's start-up installs the data server's host, which written GPX names in its
// metadata link; with no host set there is no link at all.
TEST_F(Catalogo, StartUpInstallsTheDataHostOfWrittenGpx) {
    // Writes the metadata into a new XML item on each call, so the answer shows the data host
    // installed at that moment.
    auto link = [] {
        TItemXML raiz("gpx");
        Escribe_Metadata_GPX(raiz, -1, -1, 1, 1);
        TItemXML* l = raiz.Busca("link");
        return l ? std::string(l->Valor_Hijo("href").c_str()) : std::string("(none)");
    };
    Instala_Servicios_Comms();
    // The host has to be in the configuration before the catalogue is created, because creating it
    // is what installs the host.
    Config_EscribeString("Internet", "Data_Host", "data.example.org");
    ServiciosEngine().crea_lista_protocolos();
    EXPECT_EQ(link(), "http://data.example.org");
    // The connection settings pages see the catalogue's protocols and the serial ports.
    std::vector<TProtocoloAjustes> protocolos;
    Servicios_Puertos_Ajustes().Protocolos(protocolos);
    const auto nmea = std::find_if(protocolos.begin(), protocolos.end(),
                                   [](const TProtocoloAjustes& p) { return p.nombre == "NMEA"; });
    ASSERT_NE(nmea, protocolos.end());
    EXPECT_TRUE(nmea->disponible);
    EXPECT_EQ(nmea->velocidad_defecto, 4800);
    EXPECT_NE(std::find(nmea->velocidades.begin(), nmea->velocidades.end(), 9600), nmea->velocidades.end());
    std::vector<TEntradaLista> puertos;
    Servicios_Puertos_Ajustes().Puertos_Serie(puertos);
    EXPECT_EQ(puertos.size(), static_cast<size_t>(Puertos_Serie().Num_Elem()));
    // Freeing the catalogue takes the host out again, though the setting still holds it.
    ServiciosEngine().libera_protocolos();
    EXPECT_EQ(link(), "(none)");
    Config_EscribeString("Internet", "Data_Host", "");
    ServiciosEngine().crea_lista_protocolos();
    EXPECT_EQ(link(), "(none)");
    ServiciosEngine().libera_protocolos();
    Retira_Servicios_Comms();
    // Taken out again: the pages' defaults list nothing.
    protocolos.clear();
    Servicios_Puertos_Ajustes().Protocolos(protocolos);
    EXPECT_TRUE(protocolos.empty());
}

TEST(AutoDetect, CandidatesByCodeAndPort) {
    EXPECT_EQ(TProtocoloGlobal::Candidatos(14, 0).size(), 3u);
    EXPECT_EQ(TProtocoloGlobal::Candidatos(14, 3).size(), 2u);
    TProtocoloGlobal g;
    // The candidates are indices to pass to Candidato, in the order in which they are tried. Here
    // the code decides the set: with the same port 3, code 14 gives two candidates and code 5
    // gives three.
    const auto transfer = TProtocoloGlobal::Candidatos(5, 3);
    const char* nombres[] = {"Garmin", "MLR", "Magellan"};
    ASSERT_EQ(transfer.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        DString n;
        g.Candidato(transfer[i])->Nombre(n);
        EXPECT_STREQ(n.c_str(), nombres[i]);
    }
    DString c;
    g.Codigo_Protocolo(c);
    EXPECT_STREQ(c.c_str(), "Auto");
}

}  // namespace
