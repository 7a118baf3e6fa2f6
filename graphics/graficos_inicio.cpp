/*
 * Starts and releases the state the graphics library shares, and gives the 3D models a picture
 * reader through a function pointer. The release first withdraws that reader.
 */
#include "graphics/graficos_inicio.h"

#include "graphics/colors/color_ig.h"
#include "graphics/fonts/font_glf.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/scene3d/objeto_3d.h"

namespace {

// Model textures are read by the picture dispatcher, so every picture format serves them.
TDibIG* Lee_Imagen_Modelo(const TStringNomFitx& fichero, DString& error) {
    // The new picture passes to the caller; on failure it is deleted and the reason stays in
    // error.
    auto* d = new TDibIGformat();
    if (!d->Lee(fichero.nom_total(), &error)) {
        delete d;
        return nullptr;
    }
    return d;
}

}  // namespace

void Graficos_Inicia() {
    Lee_Colores_Predeterminados_Config();
    OpenGL_Inicia();
    Fuentes_GLF_Inicia();
    Crea_DibCache();
    SetLectorImagen3D(Lee_Imagen_Modelo);
}

void Graficos_Libera() {
    SetLectorImagen3D(nullptr);
    Libera_DibCache();
    OpenGL_Libera();
}
