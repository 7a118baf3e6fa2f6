#include <gtest/gtest.h>

#include <algorithm>

#include "ui/elements/button/button.h"
#include "ui/elements/label/label.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/elements/tests/elementos_prueba.h"
#include "ui/engine/xml/ui_xml.h"

class UiPagina : public UiElementosBase {};

TEST_F(UiPagina, TheFixturePageBindsItsButtonsAndAMissingNameAborts) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    EXPECT_TRUE(h->Mensajes().empty());
    EXPECT_EQ(p->sourceName, "elemtest.xml");
    EXPECT_EQ(p->layoutName, "elemtest");
    auto* ok = dynamic_cast<TPDAUIEngineElementButton*>(p->FindElementByName("btnOk", true));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->onCommand, "ok");
    EXPECT_EQ(Abortos(), 0);
    EXPECT_EQ(p->FindElementByName("nope", true), nullptr);
    EXPECT_EQ(Abortos(), 1);
    ASSERT_EQ(h->Mensajes().size(), 1u);
    EXPECT_EQ(h->Mensajes()[0], ": Element 'nope' not found in xml.");
}

namespace {

TPDAUIEngineElement* Por_Nombre(TPDAUIEngineElementPage* p, const char* n) {
    return n ? p->FindElementByName(n, true) : nullptr;
}

const char* Nombre(TPDAUIEngineElement* e) { return e ? e->name.c_str() : "none"; }

}  // namespace

TEST_F(UiPagina, FocusMovesByTableRows) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    struct {
        const char* desde;
        void (TPDAUIEngineElementPage::*mueve)();
        const char* hasta;
    } casos[] = {
        {nullptr, &TPDAUIEngineElementPage::FocusNext, "btnOk"},
        {nullptr, &TPDAUIEngineElementPage::FocusPrevious, "btnRepite"},
        {nullptr, &TPDAUIEngineElementPage::FocusUp, "btnRepite"},
        {nullptr, &TPDAUIEngineElementPage::FocusDown, "btnRepite"},
        {"btnOk", &TPDAUIEngineElementPage::FocusNext, "btnCancel"},
        {"btnRepite", &TPDAUIEngineElementPage::FocusNext, "btnOk"},  // wraps; "Off" is disabled
        {"btnOk", &TPDAUIEngineElementPage::FocusDown, "btnRepite"},
        {"btnCancel", &TPDAUIEngineElementPage::FocusDown, "btnRepite"},  // the cell below is disabled
        {"btnRepite", &TPDAUIEngineElementPage::FocusDown, "btnOk"},      // from the last row forwards
        {"btnRepite", &TPDAUIEngineElementPage::FocusUp, "btnOk"},
        {"btnOk", &TPDAUIEngineElementPage::FocusUp, "btnRepite"},        // from row 0 out backwards
        {"btnOk", &TPDAUIEngineElementPage::FocusPrevious, "btnRepite"},  // the table's first child
    };
    for (const auto& c : casos) {
        p->focused = nullptr;
        p->SetFocus(Por_Nombre(p, c.desde), 1);
        (p->*c.mueve)();
        EXPECT_STREQ(Nombre(p->focused), c.hasta) << Nombre(Por_Nombre(p, c.desde));
    }
    // With avoidChangeFocus the arrows do nothing and tab still moves.
    p->SetFocus(Por_Nombre(p, "btnOk"), 1);
    p->avoidChangeFocus = 1;
    h->Key(40);
    EXPECT_STREQ(Nombre(p->focused), "btnOk");
    h->Key(9);
    EXPECT_STREQ(Nombre(p->focused), "btnOk");  // an unforced change is refused
    p->avoidChangeFocus = 0;
    h->Key(39);
    EXPECT_STREQ(Nombre(p->focused), "btnCancel");
}

TEST_F(UiPagina, APopupTakesTheFocusAndGivesItBack) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    TPDAUIEngineElement* ok = Por_Nombre(p, "btnOk");
    TPDAUIEngineElement* cancelar = Por_Nombre(p, "btnCancel");
    p->SetFocus(ok, 1);
    p->AddPopup(cancelar);
    EXPECT_EQ(p->focused, cancelar);
    EXPECT_EQ(cancelar->focusToRestore, ok->id);
    p->ClosePopup(cancelar);
    EXPECT_EQ(p->focused, ok);
    EXPECT_EQ(p->popups.Num_Elem(), 0);
    // Closing what is not a popup leaves nothing focused.
    p->ClosePopup(cancelar);
    EXPECT_EQ(p->focused, nullptr);
}

