// The map set's choice and queries over its display order: the two passes of the map at a
// position with a vector stand-in, the loading state of the visible maps, and the maps offered at
// a position.
#include <gtest/gtest.h>

#include <memory>

#include "base/numeric/numeros.h"
#include "maps/mapa/mapa_vacio.h"
#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/pictures/dib_format.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/tests/prueba_conjunto.h"
#include "maps/mapa/capas_mapa.h"
#include "platform/clock.h"

namespace {

// A vector part that finds an object at every position, or none.
class VectorialFalso : public IMapaVectorial {
  public:
    explicit VectorialFalso(bool encuentra) : IMapaVectorial(50, nullptr), encuentra_(encuentra) {}
    bool Carga_Estilos(const TStringNomFitx&, DString&) override { return true; }
    bool Abre(const TStringNomFitx&, const TProyeccion&, int, DString&, TMonitorProc*) override { return true; }
    bool Pinta(IDC_QuorvGPS&, int, int, int32_t) override { return true; }
    bool Busca_Objeto_Cercano(const TPuntoCoord&, TBusquedaPuntoCercano& b, float radio,
                              float tolerancia) override {
        radio_ = radio;
        tolerancia_ = tolerancia;
        ++busquedas;
        if (encuentra_) {
            b.Vertice = 7;
            b.Segmento = 3;
        }
        return encuentra_;
    }
    int busquedas = 0;
    float radio_ = 0, tolerancia_ = 0;

  private:
    bool encuentra_;
};

uint64_t g_tick = 0;
uint64_t Tick() {
    return g_tick;
}

class CatalogoFalsoConsultas : public TIndiceMapas {
  public:
    bool Fichero_Entrada(int, int, TStringNomFitx&) override { return false; }
    int Num_Entradas() override { return 0; }
    bool Fichero(int, TStringNomFitx&) override { return false; }
    void Entradas_En_Punto(const TPuntoCoord& p, TCjtoCharts&, VectorP<TElementoGPS>&) override {
        vacia = !p.Rellenado();
        ++preguntas;
    }
    int preguntas = 0;
    bool vacia = false;
};

class Consultas : public ::testing::Test {
  protected:
    void SetUp() override {
        Datums_Prueba();
        DString error;
        g_tick = 5000000;
        plat::Set_Fuente_Tick(Tick);
    }
    void TearDown() override {
        plat::Set_Fuente_Tick(nullptr);
        Config_Memoria_Vacia();
    }
    static TPuntoCoord Punto(double lon, double lat) {
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(lon, lat));
        return p;
    }
    // A map over a rectangle of degrees, w pixels wide, with or without a picture in memory.
    TMapa* Mapa(const char* nombre, double o, double s, double e, double n, int w, bool imagen) {
        auto* m = new TMapa(nullptr);
        EXPECT_TRUE(Calibra_Mapa_Vacio(*m, Punto(o, s), Punto(e, n), w, w, nullptr));
        m->virtual_ = false;
        m->nombre = TStringNomFitx(nombre);
        m->Set_Flag(bVisible, true);
        if (imagen) {
            m->fichero_imagen = m->nombre;
            m->imagen = new TDibIGformat;
            EXPECT_TRUE(m->imagen->Crea(m->ancho, -m->alto, 16, 565));
        }
        DString error;
        EXPECT_TRUE(set.Anyade_Mapa(m, error, nullptr, nullptr)) << error.c_str();
        return m;
    }
    TCjtoCharts set{nullptr};
};

TEST_F(Consultas, TheMapAtAPositionBlendedVectorFirstThenAnyMap) {
    // The raster is the more detailed, so it comes first in display order; the vector map, blended
    // over what lies below, is asked first all the same.
    TMapa* raster = Mapa("raster.bmp", 2.0, 41.0, 2.5, 41.5, 1000, true);
    TMapa* vect = Mapa("roads.mpv", 1.5, 40.5, 3.0, 42.0, 100, false);
    ASSERT_EQ(set.GetOrden(0), raster);
    auto* no_encuentra = new VectorialFalso(false);
    vect->vectorial.reset(no_encuentra);
    const TPuntoCoord p = Punto(2.2, 41.2);
    int a = -1, b = -1;
    // Nothing found near the position: the vector map does not answer; the raster does in the second pass.
    EXPECT_EQ(set.Busca_Mapa_En_Punto(p, 4.0f, 0, &a, &b), raster);
    EXPECT_EQ(no_encuentra->busquedas, 1);
    EXPECT_FLOAT_EQ(no_encuentra->radio_, 40.0f);
    EXPECT_FLOAT_EQ(no_encuentra->tolerancia_, 4.0f);
    EXPECT_EQ(a, -1);
    // Without a place for the indices the blended map answers at once.
    EXPECT_EQ(set.Busca_Mapa_En_Punto(p, 4.0f, 0, nullptr, nullptr), vect);
    EXPECT_EQ(no_encuentra->busquedas, 1);
    // An object found: the vector map answers with its indices.
    vect->vectorial = std::make_unique<VectorialFalso>(true);
    EXPECT_EQ(set.Busca_Mapa_En_Punto(p, 4.0f, 0, &a, &b), vect);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 3);
    // Outside the raster only the vector map contains the position; off both, none.
    vect->vectorial = std::make_unique<VectorialFalso>(false);
    EXPECT_EQ(set.Busca_Mapa_En_Punto(Punto(2.8, 41.8), 4.0f, 0, &a, &b), vect);
    EXPECT_EQ(set.Busca_Mapa_En_Punto(Punto(5.0, 41.8), 4.0f, 0, &a, &b), nullptr);
    // A hidden map does not answer.
    raster->Set_Flag(bVisible, false);
    EXPECT_EQ(set.Busca_Mapa_En_Punto(p, 4.0f, 0, &a, &b), vect);
}

