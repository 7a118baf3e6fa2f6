/*
 * Turns the satellite sentences of a GPS receiver into a list of satellites and draws it as a sky
 * chart, signal bars and a short status text. Lee_Satelites replaces the list on each call, from
 * either a $KVXSIRFGSV sentence or standard GSV and GSA ones, and sets the fix and dilution
 * values. Pinta then splits the area among three drawing methods that read this state. The object
 * is itself the bitmap behind the sky chart, loaded on first drawing.
 */
#include "comms/satelites/mapa_satelites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/services/servicios.h"
#include "base/strings/dstring.h"
#include "graphics/dc/idc.h"
#include "platform/draw/objetos.h"
#include "platform/files.h"

namespace {

const TColorIG kBlanco(255, 255, 255);
const TColorIG kNegro(0, 0, 0);
const TColorIG kAzul(0, 0, 160);
const TColorIG kVerde(0, 200, 0);
const TColorIG kCelda(199, 158, 243);

// The fields of one sentence: cut at its first CR or LF and at any later "$", split at ",".
std::vector<std::string> Campos(const char* texto) {
    std::string s(texto);
    const size_t fin = s.find_first_of("\r\n");
    if (fin != std::string::npos) s.resize(fin);
    // The search starts at 1 so that the sentence's own leading "$" is kept.
    const size_t dolar = s.find('$', 1);
    if (dolar != std::string::npos) s.resize(dolar);
    std::vector<std::string> r;
    size_t a = 0;
    // Empty fields are kept, since callers address fields by position: "a,,b" gives three. The
    // result has at least one field, even for empty text.
    for (;;) {
        const size_t c = s.find(',', a);
        r.push_back(s.substr(a, c == std::string::npos ? std::string::npos : c - a));
        if (c == std::string::npos) break;
        a = c + 1;
    }
    return r;
}

// The leading numbers of a field; a following "*HH" checksum stops them.
int Entero(const std::string& s) {
    return CDString(s.c_str()).atoi();
}
double Decimal(const std::string& s) {
    return Datof(s.c_str(), false);
}

int Compara_Numero(TInfoSatelite* a, TInfoSatelite* b, void*) {
    // Gives -1, 0 or 1 without a subtraction that could overflow.
    return (a->numero > b->numero) - (a->numero < b->numero);
}

DString Etiqueta(int numero) {
    char b[16];
    // Pads single digits, so 7 becomes "07" and 12 stays "12".
    std::snprintf(b, sizeof b, numero < 10 && numero >= 0 ? "0%d" : "%d", numero);
    return DString(b);
}

}  // namespace

TMapaSatelites::TMapaSatelites() = default;
TMapaSatelites::~TMapaSatelites() = default;

