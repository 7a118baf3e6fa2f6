// The guidance user controls on the fake seam, painted through the headless harness: the current
// and next information bars with their refresh, lines and taps, the signpost, and the two
// speed-camera warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/controls/carriles.h"
#include "app/controls/info_mapa.h"
#include "app/controls/radares.h"
#include "app/dialogs/page_viewers.h"
#include "app/tests/motor_campos.h"
#include "base/tests/orden_prueba.h"
#include "engine/hooks/maniobras_ruta.h"
#include "elements/model/elemento_gps.h"
#include "settings/config/config.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/harness/golden_gtest.h"

namespace {

// A map element with a name and, when asked, attachments.
class TElementoAdjuntos : public TElementoGPS {
  public:
    TElementoAdjuntos(const char* nombre, bool adjuntos) : TElementoGPS(TOG_Visor, nullptr), nombre_(nombre), adjuntos_(adjuntos) {}
    void Nom__Elemento(DString& t) override { t = nombre_; }
    // Only field 742 is answered, and only when the element was made with attachments: the value
    // then points back at this element. A false return is what makes the current-information bar
    // hide btnMore.
    bool Retorna_Val_Campo_Global1(TEnumCampo campo, TValCampo& v, bool, bool) override {
        if (campo != 742 || !adjuntos_) return false;
        v.dato = this;
        return true;
    }

  private:
    DString nombre_;
    bool adjuntos_;
};

// Every test here starts from the same four settings, written again in SetUp, so a test that
// changes one of them does not decide what the next one sees.
class ControlesGuia : public PruebaControles {
  protected:
    void SetUp() override {
        PruebaControles::SetUp();
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 0);
        // Three is the line limit that the signpost test relies on: a text that needs more than
        // three lines is shown cut to three and opens the text viewer instead of unfolding.
        Config_EscribeInt("Windows", "UIInfoNextMaxLines", 3);
        Config_EscribeBool("Windows", "UIPageMapHideAttachmentButtons", false);
        Config_EscribeBool("Windows", "UIPageMapReplaceInfoCurrentCompassByCurrentFileName", false);
    }
    void Muestra_Guia(int w = 480, int alto = 640, const char* tema = "green") { Muestra(w, alto, tema, "controles_guia"); }
    // A second of the engine's clock and a paint: the information bars refresh.
    void Segundo() {
        // The bars refresh at most once a second, so 1100 ms leaves a margin past the limit. The
        // clock has to move before the paint, or the paint would still show the old values.
        h_->Advance(1100);
        Repinta();
    }
    // The field receives the bare pointer, so the element must outlive every later paint. The
    // tests keep their elements as locals declared before the page is shown. Any earlier value of
    // the field is replaced, but nothing is painted here.
    void Elemento(int campo, TElementoGPS* e) {
        TValCampo v;
        v.dato = e;
        motor_.campos[campo] = v;
    }
    // Replaces the whole value of the field without painting; the bars show the new text only
    // after their next refresh, normally through Segundo.
    void Texto(int campo, const char* t) {
        TValCampo v;
        v.SetString(t);
        motor_.campos[campo] = v;
    }
    // False means either that the child is hidden or that no child has that name, so a false
    // result alone does not prove the child exists. The control passed in must be an element box.
    bool Visible(TPDAUIEngineElement* c, const char* hijo) {
        TPDAUIEngineElement* e = dynamic_cast<TPDAUIEngineElementBox*>(c)->FindElementByName(hijo, false);
        return e && e->visible;
    }
    // The child must exist. The pointer returned is into the child's own label, so it has to be
    // read before a repaint changes that label.
    const char* Etiqueta(TPDAUIEngineElement* c, const char* hijo) {
        return dynamic_cast<TPDAUIEngineElementBox*>(c)->FindElementByName(hijo, false)->label.c_str();
    }
    // The release is sent straight to the control, at the middle in its own coordinates, so the
    // engine's search for the element under the pointer plays no part. Pump then lets the engine
    // carry out what the tap asked for, such as opening a page, before the test looks at the
    // result.
    bool Toca(TUserControlMapInfoNext* n) {
        bool atendido = false;
        n->OnPointerUp(n->width / 2, n->height / 2, 0, atendido);
        h_->Pump();
        return atendido;
    }
};

