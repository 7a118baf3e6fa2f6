// TPolilineaCoords: the element that holds a line or area of positions (route road geometry, the
// lines and areas of vector maps and layers, map outlines, coverage polygons). It keeps its points
// in the working datum, their bounding box, the length and a cumulative-distance table, a kind that
// says how it is drawn, an optional split into parts (rings) and optional style and label records.
// Its projected-point cache, the nearest-point search (polilinea_cache.cpp) and the painting
// (polilinea_pinta.cpp) work on one projection at a time.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/numeric/vectores.h"
#include "elements/capas/capa_polilineas.h"
#include "elements/capas/estilo_polilinea.h"
#include "elements/model/elemento_gps.h"
#include "geodesy/punto_coord.h"
#include "geodesy/rect_coord.h"
#include "graphics/colors/color_ig.h"

class IDCcoord;
class TDibIG;
class TCriticalSectionKVX;
class TFicheroKVX;
class TRuta;

// Kinds of polyline.
constexpr uint8_t POLI_AREA = 3;           // polygon, rings allowed
constexpr uint8_t POLI_RUTA = 4;           // road geometry of a route
constexpr uint8_t POLI_CUADRILATEROS = 5;  // groups of four points
constexpr uint8_t POLI_CERRADA = 6;        // closed outline

// The label font: the face name is not owned.
struct TEtiquetaPolilinea {
    const char* Fuente = nullptr;
    int16_t Tam_Metros = 0;
    int16_t Angulo = 0;
    uint8_t Flags = 0;
};

// Sizes of the consecutive parts (rings) the points divide into.
struct TPartesPolilinea {
    std::vector<int32_t> Tamanyos;
    bool Automatico = false;
    int Num() const { return static_cast<int>(Tamanyos.size()); }
};

// The query and answer of a nearest-point search, on a polyline or on a leg of a track or route.
struct TBusquedaPuntoCercano {
    enum : uint32_t {
        VERTICES = 1,
        SEGMENTOS = 2,
        PUNTO = 4,
        DISTANCIA = 8,
        // The same bit, read two ways: segments only when no vertex was found, and the direction
        // of the line ahead of the result (the legs of tracks and routes).
        SEGMENTOS_SIN_VERTICE = 16,
        DIRECCION = 16,
    };
    uint16_t Id_Proyeccion = 0;  // 0 searches in degrees (a leg search: in the line's own projection)
    uint32_t Flags = 0;
    float Radio = -1.0f;          // metres; negative is 10 m
    float Radio_Grados = -1.0f;
    float Radio2 = 0;             // the working radius squared
    float Longitud_Rumbo = 100.0f;  // the look-ahead; above 1: the bearing is measured from the start
    float Rumbo_Referencia = -1.0f;  // radians; negative: none (read by the leg searches)
    bool Encontrado = false;
    int32_t Vertice = -1;
    int32_t Segmento = -1;        // the point count for the closing segment of a closed line
    TPuntoCoord Punto;
    float Distancia_Recorrida = 0;
    float Rumbo = -1.0f;
    // A leg search that tests its points against the reference direction clears this when none
    // nearby matched it; the other searches leave it set.
    bool Rumbo_Coincide = true;

    void Prepara_Radio();
};

class TPolilineaCoords : public TElementoGPS {
  public:
    explicit TPolilineaCoords(TElementoGPS* padre = nullptr);
    ~TPolilineaCoords() override;
    TPolilineaCoords(const TPolilineaCoords&) = delete;
    TPolilineaCoords& operator=(const TPolilineaCoords&) = delete;

