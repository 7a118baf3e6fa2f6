// TPDAUIEngineElement: the base of every user-interface element, and TPDAUIEngineCommand, the record
// of a command raised by an element. An element holds the properties all elements share, reads them
// from a layout node, and passes every pointer, key and focus event it does not act on to its
// parent in the parent's coordinates; commands climb the tree through OnCommand up to the page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/containers/vector_templates.h"
#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/fonts/fuente_ui.h"

class IDC;
class TDibIG;
class TFicheroKVX;
class TItemComanda;  // a menu, toolbar or key command item of the settings' command vocabulary
class TPDAUIEngine;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TPDAUIEngineXml;

class TPDAUIEngineCommand {
  public:
    TPDAUIEngineCommand() = default;
    TPDAUIEngineCommand(TPDAUIEngineElement* s, const char* c) : sender(s), command(c) {}
    TPDAUIEngineCommand(TPDAUIEngineElement* s, const char* c, int px, int py) : sender(s), command(c), y(py), x(px) {}
    TPDAUIEngineCommand(TPDAUIEngineElement* s, const char* c, TItemComanda* i) : sender(s), command(c), item(i) {}

    TPDAUIEngineElement* sender = nullptr;  // not owned
    DString command;
    int y = 0;
    int x = 0;
    TItemComanda* item = nullptr;  // not owned
    bool handled = false;
    bool taken = true;
    int elapsed = 0;
};

// Box layouts the element base asks about; an element that is not a box answers kNoEsBox.
enum : int {
    kNoEsBox = -1,
    kLayoutVerticalScroll = 9,
    kLayoutCardVertical = 11,
    kLayoutCardHorizontal = 12,
};

// Alignment words of "align" and "pack".
enum : int { kAlignStart = 0, kAlignCenter, kAlignEnd, kAlignStretch, kAlignAuto, kAlignAutoInvert };

// The five visual states, in the order of every per-state record.
enum : int { kEstadoNormal = 0, kEstadoPressed, kEstadoDisabled, kEstadoFocus, kEstadoHover, kNumEstados };

class TPDAUIEngineElement {
  public:
    TPDAUIEngineElement();
    virtual ~TPDAUIEngineElement();
    TPDAUIEngineElement(const TPDAUIEngineElement&) = delete;
    TPDAUIEngineElement& operator=(const TPDAUIEngineElement&) = delete;

    // A flag that turns false when this element is destroyed. A handler that raises a command which
    // may delete its own element (a page rebuilding its rows) looks at it before it touches the
    // element again.
    std::shared_ptr<const bool> Testigo_Vida() {
        if (!vida_) vida_ = std::make_shared<bool>(true);
        return vida_;
    }

