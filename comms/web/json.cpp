#include "comms/web/json.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace {

const char* Salta_Blancos(const char* p, const char* fin) {
    while (p < fin && static_cast<unsigned char>(*p) >= 1 && static_cast<unsigned char>(*p) <= 32) ++p;
    return p;
}

bool Empieza(const char* p, const char* fin, const char* t) {
    size_t n = std::strlen(t);
    return static_cast<size_t>(fin - p) >= n && std::memcmp(p, t, n) == 0;
}

// Truncation toward zero, clamped to the type's range.
template <class T>
T Trunca(double v, double minimo, double maximo) {
    if (std::isnan(v)) return 0;
    if (v <= minimo) return static_cast<T>(minimo);
    if (v >= maximo) return static_cast<T>(maximo);
    return static_cast<T>(v);
}

void Pon_Utf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

CJSON* Nuevo() {
    return new (std::nothrow) CJSON();
}

// A new item after the last child of a list (its first child when there is no last); null when
// memory runs out.
CJSON* Nuevo_Hijo(CJSON* lista, CJSON* ultimo) {
    CJSON* item = Nuevo();
    if (!item) return nullptr;
    if (ultimo) {
        ultimo->next = item;
        item->previous = ultimo;
    } else {
        lista->child = item;
    }
    return item;
}

}  // namespace

CJSON::~CJSON() {
    Libera();
}

void CJSON::Libera() {
    // Iterative over siblings and children, so a long or deep tree cannot exhaust the stack.
    CJSON* pendientes = nullptr;
    auto apila = [&pendientes](CJSON* n) {
        while (n) {
            CJSON* sig = n->next;
            n->next = pendientes;
            pendientes = n;
            n = sig;
        }
    };
    apila(child);
    apila(next);
    child = nullptr;
    next = nullptr;
    while (pendientes) {
        CJSON* n = pendientes;
        pendientes = n->next;
        n->next = nullptr;
        apila(n->child);
        n->child = nullptr;
        delete n;
    }
    text = "";
    name = "";
}

bool CJSON::Parse(const DString& texto) {
    return Parse(texto.c_str(), texto.strlen());
}

bool CJSON::Parse(const char* texto, int largo) {
    if (!texto || largo <= 0) return false;
    return Parse_Valor(this, texto, texto + largo, 0) != nullptr;
}

const char* CJSON::Parse_Valor(CJSON* n, const char* p, const char* fin, int profundidad) {
    if (p >= fin) return nullptr;
    if (Empieza(p, fin, "null")) {
        n->kind = Nulo;
        return p + 4;
    }
    if (Empieza(p, fin, "false")) {
        n->kind = Falso;
        return p + 5;
    }
    if (Empieza(p, fin, "true")) {
        n->kind = Verdadero;
        n->integer = 1;
        n->integer64 = 1;
        return p + 4;
    }
    char c = *p;
    if (c == '"') {
        n->kind = Texto_;
        return Parse_Texto(n->text, p, fin);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return Parse_Numero(n, p, fin);
    if (c == '[') return Parse_Array(n, p, fin, profundidad + 1);
    if (c == '{') return Parse_Objeto(n, p, fin, profundidad + 1);
    return nullptr;
}

const char* CJSON::Parse_Numero(CJSON* n, const char* p, const char* fin) {
    double signo = 1, acumulado = 0;
    int escala = 0, exponente = 0, signo_exp = 1;
    if (p < fin && *p == '-') {
        signo = -1;
        ++p;
    }
    if (p < fin && *p == '0') ++p;
    if (p < fin && *p >= '1' && *p <= '9') {
        while (p < fin && *p >= '0' && *p <= '9') acumulado = acumulado * 10 + (*p++ - '0');
    }
    if (p + 1 < fin && *p == '.' && p[1] >= '0' && p[1] <= '9') {
        ++p;
        while (p < fin && *p >= '0' && *p <= '9') {
            acumulado = acumulado * 10 + (*p++ - '0');
            --escala;
        }
    }
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < fin && *p == '+') {
            ++p;
        } else if (p < fin && *p == '-') {
            signo_exp = -1;
            ++p;
        }
        // Past a few thousand the value is 0 or infinite anyway; the bound keeps the integer sane.
        while (p < fin && *p >= '0' && *p <= '9') {
            if (exponente < 100000) exponente = exponente * 10 + (*p - '0');
            ++p;
        }
    }
    double v = signo * acumulado * std::pow(10.0, static_cast<double>(escala + signo_exp * exponente));
    n->real = v;
    n->integer = Trunca<int32_t>(v, -2147483648.0, 2147483647.0);
    n->integer64 = Trunca<int64_t>(v, -9223372036854775808.0, 9223372036854774784.0);
    n->kind = Numero;
    return p;
}

