// IGC flight logs (with their security records verified under a key), read as a file opened by the
// user, then written back (signed when the log was) and read again.
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Lee_Y_Reescribe(data, size, "igc");
    return 0;
}
