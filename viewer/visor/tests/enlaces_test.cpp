// The navigation link, web pages, the status report archive (judged by unzip) and the viewer's
// global data fields.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "base/files/fitx_utils.h"
#include "maps/mapa/mapa_vacio.h"
#include "base/monitors/monitor_proc.h"
#include "comms/web/tests/servidor_prueba.h"
#include "engine/rutas/thread_routing.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/plugins/visor_plugin.h"
#include "maps/raster/cache_disco_raster.h"
#include "maps/raster/visor_cache.h"
#include "base/numeric/numeros.h"
#include "tracks/ruta.h"
#include "base/logs/registra.h"
#include "elements/campos/val_campo.h"
#include "settings/config/config.h"
#include "viewer/visor/cachea_mapas.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/shell_prueba.h"

namespace fs = std::filesystem;

namespace {

// Adds nothing to VisorTest. It groups the link, web page, report and global field tests, and
// CacheaMapasTest extends its SetUp and TearDown.
class EnlacesTest : public VisorTest {};

// What a command prints.
std::string Salida(const std::string& orden) {
    // A command that can't be started gives an empty string. The exit status is dropped, so a
    // failing command shows only through what it printed, and the callers' comparisons have to
    // catch it.
    std::string s;
    FILE* p = ::popen(orden.c_str(), "r");
    if (!p) return s;
    char buf[512];
    // The count n is passed because fread adds no terminating zero; the loop lets the output be
    // longer than buf.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) s.append(buf, n);
    ::pclose(p);
    return s;
}

TEST_F(EnlacesTest, ALinkStartsANavigationWhenItNamesAValidPlace) {
    TConfig& c = *Config();
    // In a row, -1 stands for the value set before the call, so the checks below turn it into 1
    // for the vehicle and 0 for the mode.
    struct Caso {
        const char* enlace;
        bool navega;
        int vehiculo;  // -1: unchanged
        int modo;
    };
    // The refused rows also carry settings: vehicle=car without a longitude and vehicle=foot with
    // latitude 95 must leave the vehicle at 1, so a bad link changes nothing. Scheme, keys and
    // values match in either case. An unknown vehicle or mode, as in the last row, does not stop
    // the navigation and leaves its setting alone.
    for (const Caso& k : {Caso{"ZELNOR://NAVIGATETO/?LAT=41.5&LON=2.1", true, -1, -1},
                          Caso{"zelnor://navigateto/?lat=41.5&vehicle=car", false, -1, -1},
                          Caso{"zelnor://navigateto/?lat=&lon=2.1", false, -1, -1},
                          Caso{"zelnor://navigateto/?lat=95&lon=2.1&vehicle=foot", false, -1, -1},
                          Caso{"zelnor://navigate/?lat=41.5&lon=2.1", false, -1, -1}, Caso{"", false, -1, -1},
                          Caso{"zelnor://navigateto/?lat=41.5&lon=2.1&vehicle=Car&mode=OnRoad", true, 2, 1},
                          Caso{"zelnor://navigateto/?lat=41.5&lon=2.1&vehicle=bike&mode=offroad", true, 1, 0},
                          Caso{"zelnor://navigateto/?lat=41.5&lon=2.1&vehicle=plane&mode=air", true, 1, 0}}) {
        SCOPED_TRACE(k.enlace);
        // Set again on every pass, since an accepted link writes the configuration: the row after
        // the Car link would otherwise start from 2 and 1.
        c.Vehicle_Type = 1;
        c.OffRoadOnRoadMode = 0;
        EXPECT_EQ(visor_->Abre_Link_Navegacion(k.enlace), k.navega);
        EXPECT_EQ(c.Vehicle_Type.GetValor(), k.vehiculo < 0 ? 1 : k.vehiculo);
        EXPECT_EQ(c.OffRoadOnRoadMode.GetValor(), k.modo < 0 ? 0 : k.modo);
    }
    // The destination joins the recent ones under its label, as written.
    ASSERT_TRUE(visor_->Abre_Link_Navegacion("zelnor://navigateto/?lat=41.6&lon=2.2&description=Cala Mar"));
    // The links accepted in the loop all point to 41.5, 2.1, so an entry at 41.6, 2.2 can only
    // come from the last link. It has to be the first of the history.
    TGeoCode* g = hub_->fleet.Primer_Historico();
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->nombre_lugar.c_str(), "Cala Mar");
    // The position went through the internal coordinates and back; 1e-5 degrees of latitude leaves
    // about one metre for rounding.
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
    // After sorting, the http address comes first because ':' orders before the 's' of https.
    EXPECT_EQ(abiertos, (std::vector<std::string>{"http://example.org/a/page.php?id=3",
                                                  "https://example.org/page.php"}));
    // Boxes are counted from here, so the check below asks for exactly one new box per refused
    // address.
    const size_t cajas = host_->Cajas().size();
    // Each address fails differently: a web address whose file is no page, a page outside http,
    // and a bare extension with no address at all.
    for (const char* u : {"https://example.org/track.gpx", "file:///tmp/page.htm", ".php"})
        visor_->Abre_Fichero_Web(u);
    EXPECT_EQ(shell.Abiertos().size(), 2u);
    ASSERT_EQ(host_->Cajas().size(), cajas + 3);
    EXPECT_NE(host_->Cajas().back().find("Unable to open webfile"), std::string::npos);
}

