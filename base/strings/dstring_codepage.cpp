// DString operations that retag and convert between code pages and UTF-16.
#include <cstring>
#include <vector>

#include "base/strings/codepages.h"
#include "base/strings/dstring.h"
#include "base/strings/unicode.h"

namespace {
// Code page 1 reaches the chains as 0, which both the tables and the system read as 1252.
inline int Para_Cadena(int cp) {
    return cp == 1 ? 0 : cp;
}
}  // namespace

// Converts through UTF-16, and each of the two steps runs twice: once with no buffer to learn the
// size, once to write. An empty string has no bytes to convert, so only its tag changes.
void DString::ChangeCodepage(int cp) {
    cp = Resuelve_Codepage(cp);
    int actual = GetCodepage();
    if (cp == actual) return;
    int n = strlen();
    if (n > 0) {
        int de = Para_Cadena(actual), a = Para_Cadena(cp);
        int nu = CodePage_a_UTF16(de, s_, n, nullptr, 0);
        // The four extra units stay zero, so the scan below finds an end even if the conversion
        // writes no terminator.
        std::vector<char16_t> u(static_cast<size_t>(nu > 0 ? nu : 0) + 4, 0);
        CodePage_a_UTF16(de, s_, n, u.data(), static_cast<int>(u.size()));
        int lu = 0;
        while (lu < static_cast<int>(u.size()) && u[static_cast<size_t>(lu)]) ++lu;
        int nb = UTF16_a_CodePage(a, u.data(), lu, nullptr, 0);
        std::vector<char> b(static_cast<size_t>(nb > 0 ? nb : 0) + 10, 0);
        UTF16_a_CodePage(a, u.data(), lu, b.data(), static_cast<int>(b.size()));
        AssignBytes(b.data(), static_cast<int>(strnlen(b.data(), b.size())));
    }
    // The tag changes last, because the conversion above still needs the old page as its source.
    SetCodepage(cp);
}

// The first page says what the bytes already are, the second what they should become. Tagging
// comes first because ChangeCodepage takes its source page from the tag.
void DString::SetCodepage(int cp_texto, int cp_destino) {
    cp_texto = Resuelve_Codepage(cp_texto);
    cp_destino = Resuelve_Codepage(cp_destino);
    SetCodepage(cp_texto);
    if (cp_texto != cp_destino) ChangeCodepage(cp_destino);
}

void DString::Lee_Unicode(const char16_t* u, int len) {
    if (len < 0) len = UTF16_strlen(u);
    if (!u || len == 0) {
        AssignBytes(nullptr, 0);
        return;
    }
    int cp = GetCodepage();
    int necesarios = UTF16_a_CodePage(cp, u, len, nullptr, 0);
    if (necesarios <= 0) {
        *this = "utf16 error!";
        return;
    }
    if (!s_) Incre_A(0, false);
    if (clentot() < necesarios + 3) Incre_A(necesarios + 3, false);
    if (UTF16_a_CodePage(cp, u, len, s_, clentot()) <= 0 && len > 0) *this = "utf16 error!";
}

// The first complete multi-byte sequence decides, and a hit also retags the string as 65001. Bytes
// C3 B1 are enough; plain ASCII text returns false and keeps its tag.
bool DString::IsUTF8() {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(c_str());
    int n = strlen();
    for (int i = 0; i < n; ++i) {
        if (p[i] < 0xC0) continue;
        int extra = p[i] <= 0xDF ? 1 : p[i] <= 0xEF ? 2 : 3;
        // A sequence cut off by the end of the text proves nothing, and testing it would read
        // beyond the last byte.
        if (i + extra >= n) continue;
        int k = 1;
        while (k <= extra && UTF8_Es_Continuacion(p[i + k])) ++k;
        if (k > extra) {
            SetCodepage(65001);
            return true;
        }
    }
    return false;
}

DString DString::GetNextChar(int pos) const {
    DString r;
    int n = strlen();
    if (pos < 0 || pos >= n) return r;
    int k = 1;
    // In UTF-8 the continuation bytes go with their lead byte, so C3 B1 comes back as one two-byte
    // character.
    if (f_codepageC() == 65001 && static_cast<unsigned char>(s_[pos]) >= 0x80)
        while (pos + k < n && UTF8_Es_Continuacion(static_cast<unsigned char>(s_[pos + k]))) ++k;
    r.strncpy(s_ + pos, k);
    return r;
}

void DString::Elimina_Ultimo() {
    int n = strlen();
    if (n == 0) return;
    int p = n - 1;
    if (GetCodepage() == 65001) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(s_);
        while (p > 0 && UTF8_Es_Continuacion(b[p])) --p;
        // A run of continuation bytes without its lead byte goes one byte at a time.
        if (b[p] < 0xC0 && p != n - 1) p = n - 1;
    }
    s_[p] = 0;
}

int DString::KeyFromUTFToCodepage(int c, int cp) {
    if (cp < 1) cp = GetCodepageGlobal();
    const TCodePageQuorv* t = RegistroCodePages().Tabla(cp);
    if (!t || c < 128) return c;
    int b = t->Byte_De(static_cast<uint32_t>(c));
    // A character that the page lacks becomes '?'; ASCII codes, and pages without a table, have
    // already returned c unchanged.
    return b < 0 ? '?' : b;
}
