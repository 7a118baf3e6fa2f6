/*
 * Implements the behaviour shared by the user-interface elements: loading, measuring, event
 * routing, commands and the tag factory. CreateByTag makes an element, Load fills it from a layout
 * node or a compiled record, and the parent then places it with SetBounds in the parent's
 * coordinates. Events that an element does not consume climb the parent chain, and RaiseCommand
 * sends commands up the same way. Engine and page are borrowed pointers that Detach clears.
 * WriteCompiled and LeeCompilado must keep the same field order.
 */
#include "ui/engine/elements/element.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"

#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

// The position in the table is the returned value, so End gives 2 and the order of the words must
// not change. The comparison is case sensitive; null, empty or unknown text gives -1, which
// LeeNodo takes as leave the current value.
int PDAUIEngineAlignDeTexto(const char* t) {
    static const char* const kPalabras[] = {"Start", "Center", "End", "Stretch", "Auto", "AutoInvert"};
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(t ? t : "", kPalabras[i]) == 0) return i;
    return -1;
}

TPDAUIEngineElement::TPDAUIEngineElement() {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    maximumHeight = maximumWidth = PDAUIEngineEscala(5000, s);
    for (int i = 0; i < kNumEstados; ++i) foregrounds[i] = TColoresIG::F_Black();
    // Must come after the loop, which has just made the disabled state black too.
    foregrounds[kEstadoDisabled] = TColoresIG::F_Gray();
}

TPDAUIEngineElement::~TPDAUIEngineElement() {
    // The flag outlives the element through shared ownership, so Lanza_Comando can still read it
    // after the element has been destroyed by its own command.
    if (vida_) *vida_ = false;
    // Needs engine to unregister the timer, so it runs before the pointer is cleared.
    StopTimer();
    engine = nullptr;
    page = nullptr;
}

// Picks one source: the compiled record when a stream is given, else the layout node, else just a
// default font. Padding correction, the image lookup and the theme colours follow for all three,
// because they depend on values that the source has set.
void TPDAUIEngineElement::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    engine = e;
    page = p;
    parent = padre;
    if (engine) {
        ++engine->elementCounter;
        // A counter of 7 gives id 1007. CreateByTag advances the same counter, so the ids of
        // consecutive elements need not be consecutive.
        id = engine->elementCounter + 1000;
    }
    const float s = GetPDAUIEngineSkinSettings()->scale;
    if (flujo) {
        // The record is read without access to the page, so backgrounds come back with a picture
        // name and the bitmaps are looked up right after.
        LeeCompilado(*flujo, s);
        if (page)
            for (auto& b : backgrounds)
                if (!b.imageName.IsEmpty()) b.bitmap = page->resourceManager.GetBitmap(b.imageName);
    } else if (nodo) {
        LeeNodo(*nodo, s);
    } else {
        font.CreateFont(nullptr);
    }
    // With the flag set, one factor of the scale is taken out again. At scale 2 a padding of 4
    // becomes 8 as shorthand and 16 after the read of its side; dividing by 2 brings it back to 8.
    if (s > 1.0f && avoidPaddingRescale) {
        padding.left = static_cast<int>(static_cast<float>(padding.left) / s);
        padding.top = static_cast<int>(static_cast<float>(padding.top) / s);
        padding.right = static_cast<int>(static_cast<float>(padding.right) / s);
        padding.bottom = static_cast<int>(static_cast<float>(padding.bottom) / s);
    }
    if (!image.IsEmpty()) imageBitmap = page ? page->resourceManager.GetBitmap(image) : nullptr;
    // While skins are being compiled the colours stay as the layout gave them, so the record
    // written from this element is not tied to the current theme.
    if (!(engine && engine->compilingSkins)) PasaColores();
}

namespace {

int Medida(const TPDAUIEngineXml& n, const char* atributo, int defecto, float escala) {
    return PDAUIEngineMedida(n.GetAttributeInt(atributo, defecto, escala));
}

}  // namespace

