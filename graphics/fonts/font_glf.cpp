// Building, saving, reading and measuring glyph atlases; glyph copies through the rasteriser; the
// page set. The OpenGL side is in font_glf_gl.cpp.
#include "graphics/fonts/font_glf.h"

#include <algorithm>
#include <cmath>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/imagen_ig.h"
#include "graphics/fonts/glyphs_ft.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace {

constexpr int32_t kCabeceraGLF = 24;          // six int32
constexpr int32_t kBytesCaja = 24;            // six float32
constexpr int32_t kLadoMaximo = 8192;         // larger atlases are no texture any device takes
constexpr int32_t kCodigoMaximo = 0xFFFF;     // codes are 16-bit

// The eight halo offsets of the road-label style, around the glyph's place at (1, 1).
constexpr int kHalo[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

// A box read from a file must lie within its atlas: every copy takes its source rectangle from it,
// and a box far outside gives coordinates the integer blit cannot hold.
bool Caja_Valida(const TCajaGlyphGLF& c) {
    // The finite test also refuses NaN, which a damaged file can hold.
    auto fraccion = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };
    for (float v : {c.ancho, c.alto, c.izquierda, c.arriba, c.derecha, c.abajo})
        if (!fraccion(v)) return false;
    // Equal edges are accepted, since a glyph of zero width has an empty box. The edges are not
    // compared with ancho and alto, because Guarda_Fichero may clamp the edges while it keeps the
    // sizes.
    return c.izquierda <= c.derecha && c.arriba <= c.abajo;
}

// A file below the "symbols" folder of the program's folder (filled on first use).
DString En_Simbolos(const char* sub, const char* fitx) {
    // Joins the program's folder, "symbols", the optional sub and the file name, in that order; a
    // null sub leaves that level out.
    TStringNomFitx n(fitx);
    n.Set_Path_Exe();
    DString carpeta = n.npath();
    n.Set_Path_y_Fitx(carpeta.c_str(), "symbols");
    if (sub) n.Set_Path_y_Fitx(n.nom_total(), sub);
    n.Set_Path_y_Fitx(n.nom_total(), fitx);
    return n.d_str();
}

void Anyade_Error(DString* error, const char* nombre, const char* detalle) {
    if (!error) return;
    // The text is appended on a new line, so a message already put there by the file object is
    // kept.
    if (!error->IsEmpty()) *error << "\n";
    *error << "Glyph font file " << nombre << ": " << detalle;
}

}  // namespace

// ---- TFontGLF: life ----------------------------------------------------------------------------

TFontGLF::~TFontGLF() {
    cajas_.clear();
    Borra_Textura();
    bitmap_.Deletea();
}

// Crea and Lee_Fichero start with this, so a failed build or read also loses the previous atlas,
// and cargado_ stays false until the new one is complete.
void TFontGLF::Libera() {
    cargado_ = false;
    cajas_.clear();
    Borra_Textura();
    bitmap_.Deletea();
}

DString TFontGLF::Nombre_Fichero(const char* cara) {
    DString fitx;
    fitx << (cara ? cara : "") << ".glf";
    return En_Simbolos(nullptr, fitx.c_str());
}

// ---- building ----------------------------------------------------------------------------------

