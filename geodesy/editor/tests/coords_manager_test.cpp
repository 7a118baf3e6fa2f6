// The coordinate editor: its field lists, set-up, edits through the edit datum, refusals, value
// lists and lifetime; its UTM, MGRS and degree texts beside GeographicLib's GeoConvert.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/servicios_elementos.h"
#include "geodesy/coord_texto.h"
#include "geodesy/editor/coords_manager.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/rect_coord.h"
#include "geodesy/tests/prueba_geodesia.h"
#include "settings/fields/campos.h"

namespace {

// Texts "<section> <line>", so that a test sees which line was asked.
class TIdiomaLineas : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        DString t(seccion);
        t << " " << linea;
        return t;
    }
};

// The system number under which one reference field replaces x, y, zone and hemisphere. The tests
// also use 0, which has those four fields, and 1, which has latitude and longitude.
constexpr int kMGRS = 32;

// Runs each test with known settings, language texts and projections. The editor is one shared
// instance that outlives a call to Prepara, so what a test leaves in it would reach the next one;
// TearDown therefore deletes it.
class Editor : public Geodesia {
  protected:
    void SetUp() override {
        Geodesia::SetUp();
        // The lifetime test expects exactly one registered instance after its Prepara, so the
        // count has to start from none.
        Libera_Instancias_Apuntadas();
        SetServiciosIdioma(&idioma_);
        // Looked up by name for every test, because the datum's number is its place in the table
        // and not a constant.
        ED50 = Datum("European 1950");
        // The built-in projections only: a folder without definition files.
        ListaProyecciones().Carga_De(QUORV_TEST_OUT "/editor_sin_proyecciones");
    }
    void TearDown() override {
        // The editor goes first, while the projection list, the language texts and the base
        // fixture it worked with are still in place. The base TearDown comes last, mirroring
        // SetUp.
        TCoordsManager::Libera();
        Libera_Instancias_Apuntadas();
        ListaProyecciones().Libera();
        // The service is a member of this fixture and dies with it, so the global pointer must not
        // outlast the test.
        SetServiciosIdioma(nullptr);
        Geodesia::TearDown();
    }

    // Must run before Prepara, which reads these settings only when it is given another target.
    // The key "Datum", in which targets are stored, stays 0 throughout, so expected positions are
    // worked out with shifts between datum 0 and the edit datum.
    static void Ajusta(int sistema, int datum_display, int modo = 1) {
        Config_EscribeInt("Coordenadas", "Sistema", sistema);
        Config_EscribeInt("Coordenadas", "DatumDisplay", datum_display);
        Config_EscribeInt("Coordenadas", "Datum", 0);
        Config_EscribeInt("Coordenadas", "Modo_Grados_Min_Seg", modo);
    }

    // Takes longitude before latitude. The angles are rounded to the fixed-point word, so
    // comparisons start from the point's own Lat_Grados and Lon_Grados where that rounding
    // matters.
    static TPuntoCoord Punto(double lon, double lat, float alt = 0) {
        TPuntoCoord p;
        p.Grados_a_Coord(TPuntoGrados(lon, lat, alt));
        return p;
    }

    // Returns the field's text and, when asked, the number that comes with it. The two can differ
    // in precision: a coordinate text is rounded for display while its number is not.
    static std::string Texto(TCoordsManager& e, TEnumCampo campo, double* numero = nullptr) {
        TValCampo v;
        TParamsRetValCampo p;
        EXPECT_TRUE(e.Retorna_Val_Campo_Global2(campo, v, p)) << campo;
        if (numero) *numero = v.valor;
        return v.texto.c_str();
    }

    // Hands over number and text together, as the editor receives them. For an angle a non-empty
    // text decides and the number counts when the text is empty: 0 with "91N" is refused for the
    // text, -95 with "" for the number.
    static bool Cambia(TCoordsManager& e, TEnumCampo campo, double numero, const char* texto,
                       std::string* mensaje = nullptr) {
        TValCampo v(numero, texto, nullptr);
        DString error;
        bool r = e.Modifica_Campo_Global2(campo, v, error);
        if (mensaje) *mensaje = error.c_str();
        return r;
    }

    static std::vector<int> Campos(TCoordsManager& e) {
        TCampos c;
        e.Obten_Campos_Props(c);
        std::vector<int> ids;
        for (int i = 0; i < c.Numero(); ++i) ids.push_back(c.Elem(i)->id);
        return ids;
    }

