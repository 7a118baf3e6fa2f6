/*
 * Shows a tree of elements as a flat list whose rows carry a level and a pointer to their element.
 * Expanding inserts the descendants right below a row, and collapsing removes the run of deeper
 * rows. Which branches are open is kept as a flag in the elements themselves, and the selection as
 * a path of labels, so the list can be thrown away and rebuilt at any time. OnCommand is the hub:
 * taps, menus, buttons, the filter and data changes arrive there as named commands, and many raise
 * further ones. When the page answers an engine request, it does so once.
 */
#include "app/pages/data/page_arbol_datos.h"

#include <string>

#include "app/dialogs/page_input_box.h"
#include "app/pages/common/formato_idioma.h"
#include "app/pages/data/botones_comandas.h"
#include "app/shell/zelnor_app.h"
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "base/strings/bmstring.h"
#include "elements/campos/val_campo.h"
#include "elements/model/elemento_gps.h"
#include "graphics/icons/dib_ig_mask.h"
#include "settings/commands/comandas.h"
#include "ui/elements/button/button.h"
#include "ui/elements/menu/menu.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kTipoBaliza = 2;
constexpr int kTipoTracks = 26;
constexpr int kComandaVerEnMapa = 157;
constexpr int kComandaFiltroCategorias = 561;
// Row tag bit: the row's children are listed below it.
constexpr int32_t kFilaExpandida = 1;

bool Expandida(const TPDAUIEngineElementListBox::ListBoxItem& it) {
    return (it.tag & kFilaExpandida) != 0;
}
void Pon_Expandida(TPDAUIEngineElementListBox::ListBoxItem& it, bool si) {
    it.tag = si ? (it.tag | kFilaExpandida) : (it.tag & ~kFilaExpandida);
}

// Skin pictures by file name, asked once an expansion: rows share their few symbols.
struct TCacheIconos {
    std::map<std::string, TDibIG*> skin;
};

}  // namespace

// The tipos array ends at an entry of 0xFF. A null array leaves tipos_ empty, which Tipo_Permitido
// takes as every type allowed.
TPageArbolDeDatos::TPageArbolDeDatos(TZelnorApp& app, TElementoGPS* raiz, int modo, const TTipoObjetoGPS* tipos,
                                     bool con_ok, const DString& titulo, bool fila_raiz)
    : root(raiz), mode(modo), showOk(con_ok), title(titulo), rootRow(fila_raiz), app_(app) {
    name = "pageArbolDeDatos";
    if (tipos)
        for (const TTipoObjetoGPS* t = tipos; *t != static_cast<TTipoObjetoGPS>(0xFF); ++t) tipos_.push_back(*t);
}

TPageArbolDeDatos::~TPageArbolDeDatos() {
    // A page destroyed without ok or cancel still answers the engine's request, with result 0 and
    // no element.
    if (answersEngine && !contestada_) app_.Engine().EndLists(nullptr, 0, nullptr);
    comandas_.Vacia();
    comandas_menu_.Vacia();
}

void TPageArbolDeDatos::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                             TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // With a node or a stream the base class reads the page. A call with neither loads the layout
    // by its name and then looks up the controls.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageArbolDeDatos");
    name = "pageArbolDeDatos";
    lblTitle_ = FindElementByName("lblTitle", true);
    lstItems_ = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementByName("lstItems", true));
    lblInfo_ = FindElementByName("lblInfo", true);
    ctmContextMenu_ = dynamic_cast<TPDAUIEngineElementMenu*>(FindElementByName("ctmContextMenu", true));
    boxButtons_ = dynamic_cast<TPDAUIEngineElementBox*>(FindElementByName("boxButtons", true));
    btnItemButtonTemplate_ = FindElementByName("btnItemButtonTemplate", true);
    btnCancel_ = FindElementByName("btnCancel", true);
    btnOk_ = FindElementByName("btnOk", true);
    if (!lstItems_ || !ctmContextMenu_ || !boxButtons_) std::abort();  // the skin's layout is wrong
    // Kept because Ajusta_Botones_Comandas overwrites the bar's layout and needs the original to
    // return to when the buttons fit again.
    layout_botones_ = boxButtons_->layout;
    TranslateLabel();
    if (mode == kExplora) {
        btnOk_->visible = false;
        contextButtons = true;
    } else {
        btnOk_->visible = showOk;
        // OK stays disabled until a selected row enables it in the listboxSelectedIndexChanged
        // branch.
        btnOk_->enabled = false;
        contextButtons = mode == kEligeCargado;
    }
    lblTitle_->label = e->TranslateText(DString("{B30}"));
    if (!title.IsEmpty()) lblTitle_->label = title;
    boxButtons_->visible = buttonBar;
    ctmContextMenu_->visible = false;
    // The template itself stays hidden; Boton_Plantilla makes its clones visible.
    btnItemButtonTemplate_->visible = false;
}

