// Writes the seed inputs of the fuzz targets that the project's own writers make: XML through the
// XML writer, zip archives through the archive writer, BMP and CBMP pictures, glyph atlases, ini
// files through the settings store, typed values through the typed file, geocache field notes
// through their writer and polylines through their binary stream writer; GIF pictures, for which the
// project has no writer, through the small encoder below. fuzz/genera_semillas.sh runs it together
// with the table generators and the container packer of tools/.
//
//   genera_semillas CORPUS_FOLDER
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/base_inicio.h"
#include "routing/network/tests/secciones_a_mano.h"
#include "tools/address_index/escritor_indice.h"
#include "tools/routing_net/escritor_red.h"
#include "base/containers/vector_templates.h"
#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/files/zip_utils.h"
#include "base/ini/ini_manager.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/ficheros/visitas_geocache.h"
#include "elements/tests/escritor_stream_prueba.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/fonts/font_glf.h"
#include "elements/geocode/geocode.h"
#include "elements/geocode/lista_geocodes.h"
#include "graphics/graficos_inicio.h"
#include "maps/catalogo/indice_mapas.h"
#include "platform/clock.h"

namespace {

// main sets both folder paths before the first generator runs. Guarda and Tmp add the "/"
// themselves, so neither path needs one at its end.
std::string g_corpus;
std::string g_tmp;

using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector and no
// message, so a caller cannot tell it from an empty file.
Bytes Lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Stores one seed as prefijo followed directly by datos; the prefix carries the leading bytes by
// which some targets choose a form. A seed of the same name is replaced. A failed write is only
// printed, and the run goes on with the next seed.
void Guarda(const std::string& objetivo, const std::string& hoja, const Bytes& prefijo, const Bytes& datos) {
    // One folder level is created here, so g_corpus itself must exist already. The result of mkdir
    // is not looked at, because from the second seed of a target on the folder is there.
    const std::string carpeta = g_corpus + "/" + objetivo;
    ::mkdir(carpeta.c_str(), 0755);
    std::ofstream o(carpeta + "/" + hoja, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(prefijo.data()), static_cast<std::streamsize>(prefijo.size()));
    o.write(reinterpret_cast<const char*>(datos.data()), static_cast<std::streamsize>(datos.size()));
    if (!o) std::fprintf(stderr, "cannot write %s/%s\n", carpeta.c_str(), hoja.c_str());
}

// Names are reused between cases and generators ("g.xml", "p.bmp", "m0"), so a caller must read
// its file back before the next one writes to the same name.
std::string Tmp(const std::string& hoja) {
    return g_tmp + "/" + hoja;
}

// ---- XML --------------------------------------------------------------------------------------
void Semillas_XML() {
    TItemXML gpx("gpx");
    gpx.Anyade_Item("version", "1.1");
    gpx.Anyade_Item("creator", "Quorv & <friends>");
    TItemXML* wpt = gpx.Nuevo_Hijo("wpt");
    wpt->Anyade_Item("lat", "41.3851");
    wpt->Anyade_Item("lon", "2.1734");
    // The literal is split after \xa7 because a hex escape takes in every hex digit that follows:
    // joined to the "a" of "Plaça" it would be read as \xa7a, which does not fit in a char.
    wpt->Anyade_Item("name",
                     "Pla\xc3\xa7"
                     "a \"Catalunya\"",
                     false);
    wpt->Anyade_Item("desc", "a < b > c ' d", false);
    TItemXML* trk = gpx.Nuevo_Hijo("trk");
    trk->Anyade_Item("name", "T1", false);
    TItemXML* seg = trk->Nuevo_Hijo("trkseg");
    // Four points: latitude 41 to 44, longitude 2 down to -1 and elevation 0 to 300, so the
    // attributes include a zero and a negative number.
    for (int i = 0; i < 4; ++i) {
        TItemXML* pt = seg->Nuevo_Hijo("trkpt");
        pt->Anyade_Item_Int("lat", 41 + i);
        pt->Anyade_Item_Int("lon", 2 - i);
        pt->Anyade_Item_Int("ele", 100 * i, false);
    }
    // The same tree is written twice over one temporary file, with and without the XML header, and
    // each result is read back before the next pass overwrites it.
    for (bool cabecera : {true, false}) {
        TParserXML p;
        p.Set_Cabecera(cabecera);
        const std::string ruta = Tmp("g.xml");
        DString error;
        if (!p.Guarda_Fichero(ruta.c_str(), gpx, &error)) std::fprintf(stderr, "XML: %s\n", error.c_str());
        Guarda("xml", cabecera ? "gpx_cabecera.xml" : "gpx.xml", {}, Lee(ruta));
    }
    // A document with the other kinds of token the reader knows, as files from elsewhere hold them.
    const char* otro =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE kml>\n<!-- c -->\n"
        "<kml><Document><name><![CDATA[a <b> & c]]></name><?pi x?>"
        "<description>&#233;&#x41;&amp;&lt;&gt;&quot;&apos;\xe9</description><e/></Document></kml>\n";
    // strlen gives the full length because the text holds no zero byte. The lone \xe9 is "é" in
    // the ISO-8859-1 that the document declares, the same letter that &#233; spells as a character
    // reference.
    Guarda("xml", "kml.xml", {}, Bytes(otro, otro + std::strlen(otro)));
}

// ---- zip ----------------------------------------------------------------------------------------
bool Zip(const std::string& zip, const std::vector<std::pair<std::string, std::string>>& miembros) {
    // Two parallel lists: nombres[i] is the name inside the archive and fuentes[i] the file on
    // disk holding its content. Both must grow together and in the same order.
    Vector<DString> nombres, fuentes;
    int i = 0;
    for (const auto& [nombre, datos] : miembros) {
        const std::string fuente = Tmp("m" + std::to_string(i++));
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the content is on disk before Enzipa_Ficheros reads it.
        std::ofstream(fuente, std::ios::binary) << datos;
        nombres.Anyade(DString(nombre.c_str()));
        fuentes.Anyade(DString(fuente.c_str()));
    }
    return Enzipa_Ficheros(zip.c_str(), nombres, fuentes);
}

void Semillas_Zip() {
    const std::string zip = Tmp("a.zip");
    // The members cover a name with a backslash folder separator, mixed line endings, a blank
    // line, blanks around a word, and a member with no bytes.
    Zip(zip, {{"doc.xml", "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>\n"},
              {"dir\\lineas.txt", "one\r\ntwo ; comment\nthree\n\n  four  \n"},
              {"vacio.txt", ""}});
    Guarda("zip", "tres.zip", {}, Lee(zip));
    std::string largo;
    // 10 lines of 7 bytes, 90 of 8 and 200 of 9 make a member of 2590 bytes.
    for (int i = 0; i < 300; ++i) largo += "line " + std::to_string(i) + "\n";
    Zip(zip, {{"a/b/largo.txt", largo}});
    Guarda("zip", "largo.zip", {}, Lee(zip));
}

// ---- pictures -----------------------------------------------------------------------------------
// Small pictures of every depth, with a pattern in their pixels.
bool Imagen(TDibIG& d, int w, int h, int bits) {
    uint32_t paleta[256];
    // The number of palette entries: 2, 16 or 256 for 1, 4 or 8 bits, and 0 for the deeper
    // pictures, which have no palette.
    const int colores = bits <= 8 ? 1 << bits : 0;
    // Spreads the entries evenly from 0 to 255 and scales the three colour bytes differently. With
    // 4 bits, entry 1 is 255 / 15 = 17, and 17 * 0x010203 gives 0x112233. The mask drops the carry
    // above 24 bits: 255 * 0x010203 is 0x10100FD and is stored as 0x0100FD. The divisor is at
    // least 1, since one bit already means two colours.
    for (int i = 0; i < colores; ++i) paleta[i] = uint32_t(i * 255 / (colores - 1)) * 0x010203u & 0xFFFFFF;
    static const uint32_t mascaras[3] = {0xF800, 0x07E0, 0x001F};
    // The last two arguments depend on the depth: 16 bits passes 565 with the three channel masks,
    // 8 bits or fewer passes the colour count with the palette, and 24 or 32 bits passes 0 with a
    // null pointer.
    if (!d.Crea(w, h, bits, bits == 16 ? 565 : colores, bits == 16 ? mascaras : colores ? paleta : nullptr))
        return false;
    uint8_t* p = d.GetBits();
    // i * 37 alone would repeat every 256 bytes once cut to a byte; adding i / 7 shifts the
    // pattern as it goes. Byte 7 is 259 + 1 = 260, stored as 4.
    for (int i = 0; i < d.BitsSize(); ++i) p[i] = static_cast<uint8_t>(i * 37 + i / 7);
    return true;
}

// Returns no bytes if the picture cannot be made or saved; Guarda then writes a seed holding just
// its prefix. A negative h is the DIB convention for rows stored top to bottom.
Bytes BMP(int w, int h, int bits) {
    TDibIG d;
    if (!Imagen(d, w, h, bits)) return {};
    const std::string ruta = Tmp("p.bmp");
    if (!d.SaveFile_BMP(ruta.c_str(), nullptr)) return {};
    return Lee(ruta);
}

Bytes CBMP(int w, int h, int bits, bool plano, const char* texto) {
    TDibIG d;
    if (!Imagen(d, w, h, bits)) return {};
    if (plano) {
        // The alpha buffer has to be created before the loop fills it. It takes one byte per
        // pixel, and h may be negative, hence the abs: 9 by -4 gives 36 values. They wrap from i =
        // 24 on, where 264 is stored as 8.
        d.CreaAlphaBuffer();
        for (int i = 0; i < w * std::abs(h); ++i) d.alphas[i] = static_cast<uint8_t>(i * 11);
    }
    const std::string ruta = Tmp("p.cbmp");
    TFicheroKVX f;
    DString error, t(texto ? texto : "");
    // Guarda_CBMP runs only when the file has opened. A null texto is passed on as a null pointer,
    // which keeps "no text" apart from an empty text.
    if (!f.Abre(ruta.c_str(), ABRE_ESCRITURA | ABRE_BINARIO) ||
        !d.Guarda_CBMP(f, &error, texto ? &t : nullptr))
        return {};
    // Closed before reading back, so that nothing written is still held in a buffer when Lee opens
    // the file.
    f.Cierra();
    return Lee(ruta);
}

// GIF: LZW codes of the pixels alone, with a clear code after every two, so that the code width
// never grows; enough for seed pictures.
Bytes GIF(bool animado) {
    Bytes g;
    // GIF stores its 16-bit numbers low byte first.
    auto u16 = [&g](int v) {
        g.push_back(static_cast<uint8_t>(v));
        g.push_back(static_cast<uint8_t>(v >> 8));
    };
    const int w = 8, h = 6;
    for (const char* c = animado ? "GIF89a" : "GIF87a"; *c; ++c) g.push_back(static_cast<uint8_t>(*c));
    u16(w);
    u16(h);
    g.push_back(0x91);  // global table of 4 colours, 2 bits of colour resolution
    g.push_back(0);
    g.push_back(0);
    for (uint8_t c : {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255}) g.push_back(c);
    for (int imagen = 0; imagen < (animado ? 2 : 1); ++imagen) {
        if (animado) {
            // Control extensions belong to GIF89a, which is why just the animated form, with the
            // 89a signature, puts one ahead of each picture.
            for (uint8_t b : {0x21, 0xF9, 0x04, 0x01, 0x0A, 0x00, 0x02, 0x00}) g.push_back(b);
        }
        g.push_back(0x2C);
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        g.push_back(imagen == 1 ? 0xC1 : 0x00);  // the second: interlaced, with a local table of 4
        if (imagen == 1)
            for (uint8_t c : {255, 255, 0, 0, 255, 255, 128, 128, 128, 10, 20, 30}) g.push_back(c);
        // The LZW minimum code size. With two-bit pixels the codes 0 to 3 are colours, 4 clears
        // the table, 5 ends the data, and codes start out three bits wide.
        g.push_back(2);
        Bytes lzw;
        uint32_t acumulado = 0;
        int nbits = 0;
        // Packs three-bit codes from the lowest bit up and moves out each full byte. The first
        // codes 4, 0 and 1 give 4 + (0 << 3) + (1 << 6) = 0x44, with one bit left over. At most 7
        // + 3 = 10 bits are ever waiting, so the 32-bit accumulator cannot overflow.
        auto codigo = [&](int c) {
            acumulado |= static_cast<uint32_t>(c) << nbits;
            nbits += 3;
            while (nbits >= 8) {
                lzw.push_back(static_cast<uint8_t>(acumulado));
                acumulado >>= 8;
                nbits -= 8;
            }
        };
        for (int i = 0; i < w * h; ++i) {
            // Between two clear codes a decoder adds no table entry beyond 6, short of the point
            // where codes become four bits wide. Clearing less often would break the fixed width
            // of three used by codigo.
            if (i % 2 == 0) codigo(4);
            // The colour moves on by one per pixel, by one more on each new row, and by one in the
            // second picture, so rows and pictures differ.
            codigo((i + i / w + imagen) % 4);
        }
        codigo(5);
        // The last bits go out padded with zeros. Here 24 clears, 48 pixels and the end code are
        // 73 codes or 219 bits: 27 full bytes and 3 bits more, 28 bytes in all.
        if (nbits) lzw.push_back(static_cast<uint8_t>(acumulado));
        // GIF cuts the data into blocks led by a length byte, hence at most 255 bytes each; the
        // zero pushed after the loop ends the chain. The 28 bytes above fit in one block.
        for (size_t p = 0; p < lzw.size(); p += 255) {
            const size_t n = std::min<size_t>(255, lzw.size() - p);
            g.push_back(static_cast<uint8_t>(n));
            g.insert(g.end(), lzw.begin() + static_cast<long>(p), lzw.begin() + static_cast<long>(p + n));
        }
        g.push_back(0);
    }
    g.push_back(0x3B);
    return g;
}

void Semillas_Imagenes() {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const std::string n = "p" + std::to_string(bits) + ".bmp";
        // The odd widths leave rows that do not end on a four-byte boundary: 13 one-bit pixels end
        // inside the second byte, and 7 pixels of 24 bits take 21 bytes, padded to 24 in a BMP.
        // The 24-bit picture is also the one with negative height.
        Guarda("bmp", n, {}, BMP(bits == 1 ? 13 : 7, bits == 24 ? -5 : 5, bits));
    }
    Guarda("cbmp", "p16.cbmp", {}, CBMP(9, 4, 16, false, nullptr));
    Guarda("cbmp", "p16_plano_texto.cbmp", {}, CBMP(9, -4, 16, true, "texto de prueba"));
    Guarda("cbmp", "p8.cbmp", {}, CBMP(5, 5, 8, false, "x"));
    Guarda("cbmp", "p32.cbmp", {}, CBMP(6, 3, 32, false, nullptr));
    Guarda("gif", "fijo.gif", {}, GIF(false));
    Guarda("gif", "animado.gif", {}, GIF(true));
    // The dispatcher's first byte: extension (0 bmp, 1 cbmp, 2 gif), place (bits 3-4), option (bit 5).
    Guarda("imagen", "bmp_fichero", {0x00}, BMP(6, 4, 8));
    // 0x09 is 1 + 8, extension 1 at place 1; the GIF's 0x12 is 2 + 16, extension 2 at place 2. The
    // leading byte must agree with the kind of picture behind it.
    Guarda("imagen", "cbmp_miembro", {0x09}, CBMP(6, 4, 16, false, nullptr));
    Guarda("imagen", "gif_carpeta_zip", {0x12}, GIF(true));
    Guarda("imagen", "bmp_ftype_cabecera", {0x60}, BMP(5, 3, 24));
}

