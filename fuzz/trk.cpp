// TRK track text files, read as a file opened by the user, then written back and read again.
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Lee_Y_Reescribe(data, size, "trk");
    return 0;
}
