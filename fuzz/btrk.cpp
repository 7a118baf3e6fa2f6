// ".btrk" track files through the binary element framing: read by extension (the steering byte's
// bit 0 asks for the header only), and when asked saved again and read back.
#include "fuzz/track_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Lee_Y_Reescribe(data, size, "btrk");
    return 0;
}
