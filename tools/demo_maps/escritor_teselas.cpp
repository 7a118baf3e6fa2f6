/*
 * Cuts an image and its successive halves into tiles, writes each tile as its own picture file and
 * describes the set in an XML index. The index text grows level by level and is written last, so
 * it is not produced when a tile fails. Nombre_Tesela_Demo builds the actual file names, while
 * Escribe_Teselas puts a printf pattern of the same layout into the index; the two must change
 * together, or the index would point to files that don't exist.
 */
#include "tools/demo_maps/escritor_teselas.h"

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>

#include "graphics/pictures/png_escritura.h"

namespace {

// The pixels of the rectangle (x0, y0, w, h) of an RGB image.
TImagenDemo Recorta(const TImagenDemo& im, int x0, int y0, int w, int h) {
    // The image must be RGB and the rectangle must lie inside it, as nothing is clipped here;
    // Escribe_Teselas limits the size at the edges.
    TImagenDemo r;
    r.Crea(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x) r.rgb[size_t(y) * w * 3 + x] = im.rgb[(size_t(y0 + y) * im.ancho + x0) * 3 + x];
    return r;
}

// Campo(3) gives "%03d", the field that the reader of the index fills in.
std::string Campo(int digitos) { return "%0" + std::to_string(digitos) + "d"; }

}  // namespace

// The callback hands out pointers into the image's own rows, without copying them.
bool Escribe_PNG_RGB(const std::string& fichero, const TImagenDemo& im) {
    return Escribe_PNG_Filas(
        fichero.c_str(), im.ancho, im.alto, false,
        [&im](int y) { return im.rgb.data() + size_t(y) * im.ancho * 3; }, nullptr);
}

bool Escribe_JPEG(const std::string& fichero, const TImagenDemo& im, int calidad) {
    FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager is set before the compressor is created, since creation may already report
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(im.ancho);
    c.image_height = static_cast<JDIMENSION>(im.alto);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before; the quality comes
    // after, because the defaults would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, calidad, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // libjpeg advances next_scanline itself. Its row type isn't const, hence the cast, though
        // compression only reads the row.
        JSAMPROW fila = const_cast<JSAMPROW>(im.rgb.data() + size_t(c.next_scanline) * im.ancho * 3);
        jpeg_write_scanlines(&c, &fila, 1);
    }
    // Finishing flushes the last bytes to f, so it must come before fclose.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

std::string Nombre_Tesela_Demo(const TOpcionesTeselas& o, int n, int c, int r) {
    long a = o.tx0 + long(c) * o.dtx, b = o.ty0 + long(r) * o.dty;
    // Swapping puts the row number first. With tx0 = 100, dtx = 2 and order 2, column 3 of row 1
    // gives 106 and 1, hence "t_001_106.png".
    if (o.orden == 2) std::swap(a, b);
    char t[64];
    // The width is a minimum: longer numbers are written in full.
    std::snprintf(t, sizeof t, "_%0*ld_%0*ld", o.digitos, a, o.digitos, b);
    std::string base = o.carpeta.empty() ? "" : o.carpeta + "/";
    return base + std::to_string(n) + "/" + o.prefijo + t + (o.jpeg ? ".jpg" : ".png");
}

bool Escribe_Teselas(const std::string& indice, const TImagenDemo& imagen, const TOpcionesTeselas& o,
                     std::vector<TImagenDemo>* niveles, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path carpeta = fs::path(indice).parent_path();
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvGPSRasterTiled>\n";
    xml += "  <pixelstotx>" + std::to_string(imagen.ancho) + "</pixelstotx>\n";
    xml += "  <pixelstoty>" + std::to_string(o.alto_negativo ? -imagen.alto : imagen.alto) + "</pixelstoty>\n";
    TImagenDemo nivel = imagen;
    for (int n = 0; n < o.niveles; ++n) {
        // Each level is made from the one before, not from the full image. The levels are appended
        // to the caller's vector, which is not cleared first.
        if (n > 0) nivel = Reduce_Mitad(nivel);
        if (niveles) niveles->push_back(nivel);
        const int columnas = (nivel.ancho + o.tesela - 1) / o.tesela, filas = (nivel.alto + o.tesela - 1) / o.tesela;
        std::error_code e;
        // Tiles of a level share one folder, so the name of tile (0, 0) is enough to find it. The
        // error code keeps this from throwing; a folder that could not be made shows up as a
        // failed tile.
        fs::create_directories(carpeta / fs::path(Nombre_Tesela_Demo(o, n, 0, 0)).parent_path(), e);
        for (int r = 0; r < filas; ++r)
            for (int c = 0; c < columnas; ++c) {
                int x0 = c * o.tesela, y0 = r * o.tesela;
                // Edge tiles are cut short: a 1200-wide level has 5 columns, the last 1200 - 1024
                // = 176 pixels wide.
                TImagenDemo t = Recorta(nivel, x0, y0, std::min(o.tesela, nivel.ancho - x0), std::min(o.tesela, nivel.alto - y0));
                std::string f = (carpeta / Nombre_Tesela_Demo(o, n, c, r)).string();
                if (!(o.jpeg ? Escribe_JPEG(f, t, o.calidad) : Escribe_PNG_RGB(f, t))) {
                    error = "cannot write the tile " + f;
                    return false;
                }
            }
        // The pattern has the same two fields for either order; txyorder below tells which number
        // comes first.
        std::string patron = (o.carpeta.empty() ? "" : o.carpeta + "/") + std::to_string(n) + "/" + o.prefijo + "_" +
                             Campo(o.digitos) + "_" + Campo(o.digitos) + (o.jpeg ? ".jpg" : ".png");
        xml += "  <level>\n    <nlevel>" + std::to_string(n) + "</nlevel>\n";
        xml += "    <filetilex>" + std::to_string(o.tesela) + "</filetilex>\n    <filetiley>" + std::to_string(o.tesela) +
               "</filetiley>\n";
        xml += "    <tilex>" + std::to_string(o.tesela) + "</tilex>\n    <tiley>" + std::to_string(o.tesela) + "</tiley>\n";
        xml += "    <filename>" + patron + "</filename>\n";
        xml += "    <txyorder>" + std::to_string(o.orden) + "</txyorder>\n";
        xml += "    <tx0>" + std::to_string(o.tx0) + "</tx0>\n    <ty0>" + std::to_string(o.ty0) + "</ty0>\n";
        xml += "    <dtx>" + std::to_string(o.dtx) + "</dtx>\n    <dty>" + std::to_string(o.dty) + "</dty>\n  </level>\n";
    }
    xml += "</QuorvGPSRasterTiled>\n";
    FILE* f = std::fopen(indice.c_str(), "wb");
    if (!f) {
        error = "cannot write " + indice;
        return false;
    }
    bool ok = std::fwrite(xml.data(), 1, xml.size(), f) == xml.size();
    // fclose is tested first so that it runs even after a short write.
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + indice;
        return false;
    }
    return true;
}