    // Pairs of value and text in list order, so a whole list can be compared at once. The lists
    // are filled without a device context.
    static std::vector<std::pair<double, std::string>> Lista(TCoordsManager& e, TEnumCampo campo) {
        VectorP<TValCampo> l(10, 10, true);
        EXPECT_TRUE(e.Get_Lista_Campo(nullptr, campo, l)) << campo;
        std::vector<std::pair<double, std::string>> r;
        for (int i = 0; i < l.Num_Elem(); ++i) r.emplace_back(l.Elem(i)->valor, l.Elem(i)->texto.c_str());
        return r;
    }

    // GeoConvert reads "d" as the degree mark, so 41°07.407'N is passed as 41d07.407'N. Each pass
    // removes one sign and adds none, which ends the loop.
    static std::string Con_D(std::string s) {
        const std::string g = Signo_Grado();
        for (size_t k; (k = s.find(g)) != std::string::npos;) s.replace(k, g.size(), "d");
        return s;
    }

    TIdiomaLineas idioma_;
    int ED50 = -1;
};

TEST_F(Editor, FieldListsFollowTheSystem) {
    struct {
        int sistema;
        bool altura;
        std::vector<int> campos;
    } casos[] = {
        {1, false, {2508, 2509, 2504, 2505, 2515}},
        {1, true, {2508, 2509, 2504, 2505, 2515, 2514}},
        {0, false, {2502, 2503, 2504, 2505, 2506, 2507}},
        {0, true, {2502, 2503, 2504, 2505, 2506, 2507, 2514}},
        // The grid reference stands for x, y, zone and hemisphere.
        {kMGRS, false, {2516, 2504, 2505}},
    };
    for (auto& c : casos) {
        // The settings go first: the new target makes Prepara read them.
        Ajusta(c.sistema, 0);
        TPuntoCoord t = Punto(-3.7, 40.4);
        TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, c.altura);
        EXPECT_EQ(Campos(*e), c.campos) << c.sistema << " " << c.altura;
        // Lets go of the target before it leaves scope. The next pass may place its own point at
        // the same address, and Prepara would then take it for the same target and keep the old
        // system. The other loops end in the same way.
        TCoordsManager::Prepara(nullptr, nullptr, true, false);
    }
}

TEST_F(Editor, PreparingTwiceForOneTargetOnlyRefreshesTheCopy) {
    Ajusta(1, 0);
    TElementoGPS duenyo(2, nullptr);
    TPuntoCoord t = Punto(-3.7, 40.4, 650);
    TCoordsManager* e = TCoordsManager::Prepara(&t, &duenyo, false, true);
    EXPECT_EQ(e->Tipo_Obj(), TOG_CoordsManager);
    EXPECT_EQ(e->GetPadre(), &duenyo);
    // The element's name is a language text, shown here by its section and line.
    EXPECT_STREQ(e->nombre.nom_total(), "DuvidAZI 21");
    EXPECT_FALSE(e->Campo_Global_Editable(2508));

    // The user's choices: another system and datum.
    ASSERT_TRUE(Cambia(*e, kCampoCoordSistema, 0, ""));
    ASSERT_TRUE(Cambia(*e, kCampoCoordDatum, ED50, ""));
    // The target changes without the editor knowing; the working copy follows only at the next
    // Prepara.
    t = Punto(2.35, 48.85, 35);
    // The flags are the reverse of the first call's. For the same target they are ignored, as the
    // checks below show: still not editable, still with the altitude field.
    EXPECT_EQ(TCoordsManager::Prepara(&t, &duenyo, true, false), e);
    EXPECT_EQ(e->Sistema(), 0);
    EXPECT_EQ(e->Datum_Edicion(), ED50);
    EXPECT_FALSE(e->Campo_Global_Editable(2508));
    EXPECT_TRUE(e->Campo_Altura());
    TPuntoCoord esperada = t;
    // The same shift the editor makes from the stored datum into the edit datum, so the two points
    // must match exactly and not just closely.
    TPuntoCoord::Cambia_Datum(esperada, 0, ED50);
    EXPECT_EQ(e->Copia(), esperada);

    // Another target starts again from the settings.
    TPuntoCoord otro = Punto(10, 50);
    // The different address makes this a new target: system and datum return to the configured 1
    // and 0, and the flags of this call now count.
    TCoordsManager::Prepara(&otro, &duenyo, true, false);
    EXPECT_EQ(e->Sistema(), 1);
    EXPECT_EQ(e->Datum_Edicion(), 0);
    EXPECT_TRUE(e->Campo_Global_Editable(2508));
    // Edit datum and stored datum are both 0, so the copy equals the target with no shift.
    EXPECT_EQ(e->Copia(), otro);
}

