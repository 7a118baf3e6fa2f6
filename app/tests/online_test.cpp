// The remote-data downloader and the store's catalogue pages on the application, against scripted
// web servers on loopback: the walk through providers, results and details, downloads into the data
// folder, failed lists that close the page, and the store's category titles and product view.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs/page_login.h"
#include "app/pages/online/page_buy.h"
#include "app/pages/online/page_remote_data.h"
#include "app/tests/dialogos_prueba.h"
#include "base/files/nom_fitx.h"
#include "comms/online/tienda.h"
#include "comms/web/dropbox_config.h"
#include "comms/web/tests/servidor_prueba.h"
#include "settings/config/config.h"
#include "settings/store/var_config.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/elements/text/textbox.h"
#include "ui/harness/golden_gtest.h"

namespace {

// The answer names one provider only. Its Id is what the page sends back as providerId=trails when
// the user chooses the row; its Name is the row's label.
const char* const kProveedores = R"({"DownloadDataProviders":{"Providers":[
  {"Name":"Trails","Id":"trails"}]}})";

// Takes the server's base address because the Urls must lead back to the same loopback server. The
// three rows differ on purpose: "Walk" has a file the server serves, "Gone" has a Url that no
// route answers and so gets 404, and "Up" has ".." as its File, which is no name to save under.
// Only "Walk" carries the Description and Details that the detail view is checked with.
std::string Resultados(const std::string& base) {
    return R"({"DownloadDataRestults":{"Results":[
  {"Id":"r1","Name":"Walk","Description":"A walk","Url":")" +
           base + R"(/files/w.gpx","File":"w.gpx","Details":[{"Name":"Length","Value":"12 km"}]},
  {"Id":"r2","Name":"Gone","Url":")" +
           base + R"(/files/gone.gpx","File":"gone.gpx"},
  {"Id":"r3","Name":"Up","Url":")" +
           base + R"(/files/x.gpx","File":".."}]}})";
}

