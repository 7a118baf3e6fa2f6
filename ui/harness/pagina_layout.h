// TPaginaLayout: a page that loads one layout of the skin by name, as an application page does, and
// records the commands that reach it; the harness, the screenshot tests and `quorv ui` show layouts
// through it.
#pragma once
#include <string>
#include <vector>

#include "ui/elements/page/page.h"

class TPaginaLayout : public TPDAUIEngineElementPage {
  public:
    explicit TPaginaLayout(std::string layout) : layout_(std::move(layout)) { name = layout_.c_str(); }
    void Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
              TFicheroKVX* flujo = nullptr) override {
        if (nodo || flujo) TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        else LoadPage(e, this, padre, layout_.c_str());
    }
    void OnCommand(TPDAUIEngineCommand& c) override {
        comandos.push_back(c.command.c_str());
        // "cancel" and "load" are the page's own; everything else the test or tool asked for.
        c.handled = c.command != "cancel" && c.command != "load";
    }
    const std::string& Layout() const { return layout_; }
    std::vector<std::string> comandos;

  private:
    std::string layout_;
};

// One line per element of the page, depth first: "DEPTH TAG ID X Y W H V" in screen pixels ("-" for
// an element without id, V 1 or 0); a scroll bar adds "POS MAX PAGE".
std::vector<std::string> Arbol_Elementos(TPDAUIEngineElementPage& pagina);
