// The exchange formats: GPX, TCX and CRS (streaming), KML and KMZ (tree). A reader turns a file
// into new elements, in file order, that its caller keeps, copies or discards; a writer saves the
// elements of a list. The exchange object installed at start-up (Intercambio_Inicia) is how the
// tracks, routes and waypoint files reach these formats.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/strings/dstring.h"
#include "base/files/nom_fitx.h"

class TElementoGPS;
class TMonitorProc;

// What an exchange file holds: its waypoint lists (type 3), routes (type 1) and tracks (type 0),
// in file order. The list owns its elements; Suelta hands one over to the caller.
class TListaElementosIntercambio {
  public:
    TListaElementosIntercambio() = default;
    TListaElementosIntercambio(const TListaElementosIntercambio&) = delete;
    TListaElementosIntercambio& operator=(const TListaElementosIntercambio&) = delete;
    ~TListaElementosIntercambio() { Vacia(); }

    int Num() const { return static_cast<int>(elementos.size()); }
    TElementoGPS* Elem(int i) const { return elementos[static_cast<size_t>(i)]; }
    // Appends an element (the list takes it).
    void Anyade(TElementoGPS* e) {
        if (e) elementos.push_back(e);
    }
    // Removes the i-th element from the list without deleting it; the caller owns it.
    TElementoGPS* Suelta(int i) {
        TElementoGPS* e = elementos[static_cast<size_t>(i)];
        elementos.erase(elementos.begin() + i);
        return e;
    }
    // Removes and deletes the i-th element.
    void Borra(int i);
    void Vacia();
    // The number of elements of the given element type (0 track, 1 route, 3 waypoint list).
    int Cuenta_Tipo(int tipo) const;

  private:
    std::vector<TElementoGPS*> elementos;
};

// KML and KMZ (their own files in this folder). Lee_KML_Elementos appends the file's elements to
// out; Guarda_KML_Elementos writes the elements of the list as one ".kml" or ".kmz".
bool Lee_KML_Elementos(const TStringNomFitx& fichero, TListaElementosIntercambio& out, DString& error,
                       TMonitorProc* monitor);
bool Guarda_KML_Elementos(const TListaElementosIntercambio& in, const TStringNomFitx& fichero, DString& error,
                          TMonitorProc* monitor);

// GPX, TCX and CRS: appends the file's elements to out. A file without any usable element is read
// with the notice "@QuorvGPS could not read any usefull data from " and the name in error.
// post_proceso merges a waypoint list that repeats the one route, or that annotates the one track.
bool Lee_GPX_Elementos(const TStringNomFitx& fichero, TListaElementosIntercambio& out, DString& error,
                       TMonitorProc* monitor, bool post_proceso);

// Any exchange file by its extension (GPX, TCX, CRS, KML, KMZ; others are GPX).
bool Lee_Elementos_Intercambio(const TStringNomFitx& fichero, TListaElementosIntercambio& out, DString& error,
                               TMonitorProc* monitor, bool post_proceso);

// Writes the elements of the list (waypoint lists, routes, tracks) as one GPX 1.1 file.
bool Guarda_GPX_Elementos(const TListaElementosIntercambio& in, const TStringNomFitx& fichero, DString& error,
                          TMonitorProc* monitor);

// Quick tests of a file's content without reading its elements. The text is searched in blocks
// of 64 KB, each on its own; in a KMZ, in the first 256,000 bytes of each ".kml" member.
bool Contiene_Texto_Fichero(const TStringNomFitx& fichero, const char* texto);
// Whether a GPX holds tracks (type 0), routes (1) or waypoints (3), or a KML or KMZ tracks or
// waypoints; false for any other file or type.
bool Tipo_En_Fichero_XML(const TStringNomFitx& fichero, int tipo);

// Installs the exchange object for tracks, routes and waypoint files; Intercambio_Libera removes it.
void Intercambio_Inicia();
void Intercambio_Libera();