void TPDAUIEngineElement::LeeNodo(TPDAUIEngineXml& n, float s) {
    name = n.GetAttribute("id", name.c_str());
    left = Medida(n, "left", left, s);
    top = Medida(n, "top", top, s);
    width = Medida(n, "width", width, s);
    height = Medida(n, "height", height, s);

    // The shorthands are scaled here and each side again by its own read; skins are made so.
    const int p = n.GetAttributeInt("padding", -1, 1.0f);
    if (p != -1) padding.left = padding.top = padding.right = padding.bottom = padding.inner = PDAUIEngineMedida(PDAUIEngineEscala(p, s));
    padding.top = Medida(n, "paddingTop", padding.top, s);
    padding.left = Medida(n, "paddingLeft", padding.left, s);
    padding.right = Medida(n, "paddingRight", padding.right, s);
    padding.bottom = Medida(n, "paddingBottom", padding.bottom, s);
    padding.inner = Medida(n, "paddingInner", padding.inner, s);
    // Read at scale 1 so that the default of -1, which stands for an absent attribute, comes back
    // unchanged; the scale is applied once a value is known to exist.
    const int m = n.GetAttributeInt("margin", -1, 1.0f);
    if (m != -1) margin.left = margin.top = margin.right = margin.bottom = PDAUIEngineMedida(PDAUIEngineEscala(m, s));
    margin.top = Medida(n, "marginTop", margin.top, s);
    margin.left = Medida(n, "marginLeft", margin.left, s);
    margin.right = Medida(n, "marginRight", margin.right, s);
    margin.bottom = Medida(n, "marginBottom", margin.bottom, s);

    // Disabled, pressed and focus start as copies of the normal border, and hover as a copy of
    // focus, before their own attributes are parsed over them. Normal must therefore be finished
    // first, and focus before hover: a layout that gives just borderFocus gets the same border on
    // hover.
    borders[kEstadoNormal].Parse(n.GetAttribute("border", ""));
    borders[kEstadoDisabled] = borders[kEstadoNormal];
    borders[kEstadoDisabled].Parse(n.GetAttribute("borderDisabled", ""));
    borders[kEstadoPressed] = borders[kEstadoNormal];
    borders[kEstadoPressed].Parse(n.GetAttribute("borderPressed", ""));
    borders[kEstadoFocus] = borders[kEstadoNormal];
    borders[kEstadoFocus].Parse(n.GetAttribute("borderFocus", ""));
    borders[kEstadoHover] = borders[kEstadoFocus];
    borders[kEstadoHover].Parse(n.GetAttribute("borderHover", ""));

    const DString fg = n.GetAttribute("foreground", "");
    if (!fg.IsEmpty()) {
        TColorIG c;
        c.DecodeFromString(fg.c_str(), nullptr);
        // Covers the disabled state as well, so the gray default is lost unless foregroundDisabled
        // is also given.
        for (auto& f : foregrounds) f = c;
    }
    struct TPorEstado {
        const char* atributo;
        int estado;
    };
    static const TPorEstado kForegrounds[] = {{"foregroundDisabled", kEstadoDisabled},
                                              {"foregroundPressed", kEstadoPressed},
                                              {"foregroundFocus", kEstadoFocus},
                                              {"foregroundHover", kEstadoHover}};
    // Runs after the general colour so that a state's own colour wins. Unlike borders and
    // backgrounds, hover takes nothing from focus here.
    for (const auto& f : kForegrounds) {
        const DString v = n.GetAttribute(f.atributo, "");
        if (!v.IsEmpty()) foregrounds[f.estado].DecodeFromString(v.c_str(), nullptr);
    }

    TPDAUIEngineResourceManager* recursos = page ? &page->resourceManager : nullptr;
    // The same inheritance as the borders, with the same need for this order. Pictures are
    // resolved through the page's resource manager, or with a null manager when the element has no
    // page.
    backgrounds[kEstadoNormal].Parse(n.GetAttribute("background", ""), recursos);
    backgrounds[kEstadoPressed] = backgrounds[kEstadoNormal];
    backgrounds[kEstadoPressed].Parse(n.GetAttribute("backgroundPressed", ""), recursos);
    backgrounds[kEstadoDisabled] = backgrounds[kEstadoNormal];
    backgrounds[kEstadoDisabled].Parse(n.GetAttribute("backgroundDisabled", ""), recursos);
    backgrounds[kEstadoFocus] = backgrounds[kEstadoNormal];
    backgrounds[kEstadoFocus].Parse(n.GetAttribute("backgroundFocus", ""), recursos);
    backgrounds[kEstadoHover] = backgrounds[kEstadoFocus];
    backgrounds[kEstadoHover].Parse(n.GetAttribute("backgroundHover", ""), recursos);

    const DString atajo = n.GetAttribute("shortcut", "");
    if (!atajo.IsEmpty()) shortcut.Parse(atajo);

    // A missing attribute falls back to the member's current value, so what a constructor chose,
    // such as a splitter being focusable, survives a layout that does not mention it.
    visible = n.GetAttributeBool("visible", visible);
    enabled = n.GetAttributeBool("enabled", enabled);
    isFocusable = n.GetAttributeBool("isFocusable", isFocusable);
    isClickable = n.GetAttributeBool("isClickable", isClickable);
    minimumHeight = n.GetAttributeInt("minimumHeight", minimumHeight, s);
    minimumWidth = n.GetAttributeInt("minimumWidth", minimumWidth, s);
    maximumHeight = n.GetAttributeInt("maximumHeight", maximumHeight, s);
    maximumWidth = n.GetAttributeInt("maximumWidth", maximumWidth, s);
    // Flex and the spans are counts, not pixels, hence the scale of 1.
    flex = n.GetAttributeInt("flex", flex, 1.0f);
    colspan = n.GetAttributeInt("colspan", colspan, 1.0f);
    rowspan = n.GetAttributeInt("rowspan", rowspan, 1.0f);
    const int a = PDAUIEngineAlignDeTexto(n.GetAttribute("align", "").c_str());
    if (a >= 0) align = a;
    const int k = PDAUIEngineAlignDeTexto(n.GetAttribute("pack", "").c_str());
    if (k >= 0) pack = k;
    label = n.GetAttribute("label", label.c_str());
    onCommand = n.GetAttribute("onCommand", onCommand.c_str());
    onCommandSound = n.GetAttribute("onCommandSound", onCommandSound.c_str());
    onContextMenuCommand = n.GetAttribute("onContextMenuCommand", onContextMenuCommand.c_str());
    timerInterval = static_cast<unsigned>(n.GetAttributeInt("timerInterval", static_cast<int>(timerInterval), 1.0f));

    font.bold = n.GetAttributeBool("fontBold", font.bold);
    font.italic = n.GetAttributeBool("fontItalic", font.italic);
    font.underline = n.GetAttributeBool("fontUnderline", font.underline);
    font.upperCase = n.GetAttributeBool("fontUpperCase", font.upperCase);
    font.lowerCase = n.GetAttributeBool("fontLowerCase", font.lowerCase);
    font.simplify = n.GetAttributeBool("fontSimplifyCharacters", font.simplify);
    font.bordered = n.GetAttributeBool("fontBordered", font.bordered);
    font.shadowed = n.GetAttributeBool("fontShadowed", font.shadowed);
    font.richText = n.GetAttributeBool("fontRichText", font.richText);
    font.ellipsisPadding = static_cast<int16_t>(n.GetAttributeInt("fontPaddingEllipsis", font.ellipsisPadding, 1.0f));
    font.faceName = n.GetAttribute("fontName", font.faceName.c_str());
    const TPDAUIEngineSkinSettings* ajustes = GetPDAUIEngineSkinSettings();
    // The skin's increments are added after scaling. A size of 10 at scale 1 with an increment of
    // 2 becomes 12, and a further right-to-left increment of 1 makes it 13.
    font.size = n.GetAttributeInt("fontSize", font.size, s) + ajustes->fontSizeIncrement;
    if (ajustes->rtl) font.size += ajustes->fontSizeIncrementRTL;
    font.orientation = static_cast<int16_t>(n.GetAttributeInt("fontOrientation", font.orientation, 1.0f));
    image = n.GetAttribute("image", image.c_str());
    font.CreateFont(nullptr);
    // The default is empty instead of the current value, so loading a node without this attribute
    // clears clase, the text that FindByName compares.
    clase = n.GetAttribute("class", "");
    allowMouseDownAfterPopupClose = n.GetAttributeBool("allowMouseDownAfterPopupClose", allowMouseDownAfterPopupClose);
    avoidPaddingRescale = n.GetAttributeBool("avoidPaddingRescale", avoidPaddingRescale);
}

