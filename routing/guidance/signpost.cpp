/*
 * Splits a compact signpost text into typed items, measures them and paints them. NewSignPost has
 * to run before Pinta, which draws with the font, items, sizes and icon pointer it left behind, so
 * the icon must outlive the painting. Both walk the items in the same order and break lines by the
 * same flag; a change to one layout loop belongs in the other too. The line limit and the gap
 * aren't stored, so the caller must pass both methods the same values for the drawing to agree
 * with Size.
 */
#include "routing/guidance/signpost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/icons/dib_cache.h"
#include "platform/draw/objetos.h"
#include "platform/files.h"
#include "routing/guidance/carriles.h"
#include "settings/lang/idioma_gps.h"

namespace {

constexpr int kMaxPictograma = 16;
constexpr int kAireIcono = 8;
constexpr int kAireTexto = 11;

struct TCaja {
    TColorIG fondo, letra;
};

// The box of types 'B' to 'J'; false for the others.
bool Caja_Tipo(char t, TCaja& c) {
    const TColorIG blanco = TColoresIG::F_White(), negro = TColoresIG::F_Black();
    switch (t) {
        case 'B': c = {TColoresIG::F_DarkGreen(), blanco}; return true;
        case 'C': c = {TColoresIG::F_LtBlue(), blanco}; return true;
        case 'D': c = {TColoresIG::F_LtRed(), blanco}; return true;
        case 'E': c = {TColorIG(255, 165, 0), negro}; return true;
        case 'F': c = {TColoresIG::F_Yellow(), negro}; return true;
        case 'G': case 'H': case 'I': case 'J': c = {blanco, negro}; return true;
        default: return false;
    }
}

}  // namespace

TDibIGyMask* TSignPostPaint::GetDibLaneInfoChar(char16_t c) {
    // The leading :: reaches the free function; without it this member would call itself forever.
    return ::GetDibLaneInfoChar(c);
}

TDibIGyMask* TSignPostPaint::Pictograma(const DString& nombre) {
    // A name from map data never leaves the symbols folder.
    const char* n = nombre.c_str();
    if (!*n || std::strpbrk(n, "/\\:") || std::strstr(n, "..")) return nullptr;
    TDibCache* cache = DibCache();
    if (!cache) return nullptr;
    std::string ruta = plat::Carpeta_Programa();
    if (!ruta.empty() && ruta.back() != '/') ruta += '/';
    ruta += "symbols/signpost";
    // No separator is added: the content is the rest of the file name, so "12.bmp" gives
    // "symbols/signpost12.bmp".
    ruta += n;
    return cache->Busca_Icono(DString(ruta.c_str()));
}

DString TSignPostPaint::Texto(const TItem& i) {
    // Measuring and painting both take their text from here, so the prefix is counted in the
    // width.
    if (i.tipo != '4') return i.contenido;
    DString t(Linea_Idioma('E', 320));
    t << i.contenido;
    return t;
}

int TSignPostPaint::Num_Lineas() const {
    int n = items_.empty() ? 0 : 1;
    for (size_t k = 1; k < items_.size(); ++k) n += items_[k].nueva_linea ? 1 : 0;
    return n;
}

void TSignPostPaint::NewSignPost(IDC& dc, const DString& texto, TDibIG* icono, int tam_font, int negrita, TColorIG,
                                 int limite, int separacion) {
    // Font size, weight, limit and gap aren't compared: with the same text and icon the earlier
    // measurements stay, and the font keeps the size of the first call.
    if (font_creado_ && texto == texto_ && icono == icono_) return;
    const int escala = std::max(1, dc.escala_dispositivo);
    if (!font_creado_) {
        font_.Create("Arial", tam_font, escala, negrita != 0, 1.0f, false);
        font_creado_ = true;
    }
    dc.SetFont(font_);
    texto_ = texto;
    icono_ = icono;
    std::string p;
    for (const char* c = texto.c_str(); *c; ++c) {
        // "CA8#BNice" becomes "CA8@#BNice", so the second item has type '#' and the content
        // "BNice".
        if (*c == '#') p += '@';
        p += *c;
    }
    preparado_ = p.c_str();
    // The items with the separator before each; empty ones are dropped, as is a break before the first.
    items_.clear();
    // A break stays pending until an item is stored, so "AUno@@ADos" gives two lines with no blank
    // one between.
    bool nueva = false;
    std::string actual;
    auto cierra = [&]() {
        if (!actual.empty() && static_cast<int>(items_.size()) < kMaxItems) {
            TItem i;
            i.tipo = actual[0];
            i.contenido = actual.substr(1).c_str();
            i.nueva_linea = nueva && !items_.empty();
            items_.push_back(i);
            nueva = false;
        }
        actual.clear();
    };
    for (char c : p) {
        if (c == '~' || c == '@') {
            cierra();
            if (c == '@') nueva = true;
        } else {
            actual += c;
        }
    }
    cierra();

    ancho_ = alto_ = 0;
    alto_linea_ = tam_font * escala;
    int alto_actual = alto_linea_, ancho_actual = 0, linea = 0;
    auto dentro = [&](int l) { return limite <= 0 || l < limite; };
    for (const TItem& i : items_) {
        if (i.nueva_linea) {
            // A line's height is added when the next one begins, together with the gap: three
            // lines of 12 with a gap of 2 give 14 + 14 + 12 = 40.
            ++linea;
            if (dentro(linea - 1)) {
                ancho_ = std::max(ancho_, ancho_actual);
                alto_ += alto_actual + separacion;
            }
            alto_actual = alto_linea_;
            ancho_actual = 0;
        }
        if (!dentro(linea)) continue;
        // A pictogram that can't be loaded falls back to its name as text, in Pinta as well.
        TDibIGyMask* pic = i.tipo == '6' ? Pictograma(i.contenido) : nullptr;
        if (pic) {
            ancho_actual += std::min(pic->Width(), kMaxPictograma) + kAireIcono;
            alto_actual = std::max(alto_actual, std::min(std::abs(pic->Height()), kMaxPictograma));
        } else {
            const DString t = Texto(i);
            ancho_actual += dc.GetTextExtent(t.c_str(), -1, 0).width + kAireTexto;
        }
    }
    if (!items_.empty() && dentro(linea)) {
        ancho_ = std::max(ancho_, ancho_actual);
        alto_ += alto_actual;
    }
    icono_ancho_ = icono_alto_ = icono_ancho_dib_ = icono_alto_dib_ = 0;
    if (icono_) {
        icono_ancho_ = icono_->Width();
        icono_alto_ = std::abs(icono_->Height());
        // Multiplying before halving keeps odd scales exact: 64 at scale 3 gives 96, not 64.
        icono_ancho_dib_ = icono_ancho_ * escala / 2;
        icono_alto_dib_ = icono_alto_ * escala / 2;
        // The icon stands left of the text, so the widths add up and the taller of the two sets
        // the height.
        ancho_ += icono_ancho_dib_;
        alto_ = std::max(alto_, icono_alto_dib_);
    }
}

