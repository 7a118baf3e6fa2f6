/*
 * Text is measured and drawn here from FreeType glyphs, with faces opened once and sizes and
 * glyphs cached on first use. Measuring runs the shared layout through TGlifosTTF, which supplies
 * advances, kerning, tabs and the effect of markup tags. Drawing runs the same layout first, then
 * walks the text again from the initial style, placing glyphs by the line widths and heights the
 * layout gave. Both walks must therefore treat tags, kerning and images alike, or lines would be
 * misaligned. Tags change the font record they work on, so callers pass a copy and renew it before
 * another pass.
 */
#include "ui/engine/fonts/font_renderer_ttf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/raster/rasterizer_kvx.h"
#include "platform/carga_tardia_fuentes.h"
#include "platform/files.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

constexpr int kTamMaximoRico = 255;  // a rich-text size above this is taken as this

// For "skin/f.ttf" the name wanted is "skin/../base/f.ttf"; the folder text is joined as it comes,
// with no separator added here.
DString En_Carpeta_Base(const DString& fichero) {
    TStringNomFitx n(fichero);
    return DString(n.Obten_Carpeta().d_str()) + "../base/" + n.nom_fitx_ext();
}

// The cut is at the first dot, so "a.b.ttf" gives "a"; a name without a dot stays whole.
DString Cara_De(const DString& fichero) {
    DString hoja(TStringNomFitx(fichero).nom_fitx_ext());
    const int k = hoja.strchr(0, '.');
    return k < 0 ? hoja : hoja.SubString(0, k);
}

// The last component of a name, whichever separator it uses.
DString Hoja(const DString& nombre) {
    // A name without separators comes back whole, and one that ends in a separator gives an empty
    // text.
    const char* s = nombre.c_str();
    const char* h = s;
    for (const char* p = s; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == '!') h = p + 1;
    return DString(h);
}

// One markup tag at t[i] (a backslash): its text (each character as its low byte) and the number
// of characters it takes.
int Lee_Etiqueta(const char16_t* t, int i, int n, std::string& tag) {
    // A doubled backslash stands for one backslash and takes two characters, with no semicolon
    // after it.
    tag.clear();
    if (i + 1 < n && t[i + 1] == u'\\') {
        tag.assign(1, '\\');
        return 2;
    }
    // The tag runs up to a semicolon, which is counted but not kept: "\b;x" gives "b" and takes 3
    // characters. Without a semicolon the rest of the text is swallowed as the tag.
    int j = i + 1;
    while (j < n && t[j] != u';') tag += static_cast<char>(t[j++] & 0xFF);
    return (j < n ? j + 1 : n) - i;
}

// The text after a tag's first colon, at most 50 characters.
std::string Valor(const std::string& tag) {
    const size_t k = tag.find(':');
    return k == std::string::npos ? std::string() : tag.substr(k + 1, 50);
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool Empieza(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

// The style a rich text carries through one call.
struct TEstadoRico {
    // The record belongs to the caller and is changed in place; tam_original is the size that
    // "fontsize:reset" goes back to.
    TPDAUIEngineFontSpec* spec;
    int tam_original;
    // Applies the tags that change layout; answers whether the size or face changed.
    bool Aplica(const std::string& tag) {
        // Repeating a tag already in force answers false, which spares the caller a new choice of
        // face and size.
        if (tag == "b") return Pon(spec->bold, true);
        if (tag == "-b") return Pon(spec->bold, false);
        if (tag == "i") return Pon(spec->italic, true);
        if (tag == "-i") return Pon(spec->italic, false);
        if (Empieza(tag, "fontsize:")) {
            // A value with a sign works by its length, not by a number: "fontsize:++" makes the
            // text 2 larger and "fontsize:---" makes it 3 smaller. Without a sign it is an
            // absolute size.
            const std::string v = Valor(tag);
            int nuevo;
            if (v == "reset")
                nuevo = tam_original;
            else if (!v.empty() && v[0] == '+')
                nuevo = spec->size + static_cast<int>(v.size());
            else if (!v.empty() && v[0] == '-')
                nuevo = spec->size - static_cast<int>(v.size());
            else
                nuevo = std::atoi(v.c_str());
            // A size of zero or below is ignored and the present one stays; this also covers
            // values that are not numbers, which atoi turns into 0.
            if (nuevo <= 0) return false;
            spec->size = std::min(nuevo, kTamMaximoRico);
            return true;
        }
        return false;
    }
    static bool Pon(bool& b, bool v) {
        const bool cambia = b != v;
        b = v;
        return cambia;
    }
};

// A width or height of 0 means the bitmap's own. The gaps matter only for a floating image, which
// has text beside it.
struct TImagenRica {
    DString nombre;
    int ancho = 0, alto = 0, hueco_h = 10, hueco_v = 5;
    bool flota = false;
};

// The fields of an "image:" tag; false without a name.
bool Lee_Imagen(const std::string& tag, TImagenRica& im) {
    // Empty fields are kept, so positions hold: "image:a.png||20|left" has no width, height 20 and
    // floats. Fields are name, width, height, "left", horizontal gap and vertical gap.
    std::vector<std::string> c;
    std::string v = tag.substr(6);
    size_t a = 0;
    while (true) {
        const size_t k = v.find('|', a);
        c.push_back(v.substr(a, k == std::string::npos ? std::string::npos : k - a));
        if (k == std::string::npos) break;
        a = k + 1;
    }
    if (c[0].empty()) return false;
    im.nombre = c[0].c_str();
    // Sizes and gaps are held within what a layout may ask, so the drawing's sums stay within an int.
    auto N = [&](size_t k) {
        // A field that is absent reads as 0, the same as one left empty.
        if (k >= c.size()) return 0;
        const int64_t v = std::strtoll(c[k].c_str(), nullptr, 10);
        return PDAUIEngineMedida(static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 20), int64_t{1} << 20)));
    };
    im.ancho = N(1);
    im.alto = std::abs(N(2));
    im.flota = c.size() > 3 && c[3] == "left";
    // Zero cannot be told from a missing field, so it leaves the default gaps of 10 and 5.
    if (N(4)) im.hueco_h = N(4);
    if (N(5)) im.hueco_v = N(5);
    return true;
}

