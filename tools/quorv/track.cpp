// quorv track: track files read and saved as the program does, by their extension.
//   quorv track info [--points] FILE
//       points N segments S / time START END / length L2D L3D / altitude MIN MAX / box LAT1 LON1
//       LAT2 LON2 / signature none|own|other / name NAME; with --points one line a point:
//       pt LAT LON ALT UTC J (WGS 84 degrees; ALT or "-"; UTC ISO 8601 or "-"; J 0 at a segment start)
//       A route file (".rte"): points N / length L / area A (m², 1 decimal) / name NAME; with
//       --points one line a point: rpt LAT LON ALT NAME. A flight log's declared task is listed
//       under --points as task LAT LON NAME lines.
//   quorv track convert [--reduce N | --route N] IN OUT
//       IN read, then saved under OUT in the format of OUT's extension; --reduce thins the track to
//       about N points first, --route makes it a route of about N points (saved as a route)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "base/base_inicio.h"
#include "base/strings/dstring.h"
#include "elements/elementos_inicio.h"
#include "geodesy/datums.h"
#include "tools/quorv/quorv.h"
#include "tracks/reduccion.h"
#include "tracks/ruta.h"
#include "tracks/tracks_inicio.h"
#include "elements/exchange/intercambio.h"
#include "tracks/vol_gps.h"

namespace {

// The deployment's defaults that the tracks read: the flight-log authenticity key of "gps.default"
// in the program folder and the settings key it is enciphered under (the settings store is not
// started by this command).
void Carga_Clave_IGC() {
    TStringNomFitx f;
    f.Set_Path_y_Fitx(TStringNomFitx::Ret_Path_Exe().c_str(), "gps.default");
    std::ifstream in(f.nom_total());
    std::string linea, seccion;
    while (std::getline(in, linea)) {
        while (!linea.empty() && (linea.back() == '\r' || linea.back() == ' ')) linea.pop_back();
        if (!linea.empty() && linea[0] == '[') {
            seccion = linea;
            continue;
        }
        // The key stays enciphered; the settings key it is enciphered under comes along.
        for (const auto& [s, k] : {std::pair<const char*, const char*>{"[Tracks]", "IGC_Authenticity_Key"},
                                   {"[General]", "Clave_Cifrado"}}) {
            const std::string clave = std::string(k) + "=";
            if (seccion == s && linea.rfind(clave, 0) == 0)
                Config_EscribeString(s[1] == 'T' ? "Tracks" : "General", k, linea.substr(clave.size()).c_str());
        }
    }
}

std::string Iso(double t) {
    if (t < 1.0) return "-";
    TTemps u;
    u.Set_Segundos1970(std::floor(t));
    char b[40];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02dZ", u.anyo, u.mes, u.dia, u.hora, u.minuto,
                  static_cast<int>(u.segundos));
    return b;
}

bool Lee(TVolGPS& v, const char* fichero) {
    DString error;
    const bool ok = v.LeeEx(TStringNomFitx(fichero), error, nullptr, false, nullptr);
    if (!ok) std::fprintf(stderr, "%s\n", error.IsEmpty() ? "error" : error.c_str());
    return ok;
}