bool TFontGLF::Crea(const char* cara, int tam, int W, int H, int primero, int ultimo, int estilo,
                    bool guarda_bitmap, bool guarda_fichero, DString* error) {
    Libera();
    // Both ends of the code range are included. These limits also bound the box table and the
    // pixel buffer reserved below.
    if (W < 1 || H < 1 || W > kLadoMaximo || H > kLadoMaximo || primero < 0 || ultimo < primero ||
        ultimo > kCodigoMaximo) {
        if (error) *error << "Glyph atlas: bad size or code range";
        return false;
    }
    ancho_ = W;
    alto_ = H;
    primero_ = primero;
    ultimo_ = ultimo;
    // One box per code, found at index c - primero: the range 32 to 253 takes 222 boxes.
    cajas_.assign(static_cast<size_t>(ultimo - primero + 1), TCajaGlyphGLF());

    TDibIGrasterizable lienzo;
    if (!lienzo.Crea(W, H) || !lienzo.GetRasterizer()) {
        if (error) *error << "Glyph atlas: no memory for " << W << " x " << H;
        return false;
    }
    TRasterizerKVX16s& r = *lienzo.GetRasterizer();
    const bool calle = estilo == ESTILO_GLF_CALLE;
    const uint16_t fondo = calle ? TColoresIG::F_LtRed().Col16bits_565() : 0;
    const uint16_t blanco = TColoresIG::F_White().Col16bits_565();
    r.ResetClipRect();
    r.FillRect(TRectIG(0, 0, W, H), fondo);

    TCaraGlyphsFT ft;
    if (!ft.Abre(cara, tam, calle ? 700 : 0, error)) return false;
    // All rows share one height, taken from the letter W; the road-label style adds two rows for
    // the halo above and below.
    int fila = ft.Mide(U'W').height;
    if (calle) fila += 2;

    // The road-label arrow stands for '<' and '>' when it can be read.
    TDibIG flecha;
    bool con_flecha = false;
    if (calle) {
        const DString nf = En_Simbolos("internal", "street_arrow.bmp");
        if (flecha.ReadFile_BMP(nf.c_str(), nullptr, nullptr) && flecha.GetBits() && flecha.Width() > 0) {
            flecha.SetYDirection(false);
            // The arrow is used only as 16-bit pixels with rows from the top, which a negative
            // height means. If any step fails, '<' and '>' are drawn from the font like other
            // characters.
            con_flecha =
                flecha.ConvertDIB_16xAlpha(true) && flecha.Bits_Per_Pixel() == 16 && flecha.Height() < 0;
        }
    }
    TRasterizerKVX fuente_flecha;
    if (con_flecha) {
        con_flecha = fuente_flecha.CreaSi16(flecha.Width(), flecha.AHeight(), 565,
                                            reinterpret_cast<uint16_t*>(flecha.GetBits()), 16);
        // The stride counts 16-bit pixels, not bytes, and takes in the row padding: a row of 12
        // bytes gives 6.
        fuente_flecha.stride = flecha.LineSizeBytes() / 2;
    }

    uint16_t* px = r.pixels;
    const int stride = r.stride;
    TPointIG P(0, 0);
    for (int c = primero; c <= ultimo; ++c) {
        const bool es_flecha = con_flecha && (c == '<' || c == '>');
        TSizeIG t = ft.Mide(static_cast<char32_t>(c));
        if (calle) {
            if (es_flecha) t.width = flecha.Width();
            // The halo needs one pixel on each side, so a 7 x 10 glyph gets a 9 x 12 cell. A glyph
            // of zero width gets no rim and takes up no room in the row.
            if (t.width != 0) {
                t.width += 2;
                t.height += 2;
            }
        }
        // The cell and one separating column must fit: in an atlas 256 wide, a cell of 5 at x =
        // 250 stays in the row, while one of 6 starts the next.
        if (P.x + t.width + 1 > W) {
            P.y += fila;
            P.x = 0;
        }
        if (!calle) {
            ft.Pinta(static_cast<char32_t>(c), P.x, P.y, blanco, px, stride, W, H);
        } else if (es_flecha) {
            TRectIG celda(P.x, P.y, P.x + t.width, P.y + t.height);
            const int baja = (fila - flecha.AHeight()) / 2;
            if (baja >= 1) {
                celda.top += baja;
                celda.bottom += baja;
            }
            // One picture serves both codes: '>' takes it as it is, and the exchanged edges ask
            // for a mirrored copy for '<'.
            if (c == '<') std::swap(celda.left, celda.right);
            r.StretchBlt_Rect(celda, TRectIG(0, 0, flecha.Width(), flecha.AHeight()), fuente_flecha,
                              flecha.GetAlphas());
        } else {
            // The white copies go first and the black glyph last; in the other order the halo
            // would cover the letter.
            for (const auto& o : kHalo)
                ft.Pinta(static_cast<char32_t>(c), P.x + 1 + o[0], P.y + 1 + o[1], blanco, px, stride, W, H);
            ft.Pinta(static_cast<char32_t>(c), P.x + 1, P.y + 1, 0, px, stride, W, H);
        }
        // Boxes are stored as fractions of the atlas sides: in an atlas 256 wide, a cell of 8 at x
        // = 64 has izquierda 0.25, ancho 0.03125 and derecha 0.28125.
        TCajaGlyphGLF& b = cajas_[static_cast<size_t>(c - primero)];
        const float fw = static_cast<float>(W), fh = static_cast<float>(H);
        b.ancho = static_cast<float>(t.width) / fw;
        b.alto = static_cast<float>(t.height) / fh;
        b.izquierda = static_cast<float>(P.x) / fw;
        b.arriba = static_cast<float>(P.y) / fh;
        b.derecha = static_cast<float>(P.x + t.width) / fw;
        b.abajo = static_cast<float>(P.y + t.height) / fh;
        if (t.width != 0) P.x += t.width + 1;
    }

    // The drawn surface passes to bitmap_ here; r and px belong to the drawing phase and are not
    // used afterwards.
    bitmap_.Swap(lienzo);
    cargado_ = true;
    bitmap_.ConvertDIB_Bits(16, 565);

    // Saving comes before the transparency step, because Guarda_Fichero writes two bytes per pixel
    // straight from the bitmap. A failed save makes the whole build fail, even though the atlas
    // has been drawn.
    if (guarda_fichero) {
        const DString nombre = Nombre_Fichero(cara);
        if (!Guarda_Fichero(nombre.c_str(), error)) {
            cargado_ = false;
            return false;
        }
    }
    // The atlas is prepared for one use: with guarda_bitmap it gets transparency for the copies of
    // Pinta_Char, otherwise its pixels go to the texture.
    if (guarda_bitmap) {
        bitmap_.CreaAlphaCanalRojo(100, nullptr);
    } else {
        SubeTextura(reinterpret_cast<const uint16_t*>(bitmap_.GetBits()));
    }
    return true;
}

