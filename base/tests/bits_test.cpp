#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bits/lector_bits.h"
#include "tools/bitpack/escritor_bits.h"

namespace {

using Escritor = TEscritorBits;

std::vector<int32_t> Decodifica(const Escritor& e, int count, bool con_signo, std::string* error = nullptr) {
    std::vector<int32_t> v(static_cast<size_t>(count), 12345);
    TSerieEnteros s;
    s.valores = v.data();
    s.count = count;
    s.con_signo = con_signo;
    TLectorBits r = e.Lector();
    try {
        r.Lee_Serie(s);
    } catch (const char* t) {
        if (error) *error = t;
    }
    return v;
}

TEST(LectorBits, FieldsAcrossWords) {
    uint32_t w[2] = {15, 0};
    TLectorBits r(w, 2);
    EXPECT_EQ(r.Lee(4, false), 15);
    EXPECT_EQ(r.bit, 4);
    TLectorBits s(w, 2);
    EXPECT_EQ(s.Lee(4, true), -1);

    uint32_t x[2] = {0xC0000000u, 0x1u};
    TLectorBits t(x, 2, 30);
    EXPECT_EQ(t.Lee(3, false), 7);  // bits 30 and 31, then bit 0 of the next word on top
    EXPECT_EQ(t.word, x + 1);
    EXPECT_EQ(t.bit, 1);

    TLectorBits u(x, 2, 28);
    EXPECT_EQ(u.Lee_Palabra(4), 0xC);
    EXPECT_EQ(u.word, x + 1);  // reading to bit 32 moves on
    EXPECT_EQ(u.bit, 0);
    EXPECT_EQ(u.Lee_Palabra(0), 0);
    EXPECT_EQ(u.bit, 0);

    uint32_t y[2] = {0xFFFFFFFFu, 0x12345678u};
    TLectorBits v(y, 2);
    EXPECT_EQ(v.Lee(32, true), -1);
    EXPECT_EQ(static_cast<uint32_t>(v.Lee(32, false)), 0x12345678u);
}

TEST(LectorBits, ShortIntegersAndDeltas) {
    Escritor e;
    e.Pon(5, 4);  // small value itself
    e.Pon(9, 4);  // width of the value that follows
    e.Pon(300, 9);
    e.Pon(2, 2);  // delta: signed 12 bits
    e.Pon(0xFFF, 12);
    e.Pon(0, 2);
    e.Pon(1, 2);
    e.Pon(3, 2);
    e.Pon(0xABCDEF, 24);
    TLectorBits r = e.Lector();
    EXPECT_EQ(r.Lee_Entero_Corto(), 5);
    EXPECT_EQ(r.Lee_Entero_Corto(), 300);
    EXPECT_EQ(r.Lee_Delta(10), 9);
    EXPECT_EQ(r.Lee_Delta(10), 11);
    EXPECT_EQ(r.Lee_Delta(10), 9);
    EXPECT_EQ(r.Lee_Delta(10), 0xABCDEF);
}

TEST(LectorBits, NeverReadsPastItsData) {
    uint32_t w[1] = {0xFFFFFFFFu};
    TLectorBits r(w, 1, 20);
    EXPECT_EQ(r.Lee(12, false), 0xFFF);
    EXPECT_EQ(r.Bits_Restantes(), 0);
    EXPECT_FALSE(r.fuera);
    EXPECT_EQ(r.Lee(1, false), 0);  // past the end: zero, and the flag
    EXPECT_TRUE(r.fuera);
    EXPECT_EQ(r.Lee_Palabra(1), 0);
    EXPECT_EQ(r.Lee_Entero_Corto(), 0);
    EXPECT_EQ(r.Lee_Delta(10), 11);  // code 0 from the zeros: the caller tests the flag

    TLectorBits s(w, 1, 30);
    EXPECT_EQ(s.Lee(3, false), 0);  // would cross into a word that is not there
    EXPECT_TRUE(s.fuera);
    EXPECT_EQ(s.bit, 30);  // nothing consumed
    EXPECT_EQ(s.word, w);
    EXPECT_EQ(s.Lee(2, true), -1);  // what the data holds is still read; the flag stays
    EXPECT_TRUE(s.fuera);

    TLectorBits t(w, 1);
    EXPECT_THROW(t.Lee(33, false), const char*);
    TLectorBits vacio(nullptr, 0);
    EXPECT_EQ(vacio.Lee(0, false), 0);
    EXPECT_FALSE(vacio.fuera);
    EXPECT_EQ(vacio.Lee(1, false), 0);
    EXPECT_TRUE(vacio.fuera);
}

// Every series cut short at any word fails with the end text, writes nothing beyond its count and
// reads nothing beyond the words it was given (the sanitizer build checks the last).
TEST(LectorBits, TruncatedSeriesFailCleanly) {
    std::vector<std::pair<Escritor, int>> series;
    {
        Escritor e;  // 0
        e.Cabecera(0, 8, 16);
        e.Pon(1000, 16);
        for (int i = 0; i < 40; ++i) e.Pon(static_cast<uint32_t>(i * 5), 8);
        series.push_back({e, 40});
    }
    {
        Escritor e;  // 1
        e.Cabecera(1, 6, 12);
        e.Pon(1, 1), e.Pon(1, 1), e.Pon(20, 6);
        e.Pon(2000, 12);
        for (int i = 1; i < 30; ++i) {
            if (i % 3)
                e.Pon(1, 1), e.Pon(static_cast<uint32_t>(i), 6);
            else
                e.Pon(0, 1), e.Pon(static_cast<uint32_t>(-i * 100), 20);
        }
        series.push_back({e, 30});
    }
    {
        Escritor e;  // 2
        e.Cabecera(2, 6, 8);
        e.Pon(100, 8);
        for (int i = 0; i < 10; ++i)
            e.Pon(1, 1), e.Pon(7, 3), e.Pon(9, 12), e.Pon(static_cast<uint32_t>(i), 6);
        series.push_back({e, 100});
    }
    {
        Escritor e;  // 4
        e.Cabecera(4, 3, 10);
        e.Pon(1, 1), e.Pon(1, 1), e.Pon(20, 6);
        e.Pon(500, 10);
        for (int i = 1; i < 40; ++i) {
            if (i % 4)
                e.Pon(static_cast<uint32_t>(-2), 3);
            else
                e.Pon(3, 3), e.Pon(static_cast<uint32_t>(-100000), 20);
        }
        series.push_back({e, 40});
    }
    {
        Escritor e;  // 5
        e.Cabecera(5, 3, 8);
        e.Pon(10, 8), e.Pon(13, 8), e.Pon(1, 3);
        int siguiente = 4;
        for (int i = 0; i < 40; ++i, ++siguiente) {
            int ancho = 0;
            for (int x = siguiente + 1; x > 0; x >>= 1) ++ancho;
            e.Pon(static_cast<uint32_t>(i % 4), ancho);
        }
        series.push_back({e, 41});
    }
    {
        Escritor e;  // 7
        e.Cabecera(7, 1, 32);
        e.Pon(0xDEADBEEFu, 32);
        series.push_back({e, 5});
    }
    for (auto& [e, count] : series) {
        const std::vector<uint32_t>& todo = e.Palabras();
        for (size_t k = 0; k <= todo.size(); ++k) {
            // A block of exactly k words, so that a read beyond them is a heap overflow.
            std::unique_ptr<uint32_t[]> datos(new uint32_t[k + (k == 0)]);
            std::copy(todo.begin(), todo.begin() + static_cast<std::ptrdiff_t>(k), datos.get());
            std::vector<int32_t> v(static_cast<size_t>(count) + 1, 12345);
            TSerieEnteros s;
            s.valores = v.data();
            s.count = count;
            TLectorBits r(datos.get(), static_cast<int>(k));
            std::string error;
            try {
                r.Lee_Serie(s);
            } catch (const char* t) {
                error = t;
            }
            if (k < todo.size()) {
                EXPECT_EQ(error, ERROR_BITS_FIN) << "words " << k;
                EXPECT_TRUE(r.fuera);
            } else {
                EXPECT_EQ(error, "") << "words " << k;
                EXPECT_FALSE(r.fuera);
            }
            EXPECT_EQ(v[static_cast<size_t>(count)], 12345);
        }
    }
}

TEST(LectorBits, SeriesWithEveryAlgorithm) {
    // 0: base plus D-bit offsets.
    {
        Escritor e;
        e.Cabecera(0, 4, 10);
        e.Pon(1000, 10);
        for (int d : {0, 3, 15, 7}) e.Pon(d, 4);
        EXPECT_EQ(Decodifica(e, 4, false), (std::vector<int32_t>{1000, 1003, 1015, 1007}));
    }
    // 0 signed: base and offsets signed.
    {
        Escritor e;
        e.Cabecera(0, 4, 8);
        e.Pon(static_cast<uint32_t>(-20), 8);
        for (int d : {-8, 7, -1}) e.Pon(static_cast<uint32_t>(d), 4);
        EXPECT_EQ(Decodifica(e, 3, true), (std::vector<int32_t>{-28, -13, -21}));
    }
    // 1: cumulative deltas with a second width chosen per value.
    {
        Escritor e;
        e.Cabecera(1, 3, 12);
        e.Pon(1, 1);  // deltas signed
        e.Pon(1, 1);  // second width present
        e.Pon(16, 6);
        e.Pon(2000, 12);
        e.Pon(1, 1), e.Pon(3, 3);                              // +3 in D bits
        e.Pon(0, 1), e.Pon(static_cast<uint32_t>(-1500), 16);  // -1500 in E bits
        e.Pon(1, 1), e.Pon(static_cast<uint32_t>(-4), 3);
        EXPECT_EQ(Decodifica(e, 4, false), (std::vector<int32_t>{2000, 2003, 503, 499}));
    }
    // 1 without a second width: unsigned deltas of D bits.
    {
        Escritor e;
        e.Cabecera(1, 5, 5);
        e.Pon(0, 1);
        e.Pon(0, 1);
        e.Pon(7, 5);
        e.Pon(31, 5);
        e.Pon(1, 5);
        EXPECT_EQ(Decodifica(e, 3, false), (std::vector<int32_t>{7, 38, 39}));
    }
    // 2: runs of copies and of separate offsets, one run longer than 7.
    {
        Escritor e;
        e.Cabecera(2, 6, 8);
        e.Pon(100, 8);
        e.Pon(1, 1), e.Pon(2, 3), e.Pon(5, 6);  // three copies of 105
        e.Pon(0, 1), e.Pon(1, 3), e.Pon(1, 6), e.Pon(2, 6);
        e.Pon(1, 1), e.Pon(7, 3), e.Pon(9, 12), e.Pon(0, 6);  // ten copies of 100
        std::vector<int32_t> esperado = {105, 105, 105, 101, 102};
        esperado.insert(esperado.end(), 10, 100);
        EXPECT_EQ(Decodifica(e, 15, false), esperado);
    }
    // 3: offsets signed whatever the series' flag.
    {
        Escritor e;
        e.Cabecera(3, 4, 8);
        e.Pon(50, 8);
        for (int d : {-8, 7}) e.Pon(static_cast<uint32_t>(d), 4);
        EXPECT_EQ(Decodifica(e, 2, false), (std::vector<int32_t>{42, 57}));
    }
    // 4: deltas with an in-band escape to a wider field.
    {
        Escritor e;
        e.Cabecera(4, 3, 10);
        e.Pon(1, 1);  // signed: escape code is 3
        e.Pon(1, 1);
        e.Pon(20, 6);
        e.Pon(500, 10);
        e.Pon(static_cast<uint32_t>(-2), 3);
        e.Pon(3, 3), e.Pon(static_cast<uint32_t>(-100000), 20);
        e.Pon(2, 3);
        EXPECT_EQ(Decodifica(e, 4, false), (std::vector<int32_t>{500, 498, -99502, -99500}));
    }
    // 4 unsigned: the escape is the largest D-bit value.
    {
        Escritor e;
        e.Cabecera(4, 2, 4);
        e.Pon(0, 1);
        e.Pon(1, 1);
        e.Pon(8, 6);
        e.Pon(1, 4);
        e.Pon(2, 2);
        e.Pon(3, 2), e.Pon(200, 8);
        EXPECT_EQ(Decodifica(e, 3, false), (std::vector<int32_t>{1, 3, 203}));
    }
    // 7: one constant.
    {
        Escritor e;
        e.Cabecera(7, 1, 16);
        e.Pon(4242, 16);
        EXPECT_EQ(Decodifica(e, 5, false), std::vector<int32_t>(5, 4242));
        EXPECT_EQ(e.Palabras().size(), 1u);
    }
}

TEST(LectorBits, DictionarySeries) {
    // Elements 0..3 above lo = 10. The first value 1; code 2 (a single element; entry 4 = 1 2);
    // code 4 (entry 4; entry 5 = 2 1); code 6, the next code itself: P + P[0] = 1 2 1.
    Escritor e;
    e.Cabecera(5, 3, 8);
    e.Pon(10, 8);  // lo
    e.Pon(13, 8);  // hi: K = 4 single-element codes
    e.Pon(1, 3);   // first value
    // next code 4: width of 5 is 3 bits
    e.Pon(2, 3);  // S = [2]; new entry 4 = [1, 2]
    e.Pon(4, 3);  // next code 5, width of 6 is 3: S = entry 4 = [1, 2]; entry 5 = [2, 1]
    e.Pon(6, 3);  // next code 6, width of 7 is 3: x = next code -> P + P[0] = [1, 2, 1]
    std::vector<int32_t> v = Decodifica(e, 7, false);
    EXPECT_EQ(v, (std::vector<int32_t>{11, 12, 11, 12, 11, 12, 11}));

    // The count ends the series in the middle of a string.
    EXPECT_EQ(Decodifica(e, 5, false), (std::vector<int32_t>{11, 12, 11, 12, 11}));
}

TEST(LectorBits, MalformedSeries) {
    std::string error;
    {
        Escritor e;
        e.Cabecera(2, 4, 4);
        e.Pon(0, 4);
        e.Pon(1, 1), e.Pon(3, 3), e.Pon(1, 4);  // a run of four for a series of three
        std::vector<int32_t> v = Decodifica(e, 3, false, &error);
        EXPECT_EQ(error, "Serie mal formateada");
        EXPECT_EQ(v, std::vector<int32_t>(3, 12345));  // nothing written beyond count
    }
    {
        Escritor e;
        e.Cabecera(6, 4, 4);
        e.Pon(0, 32);
        Decodifica(e, 2, false, &error);
        EXPECT_EQ(error, "Undefined algorithm");
    }
    {
        Escritor e;
        e.Cabecera(5, 3, 8);
        e.Pon(0, 8);
        e.Pon(3, 8);
        e.Pon(1, 3);
        e.Pon(6, 3);  // next code is 4: 6 is unknown
        std::vector<int32_t> v = Decodifica(e, 3, false, &error);
        EXPECT_EQ(error, "Codigo invalido");
        EXPECT_EQ(v[0], 1);  // values before the failure remain
    }
    {
        // Repeating P + P[0] makes each string one longer, until one would pass 500 elements.
        Escritor e;
        e.Cabecera(5, 2, 4);
        e.Pon(0, 4);
        e.Pon(0, 4);  // K = 1
        e.Pon(0, 2);
        int siguiente = 1;
        for (int i = 0; i < 500; ++i, ++siguiente) {
            int ancho = 0;
            for (int x = siguiente + 1; x > 0; x >>= 1) ++ancho;
            e.Pon(static_cast<uint32_t>(siguiente), ancho);
        }
        std::vector<int32_t> v = Decodifica(e, 200000, false, &error);
        EXPECT_EQ(error, "Algo 5 Buffer Overflow");
        EXPECT_EQ(v[125249], 0);  // the 500-element string was still written
        EXPECT_EQ(v[125250], 12345);
    }
    {
        // A second width of 40 bits cannot hold a value.
        Escritor e;
        e.Cabecera(1, 4, 4);
        e.Pon(0, 1);
        e.Pon(1, 1);
        e.Pon(40, 6);
        e.Pon(3, 4);
        e.Pon(0, 1);
        e.Pon(0, 32);
        e.Pon(0, 32);
        Decodifica(e, 2, false, &error);
        EXPECT_EQ(error, ERROR_BITS_ANCHO);
    }
    {
        // A series whose data ends early.
        Escritor e;
        e.Cabecera(0, 8, 8);
        e.Pon(1, 8);
        e.Pon(2, 8);
        Decodifica(e, 10, false, &error);
        EXPECT_EQ(error, ERROR_BITS_FIN);
    }
    {
        // Count 0 reads nothing, not even the header.
        TLectorBits r(nullptr, 0);
        TSerieEnteros s;
        s.count = 0;
        EXPECT_NO_THROW(r.Lee_Serie(s));
    }
}

}  // namespace
