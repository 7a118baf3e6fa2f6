// Menus and toolbars built from the settings' command lists, and their refresh.
#include <string>

#include "app/dialogs/page_listas.h"
#include "app/shell/zelnor_app.h"
#include "settings/commands/comandas.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/menu/menu.h"
#include "ui/elements/page/page.h"
#include "ui/elements/widgets/separator.h"
#include "ui/engine/window/ui_engine_wince.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// An entry with this number is drawn as a separator line. BuildCommandItems makes no menu item for
// it, so it gets no label, state or sub-menu.
constexpr int kSeparador = 10;
// The entry gets an empty, hidden sub-menu when it is built; BuildRecentFilesMenu fills that
// sub-menu on each refresh.
constexpr int kRecientes = 509;
constexpr int kVista3D = 269;
// This entry falls back to the small check box picture when neither a named bitmap nor a toolbar
// cell is found for it.
constexpr int kCasilla = 3015;
// Menu levels a command list may nest; deeper sub-lists are left out.
constexpr int kNivelesMenu = 8;

// The look every built element takes from its container: the foreground colours and backgrounds of
// the five states, the borders but the disabled one (which stays the element's own) and the font size.
void Toma_Aspecto(TPDAUIEngineElement& e, const TPDAUIEngineElement& c) {
    for (int k = 0; k < kNumEstados; ++k) {
        e.foregrounds[k] = c.foregrounds[k];
        e.backgrounds[k] = c.backgrounds[k];
        if (k != kEstadoDisabled) e.borders[k] = c.borders[k];
    }
    e.font.size = c.font.size;
}

// The row height and font the skin's style sheet gives an item of a menu with a class, as if the item
// were written inside the menu in a layout ("menu.pagemenu menuitem"); the item keeps its own where
// no rule names them.
void Estilo_Item(const TPDAUIEngineElement& c, TPDAUIEngineWinCE* ui, TPDAUIEngineElement& m) {
    if (!ui || c.clase.IsEmpty()) return;
    // The skin's rules match a parent and child pair, so a throwaway menu holding one item is
    // built, styled and read back. The real item m takes the results and is not attached to that
    // menu.
    TPDAUIEngineXml menu;
    menu.name = "menu";
    menu.SetAttribute("class", c.clase.c_str());
    if (!c.name.IsEmpty()) menu.SetAttribute("id", c.name.c_str());
    auto* item = new TPDAUIEngineXml;
    item->name = "menuitem";
    item->parent = &menu;
    menu.children.Inserta(item);
    ui->skinSettings.styleSheet.Apply(&menu);
    const float s = ui->skinSettings.scale;
    // The present height is handed in as the default, so it survives when the style sheet sets
    // none.
    m.minimumHeight = item->GetAttributeInt("minimumHeight", m.minimumHeight, s);
    // The empty test matters because the increment is added after the read: without it, an item
    // that no rule names would still grow by fontSizeIncrement.
    if (!item->GetAttribute("fontSize", "").IsEmpty())
        m.font.size = item->GetAttributeInt("fontSize", m.font.size, s) + ui->skinSettings.fontSizeIncrement;
}

// The page's own manager is preferred once it is bound to an engine; otherwise the engine-wide one
// serves. The result is null when there is no UI engine either, so it is tested before a lookup.
TPDAUIEngineResourceManager* Recursos(TPDAUIEngineElement* c, TPDAUIEngineWinCE* ui) {
    if (c->page && c->page->resourceManager.Engine()) return &c->page->resourceManager;
    return ui ? &ui->resourceManager : nullptr;
}

// Asks the engine for the command's present state and copies it to the item. cambiado is set when
// the visibility differs and is not cleared here, so one flag can gather the changes of a whole
// menu; a changed check mark or enabled state does not set it.
void Aplica_Estado(TAppEngine& engine, TPDAUIEngineElementMenuItem& m, const TItemComanda& it, bool& cambiado) {
    int marcada = 0;
    bool visible = false, activa = false;
    engine.Estado_Comanda(it.comanda, it.parametro.c_str(), marcada, visible, activa);
    if (it.inverso) marcada = marcada ? 0 : 1;
    if (m.visible != visible) cambiado = true;
    m.checked = marcada;
    m.visible = visible;
    m.enabled = activa;
}

}  // namespace

// The language id is replaced first because the other two steps have to work on the translated
// text and not on the id.
DString Etiqueta_Menu(TAppEngine& engine, DString t) {
    engine.Sustituye_Id_Idioma(t);
    t.Elimina_Umpersand();
    t.Primera_Letra_Mayusculas();
    return t;
}

