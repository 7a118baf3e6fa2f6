/*
 * Builds menu pages from the engine's command lists: an icon grid, a second grid with a bar of
 * main entries, and a plain list. Both grids keep stacks of open levels, titles and chosen items,
 * with a key path beside each raw pointer so that reread menus can be matched again. A click is
 * resolved through items_; Elige then opens a sub-menu level or runs the command, and Fin_Comanda
 * reloads, closes or redraws. The list page opens each sub-menu as a page of its own. Bindings in
 * items_ are raw pointers and must go before the cells they name.
 */
#include "app/pages/page_menu.h"

#include <algorithm>

#include "app/pages/elementos_pagina.h"
#include "app/pages/page_main.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "settings/config/config.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/button/button.h"
#include "ui/elements/list/listbox.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

// Entries with this command are left out of the grids, the bottom bar and the list page. The flat
// sub-menu box of TPageMenu still gets a cell for them.
constexpr int kSeparador = 10;
constexpr int kComandaModo = 276;
constexpr int kComandaSalir = 506;
// Run when the user leaves the sub-menu opened by kComandaRutaPasos after a command was run in it;
// see Recalcula_Al_Salir.
constexpr int kComandaRecalcula = 2462;
constexpr int kComandaRutaPasos = 3006;
constexpr int kComanda3D = 269;
// Bounds the titles used for the caption. TPageMenu joins those with an index below 6, so with the
// main title skipped five remain; TPageMenuDorvex shows the last title, but none beyond the sixth.
constexpr int kMaxTitulos = 6;

// Arguments of Menu_Principal, which picks one of three main lists.
constexpr int kCarretera = 0, kFueraCarretera = 1, kMar = 2;

// Without a configuration object the stored setting is read directly, with 0 as default, so an
// unset mode counts as off-road.
bool Carretera() {
    TConfig* c = Config();
    return c ? c->OffRoadOnRoadMode.GetValor() != 0 : Config_LeeInt("TiempoReal", "OffRoadOnRoadMode", 0) != 0;
}

// Despite its name it raises no error: the lookup's result goes back as it is, so code using these
// pointers has to allow for null.
TPDAUIEngineElement* Requerido(TPDAUIEngineElementPage& p, const char* nombre) {
    return p.FindElementByName(nombre, true);
}

// A null element and one of another type both give null, so callers need a single test.
TPDAUIEngineElementBox* Caja(TPDAUIEngineElement* e) {
    return dynamic_cast<TPDAUIEngineElementBox*>(e);
}

// Before the page has an engine the text comes back untranslated, with references such as "{B9}"
// still in it.
DString Traduce(TPDAUIEngine* e, const char* t) {
    return e ? e->TranslateText(DString(t)) : DString(t);
}

// A label as the menus show it: the engine's language references replaced, the ">" of the
// vocabulary's paths turned into blanks.
DString Etiqueta(TZelnorApp& app, const DString& nombre) {
    // The replacements are made in a local string, so the item's own name keeps its references and
    // ">" signs for later lookups and translations.
    DString t = nombre;
    app.Engine().Sustituye_Id_Idioma(t);
    t.Sustituye('>', ' ');
    t.Trim();
    return t;
}

struct TEstadoItem {
    int marcada = 0;
    bool visible = false, activa = false, dos_estados = false;
};

// Asks the engine for the item's state at this moment; nothing is cached, which is why the pages
// rebuild their cells after a command. An item marked inverso shows the opposite mark: engine
// value 1 becomes 0, and 0 becomes 1.
TEstadoItem Estado(TZelnorApp& app, const TItemComanda& it) {
    TEstadoItem e;
    app.Engine().Estado_Comanda(it.comanda, it.parametro.c_str(), e.marcada, e.visible, e.activa);
    e.dos_estados = app.Engine().Comanda_Dos_Estados(it.comanda, it.parametro.c_str());
    if (it.inverso) e.marcada = e.marcada ? 0 : 1;
    return e;
}

// A separator has no place in an icon grid: it neither shows nor counts for the pages.
bool Visible_En_Rejilla(TZelnorApp& app, const TItemComanda& it) {
    if (it.comanda == kSeparador) return false;
    int marcada = 0;
    bool visible = false, activa = false;
    app.Engine().Estado_Comanda(it.comanda, it.parametro.c_str(), marcada, visible, activa);
    return visible;
}

bool Oculto_Por_Vista(const TItemComanda& it) {
    return it.vista == "hidden";
}

// The first item of the list whose command is that one and that has a sub-menu.
TItemComanda* Con_Submenu(TVectorComandas* lista, int comanda) {
    if (!lista) return nullptr;
    for (int i = 0; i < lista->Numero(); ++i) {
        TItemComanda* it = (*lista)[i];
        if (it && it->comanda == comanda && it->Sub()) return it;
    }
    return nullptr;
}

// Also false for a null item and for a sub-menu without entries. Such an item is treated as a
// plain command by the click handlers.
bool Tiene_Submenu(const TItemComanda* it) {
    return it && it->Sub() && it->Sub()->Numero() > 0;
}

// Icons a page: the table's cells when the grid is a "Table" box, else six.
int Iconos(TPDAUIEngineElement* caja) {
    auto* b = Caja(caja);
    // A table of 4 columns by 2 rows gives 8. The lower bound of 1 covers a table whose columns or
    // rows are 0.
    if (b && b->layout == kLayoutTable) return std::max(1, b->layoutColumns * b->layoutRows);
    return 6;
}

TPDAUIEngineElement* Clona(TPDAUIEngineElement* plantilla) {
    return plantilla ? plantilla->Clone() : nullptr;
}

// Does nothing for a null child or a container that is not a box, so the result of Clona can be
// passed on unchecked.
void Anyade(TPDAUIEngineElement* caja, TPDAUIEngineElement* hijo) {
    if (auto* b = Caja(caja); b && hijo) b->AddChild(hijo, nullptr, nullptr);
}

void Vacia(TPDAUIEngineElement* caja) {
    if (auto* b = Caja(caja)) b->RemoveAllChildren();
}

// Zero for a null container, which lets loops and index tests run without a check of their own.
int Hijos(TPDAUIEngineElement* caja) {
    return caja ? caja->GetNumChildren() : 0;
}

// Empty cells up to n children, so that the next-page icon keeps its place on a short page.
void Rellena_Huecos(TPDAUIEngine* e, TPDAUIEngineElement* caja, int n) {
    while (caja && Hijos(caja) < n) {
        TPDAUIEngineElement* hueco = TPDAUIEngineElement::CreateByTag(e, "box");
        // Without this exit a failed creation would leave the child count unchanged and the loop
        // would not end.
        if (!hueco) break;
        Anyade(caja, hueco);
    }
}

// Buttons have a separate pressedLook besides the general pressed flag; both are set so that they
// agree.
void Selecciona(TPDAUIEngineElement* e, bool si) {
    if (auto* b = dynamic_cast<TPDAUIEngineElementButton*>(e)) b->pressedLook = si ? 1 : 0;
    if (e) e->pressed = si ? 1 : 0;
}

