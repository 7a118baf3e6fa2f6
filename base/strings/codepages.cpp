/*
 * Converts text between code pages and UTF-16 and applies byte-wise case and simplification rules,
 * using tables loaded from files. A table file is read whole, checked, turned into a table with
 * its reverse index, and handed to the registry, which owns it from then on. A conversion tries
 * the registry's table first, then the UTF-8 codec for code page 65001, then the platform
 * converter, and last a plain byte copy; a result of 0 from one step passes the text to the next.
 * Without an output buffer the conversions only measure.
 */
#include "base/strings/codepages.h"

#include <fnmatch.h>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"
#include "platform/codepage_sistema.h"
#include "platform/files.h"

// ---- one table --------------------------------------------------------------------------------

int TCodePageQuorv::Byte_De(uint32_t c) const {
    if (c == 0 || c == 0xFFFD || c > 0xFFFF) return -1;  // never claimed by undefined bytes
    // The binary search and the scan from the end agree: both give the last entry that holds the
    // character. Entries repeat every 128, so entry 394 = 3 * 128 + 10 belongs to byte 138.
    if (!inverso.empty()) {
        auto it = std::lower_bound(inverso.begin(), inverso.end(), c,
                                   [](const TInverso& e, uint32_t v) { return e.caracter < v; });
        return it != inverso.end() && it->caracter == c ? it->byte : -1;
    }
    for (int j = Entradas() - 1; j >= 0; --j)
        if (unicode[j] == c) return 128 + (j % 128);
    return -1;
}

// Rebuilds the reverse index from unicode. It must run again after a change to the table, since
// Byte_De trusts the index whenever it is not empty.
void TCodePageQuorv::Indexa() {
    inverso.clear();
    inverso.reserve(static_cast<size_t>(Entradas()));
    // From the last entry back, so that the first kept for a character is its last entry.
    for (int j = Entradas() - 1; j >= 0; --j) {
        uint16_t c = unicode[j];
        if (c == 0 || c == 0xFFFD) continue;
        inverso.push_back({c, static_cast<uint8_t>(128 + (j % 128))});
    }
    // The sort has to be stable: equal characters keep the order in which they were added, last
    // table entry first, and the removal of duplicates below keeps the first of each group.
    std::stable_sort(inverso.begin(), inverso.end(),
                     [](const TInverso& a, const TInverso& b) { return a.caracter < b.caracter; });
    inverso.erase(std::unique(inverso.begin(), inverso.end(),
                              [](const TInverso& a, const TInverso& b) { return a.caracter == b.caracter; }),
                  inverso.end());
}

int TCodePageQuorv::Decodifica(const char* bytes, int n, char16_t* out, int out_units) const {
    // One unit comes out for each byte, plus the terminator, so the size is known without
    // decoding.
    if (!out || out_units <= 0) return n + 1;
    // 0 means that the output lacks room; nothing has been written by then.
    if (out_units < n + 1) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    auto Base = [&](int i) -> char16_t {
        unsigned char b = p[i];
        if (b < 0x80) return b;
        char16_t c = unicode[b - 0x80];
        return c ? c : 0xFFFD;  // a hole in the table must not end the text
    };
    for (int i = 0; i < n; ++i) {
        char16_t c = Base(i);
        // In a table of kind 5 an Arabic letter takes its shape from its neighbours. They are read
        // again from the bytes through Base, because out[i - 1] may already hold a shaped form
        // that the joining tests would not see as the plain letter.
        if (tipo == 5 && p[i] >= 0x80 && c >= 0x0621 && c <= 0x064A) {
            bool siguiente =
                i + 1 < n && (Arabe_Une_Siguiente(Base(i + 1)) || Arabe_Une_Solo_Anterior(Base(i + 1)));
            bool anterior = i > 0 && Arabe_Une_Siguiente(Base(i - 1));
            // Block 1 is for a letter joined to neither side, 2 to the next only, 3 to both and 4
            // to the previous only. Byte 0xC8 joined on both sides reads entry 128 * 3 + 72 = 456;
            // a zero entry there keeps the base character.
            int bloque = siguiente ? (anterior ? 3 : 2) : (anterior ? 4 : 1);
            if (char16_t f = unicode[128 * bloque + (p[i] - 0x80)]) c = f;
        }
        out[i] = c;
    }
    out[n] = 0;
    return n + 1;
}

