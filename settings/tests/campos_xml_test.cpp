// The element field definitions of "properties.cxml" and the offered field sets.
#include <filesystem>

#include "settings/config/config.h"
#include "settings/fields/campos_xml.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

// The definitions are read on the first query, not when TCamposXML is built, so a test can put
// "properties.cxml" in place at the moment it needs. Registered fields get their ids at run time,
// so tests compare those with each other and not with fixed numbers.
class CamposXML : public VocabularioPrueba {
  protected:
    static std::vector<int> Ids(const TCampos& c) {
        std::vector<int> r;
        for (int i = 0; i < c.Numero(); ++i) r.push_back(c[i].id);
        return r;
    }
    void Copia_Fixture() {
        // copy_file fails when the target exists, so a test has to remove the file before it
        // copies it a second time.
        std::filesystem::copy_file(std::string(QUORV_TEST_DATA) + "/properties.cxml", Ruta("properties.cxml"));
    }
};

TEST_F(CamposXML, ChoosesDefinitionsAndAnswersTheirFields) {
    Copia_Fixture();
    TCamposXML d;
    TCampos a;
    // This first query loads the file; the number of definitions is known only after it.
    ASSERT_TRUE(d.Obten_Campos(a, 2, 0, "gpx ext1 data"));
    ASSERT_EQ(d.Num_Definiciones(), 3);
    ASSERT_EQ(a.Numero(), 2);  // field 730 dropped with its child
    EXPECT_EQ(a[0].id, 1);
    const int profundidad = a[1].id;
    EXPECT_GE(profundidad, kPrimerCampoRegistrado);
    EXPECT_EQ(Magnitud_Campo(profundidad), 1);

    // Another text, and a null one, take the catch-all after it.
    for (const char* ext : {"other", static_cast<const char*>(nullptr)}) {
        // The cast gives both entries one type, which the list needs for its deduction.
        TCampos b;
        ASSERT_TRUE(d.Obten_Campos(b, 2, 0, ext));
        ASSERT_EQ(b.Numero(), 4);
        EXPECT_EQ(b[0].id, 1);
        EXPECT_EQ(b[1].id, 3);
        EXPECT_EQ(d.Campo_Principal(2, 0, ext), 3);  // the later "main" wins
        EXPECT_EQ(d.Campo_Icono(2, 0, ext), 3);
        const int grupo = b[2].id;
        DString n, e;
        int tipo = 0, elem = 0;
        ASSERT_TRUE(Datos_Campo_Registrado(grupo, n, e, tipo, elem));
        EXPECT_EQ(tipo, kMagnitudGrupo);
        EXPECT_EQ(elem, -1);
        EXPECT_EQ(std::string(n.c_str()).rfind("Auto::", 0), 0u);
        TCampos s;
        // A group is a registered field with an "Auto::" name. Its children are asked for
        // separately, through a TDatosCampo that carries the group's id; field 1 is no group, so
        // the same call below answers false.
        TDatosCampo g(grupo);
        ASSERT_TRUE(d.Obten_SubCampos(g, s, 2, 0, ext));
        ASSERT_EQ(s.Numero(), 3);
        EXPECT_EQ(s[0].id, profundidad);  // the same registry name shares the id
        EXPECT_NE(s[1].id, b[3].id);      // two unnamed fields are two fields
        EXPECT_EQ(s[2].id, 7);
        TCampos sin;
        EXPECT_FALSE(d.Obten_SubCampos(TDatosCampo(1), sin, 2, 0, ext));
        TCampos o;
        // The order list may name a field that sits inside a group: here the second is the group's
        // first child.
        ASSERT_TRUE(d.Obten_Campos_Orden(o, 2, 0, ext));
        EXPECT_EQ(Ids(o), (std::vector<int>{1, profundidad}));
    }
    EXPECT_EQ(d.Campo_Icono(2, 0, "ext1"), -1);
    EXPECT_EQ(d.Campo_Principal(2, 0, "ext1"), 1);
    // A definition without "type" is of type 0; child elements stand for attributes.
    TCampos t;
    ASSERT_TRUE(d.Obten_Campos_Orden(t, 0, 4, nullptr));
    EXPECT_EQ(Ids(t), std::vector<int>{9});
    TCampos ninguno;
    // No definition fits this pair of numbers, so the answer is false and the list stays empty;
    // the single-field queries give -1 instead.
    EXPECT_FALSE(d.Obten_Campos(ninguno, 2, 1, nullptr));
    EXPECT_EQ(ninguno.Numero(), 0);
    EXPECT_EQ(d.Campo_Principal(5, 0, nullptr), -1);

    // Read once: deleting the file and emptying change nothing for the run.
    std::filesystem::remove(Ruta("properties.cxml"));
    TCampos c;
    EXPECT_TRUE(d.Obten_Campos(c, 2, 0, nullptr));
    // Vacia drops the definitions but not the fact that the file was read, so copying the file
    // back does not bring them to life again.
    d.Vacia();
    EXPECT_FALSE(d.Obten_Campos(c, 2, 0, nullptr));
    Copia_Fixture();
    EXPECT_FALSE(d.Obten_Campos(c, 2, 0, nullptr));
}