TEST_F(Editor, TypedTextsKeptForAnEmptyTarget) {
    Ajusta(kMGRS, 0);
    TPuntoCoord t;
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    EXPECT_EQ(Texto(*e, kCampoCoordReferencia), "");
    // A reference that is read fills the target; one that is not leaves the text as typed.
    ASSERT_TRUE(Cambia(*e, kCampoCoordReferencia, 0, "30TVK4029074257"));
    EXPECT_TRUE(t.Rellenado());
    EXPECT_EQ(Texto(*e, kCampoCoordReferencia), "30TVK4029074257");
    // Another zone and hemisphere: the reference is read in its own.
    ASSERT_TRUE(Cambia(*e, kCampoCoordReferencia, 0, "56HLH3436751053"));
    // The tolerance of 2e-5 degrees is about two metres, enough for the corner of the one-metre
    // square that the reference names.
    EXPECT_NEAR(t.Lat_Grados(), -33.86785, 2e-5);
    EXPECT_NEAR(t.Lon_Grados(), 151.20931, 2e-5);
    EXPECT_EQ(Texto(*e, kCampoCoordReferencia), "56HLH3436751053");

    Ajusta(0, 0);
    TPuntoCoord vacio;
    // The returned pointer can be dropped, since e already points to the one shared instance.
    TCoordsManager::Prepara(&vacio, nullptr, true, false);
    EXPECT_EQ(Texto(*e, kCampoCoordX), "");
    EXPECT_EQ(Texto(*e, kCampoCoordZona), "");
    // A grid point no projection takes back leaves the target empty and shows what was typed.
    ASSERT_TRUE(Cambia(*e, kCampoCoordX, 1e20, ""));
    ASSERT_TRUE(Cambia(*e, kCampoCoordY, 2.5e19, ""));
    EXPECT_FALSE(vacio.Rellenado());
    // The typed number comes back in plain digits, without an exponent. Both 1e20 and 2.5e19 are
    // exact as doubles, so the expected digits are exact too.
    EXPECT_EQ(Texto(*e, kCampoCoordX), "100000000000000000000");
    EXPECT_EQ(Texto(*e, kCampoCoordY), "25000000000000000000");
    EXPECT_EQ(Texto(*e, kCampoCoordZona), "");
    // Preparing again for the same empty target must not wipe the typed texts.
    TCoordsManager::Prepara(&vacio, nullptr, true, false);
    EXPECT_EQ(Texto(*e, kCampoCoordX), "100000000000000000000");
}

TEST_F(Editor, TypedLatitudeGoesThroughTheEditDatum) {
    Ajusta(1, ED50);
    TPuntoCoord t = Punto(-3.7, 40.4, 650);
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    ASSERT_EQ(e->Datum_Edicion(), ED50);
    EXPECT_EQ(Texto(*e, kCampoCoordDatum), "European 1950");
    // Taken before the edit and already on European 1950: the edit should replace only the
    // latitude of this point.
    TPuntoCoord copia = e->Copia();

    // 0.12345 of a degree is 7.407 minutes, so this text stands for 41.12345 degrees north.
    const std::string texto = "41" + std::string(Signo_Grado()) + "07.407'N";
    ASSERT_TRUE(Cambia(*e, kCampoCoordLatitud, 0, texto.c_str()));
    // The word of 41.12345 degrees on European 1950, then the shift into the working datum.
    TPuntoCoord esperada = copia;
    ASSERT_TRUE(Grados_a_Interno(41.12345, esperada.lat));
    TPuntoCoord::Cambia_Datum(esperada, ED50, 0);
    // Exact equality holds because the expected point takes the same steps: angle to fixed-point
    // word, then the shift of the whole point.
    EXPECT_EQ(t, esperada);
    // The edit writes the whole target back from the copy, so the altitude has to survive it.
    EXPECT_FLOAT_EQ(t.altura, 650);
    // The shift is some hundred metres here: the text was not taken as WGS 84.
    EXPECT_GT(std::fabs(t.Lat_Grados() - 41.12345), 0.0005);
    // The field is read on the edit datum again, so the typed text returns unchanged although the
    // target holds another latitude.
    EXPECT_EQ(Texto(*e, kCampoCoordLatitud), texto);

    // A number is an angle too; the altitude goes through the copy.
    ASSERT_TRUE(Cambia(*e, kCampoCoordLongitud, -3.25, ""));
    ASSERT_TRUE(Cambia(*e, kCampoCoordAltura, 812, ""));
    EXPECT_FLOAT_EQ(t.altura, 812);
    double lon = 0;
    Texto(*e, kCampoCoordLongitud, &lon);
    EXPECT_NEAR(lon, -3.25, 1e-7);
    // The field shows -3.25 on European 1950, while the target, stored on datum 0, must lie
    // measurably away from it.
    EXPECT_GT(std::fabs(t.Lon_Grados() + 3.25), 0.0005);
}

