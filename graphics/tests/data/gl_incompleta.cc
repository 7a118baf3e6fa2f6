// A GL library for the binding tests that exports every entry point of the table but two.
#include "graphics/opengl/funciones_gl_lista.h"
#include "graphics/opengl/gl_tipos.h"

// The two left out, in table order: glFogf (GL) and eglWaitGL (EGL).
#define glFogf glFogf_ausente
#define eglWaitGL eglWaitGL_ausente

#define QUORV_EXPORTA(nombre, res, params)                                \
    extern "C" __attribute__((visibility("default"))) res nombre params { \
        return res();                                                     \
    }
QUORV_FUNCIONES_GL(QUORV_EXPORTA)
QUORV_FUNCIONES_EGL(QUORV_EXPORTA)
