// Ini files through TIniManager: the first two bytes give the length of the settings file, the rest
// is its defaults file. The keys the text seems to hold are looked up; a value with line breaks is
// written, saved, and must read back unchanged from the reopened file.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ini/ini_manager.h"
#include "fuzz/fuzz_comun.h"

namespace {

// Section and key pairs as a reader of the text would guess them: "[s]" lines and "k=" lines.
std::vector<std::pair<std::string, std::string>> Claves(const std::string& t) {
    std::vector<std::pair<std::string, std::string>> r;
    std::string seccion;
    size_t p = 0;
    while (p < t.size() && r.size() < 16) {
        size_t fin = t.find_first_of("\r\n", p);
        if (fin == std::string::npos) fin = t.size();
        const std::string linea = t.substr(p, fin - p);
        if (!linea.empty() && linea[0] == '[') {
            seccion = linea.substr(
                1, linea.find(']') == std::string::npos ? std::string::npos : linea.find(']') - 1);
        } else if (linea.find('=') != std::string::npos) {
            r.emplace_back(seccion, linea.substr(0, linea.find('=')));
        }
        p = fin + 1;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    size_t n = size >= 2 ? (data[0] | (data[1] << 8)) : 0;
    const uint8_t* resto = data + (size >= 2 ? 2 : size);
    const size_t queda = size - (size >= 2 ? 2 : size);
    if (n > queda) n = queda;
    const std::string ajustes = fuzz::Escribe("a.ini", resto, n);
    fuzz::Escribe("a.default", resto + n, queda - n);
    const std::string texto(reinterpret_cast<const char*>(resto), queda);
    const std::string valor = "uno\r\ndos\\~esc~" + texto.substr(0, 24);
    {
        TIniManager ini;
        ini.Abre(ajustes.c_str());
        DString v;
        for (const auto& [s, k] : Claves(texto)) ini.Lee_Valor(v, s.c_str(), k.c_str());
        for (const auto& [s, k] : Claves(texto)) ini.Escribe_Valor(s.c_str(), k.c_str(), "x");
        ini.Escribe_Valor("Fuzz", "Otra", "");
        ini.Escribe_Valor("Fuzz", "Clave", valor.c_str());
        ini.Flush();
    }
    {
        TIniManager ini;
        ini.Abre(ajustes.c_str());
        DString v;
        if (!ini.Lee_Valor(v, "Fuzz", "Clave") || std::string(v.c_str()) != std::string(valor.c_str())) {
            std::fprintf(stderr, "a saved value does not read back: [%s] gave [%s]\n", valor.c_str(),
                         v.c_str());
            std::abort();
        }
    }
    fuzz::Vacia();
    return 0;
}