// The application with the real factory, the settings' data and map folders in a temporary folder,
// and the web server the host setting names.
class Online : public Dialogos {
  protected:
    void SetUp() override {
        Dialogos::SetUp();
        TStringNomFitx::Set_this_Path_de_AppData(dir_.Dir().c_str());
        TConfig* c = Crea_Config();
        c->Init();
        c->Maps2.texto = dir_.Ruta("mapas").c_str();
        c->Maps2.Lee_Lista(true);
        c->Data.texto = dir_.Ruta("datos").c_str();
        c->Data.Lee_Lista(true);
        // The folders are made here, so a test that finds one empty has looked into a folder that
        // exists. The quotes keep a path with spaces in one piece.
        Ejecuta_Orden("mkdir -p '" + dir_.Ruta("mapas") + "' '" + dir_.Ruta("datos") + "'");
        // The handler captures this and reads the members at each request, not at set-up. A test
        // can therefore change proveedores_, estado_proveedores_ or catalogo_ afterwards and the
        // next request gets the new answer.
        web_ = std::make_unique<TServidorPrueba>([this](const TPeticionPrueba& p, TConexionPrueba& con) {
            // Routes are compared without the query: "/downloaddata/data.php?providerId=trails"
            // becomes "/downloaddata/data.php". Without a '?' find gives npos, and substr then
            // keeps the whole target.
            const std::string ruta = p.destino.substr(0, p.destino.find('?'));
            if (ruta == "/downloaddata/providers.php")
                con.Envia(Respuesta(estado_proveedores_, proveedores_));
            else if (ruta == "/downloaddata/data.php")
                con.Envia(Respuesta(200, Resultados(web_->Base())));
            else if (ruta == "/files/w.gpx")
                con.Envia(Respuesta(200, "<gpx/>"));
            else if (ruta == "/inappstore/")
                con.Envia(Respuesta(200, Tienda(p.destino)));
            else if (ruta == "/pic.png")
                con.Envia(Respuesta(200, dir_.Lee("pic.png"), "Content-Type: image/png\r\n"));
            else
                con.Envia(Respuesta(404, ""));
        });
        // Comes after the server is built, since Base() is asked of the running server. The
        // downloader and the store both reach it through this one setting.
        Config_EscribeString("Internet", "Web_Host", web_->Base().c_str());
        // Notes the text of each box the factory is asked for, then builds the real one. The
        // qualified call goes straight to the base class's MessageBox, past this hook. The box is
        // thus a true page on top of the others, which a test has to close with Cierra_Caja before
        // it goes on.
        fabrica_.caja = [this](TZelnorApp& app, const TPedidoMessageBox& p) {
            cajas_.push_back(p.texto.c_str());
            return fabrica_.TAppPageFactory::MessageBox(app, p);
        };
    }
    // The order matters: the base class takes its part down first, while the server and the
    // settings still exist, and the settings go last. The server's handler uses this fixture's
    // members, so it is ended here, before they are destroyed.
    void TearDown() override {
        Dialogos::TearDown();
        InAppStore::DeleteGlobals();
        web_.reset();
        Libera_Config();
    }
    // The store's answer: the catalogue enciphered under the store key, for a catalogue request.
    std::string Tienda(const std::string& destino) {
        // Everything after "par=" is taken as the enciphered text, so it must be the last
        // parameter of the request. A target without it, a text that does not decipher, or a plain
        // text that does not begin with tipo=PRODUCTLIST gets an empty body.
        const size_t par = destino.find("par=");
        DString plano, cifrado, error;
        if (par == std::string::npos || !InAppStore::Descifra(destino.substr(par + 4).c_str(), plano)) return "";
        if (std::string(plano.c_str()).rfind("tipo=PRODUCTLIST", 0) != 0) return "";
        // The catalogue is enciphered anew for each request, so it follows both catalogo_ and the
        // key as they are at that moment. A failure is reported with the cipher's own error text.
        EXPECT_TRUE(InAppStore::Cifra(catalogo_.c_str(), cifrado, error)) << error.c_str();
        return cifrado.c_str();
    }
    // Can be called again within a test to change the key. Clave_Cifrado is set before the
    // enciphered setting is built on the same configuration, because the store key is kept through
    // it and not as plain text.
    void Pon_Clave_Tienda(const char* clave) {
        TConfig* c = Config();
        c->Clave_Cifrado = "the key of these settings, test only";
        TCryptStringConfig k(true, kSeccionTienda, kClaveTienda, c, "");
        k.SetValorStr(clave, true);
    }

    // Opens the page for its command, with a return command to the page beneath.
    template <class P>
    P* Abre(int comanda) {
        // When the page closes, this command reaches the base page, which notes it with the result
        // as "test:end 0" or "test:end 1"; Cerrada looks for that text.
        TPDAUIEngineCommand fin(nullptr, "test:end");
        app_->ExecuteUICommand(comanda, &fin, -1, DString());
        Avanza(50);
        // Null when the top page is not a P, for instance because the page closed itself while it
        // was loading. Tests that go on to use the page assert on this first.
        return dynamic_cast<P*>(UI().TopPage());
    }
    // Calls the page's OnCommand directly, with no button in between. A disabled button therefore
    // does not stop the command, which lets a test check that the page itself ignores an "ok" with
    // nothing chosen.
    void Orden(TPDAUIEngineElementPage* p, const char* c) {
        TPDAUIEngineCommand o(p, c);
        p->OnCommand(o);
        Avanza(50);
    }
    // A list that is not found gives no rows, so a wrong name shows up as a failed comparison.
    static std::vector<std::string> Filas(TPDAUIEngineElementPage* p, const char* lista) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName(lista, false));
        std::vector<std::string> t;
        for (int i = 0; l && i < l->NumItems(); ++i) t.push_back(l->Item(i)->label.c_str());
        return t;
    }
    // Selects a row as a tap does, with the list's command.
    void Elige(TPDAUIEngineElementPage* p, const char* lista, int fila, const char* comando) {
        // Setting the index alone tells the page nothing; the list's command after it makes the
        // page take up the choice. The list must exist and the row must be in range, as neither is
        // checked here.
        dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName(lista, false))->selectedIndex = fila;
        Orden(p, comando);
    }
    static std::string Texto(TPDAUIEngineElementPage* p, const char* nombre) {
        return p->FindElementByName(nombre, false)->label.c_str();
    }
    // Closes the message box on top of the page.
    void Cierra_Caja() {
        // Does nothing when a downloader, a store page or the base page is on top, so a missing
        // box does not cost the test its page. Any other page counts as the box and is closed with
        // 1.
        TPDAUIEngineElementPage* t = UI().TopPage();
        if (dynamic_cast<TPageRemoteDataDownloader*>(t) || dynamic_cast<TPageBuy*>(t) || t == base_) return;
        t->Close(1);
        Avanza(50);
    }
    // With the error_code a folder that cannot be read gives an empty list and no exception. The
    // names are sorted because a directory is walked in no fixed order.
    static std::vector<std::string> Nombres(const std::string& carpeta) {
        std::vector<std::string> n;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(carpeta, ec)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    // Both must hold: the base page is on top again and it has noted the expected result. Results
    // pile up in the base page, so a test that opens several pages has to clear them before each
    // one, or an earlier result would pass for the new one.
    bool Cerrada(int resultado) {
        const std::string fin = "test:end " + std::to_string(resultado);
        return UI().TopPage() == base_ &&
               std::find(base_->resultados.begin(), base_->resultados.end(), fin) != base_->resultados.end();
    }

    TCarpetaTemporal dir_;
    std::unique_ptr<TServidorPrueba> web_;
    int estado_proveedores_ = 200;
    std::string proveedores_ = kProveedores;
    // The texts seen by the factory hook. The tests of failed lists use the window's own record,
    // Cajas_Mostradas, instead.
    std::vector<std::string> cajas_;
    // The catalogue as plain JSON; the method Tienda enciphers it on the way out.
    std::string catalogo_;
};

