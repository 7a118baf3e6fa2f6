/*
 * Writes small test maps in which one set of tie points is expressed in two calibration formats,
 * so a reader of either can be held to the same positions. For each entry of the fixture table an
 * image is painted first, then Puntos works out pixel and ground pairs that both writers print.
 * The table's flags choose between degrees and a rotated UTM frame. A separate world graticule
 * follows with its own two points. The first failure ends the run with its message in error,
 * leaving the files already written in place.
 */
#include "tools/demo_maps/fixtures_ozi.h"

#include <cmath>
#include <cstdio>

#include "tools/demo_maps/escritor_teselas.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

struct TPuntoFix {
    double px, py;  // pixels as the file writes them
    double a, b;    // longitude and latitude, or easting and northing
};

// Takes four strings in order: the title, the image name without extension, the line that may
// carry the pixel scale, and the projection name.
const char kCabeceraOzi[] =
    "OziExplorer Map Data File Version 2.2\r\n%s\r\n%s.png\r\n1 ,Map Code,\r\n"
    "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\n%s\r\nReserved 2\r\nMagnetic Variation,,,E\r\n"
    "Map Projection,%s,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n";

// Pixel values here are in real image pixels; Escribe_Map applies its own scale later, while
// Escribe_Imp prints them unchanged.
std::vector<TPuntoFix> Puntos(const TFixtureOzi& f) {
    const double w = f.ancho, h = f.alto;
    if (f.geografica) {
        auto g = [&](double x, double y) {
            // Linear from edge to edge, with rows growing southwards: at width 200, x = 100 gives
            // 2.0 + 0.4 * 100 / 200 = 2.2 degrees.
            return TPuntoFix{x, y, kDemoOeste + (kDemoEste - kDemoOeste) * x / w,
                             kDemoNorte - (kDemoNorte - kDemoSur) * y / h};
        };
        if (f.base == "ll2") return {g(0, 0), g(w, h)};
        return {g(0, 0), g(w, 0), g(w, h), g(0, h)};
    }
    TMarcoRotado m = Marco_Rotado();
    double c = std::cos(m.grados * M_PI / 180), s = std::sin(m.grados * M_PI / 180);
    auto u = [&](double x, double y) {
        // Rotation and flip of the row axis in one step. Pixel (10, 10) gives easting 431000 + 10
        // * (9.962 + 0.872) = 431108.3 and northing 4606000 + 10 * (0.872 - 9.962) = 4605909.1.
        return TPuntoFix{x, y, m.e0 + m.paso * (x * c + y * s), m.n0 + m.paso * (x * s - y * c)};
    };
    std::vector<TPuntoFix> v = {u(10, 10), u(w - 10, 20), u(w - 20, h - 10), u(15, h - 15)};
    // Three points always fit an affine transform, so the fourth carries the misfit: 3 m of
    // easting, or 0.3 pixel at 10 m per pixel.
    if (!f.exacta) v[3].a += 3.0;
    return v;
}

