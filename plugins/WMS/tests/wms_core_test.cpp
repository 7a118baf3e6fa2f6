// The web-map core against a fake host: a recording download service that writes what a test
// scripts, and a clock the test sets.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "plugins/WMS/wms_core.h"

namespace {

// Drives wms::TPlugInWMS directly in most tests, and at the end the built module through dlopen
// and the binary tools. The fixture gives each test its own folder, a clock that stands still and
// a plug-in object, and hands the fake download service to the rasters it opens. A zone request
// thus ends in that service, which logs the address and may write the file the core asked for. The
// tests compare return codes, texts caught by TTexto, file names and logged addresses. After
// Reinicia they give the folder and the settings they need again.
std::string Lee(const std::string& f) {
    std::ifstream s(f, std::ios::binary);
    std::stringstream b;
    b << s.rdbuf();
    return b.str();
}

std::string Dato(const char* nombre) { return std::string(QUORV_TEST_DATA) + "/" + nombre; }

// Catches the text sent to a C callback. The callback gets only the record's address and casts it
// back to the whole object, so registro must be the first field. veces tells a callback that was
// not called from one called with an empty text.
struct TTexto {
    TCallbackTexto registro{};
    std::string texto;
    int veces = 0;
    TTexto() {
        registro.funcion = [](TCallbackTexto* r, const char* t) {
            auto* s = reinterpret_cast<TTexto*>(r);
            s->texto = t ? t : "";
            ++s->veces;
        };
    }
};
// Stops the build if a field is put before registro, which would make the cast in the callback
// read the wrong memory.
static_assert(offsetof(TTexto, registro) == 0);

// The host's download service: records every address, answers token requests with the scripted
// answer and images with a few bytes.
struct TDescargaFalsa {
    TServicioDescargaPlugIn registro{};
    std::mutex m;
    std::vector<std::string> urls;
    std::string token = "<answer><token>T1</token></answer>";
    bool falla_token = false;
    bool token_sin_fichero = false;
    bool escribe_imagenes = true;
    TDescargaFalsa() {
        registro.tam = sizeof registro;
        // The record points back to this object, so the object must not move while a raster still
        // uses the service.
        registro.contexto = this;
        // A lambda without captures converts to the plain function pointer the record wants; its
        // state comes through the context.
        registro.descarga = [](void* c, TPeticionDescargaPlugIn* p) -> int32_t {
            auto* s = static_cast<TDescargaFalsa*>(c);
            std::string url = p->url;
            bool es_token;
            {
                // The address is logged before any scripted failure, so failed requests count too.
                // Concurrent zones share the list, hence the lock; the file is written after the
                // lock is released.
                std::lock_guard<std::mutex> g(s->m);
                s->urls.push_back(url);
                es_token = url.find("getToken?key=") != std::string::npos;
                if (es_token && s->falla_token) {
                    // The core is expected to pass this text on unchanged as the zone's error.
                    std::strcpy(p->error, "Error HTTP Head: 500");
                    return 0;
                }
                // Reports success without writing a file, so that the core itself has to notice
                // that the token file is missing.
                if (es_token && s->token_sin_fichero) return 1;
            }
            // Refuses a request whose record size or mode is not the expected one; the zone then
            // fails, and with it the test.
            if (p->tam != int32_t(sizeof *p) || p->modo != 1) return 0;
            if (!es_token && !s->escribe_imagenes) return 1;
            std::ofstream f(p->fichero, std::ios::binary | std::ios::trunc);
            f << (es_token ? s->token : std::string("image"));
            return 1;
        };
    }
    // Hands out a copy made under the lock, so a caller can walk through it while other threads
    // add addresses.
    std::vector<std::string> Urls() {
        std::lock_guard<std::mutex> g(m);
        return urls;
    }
    // Counts token requests by their address, failed ones included.
    int Tokens() {
        int n = 0;
        for (const auto& u : Urls()) n += u.find("getToken?key=") != std::string::npos;
        return n;
    }
};

// The clock source is a plain function without context, so its value has to be a global. It has no
// lock: tests change it only while no other thread runs.
int64_t g_ahora_ms = 1700000000000;
int64_t Reloj() { return g_ahora_ms; }

class WMS : public ::testing::Test {
  protected:
    void SetUp() override {
        // The source is set for the whole process, not for this fixture, so TearDown has to take
        // it out again.
        plat::Set_Fuente_Hora_UTC(Reloj);
        g_ahora_ms = 1700000000000;
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char plantilla[] = "/tmp/quorv_wms_XXXXXX";
        ASSERT_TRUE(mkdtemp(plantilla));
        carpeta = plantilla;
        p.Pon_Carpeta_Temporal(carpeta.c_str());
    }
    void TearDown() override {
        plat::Set_Fuente_Hora_UTC(nullptr);
        std::string orden = "rm -rf '" + carpeta + "'";
        EXPECT_EQ(std::system(orden.c_str()), 0);
    }
    std::string Escribe(const std::string& nombre, const std::string& texto) {
        std::string f = carpeta + "/" + nombre;
        std::ofstream(f, std::ios::binary) << texto;
        return f;
    }
    // Opens a description; the raster record carries the fake download service.
    bool Abre(const std::string& fichero, TInfoRasterPlugIn& r, TTexto* opciones = nullptr, std::string* error = nullptr) {
        // Clears what an earlier case left in the record, so a null handle after a refusal means
        // that the opening set none. The size goes in after the clearing.
        std::memset(&r, 0, sizeof r);
        r.tam = sizeof r;
        r.descarga = &descarga.registro;
        r.opciones = opciones ? &opciones->registro : nullptr;
        // This catcher lives only for the call, while the one for the options belongs to the test
        // and can be read afterwards.
        TTexto m;
        int32_t ok = p.Abre_Raster(fichero.c_str(), &r, &m.registro);
        if (error) *error = m.texto;
        return ok == 1;
    }
    // Asks for the pixels from l to rr and from t to b as a 256 x 256 image. version replaces the
    // record size, which lets a test pose as a host with a smaller record.
    int32_t Zona(TInfoRasterPlugIn& r, int32_t l, int32_t rr, int32_t t, int32_t b, std::string* fichero = nullptr,
                 std::string* error = nullptr, int32_t version = int32_t(sizeof(TZonaPlugIn))) {
        TZonaPlugIn z;
        std::memset(&z, 0, sizeof z);
        z.tam = version;
        int32_t w = 256, h = 256;
        TTexto m;
        int32_t ok = p.Abre_Zona(&r, l, rr, t, b, &w, &h, &z, &m.registro, nullptr);
        // The record was cleared before the call, so a failure that sets no name reads as an empty
        // string.
        if (fichero) *fichero = z.fichero;
        if (error) *error = m.texto;
        return ok;
    }
    // Prepares a map whose address lies under WMSC_Address, so that it takes the default key. The
    // settings must go in before the file is opened, because the key is stored in the description
    // at opening. The & in the key is there to show that it gets escaped.
    std::string Con_Clave(const std::string& extra = "") {
        p.Pon_Config("WMSC_Address", "http://127.0.0.1:8080/wmsc");
        p.Pon_Config("Token_Address", "http://127.0.0.1:8080/");
        p.Pon_Config("Default_Key", "K&1");
        return Escribe("clave.cwms", "WEB=http://127.0.0.1:8080/wmsc?SERVICE=WMS\nPARAMS=&REQUEST=GetMap\nSCALE=1000\n" + extra);
    }

