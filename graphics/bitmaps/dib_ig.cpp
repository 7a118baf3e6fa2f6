/*
 * Holds a picture in one of two storages, a plain memory block or a section bitmap of the drawing
 * layer, and gives both the same pixel and palette access. Crea picks the storage and drops the
 * previous one; Asigna, Crea_de_Bitmap and SetNative build on it. The size queries feed the row
 * arithmetic, which in turn bounds the pixel readers and writers. Colours reach indexed pixels
 * through IndexColorPal, and GetPixel maps them back through the palette. Deletea releases
 * storage, transparency plane and texture together.
 */
#include "graphics/bitmaps/dib_ig.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/bitmaps/bitmap_ig.h"
#include "base/services/servicios.h"
#include "platform/memoria.h"
#include "platform/threads.h"

namespace {

TCriticalSectionKVX g_cerrojo_dibs;
// Null until SetBorraTexturaDib installs a function. Being atomic, it can be installed on one
// thread while another is releasing textures.
std::atomic<FuncionBorraTexturaDib> g_borra_textura{nullptr};

bool Bits_Validos(int b) { return b == 1 || b == 2 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

// Largest pixel block and palette a bitmap may reserve.
constexpr int64_t kMaxBytesDib = int64_t(1) << 31;
constexpr int kMaxColoresPaleta = 4096;

// Widens before negating: INT32_MIN has no positive int counterpart, but here it gives 2147483648.
int64_t Abs64(int v) { return v < 0 ? -int64_t(v) : int64_t(v); }

// Index values replicated over a byte, so that a byte fill paints every pixel of the byte.
uint8_t Byte_Relleno(uint32_t indice, int bits) {
    // Index 2 at 2 bits gives 2 * 0x55 = 0xAA, four pixels of value 2; index 5 at 4 bits gives
    // 0x55, two pixels of value 5. Higher bits of the index are masked off first, so they cannot
    // spill into neighbouring pixels.
    switch (bits) {
        case 1: return (indice & 1) ? 0xFF : 0x00;
        case 2: return static_cast<uint8_t>((indice & 3) * 0x55);
        case 4: return static_cast<uint8_t>((indice & 15) * 0x11);
        default: return static_cast<uint8_t>(indice);
    }
}

}  // namespace

bool Es_Thread_GUI() { return plat::Es_Hilo_GUI(); }

TCriticalSectionKVX& Cerrojo_Global_Dibs() { return g_cerrojo_dibs; }

void SetBorraTexturaDib(FuncionBorraTexturaDib f) { g_borra_textura.store(f); }

// Either pointer may still be null, which free accepts, so Crea can delete a block that was only
// partly built.
TDibIG::TBloqueMem::~TBloqueMem() {
    std::free(pixels);
    std::free(paleta);
}

// The result of the creation is not kept; after a failure the object has no storage and Es_Ok()
// returns false.
TDibIG::TDibIG(TBitmapIG& bmp, bool vaciar, bool top_down) { Crea_de_Bitmap(bmp, vaciar, top_down); }

// Overrides of Deletea in derived classes no longer run at this point, so a derived class has to
// release its own resources in its own destructor.
TDibIG::~TDibIG() { TDibIG::Deletea(); }

// ---- queries ------------------------------------------------------------------------------------

const uint32_t* TDibIG::GetPallete() const { return mem_ ? mem_->paleta : paleta_sistema_; }

int TDibIG::GetNumColorsPallete() const {
    if (mem_) return mem_->bits <= 16 ? mem_->num_colores : 123;
    return num_paleta_sistema_;
}

// Sources are asked in order: memory block, texture, section header. A picture that survives only
// as a texture therefore still has a size, although Bits_Per_Pixel returns 0 for it.
int TDibIG::Width() const {
    if (mem_) return mem_->ancho;
    if (textura_ancho) return textura_ancho;
    return cabecera_ ? cabecera_->ancho : 0;
}

int TDibIG::Height() const {
    if (mem_) return mem_->alto;
    // Tests the texture's width, not its height, so that both dimensions come from the same source
    // as in Width.
    if (textura_ancho) return textura_alto;
    return cabecera_ ? cabecera_->alto : 0;
}

int TDibIG::AHeight() const {
    int h = Height();
    return h < 0 ? -h : h;
}

int TDibIG::Bits_Per_Pixel() const {
    if (mem_) return mem_->bits;
    return cabecera_ ? cabecera_->bits : 0;
}

// Zero stands for a row size that is refused or does not fit an int.
int TDibIG::ScanBytes(int ancho, int bits) {
    int64_t b = plat::Bytes_Fila_Dib(ancho, bits);
    return (b < 0 || b > INT32_MAX) ? 0 : static_cast<int>(b);
}

// A size set through Modifica_Bytes_Fila wins while it is positive; zero or a negative value
// returns to the computed one. Pixel_Escritura and SetAllPixels follow the override, whereas Fila
// and BitsSize keep to the computed size.
int TDibIG::LineSizeBytes() const { return bytes_fila_ > 0 ? bytes_fila_ : ScanBytes(Width(), Bits_Per_Pixel()); }

int TDibIG::BitsSize() const {
    int64_t t = int64_t(ScanBytes(Width(), Bits_Per_Pixel())) * AHeight();
    return t > INT32_MAX ? 0 : static_cast<int>(t);
}

// Works from the geometry the storage was created with and ignores any row size override, which is
// what lets the writers detect rows that an override pushes past the end.
int64_t TDibIG::Bytes_Reservados() const {
    if (mem_) return mem_->pixels ? int64_t(ScanBytes(mem_->ancho, mem_->bits)) * Abs64(mem_->alto) : 0;
    if (pixels_sistema_ && cabecera_) return int64_t(ScanBytes(cabecera_->ancho, cabecera_->bits)) * Abs64(cabecera_->alto);
    return 0;
}

// Bit 2 takes precedence over bit 1 and also accepts a picture that has only a texture; bit 1
// demands pixel storage. Flags 3 behaves as 2, and 0 is false whatever the picture holds.
bool TDibIG::Es_Ok(int flags) const {
    bool almacen = mem_ != nullptr || cabecera_ != nullptr;
    if (flags & 2) return textura != 0 || textura_ancho != 0 || almacen;
    if (flags & 1) return almacen;
    return false;
}

bool TDibIG::IsPower2() const {
    // A picture with texture data passes whatever its size. Otherwise both sides must be at least
    // 2 with a single bit set: 64 & 63 is 0 and passes, 96 & 95 is 64 and fails.
    if (textura != 0 || textura_ancho != 0) return true;
    auto pot2 = [](int v) { return v >= 2 && (v & (v - 1)) == 0; };
    return pot2(Width()) && pot2(AHeight());
}

int TDibIG::GetPixelFormat() const {
    if (Bits_Per_Pixel() != 16) return 888;
    // Memory storage of 16 bits is always taken as 565; a section is 565 only when its header
    // declares channel masks.
    if (mem_ || (cabecera_ && cabecera_->compresion == plat::COMPRESION_BITFIELDS)) return 565;
    return 555;
}

int TDibIG::GetRGBOrder() const {
    if (!cabecera_) return 0;
    return cabecera_->compresion == plat::COMPRESION_RGB ? 123 : 321;
}

const uint8_t* TDibIG::GetBits() const { return (mem_ && mem_->pixels) ? mem_->pixels : pixels_sistema_; }
uint8_t* TDibIG::GetBits() { return (mem_ && mem_->pixels) ? mem_->pixels : pixels_sistema_; }
uint8_t* TDibIG::GetBitsMem16() { return mem_ ? mem_->pixels : nullptr; }

const uint8_t* TDibIG::Fila(int y) const {
    const uint8_t* bits = GetBits();
    if (!bits || y < 0 || y >= AHeight()) return nullptr;
    return bits + int64_t(y) * ScanBytes(Width(), Bits_Per_Pixel());
}

uint8_t* TDibIG::Pixel_Escritura(int x, int y, int bytes) {
    uint8_t* bits = GetBits();
    if (!bits || x < 0 || y < 0 || x >= Width() || y >= AHeight()) return nullptr;
    // Pixels narrower than a byte share one, so the division rounds down: x = 11 at 4 bits is 44 /
    // 8 = byte 5 of the row. The products are 64-bit to keep large pictures from overflowing.
    int64_t pos = int64_t(y) * LineSizeBytes() + (int64_t(x) * Bits_Per_Pixel()) / 8;
    if (pos + bytes > Bytes_Reservados()) return nullptr;
    return bits + pos;
}

plat::TContexto* TDibIG::Get_memDC(plat::TContexto* dc) {
    if (!hbitmap_) return nullptr;
    // The context is made on the first call and reused; dc matters only then. The surface it
    // displaced is remembered because Libera_Sistema must select it back before deleting the
    // context.
    if (!memdc_) {
        memdc_ = plat::Contexto_Crea_Compatible(dc);
        if (!memdc_) return nullptr;
        reemplazado_ = plat::Contexto_Selecciona(memdc_, hbitmap_);
    }
    return memdc_;
}

void TDibIG::CreaAlphaBuffer() {
    std::free(alphas);
    alphas = nullptr;
    // One byte per 16-bit pixel, row padding included. A picture 5 wide has 12-byte rows, so each
    // plane row takes 6 bytes, matching BytesFilaAlphas. The new plane is not initialised, and
    // alphas stays null if the reservation fails.
    int n = BitsSize() / 2;
    if (n >= 1) alphas = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
}

// ---- creation and release -----------------------------------------------------------------------

void TDibIG::Libera_Sistema() {
    // The surface must leave the context before it is deleted, hence the order: select the old one
    // back, delete the context, then the surface.
    if (memdc_) {
        if (reemplazado_) plat::Contexto_Selecciona(memdc_, reemplazado_);
        plat::Contexto_Borra(memdc_);
    }
    if (hbitmap_) plat::Superficie_Borra(hbitmap_);
    // cabecera_ and paleta_sistema_ point inside this record, and pixels_sistema_ belongs to the
    // section, so none of them is freed separately; all are cleared below to leave no dangling
    // pointer.
    delete cabecera_copia_;
    memdc_ = nullptr;
    reemplazado_ = nullptr;
    hbitmap_ = nullptr;
    cabecera_copia_ = nullptr;
    cabecera_ = nullptr;
    pixels_sistema_ = nullptr;
    paleta_sistema_ = nullptr;
    num_paleta_sistema_ = 0;
    uso_ = 0;
}

void TDibIG::Deletea() {
    std::free(alphas);
    alphas = nullptr;
    Libera_Sistema();
    delete mem_;
    mem_ = nullptr;
    Deletea_Textura();
    no_convertir = 0;
}

void TDibIG::Deletea_Textura() {
    if (textura != 0) {
        // The function is called while the texture fields still hold their values, since it
        // receives only the bitmap and has to find the texture there. With no function installed
        // the fields are just cleared.
        if (FuncionBorraTexturaDib f = g_borra_textura.load()) f(*this);
        textura = 0;
        textura_bytes = 0;
        textura_ancho = 0;
        textura_alto = 0;
        textura_alpha = false;
    }
    textura_hook = 0;
}

bool TDibIG::Crea(int ancho, int alto, int bits, int num_colores, const uint32_t* paleta, bool sistema) {
    // A picture that already has this width, signed height and depth is kept as it is: the pixels
    // are not cleared, and the palette and sistema arguments are ignored. Callers that need blank
    // pixels must fill them. Heights 100 and -100 count as different because the row order
    // differs.
    if (Es_Ok(1) && Width() == ancho && Height() == alto && Bits_Per_Pixel() == bits) return true;
    // Sizes are checked before anything is reserved (a section is checked, and its refusal logged,
    // by the drawing layer).
    int64_t fila = plat::Bytes_Fila_Dib(ancho, bits);
    // INT32_MIN is refused because AHeight could not negate it. Refusals at this point leave the
    // existing storage untouched; later failures leave the picture without any.
    if (ancho < 1 || alto == 0 || alto == INT32_MIN || !Bits_Validos(bits) || fila < 0 ||
        num_colores > kMaxColoresPaleta)
        return false;
    if (num_colores < 0) num_colores = 0;
    if (sistema) return Crea_Sistema(ancho, alto, bits, num_colores, paleta);
    // Keeping the total below 2^31 also guarantees that BitsSize can return it as an int. For
    // example, 10 x 4 at 24 bits needs 30 bytes a row, rounded up to 32, 128 in all.
    if (fila * Abs64(alto) >= kMaxBytesDib) return false;

    // New storage of another size: the old plane and section no longer fit it.
    std::free(alphas);
    alphas = nullptr;
    Libera_Sistema();
    delete mem_;
    mem_ = nullptr;
    auto* m = new (std::nothrow) TBloqueMem;
    if (!m) return false;
    // Zeroed memory, so a new picture starts with every index or channel at 0.
    m->pixels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(fila * Abs64(alto)), 1));
    if (!m->pixels) {
        delete m;
        return false;
    }
    m->ancho = ancho;
    m->alto = alto;
    m->bits = bits;
    // Deeper bitmaps get a table only when the caller passes one; num_colores otherwise stays 0,
    // so the count given with 16 bits and no masks is not stored.
    if (paleta || bits <= 15) {
        m->num_colores = num_colores;
        if (num_colores > 0) {
            // Zeroed as well, so entries that are not copied below read as 0.
            m->paleta = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(num_colores), sizeof(uint32_t)));
            if (!m->paleta) {
                delete m;
                return false;
            }
            // A 16-bit bitmap receives the three channel masks, not a palette of its count.
            int copiar = bits == 16 ? (num_colores < 3 ? num_colores : 3) : num_colores;
            if (paleta) std::memcpy(m->paleta, paleta, sizeof(uint32_t) * static_cast<size_t>(copiar));
        }
    }
    // The block is attached only once complete, so no failure path leaves a half-built one in the
    // object.
    mem_ = m;
    return true;
}

