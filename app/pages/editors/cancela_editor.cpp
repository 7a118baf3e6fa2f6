#include "app/pages/editors/cancela_editor.h"

#include <cstdlib>

#include "app/dialogs/page_message_box.h"
#include "app/shell/zelnor_app.h"
#include "ui/elements/box/box.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"

bool Cancela_Editor(TPDAUIEngineElementPage& pagina, TZelnorApp& app, TPDAUIEngineCommand& c,
                    bool modificado) {
    const DString& t = c.command;
    if (t == "cancel") {
        if (!modificado) {
            pagina.Close(0);
        } else {
            TPDAUIEngineCommand a(&pagina, "showCancelAdvice");
            pagina.OnCommand(a);
        }
    } else if (t == "showCancelAdvice") {
        const DString pregunta =
            pagina.engine ? pagina.engine->TranslateText(DString("{E318}")) : DString("{E318}");
        app.ShowMessageBox(pregunta.c_str(), "", 0x1004, 0, nullptr, "showCancelAdviceEnd");
    } else if (t == "showCancelAdviceEnd") {
        const auto* caja = dynamic_cast<const TPageMessageBox*>(c.sender);
        if (caja && caja->answer == TPageMessageBox::kSi) pagina.Close(0);
    } else {
        return false;
    }
    c.handled = true;
    return true;
}

bool Carga_Editor(TPDAUIEngineElementPage& pagina, TPDAUIEngine* e, TPDAUIEngineElementPage* p,
                  TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo, TFicheroKVX* flujo, const char* layout,
                  const char* filas, const char* plantilla, TPartesEditor& partes) {
    if (nodo || flujo) {
        pagina.TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return false;
    }
    pagina.LoadPage(e, &pagina, padre, layout);
    pagina.name = layout;
    partes.filas = dynamic_cast<TPDAUIEngineElementBox*>(pagina.FindElementByName(filas, true));
    partes.plantilla = pagina.FindElementByName(plantilla, true);
    partes.ok = pagina.FindElementByName("btnOk", true);
    if (!partes.filas || !partes.plantilla || !partes.ok) std::abort();
    // The template may be a child of the box it fills: it leaves it before the rows are built.
    partes.plantilla->visible = false;
    return true;
}
