/*
 * Turns a layout name into a live tree of elements and then steers the keyboard focus around it.
 * LoadPage finds the layout, compiled or XML, and hands it to Load, which resets the page's state,
 * lets the box build the children and sizes the page last. Compiled pages are read in the exact
 * order WriteCompiled lays them down, and the picture boxes are collected in record order on both
 * sides so that an index means the same box. Focus moves end in SetFocus, which a page hosted
 * inside another passes outwards, so the outermost page holds the focus and the popups. Detach
 * must run before a page is loaded again.
 */
#include "ui/elements/page/page.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "graphics/bitmaps/dib_ig.h"
#include "ui/elements/image/image_box.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// A layout name from skin text names a file of the skin's own folder, nothing else.
bool Nombre_Valido(const char* n) {
    // LoadPage opens no file for a refused name and ends in its error message, while a user
    // control with a refused type is passed over. Two dots in a row are refused wherever they
    // stand, so "a..b" fails as "../a" does; the look at p[1] stays inside the text because the
    // terminator follows the last character.
    if (!n || !*n) return false;
    if (n[0] == '/' || n[0] == '\\') return false;
    for (const char* p = n; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || (p[0] == '.' && p[1] == '.')) return false;
    return true;
}

// Overrides the engine's landscape flag for the length of a look-up.
class TOrientacion {
  public:
    // The old flag is kept before it is changed. With neither restriction set the flag stays as it
    // is, and portraitOnly wins when both are set.
    TOrientacion(TPDAUIEngine* e, const TPDAUIEngineElementPage& p) : e_(e), antes_(e->skinSettings.landscape) {
        if (p.portraitOnly) e_->skinSettings.landscape = 0;
        else if (p.landscapeOnly) e_->skinSettings.landscape = 1;
    }
    // Runs on every way out of the scope, so the other pages, which share the engine's skin
    // settings, see the real orientation again as soon as the look-up ends.
    ~TOrientacion() { e_->skinSettings.landscape = antes_; }
    // A copy would write the saved flag back a second time, at a moment nobody chose.
    TOrientacion(const TOrientacion&) = delete;
    TOrientacion& operator=(const TOrientacion&) = delete;

  private:
    TPDAUIEngine* e_;
    uint8_t antes_;
};

}  // namespace

TPDAUIEngineElementPage::TPDAUIEngineElementPage() {
    tag = "page";
    page = this;
    backgrounds[kEstadoNormal].kind = kFondoColor;
    backgrounds[kEstadoNormal].colour = TColoresIG::F_Gray();
    flex = 1;
}

// Once this body ends the page's own members are destroyed, before the base class's destructor
// runs; children left for that destructor would outlive the timers and bitmaps.
TPDAUIEngineElementPage::~TPDAUIEngineElementPage() {
    // The children go while the timer list and the bitmap cache they point into still exist.
    RemoveAllChildren();
    BorraBarra();
    timerRegistered = false;
    resourceManager.Clear();
}

