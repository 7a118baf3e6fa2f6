// quorv dem alt FILE[,FILE...] [--kind K] | quorv dem shade FILE OUT.png [--direction S] [--step M]
// [--contours] [--grey] | quorv dem convert IN.hdr OUT.cdem | quorv dem gradient FILE.hipcolrs|--default:
// elevation grids as the program reads them: altitudes of "LON LAT" lines (WGS 84 degrees) from the
// grid the relief list picks, the grid coloured with the hypsometric gradient or as its grey hill
// shading, an ESRI grid converted by the CDEM writer, and a gradient file's stops.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/punto_coord.h"
#include "maps/dem/filtro_dem.h"
#include "maps/dem/hipsometrico.h"
#include "maps/mapas_inicio.h"
#include "maps/relieve/relieve.h"
#include "maps/relieve/relieves.h"
#include "maps/relieve/servicios_relieve.h"
#include "settings/lang/idioma_gps.h"
#include "tools/cdem/escritor_cdem.h"
#include "tools/quorv/quorv.h"

namespace {

// Gives back 1 so that a command can report and leave in one statement, "return Error(...)", the 1
// being its exit status.
int Error(const std::string& m) {
    std::fprintf(stderr, "error: %s\n", m.c_str());
    return 1;
}

// Only a failed datum load stops the command. At that point neither the maps nor the relief
// services have been started, so a caller that gets false returns without Termina.
bool Inicia() {
    DString error;
    if (!ListaDatums().Carga(error)) {
        Error(error.c_str());
        return false;
    }
    // A second string, apart from the one reported above: what the language and projection loads
    // put in it is dropped, and their outcome doesn't change the result.
    DString e;
    Inicia_Idioma_GPS(e);
    ListaProyecciones().Carga(e);
    Mapas_Inicia();
    Instala_Servicios_Relieve();
    return true;
}

// Undoes the last two steps of Inicia in reverse order. The callers that hold grids keep them in
// an inner block, so the grids are destroyed before this runs.
void Termina() {
    Retira_Servicios_Relieve();
    Mapas_Libera();
}

// A whole number from an option's value.
bool Entero(const std::string& s, int minimo, int maximo, int& v) {
    // fin shows where the number stopped: "12x" leaves it at the x and is refused. The range is
    // tested on the long long, before narrowing, and a number too big for that type saturates and
    // so fails the test too. On false v keeps its old value, so an option's default survives.
    char* fin = nullptr;
    const long long n = std::strtoll(s.c_str(), &fin, 10);
    if (s.empty() || !fin || *fin || n < minimo || n > maximo) return false;
    v = static_cast<int>(n);
    return true;
}

// Splits at commas and drops empty pieces: "a,,b" gives "a" and "b". The last piece ends at the
// string's size, which puts i one past it and ends the loop; an empty string takes one turn and
// gives an empty list.
std::vector<std::string> Lista(const std::string& s) {
    std::vector<std::string> v;
    for (size_t i = 0; i <= s.size();) {
        size_t j = s.find(',', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

// The sample at or below which nothing is answered.
constexpr float kSinAltura = -99999.0f;

int Alturas(const std::vector<std::string>& a) {
    std::string ficheros;
    int tipo = kDemBilineal;
    for (size_t i = 1; i < a.size(); ++i) {
        // A "--kind" with no value after it fails this test and ends as an unknown option, as does
        // a second file argument: several grids must come in one argument, joined by commas.
        if (a[i] == "--kind" && i + 1 < a.size()) {
            if (!Entero(a[++i], 0, 4, tipo)) return Error("--kind is 0 to 4");
        } else if (ficheros.empty() && a[i].rfind("--", 0) != 0) {
            ficheros = a[i];
        } else {
            return Error("unknown option " + a[i]);
        }
    }
    if (ficheros.empty()) return Error("use: quorv dem alt FILE[,FILE...] [--kind K]");
    if (!Inicia()) return 1;
    int estado = 0;
    {
        // The grids live in this block so that they are gone before Termina.
        TRelieves relieves(nullptr);
        for (const std::string& f : Lista(ficheros)) {
            // Deleted here only if its read fails; once added, the pointer is left to the list.
            auto* r = new TRelieve(nullptr);
            DString error;
            if (!r->Lee(TStringNomFitx(f.c_str()), error, nullptr)) {
                delete r;
                // Error's 1 in estado also keeps the loop over standard input from starting, so
                // one unreadable grid means no altitudes at all.
                estado = Error(f + ": " + (error.IsEmpty() ? "the grid could not be read" : error.c_str()));
                break;
            }
            relieves.Anyade_Relieve(r);
        }
        char linea[512];
        while (estado == 0 && std::fgets(linea, sizeof linea, stdin)) {
            double lon = 0, lat = 0;
            if (std::sscanf(linea, "%lf %lf", &lon, &lat) != 2) {
                // A blank line is passed over with no answer. Any other line without two numbers
                // prints "error" and sets estado, which the loop's condition tests next, so
                // reading ends there.
                if (linea[0] == '\n' || linea[0] == 0) continue;
                std::printf("error\n");
                estado = 1;
                continue;
            }
            TPuntoCoord c;
            c.Grados_a_Coord(TPuntoGrados(lon, lat));
            const int n = relieves.Num_Relieves();
            // A single grid is taken without a search, even for a point outside it; what to answer
            // is then up to Altura_Coord.
            const int i = n == 1 ? 0 : relieves.Busca_Relieve_En_Punto(c, true);
            auto* r = dynamic_cast<TRelieve*>(relieves.GetRelieve(i));
            Tdem* d = r ? r->Dem() : nullptr;
            const float h = d ? d->Altura_Coord(c, tipo, kSinAltura, nullptr) : kSinAltura;
            // The grid's own no-data value counts as a ceiling, not just as an exact match: with
            // -9999, both -9999 and -10000 print "nodata" while -9998.5 is printed as a height.
            if (!d || h <= kSinAltura || h <= float(d->sin_datos) || h == float(kMuestraAusente))
                std::printf("nodata\n");
            else
                std::printf("%.2f\n", h);
        }
    }
    Termina();
    return estado;
}

// RGB (3 bytes a pixel) or grey (1 byte) rows into a PNG file.
bool Escribe_PNG(const std::string& fichero, int w, int h, bool grises, const std::vector<uint8_t>& px) {
    FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports a fatal error by jumping back here with a nonzero value. ok then turns false,
    // the writing is skipped and control still reaches the clean-up below.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                     grises ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // px must hold h rows of this many bytes with no padding: an RGB image 4 pixels wide has
        // 12-byte rows, so row 2 starts at byte 24.
        const size_t fila = size_t(w) * (grises ? 1 : 3);
        for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(px.data() + size_t(y) * fila));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even when ok is false. Its result matters,
    // since buffered bytes may fail to reach the disk only now.
    return std::fclose(f) == 0 && ok;
}

int Sombreado(const std::vector<std::string>& a) {
    std::vector<std::string> pos;
    TAjustesDem ajustes;
    bool grises = false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--direction" && i + 1 < a.size()) {
            if (!Entero(a[++i], 0, 4, ajustes.sombreado)) return Error("--direction is 0 to 4");
        } else if (a[i] == "--step" && i + 1 < a.size()) {
            if (!Entero(a[++i], 0, 32767, ajustes.salto)) return Error("--step is 0 to 32767 metres");
        } else if (a[i] == "--contours") {
            ajustes.curvas = true;
        } else if (a[i] == "--grey") {
            grises = true;
        } else if (a[i].rfind("--", 0) != 0) {
            pos.push_back(a[i]);
        } else {
            return Error("unknown option " + a[i]);
        }
    }
    if (pos.size() != 2)
        return Error("use: quorv dem shade FILE OUT.png [--direction S] [--step M] [--contours] [--grey]");
    if (!Inicia()) return 1;
    int estado = 0;
    {
        TRelieve r(nullptr);
        DString error;
        if (!r.Lee(TStringNomFitx(pos[0].c_str()), error, nullptr) || !r.Dem()) {
            estado = Error(pos[0] + ": " + (error.IsEmpty() ? "the grid could not be read" : error.c_str()));
        } else {
            Tdem& d = *r.Dem();
            const int w = d.columnas, h = d.filas;
            TDibIG muestras, salida;
            // Each 16-bit pixel carries a signed altitude as its bit pattern: -5 is stored as
            // FFFB, the casts below keeping the sign from spreading into the upper half of the
            // 32-bit value.
            if (!muestras.Crea(w, -h, 16)) {
                estado = Error("the grid is too large to shade");
            } else {
                // One pixel a sample, in the host's order.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        muestras.SetPixel(x, y, static_cast<uint32_t>(static_cast<uint16_t>(
                                                    static_cast<int16_t>(d.Muestra(x, y, -1, nullptr)))));
                TFiltroDibDem f;
                f.lsb_primero = true;
                f.sin_datos = d.sin_datos;
                // Twice the cell size, cut to a whole number: 30.9 m gives 61.
                f.escala_altitud = static_cast<int32_t>(d.celda_metros * 2.0f);
                f.ajustes = ajustes;
                const bool ok = grises ? f.Sombrea_Grises(muestras, salida, 1.0)
                                       : f.Colorea(muestras, salida, nullptr, 1.0);
                std::vector<uint8_t> px;
                // With ok false no pixel of salida is read.
                for (int y = 0; ok && y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const uint32_t v = salida.GetPixelIndex(x, y);
                        if (grises) {
                            px.push_back(static_cast<uint8_t>(v));
                            continue;
                        }
                        // A coloured pixel packs red in the top 5 bits, green in the middle 6 and
                        // blue in the low 5.
                        const int r5 = (v >> 11) & 31, g6 = (v >> 5) & 63, b5 = v & 31;
                        // Repeating the top bits at the bottom stretches each channel over the
                        // full byte: red 31 becomes 248 + 7 = 255, 16 becomes 132, and 0 stays 0.
                        // A plain shift would stop at 248.
                        px.push_back(static_cast<uint8_t>((r5 << 3) | (r5 >> 2)));
                        px.push_back(static_cast<uint8_t>((g6 << 2) | (g6 >> 4)));
                        px.push_back(static_cast<uint8_t>((b5 << 3) | (b5 >> 2)));
                    }
                // The output is opened only after the shading succeeds, so a failed one leaves an
                // existing file untouched.
                if (!ok)
                    estado = Error("the grid could not be shaded");
                else if (!Escribe_PNG(pos[1], w, h, grises, px))
                    estado = Error("cannot write " + pos[1]);
                else
                    std::printf("shade %d %d\n", w, h);
            }
        }
    }
    Termina();
    return estado;
}

