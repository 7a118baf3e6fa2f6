// TMapa: one opened map of any kind as an element of the data tree. It holds the names of its
// files, the calibration that ties image pixels to positions (tie points, projection, the two 3x3
// matrices), the outline in positions and in pixels, its display attributes and its open image.
// The calibration maths is in mapa_calibracion.cpp, the own calibration text in mapa_imp.cpp, the
// OziExplorer reader in mapa_ozi.cpp, loading and saving by kind and the field values in
// mapa_lee.cpp, the raster opening helpers in mapa_imagen.cpp, the layers of a hipermap, the content
// opening and the vector part in mapa_capas.cpp, the property fields, value lists, drops and context
// menu in mapa_campos.cpp, the binary map record in mapa_registro.cpp, the reading of a vector map
// file as the map's vector part in mapa_vectorial.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/dates/temps.h"
#include "base/files/nom_fitx.h"
#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "base/xml/item_xml.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/polyline/polilinea.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/punto_coord_e.h"
#include "maps/mapa/vectorial.h"

class TCamposXML;
class TConjuntoMapasVector;
class TDibIGformat;
class TFicheroKVX;
struct TPuntoRed;
class IMapaVectorial;
class TModeloRelieve;
class IFuenteTiles;
class TManagerTileList;
class TMonitorProc;
class TRectCoord;
class TVectorComandas;
class IDCcoord;
struct TRectIG;

// A point by its coordinates (the two-number constructor of vector2D is polar).
inline vector2D XY(double x, double y) {
    vector2D v;
    v.x = x;
    v.y = y;
    return v;
}

// Element types of maps.
constexpr int kTipoElementoMapa = 8;
constexpr int kTipoElementoRelieve = 6;
constexpr int kTipoElementoEntradaCatalogo = 21;

// Kind flags of a map.
constexpr int32_t kMapaRutable = 0x1;
constexpr int32_t kMapaCalculado = 0x2;
constexpr int32_t kMapaVectorial = 0x4;
constexpr int32_t kMapaRaster = 0x8;
constexpr int32_t kMapaRemoto = 0x40;
constexpr int32_t kMapaRedNoUsada = 0x200;
constexpr int32_t kMapaCarta = 0x400;

// The most tie points one calibration holds, and the deepest chain of "File" lines.
constexpr int kMaxPuntosUnion = 1000;
constexpr int kMaxAnidamientoFile = 8;

// One tie point: a pixel of the image and the position shown there.
struct TPuntoUnion {
    float px = -1.0f, py = -1.0f;
    TPuntoCoordE coord;
    double x = -1.0, y = -1.0;  // projected
    int32_t activo = 1;

    bool Valido() const { return activo != 0 && px >= -0.5f && py >= -0.5f; }
    // One "Point" line of an OziExplorer map file; false when it gives no usable point.
    bool Lee_Linea_OziExplorer(const DString& linea, const TProyeccion& proy, int datum, double factor);
};

using TPuntosUnion = std::vector<TPuntoUnion>;

// A zone read of a map around a position at one level of its image (TMapa::Lee_Zona): level 0 is
// full resolution, each further level halves it.
struct TParamsLeeZona {
    int nivel = 0;
    TPuntoCoord punto;
    TMonitorProc* monitor = nullptr;
    DString error;  // out
};

// One such zone worked out: the image's pixels and the size they are read at.
struct TZonaLeeZona {
    TRectIG zona;
    TRectIG destino;
    int nivel = 0;
};
class TVisorGrandesBitmaps;
// Reads the zone from the large-image source at once, as TMapa::Lee_Zona does: what the map's
// calibration gave is all it needs, so another thread may read while the map changes.
bool Lee_Zona_Fuente(TVisorGrandesBitmaps& fuente, const TZonaLeeZona& z, TMonitorProc* monitor, DString& error);

// The members every map and catalogue entry share.
class TChartBase : public TElementoGPS {
  public:
    TChartBase(int tipo, TElementoGPS* padre);
    ~TChartBase() override;
    TChartBase(const TChartBase&) = delete;
    TChartBase& operator=(const TChartBase&) = delete;

    virtual void Calcula_Tipo() {}

    TStringNomFitx fichero_imagen;
    TStringNomFitx fichero_vectorial;
    int32_t ancho = -1, alto = -1;
    int32_t datum = -1;
    TPuntosUnion puntos;
    TProyeccion proyeccion;
    std::unique_ptr<TProyeccion> proyeccion_vista;
    TPolilineaCoords poligono;
    std::vector<vector2D> poligono_pixels;
    bool poligono_propio = false;
    int32_t bits_pixel = 0;
    int32_t metodo = 0;
    double offset_x = 0, offset_y = 0;
    bool cabecera_vectorial = false;
    int32_t modo_coordenadas = 0;  // 1: the tie points carry projected coordinates
    int32_t tipo_mapa = 0;
    TTempsUTC fecha;
    bool visto = false;
    int32_t memoria_declarada = -1;
    bool remoto = false;
    TMatriz3 pixel_de_proy, proy_de_pixel;
    double error_calibracion = 0;
    bool mundo = false;
    std::unique_ptr<TItemXML> descripcion_imagen;
    DString texto_descripcion_imagen;
};

