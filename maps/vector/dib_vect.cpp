/*
 * Decodes a stored cell into packed points, records, texts and optional extras, and answers simple
 * questions about them. Lee_Celda unwraps the bytes, Lee_Datos checks the version and cleans up
 * after a failure, and Lee_Datos_ reads the sections in stored order. From version 14 on, counts
 * and flags come from one header bit reader passed along as H, so its fields must be taken in
 * exactly the stored order. Records hold offsets and pointers into the cell's own arrays, so these
 * arrays must not be resized once linked.
 */
#include "maps/vector/dib_vect.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "base/bits/lector_bits.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/zip_utils.h"
#include "base/logs/registra.h"
#include "base/numeric/calibracion.h"
#include "maps/vector/etiquetas_vect.h"
#include "maps/vector/pinta_vect.h"
#include "elements/capas/capa_polilineas.h"
#include "platform/clock.h"

namespace {

// Slow reads logged since start; the cache's reader threads share it.
std::atomic<int> g_lecturas_lentas{0};

// Bytes left to read. Counts taken from the cell are compared with it before memory is reserved,
// so a damaged count fails early instead of causing a huge allocation.
int64_t Queda(TFicheroKVX& f) {
    return f.FileSize64() - f.PosActual64();
}

bool Lee_Int32(TFicheroKVX& f, int32_t& v) {
    if (Queda(f) < 4) return false;
    f >> v;
    return !f.Error_Lectura();
}

bool Lee_Byte(TFicheroKVX& f, uint8_t& v) {
    if (Queda(f) < 1) return false;
    unsigned char c = 0;
    f >> c;
    v = c;
    return !f.Error_Lectura();
}

// n bytes of the file, when the file holds them.
bool Lee_Bloque(TFicheroKVX& f, int64_t n, std::vector<uint8_t>& b) {
    if (n < 0 || n > Queda(f) || n > int64_t(kMaxBytesCelda)) return false;
    // Whole words and 12 spare bytes, so that the bit reader's word reads stay inside.
    b.assign(static_cast<size_t>(n) + 16, 0);
    // An empty block succeeds without touching the file, and still yields a zeroed buffer a bit
    // reader can be built on.
    return n == 0 || f.LeeTokenBin(b.data(), static_cast<int>(n));
}

// A bit reader over the first n bytes of a block read by Lee_Bloque.
TLectorBits Lector(const std::vector<uint8_t>& b, int64_t n) {
    // The length is rounded up to whole words: 5 bytes make 2 words. The reader points into b, so
    // b must outlive it and keep its size.
    return TLectorBits(reinterpret_cast<const uint32_t*>(b.data()), static_cast<int>((n + 3) / 4));
}

// A bit field that must lie within its buffer.
inline int Campo(TLectorBits& r, int n, bool con_signo = false) {
    // Running off the end throws instead of returning, so the decoding code need not test each
    // field. Lee_Datos catches the exception, empties the cell and passes it on, so callers of
    // Lee_Celda must be ready for it.
    int v = r.Lee(n, con_signo);
    if (r.fuera) throw ERROR_BITS_FIN;
    return v;
}

void Serie(TLectorBits& r, std::vector<int32_t>& v, int n, bool con_signo) {
    // A count below one leaves v empty and takes no bits from the stream.
    v.assign(static_cast<size_t>(std::max(n, 0)), 0);
    if (n < 1) return;
    TSerieEnteros s{v.data(), n, static_cast<uint8_t>(con_signo)};
    r.Lee_Serie(s);
}

}  // namespace

// Expands 5-6-5 colour to 8 bits per channel, with the channel from the top bits in the lowest
// byte. 0xF800 gives 31 * 8 = 248, so 0x0000F8. The low bits stay zero, so full intensity is 248,
// 252, 248.
uint32_t TAtributos3DVect::Color_24() const {
    const uint32_t r = ((color >> 11) & 0x1F) * 8, g = ((color >> 5) & 0x3F) * 4, b = (color & 0x1F) * 8;
    return r | (g << 8) | (b << 16);
}

TDibVect::TDibVect() = default;

TDibVect::~TDibVect() { Vacia(); }

// Returns the cell to an empty state and gives back the memory of points, records and texts. The
// corners, grid range and matrices stay. Pointers obtained from Texto or from records are invalid
// afterwards.
void TDibVect::Vacia() {
    proyeccion_.reset();
    num_puntos = num_registros = max_puntos = lon_textos = 0;
    puntos.clear();
    puntos.shrink_to_fit();
    registros.clear();
    registros.shrink_to_fit();
    textos.clear();
    textos.shrink_to_fit();
    etiquetas.Vacia();
    imagen.Deletea();
    nota = "";
    atributos3d.clear();
    atributos_locales = false;
    colores_paredes.clear();
    pares_textura.clear();
    num_pares = 0;
    escala_textura[0] = escala_textura[1] = 1;
    alturas_absolutas = false;
    valores_z.clear();
    alturas.clear();
    tick_alturas = 0;
    enlaces.clear();
    num_enlaces = 0;
    std::lock_guard<std::mutex> l(direcciones_cerrojo_);
    direcciones_.clear();
    direcciones_hechas_.store(false);
}

int32_t TDibVect::Memoria() const {
    // An estimate from counts, not from vector capacities: 100 points and 10 records without texts
    // or extras give 488 + 300 + 480 = 1268. Summed in 64 bits and capped, so that a large cell
    // cannot turn negative.
    int64_t m = 488 + 3 * int64_t(num_puntos) + lon_textos + 48 * int64_t(num_registros);
    if (!atributos3d.empty()) m += 19 * int64_t(num_registros);
    if (!pares_textura.empty()) m += 4 * int64_t(num_pares);
    if (!valores_z.empty()) m += num_puntos;
    if (Tiene_Direcciones()) m += num_puntos;
    if (imagen.Width() > 0 && imagen.Height() > 0) m += imagen.MemoriaUsada();
    m += 4 * int64_t(num_enlaces);
    return static_cast<int32_t>(std::min<int64_t>(m, INT32_MAX));
}

