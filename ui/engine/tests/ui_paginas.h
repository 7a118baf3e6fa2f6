// A page of coloured elements for the engine's tests on the harness, and the frame helpers they share.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/harness/golden_gtest.h"
#include "ui/harness/ui_harness.h"

// A filled rectangle that raises its command when tapped and counts its timer and long presses.
class TElementoColor : public TPDAUIEngineElement {
  public:
    TElementoColor(TColorIG c, const char* comando, int x, int y, int w, int h) : color(c) {
        onCommand = comando;
        left = x, top = y, width = w, height = h;
    }
    void Paint(IDC& dc, int, int) override {
        dc.SetBrush(color);
        dc.SetPen(color, 1, 0);
        dc.Rectangle(GetScreenRect());
    }
    void OnTimer() override { ++disparos; }
    bool OnLongPress(int x, int y, bool& handled) override {
        ++pulsaciones_largas;
        return TPDAUIEngineElement::OnLongPress(x, y, handled);
    }
    TColorIG color;
    int disparos = 0;
    int pulsaciones_largas = 0;
};

// A page filled with one colour holding its elements; it records the commands that reach it.
class TPaginaColores : public TPDAUIEngineElementPage {
  public:
    explicit TPaginaColores(TColorIG fondo, const char* nombre = "prueba") : fondo_(fondo) { name = nombre; }
    TElementoColor* Anyade(TColorIG c, const char* comando, int x, int y, int w, int h) {
        hijos.push_back(std::make_unique<TElementoColor>(c, comando, x, y, w, h));
        return hijos.back().get();
    }
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* n,
              TFicheroKVX* f = nullptr) override {
        TPDAUIEngineElementPage::Load(e, p, padre, n, f);
        for (auto& h : hijos) {
            const TRectIG r(h->left, h->top, h->width, h->height);
            h->Load(e, this, this, nullptr);
            h->left = r.left, h->top = r.top, h->width = r.right, h->height = r.bottom;
        }
    }
    void Paint(IDC& dc, int, int) override {
        dc.SetBrush(fondo_);
        dc.SetPen(fondo_, 1, 0);
        dc.Rectangle(TRectIG(left, top, left + width, top + height));
        for (auto& h : hijos) h->Paint(dc, left, top);
    }
    TPDAUIEngineElement* HitTest(int x, int y) override {
        if (x < left || x >= left + width || y < top || y >= top + height) return nullptr;
        for (auto& h : hijos)
            if (TPDAUIEngineElement* e = h->HitTest(x - left, y - top)) return e;
        return this;
    }
    TPDAUIEngineElement* FindById(int n) override {
        if (id == n) return this;
        for (auto& h : hijos)
            if (h->id == n) return h.get();
        return nullptr;
    }
    void CollectElements(VectorP<TPDAUIEngineElement>& lista, bool = false) override {
        for (auto& h : hijos) lista.Inserta(h.get());
    }
    void OnCommand(TPDAUIEngineCommand& c) override {
        comandos.push_back(c.command.c_str());
        remitentes.push_back(c.sender);
        if (c.command == "load") cargas++;
        else c.handled = true;
        if (!tomar) c.taken = false;
    }
    bool OnDoubleClick(int, int, int) override {
        ++dobles;
        return true;
    }
    bool tomar = true;
    int cargas = 0;
    int dobles = 0;
    std::vector<std::string> comandos;
    std::vector<TPDAUIEngineElement*> remitentes;
    std::vector<std::unique_ptr<TElementoColor>> hijos;

  private:
    TColorIG fondo_;
};

// The two-element page of the tests: red at (20, 20, 80 x 60), blue at (120, 200, 100 x 80), on grey.
inline std::unique_ptr<TPaginaColores> Pagina_Dos_Colores() {
    auto p = std::make_unique<TPaginaColores>(TColorIG(128, 128, 128), "principal");
    p->fullScreen = 1;
    p->left = 0, p->top = 0, p->width = 240, p->height = 320;
    p->Anyade(TColorIG(255, 0, 0), "rojo", 20, 20, 80, 60);
    p->Anyade(TColorIG(0, 0, 255), "azul", 120, 200, 100, 80);
    return p;
}

// The frame helpers are the harness's (ui/harness/golden_gtest.h).