TEST_F(ControlesGuia, TheCurrentInfoShowsTheSelectionAndItsAttachmentsButton) {
    TElementoAdjuntos con("Summit", true), sin("Hut", false);
    Elemento(374, &con);
    Muestra_Guia();
    auto* c = Busca<TUserControlMapInfoCurrent>("actual");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(Etiqueta(c, "lblValue"), "Summit");
    EXPECT_TRUE(Visible(c, "btnMore"));
    EXPECT_FALSE(Visible(c, "usercontrolCompass"));
    // The command is given to the control directly instead of through the button. That lets the
    // same command be sent again below while the button is hidden, to prove that the control
    // itself checks for attachments.
    TPDAUIEngineCommand mas;
    mas.command = "showMore";
    c->OnCommand(mas);
    ASSERT_EQ(motor_.adjuntos_abiertos.size(), 1u);
    EXPECT_EQ(motor_.adjuntos_abiertos[0], &con);
    // Another selection without attachments hides the button the last one showed.
    Elemento(374, &sin);
    // Without this second the bar would be within its refresh limit and could still show "Summit".
    Segundo();
    EXPECT_STREQ(Etiqueta(c, "lblValue"), "Hut");
    EXPECT_FALSE(Visible(c, "btnMore"));
    // The selection now has no attachments, so the command must add nothing: the count stays at
    // the one opening made for "Summit".
    c->OnCommand(mas);
    EXPECT_EQ(motor_.adjuntos_abiertos.size(), 1u);
    // The attachments button stays hidden where the settings hide it.
    Config_EscribeBool("Windows", "UIPageMapHideAttachmentButtons", true);
    // This element did show the button at the start of the test, so only the setting can be what
    // hides it now.
    Elemento(374, &con);
    Segundo();
    EXPECT_FALSE(Visible(c, "btnMore"));
}

TEST_F(ControlesGuia, WithoutASelectionTheCurrentInfoShowsTheAddressTheStateOrTheCompass) {
    // The table fixes the order of choice. In mode 1 the address wins over the state, and an empty
    // address gives the state's text: 6 and 2 have one of their own, while 9 leaves only the
    // prefix. In mode 0 the address is ignored, even when there is one, and the compass shows
    // unless the setting puts the file name in its place.
    const struct {
        int modo;
        const char* direccion;
        double estado;
        bool fichero;
        const char* etiqueta;  // null: the compass instead
    } casos[] = {{1, "High Street 4", 5, false, "High Street 4"},
                 {1, "", 6, false, "{E217}: Simulating"},
                 {1, "", 2, false, "{E217}: {E221}"},
                 {1, "", 9, false, "{E217}: "},
                 {0, "High Street 4", 5, false, nullptr},
                 {0, "", 5, true, "Ridge walk"}};
    // Settings and fields are all written before the page is shown, so its first paint already
    // reads them and no Segundo is needed. The control is looked up again for each page.
    for (const auto& k : casos) {
        Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", k.modo);
        Config_EscribeBool("Windows", "UIPageMapReplaceInfoCurrentCompassByCurrentFileName", k.fichero);
        motor_.fichero = "Ridge walk";
        Texto(46, k.direccion);
        motor_.Pon(330, k.estado, "");
        Muestra_Guia();
        auto* c = Busca<TUserControlMapInfoCurrent>("actual");
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(k.direccion);
        EXPECT_EQ(Visible(c, "lblValue"), k.etiqueta != nullptr);
        // The label and the compass exclude each other: both expectations come from the same null
        // test, so a case that shows both or neither fails.
        EXPECT_EQ(Visible(c, "usercontrolCompass"), k.etiqueta == nullptr);
        EXPECT_FALSE(Visible(c, "btnMore"));
        if (k.etiqueta) {
            // The expected text goes through the engine's translation as well, so the keys in
            // braces compare equal whatever language is loaded.
            EXPECT_STREQ(Etiqueta(c, "lblValue"), h_->Engine().TranslateText(DString(k.etiqueta)).c_str());
        }
    }
}

TEST_F(ControlesGuia, TheInformationBarsRefreshAtMostOnceASecond) {
    Config_EscribeInt("TiempoReal", "OffRoadOnRoadMode", 1);
    Texto(46, "First Street");
    Texto(308, "Turn left");
    Muestra_Guia();
    // Forces a full refresh at a known moment, from which the next second is counted.
    Segundo();
    auto* c = Busca<TUserControlMapInfoCurrent>("actual");
    auto* n = Busca<TUserControlMapInfoNext>("siguiente");
    ASSERT_TRUE(c && n);
    EXPECT_STREQ(Etiqueta(n, "lblText"), "Turn left");
    Texto(46, "Second Street");
    Texto(308, "Turn right");
    // Five steps of 100 ms make half a second with a paint at each step. Painting often must not
    // bring the refresh forward, so both bars still hold the first texts. The Segundo that follows
    // takes the total to 1600 ms, past the limit.
    for (int i = 0; i < 5; ++i) {
        h_->Advance(100);
        Repinta();
    }
    EXPECT_STREQ(Etiqueta(c, "lblValue"), "First Street");
    EXPECT_STREQ(Etiqueta(n, "lblText"), "Turn left");
    Segundo();
    EXPECT_STREQ(Etiqueta(c, "lblValue"), "Second Street");
    EXPECT_STREQ(Etiqueta(n, "lblText"), "Turn right");
}

