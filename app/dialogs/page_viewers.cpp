#include "app/dialogs/page_viewers.h"

#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "platform/files.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/engine/engine/ui_engine.h"

// ---- the text viewer ---------------------------------------------------------------------------------

TPageTextViewer::TPageTextViewer(TZelnorApp& app, const DString& titulo, const DString& texto, bool con_signpost)
    : title(titulo), text(texto), signpost(con_signpost), app_(app) {
    name = "pageTextViewer";
}

TPageTextViewer::~TPageTextViewer() = default;

void TPageTextViewer::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageTextViewer");
    name = "pageTextViewer";
    boxContainer_ = FindElementByName("boxContainer", true);
    lblTitle_ = FindElementByName("lblTitle", true);
    lblText_ = FindElementByName("lblText", true);
    signpost_ = FindElementByName("usercontrolSignpost", true);
    if (!title.IsEmpty()) lblTitle_->label = title;
    lblText_->visible = !signpost;
    signpost_->visible = signpost;
    (signpost ? signpost_ : lblText_)->label = text;
    TranslateLabel();
}

bool TPageTextViewer::OnMouseWheel(int x, int y, int delta) {
    return boxContainer_ ? boxContainer_->OnMouseWheel(x, y, delta) : false;
}

void TPageTextViewer::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "cancel") Close(0);
    else if (c.command != "load") c.handled = false;
}

// ---- the advice page ---------------------------------------------------------------------------------

DString Fichero_Advice(const char* nombre_corto) {
    const std::string n = nombre_corto ? nombre_corto : "";
    bool valido = !n.empty();
    for (char ch : n)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-'))
            valido = false;
    DString f = "advice_";
    f << (valido ? n.c_str() : "en") << ".txt";
    return f;
}

TPageAdvice::TPageAdvice(TZelnorApp& app) : app_(app) {
    name = "pageAdvice";
}

TPageAdvice::~TPageAdvice() = default;

namespace {
// The text of a file of the program folder, read by its full path; empty when it cannot be read.
DString Texto_Programa(TPDAUIEngine* e, const DString& fichero) {
    if (!e) return DString();
    DString ruta = plat::Carpeta_Programa().c_str();
    ruta << "/" << fichero;
    DString error;
    return e->resourceManager.LoadTextResource(ruta, error);
}
}  // namespace

void TPageAdvice::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                       TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageAdvice");
    name = "pageAdvice";
    lblTitle_ = FindElementByName("lblTitle", true);
    lblAdvice_ = FindElementByName("lblAdvice", true);
    chkCheckBox_ = FindElementByName("chkCheckBox", true);
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    DString texto = Texto_Programa(engine, Fichero_Advice(app_.Engine().NomCurtIdioma2().c_str()));
    if (texto.IsEmpty()) texto = Texto_Programa(engine, DString("advice_en.txt"));
    lblAdvice_->label = texto;
    if (auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(chkCheckBox_))
        chk->checked = !Config_LeeBool("Windows", "Show_Warning", true);
    TranslateLabel();
}

void TPageAdvice::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "ok") {
        auto* chk = dynamic_cast<TPDAUIEngineElementCheckBox*>(chkCheckBox_);
        Config_EscribeBool("Windows", "Show_Warning", !(chk && chk->checked));
        answer = "ok";
        Close(1);
    } else if (c.command == "cancel") {
        answer = "cancel";
        Close(0);
    } else if (c.command != "load") {
        c.handled = false;
    }
}
