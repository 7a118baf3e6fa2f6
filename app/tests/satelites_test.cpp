// The satellites page on the fake engine seam, painted through the headless harness: a receiver's
// recorded stream goes through the NMEA reader and the satellite view, and what the page shows of
// each satellite is checked against gpsd's decoding of the same sentences.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/gadget_mapa_satelites.h"
#include "app/pages/page_satellites.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "base/services/servicios.h"
#include "comms/gps/datos_gps.h"
#include "elements/campos/val_campo.h"
#include "engine/movil/fijos_nmea.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "settings/units/unidades.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/golden_gtest.h"
#include "ui/elements/image/image_box.h"
#include "ui/harness/ui_harness.h"

namespace fs = std::filesystem;

namespace {

// The recording and gpsd's report of it, bu353s4.log and bu353s4.log.chk, are both read from here.
// The two must stay a pair: the expected satellites come from the second and the page's input from
// the first.
const fs::path kDatosGPS = fs::path(QUORV_TEST_DATA) / ".." / ".." / ".." / "comms" / "gps" / "tests" / "data";

// Stands in for the engine with two stores the tests fill, numbered fields and raw sentence text.
// Set them before Muestra for the first paint; a field changed later reaches the page at its next
// refresh.
class TMotorSatelites : public TMotorFalso {
  public:
    bool Val_Campo(int campo, TValCampo& v, bool, bool) override {
        const auto i = campos.find(campo);
        // A field that was not set is reported as having no value, and v is left untouched.
        if (i == campos.end()) return false;
        v = i->second;
        return true;
    }
    // Replaces the whole field, number and text together, so a second call without a text clears
    // the earlier one.
    void Pon(int campo, double valor, const char* texto = "") {
        TValCampo v;
        v.SetDouble(valor);
        v.texto = texto;
        campos[campo] = v;
    }
    bool Sentencias_Satelites(DString& texto, bool& fijo, double& dilucion) override {
        texto = sentencias.c_str();
        fijo = true;
        // The text for a dilution of 0 would be "± 0m", so the "± 3m" expected on the page cannot
        // come from this value.
        dilucion = 0;
        return true;
    }
    // The receiver's settings the page's button asks for.
    TElementoGPS* Config_Manager(int comanda, const char* seccion, DString& error) override {
        // The call is logged as "ajustes", the command number and the section, separated by
        // spaces. A null section is logged as empty, because adding a null pointer to a
        // std::string is undefined.
        llamadas.push_back("ajustes " + std::to_string(comanda) + " " + (seccion ? seccion : ""));
        error = "";
        return nullptr;
    }
    std::map<int, TValCampo> campos;
    std::string sentencias;
};

// One satellite of gpsd's SKY report.
struct TSatGpsd {
    // The zeros match the default Cielo_Gpsd passes for a key missing from the report.
    int prn = 0;
    double az = 0, el = 0, ss = 0;
    bool used = false;
};

// A text search, not a JSON parser: it takes the first occurrence of the quoted key followed
// directly by a colon, and reads the number after it. From {"PRN":7,"el":40} the key el gives 40.
// The quotes keep a short key from matching the end of a longer one.
double Numero_Json(const std::string& s, const char* clave, double defecto) {
    const std::string k = std::string("\"") + clave + "\":";
    const size_t i = s.find(k);
    if (i == std::string::npos) return defecto;
    std::istringstream in(s.substr(i + k.size()));
    // A new stream takes the global locale; under one with a decimal comma, 40.5 would be read as
    // 40.
    in.imbue(std::locale::classic());
    double v = defecto;
    in >> v;
    return v;
}

// The satellites of the first SKY report that lists them.
std::vector<TSatGpsd> Cielo_Gpsd(const fs::path& chk) {
    std::ifstream in(chk);
    std::string linea;
    std::vector<TSatGpsd> r;
    while (std::getline(in, linea)) {
        // Relies on one report per line, with no space around the colon.
        if (linea.find("\"class\":\"SKY\"") == std::string::npos) continue;
        size_t i = linea.find("\"satellites\":[");
        if (i == std::string::npos) continue;
        // The search starts at the satellite list, so the report's own opening brace is not taken
        // for a satellite. Each object must be flat, as the first closing brace ends it. A list of
        // two objects gives two turns, and the third search finds no brace and ends the loop.
        while ((i = linea.find('{', i)) != std::string::npos) {
            const size_t fin = linea.find('}', i);
            const std::string o = linea.substr(i, fin - i);
            TSatGpsd s;
            s.prn = static_cast<int>(Numero_Json(o, "PRN", 0));
            s.az = Numero_Json(o, "az", 0);
            s.el = Numero_Json(o, "el", 0);
            s.ss = Numero_Json(o, "ss", 0);
            s.used = o.find("\"used\":true") != std::string::npos;
            r.push_back(s);
            i = fin;
        }
        // Later reports describe the same sky again; reading on would add their satellites to the
        // list and break the count of 12.
        break;
    }
    return r;
}

// The receiver's satellite text at its first complete GSV group, as the NMEA reader keeps it.
std::string Sentencias_Log(const fs::path& log) {
    std::ifstream in(log);
    std::vector<TDatosGPSActual> fijos;
    Lee_Fijos_NMEA(in, fijos);
    for (const TDatosGPSActual& f : fijos) {
        const std::string s = f.texto_satelites.c_str();
        // "3,3" marks the third sentence of three, so the whole group has been kept by then. The
        // GSA text is added because it names the satellites used in the fix, which the GSV
        // sentences do not tell.
        if (s.find("GPGSV,3,3") != std::string::npos) return s + f.texto_gsa.c_str();
    }
    return std::string();
}

// Gives each test a prepared program folder, the fake engine and an application; Muestra then
// builds the harness and the page. The tests change settings and fields before Muestra, and
// pagina_ may be used from then until the next Cierra.
class Satelites : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("satelites_", carpeta_, anterior_));
        Config_EscribeInt("General", "BatteryType", 0);
        Config_EscribeBool("Com", "ConfigReadOnly", false);
        Config_EscribeBool("Windows", "UIPageSatellitesUseSN", false);
        // The units are shared by the whole process and are not released in TearDown, so a later
        // test may find them already there.
        if (!Unidades()) Crea_Unidades();
        motor_.sentencias = Sentencias_Log(kDatosGPS / "bu353s4.log");
        // Field 98 is the battery: a positive number is shown as a percentage, and the external
        // power test uses a negative one. Field 330 is the receiver's state, where 5 is the one
        // that shows a precision, and the text of field 363 is shown as it stands.
        motor_.Pon(98, 80);
        motor_.Pon(330, 5);
        motor_.Pon(363, 0, "67 %");
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    // Goes in the reverse order of the set-up: pages and harness, then the application they refer
    // to, then the settings, and the folder last.
    void TearDown() override {
        Cierra();
        app_.reset();
        Config_EscribeBool("Com", "ConfigReadOnly", false);
        Config_EscribeBool("Windows", "UIPageSatellitesUseSN", false);
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    // The pages shown on the harness go as at the shut-down, before the harness.
    void Cierra() {
        // Muestra, TearDown and one test's loop all call this, so it has to accept that no harness
        // is open.
        if (h_) Cierra_Paginas(h_->Engine());
        h_.reset();
    }
    // Can be called again within a test: the previous page and harness are closed first. A width
    // above the height selects the landscape layout, so 800 by 480 is landscape and 480 by 640
    // portrait.
    void Muestra(int w = 480, int alto = 640, const char* tema = "green") {
        Cierra();
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", tema, 1.0f, w > alto, false, error)) << error;
        h_->Engine().shuttingDown = 0;
        // Set before the page is shown, so that the engine's callbacks already have their
        // application when the page opens.
        h_->Engine().callbacks.usuario = app_.get();
        pagina_ = new TPageSatellites(*app_);
        h_->Engine().ShowPage(pagina_, nullptr);
        h_->Pump();
    }
    TPDAUIEngineElement* E(const char* n) { return pagina_->FindElementByName(n, false); }
    // Null both when the page has no such element and when the element is not a progress bar.
    TPDAUIEngineElementProgressBar* Barra(int i) {
        char n[16];
        std::snprintf(n, sizeof n, "pgbLevel%d", i);
        return dynamic_cast<TPDAUIEngineElementProgressBar*>(E(n));
    }
    std::string Etiqueta(int i) {
        char n[16];
        std::snprintf(n, sizeof n, "lblLevel%d", i);
        TPDAUIEngineElement* e = E(n);
        // "?" means the label is missing from the page, which keeps it apart from the empty text
        // of an unused slot.
        return e ? e->label.c_str() : "?";
    }

    // Members are destroyed in reverse order, so the engine and the factory must stay declared
    // before the application that is built on them, and the application before the harness.
    TMotorSatelites motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<UiHarness> h_;
    TPageSatellites* pagina_ = nullptr;
    std::string carpeta_, anterior_;
};