// The date is padded and the minute is not: 3 February 2011 at 9:05 gives 20110203_095, and 23:59
// gives 2359.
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
    // Both names are asked of the open log, so the expected archive entries follow whatever the
    // log is called in this run.
    const std::string nombre_log = log->Nombre().nom_total(), old = log->Nombre_Old().nom_total();
    ASSERT_FALSE(old.empty());
    // Opened for appending, because truncating would throw away what the log already holds. The
    // settings file below is treated the same way.
    std::ofstream(nombre_log, std::ios::app) << "a log line\n";
    std::ofstream(old) << "the previous log\n";
    // The adjacent literals join into Broadcast_MLP_Port=8082. That harmless key sits right after
    // a password in the same section, so dropping the whole section would be noticed. DropBoxPass
    // has spaces around its equals sign, so matching only "key=value" would miss it.
    std::ofstream(c.Nombre().c_str(), std::ios::app) << "[GPRS]\nGPRS_User_Password=ZZSECRETZZ\nBroadcast_"
                                                        "MLP_Port=8082\n[General]\nClave_Cifrado=ZZKEYZZ\n"
                                                     << "DropBoxPass = ZZPASSZZ\n";
    // The clock is fixed so that the name computed here and the one the command computes fall in
    // the same minute.
    host_->Pon_Reloj(1296723900000LL);  // 2011-02-03 09:05 UTC
    TTempsLocal ahora;
    // The name carries local time, so it is derived and not written out: 09:05 UTC may be another
    // hour where the test runs.
    ahora.Set_Ahora();
    // If Dir_Datos(0) ends in a slash, the first parent_path only strips it: "/a/b/" becomes
    // "/a/b" and then "/a". Without the slash, "/a/b" would end at the root.
    const fs::path carpeta = fs::path(c.Dir_Datos(0).c_str()).parent_path().parent_path();
    const std::string zip = (carpeta / TVisor_QuorvGPSPocket::Nombre_Informe_Estado(ahora).c_str()).string();
    // A file already holds the archive's name. The command has to replace it; if it were kept, the
    // listing below would show no entries.
    std::ofstream(zip) << "an older archive of the same minute";
    // The command returns 1 here and also in the failing run at the end, so the outcome is judged
    // by the archive and the message box.
    EXPECT_EQ(visor_->Ejecuta_Comanda(681, 0, "", -1), 1);
    ASSERT_TRUE(fs::exists(zip)) << zip;
    // The option -Z1 prints bare entry names in archive order, so the comparison also fixes the
    // order: current log, gps.ini, previous log.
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
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(host_->Cajas().empty());
    EXPECT_NE(host_->Cajas().back().find("The status report was written"), std::string::npos);

    // An archive that cannot be written (a folder holds its name) is reported.
    fs::remove(zip);
    // The clock has not moved, so the second run aims at this same name. The archive had to be
    // removed first, since a folder can't be created over a file.
    fs::create_directory(zip);
    EXPECT_EQ(visor_->Ejecuta_Comanda(681, 0, "", -1), 1);
    EXPECT_NE(host_->Cajas().back().find("The status report could not be written"), std::string::npos);
}

