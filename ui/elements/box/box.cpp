/*
 * Implements a container element of a skin page: it loads children from XML or a compiled stream,
 * places, finds and paints them. Load fixes the layout first, since it decides where AddChild
 * inserts; SetBounds then hands the rectangle to the routine of that layout, which asks the
 * children for their preferred sizes. Painting and hit testing rely on the positions left there,
 * relative to the box. Much of this work runs under a scale that TEscalaCaja puts into the shared
 * skin settings and takes back. The scroll bar is kept apart from the children, so walks over them
 * must treat it separately.
 */
#include "ui/elements/box/box.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "graphics/dc/clip_scope.h"
#include "graphics/dc/idc.h"
#include "ui/elements/label/label.h"
#include "ui/elements/page/page.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/filters/image_filters.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The position of a name is the number of its layout, and compiled pages store that number: the
// order must match the constants, and changing it would alter pages already compiled.
const char* const kNombresLayout[kNumLayouts] = {
    "Vertical", "VerticalInverted", "Horizontal", "HorizontalInverted", "HorizontalAutoLeftToRightLayout",
    "Flow", "Absolute", "Stack", "StackInverted", "VerticalScroll", "Table", "CardVertical", "CardHorizontal",
    "Auto", "HorizontalSpaced", "VerticalSpaced", "HorizontalInvertedSpaced", "Text"};

// How deep the box being loaded lies; the loads nest on the stack.
int g_profundidad = 0;

// Counts one level of nesting for as long as it lives, so the count is right again on whichever
// path a load ends.
class TNivel {
  public:
    TNivel() { ++g_profundidad; }
    ~TNivel() { --g_profundidad; }
    TNivel(const TNivel&) = delete;
    TNivel& operator=(const TNivel&) = delete;
};

bool Compilando(const TPDAUIEngine* e) { return e && e->compilingSkins; }

// The layouts placed by ColocaColumna. The scrolling one is not among them, although it also
// stacks its children downwards.
bool Es_Columna(int k) { return k == kLayoutVertical || k == kLayoutVerticalInverted || k == kLayoutVerticalSpaced; }

bool Es_Fila(int k) {
    return k == kLayoutHorizontal || k == kLayoutHorizontalInverted || k == kLayoutHorizontalAutoLeftToRight ||
           k == kLayoutHorizontalSpaced || k == kLayoutHorizontalInvertedSpaced;
}

// Layouts where HitTest looks from the last child backwards and ignores points outside the box.
// The inverted column is here and in Es_Columna too, so the order in which callers ask matters.
bool Apila(int k) {
    return k == kLayoutVerticalScroll || k == kLayoutVerticalInverted || k == kLayoutAbsolute || k == kLayoutStack ||
           k == kLayoutStackInverted;
}

int Trunca(double v) { return PDAUIEngineTrunca(static_cast<float>(v)); }

}  // namespace

// The name must match exactly, capitals included. A null or unknown name gives -1, which
// LeeNodoCaja takes as no change.
int PDAUIEngineLayoutDeTexto(const char* t) {
    for (int i = 0; i < kNumLayouts; ++i)
        if (std::strcmp(t ? t : "", kNombresLayout[i]) == 0) return i;
    return -1;
}

const char* PDAUIEngineTextoDeLayout(int k) { return k >= 0 && k < kNumLayouts ? kNombresLayout[k] : ""; }

namespace {
// Where LeeNodoCaja notes the tags it could not create. The list belongs to whoever registered it
// and must outlive the loads; with null nothing is noted.
Vector<TNodoOmitido>* g_omitidos = nullptr;

// A box's own scale as a layout gives it: a number up to 8 (no screen is that much denser than the
// skin's), none (0) for what is no number or not above zero.
float Escala_Caja_Valida(float e) { return std::isfinite(e) && e > 0.0f ? std::min(e, 8.0f) : 0.0f; }
}

void PDAUIEngineRegistraOmitidos(Vector<TNodoOmitido>* destino) { g_omitidos = destino; }

// One text shared by the whole load, which keeps the first error. LeeCompiladoCaja stops as soon
// as it is not empty, so it has to be empty when a load begins, or the load would end after the
// first child.
DString& PDAUIEngineErrorCompilado() {
    static DString error;
    return error;
}

// Replaces the scale of the shared skin settings until the object dies; 0 leaves it as it is. Each
// object restores the value it found, so nested boxes unwind in order.
TEscalaCaja::TEscalaCaja(float box_scale) : antes_(GetPDAUIEngineSkinSettings()->scale) {
    if (box_scale != 0.0f) GetPDAUIEngineSkinSettings()->scale = box_scale;
}

TEscalaCaja::~TEscalaCaja() { GetPDAUIEngineSkinSettings()->scale = antes_; }

// ---- life cycle ----------------------------------------------------------------------------------

TPDAUIEngineElementBox::TPDAUIEngineElementBox() {
    tag = "box";
    pack = kAlignStretch;
    align = kAlignStretch;
}

TPDAUIEngineElementBox::~TPDAUIEngineElementBox() {
    // The children's timers live in the page's list: they are stopped while the page is whole.
    RemoveAllChildren();
    BorraBarra();
}

// The bar is not in the children list, so clearing that list does not free it. It is detached
// while still whole, and the pointer is cleared so that a new bar can be made or a second call
// does nothing.
void TPDAUIEngineElementBox::BorraBarra() {
    if (!scrollBar) return;
    scrollBar->Detach();
    delete scrollBar;
    scrollBar = nullptr;
}

// Returns 0, meaning no change, while skins are compiled or when the scale in force is above 1.5.
// As the shared scale is read at this moment, a box inside another scaled to 2 does not apply its
// own 1.2.
float TPDAUIEngineElementBox::EscalaCaja() const {
    if (Compilando(engine)) return 0.0f;
    return GetPDAUIEngineSkinSettings()->scale > 1.5f ? 0.0f : boxScale;
}

void TPDAUIEngineElementBox::AddChild(TPDAUIEngineElement* hijo, TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // The inverted column is made by reversing the list itself, so the layout must be known before
    // the first child arrives. Loading A, B, C leaves C, B, A, and ColocaColumna needs no special
    // case.
    if (layout == kLayoutVerticalInverted && children.Num_Elem() > 0) children.Inserta(hijo, 0);
    else children.Inserta(hijo);
    // The child reads its measures while it loads, so the box's scale must already be in force.
    TEscalaCaja escala(EscalaCaja());
    hijo->Load(engine, page, this, nodo, flujo);
}

void TPDAUIEngineElementBox::InsertChild(TPDAUIEngineElement* hijo, int indice, TPDAUIEngineXml* nodo,
                                         TFicheroKVX* flujo) {
    // An index out of range adds the child at the end. In a box that has no engine yet the child
    // is only listed, not loaded.
    children.Inserta(hijo, indice < 0 || indice > children.Num_Elem() ? -1 : indice);
    if (engine) hijo->Load(engine, page, this, nodo, flujo);
}

void TPDAUIEngineElementBox::RemoveChild(TPDAUIEngineElement* hijo) {
    const int i = children.Indice(hijo);
    if (i < 0) return;
    // Detaching goes first, while the child can still reach its page; clearing the links
    // afterwards leaves it no way back to a page it has left.
    hijo->Detach();
    hijo->parent = nullptr;
    hijo->page = nullptr;
    hijo->engine = nullptr;
    children.Elimina(i);
}

