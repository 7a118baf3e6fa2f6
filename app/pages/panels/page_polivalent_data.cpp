/*
 * Turns the stored panel list into slider pages of live values and serves the commands raised on
 * them. Load finds the layout's elements by name and hides the templates; BuildPages then clones
 * those templates and can be called again, since it empties the slider first. Buttons, menu items
 * and the answers of dispatched commands all come back to OnCommand as named commands. Shown pages
 * count from 0 while their panels count from 1, so the code adds one whenever it goes from the
 * slider to the panel list.
 */
#include "app/pages/panels/page_polivalent_data.h"

#include <vector>

#include "app/controls/gadgets_mapa.h"
#include "app/controls/grafica.h"
#include "app/pages/elementos_pagina.h"
#include "app/pages/page_main.h"
#include "app/shell/listas_campos.h"
#include "app/shell/zelnor_app.h"
#include "base/services/servicios.h"
#include "settings/fields/campos.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/slider/slider_box.h"
#include "ui/engine/engine/ui_engine.h"

namespace {

constexpr int kCmdEditorPaneles = 230;
constexpr int kCmdQuitaCampo = 240;
constexpr int kCmdEligeCampo = 2464;
// Field ids that Caja_Campo treats apart: the first loses its title and units and gets its own
// background colour, the second loses only its units.
constexpr int kCampoBrujula = 47;
constexpr int kCampoSinUnidades = 346;

// A null root, or one that is not a box, leaves the list as it came, so callers can loop over the
// result without a check.
void Recoge(TPDAUIEngineElement* raiz, VectorP<TPDAUIEngineElement>& todos) {
    if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(raiz)) b->CollectElements(todos);
}

}  // namespace

TPagePolivalentData::TPagePolivalentData(TZelnorApp& app) : app_(app), comandas_(std::make_unique<TVectorComandas>()) {
    name = "pagePolivalentData";
}

// Defined here because the header only declares TVectorComandas, and the unique_ptr needs the full
// type to delete it.
TPagePolivalentData::~TPagePolivalentData() = default;

void TPagePolivalentData::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    // With a node or a stream the base class does the whole load and none of the setup below runs.
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pagePolivalentData");
    name = "pagePolivalentData";
    titulo_ = FindElementByName("lblTitle", true);
    slider_ = dynamic_cast<TPDAUIEngineElementSliderBox*>(FindElementByName("boxSlider", true));
    // The names run from boxPageTemplate0 to boxPageTemplate4, so the position in the array is the
    // template number that BuildPages looks up. The templates stay hidden and each clone is set
    // visible when it is made.
    for (int i = 0; i < 5; ++i) {
        DString n("boxPageTemplate");
        n << i;
        plantillas_[i] = FindElementByName(n.c_str(), true);
        Pon_Visible(plantillas_[i], false);
    }
    plantilla_campo_ = FindElementByName("boxFieldTemplate", true);
    Pon_Visible(plantilla_campo_, false);
    anterior_ = FindElementByName("btnPrevious", true);
    siguiente_ = FindElementByName("btnNext", true);
    cancelar_ = FindElementByName("btnCancel", true);
    mapa_ = FindElementByName("btnMap", true);
    menu_ = dynamic_cast<TPDAUIEngineElementMenu*>(FindElementByName("ctmContextMenu", true));
    // Over the map page the way back is the map; over any other page it is cancel.
    if (engine && engine->NumPages() > 1) {
        // Normally the page underneath is second from the top. If that place holds this page,
        // another one lies above it and the search goes one deeper: with three pages and this one
        // at position 1, position 0 is taken.
        TPDAUIEngineElementPage* debajo = engine->PageAt(engine->NumPages() - 2);
        if (debajo == this && engine->NumPages() > 2) debajo = engine->PageAt(engine->NumPages() - 3);
        const bool sobre_principal = dynamic_cast<TPageMain*>(debajo) != nullptr;
        Pon_Visible(cancelar_, !sobre_principal);
        Pon_Visible(mapa_, sobre_principal);
    }
    // The index Mueve saved is put into the slider before its pages are built; without a saved one
    // the first page is shown.
    if (slider_) slider_->layoutCardIndex = Config_LeeInt("Windows", "UIPagePolivalentDataIndex", 0);
    BuildPages();
    timerInterval = kRefresco;
    StartTimer();
    // Comes after BuildPages because the title shows the count of the slider's visible pages.
    Refresca_Botones();
}