// The bar's layout is chosen before the base class places the children, so it already counts in
// this pass. With w 320, border 1, padding 2 and bar margins 3 on each side, the bar gets 320 - 2
// - 4 - 6 = 308 pixels. Before Load there is no bar to adjust.
void TPageArbolDeDatos::SetBounds(int l, int t, int w, int h) {
    if (boxButtons_) {
        const int bw = borders[kEstadoNormal].width;
        Ajusta_Botones_Comandas(*boxButtons_, layout_botones_,
                                w - 2 * bw - padding.left - padding.right - boxButtons_->margin.left -
                                    boxButtons_->margin.right);
    }
    TPDAUIEngineElementPage::SetBounds(l, t, w, h);
}

bool TPageArbolDeDatos::OnLongPress(int x, int y, bool& handled) {
    handled = true;
    RaiseCommand("showContextMenu", x, y, false);
    return true;
}

// ---- rows ---------------------------------------------------------------------------------------

void TPageArbolDeDatos::Fila(TElementoGPS& e, TPDAUIEngineElementListBox::ListBoxItem& item, int nivel, bool raiz) {
    e.Nom__Elemento(item.label);
    item.label.Trim();
    if (item.label.IsEmpty()) item.label = raiz ? "***" : "****";
    item.data = &e;
    item.level = nivel;
}

void TPageArbolDeDatos::Completa_Fila(TElementoGPS& e, TPDAUIEngineElementListBox::ListBoxItem& item,
                                      int campo_descripcion) {
    int indice = -1;
    TStringNomFitx fichero;
    // The element's own bitmap comes first if it has any width. Failing that, a file name is used
    // when no index was given, and otherwise the index picks a 32 by 32 cell from the toolbar
    // picture.
    TDibIGyMask* icono = e.GetIcon(indice, fichero);
    if (icono && icono->Width() > 0)
        item.image = &icono->Dib();
    else if (indice < 0 && *fichero.nom_total())
        item.image = resourceManager.GetBitmap(DString(fichero.nom_total()));
    else if (indice >= 0)
        item.image = resourceManager.GetBitmapCell(DString("toolbar_quorv_zl2"), indice, 32, 32, false);
    // The second line is only for elements of this type; a configured field of 0 turns it off, and
    // an empty value leaves the row with one line.
    if (e.Tipo_Obj() == kTipoBaliza && campo_descripcion != 0) {
        TValCampo v;
        if (e.Retorna_Val_Campo_Global1(campo_descripcion, v, false, true) && !v.texto.IsEmpty()) {
            item.description = v.texto;
            item.hasDescription = true;
        }
    }
}

// Compares pointers without following them and looks at hidden rows too. Returns -1 when the
// element has no row, as with the root when rootRow is off.
int TPageArbolDeDatos::Fila_De(const TElementoGPS* e) const {
    for (int i = 0; i < lstItems_->NumItems(); ++i)
        if (lstItems_->Item(i)->data == e) return i;
    return -1;
}

void TPageArbolDeDatos::Anyade_Fila_Raiz(bool con_imagen) {
    if (!root) return;
    TPDAUIEngineElementListBox::ListBoxItem item;
    Fila(*root, item, 0, true);
    if (con_imagen) Completa_Fila(*root, item, 0);
    lstItems_->InsertItem(&item);
}