// Turns a command list into child elements of c, recursing into sub-lists. Each item takes c's
// look, then the style sheet's item rules, then a picture and the engine's state; a last pass over
// c's children tidies the separators. Sub-menus start hidden. The command text and valor go down
// to all levels, valor2 and texto3 stay at the first.
void TZelnorApp::BuildCommandItems(TPDAUIEngineElementMenu* c, const TVectorComandas& lista, int profundidad,
                                   const char* comando, int valor, int valor2, const DString& texto3, bool inserta) {
    if (!c) return;
    TPDAUIEngineResourceManager* rm = Recursos(c, ui_.get());
    auto existe = [rm](const DString& n) { return rm && !n.IsEmpty() && rm->GetBitmap(n) != nullptr; };
    // Inserted elements go in front of what the container holds, in the list's order.
    int delante = 0;
    // With X already in the container, inserting A and then B uses the positions 0 and 1 and gives
    // A, B, X. Inserting both at 0 would turn the list round.
    auto anyade = [&](TPDAUIEngineElement* e) {
        if (inserta) c->InsertChild(e, delante++, nullptr, nullptr);
        else c->AddChild(e, nullptr, nullptr);
    };
    for (int i = 0; i < lista.Numero(); ++i) {
        TItemComanda* it = lista[i];
        if (!it) continue;
        if (it->comanda == kSeparador) {
            auto* s = new TPDAUIEngineElementSeparator();
            s->foregrounds[kEstadoNormal] = c->foregrounds[kEstadoNormal];
            // The line starts under the labels, past the pictures' column.
            const float escala = ui_ ? ui_->skinSettings.scale : 1.0f;
            // At a scale of 1.5 the two margins become 33 and 12; fractions are cut.
            s->margin.left = static_cast<int>(22 * escala);
            s->margin.right = static_cast<int>(8 * escala);
            anyade(s);
            continue;
        }
        auto* m = new TPDAUIEngineElementMenuItem();
        m->label = Etiqueta_Menu(engine_, it->Nombre());
        m->onCommand = comando ? comando : "";
        // The item keeps a pointer to the list's entry, and the refresh reads it again later, so
        // the list has to outlive the menu.
        m->commandItem = it;
        m->value = valor;
        m->value2 = valor2;
        m->text3 = texto3;
        Toma_Aspecto(*m, *c);
        Estilo_Item(*c, ui_.get(), *m);
        // Cleared after the copy from the container, which would otherwise put the container's
        // background behind idle and disabled items too.
        m->backgrounds[kEstadoNormal].kind = kFondoNinguno;
        m->backgrounds[kEstadoDisabled].kind = kFondoNinguno;
        m->imageScale = 1.0f;
        // In a horizontal bar the items are square: width and height both come from the
        // container's height limits.
        if (c->layout == kLayoutHorizontal) {
            m->minimumWidth = m->minimumHeight = c->minimumHeight;
            m->maximumWidth = m->maximumHeight = c->maximumHeight;
        }
        if (m->label != "AAA") {
            // The entry's own icon name wins. Otherwise the name is made from the number, so
            // command 269 looks for commonCommand269, with Pressed and Disabled added for the
            // other two states.
            DString nombre;
            if (!it->icono.IsEmpty()) nombre = it->icono;
            else nombre << "commonCommand" << it->comanda;
            const int celda = IDiconComanda(it->comanda);
            if (existe(nombre)) {
                m->image = nombre;
                m->imagePressed = nombre;
                m->imagePressed << "Pressed";
                m->imageDisabled = nombre;
                m->imageDisabled << "Disabled";
            } else if (celda >= 0 && rm && rm->GetBitmapCell("toolbar_quorv_zl", celda, 16, 16, false)) {
                m->image = "";
                // Cell and size travel inside the name: cell 7 gives toolbar_quorv_zl[7,16,16].
                m->image << "toolbar_quorv_zl[" << celda << ",16,16]";
            } else if (it->comanda == kCasilla) {
                m->image = "commonCheckBoxSmall";
            }
        }
        m->raiseMultipleCommandsWhenPressed = ComandaRepetitiva(it->comanda);
        m->showImage = c->showImages;
        anyade(m);
        if (it->comanda == kRecientes) {
            // Filled with the recent files by the refresh.
            auto* sub = new TPDAUIEngineElementMenu();
            sub->name = "";
            sub->visible = false;
            Toma_Aspecto(*sub, *c);
            sub->padding = c->padding;
            m->AddChild(sub, nullptr, nullptr);
        }
        // The change flag is of no use while building; the call is made for the state itself.
        bool cambiado = false;
        Aplica_Estado(engine_, *m, *it, cambiado);
        const TVectorComandas* hijos = it->Sub();
        // Counting from 0, the depths 0 to 7 are built; an entry at depth 7 stays without its
        // sub-menu.
        if (hijos && hijos->Numero() > 0 && profundidad + 1 < kNivelesMenu) {
            auto* sub = new TPDAUIEngineElementMenu();
            sub->visible = false;
            Toma_Aspecto(*sub, *c);
            sub->borders[kEstadoNormal].style = kBordeSolid;
            // The test is on the finished label, after translation and capitalising. The palette
            // is written as 0xRRGGBB and split below: 0x646464 gives 100 for each channel.
            if (m->label == "Debug") {
                const uint32_t fondos[kNumEstados] = {0x7D7D7D, 0xFFFFFF, 0x646464, 0x323232, 0x969696};
                for (int k = 0; k < kNumEstados; ++k) {
                    sub->backgrounds[k].kind = kFondoColor;
                    sub->backgrounds[k].colour = TColorIG(fondos[k] >> 16, (fondos[k] >> 8) & 0xFF, fondos[k] & 0xFF);
                }
                sub->borders[kEstadoNormal].width = 1;
                sub->borders[kEstadoNormal].style = kBordeSolid;
                sub->borders[kEstadoNormal].colour = TColorIG(0, 0, 0);
                sub->foregrounds[kEstadoDisabled] = TColorIG(0xC8, 0xC8, 0xC8);
                sub->foregrounds[kEstadoHover] = TColorIG(0xFF, 0xFF, 0xFF);
            }
            if (sub->padding.left < 10) sub->padding = c->padding;
            m->AddChild(sub, nullptr, nullptr);
            BuildCommandItems(sub, *hijos, profundidad + 1, comando, valor, 0, DString(), inserta);
        }
    }
    // A run of separators shows one, and none ends the list.
    bool tras_separador = false;
    TPDAUIEngineElement* ultimo = nullptr;
    // The pass looks at visible elements alone, so two separators with nothing but hidden items
    // between them count as neighbours and the second is hidden. It covers the children c held
    // before the call too.
    for (int i = 0; i < c->GetNumChildren(); ++i) {
        TPDAUIEngineElement* e = c->GetChildAt(i);
        if (!e || !e->visible) continue;
        const bool separador = dynamic_cast<TPDAUIEngineElementSeparator*>(e) != nullptr;
        if (separador && tras_separador) {
            e->visible = false;
            continue;
        }
        tras_separador = separador;
        ultimo = e;
    }
    if (ultimo && dynamic_cast<TPDAUIEngineElementSeparator*>(ultimo)) ultimo->visible = false;
}