TEST_F(ControlesGuia, ALongNextTextOffersTwoLinesThatATapOpensAndCloses) {
    Texto(308, "Turn left");
    Muestra_Guia();
    Segundo();
    auto* n = Busca<TUserControlMapInfoNext>("siguiente");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Tipo(), TUserControlMapInfoNext::kTexto);
    EXPECT_EQ(n->Mostradas(), 1);
    EXPECT_FALSE(Visible(n, "imbMore"));
    Texto(308, "Turn left into the long road that leads past the old mill towards the northern ridge");
    Segundo();
    // Two lines are needed at the 480-pixel width of the test page. That count depends on the font
    // and the width of the label, so a change to the test layout or its skin can move it.
    EXPECT_EQ(n->Necesarias(), 2);
    EXPECT_EQ(n->Mostradas(), 1);
    EXPECT_TRUE(Visible(n, "imbMore"));
    EXPECT_TRUE(Visible(n, "boxMoreLess"));
    // Two lines are within the limit of three, so the tap unfolds the text in place and the second
    // tap folds it again. Compare the long signpost below, where the tap opens a page.
    Toca(n);
    EXPECT_EQ(n->Mostradas(), 2);
    EXPECT_FALSE(Visible(n, "imbMore"));
    Toca(n);
    EXPECT_EQ(n->Mostradas(), 1);
}

TEST_F(ControlesGuia, AColonMarksAPlainSignpostTextAndTheRestIsDrawnAsASignpost) {
    // The leading colon is removed and the rest goes to the plain label, yet the type is still
    // kSignpost: the type follows the field the text came from, 318 here and 308 for kTexto, not
    // the way it is drawn.
    Texto(318, ":A34 Oxford");
    Muestra_Guia();
    Segundo();
    auto* n = Busca<TUserControlMapInfoNext>("siguiente");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Tipo(), TUserControlMapInfoNext::kSignpost);
    EXPECT_TRUE(Visible(n, "lblText"));
    EXPECT_STREQ(Etiqueta(n, "lblText"), "A34 Oxford");
    EXPECT_FALSE(Visible(n, "usercontrolSignpost"));
    // With no colon the same field goes to the signpost child and the label hides. The string has
    // one "~", which parts it into the two items counted below.
    Texto(318, "BA34~AOxford");
    Segundo();
    EXPECT_FALSE(Visible(n, "lblText"));
    EXPECT_TRUE(Visible(n, "usercontrolSignpost"));
    auto* s = dynamic_cast<TUserControlSignpost*>(n->FindElementByName("usercontrolSignpost", false));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Pintor().Num_Items(), 2);
}

TEST_F(ControlesGuia, ASignpostLongerThanTheLimitOpensTheTextViewerOnATap) {
    DString largo;
    // Addition binds tighter than the stream operator, so the numbers run from 30 to 41. The
    // twelve pieces are joined by "~" with none in front of the first, which gives far more
    // content than three lines can hold.
    for (int i = 0; i < 12; ++i) largo << (i ? "~" : "") << "BA" << 30 + i << "~AOxford Cambridge Reading";
    Texto(318, largo.c_str());
    Muestra_Guia();
    Segundo();
    auto* n = Busca<TUserControlMapInfoNext>("siguiente");
    ASSERT_NE(n, nullptr);
    // The rest of the test only means something when the text is over the limit, so it stops here
    // if a layout change ever makes it fit.
    ASSERT_GT(n->Necesarias(), 3);
    EXPECT_EQ(n->Mostradas(), 3);
    EXPECT_TRUE(Visible(n, "imbMore"));
    Toca(n);
    auto* visor = dynamic_cast<TPageTextViewer*>(h_->Engine().TopPage());
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->signpost);
    // The viewer receives the field's whole string, not the three lines that the bar had room for.
    EXPECT_STREQ(visor->text.c_str(), largo.c_str());
    // Opening the viewer also folds the bar back to a single line.
    EXPECT_EQ(n->Mostradas(), 1);
    EXPECT_TRUE(h_->Engine().ClosePage(visor, true));
}

