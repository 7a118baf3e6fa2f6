// The map drawing context: the IDC every map painter receives, which also knows where each map
// coordinate falls on the screen. IDCcoord holds the projection of the view, the camera vectors,
// the scale-by-row model and the visible area; IDC_QuorvGPS adds the view state (scale, angles,
// anchor pixel, animations) and the gesture engine; IDC_ZazadoROR binds it to a window and asks
// for repaints. The context is used on the painting thread only, without locks.
//
// Matrices are row-major doubles acting on column vectors. Of the transform interface this
// context fills: `modo` (0 2D, 1 3D without relief, 2 3D with relief), `proyeccion` (the total
// world-to-screen matrix) and `proyeccion_inv`, `modelo` (the driver copy of the view matrix that
// per-object transforms update), `plano` (the ground homography of the plane z = 0) and `plano_inv`.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/numeric/matrices.h"
#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "geodesy/punto_coord.h"
#include "geodesy/rect_coord.h"
#include "graphics/dc/transformaciones.h"
#include "viewer/view/alt_server.h"
#include "viewer/view/opciones_repinta.h"
#include "viewer/view/zoom_scrolls.h"

class TProyeccion;
class IDCOpenGL;
namespace plat {
class TVentana;
}

// Marker of a screen point that cannot be shown.
constexpr double PANTALLA_FUERA = -10000.0;
// Handles replaced by Set_Proyeccion that stay alive for painters that still hold them.
constexpr int kProyeccionesRetiradas = 10;

// The animation record painters of moving symbols keep on the context.
struct TAnimacionMapa {
    int32_t pasos = 0;
    uint32_t inicio = 0;
};

class IDCcoord : public IDCvar {
  public:
    IDCcoord();
    ~IDCcoord() override;

    // ---- projection handle ----
    int Id_Proyeccion();
    // The handle, or null when there is none or it is empty.
    TProyeccion* Get_Proyeccion();
    // The same handle as a shared reference: it stays valid while the caller holds it, however
    // many times the view's projection changes meanwhile.
    std::shared_ptr<TProyeccion> Comparte_Proyeccion();
    void Set_Proyeccion(const TProyeccion& p);
    void Borra_Proyeccion();
    int Num_Proyecciones_Retiradas() const { return static_cast<int>(retiradas_.size()); }
    bool Coord_a_Proy(const TPuntoCoord& c, vector3D& out);

    // ---- conversions ----
    bool Coord_a_Pantalla(const TPuntoCoord& c, vector2D& out);
    // Truncated toward zero; the pixel is not written on failure.
    bool Coord_a_Pixel(const TPuntoCoord& c, TPointIG& out);
    // The homogeneous screen vector (X, Y, W) before the division by W.
    bool Coord_a_Vector3D(const TPuntoCoord& c, vector3D& out);
    bool Pantalla_a_Coord_Plana(const vector2D& p, TPuntoCoord& out);
    bool Pixel_a_Coord(const TPointIG& p, TPuntoCoord& out);
    // The same steps over projected metres, without the projection.
    bool Proy_a_Pantalla(const vector3D& p, vector2D& out) const;
    bool Pantalla_a_Proy(const vector2D& p, vector2D& out) const;
    bool Proy_a_Vector3D(const vector3D& p, vector3D& out) const;
    // The coordinate of Objetivo; left empty without a projection.
    void Coord_Objetivo(TPuntoCoord& out);

    // ---- scale queries ----
    float Escala_Fila(int fila) const;
    int Escala_Fila_Fija(int fila) const;
    int Get_Bits_Escala_Fila() const { return Bits_Escala_Fila; }
    float Escala_Punto3D(int x, int y, int z, int fila) const;
    int Escala_Inversa_Punto3D(int x, int y, int z, int fila, int& bits) const;
    // The view's scale in pixels per metre.
    virtual float Get_Escala() const = 0;
    // Whatever its name says, the metres per pixel of the view (1 / scale), 0 below a scale of
    // 1e-5; painters that size things on the ground read Get_Escala.
    virtual float Pixels_Por_Metro() const = 0;
    // Slots of the transform interface answered by the row model.
    double Escala_Punto(const TPointIG& p) override {
        return Get_Escala();
        (void)p;
    }
    double Escala_Mapa(const TPointIG& p) override { return Escala_Fila(p.y); }
    int Escala_Fija(const TPointIG& p) override { return Escala_Fila_Fija(p.y); }
    int Escala_Fija2(const TPointIG& p) override { return Escala_Fila_Fija(p.y); }
    int Consulta_Mapa() override { return Bits_Escala_Fila; }

