// QuorvPlugIn_PNG: the image plug-in. It serves PNG and JPEG pictures to the engine as plug-in
// rasters (the whole picture decoded once per opened raster, zones scaled into the host's bitmap;
// a JPEG too large to be held whole keeps its bytes and decodes for each zone only the rows and
// columns it covers, at the smallest of libjpeg's scales that the zone's reduction allows) and
// writes PNG pictures. It uses libpng and libjpeg and nothing of the engine; only the entry
// points of the plug-in contract are exported, and no exception leaves them.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "maps/plugins/plugin_abi.h"

#define EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

constexpr int64_t kLadoMaximo = 32768;
constexpr int64_t kPixelesMaximos = int64_t(1) << 28;
// Pictures above this size are served through the engine's cell cache.
constexpr int64_t kPixelesEnteros = int64_t(4) << 20;
// A JPEG up to this size is decoded whole by the first zone at full size and kept; a larger one, and
// every reduced zone of a JPEG not yet decoded, decodes only the zone's window.
constexpr int64_t kPixelesJPEGEnteros = int64_t(16) << 20;

std::string g_carpeta_temporal;

// A decoded picture: 8-bit RGB or RGBA, top row first. A large JPEG holds its compressed bytes
// and no pixels until a zone at full size asks for them; the cell loaders may ask at once.
struct TImagen {
    int ancho = 0, alto = 0, canales = 3;
    std::vector<uint8_t> px;
    std::vector<uint8_t> jpeg;
    std::mutex cerrojo;  // guards px of a JPEG decoded on demand
    const uint8_t* Pixel(int x, int y) const { return px.data() + (size_t(y) * size_t(ancho) + size_t(x)) * canales; }
};

// Decoded pixels for a zone: 'im' holds the picture's pixels from (ox, oy) on at 1/escala of its
// size, inside a picture of ancho x alto full-size pixels.
struct TVista {
    const TImagen* im = nullptr;
    int ox = 0, oy = 0, escala = 1;
    int ancho = 0, alto = 0;
};

void Mensaje(TCallbackTexto* m, const char* texto) {
    if (m && m->funcion) m->funcion(m, texto);
}

bool Lado_Valido(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= kLadoMaximo && h <= kLadoMaximo && w * h <= kPixelesMaximos; }

// ---- PNG ------------------------------------------------------------------------------------------

struct TLecturaMemoria {
    const uint8_t* datos;
    size_t n, pos;
};

void Lee_Memoria_PNG(png_structp p, png_bytep destino, png_size_t n) {
    auto* m = static_cast<TLecturaMemoria*>(png_get_io_ptr(p));
    if (n > m->n - m->pos) png_error(p, "The PNG data end too early");
    std::memcpy(destino, m->datos + m->pos, n);
    m->pos += n;
}

struct TErrorPNG {
    char texto[200] = "";
};

void Error_PNG(png_structp p, png_const_charp texto) {
    auto* e = static_cast<TErrorPNG*>(png_get_error_ptr(p));
    if (e) std::snprintf(e->texto, sizeof e->texto, "%s", texto ? texto : "");
    png_longjmp(p, 1);
}

void Aviso_PNG(png_structp, png_const_charp) {}