// The half-open range of list indexes page p of a multi-page level shows: from the item that is the
// (p × (m − 1))-th visible one to the next page's first, or the end.
std::pair<int, int> Rango(const TVectorComandas& lista, int p, int por_pagina, const std::vector<bool>& visibles) {
    const int n = lista.Numero();
    // Multi-page levels give one cell to the next-page icon, hence m − 1 items a page. With six
    // cells, page 1 starts at visible item 5 (counted from 0) and ends before visible item 10.
    const int desde = p * (por_pagina - 1), hasta = (p + 1) * (por_pagina - 1);
    // Both ends start at n, so a page beyond the last visible item is an empty range and a short
    // last page runs to the end of the list.
    int ini = n, fin = n, k = 0;
    for (int i = 0; i < n; ++i) {
        // Invisible entries are not counted but can lie inside the range. With eight entries of
        // which index 1 is invisible and six cells, page 0 is [0, 6), holding five visible items,
        // and page 1 is [6, 8).
        if (!visibles[i]) continue;
        if (k == desde) ini = i;
        if (k == hasta) {
            fin = i;
            break;
        }
        ++k;
    }
    return {ini, fin};
}

void Pon_Imagen(TPDAUIEngineElementPage& p, TPDAUIEngineElement* img, const DString& nombre) {
    if (img) img->imageBitmap = p.resourceManager.GetBitmap(nombre);
}

// An empty name is rejected before the resource manager is asked.
bool Hay_Bitmap(TPDAUIEngineElementPage& p, const DString& nombre) {
    return !nombre.IsEmpty() && p.resourceManager.GetBitmap(nombre) != nullptr;
}

}  // namespace

// Road mode is tested first and wins over the vehicle type. The sea list is considered only if the
// caller passes con_mar and a configuration exists; otherwise the off-road list is used.
TVectorComandas* Lista_Menu_Principal(TZelnorApp& app, bool con_mar) {
    if (Carretera()) return app.Engine().Menu_Principal(kCarretera);
    if (con_mar) {
        TConfig* c = Config();
        if (c && c->Vehicle_Type.GetValor() == 3) return app.Engine().Menu_Principal(kMar);
    }
    return app.Engine().Menu_Principal(kFueraCarretera);
}

// n is the number of entries and m the cells a page has. One page can use its m cells; on several,
// one cell goes to the next-page icon, leaving m − 1. With m = 6, up to 6 entries need one page, 7
// to 10 two, 11 to 15 three, and 16 or more give four, the highest result.
int Paginas_Menu(int n, int m) {
    if (n <= m) return 1;
    if (n < 2 * m - 1) return 2;
    if (n < 3 * m - 2) return 3;
    return 4;
}

// An item without an icon of its own gets a name made from its command number: command 276 gives
// "pageMenuIcon276". Callers append endings such as "Checked" or "Small" to this name.
DString Icono_Menu(const TItemComanda& item) {
    if (!item.icono.IsEmpty()) return item.icono;
    DString n("pageMenuIcon");
    n << item.comanda;
    return n;
}

// strstr is used here as a position, so 0 or more means found. The order matters for a name
// holding both words: the first test wins. The -1 and nullptr arguments mean no initial sub-menu,
// so the page starts at the main list.
TPDAUIEngineElementPage* Pagina_Menu_Skin(TZelnorApp& app, const DString& skin) {
    if (skin.strstr("dorvex") >= 0) return new TPageMenuDorvex(app, -1);
    if (skin.strstr("android") >= 0) return new TPageMenuRaw(app, nullptr);
    return new TPageMenu(app, -1);
}

// ---- the main menu -------------------------------------------------------------------------------

TPageMenu::TPageMenu(TZelnorApp& app, int submenu_inicial) : app_(app), submenu_inicial_(submenu_inicial) {
    name = "pageMenu";
    // Room for the usual depth; deeper menus still work, as the vectors grow.
    niveles_.reserve(5);
    titulos_.reserve(5);
    elegidos_.reserve(5);
}

TPageMenu::~TPageMenu() = default;

bool TPageMenu::Modo_Carretera() const {
    return Carretera();
}

// Null has two meanings: the element is not bound, or it is bound to no item, as the next-page
// icon is. Elige ignores the click in both cases.
TItemComanda* TPageMenu::Item_De(const TPDAUIEngineElement* e) const {
    for (const auto& [el, it] : items_)
        if (el == e) return it;
    return nullptr;
}

void TPageMenu::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                     TFicheroKVX* flujo) {
    // Given a node or a stream, the base class reads the page and nothing below runs; the set-up
    // of the menu belongs to the call that has neither.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    // Done before the page is loaded, so that no binding still points to an element of an earlier
    // load.
    items_.clear();
    LoadPage(e, this, padre, "pageMenu");
    name = "pageMenu";
    titulo_ = Requerido(*this, "lblTitle");
    caption_ = Requerido(*this, "boxCaption");
    cabecera_ = Requerido(*this, "boxHeader");
    fondo_on_ = Requerido(*this, "boxHeaderBackgroundOn");
    fondo_off_ = Requerido(*this, "boxHeaderBackgroundOff");
    fondo_ = Requerido(*this, "boxHeaderBackground");
    on_road_ = Requerido(*this, "btnOnRoad");
    off_road_ = Requerido(*this, "btnOffRoad");
    salir_ = Requerido(*this, "btnQuit");
    items_caja_ = Requerido(*this, "boxMenuItems");
    plantilla_principal_ = Requerido(*this, "boxMenuItemMainTemplate");
    plantilla_ = Requerido(*this, "boxMenuItemTemplate");
    sub_caja_ = Requerido(*this, "boxSubMenuItems");
    plantilla_sub_ = Requerido(*this, "boxSubMenuItemTemplate");
    cancelar_ = Requerido(*this, "btnCancel");
    mapa_ = Requerido(*this, "btnMap");
    botones_ = Requerido(*this, "boxButtons");
    // The templates stay hidden and serve as models: Muestra_Nivel clones them and makes the
    // clones visible.
    Pon_Visible(plantilla_, false);
    Pon_Visible(plantilla_principal_, false);
    por_pagina_ = Iconos(items_caja_);
    TConfig* c = Config();
    // With this setting sub-menus appear in the flat box sub_caja_ instead of the icon grid; the
    // first level uses the grid either way.
    plano_ = c && c->WindowsMenus.GetValor() == 1;

    // Compared by pointer with the list of the last full load. If the mode or vehicle now selects
    // another list, the open levels belong to the old one and the menu starts again from the top.
    TVectorComandas* principal = Lista_Menu_Principal(app_, true);
    // A reload (skin, theme, orientation) shows the same level again.
    if (cargada_ && !niveles_.empty() && principal == principal_) {
        Muestra_Nivel(niveles_.back(), nullptr);
        return;
    }
    cargada_ = true;
    if (engine && engine->skinSettings.width == 240 && engine->skinSettings.height == 240 && plantilla_ &&
        engine->skinSettings.name.strstr("sorbanta") >= 0) {
        if (auto* b = Caja(plantilla_)) Pon_Visible(b->FindElementByName("imgImage", false), false);
        for (auto& borde : plantilla_->borders) borde.width = 2;
    }
    if (Config_LeeBool("Windows", "UIPageMenuHideExitButton", false)) Pon_Visible(salir_, false);
    Vacia_Niveles();
    titulos_.clear();
    Vacia_Elegidos();
    principal_ = principal;
    DString titulo = Traduce(engine, "{H163}");
    TVectorComandas* nivel = principal;
    TRutaMenu ruta;
    // Starts inside a sub-menu when one was asked for. If the main list has no such sub-menu, the
    // main list itself is shown. The key goes into the path so that the level can be found again
    // after the menus are reread; the main list has an empty path.
    if (submenu_inicial_ != -1) {
        if (TItemComanda* it = Con_Submenu(principal, submenu_inicial_)) {
            titulo = Traduce(engine, it->Nombre().c_str());
            nivel = it->Sub();
            ruta.push_back(Clave_De(*it));
        }
    }
    // With no list the page stays without levels, which is why the command handlers test niveles_
    // before taking its last entry.
    if (!nivel) return;
    Empuja_Nivel(nivel, ruta);
    titulos_.push_back(titulo);
    Muestra_Nivel(nivel, nullptr);
}