    // ---- visible area and depth ----
    bool Calcula_Zona_Visible();
    bool Ajusta_Zona_Visible_Alturas(int hmin, int hmax);
    void Ajusta_Profundidad(float altura_suelo);
    bool Rect_Coord_Visible(const TRectCoord& r);

    virtual float Get_Inclinacion() const = 0;
    int Modo_3D() const { return modo; }
    // The raster cells' loader threads read the mode (Cache_Celdas_Pon_Modo_Vista): stored atomically.
    void Set_Modo_3D(int m) { __atomic_store_n(&modo, m, __ATOMIC_RELAXED); }
    // False after a rebuild whose matrices had no inverse, until one succeeds.
    bool Inversas_Validas() const { return inversa_suelo_valida_ && inversa_total_valida_; }

    // ---- camera and map state ----
    TAltServer* Servidor_Alturas = nullptr;  // not owned
    vector3D Ojo{0, 0, 0};
    vector3D Objetivo{0, 0, 0};
    float Altura_Suelo = 0;
    float Distancia = 300.0f;
    float Plano_Lejano = 1000.0f;
    float Plano_Cercano = 1.0f;
    TColorIG Color_Horizonte{0x00FFCC99u};
    float Escala_Fila0 = 1.0f, Pendiente_Escala_Fila = 0;
    int Escala_Fila0_Fija = 0, Pendiente_Escala_Fila_Fija = 0;
    int Bits_Escala_Fila = 16;
    float Focal = -1.0f, Inv_Focal = -1.0f;
    int Inv_Focal_Fija = -65536;

    TMatriz4 Matriz_Vista;
    TMatriz4 Matriz_Proyeccion;
    bool Transformacion_GL = false;
    int Fila_Horizonte = 0, Fila_Horizonte_Lejana = 0, Fila_Cielo1 = 0, Fila_Cielo2 = 0;

    // ---- visible area ----
    int Altura_Min = 0, Altura_Max = 0;
    vector2D Esquinas_Visibles[4] = {};
    vector2D Esquinas_Ampliadas[4] = {};
    TRectIGd Caja_Visible, Caja_Ampliada;
    TRectGradosF Zona_Visible, Zona_Ampliada;
    vector2D Punto_Base = vector2D::XY(0, 0);
    vector3D Punto_Base3D{0, 0, 0};

    // ---- what painters of other subsystems read and set on the context ----
    uint8_t Lecturas_Completas = 0;  // every map zone is read completely (no background loading)
    int Flags_Capas_Debajo = 0;   // bit 0 a raster map lies under the vector maps, bit 1 an elevation model
    int Modo_Superpuesto = 0;     // 0 plain, 2 vector maps drawn over raster maps
    bool Pintado_Rapido = false;  // only cached cells may be drawn in this paint
    bool Dibujo_Simplificado = false;  // painters leave out detail (drags, animations)
    float Densidad_Mapa = 1.0f;        // density of the map being painted
    int Modo_Dibujo = 0;               // 0 all, 1 areas only, 2 lines and points
    uint8_t Estilo_Polilinea = 0;      // line style of the polyline painters
    DString Texto_Estado;              // painters append their notes for the status line
    vector2D Puntos_Frustum[5] = {};   // the visible quadrilateral and the base point, in 3D
    int Pasada_3D = 1;                 // pass of the relief painting (1, 2)
    bool Antialias = false;            // lines drawn with antialiasing
    int Primitivas_3D_Dibujadas = 0;   // 3D primitives drawn in this paint
    TAnimacionMapa Animacion;
    // Pixels per metre that an element should be drawn at, at a position; the view's scale here.
    virtual float Resolucion(const void* elemento, const TPuntoCoord& posicion);
    // The coordinate transform stack of nested painters.
    void Push_Transformacion(const TMatriz3& m) { pila_transformaciones_.push_back(m); }
    void Pop_Transformacion() {
        if (!pila_transformaciones_.empty()) pila_transformaciones_.pop_back();
    }
    const std::vector<TMatriz3>& Pila_Transformaciones() const { return pila_transformaciones_; }
    void Reinicia_Animacion();
    bool Convierte_Punto_Defecto(const vector3D& p, vector3D& out) { return cvar(p, out); }
    static void Cuadrilatero_Rect_Doubles(const vector2D q[4], TRectIGd& out);

    // The handle's conversions as the view uses them (the only code that calls the handle).
    bool Proy_a_Coord_Vista(const vector3D& p, TPuntoCoord& out);
    bool Caja_a_Zona(const TRectIGd& caja, TRectGradosF& zona);
    bool Rect_a_Proy(const TRectCoord& r, TRectIGd& out);

