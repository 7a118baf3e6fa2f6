// The binary map record, hand-assembled and written and read back, and the fields, value lists,
// drops and context menus of a map.
#include <cstring>

#include "base/files/fichero_kvx_datos.h"
#include "elements/campos/val_campo.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/tests/partes_prueba.h"
#include "maps/mapa/tests/prueba_mapa.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "tracks/vol_gps.h"

namespace {

// A record put together byte by byte, as the catalogue file holds it.
struct TBytes {
    std::string b;
    // The 64-bit parameter lets a caller pass 0x80000000 as it stands; the low 32 bits go out,
    // lowest byte first, so that value becomes 00 00 00 80.
    TBytes& i32(int64_t v) {
        for (int k = 0; k < 4; ++k) b += char((uint64_t(v) >> (8 * k)) & 0xff);
        return *this;
    }
    // The bit pattern of the double is copied out through an integer, so the eight bytes come
    // lowest first whatever the byte order of the machine running the test.
    TBytes& f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k) b += char((u >> (8 * k)) & 0xff);
        return *this;
    }
    // A text is a 16-bit length, low byte first, then the characters and a zero that the length
    // does not count: "a.png" gives 05 00, five letters and 00, 8 bytes in all. The length field
    // holds at most 65535.
    TBytes& txt(const std::string& s) {
        b += char(s.size() & 0xff);
        b += char(s.size() >> 8);
        b += s;
        b += '\0';
        return *this;
    }
    TBytes& bol(bool v) {
        b += char(v ? 1 : 0);
        return *this;
    }
};

// The fields up to the layer count, of a 200 x 100 map in degrees.
TBytes Cabecera(int version, const std::string& datum = "WGS 84", int borde = 0) {
    TBytes r;
    // With the default datum the fields up to the projection text take 12 + 9 + 15 = 36 bytes, and
    // the number after them ends at byte 40. The short file case cuts exactly there, before the
    // boolean.
    r.i32(version).i32(200).i32(100).txt(datum).txt("1,Geographic").i32(1).bol(true).i32(borde);
    // Just the value 1 brings a polygon: line style 6, a count of 3, and three doubles per point.
    // For 2 nothing follows, so that case has to fail on the presence value itself.
    if (borde == 1)
        r.i32(6).i32(3).f64(2.0).f64(41.0).f64(0).f64(2.1).f64(41.0).f64(0).f64(2.1).f64(41.1).f64(0);
    // Colour depth, image file, an empty vector file, the remote flag and the kind flags. The
    // record is left open here: the caller must append the layer count, then the layer records,
    // before calling Cola.
    r.i32(24).txt("a.png").txt("").bol(false).i32(0xa);
    return r;
}

// Two geographic tie points, then the fields of the version.
TBytes& Cola(TBytes& r, int version, int puntos = 2) {
    // The count is written as given, but data follows for two points at most, so a count of 1001
    // can be declared without building that many. The points tie pixel (0, 100) to (2.0, 41.0) and
    // pixel (200, 0) to (2.1, 41.1).
    r.i32(puntos);
    for (int i = 0; i < puntos && i < 2; ++i)
        r.f64(200.0 * i).f64(100.0 * (1 - i)).f64(2.0 + 0.1 * i).f64(41.0 + 0.1 * i);
    // Later versions add fields at the end: the description from 10, one reserved number from 11,
    // a second from 12. A version 9 record therefore stops at its tie points.
    if (version >= 10) r.txt("<rtile/>");
    if (version >= 11) r.i32(7);
    if (version >= 12) r.i32(9);
    return r;
}

// A layer count of zero puts the tie points straight after the header. The version is not checked
// here, which is how the rejected versions 8 and 13 get built.
TBytes Registro_Plano(int version) {
    TBytes r = Cabecera(version);
    r.i32(0);
    return Cola(r, version);
}

// Feeds the bytes to the map's reader through a file object held in memory, so a broken record
// needs no file on disk.
bool Lee_Bytes(TMapa& m, const std::string& bytes, DString& error) {
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, bytes.data(), static_cast<int>(bytes.size()));
    return m.Lee_IMP_Binario(f, error);
}

