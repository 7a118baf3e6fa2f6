// The user controls on the fake engine seam, painted through the headless harness into an RGB565
// surface: the battery, the speed and speed-limit signs with the speed-alert page, and the data
// item, each against a table of field values.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/controls/carriles.h"
#include "app/controls/controles_basicos.h"
#include "app/controls/dato_polivalente.h"
#include "app/controls/fabrica_controles.h"
#include "app/pages/page_speed_alert.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "app/tests/motor_campos.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "settings/units/unidades.h"
#include "ui/elements/label/autofit_label.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

namespace fs = std::filesystem;

namespace {

class Controles : public PruebaControles {};

TEST_F(Controles, TheFactoryMakesTheClassOfEachTagAndNothingForAnUnknownOne) {
    const struct {
        const char* tag;
        bool hay;
    } casos[] = {{"usercontrol/usercontrolBattery", true},        {"usercontrol/usercontrolVelocity", true},
                 {"usercontrol/usercontrolVelocityBig", true},    {"usercontrol/usercontrolMaxVelocity", true},
                 {"usercontrol/usercontrolPolivalentDataItem", true}, {"usercontrol/usercontrolNada", false},
                 {"usercontrol", false}};
    for (const auto& c : casos) {
        // The factory returns a bare pointer that its caller must own; here the smart pointer
        // deletes it, since the control is never put on a page.
        std::unique_ptr<TPDAUIEngineElement> e(CreateUserControl(*app_, c.tag));
        EXPECT_EQ(e != nullptr, c.hay) << c.tag;
        if (e) {
            // The control keeps the full tag it was asked for, prefix included.
            EXPECT_STREQ(e->tag.c_str(), c.tag);
        }
    }
    // Without an application the function makes nothing, even for a tag it knows.
    EXPECT_EQ(Crea_Control_Usuario_App(nullptr, "usercontrol/usercontrolBattery"), nullptr);
}

TEST_F(Controles, TheBatteryShowsThePlugOnExternalPowerAndTheLevelOtherwise) {
    // A negative value means external power and its size is the level: -80.5 shows the plug and
    // still sets the hidden bar to 80. Fractions are cut, so 57.9 gives 57, and 0 counts as
    // running on the battery.
    const struct {
        double valor;
        bool icono, barra;
        int nivel;
    } casos[] = {{-1, true, false, 1}, {0, false, true, 0}, {57.9, false, true, 57}, {-80.5, true, false, 80}};
    for (const auto& c : casos) {
        motor_.Pon(98, c.valor, "");
        Muestra();
        auto* b = Busca<TUserControlBattery>("bateria");
        ASSERT_NE(b, nullptr);
        TPDAUIEngineElement* icono = b->FindElementByName("imgBatteryAC", false);
        auto* barra = dynamic_cast<TPDAUIEngineElementProgressBar*>(b->FindElementByName("pgbLevelBattery", false));
        ASSERT_TRUE(icono && barra);
        EXPECT_EQ(icono->visible, c.icono) << c.valor;
        EXPECT_EQ(barra->visible, c.barra) << c.valor;
        EXPECT_EQ(barra->value, c.nivel) << c.valor;
        // The same value painted again changes nothing, so it asks for no relayout.
        const int antes = b->Relayouts();
        Repinta();
        EXPECT_EQ(b->Relayouts(), antes) << c.valor;
        // Showing or hiding the icon and the bar may cost one relayout on the first paint, but no
        // more.
        EXPECT_LE(antes, 1) << c.valor;
    }
}

TEST_F(Controles, ABatteryTypeWithoutInformationPaintsNotEvenTheBackground) {
    motor_.Pon(98, 40, "");
    Muestra();
    auto* b = Busca<TUserControlBattery>("bateria");
    ASSERT_NE(b, nullptr);
    EXPECT_GT(Pixeles(b, 0xA5D6A7), 0);
    // The setting changes while the field still holds 40, so only the battery type can empty the
    // control.
    Config_EscribeInt("General", "BatteryType", 1);
    Repinta();
    EXPECT_EQ(Pixeles(b, 0xA5D6A7), 0);
    // The page's own background now shows in the control's area, which proves that the area was
    // looked at and left unpainted.
    EXPECT_GT(Pixeles(b, 0xF4F8F4), 0);
}

TEST_F(Controles, TheSpeedTurnsRedOnlyAboveTheNextCamerasLimit) {
    // The speed stays at 90. A camera limit of 80 turns it red and one of 95 does not. With a
    // limit of 0 there is no camera, and then only the field's own alarm makes it red.
    const struct {
        double camara;
        bool alarma;
        bool rojo;
    } casos[] = {{0, false, false}, {80, false, true}, {95, false, false}, {0, true, true}};
    for (const auto& c : casos) {
        motor_.Pon(21, 90, "90", kUnidadKmh, c.alarma);
        // The camera of the viewer's record; field 352 (the next manoeuvre's angle) is not it.
        motor_.Pon(352, 1.5, "");
        motor_.gadget.Limite_Radar = static_cast<int>(c.camara);
        motor_.gadget.Distancia_Radar = c.camara > 0 ? 300 : -1;
        Muestra();
        auto* v = Busca<TUserControlVelocity>("velocidad");
        ASSERT_NE(v, nullptr);
        TPDAUIEngineElement* valor = v->FindElementByName("lblValue", false);
        // The units label is looked up on the page because it stands outside the speed control,
        // which has to reach it to write the unit and pass on the alert's look.
        TPDAUIEngineElement* unidades = pagina_->FindElementByName("lblUnits", false);
        ASSERT_TRUE(valor && unidades);
        EXPECT_STREQ(valor->label.c_str(), "90");
        EXPECT_STREQ(unidades->label.c_str(), Nombre_Unidad_Corto(kUnidadKmh).c_str());
        EXPECT_FALSE(unidades->label.IsEmpty());
        // Pixeles takes red in the highest byte and TColorIG in the lowest, so 0xFD0214 here and
        // 0x1402FD below are the same red. The pixels have to be counted because the label's
        // colour is changed only for the paint.
        EXPECT_EQ(Pixeles(valor, 0xFD0214) > 0, c.rojo) << c.camara;
        // The value label's own look is back after the paint; the units label keeps the alert.
        EXPECT_NE(valor->foregrounds[kEstadoNormal], TColorIG(0x1402FD));
        EXPECT_FALSE(valor->font.bordered);
        EXPECT_EQ(unidades->foregrounds[kEstadoNormal] == TColorIG(0x1402FD), c.rojo) << c.camara;
        EXPECT_EQ(unidades->font.bordered, c.rojo) << c.camara;
    }
}

TEST_F(Controles, TheSpeedLimitRoundsShowsAndDisablesByAlertType) {
    // Limits are rounded to the nearest whole number, 49.5 to 50 and 49.4 to 49. The limit 0.6
    // reads "1" but stays hidden, so the text does not decide what is shown. Type 0 hides the
    // sign. Types 2 and 3 disable it when the speed is above the limit, type 1 never does, and a
    // speed equal to the limit is not above it.
    const struct {
        int tipo;
        double limite, velocidad;
        bool visible;
        const char* texto;
        bool habilitada;
    } casos[] = {{1, 0.6, 10, false, "1", true},  {1, 49.5, 30, true, "50", true}, {1, 49.4, 30, true, "49", true},
                 {2, 50, 51, true, "50", false}, {3, 50, 51, true, "50", false},  {1, 50, 51, true, "50", true},
                 {0, 50, 51, false, "50", true}, {2, 50, 50, true, "50", true}};
    for (const auto& c : casos) {
        Config_EscribeInt("TiempoReal", "SpeedAlertType", c.tipo);
        motor_.Pon(99, c.limite, "");
        motor_.Pon(21, c.velocidad, "");
        Muestra();
        auto* m = Busca<TUserControlMaxVelocity>("limite");
        ASSERT_NE(m, nullptr);
        TPDAUIEngineElement* pequenya = m->FindElementByName("lblMaxVelocityValue", false);
        TPDAUIEngineElement* grande = m->FindElementByName("lblMaxVelocityBigValue", false);
        ASSERT_TRUE(pequenya && grande);
        EXPECT_EQ(m->Visible(), c.visible) << c.tipo << " " << c.limite;
        EXPECT_STREQ(pequenya->label.c_str(), c.texto);
        EXPECT_STREQ(grande->label.c_str(), c.texto);
        EXPECT_EQ(pequenya->enabled, c.habilitada) << c.tipo << " " << c.velocidad;
        EXPECT_EQ(grande->enabled, c.habilitada);
        EXPECT_TRUE(pequenya->visible);
        EXPECT_FALSE(grande->visible);
        // A hidden sign lets the pointer through; a shown one takes it.
        const TRectIG r = m->GetScreenRect();
        // The point is given in the parent's coordinates, so the control's own left and top are
        // added to half its size.
        const TPDAUIEngineElement* tocado = m->HitTest(m->left + m->width / 2, m->top + m->height / 2);
        EXPECT_EQ(tocado != nullptr, c.visible) << r.left;
        // Nothing of a hidden sign is painted: its red ring is only there while it is shown.
        EXPECT_EQ(Pixeles(m, 0xD32F2F) > 0, c.visible) << c.limite;
    }
}

TEST_F(Controles, TheAlertPageComesWithinOneTickAndGoesOnTheFirstTickBackAtTheLimit) {
    Config_EscribeInt("TiempoReal", "SpeedAlertType", 4);
    motor_.Pon(99, 50, "");
    motor_.Pon(21, 30, "");
    Muestra();
    auto* m = Busca<TUserControlMaxVelocity>("limite");
    ASSERT_NE(m, nullptr);
    // The pages already open are counted first, so the checks below depend only on the page that
    // the alert adds.
    const int base = h_->Engine().NumPages();
    EXPECT_EQ(m->Alerta(), nullptr);
    motor_.Pon(21, 51, "");
    // The paint is what notices the speed above the limit. The control holds its alert page at
    // once, but the page reaches the engine's stack only when the clock moves, which is why the
    // count is read after the 60 ms.
    Repinta();
    ASSERT_NE(m->Alerta(), nullptr);
    h_->Advance(60);
    ASSERT_EQ(h_->Engine().NumPages(), base + 1);
    EXPECT_EQ(h_->Engine().TopPage(), m->Alerta());
    EXPECT_STREQ(h_->Engine().TopPage()->name.c_str(), "pageSpeedAlert");
    // Still over: the page stays through the ticks.
    h_->Advance(600);
    EXPECT_EQ(h_->Engine().NumPages(), base + 1);
    // The control's next 250-ms tick closes it; the engine's next tick takes it off the stack.
    motor_.Pon(21, 50, "");
    h_->Advance(400);
    EXPECT_EQ(h_->Engine().NumPages(), base);
    EXPECT_EQ(m->Alerta(), nullptr);
    // A new over makes a new page.
    motor_.Pon(21, 70, "");
    Repinta();
    h_->Advance(60);
    EXPECT_EQ(h_->Engine().NumPages(), base + 1);
}

TEST_F(Controles, AnAlertPageTheUserClosedIsForgottenBeforeTheSpeedFalls) {
    Config_EscribeInt("TiempoReal", "SpeedAlertType", 4);
    motor_.Pon(99, 50, "");
    motor_.Pon(21, 80, "");
    Muestra();
    auto* m = Busca<TUserControlMaxVelocity>("limite");
    ASSERT_NE(m, nullptr);
    const int base = h_->Engine().NumPages();
    h_->Advance(60);
    ASSERT_EQ(h_->Engine().NumPages(), base + 1);
    // The pointer is good only until the engine deletes the page during the 100 ms wait below;
    // everything read from the page has to come before that.
    TPageSpeedAlert* p = m->Alerta();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(h_->Engine().TopPage(), p);
    EXPECT_NE(p->Imagen(), nullptr);
    EXPECT_NE(p->Imagen()->imageBitmap, nullptr);
    TPDAUIEngineCommand cierra(p, "close");
    p->OnCommand(cierra);
    EXPECT_TRUE(cierra.handled);
    // The link to the page is cleared by the close command itself, before the engine deletes
    // anything, so there is no moment at which the control holds a page already gone.
    EXPECT_EQ(m->Alerta(), nullptr);
    h_->Advance(100);  // the engine closes and deletes the page
    // The speed falls: the control has nothing left to close (asan sees no use of the freed page).
    motor_.Pon(21, 40, "");
    // Long enough for more than one of the control's 250-ms ticks, the ones that would close an
    // alert page once the speed is back under the limit.
    h_->Advance(600);
    EXPECT_EQ(m->Alerta(), nullptr);
}

TEST_F(Controles, TheDataItemsBarShowsOnlyWhenHighEnoughAndAboveZero) {
    // The bar needs both conditions: datoBarra has the height but shows no bar at 0, and datoBajo
    // has a value of 40 but not the height. A shown bar adds a second layout row under the text.
    const struct {
        const char* id;
        int campo;
        double valor;
        bool barra;
        int filas;
    } casos[] = {{"datoBarra", 2103, 0, false, 1}, {"datoBarra", 2103, 40, true, 2}, {"datoBajo", 98, 40, false, 1}};
    for (const auto& c : casos) {
        motor_.Pon(c.campo, c.valor, c.valor > 0 ? "40 %" : "0 %");
        Muestra();
        auto* d = Busca<TUserControlPolivalentDataItem>(c.id);
        ASSERT_NE(d, nullptr);
        // The children are reached by position, the text first and the bar second, because they
        // are made by the control and not named in a layout. A change in that order breaks the
        // casts below.
        ASSERT_EQ(d->GetNumChildren(), 2);
        auto* etiqueta = dynamic_cast<TPDAUIEngineElementAutoFitLabel*>(d->GetChildAt(0));
        auto* barra = dynamic_cast<TPDAUIEngineElementProgressBar*>(d->GetChildAt(1));
        ASSERT_TRUE(etiqueta && barra);
        EXPECT_STREQ(etiqueta->label.c_str(), c.valor > 0 ? "40 %" : "0 %");
        EXPECT_EQ(barra->visible, c.barra) << c.id << " " << c.valor;
        EXPECT_EQ(d->layoutRows, c.filas) << c.id << " " << c.valor;
        // The value is stored even while the bar is hidden, so visibility and value have to be
        // checked apart.
        EXPECT_EQ(barra->value, static_cast<int>(c.valor));
        // The bar's fill is drawn only where the bar shows.
        EXPECT_EQ(Pixeles(barra, 0x2E7D32) > 0, c.barra) << c.id;
    }
}

TEST_F(Controles, TheDataItemPutsTheUnitInItsHostsLabelOrAfterItsValue) {
    motor_.Pon(21, 90, "90", kUnidadKmh);
    motor_.Pon(12, 1234, "1234", kUnidadMetro);
    Muestra();
    auto* con = Busca<TUserControlPolivalentDataItem>("dato");
    auto* sin = Busca<TUserControlPolivalentDataItem>("datoSolo");
    ASSERT_TRUE(con && sin);
    TPDAUIEngineElement* unidades = pagina_->FindElementByName("filaDato", false);
    ASSERT_NE(unidades, nullptr);
    // The search is narrowed to the row of this data item, so the label found is the one beside it
    // and not another of the same name elsewhere on the page.
    unidades = static_cast<TPDAUIEngineElementBox*>(unidades)->FindElementByName("lblUnits", false);
    ASSERT_NE(unidades, nullptr);
    EXPECT_STREQ(con->GetChildAt(0)->label.c_str(), "90");
    EXPECT_STREQ(unidades->label.c_str(), Nombre_Unidad_Corto(kUnidadKmh).c_str());
    // An item with no units label in its host writes the unit after the value with one space
    // between, as in "1234 " and the metre's short name.
    const std::string solo = std::string("1234 ") + Nombre_Unidad_Corto(kUnidadMetro).c_str();
    EXPECT_STREQ(sin->GetChildAt(0)->label.c_str(), solo.c_str());
}

TEST_F(Controles, AHighlightedValueIsDrawnInLightRed) {
    for (const bool alarma : {false, true}) {
        motor_.Pon(12, 8848, "8848", 0, alarma);
        Muestra();
        auto* d = Busca<TUserControlPolivalentDataItem>("datoSolo");
        ASSERT_NE(d, nullptr);
        // The label's own colour and the painted pixels are both checked. TColorIG has red in the
        // lowest byte, so 0x0000FF is the 0xFF0000 counted in the next line.
        EXPECT_EQ(d->GetChildAt(0)->foregrounds[kEstadoNormal] == TColorIG(0x0000FF), alarma);
        EXPECT_EQ(Pixeles(d, 0xFF0000) > 0, alarma);
    }
}

TEST_F(Controles, TheDataItemsLongPressRaisesItsContextCommandOnlyWhenItHasOne) {
    motor_.Pon(21, 90, "90", kUnidadKmh);
    motor_.Pon(12, 1, "1");
    Muestra();
    auto* con = Busca<TUserControlPolivalentDataItem>("dato");
    auto* sin = Busca<TUserControlPolivalentDataItem>("datoSolo");
    ASSERT_TRUE(con && sin);
    // The flag starts at the opposite of what is expected in both calls, so a control that left it
    // untouched would fail.
    bool atendido = true;
    sin->OnLongPress(3, 4, atendido);
    EXPECT_FALSE(atendido);
    atendido = false;
    con->OnLongPress(3, 4, atendido);
    EXPECT_TRUE(atendido);
    // The command is queued for the page and not delivered inside OnLongPress, so the queue has to
    // run before the page's record is read.
    h_->Pump();
    ASSERT_FALSE(pagina_->comandos.empty());
    EXPECT_EQ(pagina_->comandos.back(), "menuDato");
}

TEST_F(Controles, TheDataItemKeepsItsFieldInItsCompiledRecord) {
    motor_.Pon(21, 90, "90");
    Muestra();
    auto* d = Busca<TUserControlPolivalentDataItem>("dato");
    ASSERT_NE(d, nullptr);
    // The number 21 comes from the page's layout and is the same field that the other tests fill
    // for this control.
    EXPECT_EQ(d->campo, 21);
    EXPECT_EQ(d->borders[kEstadoNormal].width, 0);
}

}  // namespace

