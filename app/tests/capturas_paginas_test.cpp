// The menu and application pages of the default skin against their goldens at 480 x 640 and
// 800 x 480, by day and by night: the main menu over the shipped off-road list (one command
// ticked), the battery at its critical level, the lock's notice and the about page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/pages/page_avisos.h"
#include "app/pages/page_help_about.h"
#include "app/pages/page_menu.h"
#include "app/pages/page_show_in_map.h"
#include "elements/geocode/geocode.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "settings/lang/idioma_gps.h"
#include "settings/menus/vector_comandas.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace fs = std::filesystem;

namespace {

class TMotorCapturas : public TMotorFalso {
  public:
    void Sustituye_Id_Idioma(DString& t) override {
        if (IdiomaGPS()) IdiomaGPS()->Sustituye_Id_Idioma(t);
    }
    TVectorComandas* Menu_Principal(int) override { return &lista; }
    // The pointer tools and the map's orientation are check items, as the viewer styles them.
    bool Comanda_Dos_Estados(int c, const char*) override { return c == 104 || c == 105 || c == 113 || c == 114; }
    TVectorComandas lista;
};

struct CasoPagina {
    int w, h;
    const char* tema;
};

class CapturasPaginas : public ::testing::TestWithParam<CasoPagina> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("capturas_paginas_", carpeta_, anterior_));
        std::error_code ec;
        fs::copy(fs::path(QUORV_DIST) / "idioma.def", fs::path(carpeta_) / "idioma.def", ec);
        DString errores;
        ASSERT_TRUE(Inicia_Idioma_GPS(errores)) << errores.c_str();
        DString error;
        ASSERT_TRUE(motor_.lista.Lee((std::string(QUORV_DIST) + "/ZlMenu2_OFFROAD_D.cxml").c_str(), error))
            << error.c_str();
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    void TearDown() override {
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
        app_.reset();
        Libera_Idioma_GPS();
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    void Muestra(TPDAUIEngineElementPage* p) {
        if (h_) Cierra_Paginas(h_->Engine());
        const CasoPagina& c = GetParam();
        h_ = std::make_unique<UiHarness>(c.w, c.h);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", c.tema, 1.0f, c.w > c.h, false, error))
            << error;
        TPDAUIEngine& e = h_->Engine();
        e.shuttingDown = 0;
        e.callbacks.usuario = app_.get();
        e.callbacks.translate = [](void* u, DString& t) { static_cast<TZelnorApp*>(u)->Engine().Sustituye_Id_Idioma(t); };
        e.ShowPage(p, nullptr);
        h_->Pump();
    }
    void Compara(const char* pagina) {
        const CasoPagina& c = GetParam();
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto,
                           std::string(pagina) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + "_" + c.tema +
                               ".png");
    }

    TMotorCapturas motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<UiHarness> h_;
    std::string carpeta_, anterior_;
};

INSTANTIATE_TEST_SUITE_P(DiaYNoche, CapturasPaginas,
                         ::testing::Values(CasoPagina{480, 640, "green"}, CasoPagina{480, 640, "greendark"},
                                           CasoPagina{800, 480, "green"}, CasoPagina{800, 480, "greendark"}),
                         [](const auto& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) + "_" + i.param.tema;
                         });

TEST_P(CapturasPaginas, TheMainMenuOverTheShippedOffRoadListEqualsItsGolden) {
    motor_.marcadas = {105};  // the pan tool, a two-state command, ticked as a fresh start has it
    Muestra(new TPageMenu(*app_, -1));
    Compara("pageMenu");
}

TEST_P(CapturasPaginas, TheEditionAndPlainListMenusEqualTheirGoldens) {
    // The edition's bar holds the top-level items: a small list of two groups and a command, whose
    // bar fits the narrow screen; the plain list shows the shipped one.
    auto* vista = new TVectorComandas;
    for (int c : {101, 102, 103, 105, 109, 112}) vista->Anyade_Comanda(c);
    auto* traza = new TVectorComandas;
    for (int c : {201, 203, 204, 205, 212}) traza->Anyade_Comanda(c);
    motor_.lista.Vacia();
    motor_.lista.Anyade_Popup("Map", vista, 101);
    motor_.lista.Anyade_Popup("Track", traza, 205);
    motor_.lista.Anyade_Comanda(219);
    Muestra(new TPageMenuDorvex(*app_, -1));
    Compara("pageMenuDorvex");
    DString error;
    motor_.lista.Vacia();
    ASSERT_TRUE(motor_.lista.Lee((std::string(QUORV_DIST) + "/ZlMenu2_OFFROAD_D.cxml").c_str(), error));
    Muestra(new TPageMenuRaw(*app_, nullptr));
    Compara("pageMenuRaw");
}

TEST_P(CapturasPaginas, TheBatteryLowLockAndAboutPagesEqualTheirGoldens) {
    motor_.bateria = 4;
    Muestra(new TPageBatteryLow(*app_));
    Compara("pageBatteryLow");
    Muestra(new TPageBlocker(*app_, TPageBlocker::kBloquea, DString(), DString(), DString(), DString()));
    Compara("pageBlocker");
    Muestra(new TPageHelpAbout(*app_));
    Compara("pageHelpAbout");
}

// The map pages over the seam's map view, which draws nothing of its own.
TEST_P(CapturasPaginas, TheShowInMapWhereIAmAndTrackGraphPagesEqualTheirGoldens) {
    TGeoCode lugar;
    Muestra(new TPageShowInMap(*app_, &lugar));
    Compara("pageShowInMap");
    Muestra(new TPageWhereIAm(*app_));
    Compara("pageWhereIAm");
    Muestra(new TPageTrackGraph(*app_, nullptr));
    Compara("pageTrackGraph");
}

}  // namespace