TEST_F(Consultas, LoadingStateOfTheVisibleMaps) {
    TMapa* m = Mapa("detail.bmp", 2.0, 41.0, 2.5, 41.5, 200, true);
    // Read through a large-image source, as rasters are.
    ASSERT_TRUE(m->imagen->FragmentaEnCeldas());
    ASSERT_NE(m->imagen->Fuente(), nullptr);
    struct Caso {
        uint32_t hace_ms;
        float fraccion, valor;
        bool cargando;
        float progreso;
        const char* texto;
        float fuente;
    };
    const Caso casos[] = {
        {1000, 0.995f, -1, true, 99.5f, "", -1},            // 99.5 %: no name in the text
        {1000, 0.01f, -1, true, 1.0f, "detail.bmp ", -1},   // 1 %: named, still loading
        {1000, 0.005f, -1, false, 100, "detail.bmp ", -1},  // 0.5 %: named; below half a percent an
                                                            // open image counts as loaded
        {1000, 0.0001f, -1, false, 100, "", -1},            // 0.01 %: not named
        {11000, 0.005f, -1, false, 100, "", -1},            // painted 11 s ago: its fraction is not taken
        {1000, 1.0f, 0.25f, false, 100, "detail.bmp",
         25},  // a source value names the map when the text is empty
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.hace_ms << " " << c.fraccion);
        m->ultimo_pintado = static_cast<uint32_t>(g_tick - c.hace_ms);
        m->fraccion_cargada = c.fraccion;
        m->valor_fuente = c.valor;
        float progreso = -5, fuente = -5;
        DString texto;
        bool recarga = true;
        EXPECT_EQ(set.Estado_Carga(progreso, texto, fuente, recarga, nullptr), c.cargando);
        EXPECT_FLOAT_EQ(progreso, c.progreso);
        EXPECT_STREQ(texto.c_str(), c.texto);
        EXPECT_FLOAT_EQ(fuente, c.fuente);
        EXPECT_FALSE(recarga);
    }
    // A map whose image file is not open counts for nothing; with no other the answer is false.
    m->Libera_Imagenes();
    float progreso = -5, fuente = -5;
    DString texto;
    bool recarga = false;
    m->periodo_recarga = 30;
    EXPECT_FALSE(set.Estado_Carga(progreso, texto, fuente, recarga, nullptr));
    EXPECT_TRUE(recarga);
    EXPECT_EQ(progreso, 0);
    EXPECT_EQ(fuente, -1.0f);
}

TEST_F(Consultas, MapsOfferedAtAPositionAndListsOfTheDisplayOrder) {
    CatalogoFalsoConsultas catalogo;
    set.Set_Catalogo(&catalogo);
    TMapa* m = Mapa("detail.bmp", 2.0, 41.0, 2.5, 41.5, 200, true);
    VectorP<TElementoGPS> lista(5, 5, false);
    set.Lista_Mapas(lista, TPuntoCoord());
    ASSERT_EQ(lista.Num_Elem(), 1);
    EXPECT_EQ(lista.Elem(0), m);
    EXPECT_TRUE(m->Flag(0x40));
    EXPECT_EQ(catalogo.preguntas, 1);
    EXPECT_TRUE(catalogo.vacia);
    VectorP<TMapa> reales(5, 5, false), remotos(5, 5, false);
    set.Lista_Mapas_Reales(reales);
    set.Lista_Mapas_Remotos(remotos);
    EXPECT_EQ(reales.Num_Elem(), 1);
    EXPECT_EQ(remotos.Num_Elem(), 0);
    EXPECT_FALSE(set.Hay_Mapa_Vectorial_Con(kVectorialCualquiera));
    m->vectorial = std::make_unique<VectorialFalso>(false);
    EXPECT_TRUE(set.Hay_Mapa_Vectorial_Con(kVectorialCualquiera));
    EXPECT_FALSE(set.Hay_Mapa_Vectorial_Con(kVectorialConRed));
    EXPECT_FALSE(set.HayMapasGeocodes());
}

// The layers of every map in display order count by their kind; a map without layers adds none.
TEST_F(Consultas, SubMapsOfTheDisplayOrderByKind) {
    auto capas = [](TMapa* m, std::initializer_list<int32_t> tipos) {
        for (int32_t t : tipos) {
            auto capa = std::make_unique<TMapa>(m);
            capa->tipo_mapa = t;
            m->Crea_Capas().mapas.push_back(std::move(capa));
        }
    };
    Mapa("plain.bmp", 2.0, 41.0, 2.5, 41.5, 200, true);
    EXPECT_EQ(set.Cuenta_Submapas(kMapaVectorial), 0);
    capas(Mapa("hiper1.bmp", 2.0, 41.0, 2.5, 41.5, 100, true),
          {kMapaVectorial, kMapaRaster, kMapaVectorial | kMapaCalculado});
    capas(Mapa("hiper2.bmp", 2.0, 41.0, 2.5, 41.5, 50, true), {kMapaVectorial});
    ASSERT_EQ(set.Num_Orden(), 3);
    EXPECT_EQ(set.Cuenta_Submapas(kMapaVectorial), 3);
    EXPECT_EQ(set.Cuenta_Submapas(kMapaRaster), 1);
    EXPECT_EQ(set.Cuenta_Submapas(kMapaRemoto), 0);
}

}  // namespace