void TPDAUIEngineElementBox::RemoveAllChildren() {
    // All the children are detached before any leaves the list, so none is still tied to the page
    // when the list is emptied.
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (children.Hay_Elem(i)) children.Elem(i)->Detach();
    children.Vacia(true);
}

int TPDAUIEngineElementBox::CountVisibleChildren() const {
    int n = 0;
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (children.Elem(i)->visible) ++n;
    return n;
}

// Position counted among visible children only: with A hidden, C in A, B, C is 1. A hidden child
// or one of another box gives -1.
int TPDAUIEngineElementBox::IndexOfVisibleChild(const TPDAUIEngineElement* hijo) const {
    int n = 0;
    for (int i = 0; i < children.Num_Elem(); ++i) {
        const TPDAUIEngineElement* c = children.Elem(i);
        if (c == hijo) return c->visible ? n : -1;
        if (c->visible) ++n;
    }
    return -1;
}

// Detaching also empties the box: its children are gone afterwards and must be loaded again. The
// bar is detached but kept until BorraBarra.
void TPDAUIEngineElementBox::Detach() {
    RemoveAllChildren();
    if (scrollBar) scrollBar->Detach();
    TPDAUIEngineElement::Detach();
}

// ---- loading -------------------------------------------------------------------------------------

void TPDAUIEngineElementBox::CreaBarraPorDefecto() {
    // For a scrolling box built by code, with no node or stream to read the bar's settings from.
    // They are set before Load, which receives neither.
    scrollBar = new TPDAUIEngineElementVScrollBar();
    scrollBar->scrollTrackVisible = false;
    scrollBar->timerInterval = 25;
    scrollBar->autoScroll = true;
    scrollBar->smothScroll = true;
    scrollBar->modoPedido = kScrollIScroll;
    scrollBar->Load(engine, page, this, nullptr, nullptr);
}

void TPDAUIEngineElementBox::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                  TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // The base goes first because the children are loaded with the engine and page of this box.
    TPDAUIEngineElement::Load(e, p, padre, nodo, flujo);
    // Must live until the readers return: their nesting limit counts the boxes whose Load is still
    // running.
    TNivel nivel;
    if (flujo) {
        LeeCompiladoCaja(*flujo);
    } else if (nodo) {
        LeeNodoCaja(*nodo);
    } else if (layout == kLayoutVerticalScroll && !scrollBar) {
        CreaBarraPorDefecto();
    }
}

void TPDAUIEngineElementBox::LeeNodoCaja(TPDAUIEngineXml& n) {
    // An absent or unknown name keeps the layout the box already had.
    const int k = PDAUIEngineLayoutDeTexto(n.GetAttribute("layout", "").c_str());
    if (k >= 0) layout = k;
    if (layout == kLayoutVerticalScroll)
        showVerticalScrollBarFloating = n.GetAttributeBool("showVerticalScrollBarFloating", false);
    // These are counts and indexes, not measures, so they are read with a factor of 1 instead of
    // the skin's scale.
    layoutRows = n.GetAttributeInt("layoutRows", layoutRows, 1.0f);
    layoutColumns = n.GetAttributeInt("layoutColumns", layoutColumns, 1.0f);
    layoutCardIndex = n.GetAttributeInt("layoutCardIndex", layoutCardIndex, 1.0f);
    layoutTableSkipCells = n.GetAttributeInt("layoutTableSkipCells", layoutTableSkipCells, 1.0f);
    drawInInvertOrder = n.GetAttributeBool("drawInInvertOrder", false);
    boxScale = Escala_Caja_Valida(n.GetAttributeFloat("boxScale", boxScale));
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) boxScale = 0.0f;

    // Beyond the limit the box keeps its own attributes but loads no children, which stops endless
    // nesting, such as a control that contains itself.
    if (g_profundidad <= kMaxAnidamientoCajas) {
        TEscalaCaja escala(EscalaCaja());
        for (int i = 0; i < n.children.Num_Elem(); ++i) {
            TPDAUIEngineXml* h = n.children.Elem(i);
            DString t = h->name;
            // User controls share one tag in the XML; the type attribute completes the name under
            // which the element is created.
            if (t == "usercontrol") {
                t = "usercontrol/";
                t += h->GetAttribute("type", "");
            }
            TPDAUIEngineElement* c = TPDAUIEngineElement::CreateByTag(engine, t.c_str());
            // An unknown tag is noted with the name of this box and skipped; its siblings still
            // load, since the XML tree has already been split into nodes.
            if (!c) {
                if (g_omitidos) g_omitidos->Anyade(TNodoOmitido{t, name});
                continue;
            }
            AddChild(c, h, nullptr);
        }
    }

    if (layout == kLayoutVerticalScroll) {
        // Read after the child loop, whose own scale has ended, so the bar's margins follow the
        // scale around the box and not boxScale.
        const float s = GetPDAUIEngineSkinSettings()->scale;
        // A box loaded again (a user control) keeps no bar of the first load.
        BorraBarra();
        auto* b = new TPDAUIEngineElementVScrollBar();
        scrollBar = b;
        b->scrollTrackVisible = n.GetAttributeBool("scrollTrackVisible", true);
        // The attribute counts steps of 25: the default 40 gives an interval of 1000.
        b->timerInterval = static_cast<unsigned>(n.GetAttributeInt("scrollTimeout", 40, 1.0f)) * 25u;
        b->smothScroll = n.GetAttributeBool("smothScroll", true);
        b->autoScrollPixelsPerSecond = n.GetAttributeInt("autoScrollPixelsPerSecond", 60, 1.0f);
        const int sombra = PDAUIEngineSombraDeTexto(n.GetAttribute("iscrollShadowMode", "").c_str());
        b->iscrollShadowMode = sombra < 0 ? 0 : sombra;
        const int modo = PDAUIEngineScrollModeDeTexto(n.GetAttribute("scrollmode", "").c_str());
        b->modoPedido = modo < 0 ? 0 : modo;
        const int m = n.GetAttributeInt("scrollMargin", -1, 1.0f);
        // The common margin comes first and serves as default for each side: at scale 1,
        // scrollMargin 4 with scrollMarginTop 10 leaves 10 above and 4 on the other sides. A value
        // of -1 means that none was given.
        if (m != -1) b->margin.left = b->margin.top = b->margin.right = b->margin.bottom = PDAUIEngineEscala(m, s);
        b->margin.top = n.GetAttributeInt("scrollMarginTop", b->margin.top, s);
        b->margin.left = n.GetAttributeInt("scrollMarginLeft", b->margin.left, s);
        b->margin.right = n.GetAttributeInt("scrollMarginRight", b->margin.right, s);
        b->margin.bottom = n.GetAttributeInt("scrollMarginBottom", b->margin.bottom, s);
        b->autoScroll = true;
        b->Load(engine, page, this, nullptr, nullptr);

        const TPDAUIEngineSkinSettings* ajustes = GetPDAUIEngineSkinSettings();
        // In right-to-left skins ColocaScroll puts the bar on the left, so the background is
        // mirrored and the side paddings are exchanged to match. While compiling, both stay as the
        // skin wrote them.
        if (ajustes->rtl && !Compilando(engine)) {
            if (TDibIG* bmp = backgrounds[kEstadoNormal].bitmap) {
                PrepareBitmapForUI(bmp, nullptr);
                TPDAUIEngineImageFilterFlipH().Apply(bmp);
                PremultiplyBitmapForUI(bmp);
            }
            std::swap(padding.left, padding.right);
        }
    }
}

