// make_monaco_drive ROUTE OUTDIR: the Monaco demo drive from the router's answer over the vector
// map of Monaco ("quorv route ... --fastest": a "route LENGTH_M TIME_S N" line and its "pt LAT LON"
// points). The drive follows the points at the route's mean speed, one fix a second, written as
// GGA and RMC sentences into OUTDIR/monaco_drive.nmea; OUTDIR/monaco_drive.cjt is the workspace of
// OUTDIR/monaco.mpvf. The output is the same on every run.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comms/gps/datos_gps.h"
#include "comms/gps/mensaje_nmea.h"
#include "engine/perfil/cjto_fitx_perfil.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadioTierra = 6371008.8;
// 2024-05-18 10:00:00 UTC, the start of every demo drive.
constexpr double kSalida = 1716026400.0;

struct TPunto {
    double lat, lon;
};

// Metres between two close points (the equirectangular approximation, exact enough over a town).
double Metros(const TPunto& a, const TPunto& b, double& rumbo) {
    const double k = kPi / 180.0;
    const double dx = (b.lon - a.lon) * k * std::cos((a.lat + b.lat) * 0.5 * k) * kRadioTierra;
    const double dy = (b.lat - a.lat) * k * kRadioTierra;
    rumbo = std::atan2(dx, dy);
    if (rumbo < 0) rumbo += 2 * kPi;
    return std::hypot(dx, dy);
}

bool Lee_Ruta(const std::string& fichero, double& longitud, double& tiempo, std::vector<TPunto>& puntos) {
    std::ifstream f(fichero);
    std::string linea;
    bool cabecera = false;
    while (std::getline(f, linea)) {
        std::istringstream s(linea);
        std::string que;
        s >> que;
        if (que == "route") cabecera = static_cast<bool>(s >> longitud >> tiempo);
        else if (que == "pt") {
            TPunto p{};
            if (s >> p.lat >> p.lon) puntos.push_back(p);
        }
    }
    return cabecera && longitud > 0 && tiempo > 0 && puntos.size() >= 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_monaco_drive ROUTE OUTDIR\n");
        return 2;
    }
    double longitud = 0, tiempo = 0;
    std::vector<TPunto> puntos;
    if (!Lee_Ruta(argv[1], longitud, tiempo, puntos)) {
        std::fprintf(stderr, "make_monaco_drive: %s holds no route with its points\n", argv[1]);
        return 1;
    }
    const double velocidad = longitud / tiempo;
    const std::string dir = argv[2];
    FILE* f = std::fopen((dir + "/monaco_drive.nmea").c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_monaco_drive: cannot write %s/monaco_drive.nmea\n", dir.c_str());
        return 1;
    }
    // Walk the polyline: at each second, the point at velocity x t along it.
    bool ok = true;
    size_t tramo = 0;
    double hecho = 0;  // metres of the segments before the present one
    double rumbo = 0;
    double largo = Metros(puntos[0], puntos[1], rumbo);
    for (int t = 0;; ++t) {
        const double d = velocidad * t;
        while (tramo + 1 < puntos.size() - 1 && d > hecho + largo) {
            hecho += largo;
            ++tramo;
            largo = Metros(puntos[tramo], puntos[tramo + 1], rumbo);
        }
        const bool ultimo = d >= hecho + largo && tramo + 1 == puntos.size() - 1;
        const double k = largo > 0 ? std::min(1.0, (d - hecho) / largo) : 1.0;
        const TPunto& a = puntos[tramo];
        const TPunto& b = puntos[tramo + 1];
        TDatosGPSActual fijo;
        fijo.punto.Grados_a_Coord(TPuntoGrados(a.lon + (b.lon - a.lon) * k, a.lat + (b.lat - a.lat) * k));
        fijo.punto.altura = 0;
        fijo.hora.Set_Segundos1970(kSalida + t);
        fijo.valido = true;
        fijo.satelites = 8;
        fijo.velocidad = ultimo ? 0.0f : static_cast<float>(velocidad);
        fijo.rumbo = static_cast<float>(rumbo);
        for (const char* tipo : {"GGA", "RMC"}) {
            TMensajeNMEA m;
            m.Genera_Posicion(tipo, fijo, 5);
            DString s;
            m.Genera(s);
            if (std::fwrite(s.c_str(), 1, static_cast<size_t>(s.strlen()), f) != static_cast<size_t>(s.strlen()))
                ok = false;
        }
        if (ultimo) break;
    }
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "make_monaco_drive: cannot write %s/monaco_drive.nmea\n", dir.c_str());
        return 1;
    }
    TCjtoFitxPerfil espacio;
    espacio.mapas.Anyade_Nuevo()->nombre = (dir + "/monaco.mpvf").c_str();
    DString error;
    if (!espacio.Guarda(TStringNomFitx((dir + "/monaco_drive.cjt").c_str()), error)) {
        std::fprintf(stderr, "make_monaco_drive: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
