// Field values: the text of a value with its unit, value lists and the map-scale steps, agreement
// across a selection and the sort by field.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/elemento_gps.h"
#include "elements/tests/prueba_elementos.h"
#include "geodesy/punto_coord.h"
#include "graphics/colors/color_ig.h"
#include "settings/units/unidades.h"

namespace {

// Each test runs on an emptied configuration with its own units object, so a setting written by
// one test cannot change the texts expected by the next. The base set-up comes first, and TearDown
// undoes the steps in reverse, releasing the units while the base fixture is still up.
class Campos : public ElementosPrueba {
  protected:
    void SetUp() override {
        ElementosPrueba::SetUp();
        Config_Memoria_Vacia();
        Crea_Unidades();
    }
    void TearDown() override {
        Libera_Unidades();
        Config_Memoria_Vacia();
        ElementosPrueba::TearDown();
    }
};

// Each row fills a value, formats it in place and compares v.texto, which is both input and output
// of the call. The magnitude chooses the format, so the field number matters little in most rows.
TEST_F(Campos, TextsOfValues) {
    struct Caso {
        const char* que;
        TEnumCampo campo;
        TEnumTipoMagnitudes magnitud;
        double valor;
        int unidad;
        bool sin_convertir, con_unidad;
        int onroad;
        const char* texto;
    };
    // Colours keep red in the low byte: 0x123456 gives 0x56, 0x34, 0x12, that is 86,52,18. Times
    // change unit with size: 3600 s still reads "60 min", while 5000 / 3600 = 1.39 reads "1.4 h".
    // Headings drop their fraction (7.9 gives "007") and count the sign among the three characters
    // (-7 gives "-07").
    const Caso casos[] = {
        {"colour", 709, 14, 0x0000FF, 0, false, true, 0, "rgb=255,0,0"},
        {"colour, all three", 709, 14, 0x123456, 0, false, false, 0, "rgb=86,52,18"},
        {"yes", 1, 22, 1, 0, false, true, 0, "Yes"},
        {"no", 1, 22, 0.5, 0, false, true, 0, "No"},
        {"km off-road", 300, 8, 1234.0, 0, false, true, 0, "1.2 km"},
        {"km on-road", 300, 8, 12340.0, 0, false, true, 1, "12 km"},
        {"metres rounded up to hundreds", 300, 8, 760, 10, false, true, 0, "800 m"},
        {"metres down to hundreds", 300, 8, 740, 10, false, true, 0, "700 m"},
        {"metres to tens", 300, 8, 125, 10, false, true, 0, "120 m"},
        {"metres past 1000", 300, 8, 960, 10, false, true, 0, "1 km"},
        {"unconverted metres", 300, 8, 1234.0, 0, true, false, 0, "1234"},
        {"seconds", 302, 15, 90, 0, false, true, 0, "90 s"},
        {"minutes", 302, 15, 3600, 0, false, true, 0, "60 min"},
        {"hours, rounded", 302, 15, 5000, 0, false, true, 0, "1.4 h"},
        // Above 10 a speed has no decimals: rounded once, half away from zero.
        {"a speed rounds half up", 1, kMagVelocidad, 12.5, 0, true, false, 0, "13"},
        {"a speed rounds down", 1, kMagVelocidad, 12.49, 0, true, false, 0, "12"},
        {"a speed just below a whole", 1, kMagVelocidad, 12.89, 0, true, false, 0, "13"},
        {"a negative speed rounds away from zero", 1, kMagVelocidad, -12.5, 0, true, false, 0, "-13"},
        {"a slow speed keeps one decimal", 1, kMagVelocidad, 9.96, 0, true, false, 0, "10"},
        {"a slow speed rounds its decimal", 1, kMagVelocidad, 3.25, 0, true, false, 0, "3.3"},
        {"a text is left alone", 1, 32, 7, 0, false, true, 0, "given"},
        {"a heading in three digits", 1, 6, 7.9, 0, true, false, 0, "007"},
        {"a negative heading", 1, 6, -7, 0, true, false, 0, "-07"},
        // Values beyond the integers stop at the largest one instead of wrapping round.
        {"a heading beyond the integers", 1, 6, 1e300, 0, true, false, 0, "9223372036854775807"},
        {"a heading below the integers", 1, 6, -1e300, 0, true, false, 0, "-9223372036854775807"},
        {"a heading that is no number", 1, 6, std::nan(""), 0, true, false, 0, "000"},
        {"a colour beyond 32 bits", 709, 14, 1e300, 0, false, false, 0, "rgb=255,255,255"},
    };
    // Set before the loop because the converted distance rows with unit 0 expect kilometres (1234
    // gives "1.2 km"), while those with unit 10 expect metres, until 960 rounds up to "1 km".
    Unidades()->Cambia_Default_Unit(8, kUnidadKm);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Written for every row, not just the on-road one, since the setting outlives the
        // iteration and a 1 left behind would alter the distances that follow.
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", c.onroad);
        TValCampo v;
        v.valor = c.valor;
        v.unidad = c.unidad;
        // A non-empty starting text shows the difference between a magnitude that leaves the text
        // as it was and one that clears it.
        v.texto = "given";
        TParamsRetValCampo p;
        p.SinConvertir = c.sin_convertir;
        p.ConUnidad = c.con_unidad;
        TElementoGPS::Prepara_String_Campo_S(c.campo, v, p, c.magnitud);
        EXPECT_EQ(std::string(v.texto.c_str()), c.texto);
    }
}