// The setting is read and the search prepared once for a whole expansion instead of once a row.
// The pattern must be in capitals before Init, because Coincide compares names in capitals.
TPageArbolDeDatos::TExpansion::TExpansion(const DString& filtro)
    : patron(filtro), campo_descripcion(Config_LeeInt("Windows", "UIPageArbolDeDatosWaypointDescription", 713)) {
    patron.A_Mayusculas();
    filtra = !patron.IsEmpty();
    if (filtra) bm.Init(patron.c_str());
}

// Says whether the name contains the pattern, ignoring case: "Mi ruta 3" matches "RUTA" at
// position 3. A plain ASCII name is raised into a buffer reused between rows; the first byte from
// 0x80 up sends the whole name through the string class's own conversion instead.
bool TPageArbolDeDatos::TExpansion::Coincide(const DString& nombre) const {
    const char* t = nombre.c_str();
    mayusculas.clear();
    for (const char* q = t; *q; ++q) {
        const unsigned char b = static_cast<unsigned char>(*q);
        if (b >= 0x80) {
            DString n = nombre;
            n.A_Mayusculas();
            return n.search(bm) >= 0;
        }
        mayusculas.push_back(static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b));
    }
    return bm.Busca(mayusculas.data(), static_cast<int>(mayusculas.size())) >= 0;
}

// Opens an element below its row and returns the number of rows inserted, while cuenta grows by
// the visible ones. An element without a row puts its children at level 0 from position 0; with a
// root row at 0, they start at position 1 and level 1.
int TPageArbolDeDatos::ExpandChildren(TElementoGPS* e, int& cuenta) {
    if (!e || !lstItems_) return 0;
    TRelojTierra reloj(true);
    const int fila = Fila_De(e);
    const int nivel = fila >= 0 ? lstItems_->Item(fila)->level + 1 : 0;
    const int n = Expande(e, fila, nivel, cuenta, TExpansion(filter));
    // Selection, count and layout are done once, when no expansion is under way, and not for each
    // nested branch.
    if (profundidad_ == 0) {
        Restaura_Seleccion();
        Actualiza_Info();
        Relayout();
        Invalidate();
    }
    return n;
}

// Inserts the children below fila and goes on into those flagged as expanded. The result counts
// hidden rows too, since the caller needs it to find the next free position; cuenta takes only the
// visible ones.
int TPageArbolDeDatos::Expande(TElementoGPS* e, int fila, int nivel, int& cuenta, const TExpansion& x) {
    // Hostile nesting opens no deeper than the limit; the element keeps its bit for a later look.
    if (nivel >= kNivelMaximoArbol) return 0;
    // The element's flag outlives the rows, so a rebuilt list opens the same branches. The row's
    // bit tells a later tap whether to open or close.
    e->Set_Flag(kExpandido, true);
    if (fila >= 0) Pon_Expandida(*lstItems_->Item(fila), true);
    // No room until a child comes: most elements a filter searches through (waypoints) have none.
    VectorP<TElementoGPS> hijos(0, 10, false);
    TObtenHijosParams params;
    params.flags = childrenOption | static_cast<int>(contextMenuFlags & 0x8);
    e->ObtenHijos_Adv(hijos, &params);

    const bool filtra = x.filtra;
    const int campo_descripcion = x.campo_descripcion;
    const bool bajo_baliza = e->Tipo_Obj() == kTipoBaliza;

    ++profundidad_;
    int insertadas = 0;
    int pos = fila + 1;
    for (int i = 0; i < hijos.Num_Elem(); ++i) {
        TElementoGPS* c = hijos.Elem(i);
        if (!c) continue;
        TPDAUIEngineElementListBox::ListBoxItem item;
        Fila(*c, item, nivel, false);
        if (mode != kEligeCualquiera && c->Load_Modificable()) {
            item.hasCheckBox = true;
            item.checked = c->Flag(kCargado);
        }
        // Rows that do not match are inserted hidden, not left out, so that they can be shown if a
        // descendant matches. Loaded children are opened to have their contents searched too.
        // Children of a kTipoBaliza element are not tested against the filter.
        if (filtra) {
            if (!bajo_baliza && !x.Coincide(item.label)) item.visible = false;
            if (c->Flag(kCargado)) c->Set_Flag(kExpandido, true);
        }
        // Comes after the filter and overrides it: an element that asks to be hidden stays hidden
        // even if its name matches.
        if (c->HideElement()) item.visible = false;
        // Icon and second line only for a row in view: a filter hides most rows.
        if (item.visible) Completa_Fila(*c, item, campo_descripcion);
        lstItems_->InsertItem(&item, pos);
        const int fila_c = pos;
        ++pos;
        ++insertadas;
        // A child inserted at 3 with two rows below it moves the next sibling to 3 + 1 + 2 = 6.
        // Its visible descendants are counted apart, to tell whether the branch holds a match.
        if (c->Flag(kExpandido)) {
            int visibles = 0;
            const int n = Expande(c, fila_c, nivel + 1, visibles, x);
            pos += n;
            insertadas += n;
            cuenta += visibles;
            // The path to a match stays in view.
            TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(fila_c);
            if (filtra && visibles > 0 && !c->HideElement() && !it->visible) {
                it->visible = true;
                Completa_Fila(*c, *it, campo_descripcion);
            }
        }
        // Counted after the descent, because a match further down may just have made this row
        // visible.
        if (lstItems_->Item(fila_c)->visible) ++cuenta;
    }
    --profundidad_;
    return insertadas;
}

