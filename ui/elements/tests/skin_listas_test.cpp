// The default skin's look of the list box and of a kinetic scroll box, portrait and landscape, by
// day and by night, against goldens; the scroll thumb that follows the position; and a form of the
// text box, the combo box, the track bar, the tab box and the keyboard against goldens; and the
// picture elements against theirs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/colors/color_ig.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "platform/files.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/keyboard/keyboardbox.h"
#include "ui/elements/list/combobox.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/tabs/tabbox.h"
#include "ui/elements/trackbar/trackbar.h"
#include "ui/elements/tests/elementos_prueba.h"

namespace {

class UiSkinListas : public UiElementosBase {
  protected:
    void SetUp() override {
        UiElementosBase::SetUp();
        Programa_De_Pruebas();
        if (HasFatalFailure()) return;
        anterior_ = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(QUORV_DIST);
        Mapas_Inicia();
        DString errores;
        PlugIns_Inicia(errores);
        EXPECT_STREQ(errores.c_str(), "");
    }
    void TearDown() override {
        UiElementosBase::TearDown();
        PlugIns_Libera();
        Mapas_Libera();
        plat::Set_Carpeta_Programa(anterior_.c_str());
    }
    TPaginaLayout* Muestra(int w, int alto, bool apaisado, const std::string& tema) {
        h = std::make_unique<UiHarness>(w, alto);
        std::string error;
        EXPECT_TRUE(h->CargaSkin(QUORV_SKINS_PRUEBA, "default", tema, 1.0f, apaisado, false, error)) << error;
        h->Engine().shuttingDown = 0;
        TPaginaLayout* p = h->MuestraLayout("listas");
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lista", true));
        EXPECT_NE(l, nullptr);
        if (!l) return p;
        static const char* const kNombres[] = {"Home", "Work", "Harbour", "Lighthouse", "Market", "Station",
                                               "Bridge", "Castle", "Garden", "Museum", "Stadium", "Beach"};
        for (int i = 0; i < 12; ++i) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = kNombres[i];
            it.description = ("Waypoint " + std::to_string(i + 1)).c_str();
            it.checked = i % 3 == 0;
            it.enabled = i != 4;
            l->InsertItem(&it);
        }
        l->selectedIndex = 1;
        l->SetBounds(l->left, l->top, l->width, l->height);
        E().Repaint(1);
        h->Pump();
        return p;
    }
    // The pixels of the colour inside the rectangle of the frame.
    int Cuenta(const std::vector<uint16_t>& f, int w, const TRectIG& r, TColorIG c) {
        const uint16_t v = static_cast<uint16_t>(((c.Red() >> 3) << 11) | ((c.Green() >> 2) << 5) | (c.Blue() >> 3));
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (f[static_cast<size_t>(y) * w + x] == v) ++n;
        return n;
    }
    // The form page with a layouts text holding a capital N with tilde, three choices and three list
    // items.
    TPaginaLayout* MuestraFormulario() {
        E().keyboardLayouts = "@QWERTYUIOP ASDFGHJKL\xc3\x91 ZXCVBNM|#0123456789";
        TPaginaLayout* p = h->MuestraLayout("formulario");
        auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(p->FindElementByName("tipo", true));
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lista", true));
        EXPECT_TRUE(combo && l);
        if (!combo || !l) return p;
        static const char* const kNombres[] = {"Waypoint", "Track", "Route"};
        for (const char* n : kNombres) {
            TPDAUIEngineElementListBox::ListBoxItem it;
            it.label = n;
            combo->List()->InsertItem(&it);
            l->InsertItem(&it);
        }
        l->SetBounds(l->left, l->top, l->width, l->height);
        E().Repaint(1);
        h->Pump();
        p->comandos.clear();
        return p;
    }
    void Toca(TPDAUIEngineElement* e) {
        ASSERT_NE(e, nullptr);
        const TRectIG r = e->GetScreenRect();
        h->Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::string anterior_;
};

}  // namespace

