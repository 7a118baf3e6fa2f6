// quorv map info FILE | quorv map zone FILE L T R B W H OUT.ppm | quorv map px2proj FILE |
// quorv map px2ll FILE | quorv map render --maps A[,B...] --center LON,LAT --ppm P --size WxH OUT.ppm:
// the own raster format as the program reads it, a map file's calibration: its kind, datum,
// projection and corners, and pixels ("px py" lines of standard input) converted to projected
// coordinates or to WGS 84 degrees; and maps painted through a map set into a north-up view.
#include <filesystem>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/pictures/dib_format.h"
#include "graphics/icons/dib_cache.h"
#include "base/files/zip_kvx.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "maps/catalogo/indice_mapas.h"
#include "graphics/dc/imagen_ig.h"
#include "maps/conjunto/cjto_charts.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapas_inicio.h"
#include "maps/relieve/servicios_relieve.h"
#include "maps/plugins/plugins_inicio.h"
#include "viewer/view/idc_quorvgps.h"
#include "settings/lang/idioma_gps.h"
#include "maps/raster/visor_rmap.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/servicios_vector.h"
#include "routing/servicios/servicios_routing.h"
#include "tools/quorv/quorv.h"
#include "maps/plugins/lista_plugins.h"
#include "maps/plugins/visor_plugin.h"
#include "platform/files.h"
#include "settings/config/config.h"

namespace {

// Returns 1, the exit status of a failed command, so that a caller can report and leave in one
// statement with return Error(...).
int Error(const std::string& m) {
    std::fprintf(stderr, "error: %s\n", m.c_str());
    return 1;
}

// Binary PPM of a bitmap, top row first; 16-bit pixels are RGB 5-6-5 widened by bit replication.
bool Escribe_PPM(const char* fichero, TDibIG& d) {
    FILE* f = std::fopen(fichero, "wb");
    if (!f) return false;
    int w = d.Width(), h = d.AHeight(), bits = d.Bits_Per_Pixel();
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    const uint32_t* pal = d.GetPallete();
    int npal = d.GetNumColorsPallete();
    for (int y = 0; y < h; ++y) {
        int fila = d.Height() < 0 ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            uint32_t v = d.GetPixelIndex(x, fila);
            uint8_t c[3];
            if (bits == 16) {
                // Copying the high bits into the low ones makes the widened range reach both ends:
                // red 31 gives 248 | 7 = 255 and red 16 gives 128 | 4 = 132. A plain shift would
                // leave white at 248, 252, 248.
                int r5 = (v >> 11) & 31, g6 = (v >> 5) & 63, b5 = v & 31;
                c[0] = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
                c[1] = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
                c[2] = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
            } else if (bits <= 8) {
                // An index past the end of the palette, or a bitmap without one, gives black
                // instead of a read outside the table.
                uint32_t p = pal && static_cast<int>(v) < npal ? pal[v] : 0;
                c[0] = static_cast<uint8_t>(p >> 16);
                c[1] = static_cast<uint8_t>(p >> 8);
                c[2] = static_cast<uint8_t>(p);
            } else {
                // Deeper pixels carry red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
                // whatever lies above bit 23 is dropped.
                c[0] = static_cast<uint8_t>(v >> 16);
                c[1] = static_cast<uint8_t>(v >> 8);
                c[2] = static_cast<uint8_t>(v);
            }
            std::fwrite(c, 1, 3, f);
        }
    }
    // Closing writes out what is still buffered, so a failure that shows only at this point also
    // makes the result false.
    return std::fclose(f) == 0;
}

