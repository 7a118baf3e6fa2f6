// Shared pieces of the plug-in host's tests: a temporary program folder holding copies of the
// plug-ins a case wants, the host started over it, and fixture pictures written with libpng and libjpeg.
#pragma once
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "maps/mapas_inicio.h"
#include "maps/plugins/lista_plugins.h"
#include "maps/plugins/plugins_inicio.h"
#include "maps/tests/prueba_mapas.h"
#include "platform/files.h"

// A program folder of its own with the named plug-ins copied in (the program's own from the program
// folder of the build, the others from the fake plug-ins of the tests).
class ProgramaPlugIns : public ::testing::Test {
protected:
    void Arranca(const std::vector<std::string>& plugins) {
        Config_Memoria_Vacia();
        carpeta = Carpeta_Salida() + "/programa_" + std::to_string(++contador);
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta + "/tmp");
        Config_EscribeString("Directorios", "Temporal", (carpeta + "/tmp").c_str());
        for (const auto& p : plugins) {
            const bool propio = p == "QuorvPlugIn_PNG.so" || p == "QuorvPlugIn_WMS_CE.so";
            std::string de = propio ? std::string(QUORV_DIST "/") + p : std::string(QUORV_TEST_PLUGINS "/") + p;
            std::filesystem::copy_file(de, carpeta + "/" + p);
        }
        anterior = plat::Carpeta_Programa();
        plat::Set_Carpeta_Programa(carpeta.c_str());
        SetEntornoRaster(&entorno);
        Mapas_Inicia();
        errores = "";
        PlugIns_Inicia(errores);
        arrancado = true;
    }
    void TearDown() override {
        if (!arrancado) return;
        PlugIns_Libera();
        Mapas_Libera();
        SetEntornoRaster(nullptr);
        plat::Set_Carpeta_Programa(anterior.c_str());
        Config_Memoria_Vacia();
    }
    TListaMapasPlugIn& Lista() { return *ListaPlugIns(); }

    TEntornoPrueba entorno;
    std::string carpeta, anterior;
    DString errores;
    bool arrancado = false;
    static inline int contador = 0;
};

// Writes a PNG of the colour type and depth from 16-bit samples (row by row, channels interleaved);
// a palette and its transparency for palette images.
inline bool Escribe_PNG_Prueba(const std::string& f, int w, int h, int tipo, int bits, bool entrelazado,
                               const std::vector<uint16_t>& muestras, const std::vector<png_color>& paleta = {},
                               const std::vector<uint8_t>& trns = {}) {
    FILE* fp = std::fopen(f.c_str(), "wb");
    if (!fp) return false;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(p, fp);
    png_set_IHDR(p, info, w, h, bits, tipo, entrelazado ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!paleta.empty()) png_set_PLTE(p, info, paleta.data(), int(paleta.size()));
    if (!trns.empty()) png_set_tRNS(p, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(p, info);
    int canales = tipo == PNG_COLOR_TYPE_RGB ? 3 : tipo == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : tipo == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    int bytes = bits == 16 ? 2 : 1;
    std::vector<std::vector<uint8_t>> filas(size_t(h), std::vector<uint8_t>(size_t(w) * canales * bytes));
    std::vector<png_bytep> punteros;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w * canales; ++i) {
            uint16_t v = muestras[size_t(y) * w * canales + i];
            if (bytes == 2) {
                filas[size_t(y)][size_t(i) * 2] = uint8_t(v >> 8);
                filas[size_t(y)][size_t(i) * 2 + 1] = uint8_t(v);
            } else {
                filas[size_t(y)][size_t(i)] = uint8_t(v);
            }
        }
        punteros.push_back(filas[size_t(y)].data());
    }
    png_write_image(p, punteros.data());
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return std::fclose(fp) == 0;
}

// Writes a JPEG of 1, 3 or 4 (CMYK) components at quality 90.
inline bool Escribe_JPEG_Prueba(const std::string& f, int w, int h, int componentes, const std::vector<uint8_t>& px,
                                bool progresivo = false) {
    FILE* fp = std::fopen(f.c_str(), "wb");
    if (!fp) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, fp);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = componentes;
    c.in_color_space = componentes == 1 ? JCS_GRAYSCALE : componentes == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (progresivo) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW fila = const_cast<uint8_t*>(px.data()) + size_t(c.next_scanline) * w * componentes;
        jpeg_write_scanlines(&c, &fila, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(fp) == 0;
}

// Pixels that vary in every channel.
inline uint16_t Muestra(int x, int y, int c, int maximo) { return uint16_t(((x * 37 + y * 101 + c * 53) * 257 + x * y) % (maximo + 1)); }

// The bands of a picture as gdal_translate writes them (palettes expanded to RGBA), one PNM each.
inline std::vector<TPNM> Bandas_GDAL(const std::string& f, int bandas, bool paleta) {
    int estado;
    std::string tif = f + ".tif";
    std::string s = Ejecuta("gdal_translate -q -of GTiff " + std::string(paleta ? "-expand rgba " : "") + f + " " + tif, estado);
    EXPECT_EQ(estado, 0) << "gdal_translate (gdal-bin) is needed to judge the pictures: " << s;
    std::vector<TPNM> r;
    for (int b = 1; b <= bandas; ++b) {
        std::string pnm = f + ".b" + std::to_string(b) + ".pgm";
        s = Ejecuta("gdal_translate -q -of PNM -b " + std::to_string(b) + " " + tif + " " + pnm, estado);
        EXPECT_EQ(estado, 0) << s;
        TPNM p;
        EXPECT_TRUE(Lee_PNM(pnm, p)) << pnm;
        r.push_back(p);
    }
    return r;
}

// Channel c (0 red, 1 green, 2 blue, 3 alpha) of pixel (x, y) of a 24- or 32-bit bitmap, rows as shown.
inline int Canal(const TDibIG& d, int x, int y, int c) {
    int fila = d.Height() < 0 ? y : d.AHeight() - 1 - y;
    const uint8_t* p = d.GetBits() + int64_t(fila) * d.LineSizeBytes() + int64_t(x) * (d.Bits_Per_Pixel() / 8);
    static const int orden[4] = {2, 1, 0, 3};
    if (c == 3 && d.Bits_Per_Pixel() != 32) return 255;
    return p[orden[c]];
}
