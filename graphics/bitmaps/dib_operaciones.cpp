// Whole-picture operations of TDibIG: cutting and stretching rectangles, quarter turns, row order,
// resizing, grey levels, filters and transparency by colour.
#include <cstdlib>
#include <cstring>

#include "base/monitors/monitor_proc.h"
#include "graphics/bitmaps/dib_ig.h"

namespace {

// Progress of the long operations: the total is the number of rows, each row is reported as done.
// A cancel request already pending is kept (Start would clear it).
void Progreso_Total(TMonitorProc* m, int total) {
    // The monitor is optional. With a null one both helpers are inert and the row check answers
    // true, so the loops below need no test of their own.
    if (!m) return;
    m->n_total.store(total);
    m->SetNpasos(0);
}
// False once the user asked to stop (here or in a parent monitor).
bool Progreso_Fila(TMonitorProc* m, int fila) {
    if (!m) return true;
    m->SetNpasos(fila);
    return !m->HayStop();
}

// One row of a stretched copy between equal depths of whole bytes: the source column starts at the
// source left and grows by the step, truncated at each pixel; the plane bytes follow when given.
template <int N>
void Estira_Fila(uint8_t* fd, const uint8_t* fs, int x0, int x1, int izq, int der, double paso, uint8_t* ta,
                 const uint8_t* sa) {
    // The source position also advances over columns left of the picture, so clipping doesn't
    // shift the image: with x0 = -2, izq = 0 and a step of 0.5, column 0 reads source column 1.
    double sxf = izq;
    for (int x = x0; x < x1; ++x, sxf += paso) {
        if (x < 0) continue;
        int sx = static_cast<int>(sxf);
        // The step is added up in floating point, so rounding may carry the last columns onto der,
        // which is exclusive. The clamp keeps the read inside the source rectangle.
        if (sx >= der) sx = der - 1;
        std::memcpy(fd + int64_t(x) * N, fs + int64_t(sx) * N, N);
        if (ta) ta[x] = sa[sx];
    }
}

}  // namespace

bool TDibIG::Genera_SubTdib_dir(const TRectIG& destino, const TRectIG& origen, TDibIG& dib, bool,
                                TMonitorProc* monitor) {
    // dib is created anew while this picture is still being read, so the two must be different
    // objects.
    if (!GetBits() || &dib == this) return false;
    int sw = origen.Width();
    int sh = origen.Height();
    if (sw < 1 || sh < 1) return false;
    int dw = destino.Width();
    int dh = destino.Height();
    double fx = double(dw) / sw;
    double fy = double(dh) / sh;
    // Pictures are reduced, never enlarged.
    int pw = (fx > fy ? fx : fy) > 1.0 ? sw : dw;
    // If either axis would grow, both keep the source size. A 100x50 source asked as 50x25 is
    // reduced with steps of 2, but asked as 200x25 it comes out as 100x50 with steps of 1.
    int ph = (fx > fy ? fx : fy) > 1.0 ? sh : dh;
    if (pw < 1 || ph < 1) return false;
    int b = Bits_Per_Pixel();
    // The new height takes the sign of this picture's height, so row i means the same in both and
    // rows can be copied without reversing them.
    if (!dib.Crea(pw, Height() < 0 ? -ph : ph, b, GetNumColorsPallete(), GetPallete(), true)) return false;
    // The source rectangle may reach outside the picture. Cells with no source pixel are skipped
    // by the loop and keep this white.
    dib.SetAllPixels(TColoresIG::F_White());
    double paso_x = double(sw) / pw;
    double paso_y = double(sh) / ph;
    int w = Width();
    int h = AHeight();
    int bytes = b / 8;
    Progreso_Total(monitor, ph);
    for (int i = 0; i < ph; ++i) {
        // A cancel leaves dib created but only filled down to the previous row, so on false the
        // caller must not take it as a finished picture.
        if (!Progreso_Fila(monitor, i)) return false;
        int sy = static_cast<int>(origen.top + i * paso_y);
        if (sy < 0 || sy >= h) continue;
        const uint8_t* fs = Fila(sy);
        uint8_t* fd = dib.Fila(i);
        for (int j = 0; j < pw; ++j) {
            if (int64_t(origen.left) + j >= w) break;
            int sx = static_cast<int>(origen.left + j * paso_x);
            // The step is never below 1, so source columns only move right: the first one past the
            // edge ends the row, while a negative one may still be followed by valid ones.
            if (sx >= w) break;
            if (sx < 0) continue;
            // Below 8 bits several pixels share a byte, so those depths move one palette index at
            // a time instead of copying bytes.
            if (b >= 8) std::memcpy(fd + int64_t(j) * bytes, fs + int64_t(sx) * bytes, static_cast<size_t>(bytes));
            else dib.SetPixel(j, i, GetPixelIndex(sx, sy));
        }
    }
    return true;
}