namespace {

// The controls' look in the default skin: the test page with every control filled, both ways, by
// day and by night.
TEST_F(Controles, TheControlsEqualTheirGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "controles_480x640_green.png"},
                 {480, 640, "greendark", "controles_480x640_greendark.png"},
                 {800, 480, "green", "controles_800x480_green.png"},
                 {800, 480, "greendark", "controles_800x480_greendark.png"}};
    motor_.Pon(98, 64, "64 %");
    motor_.Pon(2103, 40, "40 %");
    motor_.Pon(21, 87, "87", kUnidadKmh);
    // The speed of 87 is above both this camera limit and the road's limit of 50, so the picture
    // holds the speed in its alert look.
    motor_.gadget.Limite_Radar = 80;
    motor_.gadget.Distancia_Radar = 300;
    motor_.Pon(99, 50, "50", kUnidadKmh);
    motor_.Pon(12, 1234, "1234", kUnidadMetro);
    // The lanes need a manoeuvre in range, or the lanes control would leave an empty place in the
    // picture.
    motor_.Pon(300, 250, "250");
    motor_.Carril('a', 32, 0x9E9E9E);
    motor_.Carril('B', 32, 0x2E7D32);
    motor_.Carril('1', 4, 0xFFFFFF);
    TValCampo carriles;
    carriles.SetString("a1B1a");
    motor_.campos[364] = carriles;
    for (const auto& c : casos) {
        Muestra(c.w, c.h, c.tema);
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

// The speed-alert page as the speed-limit control pushes it, with the program's alert picture.
TEST_F(Controles, TheSpeedAlertPageEqualsItsGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "pageSpeedAlert_480x640_green.png"},
                 {480, 640, "greendark", "pageSpeedAlert_480x640_greendark.png"},
                 {800, 480, "green", "pageSpeedAlert_800x480_green.png"},
                 {800, 480, "greendark", "pageSpeedAlert_800x480_greendark.png"}};
    // Type 4 is the one that opens the page; the speed of 87 against a limit of 50 sets it off
    // with the first paint.
    Config_EscribeInt("TiempoReal", "SpeedAlertType", 4);
    motor_.Pon(99, 50, "50");
    motor_.Pon(21, 87, "87");
    for (const auto& c : casos) {
        Muestra(c.w, c.h, c.tema);
        // Gives the engine time to put the alert on the stack; a frame taken before that would
        // show only the page beneath.
        h_->Advance(60);
        auto* m = Busca<TUserControlMaxVelocity>("limite");
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->Alerta(), nullptr);
        ASSERT_EQ(h_->Engine().TopPage(), m->Alerta());
        for (const char* id : {"imbImage", "lblMessage", "btnCancel"})
            EXPECT_NE(m->Alerta()->FindElementByName(id, false), nullptr) << id;
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

