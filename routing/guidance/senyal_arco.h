// The text a routing network keeps for an arc in its block's road-name table: the road's name,
// and, where the map has them, after a unit separator the signpost of the manoeuvre that takes the
// arc (in the signpost painter's compact form) and, after '#', the lanes of the junction the arc
// ends at (a lane string in small letters, one per turn of a lane, the lanes divided by '1').
//   "Avenue d'Ostende"                             a name alone, as maps without guidance hold it
//   "Avenue d'Ostende\x1F" "CA8~ANice@AMenton#c1a1ab"  the same road with its signpost and lanes
// The map writer makes the texts; the router reads the name and the guidance back.
#pragma once
#include <cmath>
#include <string>

constexpr char kSeparadorGuia = '\x1F';

// The road's name of an arc's text.
inline std::string Nombre_Texto_Arco(const std::string& texto) {
    return texto.substr(0, texto.find(kSeparadorGuia));
}

// The signpost of an arc's text; empty for none.
inline std::string Senyal_Texto_Arco(const std::string& texto) {
    const size_t k = texto.find(kSeparadorGuia);
    if (k == std::string::npos) return std::string();
    const size_t c = texto.find('#', k + 1);
    return texto.substr(k + 1, c == std::string::npos ? std::string::npos : c - k - 1);
}

// The lanes of an arc's text, without their '#'; empty for none.
inline std::string Carriles_Texto_Arco(const std::string& texto) {
    const size_t k = texto.find(kSeparadorGuia);
    if (k == std::string::npos) return std::string();
    const size_t c = texto.find('#', k + 1);
    return c == std::string::npos ? std::string() : texto.substr(c + 1);
}

// An arc's text from its name, signpost and lane string.
inline std::string Texto_Arco(const std::string& nombre, const std::string& senyal,
                              const std::string& carriles) {
    if (senyal.empty() && carriles.empty()) return nombre;
    std::string t = nombre;
    t += kSeparadorGuia;
    t += senyal;
    if (!carriles.empty()) t += "#" + carriles;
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
