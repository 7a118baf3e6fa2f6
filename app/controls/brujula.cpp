/*
 * Draws the heading from field 47 in one of three styles and repaints itself from a timer. Load
 * fetches the skin pictures; Paint reads the heading, picks a style from the control's size and
 * the pictures found, and hands the negated angle to one of the Pinta_ methods. Those methods use
 * their main pictures without a null test, so they rely on the choice made in Paint. Paint also
 * records the drawn heading in rumbo_ and clears ticks_, and OnTimer weighs both to decide on the
 * next repaint.
 */
#include "app/controls/brujula.h"

#include <cmath>

#include "graphics/bitmaps/dib_ig.h"
#include "graphics/dc/idc.h"
#include "ui/elements/page/page.h"
#include "ui/engine/elements/element_records.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGrado = 0.017453293005625408f;  // single-precision pi over 180

float Normaliza(float a) {
    if (a < -kPi) a += 2 * kPi;
    if (a > kPi) a -= 2 * kPi;
    return a;
}

// A size larger than the rectangle is not clipped: it sticks out about equally on both sides,
// which is why Pinta_Rosa shrinks its sizes before the call.
TRectIG Centrado(const TRectIG& en, int w, int h) {
    const int l = en.left + en.Width() / 2 - w / 2, t = en.top + en.Height() / 2 - h / 2;
    return TRectIG(l, t, l + w, t + h);
}

}  // namespace

TUserControlCompass::TUserControlCompass(TZelnorApp& app) : TUserControlApp(app, "usercontrol/usercontrolCompass") {
    font.size = 18;
    font.bold = true;
    // OnTimer multiplies its tick count by this interval to get the age of the last paint.
    timerInterval = 50;
}

void TUserControlCompass::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                               TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    TPDAUIEngineElementUserControl::Load(e, p, padre, nodo, flujo);
    // Bitmap_Skin returns null for a picture it cannot find; the null pointers then steer the
    // choice of style in Paint.
    rosa_ = Bitmap_Skin("commonCompas");
    cinta_ = Bitmap_Skin("commonCompas2Background");
    cinta_encima_ = Bitmap_Skin("commonCompas2Foreground");
    cinta_encima_ancha_ = Bitmap_Skin("commonCompas2Foreground2");
    flecha_ = Bitmap_Skin("commonCompasArrow1");
    flecha2_ = Bitmap_Skin("commonCompasArrow2");
    esfera_ = Bitmap_Skin("commonCompas3Background");
    aguja_ = Bitmap_Skin("commonCompas3Foreground");
}

void TUserControlCompass::Paint(IDC& dc, int x, int y) {
    TPDAUIEngineElementBox::Paint(dc, x, y);
    const TRectIG c = Contenido(x, y);
    const double h = Campo(47).AsDouble();
    // Cut to whole degrees just as OnTimer cuts its own reading, so the two compare like with
    // like.
    rumbo_ = static_cast<int>(h);
    ticks_ = 0;
    // Negative because the card turns against the vehicle: at heading 90 the rose turns a quarter
    // to the left and E comes to the top.
    const float a = -(static_cast<float>(h) * kGrado);
    const float s = GetPDAUIEngineSkinSettings()->scale;
    // Tried from the largest style to the smallest, with a missing picture falling through to the
    // next. At scale 1 a height of 80 gives the rose, 50 gives the dial, and 30 gives the tape if
    // the control is 200 wide but the dial if it is only 80 wide.
    if (static_cast<float>(height) > 64 * s && rosa_) {
        estilo_ = kRosa;
        Pinta_Rosa(dc, c, x, y, a);
    } else if (esfera_ && aguja_ && (static_cast<float>(height) > 37 * s || static_cast<float>(width) < 100 * s)) {
        estilo_ = kEsfera;
        Pinta_Esfera(dc, c, a);
    } else {
        estilo_ = cinta_ ? kCinta : kNinguno;
        if (cinta_) Pinta_Cinta(dc, c, a);
    }
}

