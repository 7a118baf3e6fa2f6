// The layers of a hipermap and the opening of a map's content: the union calibration over three
// maps, the options, track layers, taking a layer out and moving one, the style file of a vector
// part, and the hipermaps that would never end.
#include <cmath>
#include <cstring>

#include "base/monitors/monitor_proc.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/tests/partes_prueba.h"
#include "maps/mapa/tests/prueba_mapa.h"
#include "maps/mapa/vectorial.h"
#include "tracks/vol_gps.h"

namespace {

// A 24-bit bottom-up BMP of one grey.
void Escribe_BMP(const std::string& ruta, int w, int h) {
    std::ofstream f(ruta, std::ios::binary);
    const int fila = (w * 3 + 3) & ~3;
    auto u16 = [&](uint32_t v) { f.put(char(v & 0xff)), f.put(char((v >> 8) & 0xff)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    f.put('B'), f.put('M');
    u32(54 + uint32_t(fila * h)), u32(0), u32(54), u32(40), u32(uint32_t(w)), u32(uint32_t(h)), u16(1),
        u16(24), u32(0), u32(uint32_t(fila * h)), u32(2835), u32(2835), u32(0), u32(0);
    for (int i = 0; i < fila * h; ++i) f.put(char(0x80));
}

// A map of 200 x 100 pixels of 10 m in UTM 31N whose left edge lies at the easting.
std::string Texto_Capa(const std::string& bmp, int este) {
    char t[1024];
    std::snprintf(
        t, sizeof t,
        "QuorvGPS MAP File\r\n<Header>\r\nProjection=0,UTM,31,N,\r\nCoordinates=0\r\nDatum=WGS 84\r\n"
        "</Header>\r\n<Map>\r\nBitmap=%s\r\nBitmapWidth=200\r\nBitmapHeight=100\r\n</Map>\r\n"
        "<Calibration>\r\nP0=0,0,31T,%d,4600000\r\nP1=200,100,31T,%d,4599000\r\n</Calibration>\r\n",
        bmp.c_str(), este, este + 2000);
    return t;
}

std::string Texto_Hipermapa(const std::string& capas) {
    return "QuorvGPS MAP File\r\n<Header>\r\nName=Hiper\r\n</Header>\r\n<HiperMapLayers>\r\n" + capas +
           "</HiperMapLayers>\r\n";
}

std::string Capa(const std::string& hijos) {
    return "<HLayer>" + hijos + "</HLayer>\r\n";
}

std::string Carpeta(const std::string& nombre) {
    std::string c = Carpeta_Mapa() + "/" + nombre;
    std::filesystem::remove_all(c);
    std::filesystem::create_directories(c);
    return c;
}

void Escribe(const std::string& ruta, const std::string& texto) {
    std::ofstream(ruta, std::ios::binary) << texto;
}

// Three maps side by side, 6000 x 1000 m together, in a folder of their own.
std::string Tres_Mapas(const std::string& carpeta) {
    std::filesystem::create_directories(carpeta + "/capas");
    for (int i = 0; i < 3; ++i) {
        std::string n = "capa" + std::to_string(i);
        Escribe_BMP(carpeta + "/capas/" + n + ".bmp", 200, 100);
        Escribe(carpeta + "/capas/" + n + ".imp", Texto_Capa(n + ".bmp", 430000 + 2000 * i));
    }
    return carpeta + "/capas";
}

TPuntoCoord Utm(double e, double n) {
    TPuntoUTM u;
    u.zona = 31;
    u.banda = 'T';
    u.x = e;
    u.y = n;
    TPuntoCoord c;
    c.UTM_a_Coord(u);
    return c;
}

}  // namespace

class Capas : public MapaPrueba {
  protected:
    void TearDown() override {
        Set_Creador_Vectorial(nullptr);
        Set_Creador_Relieve(nullptr);
        g_vectorial = TRegistroVectorial();
        MapaPrueba::TearDown();
    }
};

TEST_F(Capas, AHipermapIsCalibratedOverTheUnionOfItsLayers) {
    const std::string c = Carpeta("union");
    Tres_Mapas(c);
    // The zoom and visibility of an entry go to the last map its pattern made.
    const std::string hm = c + "/hiper.imp";
    Escribe(hm, Texto_Hipermapa(Capa("<File>capas/*.IMP</File><MaxZoomLevel>2.5</MaxZoomLevel>"
                                     "<visible>0</visible>")));
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, hm, error)) << error.c_str();
    ASSERT_TRUE(m.Tiene_Capas());
    TConjuntoMapasVector& capas = *m.Get_Capas();
    ASSERT_EQ(capas.Num_Mapas(), 3);
    int zoom = 0;
    for (int i = 0; i < 3; ++i) {
        TMapa& capa = capas.Mapa(i);
        EXPECT_EQ(capa.GetPadre(), &m);
        EXPECT_TRUE(capa.Flag(bCapaHipermapa));
        EXPECT_FALSE(capa.Tiene_Imagen());  // read, not opened
        if (capa.max_zoom > 0) {
            ++zoom;
            EXPECT_FLOAT_EQ(capa.max_zoom, 2.5f);
            EXPECT_FALSE(capa.IsLoadChecked());
        }
    }
    EXPECT_EQ(zoom, 1);
    EXPECT_FALSE(m.Es_Vacio());
    EXPECT_EQ(m.Busca_Capa(&capas.Mapa(1)), &capas.Mapa(1));
    EXPECT_EQ(m.Busca_Capa(&m), nullptr);
    EXPECT_TRUE(m.Busca_Elemento_GPS(capas.Mapa(2)));

