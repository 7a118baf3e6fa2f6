// The live-tracking service client against a scripted service on loopback: login, status and
// positions, the answers' words, a renewed session, transport failures, the broadcast cut-off, a
// quick reconnect, and the records reaching a recording fleet through the real-time thread. The
// session id must show in no address and no log.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "comms/online/protocolo_jhw.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "comms/threads/thread_tiempo_real.h"
#include "comms/web/tests/servidor_prueba.h"
#include "platform/clock.h"
#include "platform/threads.h"

namespace {

constexpr const char* kSesion = "S3CR3T77";
constexpr int64_t kAhoraMs = 1700000000000;
constexpr int32_t kAhora2000 = 1700000000 - 946684800;

std::atomic<int64_t> g_ahora_jhw{kAhoraMs};
int64_t Ahora_Jhw() {
    return g_ahora_jhw.load();
}

std::mutex g_log_mtx_jhw;
std::vector<std::string> g_log_jhw;
void Anota_Jhw(const char* texto, bool) {
    std::lock_guard<std::mutex> l(g_log_mtx_jhw);
    g_log_jhw.push_back(texto ? texto : "");
}
std::vector<std::string> Log_Jhw() {
    std::lock_guard<std::mutex> l(g_log_mtx_jhw);
    return g_log_jhw;
}

// A position word: the time in seconds since 2000, degrees x 100,000 and metres.
std::string B(int32_t t2000, int lat, int lon, int alt, char ns = 0) {
    char b[64];
    std::snprintf(b, sizeof b, "B%010d%010d%c%07d%c%08d%+05d", 1, t2000, ns ? ns : (lat >= 0 ? 'N' : 'S'),
                  lat >= 0 ? lat : -lat, lon >= 0 ? 'E' : 'W', lon >= 0 ? lon : -lon, alt);
    return b;
}

// The service: a login that hands out the session, and a script per path that answers each
// request (status and body).
class TServicioJHW {
  public:
    using Guion = std::function<std::pair<int, std::string>(const TPeticionPrueba&, int n)>;
    TServicioJHW()
        : servidor_([this](const TPeticionPrueba& p, TConexionPrueba& c) {
              const std::string ruta = p.destino.substr(0, p.destino.find('?'));
              Guion g;
              int n;
              {
                  std::lock_guard<std::mutex> l(mtx_);
                  n = ++cuentas_[ruta];
                  g = guiones_[ruta];
              }
              if (!g) {
                  c.Envia(Respuesta(404, "no"));
                  return;
              }
              const auto r = g(p, n);
              c.Envia(Respuesta(r.first, r.second));
          }) {
        Pon("/login.php", [](const TPeticionPrueba&, int) {
            return std::make_pair(200, std::string("STATUS=OK&SESSION_ID=") + kSesion + "\r\n");
        });
        Config_EscribeString("GPRS", "JHW_Host", servidor_.Base().c_str());
    }
    void Pon(const std::string& ruta, Guion g) {
        std::lock_guard<std::mutex> l(mtx_);
        guiones_[ruta] = std::move(g);
    }
    int Cuenta(const std::string& ruta) {
        std::lock_guard<std::mutex> l(mtx_);
        return cuentas_[ruta];
    }
    std::vector<TPeticionPrueba> Peticiones() { return servidor_.Peticiones(); }

