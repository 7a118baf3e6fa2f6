// The map element: kind flags, icons, memory estimates, names, referenced files; reading by kind,
// saving, and field values.
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

#include "base/files/fichero_kvx.h"
#include "base/geometry/rect_ig.h"
#include "elements/campos/val_campo.h"
#include "elements/gestores/gestores.h"
#include "geodesy/rect_coord.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/mapas_inicio.h"
#include "maps/mapa/tests/prueba_mapa.h"
#include "settings/fields/campos.h"

class Mapa : public MapaPrueba {};

TEST_F(Mapa, ANewElement) {
    TMapa m(nullptr);
    EXPECT_TRUE(m.Es_Vacio());
    EXPECT_EQ(m.Memoria_Estimada(), 0);
    m.Calcula_Tipo();
    EXPECT_EQ(m.GetTipoMapa(), kMapaCalculado);
    int icono = -1;
    TStringNomFitx ruta("x");
    m.GetIcon(icono, ruta);
    EXPECT_EQ(icono, 2);
    EXPECT_TRUE(ruta.IsEmpty());
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(2, 41));
    EXPECT_FALSE(m.Contiene_Punto(p, 0));
    EXPECT_EQ(m.puntos.size(), 2u);
}

TEST_F(Mapa, KindFlagsAndIcons) {
    struct Caso {
        const char* fichero;
        const char* imagen;
        const char* vectorial;
        bool remoto;
        int32_t antes;  // flags already set (from a map file), 0 to compute them
        int32_t tipo;
        int icono;
    };
    const Caso casos[] = {
        {"/m/a.imp", "a.png", "", false, 0, 0xa, 2},
        {"/m/a.imp", "", "v.mpvf", false, 0, 0x6, 24},
        {"/m/a.imp", "carta.NV2", "v.mpvf", true, 0, 0x400, 24},
        {"/m/a.imp", "a.png", "", true, 0, 0x4a, 13},
        {"/m/a.imp", "a.png", "", false, 0x3, 0x3, 2},
        {"/m/relieve.cdem", "a.png", "v.mpvf", false, 0, 0xe, 1},
        {"/m/relieve.HDR", "", "", false, 0, 0x2, 1},
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        m.nombre = TStringNomFitx(c.fichero);
        m.fichero_imagen = TStringNomFitx(c.imagen);
        m.fichero_vectorial = TStringNomFitx(c.vectorial);
        m.remoto = c.remoto;
        m.tipo_mapa = c.antes;
        m.Calcula_Tipo();
        EXPECT_EQ(m.GetTipoMapa(), c.tipo) << c.fichero << " " << c.imagen;
        int icono = -1;
        TStringNomFitx ruta;
        m.GetIcon(icono, ruta);
        EXPECT_EQ(icono, c.icono) << c.fichero << " " << c.imagen;
    }
}

TEST_F(Mapa, MemoryEstimates) {
    struct Caso {
        int w, h, bits, declarada;
        const char* imagen;
        int32_t bytes;
    };
    const Caso casos[] = {
        {8000, 8000, 24, -1, "a.png", 192000000},
        {1000, 1000, 0, -1, "a.png", 375000},  // depth unknown: 3 bits per pixel
        {-1, 1000, 24, -1, "a.png", 0},
        {20000, 20000, 24, -1, "a.ECW", 0},
        {20000, 20000, 24, 5000, "a.ECW", 5000},
        {30000, 30000, 24, -1, "a.png", INT32_MAX},  // 2.7e9 bytes, not a wrapped product
        // Sizes and depth as a file may give them: the product does not fit even 64 bits.
        {2000000000, 2000000000, 2000000000, -1, "a.png", INT32_MAX},
        {1000, 1000, -24, -1, "a.png", 0},
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        m.nombre = TStringNomFitx("/m/a.imp");
        m.fichero_imagen = TStringNomFitx(c.imagen);
        m.ancho = c.w, m.alto = c.h, m.bits_pixel = c.bits, m.memoria_declarada = c.declarada;
        EXPECT_EQ(m.Memoria_Estimada(), c.bytes) << c.w << " x " << c.h << " " << c.imagen;
        EXPECT_GE(m.Memoria_Usada(true), 0);
    }
}