bool TDibIG::StretchDIBits(const TRectIG& destino, const TRectIG& origen, const TDibIG& dib) {
    if (!GetBits() || !dib.GetBits() || &dib == this) return false;
    int sw = origen.Width();
    int sh = origen.Height();
    // The source rectangle must lie wholly inside dib, because the loops read it without further
    // checks. The destination may stick out on any side and is clipped.
    if (sw < 1 || sh < 1 || origen.left < 0 || origen.top < 0 || origen.right > dib.Width() ||
        origen.bottom > dib.AHeight())
        return false;
    int dw = destino.Width();
    int dh = destino.Height();
    if (dw < 1 || dh < 1) return false;
    int b = Bits_Per_Pixel();
    int sb = dib.Bits_Per_Pixel();

    // Palette entries of the source, as many as both hold.
    uint32_t* pal = const_cast<uint32_t*>(GetPallete());
    const uint32_t* pal_o = dib.GetPallete();
    if (pal && pal_o && b <= 8 && sb <= 8) {
        int n = GetNumColorsPallete() < dib.GetNumColorsPallete() ? GetNumColorsPallete() : dib.GetNumColorsPallete();
        // The entries are replaced in this picture's own table, so indices can be copied unchanged
        // between equal depths, but pixels outside the destination rectangle also take the new
        // colours.
        if (n > 0) std::memcpy(pal, pal_o, sizeof(uint32_t) * static_cast<size_t>(n));
    }

    bool dentro = destino.left >= 0 && destino.top >= 0 && destino.right <= Width() && destino.bottom <= AHeight();
    // Whole rows can be copied only when nothing is scaled, converted or clipped and the source
    // has no transparency plane to carry along. Every other case goes through the stretching loop.
    if (dw == sw && dh == sh && !dib.alphas && b == sb && b >= 8 && dentro) {
        int bytes = b / 8;
        for (int k = 0; k < sh; ++k)
            std::memcpy(Fila(destino.top + k) + int64_t(destino.left) * bytes,
                        dib.Fila(origen.top + k) + int64_t(origen.left) * bytes, static_cast<size_t>(sw) * bytes);
        return true;
    }

    bool plano = b == 16 && sb == 16 && dib.alphas;
    if (plano && !alphas) CreaAlphaBuffer();
    // The plane is tested again because its creation may have failed. The colours are then still
    // copied, without transparency.
    plano = plano && alphas;
    double paso_x = double(sw) / dw;
    double paso_y = double(sh) / dh;
    int bytes = b / 8;
    int fila_alphas = BytesFilaAlphas();
    int fila_alphas_o = dib.BytesFilaAlphas();
    int w = Width();
    int h = AHeight();
    // r counts from the top of the destination even for rows above the picture, so the source row
    // stays in step: with top = -2 and a vertical step of 2, the first visible row has r = 2 and
    // reads 4 rows below origen.top.
    for (int r = 0; destino.top + r < destino.bottom && destino.top + r < h; ++r) {
        int y = destino.top + r;
        if (y < 0) continue;
        int sy = static_cast<int>(r * paso_y + origen.top);
        if (sy >= origen.bottom) sy = origen.bottom - 1;
        const uint8_t* fs = dib.Fila(sy);
        uint8_t* fd = Fila(y);
        int x0 = destino.left;
        int x1 = destino.right < w ? destino.right : w;
        if (b == sb && b >= 8) {
            uint8_t* ta = plano ? alphas + int64_t(y) * fila_alphas : nullptr;
            const uint8_t* sa = plano ? dib.alphas + int64_t(sy) * fila_alphas_o : nullptr;
            // Each case fixes the pixel size at compile time, which gives the inner copy a
            // constant length.
            switch (bytes) {
                case 1: Estira_Fila<1>(fd, fs, x0, x1, origen.left, origen.right, paso_x, ta, sa); break;
                case 2: Estira_Fila<2>(fd, fs, x0, x1, origen.left, origen.right, paso_x, ta, sa); break;
                case 3: Estira_Fila<3>(fd, fs, x0, x1, origen.left, origen.right, paso_x, ta, sa); break;
                default: Estira_Fila<4>(fd, fs, x0, x1, origen.left, origen.right, paso_x, ta, sa); break;
            }
            continue;
        }
        double sxf = origen.left;
        for (int x = x0; x < x1; ++x, sxf += paso_x) {
            if (x < 0) continue;
            int sx = static_cast<int>(sxf);
            if (sx >= origen.right) sx = origen.right - 1;
            // Equal depths reach this point only below 8 bits, where the index is copied as it is.
            // Different depths have no common index or layout and go through the colour.
            if (b == sb) {
                SetPixel(x, y, dib.GetPixelIndex(sx, sy));
            } else {
                SetPixel(x, y, dib.GetPixel(sx, sy), -1);
            }
        }
    }
    return true;
}

