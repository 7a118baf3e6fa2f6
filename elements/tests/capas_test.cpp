// Layers and layer files: visibility by scale, the tree's searches, the text block and the binary
// block of every version, the limits of a damaged file and the sharing registry.
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "elements/campos/val_campo.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/tests/arbol_capas.h"
#include "elements/tests/prueba_balizas.h"
#include "elements/tests/prueba_elementos.h"

namespace {

// Little-endian bytes of a binary layer file, field by field.
struct Bytes {
    // Grows in call order, which is therefore the order of the fields in the file. Each writer
    // returns the object itself, so that a record can be chained in one expression.
    std::string b;
    Bytes& u32(uint32_t v) {
        // Shifting the value out byte by byte gives little-endian output whatever the byte order
        // of the machine.
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& u16(uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
        return *this;
    }
    Bytes& u8(uint8_t v) {
        b += static_cast<char>(v);
        return *this;
    }
    Bytes& f64(double d) {
        uint64_t v;
        // Copies the bit pattern into an integer of the same size. Reading the double through an
        // integer pointer would break the aliasing rules.
        std::memcpy(&v, &d, 8);
        for (int i = 0; i < 8; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    Bytes& str(const std::string& s) {
        // The length leaves out the closing zero that is written after the text: "L0" becomes 02
        // 00 4C 30 00. It has 16 bits, so texts must stay below 65536 bytes.
        u16(static_cast<uint16_t>(s.size()));
        b += s;
        b += '\0';
        return *this;
    }
};

// One record of version v, as the writer of that version lays it out; no sub-layers.
void Registro_Capa(Bytes& o, uint32_t v, uint32_t id, const std::string& nombre, double escala_max) {
    // This part is common to all versions: id, line colour, fill colour, visible byte and maximum
    // scale.
    o.u32(id).u32(0x112233).u32(0x445566).u8(1).f64(escala_max);
    // Each guard v > k adds what version k + 1 brought, and the order of the lines is the layout
    // on disk. Versions 10 and 16 have no line here because they changed the end of the list and
    // the file header, which Fichero writes.
    if (v > 1) o.str(nombre);
    // Opacity is stored as a fraction, and 127/255 must come back as exactly 127.
    if (v > 2) o.f64(127.0 / 255.0);
    if (v > 3) o.u8(0);
    if (v > 4) o.u8(3).f64(12.5);
    if (v > 5) o.u16(2);
    if (v > 6) o.f64(0.5).str("");
    if (v > 7) o.u8(2);
    if (v > 8) o.f32(80.0f);
    if (v > 10) o.u32(7);
    // Tells whether a sub-list follows. A 1 here would make the reader take the next bytes as a
    // nested list, as the nesting case of the damaged files does on purpose.
    if (v > 11) o.u8(0);
    if (v > 12) o.u8(1);
    if (v > 13) o.u8(1);
    // Read back as a signed byte, so 0xFF stands for -1 in atributo_1120.
    if (v > 14) o.u8(0xFF);
    if (v > 16) o.u32(42);
    if (v > 17) o.f32(3.5f).u32(0x010203).u32(0x040506);
}

// The header and list of version v with the given records; the size field counts to the end.
std::string Fichero(uint32_t v, int n, const std::string& externo = "", uint32_t cuenta = 0xFFFFFFFFu) {
    Bytes lista;
    // The default count stands for the real number of records. Another value writes a count that
    // does not match them, which is how a damaged list is made.
    lista.u32(v).u32(cuenta == 0xFFFFFFFFu ? static_cast<uint32_t>(n) : cuenta);
    for (int i = 0; i < n; ++i) Registro_Capa(lista, v, 10 + i, "L" + std::to_string(i), 1000);
    // From version 10 the list ends with the id of the selected layer. Ids start at 10, so 11 is
    // the second record, and with a single record it matches none.
    if (v > 9) lista.u32(11);
    Bytes cab;
    // Up to version 15 the file is the bare list. From 16 on a header repeats the version ahead of
    // the list, which keeps its own.
    if (v >= 16) cab.u32(v);
    if (v >= 18) {
        // The header texts are built apart because their length goes into the size field ahead of
        // them. With an empty external name they take 3 + 8 = 11 bytes, to which the list is
        // added.
        Bytes resto;
        resto.str(externo).str("en,es");
        // u32 returns cab itself, so the texts are appended to the same buffer, right after the
        // size.
        cab.u32(static_cast<uint32_t>(resto.b.size() + lista.b.size())).b += resto.b;
    } else if (v >= 16) {
        cab.str("en,es");
    }
    return cab.b + lista.b;
}

// Adds a language service to the base fixture, since layer names and error messages are looked up
// through it.
class Capas : public BalizasPrueba {
  protected:
    void SetUp() override {
        BalizasPrueba::SetUp();
        SetServiciosIdioma(&idioma_);
    }
    void TearDown() override {
        // The service is a member of the fixture and dies with it, so the global pointer is
        // cleared first and never left dangling.
        SetServiciosIdioma(nullptr);
        BalizasPrueba::TearDown();
    }
    // Creates a layer, fills it and hands it over to the list. Callers go on using the returned
    // pointer but do not delete it.
    static TCapaPolilineas* Nueva(TCapasPolilineas& l, int32_t id, const char* nombre = "") {
        auto* c = new TCapaPolilineas(&l, 0);
        c->id = id;
        c->nombre = nombre;
        l.Anyade_Capa(c);
        return c;
    }
    // One "id:parent:name " item per layer, parents before their sub-layers, with 0 as the parent
    // at the top level. "6:5:Beta" is layer 6 inside layer 5.
    static std::string Arbol(const TCapasPolilineas& l) { return Arbol_Capas(l); }
    // Goes through a real file so that the text reader works on an open stream. False means that
    // either the opening or the reading failed, and each call overwrites the same file.
    bool Lee_Clay(TCapasPolilineasMain& l, const std::string& texto) {
        Escribe(Ruta("a.clay"), texto);
        TFicheroKVX f;
        if (!f.Abre(Ruta("a.clay").c_str(), ABRE_LECTURA | ABRE_TEXTO, nullptr)) return false;
        return l.Lee_Capas_Fichero(f, nullptr);
    }
    TIdiomaPrueba idioma_;
};

TEST_F(Capas, VisibilityByScaleLevelAndParent) {
    TCapasPolilineas l;
    TCapaPolilineas* c = Nueva(l, 1);
    c->escala_max = 1000;
    // The limits are plain fields, and the visibility checks work on values derived from them. It
    // has to be called after each change of a limit, or the old range stays in force.
    c->Recalcula_Escalas();
    EXPECT_TRUE(c->Visible_Escala(1000, 0));
    EXPECT_FALSE(c->Visible_Escala(1000.5f, 0));
    // Each level doubles the scale allowed: at level 2 the limit of 1000 becomes 1000 x 4 = 4000.
    // The limit itself is still visible.
    EXPECT_TRUE(c->Visible_Escala(4000, 2));
    EXPECT_FALSE(c->Visible_Escala(4000.5f, 2));
    // The same range asked as a zoom, and as an integer zoom at the cached level 16 and at level 2.
    EXPECT_TRUE(c->Visible_Zoom(1.0f / 1000, 0));
    // A zoom is the inverse of a scale, so 1/1001 is scale 1001, just past the maximum.
    EXPECT_FALSE(c->Visible_Zoom(1.0f / 1001, 0));
    // At level 16 the threshold is 65536 / 1000 = 65.5, kept as the integer 65. Zoom 65 therefore
    // passes and 64 does not.
    EXPECT_TRUE(c->Visible_Nivel(65, 16));
    EXPECT_FALSE(c->Visible_Nivel(64, 16));
    // A minimum of 0.00001 or less is none; above it, smaller scales hide the layer.
    c->escala_min = 0.00001f;
    c->Recalcula_Escalas();
    EXPECT_TRUE(c->Visible_Escala(0.000001f, 0));
    c->escala_min = 10;
    c->Recalcula_Escalas();
    EXPECT_FALSE(c->Visible_Escala(9, 0));
    EXPECT_TRUE(c->Visible_Escala(10, 0));
    // A hidden parent layer hides its sub-layers.
    TCapaPolilineas* s = Nueva(c->Crea_Subcapas(), 2);
    // The scale 100 lies within the parent's range of 10 to 1000, so what hides the sub-layer
    // below is the parent's state and not its limits.
    EXPECT_TRUE(s->Visible_Escala(100, 0));
    c->Set_Flag(bVisible, false);
    EXPECT_FALSE(s->Visible_Escala(100, 0));
    // Restored before the next check, so that mostrada alone decides it. The flag and mostrada
    // each hide the sub-layers on their own.
    c->Set_Flag(bVisible, true);
    c->mostrada = false;
    EXPECT_FALSE(s->Visible_Escala(100, 0));
}

// Numbers of a layer file beyond what their fields hold saturate, as a tiny minimum scale does in
// the zoom thresholds.
TEST_F(Capas, OutOfRangeNumbersSaturate) {
    TCapasPolilineasMain l;
    // The seventh value is the opacity as a fraction, stored times 255 in 16 bits, and the ninth
    // the pen width in 32 bits. Wrapping round would turn a huge value into an arbitrary one. The
    // third line sits on the edge: 128.5 x 255 = 32767.5 gives 32767.
    ASSERT_TRUE(Lee_Clay(l, "<Layers>\nL1=1,Big,255,65280,1,1500,10000000000,0,1000000000000,3.5\n"
                            "L2=2,Small,255,65280,1,1500,-10000000000,0,-1000000000000,3.5\n"
                            "L3=3,Edge,255,65280,1,1500,128.5,0,2147483647.5,3.5\n</Layers>\n"));
    const struct {
        int16_t alfa;
        int32_t pluma;
    } esperados[] = {{INT16_MAX, INT32_MAX}, {INT16_MIN, INT32_MIN}, {32767, INT32_MAX}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(l.Capa(i), nullptr);
        EXPECT_EQ(l.Capa(i)->dia.Alpha_Relleno, esperados[i].alfa);
        EXPECT_EQ(l.Capa(i)->dia.Ancho_Pluma, esperados[i].pluma);
    }
    TCapasPolilineas m;
    TCapaPolilineas* c = Nueva(m, 1);
    // Just above the 0.00001 that counts as no minimum, so a threshold is worked out: 65536 /
    // 0.00002 is about 3.3 thousand million, more than 32 bits with sign can hold.
    c->escala_min = 0.00002f;
    c->escala_max = 0.00002f;
    c->Recalcula_Escalas();
    EXPECT_EQ(c->umbral_min, INT32_MAX);
    EXPECT_EQ(c->umbral_max, INT32_MAX);
}

TEST_F(Capas, NightEditChangesOnlyTheNightStyle) {
    TCapasPolilineas l;
    TCapaPolilineas* c = Nueva(l, 1);
    // Both styles start with the same colour, so a write that reached the wrong one, or both,
    // would show.
    c->dia.Color_Linea = TColorIG(0x10u);
    c->noche.Color_Linea = TColorIG(0x10u);
    Config_EscribeInt("Windows", "Vision_Nocturna", 1);
    TValCampo v;
    v.SetDouble(0x123456);
    DString e;
    // The field number is the same by day and by night. The configuration decides which of the two
    // styles the edit reaches.
    ASSERT_TRUE(c->Modifica_Campo_Global2(1103, v, e));
    EXPECT_EQ(c->noche.Color_Linea.Palabra(), 0x123456u);
    EXPECT_EQ(c->dia.Color_Linea.Palabra(), 0x10u);
    EXPECT_EQ(c->GetEstilo_DiaNoche(), &c->noche);
    // The setting is read on each call: the style in force changes without touching the layer.
    Config_EscribeInt("Windows", "Vision_Nocturna", 0);
    EXPECT_EQ(c->GetEstilo_DiaNoche(), &c->dia);
    // The id is not editable through the fields; field 1115 answers nothing.
    EXPECT_FALSE(c->Modifica_Campo_Global2(1101, v, e));
    TParamsRetValCampo p;
    EXPECT_FALSE(c->Retorna_Val_Campo_Global2(1115, v, p));
    // A text is written although the call returns false, so the return value, not an empty text,
    // tells that there is no answer.
    EXPECT_STREQ(v.texto.c_str(), "Internal Error");
    // The line style of an index without a name shows the number.
    c->dia.Estilo_Pluma = 7;
    EXPECT_TRUE(c->Retorna_Val_Campo_Global2(1111, v, p));
    EXPECT_STREQ(v.texto.c_str(), "7");
}

TEST_F(Capas, NewIdMaximumScaleAndDefaultNames) {
    TCapasPolilineas l;
    Nueva(l, 1);
    TCapaPolilineas* b = Nueva(l, 2);
    // Leaves a gap at 3 and places id 4 in a sub-list, so the new id has to come from the lowest
    // number free in the whole tree. Asking the sub-list gives the same 3, which keeps ids unique
    // across levels.
    Nueva(b->Crea_Subcapas(), 4);
    EXPECT_EQ(l.Nuevo_Id(), 3);
    EXPECT_EQ(b->subcapas->Nuevo_Id(), 3);
    EXPECT_NE(l.Busca_Capa_Id(4), nullptr);
    // The relation runs one way: 4 lies within 2, but 2 does not lie within 4.
    EXPECT_TRUE(l.Busca_Capa_Id(4)->Es_O_Dentro_De(2));
    EXPECT_FALSE(l.Busca_Capa_Id(2)->Es_O_Dentro_De(4));

    l.Busca_Capa_Id(1)->escala_max = 500;
    l.Busca_Capa_Id(4)->escala_max = 2000;
    // The largest limit of the tree, sub-layers included: 2000 comes from layer 4, inside layer 2.
    EXPECT_FLOAT_EQ(l.Escala_Maxima(), 2000);
    // One negative limit is enough to make the answer for the whole tree -1, however large the
    // other limits are.
    l.Busca_Capa_Id(2)->escala_max = -1;
    EXPECT_FLOAT_EQ(l.Escala_Maxima(), -1.0f);
    TCapasPolilineas vacia;
    // An empty list answers a tiny positive scale, which cannot be mistaken for 0 or for the -1
    // above.
    EXPECT_FLOAT_EQ(vacia.Escala_Maxima(), 1e-7f);

    // A layer without a name shows one chosen by its id: 9000 and 3090 have theirs, 42 has none
    // and shows an empty text.
    TCapaPolilineas* d = Nueva(l, 9000);
    EXPECT_STREQ(d->Nombre_Mostrado().c_str(), "Layers 18");
    d->id = 42;
    EXPECT_STREQ(d->Nombre_Mostrado().c_str(), "");
    d->id = 3090;
    EXPECT_STREQ(d->Nombre_Mostrado().c_str(), "Layers 8");

    // Find or create by display name: found anywhere in the tree, else new with the next free id.
    EXPECT_EQ(l.Busca_o_Crea_Capa("Layers 8", true, 0, nullptr, nullptr, 1.0f, -1), 3090);
    const uint32_t rojo = 0xFF;
    // No layer shows this name, so one is created. Ids 1, 2, 4 and 3090 are taken, which makes 3
    // the lowest free one.
    const int32_t n = l.Busca_o_Crea_Capa("Nueva", false, 300, &rojo, nullptr, 0.5f, -1);
    EXPECT_EQ(n, 3);
    TCapaPolilineas* c = l.Busca_Capa_Id(n);
    // The opacity is cut, not rounded: 0.5 x 255 = 127.5 gives 127.
    EXPECT_EQ(c->dia.Alpha_Relleno, 127);
    EXPECT_EQ(c->dia.Color_Linea.Palabra(), 0xFFu);
    EXPECT_FALSE(c->Flag(bVisible));

    // Selection marks exactly one layer of the tree and makes it visible.
    l.Selecciona_Capa(l.Busca_Capa_Id(4));
    // The selected layer is a sub-layer, and these two calls look at the top level alone. The
    // first argument asks for the first layer, id 1, in place of -1 when nothing is found there,
    // and the second extends the search to sub-layers.
    EXPECT_EQ(l.Id_Seleccionada(false, false), -1);
    EXPECT_EQ(l.Id_Seleccionada(true, false), 1);
    EXPECT_EQ(l.Id_Seleccionada(false, true), 4);
}

TEST_F(Capas, BinaryVersionsFifteenSixteenAndEighteenRead) {
    // One version for each shape of the header: none in 15, languages in 16, and size, external
    // name and languages in 18.
    for (uint32_t v : {15u, 16u, 18u}) {
        Escribe(Ruta("v.clayb"), Fichero(v, 2));
        TCapasPolilineasMain l;
        DString e;
        ASSERT_TRUE(l.Lee_Fichero_Clayb(TStringNomFitx(Ruta("v.clayb").c_str()), e, nullptr, nullptr))
            << v << " " << e.c_str();
        ASSERT_EQ(l.Num_Capas(), 2) << v;
        const TCapaPolilineas* c = l.Capa(0);
        EXPECT_EQ(c->id, 10);
        EXPECT_STREQ(c->nombre.nom_total(), "L0");
        EXPECT_EQ(c->dia.Alpha_Relleno, 127);
        EXPECT_EQ(c->dia.Ancho_Pluma, 3);
        EXPECT_FLOAT_EQ(c->escala_min, 0.5f);
        EXPECT_EQ(c->atributo_1117, 7);
        EXPECT_EQ(c->atributo_1120, -1);
        // What a version does not store gets a default: no elements before 17, and before 18 the
        // night line takes the day colour, 0x112233.
        EXPECT_EQ(c->num_elementos, v > 16 ? 42u : 0u);
        EXPECT_EQ(c->noche.Color_Linea.Palabra(), v > 17 ? 0x010203u : 0x112233u);
        // The id 11 at the end of the list picks the second record. Older header-less files must
        // keep their selection as well.
        EXPECT_TRUE(l.Capa(1)->seleccionada);
        EXPECT_FALSE(c->seleccionada);
        EXPECT_STREQ(l.idiomas.codigos.c_str(), v >= 16 ? "en,es" : "");
    }
}

TEST_F(Capas, WriteThenReadKeepsNestingAndSelection) {
    TCapasPolilineasMain l;
    l.idiomas.codigos = "en,es";
    TCapaPolilineas* a = Nueva(l, 5, "Alfa|Alfa es");
    // nombre_raw keeps the name in all languages and is what must survive the round trip, while
    // the name shown is the part for one language.
    a->nombre_raw = "Alfa|Alfa es";
    a->escala_max = 2500;
    a->noche.Color_Relleno = TColorIG(0xABCDEFu);
    TCapaPolilineas* b = Nueva(a->Crea_Subcapas(), 6, "Beta");
    Nueva(b->Crea_Subcapas(), 7, "Gamma");
    Nueva(l, 8, "Delta")->seleccionada = true;
    DString e;
    const TStringNomFitx f(Ruta("r.clayb").c_str());
    ASSERT_TRUE(l.GravateComo(f, e, nullptr, nullptr)) << e.c_str();
    // The size field counts what follows it: the whole file less the version and itself.
    const std::string bytes = Contenido(Ruta("r.clayb"));
    uint32_t tam = 0;
    // The size sits after the four bytes of the version. It is copied in the machine's own byte
    // order, which agrees with the file on a little-endian machine.
    std::memcpy(&tam, bytes.data() + 4, 4);
    EXPECT_EQ(tam, bytes.size() - 8);
    // New files carry version 18, 0x12. The length is given because the zeros would otherwise end
    // the literal after its first byte.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x12\0\0\0", 4));

    TCapasPolilineasMain r;
    ASSERT_TRUE(r.Lee(f, e, nullptr)) << e.c_str();
    EXPECT_EQ(Arbol(r), "5:0:Alfa 6:5:Beta 7:6:Gamma 8:0:Delta ");
    EXPECT_STREQ(r.Capa(0)->nombre_raw.c_str(), "Alfa|Alfa es");
    EXPECT_EQ(r.Capa(0)->noche.Color_Relleno.Palabra(), 0xABCDEFu);
    EXPECT_EQ(r.Id_Seleccionada(false, false), 8);
    // Reading also records the path as the list's own name.
    EXPECT_STREQ(r.nombre.nom_total(), f.nom_total());
    // Another extension is refused both ways.
    EXPECT_FALSE(l.GravateComo(TStringNomFitx(Ruta("r.clay").c_str()), e, nullptr, nullptr));
    // Cleared so that the message checked below comes from the read and not from the refused
    // write.
    e = "";
    EXPECT_FALSE(r.Lee(TStringNomFitx(Ruta("r.clay").c_str()), e, nullptr));
    EXPECT_STREQ(e.c_str(), ("Mapas 24 " + Ruta("r.clay")).c_str());
}

TEST_F(Capas, DamagedBinaryFilesAreRefused) {
    struct Caso {
        std::string bytes;
        const char* error;
    };
    // Nesting deeper than 32 lists: each record opens a sub-list of one record.
    Bytes hondo;
    for (int i = 0; i < 40; ++i) {
        // Version 15 needs no header, so the same list layout can be nested directly. Forty levels
        // go past the limit before the bytes run out.
        hondo.u32(15).u32(1);
        // The closing 1 is the sub-list byte, so the next list starts right after it, ahead of the
        // remaining fields of this record.
        hondo.u32(i).u32(0).u32(0).u8(1).f64(0).str("x").f64(1).u8(0).u8(1).f64(0).u16(0).f64(0).str("").u8(0).f32(0).u32(0).u8(1);
    }
    // In order: a version above 18, a count of 100001 with no records behind it, external names
    // that climb out of the folder or are absolute, a file cut short, version 0 and too deep a
    // nesting. The cut at 40 bytes falls inside the first record's opacity, which spans bytes 34
    // to 41.
    const Caso casos[] = {
        {Fichero(19, 1), "DuvidAZI 49"},
        {Fichero(18, 0, "", 100001), kErrorCapasCorrupto},
        {Fichero(18, 1, "../x.clayb"), "Error: Layer file corrupted: ../x.clayb"},
        {Fichero(18, 1, "/tmp/x.clayb"), "Error: Layer file corrupted: /tmp/x.clayb"},
        {Fichero(15, 3).substr(0, 40), kErrorCapasCorrupto},
        {Bytes().u32(0).b, kErrorCapasCorrupto},
        {hondo.b, kErrorCapasCorrupto},
    };
    for (const Caso& c : casos) {
        Escribe(Ruta("d.clayb"), c.bytes);
        TCapasPolilineasMain l;
        DString e;
        EXPECT_FALSE(l.Lee(TStringNomFitx(Ruta("d.clayb").c_str()), e, nullptr)) << c.error;
        EXPECT_STREQ(e.c_str(), c.error);
    }
    DString e;
    TCapasPolilineasMain l;
    // A file that cannot be opened gets a message of its own with the path, distinct from that of
    // a corrupted one.
    EXPECT_FALSE(l.Lee(TStringNomFitx(Ruta("no.clayb").c_str()), e, nullptr));
    EXPECT_STREQ(e.c_str(), ("DuvidAZI 50 " + Ruta("no.clayb")).c_str());
}

TEST_F(Capas, TextBlockWithNestingLanguagesAndShortLines) {
    Config_EscribeInt("General", "num_idioma", 1);  // "es"
    TCapasPolilineasMain l;
    // Commas separate the values, so a name writes its own as "^", and "|" separates its languages
    // in the order of the Languages line.
    ASSERT_TRUE(Lee_Clay(l, "<Layers>\n"
                            "<Style>\nLanguages=en,es\nPoiImages=x\n</Style>\n"
                            "L1=1,First^ one|Primera^ una ,255,65280,1,1500,0.5,0,2,3.5\n"
                            "<Layers>\n"
                            "  L2=2,Sub,1,2,0,0,1,0,1,0,20,,3,1,50.5,9,0,12,1,0000000A0000000B,5,7.5,100,200\n"
                            "</Layers>\n"
                            "L3=3\n"
                            "; a comment\n"
                            "L4=,Sin id ; trailing comment\n"
                            "X5=5,Ignored\n"
                            "</Layers>\n"
                            "L6=6,After the end\n"));
    // Six entries give three layers. L3 has no name and is dropped, L4 has no id and gets 9000, X5
    // does not start with L, and L6 comes after the closing tag of the outer block, where reading
    // ends. Text after ";" is cut off.
    EXPECT_EQ(Arbol(l), "1:0:Primera, una 2:1:Sub 9000:0:Sin id ");
    const TCapaPolilineas* a = l.Capa(0);
    EXPECT_STREQ(a->nombre_raw.c_str(), "First, one|Primera, una");
    EXPECT_EQ(a->dia.Color_Linea.Palabra(), 255u);
    EXPECT_EQ(a->dia.Color_Relleno.Palabra(), 65280u);
    EXPECT_FLOAT_EQ(a->escala_max, 1500);
    EXPECT_EQ(a->dia.Alpha_Relleno, 127);
    EXPECT_EQ(a->dia.Ancho_Pluma, 2);
    EXPECT_FLOAT_EQ(a->dia.Ancho_Metros, 3.5f);
    EXPECT_FLOAT_EQ(a->escala_min, 0);  // ten fields keep the default minimum
    // A line without night colours copies the day ones. The long line gives its own in the last
    // two values, 100 and 200, and its day colours stay as they were.
    EXPECT_EQ(a->noche.Color_Linea.Palabra(), 255u);
    EXPECT_STREQ(l.path_iconos.c_str(), "x");
    const TCapaPolilineas* s = a->subcapas->Capa(0);
    EXPECT_FALSE(s->Flag(bVisible));
    EXPECT_FLOAT_EQ(s->escala_min, 20);
    EXPECT_EQ(s->clase_ruta, 1);
    EXPECT_EQ(s->atributo_1117, 9);
    EXPECT_EQ(s->atributo_1118, 0);
    EXPECT_EQ(s->num_elementos, 12u);
    // The sixteen hexadecimal digits hold two masks: the first eight are mascara_b (0xA) and the
    // last eight mascara_a (0xB).
    EXPECT_EQ(s->mascara_b, 0xAu);
    EXPECT_EQ(s->mascara_a, 0xBu);
    EXPECT_EQ(s->atributo_1120, 5);
    EXPECT_FLOAT_EQ(s->altura, 7.5f);
    EXPECT_EQ(s->noche.Color_Linea.Palabra(), 100u);
    EXPECT_EQ(s->noche.Color_Relleno.Palabra(), 200u);
    EXPECT_EQ(s->dia.Color_Linea.Palabra(), 1u);
    EXPECT_TRUE(s->min_activa);
    // The first language when the current one is not listed.
    Config_EscribeInt("General", "num_idioma", 2);
    TCapasPolilineasMain m;
    // The outer block may be missing: a layer line at the top level is read just the same.
    ASSERT_TRUE(Lee_Clay(m, "<Style>\nLanguages=en,es\n</Style>\nL1=1,A|B\n"));
    EXPECT_EQ(Arbol(m), "1:0:A ");
}

TEST_F(Capas, TextNestingStopsAtItsDepthLimit) {
    std::string t;
    // Each layer line is followed by a block of its own, so every layer is the only child of the
    // one before it.
    for (int i = 0; i < 40; ++i) t += "L=" + std::to_string(i + 1) + ",n\n<Layers>\n";
    for (int i = 0; i < 40; ++i) t += "</Layers>\n";
    t += "L=99,last\n";
    TCapasPolilineasMain l;
    ASSERT_TRUE(Lee_Clay(l, t));
    // Todas flattens the tree into this list, which is created with false because the layers still
    // belong to l.
    VectorP<TCapaPolilineas> v(10, 10, false);
    l.Todas(v);
    // The nest contributes as many layers as the depth limit, and the one more is layer 99. It is
    // reached because the closing tags of blocks that were too deep do not end the reading early.
    EXPECT_EQ(v.Num_Elem(), kMaxProfundidadCapas + 1);
    EXPECT_EQ(v[v.Num_Elem() - 1].id, 99);
}

TEST_F(Capas, PersonalPoisAreWrittenButNotRegistered) {
    VectorP<TCapasPolilineasMain> registro(4, 4, true);
    auto* personal = new TCapasPolilineasMain();
    Nueva(*personal, 1, "P");
    personal->fichero_externo = Ruta(kNombrePersonalPOIs).c_str();
    DString e;
    // The list is written to the path in fichero_externo. The registry stays empty afterwards, so
    // the test still owns the object and deletes it.
    ASSERT_TRUE(TCapasPolilineasMain::Guarda_Capas(registro, *personal, e)) << e.c_str();
    EXPECT_FALSE(Contenido(Ruta(kNombrePersonalPOIs)).empty());
    EXPECT_EQ(registro.Num_Elem(), 0);
    delete personal;

    auto* otra = new TCapasPolilineasMain();
    Nueva(*otra, 2, "Q");
    otra->fichero_externo = Ruta("shared.clayb").c_str();
    // After this call the registry owns the list, with one reference, so the test does not delete
    // it.
    ASSERT_TRUE(TCapasPolilineasMain::Guarda_Capas(registro, *otra, e));
    ASSERT_EQ(registro.Num_Elem(), 1);
    EXPECT_EQ(otra->referencias, 1);
    EXPECT_STREQ(otra->nombre.nom_total(), Ruta("shared.clayb").c_str());
    // The last holder lets go: the purge deletes it.
    EXPECT_TRUE(TCapasPolilineasMain::Libera_Compartida(registro, otra));
    // Letting go lowers the count, and the deletion waits for this call. The pointer otra is
    // invalid from here on.
    TCapasPolilineasMain::Purga_Registro(registro);
    EXPECT_EQ(registro.Num_Elem(), 0);
    TCapasPolilineasMain ajena;
    // A list that was never registered is refused. It lives on the stack, so the registry must not
    // take charge of it.
    EXPECT_FALSE(TCapasPolilineasMain::Libera_Compartida(registro, &ajena));
}

TEST_F(Capas, TwoCarriersShareOneExternalLayerFile) {
    // The external file, and two carriers whose embedded blocks name it.
    TCapasPolilineasMain ext;
    Nueva(ext, 3, "Externa");
    DString e;
    ASSERT_TRUE(ext.GravateComo(TStringNomFitx(Ruta("comun.clayb").c_str()), e, nullptr, nullptr));
    // The bytes after the block show where the reader stops: a block that is skipped has to be
    // passed over by exactly its size.
    Escribe(Ruta("mapa.bin"), Fichero(18, 1, "comun.clayb") + "TAIL");
    VectorP<TCapasPolilineasMain> registro(4, 4, true);
    TCapasPolilineasMain* listas[2] = {new TCapasPolilineasMain(), new TCapasPolilineasMain()};
    // Taken by reference because the call may replace the pointer, and the array has to end up
    // with the shared object.
    for (TCapasPolilineasMain*& l : listas) {
        TFicheroKVX f;
        ASSERT_TRUE(f.Abre(Ruta("mapa.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO, nullptr));
        ASSERT_TRUE(TCapasPolilineasMain::Lee_Bloque_Compartido(registro, f, TStringNomFitx(Ruta("mapa.bin").c_str()),
                                                                l, e, nullptr, nullptr))
            << e.c_str();
        // The embedded block was skipped: what follows it is next.
        char cola[4] = {};
        ASSERT_TRUE(f.LeeBytes(cola, 4));
        EXPECT_EQ(std::string(cola, 4), "TAIL");
    }
    // The second carrier gets the object loaded for the first, counted twice and registered once.
    // Its layer is the one from the external file, not the embedded "L0".
    EXPECT_EQ(listas[0], listas[1]);
    ASSERT_EQ(registro.Num_Elem(), 1);
    EXPECT_EQ(listas[0]->referencias, 2);
    EXPECT_EQ(Arbol(*listas[0]), "3:0:Externa ");
    // Without the external file the embedded block itself is read.
    TCapasPolilineasMain* sola = new TCapasPolilineasMain();
    Escribe(Ruta("otro.bin"), Fichero(18, 1, "falta.clayb"));
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("otro.bin").c_str(), ABRE_LECTURA | ABRE_BINARIO, nullptr));
    ASSERT_TRUE(TCapasPolilineasMain::Lee_Bloque_Compartido(registro, f, TStringNomFitx(Ruta("otro.bin").c_str()),
                                                            sola, e, nullptr, nullptr));
    EXPECT_EQ(Arbol(*sola), "10:0:L0 ");
    // The external name is resolved against the carrier's folder and kept even though that file
    // does not exist.
    EXPECT_STREQ(sola->fichero_externo.c_str(), Ruta("falta.clayb").c_str());
    // Read from the embedded block and not shared, so the test deletes it, whereas the shared list
    // is left to the registry.
    delete sola;
}

}  // namespace

namespace {

TEST_F(Capas, DumpOfATextFileAndOfItsConvertedBinaryAgree) {
    Escribe(Ruta("m.clay"), "L1=1,Roads,255,65280,1,1500,1,0,2,0,10\n<Layers>\nL2=2,Small roads,1,2,0,0,1,0,1,0,20,\n"
                            "</Layers>\nL3=3,Rivers\n");
    // Starts at a failing value, so that a command that never ran cannot pass for a success.
    int estado = -1;
    const std::string texto = Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("m.clay") + "'", &estado);
    ASSERT_EQ(estado, 0);
    // The columns are id, depth, name, minimum and maximum scale, line and fill colours in
    // hexadecimal and visibility, with "-" for no limit. L1 gives 10 as its eleventh and last
    // value and shows no minimum, while L2, whose trailing comma adds a twelfth, shows 20.000.
    EXPECT_EQ(texto,
              "layer\t1\t0\tRoads\t-\t1500.000\t000000FF\t0000FF00\t1\n"
              "layer\t2\t1\tSmall roads\t20.000\t-\t00000001\t00000002\t0\n"
              "layer\t3\t0\tRivers\t-\t-\tFFFFFFFF\tFFFFFFFF\t1\n");
    Ejecuta(QUORV_DIST "/quorv elem convert '" + Ruta("m.clay") + "' '" + Ruta("m.clayb") + "'", &estado);
    ASSERT_EQ(estado, 0);
    EXPECT_EQ(Contenido(Ruta("m.clayb")).substr(0, 4), std::string("\x12\0\0\0", 4));
    // Comparing with the dump of the text file proves that ids, nesting, names, limits, colours
    // and visibility survive the conversion.
    EXPECT_EQ(Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("m.clayb") + "'", &estado), texto);
    EXPECT_EQ(estado, 0);
    Escribe(Ruta("bad.clayb"), "\x13\0\0\0");
    // The error output is discarded, since a message is expected here and the exit status is what
    // counts.
    Ejecuta(QUORV_DIST "/quorv elem dump '" + Ruta("bad.clayb") + "' 2>/dev/null", &estado);
    EXPECT_NE(estado, 0);
}

}  // namespace