// Reads what WriteCompiled wrote, in the same order: the box's values, the bar's block if the
// layout scrolls, then the children. The values go to locals first, so a stream cut there leaves
// the box as it was.
void TPDAUIEngineElementBox::LeeCompiladoCaja(TFicheroKVX& f) {
    DString& error = PDAUIEngineErrorCompilado();
    int32_t k = 0, columnas = 0, filas = 0, carta = 0, salto = 0, n = 0;
    bool flotante = false, invertido = false;
    float escala_caja = 0.0f;
    f >> k >> columnas >> filas >> carta >> salto >> flotante >> invertido >> escala_caja >> n;
    if (f.Error_Lectura()) {
        if (error.IsEmpty()) error = "Error opening page, the compiled page is cut.";
        return;
    }
    // The children of an inverted column were written already reversed, so it is read as a plain
    // one; inverting again would undo the order. A number outside the table also becomes a plain
    // column.
    layout = (k == kLayoutVerticalInverted) ? kLayoutVertical : (k >= 0 && k < kNumLayouts ? k : kLayoutVertical);
    layoutColumns = columnas;
    layoutRows = filas;
    layoutCardIndex = carta;
    layoutTableSkipCells = salto;
    showVerticalScrollBarFloating = flotante;
    drawInInvertOrder = invertido;
    boxScale = Escala_Caja_Valida(escala_caja);
    if (GetPDAUIEngineSkinSettings()->scale > 1.5f) boxScale = 0.0f;

    if (layout == kLayoutVerticalScroll) {
        // The bar's block lies before the first child and has to be consumed even if the bar is
        // never shown, or the children would be read from the wrong place.
        BorraBarra();
        scrollBar = new TPDAUIEngineElementVScrollBar();
        scrollBar->LeeBloqueCaja(f);
        scrollBar->Load(engine, page, this, nullptr, nullptr);
        if (f.Error_Lectura()) {
            if (error.IsEmpty()) error = "Error opening page, the compiled page is cut.";
            return;
        }
    }
    // Each child record takes at least its marker and the length of its tag.
    const int64_t quedan = static_cast<int64_t>(f.FileSize64()) - f.PosActual64();
    // Refuses an impossible count before anything is created: 100 children need 500 bytes, so 400
    // left are too few. The product is taken in 64 bits because a large count would overflow 32.
    if (n < 0 || static_cast<int64_t>(n) * 5 > quedan) {
        if (error.IsEmpty()) error = "Error opening page, child count beyond the data.";
        return;
    }
    // Unlike the XML reader this one must fail: skipped children would stay in the stream and be
    // read as something else.
    if (g_profundidad > kMaxAnidamientoCajas) {
        if (error.IsEmpty()) error = "Error opening page, boxes nested too deep.";
        return;
    }
    TEscalaCaja escala(EscalaCaja());
    for (int32_t i = 0; i < n; ++i) {
        char marca = 0;
        DString t;
        f >> marca >> t;
        if (f.Error_Lectura()) {
            if (error.IsEmpty()) error = "Error opening page, the compiled page is cut.";
            return;
        }
        TPDAUIEngineElement* c = TPDAUIEngineElement::CreateByTag(engine, t.c_str());
        // A record carries no length to jump over, so an unknown element ends the load instead of
        // being skipped.
        if (!c) {
            if (error.IsEmpty()) {
                error = "Error opening page, unknown element '";
                error += t;
                error += "'.";
            }
            return;
        }
        // The child enters the list before its own data is read, so one that fails halfway still
        // belongs to the box. The checks below pass an error up through the enclosing boxes.
        AddChild(c, nullptr, &f);
        if (!error.IsEmpty()) return;
        if (f.Error_Lectura()) {
            error = "Error opening page, the compiled page is cut.";
            return;
        }
    }
}

// The order and width of these values are the format that LeeCompiladoCaja expects; a change here
// needs the same change there.
void TPDAUIEngineElementBox::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElement::WriteCompiled(f);
    f << static_cast<int32_t>(layout) << static_cast<int32_t>(layoutColumns) << static_cast<int32_t>(layoutRows)
      << static_cast<int32_t>(layoutCardIndex) << static_cast<int32_t>(layoutTableSkipCells)
      << showVerticalScrollBarFloating << drawInInvertOrder << boxScale
      << static_cast<int32_t>(children.Num_Elem());
    if (layout == kLayoutVerticalScroll) {
        // The reader expects a bar block whenever the layout scrolls, so a box without a bar
        // writes that of a default one to keep the stream in step.
        if (scrollBar) {
            scrollBar->EscribeBloqueCaja(f);
        } else {
            TPDAUIEngineElementVScrollBar b;
            b.EscribeBloqueCaja(f);
        }
    }
    for (int i = 0; i < children.Num_Elem(); ++i) children.Elem(i)->WriteCompiled(f);
}

void TPDAUIEngineElementBox::CopyFrom(const TPDAUIEngineElement& origen) {
    TPDAUIEngineElement::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementBox*>(&origen);
    // A source that is not a box gives only the part common to all elements.
    if (!o) return;
    layout = o->layout;
    layoutColumns = o->layoutColumns;
    layoutRows = o->layoutRows;
    layoutCardIndex = o->layoutCardIndex;
    layoutTableSkipCells = o->layoutTableSkipCells;
    boxScale = o->boxScale;
    for (int i = 0; i < o->children.Num_Elem(); ++i) {
        // Children are cloned, not shared, and each clone is loaded into this box without node or
        // stream.
        TPDAUIEngineElement* c = const_cast<TPDAUIEngineElement*>(o->children.Elem(i))->Clone();
        if (c) AddChild(c, nullptr, nullptr);
    }
}

// ---- queries -------------------------------------------------------------------------------------

