/*
 * Measures text with invented metrics, so that the size of a laid-out text can be worked out by
 * hand. The three text calls convert their string to UTF-16 and pass it to Layout, which runs the
 * Layout_Texto walk over a glyph source of constant advance. Layout leaves its result in texto and
 * lineas, so these belong to the latest call that reached it and must be read before the next one.
 */
#include "ui/harness/renderer_fijo.h"

namespace {

class TGlifosFijos : public TLayoutGlifos {
  public:
    TGlifosFijos(int avance, int alto, const std::u16string& sin) : avance_(avance), alto_(alto), sin_(sin) {}
    bool Glifo(char16_t c, int& avance, int& desborde, int& izquierda) override {
        if (sin_.find(c) != std::u16string::npos) return false;
        avance = desborde = avance_;
        izquierda = 0;
        return true;
    }
    int AltoLinea() override { return alto_; }
    int AnchoAusente() override { return alto_ / 2; }
    int AnchoPuntos() override { return 3 * avance_; }

  private:
    int avance_, alto_;
    // A reference, not a copy: the string must outlive this object, as the renderer's member does
    // during Layout.
    const std::u16string& sin_;
};

}  // namespace

TRendererFijo::TRendererFijo(const char* cara, int avance, std::u16string sin_glifo)
    : avance_(avance), sin_glifo_(std::move(sin_glifo)) {
    faceName = cara;
    loaded = true;
}

TSizeIG TRendererFijo::Layout(const TPDAUIEngineFontSpec& spec, const std::u16string& t, int ancho, int flags,
                              int limite) {
    DUString u(static_cast<int>(t.size()) + 1);
    for (size_t i = 0; i < t.size(); ++i) u.data()[i] = t[i];
    u.data()[t.size()] = 0;
    TGlifosFijos g(avance_, spec.size, sin_glifo_);
    TParametrosLayout p;
    p.flags = flags;
    p.ancho_max = ancho;
    p.limite = limite;
    p.relleno_puntos = spec.ellipsisPadding;
    p.rtl = TPDAUIEngineFontManager::RTL();
    lineas.Vacia();
    // The walk works on u, and texto is read back from u afterwards, so it holds what the walk
    // left there.
    const TSizeIG s = Layout_Texto(u, p, g, &lineas);
    texto.assign(u.c_str(), size_t(u.strlen()));
    return s;
}

TSizeIG TRendererFijo::MeasureText(const TPDAUIEngineFontSpec& spec, const DString& t, int ancho, int flags) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return TSizeIG(0, 0);
    DUString u(t.c_str(), -1, t.GetCodepage());
    return Layout(spec, std::u16string(u.c_str(), size_t(u.strlen())), ancho, flags, -1);
}

int TRendererFijo::MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& t, const TRectIG& r, int flags,
                                     int limite) {
    ++ajustes;
    // The check on the size also keeps the division by spec.size below from dividing by zero.
    if (!TPDAUIEngineFontManager::Dibujable(spec) || spec.size <= 0) return spec.size;
    // Glyphs advance the same at every size, so the lines the text takes fix the size: as tall as
    // the rectangle shares among them.
    DUString u(t.c_str(), -1, t.GetCodepage());
    const TSizeIG s = Layout(spec, std::u16string(u.c_str(), size_t(u.strlen())), r.right - r.left, flags, limite);
    // At size 10, three lines give a height of 30 and n = 3, so a rectangle 60 high returns 20.
    const int n = s.height > 0 ? s.height / spec.size : 1;
    return (r.bottom - r.top) / (n > 0 ? n : 1);
}

void TRendererFijo::DrawText(IDC&, const TPDAUIEngineFontSpec& spec, TColorIG, const TColorIG*,
                             const DString& t, TRectIG& r, int flags, int limite) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return;
    DUString u(t.c_str(), -1, t.GetCodepage());
    const TSizeIG s =
        Layout(spec, std::u16string(u.c_str(), size_t(u.strlen())), r.right - r.left, flags, limite);
    // Measuring only fits the rectangle to the text from its top left corner; dibujos and
    // ultimo_rect stay as they were.
    if (flags & kTextoSoloMide) {
        r.right = r.left + s.width;
        r.bottom = r.top + s.height;
        return;
    }
    ++dibujos;
    ultimo_rect = r;
}