// With centre 100,100 and radius 100 the horizon lies at 93. Elevation 45 is halfway, 46.5 from
// the centre, so due east falls at x 146.5, within the tolerance of 1. North is up and azimuth
// runs clockwise.
TEST(SkyPlot, TheZenithIsTheCentreAndTheHorizonSevenPixelsInsideTheEdge) {
    const struct {
        double el, az;
        int x, y;
    } casos[] = {
        {90, 0, 100, 100}, {0, 90, 193, 100}, {0, 0, 100, 7}, {0, 180, 100, 193}, {0, 270, 7, 100}, {45, 90, 146, 100},
    };
    for (const auto& c : casos) {
        const TPointIG p = TGadgetMapaSatelites::Punto(100, 100, 100, c.el, c.az);
        EXPECT_NEAR(p.x, c.x, 1) << c.el << " " << c.az;
        EXPECT_NEAR(p.y, c.y, 1) << c.el << " " << c.az;
    }
}

TEST(SkyPlot, ThePrecisionIsThreeTimesTheDilutionInWholeMetres) {
    // 1.1 times three is 3.3 and shows as 3; 1.7 gives 5.1 and shows as 5. The bytes C2 B1 are the
    // plus-minus sign in UTF-8.
    EXPECT_STREQ(Texto_Precision(1.1).c_str(), "\xC2\xB1 3m");
    EXPECT_STREQ(Texto_Precision(1.7).c_str(), "\xC2\xB1 5m");
    EXPECT_STREQ(Texto_Precision(0).c_str(), "\xC2\xB1 0m");
}

