// The completeness check of the language file: every line that the program names must be in the
// generated "idioma.def" with a text.
//
//   comprueba_idioma IDIOMA_DEF FOLDER...
//
// Every file below the folders is scanned (folders named tests, corpus, .git and build* are left
// out: tests probe missing lines on purpose). A line is named:
// - in C and C++ sources, by a call of Texto_Idioma with two arguments, SECTION and NUMBER: SECTION a
//   string literal with the section's title or a constant SECCION_... defined somewhere as
//   SECCION_... = "title", NUMBER a decimal literal; or by a call of Linea_Idioma with the section's
//   letter as a character literal and NUMBER;
// - where the number (or the section) is computed, by a comment on the same line or one of the three
//   before it holding the word idioma-lineas and a colon, then items separated by "," or ";", each
//   a section (its title or letter), a blank and a line number or a range N-M; a computed call
//   without such a comment is itself a fault;
// - in any file, by a reference as texts write them: a brace, the section letter, the line number
//   and a closing brace;
// - in a vocabulary table (a file *.tab, see tools/tablas/fuente_tabla.h), by the text source
//   column that its comment "# idioma-columna: K" marks. A computed call that fetches the lines of
//   these tables carries the comment item "tablas".
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "settings/lang/idioma_gps.h"
#include "tools/idioma/tabla_idioma.h"
#include "tools/tablas/fuente_tabla.h"

namespace fs = std::filesystem;

