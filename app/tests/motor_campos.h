// The fake engine seam the user-control tests paint against: the global fields from a table, lane
// pictures of one colour, a scale bar of a set length, the followed file's name and the viewer's
// speed-camera record.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/shell/zelnor_app.h"
#include "app/controls/fabrica_controles.h"
#include "app/tests/app_prueba.h"
#include "app/tests/carpeta_paginas.h"
#include "base/services/servicios.h"
#include "settings/units/unidades.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/harness/ui_harness.h"
#include "elements/campos/val_campo.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/icons/dib_ig_mask.h"
#include "routing/guidance/carriles.h"
#include "viewer/radares/radares_ruta.h"

// The fake seam answering the global fields from a table.
class TMotorCampos : public TMotorFalso {
  public:
    bool Val_Campo(int campo, TValCampo& v, bool, bool) override {
        const auto i = campos.find(campo);
        if (i == campos.end()) return false;
        v = i->second;
        return true;
    }
    void Pon(int campo, double valor, const char* texto, int unidad = 0, bool alarma = false) {
        TValCampo v;
        v.SetDouble(valor);
        v.texto = texto;
        v.unidad = unidad;
        v.alarma = alarma;
        campos[campo] = v;
    }
    TDibIG* Dib_Carril(char16_t c) override {
        if (carriles_programa) {
            TDibIGyMask* m = GetDibLaneInfoChar(c);
            return m ? &m->Dib() : nullptr;
        }
        const auto i = carriles.find(c);
        return i == carriles.end() ? nullptr : i->second.get();
    }
    // A lane picture of one colour.
    void Carril(char c, int ancho, uint32_t rgb) {
        auto d = std::make_unique<TDibIGrasterizable>();
        d->Crea(ancho, 24);
        IDC dc;
        dc.BeginPaint(*d);
        const TColorIG color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        dc.SetPen(color, 1, 0);
        dc.SetBrush(color);
        dc.Rectangle(TRectIG(0, 0, ancho, 24));
        dc.EndPaint();
        carriles[static_cast<char16_t>(c)] = std::move(d);
    }
    bool Datos_Escala(TPointIG& p1, TPointIG& p2, DString& texto) override {
        if (escala <= 0) return false;
        p2.x = p1.x + escala;
        texto = escala_texto.c_str();
        return true;
    }
    bool Nombre_Fichero_Actual(DString& nombre) override {
        if (fichero.empty()) return false;
        nombre = fichero.c_str();
        return true;
    }
    void Abre_Adjuntos(TElementoGPS* e) override { adjuntos_abiertos.push_back(e); }
    bool Barra_Radares_Visible() override { return barra_radares; }
    const TSpeedGadgetKVX* Gadget_Velocidad() override { return &gadget; }
    TDatos_QuorvGPS* Datos() override { return datos; }

    std::map<int, TValCampo> campos;
    int escala = 0;  // the bar's length in pixels; 0 for no scale
    std::string escala_texto;
    std::string fichero;
    std::vector<TElementoGPS*> adjuntos_abiertos;
    bool barra_radares = false;
    TSpeedGadgetKVX gadget;
    TDatos_QuorvGPS* datos = nullptr;  // not owned
    std::map<char16_t, std::unique_ptr<TDibIGrasterizable>> carriles;
    bool carriles_programa = false;  // the program folder's lane pictures in place of those above
};


// The controls' test pages (app/tests/data/skin_controles) in the default skin over that seam.
class PruebaControles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Prepara_Carpeta_Paginas("controles_", carpeta_, anterior_));
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(QUORV_TEST_DATA) / "skin_controles"))
            std::filesystem::copy(f.path(), std::filesystem::path(carpeta_) / "symbols" / "skins" / "default" / f.path().filename(), ec);
        for (const char* c : {"BatteryType"}) Config_EscribeInt("General", c, 0);
        Config_EscribeInt("TiempoReal", "SpeedAlertType", 2);
        Config_EscribeBool("Windows", "UIPageMapBigSpeedIcon", false);
        if (!Unidades()) Crea_Unidades();
        TOpcionesApp o;
        app_ = std::make_unique<TZelnorAppWinCE>(motor_, fabrica_, o);
    }
    void TearDown() override {
        Cierra();
        app_.reset();
        Libera_Carpeta_Paginas(carpeta_, anterior_);
    }
    // The pages shown on the harness go as at the shut-down, before the harness; the layout is the
    // harness's own.
    void Cierra() {
        if (h_) Cierra_Paginas(h_->Engine(), {pagina_});
        h_.reset();
        pagina_ = nullptr;
    }
    void Muestra(int w = 480, int alto = 640, const char* tema = "green", const char* layout = "controles") {
        Cierra();
        h_ = std::make_unique<UiHarness>(w, alto);
        std::string error;
        ASSERT_TRUE(h_->CargaSkin(carpeta_ + "/symbols/skins", "default", tema, 1.0f, w > alto, false, error)) << error;
        h_->Engine().shuttingDown = 0;
        h_->Engine().callbacks.usuario = app_.get();
        h_->Engine().callbacks.createUserControl = &Crea_Control_Usuario_App;
        pagina_ = h_->MuestraLayout(layout);
        ASSERT_NE(pagina_, nullptr);
    }
    // Paints the page again with the engine's present values.
    void Repinta() {
        pagina_->Invalidate();
        h_->Pump();
    }
    template <class T>
    T* Busca(const char* id) {
        return dynamic_cast<T*>(pagina_->FindElementByName(id, false));
    }
    // How many pixels of the element's screen rectangle have that colour.
    int Pixeles(TPDAUIEngineElement* e, uint32_t rgb) {
        int w = 0, alto = 0;
        const auto f = h_->Frame(&w, &alto);
        const TRectIG r = e->GetScreenRect();
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(alto, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(w, r.right); ++x)
                n += f[static_cast<size_t>(y) * w + x] == Rgb565(rgb);
        return n;
    }

    TMotorCampos motor_;
    TFabricaGrabadora fabrica_;
    std::unique_ptr<TZelnorAppWinCE> app_;
    std::unique_ptr<UiHarness> h_;
    TPaginaLayout* pagina_ = nullptr;
    std::string carpeta_, anterior_;
};