    ASSERT_TRUE(m.LeeImagen(true, error, nullptr, nullptr)) << error.c_str();
    EXPECT_TRUE(m.Tiene_Imagen());
    EXPECT_EQ(m.imagen, nullptr);  // the hipermap's own image is never opened
    EXPECT_FALSE(m.virtual_);
    EXPECT_EQ(std::max(m.ancho, m.alto), 10000);
    EXPECT_LT(std::min(m.ancho, m.alto), 2500);  // 6 km by 1 km: one side shortened
    // Square pixels: one pixel is as many metres across as down.
    TPuntoCoordE a, b;
    ASSERT_TRUE(m.Pixel_a_Coord(XY(0, 0), a, -1));
    ASSERT_TRUE(m.Pixel_a_Coord(XY(m.ancho, m.alto), b, -1));
    TPuntoUTM ua, ub;
    TPuntoCoordE::CoordE_a_UTM(a, ua, -1);
    TPuntoCoordE::CoordE_a_UTM(b, ub, -1);
    const double mx = std::fabs(ub.x - ua.x) / m.ancho, my = std::fabs(ub.y - ua.y) / m.alto;
    EXPECT_NEAR(mx / my, 1.0, 0.01) << mx << " " << my;
    EXPECT_NEAR(std::fabs(ub.x - ua.x), 6000, 60);
    // The point test goes through the layers.
    EXPECT_TRUE(m.Contiene_Punto(Utm(433000, 4599500), 0));
    EXPECT_FALSE(m.Contiene_Punto(Utm(437000, 4599500), 0));
}

TEST_F(Capas, TheOptionsOfTheContent) {
    const std::string c = Carpeta("opciones");
    Escribe_BMP(c + "/a.bmp", 200, 100);
    Escribe(c + "/a.imp", Texto_Capa("a.bmp", 430000));
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, c + "/a.imp", error)) << error.c_str();
    m.Set_Flag(bVisible, true);
    const TTempsUTC antes = m.ultima_apertura;
    EXPECT_TRUE(m.Lee_Contenido(error, nullptr, "/x /noimage", 0));
    EXPECT_FALSE(m.Tiene_Imagen());
    EXPECT_TRUE(m.ultima_apertura == antes);
    EXPECT_TRUE(m.Lee_Contenido(error, nullptr, "/novisible", 0)) << error.c_str();
    EXPECT_TRUE(m.Tiene_Imagen());
    EXPECT_FALSE(m.IsLoadChecked());
    EXPECT_FALSE(m.ultima_apertura == antes);
}

