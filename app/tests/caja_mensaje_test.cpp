// The message box through the application's ShowMessageBox: the pushed and modal forms and their
// answers, the countdown, the answer record, the commands it hands to the page beneath, and the
// save-before-exit question that closes only after the save page returns.
#include <gtest/gtest.h>

#include "app/dialogs/page_message_box.h"
#include "app/tests/dialogos_prueba.h"
#include "platform/window/mensajes.h"

namespace {

TPageMessageBox* Caja(TPDAUIEngineWinCE& ui) {
    return dynamic_cast<TPageMessageBox*>(ui.TopPage());
}

struct TRegistroPrueba {
    TCallbackQuorv r;
    int llamadas = 0;
    int ultima = 0;
};

TRegistroPrueba* g_registro = nullptr;

void Anota_Respuesta(TCallbackQuorv* r) {
    ++g_registro->llamadas;
    g_registro->ultima = r->respuesta;
}

TEST_F(Dialogos, APushedQuestionAnswersThroughTheEngineOnceWithTheButtonPressed) {
    struct Caso {
        const char* accion;
        const char* llamada;
    } casos[] = {{"btnNo", "EndMessageBox 7"}, {"btnYes", "EndMessageBox 6"}, {"escape", "EndMessageBox 2"}};
    for (const Caso& c : casos) {
        motor_->llamadas.clear();
        EXPECT_EQ(app_->ShowMessageBox("Delete the track?", "Zelnor", 0x1004, 0, nullptr, nullptr), 0) << c.accion;
        TPageMessageBox* caja = Caja(UI());
        ASSERT_NE(caja, nullptr) << c.accion;
        EXPECT_EQ(caja->kind, TPageMessageBox::kPreguntaSiNo);
        EXPECT_TRUE(caja->FindElementByName("btnNo", false)->visible);
        EXPECT_FALSE(caja->FindElementByName("btnCancel", false)->visible);
        EXPECT_EQ(Cuenta(c.llamada), 0) << "nothing is answered before the user does";
        if (std::string(c.accion) == "escape") {
            Tecla(plat::VK_ESCAPE);
            Avanza(50);
        } else {
            Toca(c.accion);
        }
        Avanza(100);
        EXPECT_EQ(Cuenta(c.llamada), 1) << c.accion;
        EXPECT_EQ(UI().TopPage(), base_) << c.accion;
    }
}

TEST_F(Dialogos, AModalBoxAnswersItsButtonAndNeverTheEngine) {
    // The escape key is waiting when the box's own loop starts.
    Tecla(plat::VK_ESCAPE);
    EXPECT_EQ(app_->ShowMessageBox("Replace the file?", "", 4, 0, nullptr, nullptr), 2);
    EXPECT_EQ(Cuenta("EndMessageBox 2"), 0);
    EXPECT_EQ(UI().TopPage(), base_);
}

// With nobody at the window (a headless replay) a box that would wait in its own loop answers its
// first button at once, as a person who reads it and goes on; a pushed box still shows.
TEST_F(Dialogos, WithNobodyAtTheWindowAModalBoxAnswersItsFirstButtonAtOnce) {
    app_->Pon_Sin_Persona(true);
    const struct {
        const char* texto;
        int estilo, respuesta;
    } casos[] = {{"The destination is not on a road: the route ends at the nearest road. Keep this route?", 4, 6},
                 {"The route could not be calculated", 0, 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // A key waits for a loop of the box's own, which would take it as the answer.
        Tecla(plat::VK_ESCAPE);
        EXPECT_EQ(app_->ShowMessageBox(c.texto, "", c.estilo, 0, nullptr, nullptr), c.respuesta);
        Avanza(50);
        EXPECT_EQ(UI().TopPage(), base_);
        EXPECT_EQ(Cuenta("EndMessageBox 6"), 0);
    }
    EXPECT_EQ(app_->ShowMessageBox("Track saved", "", 0x1000, 0, nullptr, nullptr), 0);
    ASSERT_NE(Caja(UI()), nullptr);
    Caja(UI())->Close(0);
    Avanza(50);
}

TEST_F(Dialogos, TheKindsShowTheirIconsAndButtons) {
    struct Caso {
        int kind, cuenta;
        const char* icono;
        bool si, no, cancela, segundos;
    } casos[] = {{0, 0, "commonInformation", true, false, false, false},
                 {0, 3, "commonInformation", false, false, false, true},
                 {0, 6, "commonInformation", true, false, false, true},
                 {1, 0, "commonWarning", true, false, false, false},
                 {2, 0, "commonError", true, false, false, false},
                 {3, 0, "commonQuestion", true, true, false, false},
                 {4, 0, "commonQuestion", true, true, true, false},
                 {5, 0, "commonQuestion", true, true, false, false},
                 {6, 0, "commonInformation", false, false, false, false}};
    for (const Caso& c : casos) {
        auto* caja = new TPageMessageBox(*app_, c.cuenta);
        caja->kind = c.kind;
        caja->text = "Text";
        UI().ShowPage(caja, nullptr);
        const std::string donde = "kind " + std::to_string(c.kind) + " countdown " + std::to_string(c.cuenta);
        EXPECT_STREQ(caja->FindElementByName("imgIcon", false)->image.c_str(), c.icono) << donde;
        EXPECT_NE(caja->FindElementByName("imgIcon", false)->imageBitmap, nullptr) << donde;
        EXPECT_EQ(caja->FindElementByName("btnYes", false)->visible, c.si) << donde;
        EXPECT_EQ(caja->FindElementByName("btnNo", false)->visible, c.no) << donde;
        EXPECT_EQ(caja->FindElementByName("btnCancel", false)->visible, c.cancela) << donde;
        EXPECT_EQ(caja->FindElementByName("lblSeconds", false)->visible, c.segundos) << donde;
        EXPECT_FALSE(caja->FindElementByName("lblSubText", false)->visible) << donde;
        EXPECT_STRNE(caja->FindElementByName("lblTitle", false)->label.c_str(), "") << donde;
        caja->Close(0);
        Avanza(20);
        ASSERT_EQ(UI().TopPage(), base_);
    }
}

TEST_F(Dialogos, ACountdownEndsWithCancelNotifiesTheRecordAndItsCancelCommandGoesBeneath) {
    TRegistroPrueba reg;
    g_registro = &reg;
    auto* caja = new TPageMessageBox(*app_, 3);
    caja->kind = TPageMessageBox::kInformacion;
    caja->text = "The device turns off";
    caja->cancelCommand = "test:apagado";
    caja->exportFlag = true;
    reg.r.funcion = Anota_Respuesta;
    caja->record = reg.r;
    UI().ShowPage(caja, nullptr);
    EXPECT_STREQ(caja->FindElementByName("lblSeconds", false)->label.c_str(), "03");
    Avanza(1100);
    EXPECT_EQ(Caja(UI()), caja);
    EXPECT_STREQ(caja->FindElementByName("lblSeconds", false)->label.c_str(), "02");
    EXPECT_EQ(reg.llamadas, 0);
    Avanza(2100);
    EXPECT_EQ(UI().TopPage(), base_);
    EXPECT_EQ(reg.llamadas, 1);
    EXPECT_EQ(reg.ultima, 2);
    EXPECT_EQ(Cuenta("EndMessageBox 2"), 1);
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "test:apagado"), 1);
    // The page beneath handled it, so the application's hook never saw it.
    g_registro = nullptr;
}

