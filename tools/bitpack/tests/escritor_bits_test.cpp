/*
 * Checks the bit writer by reading its output back through the paired reader. The cases sit on the
 * borders between encodings, where a wrong width or tag would show first. Each test also checks
 * that the reader's fuera flag stays unset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/bitpack/escritor_bits.h"

namespace {

// The filler value makes an element that the reader leaves unwritten differ from the expected one.
std::vector<int32_t> Relee(const TEscritorBits& e, int n, bool con_signo) {
    std::vector<int32_t> v(static_cast<size_t>(n), 0x5A5A5A5A);
    TSerieEnteros s;
    s.valores = v.data();
    s.count = n;
    s.con_signo = con_signo;
    TLectorBits r = e.Lector();
    r.Lee_Serie(s);
    EXPECT_FALSE(r.fuera);
    return v;
}

TEST(EscritorBits, SeriesReadBackAsWritten) {
    struct Caso {
        std::vector<int32_t> valores;
        bool con_signo;
    };
    const std::vector<Caso> casos = {
        {{7}, false},
        {{0, 0, 0, 0}, false},
        {{-3, -3}, true},
        {{1, 2, 3, 1000, 2}, false},
        {{-5, 7, 0, -2048, 2047}, true},
        {{INT32_MIN, INT32_MAX, 0}, true},
        {{0, -1}, false},  // an unsigned series of 0xFFFFFFFF
        {{16383, 0, 42}, false},
    };
    for (const Caso& c : casos) {
        TEscritorBits e;
        e.Pon_Serie(c.valores, c.con_signo);
        e.Pon(0x2A, 6);  // the next field starts right after the series
        auto v = Relee(e, static_cast<int>(c.valores.size()), c.con_signo);
        EXPECT_EQ(v, c.valores);
        TLectorBits r = e.Lector();
        std::vector<int32_t> w(c.valores.size());
        TSerieEnteros s{w.data(), static_cast<int32_t>(w.size()), static_cast<uint8_t>(c.con_signo)};
        r.Lee_Serie(s);
        EXPECT_EQ(r.Lee(6, false), 0x2A);
    }
}

TEST(EscritorBits, ShortIntegersAndDeltas) {
    TEscritorBits e;
    for (uint32_t v : {0u, 7u, 8u, 255u, 256u, 32767u}) e.Pon_Entero_Corto(v);
    // The steps from one id to the next cover all four delta forms: +1, -1, the 12-bit limits (10
    // to 2057 is +2047, 2057 to 9 is -2048) and jumps that need the whole id.
    const int32_t ids[] = {10, 11, 10, 2057, 9, 0xABCDEF, 0};
    int32_t prev = 0;
    for (int32_t id : ids) {
        e.Pon_Delta(prev, id);
        prev = id;
    }
    TLectorBits r = e.Lector();
    for (int v : {0, 7, 8, 255, 256, 32767}) EXPECT_EQ(r.Lee_Entero_Corto(), v);
    prev = 0;
    for (int32_t id : ids) {
        prev = r.Lee_Delta(prev) & 0xFFFFFF;
        EXPECT_EQ(prev, id);
    }
    EXPECT_FALSE(r.fuera);
    // 32768 needs 16 bits, one more than the largest width tag.
    EXPECT_THROW(e.Pon_Entero_Corto(32768), std::invalid_argument);
}

}  // namespace
