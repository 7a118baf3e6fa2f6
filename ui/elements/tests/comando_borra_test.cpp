// Elements whose command's handler deletes them (a page rebuilding its keyboard after every key, a
// map page reloading its menus under a menu command): nothing of the element is touched after the
// command, and no later command of the same gesture is raised from it. ASan judges the first; the
// recorded commands the second.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/elements/button/button.h"
#include "ui/elements/list/listbox.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/tests/elementos_prueba.h"
#include "ui/elements/trackbar/trackbar.h"

namespace {

// Records every command and deletes its sender on "borra".
class TPaginaBorra : public TPDAUIEngineElementPage {
  public:
    void OnCommand(TPDAUIEngineCommand& c) override {
        comandos.push_back(c.command.c_str());
        if (c.command == "borra") RemoveChild(c.sender);
    }
    std::vector<std::string> comandos;
};

class UiComandoBorra : public UiElementosBase {};

}  // namespace

TEST_F(UiComandoBorra, AnElementDeletedByItsCommandIsNotTouchedAgain) {
    Arranca();
    struct Caso {
        const char* nombre;
        std::function<TPDAUIEngineElement*()> crea;
        std::function<void(TPDAUIEngineElement*)> gesto;
    };
    // A press and its release, the release only while the element lives.
    auto toca = [](TPDAUIEngineElement* e) {
        const std::shared_ptr<const bool> vivo = e->Testigo_Vida();
        bool h = false;
        e->OnPointerDown(5, 5, 0, 0, 0);
        if (*vivo) e->OnPointerUp(5, 5, 0, h);
    };
    auto tecla = [](int k) {
        return [k](TPDAUIEngineElement* e) {
            const std::shared_ptr<const bool> vivo = e->Testigo_Vida();
            bool h = false, s = false;
            e->OnKeyDown(k, h, s);
            if (*vivo) e->OnKeyUp(k, h, 0);
        };
    };
    const Caso casos[] = {
        {"button", [] { return new TPDAUIEngineElementButton(); }, toca},
        {"repeating button",
         [] {
             auto* b = new TPDAUIEngineElementButton();
             b->raiseMultipleCommandsWhenPressed = true;
             b->onMultipleCommandEnd = "fin";
             return b;
         },
         toca},
        {"menu item", [] { return new TPDAUIEngineElementMenuItem(); }, toca},
        {"repeating menu item",
         [] {
             auto* m = new TPDAUIEngineElementMenuItem();
             m->raiseMultipleCommandsWhenPressed = true;
             return m;
         },
         toca},
        {"track bar by key", [] { return new TPDAUIEngineElementTrackBar(); }, tecla(39)},
        {"list box by key",
         [] {
             auto* l = new TPDAUIEngineElementListBox();
             for (const char* t : {"a", "b", "c"}) {
                 TPDAUIEngineElementListBox::ListBoxItem it;
                 it.label = t;
                 l->InsertItem(&it);
             }
             l->onSelectedIndexChangedCommand = "borra";
             return l;
         },
         tecla(40)},
        {"list box by enter",
         [] {
             auto* l = new TPDAUIEngineElementListBox();
             TPDAUIEngineElementListBox::ListBoxItem it;
             it.label = "a";
             l->InsertItem(&it);
             l->selectedIndex = 0;
             return l;
         },
         tecla(13)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TPaginaBorra p;
        p.Load(&E(), nullptr, nullptr, nullptr);
        TPDAUIEngineElement* e = c.crea();
        e->onCommand = "borra";
        p.AddChild(e, nullptr, nullptr);
        e->SetBounds(0, 0, 40, 20);
        c.gesto(e);
        EXPECT_EQ(p.comandos, std::vector<std::string>{"borra"});
        EXPECT_EQ(p.GetNumChildren(), 0);
    }
}
