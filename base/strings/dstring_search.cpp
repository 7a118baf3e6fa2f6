// Search, copies of parts and editing in place.
#include <cstring>

#include "base/strings/bmstring.h"
#include "base/strings/codepages.h"
#include "base/strings/dstring.h"
#include "base/strings/letras.h"
#include "base/strings/unicode.h"

// ---- CDString: search -------------------------------------------------------------------------

int CDString::strchr(char c) const {
    if (!s_) return c == 0 ? 0 : -1;
    const char* p = std::strchr(s_, c);
    return p ? static_cast<int>(p - s_) : -1;
}

int CDString::strchr(int inicio, char c) const {
    if (!s_) return c == 0 ? 0 : -1;
    const char* p = std::strchr(s_ + inicio, c);
    return p ? static_cast<int>(p - s_) : -1;
}

int CDString::strchr_inv(char c) const {
    if (!s_) return c == 0 ? 0 : -1;
    const char* p = std::strrchr(s_, c);
    return p ? static_cast<int>(p - s_) : -1;
}

int CDString::strchr_inv(int inicio, char c) const {
    int n = strlen();
    int i = inicio < n - 1 ? inicio : n - 1;
    for (; i >= 0; --i)
        if (s_[i] == c) return i;
    return -1;
}

int CDString::strchrs(int inicio, const char* conjunto) const {
    if (!s_ || !conjunto || !*conjunto || inicio < 0) return -1;
    int n = strlen();
    for (int i = inicio; i < n; ++i)
        if (std::strchr(conjunto, s_[i])) return i;
    return -1;
}

int CDString::strstr(const char* t) const {
    if (!t) return -1;
    const char* p = std::strstr(c_str(), t);
    return p ? static_cast<int>(p - c_str()) : -1;
}

int CDString::strstr_inv(const char* t) const {
    if (!t) return -1;
    int n = strlen();
    int m = static_cast<int>(std::strlen(t));
    for (int p = n - m; p >= 0; --p)
        if (std::memcmp(s_ + p, t, static_cast<size_t>(m)) == 0) return p;
    return -1;
}