TEST_F(Capas, TrackLayersAreTakenOutAndMapLayersMoved) {
    const std::string c = Carpeta("track");
    Tres_Mapas(c);
    Escribe(c + "/ruta.plt",
            "OziExplorer Track Point File Version 2.0\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
            "0,2,255,ruta,0,1,2,8421376\r\n2\r\n41.4,2.1,0,10\r\n41.5,2.1,0,10\r\n");
    // The "visible" of a track entry is not the track's: it belongs to no map layer.
    Escribe(c + "/hiper.imp",
            Texto_Hipermapa(Capa("<File>capas/capa0.imp</File>") + Capa("<File>capas/capa1.imp</File>") +
                            Capa("<File>ruta.plt</File><visible>0</visible>")));
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, c + "/hiper.imp", error)) << error.c_str();
    TConjuntoMapasVector& capas = *m.Get_Capas();
    ASSERT_EQ(capas.Num_Mapas(), 2);
    ASSERT_EQ(capas.Num_Otras(), 1);
    TVolGPS* track = dynamic_cast<TVolGPS*>(&capas.Otra(0));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Puntos.Num_Elem(), 2);
    EXPECT_TRUE(track->Flag(bCapaHipermapa));
    EXPECT_EQ(track->GetPadre(), &m);
    EXPECT_EQ(m.Busca_Capa(track), nullptr);
    EXPECT_TRUE(m.Busca_Elemento_GPS(*track));

    // Moving: a step of 0 asks whether there is more than one; a step out of the list keeps the order.
    TMapa* primera = &capas.Mapa(0);
    EXPECT_TRUE(m.Desplaza_Orden_hijo(primera, 0));
    EXPECT_FALSE(m.Desplaza_Orden_hijo(primera, -1));
    EXPECT_FALSE(m.Desplaza_Orden_hijo(primera, 2));
    EXPECT_EQ(&capas.Mapa(0), primera);
    EXPECT_TRUE(m.Desplaza_Orden_hijo(primera, 1));
    EXPECT_EQ(&capas.Mapa(1), primera);
    EXPECT_FALSE(m.Desplaza_Orden_hijo(track, 1));

    // A layer gives nothing away; the hipermap lets the track go alive and is marked modified.
    EXPECT_FALSE(primera->Saca_Hijo(*track));
    m.TeGuarde();
    EXPECT_TRUE(m.Saca_Hijo(*track));
    EXPECT_EQ(capas.Num_Otras(), 0);
    EXPECT_TRUE(m.Modificado());
    EXPECT_FALSE(m.Saca_Hijo(*track));
    EXPECT_FALSE(m.Busca_Elemento_GPS(*track));
    std::unique_ptr<TVolGPS> propio(track);
    EXPECT_EQ(propio->Puntos.Num_Elem(), 2);
    EXPECT_TRUE(m.Saca_Hijo(*primera));
    EXPECT_EQ(capas.Num_Mapas(), 1);
    delete primera;
    // A map without layers has none to give.
    TMapa sin(nullptr);
    EXPECT_FALSE(sin.Saca_Hijo(*propio));
    EXPECT_FALSE(sin.Desplaza_Orden_hijo(&sin, 0));
}

