// TPDAUIEngineElementComboBox: shows the text of the selected entry of a list with a drop-down arrow
// and opens the list when pressed: as a popup right under it ("Default"), or in the application's own
// window through the engine ("Window"). The list is an owned list box named after the combo box with
// "__listbox" appended; picking in it closes it, gives the focus back and raises the combo's command.
#pragma once
#include "ui/elements/list/listbox.h"
#include "ui/engine/elements/element.h"

class TDibIG;

enum : int { kComboDefault = 0, kComboWindow = 1 };

class TPDAUIEngineElementComboBox : public TPDAUIEngineElement {
  public:
    TPDAUIEngineElementComboBox();
    ~TPDAUIEngineElementComboBox() override;

    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* nodo, TFicheroKVX* flujo = nullptr) override;
    int GetPreferredHeight(int ancho) override;
    int GetPreferredWidth(int alto) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(IDC& dc, int x, int y) override;
    TPDAUIEngineElement* FindById(int id) override;
    bool OnPointerDown(int x, int y, int kind, intptr_t e1, intptr_t e2) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnPointerUp(int x, int y, int kind, bool& handled) override;
    bool OnKeyDown(int key, bool& handled, bool& swallow) override;
    bool OnKeyUp(int key, bool& handled, unsigned ms) override;
    void OnCommand(TPDAUIEngineCommand& comando) override;
    void Detach() override;
    void CopyFrom(const TPDAUIEngineElement& origen) override;
    void WriteCompiled(TFicheroKVX& flujo) override;
    // Paints one row of the drop-down list; nothing here. A derived element overrides it and turns
    // on the list's owner drawing with PintaItemLista as the callback.
    virtual void PaintItem(IDC& dc, int l, int t, int r, int b, int indice, bool seleccionado, bool con_label);
    static void PintaItemLista(void* combo, IDC& dc, int l, int t, int r, int b, int indice, bool seleccionado,
                               bool con_label);

    int GetSelectedIndex() const;
    // An index at or beyond the item count is ignored; -1 empties the value. No command.
    void SetSelectedIndex(int indice);
    void ShowList();
    bool IsListOpen();
    TPDAUIEngineElementListBox* List() { return list; }

    DString value;
    int mode = kComboDefault;
    DString beforeShowListCommand;
    TDibIG* bitmapArrow = nullptr;         // the page's, not owned
    TDibIG* bitmapArrowPressed = nullptr;  // the page's, not owned
    bool hideImageInSelectedItem = true;

  private:
    TPDAUIEngineElementListBox* list = nullptr;  // owned
};
