/*
 * Exercises TDibIGformat from end to end: GIF decoding, the choice of reader by extension or
 * option, saving, downloads, elevation files, plug-ins and large sources read by zones. The cases
 * write tiny files into the fixture's folder, read them back and compare sizes, palette, pixels
 * and error texts. Fakes replace the services behind the reader: a download function, an elevation
 * colouring function and a factory of picture sources, installed through global setters and taken
 * out again by the case or by TearDown. The fake sources are created inside Lee, out of the test's
 * reach, so they are steered and observed through static members, which outlive a case and are set
 * or cleared where a test depends on them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/servicios_imagen.h"
#include "graphics/tests/ficheros_prueba.h"

namespace {

// ---- GIF ----------------------------------------------------------------------------------------

using GIF = CarpetaImagenes;

// Red is i * 15 modulo 256, and as 15 is odd no two of up to 256 entries share a red, so a swapped
// or shifted entry shows up. Entry 2 is red 30, green 253, blue 6: 0x1EFD06.
std::vector<uint32_t> Tabla(int n) {
    std::vector<uint32_t> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) t[size_t(i)] = uint32_t((i * 0x0F) & 255) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 3);
    return t;
}

// A pattern with runs and repeats, so that the dictionary grows past several code sizes.
ImagenGIF Imagen(int ancho, int alto, int colores) {
    // The remainder by colores keeps each index inside the table; colores may not pass 256, as an
    // index is one byte. Row 0 is 0 0 0 7 7 7 14 14 14 with 16 colours, and pixel (4, 2) is 7 + 4
    // + 3 = 14.
    ImagenGIF im;
    im.ancho = ancho;
    im.alto = alto;
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) im.indices.push_back(uint8_t(((x / 3) * 7 + y * y + (x * y) % 5) % colores));
    return im;
}

// Returns void because ASSERT_* needs it. A failed assertion leaves only this helper, and the
// calling test goes on with its next statement.
void Comprueba(const TDibIG& d, const ImagenGIF& im, const std::vector<uint32_t>& tabla) {
    ASSERT_EQ(d.Width(), im.ancho);
    // A negative height marks rows stored from the top down, the order in which im.indices holds
    // them.
    ASSERT_EQ(d.Height(), -im.alto);
    for (int y = 0; y < im.alto; ++y)
        for (int x = 0; x < im.ancho; ++x) {
            uint32_t i = im.indices[size_t(y * im.ancho + x)];
            // Indices are compared apart from the palette, so two entries of similar colour cannot
            // hide a wrong index.
            ASSERT_EQ(d.GetPixelIndex(x, y), i) << x << "," << y;
        }
    // Entries blue, green, red, 0: the word of 0xRRGGBB.
    for (size_t i = 0; i < tabla.size(); ++i) ASSERT_EQ(d.GetPallete()[i], tabla[i]) << i;
}

TEST_F(GIF, DepthByColoursPlainAndInterlaced) {
    // The expected depth is the smallest of 1, 4 and 8 bits that holds the table, so 4 colours
    // take 4 bits and not 2. The interlaced 7 x 3 picture has rows only for some of the four GIF
    // passes: they arrive as 0, 2, 1 and the second pass, which starts at row 4, is empty. The 3 x
    // 1 one has a single row in the first pass.
    struct Caso {
        int colores, bits, ancho, alto;
        bool entrelazada;
    } casos[] = {{2, 1, 13, 5, false}, {16, 4, 9, 11, false}, {4, 4, 7, 3, true},
                 {256, 8, 70, 37, false}, {256, 8, 70, 37, true}, {8, 4, 3, 1, true}};
    for (const Caso& k : casos) {
        std::vector<uint32_t> tabla = Tabla(k.colores);
        ImagenGIF im = Imagen(k.ancho, k.alto, k.colores);
        im.entrelazada = k.entrelazada;
        Escribe(Ruta("a.gif"), GIF_Prueba(tabla, {im}));
        TDibIGformat d;
        DString error;
        ASSERT_TRUE(d.Lee(Ruta("a.gif").c_str(), &error)) << error.c_str();
        EXPECT_EQ(d.Bits_Per_Pixel(), k.bits) << k.colores;
        EXPECT_EQ(d.GetNumColorsPallete(), k.colores);
        Comprueba(d, im, tabla);
    }
}

// GIF codes stop at 12 bits, which is 4096 dictionary entries. 30000 pixels of noise seldom repeat
// a sequence, so an encoder that adds an entry per code runs out of them several times.
TEST_F(GIF, LargePictureRestartsTheDictionary) {
    std::vector<uint32_t> tabla = Tabla(256);
    ImagenGIF im;
    im.ancho = 200;
    im.alto = 150;
    uint32_t semilla = 12345;
    for (int i = 0; i < im.ancho * im.alto; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same picture on each
        // run. The index comes from the top byte because the low bits of such a generator repeat
        // after short periods.
        semilla = semilla * 1103515245u + 12345u;
        im.indices.push_back(uint8_t(semilla >> 24));
    }
    Escribe(Ruta("big.gif"), GIF_Prueba(tabla, {im}));
    TDibIGformat d;
    DString error;
    ASSERT_TRUE(d.Lee(Ruta("big.gif").c_str(), &error)) << error.c_str();
    Comprueba(d, im, tabla);
    // The header alone gives the size and the colour table's bits.
    int w = 0, h = 0, bits = 0;
    ASSERT_TRUE(TDibIGformat::Lee_Cabecera_File(Ruta("big.gif").c_str(), w, h, bits));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(bits, 8);
    // Four bytes end before the place of the size, so the header reader has to fail instead of
    // answering from a partial header.
    Escribe(Ruta("no.gif"), Bytes{'G', 'I', 'F', '8'});
    EXPECT_FALSE(TDibIGformat::Lee_Cabecera_File(Ruta("no.gif").c_str(), w, h, bits));
}

// With two images in the file the last one is the result: size, depth and palette must come from
// it alone, not from the first image or the global table.
TEST_F(GIF, TransparencyLocalTablesAndTheLastImage) {
    std::vector<uint32_t> tabla = Tabla(4);
    ImagenGIF primera = Imagen(5, 4, 4);
    ImagenGIF segunda = Imagen(6, 2, 2);
    segunda.tabla_local = {0x112233, 0x445566};
    segunda.transparente = 1;
    Escribe(Ruta("t.gif"), GIF_Prueba(tabla, {primera, segunda}));
    TDibIGformat d;
    DString error;
    ASSERT_TRUE(d.Lee(Ruta("t.gif").c_str(), &error)) << error.c_str();
    EXPECT_EQ(d.Bits_Per_Pixel(), 1);
    // A transparent colour makes the palette 256 entries long even at 1 bit per pixel. Entry 200
    // lies far beyond the two of the local table and is expected to be white.
    EXPECT_EQ(d.GetNumColorsPallete(), 256);
    EXPECT_EQ(d.GetPallete()[200], 0xFFFFFFu);
    Comprueba(d, segunda, segunda.tabla_local);
}

TEST_F(GIF, Refusals) {
    std::vector<uint32_t> tabla = Tabla(16);
    Bytes bueno = GIF_Prueba(tabla, {Imagen(20, 20, 16)});
    Bytes sin_imagen = GIF_Prueba(tabla, {});
    Bytes enorme = bueno;
    // The image descriptor follows the header, table and the application extension.
    size_t desc = 13 + 48 + 19;
    // A comma opens an image descriptor. If the layout made by GIF_Prueba changes, the case stops
    // here instead of patching unrelated bytes.
    ASSERT_EQ(enorme[desc], ',');
    // Bytes 5 to 8 of the descriptor are width and height, low byte first: 65535 x 65535, over
    // four thousand million pixels from a file of a few hundred.
    enorme[desc + 5] = 0xFF;
    enorme[desc + 6] = 0xFF;
    enorme[desc + 7] = 0xFF;
    enorme[desc + 8] = 0xFF;
    Bytes tam_codigo = bueno;
    // With no local table, the byte after the ten of the descriptor is the LZW minimum code size.
    // The first code is one bit wider than it, so 12 would ask for 13-bit codes, beyond the GIF
    // limit of 12.
    tam_codigo[desc + 10] = 12;
    std::string nombre = Ruta("x.gif");
    // Number 2 reports a wrong signature; the four cases that fail after the signature share
    // number 3. The path follows "gif" without a separator.
    struct Caso {
        const char* caso;
        Bytes datos;
        std::string error;
    } casos[] = {
        {"not gif", Bytes{'P', 'N', 'G', '8', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Error 2 opening gif" + nombre},
        {"truncated", Bytes(bueno.begin(), bueno.begin() + long(bueno.size() / 2)), "Error 3 opening gif" + nombre},
        {"no image", sin_imagen, "Error 3 opening gif" + nombre},
        {"huge", enorme, "Error 3 opening gif" + nombre},
        {"code size", tam_codigo, "Error 3 opening gif" + nombre},
    };
    for (const Caso& k : casos) {
        Escribe(nombre, k.datos);
        TDibIGformat d;
        DString error;
        EXPECT_FALSE(d.Lee(nombre.c_str(), &error)) << k.caso;
        EXPECT_STREQ(error.c_str(), k.error.c_str()) << k.caso;
    }
    // A file that does not exist has a third message, with a colon and no number.
    TDibIGformat d;
    DString error;
    EXPECT_FALSE(d.Lee(Ruta("none.gif").c_str(), &error));
    EXPECT_STREQ(error.c_str(), ("Error opening gif:" + Ruta("none.gif")).c_str());
}

// ---- the dispatcher -----------------------------------------------------------------------------

using Dispatcher = CarpetaImagenes;

// Rows list blue, green, red for each pixel, top row first: red and green above, blue and a dark
// grey below.
Bytes BMP_2x2() { return BMP_Prueba(2, 2, 24, {}, {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 9, 9, 9}}); }

TEST_F(Dispatcher, ReaderByExtensionOrFtype) {
    Escribe(Ruta("pic.dat"), BMP_2x2());
    TDibIGformat d;
    DString error;
    EXPECT_FALSE(d.Lee(Ruta("pic.dat").c_str(), &error));
    // The message carries the bare file name, without its folder.
    EXPECT_STREQ(error.c_str(), "Unknown bitmap file extension: pic.dat");
    // The type is picked out of the middle of the option string and ends before the semicolon; it
    // replaces the unknown extension.
    ASSERT_TRUE(d.Lee(Ruta("pic.dat").c_str(), &error, nullptr, "/nocache /ftype=bmp; /x")) << error.c_str();
    EXPECT_EQ(d.GetPixel(0, 0), TColorIG(255, 0, 0));
    EXPECT_FALSE(d.EsDinamico());

    // The extension is matched whatever its case: CBMP here, cbmp below.
    Escribe(Ruta("pic.CBMP"), CBMP_Prueba(1, 1, 1, 16, {0x1F, 0, 0, 0}, nullptr, ""));
    ASSERT_TRUE(d.Lee(Ruta("pic.CBMP").c_str(), &error));
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    Escribe(Ruta("bad.cbmp"), Bytes(30, 0));
    EXPECT_FALSE(d.Lee(Ruta("bad.cbmp").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
    // The failed read also drops the 16-bit picture that d held from the read before.
    EXPECT_TRUE(d.Es_Vacio());
}

// The largest 32-bit sizes make the row size times the height overflow 64 bits: the picture is
// refused with the reader's message, and nothing of it is kept.
TEST_F(Dispatcher, CBMPWhoseSizeOverflowsIsRefusedWithItsMessage) {
    TDibIGformat d;
    DString error;
    Escribe(Ruta("ok.cbmp"), CBMP_Prueba(1, 1, 1, 16, {0x1F, 0, 0, 0}, nullptr, ""));
    // Starting from a good picture makes Es_Vacio below meaningful: the refused read has to
    // discard it.
    ASSERT_TRUE(d.Lee(Ruta("ok.cbmp").c_str(), &error)) << error.c_str();
    // A row of 0x7FFFFFFF pixels at 4 bytes is just under 2^33 bytes; times about 2^31 rows that
    // is nearly 2^64, past the signed 64-bit range. INT32_MIN adds a height whose magnitude does
    // not fit in an int.
    for (int alto : {0x7FFFFFFF, INT32_MIN}) {
        Escribe(Ruta("huge.cbmp"), CBMP_Prueba(1, 0x7FFFFFFF, alto, 32, Bytes(64, 0), nullptr, ""));
        // Cleared so that the message of the round before cannot satisfy the comparison.
        error = "";
        EXPECT_FALSE(d.Lee(Ruta("huge.cbmp").c_str(), &error)) << alto;
        EXPECT_STREQ(error.c_str(), ("Error reading the CBMP file: " + Ruta("huge.cbmp")).c_str());
        EXPECT_TRUE(d.Es_Vacio());
    }
}

TEST_F(Dispatcher, Saving) {
    Escribe(Ruta("a.bmp"), BMP_2x2());
    TDibIGformat d;
    DString error;
    ASSERT_TRUE(d.Lee(Ruta("a.bmp").c_str(), &error));
    ASSERT_TRUE(d.ConvertDIB_Bits(16, 565));
    ASSERT_TRUE(d.Guarda(Ruta("b.bmp").c_str(), &error));
    // Saving a 16-bit picture as BMP turns d itself into 24 bits, so the caller's bitmap changes
    // with the save.
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
    TDibIGformat e;
    ASSERT_TRUE(e.Lee(Ruta("b.bmp").c_str(), &error));
    EXPECT_EQ(e.GetPixel(0, 0), d.GetPixel(0, 0));
    // Red 255 went through the 5 bits of a 565 pixel, which keep at least 248 of it.
    EXPECT_GE(e.GetPixel(0, 0).Red(), 248);

    // For these two extensions the false result is the only sign of failure: the error text stays
    // empty.
    for (const char* n : {"c.cbmp", "c.jpg"}) {
        error = "";
        EXPECT_FALSE(d.Guarda(Ruta(n).c_str(), &error)) << n;
        EXPECT_TRUE(error.IsEmpty()) << n;
    }
    // Without a plug-in host PNG cannot be written.
    EXPECT_FALSE(d.Guarda(Ruta("c.png").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
    // The flag is checked whatever the format: the same picture was saved as BMP above.
    d.premultiplicado = true;
    EXPECT_FALSE(d.Guarda(Ruta("d.bmp").c_str(), &error));
    EXPECT_STREQ(error.c_str(), "Cannot save PreMultiplied Images");
}

// The fake HTTP client: records where it was asked to write and serves one BMP.
struct Descarga {
    // Static because Baja is a static function installed by its address and has no object to write
    // to.
    static inline std::string fichero;
    static inline bool existia_vacio = false;
    static inline bool falla = false;
    static bool Baja(const char* direccion, const char* local, DString* error, TMonitorProc*) {
        fichero = local;
        struct stat st {};
        // The caller must have created the file already, empty and closed to group and others:
        // mode 0600 passes, 0644 leaves 044 and fails.
        existia_vacio = stat(local, &st) == 0 && st.st_size == 0 && (st.st_mode & 077) == 0;
        if (falla) {
            if (error) *error = "HTTP 404";
            return false;
        }
        std::string d = direccion;
        // The address reaches the client unchanged, including the ".." of its query.
        EXPECT_EQ(d, "http://example.org/maps/x.bmp?a=../../evil.bmp");
        Bytes b = BMP_2x2();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the reader opens it.
        std::ofstream(local, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
        return true;
    }
};

TEST_F(Dispatcher, DownloadsGoToAFreshTemporaryFile) {
    // Temporary files are sent to the fixture's own folder, so that the check for an empty folder
    // below can find any left behind.
    Config_EscribeString("Directorios", "Temporal", dir_.c_str());
    TDibIGformat d;
    DString error;
    // No download function is installed yet, so an address fails with a message.
    EXPECT_FALSE(d.Lee("http://example.org/x.bmp", &error));
    EXPECT_FALSE(error.IsEmpty());

    SetDescargaFichero(&Descarga::Baja);
    Descarga::falla = false;
    ASSERT_TRUE(d.Lee("http://example.org/maps/x.bmp?a=../../evil.bmp", &error)) << error.c_str();
    EXPECT_EQ(d.GetPixel(0, 0), TColorIG(255, 0, 0));
    EXPECT_TRUE(Descarga::existia_vacio);
    // rfind limited to position 0 is a "starts with" test: the file lies in the configured folder
    // despite the ".." in the address.
    EXPECT_EQ(Descarga::fichero.rfind(dir_ + "/", 0), 0u);
    EXPECT_EQ(TStringNomFitx(Descarga::fichero.c_str()).extension(), std::string("bmp"));
    // The temporary file is gone as soon as the picture is in memory.
    EXPECT_FALSE(std::filesystem::exists(Descarga::fichero));

    // On failure the client's own text reaches the caller, and the file prepared for the download
    // is removed as well.
    Descarga::falla = true;
    EXPECT_FALSE(d.Lee("http://example.org/maps/y.bmp", &error));
    EXPECT_STREQ(error.c_str(), "HTTP 404");
    EXPECT_FALSE(std::filesystem::exists(Descarga::fichero));
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    // Both settings are global and would leak into the cases that follow.
    SetDescargaFichero(nullptr);
    Config_Memoria_Vacia();
}

// Answers 0, meaning failure, unless it gets the three bytes of the file and a bitmap already
// created at 128 x 128 with its rows from the top down. The single red pixel proves that the
// bitmap returned by Lee is the one coloured here.
int Colorea(const uint8_t* datos, int n, TDibIG& dib) {
    if (n != 3 || datos[0] != 'D' || dib.Width() != 128 || dib.Height() != -128) return 0;
    dib.SetPixel(5, 6, TColorIG(255, 0, 0), -1);
    return 1;
}

TEST_F(Dispatcher, Dem9ThroughTheElevationColouring) {
    Escribe(Ruta("t.dem9"), Bytes{'D', 'E', 'M'});
    TDibIGformat d;
    DString error;
    // Without a colouring function the file is found but cannot be turned into a picture; the same
    // file loads once Colorea is set.
    EXPECT_FALSE(d.Lee(Ruta("t.dem9").c_str(), &error));
    EXPECT_STREQ(error.c_str(), "Error decompressing the DEM9 data of t.dem9");
    SetColoreaDibDem(&Colorea);
    ASSERT_TRUE(d.Lee(Ruta("t.dem9").c_str(), &error));
    // The index of a 16-bit pixel is its raw value: pure red fills the top five bits, 0xF800.
    EXPECT_EQ(d.GetPixelIndex(5, 6), 0xF800u);
    EXPECT_FALSE(d.Lee(Ruta("none.dem9").c_str(), &error));
    EXPECT_STREQ(error.c_str(), "Error: File not found: none.dem9");
    SetColoreaDibDem(nullptr);
}

// ---- plug-in and large sources ----------------------------------------------------------------

// A plug-in picture: the bytes name a size and a fill colour ("W H R G B").
class FuentePlugIn : public TVisorPlugInBase {
public:
    static inline std::string ultimas_opciones;  // of every open since the last clearing
    static inline std::string ultimo_nombre;
    // Cell side that Tiling reports; 0 means that the source has no cells.
    static inline int teselas = 0;
    // Gets its data through the memory registry and not from disk, so it succeeds only for a name
    // that is registered at this moment with exactly five bytes.
    bool Abre(const char* nombre, DString* error, int, const char* opciones) override {
        ultimo_nombre = nombre ? nombre : "";
        ultimas_opciones += opciones ? opciones : "";
        const uint8_t* datos = nullptr;
        int n = 0;
        if (!TRegistroMemoriaImagen::Resuelve(nombre, datos, n) || n != 5) {
            if (error) *error = "plug-in: unknown picture";
            return false;
        }
        // Copied because Lee_Zona_Ex needs the colour later and has only the source object to take
        // it from.
        std::memcpy(bytes_, datos, 5);
        ancho = bytes_[0];
        alto = bytes_[1];
        // The pointer stops at the space before "/x=", so 4 characters on are the digits, and atoi
        // ends at the next space: " /x=24 /y=20" gives 24. The height keeps the value of the file.
        const char* x = std::strstr(opciones ? opciones : "", " /x=");
        if (x) ancho = std::atoi(x + 4);
        return true;
    }
    bool Abre_Cabecera(const char* nombre, DString* error) override { return Abre(nombre, error, 1, nullptr); }
    bool Tiling(TTilingPlugIn& t) override {
        if (!teselas) return false;
        t.celda_ancho = t.celda_alto = teselas;
        return true;
    }
    void Cierra() override {}
    bool Cabe_Entero() override { return true; }
    int Bits_Per_Pixel() override { return 24; }
    // The bitmap takes the size of the source zone, and the target zone is ignored, so nothing is
    // scaled.
    bool Lee_Zona_Ex(const TRectIG& origen, const TRectIG&, TParamsSubTDib& params) override {
        auto* p = &params;
        if (!p->dib || !p->dib->Crea(origen.Width(), -origen.Height(), 24)) return false;
        p->dib->SetAllPixels(TColorIG(bytes_[2], bytes_[3], bytes_[4]));
        return true;
    }

private:
    uint8_t bytes_[5] = {};
};

// The cell cache stand-in: it serves its source and records how it was made.
class FuenteCache : public TVisorGrandesBitmaps {
public:
    // Takes ownership of f, which the destructor deletes.
    explicit FuenteCache(TVisorGrandesBitmaps* f) : f_(f) {}
    ~FuenteCache() override { delete f_; }
    bool Abre(const char* n, DString* e, int flag, const char* o) override {
        bool ok = f_->Abre(n, e, flag, o);
        // The size is read from the object that wraps the source, so it has to be copied over
        // after the source has opened.
        ancho = f_->ancho;
        alto = f_->alto;
        return ok;
    }
    void Cierra() override {}
    bool Lee_Zona_Ex(const TRectIG& o, const TRectIG& d, TParamsSubTDib& p) override { return f_->Lee_Zona_Ex(o, d, p); }
    // Answering false keeps the picture dynamic, served by zones, even when the source itself
    // would fit whole.
    bool Cabe_Entero() override { return false; }
    int Bits_Per_Pixel() override { return f_->Bits_Per_Pixel(); }

private:
    TVisorGrandesBitmaps* f_;
};

class FuenteQueLanza : public TVisorGrandesBitmaps {
public:
    bool Abre(const char*, DString*, int, const char*) override {
        ancho = 1000;
        alto = 1000;
        return true;
    }
    void Cierra() override {}
    int Bits_Per_Pixel() override { return 24; }
    // Opening succeeds and gives a size, so the exception appears only when a zone is requested.
    bool Lee_Zona_Ex(const TRectIG&, const TRectIG&, TParamsSubTDib&) override { throw std::runtime_error("x"); }
};

// An own-format raster of 300 x 200 in cells of 128, whole in memory or not.
class FuenteRaster : public TVisorGrandesBitmaps {
public:
    static inline bool cabe = false;
    bool Abre(const char*, DString*, int, const char*) override {
        ancho = 300;
        alto = 200;
        return true;
    }
    void Cierra() override {}
    // This width is what must arrive at Crea_Cache as the cell size.
    TPointIG Tamanyo_Celda() override { return TPointIG(128, 128); }
    bool Cabe_Entero() override { return cabe; }
    int Bits_Per_Pixel() override { return 24; }
    bool Lee_Zona_Ex(const TRectIG& origen, const TRectIG&, TParamsSubTDib& params) override {
        auto* p = &params;
        if (!p->dib || !p->dib->Crea(origen.Width(), -origen.Height(), 24, 0, nullptr, true)) return false;
        p->dib->SetAllPixels(TColorIG(7, 8, 9));
        return true;
    }
};

class Fuentes : public TFuentesImagen {
public:
    // Chooses the source behind the own raster extensions: the 300 x 200 raster, or by default the
    // one that throws.
    TVisorGrandesBitmaps* Crea_QuorvGPS_Format() override {
        if (raster) return new FuenteRaster;
        return new FuenteQueLanza;
    }
    bool raster = false;
    // A null source stands for a reader that is not installed, the case tried with the .rtile
    // file.
    TVisorTilesBase* Crea_Tiles() override { return nullptr; }
    TVisorPlugInBase* Crea_PlugIn() override { return new FuentePlugIn; }
    // Keeps the cell width for the tests; celdas still at 0 means that no cache was made. The
    // source passes to the wrapper, which deletes it.
    TVisorGrandesBitmaps* Crea_Cache(TVisorGrandesBitmaps* f, int cw, int, bool, float, bool, bool, bool, int, int) override {
        celdas = cw;
        return new FuenteCache(f);
    }
    bool Soporta_Fichero(const char* nombre) override {
        TStringNomFitx n(nombre);
        return n.es_extension("png") || n.es_extension("svg");
    }
    // Only notes the path: no file is written.
    bool Guarda_PlugIn(TDibIG&, const char* nombre, DString*, TMonitorProc*) override {
        guardado = nombre;
        return true;
    }
    int celdas = 0;
    std::string guardado;
};

class PlugIns : public CarpetaImagenes {
  protected:
    void SetUp() override {
        CarpetaImagenes::SetUp();
        SetFuentesImagen(&fuentes_);
        FuentePlugIn::teselas = 0;
    }
    // The global pointer is withdrawn before fuentes_ is destroyed; otherwise it would outlive the
    // object.
    void TearDown() override {
        SetFuentesImagen(nullptr);
        CarpetaImagenes::TearDown();
    }
    Fuentes fuentes_;
};

TEST_F(PlugIns, PicturesReachThePlugInAsARegisteredMemoryBlock) {
    Escribe(Ruta("a.png"), Bytes{4, 3, 10, 20, 30});
    FuentePlugIn::ultimas_opciones.clear();
    TDibIGformat d;
    DString error;
    ASSERT_TRUE(d.Lee(Ruta("a.png").c_str(), &error, nullptr, "/lang=EN")) << error.c_str();
    EXPECT_FALSE(d.EsDinamico());
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(d.GetPixel(3, 2), TColorIG(10, 20, 30));
    // The plug-in was given a registry name, not the path of a.png.
    EXPECT_EQ(FuentePlugIn::ultimo_nombre.rfind("rmap:", 0), 0u);
    EXPECT_NE(FuentePlugIn::ultimas_opciones.find("/lang=EN"), std::string::npos);
    // Once read, the name no longer reaches memory; a forged name never did.
    const uint8_t* datos;
    int n;
    EXPECT_FALSE(TRegistroMemoriaImagen::Resuelve(FuentePlugIn::ultimo_nombre.c_str(), datos, n));
    char falso[64];
    // The forged name holds a real address and the right length. It must still fail, since only a
    // registered name may lead to memory.
    std::snprintf(falso, sizeof falso, "rmap:%llu,5.png", static_cast<unsigned long long>(uintptr_t(falso)));
    EXPECT_FALSE(TRegistroMemoriaImagen::Resuelve(falso, datos, n));
    DString real = TRegistroMemoriaImagen::Registra(reinterpret_cast<const uint8_t*>("abcde"), 5, "png");
    DString otra_longitud = real;
    // A changed length has to fail too: with 6 accepted, a reader would run past the end of the
    // 5-byte block.
    otra_longitud.Sustituye(",5.", ",6.", false);
    EXPECT_FALSE(TRegistroMemoriaImagen::Resuelve(otra_longitud.c_str(), datos, n));
    EXPECT_TRUE(TRegistroMemoriaImagen::Resuelve(real.c_str(), datos, n));
    TRegistroMemoriaImagen::Quita(real);

    ASSERT_TRUE(d.Guarda(Ruta("out.png").c_str(), &error));
    EXPECT_EQ(fuentes_.guardado, Ruta("out.png"));
}

TEST_F(PlugIns, TilesNoBitsAndSvgSizes) {
    Escribe(Ruta("a.png"), Bytes{40, 30, 1, 2, 3});
    TDibIGformat d;
    DString error;
    // /nobits counts as a success although no pixels are kept.
    ASSERT_TRUE(d.Lee(Ruta("a.png").c_str(), &error, nullptr, "/nobits"));
    EXPECT_TRUE(d.Es_Vacio());
    EXPECT_FALSE(d.EsDinamico());

    // Once the plug-in reports cells, the same file becomes dynamic and goes through the cache,
    // with the plug-in's cell side.
    FuentePlugIn::teselas = 16;
    ASSERT_TRUE(d.Lee(Ruta("a.png").c_str(), &error));
    EXPECT_TRUE(d.EsDinamico());
    EXPECT_EQ(fuentes_.celdas, 16);
    EXPECT_EQ(d.Width(), 40);
    EXPECT_EQ(d.MemoriaUsada(), 112 + 48);
    TParamsSubTDib p;
    TDibIG destino;
    p.dib = &destino;
    TRectIG origen(0, 0, 40, 30), zona(0, 0, 20, 15);
    ASSERT_TRUE(d.Genera_SubTdib2(origen, zona, p));
    EXPECT_EQ(zona, TRectIG(0, 0, 20, 15));
    EXPECT_EQ(destino.GetPixel(0, 0), TColorIG(1, 2, 3));
    // The plug-in still reports cells, but /notiles has the picture read whole.
    ASSERT_TRUE(d.Lee(Ruta("a.png").c_str(), &error, nullptr, "/notiles"));
    EXPECT_FALSE(d.EsDinamico());

    FuentePlugIn::teselas = 0;
    Escribe(Ruta("s.svg"), Bytes{8, 8, 0, 0, 0});
    ASSERT_TRUE(d.Lee(Ruta("s.svg").c_str(), &error));
    d.PrepareToPaint(8, 20);  // one size unchanged: nothing
    EXPECT_EQ(d.Width(), 8);
    FuentePlugIn::ultimas_opciones.clear();
    // Both sides now differ from 8 x 8, so the source is opened again with the wanted size in its
    // options, and the fake takes its width from them.
    d.PrepareToPaint(24, 20);
    EXPECT_EQ(d.Width(), 24);
    EXPECT_NE(FuentePlugIn::ultimas_opciones.find(" /x=24 /y=20"), std::string::npos);
}

TEST_F(PlugIns, OwnRasterFormatsWholeOrThroughTheCellCache) {
    fuentes_.raster = true;
    // The content does not matter: the fake raster does not look at it.
    Escribe(Ruta("m.rmap"), Bytes{1});
    TDibIGformat d;
    DString error;
    FuenteRaster::cabe = true;
    ASSERT_TRUE(d.Lee(Ruta("m.rmap").c_str(), &error));
    EXPECT_FALSE(d.EsDinamico());
    EXPECT_EQ(d.Width(), 300);
    EXPECT_EQ(d.GetPixel(299, 199), TColorIG(7, 8, 9));
    ASSERT_NE(d.GetInfo(), nullptr);
    EXPECT_EQ(d.GetInfo()->res_x, 7874);

    FuenteRaster::cabe = false;
    // /OnlyHeader leaves the source open with its size but makes no cache, so celdas is still 0.
    ASSERT_TRUE(d.Lee(Ruta("m.rmap").c_str(), &error, nullptr, "/OnlyHeader"));
    EXPECT_TRUE(d.EsDinamico());
    EXPECT_EQ(fuentes_.celdas, 0);
    ASSERT_TRUE(d.Lee(Ruta("m.RTMAP").c_str(), &error));
    EXPECT_TRUE(d.EsDinamico());
    EXPECT_EQ(fuentes_.celdas, 128);
    // The dynamic picture reports a positive height, unlike the GIF pictures above.
    EXPECT_EQ(d.Height(), 200);
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
    d.Deletea();
    EXPECT_FALSE(d.EsDinamico());
    EXPECT_EQ(d.Width(), 0);

    // Tiled rasters without their reader installed.
    EXPECT_FALSE(d.Lee(Ruta("m.rtile").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(PlugIns, ASourceThatThrowsIsReportedAndFragmentedPicturesServeZones) {
    Escribe(Ruta("m.rmap"), Bytes{1});
    TDibIGformat d;
    DString error;
    // raster is false here, so the source is the one that throws, 1000 x 1000 in size.
    ASSERT_TRUE(d.Lee(Ruta("m.rmap").c_str(), &error, nullptr, "/nocache /forcetiles")) << error.c_str();
    ASSERT_TRUE(d.EsDinamico());
    EXPECT_EQ(d.Width(), 1000);
    TParamsSubTDib p;
    TDibIG destino;
    p.dib = &destino;
    TRectIG origen(0, 0, 100, 100), zona(0, 0, 10, 10);
    // The exception must not leave Genera_SubTdib2: it becomes a false result and a text in
    // p.error.
    EXPECT_FALSE(d.Genera_SubTdib2(origen, zona, p));
    EXPECT_STREQ(p.error.c_str(), "Exception in pVisorGrandesBitmaps->Lee_Zona_Ex");
    // The global drawing mark has to be taken back on the exception path as well.
    EXPECT_FALSE(Renderizando_Gran_Bitmap());

    Escribe(Ruta("a.bmp"), BMP_2x2());
    ASSERT_TRUE(d.Lee(Ruta("a.bmp").c_str(), &error));
    // A picture already in memory becomes the source of a cell cache, here with cells of 256,
    // larger than the picture itself.
    ASSERT_TRUE(d.FragmentaEnCeldas());
    EXPECT_TRUE(d.EsDinamico());
    EXPECT_EQ(fuentes_.celdas, 256);
    EXPECT_EQ(d.Width(), 2);
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
    // Right and bottom are exclusive, so this zone is the single pixel (1, 0), the green one.
    TRectIG o2(1, 0, 2, 1), z2(0, 0, 1, 1);
    ASSERT_TRUE(d.Genera_SubTdib2(o2, z2, p));
    EXPECT_EQ(destino.GetPixel(0, 0), TColorIG(0, 255, 0));
    // A picture that is already dynamic cannot be split again.
    EXPECT_FALSE(d.FragmentaEnCeldas());
}

}  // namespace