// The size of g is the bits per coordinate, with 12 as the fallback. minimo and maximo are the
// grid values that fall on the cell's corners, so this must run before Calcula_Matrices.
void TDibVect::Pon_Rejilla(int g) {
    bits_rejilla = g < 0 ? -g : g;
    if (bits_rejilla < 1 || bits_rejilla > 12) bits_rejilla = 12;
    mascara = static_cast<int16_t>((1 << bits_rejilla) - 1);
    if (g == 10) {
        minimo = 2, maximo = 1022;
    } else if (g == 11) {
        minimo = 2, maximo = 2046;
    } else if (g == -12) {
        // Here the cell covers only the middle of the 12-bit range: it is 2048 steps wide, which
        // leaves about half a cell on each side for points beyond its edges.
        minimo = 1024, maximo = 3072;
    } else {
        minimo = 2, maximo = 4093;
    }
}

// Builds both transforms from two matching corners, so the grid range and esquinas must be set
// first. paso is map units per grid step: a cell 4096 wide on the 1024 to 3072 grid gives 4096 /
// 2048 = 2. If the calibration fails, mapa_a_rejilla stays the identity.
void TDibVect::Calcula_Matrices() {
    const double d = double(maximo - minimo);
    paso = static_cast<float>((esquinas[2] - esquinas[0]) / d);
    const vector2D src[2] = {vector2D::XY(minimo, minimo), vector2D::XY(maximo, maximo)};
    const vector2D dst[2] = {vector2D::XY(esquinas[0], esquinas[1]), vector2D::XY(esquinas[2], esquinas[3])};
    rejilla_a_mapa.Identidad();
    mapa_a_rejilla.Identidad();
    if (Calcula_Matriz_Calibracion(2, src, dst, 1, rejilla_a_mapa)) rejilla_a_mapa.Inversa(mapa_a_rejilla);
}

// ---- points -------------------------------------------------------------------------------------

void TDibVect::Pon_Punto(int i, int32_t x, int32_t y) {
    // Packs two 12-bit values into three bytes, the middle one shared. x 0xABC and y 0x123 become
    // BC, 3A, 12. Higher bits are dropped and the index is not checked.
    uint8_t* p = puntos.data() + 3 * size_t(i);
    p[0] = static_cast<uint8_t>(x & 0xFF);
    p[1] = static_cast<uint8_t>(((x >> 8) & 0x0F) | ((y & 0x0F) << 4));
    p[2] = static_cast<uint8_t>((y >> 4) & 0xFF);
}

// The reverse of Pon_Punto: BC, 3A, 12 give x = 0xBC + 0xA00 and y = 3 + 0x120. The caller must
// keep i below num_puntos.
void TDibVect::Punto_Rejilla(int i, int32_t& x, int32_t& y) const {
    const uint8_t* p = puntos.data() + 3 * size_t(i);
    x = p[0] | ((p[1] & 0x0F) << 8);
    y = (p[1] >> 4) | (p[2] << 4);
}

void TDibVect::Punto_Mapa(int i, double& x, double& y) const {
    int32_t gx, gy;
    Punto_Rejilla(i, gx, gy);
    const vector2D m = rejilla_a_mapa.Transforma(vector2D::XY(gx, gy));
    x = m.x;
    y = m.y;
}

// One bit for each side the point touches within t steps or lies beyond: 8 low x, 4 high x, 1 low
// y, 2 high y. A point at low x and high y gives 10.
int TDibVect::Codigo_Borde(int i, int t) const {
    int32_t x, y;
    Punto_Rejilla(i, x, y);
    int c = 0;
    if (x <= minimo + t) c |= 8;
    if (x >= maximo - t) c |= 4;
    if (y <= minimo + t) c |= 1;
    if (y >= maximo - t) c |= 2;
    return c;
}

// Combines the sides touched by the first and last points, so it shows that an end is at a border
// but not which end. Fewer than two points give 0.
int TDibVect::Codigo_Bordes_Extremos(int r) const {
    const TRegistroVect& g = registros[size_t(r)];
    if (g.n_puntos < 2) return 0;
    return Codigo_Borde(g.primer_punto, 1) | Codigo_Borde(g.primer_punto + g.n_puntos - 1, 1);
}

// Widens from r over the neighbours that share its text offset, which is how Asigna_Textos marks
// consecutive records of one name. Records without a text, or that are not lines, form a group of
// their own.
void TDibVect::Rango_Grupo(int r, int& primero, int& ultimo) const {
    primero = ultimo = r;
    const TRegistroVect& g = registros[size_t(r)];
    if (g.texto < 0 || !g.Es_Linea()) return;
    while (primero > 0 && registros[size_t(primero - 1)].texto == g.texto) --primero;
    while (ultimo + 1 < num_registros && registros[size_t(ultimo + 1)].texto == g.texto) ++ultimo;
}

// The grid's corners as the first four points, going around the cell; puntos must already have
// room for them.
void TDibVect::Pon_Puntos_Fondo() {
    Pon_Punto(0, 4093, 2);
    Pon_Punto(1, 2, 2);
    Pon_Punto(2, 2, 4093);
    Pon_Punto(3, 4093, 4093);
}

// The background is an ordinary area record in slot 0, so it is drawn and queried like the others.
// Its first point is set by the caller.
void TDibVect::Pon_Registro_Fondo(int32_t capa) {
    TRegistroVect& r = registros[0];
    r = TRegistroVect();
    r.capa_id = static_cast<uint16_t>(capa & 0x3FFF);
    r.n_puntos = 4;
    r.tipo = kTipoArea;
}

// ---- texts --------------------------------------------------------------------------------------

const char* TDibVect::Texto(int r) const {
    // The pointer leads into the cell's own pool and stays valid until the cell is emptied or
    // destroyed.
    if (r < 0 || r >= num_registros || textos.empty()) return nullptr;
    const int32_t o = registros[size_t(r)].texto;
    if (o < 0 || o >= lon_textos) return nullptr;
    return textos.data() + o;
}