// Applies the theme's rules to the colours in place, under the name of the page's layout, or an
// empty name without a page. A second call would start from colours already converted, so Load
// makes one call at its end.
void TPDAUIEngineElement::PasaColores() {
    const TPDAUIEngineTheme& tema = GetPDAUIEngineSkinSettings()->themeObject;
    static const DString kVacio;
    const DString& layout = page ? page->layoutName : kVacio;
    static const int kOrden[] = {kEstadoNormal, kEstadoHover, kEstadoFocus, kEstadoDisabled, kEstadoPressed};
    for (int e : kOrden) tema.ApplyColorRules(foregrounds[e], layout);
    for (int e : kOrden) tema.ApplyColorRules(borders[e].colour, layout);
    for (int e : kOrden)
        if (backgrounds[e].kind == kFondoColor) tema.ApplyColorRules(backgrounds[e].colour, layout);
}

// Content adds nothing here and the width argument is ignored. Padding of 4 above and below with a
// border of 1 gives 10; a minimum of 20 raises that to 20. The maximum is applied last and wins if
// it is below the minimum.
int TPDAUIEngineElement::GetPreferredHeight(int) {
    int h = padding.top + 2 * borders[kEstadoNormal].width + padding.bottom;
    if (h < minimumHeight) h = minimumHeight;
    return h > maximumHeight ? maximumHeight : h;
}

int TPDAUIEngineElement::GetPreferredWidth(int) {
    int w = padding.left + 2 * borders[kEstadoNormal].width + padding.right;
    if (w < minimumWidth) w = minimumWidth;
    return w > maximumWidth ? maximumWidth : w;
}

void TPDAUIEngineElement::SetBounds(int l, int t, int w, int h) {
    left = l;
    top = t;
    // One negative dimension empties both, so the element occupies no area and HitTest cannot
    // match it.
    if (w < 0 || h < 0) w = h = 0;
    width = w;
    height = h;
}

