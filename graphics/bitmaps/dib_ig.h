// TDibIG: the system's in-memory picture. Pixels of 1, 2, 4, 8, 16, 24 or 32 bits in rows of whole
// 32-bit words (positive height: bottom row first; negative: top row first), an optional palette,
// an optional transparency plane beside 16-bit pixels (0 opaque, 255 transparent), a pre-multiplied
// flag and the fields of an OpenGL texture made from it. Storage is plain memory by default, or a
// section bitmap of the drawing layer that the system drawing calls accept.
#pragma once
#include <cstdint>
#include <memory>

#include "base/geometry/rect_ig.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "graphics/colors/color_ig.h"
#include "platform/draw/superficie.h"

class TBitmapIG;
class TDibIG;
class TFicheroKVX;
class TMonitorProc;

// True on the user-interface thread (the thread that loaded the engine).
bool Es_Thread_GUI();

// The lock shared by all bitmaps around depth conversions and memory measuring: the raster cell
// cache converts cells on its loader threads while the user-interface thread draws. Recursive.
TCriticalSectionKVX& Cerrojo_Global_Dibs();

// Told when a bitmap changes (the OpenGL back-end after uploading a texture, among others).
class TDibIGModifyEvent {
public:
    virtual ~TDibIGModifyEvent() = default;
    virtual void Modificado(TDibIG& dib) = 0;
};

class IDC;
class TAltServer;
class TPoligono2D;
struct TMatriz3;
struct TMatriz4;

// What travels with every zone read, pixel query and paint of a large-image source: the target
// (a bitmap or a drawing context), how the caller wants the cells, and what the reader reports
// back. A new record holds the defaults below.
struct TParamsSubTDib {
    virtual ~TParamsSubTDib() = default;

    TDibIG* dib = nullptr;          // target of a zone read into memory; created or overwritten
    IDC* dc = nullptr;              // target when the zone is painted straight onto a context
    uint8_t view_busy = 0;          // the view's busy state, copied by the map painting
    TMonitorProc* monitor = nullptr;
    const TColorIG* color_transparente = nullptr;  // left out by the blit onto dc
    uint8_t multithread = 1;        // 1: cells still loading in the background are accepted
    int32_t level = -1;             // level of GetPixelL; -1 lets the source choose
    DString error;
    double loaded = 1.0;            // out: mean progress of the zone's cells, 0.05 at least
    uint32_t refresh = 0;           // out: earliest expiry of painted terrain data; 0 = none
    int32_t painted = 0;            // out: 0 nothing, 1 into dib, 2 onto dc
    double valor_fuente = -1.0;     // out: the value the source reported with its last read
    uint8_t progress_bars = 1;      // loading bars over incomplete cells
    DString* tile_path = nullptr;   // in: where a downloading source stores the tile it fetched
    uint8_t tile_saved = 0;         // out: the source stored a downloaded tile under tile_path
    uint8_t lookup_only = 0;        // find cells in the cache, never create them
    uint8_t use_transform = 0;      // blit through transform instead of a plain stretch
    int32_t alpha = 255;            // opacity of the blit onto dc
    int32_t variant = 1;            // derived cell bitmap to use (1 or 2)
    float level_bias = 0;           // subtracted from the computed level
    int32_t view_quadrant = 0;      // quadrant of a 3D view's heading
    const TMatriz3* transform = nullptr;        // image to screen, with use_transform
    const TMatriz3* scale_transform = nullptr;  // image to screen of a perspective view
    const TMatriz3* terrain_transform = nullptr;
    int32_t mode3d = 0;             // 0 plain 2D, 1 perspective by blits, 2 textured 3D
    const TMatriz4* perspective = nullptr;
    TAltServer* alt_server = nullptr;
    float quality3d = 1.0f;
    double view_polygon[5][2] = {};  // perspective: eye point and two edge lines, in image pixels
    char variant_mark = ' ';        // which variant of a cell the caller wants
    int32_t* level_override = nullptr;  // in/out level choice of the cached sources
};

