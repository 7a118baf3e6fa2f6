// Text of IDC: the main program's text callbacks first, then the device context's text through
// the drawing layer; the label list that keeps map labels apart; the size estimate from built-in
// character tables.
#include <algorithm>
#include <cstring>

#include "base/strings/dustring.h"
#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"

TSizeIG IDC::defaultFontCharSizesArial14px[510];

bool IDC::InsertLabel(const TRectIG& r) {
    if (etiquetas.size() > 5000) return false;
    for (const TRectIG& e : etiquetas) {
        // Touching edges collide.
        if (std::max(e.left, r.left) <= std::min(e.right, r.right) &&
            std::max(e.top, r.top) <= std::min(e.bottom, r.bottom))
            return false;
    }
    etiquetas.push_back(r);
    return true;
}

void IDC::TextOut(int x, int y, const char* texto, int cp) {
    if (!texto || !*texto) return;
    const TSizeIG t = GetTextExtent(texto, -1, cp);
    TRectIG r(x, y, x + t.width, y + t.height);
    if (!InsertLabel(r)) return;
    if (callbacks_font.texto && usa_callbacks_font) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (alineacion_texto == 6) {
            r.left -= w / 2;
            r.right -= w / 2;
        } else if (alineacion_texto == 2) {
            r.left -= w;
            r.right -= w;
        }
        if (angulo_font_callback == -90) r = TRectIG(r.left, r.top - w, r.left + h, r.top);
        DString d = texto;
        d.SetCodepage(cp);
        if (callbacks_font.texto(callbacks_font.usuario, *this, text_color, fondo_opaco ? &bk_color : nullptr, d, r, 0,
                                 tam_font_callback, angulo_font_callback, -1, cara_font_callback))
            return;
    }
    if (UsandoOpenGL()) {
        gl_->TextOut(TPointIG(x, y), texto, false);
        return;
    }
    DUString u(texto, -1, cp);
    plat::Contexto_TextOut(hdc_, x, y, u.c_str(), u.strlen());
}

void IDC::TextOut(const TRectIG& r, const DUString& t, int formato) {
    if (UsandoOpenGL())
        gl_->SetTextAlign(0);
    else
        SetTextAlign(0);
    plat::TRect q{r.left, r.top, r.right, r.bottom};
    plat::Contexto_DrawText(hdc_, t.c_str(), t.strlen(), q, formato);
}

void IDC::DrawTextA(const char* texto, int longitud, TRectIG& r, int formato, int cp) {
    if (!texto || !*texto || longitud == 0) return;
    if (callbacks_font.texto && usa_callbacks_font) {
        DString d = texto;
        if (callbacks_font.texto(callbacks_font.usuario, *this, text_color, fondo_opaco ? &bk_color : nullptr, d, r,
                                 formato, tam_font_callback, angulo_font_callback, longitud, cara_font_callback))
            return;
    }
    if (UsandoOpenGL()) {
        // The driver writes the text at the rectangle's corner; the format is not applied.
        gl_->TextOut(TPointIG(r.left, r.top), texto, false);
        return;
    }
    if (longitud < 0) longitud = static_cast<int>(std::strlen(texto));
    SetTextAlign(0);
    DUString u(texto, longitud, cp);
    plat::TRect q{r.left, r.top, r.right, r.bottom};
    plat::Contexto_DrawText(hdc_, u.c_str(), u.strlen(), q, formato | plat::DT_NOPREFIX);
    if (formato & plat::DT_CALCRECT) r = TRectIG(q.left, q.top, q.right, q.bottom);
}

TSizeIG IDC::GetTextExtent(const char* texto, int longitud, int cp) {
    if (!texto) return TSizeIG();
    if (longitud < 0) longitud = static_cast<int>(std::strlen(texto));
    if (callbacks_font.mide && usa_callbacks_font) {
        DString d = texto;
        const TSizeIG t =
            callbacks_font.mide(callbacks_font.usuario, d, longitud, tam_font_callback, angulo_font_callback);
        if (t.width >= 0) return t;
    }
    if (UsandoOpenGL()) return gl_->GetTextExtent(texto);
    DUString u(texto, longitud, cp);
    int32_t w = 0, h = 0;
    plat::Contexto_Mide_Texto(hdc_, u.c_str(), u.strlen(), w, h);
    return TSizeIG(w, h);
}

TSizeIG IDC::GetTextExtentFast(const char* texto, int a, int b, float k) {
    TSizeIG* tabla = defaultFontCharSizesArial14px;
    if (tabla[0].width == 0) {
        plat::TContexto* pantalla = plat::Contexto_Pantalla();
        IDC dc;
        dc.BeginPaint(pantalla);
        for (int mitad = 0; mitad < 2; ++mitad) {
            const int alto = static_cast<int>((mitad ? 28 : 14) * k);
            dc.SetFont("arial", alto, 0, 0, 0, 0, false, false, 0);
            for (int c = 0; c < 255; ++c) {
                const char t[2] = {static_cast<char>(c), 0};
                // One byte as a one-character text of the Latin code page, so that codes above 127
                // measure as their letters and not as broken UTF-8.
                tabla[mitad * 255 + c] = c == 0 ? TSizeIG(0, 0) : dc.GetTextExtent(t, 1, 1252);
            }
            tabla[mitad * 255].width = alto;
        }
        dc.EndPaint();
        plat::Contexto_Suelta(pantalla);
    }
    if (!texto) return TSizeIG();
    const float e = static_cast<float>(((a - 28) * 100) / 14 + 100);
    const float g = a * k;
    float W = 0, H = 0, l = 0, h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p) {
        const int c = *p == 255 ? 254 : *p;  // the tables stop at 254
        float t;
        if (c == 10) {
            t = g;
            h += g + k;
        } else {
            const float w14 = static_cast<float>(tabla[c].width), h14 = static_cast<float>(tabla[c].height);
            const float w28 = static_cast<float>(tabla[255 + c].width), h28 = static_cast<float>(tabla[255 + c].height);
            float u;
            if (a <= 13) {
                u = a * w14 / 14;
                t = g;
            } else if (a == 14) {
                u = w14;
                t = h14;
            } else if (a <= 27) {
                u = static_cast<float>(static_cast<int>((w14 * (100 - e) + w28 * e) * 0.01f + 1.0f));
                t = g;
            } else if (a == 28) {
                u = w28;
                t = h28;
            } else {
                u = a * w28 / 28;
                t = g;
            }
            u += l;
            if (u <= b || b <= 0) {
                l = u;
            } else {
                h += t;
                l = 0;
            }
        }
        W = std::max(W, l);
        H = std::max(H, t + h);
    }
    return TSizeIG(static_cast<int>(W), static_cast<int>(H));
}
