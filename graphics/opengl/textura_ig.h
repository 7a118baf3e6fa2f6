// Textures of the OpenGL driver: the record of one texture, the process-wide queue of texture
// names to delete (filled from any thread, emptied on the GL thread) and the size check.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "graphics/opengl/gl_tipos.h"

class TDibIG;

// Flags of the process that the GL thread alone touches: learnt from what the GL refused.
struct TEstadoTexturasGL {
    bool forzar_potencias_2 = false;  // set after the first upload refused as an invalid value
    int32_t max_aprendido = -1;       // learned maximum texture size; -1 until learnt
    int32_t errores_subida = 0;       // logged upload errors (at most 10)
    int32_t errores_nombre = 0;       // logged name failures (at most 20)
};
TEstadoTexturasGL& Estado_Texturas_GL();
// Back to the start values (tests).
void Reinicia_Estado_Texturas_GL();

struct TTexturaIG {
    int32_t tipo = 0;             // 0 none, 2 a 2D texture in use
    int32_t ancho = 0, alto = 0;  // pixels used
    int32_t alto_origen = 0;
    int32_t tam_textura = 0;  // -1 after deletion
    int32_t origen_x = 0, origen_y = 0;
    double escala = 1.0;  // texture units per source pixel
    bool clamp = true;    // edges clamped rather than repeated
    bool blend = false;
    int32_t bits = 0;
    bool borde = false;  // a one-pixel outline around a picture drawn into a canvas
    bool voltea = true;  // a top-down bitmap is turned bottom-up before upload
    int32_t nombre = 0;  // GL name, 0 none

    // Uploads the bitmap as the texture of this record's name; the GL error code (0 success).
    // An alpha-only bitmap (8 bits asking for an alpha texture) becomes a GL_ALPHA texture.
    GLenum CreateOpenGL(TDibIG& b, int bits);
    void GeneraNombre();
    void Deletea();
    void FinUso();
};

// Width and height each between minimo and maximo and an exact power of two.
bool Comprueba_Tamanyo_Textura(const TRectIG& r, int maximo, int minimo);

class TColaBorradoTexturas {
  public:
    TColaBorradoTexturas() = default;
    ~TColaBorradoTexturas();
    TColaBorradoTexturas(const TColaBorradoTexturas&) = delete;
    TColaBorradoTexturas& operator=(const TColaBorradoTexturas&) = delete;

    // Queues a name made in the GL context of that serial (0: unknown, any context); any thread.
    void Anyade(uint32_t nombre, int32_t serial = 0);
    // Deletes with one call every queued name of the current context (its serial, or unknown); the
    // names of other contexts stay queued for them. The GL thread, with the context current.
    void Vacia(int32_t serial = 0);
    // Forgets the queued names of a context that is going away (0: all): they die with it.
    void Olvida(int32_t serial = 0);
    int Cuenta() const;

  private:
    struct TEntrada {
        GLuint nombre;
        int32_t serial;
    };
    TEntrada* entradas_ = nullptr;
    int32_t num_ = 0;
    int32_t capacidad_ = 0;
    TCriticalSectionKVX cs_;
};

// The process-wide queue, null outside OpenGL_Inicia ... OpenGL_Libera.
TColaBorradoTexturas* Cola_Borrado_Texturas();
// Creates the queue and has bitmaps that lose their texture queue its name; the engine's start-up.
void OpenGL_Inicia();
// Deletes the queue (the engine interface's destructor). The binding table stays.
void OpenGL_Libera();