// Lays a text out with one renderer and the running rich-text state.
class TGlifosTTF : public TLayoutGlifos {
  public:
    // The record is held by pointer and keeps the style of the last tag after the walk; its size
    // on entry becomes the one that a reset restores.
    TGlifosTTF(TPDAUIEngineFontRendererTTF& f, TPDAUIEngineFontSpec& estado, bool rico, int limite_ancho)
        : f_(f), e_{&estado, estado.size}, rico_(rico), ancho_max_(limite_ancho) {
        Elige();
    }
    // The answer is true even for a character the face cannot load: its cached entry has zero
    // measures, so it simply takes no room.
    bool Glifo(char16_t c, int& avance, int& desborde, int& izquierda) override {
        const auto& g = f_.GetCachedChar(cara_, *s_, c);
        avance = g.advance;
        desborde = g.width;
        izquierda = g.left;
        return true;
    }
    // Bold text is not kerned, and DrawText follows the same rule. The pen position is kept
    // because Imagen needs it to tell whether the line is already past its width.
    void Kerning(char16_t p, char16_t c, int, int& x) override {
        if (!e_.spec->bold) TPDAUIEngineFontRendererTTF::ApplyKerning(p, c, x);
        x_ = x;
    }
    // An image counts only until the next call of Etiqueta, which sets alto_imagen_ back to 0.
    int AltoLinea() override { return std::max(s_->lineHeight, alto_imagen_); }
    int Descenso() override { return s_->descender; }
    // The dots are measured in the style in force at this point, by a second object on a copy of
    // the record, so the running walk's state is not disturbed.
    int AnchoPuntos() override {
        TPDAUIEngineFontSpec copia(*e_.spec);
        DUString t("...");
        TGlifosTTF g(f_, copia, false, 999);
        TParametrosLayout p;
        p.ancho_max = 999;
        return Layout_Texto(t, p, g, nullptr).width;
    }
    // Stops lie every four widths of the letter "a". With an "a" of 6 columns the step is 24: x =
    // 30 goes to 48, and x = 24 also moves on to 48. An "a" without pixels leaves x alone and
    // avoids a division by zero.
    int Tabulador(int x) override {
        const int paso = 4 * f_.GetCachedChar(cara_, *s_, u'a').columns;
        if (paso <= 0) return x;
        return (x / paso + 1) * paso;
    }
    // The answer is the number of characters the tag takes, or 0 where no tag starts. Line break,
    // tab and backslash tags hand back a character to treat as if it stood in the text; the others
    // act on the style or reserve room. Tags that only affect painting are consumed without effect
    // here.
    int Etiqueta(const char16_t* t, int i, int n, char16_t& sustituto) override {
        alto_imagen_ = 0;
        avance_etiqueta_ = 0;
        if (!rico_ || t[i] != u'\\') return 0;
        std::string tag;
        const int k = Lee_Etiqueta(t, i, n, tag);
        if (tag == "n")
            sustituto = u'\n';
        else if (tag == "t")
            sustituto = u'\t';
        else if (tag == "\\")
            sustituto = u'\\';
        else if (e_.Aplica(tag))
            Elige();
        else if (Empieza(tag, "image:"))
            Imagen(tag);
        return k;
    }
    int AvanceEtiqueta() override { return avance_etiqueta_; }
    // The line's top is stored because an image met later in the line floats from there. Lines
    // that start above the float's lower edge are indented.
    int Sangria(int y) override {
        y_ = y;
        if (y < flota_fondo_) return flota_sangria_;
        flota_fondo_ = flota_sangria_ = 0;  // the first line starting lower ends the float
        return 0;
    }
    // This is the lowest edge of the floated images without their gap, so a float taller than its
    // text can still count in the height.
    int FondoFlotante() override { return flota_max_; }

  private:
    // The pointer stays good while more sizes are cached, since the list holds each size through
    // its own allocation.
    void Elige() {
        cara_ = f_.ChooseFace(e_.spec->bold, e_.spec->italic);
        s_ = &f_.GetCachedSize(cara_, e_.spec->size);
    }
    // DrawText likewise leaves out an image whose pen position is past the right edge, so both
    // walks advance equally. A width limit of 0 or less switches this test off.
    void Imagen(const std::string& tag) {
        TImagenRica im;
        if (!Lee_Imagen(tag, im) || !f_.owner || (ancho_max_ > 0 && x_ > ancho_max_)) return;
        TDibIG* b = f_.owner->ResolveImage(im.nombre);
        if (!b) return;
        if (!im.ancho) im.ancho = b->Width();
        // A bitmap stored top-down has a negative height, hence the absolute value.
        if (!im.alto) im.alto = std::abs(b->Height());
        // The image takes room through the walk's height; its width is added as a glyph's would be.
        alto_imagen_ = im.flota ? 0 : im.alto;
        // The gap is added only for a float, to keep the text of this same line away from the
        // image.
        avance_etiqueta_ = im.flota ? im.ancho + im.hueco_h : im.ancho;
        if (im.flota) {
            // For a line at 40, an image 32 high and a gap of 5, lines starting above 77 are
            // indented, while the image itself ends at 72.
            flota_fondo_ = y_ + im.alto + im.hueco_v;
            flota_sangria_ = im.ancho + im.hueco_h;
            flota_max_ = std::max(flota_max_, y_ + im.alto);
        }
    }

    TPDAUIEngineFontRendererTTF& f_;
    TEstadoRico e_;
    bool rico_;
    int ancho_max_;
    int cara_ = 0;
    TPDAUIEngineFontRendererTTF::TCachedSize* s_ = nullptr;
    int alto_imagen_ = 0;
    int avance_etiqueta_ = 0;
    int y_ = 0;  // the present line's top
    int flota_fondo_ = 0, flota_sangria_ = 0, flota_max_ = 0;
    int x_ = 0;
};

