// Painting of decoded vector cells: the paint parameters the map element fills per cell, the
// per-cell projection buffer, and the tunnel mouths collected over a level and drawn after it.
#pragma once
#include <cstdint>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"

class IDC;
class IDC_QuorvGPS;
class TCapaPolilineas;
class TColorIG;
struct TEstiloPolilinea;
class TDibIG;
class TDibIGyMask;
class TStackBocaTunel;
class TCacheTexturas;

// Where the 3D view takes the textures of wall panels and of roofs that name no texture ids: the
// picture for the paint's two request values, or null.
class TFuenteTexturasVect {
  public:
    virtual ~TFuenteTexturasVect() = default;
    virtual TDibIG* Textura(int32_t peticion_1, int32_t peticion_2) = 0;
};

struct TParamsPintaVect {
    TRectIG vista{0, 0, 0, 0};         // screen pixels
    vector2D mapa_inf = vector2D::XY(0, 0), mapa_sup = vector2D::XY(0, 0);  // the view in map units
    int32_t pasada = 0;
    int32_t modo = 0;  // 1 areas only, 2 lines, points and flagged areas, else everything
    float escala = 0;  // the view's map scale (metres per pixel) for layer visibility
    int32_t codepage = 0;
    int32_t elevacion[2] = {0, 0};
    float detalle = 1.0f, inv_detalle = 1.0f;
    int32_t nivel_detalle = 0;
    bool polilinea = false;
    int32_t opcion_polilinea = 0;
    bool noche = false;
    // The map settings a paint reads once rather than per road or point (Lee_Ajustes_Pintado).
    bool flechas = true, nombres_calles = true, pois_sin_nombre = true;
    DString fuente_puntos;  // the point-label face
    // The 3D view's: "RasterizationMode" 2 draws no lines, at most "MaxBuildingFacesToDraw"
    // primitives are drawn per paint.
    int32_t modo_rasterizado = 0;
    int32_t max_primitivas = 8000;
    // The map-to-view transform the 3D view composes with the cell's own; null when none is needed.
    const TMatriz3* transformacion = nullptr;
    int32_t fila_horizonte = 0;
    TStackBocaTunel* bocas = nullptr;
    // Building textures: "DrawBuildingTexture" off draws every building in its colours.
    TFuenteTexturasVect* texturas = nullptr;
    int32_t peticion_textura[2] = {0, 0};
    TCacheTexturas* cache_texturas = nullptr;
    int32_t desplazamiento_textura = 0;  // added to the cache's slot of a texture
    bool texturas_edificios = true;
    // Landmarks of the 3D view: a point whose text names a 3D model (".3di", ".wrl", ".kml") is
    // drawn as that model at its grid position and height, through the map element's callback.
    void (*objeto_3d)(void* mapa, IDC_QuorvGPS& dc, const char* modelo, int16_t x, int16_t y,
                      int16_t z) = nullptr;
    void* mapa_objeto_3d = nullptr;
};

// Whether a text names a 3D model file by its extension.
bool Es_Modelo_3D(const char* texto);

// Fills the parameters' map settings: the night style, street arrows, street names, icons of
// unnamed POIs, the point-label face, the 3D view's line mode, primitive limit and building
// textures.
void Lee_Ajustes_Pintado(TParamsPintaVect& p);

// A layer's day or night style (none without a layer), and whether a style colour is left unset.
const TEstiloPolilinea* Estilo_Capa(const TCapaPolilineas* capa, bool noche);
bool Sin_Color(const TColorIG& c);
// The colour of a feature of its own colour (0x00BBGGRR, as its 3D attribute record gives it): by
// day that colour; by night carried, channel by channel, through the change its layer's fill makes
// from the day set to the night one, so that a building in its layer's day fill takes the night
// fill and one of another colour darkens (or lightens) as its layer does.
TColorIG Color_Propio(uint32_t color, const TCapaPolilineas* capa, bool noche);
// A layer's area flags (the low bits of its attribute word): 1 raised in the 3D view, 2 no fill
// over a raster map, 4 no fill over a raster map and half the opacity over relief.
int Flags_Area(const TCapaPolilineas* capa);

// What a cell keeps of its last paint: a screen point per point plus one per record (a record's
// points start at its first point plus its index), a visibility byte per record (0 hidden, 1
// visible, 2 visible and clipped), a projection flag per point, the view in grid units.
struct TProyeccionVect {
    std::vector<TPointIG> puntos;
    std::vector<uint8_t> visible;
    std::vector<uint8_t> marcas;
    int16_t vista_rejilla[4] = {0, 0, 0, 0};
};

class TStackBocaTunel {
  public:
    static constexpr int kMaxBocas = 20;
    struct TPointBocaTunel {
        int32_t x = 0, y = 0;
        float angulo = 0;
    };

    // Remembers the ends of a tunnel that lie in the view.
    void Anyade(const TPointIG* pts, int n, const TRectIG& vista);
    // Draws and forgets the remembered mouths; two mouths at one place (pieces meeting) draw none.
    void Pinta(IDC& dc);
    void Vacia() { cuenta = 0; }

    TDibIGyMask* icono = nullptr;  // the icon cache's
    int32_t cuenta = 0;
    int32_t estado = 0;  // 0 not tried, 1 loaded, 2 failed
    std::vector<TPointBocaTunel> bocas;
};