TEST_F(ControlesGuia, AFixedNextInfoShowsEveryLineAndIgnoresTaps) {
    Texto(308, "Turn left into the long road that leads past the old mill towards the northern ridge");
    Muestra_Guia();
    auto* n = Busca<TUserControlMapInfoNext>("siguiente");
    ASSERT_NE(n, nullptr);
    // Set after the page is shown but before the second passes, so the refresh inside Segundo is
    // the first one to lay the text out as fixed.
    n->fijo = true;
    Segundo();
    EXPECT_EQ(n->Mostradas(), n->Necesarias());
    EXPECT_FALSE(Visible(n, "imbMore"));
    const int antes = n->Mostradas();
    Toca(n);
    EXPECT_EQ(n->Mostradas(), antes);
}

TEST_F(ControlesGuia, TheNextCamerasDistanceFillsTheBarGreenAmberThenRed) {
    // The bar's value is 1000 less the distance, never below 0: 150 m gives 850, 350 m gives 650
    // and 1200 m gives 0. A distance of -1 stands for no camera, and the colour 0 in that row
    // marks that nothing may be drawn.
    const struct {
        double distancia;
        int valor;
        uint32_t color;
    } casos[] = {{150, 850, 0x1402FD}, {350, 650, 0x00E2FD}, {1200, 0, 0x06FD05}, {-1, 1000, 0}};
    // The next manoeuvre 100 m ahead (field 351) is not the camera.
    motor_.Pon(351, 100, "100 m");
    for (const auto& c : casos) {
        motor_.gadget.Distancia_Radar = static_cast<int>(c.distancia);
        motor_.gadget.Texto_Radar = c.distancia < 0 ? "" : "150 m";
        Muestra_Guia();
        auto* d = Busca<TUserControlDistNextRadar>("distanciaRadar");
        ASSERT_NE(d, nullptr);
        auto* b = dynamic_cast<TPDAUIEngineElementProgressBar*>(d->FindElementByName("pgbProgressbar", false));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->value, c.valor) << c.distancia;
        if (c.color) {
            // TColorIG takes red in the lowest byte, so 0x1402FD is the red 0xFD0214, while
            // Pixeles takes red in the highest byte. The two notations must not be mixed when a
            // case is added.
            EXPECT_EQ(b->foregrounds[kEstadoNormal], TColorIG(c.color)) << c.distancia;
            EXPECT_GT(Pixeles(b, 0x1B5E20), 0) << c.distancia;  // the bar's border
        } else {
            EXPECT_EQ(Pixeles(b, 0x1B5E20), 0);  // no camera ahead: nothing drawn
        }
    }
}

TEST_F(ControlesGuia, TheCameraBarCentresTheRoadsLimitAndPointsAtTheSpeed) {
    motor_.barra_radares = true;
    // The road's limit and the camera's differ on purpose. The middle of the bar lies at 50, so a
    // control that centred on the camera's 80 would fail the checks below.
    motor_.gadget.Velocidad_Limite = 50;
    motor_.gadget.Limite_Radar = 80;
    motor_.gadget.Texto_Radar = "300 m";
    const struct {
        int velocidad;
        // The pointer changes only when the speed is above the road's limit: 50 at a limit of 50
        // still gives 1, and 51 gives 2. The value 0 is kept for a bar that is switched off.
        int puntero;
    } casos[] = {{50, 1}, {51, 2}};
    for (const auto& c : casos) {
        motor_.gadget.Velocidad = c.velocidad;
        Muestra_Guia();
        auto* r = Busca<TUserControlRadarBar>("barraRadar");
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->Listo());
        EXPECT_EQ(r->Puntero(), c.puntero);
        const TRectIG e = r->GetScreenRect();
        const int arriba = e.top + r->padding.top, abajo = e.bottom - r->padding.bottom;
        const int centro = (arriba + abajo) / 2;
        // One unit of speed is a hundredth of the height inside the padding, so the bar spans 50
        // units to each side of the centre. With an inside height of 200 the step is 2 pixels and
        // 60 lies 20 pixels above the middle. Values beyond the ends, such as 120 and -100, stop
        // at the edge.
        const double paso = (abajo - arriba) * 0.01;
        EXPECT_EQ(r->ValueToY(50), centro);
        EXPECT_EQ(r->ValueToY(60), static_cast<int>(centro - 10 * paso));
        EXPECT_EQ(r->ValueToY(120), arriba);
        EXPECT_EQ(r->ValueToY(-100), abajo);
    }
    motor_.barra_radares = false;
    Repinta();
    EXPECT_EQ(Busca<TUserControlRadarBar>("barraRadar")->Puntero(), 0);
}