// The count returned after writing leaves out the terminator, while the measured size includes it.
// Callers pass n above 0, so a written text cannot be mistaken for the 0 that reports lack of
// room.
int TCodePageQuorv::Codifica(const char16_t* u, int n, char* out, int out_bytes) const {
    if (!out || out_bytes <= 0) return n + 1;
    if (out_bytes < n + 1) return 0;
    for (int i = 0; i < n; ++i) {
        char16_t c = u[i];
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
        } else {
            int b = Byte_De(c);
            // A character without a byte becomes '?', so the output keeps one byte for each unit;
            // the two halves of a surrogate pair are looked up separately.
            out[i] = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    out[n] = 0;
    return n;
}

// ---- table files ------------------------------------------------------------------------------

namespace {

// Table files are a few kilobytes; anything far larger is not one.
constexpr size_t kMaxFichero = 64 * 1024;

void Anyade_Error(DString* error, const char* nombre, const char* texto) {
    if (!error) return;
    // Messages are added one per line, so one string can collect the errors of several files.
    if (!error->IsEmpty()) *error << "\n";
    *error << "Code-page table " << (nombre ? nombre : "") << ": " << texto;
}

// Reads a whole table file through the file layer (so members of archives and containers serve
// too); its size is checked before anything is reserved.
bool Lee_Fichero_Entero(const char* nombre, std::vector<unsigned char>& datos, DString* error) {
    TFicheroKVX f;
    DString err;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_BINARIO, &err)) {
        Anyade_Error(error, nombre, err.IsEmpty() ? "cannot be opened" : err.c_str());
        return false;
    }
    int64_t tamano = f.FileSize64();
    if (tamano < 0 || static_cast<uint64_t>(tamano) > kMaxFichero) {
        Anyade_Error(error, nombre, "too large for a code-page table");
        return false;
    }
    datos.assign(static_cast<size_t>(tamano), 0);
    // An empty file passes here with no data and is then rejected by Lee_Tabla, whose first read
    // fails.
    if (tamano > 0 && !f.LeeBytes(datos.data(), static_cast<int>(tamano))) {
        Anyade_Error(error, nombre, "read error");
        return false;
    }
    return true;
}

