/*
 * Turns the lane string of field 364 into a row of pictures inside a box. Paint checks the
 * distance in field 300, shortens the string with Corta_Carriles, sizes the box with
 * Ancho_Carriles and then draws one picture per character. Both the measuring and the drawing work
 * on runs of wide or narrow characters as told apart by Carril_Estrecho, so a change to that test
 * moves both. Paint records in contenido_ whether lanes were drawn, and HitTest lets clicks
 * through on that basis.
 */
#include "app/controls/carriles.h"

#include <algorithm>

#include "app/shell/zelnor_app.h"
#include "settings/config/config.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

bool Es_Digito(char c) { return c >= '0' && c <= '9'; }
bool Es_Mayuscula(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// The digit 0 is not narrow: it counts as a lane here, although Es_Digito accepts it.
bool Carril_Estrecho(char c) { return (c >= '1' && c <= '9') || c == '(' || c == ')'; }

std::string Corta_Carriles(std::string t) {
    if (!t.empty() && t[0] == '#') t.erase(0, 1);
    const int n = static_cast<int>(t.size());
    if (n <= 10) return t;
    int primero = -1, ultimo = -1;
    for (int i = 0; i < n; ++i) {
        // True on the first character of a run of lanes. Only that character's case is looked at,
        // so a capital further inside a run does not mark the run as one to take.
        const bool inicio = i == 0 ? !Es_Digito(t[0]) : Carril_Estrecho(t[i - 1]) && !Carril_Estrecho(t[i]);
        if (!inicio || !Es_Mayuscula(t[i])) continue;
        if (primero < 0) primero = i;
        ultimo = i;
    }
    if (primero < 0) return t;
    // Only one end is cut, the one with more to spare, and the lanes to take stay in. With
    // "A1b1c1d1e1f1" both positions are 0, the cut falls at index 7 and "A1b1c1d)" remains.
    if (primero < n - ultimo) {
        // The lower bound of 7 keeps at least eight characters, so some neighbouring lanes stay
        // visible when the lanes to take are at the far left.
        const int c = std::max(ultimo + 1, 7);
        if (c < n) {
            t[static_cast<size_t>(c)] = ')';
            t.resize(static_cast<size_t>(c) + 1);
        }
    } else {
        // Keeps up to three characters before the first lane to take, the bracket included.
        // "a1b1c1d1E1f1" has its capital at 8, so p is 5 and "(d1E1f1" remains.
        const int p = primero - 3;
        if (p > 0) {
            t[static_cast<size_t>(p)] = '(';
            t.erase(0, static_cast<size_t>(p));
        }
    }
    return t;
}

int Ancho_Carriles(const std::string& t, int ancho, int estrecho) {
    int total = 0;
    // Only the start of a run adds width: with 32 and 4, "aB1c" has the runs aB, 1 and c and
    // measures 68.
    for (size_t i = 0; i < t.size(); ++i)
        if (i == 0 || Carril_Estrecho(t[i]) != Carril_Estrecho(t[i - 1])) total += Carril_Estrecho(t[i]) ? estrecho : ancho;
    return total;
}

TUserControlLanes::TUserControlLanes(TZelnorApp& app) : TUserControlApp(app, "usercontrol/usercontrolLanes") {}

TPDAUIEngineElement* TUserControlLanes::HitTest(int x, int y) {
    return contenido_ ? TPDAUIEngineElementBox::HitTest(x, y) : nullptr;
}

void TUserControlLanes::Paint(IDC& dc, int x, int y) {
    if (TConfig* c = Config(); c && !c->Draw_Lane_Info.GetValor()) return;
    const float s = GetPDAUIEngineSkinSettings()->scale;
    TValCampo distancia;
    if (!App().Engine().Val_Campo(300, distancia, true, false)) distancia.valor = -1;
    // Written as a negated range so that a NaN distance also ends here, as does the -1 set when
    // the field cannot be read.
    if (!(distancia.AsDouble() >= 0.0001 && distancia.AsDouble() <= 1000)) {
        contenido_ = false;
        return;
    }
    TValCampo carriles;
    if (!App().Engine().Val_Campo(364, carriles, false, false) || carriles.texto.IsEmpty()) {
        contenido_ = false;
        return;
    }
    const int minimo = static_cast<int>(40 * s);
    if (height < minimo) height = minimo;
    const std::string t = Corta_Carriles(carriles.texto.c_str());
    const int w = static_cast<int>(32 * s), v = static_cast<int>(4 * s);
    const int total = Ancho_Carriles(t, w, v);
    const TRectIG caja(x + left, y + top, x + left + total + static_cast<int>(8 * s), y + top + height);
    const int b = borders[kEstadoNormal].width;
    backgrounds[kEstadoNormal].Paint(dc, TRectIG(caja.left + b, caja.top + b, caja.right - b, caja.bottom - b));
    borders[kEstadoNormal].Paint(dc, caja);
    height = w;
    int px = caja.left + b + padding.left;
    const int py = caja.top + b + padding.top + static_cast<int>(4 * s);
    int ancho_previo = 0;
    bool hay_previo = false, estrecho_previo = false;
    for (const char c : t) {
        // The cast through unsigned char keeps a character above 127 from turning into a huge code
        // by sign extension.
        TDibIG* d = App().Engine().Dib_Carril(static_cast<char16_t>(static_cast<unsigned char>(c)));
        if (!d) continue;
        const int bw = static_cast<int>(static_cast<float>(d->Width()) * s);
        const int bh = static_cast<int>(static_cast<float>(d->AHeight()) * s);
        const bool estrecho = Carril_Estrecho(c);
        // The position moves on only when the kind changes, so the pictures of one run are drawn
        // over each other and together form one lane. The step is the width of the run's last
        // picture.
        if (hay_previo && estrecho != estrecho_previo) px += ancho_previo;
        dc.StretchDIBits_Transparent(TRectIG(px, py, px + bw, py + bh), TRectIG(0, 0, d->Width(), d->AHeight()), *d,
                                     nullptr);
        hay_previo = true;
        estrecho_previo = estrecho;
        ancho_previo = bw;
    }
    ancho_caja_ = caja.Width();
    contenido_ = true;
}