// The program folder's settings (gps.ini over gps.default) and plug-ins, as the program starts them,
// with a private temporary folder for what the plug-ins fetch; all of it goes at the end.
class TSesionMapas {
  public:
    // The settings come first, because the temporary folder is recorded in them before the
    // plug-ins start. Whoever needs the plug-in list, as Es_Mapa and Es_Raster_PlugIn do, must
    // have a session alive.
    TSesionMapas() {
        if (!Config()) {
            // Read only: the inspection writes no settings file.
            Crea_Config()->Init(true);
            // Remembers that the settings were made here; the destructor releases them only then,
            // and settings that existed before the session outlive it.
            config_propia_ = true;
        }
        const char* tmp = std::getenv("TMPDIR");
        // If the folder cannot be made, the Temporal setting keeps the value it had and the
        // session goes on.
        if (plat::Crea_Carpeta_Temporal(tmp && *tmp ? tmp : "/tmp", "quorv_map_", temporal_))
            Config()->Temporal.SetValorStr(temporal_.c_str(), false);
        Mapas_Inicia();
        Instala_Servicios_Relieve();
        DString errores;
        // The messages are dropped: a plug-in that does not start does not end the command, which
        // goes on with the formats that remain.
        PlugIns_Inicia(errores);
    }
    // Takes things down in the reverse order of the constructor. The temporary folder goes only
    // after the plug-ins that fetch into it, and the settings go last.
    ~TSesionMapas() {
        PlugIns_Libera();
        Retira_Servicios_Relieve();
        Mapas_Libera();
        std::error_code ec;
        // The error code form of remove_all reports a failed removal in ec, which is ignored,
        // instead of throwing a filesystem error out of a destructor.
        if (!temporal_.empty()) std::filesystem::remove_all(temporal_, ec);
        if (config_propia_) Libera_Config();
    }
    // A copy would release the same services and remove the same folder a second time.
    TSesionMapas(const TSesionMapas&) = delete;
    TSesionMapas& operator=(const TSesionMapas&) = delete;

  private:
    bool config_propia_ = false;
    std::string temporal_;
};

// The files that are read as map elements: by extension, and the map types of the plug-ins.
bool Es_Mapa(const std::string& fichero) {
    TStringNomFitx f(fichero.c_str());
    // "cdem" is left out on purpose of the caller: Info and Render test for elevation grids
    // themselves and treat them differently from map elements.
    for (const char* e : {"imp", "map", "rmap", "rtmap", "hmap", "mpvf", "vmap"})
        if (f.es_extension(e)) return true;
    // Without a plug-in list the extensions above decide alone.
    return ListaPlugIns() && ListaPlugIns()->Hay_PlugIn_Mapa(fichero.c_str());
}

// Both tests must hold: the plug-ins know the file as a map, and one of them can open its raster
// (an index of 0 or more). A map type without a raster reader gives false.
bool Es_Raster_PlugIn(const std::string& fichero) {
    return ListaPlugIns() && ListaPlugIns()->Hay_PlugIn_Mapa(fichero.c_str()) &&
           ListaPlugIns()->Busca_PlugIn_Raster(fichero.c_str(), false) >= 0;
}


// On failure the message has already been printed, so callers just return 1. Inicia_Mapa comes
// first because the datum and projection lists must be loaded before a calibration is used; once
// it has succeeded, further calls return at once.
bool Lee_Mapa(const std::string& fichero, TMapa& m) {
    if (!Inicia_Mapa()) return false;
    DString error;
    if (!m.Lee(TStringNomFitx(fichero.c_str()), error, nullptr)) {
        Error(error.IsEmpty() ? "the map could not be read" : error.c_str());
        return false;
    }
    return true;
}

// Looks the datum up by name in the loaded list, so no fixed index is assumed; Inicia_Mapa must
// have succeeded before.
int Datum_WGS84() {
    return ListaDatums().Busca_Datum("WGS 84");
}

// Goes from pixel to coordinate to degrees, with the same datum index given to both steps so that
// the degrees are WGS 84 whatever the map's own datum is. Use g only when the result is true.
bool Pixel_a_Grados(const TMapa& m, double x, double y, TPuntoGrados& g) {
    TPuntoCoordE c;
    int w = Datum_WGS84();
    return m.Pixel_a_Coord(XY(x, y), c, w) && TPuntoCoordE::CoordE_a_Grados(c, g, w);
}