TEST_F(Mapa, NamesAndReferencedFiles) {
    TMapa m(nullptr);
    m.nombre = TStringNomFitx("/datos/mapas/x.hmap/mainfile.imp");
    DString n;
    m.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "mainfile");
    m.titulo = "Titulo";
    m.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Titulo");
    EXPECT_STREQ(m.StrForComparations(), "mainfile.imp");
    // A name of another system counts as absolute; missing, it is looked for beside the map.
    TStringNomFitx r = m.Ruta_Relativa(TStringNomFitx("C:\\maps\\a.png"));
    EXPECT_STREQ(r.nom_total(), "/datos/mapas/x.hmap/a.png");
    r = m.Ruta_Relativa(TStringNomFitx("sub/b.png"));
    EXPECT_STREQ(r.nom_total(), "/datos/mapas/x.hmap/sub/b.png");
    // An absolute name of a file that exists stays.
    std::string existe = Escribe_Texto("existe.png", "x");
    r = m.Ruta_Relativa(TStringNomFitx(existe.c_str()));
    EXPECT_STREQ(r.nom_total(), existe.c_str());
    TMapa dgn(nullptr);
    dgn.nombre = TStringNomFitx("/m/plano.DGN");
    EXPECT_FALSE(dgn.NombreElemNatural());
    EXPECT_TRUE(m.NombreElemNatural());
}

TEST_F(Mapa, ReadingByKind) {
    struct Caso {
        std::string fichero;
        std::string error;  // the text expected
    };
    std::string x = Carpeta_Mapa() + "/x.";
    const Caso casos[] = {
        {x + "mpv", "Format not supported: x.mpv"},
        {x + "vmap", "Format not supported: x.vmap"},
        {x + "qqq", std::string(Texto_Idioma("Mapas", 24).c_str()) + " " + x + "qqq"},
    };
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        DString error;
        EXPECT_FALSE(Lee(m, c.fichero, error));
        EXPECT_STREQ(error.c_str(), c.error.c_str());
    }
}

TEST_F(Mapa, ThePlugInHooksServeTheirKinds) {
    // A data plug-in that declares "xcal" as a calibration type and delivers a text for it.
    THooksMapa h;
    h.soporta = [](const TStringNomFitx& f, TTipoPlugInMapa t) {
        return t == TTipoPlugInMapa::Calibracion && f.es_extension("xcal");
    };
    h.calibracion = [](const TStringNomFitx&, DString& texto, int, DString&) {
        texto =
            "QuorvGPS MAP File\r\n<Header>\r\nProjection=1,Lat/Long,\r\nCoordinates=1\r\nDatum=WGS 84\r\n"
            "</Header>\r\n<Map>\r\nBitmap=a.png\r\nBitmapWidth=100\r\nBitmapHeight=100\r\n</Map>\r\n"
            "<Calibration>\r\nP0=0,0,A,1,2\r\nP1=100,100,A,2,1\r\n</Calibration>\r\n";
        return true;
    };
    Set_Hooks_Mapa(h);
    TMapa m(nullptr);
    DString error;
    bool ok = Lee(m, Carpeta_Mapa() + "/carta.xcal", error);
    Set_Hooks_Mapa(THooksMapa());
    ASSERT_TRUE(ok) << error.c_str();
    EXPECT_STREQ(m.nombre.nom_fitx_ext(), "carta.xcal");
    TPuntoCoordE c;
    ASSERT_TRUE(m.Pixel_a_Coord(XY(50, 50), c, 0));
    EXPECT_NEAR(c.x, 1.5, 1e-9);
    EXPECT_NEAR(c.y, 1.5, 1e-9);
}