bool TDibIG::Copia_Girando_NSEW(TDibIG& dib, char direccion, TColorIG, bool, TColorIG relleno,
                                TMonitorProc* monitor) {
    if (!GetBits() || &dib == this) return false;
    int n = Width();
    // Only square pictures can be turned: n serves as width, as height and as the mirror limit of
    // both coordinates.
    if (n != AHeight()) return false;
    int b = Bits_Per_Pixel();
    if (!dib.Crea(n, Height(), b, GetNumColorsPallete(), GetPallete())) return false;
    // The loop writes every cell, so this fill remains visible only in the rows left undone by a
    // cancel.
    dib.SetAllPixels(relleno);
    bool plano = b == 16 && alphas;
    if (plano) dib.CreaAlphaBuffer();
    else {
        // Without a plane in the source, dib must not keep one either, or its alphas would not
        // belong to the turned pixels.
        std::free(dib.alphas);
        dib.alphas = nullptr;
    }
    plano = plano && dib.alphas;
    int bytes = b / 8;
    int fila_alphas = BytesFilaAlphas();
    Progreso_Total(monitor, n);
    for (int i = 0; i < n; ++i) {
        if (!Progreso_Fila(monitor, i)) return false;
        uint8_t* fd = dib.Fila(i);
        for (int j = 0; j < n; ++j) {
            int sx, sy;
            // The mapping runs backwards, from each target cell (j, i) to its source. With n = 3
            // and row 0 as the top, 'E' fills (0, 0) from (0, 2), the bottom left corner, a
            // clockwise quarter turn. 'S' is a half turn, 'W' a counterclockwise quarter, and
            // other letters copy straight.
            switch (direccion) {
                case 'E': sx = i; sy = n - 1 - j; break;
                case 'S': sx = n - 1 - j; sy = n - 1 - i; break;
                case 'W': sx = n - 1 - i; sy = j; break;
                default: sx = j; sy = i; break;
            }
            if (b >= 8) {
                std::memcpy(fd + int64_t(j) * bytes, Fila(sy) + int64_t(sx) * bytes, static_cast<size_t>(bytes));
                if (plano) dib.alphas[int64_t(i) * fila_alphas + j] = alphas[int64_t(sy) * fila_alphas + sx];
            } else {
                dib.SetPixel(j, i, GetPixelIndex(sx, sy));
            }
        }
    }
    return true;
}