int Info_Mapa(const std::string& fichero) {
    TMapa m(nullptr);
    if (!Lee_Mapa(fichero, m)) return 1;
    std::printf("map %x %d %d\n", m.GetTipoMapa(), m.ancho, m.alto);
    DString nd, def;
    ListaDatums().Get_Nombre(nd, m.datum);
    m.proyeccion.Proyeccion_a_String(def);
    std::printf("datum %s\nprojection %s\n", nd.c_str(), def.c_str());
    const char* nombres[4] = {"ul", "ur", "lr", "ll"};
    // The corners run clockwise from the upper left and lie on the outer edge of the image, not on
    // the centre of the last pixel: a map of 1000 by 800 has its lower right corner at 1000, 800.
    const double px[4][2] = {{0, 0}, {double(m.ancho), 0}, {double(m.ancho), double(m.alto)}, {0, double(m.alto)}};
    for (int i = 0; i < 4; ++i) {
        vector2D p;
        m.Pixel_a_Proy(XY(px[i][0], px[i][1]), p);
        TPuntoGrados g;
        // A corner that fails ends the command with status 1, after the lines before it have been
        // printed.
        if (!Pixel_a_Grados(m, px[i][0], px[i][1], g)) return Error("a corner cannot be converted");
        std::printf("corner %s %.6f %.6f %.9f %.9f\n", nombres[i], p.x, p.y, g.lon, g.lat);
    }
    return 0;
}

// The header of an elevation grid as the program reads it.
int Info_Dem(const std::string& fichero) {
    if (!Inicia_Mapa()) return 1;
    int estado = 0;
    {
        Tdem d(nullptr);
        DString error, nd;
        if (!d.Lee_Cabecera(TStringNomFitx(fichero.c_str()), error)) {
            estado = Error(error.IsEmpty() ? "the grid's header could not be read" : error.c_str());
        } else {
            // A negative datum index has no name to look up; nd then stays empty and is printed as
            // "-".
            if (d.datum >= 0) ListaDatums().Get_Nombre(nd, d.datum);
            std::printf("dem %d %d bits %d xdim %g ydim %g nodata %d datum %s cell %.3f\n", d.columnas, d.filas,
                        d.bytes_muestra * 8, d.celda_x, d.celda_y, d.sin_datos, nd.IsEmpty() ? "-" : nd.c_str(),
                        d.celda_metros);
        }
    }
    return estado;
}

int Info(const std::string& fichero) {
    // Made before the tests below, since they ask the plug-in list which files it handles.
    TSesionMapas sesion;
    TStringNomFitx f(fichero.c_str());
    // Vector maps take their own path and get Info_Mapa as a callback for the calibration part of
    // the report.
    if (f.es_extension("mpvf") || f.es_extension("vmap")) {
        if (!Inicia_Mapa()) return 1;
        return Info_Vectorial(fichero, Info_Mapa);
    }
    // Plug-ins are asked before the own reader, because the branch below also takes any file that
    // is not a map element and would otherwise decide by extension alone.
    if (Es_Raster_PlugIn(fichero)) {
        TVisorPlugInRasters r;
        DString error;
        if (!r.Abre(fichero.c_str(), &error, 1, nullptr)) return Error(error.c_str());
        const TOpcionesRasterPlugIn& o = r.Opciones();
        // The height may be negative, the sign telling the row order, so its absolute value is
        // printed.
        std::printf("image %d %d bits %d cell %d %d levels %d\n", r.Raster().ancho, std::abs(r.Raster().alto),
                    r.Raster().bits, o.cache_dx, o.cache_dy, o.num_levels);
    } else if (f.es_extension("rmap") || f.es_extension("rtmap") || f.es_extension("cdem") || !Es_Mapa(fichero)) {
        // The own reader serves its raster extensions and plain pictures. Other map elements, such
        // as "imp" or "map" files, match neither branch and print no image line, only their
        // calibration.
        TVisorQuorvGPSFormat r;
        DString error;
        if (!r.Abre(fichero.c_str(), &error, 1, nullptr)) return Error(error.c_str());
        std::printf("image %d %d bits %d cell %d %d levels %d\n", r.ancho, std::abs(r.alto), r.bits, r.celda_ancho,
                    r.celda_alto, static_cast<int>(r.capas.size()));
    }
    // An elevation grid gets its image line from the branch above and then its header, and must
    // leave here before the map element test.
    if (f.es_extension("cdem")) return Info_Dem(fichero);
    // A plain picture has no calibration to show: its image line is the whole report and the
    // status is 0.
    if (!Es_Mapa(fichero)) return 0;
    return Info_Mapa(fichero);
}