TEST(Carriles, ALongLaneStringIsCutRoundTheLanesToTake) {
    // A capital letter marks a lane to take. A leading "#" is dropped first. In "a1A1a1a1a1a1a1"
    // the capital is near the start, so the first seven characters and ")" remain; in
    // "a1a1a1a1a11B1a" it is near the end, so "(" and the last five remain. Short strings, and
    // long ones with no capital or with no place to cut, come back whole.
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"#aB1c", "aB1c"},
        {"a1A1a1a1a1a1a1", "a1A1a1a)"},        // the lane to take near the start: the first 7 and ')'
        {"a1a1a1a1a11B1a", "(11B1a"},          // near the end: '(' and the last 5
        {"a1a1a1a1a1a1a1", "a1a1a1a1a1a1a1"},  // nothing to take: unchanged
        {"#", ""},
        {"A1a1a1a1a1a1a1", "A1a1a1a)"},        // the first character starts a lane
        {"1A1a1a1a1a1a1a1", "1A1a1a1)"},
        {"aaaaaaaaaaaaaaaaaaaaaaaB", "aaaaaaaaaaaaaaaaaaaaaaaB"},  // no lane start but the first
    };
    for (const auto& c : casos) EXPECT_EQ(Corta_Carriles(c.entrada), c.salida) << c.entrada;
    // "a" and "B" lie over each other and count once, so the width is 32 for them, 4 for "1" and
    // 32 for "c": 68 in all.
    EXPECT_EQ(Ancho_Carriles("aB1c", 32, 4), 68);
    EXPECT_EQ(Ancho_Carriles("", 32, 4), 0);
}

