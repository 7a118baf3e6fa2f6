// How one map draws itself into a map view and answers queries at a position: whether it shows at
// the view's zoom and heading, which zone of its image covers the screen and how that zone is read
// and blitted (transparency, opacity, reprojection, 3D), its outline and its stencil mask, its colour
// at a position, and the depth and object queries of a chart served by a data plug-in.
//
// Painting goes through TSalidaMapas, which by default draws on the view's own drawing context (its
// rasteriser, stencil and StretchDIBits_Adv); a recording form of it lets the rules be checked call
// by call. Everything here runs on the thread that paints.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "graphics/colors/color_ig.h"

class IDC;
class IDC_QuorvGPS;
class IDCcoord;
class TBalizas;
class TDibIG;
class TMapa;
class TPolilineaCoords;
class TPuntoCoord;
class TStringNomFitx;
struct TAdvStetchDIBitsData;
struct TParamsSubTDib;
struct TRegistroIcono;

// Zoom and heading: s is the view's pixels per metre, rumbo its heading in radians.
bool Visible_En_Vista(const TMapa& m, float s, float rumbo);

// The variant mark of a zone request: for a map whose file has the extension "CBIR" the letter of
// the direction the view faces ('N', 'E', 'S' or 'W'), '*' for any other map.
char Letra_Orientacion(const TMapa& m, float rumbo);

// Recomputes the map's needs-blending: below full opacity, with a transparent colour, or with an
// open 32-bit image.
void Calcula_Transparencia(TMapa& m);

// Blend modes of a map's blit.
constexpr int kMezclaCopia = 0;
constexpr int kMezclaColorTransparente = 1;
constexpr int kMezclaAlfa = 2;
constexpr int kMezclaAlfaColorTransparente = 3;
constexpr int kMezclaTransformada = 0x20;

// The blend mode of a blit: with the transparent colour given that colour is dropped, an opacity
// below 255 blends with the map's opacity as alpha, and a transformed blit of an image that is not
// dynamic on the advanced renderer gains the transform bit.
int Modo_Mezcla(const TMapa& m, bool con_color_transparente, bool transformada);

// The colour of the map's image at a position (working datum), read at the source's level when
// con_nivel is set; white without an image or when the position is not on it.
TColorIG Color_En_Punto(TMapa& m, const TPuntoCoord& p, bool con_nivel);

// ---- painting ----------------------------------------------------------------------------------

// The two painting arguments the map set hands every map unchanged; the first is the halftone mode
// of the view's blits.
struct TArgsPintaMapa {
    uint8_t medios_tonos = 0;
    uint8_t segundo = 0;
};

// Paint flag of TMapa::Pinta: the raster part is painted.
constexpr int kPintaRaster = 1;

// What map painting does on the view: blits, the outline's pen and lines, the stencil fill, the
// clear. The default forms draw on the view; a recording form overrides them.
class TSalidaMapas {
  public:
    explicit TSalidaMapas(IDC_QuorvGPS& v) : vista(v) {}
    virtual ~TSalidaMapas() = default;
    TSalidaMapas(const TSalidaMapas&) = delete;
    TSalidaMapas& operator=(const TSalidaMapas&) = delete;

    // The source rectangle is in stored rows, as the blit record of a bottom-up image counts them.
    virtual bool Blit(const TRectIG& destino, const TRectIG& origen, TDibIG& dib,
                      const TAdvStetchDIBitsData& datos);
    virtual void Pluma(const TColorIG& color, int ancho, int estilo);
    virtual void Linea(const TPointIG& a, const TPointIG& b);
    // The outline as a polyline with the pen set last, in line style 6.
    virtual bool Polilinea(TPolilineaCoords& p);
    // Fills screen points into the stencil (mode 3: nothing shows); true when the fill covered the
    // whole view, so that nothing under it can be seen.
    virtual bool Relleno_Stencil(const TPointIG* puntos, int n);
    virtual void Borra(const TColorIG& color);
    // Told just before a map's zone is read, with the zone parameters it is read with, and just
    // after, with what the read reported.
    virtual void Zona_Pedida(TMapa&, const TParamsSubTDib&) {}
    virtual void Zona_Leida(TMapa&, const TParamsSubTDib&) {}
    // Told when a map's paint ends, with its answer.
    virtual void Mapa_Pintado(TMapa&, bool) {}

    IDC_QuorvGPS& vista;

  protected:
    TColorIG pluma_;
    int ancho_pluma_ = 1, estilo_pluma_ = 0;
};

// TMapa::Pinta: nothing (false) when the map is hidden or not shown at the view's zoom and heading,
// when it is a hipermap with map layers, or an elevation model while "DEM"/"Pintar_Grid_Todo__DEM"
// is off. With flag kPintaRaster the raster part, then the vector part. True when either painted.
bool Pinta_Mapa(TSalidaMapas& s, TMapa& m, const TArgsPintaMapa& a, TParamsSubTDib* params, int modo,
                int flags);
// TMapa::Pinta_Raster: the image zone under the view, read and blitted.
bool Pinta_Raster(TSalidaMapas& s, TMapa& m, const TArgsPintaMapa& a, TParamsSubTDib* params);
// TMapa::Zona_Visible: the image zone to read (pixels) and the screen rectangle it goes to.
bool Zona_Visible(IDC_QuorvGPS& v, TMapa& m, TRectIG& zona, TRectIG& pantalla);
// The icon record in the view's bottom-left corner, 10 pixels (times the pixel scale) from the
// edges: its bitmap (flag 0x2), then its text to the bitmap's right (flag 0x4); a printer context
// uses the printer flags.
// It is drawn even where a label already lies, its text in the colour given.
void Pinta_Registro_Icono(IDC& dc, const TRegistroIcono& r, const TColorIG& color = TColorIG(0x000000u));
// Puts the places the icon record will take among the context's labels, so that labels drawn
// before the record itself keep out of them.
void Reserva_Registro_Icono(IDC& dc, const TRegistroIcono& r);
// TMapa::Pinta_Vectorial: the vector part paints with the map's forced level; false without one.
bool Pinta_Vectorial(IDC_QuorvGPS& v, TMapa& m, int modo, int flags);
// TMapa::Pinta_Borde: flag 1 a wide violet pen, flag 2 a blue one, else the frame colour setting.
void Pinta_Borde(TSalidaMapas& s, TMapa& m, int flags);
// TMapa::Pinta_Mascara: an opaque map's outline filled into the stencil; true when it hides the
// whole view.
bool Pinta_Mascara(TSalidaMapas& s, TMapa& m);
// TMapa::Atributos_Pintado: whether the map blends over what lies below, has a vector part, and
// whether that vector part is transparent; the answer is whether the image is dynamic.
bool Atributos_Pintado(TMapa& m, bool& mezcla, bool& vectorial, bool& vectorial_transparente, int& opacidad);
// TMapa::Aplica_Color_Transparente: the transparent colour and the custom outline handed to the
// image's source; false when the image cannot take them.
bool Aplica_Color_Transparente(TMapa& m);

// ---- chart queries -----------------------------------------------------------------------------

// TMapa::Consulta_Profundidad: the depth range a chart's plug-in gives at a position.
bool Consulta_Profundidad(const TStringNomFitx& carta, const TPuntoCoord& p, float& minima, float& maxima);
// TMapa::Consulta_Objetos: the objects a chart's plug-in finds near a position (radius: the
// position's altitude member). A repeated query at the last position with read mode 0 and a
// non-empty list is answered from the list.
bool Consulta_Objetos(const TStringNomFitx& carta, const TPuntoCoord& p, TBalizas& lista, int modo_lectura);
