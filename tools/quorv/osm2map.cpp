// "quorv osm2map IN.osm.pbf|IN.osm OUT.mpvf [--name TEXT] [--layer-set N --layer-set-revision R]
// [--ground PICTURE W S E N]": an OpenStreetMap extract made a vector map. Maps of neighbouring
// extracts written with one revision and each its own layer set number (2 to 63) route into each
// other where their extracts meet. A ground picture (north up over the box of longitudes W to E and
// latitudes S to N) becomes the map's companion raster and its roofs' texture. OUT is written under a
// temporary name and renamed at the end, so a failure leaves it as it was.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "graphics/pictures/dib_format.h"
#include "settings/lang/idioma_gps.h"
#include "tools/osm2map/osm2map.h"
#include "tools/quorv/quorv.h"

namespace {

// The ground picture's pixels, the top row first; false with the reason.
bool Lee_Suelo(const std::string& fichero, TSueloOsm& s, std::string& error) {
    TDibIGformat d;
    DString e;
    // A picture that loads but has no width or height is refused too. The reader's own message is
    // passed on when there is one, otherwise the general one.
    if (!d.Lee(fichero.c_str(), &e) || d.Width() <= 0 || d.AHeight() <= 0) {
        error = e.IsEmpty() ? "the picture cannot be read" : e.c_str();
        return false;
    }
    s.ancho = d.Width(), s.alto = d.AHeight();
    // Three bytes a pixel, with each factor widened to size_t first: a picture of 50000 by 50000
    // needs 7.5e9 bytes, which would overflow int.
    s.rgb.assign(size_t(s.ancho) * size_t(s.alto) * 3, 0);
    for (int y = 0; y < s.alto; ++y) {
        // A negative Height() means the rows are stored from the top down and are read as they
        // come. Otherwise row 0 is the bottom one: with 4 rows, y = 0 reads row 3 and y = 3 reads
        // row 0.
        const int fila = d.Height() < 0 ? y : s.alto - 1 - y;
        for (int x = 0; x < s.ancho; ++x) {
            const TColorIG c = d.GetPixel(x, fila);
            // With a width of 10, the pixel x = 3, y = 2 starts at byte 3 * (2 * 10 + 3) = 69, and
            // red, green and blue take 69 to 71.
            uint8_t* p = &s.rgb[3 * (size_t(y) * size_t(s.ancho) + size_t(x))];
            p[0] = uint8_t(c.Red()), p[1] = uint8_t(c.Green()), p[2] = uint8_t(c.Blue());
        }
    }
    return true;
}

}  // namespace

