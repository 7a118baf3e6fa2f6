// Helpers of the elevation tests: a scratch folder, commands run with their output, small CDEM grids
// written by the CDEM writer, and UTM 31N positions as coordinates.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/punto_coord.h"
#include "maps/mapas_inicio.h"
#include "tools/cdem/escritor_cdem.h"

namespace prueba_relieve {

// One scratch tree per test process: CTest runs the cases side by side.
inline std::string Raiz() {
    return std::string(QUORV_TEST_OUT) + "/relieve/" + std::to_string(::getpid());
}

inline std::string Carpeta(const std::string& nombre) {
    const std::string c = Raiz() + "/" + nombre;
    std::filesystem::remove_all(c);
    std::filesystem::create_directories(c);
    return c;
}

inline std::string Lee_Texto(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void Escribe_Texto(const std::string& f, const std::string& t) {
    std::ofstream(f, std::ios::binary) << t;
}

// Runs a shell command; its standard output (and error) and its exit status.
inline std::string Ejecuta(const std::string& comando, int& estado, const std::string& entrada = "") {
    static int n = 0;
    const std::string base = Raiz() + "/cmd" + std::to_string(++n);
    std::filesystem::create_directories(Raiz());
    Escribe_Texto(base + ".in", entrada);
    // Grouped, so every command of an "a && b" chain reads the input and is heard, not only the last.
    const int r = std::system(("{ " + comando + "\n} < '" + base + ".in' > '" + base + ".out' 2>&1").c_str());
    estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return Lee_Texto(base + ".out");
}

inline std::vector<std::string> Lineas(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

inline std::string Quorv() {
    return QUORV_DIST "/quorv";
}

// A UTM 31N grid: columns x rows of cell metres, the upper-left sample's centre at (x0, y0), samples
// from f (column, row).
inline TRejillaBIL Rejilla(int columnas, int filas, double celda, double x0, double y0,
                           const std::function<int(int, int)>& f, int nodata = -9999) {
    TRejillaBIL r;
    r.columnas = columnas;
    r.filas = filas;
    r.xdim = r.ydim = celda;
    r.x_izquierda = x0;
    r.y_arriba = y0;
    r.hay_nodata = true;
    r.nodata = nodata;
    r.prj = "Projection UTM\r\nZone 31\r\nDatum WGS 84\r\nUnits METERS";
    for (int y = 0; y < filas; ++y)
        for (int x = 0; x < columnas; ++x) r.muestras.push_back(static_cast<int16_t>(f(x, y)));
    return r;
}

inline void Escribe_Cdem(const std::string& fichero, const TRejillaBIL& r, int celda = 256) {
    TOpcionesCDEM o;
    o.celda = celda;
    o.extra = Texto_Metadatos(r);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(Codifica_CDEM(r.muestras, r.columnas, r.filas, o, bytes, nullptr, error)) << error;
    ASSERT_TRUE(Escribe_Fichero_Atomico(fichero, bytes, error)) << error;
}

// Made once by a static's initialiser, which threads wait for: the thread tests call it from
// several threads at once.
inline const TProyeccion& UTM31() {
    struct TUTM31 {
        TProyeccion p;
        TUTM31() {
            DString e;
            p.String_a_Proyeccion("0,UTM,31,N,", e);
        }
    };
    static const TUTM31 u;
    return u.p;
}

// UTM 31N metres to a coordinate (WGS 84, the working datum of the tests).
inline TPuntoCoord Coord(double x, double y) {
    TPuntoCoord c;
    UTM31().Proy_a_Coord(x, y, c);
    return c;
}

// Datums loaded and the raster readers installed, for every test.
class Relieve : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        if (ListaDatums().Num_Datums() == 0) {
            DString error;
            ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        }
        Mapas_Inicia();
    }
    void TearDown() override { Mapas_Libera(); }
};

}  // namespace prueba_relieve