// The page argument is ignored, since a page is its own page. A stream takes precedence over a
// node, and with neither the page is bound and sized but gets no content from a layout.
void TPDAUIEngineElementPage::Load(TPDAUIEngine* e, TPDAUIEngineElementPage*, TPDAUIEngineElement* padre,
                                   TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    engine = e;
    resourceManager.SetEngine(e);
    page = this;
    layout = kLayoutVertical;
    // Load can run again on the same object, so pointers to earlier elements and the closing and
    // reload marks must not survive into the new tree.
    pointerTarget = keyDownTarget = focused = nullptr;
    for (auto*& t : tracking) t = nullptr;
    result = markedForClosing = reloadPending = 0;
    margin = TPDAUIEngineMargin();
    padding.left = padding.top = padding.right = padding.bottom = 0;
    // Stamped before the content is read, so even a page whose load fails has the values
    // MustReload compares and is not reported as out of date straight away.
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    skinCargado_ = s->name;
    temaCargado_ = s->theme;
    landscapeCargado_ = s->landscape;
    idiomaCargado_ = s->idLang;
    escalaCargada_ = s->scale;

    if (flujo) {
        // One error string shared by the readers of a compiled page: it is emptied here, filled by
        // whichever reader fails first, and emptied again at the end so that the next page does
        // not inherit it. Each later step runs only while it is still empty.
        DString& error = PDAUIEngineErrorCompilado();
        error = "";
        // The page's record opens with a character and a string. They are consumed here because
        // the box's Load goes on from the position after them; their values are not used.
        char marca = 0;
        DString t;
        *flujo >> marca >> t;
        std::vector<TPDAUIEngineElementImageBox*> cajas;
        // While this list is installed the picture boxes are gathered into it. The previous
        // collector is put back right after the box has loaded, so nested or later loads do not
        // add to this page's list and shift its indexes.
        std::vector<TPDAUIEngineElementImageBox*>* antes = Recoge_Cajas_Imagen(&cajas);
        TPDAUIEngineElementBox::Load(e, this, padre, nullptr, flujo);
        Recoge_Cajas_Imagen(antes);
        if (error.IsEmpty() && flujo->Error_Lectura()) error = "Error opening page, the compiled page is cut.";
        if (error.IsEmpty()) LeeCompiladoPagina(*flujo, cajas);
        if (!error.IsEmpty() && engine) {
            engine->ShowErrorMessage(error, DString("Open page"));
            Anota_Fallo(error);
        }
        error = "";
    } else if (nodo) {
        TPDAUIEngineElementBox::Load(e, this, padre, nodo, nullptr);
        // The present value serves as the default, so a flag set before loading holds when the
        // attribute is missing. The transition is different: a missing or unknown name gives 0.
        avoidChangeFocus = nodo->GetAttributeBool("avoidChangeFocus", avoidChangeFocus != 0) ? 1 : 0;
        noDimming = nodo->GetAttributeBool("avoidPreviousPageBackgroundEffect", noDimming != 0) ? 1 : 0;
        const DString tr = nodo->GetAttribute("transition", "");
        transitionKind = tr == "rtl" ? 1 : (tr == "fadein" ? 2 : 0);
        focusFirstOnShow = nodo->GetAttributeBool("focusToFirstVisibleElementOnLoad", focusFirstOnShow != 0) ? 1 : 0;
    } else {
        TPDAUIEngineElementBox::Load(e, this, padre, nullptr, nullptr);
    }
    page = this;
    // Has to follow the box's Load, which supplies the margins and maximum sizes it works with.
    // flex is set again afterwards so that a page ends with 1 whatever was loaded.
    Dimensiona();
    flex = 1;
}

// The text starts with sourceName, so LoadPage must set that name before anything that can fail
// here.
void TPDAUIEngineElementPage::Anota_Fallo(const DString& error) {
    if (!engine) return;
    DString t(sourceName);
    t << " of skin " << engine->skinSettings.name << ": " << error;
    engine->Anota_Fallo_Carga(t);
}

namespace {

// The block after a compiled page's last byte that holds its picture boxes' display modes: its
// name, the number of boxes it names, and for each the box's place among the page's picture-box
// records and its two modes. Only boxes with a mode are named; a page without any has no block,
// and its file is the page record alone.
constexpr const char* kBloqueModosImagen = "displayModes";

// With three boxes of which only the second has modes, 2 and 0, the block is the name, then 1 for
// the count, then 1, 2, 0: the index counts from zero.
void Escribe_Modos_Imagen(TFicheroKVX& f, const std::vector<TPDAUIEngineElementImageBox*>& cajas) {
    std::vector<int32_t> con_modo;
    for (size_t i = 0; i < cajas.size(); ++i)
        if (cajas[i]->displayMode[0] != 0 || cajas[i]->displayMode[1] != 0) con_modo.push_back(static_cast<int32_t>(i));
    if (con_modo.empty()) return;
    f << DString(kBloqueModosImagen) << static_cast<int32_t>(con_modo.size());
    for (int32_t i : con_modo) f << i << cajas[size_t(i)]->displayMode[0] << cajas[size_t(i)]->displayMode[1];
}

// The display modes after the page's last byte, when the file goes on with their block; the
// block of another name is not this reader's and is left alone.
void Lee_Modos_Imagen(TFicheroKVX& f, const std::vector<TPDAUIEngineElementImageBox*>& cajas) {
    // A position at the end of the file means the page was written without the block, which is a
    // valid page and no error.
    if (f.PosActual() < 0 || static_cast<uint32_t>(f.PosActual()) >= f.FileSize()) return;
    DString nombre;
    f >> nombre;
    if (f.Error_Lectura() || nombre != kBloqueModosImagen) return;
    int32_t n = -1;
    f >> n;
    // The count can't exceed the number of boxes collected, so a damaged number ends the read here
    // instead of driving a long loop. Zero is accepted.
    bool sano = !f.Error_Lectura() && n >= 0 && static_cast<size_t>(n) <= cajas.size();
    for (int32_t k = 0; sano && k < n; ++k) {
        int32_t i = -1, vertical = 0, apaisado = 0;
        f >> i >> vertical >> apaisado;
        // The index is checked before it is used on the list. Modes applied from earlier entries
        // stay in place when a later entry turns out to be damaged.
        sano = !f.Error_Lectura() && i >= 0 && static_cast<size_t>(i) < cajas.size();
        if (!sano) break;
        cajas[size_t(i)]->displayMode[0] = vertical;
        cajas[size_t(i)]->displayMode[1] = apaisado;
    }
    if (!sano) PDAUIEngineErrorCompilado() = "Error opening page, the display modes after the page are damaged.";
}

}  // namespace

