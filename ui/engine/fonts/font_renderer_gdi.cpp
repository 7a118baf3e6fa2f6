/*
 * The constructor loads a whole font file into memory, writes it out as a copy and registers that
 * copy; the destructor takes the registration back. Measuring and drawing share one pattern: find
 * the stock font, prepare it, select it into a context, let the system lay the text out, and
 * restore what the context held before. Measuring uses a private context kept for the object's
 * life, drawing the caller's own.
 */
#include "ui/engine/fonts/font_renderer_gdi.h"

#include <algorithm>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "graphics/dc/idc.h"
#include "graphics/dc/objetos_ig.h"
#include "platform/draw/objetos.h"
#include "platform/draw/superficie.h"
#include "platform/files.h"

namespace {

// An empty file counts as read, because the read is skipped when there are no bytes to ask for.
bool Lee_Todo(const DString& nombre, std::vector<uint8_t>& datos) {
    TFicheroKVX f;
    if (!f.Abre(nombre.c_str(), 17)) return false;
    datos.resize(f.FileSize());
    const bool ok = datos.empty() || f.LeeTokenBin(datos.data(), static_cast<int>(datos.size()));
    f.Cierra();
    return ok;
}

// The record's stock font, made when the record has none yet.
TFontIG* Fuente_De(const TPDAUIEngineFontSpec& spec) {
    if (spec.stockFont) return spec.stockFont;
    return IDC::GetStockFont(IDC::CreateStockFont(spec.faceName.c_str(), spec.size, 0, spec.bold, 1.0f));
}

}  // namespace

TPDAUIEngineFontRendererGDI::TPDAUIEngineFontRendererGDI(const DString& fichero, const DString& carpeta) {
    const TStringNomFitx n(fichero);
    faceName = n.nom_fitx_sinext();
    TStringNomFitx destino;
    destino.Set_Path_y_Fitx(carpeta.c_str(), n.nom_fitx_ext());
    installPath_ = destino.d_str();
    std::vector<uint8_t> datos;
    DString nombre(fichero);
    bool leido = Lee_Todo(nombre, datos);
    if (!leido) {
        // The second try looks for the same file name in the base folder beside the file's own.
        nombre = DString(n.Obten_Carpeta().d_str()) + "../base/" + n.nom_fitx_ext();
        leido = Lee_Todo(nombre, datos);
    }
    if (leido) {
        filePath = nombre;
        TFicheroKVX o;
        bool escrito = o.Abre(installPath_.c_str(), 18);
        if (escrito) {
            escrito = datos.empty() || o.PonTokenBin(datos.data(), static_cast<int>(datos.size()));
            // CierraEx stands first in the condition so that the copy is closed even after a
            // failed write.
            escrito = o.CierraEx(escrito) && escrito;
        }
        // The destructor unregisters only when loaded is set, so it must stay false unless the
        // copy was written whole.
        if (escrito) loaded = plat::Fuentes_Registra(plat::Ruta_Sistema(installPath_.c_str()).c_str());
    }
    fileList.emplace_back(n.nom_fitx_ext());
}

TPDAUIEngineFontRendererGDI::~TPDAUIEngineFontRendererGDI() {
    if (loaded) plat::Fuentes_Quita(plat::Ruta_Sistema(installPath_.c_str()).c_str());
    if (medida_) plat::Contexto_Borra(medida_);
}

TSizeIG TPDAUIEngineFontRendererGDI::MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                                 int ancho, int flags) {
    if (texto.IsEmpty()) return TSizeIG(0, spec.size);
    ++mediciones_;
    if (!medida_) medida_ = plat::Contexto_Crea_Compatible(nullptr);
    TFontIG* f = Fuente_De(spec);
    if (!medida_ || !f) return TSizeIG(0, spec.size);
    f->Prepare(1.0f);
    DUString u(texto.c_str(), -1, 0);
    // A width of zero or less means no limit, for which 99999 stands.
    plat::TRect r{0, 0, ancho > 0 ? ancho : 99999, 99999};
    plat::TObjetoDibujo* antes = plat::Contexto_Selecciona_Objeto(medida_, f->Handle());
    const int ok = plat::Contexto_DrawText(medida_, u.c_str(), u.strlen(), r, flags | plat::DT_CALCRECT);
    // The font is taken out of the context again, since the context outlives this call.
    if (antes) plat::Contexto_Selecciona_Objeto(medida_, antes);
    if (!ok) return TSizeIG(0, spec.size);
    // The height is at least the record's size: a system height of 14 for size 16 answers 16.
    return TSizeIG(r.right - r.left, std::max<int>(r.bottom - r.top, spec.size));
}

void TPDAUIEngineFontRendererGDI::DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color,
                                           const TColorIG*, const DString& texto, TRectIG& r, int flags,
                                           int) {
    if (!TPDAUIEngineFontManager::Dibujable(spec)) return;
    plat::TContexto* h = dc.Obten_hdc();
    TFontIG* f = Fuente_De(spec);
    if (!h || !f) return;
    f->Prepare(1.0f);
    plat::TObjetoDibujo* antes = plat::Contexto_Selecciona_Objeto(h, f->Handle());
    const int modo = plat::Contexto_Pon_Modo_Fondo(h, plat::FONDO_TRANSPARENTE);
    // The colour, background mode and font found here are put back after drawing, because the
    // context belongs to the caller.
    const uint32_t previo = plat::Contexto_Pon_Color_Texto(h, color.Palabra() & 0xFFFFFFu);
    DUString u(texto.c_str(), -1, 0);
    plat::TRect q{r.left, r.top, r.right, r.bottom};  // the caller's rectangle stays as it was
    plat::Contexto_DrawText(h, u.c_str(), u.strlen(), q, flags);
    plat::Contexto_Pon_Color_Texto(h, previo);
    plat::Contexto_Pon_Modo_Fondo(h, modo);
    if (antes) plat::Contexto_Selecciona_Objeto(h, antes);
}
