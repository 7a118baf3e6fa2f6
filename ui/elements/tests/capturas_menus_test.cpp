// Menus, the toolbar and the small widgets against their goldens: an open menu with a disabled entry
// and a sub-menu, the toolbar at 240 and at 120 pixels with its more button, and a form of every
// widget in the default skin at both design sizes, by day and by night.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/menu/toolbar.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace fs = std::filesystem;

namespace {

// Paints whole pages on a headless screen and compares each frame with a stored picture. A test
// starts a harness, shows a layout, brings it to the wanted state with Popup or taps, repaints
// with Pinta and then reads the frame. The menu tests run on the skin that Arranca loads. The form
// test needs the program's own skin and its image plug-ins, so its fixture changes the program
// folder for the whole process and must put it back.
class UiCapturasMenus : public UiElementosBase {
  protected:
    void Golden(const char* nombre) {
        int w = 0, alto = 0;
        const auto f = h->Frame(&w, &alto);
        Compara_Con_Golden(f, w, alto, nombre);
    }
};

// The default skin of the program folder, copied with the form and the test user control, its
// pictures read through the image plug-in.
class UiFormulario : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Programa_De_Pruebas();
        // A fatal failure inside a called function ends only that function, so SetUp has to look
        // for it and leave by itself.
        if (HasFatalFailure()) return;
        // Kept before the folder is changed, for TearDown to restore.
        anterior_ = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(QUORV_DIST);
        Mapas_Inicia();
        DString errores;
        PlugIns_Inicia(errores);
        // The process number in the name keeps test processes running side by side out of each
        // other's folder.
        raiz = fs::temp_directory_path() / ("quorv_form_" + std::to_string(::getpid()));
        // Clears what an earlier run may have left: copy_file below fails when its target already
        // exists.
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        // Without options, copy makes the target folder and takes the files directly in the
        // source, not its subfolders.
        fs::copy(fs::path(QUORV_DIST) / "symbols" / "skins" / "default", raiz / "default");
        fs::copy_file(fs::path(QUORV_TEST_DATA) / "forms" / "formulario.xml", raiz / "default" / "formulario.xml");
        fs::copy_file(fs::path(QUORV_SKINS_PRUEBA) / "elemtest" / "usercontrolTest.xml",
                      raiz / "default" / "usercontrolTest.xml");
    }
    // Undoes SetUp in reverse, the plug-ins before the maps, after the base fixture has finished.
    void TearDown() override {
        UiElementosBase::TearDown();
        PlugIns_Libera();
        Mapas_Libera();
        plat::Set_Carpeta_Programa(anterior_.c_str());
        fs::remove_all(raiz);
    }
    fs::path raiz;
    std::string anterior_;
};

}  // namespace

TEST_F(UiCapturasMenus, AnOpenMenuWithADisabledEntryAndASubMenu) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("menus");
    auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(p->FindElementByName("menu", true));
    menu->Popup(10, 60, "hidden");
    auto* mas = p->FindElementByName("mas", true);
    const TRectIG r = mas->GetScreenRect();
    h->Tap(r.left + 5, r.top + 5);
    // The menu and its sub-menu must both be open, or the picture would be compared in the wrong
    // state.
    ASSERT_EQ(p->popups.Num_Elem(), 2);
    Pinta();
    Golden("menu_abierto.png");
}

TEST_F(UiCapturasMenus, TheToolbarAt240AndAt120WithItsMoreButton) {
    Arranca();
    h->MuestraLayout("menus");
    Golden("toolbar_240.png");
    // The 240-pixel harness is destroyed before the narrow one is made.
    h.reset();
    Arranca(120, 160);
    TPaginaLayout* p = h->MuestraLayout("menus");
    auto* barra = dynamic_cast<TPDAUIEngineElementToolBar*>(p->FindElementByName("barra", true));
    // At 120 pixels the more button must be showing, since the tap below is aimed at it.
    ASSERT_TRUE(barra->MoreButton() && barra->MoreButton()->visible);
    Golden("toolbar_120.png");
    const TRectIG m = barra->MoreButton()->GetScreenRect();
    h->Tap(m.left + 10, m.top + 10);
    Pinta();
    Golden("toolbar_120_abierto.png");
}

TEST_F(UiFormulario, EveryWidgetInTheDefaultSkinAtBothSizesByDayAndByNight) {
    struct Caso {
        int w, alto;
        const char* tema;
        const char* golden;
    };
    for (const Caso& c : std::vector<Caso>{{480, 640, "green", "formulario_480x640_dia.png"},
                                           {480, 640, "greendark", "formulario_480x640_noche.png"},
                                           {800, 480, "green", "formulario_800x480_dia.png"},
                                           {800, 480, "greendark", "formulario_800x480_noche.png"}}) {
        SCOPED_TRACE(c.golden);
        h = std::make_unique<UiHarness>(c.w, c.alto);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(raiz.string(), "default", c.tema, 1.0f, c.w > c.alto, false, error)) << error;
        h->Engine().shuttingDown = 0;
        // Set before the layout is shown, so that the callback is in place while the page loads.
        E().callbacks.createUserControl = &Crea_Control_Prueba;
        h->MuestraLayout("formulario");
        // The message is read only when the check fails, which means the list has an entry to
        // read.
        EXPECT_TRUE(h->Mensajes().empty()) << h->Mensajes()[0];
        Pinta();
        int w = 0, alto = 0;
        const auto f = h->Frame(&w, &alto);
        Compara_Con_Golden(f, w, alto, c.golden);
        h.reset();
    }
}