namespace {

struct TReferencia {
    int seccion;  // position, -1 unknown
    std::string nombre;
    int linea;
    std::string origen;
};

std::vector<TReferencia> g_refs;
std::vector<std::string> g_fallos;

bool Es_Fuente(const fs::path& p) {
    static const std::set<std::string> ext = {".cpp", ".h", ".cc", ".c", ".hpp", ".inc"};
    return ext.count(p.extension().string()) > 0;
}

int Seccion_De(const std::string& nombre) {
    if (nombre.size() == 1 && nombre[0] >= 'A' && nombre[0] <= 'Z') return nombre[0] - 'A';
    return Seccion_De_Titulo(nombre);
}

void Anyade(const std::string& seccion, int linea, const std::string& origen) {
    g_refs.push_back({Seccion_De(seccion), seccion, linea, origen});
}

std::string Recorta(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool Es_Entero(const std::string& s) {
    return !s.empty() && s.size() < 7 && s.find_first_not_of("0123456789") == std::string::npos;
}

bool Es_Identificador(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The arguments of the call whose "(" is at p, split at top-level commas; false when unbalanced.
bool Argumentos(const std::string& t, size_t p, std::vector<std::string>& args) {
    int nivel = 0;
    std::string actual;
    for (size_t i = p; i < t.size(); ++i) {
        char c = t[i];
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < t.size() && t[j] != c) j += t[j] == '\\' ? 2 : 1;
            if (nivel >= 1) actual += t.substr(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == '(') {
            if (nivel++ == 0) continue;
        } else if (c == ')') {
            if (--nivel == 0) {
                args.push_back(Recorta(actual));
                return true;
            }
        } else if (c == ',' && nivel == 1) {
            args.push_back(Recorta(actual));
            actual.clear();
            continue;
        }
        actual += c;
    }
    return false;
}

int Numero_Linea(const std::string& t, size_t p) {
    int n = 1;
    for (size_t i = 0; i < p && i < t.size(); ++i) n += t[i] == '\n';
    return n;
}

// The items of one range comment.
void Lee_Comentario(const std::string& items, const std::string& origen) {
    std::string item;
    std::stringstream ss(items);
    while (std::getline(ss, item, ',')) {
        std::stringstream partes(item);
        std::string trozo;
        while (std::getline(partes, trozo, ';')) {
            trozo = Recorta(trozo);
            if (trozo.empty() || trozo == "tablas") continue;
            size_t b = trozo.find(' ');
            std::string seccion = trozo.substr(0, b);
            std::string rango = b == std::string::npos ? "" : Recorta(trozo.substr(b + 1));
            size_t guion = rango.find('-');
            std::string a = rango.substr(0, guion),
                        z = guion == std::string::npos ? a : rango.substr(guion + 1);
            if (Seccion_De(seccion) < 0 || !Es_Entero(a) || !Es_Entero(z) ||
                std::atoi(z.c_str()) < std::atoi(a.c_str()) ||
                std::atoi(z.c_str()) - std::atoi(a.c_str()) > 5000) {
                g_fallos.push_back(origen + ": malformed language line item '" + trozo + "'");
                continue;
            }
            for (int n = std::atoi(a.c_str()); n <= std::atoi(z.c_str()); ++n) Anyade(seccion, n, origen);
        }
    }
}

std::map<std::string, std::string> g_constantes;

// SECCION_... = "title" definitions.
void Lee_Constantes(const std::string& t) {
    size_t p = 0;
    while ((p = t.find("SECCION_", p)) != std::string::npos) {
        size_t q = p;
        while (q < t.size() && (std::isalnum(static_cast<unsigned char>(t[q])) || t[q] == '_')) ++q;
        std::string nombre = t.substr(p, q - p);
        size_t r = t.find_first_not_of(" \t", q);
        if (r != std::string::npos && t[r] == '=') {
            size_t c = t.find_first_not_of(" \t", r + 1);
            if (c != std::string::npos && t[c] == '"') {
                size_t f = t.find('"', c + 1);
                if (f != std::string::npos) g_constantes[nombre] = t.substr(c + 1, f - c - 1);
            }
        }
        p = q;
    }
}

// Whether a line from l - 3 to l holds a range comment.
bool Hay_Comentario(const std::vector<int>& lineas_comentario, int l) {
    for (int c : lineas_comentario)
        if (c <= l && c >= l - 3) return true;
    return false;
}

void Lee_Llamadas(const std::string& t, const std::string& fichero, const std::string& funcion, bool letra,
                  const std::vector<int>& comentarios) {
    size_t p = 0;
    while ((p = t.find(funcion + "(", p)) != std::string::npos) {
        bool suelto = p == 0 || !(std::isalnum(static_cast<unsigned char>(t[p - 1])) || t[p - 1] == '_');
        size_t abre = p + funcion.size();
        p = abre;
        if (!suelto) continue;
        std::vector<std::string> args;
        if (!Argumentos(t, abre, args) || args.size() != 2) continue;
        int l = Numero_Linea(t, abre);
        std::string origen = fichero + ":" + std::to_string(l);
        const std::string &s = args[0], &n = args[1];
        // Declarations and definitions of the function itself.
        if (s.find(' ') != std::string::npos || s.find('*') != std::string::npos || n.rfind("int ", 0) == 0)
            continue;
        std::string seccion;
        if (!letra && s.size() >= 2 && s.front() == '"' && s.back() == '"') {
            seccion = s.substr(1, s.size() - 2);
        } else if (letra && s.size() == 3 && s.front() == '\'' && s.back() == '\'') {
            seccion = s.substr(1, 1);
        } else if (!letra && s.rfind("SECCION_", 0) == 0 && Es_Identificador(s)) {
            auto it = g_constantes.find(s);
            if (it == g_constantes.end()) {
                g_fallos.push_back(origen + ": section constant " + s + " is not defined as a text");
                continue;
            }
            seccion = it->second;
        }
        if (seccion.empty() || !Es_Entero(n)) {
            if (!Hay_Comentario(comentarios, l))
                g_fallos.push_back(origen + ": computed language line (" + s + ", " + n +
                                   ") without a comment declaring its range");
            continue;
        }
        Anyade(seccion, std::atoi(n.c_str()), origen);
    }
}

void Lee_Referencias(const std::string& t, const std::string& fichero) {
    for (size_t p = 0; (p = t.find('{', p)) != std::string::npos; ++p) {
        if (p + 2 >= t.size() || t[p + 1] < 'A' || t[p + 1] > 'Z') continue;
        size_t q = p + 2;
        while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q]))) ++q;
        if (q == p + 2 || q >= t.size() || t[q] != '}' || q - p > 8) continue;
        Anyade(std::string(1, t[p + 1]), std::atoi(t.substr(p + 2, q - p - 2).c_str()),
               fichero + ":" + std::to_string(Numero_Linea(t, p)));
    }
}

std::string Contenido(const fs::path& p);