// Returns 2 for a bad command line, 1 when reading or writing fails and 0 once the map is written.
// The command line is checked in full before any data is loaded.
int Familia_Osm2map(const std::vector<std::string>& a) {
    std::string nombre, suelo;
    double caja[4] = {0, 0, 0, 0};
    bool uso = false;
    std::vector<std::string> ficheros;
    int conjunto = 0, revision = 0;
    bool mal = false;
    // A bad number only sets mal, so the returned value counts for nothing until the usage test
    // after the loop has passed. "12x" fails because fin stops at the x, and a number too long for
    // strtoll comes back as its limit, which is outside both ranges used here.
    auto numero = [&](const std::string& t, int minimo, int maximo) {
        char* fin = nullptr;
        const long long v = std::strtoll(t.c_str(), &fin, 10);
        if (t.empty() || !fin || *fin || v < minimo || v > maximo) mal = true;
        return int(v);
    };
    for (size_t i = 0; i < a.size(); ++i) {
        // An option without its value, or an unknown one, falls through to the file names. "IN OUT
        // --name" thus counts three files and ends in the usage text.
        if (a[i] == "--name" && i + 1 < a.size()) {
            nombre = a[++i];
        } else if (a[i] == "--layer-set" && i + 1 < a.size()) {
            conjunto = numero(a[++i], 2, 63);
        } else if (a[i] == "--layer-set-revision" && i + 1 < a.size()) {
            revision = numero(a[++i], 0, 2147483647);
        } else if (a[i] == "--ground") {
            // Five words must follow, so i + 5 has to be a valid index: with --ground at word 2
            // the list needs at least 8 words.
            if (i + 5 >= a.size()) {
                uso = true;
                break;
            }
            suelo = a[++i];
            // Fills caja in the order W, S, E, N, on which the test of the box and the copy into
            // ground.caja rely.
            for (double& v : caja) {
                const std::string& t = a[++i];
                const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
                // The whole word must be a number, so "2.5E" is refused. from_chars also reads
                // "inf" and "nan", which is why isfinite is asked as well.
                if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
                    uso = true;
            }
        } else {
            ficheros.push_back(a[i]);
        }
    }
    // The box needs W < E and S < N, so one across the 180 degree meridian, such as 170 to -170,
    // is refused. It is tested only when a picture was named.
    if (uso || mal || ficheros.size() != 2 || (!suelo.empty() && !(caja[0] < caja[2] && caja[1] < caja[3]))) {
        std::fprintf(stderr,
                     "use: quorv osm2map IN.osm.pbf|IN.osm OUT.mpvf [--name TEXT] [--layer-set 2..63 "
                     "--layer-set-revision R] [--ground PICTURE W S E N]\n");
        return 2;
    }
    const std::string& in = ficheros[0];
    const std::string& out = ficheros[1];
    std::error_code ec;
    // equivalent finds the same file under another path or through a link. When OUT does not exist
    // yet it reports through ec and gives false instead of throwing, and the comparison of the two
    // names still applies.
    if (std::filesystem::equivalent(in, out, ec) || in == out) {
        std::fprintf(stderr, "error: %s: the output would replace the input\n", out.c_str());
        return 1;
    }
    if (nombre.empty()) {
        // The default name is the file name up to its first dot: "dir/andorra.osm.pbf" gives
        // "andorra". Without a dot, find gives npos and the whole name stays.
        nombre = std::filesystem::path(in).filename().string();
        nombre = nombre.substr(0, nombre.find('.'));
    }
    DString e;
    if (!ListaDatums().Carga(e)) {
        std::fprintf(stderr, "error: %s\n", e.c_str());
        return 1;
    }
    // A terminal sees the phase and its percent; the line ends before any message below.
    TProgresoOsm progreso(isatty(STDERR_FILENO) == 1);
    TDatosOsm datos;
    std::string error;
    progreso.Avanza("reading", 0, 1);
    // The result is kept in leido until the progress line has ended, so the error text does not
    // land on that line. The phase has just two steps, 0 and 1 of 1.
    const bool leido = Lee_Osm_Fichero(in, TTablaEtiquetas::Defecto(), datos, error);
    progreso.Avanza("reading", 1, 1);
    progreso.Termina();
    if (!leido) {
        std::fprintf(stderr, "error: %s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    // What was left out is only noted: the run goes on and can still return 0.
    if (datos.vias_incompletas || datos.anillos_abiertos)
        std::fprintf(stderr, "note: %llu ways with missing nodes and %llu open rings left out\n",
                     static_cast<unsigned long long>(datos.vias_incompletas),
                     static_cast<unsigned long long>(datos.anillos_abiertos));
    if (datos.nodos_fuera)
        std::fprintf(stderr, "note: %llu nodes outside the world's coordinates left out\n",
                     static_cast<unsigned long long>(datos.nodos_fuera));
    // 0 means that no --layer-set was given, since the option itself accepts nothing below 2. The
    // note about missing bounds depends on this.
    datos.conjunto_capas = conjunto;
    // The street-word abbreviations of the program folder's language file.
    DString ei;
    Inicia_Idioma_GPS(ei);
    DString abreviaturas = Texto_Idioma("MovingMap", 8360);
    abreviaturas.SetCodepage(abreviaturas.GetCodepage(), 65001);
    if (abreviaturas != "_???_") datos.abreviaturas = abreviaturas.c_str();
    datos.revision_capas = revision;
    if (conjunto && !datos.con_borde)
        std::fprintf(stderr, "note: %s gives no bounds: its map gets no links to a neighbouring map\n",
                     in.c_str());
    // Declared out here because the writer gets its address, or a null pointer when no picture was
    // asked for.
    TSueloOsm ground;
    if (!suelo.empty()) {
        if (!Lee_Suelo(suelo, ground, error)) {
            std::fprintf(stderr, "error: %s: %s\n", suelo.c_str(), error.c_str());
            return 1;
        }
        std::copy(caja, caja + 4, ground.caja);
    }
    TResumenOsm2map r;
    const bool escrito =
        Escribe_Mapa_Osm(datos, nombre, out, r, error, &progreso, suelo.empty() ? nullptr : &ground);
    progreso.Termina();
    if (!escrito) {
        std::fprintf(stderr, "error: %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    // The address count closes this line and appears again as "written" in the next one.
    std::printf("osm2map %llu %llu %llu -> %s %d %d %d %d\n", static_cast<unsigned long long>(datos.nodos),
                static_cast<unsigned long long>(datos.vias), static_cast<unsigned long long>(datos.relaciones),
                out.c_str(), r.niveles, r.celdas, r.arcos, r.direcciones);
    std::printf("addresses read %d interpolated %d written %d\n", r.direcciones_leidas, r.direcciones_interpoladas,
                r.direcciones);
    // These lines appear only for counts other than zero, so a reader of the output must go by
    // their words and not by their position.
    if (r.direcciones_repetidas) std::printf("addresses repeated %d\n", r.direcciones_repetidas);
    if (r.direcciones_sin_calle) std::printf("addresses without their street %d\n", r.direcciones_sin_calle);
    if (r.direcciones_sin_numero) std::printf("addresses without a number %d\n", r.direcciones_sin_numero);
    if (r.direcciones_sin_ciudad) std::printf("addresses without a city %d\n", r.direcciones_sin_ciudad);
    // The line stays open for the eight counts; the line feed that ends it opens the next printf.
    std::printf("arcs by class");
    for (int c = 0; c < 8; ++c) std::printf(" %d", r.arcos_clase[c]);
    std::printf("\nroads left out: no access %llu, under construction %llu, not roads %llu\n",
                static_cast<unsigned long long>(datos.vias_fuera[kSinAcceso]),
                static_cast<unsigned long long>(datos.vias_fuera[kEnObras]),
                static_cast<unsigned long long>(datos.vias_fuera[kNoCarretera]));
    if (r.enlaces) std::printf("border nodes %d\n", r.enlaces);
    // Either count brings the line out: 0 written and 3 skipped prints "restrictions 0 skipped 3".
    if (r.restricciones || r.restricciones_saltadas)
        std::printf("restrictions %d skipped %d\n", r.restricciones, r.restricciones_saltadas);
    return 0;
}
