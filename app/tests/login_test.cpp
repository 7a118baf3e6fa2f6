// The login page: its parameter text, the password's "/pwd=" form, the command it posts, and what
// it keeps of the Dropbox login.
#include <gtest/gtest.h>

#include "app/dialogs/page_login.h"
#include "app/tests/dialogos_prueba.h"
#include "comms/online/proveedores.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/text/textbox.h"

namespace {

// The table pins where each field ends: the service and the command number at a blank, the file
// and the message at "!@", the UI command at "#@#". A numeric command needs a closed /fitx, while
// a non-empty UI command does without one. Fields that could be read are still filled in an
// unusable text, so "/command=2619 /fitx=a!@" gives 2619 and "a" with valido false, only for want
// of a service.
TEST(ParametrosLogin, FieldsThatAreMissingOrCutMakeTheTextUnusable) {
    struct Caso {
        const char* texto;
        bool valido;
        const char* servicio;
        // Stays 0 for a UI command and for a number that cannot be taken whole: "26x9" does not
        // give 26, and 99999999999, too big for an int, gives 0.
        int comanda;
        const char* fichero;
    } casos[] = {
        {"/service=Dropbox /command=2619 /fitx=/data/a b.gpx!@", true, "Dropbox", 2619, "/data/a b.gpx"},
        {"/service=Dropbox /command=2619 /fitx=/data/a.gpx!@ /msg={H548}!@", true, "Dropbox", 2619, "/data/a.gpx"},
        {"/service=Web /UICommand=send:#@# /fitx=x!@", true, "Web", 0, "x"},
        {"/service=Dropbox /UICommand=updateProviderData:#@# /msg={H548}!@", true, "Dropbox", 0, ""},
        {"/service=Dropbox /UICommand=#@#", false, "Dropbox", 0, ""},
        {"/service=Dropbox /command=2619 /fitx=/data/a.gpx", false, "Dropbox", 2619, ""},
        {"/command=2619 /fitx=a!@", false, "", 2619, "a"},
        {"/service=Dropbox /command=26x9 /fitx=a!@", false, "Dropbox", 0, "a"},
        {"/service=Dropbox /command=99999999999 /fitx=a!@", false, "Dropbox", 0, "a"},
        {"/service=Dropbox /command=2619 /fitx=a!@ /msg=cut", false, "Dropbox", 2619, "a"},
        {"/service=Dropbox /command=2619", false, "Dropbox", 2619, ""},
        {"", false, "", 0, ""},
    };
    for (const Caso& c : casos) {
        const TParametrosLogin p = Lee_Parametros_Login(DString(c.texto));
        EXPECT_EQ(p.valido, c.valido) << c.texto;
        EXPECT_STREQ(p.servicio.c_str(), c.servicio) << c.texto;
        EXPECT_EQ(p.comanda, c.comanda) << c.texto;
        EXPECT_STREQ(p.fichero.c_str(), c.fichero) << c.texto;
    }
}

TEST(PwdLogin, APasswordTravelsWithoutBlanksOrMarkersAndComesBackWhole) {
    for (const char* pwd : {"right pw", "a b!@c", "100%", "#@#/fitx=x!@", "ñandú ü", "", "plain"}) {
        const DString c = Codifica_Pwd(DString(pwd));
        // These are what the parameter text uses to end or start a field; one left in the encoded
        // password would cut it short or forge another field, as "#@#/fitx=x!@" would.
        for (const char* marca : {" ", "!@", "#@#", "/fitx="})
            EXPECT_EQ(std::strstr(c.c_str(), marca), nullptr) << pwd << " -> " << c.c_str();
        EXPECT_STREQ(Decodifica_Pwd(c).c_str(), pwd);
        // Whatever the reader cuts at its blank is the whole password.
        DString orden = "/pwd=";
        orden << c << " /fitx=f!@";
        EXPECT_STREQ(Decodifica_Pwd(orden.GetParam("/pwd=", " ")).c_str(), pwd) << pwd;
        // An empty password may encode to empty text, which strstr finds in any string; "\x01"
        // stands in for it because it does not occur in the command.
        EXPECT_EQ(std::strstr(Enmascara_Pwd(orden.c_str()).c_str(), c.c_str()[0] ? c.c_str() : "\x01"), nullptr);
    }
    // Escapes that are not hexadecimal or would be a NUL stay as written.
    for (const char* t : {"%", "%4", "%zz", "%00"}) EXPECT_STREQ(Decodifica_Pwd(DString(t)).c_str(), t);
}

class Login : public Dialogos {
  protected:
    // Must stay void: ASSERT_NE leaves a function with a plain return.
    void Abre(const char* parametros) {
        app_->ExecuteUICommand(545, nullptr, -1, DString(parametros));
        pagina = dynamic_cast<TPageLoginPasswordInputBox*>(UI().TopPage());
        ASSERT_NE(pagina, nullptr);
    }
    // Sets the box's text directly, with no key events, and puts the cursor after the last byte,
    // so "ana" gives 3.
    void Escribe(const char* caja, const char* texto) {
        auto* t = dynamic_cast<TPDAUIEngineElementTextBox*>(pagina->FindElementByName(caja, false));
        t->text = texto;
        t->cursor = static_cast<int32_t>(std::strlen(texto));
    }
    void Recuerda(bool si) {
        dynamic_cast<TPDAUIEngineElementCheckBox*>(pagina->FindElementByName("chkRemember", false))->checked = si;
    }
    // Hands the command straight to the page, then lets time pass so that what the page posted has
    // run before the test looks.
    void Orden(const char* c) {
        TPDAUIEngineCommand o(nullptr, c);
        pagina->OnCommand(o);
        Avanza(100);
    }
    // Set again at each opening; once an order has closed the page, the tests look at the stack,
    // the settings and the engine's calls instead.
    TPageLoginPasswordInputBox* pagina = nullptr;
};

TEST_F(Login, OkPostsTheCommandWithTheWholePasswordAndAnUntickedBoxForgetsIt) {
    // Stored before the page opens, so that the blank found at the end proves the old password was
    // wiped.
    Config_EscribeString("General", "DropBoxPass", "old secret");
    Config_EscribeBool("General", "DropBoxRemember", true);
    Abre("/service=Dropbox /command=2619 /fitx=/data/my track.gpx!@ /msg={E1}!@");
    Escribe("txtLogin", "ana@example.com");
    Escribe("txtPassword", "a b!@c");
    Recuerda(false);
    Orden("ok");
    EXPECT_EQ(UI().TopPage(), base_);
    // The blank, "!" and "@" become %20, %21 and %40, while the file keeps its blank because "!@"
    // ends it. The message is not passed on.
    const std::string esperado = "elem 2619 /pwd=a%20b%21%40c /fitx=/data/my track.gpx!@ 0";
    EXPECT_EQ(Cuenta(esperado), 1) << (motor_->llamadas.empty() ? "" : motor_->llamadas.back());
    EXPECT_STREQ(Config_LeeString("General", "DropBoxUser", "").c_str(), "ana@example.com");
    // The default "x" tells a stored blank from a missing key; the default true below does the
    // same for the flag.
    EXPECT_STREQ(Config_LeeString("General", "DropBoxPass", "x").c_str(), "");
    EXPECT_FALSE(Config_LeeBool("General", "DropBoxRemember", true));
    for (const std::string& l : motor_->log) EXPECT_EQ(l.find("a b!@c"), std::string::npos) << l;
}

TEST_F(Login, ARememberedLoginFillsThePageAndIsKeptOnOk) {
    Config_EscribeString("General", "DropBoxUser", "ana@example.com");
    Config_EscribeString("General", "DropBoxPass", "right pw");
    Config_EscribeBool("General", "DropBoxRemember", true);
    Abre("/service=Dropbox /command=2619 /fitx=a!@");
    EXPECT_STREQ(dynamic_cast<TPDAUIEngineElementTextBox*>(pagina->FindElementByName("txtPassword", false))->text.c_str(),
                 "right pw");
    EXPECT_TRUE(pagina->FindElementByName("btnOk", false)->enabled);
    // Nothing was typed or ticked: the password survives only if the page also took the remember
    // flag from the settings.
    Orden("ok");
    EXPECT_STREQ(Config_LeeString("General", "DropBoxPass", "").c_str(), "right pw");
}

TEST_F(Login, CancelAndCloseAllRunNoCommandAndACutTextPostsNone) {
    // A creator's return command (the exit, say) is never delivered, by cancel nor by close-all.
    for (bool cancela : {true, false}) {
        // Built through the factory instead of Abre, so that the return command can be set before
        // the page is shown.
        TPDAUIEngineElementPage* p = fabrica_.Login(*app_, DString("/service=Dropbox /command=2619 /fitx=a!@"));
        p->endCommand.command = "QuorvEngCommand:675";
        UI().ShowPage(p, nullptr);
        pagina = dynamic_cast<TPageLoginPasswordInputBox*>(p);
        if (cancela) Orden("cancel");
        else UI().CloseAllPagesButFirst();
        Avanza(50);
        EXPECT_EQ(UI().TopPage(), base_);
    }
    // The file lacks its closing "!@", so the text is unusable even with both boxes filled in.
    Abre("/service=Dropbox /command=2619 /fitx=cut");
    Escribe("txtLogin", "ana");
    Escribe("txtPassword", "pw");
    Orden("ok");
    // Nothing clears the calls during this test, so one pass covers the cancel, the close-all and
    // the cut text.
    for (const std::string& l : motor_->llamadas) {
        EXPECT_EQ(l.find("2619"), std::string::npos) << l;
        EXPECT_EQ(l.find("675"), std::string::npos) << l;
    }
    EXPECT_EQ(std::count(motor_->llamadas.begin(), motor_->llamadas.end(), "PreparaCierre"), 0);
}

}  // namespace