// The record is full of zero bytes, so the string is built from the pointer and the length handed
// back; treating it as a C string would cut it at the first zero.
std::string Escribe_Registro(TMapa& m, bool* ok = nullptr) {
    TFicheroKVXdatos f(ABRE_ESCRITURA | ABRE_BINARIO, 1000);
    const bool r = m.Guarda_Indice(f, 0);
    if (ok) *ok = r;
    int n = 0;
    const char* p = f.Vacia_Retornando_Ptr(n);
    return std::string(p, static_cast<size_t>(n));
}

// A calibrated map of 200 x 100 pixels over (2, 41)-(2.1, 41.05) whose first point is UTM or not.
void Calibra(TMapa& m, const char* nombre, bool utm) {
    // A failed ASSERT in this helper leaves the helper but not the test that called it, which
    // would go on with a map half filled in.
    m.nombre = TStringNomFitx(nombre);
    m.fichero_imagen = TStringNomFitx("a.png");
    m.ancho = 200;
    m.alto = 100;
    m.datum = Datum_Configurado();
    DString error;
    ASSERT_TRUE(m.proyeccion.String_a_Proyeccion("0,UTM,31,N", error)) << error.c_str();
    m.puntos.resize(3);
    // Pixel x, pixel y, longitude, latitude: the top left, bottom right and top right corners of
    // the image.
    const double g[3][4] = {{0, 0, 2.0, 41.05}, {200, 100, 2.1, 41.0}, {200, 0, 2.1, 41.05}};
    for (int i = 0; i < 3; ++i) {
        m.puntos[size_t(i)].px = float(g[i][0]);
        m.puntos[size_t(i)].py = float(g[i][1]);
        m.puntos[size_t(i)].coord.Grados_a_CoordE(TPuntoGrados(g[i][2], g[i][3]));
    }
    // Just point 0 is turned into UTM; points 1 and 2 stay geographic. The round trip test needs
    // this mixture to show that the first point decides the system of the whole record.
    if (utm) {
        TPuntoUTM u;
        ASSERT_TRUE(TPuntoCoordE::CoordE_a_UTM(m.puntos[0].coord, u, -1));
        m.puntos[0].coord.UTM_a_CoordE(u);
    }
}

std::vector<int> Ids(const TCampos& c) {
    std::vector<int> v;
    for (int i = 0; i < c.Numero(); ++i) v.push_back(c[i].id);
    return v;
}

std::vector<int> Comandas(const TVectorComandas& m) {
    std::vector<int> v;
    for (int i = 0; i < m.Numero(); ++i) v.push_back(m[i]->comanda);
    return v;
}

}  // namespace

class Registro : public MapaPrueba {
  protected:
    void TearDown() override {
        Set_Creador_Vectorial(nullptr);
        MapaPrueba::TearDown();
    }
};

