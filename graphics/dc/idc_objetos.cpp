// Selection of pens, brushes, colours and fonts into the three back-ends, their restoring, the
// stock fonts and the diagnostic counts.
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/dc/idc.h"
#include "graphics/opengl/idc_opengl.h"
#include "graphics/raster/rasterizer_kvx.h"

// Device objects pass through three slots, 0 for the pen, 1 for the brush and 2 for the font.
// Selecciona records in a slot the new object, the one it displaced, the context and who owns it;
// Restaura plays that record back and empties the slot. The setters restore their slot before
// selecting into it, so at most one object per slot is outstanding. The remembered pen and brush
// values let a repeated request be skipped, and RestorePen and RestoreBrush reset them. Stock
// fonts live in process-wide lists shared by all contexts until DeleteGlobals empties them.
int IDC::charset_idc = 1;

namespace {

// One entry of the stock list: the font together with the request it was made from, which
// CreateStockFont compares to find it again.
struct TStockFont {
    TFontIG font;
    DString face;
    int size = 0;
    int factor = 1;
    bool bold = false;
};

// The list is built on first use, so it is ready even for a caller that runs during static
// initialisation. Entries sit behind unique_ptr, so a TFontIG pointer from GetStockFont stays
// valid when the vector grows.
std::vector<std::unique_ptr<TStockFont>>& Lista_Stock() {
    static std::vector<std::unique_ptr<TStockFont>> lista;
    return lista;
}

// Fonts 1 to 3 of SetFontStock at indices 0 to 2, each created at its first request.
std::unique_ptr<TFontIG> g_fonts_base[3];

}  // namespace

// ---- selection into the device context ------------------------------------------------------

bool IDC::Selecciona(int tipo, plat::TObjetoDibujo* o, bool propio) {
    if (!hdc_ || !o) return false;
    plat::TObjetoDibujo* antes = plat::Contexto_Selecciona_Objeto(hdc_, o);
    if (!antes) return false;
    // Only the first selection since the last restore remembers what the context had.
    if (!obj_sel_[tipo] || obj_dc_[tipo] != hdc_) {
        obj_anterior_[tipo] = antes;
        obj_dc_[tipo] = hdc_;
    }
    obj_sel_[tipo] = o;
    obj_propio_[tipo] = propio;
    return true;
}

// The old object goes back into the context first, so that ours is no longer in use when it is
// deleted. A counter drops only when the deletion succeeds. Calling this on an empty slot does
// nothing but reset it.
void IDC::Restaura(int tipo) {
    plat::TObjetoDibujo* sel = obj_sel_[tipo];
    if (sel) {
        // A context deleted meanwhile has given its objects back already.
        if (obj_anterior_[tipo] && plat::Contexto_Existe(obj_dc_[tipo]))
            plat::Contexto_Selecciona_Objeto(obj_dc_[tipo], obj_anterior_[tipo]);
        if (obj_propio_[tipo] && plat::Objeto_Borra(sel)) {
            if (tipo == 0) --TContadoresIDC::pens;
            else if (tipo == 1) --TContadoresIDC::brushes;
            else --TContadoresIDC::fonts;
        }
    }
    obj_sel_[tipo] = obj_anterior_[tipo] = nullptr;
    obj_dc_[tipo] = nullptr;
    obj_propio_[tipo] = true;
}

// ---- pens -----------------------------------------------------------------------------------

