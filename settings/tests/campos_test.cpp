// Data fields: names, abbreviations, magnitudes and units against a fixture language; the registry,
// the text form of lists, the flight-log codes and lines, and the list operations.
#include <atomic>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

// The tests set a fixture language, then compare lists through two views: Texto gives the stored
// text form, Ids the top-level pairs of id and parameter.
class Campos : public VocabularioPrueba {
  protected:
    // The operator appends to its target, so a new DString is needed to get the list's text alone.
    static std::string Texto(const TCampos& c) {
        DString t;
        c >> t;
        return t.c_str();
    }
    // Child lists are not visited: a field with children gives one pair, and a parameter that was
    // not set shows as -1.
    static std::vector<std::pair<int, int>> Ids(const TCampos& c) {
        std::vector<std::pair<int, int>> r;
        for (int i = 0; i < c.Numero(); ++i) r.push_back({c[i].id, c[i].parametro});
        return r;
    }
};

TEST_F(Campos, EveryTableIdHasItsThreeForms) {
    Idioma({}, true);
    ASSERT_GT(Num_Campos_Con_Nombre(), 400);
    for (int i = 0; i < Num_Campos_Con_Nombre(); ++i) {
        int id = Campo_Con_Nombre(i);
        std::string l = Nombre(id, 0), m = Nombre(id, 1), s = Nombre(id, 2);
        EXPECT_EQ(l.find("_???_"), std::string::npos) << id;
        EXPECT_EQ(l.find('|'), std::string::npos) << id;
        // These five take their names from the setting "DistToNext_Poi_Types"; while it names no
        // types they answer with the error text. DistanceToPoiTypes covers the other case.
        if (id >= 367 && id <= 371) {
            EXPECT_EQ(l, "Error (" + std::to_string(id) + ")");
        } else if (id == 3101 || id == 3103 || id == 3105) {
            EXPECT_EQ(l, "") << id;
        } else if (l.find(" long") != std::string::npos) {
            // The other two forms are derived from the long one: "E60 long" must come with "E60
            // med" and "E60 short". The short form is compared at its start only, because a suffix
            // may follow, as in "E11 short (UTC)" of field 1.
            EXPECT_EQ(m, l.substr(0, l.find(" long")) + " med") << id;
            EXPECT_EQ(s.find(l.substr(0, l.find(" long")) + " short"), 0u) << id;
        } else {
            EXPECT_FALSE(l.empty()) << id;
            EXPECT_EQ(m, l) << id;
            EXPECT_EQ(s, l) << id;
        }
    }
    // Fixed rows for names that do not come straight from a language line, such as bare numbers
    // and built-in texts, and for ids without a name: 50, 3110 and -4 give "Error (id)".
    const std::tuple<int, const char*, const char*, const char*> casos[] = {
        {0, "Mouse Coordinates", "Mouse Coordinates", "Mouse Coordinates"},
        {1, "E11 long", "E11 med", "E11 short (UTC)"},
        {2, "I26 long", "I26 med", "I26 short (UTC)"},
        {3, "E60 long", "E60 med", "E60 short"},
        {47, "V59 long", "V59 med", "V59 short"},
        {48, "Barra de Navegaci\xC3\xB3n", "Barra de Navegaci\xC3\xB3n", "Barra de Navegaci\xC3\xB3n"},
        {96, "PK  actual", "PK  actual", "PK  actual"},
        {132, "N\xC3\xBAmero de vuelo en el aparato:", "N\xC3\xBAmero de vuelo en el aparato:",
         "N\xC3\xBAmero de vuelo en el aparato:"},
        {1214, "  timecalc_red0 search", "  timecalc_red0 search", "  timecalc_red0 search"},
        {1101, "B20 long", "B20 med", "B20 short"},
        {2855, "5", "5", "5"},
        {2851, "1", "1", "1"},
        {2861, "11", "11", "11"},
        {803, "_!!!!", "_!!!!", "_!!!!"},
        {50, "Error (50)", "Error (50)", "Error (50)"},
        {3110, "Error (3110)", "Error (3110)", "Error (3110)"},
        {-4, "Error (-4)", "Error (-4)", "Error (-4)"},
    };
    for (const auto& [id, l, m, s] : casos) {
        EXPECT_EQ(Nombre(id, 0), l) << id;
        EXPECT_EQ(Nombre(id, 1), m) << id;
        EXPECT_EQ(Nombre(id, 2), s) << id;
    }
}

