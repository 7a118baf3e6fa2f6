#include <gtest/gtest.h>

#include "ui/elements/button/button.h"
#include "ui/elements/label/label.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/elements/tests/elementos_prueba.h"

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
    int w = 0, alto = 0;
    const auto f = h->Frame(&w, &alto);
    Escribe_PNG_565("/tmp/elemtest.png", f, w, alto);
    for (const auto& l : Arbol_Elementos(*p)) std::printf("%s\n", l.c_str());
}