    wms::TPlugInWMS p;
    TDescargaFalsa descarga;
    std::string carpeta;
};

// The sizes of refused cases are not looked at and stand as 0.
struct TCasoDescripcion {
    const char* nombre;
    std::string texto;
    const char* error;  // null: it opens
    int32_t ancho, alto;
};

TEST_F(WMS, DescripcionesYRechazos) {
    // The default extent spans the equator, about 40075017 m. Divided by the scale with the
    // fraction cut off, that gives 2671667 pixels at 15 and 40075 at 1000, which shows that the
    // second SCALE line won.
    const std::string base = "WEB=http://a.invalid/w?x=1\nPARAMS=&REQUEST=GetMap\n";
    // Some rows need a closer look. "SCALE " with a blank is an unknown key, which is ignored, so
    // the size stays that of scale 15. "1O" ends in a letter. 4294967297 is 2^32 + 1 and would
    // pass as 1 if it were cut to 32 bits. The 70000 blanks would be a harmless blank line, so it
    // is the file's size that is refused.
    const std::vector<TCasoDescripcion> casos = {
        {"only WEB and PARAMS: the world at scale 15", base, nullptr, 2671667, 1038981},
        {"BOM and blank lines", "\xEF\xBB\xBF\n  \n" + base + "\n\n", nullptr, 2671667, 1038981},
        {"later line wins", base + "SCALE=100\nSCALE=1000\n", nullptr, 40075, 15584},
        {"WEB missing", "PARAMS=&a=1\n", "Error in onmp file.", 0, 0},
        {"PARAMS empty", "WEB=http://a.invalid/w?\nPARAMS=\n", "Error in onmp file.", 0, 0},
        {"line without =", base + "WEB\n", "Error in file map", 0, 0},
        {"line with an empty key", base + "=3\n", "Error in file map", 0, 0},
        {"blank before = is part of the key", base + "SCALE =1000\n", nullptr, 2671667, 1038981},
        {"number that does not parse", base + "SCALE=1O\n", "Error in file map", 0, 0},
        {"integer beyond int32", base + "COORDS=4294967297\n", "Error in file map", 0, 0},
        {"format with a dot", base + "FORMAT=../png\n", "Error in file map", 0, 0},
        {"format too long", base + "FORMAT=abcdefghi\n", "Error in file map", 0, 0},
        {"zone with a comma", base + "ZONE=30,T\n", "Error in file map", 0, 0},
        {"width below 1", base + "LON2=-180\n", "Error in file map", 0, 0},
        {"height beyond int32", base + "SCALE=0.00001\n", "Error in file map", 0, 0},
        {"scale zero", base + "SCALE=0\n", "Error in file map", 0, 0},
        {"too large", base + std::string(70000, ' ') + "\n", "Error in file map", 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TInfoRasterPlugIn r;
        std::string error;
        bool ok = Abre(Escribe("d.cwms", c.texto), r, nullptr, &error);
        if (!c.error) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(r.ancho, c.ancho);
            // The raster record carries the height with a negative sign, while the description
            // keeps it positive.
            EXPECT_EQ(r.alto, -c.alto);
            EXPECT_EQ(r.bits, 24);
            p.Cierra_Raster(&r);
            // Closing clears the handle in the caller's record.
            EXPECT_EQ(r.handle, nullptr);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(r.handle, nullptr);
        }
    }
    TInfoRasterPlugIn r;
    std::string error;
    // A file that cannot be read gets a message with its path, unlike one whose text is refused.
    EXPECT_FALSE(Abre(carpeta + "/none.cwms", r, nullptr, &error));
    EXPECT_EQ(error, "error reading file: " + carpeta + "/none.cwms");
    wms::TDescripcionWMS d;
    // The same text opens in the first case above; here the line break in the file's name is
    // enough to refuse it.
    EXPECT_FALSE(wms::Lee_Texto_Descripcion(base, "a\nb.cwms", d, error));
    EXPECT_EQ(error, "Error in file map");
}

// Reads the sample files through Lee_Descripcion without opening a raster, so the fields can be
// checked directly. Unlike in the raster record, alto is positive here.
TEST_F(WMS, FicherosDePrueba) {
    struct {
        const char* fichero;
        const char* error;
        int32_t ancho, alto, celda, niveles;
        const char* formato;
    } casos[] = {
        {"minima.cwms", nullptr, 2671667, 1038981, 256, 0, "jpg"},
        {"minusculas.cwms", nullptr, 40075, 15584, 256, 0, "png"},
        {"solo_cr.cwms", nullptr, 40075, 15584, 256, 3, "jpg"},
        {"linea_mala.cwms", "Error in file map", 0, 0, 0, 0, ""},
        {"utm.cwms", nullptr, 512, 512, 256, 0, "png"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        wms::TDescripcionWMS d;
        std::string error;
        bool ok = wms::Lee_Descripcion(Dato(c.fichero).c_str(), d, error);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
            // After a refusal the description's fields are not checked.
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(d.ancho, c.ancho);
        EXPECT_EQ(d.alto, c.alto);
        EXPECT_EQ(d.celda_x, c.celda);
        EXPECT_EQ(d.celda_y, c.celda);
        EXPECT_EQ(d.niveles, c.niveles);
        EXPECT_EQ(d.formato, c.formato);
    }
}

TEST_F(WMS, TextoDeOpciones) {
    TInfoRasterPlugIn r;
    TTexto opciones;
    ASSERT_TRUE(Abre(Dato("solo_cr.cwms"), r, &opciones));
    // The options go out in a single call during the opening, with each line ended by CR LF. The
    // sample's three levels show up as num_levels.
    EXPECT_EQ(opciones.veces, 1);
    EXPECT_EQ(opciones.texto,
              "cache_it=1\r\ncache_dx=256\r\ncache_dy=256\r\ncache_quality=0.5\r\ncache_multithread=1\r\n"
              "constant_palete=0\r\ncache_disk=1\r\nnum_levels=3\r\ncache_threads=4\r\n");
    p.Cierra_Raster(&r);
}

// The zones the host may fetch at once: the setting, kept within 1 and 8, and fewer where the
// description says its server takes fewer.
TEST_F(WMS, ZonesAtOnceFollowTheSettingAndTheServersLimit) {
    // The smaller number wins: 6 with a server limit of 3 gives 3, and 2 with a limit of 5 stays
    // 2. A server limit of 0 is no limit. The setting 0 rises to 1 and 99 falls to 8, while "many"
    // is accepted by Pon_Config but leaves the default of 4.
    const std::string minima = Lee(Dato("minima.cwms"));
    const struct {
        const char* ajuste;  // null: not given
        const char* servidor;
        const char* esperado;
    } casos[] = {{nullptr, "", "cache_threads=4\r\n"},   {"2", "", "cache_threads=2\r\n"},
                 {"0", "", "cache_threads=1\r\n"},       {"99", "", "cache_threads=8\r\n"},
                 {"many", "", "cache_threads=4\r\n"},    {"6", "\nMAXCONNECTIONS=3\n", "cache_threads=3\r\n"},
                 {"2", "\nMAXCONNECTIONS=5\n", "cache_threads=2\r\n"}, {"2", "\nMAXCONNECTIONS=0\n", "cache_threads=2\r\n"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste ? c.ajuste : "(none)") + c.servidor);
        // Drops the setting of the case before, so that each row starts from the defaults.
        p.Reinicia();
        p.Pon_Carpeta_Temporal(carpeta.c_str());
        if (c.ajuste) {
            EXPECT_TRUE(p.Pon_Config("Max_Conexiones", c.ajuste));
        }
        TInfoRasterPlugIn r;
        TTexto opciones;
        ASSERT_TRUE(Abre(Escribe("conexiones.cwms", minima + c.servidor), r, &opciones));
        EXPECT_NE(opciones.texto.find(c.esperado), std::string::npos) << opciones.texto;
        p.Cierra_Raster(&r);
    }
}

TEST_F(WMS, CalibracionIgualALaDeReferencia) {
    TTexto respuesta, mensaje;
    const std::string f = Dato("utm.cwms");
    ASSERT_EQ(p.Lee_Calibracion(f.c_str(), &respuesta.registro, &mensaje.registro), 1) << mensaje.texto;
    std::string golden = Lee(Dato("utm_calibracion.txt"));
    // The reference text holds a mark of nine characters where the map's path belongs, because the
    // path depends on where the test data lies.
    size_t marca = golden.find("@FICHERO@");
    ASSERT_NE(marca, std::string::npos);
    golden.replace(marca, 9, f);
    EXPECT_EQ(respuesta.texto, golden);
    TTexto r2, m2;
    EXPECT_EQ(p.Lee_Calibracion((carpeta + "/x.cwms").c_str(), &r2.registro, &m2.registro), 0);
    // When the file cannot be read, the answer callback is not called at all and the text goes to
    // the message callback.
    EXPECT_EQ(r2.veces, 0);
    EXPECT_EQ(m2.texto, "error reading file: " + carpeta + "/x.cwms");
}

TEST_F(WMS, DireccionDeZonaYNombres) {
    TInfoRasterPlugIn r;
    ASSERT_TRUE(Abre(Dato("utm.cwms"), r));
    std::string f1, f2, error;
    // At 10 m a pixel, 256 pixels are 2560 m. Rows count down from the north edge, so this zone
    // runs from 368000 to 370560 east and from 4844120 down to 4841560. The next one starts where
    // it ends on both axes.
    ASSERT_EQ(Zona(r, 0, 256, 0, 256, &f1, &error), 1) << error;
    ASSERT_EQ(Zona(r, 256, 512, 256, 512, &f2, &error), 1) << error;
    // The number in the name grows by one for each zone, and the extension is the description's
    // format.
    EXPECT_EQ(f1, carpeta + "/quorv_wms_temp1.png");
    EXPECT_EQ(f2, carpeta + "/quorv_wms_temp2.png");
    auto urls = descarga.Urls();
    ASSERT_EQ(urls.size(), 2u);
    // The box is written as west, south, east, north with nine decimals, after the description's
    // own parameters.
    EXPECT_EQ(urls[0],
              "http://wms.example.invalid/wms?SERVICE=WMS&VERSION=1.1.1&width=256&height=256&REQUEST=GetMap&LAYERS="
              "monaco&SRS=EPSG:32632&FORMAT=image/png&bbox=368000.000000000,4841560.000000000,370560.000000000,"
              "4844120.000000000");
    EXPECT_NE(urls[1].find("&bbox=370560.000000000,4839000.000000000,373120.000000000,4841560.000000000"),
              std::string::npos);
    // The whole of a geographic raster asks for the description's own degrees.
    TInfoRasterPlugIn g;
    ASSERT_TRUE(Abre(Escribe("g.cwms", "WEB=http://a.invalid/w?\nPARAMS=&x=1\nLON1=7.4\nLAT1=43.7\nLON2=7.5\nLAT2=43.76\n"
                                       "SCALE=1\n"),
                     g));
    // g.alto is negative, so its opposite is the bottom row.
    ASSERT_EQ(Zona(g, 0, g.ancho, 0, -g.alto), 1);
    // The expected text stops at 7.4999 because the east edge comes out just short of 7.5, by less
    // than 0.0001 degrees.
    EXPECT_NE(descarga.Urls().back().find("&bbox=7.400000000,43.700000000,7.4999"), std::string::npos)
        << descarga.Urls().back();
    p.Cierra_Raster(&r);
    p.Cierra_Raster(&g);
}

TEST_F(WMS, TablaDeClaves) {
    p.Pon_Config("WMSC_Address", "https://maps.example.invalid:8443/geoportail/wmsc");
    p.Pon_Config("Token_Address", "https://maps.example.invalid:8443/");
    p.Pon_Config("Default_Key", "1234");
    // Scheme, host, port and path must all agree with WMSC_Address for the key to be used.
    // Capitals in the host do not matter, and a deeper path such as wmsc/sub counts as under it,
    // but wmscx does not, as the match must end at a path boundary. The address inside another
    // map's query does not count, and a MAPID of 1 or more takes the key away even where the
    // address fits.
    struct {
        const char* web;
        int32_t mapa_id;
        bool con_clave;
    } casos[] = {
        {"https://maps.example.invalid:8443/geoportail/wmsc?SERVICE=WMS", 0, true},
        {"https://MAPS.example.invalid:8443/geoportail/wmsc/sub?x=1", 0, true},
        {"https://maps.example.invalid:8443/geoportail/wmsc?SERVICE=WMS", 3, false},
        {"http://maps.example.invalid:8443/geoportail/wmsc?SERVICE=WMS", 0, false},
        {"https://maps.example.invalid/geoportail/wmsc?SERVICE=WMS", 0, false},
        {"https://other.invalid:8443/geoportail/wmsc?SERVICE=WMS", 0, false},
        {"https://maps.example.invalid:8443/geoportail/wmscx?SERVICE=WMS", 0, false},
        {"https://other.invalid/x?u=https://maps.example.invalid:8443/geoportail/wmsc", 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.web);
        // Touches the list without its lock, which is fine here because no zone is being fetched.
        descarga.urls.clear();
        TInfoRasterPlugIn r;
        ASSERT_TRUE(Abre(Escribe("k.cwms", std::string("WEB=") + c.web + "\nPARAMS=&a=1\nSCALE=1000\nMAPID=" +
                                                std::to_string(c.mapa_id) + "\n"),
                         r));
        // The handle is the core's own description, so the key it chose can be read without asking
        // for a zone.
        auto* d = static_cast<wms::TDescripcionWMS*>(r.handle);
        EXPECT_EQ(d->clave, c.con_clave ? "1234" : "");
        EXPECT_EQ(d->mapa_id, c.mapa_id >= 1 ? -1 : c.mapa_id);
        ASSERT_EQ(Zona(r, 0, 10, 0, 10), 1);
        // The second row also expects one request: the token fetched for the row before must not
        // survive the reset.
        EXPECT_EQ(descarga.Tokens(), c.con_clave ? 1 : 0);
        p.Cierra_Raster(&r);
        p.Reinicia();
        p.Pon_Carpeta_Temporal(carpeta.c_str());
        // Token_Address is not given again, so from the second row on the token request has to
        // work without that setting.
        p.Pon_Config("WMSC_Address", "https://maps.example.invalid:8443/geoportail/wmsc");
        p.Pon_Config("Default_Key", "1234");
    }
    // An empty setting matches nothing.
    EXPECT_FALSE(wms::Bajo_Direccion("https://maps.example.invalid:8443/geoportail/wmsc", ""));
}

TEST_F(WMS, VidaDelToken) {
    TInfoRasterPlugIn r;
    ASSERT_TRUE(Abre(Con_Clave(), r));
    ASSERT_EQ(Zona(r, 0, 10, 0, 10), 1);
    auto urls = descarga.Urls();
    ASSERT_EQ(urls.size(), 2u);
    // The & of the key goes out as %26; left as it is, it would end the parameter and the server
    // would see only K.
    EXPECT_EQ(urls[0], "http://127.0.0.1:8080/getToken?key=K%261");
    EXPECT_NE(urls[1].find("&gppkey=T1"), std::string::npos);
    // The token serves for about nine minutes: 539 s after it came it is still used, and at 541 s
    // a new one is asked for.
    g_ahora_ms += 539000;
    ASSERT_EQ(Zona(r, 0, 10, 0, 10), 1);
    EXPECT_EQ(descarga.Tokens(), 1);
    g_ahora_ms += 2000;  // 541 s after the token came
    descarga.token = "<answer><token>T 2</token></answer>";
    ASSERT_EQ(Zona(r, 0, 10, 0, 10), 1);
    EXPECT_EQ(descarga.Tokens(), 2);
    // The new token holds a blank, which must reach the image address as %20.
    EXPECT_NE(descarga.Urls().back().find("&gppkey=T%202"), std::string::npos);
    // A clock gone back renews too.
    g_ahora_ms -= 60000;
    // The clock now stands 60 s before the moment the second token came, so its age is negative.
    // Without a check for that, it would be used for far too long.
    ASSERT_EQ(Zona(r, 0, 10, 0, 10), 1);
    EXPECT_EQ(descarga.Tokens(), 3);
    // The token file does not stay.
    EXPECT_NE(access((carpeta + "/prova_ign.temp").c_str(), F_OK), 0);
    p.Cierra_Raster(&r);
}

TEST_F(WMS, RespuestasMalasSinPeticionDeImagen) {
    struct {
        const char* nombre;
        std::function<void(TDescargaFalsa&)> prepara;
        std::string error;
    } casos[] = {
        {"no token element", [](TDescargaFalsa& d) { d.token = Lee(Dato("token_sin.xml")); },
         "Error reading xml jeton file"},
        {"not XML", [](TDescargaFalsa& d) { d.token = "token=T1"; }, "Error reading xml jeton file"},
        {"empty token", [](TDescargaFalsa& d) { d.token = "<answer><token></token></answer>"; },
         "Error reading xml jeton file"},
        {"download failed", [](TDescargaFalsa& d) { d.falla_token = true; }, "Error HTTP Head: 500"},
        {"no file", [](TDescargaFalsa& d) { d.token_sin_fichero = true; }, "Error: Archivo @/prova_ign.temp no encontrado."},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case has its own service, so its counts start at zero and its script cannot reach
        // the next case.
        TDescargaFalsa d;
        c.prepara(d);
        TInfoRasterPlugIn r;
        ASSERT_TRUE(Abre(Con_Clave(), r));
        r.descarga = &d.registro;
        // The description took its own pointer to the service at opening, and zones use that one;
        // changing the raster record alone would leave the fixture's service in use.
        static_cast<wms::TDescripcionWMS*>(r.handle)->descarga = &d.registro;
        std::string error;
        EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error), 0);
        std::string esperado = c.error;
        size_t arroba = esperado.find('@');
        // The @ stands for the temporary folder, whose name is known only when the test runs.
        if (arroba != std::string::npos) esperado.replace(arroba, 1, carpeta);
        EXPECT_EQ(error, esperado);
        // The one address is the token request: without a token, no image is asked for.
        EXPECT_EQ(d.Urls().size(), 1u);
        // A failed refresh is not reused: the next zone asks again.
        d.falla_token = false;
        d.token_sin_fichero = false;
        d.token = "<answer><token>T1</token></answer>";
        EXPECT_EQ(Zona(r, 0, 10, 0, 10), 1);
        // Counts the failed request and the one that replaced it.
        EXPECT_EQ(d.Tokens(), 2);
        p.Cierra_Raster(&r);
        p.Reinicia();
        p.Pon_Carpeta_Temporal(carpeta.c_str());
    }
    // Nothing but the last zone's image is left behind.
    std::string orden = "ls '" + carpeta + "' | grep -c quorv_wms_temp > '" + carpeta + "/n.txt'";
    ASSERT_EQ(std::system(orden.c_str()), 0);
    // Each of the five cases left the image of its one good zone. Five separate files also show
    // that the numbering goes on after Reinicia: if it started again, later cases would overwrite
    // the same name.
    EXPECT_EQ(Lee(carpeta + "/n.txt"), "5\n");
}

