// "quorv route": the map set's leg search between two positions over vector maps, as the program
// runs it, printed as the route's length and time, its points and its instructions; with --detail
// each instruction's announcement distances and words.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/baliza.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/conjunto/rutas_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/mapas_inicio.h"
#include "settings/config/config.h"
#include "tools/quorv/quorv.h"
#include "tracks/camino_onroad.h"
#include "tracks/ruta.h"

namespace {

// Gives back the exit status 2, so a caller can end with "return Uso_Route();". The text goes to
// stderr and leaves stdout to the results.
int Uso_Route() {
    std::fprintf(stderr,
                 "use: quorv route MAP.mpvf[,MAP...] LAT1 LON1 LAT2 LON2 [--fastest|--shortest] [--vehicle N] "
                 "[--heading RAD] [--detail]\n"
                 "       quorv route MAP.mpvf[,MAP...] - [options]   (pairs LAT1 LON1 LAT2 LON2 read a line each)\n");
    return 2;
}

// True only when the whole word is a number. The empty word needs its own test, since strtod stops
// at its end as it does after a good number. v is written even on failure, and "nan" passes here:
// the callers' range tests refuse it, as each comparison with it is false.
bool Numero(const std::string& s, double& v) {
    char* fin = nullptr;
    v = std::strtod(s.c_str(), &fin);
    return !s.empty() && fin && *fin == 0;
}

}  // namespace