bool Decodifica_PNG(const uint8_t* datos, size_t n, TImagen& im, std::string& error) {
    TErrorPNG err;
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, Error_PNG, Aviso_PNG);
    if (!p) return error = "Out of memory reading the PNG image", false;
    png_infop info = png_create_info_struct(p);
    if (!info) {
        png_destroy_read_struct(&p, nullptr, nullptr);
        return error = "Out of memory reading the PNG image", false;
    }
    TLecturaMemoria m{datos, n, 0};
    std::vector<png_bytep> filas;
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        error = std::string("Error reading the PNG image: ") + err.texto;
        return false;
    }
    png_set_read_fn(p, &m, Lee_Memoria_PNG);
    // Our own limits below give the message; libpng's are lifted so that it does not refuse first.
    png_set_user_limits(p, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(p, info);
    png_uint_32 w = png_get_image_width(p, info), h = png_get_image_height(p, info);
    if (!Lado_Valido(w, h)) {
        png_destroy_read_struct(&p, &info, nullptr);
        error = "The PNG image is too large (at most 32768 pixels a side and 2^28 pixels)";
        return false;
    }
    // Palette, grey and transparency expanded to 8-bit RGB or RGBA; 16-bit channels keep their high byte.
    png_set_expand(p);
    png_set_strip_16(p);
    png_set_gray_to_rgb(p);
    png_set_interlace_handling(p);
    png_read_update_info(p, info);
    int canales = png_get_channels(p, info);
    if ((canales != 3 && canales != 4) || png_get_rowbytes(p, info) != size_t(w) * canales) {
        png_destroy_read_struct(&p, &info, nullptr);
        error = "Unsupported PNG pixel layout";
        return false;
    }
    im.ancho = int(w);
    im.alto = int(h);
    im.canales = canales;
    im.px.assign(size_t(w) * h * canales, 0);
    filas.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) filas[y] = im.px.data() + size_t(y) * w * canales;
    png_read_image(p, filas.data());
    png_read_end(p, nullptr);
    png_destroy_read_struct(&p, &info, nullptr);
    return true;
}

// ---- JPEG -----------------------------------------------------------------------------------------

struct TErrorJPEG {
    jpeg_error_mgr mgr;
    std::jmp_buf salto;
    char texto[JMSG_LENGTH_MAX] = "";
};

void Error_JPEG(j_common_ptr c) {
    auto* e = reinterpret_cast<TErrorJPEG*>(c->err);
    c->err->format_message(c, e->texto);
    std::longjmp(e->salto, 1);
}

void Aviso_JPEG(j_common_ptr, int) {}

// Pictures that would take more memory than this while decoding (a progressive picture keeps all
// its coefficients) are refused by libjpeg with its own message.
constexpr long kMemoriaJPEG = 256L << 20;

// Decodes rows [y0, y1) and columns [x0, x1) (full-size pixels, clipped to the picture) at 1/escala
// (1, 2, 4 or 8) into 'parte'; ox and oy receive the scaled position of its first pixel, which
// libjpeg may move left to a block's edge. With 'solo_cabecera' only the header is read and checked.
bool Decodifica_JPEG(const uint8_t* datos, size_t n, int escala, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                     bool solo_cabecera, TImagen& parte, int& ox, int& oy, std::string& error) {
    jpeg_decompress_struct c;
    TErrorJPEG err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = Error_JPEG;
    err.mgr.emit_message = Aviso_JPEG;
    jpeg_create_decompress(&c);
    if (setjmp(err.salto)) {
        const int codigo = err.mgr.msg_code;
        jpeg_destroy_decompress(&c);
        if (codigo == JERR_NO_BACKING_STORE || codigo == JERR_OUT_OF_MEMORY)
            error = "The JPEG image needs more than 256 MB to decode (a progressive picture this large cannot be read)";
        else
            error = std::string("Error reading the JPEG image: ") + err.texto;
        return false;
    }
    c.mem->max_memory_to_use = kMemoriaJPEG;
    jpeg_mem_src(&c, datos, static_cast<unsigned long>(n));
    jpeg_read_header(&c, TRUE);
    if (c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&c);
        error = "CMYK JPEG images are not supported";
        return false;
    }
    if (!Lado_Valido(c.image_width, c.image_height)) {
        jpeg_destroy_decompress(&c);
        error = "The JPEG image is too large (at most 32768 pixels a side and 2^28 pixels)";
        return false;
    }
    c.out_color_space = JCS_RGB;
    c.scale_num = 1;
    c.scale_denom = static_cast<unsigned>(escala);
    parte.ancho = int(c.image_width);
    parte.alto = int(c.image_height);
    parte.canales = 3;
    if (solo_cabecera) {
        jpeg_destroy_decompress(&c);
        return true;
    }
    jpeg_start_decompress(&c);
    if (c.output_components != 3) {
        jpeg_destroy_decompress(&c);
        error = "Unsupported JPEG colour space";
        return false;
    }
    const int64_t w = c.output_width, h = c.output_height;
    auto recorta = [](int64_t v, int64_t a, int64_t b) { return v < a ? a : (v > b ? b : v); };
    int64_t sx0 = recorta(x0 / escala, 0, w - 1), sy0 = recorta(y0 / escala, 0, h - 1);
    int64_t sx1 = recorta((x1 + escala - 1) / escala, sx0 + 1, w), sy1 = recorta((y1 + escala - 1) / escala, sy0 + 1, h);
    JDIMENSION xoff = JDIMENSION(sx0), ancho = JDIMENSION(sx1 - sx0);
    if (ancho < c.output_width) jpeg_crop_scanline(&c, &xoff, &ancho);
    if (sy0 > 0) jpeg_skip_scanlines(&c, JDIMENSION(sy0));
    ox = int(xoff);
    oy = int(c.output_scanline);
    parte.ancho = int(c.output_width);
    parte.alto = int(sy1 - oy);
    parte.px.assign(size_t(parte.ancho) * size_t(parte.alto) * 3, 0);
    while (c.output_scanline < JDIMENSION(sy1)) {
        JSAMPROW fila = parte.px.data() + size_t(c.output_scanline - JDIMENSION(oy)) * size_t(parte.ancho) * 3;
        if (jpeg_read_scanlines(&c, &fila, 1) != 1) break;
    }
    // Rows below the window are never decoded.
    jpeg_abort_decompress(&c);
    jpeg_destroy_decompress(&c);
    return true;
}