TEST_F(Dialogos, TheCountdownLabelShowsMinutesOnlyAboveAMinute) {
    struct Caso {
        int s;
        const char* texto;
    } casos[] = {{125, "02:05"}, {61, "01:01"}, {60, "60"}, {9, "09"}};
    for (const Caso& c : casos) {
        auto* caja = new TPageMessageBox(*app_, c.s);
        caja->kind = TPageMessageBox::kAviso;
        UI().ShowPage(caja, nullptr);
        EXPECT_STREQ(caja->FindElementByName("lblSeconds", false)->label.c_str(), c.texto) << c.s;
        caja->Close(0);
        Avanza(20);
    }
}

TEST_F(Dialogos, AYesCommandTheHookRunsWhenThePageBeneathLeavesIt) {
    auto* caja = new TPageMessageBox(*app_, 0);
    caja->kind = TPageMessageBox::kPreguntaSiNo;
    caja->yesCommand = "QuorvEngCommand:283";
    caja->yesParameter = "Home";
    UI().ShowPage(caja, nullptr);
    Toca("btnYes");
    EXPECT_EQ(std::count(base_->comandos.begin(), base_->comandos.end(), "QuorvEngCommand:283"), 1);
    EXPECT_EQ(Cuenta("elem 283 Home -1"), 1);
}

TEST_F(Dialogos, TheSaveBeforeExitQuestionClosesOnlyAfterTheSavePageReturns) {
    // The box waits under the save page, so nothing quits before the data is saved.
    fabrica_.guardar = true;
    app_->ExecuteUICommand(506, nullptr, -1, DString());
    TPageMessageBox* caja = Caja(UI());
    ASSERT_NE(caja, nullptr);
    ASSERT_EQ(caja->kind, TPageMessageBox::kGuardarAntesDeSalir);
    caja->endCommand.command = "test:salida";
    Toca("btnYes");
    TPDAUIEngineElementPage* guardar = UI().TopPage();
    ASSERT_NE(dynamic_cast<TPaginaTestigo*>(guardar), nullptr);
    EXPECT_EQ(UI().PageAt(UI().NumPages() - 2), caja);
    guardar->Close(1);
    Avanza(50);
    EXPECT_EQ(UI().TopPage(), base_);
    // The box closed with 1 (its result reaches the page beneath with its return command).
    ASSERT_FALSE(base_->resultados.empty());
    EXPECT_EQ(base_->resultados.back(), "test:salida 1");
    for (const std::string& l : motor_->llamadas) EXPECT_EQ(l.rfind("EndMessageBox", 0), std::string::npos) << l;
}

}  // namespace