// Held by every change of a map set's lists and of a loaded map's parts (on the viewer's thread, which
// alone uses the sets). A look-up made from another thread (the road under a new fix, on the
// receiver's thread) takes it without waiting, so that no map it reads is freed or replaced under it.
std::recursive_mutex& Cerrojo_Cambios_Mapas();

class TMapa : public TChartBase {
  public:
    explicit TMapa(TElementoGPS* padre);
    ~TMapa() override;

    // ---- element operations --------------------------------------------------------------------
    bool IsFile() const override { return true; }
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    void Nom__Elemento(DString& texto) override;
    bool GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                     const char* opciones) override;
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool callado,
               const char* extra) override;
    bool Es_Vacio() const override;
    TStringNomFitx Get_Nom_Guardar_Como() override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& params) override;
    bool Incre_Extremos(TRectCoord& r) override;
    int TieneHijos() const override;
    int ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    bool NombreElemNatural() const override;
    bool Visible_Modificable() override { return true; }
    int PuedeCopiarCortarPegarBorrar() override { return 15; }
    bool LeeImagen(bool forzar, DString& error, TMonitorProc* monitor, const char* opciones) override;
    bool GetProyeccion(TProyeccion& p) override;
    bool Desplaza_Orden_hijo(TElementoGPS* hijo, int desplazamiento) override;
    bool Saca_Hijo(TElementoGPS& hijo) override;
    bool Busca_Elemento_GPS(const TElementoGPS& e) const override;
    void TeModifique(TeModifiqueParam* param) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Campo_Global_Editable(TEnumCampo campo) const override;
    bool Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString& error) override;
    bool Get_Lista_Campo(IDCcoord* dc, TEnumCampo campo, VectorP<TValCampo>& lista) override;
    bool Aceptas_Drag(TElementoGPS& e, bool copia) override;
    bool SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int v) override;
    bool Siguientes_Info(DString&, bool&, bool&) override { return false; }
    const char* StrForComparations() const override;
    unsigned int MemoriaUsada() override;
    // Nothing in 3D; with any style flag the outline, with flag 0x4 the map itself (pintado_mapa.cpp).
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;

    // ---- the map's own virtual operations ------------------------------------------------------
    void Calcula_Tipo() override;
    virtual bool Lee_Con_Imagen(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);
    virtual bool Contiene_Punto(const TPuntoCoord& p, float tolerancia);
    virtual bool Lee_Contenido(DString& error, TMonitorProc* monitor, const char* opciones, int pregunta);
    virtual TMapa* Get_Relieve() { return nullptr; }
    // The samples of an elevation element; none for a map and for an elevation element whose
    // samples cannot be read (maps/mapa/modelo_relieve.h).
    virtual TModeloRelieve* Modelo_Relieve() { return nullptr; }
    virtual bool Es_Entrada_Catalogo() const { return false; }
    // Snaps a position onto the routing network of the map's vector map (red_mapa.cpp); the radius
    // may shrink to the distance found.
    bool Busca_Tramo(const TPuntoCoord& p, float& radio, int flag, TPuntoRed& punto);

    // ---- kind, names, memory -------------------------------------------------------------------
    int32_t GetTipoMapa() const { return tipo_mapa; }
    bool Tiene_Vectorial() const { return vectorial != nullptr; }
    IMapaVectorial* Get_Vectorial() { return vectorial.get(); }
    // Made when absent and the vector file is an "mpvf" or "vmap" one; none without a vector factory.
    IMapaVectorial* Crea_Vectorial();
    // An image open here or in any map layer.
    bool Tiene_Imagen() const;
    // A hipermap: a layer set with at least one map layer.
    bool Tiene_Capas() const;
    void Actualiza_Rutable();
    // Frees the images and the tile list made over them.
    void Libera_Imagenes();
    void Vacia_Mapa();
    int32_t Memoria_Estimada() const;
    int64_t Memoria_Usada(bool completa);
    // The name of a file the map file refers to, as the map reads it.
    TStringNomFitx Ruta_Relativa(const TStringNomFitx& nombre) const;
    bool Ruta_Imagen(TStringNomFitx& out) const;
    bool Guarda_Como_IMP(const TStringNomFitx& fichero, DString& error);
    bool Lee_Carpeta_IMP(const TStringNomFitx& carpeta, DString& error);
    static bool Menor_Nombre(const TMapa& a, const TMapa& b);
    static bool Mismo_Nombre(const TMapa& a, const TMapa& b);
    bool Bits_Imagen();
    int Tipo_Fuente() const;
    // Whether the map must be painted with transparency.
    void Calcula_Necesita_Mezcla();

    // ---- calibration and transforms (mapa_calibracion.cpp) ------------------------------------
    bool Calcula_Proyecciones(DString& error);
    bool Calcula_Matrices();
    bool Coord_a_Proy(const TPuntoCoordE& c, vector2D& p, int dat) const;
    bool Proy_a_Pixel(const vector2D& p, vector2D& px) const;
    bool Coord_a_Pixel(const TPuntoCoord& c, vector2D& px, int dat) const;
    bool CoordE_a_Pixel(const TPuntoCoordE& c, vector2D& px, int dat) const;
    bool Pixel_a_Proy(const vector2D& px, vector2D& p) const;
    bool Proy_a_Coord(const vector2D& p, TPuntoCoordE& c, int dat) const;
    bool Pixel_a_Coord(const vector2D& px, TPuntoCoordE& c, int dat) const;
    bool RectPixel_a_RectCoord(const TRectIGd& r, TRectCoord& out, int dat) const;
    bool Esquinas(TPuntoCoordE out[4]) const;
    bool Puntos_Medios(TPuntoCoordE out[4]) const;
    float Pixels_Por_Metro(int nivel);
    float Metros_Por_Pixel();
    float Pixels_Por_Metro_En(int nivel, const TPuntoCoord* p);
    float Escala_En_Punto(const TPuntoCoord* p);
    bool Rect_Proyectado(TRectIGd& out);
    float Angulo_Rotacion() const;
    const TProyeccion& Get_Proyeccion_Vista() const {
        return proyeccion_vista ? *proyeccion_vista : proyeccion;
    }
    bool Calibra_Rectangulo(const TPuntoCoord& c1, const TPuntoCoord& c2, double w, double h,
                            const TProyeccion* proy);
    bool Calibra_Vectorial();
    void Comprueba_Mundo();
    bool Calcula_Error(DString& error);
    bool Lee_Prj(const TStringNomFitx& fichero, DString& error);
    void Poligono_Defecto();
    void Poligono_Coords_Desde_Pixels();
    void Poligono_Pixels_Desde_Coords();
    TPolilineaCoords* Get_Poligono(int flag);

    // ---- the own calibration text (mapa_imp.cpp) ----------------------------------------------
    bool Lee_IMP(const TStringNomFitx& fichero, DString& error, bool callado, const char* extra);
    // The sections of a text from its current line; in memory as a whole.
    bool Lee_IMP_Texto(const TStringNomFitx& fichero, const DString& texto, size_t& pos, DString& error,
                       bool& proy_conocida, bool callado, const char* extra);
    bool Lee_IMP_Datos(const TStringNomFitx& fichero, const DString& texto, DString& error,
                       bool& proy_conocida);
    bool Lee_Calibracion_PlugIn(const TStringNomFitx& fichero, DString& error, bool& proy_conocida);
    bool Completa_Calibracion(DString& error);
    void Graba_IMP_Texto(DString& salida, const TStringNomFitx& fichero);
    bool Guarda_IMP(const TStringNomFitx& fichero, DString& error);

    // ---- OziExplorer map files (mapa_ozi.cpp) -------------------------------------------------
    bool Lee_OziExplorer(const TStringNomFitx& fichero, DString& error);

    // ---- layers, content and vector part (mapa_capas.cpp) -------------------------------------
    // One layer from a file; a map or elevation model comes back through 'capa', a track or
    // waypoint layer does not.
    bool Crea_Capa_Hipermapa(const TStringNomFitx& fichero, int pregunta, const char* opciones,
                             DString& error, TMapa** capa);
    // The layers the map file's "HiperMapLayers" element lists.
    bool Lee_Capas_Hipermapa(const TItemXML& capas, int pregunta, const char* opciones, DString& error);
    bool Abre_Vectorial(DString& error, int pregunta, TMonitorProc* monitor, bool informa);
    // The map layer that is that element, or none.
    TMapa* Busca_Capa(const TElementoGPS* e);
    TConjuntoMapasVector* Get_Capas() { return capas_.get(); }
    TConjuntoMapasVector& Crea_Capas();

    // ---- the binary map record (mapa_registro.cpp) --------------------------------------------
    // Writes the record (version 12) with its map layers; the argument goes on to the layers.
    bool Guarda_Indice(TFicheroKVX& f, int argumento);
    // Reads one record, versions 9 to 12, its map layers included; the version goes into the file.
    bool Lee_IMP_Binario(TFicheroKVX& f, DString& error);

    // ---- a vector map file as the map (mapa_vectorial.cpp) ------------------------------------
    // Opens the file as the map's vector part and takes the map's name, kind, description, zoom
    // limit and calibration from it; the monitor goes to the vector part's opening.
    bool Lee_Mapa_Vectorial(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor);

    // ---- the raster image (mapa_imagen.cpp) ---------------------------------------------------
    bool Abre_Imagen_Raster(DString& error, int lento, TMonitorProc* monitor, const char* opciones);
    // Reads one cell's size of the image around the position at the level, at once, through its
    // large-image source: a cached source keeps the cells, a downloading one stores their tiles in
    // the disk cache. False without such a source, off the image or when the read fails.
    bool Lee_Zona(TParamsLeeZona& peticion);
    // The zone Lee_Zona reads for that position and level; false off the image or without a source.
    bool Zona_Lee_Zona(const TPuntoCoord& punto, int nivel, TZonaLeeZona& z);

    // ---- the tile list of a tiled image (mapa_teselas.cpp) ------------------------------------
    // The tile files of the open image as child elements, made on first use; none for an image
    // without tile levels.
    TManagerTileList* Get_Lista_Teselas();
    // Whether the open image has tile levels, so that the map lists its tiles.
    bool Tiene_Teselas() const;

    // ---- members ---------------------------------------------------------------------------------
    bool necesita_mezcla = false;
    int32_t color_transparente = -1;
    uint8_t tolerancia_transparente = 0;
    int32_t opacidad = 255;
    double periodo_recarga = 0;
    TTempsUTC ultima_apertura;
    TDibIGformat* imagen = nullptr;
    TDibIGformat* imagen_pintada = nullptr;
    bool excluido = false;
    bool abierto_automatico = false;  // opened by the viewer's automatic map choice
    float fraccion_cargada = 1.0f, valor_fuente = -1.0f;
    bool virtual_ = false;
    float max_zoom = -1.0f, min_zoom = -1.0f;
    float orientacion = -1.0f, orientacion_rango = -1.0f;
    DString titulo, descripcion;
    uint32_t ultimo_pintado = 0;
    bool aviso_pendiente = false;  // painted this frame: its icon record is still to be drawn
    int32_t nivel_forzado = -9999;
    float pixels_por_metro = -1.0f;
    std::unique_ptr<IMapaVectorial> vectorial;  // the vector part, none until the vector maps give one
    std::unique_ptr<TRegistroIcono> registro_icono;  // taken over from the vector part once it is open
    std::unique_ptr<TCamposXML> propiedades;          // the "<Properties>" of the map file
    // The "<Layers>" block the map file styled the vector part with, from its tag line to its closing
    // line, in CR LF lines: written back as it was read.
    DString bloque_capas;
    std::unique_ptr<TVectorComandas> comandas_extra;  // appended to the context menu
    int32_t reservados_registro[2] = {0, 0};          // kept from a binary record, read by nobody

  private:
    std::unique_ptr<IFuenteTiles> fuente_teselas_;
    std::unique_ptr<TManagerTileList> lista_teselas_;
    friend bool Abre_Vectorial_Pasos(TMapa& m, DString& error, TMonitorProc* monitor, bool informa);
    std::unique_ptr<TConjuntoMapasVector> capas_;
    bool Lee_IMP_Binario(TFicheroKVX& f, DString& error, int profundidad);
    bool Lee_IMP_Legado(const TStringNomFitx& fichero, const DString& texto, size_t pos, DString& error);
};

// One tie point of the map records: in text, the pixel x and y as one integer each and the position
// as a UTM point; in binary, the pixel as two doubles and the position, geographic when bit 0 of the
// flags is set, else UTM. False when the file ran short or held no number.
bool Lee_Punto_Calibracion_Texto(TPuntoUnion& p, TFicheroKVX& f, int version);
bool Lee_Punto_Calibracion_Binario(TPuntoUnion& p, TFicheroKVX& f, int version, int flags);

// The four corners of a rectangle as a quadrilateral, and the integer rectangle around one.
void Cuadrilatero_Desde_Rect(vector2D q[4], const TRectIG& r);
void Cuadrilatero_Rect_Entero(const vector2D q[4], TRectIG& out);
// A map's image rectangle enlarged by a margin, and back, through a drawing context.
bool Esquinas_Imagen_Margen(const TMapa& m, IDCcoord& dc, vector2D out[4], double margen);
bool Esquinas_a_Imagen(const TMapa& m, IDCcoord& dc, const vector2D in[4], vector2D out[4]);

// Decimals as the calibration text writes them: the integer part and n digits, cut, not rounded.
void Anyade_Decimal(DString& s, double v, int n);
