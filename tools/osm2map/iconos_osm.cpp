// The POI icon pack of the maps made from OpenStreetMap data: a small picture per point category of
// the layer file (the layers whose icon lies in the pack), a disc of the layer's colour with the
// category's white sign, as 24-bit BMP members of a zip archive that the map embeds.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/files/fichero_kvx_datos.h"
#include "base/files/zip_utils.h"
#include "elements/capas/capa_polilineas.h"
#include "tools/osm2map/osm2map.h"

namespace {

constexpr int kLado = 16;
constexpr int kSigno = 9;
// The background: a colour no layer has, which the icon loader makes transparent (the bottom-right
// pixel's colour is an icon's transparent one).
constexpr uint8_t kFondo[3] = {255, 0, 255};

// The white signs, 9 x 9, by layer id of data/maps/osm.clay; another layer gets the dot.
struct TSigno {
    int32_t capa;
    const char* filas[kSigno];
};
constexpr TSigno kSignos[] = {
    {300,
     {"#.#.#...#", "#.#.#..##", "#.#.#..##", "#####..##", ".###...##", "..#....##", "..#.....#", "..#.....#",
      "..#.....#"}},  // food and drink: fork and knife
    {301,
     {"...###...", "..#...#..", "..#...#..", "#########", "#########", "#########", "#########", "#########",
      ".#######."}},  // shop: a bag
    {302,
     {"....#....", "....#....", ".........", "...##....", "....#....", "....#....", "....#....", "....#....",
      "...###..."}},  // tourism: information
    {303,
     {"....#....", "...###...", "..#####..", ".#######.", "..#####..", ".#######.", "#########", "....#....",
      "....#...."}},  // leisure: a tree
    {304,
     {"...###...", "...###...", "...###...", "#########", "#########", "#########", "...###...", "...###...",
      "...###..."}},  // health: a cross
    {305,
     {"....#....", "..#####..", "#########", "..#####..", "..#...#..", "..#...#..", "..#####..", "........#",
      "........#"}},  // education: a cap
    {306,
     {".#######.", "#########", "#.......#", "#.......#", "#########", "#########", "#.##.##.#", "#########",
      ".#.....#."}},  // transport: a bus
};
constexpr TSigno kPunto = {0,
                           {".........", "...###...", "..#####..", ".#######.", ".#######.", ".#######.",
                            "..#####..", "...###...", "........."}};

const TSigno& Signo(int32_t capa) {
    for (const TSigno& s : kSignos)
        if (s.capa == capa) return s;
    return kPunto;
}

void Pon_U16(std::string& b, uint32_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Pon_U32(std::string& b, uint32_t v) {
    Pon_U16(b, v & 0xFFFF);
    Pon_U16(b, v >> 16);
}

// A 24-bit bottom-up BMP of rgb (rows top first, 3 bytes a pixel).
std::string BMP(const uint8_t* rgb, int w, int h) {
    const int fila = (w * 3 + 3) & ~3;
    std::string b = "BM";
    Pon_U32(b, static_cast<uint32_t>(54 + fila * h));
    Pon_U32(b, 0);
    Pon_U32(b, 54);
    Pon_U32(b, 40);
    Pon_U32(b, static_cast<uint32_t>(w));
    Pon_U32(b, static_cast<uint32_t>(h));
    Pon_U16(b, 1);
    Pon_U16(b, 24);
    Pon_U32(b, 0);
    Pon_U32(b, static_cast<uint32_t>(fila * h));
    Pon_U32(b, 2835);
    Pon_U32(b, 2835);
    Pon_U32(b, 0);
    Pon_U32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgb + (size_t(y) * w + x) * 3;
            b.push_back(static_cast<char>(p[2]));
            b.push_back(static_cast<char>(p[1]));
            b.push_back(static_cast<char>(p[0]));
        }
        b.append(size_t(fila - w * 3), '\0');
    }
    return b;
}

// The icon of a category: the disc in the colour with a darker rim, the sign in white.
std::string Dibuja_Icono(const uint8_t color[3], const TSigno& signo) {
    uint8_t px[kLado * kLado * 3];
    const double c = (kLado - 1) / 2.0;
    for (int y = 0; y < kLado; ++y)
        for (int x = 0; x < kLado; ++x) {
            uint8_t* p = px + (y * kLado + x) * 3;
            const double r = std::hypot(x - c, y - c);
            const int sx = x - 3, sy = y - 3;
            const bool en_signo =
                sx >= 0 && sx < kSigno && sy >= 0 && sy < kSigno && signo.filas[sy][sx] == '#';
            for (int k = 0; k < 3; ++k)
                p[k] = r > c + 0.25 ? kFondo[k]
                       : r > c - 1  ? static_cast<uint8_t>(color[k] / 2)
                       : en_signo   ? 255
                                    : color[k];
        }
    return BMP(px, kLado, kLado);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Iconos_Osm() {
    std::vector<std::pair<std::string, std::string>> r;
    const char* texto = Texto_Capas_Osm();
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto, static_cast<int>(std::strlen(texto)));
    TCapasPolilineasMain l;
    l.Lee_Capas_Fichero(f, "");
    const std::string carpeta = std::string(kPaqueteIconosOsm) + "/";
    // The point layers lie under the POI categories' root: every level is walked.
    std::function<void(const TCapasPolilineas&)> recorre = [&](const TCapasPolilineas& lista) {
        for (int i = 0; i < lista.Num_Capas(); ++i) {
            const TCapaPolilineas* capa = lista.Capa(i);
            if (!capa) continue;
            if (capa->subcapas) recorre(*capa->subcapas);
            const std::string icono = capa->fichero_icono.c_str();
            if (icono.compare(0, carpeta.size(), carpeta) != 0 || icono.size() == carpeta.size()) continue;
            const TColorIG& c = capa->dia.Color_Linea;
            const uint8_t rgb[3] = {static_cast<uint8_t>(c.Red()), static_cast<uint8_t>(c.Green()),
                                    static_cast<uint8_t>(c.Blue())};
            r.emplace_back(icono.substr(carpeta.size()), Dibuja_Icono(rgb, Signo(capa->id)));
        }
    };
    recorre(l);
    return r;
}

bool Paquete_Iconos_Osm(time_t fecha, const std::string& temporal, std::vector<uint8_t>& bytes,
                        std::string& error) {
    bytes.clear();
    const auto iconos = Iconos_Osm();
    if (iconos.empty()) return true;
    // minizip writes files: the archive is made under the caller's temporary name and read back.
    const bool ok = Enzipa_Memoria(temporal.c_str(), iconos, fecha);
    std::ifstream in(temporal, std::ios::binary);
    if (ok && in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::remove(temporal.c_str());
    if (!ok || bytes.empty()) {
        error = "cannot write the icon pack under " + temporal;
        return false;
    }
    return true;
}
