// The picture reader reads PNG and JPEG files only through the image plug-in, which the plug-in host
// loads; the host lies above this library, so these tests install, over the maps' own sources, a
// reader of their own: libpng and libjpeg decode the whole file, and zones are copied (or reduced by
// a box mean) from it. The host's own tests read the same kinds through the real plug-in.
#pragma once
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/pictures/grandes_bitmaps.h"
#include "graphics/pictures/servicios_imagen.h"

// A whole decoded RGB picture, top row first.
struct TRGBPrueba {
    int ancho = 0, alto = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* Pixel(int x, int y) const { return rgb.data() + (size_t(y) * ancho + x) * 3; }
};

inline bool Decodifica_PNG_Prueba(const uint8_t* d, size_t n, TRGBPrueba& im) {
    png_image p;
    std::memset(&p, 0, sizeof p);
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&p, d, n)) return false;
    p.format = PNG_FORMAT_RGB;
    im.ancho = int(p.width);
    im.alto = int(p.height);
    im.rgb.resize(PNG_IMAGE_SIZE(p));
    bool ok = png_image_finish_read(&p, nullptr, im.rgb.data(), 0, nullptr) != 0;
    png_image_free(&p);
    return ok;
}

struct TErrorJPEGPrueba {
    jpeg_error_mgr mgr;
    std::jmp_buf salto;
};

inline bool Decodifica_JPEG_Prueba(const uint8_t* d, size_t n, TRGBPrueba& im) {
    jpeg_decompress_struct c;
    TErrorJPEGPrueba err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr ci) { std::longjmp(reinterpret_cast<TErrorJPEGPrueba*>(ci->err)->salto, 1); };
    jpeg_create_decompress(&c);
    if (setjmp(err.salto)) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    jpeg_mem_src(&c, d, static_cast<unsigned long>(n));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    im.ancho = int(c.output_width);
    im.alto = int(c.output_height);
    im.rgb.resize(size_t(im.ancho) * im.alto * 3);
    while (c.output_scanline < c.output_height) {
        JSAMPROW fila = im.rgb.data() + size_t(c.output_scanline) * im.ancho * 3;
        jpeg_read_scanlines(&c, &fila, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return true;
}

// A decoded file or registered memory block, told by its signature.
inline bool Decodifica_Prueba(const char* nombre, TRGBPrueba& im) {
    const uint8_t* d = nullptr;
    int n = 0;
    std::vector<uint8_t> bytes;
    if (!TRegistroMemoriaImagen::Resuelve(nombre, d, n)) {
        std::ifstream f(nombre, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
        d = bytes.data();
        n = int(bytes.size());
    }
    if (n > 8 && d[0] == 0x89 && d[1] == 'P') return Decodifica_PNG_Prueba(d, size_t(n), im);
    if (n > 3 && d[0] == 0xFF && d[1] == 0xD8) return Decodifica_JPEG_Prueba(d, size_t(n), im);
    return false;
}

class TVisorImagenPrueba : public TVisorPlugInBase {
public:
    void Cierra() override {}
    bool Abre(const char* nombre, DString* error, int, const char*) override {
        if (!nombre || !Decodifica_Prueba(nombre, im)) {
            if (error) *error = "The test picture reader cannot decode the file";
            return false;
        }
        ancho = im.ancho;
        alto = -im.alto;
        return true;
    }
    bool Abre_Cabecera(const char* nombre, DString* error) override { return Abre(nombre, error, 1, nullptr); }
    bool Tiling(TTilingPlugIn&) override { return false; }
    int Bits_Per_Pixel() override { return 24; }
    // A bitmap of the destination's size; the part of the zone inside the picture is copied (reduced
    // by the box mean when the destination is smaller), the rest left black.
    bool Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) override {
        int zw = zona.Width(), zh = zona.Height(), dw = destino.Width(), dh = destino.Height();
        if (!params.dib || zw < 1 || zh < 1 || dw < 1 || dh < 1 || zona.left < 0 || zona.top < 0) return false;
        int r = std::min(zona.right, im.ancho), b = std::min(zona.bottom, im.alto);
        if (r <= zona.left || b <= zona.top) return false;
        int ow = int((int64_t(r - zona.left) * dw + zw - 1) / zw), oh = int((int64_t(b - zona.top) * dh + zh - 1) / zh);
        if (!params.dib->Crea(dw, -dh, 24)) return false;
        params.dib->SetAllPixels(TColorIG(0, 0, 0));
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                int x0 = zona.left + int(int64_t(x) * zw / dw), x1 = zona.left + int(int64_t(x + 1) * zw / dw);
                int y0 = zona.top + int(int64_t(y) * zh / dh), y1 = zona.top + int(int64_t(y + 1) * zh / dh);
                x1 = std::min(std::max(x1, x0 + 1), r);
                y1 = std::min(std::max(y1, y0 + 1), b);
                int s[3] = {0, 0, 0}, k = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx, ++k)
                        for (int c = 0; c < 3; ++c) s[c] += im.Pixel(xx, yy)[c];
                params.dib->SetPixel(x, y, TColorIG((s[0] + k / 2) / k, (s[1] + k / 2) / k, (s[2] + k / 2) / k), -1);
            }
        params.painted = 1;
        return true;
    }
    TRGBPrueba im;
};

// The maps' sources with the test reader for "png", "jpg" and "jpeg"; installed while it lives.
class TFuentesImagenPrueba : public TFuentesImagen {
public:
    TFuentesImagenPrueba() : base_(FuentesImagen()) { SetFuentesImagen(this); }
    ~TFuentesImagenPrueba() override {
        if (FuentesImagen() == this) SetFuentesImagen(base_);
    }
    TVisorGrandesBitmaps* Crea_QuorvGPS_Format() override { return base_->Crea_QuorvGPS_Format(); }
    TVisorTilesBase* Crea_Tiles() override { return base_->Crea_Tiles(); }
    TVisorPlugInBase* Crea_PlugIn() override { return new TVisorImagenPrueba(); }
    TVisorGrandesBitmaps* Crea_Cache(TVisorGrandesBitmaps* f, int cw, int ch, bool fondo, float q, bool disco, bool barras,
                                     bool corta, int hilos, int borde) override {
        return base_->Crea_Cache(f, cw, ch, fondo, q, disco, barras, corta, hilos, borde);
    }
    bool Soporta_Fichero(const char* nombre) override {
        TStringNomFitx n(nombre);
        return n.es_extension("png") || n.es_extension("jpg") || n.es_extension("jpeg");
    }
    bool Guarda_PlugIn(TDibIG& d, const char* n, DString* e, TMonitorProc* m) override {
        return base_->Guarda_PlugIn(d, n, e, m);
    }

private:
    TFuentesImagen* base_;
};