// Refreshes a built menu in place and walks down its sub-menus: the state of items with a command,
// the recent files and the pressed picture of the 3D item. cambiado collects the visibility
// changes of all levels, so the caller learns of them in one flag.
void TZelnorApp::BuildRecentFilesMenu(TPDAUIEngineElementMenu* c, bool& cambiado) {
    if (!c) return;
    TPDAUIEngineResourceManager* rm = Recursos(c, ui_.get());
    for (int i = 0; i < c->GetNumChildren(); ++i) {
        auto* m = dynamic_cast<TPDAUIEngineElementMenuItem*>(c->GetChildAt(i));
        if (!m) continue;
        const TItemComanda* it = m->commandItem;
        if (it) Aplica_Estado(engine_, *m, *it, cambiado);
        if (it && it->comanda == kRecientes) {
            TPDAUIEngineElementMenu* sub = m->SubMenu();
            if (!sub) continue;
            // The entries are made anew on each refresh, so files that left the list disappear and
            // none is listed twice.
            sub->RemoveAllChildren();
            const std::vector<DString> recientes = engine_.Ficheros_Recientes();
            for (size_t k = 0; k < recientes.size(); ++k) {
                // Later entries keep their number: with an empty second entry the labels run 1 and
                // 3, and the third still opens as openRecentFile2.
                if (recientes[k].IsEmpty()) continue;
                std::string ruta = recientes[k].c_str();
                const size_t barra = ruta.find_last_of('/');
                if (barra != std::string::npos) ruta.erase(0, barra + 1);
                // The number leads the label; menus here have no keyboard mnemonics.
                DString etiqueta;
                etiqueta << static_cast<int>(k + 1) << " " << Etiqueta_Menu(engine_, DString(ruta.c_str()));
                auto* r = new TPDAUIEngineElementMenuItem();
                r->label = etiqueta;
                r->onCommand = "";
                // The label counts from 1 but the command from 0, the position in the list as this
                // refresh read it.
                r->onCommand << "openRecentFile" << static_cast<int>(k);
                r->checked = 0;
                r->showcheck = false;
                r->showImage = false;
                Toma_Aspecto(*r, *sub);
                sub->AddChild(r, nullptr, nullptr);
            }
        } else if (it && it->comanda == kVista3D) {
            const int modo = engine_.Get3DMode();
            // Other modes leave the picture as it was. The bitmap is looked up together with the
            // name, because the two have to change together.
            if (modo == 1 || modo == 2) {
                m->imagePressed = modo == 1 ? "commonCommand269Pressed" : "commonCommand269Pressed2";
                m->bitmapPressed = rm ? rm->GetBitmap(m->imagePressed) : nullptr;
            }
        } else if (m->GetNumChildren() > 0) {
            // BuildCommandItems adds the sub-menu as the item's first child, so child 0 is the
            // place to look.
            if (auto* sub = dynamic_cast<TPDAUIEngineElementMenu*>(m->GetChildAt(0)))
                BuildRecentFilesMenu(sub, cambiado);
        }
    }
}