// "px py" lines of standard input; one output line each, "error" for a line that does not convert.
int Pixeles(const std::string& fichero, bool grados) {
    TMapa m(nullptr);
    if (!Lee_Mapa(fichero, m)) return 1;
    char linea[512];
    int estado = 0;
    while (std::fgets(linea, sizeof linea, stdin)) {
        double x = 0, y = 0;
        if (std::sscanf(linea, "%lf %lf", &x, &y) != 2) {
            // An empty line gives no output and does not count as an error, so output lines pair
            // up with the input lines that are not empty.
            if (linea[0] == '\n' || linea[0] == 0) continue;
            std::printf("error\n");
            // A bad line does not stop the loop: the remaining lines are still converted, and the
            // status at the end tells that at least one failed.
            estado = 1;
            continue;
        }
        if (grados) {
            TPuntoGrados g;
            if (Pixel_a_Grados(m, x, y, g)) {
                std::printf("%.9f %.9f\n", g.lon, g.lat);
            } else {
                std::printf("error\n");
                estado = 1;
            }
        } else {
            vector2D p;
            m.Pixel_a_Proy(XY(x, y), p);
            std::printf("%.6f %.6f\n", p.x, p.y);
        }
    }
    return estado;
}

// a[1] is the picture, a[2] to a[7] are L T R B W H and a[8] is the output. The indexing relies on
// Familia_Map having checked that there are exactly nine words.
int Zona(const std::vector<std::string>& a) {
    int v[6];
    for (int i = 0; i < 6; ++i) {
        char* fin = nullptr;
        long n = std::strtol(a[static_cast<size_t>(i) + 2].c_str(), &fin, 10);
        // Text left after the number, as in "12x", is refused. The limit of a thousand million
        // keeps each value within an int, and also differences such as R - L, which reach
        // 2000000000 at most.
        if (!fin || *fin || n < -1000000000L || n > 1000000000L) return Error("bad number " + a[static_cast<size_t>(i) + 2]);
        v[i] = static_cast<int>(n);
    }
    // At the largest size, 20000 by 20000, the picture has 400 million pixels, a count that still
    // fits an int.
    if (v[4] < 1 || v[5] < 1 || v[4] > 20000 || v[5] > 20000) return Error("bad destination size");
    TSesionMapas sesion;
    int estado = 0;
    {
        TDibIGformat d;
        DString error;
        if (!d.Lee(a[1].c_str(), &error)) {
            estado = Error(error.c_str());
        } else {
            TDibIG salida;
            TParamsSubTDib params;
            // params only points at salida and nivel, so both must live until Genera_SubTdib2 has
            // returned; the level is read back from nivel afterwards.
            params.dib = &salida;
            params.multithread = 0;
            int32_t nivel = -1;
            params.level_override = &nivel;
            TRectIG origen(v[0], v[1], v[2], v[3]), destino(0, 0, v[4], v[5]);
            if (!d.Genera_SubTdib2(origen, destino, params) || !salida.Es_Ok(1)) {
                estado = Error(params.error.IsEmpty() ? "the zone could not be read" : params.error.c_str());
            } else if (!Escribe_PPM(a[8].c_str(), salida)) {
                estado = Error("cannot write " + a[8]);
            } else {
                // A negative level is printed as its bit complement: -1 prints as 0 and -3 as 2.
                std::printf("zone %d %d bits %d level %d loaded %.3f\n", salida.Width(), salida.AHeight(),
                            salida.Bits_Per_Pixel(), nivel < 0 ? ~nivel : nivel, params.loaded);
            }
        }
    }
    return estado;
}

