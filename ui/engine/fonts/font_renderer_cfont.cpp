/*
 * Reads a bitmap font file and lays out, measures and draws text with it. The constructor parses
 * the tables of heights, ranges and glyphs but leaves the pixel blocks packed; a block is read
 * from the file again and unpacked when one of its characters is looked up, and then stays in
 * memory. Measuring and drawing both pick a height and run the same layout through a small glyph
 * adapter; drawing then walks the laid-out text and blits glyph by glyph.
 */
#include "ui/engine/fonts/font_renderer_cfont.h"

#include <algorithm>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/files/zip_utils.h"
#include "graphics/dc/idc.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

constexpr char kTrailer[] = "CFONTEND";
constexpr size_t kBytesRange = 4 + 1 + 256 * 8 + 4 + 4;  // without the packed image
// Deflate never shrinks data by more than about 1032 to 1: a larger unpacked size is a lie.
constexpr int64_t kRazonInflado = 1032;

// Reads little-endian values from a buffer, failing once the bytes run out.
class TLector {
  public:
    TLector(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    size_t Quedan() const { return n_ - p_; }
    size_t Pos() const { return p_; }
    // Comparing with Quedan keeps p_ from passing n_, so the subtraction there never wraps; a
    // failed read leaves the position and the output untouched.
    bool Bytes(void* out, size_t k) {
        if (k > Quedan()) return false;
        std::memcpy(out, d_ + p_, k);
        p_ += k;
        return true;
    }
    bool Salta(size_t k) {
        if (k > Quedan()) return false;
        p_ += k;
        return true;
    }
    bool I32(int32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                 uint32_t(b[3]) << 24);
        return true;
    }
    bool I16(int16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = static_cast<int16_t>(uint16_t(b[0] | b[1] << 8));
        return true;
    }
    bool I8(int8_t& v) { return Bytes(&v, 1); }
    bool B(bool& v) {
        uint8_t b;
        if (!Bytes(&b, 1)) return false;
        v = b != 0;
        return true;
    }

  private:
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

// The whole file, or false.
bool Lee_Fichero(const DString& nombre, std::vector<uint8_t>& datos) {
    TFicheroKVX f;
    if (!f.Abre(nombre.c_str(), 17)) return false;
    const uint32_t n = f.FileSize();
    datos.resize(n);
    const bool ok = n == 0 || f.LeeTokenBin(datos.data(), static_cast<int>(n));
    f.Cierra();
    return ok;
}

// The same file name in the folder "base" beside the file's folder.
DString En_Carpeta_Base(const DString& fichero) {
    TStringNomFitx n(fichero);
    TStringNomFitx r(n.Obten_Carpeta().d_str());
    r.Set_nom_total(DString(n.Obten_Carpeta().d_str()) + "../base/" + n.nom_fitx_ext());
    return r.d_str();
}

// The file name with its extension cut at the first dot.
DString Cara_De(const DString& fichero) {
    DString hoja(TStringNomFitx(fichero).nom_fitx_ext());
    const int k = hoja.strchr(0, '.');
    return k < 0 ? hoja : hoja.SubString(0, k);
}

// Lays a text out on one height of the font.
class TGlifosCFONT : public TLayoutGlifos {
  public:
    TGlifosCFONT(TPDAUIEngineFontRendererCFONT& f, TPDAUIEngineFontRendererCFONT::Height& h, bool bold,
                 int size)
        : f_(f), h_(h), bold_(bold), size_(size) {}
    // Looking a character up may load its block. False means that no range holds it or its image
    // did not load. On success the width is kept in ancho_, which Kerning reads, so Kerning has to
    // follow the Glifo call for the same character.
    bool Glifo(char16_t c, int& avance, int& desborde, int& izquierda) override {
        TPDAUIEngineFontRendererCFONT::Range* r = f_.BuscaRange(h_, c, bold_);
        if (!r || !r->image) return false;
        const auto& g = r->glyphs[c - r->firstCode];
        ancho_ = g.w;
        avance = desborde = g.Avance();
        izquierda = 0;
        return true;
    }
    void Kerning(char16_t p, char16_t c, int, int& x) override {
        TPDAUIEngineFontRendererCFONT::ApplyKerning(p, c, ancho_, x);
    }
    int AltoLinea() override { return h_.pixelHeight; }
    // The same width as the crossed box DrawText paints for such a character.
    int AnchoAusente() override { return size_ / 2; }
    int AnchoPuntos() override {
        DUString t("...");
        TGlifosCFONT g(f_, h_, bold_, size_);
        TParametrosLayout p;
        p.ancho_max = 999;
        return Layout_Texto(t, p, g, nullptr).width;
    }