// The point is in the parent's coordinates, and the far edges are outside: left 10 with width 5
// matches x from 10 to 14. An element that is not clickable gives null, so the caller can go on
// looking.
TPDAUIEngineElement* TPDAUIEngineElement::HitTest(int x, int y) {
    if (x >= left && x < left + width && y >= top && y < top + height && isClickable) return this;
    return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::FindById(int n) { return id == n ? this : nullptr; }

// Matches clase, not name. Null is treated as empty text and so matches an element without a
// class.
TPDAUIEngineElement* TPDAUIEngineElement::FindByName(const char* t) { return clase == (t ? t : "") ? this : nullptr; }

// Searches the parent's children for this element, which takes time proportional to their number.
// Null means no parent, a parent that is not a box, or the last position.
TPDAUIEngineElement* TPDAUIEngineElement::GetNextSibling() {
    if (!parent || parent->GetLayoutKind() == kNoEsBox) return nullptr;
    const int n = parent->GetNumChildren();
    for (int i = 0; i < n; ++i)
        if (parent->GetChildAt(i) == this) return i + 1 < n ? parent->GetChildAt(i + 1) : nullptr;
    return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::GetPreviousSibling() {
    if (!parent || parent->GetLayoutKind() == kNoEsBox) return nullptr;
    const int n = parent->GetNumChildren();
    for (int i = 0; i < n; ++i)
        if (parent->GetChildAt(i) == this) return i > 0 ? parent->GetChildAt(i - 1) : nullptr;
    return nullptr;
}

void TPDAUIEngineElement::CollectElements(VectorP<TPDAUIEngineElement>&, bool) {}

void TPDAUIEngineElement::CollectAncestors(VectorP<TPDAUIEngineElement>& lista) {
    lista.Inserta(this);
    if (parent) parent->CollectAncestors(lista);
}

TRectIG TPDAUIEngineElement::GetScreenRect() {
    TRectIG r(left, top, left + width, top + height);
    // The bounds of a popup are already in screen coordinates, so the climb stops there; adding
    // the parent's origin would displace it.
    if (!parent || IsPopup()) return r;
    const TRectIG p = parent->GetScreenRect();
    r.left += p.left;
    r.right += p.left;
    r.top += p.top;
    r.bottom += p.top;
    return r;
}

TRectIG TPDAUIEngineElement::GetScreenRECT() { return GetScreenRect(); }

TPDAUIEngineElementPage* TPDAUIEngineElement::GetPage() {
    // A page with a parent is hosted inside another one, so the search goes on outwards until it
    // reaches the root page, where popups and focus are kept.
    if (page && page->parent) return page->parent->GetPage();
    return page;
}

bool TPDAUIEngineElement::OnPointerEnter(int x, int y, int kind) {
    if (enabled && isFocusable) {
        hover = true;
        Invalidate();
        return true;
    }
    // Adding left and top turns local coordinates into the parent's: x 3 in an element at left 20
    // becomes 23. The other pointer handlers climb in the same way.
    return parent ? parent->OnPointerEnter(x + left, y + top, kind) : false;
}

bool TPDAUIEngineElement::OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) {
    // Focus moves before the command is looked at, so a focusable element without a command takes
    // the focus too while its press climbs to the parent.
    if (isFocusable && page && page->focused != this) page->SetFocus(this, 0);
    if (!onCommand.IsEmpty() && kind == 0) {
        pressed = 1;
        Invalidate();
        return true;
    }
    return parent ? parent->OnPointerDown(x + left, y + top, kind, e1, e2) : false;
}

bool TPDAUIEngineElement::OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) {
    return parent ? parent->OnPointerMove(x + left, y + top, kind, handled, e1, e2) : false;
}

bool TPDAUIEngineElement::OnMouseWheel(int x, int y, int delta) {
    return parent ? parent->OnMouseWheel(x + left, y + top, delta) : false;
}

bool TPDAUIEngineElement::OnPointerUp(int x, int y, int kind, bool& handled) {
    // Popups live on the root page, also for the elements of a page hosted in a frame.
    TPDAUIEngineElementPage* raiz = GetPage();
    if (!onCommand.IsEmpty() && kind == 0 && raiz && raiz->popups.Num_Elem() == 0) {
        pressed = 0;
        Invalidate();
        // The command is raised when the release falls inside the element. Dragging out before
        // letting go clears the pressed look without raising it, and the release then climbs to
        // the parent. A disabled element raises nothing either.
        if (x >= 0 && x < width && y >= 0 && y < height && enabled)
            return RaiseCommand(onCommand.c_str(), x + left, y + top, true);
    }
    return parent ? parent->OnPointerUp(x + left, y + top, kind, handled) : false;
}