// A JPEG held whole when it is small enough; a larger one keeps its bytes for its zones.
bool Decodifica_JPEG(const uint8_t* datos, size_t n, TImagen& im, std::string& error) {
    int ox = 0, oy = 0;
    if (!Decodifica_JPEG(datos, n, 1, 0, 0, 0, 0, true, im, ox, oy, error)) return false;
    if (int64_t(im.ancho) * im.alto > kPixelesEnteros) {
        im.jpeg.assign(datos, datos + n);
        return true;
    }
    return Decodifica_JPEG(datos, n, 1, 0, 0, im.ancho, im.alto, false, im, ox, oy, error);
}

// ---- the picture's bytes --------------------------------------------------------------------------

// "rmap:<address>,<size>.<ext>": a block the host hands over for this call.
bool Bloque_Memoria(const char* nombre, const uint8_t*& datos, size_t& n) {
    if (std::strncmp(nombre, "rmap:", 5) != 0) return false;
    char* fin = nullptr;
    errno = 0;
    unsigned long long dir = std::strtoull(nombre + 5, &fin, 16);
    if (errno || !fin || *fin != ',' || dir == 0) return false;
    unsigned long long lon = std::strtoull(fin + 1, &fin, 10);
    if (errno || !fin || *fin != '.' || lon == 0 || lon > 0x7FFFFFFFull) return false;
    datos = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(dir));
    n = size_t(lon);
    return true;
}

bool Lee_Fichero(const char* nombre, std::vector<uint8_t>& bytes, std::string& error) {
    FILE* f = std::fopen(nombre, "rb");
    if (!f) return error = std::string("Cannot open the image file ") + nombre, false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes.size() + n > size_t(0x7FFFFFFF)) {
            std::fclose(f);
            return error = "The image file is too large", false;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) error = std::string("Error reading the image file ") + nombre;
    return ok;
}

bool Decodifica(const char* nombre, TImagen& im, std::string& error) {
    const uint8_t* datos = nullptr;
    size_t n = 0;
    std::vector<uint8_t> bytes;
    if (std::strncmp(nombre, "rmap:", 5) == 0) {
        if (!Bloque_Memoria(nombre, datos, n)) return error = "Invalid memory image name", false;
    } else {
        if (!Lee_Fichero(nombre, bytes, error)) return false;
        datos = bytes.data();
        n = bytes.size();
    }
    static const uint8_t firma_png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(datos, firma_png, 8) == 0) return Decodifica_PNG(datos, n, im, error);
    if (n >= 3 && datos[0] == 0xFF && datos[1] == 0xD8 && datos[2] == 0xFF) return Decodifica_JPEG(datos, n, im, error);
    error = "The file is neither a PNG nor a JPEG image";
    return false;
}

// ---- zones ----------------------------------------------------------------------------------------

