// An item of the engine's menu tree named by what it is, not by where it lives: a menu reload frees
// every item and sub-list, so a page that shows them keeps these and finds the new ones after it.
#pragma once
#include <vector>

#include "base/strings/dstring.h"

class TItemComanda;
class TVectorComandas;
class TPDAUIEngine;
class TPDAUIEngineElement;

// What every open page hears after the engine's menu lists were read again or saved over.
inline constexpr const char* kMenusRecargados = "menusReloaded";

struct TClaveItem {
    int comanda = -1;
    DString parametro;
    DString nombre;
};
// The way down from a main list: one key per sub-menu opened, and the item last.
using TRutaMenu = std::vector<TClaveItem>;

TClaveItem Clave_De(const TItemComanda& item);
// The item of the list with the key: same command, parameter and name, else the first with the
// same command and parameter (a renamed item is still the same command); null when none is.
TItemComanda* Busca_Clave(const TVectorComandas* lista, const TClaveItem& clave);
// The item the way leads to from the list; null when a step is missing or has no sub-menu to go
// on in. An empty way leads to no item.
TItemComanda* Item_De_Ruta(TVectorComandas* raiz, const TRutaMenu& ruta);
// The list the way opens: the root for an empty way, else the sub-menu of its item; null when the
// way is broken.
TVectorComandas* Lista_De_Ruta(TVectorComandas* raiz, const TRutaMenu& ruta);
// A page that ran an item's command hands the item, and the element it came from, to the page the
// command opened, in that page's close command: after a reload the command carries the new item
// and element instead (a null item when it is gone).
void Renueva_Pendientes(TPDAUIEngine* engine, const TPDAUIEngineElement* de, const TItemComanda* viejo,
                        TPDAUIEngineElement* nuevo_de, TItemComanda* nuevo);
