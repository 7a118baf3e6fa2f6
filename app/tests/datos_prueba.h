// What the data tree's and the property sheet's tests share: the list pages' fake seam, which also
// answers the hub's current element and records the sheet's answers, a loadable element of a
// test's own (its children and its load are the test's), and a GPX with waypoints and a route read
// through the exchange formats.
#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/data/page_arbol_datos.h"
#include "app/pages/data/page_properties.h"
#include "app/tests/listas_prueba.h"
#include "elements/ficheros/dialogo_fichero.h"
#include "elements/model/elemento_gps.h"

class TMotorDatos : public TMotorListas {
  public:
    TElementoGPS* Elemento_Actual() override { return actual; }
    // The viewer's element, the root of the main page's tree, when a test gives one.
    TElementoGPS* Elemento_Visor() override { return visor ? visor : TMotorListas::Elemento_Visor(); }
    TElementoGPS* visor = nullptr;
    // The data hub, when a test gives one.
    TDatos_QuorvGPS* Datos() override { return datos ? datos : TMotorListas::Datos(); }
    TDatos_QuorvGPS* datos = nullptr;
    void EndProperties(TElementoGPS* e, int r) override {
        llamadas.push_back("EndProperties " + std::to_string(r));
        respondido = e;
    }
    bool RefreshMenu() override { return false; }
    void Menu_Contextual_Elemento(uint32_t flags, TElementoGPS* e, TVectorComandas& l) override {
        llamadas.push_back("menu flags " + std::to_string(flags) + (e ? " element" : " none"));
        // The button bar's commands (flag 0x40), when a test gives them apart.
        const auto& lista = (flags & 0x40) && !botones.empty() ? botones : menu;
        for (const auto& [c, n] : lista) l.Anyade_Comanda(c, false, n.c_str());
    }
    std::vector<std::pair<int, std::string>> botones;  // command and name
    // A file field's request, as the file-format registry fills it for a track file.
    bool GetOpenDataCampo(int campo, TOpenFileNameQuorv& p) override {
        llamadas.push_back("GetOpenDataCampo " + std::to_string(campo));
        p.filtro = "Tracks|*.gpx;*.trk";
        p.carpeta_inicial = "/tracks";
        return true;
    }
    TElementoGPS* respondido = nullptr;
};

// An element whose children the test gives; loadable ones load and unload by their 0x4 bit.
class TNodoPrueba : public TElementoGPS {
  public:
    explicit TNodoPrueba(const char* n, bool cargable = false, TElementoGPS* padre = nullptr)
        : TElementoGPS(TOG_Contenedor, padre), cargable_(cargable) {
        nombre.Set_nom_total(n);
        // An element starts shown; a loadable one of a test starts unloaded.
        Set_Flag(TPageArbolDeDatos::kCargado, false);
    }
    void Nom__Elemento(DString& t) override { t = nombre.nom_total(); }
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) override {
        for (TElementoGPS* h : hijos) out.Inserta(h);
        return static_cast<int>(hijos.size());
    }
    bool Load_Modificable() override { return cargable_; }
    bool Load() override {
        Set_Flag(TPageArbolDeDatos::kCargado, true);
        ++cargas;
        return true;
    }
    bool UnLoad() override {
        Set_Flag(TPageArbolDeDatos::kCargado, false);
        ++descargas;
        return false;
    }
    std::vector<TElementoGPS*> hijos;
    int cargas = 0, descargas = 0;

  private:
    bool cargable_;
};

class Datos : public Listas {
  protected:
    std::unique_ptr<TMotorDialogos> Crea_Motor() override {
        auto m = std::make_unique<TMotorDatos>();
        motor_datos_ = m.get();
        motor_listas_ = m.get();
        return m;
    }
    // A GPX with three waypoints and a route of two points, read into exchange elements.
    void Lee_Gpx(TListaElementosIntercambio& l) {
        const std::string f = carpeta_ + "/walk.gpx";
        std::ofstream o(f);
        o << R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="43.7300" lon="7.4200"><name>Harbour</name></wpt>
  <wpt lat="43.7310" lon="7.4210"><name>Palace</name></wpt>
  <wpt lat="43.7320" lon="7.4220"><name>Garden</name></wpt>
  <rte><name>Coast</name>
    <rtept lat="43.7400" lon="7.4300"><name>Cape</name></rtept>
    <rtept lat="43.7410" lon="7.4310"><name>Beach</name></rtept>
  </rte>
</gpx>
)";
        o.close();
        DString error;
        ASSERT_TRUE(Lee_GPX_Elementos(TStringNomFitx(f.c_str()), l, error, nullptr, false)) << error.c_str();
        ASSERT_EQ(l.Num(), 2);
        // The waypoint list is the file's, as the data hub names what it opens.
        l.Elem(0)->nombre.Set_nom_total(f.c_str());
    }
    // The rows of the top page's tree, each as its level in blanks and its label; hidden rows skipped.
    std::vector<std::string> Arbol() {
        std::vector<std::string> r;
        TPDAUIEngineElementListBox* l = Lista();
        for (int i = 0; l && i < l->NumItems(); ++i)
            if (l->Item(i)->visible) r.push_back(std::string(static_cast<size_t>(l->Item(i)->level), ' ') + l->Item(i)->label.c_str());
        return r;
    }
    int Fila(const char* etiqueta) {
        TPDAUIEngineElementListBox* l = Lista();
        for (int i = 0; l && i < l->NumItems(); ++i)
            if (l->Item(i)->label == etiqueta) return i;
        return -1;
    }
    // The row selected and the page told, as a tap does before its command.
    void Selecciona(int i) {
        Lista()->selectedIndex = i;
        UI().TopPage()->RaiseCommand("listboxSelectedIndexChanged", 0, 0, false);
    }
    TPageArbolDeDatos* Abre_Arbol(TElementoGPS* raiz, int modo, bool con_ok = false, bool fila_raiz = false) {
        TPDAUIEngineElementPage* p = fabrica_.ArbolDeDatos(*app_, raiz, modo, nullptr, con_ok, DString(), fila_raiz);
        UI().ShowPage(p, nullptr);
        Avanza(50);
        return dynamic_cast<TPageArbolDeDatos*>(UI().TopPage());
    }

    TMotorDatos* motor_datos_ = nullptr;
};