bool TPDAUIEngineElement::OnPointerLeave(int x, int y, int kind) {
    // The test of hover covers an element that was disabled while the pointer was over it; without
    // it the highlight would stay.
    if ((enabled && isFocusable) || hover) {
        hover = false;
        Invalidate();
        return true;
    }
    return parent ? parent->OnPointerLeave(x + left, y + top, kind) : false;
}

bool TPDAUIEngineElement::OnDoubleClick(int x, int y, int kind) {
    return parent ? parent->OnDoubleClick(x + left, y + top, kind) : false;
}

bool TPDAUIEngineElement::OnLongPress(int x, int y, bool& handled) {
    if (!onContextMenuCommand.IsEmpty()) {
        const TRectIG r = GetScreenRect();
        // The command carries screen coordinates here, whereas OnPointerUp passes the parent's.
        const bool resultado = RaiseCommand(onContextMenuCommand.c_str(), r.left + x, r.top + y, true);
        handled = true;
        return resultado;
    }
    return parent ? parent->OnLongPress(x + left, y + top, handled) : false;
}

bool TPDAUIEngineElement::OnKeyDown(int key, bool& handled, bool& swallow) {
    return parent ? parent->OnKeyDown(key, handled, swallow) : false;
}

bool TPDAUIEngineElement::OnChar(int c, bool& handled, bool& swallow, int extra) {
    return parent ? parent->OnChar(c, handled, swallow, extra) : false;
}

bool TPDAUIEngineElement::OnKeyUp(int key, bool& handled, unsigned ms) {
    return parent ? parent->OnKeyUp(key, handled, ms) : false;
}

void TPDAUIEngineElement::OnActivate() {
    // The pressed look stays until OnDeactivate. The command is raised without sound, and an
    // element with no command text is harmless here because OnCommand drops empty commands.
    pressed = 1;
    RaiseCommand(onCommand.c_str(), 0, 0, false);
}

void TPDAUIEngineElement::OnDeactivate() { pressed = 0; }

void TPDAUIEngineElement::Invalidate() {
    if (engine) engine->InvalidateElement(this);
}

void TPDAUIEngineElement::InvalidateRect(const TRectIG& parte) {
    if (engine) engine->InvalidateElementRect(this, parte);
}

bool TPDAUIEngineElement::OnNotify(int a, intptr_t b, intptr_t c) { return parent ? parent->OnNotify(a, b, c) : false; }

void TPDAUIEngineElement::OnTimer() {}

// The default just passes the command upwards, so it climbs until an override deals with it. Empty
// text ends the climb, as does an element without a parent.
void TPDAUIEngineElement::OnCommand(TPDAUIEngineCommand& comando) {
    if (!comando.command.IsEmpty() && parent) parent->OnCommand(comando);
}

void TPDAUIEngineElement::Detach() {
    // Removes the pointers to this element held by the page and by the root's popups. It has to
    // happen while page and engine are still set, because GetPage and StopTimer depend on them.
    // The parent link is left alone.
    if (page) {
        // Only this element leaves the root page's popups; the others stay open.
        if (TPDAUIEngineElementPage* raiz = GetPage()) raiz->popups.Elimina_Ptr(this);
        StopTimer();
        if (page->focused == this) page->focused = nullptr;
        if (page->pointerTarget == this) page->pointerTarget = nullptr;
        for (auto*& r : page->tracking)
            if (r == this) r = nullptr;
        if (page->keyDownTarget == this) page->keyDownTarget = nullptr;
    } else {
        StopTimer();
    }
    page = nullptr;
    engine = nullptr;
}

// Copies the settings and the bounds, and shares engine, page and image bitmap with the source.
// The id, parent, tag, liveness flag and the pressed and hover states are not taken over, and
// copying timerInterval does not start a timer.
void TPDAUIEngineElement::CopyFrom(const TPDAUIEngineElement& o) {
    name = o.name;
    engine = o.engine;
    page = o.page;
    left = o.left;
    top = o.top;
    width = o.width;
    height = o.height;
    minimumHeight = o.minimumHeight;
    minimumWidth = o.minimumWidth;
    maximumHeight = o.maximumHeight;
    maximumWidth = o.maximumWidth;
    flex = o.flex;
    colspan = o.colspan;
    rowspan = o.rowspan;
    pack = o.pack;
    align = o.align;
    visible = o.visible;
    enabled = o.enabled;
    label = o.label;
    onCommand = o.onCommand;
    onCommandSound = o.onCommandSound;
    onContextMenuCommand = o.onContextMenuCommand;
    timerInterval = o.timerInterval;
    imageBitmap = o.imageBitmap;
    isFocusable = o.isFocusable;
    isClickable = o.isClickable;
    font = o.font;
    padding = o.padding;
    margin = o.margin;
    for (int i = 0; i < kNumEstados; ++i) {
        foregrounds[i] = o.foregrounds[i];
        backgrounds[i] = o.backgrounds[i];
        borders[i] = o.borders[i];
    }
    image = o.image;
    shortcut = o.shortcut;
    clase = o.clase;
    allowMouseDownAfterPopupClose = o.allowMouseDownAfterPopupClose;
    avoidPaddingRescale = o.avoidPaddingRescale;
    focusToRestore = 0;
}