// The language lines of a vocabulary table's source column.
void Lee_Tabla(const std::string& t, const std::string& fichero) {
    int columna = tablas::Columna_Idioma(t);
    if (columna <= 0) return;
    std::stringstream ss(t);
    std::string fila;
    for (int n = 1; std::getline(ss, fila); ++n) {
        if (!fila.empty() && fila.back() == '\r') fila.pop_back();
        if (Recorta(fila).empty() || fila[0] == '#') continue;
        std::vector<std::string> celdas = tablas::Celdas(fila);
        std::string origen = fichero + ":" + std::to_string(n);
        if (static_cast<int>(celdas.size()) < columna) {
            g_fallos.push_back(origen + ": no text source column");
            continue;
        }
        const std::string& celda = celdas[columna - 1];
        if (!celda.empty() && celda[0] == '@') continue;  // a text the program builds
        tablas::TFuente f;
        if (!tablas::Lee_Fuente(celda, f)) {
            g_fallos.push_back(origen + ": malformed text source '" + celda + "'");
            continue;
        }
        for (const tablas::TLineaFuente& l : f.lineas) Anyade(l.seccion, l.linea, origen);
    }
}

std::string Contenido(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Recorre(const fs::path& raiz, std::vector<fs::path>& fuentes, std::vector<fs::path>& datos) {
    std::error_code ec;
    fs::recursive_directory_iterator it(raiz, fs::directory_options::skip_permission_denied, ec), fin;
    for (; it != fin; it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        std::string nombre = p.filename().string();
        if (it->is_directory()) {
            if (nombre == "tests" || nombre == "corpus" || nombre == ".git" || nombre.rfind("build", 0) == 0)
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        (Es_Fuente(p) ? fuentes : datos).push_back(p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: comprueba_idioma IDIOMA_DEF FOLDER...\n");
        return 2;
    }
    std::vector<fs::path> fuentes, datos;
    for (int i = 2; i < argc; ++i) Recorre(argv[i], fuentes, datos);
    for (const fs::path& p : fuentes) Lee_Constantes(Contenido(p));
    for (const fs::path& p : fuentes) {
        std::string t = Contenido(p);
        std::string f = p.string();
        std::vector<int> comentarios;
        const std::string marca = std::string("idioma-lineas") + ":";
        for (size_t q = 0; (q = t.find(marca, q)) != std::string::npos; q += marca.size()) {
            int l = Numero_Linea(t, q);
            comentarios.push_back(l);
            size_t fin = t.find('\n', q);
            Lee_Comentario(
                t.substr(q + marca.size(), fin == std::string::npos ? fin : fin - q - marca.size()),
                f + ":" + std::to_string(l));
        }
        Lee_Llamadas(t, f, "Texto_Idioma", false, comentarios);
        Lee_Llamadas(t, f, "Linea_Idioma", true, comentarios);
        Lee_Referencias(t, f);
    }
    for (const fs::path& p : datos) {
        std::string t = Contenido(p);
        Lee_Referencias(t, p.string());
        if (p.extension() == ".tab") Lee_Tabla(t, p.string());
    }

    // The generated file, read by the engine's own reader (its cache goes to a scratch folder).
    char plantilla[] = "/tmp/quorv_comprueba_XXXXXX";
    if (!mkdtemp(plantilla)) {
        std::fprintf(stderr, "comprueba_idioma: no scratch folder\n");
        return 2;
    }
    TStringNomFitx::Set_this_Path_de_AppData(plantilla);
    TIdiomaDefGPS def(fs::absolute(argv[1]).string().c_str());
    DString error;
    bool leido = def.Init2(0, error);
    fs::remove_all(plantilla);
    if (!leido) {
        std::fprintf(stderr, "comprueba_idioma: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::set<std::pair<int, int>> vistos;
    for (const TReferencia& r : g_refs) {
        if (r.seccion < 0) {
            g_fallos.push_back(r.origen + ": unknown language section '" + r.nombre + "'");
            continue;
        }
        TIdiomaSeccion* s = def.Seccion(r.seccion);
        std::string nombre = std::string(kTitulosSeccionesGPS[r.seccion]) + " line " +
                             std::to_string(r.linea) + " (" + static_cast<char>('A' + r.seccion) +
                             std::to_string(r.linea) + ")";
        if (!s->Existe(r.linea))
            g_fallos.push_back(r.origen + ": " + nombre + " is not in the language file");
        else if ((*s)[r.linea].IsEmpty())
            g_fallos.push_back(r.origen + ": " + nombre + " is empty in the language file");
        vistos.insert({r.seccion, r.linea});
    }
    for (const std::string& f : g_fallos) std::fprintf(stderr, "%s\n", f.c_str());
    std::printf("comprueba_idioma: %zu references to %zu lines, %zu faults\n", g_refs.size(), vistos.size(),
                g_fallos.size());
    return g_fallos.empty() ? 0 : 1;
}