// A filter that makes derived copies of cell bitmaps (transparency, hill shading, image filters).
class TFiltroDib {
public:
    virtual ~TFiltroDib() = default;
    virtual bool Necesita_Vecinas(int variante) = 0;
    virtual bool Necesita_Transformacion(int variante) = 0;
    // Writes the derived copy of origen into destino. vecinas holds the bitmaps of the cells above,
    // below, left and right (null where none is ready); transformacion maps cell pixels to source
    // pixels when the filter needs it. False when nothing was made.
    virtual bool Aplica(const TDibIG& origen, TDibIG& destino, TDibIG* const* vecinas, double escala,
                        TMonitorProc* monitor, int variante, const TMatriz3* transformacion) = 0;
    // Bit depth of the copies; 0 keeps the source's.
    virtual int Bits_Salida() = 0;
    // The filter leaves a variant that was never made equal to the bitmap itself.
    virtual bool Pasa_Sin_Cambio(int variante) = 0;
};

// Deletes a bitmap's texture through the OpenGL back-end, installed by that back-end.
using FuncionBorraTexturaDib = void (*)(TDibIG& dib);
void SetBorraTexturaDib(FuncionBorraTexturaDib f);

class TDibIG {
public:
    // One colour made transparent (the word 0xFFFFFFFF: none), with a tolerance per channel, and
    // for the large-image sources a border polygon in full-resolution image pixels (null: none)
    // outside which pixels take the alpha given.
    struct TParansTransparentColor {
        TColorIG color;
        uint8_t tolerancia = 0;
        const TPoligono2D* poligono = nullptr;
        uint8_t alpha = 0;
        bool Tiene_Color() const { return color.Palabra() != 0xFFFFFFFFu; }
    };

    TDibIG() = default;
    TDibIG(TBitmapIG& bmp, bool vaciar, bool top_down);
    virtual ~TDibIG();
    TDibIG(const TDibIG&) = delete;
    TDibIG& operator=(const TDibIG&) = delete;

    // ---- virtual operations -------------------------------------------------------------------
    virtual const uint32_t* GetPallete() const;
    virtual int GetNumColorsPallete() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual TColorIG GetPixel(int x, int y) const;
    virtual TColorIG GetPixel_Ex(int x, int y, TParamsSubTDib& params) const;
    virtual bool RecellImage(int, int) { return false; }
    virtual int MemoriaUsada() const;
    virtual void Deletea();
    virtual bool Genera_SubTdib2(TRectIG&, TRectIG&, TParamsSubTDib&) { return false; }
    virtual bool EsDinamico() const { return false; }
    virtual int Bits_Per_Pixel() const;
    virtual void Aplica_Filtro(const std::shared_ptr<TFiltroDib>& filtro);
    virtual void ResetFiltro() {}
    virtual void PrepareToPaint(int, int) {}
    virtual void SetTransparentColor(TParansTransparentColor& t);

    // ---- creation and release -----------------------------------------------------------------
    // Width, signed height, depth, palette count (or the format 565 for 16 bits), palette entries
    // (or the three channel masks for 16 bits) or none, and a section bitmap instead of memory.
    bool Crea(int ancho, int alto, int bits, int num_colores = 0, const uint32_t* paleta = nullptr,
              bool sistema = false);
    bool Crea_Info2(int ancho, int alto, int bits, int num_colores = 0, const uint32_t* paleta = nullptr) {
        return Crea(ancho, alto, bits, num_colores, paleta, false);
    }
    bool Crea_de_Bitmap(TBitmapIG& bmp, bool vaciar, bool top_down);
    void Deletea_Textura();
    bool Asigna(const TDibIG& otro, bool sistema = false);
    void Swap(TDibIG& otro);
    void SetNative();