// Field 2707 answers the file name without its folder and 2701 the whole path. A field this method
// does not handle returns false and must leave the caller's value untouched.
TEST_F(Campos, TheNameFieldsOfEveryElement) {
    TElementoGPS e(8, nullptr);
    e.nombre.Set_nom_total("/maps/a.map");
    TValCampo v;
    EXPECT_TRUE(e.Retorna_Val_Campo_Global1(2707, v, false, false));
    EXPECT_EQ(v.texto, "a.map");
    EXPECT_TRUE(e.Retorna_Val_Campo_Global1(2701, v, false, false));
    EXPECT_EQ(v.texto, "/maps/a.map");
    // Built with a number and a text that differ from the defaults, so that any write made before
    // the false return would be noticed.
    TValCampo intacto(3, "x", nullptr);
    EXPECT_FALSE(e.Retorna_Val_Campo_Global1(300, intacto, false, false));
    EXPECT_EQ(intacto.texto, "x");
    EXPECT_EQ(intacto.valor, 3);
}

// Copies the texts into standard strings, so whole lists can be compared at once and the result
// does not depend on the list's lifetime. Elements must not be null.
std::vector<std::string> Textos(VectorP<TValCampo>& l) {
    std::vector<std::string> t;
    for (int i = 0; i < l.Num_Elem(); ++i) t.push_back(l.Elem(i)->texto.c_str());
    return t;
}