void IDC::SetPen(const TColorIG& c, int width, int style) {
    // Styles 6 to 999 are drawn by Polyline out of several strokes, so the pen itself becomes
    // solid and the number is kept aside: style 8 gives estilo_linea_especial 8 and a pen of style
    // 0.
    if (style >= 6 && style <= 999) {
        estilo_linea_especial = style;
        style = 0;
    } else {
        estilo_linea_especial = 0;
    }
    const int palabra = static_cast<int>(c.Palabra());
    if (UsandoOpenGL()) {
        // The driver hears every selection.
        gl_->SetPen(c, width, style);
        pen_color = palabra;
        pen_width = width;
        pen_style = style;
        return;
    }
    if (rasterizer_) {
        // This double style is one the rasteriser strokes itself, so the number returns to the pen
        // and the special style is cleared; otherwise Polyline would treat it as one of its own.
        if (estilo_linea_especial == RASTER_PS_DOUBLE_ALTERNATE) {
            style = RASTER_PS_DOUBLE_ALTERNATE;
            estilo_linea_especial = 0;
        }
        if (palabra == pen_color && width == pen_width && style == pen_style) return;
        pen_color = palabra;
        pen_width = width;
        pen_style = style;
        rasterizer_->SetPenColor(c);
        rasterizer_->SetPenWidth(width);
        rasterizer_->SetPenStyle(style);
        return;
    }
    // The slot is tested too, because a failed creation leaves it empty while pen_color, pen_width
    // and pen_style still describe the earlier pen.
    if (palabra == pen_color && width == pen_width && style == pen_style && obj_sel_[0]) return;
    Restaura(0);
    plat::TObjetoDibujo* p = plat::Pluma_Crea(style, width, c.Palabra() & 0xFFFFFFu);
    if (!p) return;
    ++TContadoresIDC::pens;
    if (!Selecciona(0, p, true)) {
        if (plat::Error_Ultimo() != plat::ERROR_NINGUNO && plat::Objeto_Borra(p)) --TContadoresIDC::pens;
        return;
    }
    pen_color = palabra;
    pen_width = width;
    pen_style = style;
}

// The description keeps ownership of its object, hence propio false. The other two back-ends have
// no use for a platform object and take the plain values.
void IDC::SetPen(TPenIG& p, int) {
    if (rasterizer_ || UsandoOpenGL()) {
        SetPen(p.color, p.width, p.style);
        return;
    }
    plat::TObjetoDibujo* o = p.Obten();
    if (!o || o == obj_sel_[0]) return;
    Restaura(0);
    if (Selecciona(0, o, false)) {
        pen_color = static_cast<int>(p.color.Palabra());
        pen_width = p.width;
        pen_style = p.style;
    }
}

void IDC::RestorePen() {
    Restaura(0);
    // With -1 in all three, the next ordinary SetPen cannot match the remembered pen and really
    // selects one.
    pen_color = pen_style = pen_width = -1;
    if (rasterizer_) rasterizer_->SetPenStyle(RASTER_PS_SOLID);
}

// ---- brushes --------------------------------------------------------------------------------

void IDC::SetBrush(const TColorIG& c, int) {
    if (UsandoOpenGL()) {
        gl_->SetBrush(c, 0);
    } else if (rasterizer_) {
        rasterizer_->SetBrushColor(c);
        // A hatch left from an earlier brush would otherwise go on patterning this solid colour.
        rasterizer_->hatch = nullptr;
    } else if (c.Palabra() != brush_color.Palabra() || !obj_sel_[1] || !obj_propio_[1]) {
        // A description's brush (a hollow one, say) of the same colour is no solid brush.
        Restaura(1);
        if (plat::TObjetoDibujo* b = plat::Brocha_Crea_Solida(c.Palabra() & 0xFFFFFFu)) {
            ++TContadoresIDC::brushes;
            if (!Selecciona(1, b, true) && plat::Error_Ultimo() != plat::ERROR_NINGUNO && plat::Objeto_Borra(b))
                --TContadoresIDC::brushes;
        }
    }
    brush_color = c;
}

void IDC::SetHatchBrush(const TColorIG& c, int estilo) {
    if (UsandoOpenGL()) {
        gl_->SetBrush(c, estilo);
        brush_color = c;
        return;
    }
    if (estilo == 0) {
        SetBrush(c);
        return;
    }
    // The colour goes first because SetBrush clears the hatch; the pattern is put on afterwards.
    // On a plain device context the result is a solid brush.
    SetBrush(c);
    if (rasterizer_) rasterizer_->hatch = Patron_Hatch(estilo);
}

void IDC::SetBrush(TBrushIG& b, int) {
    brush_color = b.color;
    if (UsandoOpenGL()) {
        gl_->SetBrush(b.color, b.hatch_style);
        return;
    }
    if (rasterizer_) {
        rasterizer_->SetBrushColor(b.color);
        rasterizer_->hatch = b.hatch_style == 0 ? nullptr : Patron_Hatch(b.hatch_style);
        // With alpha fill the rasteriser does the filling alone. Without it the platform brush is
        // selected as well.
        if (alpha_fill) return;
    }
    plat::TObjetoDibujo* o = b.Obten();
    if (!o) return;
    if (o != obj_sel_[1]) {
        Restaura(1);
        Selecciona(1, o, false);
    }
    // A transparent background lets what lies underneath show between the hatch lines.
    if (b.hatch_style != 0) SetBkMode(plat::FONDO_TRANSPARENTE);
}

