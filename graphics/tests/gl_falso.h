// A recording stand-in of the OpenGL ES / EGL table: every call is logged with its arguments, and a
// small model of a device answers what the driver asks (configurations, errors of uploads, the
// maximum texture size). Installed with Set_Funciones_GL for one test and removed afterwards.
#pragma once
#include <string>
#include <vector>

#include "graphics/opengl/funciones_gl.h"

struct TLlamadaGL {
    std::string nombre;
    std::vector<double> args;   // numbers as passed (pointers as 0)
    std::vector<double> datos;  // what a pointer argument pointed at (matrices, planes, names)
};

struct TFalsoGL {
    std::vector<TLlamadaGL> llamadas;
    GLenum error_pendiente = GL_NO_ERROR;
    // The modelled device.
    bool rechaza_no_potencias_2 = false;  // uploads of other sizes fail as invalid values
    int max_real = 1 << 14;               // larger uploads fail as invalid values
    GLint max_informado = 2048;           // what GL_MAX_TEXTURE_SIZE answers
    GLenum error_forzado = GL_NO_ERROR;   // every upload fails with it
    GLuint siguiente_nombre = 0;

    TFuncionesGL tabla;

    TFalsoGL();
    ~TFalsoGL();
    void Limpia() { llamadas.clear(); }
    // Calls of that name, in order.
    std::vector<TLlamadaGL> De(const char* nombre) const;
    int Cuenta(const char* nombre) const { return static_cast<int>(De(nombre).size()); }

  private:
    TFuncionesGL* anterior_ = nullptr;
};

// The stand-in in use (one at a time).
TFalsoGL& FalsoGL();
