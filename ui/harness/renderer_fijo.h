// A font renderer for tests: every glyph advances the same number of pixels, lines are the font description's
// size high, and drawing records what the layout walk made of the text instead of painting it.
#pragma once
#include <string>
#include <vector>

#include "ui/engine/fonts/font_manager.h"

class TRendererFijo : public TPDAUIEngineFontManager::TFontRenderer {
  public:
    // avance: each glyph's advance; sin_glifo: characters the font lacks.
    explicit TRendererFijo(const char* cara, int avance = 10, std::u16string sin_glifo = u"");

    TSizeIG MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto, int ancho_max,
                        int flags) override;
    int MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto, const TRectIG& r, int flags,
                          int limite) override;
    void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color, const TColorIG* fondo,
                  const DString& texto, TRectIG& r, int flags, int limite) override;
    int GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto, int lineas,
                      int ancho_max) override {
        (void)texto, (void)ancho_max;
        return lineas * spec.size;
    }
    size_t GetMemoryUsed() override { return 16; }

    // Lays the text out as drawing would, keeping the text and the line widths it made.
    TSizeIG Layout(const TPDAUIEngineFontSpec& spec, const std::u16string& texto, int ancho_max, int flags,
                   int limite);

    std::u16string texto;  // the laid-out text of the last call
    TLineasLayout lineas;
    int dibujos = 0;
    int ajustes = 0;  // MeasureTextInRect calls
    TRectIG ultimo_rect{0, 0, 0, 0};

  private:
    int avance_;
    std::u16string sin_glifo_;
};