bool Escribe_Map(const std::string& carpeta, const TFixtureOzi& f, std::string& error) {
    std::string ruta = carpeta + "/" + f.base + ".map";
    FILE* o = std::fopen(ruta.c_str(), "wb");
    if (!o) {
        error = "cannot write " + ruta;
        return false;
    }
    // Only the pixel values in the map text are doubled; the PNG keeps its size. A 200 pixel width
    // is written as 400 beside the "MSF,2" line.
    double k = f.base == "msf2" ? 2.0 : 1.0;
    std::fprintf(o, kCabeceraOzi, f.base.c_str(), f.base.c_str(), k == 2.0 ? "MSF,2" : "Reserved 1",
                 f.geografica ? "Latitude/Longitude" : "(UTM) Universal Transverse Mercator");
    std::vector<TPuntoFix> p = Puntos(f);
    // Thirty point records are written whatever the number of tie points; the rest are blank but
    // numbered.
    for (size_t i = 0; i < 30; ++i) {
        if (i >= p.size()) {
            std::fprintf(o,
                         "Point%02d,xy,     ,     ,in, deg,    ,        ,N,    ,        ,W, grid,   ,        "
                         "   ,           ,N\r\n",
                         int(i + 1));
            continue;
        }
        int px = static_cast<int>(std::lround(p[i].px * k)), py = static_cast<int>(std::lround(p[i].py * k));
        if (f.geografica) {
            // Whole degrees and decimal minutes: 41.6 becomes 41 and 36.000000. Truncation and the
            // fixed N and E letters suit the positive degrees of the demo area.
            int la = static_cast<int>(p[i].b), lo = static_cast<int>(p[i].a);
            std::fprintf(o,
                         "Point%02d,xy,%5d,%5d,in, deg,%4d,%10.6f,N,%4d,%10.6f,E, grid,   ,           ,      "
                         "     ,N\r\n",
                         int(i + 1), px, py, la, (p[i].b - la) * 60.0, lo, (p[i].a - lo) * 60.0);
        } else {
            std::fprintf(
                o, "Point%02d,xy,%5d,%5d,in, deg,    ,        ,N,    ,        ,E, grid,  31,%.4f,%.4f,N\r\n",
                int(i + 1), px, py, p[i].a, p[i].b);
        }
    }
    std::fprintf(
        o,
        "Projection Setup,,,,,,,,,,\r\nMap Feature = MF ; Map Comment = MC     These follow if they exist\r\n"
        "Track File = TF      These follow if they exist\r\nMoving Map Parameters = MM?    These follow if "
        "they exist\r\n"
        "MM0,Yes\r\nMMPNUM,4\r\n");
    // The image corners, independent of the tie points: the UTM fixtures calibrate on inner points
    // but still list these.
    const int esq[4][2] = {{0, 0}, {f.ancho, 0}, {f.ancho, f.alto}, {0, f.alto}};
    for (int i = 0; i < 4; ++i)
        std::fprintf(o, "MMPXY,%d,%d,%d\r\n", i + 1, static_cast<int>(esq[i][0] * k),
                     static_cast<int>(esq[i][1] * k));
    if (f.geografica)
        for (int i = 0; i < 4; ++i)
            std::fprintf(o, "MMPLL,%d,%11.6f,%11.6f\r\n", i + 1,
                         kDemoOeste + (kDemoEste - kDemoOeste) * esq[i][0] / f.ancho,
                         kDemoNorte - (kDemoNorte - kDemoSur) * esq[i][1] / f.alto);
    std::fprintf(o, "IWH,Map Image Width/Height,%d,%d\r\n", static_cast<int>(f.ancho * k),
                 static_cast<int>(f.alto * k));
    // Buffered text may reach the disk only at the close, so its result decides success too.
    if (std::fclose(o) != 0) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

bool Escribe_Imp(const std::string& ruta, const char* bitmap, bool geografica, int ancho, int alto,
                 const std::vector<TPuntoFix>& p, std::string& error) {
    FILE* o = std::fopen(ruta.c_str(), "wb");
    if (!o) {
        error = "cannot write " + ruta;
        return false;
    }
    std::fprintf(
        o,
        "QuorvGPS MAP File\r\n<Header>\r\nVersion=2\r\nProjection=%s\r\nCoordinates=%d\r\nDatum=WGS 84\r\n"
        "</Header>\r\n<Map>\r\nBitmap=%s\r\nBitsPerPixel=24\r\nBitmapWidth=%d\r\nBitmapHeight=%d\r\n</"
        "Map>\r\n"
        "<Calibration>\r\n",
        geografica ? "1,Lat/Long," : "0,UTM,31,N,", geografica ? 1 : 0, bitmap, ancho, alto);
    // Points count from 0 here, but from 1 in the map file.
    for (size_t i = 0; i < p.size(); ++i) {
        if (geografica)
            std::fprintf(o, "P%d=%.8f,%.8f,A,%.8f,%.8f\r\n", int(i), p[i].px, p[i].py, p[i].a, p[i].b);
        else
            std::fprintf(o, "P%d=%.8f,%.8f,31T,%.4f,%.4f\r\n", int(i), p[i].px, p[i].py, p[i].a, p[i].b);
    }
    std::fprintf(o, "</Calibration>\r\n");
    if (std::fclose(o) != 0) {
        error = "cannot write " + ruta;
        return false;
    }
    return true;
}

TImagenDemo Imagen_Mundo() {
    TImagenDemo im;
    im.Crea(kAnchoMundo, kAltoMundo, 24);
    for (int y = 0; y < kAltoMundo; ++y)
        for (int x = 0; x < kAnchoMundo; ++x) {
            // One pixel is one degree, so column 180 is longitude 0 and row 90 the equator, and
            // both fall on a line.
            bool linea = x % 30 == 0 || y % 30 == 0;
            uint8_t* c = &im.rgb[(size_t(y) * kAnchoMundo + x) * 3];
            c[0] = linea ? 40 : 200;
            c[1] = linea ? 40 : 220;
            c[2] = linea ? 160 : 255;
        }
    return im;
}

}  // namespace

const std::vector<TFixtureOzi>& Fixtures_Ozi() {
    // Static, so the returned reference stays valid until the program ends.
    static const std::vector<TFixtureOzi> f = {
        {"ll4", true, true, 200, 150},   {"ll2", true, true, 200, 150},     {"msf2", true, true, 200, 150},
        {"utm4", false, true, 200, 150}, {"utm4n", false, false, 200, 150},
    };
    return f;
}

TMarcoRotado Marco_Rotado() {
    return {431000.0, 4606000.0, 10.0, 5.0};
}

bool Escribe_Fixtures_Ozi(const std::string& carpeta, std::string& error) {
    for (const TFixtureOzi& f : Fixtures_Ozi()) {
        if (!Escribe_PNG_RGB(carpeta + "/" + f.base + ".png", Imagen_Topo(f.ancho, f.alto))) {
            error = "cannot write " + f.base + ".png";
            return false;
        }
        if (!Escribe_Map(carpeta, f, error)) return false;
        if (!Escribe_Imp(carpeta + "/" + f.base + ".imp", (f.base + ".png").c_str(), f.geografica, f.ancho,
                         f.alto, Puntos(f), error))
            return false;
    }
    if (!Escribe_PNG_RGB(carpeta + "/world.png", Imagen_Mundo())) {
        error = "cannot write world.png";
        return false;
    }
    // Two opposite corners are enough for an unrotated image: north-west at (0, 0), south-east at
    // (360, 180).
    std::vector<TPuntoFix> w = {{0, 0, -180, 90}, {kAnchoMundo, kAltoMundo, 180, -90}};
    return Escribe_Imp(carpeta + "/world.imp", "world.png", true, kAnchoMundo, kAltoMundo, w, error);
}
