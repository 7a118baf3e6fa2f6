// Depth conversions of TDibIG and the pre-multiplication of colours by their alpha or opacity.
// Each conversion builds the new storage (memory mode, same signed height) row by row from the old
// rows and swaps it in.
#include <cstdlib>
#include <cstring>

#include "graphics/bitmaps/dib_ig.h"

namespace {

// The low byte comes first, so the result does not depend on the machine's byte order and p needs
// no alignment.
inline uint16_t Lee16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void Pon16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Channels of a 16-bit pixel as 8-bit values (low bits 0).
inline void Decodifica16(uint16_t v, int formato, int& r, int& g, int& b) {
    // A format other than 555 takes the 565 branch. Each field moves to the top of its byte with
    // zeros below, so 0xFFFF in 565 gives red 248, green 252 and blue 248, not 255. Red needs no
    // mask there because the shift leaves just the upper five bits of the 16.
    b = (v & 31) << 3;
    if (formato == 555) {
        g = ((v >> 5) & 31) << 3;
        r = ((v >> 10) & 31) << 3;
    } else {
        g = ((v >> 5) & 63) << 2;
        r = (v >> 11) << 3;
    }
}

// Low bits are cut, not rounded. Channels must lie in 0 to 255: a larger green or blue would spill
// into the field above it. In 565, red 255, green 128 and blue 8 give 0xF800 | 0x0400 | 0x0001 =
// 0xFC01.
inline uint16_t Codifica16(int r, int g, int b, int formato) {
    if (formato == 555) return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g >> 3) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g >> 2) << 5) | (b >> 3));
}

// Undoes the pre-multiplication of a channel by an opacity of 1 to 254; clamps instead of wrapping.
inline int Despremultiplica(int c, int opacidad) {
    // The opacity must not be 0, as it is the divisor; callers test for that first. With opacity
    // 128 a channel of 100 becomes 200, while 200 would become 400 and is held at 255. Opacity 255
    // leaves a channel as it was.
    int v = (c * 256) / opacidad;
    return v > 255 ? 255 : v;
}

}  // namespace

// The alpha plane plays no part here: the colours are widened as stored. Nothing in this bitmap
// changes before the swap, so a false return leaves it as it was.
bool TDibIG::ConvertDIB_16_24(int formato) {
    if (Bits_Per_Pixel() != 16 || !GetBits()) return false;
    int w = Width();
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 24)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        uint8_t* d = nuevo.Fila(y);
        for (int x = 0; x < w; ++x, s += 2, d += 3) {
            int r, g, b;
            Decodifica16(Lee16(s), formato, r, g, b);
            d[0] = static_cast<uint8_t>(b);
            d[1] = static_cast<uint8_t>(g);
            d[2] = static_cast<uint8_t>(r);
        }
    }
    Swap(nuevo);
    return true;
}

bool TDibIG::ConvertDIB_16_32(int formato) {
    if (Bits_Per_Pixel() != 16 || !GetBits()) return false;
    int w = Width();
    int fila_alphas = BytesFilaAlphas();
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 32)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        // The plane holds one transparency byte per pixel, 0 being opaque, in rows of its own
        // length. Without a plane each pixel counts as opaque. The 64-bit product keeps the offset
        // of a late row from overflowing an int.
        const uint8_t* t = alphas ? alphas + int64_t(y) * fila_alphas : nullptr;
        uint8_t* d = nuevo.Fila(y);
        for (int x = 0; x < w; ++x, s += 2, d += 4) {
            int r, g, b;
            Decodifica16(Lee16(s), formato, r, g, b);
            int transp = t ? t[x] : 0;
            int opacidad = 255 - transp;
            // Transparency 255 means opacity 0, which cannot be a divisor, so such a pixel keeps
            // its decoded colour and gets alpha 0. Otherwise the multiplication is undone:
            // transparency 127 gives opacity 128, and a channel of 96 becomes 192.
            if (transp != 255) {
                r = Despremultiplica(r, opacidad);
                g = Despremultiplica(g, opacidad);
                b = Despremultiplica(b, opacidad);
            }
            d[0] = static_cast<uint8_t>(b);
            d[1] = static_cast<uint8_t>(g);
            d[2] = static_cast<uint8_t>(r);
            d[3] = static_cast<uint8_t>(opacidad);
        }
    }
    Swap(nuevo);  // the plane leaves with the old storage
    return true;
}