bool TDibIG::Crea_Sistema(int ancho, int alto, int bits, int num_colores, const uint32_t* paleta) {
    // Releases everything first, the texture included, so a failure further down leaves an empty
    // picture.
    Deletea();
    auto* info = new (std::nothrow) plat::TInfoDib;
    if (!info) return false;
    plat::TCabeceraDib& c = info->cab;
    c.ancho = ancho;
    c.alto = alto;
    c.bits = static_cast<uint16_t>(bits);
    int64_t tam = plat::Bytes_Fila_Dib(ancho, bits) * Abs64(alto);
    // The header field has 32 bits; a larger total is stored as its maximum instead of wrapping.
    c.tam_imagen = tam > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(tam);
    // Without a count the full range of the depth is used. When num_colores is 0 and paleta is
    // given, paleta must hold that many entries, for instance 16 at 4 bits.
    int usados = bits == 1 ? 2 : bits == 2 ? 4 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    if (num_colores > 0 && bits <= 8) usados = num_colores < plat::TInfoDib::kMaxColores ? num_colores : plat::TInfoDib::kMaxColores;
    c.colores_usados = static_cast<uint32_t>(usados);
    if (bits == 16) {
        Pon_Mascaras_Cabecera(*info);
    } else if (bits <= 8) {
        // Only the three colour bytes of an entry are kept. Without a palette the entries form
        // greys in steps of one, so entry 15 is 0x0F0F0F.
        for (int i = 0; i < usados; ++i) info->colores[i] = paleta ? (paleta[i] & 0xFFFFFFu) : uint32_t(i) * 0x010101u;
    }
    void* pixels = nullptr;
    plat::TContexto* pantalla = plat::Contexto_Pantalla();
    plat::TSuperficie* s = plat::Superficie_Crea_Seccion(pantalla, *info, 0, &pixels);
    plat::Contexto_Suelta(pantalla);
    if (!s) {
        uint32_t error = plat::Error_Ultimo();
        delete info;
        DString linea("Error creating TDibIG: ");
        linea << error << " free:" << static_cast<int64_t>(plat::Memoria_Libre() / 1024) << "kb";
        RegistraComun(linea.c_str(), true);
        return false;
    }
    // From here the object owns the surface and the info record.
    hbitmap_ = s;
    pixels_sistema_ = static_cast<uint8_t*>(pixels);
    cabecera_copia_ = info;
    cabecera_ = &info->cab;
    uso_ = 0;
    paleta_sistema_ = info->colores;
    num_paleta_sistema_ = usados;
    return true;
}