int TPagePolivalentData::ShownIndex() const { return slider_ ? slider_->CurrentIndex() : 0; }

// An element that is a value answers for itself; otherwise the first value found inside it
// answers. A vacant place gives -1, so callers must test for 0, not for a negative number, to know
// that there is no field.
int TPagePolivalentData::Campo_De(TPDAUIEngineElement* e) {
    if (auto* g = dynamic_cast<TGadgetPolivalentDataItem*>(e)) return g->Campo();
    VectorP<TPDAUIEngineElement> todos(5, 5, false);
    Recoge(e, todos);
    for (int i = 0; i < todos.Num_Elem(); ++i)
        if (auto* g = dynamic_cast<TGadgetPolivalentDataItem*>(todos.Elem(i))) return g->Campo();
    return 0;
}

// Clones the field template and puts a live value where its "boxValue" placeholder was. Gives null
// when there is no template or it is not a box; otherwise the caller has to attach the new box.
TPDAUIEngineElement* TPagePolivalentData::Caja_Campo(int campo) {
    auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(plantilla_campo_ ? plantilla_campo_->Clone() : nullptr);
    if (!caja) return nullptr;
    caja->visible = true;
    TPDAUIEngineElement* titulo = caja->FindElementByName("lblTitle", false);
    TPDAUIEngineElement* unidades = caja->FindElementByName("lblUnits", false);
    TPDAUIEngineElement* valor = caja->FindElementByName("boxValue", false);
    const auto id = static_cast<TEnumCampo>(campo);
    if (titulo) Abreviacion_Campo(id, titulo->label);
    auto* g = new TGadgetPolivalentDataItem(app_, campo, 0);
    g->onContextMenuCommand = "showContextMenu";
    g->flex = 1;
    if (valor) {
        // The live value takes over the placeholder's look, which has to be read before the
        // placeholder is removed below.
        g->borders[kEstadoNormal] = valor->borders[kEstadoNormal];
        g->backgrounds[kEstadoNormal] = valor->backgrounds[kEstadoNormal];
        g->foregrounds[kEstadoNormal] = valor->foregrounds[kEstadoNormal];
        g->minimumWidth = valor->minimumWidth;
        g->minimumHeight = valor->minimumHeight;
        g->padding = valor->padding;
        g->font = valor->font;
    }
    auto* padre = valor ? dynamic_cast<TPDAUIEngineElementBox*>(valor->parent) : nullptr;
    if (padre) {
        // The value goes in at the placeholder's index before the placeholder is removed, so it
        // keeps the same position among its siblings.
        padre->InsertChild(g, padre->IndexOfChild(valor), nullptr, nullptr);
        padre->RemoveChild(valor);
    } else {
        caja->AddChild(g, nullptr, nullptr);
    }
    caja->onContextMenuCommand = "showContextMenu";
    caja->flex = 1;
    const char* u = Str_Unidad_Campo(id);
    if (unidades) {
        unidades->label = u ? u : "";
        unidades->visible = !unidades->label.IsEmpty();
    }
    // The id -1 marks a vacant place. This has to follow the units block above, which may just
    // have made the label visible.
    if (campo == -1 || campo == kCampoBrujula) {
        Pon_Visible(titulo, false);
        Pon_Visible(unidades, false);
    }
    if (campo == kCampoBrujula) {
        TPDAUIEngineBackground& f = caja->backgrounds[kEstadoNormal];
        f.kind = kFondoColor;
        f.colour = TColorIG(255, 255, 0);
        f.alpha = 1;
    }
    if (campo == kCampoSinUnidades) Pon_Visible(unidades, false);
    return caja;
}

