/*
 * Turns the names used in skins and layouts into bitmaps, texts and open compiled pages. A bitmap
 * request is settled by the first step that fits: a registered application bitmap, the engine's
 * manager for "common" names, a cell cut from a strip, the cache, and last a file read that fills
 * the cache. Texts and compiled pages skip the cache: a list of candidate paths is built and the
 * first that opens wins, its file name replacing the caller's. Cached images are replaced inside
 * their existing objects, so pointers already handed out survive a reload.
 */
#include "ui/engine/resources/resource_manager.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/pictures/dib_format.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

// The bitmaps the application registered under their addresses (user-interface thread only).
std::vector<TDibIG*>& Bitmaps_Aplicacion() {
    static std::vector<TDibIG*> v;
    return v;
}

// An empty first part adds no separator, so the second part comes back unchanged.
DString Une(const DString& a, const DString& b) {
    DString r(a);
    if (!r.IsEmpty() && r.Ultimo_Caracter() != '\\' && r.Ultimo_Caracter() != '/') r += "\\";
    r += b;
    return r;
}

bool Contiene(const DString& t, const char* parte) { return t.strstr(parte) >= 0; }

// Whether some folder component of the name is "..".
bool Sube_De_Carpeta(const DString& n) {
    const std::string s = n.c_str();
    size_t a = 0;
    // The bound includes the size itself so that the last component is tested too. "a/../b" is
    // caught, while a component such as "..b" passes because the whole component must match.
    while (a <= s.size()) {
        size_t b = s.find_first_of("\\/", a);
        if (b == std::string::npos) b = s.size();
        if (s.compare(a, b - a, "..") == 0 && b - a == 2) return true;
        a = b + 1;
    }
    return false;
}

bool Absoluto(const DString& n) { return TStringNomFitx(n).Path_Absoluto(); }

// The name with "Landscape" behind its base name, before the extension.
DString Apaisado(const DString& n) {
    TStringNomFitx t(n);
    t.StrcatNom("Landscape");
    return t.d_str();
}

DString Sin_Apaisado(const DString& n) {
    DString r(n);
    r.Sustituye("Landscape", "", false);
    return r;
}

// A name that already has an extension keeps it; the skin's extension only fills a gap.
DString Con_Extension(const DString& n, const DString& ext) {
    TStringNomFitx t(n);
    if (*t.extension() == 0 && !ext.IsEmpty()) t.Anyade_Ext_sinohay(ext.c_str());
    return t.d_str();
}

// The caller owns the result. A file that reads but leaves an invalid image counts as a failure,
// and the error text is dropped.
TDibIG* Lee_Imagen(const DString& fichero) {
    auto* b = new TDibIGformat();
    DString error;
    const bool leido = b->Lee(fichero.c_str(), &error);
    if (leido && b->Es_Ok()) return b;
    delete b;
    return nullptr;
}

// The hexadecimal number after "0x" (up to the width of an address).
bool Direccion(const DString& n, uintptr_t& v) {
    // The number may start anywhere in the name and ends at the first character that is not a
    // hexadecimal digit: "0x1F" gives 1, then 1 * 16 + 15 = 31. With no digit after "0x" the
    // result is false.
    const int p = n.strstr("0x");
    if (p < 0) return false;
    v = 0;
    int cifras = 0;
    for (const char* c = n.c_str() + p + 2; *c && cifras < int(2 * sizeof(uintptr_t)); ++c, ++cifras) {
        int d;
        if (*c >= '0' && *c <= '9') d = *c - '0';
        else if (*c >= 'a' && *c <= 'f') d = *c - 'a' + 10;
        else if (*c >= 'A' && *c <= 'F') d = *c - 'A' + 10;
        else break;
        v = (v << 4) | static_cast<uintptr_t>(d);
    }
    return cifras > 0;
}

}  // namespace

TPDAUIEngineResource::~TPDAUIEngineResource() { delete bitmap; }

