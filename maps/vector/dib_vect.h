// TDibVect: one decoded cell of a fast vector map. Points are packed 3 bytes each in the cell's
// integer grid; feature records (lines, points, areas) carry their layer, text, link attributes
// and optional 3D attributes; older cells also carry point labels. The cell is read once from its
// stored block (plain, deflated, or with a length word) and then drawn and queried while the cell
// cache keeps it.
#pragma once
#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/numeric/matrices.h"
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"

class IDC_QuorvGPS;
class IDCOpenGL;
class TColorIG;
class TCapaPolilineas;
class TCapasPolilineas;
class TEtiquetaRecorrido;
struct TParamsPintaVect;
struct TProyeccionVect;
class TFicheroKVX;
struct TLectorBits;

// The disguise of the length words of stored kinds 1 and 2: length = (K - word) / 2. Every writer
// and reader of cells shares it; a cell of version 14 or later, whose words are 21-bit, therefore
// stays below 1 MiB.
constexpr int32_t kClaveLongitudCelda = 1048575;
// The largest stored or decoded cell block.
constexpr uint32_t kMaxBytesCelda = 0x1000000;
// Record kinds.
constexpr uint8_t kTipoLinea = 0, kTipoPunto = 1, kTipoArea = 3;
constexpr uint32_t kSinEnlace = 0xFFFFFF;

// The 3D attributes of a raised feature.
struct TAtributos3DVect {
    uint16_t altura = 0;          // top height
    uint16_t color = 0;           // RGB565
    uint16_t altura_base = 0;
    uint16_t altura_2 = 0;
    uint16_t indice_techo = 0;    // 1-based into the texture pairs, 0 none
    uint16_t textura[2] = {0xFFFF, 0xFFFF};
    uint16_t indice_paredes = 0;  // 1-based into the wall colours, 0 none
    uint16_t indice_z = 0;        // 1-based into the per-point z values, 0 none
    uint8_t forma = 0;

    bool Es_Bloque_Extruido() const { return indice_techo == 0 && altura_base < altura; }
    // 0x00BBGGRR of the RGB565 colour.
    uint32_t Color_24() const;
};

// One link entry: 9-bit and 4-bit values and three flags in the low 16 bits.
using TEnlaceVect = uint32_t;

struct TRegistroVect {
    // Word 0.
    uint16_t capa_id = 0;     // 14 bits
    uint16_t n_puntos = 0;    // 11 bits
    uint8_t sentido_directo = 0;
    uint8_t tipo = kTipoLinea;
    uint8_t tipo_texto = 0;   // 0 none, 1 repeats the current text, 2 starts a new one, 3 none
    uint8_t flag_enlace = 0;
    // Word 1.
    uint32_t id_enlace = kSinEnlace;  // 24 bits
    uint8_t velocidad = 0;            // 5 bits, units of 5 km/h; 0 none
    uint8_t n_enlaces = 0;            // 3 bits
    // Word 2.
    uint8_t sentido_inverso = 0;
    // Word 3: two signed 2-bit values and the tunnel flag.
    int8_t valor_a = 0, valor_b = 0;
    uint8_t tunel = 0;

    TCapaPolilineas* capa = nullptr;
    int32_t primer_punto = 0;
    int32_t texto = -1;                     // offset in the text pool, -1 none
    int16_t caja[4] = {0, 0, 0, 0};         // grid x min, y min, x max, y max
    const TEnlaceVect* enlaces = nullptr;
    const TAtributos3DVect* atributos = nullptr;
    uint8_t estado_3d = 0;

    bool Es_Poligono() const { return tipo == kTipoArea && n_puntos > 1; }
    bool Es_Linea() const { return tipo != kTipoArea && n_puntos > 1; }
    bool Es_Punto() const { return n_puntos == 1; }
};

// A point label of cells below version 14.
struct TLabelFast {
    float x = 0, y = 0;  // map coordinates
    DString texto;
    TCapaPolilineas* capa = nullptr;
    int32_t capa_id = 0;
};

class TDibVect {
  public:
    TDibVect();
    virtual ~TDibVect();
    TDibVect(const TDibVect&) = delete;
    TDibVect& operator=(const TDibVect&) = delete;

    // Reads one stored cell from the file's position. True also for an empty cell. A malformed
    // packed series throws the bit reader's text, which the caller treats as a failed read.
    // With solo_trazado only the points, records and texts are decoded (what a road's shape and
    // name need): no boxes, layers, labels, link entries, 3D attributes, picture or note, and
    // only the areas that carry a link are oriented.
    bool Lee_Celda(TFicheroKVX& f, int tipo_almacen, const TCapasPolilineas* capas, int version, int rejilla,
                   bool solo_trazado = false);
    // Decodes a payload at the file's position.
    bool Lee_Datos(TFicheroKVX& f, const TCapasPolilineas* capas, int version, int rejilla,
                   bool solo_trazado = false);
    void Vacia();
    int32_t Memoria() const;

