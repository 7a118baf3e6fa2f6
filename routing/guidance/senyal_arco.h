// The text a routing network keeps for an arc in its block's road-name table: the road's name,
// and, where the map has them, after a unit separator the signpost of the manoeuvre that takes the
// arc (in the signpost painter's compact form) and, after '#', the lanes of the junction the arc
// ends at (a lane string in small letters, one per turn of a lane, the lanes divided by '1'); then,
// each after its own mark, the signposts over those lanes (one per lane, in the painter's form,
// divided by '|') and the ferry mark of an arc that crosses by ferry.
//   "Avenue d'Ostende"                             a name alone, as maps without guidance hold it
//   "Avenue d'Ostende\x1F" "CA8~ANice@AMenton#c1a1ab"  the same road with its signpost and lanes
//   "Quai\x1F" "#c1a\x1E" "AMenton|ANice"            lanes with a sign over each
//   "\x1F" "\x1D"                                    a ferry crossing without name or signpost
// Maps written before the lane signs and the ferry mark read as before: every part is optional and
// ends where the next part's mark begins.
// The map writer makes the texts; the router reads the name and the guidance back.
#pragma once
#include <cmath>
#include <string>
#include <vector>

constexpr char kSeparadorGuia = '\x1F';
constexpr char kMarcaCarriles = '#';
constexpr char kMarcaSenyalesCarriles = '\x1E';
constexpr char kMarcaFerry = '\x1D';
constexpr char kSeparadorCarril = '|';

namespace senyal_arco {
// The part of an arc's text that starts after mark m (past the guidance separator), up to the next
// mark of a later part; empty when the mark is absent.
inline std::string Parte(const std::string& texto, char m, const char* siguientes) {
    const size_t k = texto.find(kSeparadorGuia);
    if (k == std::string::npos) return std::string();
    const size_t a = texto.find(m, k + 1);
    if (a == std::string::npos) return std::string();
    const size_t b = texto.find_first_of(siguientes, a + 1);
    return texto.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}
}  // namespace senyal_arco

// The road's name of an arc's text.
inline std::string Nombre_Texto_Arco(const std::string& texto) {
    return texto.substr(0, texto.find(kSeparadorGuia));
}

// The signpost of an arc's text; empty for none.
inline std::string Senyal_Texto_Arco(const std::string& texto) {
    const size_t k = texto.find(kSeparadorGuia);
    if (k == std::string::npos) return std::string();
    const size_t c = texto.find_first_of("#\x1E\x1D", k + 1);
    return texto.substr(k + 1, c == std::string::npos ? std::string::npos : c - k - 1);
}

// The lanes of an arc's text, without their '#'; empty for none.
inline std::string Carriles_Texto_Arco(const std::string& texto) {
    return senyal_arco::Parte(texto, kMarcaCarriles, "\x1E\x1D");
}

// The signposts over the lanes of an arc's text, one per lane; empty for none.
inline std::vector<std::string> Senyales_Carriles_Texto_Arco(const std::string& texto) {
    std::vector<std::string> r;
    const size_t k = texto.find(kSeparadorGuia);
    if (k == std::string::npos || texto.find(kMarcaSenyalesCarriles, k + 1) == std::string::npos) return r;
    const std::string t = senyal_arco::Parte(texto, kMarcaSenyalesCarriles, "\x1D");
    for (size_t i = 0;;) {
        const size_t j = t.find(kSeparadorCarril, i);
        r.push_back(t.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return r;
}

// Whether an arc's text marks a ferry crossing.
inline bool Ferry_Texto_Arco(const std::string& texto) {
    const size_t k = texto.find(kSeparadorGuia);
    return k != std::string::npos && texto.find(kMarcaFerry, k + 1) != std::string::npos;
}

// An arc's text from its name, signpost, lane string, the signposts over its lanes (kept only
// beside a lane string with as many lanes) and its ferry mark.
inline std::string Texto_Arco(const std::string& nombre, const std::string& senyal, const std::string& carriles,
                              const std::vector<std::string>& senyales_carriles = {}, bool ferry = false) {
    size_t lanes = carriles.empty() ? 0 : 1;
    for (char c : carriles) lanes += c == '1' ? 1 : 0;
    bool con_senyales = lanes > 0 && senyales_carriles.size() == lanes;
    if (con_senyales) {
        con_senyales = false;
        for (const std::string& s : senyales_carriles) con_senyales = con_senyales || !s.empty();
    }
    if (senyal.empty() && carriles.empty() && !ferry) return nombre;
    std::string t = nombre;
    t += kSeparadorGuia;
    t += senyal;
    if (!carriles.empty()) t += kMarcaCarriles + carriles;
    if (con_senyales) {
        t += kMarcaSenyalesCarriles;
        for (size_t i = 0; i < senyales_carriles.size(); ++i) {
            if (i) t += kSeparadorCarril;
            t += senyales_carriles[i];
        }
    }
    if (ferry) t += kMarcaFerry;
    return t;
}

// The lane string of a manoeuvre that turns giro degrees (positive to the right): the lanes whose
// turn comes nearest it, every letter of them in capitals, the lanes to take.
inline std::string Elige_Carriles(std::string carriles, double giro) {
    // The turn of each picture letter: a through, b right, c left, d and e slightly, f back, g and
    // h sharply.
    static constexpr double kAngulos[] = {0, 90, -90, 45, -45, 180, 135, -135};
    auto diferencia = [giro](char l) {
        if (l == 'f') return 180 - std::fabs(giro);
        return std::fabs(giro - kAngulos[l - 'a']);
    };
    char mejor = 0;
    double minima = 1e9;
    for (char l : carriles)
        if (l >= 'a' && l <= 'h' && diferencia(l) < minima) {
            minima = diferencia(l);
            mejor = l;
        }
    if (!mejor) return carriles;
    for (size_t i = 0; i < carriles.size();) {
        size_t j = carriles.find('1', i);
        if (j == std::string::npos) j = carriles.size();
        if (carriles.substr(i, j - i).find(mejor) != std::string::npos)
            for (size_t k = i; k < j; ++k)
                if (carriles[k] >= 'a' && carriles[k] <= 'z') carriles[k] = char(carriles[k] - 'a' + 'A');
        i = j + 1;
    }
    return carriles;
}

// The signpost over the lanes to take: the lines of the signs over every lane of the chosen lane
// string (lanes divided by '1', those to take in capitals), each line once, in lane order; empty
// when no lane is chosen or the signs do not match the lanes one for one.
inline std::string Senyal_Carriles_Elegidos(const std::string& elegidos, const std::vector<std::string>& senyales) {
    std::vector<std::string> lineas;
    size_t carril = 0;
    for (size_t i = 0; i <= elegidos.size(); ++carril) {
        size_t j = elegidos.find('1', i);
        if (j == std::string::npos) j = elegidos.size();
        bool tomar = false;
        for (size_t k = i; k < j; ++k) tomar = tomar || (elegidos[k] >= 'A' && elegidos[k] <= 'Z');
        if (tomar && carril < senyales.size())
            for (size_t a = 0; a <= senyales[carril].size();) {
                size_t b = senyales[carril].find('@', a);
                if (b == std::string::npos) b = senyales[carril].size();
                const std::string l = senyales[carril].substr(a, b - a);
                bool hay = l.empty();
                for (const std::string& x : lineas) hay = hay || x == l;
                if (!hay) lineas.push_back(l);
                a = b + 1;
            }
        i = j + 1;
    }
    if (carril != senyales.size()) return std::string();
    std::string t;
    for (const std::string& l : lineas) t += (t.empty() ? "" : "@") + l;
    return t;
}
