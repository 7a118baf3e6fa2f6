// The image plug-in "QuorvPlugIn_PNG" loaded by the host from the program folder, read through the
// picture reader and judged by GDAL, djpeg and pngcheck.
#include <unistd.h>

#include <fstream>

#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/servicios_imagen.h"
#include "maps/plugins/tests/prueba_plugins.h"
#include "maps/plugins/visor_plugin.h"
#include "tools/demo_maps/escritor_rmap.h"

namespace {

// Each TEST_F below starts from a host that holds this single module, so PlugIn(0) is the one
// under test. A fatal failure in SetUp keeps the test body from running.
class ImagenPlugIn : public ProgramaPlugIns {
protected:
    void SetUp() override {
        Arranca({"QuorvPlugIn_PNG.so"});
        // The load errors are printed with the count, since a module that fails to load shows here
        // first.
        ASSERT_EQ(Lista().Num_PlugIns(), 1) << errores;
    }
    // Pictures and the judges' output files are written in the test's own folder, next to each
    // other.
    std::string Fichero(const std::string& n) { return carpeta + "/" + n; }
};

// One PNG fixture: tipo is libpng's colour type and bits the depth of one sample, not of a whole
// pixel.
struct TCasoPNG {
    const char* nombre;
    int tipo, bits;
    bool entrelazado;
    int bandas;  // of GDAL's view, palettes expanded to RGBA
};

}  // namespace

// A plain TEST, because nm reads the module from disk and no host has to run. The whole sorted
// list is compared, so an extra exported helper fails the test just as a missing entry does.
TEST(ImagenPlugInExports, OnlyTheEntriesOfTheContract) {
    int estado;
    // For defined symbols nm prints address, kind and name; awk keeps the third column, the name.
    std::string s = Ejecuta("nm -D --defined-only " QUORV_DIST "/QuorvPlugIn_PNG.so | awk '{print $3}' | sort", estado);
    ASSERT_EQ(estado, 0) << s;
    EXPECT_EQ(s,
              "QuorvPlugIn_Abre_Raster\nQuorvPlugIn_Abre_Zona\nQuorvPlugIn_Cierra_Raster\nQuorvPlugIn_Close\n"
              "QuorvPlugIn_GetCodepage\nQuorvPlugIn_GetTipoArchivos\nQuorvPlugIn_Init\n"
              "QuorvPlugIn_Save_Raster_AddLines\nQuorvPlugIn_Save_Raster_Close\nQuorvPlugIn_Save_Raster_Create\n"
              "QuorvPlugIn_SetTempFolder\nQuorvPlugIn_Version\nQuorvPlugIn_VersionPriv\nQuorvPlugIn_VersionStr\n");
}

TEST_F(ImagenPlugIn, DeclaresItsTypesAndServesPngToTheReader) {
    TFormatMapaPlugIn& p = *Lista().PlugIn(0);
    // 65001 is the Windows code page number of UTF-8.
    EXPECT_EQ(p.codepage, 65001);
    ASSERT_EQ(p.raster.size(), 3u);
    // The first type can also be written; the second is for reading only.
    EXPECT_TRUE(p.raster[0].escritura);
    EXPECT_FALSE(p.raster[1].escritura);
    EXPECT_STREQ(p.raster[2].extension.c_str(), "jpeg");
    EXPECT_TRUE(Lista().Hay_PlugIn_PNG());
    // The upper-case name shows that the extension is matched without regard to case. The same
    // extension is accepted with false and refused with true.
    EXPECT_TRUE(Lista().Soporta_Fichero("X.JPG", false));
    EXPECT_FALSE(Lista().Soporta_Fichero("x.jpg", true));
}

