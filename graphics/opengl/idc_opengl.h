// IDCOpenGL: the OpenGL ES 1.x driver behind a drawing context. It sets up EGL on a window, on a
// bitmap or on an off-screen buffer, runs the paint cycle, keeps the 2D and 3D matrices and the
// state (colour, pen, blending, depth, culling, fog, clip planes, texture matrix) and makes textures
// of bitmaps. Every GL and EGL call goes through the binding table (funciones_gl.h). All of it runs
// on the thread that owns the drawing context.
//
// Here a "bitmap" surface (mode 2) is a section of the drawing layer: the frame is rendered in a
// pbuffer of the bitmap's size that starts each frame from the bitmap's picture, and is read back
// into it when the frame ends.
#pragma once
#include <cstdint>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/numeric/vectores.h"
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/colors/color_ig.h"
#include "graphics/opengl/funciones_gl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace plat {
class TSuperficie;
struct TVentanaNativa;
}  // namespace plat

// Surface kinds.
constexpr int32_t MODO_GL_VENTANA = 1;
constexpr int32_t MODO_GL_BITMAP = 2;
constexpr int32_t MODO_GL_PBUFFER = 3;

// Pen style whose lines are drawn narrower in OpenGL.
constexpr int32_t ESTILO_PLUMA_ESTRECHA = 1236;

// Fog settings.
struct TNiebla {
    int32_t modo = 2;  // 0 exponential, 1 squared exponential, 2 linear
    TColorIG color = TColoresIG::F_Gray();
    double densidad = 0.35;
    double inicio = 1.0;
    double fin = 5.0;
};

// The driver's text font; the glyph-atlas fonts install the maker. Without one (or when the maker
// fails) text is measured as 100 x 16 and not drawn.
class IFuenteGL {
  public:
    virtual ~IFuenteGL() = default;
    virtual TSizeIG GetTextExtent(const char* texto) = 0;
    virtual void SetTextAlign(int flags) = 0;
    // Draws with the font's own GL text state begun in the colour and ended afterwards.
    virtual void TextOut(int x, int y, const char* texto, TColorIG color) = 0;
};
// Makes a font of a face loaded as a texture, or null.
using FuncionCreaFuenteGL = IFuenteGL* (*)(const char* cara);
void SetCreaFuenteGL(FuncionCreaFuenteGL f);

// Shading of the corners of the 3D primitives (sphere, cone); the 3D scene installs its light.
// Without one every corner keeps the base colour.
class ISombreadoGL {
  public:
    virtual ~ISombreadoGL() = default;
    // The colour lit one-sided for a unit normal in the frame the primitive was called in.
    virtual void Sombrea(TColorIG& color, const vector3D& normal) const = 0;
};

// What the bitmap-through-a-matrix blit reads of the drawing context's options.
struct TOpcionesStretchGL {
    static constexpr unsigned ALPHA = 2;  // flags: an alpha is given
    unsigned flags = 0;
    unsigned alpha = 255;                        // 255 opaque, 1..254 translucent, 257 multiply
    const TMatriz3* matriz = nullptr;            // source to destination
    const TMatriz3Entera* matriz_entera = nullptr;  // source to destination, when no double matrix
};
constexpr unsigned ALPHA_MULTIPLICA = 257;

// Triangle strip of a thick polyline (floats x, y per vertex); see idc_opengl_dibujo.cpp.
struct TTiraPolilinea {
    std::vector<GLfloat> vertices;
    std::vector<TColorIG> colores;  // one per vertex when colours were given
    std::vector<int8_t> lados;      // -1 right edge, 1 left edge, 0 on the centre line
    int Cuenta() const { return static_cast<int>(vertices.size() / 2); }
};
// Builds the strip of the points at width w; colours (or null) get the alpha. False (empty strip)
// when fewer than two points remain.
bool Tira_Polilinea(const TPointIG* puntos, int n, int ancho, const TColorIG* colores, int alpha,
                    TTiraPolilinea& tira);

// (r cos e cos a, r cos e sin a, r sin e).
vector3D Esfericas_a_Cartesianas(double elevacion, double azimut, double radio);
// Red, green and blue bytes divided by 255.
void Color_a_Floats(TColorIG c, GLfloat rgb[3]);

class IDCOpenGL {
  public:
    IDCOpenGL();
    virtual ~IDCOpenGL();
    IDCOpenGL(const IDCOpenGL&) = delete;
    IDCOpenGL& operator=(const IDCOpenGL&) = delete;

