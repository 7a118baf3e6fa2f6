// TZoomScrolls: the gesture engine of a view. It turns presses, moves and releases of the pointer
// into pans, zoom boxes, selection rectangles, rotations and tilts, zooms about points, page and
// key scrolls and the kinetic glide after a flick. It never changes the view itself: every change
// goes through its hooks, which the map drawing context implements.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/numeric/vectores.h"
#include "graphics/colors/color_ig.h"
#include "viewer/view/opciones_repinta.h"

class IDC;

// Pointer tools.
constexpr int HERRAMIENTA_CAJA_ZOOM = 1;
constexpr int HERRAMIENTA_PANEO = 2;
constexpr int HERRAMIENTA_SELECCION = 3;
constexpr int HERRAMIENTA_ROTA = 5;
constexpr int HERRAMIENTA_INCLINA = 6;

class TZoomScrolls {
  public:
    TZoomScrolls();
    virtual ~TZoomScrolls() = default;

    // ---- hooks, in slot order; the defaults do nothing ----
    virtual void Antes_Cambio() {}
    virtual void Caja_Zoom_Cambia(const TRectIG& caja, bool valida) {
        (void)caja;
        (void)valida;
    }
    virtual void Caja_Zoom_Fin(bool resultado) { (void)resultado; }
    virtual void Desplaza_Vista(const vector2D& v, bool interactivo, const TOpcionesRepinta* o);
    virtual void Mueve_Camara(const vector3D& v, bool interactivo, const TOpcionesRepinta* o) {
        (void)v;
        (void)interactivo;
        (void)o;
    }
    virtual void Rota_Vista(const vector2D& v, bool angulos) {
        (void)v;
        (void)angulos;
    }
    virtual void Fin_Desplazamiento(bool movido) { (void)movido; }
    virtual void Zoom_Rota(float factor, const vector2D& desplazamiento, float rotacion) {
        (void)factor;
        (void)desplazamiento;
        (void)rotacion;
    }
    virtual void Actualiza_Rect_Cliente() {}
    virtual void Calcula_Rect_Documento() {}
    virtual void Seleccion_Cambia(const TRectIG& r) { (void)r; }
    virtual void Seleccion_Fin(const TRectIG& r) { (void)r; }
    virtual void Zoom_Factor(float factor, const TOpcionesRepinta* o) {
        (void)factor;
        (void)o;
    }
    virtual void Boton_Zoom_1(const TRectIG& r, float f) {
        (void)r;
        (void)f;
    }
    virtual void Boton_Zoom_2(const TRectIG& r, float f) {
        (void)r;
        (void)f;
    }
    virtual void Centra_En(const TPointIG& p, vector2D& objetivo) = 0;
    virtual bool Mundo_a_Pantalla(const vector2D& p, vector2D& out) = 0;
    virtual bool Mundo_a_Pixel(const vector2D& p, TPointIG& out) = 0;
    virtual void Rect_Zoom(const TRectIG& r) { (void)r; }
    virtual bool Centra_En_Punto3D(const vector3D& p, const TPointIG* pixel, float escala,
                                   const TOpcionesRepinta* o) {
        (void)p;
        (void)pixel;
        (void)escala;
        (void)o;
        return false;
    }

    // ---- the gesture ----
    // A forced mode of 0 means the configured one.
    void Pulsa(const TPointIG& p, int modo_forzado);
    bool Mueve(const TPointIG& p, bool pulsado, int modo_forzado, bool inercial, uint32_t ahora);
    bool Suelta(const TPointIG& p, int umbral, bool inercial);
    // One glide step; the viewer's timer calls it while Inercia_En_Marcha().
    void Paso_Inercia(uint32_t ahora, uint32_t intervalo_minimo);
    void Estado_Arrastre(bool& pulsado, TPointIG& ultimo, uint32_t& tick) const;

    // ---- zooms and scrolls ----
    bool Zoom_Rect(TRectIG r, bool comprueba_minimo, bool con_rect_zoom, const TOpcionesRepinta* o,
                   bool notifica);
    void Zoom_Punto(float f, const TPointIG* p, bool notifica);
    void Zoom_In(const TPointIG* p) { Zoom_Punto(0.8f, p, true); }
    void Zoom_Out(const TPointIG* p) { Zoom_Punto(1.25f, p, true); }
    void Desplaza(const vector2D& v);
    void Pagina_Abajo(float fraccion);
    void Pagina_Arriba(float fraccion);
    void Pagina_Derecha(float fraccion);
    void Pagina_Izquierda(float fraccion);
    void Pinta_Caja_Zoom(IDC& dc, const TColorIG& color);
    void Notifica_Botones(int mascara);

    bool Inercia_En_Marcha() const { return inercia_activa != 0; }
    // The drag offset: the last point minus the press point; zero without a press.
    vector2D Offset_Arrastre() const {
        return punto_pulsacion.x == -10000.0 ? vector2D::XY(0, 0) : ultimo_punto - punto_pulsacion;
    }

    // ---- state, in the order the engine keeps it ----
    TRectIG rect_arrastre{0, 0, 0, 0};
    vector2D objetivo_vista = vector2D::XY(0, 0);
    TRectIG rect_seleccion{0, 0, 0, 0};
    TRectIG caja_zoom{0, 0, 0, 0};
    vector2D velocidad = vector2D::XY(0, 0);
    float rapidez = 0;
    IDC* dc_overlay = nullptr;
    int32_t inercia_transcurrido = -1;  // -11 just started, -1 not counting
    vector2D scroll_acumulado = vector2D::XY(0, 0);
    int32_t modo_configurado = HERRAMIENTA_PANEO;
    int32_t modo_activo = HERRAMIENTA_PANEO;
    uint8_t caja_en_overlay = 0;
    uint8_t pulsado = 0;
    uint8_t inercia_activa = 0;
    vector2D punto_pulsacion = vector2D::XY(-10000.0, 0);
    vector2D ultimo_punto = vector2D::XY(0, 0);
    TRectIG rect_cliente{0, 0, 0, 0};
    TRectIG rect_documento{0, 0, 0, 0};  // screen bounds of all loaded data
    TPointIG ancla;
    vector2D ultimo_scroll = vector2D::XY(0, 0);
    uint32_t tick_paso_inercia = 0, tick_movimiento = 0, tick_inicio_inercia = 0;
    int32_t movimientos = 0;
    vector2D frenado = vector2D::XY(0, 0);
    uint8_t inercia_deshabilitada = 0;
    TPointIG punto_muestra;
    uint32_t tick_muestra = 0;
    uint8_t muestra_pulsada = 0;

  private:
    void Prepara_Frenado();
    void Para_Inercia(bool avisa);
    void Mueve_Rect_Arrastre(const vector2D& d);
    void Pagina(const vector2D& v);
};
