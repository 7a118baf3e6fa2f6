#include "graphics/dc/objetos_ig.h"

#include <algorithm>
#include <cstring>

#include "base/strings/dustring.h"
#include "graphics/dc/idc.h"

int TContadoresIDC::fonts = 0;
int TContadoresIDC::pens = 0;
int TContadoresIDC::brushes = 0;
int TContadoresIDC::cuarto = 0;

namespace {

constexpr uint8_t kHatch[8][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // solid
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // hollow
    {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // horizontal
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},  // vertical
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},  // diagonal
    {0xFE, 0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD},  // diagonal the other way
    {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},  // cross
    {0xFE, 0x7D, 0xBB, 0xD7, 0xEF, 0xD7, 0xBB, 0x7D},  // diagonal cross
};

}  // namespace

const uint8_t* Patron_Hatch(int estilo) { return kHatch[(estilo >= 1 && estilo <= 7) ? estilo : 0]; }

void Pon_Cara_Font(LOGFONTW& lf, const char* face) {
    const char* cara = GetCodepageGlobal() == 932 ? "MS Shell Dlg" : (face && *face ? face : "Arial");
    DUString u(cara, -1, 0);
    const int n = std::min(u.strlen(), 31);
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::memcpy(lf.lfFaceName, u.c_str(), static_cast<size_t>(n) * sizeof(char16_t));
}

// ---- pens --------------------------------------------------------------------------------------

TPenIG& TPenIG::operator=(const TPenIG& o) {
    if (this != &o) Set(o.color, o.width, o.style);
    return *this;
}

void TPenIG::Set(const TColorIG& c, int w, int s) {
    Libera();
    color = c;
    width = w;
    style = s;
}

plat::TObjetoDibujo* TPenIG::Obten() {
    if (!creado) {
        hpen = plat::Pluma_Crea(style, width, color.Palabra() & 0xFFFFFFu);
        if (!hpen) return nullptr;
        creado = true;
        ++TContadoresIDC::pens;
    }
    return hpen;
}

void TPenIG::Libera() {
    if (creado) {
        plat::Objeto_Borra(hpen);
        --TContadoresIDC::pens;
    }
    hpen = nullptr;
    creado = false;
}

// ---- brushes -----------------------------------------------------------------------------------

TBrushIG& TBrushIG::operator=(const TBrushIG& o) {
    if (this != &o) Set(o.color, o.hatch_style);
    return *this;
}

void TBrushIG::Set(const TColorIG& c, int hatch) {
    Libera();
    color = c;
    hatch_style = hatch < 0 ? 0 : hatch;
}

plat::TObjetoDibujo* TBrushIG::Obten() {
    if (!hbrush) {
        if (hatch_style == 1) {
            hbrush = plat::Brocha_Hueca();
        } else {
            hbrush = plat::Brocha_Crea_Solida(color.Palabra() & 0xFFFFFFu);
            if (!hbrush) return nullptr;
            creado = true;
            ++TContadoresIDC::brushes;
        }
    }
    return hbrush;
}

void TBrushIG::Libera() {
    if (creado) {
        plat::Objeto_Borra(hbrush);
        --TContadoresIDC::brushes;
    }
    hbrush = nullptr;
    creado = false;
}

// ---- fonts -------------------------------------------------------------------------------------

TFontIG::TFontIG(const TFontIG& o) : lf(o.lf), factor(o.factor), scale(o.scale) {}

TFontIG& TFontIG::operator=(const TFontIG& o) {
    if (this != &o) {
        Delete();
        lf = o.lf;
        factor = o.factor;
        scale = o.scale;
    }
    return *this;
}

void TFontIG::Create(const char* face, int height, int f, bool bold, float s, bool underline) {
    Delete();
    lf = LOGFONTW();
    Pon_Cara_Font(lf, face);
    lf.lfHeight = height;
    lf.lfWeight = bold ? 700 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfCharSet = static_cast<uint8_t>(IDC::charset_idc);
    scale = s;
    if (f > 0) Prepare(static_cast<float>(f));
}

void TFontIG::Create(const LOGFONTW& f, float fac) {
    Delete();
    lf = f;
    scale = 1.0f;
    Prepare(fac);
}

void TFontIG::Prepare(float fac) {
    const int nuevo = static_cast<int>(fac);
    if (creado && nuevo != factor) Delete();
    if (!creado && lf.lfFaceName[0]) {
        LOGFONTW copia = lf;
        const int h = lf.lfHeight;
        copia.lfHeight = static_cast<int>(h + h * (fac - 1.0f) * scale);
        hfont = plat::Fuente_Crea(copia);
        if (hfont) {
            creado = true;
            alto_preparado = copia.lfHeight;
            ++TContadoresIDC::fonts;
        }
    }
    factor = nuevo;
}

void TFontIG::Recreate() {
    Delete();
    Prepare(static_cast<float>(factor));
}

void TFontIG::Delete() {
    if (creado) {
        plat::Objeto_Borra(hfont);
        --TContadoresIDC::fonts;
    }
    hfont = nullptr;
    creado = false;
}

DString TFontIG::Cara() const {
    DString d(lf.lfFaceName);
    return d;
}