// These pairs are drawn one pixel closer together.
constexpr const char* kParesMenos[] = {"am", "em", "im", "om", "um", "no", "na", "ce", "se", "sa", "ab",
                                       "al", "el", "ib", "la", "le", "lo", "lu", "co", "gu", "ui", "ee",
                                       "eg", "de", "di", "he", "ip", "op", "rm", "od", "cc", "po", "gm"};
// These pairs are drawn one pixel further apart.
constexpr const char* kParesMas[] = {"ty", "ry", "ff"};

}  // namespace

// The record can ask for markup, or the text itself can by starting with the marker.
bool TPDAUIEngineFontRendererTTF::EsRico(const TPDAUIEngineFontSpec& spec, const DString& texto) {
    return spec.richText || std::strncmp(texto.c_str(), kMarcaTextoRico, std::strlen(kMarcaTextoRico)) == 0;
}

void TPDAUIEngineFontRendererTTF::ApplyKerning(char16_t p, char16_t c, int& x) {
    // The pairs as a table of the 128 x 128 ASCII pairs, made once.
    static const std::vector<int8_t> tabla = [] {
        std::vector<int8_t> t(128 * 128, 0);
        for (const char* q : kParesMenos) t[size_t(q[0]) * 128 + size_t(q[1])] = -1;
        for (const char* q : kParesMas) t[size_t(q[0]) * 128 + size_t(q[1])] = 1;
        return t;
    }();
    // This keeps the index inside the table; other characters have no pairs. For "am" the index is
    // 97 * 128 + 109 = 12525, which holds -1.
    if (p > 127 || c > 127) return;
    x += tabla[size_t(p) * 128 + c];
}

// A null answer means that the face could not be copied or opened, and the caller decides whether
// that matters: only the regular face is required.
FT_FaceRec_* TPDAUIEngineFontRendererTTF::AbreCara(const DString& fichero, bool empaquetado) {
    DString ruta(fichero);
    // FreeType opens a face by a path of the file system, so a font inside a pack is first copied
    // out to the working folder.
    if (empaquetado) {
        TFicheroKVX f;
        if (!f.Abre(fichero.c_str(), 17)) return nullptr;
        std::vector<uint8_t> datos(f.FileSize());
        const bool ok = datos.empty() || f.LeeTokenBin(datos.data(), static_cast<int>(datos.size()));
        f.Cierra();
        if (!ok) return nullptr;
        // Only the member's last component: a name from the pack never leaves the working folder.
        TStringNomFitx copia;
        copia.Set_Path_y_Fitx(carpeta_.c_str(), Hoja(fichero).c_str());
        TFicheroKVX o;
        if (!o.Abre(copia.nom_total(), 18)) return nullptr;
        const bool escrito = datos.empty() || o.PonTokenBin(datos.data(), static_cast<int>(datos.size()));
        // The file is closed before the result of the write is looked at, so a failed write does
        // not leave it open. A failed close also counts as a failed copy.
        if (!o.CierraEx(escrito) || !escrito) return nullptr;
        ruta = copia.d_str();
    }
    FT_Face face = nullptr;
    if (plat::FreeType().FT_New_Face(lib_, plat::Ruta_Sistema(ruta.c_str()).c_str(), 0, &face) != 0) return nullptr;
    return face;
}

// Each early return leaves loaded false, with null pointers for whatever was not opened, which the
// destructor allows for.
TPDAUIEngineFontRendererTTF::TPDAUIEngineFontRendererTTF(const DString& fichero, const DString& carpeta)
    : carpeta_(carpeta) {
    for (auto& l : sizes_) l.reserve(20);
    DString nombre(fichero);
    if (!TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(nombre))) {
        nombre = En_Carpeta_Base(fichero);
        if (!TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(nombre))) return;
    }
    if (plat::FreeType().FT_Init_FreeType(&lib_) != 0) {
        // The destructor releases the library only when this pointer is set.
        lib_ = nullptr;
        return;
    }
    // A path that contains ".cskin" names a member of a pack; the style faces are then taken from
    // the pack as well.
    const bool empaquetado = nombre.strstr(".cskin") >= 0;
    faces_[kRegular] = AbreCara(nombre, empaquetado);
    if (!faces_[kRegular]) return;
    filePath = nombre;
    const TStringNomFitx n(nombre);
    fileList.emplace_back(n.nom_fitx_ext());
    // Style faces beside the regular file: its name without "-Regular" and a suffix.
    DString base = n.nom_fitx_sinext();
    // The 8 is the length of "-Regular": "Foo-Regular" becomes "Foo", to which the suffixes are
    // added.
    const int k = base.strstr("-Regular");
    if (k >= 0) base = base.SubString(0, k) + base.SubString(k + 8);
    const DString ext(n.extension());
    static const char* const kSufijos[3][3] = {
        {"_bold", "BD", "-Bold"}, {"_italic", "i", "-Italic"}, {"_bold_italic", "bi", "-BoldItalic"}};
    // For "Foo.ttf" the bold face is looked for as "Foo_bold.ttf", "FooBD.ttf" and "Foo-Bold.ttf",
    // and the first that opens is used. The rows must follow the order of the face constants after
    // kBold, as the row number is added to it.
    for (int estilo = 0; estilo < 3; ++estilo)
        for (const char* suf : kSufijos[estilo]) {
            DString hoja = base + suf;
            if (!ext.IsEmpty()) hoja += DString(".") + ext;
            TStringNomFitx c;
            c.Set_Path_y_Fitx(n.npath().c_str(), hoja.c_str());
            if (!TFitxUtils::Verifica_Existencia_Archivo(c)) continue;
            // A file that exists but does not open is passed over, and the next suffix is tried.
            if (FT_FaceRec_* f = AbreCara(c.d_str(), empaquetado)) {
                faces_[kBold + estilo] = f;
                fileList.push_back(hoja);
                break;
            }
        }
    faceName = Cara_De(nombre);
    loaded = true;
}

