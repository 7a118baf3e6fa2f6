// Routing sections laid out by hand from the format's tables, byte by byte and series by series,
// so that a misreading shared by the writer and the reader shows. The tests and the fuzz seeds use
// them.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/files/zip_utils.h"
#include "tools/bitpack/escritor_bits.h"

namespace prueba_red {

// One network of three nodes in one zlib block of version '9', laid out by hand from the tables:
// node 0 compact without arcs, node 1 full with one 16-byte entry, node 2 compact with one entry
// back to node 1; two arc records in the zlib form; one TMC id.
inline std::vector<uint8_t> Seccion_Zlib_A_Mano() {
    std::vector<uint8_t> m;
    auto p32 = [&](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
    };
    p32(m, 1u << 31);                              // node 0
    p32(m, 100u | 200u << 14 | 1u << 28);          // node 1: full, one entry
    const uint8_t e[16] = {2, 0, 0, 0, 0, 0, 9, 9, 9, 9, 9, 9, 0x01, 0x03, 0x00, 0x10};
    m.insert(m.end(), e, e + 16);                  // target 2, record 0, passable, turns 0x0003, border 0x10 = no
    p32(m, 300u | 400u << 14 | 1u << 28 | 1u << 31);  // node 2: compact, one entry
    p32(m, 0x3FFFFu | 1u << 18 | 1u << 30);       // offset -1, record 1, passable
    // Records: speed 5 in bits 0-3, class 3, flag A; road 0x123456; 0xFFFF << 3; level 2; TMC 1.
    const uint8_t r0[8] = {uint8_t(5 | 3 << 4 | 0x80), 0x56, 0x34, 0x12, 0xFF, 0xFF, uint8_t(3 | 2 << 6), 1};
    const uint8_t r1[8] = {uint8_t(2 | 7 << 4), 7, 0, 0, 100, 0, 0, 0};
    const int32_t arcos = int32_t(m.size());
    m.insert(m.end(), r0, r0 + 8);
    m.insert(m.end(), r1, r1 + 8);
    const int32_t tmc = int32_t(m.size());
    p32(m, 0);
    int32_t z = 0;
    char* c = Enzipa_MEM_MEM(m.data(), int32_t(m.size()), z);
    std::vector<uint8_t> zb(c, c + z);
    delete[] c;

    std::vector<uint8_t> s;
    p32(s, 0xFF894512u);
    p32(s, 0);
    p32(s, 1);
    s.push_back('9');
    p32(s, 3);
    p32(s, uint32_t(m.size()));
    p32(s, 1);
    s.push_back(0);
    const double tol = 0.001;
    s.insert(s.end(), reinterpret_cast<const uint8_t*>(&tol), reinterpret_cast<const uint8_t*>(&tol) + 8);
    p32(s, 0);
    p32(s, 0);  // zlib
    p32(s, 0);  // links
    p32(s, 12);
    p32(s, 1);  // TMC table: one record of 12 bytes
    p32(s, 12);
    const char rec[12] = "+D01+12345";
    s.insert(s.end(), rec, rec + 12);
    const size_t d = s.size();
    s.resize(d + 66, 0);
    const float caja[4] = {7.0f, 43.0f, 8.0f, 44.0f};
    std::memcpy(s.data() + d, caja, 16);
    auto pon = [&](size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[d + off + size_t(i)] = uint8_t(v >> (8 * i));
    };
    pon(16, 0);
    pon(20, 2);
    pon(24, uint32_t(m.size()));
    pon(28, uint32_t(z));
    pon(32, uint32_t(s.size()));
    pon(40, 2);
    pon(44, uint32_t(arcos));
    pon(48, 0);
    pon(52, uint32_t(tmc));
    s[d + 60] = 1;
    s.insert(s.end(), zb.begin(), zb.end());
    return s;
}

// A bit-packed block of version ';' written series by series from the decoding order: node 1 full
// with two entries (the second a border entry) and one banned turn, node 2 compact.
inline std::vector<uint8_t> Seccion_Bits_A_Mano(char version) {
    TEscritorBits w;
    w.Pon(3, 14);
    w.Pon_Serie({0, 2, 1}, false);      // arc counts
    w.Pon_Serie({1, 0, 1}, false);      // compact flags
    w.Pon_Serie({0, 16381, 1}, false);  // x
    w.Pon_Serie({0, 1, 16382}, false);  // y
    w.Pon(0, 1);                        // no extension bytes
    w.Pon_Serie({-1}, true);            // compact offsets
    w.Pon_Serie({0, 1, 2}, false);      // record indexes
    w.Pon_Serie({1, 0, 1}, false);      // passable
    w.Pon_Serie({2, 0}, false);         // full targets
    w.Pon_Serie({0, 1}, false);         // border flags
    w.Pon_Serie({0, 1}, false);         // turns: entry 0 after entry 1 banned; entry 1 after 0 allowed
    w.Pon(3, 14);
    const bool antigua = version < ';';
    w.Pon_Serie({antigua ? 3 : 7, 4, 9}, false);  // speed
    w.Pon_Serie({1, 2, 3}, false);     // class
    w.Pon_Serie({1, 0, 0}, false);     // flag A
    w.Pon_Serie({11, 12, 13}, false);  // road
    w.Pon_Serie({1000, 50, 3}, false); // mantissa
    w.Pon_Serie({1, 0, 0}, false);     // exponent
    if (antigua) w.Pon_Serie({5, 5, 5}, false);
    w.Pon_Serie({0, 1, 0}, false);     // flag B
    w.Pon_Serie({0, 0, 3}, false);     // junction
    w.Pon_Serie({3, 0, 1}, false);     // level
    w.Pon_Serie({0, 0, 0}, false);     // TMC byte
    w.Pon(0, 8);
    const std::vector<uint8_t> z = w.Bytes();
    const int32_t U = 4 + (4 + 16) + 8 + 3 * 8;

    std::vector<uint8_t> s;
    auto p32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i) s.push_back(uint8_t(x >> (8 * i)));
    };
    p32(0xFF894512u);
    p32(1);
    p32(1);
    s.push_back(uint8_t(version));
    p32(3);
    p32(uint32_t(U));
    p32(1);
    s.push_back(0);
    const double tol = 0.001;
    s.insert(s.end(), reinterpret_cast<const uint8_t*>(&tol), reinterpret_cast<const uint8_t*>(&tol) + 8);
    p32(0);
    p32(8);
    p32(0);
    p32(12);
    p32(0);  // TMC table: none
    p32(12);
    const size_t d = s.size();
    s.resize(d + 66, 0);
    const float caja[4] = {7.0f, 43.0f, 8.0f, 44.0f};
    std::memcpy(s.data() + d, caja, 16);
    auto pon = [&](size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[d + off + size_t(i)] = uint8_t(v >> (8 * i));
    };
    pon(20, 2);
    pon(24, uint32_t(U));
    pon(28, uint32_t(z.size()));
    pon(32, uint32_t(s.size()));
    pon(40, 3);
    s.insert(s.end(), z.begin(), z.end());
    return s;
}

}  // namespace prueba_red