// Removes the rows below an element and returns how many. Only this element loses its expanded
// flag, so branches open inside it are open again when it is next expanded.
int TPageArbolDeDatos::CollapseChildren(TElementoGPS* e) {
    if (!e || !lstItems_) return 0;
    e->Set_Flag(kExpandido, false);
    const int fila = Fila_De(e);
    int quitadas = 0;
    if (fila >= 0) {
        TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(fila);
        Pon_Expandida(*it, false);
        const int nivel = it->level;
        // The descendants are the unbroken run of deeper rows. With levels 0 1 2 2 1, closing row
        // 1 gives fin 4 and removes 2 rows.
        int fin = fila + 1;
        while (lstItems_->Item(fin) && lstItems_->Item(fin)->level > nivel) ++fin;
        // From the end of the run: each removal then moves only the rows after the run.
        for (int i = fin - 1; i > fila; --i) lstItems_->items.Elimina(i);
        quitadas = fin - fila - 1;
        // A selection inside the removed run passes to the closed row, and one after it moves up
        // with its row: in the example above, row 3 becomes 1 and row 4 becomes 2.
        if (lstItems_->selectedIndex > fila && lstItems_->selectedIndex < fin) lstItems_->selectedIndex = fila;
        else if (lstItems_->selectedIndex >= fin) lstItems_->selectedIndex -= quitadas;
    }
    Actualiza_Info();
    Relayout();
    Invalidate();
    return quitadas;
}

// Finds the selection again by its path of labels, opening closed branches on the way. It does
// nothing under a filter or without a path, and the flag keeps it from starting again inside
// itself.
void TPageArbolDeDatos::Restaura_Seleccion() {
    if (!filter.IsEmpty() || selectionPath.IsEmpty() || restaurando_) return;
    restaurando_ = true;
    std::vector<DString> nombres;
    const char* s = selectionPath.c_str();
    std::string actual;
    for (const char* q = s; *q; ++q) {
        if (*q == '/') {
            // The path begins with a slash, which must not yield an empty first name:
            // "/Datos/Pista" gives "Datos" and "Pista".
            if (q != s) nombres.emplace_back(actual.c_str());
            actual.clear();
        } else {
            actual.push_back(*q);
        }
    }
    nombres.emplace_back(actual.c_str());
    int desde = 0, hallada = -1;
    for (size_t k = 0; k < nombres.size(); ++k) {
        int f = -1;
        for (int i = desde; i < lstItems_->NumItems(); ++i)
            if (lstItems_->Item(i)->label == nombres[k]) {
                f = i;
                break;
            }
        // A name that is missing ends the search, and the deepest row found so far is selected.
        if (f < 0) break;
        hallada = f;
        desde = f + 1;
        TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(f);
        // The last name is only selected, not opened. Expande is called directly, since
        // ExpandChildren would come back to this method.
        if (k + 1 < nombres.size() && !Expandida(*it) && it->data) {
            int cuenta = 0;
            Expande(static_cast<TElementoGPS*>(it->data), f, it->level + 1, cuenta, TExpansion(filter));
        }
    }
    if (hallada >= 0) {
        lstItems_->selectedIndex = hallada;
        lstItems_->EnsureVisible(hallada);
    }
    restaurando_ = false;
}