// The guidance controls' look in the default skin, both ways, by day and by night.
TEST_F(ControlesGuia, TheGuidanceControlsEqualTheirGoldensBothWaysDayAndNight) {
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "controles_guia_480x640_green.png"},
                 {480, 640, "greendark", "controles_guia_480x640_greendark.png"},
                 {800, 480, "green", "controles_guia_800x480_green.png"},
                 {800, 480, "greendark", "controles_guia_800x480_greendark.png"}};
    TElementoAdjuntos cima("Summit cairn", true);
    Elemento(374, &cima);
    Texto(318, "BA34~AOxford@CM40~ALondon");
    motor_.barra_radares = true;
    motor_.gadget.Distancia_Radar = 350;
    // The speed is above the road's limit of 50, so the bar is drawn with its second pointer, and
    // the camera 350 m ahead falls in the amber case of the distance bar.
    motor_.gadget.Velocidad = 58;
    motor_.gadget.Velocidad_Limite = 50;
    motor_.gadget.Limite_Radar = 30;
    motor_.gadget.Texto_Radar = "350 m";
    for (const auto& c : casos) {
        Muestra_Guia(c.w, c.h, c.tema);
        Segundo();
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        // Stops at a surface of the wrong size before its pixels are compared with the golden
        // picture.
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

// The guidance of a junction as its mappers tagged it (turn:lanes on the avenue arrived by, the
// road north signed to the A8 for Nice and Menton): the map written by "quorv osm2map", the route
// west to north made by "quorv route", and its turn's description shown by the next-info bar as a
// signpost and by the lanes control with the program's lane pictures, the left lane to take.
TEST_F(ControlesGuia, TheSignpostAndLanesOfAMappedJunctionEqualTheirGoldens) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(carpeta_) / "cruce";
    fs::create_directories(dir);
    // Single quotes keep a path with spaces as one argument of the shell command; the source, map
    // and output paths below are quoted for the same reason.
    const std::string quorv = std::string("'") + QUORV_DIST + "/quorv'";
    const std::string mapa = (dir / "cruce.mpvf").string();
    // Starts at a failing value, so a command that never sets the state cannot pass for a success.
    int estado = -1;
    const std::string escrito =
        Ejecuta_Orden(quorv + " osm2map '" + QUORV_SOURCE +
                          "/tools/osm2map/tests/data/rutas/junction.osm' '" + mapa + "' 2>&1",
                      &estado);
    ASSERT_EQ(estado, 0) << escrito;
    const std::string ruta = Ejecuta_Orden(
        quorv + " route '" + mapa + "' 43.750 7.396 43.754 7.400 --fastest --vehicle 6", &estado);
    ASSERT_EQ(estado, 0) << ruta;
    std::string giro;
    std::istringstream in(ruta);
    // Keeps what follows " 302 " in a "step" line; the mark is five characters long, hence the
    // offset. If several lines match, the last one stays, and if none does, giro is empty and the
    // comparison below prints the whole route.
    for (std::string l; std::getline(in, l);)
        if (l.rfind("step ", 0) == 0 && l.find(" 302 ") != std::string::npos)
            giro = l.substr(l.find(" 302 ") + 5);
    ASSERT_EQ(giro, "BA8~ANice@AMenton#C1a1ab") << ruta;
    const DString descripcion(giro.c_str());
    // One description feeds both controls: the signpost part goes to field 318 and the lanes part
    // to field 364, each cut out by the program's own function.
    Texto(318, Senyal_Maniobra(descripcion).c_str());
    Texto(364, Carriles_Maniobra(descripcion).c_str());
    // The lanes are drawn only while the manoeuvre's distance is in range, so without a value such
    // as 180 in field 300 the lanes control would stay empty.
    motor_.Pon(300, 180, "180 m");
    motor_.carriles_programa = true;
    Reinicia_Carriles();
    const struct {
        int w, h;
        const char* tema;
        const char* golden;
    } casos[] = {{480, 640, "green", "controles_cruce_480x640_green.png"},
                 {800, 480, "greendark", "controles_cruce_800x480_greendark.png"}};
    for (const auto& c : casos) {
        Muestra(c.w, c.h, c.tema, "controles_cruce");
        Segundo();
        auto* l = Busca<TUserControlLanes>("carriles");
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->HayContenido());
        auto* n = Busca<TUserControlMapInfoNext>("siguiente");
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(Visible(n, "usercontrolSignpost"));
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        ASSERT_EQ(w, c.w);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

}  // namespace