TPDAUIEngineElement* TPDAUIEngineElementBox::FindElementByName(const char* nombre, bool obligatorio) {
    const char* n = nombre ? nombre : "";
    if (name == n) return this;
    for (int i = 0; i < children.Num_Elem(); ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(c)) {
            // Inner boxes search with the flag off, so a name missing from one branch raises no
            // error while other branches remain to be searched.
            if (TPDAUIEngineElement* r = caja->FindElementByName(n, false)) return r;
        } else if (c->name == n) {
            return c;
        }
    }
    if (obligatorio) {
        // Only the call that demanded the element gets here: it shows the message and aborts the
        // engine. A box not yet loaded tries the engine of its page.
        TPDAUIEngine* e = engine ? engine : (page ? page->engine : nullptr);
        if (e) {
            DString m("Element '");
            m += n;
            m += "' not found in xml.";
            e->ShowErrorMessage(m, DString());
            e->Abort();
        }
    }
    return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindById(int n) {
    if (id == n) return this;
    // The bar is not among the children, so its id is compared here, and only while the layout
    // uses it.
    if (layout == kLayoutVerticalScroll && scrollBar && scrollBar->id == n) return scrollBar;
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (TPDAUIEngineElement* r = children.Elem(i)->FindById(n)) return r;
    return nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElementBox::FindByName(const char* t) {
    // Compares clase, not name; FindElementByName is the one that searches by name.
    if (clase == (t ? t : "")) return this;
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (TPDAUIEngineElement* r = children.Elem(i)->FindByName(t)) return r;
    return nullptr;
}

// Lists each child before its own descendants. With solo_usables a hidden or disabled child is
// left out with everything under it, even if those inside are usable. The scroll bar is not
// listed.
void TPDAUIEngineElementBox::CollectElements(VectorP<TPDAUIEngineElement>& lista, bool solo_usables) {
    for (int i = 0; i < children.Num_Elem(); ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (solo_usables && !(c->visible && c->enabled)) continue;
        lista.Inserta(c);
        c->CollectElements(lista, solo_usables);
    }
}

// A scrolling box answers with the rectangle of its moved contents, not of its visible frame: at
// top 100 and scrolled by 40 it gives 60.
TRectIG TPDAUIEngineElementBox::GetScreenRect() {
    TRectIG r = TPDAUIEngineElement::GetScreenRect();
    if (layout == kLayoutVerticalScroll && scrollBar) {
        r.top -= scrollBar->position;
        r.bottom -= scrollBar->position;
    }
    return r;
}

TRectIG TPDAUIEngineElementBox::GetScreenRECT() { return GetScreenRect(); }

TPDAUIEngineElement* TPDAUIEngineElementBox::GetVScrollBar() {
    return layout == kLayoutVerticalScroll ? scrollBar : nullptr;
}

// On false, for a box that does not scroll, the three outputs are left untouched.
bool TPDAUIEngineElementBox::GetVScroll(int& posicion, int& extension, bool& v) {
    if (layout != kLayoutVerticalScroll || !scrollBar) return false;
    posicion = scrollBar->position;
    extension = scrollBar->pageSize;
    v = scrollBar->visible;
    return true;
}

void TPDAUIEngineElementBox::SetVScrollPosition(int p) {
    if (layout == kLayoutVerticalScroll && scrollBar) scrollBar->SetPosition(p);
}

bool TPDAUIEngineElementBox::IsScrollInProgress() { return scrollBar && scrollBar->IsScrollInProgress(); }

int TPDAUIEngineElementBox::GetScrollMode() { return scrollBar ? scrollBar->GetScrollMode() : 0; }

void TPDAUIEngineElementBox::ResolveFont() {
    TPDAUIEngineElement::ResolveFont();
    for (int i = 0; i < children.Num_Elem(); ++i) children.Elem(i)->ResolveFont();
}

void TPDAUIEngineElementBox::TranslateLabel() {
    TPDAUIEngineElement::TranslateLabel();
    for (int i = 0; i < children.Num_Elem(); ++i) children.Elem(i)->TranslateLabel();
}

size_t TPDAUIEngineElementBox::GetMemoryUsed() {
    size_t n = sizeof(*this);
    for (int i = 0; i < children.Num_Elem(); ++i) n += children.Elem(i)->GetMemoryUsed();
    if (scrollBar) n += scrollBar->GetMemoryUsed();
    return n;
}

// ---- input ---------------------------------------------------------------------------------------

bool TPDAUIEngineElementBox::OnMouseWheel(int x, int y, int delta) {
    if (layout == kLayoutVerticalScroll && scrollBar) return scrollBar->OnMouseWheel(x, y, delta);
    // A box that does not scroll hands the wheel to its parent, adding its own position because
    // each element works in coordinates relative to its parent. Without a parent the wheel goes
    // unused.
    return parent ? parent->OnMouseWheel(x + left, y + top, delta) : false;
}

bool TPDAUIEngineElementBox::OnKeyDown(int key, bool& handled, bool& swallow) {
    // Enter or space only gives the pressed look here; the command waits for the release, in
    // OnKeyUp. Without a command the key follows the base's path.
    if ((key == 13 || key == 32) && !onCommand.IsEmpty()) {
        pressed = 1;
        handled = true;
        Invalidate();
        return true;
    }
    return TPDAUIEngineElement::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementBox::OnKeyUp(int key, bool& handled, unsigned ms) {
    if ((key == 13 || key == 32) && !onCommand.IsEmpty()) {
        pressed = 0;
        handled = true;
        Invalidate();
        // The pressed look is undone before the command runs, and no member is touched after it.
        RaiseCommand(onCommand.c_str(), 0, 0, true);
        return true;
    }
    return TPDAUIEngineElement::OnKeyUp(key, handled, ms);
}

// Takes a point in the parent's coordinates and returns the deepest element there. The right and
// bottom edges do not belong to the box, so neighbours that touch never both claim a point.
TPDAUIEngineElement* TPDAUIEngineElementBox::HitTest(int x, int y) {
    const bool dentro = left <= x && x < left + width && top <= y && y < top + height;
    const int cx = x - left, cy = y - top;
    const int n = children.Num_Elem();
    if (!dentro) {
        if (Apila(layout)) return nullptr;
        // Children may stick out of the box. Outside it, only an element with a normal background
        // counts, so one that shows nothing does not catch the pointer.
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            TPDAUIEngineElement* r = c->HitTest(cx, cy);
            if (r && r->backgrounds[kEstadoNormal].kind != kFondoNinguno) return r;
        }
        return nullptr;
    }
    if (layout == kLayoutVerticalScroll) {
        // The bar goes first because it is painted over the contents. It does not move with them,
        // so its test leaves out the scroll position, which the children's test adds.
        if (scrollBar && scrollBar->visible && scrollBar->HitTestPart(cx - scrollBar->left, cy - scrollBar->top))
            return scrollBar;
        const int pos = scrollBar ? scrollBar->position : 0;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            if (TPDAUIEngineElement* r = c->HitTest(cx, cy + pos)) return r;
        }
        // A scrolling box claims its empty space even without a background, so the wheel still
        // reaches it there.
        return this;
    }
    if (Apila(layout)) {
        // In a plain stack the later children are painted over the earlier ones, so the last is
        // asked first. A miss returns null even if the box has a background.
        for (int i = n - 1; i >= 0; --i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            TPDAUIEngineElement* r = c->HitTest(cx, cy);
            if (r && r->visible) return r;
        }
        return nullptr;
    }
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        if (TPDAUIEngineElement* r = c->HitTest(cx, cy)) return r;
    }
    // Without a background the box lets the point through, and the caller goes on searching behind
    // it.
    return backgrounds[kEstadoNormal].kind != kFondoNinguno ? this : nullptr;
}

// ---- painting ------------------------------------------------------------------------------------

void TPDAUIEngineElementBox::Paint(IDC& dc, int x, int y) {
    TEscalaCaja escala(EscalaCaja());
    const TPDAUIEngineBorder& bn = borders[kEstadoNormal];
    const TRectIG fuera(x + left, y + top, x + left + width, y + top + height);
    int estado = kEstadoNormal;
    // The first state that applies wins, in the order disabled, pressed, focus or highlight,
    // hover: a pressed box that is disabled looks disabled.
    if (!enabled) estado = kEstadoDisabled;
    else if (pressed) estado = kEstadoPressed;
    else if (HasFocus() || highlighted) estado = kEstadoFocus;
    else if (hover) estado = kEstadoHover;
    // The normal background stays inside the border; those of the other states fill the whole
    // rectangle. The border follows, so it lies over either, and the children come last.
    if (estado == kEstadoNormal) {
        TRectIG dentro = fuera;
        bn.DeflateRect(dentro);
        backgrounds[estado].Paint(dc, dentro);
    } else {
        backgrounds[estado].Paint(dc, fuera);
    }
    borders[estado].Paint(dc, fuera);
    PintaHijos(dc, x, y);
}

namespace {

// While the engine paints zones of the screen, a child wholly outside the clip paints nothing: it
// is not asked to.
bool Fuera_De_Zona(const TPDAUIEngineElement& c, const TRectIG* clip, int ox, int oy) {
    if (!clip) return false;
    const int l = ox + c.left, t = oy + c.top;
    return l >= clip->right || t >= clip->bottom || l + c.width <= clip->left || t + c.height <= clip->top;
}

}  // namespace

