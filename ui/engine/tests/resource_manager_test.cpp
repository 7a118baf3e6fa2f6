// Skin resources: the bitmap cache shared per manager, common bitmaps kept by the engine's manager,
// cells cut from strips, the search order of bitmaps, texts and compiled pages across the skin, the
// default skin and "base", reloading in place, application bitmaps and themed loading.
#include <filesystem>
#include <memory>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/tests/carpeta_prueba.h"
#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/resources/resource_manager.h"
#include "ui/engine/tests/ui_prueba.h"

namespace {

namespace fs = std::filesystem;

// The colour of column x of the test pictures.
TColorIG Columna(int x, int tono) { return TColorIG(x * 3 % 256, tono, 40); }

class UIRecursos : public CarpetaPrueba {
  protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        ResetPDAUIEngineSkinSettings();
        motor = std::make_unique<TMotorMinimo>();
        motor->skinsPath = Ruta("skins").c_str();
        motor->skinSettings.name = "mine";
        motor->skinSettings.bitmapExtension = "bmp";
        for (const char* c : {"mine", "default", "base"}) fs::create_directories(Ruta(std::string("skins/") + c));
    }
    void TearDown() override {
        motor.reset();
        ResetPDAUIEngineSkinSettings();
        CarpetaPrueba::TearDown();
    }
    // A 24-bit BMP whose columns have their own colours.
    void Bmp(const std::string& rel, int w, int h, int tono = 0) {
        fs::create_directories(fs::path(Ruta("skins/" + rel)).parent_path());
        TDibIG b;
        ASSERT_TRUE(b.Crea(w, -h, 24));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixel(x, y, Columna(x, tono), -1);
        ASSERT_TRUE(b.SaveFile_BMP(Ruta("skins/" + rel).c_str(), nullptr)) << rel;
    }
    TPDAUIEngineResourceManager& Motor() { return motor->resourceManager; }
    std::unique_ptr<TMotorMinimo> motor;
};

TEST_F(UIRecursos, CadaBitmapSeLeeUnaVezPorGestor) {
    Bmp("mine/button.bmp", 4, 2);
    TPDAUIEngineResourceManager pagina(motor.get());
    TDibIG* b = pagina.GetBitmap("button.bmp");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 4);
    fs::remove(Ruta("skins/mine/button.bmp"));
    EXPECT_EQ(pagina.GetBitmap("button.bmp"), b);
    EXPECT_EQ(pagina.GetCount(), 1);
    EXPECT_GE(pagina.GetMemoryUsed(), 4 * 2 * 3);
    // Another manager reads on its own and finds nothing now; a missing bitmap is not cached.
    TPDAUIEngineResourceManager otra(motor.get());
    EXPECT_EQ(otra.GetBitmap("button.bmp"), nullptr);
    EXPECT_EQ(otra.GetCount(), 0);
    EXPECT_EQ(otra.GetBitmap(""), nullptr);

    // A common bitmap asked by a page is served and cached by the engine's manager.
    Bmp("mine/commonScrollUp.bmp", 3, 3);
    TDibIG* comun = pagina.GetBitmap("commonScrollUp");
    ASSERT_NE(comun, nullptr);
    EXPECT_EQ(pagina.GetCount(), 1);
    EXPECT_EQ(Motor().GetCount(), 1);
    EXPECT_EQ(Motor().GetBitmap("commonScrollUp"), comun);
    pagina.Clear();
    EXPECT_EQ(pagina.GetCount(), 0);
    EXPECT_EQ(Motor().GetBitmap("commonScrollUp"), comun);
}

TEST_F(UIRecursos, CeldasDeUnaTira) {
    Bmp("mine/arrows.bmp", 64, 16);
    TPDAUIEngineResourceManager pagina(motor.get());
    TDibIG* c = pagina.GetBitmap("arrows.bmp[2,16,16]");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width(), 16);
    EXPECT_EQ(c->AHeight(), 16);
    for (int x : {0, 7, 15})
        for (int y : {0, 15}) EXPECT_EQ(c->GetPixel(x, y).Palabra(), Columna(32 + x, 0).Palabra()) << x << "," << y;
    EXPECT_EQ(pagina.GetBitmap("arrows.bmp_2"), c);
    EXPECT_EQ(pagina.GetBitmapCell("arrows.bmp", 2, 16, 16, true), c);
    // Only a cell wholly inside the strip is cut.
    for (const char* n : {"arrows.bmp[4,16,16]", "arrows.bmp[5,16,16]", "arrows.bmp[-1,16,16]",
                          "arrows.bmp[0,16,17]", "arrows.bmp[0,0,16]", "arrows.bmp[1,16,0]", "arrows.bmp[1,64,16]",
                          "arrows.bmp[1]", "arrows.bmp[2147483647,16,16]", "missing.bmp[0,4,4]"})
        EXPECT_EQ(pagina.GetBitmap(n), nullptr) << n;
    ASSERT_NE(pagina.GetBitmap("arrows.bmp[0,64,16]"), nullptr);
    EXPECT_EQ(pagina.GetBitmap("arrows.bmp[3,16,16]")->GetPixel(0, 0).Palabra(), Columna(48, 0).Palabra());
}