  private:
    std::mutex mtx_;
    std::map<std::string, Guion> guiones_;
    std::map<std::string, int> cuentas_;
    TServidorPrueba servidor_;
};

std::pair<int, std::string> Ok(const std::string& cuerpo) {
    return {200, cuerpo};
}

class JHW : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        Config_EscribeString("GPRS", "GPRS_User_Name", "ana & co");
        SetRegistraComun(&Anota_Jhw);
        plat::Set_Fuente_Hora_UTC(&Ahora_Jhw);
        g_ahora_jhw.store(kAhoraMs);
        Set_Escala_Pausas(0.01);
        TStringNomFitx::Set_this_Path_de_AppData(carpeta_.Dir().c_str());
        Libera_Registro_Interaccion_JHW();
        std::lock_guard<std::mutex> l(g_log_mtx_jhw);
        g_log_jhw.clear();
    }
    void TearDown() override {
        Libera_Registro_Interaccion_JHW();
        Set_Escala_Pausas(1.0);
        plat::Set_Fuente_Hora_UTC(nullptr);
        SetRegistraComun(nullptr);
        Config_Memoria_Vacia();
    }
    // Neither an address nor a log line nor the interaction log shows the session.
    void Sin_Sesion_A_La_Vista(TServicioJHW& s) {
        for (const TPeticionPrueba& p : s.Peticiones()) {
            EXPECT_EQ(p.destino.find(kSesion), std::string::npos) << p.destino;
            if (p.destino.rfind("/login.php", 0) != 0) {
                EXPECT_EQ(p.metodo, "POST") << p.destino;
                EXPECT_EQ(p.cuerpo.rfind(std::string("sid=") + kSesion, 0), 0u) << p.cuerpo;
            }
        }
        for (const std::string& l : Log_Jhw()) EXPECT_EQ(l.find(kSesion), std::string::npos) << l;
        EXPECT_EQ(Interaccion().find(kSesion), std::string::npos);
    }
    std::string Interaccion() {
        std::ifstream f(Registro_Interaccion_JHW().Nombre().nom_total(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    TCarpetaTemporal carpeta_;
    TPuertoCom port_;
    TInformeComm ctx_;
};

std::vector<DString> Palabras(const std::vector<std::string>& v) {
    std::vector<DString> r;
    for (const std::string& s : v) r.emplace_back(s.c_str());
    return r;
}

TEST(JHWPalabras, EveryWordKindFillsItsRecord) {
    Config_Memoria_Vacia();
    TProtocolo_JHW p;
    TListaDatosGPS l;
    DString error;
    ASSERT_TRUE(p.Interpreta(Palabras({"STATUS=OK", "Aana", B(kAhora2000, 4150000, -210000, 12), "D0100FF",
                                       "E01", "Mhola", "Cverde", "X904=Van", "S4", "U7", "F123", "Bcorta",
                                       "Bbob", B(kAhora2000, 4150000, 100, 3, 'Q'), "Zzz"}),
                             l, error))
        << error.c_str();
    // The placeholder went; the bad hemisphere's word dropped and the others kept.
    ASSERT_EQ(l.Num_Elem(), 4);
    const TDatosGPSActual& b = *l.Elem(0);
    EXPECT_STREQ(b.etiqueta.c_str(), "ana");
    EXPECT_NEAR(b.punto.Lat_Grados(), 41.5, 1e-6);
    EXPECT_NEAR(b.punto.Lon_Grados(), -2.1, 1e-6);
    EXPECT_FLOAT_EQ(b.punto.altura, 12.0f);
    EXPECT_DOUBLE_EQ(b.hora.Segundos1970(), 1700000000.0);
    EXPECT_TRUE(b.valido && b.registro_posicion);
    EXPECT_STREQ(b.codigo_fuente.c_str(), "Friends");
    EXPECT_STREQ(b.texto_extra1.c_str(), "Puerta 255");
    EXPECT_STREQ(l.Elem(1)->texto_extra1.c_str(), "hola");
    EXPECT_FALSE(l.Elem(1)->registro_posicion);
    EXPECT_STREQ(l.Elem(2)->registro_seguimiento.c_str(), "PRMLP:X907=verde");
    EXPECT_STREQ(l.Elem(3)->registro_seguimiento.c_str(), "PRMLP:X904=Van");
    EXPECT_STREQ(l.Elem(3)->etiqueta.c_str(), "ana");
    EXPECT_EQ(p.Tiempo_Servidor(), 123);
    EXPECT_EQ(p.Valor_U(), 7);

    // The server asks for a longer interval, never a shorter one than the setting's.
    EXPECT_TRUE(p.Interpreta(Palabras({"STATUS=OK", "F5", "G60"}), l, error));
    EXPECT_EQ(p.Intervalo_Sondeo(), 60);
    EXPECT_TRUE(p.Interpreta(Palabras({"STATUS=OK", "F5", "G10"}), l, error));
    EXPECT_EQ(p.Intervalo_Sondeo(), 30);
    EXPECT_FALSE(p.Interpreta(Palabras({"STATUS=OK", "Mx"}), l, error));
    EXPECT_STREQ(error.c_str(), "Error: Mensaje incompleto. Falta F.");

    int n = 0;
    DString v;
    EXPECT_TRUE(TProtocolo_JHW::Lee_Campo_PRMLP("PRMLP:X904=Van", n, v, true));
    EXPECT_EQ(n, 904);
    EXPECT_STREQ(v.c_str(), "Van");
    EXPECT_FALSE(TProtocolo_JHW::Lee_Campo_PRMLP("X904", n, v, false));
    EXPECT_STREQ(Texto_Error_JHW(999).c_str(), "Unknown error: 999");
    EXPECT_STREQ(Enmascara_Sesion_JHW("a sid=abc&SESSION_ID=def x", "").c_str(),
                 "a sid=***&SESSION_ID=*** x");
}

TEST_F(JHW, LoginStateAndPositionsKeepTheSessionOutOfSight) {
    TServicioJHW s;
    s.Pon("/getstatee.php", [](const TPeticionPrueba&, int) {
        return Ok("STATUS=OK&F" + std::to_string(kAhora2000) + "&G60");
    });
    s.Pon("/gete.php", [](const TPeticionPrueba&, int) {
        return Ok("STATUS=OK\r\nAana\r\n" + B(kAhora2000, 4150000, -210000, 12) +
                  "\r\nMhola\r\nX904=Van\r\nF" + std::to_string(kAhora2000 + 5));
    });
    TProtocolo_JHW p;
    TIdentidadGPS id;
    TErrorPr error;
    ASSERT_TRUE(p.ConectaP(ctx_, port_, id, 14, true, error)) << error.Texto.c_str();
    EXPECT_STREQ(id.producto.c_str(), "QuorvGPS JHW");
    TListaDatosGPS l;
    ASSERT_TRUE(p.Pregunta_Datos_Actual(l, port_, 0, error, ctx_)) << error.Texto.c_str();
    ASSERT_EQ(l.Num_Elem(), 3);
    EXPECT_STREQ(l.Elem(0)->etiqueta.c_str(), "ana");
    EXPECT_STREQ(l.Elem(1)->texto_extra1.c_str(), "hola");
    EXPECT_EQ(p.Intervalo_Sondeo(), 60);
    EXPECT_EQ(Config_LeeInt("GPRS", "GPRS_Last_Time", 0), kAhora2000 + 5);

    const std::vector<TPeticionPrueba> v = s.Peticiones();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].destino, "/login.php?login=ana%20%26%20co&version=238");
    EXPECT_EQ(v[1].cuerpo, std::string("sid=") + kSesion + "&channel=");
    // With no stored time, the status answer's time less an hour.
    EXPECT_EQ(v[2].cuerpo,
              std::string("sid=") + kSesion + "&fecha=" + std::to_string(kAhora2000 - 3600) + "&channel=");
    const std::string registro = Interaccion();
    EXPECT_NE(registro.find("getstatee: tx="), std::string::npos);
    EXPECT_NE(registro.find("gete: tx="), std::string::npos);
    Sin_Sesion_A_La_Vista(s);

    // A reconnect 30 s later keeps the session.
    g_ahora_jhw.fetch_add(30000);
    ASSERT_TRUE(p.ConectaP(ctx_, port_, id, 14, true, error));
    EXPECT_EQ(s.Cuenta("/login.php"), 1);
    g_ahora_jhw.fetch_add(31000);
    ASSERT_TRUE(p.ConectaP(ctx_, port_, id, 14, true, error));
    EXPECT_EQ(s.Cuenta("/login.php"), 2);
}