void TPDAUIEngineElementPage::LeeCompiladoPagina(TFicheroKVX& f,
                                                 const std::vector<TPDAUIEngineElementImageBox*>& cajas) {
    // Everything is read into locals first, so a stream that ends early leaves the page's fields
    // as they were. Types and order must match WriteCompiled: three bools, a 32-bit integer, one
    // character.
    bool evita_foco = false, sin_velo = false, primero = false;
    int32_t transicion = 0;
    f >> evita_foco >> sin_velo >> primero >> transicion;
    char fin = 0;
    f >> fin;
    if (f.Error_Lectura()) {
        PDAUIEngineErrorCompilado() = "Error opening page, the compiled page is cut.";
        return;
    }
    avoidChangeFocus = evita_foco;
    noDimming = sin_velo;
    focusFirstOnShow = primero;
    // A value outside 0 to 2 falls back to no transition instead of failing the page.
    transitionKind = transicion >= 0 && transicion <= 2 ? transicion : 0;
    if (fin != '_') {
        PDAUIEngineErrorCompilado() = "Error opening page, last byte must be '_'.";
        return;
    }
    Lee_Modos_Imagen(f, cajas);
}

// Any field added here needs its counterpart in LeeCompiladoPagina at the same place, ahead of the
// '_' that closes the page part. The display modes come after that mark, where the reader looks
// for them only once it has been found.
void TPDAUIEngineElementPage::WriteCompiled(TFicheroKVX& f) {
    std::vector<TPDAUIEngineElementImageBox*> cajas;
    std::vector<TPDAUIEngineElementImageBox*>* antes = Recoge_Cajas_Imagen(&cajas);
    TPDAUIEngineElementBox::WriteCompiled(f);
    Recoge_Cajas_Imagen(antes);
    f << (avoidChangeFocus != 0) << (noDimming != 0) << (focusFirstOnShow != 0) << static_cast<int32_t>(transitionKind)
      << '_';
    Escribe_Modos_Imagen(f, cajas);
}

// Works from the screen size inwards: a maximum centres the page, then margins cut into what is
// left. On a screen 1000 wide with a maximum of 600, left is 500 - 300 = 200; a left margin of 20
// makes it 220 with width 580, and a right margin of 30 leaves 550. A maximum of 2048 or more
// counts as no limit. Each cut also clears fullScreen.
void TPDAUIEngineElementPage::Dimensiona() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    left = top = 0;
    width = s->width;
    height = s->height;
    fullScreen = 1;
    if (maximumWidth < 2048) {
        width = maximumWidth;
        left = s->width / 2 - maximumWidth / 2;
        fullScreen = 0;
    }
    if (margin.left != 0) {
        left += margin.left;
        width -= margin.left;
        fullScreen = 0;
    }
    if (margin.right != 0) {
        width -= margin.right;
        fullScreen = 0;
    }
    if (maximumHeight < 2048) {
        height = maximumHeight;
        top = s->height / 2 - maximumHeight / 2;
        fullScreen = 0;
    }
    if (margin.top != 0) {
        top += margin.top;
        height -= margin.top;
        fullScreen = 0;
    }
    if (margin.bottom != 0) {
        height -= margin.bottom;
        fullScreen = 0;
    }
}

