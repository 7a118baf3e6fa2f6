// TPDAUIEngineFontSpec: the font record of every text element. The face name selects the renderer,
// the other fields choose size and style, and the record keeps the drawing context's cached system
// font for its face, size and bold flag.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

class IDC;
class TFicheroKVX;
class TFontIG;

class TPDAUIEngineFontSpec {
  public:
    // The face is the skin's font name; the stock font is made at once.
    TPDAUIEngineFontSpec();
    TPDAUIEngineFontSpec(const TPDAUIEngineFontSpec& o) = default;
    TPDAUIEngineFontSpec& operator=(const TPDAUIEngineFontSpec& o) = default;

    // Restores the context's previous font when one is given, then makes the stock font again from
    // face, size and bold.
    void CreateFont(IDC* dc);
    // The compiled form: face, size in one byte, six style flags, orientation, three more flags
    // and the ellipsis padding. Reading makes the stock font again; only sizes 0 to 255 survive.
    void Write(TFicheroKVX& f) const;
    void Read(TFicheroKVX& f);

    DString faceName;
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool upperCase = false;
    bool lowerCase = false;
    bool simplify = false;
    bool bordered = false;
    bool shadowed = false;
    bool richText = false;
    int16_t ellipsisPadding = 0;
    int16_t orientation = 0;
    TFontIG* stockFont = nullptr;  // the drawing context's cache owns it
    int32_t stockFontIndex = -1;
};
