// The little-endian byte buffer the map writers of tools/ fill before one write of the whole file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct TSalidaBytes {
    std::vector<uint8_t> b;
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
    }
    void I64(int64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * i)));
    }
    void Pon_I64(size_t pos, int64_t v) {
        for (int i = 0; i < 8; ++i) b[pos + i] = static_cast<uint8_t>(uint64_t(v) >> (8 * i));
    }
};
