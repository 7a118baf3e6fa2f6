// FreeType and Fontconfig, loaded when the process first draws or measures text with a system or
// TrueType font, as the window and web libraries are (carga_tardia.h): a command that draws no
// text (a route, a conversion) maps neither, nor the PNG, Brotli and Expat libraries they bring.
// The entries take their types from the libraries' own declarations.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

namespace plat {

#define QUORV_FUNCIONES_FREETYPE(X)                                                                  \
    X(Done_Face) X(Done_FreeType) X(Get_Char_Index) X(Init_FreeType) X(Load_Char) X(Load_Glyph)      \
    X(New_Face) X(Render_Glyph) X(Request_Size) X(Set_Pixel_Sizes) X(Set_Transform)

#define QUORV_FUNCIONES_FONTCONFIG(X)                                                                \
    X(ConfigAppFontAddFile) X(ConfigAppFontClear) X(ConfigGetFonts) X(ConfigSubstitute)              \
    X(DefaultSubstitute) X(FontMatch) X(InitLoadConfigAndFonts) X(PatternAddBool) X(PatternAddInteger) \
    X(PatternAddString) X(PatternCreate) X(PatternDestroy) X(PatternGetInteger) X(PatternGetString)

// FreeType's functions under their own names: FreeType().FT_Init_FreeType(...).
struct TFuncionesFreeType {
#define QUORV_CAMPO_FREETYPE(n) decltype(&::FT_##n) FT_##n;
    QUORV_FUNCIONES_FREETYPE(QUORV_CAMPO_FREETYPE)
#undef QUORV_CAMPO_FREETYPE
};
const TFuncionesFreeType& FreeType();

// Fontconfig's functions under their own names: Fontconfig().FcFontMatch(...).
struct TFuncionesFontconfig {
#define QUORV_CAMPO_FONTCONFIG(n) decltype(&::Fc##n) Fc##n;
    QUORV_FUNCIONES_FONTCONFIG(QUORV_CAMPO_FONTCONFIG)
#undef QUORV_CAMPO_FONTCONFIG
};
const TFuncionesFontconfig& Fontconfig();

}  // namespace plat