bool TFontGLF::Guarda_Fichero(const char* nombre, DString* error) const {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_ESCRITURA | ABRE_BINARIO, error)) return false;
    // The first and last values are written as 0 and ignored by the reader. The reader checks the
    // exact file size, so a change to these fields must also change kCabeceraGLF.
    f << int32_t(0) << ancho_ << alto_ << primero_ << ultimo_ << int32_t(0);
    // The glyphs of an overfull atlas (a large size) lie past its bottom: their place is written at
    // the atlas edge, where a copy takes nothing as it did from beyond it, and their size is kept
    // for measuring, so that the reader, which refuses boxes outside the atlas, takes the file.
    auto dentro = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    for (const TCajaGlyphGLF& b : cajas_)
        f << b.ancho << b.alto << dentro(b.izquierda) << dentro(b.arriba) << dentro(b.derecha)
          << dentro(b.abajo);
    bool ok = !f.Error_Escritura();
    // Rows from the top, W pixels each, whatever the bitmap's row padding; the bitmap keeps its
    // 16-bit pixels little-endian, as the file does.
    const uint8_t* bits = bitmap_.GetBits();
    const int bytes_fila = bitmap_.LineSizeBytes();
    for (int y = 0; ok && y < alto_; ++y) {
        // A bitmap stored from the bottom is read in reverse: with 4 rows, file row 0 comes from
        // memory row 3.
        const int fy = bitmap_.Height() < 0 ? y : alto_ - 1 - y;
        ok = f.GuardaBytes(bits + static_cast<intptr_t>(fy) * bytes_fila, ancho_ * 2);
    }
    ok = ok && !f.Error_Escritura();
    // The file is closed after a failed write too, and CierraEx is told the outcome; a failure on
    // closing also counts as a failed save.
    const bool cerrado = f.CierraEx(ok, error);
    if (!ok || !cerrado) {
        Anyade_Error(error, nombre, "could not be written");
        return false;
    }
    return true;
}

// ---- reading -----------------------------------------------------------------------------------

bool TFontGLF::Lee(const char* cara, DString* error, bool a_textura) {
    const DString nombre = Nombre_Fichero(cara);
    return Lee_Fichero(nombre.c_str(), error, a_textura);
}

