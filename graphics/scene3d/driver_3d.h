// The drawing calls the 3D scene makes. The OpenGL back-end of the drawing context implements
// them; the scene needs nothing else of it, so models can be read, built and drawn against any
// implementation (a recording one in the tests).
#pragma once
#include <cstdint>

#include "base/numeric/vectores.h"
#include "graphics/colors/color_ig.h"

class TDibIG;
struct TLuz3D;

// The back-end's record of one uploaded texture.
struct TTexturaGL3D {
    int32_t ancho = 0, alto = 0;
    bool creada = false;  // uploaded to the back-end
    bool uso = false;     // first flag: set from the model texture's use flag at upload
    bool blend = false;   // drawn with blending (transparent textures)
    intptr_t id = 0;      // the back-end's handle
    int32_t lado = 0;     // side of the back-end's square texture; 0 unknown
    double escala = 1.0;  // texture units per image pixel
};

// Releases an uploaded texture when its model goes; the OpenGL back-end installs its deletion
// queue here, since models may be deleted on any thread and without a context current.
using TBorraTexturaGL3D = void (*)(TTexturaGL3D& textura);
void SetBorraTexturaGL3D(TBorraTexturaGL3D f);

// A texture coordinate of a textured face, as a fraction of the texture's width and height.
struct TPuntoTextura {
    double u = 0, v = 0;
};

class TDriver3D {
  public:
    virtual ~TDriver3D() = default;

    // The light record the back-end shades with; models put their own in while they draw.
    virtual TLuz3D& Luz() = 0;

    virtual void SetColor(TColorIG color) = 0;
    // Returns the width in force before.
    virtual int SetLineWidth(int ancho) = 0;
    virtual void Line3D(const vector3D& a, const vector3D& b) = 0;
    virtual void Polyline3D(const vector3D* puntos, int n) = 0;
    // A triangle fan of the points in the current colour.
    virtual void Polygon(const vector3D* puntos, int n) = 0;
    // A triangle fan with one colour per corner; mode 2 fills, mode 3 draws the outline.
    virtual void Polygon(const vector3D* puntos, const TColorIG* colores, int n, int modo) = 0;
    // A triangle fan in the current colour modulated by the texture.
    virtual void PolygonTexturado(const vector3D* puntos, const TPuntoTextura* uv, int n,
                                  TTexturaGL3D& textura) = 0;
    // Mode 2 solid, mode 3 wire frame; the texture may be null.
    virtual void Cono(const vector3D& base, const vector3D& cima, double radio_base, double radio_cima,
                      TColorIG color, int modo, TTexturaGL3D* textura) = 0;
    virtual void Esfera(const vector3D& centro, double radio, TColorIG color, int modo, int divisiones) = 0;
    // Radii along the first axis, the second axis and their cross product; the texture may be null.
    virtual void Elipsoide(const vector3D& centro, const double radios[3], const vector3D& eje1,
                           const vector3D& eje2, TColorIG color, TTexturaGL3D* textura, int divisiones) = 0;
    // Three axis lines through the point, of the given length in pixels.
    virtual void Ejes3D(const vector3D& punto, double tamano) = 0;
    // Uploads the whole image; fills the record's size, handle and creada.
    virtual bool CreaTextura(TDibIG& imagen, TTexturaGL3D& textura) = 0;
    virtual void FinUso(TTexturaGL3D& textura) = 0;
    virtual void SetTextureScale(float sx, float sy) = 0;
    // Screen position of a model point under the current matrices.
    virtual vector2D ProyectaPunto(const vector3D& p) = 0;

    // The model-view matrix (each call selects it first).
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Traslada(float x, float y, float z) = 0;
    virtual void Escala(float x, float y, float z) = 0;
    virtual void Rota(float grados, float x, float y, float z) = 0;
    // Multiplies by a matrix given column after column.
    virtual void Multiplica(const float m[16]) = 0;
    // Depth test on and blending off, for solid models.
    virtual void Prepara_Solidos() = 0;
};
