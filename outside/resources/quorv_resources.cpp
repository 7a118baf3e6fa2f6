// QuorvResources on Linux: the device maker's resources library holds no resources the system uses;
// the engine loads it and keeps it. It answers its version text.
#define QUORV_RESOURCES_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {
constexpr char kVersion[] = "QuorvResources 2.3.8.g";
}

// The version text cut to cap - 1 bytes and ended with a zero; answers the text's full length.
QUORV_RESOURCES_EXPORTA int QuorvResources_Version(char* out, int cap) {
    const int n = static_cast<int>(sizeof kVersion) - 1;
    if (out && cap > 0) {
        const int k = n < cap - 1 ? n : cap - 1;
        for (int i = 0; i < k; ++i) out[i] = kVersion[i];
        out[k] = '\0';
    }
    return n;
}
