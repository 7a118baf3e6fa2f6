// TPDAUIEngineElementListBox: a list of items, each with an optional check box, picture, label,
// description and more-items arrow, in one column, a grid of cells or one horizontal row. It owns a
// vertical scroll bar that it places along its side and hands pointer input to (the bar keeps the
// position and does the dragging and flinging); it selects items by pointer and keys, raises the
// selection, check and item commands, and keeps the selected item in view. It is also the source a
// stand-alone "vscrollbar" with "forId" scrolls.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "ui/elements/scroll/vscrollbar.h"
#include "ui/engine/elements/element.h"

class TDibIG;

class TPDAUIEngineElementListBox : public TPDAUIEngineElement, public IFuenteScrollVertical {
  public:
    struct ListBoxItem {
        bool checked = false;
        TDibIG* image = nullptr;  // not owned
        void* data = nullptr;     // the application's
        DString label;
        DString description;
        bool enabled = true;
        bool visible = true;  // hidden items take no place and are skipped everywhere
        int32_t tag = 0;
        int32_t level = 0;  // indentation level
        bool mark = false;
        bool hasCheckBox = false;
        bool hasDescription = false;
        bool hasMoreItems = false;
    };

    // Draws an owner-drawn item's content: user value, context, the item's inner rectangle (left,
    // top, right, bottom), its index, whether it is the selected one, and showLabel.
    using FuncionPintaItem = void (*)(void* usuario, IDC& dc, int l, int t, int r, int b, int indice, bool seleccionado,
                                      bool con_label);

