// Any bytes drawn as rich text through the TrueType renderer on DejaVu Sans: the first byte picks
// the flags, the size and the orientation, the rest is the markup, measured, fitted and drawn into a
// small RGB565 canvas with one picture the image tags can name.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_comun.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "ui/engine/fonts/font_manager.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

TDibIG* Imagen(void* d, const DString& n) {
    return n == "pic" ? static_cast<TDibIG*>(d) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static TDibIG pic;
    static TPDAUIEngineFontManager* fm = [] {
        ResetPDAUIEngineSkinSettings();
        pic.Crea(6, -5, 24, 0, nullptr, false);
        auto* m = new TPDAUIEngineFontManager;
        if (!m->LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fuzz::Carpeta().c_str()))
            std::abort();
        m->SetImageResolver(&Imagen, &pic);
        return m;
    }();
    if (size == 0) return 0;
    const uint8_t c = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    DString t(bytes.c_str());
    t.SetCodepage((c & 0x80) ? 65001 : 1252);
    TPDAUIEngineFontSpec s;
    s.faceName = "DejaVuSans";
    s.size = 6 + (c & 0x0F) * 2;
    s.richText = true;
    s.underline = (c & 0x10) != 0;
    s.bordered = s.shadowed = (c & 0x20) != 0;
    s.orientation = static_cast<int16_t>((c & 0x40) ? 90 : 0);
    const int flags = kTextoPartePalabras | ((c & 1) ? kTextoPuntos : 0) | ((c & 2) ? kTextoJustifica : 0) |
                      ((c & 4) ? kTextoCentro : 0) | ((c & 8) ? kTextoCentroVertical : kTextoAbajo);
    fm->MeasureText(s, t, 50, flags);
    fm->MeasureTextInRect(s, t, TRectIG(0, 0, 60, 30), flags, 3);
    fm->GetLineHeight(s, t, 2, 50);
    TDibIGrasterizable dib;
    dib.Crea(64, 48);
    IDC dc;
    dc.BeginPaint(dib);
    TRectIG r(1, 1, 62, 46);
    fm->DrawText(dc, s, TColorIG(10, 10, 10), nullptr, t, r, flags, (c & 0x10) ? 2 : -1);
    dc.EndPaint();
    return 0;
}