TEST_F(Registro, HandAssembledRecords) {
    struct Caso {
        const char* nombre;
        std::string bytes;
        bool ok;
        std::string error;
    };
    TBytes capa_rota = Cabecera(12);
    // i32 returns the object itself, so the appended bytes land in capa_rota. It announces two
    // layers, a good one and one of version 13, and needs no tail because reading stops at the
    // second.
    capa_rota.i32(2).b += Registro_Plano(12).b + Registro_Plano(13).b;
    TBytes muchas = Cabecera(12);
    muchas.i32(0x7fffffff);
    TBytes negativas = Cabecera(12);
    // Read back as a signed number this count is negative and means no layers. The reader goes on
    // to the tie point count, finds no bytes, and reports the early end instead of a bad layer
    // count.
    negativas.i32(0x80000000);
    TBytes puntos = Cabecera(12);
    puntos.i32(0);
    TBytes sin_puntos = Cabecera(12);
    // 1000 is the largest tie point count accepted: this record fails for lack of data, with a
    // message, while 1001 is refused for the count itself and leaves the error text empty.
    sin_puntos.i32(0).i32(1000);
    TBytes borde2 = Cabecera(12, "WGS 84", 2);
    const Caso casos[] = {
        {"version 8", Registro_Plano(8).b, false, ""},
        {"version 13", Registro_Plano(13).b, false, "Version Error 13"},
        {"version 9", Registro_Plano(9).b, true, ""},
        {"version 12", Registro_Plano(12).b, true, ""},
        {"a failing second layer", capa_rota.b, false, "Version Error 13"},
        {"2^31 - 1 layers in a short file", muchas.b, false,
         "Map record layer count beyond its end: 2147483647"},
        {"2^31 layers: none, and then the file ends", negativas.b, false, "Map record ends too soon"},
        {"1001 tie points", Cola(puntos, 12, 1001).b, false, ""},
        {"1000 tie points the file does not hold", sin_puntos.b, false, "Map record ends too soon"},
        {"a border presence of 2", borde2.b, false, "Error in Lee_IMP_Binario zona_util"},
        {"an unknown datum", Cabecera(12, "Mars 2000").b, false,
         std::string(Texto_Idioma("DuvidAZI", 56).c_str()) + "Mars 2000"},
        {"a short file", Registro_Plano(12).b.substr(0, 40), false, "Map record ends too soon"},
    };
    // A new map and error text for each case keep one failure from colouring the next. The text is
    // compared in full, so a success must leave it empty, and so must version 8, which fails
    // without a message.
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        DString error;
        EXPECT_EQ(Lee_Bytes(m, c.bytes, error), c.ok) << c.nombre << ": " << error.c_str();
        EXPECT_EQ(std::string(error.c_str()), c.error) << c.nombre;
    }
    // Version 9 ends after its tie points; version 12 has the description and both reserved values.
    TMapa v9(nullptr), v12(nullptr);
    DString error;
    ASSERT_TRUE(Lee_Bytes(v9, Registro_Plano(9).b, error));
    EXPECT_TRUE(v9.texto_descripcion_imagen.IsEmpty());
    EXPECT_EQ(v9.reservados_registro[0], 0);
    ASSERT_TRUE(Lee_Bytes(v12, Registro_Plano(12).b, error));
    EXPECT_STREQ(v12.texto_descripcion_imagen.c_str(), "<rtile/>");
    EXPECT_EQ(v12.reservados_registro[0], 7);
    EXPECT_EQ(v12.reservados_registro[1], 9);
    EXPECT_EQ(v12.ancho, 200);
    EXPECT_EQ(v12.bits_pixel, 24);
    EXPECT_STREQ(v12.fichero_imagen.nom_total(), "a.png");
    EXPECT_EQ(v12.GetTipoMapa(), 0xa);
    EXPECT_TRUE(v12.cabecera_vectorial);
    EXPECT_EQ(v12.proyeccion.Get_Tipo(), 1);
    ASSERT_EQ(v12.puntos.size(), 2u);
    EXPECT_FLOAT_EQ(v12.puntos[1].px, 200);
    TPuntoGrados g;
    ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(v12.puntos[1].coord, g, -1));
    EXPECT_NEAR(g.lon, 2.1, 1e-9);
    EXPECT_NEAR(g.lat, 41.1, 1e-9);
    // The border polygon, in degrees, with its line style.
    TBytes b = Cabecera(12, "WGS 84", 1);
    // The header already holds the polygon; a layer count of zero and the tail complete the
    // record.
    b.i32(0);
    TMapa borde(nullptr);
    ASSERT_TRUE(Lee_Bytes(borde, Cola(b, 12).b, error)) << error.c_str();
    EXPECT_EQ(borde.poligono.Num_Puntos(), 3);
    EXPECT_EQ(borde.poligono.Tipo_Polilinea, 6);
    // The first layer of a record whose second fails stays in the layer set.
    TMapa rota(nullptr);
    // A failed read does not undo what was already read: the map keeps its layer set with the good
    // layer in it, whose parent is the map. A caller cannot take false to mean an untouched map.
    EXPECT_FALSE(Lee_Bytes(rota, capa_rota.b, error));
    ASSERT_NE(rota.Get_Capas(), nullptr);
    ASSERT_EQ(rota.Get_Capas()->Num_Mapas(), 1);
    EXPECT_EQ(rota.Get_Capas()->Mapa(0).GetPadre(), &rota);
    // Layer records nest at most 8 deep.
    auto anidado = [](int n) {
        TBytes r = Registro_Plano(12);
        for (int i = 0; i < n; ++i) {
            TBytes fuera = Cabecera(12);
            fuera.i32(1).b += r.b;
            r = Cola(fuera, 12);
        }
        return r.b;
    };
    TMapa ocho(nullptr), nueve(nullptr);
    EXPECT_TRUE(Lee_Bytes(ocho, anidado(8), error)) << error.c_str();
    EXPECT_FALSE(Lee_Bytes(nueve, anidado(9), error));
    EXPECT_STREQ(error.c_str(), "Map record layers nested too deep");
}