TEST_F(Campos, FormsMarksAndEmptyLines) {
    // "|" separates the long, medium and short forms and a single "&" is dropped from names. With
    // two parts the second is the short form and the medium one repeats the first; with four, the
    // last is ignored.
    Idioma({{{'E', 60}, "Gro&und speed|Speed"},
            {{'E', 19}, "Airspeed"},
            {{'E', 63}, "a|b|c|d"},
            {{'E', 17}, ""},
            {{'L', 6}, ""},
            {{'I', 24}, "Co&mment|Cm"}});
    EXPECT_EQ(Nombre(3, 0), "Ground speed");
    EXPECT_EQ(Nombre(3, 1), "Ground speed");
    EXPECT_EQ(Nombre(3, 2), "Speed");
    for (int o : {0, 1, 2}) EXPECT_EQ(Nombre(4, o), "Airspeed");
    EXPECT_EQ(Nombre(6, 0), "a");
    EXPECT_EQ(Nombre(6, 1), "b");
    EXPECT_EQ(Nombre(6, 2), "c");
    EXPECT_EQ(Nombre(8), "Error (8)");  // an empty line below 600 falls through
    EXPECT_EQ(Nombre(701), "");         // from 601 up it stays empty
    DString a;
    // For field 149 the abbreviation is the raw language line, marks included. Others have fixed
    // texts, while fields 3 and 6 give their medium form: "Ground speed" and "b".
    Abreviacion_Campo(149, a);
    EXPECT_EQ(a, "Co&mment|Cm");
    Abreviacion_Campo(0, a);
    EXPECT_EQ(a, " ");
    Abreviacion_Campo(333, a);
    EXPECT_EQ(a, "Perm.Sp");
    Abreviacion_Campo(1304, a);
    EXPECT_EQ(a, "#");
    Abreviacion_Campo(11, a);
    EXPECT_EQ(a, "E18");
    Abreviacion_Campo(3, a);
    EXPECT_EQ(a, "Ground speed");
    Abreviacion_Campo(6, a);
    EXPECT_EQ(a, "b");
}

TEST_F(Campos, DistanceToPoiTypes) {
    Idioma();
    EXPECT_EQ(Nombre(367), "Error (367)");
    Config_EscribeString("TiempoReal", "DistToNext_Poi_Types", "Fuel");
    // The types in the setting are handed out from 367 upwards, so with one type 367 gets a name
    // and 368 still has none. The magnitude of 368 is 8 all the same.
    EXPECT_EQ(Nombre(367), "DistTo: Fuel");
    EXPECT_EQ(Nombre(368), "Error (368)");
    EXPECT_EQ(Magnitud_Campo(368), 8);
}

