// Writes the language file "idioma.def" from the English source table: UTF-16LE with its mark, one
// language in section A, every section in the engine's order with "numero=" one past its highest
// line, and an empty text for every line no one has written.
//
//   generador_idioma OUTPUT SOURCE_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/strings/dustring.h"
#include "settings/lang/idioma_def.h"
#include "settings/lang/idioma_gps.h"
#include "tools/idioma/tabla_idioma.h"

namespace {

void Linea(std::u16string& out, const std::string& utf8) {
    DUString u(utf8.c_str(), -1, 65001);
    out += u.c_str();
    out += u"\r\n";
}

// A ";" would start a comment: the reader takes "\;" for a plain one.
std::string Escapa(const std::string& t) {
    std::string r;
    for (char c : t) {
        if (c == ';') r += '\\';
        r += c;
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generador_idioma OUTPUT SOURCE_FOLDER\n");
        return 2;
    }
    std::vector<std::string> ficheros = Ficheros_Tabla(argv[2]);
    if (ficheros.empty()) {
        std::fprintf(stderr, "generador_idioma: no *.txt in %s\n", argv[2]);
        return 1;
    }
    TTablaIdioma tabla;
    std::vector<std::string> errores;
    if (!Lee_Tabla_Idioma(ficheros, tabla, errores)) {
        for (const std::string& e : errores) std::fprintf(stderr, "generador_idioma: %s\n", e.c_str());
        return 1;
    }
    std::u16string out = u"\xFEFF";
    Linea(out, "[Idiomas]");
    Linea(out, "\"English|eng|65001|1|0\"");
    Linea(out, "FINIDIOMA");
    for (int s = 1; s < kNumSeccionesGPS; ++s) {
        int n = s == 1 ? TIdiomaWindows::kLineas : 0;
        for (const auto& [clave, texto] : tabla)
            if (clave.first == s && clave.second + 1 > n) n = clave.second + 1;
        char letra = static_cast<char>('A' + s);
        Linea(out, std::string("[") + kTitulosSeccionesGPS[s] + "]");
        Linea(out, "numero=" + std::to_string(n));
        for (int i = 0; i < n; ++i) {
            auto it = tabla.find({s, i});
            Linea(out, letra + std::to_string(i));
            Linea(out, "\"" + (it == tabla.end() ? std::string() : Escapa(it->second.texto)) + "\"");
            Linea(out, "FINIDIOMA");
        }
    }
    std::string destino = argv[1];
    std::string temporal = destino + ".tmp";
    {
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        for (char16_t c : out) {
            f.put(static_cast<char>(c & 0xFF));
            f.put(static_cast<char>(c >> 8));
        }
        if (!f) {
            std::fprintf(stderr, "generador_idioma: cannot write %s\n", temporal.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporal, destino, ec);
    if (ec) {
        std::fprintf(stderr, "generador_idioma: cannot write %s\n", destino.c_str());
        return 1;
    }
    return 0;
}
