// The 3D scene's drawing calls on the OpenGL ES driver: lines, polygons, cones, spheres and axes are
// the driver's own primitives, shaded with the scene's light; textured fans and ellipsoids, which the
// driver has not, are vertex arrays through the binding table.
#pragma once
#include "graphics/opengl/idc_opengl.h"
#include "graphics/scene3d/objeto_3d.h"

class TDriver3DOpenGL : public TDriver3D {
  public:
    // The driver's context must be current (inside its paint cycle) while anything is drawn.
    // Model textures uploaded here are released through the driver's texture deletion queue.
    // While the adapter lives, the driver shades its sphere and cone corners with Luz().
    explicit TDriver3DOpenGL(IDCOpenGL& gl);
    ~TDriver3DOpenGL() override;
    TDriver3DOpenGL(const TDriver3DOpenGL&) = delete;
    TDriver3DOpenGL& operator=(const TDriver3DOpenGL&) = delete;

    TLuz3D& Luz() override { return luz_; }
    void SetColor(TColorIG color) override;
    int SetLineWidth(int ancho) override;
    void Line3D(const vector3D& a, const vector3D& b) override;
    void Polyline3D(const vector3D* puntos, int n) override;
    void Polygon(const vector3D* puntos, int n) override;
    void Polygon(const vector3D* puntos, const TColorIG* colores, int n, int modo) override;
    void PolygonTexturado(const vector3D* puntos, const TPuntoTextura* uv, int n,
                          TTexturaGL3D& textura) override;
    void Cono(const vector3D& base, const vector3D& cima, double radio_base, double radio_cima,
              TColorIG color, int modo, TTexturaGL3D* textura) override;
    void Esfera(const vector3D& centro, double radio, TColorIG color, int modo, int divisiones) override;
    void Elipsoide(const vector3D& centro, const double radios[3], const vector3D& eje1, const vector3D& eje2,
                   TColorIG color, TTexturaGL3D* textura, int divisiones) override;
    void Ejes3D(const vector3D& punto, double tamano) override;
    bool CreaTextura(TDibIG& imagen, TTexturaGL3D& textura) override;
    void FinUso(TTexturaGL3D& textura) override;
    void SetTextureScale(float sx, float sy) override;
    // The driver keeps no copy of the GL matrices, so points cannot be projected: (-1, -1).
    vector2D ProyectaPunto(const vector3D& p) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Traslada(float x, float y, float z) override;
    void Escala(float x, float y, float z) override;
    void Rota(float grados, float x, float y, float z) override;
    void Multiplica(const float m[16]) override;
    void Prepara_Solidos() override;

  private:
    // The driver's shading hook over the scene's light, one-sided.
    class TSombreadoLuz : public ISombreadoGL {
      public:
        explicit TSombreadoLuz(const TLuz3D& luz) : luz_(luz) {}
        void Sombrea(TColorIG& color, const vector3D& normal) const override;

      private:
        const TLuz3D& luz_;
    };

    // Draws the points (and colours, texture coordinates) with the primitive.
    void Dibuja(GLenum primitiva, const vector3D* puntos, int n, const TColorIG* colores = nullptr,
                const TPuntoTextura* uv = nullptr, TTexturaGL3D* textura = nullptr);
    void Usa_Textura(TTexturaGL3D* textura);
    // A surface given as rows of points: one triangle strip per pair of rows.
    void Bandas(const std::vector<vector3D>& puntos, const std::vector<TColorIG>* colores,
                const std::vector<TPuntoTextura>* uv, int filas, int columnas, TTexturaGL3D* textura);

    IDCOpenGL& gl_;
    TLuz3D luz_;
    TSombreadoLuz sombreado_{luz_};
    const ISombreadoGL* sombreado_antes_;
    int ancho_linea_ = 1;
};