TEST_F(Campos, MagnitudesAndUnits) {
    Idioma();
    const std::pair<int, int> casos[] = {
        {14, 1},    {65, 1},    {6, 2},    {122, 2},   {3, 3},     {2607, 3},  {10, 4},    {11, 5},
        {361, 5},   {9, 6},     {2609, 6}, {17, 7},    {50, 7},    {52, 7},    {25, 8},    {369, 8},
        {27, 9},    {2, 10},    {31, 11},  {59, 12},   {383, 12},  {706, 13},  {169, 14},  {83, 15},
        {1211, 15}, {1, 16},    {164, 17}, {0, 18},    {149, 19},  {13, 20},   {2505, 20}, {3109, 20},
        {179, 21},  {5, 22},    {174, 23}, {178, 24},  {717, 25},  {2901, 26}, {188, 27},  {1806, 27},
        {100, 29},  {2855, 29}, {97, 32},  {2508, 33}, {2502, 34}, {93, 35},   {363, 36},  {716, 37},
        {1110, 38}, {175, 39},  {855, 40}, {812, 41},  {314, 42},  {56, 43},   {94, 44},   {170, 45},
        {385, 46},  {387, 46},  {4, 3},    {7, 0},     {3110, 0},  {10500, 0},
    };
    for (const auto& [id, m] : casos) EXPECT_EQ(Magnitud_Campo(id), m) << id;
    // Field 3 follows the default unit of its magnitude, 21 here and 22 after the change below;
    // field 223 keeps unit 27 throughout.
    EXPECT_EQ(Unidad_Campo(3), 21);
    EXPECT_EQ(Unidad_Campo(223), 27);
    EXPECT_EQ(Unidad_Campo(313), 0);
    EXPECT_EQ(Unidad_Campo(828), 101);
    EXPECT_EQ(Unidad_Campo(7), 0);
    Unidades()->Cambia_Default_Unit(3, 22);
    EXPECT_EQ(Unidad_Campo(3), 22);
    EXPECT_STREQ(Str_Unidad_Campo(3), "MPH");
    EXPECT_EQ(Unidad_Campo(223), 27);  // whatever the user chose for speeds
    EXPECT_STREQ(Str_Unidad_Campo(223), "min/km");
    EXPECT_STREQ(Str_Unidad_Campo(7), "");
}

TEST_F(Campos, Registry) {
    Idioma();
    // New names get consecutive ids from 10000. A name already known returns its old id, and the
    // call replaces its magnitude, here 46 by 2.
    EXPECT_EQ(Registra_Campo("Wpt:depth", "Depth", 46, -1), 10000);
    EXPECT_EQ(Registra_Campo("TrkPnt:hr", "Heart rate", 43, -1), 10001);
    EXPECT_EQ(Registra_Campo("Wpt:depth", "Other", 2, 12), 10000);
    EXPECT_EQ(Magnitud_Campo(10000), 2);  // the second kind
    DString n, e;
    int k = 0, t = 0;
    ASSERT_TRUE(Datos_Campo_Registrado(10000, n, e, k, t));
    EXPECT_EQ(e, "Depth");  // label and element type keep their first values
    EXPECT_EQ(t, kTipoWaypoint);
    // A known prefix decides the element type over the argument, 7 in these calls: "TrkPnt:" gives
    // 33, "Trk:" 0 and "Wpt:" 2. An empty, lower-case or unknown prefix, or none, leaves the 7.
    // The match is case-sensitive.
    const std::pair<const char*, int> prefijos[] = {
        {"TrkPnt:cad", 33}, {"Trk:x", 0},   {"Wpt:y", 2}, {":lead", 7},
        {"trkpnt:low", 7},  {"Other:z", 7}, {"plain", 7},
    };
    for (const auto& [nombre, tipo] : prefijos) {
        int id = Registra_Campo(nombre, "l", 20, 7);
        ASSERT_TRUE(Datos_Campo_Registrado(id, n, e, k, t));
        EXPECT_EQ(t, tipo) << nombre;
    }
    EXPECT_STREQ(Nombre_Campo_Registrado(10001), "TrkPnt:hr");
    EXPECT_EQ(Nombre_Campo_Registrado(9999), nullptr);
    EXPECT_EQ(Nombre_Campo_Registrado(20000), nullptr);
    // Text that begins with a number is read as an id and the rest is ignored; other text is
    // looked up by name, with -1 when it is not registered.
    EXPECT_EQ(Id_Campo_Registrado("12abc"), 12);
    EXPECT_EQ(Id_Campo_Registrado("TrkPnt:hr"), 10001);
    EXPECT_EQ(Id_Campo_Registrado("nothing"), -1);
    EXPECT_EQ(Nombre(10001), "Heart rate");
    EXPECT_EQ(Nombre(10500), "Error (10500)");
    // A comma would split the entry of a list's text form.
    int c = Registra_Campo("a,b", "x,y", 20, -1);
    EXPECT_STREQ(Nombre_Campo_Registrado(c), "a b");
    EXPECT_EQ(Nombre(c), "x y");
    // Labels given as language references follow the language.
    int r = Registra_Campo("CnfU::3", "{E5}", 20, -1);
    EXPECT_EQ(Nombre(r), "E5");
    Idioma({{{'E', 5}, "Five"}});
    // The reference was resolved when the field was registered, so the new language shows only
    // after Retraduce_Campos_Registrados.
    EXPECT_EQ(Nombre(r), "E5");
    Retraduce_Campos_Registrados();
    EXPECT_EQ(Nombre(r), "Five");
    EXPECT_EQ(Tipo_Fichero_Campo(2851), 58);
    EXPECT_EQ(Tipo_Fichero_Campo(2861), 58);
    EXPECT_EQ(Tipo_Fichero_Campo(3107), 48);
    // The "CnfA::" prefix makes the difference: the same setting name without it gets 45, the
    // answer that ordinary fields get too.
    EXPECT_EQ(Tipo_Fichero_Campo(Registra_Campo("CnfA::TiempoReal/Nombre_Fitx_Alarma2", "s", 29, -1)), 48);
    EXPECT_EQ(Tipo_Fichero_Campo(Registra_Campo("TiempoReal/Nombre_Fitx_Alarma2", "s", 29, -1)), 45);
    EXPECT_EQ(Tipo_Fichero_Campo(10001), 45);
    EXPECT_EQ(Tipo_Fichero_Campo(3), 45);
}

