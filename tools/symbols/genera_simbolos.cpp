// genera_simbolos OUTDIR: writes the default pictures of the program folder's "symbols" into OUTDIR:
// the six background pictures of "internal/" that a waypoint's icon stands on (square frames for
// the plain mode, pins for the pin mode; selected, under the pointer and at rest), drawn with the
// rasteriser and written as PNG with transparency, the waypoint icon pack "quorvgps.zip": one
// 24-bit BMP per named symbol of the symbol table, a coloured sign with the symbol's initial, and
// the course-point icon pack "garmin_edge.zip" ("0.bmp" to "15.bmp", by course-point type) and the
// moving-map symbol pack "movingmap.zip" (arrows, turned by the course when drawn), the no-fix mark
// "internal/error.png", the tunnel mouth "internal/tunnel.png" and the mobiles' 3D symbols "3D/TrianguloDNP_3.3di" and
// "3D/TrianguloDNP_3_GREEN.3di" in the model language.
// genera_simbolos --radares OUTDIR: writes the radar folder's default data: the radar icon "radar1"
// and the speed-limit signs "10" to "150" (24-bit BMP), the warning picture "radar3.png" and the
// warning sound "red_alert.wav" (a short tone, 16-bit PCM).
// genera_simbolos --sonidos SOUNDSDIR PROGRAMDIR: writes the tones that lie outside the voice pack's
// folder: "soundClick.wav", "soundMaxVelocityReached.wav" and the message boxes' alert
// "soundMessageBox.wav" in the sounds folder and the speed warning's "blip1.wav" in the program
// folder, short 16-bit PCM tones.
// The output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx.h"
#include "base/files/zip_utils.h"
#include "base/strings/dstring.h"
#include "elements/waypoints/iconos_garmin.h"
#include "graphics/colors/color_ig.h"
#include "graphics/dc/idc.h"
#include "graphics/pictures/png_escritura.h"
#include "graphics/raster/rasterizer_kvx.h"

namespace fs = std::filesystem;