// Little-endian reader that never reads past the data.
class TLector {
  public:
    TLector(const unsigned char* d, size_t n) : d_(d), n_(n) {}
    // pos_ never exceeds n_, so the subtraction cannot wrap, whereas pos_ + k could overflow for a
    // huge k. A read that fails leaves both the position and the output as they were.
    bool Quedan(size_t k) const { return n_ - pos_ >= k; }
    bool U8(uint8_t& v) {
        if (!Quedan(1)) return false;
        v = d_[pos_++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (!Quedan(2)) return false;
        v = static_cast<uint16_t>(d_[pos_] | (d_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool I32(int32_t& v) {
        if (!Quedan(4)) return false;
        // The bytes are joined as unsigned values, because shifting a set top bit into the sign of
        // an int is best kept out of the arithmetic.
        uint32_t u = static_cast<uint32_t>(d_[pos_]) | (static_cast<uint32_t>(d_[pos_ + 1]) << 8) |
                     (static_cast<uint32_t>(d_[pos_ + 2]) << 16) |
                     (static_cast<uint32_t>(d_[pos_ + 3]) << 24);
        v = static_cast<int32_t>(u);
        pos_ += 4;
        return true;
    }
    bool Bytes(void* out, size_t k) {
        if (!Quedan(k)) return false;
        std::memcpy(out, d_ + pos_, k);
        pos_ += k;
        return true;
    }

  private:
    const unsigned char* d_;
    size_t n_;
    size_t pos_ = 0;
};

}  // namespace

namespace {

// Checks everything before it touches e, so a rejected file leaves the caller's table as it was.
// Version 1 holds only the characters, in 32 bits each; version 2 adds the table kind, stores
// 16-bit characters and carries its own byte rules.
bool Lee_Tabla(TCodePageQuorv& e, const unsigned char* datos, size_t n, const char* nombre, DString* error) {
    TLector l(datos, n);
    auto Falla = [&](const char* texto) {
        Anyade_Error(error, nombre, texto);
        return false;
    };
    const char* corto = "the file ends early";
    const size_t len_esperada = std::strlen(FIRMA_CODEPAGE);
    uint16_t len_firma;
    char firma[64];
    uint8_t cero;
    if (!l.U16(len_firma)) return Falla(corto);
    // The length is compared before the signature is read, so a length taken from the file never
    // decides how much goes into the fixed buffer.
    if (len_firma != len_esperada) return Falla("not a code-page table");
    if (!l.Bytes(firma, len_firma) || !l.U8(cero)) return Falla(corto);
    if (std::memcmp(firma, FIRMA_CODEPAGE, len_esperada) != 0 || cero != 0)
        return Falla("not a code-page table");
    int32_t version, cp, rango, por_bloque, tipo = 1;
    if (!l.I32(version) || !l.I32(cp) || !l.I32(rango) || !l.I32(por_bloque)) return Falla(corto);
    if (version != 1 && version != 2) return Falla("unknown version");
    if (rango != 128 || por_bloque != 128) return Falla("bad block sizes");
    // UTF-8 has its own codec; a table must not take its place.
    if (cp <= 2 || cp > 65535 || cp == 65001) return Falla("bad code-page number");
    if (version == 2) {
        if (!l.I32(tipo)) return Falla(corto);
        if (tipo != 1 && tipo != 5) return Falla("bad table kind");
    }
    // One block of 128 characters for each unit of the kind, and one entry more: kind 5 has 641
    // entries, which in version 2 take 1282 bytes, followed by 1024 bytes of rules.
    int entradas = 128 * tipo + 1;
    // All the remaining data is checked for here at once, which is why the reads below ignore
    // their results.
    if (!l.Quedan(static_cast<size_t>(entradas) * (version == 1 ? 4 : 2) + (version == 2 ? 1024 : 0)))
        return Falla(corto);
    // Starts from a fresh table, so nothing of an earlier load, its reverse index included,
    // survives in e.
    e = TCodePageQuorv();
    e.codepage = cp;
    e.tipo = tipo;
    for (int j = 0; j < entradas; ++j) {
        if (version == 1) {
            int32_t v = 0;
            l.I32(v);
            e.unicode[j] = static_cast<uint16_t>(v & 0xFFFF);
        } else {
            uint16_t v = 0;
            l.U16(v);
            e.unicode[j] = v;
        }
    }
    if (version == 2) {
        // Four maps of 256 bytes, in the file's order; version 1 files have none, so theirs are
        // computed from the general rules below.
        l.Bytes(e.simplifica_laxa, 256);
        l.Bytes(e.simplifica_estricta, 256);
        l.Bytes(e.mayusculas, 256);
        l.Bytes(e.minusculas, 256);
    } else {
        for (int b = 0; b < 256; ++b) {
            unsigned char c = static_cast<unsigned char>(b);
            e.simplifica_laxa[b] = Regla_Simplifica(c, cp, false);
            e.simplifica_estricta[b] = Regla_Simplifica(c, cp, true);
            e.mayusculas[b] = Regla_Mayuscula(c, cp, true);
            e.minusculas[b] = Regla_Minuscula(c, cp, true);
        }
    }
    // Comes last because the index is built from the finished characters.
    e.Indexa();
    return true;
}

}  // namespace

bool TRegistroCodePages::Lee_Datos_CodePage(TCodePageQuorv& e, const unsigned char* datos, size_t n,
                                            DString* error) {
    // There is no file here, so "(memory)" takes the place of its name in the messages.
    return Lee_Tabla(e, datos, n, "(memory)", error);
}

bool TRegistroCodePages::Lee_Fichero_CodePage(TCodePageQuorv& e, const char* nombre, DString* error) {
    std::vector<unsigned char> datos;
    return Lee_Fichero_Entero(nombre, datos, error) &&
           Lee_Tabla(e, datos.data(), datos.size(), nombre, error);
}

// ---- registry ---------------------------------------------------------------------------------

TRegistroCodePages::TRegistroCodePages() = default;

int TRegistroCodePages::Carga_CodePages() {
    std::string carpeta = plat::Carpeta_Programa() + "/codepages";
    return Carga_CodePages(carpeta.c_str());
}

int TRegistroCodePages::Carga_CodePages(const char* carpeta) {
    std::vector<plat::TEntradaCarpeta> entradas;
    // A folder that cannot be listed counts as one without tables. Loading adds to the registry
    // and does not empty it first.
    if (!carpeta || !plat::Lista_Carpeta(carpeta, entradas)) return 0;
    std::vector<std::string> nombres;
    for (const plat::TEntradaCarpeta& e : entradas) {
        // Data files were made for a case-blind file system.
        if (!e.atributos.carpeta && fnmatch("codepage*.dat", e.nombre.c_str(), FNM_CASEFOLD) == 0)
            nombres.push_back(e.nombre);
    }
    // Sorting makes the load order depend on the names and not on the order of the listing.
    std::sort(nombres.begin(), nombres.end());
    int cargadas = 0;
    for (const std::string& n : nombres) {
        std::string ruta = std::string(carpeta) + "/" + n;
        // Each file gets its own table, freed on the spot when the file is rejected and otherwise
        // passed to the registry.
        auto t = std::make_unique<TCodePageQuorv>();
        if (!Lee_Fichero_CodePage(*t, ruta.c_str())) continue;  // rejected files are skipped silently
        Anyade(std::move(t));
        ++cargadas;
    }
    return cargadas;
}

// Returns the index of the table for a code page, or -1, and remembers the last answer, since
// conversions and byte rules ask for the same page again and again.
int TRegistroCodePages::Busca(int cp) const {
    cp = Resuelve_Codepage(cp);
    if (cp == 0 || cp == 1) cp = 1252;
    uint64_t r = recordado_.load(std::memory_order_relaxed);
    // The code page sits in the high 32 bits and the index in the low 32, in one atomic word, so a
    // reader never pairs the page of one search with the index of another. Page 1252 at index 3 is
    // (1252 << 32) | 3; a miss is kept as 0xFFFFFFFF and reads back as -1.
    if (r != kNada && static_cast<int32_t>(r >> 32) == cp) return static_cast<int32_t>(r & 0xFFFFFFFFu);
    int encontrado = -1;
    for (int i = 0; i < tablas_.Num_Elem(); ++i) {
        if (tablas_.Hay_Elem(i) && tablas_[i].codepage == cp) {
            encontrado = i;
            break;
        }
    }
    recordado_.store(
        (static_cast<uint64_t>(static_cast<uint32_t>(cp)) << 32) | static_cast<uint32_t>(encontrado),
        std::memory_order_relaxed);
    return encontrado;
}

// The table still belongs to the registry; the caller only borrows the pointer.
const TCodePageQuorv* TRegistroCodePages::Tabla(int cp) const {
    int i = Busca(cp);
    return i < 0 ? nullptr : tablas_.Elem(i);
}

int TRegistroCodePages::Anyade(std::unique_ptr<TCodePageQuorv> t) {
    if (!t) return -1;
    int i = tablas_.Inserta(t.release());
    // The remembered answer may be a miss for the very page just added, so each change to the
    // tables has to forget it.
    Olvida();
    return i;
}

void TRegistroCodePages::Elimina(int i) {
    tablas_.Elimina(i);
    Olvida();
}

void TRegistroCodePages::Vacia() {
    tablas_.Vacia();
    Olvida();
}

// ---- conversion chains ------------------------------------------------------------------------

int TRegistroCodePages::CodePage_a_UTF16(int cp, const char* bytes, int n, char16_t* out,
                                         int out_units) const {
    cp = Resuelve_Codepage(cp);
    bool medir = !out || out_units <= 0;
    // Empty input still yields a terminator, and the result 1 counts it.
    if (n <= 0 || !bytes) {
        if (!medir) out[0] = 0;
        return 1;
    }
    if (const TCodePageQuorv* t = Tabla(cp)) {
        // A table that finds too little room also gives 0, and the text then goes on to the steps
        // below.
        if (int r = t->Decodifica(bytes, n, out, out_units)) return r;
    }
    if (cp == 65001) {
        if (int r = UTF8_a_UTF16(bytes, n, out, out_units)) {
            // The tables shape Arabic while decoding, but the UTF-8 codec does not, so it is done
            // here in place. When only measuring there is no text to shape.
            if (!medir) {
                Arabe_Normaliza(out, r);
                Arabe_Da_Forma(out, r);
            }
            return r;
        }
    }
    if (int r = plat::MultiByte_a_UTF16(cp, bytes, n, out, out_units)) return r;
    // Last, each byte widened to the character of the same number.
    if (medir) return n + 1;
    // This last step cuts the text to fit: 10 bytes into 8 units give 7 characters and the
    // terminator, and the result is 7.
    int k = std::min(n, out_units - 1);
    for (int i = 0; i < k; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    out[k] = 0;
    return k;
}

int TRegistroCodePages::UTF16_a_CodePage(int cp, const char16_t* u, int n, char* out, int out_bytes) const {
    cp = Resuelve_Codepage(cp);
    bool medir = !out || out_bytes <= 0;
    if (n <= 0 || !u) {
        if (!medir) out[0] = 0;
        return 1;
    }
    if (const TCodePageQuorv* t = Tabla(cp)) {
        if (int r = t->Codifica(u, n, out, out_bytes)) return r;
    }
    if (cp == 65001) {
        if (int r = UTF16_a_UTF8(u, n, out, out_bytes)) return r;
    }
    if (int r = plat::UTF16_a_MultiByte(cp, u, n, out, out_bytes)) return r;
    // Last, each unit narrowed to its low byte.
    if (medir) return n + 1;
    int k = std::min(n, out_bytes - 1);
    for (int i = 0; i < k; ++i) {
        char b = static_cast<char>(u[i] & 0xFF);
        // A unit such as 0x0100 has a zero low byte, which would end the text early, so '?' is
        // written; 0x0141 becomes 0x41, 'A'.
        out[i] = (b == 0 && u[i] != 0) ? '?' : b;
    }
    out[k] = 0;
    return k;
}

// ---- byte rules -------------------------------------------------------------------------------

unsigned char TRegistroCodePages::Simplifica(unsigned char b, int cp, bool estricta) const {
    // The table's own map decides when there is one; the general rules answer for code pages
    // without a table.
    if (const TCodePageQuorv* t = Tabla(cp))
        return estricta ? t->simplifica_estricta[b] : t->simplifica_laxa[b];
    return Regla_Simplifica(b, Resuelve_Codepage(cp), estricta);
}

unsigned char TRegistroCodePages::Mayuscula(unsigned char b, int cp, bool extendida) const {
    // A table has a single upper-case map, so extendida matters only without one; Minuscula works
    // the same way.
    if (const TCodePageQuorv* t = Tabla(cp)) return t->mayusculas[b];
    return Regla_Mayuscula(b, Resuelve_Codepage(cp), extendida);
}

unsigned char TRegistroCodePages::Minuscula(unsigned char b, int cp, bool extendida) const {
    if (const TCodePageQuorv* t = Tabla(cp)) return t->minusculas[b];
    return Regla_Minuscula(b, Resuelve_Codepage(cp), extendida);
}

// ---- global -----------------------------------------------------------------------------------

TRegistroCodePages& RegistroCodePages() {
    // Created on the first use, and with no tables until Carga_CodePages or Anyade adds them;
    // until then conversions rely on the later steps of the chain.
    static TRegistroCodePages registro;
    return registro;
}

int Carga_CodePages() {
    return RegistroCodePages().Carga_CodePages();
}