TEST_F(Online, TheDownloaderWalksToADetailDownloadsItAndWalksBack) {
    auto* p = Abre<TPageRemoteDataDownloader>(682);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviders");
    EXPECT_EQ(Texto(p, "lblSubtitle"), "Data providers");
    // The server named only Trails: the page adds Dropbox itself, after the web providers. The
    // Dropbox test relies on this when it chooses row 1.
    EXPECT_EQ(Filas(p, "lstItemsProviders"), (std::vector<std::string>{"Trails", "Dropbox"}));
    EXPECT_FALSE(p->FindElementByName("btnOk", false)->enabled);
    // OK without a provider does nothing.
    Orden(p, "ok");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviders");

    Elige(p, "lstItemsProviders", 0, "providersSelectedIndexChanged");
    EXPECT_TRUE(p->FindElementByName("btnOk", false)->enabled);
    Orden(p, "ok");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviderDefaultList");
    EXPECT_EQ(Texto(p, "lblSubtitle"), "Results");
    EXPECT_EQ(Filas(p, "lstItemsProviderDefaultList"), (std::vector<std::string>{"Walk", "Gone", "Up"}));
    // The path has one entry for each level entered, and the provider's root counts as a level
    // with an empty name. Size 1 therefore means the root, not a folder inside it.
    ASSERT_EQ(p->Ruta().size(), 1u);
    EXPECT_TRUE(p->Ruta()[0].IsEmpty());

    Elige(p, "lstItemsProviderDefaultList", 0, "providerDefaultListSelectedIndexChanged");
    Orden(p, "ok");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxDetail");
    EXPECT_EQ(Texto(p, "lblDetailTitle"), "Walk");
    // The description comes first, then each detail on a line of its own as Name:Value, with no
    // space after the colon.
    EXPECT_EQ(Texto(p, "lblDetailDetails"), "A walk\r\nLength:12 km");
    Orden(p, "download");
    EXPECT_EQ(dir_.Lee("datos/w.gpx"), "<gpx/>");
    EXPECT_EQ(cajas_, (std::vector<std::string>{"The file has been downloaded"}));
    // The message box is a page of its own, so the downloader beneath still shows the details and
    // the walk can go on from there.
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxDetail");
    Cierra_Caja();

    // Cancel on the details goes back to the same folder's results.
    Orden(p, "cancel");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviderDefaultList");
    // A file the server does not have, and a name that is no bare file name: the failure text, and
    // nothing new in the data folder.
    for (int fila : {1, 2}) {
        Elige(p, "lstItemsProviderDefaultList", fila, "providerDefaultListSelectedIndexChanged");
        Orden(p, "ok");
        // Emptied for each row, so that the comparison sees this download's message alone.
        cajas_.clear();
        Orden(p, "download");
        EXPECT_EQ(cajas_, (std::vector<std::string>{"The file could not be downloaded"})) << fila;
        Cierra_Caja();
        Orden(p, "cancel");
    }
    EXPECT_EQ(Nombres(dir_.Ruta("datos")), (std::vector<std::string>{"w.gpx"}));
    // From the data folder ".." leads to the temporary folder itself, so a file named after the
    // Url's last part would turn up here and not in the listing above.
    EXPECT_FALSE(dir_.Existe("x.gpx"));

    Orden(p, "cancel");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviders");
    Orden(p, "cancel");
    EXPECT_TRUE(Cerrada(0));
}

