// The remote-data downloader and the store's catalogue pages on the application, against scripted
// web servers on loopback: the walk through providers, results and details, downloads into the data
// folder, failed lists that close the page, and the store's category titles and product view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/online/page_buy.h"
#include "app/pages/online/page_remote_data.h"
#include "app/tests/dialogos_prueba.h"
#include "base/files/nom_fitx.h"
#include "comms/online/tienda.h"
#include "comms/web/tests/servidor_prueba.h"
#include "settings/config/config.h"
#include "settings/store/var_config.h"
#include "ui/elements/list/listbox.h"

namespace {

const char* const kProveedores = R"({"DownloadDataProviders":{"Providers":[
  {"Name":"Trails","Id":"trails"}]}})";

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
        Ejecuta_Orden("mkdir -p '" + dir_.Ruta("mapas") + "' '" + dir_.Ruta("datos") + "'");
        web_ = std::make_unique<TServidorPrueba>([this](const TPeticionPrueba& p, TConexionPrueba& con) {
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
        Config_EscribeString("Internet", "Web_Host", web_->Base().c_str());
        fabrica_.caja = [this](TZelnorApp& app, const TPedidoMessageBox& p) {
            cajas_.push_back(p.texto.c_str());
            return fabrica_.TAppPageFactory::MessageBox(app, p);
        };
    }
    void TearDown() override {
        Dialogos::TearDown();
        InAppStore::DeleteGlobals();
        web_.reset();
        Libera_Config();
    }
    virtual std::string Tienda(const std::string&) { return ""; }

    // Opens the page for its command, with a return command to the page beneath.
    template <class P>
    P* Abre(int comanda) {
        TPDAUIEngineCommand fin(nullptr, "test:end");
        app_->ExecuteUICommand(comanda, &fin, -1, DString());
        Avanza(50);
        return dynamic_cast<P*>(UI().TopPage());
    }
    void Orden(TPDAUIEngineElementPage* p, const char* c) {
        TPDAUIEngineCommand o(p, c);
        p->OnCommand(o);
        Avanza(50);
    }
    static std::vector<std::string> Filas(TPDAUIEngineElementPage* p, const char* lista) {
        auto* l = dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName(lista, false));
        std::vector<std::string> t;
        for (int i = 0; l && i < l->NumItems(); ++i) t.push_back(l->Item(i)->label.c_str());
        return t;
    }
    // Selects a row as a tap does, with the list's command.
    void Elige(TPDAUIEngineElementPage* p, const char* lista, int fila, const char* comando) {
        dynamic_cast<TPDAUIEngineElementListBox*>(p->FindElementByName(lista, false))->selectedIndex = fila;
        Orden(p, comando);
    }
    static std::string Texto(TPDAUIEngineElementPage* p, const char* nombre) {
        return p->FindElementByName(nombre, false)->label.c_str();
    }
    // Closes the message box on top of the page.
    void Cierra_Caja() {
        TPDAUIEngineElementPage* t = UI().TopPage();
        if (dynamic_cast<TPageRemoteDataDownloader*>(t) || dynamic_cast<TPageBuy*>(t) || t == base_) return;
        t->Close(1);
        Avanza(50);
    }
    static std::vector<std::string> Nombres(const std::string& carpeta) {
        std::vector<std::string> n;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(carpeta, ec)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    bool Cerrada(int resultado) {
        const std::string fin = "test:end " + std::to_string(resultado);
        return UI().TopPage() == base_ &&
               std::find(base_->resultados.begin(), base_->resultados.end(), fin) != base_->resultados.end();
    }

    TCarpetaTemporal dir_;
    std::unique_ptr<TServidorPrueba> web_;
    int estado_proveedores_ = 200;
    std::string proveedores_ = kProveedores;
    std::vector<std::string> cajas_;
};

TEST_F(Online, TheDownloaderWalksToADetailDownloadsItAndWalksBack) {
    auto* p = Abre<TPageRemoteDataDownloader>(682);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxProviders");
    EXPECT_EQ(Texto(p, "lblSubtitle"), "Data providers");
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
    ASSERT_EQ(p->Ruta().size(), 1u);
    EXPECT_TRUE(p->Ruta()[0].IsEmpty());

    Elige(p, "lstItemsProviderDefaultList", 0, "providerDefaultListSelectedIndexChanged");
    Orden(p, "ok");
    EXPECT_STREQ(p->Caja_Mostrada().c_str(), "boxDetail");
    EXPECT_EQ(Texto(p, "lblDetailTitle"), "Walk");
    EXPECT_EQ(Texto(p, "lblDetailDetails"), "A walk\r\nLength:12 km");
    Orden(p, "download");
    EXPECT_EQ(dir_.Lee("datos/w.gpx"), "<gpx/>");
    EXPECT_EQ(cajas_, (std::vector<std::string>{"The file has been downloaded"}));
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
        cajas_.clear();
        Orden(p, "download");
        EXPECT_EQ(cajas_, (std::vector<std::string>{"The file could not be downloaded"})) << fila;
        Cierra_Caja();
        Orden(p, "cancel");
    }
    EXPECT_EQ(Nombres(dir_.Ruta("datos")), (std::vector<std::string>{"w.gpx"}));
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
        base_->resultados.clear();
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

}  // namespace
