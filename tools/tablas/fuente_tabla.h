// The tables of the vocabulary (units, data fields, commands): text files of one row per entry,
// columns separated by tabs, '#' starting a comment line. The build generates the look-ups from them
// (generador_tablas) and the language check reads the language lines they name (comprueba_idioma).
//
// A text source column is one of:
//   -                         an empty text
//   "text"                    a fixed text, shown unchanged
//   SECTION N                 line N of a language section (SECTION its title or its letter)
//   SECTION N + "text"        the line followed by a fixed text
//   SECTION N : SECTION M     two lines joined by ": "
// A table tells which of its columns is a text source with a comment line "# idioma-columna: K"
// (K from 1).
#pragma once
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace tablas {

struct TLineaFuente {
    std::string seccion;
    int linea = -1;
};

struct TFuente {
    bool vacia = false;
    std::vector<TLineaFuente> lineas;  // none, one, or two joined by ": "
    bool hay_fijo = false;
    std::string fijo;
};

inline std::string Recorta(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The cells of a row.
inline std::vector<std::string> Celdas(const std::string& fila) {
    std::vector<std::string> r;
    size_t p = 0;
    for (;;) {
        size_t t = fila.find('\t', p);
        r.push_back(fila.substr(p, t == std::string::npos ? std::string::npos : t - p));
        if (t == std::string::npos) break;
        p = t + 1;
    }
    return r;
}

// A quoted text at p (p on the opening quote): the bytes up to the closing quote, a backslash
// taking the next byte as it is (a quote or a backslash); false when it does not close.
inline bool Lee_Comillas(const std::string& s, size_t& p, std::string& texto) {
    texto.clear();
    for (size_t i = p + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            texto += s[++i];
        } else if (s[i] == '"') {
            p = i + 1;
            return true;
        } else {
            texto += s[i];
        }
    }
    return false;
}

inline bool Lee_Linea(const std::string& s, TLineaFuente& l) {
    size_t b = s.find(' ');
    if (b == std::string::npos || b == 0) return false;
    l.seccion = s.substr(0, b);
    std::string n = Recorta(s.substr(b + 1));
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    for (char c : l.seccion)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    l.linea = std::atoi(n.c_str());
    return true;
}

// Parses one source cell; false when it follows none of the forms.
inline bool Lee_Fuente(const std::string& celda, TFuente& f) {
    f = TFuente();
    std::string s = Recorta(celda);
    if (s == "-") {
        f.vacia = true;
        return true;
    }
    if (s.empty()) return false;
    if (s[0] == '"') {
        size_t p = 0;
        f.hay_fijo = true;
        return Lee_Comillas(s, p, f.fijo) && p == s.size();
    }
    size_t mas = s.find(" + \"");
    size_t dos = s.find(" : ");
    if (mas != std::string::npos) {
        TLineaFuente l;
        if (!Lee_Linea(s.substr(0, mas), l)) return false;
        f.lineas.push_back(l);
        size_t p = mas + 3;
        f.hay_fijo = true;
        return Lee_Comillas(s, p, f.fijo) && p == s.size();
    }
    if (dos != std::string::npos) {
        TLineaFuente a, b;
        if (!Lee_Linea(s.substr(0, dos), a) || !Lee_Linea(s.substr(dos + 3), b)) return false;
        f.lineas = {a, b};
        return true;
    }
    TLineaFuente l;
    if (!Lee_Linea(s, l)) return false;
    f.lineas.push_back(l);
    return true;
}

// The column marked as a text source by the table's comment, 0 when none.
inline int Columna_Idioma(const std::string& contenido) {
    const std::string marca = "# idioma-columna:";
    size_t p = contenido.find(marca);
    if (p == std::string::npos) return 0;
    return std::atoi(contenido.c_str() + p + marca.size());
}

}  // namespace tablas