TEST_F(CamposXML, MissingOrBrokenFileDefinesNothing) {
    // The elements are not closed. The failed read still counts as loaded, with no definitions.
    Escribe(Ruta("properties.cxml"), "<QuorvGPSPropertiesDef><ElementProperties type=\"2\">");
    TCamposXML d;
    TCampos c;
    EXPECT_FALSE(d.Obten_Campos(c, 2, 0, nullptr));
    EXPECT_TRUE(d.Cargado());
    EXPECT_EQ(d.Num_Definiciones(), 0);
}

TEST_F(CamposXML, MapDefinitionFromAnOpenFile) {
    // Text follows the closing tag, as when the definition is part of a larger open file; it must
    // not disturb the reading.
    Escribe(Ruta("m.txt"), "<Properties type=\"2\"><Property field=\"12\" icon=\"1\"/></Properties>\nrest");
    TFicheroKVX f;
    ASSERT_TRUE(f.Abre(Ruta("m.txt").c_str(), ABRE_LECTURA | ABRE_TEXTO));
    // Put there so that the count of 1 below proves something: this file has definitions that
    // would raise it.
    Copia_Fixture();
    TCamposXML d;
    DString e;
    ASSERT_TRUE(d.Lee_Propiedades(f, e)) << e.c_str();
    // The definition says type 2, yet a query for type 8 gets its icon field as well.
    EXPECT_EQ(d.Campo_Icono(8, 0, nullptr), 12);
    EXPECT_EQ(d.Num_Definiciones(), 1);  // "properties.cxml" is never loaded into it
    TFicheroKVX g;
    Escribe(Ruta("n.txt"), "<Properties");
    ASSERT_TRUE(g.Abre(Ruta("n.txt").c_str(), ABRE_LECTURA | ABRE_TEXTO));
    EXPECT_FALSE(d.Lee_Propiedades(g, e));
}

class CamposOfrecidos : public VocabularioPrueba {};

TEST_F(CamposOfrecidos, MovingMapSetsByMask) {
    Idioma({}, true);
    TCampos l;
    l.Set_Campos_Disponibles_MovingMap(0);
    EXPECT_EQ(l.Numero(), 0);
    // The argument is a mask: 1 is the basic set, 2 the advanced one, 3 both, and 0 leaves the
    // list empty.
    l.Set_Campos_Disponibles_MovingMap(1);
    EXPECT_EQ(l.Numero(), 31);
    for (int i = 1; i < l.Numero(); ++i) {
        DString a, b;
        Nombre_Campo(l[i - 1].id, a);
        Nombre_Campo(l[i].id, b);
        EXPECT_LE(std::strcmp(a.c_str(), b.c_str()), 0);
    }
    // A registered field with element type 12 joins the advanced set only, so mask 2 gives 33 + 1
    // = 34 and mask 3 gives 31 + 33 + 1 = 65.
    const int movil = Registra_Campo("Prueba::MovingMap", "Moving", 20, 12);
    l.Set_Campos_Disponibles_MovingMap(1);
    EXPECT_LT(l.Busca(movil), 0);
    l.Set_Campos_Disponibles_MovingMap(2);
    EXPECT_EQ(l.Numero(), 34);
    EXPECT_GE(l.Busca(movil), 0);
    l.Set_Campos_Disponibles_MovingMap(3);
    EXPECT_EQ(l.Numero(), 31 + 33 + 1);

    // An empty advanced setting gives the built-in list with the distances to points of interest.
    Config_EscribeString("Campos", "Fields_List_Adv2", "");
    Config()->Fields_List_Adv2 = "";
    l.Set_Campos_Disponibles_MovingMap(2);
    EXPECT_EQ(l.Numero(), 55 + 1);
    EXPECT_LT(l.Busca(367), 0);
    Config_EscribeString("TiempoReal", "DistToNext_Poi_Types", "fuel,food");
    TCampos m;
    m.Set_Campos_Disponibles_MovingMap(2);
    // Two types in the setting add two fields, 367 and 368, to the 55 built-in ones; the last 1 is
    // the registered field.
    EXPECT_EQ(m.Numero(), 55 + 2 + 1);
    EXPECT_GE(m.Busca(367), 0);
    EXPECT_GE(m.Busca(368), 0);
    EXPECT_LT(m.Busca(369), 0);
    Config()->Fields_List_Basic2 = "";
    m.Set_Campos_Disponibles_MovingMap(1);
    EXPECT_EQ(m.Numero(), 18);
}

TEST_F(CamposOfrecidos, ColourSetAppends) {
    Idioma();
    const int punto = Registra_Campo("Prueba::Punto", "Point", 20, kTipoPuntoTrack);
    TCampos l;
    l.Anyade(1);
    // Appends without clearing and without looking for duplicates: field 1 stays first, then come
    // twelve built-in fields and the registered track-point field. A second call adds the same 13
    // again, 27 in all.
    l.Set_Campos_Disponibles_Colorv();
    ASSERT_EQ(l.Numero(), 1 + 12 + 1);
    EXPECT_EQ(l[1].id, 6);
    EXPECT_EQ(l[12].id, 94);
    EXPECT_EQ(l[13].id, punto);
    l.Set_Campos_Disponibles_Colorv();
    EXPECT_EQ(l.Numero(), 1 + 2 * 13);
}

}  // namespace
