// A vector map file read as a map through a stand-in vector part: what the map takes from it, the
// datum check, the calibration from its extent, a plug-in's raster file and the failures.
#include <filesystem>

#include "base/monitors/monitor_proc.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/mapa/tests/partes_prueba.h"
#include "maps/mapa/tests/prueba_mapa.h"

namespace {

class Vectorial : public MapaPrueba {
  protected:
    void SetUp() override {
        MapaPrueba::SetUp();
        g_vectorial = TRegistroVectorial();
        Set_Creador_Vectorial(Crea_Vectorial_Prueba);
    }
    void TearDown() override {
        Set_Creador_Vectorial(nullptr);
        Set_Hooks_Mapa(THooksMapa());
        MapaPrueba::TearDown();
    }
    static TStringNomFitx Fichero(const char* nombre) {
        return TStringNomFitx((Carpeta_Mapa() + "/" + nombre).c_str());
    }
    static TPuntoGrados En_Pixel(const TMapa& m, double x, double y) {
        TPuntoCoordE c;
        TPuntoGrados g;
        EXPECT_TRUE(m.Pixel_a_Coord(XY(x, y), c, -1));
        EXPECT_TRUE(TPuntoCoordE::CoordE_a_Grados(c, g, -1));
        return g;
    }
};

class EntradaPrueba : public TMapa {
  public:
    EntradaPrueba() : TMapa(nullptr) {}
    bool Es_Entrada_Catalogo() const override { return true; }
};

TEST_F(Vectorial, WhatAVectorMapFileGivesTheMap) {
    const DString otro_datum = DString(Texto_Idioma("Mapas", 200).c_str()) + ": European 1950";
    struct Caso {
        const char* nombre;
        const char* fichero;
        void (*prepara)();
        bool ok, con_vectorial;
        std::string error;
    };
    const Caso casos[] = {
        {"an mpvf file", "v.mpvf", [] {}, true, true, ""},
        {"a vmap file", "v.vmap", [] {}, true, true, ""},
        {"an mpv file, which makes no vector part", "v.mpv", [] {}, false, false,
         "Format not supported: v.mpv"},
        {"an open that fails", "v.mpvf",
         [] {
             g_vectorial.falla_abre = true;
             g_vectorial.texto_abre = "Bad vector map";
         },
         false, false, "Bad vector map"},
        {"another datum", "v.mpvf", [] { g_vectorial.datum = "European 1950"; }, false, true,
         otro_datum.c_str()},
        {"another datum, which it accepts", "v.mpvf",
         [] {
             g_vectorial.datum = "European 1950";
             g_vectorial.acepta_datums = true;
         },
         true, true, ""},
        {"no extent", "v.mpvf", [] { g_vectorial.extension[0] = 9; }, false, true,
         "Error 1 opening the MPV file"},
        {"no projection of its own", "v.mpvf", [] { g_vectorial.tipo_proyeccion = 0; }, false, true,
         "Error 1 opening the MPV file"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        g_vectorial = TRegistroVectorial();
        k.prepara();
        TMapa m(nullptr);
        DString error;
        EXPECT_EQ(m.Lee_Mapa_Vectorial(Fichero(k.fichero), error, nullptr), k.ok) << error.c_str();
        EXPECT_EQ(std::string(error.c_str()), k.error);
        EXPECT_EQ(m.Tiene_Vectorial(), k.con_vectorial);
        EXPECT_STREQ(m.fichero_vectorial.nom_fitx_ext(), k.fichero);
    }

    // The map's name, kind, header flag, description, icon record and zoom limit come from it, and
    // a calibration from its extent in its own projection: 10 m pixels, the south-west corner at
    // the bottom left, the map named after its file and not virtual.
    g_vectorial = TRegistroVectorial();
    TMapa m(nullptr);
    TMonitorProc monitor;
    DString error;
    ASSERT_TRUE(m.Lee_Mapa_Vectorial(Fichero("v.mpvf"), error, &monitor)) << error.c_str();
    ASSERT_EQ(g_vectorial.abiertos.size(), 1u);
    EXPECT_EQ(g_vectorial.abiertos[0], Carpeta_Mapa() + "/v.mpvf");
    EXPECT_EQ(g_vectorial.monitor, &monitor);
    EXPECT_FALSE(g_vectorial.entrada_catalogo);
    EXPECT_STREQ(m.nombre.nom_fitx_ext(), "v.mpvf");
    EXPECT_FALSE(m.virtual_);
    EXPECT_EQ(m.GetTipoMapa(), 0x6);
    EXPECT_TRUE(m.cabecera_vectorial);
    EXPECT_STREQ(m.descripcion.c_str(), "a vector map");
    ASSERT_NE(m.registro_icono, nullptr);
    EXPECT_STREQ(m.registro_icono->texto.c_str(), "(c) Zelnor");
    EXPECT_EQ(m.Get_Vectorial()->registro_icono, nullptr);
    EXPECT_FLOAT_EQ(m.max_zoom, 7.5f);
    EXPECT_FALSE(m.Flag(bSoloLectura));
    EXPECT_EQ(m.poligono.Num_Puntos(), 0);
    EXPECT_EQ(m.proyeccion.Get_Tipo(), 1);
    EXPECT_EQ(m.ancho, 840);  // 8,401 m of longitude at 41 degrees north
    // (The image size is cut to whole pixels, the tie points are not.)
    const TPuntoGrados so = En_Pixel(m, 0, m.puntos[0].py), ne = En_Pixel(m, m.puntos[1].px, 0);
    EXPECT_NEAR(so.lon, 2.0, 1e-6);
    EXPECT_NEAR(so.lat, 41.0, 1e-6);
    EXPECT_NEAR(ne.lon, 2.1, 1e-6);
    EXPECT_NEAR(ne.lat, 41.05, 1e-6);
}

TEST_F(Vectorial, BorderReadOnlyFlagAndCatalogueEntries) {
    // The vector part may fill the border polygon and be read-only; a catalogue entry says so.
    g_vectorial.rellena_borde = true;
    g_vectorial.solo_lectura = true;
    EntradaPrueba e;
    DString error;
    ASSERT_TRUE(e.Lee_Mapa_Vectorial(Fichero("v.mpvf"), error, nullptr)) << error.c_str();
    EXPECT_TRUE(g_vectorial.entrada_catalogo);
    EXPECT_EQ(e.poligono.Num_Puntos(), 3);
    EXPECT_TRUE(e.Flag(bSoloLectura));

    // Through the reader of map files by kind, which completes the map.
    g_vectorial = TRegistroVectorial();
    Escribe_Texto("lee.vmap", "");
    TMapa m(nullptr);
    ASSERT_TRUE(Lee(m, Carpeta_Mapa() + "/lee.vmap", error)) << error.c_str();
    EXPECT_TRUE(m.Flag(bSoloLectura));
    EXPECT_STREQ(m.nombre.nom_fitx_ext(), "lee.vmap");
    EXPECT_EQ(m.poligono_pixels.size(), 4u);  // the image rectangle
}

TEST_F(Vectorial, APlugInsRasterFile) {
    THooksMapa h;
    h.soporta = [](const TStringNomFitx& f, TTipoPlugInMapa t) {
        return t == TTipoPlugInMapa::Raster && f.es_extension("xr");
    };
    Set_Hooks_Mapa(h);
    const std::string prj = Carpeta_Mapa() + "/carta.prj";
    Escribe_Texto("carta.prj", "Projection\tUTM\nDatum\tWGS 84\nZone\t31\nZunits\tmeters\n");
    // Without a vector part there is nothing to read it with.
    TMapa sin(nullptr);
    DString error;
    EXPECT_FALSE(sin.Lee_Mapa_Vectorial(Fichero("carta.xr"), error, nullptr));
    EXPECT_STREQ(error.c_str(), "Format not supported: carta.xr");
    // The vector part has it already: it is not opened again, the projection comes from the file
    // beside it, and a calibration from the extent is not needed.
    g_vectorial.extension[0] = 9;
    TMapa m(nullptr);
    m.fichero_vectorial = TStringNomFitx("carta.mpvf");
    ASSERT_NE(m.Crea_Vectorial(), nullptr);
    m.Get_Vectorial()->datum = ListaDatums().Busca_Datum("WGS 84");
    ASSERT_TRUE(m.Lee_Mapa_Vectorial(Fichero("carta.xr"), error, nullptr)) << error.c_str();
    EXPECT_TRUE(g_vectorial.abiertos.empty());
    EXPECT_EQ(m.proyeccion.Get_Tipo(), 0);
    EXPECT_STREQ(m.fichero_vectorial.nom_fitx_ext(), "carta.xr");
    std::filesystem::remove(prj);
}

TEST_F(Vectorial, CalibrationFromTheExtent) {
    struct Caso {
        const char* nombre;
        double extension[4];
        float metros_pixel;
        bool vista_utm;
        double oeste, sur, este, norte;  // the corners found
        int mayor;                       // the longer side in pixels, -1: not checked
        int tipo;                        // of the calibration's projection
    };
    const double margen = 50 / 6300000.0 * 180 / 3.14159265358979323846;
    const Caso casos[] = {
        {"under 50 m: a margin of 50 m",
         {2.0, 41.0, 2.0001, 41.0001},
         10,
         false,
         2.0 - margen,
         41.0 - margen,
         2.0001 + margen,
         41.0001 + margen,
         -1,
         1},
        {"no scale: 1000 pixels", {2.0, 41.0, 2.1, 41.05}, 0, false, 2.0, 41.0, 2.1, 41.05, 1000, 1},
        {"the view projection first", {2.0, 41.0, 2.1, 41.05}, 10, true, 2.0, 41.0, 2.1, 41.05, -1, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        g_vectorial = TRegistroVectorial();
        std::copy(k.extension, k.extension + 4, g_vectorial.extension);
        g_vectorial.metros_pixel = k.metros_pixel;
        TMapa m(nullptr);
        m.nombre = TStringNomFitx("/m/v.mpvf");
        m.fichero_vectorial = m.nombre;
        if (k.vista_utm) {
            m.proyeccion_vista = std::make_unique<TProyeccion>();
            DString e;
            ASSERT_TRUE(m.proyeccion_vista->String_a_Proyeccion("0,UTM,31,N", e));
        }
        ASSERT_NE(m.Crea_Vectorial(), nullptr);
        ASSERT_TRUE(m.Calibra_Vectorial());
        EXPECT_STREQ(m.nombre.nom_total(), "/m/v.mpvf");
        EXPECT_FALSE(m.virtual_);
        EXPECT_EQ(m.proyeccion.Get_Tipo(), k.tipo);
        if (k.mayor >= 0) {
            EXPECT_EQ(std::max(m.ancho, m.alto), k.mayor);
        }
        // The corners are the tie points (a UTM view keeps them, though its grid is not square).
        TPuntoGrados so, ne;
        ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(m.puntos[0].coord, so, -1));
        ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(m.puntos[1].coord, ne, -1));
        EXPECT_NEAR(so.lon, k.oeste, 1e-6);
        EXPECT_NEAR(so.lat, k.sur, 1e-6);
        EXPECT_NEAR(ne.lon, k.este, 1e-6);
        EXPECT_NEAR(ne.lat, k.norte, 1e-6);
    }
    // A map without a vector part has nothing to calibrate from.
    TMapa sin(nullptr);
    EXPECT_FALSE(sin.Calibra_Vectorial());
}

TEST_F(Vectorial, AVectorPartThatAsksForACalibration) {
    // Opening a map's vector part: one that needs a calibration gets it from its extent, or the
    // opening fails when it has none; the map takes over its icon record.
    for (bool extension : {true, false}) {
        SCOPED_TRACE(extension);
        g_vectorial = TRegistroVectorial();
        if (!extension) g_vectorial.extension[0] = 9;
        TMapa m(nullptr);
        m.nombre = TStringNomFitx((Carpeta_Mapa() + "/m.imp").c_str());
        m.fichero_vectorial = TStringNomFitx("v.mpvf");
        ASSERT_NE(m.Crea_Vectorial(), nullptr);
        m.Get_Vectorial()->necesita_calibracion = true;
        m.Get_Vectorial()->registro_icono = std::make_unique<TRegistroIcono>();
        DString error;
        EXPECT_EQ(m.Abre_Vectorial(error, 0, nullptr, true), extension) << error.c_str();
        if (extension) {
            EXPECT_EQ(m.ancho, 840);
            EXPECT_NE(m.registro_icono, nullptr);
        } else {
            EXPECT_STREQ(error.c_str(), Texto_Idioma("Menu", 280).c_str());
        }
    }
}

}  // namespace
