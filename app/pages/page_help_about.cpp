/*
 * Shows the program's picture, version and notices on one page and a text dump of the UI engine on
 * the other. The about page picks its picture in Load, and SetBounds then sizes the picture's
 * element from the bitmap set as its normal background, so a picture must be in place before the
 * layout for its proportions to count. The detail commands swap that same background. The status
 * page builds its report once, in Load, through a static function that needs only the engine.
 */
#include "app/pages/page_help_about.h"

#include <vector>

#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "platform/files.h"
#include "ui/elements/box/box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

TPDAUIEngineBackground& Fondo(TPDAUIEngineElement* e, int estado) {
    return e->backgrounds[estado];
}

// Gives the normal and the pressed state the same picture, so a press doesn't change what is seen.
// The source rectangle is the whole bitmap, whose size is read here: b must not be null.
void Pon_Fondo(TPDAUIEngineElement* e, TDibIG* b, const DString& nombre, int tipo) {
    for (int estado : {kEstadoNormal, kEstadoPressed}) {
        TPDAUIEngineBackground& f = Fondo(e, estado);
        f.kind = tipo;
        f.imageName = nombre;
        f.bitmap = b;
        f.sourceX = f.sourceY = 0;
        f.sourceWidth = b->Width();
        f.sourceHeight = b->AHeight();
    }
}

// The pages a page holds in its frames (the main page's map page), depth first.
void Paginas_Dentro(TPDAUIEngineElement* e, std::vector<TPDAUIEngineElementPage*>& r) {
    // A null element ends the loop at once. The starting element itself is not added, only the
    // pages below it, each one before the pages it holds.
    for (int i = 0; e && i < e->GetNumChildren(); ++i) {
        TPDAUIEngineElement* h = e->GetChildAt(i);
        if (auto* p = dynamic_cast<TPDAUIEngineElementPage*>(h)) r.push_back(p);
        Paginas_Dentro(h, r);
    }
}

}  // namespace

// ---- about -----------------------------------------------------------------------------------------

TPageHelpAbout::TPageHelpAbout(TZelnorApp& app) : app_(app) { name = "pageHelpAbout"; }

DString TPageHelpAbout::Fichero_Licencias() {
    return DString((plat::Carpeta_Programa() + "/licenses.txt").c_str());
}

void TPageHelpAbout::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                          TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageHelpAbout");
    name = "pageHelpAbout";
    version_ = FindElementByName("lblVersion", true);
    imagen_ = FindElementByName("boxImage", true);
    // A picture set by the layout wins: the splash is used only when the normal state has no
    // background.
    if (imagen_ && engine && Fondo(imagen_, kEstadoNormal).kind == kFondoNinguno) {
        const DString ruta = app_.SplashImagePath();
        TDibIG* b = ruta.IsEmpty() ? nullptr : resourceManager.GetBitmap(ruta);
        if (b) {
            const TPDAUIEngineSkinSettings& s = engine->skinSettings;
            // Centred only when the bitmap is smaller than the skin both ways and the scale is at
            // most 1.5. On an 800 x 480 skin at scale 1 a 400 x 300 picture is centred; at scale
            // 2, or with a width of exactly 800, it takes the other kind.
            const bool centrada = s.scale <= 1.5f && b->Width() < s.width && b->AHeight() < s.height;
            Pon_Fondo(imagen_, b, ruta, centrada ? kFondoCentrado : kFondoBitmap);
        }
    }
    DString v = "v. ";
    v << app_.Version();
    const DString extra = app_.Engine().Version_Extra();
    if (!extra.IsEmpty()) v << "        " << extra;
    Pon_Texto(version_, v);
}

