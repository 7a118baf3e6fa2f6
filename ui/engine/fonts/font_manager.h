// TPDAUIEngineFontManager: the fonts and text renderers of the user interface as the engine reaches
// them. The font files and renderers are not here yet: the manager holds no font, loads none,
// measures every text as empty and draws nothing; the engine's forwards already go through it.
#pragma once
#include <cstddef>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"

class IDC;
class TDibIG;
class TPDAUIEngineFontSpec;

class TPDAUIEngineFontManager {
  public:
    // The skin bitmaps that bitmap fonts take their glyphs from.
    using FuncionBitmap = TDibIG* (*)(void* dato, const DString& nombre);

    virtual ~TPDAUIEngineFontManager() = default;
    virtual bool LoadFont(const DString& fichero, const DString& carpeta_trabajo) {
        (void)fichero, (void)carpeta_trabajo;
        return false;
    }
    virtual void AdjustFontSize(TPDAUIEngineFontSpec& fuente) { (void)fuente; }
    virtual TSizeIG MeasureText(const DString& texto, const TPDAUIEngineFontSpec& fuente, int ancho_max, int flags) {
        (void)texto, (void)fuente, (void)ancho_max, (void)flags;
        return TSizeIG(0, 0);
    }
    virtual TSizeIG MeasureTextInRect(const DString& texto, const TPDAUIEngineFontSpec& fuente, const TRectIG& r,
                                      int flags) {
        (void)texto, (void)fuente, (void)r, (void)flags;
        return TSizeIG(0, 0);
    }
    virtual void DrawText(IDC& dc, const DString& texto, TRectIG& r, const TPDAUIEngineFontSpec& fuente, int flags,
                          int extra) {
        (void)dc, (void)texto, (void)r, (void)fuente, (void)flags, (void)extra;
    }
    virtual int GetLineHeight(const TPDAUIEngineFontSpec& fuente) {
        (void)fuente;
        return 0;
    }
    virtual void ClearFonts() {}
    virtual size_t GetMemoryUsed() { return 0; }

    void SetBitmapLookup(FuncionBitmap f, void* dato) {
        bitmap_ = f;
        dato_bitmap_ = dato;
    }
    TDibIG* LookupBitmap(const DString& nombre) { return bitmap_ ? bitmap_(dato_bitmap_, nombre) : nullptr; }

  private:
    FuncionBitmap bitmap_ = nullptr;
    void* dato_bitmap_ = nullptr;
};
