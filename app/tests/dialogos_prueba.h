// What the dialog pages' tests share: the application on the fake engine seam with the real page
// factory, a headless UI engine at 480 by 640 on the test's clock, a page beneath that records the
// commands it is given, and posted input.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/page_loading.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "app/shell/zelnor_app.h"
#include "app/tests/app_prueba.h"
#include "base/services/servicios.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/plugins_inicio.h"
#include "settings/lang/idioma_gps.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/window/ui_engine_wince.h"

// A full page under the dialogs: it takes the commands that start with "test:" and records all.
class TPaginaTestigo : public TPDAUIEngineElementPage {
  public:
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override {
        if (nodo || flujo) {
            TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
            return;
        }
        LoadPage(e, this, padre, "pageMain");
        name = "pageTestigo";
    }
    // A closing page's return command carries its result in the handled byte.
    void OnCommand(TPDAUIEngineCommand& c) override {
        comandos.push_back(c.command.c_str());
        remitentes.push_back(c.sender);
        if (al_recibir) al_recibir(c.command.c_str());
        resultados.push_back(std::string(c.command.c_str()) + (c.handled ? " 1" : " 0"));
        c.handled = std::string(c.command.c_str()).rfind("test:", 0) == 0;
        c.taken = c.handled;
    }
    std::vector<std::string> comandos;
    std::vector<TPDAUIEngineElement*> remitentes;
    std::vector<std::string> resultados;
    // What a test's page does on a command it hears (after it is recorded).
    std::function<void(const std::string&)> al_recibir;
};

// The fake seam with the program's English language file behind the language references.
class TMotorDialogos : public TMotorFalso {
  public:
    void Sustituye_Id_Idioma(DString& t) override {
        if (IdiomaGPS()) IdiomaGPS()->Sustituye_Id_Idioma(t);
    }
    DString NomCurtIdioma2() override { return idioma.empty() ? TMotorFalso::NomCurtIdioma2() : DString(idioma.c_str()); }
    std::string idioma;
};

// The real factory, but the pages that belong to later work are recorded pages beneath-style.
class TFabricaDialogos : public TAppPageFactory {
  public:
    TPDAUIEngineElementPage* Dialogo(TZelnorApp& app, const char* clase, const DString& titulo) override {
        pedidas.push_back(clase);
        if (guardar && std::string(clase) == "TPageInputSaveFiles") return new TPaginaTestigo;
        return TAppPageFactory::Dialogo(app, clase, titulo);
    }
    // The progress page, which notes the clock when it marks itself for closing and lets a test act
    // on the UI thread before each of its refreshes.
    class TCargaAnotada : public TPageLoading {
      public:
        TCargaAnotada(TZelnorApp& app, bool modal, unsigned& cerrada, std::function<void(TPageLoading&)>& antes)
            : TPageLoading(app, modal, false), cerrada_(cerrada), antes_(antes) {}
        void OnTimer() override {
            if (antes_) antes_(*this);
            TPageLoading::OnTimer();
            if (markedForClosing && !cerrada_ && engine) cerrada_ = engine->Reloj();
        }

      private:
        unsigned& cerrada_;
        std::function<void(TPageLoading&)>& antes_;
    };
    TPDAUIEngineElementPage* Loading(TZelnorApp& app, const DString& titulo, bool modal) override {
        pedidas.push_back(std::string("TPageLoading ") + (modal ? "modal" : "pushed"));
        auto* p = new TCargaAnotada(app, modal, carga_cerrada, antes_de_refrescar);
        p->title = titulo;
        return p;
    }
    unsigned carga_cerrada = 0;
    std::function<void(TPageLoading&)> antes_de_refrescar;
    // A test's own form of the message box and of the input page, when set.
    TPDAUIEngineElementPage* MessageBox(TZelnorApp& app, const TPedidoMessageBox& p) override {
        if (caja) return caja(app, p);
        return TAppPageFactory::MessageBox(app, p);
    }
    TPDAUIEngineElementPage* InputBox(TZelnorApp& app, const DString& t, const DString& m, const DString& i,
                                      TPDAUIEngineElementTextBox* o, int modo, bool s, bool c) override {
        if (entrada) return entrada(app, t, m, i);
        return TAppPageFactory::InputBox(app, t, m, i, o, modo, s, c);
    }
    // The file dialog as asked, each request's title and file, when a test looks at them.
    TPDAUIEngineElementPage* FileOpen(TZelnorApp& app, const TOpenFileNameQuorv& pedido) override {
        pedidas.push_back(std::string("pageFileOpen ") + pedido.titulo.c_str() + "|" + pedido.fichero.c_str());
        return TAppPageFactory::FileOpen(app, pedido);
    }
    // The destination pages a test stands in for (the location chooser), when set.
    TPDAUIEngineElementPage* Destino(TZelnorApp& app, const char* clase, const DString& titulo, int modo,
                                     const DString& mapa) override {
        pedidas.push_back(std::string(clase) + " " + std::to_string(modo));
        if (destinos)
            if (TPDAUIEngineElementPage* p = destinos(app, clase, modo)) return p;
        return TAppPageFactory::Destino(app, clase, titulo, modo, mapa);
    }
    // The property sheet a test stands in for, with the element and mode asked, when set.
    TPDAUIEngineElementPage* Properties(TZelnorApp& app, TElementoGPS* e, int modo) override {
        pedidas.push_back("TPageProperties " + std::to_string(modo));
        if (propiedades)
            if (TPDAUIEngineElementPage* p = propiedades(app, e, modo)) return p;
        return TAppPageFactory::Properties(app, e, modo);
    }
    std::function<TPDAUIEngineElementPage*(TZelnorApp&, TElementoGPS*, int)> propiedades;
    std::function<TPDAUIEngineElementPage*(TZelnorApp&, const char*, int)> destinos;
    std::function<TPDAUIEngineElementPage*(TZelnorApp&, const TPedidoMessageBox&)> caja;
    std::function<TPDAUIEngineElementPage*(TZelnorApp&, const DString&, const DString&, const DString&)> entrada;
    std::vector<std::string> pedidas;
    bool guardar = false;
};

