// Skin loading: the search for "skin.xml" across folders and compiled containers, the version
// check and its single fallback, the parameters, themes inherited from the default skin, the style
// sheets in their order, embedded fonts and the engine's bitmaps reloaded in place.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/files/archivo_multiple.h"
#include "base/tests/carpeta_prueba.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

namespace fs = std::filesystem;

// An engine that records the fonts it is asked to load.
class TMotorSkin : public TMotorMinimo {
  public:
    // Hands back cargan, so a test can make every font load fail and see what the loader asks for
    // next; the name is recorded either way.
    bool LoadFont(const DString& f) override {
        fuentes.push_back(f.c_str());
        return cargan;
    }
    // Counts the calls, which lets a test check that one load clears the fonts exactly once.
    void ClearFonts() override { ++limpiezas; }
    std::vector<std::string> fuentes;
    bool cargan = true;
    int limpiezas = 0;
};

// Builds the text of a skin.xml. Both strings go in verbatim: atributos lands inside the opening
// tag and dentro between the tags, so Skin(440) gives a skin element with only its version.
// Nothing is escaped, so the caller passes valid XML.
std::string Skin(int version, const std::string& dentro = "", const std::string& atributos = "") {
    return "<?xml version=\"1.0\"?>\n<skin version=\"" + std::to_string(version) + "\" " + atributos + ">\n" + dentro +
           "</skin>\n";
}

// One parameter element for the body of Skin(). The value is not escaped, so it must hold no
// quotes or markup characters.
std::string Param(const char* n, const char* v) { return std::string("<") + n + " value=\"" + v + "\"/>\n"; }

// Each test writes its skins as real files under a scratch folder, loads them with Carga and then
// reads the settings, the name and the error text. The settings are reset before and after each
// test, so values set by one test do not reach the next.
class UISkin : public CarpetaPrueba {
  protected:
    // The base class goes first because Nuevo_Motor already needs the scratch folder. The
    // container hook is set up before any skin is loaded, as some tests load compiled ones.
    void SetUp() override {
        CarpetaPrueba::SetUp();
        Crea_Hook_Contenedores();
        ResetPDAUIEngineSkinSettings();
        Nuevo_Motor("skins");
    }
    // Undoes SetUp in reverse: the engine is destroyed while the settings and the container hook
    // are still in place.
    void TearDown() override {
        motor.reset();
        ResetPDAUIEngineSkinSettings();
        Libera_Hook_Contenedores();
        CarpetaPrueba::TearDown();
    }
    void Nuevo_Motor(const std::string& carpeta) {
        // Destroys the old engine before the new one is built. Assigning straight from make_unique
        // would construct the second while the first still existed.
        motor.reset();
        motor = std::make_unique<TMotorSkin>();
        carpeta_ = carpeta;
        motor->skinsPath = Ruta(carpeta).c_str();
        fs::create_directories(Ruta(carpeta));
    }
    // Path inside the skins folder of the current engine, so its result changes after Nuevo_Motor.
    // S("") ends in a slash, which the tests cut off where they build the paths the loader
    // reports.
    std::string S(const std::string& rel) const { return Ruta(carpeta_ + "/" + rel); }
    // Creates the missing parent folders first, so a test can name "mine/skin.xml" without
    // preparing "mine".
    void Fichero(const std::string& rel, const std::string& texto) {
        fs::create_directories(fs::path(S(rel)).parent_path());
        Escribe(S(rel), texto);
    }
    // A compiled skin of the members given as (name, text).
    void Empaqueta(const std::string& nombre, const std::vector<std::pair<std::string, std::string>>& miembros) {
        // The packer is run as a program: the output path comes first, then one "name=file"
        // argument per member. Quotes keep paths with blanks whole, but a single quote inside a
        // name would break the command.
        std::string cmd = std::string("'") + QUORV_EMPAQUETADOR + "' '" + S(nombre) + "'";
        for (size_t i = 0; i < miembros.size(); ++i) {
            // The member texts go next to the skins folder, not into it, so the skin search does
            // not meet them. A later call reuses the same file names.
            const std::string f = Ruta("miembro" + std::to_string(i));
            Escribe(f, miembros[i].second);
            cmd += " '" + miembros[i].first + "=" + f + "'";
        }
        // A failed assertion here only leaves this helper; the test that called it carries on.
        ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0);
    }
    // LoadSkin takes the name by reference and changes it to the skin really loaded, so the tests
    // read nombre_ afterwards. The error text is emptied first, so that no message from an earlier
    // case is left in it.
    bool Carga(const char* nombre, const char* tema = "", const char* tema2 = "", const char* color = "") {
        nombre_ = nombre;
        error_ = "";
        return motor->LoadSkin(nombre_, tema, tema2, color, error_);
    }
    TPDAUIEngineSkinSettings& Ajustes() { return motor->skinSettings; }

    std::unique_ptr<TMotorSkin> motor;
    std::string carpeta_;
    DString nombre_, error_;
};