TEST_F(WMS, VersionDelHost) {
    TInfoRasterPlugIn r;
    ASSERT_TRUE(Abre(Dato("utm.cwms"), r));
    std::string error;
    // 556 is the smallest zone record accepted. One byte less is refused before the download
    // service is called, as the empty list shows.
    EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error, 555), 0);
    EXPECT_EQ(error, "This plugin can only work with QuorvGPS 6.3 or higher (555/555)");
    EXPECT_TRUE(descarga.Urls().empty());
    EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error, 556), 1);
    EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error), 1);
    // The host and the plug-in share this record in binary form, so its size is pinned: a changed
    // field must show up here.
    EXPECT_EQ(sizeof(TZonaPlugIn), 584u);
    // Without a download service the zone fails with a clear text.
    static_cast<wms::TDescripcionWMS*>(r.handle)->descarga = nullptr;
    EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error), 0);
    EXPECT_EQ(error, "The web map cannot be downloaded: the host offers no download service");
    p.Cierra_Raster(&r);
}

TEST_F(WMS, RutaDemasiadoLarga) {
    TInfoRasterPlugIn r;
    ASSERT_TRUE(Abre(Dato("utm.cwms"), r));
    // Setting the folder reports nothing; the name is checked when a zone is asked for, and before
    // any download starts.
    p.Pon_Carpeta_Temporal((carpeta + "/" + std::string(500, 'a')).c_str());
    std::string error;
    EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error), 0);
    EXPECT_EQ(error, "The temporary folder's name is too long");
    p.Pon_Carpeta_Temporal("");
    EXPECT_EQ(Zona(r, 0, 10, 0, 10, nullptr, &error), 0);
    EXPECT_EQ(error, "No temporary folder for the web-map images");
    EXPECT_TRUE(descarga.Urls().empty());
    p.Cierra_Raster(&r);
}

