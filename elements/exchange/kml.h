// KML and KMZ: a KML document is read whole into a tree and then interpreted into waypoint lists
// and tracks; a track is written as one KML document, alone or packed as "doc.kml" of a KMZ.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "elements/exchange/intercambio.h"
#include "geodesy/punto_coord.h"

class TItemXML;
class TBaliza;
class TBalizas;
class TVolGPS;

// One KML style.
struct TStyleKML {
    DString id;
    DString icono;  // the text of the IconStyle's "Icon" (or of its "href")
    bool hay_color = false;
    uint32_t color = 0;   // LineStyle "color": aabbggrr, the TColorIG layout
    int32_t grosor = -1;  // LineStyle "width" cut to an integer; -1 none
};

// The reading context of one KML or KMZ read, with the NetworkLinks it has followed.
struct TContextoKML {
    std::vector<TStyleKML> estilos;
    DString kmz;  // the archive being read; empty for a plain KML file
    // The NetworkLink addresses already downloaded: a chain may not come back to one of them, nor
    // grow past kMaxEnlaces documents.
    std::set<std::string> enlaces;
    int profundidad = 0;
    // The downloaded documents, each in a new temporary file, deleted with the context.
    TRegistroTemporales temporales;
    TMonitorProc* monitor = nullptr;

    static constexpr int kMaxEnlaces = 8;
    static constexpr int64_t kMaxBytesEnlace = 32 * 1024 * 1024;
    static constexpr int32_t kMaxSegundosEnlace = 120;
};

// Reads one KML or KMZ file into out; nombre_lista names the waypoint lists it creates.
bool Lee_KMZ_KML(TContextoKML& ctx, const TStringNomFitx& fichero, const DString& nombre_lista,
                 TListaElementosIntercambio& out, DString& error);
// A Document or Folder: its placemarks, then its styles, then its folders.
bool Lee_Contenedor_KML(TContextoKML& ctx, TItemXML& nodo, TListaElementosIntercambio& out,
                        const DString& nombre_lista, DString& error);
// The tuples of a "coordinates" text, in WGS 84 degrees; altitudes none where the tuple has none.
bool Lee_Coordenadas_KML(const char* texto, std::vector<TPuntoGrados>& puntos, DString& error);
void Lee_Estilo_KML(TItemXML& nodo, TStyleKML& estilo);
bool Busca_Estilo_KML(const TContextoKML& ctx, const char* referencia, TStyleKML& estilo);
// One tuple "lon,lat[,alt]" of a position of the configured datum, in WGS 84 with 15 decimals.
void Coordenadas_KML(const TPuntoCoord& p, DString& texto);
// Writes the track as a KML document whose Document is named nombre_documento.
bool Escribe_Elementos_KML(TVolGPS& track, const TStringNomFitx& fichero, const char* nombre_documento,
                           DString& error, TMonitorProc* monitor);