void TPDAUIEngineElementPage::LoadPage(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                       const char* nombre) {
    layoutName = nombre ? nombre : "";
    layoutName.A_Minusculas();
    if (!e) return;
    engine = e;
    resourceManager.SetEngine(e);
    DString error;
    std::unique_ptr<TFicheroKVX> f;
    DString pagina(nombre ? nombre : "");
    const bool valido = Nombre_Valido(nombre);
    if (valido) {
        // The braces matter: the orientation is forced just while the file is being found, and is
        // back before the page loads and stamps the landscape flag.
        TOrientacion o(e, *this);
        f.reset(e->resourceManager.OpenCompiledPage(pagina, error));
    }
    if (f) {
        sourceName = nombre;
        const uint32_t tam = f->FileSize();
        // Checked before the buffer is allocated, so the file's size can't ask for more memory
        // than the limit.
        if (tam > static_cast<uint32_t>(kMaxPaginaCompilada)) {
            f->Cierra();
            e->ShowErrorMessage(DString("Error opening page, the compiled page is too large."), DString("Open page"));
            Anota_Fallo(DString("Error opening page, the compiled page is too large."));
            return;
        }
        // The whole file is brought into memory and closed before parsing, which then runs on the
        // buffer. The buffer must outlive the reader built on it, as it does here.
        std::vector<char> datos(tam);
        const bool leido = tam == 0 || f->LeeBytes(datos.data(), static_cast<int>(tam));
        f->Cierra();
        f.reset();
        if (!leido) {
            e->ShowErrorMessage(DString("Error opening page, the compiled page was read short."), DString("Open page"));
            Anota_Fallo(DString("Error opening page, the compiled page was read short."));
            return;
        }
        TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, datos.data(), static_cast<int>(tam));
        // The class name in the call keeps it from being dispatched to a derived class's Load.
        TPDAUIEngineElementPage::Load(e, p, padre, nullptr, &m);
    } else {
        DString fichero(nombre ? nombre : "");
        fichero += ".xml";
        DString texto;
        if (valido) {
            TOrientacion o(e, *this);
            texto = e->resourceManager.LoadTextResource(fichero, error);
        }
        sourceName = fichero;
        if (texto.IsEmpty()) {
            DString m("Error loading ");
            m += fichero;
            m += ": ";
            m += error;
            e->ShowErrorMessage(m, DString("Open page"));
            e->Abort();
            // Where the abort returns (a tool, a test) the page stays bound and empty.
            TPDAUIEngineElementPage::Load(e, p, padre, nullptr, nullptr);
            return;
        }
        // Parse takes a writable char pointer, so the text is copied, terminator included. The
        // buffer is declared before the tree and so outlives it, through the style sheet and the
        // Load below.
        std::vector<char> buffer(texto.c_str(), texto.c_str() + texto.strlen() + 1);
        TPDAUIEngineXml raiz;
        raiz.Parse(buffer.data());
        // The list is taken before any grafting, so user controls that arrive inside a grafted
        // tree are not in it and are not expanded by this loop.
        VectorP<TPDAUIEngineXml> controles(10, 10, false);
        raiz.FindAll("usercontrol", controles);
        for (int i = 0; i < controles.Num_Elem(); ++i) {
            TPDAUIEngineXml* c = controles.Elem(i);
            const DString tipo = c->GetAttribute("type", "");
            // A control that has a refused name, is missing or does not parse is left as it
            // stands, without the "usercontrolexpanded" attribute, and the rest of the page still
            // loads.
            if (!Nombre_Valido(tipo.c_str())) continue;
            DString uc(tipo);
            uc += ".xml";
            DString err;
            DString t;
            {
                TOrientacion o(e, *this);
                t = e->resourceManager.LoadTextResource(uc, err);
            }
            if (t.IsEmpty()) continue;
            std::vector<char> b2(t.c_str(), t.c_str() + t.strlen() + 1);
            TPDAUIEngineXml arbol;
            if (!arbol.Parse(b2.data())) continue;
            c->CopyTree(arbol);
            c->SetAttribute("usercontrolexpanded", "true");
        }
        // Applied after the grafts so that the rules also reach the nodes the user controls
        // brought in, and before Load reads the attributes.
        e->skinSettings.styleSheet.Apply(&raiz);
        TPDAUIEngineElementPage::Load(e, p, padre, &raiz, nullptr);
    }
    TranslateLabel();
    ResolveFont();
}

