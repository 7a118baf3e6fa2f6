/*
 * Keeps one process-wide table of GL and EGL function pointers and fills it from libraries loaded
 * by name at run time. Carga_OpenGL creates the table when there is none and hands the text to
 * Carga, which splits it, opens the libraries and resolves the listed functions through
 * Busca_Funcion. The table's fallo flag gathers failures along the way and decides the result, for
 * later calls too. The pointer has no lock, so binding has to finish before another thread uses
 * the table.
 */
#include "graphics/opengl/funciones_gl.h"

#include <sched.h>

#include <cstring>

#include "platform/libreria.h"
#include "platform/threads.h"

namespace {

// Created on the first binding attempt and never freed: the libraries stay loaded for the process.
TFuncionesGL* g_funciones = nullptr;

int32_t Lee_Digitos(const char* s) {
    int64_t v = 0;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (*s - '0');
        // Checked after each digit, so v stays far below the 64-bit limit however long the number
        // is.
        if (v > INT32_MAX) return INT32_MAX;
        ++s;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

TFuncionesGL* Funciones_GL() {
    return g_funciones;
}

TFuncionesGL* Set_Funciones_GL(TFuncionesGL* tabla) {
    TFuncionesGL* antes = g_funciones;
    g_funciones = tabla;
    return antes;
}

void* TFuncionesGL::Busca_Funcion(void* modulo, const char* nombre) {
    void* f = plat::Libreria_Funcion(modulo, nombre);
    if (!f) {
        fallo = true;
        error = "Function ";
        error += nombre;
        error += " not fould in OpenGL DLLs";
    }
    return f;
}

bool TFuncionesGL::Carga(const char* texto) {
    // Tested before lib_gl, which is already set when only the EGL library or a function was
    // missing.
    if (fallo) return false;
    if (lib_gl) return true;
    DString t(texto ? texto : "");
    pausa_frame = 0;
    DString nombre_gl, nombre_egl;
    if (t.strlen() == 0) {
        nombre_gl = GL_LIBRERIA_DEFECTO;
        nombre_egl = EGL_LIBRERIA_DEFECTO;
    } else {
        // A ';' as the very first character is part of the name, not the pause.
        const char* p = std::strchr(t.c_str(), ';');
        if (p && p != t.c_str()) {
            // Read while p still points into t's text, which is replaced below.
            // "libA.so,libB.so;20" gives a pause of 20 and leaves the first 15 characters as the
            // names.
            pausa_frame = Lee_Digitos(p + 1);
            DString corto;
            corto.strncpy(t.c_str(), static_cast<int>(p - t.c_str()));
            t = corto;
        }
        if (!t.Separa_en_Dos_Por(nombre_gl, nombre_egl, ',')) {
            nombre_gl = t;
            nombre_egl = "";
        }
    }

    lib_gl = plat::Libreria_Carga(nombre_gl.c_str());
    if (!lib_gl) {
        fallo = true;
        error = "Error opening OpenGL Dll: ";
        error += nombre_gl;
        return false;
    }
    if (nombre_egl.strlen() > 0) {
        lib_egl = plat::Libreria_Carga(nombre_egl.c_str());
        if (!lib_egl) {
            fallo = true;
            error = "Error opening OpenGL Dll: ";
            error += nombre_egl;
            return false;
        }
    } else {
        // Without a second name, the EGL functions are looked up in the GL library.
        lib_egl = lib_gl;
    }

    // Every entry point is tried, so the error text names the last missing one.
#define QUORV_BUSCA_GL(nombre, res, params) \
    nombre = reinterpret_cast<res(*) params>(Busca_Funcion(lib_gl, #nombre));
#define QUORV_BUSCA_EGL(nombre, res, params) \
    nombre = reinterpret_cast<res(*) params>(Busca_Funcion(lib_egl, #nombre));
    // Each listed name serves both as the field to fill and, made a string, as the symbol to find.
    QUORV_FUNCIONES_GL(QUORV_BUSCA_GL)
    QUORV_FUNCIONES_EGL(QUORV_BUSCA_EGL)
#undef QUORV_BUSCA_GL
#undef QUORV_BUSCA_EGL

    if (eglGetProcAddress)
        eglGetPlatformDisplayEXT =
            reinterpret_cast<PFN_eglGetPlatformDisplayEXT>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Still false if any listed function was missing, although both libraries stay loaded.
    return !fallo;
}

bool Carga_OpenGL(const char* texto, DString& error) {
    if (!g_funciones) g_funciones = new TFuncionesGL();
    if (g_funciones->Carga(texto)) return true;
    error = g_funciones->error;
    return false;
}

void Pausa_Frame_OpenGL() {
    TFuncionesGL* f = g_funciones;
    if (!f) return;
    if (f->pausa_frame > 0)
        plat::Duerme(static_cast<uint32_t>(f->pausa_frame));
    else
        sched_yield();
}
