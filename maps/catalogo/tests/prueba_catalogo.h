// Shared pieces of the catalogue tests: a temporary tree per test, map files written into it, the
// stand-ins of the neighbours the catalogue asks (the map element's binary record, the countries of
// a vector map, the header of an elevation-model file) and the settings the update reads.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"
#include "geodesy/punto_coord_e.h"
#include "maps/catalogo/indice_mapas.h"
#include "maps/mapas_inicio.h"
#include "tools/cdem/escritor_cdem.h"
#include "maps/catalogo/tests/registro_prueba.h"

namespace prueba_catalogo {

inline std::string Lee_Texto(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void Escribe_Texto(const std::string& ruta, const std::string& texto) {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    std::ofstream(ruta, std::ios::binary) << texto;
}

// An OziExplorer map file over the demo topographic calibration, named for its own image and with
// the given image size.
inline void Escribe_Ozi(const std::string& ruta, int ancho = 1024, int alto = 768) {
    std::string t = Lee_Texto(QUORV_DIST "/maps/demo/demo_topo.map");
    const std::string imagen = std::filesystem::path(ruta).stem().string() + ".png";
    size_t a = t.find('\n'), b = t.find('\n', a + 1), c = t.find('\n', b + 1);
    t = t.substr(0, b + 1) + imagen + t.substr(c);
    if (ancho != 1024 || alto != 768) {
        // The image size line and the tie points that stand on the far corners.
        size_t p = t.find("IWH,Map Image Width/Height,");
        if (p != std::string::npos) {
            size_t fin = t.find('\n', p);
            t = t.substr(0, p) + "IWH,Map Image Width/Height," + std::to_string(ancho) + "," +
                std::to_string(alto) + t.substr(fin);
        }
    }
    Escribe_Texto(ruta, t);
}

// Moves a file's last-write time by whole seconds.
inline void Mueve_Fecha(const std::string& ruta, int segundos) {
    struct stat st {};
    ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
    struct timespec t[2];
    t[0] = st.st_atim;
    t[1] = st.st_mtim;
    t[1].tv_sec += segundos;
    ASSERT_EQ(::utimensat(AT_FDCWD, ruta.c_str(), t, 0), 0);
}

// A temporary folder that goes with the test.
struct TArbol {
    std::string raiz;
    TArbol() {
        static int n = 0;
        raiz =
            std::string(QUORV_TEST_OUT) + "/catalogo_" + std::to_string(getpid()) + "_" + std::to_string(n++);
        std::filesystem::remove_all(raiz);
        std::filesystem::create_directories(raiz);
    }
    ~TArbol() {
        std::error_code e;
        std::filesystem::remove_all(raiz, e);
    }
    std::string operator/(const std::string& r) const { return raiz + "/" + r; }
};

// A vector map stand-in: a map whose image name begins "vector" has two countries.
inline bool Paises_Prueba(TMapa& m, Vector<DString>& nombres, Vector<DString>& alternativos, int32_t& id1,
                          int32_t& id2) {
    if (std::strncmp(m.nombre.nom_fitx_ext(), "vector", 6) != 0) return false;
    nombres.Anyade(DString("Andorra"));
    nombres.Anyade(DString("Catalunya"));
    alternativos.Anyade(DString("Principat"));
    alternativos.Anyade(DString("Cataluna"));
    id1 = 41;
    id2 = 7;
    return true;
}

// A CDEM file of flat ground: columns x rows samples of the cell size, the upper-left sample's centre
// at (x0, y0) in UTM 31N, WGS 84.
inline void Escribe_Cdem(const std::string& fichero, int columnas, int filas, double celda, double x0, double y0) {
    TRejillaBIL r;
    r.columnas = columnas;
    r.filas = filas;
    r.xdim = r.ydim = celda;
    r.x_izquierda = x0;
    r.y_arriba = y0;
    r.muestras.assign(size_t(columnas) * size_t(filas), 100);
    r.prj = "Projection UTM\r\nZone 31\r\nDatum WGS 84\r\nUnits METERS";
    TOpcionesCDEM o;
    o.extra = Texto_Metadatos(r);
    std::vector<uint8_t> bytes;
    std::string error;
    std::filesystem::create_directories(std::filesystem::path(fichero).parent_path());
    ASSERT_TRUE(Codifica_CDEM(r.muestras, columnas, filas, o, bytes, nullptr, error)) << error;
    ASSERT_TRUE(Escribe_Fichero_Atomico(fichero, bytes, error)) << error;
}

// Datums, the neighbours' stand-ins and empty settings, for every test.
class Catalogo : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        if (ListaDatums().Num_Datums() == 0) {
            DString error;
            ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        }
        TServiciosIndice s;
        s.guarda_mapa = Guarda_Mapa_Prueba;
        s.lee_mapa = Lee_Mapa_Prueba;
        s.paises = Paises_Prueba;
        Set_Servicios_Indice(s);
        Mapas_Inicia();
    }
    void TearDown() override {
        Set_Servicios_Indice(TServiciosIndice());
        Mapas_Libera();
    }
    void Carpetas(const std::string& c) { Config_EscribeString("Directorios", "Maps2", c.c_str()); }
};

// The file names of the map entries in catalogue order, joined by blanks.
inline std::string Nombres(TIndiceMapasDispositivo& c) {
    std::string r;
    for (int i = 0; i < c.Num_Mapas(); ++i) {
        if (!r.empty()) r += " ";
        r += c.Mapa(i)->nombre.nom_fitx_ext();
    }
    return r;
}

}  // namespace prueba_catalogo