TEST_F(Mapa, TheShippedDemoMapsOpenByKind) {
    struct Caso {
        const char* fichero;
        int ancho, alto, tipo_proy;
    };
    for (const Caso& c : {Caso{"demo_topo.map", 1024, 768, 1}, Caso{"demo_detail.rmap", 4096, 4096, 0}}) {
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, std::string(QUORV_DIST "/maps/demo/") + c.fichero, error))
            << c.fichero << error.c_str();
        EXPECT_EQ(m.ancho, c.ancho);
        EXPECT_EQ(m.alto, c.alto);
        EXPECT_EQ(m.proyeccion.Get_Tipo(), c.tipo_proy);
        EXPECT_EQ(m.GetTipoMapa(), kMapaCalculado | kMapaRaster);
        EXPECT_EQ(m.poligono.Num_Puntos(), 4);
        EXPECT_EQ(m.poligono_pixels.size(), 4u);
        // The demo world spans 2.0E to 2.4E and 41.3N to 41.6N; the UTM square holds it.
        TPuntoCoord dentro;
        dentro.Grados_a_Coord(TPuntoGrados(2.2, 41.45));
        EXPECT_TRUE(m.Contiene_Punto(dentro, 0));
        TPuntoCoord fuera;
        fuera.Grados_a_Coord(TPuntoGrados(3.0, 41.45));
        EXPECT_FALSE(m.Contiene_Punto(fuera, 0));
    }
}

TEST_F(Mapa, SavingKeepsTheNameWhenTheKindIsWrong) {
    TMapa m(nullptr);
    DString error;
    ASSERT_TRUE(Lee(m, Carpeta_Fixtures() + "/ll4.map", error)) << error.c_str();
    std::string antes = m.nombre.nom_total();
    EXPECT_FALSE(
        m.GravateComo(TStringNomFitx((Carpeta_Mapa() + "/otra.map").c_str()), error, nullptr, nullptr));
    EXPECT_STREQ(error.c_str(), Texto_Idioma("Mapas", 50).c_str());
    EXPECT_EQ(antes, m.nombre.nom_total());
    // A folder that cannot be written: the opener's text, and the name kept.
    error = "";
    EXPECT_FALSE(m.GravateComo(TStringNomFitx("/proc/no/such/x.imp"), error, nullptr, nullptr));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(antes, m.nombre.nom_total());
}

TEST_F(Mapa, FieldValues) {
    TMapa m(nullptr);
    m.nombre = TStringNomFitx("/m/a.imp");
    m.fichero_imagen = TStringNomFitx("a.png");
    m.ancho = 2048, m.alto = 1024, m.bits_pixel = 24;
    TParamsRetValCampo p;
    TValCampo v;
    struct Nivel {
        int nivel;
        const char* texto;
    };
    for (const Nivel& n : {Nivel{-9999, "N/A"}, Nivel{-3, "automatic: 2"}, Nivel{4, "forced 4"}}) {
        m.nivel_forzado = n.nivel;
        EXPECT_TRUE(m.Retorna_Val_Campo_Global2(856, v, p));
        EXPECT_STREQ(v.texto.c_str(), n.texto);
        EXPECT_EQ(v.AsInteger(), n.nivel);
    }
    EXPECT_TRUE(m.Retorna_Val_Campo_Global2(807, v, p));
    EXPECT_STREQ(v.texto.c_str(), "6.0 Mb");
    EXPECT_TRUE(m.Retorna_Val_Campo_Global2(813, v, p));
    EXPECT_STREQ(v.texto.c_str(), "2048 x 1024");
    EXPECT_FALSE(m.Retorna_Val_Campo_Global2(808, v, p));
    EXPECT_FALSE(m.Retorna_Val_Campo_Global2(9999, v, p));
    EXPECT_STREQ(v.texto.c_str(), "Internal Error");
}