int CDString::strstrpos(const char* t, int inicio, bool palabra, bool mayusculas, bool acentos,
                        int cp) const {
    if (!s_ || !t) return -1;
    if (inicio < 0) inicio = 0;
    int n = strlen();
    if (inicio > n) return -1;
    if (!palabra && !mayusculas && !acentos) {
        const char* p = std::strstr(s_ + inicio, t);
        return p ? static_cast<int>(p - s_) : -1;
    }
    int m = static_cast<int>(std::strlen(t));
    auto Palabra_Entera = [&](int p, int fin) {
        return !palabra ||
               !((p > 0 && Es_Caracter_Palabra(s_[p - 1])) || (fin < n && Es_Caracter_Palabra(s_[fin])));
    };
    if (cp == 65001) {
        // UTF-8 text is folded character by character with the Unicode rules: byte rules would
        // take the bytes of its multi-byte characters for Western letters.
        for (int p = inicio; p + m <= n;) {
            int q = p, k = 0;
            while (k < m && q < n) {
                uint32_t c;
                int len = UTF8_Lee_Caracter(s_ + q, n - q, c);
                uint32_t f = c;
                if (acentos) f = Unicode_Simplifica(f, false);
                if (mayusculas) f = Unicode_Mayuscula(f);
                char b[4];
                const char* bytes = s_ + q;
                int fl = len;
                if (f != c) {
                    fl = UTF8_Escribe_Caracter(f, b);
                    bytes = b;
                }
                if (k + fl > m || std::memcmp(t + k, bytes, static_cast<size_t>(fl)) != 0) break;
                k += fl;
                q += len;
            }
            if (k == m && Palabra_Entera(p, q)) return p;
            uint32_t c;
            p += UTF8_Lee_Caracter(s_ + p, n - p, c);
        }
        return -1;
    }
    const TRegistroCodePages& reg = RegistroCodePages();
    auto Pliega = [&](unsigned char b) -> unsigned char {
        if (acentos) b = reg.Simplifica(b, cp, false);
        if (mayusculas && b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
        return b;
    };
    for (int p = inicio; p <= n - m; ++p) {
        int k = 0;
        while (k < m && Pliega(static_cast<unsigned char>(s_[p + k])) == static_cast<unsigned char>(t[k]))
            ++k;
        if (k == m && Palabra_Entera(p, p + m)) return p;
    }
    return -1;
}

int CDString::Cuenta_Caracter(char c) const {
    int n = 0;
    if (s_ && c)
        for (const char* p = s_; *p; ++p) n += *p == c;
    return n;
}

bool CDString::Busca_Parentesis_Internos(int& abre, int& cierra) const {
    int a = strchr_inv('(');
    int c = strchr(a < 0 ? 0 : a, ')');
    if (c < 0) return false;
    abre = a;
    cierra = c;
    return true;
}

int CDString::Obten_Siguiente_Palabra(const char* separadores) const {
    if (!s_ || !separadores) return -1;
    int i = 0;
    bool comillas = false;
    for (; s_[i]; ++i) {
        if (s_[i] == '"')
            comillas = !comillas;
        else if (!comillas && std::strchr(separadores, s_[i]))
            break;
    }
    if (!s_[i]) return -1;
    while (s_[i] && std::strchr(separadores, s_[i])) ++i;
    return s_[i] ? i : -1;
}

bool CDString::Es_String_Corchetes() const {
    int n = strlen();
    return n > 2 && s_[0] == '[' && s_[n - 1] == ']';
}

DString CDString::SubString(int inicio, int fin) const {
    DString r;
    int n = strlen();
    if (!s_ || inicio < 0 || inicio > n || fin < inicio) return r;
    if (fin > n) fin = n;
    r.strncpy(s_ + inicio, fin - inicio);
    return r;
}

DString CDString::SubString(int inicio) const {
    return SubString(inicio, strlen());
}

bool CDString::Separa_en_Dos_Por(DString& primero, DString& resto, char separador) const {
    int p = strchr(separador);
    if (p <= 0 || !separador) return false;
    resto = s_ + p + 1;
    primero.strncpy(s_, p);
    return true;
}

bool CDString::Separa_Por_Asignacion(DString& clave, DString& valor) const {
    return Separa_en_Dos_Por(clave, valor, '=');
}

// ---- DString: search --------------------------------------------------------------------------

int DString::strstrpos(const char* t, int inicio, bool palabra, bool mayusculas, bool acentos) const {
    return CDString::strstrpos(t, inicio, palabra, mayusculas, acentos, GetCodepage());
}

int DString::memchr(char c, int n) const {
    if (!s_ || n <= 0) return -1;
    if (n > clentot()) n = clentot();
    const void* p = std::memchr(s_, c, static_cast<size_t>(n));
    return p ? static_cast<int>(static_cast<const char*>(p) - s_) : -1;
}

int DString::memstr(const void* bytes, int len, int n) const {
    if (!s_ || !bytes || len <= 0) return -1;
    if (n > clentot()) n = clentot();
    for (int p = 0; p + len <= n; ++p)
        if (std::memcmp(s_ + p, bytes, static_cast<size_t>(len)) == 0) return p;
    return -1;
}

int DString::search(const BMString& patron) const {
    if (!s_) return -1;
    return patron.Busca(s_, strlen());
}

int DString::search(const char* t) const {
    BMString p(t);
    return search(p);
}

DString DString::Mid(int inicio, int cuenta) const {
    DString r;
    if (s_ && cuenta > 0) r.strncpy(s_ + inicio, cuenta);
    return r;
}

DString DString::Mid2(int primero, int ultimo) const {
    if (ultimo < primero) return DString();
    return Mid(primero, ultimo - primero + 1);
}

DString DString::GetParam(const char* marca_inicio, const char* marca_fin) const {
    int a = strstr(marca_inicio);
    if (a < 0) return DString();
    a += static_cast<int>(std::strlen(marca_inicio));
    const char* f = marca_fin && *marca_fin ? std::strstr(s_ + a, marca_fin) : nullptr;
    return SubString(a, f ? static_cast<int>(f - s_) : strlen());
}

// ---- DString: editing -------------------------------------------------------------------------

void DString::Inserta(const char* t, int pos) {
    int n = strlen();
    if (!t || !*t || pos < 0 || pos > n) return;
    int m = static_cast<int>(std::strlen(t));
    DString copia(t);  // t may lie in this buffer
    Incre_A(n + m, true);
    std::memmove(s_ + pos + m, s_ + pos, static_cast<size_t>(n - pos + 1));
    std::memcpy(s_ + pos, copia.c_str(), static_cast<size_t>(m));
}

void DString::Elimina(int pos, int cuenta) {
    int n = strlen();
    if (pos < 0 || pos >= n || cuenta <= 0) return;
    if (pos + cuenta >= n) {
        s_[pos] = 0;
        return;
    }
    std::memmove(s_ + pos, s_ + pos + cuenta, static_cast<size_t>(n - pos - cuenta + 1));
}

void DString::SkipFirsts(int cuenta) {
    if (!s_ || cuenta <= 0) return;
    Elimina(0, cuenta);
}

bool DString::Elimina_Caracter(char c) {
    int p = c ? strchr(c) : -1;
    if (p < 0) return false;
    Elimina(p, 1);
    return true;
}

bool DString::Elimina_Caracter_Todos(char c) {
    char cs[2] = {c, 0};
    return Elimina_Caracteres_Todos(cs);
}

bool DString::Elimina_Caracteres_Todos(const char* conjunto) {
    if (!s_ || !conjunto || !*conjunto) return true;
    char* w = s_;
    for (const char* r = s_; *r; ++r)
        if (!std::strchr(conjunto, *r)) *w++ = *r;
    *w = 0;
    return true;
}

DString& DString::Elimina_Umpersand() {
    Elimina_Caracter('&');
    return *this;
}

int DString::Sustituye(char de, char a) {
    if (de == a || !s_ || !de) return 0;
    int n = 0;
    for (char* p = s_; *p; ++p)
        if (*p == de) *p = a, ++n;
    return n;
}

int DString::Sustituye(const char* t, const char* reemplazo, bool palabra) {
    if (!t || !*t) return 0;
    if (!reemplazo) reemplazo = "";
    if (std::strcmp(t, reemplazo) == 0) return 0;
    int m = static_cast<int>(std::strlen(t));
    int r = static_cast<int>(std::strlen(reemplazo));
    int cuenta = 0;
    int p = 0;
    while ((p = strstrpos(t, p, palabra, false, false)) >= 0) {
        Elimina(p, m);
        Inserta(reemplazo, p);
        p += r;
        ++cuenta;
    }
    return cuenta;
}

void DString::Reverse(int primero, int ultimo) {
    int n = strlen();
    if (ultimo < 0 || ultimo >= n) ultimo = n - 1;
    if (primero < 0) primero = 0;
    for (; primero < ultimo; ++primero, --ultimo) {
        char c = s_[primero];
        s_[primero] = s_[ultimo];
        s_[ultimo] = c;
    }
}

namespace {
// Removes the leading and trailing bytes of the set.
void Recorta(DString& s, const char* conjunto, bool delante, bool detras) {
    char* p = s.buffer();
    if (!p) return;
    int n = s.strlen();
    int a = 0;
    if (delante)
        while (a < n && std::strchr(conjunto, p[a])) ++a;
    int b = n;
    if (detras)
        while (b > a && std::strchr(conjunto, p[b - 1])) --b;
    if (a > 0) std::memmove(p, p + a, static_cast<size_t>(b - a));
    p[b - a] = 0;
}
}  // namespace

void DString::Saca_Espacios_AntesDespues() {
    Recorta(*this, " ", true, true);
}
void DString::Saca_EspaciosTabs_AntesDespues() {
    Recorta(*this, " \t", true, true);
}
void DString::TrimLeft() {
    Recorta(*this, " \t", true, false);
}
void DString::Saca_Returns_AntesDespues() {
    Recorta(*this, "\r\n", true, true);
}

void DString::Saca_Espacios_Duplicados() {
    if (!s_) return;
    char* w = s_;
    for (const char* r = s_; *r; ++r)
        if (!(*r == ' ' && w > s_ && w[-1] == ' ')) *w++ = *r;
    *w = 0;
}

bool DString::Saca_Corchetes() {
    if (IsEmpty()) return false;
    int c = strchr(1, ']');
    if (c < 0) return false;
    s_[c] = 0;
    if (s_[0] != '[') return false;
    Elimina(0, 1);
    return true;
}

bool DString::Saca_Parententesis() {
    int n = strlen();
    if (n == 0) return false;
    int c = strchr_inv(')');
    if (c < 1) return false;
    s_[c] = 0;
    if (s_[0] != '(') return false;
    Elimina(0, 1);
    return true;
}

bool DString::Saca_Comillas(char comilla) {
    Saca_Espacios_AntesDespues();
    if (!comilla) comilla = '"';
    int n = strlen();
    if (n < 2) return false;
    if (s_[n - 1] != comilla) return false;
    s_[n - 1] = 0;
    if (s_[0] != comilla) return false;
    Elimina(0, 1);
    return true;
}

bool DString::Saca_Comillas_MayorMenor() {
    Saca_Espacios_AntesDespues();
    int n = strlen();
    if (n == 0) return false;
    if (s_[n - 1] != '>') return false;
    s_[n - 1] = 0;
    if (s_[0] != '<') return false;
    Elimina(0, 1);
    return true;
}

bool DString::Select_Body_url() {
    int a = strstr("<BODY>");
    if (a < 0) return false;
    a += 6;
    const char* f = std::strstr(s_ + a, "</BODY>");
    if (!f) return false;
    DString cuerpo = SubString(a, static_cast<int>(f - s_));
    cuerpo.Saca_Returns_AntesDespues();
    *this = cuerpo.c_str();
    return true;
}

void DString::rellena(char c, int cuenta) {
    if (cuenta <= 0) return;
    int n = strlen();
    Incre_A(cuenta + 1, true);
    std::memset(s_, c, static_cast<size_t>(cuenta));
    if (n < cuenta) s_[cuenta] = 0;
}

int DString::Padding(char c, int bloque) {
    int n = strlen();
    if (bloque <= 0) return n + 1;
    int relleno = (bloque - (n + 1) % bloque) % bloque;
    Incre_A(n + 1 + relleno + 1, true);
    s_[n] = 0;
    std::memset(s_ + n + 1, c, static_cast<size_t>(relleno));
    s_[n + 1 + relleno] = 0;
    return n + 1 + relleno;
}
