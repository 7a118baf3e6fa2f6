// The default skin as the build puts it into the program folder: it loads, its bitmaps are valid
// PNG (pngcheck) read through the image plug-in, every common bitmap resolves in both orientations,
// each theme loads and a night theme darkens the bitmaps; skin.xml is well-formed (xmllint).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

const std::string kSkins = std::string(QUORV_DIST) + "/symbols/skins";

// An engine that records the fonts it is asked to load.
class TMotorDist : public TMotorMinimo {
  public:
    bool LoadFont(const DString& f) override {
        fuentes.push_back(f.c_str());
        return true;
    }
    std::vector<std::string> fuentes;
};

int Ejecuta(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

class UISkinDist : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPDAUIEngineSkinSettings();
        anterior_ = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(QUORV_DIST);
        Mapas_Inicia();
        DString errores;
        PlugIns_Inicia(errores);
        EXPECT_STREQ(errores.c_str(), "");
        motor = std::make_unique<TMotorDist>();
        motor->skinsPath = kSkins.c_str();
    }
    void TearDown() override {
        motor.reset();
        PlugIns_Libera();
        Mapas_Libera();
        plat::Set_Carpeta_Programa(anterior_.c_str());
        ResetPDAUIEngineSkinSettings();
    }
    bool Carga(const char* tema) {
        DString n("default"), error;
        const bool ok = motor->LoadSkin(n, tema, "", "green", error);
        EXPECT_TRUE(ok) << error.c_str();
        return ok;
    }
    // The mean of the 16-bit units' three channels over the opaque pixels, in 0..255.
    static double Brillo(TDibIG& b) {
        double suma = 0;
        int n = 0;
        for (int y = 0; y < b.AHeight(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                if (b.GetAlphas() && b.GetAlphas()[y * b.BytesFilaAlphas() + x] == 255) continue;
                const TColorIG c = b.GetPixel(x, y);
                suma += (c.Red() + c.Green() + c.Blue()) / 3.0;
                ++n;
            }
        return n ? suma / n : 0;
    }
    std::unique_ptr<TMotorDist> motor;
    std::string anterior_;
};

TEST_F(UISkinDist, ElSkinPorDefectoCarga) {
    ASSERT_EQ(Ejecuta("command -v xmllint"), 0) << "xmllint is needed (package libxml2-utils)";
    EXPECT_EQ(Ejecuta("xmllint --noout '" + kSkins + "/default/skin.xml'"), 0);
    ASSERT_EQ(Ejecuta("command -v pngcheck"), 0) << "pngcheck is needed (package pngcheck)";
    EXPECT_EQ(Ejecuta("pngcheck -q '" + kSkins + "/default/'*.png"), 0);

    ASSERT_TRUE(Carga("green"));
    const auto& s = motor->skinSettings;
    EXPECT_EQ(s.version, 440);
    EXPECT_STREQ(s.name.c_str(), "default");
    EXPECT_STREQ(s.fontName.c_str(), "DejaVuSans");
    EXPECT_STREQ(s.bitmapExtension.c_str(), "png");
    EXPECT_EQ(s.transitionsEnabled, 1);
    EXPECT_EQ(motor->fuentes, std::vector<std::string>{kSkins + "\\default\\DejaVuSans.ttf"});
    EXPECT_STREQ(s.themeList.c_str(),
                 "green=Green;gray=Gray;highcontrast=High contrast;greendark=Green (night);graydark=Gray (night);"
                 "highcontrastdark=High contrast (night);");
    EXPECT_GT(s.styleSheet.rules.Num_Elem(), 5);
    // The style sheet gives a label its look.
    TPDAUIEngineXml nodo;
    ASSERT_TRUE(Parsea(nodo, "<page><label id=\"a\"/></page>"));
    const_cast<TPDAUIEngineStyleSheet&>(s.styleSheet).Apply(&nodo);
    EXPECT_STREQ(nodo.children.Elem(0)->GetAttribute("fontSize", "").c_str(), "14");
    EXPECT_STREQ(nodo.children.Elem(0)->GetAttribute("foreground", "").c_str(), "#1B1B1B");

    for (int apaisado : {0, 1}) {
        motor->skinSettings.landscape = static_cast<uint8_t>(apaisado);
        motor->resourceManager.Clear();
        for (const char* n : TPDAUIEngineSkinSettings::kNombresBitmapsComunes)
            EXPECT_NE(motor->resourceManager.GetBitmap(n), nullptr) << n << " " << apaisado;
        TDibIG* reloj = motor->resourceManager.GetBitmap("commonSandClock");
        ASSERT_NE(reloj, nullptr);
        EXPECT_EQ(reloj->Width(), 32);
    }
    TDibIG* tira = motor->resourceManager.GetBitmap("commonContextMenuAnimation");
    ASSERT_NE(tira, nullptr);
    EXPECT_EQ(tira->Width(), 640);
    EXPECT_EQ(tira->AHeight(), 64);
    EXPECT_NE(motor->resourceManager.GetBitmap("commonContextMenuAnimation[9,64,64]"), nullptr);
    EXPECT_EQ(motor->resourceManager.GetBitmap("commonContextMenuAnimation[10,64,64]"), nullptr);
    // The key colour of an opaque bitmap is where nothing is drawn.
    TDibIG* marca = motor->resourceManager.GetBitmap("commonCheck");
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->GetPixel(0, 0).Col16bits(), TColorIG(255, 0, 255).Col16bits());
}