// ---- glyph atlases ------------------------------------------------------------------------------
void Semillas_GLF() {
    ::mkdir(Tmp("symbols").c_str(), 0755);
    // The atlases are read back below from "symbols" in the temporary folder, so the program path
    // has to point into that folder, and "symbols" has to exist, before the first Crea.
    TStringNomFitx::Set_this_Path_Exe(Tmp("Zelnor").c_str());
    struct {
        const char* cara;
        int tam, W, H, primero, ultimo, estilo;
    } casos[] = {{"arial", 9, 32, 16, 'a', 'c', ESTILO_GLF_NORMAL},
                 {"verdana", 8, 24, 24, '0', '3', ESTILO_GLF_CALLE}};
    for (const auto& c : casos) {
        TFontGLF f;
        DString error;
        // A font that cannot be made is reported and skipped, so the remaining one still gets its
        // seed.
        if (!f.Crea(c.cara, c.tam, c.W, c.H, c.primero, c.ultimo, c.estilo, false, true, &error)) {
            std::fprintf(stderr, "glf %s: %s\n", c.cara, error.c_str());
            continue;
        }
        Guarda("glf", std::string(c.cara) + ".glf", {}, Lee(Tmp(std::string("symbols/") + c.cara + ".glf")));
    }
}

// ---- ini files ----------------------------------------------------------------------------------
void Semillas_Ini() {
    const std::string ini = Tmp("s.ini");
    // Starting with no file means the seed holds just the entries written below.
    std::remove(ini.c_str());
    {
        TIniManager m;
        m.Abre(ini.c_str());
        m.Escribe_Valor("Pantalla", "Brillo", "80");
        m.Escribe_Valor("Pantalla", "Tema", "noche");
        m.Escribe_Valor("Rutas", "Ultima", "/home/u/rutas/a.gpx");
        // A value with a line break inside, which the settings store has to fit into a format made
        // of lines.
        m.Escribe_Valor("Rutas", "Nota", "dos\r\nlineas");
        m.Escribe_Valor("TiempoReal", "TimeZoneID", "39");
        m.Flush();
    }
    Bytes ajustes = Lee(ini);
    const char* defecto = "[Pantalla]\nBrillo=50\nAuto=1\n[Voz]\nIdioma=es\n";
    Bytes defectos(defecto, defecto + std::strlen(defecto));
    // The seed opens with the length of the settings text in two bytes, low byte first, so that
    // the defaults after it can be told apart: 300 bytes would be stored as 0x2C 0x01. The
    // settings text must stay below 65536 bytes.
    const Bytes largo = {static_cast<uint8_t>(ajustes.size()), static_cast<uint8_t>(ajustes.size() >> 8)};
    Guarda("ini", "ajustes_y_defectos", largo, ajustes.size() ? ajustes : Bytes{});
    {
        // The defaults are appended to the seed that Guarda has just written. This has to come
        // after that call, which truncates the file.
        const std::string c = g_corpus + "/ini/ajustes_y_defectos";
        std::ofstream o(c, std::ios::binary | std::ios::app);
        o.write(defecto, static_cast<std::streamsize>(std::strlen(defecto)));
    }
    // The same length and settings with nothing behind them, the case of an empty defaults part.
    Guarda("ini", "solo_ajustes", largo, ajustes);
}

