// The skin's style sheet: the first part of the bytes (up to a zero byte) parsed as a sheet, the
// rest as a layout the sheet restyles, in portrait and in landscape; the styled tree is written.
// Only the sanitizers judge.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_comun.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/styles/style_sheet.h"
#include "ui/engine/xml/ui_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    ResetPDAUIEngineSkinSettings();
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* cero = std::memchr(bytes, 0, size);
    const size_t corte = cero ? static_cast<size_t>(static_cast<const char*>(cero) - bytes) : size;
    std::vector<char> hoja(bytes, bytes + corte);
    hoja.push_back(0);
    TPDAUIEngineStyleSheet s;
    s.Parse(hoja.data());
    if (!cero) return 0;
    for (int apaisado = 0; apaisado < 2; ++apaisado) {
        GetPDAUIEngineSkinSettings()->landscape = static_cast<uint8_t>(apaisado);
        std::vector<char> layout(bytes + corte + 1, bytes + size);
        layout.push_back(0);
        TPDAUIEngineXml raiz;
        if (!raiz.Parse(layout.data())) return 0;
        s.Apply(&raiz);
        (void)raiz.Write(0);
    }
    return 0;
}