void TPDAUIEngineElementPage::Paint(IDC& dc, int x, int y) {
    if (!shown || !visible) return;
    TPDAUIEngineElementBox::Paint(dc, x, y);
}

// The focus goes first, while the focused element still exists to hear OnFocusOut. SetFocus can
// decline, for instance when avoidChangeFocus is set, so the pointer is also cleared by hand. The
// backgrounds drop their bitmaps once the cache has been cleared, and engine becomes null last;
// callers that need it must keep a copy.
void TPDAUIEngineElementPage::Detach() {
    SetFocus(nullptr, 0);
    focused = nullptr;
    pointerTarget = nullptr;
    for (auto*& t : tracking) t = nullptr;
    keyDownTarget = nullptr;
    RemoveAllChildren();
    BorraBarra();
    popups.Vacia(false);
    timers.Vacia();
    timerRegistered = false;
    resourceManager.Clear();
    for (auto& b : backgrounds) b.bitmap = nullptr;
    page = nullptr;
    engine = nullptr;
}

bool TPDAUIEngineElementPage::RaiseCommand(const char* texto, int, int, bool) {
    TPDAUIEngineCommand c(this, texto);
    OnCommand(c);
    return c.handled;
}

// With a command set, a release of kind 0 counts as handled whatever the command's handler
// answered.
bool TPDAUIEngineElementPage::OnPointerUp(int x, int y, int kind, bool& handled) {
    if (kind == 0 && enabled && !onCommand.IsEmpty()) {
        RaiseCommand(onCommand.c_str(), 0, 0, false);
        handled = true;
        return true;
    }
    return TPDAUIEngineElement::OnPointerUp(x, y, kind, handled);
}

// Arrow keys are consumed even when avoidChangeFocus keeps them from moving anything, so they do
// not reach the box. Key 9 still asks for a move in that case, but SetFocus turns it down.
bool TPDAUIEngineElementPage::OnKeyDown(int key, bool& handled, bool& swallow) {
    const bool flechas = key == 37 || key == 38 || key == 39 || key == 40;
    if (flechas && !avoidChangeFocus) {
        if (key == 37) FocusPrevious();
        else if (key == 39) FocusNext();
        else if (key == 38) FocusUp();
        else FocusDown();
        handled = swallow = true;
        return true;
    }
    if (key == 9) {
        if (engine && engine->keysManager.shiftDown) FocusPrevious();
        else FocusNext();
        handled = swallow = true;
        return true;
    }
    if (flechas) {
        handled = swallow = true;
        return true;
    }
    return TPDAUIEngineElementBox::OnKeyDown(key, handled, swallow);
}

bool TPDAUIEngineElementPage::OnKeyUp(int key, bool& handled, unsigned) {
    if (key != 27) return false;
    TPDAUIEngineCommand c(this, "cancel");
    // Starts as handled, so a handler that does nothing with "cancel" still consumes the key; it
    // must clear the flag to let the key through.
    c.handled = true;
    OnCommand(c);
    handled = c.handled;
    return c.handled;
}

size_t TPDAUIEngineElementPage::GetMemoryUsed() {
    size_t n = sizeof(*this);
    for (int i = 0; i < children.Num_Elem(); ++i) n += children.Elem(i)->GetMemoryUsed();
    if (scrollBar) n += scrollBar->GetMemoryUsed();
    return n + static_cast<size_t>(resourceManager.GetMemoryUsed());
}

void TPDAUIEngineElementPage::Close(int resultado) {
    markedForClosing = 1;
    // Kept in eight bits, so results must lie between 0 and 255; 256 would come out as 0. Once the
    // mark is set, SetFocus refuses changes and MustReload answers false.
    result = static_cast<uint8_t>(resultado);
    Invalidate();
}