    // Reads the common properties from a compiled page's stream (positioned after the record's
    // head), else from a layout node, or only creates the font without either. A short or cut
    // record leaves the fields it did not reach at their values and the stream marked failed.
    virtual void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr);
    virtual int GetPreferredHeight(int ancho);
    virtual int GetPreferredWidth(int alto);
    virtual void SetBounds(int left, int top, int width, int height);
    // (x, y) is the absolute origin of the element's parent (0, 0 for a page or a popup).
    virtual void Paint(IDC& dc, int x, int y) = 0;
    // (x, y) in the parent's coordinates.
    virtual TPDAUIEngineElement* HitTest(int x, int y);
    virtual TPDAUIEngineElement* FindById(int id);
    virtual TPDAUIEngineElement* FindByName(const char* clase);
    virtual TPDAUIEngineElement* GetNextSibling();
    virtual TPDAUIEngineElement* GetPreviousSibling();
    // Appends the descendants depth first, each box before its children; with solo_usables an
    // invisible or disabled element is left out with its subtree.
    virtual void CollectElements(VectorP<TPDAUIEngineElement>& lista, bool solo_usables = false);
    virtual void CollectAncestors(VectorP<TPDAUIEngineElement>& lista);
    virtual TRectIG GetScreenRect();
    virtual TRectIG GetScreenRECT();
    virtual TPDAUIEngineElementPage* GetPage();
    // Pointer events: coordinates relative to the element; kind 0 is an ordinary press; e1 and e2
    // belong to the engine's dispatch and are passed on unchanged.
    virtual bool OnPointerEnter(int x, int y, int kind);
    virtual bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2);
    virtual bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2);
    virtual bool OnMouseWheel(int x, int y, int delta);
    virtual bool OnPointerUp(int x, int y, int kind, bool& handled);
    virtual bool OnPointerLeave(int x, int y, int kind);
    virtual bool OnDoubleClick(int x, int y, int kind);
    virtual bool OnLongPress(int x, int y, bool& handled);
    // Key events: handled tells the keys manager the element took the key; swallow keeps the rest
    // of the press (its characters and its release) from the elements; the key-up event carries the
    // milliseconds the key was down.
    virtual bool OnKeyDown(int key, bool& handled, bool& swallow);
    virtual bool OnChar(int caracter, bool& handled, bool& swallow, int extra);
    virtual bool OnKeyUp(int key, bool& handled, unsigned ms);
    virtual void OnActivate();
    virtual void OnDeactivate();
    // The page's focus arrives at the element, and leaves it for the new one; the base repaints.
    virtual void OnFocusIn() { Invalidate(); }
    virtual void OnFocusOut(TPDAUIEngineElement* nuevo) {
        (void)nuevo;
        Invalidate();
    }
    virtual void Invalidate();
    // Asks for the repaint of a part of the element only (a rectangle relative to its top-left).
    void InvalidateRect(const TRectIG& parte);
    virtual bool OnNotify(int a, intptr_t b, intptr_t c);
    virtual void OnTimer();
    virtual void OnCommand(TPDAUIEngineCommand& comando);
    virtual void Detach();
    virtual void CopyFrom(const TPDAUIEngineElement& origen);
    virtual bool RaiseCommand(const char* comando, int x, int y, bool con_sonido);
    // Raises the command and says whether this element outlived it: false when its handler deleted
    // the element (a page rebuilding its keys, menus reloaded), which must then not be touched.
    bool Lanza_Comando(const char* comando, int x, int y, bool con_sonido);
    // The head of the element's compiled record (the marker "*" and the tag) and the common part;
    // pixel sizes are stored at the skin's design size (divided by the scale).
    virtual void WriteCompiled(TFicheroKVX& flujo);
    virtual void ResolveFont();
    virtual void Relayout();
    virtual void ScrollIntoView();
    virtual void TranslateLabel();
    virtual void EnsureName();
    virtual bool IsShownInParent();
    virtual bool IsSelectable();
    virtual size_t GetMemoryUsed();

    // What the element base asks of a box; an element that is not a box answers no.
    virtual int GetLayoutKind() const { return kNoEsBox; }
    virtual int GetCardIndex() const { return 0; }
    virtual int GetNumChildren() const { return 0; }
    virtual TPDAUIEngineElement* GetChildAt(int) const { return nullptr; }
    // A "VerticalScroll" box's scroll bar: the bar, its position, visible extent and visibility.
    virtual TPDAUIEngineElement* GetVScrollBar() { return nullptr; }
    virtual bool GetVScroll(int& posicion, int& extension, bool& visible) {
        (void)posicion, (void)extension, (void)visible;
        return false;
    }
    virtual void SetVScrollPosition(int) {}
    // A scroll bar: whether it was dragged or still moves on its own (a scroll in progress), and
    // the scroll mode in use (4: kinetic). Other elements answer no and 0.
    virtual bool IsScrollInProgress() { return false; }
    virtual int GetScrollMode() { return 0; }

    // A new element of the same tag filled from this one, without parent and with id 0; null when
    // the factory makes nothing for the tag.
    TPDAUIEngineElement* Clone();
    // The factory: a new element for a layout tag, owned by the caller, or null. Built-in tags find
    // the classes registered for them (case-sensitive); tags beginning with "usercontrol" go to the
    // application's create-user-control callback. Every element made counts in the engine's element
    // counter; one of a registered class is named its tag and the counter's new value.
    static TPDAUIEngineElement* CreateByTag(TPDAUIEngine* engine, const char* tag);
    using FuncionCreaElemento = TPDAUIEngineElement* (*)();
    // Registers (or replaces) the class of a tag; a tag beginning with "usercontrol", or an empty
    // one, is refused. The element library registers its classes at start-up.
    static bool RegisterTag(const char* tag, FuncionCreaElemento crea);
    static void ClearRegisteredTags();

    void StartTimer();
    void StopTimer();
    bool HasFocus();
    bool IsPopup();
    // The state record that paints: disabled, pressed, focus, hover, else normal.
    int GetEstado();

    TPDAUIEngine* engine = nullptr;
    TPDAUIEngineElementPage* page = nullptr;
    TPDAUIEngineElement* parent = nullptr;
    DString tag;
    DString name;
    int id = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int minimumHeight = 0;
    int minimumWidth = 0;
    int maximumHeight;
    int maximumWidth;
    TPDAUIEngineBorder borders[kNumEstados];
    TPDAUIEnginePadding padding;
    TPDAUIEngineMargin margin;
    TColorIG foregrounds[kNumEstados];
    TPDAUIEngineBackground backgrounds[kNumEstados];
    int pack = 0;
    int align = 0;
    TPDAUIEngineFontSpec font;
    TPDAUIEngineShortcut shortcut;
    bool visible = true;
    bool enabled = true;
    int flex = 0;
    int colspan = 1;
    int rowspan = 1;
    TDibIG* imageBitmap = nullptr;  // the page's resource manager's, not owned
    DString image;
    DString label;
    DString onCommand;
    DString onCommandSound;
    DString onContextMenuCommand;
    bool isFocusable = false;
    bool isClickable = true;
    int focusToRestore = 0;
    int pressed = 0;
    bool hover = false;
    unsigned timerInterval = 0;
    unsigned timerStart = 0;
    unsigned timerLast = 0;
    bool timerRegistered = false;
    DString clase;  // "class"
    bool allowMouseDownAfterPopupClose = true;
    bool avoidPaddingRescale = false;

  protected:
    void LeeNodo(TPDAUIEngineXml& nodo, float escala);
    void LeeCompilado(TFicheroKVX& f, float escala);
    void PasaColores();

  private:
    std::shared_ptr<bool> vida_;  // made by the first Testigo_Vida
};

// Alignment word to value; -1 for any other text.
int PDAUIEngineAlignDeTexto(const char* texto);