// ---- typed values -------------------------------------------------------------------------------
// In the order of the target's cycle of reads, from its start.
void Escribe_Valores(TFicheroKVX& f) {
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // The casts fix which overload of << is taken, and so the type of each value. Changing one
        // would put the stream out of step with the reads of the target. The first value differs
        // between the two rounds: -123456, then -123457.
        f << int32_t(-123456 - vuelta) << uint16_t(65000) << int16_t(-300) << uint32_t(4000000000u)
          << int64_t(-9000000000123LL) << true << 3.25 << -1.5f << "palabra" << TTemps(2007, 12, 24, 8, 5, 3)
          << TDifTemps(3725.5) << 'c' << static_cast<unsigned char>('d');
        f.fprintf("\nuna linea ; con comentario\notra linea\ncampo,resto;fin\n   ");
        f << "abcdefg";
    }
}

void Semillas_Valores() {
    const std::string ruta = Tmp("v.dat");
    struct {
        const char* hoja;
        uint8_t backend, modo;
    } casos[] = {{"texto_stream", 0, 0x00},    {"binario_sistema", 1, 0x01}, {"texto_cache", 2, 0x00},
                 {"binario_ventana", 3, 0x01}, {"texto_zip", 4, 0x00},       {"binario_memoria", 5, 0x01}};
    for (const auto& c : casos) {
        TFicheroKVX f;
        // Bit 0 of modo decides between binary and text here and is also stored in the seed, so
        // the reader opens the data in the form it was written. The backend byte has no effect on
        // the writing, apart from the padding below.
        const int flags = ABRE_ESCRITURA | ((c.modo & 1) ? ABRE_BINARIO : ABRE_TEXTO);
        if (!f.Abre(ruta.c_str(), flags)) continue;
        Escribe_Valores(f);
        f.Cierra();
        Bytes datos = Lee(ruta);
        // The count is worked out before the insertion, from the unpadded size: 200 bytes of
        // values get 101 bytes of 0xAA in front.
        if (c.backend == 3) datos.insert(datos.begin(), datos.size() / 2 + 1, 0xAA);  // the window's header
        Guarda("valores", c.hoja, {c.backend, c.modo}, datos);
    }
}