void TPageArbolDeDatos::Actualiza_Info() {
    if (!lblInfo_ || !engine) return;
    DString t = "(";
    t << Formatea_Texto_Idioma(engine->TranslateText(DString("{E224}")), lstItems_->GetVisibleItemCount()) << ")";
    lblInfo_->label = t;
}

// Rows keep bare pointers that may outlast their elements, so the engine is asked whether it still
// knows the pointer. Callers must expect null even with a row selected.
TElementoGPS* TPageArbolDeDatos::GetSelectedElement() {
    if (!lstItems_) return nullptr;
    const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(lstItems_->selectedIndex);
    auto* e = it ? static_cast<TElementoGPS*>(it->data) : nullptr;
    return e && app_.Engine().IsElementKnown(e) ? e : nullptr;
}

// Refills the list from the elements, whose flags bring the open branches back; ExpandChildren
// then restores the selection from selectionPath.
void TPageArbolDeDatos::Reconstruye() {
    lstItems_->ClearItems();
    if (rootRow) Anyade_Fila_Raiz(false);
    lstItems_->EnsureVisible(0);
    int cuenta = 0;
    ExpandChildren(root, cuenta);
}

void TPageArbolDeDatos::Selecciona(int indice) {
    lstItems_->selectedIndex = indice;
    lstItems_->EnsureVisible(indice);
    lstItems_->Invalidate();
}

bool TPageArbolDeDatos::Tipo_Permitido(const TElementoGPS& e) const {
    if (tipos_.empty()) return true;
    for (TTipoObjetoGPS t : tipos_)
        if (t == e.Tipo_Obj()) return true;
    return false;
}

// ---- commands -----------------------------------------------------------------------------------

void TPageArbolDeDatos::Cambia_Marca() {
    // While marcando_ is set, data change commands are ignored, so a rebuild cannot take away the
    // rows in use here.
    if (marcando_) return;
    marcando_ = true;
    const int sel = lstItems_->selectedIndex;
    TElementoGPS* e = GetSelectedElement();
    TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(sel);
    bool marca = false;
    if (it) {
        it->checked = !it->checked;
        marca = it->checked;
    }
    bool descargado = false;
    if (e) {
        if (marca) {
            e->Load();
            // Puts the selection back on the same row in case loading moved it.
            lstItems_->selectedIndex = sel;
        } else {
            descargado = e->UnLoad();
        }
    }
    // After UnLoad returns true, e is not used again and the selection goes to the first row.
    // Otherwise the branch is closed, and the boxes are read again from the elements' flags, which
    // may differ from the box just toggled.
    if (e && !descargado) {
        CollapseChildren(e);
        for (int i = 0; i < lstItems_->NumItems(); ++i) {
            TPDAUIEngineElementListBox::ListBoxItem* f = lstItems_->Item(i);
            if (auto* d = static_cast<TElementoGPS*>(f->data); d && f->hasCheckBox)
                f->checked = d->Flag(kMarcado) || d->Flag(kCargado);
        }
        if (marca) {
            // The branch was closed above, so this command finds it collapsed and opens it with
            // its present children.
            RaiseCommand("listBoxElementSelected", 0, 0, false);
            if (!filter.IsEmpty()) {
                filter = DString();
                app_.ShowMessageBox("{H313}", "", 0x1000, 0, nullptr, nullptr);
            }
        }
    } else if (!marca && lstItems_->NumItems() > 0) {
        Selecciona(0);
    }
    lstItems_->Invalidate();
    // The guard must be down before the data change command is handled, or its branch would skip
    // the rebuild, which also applies a filter cleared above.
    marcando_ = false;
    RaiseCommand("quorvEngine_datosModificados", 0, 0, false);
}

