/*
 * Builds raster files byte by byte, saves them in the output folder and checks what
 * TVisorQuorvGPSFormat accepts, refuses and returns. Celda2 packs pixels into a cell record,
 * Cabecera wraps a record in header, level and offset table, and Guarda writes the result to disk.
 * The tests then open the file with Abre and read it through Lee, or call the reader's own methods
 * when they need a single step. The last test instead gets a file of several levels from
 * Escribe_RMAP and checks which level answers a zone.
 */
#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "graphics/pictures/dib_format.h"
#include "maps/raster/visor_rmap.h"
#include "tools/demo_maps/escritor_rmap.h"
#include "maps/tests/prueba_mapas.h"
#include "platform/files.h"

namespace {

// A file assembled field by field.
struct TBytes {
    std::vector<uint8_t> b;
    // Appends the value low byte first. The cast to unsigned keeps the shifts well defined for
    // negative heights: -10 becomes F6 FF FF FF.
    TBytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    TBytes& I64(int64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(uint8_t(uint64_t(v) >> (8 * i)));
        return *this;
    }
    TBytes& Txt(const std::string& t) {
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    // Overwrites eight bytes already written and never grows the buffer, so pos + 8 must not pass
    // its end. Cabecera first writes a zero as a placeholder and fills it in once the target's
    // position is known.
    void Pon64(size_t pos, int64_t v) {
        for (int i = 0; i < 8; ++i) b[pos + i] = uint8_t(uint64_t(v) >> (8 * i));
    }
};

std::string Ruta(const char* nombre) {
    return Carpeta_Salida() + "/" + nombre;
}

// Replaces any file of that name, so a test can reuse one path for all its cases.
void Guarda(const std::string& f, const TBytes& b) {
    std::ofstream o(f, std::ios::binary);
    o.write(reinterpret_cast<const char*>(b.b.data()), std::streamsize(b.b.size()));
}

// Version v, 20 x 10 pixels of 16 bits, cells of 16, one level of 2 x 1 cells; the first cell's
// record is the one given, the second of kind 8; extra data when asked.
TBytes Cabecera(int version, int alto, const TBytes& celda, const std::string* extra = nullptr, int reservada = 0,
                int lado_celda = 16) {
    TBytes b;
    b.Txt("QuorvGPSRasterImage").I32(version);
    // Versions below 6 lack this word and versions below 7 lack the next one, so all later offsets
    // depend on the version. They are therefore taken from the buffer's size, not from constants.
    if (version >= 6) b.I32(77);
    if (version >= 7) b.I32(reservada);
    b.I32(20).I32(alto).I32(16).I32(0).I32(lado_celda).I32(lado_celda);
    // Position of the extra data's offset. It stays 0 when no extra text is given, and
    // Lee_Calibracion then fails.
    size_t pos_extra = b.b.size();
    b.I64(0).I32(0).I32(1);
    size_t pos_nivel = b.b.size();
    b.I64(0);
    b.Pon64(pos_nivel, int64_t(b.b.size()));
    b.I32(20).I32(alto).I32(2).I32(1);
    size_t tabla = b.b.size();
    // One offset per cell of the 2 x 1 level, filled in as each record's start becomes known.
    b.I64(0).I64(0);
    b.Pon64(tabla, int64_t(b.b.size()));
    b.b.insert(b.b.end(), celda.b.begin(), celda.b.end());
    b.Pon64(tabla + 8, int64_t(b.b.size()));
    // The second record is its kind alone, with no sizes or data after it.
    b.I32(8);
    if (extra) {
        b.Pon64(pos_extra, int64_t(b.b.size()));
        b.I32(1).I32(int32_t(extra->size())).Txt(*extra);
    }
    return b;
}

// A kind-2 cell of w x h 16-bit pixels all of value v, with its compressed size as given (or real).
TBytes Celda2(int w, int h, uint16_t v, int n_declarado = -1) {
    // Rows are padded to a multiple of 4 bytes: 17 pixels take 34 bytes of data, and (272 + 31) /
    // 32 * 4 gives 36.
    int fila = ((w * 16 + 31) / 32) * 4;
    std::vector<uint8_t> crudo(size_t(fila) * std::abs(h), 0);
    for (int y = 0; y < std::abs(h); ++y)
        for (int x = 0; x < w; ++x) {
            crudo[size_t(y) * fila + x * 2] = uint8_t(v);
            crudo[size_t(y) * fila + x * 2 + 1] = uint8_t(v >> 8);
        }
    // n goes in as the room available and comes back from compress as the real length, so only the
    // first n bytes of z are copied.
    uLongf n = compressBound(uLong(crudo.size()));
    std::vector<uint8_t> z(n);
    compress(z.data(), &n, crudo.data(), uLong(crudo.size()));
    TBytes c;
    c.I32(2).I32(w).I32(h).I32(n_declarado >= 0 ? n_declarado : int32_t(n));
    c.b.insert(c.b.end(), z.begin(), z.begin() + long(n));
    // A declared size above the real one is backed by zeros, so the file does hold that many bytes
    // and the next record starts after them.
    if (n_declarado > int(n)) c.b.resize(c.b.size() + size_t(n_declarado - int(n)), 0);
    return c;
}

// Reads the 16-pixel-wide zone starting at x: 0 falls on the first cell, 16 on the kind-8 one. The
// parameters are new on each call, so error replaces whatever an earlier read left in the caller's
// string.
bool Lee(TVisorQuorvGPSFormat& r, int x, TDibIG& dib, DString& error) {
    TParamsSubTDib p;
    p.dib = &dib;
    bool ok = r.Lee_Zona_Ex(TRectIG(x, 0, x + 16, 10), TRectIG(0, 0, 16, 16), p);
    error = p.error;
    return ok;
}

class RMAP : public Mapas {};

}  // namespace

TEST_F(RMAP, VersionsAndHeaderChecks) {
    // Runs one version past each end of the accepted range, 4 to 10; 3 and 11 are refused with
    // different texts.
    for (int v = 3; v <= 11; ++v) {
        std::string f = Ruta("version.rmap");
        Guarda(f, Cabecera(v, -10, Celda2(16, -10, 0x1234)));
        // A new reader for each version, because one that is already open refuses a second Abre.
        TVisorQuorvGPSFormat r;
        DString e;
        bool ok = r.Abre(f.c_str(), &e, 1, nullptr);
        EXPECT_EQ(ok, v >= 4 && v <= 10) << v;
        if (v == 3) {
            EXPECT_EQ(e, Texto_Idioma("DuvidAZI", 253) + "3");
        }
        if (v == 11) {
            EXPECT_EQ(e, Texto_Idioma("DuvidAZI", 49));
        }
        if (ok) {
            EXPECT_EQ(r.ancho, 20);
            EXPECT_EQ(r.codepage, v < 10 ? 1 : 65001);
            EXPECT_EQ(r.palabra_extra, v >= 6 ? 77 : 0);
            TDibIG d;
            ASSERT_TRUE(Lee(r, 0, d, e)) << v << e.c_str();
            EXPECT_EQ(d.GetPixelIndex(3, 3), 0x1234u);
        }
    }
    std::string f = Ruta("magia.rmap");
    TBytes b = Cabecera(10, -10, Celda2(16, -10, 1));
    b.b[0] = 'X';
    Guarda(f, b);
    TVisorQuorvGPSFormat r;
    DString e;
    EXPECT_FALSE(r.Abre(f.c_str(), &e, 1, nullptr));
    // The message goes on with the signature as read from the file; rfind with position 0 tests
    // only the start of the string.
    EXPECT_EQ(std::string(e.c_str()).rfind("Wrong File Header, the file is corrupted. XuorvGPSRasterImage", 0), 0u) << e.c_str();
    Guarda(f, Cabecera(8, -10, Celda2(16, -10, 1), nullptr, 1));
    EXPECT_FALSE(r.Abre(f.c_str(), &e, 1, nullptr)) << "a reserved word above 0 is refused";
    EXPECT_FALSE(e.IsEmpty());
    // A truncated header fails cleanly.
    b = Cabecera(10, -10, Celda2(16, -10, 1));
    // In version 10 the signature and three words take 31 bytes, and width and height end at 39,
    // so the cut leaves one byte of the bits-per-pixel field.
    b.b.resize(40);
    Guarda(f, b);
    EXPECT_FALSE(r.Abre(f.c_str(), &e, 1, nullptr));
    EXPECT_FALSE(r.Abre(f.c_str(), &e, 1, nullptr)) << "a failed open leaves the reader closed";
}

TEST_F(RMAP, CellsByKind) {
    std::string f = Ruta("celdas.rmap");
    struct Caso {
        const char* que;
        TBytes celda;
        bool lee;
        bool con_texto;
    } casos[] = {
        {"size test refuses 40000 bytes for 10 x 10", Celda2(10, -10, 5, 40000), false, true},
        {"90 bytes pass the size test", Celda2(10, -10, 5, 90), true, false},
        {"wider than the cell", Celda2(17, -10, 5), false, true},
        {"taller than the cell", Celda2(16, -17, 5), false, true},
        {"kind 4", TBytes().I32(4).I32(16).I32(-10).I32(4).I32(0), false, true},
        {"unknown kind", TBytes().I32(5), false, true},
    };
    for (const Caso& c : casos) {
        Guarda(f, Cabecera(10, -10, c.celda));
        TVisorQuorvGPSFormat r;
        DString e;
        // Bad cell records do not stop the file from opening; they are refused only when the cell
        // is read.
        ASSERT_TRUE(r.Abre(f.c_str(), &e, 1, nullptr)) << c.que;
        TDibIG d;
        bool ok = Lee(r, 0, d, e);
        // The 90-byte cell reads unless its zlib stream is cut short: only the size test is at stake.
        if (c.lee) EXPECT_TRUE(ok || e != "Error reading a cell of the raster image") << c.que;
        else EXPECT_FALSE(ok) << c.que;
        EXPECT_EQ(!e.IsEmpty(), c.con_texto) << c.que << ": " << e.c_str();
        TDibIG vacia;
        EXPECT_FALSE(Lee(r, 16, vacia, e)) << "kind 8";
        EXPECT_TRUE(e.IsEmpty()) << "an empty cell is no error";
    }
}

// A cell's pixels must fit what its bytes can unpack into (deflate packs at most 1,032 bytes into
// one): a few bytes claiming a cell of hundreds of megabytes are refused before its bitmap is made,
// while a true cell of one colour, packed as tight as deflate goes, still reads.
TEST_F(RMAP, ACellClaimingMorePixelsThanItsBytesHoldIsRefused) {
    std::string f = Ruta("celda_enorme.rmap");
    struct Caso {
        const char* que;
        TBytes celda;
        bool lee;
    } casos[] = {
        {"12 bytes for 8192 x 8192 pixels", TBytes().I32(2).I32(8192).I32(-8192).I32(12).I32(0).I32(0).I32(0), false},
        {"one colour over 1024 x 1024 pixels, really packed", Celda2(1024, -1024, 7), true},
    };
    for (const Caso& c : casos) {
        // A cell side of 8192 lets both records pass the width and height limits, leaving the
        // packed size as what decides.
        Guarda(f, Cabecera(10, -10, c.celda, nullptr, 0, 8192));
        TVisorQuorvGPSFormat r;
        DString e;
        ASSERT_TRUE(r.Abre(f.c_str(), &e, 1, nullptr)) << c.que;
        // The level's header is loaded here because the test calls Lee_Celda directly instead of
        // going through Lee_Zona_Ex.
        ASSERT_TRUE(r.Lee_Cabecera_Nivel(*r.capas[0], &e)) << c.que;
        TDibIGformat d;
        const bool ok = r.Lee_Celda(*r.capas[0], 0, 0, d, &e);
        // 8192 x 8192 pixels need 134,217,728 bytes, while 12 packed bytes can give at most 12 x
        // 1,032 = 12,384. The 1024 x 1024 cell needs 2,097,152, within reach of a stream of about
        // 2 KB.
        EXPECT_EQ(ok, c.lee) << c.que << ": " << e.c_str();
        if (c.lee) {
            EXPECT_EQ(d.GetPixelIndex(1000, 1000), 7u) << c.que;
        } else {
            EXPECT_EQ(e, "Error reading a cell of the raster image") << c.que;
            EXPECT_EQ(d.Width(), 0) << c.que << ": no bitmap made";
        }
    }
}

TEST_F(RMAP, ElevationRowOrderAndExtraData) {
    std::string extra = "QuorvGPS MAP File\r\n<Header>\r\n";
    for (int v : {4, 5}) {
        std::string f = Ruta("alturas.cdem");
        Guarda(f, Cabecera(v, 10, Celda2(16, 10, 300), &extra));
        TVisorQuorvGPSFormat r;
        DString e;
        ASSERT_TRUE(r.Abre(f.c_str(), &e, 1, nullptr));
        // The same stored height of 10 comes out as -10 in version 4 and unchanged in version 5;
        // the bitmap and the level must agree with it.
        EXPECT_EQ(r.alto, v == 4 ? -10 : 10) << v;
        TDibIG d;
        ASSERT_TRUE(Lee(r, 0, d, e)) << e.c_str();
        EXPECT_EQ(d.Height(), v == 4 ? -10 : 10);
        EXPECT_EQ(r.capas[0]->alto, v == 4 ? -10 : 10);
        DString t;
        ASSERT_TRUE(r.Lee_Calibracion(t, &e));
        EXPECT_EQ(t, extra.c_str());
    }
    std::string f = Ruta("sin_extra.rmap");
    Guarda(f, Cabecera(10, -10, Celda2(16, -10, 1)));
    TVisorQuorvGPSFormat r;
    DString e, t;
    ASSERT_TRUE(r.Abre(f.c_str(), &e, 1, nullptr));
    EXPECT_FALSE(r.Lee_Calibracion(t, &e));
    EXPECT_EQ(e, "This image has no exta data section");
    // The failed calibration read leaves the file open, so this Abre is refused.
    EXPECT_FALSE(r.Abre(f.c_str(), &e, 1, nullptr));
    EXPECT_EQ(e, "File already opened!");
}

TEST_F(RMAP, ZoneAtTheRightEdgeAndAbsentLevels) {
    std::string dir = Ruta("");
    std::string error;
    TImagenDemo im;
    im.Crea(300, 200, 24);
    for (size_t i = 0; i < im.rgb.size(); ++i) im.rgb[i] = uint8_t(i * 7);
    TOpcionesRMAP o;
    o.celda = 64;
    o.niveles = 4;
    o.ausentes = {1};
    std::vector<TImagenDemo> niveles;
    std::string f = dir + "ausente.rmap";
    ASSERT_TRUE(Escribe_RMAP(f.c_str(), im, o, &niveles, error)) << error;
    TVisorQuorvGPSFormat r;
    DString e;
    ASSERT_TRUE(r.Abre(f.c_str(), &e, 1, nullptr));
    // Levels 0, 2 and 3 remain, so a position in capas is not a level number.
    ASSERT_EQ(r.capas.size(), 3u) << "the absent level is not listed";
    TDibIG d;
    TParamsSubTDib p;
    p.dib = &d;
    // 64 pixels ending at the image's edge read level 0 (63 / 64 would too).
    ASSERT_TRUE(r.Lee_Zona_Ex(TRectIG(256, 0, 300, 64), TRectIG(0, 0, 44, 64), p));
    EXPECT_EQ(d.Width(), 44);
    TParamsSubTDib q;
    q.dib = &d;
    // 128 pixels into 64 is a ratio of 2, which asks for level 1; no neighbouring level stands in
    // for it.
    EXPECT_FALSE(r.Lee_Zona_Ex(TRectIG(0, 0, 128, 128), TRectIG(0, 0, 64, 64), q)) << "level 1 is absent";
    TParamsSubTDib s;
    s.dib = &d;
    // 256 into 64 is a ratio of 4, which selects level 2.
    ASSERT_TRUE(r.Lee_Zona_Ex(TRectIG(0, 0, 256, 256), TRectIG(0, 0, 64, 64), s));
    EXPECT_EQ(d.Width(), 64) << "level 2 answers its own first cell (75 pixels wide: 64 and 11)";
    TParamsSubTDib t;
    t.dib = &d;
    ASSERT_TRUE(r.Lee_Zona_Ex(TRectIG(0, 0, 300, 200), TRectIG(0, 0, 2, 2), t)) << "beyond the list: the last level";
    // The ratio of 150 is far past the coarsest level. The expected width is taken by level number
    // from the writer's list, which still counts the absent level.
    EXPECT_EQ(d.Width(), niveles[3].ancho);
}