TEST_F(Campos, TextFormRoundTrips) {
    Idioma();
    int hr = Registra_Campo("TrkPnt:hr", "Heart rate", 43, -1);
    TCampos l;
    l.Anyade(3);
    l.Anyade(10).parametro = 2;
    l.Anyade(hr);
    l.Anyade(4).parametro = 0;
    DString t("x,");
    l >> t;
    // A table field is its id, with ":parameter" when that is above 0; the 0 of field 4 is not
    // written and reads back as -1. A registered field adds name, label, magnitude and element
    // type, so that another run can register it again. A ":" inside a name becomes ";" because it
    // separates the parts.
    EXPECT_EQ(t, "x,3,10:2,10000:-1:TrkPnt;hr:Heart rate:43:33,4,");
    // A fresh registry stands for a later run: the field gets this run's id.
    Libera_Campos_Registrados();
    // Taking 10000 first makes the stored id wrong for this run: the reader has to go by the name
    // and arrive at 10001.
    EXPECT_EQ(Registra_Campo("Wpt:first", "First: one", 20, -1), 10000);
    TCampos m;
    // Skips the "x," that was in the target before the list was appended.
    m << t.c_str() + 2;
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Ids(m), (V{{3, -1}, {10, 2}, {10001, -1}, {4, -1}}));
    EXPECT_STREQ(Nombre_Campo_Registrado(10001), "TrkPnt:hr");
    EXPECT_EQ(Magnitud_Campo(10001), 43);
    // A label with ':' and a field with a parameter.
    TCampos n;
    n.Anyade(10000).parametro = 5;
    EXPECT_EQ(Texto(n), "10000:5:Wpt;first:First; one:20:2,");
    TCampos o;
    o << Texto(n).c_str();
    EXPECT_EQ(Ids(o), (V{{10000, 5}}));
    EXPECT_EQ(Texto(o), Texto(n));
    // Five parts register with no element type; bad and negative entries.
    TCampos p;
    // The stored 10400 is not kept: "five" gets an id by its name. Empty and negative entries are
    // dropped, "abc" reads as 0, and "0x10:7" as field 16 with parameter 7, so three entries
    // remain.
    p << ",10400:-1:five:Five:22,,-3,abc,0x10:7,-2:4,";
    int cinco = Id_Campo_Registrado("five");
    ASSERT_GE(cinco, 10000);
    DString nm, et;
    int k = 0, tipo = 0;
    ASSERT_TRUE(Datos_Campo_Registrado(cinco, nm, et, k, tipo));
    EXPECT_EQ(k, 22);
    EXPECT_EQ(tipo, -1);
    EXPECT_EQ(Ids(p), (V{{cinco, -1}, {0, -1}, {16, 7}}));
}