TEST_F(Mapa, QuadrilateralsAndRecordTiePoints) {
    vector2D q[4];
    Cuadrilatero_Desde_Rect(q, TRectIG(10, 20, 110, 70));
    EXPECT_DOUBLE_EQ(q[1].x, 110);
    EXPECT_DOUBLE_EQ(q[1].y, 20);
    EXPECT_DOUBLE_EQ(q[3].x, 10);
    EXPECT_DOUBLE_EQ(q[3].y, 70);
    // A turned quadrilateral: its integer bounds, each corner rounded to the nearest integer.
    const vector2D g[4] = {XY(5.4, 0.5), XY(10.6, 3.2), XY(4.49, 9.5), XY(-0.5, 6.0)};
    TRectIG r;
    Cuadrilatero_Rect_Entero(g, r);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 11);
    EXPECT_EQ(r.bottom, 10);
    // A binary tie point, geographic, and the same file cut short; a pixel beyond the float range
    // is refused.
    std::string f = Carpeta_Mapa() + "/punto.bin";
    auto escribe = [&f](double px) {
        TFicheroKVX o;
        ASSERT_TRUE(o.Abre(f.c_str(), ABRE_ESCRITURA | ABRE_BINARIO));
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(2.25, 41.5));
        o << px << 7.25;
        TPuntoCoord::Guarda_Binario(c, o, true);
        o.Cierra();
    };
    escribe(1e300);
    {
        TFicheroKVX i;
        ASSERT_TRUE(i.Abre(f.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        TPuntoUnion p;
        EXPECT_FALSE(Lee_Punto_Calibracion_Binario(p, i, 0, 1));
    }
    escribe(12.5);
    for (bool corto : {false, true}) {
        if (corto) std::filesystem::resize_file(f, 12);
        TFicheroKVX i;
        ASSERT_TRUE(i.Abre(f.c_str(), ABRE_LECTURA | ABRE_BINARIO));
        TPuntoUnion p;
        EXPECT_EQ(Lee_Punto_Calibracion_Binario(p, i, 0, 1), !corto);
        if (corto) continue;
        EXPECT_FLOAT_EQ(p.px, 12.5f);
        EXPECT_FLOAT_EQ(p.py, 7.25f);
        EXPECT_NEAR(p.coord.x, 2.25, 1e-6);
        EXPECT_NEAR(p.coord.y, 41.5, 1e-6);
    }
}

TEST_F(Mapa, OpeningTheRasterImage) {
    Mapas_Inicia();
    {
        // The own raster format opens by its kind; its scale at a position is its full resolution's.
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, QUORV_DIST "/maps/demo/demo_detail.rmap", error)) << error.c_str();
        ASSERT_TRUE(m.LeeImagen(false, error, nullptr, nullptr)) << error.c_str();
        ASSERT_TRUE(m.Tiene_Imagen());
        EXPECT_EQ(m.bits_pixel, 16);
        EXPECT_EQ(m.Tipo_Fuente(), 0);
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(2.2, 41.45));
        EXPECT_FLOAT_EQ(m.Pixels_Por_Metro_En(0, &p), m.Pixels_Por_Metro(0));
        m.Libera_Imagenes();
        EXPECT_FALSE(m.Tiene_Imagen());
    }
    {
        // A PNG needs the image plug-in; an image missing with its folder names itself and the map
        // (a folder of that name alone may be a tiled image's).
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, Carpeta_Fixtures() + "/ll4.imp", error)) << error.c_str();
        EXPECT_FALSE(m.LeeImagen(true, error, nullptr, nullptr));
        EXPECT_STREQ(error.c_str(), Texto_Idioma("Mapas", 138).c_str());
        m.fichero_imagen = TStringNomFitx("nodir/none.png");
        EXPECT_FALSE(m.LeeImagen(true, error, nullptr, nullptr));
        EXPECT_EQ(std::string(error.c_str()), "Error: Raster image file not found: " + Carpeta_Fixtures() +
                                                  "/nodir/none.png (map ll4.imp)");
    }
    Mapas_Libera();
}