// Faces go before the library, because closing the library also destroys the faces that are still
// open in it.
TPDAUIEngineFontRendererTTF::~TPDAUIEngineFontRendererTTF() {
    for (auto& l : sizes_) l.clear();
    for (FT_FaceRec_*& f : faces_)
        if (f) plat::FreeType().FT_Done_Face(f);
    if (lib_) plat::FreeType().FT_Done_FreeType(lib_);
}

// Without a bold italic face the italic one is preferred to the bold. A missing style falls back
// to a real face; nothing is slanted or thickened here.
int TPDAUIEngineFontRendererTTF::ChooseFace(bool bold, bool italic) const {
    if (bold && italic && faces_[kBoldItalic]) return kBoldItalic;
    if (italic && faces_[kItalic]) return kItalic;
    if (bold && faces_[kBold]) return kBold;
    return kRegular;
}

// The requested size is a line height in pixels, not FreeType's pixel size, so the matching pixel
// size has to be searched for. The entry is stored even if the search fails, so a failing size is
// tried just once per face.
TPDAUIEngineFontRendererTTF::TCachedSize& TPDAUIEngineFontRendererTTF::GetCachedSize(int cara,
                                                                                     int requested) {
    for (auto& s : sizes_[cara])
        if (s->requested == requested) return *s;
    auto s = std::make_unique<TCachedSize>();
    s->requested = requested;
    s->lineHeight = requested + 1;
    FT_Face f = faces_[cara];
    int cand = 11;
    bool ok = false;
    for (;; ++cand) {
        ok = plat::FreeType().FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(cand)) == 0 &&
             plat::FreeType().FT_Load_Glyph(f, 65, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) == 0;
        // The search stops at the first pixel size whose line height reaches the request, at an
        // error, or at 110. If sizes 14 and 15 give heights of 16 and 18, a request of 17 takes
        // 15. Small requests never go below 11. The metrics are in 64ths of a pixel.
        if (!ok || f->size->metrics.height / 64 >= requested || cand >= 110) break;
    }
    // A face has one active size, noted here. The 0 after a failure matches no pixel size, so
    // GetCachedChar sets the size again before loading.
    tamFace_[cara] = ok ? cand : 0;
    s->pixelSize = cand;
    s->valid = ok;
    if (ok) {
        s->ascender = static_cast<int>(f->size->metrics.ascender / 64);
        // FreeType gives the descender as a negative number, and the baseline sums in the drawing
        // rely on that sign.
        s->descender = static_cast<int>(f->size->metrics.descender / 64);
        s->underlineOffset = f->underline_position / 64;
        s->underlineThickness = std::max(1, f->underline_thickness / 64);
        if (requested <= 20) {
            s->underlineOffset /= 2;
            // A thickness of 1 becomes 0 here; DrawText raises it to 1 again when it draws the
            // line.
            s->underlineThickness /= 2;
        }
    }
    // Later additions may move the list's pointers but not the sizes they own, so references
    // handed out stay valid.
    sizes_[cara].push_back(std::move(s));
    return *sizes_[cara].back();
}

// The ascii array is a shortcut to glyphs that the map owns. Characters from 128 up are looked up
// in the map alone.
const TPDAUIEngineFontRendererTTF::TCachedChar& TPDAUIEngineFontRendererTTF::GetCachedChar(int cara,
                                                                                           TCachedSize& s,
                                                                                           char16_t c) {
    if (c < 128 && s.ascii[c]) return *s.ascii[c];
    auto it = s.glyphs.find(c);
    if (it != s.glyphs.end()) return *it->second;
    auto g = std::make_unique<TCachedChar>();
    g->code = c;
    FT_Face f = faces_[cara];
    bool ok = s.valid;
    // The cached sizes of a face share its one active size, so that size is set again when another
    // was used since. Otherwise the glyph would be rendered at the wrong size.
    if (ok && tamFace_[cara] != s.pixelSize) {
        ok = plat::FreeType().FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(s.pixelSize)) == 0;
        tamFace_[cara] = ok ? s.pixelSize : 0;
    }
    // A glyph that fails to load is still cached, with zero measures and no coverage, so it is not
    // tried again for each use.
    if (ok && plat::FreeType().FT_Load_Char(f, c, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot sl = f->glyph;
        g->width = static_cast<int>(sl->metrics.width / 64);
        // Advances are in 64ths of a pixel: 448 gives 7, and any fraction is dropped.
        g->advance = static_cast<int>(sl->advance.x / 64);
        g->top = sl->bitmap_top;
        g->left = c == u'\t' ? 0 : sl->bitmap_left;
        const FT_Bitmap& b = sl->bitmap;
        // A character without ink, such as a space, has no buffer: it keeps its advance and
        // Pinta_Glifo has nothing to paint.
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.buffer) {
            g->columns = static_cast<int>(b.width);
            g->rows = static_cast<int>(b.rows);
            g->coverage.resize(size_t(g->columns) * size_t(g->rows));
            // Rows are copied one at a time because those of FreeType can be padded: pitch is the
            // distance between rows and columns the part used.
            for (int y = 0; y < g->rows; ++y)
                std::memcpy(g->coverage.data() + size_t(y) * size_t(g->columns), b.buffer + y * b.pitch,
                            size_t(g->columns));
        }
    }
    // The reference is taken before the pointer moves into the map; the glyph itself stays at its
    // address.
    auto& ref = *g;
    if (c < 128) s.ascii[c] = &ref;
    s.glyphs.emplace(c, std::move(g));
    return ref;
}

// On return estado carries the style of the last tag met, and lineas, where given, the measures of
// each line. The text is passed to the layout for writing as well.
TSizeIG TPDAUIEngineFontRendererTTF::Layout(TPDAUIEngineFontSpec& estado, bool rico, DUString& t, int ancho,
                                            int flags, int limite, TLineasLayout* lineas) {
    TGlifosTTF g(*this, estado, rico, ancho);
    return Layout_Texto(t, TPDAUIEngineFontManager::Parametros(estado, ancho, flags, limite), g, lineas);
}