void IDC::RestoreBrush() {
    Restaura(1);
    brush_color = TColorIG(0xFFFFFFFFu);
    if (rasterizer_) rasterizer_->hatch = nullptr;
}

void IDC::SetBrushOrg(const TPointIG& p) {
    if (rasterizer_) rasterizer_->SetBrushOrg(p);
}

// ---- colours and text state -----------------------------------------------------------------

void IDC::SetTextColor(const TColorIG& c) {
    text_color = c;
    if (UsandoOpenGL())
        gl_->color_texto = c;  // the colour the driver's font draws in
    else
        plat::Contexto_Pon_Color_Texto(hdc_, c.Palabra() & 0xFFFFFFu);
}

void IDC::SetBkColor(const TColorIG& c) {
    bk_color = c;
    plat::Contexto_Pon_Color_Fondo(hdc_, c.Palabra() & 0xFFFFFFu);
}

int IDC::SetBkMode(int m) {
    if (callbacks_font.texto) fondo_opaco = m != plat::FONDO_TRANSPARENTE;
    int antes = plat::Contexto_Pon_Modo_Fondo(hdc_, m);
    // Without a device context there is no platform mode to report, so the answer is built from
    // fondo_opaco.
    if (!hdc_) antes = fondo_opaco ? plat::FONDO_OPACO : plat::FONDO_TRANSPARENTE;
    fondo_opaco = m != plat::FONDO_TRANSPARENTE;
    return antes;
}

void IDC::SetBkColor_from_Brush() {
    SetBkColor(brush_color);
    SetBkMode(plat::FONDO_OPACO);
}

// Returns the previous flags so that a caller can put them back.
int IDC::SetTextAlign(int flags) {
    const int antes = alineacion_texto;
    alineacion_texto = flags;
    plat::Contexto_Pon_Alineacion(hdc_, flags);
    return antes;
}

// ---- fonts ----------------------------------------------------------------------------------

bool IDC::Callbacks_Texto() const { return usa_callbacks_font; }

void IDC::SetFont(const LOGFONTW& f, bool) {
    tam_font_callback = f.lfHeight;
    cara_font_callback = DString(f.lfFaceName);
    // lfOrientation is in tenths of a degree. Only a quarter turn, 900, is passed on, as -90;
    // other angles become 0.
    angulo_font_callback = f.lfOrientation == 900 ? -90 : 0;
    if (callbacks_font.cambia && usa_callbacks_font)
        callbacks_font.cambia(callbacks_font.usuario, 1, cara_font_callback, tam_font_callback, false,
                              angulo_font_callback);
    Restaura(2);
    plat::TObjetoDibujo* o = plat::Fuente_Crea(f);
    if (!o) return;
    ++TContadoresIDC::fonts;
    if (!Selecciona(2, o, true) && plat::Error_Ultimo() != plat::ERROR_NINGUNO && plat::Objeto_Borra(o))
        --TContadoresIDC::fonts;
}

void IDC::SetFont(TFontIG& t) {
    // The callback gets the height in device units: a height of 11 at a scale of 2 is announced as
    // 22.
    tam_font_callback = t.lf.lfHeight * escala_dispositivo;
    cara_font_callback = t.Cara();
    angulo_font_callback = t.lf.lfOrientation == 900 ? -90 : 0;
    if (callbacks_font.cambia && usa_callbacks_font) {
        callbacks_font.cambia(callbacks_font.usuario, 1, cara_font_callback, tam_font_callback, t.lf.lfWeight != 0,
                              angulo_font_callback);
        // Here the callback replaces the device font altogether, whereas the other two overloads
        // notify it and still create one.
        return;
    }
    t.Prepare(static_cast<float>(escala_dispositivo));
    plat::TObjetoDibujo* o = t.Handle();
    if (!o || o == obj_sel_[2]) return;
    Restaura(2);
    Selecciona(2, o, false);
}