// ---- attachment container streams -----------------------------------------------------------------
// The first byte: the form (0 binary, 1 text, 2 lines, 3 a file of extension elements) and, in its
// high nibble, the stream version.
void Semillas_Contenedor() {
    using escritor_stream::Stream_Binario;
    auto guarda = [](const char* hoja, uint8_t cabeza, const std::string& datos) {
        Guarda("contenedor_stream", hoja, Bytes{cabeza}, Bytes(datos.begin(), datos.end()));
    };
    const std::vector<escritor_stream::Adjunto> adjuntos = {{"Caf\xE9", "foto.jpg", 2, 0}, {"", "s.wav", 1, 5}};
    // The version passed to Stream_Binario must match the high nibble of the byte before it: 0x40
    // goes with 4, 0x50 with 5 and 0x80 with 8. Version 4 has its "é" as the single byte E9,
    // version 5 as the UTF-8 pair C3 A9.
    guarda("binario_v4", 0x40, Stream_Binario(4, adjuntos));
    guarda("binario_v5", 0x50, Stream_Binario(5, {{"Caf\xC3\xA9, bar", "dir/foto.jpg", 2, 0}}));
    guarda("binario_v8", 0x80,
           Stream_Binario(8, {{"d", "a.png", 8, 1}}, {"<wptx><name>A &amp; B</name></wptx>", "<o v=\"1\"/>"}));
    guarda("texto", 0x01, "a x.jpg,1,2,0,top%2C here\r\na y.wav,0\r\n");
    guarda("lineas", 0x02,
           "LXQV     TRAfoto.jpg,1,2,0,d%2C1\nLXQV     TTAs.wav,0\nLQUORVGPSTRAm.3ds,1,5,0,\nA z.bmp,0\na n.txt,1,10,3,x\n");
    guarda("extensiones", 0x03, "<a><b><c>one</c><d>two</d></b></a>\n<a><b>x</b></a>");
}