// The result and the value are checked apart: fields 374 and 2706 return false although they fill
// v, so false does not mean that v is untouched.
TEST_F(EnlacesTest, TheViewerAnswersItsOwnGlobalFields) {
    TValCampo v;
    TParamsRetValCampo p;
    // A leftover text makes it visible that field 29 clears it.
    v.texto = "old";
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(29, v, p));
    EXPECT_STREQ(v.texto.c_str(), "");
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(319, v, p));
    TBaliza b(nullptr);
    visor_->Ultima_Alarma = &b;
    // Cleared so that the address found after the call can only have been put there by field 374.
    v.dato = nullptr;
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(374, v, p));
    EXPECT_EQ(v.dato, &b);
    // The alarm points at a local object, so it is taken back before that object goes out of
    // scope.
    visor_->Ultima_Alarma = nullptr;
    ASSERT_TRUE(visor_->Retorna_Val_Campo_Global2(831, v, p));
    EXPECT_NE(std::string(v.texto.c_str()).find(" kB"), std::string::npos);
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(2706, v, p));
    EXPECT_GT(v.AsInteger(), 0);
    EXPECT_EQ(std::string(v.texto.c_str()), std::to_string(v.AsInteger()) + " kB");

    // 2103: the value the visible maps' sources reported for a recent paint, in percent.
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(2103, v, p));
    TElementoGPS* e =
        visor_->Abre_Fichero(TStringNomFitx(Demo("demo_detail.rmap").c_str()), 0, "", false, -1);
    ASSERT_TRUE(e && e->Tipo_Obj() == TOG_Mapa);
    auto* m = static_cast<TMapa*>(e);
    ASSERT_TRUE(m->imagen && m->imagen->Fuente());
    // A negative value counts as no report: the map was painted just now and the field still
    // returns false.
    m->valor_fuente = -1.0f;
    m->ultimo_pintado = GetTickCountAdv();
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(2103, v, p));
    // The source reports a fraction and the field gives percent: 0.5 becomes 50.0, with the map's
    // file name as its text.
    m->valor_fuente = 0.5f;
    ASSERT_TRUE(visor_->Retorna_Val_Campo_Global2(2103, v, p));
    EXPECT_DOUBLE_EQ(v.AsDouble(), 50.0);
    EXPECT_STREQ(v.texto.c_str(), "demo_detail.rmap");
    // The value is still 0.5 and only the paint has aged to 20 seconds, so this refusal comes from
    // the age alone.
    m->ultimo_pintado = GetTickCountAdv() - 20000;
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(2103, v, p));
}

// A router that holds its leg search until it is let go, a quarter done.
class TRouterRetenido : public TRouterOnRoad {
  public:
    // Runs on the routing thread and keeps it busy. One step of four puts the monitor at 25
    // percent, and the search then polls suelta every 2 ms before failing with "held".
    bool Busca_Tramo(TCjtoCharts&, TParamsBuscaTramo& q) override {
        if (q.monitor) {
            q.monitor->Start(4);
            q.monitor->Incre(1);
        }
        // Raised after the monitor has moved, so a test that sees it true can rely on the 25
        // percent being there.
        dentro = true;
        while (!suelta) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        q.error = "held";
        return false;
    }
    bool Detalla_Itinerario(TRuta&, int, int) override { return false; }
    // Atomic because the test's thread and the routing thread share them.
    std::atomic<bool> dentro{false}, suelta{false};
};