void IDC::SetFont(const char* face, int height, int, int, int, int weight, bool, bool, float angle) {
    tam_font_callback = height;
    // The angle reaches only the callback; the font created below is not given it.
    angulo_font_callback = static_cast<int>(angle);
    cara_font_callback = face ? face : "";
    if (callbacks_font.cambia && usa_callbacks_font)
        callbacks_font.cambia(callbacks_font.usuario, 1, cara_font_callback, tam_font_callback, false,
                              angulo_font_callback);
    LOGFONTW lf;
    Pon_Cara_Font(lf, face);
    lf.lfCharSet = static_cast<uint8_t>(charset_idc);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    Restaura(2);
    plat::TObjetoDibujo* o = plat::Fuente_Crea(lf);
    if (!o) return;
    ++TContadoresIDC::fonts;
    if (!Selecciona(2, o, true) && plat::Error_Ultimo() != plat::ERROR_NINGUNO && plat::Objeto_Borra(o))
        --TContadoresIDC::fonts;
}

void IDC::SetFontStock(int n) {
    if (n >= 10) {
        if (TFontIG* f = GetStockFont(n)) SetFont(*f);
        return;
    }
    // Numbers from 10 up are stock list entries and 1 to 3 the base fonts; anything else leaves
    // the current font alone.
    if (n < 1 || n > 3) return;
    std::unique_ptr<TFontIG>& f = g_fonts_base[n - 1];
    if (!f) {
        f = std::make_unique<TFontIG>();
        static constexpr int kAlto[3] = {11, 11, 14};
        static constexpr float kEscala[3] = {0.0f, 0.5f, 1.0f};
        // Built with the device scale in force at the first request and kept like that until
        // DeleteGlobals.
        f->Create("Arial", kAlto[n - 1], escala_dispositivo, n == 3, kEscala[n - 1], false);
    }
    SetFont(*f);
}

void IDC::RestoreFont() { Restaura(2); }

void IDC::RestoreAll() {
    RestorePen();
    RestoreBrush();
    RestoreFont();
    etiquetas.clear();
}

int IDC::CreateStockFont(const char* face, int size, int factor, bool bold, float scale) {
    if (factor < 1) factor = 1;
    auto& lista = Lista_Stock();
    const char* cara = face ? face : "";
    for (size_t i = 0; i < lista.size(); ++i) {
        const TStockFont& e = *lista[i];
        // An equal face, size, factor and boldness returns the existing number. Numbers are list
        // positions plus 10, so the first font is 10 and the second 11.
        if (e.size == size && e.factor == factor && e.bold == bold && e.face == cara) return static_cast<int>(i) + 10;
    }
    auto e = std::make_unique<TStockFont>();
    e->face = cara;
    e->size = size;
    e->factor = factor;
    e->bold = bold;
    e->font.Create(cara, size, factor, bold, scale, false);
    lista.push_back(std::move(e));
    return static_cast<int>(lista.size()) - 1 + 10;
}

TFontIG* IDC::GetStockFont(int n) {
    auto& lista = Lista_Stock();
    const int i = n - 10;
    // A number below 10 or past the end of the list gives null.
    if (i < 0 || i >= static_cast<int>(lista.size())) return nullptr;
    return &lista[static_cast<size_t>(i)]->font;
}

int IDC::DebugNumberStockFonts() { return static_cast<int>(Lista_Stock().size()); }

// Numbers and pointers handed out earlier stop being valid here.
void IDC::DeleteGlobals() {
    Lista_Stock().clear();
    for (auto& f : g_fonts_base) f.reset();
}

void IDC::GetIDCResourcesS(DString& out) {
    char b[80];
    // Appends to out. The counts are narrowed to 16 bits, so four of them with their signs fit
    // easily in the buffer.
    std::snprintf(b, sizeof b, "(%d+%d+%d+%d", static_cast<int16_t>(TContadoresIDC::fonts),
                  static_cast<int16_t>(TContadoresIDC::cuarto), static_cast<int16_t>(TContadoresIDC::pens),
                  static_cast<int16_t>(TContadoresIDC::brushes));
    out += b;
}