TEST_F(Editor, RefusedEditsLeaveTheTarget) {
    // Each row is one refused edit. A typed angle needs its quadrant letter, a number does not.
    // NaN compares false with both limits, so a plain test for below or above would let it pass.
    // Longitude 360 is not wrapped to 0, and 1e300 does not fit an integer, so it must be refused
    // before any conversion to a zone number.
    struct {
        int sistema;
        TEnumCampo campo;
        double numero;
        const char* texto;
        const char* mensaje;  // the start of the message
    } casos[] = {
        {1, kCampoCoordLatitud, 0, "41.5", "NO quadrant leter found: (N,S,E,W)"},
        {1, kCampoCoordLatitud, 0, "91N", "Latitude out of range"},
        {1, kCampoCoordLatitud, 0, "90.0001S", "Latitude out of range"},
        {1, kCampoCoordLatitud, -95, "", "Latitude out of range"},
        {1, kCampoCoordLatitud, NAN, "", "Latitude out of range"},
        {1, kCampoCoordLongitud, 0, "180.5E", "Longitude out of range"},
        {1, kCampoCoordLongitud, 0, "200 30'W", "Longitude out of range"},
        {1, kCampoCoordLongitud, 360, "", "Longitude out of range"},
        {kMGRS, kCampoCoordReferencia, 0, "not a grid reference", "Grid reference not recognised"},
        {kMGRS, kCampoCoordReferencia, 0, "", "Grid reference not recognised"},
        {0, kCampoCoordZona, 0, "75", "Error in the UTM zome"},
        {0, kCampoCoordZona, 0, "", "Error in the UTM zome"},
        {0, kCampoCoordZona, 1e300, "", "Error in the UTM zome"},
        {0, kCampoCoordSistema, 99, "", "Unknown coordinate system"},
        // The separator of the datum list, and a number past its end.
        {1, kCampoCoordDatum, -1, "-----------", "Unknown datum"},
        {1, kCampoCoordDatum, 5000, "", "Unknown datum"},
        {1, kCampoCoordFormato, 7, "", "Unknown degree format"},
    };
    for (auto& c : casos) {
        Ajusta(c.sistema, 0);
        TPuntoCoord t = Punto(-3.7, 40.4, 650), antes = t;
        TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
        std::string mensaje;
        EXPECT_FALSE(Cambia(*e, c.campo, c.numero, c.texto, &mensaje)) << c.campo << " " << c.texto;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the expected words.
        EXPECT_EQ(mensaje.rfind(c.mensaje, 0), 0u) << mensaje;
        EXPECT_EQ(t, antes) << c.campo << " " << c.texto;
        EXPECT_EQ(e->Sistema(), c.sistema);
        EXPECT_EQ(e->Datum_Edicion(), 0);
        // A refused format must not reach the settings either: the value stays at the 1 that
        // Ajusta wrote.
        EXPECT_EQ(Config_LeeInt("Coordenadas", "Modo_Grados_Min_Seg", -1), 1);
        TCoordsManager::Prepara(nullptr, nullptr, true, false);
    }
    // The limits themselves are positions.
    Ajusta(1, 0);
    TPuntoCoord t = Punto(-3.7, 40.4);
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    EXPECT_TRUE(Cambia(*e, kCampoCoordLongitud, 0, "180W"));
    // Shows that a limit is accepted, and a value near the other one, so the range checks do not
    // refuse too much.
    EXPECT_TRUE(Cambia(*e, kCampoCoordLatitud, 0, "89.5S"));
    // Within a step of the fixed-point word (1.7e-7 degrees).
    EXPECT_NEAR(t.Lon_Grados(), -180, 2e-7);
    EXPECT_NEAR(t.Lat_Grados(), -89.5, 2e-7);
}

