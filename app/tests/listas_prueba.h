// What the list and menu pages' tests share: a fake seam that also answers the list pages' calls
// (the context-menu commands, which elements the engine still holds, the current element, the
// languages), and the demo drive's waypoint file read through the exchange formats.
#pragma once
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/page_listas.h"
#include "app/tests/dialogos_prueba.h"
#include "app/tests/gpsbabel_prueba.h"
#include "elements/exchange/intercambio.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/datums.h"
#include "graphics/icons/dib_cache.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/menu/menu.h"

class TMotorListas : public TMotorDialogos {
  public:
    void Menu_Contextual_Lista(int tipo, TElementoGPS* e, TVectorComandas& l) override {
        llamadas.push_back("menu " + std::to_string(tipo) + (e ? " element" : " none"));
        for (const auto& [c, n] : menu) l.Anyade_Comanda(c, false, n.c_str());
    }
    bool IsElementKnown(const TElementoGPS* e) override {
        return e && !quitados.count(e) && (conocidos.empty() || conocidos.count(e));
    }
    void Pon_Elemento_Actual(TElementoGPS* e) override { actual = e; }
    TElementoGPS* Elemento_Flota() override { return flota; }
    bool Comanda_Dos_Estados(int c, const char*) override { return dos_estados.count(c) != 0; }
    int GetIdioma_Count() override { return static_cast<int>(idiomas.size()); }
    DString GetIdioma_Name(int i) override {
        return i >= 0 && i < GetIdioma_Count() ? DString(idiomas[static_cast<size_t>(i)].c_str()) : DString();
    }
    void CambiaIdioma(int i) override { llamadas.push_back("CambiaIdioma " + std::to_string(i)); }

    std::vector<std::pair<int, std::string>> menu;  // command and name
    std::set<const TElementoGPS*> quitados;
    // When given, the only elements the engine holds, as the real one holds its files' elements.
    std::set<const TElementoGPS*> conocidos;
    std::set<int> dos_estados;
    std::vector<std::string> idiomas;
    TElementoGPS* actual = nullptr;
    TElementoGPS* flota = nullptr;
};

class Listas : public Dialogos {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override {
        auto m = std::make_unique<TMotorListas>();
        motor_listas_ = m.get();
        return m;
    }
    void SetUp() override {
        Dialogos::SetUp();
        DString error;
        ListaDatums().Vacia();
        ASSERT_TRUE(ListaDatums().Lee_Fichero(QUORV_DIST "/datumsb.dat", error)) << error.c_str();
        Intercambio_Inicia();
        // The waypoints' symbols, from the shipped pack.
        std::error_code ec;
        std::filesystem::copy(std::filesystem::path(QUORV_DIST) / "symbols" / "quorvgps.zip",
                              std::filesystem::path(carpeta_) / "symbols" / "quorvgps.zip", ec);
        Crea_DibCache();
    }
    void TearDown() override {
        Libera_DibCache();
        Intercambio_Libera();
        Dialogos::TearDown();
        ListaDatums().Vacia();
    }
    // The demo drive's five waypoints.
    void Lee_Demo(TBalizas& b) {
        DString error;
        ASSERT_TRUE(b.Lee(TStringNomFitx(QUORV_DIST "/maps/demo/demo_drive.gpx"), error, nullptr))
            << error.c_str();
        ASSERT_EQ(b.Num_Balizas(), 5);
    }
    TPDAUIEngineElementListBox* Lista(const char* nombre = "lstItems") {
        return dynamic_cast<TPDAUIEngineElementListBox*>(UI().TopPage()->FindElementByName(nombre, true));
    }
    std::vector<std::string> Filas(const char* nombre = "lstItems") {
        std::vector<std::string> r;
        TPDAUIEngineElementListBox* l = Lista(nombre);
        for (int i = 0; l && i < l->NumItems(); ++i)
            if (l->Item(i)->visible) r.push_back(l->Item(i)->label.c_str());
        return r;
    }
    // A tap in the middle of row i of the top page's list.
    void Toca_Fila(int i, const char* nombre = "lstItems") {
        TPDAUIEngineElementListBox* l = Lista(nombre);
        ASSERT_NE(l, nullptr);
        l->EnsureVisible(i);
        Avanza(20);
        const TRectIG s = l->GetScreenRect();
        const TRectIG r = l->ItemRect(i);
        const int x = s.left + (r.left + r.right) / 2, y = s.top + (r.top + r.bottom) / 2;
        Ventana().Entrada_Boton(0, true, x, y);
        Ventana().Entrada_Boton(0, false, x, y);
        Avanza(50);
    }

    TMotorListas* motor_listas_ = nullptr;
};