// Box filter: each target pixel is the rounded mean of the source pixels it covers.
void Reduce(const TVista& v, int l, int t, int zw, int zh, int dw, int dh, uint8_t* filas, int bytes_fila) {
    const TImagen& im = *v.im;
    const int ch = im.canales;
    const int64_t s = v.escala;
    for (int y = 0; y < dh; ++y) {
        int64_t y0 = t + int64_t(y) * zh / dh, y1 = t + int64_t(y + 1) * zh / dh;
        if (y1 <= y0) y1 = y0 + 1;
        if (y0 < 0) y0 = 0;
        if (y1 > v.alto) y1 = v.alto;
        // The rows of the decoded pixels that the full-size rows fall in.
        int64_t py0 = y0 / s - v.oy, py1 = (y1 + s - 1) / s - v.oy;
        if (py0 < 0) py0 = 0;
        if (py1 > im.alto) py1 = im.alto;
        uint8_t* d = filas + int64_t(y) * bytes_fila;
        for (int x = 0; x < dw; ++x, d += ch) {
            int64_t x0 = l + int64_t(x) * zw / dw, x1 = l + int64_t(x + 1) * zw / dw;
            if (x1 <= x0) x1 = x0 + 1;
            if (x0 < 0) x0 = 0;
            if (x1 > v.ancho) x1 = v.ancho;
            if (x0 >= x1 || y0 >= y1) continue;
            int64_t px0 = x0 / s - v.ox, px1 = (x1 + s - 1) / s - v.ox;
            if (px0 < 0) px0 = 0;
            if (px1 > im.ancho) px1 = im.ancho;
            if (px0 >= px1 || py0 >= py1) continue;
            uint64_t suma[4] = {0, 0, 0, 0};
            uint64_t k = uint64_t(px1 - px0) * uint64_t(py1 - py0);
            for (int64_t yy = py0; yy < py1; ++yy) {
                const uint8_t* p = im.Pixel(int(px0), int(yy));
                for (int64_t xx = px0; xx < px1; ++xx, p += ch)
                    for (int c = 0; c < ch; ++c) suma[c] += p[c];
            }
            // RGB(A) in, BGR(A) out.
            d[0] = uint8_t((suma[2] + k / 2) / k);
            d[1] = uint8_t((suma[1] + k / 2) / k);
            d[2] = uint8_t((suma[0] + k / 2) / k);
            if (ch == 4) d[3] = uint8_t((suma[3] + k / 2) / k);
        }
    }
}

// Bilinear enlargement over pixel centres; target pixels whose centre falls outside the picture stay 0.
// The view is at full size (escala 1) and holds the pixels next to every centre asked for.
void Amplia(const TVista& vista, int l, int t, int zw, int zh, int dw, int dh, uint8_t* filas, int bytes_fila) {
    const TImagen& im = *vista.im;
    const int ch = im.canales;
    auto pixel = [&](int x, int y) {
        x -= vista.ox;
        y -= vista.oy;
        x = x < 0 ? 0 : (x >= im.ancho ? im.ancho - 1 : x);
        y = y < 0 ? 0 : (y >= im.alto ? im.alto - 1 : y);
        return im.Pixel(x, y);
    };
    for (int y = 0; y < dh; ++y) {
        double cy = t + (y + 0.5) * zh / dh;
        uint8_t* d = filas + int64_t(y) * bytes_fila;
        if (cy < 0 || cy >= vista.alto) continue;
        double v = cy - 0.5;
        if (v < 0) v = 0;
        if (v > vista.alto - 1) v = vista.alto - 1;
        int y0 = int(v), y1 = y0 + 1 < vista.alto ? y0 + 1 : y0;
        double fy = v - y0;
        for (int x = 0; x < dw; ++x, d += ch) {
            double cx = l + (x + 0.5) * zw / dw;
            if (cx < 0 || cx >= vista.ancho) continue;
            double u = cx - 0.5;
            if (u < 0) u = 0;
            if (u > vista.ancho - 1) u = vista.ancho - 1;
            int x0 = int(u), x1 = x0 + 1 < vista.ancho ? x0 + 1 : x0;
            double fx = u - x0;
            const uint8_t *a = pixel(x0, y0), *b = pixel(x1, y0), *c = pixel(x0, y1), *e = pixel(x1, y1);
            uint8_t out[4] = {0, 0, 0, 0};
            for (int k = 0; k < ch; ++k) {
                double s = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + e[k] * fx) * fy;
                out[k] = uint8_t(s + 0.5);
            }
            d[0] = out[2];
            d[1] = out[1];
            d[2] = out[0];
            if (ch == 4) d[3] = out[3];
        }
    }
}