// A map over a tiled image lists its tile files as a child: each tile an element placed where its
// pixels lie on the map. A plain raster has no such list, and releasing the images drops it.
TEST_F(Mapa, ATiledImageListsItsTileFilesPlacedOnTheMap) {
    Mapas_Inicia();
    {
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, QUORV_DIST "/maps/demo/demo_tiles.imp", error)) << error.c_str();
        EXPECT_EQ(m.Get_Lista_Teselas(), nullptr);  // the image is not open yet
        ASSERT_TRUE(m.LeeImagen(false, error, nullptr, nullptr)) << error.c_str();
        EXPECT_GT(m.TieneHijos(), 0);
        VectorP<TElementoGPS> hijos(10, 10, false);
        ASSERT_EQ(m.ObtenHijos_Adv(hijos, nullptr), 1);
        auto* lista = dynamic_cast<TManagerTileList*>(hijos.Elem(0));
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista, m.Get_Lista_Teselas());
        EXPECT_EQ(lista->GetPadre(), &m);
        EXPECT_FLOAT_EQ(lista->escala, m.Metros_Por_Pixel());
        VectorP<TElementoGPS> teselas(100, 100, false);
        // The demo's first level: 2048 pixels in tiles of 256.
        ASSERT_EQ(lista->ObtenHijos_Adv(teselas, nullptr), 64);
        TRectCoord mapa, todas;
        ASSERT_TRUE(m.Incre_Extremos(mapa));
        double mo, ms, me, mn;
        mapa.Get_Grados_WGS84(mo, ms, me, mn);
        std::set<std::pair<long long, long long>> esquinas;
        for (int i = 0; i < teselas.Num_Elem(); ++i) {
            TElementoGPS& t = *teselas.Elem(i);
            EXPECT_TRUE(std::filesystem::exists(t.nombre.nom_total())) << t.nombre.nom_total();
            EXPECT_TRUE(lista->Busca_Elemento_GPS(t));
            TRectCoord r;
            ASSERT_TRUE(t.Incre_Extremos(r)) << t.nombre.nom_total();
            todas.Crece_Incluyendo_Rect(r);
            double o, s, e, n;
            r.Get_Grados_WGS84(o, s, e, n);
            // An eighth of the map each way.
            EXPECT_NEAR((e - o) * 8, me - mo, (me - mo) * 0.01) << t.nombre.nom_total();
            EXPECT_NEAR((n - s) * 8, mn - ms, (mn - ms) * 0.01) << t.nombre.nom_total();
            esquinas.insert({std::llround((o - mo) / (me - mo) * 8), std::llround((n - ms) / (mn - ms) * 8)});
            EXPECT_FLOAT_EQ(t.GetScaleMPixZooms(), lista->escala);
        }
        // Every tile has a place of its own, and together they cover the map.
        EXPECT_EQ(esquinas.size(), 64u);
        double o, s, e, n;
        todas.Get_Grados_WGS84(o, s, e, n);
        EXPECT_NEAR(o, mo, (me - mo) * 0.01);
        EXPECT_NEAR(e, me, (me - mo) * 0.01);
        EXPECT_NEAR(s, ms, (mn - ms) * 0.01);
        EXPECT_NEAR(n, mn, (mn - ms) * 0.01);
        m.Libera_Imagenes();
        EXPECT_EQ(m.TieneHijos(), 0);
        VectorP<TElementoGPS> ninguno(10, 10, false);
        EXPECT_EQ(m.ObtenHijos_Adv(ninguno, nullptr), 0);
    }
    {
        TMapa m(nullptr);
        DString error;
        ASSERT_TRUE(Lee(m, QUORV_DIST "/maps/demo/demo_detail.rmap", error)) << error.c_str();
        ASSERT_TRUE(m.LeeImagen(false, error, nullptr, nullptr)) << error.c_str();
        EXPECT_EQ(m.Get_Lista_Teselas(), nullptr);
        EXPECT_EQ(m.TieneHijos(), 0);
    }
    Mapas_Libera();
}