TEST_F(UiSkinListas, TheListAndTheScrollBoxEqualTheirGoldensByDayAndNight) {
    struct Caso {
        int w, alto;
        bool apaisado;
        const char* tema;
        const char* golden;
    };
    const Caso casos[] = {{480, 640, false, "green", "default_listas_480x640_day.png"},
                          {480, 640, false, "greendark", "default_listas_480x640_night.png"},
                          {800, 480, true, "green", "default_listas_800x480_day.png"},
                          {800, 480, true, "greendark", "default_listas_800x480_night.png"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        Muestra(c.w, c.alto, c.apaisado, c.tema);
        int w = 0, alto = 0;
        const auto f = h->Frame(&w, &alto);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

TEST_F(UiSkinListas, AKineticBarDrawsItsThumbWhereThePositionPutsIt) {
    TPaginaLayout* p = Muestra(480, 640, false, "green");
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(p->FindElementByName("caja", true));
    ASSERT_NE(caja, nullptr);
    TPDAUIEngineElementVScrollBar* b = caja->ScrollBar();
    ASSERT_TRUE(b && b->visible);
    ASSERT_EQ(b->modo, kScrollIScroll);
    ASSERT_EQ(b->width, 16);
    const TRectIG cr = caja->GetScreenRect();
    const TRectIG barra(cr.left + b->left, cr.top + b->top, cr.left + b->left + b->width, cr.top + b->top + b->height);
    // The thumb is shorter than the bar: its first and last rows tell where it is.
    const TRectIG mitad_alta(barra.left, barra.top, barra.right, barra.top + 8);
    const TRectIG mitad_baja(barra.left, barra.bottom - 8, barra.right, barra.bottom);
    const TColorIG oscuro(0x1B, 0x5E, 0x20);
    int w = 0;
    auto f = h->Frame(&w);
    EXPECT_GT(Cuenta(f, w, mitad_alta, oscuro), 0);
    EXPECT_EQ(Cuenta(f, w, mitad_baja, oscuro), 0);
    caja->SetVScrollPosition(b->maximum);
    E().Repaint(1);
    h->Pump();
    f = h->Frame(&w);
    EXPECT_EQ(Cuenta(f, w, mitad_alta, oscuro), 0);
    EXPECT_GT(Cuenta(f, w, mitad_baja, oscuro), 0);

    // The list's own bar shows its thumb the same way.
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lista", true));
    ASSERT_TRUE(l->ScrollBar()->visible);
    const TRectIG lr = l->GetScreenRect();
    TPDAUIEngineElementVScrollBar* lb = l->ScrollBar();
    const TRectIG lbarra(lr.left + lb->left, lr.top + lb->top, lr.left + lb->left + lb->width,
                         lr.top + lb->top + 8);
    EXPECT_GT(Cuenta(f, w, lbarra, oscuro), 0);
}

TEST_F(UiSkinListas, AFormOfTheOtherElementsEqualsItsGoldensByDayAndNight) {
    struct Caso {
        int w, alto;
        bool apaisado;
        const char* tema;
        const char* golden;
    };
    const Caso casos[] = {{480, 640, false, "green", "default_formulario_480x640_day.png"},
                          {800, 480, true, "greendark", "default_formulario_800x480_night.png"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        h = std::make_unique<UiHarness>(c.w, c.alto);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(QUORV_SKINS_PRUEBA, "default", c.tema, 1.0f, c.apaisado, false, error)) << error;
        h->Engine().shuttingDown = 0;
        TPaginaLayout* p = MuestraFormulario();
        // The style sheet gives the track bar its thumb and the tab buttons their bitmaps.
        auto* pista = dynamic_cast<TPDAUIEngineElementTrackBar*>(p->FindElementByName("zoom", true));
        ASSERT_NE(pista, nullptr);
        EXPECT_NE(pista->imageBitmap, nullptr);
        TPDAUIEngineElement* boton = p->FindElementByName("a", true);
        ASSERT_NE(boton, nullptr);
        EXPECT_NE(boton->backgrounds[kEstadoNormal].bitmap, nullptr);
        E().Repaint(1);
        h->Pump();
        int w = 0, alto = 0;
        const auto f = h->Frame(&w, &alto);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

TEST_F(UiSkinListas, ThePicturesEqualTheirGoldensByDayAndNight) {
    struct Caso {
        int w, alto;
        bool apaisado;
        const char* tema;
        const char* golden;
    };
    const Caso casos[] = {{480, 640, false, "green", "default_imagenes_480x640_day.png"},
                          {480, 640, false, "greendark", "default_imagenes_480x640_night.png"},
                          {800, 480, true, "green", "default_imagenes_800x480_day.png"},
                          {800, 480, true, "greendark", "default_imagenes_800x480_night.png"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        h = std::make_unique<UiHarness>(c.w, c.alto);
        std::string error;
        ASSERT_TRUE(h->CargaSkin(QUORV_SKINS_PRUEBA, "default", c.tema, 1.0f, c.apaisado, false, error)) << error;
        h->Engine().shuttingDown = 0;
        TPaginaLayout* p = h->MuestraLayout("imagenes");
        auto* animada = dynamic_cast<TPDAUIEngineElementImageAnimatedBox*>(p->FindElementByName("animada", true));
        auto* zoom = dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(p->FindElementByName("zoom", true));
        ASSERT_TRUE(animada && zoom);
        ASSERT_NE(animada->imageBitmap, nullptr);
        ASSERT_NE(zoom->imageBitmap, nullptr);
        animada->currentFrame = 6;
        zoom->zoom = 3.0;
        zoom->offsetX = 20;
        zoom->Normaliza();
        E().Repaint(1);
        h->Pump();
        int w = 0, alto = 0;
        const auto f = h->Frame(&w, &alto);
        Compara_Con_Golden(f, w, alto, c.golden);
    }
}

TEST_F(UiSkinListas, AUserFillsTheFormAndThePageHearsEachStep) {
    h = std::make_unique<UiHarness>(480, 640);
    std::string error;
    ASSERT_TRUE(h->CargaSkin(QUORV_SKINS_PRUEBA, "default", "green", 1.0f, false, false, error)) << error;
    h->Engine().shuttingDown = 0;
    TPaginaLayout* p = MuestraFormulario();
    auto* teclado = dynamic_cast<TPDAUIEngineElementKeyboardBox*>(p->FindElementByName("teclas", true));
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(p->FindElementByName("tipo", true));
    auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lista", true));
    auto* pestanas = dynamic_cast<TPDAUIEngineElementTabBox*>(p->FindElementByName("pestanas", true));
    ASSERT_TRUE(teclado && combo && l && pestanas);
    auto tecla = [&](const char* etiqueta) -> TPDAUIEngineElement* {
        for (auto* t : teclado->Teclas())
            if (t->label == etiqueta) return t;
        return nullptr;
    };
    struct Paso {
        const char* que;
        std::function<void()> hace;
        std::vector<std::string> comandos;
    };
    const Paso pasos[] = {
        {"the key \xc3\x91", [&] { Toca(tecla("\xc3\x91")); }, {"key209"}},
        {"the key A", [&] { Toca(tecla("A")); }, {"key65"}},
        {"a combo pick",
         [&] {
             Toca(combo);
             ASSERT_TRUE(combo->IsListOpen());
             TPDAUIEngineElementListBox* cl = combo->List();
             const TRectIG r = cl->ItemRect(2);
             const TRectIG s = cl->GetScreenRect();
             h->Tap(s.left + (r.left + r.right) / 2, s.top + (r.top + r.bottom) / 2);
         },
         {"tipo"}},
        {"a list check",
         [&] {
             const TRectIG s = l->GetScreenRect();
             const TRectIG r = l->ItemRect(0);
             h->Tap(s.left + 4, s.top + (r.top + r.bottom) / 2);
         },
         {"sel", "check"}},
        {"a tab switch", [&] { Toca(p->FindElementByName("c", true)); }, {}},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.que);
        p->comandos.clear();
        paso.hace();
        EXPECT_EQ(p->comandos, paso.comandos);
    }
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(l->selectedIndex, 0);
    EXPECT_FALSE(combo->pressed);  // the release went to the list it opened
    EXPECT_EQ(pestanas->GetSelectedIndex(), 2);
    E().Repaint(1);
    h->Pump();
    int w = 0, alto = 0;
    const auto f = h->Frame(&w, &alto);
    Compara_Con_Golden(f, w, alto, "default_formulario_filled_480x640_day.png");
}
