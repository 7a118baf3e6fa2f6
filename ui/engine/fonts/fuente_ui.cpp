/*
 * Builds the stock font for a font record from face, size and bold, and moves the record to and
 * from a compiled file by position, so both directions must keep one field order.
 */
#include "ui/engine/fonts/fuente_ui.h"

#include "base/files/fichero_kvx.h"
#include "graphics/dc/idc.h"
#include "ui/engine/skin/skin_settings.h"

TPDAUIEngineFontSpec::TPDAUIEngineFontSpec() : faceName(GetPDAUIEngineSkinSettings()->fontName) { CreateFont(nullptr); }

void TPDAUIEngineFontSpec::CreateFont(IDC* dc) {
    if (dc) dc->RestoreFont();
    stockFontIndex = IDC::CreateStockFont(faceName.c_str(), size, 0, bold, 1.0f);
    stockFont = IDC::GetStockFont(stockFontIndex);
}

void TPDAUIEngineFontSpec::Write(TFicheroKVX& f) const {
    f << faceName << static_cast<unsigned char>(size & 0xFF) << bold << italic << underline << upperCase << lowerCase
      << simplify << orientation << bordered << shadowed << richText << ellipsisPadding;
}

void TPDAUIEngineFontSpec::Read(TFicheroKVX& f) {
    unsigned char tam = 0;
    f >> faceName >> tam >> bold >> italic >> underline >> upperCase >> lowerCase >> simplify >> orientation >>
        bordered >> shadowed >> richText >> ellipsisPadding;
    // Only the low byte was stored: a size of 300 comes back as 44.
    size = tam;
    CreateFont(nullptr);
}