// Sides of 37 and 23 are no multiples of 8, so the interlaced picture ends in incomplete Adam7
// blocks on the right and at the bottom.
TEST_F(ImagenPlugIn, PngFixturesEqualGdalBandByBand) {
    const int w = 37, h = 23;
    const TCasoPNG casos[] = {
        {"rgb.png", PNG_COLOR_TYPE_RGB, 8, false, 3},
        {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 4},
        {"paleta.png", PNG_COLOR_TYPE_PALETTE, 8, false, 4},
        {"gris16.png", PNG_COLOR_TYPE_GRAY, 16, false, 1},
        {"entrelazado.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, 4},
    };
    for (const TCasoPNG& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Samples per pixel as stored in the file: a palette index or a grey value is one sample,
        // whatever the reader later expands it to.
        int canales = c.tipo == PNG_COLOR_TYPE_RGB ? 3 : c.tipo == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
        // Palette samples are indices and must stay below the 16 entries made below, hence 15.
        // Otherwise the depth sets the limit: 255 for 8 bits, 65535 for 16.
        int maximo = c.tipo == PNG_COLOR_TYPE_PALETTE ? 15 : (1 << c.bits) - 1;
        std::vector<uint16_t> m;
        // The samples go row by row with the channels interleaved, so sample k of pixel (x, y) is
        // at (y * w + x) * canales + k.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < canales; ++k) m.push_back(Muestra(x, y, k, maximo));
        std::vector<png_color> paleta;
        // The transparency table may be shorter than the palette. Entries 0 to 9 get alpha 5 to
        // 230; entries 10 to 15 have none and count as opaque.
        std::vector<uint8_t> trns;
        if (c.tipo == PNG_COLOR_TYPE_PALETTE)
            for (int i = 0; i < 16; ++i) {
                // Red, green and blue each follow a different rule, so swapped channels show up.
                // Entry 15 is 240, 120, 225; no value leaves the range of a byte.
                paleta.push_back(png_color{uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * i)});
                // No entry fully transparent: GDAL blanks the colour of those.
                if (i < 10) trns.push_back(uint8_t(i * 25 + 5));
            }
        std::string f = Fichero(c.nombre);
        ASSERT_TRUE(Escribe_PNG_Prueba(f, w, h, c.tipo, c.bits, c.entrelazado, m, paleta, trns));
        TDibIGformat dib;
        DString error;
        ASSERT_TRUE(dib.Lee(f.c_str(), &error)) << error;
        ASSERT_EQ(dib.Width(), w);
        ASSERT_EQ(dib.AHeight(), h);
        // Grey also arrives as a 24-bit picture, even from 16-bit samples; the four-band cases,
        // the palette among them, arrive with alpha in 32 bits.
        EXPECT_EQ(dib.Bits_Per_Pixel(), c.bandas == 4 ? 32 : 24);
        std::vector<TPNM> g = Bandas_GDAL(f, c.bandas, c.tipo == PNG_COLOR_TYPE_PALETTE);
        ASSERT_EQ(int(g.size()), c.bandas);
        int diferentes = 0;
        // For grey, k still runs over three channels, each compared with GDAL's only band, which
        // proves that red, green and blue are equal.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < (c.bandas == 1 ? 3 : c.bandas); ++k) {
                    const TPNM& b = g[size_t(c.bandas == 1 ? 0 : k)];
                    int v = b.v[size_t(y) * w + x];
                    // A 16-bit sample is reduced to its high byte, so the reader has to cut and
                    // not round: 511 becomes 1, where scaling by 255 / 65535 would give about
                    // 1.99.
                    if (b.maximo > 255) v >>= 8;
                    // The counter rises only on a mismatch, because && skips it otherwise. The
                    // first three differences are printed in full and later ones are just counted,
                    // which keeps a wholly wrong picture from flooding the log.
                    if (Canal(dib, x, y, k) != v && ++diferentes < 4)
                        ADD_FAILURE() << x << "," << y << " band " << k << ": " << Canal(dib, x, y, k) << " gdal " << v;
                }
        EXPECT_EQ(diferentes, 0);
    }
}

