// What the user-interface tests share: fixtures read as text, a tree written as one line, and a
// test engine with an injected clock and recording hooks.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

inline std::string Lee_Fixture(const std::string& nombre) {
    std::ifstream f(std::string(QUORV_TEST_DATA) + "/layouts/" + nombre, std::ios::binary);
    EXPECT_TRUE(f.good()) << nombre;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// name, " @attribute" each, " 'text'" when there is one, " [children]" when there are.
inline std::string Arbol(const TPDAUIEngineXml& n) {
    std::string s = n.name.c_str();
    for (int i = 0; i < n.attributes.Num_Elem(); ++i) s += std::string(" @") + n.attributes.Elem(i)->c_str();
    if (!n.text.IsEmpty()) s += std::string(" '") + n.text.c_str() + "'";
    if (n.children.Num_Elem()) {
        s += " [";
        for (int i = 0; i < n.children.Num_Elem(); ++i) s += (i ? ", " : "") + Arbol(*n.children.Elem(i));
        s += "]";
    }
    return s;
}

// Parses a copy of the text (the reader writes into its buffer).
inline bool Parsea(TPDAUIEngineXml& raiz, const std::string& texto) {
    std::vector<char> b(texto.begin(), texto.end());
    b.push_back(0);
    return raiz.Parse(b.data());
}

// The test's clock, a base of the engine below so that it is set before the engine reads it.
struct TRelojPrueba {
    unsigned reloj = 5000;
};

// An engine without a window: what needs one does nothing.
class TMotorMinimo : public TPDAUIEngine {
  public:
    using TPDAUIEngine::TPDAUIEngine;
    void InvalidateElement(TPDAUIEngineElement*) override {}
    int RunModalLoop(int) override { return 1; }
    bool ShowErrorMessage(const DString&, const DString&) override { return false; }
    void Repaint(int) override {}
    void Reservado27() override {}
    bool HasHardwareKeyboard() override { return false; }
    bool HasHardwareKeyboardMultiplexed() override { return false; }
    bool HasHardwareMouse() override { return true; }
    bool HasHardwareMouseTouchScreen() override { return true; }
    bool HasHardwareMouseTouchScreenDouble() override { return false; }
    void SetWindowMode(int, bool) override {}
};

// An engine whose clock the test moves, recording repaints and sounds.
class TMotorPrueba : public TRelojPrueba, public TMotorMinimo {
  public:
    TMotorPrueba() : TMotorMinimo(&Reloj_Prueba, &reloj) {}
    void InvalidateElement(TPDAUIEngineElement* e) override { repintados.push_back(e); }
    void PlaySound(const DString& nombre, int, int) override { sonidos.push_back(nombre.c_str()); }
    void Avanza(unsigned ms) { reloj += ms; }

    std::vector<TPDAUIEngineElement*> repintados;
    std::vector<std::string> sonidos;

  private:
    static unsigned Reloj_Prueba(void* d) { return *static_cast<unsigned*>(d); }
};

// A plain element.
class TElementoPrueba : public TPDAUIEngineElement {
  public:
    void Paint(IDC&, int, int) override {}
};

struct TComandoVisto {
    std::string texto;
    int x, y, elapsed;
    TPDAUIEngineElement* sender;
};

// A page that takes every command, and answers for the elements it is given as its own.
class TPaginaPrueba : public TPDAUIEngineElementPage {
  public:
    void OnCommand(TPDAUIEngineCommand& c) override {
        comandos.push_back({c.command.c_str(), c.x, c.y, c.elapsed, c.sender});
        c.handled = true;
    }
    bool OnPointerDown(int x, int y, int kind, intptr_t, intptr_t) override {
        pulsaciones.push_back({x, y, kind});
        return true;
    }
    void CollectElements(VectorP<TPDAUIEngineElement>& lista, bool = false) override {
        for (auto* e : elementos) lista.Inserta(e);
    }
    std::vector<TComandoVisto> comandos;
    std::vector<std::vector<int>> pulsaciones;
    std::vector<TPDAUIEngineElement*> elementos;
};

// Bitmaps by name for the backgrounds; the manager owns them.
class TRecursosPrueba : public TPDAUIEngineResourceManager {
  public:
    TDibIG* GetBitmap(const DString& nombre) override {
        auto i = bitmaps.find(nombre.c_str());
        return i == bitmaps.end() ? nullptr : i->second.get();
    }
    TDibIG& Nuevo(const std::string& nombre) { return *(bitmaps[nombre] = std::make_unique<TDibIG>()); }
    std::map<std::string, std::unique_ptr<TDibIG>> bitmaps;
};