void TSignPostPaint::Pinta(IDC& dc, TPointIG p, bool translucido, bool caja, int, int, TColorIG color_texto,
                           int limite, int separacion) {
    // An icon without text is not painted either.
    if (items_.empty()) return;
    const int escala = std::max(1, dc.escala_dispositivo);
    const TRectIG r(p.x, p.y, p.x + ancho_, p.y + alto_);
    dc.SetBrush(TColoresIG::F_White());
    dc.SetPen(TColoresIG::F_LtGray(), 1, 0);
    if (caja) {
        if (translucido)
            dc.RectangleA(r, 176);
        else
            dc.Rectangle(r);
    }
    dc.SetFont(font_);
    dc.SetTextColor(color_texto);
    dc.SetTextAlign(plat::TA_LEFT);
    dc.SetBkColor(TColoresIG::F_White());
    dc.SetBkMode(caja ? 2 : plat::FONDO_TRANSPARENTE);
    int x0 = p.x;
    if (icono_ && icono_ancho_dib_ > 0 && icono_alto_dib_ > 0) {
        dc.StretchDIBits(TRectIG(p.x, p.y, p.x + icono_ancho_dib_, p.y + icono_alto_dib_),
                         TRectIG(0, 0, icono_ancho_, icono_alto_), *icono_, 0xCC0020);
        // Moving x0 makes every later line start right of the icon too.
        x0 += icono_ancho_dib_;
    }
    int x = x0, y = p.y, linea = 0, alto_actual = alto_linea_;
    const int tope = kMaxPictograma * escala;
    for (const TItem& i : items_) {
        if (i.nueva_linea) {
            ++linea;
            x = x0;
            y += alto_actual + separacion;
            alto_actual = alto_linea_;
        }
        if (limite > 0 && linea >= limite) continue;
        TDibIGyMask* pic = i.tipo == '6' ? Pictograma(i.contenido) : nullptr;
        if (pic) {
            // Width and height are capped separately while the whole picture is the source, so a
            // large one is shrunk to fit, not cropped.
            const int w = std::min(pic->Width(), tope), h = std::min(std::abs(pic->Height()), tope);
            dc.StretchDIBits_Mask(TRectIG(x, y, x + w, y + h), TRectIG(0, 0, pic->Width(), std::abs(pic->Height())), *pic);
            x += w + kAireIcono;
            alto_actual = std::max(alto_actual, h);
            continue;
        }
        // Texts from map data are drawn as they are, never as formats.
        const DString t = Texto(i);
        TCaja c;
        // Mode and colours are set for each text, since an earlier boxed item would otherwise pass
        // its own on.
        if (Caja_Tipo(i.tipo, c)) {
            dc.SetBkMode(2);
            dc.SetBkColor(c.fondo);
            dc.SetTextColor(c.letra);
        } else {
            dc.SetBkMode(plat::FONDO_TRANSPARENTE);
            dc.SetTextColor(color_texto);
        }
        const TSizeIG tam = dc.GetTextExtent(t.c_str(), -1, 0);
        TRectIG rt(x, y, x + tam.width, y + std::max(tam.height, alto_linea_));
        dc.DrawTextA(t.c_str(), rt, plat::DT_SINGLELINE | plat::DT_NOCLIP, 0);
        // Has to match the text advance in NewSignPost, or lines would outgrow the measured width.
        x += tam.width + kAireTexto;
    }
}