TEST_F(JHW, AnEndedSessionLogsInAgainAndPollingGoesOn) {
    TServicioJHW s;
    s.Pon("/getstatee.php",
          [](const TPeticionPrueba&, int) { return Ok("STATUS=OK&F" + std::to_string(kAhora2000)); });
    s.Pon("/gete.php", [](const TPeticionPrueba&, int n) {
        if (n == 1) return Ok("ERROR=420");
        return Ok("STATUS=OK&Abob&" + B(kAhora2000, 100, 200, 0) + "&F" + std::to_string(kAhora2000));
    });
    TProtocolo_JHW p;
    TIdentidadGPS id;
    TErrorPr error;
    ASSERT_TRUE(p.ConectaP(ctx_, port_, id, 14, true, error));
    TListaDatosGPS l;
    ASSERT_TRUE(p.Pregunta_Datos_Actual(l, port_, 0, error, ctx_)) << error.Texto.c_str();
    EXPECT_EQ(s.Cuenta("/login.php"), 2);
    EXPECT_EQ(s.Cuenta("/gete.php"), 2);
    ASSERT_EQ(l.Num_Elem(), 1);
    EXPECT_STREQ(l.Elem(0)->etiqueta.c_str(), "bob");
    Sin_Sesion_A_La_Vista(s);
}

