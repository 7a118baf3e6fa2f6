// TFuncionesGL: the one process-wide table of OpenGL ES and EGL entry points. The engine is not
// linked against either library: the first OpenGL driver to start loads both by name and fetches
// every entry point into this table; all OpenGL calls of the system go through it. The binding is
// made once per process and a failed binding is never retried.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "graphics/opengl/funciones_gl_lista.h"
#include "graphics/opengl/gl_tipos.h"

// The library pair loaded when the library text names none (the device's names map to these).
constexpr const char* GL_LIBRERIA_DEFECTO = "libGLESv1_CM.so.1";
constexpr const char* EGL_LIBRERIA_DEFECTO = "libEGL.so.1";

using PFN_eglGetPlatformDisplayEXT = EGLDisplay (*)(EGLenum, void*, const EGLint*);

class TFuncionesGL {
  public:
    TFuncionesGL() = default;
    TFuncionesGL(const TFuncionesGL&) = delete;
    TFuncionesGL& operator=(const TFuncionesGL&) = delete;

    // Binds the libraries named by the text "GL library,EGL library;pause in ms" (each part may be
    // missing). True when bound; false at once after an earlier failure.
    bool Carga(const char* texto);
    // The exported function of that name; null (failed set, error text naming it) when missing.
    void* Busca_Funcion(void* modulo, const char* nombre);

    void* lib_gl = nullptr;
    void* lib_egl = nullptr;  // the GL handle when one library serves both
    bool fallo = false;
    DString error;
    int32_t pausa_frame = 0;  // ms waited after each presented frame

#define QUORV_CAMPO_GL(nombre, res, params) res(*nombre) params = nullptr;
    QUORV_FUNCIONES_GL(QUORV_CAMPO_GL)
    QUORV_FUNCIONES_EGL(QUORV_CAMPO_GL)
#undef QUORV_CAMPO_GL

    // Optional: the display of a platform other than the default (the headless one). Null when the
    // EGL library lacks the extension; its absence is no binding failure.
    PFN_eglGetPlatformDisplayEXT eglGetPlatformDisplayEXT = nullptr;
};

// The table; null until the first binding attempt.
TFuncionesGL* Funciones_GL();
// Installs another table (a recording stand-in in tests) and returns the one it replaces; the
// caller owns both. Null goes back to "no table yet".
TFuncionesGL* Set_Funciones_GL(TFuncionesGL* tabla);

// The only entry to the binding: creates the table on the first call, then binds with the text.
// On failure the table's error text is copied into error.
bool Carga_OpenGL(const char* texto, DString& error);

// The pause after a frame presented on a window: sleeps for the binding's frame pause when the table
// exists (a pause of 0 still gives up the rest of the time slice).
void Pausa_Frame_OpenGL();