bool TPDAUIEngineElement::RaiseCommand(const char* texto, int x, int y, bool con_sonido) {
    // Without a parent nobody can receive the command, and it is reported as handled.
    if (!parent) return true;
    TPDAUIEngineCommand c(this, texto, x, y);
    if (timerRegistered && engine) {
        const unsigned ahora = engine->GetElapsedMs();
        // The command reports the time since timerLast and then restarts the count: with timerLast
        // at 1000 and the clock at 1250 it carries 250.
        c.elapsed = static_cast<int>(ahora - timerLast);
        timerLast = ahora;
    }
    if (con_sonido && !onCommandSound.IsEmpty() && engine) engine->PlaySound(onCommandSound, 0, 0);
    // The handler may destroy this element, so the sound and timer work come first and afterwards
    // just the local command is read.
    parent->OnCommand(c);
    return c.handled;
}

// For callers that must go on using the element after a command. The witness is taken before
// raising, and its value turns false in the destructor; on a false result the caller must not
// touch the element again. Whether the command was handled is not reported.
bool TPDAUIEngineElement::Lanza_Comando(const char* texto, int x, int y, bool con_sonido) {
    const std::shared_ptr<const bool> vivo = Testigo_Vida();
    RaiseCommand(texto, x, y, con_sonido);
    return *vivo;
}

void TPDAUIEngineElement::ResolveFont() {
    if (engine) engine->AdjustFontSize(font);
}

void TPDAUIEngineElement::Relayout() { SetBounds(left, top, width, height); }

void TPDAUIEngineElement::ScrollIntoView() {
    // Tracks the child of the ancestor under examination, since its top is measured in that
    // ancestor's coordinates; the top of a deeply nested element would not be comparable with the
    // scroll position.
    TPDAUIEngineElement* colocado = this;
    for (TPDAUIEngineElement* a = parent; a; a = a->parent) {
        int p = 0, e = 0;
        bool visible_barra = false;
        // The last part of the pointer test excludes the scroll bar itself, which must not scroll
        // its own box when it is the one being shown.
        if (a->GetLayoutKind() == kLayoutVerticalScroll && a->GetVScrollBar() && a->GetVScrollBar() != colocado &&
            a->GetVScroll(p, e, visible_barra)) {
            const int y = colocado->top, h = colocado->height, t = a->padding.top;
            if (y <= p) {
                a->SetVScrollPosition(visible_barra ? y - t : 0);
            } else if (e != 0 && y + h > p + e + t) {
                // Aligns the lower edge with the end of the view. A child at 300 with height 40,
                // an extent of 200 and a top padding of 4 gives 340 - 200 - 4 = 136. Without a
                // visible bar the position goes back to 0.
                a->SetVScrollPosition(visible_barra ? y + h - e - t : 0);
                a->Invalidate();
                return;
            }
        }
        colocado = a;
    }
}

void TPDAUIEngineElement::TranslateLabel() {
    if (page && page->engine) label = page->engine->TranslateText(label);
}

// Gives an unnamed element a name made from its id, such as uniqueId1007, so it is of use after
// Load has assigned the id. An existing name is kept.
void TPDAUIEngineElement::EnsureName() {
    if (!name.IsEmpty()) return;
    name = "uniqueId";
    name << id;
}

bool TPDAUIEngineElement::IsShownInParent() {
    if (!visible) return false;
    if (!parent) return true;
    const int k = parent->GetLayoutKind();
    // In a card box the child at the current card index is the one on show; an index out of range
    // shows none. Under other layouts the answer depends on the ancestors too.
    if (k == kLayoutCardVertical || k == kLayoutCardHorizontal) {
        const int i = parent->GetCardIndex();
        return i >= 0 && i < parent->GetNumChildren() && parent->GetChildAt(i) == this;
    }
    return parent->IsShownInParent();
}

bool TPDAUIEngineElement::IsSelectable() { return true; }

size_t TPDAUIEngineElement::GetMemoryUsed() { return sizeof(TPDAUIEngineElement); }

void TPDAUIEngineElement::StartTimer() {
    if (!timerRegistered && engine) engine->RegisterElementTimer(this);
}

void TPDAUIEngineElement::StopTimer() {
    if (timerRegistered && engine) engine->UnregisterElementTimer(this);
}

// The focus is kept by the root page: a hosted page hands its focus moves to it.
bool TPDAUIEngineElement::HasFocus() {
    TPDAUIEngineElementPage* raiz = GetPage();
    return raiz && raiz->focused == this;
}