int Convierte(const std::vector<std::string>& a) {
    if (a.size() != 3) return Error("use: quorv dem convert IN.hdr OUT.cdem");
    // The datums and projections the grid's reader knows.
    if (!Inicia()) return 1;
    TRejillaBIL r;
    int niveles = 0;
    std::string error;
    const bool ok = Convierte_Fichero_BIL(a[1], a[2], r, niveles, error);
    // Called before the outcome is looked at, so success and failure both pass through it.
    Termina();
    if (!ok) return Error(error);
    std::printf("cdem %d %d %d\n", r.columnas, r.filas, niveles);
    return 0;
}

// The one command here that runs without Inicia and Termina.
int Gradiente(const std::vector<std::string>& a) {
    if (a.size() != 2) return Error("use: quorv dem gradient FILE.hipcolrs|--default");
    TColorVariableHipsometrico g;
    if (a[1] == "--default") {
        g.Carga_Defecto();
    } else {
        DString m;
        if (!g.Lee(TStringNomFitx(a[1].c_str()), m)) return Error(m.c_str());
    }
    const std::vector<TColorDeg> p = g.Paradas();
    std::printf("gradient %.3f %.3f %d\n", g.Minimo(), g.Maximo(), static_cast<int>(p.size()));
    for (const TColorDeg& d : p) {
        // The lowest byte is printed first: a colour of 0x336699 comes out as "996633".
        const uint32_t c = static_cast<uint32_t>(d.color);
        std::printf("stop %02X%02X%02X %d %.3f %.3f\n", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, d.fijo ? 1 : 0,
                    d.valor_dado, d.valor_actual);
    }
    return 0;
}

}  // namespace

// The command's name stays in args[0], so the handlers read their arguments from index 1 and their
// size checks count it.
int Familia_Dem(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "alt") return Alturas(args);
    if (!args.empty() && args[0] == "shade") return Sombreado(args);
    if (!args.empty() && args[0] == "convert") return Convierte(args);
    if (!args.empty() && args[0] == "gradient") return Gradiente(args);
    std::fprintf(stderr,
                 "use: quorv dem alt FILE[,FILE...] [--kind K]\n"
                 "       quorv dem shade FILE OUT.png [--direction S] [--step M] [--contours] [--grey]\n"
                 "       quorv dem convert IN.hdr OUT.cdem\n"
                 "       quorv dem gradient FILE.hipcolrs|--default\n");
    return 1;
}
