/*
 * Builds a synthetic landscape from plain formulas and samples it into images, calibrations and an
 * elevation grid, so the same input gives the same world everywhere. The height function is the
 * root: colours shade it and the elevation grid rounds it, which keeps the pictures and the model
 * in agreement. Images in degrees step linearly over longitude and latitude, while the detailed
 * map and the grid step in UTM metres and convert back to degrees before sampling. The detailed
 * image and its calibration text share one frame, so they match only when made with the same side
 * length.
 */
#include "tools/demo_maps/mundo_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "geodesy/datums.h"
#include "geodesy/tm_utm.h"

double Altura_Demo(double lon, double lat) {
    // Fractions of the demo area, 0 to 1 inside it and not clamped outside. The wave amplitudes
    // add up to 410, so heights stay within -110 and 710 m; the south-west corner gives 300 + 40 =
    // 340.
    double u = (lon - kDemoOeste) / (kDemoEste - kDemoOeste), v = (lat - kDemoSur) / (kDemoNorte - kDemoSur);
    return 300 + 250 * std::sin(u * 7.1) * std::cos(v * 5.3) + 120 * std::sin((u + 2 * v) * 13.0) +
           40 * std::cos(u * 31.0 - v * 17.0);
}

namespace {
// WGS 84 and zone 31 north: the demo maps need no datum file.
struct TUTM31 {
    TDatum d;
    TParamTM p;
    // The axis and flattening must be set before the constants are calculated. The central
    // meridian of zone 31 is 3 degrees east.
    TUTM31() {
        d.a = 6378137.0;
        d.inv_f = 298.257223563;
        d.Calcula_Constantes();
        p.lon0 = 3.0;
    }
};
const TUTM31& UTM31() {
    static const TUTM31 u;
    return u;
}

// True near a multiple of paso from either side: 2.0498 with step 0.05 leaves 0.0498, which is
// 0.0002 short of the next line and within 0.00025. The sign fix is for fmod, which returns a
// negative remainder for a negative v.
bool Cerca(double v, double paso, double tolerancia) {
    double r = std::fmod(v, paso);
    if (r < 0) r += paso;
    return r < tolerancia || paso - r < tolerancia;
}

uint32_t Mezcla(double r, double g, double b) {
    // Clamping keeps a bright channel from spilling into its neighbour's bits: 300 becomes 255, -5
    // becomes 0 and 112.5 rounds to 113.
    auto c = [](double x) { return static_cast<uint32_t>(x < 0 ? 0 : x > 255 ? 255 : x + 0.5); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}
}  // namespace

uint32_t Color_Demo(double lon, double lat) {
    // The tests run in drawing order: graticule over roads, roads over lake, lake over terrain.
    // Longitude gets the wider tolerance because its degree is shorter here, so both kinds of line
    // reach about 21 or 22 m to each side.
    if (Cerca(lon, 0.05, 0.00025) || Cerca(lat, 0.05, 0.0002)) return 0x202020;
    // Roads: a straight one across and a winding one.
    double d1 = std::fabs((lat - 41.35) - (lon - 2.0) * 0.6);
    double d2 = std::fabs(lon - (2.22 + 0.03 * std::sin(lat * 120.0)));
    if (d1 < 0.0006 || d2 < 0.0005) return 0xE04020;
    double h = Altura_Demo(lon, lat);
    if (En_Lago_Demo(lon, lat)) return 0x3070C0;
    double e = 1e-4;
    // Slopes as metres of rise per metre of ground, by forward differences. 84000 and 111000 are
    // approximate metres per degree of longitude and latitude in this area.
    double gx = (Altura_Demo(lon + e, lat) - h) / (e * 84000.0), gy = (Altura_Demo(lon, lat + e) - h) / (e * 111000.0);
    // Flat ground gets 0.75; ground falling to the east or rising to the north is brighter, as if
    // lit from the south-east.
    double luz = 0.75 + 2.0 * (-gx * 0.7 + gy * 0.7);
    double t = (h - 50) / 600.0;
    return Mezcla((90 + 120 * t) * luz, (140 + 60 * t) * luz, (70 + 50 * t) * luz);
}

TMarcoUTM Marco_Detalle(int lado) {
    vector2D a, b;
    Grados_a_TM_Serie(TPuntoGrados(kDemoOeste, kDemoNorte), a.x, a.y, UTM31().d, UTM31().p);
    Grados_a_TM_Serie(TPuntoGrados(kDemoEste, kDemoSur), b.x, b.y, UTM31().d, UTM31().p);
    TMarcoUTM m;
    double ancho = std::max(b.x - a.x, a.y - b.y);
    m.x0 = std::floor(a.x);
    m.y0 = std::ceil(a.y);
    // Rounded up to whole centimetres so that lado pixels are never shorter than the larger
    // extent: 33500 m over 4096 pixels is 8.1787, which becomes 8.18.
    m.paso = std::ceil(ancho / lado * 100.0) / 100.0;
    return m;
}

TImagenDemo Imagen_Detalle(int lado) {
    TMarcoUTM m = Marco_Detalle(lado);
    TImagenDemo im;
    im.Crea(lado, lado, 24);
    // Positions on a coarse grid, interpolated between: the projection is smooth at this scale.
    const int g = 16;
    // One node more than the cells, so the last cell has a far side: 4096 pixels make 256 cells
    // and 257 nodes.
    int n = lado / g + 1;
    std::vector<double> lon(static_cast<size_t>(n) * n), lat(lon.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            TPuntoGrados q;
            TM_a_Grados_Serie(m.x0 + i * g * m.paso, m.y0 - j * g * m.paso, q, UTM31().d, UTM31().p);
            lon[size_t(j) * n + i] = q.lon;
            lat[size_t(j) * n + i] = q.lat;
        }
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            int i = x / g, j = y / g;
            // Keeps the neighbour inside the grid. With a side of 4096, pixel 4095 lies in cell
            // 255 and uses node 256, so the limit does not act.
            int i1 = i + 1 < n ? i + 1 : i, j1 = j + 1 < n ? j + 1 : j;
            double fx = double(x % g) / g, fy = double(y % g) / g;
            // Blends along x on the upper and lower node rows, then along y between the two
            // results. Pixel 24 is in cell 1 with fx = 0.5, halfway between nodes 1 and 2.
            auto bil = [&](const std::vector<double>& v) {
                double a = v[size_t(j) * n + i] * (1 - fx) + v[size_t(j) * n + i1] * fx;
                double b = v[size_t(j1) * n + i] * (1 - fx) + v[size_t(j1) * n + i1] * fx;
                return a * (1 - fy) + b * fy;
            };
            uint32_t c = Color_Demo(bil(lon), bil(lat));
            size_t k = (size_t(y) * lado + x) * 3;
            im.rgb[k] = static_cast<uint8_t>(c >> 16);
            im.rgb[k + 1] = static_cast<uint8_t>(c >> 8);
            im.rgb[k + 2] = static_cast<uint8_t>(c);
        }
    return im;
}

