/*
 * Uploads bitmaps to OpenGL textures and deletes texture names, either at once or through a queue.
 * A record gets its name from GeneraNombre, CreateOpenGL binds that name and sends the pixels,
 * FinUso undoes the drawing state and Deletea gives the name back. A bitmap that loses its texture
 * goes another way: the hook set by OpenGL_Inicia puts the name and its serial in g_cola, and
 * Vacia deletes it later on the GL thread. g_estado carries the power-of-two switch and the log
 * counters from one upload to the next.
 */
#include "graphics/opengl/textura_ig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/opengl/funciones_gl.h"

namespace {

TEstadoTexturasGL g_estado;
TColaBorradoTexturas* g_cola = nullptr;

constexpr int kMaxErroresSubida = 10;
constexpr int kMaxErroresNombre = 20;
constexpr int kCrecimientoCola = 100;

// Smallest power of two not below v, starting at 2: 1 gives 2, 256 stays 256 and 300 gives 512.
// The bound at 1 << 30 stops the doubling before an int overflows.
int Potencia_2(int v) {
    int p = 2;
    while (p < v && p < (1 << 30)) p *= 2;
    return p;
}

// A power of two has one bit set, so v & (v - 1) clears it to zero: 256 & 255 is 0, 300 & 299 is
// not. 1 is refused, in step with Potencia_2.
bool Es_Potencia_2(int v) {
    return v >= 2 && (v & (v - 1)) == 0;
}

// A bitmap losing its texture on any thread queues the name for the GL thread.
void Encola_Textura_Dib(TDibIG& dib) {
    if (TColaBorradoTexturas* c = g_cola) c->Anyade(dib.textura, static_cast<int32_t>(dib.textura_hook));
}

}  // namespace

TEstadoTexturasGL& Estado_Texturas_GL() {
    return g_estado;
}
void Reinicia_Estado_Texturas_GL() {
    g_estado = TEstadoTexturasGL();
}

bool Comprueba_Tamanyo_Textura(const TRectIG& r, int maximo, int minimo) {
    int w = r.Width(), h = r.Height();
    return w >= minimo && h >= minimo && w <= maximo && h <= maximo && Es_Potencia_2(w) && Es_Potencia_2(h);
}

// ---- TTexturaIG -----------------------------------------------------------------------------------

GLenum TTexturaIG::CreateOpenGL(TDibIG& b, int bits_) {
    try {
        TFuncionesGL& f = *Funciones_GL();
        bits = bits_;
        // This turns the caller's own bitmap, not a copy.
        if (voltea && b.Height() < 0) b.SetYDirection(true);
        int bpp = b.Bits_Per_Pixel();
        GLenum formato = GL_RGB, tipo_dato = GL_UNSIGNED_BYTE;
        if (bpp == 8 && b.pide_textura_alpha)
            formato = GL_ALPHA;
        else if (bpp == 16)
            tipo_dato = GL_UNSIGNED_SHORT_5_6_5;
        else if (bpp == 32)
            formato = GL_RGBA;
        // GLs without non-power-of-two textures get a copy padded to the next powers of two; texture
        // coordinates of the picture stay the same texels, the rows keep their memory order.
        TDibIG potencias;
        TDibIG* subir = &b;
        if (g_estado.forzar_potencias_2) {
            int w = b.Width(), h = b.AHeight();
            int pw = Potencia_2(w), ph = Potencia_2(h);
            if (pw != w || ph != h) {
                // A 300x200 picture gets a 512x256 copy; the sign of the height is kept so that
                // both bitmaps order their rows alike.
                if (!potencias.Crea(pw, b.Height() < 0 ? -ph : ph, bpp, b.GetNumColorsPallete(),
                                    b.GetPallete()))
                    throw "no memory";
                int fila = TDibIG::ScanBytes(w, bpp);
                for (int y = 0; y < h; ++y)
                    std::memcpy(potencias.GetBits() + int64_t(y) * potencias.LineSizeBytes(),
                                b.GetBits() + int64_t(y) * b.LineSizeBytes(), static_cast<size_t>(fila));
                potencias.pide_textura_alpha = b.pide_textura_alpha;
                subir = &potencias;
            }
        }
        if (!subir->GetBits()) throw "no pixels";
        // Drops an error left by earlier calls; otherwise the check after glTexImage2D could blame
        // the upload for it.
        f.glGetError();
        f.glEnable(GL_TEXTURE_2D);
        f.glGetError();
        f.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nombre));
        f.glGetError();
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, without which
        // the texture would be incomplete.
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f.glGetError();
        int w = subir->Width(), h = subir->AHeight();
        f.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(formato), w, h, 0, formato, tipo_dato,
                       subir->GetBits());
        GLenum err = f.glGetError();
        if (err != GL_NO_ERROR) {
            DString texto;
            texto << "glTexImage2D err=" << static_cast<int>(err) << " id=" << nombre;
            if (g_estado.forzar_potencias_2) texto << " wFORCE_TEXTURES_2N2M";
            // The cap limits the log only; Avisa_Error_Global is called for each failed upload.
            if (g_estado.errores_subida < kMaxErroresSubida) {
                ++g_estado.errores_subida;
                RegistraComun(texto.c_str());
            }
            Avisa_Error_Global(20001, texto.c_str(), 1);
            f.glDisable(GL_TEXTURE_2D);
            return err;
        }
        tam_textura = w > h ? w : h;
        return GL_NO_ERROR;
    } catch (...) {
        RegistraComun("Undefined error creting texture: (TTexturaIG::CreateOpenGL) ");
        return 1234;
    }
}