void TPDAUIEngineElementPage::MarkForReload() {
    reloadPending = 1;
    Invalidate();
}

// Climbs one hosting page at a time: for page C inside B inside A it goes from C to B to A and
// stops there. A page without a parent is its own root.
TPDAUIEngineElementPage* TPDAUIEngineElementPage::Raiz() {
    TPDAUIEngineElementPage* p = this;
    while (p->parent && p->parent->page && p->parent->page != p) p = p->parent->page;
    return p;
}

void TPDAUIEngineElementPage::SetFocus(TPDAUIEngineElement* e, int forzar) {
    if (parent && parent->page && parent->page != this) {
        parent->page->SetFocus(e, forzar);
        return;
    }
    if (markedForClosing) return;
    if (!forzar && avoidChangeFocus) return;
    if (e == focused) return;
    // By its number: an element that has left the page finds nothing and takes no focus.
    // An element made by code without a number is taken while it is on a page.
    const int id = e ? e->id : -1;
    // Looked up afresh each time it is called, because OnFocusOut runs other code that may take
    // the element off the page between the two calls.
    auto busca = [&]() -> TPDAUIEngineElement* { return id > 0 ? Busca_Id(id) : (e && e->page ? e : nullptr); };
    if (TPDAUIEngineElement* antes = focused) {
        // Cleared before OnFocusOut so that a focus set from inside that handler can be told
        // apart: if the pointer is set again afterwards, that choice stands and the requested
        // element is dropped.
        focused = nullptr;
        if (antes->engine) {  // not detached
            antes->OnFocusOut(busca());
            // The element leaving may hand the focus on itself.
            if (focused) {
                OnFocusChanged(focused);
                return;
            }
        }
    }
    TPDAUIEngineElement* nuevo = busca();
    focused = nuevo;
    if (!nuevo) return;
    nuevo->OnFocusIn();
    nuevo->ScrollIntoView();
    // Tested again since OnFocusIn or the scrolling may have moved or dropped the focus.
    if (focused) OnFocusChanged(focused);
}

// Tries the cheapest place first and the collected list last. Numbers of zero or less mean an
// element without one and match nothing.
TPDAUIEngineElement* TPDAUIEngineElementPage::Busca_Id(int id) {
    if (id <= 0) return nullptr;
    if (TPDAUIEngineElement* r = FindById(id)) return r;
    // The popups and what the page collects beyond its children (a list's bar, a frame's page).
    for (int i = 0; i < popups.Num_Elem(); ++i)
        if (TPDAUIEngineElement* r = popups.Elem(i)->FindById(id)) return r;
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista);
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (TPDAUIEngineElement* r = lista.Elem(i)->FindById(id)) return r;
    return nullptr;
}

bool TPDAUIEngineElementPage::Califica(TPDAUIEngineElement* e) {
    return e && e != this && e->isFocusable && e->IsShownInParent();
}

// A bar that already has the focus is not offered again; otherwise FocusNext would keep choosing
// it and SetFocus, seeing no change, would leave the focus stuck there. The scroll box itself is
// then considered like any other element.
TPDAUIEngineElement* TPDAUIEngineElementPage::Candidato(TPDAUIEngineElement* e) {
    if (e && e->GetLayoutKind() == kLayoutVerticalScroll) {
        TPDAUIEngineElement* b = e->GetVScrollBar();
        if (b && b->visible && b->isFocusable && !b->HasFocus()) return b;
    }
    return Califica(e) ? e : nullptr;
}

void TPDAUIEngineElementPage::FocusNext() {
    if (parent && parent->page && parent->page != this) {
        parent->page->FocusNext();
        return;
    }
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista, true);
    const int n = lista.Num_Elem();
    if (!focused) {
        for (int i = 0; i < n; ++i)
            if (TPDAUIEngineElement* c = Candidato(lista.Elem(i))) {
                SetFocus(c, 0);
                return;
            }
        return;
    }
    // An element missing from the list, or the last one in it, sends the search back to the start.
    const int p = lista.Indice(focused);
    if (p < 0 || p == n - 1) {
        for (int i = 0; i < n; ++i)
            if (TPDAUIEngineElement* c = Candidato(lista.Elem(i))) {
                SetFocus(c, 0);
                return;
            }
        return;
    }
    // Goes once round the list without returning to the start point: with five elements and p = 2
    // it tries 3, 4, 0 and 1. If none qualifies the focus stays.
    for (int k = 1; k < n; ++k)
        if (TPDAUIEngineElement* c = Candidato(lista.Elem((p + k) % n))) {
            SetFocus(c, 0);
            return;
        }
}