    // ---- set-up and paint cycle ---------------------------------------------------------------
    // nativo: the window plat::TVentana* (mode 1), the bitmap section plat::TSuperficie* (mode 2) or
    // nothing (mode 3). A window must be a desktop window; it outlives the driver's surface on it.
    // bits may be -1 (any buffer size).
    bool SetDC(void* nativo, int bits, TColorIG fondo, const TRectIG& rect, int max_textura, DString& error,
               int modo, const char* librerias);
    bool SetWindow(void* ventana, int bits, TColorIG fondo, const TRectIG& rect, int max_textura,
                   DString& error, const char* librerias);
    void BeginPaint();
    void EndPaint();
    void LiberaSuperficie();
    void Libera();
    void Finish();
    // Hands the finished frame over: reads it back into a 16-bit (565 or 555), 24- or 32-bit section
    // of the drawing layer; the frame's size and the section's must match.
    bool CopiaA_Pixmap(plat::TSuperficie* bitmap);
    // The same into a bitmap of those depths.
    bool CopiaA_Dib(TDibIG& dib);
    void SetViewport(int ancho, int alto);
    // Draws into a part of the surface (a map gadget's rectangle, rows from the top as the screen
    // counts them) until Restaura_Viewport; on a surface drawn upside down rows already run down.
    void SetViewport_Zona(const TRectIG& zona, bool filas_hacia_abajo);
    void Restaura_Viewport();
    // A new size: an off-screen buffer is made again at that size (its picture is lost), a window's
    // viewport follows. False, with nothing changed, for an empty size; false when the buffer
    // cannot be made.
    bool Redimensiona(const TRectIG& rect);

    // ---- matrices -----------------------------------------------------------------------------
    void Set2D();
    void SetMatrices(const TMatriz4& vista, const TMatriz4& proyeccion, bool multiplica, bool perspectiva);
    void SetPerspectiva(double fov, double aspecto, double cerca, double lejos);
    void PushModelView();
    void PushMultModelView(const TMatriz4& m);
    void PopModelView();

    // ---- state --------------------------------------------------------------------------------
    void ClearColor(TColorIG c);
    void SetColor(TColorIG c);
    void SetPen(TColorIG c, int ancho, int estilo);
    void SetBrush(TColorIG c, int trama);
    void SetLineWidth(float ancho);
    void SetAlphaBlend(bool on);
    void SetDepthTest(bool on);
    void SetCullFace(int lado);
    void SetFog(bool on, const TNiebla* niebla = nullptr);
    // Edges as the drawing context passes them, in pixels of the surface: clip planes and the
    // scissor, which also keeps a clear inside the rectangle, as the rasteriser's clip does.
    // DisableClipPlanes ends the planes only; Fin_Recorte ends both.
    void SelectClipRect(double izquierda, double derecha, double abajo, double arriba);
    void DisableClipPlanes();
    void Fin_Recorte();
    void SetTextureScale(double ancho, double alto);
    bool SetTextureSubTile(int niveles, double escala, int x_bits, int y_bits);
    // The texture matrix of a building texture: coordinates of escala units a texture, moved
    // desplazamiento whole textures along s (the texture's slot in its cache).
    void Pon_Matriz_Textura(int desplazamiento, double escala);
    void SetTextureFilter(bool lineal);
    void ResetTexturaBlend();

    // ---- textures -----------------------------------------------------------------------------
    bool BindTextura(TDibIG& b, bool ignorado, bool blend);
    bool CreaTexturaDeDib(TDibIG& b, bool libera_pixels, bool mantiene_alpha);
    // Textures of 3D models: the rectangle (or the whole bitmap) into the record.
    bool CreaTextura(const TDibIG& b, const TRectIG* r, TTexturaIG& t, int bits, DString* error);

    // ---- text ---------------------------------------------------------------------------------
    TSizeIG GetTextExtent(const char* texto);
    void SetTextAlign(int flags);
    void TextOut(const TPointIG& p, const char* texto, bool salta);

    // ---- drawing (idc_opengl_dibujo.cpp, idc_opengl_3d.cpp) -------------------------------------
    // Client arrays; a colour array enabled for the draw is disabled again afterwards.
    void DrawArrays16(const GLshort* vertices, int n, GLenum modo, int componentes);
    void DrawQuad16(const GLshort* vertices);
    void DrawArrays3f(const GLfloat* vertices, int n, GLenum modo);
    void DrawArraysColor(const void* vertices, GLenum tipo, const TColorIG* colores, int n, GLenum modo);
    void SetArrays(const void* vertices, GLenum tipo, const void* coords, GLenum tipo_coords,
                   const TColorIG* colores);
    void DrawArraysTex(const void* vertices, GLenum tipo, const void* coords, GLenum tipo_coords, int n,
                       GLenum modo);
    void DrawArrays(int n, GLenum modo);

