// Tdem: one regular elevation grid as an element of the data tree (element type 23): its header
// (size, sample width, byte order, no-data value), its georeference (projection, datum, corners,
// cell sizes), its samples read through the picture reader, altitude queries with interpolation,
// the coverage test, the record the map catalogue keeps of it, and the map element that shows it
// coloured. Grids are CDEM files (the raster container whose metadata text is "header|projection")
// or files of a data plug-in's raster elevation type, whose source answers the same text.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/vectores.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/rect_coord.h"

class TDibIG;
class TDibIGformat;
class TVisorQuorvGPSFormat;
class TVisorGrandesBitmaps;
class TFicheroKVX;
class TFiltroDibDem;
class TMapa;
class TPuntoCoord;

constexpr int kTipoElementoDem = 23;
constexpr int32_t kVersionIndiceDem = 3;
// The sample value that means "not read" (a cell not loaded, a point off the grid).
constexpr int kMuestraAusente = -32767;

// Interpolation kinds of Altura_Interpolada.
constexpr int kDemBilineal = 0, kDemTriangulo1 = 1, kDemTriangulo2 = 2, kDemMaximoTriangulos = 3, kDemCercano = 4;

// The last cell's four samples, kept between the points of one zone read.
struct TCacheMuestrasDem {
    const void* dem = nullptr;
    int32_t columna = -1, fila = -1;
    float s[4] = {0, 0, 0, 0};
};

class Tdem : public TElementoGPS {
  public:
    explicit Tdem(TElementoGPS* padre, TMapa* mapa = nullptr);
    ~Tdem() override;
    Tdem(const Tdem&) = delete;
    Tdem& operator=(const Tdem&) = delete;