// Fills a cloned cell and binds it to its item. A null item is the next-page icon: it gets text,
// picture and command, and stays visible whatever the engine says. With an item, the engine's
// state decides visibility and enabling, and then the marks. An element that is not a box is left
// unbound and untouched.
void TPageMenu::Rellena_Item(const DString& etiqueta, const DString& icono, const DString& icono_marcado,
                             const char* comando, TItemComanda* item, TPDAUIEngineElement* e) {
    auto* caja = Caja(e);
    if (!caja) return;
    TPDAUIEngineElement* lbl = caja->FindElementByName("lblLabel", false);
    TPDAUIEngineElement* img = caja->FindElementByName("imgImage", false);
    TPDAUIEngineElement* check = caja->FindElementByName("imgImageCheck", false);
    TPDAUIEngineElement* uncheck = caja->FindElementByName("imgImageUncheck", false);
    Pon_Texto(lbl, Etiqueta(app_, etiqueta));
    e->onCommand = comando;
    items_.emplace_back(e, item);
    Pon_Imagen(*this, img, icono);
    e->visible = true;
    e->isFocusable = true;
    if (!item) return;
    const TEstadoItem st = Estado(app_, *item);
    e->visible = st.visible;
    e->enabled = st.activa;
    if (st.dos_estados) {
        Pon_Visible(check, st.marcada != 0);
        Pon_Visible(uncheck, st.marcada == 0);
        // If a picture for the marked state exists, it replaces both check marks: a marked item
        // with icon "pageMenuIcon276" then shows "pageMenuIcon276Checked", an unmarked one keeps
        // its plain picture.
        if (Hay_Bitmap(*this, icono_marcado) && img && img->visible) {
            Pon_Visible(check, false);
            Pon_Visible(uncheck, false);
            if (st.marcada) Pon_Imagen(*this, img, icono_marcado);
        }
    } else {
        Pon_Visible(check, st.marcada != 0);
        Pon_Visible(uncheck, false);
    }
    // This command has more states than marked and unmarked, so the picture follows the 3D mode:
    // mode 1 adds "Checked", mode 2 "Checked2", other modes change nothing. It comes last because
    // it has to override the picture chosen above.
    if (item->comanda == kComanda3D) {
        const int modo = app_.Engine().Get3DMode();
        if (modo == 1 || modo == 2) {
            DString n = icono;
            n << (modo == 1 ? "Checked" : "Checked2");
            Pon_Imagen(*this, img, n);
        }
    }
}