// ---- geocache field notes ------------------------------------------------------------------------
// The notes writer at a fixed time: one cache, several caches with a replaced line, a comment with
// commas, quotes and a line break.
int64_t Hora_Fija() { return 1767225600000; }  // 2026-01-01T00:00:00Z

void Semillas_Geocache() {
    // With the clock held still, the notes come out with the same time on every run. The null at
    // the end of this function takes the fixed source away again.
    plat::Set_Fuente_Hora_UTC(Hora_Fija);
    // 65001 is the UTF-8 code page, matching the C3 A9 of the last case. It is not set back here,
    // so the generators that run later work under it too.
    SetCodepageGlobal(65001);
    auto texto = [](const char* t) {
        TValCampo v;
        v.SetString(t);
        return v;
    };
    auto escribe = [&](const char* hoja, auto&& rellena) {
        // The notes file has a fixed name, so each case gets a folder of its own; otherwise one
        // case would find the notes of the case before. The "Data" directory is set before the
        // notes object is created.
        const std::string carpeta = Tmp(hoja);
        ::mkdir(carpeta.c_str(), 0755);
        Config_EscribeString("Directorios", "Data", carpeta.c_str());
        TVisitasGeocache notas;
        rellena(notas);
        // The file is read while notas is still alive, so the seed holds what the Set_Campo calls
        // have already put on disk.
        Guarda("geocache_visits", hoja, {}, Lee(carpeta + "/geocache_visits.txt"));
    };
    escribe("una", [&](TVisitasGeocache& n) { n.Set_Campo("GC1234", kCampoEstadoVisita, texto("Found it")); });
    escribe("varias", [&](TVisitasGeocache& n) {
        // The second comment for GC1234 replaces the first. GC12345 begins with the same
        // characters, so codes must be compared whole to keep the two caches apart.
        n.Set_Campo("GC1234", kCampoComentarioVisita, texto("first"));
        n.Set_Campo("GC1234", kCampoComentarioVisita, texto("second"));
        n.Set_Campo("GC12345", kCampoEstadoVisita, texto("Needs maintenance"));
        n.Set_Campo("GCA", kCampoEstadoVisita, texto("Unattempted"));
    });
    escribe("comentario", [&](TVisitasGeocache& n) {
        n.Set_Campo("GC1234", kCampoComentarioVisita, texto("x, y, \"z\"\r\nCaf\xC3\xA9"));
    });
    plat::Set_Fuente_Hora_UTC(nullptr);
}