// The rows fix the search order: a folder beats a package of the same name, a ".cskin" request
// with no package falls back to the folder, and an unknown name ends at the default skin, as
// folder or package. The name answered keeps ".cskin" only when a package was loaded.
TEST_F(UISkin, BuscaElFicheroDelSkin) {
    struct TCaso {
        const char* carpetas;  // skin folders with a skin.xml, blank-separated
        const char* paquetes;  // compiled skins
        const char* pedido;
        const char* cargado;
        uint8_t compilado;
    } casos[] = {
        {"default", "mine", "mine", "mine.cskin", 1},
        {"default mine", "mine", "mine", "mine", 0},
        {"default mine", "", "mine.cskin", "mine", 0},
        {"default", "", "gone", "default", 0},
        {"", "default", "gone", "default.cskin", 1},
        {"", "default", "gone.cskin", "default.cskin", 1},
    };
    int i = 0;
    for (const auto& c : casos) {
        // A fresh folder for each row, or the skins written for earlier rows would be found too.
        Nuevo_Motor("c" + std::to_string(i++));
        // The one-element list only turns the field into a std::string. For "default mine" the
        // first pass takes 0 to 7, "default", and moves a to 8; the second finds no blank, takes
        // "mine" up to 12 and leaves a at 13, which ends the loop. An empty field writes no
        // folder.
        for (const std::string& d : {std::string(c.carpetas)})
            for (size_t a = 0; a < d.size();) {
                size_t b = d.find(' ', a);
                if (b == std::string::npos) b = d.size();
                const std::string n = d.substr(a, b - a);
                // The title tells which file was read: "mine folder" comes from the folder and
                // "packed" from the package, even when both skins have the same name.
                Fichero(n + "/skin.xml", Skin(440, "", "title=\"" + n + " folder\""));
                a = b + 1;
            }
        if (*c.paquetes) Empaqueta(std::string(c.paquetes) + ".cskin", {{"skin.xml", Skin(440, "", "title=\"packed\"")}});
        ASSERT_TRUE(Carga(c.pedido)) << c.pedido << ": " << error_.c_str();
        EXPECT_STREQ(nombre_.c_str(), c.cargado) << c.pedido;
        EXPECT_STREQ(Ajustes().name.c_str(), c.cargado) << c.pedido;
        EXPECT_EQ(Ajustes().compiledSkin, c.compilado) << c.pedido;
        EXPECT_STREQ(Ajustes().title.c_str(), c.compilado ? "packed" : (std::string(c.cargado) + " folder").c_str());
    }
    // Nothing at all: the last path tried, and the settings as they were.
    Nuevo_Motor("vacia");
    // A marker that must survive: a load that finds no file may not touch the settings.
    Ajustes().title = "before";
    EXPECT_FALSE(Carga("mine"));
    // The final slash of S("") is dropped because the loader joins its own parts with a backslash.
    // The message names the last candidate, the packed default skin, and not the "mine" that was
    // asked for.
    const std::string esperado = "Invalid Skin, unable to open '" + S("").substr(0, S("").size() - 1) +
                                 "\\default.cskin\\skin.xml' program will close.";
    EXPECT_STREQ(error_.c_str(), esperado.c_str());
    EXPECT_STREQ(Ajustes().name.c_str(), "default");
    EXPECT_STREQ(Ajustes().title.c_str(), "before");
    EXPECT_STREQ(nombre_.c_str(), "mine");
}

