// The data tree with a filter, the property sheet of a waypoint and the settings page of the units
// of the default skin against their goldens at 480 x 640 and 800 x 480.
#include <gtest/gtest.h>

#include "app/tests/datos_prueba.h"
#include "elements/exchange/intercambio.h"
#include "elements/gestores/gestores.h"
#include "elements/waypoints/balizas.h"
#include "settings/pages/config_manager.h"
#include "ui/harness/golden_gtest.h"

namespace {

// Runs the tests below once per window size: the width and height reach the base fixture through
// Tamanyo, and the suffix names both the run and its golden. SetUp reads the GPX elements into a
// list the tests share through the fixture. The picture tests bring a page to the state they want,
// then call Compara on the pixels of the whole screen. One test takes no picture and only checks
// which page a command opens.
struct AspectoDatos {
    int w, h;
    const char* sufijo;
};

class DatosPantalla : public Datos, public ::testing::WithParamInterface<AspectoDatos> {
  protected:
    void Tamanyo(int& w, int& h) override {
        w = GetParam().w;
        h = GetParam().h;
    }
    void SetUp() override {
        Datos::SetUp();
        Gestores_Inicia();
        Lee_Gpx(gpx_);
    }
    // The base goes down first, so the managers started in SetUp are still there while it does.
    void TearDown() override {
        Datos::TearDown();
        Gestores_Libera();
    }
    // The golden's name is page, underscore, suffix: "pageProperties_units" at the first size
    // gives pageProperties_units_480x640_green.png. A wrong width ends this helper before the
    // comparison.
    void Compara(const char* pagina) {
        int w = 0, h = 0;
        const auto f = Pantalla(w, h);
        ASSERT_EQ(w, GetParam().w);
        Compara_Con_Golden(f, w, h, std::string(pagina) + "_" + GetParam().sufijo + ".png");
    }
    TListaElementosIntercambio gpx_;
};

// The suffix becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Dos, DatosPantalla,
                         ::testing::Values(AspectoDatos{480, 640, "480x640_green"},
                                           AspectoDatos{800, 480, "800x480_green"}),
                         [](const auto& i) { return std::string(i.param.sufijo); });

TEST_P(DatosPantalla, TheFilteredDataTreeEqualsItsGolden) {
    TNodoPrueba raiz("Data");
    TNodoPrueba capa("Night layer", true);
    raiz.hijos = {gpx_.Elem(0), gpx_.Elem(1), &capa};
    gpx_.Elem(0)->Set_Flag(TPageArbolDeDatos::kExpandido, true);
    gpx_.Elem(1)->Set_Flag(TPageArbolDeDatos::kExpandido, true);
    motor_listas_->menu = {{157, "Show on the map"}, {151, "Properties"}};
    TPageArbolDeDatos* p = Abre_Arbol(&raiz, TPageArbolDeDatos::kExplora);
    ASSERT_NE(p, nullptr);
    p->filter = "ar";
    // Setting the field alone leaves the rows as they were; the broadcast rebuilds them. "ar"
    // keeps Harbour and Garden under walk.gpx, while the route and the layer drop out. Fila must
    // look for Garden after this, as row numbers change.
    p->RaiseCommand("quorvEngine_datosModificados", 0, 0, false);
    Selecciona(Fila("Garden"));
    Compara("pageArbolDeDatos_filter");
}

TEST_P(DatosPantalla, TheSheetOfAWaypointEqualsItsGolden) {
    auto* b = dynamic_cast<TBalizas*>(gpx_.Elem(0));
    ASSERT_NE(b, nullptr);
    app_->ShowProperties(b->GetBaliza(1), 0);
    Avanza(50);
    ASSERT_NE(dynamic_cast<TPageProperties*>(UI().TopPage()), nullptr);
    Compara("pageProperties_waypoint");
    auto* p = dynamic_cast<TPageProperties*>(UI().TopPage());
    TPDAUIEngineCommand general(p->Editor(732), "showElement");
    p->OnCommand(general);
    Compara("pageProperties_waypoint_general");
}

// The menus' sheet entries of a map, a waypoint, a track ("Information") and a route open the sheet
// of the current element, as "Properties" does.
TEST_P(DatosPantalla, EverySheetEntryOfTheElementMenusOpensTheCurrentElementsSheet) {
    auto* b = dynamic_cast<TBalizas*>(gpx_.Elem(0));
    ASSERT_NE(b, nullptr);
    motor_datos_->actual = b->GetBaliza(1);
    for (const int comanda : {151, 354, 451, 751, 851}) {
        app_->ExecuteUICommand(comanda, nullptr, -1, DString());
        Avanza(50);
        auto* hoja = dynamic_cast<TPageProperties*>(UI().TopPage());
        ASSERT_NE(hoja, nullptr) << comanda;
        // Without this, a sheet left open would satisfy the next command's check.
        hoja->Close(0);
        Avanza(50);
    }
}

TEST_P(DatosPantalla, TheSettingsPageOfTheUnitsEqualsItsGolden) {
    TConfigManagerMain ajustes(nullptr, nullptr);
    ajustes.nombre = TStringNomFitx(QUORV_DIST "/options.cxml");
    DString error;
    ASSERT_TRUE(ajustes.Lee_Fichero(error)) << error.c_str();
    TConfigManager* unidades = ajustes.Busca_Seccion("units");
    ASSERT_NE(unidades, nullptr);
    motor_datos_->actual = unidades;
    app_->ShowProperties(unidades, 0);
    Avanza(50);
    ASSERT_NE(dynamic_cast<TPageProperties*>(UI().TopPage()), nullptr);
    Compara("pageProperties_units");
    // The sheet shows a section found inside the local settings object, so it closes before that
    // object is destroyed.
    UI().TopPage()->Close(0);
    Avanza(50);
}

}  // namespace