TEST_F(Editor, FormatChoiceIsWrittenForTheWholeSystem) {
    Ajusta(1, 0, 1);
    TPuntoCoord t = Punto(-3.5, 41.12345);
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    const std::string g = Signo_Grado();
    EXPECT_EQ(Texto(*e, kCampoCoordLatitud), "41" + g + "07.407'N");
    ASSERT_TRUE(Cambia(*e, kCampoCoordFormato, 2, ""));
    // The choice goes straight into the settings, where other readers of the degree mode find it,
    // and does not stay in the editor alone.
    EXPECT_EQ(Config_LeeInt("Coordenadas", "Modo_Grados_Min_Seg", -1), 2);
    // The 0.407 minutes left over from 7.407 are 24.42 seconds, shown with one decimal. Longitude
    // is padded to three digits of degrees, latitude to two.
    EXPECT_EQ(Texto(*e, kCampoCoordLatitud), "41" + g + "07'24.4\"N");
    EXPECT_EQ(Texto(*e, kCampoCoordLongitud), "003" + g + "30'00.0\"W");
    double modo = -1;
    // The name is put together around a language text, which is why its section and line appear in
    // the middle.
    EXPECT_EQ(Texto(*e, kCampoCoordFormato, &modo), "ddDuvidAZI 97 mm'ss.s");
    EXPECT_EQ(modo, 2);
    // Modes 3 and 4 are not offered.
    std::vector<std::pair<double, std::string>> formatos = {
        {0, "dd.dddddd"}, {1, "ddDuvidAZI 97 mm.mmm'"}, {2, "ddDuvidAZI 97 mm'ss.s"}};
    EXPECT_EQ(Lista(*e, kCampoCoordFormato), formatos);
    // A name does not make a mode selectable: mode 3 has one and is still absent from the list,
    // while mode 4 has none and gives an empty text.
    EXPECT_EQ(TCoordsManager::Nombre_Formato(3), "gr, France Decimal Degrees");
    EXPECT_EQ(TCoordsManager::Nombre_Formato(4), "");
}

TEST_F(Editor, ValueLists) {
    Ajusta(0, 0);
    TPuntoCoord t = Punto(151.2, -33.87);
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    // The value is 1 for north and 0 for south, and north comes first.
    std::vector<std::pair<double, std::string>> hemisferios = {{1.0, "N (DuvidAZI 130)"},
                                                               {0.0, "S (DuvidAZI 131)"}};
    EXPECT_EQ(Lista(*e, kCampoCoordHemisferio), hemisferios);
    double norte = -1;
    // Reading x brings the grid point up to the working copy, so that the hemisphere read next
    // belongs to this southern point.
    Texto(*e, kCampoCoordX);
    EXPECT_EQ(Texto(*e, kCampoCoordHemisferio, &norte), "S (DuvidAZI 131)");
    EXPECT_EQ(norte, 0);

    // The systems offered, in list order, with the long names; the current one named the same.
    auto sistemas = Lista(*e, kCampoCoordSistema);
    TListaProyecciones& l = ListaProyecciones();
    std::vector<std::pair<double, std::string>> esperados;
    // Walks the whole projection list and keeps the selectable entries, so the expectation follows
    // the list itself. The value of an entry is its type, not its position.
    for (int i = 0; i < l.Num_Elem(); ++i)
        if (l.Es_Seleccionable(i)) esperados.emplace_back(l.Get_Tipo(i), l.Get_Nombre(i).c_str());
    EXPECT_EQ(sistemas, esperados);
    ASSERT_FALSE(sistemas.empty());
    double sistema = -1;
    // The type has to be turned into a list position before the name can be fetched.
    EXPECT_EQ(Texto(*e, kCampoCoordSistema, &sistema), l.Get_Nombre(l.Busca_Posicion(0)).c_str());
    EXPECT_EQ(sistema, 0);

    // The recent datums, a separator, then every datum.
    auto datums = Lista(*e, kCampoCoordDatum);
    ASSERT_GE(datums.size(), 3u);
    EXPECT_EQ(datums[0], std::make_pair(0.0, std::string("WGS 84")));
    EXPECT_EQ(datums[1].first, -1.0);
    // One recent datum and the separator stand before the full table, hence the two extra entries.
    // WGS 84 therefore appears twice, both times with value 0.
    EXPECT_EQ(datums.size(), static_cast<size_t>(ListaDatums().Num_Datums()) + 2);

    VectorP<TValCampo> nada(2, 2, true);
    // A field without a choice of values is refused, and so, below, is a field number that the
    // editor does not have.
    EXPECT_FALSE(e->Get_Lista_Campo(nullptr, kCampoCoordX, nada));
    TValCampo v;
    TParamsRetValCampo p;
    EXPECT_FALSE(e->Retorna_Val_Campo_Global2(2701, v, p));
}