void TMapaSatelites::Lee_Satelites(const char* texto, bool fijo_, bool valido_, double dilucion) {
    fijo = fijo_;
    valido = valido_;
    // Invalid or null text is handled as empty text, so the list ends up empty.
    const std::string todo = valido_ && texto ? texto : "";
    satelites.Vacia();
    // This sentence takes precedence: if it is present, GSV and GSA are not read. Only this path
    // uses dilucion.
    const size_t sirf = todo.find("$KVXSIRFGSV");
    if (sirf != std::string::npos) {
        Lee_Satelites_Sirf_KVX(todo.c_str() + sirf, dilucion);
        return;
    }
    std::vector<std::string> sentencias;
    {
        // Without its leading "$" the text splits into pieces that start with the sentence name;
        // otherwise the first piece would be empty and would count as a sentence.
        const std::string s = !todo.empty() && todo[0] == '$' ? todo.substr(1) : todo;
        size_t a = 0;
        for (;;) {
            const size_t d = s.find('$', a);
            sentencias.push_back(s.substr(a, d == std::string::npos ? std::string::npos : d - a));
            if (d == std::string::npos) break;
            a = d + 1;
        }
    }
    if (sentencias.size() < 3) return;
    for (const std::string& s : sentencias) {
        if (s.compare(0, 5, "GPGSV") != 0) continue;
        const std::vector<std::string> c = Campos(s.c_str());
        if (c.size() < 8) continue;
        // Fields 0 to 3 are the header; then each satellite takes four: number, elevation, azimuth
        // and signal. A full sentence of 20 fields gives i = 4, 8, 12 and 16, and an incomplete
        // last group is dropped.
        for (size_t i = 4; i + 4 <= c.size(); i += 4) {
            auto* sat = new TInfoSatelite();
            sat->numero = Entero(c[i]);
            sat->elevacion = static_cast<float>(Decimal(c[i + 1]));
            sat->azimut = static_cast<float>(Decimal(c[i + 2]));
            // The signal is doubled and capped to serve as a percentage for the bars: 42 becomes
            // 84, and 55 becomes 100.
            sat->senyal = static_cast<float>(std::min(100.0, Decimal(c[i + 3]) * 2));
            satelites.Inserta(sat);
        }
    }
    // Elimina_Repetidos compares neighbours only, so the list must be sorted first.
    satelites.Ordena(0, satelites.Num_Elem() - 1, Compara_Numero);
    Elimina_Repetidos();
    const size_t gsa = todo.find("$GPGSA");
    if (gsa == std::string::npos) return;
    const std::vector<std::string> c = Campos(todo.c_str() + gsa);
    // A whole GSA sentence has 18 fields: name, mode, fix type, twelve satellite slots and three
    // dilutions.
    if (c.size() < 18) return;
    manual = c[1].compare(0, 1, "A") != 0;
    const int tipo = Entero(c[2]);
    // Fix type 1 means no fix, 2 a 2D fix and 3 a 3D fix. This overrides the value passed by the
    // caller.
    fijo = tipo > 1;
    es_3d = tipo == 3;
    pdop = Decimal(c[15]);
    hdop = Decimal(c[16]);
    vdop = Decimal(c[17]);
    // Marks the satellites used in the fix. It runs after the GSV pass because it looks them up in
    // the list; a number not found there is ignored.
    for (size_t i = 3; i <= 14; ++i) {
        if (c[i].empty()) continue;
        const int n = Entero(c[i]);
        for (int k = 0; k < satelites.Num_Elem(); ++k)
            if (satelites[k].numero == n) satelites[k].usado = 1;
    }
}

void TMapaSatelites::Lee_Satelites_Sirf_KVX(const char* texto, double dilucion) {
    const std::vector<std::string> c = Campos(texto);
    if (c.size() > 2) {
        // The declared count is limited to the groups of five really present: 14 fields hold (14 -
        // 3) / 5 = 2 groups, so a declared 12 reads two. The size test above keeps the unsigned
        // subtraction from wrapping.
        const int grupos = static_cast<int>((c.size() - 3) / 5);
        const int n = std::clamp(Entero(c[2]), 0, grupos);
        for (int g = 0; g < n; ++g) {
            const size_t i = 3 + static_cast<size_t>(g) * 5;
            const int numero = Entero(c[i]);
            if (numero <= 0) continue;
            auto* sat = new TInfoSatelite();
            sat->numero = numero;
            sat->elevacion = static_cast<float>(Decimal(c[i + 1]));
            sat->azimut = static_cast<float>(Decimal(c[i + 2]));
            // Taken as it comes, unlike the GSV signal, which is doubled.
            sat->senyal = static_cast<float>(Decimal(c[i + 3]));
            sat->usado = Entero(c[i + 4]) != 0;
            satelites.Inserta(sat);
        }
    }
    pdop = hdop = dilucion;
}

void TMapaSatelites::Elimina_Repetidos() {
    // Going backwards, a removal shifts only elements already visited. The first of each run of
    // equal numbers stays.
    for (int i = satelites.Num_Elem() - 1; i > 0; --i)
        if (satelites[i].numero == satelites[i - 1].numero) satelites.Elimina(i);
}