void TPagePolivalentData::BuildPages() {
    if (!slider_) return;
    const std::vector<DString> paneles = Parte_Texto(Lee_Lista_Paneles().c_str(), ';');
    slider_->RemoveAllChildren();
    // Starts at 1 because panel 0 is the map page's data bar and has no page here.
    for (size_t i = 1; i < paneles.size(); ++i) {
        const TPanelDatos p = Lee_Panel(paneles[i].c_str());
        int plantilla = Plantilla_Panel(p.cabecera, 1);
        const int huecos = Huecos_Plantilla(plantilla);
        // Keeps the index inside plantillas_, which has five entries.
        if (plantilla < 0 || plantilla > 4) plantilla = 0;
        auto* pagina = dynamic_cast<TPDAUIEngineElementBox*>(plantillas_[plantilla] ? plantillas_[plantilla]->Clone()
                                                                                    : nullptr);
        if (!pagina) continue;
        pagina->visible = true;
        pagina->flex = 1;
        slider_->AddChild(pagina, nullptr, nullptr);
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        pagina->CollectElements(todos);
        std::vector<TPDAUIEngineElementBox*> sitios;
        // The order in which the containers are collected decides which field lands in which
        // place.
        for (int k = 0; k < todos.Num_Elem(); ++k)
            if (todos.Elem(k)->clase == "fieldContainer")
                if (auto* b = dynamic_cast<TPDAUIEngineElementBox*>(todos.Elem(k))) sitios.push_back(b);
        // Short lists are filled up with -1: two stored fields in a template of four places give
        // two more boxes, both vacant, from which a field can be chosen.
        std::vector<DString> entradas = Parte_Texto(p.campos.c_str(), ',');
        while (static_cast<int>(entradas.size()) < huecos) entradas.emplace_back("-1");
        size_t libre = 0;
        for (const DString& entrada : entradas) {
            const int campo = Campo_Entrada(entrada.c_str());
            // An entry that reads as 0 uses up no place, so the later ones move forward: if the
            // second of three reads as 0, the third goes into the second place.
            if (campo == 0) continue;
            // Fields beyond the template's places are not shown, but the stored list is left as it
            // is.
            if (libre >= sitios.size()) break;
            if (TPDAUIEngineElement* caja = Caja_Campo(campo)) sitios[libre++]->AddChild(caja, nullptr, nullptr);
        }
    }
    if (focusFirstOnShow && siguiente_) SetFocus(siguiente_, 0);
    Relayout();
}

// Writes the title as text and position, such as "2/3" after the panel's name for the second of
// three pages. A panel with no colon in its text, or with an empty title, gets the general text
// instead.
void TPagePolivalentData::Refresca_Botones() {
    if (!titulo_) return;
    titulo_->label = "";
    const std::vector<DString> paneles = Parte_Texto(Lee_Lista_Paneles().c_str(), ';');
    const size_t i = static_cast<size_t>(ShownIndex()) + 1;
    if (i < paneles.size() && paneles[i].strstr(":") >= 0) {
        DString t = Titulo_Panel(Lee_Panel(paneles[i].c_str()).cabecera);
        if (engine) engine->TranslateTextInPlace(t);
        if (!t.IsEmpty()) titulo_->label << t << " ";
    }
    // The list also counts panel 0, so more than two entries means at least two pages to move
    // between.
    Pon_Visible(anterior_, paneles.size() > 2);
    Pon_Visible(siguiente_, paneles.size() > 2);
    if (titulo_->label.IsEmpty()) titulo_->label << (engine ? engine->TranslateText("{H166}") : DString("{H166}")) << " ";
    titulo_->label << (ShownIndex() + 1) << "/" << (slider_ ? slider_->CountVisibleChildren() : 0);
    Invalidate();
}

void TPagePolivalentData::Mueve(bool siguiente) {
    if (!slider_) return;
    if (siguiente) slider_->ShowNext();
    else slider_->ShowPrevious();
    // Saved after the move, so that the next Load opens on the page now shown.
    Config_EscribeInt("Windows", "UIPagePolivalentDataIndex", ShownIndex());
    RaiseCommand("refreshButtons", 0, 0, false);
}

void TPagePolivalentData::ChangeView() {
    RaiseCommand("changeView", 0, 0, false);
    // The wrap is recognised by the index being 0 after the move, so the test has to follow the
    // command.
    if (ShownIndex() == 0) Close(0);
}

bool TPagePolivalentData::OnLongPress(int, int, bool& handled) {
    handled = true;
    // The command has no sender, so Menu_Contextual falls back on the focused element.
    TPDAUIEngineCommand c(nullptr, "showContextMenu");
    OnCommand(c);
    return true;
}

void TPagePolivalentData::OnTimer() { Invalidate(); }

