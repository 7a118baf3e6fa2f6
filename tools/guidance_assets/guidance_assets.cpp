// The guidance pictures of the program folder's "symbols", drawn at build time:
//
//   guidance_assets SYMBOLSDIR LANES.txt
//
// writes "navigation.zip" and "navigation_night.zip" (one 48 x 48 manoeuvre icon per member, named
// as the guidance names them, without an extension), "icons_lanes.zip" (the lane arrows of the lane
// table, "li-" + code + ".bmp") and one "signpost" + NAME + ".bmp" per pictogram of the table. Every
// picture is a 24-bit BMP whose background is magenta, the colour the icon loader keys out. The
// output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/files/zip_utils.h"
#include "base/strings/dstring.h"

namespace fs = std::filesystem;

namespace {

// Draws pictures in memory from a few filled shapes, encodes them as BMP bytes and writes them to
// disk. main goes through the fixed icon names twice, once per theme, and then reads the lane
// table line by line; the drawing functions return a TLienzo, which BMP encodes and Escribe
// stores. Icons and lane pictures first go into a working folder below the output folder, from
// which Zip packs them, while pictograms go straight to the output folder. The flag ok carries a
// failure forward: once it is false nothing more is drawn, but the working folder is still
// removed.
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kMagenta = 0xFF00FF;

// A canvas of w x h pixels stored row by row from the top, each as 0xRRGGBB. It starts out all
// magenta, so whatever no shape covers stays background. Shapes overwrite what is below them
// without blending, so the order of the drawing calls decides what is seen.
struct TLienzo {
    int w, h;
    std::vector<uint32_t> px;
    TLienzo(int ancho, int alto) : w(ancho), h(alto), px(static_cast<size_t>(ancho) * alto, kMagenta) {}
    void Pon(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
    }
    // Tests the centre of each pixel, hence the + 0.5, against the shape's own condition. Rect
    // from 20 to 28 therefore covers the eight columns 20 to 27, whose centres are 20.5 to 27.5.
    // Parts of a shape beyond the canvas are simply never visited, so callers may draw past the
    // edge.
    template <class F>
    void Rellena(F&& dentro, uint32_t c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (dentro(x + 0.5, y + 0.5)) Pon(x, y, c);
    }
    void Disco(double cx, double cy, double r, uint32_t c) {
        Rellena([&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    // The radius r runs along the middle of the band: r = 9 with a thickness of 4 fills the
    // distances 7 to 11.
    void Anillo(double cx, double cy, double r, double grosor, uint32_t c) {
        Rellena(
            [&](double x, double y) {
                const double d = std::hypot(x - cx, y - cy);
                return d <= r + grosor / 2 && d >= r - grosor / 2;
            },
            c);
    }
    void Rect(double x0, double y0, double x1, double y1, uint32_t c) {
        Rellena([&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, c);
    }
    // A segment of the given width with round ends.
    void Linea(double x0, double y0, double x1, double y1, double ancho, uint32_t c) {
        Rellena(
            [&](double x, double y) {
                const double dx = x1 - x0, dy = y1 - y0;
                const double l2 = dx * dx + dy * dy;
                // t is the position along the segment of the point nearest to the pixel, 0 at the
                // start and 1 at the end. The clamp keeps it on the segment, which is what rounds
                // the ends. A segment of zero length would divide by zero, so it takes t = 0 and
                // becomes a disc.
                double t = l2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / l2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= ancho / 2;
            },
            c);
    }
    void Triangulo(double ax, double ay, double bx, double by, double cx, double cy, uint32_t c) {
        Rellena(
            [&](double x, double y) {
                auto lado = [](double px, double py, double qx, double qy, double x, double y) {
                    return (qx - px) * (y - py) - (qy - py) * (x - px);
                };
                // The sign tells on which side of an edge the pixel lies. Inside, the three signs
                // agree, and as both signs are accepted the corners may be given clockwise or
                // anticlockwise; the mirrored arrows rely on this.
                const double d1 = lado(ax, ay, bx, by, x, y), d2 = lado(bx, by, cx, cy, x, y),
                             d3 = lado(cx, cy, ax, ay, x, y);
                return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
            },
            c);
    }
};

// Builds the whole file in a string: a 14-byte file header, a 40-byte info header and the pixels,
// which therefore start at byte 54. Numbers are written byte by byte, low byte first, so the
// result does not depend on the machine's byte order. For a 48 x 48 icon the pixel data takes 144
// * 48 = 6912 bytes and the file 6966.
std::string BMP(const TLienzo& l) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 48 needs 144 and gets no padding.
    const int fila = (l.w * 3 + 3) & ~3;
    const uint32_t datos = static_cast<uint32_t>(fila) * l.h;
    std::string b;
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    b += "BM";
    le32(54 + datos);
    le32(0);
    le32(54);
    le32(40);
    le32(static_cast<uint32_t>(l.w));
    le32(static_cast<uint32_t>(l.h));
    le16(1);
    le16(24);
    le32(0);
    le32(datos);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    // A positive height in the header means that the rows are stored bottom-up, so the last one
    // goes first. Within a pixel the order is blue, green, red, which is the low byte of 0xRRGGBB
    // first.
    for (int y = l.h - 1; y >= 0; --y) {
        for (int x = 0; x < l.w; ++x) {
            const uint32_t c = l.px[static_cast<size_t>(y) * l.w + x];
            b += static_cast<char>(c & 0xFF);
            b += static_cast<char>((c >> 8) & 0xFF);
            b += static_cast<char>((c >> 16) & 0xFF);
        }
        b.append(static_cast<size_t>(fila - l.w * 3), '\0');
    }
    return b;
}

// The colours of one theme. borde is painted in the first, wider pass and flecha over it in the
// second; the other two are for the roads behind the arrow.
struct TTema {
    uint32_t flecha, borde, carretera, autopista;
};
const TTema kDia{0x1E3C8C, 0xFFFFFF, 0x808080, 0x1E5AC8};
const TTema kNoche{0xF0E68C, 0x202020, 0x606060, 0x4080E0};

// An arrow from the bottom middle up to the centre, then turned by the angle (degrees, positive to
// the right), with its head; drawn twice for an outline.
void Flecha(TLienzo& l, const TTema& t, double angulo, double x0 = 24, double largo = 14) {
    const double a = angulo * kPi / 180;
    const double cx = x0, cy = 24;
    // (ex, ey) is the end of the turned shaft and (hx, hy) the tip, 8 pixels further on; (px, py)
    // is half the base of the head, at right angles to the shaft. At 90 degrees with the default
    // sizes the shaft ends at (38, 24), the tip is at (46, 24) and the base runs from y = 16 to y
    // = 32.
    const double ex = cx + largo * std::sin(a), ey = cy - largo * std::cos(a);
    const double hx = ex + 8 * std::sin(a), hy = ey - 8 * std::cos(a);
    const double px = std::cos(a) * 8, py = std::sin(a) * 8;
    // The whole outline is drawn before any of the fill. Doing both passes shape by shape would
    // lay the outline of the second segment over the fill of the first. The extra width of 3
    // leaves a rim of 1.5 pixels on each side of the shaft.
    for (int pasada = 0; pasada < 2; ++pasada) {
        const uint32_t c = pasada ? t.flecha : t.borde;
        const double g = pasada ? 0 : 3;
        l.Linea(x0, 44, cx, cy, 7 + g, c);
        l.Linea(cx, cy, ex, ey, 7 + g, c);
        l.Triangulo(hx + std::sin(a) * g, hy - std::cos(a) * g, ex + px + std::cos(a) * g, ey + py + std::sin(a) * g,
                    ex - px - std::cos(a) * g, ey - py - std::sin(a) * g, c);
    }
}

// Draws the ring, the way in from below and a spoke with a head at the exit; the path around the
// ring is not traced. salida is in degrees, 0 straight on and positive to the right. izquierda
// mirrors the picture by negating it, which leaves exits at 0 and 180 where they were.
void Rotonda(TLienzo& l, const TTema& t, double salida, bool izquierda) {
    l.Anillo(24, 24, 9, 4, t.carretera);
    if (izquierda) salida = -salida;
    const double a = salida * kPi / 180;
    for (int pasada = 0; pasada < 2; ++pasada) {
        const uint32_t c = pasada ? t.flecha : t.borde;
        const double g = pasada ? 0 : 3;
        l.Linea(24, 46, 24, 33, 6 + g, c);
        const double ex = 24 + 9 * std::sin(a), ey = 24 - 9 * std::cos(a);
        const double fx = 24 + 16 * std::sin(a), fy = 24 - 16 * std::cos(a);
        l.Linea(ex, ey, fx, fy, 6 + g, c);
        const double px = std::cos(a) * 6, py = std::sin(a) * 6;
        const double hx = 24 + 23 * std::sin(a), hy = 24 - 23 * std::cos(a);
        l.Triangulo(hx, hy, fx + px, fy + py, fx - px, fy - py, c);
    }
}

// The side roads on one side, the arrow taking road n (1 to 3).
void Calles(TLienzo& l, const TTema& t, int n, bool derecha) {
    l.Rect(20, 2, 28, 46, t.carretera);
    const double s = derecha ? 1 : -1;
    for (int i = 1; i <= 3; ++i) l.Rect(derecha ? 28 : 8, 44 - 12 * i, derecha ? 40 : 20, 44 - 12 * i + 4, t.carretera);
    // The middle of side road n, counted from the bottom. Its band starts at 44 - 12 * n and is 4
    // high, so road 1 lies at y = 32 to 36 and the arrow turns at 34; road 3 turns at 10.
    const double y = 44 - 12 * n + 2;
    for (int pasada = 0; pasada < 2; ++pasada) {
        const uint32_t c = pasada ? t.flecha : t.borde;
        const double g = pasada ? 0 : 3;
        l.Linea(24, 46, 24, y, 5 + g, c);
        l.Linea(24, y, 24 + s * 10, y, 5 + g, c);
        l.Triangulo(24 + s * 18, y, 24 + s * 10, y - 6, 24 + s * 10, y + 6, c);
    }
}

// Chooses the drawing by name, and the first match wins. A name that matches nothing returns the
// blank magenta canvas without an error, so a new entry in kMiembros needs a branch here as well.
TLienzo Icono_Maniobra(const std::string& n, const TTema& t) {
    TLienzo l(48, 48);
    struct TGiro {
        const char* nombre;
        double angulo;
    };
    static const TGiro kGiros[] = {{"strait", 0},         {"right_light", 45},         {"right", 90},
                                   {"right_strong", 135}, {"left_light", -45},         {"left", -90},
                                   {"left_strong", -135}, {"continue_derecha", 20},    {"continue_izquierda", -20},
                                   {"tome_salida_derecha", 45}, {"tome_salida_izquierda", -45}};
    // Exact names are looked up before the prefix tests below. tome_salida_derecha and
    // tome_salida_izquierda depend on that: the "tome_" branch would otherwise draw them as a turn
    // into side road 3.
    for (const TGiro& g : kGiros)
        if (n == g.nombre) {
            Flecha(l, t, g.angulo);
            return l;
        }
    if (n == "right_lane" || n == "left_lane" || n == "permanezca_carril_derecho" || n == "permanezca_carril_izquierdo") {
        const bool derecha = n == "right_lane" || n == "permanezca_carril_derecho";
        for (int y = 4; y < 44; y += 10) l.Rect(23, y, 25, y + 5, t.carretera);
        const bool cambia = n == "right_lane" || n == "left_lane";
        // A lane change starts beside the dashed line and leans across it: right_lane starts at x
        // = 16 and turns 30 degrees to the right. Keeping the lane is a straight arrow on its own
        // side, at x = 34 for the right one and 14 for the left.
        Flecha(l, t, cambia ? (derecha ? 30 : -30) : 0, derecha ? (cambia ? 16 : 34) : (cambia ? 32 : 14), 12);
        return l;
    }
    if (n == "start" || n == "end" || n == "waypoint_default") {
        const uint32_t c = n == "start" ? 0x20A040 : (n == "end" ? 0xC82828 : 0xE0A020);
        l.Disco(24, 24, 20, t.borde);
        l.Disco(24, 24, 17, c);
        l.Rect(16, 12, 19, 38, 0xFFFFFF);
        l.Triangulo(19, 12, 34, 18, 19, 24, 0xFFFFFF);
        return l;
    }
    if (n.rfind("Roundpoint_", 0) == 0 || n == "Roundpoint2_L") {
        const std::string r = n.substr(n.find('_') + 1);
        // The size is tested first because r may be a single character such as "1"; size() - 2
        // would then wrap round and compare would throw out_of_range.
        const bool izq = r.size() > 2 && r.compare(r.size() - 2, 2, "_L") == 0;
        double salida = 0;
        // The digits go anticlockwise in steps of 45 degrees from the right: 1 gives 90, 3 gives 0
        // (straight on), 5 gives -90 and 8 gives -225, the same direction as 135.
        if (r.size() == 1 && r[0] >= '1' && r[0] <= '8')
            salida = 90 - 45 * (r[0] - '1');
        else if (r.rfind("right", 0) == 0)
            salida = 90;
        else if (r.rfind("left", 0) == 0)
            salida = -90;
        else if (r.rfind("Uturn", 0) == 0)
            salida = 180;
        Rotonda(l, t, salida, izq || n == "Roundpoint2_L");
        return l;
    }
    if (n == "enter_hw_right" || n == "right_hw_exit" || n == "left_hw_exit" || n == "follow_hw_right" ||
        n == "follow_hw_left") {
        // The motorway square goes down first, so that the arrow and its outline lie on top of it.
        l.Rect(4, 4, 44, 44, t.autopista);
        const double a = n == "enter_hw_right" ? 30 : n == "right_hw_exit" ? 45 : n == "left_hw_exit" ? -45
                         : n == "follow_hw_right"                           ? 15
                                                                            : -15;
        Flecha(l, t, a);
        return l;
    }
    if (n == "now_onroad" || n == "now_offroad") {
        l.Rect(4, 4, 44, 12, n == "now_onroad" ? t.carretera : 0x40A040);
        Flecha(l, t, 0);
        return l;
    }
    if (n.rfind("tome_", 0) == 0) {
        // A name without "primera" or "segunda" counts as the third road. This includes the ferry,
        // which returns before k is used.
        const int k = n.find("primera") != std::string::npos ? 1 : n.find("segunda") != std::string::npos ? 2 : 3;
        if (n == "tome_coja_ferry") {
            l.Rect(4, 30, 44, 44, t.autopista);
            l.Triangulo(8, 28, 40, 28, 32, 36, t.flecha);
            l.Rect(20, 14, 28, 28, t.flecha);
            return l;
        }
        Calles(l, t, k, n.find("derecha") != std::string::npos);
        return l;
    }
    return l;
}

// A lane's arrow on a transparent ground: the lanes control draws the turns of one lane over each
// other, so that a lane marked through and right shows both arrows. The lane to take is blue.
TLienzo Carril(int angulo, bool elegido) {
    TLienzo l(24, 32);
    const uint32_t color = elegido ? 0x1E5AC8u : 0x8C8C8Cu, borde = 0x202020u;
    const double a = angulo * kPi / 180;
    // Sharp turns bend higher up, at y = 12 instead of 16, which leaves room below the bend for a
    // head that points back down.
    const double cx = 12, cy = angulo == 180 || std::abs(angulo) > 100 ? 12 : 16;
    for (int pasada = 0; pasada < 2; ++pasada) {
        const uint32_t c = pasada ? color : borde;
        const double g = pasada ? 0 : 2;
        l.Linea(12, 30, cx, cy, 4 + g, c);
        // A U-turn cannot be drawn as one turned segment, since it would run back over its own
        // shaft. It goes up, across to x = 18 and down again, with the tip at y = 30 in the fill
        // pass; continue then skips the ordinary head.
        if (std::abs(angulo) >= 170) {
            l.Linea(cx, cy, 18, cy, 4 + g, c);
            l.Linea(18, cy, 18, 23, 4 + g, c);
            l.Triangulo(18, 30 + g, 12 - g, 22 - g / 2, 24 + g, 22 - g / 2, c);
            continue;
        }
        const double ex = cx + 4 * std::sin(a), ey = cy - 4 * std::cos(a);
        l.Linea(cx, cy, ex, ey, 4 + g, c);
        const double hx = ex + (5 + g) * std::sin(a), hy = ey - (5 + g) * std::cos(a);
        const double w = 4 + g;
        l.Triangulo(hx, hy, ex + w * std::cos(a), ey + w * std::sin(a), ex - w * std::cos(a),
                    ey - w * std::sin(a), c);
    }
    return l;
}

// The narrow mark between two lanes: a dashed lane line.
TLienzo Divisoria() {
    TLienzo l(4, 32);
    for (int y = 2; y < 30; y += 8) l.Rect(1, y, 2, y + 4, 0x8C8C8Cu);
    return l;
}

// The white square is painted first and the coloured one inside it, which leaves a white frame one
// pixel wide. An unknown forma gives the plain framed square. A colour of FF00FF would be taken
// for background.
TLienzo Pictograma(uint32_t color, const std::string& forma) {
    TLienzo l(16, 16);
    l.Rect(0, 0, 15, 15, 0xFFFFFF);
    l.Rect(1, 1, 14, 14, color);
    const uint32_t b = 0xFFFFFF;
    if (forma == "plane") {
        l.Linea(8, 3, 8, 13, 2, b);
        l.Linea(3, 8, 13, 8, 2, b);
        l.Linea(5, 12, 11, 12, 2, b);
    } else if (forma == "ship") {
        l.Triangulo(3, 9, 13, 9, 10, 12, b);
        l.Rect(7, 4, 9, 9, b);
    } else if (forma == "bed") {
        l.Rect(3, 9, 13, 11, b);
        l.Rect(3, 5, 4, 13, b);
        l.Disco(6.5, 7.5, 1.5, b);
    } else if (forma == "cross") {
        l.Rect(6, 3, 10, 13, b);
        l.Rect(3, 6, 13, 10, b);
    } else if (forma == "P") {
        l.Rect(5, 3, 7, 13, b);
        l.Anillo(8, 6, 2.5, 2, b);
    } else if (forma == "fuel") {
        l.Rect(4, 4, 10, 13, b);
        // The window is painted in the ground colour over the white pump, so it has to come after
        // it.
        l.Rect(5, 5, 9, 8, color);
        l.Linea(10, 6, 12, 8, 1.5, b);
        l.Linea(12, 8, 12, 12, 1.5, b);
    }
    return l;
}

// The folder must exist already, as a stream does not create one. If the file cannot be opened the
// stream stays in its failed state, the output does nothing and the result is false. Binary mode
// keeps bytes that look like line ends unchanged.
bool Escribe(const fs::path& p, const std::string& d) {
    std::ofstream f(p, std::ios::binary);
    f << d;
    return static_cast<bool>(f);
}

// The members of both navigation archives, in the order in which they are handed to Zip. The names
// serve as file names in the working folder and as member names.
const char* const kMiembros[] = {
    "strait", "right_light", "right", "right_strong", "right_lane", "left_light", "left", "left_strong",
    "left_lane", "start", "end", "Roundpoint_1", "Roundpoint_2", "Roundpoint_3", "Roundpoint_4", "Roundpoint_5",
    "Roundpoint_6", "Roundpoint_7", "Roundpoint_8", "Roundpoint_straight", "Roundpoint_right", "Roundpoint_left",
    "Roundpoint_Uturn", "Roundpoint_straight_L", "Roundpoint_right_L", "Roundpoint_left_L", "Roundpoint_Uturn_L",
    "enter_hw_right", "right_hw_exit", "left_hw_exit", "follow_hw_right", "follow_hw_left", "now_onroad",
    "now_offroad", "continue_derecha", "continue_izquierda", "permanezca_carril_izquierdo",
    "permanezca_carril_derecho", "tome_primera_derecha", "tome_segunda_derecha", "tome_tercera_derecha",
    "tome_primera_izquierda", "tome_segunda_izquierda", "tome_tercera_izquierda", "tome_salida_izquierda",
    "tome_salida_derecha", "tome_coja_ferry", "waypoint_default", "Roundpoint2_L"};

// m holds the names inside the archive and f the files to read, filled in step so that equal
// positions belong together. The archive is built under a temporary name in the same folder and
// renamed once it is complete, so a failed run does not leave a half-written file under the final
// name.
bool Zip(const fs::path& archivo, const fs::path& carpeta, const std::vector<std::string>& miembros) {
    Vector<DString> m, f;
    for (const std::string& n : miembros) {
        m.Anyade(DString(n.c_str()));
        f.Anyade(DString((carpeta / n).string().c_str()));
    }
    const fs::path temporal = archivo.string() + ".tmp";
    if (!Enzipa_Ficheros(temporal.string().c_str(), m, f)) return false;
    std::error_code ec;
    fs::rename(temporal, archivo, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: guidance_assets SYMBOLSDIR LANES.txt\n");
        return 2;
    }
    const fs::path salida = argv[1];
    std::error_code ec;
    // Errors from creating folders are not tested here; a missing folder shows up when Escribe
    // fails to open a file in it.
    fs::create_directories(salida, ec);
    const fs::path trabajo = salida / "_guidance_assets";
    fs::remove_all(trabajo, ec);
    bool ok = true;
    const std::vector<std::string> miembros(std::begin(kMiembros), std::end(kMiembros));
    for (int noche = 0; noche < 2 && ok; ++noche) {
        const fs::path d = trabajo / (noche ? "noche" : "dia");
        fs::create_directories(d, ec);
        // ok stands before the call so that the first failure stops the drawing and no later
        // success can hide it.
        for (const std::string& n : miembros) ok = ok && Escribe(d / n, BMP(Icono_Maniobra(n, noche ? kNoche : kDia)));
        ok = ok && Zip(salida / (noche ? "navigation_night.zip" : "navigation.zip"), d, miembros);
    }
    std::ifstream tabla(argv[2]);
    if (!tabla) ok = false;
    std::vector<std::string> carriles;
    const fs::path dc = trabajo / "carriles";
    fs::create_directories(dc, ec);
    // ok is tested before the next line is read, so a table that could not be opened or a failed
    // write ends the loop. Lines whose first word is none of the three kinds are passed over.
    for (std::string linea; ok && std::getline(tabla, linea);) {
        if (linea.empty() || linea[0] == '#') continue;
        std::istringstream s(linea);
        std::string tipo;
        s >> tipo;
        if (tipo == "lane") {
            std::string c;
            int angulo = 0;
            if (!(s >> c >> angulo) || c.size() != 1) {
                ok = false;
                break;
            }
            // A capital letter is the same arrow for the lane to take. It gets an "S" after the
            // small letter, so the two names differ by more than case: b gives li-b.bmp and B
            // gives li-bS.bmp. Dividers share the "li-" names, so a digit used for a divider must
            // not also be a lane code.
            const bool mayuscula = c[0] >= 'A' && c[0] <= 'Z';
            const std::string m =
                std::string("li-") + (mayuscula ? std::string(1, static_cast<char>(c[0] - 'A' + 'a')) + "S" : c) + ".bmp";
            ok = Escribe(dc / m, BMP(Carril(angulo, mayuscula)));
            carriles.push_back(m);
        } else if (tipo == "divider") {
            std::string c;
            if (!(s >> c) || c.size() != 1 || c[0] < '1' || c[0] > '9') {
                ok = false;
                break;
            }
            const std::string m = "li-" + c + ".bmp";
            ok = Escribe(dc / m, BMP(Divisoria()));
            carriles.push_back(m);
        } else if (tipo == "pictogram") {
            std::string nombre, color, forma;
            if (!(s >> nombre >> color >> forma)) {
                ok = false;
                break;
            }
            unsigned rgb = 0;
            // Reads at most six hexadecimal digits as RRGGBB, red first. A leading 0x would be
            // accepted but counts towards the six characters, so the table should give the bare
            // digits.
            if (std::sscanf(color.c_str(), "%6x", &rgb) != 1) {
                ok = false;
                break;
            }
            ok = Escribe(salida / ("signpost" + nombre + ".bmp"), BMP(Pictograma(rgb, forma)));
        }
    }
    // Sorting makes the order of the members independent of the order of the lines in the table.
    std::sort(carriles.begin(), carriles.end());
    ok = ok && Zip(salida / "icons_lanes.zip", dc, carriles);
    fs::remove_all(trabajo, ec);
    if (!ok) std::fprintf(stderr, "guidance_assets: cannot write into %s\n", salida.string().c_str());
    // Failures while drawing, reading the table or packing all end with 1; 2 is kept for a wrong
    // number of arguments.
    return ok ? 0 : 1;
}