// The extent of a map entry in WGS 84 degrees: the least and greatest of its four image corners.
bool Extension_Mapa(const TMapa& m, double e[4]) {
    const double px[4][2] = {{0, 0}, {double(m.ancho), 0}, {double(m.ancho), double(m.alto)}, {0, double(m.alto)}};
    for (int i = 0; i < 4; ++i) {
        TPuntoGrados g;
        if (!Pixel_a_Grados(m, px[i][0], px[i][1], g)) return false;
        // e holds least longitude, least latitude, greatest longitude and greatest latitude, in
        // that order. The first corner sets all four, so what the caller had in e does not matter.
        if (i == 0 || g.lon < e[0]) e[0] = g.lon;
        if (i == 0 || g.lat < e[1]) e[1] = g.lat;
        if (i == 0 || g.lon > e[2]) e[2] = g.lon;
        if (i == 0 || g.lat > e[3]) e[3] = g.lat;
    }
    return true;
}

// The same for an elevation model, from the two corners of its extent in its own projection.
bool Extension_Dem(const Tdem& d, double e[4]) {
    // Combining both x with both y gives four corners. All are needed because a rectangle in the
    // projection is seldom one in degrees, and the comparisons make the order of esquina1 and
    // esquina2 irrelevant.
    const double xs[2] = {d.esquina1.x, d.esquina2.x}, ys[2] = {d.esquina1.y, d.esquina2.y};
    int n = 0;
    for (double x : xs) {
        for (double y : ys) {
            TPuntoCoord c;
            TPuntoGrados g;
            if (!d.proyeccion.Proy_a_Coord(x, y, c, d.datum)) return false;
            // The coordinate was made in the grid's own datum; without this shift it would be read
            // as WGS 84 below and the extent would be displaced.
            TPuntoCoord::Cambia_Datum(c, d.datum, Datum_WGS84());
            if (!TPuntoCoordE::CoordE_a_Grados(TPuntoCoordE(c), g, Datum_WGS84())) return false;
            if (n == 0 || g.lon < e[0]) e[0] = g.lon;
            if (n == 0 || g.lat < e[1]) e[1] = g.lat;
            if (n == 0 || g.lon > e[2]) e[2] = g.lon;
            if (n == 0 || g.lat > e[3]) e[3] = g.lat;
            ++n;
        }
    }
    return true;
}