// Rebuilds the cells of the level on top of the stack, then the caption, header, buttons and
// focus. The level must already be pushed, because the size of niveles_ decides between main menu
// and sub-menu and between grid and flat box. foco is the item to focus again, or null.
void TPageMenu::Muestra_Nivel(TVectorComandas* lista, TItemComanda* foco) {
    // The focus is released first, since the focused cell may be among those about to be removed.
    SetFocus(nullptr, 1);
    // Each redraw clears the flag; Fin_Comanda sets it again after its own call, so it is true
    // only while the level shown is the one redrawn after a command.
    tras_comanda_ = false;
    items_.clear();
    if (!lista) return;
    const bool nivel_principal = niveles_.size() == 1 && submenu_inicial_ == -1;
    const bool rejilla = !plano_ || niveles_.size() <= 1;
    TPDAUIEngineElement* siguiente = nullptr;
    TPDAUIEngineElement* caja_mostrada = rejilla ? items_caja_ : sub_caja_;
    if (rejilla) {
        const int n = lista->Numero();
        std::vector<bool> visibles(n);
        int v = 0;
        for (int i = 0; i < n; ++i) {
            // The engine's visibility is recorded once per entry, so that the page count and the
            // page range rest on the same values.
            visibles[i] = (*lista)[i] && Visible_En_Rejilla(app_, *(*lista)[i]);
            if (visibles[i]) ++v;
        }
        paginas_ = Paginas_Menu(v, por_pagina_);
        // showNextPage just adds one; here page 3 of 3 (index 2) followed by index 3 wraps round
        // to 0. It also catches a level that has fewer pages than before.
        if (pagina_ < 0 || pagina_ >= paginas_) pagina_ = 0;
        const auto [ini, fin] = paginas_ == 1 ? std::pair<int, int>{0, n} : Rango(*lista, pagina_, por_pagina_, visibles);
        Pon_Visible(items_caja_, true);
        Vacia(items_caja_);
        Pon_Visible(sub_caja_, false);
        for (int i = ini; i < fin; ++i) {
            TItemComanda* it = (*lista)[i];
            if (!it || Oculto_Por_Vista(*it) || it->comanda == kSeparador) continue;
            // The first entry of the main list gets its own template, but only at the top of the
            // full main menu, not when the page was opened on a sub-menu.
            TPDAUIEngineElement* plantilla =
                nivel_principal && i == 0 && lista == principal_ ? plantilla_principal_ : plantilla_;
            TPDAUIEngineElement* e = Clona(plantilla);
            if (!e) continue;
            e->visible = true;
            DString marcado = Icono_Menu(*it);
            marcado << "Checked";
            Rellena_Item(it->Nombre(), Icono_Menu(*it), marcado, "menuItemClicked", it, e);
            Anyade(items_caja_, e);
        }
        if (paginas_ > 1) {
            // With six cells, a page with two children gets three empty boxes, so the icon added
            // next is the sixth child, as on a full page.
            Rellena_Huecos(engine, items_caja_, por_pagina_ - 1);
            if ((siguiente = Clona(plantilla_))) {
                Rellena_Item(Traduce(engine, "{B9}"), DString("pageMenuIcon-2"), DString("pageMenuIcon-2Pressed"),
                             "showNextPage", nullptr, siguiente);
                Anyade(items_caja_, siguiente);
            }
        }
    } else {
        paginas_ = 1;
        Pon_Visible(plantilla_principal_, false);
        Pon_Visible(items_caja_, false);
        Pon_Visible(sub_caja_, true);
        Vacia(sub_caja_);
        // The flat box has no pages, and unlike the grid it leaves out neither separators nor
        // items whose view is "hidden".
        for (int i = 0; i < lista->Numero(); ++i) {
            TItemComanda* it = (*lista)[i];
            TPDAUIEngineElement* e = it ? Clona(plantilla_sub_) : nullptr;
            if (!e) continue;
            DString marcado = Icono_Menu(*it);
            marcado << "Checked";
            Rellena_Item(it->Nombre(), Icono_Menu(*it), marcado, "menuItemClicked", it, e);
            Anyade(sub_caja_, e);
        }
    }

    // The element to focus.
    TPDAUIEngineElement* enfoca = nullptr;
    // Matching by item rather than by element, as the cells have just been made anew. A disabled
    // item cannot take the focus, so the choice falls through to the first cell, then in a grid to
    // the next-page icon or the map button.
    if (foco)
        for (const auto& [el, it] : items_)
            if (it == foco && el->enabled) enfoca = el;
    if (!enfoca && Hijos(caja_mostrada) > 0 && caja_mostrada->GetChildAt(0)->enabled &&
        (rejilla || Item_De(caja_mostrada->GetChildAt(0))))
        enfoca = caja_mostrada->GetChildAt(0);
    if (!enfoca && rejilla) enfoca = siguiente ? siguiente : mapa_;

    // The caption: the way down, and the page of several.
    DString caption;
    // The main menu's own title is left out of the path. Titles main, A, B give "A > B"; a page
    // opened on a sub-menu has no main title in front and starts at index 0.
    const size_t primero = submenu_inicial_ != -1 ? 0 : 1;
    for (size_t i = primero; i < titulos_.size() && i < kMaxTitulos; ++i) {
        if (i > primero) caption << " > ";
        caption << Traduce(engine, titulos_[i].c_str());
    }
    // Pages are counted from 0 inside and from 1 on screen: pagina_ 1 of three reads "2/3".
    if (rejilla && paginas_ > 1) caption << " " << (pagina_ + 1) << "/" << paginas_ << " ";
    Pon_Texto(titulo_, caption);

    // Header and buttons.
    if (nivel_principal) {
        Pon_Visible(cabecera_, true);
        // The road half of the header is enabled only if there are on-road maps that can be routed
        // on; the button follows its background.
        if (fondo_on_) fondo_on_->enabled = app_.Engine().Hay_Mapas_Rutables_OnRoad();
        if (fondo_off_) fondo_off_->enabled = true;
        if (on_road_) on_road_->enabled = fondo_on_ && fondo_on_->enabled;
        if (off_road_) off_road_->enabled = fondo_off_ && fondo_off_->enabled;
        Pon_Visible(caption_, false);
        Pon_Visible(cancelar_, false);
        Pon_Visible(mapa_, submenu_inicial_ == -1);
    } else {
        Pon_Visible(cabecera_, false);
        Pon_Visible(cancelar_, true);
        Pon_Visible(caption_, true);
        Pon_Visible(mapa_, submenu_inicial_ == -1);
        if (submenu_inicial_ != -1 && botones_) botones_->pack = kAlignEnd;
    }
    const bool carretera = Modo_Carretera();
    Selecciona(on_road_, carretera);
    Selecciona(off_road_, !carretera);
    TPDAUIEngineElement* activo = carretera ? fondo_on_ : fondo_off_;
    // The header's children are moved only while the background of the mode in force stands first,
    // so showing the same mode again does not shuffle them. Index 2 must exist, hence the test for
    // more than two children.
    if (auto* cab = Caja(cabecera_); cab && cab->GetNumChildren() > 2 && cab->GetChildAt(0) == activo) {
        cab->children.Mueve(0, 2);
        cab->children.Mueve(1, 0);
    }

    // The new cells need their positions before one of them can be scrolled into view.
    Relayout();
    if (enfoca && engine && !engine->HasHardwareMouse() && !engine->HasHardwareMouseTouchScreen()) {
        SetFocus(enfoca, 1);
        enfoca->ScrollIntoView();
    } else {
        SetFocus(nullptr, 1);
    }
    Invalidate();
}