bool TDibIG::ConvertDIB_16_32b(TDibIG& otro, int) const {
    // The source stays untouched, so it cannot also be the target: Deletea on the target would
    // take away the rows still to be read.
    if (Bits_Per_Pixel() != 16 || !GetBits() || &otro == this) return false;
    int w = Width();
    // The other is made anew unless it already is a 32-bit picture of this size.
    if (otro.Bits_Per_Pixel() != 32 || otro.Width() != w || otro.AHeight() != AHeight() || !otro.GetBits()) {
        otro.Deletea();
        if (!otro.Crea(w, Height(), 32)) return false;
    }
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        uint8_t* d = otro.Fila(y);
        for (int x = 0; x < w; ++x, s += 2, d += 4) {
            int r, g, b;
            // The pixels are read as 565 whatever format the caller passes.
            Decodifica16(Lee16(s), 565, r, g, b);
            d[0] = static_cast<uint8_t>(b);
            d[1] = static_cast<uint8_t>(g);
            d[2] = static_cast<uint8_t>(r);
            // The fourth byte is 0 for each pixel and the alpha plane is not consulted, unlike
            // ConvertDIB_16_32, which stores the opacity here.
            d[3] = 0;
        }
    }
    return true;
}

bool TDibIG::ConvertDIB_24_16(int formato) {
    if (Bits_Per_Pixel() != 24 || !GetBits()) return false;
    int w = Width();
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 16)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        uint8_t* d = nuevo.Fila(y);
        // Bytes in a 24-bit pixel run blue, green, red, hence the reversed indices. The low two or
        // three bits of each channel are lost, so going to 16 bits and back does not restore the
        // colours.
        for (int x = 0; x < w; ++x, s += 3, d += 2) Pon16(d, Codifica16(s[2], s[1], s[0], formato));
    }
    Swap(nuevo);
    return true;
}

bool TDibIG::ConvertDIB_24_32(int alpha) {
    if (Bits_Per_Pixel() != 24 || !GetBits()) return false;
    int w = Width();
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 32)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        uint8_t* d = nuevo.Fila(y);
        for (int x = 0; x < w; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            // Each pixel gets the same alpha, of which the low 8 bits are kept; ConvertDIB_Bits
            // passes 255 for an opaque picture.
            d[3] = static_cast<uint8_t>(alpha);
        }
    }
    Swap(nuevo);
    return true;
}

bool TDibIG::ConvertDIB_32_16(int formato, TColorIG) {
    if (Bits_Per_Pixel() != 32 || !GetBits()) return false;
    int w = Width();
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 16)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        uint8_t* d = nuevo.Fila(y);
        // The fourth byte of the source is dropped and no plane is made for it.
        // ConvertDIB_16xAlpha is the conversion that keeps the transparency.
        for (int x = 0; x < w; ++x, s += 4, d += 2) Pon16(d, Codifica16(s[2], s[1], s[0], formato));
    }
    Swap(nuevo);
    return true;
}

bool TDibIG::ConvertDIB_32_24(const TColorIG* fondo) {
    if (Bits_Per_Pixel() != 32 || !GetBits()) return false;
    int w = Width();
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 24)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        const uint8_t* s = Fila(y);
        uint8_t* d = nuevo.Fila(y);
        for (int x = 0; x < w; ++x, s += 4, d += 3) {
            // With no background the colours are copied as they are and the alpha is dropped,
            // without any blending.
            if (!fondo) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            int a = s[3];
            // The two weights add up to 256, so the shift divides by their sum and the result fits
            // a byte. With alpha 128, a channel of 200 over a background of 100 gives (25600 +
            // 12800) >> 8 = 150. Alpha 0 gives the background exactly. The source colour is
            // weighted here, so it is taken as not yet multiplied.
            d[0] = static_cast<uint8_t>((a * s[0] + (256 - a) * fondo->Blue()) >> 8);
            d[1] = static_cast<uint8_t>((a * s[1] + (256 - a) * fondo->Green()) >> 8);
            d[2] = static_cast<uint8_t>((a * s[2] + (256 - a) * fondo->Red()) >> 8);
        }
    }
    Swap(nuevo);
    return true;
}