// JPEG loses detail, so the written samples are no reference; the reader's decode is compared with
// djpeg's decode of the same file. Sides of 45 and 31 leave partial 8 x 8 blocks at the edges.
TEST_F(ImagenPlugIn, JpegFixturesEqualDjpeg) {
    const int w = 45, h = 31;
    for (int componentes : {3, 1}) {
        SCOPED_TRACE(componentes);
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < componentes; ++k) px.push_back(uint8_t(Muestra(x, y, k, 255)));
        std::string f = Fichero("foto" + std::to_string(componentes) + ".jpg");
        ASSERT_TRUE(Escribe_JPEG_Prueba(f, w, h, componentes, px));
        int estado;
        // With -pnm djpeg writes a colour PPM or a grey PGM according to the file, so ref.canales
        // is 3 or 1.
        std::string s = Ejecuta("djpeg -pnm -outfile " + f + ".pnm " + f, estado);
        ASSERT_EQ(estado, 0) << "djpeg (libjpeg-turbo-progs) is needed to judge the JPEG pictures: " << s;
        TPNM ref;
        ASSERT_TRUE(Lee_PNM(f + ".pnm", ref));
        TDibIGformat dib;
        DString error;
        ASSERT_TRUE(dib.Lee(f.c_str(), &error)) << error;
        ASSERT_EQ(dib.Width(), w);
        ASSERT_EQ(dib.AHeight(), h);
        // For a grey reference the channel offset stays 0, so the three channels of the picture
        // are all compared with the one grey value.
        int diferentes = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    diferentes += Canal(dib, x, y, k) != ref.v[(size_t(y) * w + x) * ref.canales + (ref.canales == 1 ? 0 : k)];
        EXPECT_EQ(diferentes, 0);
    }
}

TEST_F(ImagenPlugIn, RefusesCmykOversizedAndForeignMemoryNames) {
    // Four components per pixel make libjpeg store a CMYK-type picture; the 256 bytes are all 100,
    // as the refusal does not depend on the content.
    std::vector<uint8_t> cmyk(8 * 8 * 4, 100);
    std::string f = Fichero("cmyk.jpg");
    ASSERT_TRUE(Escribe_JPEG_Prueba(f, 8, 8, 4, cmyk));
    TDibIGformat dib;
    DString error;
    EXPECT_FALSE(dib.Lee(f.c_str(), &error));
    // strstr gives a position, or -1 when the text is absent, so this asks that the reason names
    // CMYK.
    EXPECT_NE(error.strstr("CMYK"), -1) << error;

    // A PNG header claiming 40000 x 10 pixels.
    std::vector<uint16_t> m(size_t(40000) * 1 * 1, 7);
    // The file really holds its one row of 40000 grey samples. That is far fewer pixels than the
    // 2100 x 2100 picture accepted further down, so the width alone causes the refusal.
    std::string grande = Fichero("ancho.png");
    ASSERT_TRUE(Escribe_PNG_Prueba(grande, 40000, 1, PNG_COLOR_TYPE_GRAY, 8, false, m));
    // Cleared so that the CMYK message left from above cannot pass for the new one.
    error = "";
    EXPECT_FALSE(dib.Lee(grande.c_str(), &error));
    EXPECT_NE(error.strstr("too large"), -1) << error;

    // A memory name that the register never handed out is refused before any plug-in sees it.
    uint8_t bytes[16] = {0x89, 'P', 'N', 'G'};
    char falso[80];
    // The name carries a real address in hexadecimal, the length 16 and the extension. The array
    // exists and is that long, so the refusal comes from the name not being registered and not
    // from bad memory.
    std::snprintf(falso, sizeof falso, "rmap:%llx,16.png", static_cast<unsigned long long>(uintptr_t(bytes)));
    TVisorPlugInRasters fuente;
    error = "";
    EXPECT_FALSE(fuente.Abre(falso, &error, 1, nullptr));
    // The whole message is compared, which tells this refusal apart from a decoder's complaint
    // about the 16 bytes.
    EXPECT_STREQ(error.c_str(), "Unknown memory picture name");
}

