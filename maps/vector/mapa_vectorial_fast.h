// TMapaVectorialFast: one opened fast vector map file (".mpvf", ".vmap"), the vector part of a map
// entry. Its header, layers and level tables are read at open; its cells are read on demand
// through the engine-wide cell cache from the map file, which stays open with its own lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/numeric/matrices.h"
#include "base/threads/critical_section.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/rect_coord.h"
#include "maps/mapa/red_mapa.h"
#include "maps/mapa/vectorial.h"
#include "maps/raster/celdas.h"
#include "maps/vector/indice_vect.h"

class IDC_QuorvGPS;
class TCapasPolilineasMain;
class TCeldaMPVF;
class TDibIGformat;
class TStackBocaTunel;
class TBlockerCelda;
class TCacheTexturas;
class TFuenteTexturasVect;
class TTexturasRasterVect;
class TGeoCode;
class TPolilineaCoords;
class TDibVect;

// Kind flags of the nearest-feature search: the next single point, a feature by the geocode's
// search text, and roads only (features that carry a network link).
constexpr int kBuscaSoloCalles = 0x1;
constexpr int kBuscaPunto = 0x4;
constexpr int kBuscaNombre = 0x8;

// The progress of a ring search: cells done, cells to visit, and a request to stop.
struct TProgresoBusqueda {
    int32_t hechas = 0;
    int32_t total = 0;
    int32_t cancelar = 0;
};
class TDibVect;
class TMapaVectorialFast;

// The typed file of a vector map with the lock that every positioned read after the open holds.
class TFicheroThreaded : public TFicheroKVX {
  public:
    ~TFicheroThreaded() override;
    TCriticalSectionKVX cerrojo;
};

// Reads the routing section at the file's position (just after its length) into the map's
// networks; the routing library installs it. Until then, and for a section it refuses with a
// text, the map has no network.
using FuncionLeeRedes = IRedesMapa* (*)(TMapaVectorialFast& mapa, TFicheroThreaded& f, DString& error);
void Set_Lector_Redes(FuncionLeeRedes f);
FuncionLeeRedes Lector_Redes();

// Where the drawing tells a cell it cannot read (once per cell); the log only until one is set.
using FuncionAvisoCelda = void (*)(const char* texto);
void Set_Aviso_Celda(FuncionAvisoCelda f);

// Files above this many levels are refused.
constexpr int kMaxNivelesMPVF = 100;
// The highest file version read.
constexpr int kVersionMaxMPVF = 26;

class TLevelVectorialFast : public TCapaDeCeldas_BASE {
  public:
    TLevelVectorialFast(TMapaVectorialFast* mapa, int64_t offset, int32_t numero);
    // Removes the level's cells from the cell cache first.
    ~TLevelVectorialFast() override;

    // Reads the header once; false, with a text, for a header the file cannot hold.
    bool Lee_Cabecera(TFicheroKVX& f, int version, DString& error);
    // The cell of a position in the configured datum; false when outside the grid.
    bool Coord_a_Celda(const TPuntoCoord& p, int& columna, int& fila) const;
    // The cell of a map position.
    bool Mapa_a_Celda(double x, double y, int& columna, int& fila) const;

    int64_t offset = 0;
    int64_t tabla = 0;  // the cell table's start
    TMapaVectorialFast* mapa = nullptr;
    double marco[4] = {0, 0, 0, 0};
    int32_t numero = 0;  // position in the file's level table
    bool cabecera_leida = false;
    float umbral = 0;     // metres per pixel
    int32_t rejilla = 12;
    TMatriz3 matriz;      // map coordinates to grid coordinates
};

// A region name entry with its display name.
struct TNombreZonaMPVF {
    DString nombre;
    DString visible;
};

class TMapaVectorialFast : public IMapaVectorial, public TVectorialRed {
  public:
    explicit TMapaVectorialFast(TElementoGPS* padre);
    ~TMapaVectorialFast() override;