bool TPageMenu::OnKeyDown(int key, bool& handled, bool& swallow) {
    // Enter (13) and space (32) act as a click on the focused element, through the same command
    // the pointer would raise. Elements without a command leave the key to the base class.
    if ((key == 13 || key == 32) && focused && !focused->onCommand.IsEmpty()) {
        focused->RaiseCommand(focused->onCommand.c_str(), 0, 0, true);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

void TPageMenu::Ejecuta(int comanda) {
    app_.ExecuteUICommand(comanda, nullptr, -1, DString());
}

void TPageMenu::Elige(TPDAUIEngineCommand& c) {
    TItemComanda* it = Item_De(c.sender);
    if (!it) return;
    SetFocus(c.sender, 1);
    // The item is remembered for a sub-menu too: it stays on the stack while that level is open,
    // and Atras takes it off to focus it again. For a plain command Fin_Comanda removes it.
    Empuja_Elegido(it, Ruta_Nivel());
    if (Tiene_Submenu(it)) {
        // The last chosen path already ends with this item's key, so it is also the path of its
        // sub-menu. Level and title are pushed together to keep the two stacks in step.
        Empuja_Nivel(it->Sub(), rutas_elegidos_.back());
        titulos_.push_back(it->Nombre());
        pagina_ = 0;
        Muestra_Nivel(it->Sub(), nullptr);
        return;
    }
    TPDAUIEngineCommand fin(this, "menuItemClickedEnd", it);
    // Needed before the command runs: if the menus are reread meanwhile, Renueva_Niveles uses this
    // record to replace the item in the pending command.
    Entrega_Elegido();
    fin.handled = app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro);
    // The program may be ending, or the command may have taken the page down.
    if (!engine || engine->shuttingDown) return;
    // A reload during the command renewed the item.
    fin.item = entregado_;
    Fin_Comanda(fin);
}

// Settles the page after a command. Some commands need a full reload, others close the menu with
// result 1, and the rest redraw the level with the item focused.
void TPageMenu::Fin_Comanda(TPDAUIEngineCommand& c) {
    if (elegidos_.empty()) return;
    // Taken off before the tests below, so that a command that was not handled leaves no entry
    // behind on the stack.
    TItemComanda* foco = Saca_Elegido();
    // The item is null if a reread during the command no longer found it.
    if (!c.handled || !c.item) return;
    const int n = c.item->comanda;
    if (n == 129 || n == kComandaModo || n == 595 || (n == 566 && c.item->parametro == "Windows|WindowsMenus_Rtng")) {
        Reload();
        return;
    }
    if (ComandaCierraMenu(n)) {
        Close(1);
        return;
    }
    if (!niveles_.empty()) {
        Muestra_Nivel(niveles_.back(), foco);
        // Must follow Muestra_Nivel, which clears the flag.
        tras_comanda_ = true;
    }
}

// One step back: the open level and its title go, and the level beneath is shown with the focus on
// the item that had opened the closed one. When none is left the page closes with result 0.
void TPaginaNivelesMenu::Atras() {
    if (!niveles_.empty()) {
        niveles_.pop_back();
        rutas_niveles_.pop_back();
    }
    if (!titulos_.empty()) titulos_.pop_back();
    // Asked before the chosen item is taken off and before the redraw clears tras_comanda_; later
    // the answer would be lost. Example: open the sub-menu of command 3006, run an entry in it,
    // then go back, and command 2462 runs.
    if (Recalcula_Al_Salir()) Ejecuta(kComandaRecalcula);
    if (!niveles_.empty()) {
        TItemComanda* foco = elegidos_.empty() ? nullptr : Saca_Elegido();
        pagina_ = 0;
        Muestra_Nivel(niveles_.back(), foco);
    } else {
        Close(0);
    }
}

bool TPaginaNivelesMenu::Recalcula_Al_Salir() const {
    // The entry itself can be null, since Renueva_Niveles stores null for a chosen item it cannot
    // find.
    return !elegidos_.empty() && elegidos_.back() && elegidos_.back()->comanda == kComandaRutaPasos &&
           tras_comanda_;
}

// An empty path comes back when no level is open, the same value the main list has.
TRutaMenu TPaginaNivelesMenu::Ruta_Nivel() const {
    return rutas_niveles_.empty() ? TRutaMenu() : rutas_niveles_.back();
}

// Levels and their paths share indices, so both vectors change together here. The title is left to
// the caller.
void TPaginaNivelesMenu::Empuja_Nivel(TVectorComandas* lista, TRutaMenu ruta) {
    niveles_.push_back(lista);
    rutas_niveles_.push_back(std::move(ruta));
}

void TPaginaNivelesMenu::Vacia_Niveles() {
    niveles_.clear();
    rutas_niveles_.clear();
}

// Needs a non-null item. desde is the path of the list the item stands in; its own key is added at
// the end.
void TPaginaNivelesMenu::Empuja_Elegido(TItemComanda* it, TRutaMenu desde) {
    desde.push_back(Clave_De(*it));
    elegidos_.push_back(it);
    rutas_elegidos_.push_back(std::move(desde));
}

// Copies the last chosen item and its path, so the stack must not be empty. The copy outlives
// Saca_Elegido, because a page opened by the command may still hold the item when the menus are
// read again.
void TPaginaNivelesMenu::Entrega_Elegido() {
    entregado_ = elegidos_.back();
    ruta_entregado_ = rutas_elegidos_.back();
}

// The stack must not be empty; callers test it first. Item and path go together.
TItemComanda* TPaginaNivelesMenu::Saca_Elegido() {
    TItemComanda* it = elegidos_.back();
    elegidos_.pop_back();
    rutas_elegidos_.pop_back();
    return it;
}

void TPaginaNivelesMenu::Vacia_Elegidos() {
    elegidos_.clear();
    rutas_elegidos_.clear();
}

// Replaces the pointers into the old lists by looking up each stored path from the new main list.
// Returns false if no level could be found again.
bool TPaginaNivelesMenu::Renueva_Niveles(TVectorComandas* principal) {
    size_t k = 0;
    for (; k < niveles_.size(); ++k) {
        TVectorComandas* l = Lista_De_Ruta(principal, rutas_niveles_[k]);
        // A deeper level is reachable only through this one, so the search stops at the first path
        // that leads nowhere. With three levels and the second missing, k is 1 and levels, paths
        // and titles are cut to one.
        if (!l) break;
        niveles_[k] = l;
    }
    if (k < niveles_.size()) {
        niveles_.resize(k);
        rutas_niveles_.resize(k);
        if (titulos_.size() > k) titulos_.resize(k);
        pagina_ = 0;
    }
    for (size_t i = 0; i < elegidos_.size(); ++i) elegidos_[i] = Item_De_Ruta(principal, rutas_elegidos_[i]);
    // The command that ran last may have opened a page that is still open, above.
    if (entregado_) {
        TItemComanda* nuevo = Item_De_Ruta(principal, ruta_entregado_);
        // Gets the old pointer to find pending commands by, so entregado_ may change only
        // afterwards.
        Renueva_Pendientes(engine, this, entregado_, this, nuevo);
        entregado_ = nuevo;
    }
    return !niveles_.empty();
}

void TPageMenu::Menus_Recargados() {
    // Updated before the redraw, as Muestra_Nivel compares the level with principal_ to choose the
    // first cell's template.
    principal_ = Lista_Menu_Principal(app_, true);
    if (Renueva_Niveles(principal_)) {
        Muestra_Nivel(niveles_.back(), nullptr);
        return;
    }
    // Nothing of the menu is left to show: its cells go with the items they stood for.
    items_.clear();
    Vacia(items_caja_);
    Vacia(sub_caja_);
    Close(0);
}

void TPageMenu::OnCommand(TPDAUIEngineCommand& c) {
    // Assumed handled; the last branch takes it back for unknown commands. "load" has an empty
    // branch so that it counts as handled.
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") {
    } else if (t == "menuItemClicked") {
        Elige(c);
    } else if (t == "menuItemClickedEnd") {
        Fin_Comanda(c);
    } else if (t == "setModeOnRoad") {
        // The mode command names no target mode, so it is run only when the other mode is in
        // force.
        if (!Modo_Carretera()) Ejecuta(kComandaModo);
    } else if (t == "setModeOffRoad") {
        if (Modo_Carretera()) Ejecuta(kComandaModo);
    } else if (t == "showNextPage") {
        // May run past the last page; Muestra_Nivel puts it back to 0.
        ++pagina_;
        if (!niveles_.empty()) Muestra_Nivel(niveles_.back(), nullptr);
    } else if (t == "quorvEngine_datosModificados") {
        if (!niveles_.empty()) Muestra_Nivel(niveles_.back(), nullptr);
    } else if (t == kMenusRecargados) {
        Menus_Recargados();
    } else if (t == "cancel") {
        Atras();
    } else if (t == "showPageRadarsEnd") {
        Close(1);
        if (TPDAUIEngineElementPage* m = app_.MainPage()) {
            TPDAUIEngineCommand r(nullptr, "showPageRadarsEnd");
            m->OnCommand(r);
        }
    } else if (t == "quit") {
        Ejecuta(kComandaSalir);
    } else if (t == "returnToMap") {
        // Leaving straight for the map skips Atras, so the same recalculation test is made here,
        // before the page closes.
        if (Recalcula_Al_Salir()) Ejecuta(kComandaRecalcula);
        Close(0);
    } else if (t == "pageSizeChanged") {
        if (Config_LeeBool("Windows", "UIPageMenuHideExitButton", false)) Pon_Visible(salir_, false);
    } else {
        c.handled = false;
    }
}

// ---- the partner edition's menu ----------------------------------------------------------------------

TPageMenuDorvex::TPageMenuDorvex(TZelnorApp& app, int submenu_inicial) : app_(app), submenu_inicial_(submenu_inicial) {
    name = "pageMenuDorvex";
    niveles_.reserve(5);
    titulos_.reserve(5);
    elegidos_.reserve(5);
}

