// Shared pieces of the vector map tests: a program folder of their own (symbols, borders.dat),
// the datum file, maps written by the vector map writer, and a view painting into an RGB565 frame.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "graphics/bitmaps/dib_ig.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "platform/files.h"
#include "tools/mpvf/escritor_mpvf.h"
#include "viewer/view/idc_quorvgps.h"
#include "viewer/view/opciones_repinta.h"

inline std::string Carpeta_Vector() {
    static std::string c = [] {
        std::string r = std::string(QUORV_TEST_OUT) + "/vector_" + std::to_string(getpid());
        std::filesystem::create_directories(r + "/symbols");
        return r;
    }();
    return c;
}

// A one-level map over a 4 x 3 grid in UTM 31 of 1 km cells, each cell a line with its column
// and row as text.
inline TMapaEscritura Mapa_Basico(int version = 26) {
    TMapaEscritura m;
    m.version = version;
    m.titulo = "test|Basic";
    m.esquina1[0] = 3.0, m.esquina1[1] = 45.0;
    m.esquina2[0] = 3.1, m.esquina2[1] = 45.1;
    m.proyeccion = "0,UTM,31,N,";
    m.marco[0] = 500000, m.marco[1] = 4980000, m.marco[2] = 504000, m.marco[3] = 4983000;
    m.escala = 0.2;
    m.capas = Seccion_Capas({1, 2});
    TNivelEscritura n;
    n.columnas = 4, n.filas = 3, n.umbral = 5;
    const int vc = Version_Celdas_De(version);
    if (version < 7) m.tipo_celdas = 0;
    for (int r = 0; r < 3 && vc > 0; ++r)
        for (int c = 0; c < 4; ++c) {
            TCeldaEscritura celda;
            celda.esquinas[0] = 500000 + 1000.0 * c, celda.esquinas[1] = 4980000 + 1000.0 * r;
            celda.esquinas[2] = celda.esquinas[0] + 1000, celda.esquinas[3] = celda.esquinas[1] + 1000;
            TRegistroEscritura g;
            g.capa = 1;
            g.puntos = {{100, 100}, {2000, 2000}};
            g.texto = std::to_string(c) + "," + std::to_string(r);
            celda.registros.push_back(g);
            n.celdas.push_back(Escribe_Celda(celda, vc, m.tipo_celdas, 12));
        }
    m.niveles.push_back(n);
    return m;
}

// A command's standard output and error, fed the input on its standard input; its exit status.
inline std::string Ejecuta(const std::string& orden, const std::string& entrada, int* estado) {
    const std::string fe = Carpeta_Vector() + "/entrada.txt";
    {
        std::ofstream o(fe);
        o << entrada;
    }
    std::string s;
    FILE* p = popen((orden + " < '" + fe + "' 2>&1").c_str(), "r");
    if (!p) {
        *estado = -1;
        return s;
    }
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0) s.append(b, n);
    const int st = pclose(p);
    *estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return s;
}

inline std::string Escribe_Mapa_Prueba(const std::string& nombre, const TMapaEscritura& m) {
    const std::string f = Carpeta_Vector() + "/" + nombre;
    std::string e;
    EXPECT_TRUE(Guarda_Bytes(f, Escribe_Mapa(m), e)) << e;
    return f;
}

class VectorPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        plat::Set_Carpeta_Programa(Carpeta_Vector().c_str());
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Crea_Cache_MPVF();
        TMapaVectorialFast::Reinicia_Fallos_Celdas();
    }
    void TearDown() override {
        Destruye_Cache_MPVF();
        Config_Memoria_Vacia();
    }
    // Opens a written map; the message of a failure.
    static bool Abre(TMapaVectorialFast& v, const std::string& f, DString& error, bool cabecera = false) {
        TPolilineaCoords borde;
        return v.Lee_MPVF(TStringNomFitx(f.c_str()), error, cabecera, borde, nullptr);
    }
};

// A frame of the rasteriser with a view in UTM 31 north centred on a projected point.
struct TVistaPrueba {
    TVistaPrueba(int w, int h, double x, double y, float ppm) {
        DString error;
        EXPECT_TRUE(proy.String_a_Proyeccion("0,UTM,31,N,", error)) << error.c_str();
        EXPECT_TRUE(frame.Crea(w, h));
        v.BeginPaint(frame);
        v.Set_Proyeccion(proy);
        TPuntoCoord c;
        EXPECT_TRUE(proy.Proy_a_Coord(x, y, c));
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        EXPECT_TRUE(v.Centra_En_Coord_Pixel(c, nullptr, ppm, &sin_repintar));
        EXPECT_TRUE(v.Recalcula_Matrices());
        v.Lecturas_Completas = 1;
        v.SetBrush(TColorIG(0xFFFFFFu));
        v.Rectangle(TRectIG(0, 0, w, h));
    }
    ~TVistaPrueba() { v.EndPaint(); }
    uint16_t Pixel(int x, int y) {
        const int fila = frame.Height() < 0 ? y : frame.AHeight() - 1 - y;
        return static_cast<uint16_t>(frame.GetPixelIndex(x, fila));
    }
    // The pixel of a projected point.
    TPointIG En(double x, double y) {
        vector2D s;
        EXPECT_TRUE(v.Proy_a_Pantalla(vector3D(x, y, 0), s));
        return TPointIG(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    }
    TProyeccion proy;
    TDibIGrasterizable frame;
    IDC_QuorvGPS v;
};