  private:
    TPDAUIEngineFontRendererCFONT& f_;
    TPDAUIEngineFontRendererCFONT::Height& h_;
    bool bold_;
    int size_;
    int ancho_ = 0;
};

}  // namespace

TPDAUIEngineFontRendererCFONT::TPDAUIEngineFontRendererCFONT(const DString& fichero, const DString& carpeta)
    : carpeta_(carpeta) {
    heights_.reserve(10);
    std::vector<uint8_t> datos;
    DString nombre(fichero);
    bool abierto = Lee_Fichero(nombre, datos);
    if (!abierto) {
        nombre = En_Carpeta_Base(fichero);
        abierto = Lee_Fichero(nombre, datos);
    }
    faceName = Cara_De(fichero);
    if (!abierto) return;
    // LoadRangeBitmap opens this path later, so it has to name the file that was really read,
    // which may be the one in the base folder.
    filePath = nombre;
    loaded = Lee(datos.data(), datos.size());
    if (!loaded) heights_.clear();
    fileList.emplace_back(TStringNomFitx(nombre).nom_fitx_ext());
}

// Expected order: five skipped bytes, a flag, the number of heights; per height its pixel height
// and number of ranges; per range the first code, the bold flag, 256 glyph records of 8 bytes,
// both image sizes and the packed image. Returns false at the first value that does not fit,
// possibly with some heights already added, which the constructor then clears.
bool TPDAUIEngineFontRendererCFONT::Lee(const uint8_t* datos, size_t n) {
    TLector l(datos, n);
    int32_t H = 0;
    if (!l.Salta(5) || !l.B(flag_) || !l.I32(H)) return false;
    // Each height takes at least its two counts, and the trailer follows them all.
    if (H < 0 || static_cast<uint64_t>(H) * 8 + 8 > l.Quedan()) return false;
    for (int32_t k = 0; k < H; ++k) {
        auto h = std::make_unique<Height>();
        int32_t R = 0;
        if (!l.I32(h->pixelHeight) || !l.I32(R)) return false;
        // The product is taken in 64 bits and tested before the reserve, so a wrong count cannot
        // ask for a huge allocation.
        if (R < 0 || static_cast<uint64_t>(R) * kBytesRange > l.Quedan()) return false;
        h->ranges.reserve(std::max<size_t>(10, size_t(R)));
        for (int32_t j = 0; j < R; ++j) {
            auto r = std::make_unique<Range>();
            if (!l.I32(r->firstCode) || !l.B(r->bold)) return false;
            for (Glyph& g : r->glyphs)
                if (!l.I16(g.x) || !l.I16(g.y) || !l.I8(g.w) || !l.I8(g.h) || !l.I8(g.a) || !l.I8(g.b))
                    return false;
            if (!l.I32(r->packedSize) || !l.I32(r->unpackedSize)) return false;
            if (r->packedSize < 0 || static_cast<size_t>(r->packedSize) > l.Quedan()) return false;
            // Image rows are 256 bytes wide, so any other multiple would leave a broken last row.
            // With 100 packed bytes the largest size accepted is 103456.
            if (r->unpackedSize < 0 || r->unpackedSize % 256 != 0 ||
                r->unpackedSize > int64_t(r->packedSize) * kRazonInflado + 256)
                return false;
            r->offset = static_cast<int32_t>(l.Pos());
            l.Salta(size_t(r->packedSize));
            h->ranges.push_back(std::move(r));
        }
        heights_.push_back(std::move(h));
    }
    char fin[8];
    return l.Bytes(fin, 8) && std::memcmp(fin, kTrailer, 8) == 0;
}

// The image pointer is set only after the block has unpacked to exactly unpackedSize bytes, so a
// non-null image is complete and BlitGlyph can derive its row count from that size.
bool TPDAUIEngineFontRendererCFONT::LoadRangeBitmap(Range& r) {
    if (r.image) return true;
    if (r.unpackedSize <= 0) return false;
    TFicheroKVX f;
    if (!f.Abre(filePath.c_str(), 17)) return false;
    std::vector<uint8_t> packed(size_t(r.packedSize));
    bool ok = f.Posicionate(r.offset) && (r.packedSize == 0 || f.LeeTokenBin(packed.data(), r.packedSize));
    f.Cierra();
    if (!ok) return false;
    std::unique_ptr<uint8_t[]> img(new uint8_t[size_t(r.unpackedSize)]);
    int32_t lon = r.unpackedSize;
    if (!Desenzipa_MEM_MEM(packed.data(), r.packedSize, img.get(), lon) || lon != r.unpackedSize)
        return false;
    r.image = std::move(img);
    return true;
}