// Steps over n zero-terminated parts of a text. With the pool holding A, 0, B, 0, 0, part 1 is B
// and part 2 lands on the closing zero, so it is null. One step further would enter the next text,
// which is why Texto_3 and Texto_4 check the earlier parts first.
const char* TDibVect::Parte(int r, int n) const {
    const char* t = Texto(r);
    if (!t) return nullptr;
    const char* fin = textos.data() + lon_textos + 2;
    for (int k = 0; k < n; ++k) {
        t += std::strlen(t) + 1;
        if (t >= fin) return nullptr;
    }
    return *t ? t : nullptr;
}

const char* TDibVect::Texto_2(int r) const {
    if (r < 0 || r >= num_registros || registros[size_t(r)].n_puntos != 1) return nullptr;
    return Parte(r, 1);
}

const char* TDibVect::Texto_3(int r) const {
    if (!Parte(r, 1)) return nullptr;
    return Parte(r, 2);
}

const char* TDibVect::Texto_4(int r) const {
    if (!Parte(r, 1) || !Parte(r, 2)) return nullptr;
    return Parte(r, 3);
}

// Type 1 reuses the current text, type 2 moves on to the next, and other types have none. Texts
// are separated by two zeros: with Main and High in the pool, types 2, 1, 0, 2 get offsets 0, 0,
// -1, 6. The first text is taken without moving, hence the counter c.
void TDibVect::Asigna_Textos() {
    for (TRegistroVect& r : registros) r.texto = -1;
    // A damaged cell may name texts over an empty pool: its records then have none.
    if (textos.empty() || lon_textos <= 0) return;
    int32_t s = 0, c = 0;
    for (TRegistroVect& r : registros) {
        if (r.tipo_texto == 1) {
            if (s < lon_textos) r.texto = s;
            ++c;
        } else if (r.tipo_texto == 2) {
            if (c > 0) {
                // The pool always ends in two zero bytes, so strlen stops inside it.
                s += static_cast<int32_t>(std::strlen(textos.data() + s)) + 2;
                // The pool has run out: this record and the ones after it keep -1.
                if (s >= lon_textos) return;
            }
            r.texto = s;
            ++c;
        }
    }
}

// ---- the stored cell ----------------------------------------------------------------------------

bool TDibVect::Lee_Celda(TFicheroKVX& f, int k, const TCapasPolilineas* capas, int v, int g, bool solo_trazado) {
    // From version 14 on, this byte is the size of the small block holding the lengths, and zero
    // means an empty cell, which counts as a successful read.
    uint8_t h = 1;
    if (v >= 14) {
        if (!Lee_Byte(f, h)) return false;
        if (h == 0) return true;
    }
    // With k 0 the data follow directly in the file; 2 puts a length in front, and 1 stores them
    // deflated with both the packed and the unpacked length.
    if (k == 0) return Lee_Datos(f, capas, v, g, solo_trazado);
    if (k != 1 && k != 2) return false;
    int32_t w1 = 0, w2 = 0;
    if (v < 14) {
        if (k == 1 && !Lee_Int32(f, w1)) return false;
        if (!Lee_Int32(f, w2)) return false;
    } else {
        std::vector<uint8_t> b;
        if (!Lee_Bloque(f, h, b)) return false;
        TLectorBits r = Lector(b, h);
        if (k == 1) w1 = r.Lee(21, true);
        w2 = r.Lee(21, true);
        if (r.fuera) return false;
    }
    // Each stored number is the key minus twice the length, undone here in 64 bits so that no
    // stored value can overflow the subtraction. L0 is the unpacked length and S the bytes in the
    // file; for k 2 they are the same.
    const int64_t L0 = (int64_t(kClaveLongitudCelda) - w2) / 2;
    const int64_t S = k == 1 ? (int64_t(kClaveLongitudCelda) - w1) / 2 : L0;
    if (S < 0 || L0 < 0 || S > int64_t(kMaxBytesCelda) || L0 > int64_t(kMaxBytesCelda)) return false;
    if (S > Queda(f)) return false;

    std::vector<char> leido(static_cast<size_t>(S) + 20, 0);
    const uint32_t t0 = plat::Tick_Ms();
    if (S > 0 && !f.LeeTokenBin(leido.data(), static_cast<int>(S))) return false;
    const uint32_t ms = plat::Tick_Ms() - t0;
    // The counter is touched only by slow reads because of the order of the test, so the first ten
    // of them are logged and the rest stay silent.
    if (ms > 1000 && g_lecturas_lentas.fetch_add(1) < 10) {
        DString t;
        t << "Time used to read cell: " << static_cast<int32_t>(ms) << " Ticks " << static_cast<int32_t>(S)
          << " bytes";
        if (TRegistra* log = TRegistra::Comun()) log->Escribe(t.c_str(), true);
    }
    if (k == 1) {
        std::vector<char> inflado(static_cast<size_t>(L0) + 20, 0);
        // The inflater is offered 20 bytes more than announced. Output longer than L0 therefore
        // shows up in L and is refused below, instead of being cut off unnoticed.
        int32_t L = static_cast<int32_t>(L0) + 20;
        if (!Desenzipa_MEM_MEM_Tipo(0, leido.data(), static_cast<int32_t>(S), inflado.data(), L)) return false;
        if (L > L0) return false;
        TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, inflado.data(), L);
        return Lee_Datos(m, capas, v, g, solo_trazado);
    }
    TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, leido.data(), static_cast<int32_t>(S));
    return Lee_Datos(m, capas, v, g, solo_trazado);
}