TEST_F(Online, TheDownloaderFilterListAndAFilterTextAskTheProvider) {
    auto* p = Abre<TPageRemoteDataDownloader>(682);
    ASSERT_NE(p, nullptr);
    Orden(p, "showFilters");
    EXPECT_EQ(Filas(p, "lstItemsProviderFilters"),
              (std::vector<std::string>{"filter0", "filter1", "filter2", "filter3", "filter4"}));
    EXPECT_EQ(Texto(p, "lblSubtitle"), "Filters");
    EXPECT_FALSE(p->FindElementByName("btnShowFilters", false)->visible);
    // Cancel on the filters leads to the results box even though no provider has been chosen yet;
    // that is why the test asks for the providers by command next.
    Orden(p, "cancel");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviderDefaultList");
    Orden(p, "showProviders");
    // A filter text without a chosen provider asks nothing.
    const size_t antes = web_->Peticiones().size();
    Orden(p, "updateProviderData:hills");
    EXPECT_EQ(web_->Peticiones().size(), antes);
    Elige(p, "lstItemsProviders", 0, "providersSelectedIndexChanged");
    Orden(p, "updateProviderData:hills");
    ASSERT_EQ(web_->Peticiones().size(), antes + 1);
    // The text is the provider client's command (a login's password for Dropbox); the web providers
    // are asked for their root.
    EXPECT_NE(web_->Peticiones().back().destino.find("providerId=trails&providerDetailId=%20&"), std::string::npos)
        << web_->Peticiones().back().destino;
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviderDefaultList");
    // This way into the results does not enter a level: the path stays empty, while "ok" on a
    // provider leaves one entry in it.
    EXPECT_TRUE(p->Ruta().empty());
}

TEST_F(Online, AProviderListThatFailsClosesThePageWithTheClientsError) {
    struct Caso {
        const char* nombre;
        int estado;
        const char* cuerpo;
        bool con_host;
        const char* texto;  // part of the error shown
    } const casos[] = {
        {"500", 500, "", true, ""},
        {"error answer", 200, "ERROR=Service down", true, "Service down"},
        {"malformed", 200, "{\"DownloadDataProviders\":", true, ""},
        {"no host", 200, "", false, ""},
    };
    for (const Caso& c : casos) {
        estado_proveedores_ = c.estado;
        proveedores_ = c.cuerpo;
        Config_EscribeString("Internet", "Web_Host", c.con_host ? web_->Base().c_str() : "");
        // Cerrada searches all the noted results, and each case ends with the same "test:end 0";
        // without this the first case would answer for the others.
        base_->resultados.clear();
        // The window's record also grows from case to case, so each case must add exactly one box,
        // and the last one is its own.
        const size_t antes = Ventana().Cajas_Mostradas().size();
        Abre<TPageRemoteDataDownloader>(682);
        EXPECT_TRUE(Cerrada(0)) << c.nombre;
        const std::vector<std::string> cajas = Ventana().Cajas_Mostradas();
        ASSERT_EQ(cajas.size(), antes + 1) << c.nombre;
        EXPECT_NE(cajas.back().find(c.texto), std::string::npos) << c.nombre << ": " << cajas.back();
        EXPECT_GT(cajas.back().size(), 0u) << c.nombre;
    }
    EXPECT_TRUE(Nombres(dir_.Ruta("datos")).empty());
}