TEST_F(Registro, AHipermapRoundTripsWithoutItsTrack) {
    TMapa h(nullptr);
    Calibra(h, "/m/hiper.imp", false);
    TConjuntoMapasVector& c = h.Crea_Capas();
    auto* mapa = new TMapa(&h);
    Calibra(*mapa, "/m/capa.imp", false);
    mapa->fichero_vectorial = TStringNomFitx("v.mpvf");
    auto* dem = new TRelievePrueba(&h);
    // This layer gets the UTM first point, the other a geographic one, so both outcomes are
    // covered in one record.
    Calibra(*dem, "/m/relieve.cdem", true);
    c.mapas.emplace_back(mapa);
    c.mapas.emplace_back(dem);
    // A track is not a map and has no place in the record: the layer count written must be 2, not
    // 3, and the map read back has no other elements.
    c.otras.emplace_back(new TVolGPS(&h));
    h.texto_descripcion_imagen = "<rtile><a/></rtile>";
    bool ok = false;
    const std::string bytes = Escribe_Registro(h, &ok);
    ASSERT_TRUE(ok);
    // The layer count stands after the kind flags, the layers' records behind it.
    // "a.png" and its zero, the empty vector file, the remote flag, the kind flags.
    const size_t k = bytes.find("a.png") + 6 + 3 + 1 + 4;
    ASSERT_LT(k + 4, bytes.size());
    // The explicit length of 4 is needed because the literals contain zeros. The count is 2, and
    // the next number, 0x0c, is the version of the first layer's record: maps are written as
    // version 12.
    EXPECT_EQ(bytes.substr(k, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.substr(k + 4, 4), std::string("\x0c\0\0\0", 4));

    TMapa leido(nullptr);
    DString error;
    ASSERT_TRUE(Lee_Bytes(leido, bytes, error)) << error.c_str();
    ASSERT_NE(leido.Get_Capas(), nullptr);
    ASSERT_EQ(leido.Get_Capas()->Num_Mapas(), 2);
    EXPECT_EQ(leido.Get_Capas()->Num_Otras(), 0);
    EXPECT_STREQ(leido.texto_descripcion_imagen.c_str(), "<rtile><a/></rtile>");
    TMapa* originales[2] = {mapa, dem};
    for (int i = 0; i < 2; ++i) {
        TMapa& a = *originales[i];
        TMapa& b = leido.Get_Capas()->Mapa(i);
        // The flag marking a layer of a hipermap is set by the reader; the test did not set it on
        // the originals.
        EXPECT_TRUE(b.Flag(bCapaHipermapa));
        EXPECT_EQ(b.ancho, a.ancho);
        EXPECT_EQ(b.datum, a.datum);
        EXPECT_STREQ(b.fichero_vectorial.nom_total(), a.fichero_vectorial.nom_total());
        EXPECT_EQ(b.GetTipoMapa(), a.GetTipoMapa());
        ASSERT_EQ(b.puntos.size(), 3u);
        for (size_t p = 0; p < 3; ++p) {
            TPuntoGrados ga, gb;
            // Positions are compared in degrees because the coordinate system may change on the
            // way: the DEM's points 1 and 2 went in geographic and come back as UTM. The tolerance
            // of 1e-7 degrees is about a centimetre.
            ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(a.puntos[p].coord, ga, -1));
            ASSERT_TRUE(TPuntoCoordE::CoordE_a_Grados(b.puntos[p].coord, gb, -1));
            EXPECT_NEAR(ga.lon, gb.lon, 1e-7);
            EXPECT_NEAR(ga.lat, gb.lat, 1e-7);
            EXPECT_FLOAT_EQ(a.puntos[p].px, b.puntos[p].px);
        }
    }
    // The DEM's first point is UTM: every point of its record is, whatever they held; the map's
    // first is geographic, and so are all of its.
    for (size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(leido.Get_Capas()->Mapa(1).puntos[p].coord.sistema, TPuntoCoordE::SISTEMA_UTM) << p;
        EXPECT_EQ(leido.Get_Capas()->Mapa(0).puntos[p].coord.sistema, TPuntoCoordE::SISTEMA_GEOGRAFICO) << p;
    }
    // Written again, the record is the same.
    EXPECT_EQ(Escribe_Registro(leido), bytes);
}

