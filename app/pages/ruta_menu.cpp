#include "app/pages/ruta_menu.h"

#include "settings/menus/vector_comandas.h"
#include "ui/elements/page/page.h"
#include "ui/engine/engine/ui_engine.h"

TClaveItem Clave_De(const TItemComanda& item) {
    TClaveItem c;
    c.comanda = item.comanda;
    c.parametro = item.parametro;
    c.nombre = item.nombre;
    return c;
}

TItemComanda* Busca_Clave(const TVectorComandas* lista, const TClaveItem& clave) {
    if (!lista) return nullptr;
    TItemComanda* mismo_comando = nullptr;
    for (int i = 0; i < lista->Numero(); ++i) {
        TItemComanda* it = (*lista)[i];
        if (!it || it->comanda != clave.comanda || it->parametro != clave.parametro) continue;
        if (it->nombre == clave.nombre) return it;
        if (!mismo_comando) mismo_comando = it;
    }
    return mismo_comando;
}

TItemComanda* Item_De_Ruta(TVectorComandas* raiz, const TRutaMenu& ruta) {
    TVectorComandas* lista = raiz;
    TItemComanda* it = nullptr;
    for (const TClaveItem& c : ruta) {
        if (!lista) return nullptr;
        it = Busca_Clave(lista, c);
        if (!it) return nullptr;
        lista = it->Sub();
    }
    return it;
}

TVectorComandas* Lista_De_Ruta(TVectorComandas* raiz, const TRutaMenu& ruta) {
    if (ruta.empty()) return raiz;
    TItemComanda* it = Item_De_Ruta(raiz, ruta);
    return it ? it->Sub() : nullptr;
}

void Renueva_Pendientes(TPDAUIEngine* engine, const TPDAUIEngineElement* de, const TItemComanda* viejo,
                        TPDAUIEngineElement* nuevo_de, TItemComanda* nuevo) {
    if (!engine || !viejo) return;
    // Only the old addresses are compared: the item behind them is gone.
    for (int i = 0; i < engine->NumPages(); ++i) {
        TPDAUIEngineCommand& fin = engine->PageAt(i)->endCommand;
        if (fin.sender != de || fin.item != viejo) continue;
        fin.sender = nuevo_de;
        fin.item = nuevo;
    }
}
