// The chart queries of a map served by a data plug-in, through the host and a fake chart plug-in:
// the option text of a depth query and the depth range read from the answer, one object query
// asked once at the same position, and a record no waypoint can take left out.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "elements/waypoints/balizas.h"
#include "maps/mapa/mapa_vacio.h"
#include "geodesy/datums.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/pintado_mapa.h"
#include "maps/plugins/tests/prueba_plugins.h"
#include "settings/fields/campos.h"

namespace {

class Cartas : public ProgramaPlugIns {
  protected:
    void SetUp() override {
        ListaDatums().Vacia();
        DString error;
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Arranca({"QuorvPlugIn_K_Carta.so"});
        ASSERT_TRUE(errores.IsEmpty()) << errores.c_str();
        opciones_ = carpeta + "/opciones.txt";
        setenv("QUORV_CARTA_OPCIONES", opciones_.c_str(), 1);
        for (const char* n : {"EXT/navionics:POI/DRVAL1", "EXT/navionics:POI/DRVAL2"})
            Registra_Campo(n, n, 32, -1);
    }
    void TearDown() override {
        unsetenv("QUORV_CARTA_OPCIONES");
        ProgramaPlugIns::TearDown();
    }
    std::string Opciones() const {
        std::ifstream f(opciones_);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static TPuntoCoord Punto(double lon, double lat, float radio = 0) {
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(lon, lat));
        p.altura = radio;
        return p;
    }
    std::string opciones_;
};

TEST_F(Cartas, DepthQueryOptionsAndRange) {
    const TStringNomFitx carta("/charts/harbour.nv2");
    float minima = -1, maxima = -1;
    ASSERT_TRUE(Consulta_Profundidad(carta, Punto(2.25, 41.375), minima, maxima));
    EXPECT_EQ(Opciones(), "/posX=2.250000 /posY=41.375000 /rad=15.000000 /readMode=1");
    EXPECT_FLOAT_EQ(minima, 2.5f);
    EXPECT_FLOAT_EQ(maxima, 12.75f);
    // A file no plug-in serves: no answer.
    EXPECT_FALSE(
        Consulta_Profundidad(TStringNomFitx("/charts/harbour.xyz"), Punto(2.25, 41.375), minima, maxima));
}

TEST_F(Cartas, ObjectQueryAskedOnceAtOnePosition) {
    const TStringNomFitx carta("/charts/harbour.nv2");
    TBalizas lista;
    const TPuntoCoord aqui = Punto(2.5, 41.25, 40);
    ASSERT_TRUE(Consulta_Objetos(carta, aqui, lista, 0));
    EXPECT_EQ(Opciones(), "/posX=2.500000 /posY=41.250000 /rad=40.000000 /readMode=0");
    // The record without a position was not taken: one object.
    ASSERT_EQ(lista.Num_Balizas(), 1);
    const std::string primero = lista.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str();
    EXPECT_EQ(primero.rfind("Call ", 0), 0u);
    // The same position again: answered from the list, the plug-in is not asked.
    ASSERT_TRUE(Consulta_Objetos(carta, aqui, lista, 0));
    ASSERT_EQ(lista.Num_Balizas(), 1);
    EXPECT_EQ(std::string(lista.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str()), primero);
    // Another position asks again and replaces the list.
    ASSERT_TRUE(Consulta_Objetos(carta, Punto(2.5, 41.3, 40), lista, 0));
    ASSERT_EQ(lista.Num_Balizas(), 1);
    EXPECT_NE(std::string(lista.GetBaliza(0)->GetSubString(TBaliza::TEXTO_NOMBRE).c_str()), primero);
    // A read mode other than 0 asks even at the last position and adds to the list.
    ASSERT_TRUE(Consulta_Objetos(carta, Punto(2.5, 41.3, 40), lista, 2));
    EXPECT_EQ(lista.Num_Balizas(), 2);
    EXPECT_EQ(Opciones(), "/posX=2.500000 /posY=41.300000 /rad=40.000000 /readMode=2");
}

TEST_F(Cartas, TheSetAsksTheChartsThatContainThePosition) {
    TCjtoCharts set(nullptr);
    auto* m = new TMapa(nullptr);
    TPuntoCoord c1 = Punto(2.0, 41.0), c2 = Punto(3.0, 42.0);
    ASSERT_TRUE(Calibra_Mapa_Vacio(*m, c1, c2, 100, 100, nullptr));
    m->virtual_ = false;
    m->nombre = TStringNomFitx("/charts/harbour.nv2");
    m->fichero_imagen = m->nombre;
    m->Calcula_Tipo();
    ASSERT_TRUE(m->GetTipoMapa() & kMapaCarta);
    // The chart's picture is not what is asked: a small one in memory stands in for it.
    m->imagen = new TDibIGformat;
    ASSERT_TRUE(m->imagen->Crea(100, -100, 16, 565));
    DString error;
    ASSERT_TRUE(set.Anyade_Mapa(m, error, nullptr, nullptr)) << error.c_str();
    m->fichero_imagen = m->nombre;
    float minima = -1, maxima = -1;
    EXPECT_TRUE(set.Consulta_Profundidad(Punto(2.5, 41.5), minima, maxima));
    EXPECT_FLOAT_EQ(maxima, 12.75f);
    EXPECT_FALSE(set.Consulta_Profundidad(Punto(5.5, 41.5), minima, maxima));
    TBalizas lista;
    EXPECT_TRUE(set.Consulta_POI_Mapas(Punto(2.5, 41.5, 10), lista, 0));
    EXPECT_EQ(lista.Num_Balizas(), 1);
}

}  // namespace