// Eight threads ask for 500 zones each, half on either raster. The 4000 different names show that
// the numbering is shared by rasters and threads without repeats, and the single token request
// that both rasters use one token, fetched once even when several threads need it at the same
// time.
TEST_F(WMS, HilosYRasters) {
    TInfoRasterPlugIn a, b;
    const std::string f = Con_Clave();
    ASSERT_TRUE(Abre(f, a));
    ASSERT_TRUE(Abre(f, b));
    // The service still answers 1 but writes no image, which spares 4000 files; the zone succeeds
    // without one.
    descarga.escribe_imagenes = false;
    std::mutex m;
    std::set<std::string> nombres;
    int fallos = 0;
    std::vector<std::thread> hilos;
    for (int i = 0; i < 8; ++i) {
        hilos.emplace_back([&, i] {
            TInfoRasterPlugIn& r = i % 2 ? a : b;
            for (int k = 0; k < 500; ++k) {
                std::string n;
                // The zone is fetched outside the lock, so the calls really overlap; the lock
                // guards just the test's own counters.
                int32_t ok = Zona(r, k, k + 10, 0, 10, &n);
                std::lock_guard<std::mutex> g(m);
                if (ok != 1) ++fallos;
                nombres.insert(n);
            }
        });
    }
    for (auto& h : hilos) h.join();
    EXPECT_EQ(fallos, 0);
    EXPECT_EQ(nombres.size(), 4000u);
    EXPECT_EQ(descarga.Tokens(), 1);
    p.Cierra_Raster(&a);
    p.Cierra_Raster(&b);
}