TEST_F(Editor, GrowsARectangleByThePosition) {
    Ajusta(1, ED50);
    TPuntoCoord t = Punto(-3.7, 40.4);
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    TRectCoord r;
    // The copy is on European 1950, so its coordinates differ from the target's. The rectangle has
    // to get the position shifted back to datum 0.
    ASSERT_TRUE(e->Incre_Extremos(r));
    ASSERT_TRUE(r.valido);
    // Back in the working datum, within the round trip of the shift.
    EXPECT_NEAR(r.minimo.x, -3.7, 1e-6);
    EXPECT_NEAR(r.minimo.y, 40.4, 1e-6);
    TCoordsManager::Prepara(nullptr, nullptr, true, false);
    TRectCoord vacio;
    // Without a target there is no position to add, which the editor reports by returning false.
    EXPECT_FALSE(e->Incre_Extremos(vacio));
}

TEST_F(Editor, LetsGoOfADestroyedOwnerAndIsReleased) {
    Ajusta(1, 0);
    // On the heap, so that the test decides when the owner is destroyed.
    auto* duenyo = new TElementoGPS(2, nullptr);
    TElementoGPS otro(2, nullptr);
    TPuntoCoord t = Punto(-3.7, 40.4);
    TCoordsManager* e = TCoordsManager::Prepara(&t, duenyo, true, false);
    EXPECT_EQ(Num_Instancias_Apuntadas(), 1);
    { TElementoGPS ajeno(2, nullptr); }
    // The destruction of an element that is not the parent leaves the editor aimed as before.
    EXPECT_EQ(e->Objetivo(), &t);
    // The owner's destruction is announced to the registered instances. The editor then drops its
    // target, its parent and its working copy, although the point t itself still exists.
    delete duenyo;
    EXPECT_EQ(e->Objetivo(), nullptr);
    EXPECT_EQ(e->GetPadre(), nullptr);
    EXPECT_FALSE(e->Copia().Rellenado());
    // Edits now reach no position.
    TPuntoCoord antes = t;
    // The edit is still accepted, because it changes only the working copy when there is no
    // target.
    EXPECT_TRUE(Cambia(*e, kCampoCoordLatitud, 0, "10N"));
    EXPECT_EQ(t, antes);

    TCoordsManager::Prepara(&t, &otro, true, false);
    EXPECT_EQ(TCoordsManager::Compartido(), e);
    TCoordsManager::Libera();
    EXPECT_EQ(TCoordsManager::Compartido(), nullptr);
    // Deleting the editor also removes its registration. The element otro is destroyed after this,
    // and its destruction must not reach a deleted editor.
    EXPECT_EQ(Num_Instancias_Apuntadas(), 0);
}

// Points away from the poles and the Norwegian and Svalbard zone exceptions, both hemispheres, near
// zone edges and the equator.
struct TCaso {
    double lon, lat;
};
// Longitude comes first. -0.01 and 5.999 lie just inside zone edges at 0 and 6 degrees, and
// latitude 0.0123 is just north of the equator.
const TCaso kPuntos[] = {{-3.7038, 40.4168},   {2.3522, 48.8566},    {151.20931, -33.86785},
                         {-70.663, -33.4489},  {18.4241, -33.9249},  {-0.01, 51.5},
                         {5.999, 45.2},        {-122.4194, 37.7749}, {5.1214, 0.0123},
                         {-58.3816, -34.6037}, {139.6917, 35.6895},  {-179.5, -16.5}};

// Writes latitude first, the reverse of Punto, as GeoConvert reads it by default. It prints the
// stored angles with twelve decimals, far finer than the fixed-point step, so both programs start
// from the same position.
std::string LatLon(const TPuntoCoord& p) {
    char b[80];
    std::snprintf(b, sizeof b, "%.12f %.12f\n", p.Lat_Grados(), p.Lon_Grados());
    return b;
}