// Fits the picture into the page without distorting it. A landscape page starts from the full
// height, the others from the full width, and the other side is used when the result would stick
// out. An 800 x 400 bitmap has ratio 2: on a 600 x 500 page the height gives 1000 x 500, too wide,
// so it becomes 600 x 300; on a 480 x 800 page it is 480 x 240.
void TPageHelpAbout::SetBounds(int x, int y, int w, int h) {
    TDibIG* b = imagen_ ? Fondo(imagen_, kEstadoNormal).bitmap : nullptr;
    // A missing bitmap or a height of 0 gives ratio 0, which skips the fitting and avoids a
    // division by zero.
    const double ratio = b && b->AHeight() > 0 ? static_cast<double>(b->Width()) / b->AHeight() : 0;
    if (b && ratio > 0 && h > 0) {
        int iw = 0, ih = 0;
        if (h < w) {
            ih = h;
            iw = static_cast<int>(h * ratio);
            if (iw > w) {
                iw = w;
                ih = static_cast<int>(w / ratio);
            }
        } else {
            iw = w;
            ih = static_cast<int>(w / ratio);
            if (ih > h) {
                ih = h;
                iw = static_cast<int>(h * ratio);
            }
        }
        // Equal minimum and maximum pin the element to this size. They are set before the base
        // class's SetBounds, which is given the new page bounds.
        imagen_->minimumWidth = imagen_->maximumWidth = iw;
        imagen_->minimumHeight = imagen_->maximumHeight = ih;
    }
    TPDAUIEngineElementBox::SetBounds(x, y, w, h);
}

// Whatever the key, its release closes the page.
bool TPageHelpAbout::OnKeyUp(int, bool& handled, unsigned) {
    Close(1);
    handled = true;
    return true;
}

// Swaps the picture and keeps the background's kind, so a centred splash gives a centred detail.
// If the bitmap isn't found, the present picture stays.
void TPageHelpAbout::Pon_Imagen(const char* nombre) {
    if (imagen_)
        if (TDibIG* b = resourceManager.GetBitmap(DString(nombre)))
            Pon_Fondo(imagen_, b, DString(nombre), Fondo(imagen_, kEstadoNormal).kind == kFondoNinguno
                                                         ? kFondoBitmap
                                                         : Fondo(imagen_, kEstadoNormal).kind);
    Invalidate();
}

void TPageHelpAbout::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
    } else if (c.command == "showDetail1") {
        Pon_Imagen("pageHelpAboutDetail1");
    } else if (c.command == "showDetail2") {
        Pon_Imagen("pageHelpAboutDetail2");
    } else if (c.command == "showCredits") {
        // By its full path: the notices are the program's, never a skin's.
        DString fichero = Fichero_Licencias(), error;
        const DString texto = resourceManager.LoadTextResource(fichero, error);
        // Without an engine there is no translation, and the title is the bare id.
        const DString titulo = engine ? engine->TranslateText(DString("{H595}")) : DString("{H595}");
        app_.ShowText(texto.c_str(), titulo.c_str(), 1);
    } else if (c.command == "cancel") {
        // Closes with 1, the same result as a key.
        Close(1);
    } else {
        c.handled = false;
    }
}

// ---- the UI engine's status ------------------------------------------------------------------------------

TPageUIEngineStatus::TPageUIEngineStatus(TZelnorApp& app) : app_(app) { name = "pageUIEngineStatus"; }

void TPageUIEngineStatus::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    (void)app_;
    LoadPage(e, this, padre, "pageUIEngineStatus");
    name = "pageUIEngineStatus";
    mensaje_ = FindElementByName("lblMessage", true);
    // The text is a snapshot: it isn't written again while the page is open.
    if (engine) Pon_Texto(mensaje_, Informe(*engine));
}

