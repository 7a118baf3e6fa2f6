#include "graphics/graficos_inicio.h"

#include "graphics/colors/color_ig.h"
#include "graphics/fonts/font_glf.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/opengl/textura_ig.h"

void Graficos_Inicia() {
    Lee_Colores_Predeterminados_Config();
    OpenGL_Inicia();
    Fuentes_GLF_Inicia();
    Crea_DibCache();
}

void Graficos_Libera() {
    Libera_DibCache();
    OpenGL_Libera();
}