void TDibIG::SetYDirection(bool bottom_up, int alto) {
    // A nonzero alto replaces the height in this test only. The new picture is created with the
    // opposite sign of the current height.
    int h = alto != 0 ? alto : Height();
    if ((h > 0) == bottom_up || !GetBits()) return;
    TDibIG nuevo;
    if (!nuevo.Crea(Width(), -Height(), Bits_Per_Pixel(), GetNumColorsPallete(), GetPallete())) return;
    int n = AHeight();
    int fila = ScanBytes(Width(), Bits_Per_Pixel());
    // Changing the sign of the height alone would turn the picture upside down, so the rows are
    // reversed as well: of 4 rows, row 0 takes row 3.
    for (int y = 0; y < n; ++y) std::memcpy(nuevo.Fila(y), Fila(n - 1 - y), static_cast<size_t>(fila));
    // The transparency plane follows its rows.
    if (alphas) {
        nuevo.CreaAlphaBuffer();
        int fa = BytesFilaAlphas();
        if (nuevo.alphas)
            for (int y = 0; y < n; ++y)
                std::memcpy(nuevo.alphas + int64_t(y) * fa, alphas + int64_t(n - 1 - y) * fa, static_cast<size_t>(fa));
    }
    Swap(nuevo);
    // The picture is the same: its texture and what it asks of one stay with it (the old storage
    // must not take the texture name away and queue it for deletion).
    std::swap(textura, nuevo.textura);
    std::swap(textura_hook, nuevo.textura_hook);
    std::swap(textura_alpha, nuevo.textura_alpha);
    std::swap(pide_textura_alpha, nuevo.pide_textura_alpha);
}

// Crops or extends without scaling: the overlapping part of the stored rows is copied from the
// start of the storage. Only the absolute height is compared, so a call that differs just in the
// sign of alto changes nothing.
void TDibIG::Resize(int ancho, int alto) {
    int h = alto < 0 ? -alto : alto;
    if (Width() == ancho && AHeight() == h) return;
    if (!GetBits()) return;
    TDibIG nuevo;
    if (!nuevo.Crea(ancho, -h, Bits_Per_Pixel(), GetNumColorsPallete(), GetPallete())) return;
    int filas = AHeight() < h ? AHeight() : h;
    int64_t fila_vieja = LineSizeBytes();
    int64_t fila_nueva = nuevo.LineSizeBytes();
    int64_t bytes = fila_vieja < fila_nueva ? fila_vieja : fila_nueva;
    const uint8_t* s = GetBits();
    uint8_t* d = nuevo.GetBits();
    for (int y = 0; y < filas; ++y) {
        // Stops before a row would be read beyond the bytes reserved for the old picture.
        if (y * fila_vieja + bytes > Bytes_Reservados()) break;
        std::memcpy(d + y * fila_nueva, s + y * fila_vieja, static_cast<size_t>(bytes));
    }
    // The transparency plane keeps its overlap; new pixels of the plane are opaque.
    if (alphas && nuevo.Bits_Per_Pixel() == 16) {
        nuevo.CreaAlphaBuffer();
        if (nuevo.alphas) {
            // The plane of a 16-bit picture holds transparency, so 0 is opaque and 255 fully
            // transparent. It has one byte for every two bytes of pixels, hence half of BitsSize.
            std::memset(nuevo.alphas, 0, static_cast<size_t>(nuevo.BitsSize() / 2));
            int fa = BytesFilaAlphas();
            int fb = nuevo.BytesFilaAlphas();
            int n = fa < fb ? fa : fb;
            for (int y = 0; y < filas; ++y)
                std::memcpy(nuevo.alphas + int64_t(y) * fb, alphas + int64_t(y) * fa, static_cast<size_t>(n));
        }
    }
    Swap(nuevo);
}