// A Dropbox fake over TLS: the login takes one password, and three levels of folders.
TEST_F(Online, ADropboxLoginAnswersThroughTheFilterCommandAndFoldersWalkBackToTheProviders) {
    TCertificadosPrueba cert{dir_};
    ASSERT_TRUE(cert.ok);
    // Guards logins, which the server's handler fills and the test reads.
    std::mutex mtx;
    std::vector<std::string> logins;
    auto carpeta = [](const std::string& ruta, const std::string& hijos) {
        return Respuesta(200, "{\"path\":\"" + ruta + "\",\"is_dir\":true,\"contents\":[" + hijos + "]}");
    };
    TServidorPrueba dropbox(
        [&](const TPeticionPrueba& p, TConexionPrueba& c) {
            const std::string meta = "/0/metadata/dropbox";
            if (p.destino.rfind("/0/token", 0) == 0) {
                {
                    std::lock_guard<std::mutex> l(mtx);
                    logins.push_back(p.cuerpo);
                }
                // The body must match to the letter. It is the form-encoded login: '@' becomes
                // %40, the space %20 and '!' %21, so the password "a b!@c" arrives as
                // a%20b%21%40c. Any other body is refused with 403.
                c.Envia(p.cuerpo == "email=ana%40example.com&password=a%20b%21%40c"
                            ? Respuesta(200, "{\"token\":\"TOK\",\"secret\":\"SEC\"}")
                            : Respuesta(403, "{\"error\":\"bad\"}"));
            } else if (p.destino.rfind(meta, 0) != 0) {
                c.Envia(Respuesta(404, ""));
            } else {
                // Leaves the folder's path alone: "/0/metadata/dropbox/Sub1?x=1" gives "/Sub1".
                // The root may come as nothing or as "/", and both are answered alike.
                std::string ruta = p.destino.substr(meta.size());
                ruta = ruta.substr(0, ruta.find('?'));
                if (ruta.empty() || ruta == "/")
                    c.Envia(carpeta("/", R"({"path":"/r.gpx","is_dir":false},{"path":"/Sub1","is_dir":true})"));
                else if (ruta == "/Sub1")
                    c.Envia(carpeta(ruta, R"({"path":"/Sub1/Sub2","is_dir":true})"));
                else if (ruta == "/Sub1/Sub2")
                    c.Envia(carpeta(ruta, R"({"path":"/Sub1/Sub2/deep.gpx","is_dir":false})"));
                else
                    c.Envia(Respuesta(404, "{}"));
            }
        },
        cert.servidor, cert.clave);
    const std::string host = "127.0.0.1:" + std::to_string(dropbox.Puerto());
    Config_EscribeString("Dropbox", "Host_API", host.c_str());
    Config_EscribeString("Dropbox", "Host_Contenido", host.c_str());
    // The fake's certificate comes from the test's own authority, so the client is given that
    // authority to check it against.
    Config_EscribeString("Internet", "CA_Bundle", cert.ca.c_str());
    Config_EscribeString("General", "DropBoxUser", "ana@example.com");
    TConfig* c = Config();
    c->Clave_Cifrado = "the key of these settings, test only";
    Config_EscribeString(kSeccionDropbox, kClaveAplicacionDropbox, "key");
    // The application's secret is written through the enciphered setting, after Clave_Cifrado is
    // set; the application's key above is an ordinary one.
    TCryptStringConfig secreto(true, kSeccionDropbox, kSecretoAplicacionDropbox, c, "");
    secreto.SetValorStr("secret", true);

    auto* p = Abre<TPageRemoteDataDownloader>(682);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(Filas(p, "lstItemsProviders"), (std::vector<std::string>{"Trails", "Dropbox"}));
    Elige(p, "lstItemsProviders", 1, "providersSelectedIndexChanged");
    Orden(p, "ok");
    // Without a login the client asks for one: the login page comes up over the downloader.
    auto* login = dynamic_cast<TPageLoginPasswordInputBox*>(UI().TopPage());
    ASSERT_NE(login, nullptr);
    auto* pwd = dynamic_cast<TPDAUIEngineElementTextBox*>(login->FindElementByName("txtPassword", false));
    pwd->text = "a b!@c";
    // The cursor stands after the last of the six characters, as it would after typing them.
    pwd->cursor = 6;
    Orden(login, "ok");
    EXPECT_EQ(UI().TopPage(), p);
    {
        std::lock_guard<std::mutex> l(mtx);
        ASSERT_FALSE(logins.empty());
        EXPECT_EQ(logins.back(), "email=ana%40example.com&password=a%20b%21%40c");
    }
    // The fake sends r.gpx first, yet the folder leads: the page lists folders before files. The
    // walk below needs this, as it always enters row 0.
    EXPECT_EQ(Filas(p, "lstItemsProviderDefaultList"), (std::vector<std::string>{"Sub1", "r.gpx"}));
    auto* lista = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName("lstItemsProviderDefaultList", false));
    EXPECT_NE(lista->Item(0)->image, lista->Item(1)->image);

    // Two folders in, then three cancels: the first folder, the root, the providers.
    struct Paso {
        const char* orden;
        std::vector<std::string> filas;
        // The expected depth, with the root as 1: Sub1 makes it 2 and Sub2 makes it 3, and each
        // cancel takes one away.
        size_t ruta;
    } const pasos[] = {
        {"ok", {"Sub2"}, 2},
        {"ok", {"deep.gpx"}, 3},
        {"cancel", {"Sub2"}, 2},
        {"cancel", {"Sub1", "r.gpx"}, 1},
    };
    for (const Paso& s : pasos) {
        if (std::string(s.orden) == "ok") Elige(p, "lstItemsProviderDefaultList", 0, "providerDefaultListSelectedIndexChanged");
        Orden(p, s.orden);
        EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviderDefaultList") << s.orden;
        EXPECT_EQ(Filas(p, "lstItemsProviderDefaultList"), s.filas) << s.orden;
        EXPECT_EQ(p->Ruta().size(), s.ruta) << s.orden;
    }
    Orden(p, "cancel");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviders");
    // The password typed above must not turn up in plain text in any line of the engine's log.
    for (const std::string& l : motor_->log) EXPECT_EQ(l.find("a b!@c"), std::string::npos) << l;

    // The login outlives the page: a downloader opened afterwards lists the folder at once.
    size_t antes = 0;
    {
        // The lock is held for this reading only. Kept during the page's commands, it would block
        // the handler if a login arrived, and the page would wait for an answer that could not
        // come.
        std::lock_guard<std::mutex> l(mtx);
        antes = logins.size();
    }
    Orden(p, "cancel");
    ASSERT_NE(UI().TopPage(), p);
    auto* otra = Abre<TPageRemoteDataDownloader>(682);
    ASSERT_NE(otra, nullptr);
    Elige(otra, "lstItemsProviders", 1, "providersSelectedIndexChanged");
    Orden(otra, "ok");
    EXPECT_EQ(UI().TopPage(), otra);
    EXPECT_EQ(Filas(otra, "lstItemsProviderDefaultList"), (std::vector<std::string>{"Sub1", "r.gpx"}));
    std::lock_guard<std::mutex> l(mtx);
    EXPECT_EQ(logins.size(), antes);
}

