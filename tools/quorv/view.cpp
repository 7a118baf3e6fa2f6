// quorv view: positions through a map view and back, by the map drawing context's own conversions.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/datums.h"
#include "geodesy/proyeccion_handle.h"
#include "tools/quorv/quorv.h"
#include "viewer/view/idc_quorvgps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A scale of 0 marks the option as missing, since a valid one must be positive. rot is in degrees
// but incl is in radians, as the usage text states.
struct OpcionesVista {
    std::string proj, centro, tam = "640x480";
    double escala = 0, rot = 0, incl = 0;
    int modo = 0;
};

// Succeeds with an empty v on a blank line, so callers must check the count themselves. v is
// cleared first because the main loop reuses one vector for all its lines.
bool Lee_Numeros(const std::string& linea, std::vector<double>& v) {
    std::istringstream s(linea);
    std::string w;
    v.clear();
    while (s >> w) {
        char* fin = nullptr;
        const double d = std::strtod(w.c_str(), &fin);
        // The whole word must be consumed, so "12x" fails. strtod also reads "inf" and "nan" and
        // turns "1e999" into infinity; the finite test refuses all three.
        if (!fin || *fin != 0 || !std::isfinite(d)) return false;
        v.push_back(d);
    }
    return true;
}

// Options come strictly in pairs, and the value is taken without looking at it, so "--rot -30"
// works. On false, error holds the text for the user.
bool Lee_Opciones_Vista(const std::vector<std::string>& a, OpcionesVista& o, std::string& error) {
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& s = a[i];
        // This comes before the name is examined, so an unknown word in last place is reported as
        // lacking its value.
        if (i + 1 >= a.size()) {
            error = "option without its value: " + s;
            return false;
        }
        const std::string& v = a[++i];
        char* fin = nullptr;
        if (s == "--proj") {
            o.proj = v;
        } else if (s == "--center") {
            o.centro = v;
        } else if (s == "--size") {
            o.tam = v;
        } else if (s == "--scale" || s == "--rot" || s == "--tilt" || s == "--mode") {
            const double d = std::strtod(v.c_str(), &fin);
            if (!fin || *fin != 0 || !std::isfinite(d)) {
                error = "not a number: " + v;
                return false;
            }
            if (s == "--scale") o.escala = d;
            if (s == "--rot") o.rot = d;
            if (s == "--tilt") o.incl = d;
            if (s == "--mode") o.modo = static_cast<int>(d);
        } else {
            error = "unknown option " + s;
            return false;
        }
    }
    // Checked after the loop because the options may come in any order.
    if (o.proj.empty() || o.centro.empty() || !(o.escala > 0)) {
        error = "--proj, --center and a positive --scale are needed";
        return false;
    }
    if (o.modo != 0 && o.modo != 1) {
        error = "--mode is 0 or 1";
        return false;
    }
    return true;
}

// Prints the reason itself, so the caller only has to choose the exit status.
bool Carga_Datums_Vista() {
    DString error;
    if (ListaDatums().Carga(error)) return true;
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return false;
}

}  // namespace

// Returns 2 for a bad command line, including a projection that does not parse, and 1 when the
// datums fail to load, the view cannot be placed or some input line was malformed. A position that
// converts to "none" leaves the status at 0.
int Familia_View(const std::vector<std::string>& args) {
    if (args.empty() || (args[0] != "ll2px" && args[0] != "px2ll")) {
        std::fprintf(
            stderr,
            "use: quorv view ll2px|px2ll --proj DEF --center LON,LAT --scale PPM [--rot DEG] [--tilt RAD] "
            "[--mode 0|1] [--size WxH]\n");
        return 2;
    }
    const bool inversa = args[0] == "px2ll";
    OpcionesVista o;
    std::string error;
    if (!Lee_Opciones_Vista(args, o, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    int w = 0, h = 0;
    double lon0 = 0, lat0 = 0;
    if (std::sscanf(o.tam.c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 100000 || h > 100000) {
        std::fprintf(stderr, "error: --size is WxH\n");
        return 2;
    }
    if (std::sscanf(o.centro.c_str(), "%lf,%lf", &lon0, &lat0) != 2) {
        std::fprintf(stderr, "error: --center is LON,LAT\n");
        return 2;
    }
    if (!Carga_Datums_Vista()) return 1;
    TProyeccion proy;
    DString error_proy;
    if (!proy.String_a_Proyeccion(o.proj.c_str(), error_proy)) {
        std::fprintf(stderr, "error: %s\n", error_proy.c_str());
        return 2;
    }
    IDC_QuorvGPS vista;
    vista.SetViewSize(static_cast<float>(w), static_cast<float>(h));
    vista.Set_Proyeccion(proy);
    vista.Set_Modo_3D(o.modo);
    // Rotation is converted from degrees, so 90 becomes about 1.5708. The tilt is already in
    // radians and is passed on unchanged.
    vista.Rotacion = static_cast<float>(o.rot * kPi / 180.0);
    vista.Inclinacion = static_cast<float>(o.incl);
    // Called once the mode and the tilt are set, so that the limit applies to the requested
    // values.
    vista.Limita_Inclinacion();
    TPuntoCoord centro;
    centro.Grados_a_Coord(TPuntoGrados(lon0, lat0));
    const TOpcionesRepinta sin_repintar(0, 0, 1);
    // The steps short-circuit in order: a usable centre, then placing it at the scale, then the
    // matrices. The size, projection, mode and angles are set beforehand, and the loop below
    // converts positions with the view this leaves.
    if (!centro.Rellenado() ||
        !vista.Centra_En_Coord_Pixel(centro, nullptr, static_cast<float>(o.escala), &sin_repintar) ||
        !vista.Recalcula_Matrices()) {
        std::fprintf(stderr, "error: the view cannot be placed there\n");
        return 1;
    }
    std::string linea;
    int estado = 0;
    std::vector<double> v;
    // Each input line produces exactly one output line, errors and "none" included, and all of
    // them on standard output, so results can be paired with inputs by position.
    while (std::getline(std::cin, linea)) {
        // getline leaves the carriage return of a CRLF file in place; it is dropped here.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // A blank line fails here through the count. It sets the final status to 1, but the lines
        // after it are still converted.
        if (!Lee_Numeros(linea, v) || v.size() != 2) {
            std::printf("error: expected two numbers\n");
            estado = 1;
            continue;
        }
        if (!inversa) {
            TPuntoCoord c;
            c.Grados_a_Coord(TPuntoGrados(v[0], v[1]));
            vector2D p;
            // The point is converted only if the degrees gave a filled coordinate; p is read only
            // when the conversion succeeds.
            if (c.Rellenado() && vista.Coord_a_Pantalla(c, p))
                std::printf("%.3f %.3f\n", p.x, p.y);
            else
                std::printf("none\n");
        } else {
            TPuntoCoord c;
            // The inverse direction takes x and y in pixels and prints longitude before latitude,
            // the order ll2px reads.
            if (vista.Pantalla_a_Coord_Plana(vector2D::XY(v[0], v[1]), c))
                std::printf("%.9f %.9f\n", c.Lon_Grados(), c.Lat_Grados());
            else
                std::printf("none\n");
        }
    }
    return estado;
}