TEST_F(Editor, UTMFieldsAsGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    Ajusta(0, 0);
    Config_EscribeInt("Coordenadas", "Precision_Display", 2);
    std::string in;
    for (auto& c : kPuntos) in += LatLon(Punto(c.lon, c.lat));
    // One run converts all points, one output line for each input line, to the millimetre.
    auto suyo = Ejecuta("GeoConvert -u -s -p 3", in);
    ASSERT_EQ(suyo.size(), std::size(kPuntos));
    for (size_t i = 0; i < std::size(kPuntos); ++i) {
        TPuntoCoord t = Punto(kPuntos[i].lon, kPuntos[i].lat);
        TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
        double x = 0, y = 0, norte = -1;
        std::string tx = Texto(*e, kCampoCoordX, &x), ty = Texto(*e, kCampoCoordY, &y);
        std::string zona = Texto(*e, kCampoCoordZona);
        Texto(*e, kCampoCoordHemisferio, &norte);
        // "30n 440298.944 4474257.354"
        int z = 0;
        char h = 0;
        double gx = 0, gy = 0;
        ASSERT_EQ(std::sscanf(suyo[i].c_str(), "%d%c %lf %lf", &z, &h, &gx, &gy), 4) << suyo[i];
        // The conversion stops at the first character that is not a digit, so a band letter after
        // the zone number does no harm.
        EXPECT_EQ(std::atoi(zona.c_str()), z) << suyo[i];
        EXPECT_EQ(norte, h == 'n' ? 1 : 0) << suyo[i];
        EXPECT_NEAR(x, gx, 0.001) << suyo[i];
        EXPECT_NEAR(y, gy, 0.001) << suyo[i];
        // Two decimals, as the display precision asks.
        char b[40];
        std::snprintf(b, sizeof b, "%.2f", gx);
        // Two decimals round by up to 0.005; the rest is margin. The unrounded number is held to a
        // millimetre above.
        EXPECT_NEAR(std::atof(tx.c_str()), gx, 0.0051) << tx;
        // The point and two digits make three characters: "440298.94" has nine, with the point at
        // index 6.
        EXPECT_EQ(tx.size() - tx.find('.'), 3u) << tx;
        EXPECT_NEAR(std::atof(ty.c_str()), gy, 0.0051) << ty;
        TCoordsManager::Prepara(nullptr, nullptr, true, false);
    }
    // Whole metres at precision 0.
    Config_EscribeInt("Coordenadas", "Precision_Display", 0);
    TPuntoCoord t = Punto(kPuntos[0].lon, kPuntos[0].lat);
    TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
    double x = 0;
    std::string tx = Texto(*e, kCampoCoordX, &x);
    // The expected text comes from the field's own number, rounded to the nearest metre.
    EXPECT_EQ(tx, std::to_string(static_cast<long>(std::floor(x + 0.5))));
}

// Typing a zone, a hemisphere and the two coordinates that GeoConvert gives in a neighbouring zone
// puts the target back on the point.
TEST_F(Editor, TypedUTMInAChosenZoneAsGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    Ajusta(0, 0);
    // Within half a degree of a zone edge, so that the neighbouring zone's meridian is at most
    // 3.5 degrees away, where the series hold to the millimetre.
    const TCaso bordes[] = {{-0.01, 51.5},  {5.999, 45.2},  {-6.2, 37.4},   {12.3, -33.0},
                            {-71.8, -33.4}, {150.1, -33.9}, {-120.4, 47.6}, {-179.7, -16.5}};
    for (auto& c : bordes) {
        TPuntoCoord punto = Punto(c.lon, c.lat);
        TPuntoUTM u;
        TPuntoCoord::Coord_a_UTM(punto, u, 0);
        // The neighbouring zone on the nearer side, within GeoConvert's legal range.
        double centro = -183.0 + 6.0 * u.zona;
        int zona = c.lon < centro ? u.zona - 1 : u.zona + 1;
        // Zones close in a ring. -179.7 is in zone 1, west of its meridian at -177, so the
        // neighbour is 0, which becomes 60.
        if (zona < 1) zona = 60;
        if (zona > 60) zona = 1;
        char hemisferio = c.lat >= 0 ? 'n' : 's';
        char cmd[64];
        std::snprintf(cmd, sizeof cmd, "GeoConvert -u -z %d%c -p 4", zona, hemisferio);
        auto suyo = Ejecuta(cmd, LatLon(punto));
        ASSERT_EQ(suyo.size(), 1u) << cmd;
        int z = 0;
        char h = 0;
        double gx = 0, gy = 0;
        ASSERT_EQ(std::sscanf(suyo[0].c_str(), "%d%c %lf %lf", &z, &h, &gx, &gy), 4) << suyo[0];

        TPuntoCoord t;
        TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
        // Zone and hemisphere go in before x and y, so that the coordinates are read in the typed
        // zone and not in the one the point would normally have.
        ASSERT_TRUE(Cambia(*e, kCampoCoordZona, zona, ""));
        ASSERT_TRUE(Cambia(*e, kCampoCoordHemisferio, h == 'n' ? 1 : 0, ""));
        ASSERT_TRUE(Cambia(*e, kCampoCoordX, gx, ""));
        ASSERT_TRUE(Cambia(*e, kCampoCoordY, gy, ""));
        ASSERT_TRUE(t.Rellenado()) << suyo[0];
        // Within a couple of steps of the fixed-point word (about 2 cm each).
        EXPECT_LT(TPuntoCoord::Distancia(t, punto, 1), 0.05) << suyo[0];
        // Read back, the editor shows the zone that was typed.
        double x = 0;
        Texto(*e, kCampoCoordX, &x);
        // The typed zone is kept: longitude 5.999 belongs to zone 31, but the field must still
        // show the 32 that was entered.
        EXPECT_EQ(std::atoi(Texto(*e, kCampoCoordZona).c_str()), zona);
        EXPECT_NEAR(x, gx, 0.05) << suyo[0];
        TCoordsManager::Prepara(nullptr, nullptr, true, false);
    }
}

