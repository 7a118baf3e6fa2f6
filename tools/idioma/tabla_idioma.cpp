/*
 * Turns a folder of tab-separated text files into one map from (section, line) to text.
 * Ficheros_Tabla gives the reading order, and Lee_Tabla_Idioma parses each line and looks up its
 * title with Seccion_De_Titulo. A bad line adds a message and is passed over, so one run reports
 * the faults of all the files.
 */
#include "tools/idioma/tabla_idioma.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "settings/lang/idioma_gps.h"

int Seccion_De_Titulo(const std::string& titulo) {
    for (int i = 0; i < kNumSeccionesGPS; ++i)
        if (titulo == kTitulosSeccionesGPS[i]) return i;
    return -1;
}

std::vector<std::string> Ficheros_Tabla(const std::string& carpeta) {
    std::vector<std::string> r;
    std::error_code ec;
    // With an error code the iterator does not throw on an unreadable folder; it is empty, and so
    // is the result.
    for (const auto& e : std::filesystem::directory_iterator(carpeta, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") r.push_back(e.path().string());
    // Directory order is unspecified; sorting settles which of two repeated entries counts as the
    // first.
    std::sort(r.begin(), r.end());
    return r;
}

namespace {

bool Utf8_Valido(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text fails here, before its missing bytes are read.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) >> 6) != 2) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

bool Lee_Tabla_Idioma(const std::vector<std::string>& ficheros, TTablaIdioma& tabla,
                      std::vector<std::string>& errores) {
    size_t antes = errores.size();
    for (const std::string& f : ficheros) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            errores.push_back(f + ": cannot be read");
            continue;
        }
        std::string linea;
        int num = 0;
        while (std::getline(in, linea)) {
            ++num;
            // Binary mode keeps the carriage return of a CRLF line end.
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            if (num == 1 && linea.rfind("\xEF\xBB\xBF", 0) == 0) linea.erase(0, 3);
            if (linea.empty() || linea[0] == '#') continue;
            std::string origen = f + ":" + std::to_string(num);
            size_t t1 = linea.find('\t');
            size_t t2 = t1 == std::string::npos ? t1 : linea.find('\t', t1 + 1);
            if (t2 == std::string::npos) {
                errores.push_back(origen + ": expected SECTION<TAB>LINE<TAB>TEXT");
                continue;
            }
            std::string titulo = linea.substr(0, t1);
            std::string numero = linea.substr(t1 + 1, t2 - t1 - 1);
            std::string texto = linea.substr(t2 + 1);
            int s = Seccion_De_Titulo(titulo);
            // Section 0 is refused like an unknown title, since the generator writes that section
            // itself.
            if (s <= 0) {
                errores.push_back(origen + ": unknown language section '" + titulo + "'");
                continue;
            }
            // Five digits at most keep stoi from overflowing, and 32766 keeps "numero=", one past
            // the highest line, within 32767. "007" and "7" give the same key.
            if (numero.empty() || numero.size() > 5 ||
                numero.find_first_not_of("0123456789") != std::string::npos || std::stoi(numero) > 32766) {
                errores.push_back(origen + ": bad line number '" + numero + "'");
                continue;
            }
            if (!Utf8_Valido(texto)) {
                errores.push_back(origen + ": the text is not UTF-8");
                continue;
            }
            auto clave = std::make_pair(s, std::stoi(numero));
            auto it = tabla.find(clave);
            if (it != tabla.end()) {
                errores.push_back(origen + ": " + titulo + " line " + numero + " is given twice (first at " +
                                  it->second.origen + ")");
                continue;
            }
            tabla[clave] = {texto, origen};
        }
    }
    // Compared with the count on entry, since the caller's list may already hold messages.
    return errores.size() == antes;
}