    // ---- the file (lectura_mpvf.cpp) -----------------------------------------------------------------
    // Opens the file; header-only mode stops before the levels. The map border, when the file has
    // a valid one, is appended to borde.
    bool Lee_MPVF(const TStringNomFitx& fichero, DString& error, bool solo_cabecera, TPolilineaCoords& borde,
                  TMonitorProc* monitor);
    // Reads one cell into celda (only its road shapes with solo_trazado); the caller holds the map
    // file's lock.
    bool Carga_Celda(TDibVect& celda, const TLevelVectorialFast& nivel, int fila, int columna,
                     bool solo_trazado = false);
    int Version_Celdas() const;
    static int Version_Celdas(int version_fichero);
    // Reads the region names again in the current language (under the map file's lock).
    void Relee_Nombres_Zonas();
    // The language index of the current user language; whether a code matched.
    bool Selecciona_Idioma();

    // ---- the seam -------------------------------------------------------------------------------------
    bool Carga_Estilos(const TStringNomFitx& fichero, DString& error) override;
    bool Abre(const TStringNomFitx& fichero, const TProyeccion& proyeccion, int datum, DString& error,
              TMonitorProc* monitor) override;
    bool Abre_Con_Borde(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, TPolilineaCoords& borde,
                        bool entrada_catalogo) override;
    bool Acepta_Datums() const override { return true; }
    float Metros_Por_Pixel(bool del_nivel) override;
    int Num_Niveles() const override { return niveles.Num_Elem(); }
    float Max_Zoom() const override;
    bool Tiene_Red() const override;
    // Bytes held: the network set, the address index's loaded data and the levels.
    unsigned int MemoriaUsada() override;
    int Num_Paises() const override { return nombres_zona.Num_Elem(); }
    const DString* Pais(int i) const override;
    const DString* Pais_Alternativo(int i) const override;
    void Lista_Capas(VectorP<TElementoGPS>& lista, bool opcion) override;

    bool Incre_Extremos(TRectCoord& r) override;
    bool GetProyeccion(TProyeccion& p) override;
    DString GetPathIcons() override;

    // ---- drawing (dibuja_vect.cpp) -------------------------------------------------------------------
    bool Pinta(IDC_QuorvGPS& vista, int modo, int flags, int32_t nivel_forzado) override;
    // Its areas are painted opaque over the map's own ground.
    bool Transparente() const override { return false; }
    // Draws the level chosen for the view (or from the selector when it is 0 or more); a negative
    // selector receives -(index + 1) of the level drawn.
    bool Dibuja(IDC_QuorvGPS& vista, int32_t& selector);
    bool Pinta_Nivel(TLevelVectorialFast& nivel, IDC_QuorvGPS& vista);
    int Pinta_Celda(TCeldaMPVF& celda, TLevelVectorialFast& nivel, IDC_QuorvGPS& vista, const TRectIGd& zona,
                    int pasada);
    // Pushes the cell's map-to-view transform when the view needs one (cached per view projection).
    bool Prepara_Transformacion(TCeldaMPVF& celda, IDC_QuorvGPS& vista, bool& empujada);
    // The cell's map-to-view transform, made once per view projection; null when none is needed.
    bool Transformacion_Celda(TCeldaMPVF& celda, IDC_QuorvGPS& vista, const TMatriz3*& m);
    TStackBocaTunel& Bocas();

    // ---- searches (busquedas_vect.cpp), on level 0 ----------------------------------------------------
    // The feature at or nearest to a position (within the tolerance, metres) into the geocode.
    bool Busca_Cercano(const TPuntoCoord& p, float radio, TGeoCode& g, int flags, float rumbo, float tolerancia);
    // With flag 0x10 the address index adds the city, street and house number of the position.
    bool GeoCode_En_Punto(const TPuntoCoord& p, int args, TGeoCode& g, float tolerancia, float rumbo = -1.0f) override;
    // POIs of a layer (11500: any under the POI group) by rings of cells around the position,
    // at most 50, in the candidate order; the count found.
    int Busca_POIs(const TPuntoCoord& p, int32_t categoria, VectorP<TGeoCode>& resultados, TProgresoBusqueda* progreso,
                   const char* exacto, int cuenta, bool lista_vacia);
    bool Busca_POIs_Anillo(const TPuntoCoord& p, int columna, int fila, int anillo, int32_t categoria,
                           VectorP<TGeoCode>& resultados, TProgresoBusqueda* progreso, const char* exacto);
    // Each result from desde on with a layer takes that layer's icon.
    void Pon_Iconos_GeoCodes(VectorP<TGeoCode>& r, int desde);
    // A POI by its exact name near a position.
    bool Busca_Por_Nombre(const TPuntoCoord& centro, const char* nombre, TPuntoCoord& out);
    void Busca_Elementos_Capa(const TPuntoCoord& p, int capa, const DString& filtro, VectorP<TElementoGPS>& lista,
                              int max, int flags) override;
    // The feature a tap selects, from cells drawing has cached: Vertice = level | feature << 8,
    // Segmento = column | row << 16.
    bool Busca_Objeto_Cercano(const TPuntoCoord& p, TBusquedaPuntoCercano& b, float radio, float tolerancia) override;
    bool Posicion_Mapa(const TPuntoCoord& p, double& x, double& y) const;
    bool Coordenada_Mapa(double x, double y, TPuntoCoord& c) const;

