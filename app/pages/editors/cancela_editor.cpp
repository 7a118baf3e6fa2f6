#include "app/pages/editors/cancela_editor.h"

#include "app/dialogs/page_message_box.h"
#include "app/shell/zelnor_app.h"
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