// Takes the first height not below the size, or the last one when all are smaller: with 10, 14 and
// 18, size 12 gives 14 and size 30 gives 18. This relies on the file listing its heights in
// ascending order, since they are not sorted here.
TPDAUIEngineFontRendererCFONT::Height* TPDAUIEngineFontRendererCFONT::FindHeight(int size) {
    for (auto& h : heights_)
        if (h->pixelHeight >= size) return h.get();
    return heights_.empty() ? nullptr : heights_.back().get();
}

// A range comes back even if its image could not be loaded, so callers must test image before they
// read pixels.
TPDAUIEngineFontRendererCFONT::Range* TPDAUIEngineFontRendererCFONT::BuscaRange(Height& h, int c, bool bold) {
    Range* r = nullptr;
    // The last range found is tried first. It is shared by all heights, so it counts only if this
    // height owns it; otherwise glyphs of another size would be returned.
    if (ultimo_ && ultimo_->Contiene(c) && ultimo_->bold == bold &&
        std::any_of(h.ranges.begin(), h.ranges.end(), [&](const auto& x) { return x.get() == ultimo_; }))
        r = ultimo_;
    if (!r)
        for (auto& x : h.ranges)
            if (x->Contiene(c) && x->bold == bold) {
                r = x.get();
                break;
            }
    if (!r) return nullptr;
    ultimo_ = r;
    LoadRangeBitmap(*r);  // a block that fails is tried again at its next use
    return r;
}

// w is the width of the current glyph c. At w 12, k is 3: A before V moves x back 2, L before T
// moves it 3 and P before a full stop 4.
void TPDAUIEngineFontRendererCFONT::ApplyKerning(char16_t p, char16_t c, int w, int& x) {
    const int k = w / 4;
    int d = 0;
    if (p == u'A' || p == u'L') {
        if (c == u'T' || c == u'Y')
            d = k;
        else if (c == u'V' || c == u'W')
            d = k - 1;
    } else if (p == u'F' || p == u'P' || p == u'T' || p == u'V' || p == u'W' || p == u'Y') {
        if (c == u'.' || c == u':')
            d = k + 1;
        else if (c == u'A')
            d = k - 1;
        else if (c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == u'w')
            d = k - 1;
    }
    // For a width below 4, k - 1 is negative; the test keeps such a pair from being pushed apart.
    if (d > 0) x -= d;
}

// Rounds down, where FindHeight rounds up: with heights 10, 14 and 18, size 12 becomes 10. A size
// below the smallest height becomes that height, and a size too small to draw is left alone.
void TPDAUIEngineFontRendererCFONT::SnapSize(TPDAUIEngineFontSpec& spec) {
    if (!TPDAUIEngineFontManager::Dibujable(spec) || heights_.empty()) return;
    int elegido = heights_.front()->pixelHeight;
    for (auto& h : heights_)
        if (h->pixelHeight <= spec.size) elegido = h->pixelHeight;
    spec.size = elegido;
}

TSizeIG TPDAUIEngineFontRendererCFONT::Layout(const TPDAUIEngineFontSpec& spec, Height& h, DUString& t,
                                              int ancho, int flags, int limite, TLineasLayout* lineas) {
    TGlifosCFONT g(*this, h, spec.bold, spec.size);
    return Layout_Texto(t, TPDAUIEngineFontManager::Parametros(spec, ancho, flags, limite), g, lineas);
}

TSizeIG TPDAUIEngineFontRendererCFONT::MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                                   int ancho, int flags) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return TSizeIG(0, 0);
    Height* h = FindHeight(spec.size);
    if (!h) return TSizeIG(0, 0);
    DUString t(texto.c_str(), -1, 0);
    TSizeIG s = Layout(spec, *h, t, ancho, flags, -1, nullptr);
    if (spec.orientation == 90 || spec.orientation == -90) std::swap(s.width, s.height);
    return s;
}

// Tries the heights in file order and answers the last one that fitted. If 10 and 14 fit and 18
// does not, the result is 14; if even the first is too large, the first is still returned.
int TPDAUIEngineFontRendererCFONT::MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                                     const TRectIG& r, int flags, int limite) {
    if (heights_.empty()) return spec.size;
    TPDAUIEngineFontSpec copia(spec);
    int anterior = heights_.front()->pixelHeight;
    for (auto& h : heights_) {
        copia.size = h->pixelHeight;
        DUString t(texto.c_str(), -1, texto.GetCodepage());
        // The very large width keeps the rectangle from deciding the line breaks; the test below
        // judges the width instead, and lets the text be one pixel wider than the rectangle.
        const TSizeIG s = Layout(copia, *h, t, 99999, flags, limite, nullptr);
        if (s.width - 1 > r.right - r.left || s.height > r.bottom - r.top) return anterior;
        anterior = h->pixelHeight;
    }
    return heights_.back()->pixelHeight;
}