TEST_F(UISkin, VersionYUnaSolaAlternativa) {
    // Ending of the message for a skin newer than the program, such as 441 against 440; the next
    // one is for an older skin, such as 439.
    const char* kMejora = "\nYou must upgrade your software.\nProgram will close.";
    const char* kActualiza = "\nYou must update your skins.\nProgram will close.";
    struct TCaso {
        int mine, defecto;
        const char* defecto_ajustes;  // defaultSkinName before loading
        const char* pedido;
        const char* cargado;          // null: false
        std::string mensaje;
    } casos[] = {
        {440, 440, "default", "mine", "mine", ""},
        {439, 440, "default", "mine", "default", ""},
        {441, 440, "default", "mine", "default", ""},
        {440, 441, "default", "default", nullptr, std::string("Invalid Skin version 'default v.441', needed '440'.") + kMejora},
        {440, 439, "default", "default", nullptr, std::string("Invalid Skin version 'default v.439', needed '440'.") + kActualiza},
        {439, 441, "default", "mine", nullptr, std::string("Invalid Skin version 'default v.441', needed '440'.") + kMejora},
        // The default skin named is missing, so the search lands on "default", which mismatches too:
        // the fallback runs once and ends with the message.
        {439, 441, "gone", "mine", nullptr, std::string("Invalid Skin version 'default v.441', needed '440'.") + kMejora},
        {439, 441, "gone", "gone", nullptr, std::string("Invalid Skin version 'default v.441', needed '440'.") + kMejora},
    };
    int i = 0;
    for (const auto& c : casos) {
        Nuevo_Motor("v" + std::to_string(i++));
        Fichero("mine/skin.xml", Skin(c.mine, "", "title=\"mine\""));
        Fichero("default/skin.xml", Skin(c.defecto, "", "title=\"default\""));
        // Set for each row before loading, because the fallback reads the skin name and theme to
        // use from the settings as they stand at that moment.
        Ajustes().defaultSkinName = c.defecto_ajustes;
        Ajustes().defaultSkinTheme = "gray";
        const bool ok = Carga(c.pedido, "green", "second");
        if (!c.cargado) {
            EXPECT_FALSE(ok) << c.mine << " " << c.defecto;
            EXPECT_STREQ(error_.c_str(), c.mensaje.c_str());
            // A refused skin leaves version 0, not the number read from its file.
            EXPECT_EQ(Ajustes().version, 0);
            continue;
        }
        ASSERT_TRUE(ok) << error_.c_str();
        EXPECT_STREQ(nombre_.c_str(), c.cargado);
        EXPECT_STREQ(Ajustes().title.c_str(), c.cargado);
        // When the fallback is used, the theme asked for goes too: with mine at 439 the default
        // skin loads with "gray" from the settings, not "green". These skins declare no themes,
        // and the name is kept all the same.
        EXPECT_STREQ(Ajustes().theme.c_str(), std::string(c.cargado) == "mine" ? "green" : "gray");
    }
    // Without the check any version loads.
    Nuevo_Motor("sin");
    Fichero("mine/skin.xml", Skin(12));
    Ajustes().checkVersion = 0;
    ASSERT_TRUE(Carga("mine"));
    EXPECT_EQ(Ajustes().version, 12);
}

TEST_F(UISkin, ParametrosDelSkin) {
    Fichero("mine/skin.xml",
            Skin(440,
                 Param("defaultSkinName", "base") + Param("fontName", "DejaVuSans") + Param("fontSizeIncrement", "2") +
                     Param("fontSizeIncrementRTL", "-1") + Param("bitmapExtension", "bmp") +
                     Param("soundClick", "click") + Param("carMapPosition", "50;70") +
                     Param("carMapPosition3DFullScreen", "40;90") + Param("screenPageTransitionsEnabled", "false") +
                     "<themes><theme name=\"green\" title=\"Green\"/><theme name=\"gray\"/></themes>\n",
                 "author=\"me\" title=\"Mine\" description=\"A test skin\""));
    // The skin has no soundButton parameter, so this value must still be there after the load.
    // Parameters such as fontName behave differently: the bare skin below empties them.
    Ajustes().soundButton = "beep";
    ASSERT_TRUE(Carga("mine", "GREEN", "Nope", "gray")) << error_.c_str();
    auto& s = Ajustes();
    EXPECT_EQ(s.version, 440);
    EXPECT_STREQ(s.author.c_str(), "me");
    EXPECT_STREQ(s.title.c_str(), "Mine");
    EXPECT_STREQ(s.description.c_str(), "A test skin");
    EXPECT_STREQ(s.defaultSkinName.c_str(), "base");
    EXPECT_STREQ(s.fontName.c_str(), "DejaVuSans");
    EXPECT_EQ(s.fontSizeIncrement, 2);
    EXPECT_EQ(s.fontSizeIncrementRTL, -1);
    EXPECT_STREQ(s.bitmapExtension.c_str(), "bmp");
    EXPECT_STREQ(s.soundButton.c_str(), "beep");
    EXPECT_STREQ(s.soundClick.c_str(), "click");
    EXPECT_STREQ(s.carMapPosition.c_str(), "50;70");
    // Not given in the skin, so it takes its own default and does not copy the "50;70" of
    // carMapPosition.
    EXPECT_STREQ(s.carMapPosition3D.c_str(), "50;50");
    EXPECT_STREQ(s.carMapPosition3DFullScreen.c_str(), "40;90");
    EXPECT_EQ(s.transitionsEnabled, 0);
    // The first theme as asked (in small letters); the second falls back to the colour word.
    EXPECT_STREQ(s.theme.c_str(), "green");
    EXPECT_STREQ(s.theme2.c_str(), "gray");
    // A theme without a title is listed under its name, hence "gray=gray".
    EXPECT_STREQ(s.themeList.c_str(), "green=Green;gray=gray;");
    EXPECT_EQ(motor->limpiezas, 1);

    // A bare skin: the defaults of each parameter.
    Fichero("bare/skin.xml", Skin(440));
    // Set to 0 so that the 1 after loading can only come from the default for a missing parameter.
    s.transitionsEnabled = 0;
    ASSERT_TRUE(Carga("bare"));
    EXPECT_STREQ(s.fontName.c_str(), "");
    EXPECT_STREQ(s.bitmapExtension.c_str(), "bmp");
    EXPECT_STREQ(s.carMapPosition.c_str(), "50;50");
    EXPECT_EQ(s.fontSizeIncrement, 0);
    EXPECT_EQ(s.transitionsEnabled, 1);
    EXPECT_STREQ(s.themeList.c_str(), "");
    EXPECT_EQ(s.themeObject.colorRules.Num_Elem(), 0);
}

