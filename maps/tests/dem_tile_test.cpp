#include <fstream>
#include <random>

#include "graphics/pictures/dib_format.h"
#include "maps/dem/dem_tile.h"
#include "maps/tests/prueba_mapas.h"
#include "platform/files.h"
#include "tools/cdem/escritor_cdem.h"

namespace {

// Fields least significant bit first in 32-bit little-endian words.
struct TBits {
    std::vector<uint32_t> w;
    int bit = 32;
    TBits& Pon(int v, int n) {
        for (int i = 0; i < n; ++i) {
            if (bit == 32) {
                w.push_back(0);
                bit = 0;
            }
            if ((uint32_t(v) >> i) & 1u) w.back() |= 1u << bit;
            ++bit;
        }
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        for (uint32_t x : w)
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(x >> (8 * i)));
        return b;
    }
};

// A row: block code, first sample, then (predictor, width code, residuals) per block.
struct TBloque {
    int pred, codigo;
    std::vector<int> residuos;
};
void Fila(TBits& b, int bloques_codigo, int primero, int ancho_primero, const std::vector<TBloque>& bloques) {
    b.Pon(bloques_codigo, 3).Pon(primero, ancho_primero);
    for (const TBloque& k : bloques) {
        b.Pon(k.pred, 3).Pon(k.codigo, 4);
        int t = k.codigo > 0 ? k.codigo + 1 : 0;
        for (int r : k.residuos) b.Pon(r, t);
    }
}

int Decodifica(const TBits& b, int w, int h, std::vector<int16_t>& m, int stride = 0) {
    if (!stride) stride = w;
    m.assign(size_t(stride) * h, int16_t(-7));
    std::vector<uint8_t> bytes = b.Bytes();
    return Descomprime_Dem16(bytes.data(), int(bytes.size()), w, h, stride, m.data());
}

}  // namespace

TEST(DemTile, ModesPredictorsAndWidths) {
    std::vector<int16_t> m;
    TBits cero;
    cero.Pon(0, 2).Pon(0x7FFFFFFF, 30);
    EXPECT_EQ(Decodifica(cero, 4, 3, m), 1);
    EXPECT_EQ(m, std::vector<int16_t>(12, 0)) << "mode 0: zeros whatever follows";

    // Width 4, w0 = 3. Row 0: 100, predictor 0 with no residual bits repeats it. Row 1: 100 + 2,
    // predictor 3 copies the row above. Row 2: -5 relative, predictor 1 with residuals, raw t = 16.
    TBits b;
    b.Pon(1, 2).Pon(3, 5);
    Fila(b, 0, 100, 16, {{0, 0, {0, 0, 0}}});
    Fila(b, 0, 2, 3, {{3, 0, {0, 0, 0}}});
    Fila(b, 1, -2, 3, {{1, 2, {1}}, {0, 15, {-300, 7}}});
    ASSERT_EQ(Decodifica(b, 4, 3, m), 1);
    EXPECT_EQ(std::vector<int16_t>(m.begin(), m.begin() + 4), (std::vector<int16_t>{100, 100, 100, 100}));
    EXPECT_EQ(std::vector<int16_t>(m.begin() + 4, m.begin() + 8), (std::vector<int16_t>{102, 100, 100, 100}));
    // Row 2 starts at 102 - 2 = 100; column 1: L + 0 (first two columns) + 1 = 101; columns 2, 3 raw.
    EXPECT_EQ(std::vector<int16_t>(m.begin() + 8, m.end()), (std::vector<int16_t>{100, 101, -300, 7}));

    // w0 of 16 or more: every row starts with a raw sample; predictor 2 halves L + U.
    TBits c;
    c.Pon(3, 2).Pon(20, 5);
    Fila(c, 0, 10, 16, {{0, 2, {2}}});
    Fila(c, 0, 50, 20, {{2, 2, {-1}}});
    ASSERT_EQ(Decodifica(c, 2, 2, m), 1);
    EXPECT_EQ(m, (std::vector<int16_t>{10, 12, 50, 30}));

    // Blocks cover width / blocks samples; columns beyond keep their content.
    TBits d;
    d.Pon(1, 2).Pon(16, 5);
    Fila(d, 1, 1, 16, {{0, 1, {1}}, {0, 1, {1, 1}}});
    ASSERT_EQ(Decodifica(d, 5, 1, m), 1);
    EXPECT_EQ(m, (std::vector<int16_t>{1, 2, 3, 4, -7}));
}

