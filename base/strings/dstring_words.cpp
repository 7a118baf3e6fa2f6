// In-place word lists, key=value pieces and the small text encodings.
#include <cstdlib>
#include <cstring>

#include "base/strings/dstring.h"
#include "base/strings/palabras.h"

// ---- TPalabrasStr -----------------------------------------------------------------------------

int TPalabrasStr::Lee(DString& s, const char* separadores, int maximo, bool vacias) {
    Vacia();
    if (!s.buffer()) s.Incre_A(0, false);
    char* p = s.buffer();
    const int len = s.strlen();
    const char* seps = separadores ? separadores : "";
    int n = 1;
    for (int i = 0; i < len; ++i) {
        if (maximo > 0 && n >= maximo) break;
        if (!std::strchr(seps, p[i])) continue;
        p[i] = 0;
        if (vacias || (i > 0 && p[i - 1] != 0)) ++n;
    }
    if (maximo > 0 && n >= maximo) n = maximo;
    if (n > kPalabrasFijas) extra_ = new char*[static_cast<size_t>(n)];
    char** tabla = Tabla();
    int i = 0;
    if (!vacias)
        while (i < len && p[i] == 0) ++i;
    tabla[n_++] = p + i;
    for (++i; i < len && n_ < n; ++i)
        if (p[i - 1] == 0 && (vacias || p[i] != 0)) tabla[n_++] = p + i;
    return n_;
}

void TPalabrasStr::Vacia() {
    n_ = 0;
    delete[] extra_;
    extra_ = nullptr;
}

bool dstring_detalle::Lee_Item_Diccionario(const char* pieza, int len, int cp, TItemDicc& item) {
    const void* igual = std::memchr(pieza, '=', static_cast<size_t>(len));
    int p = igual ? static_cast<int>(static_cast<const char*>(igual) - pieza) : -1;
    if (p <= 0) return false;
    item.clave.strncpy(pieza, p);
    item.clave.Saca_EspaciosTabs_AntesDespues();
    if (item.clave.IsEmpty()) return false;
    item.valor.strncpy(pieza + p + 1, len - p - 1);
    item.clave.SetCodepage(cp);
    item.valor.SetCodepage(cp);
    return true;
}

// ---- encodings --------------------------------------------------------------------------------

namespace {

const char kHex[] = "0123456789ABCDEF";

// Value of two hexadecimal characters, read as ahextoi reads them.
int Valor_Hex2(char a, char b) {
    char t[3] = {a, b, 0};
    return CDString(t).ahextoi() & 0xFF;
}

// Decodes "%XX" (and "+" as a blank when asked); a "%" with fewer than two characters after it
// is dropped, and a decoded 0 byte appends nothing.
void Descodifica_Por_Ciento(DString& s, bool mas_es_blanco) {
    const char* p = s.c_str();
    int n = s.strlen();
    DString r;
    for (int i = 0; i < n; ++i) {
        if (p[i] == '%') {
            if (i + 2 < n) {
                r += static_cast<char>(Valor_Hex2(p[i + 1], p[i + 2]));
                i += 2;
            }
            continue;
        }
        r += (mas_es_blanco && p[i] == '+') ? ' ' : p[i];
    }
    s = static_cast<const CDString&>(r);
}

}  // namespace

void DString::Codifica_String_url(bool delimitadores, bool subdelimitadores) {
    bool utf8 = GetCodepage() == 65001;
    int n = strlen();
    DString r;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s_[i]);
        bool tal_cual = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        std::strchr("-./_~", c) != nullptr;
        if (!tal_cual && c && std::strchr("#:?@[]", c)) tal_cual = !delimitadores;
        if (!tal_cual && c && std::strchr("!$&'()*+,;", c)) tal_cual = !subdelimitadores;
        if (!tal_cual && utf8 && c >= 0x80) tal_cual = true;
        if (tal_cual) {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 0xF];
        }
    }
    *this = static_cast<const CDString&>(r);
}

void DString::URLDecode() {
    Descodifica_Por_Ciento(*this, true);
}

DString DString::GetUrlParam(const char* nombre) const {
    int a = strstr(nombre);
    if (a < 0 || !nombre) return DString();
    a += static_cast<int>(std::strlen(nombre));
    int f = strchr(a, '&');
    return SubString(a, f < 0 ? strlen() : f);
}

void DString::CodificaComasRet() {
    int n = strlen();
    DString r;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s_[i]);
        if (c == '\n' || c == '\r' || c == '%' || c == ',') {
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 0xF];
        } else {
            r += static_cast<char>(c);
        }
    }
    *this = static_cast<const CDString&>(r);
}

void DString::DescodificaComasRet() {
    if (strchr('%') < 0) return;
    Descodifica_Por_Ciento(*this, false);
}

void DString::PasaHex(int cuenta) {
    if (cuenta <= 0) {
        *this = "";
        return;
    }
    if (cuenta > clentot()) cuenta = clentot();  // never read past the buffer
    DString r;
    r.Incre_A(2 * cuenta + 1, false);
    char* o = r.buffer();
    for (int i = 0; i < cuenta; ++i) {
        unsigned char c = static_cast<unsigned char>(s_[i]);
        o[2 * i] = kHex[c >> 4];
        o[2 * i + 1] = kHex[c & 0xF];
    }
    o[2 * cuenta] = 0;
    *this = static_cast<const CDString&>(r);
}

DString DString::PasaHexL(int cuenta) const {
    DString r;
    if (cuenta < 0) cuenta = strlen();
    if (s_ && cuenta > 0) {
        if (cuenta > clentot()) cuenta = clentot();
        r.Incre_A(cuenta + 1, false);
        std::memcpy(r.buffer(), s_, static_cast<size_t>(cuenta));
        r.buffer()[cuenta] = 0;
    }
    r.SetCodepage(GetCodepage());
    r.PasaHex(cuenta);
    return r;
}

bool DString::SacaHex(int& cuenta) {
    int n = strlen();
    if (n % 2) return false;
    for (int i = 0; i < n / 2; ++i) s_[i] = static_cast<char>(Valor_Hex2(s_[2 * i], s_[2 * i + 1]));
    if (s_) s_[n / 2] = 0;
    cuenta = n / 2;
    return true;
}