TEST_F(UiPagina, MustReloadFollowsTheSkinState) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    TPDAUIEngineSkinSettings& s = E().skinSettings;
    struct {
        const char* caso;
        void (*cambia)(TPDAUIEngineSkinSettings&);
        bool recarga;
    } casos[] = {
        {"nothing", [](TPDAUIEngineSkinSettings&) {}, false},
        {"skin", [](TPDAUIEngineSkinSettings& a) { a.name = "otra"; }, true},
        {"theme", [](TPDAUIEngineSkinSettings& a) { a.theme = "night"; }, true},
        {"landscape", [](TPDAUIEngineSkinSettings& a) { a.landscape = 1; }, true},
        {"language", [](TPDAUIEngineSkinSettings& a) { a.idLang = 3; }, true},
        {"scale 0.5", [](TPDAUIEngineSkinSettings& a) { a.scale += 0.5f; }, false},
        {"scale 0.6", [](TPDAUIEngineSkinSettings& a) { a.scale += 0.6f; }, true},
    };
    for (const auto& c : casos) {
        const DString nombre(s.name), tema(s.theme);
        const uint8_t apaisado = s.landscape;
        const int idioma = s.idLang;
        const float escala = s.scale;
        c.cambia(s);
        EXPECT_EQ(p->MustReload(), c.recarga) << c.caso;
        p->markedForClosing = 1;
        EXPECT_FALSE(p->MustReload()) << c.caso;
        p->markedForClosing = 0;
        s.name = nombre, s.theme = tema, s.landscape = apaisado, s.idLang = idioma, s.scale = escala;
    }
    // The language counts only on the top page.
    TPaginaLayout* encima = h->MuestraLayout("elemtest");
    s.idLang = 7;
    EXPECT_FALSE(p->MustReload());
    EXPECT_TRUE(encima->MustReload());
}

TEST_F(UiPagina, APageIsSizedFromTheScreenItsMaximumsAndMargins) {
    Arranca();
    struct {
        const char* xml;
        int ancho_pantalla;
        TRectIG esperado;  // left, top, width, height
        bool completa;
    } casos[] = {
        {"<page maximumWidth=\"320\"/>", 480, TRectIG(80, 0, 320, 320), false},
        {"<page maximumWidth=\"2048\"/>", 480, TRectIG(0, 0, 480, 320), true},
        {"<page marginLeft=\"10\" marginRight=\"10\"/>", 240, TRectIG(10, 0, 220, 320), false},
        {"<page maximumHeight=\"200\" marginTop=\"5\"/>", 240, TRectIG(0, 65, 240, 195), false},
    };
    for (const auto& c : casos) {
        E().skinSettings.width = c.ancho_pantalla;
        std::string texto = c.xml;
        TPDAUIEngineXml nodo;
        ASSERT_TRUE(nodo.Parse(texto.data()));
        TPDAUIEngineElementPage p;
        p.Load(&E(), nullptr, nullptr, &nodo);
        EXPECT_EQ(TRectIG(p.left, p.top, p.width, p.height), c.esperado) << c.xml;
        EXPECT_EQ(p.fullScreen != 0, c.completa) << c.xml;
    }
}

TEST_F(UiPagina, ReloadBuildsThePageAgain) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    TPDAUIEngineElement* antes = Por_Nombre(p, "btnOk");
    p->SetFocus(antes, 1);
    E().skinSettings.theme = "night";
    E().Repaint(1);
    h->Pump();
    EXPECT_FALSE(p->MustReload());
    TPDAUIEngineElement* despues = Por_Nombre(p, "btnOk");
    ASSERT_NE(despues, nullptr);
    EXPECT_EQ(p->focused, nullptr);
    EXPECT_EQ(std::count(p->comandos.begin(), p->comandos.end(), "load"), 2);
    EXPECT_EQ(p->GetNumChildren(), 5);
    h->Tap(60, 252);
    EXPECT_EQ(p->comandos.back(), "ok");
}

TEST_F(UiPagina, EscapeRaisesCancelAndAPageCommandRaisesOnRelease) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    bool handled = false;
    EXPECT_FALSE(p->OnKeyUp(27, handled, 0));  // the page takes "cancel" as not handled
    EXPECT_FALSE(handled);
    EXPECT_EQ(p->comandos.back(), "cancel");
    p->onCommand = "pagina";
    EXPECT_TRUE(p->OnPointerUp(1, 1, 0, handled));
    EXPECT_EQ(p->comandos.back(), "pagina");
}

TEST_F(UiPagina, ALayoutNameWithAFolderFindsNothing) {
    Arranca();
    for (const char* n : {"../elemtest", "/elemtest", "sub/elemtest", "sub\\elemtest"}) {
        Abortos() = 0;
        TPaginaLayout p(n);
        p.LoadPage(&E(), &p, nullptr, n);
        EXPECT_EQ(Abortos(), 1) << n;
        EXPECT_EQ(p.GetNumChildren(), 0) << n;
    }
    const auto m = h->Mensajes();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0].rfind("Open page: Error loading ../elemtest.xml: ", 0), 0u) << m[0];
}

// A page paints only while the engine shows it: the same page, recoloured, keeps the last frame
// until it is shown again.
TEST_F(UiPagina, APagePaintsOnlyWhileShown) {
    Arranca();
    TPaginaLayout* p = h->MuestraLayout("elemtest");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->shown, 1);
    p->backgrounds[kEstadoNormal].Parse(DString("#FF0000"), nullptr);
    Pinta();
    const uint16_t rojo = Pixel(1, 1);
    p->backgrounds[kEstadoNormal].Parse(DString("#0000FF"), nullptr);
    p->shown = 0;
    Pinta();
    EXPECT_EQ(Pixel(1, 1), rojo);
    p->shown = 1;
    Pinta();
    EXPECT_NE(Pixel(1, 1), rojo);
}