TSizeIG TPDAUIEngineFontRendererTTF::MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                                 int ancho, int flags) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return TSizeIG(0, 0);
    TPDAUIEngineFontSpec e(spec);
    const bool rico = EsRico(spec, texto);
    DUString t(texto.c_str(), -1, 0);
    TSizeIG s = Layout(e, rico, t, ancho, flags, -1, nullptr);
    // Layout works on upright text, so width and height change places for a quarter turn.
    if (spec.orientation == 90 || spec.orientation == -90) std::swap(s.width, s.height);
    return s;
}

// Even sizes from 10 to 98 are tried in turn, and the answer is the one before the first that does
// not fit: failing at 24 answers 22, and failing at 10 answers 8. If they all fit, it is 99.
int TPDAUIEngineFontRendererTTF::MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                                   const TRectIG& r, int flags, int limite) {
    const bool rico = EsRico(spec, texto);
    for (int tam = 10; tam <= 98; tam += 2) {
        // Record and text are made anew for each size, because a layout pass can change both.
        TPDAUIEngineFontSpec e(spec);
        e.size = tam;
        DUString t(texto.c_str(), -1, texto.GetCodepage());
        const TSizeIG s = Layout(e, rico, t, 99999, flags, limite, nullptr);
        // One pixel of excess width is forgiven: a width of 101 still fits in 100. The height has
        // no such margin.
        if (s.width - 1 > r.right - r.left || s.height > r.bottom - r.top) return tam - 2;
    }
    return 99;
}

int TPDAUIEngineFontRendererTTF::GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                               int lineas, int ancho) {
    TPDAUIEngineFontSpec e(spec);
    DUString t(texto.c_str(), -1, 0);
    TLineasLayout l;
    const TSizeIG s = Layout(e, EsRico(spec, texto), t, ancho, kTextoPartePalabras, lineas, &l);
    // With -1 the whole text's height is wanted; otherwise only the first lines are added up, and
    // fewer if the text has fewer.
    if (lineas == -1) return s.height;
    int suma = 0;
    for (int k = 0; k < lineas && k < static_cast<int>(l.altos.size()); ++k) suma += l.altos[size_t(k)];
    return suma;
}

// This is an estimate: fixed amounts for the object, each size and each glyph, plus the real bytes
// of coverage.
size_t TPDAUIEngineFontRendererTTF::GetMemoryUsed() {
    size_t n = 184;
    for (auto& l : sizes_)
        for (auto& s : l) {
            n += 56;
            for (auto& g : s->glyphs) n += 128 + g.second->coverage.size();
        }
    return n;
}

