// The entry of one family's module: the command's words after the family name, its exit status.
// Built into each module with QUORV_FAMILIA naming its function. Only C types cross from the
// program, which links no C++ library of its own.
#include <string>
#include <vector>

#include "tools/quorv/quorv.h"

extern "C" __attribute__((visibility("default"))) int Quorv_Familia(int n, char** palabras) {
    return QUORV_FAMILIA(std::vector<std::string>(palabras, palabras + n));
}
