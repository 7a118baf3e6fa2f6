// The web-map plug-in end to end, as a new user would try it: a program folder with quorv, the
// plug-ins and settings naming a real WMS server (Debian's mapserv behind the loopback test server)
// and its token service; the pictures are judged by GDAL's WMS driver over the same server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/crypto/crypt_kvx.h"
#include "plugins/WMS/tests/servidor_wms.h"

namespace {

using wms_prueba::Ejecuta;

std::string Lee_Extremo(const std::string& f) {
    std::ifstream s(f, std::ios::binary);
    std::stringstream b;
    b << s.rdbuf();
    return b.str();
}

struct TPPM {
    int w = 0, h = 0;
    std::string pixeles;
};

bool Lee_PPM(const std::string& f, TPPM& p) {
    std::string d = Lee_Extremo(f);
    std::istringstream s(d);
    std::string magia;
    int max = 0;
    s >> magia >> p.w >> p.h >> max;
    if (magia != "P6" || max != 255) return false;
    s.get();
    p.pixeles = d.substr(size_t(s.tellg()));
    return p.pixeles.size() == size_t(p.w) * size_t(p.h) * 3;
}

class WMSExtremo : public ::testing::Test {
  protected:
    void SetUp() override {
        char t[] = "/tmp/quorv_wms_e2e_XXXXXX";
        ASSERT_TRUE(mkdtemp(t));
        dir = t;
        prog = dir + "/prog";
        tmp = dir + "/tmp";
        ASSERT_EQ(mkdir(prog.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        servidor = std::make_unique<wms_prueba::TServidorWMS>(dir, 512);
        ASSERT_EQ(servidor->error, "");
        base = servidor->Base();
        Prepara_Programa();
    }
    void TearDown() override {
        servidor.reset();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // The program folder: quorv and the plug-ins copied, the rest of the default data linked, and
    // settings naming the loopback services.
    void Prepara_Programa() {
        int e = 0;
        std::string lista = Ejecuta("ls -A '" QUORV_DIST "'", e);
        std::istringstream s(lista);
        std::string n;
        while (std::getline(s, n)) {
            if (n.empty() || n == "gps.ini" || n == "registry.dat" || n.find(".txt") != std::string::npos) continue;
            const bool copia = n == "quorv" || n.rfind("QuorvPlugIn_", 0) == 0 || n == "gps.default";
            std::string orden = copia ? "cp -p '" QUORV_DIST "/" + n + "' '" + prog + "/'"
                                      : "ln -s '" QUORV_DIST "/" + n + "' '" + prog + "/" + n + "'";
            Ejecuta(orden, e);
            ASSERT_EQ(e, 0) << orden;
        }
        // The key of the settings' secrets is the shipped one; K is stored enciphered under it.
        std::string defecto = Lee_Extremo(prog + "/gps.default");
        size_t p = defecto.find("\nClave_Cifrado=");
        ASSERT_NE(p, std::string::npos);
        std::string clave = defecto.substr(p + 15, defecto.find('\n', p + 1) - p - 15);
        TCryptKVX c("TwoFish");
        c.Carga_Llave(clave.c_str());
        DString cifrado;
        c.Encripta(DString("K"), cifrado);
        std::ofstream(prog + "/gps.ini") << "[WMS]\nWMSC_Address=" << base << "/wmsc\nToken_Address=" << base
                                         << "/\nDefault_Key=" << cifrado.c_str() << "\n[Directorios]\nuse_cache_webmaps=1\nCacheWebMaps="
                                         << dir << "/cache\n";
        ASSERT_EQ(mkdir((dir + "/cache").c_str(), 0700), 0);
        std::ofstream(prog + "/loopback.cwms") << servidor->Descripcion();
    }
    std::string Quorv(const std::string& args, int& e) {
        return Ejecuta("cd '" + prog + "' && TMPDIR='" + tmp + "' ./quorv " + args + " 2>&1", e);
    }

    std::string dir, prog, tmp, base;
    std::unique_ptr<wms_prueba::TServidorWMS> servidor;
};

TEST_F(WMSExtremo, InfoRenderYCacheDeDisco) {
    int e = 0;
    // The calibration's corners against GDAL's for the GeoTIFF.
    std::string info = Quorv("map info loopback.cwms", e);
    ASSERT_EQ(e, 0) << info;
    EXPECT_NE(info.find("image 512 512 bits 24 cell 256 256 levels 0\n"), std::string::npos) << info;
    EXPECT_NE(info.find("map "), std::string::npos) << info;
    std::string gdal = Ejecuta("gdalinfo -json '" + servidor->Tif() +
                                   "' | python3 -c \"import json,sys; j=json.load(sys.stdin); c=j['cornerCoordinates'];"
                                   " w=j['wgs84Extent']['coordinates'][0];"
                                   " [print(n, *c[k], *g) for n,k,g in (('ul','upperLeft',w[0]),('ll','lowerLeft',w[1]),"
                                   "('lr','lowerRight',w[2]),('ur','upperRight',w[3]))]\"",
                               e);
    ASSERT_EQ(e, 0) << gdal;
    std::istringstream g(gdal);
    std::string nombre;
    double x, y, lon, lat;
    int esquinas = 0;
    while (g >> nombre >> x >> y >> lon >> lat) {
        SCOPED_TRACE(nombre);
        size_t p = info.find("corner " + nombre + " ");
        ASSERT_NE(p, std::string::npos) << info;
        double qx, qy, qlon, qlat;
        ASSERT_EQ(std::sscanf(info.c_str() + p + 8 + nombre.size(), "%lf %lf %lf %lf", &qx, &qy, &qlon, &qlat), 4);
        EXPECT_NEAR(qx, x, 0.001);
        EXPECT_NEAR(qy, y, 0.001);
        EXPECT_NEAR(qlon, lon, 1e-6);
        EXPECT_NEAR(qlat, lat, 1e-6);
        ++esquinas;
    }
    EXPECT_EQ(esquinas, 4);
    EXPECT_TRUE(servidor->Peticiones().empty());

    // One source pixel per frame pixel at the GeoTIFF's centre.
    std::string centro = Ejecuta("echo '370560 4841560' | cs2cs -f %.10f EPSG:32632 OGC:CRS84", e);
    ASSERT_EQ(e, 0) << centro;
    double clon = 0, clat = 0;
    ASSERT_EQ(std::sscanf(centro.c_str(), "%lf %lf", &clon, &clat), 2) << centro;
    char args[256];
    std::snprintf(args, sizeof args, "map render --maps loopback.cwms --center %.10f,%.10f --ppm 0.1 --size 512x512 ",
                  clon, clat);
    std::string r1 = Quorv(std::string(args) + "'" + dir + "/r1.ppm'", e);
    ASSERT_EQ(e, 0) << r1;
    EXPECT_NE(r1.find("map loopback.cwms painted 1"), std::string::npos) << r1;
    auto pet = servidor->Peticiones();
    int tokens = 0;
    std::vector<std::string> mapas;
    for (const auto& p : pet) {
        if (p.destino.rfind("/getToken?key=", 0) == 0) ++tokens;
        else mapas.push_back(p.destino);
    }
    EXPECT_EQ(tokens, 1);
    ASSERT_EQ(mapas.size(), 4u);
    const char* cajas[] = {"368000.000000000,4841560.000000000,370560.000000000,4844120.000000000",
                           "370560.000000000,4841560.000000000,373120.000000000,4844120.000000000",
                           "368000.000000000,4839000.000000000,370560.000000000,4841560.000000000",
                           "370560.000000000,4839000.000000000,373120.000000000,4841560.000000000"};
    for (const char* caja : cajas) {
        int vistas = 0;
        for (const auto& m : mapas)
            if (m.find(std::string("&bbox=") + caja + "&gppkey=T1") != std::string::npos) ++vistas;
        EXPECT_EQ(vistas, 1) << caja << " " << mapas[0];
    }

    // GDAL's WMS driver over the same server, in 256-pixel blocks.
    std::ofstream(dir + "/gdal_wms.xml") << servidor->Descripcion_GDAL();
    Ejecuta("gdal_translate -q -of PNM '" + dir + "/gdal_wms.xml' '" + dir + "/gdal.ppm' 2>&1", e);
    ASSERT_EQ(e, 0);
    TPPM a, b;
    ASSERT_TRUE(Lee_PPM(dir + "/r1.ppm", a));
    ASSERT_TRUE(Lee_PPM(dir + "/gdal.ppm", b));
    ASSERT_EQ(a.w, 512);
    ASSERT_EQ(a.h, 512);
    ASSERT_EQ(b.w, 512);
    ASSERT_EQ(b.h, 512);
    int malos = 0;
    for (size_t i = 0; i < a.pixeles.size(); ++i)
        if (std::abs(int(uint8_t(a.pixeles[i])) - int(uint8_t(b.pixeles[i]))) > 1) ++malos;
    EXPECT_EQ(malos, 0);

    // A new process: the disk cache answers, the server hears nothing.
    const size_t antes = servidor->Peticiones().size();
    std::string r2 = Quorv(std::string(args) + "'" + dir + "/r2.ppm'", e);
    ASSERT_EQ(e, 0) << r2;
    EXPECT_EQ(servidor->Peticiones().size(), antes) << Ejecuta("ls -laR '" + dir + "/cache'", e);
    EXPECT_EQ(Lee_Extremo(dir + "/r2.ppm"), Lee_Extremo(dir + "/r1.ppm"));

    // A zone of the raster, also from the disk cache.
    std::string z = Quorv("map zone loopback.cwms 0 0 256 256 256 256 '" + dir + "/z.ppm'", e);
    ASSERT_EQ(e, 0) << z;
    EXPECT_EQ(z.rfind("zone 256 256 bits ", 0), 0u) << z;
    EXPECT_EQ(servidor->Peticiones().size(), antes);
    TPPM zona;
    ASSERT_TRUE(Lee_PPM(dir + "/z.ppm", zona));
    EXPECT_EQ(zona.pixeles.substr(0, 3 * 256), b.pixeles.substr(0, 3 * 256));

    // Nothing fetched is left behind in the temporary folders.
    std::string quedan = Ejecuta("find '" + tmp + "' '" + prog + "' -name 'quorv_wms_temp*' -o -name 'prova_ign.temp'", e);
    EXPECT_EQ(quedan, "");
    EXPECT_EQ(Ejecuta("ls -A '" + tmp + "'", e), "");
}

}  // namespace