bool TDibIG::ConvierteDIB_Pal_24o16(TDibIG& destino, int bits, int formato) const {
    int b = Bits_Per_Pixel();
    // The target is emptied before the rows are read, which is why it must be another object. A
    // failure of Crea therefore leaves the target without its former picture, while the source is
    // unchanged.
    if (b < 1 || b > 8 || !GetBits() || (bits != 16 && bits != 24) || &destino == this) return false;
    int w = Width();
    destino.Deletea();
    if (!destino.Crea(w, Height(), bits)) return false;
    const uint32_t* pal = GetPallete();
    // No palette, or a count of 0 or less, gives n = 0. The index test then fails for each pixel
    // and the whole picture comes out black.
    uint32_t n = pal ? static_cast<uint32_t>(GetNumColorsPallete() > 0 ? GetNumColorsPallete() : 0) : 0;
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* d = destino.Fila(y);
        for (int x = 0; x < w; ++x) {
            uint32_t i = GetPixelIndex(x, y);
            uint32_t e = i < n ? pal[i] : 0;  // an index past the palette reads as black
            if (bits == 24) {
                // A palette entry holds blue in its low byte, then green, then red: 0x00FF8000 is
                // written as the bytes 0, 128, 255.
                d[3 * x] = static_cast<uint8_t>(e);
                d[3 * x + 1] = static_cast<uint8_t>(e >> 8);
                d[3 * x + 2] = static_cast<uint8_t>(e >> 16);
            } else {
                // The colour class has red in the low place, the reverse of a palette entry, so
                // the two must be exchanged before the 16-bit value is asked for.
                TColorIG c(e);
                c.Invierte_Rojo_Azul();
                Pon16(d + 2 * x, c.Col16bits(formato));
            }
        }
    }
    return true;
}

bool TDibIG::ConvierteDIB_Pal_32(int alpha) {
    if (!GetBits() || Bits_Per_Pixel() < 1) return false;
    int w = Width();
    // Just the 8-bit depth looks its colours up in the palette here. Other depths go pixel by
    // pixel through GetPixel, which makes them independent of how the pixels are packed.
    bool ocho = Bits_Per_Pixel() == 8;
    const uint32_t* pal = GetPallete();
    uint32_t n = pal ? static_cast<uint32_t>(GetNumColorsPallete() > 0 ? GetNumColorsPallete() : 0) : 0;
    // The mask comes before the shift, so an alpha beyond 255 cannot reach other bits, and the
    // unsigned type keeps 255 << 24 well defined.
    uint32_t a = static_cast<uint32_t>(alpha & 0xFF) << 24;
    TDibIG nuevo;
    if (!nuevo.Crea(w, Height(), 32)) return false;
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* d = nuevo.Fila(y);
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            if (ocho) {
                uint32_t i = GetPixelIndex(x, y);
                v = i < n ? pal[i] : 0;
            } else {
                v = GetPixel(x, y).Col24inv();  // blue, green, red in byte order
            }
            // The top byte of the entry is cleared first; otherwise leftover bits there would be
            // mixed into the alpha by the OR.
            v = (v & 0xFFFFFFu) | a;
            std::memcpy(d + 4 * x, &v, 4);
        }
    }
    Swap(nuevo);
    return true;
}

bool TDibIG::ConvertDIB_Bits(int bits, int formato) {
    // The lock must allow the same thread to enter again: the overload that fills another bitmap
    // and ConvertDIB_16xAlpha both call this method while they hold it.
    TCriticalSectionKVXEntra entra(Cerrojo_Global_Dibs());
    int b = Bits_Per_Pixel();
    if (!GetBits()) return false;
    if (formato == -1) formato = 565;
    if (b == bits) {
        // Asking for 555 at an unchanged depth repacks the rows in place. They are taken to be 565
        // on entry, which is not tested here.
        if (b == 16 && mem_ && formato == 555) {
            for (int y = 0; y < AHeight(); ++y) {
                uint8_t* f = Fila(y);
                for (int x = 0; x < Width(); ++x) {
                    uint16_t v = Lee16(f + 2 * x);
                    // Blue stays, while red and green move down one bit and the lowest green bit
                    // is dropped. Full green 0x07E0 (63) becomes 0x03E0 (31), and 0xFFFF becomes
                    // 0x7FFF.
                    Pon16(f + 2 * x, static_cast<uint16_t>((v & 31) | ((v >> 1) & 0x7FE0)));
                }
            }
        }
        return true;
    }
    if (b >= 1 && b <= 8) {
        if (bits == 16 || bits == 24) {
            // The palette conversion writes to a separate bitmap, so this one is replaced only
            // once the conversion has succeeded.
            TDibIG nuevo;
            if (!ConvierteDIB_Pal_24o16(nuevo, bits, formato)) return false;
            Swap(nuevo);
            return true;
        }
        if (bits == 32) return ConvierteDIB_Pal_32(255);
        return false;
    }
    if (b == 16) {
        if (bits == 24) return ConvertDIB_16_24(formato);
        if (bits == 32) return ConvertDIB_16_32(formato);
    } else if (b == 24) {
        if (bits == 16) return ConvertDIB_24_16(formato);
        if (bits == 32) return ConvertDIB_24_32(255);
    } else if (b == 32) {
        if (bits == 16) return ConvertDIB_32_16(formato);
        if (bits == 24) return ConvertDIB_32_24(nullptr);
    }
    // Pairs with no conversion end here with the bitmap unchanged, for example 24 bits to 8.
    return false;
}