  protected:
    // Installs the rebuilt total matrix and ground homography; an inverse that does not exist
    // keeps the previous one and marks the inverses invalid.
    void Instala_Matrices(const TMatriz4& total, const TMatriz3& suelo);
    bool Recalcula_Inversa_Total();
    void Calcula_Escalas_Filas(const TRectIG& V);
    bool Pixel_a_Suelo(const TPointIG& p, vector2D& out) const;

    bool inversa_suelo_valida_ = true;
    bool inversa_total_valida_ = true;

  private:
    std::shared_ptr<TProyeccion> proyeccion_;
    std::deque<std::shared_ptr<TProyeccion>> retiradas_;
    std::vector<TMatriz3> pila_transformaciones_;
};

class IDC_QuorvGPS : public IDCcoord, public TZoomScrolls {
  public:
    IDC_QuorvGPS();
    ~IDC_QuorvGPS() override;

    // ---- IDC slots ----
    TRectIG GetClientRectV() override { return Rect_Vista(); }
    bool IsOpenGLRequired() override { return false; }
    virtual bool Inicia_3D_GL(float desfase, bool niebla);
    virtual void Fin_3D_GL();
    virtual bool Inicia_3D_Capa(int capa) { return Inicia_3D_GL(capa * -0.03f, true); }
    float Get_Inclinacion() const override { return Inclinacion; }
    // Whether the 3D view refuses the coarser raster levels painted under the level a map reads.
    // No view refuses them unless it says so.
    virtual bool Veta_Fondo_Multiresolucion() const { return false; }
    virtual void Repinta(const TOpcionesRepinta* o) { (void)o; }
    virtual void Repinta2(const TOpcionesRepinta* o) { Repinta(o); }
    virtual TRectIG Rect_Vista();
    virtual void Actualiza_Tamano_Ventana() {}
    virtual void Centra_En_Coord_Escala(const TPuntoCoord& c, float escala);
    virtual void Guarda_Escala(double e) { Escala_Guardada = e; }

    // ---- transform slots ----
    float Get_Escala() const override { return Escala; }
    float Get_Rotacion() const { return Rotacion; }
    bool Arrastre_En_Curso() const;
    void Inicia_Transformacion_Objeto(const TMatriz3& modelo_objeto, double x, double y, double escala_z);
    void Fin_Transformacion_Objeto();
    void Restaura_Homografia(const TMatrices2D& r);
    void Guarda_Homografia(TMatrices2D& r) const;

    // ---- conversions of the view ----
    float Pixels_Por_Metro() const override;
    float Escala_En_Coord(const TPuntoCoord& c);
    bool Centro_Vista(TPuntoCoord& c, float& escala);

    // ---- view rebuild ----
    bool Recalcula_Matrices();
    void Actualiza_Matrices();
    static bool Matriz_Perspectiva(const TRectIG& V, double fov, double cerca, double lejos, TMatriz4& out);
    static bool Matriz_Proyeccion_Ancla(const TRectIG& V, double fov, double cerca, double lejos,
                                        const TPointIG& ancla, TMatriz4& out);
    static TMatriz4 Matriz_Pantalla(const TRectIG& C, bool voltea_y);

    // ---- camera ----
    void Coloca_Camara();
    bool Set_Camara(int modo_3d, const TPuntoCoord& ojo, const TPuntoCoord& objetivo, float rotacion,
                    float inclinacion);
    float Escala_De_Distancia(float d);
    float Distancia_De_Escala(float s);
    void Escala_Desde_Distancia();
    void Distancia_Desde_Escala();
    void Set_Rotacion(float a) { Rotacion = a; }
    void Suma_Rotacion(float d) { Rotacion += d; }
    void Suma_Inclinacion(float d) {
        Inclinacion += d;
        Limita_Inclinacion();
    }
    void Suma_Alabeo(float d) { Alabeo += d; }
    void Limita_Inclinacion();
    void Set_Pixel_Ancla(const TPointIG& p) { Pixel_Ancla = p; }

    // ---- centring and zoom ----
    bool Centra_En_Coord_Pixel(const TPuntoCoord& c, const TPointIG* pixel, float escala,
                               const TOpcionesRepinta* o);
    void Centra_Suave(const TPuntoCoord& c, const TPointIG& pixel, float escala, const TOpcionesRepinta* o,
                      int flags);
    bool Paso_Animacion();
    bool Animacion_En_Curso() const { return Sentido_Zoom != 0 || Paneo_Activo; }
    void Zoom_A_Rect(const TRectCoord& r, bool margen);
    float Escala_Autozoom(float velocidad, bool& vuelo, float altura);
    void Marca_Vista_Movida(int razon);