// ---- polylines in the binary stream form --------------------------------------------------------
// The first byte: bit 0 the geographic point form, bit 1 stream mode 2, bit 2 version 21.
void Semillas_Polilinea() {
    // The working datum the UTM form converts through: WGS 84, as the target has it.
    const std::string datum = Tmp("datum.dat");
    {
        TFicheroKVX s;
        if (!s.Abre(datum.c_str(), ABRE_ESCRITURA | ABRE_BINARIO)) return;
        s << int32_t{3} << int32_t{1} << "WGS 84" << uint32_t{0} << 298.257223563 << 6378137.0 << 0.0 << 0.0
          << 0.0 << "" << "";
        // The file has to be closed before the datum list reads it back under the same name.
        s.Cierra();
        DString error;
        ListaDatums().Lee_Fichero(datum.c_str(), error);
    }
    struct {
        const char* hoja;
        uint8_t cabeza;
        uint8_t tipo;
        int puntos;
    } casos[] = {{"linea_geografica", 0x01, 0, 5},  {"area_utm", 0x00, POLI_AREA, 9},
                 {"modo2_v21", 0x07, POLI_CERRADA, 4}, {"modo2_v20_utm", 0x02, POLI_RUTA, 3},
                 {"cuadrilateros", 0x05, POLI_CUADRILATEROS, 8}};
    const std::string ruta = Tmp("poli.bin");
    for (const auto& c : casos) {
        TPolilineaCoords l;
        l.Tipo_Polilinea = c.tipo;
        // The bits of cabeza steer the writer just as they tell the reader what to expect. 0x05
        // has bits 0 and 2: geographic points, stream mode 0, version 21. 0x02 has bit 1 alone:
        // UTM points, mode 2, version 20.
        l.Modo_Stream = (c.cabeza & 2) ? 2 : 0;
        for (int i = 0; i < c.puntos; ++i) {
            TPuntoCoord p;
            // Two rings for the area: the first point comes back at 4 and the sixth at the end.
            const int k = (c.tipo == POLI_AREA && i == 4) ? 0 : (c.tipo == POLI_AREA && i == 8) ? 5 : i;
            // Longitude comes first. Point k = 4 lies at 2.01, 41.04 with height 40. For the area
            // k runs 0, 1, 2, 3, 0, 5, 6, 7, 5, so each closing point repeats its opening one
            // exactly, height included.
            p.Grados_a_Coord(TPuntoGrados(2.0 + 0.01 * (k % 3), 41.0 + 0.01 * k, static_cast<float>(10 * k)));
            l.Anyade_Punto(p);
        }
        TFicheroKVX f;
        if (!f.Abre(ruta.c_str(), ABRE_ESCRITURA | ABRE_BINARIO)) continue;
        // The version has to be on the file object before Guarda_Binario is called with it.
        f.Version = (c.cabeza & 4) ? 21 : 20;
        l.Guarda_Binario(f, c.cabeza & 1);
        f.Cierra();
        Guarda("polilinea_binaria", c.hoja, Bytes{c.cabeza}, Lee(ruta));
    }
    // The datum list is shared by the whole program, so the single entry loaded above is taken out
    // once the lines are written.
    ListaDatums().Vacia();
}

// ---- geocode texts ----------------------------------------------------------------------------------
// Lines of a destination list as the geocode writes them, a typed address and a parameter text.
void Semillas_GeoCode() {
    auto guarda = [](const char* hoja, const DString& t) {
        Guarda("geocode_linea", hoja, Bytes{}, Bytes(t.c_str(), t.c_str() + t.strlen()));
    };
    TGeoCode g;
    g.posicion.Grados_a_Coord(TPuntoGrados(2.1734, 41.3851));
    g.pais = "Spain";
    g.ciudad = "Barcelona";
    g.prefijo_calle = "Carrer";
    g.nombre_calle = "de Mallorca";
    g.numero = 401;
    g.nombre_lugar = "Home";
    g.fichero = "mapa.mpvf";
    DString linea;
    g.Guarda_Str_wptg(linea);
    guarda("direccion", linea);
    TGeoCode p;
    p.posicion.Grados_a_Coord(TPuntoGrados(-3.7038, 40.4168));
    p.tipo_geocode = 4;
    p.nombre_poi = "Museo | del Prado";
    p.kilometro = 12;
    p.metros = 45.7f;
    p.calle = "A-6";
    DString otra;
    p.Guarda_Str_wptg(otra);
    guarda("poi_pk", otra);
    guarda("texto", DString("Madrid; Gran Via ;12"));
    guarda("parametros", DString("country=Spain;city=Madrid;street_short=Mayor;prefix=Calle;pk=3.5;streetnum=7"));
}

// ---- destination lists ------------------------------------------------------------------------------
// ".gwpt" files as the list writes them: one place, and a home with favourites whose texts hold the
// separators the writer turns into blanks.
void Semillas_Gwpt() {
    // Makes a place on the heap with the fields common to all cases; the caller fills in the rest
    // and inserts the object into exactly one list. Longitude comes before latitude.
    auto lugar = [](const char* nombre, double lon, double lat, int tipo) {
        auto* g = new TGeoCode();
        g->nombre_lugar = nombre;
        g->posicion.Grados_a_Coord(TPuntoGrados(lon, lat));
        g->tipo_geocode = tipo;
        return g;
    };
    const std::string ruta = Tmp("lista.gwpt");
    for (int caso = 0; caso < 2; ++caso) {
        TListaGeoCodes l;
        l.geocodes.Inserta(lugar("Office", 2.1734, 41.3851, kGeoCodeLugar));
        if (caso == 1) {
            TGeoCode* casa = lugar("Home", 1.5218, 42.5063, kGeoCodeCasa);
            casa->ciudad = "Andorra la Vella";
            casa->prefijo_calle = "Avinguda";
            casa->nombre_calle = "Meritxell";
            casa->numero = 12;
            l.geocodes.Inserta(casa, 0);
            TGeoCode* poi = lugar("Museo | del\r\nPrado", -3.6921, 40.4138, kGeoCodeReciente);
            poi->nombre_poi = "Prado";
            poi->fichero = "spain.mpvf";
            poi->nombre_baliza = "PRADO";
            l.geocodes.Inserta(poi);
        }
        DString error;
        // Both cases write to the same temporary file. Skipping a failed save keeps the first list
        // from being stored under the name of the second.
        if (!l.GravateComo(TStringNomFitx(ruta.c_str()), error, nullptr, nullptr)) continue;
        Guarda("gwpt", caso == 0 ? "un_lugar" : "casa_y_favoritos", Bytes{}, Lee(ruta));
    }
}

}  // namespace