// The menu has its own command list, apart from the bar's: emptying comandas_ here would leave the
// pointers in items_ dangling. The old menu items go before the commands they refer to.
void TPageArbolDeDatos::Menu_Contextual(int x, int y) {
    TElementoGPS* e = GetSelectedElement();
    if (!e || !engine || !Config_LeeBool("Windows", "UIElementCanShowContextMenu", true)) return;
    app_.Engine().Pon_Elemento_Actual(e);
    ctmContextMenu_->RemoveAllChildren();
    comandas_menu_.Vacia();
    app_.Engine().Menu_Contextual_Elemento(contextMenuFlags, e, comandas_menu_);
    app_.BuildCommandItems(ctmContextMenu_, comandas_menu_, 0, "menuItemClicked", 0, 0, DString(), false);
    if (ctmContextMenu_->GetNumChildren() > 0) ctmContextMenu_->Popup(x, y, "showContextMenuEnd");
}

void TPageArbolDeDatos::Botones_Comandas() {
    // The old buttons go before comandas_ is emptied, since items_ points into it. Three of the
    // bar's own children stay.
    Quita_Botones_Comandas(*boxButtons_, 3, items_);
    TElementoGPS* e = GetSelectedElement();
    // Without a usable selection the bar offers the root's commands.
    if (!e) e = root;
    comandas_.Vacia();
    if (e) {
        app_.Engine().Pon_Elemento_Actual(e);
        if (!showOk) app_.Engine().Menu_Contextual_Elemento(contextMenuFlags | 0x40, e, comandas_);
    }
    Pon_Botones_Comandas(app_, *boxButtons_, *btnItemButtonTemplate_, comandas_, items_);
    if (TPDAUIEngineElement* f = Boton_Plantilla(*btnItemButtonTemplate_, "commonFilter", "filterSelect")) {
        f->label = DString();
        // Goes in before the bar's last two own children. With 3 own children and 4 commands there
        // are 7, so the filter takes position 5; the category button, if shown, then takes 8 - 2 =
        // 6, right after it.
        boxButtons_->InsertChild(f, boxButtons_->GetNumChildren() - 2, nullptr, nullptr);
    }
    if (root && root->Tipo_Obj() == kTipoTracks &&
        Config_LeeBool("Windows", "UIPageArbolDeDatosTracksShowFilterByCategory", false))
        if (TPDAUIEngineElement* f = Boton_Plantilla(*btnItemButtonTemplate_, "commonFilterTrackCategories",
                                                     "filterTrackCategoriesSelect")) {
            f->label = DString();
            boxButtons_->InsertChild(f, boxButtons_->GetNumChildren() - 2, nullptr, nullptr);
        }
    Relayout();
    Invalidate();
}

// The answer is sent and noted before Close, so neither a second call nor the destructor sends
// another.
void TPageArbolDeDatos::Termina(int resultado, TElementoGPS* elegido) {
    if (answersEngine && !contestada_) app_.Engine().EndLists(nullptr, resultado, elegido);
    contestada_ = true;
    Close(resultado);
}

void TPageArbolDeDatos::Elige() {
    TElementoGPS* e = GetSelectedElement();
    if (!e || !Tipo_Permitido(*e)) return;
    if (mode == kEligeCargado && !e->Flag(kCargado)) return;
    // With this bit set, OK runs a command on the element and leaves the page open, with nothing
    // chosen and no answer sent.
    if (contextMenuFlags & 0x10) {
        app_.Engine().Pon_Elemento_Actual(e);
        app_.ExecuteUICommand(kComandaVerEnMapa, nullptr, -1, DString());
        return;
    }
    chosen = e;
    Termina(1, e);
}