TEST(DemTile, Failures) {
    std::vector<int16_t> m;
    // Block code 5 in the third row: failure, the first two rows decoded.
    TBits a;
    a.Pon(1, 2).Pon(16, 5);
    Fila(a, 0, 9, 16, {{0, 0, {}}});
    Fila(a, 0, 8, 16, {{0, 0, {}}});
    a.Pon(5, 3);
    EXPECT_NE(Decodifica(a, 2, 3, m), 1);
    EXPECT_EQ(m, (std::vector<int16_t>{9, 9, 8, 8, -7, -7}));
    // The data ends before the tile does.
    TBits b;
    b.Pon(1, 2).Pon(16, 5);
    Fila(b, 0, 9, 16, {{0, 15, {1}}});
    std::vector<uint8_t> bytes = b.Bytes();
    m.assign(200, 0);
    EXPECT_NE(Descomprime_Dem16(bytes.data(), int(bytes.size()), 100, 2, 100, m.data()), 1);
    // Predictors 4 to 7; predictors 2 and 3 in the first row.
    for (int pred : {4, 7, 2, 3}) {
        TBits c;
        c.Pon(1, 2).Pon(16, 5);
        Fila(c, 0, 9, 16, {{pred, 0, {}}});
        Fila(c, 0, 9, 16, {{0, 0, {}}});
        EXPECT_NE(Decodifica(c, 2, 2, m), 1) << pred;
    }
    // A transposed tile must be square and unpadded.
    TBits t;
    t.Pon(2, 2).Pon(16, 5);
    Fila(t, 0, 1, 16, {{0, 0, {}}});
    EXPECT_NE(Decodifica(t, 2, 1, m), 1);
    EXPECT_NE(Decodifica(t, 2, 2, m, 4), 1);
}

TEST(DemTile, TransposeAndRoundTrip) {
    std::mt19937 g(7);
    std::vector<int16_t> src(128 * 128);
    for (size_t i = 0; i < src.size(); ++i) src[i] = int16_t(int(g() % 3000) - 500 + int(i % 128) * 3);
    std::vector<uint8_t> code = Codifica_Dem16(src.data(), 128, 128);
    std::vector<int16_t> m(src.size());
    ASSERT_EQ(Descomprime_Dem16(code.data(), int(code.size()), 128, 128, 128, m.data()), 1);
    EXPECT_EQ(m, src);
    code[0] = uint8_t((code[0] & ~3) | 2);  // the same rows, transposed
    ASSERT_EQ(Descomprime_Dem16(code.data(), int(code.size()), 128, 128, 128, m.data()), 1);
    for (int y = 0; y < 128; y += 17)
        for (int x = 0; x < 128; x += 13) EXPECT_EQ(m[size_t(y) * 128 + x], src[size_t(x) * 128 + y]);
    // Unaligned data is read the same.
    std::vector<uint8_t> desplazado(code.size() + 1);
    std::copy(code.begin(), code.end(), desplazado.begin() + 1);
    std::vector<int16_t> n(src.size());
    ASSERT_EQ(Descomprime_Dem16(desplazado.data() + 1, int(code.size()), 128, 128, 128, n.data()), 1);
    EXPECT_EQ(n, m);
}

TEST_F(Mapas, Dem9FileThroughThePictureReader) {
    std::vector<int16_t> src(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) src[size_t(y) * 128 + x] = int16_t(200 + x * 2 - y);
    std::vector<uint8_t> code = Codifica_Dem16(src.data(), 128, 128);
    std::string f = Carpeta_Salida() + "/tile.dem9";
    std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(code.data()), std::streamsize(code.size()));
    TDibIGformat d;
    DString e;
    ASSERT_TRUE(d.Lee(f.c_str(), &e)) << e.c_str();
    EXPECT_EQ(d.Width(), 128);
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    EXPECT_EQ(int16_t(d.GetPixelIndex(5, 9)), src[9 * 128 + 5]);
    std::ofstream(f, std::ios::binary).write("\x01\x00\x00\x00", 4);
    EXPECT_FALSE(d.Lee(f.c_str(), &e));
}
