// The exchange object: how tracks, routes and waypoint files reach GPX, TCX, CRS, KML and KMZ.
#include "elements/exchange/gpx.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/balizas.h"
#include "elements/waypoints/intercambio_balizas.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

bool Es_KML(const TStringNomFitx& f) { return f.es_extension("KML") || f.es_extension("KMZ"); }

// Saves one element that the caller keeps.
bool Guarda_Uno(TElementoGPS& e, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    // The list deletes what it holds when it goes out of scope, so the caller's element is only
    // lent to it. No path may leave between Anyade and Suelta, or that element would be destroyed.
    TListaElementosIntercambio l;
    l.Anyade(&e);
    bool ok;
    if (fichero.es_extension("GPX"))
        ok = Guarda_GPX_Elementos(l, fichero, error, monitor);
    else if (Es_KML(fichero))
        ok = Guarda_KML_Elementos(l, fichero, error, monitor);
    else {
        error << "Unknown file format: " << fichero.nom_total();
        ok = false;
    }
    l.Suelta(0);
    return ok;
}

// One object implements the three interfaces and holds no data, so a single instance can serve
// every call.
class TIntercambio : public IIntercambioTracks, public IEscritorGPXRuta, public IIntercambioBalizas {
  public:
    bool Lee_Tracks(const TStringNomFitx& fichero, VectorP<TVolGPS>& tracks, DString& error,
                    TMonitorProc* monitor) override {
        TListaElementosIntercambio l;
        if (!Lee_Elementos_Intercambio(fichero, l, error, monitor, true)) return false;
        // The index advances only past elements that stay, because Suelta shifts the rest down.
        // With a track, a list and a track, the first two steps both look at index 0, and the list
        // is then passed over.
        for (int i = 0; i < l.Num();) {
            if (l.Elem(i)->Tipo_Obj() == TOG_Track)
                tracks.Inserta(static_cast<TVolGPS*>(l.Suelta(i)), -1);
            else
                ++i;
        }
        if (tracks.Num_Elem() == 0) {
            error = "No trk sections in this file!";
            return false;
        }
        return true;
    }

    bool Guarda_Track(TVolGPS& track, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                      const char*) override {
        return Guarda_Uno(track, fichero, error, monitor);
    }

    bool Escribe_Punto_XML(const TPuntVol& p, TItemXML& padre) override {
        Escribe_Trkpt_GPX(p, padre);
        return true;
    }

    bool Escribe_GPX(TRuta& ruta, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override {
        return Guarda_Uno(ruta, fichero, error, monitor);
    }

    bool Lee_GPX_KMZ(TBalizas& lista, const TStringNomFitx& fichero, DString& error,
                     TMonitorProc* monitor) override {
        TListaElementosIntercambio l;
        // Merging is off, because it could turn the waypoints into track notes or drop them as
        // repeats of a route before they are counted.
        if (!Lee_Elementos_Intercambio(fichero, l, error, monitor, false)) return false;
        const int listas = l.Cuenta_Tipo(TOG_Balizas);
        if (listas == 0) {
            error = "No waypoints sections in this file!";
            return false;
        }
        // The waypoints move to the caller's list, and the emptied lists are deleted with l.
        for (int i = 0; i < l.Num(); ++i)
            if (l.Elem(i)->Tipo_Obj() == TOG_Balizas) lista.Mueve_Balizas_De(*static_cast<TBalizas*>(l.Elem(i)));
        lista.nombre = fichero;
        // Marked as saved only when the file held nothing but waypoint lists.
        if (listas == l.Num()) lista.TeGuarde();
        lista.Fin_Lectura();
        // Only a GPX holding this one element escapes the new flag. A GPX with a list and a track
        // has two, so the flag is set.
        if (!(fichero.es_extension("GPX") && l.Num() == 1)) lista.Set_Flag(bNuevo, true);
        return true;
    }

    bool Guarda_GPX(TBalizas& lista, const TStringNomFitx& fichero, DString& error,
                    TMonitorProc* monitor) override {
        // GPX whatever the name's extension: the save-as dialog's format may have chosen it.
        TListaElementosIntercambio l;
        l.Anyade(&lista);
        const bool ok = Guarda_GPX_Elementos(l, fichero, error, monitor);
        l.Suelta(0);
        return ok;
    }
};

TIntercambio g_intercambio;

}  // namespace

// Registers the static object under each of its interfaces. The receivers get a plain pointer,
// which must not be deleted.
void Intercambio_Inicia() {
    Set_Intercambio_Tracks(&g_intercambio);
    Set_Escritor_GPX_Ruta(&g_intercambio);
    Set_Intercambio_Balizas(&g_intercambio);
}

void Intercambio_Libera() {
    Set_Intercambio_Tracks(nullptr);
    Set_Escritor_GPX_Ruta(nullptr);
    Set_Intercambio_Balizas(nullptr);
}