// quorv map catalogue --maps DIR[,DIR...] [--index FILE] [--force]: the catalogue update as the
// program runs it at start-up. The time of the last scan is the index file's last-write time, which
// the program keeps in its settings.
int Catalogo(const std::vector<std::string>& a) {
    std::string carpetas, indice;
    bool forzar = false;
    for (size_t i = 1; i < a.size(); ++i) {
        // An option that needs a value matches only when a word follows it, so "--maps" as the
        // last word ends as an unknown option.
        if (a[i] == "--maps" && i + 1 < a.size()) {
            carpetas = a[++i];
        } else if (a[i] == "--index" && i + 1 < a.size()) {
            indice = a[++i];
        } else if (a[i] == "--force") {
            forzar = true;
        } else {
            return Error("unknown option " + a[i]);
        }
    }
    if (carpetas.empty()) return Error("no map folder given (--maps)");
    if (!Inicia_Mapa()) return 1;
    // Elevation grids are catalogued from their own headers, read through the picture reader.
    Mapas_Inicia();
    Instala_Servicios_Relieve();
    // The command line separates folders with commas and the setting with semicolons: "a,b" is
    // stored as "a;b".
    for (char& c : carpetas)
        if (c == ',') c = ';';
    // The folders reach the catalogue through this setting and not as an argument, so it must be
    // written before Actualiza_Indice runs.
    Config_EscribeString("Directorios", "Maps2", carpetas.c_str());
    TIndiceMapasDispositivo catalogo(nullptr);
    if (!indice.empty()) catalogo.indexPath = TStringNomFitx(indice.c_str());
    TStringNomFitx f = catalogo.indexPath;
    // Without --index the date is taken from indexmap.dat in the application data folder. f serves
    // only to find that date; the catalogue's indexPath is not changed.
    if (f.IsEmpty()) {
        f = TStringNomFitx("indexmap.dat");
        f.Set_Path_AppData();
    }
    TTemps ultima;
    // If no date can be obtained, the time of the last scan is left as the settings have it.
    if (f.Obten_Fecha(ultima)) {
        DString t;
        ultima.Fecha_Hora_Mes_Str(t);
        Config_EscribeString("Mapa", "LastTime_Scan_forMaps", t.c_str());
    }
    const bool escaneado = catalogo.Actualiza_Indice(nullptr, forzar);
    // The count covers maps and grids together, so it equals the number of lines that follow.
    std::printf("%s %d\n", escaneado ? "scanned" : "read", catalogo.Num_Mapas() + catalogo.Num_Dems());
    for (int i = 0; i < catalogo.Num_Mapas(); ++i) {
        TChartIndex& m = *catalogo.Mapa(i);
        double e[4] = {0, 0, 0, 0};
        // A failed conversion can leave e partly filled, so it is cleared; the map is still
        // listed, with an extent of zeros.
        if (!Extension_Mapa(m, e)) e[0] = e[1] = e[2] = e[3] = 0;
        std::printf("map %x %d %d %.9f %.9f %.9f %.9f %s\n", m.GetTipoMapa(), m.ancho, m.alto, e[0], e[1], e[2], e[3],
                    m.nombre.nom_total());
    }
    for (int i = 0; i < catalogo.Num_Dems(); ++i) {
        TDemIndex& d = *catalogo.Dem(i);
        double e[4] = {0, 0, 0, 0};
        if (!Extension_Dem(d, e)) e[0] = e[1] = e[2] = e[3] = 0;
        // Grid lines keep the same fields as map lines, with the fixed element type in the place
        // of the map's type, so one reader can take both.
        std::printf("dem %x %d %d %.9f %.9f %.9f %.9f %s\n", kTipoElementoDem, d.columnas, d.filas, e[0], e[1], e[2],
                    e[3], d.nombre.nom_total());
    }
    return 0;
}

// Notes, per map, whether it painted and what its zone read reported.
class SalidaRender : public TSalidaMapas {
  public:
    using TSalidaMapas::TSalidaMapas;
    // Keeps the value of the last zone read when a map is read more than once.
    void Zona_Leida(TMapa& m, const TParamsSubTDib& p) override { cargado[&m] = p.loaded; }
    void Mapa_Pintado(TMapa& m, bool pintado) override {
        // Counts only the calls that painted; a map that never painted gets no entry, which Render
        // shows as 0.
        if (pintado) ++pintados[&m];
    }
    std::map<const TMapa*, double> cargado;
    std::map<const TMapa*, int> pintados;
};

// The UTM zone of a position: the north-up view's projection.
std::string Proyeccion_UTM(double lon, double lat) {
    // Zones are 6 degrees wide and numbered from 1 at 180 west: longitude -3.7 gives 176.3 / 6 =
    // 29.38, floor 29, zone 30, and with a northern latitude the text "0,UTM,30,N,". The equator
    // counts as north.
    int zona = static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1;
    // Longitude 180 would give 360 / 6 + 1 = 61, which is not a zone; it is brought back to 60.
    zona = std::max(1, std::min(60, zona));
    return "0,UTM," + std::to_string(zona) + (lat < 0 ? ",S," : ",N,");
}

