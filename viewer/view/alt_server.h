// TAltServer: the elevation source of the map view in relief mode. The viewer implements it; the
// camera and the painters ask it for heights. It also keeps the time budget of elevation queries
// within one paint, so that a slow elevation model cannot stall the painting.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/numeric/vectores.h"
#include "geodesy/punto_coord.h"

class TDibIG;

// Height of a sample that has no data.
constexpr int16_t ALTURA_SIN_DATOS = -32767;

// A packed grid point of Rejilla_Alturas: three bytes holding two 12-bit values.
inline int Rejilla_X(const uint8_t* p) {
    return p[0] | ((p[1] & 0x0F) << 8);
}
inline int Rejilla_Y(const uint8_t* p) {
    return (p[2] << 4) | (p[1] >> 4);
}

class TAltServer {
  public:
    virtual ~TAltServer() = default;

    // 16-bit elevation bitmap of a screen area, given the screen-to-world matrix.
    virtual bool Imagen_Relieve_Area(TDibIG& dib, const TMatriz3& pantalla_a_mundo, int ancho, int alto,
                                     int celda, int shift, int& nivel, uint32_t& tick_reintento) = 0;
    virtual bool Hay_Datos_Relieve() = 0;
    // Heights (in/out) for n packed grid points.
    virtual bool Rejilla_Alturas(int n, const uint8_t* puntos, int16_t* alturas, const TMatriz3& m,
                                 int id_proyeccion, const vector2D& esquina_baja,
                                 const vector2D& esquina_alta, int shift, uint32_t& tick_reintento) = 0;
    virtual bool Altura_En(float& altura, const TPuntoCoord& c) = 0;
    // The 16-bit height grid of a raster cell's area into rejilla: transformacion maps the cell's
    // pixels to the server's coordinates, ancho x alto is the cell bitmap's size, celda the source's
    // cell width and nivel its level. It also answers when the grid expires (0: final) and the
    // shading value for the hill-shading of the grid. A server without grids answers false, and
    // the cell is drawn at its flat height.
    virtual bool Alturas_Celda(TDibIG& /*rejilla*/, const TMatriz3& /*transformacion*/, int /*ancho*/,
                               int /*alto*/, int /*celda*/, int /*nivel*/, uint32_t& /*expira*/,
                               int& /*sombreado*/) {
        return false;
    }
    // Sets a position's altitude from the elevation model. The status is the caller's running value:
    // a position without a height makes it 1 (a -1 stays). A server may refine both.
    virtual void Altura_Punto(TPuntoCoord& c, int& estado) {
        float a = 0;
        if (Altura_En(a, c))
            c.altura = a;
        else if (estado != -1)
            estado = 1;
    }
    // A projected point in the view's projection given the height of the terrain under it.
    virtual bool Punto3D_Con_Altura(vector3D& p, int modo) = 0;
    // The terrain coordinate under a screen point.
    virtual bool Pantalla_A_Coord(const TPointIG& p, TPuntoCoord& out) = 0;

    // Query budget of one paint: Inicia_Consulta answers false once more than 100 ms went on
    // elevation queries since Reinicia_Consultas (and sets the overrun flag); otherwise it notes
    // the start, and Fin_Consulta adds the time since then and counts the batch.
    bool Inicia_Consulta();
    void Fin_Consulta();
    void Reinicia_Consultas();
    bool Presupuesto_Agotado() const { return agotado_; }
    uint32_t Tiempo_Consultas_Ms() const { return gastado_ms_; }
    uint32_t Num_Consultas() const { return consultas_; }

    static constexpr uint32_t kPresupuestoMs = 100;

  private:
    uint32_t gastado_ms_ = 0;
    uint32_t inicio_ = 0;
    uint32_t consultas_ = 0;
    bool en_consulta_ = false;
    bool agotado_ = false;
};