bool TDibVect::Lee_Datos(TFicheroKVX& f, const TCapasPolilineas* capas, int v, int g, bool solo_trazado) {
    Pon_Rejilla(g);
    uint8_t c = 0;
    if (!Lee_Byte(f, c)) return false;
    // An empty cell is a success, with only the grid range set. From version 14 on, the same byte
    // gives the header block's size.
    if (c == 0) return true;
    if (v > 15 || v < 9) return false;
    std::vector<uint8_t> hb;
    TLectorBits H;
    if (v >= 14) {
        if (!Lee_Bloque(f, c, hb)) return false;
        // H points into hb, so hb lives here, outside the try block, for as long as the sections
        // are being read.
        H = Lector(hb, c);
    }
    try {
        if (!Lee_Datos_(f, capas, v, v >= 14 ? &H : nullptr, solo_trazado)) {
            // A failed read leaves no half-filled cell behind: points, records and texts are all
            // dropped together.
            Vacia();
            return false;
        }
    } catch (...) {
        // A bad series: the cell is left freeable and reported as unreadable by the caller.
        Vacia();
        throw;
    }
    return true;
}

bool TDibVect::Lee_Datos_(TFicheroKVX& f, const TCapasPolilineas* capas, int v, TLectorBits* H, bool solo_trazado) {
    // The corners are stored as floats and widened to double; the first pair belongs to minimo and
    // the second to maximo.
    for (double& e : esquinas) {
        if (Queda(f) < 4) return false;
        float x = 0;
        f >> x;
        e = x;
    }
    Calcula_Matrices();

    bool fondo = false;
    int32_t capa_fondo = 0;
    if (v >= 14) {
        if (Campo(*H, 1)) {
            const bool t = Campo(*H, 1) != 0;
            capa_fondo = Campo(*H, 14);
            // No further content: the whole cell is one area of a single layer, built here without
            // reading any more of the file. max_puntos follows the rule used below, the largest
            // count plus one: 4 + 1 = 5.
            if (!t) {
                num_puntos = 4;
                puntos.assign(12, 0);
                Pon_Puntos_Fondo();
                num_registros = 1;
                registros.assign(1, TRegistroVect());
                Pon_Registro_Fondo(capa_fondo);
                registros[0].primer_punto = 0;
                max_puntos = 5;
                Calcula_Cajas_Y_Capas(capas);
                return true;
            }
            fondo = true;
        }
    }

    bool codificado = false;
    if (v >= 11 && v <= 13) {
        uint8_t b;
        if (!Lee_Byte(f, b)) return false;
        codificado = b != 0;
    } else if (v >= 14) {
        codificado = Campo(*H, 1) != 0;
    }

    int32_t N = 0;
    if (v < 14) {
        if (!Lee_Int32(f, N)) return false;
    } else {
        // Version 14 allows up to 65535 points in 16 bits, version 15 up to 262143 in 18.
        N = Campo(*H, v == 14 ? 16 : 18);
    }
    // The background's four corners are included in N but are not stored in the file, so the sizes
    // below leave them out.
    const int32_t base = fondo ? 4 : 0;
    if (N < base) return false;
    // Plain points must be in the file; coded ones may take no bits at all, so they are bounded
    // by the widest count a version-15 header can give.
    if (!codificado && int64_t(N - base) * 3 > Queda(f)) return false;
    if (codificado && N > (1 << 20)) return false;
    num_puntos = N;
    puntos.assign(size_t(N) * 3, 0);
    if (fondo) Pon_Puntos_Fondo();

    // The coded points come before the records in the file, but splitting them needs each record's
    // point count. The block is kept here until Lee_Puntos can run.
    std::vector<uint8_t> coded;
    int32_t Z = 0;
    if (!codificado) {
        if (N > base && !f.LeeTokenBin(puntos.data() + 3 * size_t(base), 3 * (N - base))) return false;
    } else {
        if (v < 14) {
            if (!Lee_Int32(f, Z)) return false;
        } else {
            Z = Campo(*H, v == 14 ? 18 : 20);
        }
        if (!Lee_Bloque(f, Z, coded)) return false;
    }

    if (!Lee_Registros(f, v, H, fondo, capa_fondo)) return false;

    // The text pool.
    int32_t T = 0;
    if (v < 14) {
        if (!Lee_Int32(f, T)) return false;
    } else {
        T = Campo(*H, 18);
    }
    if (T < 0 || uint32_t(T) > kMaxBytesCelda) return false;
    if (T > 0) {
        // Two zero bytes after the text end the last entry, as Asigna_Textos and Parte rely on.
        textos.assign(size_t(T) + 2, 0);
        if (v < 12) {
            if (T > Queda(f) || !f.LeeTokenBin(textos.data(), T)) return false;
        } else {
            int32_t U = 0;
            if (v < 14) {
                if (!Lee_Int32(f, U)) return false;
            } else {
                U = Campo(*H, 18);
            }
            std::vector<uint8_t> z;
            // Deflate expands at most about 1032 times.
            if (int64_t(T) > int64_t(U) * 1032 + 64 || !Lee_Bloque(f, U, z)) return false;
            int32_t L = T;
            if (!Desenzipa_MEM_MEM_Tipo(0, z.data(), U, textos.data(), L)) return false;
            // The inflated text may be shorter than announced. The pool then ends at the real
            // length and is terminated again there.
            T = L;
            textos[size_t(T)] = textos[size_t(T) + 1] = 0;
        }
        lon_textos = T;
    }
    // Must come before the bars are turned into zeros: with A|B split first, strlen would stop
    // after A and all later offsets would be wrong.
    Asigna_Textos();

    // First points; every record's points must lie among the N points.
    int64_t p = 0;
    max_puntos = 0;
    for (TRegistroVect& r : registros) {
        // Points are stored record after record, so each start is the sum of the counts before it:
        // counts 3, 2, 4 give starts 0, 3, 5 and need N of at least 9. The sum is 64-bit, and the
        // check after the loop is what allows later code to index a record's points unchecked.
        r.primer_punto = static_cast<int32_t>(p);
        p += r.n_puntos;
        max_puntos = std::max<int32_t>(max_puntos, r.n_puntos + 1);
    }
    if (p > N) return false;

    if (codificado && !Lee_Puntos(coded, Z, v, fondo)) return false;
    // Road shapes stop here: labels, link entries, 3D data, picture and note are left unread, and
    // the boxes and layers are not filled in.
    if (solo_trazado) {
        // A name ends where its first part does, as in a whole read.
        if (v >= 13)
            for (int32_t i = 0; i < lon_textos; ++i)
                if (textos[size_t(i)] == '|') textos[size_t(i)] = 0;
        for (TRegistroVect& r : registros) {
            r.enlaces = nullptr;
            r.atributos = nullptr;
        }
        Orienta_Poligonos(true);
        return true;
    }
    Calcula_Cajas_Y_Capas(capas);

    if (v < 14) {
        int32_t n = 0;
        if (!Lee_Int32(f, n)) return false;
        // A label is at least two floats, an empty text and a layer id.
        if (n < 0 || int64_t(n) * 15 > Queda(f)) return false;
        for (int32_t i = 0; i < n; ++i) {
            TLabelFast l;
            if (Queda(f) < 8) return false;
            f >> l.x >> l.y;
            f >> l.texto;
            if (f.Error_Lectura() || !Lee_Int32(f, l.capa_id)) return false;
            l.capa = capas ? capas->Busca_Capa_Id(l.capa_id) : nullptr;
            etiquetas.Anyade(std::move(l));
        }
    }
    for (TRegistroVect& r : registros) {
        r.enlaces = nullptr;
        r.atributos = nullptr;
    }
    // Versions before 13 end with the labels and do not split their texts at bars.
    if (v < 13) {
        Orienta_Poligonos();
        return true;
    }

    bool con_enlaces = false, con_3d = false, con_imagen = false, con_nota = false;
    if (v == 13) {
        uint8_t b;
        if (!Lee_Byte(f, b)) return false;
        // Either of the two top bits makes the cell unreadable, because what follows could not be
        // placed.
        if (b & 0xC0) return false;
        con_3d = b & 0x02;
        con_imagen = b & 0x08;
        con_nota = b & 0x10;
    } else {
        con_enlaces = Campo(*H, 1);
        con_3d = Campo(*H, 1);
        // Read and dropped, so that the two flags after it come from the right bits.
        Campo(*H, 1);
        con_imagen = Campo(*H, 1);
        con_nota = Campo(*H, 1);
    }
    // Set only from version 14 on, so H is not null here.
    if (con_enlaces) {
        const int32_t n = Campo(*H, 18);
        std::vector<uint8_t> b;
        if (!Lee_Bloque(f, n, b)) return false;
        b.resize(size_t(n) + 16);
        if (!Lee_Tabla_Enlaces(b)) return false;
    }
    if (con_3d) {
        int32_t n = 0;
        std::vector<uint8_t> b;
        if (!Lee_Int32(f, n) || !Lee_Bloque(f, n, b)) return false;
        // con_nota goes along because it changes the layout of the 3D block: with it, records may
        // carry two texture ids.
        if (!Lee_3D(b, con_nota)) return false;
    }
    if (con_imagen) {
        uint8_t t;
        if (!Lee_Byte(f, t)) return false;
        DString e;
        // A type other than 1 or 2 reads no picture, and the read goes on with the note.
        if (t == 1 && !imagen.Read_BMP_FicheroKVX(f, true, &e, nullptr)) return false;
        if (t == 2 && !imagen.Lee_CBMP(f, &e)) return false;
    }
    if (con_nota) {
        f >> nota;
        if (f.Error_Lectura()) return false;
    }
    for (int32_t i = 0; i < lon_textos; ++i)
        if (textos[size_t(i)] == '|') textos[size_t(i)] = 0;
    Orienta_Poligonos();
    // The walls follow the outlines as oriented.
    if (!atributos3d.empty()) Calcula_Colores_Paredes();
    return true;
}

