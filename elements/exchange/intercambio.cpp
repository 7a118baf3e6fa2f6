// The element list of the exchange files and the KML entries' defaults.
#include "elements/exchange/intercambio.h"

#include "elements/model/elemento_gps.h"

void TListaElementosIntercambio::Borra(int i) { delete Suelta(i); }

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

// KML and KMZ live in their own files; until they are linked in, those files are unknown.
__attribute__((weak)) bool Lee_KML_Elementos(const TStringNomFitx& fichero, TListaElementosIntercambio&,
                                             DString& error, TMonitorProc*) {
    error << "Unknown file format: " << fichero.nom_total();
    return false;
}

__attribute__((weak)) bool Guarda_KML_Elementos(const TListaElementosIntercambio&, const TStringNomFitx& fichero,
                                                DString& error, TMonitorProc*) {
    error << "Unknown file format: " << fichero.nom_total();
    return false;
}
