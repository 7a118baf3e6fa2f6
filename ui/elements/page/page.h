// TPDAUIEngineElementPage: a page of elements, the unit the engine stacks, shows and closes. It
// keeps the per-page state the engine and the elements share (focus, popups, pointer tracking,
// element timers, its resource manager) and moves the focus. Its children and their layout come
// with the box it is built on; until then it collects no elements of its own.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/geometry/rect_ig.h"
#include "ui/engine/elements/element.h"
#include "ui/engine/resources/resource_manager.h"

class TDibIG;

class TPDAUIEngineElementPage : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementPage();
    ~TPDAUIEngineElementPage() override;

    // Binds the page to the engine (the page is its own page) and records skin name, theme,
    // orientation and scale for MustReload; with a node the common properties are read too.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    // Background and border of the page's present state.
    void Paint(IDC& dc) override;
    // Drops the focus and every per-page reference to the page's elements.
    void Detach() override;

    // Marks the page for closing with the result and repaints; the engine (or the frame hosting
    // the page) closes it later.
    void Close(int resultado);
    // Gives the element the focus: nothing while marked for closing, nor, with flag 0, while
    // avoidChangeFocus is set; a hosted page hands the call to its outer page.
    void SetFocus(TPDAUIEngineElement* elemento, int forzar);
    void FocusNext();
    void FocusPrevious();
    void FocusUp();
    void FocusDown();
    // Appends the element to the root page's popups and moves the focus into it.
    void AddPopup(TPDAUIEngineElement* elemento);
    // Removes it and gives the focus back to the element that had it, when that still exists.
    void ClosePopup(TPDAUIEngineElement* elemento);
    void CloseAllPopups();
    // Whether skin, theme, orientation or scale changed since the page was loaded.
    bool MustReload();
    // Detaches, loads again for the present skin state, translates the labels, delivers "load" and
    // lays out again.
    virtual void Reload();
    virtual bool IsAnimating() { return animating != 0; }
    // Positive to require OpenGL, negative to refuse it, 0 for no opinion.
    virtual int WantsOpenGL() { return 0; }

    uint8_t shown = 0;
    uint8_t result = 0;
    uint8_t markedForClosing = 0;
    uint8_t reloadPending = 0;
    uint8_t fullScreen = 0;
    uint8_t modal = 0;
    uint8_t noDimming = 0;
    int lastPaintTime = 0;
    TPDAUIEngineCommand endCommand;
    uint8_t closeRefused = 0;
    uint8_t focusFirstOnShow = 0;
    uint8_t animating = 0;
    uint8_t avoidChangeFocus = 0;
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

  private:
    TPDAUIEngineElementPage* Raiz();
    // The page's elements that may take the focus, as its boxes collect them.
    bool Califica(TPDAUIEngineElement* e);

    DString skinCargado_;
    DString temaCargado_;
    uint8_t landscapeCargado_ = 0;
    float escalaCargada_ = 1.0f;
};
