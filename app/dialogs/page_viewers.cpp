#include "app/dialogs/page_viewers.h"

#include <cmath>

#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "platform/files.h"
#include "ui/elements/checkbox/check_box.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/list/listbox.h"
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
// The text of a file of the program folder, read by its full path; empty, with the reader's reason,
// when it cannot be read.
DString Texto_Programa(TPDAUIEngine* e, const DString& fichero, DString& error) {
    if (!e) return DString();
    DString ruta = plat::Carpeta_Programa().c_str();
    ruta << "/" << fichero;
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
    DString error;
    DString texto = Texto_Programa(engine, Fichero_Advice(app_.Engine().NomCurtIdioma2().c_str()), error);
    if (texto.IsEmpty()) {
        error = DString();
        texto = Texto_Programa(engine, DString("advice_en.txt"), error);
    }
    // Without a notice to read the page says why, and still closes normally.
    lblAdvice_->label = texto.IsEmpty() ? error : texto;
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

// ---- the picture viewer ------------------------------------------------------------------------------

DString Texto_Zoom(double zoom) {
    DString t;
    t << static_cast<int>(std::lround(zoom * 100.0)) << " %";
    return t;
}

TPageImageViewer::TPageImageViewer(TZelnorApp& app, const TStringNomFitx& fichero, const DString& titulo)
    : title(titulo), file(fichero), app_(app) {
    name = "pageImageViewer";
}

TPageImageViewer::~TPageImageViewer() = default;

void TPageImageViewer::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                            TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageImageViewer");
    name = "pageImageViewer";
    lblTitle_ = FindElementByName("lblTitle", true);
    imgImage_ = dynamic_cast<TPDAUIEngineElementImageZoomeableBox*>(FindElementByName("imgImage", true));
    lblZoom_ = FindElementByName("lblZoom", true);
    if (!lblTitle_ || !imgImage_ || !lblZoom_) std::abort();  // the skin's layout is wrong
    lblTitle_->label = title.IsEmpty() ? DString(file.nom_fitx_ext()) : title;
    DString ruta = file.nom_total();
    imgImage_->imageBitmap = resourceManager.GetBitmap(ruta);
    // A picture that does not decode shows the reader's reason where the zoom would be.
    if (!imgImage_->imageBitmap) {
        TDibIGformat prueba;
        DString error;
        if (prueba.Lee(ruta.c_str(), &error) || error.IsEmpty()) error = "{E360}";
        lblZoom_->label = error;
    }
    TranslateLabel();
}

bool TPageImageViewer::OnMouseWheel(int x, int y, int delta) {
    return imgImage_ ? imgImage_->OnMouseWheel(x, y, delta) : false;
}

bool TPageImageViewer::OnDoubleClick(int x, int y, int intervalo) {
    return imgImage_ ? imgImage_->OnMouseWheel(x, y, intervalo) : false;
}

void TPageImageViewer::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    if (t == "load") {
        Relayout();
        imgImage_->ZoomToFit();
        TPDAUIEngineCommand r(this, "refreshControls");
        OnCommand(r);
    } else if (t == "viewFull") {
        imgImage_->ZoomToFit();
    } else if (t == "viewOriginal") {
        imgImage_->ZoomActualSize();
    } else if (t == "zoomIn") {
        imgImage_->ZoomIn();
    } else if (t == "zoomOut") {
        imgImage_->ZoomOut();
    } else if (t == "refreshControls") {
        if (!imgImage_->imageBitmap) return;
        lblZoom_->label = Texto_Zoom(imgImage_->zoom);
        lblZoom_->Invalidate();
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the language chooser ----------------------------------------------------------------------------

TPageChooseLanguage::TPageChooseLanguage(TZelnorApp& app) : app_(app) {
    name = "pageChooseLanguage";
}

TPageChooseLanguage::~TPageChooseLanguage() = default;

void TPageChooseLanguage::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageChooseLanguage");
    name = "pageChooseLanguage";
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    btnOk_ = FindElementByName("btnOk", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    if (!lstItems_ || !btnOk_ || !btnCancel_) std::abort();  // the skin's layout is wrong
    initialIndex = -1;
    lstItems_->ClearItems();
    lstItems_->selectedIndex = -1;
    const int actual = Config_LeeInt("General", "num_idioma", -1);
    const int n = app_.Engine().GetIdioma_Count();
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElementListBox::ListBoxItem item;
        item.label = app_.Engine().GetIdioma_Name(i);
        item.image = resourceManager.GetBitmapCell(DString("languageFlags"), i, 32, 32, false);
        item.visible = !item.label.IsEmpty();
        item.hasCheckBox = true;
        if (i == actual) {
            item.checked = true;
            initialIndex = i;
        }
        lstItems_->InsertItem(&item);
    }
    lstItems_->selectedIndex = initialIndex;
    btnOk_->enabled = initialIndex >= 0;
    TranslateLabel();
    Relayout();
    if (initialIndex >= 0) lstItems_->EnsureVisible(initialIndex);
}

void TPageChooseLanguage::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    c.handled = true;
    const int fila = lstItems_->selectedIndex;
    const bool hay = lstItems_->Item(fila) != nullptr;
    if (t == "load") {
        if (hay) lstItems_->EnsureVisible(fila);
        Invalidate();
    } else if (t == "listBoxElementSelectedIndexChanged") {
        btnOk_->enabled = hay;
        for (int i = 0; i < lstItems_->NumItems(); ++i) lstItems_->Item(i)->checked = i == fila;
        Invalidate();
    } else if (t == "ok") {
        if (!hay) return;
        app_.Engine().CambiaIdioma(fila);
        Close(1);
    } else if (t == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
