// TPDAUIEngineFontRendererGDI: the last fallback for a ".ttf" file: the file is copied into the
// working folder, the copy is registered with the system's font list, and texts are measured and
// drawn by the system's own text drawing in the font record's stock font. The system breaks and
// aligns the lines; there is no rich text, shaping, border, shadow, orientation or ellipsis here.
#pragma once
#include "ui/engine/fonts/font_manager.h"

namespace plat {
class TContexto;
}

class TPDAUIEngineFontRendererGDI : public TPDAUIEngineFontManager::TFontRenderer {
  public:
    TPDAUIEngineFontRendererGDI(const DString& fichero, const DString& carpeta_trabajo);
    ~TPDAUIEngineFontRendererGDI() override;

    TSizeIG MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto, int ancho_max,
                        int flags) override;
    int MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString&, const TRectIG&, int,
                          int) override {
        return spec.size;
    }
    void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color, const TColorIG* fondo,
                  const DString& texto, TRectIG& r, int flags, int limite) override;
    int GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString&, int lineas, int) override {
        return lineas * spec.size;
    }
    size_t GetMemoryUsed() override { return 56; }

    const DString& InstallPath() const { return installPath_; }
    // Whether the system was asked to measure (tests: an empty text must not reach it).
    int Mediciones() const { return mediciones_; }

  private:
    DString installPath_;
    plat::TContexto* medida_ = nullptr;  // the measuring context, made on the first measurement
    int mediciones_ = 0;
};
