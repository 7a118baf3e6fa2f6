/*
 * Decides whether a map shows in a view and how it is blitted, and reads single pixels of its
 * image. The functions share no state and do not call one another. Visibility, direction letter
 * and blend mode are worked out from a map they leave unchanged.
 */
#include "maps/conjunto/pintado_mapa.h"

#include <cmath>
#include <cstdlib>

#include "base/numeric/numeros.h"
#include "geodesy/punto_coord.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/colors/color_ig.h"
#include "graphics/pictures/dib_format.h"
#include "maps/mapa/mapa.h"

bool Visible_En_Vista(const TMapa& m, float s, float rumbo) {
    if (!m.Flag(bVisible)) return false;
    // Heading counts only when both values are set; -0.5 or less means unset.
    if (m.orientacion > -0.5f && m.orientacion_rango > -0.5f) {
        if (!(std::fabs(Diferencia_Angulos(rumbo, m.orientacion)) < m.orientacion_rango)) return false;
    }
    if (m.max_zoom < -0.1f && m.min_zoom < -0.1f) return true;
    // A limit of 1e-6 or less is no limit: max_zoom 50 with min_zoom 0 hides the map only above s
    // = 50.
    if (m.max_zoom > 1e-6f && s > m.max_zoom) return false;
    if (m.min_zoom > 1e-6f && s < m.min_zoom) return false;
    return true;
}

char Letra_Orientacion(const TMapa& m, float rumbo) {
    if (!m.nombre.es_extension("CBIR") && !m.fichero_imagen.es_extension("CBIR")) return '*';
    // Heading 0 gives a = pi, inside the 'N' quarter; south straddles both ends of the range,
    // hence its two-part test.
    double a = Diferencia_Angulos_D(rumbo, 0.0) + M_PI;
    if (a >= 7 * M_PI / 4 || a <= M_PI / 4) return 'S';
    if (a <= 3 * M_PI / 4) return 'E';
    if (a <= 5 * M_PI / 4) return 'N';
    return 'W';
}

void Calcula_Transparencia(TMapa& m) {
    m.Calcula_Necesita_Mezcla();
}

int Modo_Mezcla(const TMapa& m, bool con_color_transparente, bool transformada) {
    int modo = con_color_transparente ? kMezclaColorTransparente : kMezclaCopia;
    if (m.opacidad < 255) modo = con_color_transparente ? kMezclaAlfaColorTransparente : kMezclaAlfa;
    // Opacity 128, a transparent colour and a transformed non-dynamic image give 3 | 0x20 = 0x23.
    if (transformada && !(m.imagen && m.imagen->EsDinamico())) modo |= kMezclaTransformada;
    return modo;
}

TColorIG Color_En_Punto(TMapa& m, const TPuntoCoord& p, bool con_nivel) {
    const TColorIG blanco(255, 255, 255);
    if (!m.imagen) return blanco;
    vector2D px;
    // Bounds are tested before truncation, which would turn -0.5 into column 0.
    if (!m.Coord_a_Pixel(p, px, -1) || !(px.x >= 0 && px.y >= 0 && px.x < m.imagen->Width() &&
                                          px.y < std::abs(m.imagen->Height())))
        return blanco;
    const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
    if (!con_nivel) return m.imagen->GetPixel(x, y);
    TParamsSubTDib params;
    params.multithread = 0;
    return m.imagen->GetPixel_Ex(x, y, params);
}