namespace {

// The blends of one text colour over one background pixel, by coverage: valid where the mark of an
// entry is the table's current round.
struct TMezclasFondo {
    uint16_t color = 0, fondo = 0;
    uint32_t vez = 1;
    uint32_t hecha[256] = {};
    uint16_t mezcla[256] = {};
    void Cambia(uint16_t c, uint16_t f) {
        color = c;
        fondo = f;
        // Raising the round makes all 256 entries stale at once, without clearing them. When the
        // counter wraps to 0 the marks are really cleared, since an old mark could otherwise equal
        // a new round.
        if (++vez == 0) {
            std::fill(std::begin(hecha), std::end(hecha), 0u);
            vez = 1;
        }
    }
};

// A few such tables, one per painting thread: a list's texts come in two or three colours over one
// or two backgrounds (a row, the selected row).
struct TTablasMezcla {
    TMezclasFondo t[4];
    int siguiente = 0;
    TMezclasFondo* ultima = nullptr;  // the table the last glyph ended with
    TMezclasFondo* Busca(uint16_t color, uint16_t fondo) {
        // A table still in round 1 is not matched, so the zero colours of an unused table are not
        // taken for black on black.
        for (TMezclasFondo& m : t)
            if (m.color == color && m.fondo == fondo && m.vez > 1) return &m;
        // When nothing matches, the tables are replaced in turn, 0 to 3 and round again, whatever
        // their last use.
        TMezclasFondo& m = t[siguiente];
        siguiente = (siguiente + 1) % 4;
        m.Cambia(color, fondo);
        return &m;
    }
};

TTablasMezcla& Tablas_Mezcla() {
    // With a set of tables for each thread, painting needs no lock.
    thread_local TTablasMezcla m;
    return m;
}

// Puts one glyph's coverage on the context: upright at its place in the glyph rectangle, or turned
// clockwise (90) or counter-clockwise (-90) within the turned rectangle.
void Pinta_Glifo(IDC& dc, const TPDAUIEngineFontRendererTTF::TCachedChar& g, const TRectIG& r, int tam,
                 int desc, int orient, TColorIG color) {
    if (g.code == u'\t' || g.coverage.empty()) return;
    // The baseline lies at tam + desc below the rectangle's top, desc being negative. For size 16,
    // descender -3 and a bitmap top of 10, the first row goes 3 pixels down.
    const int ox = g.left, oy = tam + desc - g.top;
    TRasterizerKVX16s* ras = orient == 0 && !dc.UsandoOpenGL() ? dc.GetRasterizer() : nullptr;
    if (ras) {
        // Upright on the software surface: the coverage blended straight into the rows, clipped
        // once per glyph, with the blend of a pixel set through the context.
        const uint16_t v = static_cast<uint16_t>(((color.Red() >> 3) << 11) | ((color.Green() >> 2) << 5) | (color.Blue() >> 3));
        const TRectIG& c = ras->GetClipRect();
        const int x0 = r.left + ox, y0 = r.top + oy;
        // Columns and rows outside the clip are cut by narrowing the loops: a glyph at 97 with the
        // clip starting at 100 begins at column 3. No pixel needs a test of its own afterwards.
        const int xa = std::max(0, c.left - x0), xb = std::min(g.columns, c.right - x0);
        const int ya = std::max(0, c.top - y0), yb = std::min(g.rows, c.bottom - y0);
        // A glyph the clip leaves out (most of a text of which a zone is painted) costs no more.
        if (xa >= xb || ya >= yb) return;
        // The blend of the rasteriser, one multiply per term: the three channels of a pixel spread
        // 16 bits apart, where no sum reaches the next field. Alphas of one half take its shift blend.
        TMezcla565 mitad;
        Prepara_Mezcla565(mitad, v, 128);
        const uint64_t cc = uint64_t(v >> 11) | (uint64_t((v >> 5) & 63) << 16) | (uint64_t(v & 31) << 32);
        // Text lies mostly on a plain background: the blends of the last background pixel met with
        // this colour are kept by coverage, and a pixel of that background takes its blend from
        // there. A blend is only ever kept as it was computed, so the picture is the same.
        TTablasMezcla& tablas = Tablas_Mezcla();
        // The table the last glyph ended with is tried first. For another colour, the last
        // background is the best guess, or 0xFFFF if there is none yet.
        TMezclasFondo* m = tablas.ultima && tablas.ultima->color == v
                                   ? tablas.ultima
                                   : tablas.Busca(v, tablas.ultima ? tablas.ultima->fondo : uint16_t(0xFFFF));
        for (int y = ya; y < yb; ++y) {
            const uint8_t* fila = g.coverage.data() + size_t(y) * size_t(g.columns);
            uint16_t* q = ras->Pixel(x0 + xa, y0 + y);
            for (int x = xa; x < xb; ++x, ++q) {
                const uint32_t a = fila[x];
                if (!a) continue;
                if (a >= 255) {
                    *q = v;
                    continue;
                }
                const uint16_t p = *q;
                // The table must match the pixel as it was before painting, so it is changed as
                // soon as the background differs.
                if (p != m->fondo) m = tablas.Busca(v, p);
                if (m->hecha[a] == m->vez) {
                    *q = m->mezcla[a];
                    continue;
                }
                uint16_t r;
                if (a == 127 || a == 128) {
                    r = Mezcla565(p, mitad);
                } else {
                    const uint64_t pp = uint64_t(p >> 11) | (uint64_t((p >> 5) & 63) << 16) | (uint64_t(p & 31) << 32);
                    // The weights add up to 255 and the sum is divided by 256: a red of 31 over 0
                    // at coverage 200 gives 6200 / 256 = 24. The largest field, 63 * 255 = 16065,
                    // fits in its 16 bits. The added term goes to the blue field alone.
                    const uint64_t t = pp * (255 - a) + cc * a + (uint64_t(1) << 32);
                    r = static_cast<uint16_t>((((t >> 8) & 31) << 11) | (((t >> 24) & 63) << 5) | ((t >> 40) & 31));
                }
                m->mezcla[a] = r;
                m->hecha[a] = m->vez;
                *q = r;
            }
        }
        // The next glyph most likely meets the same colour and background, and then starts without
        // a search.
        tablas.ultima = m;
        return;
    }
    // Turned glyphs, and contexts without a usable software surface, go through SetPixel, with the
    // coverage as alpha.
    for (int y = 0; y < g.rows; ++y) {
        const uint8_t* fila = g.coverage.data() + size_t(y) * size_t(g.columns);
        for (int x = 0; x < g.columns; ++x) {
            const int a = fila[x];
            if (!a) continue;
            const int ux = ox + x, uy = oy + y;
            // With a turn of 90, a pixel 2 across and 5 down in the glyph lands 2 below the top
            // and 5 left of the right edge. With -90 it lands 2 above the bottom and 5 right of
            // the left edge.
            if (orient == 90)
                dc.SetPixel(r.right - uy, r.top + ux, color, a);
            else if (orient == -90)
                dc.SetPixel(r.left + uy, r.bottom - ux, color, a);
            else
                dc.SetPixel(r.left + ux, r.top + uy, color, a);
        }
    }
}

TRectIG Mueve(const TRectIG& a, int dx, int dy) {
    return TRectIG(a.left + dx, a.top + dy, a.right + dx, a.bottom + dy);
}

}  // namespace