TPageMenuDorvex::~TPageMenuDorvex() = default;

TItemComanda* TPageMenuDorvex::Item_De(const TPDAUIEngineElement* e) const {
    for (const auto& [el, it] : items_)
        if (el == e) return it;
    return nullptr;
}

// The picture of the mode in force: off-road tries the name followed by "OffRoad" first.
TDibIG* TPageMenuDorvex::Bitmap_Modo(const DString& nombre) {
    if (!Carretera()) {
        DString n = nombre;
        n << "OffRoad";
        if (TDibIG* b = resourceManager.GetBitmap(n)) return b;
    }
    return resourceManager.GetBitmap(nombre);
}

void TPageMenuDorvex::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    items_.clear();
    LoadPage(e, this, padre, "pageMenuDorvex");
    name = "pageMenuDorvex";
    titulo_ = Requerido(*this, "lblTitle");
    items_caja_ = Requerido(*this, "boxMenuItems");
    plantilla_ = Requerido(*this, "boxMenuItemTemplate");
    plantilla_siguiente_ = Requerido(*this, "btnMenuItemNextTemplate");
    plantilla_inferior_ = Requerido(*this, "btnMenuItemBottomTemplate");
    botones_ = Requerido(*this, "boxButtons");
    atras_ = Requerido(*this, "boxBack");
    Pon_Visible(plantilla_, false);
    Pon_Visible(plantilla_siguiente_, false);
    Pon_Visible(plantilla_inferior_, false);
    por_pagina_ = Iconos(items_caja_);
    TVectorComandas* principal = Lista_Menu_Principal(app_, false);
    // On a repeated load the open level is kept. The bar is rebuilt first, with the title of the
    // first level telling which button looks pressed.
    if (cargada_ && !niveles_.empty()) {
        if (principal) Barra_Inferior(*principal, titulos_.empty() ? nullptr : &titulos_.front());
        Pon_Visible(atras_, false);
        Muestra_Nivel(niveles_.back(), nullptr);
        return;
    }
    cargada_ = true;
    TVectorComandas* barra = principal;
    // The path of the list the bar shows: empty for the main list, one key for an initial
    // sub-menu. Items chosen in the bar get their paths from it.
    ruta_barra_.clear();
    if (submenu_inicial_ != -1)
        if (TItemComanda* it = Con_Submenu(principal, submenu_inicial_)) {
            barra = it->Sub();
            ruta_barra_.push_back(Clave_De(*it));
        }
    Vacia_Niveles();
    titulos_.clear();
    Vacia(botones_);
    Pon_Visible(atras_, false);
    if (!barra) return;
    Barra_Inferior(*barra, nullptr);
    // Opens the menu on the bar's second button by sending the same command a click would. Skipped
    // entries have no button, so it is the second one present, not necessarily the second of the
    // list.
    if (Hijos(botones_) > 1) {
        TPDAUIEngineCommand c(botones_->GetChildAt(1), "menuItemBottomClicked");
        OnCommand(c);
    }
}

void TPageMenuDorvex::Barra_Inferior(TVectorComandas& lista, const DString* seleccion) {
    // The bar's old buttons go: their bindings first, while the buttons still exist.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](const auto& p) { return p.first->parent == botones_; }),
                 items_.end());
    Vacia(botones_);
    for (int i = 0; i < lista.Numero(); ++i) {
        TItemComanda* it = lista[i];
        if (!it || Oculto_Por_Vista(*it) || it->comanda == kSeparador) continue;
        TPDAUIEngineElement* b = Clona(plantilla_inferior_);
        if (!b) continue;
        DString n = Icono_Menu(*it);
        // The name grows in steps: an item with command 269 and no icon gives
        // "pageMenuIcon269Small" and then "pageMenuIcon269SmallPressed".
        n << "Small";
        b->imageBitmap = resourceManager.GetBitmap(n);
        if (auto* boton = dynamic_cast<TPDAUIEngineElementButton*>(b)) {
            n << "Pressed";
            boton->imagePressed = n;
            boton->bitmapPressed = resourceManager.GetBitmap(n);
        }
        b->onCommand = "menuItemBottomClicked";
        b->visible = true;
        // Compared by name, not by pointer, so the right button stays pressed after the menus were
        // reread and the items replaced.
        Selecciona(b, seleccion && it->Nombre() == *seleccion);
        items_.emplace_back(b, it);
        Anyade(botones_, b);
    }
}

void TPageMenuDorvex::Rellena_Item(const DString& etiqueta, const DString& icono, const DString& icono_marcado,
                                   TItemComanda* item, TPDAUIEngineElement* e) {
    auto* caja = Caja(e);
    if (!caja) return;
    TPDAUIEngineElement* img = caja->FindElementByName("imgImage", false);
    TPDAUIEngineElement* check = caja->FindElementByName("imgImageCheck", false);
    TPDAUIEngineElement* uncheck = caja->FindElementByName("imgImageUncheck", false);
    Pon_Texto(caja->FindElementByName("lblLabel", false), Etiqueta(app_, etiqueta));
    e->onCommand = "menuItemClicked";
    items_.emplace_back(e, item);
    if (img) img->imageBitmap = Bitmap_Modo(icono);
    e->visible = true;
    e->isFocusable = true;
    if (!item) return;
    const TEstadoItem st = Estado(app_, *item);
    e->visible = st.visible;
    e->enabled = st.activa;
    TDibIG* marcado = Bitmap_Modo(icono_marcado);
    // Marks are touched only if the cell has both of them; the marked picture, too, replaces them
    // only in that case.
    if (st.dos_estados && check && uncheck) {
        Pon_Visible(check, st.marcada != 0);
        Pon_Visible(uncheck, st.marcada == 0);
        if (marcado && img && img->visible) {
            Pon_Visible(check, false);
            Pon_Visible(uncheck, false);
            if (st.marcada) img->imageBitmap = marcado;
        }
    } else if (check && uncheck) {
        Pon_Visible(check, st.marcada != 0);
        Pon_Visible(uncheck, false);
    }
}