void TPDAUIEngineElementBox::PintaHijos(IDC& dc, int x, int y) {
    const int ox = x + left, oy = y + top;
    const int n = children.Num_Elem();
    TRectIG recorte;
    // zona is null when the engine is not painting by zones, and then no child is skipped for its
    // place.
    const TRectIG* zona = engine && engine->ZonaDePintura(dc, recorte) ? &recorte : nullptr;
    auto pinta = [&](TPDAUIEngineElement* c, int cx, int cy) {
        if (c->visible && !Fuera_De_Zona(*c, zona, cx, cy)) c->Paint(dc, cx, cy);
    };
    if (layout == kLayoutVerticalScroll) {
        const int bw = borders[kEstadoNormal].width;
        const TRectIG contenido(ox + bw + padding.left, oy + bw + padding.top, ox + width - bw - padding.right,
                                oy + height - bw - padding.bottom);
        {
            TAmbitoClipIG clip(dc, contenido);
            // The clip just set narrows the zone, so it is read again and more children can be
            // skipped.
            if (zona) engine->ZonaDePintura(dc, recorte);
            if (!scrollBar) {
                for (int i = 0; i < n; ++i) pinta(children.Elem(i), ox, oy);
            } else {
                const int pos = scrollBar->position;
                for (int i = 0; i < n; ++i) {
                    TPDAUIEngineElement* c = children.Elem(i);
                    // Child positions are those of the unscrolled contents. With pos 100 and a
                    // page of 200, a child at 320 is skipped, and one from 80 to 110 is painted
                    // because its lower part shows.
                    if (!c->visible) continue;
                    if (scrollBar->visible && !(pos + scrollBar->pageSize >= c->top && c->top + c->height >= pos))
                        continue;
                    pinta(c, ox, oy - pos);
                }
            }
        }
        // The contents' clip has ended: the zone must be read once more, or the bar, which can lie
        // beside the contents, would be judged against the narrower one.
        if (zona) engine->ZonaDePintura(dc, recorte);
        if (scrollBar && scrollBar->visible) pinta(scrollBar, ox, oy);
        return;
    }
    // Painting from the last child to the first leaves the first one on top.
    if (layout == kLayoutStackInverted || drawInInvertOrder) {
        for (int i = n - 1; i >= 0; --i) pinta(children.Elem(i), ox, oy);
        return;
    }
    for (int i = 0; i < n; ++i) pinta(children.Elem(i), ox, oy);
}

// ---- layout --------------------------------------------------------------------------------------

void TPDAUIEngineElementBox::SetBounds(int l, int t, int w, int h) {
    // The scale must be set before the layout runs, because the preferred sizes asked of the
    // children depend on it.
    TEscalaCaja escala(EscalaCaja());
    TPDAUIEngineElement::SetBounds(l, t, w, h);
    if (Es_Columna(layout)) ColocaColumna(w, h);
    else if (Es_Fila(layout)) ColocaFila(w, h);
    else if (layout == kLayoutFlow || layout == kLayoutText) ColocaFlujo(l, t, w, h);
    else if (layout == kLayoutAbsolute) {
        // Each child keeps its rectangle; setting it again makes the child lay out its own
        // contents.
        for (int i = 0; i < children.Num_Elem(); ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (c->visible) c->SetBounds(c->left, c->top, c->width, c->height);
        }
    } else if (layout == kLayoutStack || layout == kLayoutStackInverted) {
        const int bw = borders[kEstadoNormal].width;
        for (int i = 0; i < children.Num_Elem(); ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            // Every visible child receives the same inner area less its own margins: with w = 200,
            // border 1, padding 5 and margin 2 it starts at 8 and is 184 wide.
            const TPDAUIEngineMargin& m = c->margin;
            c->SetBounds(bw + padding.left + m.left, bw + padding.top + m.top,
                         w - 2 * bw - m.left - m.right - padding.left - padding.right,
                         h - 2 * bw - m.top - m.bottom - padding.top - padding.bottom);
        }
    } else if (layout == kLayoutVerticalScroll) ColocaScroll(w, h);
    else if (layout == kLayoutTable) ColocaTabla(w, h);
    else if (layout == kLayoutCardVertical || layout == kLayoutCardHorizontal) ColocaCartas(w, h);
    else if (layout == kLayoutAuto) ColocaAuto(w, h);
}

// Places the children downwards at their preferred height, then deals out the space left: to those
// with flex if there are any, otherwise by moving the whole group as pack says. The spaced layout
// spreads it between them instead.
void TPDAUIEngineElementBox::ColocaColumna(int W, int H) {
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom, pI = padding.inner;
    const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
    int al = align;
    if (al == kAlignAuto) al = rtl ? kAlignEnd : kAlignStart;
    int y = pT + bw;
    const int IW = W - 2 * bw - pL - pR;
    int S = 0, k = 0;
    const int n = children.Num_Elem();
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        ++k;
        const TPDAUIEngineMargin& m = c->margin;
        const int h = c->GetPreferredHeight(IW - m.left - m.right);
        switch (al) {
            case kAlignStretch:
                c->SetBounds(bw + pL + m.left, y + m.top, IW - m.left - m.right, h);
                break;
            case kAlignStart:
                c->SetBounds(bw + pL + m.left, y + m.top, c->GetPreferredWidth(h), h);
                break;
            case kAlignCenter: {
                const int w = c->GetPreferredWidth(h);
                c->SetBounds(IW / 2 - w / 2 + m.left + pL + bw, y + m.top, w, h);
                break;
            }
            case kAlignEnd: {
                const int w = c->GetPreferredWidth(h);
                c->SetBounds(W - bw - pR - w + m.left, y + m.top, w, h);
                break;
            }
            default:
                break;
        }
        S += c->flex;
        y += m.top + c->height + m.bottom + pI;
    }
    // Space left below the children. The loop added a gap after the last one too, so pI is given
    // back: three children of 40 with gaps of 10 in 200 leave 60. It is negative when they do not
    // fit.
    const int E = H - pB - bw - y + pI;
    if (E != 0 && S != 0) {
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible || c->flex == 0) continue;
            // Whole pixels per unit of flex: 100 over 3 gives 33 each and one pixel stays unused.
            // When space is lacking the same sum shrinks the flexible children.
            const int d = (E / S) * c->flex;
            // The resized child has to lay out its contents again; those after it only move, which
            // their own children follow without a new layout.
            c->SetBounds(c->left, c->top, c->width, c->height + d);
            // Hidden children keep their rectangles, or every layout would move them again.
            for (int j = i + 1; j < n; ++j) {
                TPDAUIEngineElement* o = children.Elem(j);
                if (o->visible && !o->IsPopup()) o->top += d;
            }
        }
    }
    if (S == 0 && (pack == kAlignEnd || pack == kAlignCenter)) {
        const int d = pack == kAlignEnd ? E : E / 2;
        for (int i = 0; i < n; ++i)
            if (children.Elem(i)->visible) children.Elem(i)->top += d;
    }
    if (layout == kLayoutVerticalSpaced && k >= 2 && S == 0) {
        // With room, the space left is divided among the k - 1 gaps: three children of 40 in 200,
        // without margins or inner gap, leave 80, so they stand at 0, 80 and 160. Without room, g
        // is negative and the children are cut to equal cells instead.
        double g = E < 0 ? static_cast<double>(E) / k : static_cast<double>(E) / (k - 1);
        double celda = 0.0;
        const bool con_celda = g < 0;
        if (con_celda) celda = static_cast<double>(H - 2 * bw - pB - pT) / k;
        // The pack step above has already moved the group. This takes that shift off again, so
        // that the first child starts at the top.
        const int correccion = pack == kAlignEnd ? E : (pack == kAlignCenter ? E / 2 : 0);
        bool primero = true;
        int fin_anterior = 0;
        TPDAUIEngineElement* ultimo = nullptr;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            const TPDAUIEngineMargin& m = c->margin;
            if (con_celda) c->height = Trunca(celda - m.top - m.bottom);
            int t = c->top;
            if (!primero) t = Trunca(m.top + fin_anterior + g);
            primero = false;
            fin_anterior = t + c->height + m.bottom;
            c->top = t - correccion;
            ultimo = c;
        }
        // The last child is fixed against the bottom padding whatever the rounding of the gaps
        // gave.
        if (ultimo) ultimo->top = H - ultimo->height - pB;
    }
}