// The list opens with a special entry of value 0, followed by twelve steps from coarse to fine,
// which is why the step checks below are shifted by one.
TEST_F(Campos, TheMapScaleListAndItsSteps) {
    TElementoGPS e(24, nullptr);
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(e.Get_Lista_Campo(nullptr, 706, l));
    ASSERT_EQ(l.Num_Elem(), 13);
    EXPECT_EQ(l.Elem(0)->valor, 0);
    EXPECT_EQ(l.Elem(0)->texto, "DuvidAZI 143");
    const double pasos[] = {500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};
    // The steps are compared with a tolerance because values such as 0.2 and 0.1 have no exact
    // binary form.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(l.Elem(i + 1)->valor, pasos[i], 1e-9) << i;
    // The ratio is the metres per pixel times 10000: 500 gives 1:5000000 and 0.1 gives 1:1000.
    // Decimals grow as the step gets finer: none at 500, one at 2, two from 1 down.
    EXPECT_EQ(Textos(l)[1], "500 m/pix   1:5000000");
    EXPECT_EQ(Textos(l)[8], "2.0 m/pix   1:20000");
    EXPECT_EQ(Textos(l)[9], "1.00 m/pix   1:10000");
    EXPECT_EQ(Textos(l)[12], "0.10 m/pix   1:1000");
    EXPECT_TRUE(e.Hay_Lista_Campo(706));

    // A current value and the map's own resolution come first; steps tell whether they are finer.
    VectorP<TValCampo> m(10, 10, true);
    // The current value 3.0 is not one of the fixed steps, so it gets an entry of its own right
    // after entry 0, with 3 x 10000 = 30000 as its ratio.
    Lista_Escalas_Mapa(nullptr, 3.0, m);
    EXPECT_EQ(Textos(m)[1], "3.0 m/pix   1:30000");
    DString t;
    // The scale is turned back into metres per pixel and compared with the resolution 2: 10000 is
    // 1.00, finer than 2, and gets text 145, while 50000 is 5, coarser, and gets text 144.
    Texto_Escala_Mapa(t, 10000, 2, false);
    EXPECT_EQ(t, "1.00 m/pix   1:10000 (DuvidAZI 145)");
    // Emptied before each further call, so that the text checked can come from that call alone.
    t = "";
    Texto_Escala_Mapa(t, 50000, 2, false);
    EXPECT_EQ(t, "5 m/pix   1:50000 (DuvidAZI 144)");
    t = "";
    // With the last argument true the ratio gives way to text 185, which marks the map's own
    // resolution.
    Texto_Escala_Mapa(t, 20000, 2, true);
    EXPECT_EQ(t, "2.0 m/pix   DuvidAZI 185");

    TValCampo v;
    v.valor = 0.5;
    // A value that matches a step takes the text of its list entry and returns true. One that
    // matches none, such as 7.25 below, returns false but still gets a plain number, "7".
    EXPECT_TRUE(e.GetValorStringCampo(706, v));
    EXPECT_EQ(v.texto, "0.50 m/pix   1:5000");
    TValCampo w;
    w.valor = 7.25;
    EXPECT_FALSE(e.GetValorStringCampo(706, w));
    EXPECT_EQ(w.texto, "7");
}

// Field 709 puts an extra entry, 16777215 (0xFFFFFF), ahead of the predefined colours, and field
// 708 offers the predefined colours alone. The colours are static data, so the test loads its own
// set first.
TEST_F(Campos, ColourAndChoiceLists) {
    TColoresIG::Lee_Predeterminados("0000FF,00FF00,FF0000");
    TElementoGPS e(2, nullptr);
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(e.Get_Lista_Campo(nullptr, 709, l));
    ASSERT_EQ(l.Num_Elem(), 1 + TColoresIG::num_colores_predeterminados);
    EXPECT_EQ(l.Elem(0)->valor, 16777215);
    EXPECT_EQ(l.Elem(0)->texto, "DuvidAZI 54");
    EXPECT_EQ(l.Elem(1)->valor, TColoresIG::predeterminados[0].Palabra());
    VectorP<TValCampo> otro(10, 10, true);
    ASSERT_TRUE(e.Get_Lista_Campo(nullptr, 708, otro));
    EXPECT_EQ(otro.Num_Elem(), TColoresIG::num_colores_predeterminados);
    VectorP<TValCampo> k(10, 10, true);
    ASSERT_TRUE(e.Get_Lista_Campo(nullptr, 160, k));
    EXPECT_EQ(Textos(k), (std::vector<std::string>{"1", "3", "5", "7"}));
    EXPECT_FALSE(e.Hay_Lista_Campo(300));
}