namespace {

// The key colour that becomes transparent in the PNG pictures.
const TColorIG kClave(255, 0, 255);
constexpr int kLadoIcono = 24;

struct TLienzo {
    TDibIGrasterizable dib;
    IDC dc;
    TLienzo(int w, int h, const TColorIG& fondo) {
        dib.Crea(w, h);
        dc.BeginPaint(dib);
        dc.SetPen(fondo, 1, 0);
        dc.SetBrush(fondo);
        dc.Rectangle(TRectIG(0, 0, w, h));
    }
    ~TLienzo() { dc.EndPaint(); }
    int W() const { return dib.Width(); }
    int H() const { return dib.AHeight(); }
};

bool Escribe_PNG(const fs::path& fichero, TLienzo& l) {
    std::vector<uint8_t> fila(static_cast<size_t>(l.W()) * 4);
    const uint16_t clave = kClave.Col16bits();
    return Escribe_PNG_Filas(
        fichero.string().c_str(), l.W(), l.H(), true,
        [&](int y) {
            for (int x = 0; x < l.W(); ++x) {
                const TColorIG c = l.dc.GetPixel(TPointIG(x, y));
                uint8_t* p = &fila[static_cast<size_t>(x) * 4];
                p[0] = static_cast<uint8_t>(c.Red());
                p[1] = static_cast<uint8_t>(c.Green());
                p[2] = static_cast<uint8_t>(c.Blue());
                p[3] = c.Col16bits() == clave ? 0 : 255;
            }
            return fila.data();
        },
        nullptr);
}

void Pon_U16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Pon_U32(std::vector<uint8_t>& b, uint32_t v) {
    Pon_U16(b, v & 0xFFFF);
    Pon_U16(b, v >> 16);
}

// A 24-bit bottom-up BMP of the picture.
bool Escribe_BMP(const fs::path& fichero, TLienzo& l) {
    const int w = l.W(), h = l.H();
    const int fila = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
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
            const TColorIG c = l.dc.GetPixel(TPointIG(x, y));
            b.push_back(static_cast<uint8_t>(c.Blue()));
            b.push_back(static_cast<uint8_t>(c.Green()));
            b.push_back(static_cast<uint8_t>(c.Red()));
        }
        for (int k = w * 3; k < fila; ++k) b.push_back(0);
    }
    FILE* f = std::fopen(fichero.string().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

// The colour of a state: selected, under the pointer, at rest.
TColorIG Color_Estado(int estado) {
    switch (estado) {
        case 0:
            return TColorIG(255, 160, 0);
        case 1:
            return TColorIG(80, 160, 255);
        default:
            return TColorIG(96, 96, 96);
    }
}

// A square frame with a light inside, for the icon to sit in.
bool Fondo_Cuadrado(const fs::path& fichero, int estado) {
    TLienzo l(32, 32, kClave);
    const TColorIG c = Color_Estado(estado);
    l.dc.SetPen(c, 1, 0);
    l.dc.SetBrush(c);
    l.dc.Rectangle_Arrodonit(TRectIG(0, 0, 32, 32), 6);
    l.dc.SetPen(TColorIG(255, 255, 255), 1, 0);
    l.dc.SetBrush(TColorIG(255, 255, 255));
    l.dc.Rectangle_Arrodonit(TRectIG(3, 3, 29, 29), 4);
    return Escribe_PNG(fichero, l);
}

// A pin: a round head that holds the icon and a point that stands on the position.
bool Fondo_Pin(const fs::path& fichero, int estado) {
    TLienzo l(32, 44, kClave);
    const TColorIG c = Color_Estado(estado);
    l.dc.SetPen(c, 1, 0);
    l.dc.SetBrush(c);
    const TPointIG punta[3] = {{6, 24}, {26, 24}, {16, 43}};
    l.dc.Polygon(punta, 3, true);
    l.dc.Circle(16, 16, 15.5f);
    l.dc.SetPen(TColorIG(255, 255, 255), 1, 0);
    l.dc.SetBrush(TColorIG(255, 255, 255));
    l.dc.Circle(16, 16, 12.5f);
    return Escribe_PNG(fichero, l);
}

// A stable colour per name.
TColorIG Color_Nombre(const std::string& n) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : n) h = (h ^ ch) * 16777619u;
    return TColorIG(static_cast<int>(40 + h % 176), static_cast<int>(40 + (h >> 8) % 176),
                    static_cast<int>(40 + (h >> 16) % 176));
}

bool Icono_Simbolo(const fs::path& fichero, const std::string& nombre) {
    TLienzo l(kLadoIcono, kLadoIcono, TColorIG(255, 255, 255));
    const TColorIG c = Color_Nombre(nombre);
    l.dc.SetPen(TColorIG(0, 0, 0), 1, 0);
    l.dc.SetBrush(c);
    l.dc.Rectangle_Arrodonit(TRectIG(1, 1, kLadoIcono - 1, kLadoIcono - 1), 5);
    char inicial[2] = {nombre.empty() ? '?' : nombre[0], 0};
    l.dc.SetFont("Arial", 16, 0, 0, 0, 700, false, false, 0);
    l.dc.SetBkMode(1);
    l.dc.SetTextColor(c.MediaGris() < 128 ? TColorIG(255, 255, 255) : TColorIG(0, 0, 0));
    TRectIG r(0, 0, kLadoIcono, kLadoIcono);
    l.dc.DrawTextA(inicial, -1, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, 65001);
    return Escribe_BMP(fichero, l);
}

// A symbol name as a member name: a path separator would put it in a folder of its own.
std::string Nombre_Fichero(const std::string& nombre) {
    std::string s = nombre;
    for (char& ch : s)
        if (ch == '/' || ch == '\\' || ch == ':') ch = '_';
    return s;
}