// Rebuilds the grid alone; the bar is left to Barra_Inferior. The old grid bindings are dropped
// before the cells, because the test reads each element's parent.
void TPageMenuDorvex::Muestra_Nivel(TVectorComandas* lista, TItemComanda* foco) {
    SetFocus(nullptr, 1);
    tras_comanda_ = false;
    // The bottom bar's buttons stay bound; the grid's are made again.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](const auto& p) { return p.first->parent != botones_; }),
                 items_.end());
    if (!lista) return;
    // Pages are cut by list position here, so hidden entries and separators count too, unlike in
    // TPageMenu.
    const int n = lista->Numero();
    paginas_ = Paginas_Menu(n, por_pagina_);
    if (pagina_ < 0 || pagina_ >= paginas_) pagina_ = 0;
    const int ini = paginas_ == 1 ? 0 : pagina_ * (por_pagina_ - 1);
    // With six cells and 12 entries there are three pages: [0, 5), [5, 10) and [10, 12). The last
    // page may take one entry more, which with six cells matters only on page four, where it takes
    // up to 21 entries in.
    const int fin = paginas_ == 1 ? n : std::min(n, ini + (pagina_ == paginas_ - 1 ? por_pagina_ : por_pagina_ - 1));
    Vacia(items_caja_);
    for (int i = ini; i < fin; ++i) {
        TItemComanda* it = (*lista)[i];
        if (!it || Oculto_Por_Vista(*it) || it->comanda == kSeparador) continue;
        TPDAUIEngineElement* e = Clona(plantilla_);
        if (!e) continue;
        e->visible = true;
        DString marcado = Icono_Menu(*it);
        marcado << "Checked";
        Rellena_Item(it->Nombre(), Icono_Menu(*it), marcado, it, e);
        Anyade(items_caja_, e);
    }
    if (paginas_ > 1) {
        Rellena_Huecos(engine, items_caja_, por_pagina_ - 1);
        // Not entered in items_: it carries its own command and stands for no item.
        if (TPDAUIEngineElement* s = Clona(plantilla_siguiente_)) {
            s->label = Traduce(engine, "{B9}");
            s->onCommand = "showNextPage";
            s->visible = true;
            Anyade(items_caja_, s);
        }
    }
    DString caption;
    // Shows just the deepest title, not the whole way down.
    if (!titulos_.empty()) caption = Traduce(engine, titulos_[std::min<size_t>(titulos_.size(), kMaxTitulos) - 1].c_str());
    if (paginas_ > 1) caption << " " << (pagina_ + 1) << "/" << paginas_ << " ";
    Pon_Texto(titulo_, caption);
    // The bar belongs to the first level; from the second title on the back box takes its place.
    Pon_Visible(botones_, titulos_.size() < 2);
    Pon_Visible(atras_, titulos_.size() >= 2);
    TPDAUIEngineElement* enfoca = nullptr;
    if (foco)
        for (const auto& [el, it] : items_)
            if (it == foco && el->enabled && el->parent == items_caja_) enfoca = el;
    Relayout();
    if (enfoca && engine && !engine->HasHardwareMouse()) {
        SetFocus(enfoca, 1);
        enfoca->ScrollIntoView();
    }
    Invalidate();
}

bool TPageMenuDorvex::OnKeyDown(int key, bool& handled, bool& swallow) {
    if ((key == 13 || key == 32) && focused && !focused->onCommand.IsEmpty()) {
        focused->RaiseCommand(focused->onCommand.c_str(), 0, 0, true);
        handled = true;
        return true;
    }
    return TPDAUIEngineElementPage::OnKeyDown(key, handled, swallow);
}

void TPageMenuDorvex::Ejecuta(int comanda) {
    app_.ExecuteUICommand(comanda, nullptr, -1, DString());
}

void TPageMenuDorvex::Elige(TPDAUIEngineCommand& c) {
    TItemComanda* it = Item_De(c.sender);
    if (!it) return;
    const bool de_la_barra = c.sender && c.sender->parent == botones_;
    if (c.sender && !de_la_barra) SetFocus(c.sender, 1);
    // A bar button stands in the bar's list, not in the open level, so its path starts from
    // ruta_barra_. Otherwise an item of a bar showing a sub-menu would not be found again after a
    // reread.
    Empuja_Elegido(it, de_la_barra ? ruta_barra_ : Ruta_Nivel());
    if (Tiene_Submenu(it)) {
        Empuja_Nivel(it->Sub(), rutas_elegidos_.back());
        titulos_.push_back(it->Nombre());
        pagina_ = 0;
        Muestra_Nivel(it->Sub(), nullptr);
        return;
    }
    TPDAUIEngineCommand fin(this, "menuItemClickedEnd", it);
    Entrega_Elegido();
    fin.handled = app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro);
    if (!engine || engine->shuttingDown) return;
    fin.item = entregado_;
    Fin_Comanda(fin);
}

void TPageMenuDorvex::Fin_Comanda(TPDAUIEngineCommand& c) {
    if (elegidos_.empty()) return;
    TItemComanda* foco = Saca_Elegido();
    const int n = c.item ? c.item->comanda : -1;
    // Tested before the handled flag, so this command reloads the page even if it reports not
    // handled. The -1 above stands for a missing item and matches none of the commands.
    if (n == 600) {
        Reload();
        return;
    }
    if (!c.handled || !c.item) return;
    if (n == 129 || n == kComandaModo || n == 595 || (n == 566 && c.item->parametro == "Windows|WindowsMenus_Rtng")) {
        Reload();
        return;
    }
    if (ComandaCierraMenu(n)) {
        Close(1);
        return;
    }
    // An item run straight from the bottom bar leaves the grid as it was.
    if (!niveles_.empty()) {
        Muestra_Nivel(niveles_.back(), foco);
        tras_comanda_ = true;
    }
}

void TPageMenuDorvex::Menus_Recargados() {
    TVectorComandas* principal = Lista_Menu_Principal(app_, false);
    // Comes before the bar is rebuilt, because it shortens titulos_: if no level survives, there
    // is no title left and no button is shown as pressed.
    const bool hay_nivel = Renueva_Niveles(principal);
    if (TVectorComandas* barra = Lista_De_Ruta(principal, ruta_barra_)) {
        Barra_Inferior(*barra, titulos_.empty() ? nullptr : &titulos_.front());
    } else {
        items_.clear();
        Vacia(botones_);
    }
    if (hay_nivel) {
        Muestra_Nivel(niveles_.back(), nullptr);
        return;
    }
    // No level is left open: the grid's cells go with the items they stood for.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](const auto& p) { return p.first->parent != botones_; }),
                 items_.end());
    Vacia(items_caja_);
    Relayout();
    Invalidate();
}

// A sub-menu stays open and is redrawn, which picks its pictures for the new mode. A single open
// level is replaced by the main list of the new mode; titulos_ is left as it was.
void TPageMenuDorvex::Cambia_Modo(bool carretera) {
    if (Carretera() != carretera) Ejecuta(kComandaModo);
    if (niveles_.size() > 1) {
        Muestra_Nivel(niveles_.back(), nullptr);
    } else if (niveles_.size() == 1) {
        Vacia_Niveles();
        if (TVectorComandas* l = Lista_Menu_Principal(app_, false)) {
            Empuja_Nivel(l, {});
            Muestra_Nivel(l, nullptr);
        }
    }
}