// A list value is the position among all children of the grandparent, not among the listed ones:
// the route in position 1 is of another kind and is left out, so the two files keep 0 and 2.
TEST_F(Campos, TheSiblingListNamesPositionsCheckedAgain) {
    TElemPrueba raiz(27);
    auto* f1 = new TElemPrueba(3, &raiz, "/d/uno.wpt");
    new TElemPrueba(28, &raiz, "/d/ruta.rte");
    auto* f3 = new TElemPrueba(3, &raiz, "/d/tres.wpt");
    auto* w = new TElemPrueba(2, f1);
    VectorP<TValCampo> l(10, 10, true);
    ASSERT_TRUE(w->Get_Lista_Campo(nullptr, 2711, l));
    ASSERT_EQ(Textos(l), (std::vector<std::string>{"uno.wpt", "tres.wpt"}));
    EXPECT_EQ(l.Elem(0)->valor, 0);
    EXPECT_EQ(l.Elem(1)->valor, 2);
    // The position is looked up again at the time of use, because the children may have changed
    // since the list was made.
    EXPECT_EQ(w->Resuelve_Campo_Hermano(2), f3);
    // Not a sibling of the parent's kind, gone, or not a position at all.
    EXPECT_EQ(w->Resuelve_Campo_Hermano(1), nullptr);
    EXPECT_EQ(w->Resuelve_Campo_Hermano(9), nullptr);
    // A fraction is refused, not truncated: 0.5 would otherwise become 0, the valid position of
    // the first file.
    EXPECT_EQ(w->Resuelve_Campo_Hermano(0.5), nullptr);
    EXPECT_EQ(w->Resuelve_Campo_Hermano(-1), nullptr);
    // Takes out the last child, so position 2 now lies past the end. f3 must not be used from here
    // on.
    raiz.hijos.Elimina(2);
    EXPECT_EQ(w->Resuelve_Campo_Hermano(2), nullptr);
    // The parent of f1 is the root, which has no parent of its own and therefore no siblings to
    // offer.
    EXPECT_FALSE(f1->Get_Lista_Campo(nullptr, 2711, l));
}

TEST_F(Campos, TheIntegerOfAValue) {
    // The fraction is cut towards zero, so -7.9 gives -7. The lowest integer is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const std::pair<double, int> casos[] = {
        {7.9, 7},
        {-7.9, -7},
        {2147483647.5, 2147483647},
        // Beyond the integers the value stops at the largest one of its sign; no number is 0.
        {1e20, 2147483647},
        {-1e20, -2147483647 - 1},
        {std::nan(""), 0},
    };
    for (const auto& c : casos) {
        TValCampo v;
        v.SetDouble(c.first);
        EXPECT_EQ(v.AsInteger(), c.second) << c.first;
    }
}

// Each further value is folded into the first one, which carries the verdict in uniforme. Integers
// agree when their whole parts do (5 and 5.7), icons when their texts do, numbers within a small
// tolerance, and texts always agree, keeping the first.
TEST_F(Campos, AgreementAcrossASelection) {
    struct Caso {
        int tipo;
        std::vector<std::pair<double, const char*>> valores;
        bool uniforme;
        const char* texto;
    };
    const Caso casos[] = {
        {kValEntero, {{5, ""}, {5.7, ""}, {6, ""}}, false, "a"},
        {kValEntero, {{5, ""}, {5.9, ""}}, true, "a"},
        {kValIcono, {{0, "flag"}, {1, "flag"}}, true, "flag"},
        {kValIcono, {{0, "flag"}, {0, "pin"}}, false, ""},
        {kValTexto, {{0, "one"}, {0, "two"}}, true, "one"},
        {kValNumero, {{1.0, "a"}, {1.0000001, ""}}, true, "a"},
        {kValNumero, {{1.0, "a"}, {1.1, ""}, {1.0, ""}}, false, ""},
    };
    for (const Caso& c : casos) {
        TValCampo a(c.valores[0].first, c.valores[0].second, nullptr);
        a.tipo = c.tipo;
        // The integer rows carry empty texts, so one is planted here to show that a disagreement
        // between integers keeps it, whereas icons and numbers lose theirs.
        if (c.tipo == kValEntero) a.texto = "a";
        bool r = true;
        for (size_t i = 1; i < c.valores.size(); ++i) {
            TValCampo b(c.valores[i].first, c.valores[i].second, nullptr);
            b.tipo = c.tipo;
            // r holds the answer of the last call alone. The last row relies on this: after 1.1
            // has broken the agreement, another 1.0 must not restore it.
            r = Acumula_ValCampo(a, b);
        }
        EXPECT_EQ(r, c.uniforme) << c.tipo;
        EXPECT_EQ(a.uniforme, c.uniforme) << c.tipo;
        EXPECT_EQ(std::string(a.texto.c_str()), c.texto) << c.tipo;
    }
}