TEST_F(JHW, ThreeFailedTransportsEndThePoll) {
    TServicioJHW s;
    s.Pon("/getstatee.php",
          [](const TPeticionPrueba&, int) { return Ok("STATUS=OK&F" + std::to_string(kAhora2000)); });
    s.Pon("/gete.php", [](const TPeticionPrueba&, int) { return std::make_pair(500, std::string("down")); });
    s.Pon("/regerror.php", [](const TPeticionPrueba&, int) { return Ok("OK"); });
    TProtocolo_JHW p;
    TIdentidadGPS id;
    TErrorPr error;
    ASSERT_TRUE(p.ConectaP(ctx_, port_, id, 14, true, error));
    TListaDatosGPS l;
    EXPECT_FALSE(p.Pregunta_Datos_Actual(l, port_, 0, error, ctx_));
    EXPECT_EQ(std::string(error.Texto.c_str()).rfind("Error de Conexion con JHW: ", 0), 0u)
        << error.Texto.c_str();
    EXPECT_GT(error.Texto.strlen(), 27);
    EXPECT_TRUE(error.Reintentable());
    EXPECT_EQ(s.Cuenta("/gete.php"), 3);
    int n1004 = 0;
    for (const std::string& linea : Log_Jhw()) n1004 += linea.rfind("MLPErr:errcode=1004", 0) == 0;
    EXPECT_EQ(n1004, 1);
    // The report carries the request and the error as hexadecimal text.
    ASSERT_EQ(s.Cuenta("/regerror.php"), 1);
    for (const TPeticionPrueba& r : s.Peticiones())
        if (r.destino == "/regerror.php") {
            EXPECT_NE(r.cuerpo.find("&urlerr=687474703A2F2F"), std::string::npos);
        }
    Sin_Sesion_A_La_Vista(s);

    // A login that cannot reach the service gives the language line.
    Config_EscribeString("GPRS", "JHW_Host", "http://127.0.0.1:1");
    TProtocolo_JHW q;
    EXPECT_FALSE(q.ConectaP(ctx_, port_, id, 14, true, error));
    EXPECT_STREQ(error.Texto.c_str(), Texto_Idioma(SECCION_COMUNICACIONES, 35).c_str());
}

TEST_F(JHW, LoginAnswersAreChecked) {
    TServicioJHW s;
    TProtocolo_JHW p;
    DString error;
    const struct {
        const char* respuesta;
        const char* error;
    } casos[] = {
        {"ERROR=406", "406 LA AUTENTICACI\xC3\x93N NO ES CORRECTA"},
        {"STATUS=OK&nonsense", "Error parseando respuesta de login"},
        {"STATUS=OK", "No se ha recibido session_id"},
    };
    for (const auto& c : casos) {
        const std::string r = c.respuesta;
        s.Pon("/login.php", [r](const TPeticionPrueba&, int) { return Ok(r); });
        EXPECT_FALSE(p.Login(error, ctx_)) << c.respuesta;
        EXPECT_STREQ(error.c_str(), c.error);
        EXPECT_FALSE(p.Con_Sesion());
    }
    Config_EscribeString("GPRS", "JHW_Host", "");
    EXPECT_FALSE(p.Login(error, ctx_));
    EXPECT_EQ(s.Cuenta("/login.php"), 3);
}