void TMapaSatelites::Pinta(IDC& dc, const TRectIG& r, bool) {
    dc.SetBrush(kBlanco);
    dc.SetPen(kBlanco, 1, plat::PS_SOLID);
    const int w = r.Width(), h = r.Height();
    // Only the size of r is used; the parts are placed from the origin. At 400 by 200 the text and
    // bars take x from 0 to 180 and the sky the rest. A square area uses the stacked layout.
    if (w > h) {
        Pintar_Visor_Valores(dc, TRectIG(0, 0, w / 2 - 20, 30));
        Pinta_Barras_Intensidad(dc, TRectIG(0, 30, w / 2 - 20, h));
        Pinta_Cielo_Satelites(dc, TRectIG(w / 2 - 20, 0, w, h));
    } else {
        Pintar_Visor_Valores(dc, TRectIG(0, h / 2, w, h / 2 + 30));
        Pinta_Barras_Intensidad(dc, TRectIG(0, h / 2 + 30, w, h));
        Pinta_Cielo_Satelites(dc, TRectIG(0, 0, w, h / 2));
    }
}

void TMapaSatelites::Pinta_Cielo_Satelites(IDC& dc, const TRectIG& r0) {
    dc.SetBrush(kBlanco);
    dc.SetPen(kBlanco, 1, plat::PS_SOLID);
    dc.Rectangle(r0);
    const TRectIG r(r0.left + 5, r0.top + 5, r0.right - 5, r0.bottom - 5);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int radio = std::min(r.Width(), r.Height()) / 2 - 7;
    if (radio <= 0) return;
    // The picture is read once. A failed read is remembered, so later paints do not go back to the
    // disk and draw the chart without it.
    if (!imagen_fallida && Es_Vacio()) {
        const std::string fichero = plat::Carpeta_Programa() + "/symbols/internal/satelites.bmp";
        if (!ReadFile_BMP(fichero.c_str(), nullptr, nullptr)) imagen_fallida = 1;
    }
    if (!Es_Vacio())
        dc.StretchDIBits(TRectIG(cx - radio, cy - radio, cx + radio, cy + radio), Rect(), *this, 0);
    dc.SetPen(kNegro, 1, plat::PS_DASH);
    // Distance from the centre falls linearly with elevation, so the inner circle is 45 degrees
    // and the outer one the horizon.
    dc.Circle(cx, cy, static_cast<float>(radio) / 2);
    dc.Circle(cx, cy, static_cast<float>(radio));
    dc.Line(cx - radio, cy, cx + radio, cy);
    dc.Line(cx, cy - radio, cx, cy + radio);

    dc.SetFont("Arial", -12, 0, 0, 0, 400, false, false, 0);
    dc.SetTextColor(kNegro);
    dc.SetBkColor(kBlanco);
    dc.SetBkMode(plat::FONDO_OPACO);
    const TSizeIG t = dc.GetTextExtent("N", 1, 0);
    dc.TextOut(cx - t.width / 2, cy - radio - t.height, "N", 0);
    dc.TextOut(cx - t.width / 2 + 2, cy + radio, "S", 0);
    dc.TextOut(cx - radio - t.width - 3, cy - t.height / 2, "W", 0);
    dc.TextOut(cx + radio + 1, cy - t.height / 2, "E", 0);

    dc.SetFont("Arial", -11, 0, 0, 0, 400, false, false, 0);
    for (int i = 0; i < satelites.Num_Elem(); ++i) {
        const TInfoSatelite& s = satelites[i];
        // Azimuth runs clockwise from north, the angle here counterclockwise from east. Azimuth 90
        // and elevation 45 with a radius of 88 give angle 0 and d = 44: halfway out to the east.
        // The sine is subtracted below because screen y grows downwards.
        const double angulo = (90.0 - s.azimut) * M_PI / 180.0;
        const double d = (90.0 - s.elevacion) * radio / 90.0;
        const int px = cx + static_cast<int>(std::lround(d * std::cos(angulo)));
        const int py = cy - static_cast<int>(std::lround(d * std::sin(angulo)));
        const DString e = Etiqueta(s.numero);
        const TSizeIG te = dc.GetTextExtent(e.c_str(), -1, 0);
        // A satellite with signal gets a white number on blue; one without gets plain black.
        if (s.senyal > 0) {
            dc.SetTextColor(kBlanco);
            dc.SetBkColor(kAzul);
            dc.SetBkMode(plat::FONDO_OPACO);
        } else {
            dc.SetTextColor(kNegro);
            dc.SetBkMode(plat::FONDO_TRANSPARENTE);
        }
        dc.TextOut(px + 3 - te.width / 2, py + 3 - te.height / 2, e.c_str(), 0);
    }
    dc.SetBkMode(plat::FONDO_TRANSPARENTE);
    dc.RestoreFont();
}