bool TFontGLF::Lee_Fichero(const char* nombre, DString* error, bool a_textura) {
    Libera();
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO, error)) return false;
    const int64_t tam = f.FileSize64();
    if (tam < kCabeceraGLF) {
        Anyade_Error(error, nombre, "truncated header");
        return false;
    }
    int32_t ignorado, W, H, primero, ultimo;
    // The first and sixth values both land in ignorado and are not used.
    f >> ignorado >> W >> H >> primero >> ultimo >> ignorado;
    if (f.Error_Lectura()) {
        Anyade_Error(error, nombre, "truncated header");
        return false;
    }
    if (W < 1 || H < 1 || W > kLadoMaximo || H > kLadoMaximo) {
        Anyade_Error(error, nombre, "bad atlas size");
        return false;
    }
    if (primero < 0 || ultimo < primero || ultimo > kCodigoMaximo) {
        Anyade_Error(error, nombre, "bad code range");
        return false;
    }
    // Every size the header claims is checked against the file before anything is reserved.
    const int64_t n = int64_t(ultimo) - primero + 1;
    // For 256 x 256 and codes 32 to 253 this is 24 + 222 * 24 + 131072 = 136424 bytes. The 64-bit
    // sum cannot overflow within the limits checked above.
    const int64_t esperado = kCabeceraGLF + n * kBytesCaja + int64_t(W) * H * 2;
    if (tam != esperado) {
        Anyade_Error(error, nombre, tam < esperado ? "truncated" : "longer than its header says");
        return false;
    }
    // Boxes and pixels are read into locals, so an error halfway leaves no partly filled atlas in
    // the members.
    std::vector<TCajaGlyphGLF> cajas(static_cast<size_t>(n));
    for (TCajaGlyphGLF& b : cajas) {
        f >> b.ancho >> b.alto >> b.izquierda >> b.arriba >> b.derecha >> b.abajo;
        if (f.Error_Lectura()) {
            Anyade_Error(error, nombre, "truncated glyph boxes");
            return false;
        }
        if (!Caja_Valida(b)) {
            Anyade_Error(error, nombre, "glyph box outside the atlas");
            return false;
        }
    }
    TDibIG dib;
    // The negative height puts the top row first, so file row y goes to memory row y without
    // reversal.
    if (!dib.Crea(W, -H, 16, 565)) {
        Anyade_Error(error, nombre, "no memory for the atlas");
        return false;
    }
    uint8_t* bits = dib.GetBits();
    const int bytes_fila = dib.LineSizeBytes();
    for (int y = 0; y < H; ++y) {
        // The file has no row padding, so W * 2 bytes are read per row while the memory position
        // advances by the full padded row.
        if (!f.LeeBytes(bits + static_cast<intptr_t>(y) * bytes_fila, W * 2)) {
            Anyade_Error(error, nombre, "truncated pixels");
            return false;
        }
    }
    f.Cierra();

    // Reading is complete, and the members are set together; no later step returns false.
    ancho_ = W;
    alto_ = H;
    primero_ = primero;
    ultimo_ = ultimo;
    cajas_ = std::move(cajas);
    bitmap_.Swap(dib);
    cargado_ = true;
    if (a_textura) {
        SubeTextura(reinterpret_cast<const uint16_t*>(bitmap_.GetBits()));
        return true;
    }
    // Bitmap use: light-red glyphs, black made fully transparent.
    for (int y = 0; y < H; ++y) {
        // bits was taken from dib before the swap and addresses the pixels that bitmap_ now holds.
        // This loop must stay ahead of the conversions below, which may replace that buffer.
        uint8_t* p = bits + static_cast<intptr_t>(y) * bytes_fila;
        for (int x = 0; x < W; ++x, p += 2) {
            // A pixel with any bit set becomes 0xF800, full red in 565, stored low byte first.
            // Faint edge pixels thus become as solid as the glyph's body.
            if (p[0] | p[1]) {
                p[0] = 0x00;
                p[1] = 0xF8;
            }
        }
    }
    bitmap_.CreaAlphaBuffer();
    // The bitmap is left with 24 bits per pixel; Bitmap_16 brings it back to 16 when Pinta_Char
    // first needs it.
    bitmap_.ConvertDIB_Bits(24, 565);
    bitmap_.ConvertDIB_Alpha_conColTransp(TColoresIG::F_Black(), 255);
    return true;
}

// ---- measuring ---------------------------------------------------------------------------------

TSizeIG TFontGLF::Tamany_Char(int c) const {
    // Turns the box fractions back into pixels and drops any remainder: 0.03125 of 256 gives 8. A
    // code without a box measures 0 x 0.
    const TCajaGlyphGLF* b = Caja(c);
    if (!b) return TSizeIG(0, 0);
    return TSizeIG(static_cast<int32_t>(static_cast<float>(ancho_) * b->ancho),
                   static_cast<int32_t>(static_cast<float>(alto_) * b->alto));
}