// ---- the store ---------------------------------------------------------------------------------

constexpr const char* kClave = "A test key, thirty-one chars ok";

// Adds to the online fixture a store key and a small catalogue: category A holds category B and
// the product "Plain", B holds the product "Deep", the only one with a picture, and Radars is
// empty.
class Tienda : public Online {
  protected:
    void SetUp() override {
        Online::SetUp();
        Pon_Clave_Tienda(kClave);
        // A real PNG: one of the skin's pictures.
        std::error_code ec;
        std::filesystem::copy_file(std::string(QUORV_DIST) + "/symbols/skins/default/commonFile.png",
                                   dir_.Ruta("pic.png"), ec);
        // Built after the base set-up because the picture's Url needs the server's address. The
        // string is raw, so \n and \t are JSON escapes that the page's parser turns into
        // characters.
        catalogo_ = R"([
 {"id":"1","name":"A","categories":[{"id":"11","name":"B","productos":[
   {"id":"p2","name":"Deep","description":"\n\n\tText","image":")" +
                    web_->Base() + R"(/pic.png"}]}],
  "productos":[{"id":"p1","name":"Plain","description":"No picture"}]},
 {"id":"2","name":"Radars"}])";
    }
    // Card 0 of this slider is the list and card 1 the product view.
    TPDAUIEngineElementSliderBox* Slider(TPDAUIEngineElementPage* p) {
        return dynamic_cast<TPDAUIEngineElementSliderBox*>(p->FindElementByName("boxSlider", false));
    }
};