    // ---- network links (network/enlaces_vect.cpp) ------------------------------------------------------
    // The first feature of the cell from desde on that carries the link (its low 24 bits); -1 none.
    static int Busca_Registro_Enlace(const TDibVect& celda, uint32_t enlace, int desde);
    // One feature as a polyline in the map's datum: its points, name (in the default code page),
    // layer, kind (4 line, 3 area, 9 point) and one-way flag.
    void Polilinea_Registro(const TDibVect& celda, int registro, TPolilineaCoords& out) const;
    // The link's pieces on a level, joined, into out (emptied first). Mode 2 seeds every cell of the
    // box of a and b (at most 64); the other modes start at a's cell, which must hold the link, as
    // must the first cell when primera_celda is set. Cells are followed where pieces end at edges.
    bool Geometria_Enlace(int nivel, const TPuntoCoord& a, const TPuntoCoord& b, uint32_t enlace,
                          TPolilineaCoords& out, bool primera_celda, int modo);
    // The cell of a level that holds a position; false outside the level or when it cannot be read.
    bool Celda_Nivel(int nivel, const TPuntoCoord& p, int& columna, int& fila);
    // The link of the road feature nearest to a position on level 0 (tolerance in metres, at least
    // 2); 0xFFFFFF for none.
    uint32_t Enlace_En_Punto(const TPuntoCoord& p, float tolerancia, float escala);
    // The road feature nearest to a position, and where the position lands on the first network's
    // arcs of its link within the squared distance.
    bool Busca_Enlace(const TPuntoCoord& p, float radio, TPuntoEnRed& r);

    // ---- the element (elemento_vect.cpp) --------------------------------------------------------------
    // The hint of a feature: a = level | feature << 8, b = column | row << 16 (a cached cell).
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    // The feature under the pointer (the record's packed values) drawn highlighted.
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;
    bool Pinta_Seleccion(IDC_QuorvGPS& vista, const TTElementoGPS_Sels& sel);
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    bool Modificado() const override { return false; }
    void TeModifique(TeModifiqueParam*) override {}
    int TieneHijos() const override { return 1; }
    bool Cambia_Idioma() override;
    void Refresca() override;

    // The nominal resolution raised to 0.45; the largest drawing resolution.
    float Resolucion_Nominal() const;
    float Escala_Maxima() const;
    TCapasPolilineasMain* Capas_Mapa() const { return capas; }

    // ---- what the map set's mix rules ask ---------------------------------------------------------
    // The map's first network when it holds data; the map declares no product, so rules match it
    // by its type.
    IRedMapa* Red_En_Punto(const TPuntoCoord&, float&) override;
    IRedesMapa* Redes() override { return redes.get(); }
    bool Datos_Producto(int32_t& numero, DString&, DString&) override {
        numero = 0;
        return false;
    }
    TCapasPolilineas* Capas() override;
    TFicheroThreaded& Fichero() { return fichero_mapa; }
    TLevelVectorialFast* Nivel(int i) { return niveles.Hay_Elem(i) ? niveles.Elem(i) : nullptr; }
    // The largest number of cell failures logged and reported per run.
    static int Fallos_Celdas();
    static void Reinicia_Fallos_Celdas();