int TPDAUIEngineFontRendererCFONT::GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString&, int lineas,
                                                 int) {
    return lineas * spec.size;
}

size_t TPDAUIEngineFontRendererCFONT::GetMemoryUsed() {
    size_t n = 84;
    for (auto& h : heights_) {
        n += 32;
        for (auto& r : h->ranges) n += 2072 + (r->image ? size_t(r->unpackedSize) : 0);
    }
    return n;
}

// Needs r.image to be loaded. g.x and g.y are the cell's corner in the block image, and the cell
// is read two columns wider and one row taller than w and h. Image byte 0 is full ink, 255 none.
void TPDAUIEngineFontRendererCFONT::BlitGlyph(IDC& dc, const Range& r, const Glyph& g, const TRectIG& d,
                                              TColorIG color, int orientacion, int sombra) {
    // The cell, clipped to the block image.
    const int filas_img = r.unpackedSize / 256;
    const int x0 = std::max<int>(0, g.x), y0 = std::max<int>(0, g.y);
    const int x1 = std::min<int>(256, g.x + g.w + 2), y1 = std::min<int>(filas_img, g.y + g.h + 1);
    for (int yy = y0; yy < y1; ++yy) {
        const uint8_t* fila = r.image.get() + size_t(yy) * 256;
        // Counted from the unclipped corner, so clipping drops pixels without moving the rest.
        const int fr = yy - g.y;
        for (int xx = x0; xx < x1; ++xx) {
            const int v = fila[xx];
            int tinta = 255 - v;
            // A sombra of 200 weakens the ink: byte 0 gives 200 instead of 255, and byte 150 gives
            // 50, which the next test drops. Turned text keeps the full strength.
            if (sombra < 255 && orientacion == 0) tinta = std::max(0, sombra - v);
            if (tinta <= 50) continue;
            const int alfa = tinta < 100 ? tinta - 25 : tinta;
            const int fc = xx - g.x;
            int px, py;
            if (orientacion == 90) {
                px = d.right - fr;
                py = d.top + fc;
            } else if (orientacion == -90) {
                px = d.left + fr;
                py = d.bottom - fc;
            } else {
                px = d.left + fc;
                py = d.top + fr;
            }
            dc.SetPixel(px, py, color, alfa);
        }
    }
}