TEST_F(ImagenPlugIn, SavedPngPassesPngcheckAndReadsBackTheSameBytes) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        TDibIG dib;
        // The negative height asks for rows stored from the top down, the convention of Windows
        // bitmaps.
        ASSERT_TRUE(dib.Crea(29, -17, bits));
        for (int y = 0; y < 17; ++y) {
            // A row of 29 pixels at 24 bits fills 87 bytes, not a multiple of four, so the step
            // between rows is asked of the bitmap and not computed from the width.
            uint8_t* f = dib.GetBits() + int64_t(y) * dib.LineSizeBytes();
            // Here i counts bytes and not pixels, so every channel gets varied values, alpha
            // included at 32 bits.
            for (int i = 0; i < 29 * bits / 8; ++i) f[i] = uint8_t(Muestra(i, y, 0, 255));
        }
        std::string f = Fichero("guardado" + std::to_string(bits) + ".png");
        DString error;
        ASSERT_TRUE(Lista().Guarda_Raster(dib, f.c_str(), &error, nullptr)) << error;
        // A successful save must leave no companion file with .$$$ added to the name.
        EXPECT_FALSE(plat::Existe((f + ".$$$").c_str()));
        int estado;
        std::string s = Ejecuta("pngcheck -q " + f, estado);
        EXPECT_EQ(estado, 0) << "pngcheck is needed to judge the saved PNG: " << s;
        // A tIME chunk holds a modification time and would make equal pictures differ from one
        // save to the next. grep -c exits with 1 when it counts nothing, so the printed 0 is
        // checked and not the status.
        s = Ejecuta("pngcheck -v " + f + " | grep -c tIME", estado);
        EXPECT_EQ(s, "0\n");
        TDibIGformat leido;
        ASSERT_TRUE(leido.Lee(f.c_str(), &error)) << error;
        ASSERT_EQ(leido.Bits_Per_Pixel(), bits);
        int diferentes = 0;
        // PNG is lossless, so every channel must return unchanged; at 32 bits k reaches 3 and
        // covers alpha.
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 29; ++x)
                for (int k = 0; k < bits / 8; ++k) diferentes += Canal(dib, x, y, k) != Canal(leido, x, y, k);
        EXPECT_EQ(diferentes, 0);
    }
}

// Each pixel of the 256 x 256 result stands for a 2 x 2 block of the source. No tolerance is
// given, so the rounding of the average must also match GDAL's.
TEST_F(ImagenPlugIn, HalvedZoneEqualsGdalAverage) {
    const int w = 512, h = 512;
    std::vector<uint16_t> m;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) m.push_back(Muestra(x, y, k, 255));
    std::string f = Fichero("grande.png");
    ASSERT_TRUE(Escribe_PNG_Prueba(f, w, h, PNG_COLOR_TYPE_RGB, 8, false, m));
    TVisorPlugInRasters fuente;
    DString error;
    ASSERT_TRUE(fuente.Abre(f.c_str(), &error, 1, nullptr)) << error;
    EXPECT_EQ(fuente.ancho, 512);
    // The source reports a negative height, meaning rows from the top down; the zone rectangles
    // below still use positive coordinates.
    EXPECT_EQ(fuente.alto, -512);
    TDibIG zona;
    TParamsSubTDib params;
    // The bitmap is handed over empty; Lee_Zona_Ex gives it its size and pixels.
    params.dib = &zona;
    ASSERT_TRUE(fuente.Lee_Zona_Ex(TRectIG(0, 0, 512, 512), TRectIG(0, 0, 256, 256), params)) << params.error;
    EXPECT_EQ(params.painted, 1);
    int estado;
    std::string s = Ejecuta("gdal_translate -q -of PNM -outsize 50% 50% -r average " + f + " " + f + ".ppm", estado);
    ASSERT_EQ(estado, 0) << "gdal_translate (gdal-bin) is needed to judge the zone: " << s;
    TPNM ref;
    ASSERT_TRUE(Lee_PNM(f + ".ppm", ref));
    ASSERT_EQ(ref.w, 256);
    int diferentes = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int k = 0; k < 3; ++k) diferentes += Canal(zona, x, y, k) != ref.v[(size_t(y) * 256 + x) * 3 + k];
    EXPECT_EQ(diferentes, 0);
}