    // ---- element operations ----------------------------------------------------------------------
    void Nom__Elemento(DString& texto) override;
    void Hint_Elemento(DString& texto, int64_t a, TPuntoCoord* p, int64_t b) override;
    void Vacia() override;
    bool Valida(DString& error) override;
    void Cambia_Datums_Todo(int de, int a) override;
    bool Incre_Extremos(TRectCoord& r) override;
    bool Incre_Extremos2(TRectCoordProy& r) override;
    void ApoyaSuelo(TAltServer& alt, int* n) override;
    void TeModifique(TeModifiqueParam* param) override;
    unsigned int MemoriaUsada() override;
    void Pinta_Elemento(IDCcoord& dc, TParamsSubTDib* params, TTElementoGPS_Sels* sels) override;

    // ---- records and copies ----------------------------------------------------------------------
    TEstiloPolilinea* Get_Estilo();
    TEtiquetaPolilinea* Get_Etiqueta();
    const TEstiloPolilinea* Estilo_Propio() const { return estilo_; }
    const TEtiquetaPolilinea* Etiqueta_Propia() const { return etiqueta_; }
    TPartesPolilinea* Partes() { return partes_; }
    const TPartesPolilinea* Partes() const { return partes_; }
    // Sets the sizes of the parts (none drops the list).
    void Set_Partes(const std::vector<int32_t>& tamanyos, bool automatico);
    void Copia_Propiedades(const TPolilineaCoords& o);
    void Copia_Tramo(const TPolilineaCoords& o, int primero, int ultimo);
    void Copia_De(const TPolilineaCoords& o) { Copia_Tramo(o, -1, -1); }

    // ---- points ----------------------------------------------------------------------------------
    int Num_Puntos() const { return puntos_.Num_Elem(); }
    // Contiguous: the points are always held in one block.
    const TPuntoCoord* Puntos() const { return puntos_.Num_Elem() ? &puntos_[0] : nullptr; }
    TPuntoCoord& Punto(int i) { return puntos_[i]; }
    const TPuntoCoord& Punto(int i) const { return puntos_[i]; }
    // Replaces the points (the cache emptied, the bounds recomputed).
    void Set_Puntos(const TPuntoCoord* p, int n);
    void Anyade_Punto(const TPuntoCoord& p);

    // ---- geometry --------------------------------------------------------------------------------
    void Recalcula_Extremos();
    const TRectInternos& Extremos() const { return extremos_; }
    void Calcula_Longitud();
    float Longitud() const { return longitud_; }
    void Calcula_Distancias(uint16_t id_proyeccion);
    const VectorQ<float>* Distancias() const { return distancias_; }
    double Distancia_Entre(int i, int j) const;
    bool Punto_a_Fraccion(double fraccion, TPuntoCoord& out);
    bool Punto_Rumbo_a_Distancia(double a, TPuntoCoord& out, float& rumbo, const TPuntoCoord* antes,
                                 const TPuntoCoord* despues);
    float Rumbo_Extremo(bool final, float longitud);
    float Altitud() const;
    // The name with "| |" made "|" and every "|" a line break: the hint's and the label's text.
    void Texto_Lineas_Nombre(DString& texto) const;
    bool Contiene(const TPuntoCoord& p);
    void Extrae_Tramo(TPolilineaCoords& otra, double desde, double hasta);
    void Calcula_Partes();

    // ---- editing ---------------------------------------------------------------------------------
    void Invierte();
    void Anyade_Puntos(const TPolilineaCoords& otra);
    void Antepone_Puntos(const TPolilineaCoords& otra);
    bool Empalma(const TPolilineaCoords* otra, int n);
    // The positions of the waypoints of an element that holds a waypoint list, in order (compiled
    // into the waypoint library, which holds the lists). False when the element holds none.
    bool Desde_Balizas(const TElementoGPS& lista);
    // The route from this line (compiled into the tracks library, which holds the routes): emptied,
    // then a "Start" and an "End" point at its ends, line width 5, and a copy of the line as the road
    // geometry of its one leg. False, the route untouched, for fewer than 2 points.
    bool A_Ruta(TRuta& ruta) const;
    // The route's points appended in order, each followed by the road geometry of its leg when it
    // has one; the route's colour and width as the line's style, the kind a route's road geometry.
    // False, the line untouched, for a route of fewer than 2 points.
    bool Desde_Ruta(const TRuta& ruta);