TImagenDemo Imagen_Grados(int ancho, int alto, double oeste, double sur, double este, double norte) {
    TImagenDemo im;
    im.Crea(ancho, alto, 24);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            // Samples the pixel's centre, so the given edges fall on the outer borders of the
            // image and not on its first and last samples.
            double lon = oeste + (x + 0.5) * (este - oeste) / ancho;
            double lat = norte - (y + 0.5) * (norte - sur) / alto;
            uint32_t c = Color_Demo(lon, lat);
            size_t k = (size_t(y) * ancho + x) * 3;
            im.rgb[k] = static_cast<uint8_t>(c >> 16);
            im.rgb[k + 1] = static_cast<uint8_t>(c >> 8);
            im.rgb[k + 2] = static_cast<uint8_t>(c);
        }
    return im;
}

TImagenDemo Imagen_Topo(int ancho, int alto) {
    return Imagen_Grados(ancho, alto, kDemoOeste, kDemoSur, kDemoEste, kDemoNorte);
}

bool Escribe_MAP_Ozi(const std::string& fichero, const std::string& imagen, int w, int h, double oeste, double sur,
                     double este, double norte) {
    FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) return false;
    // A name without a dot is kept whole, since rfind then returns npos.
    const std::string titulo = imagen.substr(0, imagen.rfind('.'));
    std::fprintf(f, "OziExplorer Map Data File Version 2.2\r\n%s\r\n%s\r\n1 ,Map Code,\r\n", titulo.c_str(), imagen.c_str());
    std::fprintf(f, "WGS 84,WGS 84,   0.0000,   0.0000,WGS 84\r\nReserved 1\r\nReserved 2\r\n"
                    "Magnetic Variation,,,E\r\nMap Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n");
    const double px[4][2] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    for (int i = 0; i < 30; ++i) {
        if (i < 4) {
            double lon = oeste + (este - oeste) * px[i][0] / w;
            double lat = norte - (norte - sur) * px[i][1] / h;
            // Split for the degrees and minutes fields: 41.3 becomes 41 and 18.0000. The letters N
            // and E are fixed in the format, so the split fits positive degrees.
            int la = static_cast<int>(lat), lo = static_cast<int>(lon);
            std::fprintf(f, "Point%02d,xy,%5d,%5d,in, deg,%4d,%8.4f,N,%4d,%8.4f,E, grid,   ,           ,           ,N\r\n",
                         i + 1, static_cast<int>(px[i][0]), static_cast<int>(px[i][1]), la, (lat - la) * 60.0, lo,
                         (lon - lo) * 60.0);
        } else {
            std::fprintf(f, "Point%02d,xy,     ,     ,in, deg,    ,        ,N,    ,        ,W, grid,   ,           ,           ,N\r\n",
                         i + 1);
        }
    }
    std::fprintf(f, "Projection Setup,,,,,,,,,,\r\nMap Feature = MF ; Map Comment = MC     These follow if they exist\r\n"
                    "Track File = TF      These follow if they exist\r\nMoving Map Parameters = MM?    These follow if they exist\r\n"
                    "MM0,Yes\r\nMMPNUM,4\r\n");
    for (int i = 0; i < 4; ++i)
        std::fprintf(f, "MMPXY,%d,%d,%d\r\n", i + 1, static_cast<int>(px[i][0]), static_cast<int>(px[i][1]));
    for (int i = 0; i < 4; ++i)
        std::fprintf(f, "MMPLL,%d,%11.6f,%11.6f\r\n", i + 1, oeste + (este - oeste) * px[i][0] / w,
                     norte - (norte - sur) * px[i][1] / h);
    std::fprintf(f, "IWH,Map Image Width/Height,%d,%d\r\n", w, h);
    return std::fclose(f) == 0;
}

