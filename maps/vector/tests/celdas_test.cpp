/*
 * Checks the decoding of single map cells by writing them with Escribe_Celda and reading the bytes
 * back with TDibVect::Lee_Celda. A test fills a TCeldaEscritura, encodes it for a format version
 * and storage kind, decodes it through Lee and compares the records, often with Compara. Version
 * and kind are not taken from the block, so the reader must be given the same pair as the writer.
 * Other tests cut, patch or hand-build the bytes to reach cases the writer does not produce, and
 * expect a clean refusal or a defined result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_datos.h"
#include "maps/vector/dib_vect.h"
#include "tools/bitpack/escritor_bits.h"
#include "tools/mpvf/escritor_mpvf.h"

namespace {

using Puntos = std::vector<std::pair<int32_t, int32_t>>;

// Gives a record without link or 3D data; tests that need those set the fields on the result.
TRegistroEscritura Registro(int capa, uint8_t tipo, Puntos p, std::string texto = "") {
    TRegistroEscritura r;
    r.capa = capa;
    r.tipo = tipo;
    r.puntos = std::move(p);
    r.texto = std::move(texto);
    return r;
}

// Decodes a stored block as the map reader does.
bool Lee(const std::vector<uint8_t>& b, TDibVect& d, int version, int tipo, int rejilla = 12) {
    // The block is read straight from memory, and the layer set passed below is null, so tests
    // look at layer ids alone. A thrown const char* counts as a failed read, just like a false
    // result; an exception of another type would reach the test.
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, b.data(), static_cast<int>(b.size()));
    try {
        return d.Lee_Celda(f, tipo, nullptr, version, rejilla);
    } catch (const char*) {
        return false;
    }
}

// A cell every version can carry: lines (one a named road split in two), an area given clockwise,
// a point, texts.
TCeldaEscritura Celda_Basica(int version) {
    TCeldaEscritura c;
    // The corners are 4091 units apart and lie on grid values 2 and 4093, also 4091 apart, so one
    // grid step is one map unit.
    c.esquinas[0] = 1000, c.esquinas[1] = 2000, c.esquinas[2] = 5091, c.esquinas[3] = 6091;
    c.registros.push_back(Registro(5, 0, {{10, 10}, {20, 30}, {25, 31}}, "Main Street"));
    c.registros.push_back(Registro(5, 0, {{25, 31}, {4000, 4000}}, "Main Street"));
    c.registros.push_back(Registro(7, 3, {{100, 100}, {100, 200}, {200, 200}, {200, 100}}, "Park"));
    // From version 13 a text may have parts separated by '|'; Compara then expects only "Cafe"
    // from Texto.
    c.registros.push_back(Registro(9, 1, {{300, 301}}, version >= 13 ? "Cafe|12|" : "Cafe"));
    // Reaches 0 and 4095, the ends of the 12-bit grid range.
    c.registros.push_back(Registro(9, 0, {{1, 4095}, {4095, 0}}));
    return c;
}

// Compares the decoded records with the writer's input (areas may come back reversed).
void Compara(const TCeldaEscritura& c, const TDibVect& d, int desde = 0) {
    // desde is the number of decoded records that come before the written ones, such as a
    // background area. A failed ASSERT leaves only this function, and the calling test goes on.
    ASSERT_EQ(d.num_registros, static_cast<int>(c.registros.size()) + desde);
    for (size_t i = 0; i < c.registros.size(); ++i) {
        SCOPED_TRACE(i);
        const TRegistroEscritura& w = c.registros[i];
        const TRegistroVect& r = d.registros[i + size_t(desde)];
        EXPECT_EQ(r.capa_id, w.capa);
        EXPECT_EQ(r.tipo, w.tipo);
        ASSERT_EQ(r.n_puntos, w.puntos.size());
        Puntos leidos;
        for (int k = 0; k < r.n_puntos; ++k) {
            int32_t x, y;
            d.Punto_Rejilla(r.primer_punto + k, x, y);
            leidos.push_back({x, y});
        }
        Puntos esperados = w.puntos;
        // Only areas may be turned round, and only as a whole: the same points in exactly the
        // opposite order.
        if (w.tipo == 3 && leidos != esperados) std::reverse(esperados.begin(), esperados.end());
        EXPECT_EQ(leidos, esperados);
        const char* t = d.Texto(int(i) + desde);
        // Keeps what stands before the first '|'. Without one, find gives npos and substr returns
        // the whole text.
        std::string primera = w.texto.substr(0, d.registros.empty() ? 0 : w.texto.find('|'));
        if (w.texto.empty()) {
            // A record without text gives a null pointer, not an empty string.
            EXPECT_EQ(t, nullptr);
        } else {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(std::string(t), primera);
        }
        // A record written without a link must read as kSinEnlace, with zero speed, directions and
        // link count.
        EXPECT_EQ(r.id_enlace, w.con_enlace ? w.id_enlace : kSinEnlace);
        EXPECT_EQ(r.velocidad, w.con_enlace ? w.velocidad : 0);
        EXPECT_EQ(r.sentido_directo, w.con_enlace ? w.sentido_directo : 0);
        EXPECT_EQ(r.sentido_inverso, w.con_enlace ? w.sentido_inverso : 0);
        EXPECT_EQ(r.n_enlaces, w.con_enlace ? w.enlaces.size() : 0u);
        EXPECT_EQ(r.tunel, w.tunel);
    }
}

struct Caso {
    int version, tipo;
    bool codificado, columnas;
};

// Lists the valid combinations: coded points exist from version 11 and columns from version 14.
// That makes 3 cases for each of versions 9 and 10, 6 for each of 11 to 13, and 12 for each of 14
// and 15, 48 in all.
std::vector<Caso> Casos() {
    std::vector<Caso> v;
    for (int version = 9; version <= 15; ++version)
        for (int tipo = 0; tipo <= 2; ++tipo)
            for (int cod = 0; cod <= (version >= 11 ? 1 : 0); ++cod)
                for (int col = 0; col <= (version >= 14 ? 1 : 0); ++col) v.push_back({version, tipo, cod == 1, col == 1});
    return v;
}

TEST(CeldaVect, EveryVersionKindAndCodingDecodesToTheWritersInput) {
    for (const Caso& k : Casos()) {
        SCOPED_TRACE(testing::Message() << "version " << k.version << " kind " << k.tipo << " coded "
                                        << k.codificado << " columns " << k.columnas);
        TCeldaEscritura c = Celda_Basica(k.version);
        c.puntos_codificados = k.codificado;
        c.columnas = k.columnas;
        if (k.version >= 10) {
            // Links: ids, speeds (even ones every version carries), directions.
            TRegistroEscritura& r = c.registros[0];
            r.con_enlace = true, r.id_enlace = 1234, r.velocidad = 10, r.sentido_directo = 1;
            TRegistroEscritura& s = c.registros[1];
            s.con_enlace = true, s.id_enlace = 1235, s.velocidad = 10, s.sentido_directo = 1;
            TRegistroEscritura& u = c.registros[4];
            u.con_enlace = true, u.id_enlace = 99, u.velocidad = 6;
            if (k.version >= 13) u.sentido_inverso = 1, u.tunel = 1;
            if (k.version >= 14) r.enlaces = {0x1FF, 0xABCD};
        } else {
            // For version 9 only a link id is set; speed and directions stay at their defaults,
            // which Compara expects back as zero.
            c.registros[0].con_enlace = true, c.registros[0].id_enlace = 77;
        }
        if (k.version < 14) c.etiquetas.push_back({1500.5f, 2500.25f, "Label", 9});
        const std::vector<uint8_t> b = Escribe_Celda(c, k.version, k.tipo, 12);
        TDibVect d;
        ASSERT_TRUE(Lee(b, d, k.version, k.tipo));
        Compara(c, d);
        EXPECT_FLOAT_EQ(d.paso, 1.0f);
        double x, y;
        d.Punto_Mapa(d.registros[0].primer_punto, x, y);
        // The first point is (10, 10) and the lower corner sits on grid value 2, so it lies 10 - 2
        // = 8 units in from (1000, 2000).
        EXPECT_NEAR(x, 1000 + 8, 1e-6);
        EXPECT_NEAR(y, 2000 + 8, 1e-6);
        if (k.version < 14) {
            ASSERT_EQ(d.etiquetas.Num_Elem(), 1);
            EXPECT_STREQ(d.etiquetas[0].texto.c_str(), "Label");
            EXPECT_EQ(d.etiquetas[0].capa_id, 9);
        }
        if (k.version >= 14) {
            ASSERT_NE(d.registros[0].enlaces, nullptr);
            EXPECT_EQ(d.registros[0].enlaces[0], 0x1FFu);
            EXPECT_EQ(d.registros[0].enlaces[1], 0xABCDu);
        }
        // A run of records sharing a text is one group.
        int a, z;
        // Asked from the second record, the range must reach back to the first "Main Street"
        // piece. Both ends are inclusive: 0 to 1.
        d.Rango_Grupo(1, a, z);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(z, 1);
    }
}

TEST(CeldaVect, CutAtEveryByteFailsCleanly) {
    for (const Caso& k : {Caso{12, 1, true, false}, Caso{15, 0, true, true}, Caso{15, 2, true, false},
                          Caso{13, 0, false, false}, Caso{9, 2, false, false}}) {
        TCeldaEscritura c = Celda_Basica(k.version);
        c.puntos_codificados = k.codificado;
        c.columnas = k.columnas;
        const std::vector<uint8_t> b = Escribe_Celda(c, k.version, k.tipo, 12);
        // Tries every proper prefix, from no bytes to all but the last; none may pass for a
        // complete cell.
        for (size_t n = 0; n < b.size(); ++n) {
            std::vector<uint8_t> cortado(b.begin(), b.begin() + static_cast<long>(n));
            TDibVect d;
            EXPECT_FALSE(Lee(cortado, d, k.version, k.tipo)) << "version " << k.version << " cut at " << n;
            // A failed read can leave the object partly filled, so Vacia must bring it back to no
            // records from any such state.
            d.Vacia();
            EXPECT_EQ(d.num_registros, 0);
        }
    }
}

TEST(CeldaVect, BackgroundAloneAndBeforeFeatures) {
    TCeldaEscritura solo;
    solo.solo_fondo = true;
    solo.capa_fondo = 321;
    TDibVect d;
    ASSERT_TRUE(Lee(Escribe_Celda(solo, 14, 2, 12), d, 14, 2));
    ASSERT_EQ(d.num_registros, 1);
    EXPECT_EQ(d.registros[0].tipo, kTipoArea);
    EXPECT_EQ(d.registros[0].n_puntos, 4);
    EXPECT_EQ(d.registros[0].capa_id, 321);
    int32_t x, y;
    d.Punto_Rejilla(0, x, y);
    // The background is an area over the cell's own square, whose sides lie on grid values 2 and
    // 4093 rather than 0 and 4095.
    EXPECT_EQ(x, 4093);
    EXPECT_EQ(y, 2);

    TCeldaEscritura con = Celda_Basica(14);
    con.con_fondo = true;
    con.capa_fondo = 5;  // the first feature's layer: copied, not written
    TDibVect e;
    ASSERT_TRUE(Lee(Escribe_Celda(con, 14, 1, 12), e, 14, 1));
    EXPECT_EQ(e.registros[0].capa_id, 5);
    EXPECT_EQ(e.registros[0].n_puntos, 4);
    // Record 0 is the background, so the written records are compared from index 1.
    Compara(con, e, 1);
}

TEST(CeldaVect, TextPartsFromVersion13) {
    TCeldaEscritura c;
    c.registros.push_back(Registro(1, 1, {{5, 5}}, "Name|Ref||Last"));
    TDibVect d;
    ASSERT_TRUE(Lee(Escribe_Celda(c, 13, 0, 12), d, 13, 0));
    EXPECT_STREQ(d.Texto(0), "Name");
    EXPECT_STREQ(d.Texto_2(0), "Ref");
    // The empty third part reads as null, and so does the fourth: "Last", behind the empty part,
    // is not returned by Texto_4.
    EXPECT_EQ(d.Texto_3(0), nullptr);
    EXPECT_EQ(d.Texto_4(0), nullptr);
    TDibVect e;
    ASSERT_TRUE(Lee(Escribe_Celda(c, 12, 0, 12), e, 12, 0));
    // Before version 13 the bar is an ordinary character, and the whole string is the first text.
    EXPECT_STREQ(e.Texto(0), "Name|Ref||Last");
    EXPECT_EQ(e.Texto_2(0), nullptr);
}

// A damaged cell: records that name texts over an empty pool. They read as having no text.
TEST(CeldaVect, TextKindsOverAnEmptyPoolReadAsNoText) {
    TCeldaEscritura c;
    c.registros.push_back(Registro(1, 1, {{5, 5}}, "A"));
    c.registros.push_back(Registro(1, 1, {{6, 6}}, "B"));
    std::vector<uint8_t> b = Escribe_Celda(c, 10, 0, 12);
    // The pool's length then its bytes "A\0\0B\0\0": a pool of length zero in their place.
    const std::vector<uint8_t> pool = {6, 0, 0, 0, 'A', 0, 0, 'B', 0, 0};
    auto at = std::search(b.begin(), b.end(), pool.begin(), pool.end());
    ASSERT_NE(at, b.end());
    *at = 0;
    // Clearing the low byte turned the little-endian length 6 into 0. The four length bytes stay
    // and the six text bytes go, while the records still name their texts.
    b.erase(at + 4, at + static_cast<long>(pool.size()));
    TDibVect d;
    ASSERT_TRUE(Lee(b, d, 10, 0));
    ASSERT_EQ(d.num_registros, 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(d.Texto(r), nullptr);
        EXPECT_EQ(d.Texto_4(r), nullptr);
    }
}

TEST(CeldaVect, SpeedsByVersion) {
    // Version 14 stores s and gives 2 s units; version 15 the units themselves.
    for (int version : {14, 15}) {
        TCeldaEscritura c;
        TRegistroEscritura r = Registro(1, 0, {{1, 1}, {2, 2}});
        // Version 14 stores half the speed, so 6 goes in as 3 and comes back as 6; version 15 can
        // carry the odd value 7.
        r.con_enlace = true, r.id_enlace = 5, r.velocidad = version == 14 ? 6 : 7;
        c.registros.push_back(r);
        TDibVect d;
        ASSERT_TRUE(Lee(Escribe_Celda(c, version, 0, 12), d, version, 0));
        EXPECT_EQ(d.registros[0].velocidad, version == 14 ? 6 : 7);
    }
    TCeldaEscritura c;
    TRegistroEscritura r = Registro(1, 0, {{1, 1}, {2, 2}});
    r.con_enlace = true, r.velocidad = 7;
    c.registros.push_back(r);
    // 7 has no whole half, so the writer refuses it for version 14 instead of rounding.
    EXPECT_THROW(Escribe_Celda(c, 14, 0, 12), std::invalid_argument);
}

TEST(CeldaVect, KindCodeZeroIsALineInRecordsAndAPointInColumns) {
    // Hand-made record buffers: one record of kind code 0 with one point.
    for (bool columnas : {false, true}) {
        // H collects the header and B the records. B must be finished first, because the header
        // carries its length in bytes.
        TEscritorBits H, B;
        H.Pon(0, 1);   // no background
        H.Pon(0, 1);   // plain points
        H.Pon(1, 16);  // N
        H.Pon(1, 15);  // R
        // The first bit of the record buffer tells the reader whether the fields come record by
        // record or as columns.
        B.Pon(columnas ? 1 : 0, 1);
        if (!columnas) {
            B.Pon(1, 1), B.Pon(3, 14), B.Pon(0, 1);  // layer 3, no links
            B.Pon(0, 2);                             // kind code 0
            B.Pon_Entero_Corto(1);
            B.Pon(0, 2);
        } else {
            // In columns each field is a series of its own, here one value long; the leading 3 is
            // the layer.
            for (int32_t v : {3, 0, 0, 1, 0}) B.Pon_Serie(&v, 1, false);
            B.Pon(0, 14);
        }
        const std::vector<uint8_t> rb = B.Bytes();
        H.Pon(static_cast<uint32_t>(rb.size()), 15);
        H.Pon(0, 18);  // no texts
        H.Pon(0, 5);   // no flags
        std::vector<uint8_t> p;
        const std::vector<uint8_t> h = H.Bytes();
        p.push_back(1);  // stored kind 0: a non-zero first byte
        p.push_back(static_cast<uint8_t>(h.size()));
        p.insert(p.end(), h.begin(), h.end());
        for (int k = 0; k < 4; ++k)
            for (uint8_t byte : {0, 0, 0x80, 0x3F}) p.push_back(byte);  // corners 1.0
        // Two 12-bit values fill three bytes, low bits first: 7 gives 0x07 and an empty low
        // nibble, then 9 gives the high nibble of 0x90 and a final 0.
        for (uint8_t byte : {7, 0x90, 0}) p.push_back(byte);             // the point (7, 9)
        p.insert(p.end(), rb.begin(), rb.end());
        TDibVect d;
        ASSERT_TRUE(Lee(p, d, 14, 0)) << columnas;
        EXPECT_EQ(d.registros[0].tipo, columnas ? kTipoPunto : kTipoLinea);
        EXPECT_EQ(d.registros[0].capa_id, 3);
    }
}

TEST(CeldaVect, CoordinateStreamWidthOneFails) {
    TCeldaEscritura c;
    c.puntos_codificados = true;
    c.registros.push_back(Registro(1, 0, {{100, 100}, {101, 100}}));
    std::vector<uint8_t> b = Escribe_Celda(c, 12, 0, 12);
    TDibVect d;
    // The untouched block must decode first, so that the later failure can only come from the
    // changed width.
    ASSERT_TRUE(Lee(b, d, 12, 0));
    // The stream: the absolute bit, x and y (12 bits each), then wx at bit 25: 2 -> 1.
    // Stored kind 0, version 12: byte c, corners (16), coded flag, N, Z, then the stream.
    const size_t flujo = 1 + 16 + 1 + 4 + 4;
    ASSERT_EQ(b[flujo + 3] & 0x1E, 2 << 1);
    // Bits are numbered from the low end, so bit 25 is bit 1 of the stream's fourth byte. The mask
    // 0x1E covers the four-bit width there, and the other bits keep their values.
    b[flujo + 3] = static_cast<uint8_t>((b[flujo + 3] & ~0x1E) | (1 << 1));
    TDibVect e;
    EXPECT_FALSE(Lee(b, e, 12, 0));
}

TEST(CeldaVect, LengthLimitAndUnknownKind) {
    // A kind-2 length word of exactly 16 MiB passes the range check (then lacks its bytes); one
    // more is refused before any read.
    for (int64_t L : {int64_t(kMaxBytesCelda), int64_t(kMaxBytesCelda) + 1}) {
        std::vector<uint8_t> b;
        // The length is stored as the key constant minus twice the length, written below as four
        // little-endian bytes.
        const int32_t w = static_cast<int32_t>(int64_t(kClaveLongitudCelda) - 2 * L);
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(uint32_t(w) >> (8 * k)));
        TDibVect d;
        EXPECT_FALSE(Lee(b, d, 13, 2));
    }
    // A good version 15, kind 0 block is refused when read as kind 3, and again when read as
    // version 16.
    TDibVect d;
    EXPECT_FALSE(Lee(Escribe_Celda(Celda_Basica(15), 15, 0, 12), d, 15, 3));
    TDibVect e;
    EXPECT_FALSE(Lee(Escribe_Celda(Celda_Basica(15), 15, 0, 12), e, 16, 0));
}

TEST(CeldaVect, PolygonOrientationAndEmptyCells) {
    TCeldaEscritura c;
    c.registros.push_back(Registro(1, 3, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}));  // clockwise
    c.registros.push_back(Registro(1, 3, {{0, 0}, {0, 10}, {10, 10}}));           // 3 points: kept
    TDibVect d;
    ASSERT_TRUE(Lee(Escribe_Celda(c, 15, 2, 12), d, 15, 2));
    int32_t x, y;
    // Without the reversal, point 1 would be (0, 10).
    d.Punto_Rejilla(1, x, y);
    EXPECT_EQ(x, 10);  // reversed: (10,0), (10,10), (0,10), (0,0)
    EXPECT_EQ(y, 10);
    // Points of all records share one list, so index 4 is the first point of the second area. That
    // area is clockwise too, but with three points it keeps its order; reversed, it would start at
    // (10, 10).
    d.Punto_Rejilla(4, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    TCeldaEscritura vacia;
    vacia.vacia = true;
    for (int version : {9, 13, 14, 15})
        for (int tipo = 0; tipo <= 2; ++tipo) {
            TDibVect e;
            // An empty cell is a successful read with no records, unlike a damaged one, which
            // fails.
            EXPECT_TRUE(Lee(Escribe_Celda(vacia, version, tipo, 12), e, version, tipo));
            EXPECT_EQ(e.num_registros, 0);
        }
}

TEST(CeldaVect, ThreeDBlocks) {
    TCeldaEscritura c;
    c.nota = "12,34";
    TRegistroEscritura r = Registro(2, 3, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    r.con_3d = true;
    r.a3d.altura = 30, r.a3d.color = 0xF800, r.a3d.altura_base = 3;
    r.a3d.z = {1, 2, 3, 4};
    TRegistroEscritura s = Registro(2, 3, {{20, 20}, {30, 20}, {30, 30}, {20, 30}});
    s.con_3d = true;
    s.a3d.altura = 12, s.a3d.techo = {{1, 2}, {3, 4}}, s.a3d.con_texturas = true;
    s.a3d.textura[0] = 7, s.a3d.textura[1] = 8;
    c.registros = {r, s};
    TDibVect d;
    ASSERT_TRUE(Lee(Escribe_Celda(c, 15, 1, 12), d, 15, 1));
    ASSERT_EQ(d.atributos3d.size(), 2u);
    const TAtributos3DVect* a = d.registros[0].atributos;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->altura, 30);
    EXPECT_EQ(a->altura_base, 3);
    EXPECT_TRUE(a->Es_Bloque_Extruido());
    // The five top bits of the 16-bit colour 0xF800, all set, become the low byte of the 24-bit
    // colour as 0xF8.
    EXPECT_EQ(a->Color_24(), 0xF8u);
    // The block's four walls, then the four of the building with a textured roof.
    EXPECT_EQ(d.colores_paredes.size(), 8u);
    // Wall indices count from 1: the first record's four walls take 1 to 4, so the second record's
    // start at 5. The vectors themselves are indexed from 0, so valores_z[3] is the fourth height.
    EXPECT_EQ(a->indice_paredes, 1);
    ASSERT_EQ(a->indice_z, 1);
    EXPECT_EQ(d.valores_z[3], 4);
    const TAtributos3DVect* b = d.registros[1].atributos;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->indice_techo, 1);
    EXPECT_EQ(b->indice_paredes, 5);
    // Roof pairs are stored flat, so {1, 2}, {3, 4} puts the last value at index 3.
    EXPECT_EQ(d.pares_textura[3], 4);
    EXPECT_EQ(b->textura[1], 8);
    EXPECT_STREQ(d.nota.c_str(), "12,34");

    // Block version 2: no pair table, scales 1 and 1.
    c.version_3d = 2;
    // The roof pairs and textures are removed before writing the block as version 2, which has no
    // table to hold the pairs.
    c.registros[1].a3d.techo.clear();
    c.registros[1].a3d.con_texturas = false;
    c.registros[0].a3d.z.clear();
    TDibVect e;
    ASSERT_TRUE(Lee(Escribe_Celda(c, 15, 0, 12), e, 15, 0));
    EXPECT_EQ(e.num_pares, 0);
    EXPECT_EQ(e.escala_textura[0], 1);
    // Block version 6 is unreadable.
    c.version_3d = 6;
    // The writer still produces the block; it is the reader that must refuse its version.
    std::vector<uint8_t> b6 = Escribe_Celda(c, 15, 0, 12);
    TDibVect f;
    EXPECT_FALSE(Lee(b6, f, 15, 0));
}

TEST(CeldaVect, MemoryEstimate) {
    TCeldaEscritura c = Celda_Basica(15);
    TDibVect d;
    ASSERT_TRUE(Lee(Escribe_Celda(c, 15, 0, 12), d, 15, 0));
    // The estimate is a fixed 488 bytes, 3 per point, the text bytes and 48 per record. Here 12
    // points and 5 records give 488 + 36 + 240 = 764 plus the texts.
    EXPECT_EQ(d.Memoria(), 488 + 3 * d.num_puntos + d.lon_textos + 48 * d.num_registros);
    d.Calcula_Direcciones();
    // Computing the bearings adds one byte per point, 12 more for this cell, and the estimate must
    // follow.
    EXPECT_EQ(d.Memoria(), 488 + 4 * d.num_puntos + d.lon_textos + 48 * d.num_registros);
}

}  // namespace