    // ---- binary stream ---------------------------------------------------------------------------
    bool Guarda_Binario(TFicheroKVX& f, bool geografico) const;
    // A count the rest of the stream cannot hold, or a short stream, is an error (the points as
    // they were before).
    bool Lee_Binario(TFicheroKVX& f, bool geografico);

    // ---- projection cache and search (polilinea_cache.cpp) ---------------------------------------
    bool Proyecta(uint16_t id, bool grados);
    uint16_t Id_Cache() const { return id_cache_; }
    bool Cache_Fallida() const { return cache_fallida_ != 0; }
    int Num_Cache() const { return cache_.Num_Elem(); }
    void Vacia_Cache();
    bool Get_Punto_2D(int i, vector2D& out, bool cache) const;
    bool Get_Punto_3D(int i, vector3D& out, bool cache) const;
    bool Busca_Cercano(const TPuntoCoord& p, TBusquedaPuntoCercano& b);
    bool Busca_Cercano_Proy(const vector2D& q, TBusquedaPuntoCercano& b);

    // ---- painting (polilinea_pinta.cpp) ----------------------------------------------------------
    enum {
        PINTA_NORMAL = 0,
        PINTA_SELECCIONADA = 1,
        PINTA_MARCADA = 2,
        PINTA_PASO_SELECCIONADA = 23,
        PINTA_COBERTURA = 24,
        PINTA_FLECHA = 25,
    };
    bool Visible_Escala(IDCcoord& dc) const;
    bool Pinta_Polilinea(IDCcoord& dc, int modo, const TEstiloPolilinea* sobre, bool proyecta);
    bool Pinta_Area(IDCcoord& dc, const TEstiloPolilinea* sobre, int modo);
    // The point step and the screen points of the last line painted: the decimation at a glance.
    int Ultimo_Paso() const { return ultimo_paso_; }
    int Ultima_Cuenta() const { return ultima_cuenta_; }

    // ---- members ---------------------------------------------------------------------------------
    uint8_t Tipo_Polilinea = 0;
    TCapaPolilineas* Capa = nullptr;  // not owned
    int8_t Direccion = 0;
    uint8_t Modo_Stream = 0;  // 2: an int32 after each point in streams above version 20
    // Set and read by their owners only; initialised and copied here.
    void* Propietario_Ptr = nullptr;
    uint8_t Propietario_Byte = 255;
    int32_t Propietario_Int = -1;

  private:
    friend struct TAccesoCachePolilinea;
    void Reemplaza_Puntos(const TPuntoCoord* a, int na, const TPuntoCoord* b, int nb);
    void Vacia_Distancias_Tabla(int n);
    // A ring's screen points for painting (polilinea_pinta.cpp).
    bool Pinta_Un_Punto(IDCcoord& dc, int modo, const TEstiloPolilinea* sobre);

    VectorQ<TPuntoCoord> puntos_{true};
    TPartesPolilinea* partes_ = nullptr;
    TEtiquetaPolilinea* etiqueta_ = nullptr;
    TEstiloPolilinea* estilo_ = nullptr;
    TRectInternos extremos_;
    uint16_t id_cache_ = 0;
    uint8_t cache_fallida_ = 0;
    VectorQ<vector2Df> cache_{true};
    VectorQ<float>* distancias_ = nullptr;
    uint16_t id_distancias_ = 0;  // the projection whose rebuild filled the distance table, 0 none
    float longitud_ = 0;
    int ultimo_paso_ = 0;
    int ultima_cuenta_ = 0;
};

// The lock of a polyline's projected-point cache: one of a small shared table, by address.
const TCriticalSectionKVX& Cerrojo_Cache_Polilinea(const void* polilinea);

// Chains the polylines of the vector onto its first one, each time with the nearest end of the
// nearest remaining piece.
void Encadena_Polilineas(VectorP<TPolilineaCoords>& v);
