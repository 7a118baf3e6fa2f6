// The calibration fixtures of the map tests: OziExplorer map files over small PNG images and their
// twins in the own calibration text, and a whole-world graticule in the own calibration text.
#pragma once
#include <string>
#include <vector>

struct TFixtureOzi {
    std::string base;  // "ll4": ll4.map, ll4.imp and ll4.png
    bool geografica;   // calibrated in degrees (else UTM 31N)
    bool exacta;       // the tie points fit one affine transform
    int ancho, alto;   // the image
};

// ll4 (four corners, degrees), ll2 (two diagonal points, degrees), msf2 (four corners, pixel values
// at twice the image size with "MSF,2"), utm4 (UTM grid points of an image rotated 5 degrees) and
// utm4n (the same with its last point 3 m off).
const std::vector<TFixtureOzi>& Fixtures_Ozi();
// The UTM frame of utm4: the easting and northing of pixel (0, 0), metres per pixel and the
// rotation in degrees; easting = E0 + s (x cos a + y sin a), northing = N0 + s (x sin a - y cos a).
struct TMarcoRotado {
    double e0, n0, paso, grados;
};
TMarcoRotado Marco_Rotado();
// The world graticule: world.png (360 x 180, lines every 30 degrees) and world.imp.
constexpr int kAnchoMundo = 360, kAltoMundo = 180;
bool Escribe_Fixtures_Ozi(const std::string& carpeta, std::string& error);
