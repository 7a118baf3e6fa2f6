// "quorv map info" and "quorv map cell" for fast vector maps: the header, levels and countries as
// the program reads them, and one decoded cell record by record.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "elements/geocode/geocode.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "tools/quorv/quorv.h"

namespace {

// Opens a fast vector map for one command, queries it and prints its answers as text lines on
// standard output, while failures go to standard error and return 1. Two commands describe the map
// itself, through its header and levels or through the records and points of one cell. The other
// two search around positions in degrees, taken from standard input or from the arguments. All
// four go through Abre before they use the map. The cell command also needs the vector services
// installed before its map exists and withdrawn after it is gone.
int Falla(const std::string& m) {
    std::fprintf(stderr, "error: %s\n", m.c_str());
    return 1;
}

// On false the reason is already printed, so callers only have to give back 1. The reader's own
// message is preferred, with a general text when it left none.
bool Abre(TMapaVectorialFast& v, const std::string& fichero) {
    DString error;
    TPolilineaCoords borde;
    if (v.Lee_MPVF(TStringNomFitx(fichero.c_str()), error, false, borde, nullptr)) return true;
    Falla(fichero + ": " + (error.IsEmpty() ? std::string("the vector map could not be read") : error.c_str()));
    return false;
}

}  // namespace

int Info_Vectorial(const std::string& fichero, int (*info_mapa)(const std::string&)) {
    TMapaVectorialFast v(nullptr);
    if (!Abre(v, fichero)) return 1;
    DString nd;
    ListaDatums().Get_Nombre(nd, v.datum);
    std::printf("vmap %d cellversion %d kind %d codepage %d datum %s\n", v.version, v.Version_Celdas(),
                v.tipo_celdas, v.codepage, nd.c_str());
    // Runs after the vmap line is out, so a failure here leaves that line printed, and its code is
    // passed on unchanged.
    const int r = info_mapa(fichero);
    if (r != 0) return r;
    std::printf("title %s\n", v.titulo.c_str());
    std::printf("copyright %d %s\n", v.id_mapa, v.texto_id.c_str());
    for (int i = 0; i < v.Num_Paises(); ++i) std::printf("country %d %s\n", i, v.Pais(i)->c_str());
    for (int i = 0; i < v.Num_Niveles(); ++i) {
        const TLevelVectorialFast& n = *v.Nivel(i);
        std::printf("level %d cols %d rows %d threshold %.3f grid %d\n", i, n.columnas, n.filas,
                    static_cast<double>(n.umbral), n.rejilla);
    }
    return 0;
}

int Celda_Vectorial(const std::vector<std::string>& a) {
    if (a.size() < 5 || a.size() > 6 || (a.size() == 6 && a[5] != "--ll"))
        return Falla("use: quorv map cell FILE LEVEL COL ROW [--ll]");
    const bool ll = a.size() == 6;
    Instala_Servicios_Vector();
    // From here no path returns early: the result travels in r so that the services are withdrawn
    // after failures too. The inner block makes the cell blocker and then the map go first.
    int r = 0;
    {
        TMapaVectorialFast v(nullptr);
        if (!Abre(v, a[1])) {
            r = 1;
        } else {
            const int nivel = std::atoi(a[2].c_str()), col = std::atoi(a[3].c_str()), fila = std::atoi(a[4].c_str());
            TLevelVectorialFast* n = v.Nivel(nivel);
            TBlockerCelda b;
            // The command gives column then row, but the cache takes row then column. A null level
            // skips the lookup, which keeps the two error messages below distinct.
            TCeldaMPVF* c = n ? Cache_MPVF()->Busca_o_Crea(v, *n, fila, col, b) : nullptr;
            if (!n) {
                r = Falla("no level " + a[2]);
            } else if (!c) {
                r = Falla("cell " + a[3] + " " + a[4] + " cannot be read");
            } else {
                const int wgs = ListaDatums().Busca_Datum("WGS 84");
                const TDibVect& d = c->dib;
                for (int i = 0; i < d.num_registros; ++i) {
                    const TRegistroVect& g = d.registros[size_t(i)];
                    const char* tipo = g.Es_Punto() ? "point" : g.Es_Poligono() ? "area" : "line";
                    // The direct flag is tested first, so a record with both flags prints 1; with
                    // neither it prints 0.
                    const int sentido = g.sentido_directo ? 1 : g.sentido_inverso ? -1 : 0;
                    const int enlace = g.id_enlace == kSinEnlace ? -1 : static_cast<int>(g.id_enlace);
                    const char* t = d.Texto(i);
                    // The speed is stored in steps of 5, so a stored 10 prints as 50.
                    std::printf("%s %d %d %d %d %d %d %d %s\n", tipo, i, g.capa_id, g.n_puntos, enlace,
                                5 * g.velocidad, sentido, g.tunel, t ? t : "");
                    for (int k = 0; k < g.n_puntos; ++k) {
                        double x, y;
                        // Point numbers run across the whole cell: in a record whose primer_punto
                        // is 40, k = 2 reads point 42.
                        d.Punto_Mapa(g.primer_punto + k, x, y);
                        if (!ll) {
                            std::printf("pt %d %.3f %.3f\n", k, x, y);
                            continue;
                        }
                        TPuntoCoord p;
                        // The projection gives coordinates in the map's own datum, so the change
                        // to WGS 84 has to come second. A point that fails still gets a line,
                        // which keeps the k numbers without gaps.
                        if (!v.proyeccion.Proy_a_Coord(x, y, p, v.datum)) {
                            std::printf("pt %d error\n", k);
                            continue;
                        }
                        TPuntoCoord::Cambia_Datum(p, v.datum, wgs);
                        std::printf("pt %d %.7f %.7f\n", k, p.Lat_Grados(), p.Lon_Grados());
                    }
                }
            }
        }
    }
    Retira_Servicios_Vector();
    return r;
}