void TPageArbolDeDatos::OnCommand(TPDAUIEngineCommand& c) {
    const DString& t = c.command;
    // A returning command record carries its result in the handled byte.
    const bool resultado = c.handled;
    // Taken as handled from the start, so the early returns below count as handled too; only an
    // unknown command clears it. The incoming value had to be read first.
    c.handled = true;
    if (t == "load") {
        lstItems_->ClearItems();
        if (rootRow) Anyade_Fila_Raiz(true);
        int cuenta = 0;
        ExpandChildren(root, cuenta);
        if (focusFirstOnShow) {
            if (lstItems_->NumItems() > 0) {
                SetFocus(lstItems_, 1);
                lstItems_->selectedIndex = 0;
            } else {
                SetFocus(btnCancel_, 1);
            }
        }
        RaiseCommand("listboxSelectedIndexChanged", 0, 0, false);
    } else if (t == "listboxSelectedIndexChanged") {
        RaiseCommand("refreshPathElementoGPSSeleccionado", 0, 0, false);
        if (lstItems_->Item(lstItems_->selectedIndex)) {
            TElementoGPS* e = GetSelectedElement();
            // In this mode any row enables OK, and Elige checks the type later. The other choosing
            // mode also asks here for an allowed type and a loaded element.
            if (mode == kEligeCualquiera) btnOk_->enabled = true;
            if (mode == kEligeCargado) btnOk_->enabled = e && Tipo_Permitido(*e) && e->Flag(kCargado);
            if (contextButtons) RaiseCommand("showContextMenuAsButtons", 0, 0, false);
        }
    } else if (t == "refreshPathElementoGPSSeleccionado") {
        // Emptied first, so that without a usable element no old path is left to restore.
        selectionPath = DString();
        const int sel = lstItems_->selectedIndex;
        TElementoGPS* e = GetSelectedElement();
        if (!e) return;
        DString ruta = "/";
        ruta << lstItems_->Item(sel)->label;
        int nivel = lstItems_->Item(sel)->level;
        // Walks up from the selected row, taking each first row of a lower level as the parent.
        // For "Datos" at level 0, "Pistas" at 1 and "A" and "B" at 2, selecting "B" skips "A" and
        // gives "/Datos/Pistas/B".
        for (int i = sel - 1; i >= 0 && nivel > 0; --i) {
            const TPDAUIEngineElementListBox::ListBoxItem* f = lstItems_->Item(i);
            if (f->level < nivel) {
                DString antes = "/";
                antes << f->label << ruta;
                ruta = antes;
                nivel = f->level;
            }
        }
        selectionPath = ruta;
    } else if (t == "listBoxElementSelected") {
        const TPDAUIEngineElementListBox::ListBoxItem* it = lstItems_->Item(lstItems_->selectedIndex);
        if (it && it->hasCheckBox && !it->checked) Cambia_Marca();
        // Asked for after Cambia_Marca, which can change both the rows and the selection.
        TElementoGPS* e = GetSelectedElement();
        if (!e) return;
        const int fila = Fila_De(e);
        if (fila >= 0 && Expandida(*lstItems_->Item(fila))) {
            CollapseChildren(e);
        } else {
            int cuenta = 0;
            const int n = ExpandChildren(e, cuenta);
            // The new rows in view, up to one screen less one row.
            const int por_pantalla = lstItems_->ItemHeight() > 0 ? lstItems_->height / lstItems_->ItemHeight() : 1;
            // With 10 rows a screen, opening row 5 with 30 new rows scrolls to 5 + 9 = 14, and
            // with 3 new rows to 8. The opened row is made visible last, so it stays in view.
            const int ultimo = fila + std::min(n, std::max(por_pantalla - 1, 0));
            if (fila >= 0 && lstItems_->Item(ultimo)) lstItems_->EnsureVisible(ultimo);
            if (fila >= 0) lstItems_->EnsureVisible(fila);
        }
    } else if (t == "listBoxElementCheckedUnchecked") {
        Cambia_Marca();
    } else if (t == "showContextMenu") {
        Menu_Contextual(c.x, c.y);
    } else if (t == "showContextMenuEnd") {
        // A page about to close does not fill its bar again.
        if (!markedForClosing) RaiseCommand("showContextMenuAsButtons", 0, 0, false);
    } else if (t == "showContextMenuAsButtons") {
        Botones_Comandas();
    } else if (t == "menuItemClicked") {
        TItemComanda* it = nullptr;
        // A menu item carries its command itself; a bar button is looked up in items_. A sender
        // that is neither does nothing.
        if (auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender)) it = m->commandItem;
        if (!it) {
            auto i = items_.find(c.sender);
            if (i != items_.end()) it = i->second;
        }
        if (!it) return;
        TPDAUIEngineCommand fin(c.sender, "menuItemClickedEnd", it);
        app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro);
        // The end command is handled at once, with whatever result fin now holds. It may close the
        // pages, so nothing here touches the page afterwards.
        OnCommand(fin);
    } else if (t == "menuItemClickedEnd") {
        if (!resultado || !c.item) return;
        if (Comanda_Cierra_Paginas(c.item->comanda)) {
            if (engine) engine->CloseAllPagesButFirst();
        } else {
            RaiseCommand("quorvEngine_datosModificados", 0, 0, false);
            RaiseCommand("showContextMenuAsButtons", 0, 0, false);
        }
    } else if (t == "quorvEngine_datosModificados") {
        // Cambia_Marca raises this command again once it has finished.
        if (marcando_) return;
        Reconstruye();
        RaiseCommand("quorvEngine_cambiadoObjetoSeleccionado", 0, 0, false);
        if (contextButtons) RaiseCommand("listboxSelectedIndexChanged", 0, 0, false);
        Relayout();
    } else if (t == "quorvEngine_cambiadoObjetoSeleccionado") {
        // Follows the engine's current element. If no row shows it, a valid selection is kept, and
        // otherwise the first row is selected.
        TElementoGPS* actual = app_.Engine().Elemento_Actual();
        int f = -1;
        for (int i = 0; actual && i < lstItems_->NumItems(); ++i)
            if (lstItems_->Item(i)->data == actual) f = i;
        if (f >= 0)
            Selecciona(f);
        else if (lstItems_->NumItems() > 0 && !lstItems_->Item(lstItems_->selectedIndex))
            Selecciona(0);
    } else if (t == "filterSelect") {
        DString pregunta = engine ? engine->TranslateText(DString("{H294}")) : DString();
        pregunta << ":";
        // Offers the last stored filter as the starting text. The page reports back through
        // filterSelectEnd, not to the engine.
        auto* p = new TPageInputBox(app_, pregunta, DString(), Config_LeeString("Windows", "UIPageArbolDeDatosFilter", ""),
                                    nullptr, TPageInputBox::kLetras, true, false);
        p->answersEngine = false;
        p->endCommand.command = "filterSelectEnd";
        if (engine) engine->ShowPage(p, nullptr);
    } else if (t == "filterSelectEnd") {
        auto* p = dynamic_cast<TPageInputBox*>(c.sender);
        // A cancelled box leaves the filter and the list as they were.
        if (!resultado || !p) return;
        DString f = p->value;
        f.Trim();
        filter = f;
        lstItems_->ClearItems();
        // An empty filter shows everything again but is not stored, so the last real one is still
        // offered next time.
        if (!filter.IsEmpty()) Config_EscribeString("Windows", "UIPageArbolDeDatosFilter", filter.c_str());
        if (rootRow) Anyade_Fila_Raiz(false);
        int cuenta = 0;
        ExpandChildren(root, cuenta);
        lstItems_->EnsureVisible(0);
        if (!filter.IsEmpty()) app_.ShowMessageBox("{H312}", "", 0x1000, 0, nullptr, nullptr);
    } else if (t == "filterTrackCategoriesSelect") {
        TPDAUIEngineCommand fin(this, "filterTrackCategoriesSelectEnd");
        app_.ExecuteUICommand(kComandaFiltroCategorias, &fin, -1, DString("catfilters"));
    } else if (t == "filterTrackCategoriesSelectEnd") {
    } else if (t == "ok") {
        Elige();
    } else if (t == "cancel") {
        Termina(0, nullptr);
    } else {
        c.handled = false;
    }
}
