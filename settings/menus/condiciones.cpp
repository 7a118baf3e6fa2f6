/*
 * Tests an XML item's child values one after another and rejects the item at the first that fails.
 * A platform or prodvers of 0 sets no limit, while any nonzero proto rejects.
 */
#include "settings/menus/condiciones.h"

#include <cstring>

#include "base/xml/item_xml.h"
#include "settings/menus/version_programa.h"

namespace {

int Entero(const TItemXML& n, const char* nombre) {
    return n.Valor_Hijo(nombre).atoi();
}

std::vector<DString> Lista_Comas(const CDString& t) {
    std::vector<DString> r;
    DString s = t.c_str();
    int ini = 0;
    const int n = s.strlen();
    // Running to i == n closes the last piece, which has no comma after it; "a, ,b" gives "a" and
    // "b".
    for (int i = 0; i <= n; ++i) {
        if (i < n && s.c_str()[i] != ',') continue;
        DString p = s.SubString(ini, i);
        p.Trim();
        if (!p.IsEmpty()) r.push_back(p);
        ini = i + 1;
    }
    return r;
}

bool Contiene(const std::vector<DString>& l, const DString& n) {
    for (const DString& x : l)
        if (std::strcmp(x.c_str(), n.c_str()) == 0) return true;
    return false;
}

}  // namespace

bool Cumple_Condiciones(const TItemXML& nodo, const std::vector<DString>* nombres) {
    int p = Entero(nodo, "platform");
    if (p != 0 && !(p & kBitPlataforma)) return false;
    int f = Entero(nodo, "prodvers");
    if (f != 0) {
        // The exclusion bit is tested first, so it wins when both bits are set.
        if (f & kBitProdVersExcluido) return false;
        if (!(f & kBitProdVers)) return false;
    }
    if (Entero(nodo, "proto") != 0) return false;
    if (nombres) {
        for (const DString& n : Lista_Comas(nodo.Valor_Hijo("remove")))
            if (Contiene(*nombres, n)) return false;
        std::vector<DString> add = Lista_Comas(nodo.Valor_Hijo("add"));
        // One match is enough, and an empty list asks for nothing.
        if (!add.empty()) {
            bool alguno = false;
            for (const DString& n : add)
                if (Contiene(*nombres, n)) alguno = true;
            if (!alguno) return false;
        }
    }
    return true;
}