TSizeIG TFontGLF::Ancho_Texto(const char* texto) const {
    if (cajas_.empty()) return TSizeIG(0, 0);
    // The height is the box at the index of the first code (the glyph 32 places in); ranges
    // shorter than that use their first box.
    const size_t i = static_cast<size_t>(primero_) < cajas_.size() ? static_cast<size_t>(primero_) : 0;
    const int32_t h = static_cast<int32_t>(static_cast<float>(alto_) * cajas_[i].alto);
    float w = 0;
    // Each glyph adds 0.9 pixel of spacing, and the total is cut only at the end: three glyphs of
    // 8 give 26.7, so 26. The unsigned cast keeps bytes above 127 from becoming negative codes. A
    // null text has zero width but still gets the height.
    for (const char* p = texto; p && *p; ++p) {
        if (const TCajaGlyphGLF* b = Caja(static_cast<unsigned char>(*p)))
            w += static_cast<float>(ancho_) * b->ancho + 0.9f;
    }
    return TSizeIG(static_cast<int32_t>(w), h);
}

// ---- bitmap copies -----------------------------------------------------------------------------

bool TFontGLF::Origen_Char(int c, TPointIG& p) const {
    const TCajaGlyphGLF* b = Caja(c);
    if (!b) return false;
    const float w = static_cast<float>(bitmap_.Width()), h = static_cast<float>(bitmap_.AHeight());
    // The extra 1 in y skips the cell's top row, matching the source rectangle of Pinta_Char: a
    // box starting at row 32 gives 33.
    p = TPointIG(static_cast<int32_t>(w * b->izquierda + 0.5f),
                 static_cast<int32_t>(h * b->arriba + 0.5f + 1.0f));
    return true;
}

// Brings the bitmap to 16-bit pixels with rows from the top, the form Pinta_Char copies from. Once
// converted it returns at once, so the cost falls on the first glyph.
bool TFontGLF::Bitmap_16() {
    if (!bitmap_.GetBits()) return false;
    if (bitmap_.Bits_Per_Pixel() == 16 && bitmap_.Height() < 0) return true;
    bitmap_.SetYDirection(false);
    if (bitmap_.Bits_Per_Pixel() != 16) {
        if (bitmap_.Bits_Per_Pixel() == 32) bitmap_.premultiplicado = false;
        if (!bitmap_.ConvertDIB_16xAlpha(true)) return false;
    }
    return bitmap_.Bits_Per_Pixel() == 16 && bitmap_.Height() < 0;
}

// Returns the glyph's width even when it cannot be drawn, so a caller can still advance along the
// text; 0 also means that the code has no box.
int TFontGLF::Pinta_Char(int c, const TMapaColoresGLF* mapa, TColocacionGLF* colocacion, unsigned, IDC& dc) {
    const TCajaGlyphGLF* b = Caja(c);
    if (!b) return 0;
    const float bw = static_cast<float>(bitmap_.Width()), bh = static_cast<float>(bitmap_.AHeight());
    const int w = static_cast<int>(bw * b->ancho + 0.5f);
    const int x = static_cast<int>(bw * b->izquierda + 0.5f);
    const int h = static_cast<int>(bh * b->alto + 0.5f);
    const int y = static_cast<int>(bh * b->arriba + 0.5f);
    TRasterizerKVX16s* r = dc.GetRasterizer();
    // A cell of two rows or fewer would be empty after the trimming below. Bitmap_16 must run
    // before the pixel and transparency pointers are taken, as it can convert the bitmap.
    if (!r || !colocacion || w <= 0 || h <= 2 || !Bitmap_16()) return w;
    // One pixel trimmed at the top and the bottom of the cell.
    const TRectIG origen(x, y + 1, x + w, y + h - 1);
    TMatriz3 celda_a_destino;
    if (!colocacion->Coloca(TRectIG(0, 0, w, h - 2), TRectIG(0, 0, 1000, 1000), celda_a_destino)) return w;
    TMatriz3 origen_a_celda;
    // Moves the source corner to the origin, where the rectangle given to Coloca starts: with the
    // corner at (64, 33), that atlas point becomes (0, 0). The product below applies this shift
    // first and the placement second.
    origen_a_celda.Traslacion(vector2D::XY(-origen.left, -origen.top));
    const TMatriz3 t = celda_a_destino * origen_a_celda;

    TRasterizerKVX fuente;
    const int W = bitmap_.Width(), H = bitmap_.AHeight();
    const uint8_t* plano = bitmap_.GetAlphas();
    if (mapa && plano) {
        // The shape in one colour: the transparency plane as a tinted mask.
        fuente.Crea(W, H, 565, reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(plano)));
        // The plane has one byte per pixel, so its row length in bytes is the stride; the 16-bit
        // pixels in the other branch need half of theirs.
        fuente.stride = bitmap_.BytesFilaAlphas();
        fuente.SetTintColor(mapa->color, true);
        // The plane is already the source here, so it is not passed again as transparency.
        plano = nullptr;
    } else {
        fuente.Crea(W, H, 565, reinterpret_cast<uint16_t*>(bitmap_.GetBits()));
        fuente.stride = bitmap_.LineSizeBytes() / 2;
    }
    r->StretchBlt_Matriz(r->GetClipRect(), origen, fuente, t, plano, 255);
    return w;
}