TEST_F(ImagenPlugIn, RmapJpegCellsEqualDjpeg) {
    // An own raster image of one 256-pixel cell, whose cell is then made a JPEG cell (kind 7).
    TImagenDemo im;
    // The pixels of this image do not matter, since its only cell is replaced below.
    im.Crea(256, 256, 24);
    std::string f = Fichero("jpeg.rmap");
    TOpcionesRMAP o;
    o.bits = 24;
    // A single level leaves one level entry in the file, which the fixed offsets below count on.
    o.niveles = 1;
    std::string e;
    ASSERT_TRUE(Escribe_RMAP(f.c_str(), im, o, nullptr, e)) << e;
    std::vector<uint8_t> px;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int k = 0; k < 3; ++k) px.push_back(uint8_t(Muestra(x, y, k, 255)));
    std::string celda = Fichero("celda.jpg");
    ASSERT_TRUE(Escribe_JPEG_Prueba(celda, 256, 256, 3, px));
    std::ifstream cj(celda, std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(cj)), {});
    std::fstream r(f, std::ios::in | std::ios::out | std::ios::binary);
    // Reads a little-endian 32-bit number at an absolute position. The top byte is widened as
    // unsigned before its shift, so a value with the high bit set does not overflow an int. A file
    // stream has one position for reading and writing, so each write after this needs its own
    // seek.
    auto lee32 = [&r](int64_t pos) {
        uint8_t b[4];
        r.seekg(pos);
        r.read(reinterpret_cast<char*>(b), 4);
        return int32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
    };
    // The offsets used from here on belong to this version; another one stops the test before
    // anything is patched.
    ASSERT_EQ(lee32(19), 10);
    ASSERT_EQ(lee32(67), 1);  // one level entry, after the fixed header of version 10 without a palette
    // The low half passes through uint32_t because a negative int32_t would be sign-extended and
    // fill the high half with ones.
    int64_t nivel = uint32_t(lee32(71)) | int64_t(lee32(75)) << 32;
    // The JPEG cell is appended and the old cell left where it is, so no other offset in the file
    // moves. fin is where the new cell starts.
    r.seekp(0, std::ios::end);
    int64_t fin = r.tellp();
    // A cell starts with its kind and its byte length. Both are written as they lie in memory, so
    // the test needs a little-endian machine.
    int32_t cabecera[2] = {7, int32_t(jpeg.size())};
    r.write(reinterpret_cast<const char*>(cabecera), 8);
    r.write(jpeg.data(), std::streamsize(jpeg.size()));
    // Sixteen bytes into the level lies the 64-bit position of its only cell; it now points to the
    // appended one.
    r.seekp(nivel + 16);
    r.write(reinterpret_cast<const char*>(&fin), 8);
    // Closing flushes the patch to disk before the reader opens the file by name.
    r.close();

    int estado;
    std::string s = Ejecuta("djpeg -pnm -outfile " + celda + ".ppm " + celda, estado);
    ASSERT_EQ(estado, 0) << "djpeg (libjpeg-turbo-progs) is needed to judge the JPEG cells: " << s;
    TPNM ref;
    ASSERT_TRUE(Lee_PNM(celda + ".ppm", ref));
    TDibIGformat dib;
    DString error;
    ASSERT_TRUE(dib.Lee(f.c_str(), &error)) << error;
    ASSERT_EQ(dib.Width(), 256);
    // The picture must be backed by a source, as the zone below is asked of it.
    ASSERT_NE(dib.Fuente(), nullptr);
    TDibIG zona;
    TParamsSubTDib p;
    p.dib = &zona;
    p.multithread = 0;
    ASSERT_TRUE(dib.Fuente()->Lee_Zona_Ex(TRectIG(0, 0, 256, 256), TRectIG(0, 0, 256, 256), p)) << p.error;
    // The cell cache keeps RGB 5-6-5 cells: the zone is djpeg's picture quantised so.
    ASSERT_EQ(zona.Bits_Per_Pixel(), 16);
    int diferentes = 0;
    // The reference is read through one helper for both comparisons: reduced to 5-6-5 against the
    // cached zone, and in full 8 bits against the memory picture.
    auto rgb = [&ref](int x, int y, int k) { return uint8_t(ref.v[(size_t(y) * 256 + x) * 3 + k]); };
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            diferentes += zona.GetPixelIndex(x, y) != A_565(rgb(x, y, 0), rgb(x, y, 1), rgb(x, y, 2));
    EXPECT_EQ(diferentes, 0);
    // The cell's bytes as the reader hands them over, a memory picture, decode to djpeg's exactly.
    DString memoria = TRegistroMemoriaImagen::Registra(reinterpret_cast<const uint8_t*>(jpeg.data()), int(jpeg.size()), "jpg");
    TDibIGformat directo;
    bool ok = directo.Lee(memoria.c_str(), &error);
    // The name is withdrawn before the result is asserted, because a failed ASSERT returns at once
    // and would leave it registered.
    TRegistroMemoriaImagen::Quita(memoria);
    ASSERT_TRUE(ok) << error;
    diferentes = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int k = 0; k < 3; ++k) diferentes += Canal(directo, x, y, k) != rgb(x, y, k);
    EXPECT_EQ(diferentes, 0);
}

