// The compressed elevation tile: two bytes give the tile's width and height (1 to 128), a third
// whether rows are padded; the rest is the code.
#include <vector>

#include "fuzz/fuzz_comun.h"
#include "maps/dem/dem_tile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    int w = 1 + data[0] % 128, h = 1 + data[1] % 128, stride = w + (data[2] & 1);
    std::vector<int16_t> m(size_t(stride) * h);
    Descomprime_Dem16(data + 3, int(size - 3), w, h, stride, m.data());
    return 0;
}
