/*
 * Generates synthetic rasters, elevation grids and tile sets, and writes them in the formats the
 * readers take. Escribe_Fixtures walks the table of Fixtures_RMAP, picks an image and options for
 * each entry, writes the raster and then dumps its levels as plain PPM or PGM files to compare
 * with. It goes on to the tile set, the ESRI grid and the calibration fixtures, and stops at the
 * first failure. The demo elevation file and the ESRI grid are both made from Rejilla_BIL_Demo, so
 * they hold the same samples.
 */
#include "tools/demo_maps/fixtures_demo.h"

#include <cstdio>

#include "tools/cdem/escritor_cdem.h"
#include "tools/demo_maps/escritor_teselas.h"
#include "tools/demo_maps/fixtures_ozi.h"
#include "tools/demo_maps/mundo_demo.h"

namespace {

TImagenDemo Paleta_Demo(int w, int h) {
    TImagenDemo im;
    im.Crea(w, h, 8);
    // Red rises as green falls, so all 16 entries differ: entry 1 is (16, 239, 7) and entry 15 is
    // (240, 15, 105).
    for (int i = 0; i < 16; ++i) im.paleta.push_back(static_cast<uint32_t>((i * 16) << 16 | (255 - i * 16) << 8 | (i * 7)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.indices[size_t(y) * w + x] = static_cast<uint8_t>(((x / 7) + (y / 5)) % 16);
    return im;
}

// One sample, at (7, 9), lies 900 below its surroundings. In the first halving it falls into pixel
// (3, 4) and lowers that mean by about 225, so a misplaced row or column stands out.
TImagenDemo Dem_Demo(int w, int h) {
    TImagenDemo im;
    im.Crea(w, h, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.muestras[size_t(y) * w + x] = static_cast<int16_t>(
                Altura_Demo(kDemoOeste + 0.4 * x / w, kDemoNorte - 0.3 * y / h) + (x == 7 && y == 9 ? -900 : 0));
    return im;
}

}  // namespace

// The file names also serve as keys: Escribe_Fixtures compares them to choose the image and cell
// size, so a renamed entry must be renamed there too. The last entry has four levels, with level 1
// absent.
const std::vector<TFixtureRMAP>& Fixtures_RMAP() {
    static const std::vector<TFixtureRMAP> f = {
        {"fix24.rmap", 24, 3, {}},
        {"fixpal.rmap", 8, 3, {}},
        {"fix565.rmap", 16, 3, {}},
        {"fixdem.cdem", 16, 2, {}},
        {"fixabsent.rmap", 16, 4, {1}},
    };
    return f;
}

// Any depth other than 24 is taken as a palette image, so 16-bit samples must go to Escribe_PGM16.
// The indices must be below the palette's size.
bool Escribe_PPM(const std::string& fichero, const TImagenDemo& im) {
    FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", im.ancho, im.alto);
    for (size_t i = 0; i < size_t(im.ancho) * im.alto; ++i) {
        uint8_t c[3];
        if (im.bits == 24) {
            c[0] = im.rgb[i * 3];
            c[1] = im.rgb[i * 3 + 1];
            c[2] = im.rgb[i * 3 + 2];
        } else {
            uint32_t p = im.paleta[im.indices[i]];
            c[0] = static_cast<uint8_t>(p >> 16);
            c[1] = static_cast<uint8_t>(p >> 8);
            c[2] = static_cast<uint8_t>(p);
        }
        std::fwrite(c, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

bool Escribe_PGM16(const std::string& fichero, const TImagenDemo& im) {
    FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P5\n%d %d\n65535\n", im.ancho, im.alto);
    for (int16_t v : im.muestras) {
        uint16_t u = static_cast<uint16_t>(v);
        // PGM wants the high byte first, and a negative sample keeps its two's complement bits:
        // -900 becomes 64636, written as 252, 124. Whoever reads the file must turn it back to
        // signed.
        uint8_t c[2] = {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
        std::fwrite(c, 1, 2, f);
    }
    return std::fclose(f) == 0;
}

bool Escribe_Fixtures(const std::string& carpeta, std::string& error) {
    for (const TFixtureRMAP& fx : Fixtures_RMAP()) {
        TImagenDemo im;
        TOpcionesRMAP o;
        o.bits = fx.bits;
        o.niveles = fx.niveles;
        o.ausentes = fx.ausentes;
        if (fx.bits == 8) {
            im = Paleta_Demo(300, 200);
            // Neither side is a multiple of 64 (300 = 4 x 64 + 44), so the file has partial cells
            // on both edges.
            o.celda = 64;
        } else if (fx.fichero == "fixdem.cdem") {
            im = Dem_Demo(256, 256);
        } else {
            // The 520-wide image shrinks to 130 at its third level, which leaves a last cell 2
            // pixels wide: 6 bytes of colour padded to 8.
            im = Imagen_Topo(fx.bits == 24 ? 520 : 400, fx.bits == 24 ? 400 : 304);
            o.celda = 128;
            if (fx.fichero == "fixabsent.rmap") o.celda = 64;
        }
        std::vector<TImagenDemo> niveles;
        std::string ruta = carpeta + "/" + fx.fichero;
        if (fx.fichero == "fixdem.cdem") {
            // A version-4 elevation file (positive heights, rows read top first) without metadata.
            TOpcionesCDEM e;
            e.celda = 128;
            e.version = 4;
            e.alto_positivo = true;
            e.niveles = fx.niveles;
            e.con_extra = false;
            std::vector<uint8_t> bytes;
            std::vector<std::vector<int16_t>> lv;
            // The file is written only once the encoding has succeeded. The encoder also returns
            // its own levels in lv, so the PGM files show what it made and not the result of
            // Reduce_Mitad.
            if (!Codifica_CDEM(im.muestras, im.ancho, im.alto, e, bytes, &lv, error) ||
                !Escribe_Fichero_Atomico(ruta, bytes, error))
                return false;
            for (size_t i = 0; i < lv.size(); ++i) {
                TImagenDemo n;
                // lv carries samples without sizes, so the sides are worked out again by halving:
                // 256, then 128.
                n.Crea(im.ancho >> i, im.alto >> i, 16);
                n.muestras = lv[i];
                niveles.push_back(std::move(n));
            }
        } else if (!Escribe_RMAP(ruta.c_str(), im, o, &niveles, error)) {
            return false;
        }
        // The extension is cut off, so "fix24.rmap" gives "fix24_L0.ppm", "fix24_L1.ppm" and so
        // on.
        std::string base = ruta.substr(0, ruta.rfind('.'));
        for (size_t i = 0; i < niveles.size(); ++i) {
            std::string n = base + "_L" + std::to_string(i);
            // The level image's own depth decides, not fx.bits: an RGB image stored as 565 still
            // gets a PPM with its full colours.
            bool ok = niveles[i].bits == 16 ? Escribe_PGM16(n + ".pgm", niveles[i]) : Escribe_PPM(n + ".ppm", niveles[i]);
            if (!ok) {
                error = "cannot write " + n;
                return false;
            }
        }
    }
    std::vector<TImagenDemo> niveles;
    // These levels are collected before the tiles are encoded, and PNG loses nothing, so the tiles
    // can be compared with them exactly.
    if (!Escribe_Teselas(carpeta + "/fixtiles.rtile", Imagen_Topo(1200, 900), Opciones_Teselas_PNG(), &niveles, error))
        return false;
    for (size_t i = 0; i < niveles.size(); ++i)
        if (!Escribe_PPM(carpeta + "/fixtiles_L" + std::to_string(i) + ".ppm", niveles[i])) {
            error = "cannot write the tile set's levels";
            return false;
        }
    return Escribe_Demo_Dem_BIL(carpeta + "/fixdem_bil", error) && Escribe_Fixtures_Ozi(carpeta, error);
}

namespace {

TRejillaBIL Rejilla_BIL_Demo() {
    const TRejillaDemo d = Rejilla_Dem_Demo();
    TRejillaBIL r;
    r.columnas = d.columnas;
    r.filas = d.filas;
    r.x_izquierda = d.x0;
    r.y_arriba = d.y0;
    // The cells are square: one step serves both axes.
    r.xdim = r.ydim = d.paso;
    r.hay_nodata = true;
    r.nodata = -9999;
    r.muestras = d.muestras;
    // The last line has no line end here; Escribe_Demo_Dem_BIL adds it when it writes the file.
    r.prj = "Projection UTM\r\nZone 31\r\nDatum WGS84\r\nUnits METERS";
    return r;
}

std::string Cabecera_BIL(const TRejillaBIL& r) {
    char b[512];
    std::snprintf(b, sizeof b,
                  "BYTEORDER      I\nLAYOUT         BIL\nNROWS          %d\nNCOLS          %d\nNBANDS         1\n"
                  "NBITS          16\nULXMAP         %.1f\nULYMAP         %.1f\nXDIM           %.1f\n"
                  "YDIM           %.1f\nNODATA         %d\n",
                  r.filas, r.columnas, r.x_izquierda, r.y_arriba, r.xdim, r.ydim, r.nodata);
    return b;
}

bool Escribe_Texto(const std::string& f, const std::string& t) {
    FILE* o = std::fopen(f.c_str(), "wb");
    if (!o) return false;
    const bool ok = std::fwrite(t.data(), 1, t.size(), o) == t.size();
    // Closing comes before the test of ok, so the file is closed after a short write too.
    return std::fclose(o) == 0 && ok;
}

}  // namespace

bool Escribe_Demo_Dem(const std::string& fichero, std::string& error) {
    const TRejillaBIL r = Rejilla_BIL_Demo();
    TOpcionesCDEM o;
    o.extra = Texto_Metadatos(r);
    std::vector<uint8_t> bytes;
    // The null pointer says that the level images aren't wanted here. The metadata text comes from
    // the same grid as the samples.
    return Codifica_CDEM(r.muestras, r.columnas, r.filas, o, bytes, nullptr, error) &&
           Escribe_Fichero_Atomico(fichero, bytes, error);
}

bool Escribe_Demo_Dem_BIL(const std::string& base, std::string& error) {
    const TRejillaBIL r = Rejilla_BIL_Demo();
    std::string bil(r.muestras.size() * 2, '\0');
    for (size_t i = 0; i < r.muestras.size(); ++i) {
        const uint16_t v = static_cast<uint16_t>(r.muestras[i]);
        // Low byte first, as the header says: -9999 is 0xD8F1 and goes out as F1, D8.
        bil[2 * i] = static_cast<char>(v & 0xFF);
        bil[2 * i + 1] = static_cast<char>(v >> 8);
    }
    std::string prj = r.prj;
    if (!Escribe_Texto(base + ".hdr", Cabecera_BIL(r)) || !Escribe_Texto(base + ".prj", prj + "\r\n") ||
        !Escribe_Texto(base + ".bil", bil)) {
        error = "cannot write " + base + ".hdr/.prj/.bil";
        return false;
    }
    return true;
}

// The full level of the 1200 x 900 fixture has 5 columns and 4 rows, numbered 100 to 108 and 0 to
// 3, so its last tile is "t_003_108.png". Uneven numbering like this shows whether a reader
// applies tx0, dtx and the order.
const TOpcionesTeselas& Opciones_Teselas_PNG() {
    static const TOpcionesTeselas o = [] {
        TOpcionesTeselas t;
        t.jpeg = false;
        t.niveles = 3;
        t.orden = 2;
        t.tx0 = 100;
        t.dtx = 2;
        t.carpeta = "tiles_png";
        return t;
    }();
    return o;
}

const TOpcionesTeselas& Opciones_Demo_Teselas() {
    static const TOpcionesTeselas o = [] {
        TOpcionesTeselas t;
        // The sides run 2048, 1024, 512, 256 and 128, so the last two levels are one tile each.
        // The full level has 8 columns, which fit the two digits.
        t.niveles = 5;
        t.carpeta = "demo_tiles";
        t.prefijo = "demo";
        t.digitos = 2;
        return t;
    }();
    return o;
}

bool Escribe_Demo_Teselas(const std::string& carpeta, std::string& error) {
    if (!Escribe_Teselas(carpeta + "/demo_tiles.rtile", Imagen_Detalle(kLadoDemoTeselas), Opciones_Demo_Teselas(), nullptr,
                         error))
        return false;
    // The calibration takes the same side as the image; with another side its pixel positions
    // would not match the tiles.
    std::string cal = Calibracion_Detalle(kLadoDemoTeselas, "demo_tiles.rtile");
    FILE* f = std::fopen((carpeta + "/demo_tiles.imp").c_str(), "wb");
    // A failed open makes ok false without touching f, and the close below is skipped for it.
    bool ok = f && std::fwrite(cal.data(), 1, cal.size(), f) == cal.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) error = "cannot write demo_tiles.imp";
    return ok;
}
