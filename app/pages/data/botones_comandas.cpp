/*
 * Fills a button bar from a list of commands and empties it again, keeping a map from each button
 * to its command for the page that handles the click. Buttons are clones of a template, placed
 * after the bar's first child. The map points into the command list, so the buttons must go before
 * that list is emptied.
 */
#include "app/pages/data/botones_comandas.h"


#include "app/shell/zelnor_app.h"
#include "settings/menus/vector_comandas.h"
#include "ui/elements/box/box.h"
#include "ui/elements/button/button.h"

namespace {
// The separator of a menu, which gets no button.
constexpr int kComandaSinBoton = 10;
}  // namespace

bool Comanda_Cierra_Paginas(int comanda) {
    return comanda == 453 || comanda == 758 || comanda == 853;
}

void Quita_Botones_Comandas(TPDAUIEngineElementBox& barra, int propios, TItemsBotones& items) {
    while (barra.GetNumChildren() > propios) {
        // The map entry goes first, while the child is still there to give its key.
        items.erase(barra.GetChildAt(1));
        barra.RemoveChild(barra.GetChildAt(1));
    }
}

TPDAUIEngineElement* Boton_Plantilla(TPDAUIEngineElement& plantilla, const char* imagen, const char* comando) {
    TPDAUIEngineElement* b = plantilla.Clone();
    if (!b) return nullptr;
    b->visible = true;
    b->enabled = true;
    b->onCommand = comando;
    b->image = imagen;
    if (auto* bt = dynamic_cast<TPDAUIEngineElementButton*>(b)) {
        // Only a real button has a pressed picture; another kind of template gets just the normal
        // one.
        bt->imagePressed = imagen;
        bt->imagePressed << "Pressed";
    }
    return b;
}

void Pon_Botones_Comandas(TZelnorApp& app, TPDAUIEngineElementBox& barra, TPDAUIEngineElement& plantilla,
                          const TVectorComandas& comandas, TItemsBotones& items) {
    int pos = 1;
    for (int i = 0; i < comandas.Numero(); ++i) {
        TItemComanda* it = comandas.Item(i);
        if (!it || it->comanda == kComandaSinBoton) continue;
        DString imagen = "commonCommand";
        imagen << it->comanda;
        TPDAUIEngineElement* b = Boton_Plantilla(plantilla, imagen.c_str(), "menuItemClicked");
        if (!b) continue;
        b->label = it->Nombre();
        int marcada = 0;
        bool visible = true, activa = true;
        app.Engine().Estado_Comanda(it->comanda, it->parametro.c_str(), marcada, visible, activa);
        b->pressed = marcada;
        b->visible = visible;
        b->enabled = activa;
        items[b] = it;
        // pos grows only for buttons really inserted, so skipped commands leave no gap.
        barra.InsertChild(b, pos++, nullptr, nullptr);
    }
}

void Ajusta_Botones_Comandas(TPDAUIEngineElementBox& barra, int layout_propio, int ancho) {
    barra.layout = layout_propio;
    const int bw = barra.borders[kEstadoNormal].width;
    // Border 1, padding 2 on each side, inner gap 4 and two 50-pixel buttons without margins need
    // 2 + 4 + 50 + 4 + 50 = 110 pixels, too many for a bar of 100. Hidden children add neither
    // width nor gap.
    int total = 2 * bw + barra.padding.left + barra.padding.right, visibles = 0;
    for (int i = 0; i < barra.GetNumChildren(); ++i) {
        TPDAUIEngineElement* c = barra.GetChildAt(i);
        if (!c || !c->visible) continue;
        total += (visibles++ > 0 ? barra.padding.inner : 0) + c->margin.left + c->margin.right +
                 c->GetPreferredWidth(barra.height);
    }
    // Past the bar's end the buttons go on in a second row rather than off the screen.
    if (total > ancho) barra.layout = kLayoutFlow;
}
