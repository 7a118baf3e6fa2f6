#include "tools/demo_maps/recorrido_demo.h"

#include <cmath>
#include <cstdio>

#include "comms/gps/mensaje_nmea.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {
// The straight road of the demo world: lat - 41.35 = (lon - 2.0) * 0.6. The drive starts at 2.106E, clear of
// the graticule, and heads north-east; at this size a local metric of the sphere is exact enough for a
// fixture.
constexpr double kLonSalida = 2.106, kPendiente = 0.6;
constexpr double kRadio = 6371008.8;
constexpr double kRad = M_PI / 180.0;
constexpr double kLatSalida = 41.35 + (kLonSalida - 2.0) * kPendiente;

double Metros_Por_Grado_Lon() {
    return kRadio * kRad * std::cos(kLatSalida * kRad);
}
double Metros_Por_Grado_Lat() {
    return kRadio * kRad;
}
// Metres along the road per degree of longitude.
double Metros_Por_Grado_Via() {
    double e = Metros_Por_Grado_Lon(), n = Metros_Por_Grado_Lat() * kPendiente;
    return std::sqrt(e * e + n * n);
}

// Speed profile: cruise, brake over 5 s, stand 20 s, pull away over 5 s, cruise.
constexpr double kFrenada = 55, kParada = 60, kArranque = 80, kCrucero = 85;

double Velocidad_En(double t) {
    const double v = kVelocidadRecorrido;
    if (t < kFrenada) return v;
    if (t < kParada) return v * (kParada - t) / (kParada - kFrenada);
    if (t < kArranque) return 0;
    if (t < kCrucero) return v * (t - kArranque) / (kCrucero - kArranque);
    return v;
}

// Distance covered at time t: the exact integral of the piecewise-linear speed.
double Distancia_En(double t) {
    const double v = kVelocidadRecorrido;
    auto tramo = [&](double a, double b) { return t <= a ? 0.0 : (std::min(t, b) - a); };
    double d = v * tramo(0, kFrenada);
    double s = tramo(kFrenada, kParada);
    d += v * (s - s * s / (2 * (kParada - kFrenada)));
    s = tramo(kArranque, kCrucero);
    d += v * s * s / (2 * (kCrucero - kArranque));
    d += v * tramo(kCrucero, 1e9);
    return d;
}

void Punto_Via(double metros, double lateral, double& lon, double& lat) {
    double dlon = metros / Metros_Por_Grado_Via();
    lon = kLonSalida + dlon;
    lat = kLatSalida + dlon * kPendiente;
    if (lateral != 0) {
        // Perpendicular to the road, to the left of the heading.
        double e = Metros_Por_Grado_Lon(), n = Metros_Por_Grado_Lat() * kPendiente,
               m = std::sqrt(e * e + n * n);
        lon += -n / m * lateral / Metros_Por_Grado_Lon();
        lat += e / m * lateral / Metros_Por_Grado_Lat();
    }
}

// 18 May 2024, 10:00:00 UTC.
TTempsUTC Hora_Salida() {
    return TTempsUTC(2024, 5, 18, 10, 0, 0);
}

// GPX's form of a UTC time: the ISO date and time with "T" between and "Z" after.
void Escribe_Hora_ISO(const TTemps& t, char* b, size_t n) {
    DString s;
    t.Fecha_Hora_ISO(s);
    std::snprintf(b, n, "%.10sT%sZ", s.c_str(), s.c_str() + 11);
}

bool Cierra(FILE* f, bool ok) {
    if (std::fclose(f) != 0) ok = false;
    return ok;
}
}  // namespace