TEST_F(Campos, FlightLogCodesAndLines) {
    Idioma();
    // Several codes may share a field, so the way back picks one of them: IAS and TAS both read as
    // 4, which is written as "IAS". Case matters: "var" gives -1. A field without a code is
    // written "XXX", which reads as -1 too.
    const std::pair<const char*, int> codigos[] = {
        {"VAR", 10}, {"IAS", 4},  {"TAS", 4},  {"HDM", 16}, {"HDT", 16}, {"GSP", 3},  {"SIV", 13},
        {"SIU", 13}, {"WDI", 9},  {"WVE", 8},  {"TMP", 11}, {"ACX", 50}, {"ACY", 51}, {"ACZ", 52},
        {"PUL", 56}, {"DST", 14}, {"RPM", 94}, {"var", -1}, {"XXX", -1}, {"", -1},
    };
    for (const auto& [c, id] : codigos) EXPECT_EQ(Campo_De_Codigo_IGC(c), id) << c;
    const std::pair<int, const char*> escritos[] = {
        {4, "IAS"}, {16, "HDT"}, {13, "SIU"}, {94, "RPM"}, {7, "XXX"}};
    DString t;
    for (const auto& [id, c] : escritos) {
        Codigo_IGC_De_Campo(id, t);
        EXPECT_EQ(t, c) << id;
    }
    int hr = Registra_Campo("TrkPnt:hr", "Heart rate", 43, -1);
    Linea_IGC_Campo(hr, t);
    EXPECT_EQ(t, "LXQV FIELD:TrkPnt:hr,Heart rate,43");
    Linea_IGC_Campo(3, t);
    // A table field leaves the name empty and gives only label and magnitude.
    EXPECT_EQ(t, "LXQV FIELD:,E60,3");
    DString linea;
    Linea_IGC_Campo(hr, linea);
    // With the registry emptied and 10000 taken by "x", the line alone must bring the field back;
    // writing it again has to give the same text although the id is now 10001.
    Libera_Campos_Registrados();
    Registra_Campo("x", "y", 1, -1);
    EXPECT_EQ(Lee_Linea_IGC_Campo(linea.c_str()), 10001);
    EXPECT_STREQ(Nombre_Campo_Registrado(10001), "TrkPnt:hr");
    Linea_IGC_Campo(10001, t);
    EXPECT_EQ(t, linea);
    // The list type is spelled out because the nullptr entry would keep it from being deduced.
    // Each entry lacks a part that is needed, or is null, and must give -1.
    for (const char* malo : std::initializer_list<const char*>{"", "LXQV", "LXQV FIELD:", "LXQV FIELD:a,b",
                                                               "LXQV FIELD:,,a,,b,", "LXQV FIELD", nullptr})
        EXPECT_EQ(Lee_Linea_IGC_Campo(malo), -1) << (malo ? malo : "null");
}