TEST_F(Registro, FieldsListsDropsAndMenus) {
    // The creator has to be in place before Crea_Vectorial is called below, which gets the vector
    // part from it.
    Set_Creador_Vectorial(Crea_Vectorial_Prueba);
    TMapa raster(nullptr), virtual_(nullptr), vector(nullptr), vacio(nullptr);
    raster.nombre = TStringNomFitx("/m/a.imp");
    raster.fichero_imagen = TStringNomFitx("a.png");
    virtual_.virtual_ = true;
    vector.nombre = TStringNomFitx("/m/v.imp");
    vector.fichero_vectorial = TStringNomFitx("v.mpvf");
    ASSERT_NE(vector.Crea_Vectorial(), nullptr);
    // The flag goes on capa alone, although both maps have a parent. In the menus below, capa ends
    // with command 352 and its own layer lacks it.
    TMapa capa(&raster), capa_de_capa(&capa);
    capa.Set_Flag(bCapaHipermapa, true);
    raster.comandas_extra.reset(new TVectorComandas());
    // The extra command closes the full menu of the raster map but must not appear in its short
    // one, flag 0x40.
    raster.comandas_extra->Anyade_Comanda(999);

    struct Caso {
        const char* nombre;
        TMapa* mapa;
        // Left empty, this skips the checks of fields and editing for the case, which then tests
        // just the menu.
        std::vector<int> campos;
        std::vector<int> editables;  // of 805, 812, 855, 856, 2708, 811
        uint32_t flags;              // of the context menu
        std::vector<int> menu;       // -2: no menu
    };
    const int kSub = kComandaSubmenu;
    const Caso casos[] = {
        {"a raster map",
         &raster,
         {802, 849, 811, 805, 806, 812, 815, 852,  816, 807,
          810, 813, 814, 817, 855, 833, 834, 2708, 848, 856},
         {855, 856, 2708},
         0,
         {354, 353, 10, 10, kSub, 999}},
        {"a virtual map", &virtual_, {811, 805, 806, 812, 815, 852, 816}, {855, 856, 2708}, 2, {-2}},
        {"a vector map",
         &vector,
         {802, 849, 811, 805, 806, 812, 843, 815,  852, 816,
          807, 819, 821, 822, 835, 833, 834, 2708, 848, 856},
         {805, 855, 856, 2708},
         2,
         {354, 353, 10, 157, 10, kSub}},
        {"a named map in short", &raster, {}, {}, 0x40, {343, 354, 157}},
        {"a named map without its popup", &vector, {}, {}, 4, {354, 353, 10, 10}},
        {"an empty map", &vacio, {}, {}, 2, {-2}},
        {"no menu ever", &raster, {}, {}, 0x80, {-2}},
        {"a layer", &capa, {}, {}, 0, {354, 157, 352}},
        {"a layer of a layer", &capa_de_capa, {}, {}, 0, {354, 157}},
    };
    for (const Caso& c : casos) {
        if (!c.campos.empty()) {
            TCampos campos;
            c.mapa->Obten_Campos_Props(campos);
            EXPECT_EQ(Ids(campos), c.campos) << c.nombre;
            std::vector<int> editables;
            // The result follows the order of this list, so the expected lists must too. 805 is
            // editable for the vector map and not for the raster one; 812 and 811 are editable in
            // none of the three cases.
            for (int f : {805, 812, 855, 856, 2708, 811})
                if (c.mapa->Campo_Global_Editable(f)) editables.push_back(f);
            EXPECT_EQ(editables, c.editables) << c.nombre;
        }
        TVectorComandas menu;
        const bool hay = c.mapa->SetMenuPopup(menu, c.flags, 0);
        EXPECT_EQ(hay, c.menu[0] != -2) << c.nombre;
        if (hay) {
            EXPECT_EQ(Comandas(menu), c.menu) << c.nombre;
        }
    }
    // The texts of the menu: the name only without flag 2; the popup's commands.
    TVectorComandas menu;
    ASSERT_TRUE(raster.SetMenuPopup(menu, 0, 0));
    const std::string menu52 = Texto_Idioma("Menu", 52).c_str();
    // The name shown is the file name without folder or extension: "/m/a.imp" gives "(a)".
    EXPECT_EQ(std::string(menu[1]->nombre.c_str()), menu52 + "  (a)");
    ASSERT_NE(menu[4]->Sub(), nullptr);
    EXPECT_EQ(Comandas(*menu[4]->Sub()), (std::vector<int>{358, 357, 10}));
    EXPECT_STREQ(menu[4]->nombre.c_str(), Texto_Idioma("Mapas", 91).c_str());
    TVectorComandas corto;
    ASSERT_TRUE(vector.SetMenuPopup(corto, 2, 0));
    EXPECT_EQ(std::string(corto[1]->nombre.c_str()), menu52);

    // The definitions of the map file's "<Properties>" follow the name fields.
    const std::string texto =
        "QuorvGPS MAP File\r\n<Header>\r\nProjection=0,UTM,31,N,\r\nCoordinates=0\r\nDatum=WGS 84\r\n"
        "</Header>\r\n<Properties>\r\n<Property field=\"12\"/>\r\n</Properties>\r\n<Map>\r\nBitmap=a.png\r\n"
        "BitmapWidth=200\r\nBitmapHeight=100\r\n</Map>\r\n<Calibration>\r\nP0=0,0,31T,430000,4600000\r\n"
        "P1=200,100,31T,432000,4599000\r\n</Calibration>\r\n";
    TMapa con_propiedades(nullptr);
    DString e;
    ASSERT_TRUE(Lee(con_propiedades, Escribe_Texto("propiedades.imp", texto), e)) << e.c_str();
    TCampos propios;
    con_propiedades.Obten_Campos_Props(propios);
    // Guards the indexes below. The two name fields come first, as 802 and 849 do for the raster
    // map, so the file's own field 12 sits at index 2 and 811 moves to index 3.
    ASSERT_GT(propios.Numero(), 3);
    EXPECT_EQ(Ids(propios)[2], 12);
    EXPECT_EQ(Ids(propios)[3], 811);

    // Field changes.
    struct Cambio {
        int campo;
        double valor;
        bool ok;
    };
    // Starting with a text shows that the calls clear it. It must be empty at the end even though
    // the last change, to 811, is refused: a refusal gives no message.
    DString error = "x";
    // A level of 2.6 ends as 3, and an opacity of 100.7 as 100. 805 is accepted although
    // Campo_Global_Editable denies it for this map, so that answer does not bind this method.
    for (const Cambio& k : {Cambio{856, 2.6, true}, Cambio{2708, 0.5, true}, Cambio{855, 100.7, true},
                            Cambio{805, 3, true}, Cambio{811, 1, false}}) {
        TValCampo v;
        v.SetDouble(k.valor);
        EXPECT_EQ(raster.Modifica_Campo_Global2(k.campo, v, error), k.ok) << k.campo;
    }
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(raster.nivel_forzado, 3);
    EXPECT_FALSE(raster.IsLoadChecked());
    EXPECT_EQ(raster.opacidad, 100);
    EXPECT_TRUE(raster.necesita_mezcla);
    TValCampo v;
    // The load check needs a value above one half: 0.5 left it off in the loop, 0.51 turns it on.
    v.SetDouble(0.51);
    EXPECT_TRUE(raster.Modifica_Campo_Global2(2708, v, error));
    EXPECT_TRUE(raster.IsLoadChecked());

    // Value lists: the levels of the vector part, none without it; the symbol sets of the program
    // folder's "symbols", none when that folder is missing.
    VectorP<TValCampo> niveles(0, 10, true), sin(0, 10, true), simbolos(0, 10, true), ninguno(0, 10, true);
    ASSERT_TRUE(vector.Get_Lista_Campo(nullptr, 856, niveles));
    // The automatic entry comes first, so the list is one longer than the number of levels, and
    // the last of four entries is level 2.
    ASSERT_EQ(niveles.Num_Elem(), 4);
    EXPECT_STREQ(niveles[0].texto.c_str(), "-1, automatic");
    EXPECT_EQ(niveles[0].valor, -1.0);
    EXPECT_STREQ(niveles[3].texto.c_str(), "2");
    EXPECT_EQ(niveles[3].valor, 2.0);
    ASSERT_TRUE(raster.Get_Lista_Campo(nullptr, 856, sin));
    // Without a vector part the call still succeeds and gives one entry. Its text says -1 but its
    // value is -9999, so the value cannot be read off the text.
    ASSERT_EQ(sin.Num_Elem(), 1);
    EXPECT_STREQ(sin[0].texto.c_str(), "-1, N/A");
    EXPECT_EQ(sin[0].valor, -9999.0);
    // The program folder is shared by the whole process, so it is kept here and put back after the
    // two symbol lists.
    const DString antes = TStringNomFitx::Ret_Path_Exe();
    const std::string programa = Carpeta_Mapa() + "/programa_simbolos";
    // Three candidates, one of which counts: "sub.zip" has the right extension but is a folder,
    // and "a.txt" is a file of another kind. The folders must exist before the files are written,
    // as opening a stream does not create them.
    std::filesystem::create_directories(programa + "/symbols/sub.zip");
    Escribe_Texto("programa_simbolos/symbols/b.zip", "");
    Escribe_Texto("programa_simbolos/symbols/a.txt", "");
    TStringNomFitx::Set_this_Path_Exe((programa + "/Zelnor").c_str());
    ASSERT_TRUE(raster.Get_Lista_Campo(nullptr, 842, simbolos));
    ASSERT_EQ(simbolos.Num_Elem(), 1);
    EXPECT_STREQ(simbolos[0].texto.c_str(), "b.zip");
    EXPECT_EQ(simbolos[0].valor, 0.0);
    // A missing folder is not an error: the call returns true with an empty list.
    TStringNomFitx::Set_this_Path_Exe((Carpeta_Mapa() + "/sin_programa/Zelnor").c_str());
    ASSERT_TRUE(raster.Get_Lista_Campo(nullptr, 842, ninguno));
    EXPECT_EQ(ninguno.Num_Elem(), 0);
    // The setter takes the path of the program file while the getter returned its folder, hence
    // the name added at the end.
    TStringNomFitx::Set_this_Path_Exe((std::string(antes.c_str()) + "/Zelnor").c_str());

    // Drops: moved maps into a hipermap that is not an "hmap" file; copies by the vector part.
    TMapa hiper(nullptr);
    hiper.nombre = TStringNomFitx("/m/h.imp");
    hiper.Crea_Capas();
    TMapa hmap(nullptr);
    hmap.nombre = TStringNomFitx("/m/h.hmap");
    hmap.Crea_Capas();
    TMapa otro(nullptr);
    TVolGPS track;
    // hiper and hmap both have a layer set and differ in the extension of their names, which alone
    // decides here. The raster map is refused because it has no layers.
    EXPECT_TRUE(hiper.Aceptas_Drag(otro, false));
    EXPECT_FALSE(hmap.Aceptas_Drag(otro, false));
    EXPECT_FALSE(raster.Aceptas_Drag(otro, false));
    EXPECT_FALSE(raster.Aceptas_Drag(track, true));
    // The vector part created near the start of the test takes the track; the raster and empty
    // maps have none and refuse the same copy.
    EXPECT_TRUE(vector.Aceptas_Drag(track, true));
    EXPECT_FALSE(vacio.Aceptas_Drag(track, true));
}
