// What the glyph-atlas fonts need of OpenGL ES 1.x, as one small interface: a texture of
// two-byte luminance-alpha texels, the text state, and a textured quad of 16-bit vertices.
#pragma once
#include <cstdint>

class ILlamadasGLF {
  public:
    virtual ~ILlamadasGLF() = default;
    // A new texture name, 0 when none could be made.
    virtual uint32_t Genera_Textura() = 0;
    virtual void Borra_Textura(uint32_t nombre) = 0;
    // Binds the texture as 2D, clamps both directions to the edge, filters linearly, modulates,
    // and uploads W x H texels of two bytes (luminance, alpha).
    virtual void Sube_Textura(uint32_t nombre, int W, int H, const uint16_t* texels) = 0;
    // Binds the texture, blends by source alpha, enables 2D texturing and the texture-coordinate
    // array, sets the colour (alpha 1) and resets the texture matrix; the model-view matrix stays
    // current.
    virtual void Inicia_Texto(uint32_t nombre, float r, float g, float b) = 0;
    // One glyph: four corners as a triangle strip through the byte indices 1, 2, 0, 3.
    virtual void Quad(const int16_t vertices[8], const float coords[8]) = 0;
    // Disables blending, texturing and the texture-coordinate array.
    virtual void Fin_Texto() = 0;
};

// The calls in use; null (the default) means no OpenGL, and the atlases keep no texture.
ILlamadasGLF* Llamadas_GLF();
// Installs other calls and returns those it replaces (a recording stand-in in tests).
ILlamadasGLF* Set_Llamadas_GLF(ILlamadasGLF* llamadas);