void TUserControlCompass::Pinta_Rosa(IDC& dc, const TRectIG& contenido, int x, int y, float a) {
    a = Normaliza(a);
    const float s = GetPDAUIEngineSkinSettings()->scale;
    int rw = static_cast<int>(static_cast<float>(rosa_->Width()) * s);
    int rh = static_cast<int>(static_cast<float>(rosa_->AHeight()) * s);
    const int m = static_cast<int>(2 * s);
    const TRectIG c(contenido.left + m, contenido.top + m, contenido.right - m, contenido.bottom - m);
    // Either limit sets both sides, so a rose that has to shrink becomes a square. A 100 by 100
    // rose in a space 60 wide and 80 high goes to 80 by 80 and then to 60 by 60.
    if (c.Height() < rh) rw = rh = c.Height();
    if (c.Width() < rw) rw = rh = c.Width();
    const TRectIG elemento(x + left, y + top, x + left + width, y + top + height);
    // The content box limits the size, but the centre is that of the whole element, so unequal
    // paddings do not push the rose off the middle.
    const TRectIG r = Centrado(elemento, rw, rh);
    TPDAUIEngineFontSpec letra = font;
    // Distance from the centre to the middle of a letter, half a letter in from the rose's edge.
    int radio = std::min(rw, rh) / 2 - font.size / 2;
    TPointIG centro(r.left + rw / 2, r.top + rh / 2);
    // A small rose gets smaller letters set slightly further out. With a 64 pixel rose and font
    // size 18 the radius is 32 - 9 = 23, so the letters drop to size 12 and the radius grows to
    // 27. The change is made on the copy letra, whose stock font is dropped before a font of the
    // new size is created.
    if (radio < 25) {
        letra.size = font.size - 6;
        letra.stockFont = nullptr;
        letra.stockFontIndex = -1;
        letra.CreateFont(nullptr);
        radio += 4;
    } else {
        centro.y += 1;
    }
    tam_letras_ = letra.size;
    Pinta_Girado(dc, *rosa_, r, a, true);
    if (!engine) return;
    // Screen y grows downwards, so minus a quarter turn points up: N is at the top when a is 0.
    // The third value is the slot in letras_, which runs N, E, S, W, unlike this table. N must
    // stay first, since the border it switches on in letra applies to the letters after it.
    const struct {
        const char* t;
        float angulo;
        int indice;
    } letras[] = {{"N", a - kPi / 2, 0}, {"W", a - kPi, 3}, {"E", a, 1}, {"S", a + kPi / 2, 2}};
    for (const auto& l : letras) {
        const int px = static_cast<int>(centro.x + radio * std::cos(static_cast<double>(l.angulo)));
        const int py = static_cast<int>(centro.y + radio * std::sin(static_cast<double>(l.angulo)));
        letras_[l.indice] = TPointIG(px, py);
        const DString t(l.t);
        const TSizeIG tam = engine->MeasureText(t, letra, 100, 0);
        TRectIG caja(px - tam.width / 2, py - letra.size / 2, px - tam.width / 2 + tam.width, py - letra.size / 2 + tam.height);
        if (l.indice == 0) {
            // N is drawn twice at the same place, first with a border and then without one in a
            // second colour on top, so the first pass stays visible as an outline.
            letra.bordered = true;
            engine->DrawText(dc, t, caja, letra, 0, 1, TColorIG(0xFFFFFF));
            letra.bordered = false;
            engine->DrawText(dc, t, caja, letra, 0, 1, TColorIG(0x0000FF));
            // From here on the letters, and the control's font, stay bordered.
            letra.bordered = true;
            font.bordered = true;
        } else {
            engine->DrawText(dc, t, caja, letra, 0, 1, foregrounds[kEstadoNormal]);
        }
    }
    if (!flecha_) return;
    int fw = static_cast<int>(static_cast<float>(flecha_->Width()) * s);
    int fh = static_cast<int>(static_cast<float>(flecha_->AHeight()) * s);
    if (contenido.Height() < fh) fw = fh = contenido.Height();
    const double objetivo = Campo(313).AsDouble();
    // A value below -360 means no arrow. The angle keeps its sign, unlike the heading's, and the
    // arrow is not turned together with the rose.
    if (objetivo >= -360.0)
        Pinta_Girado(dc, *flecha_, Centrado(elemento, fw, fh), static_cast<float>(objetivo * 3.14159265358979 / 180.0),
                     false);
}

void TUserControlCompass::Pinta_Esfera(IDC& dc, const TRectIG& c, float a) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    TRectIG r = Centrado(c, static_cast<int>(static_cast<float>(esfera_->Width()) * s),
                         static_cast<int>(static_cast<float>(esfera_->AHeight()) * s));
    const int exceso = r.Height() - c.Height();
    if (exceso > 0) r = TRectIG(r.left + exceso, r.top + exceso, r.right - exceso, r.bottom - exceso);
    PintaBitmapSkin(dc, r, TRectIG(0, 0, esfera_->Width(), esfera_->AHeight()), *esfera_);
    // The needle shares the dial's rectangle, so it turns about the dial's centre whatever size
    // the dial ended up with.
    Pinta_Girado(dc, *aguja_, r, a, true);
}

