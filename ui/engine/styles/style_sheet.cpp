#include "ui/engine/styles/style_sheet.h"

#include <cctype>
#include <string>
#include <vector>

#include "ui/engine/skin/skin_settings.h"
#include "ui/engine/xml/ui_xml.h"

namespace {

std::string Recorta(const std::string& s, bool tabs) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || (tabs && s[a] == '\t'))) ++a;
    while (b > a && (s[b - 1] == ' ' || (tabs && s[b - 1] == '\t'))) --b;
    return s.substr(a, b - a);
}

// Trimmed of blanks and tabs at both ends, then of blanks.
std::string Recorta_Todo(const std::string& s) {
    return Recorta(Recorta(s, true), false);
}
std::string Minusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Quita_Todos(std::string& s, const std::string& que) {
    for (size_t p = s.find(que); p != std::string::npos; p = s.find(que, p)) s.erase(p, que.size());
}

std::vector<std::string> Separa(const std::string& s, char sep, bool vacias) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (;;) {
        const size_t p = s.find(sep, inicio);
        const std::string parte = s.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio);
        if (vacias || !parte.empty()) partes.push_back(parte);
        if (p == std::string::npos) break;
        inicio = p + 1;
    }
    return partes;
}
bool Antes(const TPDAUIEngineStyleSheet::Rule& a, const TPDAUIEngineStyleSheet::Rule& b) {
    return a.specificity < b.specificity || (a.specificity == b.specificity && a.order < b.order);
}
bool Casa(const TPDAUIEngineStyleSheet::SelectorItem& item, const TPDAUIEngineXml& n, bool apaisado) {
    if (!item.element.IsEmpty() && !(item.element == n.name)) return false;
    if (!item.id.IsEmpty() && !(item.id == n.GetAttribute("id", ""))) return false;
    if (!item.className.IsEmpty() && !(item.className == n.GetAttribute("class", ""))) return false;
    return !item.landscapeOnly || apaisado;
}

}  // namespace

void TPDAUIEngineStyleSheet::Parse(const char* texto) {
    rules.Vacia(true);
    // Every rule becomes one line "selectors=declarations".
    std::string t(texto ? texto : "");
    for (char& c : t) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
        else if (c == '{')
            c = '=';
        else if (c == '}')
            c = '\n';
    }
    // Comments; the end is looked for from the opening slash on, so "/*/" is a whole comment.
    for (size_t u = t.find("/*"); u != std::string::npos; u = t.find("/*")) {
        const size_t fin = t.find("*/", u);
        if (fin == std::string::npos)
            t.erase(u);
        else
            t.erase(u, fin + 2 - u);
    }
    std::vector<std::string> lineas = Separa(t, '\n', false);
    // Selectors after a comma become lines of their own at the end, so they take later orders.
    for (size_t i = 0; i < lineas.size(); ++i) {
        const std::string linea = Recorta(lineas[i], true);
        const size_t igual = linea.find('=');
        if (igual == std::string::npos) continue;
        std::string selector = linea.substr(0, igual);
        std::string declaraciones = linea.substr(igual + 1);
        if (selector.find(',') != std::string::npos) {
            const std::vector<std::string> grupo = Separa(selector, ',', true);
            selector = grupo[0];
            for (size_t g = 1; g < grupo.size(); ++g) lineas.push_back(grupo[g] + "=" + declaraciones);
        }
        selector = Recorta_Todo(selector);
        declaraciones = Recorta_Todo(declaraciones);
        if (selector.empty()) continue;
        auto* regla = new Rule;
        regla->declarations = declaraciones.c_str();
        regla->order = static_cast<int>(i);
        for (std::string parte : Separa(selector, ' ', false)) {
            auto* item = new SelectorItem;
            if (parte.find(":Landscape") != std::string::npos) {
                Quita_Todos(parte, ":Landscape");
                item->landscapeOnly = true;
                regla->specificity += 1;
            }
            const size_t almohadilla = parte.find('#');
            if (almohadilla != std::string::npos) {
                item->id = parte.substr(almohadilla + 1).c_str();
                parte.erase(almohadilla);
                regla->specificity += 100;
            }
            if (!parte.empty()) {
                const size_t punto = parte.find('.');
                if (punto != std::string::npos) {
                    item->element = Minusculas(parte.substr(0, punto)).c_str();
                    item->className = parte.substr(punto + 1).c_str();
                    regla->specificity += 11;
                } else {
                    item->element = Minusculas(parte).c_str();
                    regla->specificity += 1;
                }
            }
            regla->items.Inserta(item);
        }
        // At its sorted place: after every rule that does not come after it.
        int pos = rules.Num_Elem();
        while (pos > 0 && Antes(*regla, *rules.Elem(pos - 1))) --pos;
        rules.Inserta(regla, pos);
    }
}
bool TPDAUIEngineStyleSheet::Applies(const Rule& regla, const TPDAUIEngineXml& nodo) const {
    const int n = regla.items.Num_Elem();
    if (n == 0) return false;
    const bool apaisado = GetPDAUIEngineSkinSettings()->landscape != 0;
    if (!Casa(*regla.items.Elem(n - 1), nodo, apaisado)) return false;
    const TPDAUIEngineXml* casado = &nodo;
    for (int i = n - 2; i >= 0; --i) {
        const TPDAUIEngineXml* a = casado->parent;
        while (a && !Casa(*regla.items.Elem(i), *a, apaisado)) a = a->parent;
        if (!a) return false;
        casado = a;
    }
    return true;
}

void TPDAUIEngineStyleSheet::Apply(TPDAUIEngineXml* nodo) {
    if (nodo) Estiliza(*nodo, 0);
}

void TPDAUIEngineStyleSheet::Estiliza(TPDAUIEngineXml& nodo, int profundidad) {
    Vector<DString> protegidos{10, 10, true};
    nodo.GetAttributeNames(protegidos);
    for (int r = 0; r < rules.Num_Elem(); ++r) {
        const Rule& regla = *rules.Elem(r);
        if (!Applies(regla, nodo)) continue;
        for (const std::string& trozo : Separa(regla.declarations.c_str(), ';', true)) {
            const std::string d = Recorta(trozo, false);
            const size_t dos_puntos = d.find(':');
            if (d.empty() || dos_puntos == std::string::npos) continue;
            // Blanks around the colon belong to neither side: "fontBold: true" sets "fontBold" to
            // "true", read as the layout's own attribute is.
            const std::string nombre = Recorta_Todo(d.substr(0, dos_puntos));
            std::string valor = d.substr(dos_puntos + 1);
            const bool importante = valor.find("!important") != std::string::npos;
            Quita_Todos(valor, " !important");
            Quita_Todos(valor, "!important");
            valor = Recorta_Todo(valor);
            bool protegido = false;
            for (int i = 0; i < protegidos.Num_Elem(); ++i) {
                DString& p = protegidos[i];
                if (!(p == nombre.c_str())) continue;
                if (importante)
                    p = "";
                else
                    protegido = true;
                break;
            }
            if (protegido) continue;
            nodo.SetAttribute(nombre.c_str(), valor.c_str());
        }
    }
    // Layout trees are at most as deep as the reader allows; a deeper built tree stops there.
    if (profundidad >= TPDAUIEngineXml::kMaxProfundidad) return;
    for (int i = 0; i < nodo.children.Num_Elem(); ++i) Estiliza(*nodo.children.Elem(i), profundidad + 1);
}