class Dialogos : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(QUORV_TEST_OUT, ec);
        ASSERT_TRUE(plat::Crea_Carpeta_Temporal(QUORV_TEST_OUT, "dlg_", carpeta_));
        fs::create_directories(fs::path(carpeta_) / "symbols", ec);
        fs::copy(fs::path(QUORV_DIST) / "symbols" / "skins", fs::path(carpeta_) / "symbols" / "skins",
                 fs::copy_options::recursive, ec);
        fs::copy(fs::path(QUORV_DIST) / "ZlKeys_D.cxml", fs::path(carpeta_) / "ZlKeys_D.cxml", ec);
        fs::copy(fs::path(QUORV_DIST) / "idioma.def", fs::path(carpeta_) / "idioma.def", ec);
        fs::copy(fs::path(QUORV_DIST) / "advice_en.txt", fs::path(carpeta_) / "advice_en.txt", ec);
        anterior_ = plat::Carpeta_Programa();
        // The skin's pictures are read through the picture plug-in of the program folder.
        plat::Set_Carpeta_Programa(QUORV_DIST);
        Mapas_Inicia();
        DString errores;
        PlugIns_Inicia(errores);
        plat::Set_Carpeta_Programa(carpeta_.c_str());
        ASSERT_TRUE(Inicia_Idioma_GPS(errores)) << errores.c_str();
        Config_EscribeString("Windows", "UISkin_Name", "default");
        Config_EscribeInt("Windows", "WindowsMaximizeMode", 1);
        int w = 480, h = 640;
        Tamanyo(w, h);
        Arranca(w, h);
    }
    // The screen's size, for the fixtures that test both orientations.
    virtual void Tamanyo(int&, int&) {}
    // The fake seam, for the fixtures that answer more of it.
    virtual std::unique_ptr<TMotorDialogos> Crea_Motor() { return std::make_unique<TMotorDialogos>(); }
    // The application on a screen of that size (landscape when wider), with the recording page.
    void Arranca(int w, int h) {
        std::unique_ptr<TMotorDialogos> m = Crea_Motor();
        motor_dlg_ = m.get();
        motor_ = std::move(m);
        TOpcionesApp o;
        o.ventana.reloj = &reloj_;
        o.ventana.ancho_pantalla = w;
        o.ventana.alto_pantalla = h;
        o.ancho = w;
        o.alto = h;
        o.linea = "";
        app_ = std::make_unique<TZelnorAppWinCE>(*motor_, fabrica_, o);
        ASSERT_TRUE(app_->Init());
        base_ = new TPaginaTestigo;
        app_->UI()->ShowPage(base_, nullptr);
    }
    // What the window shows now, painted.
    std::vector<uint16_t> Pantalla(int& w, int& h) {
        Avanza(50);
        UI().Repaint(1);
        std::vector<uint16_t> px;
        Ventana().Lee_Pantalla(px, w, h);
        return px;
    }
    void TearDown() override {
        if (app_ && app_->UI()) Cierra_Paginas(*app_->UI(), {app_->Splash(), app_->MainPage()});
        app_.reset();
        motor_.reset();
        PlugIns_Libera();
        Mapas_Libera();
        Libera_Idioma_GPS();
        plat::Set_Carpeta_Programa(anterior_.c_str());
        std::error_code ec;
        std::filesystem::remove_all(carpeta_, ec);
    }

    TPDAUIEngineWinCE& UI() { return *app_->UI(); }
    plat::TVentanaUI& Ventana() { return *app_->UI()->Window(); }
    void Bombea() {
        plat::TMensaje m;
        while (Ventana().Peek(m, true)) Ventana().Dispatch(m);
        UI().CloseMarkedPages();
    }
    // Moves the clock in steps of 10 ms, delivering what falls due.
    void Avanza(unsigned ms) {
        Bombea();
        for (unsigned t = 0; t < ms; t += 10) {
            reloj_.Avanza(10);
            Bombea();
        }
    }
    // A tap in the middle of the named element of the top page.
    void Toca(const char* nombre) {
        TPDAUIEngineElement* e = UI().TopPage()->FindElementByName(nombre, false);
        ASSERT_NE(e, nullptr) << nombre;
        ASSERT_TRUE(e->visible) << nombre;
        const TRectIG r = e->GetScreenRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Ventana().Entrada_Boton(0, true, x, y);
        Ventana().Entrada_Boton(0, false, x, y);
        Avanza(50);
    }
    void Tecla(int vk) {
        Ventana().Entrada_Tecla(vk, true);
        Ventana().Entrada_Tecla(vk, false);
    }
    int Cuenta(const std::string& llamada) {
        return static_cast<int>(std::count(motor_->llamadas.begin(), motor_->llamadas.end(), llamada));
    }

    plat::TRelojPruebaVentana reloj_;
    std::unique_ptr<TMotorFalso> motor_;
    TMotorDialogos* motor_dlg_ = nullptr;
    TFabricaDialogos fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    TPaginaTestigo* base_ = nullptr;
    std::string carpeta_, anterior_;
};