void TMapaSatelites::Pinta_Barras_Intensidad(IDC& dc, const TRectIG& r) {
    dc.SetBrush(kBlanco);
    dc.SetPen(kBlanco, 1, plat::PS_SOLID);
    dc.Rectangle(r);
    dc.SetFont("Arial", -11, 0, 0, 0, 400, false, false, 0);
    // Two rows of six cells; the 12 units taken from each row leave room for the number under the
    // bar.
    const int ancho = r.Width() / 6, fila = r.Height() / 2, alto = fila - 12;
    if (ancho <= 4 || alto <= 4) return;
    dc.SetBkMode(plat::FONDO_TRANSPARENTE);
    // All twelve cells are drawn, even those without a satellite. Satellites after the twelfth get
    // no bar but still appear in the sky chart.
    for (int k = 0; k < 12; ++k) {
        const int x = r.left + (k % 6) * ancho, y = r.top + (k / 6) * fila;
        const TRectIG celda(x + 2, y + 2, x + ancho - 2, y + alto - 2);
        dc.SetBrush(kCelda);
        dc.SetPen(kBlanco, 1, plat::PS_SOLID);
        dc.Rectangle(celda);
        if (k >= satelites.Num_Elem()) continue;
        const TInfoSatelite& s = satelites[k];
        dc.SetTextColor(kNegro);
        dc.TextOut(celda.left + 2, celda.bottom, Etiqueta(s.numero).c_str(), 0);
        // The signal is a percentage of alto: 84 with alto 50 gives a bar of 42.
        const int barra = static_cast<int>(alto * s.senyal / 100.0f);
        if (barra <= 0) continue;
        // Green marks satellites used in the fix, blue the others.
        dc.SetBrush(s.usado ? kVerde : kAzul);
        dc.SetPen(kAzul, 1, plat::PS_SOLID);
        dc.Rectangle(TRectIG(celda.left + 1, celda.bottom - barra, celda.right - 1, celda.bottom));
    }
    dc.RestoreFont();
}

void TMapaSatelites::Pintar_Visor_Valores(IDC& dc, const TRectIG& r) {
    dc.SetBrush(kBlanco);
    dc.SetPen(kBlanco, 1, plat::PS_SOLID);
    dc.Rectangle(r);
    DString texto;
    // Validity is tested first because fijo keeps the caller's value when the data are not valid.
    if (!valido) {
        texto = Texto_Idioma("MovingMap", 60);
    } else if (!fijo) {
        texto = Texto_Idioma("MovingMap", 61);
    } else {
        texto = Texto_Idioma("MovingMap", 62);
        texto += es_3d ? " 3D" : " 2D";
    }
    char b[32];
    std::snprintf(b, sizeof b, "\r\nPDOP=%.1f", pdop);
    texto += b;
    dc.SetFont("Arial", -11, 0, 0, 0, 400, false, false, 0);
    dc.SetTextColor(kNegro);
    dc.SetBkMode(plat::FONDO_TRANSPARENTE);
    TRectIG caja = r;
    dc.DrawTextA(texto.c_str(), caja, plat::DT_WORDBREAK, 0);
    dc.RestoreFont();
}