    // ---- geometry and state -------------------------------------------------------------------
    int AHeight() const;
    TRectIG Rect() const { return TRectIG(0, 0, Width(), AHeight()); }
    static int ScanBytes(int ancho, int bits);
    int LineSizeBytes() const;
    int BitsSize() const;
    void Modifica_Bytes_Fila(int bytes) { bytes_fila_ = bytes; }
    void SetLineSizeBytes(int bytes) { bytes_fila_ = bytes; }
    bool Es_Ok(int flags = 1) const;
    bool Es_Vacio(int flags = 1) const { return !Es_Ok(flags); }
    bool IsPower2() const;
    bool Tiene_Alphas() const { return alphas != nullptr || Bits_Per_Pixel() == 32; }
    int GetPixelFormat() const;
    int GetRGBOrder() const;
    void SetRGBOrder(int) {}
    bool Es_Sistema() const { return hbitmap_ != nullptr; }
    uint16_t Usage() const { return uso_; }
    plat::TSuperficie* Get_HBITMAP() const { return hbitmap_; }
    const plat::TCabeceraDib* GetInfo() const { return cabecera_; }
    const plat::TCabeceraDib* Get_BITMAPINFOHEADER() const { return cabecera_; }

    // ---- pixel data ---------------------------------------------------------------------------
    const uint8_t* GetBits() const;
    uint8_t* GetBits();
    uint8_t* GetBitsMem16();
    plat::TContexto* Get_memDC(plat::TContexto* dc);
    void CreaAlphaBuffer();
    uint8_t* GetAlphas() { return alphas; }
    const uint8_t* GetAlphas() const { return alphas; }
    // Bytes of a row of the transparency plane.
    int BytesFilaAlphas() const { return ScanBytes(Width(), 16) / 2; }

    // ---- pixels -------------------------------------------------------------------------------
    uint32_t GetPixelIndex(int x, int y) const;
    void SetPixel(int x, int y, uint32_t valor);
    void SetPixelIndex(int x, int y, uint32_t valor) { SetPixel(x, y, valor); }
    void SetPixel(int x, int y, TColorIG color, int alpha);
    void SetAllPixels(TColorIG color);
    void SetAllBytes8(uint8_t byte);
    void SetAllAlphas(uint8_t alpha);
    void SetAllIndexs(uint32_t valor);

    // ---- palette ------------------------------------------------------------------------------
    int IndexColorPal(TColorIG color, bool cercano) const;
    void SetColorIndex(int indice, TColorIG color);
    void Crea_Paleta_Grises();
    bool EsSoloGrises() const;
    bool GetAllPixelsColor(TColorIG& color) const;

    void Modificado();

    // ---- depth conversions and pre-multiplication ---------------------------------------------
    bool ConvertDIB_Bits(int bits, int formato = 565);
    bool ConvertDIB_Bits(int bits, TDibIG& otro) const;
    bool ConvertDIB_16_24(int formato);
    bool ConvertDIB_16_32(int formato);
    bool ConvertDIB_16_32b(TDibIG& otro, int formato) const;
    bool ConvertDIB_24_16(int formato);
    bool ConvertDIB_24_32(int alpha);
    bool ConvertDIB_32_16(int formato, TColorIG color = TColorIG());
    bool ConvertDIB_32_24(const TColorIG* fondo = nullptr);
    bool ConvierteDIB_Pal_24o16(TDibIG& destino, int bits, int formato) const;
    bool ConvierteDIB_Pal_32(int alpha);
    void Invierte_Rojo_Azul();
    void Set_PreMultiplied(bool = true);
    void Cancel_PreMultiplied();
    bool ConvertDIB_16xAlpha(bool premultiplica);

    // ---- whole-picture operations -------------------------------------------------------------
    bool Genera_SubTdib_dir(const TRectIG& destino, const TRectIG& origen, TDibIG& dib, bool flag,
                            TMonitorProc* monitor);
    bool StretchDIBits(const TRectIG& destino, const TRectIG& origen, const TDibIG& dib);
    bool Copia_Girando_NSEW(TDibIG& dib, char direccion, TColorIG color, bool flag, TColorIG relleno,
                            TMonitorProc* monitor);
    void SetYDirection(bool bottom_up, int alto = 0);
    void Resize(int ancho, int alto);
    bool ConvertDIB_Grises(TDibIG& dib) const;
    bool ConvertDIB_Grises();
    bool ConvertDIB_Alpha_conColTransp(TColorIG color, int alpha);
    bool Crea_Alphas_RightBottom(int limite = -1);
    void CreaAlphaCanalRojo(int desplaza, const TColorIG* color);

