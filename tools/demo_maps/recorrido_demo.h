// The demo drive: two minutes along the straight road of the demo world at 50 km/h with a stop
// half-way, one fix a second, and five waypoints beside the road. make_demo_maps writes it as
// demo_drive.gpx and as demo_drive.nmea; the viewer's tests and the program replay it.
#pragma once
#include <string>
#include <vector>

#include "comms/gps/datos_gps.h"

struct TPuntoDemo {
    double lon, lat;
    const char* nombre;
};

constexpr int kDuracionRecorrido = 120;           // seconds; one fix at every whole second 0..120
constexpr double kVelocidadRecorrido = 50 / 3.6;  // m/s while moving

// The fixes of the drive, in order (speed in m/s, course in radians, altitude of the terrain).
std::vector<TDatosGPSActual> Fijos_Recorrido_Demo();
// The five waypoints beside the road.
std::vector<TPuntoDemo> Balizas_Recorrido_Demo();
// Writes demo_drive.gpx and demo_drive.nmea into the folder.
bool Escribe_Recorrido_Demo(const std::string& carpeta, std::string& error);