TEST_F(Capas, TheStyleFileOfAVectorPart) {
    Set_Creador_Vectorial(Crea_Vectorial_Prueba);
    const std::string c = Carpeta("estilos"), programa = Carpeta("programa");
    const DString antes = TStringNomFitx::Ret_Path_Exe();
    TStringNomFitx::Set_this_Path_Exe((programa + "/Zelnor").c_str());
    struct Caso {
        bool propio, carpeta, del_programa;
        std::string esperado;  // empty: no style loaded
    };
    const Caso casos[] = {
        {true, true, true, c + "/m.clay"},
        {false, true, true, c + "/default.clay"},
        {false, false, true, programa + "/default.clay"},
        {false, false, false, ""},
    };
    for (const Caso& k : casos) {
        std::filesystem::remove(c + "/m.clay");
        std::filesystem::remove(c + "/default.clay");
        std::filesystem::remove(programa + "/default.clay");
        if (k.propio) Escribe(c + "/m.clay", "x");
        if (k.carpeta) Escribe(c + "/default.clay", "x");
        if (k.del_programa) Escribe(programa + "/default.clay", "x");
        g_vectorial = TRegistroVectorial();
        TMapa m(nullptr);
        m.nombre = TStringNomFitx((c + "/m.imp").c_str());
        m.fichero_vectorial = TStringNomFitx("v.mpvf");
        DString error;
        ASSERT_TRUE(m.Abre_Vectorial(error, 0, nullptr, true)) << error.c_str();
        ASSERT_TRUE(m.Tiene_Vectorial());
        ASSERT_EQ(g_vectorial.abiertos.size(), 1u);
        EXPECT_EQ(g_vectorial.abiertos[0], c + "/v.mpvf");  // a relative name beside the map
        if (k.esperado.empty()) {
            EXPECT_TRUE(g_vectorial.estilos.empty());
            EXPECT_FLOAT_EQ(m.max_zoom, -1.0f);
        } else {
            ASSERT_EQ(g_vectorial.estilos.size(), 1u);
            EXPECT_EQ(g_vectorial.estilos[0], k.esperado);
            EXPECT_FLOAT_EQ(m.max_zoom, 7.5f);
        }
    }
    // A style that fails with a text stops the opening; one that fails silently does not.
    Escribe(c + "/m.clay", "x");
    for (const char* texto : {"bad style", ""}) {
        g_vectorial = TRegistroVectorial();
        g_vectorial.falla_estilo = true;
        g_vectorial.texto_estilo = texto;
        TMapa m(nullptr);
        m.nombre = TStringNomFitx((c + "/m.imp").c_str());
        m.fichero_vectorial = TStringNomFitx("v.mpvf");
        DString error;
        TMonitorProc monitor;
        EXPECT_EQ(m.Abre_Vectorial(error, 0, &monitor, true), *texto == 0) << texto;
        EXPECT_STREQ(error.c_str(), texto);
        EXPECT_EQ(g_vectorial.abiertos.size(), *texto ? 0u : 1u);
        if (!*texto) {
            EXPECT_EQ(m.GetTipoMapa(), 0x6);  // the vector part's kind
        }
    }
    // A map that holds an "mpvf" vector part takes no changes; its save name is an "MPV" one.
    {
        TMapa m(nullptr);
        m.nombre = TStringNomFitx((c + "/m.imp").c_str());
        m.fichero_vectorial = TStringNomFitx("v.mpvf");
        ASSERT_NE(m.Crea_Vectorial(), nullptr);
        m.TeModifique(nullptr);
        EXPECT_FALSE(m.Modificado());
        m.nombre = TStringNomFitx("/m/a.dbx");
        EXPECT_STREQ(m.Get_Nom_Guardar_Como().nom_fitx_ext(), "a.MPV");
    }
    // Only "mpvf" and "vmap" files make a vector part.
    TMapa mpv(nullptr);
    mpv.fichero_vectorial = TStringNomFitx("v.mpv");
    DString error;
    EXPECT_FALSE(mpv.Abre_Vectorial(error, 0, nullptr, true));
    TStringNomFitx::Set_this_Path_Exe((std::string(antes.c_str()) + "/Zelnor").c_str());
}

