// ".cfont" bitmap fonts: the file loaded as a skin font, then texts measured, fitted and drawn with
// it at several sizes, weights and orientations into a small RGB565 canvas (which inflates the
// blocks the texts use).
#include <cstdint>

#include "fuzz/fuzz_comun.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "ui/engine/fonts/font_renderer_cfont.h"
#include "ui/engine/skin/skin_settings.h"

// Writes the input to a font file, loads it and, if the load succeeds, runs ten combinations of
// style and text through one shared canvas. Each combination is snapped, measured twice and then
// drawn. A rejected font skips straight to the cleanup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    // One process runs many inputs, so the skin settings are reset before each load.
    ResetPDAUIEngineSkinSettings();
    const std::string ruta = fuzz::Escribe("p.cfont", data, size);
    {
        // The enclosing block destroys the renderer before fuzz::Vacia() runs.
        TPDAUIEngineFontRendererCFONT f(ruta.c_str(), fuzz::Carpeta().c_str());
        if (f.loaded) {
            TDibIGrasterizable dib;
            dib.Crea(64, 32);
            IDC dc;
            dc.BeginPaint(dib);
            const char* textos[] = {"AVT. Hello", "a\xCC\x81 x", "Wo\nrd-break (text) Z"};
            const int orientaciones[] = {0, 90, -90, 45};
            int k = 0;
            for (int tam : {3, 10, 12, 14, 40})
                for (bool bold : {false, true}) {
                    TPDAUIEngineFontSpec s;
                    s.faceName = f.faceName;
                    s.size = tam;
                    s.bold = bold;
                    // The counter k runs from 0 to 9 and varies the other options: k = 3 gives
                    // size 10, bold, bordered and shadowed, 45 degrees, the first text and a
                    // background.
                    s.bordered = s.shadowed = (k & 1) != 0;
                    s.orientation = static_cast<int16_t>(orientaciones[k % 4]);
                    DString t(textos[k % 3]);
                    // 65001 is UTF-8, which makes CC 81 in the second text a combining acute
                    // accent.
                    t.SetCodepage(65001);
                    f.SnapSize(s);
                    f.MeasureText(s, t, 30, kTextoPartePalabras | kTextoPuntos);
                    f.MeasureTextInRect(s, t, TRectIG(0, 0, 40, 20), kTextoPartePalabras, 2);
                    TRectIG r(2, 2, 60, 30);
                    const TColorIG fondo(0, 0, 255);
                    f.DrawText(dc, s, TColorIG(200, 200, 200), (k & 2) ? &fondo : nullptr, t, r,
                               kTextoPartePalabras | kTextoPuntos | kTextoCentro | kTextoCentroVertical, 2);
                    ++k;
                }
            dc.EndPaint();
            (void)f.GetMemoryUsed();
        }
    }
    fuzz::Vacia();
    return 0;
}
