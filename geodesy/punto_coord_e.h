// A position in any coordinate system: geographic degrees, UTM with zone and band, or the x and y
// of a numbered projection.
#pragma once
#include <cstdint>

#include "geodesy/punto_coord.h"

class TPuntoCoordE {
  public:
    static constexpr int8_t SISTEMA_UTM = 0;
    static constexpr int8_t SISTEMA_GEOGRAFICO = 1;

    double x = 200.0;
    double y = 0;
    float altura = 0;
    int8_t sistema = SISTEMA_GEOGRAFICO;
    int8_t zona = 0;
    char banda = 0;

    TPuntoCoordE() = default;
    explicit TPuntoCoordE(const TPuntoCoord& p);

    bool Rellenado() const;
    void Coord_a_CoordE(const TPuntoCoord& p);
    void Grados_a_CoordE(const TPuntoGrados& g);
    void UTM_a_CoordE(const TPuntoUTM& u);
    void Set_X(double v) { x = v; }
    void Set_Y(double v) { y = v; }
    void Set_XY(const vector2D& v) {
        x = v.x;
        y = v.y;
    }
    TPuntoUTM Como_UTM() const;

    static bool CoordE_a_Grados(const TPuntoCoordE& p, TPuntoGrados& g, int datum);
    static bool CoordE_a_UTM(const TPuntoCoordE& p, TPuntoUTM& u, int datum);
    static bool CoordE_a_Coord(const TPuntoCoordE& p, TPuntoCoord& c, int datum);
    static bool Cambia_Sistema(TPuntoCoordE& p, int sistema, bool convierte, int datum);
    static void Set_Zona(TPuntoCoordE& p, const char* par, bool convierte);
    static void Cambia_Datum(TPuntoCoordE& p, int de, int a);
    void Limita_X();
    void Limita_Y();
    static void Min_X(TPuntoCoordE& out, const TPuntoCoordE& a, const TPuntoCoordE& b);
    static void Max_X(TPuntoCoordE& out, const TPuntoCoordE& a, const TPuntoCoordE& b);
    static double Min_Y(const TPuntoCoordE& a, const TPuntoCoordE& b);
    static double Max_Y(const TPuntoCoordE& a, const TPuntoCoordE& b);
    static int Compara_X(const TPuntoCoordE& a, const TPuntoCoordE& b);
    static int Compara_Y(const TPuntoCoordE& a, const TPuntoCoordE& b);
};