// ---- records ------------------------------------------------------------------------------------

bool TDibVect::Lee_Registros(TFicheroKVX& f, int v, TLectorBits* H, bool fondo, int32_t capa_fondo) {
    int32_t R = 0;
    if (v < 14) {
        if (!Lee_Int32(f, R)) return false;
    } else {
        R = Campo(*H, 15);
    }
    if (R < (fondo ? 1 : 0)) return false;
    if (v < 12) {
        const int tam = v == 9 ? 7 : 8;
        // Version 9 records take 7 bytes and versions 10 and 11 take 8, so R is checked against
        // the file before R records are reserved.
        if (int64_t(R) * tam > Queda(f)) return false;
        registros.assign(size_t(R), TRegistroVect());
        num_registros = R;
        for (TRegistroVect& r : registros) {
            uint8_t b[8] = {0};
            if (!f.LeeTokenBin(b, tam)) return false;
            // Fields are packed from the low bits up: 14 of layer, 11 of point count, then
            // direction, type, text type and link flag. 0xC005 is layer 5 with 3 points. Version 9
            // has no eighth byte, so velocidad and n_enlaces come out as 0.
            const uint32_t w0 = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
            const uint32_t w1 = b[4] | (b[5] << 8) | (b[6] << 16) | (tam == 8 ? uint32_t(b[7]) << 24 : 0);
            r.capa_id = w0 & 0x3FFF;
            r.n_puntos = (w0 >> 14) & 0x7FF;
            r.sentido_directo = (w0 >> 25) & 1;
            r.tipo = (w0 >> 26) & 3;
            r.tipo_texto = (w0 >> 28) & 3;
            r.flag_enlace = (w0 >> 30) & 1;
            r.id_enlace = w1 & 0xFFFFFF;
            r.velocidad = (w1 >> 24) & 0x1F;
            r.n_enlaces = (w1 >> 29) & 7;
        }
        return true;
    }
    int32_t Y = 0;
    if (v < 14) {
        if (!Lee_Int32(f, Y)) return false;
    } else {
        Y = Campo(*H, 15);
    }
    std::vector<uint8_t> b;
    if (!Lee_Bloque(f, Y, b)) return false;
    // Each record takes at least one bit of the per-record coding.
    if (v < 14 && int64_t(R) > int64_t(Y) * 8 + (fondo ? 1 : 0)) return false;
    registros.assign(size_t(R), TRegistroVect());
    num_registros = R;
    // The background record is included in R but not in the coding, so decoding starts at record
    // 1.
    const int desde = fondo ? 1 : 0;
    if (fondo) Pon_Registro_Fondo(capa_fondo);
    TLectorBits B = Lector(b, Y);
    // From version 14 on, the first bit chooses between a layout by fields and one record after
    // another.
    const bool columnas = v >= 14 && Campo(B, 1) != 0;
    if (columnas) {
        Lee_Registros_Columnas(B, desde, v);
    } else {
        // Both values carry over from one record to the next, so the records must be decoded in
        // order and none skipped.
        bool F = false;
        int32_t id = 0;
        for (int i = desde; i < R; ++i) Lee_Registro(B, i, v, F, id);
    }
    return !B.fuera;
}

