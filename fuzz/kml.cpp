// KML files: the bytes as a ".kml" read whole into a tree and interpreted (NetworkLinks fail at
// once: nothing goes out); a track that reads is written as KML and must read back.
#include "fuzz/kml_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Lee_Y_Reescribe_KML(data, size, "kml");
    return 0;
}