// Up to four hex digits after "\\u"; p moves past the digits read.
static unsigned Lee_Hex4(const char*& p, const char* fin) {
    unsigned cp = 0;
    for (int i = 0; i < 4 && p < fin; ++i, ++p) {
        char h = *p;
        int d = (h >= '0' && h <= '9')   ? h - '0'
                : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                         : -1;
        if (d < 0) break;
        cp = cp * 16 + static_cast<unsigned>(d);
    }
    return cp;
}

const char* CJSON::Parse_Texto(DString& destino, const char* p, const char* fin) {
    ++p;  // the opening quote
    std::string s;
    while (p < fin && *p != '"' && static_cast<unsigned char>(*p) >= 32) {
        if (*p != '\\') {
            s += *p++;
            continue;
        }
        ++p;
        if (p >= fin) break;
        char c = *p++;
        switch (c) {
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'n':
                s += '\n';
                break;
            case 'r':
                s += '\r';
                break;
            case 't':
                s += '\t';
                break;
            case 'u': {
                unsigned cp = Lee_Hex4(p, fin);
                // A UTF-16 pair of escapes is one character; a lone half is not a character at all.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    const char* q = p;
                    unsigned bajo = 0;
                    if (fin - q >= 2 && q[0] == '\\' && q[1] == 'u') {
                        q += 2;
                        bajo = Lee_Hex4(q, fin);
                    }
                    if (bajo >= 0xDC00 && bajo <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (bajo - 0xDC00);
                        p = q;
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                // A zero would cut the text short; it is left out.
                if (cp) Pon_Utf8(s, cp);
                break;
            }
            default:
                s += c;
                break;
        }
    }
    destino = s.c_str();
    if (p < fin && *p == '"') return p + 1;
    return p;
}

const char* CJSON::Parse_Array(CJSON* n, const char* p, const char* fin, int profundidad) {
    if (profundidad > kMaxProfundidad) return nullptr;
    n->kind = Array;
    p = Salta_Blancos(p + 1, fin);
    if (p < fin && *p == ']') return p + 1;
    CJSON* ultimo = nullptr;
    for (;;) {
        CJSON* item = Nuevo_Hijo(n, ultimo);
        if (!item) return nullptr;
        ultimo = item;
        p = Salta_Blancos(p, fin);
        p = Parse_Valor(item, p, fin, profundidad);
        if (!p) return nullptr;
        p = Salta_Blancos(p, fin);
        if (p >= fin) return nullptr;
        if (*p == ']') return p + 1;
        if (*p != ',') return nullptr;
        ++p;
    }
}

const char* CJSON::Parse_Objeto(CJSON* n, const char* p, const char* fin, int profundidad) {
    if (profundidad > kMaxProfundidad) return nullptr;
    n->kind = Objeto;
    p = Salta_Blancos(p + 1, fin);
    if (p < fin && *p == '}') return p + 1;
    CJSON* ultimo = nullptr;
    for (;;) {
        CJSON* item = Nuevo_Hijo(n, ultimo);
        if (!item) return nullptr;
        ultimo = item;
        p = Salta_Blancos(p, fin);
        if (p >= fin || *p != '"') return nullptr;
        p = Parse_Texto(item->name, p, fin);
        p = Salta_Blancos(p, fin);
        if (p >= fin || *p != ':') return nullptr;
        p = Salta_Blancos(p + 1, fin);
        p = Parse_Valor(item, p, fin, profundidad);
        if (!p) return nullptr;
        p = Salta_Blancos(p, fin);
        if (p >= fin) return nullptr;
        if (*p == '}') return p + 1;
        if (*p != ',') return nullptr;
        ++p;
    }
}

int CJSON::Num_Elementos() const {
    if (kind != Array) return 0;
    int k = 0;
    for (CJSON* c = child; c; c = c->next) ++k;
    return k;
}

CJSON* CJSON::Elemento(int indice) const {
    if (kind != Array) return nullptr;
    if (indice < 0) return child;
    CJSON* c = child;
    while (c && indice-- > 0) c = c->next;
    return c;
}

CJSON* CJSON::Busca_Miembro(const char* nombre) const {
    if (kind != Objeto || !nombre) return nullptr;
    DString buscado(nombre);
    buscado.A_Mayusculas();
    for (CJSON* c = child; c; c = c->next) {
        DString n = c->name;
        n.A_Mayusculas();
        if (n == buscado) return c;
    }
    return nullptr;
}

DString CJSON::Texto_Miembro(const char* nombre) const {
    CJSON* m = Busca_Miembro(nombre);
    return m ? m->text : DString();
}

int32_t CJSON::Entero_Miembro(const char* nombre) const {
    CJSON* m = Busca_Miembro(nombre);
    return m ? m->integer : 0;
}

int64_t CJSON::Entero64_Miembro(const char* nombre) const {
    CJSON* m = Busca_Miembro(nombre);
    return m ? m->integer64 : 0;
}

double CJSON::Real_Miembro(const char* nombre) const {
    CJSON* m = Busca_Miembro(nombre);
    return m ? m->real : 0;
}

bool CJSON::Es_Verdadero(const char* nombre) const {
    CJSON* m = Busca_Miembro(nombre);
    return m && m->kind == Verdadero;
}

CJSON* CJSON::Crea_Verdadero() {
    CJSON* n = new CJSON();
    n->kind = Verdadero;
    return n;
}

CJSON* CJSON::Crea_Texto(const char* texto) {
    CJSON* n = new CJSON();
    n->kind = Texto_;
    n->text = texto ? texto : "";
    return n;
}

CJSON* CJSON::Crea_Array() {
    CJSON* n = new CJSON();
    n->kind = Array;
    return n;
}

CJSON* CJSON::Crea_Objeto() {
    CJSON* n = new CJSON();
    n->kind = Objeto;
    return n;
}

bool CJSON::Anade_Elemento(CJSON* nodo) {
    if (!nodo || (kind != Array && kind != Objeto)) return false;
    nodo->next = nullptr;
    if (!child) {
        child = nodo;
        nodo->previous = nullptr;
        return true;
    }
    CJSON* c = child;
    while (c->next) c = c->next;
    c->next = nodo;
    nodo->previous = c;
    return true;
}

bool CJSON::Anade_Miembro(const char* nombre, CJSON* nodo) {
    if (!nodo || kind != Objeto) return false;
    nodo->name = nombre ? nombre : "";
    return Anade_Elemento(nodo);
}

bool CJSON::Anade_Verdadero(const char* nombre) {
    if (kind != Objeto) return false;
    return Anade_Miembro(nombre, Crea_Verdadero());
}

bool CJSON::Anade_Texto(const char* nombre, const char* texto) {
    if (kind != Objeto) return false;
    return Anade_Miembro(nombre, Crea_Texto(texto));
}