    // ---- BMP and CBMP files ------------------------------------------------------------------
    // A BMP from an open file, at its file header (con_cabecera) or at its information header
    // (resources, clipboard data). The picture always ends top-down.
    bool Read_BMP_FicheroKVX(TFicheroKVX& f, bool con_cabecera, DString* error, TMonitorProc* monitor);
    bool ReadFile_BMP(const char* nombre, DString* error, TMonitorProc* monitor);
    static bool Lee_Cabecera_File_BMP(const char* nombre, int& ancho, int& alto, int& bits);
    bool Save_BMP_FicheroKVX(TFicheroKVX& f, bool con_cabecera, TMonitorProc* monitor);
    bool SaveFile_BMP(const char* nombre, TMonitorProc* monitor);
    // A CBMP at the file's position; its text block goes to texto when one is given. No error
    // text is written: callers report their own.
    bool Lee_CBMP(TFicheroKVX& f, DString* error, DString* texto = nullptr);
    static bool Lee_Cabecera_File_CBMP(const char* nombre, int& ancho, int& alto, int& bits);
    bool Guarda_CBMP(TFicheroKVX& f, DString* error, const DString* texto = nullptr);

    // ---- fields the drawing back-ends write -----------------------------------------------------
    bool premultiplicado = false;
    uint8_t* alphas = nullptr;  // transparency plane, owned
    uint32_t textura = 0;
    intptr_t textura_hook = 0;
    int32_t textura_bytes = 0;
    int32_t textura_ancho = 0;
    int32_t textura_alto = 0;
    bool textura_alpha = false;
    bool pide_textura_alpha = false;
    int16_t no_convertir = 0;
    TDibIGModifyEvent* listener = nullptr;

protected:
    // Memory storage: the block record.
    struct TBloqueMem {
        int32_t ancho = 0;
        int32_t alto = 0;
        int32_t bits = 0;
        uint8_t* pixels = nullptr;
        uint32_t* paleta = nullptr;
        int32_t num_colores = 0;
        ~TBloqueMem();
    };

    // Bytes reserved for the pixels (rows beyond them are never addressed).
    int64_t Bytes_Reservados() const;
    // Start of stored row y at the computed row size, or null outside the storage.
    const uint8_t* Fila(int y) const;
    uint8_t* Fila(int y) { return const_cast<uint8_t*>(static_cast<const TDibIG*>(this)->Fila(y)); }
    // Start of pixel x of row y at the row size in use for writing, null outside.
    uint8_t* Pixel_Escritura(int x, int y, int bytes);
    void Libera_Sistema();
    bool Crea_Sistema(int ancho, int alto, int bits, int num_colores, const uint32_t* paleta);

    TBloqueMem* mem_ = nullptr;
    plat::TCabeceraDib* cabecera_ = nullptr;  // inside cabecera_copia_
    uint8_t* pixels_sistema_ = nullptr;
    uint16_t uso_ = 0;
    plat::TSuperficie* hbitmap_ = nullptr;
    plat::TInfoDib* cabecera_copia_ = nullptr;
    plat::TContexto* memdc_ = nullptr;
    plat::TSuperficie* reemplazado_ = nullptr;
    uint32_t* paleta_sistema_ = nullptr;
    int32_t num_paleta_sistema_ = 0;
    int32_t bytes_fila_ = -1;
};

// Scoped access to a bitmap's pixels and transparency plane.
class TGetTDibBits {
public:
    explicit TGetTDibBits(TDibIG& dib) : dib_(&dib) {}
    uint8_t* GetBits() { return dib_->GetBits(); }
    uint8_t* GetBitsAlpha() { return dib_->alphas; }
    void Close() {}

private:
    TDibIG* dib_;
};