TEST_F(Capas, LayersThatCannotBeMade) {
    const std::string c = Carpeta("fallos");
    Tres_Mapas(c);
    Escribe(c + "/nada.xyz", "");
    Escribe(c + "/relieve.cdem", "");
    struct Caso {
        const char* nombre;
        std::string capas;
        std::string error;
    };
    const Caso casos[] = {
        {"itself", Capa("<File>capas/capa0.imp</File>") + Capa("<File>HIPER.imp</File>"),
         "Hipermap lists itself or a hipermap that holds it: HIPER.imp"},
        {"an unknown type", Capa("<File>nada.xyz</File>"),
         "Hipermap layer cannot be created: Hiper unknown file type: nada.xyz"},
        // Without the elevation models a DEM is of no known type either.
        {"a DEM", Capa("<File>relieve.cdem</File>"),
         "Hipermap layer cannot be created: Hiper unknown file type: relieve.cdem"},
        {"a missing map", Capa("<File>capas/capa9.imp</File>"), "*capa9.imp"},
    };
    for (const Caso& k : casos) {
        Escribe(c + "/hiper.imp", Texto_Hipermapa(k.capas));
        TMapa m(nullptr);
        DString error;
        EXPECT_FALSE(Lee(m, c + "/hiper.imp", error)) << k.nombre;
        const std::string e = error.c_str();
        if (k.error[0] == '*')
            EXPECT_NE(e.find(k.error.substr(1)), std::string::npos) << k.nombre << ": " << e;
        else
            EXPECT_EQ(e, k.error) << k.nombre;
    }
    // With the elevation models installed a DEM is a map layer.
    Set_Creador_Relieve(Crea_Relieve_Prueba);
    Escribe(c + "/hiper.imp",
            Texto_Hipermapa(Capa("<File>relieve.cdem</File><MinZoomLevel>0.5</MinZoomLevel>")));
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, c + "/hiper.imp", error)) << error.c_str();
    ASSERT_EQ(m.Get_Capas()->Num_Mapas(), 1);
    EXPECT_EQ(m.Get_Capas()->Mapa(0).Get_Relieve(), &m.Get_Capas()->Mapa(0));
    EXPECT_FLOAT_EQ(m.Get_Capas()->Mapa(0).min_zoom, 0.5f);
}

TEST_F(Capas, HipermapsThatWouldNeverEnd) {
    const std::string c = Carpeta("cadenas");
    const std::string capas = Tres_Mapas(c);
    // Two that list each other.
    Escribe(c + "/a.imp", Texto_Hipermapa(Capa("<File>b.imp</File>")));
    Escribe(c + "/b.imp", Texto_Hipermapa(Capa("<File>a.imp</File>")));
    TMapa m(nullptr);
    DString error;
    EXPECT_FALSE(Lee(m, c + "/a.imp", error));
    EXPECT_STREQ(error.c_str(), "Hipermap lists itself or a hipermap that holds it: a.imp");
    // A chain of eight files (seven hipermaps over a map) reads; one more hipermap does not.
    for (int i = 0; i < 8; ++i) {
        const std::string sig = i == 0 ? "capas/capa0.imp" : "h" + std::to_string(i - 1) + ".imp";
        Escribe(c + "/h" + std::to_string(i) + ".imp", Texto_Hipermapa(Capa("<File>" + sig + "</File>")));
    }
    TMapa siete(nullptr);
    EXPECT_TRUE(Lee(siete, c + "/h6.imp", error)) << error.c_str();
    TMapa ocho(nullptr);
    error = "";
    EXPECT_FALSE(Lee(ocho, c + "/h7.imp", error));
    EXPECT_STREQ(error.c_str(), "Hipermaps nested more than 8 deep: capa0.imp");
    // One pattern makes at most 256 layers: more fail before any is read.
    const std::string muchos = Carpeta("muchos");
    for (int i = 0; i < 257; ++i) Escribe(muchos + "/w" + std::to_string(i) + ".wpt", "");
    Escribe(c + "/muchos.imp", Texto_Hipermapa(Capa("<File>" + muchos + "/*.wpt</File>")));
    TMapa mm(nullptr);
    EXPECT_FALSE(Lee(mm, c + "/muchos.imp", error));
    EXPECT_STREQ(error.c_str(), "Hipermap layer pattern matches more than 256 files: *.wpt");
    EXPECT_EQ(mm.Get_Capas(), nullptr);
    (void)capas;
}