TEST(WMSToken, Respuestas) {
    std::string t, e;
    EXPECT_TRUE(wms::Lee_Respuesta_Token(Lee(Dato("token.xml")), t, e));
    EXPECT_EQ(t, "T1");
    EXPECT_FALSE(wms::Lee_Respuesta_Token(Lee(Dato("token_sin.xml")), t, e));
    EXPECT_EQ(e, "Error reading xml jeton file");
    // A token given as an attribute is not accepted; it has to be the text of an element.
    EXPECT_FALSE(wms::Lee_Respuesta_Token("<answer token=\"T3\"/>", t, e));
}

// An exception from the host's own callback does not cross the module's entry: it is reported and
// the entry answers 0.
TEST(WMSModulo, NingunaExcepcionSaleDeUnaEntrada) {
    // Loads the built module as a host does, with the path coming from the build. RTLD_LOCAL keeps
    // its symbols out of the test program's own lookup.
    void* m = dlopen(QUORV_WMS_MODULO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m, nullptr) << dlerror();
    auto lee = reinterpret_cast<PFN_QuorvPlugIn_Lee_Calibracion>(dlsym(m, "QuorvPlugIn_Lee_Calibracion"));
    auto version = reinterpret_cast<PFN_QuorvPlugIn_GetCodepage>(dlsym(m, "QuorvPlugIn_GetCodepage"));
    ASSERT_TRUE(lee && version);
    EXPECT_EQ(version(), 65001);
    // Throws from inside the answer callback, that is, after the core has been entered and the
    // file read.
    TCallbackTexto lanza{};
    lanza.funcion = [](TCallbackTexto*, const char*) { throw std::runtime_error("host failure"); };
    TTexto mensaje;
    const std::string f = Dato("utm.cwms");
    EXPECT_EQ(lee(f.c_str(), &lanza, &mensaje.registro), 0);
    EXPECT_EQ(mensaje.texto, "Exception in QuorvPlugIn_Lee_Calibracion");
    // Even a message callback that throws leaves the entry with 0.
    EXPECT_EQ(lee(f.c_str(), &lanza, &lanza), 0);
    dlclose(m);
}

