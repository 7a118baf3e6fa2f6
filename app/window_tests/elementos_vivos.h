// The element lines the running program writes after every frame it presents (ZELNOR_ELEMENT_TREE),
// read back: where each element of its pages stands on the screen and what it shows.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One element line of the running program: its page block (0 the bottom page), its place on the
// screen, whether it and every box above it are visible, its bitmap's name and its text.
struct TElementoVivo {
    int pagina = -1;
    int profundidad = 0;
    std::string tag, id, bitmap, texto;
    int x = 0, y = 0, ancho = 0, alto = 0;
    bool visible = false;
    int Centro_X() const { return x + ancho / 2; }
    int Centro_Y() const { return y + alto / 2; }
    bool Tocable(int ancho_ventana, int alto_ventana) const {
        return visible && ancho > 0 && alto > 0 && Centro_X() >= 0 && Centro_X() < ancho_ventana &&
               Centro_Y() >= 0 && Centro_Y() < alto_ventana;
    }
};

// The element lines of a file the program wrote; empty when it is not there.
inline std::vector<TElementoVivo> Lee_Elementos(const std::string& fichero) {
    std::vector<TElementoVivo> v;
    std::ifstream f(fichero);
    std::string l;
    std::vector<bool> visibles;  // by depth, within the current page block
    int pagina = -1;
    while (std::getline(f, l)) {
        std::istringstream s(l);
        TElementoVivo e;
        int vis = 0;
        if (!(s >> e.profundidad >> e.tag >> e.id >> e.x >> e.y >> e.ancho >> e.alto >> vis)) continue;
        if (e.tag == "vscrollbar") {
            int a = 0, b = 0, c = 0;
            s >> a >> b >> c;
        }
        s >> e.bitmap;
        std::string resto;
        std::getline(s, resto);
        const size_t q = resto.find('"');
        if (q != std::string::npos && resto.size() > q + 1)
            e.texto = resto.substr(q + 1, resto.rfind('"') - q - 1);
        if (e.profundidad == 0) ++pagina;
        e.pagina = pagina;
        visibles.resize(static_cast<size_t>(e.profundidad) + 1);
        e.visible = vis != 0 && (e.profundidad == 0 || visibles[static_cast<size_t>(e.profundidad) - 1]);
        visibles[static_cast<size_t>(e.profundidad)] = e.visible;
        v.push_back(e);
    }
    return v;
}

// The first line of the file: the number of the frame it was written after and whether the
// interface stood still in it (no page sliding or fading).
// False when the file is not there or has no such line.
inline bool Lee_Cabecera_Arbol(const std::string& fichero, int& frame, bool& quieta) {
    std::ifstream f(fichero);
    std::string l;
    if (!std::getline(f, l)) return false;
    std::istringstream s(l);
    std::string almohadilla, pal_frame, pal_quiet;
    int q = 0;
    if (!(s >> almohadilla >> pal_frame >> frame >> pal_quiet >> q) || almohadilla != "#") return false;
    quieta = q != 0;
    return true;
}
