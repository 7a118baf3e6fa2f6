// escribe_cfont REGULAR.ttf BOLD.ttf OUT.cfont [HEIGHT...]: writes a fixture ".cfont" (heights 10,
// 12 and 16 unless given).
#include <cstdio>
#include <cstdlib>

#include "tools/cfont_writer/escritor_cfont.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: escribe_cfont REGULAR.ttf BOLD.ttf OUT.cfont [HEIGHT...]\n");
        return 2;
    }
    std::vector<int> alturas;
    for (int i = 4; i < argc; ++i) alturas.push_back(std::atoi(argv[i]));
    if (alturas.empty()) alturas = {10, 12, 16};
    if (!Escribe_CFONT_Prueba(argv[1], argv[2], alturas, argv[3])) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
