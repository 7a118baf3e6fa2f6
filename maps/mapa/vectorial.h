// IMapaVectorial: what the map element asks of its vector part. The vector maps themselves sit
// above the maps library and install their factory; until then no vector part is ever made, and a
// map with a vector file opens its image alone.
#pragma once
#include <cstdint>
#include <memory>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/punto_coord.h"
#include "graphics/bitmaps/dib_ig.h"

class IDC_QuorvGPS;
class IDCcoord;
class TGeoCode;
class TMapa;
class TMonitorProc;
class TPolilineaCoords;
class TProyeccion;
class TPuntoCoord;
class TTElementoGPS_Sels;
struct TBusquedaPuntoCercano;
struct TParamsSubTDib;

// An address search: the country (empty: the default one), the name of the map to ask first
// (empty: none), and the query geocode with its result list (owned by the caller), the search
// flags, the most results to list, the letters that may follow the typed text (filled) and the
// position distances are measured from. Without a query, the text is read as "city|street|number".
struct TPeticionGeoCode {
    DString pais;
    DString mapa;
    DString texto;
    TGeoCode* consulta = nullptr;
    VectorP<TGeoCode>* resultados = nullptr;
    int flags = 0;
    int limite = 10;
    DString siguientes;
    TPuntoCoord referencia;
};

// The mark a vector map leaves in the view's bottom-left corner: its bitmap (flag 0x2) and, to the
// bitmap's right, its text (flag 0x4); a printer uses its own flags.
struct TRegistroIcono {
    uint32_t flags_pantalla = 0;
    uint32_t flags_impresora = 0;
    DString texto;
    std::unique_ptr<TDibIG> bitmap;
};

class IMapaVectorial : public TElementoGPS {
  public:
    IMapaVectorial(int tipo, TElementoGPS* padre) : TElementoGPS(tipo, padre) {}

    // Loads a style file (".clay") before the map opens; false, with a text or without, when it fails.
    virtual bool Carga_Estilos(const TStringNomFitx& fichero, DString& error) = 0;
    // A class that loads its styles only after opening says so (MPVF maps never do).
    virtual bool Estilos_Tras_Abrir() const { return false; }
    // Opens the file in the map's calibration projection and datum.
    virtual bool Abre(const TStringNomFitx& fichero, const TProyeccion& proyeccion, int datum, DString& error,
                      TMonitorProc* monitor) = 0;
    // Opens the file as a map of its own (the map takes its name, kind and calibration from it). It
    // may fill the map's border polygon; a catalogue entry asks for less than an open map. A class
    // that cannot open files so fails with "Format not supported: " and the name.
    virtual bool Abre_Con_Borde(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                                TPolilineaCoords& borde, bool entrada_catalogo);
    // It draws in any working datum, so that its own datum need not be the working one.
    virtual bool Acepta_Datums() const { return false; }
    // Metres per view pixel at its own scale (of the current level when asked); 0 when it has none.
    // Its extent is the element's Incre_Extremos, its projection the element's GetProyeccion.
    virtual float Metros_Por_Pixel(bool /*del_nivel*/) { return 0.0f; }
    // The map may be opened without asking the user anything (MPVF maps always may).
    virtual bool Sin_Preguntas() const { return true; }
    virtual int Num_Niveles() const { return 0; }
    // Its own maximum zoom level, view pixels per metre; -1 for none.
    virtual float Max_Zoom() const { return -1.0f; }
    // A routing network that holds data.
    virtual bool Tiene_Red() const { return false; }

    // Paints into the view with the map's forced level; false when nothing was drawn.
    virtual bool Pinta(IDC_QuorvGPS& /*vista*/, int /*modo*/, int /*flags*/, int32_t /*nivel_forzado*/) {
        return false;
    }
    // Its paint object draws with transparency, so that rasters below it stay visible.
    virtual bool Transparente() const { return false; }
    // The nearest object to a position within the radius (metres), on the level drawn at the
    // tolerance (the view's metres per pixel); the object found is left in the record's Vertice
    // and Segmento, -1 when none.
    virtual bool Busca_Objeto_Cercano(const TPuntoCoord&, TBusquedaPuntoCercano&, float /*radio*/,
                                      float /*tolerancia*/) {
        return false;
    }
    virtual bool Tiene_Geocoder() const { return false; }
    virtual bool Geocoder_Con_Datos() const { return false; }
    // The country names its routing network covers, each in its own code page.
    virtual int Num_Paises() const { return 0; }
    virtual const DString* Pais(int) const { return nullptr; }
    // The country's other name (its local or short form); null when it has none.
    virtual const DString* Pais_Alternativo(int) const { return nullptr; }
    // The on-screen keyboard its address search asks for (the layouts of a language file's
    // keyboard text); null when it names none.
    virtual const char16_t* Teclado() const { return nullptr; }
    virtual void Limpia_Cache_Geocode() {}
    // After a language change: takes the names of the new language where it has them; whether a
    // name of that language was there.
    virtual bool Cambia_Idioma() { return false; }
    virtual void Refresca() {}
    // Adds its layers to an element list (opcion: bit 0x10 of the caller's flags).
    virtual void Lista_Capas(VectorP<TElementoGPS>&, bool /*opcion*/) {}
    // Objects of a layer near a position, at most max, into the list.
    virtual void Busca_Elementos_Capa(const TPuntoCoord&, int /*capa*/, const DString& /*filtro*/,
                                      VectorP<TElementoGPS>&, int /*max*/, int /*flags*/) {}
    // The address at a position; a heading in radians (-1: none) prefers the road that runs along it.
    virtual bool GeoCode_En_Punto(const TPuntoCoord&, int /*args*/, TGeoCode&, float /*tolerancia*/,
                                  float /*rumbo*/ = -1.0f) {
        return false;
    }
    // Above 0: the number of results found.
    virtual int Busca_GeoCode(TPeticionGeoCode&, int /*args*/) { return 0; }

    int32_t tipo_mapa = 0;              // its kind value, which the map takes once it is open
    bool necesita_calibracion = false;  // the file carries no calibration: the map makes one
    TStringNomFitx fichero;             // the file it opened, as the map named it
    int32_t datum = -1;                 // the datum of its positions; -1 until a file is open
    bool cabecera = false;              // the header flag of its file, which the map copies
    DString descripcion;                // the description of its file
    // Handed over to the map once it is open.
    std::unique_ptr<TRegistroIcono> registro_icono;
};

// Makes the vector part of a map (the map is its parent); none while no vector map is installed.
using FuncionCreaVectorial = IMapaVectorial* (*)(TMapa& mapa);
void Set_Creador_Vectorial(FuncionCreaVectorial f);
FuncionCreaVectorial Creador_Vectorial();
// The bytes the vector maps' shared cell cache holds; 0 while no vector map is installed.
using FuncionMemoriaVectorial = int64_t (*)();
void Set_Memoria_Cache_Vectorial(FuncionMemoriaVectorial f);
int64_t Memoria_Cache_Vectorial();