TEST_F(Controles, TheLanesDrawOverlaidPicturesPerLaneInABoxAsWideAsTheLanes) {
    motor_.Carril('a', 32, 0xFF0000);
    motor_.Carril('B', 32, 0x00FF00);
    motor_.Carril('1', 4, 0x0000FF);
    motor_.Carril('c', 32, 0xFFFF00);
    motor_.Pon(300, 250, "250");
    TValCampo v;
    v.SetString("#aB1c");
    motor_.campos[364] = v;
    Muestra();
    auto* l = Busca<TUserControlLanes>("carriles");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->HayContenido());
    // The lanes take 68 pixels and the box adds 8 round them. The leading "#" adds no width.
    EXPECT_EQ(l->AnchoCaja(), 76);
    int w = 0, alto = 0;
    const auto f = h_->Frame(&w, &alto);
    const TRectIG r = l->GetScreenRect();
    // The first lane's pictures start at x0, past the border and the padding, and y0 is a row that
    // crosses all of them. From x0 the overlaid pair covers 0 to 31, the separator 32 to 35 and
    // the last lane 36 to 67, so the samples at 16, 33 and 50 each fall inside one.
    const int x0 = r.left + 1 + l->padding.left, y0 = r.top + 1 + l->padding.top + 4 + 10;
    auto px = [&](int x) { return f[static_cast<size_t>(y0) * w + x]; };
    EXPECT_EQ(px(x0 + 16), Rgb565(0x00FF00));  // 'B' over 'a'
    EXPECT_EQ(px(x0 + 33), Rgb565(0x0000FF));  // '1' beside them
    EXPECT_EQ(px(x0 + 50), Rgb565(0xFFFF00));  // 'c' after it
    // The red picture is as wide as the green one drawn after it, so none of it may remain; red
    // pixels would mean that the order of drawing was reversed.
    EXPECT_EQ(Pixeles(l, 0xFF0000), 0);
    EXPECT_NE(l->HitTest(l->left + 2, l->top + 2), nullptr);
}

