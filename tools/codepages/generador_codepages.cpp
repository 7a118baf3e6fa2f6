// Writes the code-page tables "codepage<N>.dat" (version 2) for the Windows code pages 874 and
// 1250 to 1258 from the system's iconv. 1256 is written as an Arabic table with the contextual
// forms of its letters. The byte tables of 1252, 1254, 1255 and 1256 are the built-in rules, so a
// loaded table behaves as the rules do; the others are derived from Unicode.
//
//   generador_codepages <output folder>
#include <errno.h>
#include <iconv.h>
#include <sys/stat.h>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "base/strings/codepages.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"

namespace {

constexpr int kPaginas[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The character of one byte of the code page; U+FFFD when the page leaves the byte undefined.
uint32_t Caracter_De(int cp, unsigned char b) {
    std::string nombre = "CP" + std::to_string(cp);
    iconv_t cd = iconv_open("UTF-32LE", nombre.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFD;
    char in[1] = {static_cast<char>(b)};
    unsigned char out[16] = {};
    char* pin = in;
    char* pout = reinterpret_cast<char*>(out);
    size_t quedan = 1, libres = sizeof out;
    size_t r = iconv(cd, &pin, &quedan, &pout, &libres);
    if (r != static_cast<size_t>(-1))
        iconv(cd, nullptr, nullptr, &pout, &libres);  // stateful pages hold a base letter back
    iconv_close(cd);
    // Fewer than four bytes written means no whole UTF-32 character came out, so the byte counts
    // as undefined.
    if (r == static_cast<size_t>(-1) || sizeof out - libres < 4) return 0xFFFD;
    uint32_t c = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
    // The tables hold 16-bit entries, so a character beyond U+FFFF cannot be kept.
    return c > 0xFFFF ? 0xFFFD : c;
}

// The plain ASCII letter of a character through the system's transliteration, 0 when none.
unsigned char Translitera(uint32_t c) {
    iconv_t cd = iconv_open("ASCII//TRANSLIT", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                           static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
    char out[8] = {};
    char* pin = reinterpret_cast<char*>(in);
    char* pout = out;
    size_t quedan = 4, libres = sizeof out;
    size_t r = iconv(cd, &pin, &quedan, &pout, &libres);
    iconv_close(cd);
    // Exactly one output byte is accepted: a transliteration to two letters, such as "AE", has no
    // single-byte equivalent here. The letter test below also drops a "?" put in for an unknown
    // character.
    if (r == static_cast<size_t>(-1) || sizeof out - libres != 1) return 0;
    unsigned char a = static_cast<unsigned char>(out[0]);
    return ((a >= 'A' && a <= 'Z') || (a >= 'a' && a <= 'z')) ? a : 0;
}

// The gap from U+063B to U+0640 leaves out the tatweel, which has no contextual forms. Letters
// past U+064A, such as peh (U+067E), also fail the test and keep the same code in every block.
bool Es_Letra_Arabe(uint32_t c) {
    return (c >= 0x621 && c <= 0x63A) || (c >= 0x641 && c <= 0x64A);
}

// Fills the table in dependent steps: the Unicode half first, then the Arabic forms copied from
// it, then the index, and last the four byte tables, which look characters up in the finished
// table.
void Construye(int cp, TCodePageQuorv& t) {
    t = TCodePageQuorv();
    t.codepage = cp;
    t.tipo = cp == 1256 ? 5 : 1;
    // Entry i stands for byte 128 + i; the ASCII half is not stored.
    for (int i = 0; i < 128; ++i)
        t.unicode[i] = static_cast<uint16_t>(Caracter_De(cp, static_cast<unsigned char>(128 + i)));
    if (t.tipo == 5) {
        // Blocks 1 to 4: isolated, initial, medial and final forms.
        const int forma[5] = {0, 1, 3, 4, 2};
        // forma turns the block order into the form numbers Arabe_Forma takes, so block 2 asks for
        // form 3. Entry 5 of that block lands at 128 * 2 + 5 = 261. Characters that are not Arabic
        // letters are repeated unchanged.
        for (int bloque = 1; bloque <= 4; ++bloque) {
            for (int i = 0; i < 128; ++i) {
                uint32_t c = t.unicode[i];
                t.unicode[128 * bloque + i] =
                    Es_Letra_Arabe(c) ? Arabe_Forma(c, forma[bloque]) : static_cast<uint16_t>(c);
            }
        }
    }
    // Must follow the last change to unicode and come before the Byte_De lookups below.
    t.Indexa();
    const bool reglas = cp == 1252 || cp == 1254 || cp == 1255 || cp == 1256;
    for (int b = 0; b < 256; ++b) {
        unsigned char c8 = static_cast<unsigned char>(b);
        // ASCII bytes take the rules on every page, which also keeps the index b - 0x80 below from
        // going negative.
        if (reglas || b < 0x80) {
            t.simplifica_laxa[b] = Regla_Simplifica(c8, cp, false);
            t.simplifica_estricta[b] = Regla_Simplifica(c8, cp, true);
            t.mayusculas[b] = Regla_Mayuscula(c8, cp, true);
            t.minusculas[b] = Regla_Minuscula(c8, cp, true);
            continue;
        }
        uint32_t c = t.unicode[b - 0x80];
        unsigned char base = 0;
        if (c != 0xFFFD) {
            // A "?" is treated as no answer, and the system's transliteration is tried instead.
            uint32_t u = Unicode_Simplifica(c, true);
            base = u < 0x80 && u != '?' ? static_cast<unsigned char>(u) : Translitera(c);
        }
        // Without a base letter the lax table keeps the byte itself, while the strict one puts a
        // dash. Undefined bytes take this path too.
        t.simplifica_laxa[b] = base ? base : c8;
        t.simplifica_estricta[b] = base ? base : '-';
        // A case partner the page cannot encode leaves the byte unchanged. On 1250 the micro sign
        // 0xB5 has the Greek capital mu as its upper case, which that page lacks, so it stays
        // 0xB5.
        auto Byte = [&](uint32_t u) -> unsigned char {
            if (u < 0x80) return static_cast<unsigned char>(u);
            int k = t.Byte_De(u);
            return k < 0 ? c8 : static_cast<unsigned char>(k);
        };
        t.mayusculas[b] =
            c == 0xFFFD ? c8 : Byte(static_cast<uint32_t>(std::towupper(static_cast<wint_t>(c))));
        t.minusculas[b] =
            c == 0xFFFD ? c8 : Byte(static_cast<uint32_t>(std::towlower(static_cast<wint_t>(c))));
    }
}

void Pon16(std::vector<unsigned char>& o, uint32_t v) {
    o.push_back(static_cast<unsigned char>(v));
    o.push_back(static_cast<unsigned char>(v >> 8));
}
void Pon32(std::vector<unsigned char>& o, uint32_t v) {
    // Low half first, so the four bytes come out little-endian: 874 (0x36A) is written 6A 03 00
    // 00.
    Pon16(o, v & 0xFFFF);
    Pon16(o, v >> 16);
}

bool Escribe(const TCodePageQuorv& t, const std::string& carpeta) {
    std::vector<unsigned char> o;
    o.reserve(4096);
    const size_t len = std::strlen(FIRMA_CODEPAGE);
    // The stored length leaves out the zero byte that follows the signature.
    Pon16(o, static_cast<uint32_t>(len));
    o.insert(o.end(), FIRMA_CODEPAGE, FIRMA_CODEPAGE + len);
    o.push_back(0);
    Pon32(o, 2);
    Pon32(o, static_cast<uint32_t>(t.codepage));
    Pon32(o, 128);
    Pon32(o, 128);
    Pon32(o, static_cast<uint32_t>(t.tipo));
    for (int j = 0; j < t.Entradas(); ++j) Pon16(o, t.unicode[j]);
    // The order of these four tables is part of the format; each adds 256 bytes, 1024 in total.
    for (const unsigned char* tabla : {t.simplifica_laxa, t.simplifica_estricta, t.mayusculas, t.minusculas})
        o.insert(o.end(), tabla, tabla + 256);
    std::string nombre = carpeta + "/codepage" + std::to_string(t.codepage) + ".dat";
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces the old table only after a complete write.
    std::string temporal = nombre + ".tmp";
    FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(o.data(), 1, o.size(), f) == o.size();
    ok = std::fclose(f) == 0 && ok;
    return ok && std::rename(temporal.c_str(), nombre.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Unicode case mappings come from the C library's UTF-8 locale.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "C.utf8");
    std::string carpeta = argv[1];
    // The result is not checked because the folder may already exist; a folder that cannot be used
    // shows up when Escribe fails to open its file. Parent folders are not created.
    mkdir(carpeta.c_str(), 0755);
    // The first failure stops the run; tables written before it stay in the folder.
    for (int cp : kPaginas) {
        TCodePageQuorv t;
        Construye(cp, t);
        if (!Escribe(t, carpeta)) {
            std::fprintf(stderr, "cannot write the table of code page %d in %s\n", cp, carpeta.c_str());
            return 1;
        }
    }
    return 0;
}