void TDibVect::Lee_Registro(TLectorBits& B, int i, int v, bool& F, int32_t& id_anterior) {
    TRegistroVect& r = registros[size_t(i)];
    const TRegistroVect previo = i > 0 ? registros[size_t(i - 1)] : TRegistroVect();
    // A zero bit repeats the previous record's layer, and then F keeps its value too, since it is
    // stored only beside a new layer.
    if (Campo(B, 1)) {
        r.capa_id = static_cast<uint16_t>(Campo(B, 14));
        F = Campo(B, 1) != 0;
    } else {
        r.capa_id = i > 0 ? previo.capa_id : 0;
    }
    const int codigo = Campo(B, 2);
    if (codigo == 1) r.tipo = kTipoLinea;
    if (codigo == 2) r.tipo = kTipoPunto;
    if (codigo == 3) r.tipo = kTipoArea;
    if (codigo == 2) {
        // A point's count is implied by its code and is not stored.
        r.n_puntos = 1;
    } else {
        const int n = B.Lee_Entero_Corto();
        if (B.fuera) throw ERROR_BITS_FIN;
        r.n_puntos = static_cast<uint16_t>(n & 0x7FF);
    }
    r.tipo_texto = static_cast<uint8_t>(Campo(B, 2));
    if (codigo == 1 && F) {
        // Link ids are coded relative to the last linked record, not to the previous record, and
        // kept to 24 bits.
        const int id = B.Lee_Delta(id_anterior) & 0xFFFFFF;
        if (B.fuera) throw ERROR_BITS_FIN;
        r.id_enlace = static_cast<uint32_t>(id);
        id_anterior = id;
        // One bit can copy direction, speed and link count from the record just before.
        if (Campo(B, 1)) {
            r.sentido_directo = previo.sentido_directo;
            r.sentido_inverso = previo.sentido_inverso;
            r.flag_enlace = previo.flag_enlace;
            r.velocidad = previo.velocidad;
            r.n_enlaces = previo.n_enlaces;
        } else {
            r.sentido_directo = static_cast<uint8_t>(Campo(B, 1));
            r.flag_enlace = static_cast<uint8_t>(Campo(B, 1));
            Campo(B, 1);
            const bool D = Campo(B, 1) != 0, E = Campo(B, 1) != 0;
            // Speed is either repeated or read. Before version 15 it takes 4 bits holding half the
            // value, so a stored 7 means 14; version 15 stores all 5 bits.
            if (D)
                r.velocidad = previo.velocidad;
            else
                r.velocidad = static_cast<uint8_t>(v < 15 ? (2 * Campo(B, 4)) & 0x1F : Campo(B, 5));
            r.n_enlaces = E ? static_cast<uint8_t>(Campo(B, 4) & 7) : 0;
            r.sentido_inverso = v >= 13 ? static_cast<uint8_t>(Campo(B, 1)) : 0;
        }
        if (v >= 13 && Campo(B, 1)) {
            r.valor_a = static_cast<int8_t>(Campo(B, 2, true));
            r.valor_b = static_cast<int8_t>(Campo(B, 2, true));
            r.tunel = static_cast<uint8_t>(Campo(B, 1, true) & 1);
        }
    } else {
        // Marks the record as unlinked, which Busca_Elemento and the road shapes' index use to
        // pass it over.
        r.id_enlace = kSinEnlace;
        r.velocidad = r.n_enlaces = r.sentido_directo = r.sentido_inverso = r.flag_enlace = 0;
        r.valor_a = r.valor_b = 0;
        r.tunel = 0;
    }
}

void TDibVect::Lee_Registros_Columnas(TLectorBits& B, int desde, int v) {
    // Each field is stored as one series over all m records. The link fields follow as shorter
    // series of a entries, and the rarest ones as series of b entries, so the reading order here
    // is the format itself.
    const int m = num_registros - desde;
    for (int i = desde; i < num_registros; ++i) {
        TRegistroVect& r = registros[size_t(i)];
        r = TRegistroVect();
        r.tipo = kTipoPunto;
        r.primer_punto = -1;
    }
    std::vector<int32_t> capas, flags, codigos, cuentas, tipos_texto;
    Serie(B, capas, m, false);
    Serie(B, flags, m, false);
    Serie(B, codigos, m, false);
    Serie(B, cuentas, m, false);
    Serie(B, tipos_texto, m, false);
    const int a = Campo(B, 14);
    std::vector<int32_t> ids, dirs, vels, nenl, w3;
    int b = 0;
    if (a > 0) {
        Serie(B, ids, a, v < 15);
        Serie(B, dirs, a, true);
        Serie(B, vels, a, false);
        Serie(B, nenl, a, false);
        Serie(B, w3, a, false);
        b = Campo(B, 14);
    }
    std::vector<int32_t> va, vb, vt;
    if (b > 0) {
        Serie(B, va, b, true);
        Serie(B, vb, b, true);
        Serie(B, vt, b, false);
    }
    // Positions in the short series, advanced only by records that use them: with three lines
    // flagged 1, 0, 1, the third takes link entry 1. The tests against a and b keep flags that
    // claim too many entries from reading past the series.
    int sa = 0, sb = 0;
    for (int k = 0; k < m; ++k) {
        TRegistroVect& r = registros[size_t(desde + k)];
        r.capa_id = static_cast<uint16_t>(capas[size_t(k)] & 0x3FFF);
        r.n_puntos = static_cast<uint16_t>(cuentas[size_t(k)] & 0x7FF);
        r.tipo_texto = static_cast<uint8_t>(tipos_texto[size_t(k)] & 3);
        const int codigo = codigos[size_t(k)] & 3;
        if (codigo == 1) r.tipo = kTipoLinea;
        if (codigo == 3) r.tipo = kTipoArea;
        if (codigo == 1 && flags[size_t(k)] != 0 && sa < a) {
            const size_t j = size_t(sa++);
            r.id_enlace = static_cast<uint32_t>(ids[j]) & 0xFFFFFF;
            // One signed value gives the direction: positive is forward, negative is reverse, zero
            // sets neither flag.
            r.sentido_directo = dirs[j] > 0;
            r.sentido_inverso = dirs[j] < 0;
            r.velocidad = static_cast<uint8_t>(v < 15 ? (2 * (vels[j] & 0xF)) : (vels[j] & 0x1F));
            r.n_enlaces = static_cast<uint8_t>(nenl[j] & 7);
            if (w3[j] != 0 && sb < b) {
                const size_t q = size_t(sb++);
                // Extends the sign of a two-bit value: 0, 1, 2, 3 become 0, 1, -2, -1.
                r.valor_a = static_cast<int8_t>(((va[q] & 3) ^ 2) - 2);
                r.valor_b = static_cast<int8_t>(((vb[q] & 3) ^ 2) - 2);
                r.tunel = static_cast<uint8_t>(vt[q] & 1);
            }
        }
    }
}