// ---- page set ----------------------------------------------------------------------------------

void TFontGLFPaginas::Vacia() {
    // The set owns its pages. Clearing the failure marks as well lets a newly created font try
    // every page again.
    for (auto& p : paginas_) {
        delete p;
        p = nullptr;
    }
    fallidas_.fill(false);
    cargado_ = false;
}

// Builds only page 0, with codes 32 to 253; the other pages wait for Pagina. Sizes below 21 use an
// atlas 256 wide, larger ones 512.
bool TFontGLFPaginas::Crea(const char* cara, int tam, int estilo, bool guarda_bitmap, bool guarda_fichero,
                           DString* error) {
    Vacia();
    auto* p0 = new TFontGLF;
    paginas_[0] = p0;
    cargado_ =
        p0->Crea(cara, tam, tam < 21 ? 256 : 512, 256, 32, 253, estilo, guarda_bitmap, guarda_fichero, error);
    if (!cargado_) Vacia();
    // Pagina builds later pages from these values, so they must match page 0.
    cara_ = cara ? cara : "";
    tam_ = tam;
    estilo_ = estilo;
    return cargado_;
}

// Returns the page for the high byte of a code, building it on first request; null for a page out
// of range, a set that is not loaded or a page that failed before. The set keeps ownership of the
// result.
TFontGLF* TFontGLFPaginas::Pagina(int p) {
    if (p < 0 || p >= kPaginas || !cargado_) return nullptr;
    const size_t i = static_cast<size_t>(p);
    if (paginas_[i]) return paginas_[i];
    if (fallidas_[i]) return nullptr;
    auto* f = new TFontGLF;
    // Page 4 covers codes 1025 to 1279, so a code whose low byte is 0 gets no box. These pages
    // keep their bitmap for copying and are not saved to a file.
    if (!f->Crea(cara_.c_str(), tam_, 256, 256, 256 * p + 1, 256 * p + 255, estilo_, true, false)) {
        delete f;
        // The failure is remembered, so a text full of such characters does not retry the build
        // for each one.
        fallidas_[i] = true;
        return nullptr;
    }
    paginas_[i] = f;
    return f;
}

int TFontGLFPaginas::Pinta_Char(int c, const TMapaColoresGLF* mapa, TColocacionGLF* colocacion,
                                unsigned reservado, IDC& dc) {
    // The high byte selects the page, but the whole code is passed on, because a page's boxes are
    // indexed from its own first code. A negative code gives a negative page and returns 0.
    TFontGLF* f = Pagina(c >> 8);
    return f ? f->Pinta_Char(c, mapa, colocacion, reservado, dc) : 0;
}

bool TFontGLFPaginas::Origen_Char(int c, TPointIG& p) {
    TFontGLF* f = Pagina(c >> 8);
    return f && f->Origen_Char(c, p);
}

TSizeIG TFontGLFPaginas::Tamany_Texto(const char16_t* texto) {
    TSizeIG s(0, 0);
    if (!texto) return s;
    // Each 16-bit unit is measured by itself, and measuring can build pages. Widths are added
    // without the spacing of Ancho_Texto, the height is that of the tallest glyph, and units
    // without a page are skipped.
    for (const char16_t* p = texto; *p; ++p) {
        const int c = *p;
        TFontGLF* f = Pagina(c >> 8);
        if (!f) continue;
        const TSizeIG t = f->Tamany_Char(c);
        s.width += t.width;
        s.height = std::max(s.height, t.height);
    }
    return s;
}
