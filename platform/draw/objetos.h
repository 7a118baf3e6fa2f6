// Pens, brushes and fonts of the drawing layer, their selection into contexts, the text state of a
// context, and the shape, text and stretched-copy calls that draw with them. Colours are words
// with red in the low byte. Text is rendered with FreeType from the fonts fontconfig finds; the
// face names the system asks for ("Arial", "Verdana", ...) resolve to what the machine has
// (DejaVu on ours).
#pragma once
#include <cstdint>
#include <string>

#include "platform/draw/superficie.h"

namespace plat {

struct TPunto {
    int32_t x = 0, y = 0;
};

struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The logical-font record: height (negative: character height; positive: cell height; 0: the
// default), width, escapement and orientation in tenths of a degree, weight (400 normal, 700
// bold), style bytes, character set, precisions, quality, pitch and family, face name.
struct LOGFONTW {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};
};

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Background modes.
constexpr int FONDO_TRANSPARENTE = 1;
constexpr int FONDO_OPACO = 2;

// Text alignment flags.
constexpr int TA_LEFT = 0;
constexpr int TA_RIGHT = 2;
constexpr int TA_CENTER = 6;
constexpr int TA_TOP = 0;
constexpr int TA_BOTTOM = 8;
constexpr int TA_BASELINE = 24;

// Formats of Contexto_DrawText.
constexpr int DT_CENTER = 0x1;
constexpr int DT_RIGHT = 0x2;
constexpr int DT_VCENTER = 0x4;
constexpr int DT_BOTTOM = 0x8;
constexpr int DT_WORDBREAK = 0x10;
constexpr int DT_SINGLELINE = 0x20;
constexpr int DT_NOCLIP = 0x100;
constexpr int DT_CALCRECT = 0x400;
constexpr int DT_NOPREFIX = 0x800;

class TObjetoDibujo;

// A solid pen of the style, width (below 1 counts as 1) and colour; null for an unknown style.
TObjetoDibujo* Pluma_Crea(int estilo, int ancho, uint32_t color);
TObjetoDibujo* Brocha_Crea_Solida(uint32_t color);
// The stock hollow brush: one shared object, never deleted.
TObjetoDibujo* Brocha_Hueca();
// A font from the record; null when no face can be loaded.
TObjetoDibujo* Fuente_Crea(const LOGFONTW& lf);
// False while the object is selected into a context, and for stock objects.
bool Objeto_Borra(TObjetoDibujo* o);
// Objects alive (created and not deleted), for leak checks.
int Objetos_Vivos();
// FreeType faces open for the fonts alive: one per file, face index, height, angle and lines, however
// many font objects and face names come to it.
int Fuentes_Caras_Abiertas();

// Selects a pen, brush or font and returns the one of the same kind it replaces (the context's
// default the first time); null, with the error code set, for a null context or object.
TObjetoDibujo* Contexto_Selecciona_Objeto(TContexto* dc, TObjetoDibujo* o);
TObjetoDibujo* Contexto_Objeto_Actual(TContexto* dc, int tipo);  // 0 pen, 1 brush, 2 font
// Whether the context still lives (callers that remember a context across its owner's life).
bool Contexto_Existe(TContexto* dc);

// Text state; each returns the previous value.
uint32_t Contexto_Pon_Color_Texto(TContexto* dc, uint32_t color);
uint32_t Contexto_Pon_Color_Fondo(TContexto* dc, uint32_t color);
int Contexto_Pon_Modo_Fondo(TContexto* dc, int modo);
int Contexto_Pon_Alineacion(TContexto* dc, int flags);
int Contexto_Alineacion(TContexto* dc);

// Pixels. Contexto_Lee_Pixel answers 0xFFFFFFFF outside the surface.
bool Contexto_Pon_Pixel(TContexto* dc, int x, int y, uint32_t color);
uint32_t Contexto_Lee_Pixel(TContexto* dc, int x, int y);

// Shapes with the selected pen (outline) and brush (fill). Polygons fill by the alternate rule.
bool Contexto_Polyline(TContexto* dc, const TPunto* pts, int n);
bool Contexto_Polygon(TContexto* dc, const TPunto* pts, int n);
bool Contexto_Rectangle(TContexto* dc, int l, int t, int r, int b);
bool Contexto_RoundRect(TContexto* dc, int l, int t, int r, int b, int ancho_elipse, int alto_elipse);

// Text in the selected font at a point, honouring the alignment, the text colour and, when the
// background is opaque, the background colour behind the text's cell.
bool Contexto_TextOut(TContexto* dc, int x, int y, const char16_t* t, int n);
// Width (sum of advances) and height (cell height) of the text in the selected font.
bool Contexto_Mide_Texto(TContexto* dc, const char16_t* t, int n, int32_t& ancho, int32_t& alto);
// Formatted text in a rectangle: lines split at line feeds (unless single-line), words wrapped with
// DT_WORDBREAK, placed by the alignment flags. With DT_CALCRECT nothing is drawn and the rectangle
// receives the extent. Returns the height of the text, 0 on failure.
int Contexto_DrawText(TContexto* dc, const char16_t* t, int n, TRect& r, int formato);

// The application's own font files: registered with the system's font list (fontconfig's
// application set) they are found by their family name like installed fonts; removing one makes
// the set again without it. Fuentes_Registra refuses a file that is not a font.
bool Fuentes_Registra(const char* fichero);
bool Fuentes_Quita(const char* fichero);
// Whether the file is in the application set of the system's font list.
bool Fuentes_Registrada(const char* fichero);
// The file the system's font list matches for a family (empty when none).
std::string Fuentes_Fichero_De(const char* cara, bool negrita, bool cursiva);

// Nearest-pixel stretched copy of (sx, sy, sw, sh) of the source onto (x, y, w, h); with
// 'transparente' the source pixels of that colour are left out. Negative source sizes mirror.
bool Contexto_Copia_Estirada(TContexto* destino, int x, int y, int w, int h, TContexto* origen, int sx, int sy,
                             int sw, int sh, const uint32_t* transparente = nullptr);

}  // namespace plat