// One line a route point: WGS 84 degrees, the altitude or "-", the name.
void Puntos_Ruta(TRuta& r, const char* etiqueta) {
    for (int i = 0; i < r.Num_Balizas(); ++i) {
        const TBaliza* b = r.GetBaliza(i);
        if (!b) continue;
        TPuntoCoord w = b->coord;
        TPuntoCoord::Cambia_Datum(w, -1, 0);
        char a[32] = "-";
        if (b->coord.altura >= kSinAltitudLimite) std::snprintf(a, sizeof a, "%.1f", b->coord.altura);
        std::printf("%s %.6f %.6f %s %s\n", etiqueta, w.Lat_Grados(), w.Lon_Grados(), a,
                    b->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    }
}

int Info_Ruta(const char* fichero, bool puntos) {
    TRuta r;
    DString error;
    if (!r.LeeEx(TStringNomFitx(fichero), error, nullptr, false, nullptr)) {
        std::fprintf(stderr, "%s\n", error.IsEmpty() ? "error" : error.c_str());
        return 1;
    }
    std::printf("points %d\n", r.Num_Balizas());
    std::printf("length %.3f\n", r.Distancia_Total());
    std::printf("area %.1f\n", r.Area());
    DString nombre;
    r.Nom__Elemento(nombre);
    std::printf("name %s\n", nombre.c_str());
    if (puntos) Puntos_Ruta(r, "rpt");
    return 0;
}

int Info(const char* fichero, bool puntos) {
    if (TStringNomFitx(fichero).es_extension("RTE")) return Info_Ruta(fichero, puntos);
    TVolGPS v;
    if (!Lee(v, fichero)) return 1;
    const int n = v.Puntos.Num_Elem();
    int tramos = 0;
    for (int i = 0; i < n; ++i)
        if (v.Puntos.Existe(i) && (i == 0 || !v.Puntos[i].Continua())) ++tramos;
    std::printf("points %d segments %d\n", n, tramos);
    const bool tiempos = n > 0 && !v.Sin_Tiempos();
    std::printf("time %s %s\n", tiempos ? Iso(v.Puntos[0].tiempo).c_str() : "-",
                tiempos ? Iso(v.Puntos[n - 1].tiempo).c_str() : "-");
    std::printf("length %.3f %.3f\n", v.Longitud_2D, v.Longitud_3D);
    bool alt = false;
    double amin = 0, amax = 0;
    for (int i = 0; i < n; ++i) {
        if (!v.Puntos.Existe(i) || !v.Puntos[i].Tiene_Altitud()) continue;
        const double a = v.Puntos[i].coord.altura;
        if (!alt || a < amin) amin = a;
        if (!alt || a > amax) amax = a;
        alt = true;
    }
    if (alt)
        std::printf("altitude %.1f %.1f\n", amin, amax);
    else
        std::printf("altitude - -\n");
    TRectCoord r;
    r.Vacia();
    v.Incre_Extremos(r);
    double o = 0, s = 0, e = 0, nn = 0;
    if (r.valido) r.Get_Grados_WGS84(o, s, e, nn);
    std::printf("box %.6f %.6f %.6f %.6f\n", s, o, nn, e);
    const int firma = v.Tipo_Firma();
    std::printf("signature %s\n", firma == 1 ? "own" : firma == 2 ? "other" : "none");
    DString nombre;
    v.Nom__Elemento(nombre);
    std::printf("name %s\n", nombre.c_str());
    if (!puntos) return 0;
    for (int i = 0; i < n; ++i) {
        if (!v.Puntos.Existe(i)) continue;
        const TPuntVol& p = v.Puntos[i];
        TPuntoCoord w = p.coord;
        TPuntoCoord::Cambia_Datum(w, -1, 0);
        char a[32] = "-";
        if (p.Tiene_Altitud()) std::snprintf(a, sizeof a, "%.1f", p.coord.altura);
        std::printf("pt %.6f %.6f %s %s %d\n", w.Lat_Grados(), w.Lon_Grados(), a, Iso(p.tiempo).c_str(),
                    i == 0 || !p.Continua() ? 0 : 1);
    }
    if (auto* tarea = dynamic_cast<TRuta*>(v.Tarea)) {
        // The task's points without their altitude column.
        for (int i = 0; i < tarea->Num_Balizas(); ++i) {
            const TBaliza* b = tarea->GetBaliza(i);
            if (!b) continue;
            TPuntoCoord w = b->coord;
            TPuntoCoord::Cambia_Datum(w, -1, 0);
            std::printf("task %.6f %.6f %s\n", w.Lat_Grados(), w.Lon_Grados(),
                        b->GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
        }
    }
    return 0;
}

// modo 0: the track as read; 1: reduced to about objetivo points; 2: made a route of about objetivo
// points.
int Convierte(const char* entrada, const char* salida, int modo, int objetivo) {
    TVolGPS v;
    if (!Lee(v, entrada)) return 1;
    DString error;
    bool ok;
    if (modo == 2) {
        TRuta r;
        Convierte_Track_En_Ruta(v, r, 0, objetivo);
        ok = r.GravateComo(TStringNomFitx(salida), error, nullptr, nullptr);
    } else {
        if (modo == 1) {
            TLineaReducible linea(&v);
            TPuntosTrackRuta(linea).Reduce_Puntos(objetivo);
            v.Recalcula();
        }
        ok = v.GravateComo(TStringNomFitx(salida), error, nullptr, nullptr);
    }
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.IsEmpty() ? "error" : error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int Familia_Track(const std::vector<std::string>& args) {
    const bool info = (args.size() == 2 && args[0] == "info") ||
                      (args.size() == 3 && args[0] == "info" && args[1] == "--points");
    int modo = 0, objetivo = 0;
    bool convert = args.size() == 3 && args[0] == "convert";
    if (args.size() == 5 && args[0] == "convert" && (args[1] == "--reduce" || args[1] == "--route")) {
        char* fin = nullptr;
        const long n = std::strtol(args[2].c_str(), &fin, 10);
        if (fin && *fin == 0 && n >= 2 && n <= 10000000) {
            convert = true;
            modo = args[1] == "--reduce" ? 1 : 2;
            objetivo = static_cast<int>(n);
        }
    }
    if (!info && !convert) {
        std::fprintf(stderr,
                     "use: quorv track info [--points] FILE | quorv track convert [--reduce N | --route N] IN OUT\n");
        return 2;
    }
    SetCodepageGlobal(65001);
    DString error;
    if (!ListaDatums().Carga(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The base library's globals: the zip back-end that opens KMZ archives, the temporary files.
    Base_Inicia();
    Elementos_Inicia();
    Tracks_Inicia();
    Intercambio_Inicia();
    Carga_Clave_IGC();
    const int r =
        convert ? Convierte(args[args.size() - 2].c_str(), args.back().c_str(), modo, objetivo)
                : Info(args.back().c_str(), args.size() == 3);
    Intercambio_Libera();
    Tracks_Libera();
    Elementos_Libera();
    Base_Libera();
    return r;
}
