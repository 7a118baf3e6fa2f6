// The OpenGL side of the glyph-atlas fonts: the atlas texture, text drawn as textured quads, and
// the OpenGL back-end's text font made from the atlas of a face.
#include <string>

#include "graphics/fonts/font_glf.h"
#include "graphics/opengl/funciones_gl.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"

namespace {

// The table when it is bound; the atlas makes no texture without it.
TFuncionesGL* GL_Atado() {
    TFuncionesGL* f = Funciones_GL();
    return f && !f->fallo && f->lib_gl ? f : nullptr;
}

// The OpenGL back-end's text font: an atlas read as a texture. The driver deletes it when it
// releases its context, so the texture is not queued for deletion: its name is already gone and
// could name another texture of a later context.
class TFuenteGL_GLF final : public IFuenteGL {
  public:
    ~TFuenteGL_GLF() override { font.Olvida_Textura(); }
    TSizeIG GetTextExtent(const char* texto) override { return font.Ancho_Texto(texto); }
    void SetTextAlign(int flags) override { font.SetAlign(flags); }
    void TextOut(int x, int y, const char* texto, TColorIG color) override {
        font.Inicia_GL(color);
        font.Pinta_Texto_GL(texto, x, y);
        font.Fin_GL();
    }
    TFontGLF font;
};

IFuenteGL* Crea_Fuente_GL(const char* cara) {
    auto* f = new TFuenteGL_GLF;
    if (!f->font.Lee(cara, nullptr, true) || f->font.Textura() == 0) {
        delete f;
        return nullptr;
    }
    return f;
}

}  // namespace

void Fuentes_GLF_Inicia() {
    SetCreaFuenteGL(&Crea_Fuente_GL);
}

void TFontGLF::Borra_Textura() {
    if (textura_ == 0) return;
    // Through the deletion queue when it exists: an atlas may die on any thread.
    if (TColaBorradoTexturas* cola = Cola_Borrado_Texturas()) {
        cola->Anyade(textura_);
    } else if (TFuncionesGL* f = GL_Atado()) {
        const GLuint n = textura_;
        f->glDeleteTextures(1, &n);
    }
    textura_ = 0;
}

void TFontGLF::SubeTextura(const uint16_t* pixels) {
    TFuncionesGL* f = GL_Atado();
    if (!f || !pixels || ancho_ < 1 || alto_ < 1) return;
    if (textura_ == 0) {
        GLuint n = 0;
        f->glGenTextures(1, &n);
        textura_ = n;
        if (textura_ == 0) return;
    }
    f->glBindTexture(GL_TEXTURE_2D, textura_);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f->glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    // The bitmap's rows are padded to four bytes, as this alignment reads them.
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Each 16-bit pixel goes up as it is: its low byte the luminance, its high byte the alpha.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, ancho_, alto_, 0, GL_LUMINANCE_ALPHA,
                    GL_UNSIGNED_BYTE, pixels);
}

void TFontGLF::Inicia_GL(TColorIG color) {
    TFuncionesGL* f = GL_Atado();
    if (!f) return;
    f->glBindTexture(GL_TEXTURE_2D, textura_);
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f->glEnable(GL_TEXTURE_2D);
    // Bytes over 256, as the whole OpenGL back-end converts them.
    f->glColor4f(static_cast<GLfloat>(color.Red()) / 256.0f, static_cast<GLfloat>(color.Green()) / 256.0f,
                 static_cast<GLfloat>(color.Blue()) / 256.0f, 1.0f);
    f->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    f->glMatrixMode(GL_TEXTURE);
    f->glLoadIdentity();
    f->glMatrixMode(GL_MODELVIEW);
}

void TFontGLF::Fin_GL() {
    TFuncionesGL* f = GL_Atado();
    if (!f) return;
    f->glDisable(GL_BLEND);
    f->glDisable(GL_TEXTURE_2D);
    f->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void TFontGLF::Pinta_Texto_GL(const char* texto, int x, int y) {
    TFuncionesGL* f = GL_Atado();
    if (!f || !texto || cajas_.empty()) return;
    static const GLubyte kIndices[4] = {1, 2, 0, 3};
    f->glBindTexture(GL_TEXTURE_2D, textura_);
    f->glEnableClientState(GL_VERTEX_ARRAY);
    auto glyph = [&](const TCajaGlyphGLF& b, int gx) {
        const int w = static_cast<int>(static_cast<float>(ancho_) * b.ancho);
        const int h = static_cast<int>(static_cast<float>(alto_) * b.alto);
        const GLshort v[8] = {static_cast<GLshort>(gx),     static_cast<GLshort>(y),
                              static_cast<GLshort>(gx),     static_cast<GLshort>(y + h),
                              static_cast<GLshort>(gx + w), static_cast<GLshort>(y + h),
                              static_cast<GLshort>(gx + w), static_cast<GLshort>(y)};
        const GLfloat t[8] = {b.izquierda, b.arriba, b.izquierda, b.abajo,
                              b.derecha,   b.abajo,  b.derecha,   b.arriba};
        f->glVertexPointer(2, GL_SHORT, 0, v);
        f->glTexCoordPointer(2, GL_FLOAT, 0, t);
        f->glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_BYTE, kIndices);
        return w;
    };
    const int n = static_cast<int>(std::char_traits<char>::length(texto));
    if (!alineado_derecha_) {
        for (int i = 0; i < n; ++i)
            if (const TCajaGlyphGLF* b = Caja(static_cast<unsigned char>(texto[i]))) x += glyph(*b, x);
    } else {
        // Laid out from the end leftward: x moves left by the glyph's width before it is drawn.
        for (int i = n - 1; i >= 0; --i) {
            const TCajaGlyphGLF* b = Caja(static_cast<unsigned char>(texto[i]));
            if (!b) continue;
            x -= static_cast<int>(static_cast<float>(ancho_) * b->ancho);
            glyph(*b, x);
        }
    }
}
