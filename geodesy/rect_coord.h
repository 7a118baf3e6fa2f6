// Rectangles of positions: corners in any coordinate system, float degrees, fixed-point words.
#pragma once
#include <cstdint>

#include "base/geometry/rect_ig.h"
#include "geodesy/punto_coord_e.h"

struct TRectInternos;
class TProyeccion;

class TRectCoord {
  public:
    TPuntoCoordE minimo;
    TPuntoCoordE maximo;
    uint8_t valido = 0;

    void Vacia() { valido = 0; }
    bool Usa_Grados() const;
    void Set_Esquinas(const TPuntoCoord& a, const TPuntoCoord& b);
    void Set_Grados_WGS84(double oeste, double sur, double este, double norte);
    void Get_Grados_WGS84(double& oeste, double& sur, double& este, double& norte) const;
    void Get_Limites_WGS84(TRectIGd& r) const;
    void Get_RectIGd(TRectIGd& r) const;
    void A_RectGradosF(struct TRectGradosF& r) const;
    void Esquinas(TPuntoCoord out[4]) const;
    TPuntoCoord Esquina_InfIzq() const;
    TPuntoCoord Esquina_SupDer() const;
    TPuntoCoord Esquina_SupIzq() const;
    TPuntoCoord Esquina_InfDer() const;
    void Centro_Esquinas(TPuntoCoord& out) const;
    bool Center(TPuntoCoord& out) const;
    bool Contains(const TPuntoCoord& p) const;
    bool Intersecta(const TRectCoord& o) const;
    void Crece_Incluyendo(const TPuntoCoord& p, double margen, bool solo_validos);
    void Crece_Incluyendo_CoordE(const TPuntoCoordE& p, double margen, bool solo_validos);
    bool Crece_Incluyendo_Rect(const TRectCoord& o);
    bool Crece_Incluyendo_Internos(const TRectInternos& r);
    void Amplia_Margen(float margen);
    void Normaliza();
    bool Limita_Lat(double bajo, double alto);
    bool Limita_Lon(double bajo, double alto);
    void Cambia_Datum(int de, int a);
    double Width_Metros() const;
    double Height_Metros() const;
    double Lado_Mayor_Metros() const;
    bool Es_Pequenyo() const;
    float Rango_Altitud() const;
    bool Esquina_Especial() const { return false; }

  private:
    bool Geografico() const;
    bool Limita(double bajo, double alto, bool latitud);
};

struct TRectGradosF {
    float lon0 = -1000.0f, lat0 = -1000.0f, lon1 = -1000.0f, lat1 = -1000.0f;
    void Vacia() { lon0 = lat0 = lon1 = lat1 = -1000.0f; }
    bool Es_Vacio() const {
        return lon0 == -1000.0f && lat0 == -1000.0f && lon1 == -1000.0f && lat1 == -1000.0f;
    }
    void Mundo() {
        lon0 = -180;
        lat0 = -90;
        lon1 = 180;
        lat1 = 90;
    }
    bool Contains(const TPuntoGrados& p, float margen) const;
    bool Toca_Segmento(const TPuntoGrados& a, const TPuntoGrados& b) const;
    // An empty box, or a bound that is no angle, gives an empty word box.
    void A_Internos(TRectInternos& r) const;
};

struct TRectInternos {
    int32_t lon0 = 0, lat0 = TPuntoCoord::LAT_VACIA, lon1 = 0, lat1 = TPuntoCoord::LAT_VACIA;
    void Vacia() {
        lon0 = 0;
        lat0 = TPuntoCoord::LAT_VACIA;
        lon1 = 0;
        lat1 = TPuntoCoord::LAT_VACIA;
    }
    bool Es_Vacio() const;
    void Crece_Incluyendo(const TPuntoCoord& p);
    bool Contains(const TPuntoCoord& p) const;
    bool Contains_Margen(const TPuntoCoord& p, int32_t margen) const;
    bool Toca(const TRectInternos& o) const;
    bool Centro(TPuntoCoord& out) const;
    TPuntoCoord Get_Min() const;
    TPuntoCoord Get_Max() const;
};

// A rectangle in a projection: the projected bounds of what it holds and the geographic rectangle of
// the same extent. The projection handle belongs to the caller and outlives the rectangle.
class TRectCoordProy {
  public:
    explicit TRectCoordProy(const TProyeccion* p = nullptr) : proyeccion(p) {}
    TRectCoord geografico;
    const TProyeccion* proyeccion;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    // No projected point yet: the first one grown by sets the bounds.
    bool proy_valido = false;

    void Vacia() {
        geografico.Vacia();
        proy_valido = false;
    }
    void Crece_Incluyendo_Proy(double x, double y);
};