int TPDAUIEngineResource::GetMemoryUsed() const { return name.memsize() + (bitmap ? bitmap->MemoriaUsada() : 0); }

DString TPDAUIEngineResourceManager::RegisterApplicationBitmap(TDibIG* bitmap) {
    auto& v = Bitmaps_Aplicacion();
    bool hay = false;
    for (TDibIG* b : v) hay = hay || b == bitmap;
    // Registering twice keeps one entry, which lets the removal stop at its first match. A null
    // bitmap is not stored, though it still gets a name.
    if (bitmap && !hay) v.push_back(bitmap);
    DString n;
    n.Dsprintf("0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(bitmap)));
    return n;
}

void TPDAUIEngineResourceManager::UnregisterApplicationBitmap(TDibIG* bitmap) {
    auto& v = Bitmaps_Aplicacion();
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == bitmap) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Tells the engine's own manager from a page's, so that requests passed on to the engine do not
// come back to the same manager.
bool TPDAUIEngineResourceManager::Es_Del_Motor() const { return engine_ && this == &engine_->resourceManager; }

TPDAUIEngineResource* TPDAUIEngineResourceManager::Busca(const DString& nombre) const {
    for (int i = 0; i < recursos_.Num_Elem(); ++i)
        if (recursos_.Hay_Elem(i) && recursos_.Elem(i)->name == nombre)
            return const_cast<TPDAUIEngineResource*>(recursos_.Elem(i));
    return nullptr;
}

DString TPDAUIEngineResourceManager::Nombre_De(const TDibIG* bitmap) const {
    for (int i = 0; bitmap && i < recursos_.Num_Elem(); ++i)
        if (recursos_.Hay_Elem(i) && recursos_.Elem(i)->bitmap == bitmap) return recursos_.Elem(i)->name;
    // Goes one level up at most, since the engine's manager does not pass the question on.
    if (bitmap && engine_ && !Es_Del_Motor()) return engine_->resourceManager.Nombre_De(bitmap);
    return DString();
}

int TPDAUIEngineResourceManager::GetMemoryUsed() const {
    int n = 0;
    for (int i = 0; i < recursos_.Num_Elem(); ++i)
        if (recursos_.Hay_Elem(i)) n += recursos_.Elem(i)->GetMemoryUsed();
    return n;
}

// Reads the bitmap file of a name by the bitmap search order; null when none reads.
TDibIG* TPDAUIEngineResourceManager::Lee_Bitmap(const DString& n) const {
    const TPDAUIEngineSkinSettings& s = engine_->skinSettings;
    const DString& d = engine_->skinsPath;
    const bool absoluto = Absoluto(n);
    if (!absoluto && Sube_De_Carpeta(n)) return nullptr;
    DString f = Con_Extension(absoluto ? n : Une(Une(d, s.name), n), s.bitmapExtension);
    // In landscape the default skin's landscape file goes before the current skin's portrait file.
    // Only existence is tested here; the image is read afterwards.
    if (s.landscape && !absoluto) {
        const DString propio = Apaisado(f);
        const DString defecto = Con_Extension(Apaisado(Une(Une(d, s.defaultSkinName), n)), s.bitmapExtension);
        if (TFitxUtils::Verifica_Existencia_Archivo(propio)) f = propio;
        else if (TFitxUtils::Verifica_Existencia_Archivo(defecto)) f = defecto;
    }
    TDibIG* b = Lee_Imagen(f);
    if (!b && !absoluto && s.name != s.defaultSkinName) {
        // The path is kept in f because the theme's image rules below are chosen by the base name
        // of the file really read.
        f = Con_Extension(Une(Une(d, s.defaultSkinName), n), s.bitmapExtension);
        b = Lee_Imagen(f);
    }
    if (b && !engine_->compilingSkins)
        s.themeObject.ApplyImageRules(TStringNomFitx(f).nom_fitx_sinext(), b);
    return b;
}

TDibIG* TPDAUIEngineResourceManager::GetBitmap(const DString& n, bool celdas, bool recarga) {
    uintptr_t direccion = 0;
    // A file path is never an address, whatever its name holds ("/photos/1920x1080.jpg").
    if (!Contiene(n, "/") && !Contiene(n, "\\") && Contiene(n, "0x")) {
        if (!Direccion(n, direccion)) return nullptr;
        // The number is only compared with registered addresses and never turned into a pointer,
        // so an unknown one gives null.
        for (TDibIG* b : Bitmaps_Aplicacion())
            if (reinterpret_cast<uintptr_t>(b) == direccion) return b;
        return nullptr;
    }
    // Reload is passed as false: a page reloading its own bitmaps does not reread the shared ones.
    if (engine_ && !Es_Del_Motor() && Contiene(n, "common")) return engine_->resourceManager.GetBitmap(n, false, false);
    if (n.IsEmpty()) return nullptr;
    if (!celdas && Contiene(n, "[")) {
        const int a = n.strchr('[');
        const DString base = n.SubString(0, a);
        const DString dentro = n.SubString(a + 1, n.strlen() - 1);
        const std::string t = dentro.c_str();
        // "strip[2,32,24]" gives index 2, width 32, height 24. Numbers left out stay 0, and a zero
        // size cuts no new cell.
        int v[3] = {0, 0, 0};
        size_t p = 0;
        for (int k = 0; k < 3 && p <= t.size(); ++k) {
            size_t q = t.find(',', p);
            if (q == std::string::npos) q = t.size();
            v[k] = PDAUIEngineDecimal(t.substr(p, q - p).c_str());
            p = q + 1;
        }
        return GetBitmapCell(base, v[0], v[1], v[2], recarga);
    }
    TPDAUIEngineResource* cacheado = Busca(n);
    if (!recarga && cacheado) return cacheado->bitmap;
    if (!engine_) return nullptr;
    TDibIG* b = Lee_Bitmap(n);
    // A failed read is not cached, so the next request tries the files again; on a reload the old
    // image stays.
    if (!b) return nullptr;
    if (recarga && cacheado) {
        // Swapping keeps the cached object's address and leaves the old image in b, which is then
        // deleted.
        cacheado->bitmap->Swap(*b);
        delete b;
        return cacheado->bitmap;
    }
    recursos_.Inserta(new TPDAUIEngineResource(n, b));
    return b;
}

TDibIG* TPDAUIEngineResourceManager::GetBitmapCell(const DString& tira, int i, int w, int h, bool recarga) {
    if (i < 0) return nullptr;
    DString nombre(tira);
    nombre += "_";
    nombre << i;
    if (TPDAUIEngineResource* r = Busca(nombre)) return r->bitmap;
    TDibIG* s = GetBitmap(tira, false, recarga);
    if (!s || w <= 0 || h <= 0) return nullptr;
    // With a strip 128 wide and cells 32 wide, index 3 ends at 128 and fits, index 4 would end at
    // 160 and is refused. The 64-bit product keeps a huge index from overflowing.
    if ((static_cast<int64_t>(i) + 1) * w > s->Width() || h > s->AHeight()) return nullptr;
    auto* c = new TDibIG();
    const int bits = s->Bits_Per_Pixel();
    const int colores = bits == 16 ? 565 : (bits <= 8 ? s->GetNumColorsPallete() : 0);
    const uint32_t* paleta = bits <= 8 ? s->GetPallete() : nullptr;
    // The height takes the strip's sign, so the cell has the same row order.
    if (!c->Crea(w, s->Height() < 0 ? -h : h, bits, colores, paleta)) {
        delete c;
        return nullptr;
    }
    if (s->GetAlphas()) c->CreaAlphaBuffer();
    // Both rectangles have the same size, so nothing is scaled: index 2 at width 32 copies columns
    // 64 to 96.
    if (!c->StretchDIBits(TRectIG(0, 0, w, h), TRectIG(i * w, 0, (i + 1) * w, h), *s)) {
        delete c;
        return nullptr;
    }
    recursos_.Inserta(new TPDAUIEngineResource(nombre, c));
    return c;
}

void TPDAUIEngineResourceManager::ReloadAll() {
    for (int i = recursos_.Num_Elem() - 1; i >= 0; --i) {
        if (!recursos_.Hay_Elem(i)) continue;
        // The name is copied because GetBitmap works on the same list while it is in use.
        const DString n = recursos_.Elem(i)->name;
        if (!Contiene(n, "[")) (void)GetBitmap(n, false, true);
    }
}

DString TPDAUIEngineResourceManager::LoadTextResource(DString& n, DString& error) {
    if (!engine_ || n.IsEmpty()) return DString();
    const bool absoluto = Absoluto(n);
    if (!absoluto && Sube_De_Carpeta(n)) return DString();
    const TPDAUIEngineSkinSettings& s = engine_->skinSettings;
    const DString& d = engine_->skinsPath;
    // A name starting with a backslash is taken as a full path: no skin folder is put before it
    // and no other skin is tried.
    const bool barra = n[0] == '\\';
    const bool apaisado = s.landscape != 0;
    // Each skin is exhausted before the next, unlike bitmaps. In landscape, "main.xml" with skin
    // "night" tries mainLandscape.xml then main.xml in "night", the same pair in the default skin,
    // then in "base".
    std::vector<DString> candidatos;
    const DString propio = absoluto || barra ? n : Une(Une(d, s.name), n);
    candidatos.push_back(apaisado && !absoluto && !barra ? Apaisado(propio) : propio);
    if (apaisado) candidatos.push_back(Sin_Apaisado(propio));
    if (!absoluto && !barra) {
        if (s.name != s.defaultSkinName) {
            const DString defecto = Une(Une(d, s.defaultSkinName), n);
            if (apaisado) candidatos.push_back(Apaisado(defecto));
            candidatos.push_back(Sin_Apaisado(defecto));
        }
        const DString base = Une(Une(d, "base"), n);
        if (apaisado) candidatos.push_back(Apaisado(base));
        candidatos.push_back(Sin_Apaisado(base));
    }
    for (const DString& c : candidatos) {
        TFicheroKVX f;
        // The first file that opens ends the search even if it is empty, so an empty result with a
        // changed name means an empty file.
        if (!f.Abre(c.c_str(), ABRE_LECTURA | ABRE_TEXTO, &error)) continue;
        DString texto;
        f.Lee_Todo_Str(texto);
        f.Cierra();
        n = TStringNomFitx(c).nom_fitx_ext();
        return texto;
    }
    return DString();
}

TFicheroKVX* TPDAUIEngineResourceManager::OpenCompiledPage(DString& p, DString& error) {
    if (!engine_ || p.IsEmpty() || (!Absoluto(p) && Sube_De_Carpeta(p))) return nullptr;
    const TPDAUIEngineSkinSettings& s = engine_->skinSettings;
    const DString& d = engine_->skinsPath;
    std::vector<DString> candidatos;
    // Page names come without extension, and "base" is not searched. In landscape, "main" tries
    // mainLandscape.cpage before main.cpage in each skin.
    for (const DString& skin : {s.name, s.defaultSkinName}) {
        if (s.landscape) candidatos.push_back(Une(Une(d, skin), p + "Landscape.cpage"));
        candidatos.push_back(Une(Une(d, skin), p + ".cpage"));
    }
    // One file object serves all attempts; it goes to the caller on success and is deleted when
    // nothing opens.
    auto* f = new TFicheroKVX();
    for (const DString& c : candidatos) {
        if (!f->Abre(c.c_str(), ABRE_LECTURA | ABRE_BINARIO, &error)) continue;
        p = TStringNomFitx(c).nom_fitx_ext();
        return f;
    }
    delete f;
    return nullptr;
}