DString TPageUIEngineStatus::Informe(TPDAUIEngine& e) {
    DString t = "PDAUIEngine\n";
    // Writes the label and returns the report itself, so the value is appended right after it. The
    // helpers below all go through it, and the lines come out in the order of the calls.
    auto linea = [&t](const char* etiqueta) -> DString& { return t << "* " << etiqueta << ": "; };
    auto entero = [&](const char* n, int64_t v) { linea(n) << v << "\n"; };
    auto real = [&](const char* n, double v) { linea(n) << v << "\n"; };
    auto texto = [&](const char* n, const DString& v) { linea(n) << v << "\n"; };
    const TPDAUIEngineSkinSettings& s = e.skinSettings;
    entero("GetDebugMemoryUsed", static_cast<int64_t>(e.GetDebugMemoryUsed()));
    // Comparing with 0 prints the flag as 0 or 1, whatever non-zero value it holds.
    entero("shutingDown", e.shuttingDown != 0);
    entero("windowStatus", e.windowMode);
    entero("debug", s.debug != 0);
    entero("width", s.width);
    entero("height", s.height);
    real("scale", s.scale);
    entero("idLang", s.idLang);
    entero("bpp", s.bpp);
    real("ppi", s.ppi);
    real("ppiDefault", s.ppiDefault);
    entero("autoScalePPI", s.autoScalePPI != 0);
    entero("autoScaleRes", s.autoScaleRes != 0);
    entero("landscape", s.landscape != 0);
    entero("rtl", s.rtl != 0);
    entero("rotation", s.rotation);
    entero("fontManager Memory used", static_cast<int64_t>(e.fontManager.GetMemoryUsed()));

    t << "\nPAGES\n";
    // These are the resources of the engine's own manager; the pages' managers are counted one by
    // one below.
    linea("resources") << e.resourceManager.GetCount() << " res (" << e.resourceManager.GetMemoryUsed() << " bytes)\n";
    for (int i = 0; i < e.NumPages(); ++i) {
        TPDAUIEngineElementPage* p = e.PageAt(i);
        if (!p) continue;
        // The totals start with the page's own resources and the pages inside it are added. A host
        // with 10 resources and 1000 bytes that frames a page with 5 and 500 gives one line of 15
        // and 1500.
        int64_t cuenta = p->resourceManager.GetCount(), bytes = p->resourceManager.GetMemoryUsed();
        // A page hosted in a frame (the main page's map page) counts with its host.
        std::vector<TPDAUIEngineElementPage*> dentro;
        Paginas_Dentro(p, dentro);
        for (TPDAUIEngineElementPage* d : dentro) {
            cuenta += d->resourceManager.GetCount();
            bytes += d->resourceManager.GetMemoryUsed();
        }
        // The lower case is applied to a local string, for the report only.
        DString nombre = p->name;
        nombre.A_Minusculas();
        t << "* " << nombre << ": " << cuenta << " res (" << bytes << " bytes)\n";
    }

    t << "\nSKIN\n";
    texto("name", s.name);
    texto("theme", s.theme);
    texto("theme2", s.theme2);
    entero("version", s.version);
    texto("title", s.title);
    texto("author", s.author);
    texto("bitmapExtension", s.bitmapExtension);
    texto("defaultSkinName", s.defaultSkinName);
    texto("defaultSkinTheme", s.defaultSkinTheme);
    texto("embeddedFontNames", s.embeddedFontNames);
    texto("fontName", s.fontName);
    entero("fontSizeIncrement", s.fontSizeIncrement);
    entero("fontSizeIncrementRTL", s.fontSizeIncrementRTL);
    entero("requiredVersion", s.requiredVersion);

    t << "\nCAPABILITIES\n";
    entero("HasHardwareKeyboard", e.HasHardwareKeyboard());
    entero("HasHardwareKeyboardMultiplexed", e.HasHardwareKeyboardMultiplexed());
    entero("HasHardwareMouse", e.HasHardwareMouse());
    entero("HasHardwareMouseTouchScreen", e.HasHardwareMouseTouchScreen());
    entero("HasHardwareMouseTouchScreenDouble", e.HasHardwareMouseTouchScreenDouble());
    entero("IsOpenGlRequired", e.IsOpenGlRequired());
    entero("CanCalibrateTouchScreen", e.CanCalibrateTouchScreen());

    t << "\nPATHS\n";
    texto("skinsPath", e.skinsPath);
    texto("soundsPath", e.soundsPath);
    texto("tempPath", e.tempPath);
    return t;
}

void TPageUIEngineStatus::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") {
    } else if (c.command == "cancel") {
        // Closes with 0, where the about page gives 1.
        Close(0);
    } else {
        c.handled = false;
    }
}
