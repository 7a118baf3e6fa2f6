// The button bar the data tree and the property sheet fill with an element's context-menu commands:
// clones of the layout's button template between the bar's own buttons.
#pragma once
#include <map>

class TItemComanda;
class TPDAUIEngineElement;
class TPDAUIEngineElementBox;
class TVectorComandas;
class TZelnorApp;

// Which command button stands for which command item.
using TItemsBotones = std::map<const TPDAUIEngineElement*, TItemComanda*>;

// After these commands every page above the main page closes.
bool Comanda_Cierra_Paginas(int comanda);

// Removes the command buttons, leaving the bar's propios own children (its first and its last).
void Quita_Botones_Comandas(TPDAUIEngineElementBox& barra, int propios, TItemsBotones& items);

// One button per command but 10, from position 1 on: the command's name, "menuItemClicked", the
// pictures "commonCommand" + id (and "Pressed"), and the viewer's pressed, shown and enabled states.
void Pon_Botones_Comandas(TZelnorApp& app, TPDAUIEngineElementBox& barra, TPDAUIEngineElement& plantilla,
                          const TVectorComandas& comandas, TItemsBotones& items);

// The bar's layout for a bar ancho pixels wide: its own, or, when its buttons would run past its end,
// a flow that puts those that do not fit in a row below, each with its whole name.
void Ajusta_Botones_Comandas(TPDAUIEngineElementBox& barra, int layout_propio, int ancho);

// A visible, enabled clone of the template raising the command, with the picture and its "Pressed"
// form; null when the template cannot be cloned.
TPDAUIEngineElement* Boton_Plantilla(TPDAUIEngineElement& plantilla, const char* imagen, const char* comando);