TEST_F(ImagenPlugIn, LargePicturesAreServedThroughTheCellCache) {
    // 2100 x 2100 is 4,410,000 pixels, above four megapixels counted either in thousands or in
    // powers of two.
    const int w = 2100, h = 2100;  // above 4 megapixels
    std::vector<uint16_t> m;
    // Over 13 million samples follow; reserving avoids repeated copying while the vector grows.
    m.reserve(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) m.push_back(Muestra(x, y, k, 255));
    std::string f = Fichero("enorme.png");
    ASSERT_TRUE(Escribe_PNG_Prueba(f, w, h, PNG_COLOR_TYPE_RGB, 8, false, m));
    TVisorPlugInRasters fuente;
    DString error;
    ASSERT_TRUE(fuente.Abre(f.c_str(), &error, 1, nullptr)) << error;
    EXPECT_FALSE(fuente.Cabe_Entero());
    TTilingPlugIn t;
    ASSERT_TRUE(fuente.Tiling(t));
    EXPECT_EQ(t.celda_ancho, 256);
    EXPECT_EQ(t.celda_alto, 256);
    EXPECT_FLOAT_EQ(t.escala, 0.75f);
    // This source is closed before the same file is opened again through the picture reader.
    fuente.Cierra();

    TDibIGformat dib;
    ASSERT_TRUE(dib.Lee(f.c_str(), &error)) << error;
    ASSERT_NE(dib.Fuente(), nullptr);
    EXPECT_TRUE(dib.Fuente()->Usa_Cache_Celdas());
    EXPECT_EQ(dib.Width(), w);
    // A full-resolution zone across cells is the picture's pixels.
    TDibIG zona;
    TParamsSubTDib p;
    p.dib = &zona;
    p.multithread = 0;
    // Right and bottom are exclusive, so the zone is 300 x 220 at scale 1. With 256-pixel cells it
    // covers columns 3 to 5 and rows 1 to 2, six cells whose seams must not show.
    TRectIG origen(1000, 300, 1300, 520), destino(0, 0, 300, 220);
    ASSERT_TRUE(dib.Fuente()->Lee_Zona_Ex(origen, destino, p)) << p.error;
    ASSERT_EQ(zona.Bits_Per_Pixel(), 16);
    int diferentes = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 300; ++x) {
            // PNG keeps the samples exactly, so the expected pixel comes straight from Muestra at
            // the source position and needs no outside judge, only the cut to 5-6-5.
            int sx = 1000 + x, sy = 300 + y;
            diferentes += zona.GetPixelIndex(x, y) != A_565(uint8_t(Muestra(sx, sy, 0, 255)), uint8_t(Muestra(sx, sy, 1, 255)),
                                                            uint8_t(Muestra(sx, sy, 2, 255)));
        }
    EXPECT_EQ(diferentes, 0);
}

