// The entry of one family's module: the command's words after the family name, its exit status.
// Built into each module with QUORV_FAMILIA naming its function.
#include <string>
#include <vector>

#include "tools/quorv/quorv.h"

extern "C" __attribute__((visibility("default"))) int Quorv_Familia(const std::vector<std::string>* args) {
    return QUORV_FAMILIA(*args);
}