// A moving-map symbol: an arrow pointing up (the symbol is turned by the course), coloured by the
// name ("green" or red), with one mark below its tip for walking and two for cycling. PNG pictures
// keep a transparent background; a BMP's background is its bottom-right colour, which the icon
// loader makes transparent.
bool Flecha_Movil(const fs::path& fichero, const std::string& nombre) {
    TLienzo l(32, 32, kClave);
    const TColorIG c = nombre.find("green") != std::string::npos ? TColorIG(0, 170, 0) : TColorIG(220, 0, 0);
    l.dc.SetPen(TColorIG(0, 0, 0), 1, 0);
    l.dc.SetBrush(c);
    const TPointIG flecha[4] = {{16, 1}, {29, 30}, {16, 23}, {3, 30}};
    l.dc.Polygon(flecha, 4, true);
    const int marcas = nombre.find("walk") != std::string::npos   ? 1
                       : nombre.find("bike") != std::string::npos ? 2
                                                                  : 0;
    l.dc.SetBrush(TColorIG(255, 255, 255));
    for (int i = 0; i < marcas; ++i) l.dc.Circle(16, 12 + 5 * i, 2.0f);
    return fichero.extension() == ".png" ? Escribe_PNG(fichero, l) : Escribe_BMP(fichero, l);
}

// The mark drawn over a mobile's symbol while it has no fix: a red ring crossed by a bar, on a
// transparent background.
bool Marca_Sin_Fijo(const fs::path& fichero) {
    TLienzo l(32, 32, kClave);
    l.dc.SetPen(TColorIG(220, 0, 0), 3, 0);
    l.dc.Circle(16, 16, 13.0f);
    l.dc.Line(TPointIG(7, 7), TPointIG(25, 25));
    return Escribe_PNG(fichero, l);
}

// A tunnel mouth seen from above, opening downwards (the painter turns it to face out of the
// tunnel): a dark arch with a lighter portal, on a transparent background.
bool Boca_Tunel(const fs::path& fichero) {
    TLienzo l(16, 16, kClave);
    l.dc.SetPen(TColorIG(60, 60, 60), 1, 0);
    l.dc.SetBrush(TColorIG(60, 60, 60));
    const TPointIG arco[8] = {{1, 15}, {1, 6}, {4, 2}, {8, 1}, {12, 2}, {15, 6}, {15, 15}, {1, 15}};
    l.dc.Polygon(arco, 8, true);
    l.dc.SetPen(TColorIG(200, 200, 200), 1, 0);
    l.dc.SetBrush(TColorIG(200, 200, 200));
    const TPointIG portal[6] = {{4, 15}, {4, 7}, {6, 5}, {10, 5}, {12, 7}, {12, 15}};
    l.dc.Polygon(portal, 6, true);
    return Escribe_PNG(fichero, l);
}

// A mobile's 3D symbol in the model language: a flat arrow one unit thick pointing along +x (the
// painting turns it by the course), its top face in the colour, its sides darker.
bool Modelo_Flecha(const fs::path& fichero, const TColorIG& c) {
    std::FILE* f = std::fopen(fichero.string().c_str(), "wb");
    if (!f) return false;
    const double contorno[4][2] = {{3, 0}, {-2, 2}, {-1, 0}, {-2, -2}};
    std::fprintf(f, "VERSION=1\r\nCOLOR=(%d,%d,%d)\r\n", c.Red(), c.Green(), c.Blue());
    std::fprintf(f, "TRIANGLE=[3,0,1]:[-2,2,1]:[-1,0,1]\r\nTRIANGLE=[3,0,1]:[-1,0,1]:[-2,-2,1]\r\n");
    std::fprintf(f, "COLOR=(%d,%d,%d)\r\n", c.Red() / 2, c.Green() / 2, c.Blue() / 2);
    for (int i = 0; i < 4; ++i) {
        const double* a = contorno[i];
        const double* b = contorno[(i + 1) % 4];
        std::fprintf(f, "QUAD=[%g,%g,0]:[%g,%g,0]:[%g,%g,1]:[%g,%g,1]\r\n", a[0], a[1], b[0], b[1], b[0],
                     b[1], a[0], a[1]);
    }
    return std::fclose(f) == 0;
}