// A JPEG above the size held whole: a zone at full size is the picture's own pixels from the rows
// and columns decoded for it, and a zone reduced eightfold is libjpeg's eighth-size picture.
TEST_F(ImagenPlugIn, ALargeJpegsZonesEqualDjpegAtFullAndEighthSize) {
    // As multiples of 8 the sides give an eighth-size picture of exactly 325 x 213, with no
    // partial block to round up.
    const int w = 2600, h = 1704;  // above 4 megapixels, both sides multiples of 8
    std::vector<uint8_t> px;
    px.reserve(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) px.push_back(uint8_t(Muestra(x / 5, y / 3, k, 255)));
    std::string f = Fichero("ancha.jpg");
    ASSERT_TRUE(Escribe_JPEG_Prueba(f, w, h, 3, px));
    int estado;
    // The references are the full decode and libjpeg's own 1/8 decode; && makes a failure of
    // either reach estado.
    std::string s = Ejecuta("djpeg -pnm -outfile " + f + ".ppm " + f + " && djpeg -scale 1/8 -pnm -outfile " + f +
                                ".8.ppm " + f,
                            estado);
    ASSERT_EQ(estado, 0) << "djpeg (libjpeg-turbo-progs) is needed to judge the JPEG zones: " << s;
    TPNM entera, octavo;
    ASSERT_TRUE(Lee_PNM(f + ".ppm", entera));
    ASSERT_TRUE(Lee_PNM(f + ".8.ppm", octavo));
    ASSERT_EQ(octavo.w, w / 8);
    ASSERT_EQ(octavo.h, h / 8);

    // ref is a reference, so entera and octavo must outlive the table. escala turns source
    // coordinates into those of the reference.
    struct TCaso {
        TRectIG origen, destino;
        const TPNM& ref;
        int escala;
    };
    // The first zone starts at 1003, 301, off the 8-pixel block grid, so leading rows and columns
    // must be dropped. The second ends exactly at the bottom right corner. The third takes the
    // whole picture at an eighth.
    const TCaso casos[] = {{TRectIG(1003, 301, 1300, 520), TRectIG(0, 0, 297, 219), entera, 1},
                           {TRectIG(2500, 1600, 2600, 1704), TRectIG(0, 0, 100, 104), entera, 1},
                           {TRectIG(0, 0, w, h), TRectIG(0, 0, w / 8, h / 8), octavo, 8}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.origen.left);
        // A fresh source for each case keeps one zone from being answered with what an earlier one
        // decoded.
        TVisorPlugInRasters fuente;
        DString error;
        ASSERT_TRUE(fuente.Abre(f.c_str(), &error, 1, nullptr)) << error;
        EXPECT_FALSE(fuente.Cabe_Entero());
        TDibIG zona;
        TParamsSubTDib p;
        p.dib = &zona;
        p.multithread = 0;
        ASSERT_TRUE(fuente.Lee_Zona_Ex(c.origen, c.destino, p)) << p.error;
        // The destinations start at 0, 0, so right and bottom are also the width and height.
        const int zw = c.destino.right, zh = c.destino.bottom;
        ASSERT_EQ(zona.Width(), zw);
        int diferentes = 0;
        for (int y = 0; y < zh; ++y)
            for (int x = 0; x < zw; ++x) {
                // In the first case pixel (0, 0) is compared with (1003, 301) of the full picture;
                // in the third each step is one pixel of the eighth-size one. The row length is
                // the reference's own, 2600 or 325.
                const int sx = c.origen.left / c.escala + x, sy = c.origen.top / c.escala + y;
                for (int k = 0; k < 3; ++k) diferentes += Canal(zona, x, y, k) != c.ref.v[(size_t(sy) * c.ref.w + sx) * 3 + k];
            }
        EXPECT_EQ(diferentes, 0);
        fuente.Cierra();
    }
}

