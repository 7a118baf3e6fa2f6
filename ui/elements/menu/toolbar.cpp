/*
 * Keeps a row of items that moves what does not fit into the sub-menu of a more button. Each
 * SetBounds starts afresh: it returns all moved items to the row, lays the row out, and moves
 * items out again one by one while something overflows. The more button is created on demand and
 * must stay the first child, since its position is how it is recognised. Items change parent by
 * direct edits of the child lists, so both lists and the parent pointer have to be updated
 * together.
 */
#include "ui/elements/menu/toolbar.h"

#include "base/files/fichero_kvx.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

TPDAUIEngineElementToolBar::TPDAUIEngineElementToolBar() {
    tag = "toolbar";
    layout = kLayoutHorizontal;
    borders[kEstadoNormal].width = 0;
    borders[kEstadoNormal].style = kBordeNinguno;
    // With no background set in the layout, the more menu has none of its own either.
    backgroundSubMenu.kind = kFondoNinguno;
}

void TPDAUIEngineElementToolBar::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                                      TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementMenu::Load(e, p, padre, nodo, flujo);
    if (flujo) {
        backgroundSubMenu.Read(*flujo);
        // Read into locals and taken over together, so a record that breaks off in the middle
        // leaves all three measures as they were. WriteCompiled writes them in this same order.
        int32_t a = paddingSubMenu, b = marginTopSubMenu, c = marginLeftSubMenu;
        *flujo >> a >> b >> c;
        if (!flujo->Error_Lectura()) paddingSubMenu = a, marginTopSubMenu = b, marginLeftSubMenu = c;
        // The record brings only the picture's name; the bitmap itself is looked up in the page's
        // resources.
        if (page && !backgroundSubMenu.imageName.IsEmpty())
            backgroundSubMenu.bitmap = page->resourceManager.GetBitmap(backgroundSubMenu.imageName);
    } else if (nodo) {
        const float s = GetPDAUIEngineSkinSettings()->scale;
        const DString fondo = nodo->GetAttribute("backgroundSubMenu", "");
        if (!fondo.IsEmpty()) backgroundSubMenu.Parse(fondo, page ? &page->resourceManager : nullptr);
        paddingSubMenu = nodo->GetAttributeInt("paddingSubMenu", paddingSubMenu, s);
        marginTopSubMenu = nodo->GetAttributeInt("marginTopSubMenu", marginTopSubMenu, s);
        marginLeftSubMenu = nodo->GetAttributeInt("marginLeftSubMenu", marginLeftSubMenu, s);
    }
}

void TPDAUIEngineElementToolBar::WriteCompiled(TFicheroKVX& f) {
    TPDAUIEngineElementMenu::WriteCompiled(f);
    backgroundSubMenu.Write(f);
    f << static_cast<int32_t>(paddingSubMenu) << static_cast<int32_t>(marginTopSubMenu)
      << static_cast<int32_t>(marginLeftSubMenu);
}

void TPDAUIEngineElementToolBar::CopyFrom(const TPDAUIEngineElement& origen) {
    // The number of children before the base copy marks where the cloned ones begin.
    const int antes = children.Num_Elem();
    TPDAUIEngineElementMenu::CopyFrom(origen);
    const auto* o = dynamic_cast<const TPDAUIEngineElementToolBar*>(&origen);
    if (!o) return;
    backgroundSubMenu = o->backgroundSubMenu;
    paddingSubMenu = o->paddingSubMenu;
    marginTopSubMenu = o->marginTopSubMenu;
    marginLeftSubMenu = o->marginLeftSubMenu;
    if (!o->more_) return;
    // The box's copy cloned the more button first; the items it held come back into the row in
    // their former order and the clone goes.
    if (antes < children.Num_Elem()) RemoveChild(children.Elem(antes));
    // Overflowing items are put at the front of the sub-menu, so it holds them reversed: a row A,
    // B, C that lost A and then B keeps B, A. Inserting each clone at the same place reverses them
    // again, giving A, B, C.
    if (TPDAUIEngineElementMenu* sub = o->MoreMenu())
        for (int i = 0; i < sub->children.Num_Elem(); ++i)
            if (TPDAUIEngineElement* c = sub->children.Elem(i)->Clone()) InsertChild(c, antes, nullptr, nullptr);
}

void TPDAUIEngineElementToolBar::RemoveAllItems() {
    // The more button is a child like the others and goes with them, so its pointer must be
    // cleared or it would dangle.
    RemoveAllChildren();
    more_ = nullptr;
}