    void SetPixel(int x, int y, TColorIG c);
    void SetPixelAlpha(int x, int y, TColorIG c, int alpha);
    void Line3D(const vector3D& a, const vector3D& b);
    void Polyline3D(const vector3D* puntos, int n);
    // With the pen (width, style, alpha); colours per point or null.
    void PolylineDIR(const TPointIG* puntos, int n, const TColorIG* colores);
    // A fan of the points; with colours, one per corner (smooth); mode 3 draws the outline.
    void Polygon(const vector3D* puntos, int n, const TColorIG* colores, int modo);
    // 16-bit xyz points; coordinates 16-bit pairs unless GL_FLOAT. True when it was not convex.
    bool PolygonTex(const GLshort* puntos, int n, const void* coords, GLenum tipo_coords);
    // The same drawing; true when the outline was cut into triangles whole, false when what no ear
    // could be cut from was drawn as a fan.
    bool Poligono_Teselado(const GLshort* puntos, int n, const void* coords, GLenum tipo_coords);
    // cache: 0 unknown, 1 convex, 2 concave (or null).
    void AlphaBlend_Polygon(const TPointIG* puntos, int n, const void* coords, GLenum tipo_coords,
                            uint8_t* cache);
    bool StretchDIBits(const TRectIG& d, const TRectIG& s, TDibIG& b, const TColorIG* tinte);
    bool StretchDIBits_Adv(const TRectIG& d, const TRectIG& s, TDibIG& b, const TOpcionesStretchGL& o);

    void Esfera(const vector3D& c, double radio, TColorIG color, int modo, int divisiones);
    void Cono(const vector3D& a, const vector3D& b, double r1, double r2, TColorIG color, int modo,
              TTexturaIG* textura);
    void Ejes3D(const vector3D& o, double longitud);
    void Icono3D(const vector3D& p, double escala, double angulo, double inclinacion, double altura,
                 TDibIG& b, int flags);
    // The driver does not project: always (-1, -1).
    vector2D ProyectaPunto(const vector3D& p);

    const ISombreadoGL* sombreado = nullptr;

    // A visible test frame in a colour that changes on every call.
    void DebugTest();

    // ---- read by the drawing context and the drawing operations ---------------------------------
    TRectIG viewport;
    bool perspectiva = false;
    int32_t modo = MODO_GL_VENTANA;
    double fov = 60.0;
    double cerca = 0.01, lejos = 1000.0;
    double escala_pixel = 100.0;
    void* nativo = nullptr;
    void* ventana = nullptr;
    int32_t serial_contexto = 0;
    TMatriz4 matriz_vista;
    int32_t max_textura = 0;
    int32_t textura_bound = -1;
    int32_t ancho_linea = 1;
    int32_t estilo_pluma = 0;
    bool halftone = true;
    TColorIG color_pluma;
    TColorIG color_texto;
    TTexturaIG textura_trabajo;
    TDibIG textura_perfil;        // 32 x 1 alpha ramp of pen styles 1240 and 1241, made on first use
    TDibIG texturas_trazo[6];     // 16 x 1 alpha patterns of pen styles 1 to 6, made on first use
    int32_t bits_superficie = 0;  // colour depth of the chosen configuration

    EGLDisplay display = nullptr;
    EGLSurface surface = nullptr;
    EGLContext context = nullptr;
    EGLConfig config = nullptr;

    // The process-wide context counter (tests reset nothing: serials only grow).
    static int32_t Contador_Contextos();

  private:
    TFuncionesGL& F() const { return *Funciones_GL(); }
    bool SetDC_Interno(void* nativo, int bits, TColorIG fondo, const TRectIG& rect, int max_tex,
                       DString& error, int modo, const char* librerias, int& tr);
    EGLDisplay Obten_Display(const plat::TVentanaNativa& nativa);
    // The native window under the window the driver renders to (mode 1).
    bool Ventana_Nativa(plat::TVentanaNativa& n) const;
    EGLSurface Crea_Superficie_Ventana();
    IFuenteGL* Fuente();
    // Starts the frame from the bitmap's picture (mode 2).
    void Pinta_Fondo_Bitmap();
    bool Lee_Frame(uint8_t* pixels, int ancho, int alto, int bits, int bytes_fila, bool top_down, bool c555);

    // The dash texture of a pen style (1 to 5), made on first use.
    TDibIG* Textura_Trazo(int estilo);
    TDibIG* Textura_Perfil();
    // The triangles (index triples into the points) in one draw.
    void Dibuja_Triangulos(const GLshort* puntos, const void* coords, GLenum tipo_coords,
                           const std::vector<int>& indices);
    // PolygonTex and Poligono_Teselado: whether the outline was cut whole, and whether it was concave.
    bool Tesela_Poligono(const GLshort* puntos, int n, const void* coords, GLenum tipo_coords, bool& concavo);

    IFuenteGL* fuente_ = nullptr;
    bool fuente_probada_ = false;
    // What the driver enabled, to put it back after its own full-frame drawing.
    bool depth_on_ = false, blend_on_ = false, fog_on_ = false, clip_on_ = false;
    bool scissor_on_ = false;
    TRectIG recorte_{0, 0, 0, 0};  // the clip rectangle while scissor_on_
    int32_t cull_ = 0;
    GLfloat color_[4] = {1, 1, 1, 1};
    int32_t cuenta_debug_ = 0;
};
