// The plain driver of the ordinary build: feeds every file of the folders (or the files) named on
// the command line to the target, in name order, so that CTest re-runs every stored input without
// libFuzzer. An empty or missing corpus is an error: a replay that ran nothing proves nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> entradas;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& e : fs::directory_iterator(argv[i], ec))
                if (e.is_regular_file()) entradas.push_back(e.path());
        } else if (fs::is_regular_file(argv[i], ec)) {
            entradas.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "%s: not found\n", argv[i]);
            return 2;
        }
    }
    if (entradas.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 2;
    }
    std::sort(entradas.begin(), entradas.end());
    for (const fs::path& p : entradas) {
        std::ifstream f(p, std::ios::binary);
        std::vector<uint8_t> datos((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (!f.good() && !f.eof()) {
            std::fprintf(stderr, "%s: cannot be read\n", p.c_str());
            return 2;
        }
        std::fprintf(stderr, "%s\n", p.c_str());
        // A copy of exactly the input's size, so that a read past its end is caught as libFuzzer would.
        std::vector<uint8_t> exacto(datos);
        LLVMFuzzerTestOneInput(exacto.empty() ? nullptr : exacto.data(), exacto.size());
    }
    std::printf("%zu inputs replayed\n", entradas.size());
    return 0;
}