// Needs at least one child, whose look the button borrows; SetBounds checks this before calling.
void TPDAUIEngineElementToolBar::CreaMas() {
    auto* b = new TPDAUIEngineElementMenuItem();
    // Not a text to show: the item's painting and measuring recognise this label as the more
    // button.
    b->label = "AAA";
    b->onCommand = "AAA";
    // A new item starts out checked, and a checked item is painted as pressed.
    b->checked = 0;
    b->showcheck = false;
    b->imageScale = 1.0f;
    b->image = "commonToolBarButtonMore";
    // Equal limits fix the button's width to the toolbar's maximum height, whatever the label or
    // picture measures.
    b->minimumWidth = b->maximumWidth = maximumHeight;
    const TPDAUIEngineElement* primero = children.Elem(0);
    b->backgrounds[kEstadoNormal] = primero->backgrounds[kEstadoNormal];
    b->backgrounds[kEstadoPressed] = primero->backgrounds[kEstadoPressed];
    b->borders[kEstadoNormal] = primero->borders[kEstadoNormal];
    b->borders[kEstadoPressed] = primero->borders[kEstadoPressed];
    InsertChild(b, 0, nullptr, nullptr);
    more_ = b;

    auto* m = new TPDAUIEngineElementMenu();
    m->visible = false;
    // The menu takes the toolbar's look in every state first; the lines after the loop then
    // replace the parts that must differ, so they have to follow it.
    for (int k = 0; k < kNumEstados; ++k) {
        m->foregrounds[k] = foregrounds[k];
        m->borders[k] = borders[k];
        m->backgrounds[k] = backgrounds[k];
    }
    m->borders[kEstadoNormal].style = kBordeSolid;
    m->borders[kEstadoDisabled] = TPDAUIEngineBorder();
    m->backgrounds[kEstadoNormal] = backgroundSubMenu;
    m->padding.left = m->padding.top = m->padding.right = m->padding.bottom = paddingSubMenu;
    m->margin.top = marginTopSubMenu;
    m->margin.left = marginLeftSubMenu;
    m->layout = kLayoutVerticalScroll;
    // Without an engine the child is linked by hand, which takes both the list entry and the
    // parent pointer.
    if (engine) b->AddChild(m, nullptr, nullptr);
    else b->children.Inserta(m), m->parent = b;
}

void TPDAUIEngineElementToolBar::SetBounds(int l, int t, int w, int h) {
    // Stops before CreaMas can add a more button to a toolbar that is only being compiled.
    if (engine && engine->compilingSkins) return;
    // A more button the application removed with the children is gone.
    if (more_ && children.Indice(more_) != 0) more_ = nullptr;
    if (!more_ && children.Num_Elem() > 0) CreaMas();
    const float s = GetPDAUIEngineSkinSettings()->scale;
    TPDAUIEngineElementMenu* sub = MoreMenu();
    if (more_) {
        more_->visible = false;
        // Takes the sub-menu's first item each time and puts it right after the more button. B, A
        // therefore returns as A, B, ahead of the items that never left.
        while (sub && sub->children.Num_Elem() > 0) {
            TPDAUIEngineElement* c = sub->children.Elem(0);
            sub->children.Elimina_Pos(0);
            children.Inserta(c, 1);
            c->parent = this;
            c->padding.right = 0;
            if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c)) {
                item->showLabel = false;
                item->inToolbar = true;
            }
        }
    }
    // Each pass moves one item, so the loop ends within the item count.
    bool desborda = false;
    // Suppose a row 60 wide, packed to the right, with A, B and C of 24 each. A starts at -12 and
    // is moved; the more button, also 24, now shows and needs room, so B goes too. The button and
    // C take 48 and fit.
    do {
        TPDAUIEngineElementBox::SetBounds(l, t, w, h);
        desborda = false;
        for (int i = 0; i < children.Num_Elem() && !desborda; ++i)
            desborda = children.Elem(i)->visible && children.Elem(i)->left < 0;
        if (desborda && more_ && sub && children.Num_Elem() > 1) {
            more_->visible = true;
            TPDAUIEngineElement* c = children.Elem(1);
            children.Elimina_Pos(1);
            c->align = kAlignAuto;
            c->padding.right = static_cast<int>(10.0f * s);
            // Lifts the width limit the item had in the row, so its label can show in the menu's
            // column.
            c->maximumWidth = 9999;
            if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(c)) item->showLabel = true;
            c->parent = sub;
            sub->children.Inserta(c, 0);
        }
    } while (desborda && more_ && children.Num_Elem() > 2);
    // Also after a move the loop stopped on, so that the row shows what it now holds.
    TPDAUIEngineElementBox::SetBounds(l, t, w, h);
    // Sets the flags on every item, not only on those that moved, so items just added to the row
    // also lose their label and behave as toolbar items.
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(children.Elem(i))) {
            item->inToolbar = true;
            item->showLabel = false;
        }
    if (sub)
        for (int i = 0; i < sub->children.Num_Elem(); ++i)
            if (auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(sub->children.Elem(i))) {
                item->inToolbar = false;
                item->showLabel = true;
            }
}

void TPDAUIEngineElementToolBar::Paint(IDC& dc, int x, int y) {
    if (layout != kLayoutHorizontal || pack != kAlignEnd) {
        TPDAUIEngineElementBox::Paint(dc, x, y);
        return;
    }
    // Finds the leftmost visible child, so that the background starts where the packed items do.
    // In a toolbar 240 wide whose first visible item is at 150, a left padding of 4 gives an
    // offset of 146.
    int minimo = width;
    for (int i = 0; i < children.Num_Elem(); ++i)
        if (children.Elem(i)->visible && children.Elem(i)->left < minimo) minimo = children.Elem(i)->left;
    TPDAUIEngineBackground& fondo = backgrounds[kEstadoNormal];
    const int antes = fondo.offsetX;
    fondo.offsetX = minimo - padding.left;
    TPDAUIEngineElementBox::Paint(dc, x, y);
    // The offset belongs to this painting only; left in place, it would carry over into later uses
    // of the background.
    fondo.offsetX = antes;
}