bool TPDAUIEngineElement::IsPopup() {
    TPDAUIEngineElementPage* raiz = GetPage();
    return raiz && raiz->popups.Indice(this) >= 0;
}

// The order sets the priority: a pressed element that also has the focus reports pressed, and a
// disabled one reports disabled whatever else holds. The result indexes the colour, background and
// border arrays.
int TPDAUIEngineElement::GetEstado() {
    if (!enabled) return kEstadoDisabled;
    if (pressed) return kEstadoPressed;
    if (HasFocus()) return kEstadoFocus;
    if (hover) return kEstadoHover;
    return kEstadoNormal;
}

// ---- compiled record -----------------------------------------------------------------------------

namespace {

// Turns a pixel value into design units for the record: 30 at scale 1.5 is stored as 20. A scale
// of zero stores the value undivided.
int Divide_Escala(int v, float s) {
    return PDAUIEngineTrunca(s != 0.0f ? static_cast<float>(v) / s : static_cast<float>(v));
}

// The record names the compiled form of a picture, so back.bmp is written as back.cbmp.
DString Nombre_Compilado(const DString& nombre) {
    DString n(nombre);
    n.Sustituye(".bmp", ".cbmp", false);
    return n;
}

// Reads one value into a copy and keeps it only when the stream delivered it whole, so a cut
// record leaves the field (and every later one) as it was.
template <class T, class F>
bool Lee_Campo(TFicheroKVX& f, T& campo, F&& lee) {
    if (f.Error_Lectura()) return false;
    T v = campo;
    lee(v);
    if (f.Error_Lectura()) return false;
    campo = v;
    return true;
}

}  // namespace

void TPDAUIEngineElement::WriteCompiled(TFicheroKVX& f) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    // LeeCompilado begins at the name, so the leading byte and the tag must have been consumed
    // before the stream is handed to Load.
    f << static_cast<char>(42) << tag << name;
    for (int v : {left, top, width, height, minimumHeight, minimumWidth, maximumHeight, maximumWidth})
        f << static_cast<int32_t>(Divide_Escala(v, s));
    for (const auto& b : borders) b.Write(f);
    padding.Write(f);
    margin.Write(f);
    for (const auto& c : foregrounds) f << c.Palabra();
    for (const auto& b : backgrounds) b.Write(f);
    // These values, like flex and the spans below, travel as single bytes, so numbers from 0 to
    // 255 survive the round trip.
    f << static_cast<unsigned char>(pack & 0xFF) << static_cast<unsigned char>(align & 0xFF);
    // The reader multiplies the font size by the scale, so it is stored at the design size too.
    TPDAUIEngineFontSpec fuente(font);
    // Changed on a copy, so writing the record leaves the font in use as it is.
    fuente.size = Divide_Escala(font.size, s);
    fuente.Write(f);
    shortcut.Write(f);
    f << static_cast<unsigned char>(visible ? 1 : 0) << static_cast<unsigned char>(enabled ? 1 : 0)
      << static_cast<unsigned char>(flex & 0xFF) << static_cast<unsigned char>(colspan & 0xFF)
      << static_cast<unsigned char>(rowspan & 0xFF);
    f << Nombre_Compilado(image) << label << onCommand << onCommandSound << onContextMenuCommand;
    f << static_cast<uint32_t>(timerInterval) << isFocusable << isClickable << clase << allowMouseDownAfterPopupClose
      << avoidPaddingRescale;
}

