// What the element tests share: an element with children of its own (a collection, a file when
// asked), language texts that show their section and line, and a fixture that starts the subsystem's
// globals afresh for every case.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/services/servicios.h"
#include "elements/elementos_inicio.h"
#include "elements/model/elemento_gps.h"
#include "elements/model/servicios_elementos.h"

// A collection element: owns its children, can refuse new ones, and can be a file of its own.
class TElemPrueba : public TElementoGPS {
  public:
    explicit TElemPrueba(int tipo = 3, TElementoGPS* padre = nullptr, const char* n = "")
        : TElementoGPS(tipo, padre) {
        nombre.Set_nom_total(n);
        if (padre) {
            if (auto* p = dynamic_cast<TElemPrueba*>(padre)) p->hijos.Inserta(this);
        }
    }
    bool IsFile() const override { return es_fichero; }
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams*) override {
        for (int i = 0; i < hijos.Num_Elem(); ++i) out.Inserta(hijos.Elem(i));
        return hijos.Num_Elem();
    }
    int TieneHijos() const override { return hijos.Num_Elem(); }
    bool Inserta_Hijo(TElementoGPS& h, TPosInsertaHijo pos, DString& error) override {
        if (rechaza) {
            error = "refused";
            return false;
        }
        hijos.Inserta(&h, pos.indice);
        h.SetPadre(this);
        return true;
    }
    bool Saca_Hijo(TElementoGPS& h) override {
        const int i = hijos.Indice(&h);
        if (i < 0 || no_suelta) return false;
        hijos.Elimina_Pos(i);
        return true;
    }
    int Tipo_Firma() const override { return firma; }
    bool Cancela_Firma(int modo) override {
        firma_cancelada = modo;
        return true;
    }

    VectorP<TElementoGPS> hijos{10, 10, true};
    bool es_fichero = false;
    bool rechaza = false;
    bool no_suelta = false;
    int firma = 0;
    int firma_cancelada = 0;
};

// Texts "<section> <line>", so that a test sees which line was asked.
class TIdiomaPrueba : public IServiciosIdioma {
  public:
    DString Texto(const char* seccion, int linea) override {
        if (std::string(seccion) == "Windows" && linea == 7) return DString("&Yes");
        if (std::string(seccion) == "Windows" && linea == 8) return DString("&No");
        DString t(seccion);
        t << " " << linea;
        return t;
    }
};

class ElementosPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        Elementos_Inicia();
        SetServiciosIdioma(&idioma_);
    }
    void TearDown() override {
        SetServiciosIdioma(nullptr);
        Elementos_Libera();
    }
    TIdiomaPrueba idioma_;
};