// ---- saving ---------------------------------------------------------------------------------------

struct TGuardado {
    std::string fichero, temporal;
    bool escrito = false;
};

std::mutex g_cerrojo_guardados;
std::map<const TGuardaRasterPlugIn*, TGuardado> g_guardados;

bool Escribe_PNG(const char* nombre, const TLineasRasterPlugIn& l, int bytes_fila, std::string& error) {
    // A fresh file of our own: a leftover is removed, and a link put in its place is not followed.
    std::remove(nombre);
    int fd = open(nombre, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        if (fd >= 0) close(fd);
        return error = std::string("Cannot create the file ") + nombre, false;
    }
    TErrorPNG err;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, Error_PNG, Aviso_PNG);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    if (!p || !info) {
        png_destroy_write_struct(&p, nullptr);
        std::fclose(f);
        return error = "Out of memory writing the PNG image", false;
    }
    const int ch = l.bits / 8;
    std::vector<uint8_t> fila(size_t(l.ancho) * ch);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        std::fclose(f);
        error = std::string("Error writing the PNG image: ") + err.texto;
        return false;
    }
    png_init_io(p, f);
    png_set_IHDR(p, info, png_uint_32(l.ancho), png_uint_32(l.alto < 0 ? -l.alto : l.alto), 8,
                 ch == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    int alto = l.alto < 0 ? -l.alto : l.alto;
    for (int y = 0; y < alto; ++y) {
        // Top-down rows were asked for; a bottom-up image is read from its last row.
        int fy = l.alto < 0 ? y : alto - 1 - y;
        const uint8_t* s = l.filas + int64_t(fy) * bytes_fila;
        for (int x = 0; x < l.ancho; ++x) {
            fila[size_t(x) * ch] = s[x * ch + 2];
            fila[size_t(x) * ch + 1] = s[x * ch + 1];
            fila[size_t(x) * ch + 2] = s[x * ch];
            if (ch == 4) fila[size_t(x) * ch + 3] = s[x * ch + 3];
        }
        png_write_row(p, fila.data());
    }
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    if (std::fclose(f) != 0) return error = std::string("Error writing the file ") + nombre, false;
    return true;
}

}  // namespace

// ---- entry points ---------------------------------------------------------------------------------

EXPORTA int32_t QuorvPlugIn_Version(void) { return QUORV_PLUGIN_VERSION; }
EXPORTA int32_t QuorvPlugIn_GetCodepage(void) { return 65001; }
EXPORTA const char* QuorvPlugIn_VersionStr(void) { return "QuorvPlugIn_PNG 1.0 (PNG and JPEG images)"; }
EXPORTA int32_t QuorvPlugIn_VersionPriv(void) { return 100; }

EXPORTA void QuorvPlugIn_SetTempFolder(const char* carpeta) {
    try {
        g_carpeta_temporal = carpeta ? carpeta : "";
    } catch (...) {
    }
}

EXPORTA int32_t QuorvPlugIn_Init(int32_t) { return 1; }
EXPORTA void QuorvPlugIn_Close(void) {}

EXPORTA const char* QuorvPlugIn_GetTipoArchivos(void) { return "1001|PNG image|png|1|JPEG image|jpg|1|JPEG image|jpeg|"; }

