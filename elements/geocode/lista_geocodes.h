// TListaGeoCodes: an element that owns an ordered list of geocodes and keeps it in a ".gwpt" text
// file, one geocode line per place. The fleet keeps three of them (home and favourites, the stops of
// the itinerary, the recent destinations); the pages read and edit them through the engine, and the
// viewer draws the places on the map and finds the one under a tap.
#pragma once
#include "base/containers/vector_templates.h"
#include "elements/geocode/geocode.h"
#include "elements/model/elemento_gps.h"

struct TPointIG;

class TListaGeoCodes : public TElementoGPS {
  public:
    TListaGeoCodes();
    ~TListaGeoCodes() override;
    TListaGeoCodes(const TListaGeoCodes&) = delete;
    TListaGeoCodes& operator=(const TListaGeoCodes&) = delete;

    // ---- element operations ----------------------------------------------------------------------
    // Only a file with the extension "gwpt"; safe saving, so a failed write keeps the old file.
    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    // Appends the geocodes of a "gwpt" file up to its first empty line; the list is not emptied.
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    // Saves the list to its own file. After a read that skipped a line or stopped at an empty line
    // with more text behind it, the old file is first kept beside it as ".bak" (and logged), so a
    // save never drops what the reader could not take.
    bool Guarda_Conservando(DString& error);
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    int TieneHijos() const override { return geocodes.Num_Elem(); }

    // ---- the list --------------------------------------------------------------------------------
    int Num_GeoCodes() const { return geocodes.Num_Elem(); }
    TGeoCode* GeoCode(int i) { return geocodes.Hay_Elem(i) ? geocodes.Elem(i) : nullptr; }
    // The home first, then by name, city, street and street name; the key is not used.
    void SortBy(int clave);
    // The first geocode of kind 5.
    TGeoCode* GetHome();
    // Takes the geocode over as the only home, at position 0.
    void Anyade_Home(TGeoCode* g);
    // The cumulative straight-line distances of the stops from the start; their times unknown.
    void RefreshItinerary(const TGeoCode& inicio);
    // A stop's distance in the user's units, and its time as hours and minutes.
    void FormateaDistancia(int i, DString& texto);
    void FormateaTiempo(int i, DString& texto);
    // The places' symbols, the first on top; nothing beyond 50 metres per pixel.
    void Pinta(IDCcoord& dc);
    // The last place whose screen point lies less than the tolerance (|dx| + |dy|) from the point.
    TGeoCode* Busca_En(IDCcoord& dc, float tolerancia, const TPointIG& punto);

    VectorP<TGeoCode> geocodes{100, 100, true};
    // The last read left lines of the file behind (see Guarda_Conservando).
    bool lectura_incompleta = false;
};
