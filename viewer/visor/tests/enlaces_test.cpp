// The navigation link, web pages, the status report archive (judged by unzip) and the viewer's
// global data fields.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/logs/registra.h"
#include "elements/campos/val_campo.h"
#include "settings/config/config.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/shell_prueba.h"

namespace fs = std::filesystem;

namespace {

class EnlacesTest : public VisorTest {};

// What a command prints.
std::string Salida(const std::string& orden) {
    std::string s;
    FILE* p = ::popen(orden.c_str(), "r");
    if (!p) return s;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) s.append(buf, n);
    ::pclose(p);
    return s;
}

TEST_F(EnlacesTest, ALinkStartsANavigationWhenItNamesAValidPlace) {
    TConfig& c = *Config();
    struct Caso {
        const char* enlace;
        bool navega;
        int vehiculo;  // -1: unchanged
        int modo;
    };
    for (const Caso& k : {Caso{"ZELNOR://NAVIGATETO/?LAT=41.5&LON=2.1", true, -1, -1},
                          Caso{"zelnor://navigateto/?lat=41.5&vehicle=car", false, -1, -1},
                          Caso{"zelnor://navigateto/?lat=&lon=2.1", false, -1, -1},
                          Caso{"zelnor://navigateto/?lat=95&lon=2.1&vehicle=foot", false, -1, -1},
                          Caso{"zelnor://navigate/?lat=41.5&lon=2.1", false, -1, -1}, Caso{"", false, -1, -1},
                          Caso{"zelnor://navigateto/?lat=41.5&lon=2.1&vehicle=Car&mode=OnRoad", true, 2, 1},
                          Caso{"zelnor://navigateto/?lat=41.5&lon=2.1&vehicle=bike&mode=offroad", true, 1, 0},
                          Caso{"zelnor://navigateto/?lat=41.5&lon=2.1&vehicle=plane&mode=air", true, 1, 0}}) {
        SCOPED_TRACE(k.enlace);
        c.Vehicle_Type = 1;
        c.OffRoadOnRoadMode = 0;
        EXPECT_EQ(visor_->Abre_Link_Navegacion(k.enlace), k.navega);
        EXPECT_EQ(c.Vehicle_Type.GetValor(), k.vehiculo < 0 ? 1 : k.vehiculo);
        EXPECT_EQ(c.OffRoadOnRoadMode.GetValor(), k.modo < 0 ? 0 : k.modo);
    }
    // The destination joins the recent ones under its label, as written.
    ASSERT_TRUE(visor_->Abre_Link_Navegacion("zelnor://navigateto/?lat=41.6&lon=2.2&description=Cala Mar"));
    TGeoCode* g = hub_->fleet.Primer_Historico();
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->nombre_lugar.c_str(), "Cala Mar");
    EXPECT_NEAR(g->posicion.Lat_Grados(), 41.6, 1e-5);
    EXPECT_NEAR(g->posicion.Lon_Grados(), 2.2, 1e-5);
}

TEST_F(EnlacesTest, OnlyWebPagesOverHttpOpen) {
    TShellGrabado shell(carpeta_);
    for (const char* u : {"https://example.org/page.php", "http://example.org/a/page.php?id=3"})
        visor_->Abre_Fichero_Web(u);
    // Two handler processes: they may write in either order.
    std::vector<std::string> abiertos = shell.Abiertos(2);
    std::sort(abiertos.begin(), abiertos.end());
    EXPECT_EQ(abiertos, (std::vector<std::string>{"http://example.org/a/page.php?id=3",
                                                  "https://example.org/page.php"}));
    const size_t cajas = host_->Cajas().size();
    for (const char* u : {"https://example.org/track.gpx", "file:///tmp/page.htm", ".php"})
        visor_->Abre_Fichero_Web(u);
    EXPECT_EQ(shell.Abiertos().size(), 2u);
    ASSERT_EQ(host_->Cajas().size(), cajas + 3);
    EXPECT_NE(host_->Cajas().back().find("Unable to open webfile"), std::string::npos);
}