void TPDAUIEngineElementPage::FocusPrevious() {
    if (parent && parent->page && parent->page != this) {
        parent->page->FocusPrevious();
        return;
    }
    // From a table's first cell the search starts at the table's own place, so going back leaves
    // the table instead of landing on it. The call repeats for a table that is itself the first
    // cell of another.
    if (focused && focused->parent && focused->parent->GetLayoutKind() == kLayoutTable &&
        focused->parent->GetChildAt(0) == focused && focused->parent != this) {
        focused = focused->parent;
        FocusPrevious();
        return;
    }
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    CollectElements(lista, true);
    const int n = lista.Num_Elem();
    if (!focused) {
        for (int i = n - 1; i >= 0; --i)
            if (TPDAUIEngineElement* c = Candidato(lista.Elem(i))) {
                SetFocus(c, 0);
                return;
            }
        return;
    }
    const int p = lista.Indice(focused);
    if (p <= 0) {
        for (int i = n - 1; i >= 0; --i)
            if (TPDAUIEngineElement* c = Candidato(lista.Elem(i))) {
                SetFocus(c, 0);
                return;
            }
        return;
    }
    // Adding n keeps the operand from going negative: with five elements and p = 1 the order is 0,
    // 4, 3, 2.
    for (int k = 1; k < n; ++k)
        if (TPDAUIEngineElement* c = Candidato(lista.Elem((p - k + n) % n))) {
            SetFocus(c, 0);
            return;
        }
}

void TPDAUIEngineElementPage::FocusUp() {
    if (parent && parent->page && parent->page != this) {
        parent->page->FocusUp();
        return;
    }
    TPDAUIEngineElement* f = focused;
    TPDAUIEngineElement* t = f ? f->parent : nullptr;
    if (!t || t->GetLayoutKind() != kLayoutTable) {
        FocusPrevious();
        return;
    }
    auto* tabla = static_cast<TPDAUIEngineElementBox*>(t);
    // At least 1, since the row is found by dividing by it. With 3 columns, child 7 is in row 2
    // and the one above is child 4; children 0 to 2 are the top row and leave the table through
    // FocusPrevious.
    const int columnas = std::max(tabla->layoutColumns, 1);
    const int i = tabla->IndexOfChild(f);
    if (i / columnas == 0) {
        focused = tabla;
        FocusPrevious();
        return;
    }
    TPDAUIEngineElement* arriba = tabla->GetChildAt(i - columnas);
    if (arriba && arriba->visible && arriba->isFocusable && arriba->enabled) SetFocus(arriba, 0);
    else FocusPrevious();
}

void TPDAUIEngineElementPage::FocusDown() {
    if (parent && parent->page && parent->page != this) {
        parent->page->FocusDown();
        return;
    }
    TPDAUIEngineElement* f = focused;
    if (!f) {
        // With nothing focused Down starts from the end, as Up does.
        FocusPrevious();
        return;
    }
    TPDAUIEngineElement* t = f->parent;
    if (!t || t->GetLayoutKind() != kLayoutTable) {
        FocusNext();
        return;
    }
    auto* tabla = static_cast<TPDAUIEngineElementBox*>(t);
    const int columnas = std::max(tabla->layoutColumns, 1);
    const int i = tabla->IndexOfChild(f);
    TPDAUIEngineElement* abajo = i + columnas < tabla->GetNumChildren() ? tabla->GetChildAt(i + columnas) : nullptr;
    if (abajo && abajo->visible && abajo->isFocusable && abajo->enabled) {
        SetFocus(abajo, 0);
        return;
    }
    // In the last row the search starts from the last cell, so Down leaves the table instead of
    // stepping sideways. With 3 columns, 3 rows and 8 children, child 6 starts after child 7,
    // while child 5, with nothing below it, goes on to child 6.
    if (i / columnas + 1 == tabla->layoutRows && tabla->GetNumChildren() > 0)
        focused = tabla->GetChildAt(tabla->GetNumChildren() - 1);
    FocusNext();
}