// What the module shows: its entry points and nothing else, and no network or engine library.
TEST(WMSModulo, Simbolos) {
    // Gives the command's output, or an empty string when it cannot be started.
    auto salida = [](const std::string& orden) {
        std::string r;
        FILE* f = popen(orden.c_str(), "r");
        if (!f) return r;
        char b[512];
        while (std::fgets(b, sizeof b, f)) r += b;
        pclose(f);
        return r;
    };
    // Lists the defined dynamic symbols in sorted order. A new entry point must be added to the
    // expected text, and a helper that became visible by mistake fails the comparison.
    std::string nm = salida(std::string("nm -D --defined-only '") + QUORV_WMS_MODULO + "' | awk '{print $3}' | sort");
    EXPECT_EQ(nm,
              "QuorvPlugIn_Abre_Raster\nQuorvPlugIn_Abre_Zona\nQuorvPlugIn_Cierra_Raster\nQuorvPlugIn_Close\n"
              "QuorvPlugIn_GetCodepage\nQuorvPlugIn_GetTipoArchivos\nQuorvPlugIn_Init\nQuorvPlugIn_Lee_Calibracion\n"
              "QuorvPlugIn_SetConfig\nQuorvPlugIn_SetTempFolder\nQuorvPlugIn_Version\nQuorvPlugIn_VersionPriv\n"
              "QuorvPlugIn_VersionStr\nZirorOrudUz_IdudAduro\n");
    std::string d = salida(std::string("readelf -d '") + QUORV_WMS_MODULO + "'");
    // Shows first that readelf printed the library list; on empty output the two checks for absent
    // names would pass without proving anything.
    EXPECT_NE(d.find("NEEDED"), std::string::npos);
    EXPECT_EQ(d.find("libcurl"), std::string::npos) << d;
    EXPECT_EQ(d.find("QuorvPocketEngine"), std::string::npos) << d;
}

}  // namespace