TEST_F(Editor, GridReferenceAsGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    Ajusta(kMGRS, 0);
    std::string in;
    for (auto& c : kPuntos) in += LatLon(Punto(c.lon, c.lat));
    auto suyo = Ejecuta("GeoConvert -m -p 0", in);
    ASSERT_EQ(suyo.size(), std::size(kPuntos));
    std::string textos;
    for (size_t i = 0; i < std::size(kPuntos); ++i) {
        TPuntoCoord t = Punto(kPuntos[i].lon, kPuntos[i].lat);
        TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
        // With a one-digit zone the reference has 14 characters: zone digit, band, two square
        // letters and twice five digits. The comparison then puts a zero in front.
        std::string ref = Texto(*e, kCampoCoordReferencia);
        // GeoConvert pads the zone to two digits.
        EXPECT_EQ(ref.size() == 14 ? "0" + ref : ref, suyo[i]);
        TCoordsManager::Prepara(nullptr, nullptr, true, false);

        // GeoConvert's text typed back: the square's corner, within its metre of the point.
        TPuntoCoord vacio;
        e = TCoordsManager::Prepara(&vacio, nullptr, true, false);
        ASSERT_TRUE(Cambia(*e, kCampoCoordReferencia, 0, suyo[i].c_str())) << suyo[i];
        ASSERT_TRUE(vacio.Rellenado());
        // The reference names the corner of a one-metre square, at most 1.42 metres from a point
        // inside it; the rest allows for the fixed-point step.
        EXPECT_LT(TPuntoCoord::Distancia(vacio, t, 1), 1.5) << suyo[i];
        // Compared with the editor's own form, not with the typed text, which may carry a zero
        // before the zone.
        EXPECT_EQ(Texto(*e, kCampoCoordReferencia), ref);
        TCoordsManager::Prepara(nullptr, nullptr, true, false);
    }
}

TEST_F(Editor, DegreeTextsAsGeoConvert) {
    ASSERT_TRUE(Existe_Programa("GeoConvert")) << "GeoConvert is needed (scripts/install-deps)";
    // The resolution of each mode's text, in degrees.
    const struct {
        int modo;
        // Half a unit of the last digit shown: six decimals of a degree, three decimals of a
        // minute (about 8.3e-6 degrees) or one decimal of a second (about 1.4e-5 degrees).
        double paso;
    } modos[] = {{0, 0.5e-6}, {1, 0.0005 / 60}, {2, 0.05 / 3600}};
    for (auto& m : modos) {
        Ajusta(1, 0, m.modo);
        std::string in;
        for (auto& c : kPuntos) {
            TPuntoCoord t = Punto(c.lon, c.lat);
            TCoordsManager* e = TCoordsManager::Prepara(&t, nullptr, true, false);
            in += Con_D(Texto(*e, kCampoCoordLatitud)) + " " + Con_D(Texto(*e, kCampoCoordLongitud)) + "\n";
            TCoordsManager::Prepara(nullptr, nullptr, true, false);
        }
        // GeoConvert turns the editor's texts back into decimal degrees with far more digits than
        // any mode shows, so what differs is the rounding of the texts.
        auto suyo = Ejecuta("GeoConvert -g -p 9", in);
        ASSERT_EQ(suyo.size(), std::size(kPuntos)) << in;
        for (size_t i = 0; i < std::size(kPuntos); ++i) {
            auto g = Numeros_Linea(suyo[i]);
            ASSERT_EQ(g.size(), 2u) << suyo[i];
            TPuntoCoord t = Punto(kPuntos[i].lon, kPuntos[i].lat);
            // Latitude comes first in the output line. The extra one per cent covers values that
            // fall almost exactly on half a unit.
            EXPECT_NEAR(g[0], t.Lat_Grados(), m.paso * 1.01) << m.modo << " " << in;
            EXPECT_NEAR(g[1], t.Lon_Grados(), m.paso * 1.01) << m.modo << " " << in;
        }
    }
}

}  // namespace