void TPDAUIEngineElementPage::AddPopup(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* raiz = Raiz();
    // Inserted before the focus moves, because SetFocus finds a numbered element inside a popup
    // through this list.
    raiz->popups.Inserta(e);  // a null element is a container error
    // Kept as a number, not a pointer, so an element that goes away while the popup is open is
    // just not found on closing. 0 means nothing had the focus.
    e->focusToRestore = raiz->focused ? raiz->focused->id : 0;
    if (e->isFocusable) {
        raiz->SetFocus(e, 0);
        raiz->Invalidate();
        return;
    }
    VectorP<TPDAUIEngineElement> lista(10, 10, false);
    e->CollectElements(lista, true);
    for (int i = 0; i < lista.Num_Elem(); ++i)
        if (lista.Elem(i)->isFocusable && lista.Elem(i)->visible && lista.Elem(i)->enabled) {
            raiz->SetFocus(lista.Elem(i), 0);
            break;
        }
    raiz->Invalidate();
}

void TPDAUIEngineElementPage::ClosePopup(TPDAUIEngineElement* e) {
    TPDAUIEngineElementPage* raiz = Raiz();
    bool restaurado = false;
    if (raiz->popups.Elimina_Ptr(e)) {
        if (e->focusToRestore) {
            TPDAUIEngineElement* antes = raiz->Busca_Id(e->focusToRestore);
            if (antes) {
                raiz->SetFocus(antes, 0);
                restaurado = raiz->focused == antes;
            }
        }
        raiz->Invalidate();
    }
    // Runs even when the element was not among the popups. The hide command is read from the
    // element after its removal, so it must still exist at this point.
    if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(e))
        if (const DString* oculta = caja->GetHideCommand(); oculta && !oculta->IsEmpty()) {
            TPDAUIEngineCommand c(e, oculta->c_str());
            raiz->OnCommand(c);
        }
    // Without a restored focus the pointer is cleared directly, so it can't go on naming something
    // inside the closed popup.
    if (!restaurado) raiz->focused = nullptr;
}

// Closes the newest first, so each popup hands the focus back to what held it before that popup
// opened.
void TPDAUIEngineElementPage::CloseAllPopups() {
    TPDAUIEngineElementPage* raiz = Raiz();
    while (raiz->popups.Num_Elem() > 0) raiz->ClosePopup(raiz->popups.Elem(raiz->popups.Num_Elem() - 1));
}

bool TPDAUIEngineElementPage::IsTopPage() {
    TPDAUIEngine* e = engine;
    if (!e || e->NumPages() == 0) return false;
    TPDAUIEngineElementPage* ultima = e->PageAt(e->NumPages() - 1);
    // A page hosted directly by the top page counts as top too.
    return ultima == this || (parent && parent->page == ultima);
}

bool TPDAUIEngineElementPage::MustReload() {
    if (markedForClosing) return false;
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    // The language counts just for the top page; one further down notices the change when it
    // becomes the top. The scale must differ by more than 0.5: from 1.0 to 1.5 is no change, from
    // 1.0 to 2.0 is one.
    return s->name != skinCargado_ || s->theme != temaCargado_ || s->landscape != landscapeCargado_ ||
           (IsTopPage() && s->idLang != idiomaCargado_) || std::fabs(s->scale - escalaCargada_) > 0.5f;
}

void TPDAUIEngineElementPage::Reload() {
    if (keepLayoutOnRotation) {
        // Taking the new orientation as the loaded one stops MustReload from reporting this turn
        // again.
        landscapeCargado_ = GetPDAUIEngineSkinSettings()->landscape;
        return;
    }
    // Taken before Detach, which sets engine to null.
    TPDAUIEngine* e = engine;
    TPDAUIEngineElement* padre = parent;
    Detach();
    Load(e, this, padre, nullptr);
    TranslateLabel();
    TPDAUIEngineCommand load(nullptr, "load");
    OnCommand(load);
    SetBounds(left, top, width, height);
    reloadPending = 0;
    Invalidate();
}