    TPDAUIEngineElementListBox();
    ~TPDAUIEngineElementListBox() override;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;
    TPDAUIEngineElement* FindById(int id) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnPointerMove(int x, int y, int kind, bool& handled, intptr_t e1, intptr_t e2) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnLongPress(int x, int y, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void Detach() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    size_t GetMemoryUsed() override;
    void CollectElements(VectorP<TPDAUIEngineElement>&, bool = false) override {}

    // The bar's range, for the engine's scroll gestures and a stand-alone bar.
    TPDAUIEngineElement* GetVScrollBar() override;
    bool GetVScroll(int& posicion, int& extension, bool& visible) override;
    void SetVScrollPosition(int posicion) override;
    bool IsScrollInProgress() override;
    int GetScrollMode() override;
    bool LeeRangoScroll(int& pagina, int& maximo, int& posicion, int& alto_item) override;
    void PonRangoScroll(int pagina, int maximo, int posicion) override;

    int GetVisibleItemCount() const;
    // Position among the visible items; -1 when out of range or hidden.
    int GetVisiblePosition(int indice) const;
    // Scrolls so that the item is in view; horizontal lists and hidden or invalid items go to 0.
    void EnsureVisible(int indice);
    // Stores a copy of the item at the index (negative: the end); a null item is a container error.
    void InsertItem(const ListBoxItem* item, int indice = -1);
    void ClearItems();
    ListBoxItem* Item(int indice) const {
        return indice >= 0 && indice < items.Num_Elem() ? const_cast<ListBoxItem*>(items.Elem(indice)) : nullptr;
    }
    int NumItems() const { return items.Num_Elem(); }
    // Asks for the repaint of only the rows whose content or look differ from what the last paint
    // showed (and of rows that are gone, and of the bar when its range moved); the whole list when
    // nothing was painted yet or its geometry, scroll position or state changed since.
    void InvalidateChangedItems();

    // Geometry shared by painting and hit tests, relative to the list's own top-left corner.
    TRectIG ItemRect(int indice) const;
    // The same for the k-th visible item.
    TRectIG RectVisible(int k) const;
    int ItemsPerRow() const;
    int ItemHeight() const { return itemHeight; }
    // The enabled visible item under the point (relative to the list), or -1.
    int ItemAt(int x, int y) const;
    float EscalaEfectiva() const;
    TPDAUIEngineElementVScrollBar* ScrollBar() { return scrollBar; }

    VectorP<ListBoxItem> items{10, 10, true};
    int selectedIndex = -1;
    bool ownerDraw = false;
    bool showDescription = false;
    bool showCheckBox = false;
    bool showImage = true;
    bool showLabel = true;
    int showLabelMultilines = -1;
    bool showHorizontal = false;
    bool showCheckBoxAtRight = false;
    int itemWidth = 80;
    // Per look: normal, focus, hover, pressed, disabled.
    enum { kItemNormal = 0, kItemFocus, kItemHover, kItemPressed, kItemDisabled, kNumLooks };
    TColorIG itemForegrounds[kNumLooks];
    TColorIG descriptionForegrounds[4];  // normal, focus, hover, disabled
    TPDAUIEngineBackground itemBackgrounds[kNumLooks];
    TPDAUIEngineBackground itemBackgroundsH[kNumLooks];
    TPDAUIEngineBorder itemBorders[kNumLooks];
    DString onSelectedIndexChangedCommand;
    DString onSelectedCheckedUncheckedCommand;
    bool raiseCommandOnMouseDown = true;
    TPDAUIEnginePadding paddingItem;
    TPDAUIEnginePadding marginItem;  // inner unused
    int minimumItemHeight = 0;
    int minimumItemWidth = 0;  // 0: one column
    bool focusSelectedItemAlways = true;
    bool raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey = false;
    float listScale = 0.0f;
    TPDAUIEngineFontSpec descriptionFont;
    FuncionPintaItem paintCallback = nullptr;
    void* paintCallbackUser = nullptr;
    TDibIG* bitmapCheckBox = nullptr;   // the page's, not owned
    TDibIG* bitmapCheck = nullptr;      // the page's, not owned
    TDibIG* bitmapMoreItems = nullptr;  // the page's, not owned

    bool scrolling = false;  // a press is being handed to the bar
    int itemHeight = 22;
    int indentStep = 22;
    int checkBoxWidth = 22;

  private:
    void LeeNodoLista(TPDAUIEngineXml& n);
    void LeeCompiladoLista(TFicheroKVX& f);
    void CargaBitmaps();
    void ColoreaTema();
    TRectIG Contenido() const;  // the bounds less borders and paddings, relative to the list
    int Filas() const;
    int AlineacionEfectiva() const;
    bool BarraVisible() const;
    bool ModoKinetico() const;
    bool EnBarra(int x, int y) const;
    void Selecciona(int indice, bool con_comando);
    void PintaItem(IDC& dc, int i, const TRectIG& r);
    bool TieneCheck(const ListBoxItem& it) const;
    int FilasEnVista() const;
    // Moves the selection by a step of visible items, then to the nearest enabled one; false when
    // it ran off the list.
    bool Mueve(int paso);

    // One row as a paint showed it: where, and everything of the item and of the list that its
    // pixels depend on.
    struct TFilaMostrada {
        TRectIG r;
        const ListBoxItem* item = nullptr;  // only compared, never followed
        DString label, description;
        TDibIG* image = nullptr;
        int look = 0;
        int32_t level = 0;
        bool checked = false, hasCheckBox = false, hasDescription = false, hasMoreItems = false;
    };
    // What the whole list showed at its last paint beside its rows.
    struct TListaMostrada {
        bool valida = false;
        TRectIG caja;
        int estado = 0, posicion = 0, maximo = 0, pagina = 0, alto_item = 0, por_fila = 0;
        bool barra = false;
    };
    void Filas_En_Vista(std::vector<TFilaMostrada>& filas) const;
    TListaMostrada Lista_Actual() const;
    bool Misma_Fila(const TFilaMostrada& a, const TFilaMostrada& b) const;
    std::vector<TFilaMostrada> mostradas_;
    TListaMostrada mostrada_;

    TPDAUIEngineElementVScrollBar* scrollBar = nullptr;  // owned
    int pressY_ = 0;
    unsigned pressTime_ = 0;
};