// ---- the coordinate stream ----------------------------------------------------------------------

bool TDibVect::Lee_Puntos(const std::vector<uint8_t>& datos, int32_t Z, int v, bool fondo) {
    TLectorBits r = Lector(datos, Z);
    const int n = bits_rejilla;
    // The pen position and the widths outlive a record, so a record without an absolute start goes
    // on from the last point of the one before.
    int32_t x = 0, y = 0;
    int wx = 0, wy = 0;
    bool anchos = true;
    int32_t escritos = fondo ? 4 : 0;
    for (int i = fondo ? 1 : 0; i < num_registros; ++i) {
        const TRegistroVect& g = registros[size_t(i)];
        int k = 0;
        if (g.n_puntos == 0) continue;
        const bool absoluto = v < 12 || Campo(r, 1) != 0;
        if (absoluto) {
            x = Campo(r, n);
            y = Campo(r, n);
            // An absolute start makes the next point bring new widths, which then serve until the
            // next absolute start.
            anchos = true;
            if (escritos >= num_puntos) return false;
            Pon_Punto(escritos++, x, y);
            k = 1;
        }
        for (; k < g.n_puntos; ++k) {
            if (anchos) {
                wx = Campo(r, 4);
                wy = Campo(r, 4);
                // A width of 1 and widths beyond the grid's bits do not occur in a sound stream,
                // so they end the read.
                if (wx == 1 || wy == 1 || wx > n || wy > n) return false;
                anchos = false;
            }
            // A width equal to the grid's bits means a full coordinate; smaller widths hold a
            // signed step. From x = 100 with width 5, the bits 11101 are -3 and lead to 97.
            const int dx = wx == n ? Campo(r, n) : Campo(r, wx, true);
            const int dy = wy == n ? Campo(r, n) : Campo(r, wy, true);
            x = wx == n ? dx : x + dx;
            y = wy == n ? dy : y + dy;
            if (escritos >= num_puntos) return false;
            // Only the stored copy is cut to 12 bits; x and y keep the full sum for the next step.
            Pon_Punto(escritos++, x & 0xFFF, y & 0xFFF);
        }
    }
    // The stream must end in its last word, or it did not match the records. For Z = 10 there are
    // 3 words, so 65 to 96 bits must have been used.
    const int64_t usados = (int64_t(r.word - reinterpret_cast<const uint32_t*>(datos.data())) * 32 + r.bit + 31) / 32;
    return usados == (int64_t(Z) + 3) / 4;
}

// ---- link entries and 3D attributes -------------------------------------------------------------

bool TDibVect::Lee_Tabla_Enlaces(const std::vector<uint8_t>& datos) {
    // Taking off 16 undoes the padding added by Lee_Bloque, which gives back the stored length.
    TLectorBits r = Lector(datos, int64_t(datos.size()) - 16);
    const int a = Campo(r, 14), e = Campo(r, 17);
    std::vector<int32_t> flags, v[5];
    Serie(r, flags, a, false);
    for (auto& s : v) Serie(r, s, e, false);
    // Sized once before any record points into it; growing it later would leave those pointers
    // dangling.
    enlaces.assign(size_t(e), 0);
    num_enlaces = e;
    // Packs the five columns into one word, 9 bits, 4 bits and three single bits from the bottom
    // up. The values 5, 2, 1, 0, 0 give 5 + 1024 + 8192 = 9221.
    for (int j = 0; j < e; ++j)
        enlaces[size_t(j)] = (uint32_t(v[0][size_t(j)]) & 0x1FF) | ((uint32_t(v[1][size_t(j)]) & 0xF) << 9) |
                             ((uint32_t(v[2][size_t(j)]) & 1) << 13) | ((uint32_t(v[3][size_t(j)]) & 1) << 14) |
                             ((uint32_t(v[4][size_t(j)]) & 1) << 15);
    // Flags are used up by records with links, entries only by those whose flag is set. Link
    // counts 2, 0, 3 with flags 1, 1 give the first record entries 0 and 1 and the third entries 2
    // to 4.
    int listados = 0, usado = 0;
    for (TRegistroVect& g : registros) {
        if (listados >= a) break;
        if (g.n_enlaces == 0) continue;
        if (flags[size_t(listados++)] != 0) {
            if (usado + g.n_enlaces > e) return false;
            g.enlaces = enlaces.data() + usado;
            usado += g.n_enlaces;
        }
    }
    return true;
}