TEST_F(EnlacesTest, TheProgressFieldFollowsARouteCalculation) {
    TRouterRetenido router;
    // The router is a local object. It has to stay registered until the calculation has ended, and
    // be unregistered before the test returns.
    Pon_Router_OnRoad(&router);
    if (!hub_->routingThread) hub_->routingThread = std::make_unique<TThreadRouting>(*hub_);
    TRuta ruta(nullptr);
    TPuntoCoord a, b;
    a.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
    b.Grados_a_Coord(TPuntoGrados(2.1, 41.1));
    ruta.Anyade_Punto(a, "a");
    ruta.Anyade_Punto(b, "b");
    // Fatal on failure, because the wait below ends only once the search has begun.
    ASSERT_TRUE(hub_->routingThread->Recalc(&ruta, a, -1.0f));
    while (!router.dentro) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    TValCampo v;
    TParamsRetValCampo p;
    ASSERT_TRUE(visor_->Retorna_Val_Campo_Global2(2206, v, p));
    EXPECT_STREQ(v.texto.c_str(), "Calculating route");
    EXPECT_DOUBLE_EQ(v.AsDouble(), 25.0);
    // The router must be released before waiting for the thread: Ocupado would otherwise stay true
    // and the loop would not end.
    router.suelta = true;
    while (hub_->routingThread->Ocupado()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    hub_->routingThread->Resultado();
    Pon_Router_OnRoad(nullptr);
    // No calculation: the start-up thread's progress at most, and false.
    EXPECT_FALSE(visor_->Retorna_Val_Campo_Global2(2206, v, p));
    EXPECT_STRNE(v.texto.c_str(), "Calculating route");
}

// A web map's source: each cell is downloaded from the loopback server by the plug-ins' download
// service and stored under the disk cache's path, as the web-map plug-in does.
class TFuenteWeb : public TVisorGrandesBitmaps {
  public:
    explicit TFuenteWeb(std::string base) : base_(std::move(base)) {}
    void Cierra() override {}
    bool Abre(const char*, DString*, int, const char*) override {
        // Nothing is opened: the size is fixed at 2048 by 2048 pixels. The negative height follows
        // the bitmap convention for rows stored from the top.
        ancho = 2048;
        alto = -2048;
        return true;
    }
    int Bits_Per_Pixel() override { return 24; }
    // Turns a zone into an address made of its left, top and width: the zone from 256 to 512
    // across, starting at row 0, becomes /tile/256/0/256. On success the caller gets the pixels
    // and the path of the file that holds them.
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG&, TParamsSubTDib& p) override {
        if (!p.tile_path || !p.dib) return false;
        TStringNomFitx destino(p.tile_path->c_str());
        // The server sends a bitmap, so the file takes that extension before it is downloaded and
        // read back.
        destino.Cambia_Ext("bmp");
        const std::string url = base_ + "/tile/" + std::to_string(zona.left) + "/" +
                                std::to_string(zona.top) + "/" + std::to_string(zona.right - zona.left);
        TPeticionDescargaPlugIn q;
        // Clears the fields that are not set below, so the service finds no leftover bytes in
        // them.
        std::memset(&q, 0, sizeof q);
        q.tam = sizeof q;
        q.modo = 1;
        // The request holds a bare pointer, so url is a named string that outlives the call.
        q.url = url.c_str();
        q.fichero = destino.nom_total();
        if (descarga_.registro.descarga(descarga_.registro.contexto, &q) != 1) {
            p.error = q.error;
            return false;
        }
        TDibIGformat leido;
        if (!leido.Lee(destino.nom_total(), &p.error)) return false;
        p.dib->Swap(leido);
        *p.tile_path = destino.d_str();
        p.tile_saved = 1;
        return true;
    }

  private:
    std::string base_;
    TServicioDescargaHost descarga_;
};