// ---- the catalogue file ---------------------------------------------------------------------------
// Catalogues written by the catalogue itself: empty, with countries, with elevation models (map
// entries need the map element's record, which the fuzz target does not install).
void Semillas_Indice() {
    const std::string ruta = Tmp("indexmap.dat");
    // The cases build on each other: 0 is empty, 1 adds two countries, and 2 has the countries and
    // two elevation models as well. The names in hojas follow the same order.
    for (int caso = 0; caso < 3; ++caso) {
        TIndiceMapasDispositivo c(nullptr);
        c.indexPath = TStringNomFitx(ruta.c_str());
        if (caso >= 1) {
            for (const char* n : {"Andorra", "Catalunya"}) {
                TPaisIndice p;
                p.nombre = n;
                p.nombreVisible = n;
                p.fichero = TStringNomFitx("/maps/vector1.mpvf");
                p.id1 = 41;
                p.id2 = 7;
                c.Anyade_Pais(p);
            }
        }
        if (caso >= 2) {
            for (int i = 0; i < 2; ++i) {
                auto* d = new TDemIndex(nullptr);
                d->nombre = TStringNomFitx(i == 0 ? "/maps/a.cdem" : "/maps/b.cdem");
                // The second model has twice the columns and rows at half the cell size: 100 cells
                // of 30 against 200 of 15.
                d->columnas = d->filas = 100 * (i + 1);
                d->celda_x = d->celda_y = 30.0f / static_cast<float>(i + 1);
                DString error;
                d->proyeccion.String_a_Proyeccion("0,UTM,31,N,", error);
                d->datum = 0;
                d->esquina1 = vector2D::XY(400000, 4570000);
                d->esquina2 = vector2D::XY(460000, 4620000);
                d->id1 = 3;
                d->id2 = 4;
                c.Inserta_Dem(d);
            }
        }
        c.Guarda_Fichero_Indice();
        static const char* const hojas[] = {"vacio", "paises", "paises_dems"};
        Guarda("indexmap", hojas[caso], {}, Lee(ruta));
    }
    // A map count that no file this short holds.
    TFicheroKVX f;
    if (!f.Abre(ruta.c_str(), ABRE_ESCRITURA | ABRE_BINARIO)) return;
    // The last value is the largest int32_t, 2147483647, and the file ends right behind it,
    // without a single map record.
    f << int32_t(13) << "en" << int32_t(0) << int32_t(0x7fffffff);
    f.Cierra();
    Guarda("indexmap", "cuenta_enorme", {}, Lee(ruta));
}

// Routing sections: the writer's, two networks in each format version and storage with names,
// TMC texts, a link and a ban, and the hand-built blocks of the network tests.
void Semillas_Routing() {
    TGrafoRed g;
    g.nodos.resize(9);
    for (int i = 0; i < 9; ++i) {
        g.nodos[size_t(i)].lon = 7.42 + 0.0007 * i;
        g.nodos[size_t(i)].lat = 43.73 + 0.0003 * (i % 3);
    }
    // Joins nodes 1 to 8 in a chain, with an arc each way between neighbours; node 0 is left
    // without arcs. For i = 4 the arc to node 5 has road 54, speed 8, class 4 and 160 metres, and
    // its return arc is the one marked not passable. The names are empty for i = 3 and 6.
    for (int i = 1; i < 8; ++i) {
        TArcoGrafo a;
        a.destino = i + 1;
        a.carretera = 50 + i;
        a.velocidad = 4 + i;
        a.clase = i % 8;
        a.metros = 40.0 * i;
        a.nivel = i % 4;
        a.tmc = i % 2;
        a.nombre = i % 3 ? "Rue Grimaldi" : "";
        TArcoGrafo b = a;
        b.destino = i;
        b.pasable = i != 4;
        g.nodos[size_t(i)].arcos.push_back(a);
        g.nodos[size_t(i + 1)].arcos.push_back(b);
    }
    // arcs[0] of node 3 is the return arc to node 2, because the pass for i = 2 added it before
    // the pass for i = 3 added the arc to node 4. The mask has bits 2 and 3 cleared; this is the
    // ban.
    g.nodos[3].arcos[0].giros = 0xFFF3;
    TArcoGrafo enlace;
    enlace.enlace = true;
    enlace.carretera = 99;
    enlace.metros = 5;
    g.nodos[8].arcos.push_back(enlace);
    g.enlaces.push_back({8, 2, 17});
    g.tmc = {"+D01+12345", "-101N00007"};
    // The version is a character counted on from '0', so past '9' it runs into the next ASCII
    // signs: ':' is 10 and ';' is 11.
    struct Forma {
        const char* hoja;
        char version;
        bool bits, extension;
    } formas[] = {{"v7_zlib", '7', false, false}, {"v9_zlib_ext", '9', false, true}, {"v10_zlib", ':', false, true},
                  {"v9_bits", '9', true, false},   {"v11_bits_ext", ';', true, true}};
    for (const Forma& f : formas) {
        TOpcionesRed o;
        o.version = f.version;
        o.bits = f.bits;
        o.extension = f.extension;
        // At four nodes to a block the nine nodes need more than one block, and the chain has arcs
        // that cross from block to block, such as 3 to 4.
        o.nodos_bloque = 4;
        std::vector<uint8_t> out;
        std::string error;
        // One graph serves as both networks. The input is fixed, so a writer error here ends the
        // whole run instead of leaving out one seed.
        if (!Escribe_Seccion_Routing({&g, &g}, o, 0, out, error)) std::abort();
        Guarda("routing_section", f.hoja, {}, Bytes(out.begin(), out.end()));
    }
    const std::vector<uint8_t> z = prueba_red::Seccion_Zlib_A_Mano(), b = prueba_red::Seccion_Bits_A_Mano(':');
    Guarda("routing_section", "a_mano_zlib", {}, Bytes(z.begin(), z.end()));
    Guarda("routing_section", "a_mano_bits", {}, Bytes(b.begin(), b.end()));
}