TEST_F(UIRecursos, OrdenDeBusquedaDeBitmaps) {
    Bmp("mine/a.bmp", 1, 1, 10);
    Bmp("mine/aLandscape.bmp", 1, 1, 11);
    Bmp("default/b.bmp", 1, 1, 20);
    Bmp("default/bLandscape.bmp", 1, 1, 21);
    Bmp("mine/sub/c.bmp", 1, 1, 30);
    Bmp("base/d.bmp", 1, 1, 40);
    Bmp("mine/e.png", 1, 1, 50);
    struct TCaso {
        bool apaisado;
        const char* nombre;
        int tono;  // -1: none
    } casos[] = {
        {false, "a", 10}, {true, "a", 11}, {true, "a.bmp", 11}, {false, "b", 20}, {true, "b", 21},
        {false, "sub\\c", 30}, {false, "sub/c.bmp", 30}, {false, "d", -1}, {false, "e", -1},
        {false, "../mine/a", -1}, {false, "sub/../a", -1},
    };
    for (const auto& c : casos) {
        motor->skinSettings.landscape = c.apaisado;
        TPDAUIEngineResourceManager pagina(motor.get());
        TDibIG* b = pagina.GetBitmap(c.nombre);
        if (c.tono < 0) {
            EXPECT_EQ(b, nullptr) << c.nombre;
            continue;
        }
        ASSERT_NE(b, nullptr) << c.nombre;
        EXPECT_EQ(b->GetPixel(0, 0).Green(), c.tono) << c.nombre << " " << c.apaisado;
        // Cached under the name asked for.
        EXPECT_EQ(pagina.GetBitmap(c.nombre), b);
    }
    // An absolute name is read as it is.
    motor->skinSettings.landscape = 0;
    TPDAUIEngineResourceManager pagina(motor.get());
    TDibIG* abs = pagina.GetBitmap(Ruta("skins/default/b.bmp").c_str());
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->GetPixel(0, 0).Green(), 20);
}

TEST_F(UIRecursos, OrdenDeBusquedaDeTextos) {
    const std::pair<const char*, const char*> ficheros[] = {
        {"mine/main.xml", "mine-main"},       {"mine/pageLandscape.xml", "mine-pageL"},
        {"mine/page.xml", "mine-page"},       {"default/dlg.xml", "def-dlg"},
        {"default/dlgLandscape.xml", "def-dlgL"}, {"base/only.xml", "base-only"},
        {"base/wideLandscape.xml", "base-wideL"}, {"base/wide.xml", "base-wide"},
    };
    for (const auto& [f, t] : ficheros) Escribe(Ruta(std::string("skins/") + f), t);
    struct TCaso {
        bool apaisado;
        const char* nombre;
        const char* texto;
        const char* encontrado;
    } casos[] = {
        {true, "main.xml", "mine-main", "main.xml"},
        {true, "page.xml", "mine-pageL", "pageLandscape.xml"},
        {false, "page.xml", "mine-page", "page.xml"},
        {true, "dlg.xml", "def-dlgL", "dlgLandscape.xml"},
        {false, "dlg.xml", "def-dlg", "dlg.xml"},
        {true, "only.xml", "base-only", "only.xml"},
        {true, "wide.xml", "base-wideL", "wideLandscape.xml"},
        {false, "wide.xml", "base-wide", "wide.xml"},
        {false, "none.xml", "", "none.xml"},
        {false, "../mine/main.xml", "", "../mine/main.xml"},
    };
    for (const auto& c : casos) {
        motor->skinSettings.landscape = c.apaisado;
        DString n(c.nombre), error;
        const DString t = Motor().LoadTextResource(n, error);
        EXPECT_STREQ(t.c_str(), c.texto) << c.nombre << " " << c.apaisado;
        EXPECT_STREQ(n.c_str(), c.encontrado) << c.nombre << " " << c.apaisado;
    }
}

TEST_F(UIRecursos, PaginasCompiladas) {
    for (const char* f : {"mine/p.cpage", "mine/pLandscape.cpage", "default/qLandscape.cpage", "default/q.cpage"})
        Escribe(Ruta(std::string("skins/") + f), f);
    struct TCaso {
        bool apaisado;
        const char* pagina;
        const char* encontrado;  // null: none
    } casos[] = {
        {false, "p", "p.cpage"}, {true, "p", "pLandscape.cpage"}, {true, "q", "qLandscape.cpage"}, {false, "q", "q.cpage"},
        {false, "r", nullptr},
    };
    for (const auto& c : casos) {
        motor->skinSettings.landscape = c.apaisado;
        DString p(c.pagina), error;
        std::unique_ptr<TFicheroKVX> f(Motor().OpenCompiledPage(p, error));
        if (!c.encontrado) {
            EXPECT_EQ(f, nullptr) << c.pagina;
            EXPECT_STREQ(p.c_str(), c.pagina);
            continue;
        }
        ASSERT_NE(f, nullptr) << c.pagina;
        EXPECT_STREQ(p.c_str(), c.encontrado);
        EXPECT_TRUE(f->Modo_Binario());
    }
}