TEST_F(Tienda, CategoryTitlesFollowThePathDownAndBack) {
    auto* p = Abre<TPageBuy>(196);
    ASSERT_NE(p, nullptr);
    struct Paso {
        const char* orden;
        int fila;
        const char* titulo;
        std::vector<std::string> filas;
    } const pasos[] = {
        {"", -1, "Store", {"A", "Radars"}},
        {"ok", 0, "Store: A", {"B", "Plain"}},
        {"ok", 0, "Store: A / B", {"Deep"}},
        {"cancel", -1, "Store: A", {"B", "Plain"}},
        {"cancel", -1, "Store", {"A", "Radars"}},
    };
    for (const Paso& s : pasos) {
        if (s.fila >= 0) Elige(p, "lstItems", s.fila, "itemsSelectedIndexChanged");
        if (*s.orden) Orden(p, s.orden);
        EXPECT_EQ(Texto(p, "lblTitle"), s.titulo) << s.orden;
        EXPECT_EQ(Filas(p, "lstItems"), s.filas) << s.titulo;
        // A choice does not carry over to another level: after each move, down or back, OK waits
        // for a new one.
        EXPECT_FALSE(p->FindElementByName("btnOk", false)->enabled) << s.titulo;
        // The root has a category list but adds no name to the title, so there is always one list
        // more than there are names: two names at "Store: A / B" go with three lists.
        EXPECT_EQ(p->Titulos().size() + 1, p->Categorias().size()) << s.titulo;
    }
    Orden(p, "cancel");
    // Leaving the store from its root gives 1, unlike a failed catalogue, which closes the page
    // with 0.
    EXPECT_TRUE(Cerrada(1));
}

TEST_F(Tienda, AProductShowsItsTextsAndItsPictureArrivesLater) {
    auto* p = Abre<TPageBuy>(196);
    ASSERT_NE(p, nullptr);
    Elige(p, "lstItems", 0, "itemsSelectedIndexChanged");
    Orden(p, "ok");
    // A product without a picture leaves the icon empty.
    Elige(p, "lstItems", 1, "itemsSelectedIndexChanged");
    Orden(p, "ok");
    EXPECT_EQ(Slider(p)->CurrentIndex(), 1);
    EXPECT_EQ(Texto(p, "lblProductTitle"), "Plain");
    EXPECT_EQ(Texto(p, "lblProductDescription"), "No picture");
    // The product view drops the category path from the title; the cancel below brings "Store: A"
    // back.
    EXPECT_EQ(Texto(p, "lblTitle"), "Store");
    Avanza(300);
    EXPECT_EQ(p->FindElementByName("imgProductIcon", false)->imageBitmap, nullptr);
    Orden(p, "cancel");
    EXPECT_EQ(Slider(p)->CurrentIndex(), 0);
    EXPECT_EQ(Texto(p, "lblTitle"), "Store: A");

    Elige(p, "lstItems", 0, "itemsSelectedIndexChanged");
    Orden(p, "ok");
    Elige(p, "lstItems", 0, "itemsSelectedIndexChanged");
    Orden(p, "ok");
    EXPECT_EQ(Texto(p, "lblProductTitle"), "Deep");
    EXPECT_EQ(Texto(p, "lblProductDescription"), "Text");
    TPDAUIEngineElement* icono = p->FindElementByName("imgProductIcon", false);
    // Checked before any waiting: the texts are there at once, while the icon is still empty.
    EXPECT_EQ(icono->imageBitmap, nullptr);
    // The picture comes from the download thread: real time passes between the ticks.
    for (int i = 0; i < 400 && !icono->imageBitmap; ++i) {
        // At most 400 rounds of 10 ms, about four seconds of real time, and the loop ends as soon
        // as the bitmap is there. The tick after each sleep lets the page take in a finished
        // download.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Avanza(20);
    }
    EXPECT_NE(icono->imageBitmap, nullptr);
    bool pedida = false;
    for (const TPeticionPrueba& r : web_->Peticiones()) pedida = pedida || r.destino == "/pic.png";
    EXPECT_TRUE(pedida);
}