TEST_F(Satelites, EachSatelliteOfGpsdsSkyReportHasItsBarLabelColourAndSkyPoint) {
    const std::vector<TSatGpsd> gpsd = Cielo_Gpsd(kDatosGPS / "bu353s4.log.chk");
    // Without these two checks an unreadable file would give an empty list, and the loop over the
    // satellites would pass without testing anything.
    ASSERT_EQ(gpsd.size(), 12u);
    ASSERT_FALSE(motor_.sentencias.empty());
    Muestra();
    ASSERT_NE(pagina_->Cielo(), nullptr);
    EXPECT_NE(pagina_->Cielo()->Imagen_Satelite(), nullptr);
    EXPECT_TRUE(h_->Mensajes().empty()) << (h_->Mensajes().empty() ? "" : h_->Mensajes()[0]);
    int w = 0, alto = 0;
    const auto f = h_->Frame(&w, &alto);
    TGadgetMapaSatelites* g = pagina_->Cielo();
    const TRectIG r = g->GetScreenRect();
    // Half the smaller side inside the padding. It has to agree with the radius the gadget draws
    // with, or the points below miss its labels.
    const int radio = std::min(r.Width() - g->padding.left - g->padding.right,
                               r.Height() - g->padding.top - g->padding.bottom) / 2;
    for (const TSatGpsd& s : gpsd) {
        // The slot is found by its label, so the test does not depend on the order in which the
        // page lists the satellites.
        int slot = -1;
        for (int i = 0; i < TPageSatellites::kSlots; ++i)
            if (Etiqueta(i) == std::to_string(s.prn)) slot = i;
        ASSERT_GE(slot, 0) << s.prn;
        ASSERT_NE(Barra(slot), nullptr);
        // The bar shows twice the signal, capped at 100: a signal of 30 gives 60, and one of 55
        // gives 100.
        EXPECT_EQ(Barra(slot)->value, static_cast<int>(std::min(100.0, s.ss * 2))) << s.prn;
        const TColorIG esperado = s.used ? TColorIG(0x4B, 0x57, 0xB3) : TColorIG(0, 0, 0);
        EXPECT_TRUE(Barra(slot)->foregrounds[kEstadoNormal] == esperado) << s.prn;
        const TPointIG p = TGadgetMapaSatelites::Punto((r.left + r.right) / 2, (r.top + r.bottom) / 2, radio, s.el, s.az);
        ASSERT_TRUE(p.x >= 0 && p.x < w && p.y >= 0 && p.y < alto) << s.prn;
        if (s.used) {
            // The filled label stands round the point: some of its pixels within a few of it.
            int n = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -6; dx <= 6; ++dx) {
                    // The point itself is inside the frame, but the 13 by 7 window round it can
                    // reach past the edge, so each pixel is checked before indexing.
                    const int x = p.x + dx, y = p.y + dy;
                    if (x >= 0 && x < w && y >= 0 && y < alto) n += f[static_cast<size_t>(y) * w + x] == Rgb565(0x4B57B3);
                }
            EXPECT_GT(n, 0) << s.prn;
        }
    }
    // The report has 12 satellites, so the slots after them must be blank with their bars at zero.
    for (int i = 12; i < TPageSatellites::kSlots; ++i) {
        EXPECT_EQ(Etiqueta(i), "") << i;
        EXPECT_EQ(Barra(i)->value, 0) << i;
    }
    EXPECT_STREQ(E("lblStatusPrecisionValue")->label.c_str(), "\xC2\xB1 3m");
    EXPECT_STREQ(E("lblSatellitePercentage")->label.c_str(), "67 %");
    EXPECT_STREQ(E("lblBattery")->label.c_str(), "80%");
    EXPECT_FALSE(E("imgBatteryAC")->visible);
    EXPECT_FALSE(E("boxRds")->visible);
    EXPECT_TRUE(E("btnSettingsGPS")->visible);
    EXPECT_NE(E("imgStatusSatellite")->imageBitmap, nullptr);
}