// The same steps as ColocaColumna, turned to the horizontal: preferred widths first, then flex or
// pack, then the spaced and mirrored variants. Here the automatic value resolved by writing
// direction is pack, as it rules the horizontal.
void TPDAUIEngineElementBox::ColocaFila(int W, int H) {
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom, pI = padding.inner;
    const bool rtl = GetPDAUIEngineSkinSettings()->rtl != 0;
    int pk = pack;
    if (pk == kAlignAuto) pk = rtl ? kAlignEnd : kAlignStart;
    int x = pL + bw;
    const int IH = H - 2 * bw - pT - pB;
    int S = 0, k = 0;
    const int n = children.Num_Elem();
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        ++k;
        const TPDAUIEngineMargin& m = c->margin;
        const int w = c->GetPreferredWidth(IH - m.top - m.bottom);
        switch (align) {
            case kAlignStretch:
                c->SetBounds(x + m.left, pT + bw + m.top, w, IH - m.top - m.bottom);
                break;
            case kAlignStart:
                c->SetBounds(x + m.left, pT + bw + m.top, w, c->GetPreferredHeight(w));
                break;
            case kAlignCenter: {
                const int h = c->GetPreferredHeight(w);
                c->SetBounds(x + m.left, IH / 2 - h / 2 + pT + bw + m.top, w, h);
                break;
            }
            case kAlignEnd: {
                const int h = c->GetPreferredHeight(w);
                c->SetBounds(x + m.left, H - bw - pB - h + m.top, w, h);
                break;
            }
            default:
                break;
        }
        x += m.left + c->width + m.right + pI;
        S += c->flex;
    }
    // As in the column, the gap added after the last child is given back, and a negative value
    // means that the row is too wide.
    const int E = W - bw - pR - x + pI;
    if (E != 0 && S != 0) {
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible || c->flex == 0) continue;
            const int d = (E / S) * c->flex;
            c->SetBounds(c->left, c->top, c->width + d, c->height);
            for (int j = i + 1; j < n; ++j)
                if (children.Elem(j)->visible) children.Elem(j)->left += d;
        }
    }
    if (S == 0 && (pk == kAlignEnd || pk == kAlignCenter)) {
        const int d = pk == kAlignEnd ? E : E / 2;
        for (int i = 0; i < n; ++i)
            if (children.Elem(i)->visible) children.Elem(i)->left += d;
    }
    // Reflects every child about the middle of the box: in a width of 300, a child of 50 at 10
    // goes to 240.
    if (layout == kLayoutHorizontalAutoLeftToRight && rtl) {
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (c->visible) c->left = W - c->width - c->left;
        }
    }
    if ((layout == kLayoutHorizontalSpaced || layout == kLayoutHorizontalInvertedSpaced) && k >= 2 && S == 0) {
        const double g = E < 0 ? static_cast<double>(E) / k : static_cast<double>(E) / (k - 1);
        const bool con_celda = g < 0;
        const double celda = con_celda ? static_cast<double>(W - 2 * bw - pR - pL) / k : 0.0;
        const int correccion = pk == kAlignEnd ? E : (pk == kAlignCenter ? E / 2 : 0);
        bool primero = true;
        int fin_anterior = 0;
        double pos = pL;
        TPDAUIEngineElement* ultimo = nullptr;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            const TPDAUIEngineMargin& m = c->margin;
            ultimo = c;
            if (c->flex != 0) {
                fin_anterior = c->left + c->width + m.right;
                continue;
            }
            // The row does not fit, so each child gets an equal cell: four children of 60 in 200
            // give g = -10 and cells of 50. Positions are summed as doubles and cut only when
            // stored, so the loss does not build up.
            if (con_celda) {
                c->width = Trunca(celda - m.right - m.left);
                c->left = Trunca(pos + m.left);
                pos += celda;
                continue;
            }
            int l = c->left;
            if (!primero) l = Trunca(m.left + fin_anterior + g);
            primero = false;
            fin_anterior = l + c->width + m.right;
            c->left = l - correccion;
        }
        if (ultimo) ultimo->left = W - ultimo->width - pR;
    }
    // Reverses the order inside the stretch the children already occupy. With lefts 10 and 30 and
    // widths 20 and 40, F = 10 and L = 70, so they move to 50 and 10. It runs last because it
    // mirrors the final positions.
    if ((layout == kLayoutHorizontalInverted || layout == kLayoutHorizontalInvertedSpaced) && k >= 2) {
        TPDAUIEngineElement* a = nullptr;
        TPDAUIEngineElement* b = nullptr;
        for (int i = 0; i < n; ++i)
            if (children.Elem(i)->visible) {
                if (!a) a = children.Elem(i);
                b = children.Elem(i);
            }
        const int F = a->left, L = b->left + b->width;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (c->visible) c->left = F + L - c->left - c->width;
        }
    }
}

// Fills rows from left to right and opens a new one when the next child does not fit. Rows are
// aligned once complete, as their height and free width are not known before.
void TPDAUIEngineElementBox::ColocaFlujo(int X, int Y, int W, int H) {
    (void)Y;
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom, pI = padding.inner;
    const bool texto = layout == kLayoutText;
    int x = pL, fila = pT, alto_fila = 0;
    const int limite = X + W - pL - pR;
    const int n = children.Num_Elem();
    int inicio = 0;
    // Aligns the children from inicio up to hasta, the row just ended, using the current x and
    // alto_fila. The text layout stays as placed.
    auto termina = [&](int hasta) {
        if (texto) return;
        if (pack == kAlignEnd || pack == kAlignCenter) {
            const int R = X + W - x - pR - pL;
            if (R > 0)
                for (int j = inicio; j < hasta; ++j)
                    if (children.Elem(j)->visible) children.Elem(j)->left += pack == kAlignEnd ? R : R / 2;
        }
        if (align == kAlignEnd || align == kAlignCenter)
            for (int j = inicio; j < hasta; ++j) {
                TPDAUIEngineElement* c = children.Elem(j);
                const int d = alto_fila - c->height;
                c->top += align == kAlignEnd ? d : d / 2;
            }
    };
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        const TPDAUIEngineMargin& m = c->margin;
        auto* etiqueta = texto ? dynamic_cast<TPDAUIEngineElementLabel*>(c) : nullptr;
        int w, h;
        // In the text layout a label wraps: its preferred width is held to the room available and
        // its height is measured for that room.
        if (etiqueta) {
            const int A = W - 2 * bw - pL - pR - m.left - m.right;
            etiqueta->wordBreak = true;
            w = std::min(c->GetPreferredWidth(H - 2 * bw - pT - pB - m.top - m.bottom), A);
            h = c->GetPreferredHeight(A);
        } else {
            w = c->GetPreferredWidth(H - 2 * bw - pT - pB - m.top - m.bottom);
            h = c->GetPreferredHeight(W - 2 * bw - pL - pR - m.left - m.right);
        }
        // The first child of a row is placed even if it is too wide; moving it down would leave an
        // empty row and give it no more room.
        if (x + m.left + w + m.right < limite || alto_fila == 0) {
            if (etiqueta) c->SetBounds(bw + pL + m.left, fila + bw + m.top, W - 2 * bw - pL - pR, h);
            else c->SetBounds(x + m.left, fila + m.top, w, h);
        } else {
            // The finished row must be aligned before x and alto_fila are reset for the next one.
            termina(i);
            inicio = i;
            x = pL;
            fila += alto_fila + pI;
            alto_fila = 0;
            c->SetBounds(pL + m.left, fila + m.top, w, h);
        }
        alto_fila = std::max(alto_fila, m.top + c->height + m.bottom);
        x += m.left + c->width + m.right + pI;
    }
    // The last row has no child after it to close it.
    termina(n);
}