namespace {

// A 16 x 16 grey JPEG whose frame header then declares w x h pixels.
void Escribe_JPEG_Declarada(const std::string& f, int w, int h, bool progresivo) {
    // Three equal components of 128 give a neutral grey, so the decoded value is known in advance.
    std::vector<uint8_t> px(16 * 16 * 3, 128);
    ASSERT_TRUE(Escribe_JPEG_Prueba(f, 16, 16, 3, px, progresivo));
    std::ifstream e(f, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(e)), {});
    e.close();
    // FF C0 marks a baseline frame header and FF C2 a progressive one.
    const size_t sof = b.find(progresivo ? "\xFF\xC2" : "\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the marker come two length bytes and one of precision, then height and width, high
    // byte first. A width of 32513 is 0x7F01, stored as 7F 01. The compressed data stay those of
    // 16 x 16 pixels.
    b[sof + 5] = char(h >> 8);
    b[sof + 6] = char(h & 0xFF);
    b[sof + 7] = char(w >> 8);
    b[sof + 8] = char(w & 0xFF);
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // caller opens it.
    std::ofstream(f, std::ios::binary) << b;
}

}  // namespace

// A few hundred bytes that declare 32513 x 1536 pixels: opened, and a zone of the whole picture
// reduced to a thumbnail is answered from an eighth-size decode of the rows there are.
TEST_F(ImagenPlugIn, AJpegDeclaringAHugePictureInAFewBytesAnswersAThumbnail) {
    std::string f = Fichero("declarada.jpg");
    Escribe_JPEG_Declarada(f, 32513, 1536, false);
    // An ASSERT inside a helper leaves only the helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    TVisorPlugInRasters fuente;
    DString error;
    // Opening succeeds on the declared size; that most rows are absent matters only when a zone is
    // decoded.
    ASSERT_TRUE(fuente.Abre(f.c_str(), &error, 1, nullptr)) << error;
    EXPECT_EQ(fuente.ancho, 32513);
    TDibIG zona;
    TParamsSubTDib p;
    p.dib = &zona;
    p.multithread = 0;
    ASSERT_TRUE(fuente.Lee_Zona_Ex(TRectIG(0, 0, 32513, 1536), TRectIG(0, 0, 16, 16), p)) << p.error;
    EXPECT_EQ(zona.Width(), 16);
    // The rows the data hold are the grey written; libjpeg fills the missing ones.
    EXPECT_NEAR(Canal(zona, 0, 0, 0), 128, 2);
    fuente.Cierra();
}

// A progressive picture keeps every coefficient while it decodes: one declaring 32768 x 8192
// pixels would take more than a gigabyte, and its zone is refused with the reason.
TEST_F(ImagenPlugIn, AProgressiveJpegTooLargeToDecodeIsRefusedWithTheReason) {
    std::string f = Fichero("progresiva.jpg");
    Escribe_JPEG_Declarada(f, 32768, 8192, true);
    if (HasFatalFailure()) return;
    TVisorPlugInRasters fuente;
    DString error;
    // Opening is not refused; the limit applies when a zone asks for a decode, and the reason
    // arrives in p.error.
    ASSERT_TRUE(fuente.Abre(f.c_str(), &error, 1, nullptr)) << error;
    TDibIG zona;
    TParamsSubTDib p;
    p.dib = &zona;
    p.multithread = 0;
    // Asking for only 64 x 16 pixels does not help, since a progressive decode still needs the
    // coefficients of the whole picture.
    EXPECT_FALSE(fuente.Lee_Zona_Ex(TRectIG(0, 0, 32768, 8192), TRectIG(0, 0, 64, 16), p));
    EXPECT_NE(p.error.strstr("needs more than 256 MB"), -1) << p.error;
    fuente.Cierra();
}
