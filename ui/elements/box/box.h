// TPDAUIEngineElementBox: the container element. It owns an ordered list of children, loads them from
// its layout node or from a compiled page, places them by one of 18 layout kinds, paints and
// hit-tests them at its own origin, finds elements by id, numeric id or class, and writes itself and
// its children into a compiled page. Every page, user control and composite widget is a box.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "ui/engine/elements/element.h"

class TPDAUIEngineElementVScrollBar;

// The layout kinds, as the "layout" attribute names them.
enum : int {
    kLayoutVertical = 0,
    kLayoutVerticalInverted = 1,
    kLayoutHorizontal = 2,
    kLayoutHorizontalInverted = 3,
    kLayoutHorizontalAutoLeftToRight = 4,
    kLayoutFlow = 5,
    kLayoutAbsolute = 6,
    kLayoutStack = 7,
    kLayoutStackInverted = 8,
    // 9 VerticalScroll, 11 CardVertical and 12 CardHorizontal come with the element base.
    kLayoutTable = 10,
    kLayoutAuto = 13,
    kLayoutHorizontalSpaced = 14,
    kLayoutVerticalSpaced = 15,
    kLayoutHorizontalInvertedSpaced = 16,
    kLayoutText = 17,
    kNumLayouts = 18,
};

// The layout kind of a "layout" text (exact, case-sensitive), or -1.
int PDAUIEngineLayoutDeTexto(const char* texto);
const char* PDAUIEngineTextoDeLayout(int kind);

// Nesting beyond this many boxes is not loaded, from a layout or a compiled page alike, so a hostile
// skin cannot exhaust the stack.
constexpr int kMaxAnidamientoCajas = 64;

// What went wrong while a compiled page was read (empty when nothing did): the first fault met; the
// page's load shows it. Reading stops at the fault and keeps what was read.
DString& PDAUIEngineErrorCompilado();

// Where a layout's nodes that no element was made for are told (tag and the id of the box that held
// them), for the tools and tests that check a skin; null (the default) tells nobody.
struct TNodoOmitido {
    DString tag;
    DString padre;
};
void PDAUIEngineRegistraOmitidos(Vector<TNodoOmitido>* destino);

// Replaces the skin scale by a box's boxScale for as long as it lives, and puts the old one back
// also when the scope is left by an exception.
class TEscalaCaja {
  public:
    explicit TEscalaCaja(float box_scale);
    ~TEscalaCaja();
    TEscalaCaja(const TEscalaCaja&) = delete;
    TEscalaCaja& operator=(const TEscalaCaja&) = delete;

  private:
    float antes_;
};

class TPDAUIEngineElementBox : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementBox();
    ~TPDAUIEngineElementBox() override;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    // The layout engine: stores the box's own rectangle, then places the visible children.
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;
    TPDAUIEngineElement* HitTest(int x, int y) override;
    TPDAUIEngineElement* FindById(int id) override;
    TPDAUIEngineElement* FindByName(const char* clase) override;
    void CollectElements(VectorP<TPDAUIEngineElement>& lista, bool solo_usables = false) override;
    TRectIG GetScreenRect() override;
    TRectIG GetScreenRECT() override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void Detach() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    void ResolveFont() override;
    void TranslateLabel() override;
    size_t GetMemoryUsed() override;

    int GetLayoutKind() const override { return layout; }
    int GetCardIndex() const override { return layoutCardIndex; }
    int GetNumChildren() const override { return children.Num_Elem(); }
    TPDAUIEngineElement* GetChildAt(int i) const override {
        return i >= 0 && i < children.Num_Elem() ? const_cast<TPDAUIEngineElement*>(children.Elem(i)) : nullptr;
    }
    TPDAUIEngineElement* GetVScrollBar() override;
    bool GetVScroll(int& posicion, int& extension, bool& visible) override;
    void SetVScrollPosition(int posicion) override;
    bool IsScrollInProgress() override;
    int GetScrollMode() override;

    // Inserts the child (front of a "VerticalInverted" box, else the end) and loads it with the
    // box's engine and page, under boxScale. A null child is a container error.
    virtual void AddChild(TPDAUIEngineElement* hijo, TPDAUIEngineXml* nodo, TFicheroKVX* flujo);
    // At the index (negative: the end); loaded only when the box already has an engine.
    virtual void InsertChild(TPDAUIEngineElement* hijo, int indice, TPDAUIEngineXml* nodo, TFicheroKVX* flujo);
    // Detaches and deletes a child of this box; anything else is left alone.
    virtual void RemoveChild(TPDAUIEngineElement* hijo);
    // The box itself or the first element of the subtree whose "id" is the name; when mandatory and
    // none is found, the engine shows "Element 'NAME' not found in xml." and aborts.
    virtual TPDAUIEngineElement* FindElementByName(const char* nombre, bool obligatorio);

    int IndexOfChild(const TPDAUIEngineElement* hijo) const { return children.Indice(hijo); }
    int CountVisibleChildren() const;
    int IndexOfVisibleChild(const TPDAUIEngineElement* hijo) const;
    // Detaches every child, then deletes them all.
    void RemoveAllChildren();
    TPDAUIEngineElementVScrollBar* ScrollBar() { return scrollBar; }
    // The boxScale in force for this box's subtree (0: none).
    float EscalaCaja() const;

    // Hooks for the widgets of other families: a popup's hide command (empty: none) and whether a
    // child is a list box that answers for its inner scroll element.
    virtual const DString* GetHideCommand() { return nullptr; }

    int layout = kLayoutVertical;
    int layoutColumns = 4;
    int layoutRows = 4;
    int layoutCardIndex = 0;
    int layoutTableSkipCells = 0;
    VectorP<TPDAUIEngineElement> children{10, 10, true};
    TPDAUIEngineElementVScrollBar* scrollBar = nullptr;  // owned
    bool showVerticalScrollBarFloating = false;
    float boxScale = 0.0f;
    bool highlighted = false;
    bool drawInInvertOrder = false;

  protected:
    // The scroll bar a "VerticalScroll" box made in code or cloned gets.
    void CreaBarraPorDefecto();
    void BorraBarra();

  private:
    void LeeNodoCaja(TPDAUIEngineXml& nodo);
    void LeeCompiladoCaja(TFicheroKVX& f);
    void ColocaColumna(int W, int H);
    void ColocaFila(int W, int H);
    void ColocaFlujo(int X, int Y, int W, int H);
    void ColocaScroll(int W, int H);
    void ColocaTabla(int W, int H);
    void ColocaCartas(int W, int H);
    void ColocaAuto(int W, int H);
    void PintaHijos(IDC& dc, int x, int y);
};