TEST_F(JHW, BroadcastDropsOldRecordsButKeepsMessagesOfCurrentNames) {
    TServicioJHW s;
    s.Pon("/getstatebroad.php",
          [](const TPeticionPrueba&, int) { return Ok("STATUS=OK&F" + std::to_string(kAhora2000)); });
    s.Pon("/getbroad.php", [](const TPeticionPrueba&, int) {
        return Ok("STATUS=OK&Aold&" + B(kAhora2000 - 7200, 100, 100, 0) + "&Anew&" +
                  B(kAhora2000 - 60, 200, 200, 0) + "&Mhello&Agone&Mbye&F" + std::to_string(kAhora2000));
    });
    TProtocolo_JHW_Broadcast p;
    p.Pon_Canal("Rally 1");
    TIdentidadGPS id;
    TErrorPr error;
    ASSERT_TRUE(p.ConectaP(ctx_, port_, id, 14, true, error));
    TListaDatosGPS l;
    ASSERT_TRUE(p.Pregunta_Datos_Actual(l, port_, 0, error, ctx_)) << error.Texto.c_str();
    ASSERT_EQ(l.Num_Elem(), 2);
    EXPECT_STREQ(l.Elem(0)->etiqueta.c_str(), "new");
    EXPECT_STREQ(l.Elem(0)->codigo_fuente.c_str(), "Brod");
    EXPECT_STREQ(l.Elem(1)->etiqueta.c_str(), "new");
    EXPECT_STREQ(l.Elem(1)->texto_extra1.c_str(), "hello");
    const std::vector<TPeticionPrueba> v = s.Peticiones();
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[0].destino, "/login.php?login=BROADCAST&version=238");
    EXPECT_NE(v[1].cuerpo.find("&channel=X611%3DRally%201"), std::string::npos) << v[1].cuerpo;
}

class FlotaGrabadora : public IFlotaGPS {
  public:
    void Set_DatosGPSActual(int, const TDatosGPSActual&) override {}
    bool Anyade_DatosGPS(int, const TDatosGPSActual& f) override {
        std::lock_guard<std::mutex> l(mtx);
        fijos.push_back(f);
        return true;
    }
    std::vector<TDatosGPSActual> Fijos() {
        std::lock_guard<std::mutex> l(mtx);
        return fijos;
    }
    std::mutex mtx;
    std::vector<TDatosGPSActual> fijos;
};

TConfigPuerto* g_entrada = nullptr;

TEST_F(JHW, TheRealTimeThreadHandsTheRecordsToTheFleet) {
    TServicioJHW s;
    s.Pon("/getstatee.php",
          [](const TPeticionPrueba&, int) { return Ok("STATUS=OK&F" + std::to_string(kAhora2000)); });
    s.Pon("/gete.php", [](const TPeticionPrueba&, int) {
        return Ok("STATUS=OK&Aana&" + B(kAhora2000, 4150000, -210000, 12) + "&X904=Van&Abob&" +
                  B(kAhora2000, 100, 200, 3) + "&F" + std::to_string(kAhora2000));
    });
    TConfigPuerto entrada{nullptr};
    entrada.nombre_protocolo = "Quorv-Friends";
    g_entrada = &entrada;
    Set_Acceso_Ajustes_Puertos({[](int slot) { return slot == 0 ? g_entrada : nullptr; }, [] {}});
    Set_Descriptores_GPS([](std::vector<DString>&) {});
    Inicia_Protocolos();
    TListaProtocolos& lista = *Protocolos();
    // The pair takes the catalogue's last two places.
    const int n = lista.Num_Elem();
    DString nombre;
    lista.Elem(n - 2)->Nombre(nombre);
    EXPECT_STREQ(nombre.c_str(), "Quorv-Friends");
    EXPECT_EQ(lista.broadcast, lista.Elem(n - 1));
    EXPECT_NE(dynamic_cast<TProtocolo_JHW_Broadcast*>(lista.broadcast), nullptr);
    FlotaGrabadora flota;
    {
        TThreadTiempoReal hilo(0, &flota);
        hilo.Inicia(nullptr);
        for (int i = 0; i < 500 && flota.Fijos().size() < 3; ++i) plat::Duerme(10);
        hilo.Para(false);
    }
    const std::vector<TDatosGPSActual> f = flota.Fijos();
    ASSERT_GE(f.size(), 3u);
    EXPECT_STREQ(f[0].etiqueta.c_str(), "ana");
    EXPECT_NEAR(f[0].punto.Lat_Grados(), 41.5, 1e-6);
    EXPECT_STREQ(f[1].registro_seguimiento.c_str(), "PRMLP:X904=Van");
    EXPECT_STREQ(f[2].etiqueta.c_str(), "bob");
    for (const TDatosGPSActual& d : f) EXPECT_STREQ(d.codigo_fuente.c_str(), "Friends");
    Libera_Protocolos();
    Set_Acceso_Ajustes_Puertos({});
    Set_Descriptores_GPS(nullptr);
    Sin_Sesion_A_La_Vista(s);
}

}  // namespace