void TUserControlCompass::Pinta_Cinta(IDC& dc, const TRectIG& c, float a) {
    const float s = GetPDAUIEngineSkinSettings()->scale;
    // The tape picture is read as 360 by 32 pixels, one column per degree, so a scaled width of
    // 360 shows exactly one full turn.
    const int tw = static_cast<int>(360 * s), th = static_cast<int>(32 * s);
    const int arriba = c.top + static_cast<int>((static_cast<float>(c.Height()) - static_cast<float>(cinta_->AHeight()) * s) * 0.5f);
    const int izquierda = c.left + (c.Width() - tw) / 2;
    TRectIG ventana(izquierda, arriba, izquierda + tw, arriba + static_cast<int>(static_cast<float>(c.bottom - arriba) * s));
    if (ventana.left < c.left) ventana.left = c.left;
    if (ventana.right > c.right) ventana.right = c.right;
    a = Normaliza(a);
    // The factor is 1 / (2 pi), so a full turn equals one tape width. At scale 1 and heading 90, a
    // is -pi/2 and the tape moves 90 pixels left, which brings column 270 to the middle; at
    // heading 0 it is column 180.
    int l = izquierda + static_cast<int>(static_cast<float>(tw) * a * 0.15915494f);
    int r = l + tw;
    cinta_izq_ = l;
    int sl = 0, sr = 360;
    // What is cut off the destination is also cut off the source, divided by the scale, so the
    // visible part is not squeezed.
    if (l < ventana.left) {
        sl += static_cast<int>(static_cast<float>(ventana.left - l) / s);
        l = ventana.left;
    }
    if (r > ventana.right) {
        sr -= static_cast<int>(static_cast<float>(r - ventana.right) / s);
        r = ventana.right;
    }
    if (r > l && sr > sl) PintaBitmapSkin(dc, TRectIG(l, arriba, r, arriba + th), TRectIG(sl, 0, sr, 32), *cinta_);
    // The gap on the right continues with the tape's first columns. At heading 90, scale 1 and a
    // full window, the main piece shows columns 90 to 360 and this one adds 0 to 90 in the last 90
    // pixels.
    if (r < ventana.right) {
        const int hueco = ventana.right - r;
        const int fuente = static_cast<int>(static_cast<float>(hueco) / s);
        if (fuente > 0)
            PintaBitmapSkin(dc, TRectIG(r, arriba, ventana.right, arriba + th), TRectIG(0, 0, fuente, 32), *cinta_);
    }
    // The mirror case, for a tape moved right: the gap takes the tape's last columns. At heading
    // 270 the shift is +90 and columns 270 to 360 fill it.
    if (l > ventana.left) {
        const int hueco = l - ventana.left;
        // Above scale 1 a gap of a pixel or so can come to zero source columns; it is then left
        // unpainted.
        const int fuente = static_cast<int>(static_cast<float>(hueco) / s);
        if (fuente > 0)
            PintaBitmapSkin(dc, TRectIG(ventana.left, arriba, l, arriba + th), TRectIG(360 - fuente, 0, 360, 32),
                            *cinta_);
    }
    const int medio = ventana.left + ventana.Width() / 2;
    if (cinta_encima_)
        PintaBitmapSkin(dc, TRectIG(medio - tw / 2, ventana.top, medio - tw / 2 + tw, ventana.top + th),
                        TRectIG(0, 0, 360, 32), *cinta_encima_);
    if (cinta_encima_ancha_ && c.Width() > tw) {
        const int m = c.left + c.Width() / 2;
        PintaBitmapSkin(dc, TRectIG(m - tw / 2, arriba + 1, m - tw / 2 + tw, c.bottom), TRectIG(0, 0, 360, 32),
                        *cinta_encima_ancha_);
    }
}

void TUserControlCompass::OnTimer() {
    // Ticks are not counted while another page is on top.
    if (!engine || engine->TopPage() != GetPage()) return;
    const int h = static_cast<int>(Campo(47).AsDouble());
    ++ticks_;
    // The difference is a plain one, so crossing north, say from 359 to 0, counts as 359 degrees
    // and repaints at once. At a 50 ms interval the fifteenth tick gives 750, which is not above
    // the limit, so an unchanged heading is repainted on the sixteenth.
    if (std::abs(h - rumbo_) > 5 || static_cast<unsigned>(ticks_) * timerInterval > 750) Invalidate();
}