// A picture of a pack written into a file: the member's file and its symbol name.
using FuncionIcono = bool (*)(const fs::path& fichero, const std::string& nombre);

// An icon pack OUTDIR/nombre.zip: for each member, the icon of its symbol name.
bool Paquete_Iconos(const fs::path& salida, const std::string& nombre,
                    const std::vector<std::pair<std::string, std::string>>& iconos,
                    FuncionIcono dibuja = Icono_Simbolo) {
    std::error_code ec;
    const fs::path temporal = salida / (nombre + ".tmp");
    fs::remove_all(temporal, ec);
    fs::create_directories(temporal, ec);
    Vector<DString> miembros, fuentes;
    for (const auto& [miembro, simbolo] : iconos) {
        const fs::path f = temporal / miembro;
        if (!dibuja(f, simbolo)) {
            std::fprintf(stderr, "genera_simbolos: cannot write %s\n", f.string().c_str());
            return false;
        }
        miembros.Anyade(DString(miembro.c_str()));
        fuentes.Anyade(DString(f.string().c_str()));
    }
    const fs::path zip = salida / (nombre + ".zip");
    fs::remove(zip, ec);
    const bool ok = Enzipa_Ficheros(zip.string().c_str(), miembros, fuentes);
    fs::remove_all(temporal, ec);
    if (!ok) std::fprintf(stderr, "genera_simbolos: cannot write %s\n", zip.string().c_str());
    return ok;
}

// A round traffic sign: a red ring around a white face with a text, or a camera body without one.
void Senyal(TLienzo& l, const char* texto) {
    const int w = l.W();
    l.dc.SetPen(TColorIG(200, 0, 0), 1, 0);
    l.dc.SetBrush(TColorIG(200, 0, 0));
    l.dc.Elipse(TRectIG(0, 0, w, w), true);
    l.dc.SetPen(TColorIG(255, 255, 255), 1, 0);
    l.dc.SetBrush(TColorIG(255, 255, 255));
    const int borde = w / 8 > 3 ? w / 8 : 3;
    l.dc.Elipse(TRectIG(borde, borde, w - borde, w - borde), true);
    if (texto) {
        l.dc.SetFont("Arial", std::strlen(texto) > 2 ? 11 : 14, 0, 0, 0, 700, false, false, 0);
        l.dc.SetBkMode(1);
        l.dc.SetTextColor(TColorIG(0, 0, 0));
        TRectIG rt(0, 0, w, w);
        l.dc.DrawTextA(texto, -1, rt, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, 65001);
        return;
    }
    l.dc.SetPen(TColorIG(0, 0, 0), 1, 0);
    l.dc.SetBrush(TColorIG(40, 40, 40));
    l.dc.Rectangle(TRectIG(w / 4, w * 3 / 8, w * 3 / 4, w * 5 / 8));
    l.dc.SetBrush(TColorIG(160, 160, 160));
    l.dc.Elipse(TRectIG(w * 2 / 5, w * 2 / 5, w * 3 / 5, w * 3 / 5), true);
}

