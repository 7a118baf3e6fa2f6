#include "ui/engine/skin/theme.h"

#include <string>
#include <vector>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

std::string Minusculas(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Sin_Estrellas(std::string s) {
    std::string r;
    for (char c : s)
        if (c != '*') r += c;
    return r;
}

const TPDAUIEngineXml* Hijo(const TPDAUIEngineXml& n, int i) {
    return n.children.Hay_Elem(i) ? n.children.Elem(i) : nullptr;
}

// The last child whose "name" is the given one, or null.
TPDAUIEngineXml* Ultimo_Con_Nombre(const TPDAUIEngineXml& n, const DString& nombre) {
    TPDAUIEngineXml* r = nullptr;
    for (int i = 0; i < n.children.Num_Elem(); ++i)
        if (const TPDAUIEngineXml* h = Hijo(n, i); h && h->GetAttribute("name", "") == nombre)
            r = const_cast<TPDAUIEngineXml*>(h);
    return r;
}

TPDAUIEngineXml* Nodo_Nuevo(const DString& nombre, TPDAUIEngineXml* padre) {
    auto* n = new TPDAUIEngineXml();
    n->name = nombre;
    n->parent = padre;
    return n;
}

void Pon_Atributo(TPDAUIEngineXml& n, const char* nombre, const DString& valor) {
    DString a(nombre);
    a += "=";
    a += valor;
    n.attributes.Inserta(new DString(a));
}

int Acota(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void TPDAUIEngineTheme::Clear() {
    imageRules.Vacia();
    colorRules.Vacia();
    stockColors.Vacia();
}

void TPDAUIEngineTheme::ParseTheme(TPDAUIEngineXml& temas, const TPDAUIEngineXml& defecto) {
    for (int i = 0; i < defecto.children.Num_Elem(); ++i) {
        const TPDAUIEngineXml* t = Hijo(defecto, i);
        if (!t) continue;
        const DString nombre = t->GetAttribute("name", "");
        TPDAUIEngineXml* destino = Ultimo_Con_Nombre(temas, nombre);
        if (!destino) {
            destino = Nodo_Nuevo("theme", &temas);
            Pon_Atributo(*destino, "name", nombre);
            Pon_Atributo(*destino, "inheritRulesFromTheme", t->GetAttribute("inheritRulesFromTheme", ""));
            Pon_Atributo(*destino, "title", t->GetAttribute("title", ""));
            temas.children.Inserta(destino);
        }
        int pos = 0;
        for (int k = 0; k < t->children.Num_Elem(); ++k) {
            const TPDAUIEngineXml* r = Hijo(*t, k);
            if (!r) continue;
            TPDAUIEngineXml* copia = Nodo_Nuevo(r->name, destino);
            for (int a = 0; a < r->attributes.Num_Elem(); ++a) {
                if (!r->attributes.Hay_Elem(a)) continue;
                const DString& at = *r->attributes.Elem(a);
                if (at.strchr('=') < 0) continue;
                copia->attributes.Inserta(new DString(at));
            }
            destino->children.Inserta(copia, pos++);
        }
    }
}

void TPDAUIEngineTheme::ParseFilters(const char* texto, VectorP<TPDAUIEngineImageFilter>& filtros) {
    std::string t;
    for (const char* p = texto ? texto : ""; *p; ++p) {
        const char c = *p;
        if (c == '(') t += ',';
        else if (c == ')' || c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        else t += c;
    }
    size_t inicio = 0;
    while (inicio <= t.size()) {
        size_t fin = t.find(';', inicio);
        if (fin == std::string::npos) fin = t.size();
        const std::string filtro = t.substr(inicio, fin - inicio);
        inicio = fin + 1;
        std::vector<std::string> piezas;
        size_t a = 0;
        while (a <= filtro.size()) {
            size_t b = filtro.find(',', a);
            if (b == std::string::npos) b = filtro.size();
            if (b > a) piezas.push_back(filtro.substr(a, b - a));
            a = b + 1;
        }
        if (piezas.empty()) continue;
        auto arg = [&](size_t i, int defecto) {
            return i < piezas.size() ? PDAUIEngineDecimal(piezas[i].c_str()) : defecto;
        };
        const std::string& n = piezas[0];
        TPDAUIEngineImageFilter* f = nullptr;
        if (n == "opacity") f = new TPDAUIEngineImageFilterOpacity(Acota(arg(1, 0), 0, 100));
        else if (n == "brightnesscontrast")
            f = new TPDAUIEngineImageFilterBrightnessContrast(Acota(arg(1, 0), -100, 100), Acota(arg(2, 0), -100, 100));
        else if (n == "grayscale") f = new TPDAUIEngineImageFilterGrayscale();
        else if (n == "flipH") f = new TPDAUIEngineImageFilterFlipH();
        else if (n == "invert") f = new TPDAUIEngineImageFilterInvert();
        else if (n == "hsl") f = new TPDAUIEngineImageFilterHSL(arg(1, 0), arg(2, 0), arg(3, 0));
        else if (n == "fill") f = new TPDAUIEngineImageFilterFill(arg(1, 0), arg(2, 0), arg(3, 0), arg(4, -1));
        if (f) filtros.Inserta(f);
    }
}

bool TPDAUIEngineTheme::ParseRule(const TPDAUIEngineXml* temas, DString& nombre, const DString& alternativo) {
    Clear();
    if (!temas || temas->children.Num_Elem() == 0) return true;
    if (!Ultimo_Con_Nombre(*temas, nombre)) {
        if (Ultimo_Con_Nombre(*temas, alternativo)) {
            nombre = alternativo;
        } else {
            const TPDAUIEngineXml* primero = nullptr;
            for (int i = 0; i < temas->children.Num_Elem() && !primero; ++i) primero = Hijo(*temas, i);
            if (!primero) return true;
            nombre = primero->GetAttribute("name", "");
        }
    }
    const TPDAUIEngineXml* tema = Ultimo_Con_Nombre(*temas, nombre);
    if (!tema) return true;
    // The rules of the theme it inherits from come first; one level only.
    std::vector<const TPDAUIEngineXml*> reglas;
    const DString padre = tema->GetAttribute("inheritRulesFromTheme", "");
    if (!padre.IsEmpty()) {
        for (int i = 0; i < temas->children.Num_Elem(); ++i) {
            const TPDAUIEngineXml* t = Hijo(*temas, i);
            if (!t || t->GetAttribute("name", "") != padre) continue;
            for (int k = 0; k < t->children.Num_Elem(); ++k)
                if (const TPDAUIEngineXml* r = Hijo(*t, k)) reglas.push_back(r);
        }
    }
    for (int k = 0; k < tema->children.Num_Elem(); ++k)
        if (const TPDAUIEngineXml* r = Hijo(*tema, k)) reglas.push_back(r);

    for (const TPDAUIEngineXml* r : reglas) {
        if (r->name != "themerule") continue;
        const DString tipo = r->GetAttribute("type", "");
        if (tipo == "image") {
            const std::string patron = r->GetAttribute("image", "").c_str();
            auto* regla = new TThemeRuleImage();
            regla->exact = patron.find('*') == std::string::npos;
            regla->pattern = Minusculas(Sin_Estrellas(patron)).c_str();
            regla->breaks = r->GetAttributeBool("break", false);
            ParseFilters(r->GetAttribute("filters", "").c_str(), regla->filters);
            imageRules.Inserta(regla);
        } else if (tipo == "color") {
            auto* regla = new TThemeRuleColor();
            regla->page = Minusculas(Sin_Estrellas(r->GetAttribute("page", "").c_str())).c_str();
            regla->from.DecodeFromString(r->GetAttribute("color", "").c_str());
            regla->to.DecodeFromString(r->GetAttribute("replaceby", "").c_str());
            regla->breaks = r->GetAttributeBool("break", false);
            colorRules.Inserta(regla);
        } else if (tipo == "stockcolor") {
            TColorIG c;
            c.DecodeFromString(r->GetAttribute("color", "").c_str());
            const DString n = r->GetAttribute("name", "");
            bool hay = false;
            for (int i = 0; i < stockColors.Num_Elem(); ++i)
                if (stockColors.Elem(i)->name == n) stockColors.Elem(i)->color = c, hay = true;
            if (!hay) {
                auto* s = new TThemeStockColor();
                s->name = n;
                s->color = c;
                stockColors.Inserta(s);
            }
        }
    }
    return true;
}

bool TPDAUIEngineTheme::ApplyImageRules(const DString& nombre, TDibIG* bitmap) const {
    std::string n = Minusculas(nombre.c_str());
    // A landscape variant is themed by the rules of its portrait name.
    if (size_t p = n.find("landscape"); p != std::string::npos) n.resize(p);
    bool preparado = false;
    for (int i = 0; i < imageRules.Num_Elem(); ++i) {
        const TThemeRuleImage* r = imageRules.Elem(i);
        const char* patron = r->pattern.c_str();
        if (n.find(patron) == std::string::npos) continue;
        if (r->exact && n != patron) continue;
        for (int k = 0; k < r->filters.Num_Elem(); ++k) {
            if (!preparado && bitmap) {
                // A bitmap keyed in the skin's transparent colour gets that transparency as alpha
                // first: the filters change the key colour along with every other.
                if (!bitmap->Tiene_Alphas() && bitmap->Bits_Per_Pixel() == 24)
                    bitmap->ConvertDIB_Alpha_conColTransp(GetPDAUIEngineSkinSettings()->transparentColor, 255);
                PrepareBitmapForUI(bitmap, nombre.c_str());
                preparado = true;
            }
            const_cast<TPDAUIEngineImageFilter*>(r->filters.Elem(k))->Apply(bitmap);
        }
        if (r->breaks) break;
    }
    PremultiplyBitmapForUI(bitmap);
    return true;
}

bool TPDAUIEngineTheme::ApplyColorRules(TColorIG& color, const DString& pagina) const {
    const std::string t = pagina.c_str();
    for (int i = 0; i < colorRules.Num_Elem(); ++i) {
        const TThemeRuleColor* r = colorRules.Elem(i);
        if (!r->page.IsEmpty() && t.find(r->page.c_str()) == std::string::npos) continue;
        if (r->from.Palabra() != color.Palabra()) continue;
        color = r->to;
        if (r->breaks) break;
    }
    return true;
}

bool TPDAUIEngineTheme::GetStockColor(const DString& nombre, TColorIG& color) const {
    for (int i = 0; i < stockColors.Num_Elem(); ++i)
        if (stockColors.Elem(i)->name == nombre) {
            color = stockColors.Elem(i)->color;
            return true;
        }
    return false;
}