// A hipermap saved as a calibration text lists its layers again: their files (relative where they
// lie under the saved file's folder), each map layer's zoom limits and visibility, in their order.
TEST_F(Capas, AHipermapsLayersAreWrittenBackAndReadAgain) {
    const std::string c = Carpeta("reescrito"), otra = Carpeta("reescrito_fuera");
    Tres_Mapas(c);
    Escribe(c + "/ruta.plt",
            "OziExplorer Track Point File Version 2.0\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
            "0,2,255,ruta,0,1,2,8421376\r\n2\r\n41.4,2.1,0,10\r\n41.5,2.1,0,10\r\n");
    Escribe(c + "/hiper.imp",
            Texto_Hipermapa(Capa("<File>capas/capa0.imp</File><MaxZoomLevel>2.5</MaxZoomLevel><visible>0</visible>") +
                            Capa("<File>capas/capa1.imp</File><MinZoomLevel>0.25</MinZoomLevel>") +
                            Capa("<File>ruta.plt</File>") + Capa("<File>capas/capa2.imp</File>")));
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, c + "/hiper.imp", error)) << error.c_str();
    ASSERT_EQ(m.Get_Capas()->Num_Mapas(), 3);
    // The order as the user left it: the first layer moved behind the second.
    ASSERT_TRUE(m.Desplaza_Orden_hijo(&m.Get_Capas()->Mapa(0), 1));
    const std::string orden[] = {"capa1.imp", "capa0.imp", "capa2.imp"};
    for (const std::string& destino : {c + "/copia.imp", otra + "/copia.imp"}) {
        SCOPED_TRACE(destino);
        ASSERT_TRUE(m.Guarda_IMP(TStringNomFitx(destino.c_str()), error)) << error.c_str();
        const std::string texto = Lee_Texto(destino);
        EXPECT_NE(texto.find("<HiperMapLayers>\r\n"), std::string::npos) << texto;
        // Beside the saved file the names are relative; elsewhere they stay whole.
        EXPECT_EQ(texto.find(c + "/") == std::string::npos, destino.rfind(c + "/", 0) == 0) << texto;
        TMapa leido(nullptr);
        ASSERT_TRUE(Lee(leido, destino, error)) << error.c_str() << "\n" << texto;
        ASSERT_TRUE(leido.Tiene_Capas());
        TConjuntoMapasVector& capas = *leido.Get_Capas();
        ASSERT_EQ(capas.Num_Mapas(), 3) << texto;
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(capas.Mapa(i).nombre.nom_fitx_ext(), orden[i].c_str()) << i;
        EXPECT_FLOAT_EQ(capas.Mapa(1).max_zoom, 2.5f);
        EXPECT_FALSE(capas.Mapa(1).IsLoadChecked());
        EXPECT_FLOAT_EQ(capas.Mapa(0).min_zoom, 0.25f);
        EXPECT_FLOAT_EQ(capas.Mapa(0).max_zoom, -1.0f);
        EXPECT_TRUE(capas.Mapa(0).IsLoadChecked());
        EXPECT_TRUE(capas.Mapa(2).IsLoadChecked());
        ASSERT_EQ(capas.Num_Otras(), 1);
        auto* track = dynamic_cast<TVolGPS*>(&capas.Otra(0));
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->Puntos.Num_Elem(), 2);
        // Saved, and as a hipermap: no map section of its own.
        EXPECT_FALSE(m.Modificado());
        EXPECT_EQ(texto.find("<Map>"), std::string::npos);
    }
}