TEST_F(UISkinDist, CadaTemaCargaYLaNocheOscurece) {
    struct TCaso {
        const char* tema;
        bool filtra;  // has image rules
    } casos[] = {{"green", false}, {"gray", true}, {"highcontrast", true},
                 {"greendark", true}, {"graydark", true}, {"highcontrastdark", true}};
    for (const auto& c : casos) {
        ASSERT_TRUE(Carga(c.tema));
        const auto& s = motor->skinSettings;
        EXPECT_STREQ(s.theme.c_str(), c.tema);
        EXPECT_EQ(s.themeObject.imageRules.Num_Elem() > 0, c.filtra) << c.tema;
        TColorIG eje;
        EXPECT_TRUE(s.themeObject.GetStockColor("chart.axes", eje)) << c.tema;
    }
    // The same bitmap object, reloaded under the night theme, is darker.
    ASSERT_TRUE(Carga("green"));
    TDibIG* b = motor->resourceManager.GetBitmap("commonScrollUpLarge");
    ASSERT_NE(b, nullptr);
    const double dia = Brillo(*b);
    ASSERT_TRUE(Carga("greendark"));
    EXPECT_EQ(motor->resourceManager.GetBitmap("commonScrollUpLarge"), b);
    const double noche = Brillo(*b);
    EXPECT_LT(noche, dia * 0.8) << dia << " " << noche;
    // Night colours of the elements.
    TColorIG fondo(0xF4, 0xF8, 0xF4);
    motor->skinSettings.themeObject.ApplyColorRules(fondo, "main");
    EXPECT_EQ(fondo.Palabra(), TColorIG(0x1E, 0x24, 0x1E).Palabra());
}

}  // namespace

namespace {

// The bitmaps are the same on every run of the generator.
TEST(UISkinDistBitmaps, IgualesEnCadaGeneracion) {
    char plantilla[] = "/tmp/quorv_skin_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    const std::string dir = plantilla;
    ASSERT_EQ(std::system(("'" QUORV_GENERA_SKIN "' '" + dir + "'").c_str()), 0);
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string hoja = e.path().filename().string();
        EXPECT_EQ(Ejecuta("cmp -s '" + e.path().string() + "' '" + kSkins + "/default/" + hoja + "'"), 0) << hoja;
        ++n;
    }
    // The common bitmaps, the one named by the skin settings, the check-box, separator and
    // more-button pictures, those the style sheet names for the keyboard, the track bar and the
    // tab buttons, the message box's four icons, the user controls' four pictures, the six of the
    // satellites, status and volume pages, the menus' small check box, the three forms of the icon of
    // each of the 100 commands of the shipped menus, the map page's buttons and the toolbar strip, the list pages' element
    // icons and language flags, the compass's eight, the seven of the information bars, the
    // speed-camera bar and the destination arrow, the file dialog's three and the data tree's
    // three filter buttons, the map page's menu button in its two forms, the main menu's four tiles
    // of each of those 100 commands, its two next-page icons and the three pictures of the
    // battery-low and lock pages, the skin chooser's preview of the skin, the data panels' five
    // template pictures, the address search's city, street and address icons, the location
    // chooser's current-position, map and POI icons and the destination lists' recent, home, own
    // destination and waypoint icons, and the map page's sounding loudspeaker.
    EXPECT_EQ(n, TPDAUIEngineSkinSettings::kNumBitmapsComunes + 1 + 4 + 6 + 4 + 4 + 6 + 1 + 3 * 100 + 1 + 2 + 8 + 7 +
                     3 + 3 + 2 + 4 * 100 + 2 + 3 + 1 + 5 + 3 + 3 + 4 + 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
