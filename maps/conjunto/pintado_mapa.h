// The rules one map follows when it is painted into a map view: whether it shows at the view's
// zoom and heading, which view of a multi-direction source faces the view, whether it must be
// blended, and the blend mode of its blit.
#pragma once
#include <cstdint>

class TMapa;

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

class TPuntoCoord;
class TColorIG;

// The colour of the map's image at a position (working datum), read at the source's level when
// con_nivel is set; white without an image or when the position is not on it.
TColorIG Color_En_Punto(TMapa& m, const TPuntoCoord& p, bool con_nivel);
