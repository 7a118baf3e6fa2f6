// The point-of-interest details: the rows in order with the street written the French way in a
// French map, the long values on two lines, the distance row, and the completing lookup.
#include <gtest/gtest.h>

#include "app/pages/destinations/page_menu_poi_detail.h"
#include "app/tests/destinos_prueba.h"
#include "settings/units/unidades.h"
#include "ui/elements/box/box.h"

namespace {

// The order is chosen from the map's file name, whatever its letter case: "France_Sud" and
// "FRANCE" both give "12 Rue X", while "monaco" gives "Rue X 12". Only the negative number counts
// as absent, so 0 is still written.
TEST(CalleConNumero, FrenchMapsPutTheNumberFirstAndANegativeNumberIsLeftOut) {
    const struct {
        const char* fichero;
        int numero;
        const char* texto;
    } casos[] = {{"maps/France_Sud.mpvf", 12, "12 Rue X"}, {"maps/FRANCE.mpvf", 12, "12 Rue X"},
                 {"maps/monaco.mpvf", 12, "Rue X 12"},     {"maps/france.mpvf", -1, "Rue X"},
                 {"maps/monaco.mpvf", -1, "Rue X"},        {"maps/monaco.mpvf", 0, "Rue X 0"}};
    for (const auto& c : casos) {
        TGeoCode d;
        d.calle = "Rue X";
        d.fichero = c.fichero;
        d.numero = c.numero;
        EXPECT_STREQ(Calle_Con_Numero(d).c_str(), c.texto) << c.fichero << " " << c.numero;
    }
}

class DetallePoi : public Destinos {
  protected:
    void SetUp() override {
        Destinos::SetUp();
        // The units are created only when none exist yet, so one instance can serve several tests.
        if (!Unidades()) Crea_Unidades();
    }
    // The clock is moved 50 ms so that the page has handled its pending messages before a test
    // reads it. The engine owns the page once it is shown.
    TPageMenuPOIDetail* Abre(const TGeoCode& poi, bool cercanos, const TGeoCode& ref = TGeoCode()) {
        auto* p = new TPageMenuPOIDetail(*app_, poi, ref, cercanos);
        UI().ShowPage(p, nullptr);
        Avanza(50);
        return p;
    }
    // The shown rows as "title value" and the value labels.
    std::vector<std::string> Filas_Detalle(std::vector<TPDAUIEngineElement*>* valores = nullptr) {
        std::vector<std::string> r;
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(UI().TopPage()->FindElementByName("boxResult", true));
        // Without a result box the list comes back empty, and the callers' size checks fail before
        // they index it.
        for (int i = 0; caja && i < caja->GetNumChildren(); ++i) {
            auto* fila = dynamic_cast<TPDAUIEngineElementBox*>(caja->GetChildAt(i));
            // Hidden rows are skipped, so an index counts the shown rows only.
            if (!fila || !fila->visible) continue;
            TPDAUIEngineElement* t = fila->FindElementByName("lblResultTemplateTitle", true);
            TPDAUIEngineElement* v = fila->FindElementByName("lblResultTemplateValue", true);
            // Nothing is put between title and value: the ": " the tests expect comes from the
            // labels themselves.
            r.push_back(std::string(t->label.c_str()) + v->label.c_str());
            // Kept in step with the returned rows: the same index gives a row's text and its value
            // label.
            if (valores) valores->push_back(v);
        }
        return r;
    }
    static TGeoCode Poi(const char* nombre, double distancia) {
        TGeoCode g;
        g.nombre_poi = nombre;
        g.tipo_texto = "Courthouse";
        g.texto_extra = "";
        g.distancia = distancia;
        return g;
    }
};

TEST_F(DetallePoi, TheRowsFollowTheirOrderWithTheFrenchStreetAndTheDistance) {
    M().hay_direccion = true;
    M().direccion.ciudad = "Nice";
    M().direccion.region = "Alpes-Maritimes";
    M().direccion.calle = "Rue de France";
    M().direccion.numero = 5;
    M().direccion.codigo_postal = "06000";
    M().direccion.fichero = "maps/France.mpvf";
    // The found place differs from the one opened in name, distance and extra text, so rows 1, 6
    // and 7 prove that the lookup's answer replaced the given values.
    TGeoCode completo = Poi("Palais de Justice", 1500);
    completo.texto_extra = "Open";
    M().guion["poi:Palais"] = {{completo}, 1, ""};
    TGeoCode ref;
    ref.ciudad = "ref";
    Abre(Poi("Palais", -1), true, ref);
    // From the nearby list the lookup is exact and measured from the reference.
    EXPECT_EQ(M().consultas, (std::vector<std::string>{"poi:Palais flags 9 limit 10"}));
    EXPECT_EQ(Cuenta_Llamadas("Coords_a_Geocode 0.000000 16"), 1);
    const std::vector<std::string> filas = Filas_Detalle();
    // This must stop the test on failure, as the lines below index up to 7.
    ASSERT_EQ(filas.size(), 8u);
    EXPECT_EQ(filas[0], "Type: Courthouse");
    // Only the part from ": " on is compared, which leaves the wording of the title free.
    EXPECT_EQ(filas[1].substr(filas[1].find(": ")), ": Palais de Justice");
    EXPECT_EQ(filas[2], "City: Nice");
    EXPECT_EQ(filas[3], "Region: Alpes-Maritimes");
    EXPECT_EQ(filas[4], "Street: 5 Rue de France");
    EXPECT_EQ(filas[5], "Postcode: 06000");
    EXPECT_EQ(filas[6], "Information: Open");
    // The distance in the fitting unit, after the long form of its title.
    EXPECT_EQ(filas[7].substr(filas[7].find(": ")), ": 1500 m");
    EXPECT_EQ(filas[7].find('|'), std::string::npos) << filas[7];
}

TEST_F(DetallePoi, WithoutAFindOrADistanceTheRowsComeFromThePoiAsGiven) {
    // Neither -1 nor 0 may produce a distance row.
    for (double d : {-1.0, 0.0}) {
        // The queries pile up in the fake, so the second pass would otherwise see two.
        M().consultas.clear();
        Abre(Poi("Musée", d), false);
        // From the name search the lookup is exact only.
        EXPECT_EQ(M().consultas, (std::vector<std::string>{"poi:Musée flags 1 limit 10"}));
        const std::vector<std::string> filas = Filas_Detalle();
        ASSERT_EQ(filas.size(), 2u) << d;
        EXPECT_EQ(filas[0], "Type: Courthouse");
        // base_ is listed to survive the closing, because it is shown again for the next pass.
        Cierra_Paginas(UI(), {base_, app_->Splash(), app_->MainPage()});
        UI().shuttingDown = 0;
        UI().ShowPage(base_, nullptr);
    }
}

TEST_F(DetallePoi, AValueOfTwentySixCharactersTakesTwoLinesAndTwentyFiveOne) {
    // 25 code points with an "é" (26 bytes), then 26.
    const std::string v25 = "Café de la Place du Roi 1";
    // Characters are counted, not bytes: v25 already has 26 bytes and would wrongly take two lines
    // under a byte count.
    const std::string v26 = v25 + "2";
    TGeoCode g = Poi(v25.c_str(), -1);
    // The type row comes before the name row, so valores[0] holds the 26 characters and valores[1]
    // the 25.
    g.tipo_texto = v26.c_str();
    Abre(g, false);
    std::vector<TPDAUIEngineElement*> valores;
    const std::vector<std::string> filas = Filas_Detalle(&valores);
    ASSERT_EQ(valores.size(), 2u);
    EXPECT_EQ(valores[0]->minimumHeight, 2 * valores[0]->font.size) << "26 characters";
    EXPECT_LT(valores[1]->minimumHeight, 2 * valores[1]->font.size) << "25 characters";
}

}  // namespace
