// TPDAUIEngineElementPage: a page of elements, the unit the engine stacks, shows and closes. It is a
// box that loads a named layout of the skin (its compiled page, else its XML with the user controls
// grafted in and the style sheet applied), sizes itself to the screen, keeps the per-page state the
// engine and the elements share (focus, popups, pointer tracking, element timers, its own bitmap
// cache) and moves the focus, by table rows where the focus lies in a "Table" box.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/geometry/rect_ig.h"
#include "ui/elements/box/box.h"
#include "ui/engine/resources/resource_manager.h"

class TDibIG;
class TPDAUIEngineElementImageBox;

// A compiled page larger than this is refused before it is read.
constexpr int kMaxPaginaCompilada = 16 * 1024 * 1024;

class TPDAUIEngineElementPage : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementPage();
    ~TPDAUIEngineElementPage() override;

    // Binds the page to the engine (the page is its own page), stamps skin, theme, orientation,
    // language and scale for MustReload, reads the box and the page part from the stream or the
    // node, and sizes the page to the screen.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // The box's painting, only while the page is shown (pushed or embedded by the engine) and visible.
    void Paint(IDC& dc, int x, int y) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    // Escape raises "cancel" on the page.
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    // Drops the focus and every per-page reference to the page's elements, then the children and
    // the page's bitmaps.
    void Detach() override;
    // Hands the command to the page's own OnCommand; its result flag.
    bool RaiseCommand(const char* comando, int x, int y, bool con_sonido) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    size_t GetMemoryUsed() override;

    // Loads the layout of that name: its compiled page when the skin has one, else its XML. A
    // missing layout shows "Error loading NAME.xml: ..." and aborts.
    virtual void LoadPage(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
                          const char* nombre);
    virtual void OnFocusChanged(TPDAUIEngineElement* elemento) { (void)elemento; }
    virtual void SetAnimating(bool on) { animating = on ? 1 : 0; }

    // Marks the page for closing with the result and repaints; the engine (or the frame hosting
    // the page) closes it later.
    void Close(int resultado);
    // Gives the element the focus: nothing while marked for closing, nor, with flag 0, while
    // avoidChangeFocus is set; a hosted page hands the call to its outer page. The element is looked
    // up by its number, so one that has left the page takes no focus; the element losing the focus
    // may pass it on from its OnFocusOut.
    void SetFocus(TPDAUIEngineElement* elemento, int forzar);
    void FocusNext();
    void FocusPrevious();
    // Up and Down move by rows inside a "Table" box and as Previous and Next elsewhere.
    void FocusUp();
    void FocusDown();
    // Appends the element to the root page's popups and moves the focus into it.
    void AddPopup(TPDAUIEngineElement* elemento);
    // Removes it and gives the focus back to the element that had it, when that still exists.
    void ClosePopup(TPDAUIEngineElement* elemento);
    void CloseAllPopups();
    // Whether skin, theme, orientation, language (on the top page) or scale changed since the page
    // was loaded; never for a page marked for closing.
    bool MustReload();
    bool IsTopPage();
    void MarkForReload();
    // Detaches, loads again for the present skin state, translates the labels, delivers "load" and
    // lays out again.
    virtual void Reload();
    virtual bool IsAnimating() { return animating != 0; }
    // Positive to require OpenGL, negative to refuse it, 0 for no opinion.
    virtual int WantsOpenGL() { return 0; }

    uint8_t shown = 0;
    // Opted in by pages whose elements say what they change: an element's invalidation repaints
    // only its rectangle instead of the window.
    uint8_t pintaPorZonas = 0;
    uint8_t result = 0;
    uint8_t markedForClosing = 0;
    uint8_t reloadPending = 0;
    uint8_t fullScreen = 1;
    uint8_t modal = 0;
    uint8_t noDimming = 0;  // "avoidPreviousPageBackgroundEffect"
    int lastPaintTime = 0;
    TPDAUIEngineCommand endCommand;
    uint8_t closeRefused = 0;
    uint8_t focusFirstOnShow = 0;  // "focusToFirstVisibleElementOnLoad"
    uint8_t animating = 0;
    uint8_t avoidChangeFocus = 0;
    uint8_t portraitOnly = 0;
    uint8_t landscapeOnly = 0;
    uint8_t keepLayoutOnRotation = 0;
    int transitionKind = 0;  // 0 none, 1 slide, 2 fade
    TDibIG* transitionSnapshot = nullptr;
    TRectIG snapshotSource;
    TRectIG snapshotDestination;
    int snapshotAlpha = 255;
    VectorP<TPDAUIEngineElement> popups{10, 10, false};
    TPDAUIEngineElement* focused = nullptr;
    TPDAUIEngineElement* pointerTarget = nullptr;
    TPDAUIEngineElement* tracking[3] = {nullptr, nullptr, nullptr};
    TPDAUIEngineElement* keyDownTarget = nullptr;
    Vector<int> timers{10, 10, true};
    TPDAUIEngineResourceManager resourceManager;
    DString layoutName;  // lower case
    DString sourceName;  // the layout read: the name of a compiled page, NAME.xml for an XML one

  private:
    TPDAUIEngineElementPage* Raiz();
    // The page's element of that number: among its children, its popups and what it collects.
    TPDAUIEngineElement* Busca_Id(int id);
    // The page's elements that may take the focus, as its boxes collect them.
    bool Califica(TPDAUIEngineElement* e);
    // The element of the search list that takes the focus in place of e: a scroll box's bar.
    TPDAUIEngineElement* Candidato(TPDAUIEngineElement* e);
    // The page's own fields after its records, then what follows its last byte.
    void LeeCompiladoPagina(TFicheroKVX& f, const std::vector<TPDAUIEngineElementImageBox*>& cajas);
    // Tells the engine which page of which skin failed to load, and why.
    void Anota_Fallo(const DString& error);
    void Dimensiona();

    DString skinCargado_;
    DString temaCargado_;
    uint8_t landscapeCargado_ = 0;
    int idiomaCargado_ = 0;
    float escalaCargada_ = 1.0f;
};