TEST_F(EnlacesTest, TheReportIsNamedByTheLocalTime) {
    TTempsLocal t;
    t.anyo = 2011, t.mes = 2, t.dia = 3, t.hora = 9, t.minuto = 5;
    EXPECT_STREQ(TVisor_QuorvGPSPocket::Nombre_Informe_Estado(t).c_str(), "Zelnor_20110203_095_report.zip");
    t.hora = 23, t.minuto = 59;
    EXPECT_STREQ(TVisor_QuorvGPSPocket::Nombre_Informe_Estado(t).c_str(), "Zelnor_20110203_2359_report.zip");
}

TEST_F(EnlacesTest, TheReportZipsTheLogsAndTheSettingsWithoutSecrets) {
    TConfig& c = *Config();
    TRegistraGPS* log = RegistroGPS();
    ASSERT_NE(log, nullptr);
    const std::string nombre_log = log->Nombre().nom_total(), old = log->Nombre_Old().nom_total();
    ASSERT_FALSE(old.empty());
    std::ofstream(nombre_log, std::ios::app) << "a log line\n";
    std::ofstream(old) << "the previous log\n";
    std::ofstream(c.Nombre().c_str(), std::ios::app) << "[GPRS]\nGPRS_User_Password=ZZSECRETZZ\nBroadcast_"
                                                        "MLP_Port=8082\n[General]\nClave_Cifrado=ZZKEYZZ\n"
                                                     << "DropBoxPass = ZZPASSZZ\n";
    host_->Pon_Reloj(1296723900000LL);  // 2011-02-03 09:05 UTC
    TTempsLocal ahora;
    ahora.Set_Ahora();
    const fs::path carpeta = fs::path(c.Dir_Datos(0).c_str()).parent_path().parent_path();
    const std::string zip = (carpeta / TVisor_QuorvGPSPocket::Nombre_Informe_Estado(ahora).c_str()).string();
    std::ofstream(zip) << "an older archive of the same minute";
    visor_->Crea_Informe_Estado();
    ASSERT_TRUE(fs::exists(zip)) << zip;
    const std::string lista = Salida("unzip -Z1 '" + zip + "'");
    EXPECT_EQ(lista, fs::path(nombre_log).filename().string() + "\ngps.ini\n" +
                         fs::path(old).filename().string() + "\n");
    const std::string ini = Salida("unzip -p '" + zip + "' gps.ini");
    EXPECT_NE(ini.find("Broadcast_MLP_Port=8082"), std::string::npos);
    for (const char* s : {"ZZSECRETZZ", "ZZKEYZZ", "ZZPASSZZ"})
        EXPECT_EQ(ini.find(s), std::string::npos) << s;
    EXPECT_NE(
        Salida("unzip -p '" + zip + "' '" + fs::path(old).filename().string() + "'").find("the previous log"),
        std::string::npos);
    ASSERT_FALSE(host_->Cajas().empty());
    EXPECT_NE(host_->Cajas().back().find("The status report was written"), std::string::npos);
}

TEST_F(EnlacesTest, TheViewerAnswersItsOwnGlobalFields) {
    TValCampo v;
    TParamsRetValCampo p;
    v.texto = "old";
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(29, v, p));
    EXPECT_STREQ(v.texto.c_str(), "");
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(319, v, p));
    TBaliza b(nullptr);
    visor_->Ultima_Alarma = &b;
    v.dato = nullptr;
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(374, v, p));
    EXPECT_EQ(v.dato, &b);
    visor_->Ultima_Alarma = nullptr;
    ASSERT_TRUE(visor_->Retorna_Val_Campo_Global2(831, v, p));
    EXPECT_NE(std::string(v.texto.c_str()).find(" kB"), std::string::npos);
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(2706, v, p));
    EXPECT_GT(v.AsInteger(), 0);
    EXPECT_EQ(std::string(v.texto.c_str()), std::to_string(v.AsInteger()) + " kB");
}

}  // namespace