std::vector<TDatosGPSActual> Fijos_Recorrido_Demo() {
    std::vector<TDatosGPSActual> v;
    const double salida = Hora_Salida().Segundos1970();
    const float rumbo =
        static_cast<float>(std::atan2(Metros_Por_Grado_Lon(), Metros_Por_Grado_Lat() * kPendiente));
    for (int t = 0; t <= kDuracionRecorrido; ++t) {
        TDatosGPSActual f;
        double lon, lat;
        Punto_Via(Distancia_En(t), 0, lon, lat);
        f.punto.Grados_a_Coord(TPuntoGrados(lon, lat));
        f.punto.altura = static_cast<float>(std::round(Altura_Demo(lon, lat) * 10) / 10);
        f.hora.Set_Segundos1970(salida + t);
        f.valido = true;
        f.satelites = 8;
        f.velocidad = static_cast<float>(Velocidad_En(t));
        f.rumbo = rumbo;
        v.push_back(f);
    }
    return v;
}

std::vector<TPuntoDemo> Balizas_Recorrido_Demo() {
    // Start, a crossing, the stop, a lookout, the end; 25 m to the left of the road.
    static const struct {
        double t;
        const char* nombre;
    } k[] = {{0, "Salida"}, {30, "Cruce"}, {70, "Parada"}, {100, "Mirador"}, {120, "Llegada"}};
    std::vector<TPuntoDemo> v;
    for (const auto& b : k) {
        TPuntoDemo p{0, 0, b.nombre};
        Punto_Via(Distancia_En(b.t), 25, p.lon, p.lat);
        v.push_back(p);
    }
    return v;
}

bool Escribe_Recorrido_Demo(const std::string& carpeta, std::string& error) {
    const std::vector<TDatosGPSActual> fijos = Fijos_Recorrido_Demo();
    // NMEA: GGA then RMC for every second (the order receivers send an epoch in, which readers
    // that merge the two by time expect), five decimals of minutes (under 2e-7 degrees).
    FILE* f = std::fopen((carpeta + "/demo_drive.nmea").c_str(), "wb");
    if (!f) {
        error = "cannot write demo_drive.nmea";
        return false;
    }
    bool ok = true;
    for (const TDatosGPSActual& d : fijos)
        for (const char* tipo : {"GGA", "RMC"}) {
            TMensajeNMEA m;
            m.Genera_Posicion(tipo, d, 5);
            DString s;
            m.Genera(s);
            if (std::fwrite(s.c_str(), 1, static_cast<size_t>(s.strlen()), f) !=
                static_cast<size_t>(s.strlen()))
                ok = false;
        }
    if (!Cierra(f, ok)) {
        error = "cannot write demo_drive.nmea";
        return false;
    }

    // GPX 1.1: the waypoints, then the track, at the fixes' own (quantised) positions.
    f = std::fopen((carpeta + "/demo_drive.gpx").c_str(), "wb");
    if (!f) {
        error = "cannot write demo_drive.gpx";
        return false;
    }
    char hora[40];
    Escribe_Hora_ISO(fijos.front().hora, hora, sizeof hora);
    std::fprintf(
        f,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"make_demo_maps\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<metadata><name>demo_drive</name><time>%s</time></metadata>\n",
        hora);
    for (const TPuntoDemo& b : Balizas_Recorrido_Demo()) {
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(b.lon, b.lat));
        std::fprintf(
            f, "<wpt lat=\"%.8f\" lon=\"%.8f\"><ele>%.1f</ele><name>%s</name><sym>Waypoint</sym></wpt>\n",
            c.Lat_Grados(), c.Lon_Grados(), Altura_Demo(b.lon, b.lat), b.nombre);
    }
    std::fprintf(f, "<trk><name>demo_drive</name><trkseg>\n");
    for (const TDatosGPSActual& d : fijos) {
        Escribe_Hora_ISO(d.hora, hora, sizeof hora);
        std::fprintf(f, "<trkpt lat=\"%.8f\" lon=\"%.8f\"><ele>%.1f</ele><time>%s</time></trkpt>\n",
                     d.punto.Lat_Grados(), d.punto.Lon_Grados(), static_cast<double>(d.punto.altura), hora);
    }
    ok = std::fprintf(f, "</trkseg></trk>\n</gpx>\n") > 0;
    if (!Cierra(f, ok)) {
        error = "cannot write demo_drive.gpx";
        return false;
    }
    return true;
}