    // The grid of a level's grid parameter.
    void Pon_Rejilla(int g);

    // ---- texts ----------------------------------------------------------------------------------
    const char* Texto(int registro) const;
    const char* Texto_2(int registro) const;
    const char* Texto_3(int registro) const;
    const char* Texto_4(int registro) const;

    // ---- points ---------------------------------------------------------------------------------
    void Punto_Rejilla(int i, int32_t& x, int32_t& y) const;
    void Punto_Mapa(int i, double& x, double& y) const;
    int Codigo_Borde(int i, int tolerancia) const;
    int Codigo_Bordes_Extremos(int registro) const;
    // The run of records sharing the record's text (a whole named road), or the record alone.
    void Rango_Grupo(int registro, int& primero, int& ultimo) const;

    // ---- queries (consultas_vect.cpp) -------------------------------------------------------------
    // The feature at or nearest to a map position; indice -1 when none.
    void Busca_Elemento(double x, double y, int& indice, float& posicion, float tolerancia, float escala,
                        bool solo_enlaces, float rumbo, double* cercano, bool con_puntos);
    bool Distancia_Registro(int registro, double px, double py, float& posicion, float& mejor, int pruebas,
                            int rumbo, double* cercano) const;
    void Busca_Siguiente_Punto(double x, double y, int& indice, float& posicion) const;
    void Busca_Siguiente_Punto_Nombre(double x, double y, int& indice, float& posicion, float radio,
                                      const DString& nombre, int capa, double* cercano) const;
    // Builds the per-point bearing table once; safe to call from several threads.
    void Calcula_Direcciones();
    int Diferencia_Rumbo(int rumbo, int registro, int punto) const;
    float Angulo_Punto(int registro, float posicion) const;
    bool Tiene_Direcciones() const { return direcciones_hechas_.load(std::memory_order_acquire); }

    // ---- painting (pinta_vect.cpp) ------------------------------------------------------------------
    // Paints the cell for the parameters' pass; the caller has pushed the map-to-view transform.
    void Pinta(IDC_QuorvGPS& dc, TParamsPintaVect& p);
    // Paints the run of records sharing the record's text highlighted, at full detail.
    void Pinta_Grupo(IDC_QuorvGPS& dc, int registro, bool resaltado, int codepage);
    // Decides the visibility of records registro..ultimo (-1: all) and projects the visible ones.
    void Proyecta(IDC_QuorvGPS& dc, const TParamsPintaVect& p, int registro, int ultimo);
    void Proyecta_Registro(IDC_QuorvGPS& dc, int registro);
    void Pinta_Registro(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int registro);
    void Pinta_Poligono(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int registro);
    void Pinta_Punto(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int registro);
    const TProyeccionVect* Proyeccion_Pintado() const { return proyeccion_.get(); }
    TEtiquetaRecorrido& Etiqueta();

    // ---- the 3D view (pinta_3d_vect.cpp) ---------------------------------------------------------
    // The per-point terrain heights, asked of the view's elevation source in one batch and kept
    // until its retry tick comes.
    void Calcula_Alturas(IDC_QuorvGPS& dc, const int32_t elevacion[2]);
    // Zeroed attribute records for the records of raised layers, when the cell stores none.
    void Crea_Atributos_3D();
    // The shaded colour of every wall of the records that stand as blocks, textured roofs or not
    // (of every record with attributes when they were made here), each record's index set to its
    // first wall plus one; by day or by night.
    void Calcula_Colores_Paredes(bool noche = false);
    // A line as a ribbon on the terrain, or a line strip when it is thinner than a pixel.
    void Pinta_Linea_Gruesa_GL(IDC_QuorvGPS& dc, int registro, TParamsPintaVect& p, int ancho_pixels,
                               float ancho_metros, int estilo, const TColorIG& color);
    // A building (walls and roof) or a raised panel; pass 1 only.
    void Pinta_Edificio_3D(IDC_QuorvGPS& dc, int registro, TParamsPintaVect& p);
    // An area of a layer with area flag 1 lying on the terrain in its fill colour.
    void Pinta_Area_Elevada(IDC_QuorvGPS& dc, int registro, TParamsPintaVect& p);
    // Whether the record stands as a building in the 3D view.
    bool Es_Edificio(int registro) const;
    int16_t Altura_Punto(int i) const {
        return i >= 0 && size_t(i) < alturas.size() ? alturas[size_t(i)] : int16_t(0);
    }

