/*
 * Converts text between a numbered code page and UTF-16 by turning the number into an iconv name
 * and running the whole input through a converter kept per thread and direction. The text is first
 * built in a growing buffer with substitutes for bad input, and only then measured or cut to the
 * caller's size. Both public functions share that path and differ in how they shorten the result:
 * one trims UTF-16 units, the other converts again from a shorter input.
 */
#include "platform/codepage_sistema.h"

#include <errno.h>
#include <iconv.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const char kUTF16[] = "UTF-16LE";
#else
const char kUTF16[] = "UTF-16BE";
#endif

// The ISO pages are numbered from 28590, so 28591 gives ISO-8859-1 and 28605 gives ISO-8859-15. A
// page with no case of its own becomes "CP" and its number, and iconv_open decides whether it
// exists.
void Nombre_Iconv(int cp, char* nombre, size_t n) {
    if (cp == 0 || cp == 1) cp = 1252;
    if (cp == 65001) {
        std::snprintf(nombre, n, "UTF-8");
    } else if (cp >= 28591 && cp <= 28599) {
        std::snprintf(nombre, n, "ISO-8859-%d", cp - 28590);
    } else if (cp == 28603 || cp == 28605) {
        std::snprintf(nombre, n, "ISO-8859-%d", cp - 28590);
    } else if (cp == 20127) {
        std::snprintf(nombre, n, "ASCII");
    } else if (cp == 20866) {
        std::snprintf(nombre, n, "KOI8-R");
    } else if (cp == 21866) {
        std::snprintf(nombre, n, "KOI8-U");
    } else {
        std::snprintf(nombre, n, "CP%d", cp);
    }
}

class TIconv {
  public:
    TIconv(const char* a, const char* de) : cd_(iconv_open(a, de)) {}
    ~TIconv() {
        if (ok()) iconv_close(cd_);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    // iconv_open reports failure as the value -1 and not as null; such a descriptor must not be
    // closed.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd() const { return cd_; }

  private:
    iconv_t cd_;
};

// Opening a converter costs far more than converting a short text (a road name, of which a map
// block holds hundreds): each thread keeps the last converter of each direction, reset to its
// initial state before every use.
TIconv& Conversor(int cp, bool a_utf16) {
    struct TUltimo {
        int cp = -1;
        std::unique_ptr<TIconv> c;
    };
    thread_local TUltimo ultimos[2];
    TUltimo& u = ultimos[a_utf16 ? 0 : 1];
    if (!u.c || u.cp != cp) {
        char nombre[32];
        Nombre_Iconv(cp, nombre, sizeof nombre);
        u.c = a_utf16 ? std::make_unique<TIconv>(kUTF16, nombre) : std::make_unique<TIconv>(nombre, kUTF16);
        u.cp = cp;
    }
    if (u.c->ok()) iconv(u.c->cd(), nullptr, nullptr, nullptr, nullptr);
    return *u.c;
}

// Converts everything into a growing buffer; 'sustituto' (of 'paso' input bytes skipped) replaces
// input the conversion rejects.
bool Convierte(TIconv& c, const char* in, size_t n, std::vector<char>& res, const char* sustituto,
               size_t len_sustituto, size_t paso) {
    res.assign(n * 4 + 16, 0);
    char* pin = const_cast<char*>(in);
    size_t quedan = n;
    size_t usados = 0;
    // iconv moves its pointers past whatever it managed to convert even when it fails, so 'usados'
    // is updated before the result is looked at. The output pointer is rebuilt from 'usados' on
    // every call because a resize may move the buffer.
    auto Escribe = [&](bool final) -> size_t {
        char* pout = res.data() + usados;
        size_t libres = res.size() - usados;
        size_t r = final ? iconv(c.cd(), nullptr, nullptr, &pout, &libres)
                         : iconv(c.cd(), &pin, &quedan, &pout, &libres);
        usados = static_cast<size_t>(pout - res.data());
        return r;
    };
    while (quedan) {
        if (Escribe(false) != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            // Only the room ran out: the input position stands after the last converted character,
            // and the next round resumes there.
            res.resize(res.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            // Invalid or cut off: one substitute, and on after the offending input.
            if (res.size() - usados < len_sustituto) res.resize(res.size() * 2 + len_sustituto);
            std::memcpy(res.data() + usados, sustituto, len_sustituto);
            usados += len_sustituto;
            // The skip is one byte for code page input and two for UTF-16, limited to what is left
            // so that 'quedan', being unsigned, cannot wrap.
            size_t salto = paso < quedan ? paso : quedan;
            pin += salto;
            quedan -= salto;
            iconv(c.cd(), nullptr, nullptr, nullptr, nullptr);
        } else {
            return false;
        }
    }
    // The call without input writes whatever closing sequence a stateful encoding needs to return
    // to its initial state. It may also lack room, hence the few attempts with a larger buffer.
    for (int i = 0; i < 4; ++i) {
        if (Escribe(true) != static_cast<size_t>(-1)) break;
        if (errno != E2BIG) break;
        res.resize(res.size() * 2);
    }
    res.resize(usados);
    return true;
}

}  // namespace

int MultiByte_a_UTF16(int cp, const char* bytes, int n, char16_t* out, int out_units) {
    TIconv& c = Conversor(cp, true);
    if (!c.ok()) return 0;
    if (n < 0) n = 0;
    std::vector<char> res;
    const char16_t fffd = 0xFFFD;
    if (!Convierte(c, bytes, static_cast<size_t>(n), res, reinterpret_cast<const char*>(&fffd), 2, 1))
        return 0;
    int unidades = static_cast<int>(res.size() / 2);
    if (!out || out_units <= 0) return unidades + 1;
    // One unit is kept for the terminator: with 10 units and room for 5, four are copied and
    // out[4] is the null.
    int k = unidades < out_units - 1 ? unidades : out_units - 1;
    std::memcpy(out, res.data(), static_cast<size_t>(k) * 2);
    if (k < unidades && k > 0 && out[k - 1] >= 0xD800 && out[k - 1] <= 0xDBFF) --k;  // half a pair
    out[k] = 0;
    return k;
}

int UTF16_a_MultiByte(int cp, const char16_t* u, int n, char* out, int out_bytes) {
    TIconv& c = Conversor(cp, false);
    if (!c.ok()) return 0;
    if (n < 0) n = 0;
    std::vector<char> res;
    if (!Convierte(c, reinterpret_cast<const char*>(u), static_cast<size_t>(n) * 2, res, "?", 1, 2)) return 0;
    int bytes = static_cast<int>(res.size());
    if (!out || out_bytes <= 0) return bytes + 1;
    // A multi-byte character is never cut in two: in the rare short output, the longest prefix
    // of whole characters that fits is written.
    int k = bytes;
    // Drops one UTF-16 unit at a time and converts the shorter text from its start, since the byte
    // length of each character is not known here. For "aé" in UTF-8 with room for 3 bytes, the
    // full 3 exceed the usable 2, so the second try writes "a" and its terminator.
    for (int m = n - 1; k > out_bytes - 1 && m > 0; --m) {
        TIconv& c2 = Conversor(cp, false);
        if (!c2.ok() ||
            !Convierte(c2, reinterpret_cast<const char*>(u), static_cast<size_t>(m) * 2, res, "?", 1, 2))
            return 0;
        k = static_cast<int>(res.size());
    }
    // Reached when not even the first unit fits, for example a lone three-byte character with room
    // for 3: the output is then the empty string.
    if (k > out_bytes - 1) k = 0;
    std::memcpy(out, res.data(), static_cast<size_t>(k));
    out[k] = 0;
    return k;
}

}  // namespace plat