TEST_F(Satelites, TheSignalLevelInSnModeIsHalfTheSignalAndFiftyAboveNinetyNine) {
    Config_EscribeBool("Windows", "UIPageSatellitesUseSN", true);
    // One GSV sentence with satellites 07 at signal 60 and 08 at signal 22, then a GSA that names
    // just 07. Doubled as in the normal mode, 60 passes 99 and becomes 50, while 22 becomes 44 and
    // halves back to 22. In this mode the labels show the level, not the satellite number.
    motor_.sentencias = "$GPGSV,1,1,02,07,40,100,60,08,40,100,22$GPGSA,A,3,07,,,,,,,,,,,,1.8,1.1,1.5*33$X";
    Muestra();
    EXPECT_EQ(Barra(0)->value, 50);
    EXPECT_EQ(Etiqueta(0), "50");
    EXPECT_EQ(Barra(1)->value, 22);
    EXPECT_EQ(Etiqueta(1), "22");
    EXPECT_EQ(Etiqueta(2), "");
}

// Each row is one value of field 330. In states 3 and 5 the connect button is already pressed and
// the command sends nothing; in 0 and 1 it is sent. Just state 5 shows a precision.
TEST_F(Satelites, TheStateSetsTheTextTheButtonAndWhetherConnectSendsTheCommand) {
    const struct {
        int estado;
        int pulsado;
        bool envia;
        const char* precision;
        int imagen1, imagen2;  // the two state image lists' pictures
    } casos[] = {{1, 0, true, "", 7, 1}, {3, 1, false, "", 7, 3}, {5, 1, false, "\xC2\xB1 3m", 5, 5}, {0, 0, true, "", 7, 0}};
    for (const auto& c : casos) {
        motor_.Pon(330, c.estado);
        // Emptied for each state, or a command sent in an earlier turn could be taken for this
        // one's.
        motor_.llamadas.clear();
        Muestra();
        EXPECT_EQ(E("btnConnectGPS")->pressed, c.pulsado) << c.estado;
        auto* l1 = dynamic_cast<TPDAUIEngineElementImageList*>(E("imlSatelliteStatus1"));
        auto* l2 = dynamic_cast<TPDAUIEngineElementImageList*>(E("imlSatelliteStatus2"));
        ASSERT_TRUE(l1 && l2);
        EXPECT_EQ(l1->selectedIndex, c.imagen1) << c.estado;
        EXPECT_EQ(l2->selectedIndex, c.imagen2) << c.estado;
        EXPECT_FALSE(E("lblStatusConnected")->label.IsEmpty()) << c.estado;
        EXPECT_STREQ(E("lblStatusPrecisionValue")->label.c_str(), c.precision) << c.estado;
        TPDAUIEngineCommand cmd(nullptr, "connectGPS");
        pagina_->OnCommand(cmd);
        EXPECT_TRUE(cmd.handled);
        // The empty check comes first because back() on an empty vector is undefined. Searching
        // backwards from position 0 makes rfind a test of the beginning of the text.
        const bool enviado = !motor_.llamadas.empty() && motor_.llamadas.back().rfind("elem 201 ", 0) == 0;
        EXPECT_EQ(enviado, c.envia) << c.estado;
        Cierra();
    }
}

