// The data panels' list as the settings hold it: split into panels, each read and written again,
// a field replaced and removed, the editor's write over it and the title cleaning, each result read
// back; the texts that must come back unchanged are checked.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/listas_campos.h"
#include "fuzz/fuzz_comun.h"

namespace {
void Exige(bool c) {
    if (!c) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    if (size > 64 * 1024) return 0;
    // The first four bytes choose the code and the ids, the rest is the list.
    uint32_t semilla = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) semilla = semilla << 8 | data[i];
    const size_t desde = size < 4 ? size : 4;
    std::string texto(reinterpret_cast<const char*>(data) + desde, size - desde);
    texto.erase(std::find(texto.begin(), texto.end(), '\0'), texto.end());

    const std::vector<DString> paneles = Parte_Texto(texto.c_str(), ';');
    Exige(std::strcmp(Une_Textos(paneles, ';').c_str(), texto.c_str()) == 0);
    std::vector<DString> cabeceras, campos;
    for (const DString& p : paneles) {
        const TPanelDatos d = Lee_Panel(p.c_str());
        Exige(std::strcmp(Escribe_Panel(d).c_str(), p.c_str()) == 0);
        (void)Huecos_Plantilla(Plantilla_Panel(d.cabecera, 1));
        for (const DString& e : Parte_Texto(d.campos.c_str(), ',')) (void)Campo_Entrada(e.c_str());
        const DString limpio = Limpia_Titulo(Titulo_Panel(d.cabecera).c_str());
        Exige(std::strpbrk(limpio.c_str(), ":;,=_|\r\n") == nullptr);
        if (cabeceras.size() < static_cast<size_t>(kMaxPaneles)) {
            cabeceras.push_back(d.cabecera);
            campos.push_back(d.campos);
        }
    }
    // The editor's write of what it read keeps the number of panels.
    const DString editado = Escribe_Paneles_Editados(texto.c_str(), cabeceras, campos);
    Exige(Parte_Texto(editado.c_str(), ';').size() == paneles.size());

    const int codigo = static_cast<int>(semilla & 0xFFF);
    const int32_t viejo = static_cast<int32_t>((semilla >> 12) & 0x3FF) - 1;
    const int32_t nuevo = static_cast<int32_t>(semilla >> 22) + 1;
    DString reemplazado;
    if (Reemplaza_Campo(texto.c_str(), codigo, viejo, nuevo, reemplazado)) {
        const std::vector<DString> despues = Parte_Texto(reemplazado.c_str(), ';');
        Exige(despues.size() == paneles.size());
        int distintos = 0;
        for (size_t i = 0; i < paneles.size(); ++i)
            if (!(despues[i] == paneles[i])) ++distintos;
        Exige(distintos <= 1);
    }
    const DString sin = Quita_Campo_Lista(texto.c_str(), nuevo);
    Exige(Parte_Texto(sin.c_str(), ';').size() == paneles.size());
    return 0;
}