// Stacks the children at full width and, only if they overflow, sets up the bar; a bar that takes
// room of its own then forces a second pass. Without a bar the overflow is left as it is.
void TPDAUIEngineElementBox::ColocaScroll(int W, int H) {
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom, pI = padding.inner;
    const int n = children.Num_Elem();
    auto pasada = [&](int IW) {
        int y = bw + pT;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            const TPDAUIEngineMargin& m = c->margin;
            c->SetBounds(bw + pL + m.left, y + m.top, IW - m.left - m.right,
                         c->GetPreferredHeight(IW - m.left - m.right));
            y += m.top + c->height + m.bottom + pI;
        }
        return y;
    };
    const int IW = W - 2 * bw - pL - pR;
    const int y = pasada(IW);
    // Everything fits: the position returns to 0, since an old scroll would keep the contents
    // displaced with no bar to move them back.
    if (y <= H) {
        if (scrollBar) {
            scrollBar->visible = false;
            scrollBar->position = 0;
        }
        return;
    }
    if (!scrollBar) return;
    TPDAUIEngineElementVScrollBar& b = *scrollBar;
    const TPDAUIEngineBorder& bn = borders[kEstadoNormal];
    const int mw = b.minimumWidth;
    if (GetPDAUIEngineSkinSettings()->rtl)
        b.SetBounds(bw, bw + pT, bw + mw, H - 2 * bw - pB - pT);
    else
        b.SetBounds(W - mw - bn.GetRightWidth() - b.margin.right, b.margin.top + bn.GetTopWidth() + pT, mw,
                    H - b.margin.top - pB - pT - bn.GetBottomWidth() - bn.GetTopWidth() - b.margin.bottom);
    // A new layout of overflowing contents starts from the top again.
    b.position = 0;
    // Height of the contents without the top padding and the gap after the last child: y = 800
    // with pI = 10 and pT = 5 gives 785.
    b.maximum = y - pI - pT;
    b.pageSize = H - 2 * bw - pB - pT;
    b.smallStep = 10;
    b.visible = true;
    b.isFocusable = b.modo == kScrollSimple && n <= 1;
    if (!showVerticalScrollBarFloating) {
        // The bar's column narrows the children, and wrapped text can then grow taller, so the
        // maximum is taken again from this pass. A floating bar lies over the contents and needs
        // none.
        const int y2 = pasada(IW - b.AnchoColumna());
        b.maximum = y2 - pI - pT;
        b.pageSize = H - 2 * bw - pB - pT;
    }
}

// Fills the cells from left to right, each child taking as many as its spans ask. Hidden children
// take no cell, so those behind them move forward.
void TPDAUIEngineElementBox::ColocaTabla(int W, int H) {
    // The counts, spans and gaps come from the skin as it writes them, however large: the cells are
    // worked out in doubles (exact for every size a screen has) and held within an int where they are
    // placed, so that a table of absurd counts lays out as empty cells instead of wrapping around.
    const auto Entero = [](double v) {
        constexpr double kMaxima = 1 << 30;
        return static_cast<int>(std::clamp(v, -kMaxima, kMaxima));
    };
    const double bw = borders[kEstadoNormal].width;
    const double pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom,
                 pI = padding.inner;
    const double cols = std::max(layoutColumns, 1), rows = std::max(layoutRows, 1);
    const double IHt = H - 2 * bw - (rows - 1) * pI - pB - pT;
    const double cw = std::floor((W - 2 * bw - (cols - 1) * pI - pR - pL) / cols);
    const double ch = std::floor(IHt / rows);
    double x = bw + pL, y = bw + pT, row = 0, col = 0;
    if (layoutTableSkipCells > 0) {
        // Cells left empty at the start: 5 skipped in a table of 3 columns begin at row 1, column
        // 2.
        row = std::floor(layoutTableSkipCells / cols);
        col = layoutTableSkipCells - row * cols;
        y += row * (ch + pI);
        x += col * (cw + pI);
    }
    const int n = children.Num_Elem();
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        const TPDAUIEngineMargin& m = c->margin;
        // Heights are rounded down and the first row takes the remainder: 100 over 3 rows gives
        // 34, 33 and 33.
        const double rh = row == 0 ? IHt - (rows - 1) * ch : ch;
        // A span reaches at most to the table's last column and row, as a table's cells do.
        const double colspan = std::min<double>(c->colspan, std::max(cols - col, 1.0));
        const double rowspan = std::min<double>(c->rowspan, std::max(rows - row, 1.0));
        c->SetBounds(Entero(x + m.left), Entero(y + m.top), Entero(colspan * cw - m.left - m.right),
                     Entero(rh * rowspan + (rowspan - 1) * pI - m.top - m.bottom));
        col += colspan;
        x += colspan * cw + pI;
        // The child that completes a row decides how far down the next one starts, by its own
        // rowspan.
        if (col >= cols) {
            y += (rh + pI) * rowspan;
            row += rowspan;
            x = bw + pL;
            col = 0;
        }
    }
    // A single row that is not full can be centred or moved to the end: 2 children in 4 columns of
    // 50 shift by 50 when centred. With a second row the columns must stay aligned, so nothing
    // moves.
    if (row == 0 && col < cols && (align == kAlignCenter || align == kAlignEnd)) {
        const int d = Entero(align == kAlignCenter ? std::trunc((cols - col) * cw / 2) : (cols - col) * cw);
        for (int i = 0; i < n; ++i)
            if (children.Elem(i)->visible)
                children.Elem(i)->left = Entero(static_cast<double>(children.Elem(i)->left) + d);
    }
}