TEST_F(Satelites, ExternalPowerShowsThePlugAndTheTimerRefreshesOnceASecond) {
    motor_.Pon(98, -20);
    Config_EscribeBool("Com", "ConfigReadOnly", true);
    Muestra();
    EXPECT_TRUE(E("imgBatteryAC")->visible);
    EXPECT_FALSE(E("pgbBatteryProgressBar")->visible);
    EXPECT_FALSE(E("lblBattery")->visible);
    EXPECT_FALSE(E("btnSettingsGPS")->visible);
    motor_.Pon(98, 55);
    // At 500 ms the page still shows the old power state; 600 ms more passes the one second mark,
    // and the new value of 55 appears.
    h_->Advance(500);
    EXPECT_TRUE(E("imgBatteryAC")->visible);
    h_->Advance(600);
    EXPECT_FALSE(E("imgBatteryAC")->visible);
    EXPECT_STREQ(E("lblBattery")->label.c_str(), "55%");
}

TEST_F(Satelites, AnUnknownCommandIsNotHandledAndSettingsSendsItsCommand) {
    Muestra();
    TPDAUIEngineCommand otra(nullptr, "nothing");
    pagina_->OnCommand(otra);
    EXPECT_FALSE(otra.handled);
    TPDAUIEngineCommand ajustes(nullptr, "settingsGPS");
    pagina_->OnCommand(ajustes);
    // The dispatcher asks the viewer for the receiver's settings section rather than passing the
    // command on.
    ASSERT_FALSE(motor_.llamadas.empty());
    // The space after 1013 keeps a longer number with the same first digits from matching.
    EXPECT_EQ(motor_.llamadas.back().rfind("ajustes 1013 ", 0), 0u) << motor_.llamadas.back();
}

// The recorded sky in the default skin, both ways by day and by night.
TEST_F(Satelites, ThePageEqualsItsGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "pageSatellites_480x640_green.png"},
                 {480, 640, "greendark", "pageSatellites_480x640_greendark.png"},
                 {800, 480, "green", "pageSatellites_800x480_green.png"},
                 {800, 480, "greendark", "pageSatellites_800x480_greendark.png"}};
    // Fixed values for the position, time and date fields, so that the painted page is the same on
    // each run and can be compared with the stored image.
    motor_.Pon(41, 60, "60");
    motor_.Pon(366, 0, "03:07:21");
    motor_.Pon(349, 0, "31/12/2014");
    for (const auto& c : casos) {
        Muestra(c.w, c.h, c.tema);
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

// The position, altitude and date fields each show in a place of their own, in both ways: none
// lies over another, and none is squeezed to nothing.
TEST_F(Satelites, ThePositionAltitudeAndDateFieldsEachHaveTheirOwnPlace) {
    motor_.Pon(41, 60, "60");
    motor_.Pon(366, 0, "03:07:21");
    motor_.Pon(349, 0, "31/12/2014");
    const char* const campos[] = {"lblPositionVariable1Name", "lblPositionVariable1Value", "lblPositionVariable2Name",
                                  "lblPositionVariable2Value", "lblAltitudeValue", "lblAltitudeUnits",
                                  "lblDateDay", "lblDateHour"};
    for (const auto& [w, alto] : {std::pair{480, 640}, std::pair{800, 480}}) {
        Muestra(w, alto);
        std::vector<std::pair<std::string, TRectIG>> r;
        for (const char* n : campos) {
            TPDAUIEngineElement* e = E(n);
            ASSERT_NE(e, nullptr) << n;
            // A field without text paints no words, so its place is not compared with the others.
            if (e->label.IsEmpty()) continue;
            const TRectIG z = e->GetScreenRect();
            EXPECT_GT(z.right - z.left, 0) << n << " at " << w;
            EXPECT_GE(z.bottom - z.top, 10) << n << " at " << w;
            r.emplace_back(n, z);
        }
        // Starting j after i compares each pair once and no field with itself.
        for (size_t i = 0; i < r.size(); ++i)
            for (size_t j = i + 1; j < r.size(); ++j) {
                const TRectIG& a = r[i].second;
                const TRectIG& b = r[j].second;
                // The comparisons are strict, so fields that merely touch do not count as
                // overlapping: one ending at 100 and another starting at 100 pass.
                const bool cruzan = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(cruzan) << r[i].first << " lies over " << r[j].first << " at " << w;
            }
    }
}

}  // namespace