bool TDibVect::Lee_3D(const std::vector<uint8_t>& datos, bool con_nota) {
    TLectorBits r = Lector(datos, int64_t(datos.size()) - 16);
    // The layout level of the block: higher levels add fields, and one above 5 is refused because
    // its fields could not be told apart.
    const int J = Campo(r, 3);
    if (J > 5) return false;
    int K = 0, L = 0, pares = 0;
    if (J >= 3) {
        K = Campo(r, 4);
        L = Campo(r, 4);
        pares = Campo(r, 16);
        alturas_absolutas = Campo(r, 1) != 0;
    }
    // K and L are the bit widths of the texture pairs, so the scale is the number of values each
    // can take: K = 8 gives 256.
    escala_textura[0] = 1 << K;
    escala_textura[1] = 1 << L;
    const bool con_forma = J >= 4 && Campo(r, 1) != 0;
    const int tam_z = J >= 5 ? Campo(r, 16) : 0;
    pares_textura.assign(size_t(pares) * 2, 0);
    num_pares = pares;
    valores_z.assign(size_t(tam_z), 0);
    atributos3d.reserve(size_t(num_registros));
    int pares_usados = 0, z_usados = 0;
    // Notes positions rather than addresses; the records are linked after the loop, when
    // atributos3d no longer grows.
    std::vector<int> con_atributo(size_t(num_registros), -1);
    for (int i = 0; i < num_registros; ++i) {
        if (!Campo(r, 1)) continue;
        TRegistroVect& g = registros[size_t(i)];
        TAtributos3DVect a;
        a.altura = static_cast<uint16_t>(Campo(r, 16));
        a.color = static_cast<uint16_t>(Campo(r, 16));
        if (J >= 2) {
            if (Campo(r, 1)) a.altura_base = static_cast<uint16_t>(Campo(r, 16));
            if (Campo(r, 1)) a.altura_2 = static_cast<uint16_t>(Campo(r, 16));
        }
        if (con_forma) a.forma = static_cast<uint8_t>(Campo(r, 2));
        int rr = 0;
        if (J >= 3) {
            rr = Campo(r, 8);
            if (rr > 0) {
                if (pares_usados + rr > pares) return false;
                // Counted from 1, as indice_z is below, so the first pair gives 1 and an index has
                // to be lowered by one before use.
                a.indice_techo = static_cast<uint16_t>(pares_usados + 1);
                for (int k = 0; k < rr; ++k) {
                    pares_textura[size_t(2 * pares_usados)] = static_cast<int16_t>(Campo(r, K));
                    pares_textura[size_t(2 * pares_usados + 1)] = static_cast<int16_t>(Campo(r, L));
                    ++pares_usados;
                }
            }
            if (con_nota && Campo(r, 1)) {
                a.textura[0] = static_cast<uint16_t>(Campo(r, 16));
                a.textura[1] = static_cast<uint16_t>(Campo(r, 16));
            }
        }
        if (J >= 5 && Campo(r, 1)) {
            // One height for each outline point or each roof pair, whichever are more, and checked
            // against the table before any is written.
            const int n = std::max<int>(g.n_puntos, rr);
            if (z_usados + n > tam_z) return false;
            a.indice_z = static_cast<uint16_t>(z_usados + 1);
            for (int k = 0; k < n; ++k) valores_z[size_t(z_usados++)] = static_cast<int16_t>(Campo(r, 16));
        }
        con_atributo[size_t(i)] = static_cast<int>(atributos3d.size());
        atributos3d.push_back(a);
    }
    for (int i = 0; i < num_registros; ++i)
        if (con_atributo[size_t(i)] >= 0)
            registros[size_t(i)].atributos = &atributos3d[size_t(con_atributo[size_t(i)])];
    return true;
}

// ---- boxes, layers and orientation --------------------------------------------------------------

void TDibVect::Calcula_Cajas_Y_Capas(const TCapasPolilineas* capas) {
    for (TRegistroVect& g : registros) {
        // A record without usable points keeps a box of zeros. The others get their extent in grid
        // units, which Busca_Elemento uses to discard records before measuring distances.
        g.caja[0] = g.caja[1] = g.caja[2] = g.caja[3] = 0;
        if (g.n_puntos > 0 && g.primer_punto >= 0 && g.primer_punto + g.n_puntos <= num_puntos) {
            int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
            for (int k = 0; k < g.n_puntos; ++k) {
                int32_t x, y;
                Punto_Rejilla(g.primer_punto + k, x, y);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            g.caja[0] = int16_t(x0), g.caja[1] = int16_t(y0), g.caja[2] = int16_t(x1), g.caja[3] = int16_t(y1);
        }
        g.capa = capas ? capas->Busca_Capa_Id(g.capa_id) : nullptr;
    }
}

// Gives areas of four or more points one turning direction, from the sign of the area summed edge
// by edge. The square (0,0), (10,0), (10,10), (0,10) sums to 100 and stays; listed the other way
// it sums to -100 and is reversed. Triangles stay as read.
void TDibVect::Orienta_Poligonos(bool solo_con_enlace) {
    for (TRegistroVect& g : registros) {
        if (g.tipo != kTipoArea || g.n_puntos < 4) continue;
        if (solo_con_enlace && g.id_enlace == kSinEnlace) continue;
        float s = 0;
        for (int i = 0; i < g.n_puntos; ++i) {
            const int j = (i + 1) % g.n_puntos;
            int32_t xi, yi, xj, yj;
            Punto_Rejilla(g.primer_punto + i, xi, yi);
            Punto_Rejilla(g.primer_punto + j, xj, yj);
            s += float(yi + yj) * 0.5f * float(xi - xj);
        }
        if (s > 0) continue;
        // Whole three-byte points are swapped from both ends inwards without unpacking them, so
        // the coordinates do not change, only their order.
        uint8_t* p = puntos.data() + 3 * size_t(g.primer_punto);
        for (int a = 0, b = g.n_puntos - 1; a < b; ++a, --b)
            for (int k = 0; k < 3; ++k) std::swap(p[3 * a + k], p[3 * b + k]);
    }
}
