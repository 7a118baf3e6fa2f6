// Glyph-atlas fonts. TFontGLF renders the characters of one font once into an atlas bitmap with a
// table of glyph boxes, so that text is later drawn by copying boxes: as textured quads through
// OpenGL ES or as bitmap copies through the rasteriser. An atlas is saved to and read from a "glf"
// file in the "symbols" folder. TFontGLFPaginas keeps up to 256 atlas pages so that any 16-bit
// code can be drawn, building a page on the first use of one of its codes.
//
// The "glf" file (little-endian, fields one by one):
//   int32 0 (ignored on reading), int32 atlas width W, int32 atlas height H, int32 first code,
//   int32 last code, int32 0 (ignored), then one box per code from first to last (six float32:
//   width/W, height/H, left/W, top/H, right/W, bottom/H), then W x H RGB565 pixels as uint16, rows
//   from top to bottom. A file with a box that leaves the atlas is refused.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/geometry/rect_ig.h"
#include "base/numeric/matrices.h"
#include "base/strings/dstring.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/colors/color_ig.h"

class IDC;

// One glyph box, every value a fraction of the atlas size.
struct TCajaGlyphGLF {
    float ancho = 0, alto = 0;  // width / W, height / H
    float izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
};

// The caller's placement of one glyph (the labels of the vector map lay glyphs along roads): the
// transform from the glyph's cell (0, 0, w, h) to the destination, the cell lying within the
// limits. False: the glyph is not drawn.
class TColocacionGLF {
  public:
    virtual ~TColocacionGLF() = default;
    virtual bool Coloca(const TRectIG& celda, const TRectIG& limites, TMatriz3& celda_a_destino) = 0;
};

// The colour mapping of a glyph copy: the glyph's shape (its transparency plane) is drawn in one
// colour, through the rasteriser's tinted-mask stretch.
struct TMapaColoresGLF {
    TColorIG color;
};

// Styles of an atlas.
constexpr int ESTILO_GLF_NORMAL = 0;
constexpr int ESTILO_GLF_CALLE = 1;  // road labels: black glyphs with a white halo on light red

// Makes the OpenGL back-end's text font from the atlas of its face, read as a texture; start-up.
void Fuentes_GLF_Inicia();

class TFontGLF {
  public:
    TFontGLF() = default;
    ~TFontGLF();
    TFontGLF(const TFontGLF&) = delete;
    TFontGLF& operator=(const TFontGLF&) = delete;

    // Builds the atlas of codes primero to ultimo of the face at a cell height of tam pixels into
    // a W x H bitmap. With guarda_fichero the atlas is also written to the face's "glf" file;
    // with guarda_bitmap it is kept as a bitmap with a transparency plane, else uploaded as a
    // texture. False when the face or the file fails (the atlas is then not usable).
    bool Crea(const char* cara, int tam, int W, int H, int primero, int ultimo, int estilo,
              bool guarda_bitmap, bool guarda_fichero, DString* error = nullptr);
    // Reads the face's "glf" file. With a_textura the pixels become the texture (and stay in the
    // bitmap as they are); otherwise the bitmap becomes a 32-bit picture of light-red glyphs on a
    // transparent ground.
    bool Lee(const char* cara, DString* error, bool a_textura);
    // The same from a named file.
    bool Lee_Fichero(const char* nombre, DString* error, bool a_textura);
    // symbols/<face>.glf in the program folder.
    static DString Nombre_Fichero(const char* cara);

    // ---- OpenGL ----
    void SubeTextura(const uint16_t* pixels);
    void Inicia_GL(TColorIG color);
    void Pinta_Texto_GL(const char* texto, int x, int y);
    void Fin_GL();
    // Forgets the texture without deleting it: its name died with its GL context.
    void Olvida_Textura() { textura_ = 0; }
    bool SetAlign(int flags) {
        alineado_derecha_ = (flags & 2) != 0;
        return true;
    }

    // ---- measuring ----
    TSizeIG Tamany_Char(int c) const;
    TSizeIG Ancho_Texto(const char* texto) const;

    // ---- bitmap copies ----
    bool Origen_Char(int c, TPointIG& p) const;
    // Copies the glyph onto the context's rasteriser through the placement; the glyph's width, or
    // 0 for a code outside the atlas.
    int Pinta_Char(int c, const TMapaColoresGLF* mapa, TColocacionGLF* colocacion, unsigned reservado,
                   IDC& dc);

    // ---- state ----
    bool Cargado() const { return cargado_; }
    bool Alineado_Derecha() const { return alineado_derecha_; }
    uint32_t Textura() const { return textura_; }
    int Ancho_Atlas() const { return ancho_; }
    int Alto_Atlas() const { return alto_; }
    int Primero() const { return primero_; }
    int Ultimo() const { return ultimo_; }
    const std::vector<TCajaGlyphGLF>& Cajas() const { return cajas_; }
    // The caja of a code, or null outside the atlas.
    const TCajaGlyphGLF* Caja(int c) const {
        return c >= primero_ && c <= ultimo_ && !cajas_.empty() ? &cajas_[static_cast<size_t>(c - primero_)]
                                                                : nullptr;
    }
    TDibIG& Bitmap() { return bitmap_; }
    const TDibIG& Bitmap() const { return bitmap_; }

  private:
    bool Guarda_Fichero(const char* nombre, DString* error) const;
    void Libera();
    void Borra_Textura();
    // The bitmap as 16-bit top-down rows for the rasteriser.
    bool Bitmap_16();

    bool cargado_ = false;
    bool alineado_derecha_ = false;
    uint32_t textura_ = 0;
    int32_t ancho_ = 0, alto_ = 0;
    int32_t primero_ = 0, ultimo_ = -1;
    std::vector<TCajaGlyphGLF> cajas_;
    TDibIG bitmap_;
};

class TFontGLFPaginas {
  public:
    static constexpr int kPaginas = 256;

    TFontGLFPaginas() = default;
    ~TFontGLFPaginas() { Vacia(); }
    TFontGLFPaginas(const TFontGLFPaginas&) = delete;
    TFontGLFPaginas& operator=(const TFontGLFPaginas&) = delete;

    // Page 0 holds codes 32 to 253 (256 pixels wide below size 21, else 512; 256 high).
    bool Crea(const char* cara, int tam, int estilo, bool guarda_bitmap, bool guarda_fichero,
              DString* error = nullptr);
    void Vacia();
    // The page, built on first use (codes 256 p + 1 to 256 p + 255); null when it cannot be built,
    // and a page that failed is not tried again until the set is built anew.
    TFontGLF* Pagina(int p);
    int Pinta_Char(int c, const TMapaColoresGLF* mapa, TColocacionGLF* colocacion, unsigned reservado,
                   IDC& dc);
    bool Origen_Char(int c, TPointIG& p);
    TSizeIG Tamany_Texto(const char16_t* texto);

    bool Cargado() const { return cargado_; }
    // Whether the page has been built (without building it).
    bool Construida(int p) const {
        return p >= 0 && p < kPaginas && paginas_[static_cast<size_t>(p)] != nullptr;
    }

  private:
    bool cargado_ = false;
    std::array<TFontGLF*, kPaginas> paginas_{};
    std::array<bool, kPaginas> fallidas_{};
    DString cara_;
    int32_t tam_ = 0;
    int32_t estilo_ = 0;
};