// A single search that finds no route returns 1. With "-" a pair without a route only prints its
// "none" line and the status stays 0; there, only a failed start or map gives 1.
int Familia_Route(const std::vector<std::string>& a) {
    // "-": one pair of positions a line on standard input, one line of length, time and point
    // count (or "none" and the reason) a pair, over the map set loaded once.
    const bool lote = a.size() >= 2 && a[1] == "-";
    if (a.size() < 5 && !lote) return Uso_Route();
    std::vector<std::string> ficheros;
    // Splits at the commas and drops empty names: "a.mpvf,,b.mpvf" gives two files. At the last
    // name j becomes the size, so i ends one past it and the loop stops.
    for (size_t i = 0; i <= a[0].size();) {
        size_t j = a[0].find(',', i);
        if (j == std::string::npos) j = a[0].size();
        if (j > i) ficheros.push_back(a[0].substr(i, j - i));
        i = j + 1;
    }
    // Shared by the two lambdas: posiciones writes these four and Busca reads them, so each Busca
    // must follow a posiciones that returned true.
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    auto posiciones = [&](const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2) {
        return Numero(x1, lat1) && Numero(y1, lon1) && Numero(x2, lat2) && Numero(y2, lon2) && std::abs(lat1) <= 90 &&
               std::abs(lat2) <= 90 && std::abs(lon1) <= 180 && std::abs(lon2) <= 180;
    };
    if (!lote && !posiciones(a[1], a[2], a[3], a[4])) return Uso_Route();
    bool rapida = true, detalle = false;
    // -1 lies outside what either option accepts and stands for "not given".
    double rumbo = -1.0, vehiculo = -1;
    // Each test checks that a value exists before reading it, and a value out of range falls
    // through to the usage text. The vehicle must be whole, so 2.5 is refused. Of --fastest and
    // --shortest the last one counts.
    for (size_t i = lote ? 2 : 5; i < a.size(); ++i) {
        if (a[i] == "--fastest") rapida = true;
        else if (a[i] == "--shortest") rapida = false;
        else if (a[i] == "--detail") detalle = true;
        else if (a[i] == "--vehicle" && i + 1 < a.size() && Numero(a[i + 1], vehiculo) && vehiculo >= 0 && vehiculo <= 7 &&
                 vehiculo == int(vehiculo))
            ++i;
        else if (a[i] == "--heading" && i + 1 < a.size() && Numero(a[i + 1], rumbo) && rumbo >= 0 && rumbo < 7)
            ++i;
        else
            return Uso_Route();
    }
    if (!Inicia_Mapa()) return 1;
    // Remembers whether the settings were made here, as only those are released at the end.
    const bool config_propia = !Config();
    // In memory only: the inspection writes no settings file.
    if (config_propia) Crea_Config()->Init(true);
    Mapas_Inicia();
    int estado = 0;
    {
        // The braces around this part matter: set and the routes are destroyed at their end,
        // before Mapas_Libera and Libera_Config take away what was started above.
        TConfig& c = *Config();
        // Profile N is road mode N / 4 with vehicle type N % 4.
        if (vehiculo >= 0) {
            // Profile 6 gives mode 1 and type 2. Without --vehicle both settings keep the values
            // they had.
            c.OffRoadOnRoadMode = int(vehiculo) / 4;
            c.Vehicle_Type = int(vehiculo) % 4;
        }
        c.Algorithm_Shortest_Route = rapida ? 1 : 2;
        TCjtoCharts set(nullptr);
        // The first map that fails ends the loading. estado = 1 then skips every search, but the
        // releases at the end still run.
        for (const std::string& f : ficheros) {
            auto* m = new TMapa(nullptr);
            DString error;
            // Reading the map opens its vector part already: the set does not open it a second time.
            if (!m->Lee(TStringNomFitx(f.c_str()), error, nullptr) || !set.Anyade_Mapa(m, error, nullptr, "/noimage")) {
                delete m;
                std::fprintf(stderr, "error: %s: %s\n", f.c_str(), error.IsEmpty() ? "the map could not be read" : error.c_str());
                estado = 1;
                break;
            }
        }
        // Runs once, after the last map is in and before the first search, so that it covers the
        // whole set.
        if (estado == 0) set.Refresca_Redes_Routing();
        // One leg search as the program asks it; the route lands in ruta (or one the search made).
        auto Busca = [&](TParamsBuscaTramo& q, TRuta& ruta) {
            // TPuntoGrados takes the longitude first, the reverse of the order on the command
            // line.
            q.inicio.Grados_a_Coord(TPuntoGrados(lon1, lat1));
            q.fin.Grados_a_Coord(TPuntoGrados(lon2, lat2));
            q.rumbo_inicio = float(rumbo);
            // q.ruta goes in pointing at the caller's route and may come out pointing at another.
            // After a success callers must therefore read the result through q.ruta and not
            // through ruta.
            q.ruta = &ruta;
            return set.BuscaTramoVectorial(q) && q.ruta;
        };
        std::string linea;
        if (estado == 0 && lote)
            while (std::getline(std::cin, linea)) {
                std::istringstream w(linea);
                std::string x1, y1, x2, y2;
                // A line that cannot be used, a blank one included, still gets its answer, so the
                // output keeps step with the input. Words after the fourth are ignored.
                if (!(w >> x1 >> y1 >> x2 >> y2) || !posiciones(x1, y1, x2, y2)) {
                    std::printf("none bad line\n");
                    continue;
                }
                // New for each pair, so no error text or route point is carried over from the line
                // before.
                TParamsBuscaTramo q;
                TRuta ruta;
                if (!Busca(q, ruta)) {
                    std::printf("none %s\n", q.error.IsEmpty() ? "no route" : q.error.c_str());
                    continue;
                }
                TCaminoOnRoad* camino = q.ruta->Get_Camino();
                // Without a road path the length is that of the route itself and the time is 0.0.
                // The last number counts the route's points, not those of its geometry.
                std::printf("route %.1f %.1f %d\n", camino ? camino->Longitud() : q.ruta->Distancia_Total(),
                            camino ? camino->Tiempo() : 0.0, q.ruta->Num_Balizas());
                // Output to a pipe is held back in a buffer; this sends the route's line out
                // before getline waits for the next pair.
                std::fflush(stdout);
                // ruta lives on the stack and must not be deleted; only a route that the search
                // made is.
                if (q.ruta != &ruta) delete q.ruta;
            }
        if (estado == 0 && !lote) {
            TParamsBuscaTramo q;
            TRuta ruta;
            if (!Busca(q, ruta)) {
                std::fprintf(stderr, "%s\n", q.error.IsEmpty() ? "no route" : q.error.c_str());
                estado = 1;
            } else {
                TRuta& r = *q.ruta;
                TCaminoOnRoad* camino = r.Get_Camino();
                const double metros = camino ? camino->Longitud() : r.Distancia_Total();
                const double segundos = camino ? camino->Tiempo() : 0.0;
                // The route's line: each point, then the road geometry of the leg it starts.
                std::vector<TPuntoCoord> linea;
                // Drops a point that repeats the one before it, as where a leg's geometry starts
                // on its route point. 5e-8 degrees is half the last digit printed below, some 5 mm
                // of latitude. Only the last point kept is compared, so a line that comes back to
                // an earlier place keeps it.
                auto anyade = [&linea](const TPuntoCoord& p) {
                    if (linea.empty() || std::fabs(p.Lat_Grados() - linea.back().Lat_Grados()) > 5e-8 ||
                        std::fabs(p.Lon_Grados() - linea.back().Lon_Grados()) > 5e-8)
                        linea.push_back(p);
                };
                for (int i = 0; i < r.Num_Balizas(); ++i) {
                    const TBaliza& b = *r.GetBaliza(i);
                    anyade(b.coord);
                    // No leg starts at the last point, so a geometry held there is not drawn.
                    if (b.polilinea && i + 1 < r.Num_Balizas())
                        for (int k = 0; k < b.polilinea->Num_Puntos(); ++k) anyade(b.polilinea->Punto(k));
                }
                // Here the last number is the count of "pt" lines that follow, unlike the one
                // printed for a pair from standard input.
                std::printf("route %.1f %.1f %d\n", metros, segundos, int(linea.size()));
                for (const TPuntoCoord& p : linea) std::printf("pt %.7f %.7f\n", p.Lat_Grados(), p.Lon_Grados());
                // Instructions: the route points with a known guidance code, and the road they take.
                for (int i = 0; i < r.Num_Balizas(); ++i) {
                    const TBaliza& b = *r.GetBaliza(i);
                    if (b.num_icono <= 1) continue;
                    // A second code is joined with a slash: 12 and 5 print as "12/5", 12 alone as
                    // "12".
                    std::string giro = std::to_string(b.num_icono);
                    if (b.num_icono2 != 0) giro += "/" + std::to_string(b.num_icono2);
                    const DString via(b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str());
                    // The distance runs from the start of the route, not from the step before.
                    std::printf("step %.1f %s %s\n", double(r.Distancia_Entre_Balizas(0, i)), giro.c_str(),
                                via.IsEmpty() ? "-" : via.c_str());
                    if (!detalle || !b.contenedor) continue;
                    for (int k = 0; k < b.contenedor->avisos.Num_Elem(); ++k)
                        std::printf("warn %.1f %d\n", double(b.contenedor->avisos[k].distancia),
                                    int(b.contenedor->avisos[k].codigo));
                    // A position in adjuntos can be empty, so each is asked for before it is read.
                    for (int k = 0; k < b.contenedor->adjuntos.Num_Elem(); ++k)
                        if (b.contenedor->adjuntos.Hay_Elem(k))
                            std::printf("word %s\n", b.contenedor->adjuntos[k].nombre.nom_fitx_ext());
                }
            }
            // Comes last because r and camino refer to the route that q.ruta points at.
            if (q.ruta != &ruta) delete q.ruta;
        }
    }
    // Undoes the start in reverse order: the maps first, then the settings, if they were made
    // here.
    Mapas_Libera();
    if (config_propia) Libera_Config();
    return estado;
}