// Address index sections: a small gazetteer in every version the index reads, each behind the four
// bytes of its POI section's position.
void Semillas_Direcciones() {
    // One record per line, with fields split by "|". Areas, streets and places point to their
    // parent by name, and each parent stands on an earlier line than its children.
    const char* const kGazetteer =
        "prefix|Calle\nprefix|Avenida\nsuffix|Norte\n"
        "area|0|-|España|-10,35,5,44\narea|2|España|Andalucía|-8,36,-1,39\n"
        "area|8|Andalucía|Málaga|-0.01,39.98,0.03,40.02|29001,29002\narea|9|Málaga|El Palo|0.015,39.98,0.03,40.0|29018\n"
        "area|8|Andalucía|Las Vegas|-4.0,41.0,-3.9,41.1\narea|8|Andalucía|Santa Pola|-4.2,41.2,-4.1,41.3\n"
        "street|Málaga|0|Rosa|100,1,1,49,2,50;100,2,51,99,52,100\nstreet|Málaga|1|La Rosa|200,4,1,19,2,20\n"
        "street|Málaga|0|Rosales|0xFFFFFF,3,1,9,0,0\n"
        "poi|1205|Gasolinera Norte|0.012,40.004\npoi|1205|Gasolinera|0.0,40.0|12|0.002\npoi|1200|Café Málaga|0.001,40.002\n";
    for (int v = 3; v <= 8; ++v) {
        TIndiceEscritura d;
        std::string error;
        // Version 6 is built with code page 1252, the others with 65001, so the accented names
        // reach the index in both encodings.
        if (!Lee_Gazetteer(kGazetteer, v == 6 ? 1252 : 65001, d, error)) std::abort();
        d.version = v;
        d.teclado = u"**GR";
        // House numbers written as texts after the names of "Rosa" (one naming no segment).
        for (TCalleIndice& c : d.calles)
            if (c.nombre == "Rosa") c.textos = {{0, 0.25f, 1, "12B"}, {1, 0.5f, 2, "3/1"}, {9, 0.5f, 1, "7a"}};
        std::vector<uint8_t> out;
        int32_t pois = -1;
        if (!Escribe_Indice(d, 0, out, pois, error)) std::abort();
        // The position that Escribe_Indice returns in pois goes in front as four raw bytes in the
        // byte order of the machine, with the section right behind.
        Bytes b(4);
        std::memcpy(b.data(), &pois, 4);
        b.insert(b.end(), out.begin(), out.end());
        Guarda("address_index", "v" + std::to_string(v), {}, b);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: genera_semillas CORPUS_FOLDER\n");
        return 2;
    }
    g_corpus = argv[1];
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char plantilla[] = "/tmp/quorv_semillas_XXXXXX";
    if (!mkdtemp(plantilla)) return 1;
    g_tmp = plantilla;
    // The base services start before the graphics and are released after them. The generators run
    // in between, since they use both.
    Base_Inicia();
    Graficos_Inicia();
    Semillas_XML();
    Semillas_Zip();
    Semillas_Imagenes();
    Semillas_GLF();
    Semillas_Ini();
    Semillas_Valores();
    Semillas_Contenedor();
    Semillas_Geocache();
    Semillas_Polilinea();
    Semillas_GeoCode();
    Semillas_Gwpt();
    Semillas_Indice();
    Semillas_Routing();
    Semillas_Direcciones();
    Graficos_Libera();
    Base_Libera();
    std::string cmd = std::string("rm -rf '") + g_tmp + "'";
    // The exit code tells whether the temporary folder was removed. Seeds that could not be
    // written show up on stderr alone, so a 0 does not prove that the corpus is complete.
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