// A mono 16-bit PCM tone: 8000 samples a second, a frequency and a length in milliseconds.
bool Escribe_Tono(const fs::path& fichero, int hz, int ms) {
    const uint32_t muestras = static_cast<uint32_t>(8 * ms);
    std::vector<uint8_t> b;
    for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
    Pon_U32(b, 36 + muestras * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    Pon_U32(b, 16);
    Pon_U16(b, 1);
    Pon_U16(b, 1);
    Pon_U32(b, 8000);
    Pon_U32(b, 16000);
    Pon_U16(b, 2);
    Pon_U16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    Pon_U32(b, muestras * 2);
    for (uint32_t i = 0; i < muestras; ++i) {
        const double v = std::sin(2.0 * 3.14159265358979323846 * hz * i / 8000.0) * 12000.0;
        Pon_U16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    FILE* f = std::fopen(fichero.string().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

int Radares(const fs::path& salida) {
    std::error_code ec;
    fs::create_directories(salida, ec);
    bool ok = true;
    {
        TLienzo l(kLadoIcono, kLadoIcono, TColorIG(255, 255, 255));
        Senyal(l, nullptr);
        ok = Escribe_BMP(salida / "radar1.bmp", l) && ok;
    }
    for (int v = 10; v <= 150; v += 10) {
        TLienzo l(kLadoIcono, kLadoIcono, TColorIG(255, 255, 255));
        const std::string t = std::to_string(v);
        Senyal(l, t.c_str());
        ok = Escribe_BMP(salida / (t + ".bmp"), l) && ok;
    }
    {
        TLienzo l(64, 64, kClave);
        Senyal(l, nullptr);
        ok = Escribe_PNG(salida / "radar3.png", l) && ok;
    }
    ok = Escribe_Tono(salida / "red_alert.wav", 880, 300) && ok;
    if (!ok) std::fprintf(stderr, "genera_simbolos: cannot write %s\n", salida.string().c_str());
    return ok ? 0 : 1;
}

int Sonidos(const fs::path& sonidos, const fs::path& programa) {
    std::error_code ec;
    fs::create_directories(sonidos, ec);
    fs::create_directories(programa, ec);
    // Only what lies outside "current": the voice pack's installation empties that folder, so the
    // tones played from it are members of the pack.
    const bool ok = Escribe_Tono(sonidos / "soundClick.wav", 2000, 30) &&
                    Escribe_Tono(sonidos / "soundMaxVelocityReached.wav", 1500, 350) &&
                    Escribe_Tono(sonidos / "soundMessageBox.wav", 1175, 220) &&
                    Escribe_Tono(programa / "blip1.wav", 1760, 90);
    if (!ok) std::fprintf(stderr, "genera_simbolos: cannot write %s\n", sonidos.string().c_str());
    return ok ? 0 : 1;
}

}  // namespace

// A splash picture: the skin's green, darker towards the foot, with a white position pin ringed by the
// receiver's signal, centred a little above the middle. Computed per pixel so the edges are smooth.
bool Splash(const fs::path& fichero, int w, int h) {
    TLienzo l(w, h, TColorIG(46, 125, 50));
    const double lado = std::min(w, h);
    const double cx = w / 2.0, cy = h * 0.44;
    const double r_cabeza = lado * 0.11, punta = lado * 0.20;  // the pin's head radius, tip below the centre
    auto mezcla = [](double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); };
    for (int y = 0; y < h; ++y) {
        const double t = static_cast<double>(y) / (h - 1);
        const double fr = mezcla(56, 22, t), fg = mezcla(142, 84, t), fb = mezcla(60, 30, t);
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy);
            double r = fr, g = fg, b = fb;
            // Three signal rings above the pin, fading outwards.
            for (int k = 1; k <= 3; ++k) {
                const double radio = r_cabeza * (1.3 + 0.75 * k), grosor = lado * 0.012;
                const double cubre = std::clamp(grosor / 2 + 0.5 - std::fabs(d - radio), 0.0, 1.0) *
                                     (dy < -r_cabeza * 0.2 ? 1.0 : 0.0) * (1.0 - 0.22 * k);
                r = mezcla(r, 200, cubre), g = mezcla(g, 230, cubre), b = mezcla(b, 201, cubre);
            }
            // The pin: a disc with a hole, drawn down to a point by two tangent edges.
            double dentro = std::clamp(r_cabeza + 0.5 - d, 0.0, 1.0);
            if (dy > 0 && dy < punta) {
                const double semi = r_cabeza * (1.0 - dy / punta);
                dentro = std::max(dentro, std::clamp(semi + 0.5 - std::fabs(dx), 0.0, 1.0));
            }
            dentro *= 1.0 - std::clamp(r_cabeza * 0.42 + 0.5 - d, 0.0, 1.0);
            r = mezcla(r, 255, dentro), g = mezcla(g, 255, dentro), b = mezcla(b, 255, dentro);
            l.dc.SetPixel(x, y, TColorIG(static_cast<int>(r + 0.5), static_cast<int>(g + 0.5), static_cast<int>(b + 0.5)));
        }
    }
    TFicheroKVX f;
    DString error;
    const bool ok = f.Abre(fichero.string().c_str(), ABRE_ESCRITURA | ABRE_BINARIO, &error) &&
                    l.dib.Guarda_CBMP(f, &error, nullptr);
    if (!f.CierraEx(ok, &error) || !ok) {
        std::fprintf(stderr, "genera_simbolos: cannot write %s: %s\n", fichero.string().c_str(), error.c_str());
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--radares") return Radares(fs::path(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--sonidos") return Sonidos(fs::path(argv[2]), fs::path(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: genera_simbolos OUTDIR | genera_simbolos --radares OUTDIR | genera_simbolos "
                     "--sonidos SOUNDSDIR PROGRAMDIR\n");
        return 2;
    }
    const fs::path salida(argv[1]);
    const fs::path internas = salida / "internal";
    std::error_code ec;
    fs::create_directories(internas, ec);
    static const char* const kEstados[3] = {"SELECTED", "OVER", "REPOSE"};
    for (int e = 0; e < 3; ++e) {
        if (!Fondo_Cuadrado(internas / (std::string("w_") + kEstados[e] + ".png"), e) ||
            !Fondo_Pin(internas / (std::string("wf_") + kEstados[e] + ".png"), e)) {
            std::fprintf(stderr, "genera_simbolos: cannot write %s\n", internas.string().c_str());
            return 1;
        }
    }

    // The splash pictures of portrait, square and landscape screens.
    if (!Splash(internas / "pageSplashNormal.cbmp", 480, 640) ||
        !Splash(internas / "pageSplashNormalSquare.cbmp", 480, 480) ||
        !Splash(internas / "pageSplashNormalLandscape.cbmp", 800, 480))
        return 1;

    // The waypoint icon pack: one icon per named symbol, under the symbol's name.
    std::vector<std::pair<std::string, std::string>> iconos;
    std::set<std::string> vistos;
    for (int i = 0; i < Num_Iconos_Garmin(); ++i) {
        const TEntradaIcono& e = Icono_Garmin(i);
        if (!e.nombre || !*e.nombre) continue;
        const std::string n = Nombre_Fichero(e.nombre) + ".bmp";
        if (vistos.insert(n).second) iconos.emplace_back(n, e.nombre);
    }
    // The course-point icons of training-centre courses: "0.bmp" to "15.bmp" by point type.
    std::vector<std::pair<std::string, std::string>> course;
    for (int i = 0; Nombre_Tipo_CoursePoint(i); ++i)
        course.emplace_back(std::to_string(i) + ".bmp", Nombre_Tipo_CoursePoint(i));
    if (!Paquete_Iconos(salida, "quorvgps", iconos) || !Paquete_Iconos(salida, "garmin_edge", course))
        return 1;
    // The moving-map symbols: the pictures the symbol settings name by default, and the arrow.
    std::vector<std::pair<std::string, std::string>> moviles;
    for (const char* n : {"A1_red_walk.png", "A1_red_bike.png", "A1_red.png", "A2_green.png", "arrow.bmp"})
        moviles.emplace_back(n, n);
    if (!Paquete_Iconos(salida, "movingmap", moviles, Flecha_Movil)) return 1;
    // The no-fix mark and the mobiles' 3D symbols (the own mobile's red, the replay's green).
    const fs::path modelos = salida / "3D";
    fs::create_directories(modelos, ec);
    if (!Marca_Sin_Fijo(internas / "error.png") || !Boca_Tunel(internas / "tunnel.png") ||
        !Modelo_Flecha(modelos / "TrianguloDNP_3.3di", TColorIG(220, 0, 0)) ||
        !Modelo_Flecha(modelos / "TrianguloDNP_3_GREEN.3di", TColorIG(0, 170, 0))) {
        std::fprintf(stderr, "genera_simbolos: cannot write the moving map's symbols in %s\n",
                     salida.string().c_str());
        return 1;
    }
    return 0;
}
