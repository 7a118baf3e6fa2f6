// The demo world: shaded terrain with a lake, roads and a 0.05 degree graticule over 2.0E-2.4E,
// 41.3N-41.6N, and the images of it that the demo maps and the tests use.
#pragma once
#include <string>
#include <vector>

#include "tools/demo_maps/escritor_rmap.h"

constexpr double kDemoOeste = 2.0, kDemoEste = 2.4, kDemoSur = 41.3, kDemoNorte = 41.6;

// Terrain height in metres at a position.
double Altura_Demo(double lon, double lat);
// Colour of the demo world at a position (0x00RRGGBB).
uint32_t Color_Demo(double lon, double lat);

// The UTM 31N square of the detailed map: its west and north edges in metres and the size of a pixel.
struct TMarcoUTM {
    double x0, y0, paso;
};
TMarcoUTM Marco_Detalle(int lado);
// The detailed map: a square of lado pixels in UTM 31N covering the demo area.
TImagenDemo Imagen_Detalle(int lado);
// The topographic map: longitude and latitude spread linearly over ancho x alto pixels.
TImagenDemo Imagen_Topo(int ancho, int alto);
// The same over any rectangle of degrees.
TImagenDemo Imagen_Grados(int ancho, int alto, double oeste, double sur, double este, double norte);
// An OziExplorer calibration of such an image (its file name given) of w x h pixels: its four
// corners as tie points, WGS 84 degrees.
bool Escribe_MAP_Ozi(const std::string& fichero, const std::string& imagen, int w, int h, double oeste, double sur,
                     double este, double norte);
// The calibration text of the detailed map, in the own calibration text format.
std::string Calibracion_Detalle(int lado, const char* bitmap);

// The demo elevation model: 30 m samples in UTM 31N over the demo area, from the height function,
// with the lake 3 m below sea level. x0, y0 are the centre of the upper-left sample.
struct TRejillaDemo {
    int columnas = 0, filas = 0;
    double x0 = 0, y0 = 0, paso = 30.0;
    std::vector<int16_t> muestras;  // top row first
};
TRejillaDemo Rejilla_Dem_Demo();
// The lake of the demo world: an ellipse around 2.33E 41.48N.
bool En_Lago_Demo(double lon, double lat);
