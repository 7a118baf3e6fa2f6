// The OpenGL side of the glyph-atlas fonts: the atlas texture and text drawn as textured quads.
#include "graphics/fonts/font_glf_gl.h"

#include "graphics/fonts/font_glf.h"

namespace {
ILlamadasGLF* g_llamadas = nullptr;
}  // namespace

ILlamadasGLF* Llamadas_GLF() { return g_llamadas; }

ILlamadasGLF* Set_Llamadas_GLF(ILlamadasGLF* llamadas) {
    ILlamadasGLF* a = g_llamadas;
    g_llamadas = llamadas;
    return a;
}

void TFontGLF::Borra_Textura() {
    if (textura_ != 0)
        if (ILlamadasGLF* gl = Llamadas_GLF()) gl->Borra_Textura(textura_);
    textura_ = 0;
}

void TFontGLF::SubeTextura(const uint16_t* pixels) {
    ILlamadasGLF* gl = Llamadas_GLF();
    if (!gl || !pixels || ancho_ < 1 || alto_ < 1) return;
    if (textura_ == 0) textura_ = gl->Genera_Textura();
    if (textura_ == 0) return;
    // Each 16-bit pixel goes up as it is: its low byte the luminance, its high byte the alpha.
    gl->Sube_Textura(textura_, ancho_, alto_, pixels);
}

void TFontGLF::Inicia_GL(TColorIG color) {
    ILlamadasGLF* gl = Llamadas_GLF();
    if (!gl) return;
    // Bytes over 256, as the whole OpenGL back-end converts them.
    gl->Inicia_Texto(textura_, static_cast<float>(color.Red()) / 256.0f, static_cast<float>(color.Green()) / 256.0f,
                     static_cast<float>(color.Blue()) / 256.0f);
}

void TFontGLF::Fin_GL() {
    if (ILlamadasGLF* gl = Llamadas_GLF()) gl->Fin_Texto();
}

void TFontGLF::Pinta_Texto_GL(const char* texto, int x, int y) {
    ILlamadasGLF* gl = Llamadas_GLF();
    if (!gl || !texto || cajas_.empty()) return;
    const int n = static_cast<int>(std::char_traits<char>::length(texto));
    auto glyph = [&](const TCajaGlyphGLF& b, int gx) {
        const int w = static_cast<int>(static_cast<float>(ancho_) * b.ancho);
        const int h = static_cast<int>(static_cast<float>(alto_) * b.alto);
        const int16_t v[8] = {static_cast<int16_t>(gx),     static_cast<int16_t>(y),
                              static_cast<int16_t>(gx),     static_cast<int16_t>(y + h),
                              static_cast<int16_t>(gx + w), static_cast<int16_t>(y + h),
                              static_cast<int16_t>(gx + w), static_cast<int16_t>(y)};
        const float t[8] = {b.izquierda, b.arriba, b.izquierda, b.abajo, b.derecha, b.abajo, b.derecha, b.arriba};
        gl->Quad(v, t);
        return w;
    };
    if (!alineado_derecha_) {
        for (int i = 0; i < n; ++i) {
            const TCajaGlyphGLF* b = Caja(static_cast<unsigned char>(texto[i]));
            if (b) x += glyph(*b, x);
        }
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