EXPORTA int32_t QuorvPlugIn_Abre_Raster(const char* nombre, TInfoRasterPlugIn* raster, TCallbackTexto* mensaje) {
    try {
        if (!nombre || !raster || raster->tam < int32_t(sizeof(TInfoRasterPlugIn))) {
            Mensaje(mensaje, "Invalid raster record");
            return 0;
        }
        auto* im = new TImagen();
        std::string error;
        if (!Decodifica(nombre, *im, error)) {
            delete im;
            Mensaje(mensaje, error.c_str());
            return 0;
        }
        int64_t pixeles = int64_t(im->ancho) * im->alto;
        bool cache = pixeles > kPixelesEnteros;
        raster->handle = im;
        raster->ancho = im->ancho;
        raster->alto = -im->alto;
        raster->entero = cache ? 0 : 1;
        raster->bits = im->canales * 8;
        if (raster->opciones && raster->opciones->funcion) {
            char texto[200];
            std::snprintf(texto, sizeof texto,
                          "cache_it=%d\r\ncache_dx=256\r\ncache_dy=256\r\ncache_quality=0.75\r\nconstant_palete=0\r\n",
                          cache ? 1 : 0);
            raster->opciones->funcion(raster->opciones, texto);
        }
        return 1;
    } catch (...) {
        Mensaje(mensaje, "Out of memory opening the image");
        return 0;
    }
}

EXPORTA int32_t QuorvPlugIn_Abre_Zona(TInfoRasterPlugIn* raster, int32_t izq, int32_t der, int32_t arriba,
                                      int32_t abajo, int32_t* ancho, int32_t* alto, TZonaPlugIn* zona,
                                      TCallbackTexto* mensaje, TMonitorProcessPlugInPriv*) {
    try {
        if (!raster || !raster->handle || !ancho || !alto || !zona || zona->tam < int32_t(sizeof(TZonaPlugIn)) ||
            !zona->crea) {
            Mensaje(mensaje, "Invalid zone request");
            return 0;
        }
        TImagen& im = *static_cast<TImagen*>(raster->handle);
        int64_t zw = int64_t(der) - izq, zh = int64_t(abajo) - arriba;
        int dw = *ancho, dh = *alto < 0 ? -*alto : *alto;
        if (zw < 1 || zh < 1 || zw > INT32_MAX / 2 || zh > INT32_MAX / 2 || !Lado_Valido(dw, dh)) {
            Mensaje(mensaje, "Invalid zone size");
            return 0;
        }
        zona->ancho = dw;
        zona->alto = -dh;
        zona->bits = im.canales * 8;
        zona->formato = 0;
        zona->paleta = nullptr;
        zona->fichero[0] = 0;
        if (!zona->crea(zona) || !zona->filas || zona->bytes_fila < dw * im.canales) {
            Mensaje(mensaje, "The host could not create the zone bitmap");
            return 0;
        }
        for (int y = 0; y < dh; ++y) std::memset(zona->filas + int64_t(y) * zona->bytes_fila, 0, size_t(dw) * im.canales);
        const bool reduce = dw <= zw && dh <= zh;
        TVista vista;
        vista.im = &im;
        vista.ancho = im.ancho;
        vista.alto = im.alto;
        TImagen parte;
        if (!im.jpeg.empty()) {
            // Only the zone's rows and columns (one more each side for the enlargement's
            // neighbours), at the smallest scale that still gives each target pixel its own.
            int escala = 1;
            if (reduce)
                while (escala < 8 && zw / dw >= 2 * escala && zh / dh >= 2 * escala) escala *= 2;
            std::string error;
            bool entera = false;
            {
                std::lock_guard<std::mutex> l(im.cerrojo);
                entera = !im.px.empty();
                if (!entera && escala == 1 && int64_t(im.ancho) * im.alto <= kPixelesJPEGEnteros) {
                    int ox = 0, oy = 0;
                    if (!Decodifica_JPEG(im.jpeg.data(), im.jpeg.size(), 1, 0, 0, im.ancho, im.alto, false, im, ox, oy,
                                         error)) {
                        im.px.clear();
                        Mensaje(mensaje, error.c_str());
                        return 0;
                    }
                    entera = true;
                }
            }
            if (!entera) {
                if (!Decodifica_JPEG(im.jpeg.data(), im.jpeg.size(), escala, int64_t(izq) - 1, int64_t(arriba) - 1,
                                     int64_t(der) + 1, int64_t(abajo) + 1, false, parte, vista.ox, vista.oy, error)) {
                    Mensaje(mensaje, error.c_str());
                    return 0;
                }
                vista.im = &parte;
                vista.escala = escala;
            }
        }
        if (reduce)
            Reduce(vista, izq, arriba, int(zw), int(zh), dw, dh, zona->filas, zona->bytes_fila);
        else
            Amplia(vista, izq, arriba, int(zw), int(zh), dw, dh, zona->filas, zona->bytes_fila);
        *ancho = dw;
        *alto = -dh;
        return QUORV_ZONA_ENTREGADA;
    } catch (...) {
        Mensaje(mensaje, "Error reading the image zone");
        return 0;
    }
}