void TPageMenuDorvex::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load") {
    } else if (t == "menuItemBottomClicked") {
        // A bar button starts a new way down, so the old levels, titles and chosen items go before
        // Elige pushes the new ones.
        Vacia_Niveles();
        titulos_.clear();
        Vacia_Elegidos();
        for (int i = 0; i < Hijos(botones_); ++i) Selecciona(botones_->GetChildAt(i), botones_->GetChildAt(i) == c.sender);
        Elige(c);
    } else if (t == "menuItemClicked") {
        Elige(c);
    } else if (t == "menuItemClickedEnd") {
        Fin_Comanda(c);
    } else if (t == "setModeOnRoad") {
        Cambia_Modo(true);
    } else if (t == "setModeOffRoad") {
        Cambia_Modo(false);
    } else if (t == "showNextPage") {
        if (!niveles_.empty()) {
            ++pagina_;
            Muestra_Nivel(niveles_.back(), nullptr);
        }
    } else if (t == "datosModificados" || t == "quorvEngine_datosModificados") {
        // The page's own name and the engine's broadcast both show the level again.
        if (!niveles_.empty()) Muestra_Nivel(niveles_.back(), nullptr);
    } else if (t == kMenusRecargados) {
        Menus_Recargados();
    } else if (t == "cancel") {
        Atras();
    } else if (t == "showPageRadarsEnd") {
        Close(1);
        if (TPDAUIEngineElementPage* m = app_.MainPage()) {
            TPDAUIEngineCommand r(nullptr, "showPageRadarsEnd");
            m->OnCommand(r);
        }
    } else if (t == "quit") {
        Ejecuta(kComandaSalir);
    } else if (t == "returnToMap") {
        if (Recalcula_Al_Salir()) Ejecuta(kComandaRecalcula);
        Close(0);
    } else {
        c.handled = false;
    }
}

// ---- the plain list menu -----------------------------------------------------------------------------

TPageMenuRaw::TPageMenuRaw(TZelnorApp& app, TItemComanda* item, TRutaMenu ruta)
    : app_(app), item_(item), ruta_(std::move(ruta)) {
    name = "pageMenuRaw";
    // A path with just the item's key fits an entry of the main list; for deeper items the caller
    // must pass the full path.
    if (item_ && ruta_.empty()) ruta_.push_back(Clave_De(*item_));
}

TPageMenuRaw::~TPageMenuRaw() = default;

void TPageMenuRaw::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre, TPDAUIEngineXml* nodo,
                        TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageMenuRaw");
    name = "pageMenuRaw";
    titulo_ = Requerido(*this, "lblTitle");
    caption_ = Requerido(*this, "boxCaption");
    lista_caja_ = Requerido(*this, "lstItems");
    Rellena_Lista();
}

void TPageMenuRaw::Rellena_Lista() {
    // A lost page has a null item_, which below means the main menu; without this test it would
    // fill itself with that list while closing.
    if (perdida_) return;
    if (item_) {
        lista_ = item_->Sub();
        Pon_Texto(titulo_, Traduce(engine, item_->Nombre().c_str()));
    } else {
        lista_ = Lista_Menu_Principal(app_, true);
        Pon_Texto(titulo_, Traduce(engine, "{G86}"));
    }
    auto* lb = dynamic_cast<TPDAUIEngineElementListBox*>(lista_caja_);
    if (!lb) return;
    lb->ClearItems();
    // claves_filas_ runs parallel to the rows: skipped entries are missing from both, while
    // invisible items have a row and a key, so one index serves the two.
    claves_filas_.clear();
    for (int i = 0; lista_ && i < lista_->Numero(); ++i) {
        TItemComanda* it = (*lista_)[i];
        // A separator is no row of a list to choose.
        if (!it || it->comanda == kSeparador) continue;
        TPDAUIEngineElementListBox::ListBoxItem fila;
        fila.label = Etiqueta(app_, it->Nombre());
        DString icono = Icono_Menu(*it);
        if (it->comanda == kComanda3D) {
            const int modo = app_.Engine().Get3DMode();
            if (modo == 1 || modo == 2) icono << (modo == 1 ? "Checked" : "Checked2");
        }
        fila.image = resourceManager.GetBitmap(icono);
        const TEstadoItem st = Estado(app_, *it);
        fila.checked = st.marcada != 0;
        fila.hasCheckBox = st.dos_estados;
        fila.visible = st.visible;
        fila.enabled = st.activa;
        fila.data = it;
        lb->InsertItem(&fila);
        claves_filas_.push_back(Clave_De(*it));
    }
    lb->Relayout();
    Invalidate();
}

void TPageMenuRaw::Menus_Recargados() {
    if (perdida_) return;
    TVectorComandas* principal = Lista_Menu_Principal(app_, true);
    // The pending item is found by this page's path plus its own key. ruta_ is copied because it
    // must go on naming the page's list.
    if (pendiente_) {
        TRutaMenu ruta = ruta_;
        ruta.push_back(clave_pendiente_);
        TItemComanda* nuevo = Item_De_Ruta(principal, ruta);
        Renueva_Pendientes(engine, this, pendiente_, this, nuevo);
        pendiente_ = nuevo;
    }
    auto* lb = dynamic_cast<TPDAUIEngineElementListBox*>(lista_caja_);
    if (item_) {
        item_ = Item_De_Ruta(principal, ruta_);
        // Covers both an item that was not found and one that has lost its entries.
        if (!Tiene_Submenu(item_)) {
            // The level is gone: its rows go with the items they stood for, and the page with them.
            perdida_ = true;
            item_ = nullptr;
            lista_ = nullptr;
            claves_filas_.clear();
            if (lb) lb->ClearItems();
            Close(0);
            return;
        }
    }
    // The selection is saved as a key, because Rellena_Lista empties the rows and keys and the old
    // item pointers no longer fit the new list.
    const int sel = lb ? lb->selectedIndex : -1;
    const bool habia = sel >= 0 && sel < static_cast<int>(claves_filas_.size());
    const TClaveItem elegida = habia ? claves_filas_[sel] : TClaveItem();
    Rellena_Lista();
    if (!lb || !habia) return;
    // If the chosen entry is gone from the new list, no row stays selected.
    lb->selectedIndex = -1;
    const TItemComanda* nueva = Busca_Clave(lista_, elegida);
    for (int i = 0; nueva && i < lb->NumItems(); ++i)
        if (lb->Item(i)->data == nueva) lb->selectedIndex = i;
}

void TPageMenuRaw::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    const DString& t = c.command;
    if (t == "load" || t == "okEnd") {
    } else if (t == "quorvEngine_datosModificados") {
        Rellena_Lista();
    } else if (t == kMenusRecargados) {
        Menus_Recargados();
    } else if (t == "ok") {
        auto* lb = dynamic_cast<TPDAUIEngineElementListBox*>(lista_caja_);
        const auto* fila = lb ? lb->Item(lb->selectedIndex) : nullptr;
        auto* it = fila ? static_cast<TItemComanda*>(fila->data) : nullptr;
        if (!it) return;
        // A sub-menu is opened as a further page with the path extended by this item, so cancel
        // closes one level and shows the page beneath.
        if (Tiene_Submenu(it)) {
            TRutaMenu ruta = ruta_;
            ruta.push_back(Clave_De(*it));
            if (engine) engine->ShowPage(new TPageMenuRaw(app_, it, std::move(ruta)), nullptr);
        } else {
            TPDAUIEngineCommand fin(this, "okEnd", it);
            // Set before the command runs, as the menus may be reread while it is under way.
            pendiente_ = it;
            clave_pendiente_ = Clave_De(*it);
            app_.ExecuteUICommand(it->comanda, &fin, -1, it->parametro);
        }
    } else if (t == "cancel") {
        Close(0);
    } else if (t == "returnToMap") {
        if (engine) engine->CloseAllPagesButFirst();
    } else {
        c.handled = false;
    }
}