TEST_F(UISkin, TemasHeredadosDelSkinPorDefecto) {
    const std::string regla_defecto = "<themerule type=\"color\" color=\"FF0000\" replaceby=\"0000FF\"/>";
    const std::string regla_propia = "<themerule type=\"color\" color=\"FF0000\" replaceby=\"FFFF00\"/>";
    Fichero("default/skin.xml", Skin(440, "<themes><theme name=\"green\">" + regla_defecto +
                                              "</theme><theme name=\"night\" title=\"Night\"/></themes>"));
    // Both skins have a rule for red. In "a" the default skin's rule comes first, so red ends up
    // blue and the skin's own yellow rule has no effect; "green" is still listed once, with
    // "night" added. In "b" only the own rule exists, giving yellow. In "c" the skin is compiled
    // and inherits nothing, although its attribute says true.
    struct TCaso {
        const char* nombre;
        bool hereda;
        bool compilado;
        TColorIG rojo_pasa_a;
        const char* lista;
    } casos[] = {
        {"a", true, false, TColorIG(0, 0, 255), "green=green;night=Night;"},
        {"b", false, false, TColorIG(255, 255, 0), "green=green;"},
        {"c", true, true, TColorIG(255, 255, 0), "green=green;"},
    };
    for (const auto& c : casos) {
        const std::string xml = Skin(440, std::string("<themes inheritsFromDefaultSkin=\"") + (c.hereda ? "true" : "false") +
                                              "\"><theme name=\"green\">" + regla_propia + "</theme></themes>");
        if (c.compilado) Empaqueta(std::string(c.nombre) + ".cskin", {{"skin.xml", xml}});
        else Fichero(std::string(c.nombre) + "/skin.xml", xml);
        ASSERT_TRUE(Carga(c.nombre, "green")) << error_.c_str();
        TColorIG color(255, 0, 0);
        Ajustes().themeObject.ApplyColorRules(color, "main");
        EXPECT_EQ(color.Palabra(), c.rojo_pasa_a.Palabra()) << c.nombre;
        EXPECT_STREQ(Ajustes().themeList.c_str(), c.lista) << c.nombre;
    }
    // The default skin inheriting from itself takes its rules once.
    Fichero("default/skin.xml", Skin(440, "<themes inheritsFromDefaultSkin=\"true\"><theme name=\"green\">" +
                                              regla_defecto + "</theme></themes>"));
    ASSERT_TRUE(Carga("default", "green"));
    // Taking the rules both as the inherited skin and as the skin itself would give 2.
    EXPECT_EQ(Ajustes().themeObject.colorRules.Num_Elem(), 1);
}

// The tags the style sheet's rules select, in the sheet's order.
std::string Etiquetas(const TPDAUIEngineStyleSheet& h) {
    // Takes the last part of each selector, the element it styles. The sheets use one-letter tags,
    // so the joined string shows the order directly: "bdm" is base, default, mine.
    std::string r;
    for (int i = 0; i < h.rules.Num_Elem(); ++i) r += h.rules.Elem(i)->items.Ultimo()->element.c_str();
    return r;
}