bool TDibIG::Crea_de_Bitmap(TBitmapIG& bmp, bool vaciar, bool top_down) {
    // Emptying is a success, not an error: the caller gets true and a picture without storage.
    if (!bmp.pixels || vaciar) {
        Deletea();
        return true;
    }
    if (!Crea(bmp.ancho, top_down ? bmp.alto : -bmp.alto, bmp.bits, 565, nullptr)) return false;
    // The two sides may compute different totals, so the copy stops at the smaller one.
    int n = BitsSize() < bmp.BitsSize() ? BitsSize() : bmp.BitsSize();
    std::memcpy(GetBits(), bmp.pixels, static_cast<size_t>(n));
    return true;
}

bool TDibIG::Asigna(const TDibIG& otro, bool sistema) {
    if (&otro == this) return true;
    // Copying an empty picture empties this one.
    if (!otro.GetBits()) {
        Deletea();
        return true;
    }
    // The signed height is passed on, so the rows keep their order and the pixels can be copied as
    // one block.
    if (!Crea(otro.Width(), otro.Height(), otro.Bits_Per_Pixel(), otro.GetNumColorsPallete(), otro.GetPallete(),
              sistema))
        return false;
    std::memcpy(GetBits(), otro.GetBits(), static_cast<size_t>(BitsSize()));
    // Storage of the same size is kept by Crea: the palette still has to follow the other's.
    uint32_t* pal = const_cast<uint32_t*>(GetPallete());
    const uint32_t* pal_otro = otro.GetPallete();
    // Limited to indexed depths, because at 16 bits the table holds channel masks, and to the
    // smaller count, because a kept palette may have another length.
    if (pal && pal_otro && pal != pal_otro && Bits_Per_Pixel() <= 8) {
        int n = GetNumColorsPallete() < otro.GetNumColorsPallete() ? GetNumColorsPallete() : otro.GetNumColorsPallete();
        if (n > 0) std::memcpy(pal, pal_otro, sizeof(uint32_t) * static_cast<size_t>(n));
    }
    if (otro.alphas) {
        CreaAlphaBuffer();
        if (alphas) std::memcpy(alphas, otro.alphas, static_cast<size_t>(BitsSize() / 2));
    }
    premultiplicado = otro.premultiplicado;
    return true;
}