EXPORTA int32_t QuorvPlugIn_Cierra_Raster(TInfoRasterPlugIn* raster) {
    if (!raster) return 0;
    delete static_cast<TImagen*>(raster->handle);
    raster->handle = nullptr;
    return 1;
}

EXPORTA int32_t QuorvPlugIn_Save_Raster_Create(const char* nombre, TGuardaRasterPlugIn* guarda, TCallbackTexto* mensaje) {
    try {
        if (!nombre || !*nombre || !guarda || guarda->tam < int32_t(sizeof(TGuardaRasterPlugIn))) {
            Mensaje(mensaje, "Invalid save request");
            return 0;
        }
        int64_t alto = guarda->alto < 0 ? -int64_t(guarda->alto) : guarda->alto;
        if (!Lado_Valido(guarda->ancho, alto)) {
            Mensaje(mensaje, "The image is too large or empty");
            return 0;
        }
        // RGB, or RGBA for pictures with an alpha channel; rows from the top down.
        guarda->bits_deseados = guarda->bits == 32 ? 32 : 24;
        guarda->orden_filas = -1;
        TGuardado g;
        g.fichero = nombre;
        g.temporal = g.fichero + ".$$$";
        std::lock_guard<std::mutex> l(g_cerrojo_guardados);
        g_guardados[guarda] = g;
        return 1;
    } catch (...) {
        Mensaje(mensaje, "Out of memory saving the image");
        return 0;
    }
}

EXPORTA int32_t QuorvPlugIn_Save_Raster_AddLines(TGuardaRasterPlugIn* guarda, TLineasRasterPlugIn* lineas,
                                                 TMonitorProcessPlugInPriv*, TCallbackTexto* mensaje) {
    try {
        TGuardado* g = nullptr;
        {
            std::lock_guard<std::mutex> l(g_cerrojo_guardados);
            auto it = g_guardados.find(guarda);
            if (it != g_guardados.end()) g = &it->second;
        }
        if (!g || !lineas || !lineas->filas || (lineas->bits != 24 && lineas->bits != 32) ||
            lineas->ancho != guarda->ancho || !Lado_Valido(lineas->ancho, lineas->alto < 0 ? -int64_t(lineas->alto) : lineas->alto)) {
            Mensaje(mensaje, "Invalid image rows");
            return 0;
        }
        int bytes_fila = ((lineas->ancho * lineas->bits + 31) / 32) * 4;
        std::string error;
        if (!Escribe_PNG(g->temporal.c_str(), *lineas, bytes_fila, error)) {
            std::remove(g->temporal.c_str());
            Mensaje(mensaje, error.c_str());
            return 0;
        }
        g->escrito = true;
        return 1;
    } catch (...) {
        Mensaje(mensaje, "Error writing the image");
        return 0;
    }
}

EXPORTA int32_t QuorvPlugIn_Save_Raster_Close(TGuardaRasterPlugIn* guarda, int32_t cancela, TMonitorProcessPlugInPriv*,
                                              TCallbackTexto* mensaje) {
    try {
        TGuardado g;
        {
            std::lock_guard<std::mutex> l(g_cerrojo_guardados);
            auto it = g_guardados.find(guarda);
            if (it == g_guardados.end()) {
                Mensaje(mensaje, "No image save is open");
                return 0;
            }
            g = it->second;
            g_guardados.erase(it);
        }
        if (cancela || !g.escrito) {
            std::remove(g.temporal.c_str());
            return cancela ? 1 : 0;
        }
        if (std::rename(g.temporal.c_str(), g.fichero.c_str()) != 0) {
            std::remove(g.temporal.c_str());
            Mensaje(mensaje, (std::string("Cannot write the file ") + g.fichero).c_str());
            return 0;
        }
        return 1;
    } catch (...) {
        Mensaje(mensaje, "Error finishing the image");
        return 0;
    }
}