int Render(const std::vector<std::string>& a) {
    std::string mapas, centro, tam, salida;
    double ppm = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& s = a[i];
        const bool valor = i + 1 < a.size();
        if (s == "--maps" && valor) {
            mapas = a[++i];
        } else if (s == "--center" && valor) {
            centro = a[++i];
        } else if (s == "--size" && valor) {
            tam = a[++i];
        } else if (s == "--ppm" && valor) {
            char* fin = nullptr;
            ppm = std::strtod(a[++i].c_str(), &fin);
            // Refuses trailing text as well as "nan" and "inf", which strtod accepts as numbers.
            if (!fin || *fin || !std::isfinite(ppm)) return Error("not a number: " + a[i]);
        } else if (salida.empty() && s.rfind("--", 0) != 0) {
            salida = s;
        } else {
            return Error("unknown option " + s);
        }
    }
    int w = 0, h = 0;
    double lon = 0, lat = 0;
    // Writing the test as !(ppm > 0) catches zero and negative scales and also a missing --ppm,
    // which leaves the initial 0. A missing --size or --center is caught below, where sscanf finds
    // nothing in the empty text.
    if (mapas.empty() || salida.empty() || !(ppm > 0)) return Error("--maps, --center, --ppm, --size and OUT.ppm are needed");
    if (std::sscanf(tam.c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 10000 || h > 10000)
        return Error("--size is WxH");
    if (std::sscanf(centro.c_str(), "%lf,%lf", &lon, &lat) != 2 || std::fabs(lon) > 180 || std::fabs(lat) > 84)
        return Error("--center is LON,LAT");
    std::vector<std::string> ficheros;
    // Splits at the commas and drops empty pieces, so "a,,b" gives a and b. After the last piece i
    // becomes size + 1, which ends the loop.
    for (size_t i = 0; i <= mapas.size();) {
        size_t j = mapas.find(',', i);
        if (j == std::string::npos) j = mapas.size();
        if (j > i) ficheros.push_back(mapas.substr(i, j - i));
        i = j + 1;
    }
    if (!Inicia_Mapa()) return 1;
    // A vector map cell that cannot be read is skipped; the user is told which.
    Set_Aviso_Celda([](const char* t) { std::fprintf(stderr, "warning: %s", t); });
    TSesionMapas sesion;
    // A grid named for the render is shown: the relief view is on for it (in memory only).
    if (std::any_of(ficheros.begin(), ficheros.end(),
                    [](const std::string& f) { return TStringNomFitx(f.c_str()).es_extension("cdem"); }))
        Config_EscribeBool("DEM", "Pintar_Grid_Todo__DEM", true);
    int estado = 0;
    {
        // Declared after sesion, so the set is destroyed while the map services and plug-ins of
        // the session are still up.
        TCjtoCharts set(nullptr);
        for (const std::string& f : ficheros) {
            // An elevation grid shows as a relief map, coloured with the hypsometric gradient.
            TMapa* m = TStringNomFitx(f.c_str()).es_extension("cdem") ? Crea_Relieve(nullptr) : new TMapa(nullptr);
            DString error;
            if (!m->Lee(TStringNomFitx(f.c_str()), error, nullptr) || !set.Anyade_Mapa(m, error, nullptr, nullptr)) {
                // Until Anyade_Mapa succeeds the map belongs to this loop and is deleted here;
                // afterwards it is left to the set. The first file that fails ends the loop, and
                // estado then skips all the painting.
                delete m;
                estado = Error(f + ": " + (error.IsEmpty() ? "the map could not be read" : error.c_str()));
                break;
            }
        }
        TProyeccion proy;
        DString error;
        TDibIGrasterizable frame;
        IDC_QuorvGPS vista;
        TPuntoCoord c;
        c.Grados_a_Coord(TPuntoGrados(lon, lat));
        const TOpcionesRepinta sin_repintar(0, 0, 1);
        if (estado == 0 && (!proy.String_a_Proyeccion(Proyeccion_UTM(lon, lat).c_str(), error) || !frame.Crea(w, h)))
            estado = Error("the view cannot be made");
        if (estado == 0) {
            // The view is tied to the frame first, then gets its projection, then its centre and
            // scale, and the matrices are recalculated last, from all of these.
            vista.BeginPaint(frame);
            vista.Set_Proyeccion(proy);
            if (!vista.Centra_En_Coord_Pixel(c, nullptr, static_cast<float>(ppm), &sin_repintar) ||
                !vista.Recalcula_Matrices())
                estado = Error("the view cannot be placed there");
        }
        if (estado == 0) {
            vista.Lecturas_Completas = 1;
            SalidaRender s(vista);
            TOpcionesPintaMapas o;
            o.borra_antes = 1;
            set.Pinta_Mapas(s, o, nullptr);
            // Painted after the maps, so the notices lie on top of them.
            set.Pinta_Avisos(vista);
            // The painting is closed before the frame is read for the file.
            vista.EndPaint();
            if (!Escribe_PPM(salida.c_str(), frame)) {
                estado = Error("cannot write " + salida);
            } else {
                for (int i = 0; i < set.Num_Orden(); ++i) {
                    TMapa* m = set.GetOrden(i);
                    if (!m) continue;
                    // A map whose zone was never read has no entry and prints 0.000, which keeps
                    // one line for each map of the set whether it painted or not.
                    const auto k = s.cargado.find(m);
                    std::printf("map %s painted %d loaded %.3f\n", m->nombre.nom_fitx_ext(), s.pintados[m],
                                k == s.cargado.end() ? 0.0 : k->second);
                }
            }
        }
    }
    return estado;
}

}  // namespace

