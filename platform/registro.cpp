#include "platform/registro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "platform/files.h"

namespace plat {

namespace {

// A registry file larger than this is not ours: it is left unread (and not overwritten).
constexpr off_t kMaxFichero = 8 * 1024 * 1024;
constexpr const char* kCabecera = "# Quorv registry: key, value name and text, tab-separated and escaped";

std::string Pliega(const std::string& s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c == '/') c = '\\';
    }
    return r;
}

struct TValor {
    std::string nombre;  // as first written
    std::u16string texto;
    bool dword = false;  // a number: the fourth field of its line says so
    uint32_t numero = 0;
};
constexpr const char* kTipoDword = "dword";
struct TClave {
    std::string nombre;
    std::map<std::string, TValor> valores;  // by folded name
};

struct TRegistro {
    std::mutex mtx;
    std::string fichero;  // empty: the default place
    bool cargado = false;
    bool ilegible = false;                 // present but not loaded: never overwritten
    std::map<std::string, TClave> claves;  // by folded path
};

TRegistro& Reg() {
    static TRegistro r;
    return r;
}

std::string Ruta(const TRegistro& r) {
    return r.fichero.empty() ? Carpeta_Programa() + "/registry.dat" : r.fichero;
}

// UTF-16 to UTF-8 and back; unpaired surrogates become U+FFFD.
std::string A_Utf8(const std::u16string& u) {
    std::string s;
    for (size_t i = 0; i < u.size(); ++i) {
        uint32_t c = u[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

std::u16string De_Utf8(const std::string& s) {
    std::u16string u;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        uint32_t c = 0xFFFD;
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
        } else {
            c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
            bool ok = true;
            for (int k = 1; k < n; ++k) {
                unsigned char x = static_cast<unsigned char>(s[i + k]);
                if ((x & 0xC0) != 0x80) ok = false;
                c = (c << 6) | (x & 0x3F);
            }
            i += ok ? n : 1;
            if (!ok || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            u += static_cast<char16_t>(0xD800 + (c >> 10));
            u += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            u += static_cast<char16_t>(c);
        }
    }
    return u;
}

std::string Escapa(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\\')
            r += "\\\\";
        else if (c == '\t')
            r += "\\t";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else if (c == 0)
            r += "\\0";
        else
            r += c;
    }
    return r;
}

std::string Desescapa(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            r += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
        } else {
            r += s[i];
        }
    }
    return r;
}

void Carga(TRegistro& r) {
    if (r.cargado) return;
    r.cargado = true;
    r.ilegible = false;
    r.claves.clear();
    std::string ruta = Ruta(r);
    int fd = Abre(ruta.c_str(), O_RDONLY);
    if (fd < 0) {
        r.ilegible = errno != ENOENT;
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFichero) {
        ::close(fd);
        r.ilegible = true;
        return;
    }
    std::string datos(static_cast<size_t>(st.st_size), '\0');
    size_t leido = 0;
    while (leido < datos.size()) {
        ssize_t n = ::read(fd, &datos[leido], datos.size() - leido);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        leido += static_cast<size_t>(n);
    }
    ::close(fd);
    if (leido != datos.size()) {
        // Half a registry written back would lose the rest: unread, and never overwritten.
        r.ilegible = true;
        return;
    }
    for (size_t i = 0; i < datos.size();) {
        size_t fin = datos.find('\n', i);
        if (fin == std::string::npos) fin = datos.size();
        std::string linea = datos.substr(i, fin - i);
        i = fin + 1;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        size_t t1 = linea.find('\t');
        std::string clave = Desescapa(linea.substr(0, t1));
        if (clave.empty()) continue;
        TClave& k = r.claves[Pliega(clave)];
        if (k.nombre.empty()) k.nombre = clave;
        if (t1 == std::string::npos) continue;
        size_t t2 = linea.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;  // a value line without its text is dropped
        std::string nombre = Desescapa(linea.substr(t1 + 1, t2 - t1 - 1));
        // Texts are escaped, so a fourth tab only comes with a value's kind.
        size_t t3 = linea.find('\t', t2 + 1);
        uint32_t numero = 0;
        if (t3 != std::string::npos) {
            const std::string cifras = linea.substr(t2 + 1, t3 - t2 - 1);
            if (linea.substr(t3 + 1) != kTipoDword || cifras.empty() || cifras.size() > 10 ||
                cifras.find_first_not_of("0123456789") != std::string::npos || std::stoull(cifras) > UINT32_MAX)
                continue;  // a kind or a number not known: dropped like a broken line
            numero = static_cast<uint32_t>(std::stoull(cifras));
        }
        TValor& v = k.valores[Pliega(nombre)];
        v.nombre = nombre;
        v.dword = t3 != std::string::npos;
        v.numero = numero;
        v.texto = v.dword ? std::u16string() : De_Utf8(Desescapa(linea.substr(t2 + 1)));
    }
}