TEST_F(UISkin, HojasDeEstiloEnSuOrden) {
    // Each sheet's rule has no line break after it: the loader puts one between the files.
    Fichero("base/styles.css", "b { x: 1 }");
    Fichero("default/styles.css", "d { x: 2 }");
    Fichero("default/skin.xml", Skin(440));
    Fichero("mine/styles.css", "m { x: 3 }");
    Fichero("mine/skin.xml", Skin(440));
    Fichero("onbase/styles.css", "o { x: 4 }");
    Fichero("onbase/skin.xml", Skin(440, Param("defaultSkinName", "base")));
    Fichero("plain/skin.xml", Skin(440));
    struct TCaso {
        const char* skin;
        const char* etiquetas;
    } casos[] = {
        {"mine", "bdm"},
        {"default", "bd"},
        {"onbase", "bo"},
        {"plain", "bd"},
    };
    for (const auto& c : casos) {
        // The "onbase" skin changes this setting to "base"; putting it back gives each row the
        // same start. With "base" as the default skin, its sheet is still taken once, hence "bo"
        // and not "bbo".
        Ajustes().defaultSkinName = "default";
        ASSERT_TRUE(Carga(c.skin));
        EXPECT_EQ(Etiquetas(Ajustes().styleSheet), c.etiquetas) << c.skin;
    }
    // The lines of the joined text follow the files.
    ASSERT_TRUE(Carga("mine"));
    ASSERT_EQ(Ajustes().styleSheet.rules.Num_Elem(), 3);
    EXPECT_EQ(Ajustes().styleSheet.rules.Elem(2)->order, 2);
    // Without any style sheet the previous skin's rules go too.
    fs::remove_all(S("base"));
    fs::remove(S("default/styles.css"));
    ASSERT_TRUE(Carga("plain"));
    EXPECT_EQ(Ajustes().styleSheet.rules.Num_Elem(), 0);
}

TEST_F(UISkin, FuentesIncrustadas) {
    // Only bare file names are accepted: entries with a folder part, relative or absolute, and the
    // empty one are dropped, which leaves a.ttf and c.ttf.
    Fichero("mine/skin.xml", Skin(440, Param("embeddedFontNames", "a.ttf, ../x.ttf,sub/b.ttf,,c.ttf, /etc/d.ttf")));
    Fichero("bare/skin.xml", Skin(440));
    const std::string m = S("").substr(0, S("").size() - 1) + "\\mine\\";
    // Requested when no embedded font could be loaded, either because each one failed or because
    // the skin names none.
    const std::string arial = "\\windows\\fonts\\arial.ttf";
    struct TCaso {
        const char* skin;
        bool cargan;
        std::vector<std::string> pedidas;
    } casos[] = {
        {"mine", true, {m + "a.ttf", m + "c.ttf"}},
        {"mine", false, {m + "a.ttf", m + "c.ttf", arial}},
        {"bare", true, {arial}},
    };
    for (const auto& c : casos) {
        // The rows share one engine, so the requests of the previous row are removed first.
        motor->fuentes.clear();
        motor->cargan = c.cargan;
        ASSERT_TRUE(Carga(c.skin));
        EXPECT_EQ(motor->fuentes, c.pedidas) << c.skin << " " << c.cargan;
    }
}

TEST_F(UISkin, LosBitmapsDelMotorSeRecarganEnSuSitio) {
    // Writes a 2 by 2 bitmap of one colour; the green value identifies the skin it came from, 10
    // for default and 200 for night.
    auto bmp = [&](const std::string& rel, int verde) {
        fs::create_directories(fs::path(S(rel)).parent_path());
        TDibIG b;
        ASSERT_TRUE(b.Crea(2, -2, 24));
        b.SetAllPixels(TColorIG(0, verde, 0));
        ASSERT_TRUE(b.SaveFile_BMP(S(rel).c_str(), nullptr));
    };
    Fichero("default/skin.xml", Skin(440, Param("bitmapExtension", "bmp")));
    Fichero("night/skin.xml", Skin(440, Param("bitmapExtension", "bmp")));
    bmp("default/commonCheck.bmp", 10);
    bmp("night/commonCheck.bmp", 200);
    ASSERT_TRUE(Carga("default"));
    TDibIG* b = motor->resourceManager.GetBitmap("commonCheck");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPixel(0, 0).Green(), 10);
    ASSERT_TRUE(Carga("night"));
    // The pointer obtained before the second load must stay good: code that holds a bitmap across
    // a skin change sees the new pixels through the same object.
    EXPECT_EQ(motor->resourceManager.GetBitmap("commonCheck"), b);
    EXPECT_EQ(b->GetPixel(0, 0).Green(), 200);
}

}  // namespace