// The rectangle belongs to the caller, and alignment and turning change it in place. The
// background and the glyphs both use it after those changes, so the steps must keep this order.
void TPDAUIEngineFontRendererCFONT::DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color,
                                             const TColorIG* fondo, const DString& texto, TRectIG& r,
                                             int flags, int limite) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return;
    const bool rtl = TPDAUIEngineFontManager::RTL();
    Height* h = FindHeight(rtl ? spec.size + GetPDAUIEngineSkinSettings()->fontSizeIncrementRTL : spec.size);
    if (!h) return;
    DString fuente(texto);
    if (spec.simplify) fuente.SimplificaAcentosEnyesEtc();
    DUString t(fuente.c_str(), -1, fuente.GetCodepage());
    TLineasLayout lineas;
    const TSizeIG medida = Layout(spec, *h, t, r.right - r.left, flags, limite, &lineas);
    // Comes before the measure-only branch, so an empty text leaves the rectangle as it came.
    if (t.strlen() == 0) return;
    if (flags & kTextoSoloMide) {
        const TSizeIG s = MeasureText(spec, texto, r.right - r.left, flags);
        r.right = r.left + s.width;
        r.bottom = r.top + s.height;
        return;
    }
    const int size = spec.size, orient = spec.orientation;
    const bool girado = orient == 90 || orient == -90;
    if (orient == 0) {
        // Centres the block of lines without going above the top: in a height of 100, three lines
        // at size 20 start 20 down. Without word wrapping the next branch centres a single line,
        // which starts 40 down.
        if ((flags & kTextoCentroVertical) && (flags & kTextoPartePalabras)) {
            int n = static_cast<int>(lineas.anchos.size());
            if (limite != -1 && limite < n) n = limite;
            r.top = std::max(r.top, r.top + (r.bottom - r.top - n * size) / 2);
        } else if (flags & kTextoCentroVertical) {
            r.top += (r.bottom - r.top - size) / 2;
        } else if (flags & kTextoAbajo) {
            r.top = r.bottom - size;
        }
    } else if (girado) {
        // Turns the rectangle about its centre, so the text can be placed as if it were
        // horizontal: (0, 0, 20, 100) becomes (-40, 40, 60, 60).
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const int w = r.right - r.left, hh = r.bottom - r.top;
        r = TRectIG(cx - hh / 2, cy - w / 2, cx - hh / 2 + hh, cy - w / 2 + w);
        if (flags & kTextoCentroVertical) {
            r.top = r.top + (r.bottom - r.top - size) / 2;
            r.bottom = r.top + medida.height;
        }
    }
    auto Inicio_Linea = [&](size_t linea) {
        if (linea >= lineas.anchos.size()) return r.left + 1;
        if (flags & kTextoDerecha) return r.right + 1 - lineas.anchos[linea];
        if (flags & kTextoCentro) return r.left + 1 + (r.right - r.left - lineas.anchos[linea]) / 2;
        return r.left + 1;
    };
    int x = Inicio_Linea(0), y = r.top;
    if (fondo) {
        dc.SetBrush(*fondo);
        dc.SetPen(*fondo, 1, 0);
        dc.Rectangle(TRectIG(r.left, r.top, r.right + 1, r.bottom));
    }
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const TColorIG borde = TPDAUIEngineFontManager::ColorBorde(color);
    const TColorIG sombra = TPDAUIEngineFontManager::ColorSombra(color);
    const char16_t* c = t.c_str();
    const int n = t.strlen();
    size_t linea = 0;
    int avance_previo = 0;
    char16_t previo = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t ch = c[i];
        if (ch == u'\n') {
            if (!(flags & kTextoPartePalabras)) continue;
            ++linea;
            if (limite != -1 && int(linea) + 1 > limite) break;
            x = Inicio_Linea(linea);
            y += h->pixelHeight;
            previo = 0;
            continue;
        }
        if (ch == u'\r') continue;
        // Stops once fewer than 3 pixels of height are left: with the bottom at 100, a line at y
        // 97 is drawn and one at 98 is not.
        if (r.bottom < y + 3) break;
        Range* rg = BuscaRange(*h, ch, spec.bold);
        const Glyph* g = rg ? &rg->glyphs[ch - rg->firstCode] : nullptr;
        if (g) ApplyKerning(previo, ch, g->w, x);
        previo = ch;
        // Goes on instead of stopping, because a later line break can bring x back inside.
        if (x > r.right) continue;
        if (g && rg->image) {
            const int av = g->Avance();
            // A glyph without advance is centred on the one before it: after an advance of 10, a
            // mark 4 wide moves x back 8, and the same 8 is added again after drawing.
            if (av == 0) x -= avance_previo / 2 + g->w / 2 + 1;
            TRectIG d;
            // Maps the pen from the turned rectangle back to the screen, where x along the line
            // becomes the way down. With centre (10, 50), x -39, y 44 and glyph height 12, the box
            // starts at left 4, top 1.
            if (orient == 90) {
                d.left = cx + cy - y - g->h;
                d.top = cy - cx + x;
            } else if (orient == -90) {
                d.left = cx + cy - y - g->h;
                d.top = cx + cy - x - g->w;
            }
            if (orient == 90 || orient == -90) {
                d.right = d.left + g->h;
                d.bottom = d.top + g->w;
            } else {
                d = TRectIG(x, y, x + g->w + 1, y + g->h);
            }
            const int o = girado ? orient : 0;
            auto Mueve = [](const TRectIG& a, int dx, int dy) {
                return TRectIG(a.left + dx, a.top + dy, a.right + dx, a.bottom + dy);
            };
            // Shadow first, then the outline, then the glyph, so the letter itself ends on top.
            if (spec.shadowed) BlitGlyph(dc, *rg, *g, Mueve(d, 1, 1), sombra, o, 200);
            if (spec.bordered)
                for (int k = 0; k < 4; ++k)
                    BlitGlyph(dc, *rg, *g, Mueve(d, kBordeDx[k], kBordeDy[k]), borde, o, 255);
            BlitGlyph(dc, *rg, *g, d, color, o, 255);
            if (av == 0)
                x += g->w / 2 + avance_previo / 2 + 1;
            else
                x += av;
            avance_previo = av;
        } else {
            // A character the font cannot draw: a crossed box.
            const int bw = size / 2;
            dc.SetPen(color, 1, 0);
            dc.Rectangle_Vacio(TRectIG(x, y, x + bw, y + size));
            dc.Line(x, y, x + bw, y + size);
            dc.Line(x + bw, y, x, y + size);
            x += bw;
        }
    }
}