TEST_F(Campos, ListOperations) {
    Idioma({{{'E', 60}, "b"}, {{'E', 19}, "c"}, {{'E', 63}, "a"}});
    TCampos l;
    // Builds the tree 1 {2, 3 {9}}, 4.
    TDatosCampo& a = l.Anyade(1);
    a.Anyade(2);
    a.Anyade(3).Anyade(9);
    l.Anyade(4);
    // Writing the text twice shows that it leaves the list as it was.
    std::string antes = Texto(l);
    EXPECT_EQ(Texto(l), antes);
    EXPECT_EQ(l[0].Hijos()->Numero(), 2);
    // Copies own their child lists.
    {
        TDatosCampo copia(l[0]);
        ASSERT_NE(copia.Hijos(), nullptr);
        EXPECT_NE(copia.Hijos(), l[0].Hijos());
        EXPECT_EQ(copia.Hijos()->Numero(), 2);
    }
    // Moves the children of each top-level field to the place right after it. Field 3 comes up
    // with its own child list untouched, so 9 is not among the ids.
    l.Cancela_Forma_Arbol();
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Ids(l), (V{{1, -1}, {2, -1}, {3, -1}, {4, -1}}));
    EXPECT_EQ(l[0].Hijos()->Numero(), 0);
    EXPECT_EQ(l[2].Hijos()->Numero(), 1);  // one level only
    EXPECT_EQ(l.Busca(3), 2);
    EXPECT_EQ(l.Busca(99), -1);
    l.Swap(0, 3);
    EXPECT_EQ(l[0].id, 4);
    l.Swap(1, 1);
    // Elimina takes a field id, not a position: the order is 4, 2, 3, 1 here and field 2 goes,
    // whereas position 2 holds field 3. An id that is not in the list changes nothing.
    l.Elimina(2);
    l.Elimina(99);
    EXPECT_EQ(Ids(l), (V{{4, -1}, {3, -1}, {1, -1}}));
    TCampos s;
    for (int id : {3, 4, 6, 3}) s.Anyade(id).parametro = 9;
    // Both ends are included: positions 0 to 2, named "b", "c" and "a", become 6, 3, 4, while the
    // second field 3 at the end stays in place.
    s.ReordenaAlpha(0, 2);
    EXPECT_EQ(Ids(s), (V{{6, 9}, {3, 9}, {4, 9}, {3, 9}}));
    TCampos c;
    c.Anyade(77);
    // Assignment drops the old content, here 77, and copies the fields without their parameters:
    // the 9s become -1.
    c = s;
    EXPECT_EQ(Ids(c), (V{{6, -1}, {3, -1}, {4, -1}, {3, -1}}));
    c.Vacia();
    EXPECT_EQ(c.Numero(), 0);
}

// Three readers name fields and ask for magnitudes while this thread registers them. Mismatches
// are counted in an atomic and judged after the join, so no check can leave the test while threads
// still run.
TEST_F(Campos, RegisteringWhileOthersName) {
    Idioma();
    std::atomic<bool> fin{false};
    std::atomic<int> malos{0};
    std::vector<std::thread> lectores;
    for (int i = 0; i < 3; ++i) {
        lectores.emplace_back([&] {
            DString t;
            while (!fin) {
                for (int id = 10000; id < 10050; ++id) {
                    Nombre_Campo(id, t, 0);
                    const char* n = Nombre_Campo_Registrado(id);
                    // The name is read after the call has returned, so its text must stay valid
                    // while other fields are being registered. Null is fine: the id may not exist
                    // yet.
                    if (n && std::string(n).rfind("Trk:", 0) != 0) ++malos;
                    Magnitud_Campo(id);
                }
            }
        });
    }
    // Goes through the 200 names twice: round 205 registers "Trk:f5" again and must get 10005 as
    // round 5 did. 200 is a multiple of 40, so the magnitude is the same both times.
    for (int i = 0; i < 400; ++i) {
        std::string n = "Trk:f" + std::to_string(i % 200);
        int id = Registra_Campo(n.c_str(), n.c_str(), i % 40, -1);
        if (id != 10000 + i % 200) ++malos;
    }
    // Must come before the joins, because the readers loop until they see it.
    fin = true;
    for (std::thread& t : lectores) t.join();
    EXPECT_EQ(malos.load(), 0);
    EXPECT_EQ(Num_Campos_Registrados(), 200);
}

}  // namespace