    // ---- what the file gives ---------------------------------------------------------------------------
    DString titulo;
    int32_t version = 0;
    TProyeccion proyeccion;
    TRectCoord rect;         // geographic corners in the configured datum
    double marco[4] = {0, 0, 0, 0};
    double escala = 0;       // metres per pixel as stored
    int32_t codepage = 0;
    int32_t tipo_celdas = 0;
    int32_t conjunto_capas = 0, revision_capas = 0;
    Vector<DString> idiomas{5, 5};
    uint8_t indice_idioma = 0;
    Vector<TNombreZonaMPVF> nombres_zona{4, 4};
    int32_t pos_nombres = -1;
    bool con_nombres = false;
    DString paquete_iconos;
    TStringNomFitx path_iconos;
    int32_t id_mapa = -1;
    DString texto_id;
    TTempsUTC fecha;
    double valor_fecha = 0;
    DString texto_fecha;
    std::atomic<bool> contenido_3d{false};
    // The building textures of the 3D view (not owned; none by default): the source of panels and
    // untextured-id roofs, the cache of roofs by their texture ids and the slot offset it adds.
    TFuenteTexturasVect* fuente_texturas = nullptr;
    TCacheTexturas* cache_texturas = nullptr;
    int32_t desplazamiento_texturas = 0;
    std::unique_ptr<TDibIGformat> raster;
    // The companion raster's tiles, the roofs' texture source where no other is set.
    std::unique_ptr<TTexturasRasterVect> texturas_raster;
    int32_t primer_nivel = 0;
    VectorP<TLevelVectorialFast> niveles{10, 10, true};

    // The 3D view's landmark callback: the model the cell names, read from the map's folder at
    // every drawing, drawn at the cell's grid position with scale 1.
    static void Pinta_Objeto_3D(void* mapa, IDC_QuorvGPS& v, const char* modelo, int16_t x, int16_t y,
                                int16_t z);

  private:
    bool Lee_Nombres_Zonas(TFicheroKVX& f);
    bool Lee_Borde(TFicheroKVX& f, TPolilineaCoords& borde, DString& error);
    bool Borde_Borders_Dat(TPolilineaCoords& borde, DString& error);
    bool Lee_Paquete_Iconos(TFicheroKVX& f, bool copiar, DString& error);
    bool Lee_Bloque_Cabecera(TFicheroKVX& f, DString& error);

    // The level with its header read; null when it cannot be read.
    TLevelVectorialFast* Nivel_Leido(int i);
    TCeldaMPVF* Celda_Busqueda(int fila, int columna, TBlockerCelda& b, bool leer);
    // The cached cell and record of a search's packed values; null when either is gone.
    TCeldaMPVF* Celda_Seleccion(int64_t a, int64_t b, TBlockerCelda& bl, int& registro);
    void Rellena_GeoCode(TDibVect& d, int registro, float posicion, const double* cercano, TGeoCode& g, bool con_capa);
    bool Celda_Fallida(const TLevelVectorialFast& nivel, int fila, int columna);
    void Marca_Celda_Fallida(const TLevelVectorialFast& nivel, int fila, int columna);

    TCapasPolilineasMain* capas = nullptr;
    TFicheroThreaded fichero_mapa;
    std::unique_ptr<TStackBocaTunel> bocas_;
    std::mutex fallidas_cerrojo_;
    std::set<std::tuple<int, int, int>> fallidas_;

  public:
    // Read from the map file on demand: released before the file closes.
    std::unique_ptr<IRedesMapa> redes;

    // ---- the address index (geocoder_vect.cpp) ------------------------------------------------------
    bool Tiene_Geocoder() const override { return indice != nullptr; }
    bool Geocoder_Con_Datos() const override;
    const char16_t* Teclado() const override;
    void Limpia_Cache_Geocode() override;
    // The query's texts in the map's code page, the index's search, the results back in the
    // program's; 0 for a country the map does not list. With a search text and flag 1 each result
    // is placed on the map's feature of that text near it; otherwise it takes the map's name.
    int Busca_GeoCode(TPeticionGeoCode& peticion, int args) override;
    std::unique_ptr<IIndiceGeoCodes> indice;
};