// The caller's rectangle is also a result: it receives the size when only measuring is asked for,
// and its top, or all of it for turned text, is moved by the vertical alignment.
void TPDAUIEngineFontRendererTTF::DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color,
                                           const TColorIG* fondo, const DString& texto, TRectIG& r, int flags,
                                           int limite) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return;
    const int orient = spec.orientation;
    const bool girado = orient == 90 || orient == -90;
    if (orient != 0 && !girado) return;
    const bool rico = EsRico(spec, texto);
    DString fuente(texto);
    if (spec.simplify) fuente.SimplificaAcentosEnyesEtc();
    DUString t(fuente.c_str(), -1, fuente.GetCodepage());
    if (t.strlen() == 0) return;
    if (flags & kTextoSoloMide) {
        const TSizeIG s = MeasureText(spec, texto, r.right - r.left, flags);
        r.right = r.left + s.width;
        r.bottom = r.top + s.height;
        return;
    }
    TPDAUIEngineFontSpec e(spec);
    TLineasLayout lineas;
    TSizeIG medida = Layout(e, rico, t, r.right - r.left, flags, limite, &lineas);
    int alineacion = flags & (kTextoCentro | kTextoDerecha);
    // A centred text too wide for its rectangle is drawn from the left, cut with "...".
    if ((flags & kTextoCentro) && medida.width > r.right - r.left && lineas.anchos.size() <= 3) {
        alineacion &= ~kTextoCentro;
        if (!(flags & kTextoPuntos)) {
            // The first layout may have left the record in another style and has filled lineas, so
            // both are reset before the second.
            e = spec;
            lineas.Vacia();
            DUString t2(fuente.c_str(), -1, fuente.GetCodepage());
            medida = Layout(e, rico, t2, r.right - r.left, flags | kTextoPuntos, limite, &lineas);
            const int n2 = t2.strlen();
            for (int k = 0; k < n2; ++k) t.data()[k] = t2.c_str()[k];
        }
    }
    // The layout ended in the style of the last tag; painting has to begin again from the first.
    e = spec;
    const int cara0 = ChooseFace(e.bold, e.italic);
    TCachedSize* s = &GetCachedSize(cara0, e.size);
    const int n_lineas = static_cast<int>(lineas.anchos.size());
    // Only lines that will be drawn count, so a limit of 2 on a text of 5 lines adds up two
    // heights.
    auto Suma_Altos = [&]() {
        int n = limite != -1 ? std::min(n_lineas, limite) : n_lineas, suma = 0;
        for (int k = 0; k < n; ++k) suma += lineas.altos[size_t(k)];
        return suma;
    };
    if (orient == 0) {
        if ((flags & kTextoCentroVertical) && (flags & kTextoPartePalabras)) {
            // The maximum keeps a block taller than the rectangle at its top: with 100 pixels
            // free, a block of 60 moves down 20 and one of 120 does not move.
            if (limite != -1) r.top = std::max(r.top, r.top + (r.bottom - r.top - Suma_Altos()) / 2);
        } else if (flags & kTextoCentroVertical) {
            // A single line is centred by the font size, then lowered by one pixel: size 12 in a
            // height of 30 starts 10 down.
            r.top += (r.bottom - r.top - spec.size) / 2 + 1;
        } else if ((flags & kTextoAbajo) && (flags & kTextoPartePalabras) && limite != -1) {
            r.top = r.bottom - Suma_Altos();
        } else if (flags & kTextoAbajo) {
            r.top = r.bottom - (lineas.altos.empty() ? s->lineHeight : lineas.altos[0]);
        }
    } else {
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const int w = r.right - r.left, hh = r.bottom - r.top;
        // The rectangle is turned about its centre, so that lines can be placed as if upright and
        // each glyph turned later. A rectangle of 40 by 100 at the origin becomes -30, 30, 70, 70.
        r = TRectIG(cx - hh / 2, cy - w / 2, cx - hh / 2 + hh, cy - w / 2 + w);
        if (flags & kTextoCentroVertical) {
            r.top = r.top + (r.bottom - r.top - s->lineHeight) / 2;
            r.bottom = r.top + medida.height;
        }
    }
    int S = -1;
    auto Blanco = [&]() {
        // The width of a space is worked out on first need and kept; -1 means not yet known. It is
        // taken in the initial style, whatever tags are in force.
        if (S < 0) {
            TPDAUIEngineFontSpec b(spec);
            DUString u(" ");
            S = Layout(b, false, u, 999, 0, -1, nullptr).width;
        }
        return S;
    };
    auto Ancho = [&](size_t k) { return k < lineas.anchos.size() ? lineas.anchos[k] : 0; };
    int x = r.left;
    if (alineacion & kTextoDerecha)
        x = r.right - Ancho(0);
    else if (alineacion & kTextoCentro)
        x = r.left + (r.right - r.left - Ancho(0)) / 2;
    int y = r.top;
    if (fondo) {
        dc.SetBrush(*fondo);
        dc.SetPen(*fondo, 1, 0);
        dc.Rectangle(r);
    }
    bool justifica = (flags & kTextoJustifica) != 0;
    int extra = 0, espacios = 0, espacio_k = 0;
    auto Prepara_Justificacion = [&](size_t linea) {
        extra = espacios = espacio_k = 0;
        // Lines marked in saltos, lines without spaces and lines the layout did not report keep
        // their natural spacing.
        if (!justifica || linea >= lineas.anchos.size() || lineas.saltos[linea] ||
            lineas.espacios[linea] == 0)
            return;
        espacios = lineas.espacios[linea];
        // The room to share out is what the line leaves free plus the width of one space: 200
        // wide, a line of 180 and a space of 4 give 24.
        extra = r.right - r.left + Blanco() - lineas.anchos[linea];
    };
    Prepara_Justificacion(0);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    TEstadoRico estado{&e, spec.size};
    int cara = cara0;
    TColorIG actual = color;
    bool subraya = spec.underline, con_fondo = false;
    TColorIG color_fondo;
    size_t linea = 0;
    int flota_fondo = 0, flota_sangria = 0;
    bool primero = true;
    char16_t previo = 0;
    const char16_t* c = t.c_str();
    const int n = t.strlen();
    for (int i = 0; i < n; ++i) {
        char16_t ch = c[i];
        if (rico && ch == u'\\') {
            std::string tag;
            const int k = Lee_Etiqueta(c, i, n, tag);
            // The loop's own increment takes the tag's last character, so one less is skipped
            // here.
            i += k - 1;
            if (tag == "n")
                ch = u'\n';
            else if (tag == "t")
                ch = u'\t';
            else if (tag == "\\")
                ch = u'\\';
            else {
                // Style tags come first, as in the layout. An alignment or justify tag takes
                // effect from the next line break, since the present line's start and spacing are
                // already set.
                if (estado.Aplica(tag)) {
                    cara = ChooseFace(e.bold, e.italic);
                    s = &GetCachedSize(cara, e.size);
                } else if (tag == "u")
                    subraya = true;
                else if (tag == "-u")
                    subraya = false;
                else if (tag == "center")
                    alineacion = kTextoCentro;
                else if (tag == "right")
                    alineacion = kTextoDerecha;
                else if (tag == "left")
                    alineacion = 0;
                else if (tag == "justify")
                    justifica = true;
                else if (tag == "color:reset")
                    actual = color;
                else if (Empieza(tag, "color:"))
                    actual.DecodeFromString(Valor(tag).c_str());
                else if (tag == "bgcolor:reset")
                    con_fondo = false;
                else if (Empieza(tag, "bgcolor:")) {
                    con_fondo = true;
                    color_fondo.DecodeFromString(Valor(tag).c_str());
                } else if (Empieza(tag, "image:")) {
                    TImagenRica im;
                    TDibIG* b = Lee_Imagen(tag, im) && owner ? owner->ResolveImage(im.nombre) : nullptr;
                    // The same limits, default sizes and advance as in TGlifosTTF apply, so that
                    // the text after the image falls where it was measured.
                    if (b && x <= r.right) {
                        if (!im.ancho) im.ancho = b->Width();
                        if (!im.alto) im.alto = std::abs(b->Height());
                        dc.StretchDIBits(TRectIG(x, y, x + im.ancho, y + im.alto),
                                         TRectIG(0, 0, b->Width(), std::abs(b->Height())), *b, 0xCC0020);
                        x += im.flota ? im.ancho + im.hueco_h : im.ancho;
                        if (im.flota) {
                            flota_fondo = y + im.alto + im.hueco_v;
                            flota_sangria = im.ancho + im.hueco_h;
                        }
                    }
                }
                continue;
            }
        }
        if (ch == u'\n') {
            // The walk starts a new line only at this character, and without word breaking it is
            // dropped with no glyph drawn.
            if (!(flags & kTextoPartePalabras)) continue;
            // The height is that of the line just ended, so it has to be read before the line
            // number goes up.
            const int alto = linea < lineas.altos.size() ? lineas.altos[linea] : s->lineHeight;
            ++linea;
            // The number of the coming line is compared with the limit: with a limit of 2 the
            // second break ends the drawing.
            if (limite != -1 && int(linea) + 1 > limite) break;
            const int w = Ancho(linea);
            if (alineacion & kTextoDerecha)
                x = r.right + Blanco() - w;
            else if (alineacion & kTextoCentro)
                x = r.left + (r.right + Blanco() - r.left - w) / 2;
            else
                x = r.left;
            y += alto;
            // The new y decides: a line starting at or below the float's lower edge ends the
            // indentation for good.
            if (y < flota_fondo) x += flota_sangria;
            else flota_fondo = flota_sangria = 0;
            Prepara_Justificacion(linea);
            primero = true;
            previo = ch;
            continue;
        }
        if (ch == u'\r') continue;
        // Drawing stops once fewer than 3 pixels remain below the line's top, as later lines would
        // lie lower still.
        if (r.bottom < y + 3) break;
        // Characters past the right edge are skipped without leaving the loop, because a tag or a
        // line break further on still has to be handled.
        if (x > r.right) {
            previo = ch;
            continue;
        }
        const TCachedChar& g = GetCachedChar(cara, *s, ch);
        // The pair is applied before the glyph is placed, and not in bold, matching the layout's
        // sums.
        if (!e.bold) ApplyKerning(previo, ch, x);
        previo = ch;
        if (ch == u'\t') {
            const int paso = 4 * GetCachedChar(cara, *s, u'a').columns;
            // Stops are counted from the rectangle's left edge, whatever the line's alignment.
            if (paso > 0) x = r.left + ((x - r.left) / paso + 1) * paso;
            primero = false;
            continue;
        }
        int mas = 0;
        if (ch == u' ' && espacios > 0) {
            // The first space takes the remainder: 24 pixels over 5 spaces give 8 to the first and
            // 4 to each of the others.
            mas = espacio_k == 0 ? extra - (espacios - 1) * (extra / espacios) : extra / espacios;
            ++espacio_k;
        }
        // The first glyph of a line is moved back by its left bearing, so that its ink starts
        // exactly at the line's edge.
        if (primero) x -= g.left;
        primero = false;
        TRectIG gr(x, y, x + g.width, y + e.size);
        int desplaza = 0;
        // In a line of mixed sizes the smaller glyphs are lowered to share a baseline. With a line
        // height of 31 and descender -6, text of height 17 and descender -3 moves down 31 - 6 - 17
        // + 3 = 11.
        if (rico && linea < lineas.altos.size() && lineas.altos[linea] != s->lineHeight)
            desplaza = lineas.altos[linea] + lineas.descensos[linea] - s->lineHeight - s->descender;
        gr = Mueve(gr, 0, desplaza);
        if (girado) {
            const int yy = y + desplaza;
            TRectIG d;
            d.left = cx + cy - yy - e.size;
            // For a turn of 90 the distance along the line becomes a distance down. With the
            // centre at 20, 50, a pen at x = -30 gives a top of 0, the upper edge of the unturned
            // rectangle.
            d.top = orient == 90 ? cy - cx + x : cx + cy - x - g.width;
            d.right = d.left + e.size;
            d.bottom = d.top + g.width;
            gr = d;
        }
        if (con_fondo) {
            dc.SetBrush(color_fondo);
            dc.SetPen(color_fondo, 1, 0);
            dc.Rectangle(TRectIG(gr.left, gr.top, gr.right + g.advance, gr.bottom));
        }
        const int o = girado ? orient : 0;
        // The shadow goes first, then the border, then the glyph, so each covers the one before.
        // The shadow's offset is applied after the turn and falls right and down on the screen in
        // any orientation.
        if (spec.shadowed)
            Pinta_Glifo(dc, g, Mueve(gr, 1, 1), e.size, s->descender, o,
                        TPDAUIEngineFontManager::ColorSombra(actual));
        if (spec.bordered)
            for (int k = 0; k < 4; ++k)
                Pinta_Glifo(dc, g, Mueve(gr, kBordeDx[k], kBordeDy[k]), e.size, s->descender, o,
                            TPDAUIEngineFontManager::ColorBorde(actual));
        Pinta_Glifo(dc, g, gr, e.size, s->descender, o, actual);
        if (subraya && orient == 0) {
            // The offset is subtracted from the baseline, so a negative one puts the line below
            // it. Each glyph draws its own stretch over its full advance, which joins it to the
            // next.
            const int yl = gr.top + s->ascender - s->underlineOffset;
            dc.SetPen(actual, std::max(1, s->underlineThickness), 0);
            dc.Line(x, yl, x + g.advance, yl);
        }
        x += g.advance + mas;
    }
}