// The result's depth depends on where transparency lives: 32 bits keeps its fourth byte, 16 bits
// with a plane stays at 16 and copies the plane, and everything else becomes 8 bits with a grey
// palette.
bool TDibIG::ConvertDIB_Grises(TDibIG& dib) const {
    if (!GetBits() || &dib == this) return false;
    int w = Width();
    int h = AHeight();
    int b = Bits_Per_Pixel();
    dib.Deletea();
    if (b == 32) {
        if (!dib.Crea(w, Height(), 32)) return false;
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = Fila(y);
            uint8_t* d = dib.Fila(y);
            for (int x = 0; x < w; ++x, s += 4, d += 4) {
                // The word read from memory has blue in its low byte: the weights fall as stored.
                uint8_t g = static_cast<uint8_t>(TColorIG(s[0], s[1], s[2]).MediaGris());
                d[0] = d[1] = d[2] = g;
                d[3] = s[3];
            }
        }
        return true;
    }
    if (b == 16 && alphas) {
        if (!dib.Crea(w, Height(), 16, 0, nullptr, true)) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int g = GetPixel(x, y).MediaGris();
                dib.SetPixel(x, y, TColorIG(g, g, g), -1);
            }
        dib.CreaAlphaBuffer();
        if (dib.alphas) std::memcpy(dib.alphas, alphas, static_cast<size_t>(BitsSize() / 2));
        return true;
    }
    uint32_t grises[256];
    // Entry i is the grey of level i, so the value written to each pixel is both its index and its
    // brightness: 200 selects 0xC8C8C8.
    for (uint32_t i = 0; i < 256; ++i) grises[i] = i * 0x010101u;
    if (!dib.Crea(w, Height(), 8, 256, grises)) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* d = dib.Fila(y);
        for (int x = 0; x < w; ++x) d[x] = static_cast<uint8_t>(GetPixel(x, y).MediaGris());
    }
    return true;
}

bool TDibIG::ConvertDIB_Grises() {
    if (!GetBits()) return false;
    if (Bits_Per_Pixel() == 32) {
        for (int y = 0; y < AHeight(); ++y) {
            uint8_t* f = Fila(y);
            for (int x = 0; x < Width(); ++x, f += 4) {
                uint8_t g = static_cast<uint8_t>(TColorIG(f[0], f[1], f[2]).MediaGris());
                f[0] = f[1] = f[2] = g;
            }
        }
        return true;
    }
    TDibIG gris;
    // The grey copy is built apart and swapped in only when complete, so a failure leaves this
    // picture as it was. The 32-bit case above needs no copy, as its depth doesn't change.
    if (!ConvertDIB_Grises(gris)) return false;
    Swap(gris);
    return true;
}

void TDibIG::Aplica_Filtro(const std::shared_ptr<TFiltroDib>& filtro) {
    // A plain bitmap has no neighbours and no cell transform: filters that need them pass it by.
    if (!filtro || !GetBits() || filtro->Necesita_Vecinas(1) || filtro->Necesita_Transformacion(1)) return;
    TDibIG filtrado;
    // The filter writes to a separate picture, which replaces this one only if it reports success
    // and really has pixels.
    if (filtro->Aplica(*this, filtrado, nullptr, 1.0, nullptr, 1, nullptr) && filtrado.GetBits()) Swap(filtrado);
}