// An element with a point of its own, which the sort by distance reaches through CoordPtr. The
// pointer handed out is valid as long as the element lives, and coordinates are given in degrees,
// longitude first.
class TElemPosicion : public TElementoGPS {
  public:
    TElemPosicion(const char* n, double lon, double lat) : TElementoGPS(2, nullptr) {
        nombre.Set_nom_total(n);
        p.Grados_a_Coord(TPuntoGrados(lon, lat));
    }
    TPuntoCoord* CoordPtr(int) override { return &p; }
    TPuntoCoord p;
};

// From longitude 2.0 the elements lie 0.01, 0.5 and 1 degree away, in the order b, c, a. Direction
// -1 puts the farthest first and 1 the nearest.
TEST_F(Campos, SortByField) {
    TElemPosicion cerca("b", 2.01, 41.0), lejos("a", 3.0, 41.0), medio("c", 2.5, 41.0);
    // The elements live on the stack, so the list is created with false and must not delete them.
    VectorP<TElementoGPS> l(4, 4, false);
    for (TElementoGPS* e : {static_cast<TElementoGPS*>(&cerca), static_cast<TElementoGPS*>(&lejos),
                            static_cast<TElementoGPS*>(&medio)})
        l.Inserta(e);
    auto orden = [&]() {
        std::string s;
        for (int i = 0; i < l.Num_Elem(); ++i) s += l.Elem(i)->nombre.nom_total();
        return s;
    };
    TPuntoCoord desde;
    desde.Grados_a_Coord(TPuntoGrados(2.0, 41.0));
    Ordena_Por_Campo(l, 713, -1, &desde);
    EXPECT_EQ(orden(), "acb");
    Ordena_Por_Campo(l, 713, 1, &desde);
    EXPECT_EQ(orden(), "bca");
    // Names (a text magnitude) sort by their texts.
    Ordena_Por_Campo(l, 2701, 1, nullptr);
    EXPECT_EQ(orden(), "abc");
    // Text fields need no reference point, so the origin may be null here.
    Ordena_Por_Campo(l, 2701, -1, nullptr);
    EXPECT_EQ(orden(), "cba");
}

// The number in each value records its place at insertion. Since 2 stays ahead of 4 among the "a"
// entries and 1 ahead of 3 among the "b" ones, the sort must be stable.
TEST_F(Campos, ValuesSortByTextKeepingEqualOnesInOrder) {
    VectorP<TValCampo> l(10, 10, true);
    const std::pair<double, const char*> v[] = {{1, "b"}, {2, "a"}, {3, "b"}, {4, "a"}, {5, "c"}};
    for (auto& x : v) l.Inserta(new TValCampo(x.first, x.second, nullptr));
    TValCampo::OrdenaValCampo(l);
    std::string s;
    for (int i = 0; i < l.Num_Elem(); ++i)
        s += std::string(l.Elem(i)->texto.c_str()) + std::to_string(l.Elem(i)->AsInteger());
    EXPECT_EQ(s, "a2a4b1b3c5");
}

// Fields come out in the order they were added, each as name, colon, value and two spaces, the
// last one included.
TEST_F(Campos, ALineOfFieldTexts) {
    TElementoGPS e(8, nullptr);
    e.nombre.Set_nom_total("/maps/a.map");
    TCampos c;
    c.Anyade(2707);
    c.Anyade(2701);
    // Starts with a text to show that the call replaces it and does not append to it.
    DString t("old");
    e.Obten_String_Campos(t, c, false);
    DString n1, n2;
    // The names are asked for at run time, so the expected line does not depend on their wording.
    Nombre_Campo(2707, n1);
    Nombre_Campo(2701, n2);
    EXPECT_EQ(std::string(t.c_str()), std::string(n1.c_str()) + ": a.map  " + n2.c_str() + ": /maps/a.map  ");
}

}  // namespace