void TTexturaIG::GeneraNombre() {
    TFuncionesGL& f = *Funciones_GL();
    GLuint n = 0;
    f.glGenTextures(1, &n);
    nombre = static_cast<int32_t>(n);
    if (n == 0 && g_estado.errores_nombre < kMaxErroresNombre) {
        ++g_estado.errores_nombre;
        // errno is saved before the text and the GL calls below can change it.
        int sistema = errno;
        DString texto;
        texto.Dsprintf("Error, glGenTextures=0 errorGL %d, error %d", static_cast<int>(f.glGetError()),
                       sistema);
        RegistraComun(texto.c_str());
    }
}

// Deletes at once, so the GL context must be current. Clearing nombre makes a second call skip GL.
void TTexturaIG::Deletea() {
    if (tam_textura >= 0 && nombre != 0) {
        GLuint n = static_cast<GLuint>(nombre);
        Funciones_GL()->glDeleteTextures(1, &n);
    }
    tam_textura = -1;
    nombre = 0;
    tipo = 0;
}

void TTexturaIG::FinUso() {
    TFuncionesGL& f = *Funciones_GL();
    if (tipo == 2) {
        f.glDisable(GL_TEXTURE_2D);
        if (blend) {
            f.glDisable(GL_BLEND);
            f.glEnable(GL_DEPTH_TEST);
        }
    }
}

// ---- deletion queue ---------------------------------------------------------------------------------

TColaBorradoTexturas::~TColaBorradoTexturas() {
    std::free(entradas_);
}

void TColaBorradoTexturas::Anyade(uint32_t nombre, int32_t serial) {
    if (nombre == 0) return;
    TCriticalSectionKVXEntra entra(cs_);
    if (num_ >= capacidad_) {
        int32_t nueva = capacidad_ + kCrecimientoCola;
        // The result goes to p first: when realloc fails the old block is still valid and
        // entradas_ still points to it.
        void* p = std::realloc(entradas_, sizeof(TEntrada) * static_cast<size_t>(nueva));
        if (!p) return;  // the name leaks with its texture rather than crash
        entradas_ = static_cast<TEntrada*>(p);
        capacidad_ = nueva;
    }
    entradas_[num_++] = TEntrada{nombre, serial};
}

void TColaBorradoTexturas::Vacia(int32_t serial) {
    TCriticalSectionKVXEntra entra(cs_);
    TFuncionesGL* f = Funciones_GL();
    if (num_ == 0 || !f || !f->glDeleteTextures) return;
    GLuint* nombres = static_cast<GLuint*>(std::malloc(sizeof(GLuint) * static_cast<size_t>(num_)));
    if (!nombres) return;
    int n = 0, quedan = 0;
    for (int i = 0; i < num_; ++i) {
        // With serial 2, entries of serials 2, 0 and 3 give two deletions and keep the last. Kept
        // entries slide to the front in place, as quedan never passes i.
        if (entradas_[i].serial == 0 || serial == 0 || entradas_[i].serial == serial)
            nombres[n++] = entradas_[i].nombre;
        else
            entradas_[quedan++] = entradas_[i];
    }
    if (n > 0) f->glDeleteTextures(n, nombres);
    num_ = quedan;
    std::free(nombres);
}

// Keeps just what Vacia would keep for the same serial, but makes no GL call.
void TColaBorradoTexturas::Olvida(int32_t serial) {
    TCriticalSectionKVXEntra entra(cs_);
    int quedan = 0;
    for (int i = 0; i < num_; ++i)
        if (serial != 0 && entradas_[i].serial != serial && entradas_[i].serial != 0)
            entradas_[quedan++] = entradas_[i];
    num_ = quedan;
}

int TColaBorradoTexturas::Cuenta() const {
    TCriticalSectionKVXEntra entra(cs_);
    return num_;
}

TColaBorradoTexturas* Cola_Borrado_Texturas() {
    return g_cola;
}

void OpenGL_Inicia() {
    if (!g_cola) g_cola = new TColaBorradoTexturas();
    SetBorraTexturaDib(&Encola_Textura_Dib);
}

void OpenGL_Libera() {
    // Unhooks the bitmaps before the queue goes, the reverse of OpenGL_Inicia; names still queued
    // are dropped without a GL call.
    SetBorraTexturaDib(nullptr);
    delete g_cola;
    g_cola = nullptr;
}
