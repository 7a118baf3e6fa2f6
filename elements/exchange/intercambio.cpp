// The element list of the exchange files.
#include "elements/exchange/intercambio.h"

#include "elements/model/elemento_gps.h"

void TListaElementosIntercambio::Borra(int i) { delete Suelta(i); }

// Clearing after the deletes leaves no dangling pointers, so the list can be refilled and the
// destructor may run safely after an explicit call.
void TListaElementosIntercambio::Vacia() {
    for (TElementoGPS* e : elementos) delete e;
    elementos.clear();
}

int TListaElementosIntercambio::Cuenta_Tipo(int tipo) const {
    int n = 0;
    for (TElementoGPS* e : elementos)
        if (e->Tipo_Obj() == tipo) ++n;
    return n;
}