void TPagePolivalentData::Menu_Contextual(TPDAUIEngineCommand& c) {
    if (!Config_LeeBool("Windows", "UIElementCanShowContextMenu", true)) return;
    TPDAUIEngineElement* e = c.sender ? c.sender : focused;
    const int campo = e ? Campo_De(e) : 0;
    if (campo == 0 || !menu_) return;
    comandas_->Vacia();
    // A vacant place has no field to act on, so its menu offers only the choice of one.
    if (campo == -1) {
        comandas_->Anyade_Comanda(static_cast<TComandasQuorvGPS>(kCmdEligeCampo));
    } else {
        app_.Engine().Menu_Contextual_Dato(*comandas_, campo);
        // These two act on the map page's data bar.
        while (comandas_->Elimina_Comanda(static_cast<TComandasQuorvGPS>(kCmdQuitaCampo))) {
        }
        // Elimina_Comanda is repeated until it finds nothing more, so a command listed twice goes
        // completely.
        while (comandas_->Elimina_Comanda(static_cast<TComandasQuorvGPS>(kCmdEditorPaneles))) {
        }
    }
    menu_->RemoveAllChildren();
    // The field id goes along with the items and Elegido reads it back as value2.
    app_.BuildCommandItems(menu_, *comandas_, 0, "menuItemClicked", 0, campo, DString(), false);
    menu_->Popup(c.x, c.y, "showGadgetVisor2DContextMenuEnd");
}

void TPagePolivalentData::Elegido(TPDAUIEngineCommand& c) {
    auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c.sender);
    TItemComanda* it = m ? m->commandItem : nullptr;
    if (!it) return;
    const int comanda = it->comanda;
    int valor = m->value;
    if (comanda == kCmdEditorPaneles) {
        valor = ShownIndex() + 1;
    } else if (comanda == kCmdEligeCampo) {
        // The position of the first value of the shown page that shows the field.
        int posicion = 0;
        TPDAUIEngineElement* pagina = slider_ ? slider_->GetChildAt(ShownIndex()) : nullptr;
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        Recoge(pagina, todos);
        for (int k = 0, n = 0; k < todos.Num_Elem() && !posicion; ++k)
            if (auto* g = dynamic_cast<TGadgetPolivalentDataItem*>(todos.Elem(k))) {
                ++n;
                if (g->Campo() == m->value2) posicion = n;
            }
        // Packs the panel number and the position, counted from 1, into one value: the third value
        // of the second page gives 2 * 256 + 3 = 515. Position 0 means that the field was not
        // found.
        valor = (ShownIndex() + 1) * 256 + posicion;
    }
    // The pages the dispatcher opens answer through the return command when they close.
    TPDAUIEngineCommand fin(this, "menuItemClickedEnd", it);
    TUIArg arg;
    arg.value = m->value2;
    arg.text = m->text3;
    const bool propio = comanda == kCmdEditorPaneles || comanda == kCmdEligeCampo;
    app_.ExecuteUICommand(comanda, &fin, propio ? valor : -1, it->parametro, arg, nullptr);
}

void TPagePolivalentData::OnCommand(TPDAUIEngineCommand& c) {
    // For a returning command, handled carries its result, so it must be read before the next line
    // overwrites it.
    const bool resultado = c.handled;
    c.handled = true;
    const DString& k = c.command;
    if (k == "load") {
    } else if (k == "previous") {
        Mueve(false);
    } else if (k == "next" || k == "changeView") {
        Mueve(true);
    } else if (k == "refreshButtons") {
        Refresca_Botones();
    } else if (k == "showContextMenu") {
        Menu_Contextual(c);
    } else if (k == "menuItemClicked") {
        Elegido(c);
    } else if (k == "menuItemClickedEnd") {
        // The command may have changed the panel list, so the pages are built anew, and the title
        // after them because it counts them. A cancelled command leaves everything in place.
        if (resultado) {
            Invalidate();
            BuildPages();
            Refresca_Botones();
        }
    } else if (k == "zoomIn" || k == "zoomOut") {
        VectorP<TPDAUIEngineElement> todos(10, 10, false);
        Recoge(slider_ ? slider_->GetChildAt(ShownIndex()) : nullptr, todos);
        // Zooms the graphs of the shown page only; its other elements are passed over.
        for (int i = 0; i < todos.Num_Elem(); ++i)
            if (auto* g = dynamic_cast<TUserControlGraph*>(todos.Elem(i))) {
                if (k == "zoomIn") g->ZoomIn(1);
                else g->ZoomOut(1);
            }
        Invalidate();
    } else if (k == "cancel") {
        Close(0);
    } else {
        c.handled = false;
    }
}
