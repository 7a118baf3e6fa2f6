// TPDAUIEngineFontRendererTTF: TrueType fonts drawn with FreeType. A regular face and, found
// beside it, bold, italic and bold-italic faces; per face and requested size a cache of the size's
// metrics and of every glyph rendered so far as 8-bit coverage; and the rich-text markup (style,
// size, colour, alignment and inline images inside one text, tags after a backslash up to ";").
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/engine/fonts/font_manager.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class TPDAUIEngineFontRendererTTF : public TPDAUIEngineFontManager::TFontRenderer {
  public:
    enum { kRegular, kBold, kItalic, kBoldItalic, kNumCaras };
    struct TCachedChar {
        char16_t code = 0;
        int width = 0, advance = 0, top = 0, left = 0, columns = 0, rows = 0;
        std::vector<uint8_t> coverage;  // rows x columns, 0 background .. 255 full ink
    };
    struct TCachedSize {
        int requested = 0, pixelSize = 0, ascender = 0, descender = 0, underlineOffset = 0,
            underlineThickness = 1, lineHeight = 0;
        bool valid = false;  // the face took the pixel size
        std::unordered_map<char16_t, std::unique_ptr<TCachedChar>> glyphs;
        const TCachedChar* ascii[128] = {};  // quick look-up of the glyphs above
    };

    TPDAUIEngineFontRendererTTF(const DString& fichero, const DString& carpeta_trabajo);
    ~TPDAUIEngineFontRendererTTF() override;

    TSizeIG MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto, int ancho_max,
                        int flags) override;
    int MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto, const TRectIG& r, int flags,
                          int limite) override;
    void DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color, const TColorIG* fondo,
                  const DString& texto, TRectIG& r, int flags, int limite) override;
    int GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto, int lineas,
                      int ancho_max) override;
    size_t GetMemoryUsed() override;

    bool HasFace(int cara) const { return faces_[cara] != nullptr; }
    // The face a style draws with: the closest one the font has.
    int ChooseFace(bool bold, bool italic) const;
    TCachedSize& GetCachedSize(int cara, int requested);
    const TCachedChar& GetCachedChar(int cara, TCachedSize& s, char16_t c);
    static void ApplyKerning(char16_t previo, char16_t c, int& x);
    // Whether the call reads markup: the font description's flag or the marker at the text's start.
    static bool EsRico(const TPDAUIEngineFontSpec& spec, const DString& texto);

  private:
    FT_FaceRec_* AbreCara(const DString& fichero, bool empaquetado);
    TSizeIG Layout(TPDAUIEngineFontSpec& estado, bool rico, DUString& t, int ancho, int flags, int limite,
                   TLineasLayout* lineas);

    DString carpeta_;
    FT_LibraryRec_* lib_ = nullptr;
    FT_FaceRec_* faces_[kNumCaras] = {nullptr, nullptr, nullptr, nullptr};
    int tamFace_[kNumCaras] = {0, 0, 0, 0};  // the pixel size each face is set to
    std::vector<std::unique_ptr<TCachedSize>> sizes_[kNumCaras];
};

// The text that starts every rich text that is not marked rich by its font record.
constexpr const char* kMarcaTextoRico = "\\quorvrichtext;";