TEST_F(UIRecursos, RecargarConservaElObjeto) {
    Bmp("mine/commonCheck.bmp", 2, 2, 1);
    TDibIG* b = Motor().GetBitmap("commonCheck");
    ASSERT_NE(b, nullptr);
    Bmp("mine/commonCheck.bmp", 5, 3, 99);
    EXPECT_EQ(Motor().GetBitmap("commonCheck"), b);
    Motor().ReloadAll();
    EXPECT_EQ(Motor().GetBitmap("commonCheck"), b);
    EXPECT_EQ(b->Width(), 5);
    EXPECT_EQ(b->GetPixel(0, 0).Green(), 99);
    EXPECT_EQ(Motor().GetCount(), 1);
}

TEST_F(UIRecursos, BitmapsDeLaAplicacionSoloRegistrados) {
    TDibIG propio;
    ASSERT_TRUE(propio.Crea(2, 2, 24));
    const DString nombre = TPDAUIEngineResourceManager::RegisterApplicationBitmap(&propio);
    TPDAUIEngineResourceManager pagina(motor.get());
    EXPECT_EQ(pagina.GetBitmap(nombre), &propio);
    EXPECT_EQ(pagina.GetBitmap(DString("icon:") + nombre), &propio);
    EXPECT_EQ(pagina.GetCount(), 0);
    TDibIG otro;
    DString ajeno;
    ajeno.Dsprintf("0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&otro)));
    for (const char* n : {ajeno.c_str(), "0x1234", "0x", "0xZZ"}) EXPECT_EQ(pagina.GetBitmap(n), nullptr) << n;
    TPDAUIEngineResourceManager::UnregisterApplicationBitmap(&propio);
    EXPECT_EQ(pagina.GetBitmap(nombre), nullptr);
    // A picture file whose path holds "0x" is read as the file it is.
    Bmp("photos/1920x1080.bmp", 3, 2);
    TDibIG* foto = pagina.GetBitmap(DString(Ruta("skins/photos/1920x1080.bmp").c_str()));
    ASSERT_NE(foto, nullptr);
    EXPECT_EQ(foto->Width(), 3);
}

TEST_F(UIRecursos, ElTemaFiltraLoQueSeCarga) {
    Bmp("mine/button.bmp", 2, 1);
    TPDAUIEngineXml raiz;
    ASSERT_TRUE(Parsea(raiz, "<themes><theme name=\"t\"><themerule type=\"image\" image=\"button\" "
                             "filters=\"fill(255,0,0)\"/></theme></themes>"));
    DString t("t");
    motor->skinSettings.themeObject.ParseRule(&raiz, t, "");
    for (bool compilando : {false, true}) {
        motor->compilingSkins = compilando;
        TPDAUIEngineResourceManager pagina(motor.get());
        TDibIG* b = pagina.GetBitmap("button");
        ASSERT_NE(b, nullptr);
        if (compilando) {
            EXPECT_EQ(b->Bits_Per_Pixel(), 24);
            EXPECT_EQ(b->GetPixel(1, 0).Palabra(), Columna(1, 0).Palabra());
        } else {
            EXPECT_EQ(b->Bits_Per_Pixel(), 16);
            EXPECT_EQ(b->GetPixelIndex(1, 0), 0xF800u);
        }
    }
    // A bitmap keyed in magenta keeps its transparent pixels through the filters, as alpha.
    {
        TDibIG k;
        ASSERT_TRUE(k.Crea(2, -1, 24));
        k.SetPixel(0, 0, TColorIG(255, 0, 255), -1);
        k.SetPixel(1, 0, TColorIG(10, 20, 30), -1);
        ASSERT_TRUE(k.SaveFile_BMP(Ruta("skins/mine/button2.bmp").c_str(), nullptr));
    }
    motor->compilingSkins = 0;
    TPDAUIEngineResourceManager pagina(motor.get());
    ASSERT_TRUE(Parsea(raiz, "<themes><theme name=\"t\"><themerule type=\"image\" image=\"*\" "
                             "filters=\"brightnesscontrast(-50,0)\"/></theme></themes>"));
    motor->skinSettings.themeObject.ParseRule(&raiz, t, "");
    TDibIG* k = pagina.GetBitmap("button2");
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->GetAlphas(), nullptr);
    EXPECT_EQ(k->GetAlphas()[0], 255);
    EXPECT_EQ(k->GetAlphas()[1], 0);
}

}  // namespace
