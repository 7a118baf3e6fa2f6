/*
 * Chooses a renderer for each font file and passes measuring and drawing calls to the renderer
 * whose face name matches the spec. Loading tries the renderer kinds in a fixed order and keeps
 * the first that loads; the resulting list is the state the later calls search. A font must be
 * loaded before text uses it: with no match, measured sizes come back as zero, the fitted size
 * stays as asked and drawing does nothing.
 */
#include "ui/engine/fonts/font_manager.h"

#include "ui/engine/fonts/font_renderer_cfont.h"
#include "ui/engine/fonts/font_renderer_gdi.h"
#include "ui/engine/fonts/font_renderer_ttf.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

struct TAlias {
    const char* fichero;
    const char* cara;
};
// Keys are in lower case because Registra lowers the face name before comparing. A font loaded
// from CourierNew.cfont first gets the face CourierNew and is then registered as Courier New, the
// name specs must use.
constexpr TAlias kAlias[] = {{"couriernew", "Courier New"},
                             {"liberationmono-regular", "Liberation Mono"},
                             {"liberationsans-regular", "Liberation Sans"},
                             {"droidsans", "Droid Sans"}};

// The name with the first occurrence of one extension replaced by another.
DString Cambia_Extension(const DString& nombre, const char* de, const char* a) {
    const int k = nombre.strstr(de);
    if (k < 0) return nombre;
    DString r = nombre.SubString(0, k);
    r += a;
    r += nombre.SubString(k + static_cast<int>(std::char_traits<char>::length(de)), nombre.strlen());
    return r;
}

}  // namespace

bool TPDAUIEngineFontManager::RTL() {
    return GetPDAUIEngineSkinSettings()->rtl != 0;
}

// With an increment of 1 and a right-to-left increment of 2 the result is 5 in a right-to-left
// skin and 3 otherwise, so size 4 is drawn only in the latter.
int TPDAUIEngineFontManager::TamanoMinimo() {
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    return s->fontSizeIncrement + (s->rtl ? s->fontSizeIncrementRTL : 0) + 2;
}

// All three channels must exceed 125: (126, 126, 126) gets a black border, but yellow (255, 255,
// 0) gets a white one because its blue is 0.
TColorIG TPDAUIEngineFontManager::ColorBorde(TColorIG c) {
    return c.Red() > 125 && c.Green() > 125 && c.Blue() > 125 ? TColorIG(0, 0, 0) : TColorIG(255, 255, 255);
}

// Takes ownership of the renderer. menor is a separate copy, so renaming the face inside the loop
// does not disturb the comparisons that follow.
void TPDAUIEngineFontManager::Registra(std::unique_ptr<TFontRenderer> r) {
    DString menor(r->faceName);
    menor.A_Minusculas();
    for (const TAlias& a : kAlias)
        if (menor == a.fichero) r->faceName = a.cara;
    r->owner = this;
    renderers_.push_back(std::move(r));
}

bool TPDAUIEngineFontManager::LoadFont(const DString& fichero, const DString& carpeta) {
    DString nombre(fichero);
    if (nombre.strstr(".cfont") >= 0) {
        auto r = std::make_unique<TPDAUIEngineFontRendererCFONT>(nombre, carpeta);
        if (r->loaded) {
            Registra(std::move(r));
            return true;
        }
        // From here on the font is treated as TrueType, so a .cfont that fails still gets a try
        // with both renderers below.
        nombre = Cambia_Extension(nombre, ".cfont", ".ttf");
    }
    if (nombre.strstr(".ttf") < 0) return false;
    {
        auto r = std::make_unique<TPDAUIEngineFontRendererTTF>(nombre, carpeta);
        if (r->loaded) {
            Registra(std::move(r));
            return true;
        }
    }
    auto r = std::make_unique<TPDAUIEngineFontRendererGDI>(nombre, carpeta);
    if (!r->loaded) return false;
    Registra(std::move(r));
    return true;
}

// Letter case is ignored. If two renderers carry one face name, the one registered first answers
// and the other is not reached by name.
int TPDAUIEngineFontManager::FindRenderer(const DString& cara) const {
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (Dstrcmpi(renderers_[i]->faceName.c_str(), cara.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

void TPDAUIEngineFontManager::AdjustFontSize(TPDAUIEngineFontSpec& spec) {
    const int i = FindRenderer(spec.faceName);
    if (i >= 0) renderers_[size_t(i)]->SnapSize(spec);
}

TSizeIG TPDAUIEngineFontManager::MeasureText(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                             int ancho, int flags) {
    const int i = FindRenderer(spec.faceName);
    return i < 0 ? TSizeIG(0, 0) : renderers_[size_t(i)]->MeasureText(spec, texto, ancho, flags);
}

int TPDAUIEngineFontManager::MeasureTextInRect(const TPDAUIEngineFontSpec& spec, const DString& texto,
                                               const TRectIG& r, int flags, int limite) {
    const int i = FindRenderer(spec.faceName);
    return i < 0 ? spec.size : renderers_[size_t(i)]->MeasureTextInRect(spec, texto, r, flags, limite);
}

void TPDAUIEngineFontManager::DrawText(IDC& dc, const TPDAUIEngineFontSpec& spec, TColorIG color,
                                       const TColorIG* fondo, const DString& texto, TRectIG& r, int flags,
                                       int limite) {
    const int i = FindRenderer(spec.faceName);
    if (i >= 0) renderers_[size_t(i)]->DrawText(dc, spec, color, fondo, texto, r, flags, limite);
}

int TPDAUIEngineFontManager::GetLineHeight(const TPDAUIEngineFontSpec& spec, const DString& texto, int lineas,
                                           int ancho) {
    const int i = FindRenderer(spec.faceName);
    return i < 0 ? 0 : renderers_[size_t(i)]->GetLineHeight(spec, texto, lineas, ancho);
}

bool TPDAUIEngineFontManager::HasTrueTypeFile() const {
    for (const auto& r : renderers_)
        if (r->filePath.strstr(".ttf") >= 0) return true;
    return false;
}

bool TPDAUIEngineFontManager::HasCFONTFile() const {
    for (const auto& r : renderers_)
        if (r->filePath.strstr(".cfont") >= 0) return true;
    return false;
}

size_t TPDAUIEngineFontManager::GetMemoryUsed() {
    size_t n = 40;
    for (const auto& r : renderers_) n += r->GetMemoryUsed();
    return n;
}