    // ---- gesture hooks ----
    void Desplaza_Vista(const vector2D& v, bool interactivo, const TOpcionesRepinta* o) override;
    void Mueve_Camara(const vector3D& v, bool interactivo, const TOpcionesRepinta* o) override;
    void Rota_Vista(const vector2D& v, bool angulos) override;
    void Fin_Desplazamiento(bool movido) override;
    void Zoom_Rota(float factor, const vector2D& desplazamiento, float rotacion) override;
    void Actualiza_Rect_Cliente() override;
    void Calcula_Rect_Documento() override;
    void Zoom_Factor(float factor, const TOpcionesRepinta* o) override;
    void Centra_En(const TPointIG& p, vector2D& objetivo) override;
    bool Mundo_a_Pantalla(const vector2D& p, vector2D& out) override { return cvar(p, out); }
    bool Mundo_a_Pixel(const vector2D& p, TPointIG& out) override { return cvar(p, out); }
    bool Centra_En_Punto3D(const vector3D& p, const TPointIG* pixel, float escala,
                           const TOpcionesRepinta* o) override;

    // ---- view state ----
    float Escala = 1.0f;
    float Distancia_Minima = 10.0f;
    float Rotacion = 0;
    float Offset_Rotacion = 0;
    float Rumbo_Vista = 0;
    float Inclinacion = 0;
    float Alabeo = 0;
    TPointIG Pixel_Ancla{0, 0};
    TRectIG Rect_Vista_Fijo{0, 0, 0, 0};
    bool Usa_Rect_Vista_Fijo = false;
    bool Limita_Zoom = true;
    bool En_Zoom_Max_Alejado = false, En_Zoom_Max_Acercado = false;
    bool Arrastrando = false;
    double Escala_Guardada = 1.0;
    int Marca_Horizonte = -100;
    // The next paint redraws everything (set by the viewer's repaint requests once it has painted).
    bool Redibujo_Total = false;

    // ---- user changes and animations ----
    int Cambios_Vista = 0;
    TTempsUTC Hora_Recentrado;
    bool Paneo_Activo = false;
    uint32_t Inicio_Paneo = 0, Ultimo_Paso_Paneo = 0;
    vector2D Velocidad_Paneo = vector2D::XY(0, 0);
    vector2D Pixel_Paneo = vector2D::XY(0, 0);
    vector2D Destino_Paneo = vector2D::XY(0, 0);
    TPointIG Destino_Paneo_Pixel{0, 0};
    int Sentido_Zoom = 0;
    float Escala_Destino = 0, Escala_Animada = 0;
    uint32_t Ultimo_Paso_Zoom = 0;
    TRectCoord Rect_Documento;

    // ---- 3D rendering ----
    bool GL3D_Activo = false;
    float Desfase_Profundidad_GL = 0;
    // The y flip of the surface the driver renders to (pictures read back bottom-up).
    bool Voltea_Y_GL = false;
    // The driver holds 3D matrices.
    bool Matrices_3D_GL = false;

  private:
    TMatriz4 total_guardada_, vista_guardada_;
    bool objeto_gl_ = false;
    void Horizonte(const TRectIG& V);
};

// The host's repaint function: a context pointer and whether to paint at once.
using FuncionRepintaVista = void (*)(void* contexto, bool inmediato);
// Invalidation of a window without erasing, and an update at once when asked. The user-interface
// engine installs it; until then a context bound to a window without a repaint callback repaints
// nothing.
using FuncionInvalidaVentana = void (*)(plat::TVentana* v, bool actualiza);
void Set_Invalida_Ventana(FuncionInvalidaVentana f);

class IDC_ZazadoROR : public IDC_QuorvGPS {
  public:
    IDC_ZazadoROR() = default;
    ~IDC_ZazadoROR() override = default;

    void Set_Ventana(plat::TVentana* v);
    void Repinta(const TOpcionesRepinta* o) override;
    void Actualiza_Tamano_Ventana() override;
    void Guarda_Escala(double) override {}
    void Caja_Zoom_Cambia(const TRectIG&, bool) override { Repinta(nullptr); }
    void Set_Callback_Repinta(FuncionRepintaVista f, void* contexto) {
        Callback_Repinta = f;
        Contexto_Repinta = contexto;
    }

    plat::TVentana* Ventana = nullptr;
    FuncionRepintaVista Callback_Repinta = nullptr;
    void* Contexto_Repinta = nullptr;
    uint32_t Tick_Repinta = 0;
};