void TDibIG::Swap(TDibIG& o) {
    std::swap(mem_, o.mem_);
    std::swap(cabecera_, o.cabecera_);
    std::swap(pixels_sistema_, o.pixels_sistema_);
    std::swap(uso_, o.uso_);
    std::swap(hbitmap_, o.hbitmap_);
    std::swap(cabecera_copia_, o.cabecera_copia_);
    std::swap(memdc_, o.memdc_);
    std::swap(reemplazado_, o.reemplazado_);
    std::swap(paleta_sistema_, o.paleta_sistema_);
    std::swap(num_paleta_sistema_, o.num_paleta_sistema_);
    std::swap(bytes_fila_, o.bytes_fila_);
    std::swap(alphas, o.alphas);
    std::swap(textura, o.textura);
    std::swap(textura_hook, o.textura_hook);
    std::swap(textura_alpha, o.textura_alpha);
    std::swap(pide_textura_alpha, o.pide_textura_alpha);
}

void TDibIG::SetNative() {
    if (hbitmap_) return;
    // The section is built in a separate object, so if it cannot be created this picture keeps its
    // memory storage. After the swap, the old storage is freed along with copia.
    TDibIG copia;
    if (copia.Asigna(*this, true)) Swap(copia);
}

int TDibIG::MemoriaUsada() const {
    // Held while the fields are read, so that code changing them under the same lock cannot alter
    // them halfway. The sum is 64-bit and is capped at the largest int.
    TCriticalSectionKVXEntra entra(g_cerrojo_dibs);
    int64_t total = 100;
    if (textura != 0) total += textura_bytes;
    int64_t pixels = int64_t(Width()) * AHeight();
    if (alphas) total += pixels;
    if (mem_) total += pixels * 2;
    if (cabecera_) total += cabecera_->tam_imagen;
    return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

void TDibIG::Modificado() {
    // SetPixel and the SetAll methods do not raise this notice themselves, so a run of edits can
    // end in a single one.
    if (listener) listener->Modificado(*this);
}

// ---- pixels -------------------------------------------------------------------------------------

uint32_t TDibIG::GetPixelIndex(int x, int y) const {
    if (x < 0 || x >= Width()) return 0;
    const uint8_t* f = Fila(y);
    if (!f) return 0;
    switch (Bits_Per_Pixel()) {
        // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is byte 1, shift 7 - 2 =
        // 5; at 2 bits, x = 5 is byte 1, shift 6 - 2 = 4; at 4 bits, even x takes the upper half.
        case 1: return (f[x >> 3] >> (7 - (x & 7))) & 1;
        case 2: return (f[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        case 4: return (f[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        case 8: return f[x];
        case 16: return uint32_t(f[2 * x]) | (uint32_t(f[2 * x + 1]) << 8);
        case 24: return uint32_t(f[3 * x]) | (uint32_t(f[3 * x + 1]) << 8) | (uint32_t(f[3 * x + 2]) << 16);
        case 32: {
            uint32_t v;
            std::memcpy(&v, f + 4 * x, 4);
            return v;
        }
        default: return 0;
    }
}

void TDibIG::SetPixel(int x, int y, uint32_t valor) {
    int b = Bits_Per_Pixel();
    // This overload writes depths up to 16 bits; at 24 and 32 it changes nothing, and those go
    // through the overload taking a colour. Coordinates outside the picture are ignored.
    uint8_t* p = Pixel_Escritura(x, y, b == 16 ? 2 : 1);
    if (!p) return;
    switch (b) {
        case 1: {
            int s = 7 - (x & 7);
            *p = static_cast<uint8_t>((*p & ~(1 << s)) | ((valor & 1) << s));
            break;
        }
        case 2: {
            int s = 6 - 2 * (x & 3);
            *p = static_cast<uint8_t>((*p & ~(3 << s)) | ((valor & 3) << s));
            break;
        }
        case 4: {
            int s = (x & 1) ? 0 : 4;
            *p = static_cast<uint8_t>((*p & ~(15 << s)) | ((valor & 15) << s));
            break;
        }
        case 8: *p = static_cast<uint8_t>(valor); break;
        case 16:
            p[0] = static_cast<uint8_t>(valor);
            p[1] = static_cast<uint8_t>(valor >> 8);
            break;
        default: break;
    }
}

TColorIG TDibIG::GetPixel(int x, int y) const {
    if (x < 0 || x >= Width() || !Fila(y)) return TColorIG();
    const uint8_t* f = Fila(y);
    int b = Bits_Per_Pixel();
    switch (b) {
        // Stored order is blue, green, red, so the bytes are read backwards.
        case 24: return TColorIG(f[3 * x + 2], f[3 * x + 1], f[3 * x]);
        case 32: return TColorIG(f[4 * x + 2], f[4 * x + 1], f[4 * x]);
        case 16: {
            TColorIG c;
            c.Lee16bits_565(static_cast<uint16_t>(GetPixelIndex(x, y)));
            return c;
        }
        case 1:
        case 2:
        case 4:
        case 8: {
            uint32_t i = GetPixelIndex(x, y);
            const uint32_t* pal = GetPallete();
            // A palette may be shorter than the depth allows: with 3 entries at 2 bits, index 3
            // has no colour and the default one is returned.
            if (!pal || static_cast<int>(i) >= GetNumColorsPallete()) return TColorIG();
            // Palette entries hold blue in the low byte, as the picture files store them.
            return TColorIG(TColorIG(pal[i]).Col24inv());
        }
        default: return TColorIG();
    }
}

TColorIG TDibIG::GetPixel_Ex(int x, int y, TParamsSubTDib&) const { return GetPixel(x, y); }

void TDibIG::SetPixel(int x, int y, TColorIG color, int alpha) {
    int b = Bits_Per_Pixel();
    if (b == 16) {
        uint8_t* p = Pixel_Escritura(x, y, 2);
        if (!p) return;
        uint16_t v = color.Col16bits_565();
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        // A negative alpha leaves the plane's value alone. This applies only at 16 bits; at 32
        // bits the value is cut to a byte, so -1 is stored as 255.
        if (alphas && alpha >= 0) alphas[int64_t(y) * BytesFilaAlphas() + x] = static_cast<uint8_t>(alpha);
    } else if (b == 24 || b == 32) {
        uint8_t* p = Pixel_Escritura(x, y, b / 8);
        if (!p) return;
        p[0] = static_cast<uint8_t>(color.Blue());
        p[1] = static_cast<uint8_t>(color.Green());
        p[2] = static_cast<uint8_t>(color.Red());
        if (b == 32) p[3] = static_cast<uint8_t>(alpha);
    } else if (b >= 1 && b <= 8) {
        // Indexed pictures take the nearest palette entry, and alpha has no effect on them.
        SetPixel(x, y, static_cast<uint32_t>(IndexColorPal(color, true)));
    }
}

void TDibIG::SetAllPixels(TColorIG color) {
    uint8_t* bits = GetBits();
    if (!bits) return;
    int b = Bits_Per_Pixel();
    int w = Width();
    int h = AHeight();
    int64_t reservados = Bytes_Reservados();
    int64_t fila = LineSizeBytes();
    // Bytes of a row that carry pixels, rounded up: 5 pixels of 4 bits are 20 bits, so 3 bytes.
    int64_t util = (int64_t(w) * b + 7) / 8;
    for (int y = 0; y < h; ++y) {
        // With an overridden row size the later rows may fall outside the storage; filling ends at
        // the first that does not fit.
        if (y * fila + util > reservados) break;
        uint8_t* f = bits + y * fila;
        switch (b) {
            case 32: {
                uint32_t v = color.Palabra();
                for (int x = 0; x < w; ++x) std::memcpy(f + 4 * x, &v, 4);
                break;
            }
            case 16: {
                uint16_t v = color.Col16bits_565();
                for (int x = 0; x < w; ++x) std::memcpy(f + 2 * x, &v, 2);
                break;
            }
            case 24:
                for (int x = 0; x < w; ++x) {
                    f[3 * x] = static_cast<uint8_t>(color.Blue());
                    f[3 * x + 1] = static_cast<uint8_t>(color.Green());
                    f[3 * x + 2] = static_cast<uint8_t>(color.Red());
                }
                break;
            default:
                // The palette is searched once per row, not per pixel, because one byte pattern
                // paints the whole row. Unused bits in the last byte are overwritten too.
                std::memset(f, Byte_Relleno(static_cast<uint32_t>(IndexColorPal(color, true)), b),
                            static_cast<size_t>(util));
                break;
        }
    }
}

void TDibIG::SetAllBytes8(uint8_t byte) {
    // Covers row padding as well as pixels.
    if (uint8_t* bits = GetBits()) std::memset(bits, byte, static_cast<size_t>(BitsSize()));
}

void TDibIG::SetAllAlphas(uint8_t alpha) {
    if (Bits_Per_Pixel() != 32) return;
    for (int y = 0; y < AHeight(); ++y) {
        uint8_t* f = Fila(y);
        for (int x = 0; x < Width(); ++x) f[4 * x + 3] = alpha;
    }
}

void TDibIG::SetAllIndexs(uint32_t valor) {
    for (int y = 0; y < AHeight(); ++y)
        for (int x = 0; x < Width(); ++x) SetPixel(x, y, valor);
}

// ---- palette ------------------------------------------------------------------------------------

int TDibIG::IndexColorPal(TColorIG color, bool cercano) const {
    const uint32_t* pal = GetPallete();
    int n = GetNumColorsPallete();
    // With no palette, any colour whose word is not zero becomes index 1 and the rest index 0.
    if (!pal || n <= 0) return color.Palabra() != 0 ? 1 : 0;
    for (int i = 0; i < n; ++i)
        if ((pal[i] & 0xFFFFFFu) == color.Col24inv()) return i;
    // An exact search that fails returns 0, which cannot be told apart from a match on entry 0.
    if (!cercano) return 0;
    int mejor = 0;
    int distancia = INT32_MAX;
    for (int i = 0; i < n; ++i) {
        int db = int(pal[i] & 0xFF) - color.Blue();
        int dg = int((pal[i] >> 8) & 0xFF) - color.Green();
        int dr = int((pal[i] >> 16) & 0xFF) - color.Red();
        // Distance is the sum of the channel differences: an entry off by 10, 0 and 5 scores 15.
        // The strict comparison below means the lowest index wins a tie.
        int d = (db < 0 ? -db : db) + (dg < 0 ? -dg : dg) + (dr < 0 ? -dr : dr);
        if (d < distancia) {
            distancia = d;
            mejor = i;
        }
    }
    return mejor;
}

void TDibIG::SetColorIndex(int indice, TColorIG color) {
    uint32_t* pal = const_cast<uint32_t*>(GetPallete());
    if (!pal || indice < 0 || indice >= GetNumColorsPallete()) return;
    pal[indice] = color.Col24inv();
}

void TDibIG::Crea_Paleta_Grises() {
    uint32_t* pal = const_cast<uint32_t*>(GetPallete());
    // Needs exactly 256 entries; a palette of any other length is left unchanged.
    if (!pal || GetNumColorsPallete() != 256) return;
    for (uint32_t i = 0; i < 256; ++i) pal[i] = i * 0x010101u;
}

bool TDibIG::EsSoloGrises() const {
    if (Bits_Per_Pixel() > 8 || Bits_Per_Pixel() < 1) return false;
    const uint32_t* pal = GetPallete();
    int n = GetNumColorsPallete();
    // An indexed picture without a palette, or with an empty one, counts as grey.
    for (int i = 0; pal && i < n; ++i) {
        uint32_t e = pal[i];
        if ((e & 0xFF) != ((e >> 8) & 0xFF) || (e & 0xFF) != ((e >> 16) & 0xFF)) return false;
    }
    return true;
}

bool TDibIG::GetAllPixelsColor(TColorIG& color) const {
    if (!GetBits() || Width() < 1 || AHeight() < 1) return false;
    // color is overwritten even when the result turns out false; it then holds the first pixel's
    // colour. Only a picture without pixels leaves it alone.
    color = GetPixel(0, 0);
    for (int y = 0; y < AHeight(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (GetPixel(x, y) != color) return false;
    return true;
}