void TDibIG::SetTransparentColor(TParansTransparentColor& t) {
    if (!GetBits() || (Bits_Per_Pixel() == 16 && alphas)) return;
    ConvertDIB_Bits(32, 565);
    if (Bits_Per_Pixel() != 32) return;
    TColorIG clave = t.color;
    // Pixel words have blue in the low byte, while the colour value has red there. Pure red,
    // 0x0000FF, becomes 0xFF0000. The exchange also clears the alpha, which a tolerance of 0 needs
    // because it compares whole words.
    clave.Invierte_Rojo_Azul();
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* f = Fila(y);
        for (int x = 0; x < Width(); ++x, f += 4) {
            uint32_t v;
            std::memcpy(&v, f, 4);
            if (Compara_Colores(TColorIG(v & 0xFFFFFFu), clave, t.tolerancia)) v = 0x00FFFFFFu;
            else v |= 0xFF000000u;
            std::memcpy(f, &v, 4);
        }
    }
}

bool TDibIG::ConvertDIB_Alpha_conColTransp(TColorIG color, int alpha) {
    if (!GetBits()) return false;
    if (Bits_Per_Pixel() == 24) ConvertDIB_24_32(0);
    if (Bits_Per_Pixel() != 32) return false;
    uint32_t clave = color.Col24inv();
    uint8_t a = static_cast<uint8_t>(alpha);
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* f = Fila(y);
        for (int x = 0; x < Width(); ++x, f += 4) {
            uint32_t v;
            std::memcpy(&v, f, 4);
            // The whole word is compared and clave has a zero top byte, so a pixel counts as the
            // key only if its fourth byte is already 0, and it keeps that 0. For pure red,
            // 0x00FF0000 stays as it is and 0x80FF0000 gets the new alpha.
            if (v != clave) f[3] = a;
        }
    }
    return true;
}

bool TDibIG::Crea_Alphas_RightBottom(int limite) {
    if (limite < 0) limite = 64;
    if (!GetBits() || Tiene_Alphas() || Width() > limite) return false;
    ConvertDIB_Bits(24, 565);
    // The background is sampled before SetYDirection, which may reverse the rows and leave another
    // corner at this position.
    TColorIG fondo = GetPixel(Width() - 1, AHeight() - 1);
    if (Bits_Per_Pixel() != 24) return false;
    SetYDirection(false);
    return ConvertDIB_Alpha_conColTransp(fondo, 255);
}

// Turns the red of a 16-bit picture into its transparency plane and replaces every pixel with the
// base colour, darkened to match. The former colours are lost.
void TDibIG::CreaAlphaCanalRojo(int desplaza, const TColorIG* color) {
    if (Bits_Per_Pixel() != 16 || !GetBits()) return;
    CreaAlphaBuffer();
    if (!alphas) return;
    TColorIG base = color ? *color : TColoresIG::F_Black();
    int fa = BytesFilaAlphas();
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* f = Fila(y);
        uint8_t* t = alphas + int64_t(y) * fa;
        for (int x = 0; x < Width(); ++x) {
            uint16_t v = static_cast<uint16_t>(f[2 * x] | (f[2 * x + 1] << 8));
            int r = (v >> 11) << 3;
            int b = (v & 31) << 3;
            // Red counts only where it exceeds blue, so greys stay opaque. The 5-bit channel tops
            // out at 248, which is raised to 255 so that full red becomes fully transparent;
            // 0x8000 gives r = 128 and a = 128.
            int a = r <= b ? 0 : (r > 240 ? 255 : r);
            if (desplaza > 0) {
                a += desplaza;
                if (a > 255) a = 255;
            }
            t[x] = static_cast<uint8_t>(a);
            TColorIG c = base;
            // The stored colour is already multiplied by its opacity: with a = 128 a white base
            // drops to about half, and with a = 255 it becomes black.
            c.MultiplicaPor(1.0f - static_cast<float>(a) / 255.0f);
            uint16_t p = c.Col16bits_565();
            f[2 * x] = static_cast<uint8_t>(p);
            f[2 * x + 1] = static_cast<uint8_t>(p >> 8);
        }
    }
}