bool TDibIG::ConvertDIB_Bits(int bits, TDibIG& otro) const {
    TCriticalSectionKVXEntra entra(Cerrojo_Global_Dibs());
    if (&otro == this || !GetBits()) return false;
    int b = Bits_Per_Pixel();
    if (b == bits) return otro.Asigna(*this);
    // These two cases write straight to the target and spare a copy at the old depth. The 16 to 32
    // case leaves alpha 0 in the target, where the in-place conversion would leave the opacity.
    if (b <= 8 && (bits == 16 || bits == 24)) return ConvierteDIB_Pal_24o16(otro, bits, 565);
    if (b == 16 && bits == 32) return ConvertDIB_16_32b(otro, 565);
    // The remaining pairs copy first and convert the copy in place. If that second step fails, the
    // target is left holding the picture at its old depth.
    if (!otro.Asigna(*this)) return false;
    return otro.ConvertDIB_Bits(bits, 565);
}

void TDibIG::Invierte_Rojo_Azul() {
    int b = Bits_Per_Pixel();
    if ((b != 24 && b != 32) || !GetBits()) return;
    int paso = b / 8;
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* f = Fila(y);
        // The alpha of a 32-bit pixel stays in place, and a second call restores the first order.
        for (int x = 0; x < Width(); ++x, f += paso) std::swap(f[0], f[2]);
    }
}

void TDibIG::Set_PreMultiplied(bool) {
    // The flag keeps the work from being done twice, which would darken the picture again. It is
    // also set for depths where no pixel is touched, so it records the call and not that pixels
    // changed.
    if (premultiplicado) return;
    int b = Bits_Per_Pixel();
    if (GetBits() && b == 32) {
        for (int y = 0; y < AHeight(); ++y) {
            uint8_t* f = Fila(y);
            for (int x = 0; x < Width(); ++x, f += 4) {
                uint32_t a = f[3];
                // Opaque pixels must be skipped, because the shift divides by 256 and not 255: a
                // channel of 255 would drop to 254. With alpha 128, a channel of 200 becomes 100.
                if (a == 255) continue;
                f[0] = static_cast<uint8_t>((f[0] * a) >> 8);
                f[1] = static_cast<uint8_t>((f[1] * a) >> 8);
                f[2] = static_cast<uint8_t>((f[2] * a) >> 8);
            }
        }
    } else if (GetBits() && b == 16 && alphas) {
        int fila_alphas = BytesFilaAlphas();
        for (int y = 0; y < AHeight(); ++y) {
            uint8_t* f = Fila(y);
            const uint8_t* t = alphas + int64_t(y) * fila_alphas;
            for (int x = 0; x < Width(); ++x) {
                uint32_t o = 255u - t[x];
                uint32_t v = Lee16(f + 2 * x);
                if (o == 255 || v == 0) continue;
                // The field is scaled where it stands, and the mask removes the fraction that
                // falls into the field below. Full red 0xF800 at opacity 128 gives 0x7C00, masked
                // to 0x7800, which is 15 of 31.
                uint32_t r = (((v & 0xF800) * o) >> 8) & 0xF800;
                uint32_t g = (((v & 0x07E0) * o) >> 8) & 0x07E0;
                uint32_t bl = (((v & 0x001F) * o) >> 8) & 0x001F;
                Pon16(f + 2 * x, static_cast<uint16_t>(r | g | bl));
            }
        }
    }
    premultiplicado = true;
}