bool Escribe_Todo(int fd, const std::string& s) {
    for (size_t hecho = 0; hecho < s.size();) {
        ssize_t n = ::write(fd, s.data() + hecho, s.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += static_cast<size_t>(n);
    }
    return true;
}

bool Guarda(TRegistro& r) {
    if (r.ilegible) return false;
    std::string texto = std::string(kCabecera) + "\n";
    for (const auto& [_, k] : r.claves) {
        texto += Escapa(k.nombre) + "\n";
        for (const auto& [__, v] : k.valores) {
            texto += Escapa(k.nombre) + "\t" + Escapa(v.nombre) + "\t";
            texto += v.dword ? std::to_string(v.numero) + "\t" + kTipoDword : Escapa(A_Utf8(v.texto));
            texto += "\n";
        }
    }
    std::string ruta = Ruta(r);
    size_t barra = ruta.find_last_of('/');
    std::string carpeta = barra == std::string::npos ? "." : (barra == 0 ? "/" : ruta.substr(0, barra));
    std::string temporal;
    if (!Crea_Temporal(carpeta.c_str(), "registry.", ".$$$", temporal)) return false;
    int fd = Abre(temporal.c_str(), O_WRONLY | O_TRUNC);
    bool ok = fd >= 0 && fchmod(fd, 0600) == 0 && Escribe_Todo(fd, texto) && Sincroniza(fd);
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    // One rename: the name holds the old registry or the whole new one.
    if (ok) ok = Reemplaza(temporal.c_str(), ruta.c_str());
    if (!ok) Borra(temporal.c_str());
    return ok;
}

}  // namespace

bool Registro_Existe_Clave(const char* clave) {
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    Carga(r);
    return r.claves.count(Pliega(clave ? clave : "")) != 0;
}

bool Registro_Lee(const char* clave, const char* nombre, std::u16string& valor) {
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    Carga(r);
    auto k = r.claves.find(Pliega(clave ? clave : ""));
    if (k == r.claves.end()) return false;
    auto v = k->second.valores.find(Pliega(nombre ? nombre : ""));
    if (v == k->second.valores.end() || v->second.dword) return false;
    valor = v->second.texto;
    return true;
}

bool Registro_Lee_DWORD(const char* clave, const char* nombre, uint32_t& valor) {
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    Carga(r);
    auto k = r.claves.find(Pliega(clave ? clave : ""));
    if (k == r.claves.end()) return false;
    auto v = k->second.valores.find(Pliega(nombre ? nombre : ""));
    if (v == k->second.valores.end() || !v->second.dword) return false;
    valor = v->second.numero;
    return true;
}

bool Registro_Escribe_DWORD(const char* clave, const char* nombre, uint32_t valor) {
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    Carga(r);
    auto k = r.claves.find(Pliega(clave ? clave : ""));
    if (k == r.claves.end()) return false;
    std::string n(nombre ? nombre : "");
    TValor& v = k->second.valores[Pliega(n)];
    if (v.nombre.empty()) v.nombre = n;
    v.texto.clear();
    v.dword = true;
    v.numero = valor;
    return Guarda(r);
}

bool Registro_Escribe(const char* clave, const char* nombre, const std::u16string& valor) {
    std::string c(clave ? clave : "");
    if (c.empty()) return false;
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    Carga(r);
    TClave& k = r.claves[Pliega(c)];
    if (k.nombre.empty()) k.nombre = c;
    std::string n(nombre ? nombre : "");
    TValor& v = k.valores[Pliega(n)];
    if (v.nombre.empty()) v.nombre = n;
    v.texto = valor;
    v.dword = false;
    return Guarda(r);
}

void Registro_Set_Fichero(const char* ruta) {
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    r.fichero = ruta ? ruta : "";
    r.cargado = false;
    r.claves.clear();
}

std::string Registro_Fichero() {
    TRegistro& r = Reg();
    std::lock_guard<std::mutex> g(r.mtx);
    return Ruta(r);
}

}  // namespace plat