    // ---- the decoded content ---------------------------------------------------------------------
    int bits_rejilla = 12;
    int16_t mascara = 0xFFF;
    int16_t maximo = 4093;
    int16_t minimo = 2;
    double esquinas[4] = {0, 0, 0, 0};  // map x, y at (minimo, minimo), then at (maximo, maximo)
    float paso = 0;                     // map units per grid unit along x
    TMatriz3 rejilla_a_mapa, mapa_a_rejilla;

    int32_t num_puntos = 0;
    std::vector<uint8_t> puntos;  // 3 bytes per point
    int32_t num_registros = 0;
    std::vector<TRegistroVect> registros;
    int32_t max_puntos = 0;       // the longest record's count plus one
    std::vector<char> textos;     // the pool
    int32_t lon_textos = 0;
    Vector<TLabelFast> etiquetas{100, 100};
    TDibIG imagen;
    DString nota;

    std::vector<TAtributos3DVect> atributos3d;
    bool atributos_locales = false;
    std::vector<uint32_t> colores_paredes;
    bool paredes_noche = false;  // the wall colours are the night set's
    std::vector<int16_t> pares_textura;  // two values per pair
    int32_t num_pares = 0;
    int32_t escala_textura[2] = {1, 1};
    bool alturas_absolutas = false;
    std::vector<int16_t> valores_z;
    // Made by the first 3D paint.
    std::vector<int16_t> alturas;  // one per point
    uint32_t tick_alturas = 0;     // when the heights may be asked again; 0 never

    std::vector<TEnlaceVect> enlaces;
    int32_t num_enlaces = 0;

  private:
    bool Lee_Datos_(TFicheroKVX& f, const TCapasPolilineas* capas, int version, TLectorBits* H, bool solo_trazado);
    bool Lee_Registros(TFicheroKVX& f, int version, TLectorBits* H, bool fondo, int32_t fondo_capa);
    void Lee_Registro(TLectorBits& B, int i, int version, bool& F, int32_t& id_anterior);
    void Lee_Registros_Columnas(TLectorBits& B, int desde, int version);
    bool Lee_Puntos(const std::vector<uint8_t>& datos, int32_t Z, int version, bool fondo);
    bool Lee_Tabla_Enlaces(const std::vector<uint8_t>& datos);
    bool Lee_3D(const std::vector<uint8_t>& datos, bool con_nota);
    void Asigna_Textos();
    void Calcula_Cajas_Y_Capas(const TCapasPolilineas* capas);
    void Orienta_Poligonos(bool solo_con_enlace = false);
    void Calcula_Matrices();
    void Pon_Registro_Fondo(int32_t capa);
    void Pon_Puntos_Fondo();
    void Pon_Punto(int i, int32_t x, int32_t y);
    const char* Parte(int registro, int n) const;

    void Pinta_Linea(IDC_QuorvGPS& dc, TParamsPintaVect& p, bool resaltado, int registro);
    // The perspective view's line: its points cut at twice the view's bottom row (once per paint),
    // each segment on the ground side of the horizon a trapezoid whose ends are the metre width at
    // their rows' scale, at least minimo pixels.
    void Pinta_Linea_Perspectiva(IDC_QuorvGPS& dc, TParamsPintaVect& p, int registro, int minimo, float metros);
    // In the perspective view: whether the area's layer shows at the ground scale of one of its
    // points' rows; its outline is then cut at twice the view's bottom row (once per paint).
    bool Area_En_Perspectiva(IDC_QuorvGPS& dc, const TParamsPintaVect& p, int registro);
    // A filled outline in the 3D view, tessellated until the context once fails to, then a fan.
    // With texture coordinates (16-bit pairs, one per point) or none.
    void Pinta_Poligono_GL(IDCOpenGL& gl, TRegistroVect& g, const std::vector<int16_t>& v, int n,
                           const int16_t* coords);
    // The paint's texture source's picture, when building textures are drawn.
    TDibIG* Textura_Fuente(const TParamsPintaVect& p) const;
    std::unique_ptr<TProyeccionVect> proyeccion_;
    std::unique_ptr<TEtiquetaRecorrido> etiqueta_;

    // Built once under the lock; readers test the flag first.
    std::vector<uint8_t> direcciones_;
    std::atomic<bool> direcciones_hechas_{false};
    std::mutex direcciones_cerrojo_;
};