void TDibIG::Cancel_PreMultiplied() {
    if (!premultiplicado) return;
    int b = Bits_Per_Pixel();
    if (GetBits() && b == 32) {
        for (int y = 0; y < AHeight(); ++y) {
            uint8_t* f = Fila(y);
            for (int x = 0; x < Width(); ++x, f += 4) {
                // The pixel read as a colour word: blue in the red place, which the rule treats alike.
                uint32_t v;
                std::memcpy(&v, f, 4);
                TColorIG c(v);
                c.Cancel_Premultiplied();
                v = c.Palabra();
                std::memcpy(f, &v, 4);
            }
        }
    } else if (GetBits() && b == 16 && alphas) {
        int fila_alphas = BytesFilaAlphas();
        for (int y = 0; y < AHeight(); ++y) {
            uint8_t* f = Fila(y);
            const uint8_t* t = alphas + int64_t(y) * fila_alphas;
            for (int x = 0; x < Width(); ++x) {
                int o = 255 - t[x];
                // Opacity 0 would divide by zero, and the colour cannot be recovered from it
                // anyway, so the pixel stays as stored.
                if (o < 1) continue;
                uint32_t v = Lee16(f + 2 * x);
                // Fields clamp at their full value rather than wrapping into their neighbours.
                uint32_t r = ((v >> 11) * 256u) / static_cast<uint32_t>(o);
                uint32_t g = (((v >> 5) & 63) * 256u) / static_cast<uint32_t>(o);
                uint32_t bl = ((v & 31) * 256u) / static_cast<uint32_t>(o);
                if (r > 31) r = 31;
                if (g > 63) g = 63;
                if (bl > 31) bl = 31;
                Pon16(f + 2 * x, static_cast<uint16_t>((r << 11) | (g << 5) | bl));
            }
        }
    }
    premultiplicado = false;
}

bool TDibIG::ConvertDIB_16xAlpha(bool premultiplica) {
    TCriticalSectionKVXEntra entra(Cerrojo_Global_Dibs());
    if (!GetBits()) return false;
    int b = Bits_Per_Pixel();
    if (b == 16 && alphas) {
        // The picture already has the wanted layout, so only the state of multiplication is
        // brought into line; both calls do nothing when it already matches.
        if (premultiplica) Set_PreMultiplied();
        else Cancel_PreMultiplied();
        return true;
    }
    if (b == 32) {
        // Multiplying is done in the same pass as the packing: each pixel is read once.
        bool multiplica = premultiplica && !premultiplicado;
        // This divides the 32-bit pixels before packing, while they still have 8 bits per channel
        // and lose less. It works on this bitmap itself, so the change remains even if the
        // allocation below fails.
        if (!premultiplica) Cancel_PreMultiplied();
        int w = Width();
        TDibIG nuevo;
        if (!nuevo.Crea(w, Height(), 16)) return false;
        nuevo.CreaAlphaBuffer();
        if (!nuevo.alphas) return false;
        int fila_alphas = nuevo.BytesFilaAlphas();
        for (int y = 0; y < AHeight(); ++y) {
            const uint8_t* s = Fila(y);
            uint8_t* d = nuevo.Fila(y);
            uint8_t* t = nuevo.alphas + int64_t(y) * fila_alphas;
            for (int x = 0; x < w; ++x, s += 4, d += 2) {
                uint32_t a = s[3];
                uint32_t bl = s[0], g = s[1], r = s[2];
                if (multiplica && a != 255) {
                    bl = (bl * a) >> 8;
                    g = (g * a) >> 8;
                    r = (r * a) >> 8;
                }
                Pon16(d, Codifica16(static_cast<int>(r), static_cast<int>(g), static_cast<int>(bl), 565));
                // The plane stores transparency, the complement of alpha: 200 is kept as 55, and
                // ConvertDIB_16_32 turns 55 back into 200.
                t[x] = static_cast<uint8_t>(255 - a);
            }
        }
        Swap(nuevo);
        // Set after the swap, on the object that now holds the multiplied rows.
        if (premultiplica) premultiplicado = true;
        return true;
    }
    // Other depths have no alpha to carry over, so the result is plain 565 without a new plane.
    return ConvertDIB_Bits(16, 565);
}