TEST_F(Tienda, ACatalogueThatFailsClosesThePageAndWritesNothing) {
    struct Caso {
        const char* nombre;
        const char* clave;
        const char* catalogo;
    } const casos[] = {
        {"no key", "", "[]"},
        {"malformed", kClave, "[{\"id\":"},
    };
    for (const Caso& c : casos) {
        // Set in each case, since the first one changes the key and the second needs the good one
        // back to get as far as the malformed catalogue.
        Pon_Clave_Tienda(c.clave);
        catalogo_ = c.catalogo;
        base_->resultados.clear();
        const size_t antes = Ventana().Cajas_Mostradas().size();
        Abre<TPageBuy>(196);
        EXPECT_TRUE(Cerrada(0)) << c.nombre;
        const std::vector<std::string> cajas = Ventana().Cajas_Mostradas();
        ASSERT_EQ(cajas.size(), antes + 1) << c.nombre;
        EXPECT_FALSE(cajas.back().empty()) << c.nombre;
    }
    EXPECT_TRUE(Nombres(dir_.Ruta("datos")).empty());
    EXPECT_TRUE(Nombres(dir_.Ruta("mapas")).empty());
}

// ---- the screens ----------------------------------------------------------------------------------

struct Pantalla_ {
    int w, h;
    const char* sufijo;
};

class OnlinePantalla : public Tienda, public ::testing::WithParamInterface<Pantalla_> {
  protected:
    // Gives the fixture the size of the current parameter, so one test body serves both the
    // upright and the wide screen.
    void Tamanyo(int& w, int& h) override {
        w = GetParam().w;
        h = GetParam().h;
    }
};

INSTANTIATE_TEST_SUITE_P(Ambas, OnlinePantalla,
                         ::testing::Values(Pantalla_{480, 640, "480x640"}, Pantalla_{800, 480, "800x480"}),
                         [](const auto& i) { return std::string(i.param.sufijo); });

TEST_P(OnlinePantalla, TheResultListAndTheProductViewEqualTheirGoldens) {
    const Pantalla_& s = GetParam();
    auto* d = Abre<TPageRemoteDataDownloader>(682);
    ASSERT_NE(d, nullptr);
    Elige(d, "lstItemsProviders", 0, "providersSelectedIndexChanged");
    Orden(d, "ok");
    Elige(d, "lstItemsProviderDefaultList", 0, "providerDefaultListSelectedIndexChanged");
    Avanza(2500);  // the slider's animation ends (500 px a second)
    int w = 0, h = 0;
    auto f = Pantalla(w, h);
    ASSERT_EQ(w, s.w);
    Compara_Con_Golden(f, w, h, std::string("pageRemoteDataDownloader_results_") + s.sufijo + ".png");
    d->Close(0);
    Avanza(50);

    auto* b = Abre<TPageBuy>(196);
    ASSERT_NE(b, nullptr);
    // Row 0 twice goes from the root into A and then into B; the choice after the loop opens
    // "Deep", the product with a picture.
    for (int i = 0; i < 2; ++i) {
        Elige(b, "lstItems", 0, "itemsSelectedIndexChanged");
        Orden(b, "ok");
    }
    Elige(b, "lstItems", 0, "itemsSelectedIndexChanged");
    Orden(b, "ok");
    TPDAUIEngineElement* icono = b->FindElementByName("imgProductIcon", false);
    for (int i = 0; i < 400 && !icono->imageBitmap; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Avanza(20);
    }
    // Without the picture the comparison below would fail for a reason hard to see in the image,
    // so the test stops here first.
    ASSERT_NE(icono->imageBitmap, nullptr);
    Avanza(2500);
    f = Pantalla(w, h);
    Compara_Con_Golden(f, w, h, std::string("pageBuy_product_") + s.sufijo + ".png");
}

}  // namespace