std::string Calibracion_Detalle(int lado, const char* bitmap) {
    TMarcoUTM m = Marco_Detalle(lado);
    std::string t = "QuorvGPS MAP File\r\n<Header>\r\nVersion=2\r\nVerQuorvGPS=7.1.8.r\r\nProjection=UTM,31,N\r\n"
                    "Coordinates=0\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\n";
    char linea[200];
    // The bitmap name goes straight into the string, not through the fixed buffer, so its length
    // has no limit there.
    t += std::string("Bitmap=") + bitmap + "\r\nBitsPerPixel=16\r\n";
    std::snprintf(linea, sizeof linea, "BitmapWidth=%d\r\nBitmapHeight=%d\r\nType=8\r\n</Map>\r\n<Calibration>\r\n", lado,
                  lado);
    t += linea;
    const int esquinas[4][2] = {{0, 0}, {lado, 0}, {lado, lado}, {0, lado}};
    for (int i = 0; i < 4; ++i) {
        // Corners are pixel edges: P2 at (lado, lado) lies lado * paso east and south of P0.
        std::snprintf(linea, sizeof linea, "P%d=%d,%d,31T,%.8f,%.8f\r\n", i, esquinas[i][0], esquinas[i][1],
                      m.x0 + esquinas[i][0] * m.paso, m.y0 - esquinas[i][1] * m.paso);
        t += linea;
    }
    t += "</Calibration>\r\n";
    return t;
}

bool En_Lago_Demo(double lon, double lat) {
    // Offsets in units of the half axes, 0.03 and 0.02 degrees, turn the ellipse into a unit
    // circle. At 2.35, 41.48 the sum is 0.44, inside.
    const double dl = (lon - 2.33) / 0.03, dp = (lat - 41.48) / 0.02;
    return dl * dl + dp * dp < 1.0;
}

TRejillaDemo Rejilla_Dem_Demo() {
    TRejillaDemo r;
    vector2D a, b, c, d;
    Grados_a_TM_Serie(TPuntoGrados(kDemoOeste, kDemoNorte), a.x, a.y, UTM31().d, UTM31().p);
    Grados_a_TM_Serie(TPuntoGrados(kDemoEste, kDemoSur), b.x, b.y, UTM31().d, UTM31().p);
    Grados_a_TM_Serie(TPuntoGrados(kDemoOeste, kDemoSur), c.x, c.y, UTM31().d, UTM31().p);
    Grados_a_TM_Serie(TPuntoGrados(kDemoEste, kDemoNorte), d.x, d.y, UTM31().d, UTM31().p);
    // UTM axes are not parallel to meridians and parallels, so each extreme is taken over both
    // corners of its side.
    const double oeste = std::min(a.x, c.x), este = std::max(b.x, d.x);
    const double norte = std::max(a.y, d.y), sur = std::min(b.y, c.y);
    // Snaps the edge outwards to a multiple of 30 m, then moves half a step in to the sample's
    // centre: 416312 gives 416310 + 15 = 416325.
    r.x0 = std::floor(oeste / r.paso) * r.paso + r.paso / 2;
    r.y0 = std::ceil(norte / r.paso) * r.paso - r.paso / 2;
    // Counts the centres that do not pass the far edge: from 15 to an edge at 100 there are three,
    // at 15, 45 and 75.
    r.columnas = static_cast<int>((este - r.x0) / r.paso) + 1;
    r.filas = static_cast<int>((r.y0 - sur) / r.paso) + 1;
    r.muestras.resize(size_t(r.columnas) * size_t(r.filas));
    for (int j = 0; j < r.filas; ++j)
        for (int i = 0; i < r.columnas; ++i) {
            TPuntoGrados q;
            TM_a_Grados_Serie(r.x0 + i * r.paso, r.y0 - j * r.paso, q, UTM31().d, UTM31().p);
            const double h = En_Lago_Demo(q.lon, q.lat) ? -3.0 : Altura_Demo(q.lon, q.lat);
            // Whole metres; the bounds of the height function fit easily in 16 bits.
            r.muestras[size_t(j) * size_t(r.columnas) + size_t(i)] = static_cast<int16_t>(std::lround(h));
        }
    return r;
}