class CacheaMapasTest : public EnlacesTest {
  protected:
    void SetUp() override {
        EnlacesTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        cache_ = carpeta_ + "/webcache";
        fs::create_directories(cache_);
        Config_EscribeString("Directorios", "CacheWebMaps", cache_.c_str());
        Config_EscribeBool("Directorios", "use_cache_webmaps", true);
        ASSERT_NE(Cache_Disco_Raster(), nullptr);
        // Scanned only after the folder and the switch are in the configuration.
        Cache_Disco_Raster()->Escanea(nullptr);
        TDibIGformat d;
        ASSERT_TRUE(d.Crea(256, -256, 24));
        d.SetAllPixels(TColorIG(10, 20, 30));
        // The tile is saved and read back as bytes, so the server sends a file that the same
        // bitmap code can decode.
        const std::string bmp = carpeta_ + "/tesela.bmp";
        DString e;
        ASSERT_TRUE(d.Guarda(bmp.c_str(), &e)) << e.c_str();
        std::ifstream f(bmp, std::ios::binary);
        tesela_.assign(std::istreambuf_iterator<char>(f), {});
        // Every request gets the same tile, whatever its path. The handler reads tesela_ through
        // this, so the server must stop before the fixture goes.
        servidor_ = std::make_unique<TServidorPrueba>([this](const TPeticionPrueba&, TConexionPrueba& c) {
            c.Envia(Respuesta(200, tesela_, "Content-Type: image/bmp\r\n"));
        });
        track_ = new TVolGPS(&hub_->tracks);
        // The points lie at a quarter, half and three quarters of the 0.02 degree map, about
        // pixels 512, 1024 and 1536 across.
        for (double d : {0.005, 0.01, 0.015}) {
            auto* q = new TPuntVol();
            q->coord.Grados_a_Coord(TPuntoGrados(2.0 + d, 41.0 + d));
            track_->Anyade_Punt(q);
        }
        hub_->tracks.Anyade_Vuelo(track_, -1);
    }
    void TearDown() override {
        // Stopped first, while the data its handler uses still exists.
        servidor_.reset();
        EnlacesTest::TearDown();
    }
    // A remote map over 0.02 degrees whose image is the web source behind the cell cache.
    TMapa* Mapa_Web(const char* nombre) {
        auto* m = new TMapa(&hub_->mapSet);
        m->nombre = TStringNomFitx((carpeta_ + "/" + nombre + ".map").c_str());
        TPuntoCoord a, b;
        a.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
        b.Grados_a_Coord(TPuntoGrados(2.02, 41.02));
        // The checks here are EXPECT because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(Calibra_Mapa_Vacio(*m, a, b, 2048, 2048, nullptr));
        m->remoto = true;
        auto* fuente = new TVisorQuorvGPSFormat_Cache(new TFuenteWeb(servidor_->Base()), 256, 256, false,
                                                      0.5f, true, false, false, 0, 0);
        DString e;
        EXPECT_TRUE(fuente->Abre((std::string(nombre) + ".web").c_str(), &e, 1, nullptr)) << e.c_str();
        EXPECT_TRUE(fuente->cache_disco);
        fuente->abierto = true;
        m->imagen = new TDibIGformat();
        m->imagen->Pon_Fuente(fuente);
        EXPECT_TRUE(hub_->mapSet.Anyade_Mapa(m, e, nullptr, nullptr)) << e.c_str();
        EXPECT_EQ(m->Tipo_Fuente(), 2);
        return m;
    }
    std::vector<std::string> Teselas() {
        std::vector<std::string> v;
        for (const auto& f : fs::directory_iterator(cache_)) v.push_back(f.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted.
        std::sort(v.begin(), v.end());
        return v;
    }
    size_t Cajas() const { return host_->Cajas().size(); }
    std::string cache_, tesela_;
    std::unique_ptr<TServidorPrueba> servidor_;
    TVolGPS* track_ = nullptr;
};

TEST_F(CacheaMapasTest, TheTilesAlongATrackLandInTheDiskCache) {
    Mapa_Web("web");
    const size_t cajas = Cajas();
    EXPECT_EQ(visor_->Ejecuta_Comanda_Elemento(153, track_, 0, "", -1), 1);
    EXPECT_EQ(Cajas(), cajas);
    const std::vector<std::string> teselas = Teselas();
    ASSERT_FALSE(teselas.empty());
    // Every downloaded tile became the pair; each of the levels 0 to 3 has tiles.
    std::set<int> niveles;
    size_t imagenes = 0;
    for (const std::string& t : teselas) {
        ASSERT_EQ(t.rfind("web-", 0), 0u) << t;
        const std::string ext = fs::path(t).extension().string();
        ASSERT_TRUE(ext == ".exti" || ext == ".extt") << t;
        if (ext == ".exti") {
            ++imagenes;
            EXPECT_TRUE(fs::exists(cache_ + "/" + fs::path(t).stem().string() + ".extt")) << t;
        }
        // Skips the four characters of "web-"; atoi then reads the level's digits and stops at the
        // first other character.
        niveles.insert(std::atoi(t.c_str() + 4));
    }
    EXPECT_EQ(niveles, (std::set<int>{0, 1, 2, 3}));
    // One request per stored image: a tile fetched twice or not stored would break the match.
    EXPECT_EQ(imagenes, servidor_->Peticiones().size());
    // Cached once: the same track again downloads nothing.
    const size_t peticiones = servidor_->Peticiones().size();
    visor_->Ejecuta_Comanda_Elemento(153, track_, 0, "", -1);
    EXPECT_EQ(servidor_->Peticiones().size(), peticiones);
}

// The painting thread may close the remote map while the worker still reads its tiles: the map is
// closed here between the request and the worker's run, which must still fill the disk cache.
TEST_F(CacheaMapasTest, AMapClosedBeforeTheWorkerRunsLeavesTheWorkerItsSource) {
    TMapa* m = Mapa_Web("web");
    TPeticionCacheaMapas q;
    DString error;
    ASSERT_TRUE(Prepara_Cachea_Mapas(*visor_, track_, q, error)) << error.c_str();
    ASSERT_TRUE(hub_->mapSet.Elimina_Mapa(m));
    ASSERT_EQ(hub_->mapSet.Num_Mapas(), 0);
    // Called directly on this thread, so the map is certain to be closed before the work starts.
    // The request has to keep what it needs of the source by itself.
    EXPECT_TRUE(Cachea_Mapas_Remotos(&q, error, nullptr)) << error.c_str();
    EXPECT_FALSE(Teselas().empty());
    EXPECT_FALSE(servidor_->Peticiones().empty());
}

TEST_F(CacheaMapasTest, WithoutOneRemoteMapOrTheCacheNothingIsFetched) {
    auto ultima = [&] { return host_->Cajas().back(); };
    // No remote map, then two.
    EXPECT_EQ(visor_->Ejecuta_Comanda_Elemento(153, track_, 0, "", -1), 1);
    EXPECT_NE(ultima().find("Open one remote map"), std::string::npos) << ultima();
    Mapa_Web("uno");
    Mapa_Web("dos");
    visor_->Ejecuta_Comanda_Elemento(153, track_, 0, "", -1);
    EXPECT_NE(ultima().find("Open one remote map"), std::string::npos) << ultima();
    // Leaves one remote map, so the next refusal can only be about the cache.
    hub_->mapSet.Elimina_Mapa(hub_->mapSet.GetMapa(1));
    // The cache switched off.
    Config_EscribeBool("Directorios", "use_cache_webmaps", false);
    visor_->Ejecuta_Comanda_Elemento(153, track_, 0, "", -1);
    EXPECT_NE(ultima().find("Cache of remote maps is disabled!"), std::string::npos) << ultima();
    Config_EscribeBool("Directorios", "use_cache_webmaps", true);
    // No track or route: no text.
    const size_t cajas = Cajas();
    // The set of maps is neither a track nor a route, so the command is ignored without a box.
    visor_->Ejecuta_Comanda_Elemento(153, &hub_->mapSet, 0, "", -1);
    EXPECT_EQ(Cajas(), cajas);
    // A cancelled run stops before the first point.
    TPeticionCacheaMapas q;
    DString error;
    // The request itself is good, so what stops the run below is the monitor, cancelled before it
    // starts.
    ASSERT_TRUE(Prepara_Cachea_Mapas(*visor_, track_, q, error)) << error.c_str();
    TMonitorProc monitor;
    monitor.Cancelar();
    const size_t peticiones = servidor_->Peticiones().size(), teselas = Teselas().size();
    EXPECT_FALSE(Cachea_Mapas_Remotos(&q, error, &monitor));
    EXPECT_STREQ(error.c_str(), "Operation cancelled by the user");
    EXPECT_EQ(servidor_->Peticiones().size(), peticiones);
    EXPECT_EQ(Teselas().size(), teselas);
}

}  // namespace
