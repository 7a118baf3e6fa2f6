// KMZ archives: the bytes as a ".kmz" whose last ".kml" member is read; a track that reads is
// packed into a KMZ again and must read back.
#include "fuzz/kml_comun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Lee_Y_Reescribe_KML(data, size, "kmz");
    return 0;
}