// Commands with a fixed form are matched with their exact word count, so the functions can index
// their words freely; catalogue and render check their own options. A wrong count falls through to
// the usage text and status 2, while a command that fails gives 1.
int Familia_Map(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    if (args.size() == 9 && args[0] == "zone") return Zona(args);
    if (args.size() == 2 && args[0] == "px2proj") return Pixeles(args[1], false);
    if (args.size() == 2 && args[0] == "px2ll") return Pixeles(args[1], true);
    if (!args.empty() && args[0] == "catalogue") return Catalogo(args);
    if (!args.empty() && args[0] == "render") return Render(args);
    if (!args.empty() && (args[0] == "near" || args[0] == "pois")) {
        // The vector commands are defined outside this file and get datums, projections and vector
        // services started here; unlike Info, Zona and Render they run without a TSesionMapas.
        if (!Inicia_Mapa()) return 1;
        return args[0] == "near" ? Cerca_Vectorial(args) : POIs_Vectorial(args);
    }
    if (!args.empty() && args[0] == "cell") {
        if (!Inicia_Mapa()) return 1;
        return Celda_Vectorial(args);
    }
    std::fprintf(stderr,
                 "use: quorv map info FILE\n       quorv map zone FILE L T R B W H OUT.ppm\n"
                 "       quorv map px2proj FILE < px.txt\n       quorv map px2ll FILE < px.txt\n"
                 "       quorv map catalogue --maps DIR[,DIR...] [--index FILE] [--force]\n"
                 "       quorv map render --maps A[,B...] --center LON,LAT --ppm P --size WxH OUT.ppm\n"
                 "       quorv map cell FILE LEVEL COL ROW [--ll]\n"
                 "       quorv map near FILE [--links] < lonlat.txt\n"
                 "       quorv map pois FILE CATEGORY LAT LON [NAME]\n");
    return 2;
}
