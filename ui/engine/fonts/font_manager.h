// TPDAUIEngineFontManager: every text the user interface shows is measured and drawn through it.
// It keeps the loaded fonts, each a renderer (the skin's bitmap fonts, TrueType fonts drawn with
// FreeType, TrueType fonts handed to the system's text drawing), and finds the renderer of a font
// record by its face name at every call. It also holds the rules the renderers share: the minimum
// drawable size and the colours of border and shadow.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "ui/engine/fonts/fuente_ui.h"
#include "ui/engine/fonts/text_layout.h"

class IDC;
class TDibIG;

class TPDAUIEngineFontManager {
  public:
    // The bitmaps rich texts show inline.
    using FuncionBitmap = TDibIG* (*)(void* dato, const DString& nombre);

    class TFontRenderer {
      public:
        virtual ~TFontRenderer() = default;
        virtual void SnapSize(TPDAUIEngineFontSpec& spec) { (void)spec; }
        // (width, height) of the laid-out text; turned specs answer (height, width).
        virtual TSizeIG MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto, int ancho_max,
                                    int flags) = 0;
        // The font size at which the text fits the rectangle.
        virtual int MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                      const TRectIG& r, int flags, int limite) = 0;
        // With kTextoSoloMide only the rectangle's right and bottom are set.
        virtual void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color,
                              const TColorIG* fondo, const DString& texto, TRectIG& r, int flags,
                              int limite) = 0;
        virtual int GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto, int lineas,
                                  int ancho_max) = 0;
        virtual size_t GetMemoryUsed() = 0;

        DString faceName;
        DString filePath;
        std::vector<DString> fileList;
        bool loaded = false;
        TPDAUIEngineFontManager* owner = nullptr;
    };

    TPDAUIEngineFontManager() { renderers_.reserve(2); }
    virtual ~TPDAUIEngineFontManager() = default;
    TPDAUIEngineFontManager(const TPDAUIEngineFontManager&) = delete;
    TPDAUIEngineFontManager& operator=(const TPDAUIEngineFontManager&) = delete;

    // A ".cfont" file (falling back to the ".ttf" of the same name), else a ".ttf" file through
    // FreeType, else through the system; false when nothing loads.
    bool LoadFont(const DString& fichero, const DString& carpeta_trabajo);
    // Registers a renderer made elsewhere (tests); the alias table names it.
    void Registra(std::unique_ptr<TFontRenderer> r);
    int FindRenderer(const DString& cara) const;
    TFontRenderer* Renderer(int i) { return renderers_[size_t(i)].get(); }
    int NumRenderers() const { return static_cast<int>(renderers_.size()); }

    void AdjustFontSize(TPDAUIEngineFontSpec& spec);
    TSizeIG MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto, int ancho_max, int flags);
    int MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto, const TRectIG& r, int flags,
                          int limite);
    void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color, const TColorIG* fondo,
                  const DString& texto, TRectIG& r, int flags, int limite);
    int GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto, int lineas, int ancho_max);
    void Clear() { renderers_.clear(); }
    bool HasTrueTypeFile() const;
    bool HasCFONTFile() const;
    size_t GetMemoryUsed();

    void SetImageResolver(FuncionBitmap f, void* dato) {
        bitmap_ = f;
        dato_bitmap_ = dato;
    }
    TDibIG* ResolveImage(const DString& nombre) {
        return bitmap_ && dato_bitmap_ ? bitmap_(dato_bitmap_, nombre) : nullptr;
    }

    // ---- the rules the renderers share ----
    // Whether the right-to-left language is on (the skin settings' flag).
    static bool RTL();
    // The largest size that is not drawn: the skin's increment (and its right-to-left increment) + 2.
    static int TamanoMinimo();
    static bool Dibujable(const TPDAUIEngineFontSpec& spec) { return spec.size > TamanoMinimo(); }
    // The layout walk's parameters for a call with this spec: its ellipsis padding and the skin's
    // right-to-left flag.
    static TParametrosLayout Parametros(const TPDAUIEngineFontSpec& spec, int ancho, int flags, int limite) {
        TParametrosLayout p;
        p.flags = flags;
        p.ancho_max = ancho;
        p.limite = limite;
        p.relleno_puntos = spec.ellipsisPadding;
        p.rtl = RTL();
        return p;
    }
    // The outline colour: black behind light text, white behind the rest.
    static TColorIG ColorBorde(TColorIG texto);
    static TColorIG ColorSombra(TColorIG texto) {
        return TColorIG(255 - texto.Red(), 255 - texto.Green(), 255 - texto.Blue());
    }

  private:
    std::vector<std::unique_ptr<TFontRenderer>> renderers_;
    FuncionBitmap bitmap_ = nullptr;
    void* dato_bitmap_ = nullptr;
};

// The offsets of the four outline copies of a bordered glyph, in drawing order.
constexpr int kBordeDx[4] = {0, 1, 0, -1};
constexpr int kBordeDy[4] = {-1, 0, 1, 0};