TEST_F(Controles, TheLanesShowNothingAndLetTapsThroughOutsideTheManoeuvresRange) {
    motor_.Carril('a', 32, 0xFF0000);
    TValCampo v;
    v.SetString("aa");
    // The three distances lie just past the upper end of the range at 1000, on the lower end and
    // below it. The lanes string is good each time, so the distance alone empties the control.
    for (const double d : {1000.5, 0.0, -3.0}) {
        motor_.Pon(300, d, "");
        motor_.campos[364] = v;
        Muestra();
        auto* l = Busca<TUserControlLanes>("carriles");
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->HayContenido()) << d;
        EXPECT_EQ(l->HitTest(l->left + 2, l->top + 2), nullptr) << d;
        EXPECT_EQ(Pixeles(l, 0xFF0000), 0) << d;
    }
    // A string of characters without pictures draws the box and skips them.
    motor_.Pon(300, 100, "");
    // The string has two bytes above 127, which a signed char reads as negative, so the search for
    // a picture must cope with them. The escape ends before "Q" because that is not a hexadecimal
    // digit.
    v.SetString("#x\xc3\xa9Q2");
    motor_.campos[364] = v;
    Muestra();
    auto* l = Busca<TUserControlLanes>("carriles");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->HayContenido());
}

// The layout check of the default skin's controls: each one made by its tag loads its layout at
// both design sizes with no message and binds its names; the speed-alert page binds its own.
TEST_F(Controles, TheControlsLayoutsLoadBothWaysAndBindTheirNames) {
    // An empty list of names means that only the loading of the layout and the number of children
    // are checked for that tag.
    const struct {
        const char* tag;
        std::vector<const char*> nombres;
    } controles[] = {
        {"usercontrol/usercontrolBattery", {"imgBatteryAC", "pgbLevelBattery"}},
        {"usercontrol/usercontrolVelocity", {"lblValue"}},
        {"usercontrol/usercontrolVelocityBig", {"lblValue"}},
        {"usercontrol/usercontrolMaxVelocity", {"lblMaxVelocityValue", "lblMaxVelocityBigValue"}},
        {"usercontrol/usercontrolPolivalentDataItem", {}},
        {"usercontrol/usercontrolLanes", {}},
        {"usercontrol/usercontrolSatellites", {"imlSatellite"}},
        {"usercontrol/usercontrolCompass", {}},
        {"usercontrol/usercontrolMapInfoCurrent", {"lblValue", "btnMore", "usercontrolCompass"}},
        {"usercontrol/usercontrolMapInfoNext",
         {"lblText", "usercontrolSignpost", "btnShowAttachments", "imbMore", "imbLess", "boxMoreLess"}},
        {"usercontrol/usercontrolSignpost", {}},
        {"usercontrol/usercontrolMapScale", {}},
        {"usercontrol/usercontrolMapStatus", {"lblValue", "pgbProgressBar"}},
        {"usercontrol/usercontrolMapScaleOrStatus", {"boxSliderBox", "usercontrolMapScale", "usercontrolMapStatus"}},
        {"usercontrol/usercontrolGraph", {"btnGraphZoomIn", "btnGraphZoomOut"}},
        {"usercontrol/usercontrolRadarBar", {}},
        {"usercontrol/usercontrolDistNextRadar", {"lblTitle", "pgbProgressbar"}},
    };
    // The controls that draw everything themselves and have no children.
    const std::set<std::string> sin_hijos{"usercontrol/usercontrolLanes", "usercontrol/usercontrolCompass",
                                          "usercontrol/usercontrolSignpost", "usercontrol/usercontrolMapScale",
                                          "usercontrol/usercontrolRadarBar"};
    for (const bool apaisado : {false, true}) {
        Muestra(apaisado ? 800 : 480, apaisado ? 480 : 640);
        auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(pagina_->FindElementByName("sinUnidades", false));
        ASSERT_NE(caja, nullptr);
        for (const auto& c : controles) {
            auto* e = dynamic_cast<TPDAUIEngineElementBox*>(CreateUserControl(*app_, c.tag));
            ASSERT_NE(e, nullptr) << c.tag;
            // The control is handed to a box on the page, so nothing here deletes it. It needs a
            // place on a real page for its layout to load at the page's size.
            caja->AddChild(e, nullptr, nullptr);
            // The count from the set is 0 or 1, so a control that draws itself passes without
            // children and any other needs at least one.
            EXPECT_GT(e->GetNumChildren() + static_cast<int>(sin_hijos.count(c.tag)), 0) << c.tag;
            for (const char* n : c.nombres) EXPECT_NE(e->FindElementByName(n, false), nullptr) << c.tag << " " << n;
        }
        Repinta();
        EXPECT_TRUE(h_->Mensajes().empty()) << (h_->Mensajes().empty() ? "" : h_->Mensajes()[0]);
        // The page and its owner share this link. The page needs it when it is made, so the page's
        // address can only be put in afterwards. Closing the page clears the address, as the last
        // check shows, and that is how the speed-limit control learns that its alert has gone.
        auto enlace = std::make_shared<TEnlaceAlerta>();
        auto* alerta = new TPageSpeedAlert(*app_, enlace);
        enlace->pagina = alerta;
        h_->Engine().ShowPage(alerta, nullptr);
        for (const char* n : {"imbImage", "lblMessage", "btnCancel"}) EXPECT_NE(alerta->FindElementByName(n, false), nullptr) << n;
        EXPECT_TRUE(h_->Mensajes().empty());
        // The page must not be touched after this call; only the link, which the test still
        // shares, is read.
        EXPECT_TRUE(h_->Engine().ClosePage(alerta, true));
        EXPECT_EQ(enlace->pagina, nullptr);
    }
}

}  // namespace