    bool IsFile() const override { return true; }
    bool Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) override;
    // Options "/nobits" (header only) and "/nofilter" (no coloured map).
    bool LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
               const char* opciones) override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) override;
    bool Incre_Extremos(TRectCoord& r) override;
    bool Incre_Extremos2(TRectCoordProy& r) override;
    TDibIGyMask* GetIcon(int& indice, TStringNomFitx& fichero) override;
    void Obten_Campos_Props(TCampos& campos) override;
    bool Visible_Modificable() override { return true; }
    bool BitsLoaded() override;
    bool OpenBits(DString& error, TMonitorProc* monitor, const char* opciones) override;
    void CloseBits() override;

    // The whole file (full) or its header only.
    bool Lee_Fichero(const TStringNomFitx& fichero, DString& error, bool completo);
    // The header only: the catalogue's scan.
    bool Lee_Cabecera(const TStringNomFitx& fichero, DString& error) { return Lee_Fichero(fichero, error, false); }
    void Reset();

    // A header text (keyword .hdr form) and a keyword projection text.
    bool Lee_Cabecera_HDR(const DString& texto, DString& error);
    bool Lee_Proyeccion(const DString& texto, DString& error);
    // The metadata text "header|projection" of a CDEM file.
    bool Lee_Metadatos(const DString& texto, DString& error);

    // ---- altitudes ------------------------------------------------------------------------------
    float Altura_Coord(const TPuntoCoord& c, int tipo, float defecto, int* estado);
    float Altura_Interpolada(const vector2D& p, int tipo, float defecto, int resolucion, int* estado,
                             TCacheMuestrasDem* cache = nullptr);
    float Muestra(int columna, int fila, int resolucion, int* estado);
    bool Cubre(const vector2D& p, bool una_celda, bool con_datos);
    bool Cubre_Coord(const TPuntoCoord& c, bool una_celda, bool con_datos);
    bool Rango_Alturas(const TRectCoord& r, float& minimo, float& maximo);
    // Samples a model zone: each point of the grid's projection by Altura_Interpolada with the
    // level as resolution; -32767 where nothing is read. incompleta tells of a missing sample.
    bool Lee_Alturas_Zona(const vector2D* puntos, int n, int nivel, int tipo, int16_t* alturas, bool& incompleta,
                          TCacheMuestrasDem* cache);

    // ---- positions ------------------------------------------------------------------------------
    vector2D Celda_a_Proy(double columna, double fila) const;
    bool Celda_a_Coord(int columna, int fila, TPuntoCoord& c) const;
    void Proy_a_Celda(double x, double y, float& columna, float& fila) const;
    bool Coord_a_Proy(const TPuntoCoord& c, vector2D& p) const;
    bool Rango_Celdas(const TRectCoord& r, TRectIG& celdas, bool limita) const;
    // Cells per metre: 1 / mean cell size, 0 when that is not above 0.0001.
    double Escala() const;
    int64_t Tamanyo_Datos() const { return int64_t(bytes_fila) * filas; }
    static bool Menor_Nombre(const Tdem& a, const Tdem& b);

    // ---- the catalogue --------------------------------------------------------------------------
    bool Gravate_Indice(TFicheroKVX& f) const;
    // Versions 1 to 3; false for another version, a short record or an unknown datum.
    bool Lee_Indice(TFicheroKVX& f, DString& error);
    // The cell size in projected units (the cell width), and its inverse (0 below 0.0001).
    double Tamanyo_Celda() const { return celda_x; }
    double Resolucion() const;
    int64_t Celdas() const { return int64_t(columnas) * int64_t(filas); }
    // Whether the extent holds the position (given in the working datum).
    bool Cubre_Punto(const TPuntoCoord& p) const;

    // ---- the map element that shows the grid ----------------------------------------------------
    void Genera_Calibracion(TMapa& mapa);
    void Crea_Mapa_Color(bool refresca, TMonitorProc* monitor);
    void Reinicia_Filtro();
    TMapa* Mapa() const { return mapa_; }

    int32_t bytes_muestra = 0;
    int32_t filas = 0, columnas = 0;
    int32_t bytes_fila = 0;
    TProyeccion proyeccion;
    double x_izquierda = 0, y_arriba = 0, x_derecha = 0, y_abajo = 0;
    TRectCoord rectangulo;  // in the configured datum
    vector2D esquina1, esquina2;  // projected upper-left and lower-right sample centres
    bool esquinas_validas = false;
    TRectIGd limites;  // projected
    float celda_x = 1.0f, celda_y = 1.0f;  // XDIM, YDIM
    int32_t bandas = 1;
    bool lsb_primero = false;
    double celda_metros = 5000.0;  // the mean cell side in metres
    int32_t datum = -1;
    int32_t sin_datos = -9999;
    int32_t id1 = 0, id2 = 0;  // the reserved values of the catalogue record

  private:
    bool Lee_CDEM(const TStringNomFitx& fichero, DString& error, bool completo);
    bool Lee_PlugIn(const TStringNomFitx& fichero, DString& error, bool completo);
    bool Prepara_Esquinas(DString& error);
    void Pon_Limites();
    void Actualiza_Rectangulo();
    void Calcula_Limites();
    int Lee_Muestra_Bruta(int columna, int fila);

    // The last cells read, most recent first: a point costs at most one cell read.
    struct TCeldaLeida {
        int32_t columna = -1, fila = -1;
        std::shared_ptr<TDibIG> dib;
    };
    static constexpr size_t kCeldasGuardadas = 16;
    std::vector<TCeldaLeida> celdas_;

    TMapa* mapa_ = nullptr;  // the map given, or mapa_propio_
    std::unique_ptr<TMapa> mapa_propio_;  // made by Crea_Mapa_Color for a grid given no map
    std::shared_ptr<TFiltroDibDem> filtro_;  // shared with the image's loaders
    std::unique_ptr<TVisorQuorvGPSFormat> lector_;
    // A plug-in's grid: its raster source, read in cells of kCeldaPlugIn samples.
    std::shared_ptr<TVisorGrandesBitmaps> fuente_plugin_;
    std::recursive_mutex lector_lock_;  // the reader's strip is one per reader
};
