// Pen, brush and font descriptions that own the drawing layer's objects they create on demand, the
// hatch patterns of the rasteriser and OpenGL brushes, and the live counts of created objects.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"
#include "graphics/colors/color_ig.h"
#include "platform/draw/objetos.h"

using LOGFONTW = plat::LOGFONTW;

// Objects created by the drawing classes and not yet deleted (diagnostics). Shared without locks:
// drawing happens on the user-interface thread.
struct TContadoresIDC {
    static int fonts;
    static int pens;
    static int brushes;
    static int cuarto;  // kept for the diagnostic text; never counts anything
};

// The 8x8 pattern of a hatch style, rows from the top; a clear bit paints the brush colour.
const uint8_t* Patron_Hatch(int estilo);

class TPenIG {
public:
    TPenIG() = default;
    TPenIG(const TColorIG& c, int w, int s) : color(c), width(w), style(s) {}
    TPenIG(const TPenIG& o) : color(o.color), width(o.width), style(o.style) {}
    TPenIG& operator=(const TPenIG& o);
    ~TPenIG() { Libera(); }

    void Set(const TColorIG& c, int w, int s);
    // The system pen, created (and counted) on first use; null when it cannot be made.
    plat::TObjetoDibujo* Obten();
    void Libera();

    TColorIG color;
    int width = 1;
    int style = 0;
    bool creado = false;
    plat::TObjetoDibujo* hpen = nullptr;
};

class TBrushIG {
public:
    TBrushIG() = default;
    TBrushIG(const TColorIG& c, int hatch) { Set(c, hatch); }
    TBrushIG(const TBrushIG& o) : color(o.color), hatch_style(o.hatch_style) {}
    TBrushIG& operator=(const TBrushIG& o);
    ~TBrushIG() { Libera(); }

    void Set(const TColorIG& c, int hatch);
    // Style 1 takes the stock hollow brush (not counted), any other a solid brush of the colour.
    plat::TObjetoDibujo* Obten();
    void Libera();

    TColorIG color;
    int hatch_style = 0;
    bool creado = false;
    plat::TObjetoDibujo* hbrush = nullptr;
};

class TFontIG {
public:
    TFontIG() = default;
    TFontIG(const TFontIG& o);
    TFontIG& operator=(const TFontIG& o);
    ~TFontIG() { Delete(); }

    void Create(const char* face, int height, int factor, bool bold, float scale, bool underline);
    void Create(const LOGFONTW& f, float factor);
    // Creates the system font for the device scale factor (releasing one made for another).
    void Prepare(float factor);
    void Recreate();
    void Delete();
    bool Creada() const { return creado; }
    // The height the system font was created with (the record's height grown for the factor).
    int AltoPreparado() const { return alto_preparado; }
    plat::TObjetoDibujo* Handle() const { return hfont; }
    DString Cara() const;

    LOGFONTW lf;
    int factor = 1;
    bool creado = false;
    float scale = 1.0f;

private:
    plat::TObjetoDibujo* hfont = nullptr;
    int alto_preparado = 0;
};

// The face name written into font records: "MS Shell Dlg" under the Japanese code page, else the
// given face, else "Arial".
void Pon_Cara_Font(LOGFONTW& lf, const char* face);