// Reads the fields in the order in which WriteCompiled puts them after the tag. A failure ends the
// read at that field, so the rest keep the values they had before, and Load continues with what
// was obtained.
void TPDAUIEngineElement::LeeCompilado(TFicheroKVX& f, float s) {
    auto texto = [&f](DString& v) { f >> v; };
    // Brings a stored design measure to the current scale, so one record serves different scales:
    // 20 at scale 1.5 becomes 30.
    auto escalado = [&f, s](int& v) {
        int32_t x = 0;
        f >> x;
        v = PDAUIEngineMedida(PDAUIEngineEscala(x, s));
    };
    auto byte = [&f](int& v) {
        unsigned char b = 0;
        f >> b;
        v = b;
    };
    auto booleano = [&f](bool& v) {
        unsigned char b = 0;
        f >> b;
        v = b != 0;
    };
    // Generic, so the same reader serves borders, paddings, backgrounds, the font and the shortcut
    // through their own Read.
    auto registro = [&f](auto& r) { r.Read(f); };
    if (!Lee_Campo(f, name, texto)) return;
    for (int* v : {&left, &top, &width, &height, &minimumHeight, &minimumWidth, &maximumHeight, &maximumWidth})
        if (!Lee_Campo(f, *v, escalado)) return;
    for (auto& b : borders)
        if (!Lee_Campo(f, b, registro)) return;
    if (!Lee_Campo(f, padding, registro) || !Lee_Campo(f, margin, registro)) return;
    for (auto& c : foregrounds)
        if (!Lee_Campo(f, c, [&f](TColorIG& v) {
                uint32_t u = 0;
                f >> u;
                v = TColorIG(u);
            }))
            return;
    for (auto& b : backgrounds)
        if (!Lee_Campo(f, b, registro)) return;
    if (!Lee_Campo(f, pack, byte) || !Lee_Campo(f, align, byte)) return;
    if (!Lee_Campo(f, font, registro)) return;
    // Reached after a complete font record, so a cut record does not scale the size that was there
    // before.
    font.size = PDAUIEngineEscala(font.size, s);
    if (!Lee_Campo(f, shortcut, registro)) return;
    if (!Lee_Campo(f, visible, booleano) || !Lee_Campo(f, enabled, booleano)) return;
    for (int* v : {&flex, &colspan, &rowspan})
        if (!Lee_Campo(f, *v, byte)) return;
    for (DString* t : {&image, &label, &onCommand, &onCommandSound, &onContextMenuCommand})
        if (!Lee_Campo(f, *t, texto)) return;
    if (!Lee_Campo(f, timerInterval, [&f](unsigned& v) {
            uint32_t u = 0;
            f >> u;
            v = u;
        }))
        return;
    if (!Lee_Campo(f, isFocusable, booleano) || !Lee_Campo(f, isClickable, booleano)) return;
    if (!Lee_Campo(f, clase, texto)) return;
    if (!Lee_Campo(f, allowMouseDownAfterPopupClose, booleano)) return;
    // The result is ignored because no field follows.
    Lee_Campo(f, avoidPaddingRescale, booleano);
}

// ---- factory -------------------------------------------------------------------------------------

namespace {

struct TClaseTag {
    std::string tag;
    TPDAUIEngineElement::FuncionCreaElemento crea;
};

std::vector<TClaseTag>& Tabla_Tags() {
    // Created on first use, so tags can be registered from static initialisers elsewhere, whatever
    // order those run in.
    static std::vector<TClaseTag> tabla;
    return tabla;
}

// A prefix test: usercontrol followed by further text matches too. Such tags belong to the
// application's callback, which is why RegisterTag refuses them.
bool Es_Control_Usuario(const char* tag) { return std::strncmp(tag, "usercontrol", 11) == 0; }

}  // namespace

// Registering a known tag again replaces its creator, so the table holds one entry per tag. Null
// or empty tags, a null creator and user control tags give false.
bool TPDAUIEngineElement::RegisterTag(const char* tag, FuncionCreaElemento crea) {
    if (!tag || !*tag || !crea || Es_Control_Usuario(tag)) return false;
    for (auto& c : Tabla_Tags())
        if (c.tag == tag) {
            c.crea = crea;
            return true;
        }
    Tabla_Tags().push_back({tag, crea});
    return true;
}

void TPDAUIEngineElement::ClearRegisteredTags() { Tabla_Tags().clear(); }

// Looks in the table first and asks the application's callback just for user controls that the
// table lacks. Null comes back for an unknown tag, a creator that returns null or one that runs
// out of memory. The new element still needs Load for its page, parent and id.
TPDAUIEngineElement* TPDAUIEngineElement::CreateByTag(TPDAUIEngine* e, const char* tag) {
    const char* t = tag ? tag : "";
    TPDAUIEngineElement* nuevo = nullptr;
    bool propio = false;
    for (const auto& c : Tabla_Tags())
        if (c.tag == t) {
            try {
                nuevo = c.crea();
            } catch (const std::bad_alloc&) {
                nuevo = nullptr;
            }
            propio = true;
            break;
        }
    if (!propio && Es_Control_Usuario(t) && e && e->callbacks.createUserControl)
        nuevo = e->callbacks.createUserControl(e->callbacks.usuario, t);
    if (!nuevo) return nullptr;
    // A tag set by the constructor stays; the requested one fills in when there is none.
    if (nuevo->tag.IsEmpty()) nuevo->tag = t;
    if (e) {
        ++e->elementCounter;
        // A user control keeps the name the application gave it.
        if (propio) nuevo->name << t << e->elementCounter;
    }
    return nuevo;
}

// Builds the copy through the factory so that it has the type registered for the tag, then fills
// it with the virtual CopyFrom; a tag that can no longer be created gives null. The copy has no
// parent and id 0, so FindById does not confuse it with the source, and the caller must attach it.
TPDAUIEngineElement* TPDAUIEngineElement::Clone() {
    TPDAUIEngineElement* copia = CreateByTag(engine, tag.c_str());
    if (!copia) return nullptr;
    copia->CopyFrom(*this);
    copia->parent = nullptr;
    copia->id = 0;
    return copia;
}