void TPDAUIEngineElementBox::ColocaCartas(int W, int H) {
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom;
    const int n = children.Num_Elem();
    // The index is corrected in the box itself; with no children it becomes -1, which matches
    // none.
    if (layoutCardIndex > n - 1) layoutCardIndex = n - 1;
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        const TPDAUIEngineMargin& m = c->margin;
        // The vertical cards place every visible child at full height and do not look at
        // layoutCardIndex; pack then moves each one by its own width.
        if (layout == kLayoutCardVertical) {
            const int hh = H - 2 * bw - m.top - m.bottom - pT - pB;
            const int ww = c->flex == 0 ? c->GetPreferredWidth(hh) : W - 2 * bw - m.left - m.right - pL - pR;
            c->SetBounds(bw + pL + m.left, bw + pT + m.top, ww, hh);
            if (pack == kAlignEnd) c->left = c->left - 2 * bw - c->width - m.right - m.left - pR - pL + W;
            else if (pack == kAlignCenter) c->left += (W - 2 * bw - c->width - m.right - m.left - pR - pL) / 2;
            continue;
        }
        // Only the current card gets a rectangle here; the others keep the one they had.
        if (i != layoutCardIndex) continue;
        const int CW = W - 2 * bw - m.left - m.right - pL - pR;
        const int lleno = H - 2 * bw - m.top - m.bottom - pT - pB;
        // A card with flex takes the full height; one without it keeps its preferred height unless
        // the box stretches its children.
        const int h = c->flex == 0 ? c->GetPreferredHeight(CW) : lleno;
        if (align == kAlignStretch) c->SetBounds(bw + pL + m.left, bw + pT + m.top, CW, lleno);
        else if (align == kAlignEnd) c->SetBounds(bw + pL + m.left, H - m.top - h - pB - bw, CW, h);
        else c->SetBounds(bw + pL + m.left, bw + pT + m.top, CW, h);
    }
}

void TPDAUIEngineElementBox::ColocaAuto(int W, int H) {
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom, pI = padding.inner;
    const int n = children.Num_Elem();
    // The grid comes from the number of children, hidden ones included, and overwrites the
    // configured rows and columns: five children give 2 columns by 3 rows. Beyond nine the rows go
    // on below the box.
    if (n == 1) layoutColumns = 1, layoutRows = 1;
    else if (n == 2) layoutColumns = 1, layoutRows = 2;
    else if (n == 3 || n == 4) layoutColumns = 2, layoutRows = 2;
    else if (n == 5 || n == 6) layoutColumns = 2, layoutRows = 3;
    else layoutColumns = 3, layoutRows = 3;
    const double cw = static_cast<double>(W - 2 * bw - (layoutColumns - 1) * pI - pR - pL) / layoutColumns;
    const double ch = static_cast<double>(H - 2 * bw - (layoutRows - 1) * pI - pB - pT) / layoutRows;
    double x = bw + pL, y = bw + pT;
    int col = 0;
    for (int i = 0; i < n; ++i) {
        TPDAUIEngineElement* c = children.Elem(i);
        if (!c->visible) continue;
        const TPDAUIEngineMargin& m = c->margin;
        // The last child is widened towards the right edge so that an incomplete row leaves no
        // hole: with three children the third takes the whole second row.
        if (i == n - 1) {
            c->SetBounds(Trunca(x + m.left), Trunca(y + m.top), Trunca((W - 2 * bw - pL - pR) - x + pR),
                         Trunca(ch - m.top - m.bottom));
            break;
        }
        c->SetBounds(Trunca(x + m.left), Trunca(y + m.top), Trunca(cw - m.left - m.right),
                     Trunca(ch - m.top - m.bottom));
        x += cw + pI;
        if (++col == layoutColumns) {
            x = bw + pL;
            y += ch + pI;
            col = 0;
        }
    }
}

// ---- preferred sizes -----------------------------------------------------------------------------

static int Limita(int v, int minimo, int maximo) {
    // The maximum is applied last, so it wins if it is smaller than the minimum.
    if (v < minimo) v = minimo;
    return v > maximo ? maximo : v;
}

// Height the box would need at width w, within its own limits. Columns add up their children and
// rows take the tallest; layouts without a branch here, such as the table or the scrolling box,
// count only borders and padding.
int TPDAUIEngineElementBox::GetPreferredHeight(int w) {
    TEscalaCaja escala(EscalaCaja());
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pT = padding.top, pR = padding.right, pB = padding.bottom, pI = padding.inner;
    const int n = children.Num_Elem();
    int C = 0;
    if (Es_Columna(layout)) {
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            const TPDAUIEngineMargin& m = c->margin;
            C += c->GetPreferredHeight(w - m.right - m.left) + m.top + m.bottom + pI;
        }
    } else if (Es_Fila(layout)) {
        // wp is the width left after the minimum widths, and each child is measured as if it
        // received all of it: with w = 300 and minimums of 50 and 100 they are measured at 200 and
        // 250.
        int wp = w;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (c->visible && c->minimumWidth > 0) wp -= c->minimumWidth;
        }
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            const TPDAUIEngineMargin& m = c->margin;
            C = std::max(C, c->GetPreferredHeight(c->minimumWidth + wp) + m.top + m.bottom);
        }
    } else if (layout == kLayoutFlow || layout == kLayoutText) {
        // Repeats the row breaking of ColocaFlujo without moving anything, so a change to the rule
        // there must be made here too. It also uses the present height and left, so the answer
        // depends on the last SetBounds.
        int x = pL, fila = pT, alto_fila = 0;
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (!c->visible) continue;
            const TPDAUIEngineMargin& m = c->margin;
            const int cw = c->GetPreferredWidth(height - 2 * bw - pB - pT - m.bottom - m.top);
            const int chh = c->GetPreferredHeight(w - 2 * bw - pR - pL - m.right - m.left);
            if (m.left + m.right + cw + x >= pL + pR + left + w && alto_fila != 0) {
                fila += pI + alto_fila;
                x = pL;
            }
            alto_fila = std::max(alto_fila, chh + m.top + m.bottom);
            x += m.left + m.right + pI + cw;
        }
        C = alto_fila + fila;
    } else if (layout == kLayoutCardVertical || layout == kLayoutCardHorizontal) {
        // The index is limited here without being stored, as measuring must not change which card
        // is current.
        TPDAUIEngineElement* c = GetChildAt(std::min(layoutCardIndex, n - 1));
        if (c && c->visible) C = c->GetPreferredHeight(w) + c->margin.top + c->margin.bottom;
    }
    const TPDAUIEngineBorder& bn = borders[kEstadoNormal];
    return Limita(bn.GetTopWidth() + bn.GetBottomWidth() + pT + pB + C, minimumHeight, maximumHeight);
}

// The counterpart of GetPreferredHeight: rows add up widths and columns take the widest.
// Horizontal cards add up all their visible cards, while vertical ones measure only the current
// one. Other layouts count just padding and borders.
int TPDAUIEngineElementBox::GetPreferredWidth(int h) {
    TEscalaCaja escala(EscalaCaja());
    const int bw = borders[kEstadoNormal].width;
    const int pL = padding.left, pR = padding.right, pI = padding.inner;
    const int n = children.Num_Elem();
    int C = 0;
    if (Es_Fila(layout) || layout == kLayoutCardHorizontal) {
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (c->visible) C += c->GetPreferredWidth(h) + c->margin.left + c->margin.right + pI;
        }
    } else if (Es_Columna(layout)) {
        for (int i = 0; i < n; ++i) {
            TPDAUIEngineElement* c = children.Elem(i);
            if (c->visible) C = std::max(C, c->GetPreferredWidth(h) + c->margin.left + c->margin.right);
        }
    } else if (layout == kLayoutCardVertical) {
        TPDAUIEngineElement* c = GetChildAt(std::min(layoutCardIndex, n - 1));
        if (c && c->visible) C = c->GetPreferredWidth(h) + c->margin.left + c->margin.right;
    }
    return Limita(pL + 2 * bw + pR + C, minimumWidth, maximumWidth);
}
