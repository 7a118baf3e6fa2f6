// The altitude profile of one track or route drawn into a profile frame's bitmap: the altitude
// curve as a filled area against distance or time, the altitude axis with its labels and a grid
// line every 500 units, the distance or local-time axis, and the labels of the element's named
// points along the top. The frames also ask it where an X value or an altitude lies on the bitmap.
#pragma once
#include <memory>

#include "base/dates/temps.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/transformaciones.h"

class TTrackRutaBase;

// The altitude band: the axis limits are whole steps, the band's base lies at world y = Offset
// (the value Minimo) and its top at y = 0 (the value Maximo).
class TVisualizacionY {
  public:
    // The limits from the extremes of the field over the element.
    void Calcula_Limites(double minimo, double maximo);
    // World y of a field value.
    double Y_De(double valor) const { return Offset - (valor - Minimo) * Factor; }

    int Campo = 6;  // altitude
    float Paso = 100;
    float Factor = 1;
    float Minimo = 0, Maximo = 0;
    float Rango = 0;
    float Offset = 0;
    float Columna_Etiquetas = 0;
};

// The X axis: seconds since the first point's time (kind 0) or metres along the element (kind 1).
class TEjeX {
  public:
    const int* Tipo_X = nullptr;
    TTrackRutaBase* const* Origen = nullptr;
    TTempsUTC Inicio_Tiempo, Fin_Tiempo;
    float Inicio_X = 0;
    float Extension_X = 0;
};

// A step of the time axis and the unit its major ticks fall on (0: none).
struct TPasoTiempo {
    double paso;
    double mayor;
};
TPasoTiempo Paso_Tiempo(double bruto);
// 1, 2 or 5 times a power of ten at or above x (1 below 1).
double Paso_Bonito(double x);

class TGraficaPerfil {
  public:
    // Routes are always drawn against distance; a track takes "Graficas"/"ParamX_Graficas".
    explicit TGraficaPerfil(TTrackRutaBase* elemento);
    TGraficaPerfil(const TGraficaPerfil&) = delete;
    TGraficaPerfil& operator=(const TGraficaPerfil&) = delete;

    // Draws the whole graph on the current surface of IDC_Grafica, whose size, font and background
    // the frame has set. 'salida' receives the pixel of the plot's far corner.
    void Pinta(TPointIG& salida, const TColorIG& texto, const TColorIG& eje, const TColorIG& rejilla,
               const TColorIG& relleno, const TColorIG& fondo, const TColorIG& linea);
    // The pixel column of an X value and the pixel row of an altitude, as the last drawing laid out.
    float Columna_De_X(double valor);
    float Fila_De_Y(double valor) const;

    IDCgraficas IDC_Grafica;
    TTrackRutaBase* Origen = nullptr;  // not owned
    int Tipo_X = 1;                    // 0 time, 1 distance
    const double* Ventana = nullptr;   // two times (seconds since 1970), or null for the whole element
    std::unique_ptr<TVisualizacionY> Eje_Y;
    TEjeX Eje_X;
    float Margen_Izq = 4.0f;
    float Margen_Der = 6.0f;
    float Margen_Izq_X = 0;

  private:
    bool Compacta() const { return IDC_Grafica.Alto < 45 && IDC_Grafica.Ancho > 200; }
    int Factor() const;
    void Calcula_Eje_X();
    void Pinta_Curva(const TColorIG& texto, const TColorIG& relleno, const TColorIG& fondo,
                     const TColorIG& linea);
    void Pinta_Eje_Y(const TColorIG& eje, const TColorIG& rejilla);
    void Pinta_Eje_X(const TColorIG& eje);
    void Pinta_Eje_Distancia(double base, const TPointIG& inicio, const TPointIG& fin);
    void Pinta_Eje_Tiempo(double base, const TPointIG& inicio, const TPointIG& fin, const TColorIG& eje);
    // The label centred on a tick of the X axis at pixel column x, below the axis row.
    void Etiqueta_X(int x, int fila_eje, const char* texto);
    // A point's world x on the curve: its X value plus the left margin, truncated.
    double X_De(int i) const;
    // The altitude of a point, false when it has none.
    bool Altitud(int i, double& valor) const;

    int margen_superior_ = 0;  // the top offset of the last drawing, in pixels
};