namespace {

// The whole text must be a number: "12x" stops before its end and fails. The empty test is needed
// because strtod leaves fin at the terminator of an empty text, and isfinite turns down "nan",
// "inf" and overflow such as "1e999".
bool Numero(const std::string& s, double& v) {
    char* fin = nullptr;
    v = std::strtod(s.c_str(), &fin);
    return fin && !*fin && !s.empty() && std::isfinite(v);
}

TPuntoCoord Grados(double lon, double lat) {
    TPuntoCoord c;
    c.Grados_a_Coord(TPuntoGrados(lon, lat));
    return c;
}

}  // namespace

int Cerca_Vectorial(const std::vector<std::string>& a) {
    const bool enlaces = a.size() == 3 && a[2] == "--links";
    if (a.size() != 2 && !enlaces) return Falla("use: quorv map near FILE [--links] < lonlat.txt");
    int r = 0;
    {
        TMapaVectorialFast v(nullptr);
        if (!Abre(v, a[1])) return 1;
        char linea[256];
        while (std::fgets(linea, sizeof linea, stdin)) {
            double lon = 0, lat = 0;
            char resto = 0;
            // The %c catches anything after the two numbers: "2.1 41.3" gives 2, "2.1 41.3 x"
            // gives 3 and is refused. A blank line gives EOF and is skipped. The first bad line
            // ends the run with 1, after the answers already printed.
            const int n = std::sscanf(linea, "%lf %lf %c", &lon, &lat, &resto);
            if (n == EOF) continue;
            if (n != 2 || std::fabs(lon) > 180 || std::fabs(lat) > 90) {
                r = Falla(std::string("not a \"LON LAT\" line: ") + linea);
                break;
            }
            const TPuntoCoord p = Grados(lon, lat);
            TGeoCode g;
            // A position without a match prints "none", so answers stay in step with the non-blank
            // input lines.
            if (!v.Busca_Cercano(p, 50.0f, g, enlaces ? kBuscaSoloCalles : 0, -1.0f, 50.0f)) {
                std::printf("none\n");
                continue;
            }
            const double d = TPuntoCoord::Distancia(p, g.posicion, 0);
            std::printf("near %.7f %.7f %.1f %d %.2f %d %d %s\n", g.posicion.Lat_Grados(), g.posicion.Lon_Grados(), d,
                        g.id_arco, g.velocidad_maxima < 0 ? 0.0 : g.velocidad_maxima, g.sentido_unico, g.direccion,
                        g.calle.c_str());
        }
    }
    return r;
}

int POIs_Vectorial(const std::vector<std::string>& a) {
    double categoria = 0, lat = 0, lon = 0;
    // The size test comes first, so the arguments are read only when they exist. The category
    // passes through a double, and its range check keeps the later cast to int32_t valid; 12.7
    // would become 12.
    if ((a.size() != 5 && a.size() != 6) || !Numero(a[2], categoria) || !Numero(a[3], lat) || !Numero(a[4], lon) ||
        std::fabs(lat) > 90 || std::fabs(lon) > 180 || categoria < 0 || categoria > 65535)
        return Falla("use: quorv map pois FILE CATEGORY LAT LON [NAME]");
    TMapaVectorialFast v(nullptr);
    if (!Abre(v, a[1])) return 1;
    const TPuntoCoord p = Grados(lon, lat);
    VectorP<TGeoCode> r(16, 16, true);
    // Without NAME the search gets a null text. An empty result prints nothing and still returns
    // 0.
    v.Busca_POIs(p, static_cast<int32_t>(categoria), r, nullptr, a.size() == 6 ? a[5].c_str() : nullptr, 0, true);
    for (int i = 0; i < r.Num_Elem(); ++i) {
        const TGeoCode& g = r[i];
        std::printf("poi %.7f %.7f %.1f %d %s\n", g.posicion.Lat_Grados(), g.posicion.Lon_Grados(), g.distancia,
                    g.id_capa, g.texto_busqueda.c_str());
    }
    return 0;
}
