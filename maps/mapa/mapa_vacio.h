// The empty map: a map calibrated over a rectangle with no picture of its own.
#pragma once

class TMapa;
class TPuntoCoord;
class TProyeccion;

// Calibrates the map as a w x h picture over the rectangle (TMapa::Calibra_Rectangulo, which sets
// the calibration only); without a layer set the map then becomes virtual, takes the empty map's
// name and has no picture file.
bool Calibra_Mapa_Vacio(TMapa& m, const TPuntoCoord& c1, const TPuntoCoord& c2, double w, double h,
                        const TProyeccion* proy);
