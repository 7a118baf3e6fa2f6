/*
 * Turns skin text into a tree of nodes, answers lookups on it and writes it back as text. Parse
 * blanks declarations in the caller's buffer, then ParseNode walks that buffer with one position
 * shared by the whole recursion, so a parent goes on where its child stopped. Attributes stay
 * joined as "name=value" texts: Valor_De matches them for GetAttribute and SetAttribute, and the
 * typed getters convert what GetAttribute returns. The free functions hold skin numbers to ranges
 * that later arithmetic can take.
 */
#include "ui/engine/xml/ui_xml.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/numeric/numeros.h"

namespace {

bool Es_Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every occurrence of the entity replaced by the character, in one pass.
void Sustituye_Entidad(DString& v, const char* entidad, const char* caracter) {
    if (v.strstr(entidad) >= 0) v.Sustituye(entidad, caracter, false);
}

// Returns a pointer into the attribute's own text, valid only while that attribute is unchanged.
// Testing for "=" right after the name keeps "x" from matching "xscale=2".
const char* Valor_De(const DString& atributo, const char* nombre, int largo) {
    const char* s = atributo.c_str();
    if (std::strncmp(s, nombre, static_cast<size_t>(largo)) == 0 && s[largo] == '=') return s + largo + 1;
    return nullptr;
}

void Sangra(std::string& salida, int profundidad) { salida.append(static_cast<size_t>(profundidad) * 4, ' '); }

}  // namespace

// Reads the leading digits and ignores the rest: "12px" gives 12, while "auto", an empty text and
// null give 0. Reading as long long first lets values beyond int be clamped instead of wrapping.
int PDAUIEngineDecimal(const char* t) {
    errno = 0;
    const long long v = std::strtoll(t ? t : "", nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int PDAUIEngineTrunca(float v) { return Trunca_Int32(v); }

// The product is truncated, not rounded: 7 at 1.5 is 10.5 and gives 10, and -7 gives -10.
int PDAUIEngineEscala(int valor, float escala) { return PDAUIEngineTrunca(static_cast<float>(valor) * escala); }

int PDAUIEngineMedida(int valor) {
    constexpr int kMaxima = 1 << 16;
    return std::clamp(valor, -kMaxima, kMaxima);
}

// Only the upper side is limited, so negative scales pass unchanged. Infinity gives 0 like NaN,
// not 8.
float PDAUIEngineEscalaImagen(float valor) {
    return std::isfinite(valor) ? std::min(valor, 8.0f) : 0.0f;
}

TPDAUIEngineXml::TPDAUIEngineXml() = default;

TPDAUIEngineXml::~TPDAUIEngineXml() = default;

// Nothing is cleared first, so a node that already has attributes or children would gain the new
// ones as well. Text without any "<" fails, and whatever follows the document element is not read.
bool TPDAUIEngineXml::Parse(char* t) {
    if (!t) return false;
    const int n = static_cast<int>(std::strlen(t));
    // Declarations (comments, DOCTYPE, CDATA) and processing instructions are blanked up to the
    // first ">" after them; tabs become blanks.
    bool saltando = false;
    // Blanking overwrites characters one for one, so the length taken above stays right for the
    // parse. The "<" before the mark is blanked too, or it would later be taken for the start of
    // an element.
    for (int i = 0; i < n; ++i) {
        if (!saltando && i > 0 && (t[i] == '!' || t[i] == '?') && t[i - 1] == '<') {
            t[i - 1] = ' ';
            saltando = true;
        }
        if (saltando) {
            const char c = t[i];
            t[i] = ' ';
            if (c == '>') saltando = false;
        } else if (t[i] == '\t') {
            t[i] = ' ';
        }
    }
    int p = 0;
    while (p < n && t[p] != '<') ++p;
    return ParseNode(t, p, n, 1);
}

// Expects the position on "<". On success it is left on the ">" that closed the element, or at the
// end of the text, and the caller must step past it. The text must be zero-terminated at n,
// because some tests look one character ahead. On failure the node may be partly filled and is
// meant to be thrown away.
bool TPDAUIEngineXml::ParseNode(char* t, int& p, int n, int profundidad) {
    if (p >= n || t[p] != '<') return false;
    ++p;
    // The document element is level 1, so level 256 is still read and level 257 is refused.
    if (profundidad > kMaxProfundidad) {
        // Too deep: the start tag is skipped and the element fails like a mismatched child.
        while (p < n && t[p] != '>') ++p;
        return false;
    }
    int inicio = p;
    while (p < n && t[p] != ' ' && t[p] != '/' && t[p] != '>') ++p;
    name.strncpy(t + inicio, p - inicio);

    // Attributes.
    while (p < n && t[p] != '>' && t[p] != '/') {
        while (p < n && Es_Blanco(t[p])) ++p;
        if (p < n && t[p] != '>' && t[p] != '/') {
            DString nombre;
            inicio = p;
            while (p < n && t[p] != '>' && t[p] != '=') {
                ++p;
                if (t[p] == '/') break;
            }
            nombre.strncpy(t + inicio, p - inicio);
            if (p < n) ++p;  // the "=", normally
            while (p < n && (t[p] == ' ' || t[p] == '\r' || t[p] == '\n')) ++p;
            if (p < n) ++p;  // the opening quote, whatever it is
            // Only a double quote ends the value, so it may hold ">", "/" or blanks without ending
            // the tag.
            inicio = p;
            while (p < n && t[p] != '"') ++p;
            DString valor;
            valor.strncpy(t + inicio, p - inicio);
            // The name was read up to "=", so a blank written before the sign is still attached;
            // without the trim, lookups by name would miss it.
            nombre.Saca_EspaciosTabs_AntesDespues();
            Sustituye_Entidad(valor, "&lt;", "<");
            Sustituye_Entidad(valor, "&gt;", ">");
            // Last, so that a written "&amp;lt;" comes back as the four characters "&lt;".
            Sustituye_Entidad(valor, "&amp;", "&");
            // Repeated names are all kept, in document order; GetAttribute then answers with the
            // first.
            DString* a = new DString(nombre);
            *a += "=";
            *a += valor;
            attributes.Inserta(a);
        }
        if (p >= n || t[p] == '>') break;
        ++p;  // past the closing quote
    }

    while (p < n && t[p] != '>') ++p;
    // An element without content is known by the "/" directly before ">". It returns with the
    // position on that ">", just as a closing tag does.
    if (p < n && p > 0 && t[p - 1] == '/') return true;

    // Content; the end of the text ends the element without error.
    if (p < n) ++p;
    // Each turn takes one piece of content: this element's closing tag, a child element or a run
    // of text.
    while (p < n) {
        if (t[p] == '<' && t[p + 1] == '/') {
            p += 2;
            inicio = p;
            while (p < n && t[p] != '>') ++p;
            const int largo = p - inicio;
            // Comparing lengths first stops "pages" from closing "page" and keeps memcmp inside
            // the name. A mismatch fails the whole element, so the caller drops it together with
            // the children already read.
            if (largo != name.strlen() || std::memcmp(t + inicio, name.c_str(), static_cast<size_t>(largo)) != 0)
                return false;
            break;
        }
        if (t[p] == '<') {
            TPDAUIEngineXml* hijo = new TPDAUIEngineXml();
            // A failed child has consumed at least its "<", so the loop still advances after
            // dropping it.
            if (hijo->ParseNode(t, p, n, profundidad + 1)) {
                hijo->parent = this;
                children.Inserta(hijo);
                // Steps past the child's closing ">", which would otherwise be read as text of
                // this element.
                if (p < n) ++p;
            } else {
                delete hijo;
            }
            continue;
        }
        inicio = p;
        // Runs of blanks between elements make no node. A run with anything else is kept whole,
        // surrounding blanks included, and its entities stay as written: only attribute values are
        // decoded.
        bool contenido = false;
        while (p < n && t[p] != '<') {
            if (!Es_Blanco(t[p])) contenido = true;
            ++p;
        }
        if (contenido) {
            TPDAUIEngineXml* texto_hijo = new TPDAUIEngineXml();
            texto_hijo->name = "#text";
            texto_hijo->text.strncpy(t + inicio, p - inicio);
            texto_hijo->parent = this;
            children.Inserta(texto_hijo);
        }
    }

    // An element holding nothing but text carries it in its own text field, with no children.
    // Where text is mixed with elements, each run stays a "#text" child, which keeps its place
    // among them.
    if (children.Num_Elem() == 1 && children.Elem(0)->name == "#text") {
        children.Elem(0)->text >> text;
        children.Vacia(true);
    }
    return true;
}

// An attribute that is present but empty returns an empty text, not the default; the typed getters
// below treat that case as absent.
DString TPDAUIEngineXml::GetAttribute(const char* nombre, const char* defecto) const {
    const int largo = static_cast<int>(std::strlen(nombre ? nombre : ""));
    for (int i = 0; i < attributes.Num_Elem(); ++i) {
        if (!attributes.Hay_Elem(i)) continue;
        if (const char* v = Valor_De(*attributes.Elem(i), nombre ? nombre : "", largo)) return DString(v);
    }
    return DString(defecto ? defecto : "");
}

// The default is scaled too: a default of 10 at scale 1.5 gives 15 when the attribute is absent. A
// value that is not a number gives 0, not the default.
int TPDAUIEngineXml::GetAttributeInt(const char* nombre, int defecto, float escala) const {
    const DString v = GetAttribute(nombre, "");
    return PDAUIEngineEscala(v.IsEmpty() ? defecto : PDAUIEngineDecimal(v.c_str()), escala);
}

float TPDAUIEngineXml::GetAttributeFloat(const char* nombre, float defecto) const {
    const DString v = GetAttribute(nombre, "");
    if (v.IsEmpty()) return defecto;
    return static_cast<float>(Datof(v.c_str(), false));
}

// Any other non-empty text is false even when the default is true, so "1" and "TRUE" both turn the
// option off.
bool TPDAUIEngineXml::GetAttributeBool(const char* nombre, bool defecto) const {
    const DString v = GetAttribute(nombre, "");
    if (v.IsEmpty()) return defecto;
    return v == "true" || v == "True";
}

// Looks at direct children only and returns the first in document order, or null. The node still
// belongs to this tree.
TPDAUIEngineXml* TPDAUIEngineXml::GetChild(const char* nombre) const {
    for (int i = 0; i < children.Num_Elem(); ++i) {
        TPDAUIEngineXml* h = const_cast<TPDAUIEngineXml*>(children.Elem(i));
        if (h->name == (nombre ? nombre : "")) return h;
    }
    return nullptr;
}

void TPDAUIEngineXml::GetChildren(const char* nombre, VectorP<TPDAUIEngineXml>& lista) const {
    for (int i = 0; i < children.Num_Elem(); ++i) {
        TPDAUIEngineXml* h = const_cast<TPDAUIEngineXml*>(children.Elem(i));
        if (h->name == (nombre ? nombre : "")) lista.Inserta(h);
    }
}

// Lists a match before the matches inside it, at any depth; this node itself is not tested.
void TPDAUIEngineXml::FindAll(const char* nombre, VectorP<TPDAUIEngineXml>& lista) const {
    for (int i = 0; i < children.Num_Elem(); ++i) {
        TPDAUIEngineXml* h = const_cast<TPDAUIEngineXml*>(children.Elem(i));
        if (h->name == (nombre ? nombre : "")) lista.Inserta(h);
        h->FindAll(nombre, lista);
    }
}

// The default covers both a missing child and a child without the attribute.
DString TPDAUIEngineXml::GetChildAttribute(const char* hijo, const char* atributo, const char* defecto) const {
    const TPDAUIEngineXml* h = GetChild(hijo);
    return h ? h->GetAttribute(atributo, defecto) : DString(defecto ? defecto : "");
}

void TPDAUIEngineXml::GetAttributeNames(Vector<DString>& nombres) const {
    for (int i = 0; i < attributes.Num_Elem(); ++i) {
        const DString& a = *attributes.Elem(i);
        const int igual = a.strchr('=');
        nombres.Anyade(igual >= 0 ? a.SubString(0, igual) : a);
    }
}

// The value is read after the old entry has been removed, so it must not point into that entry. A
// null value is stored as an empty one.
void TPDAUIEngineXml::SetAttribute(const char* nombre, const char* valor) {
    const char* n = nombre ? nombre : "";
    const int largo = static_cast<int>(std::strlen(n));
    for (int i = 0; i < attributes.Num_Elem(); ++i) {
        if (Valor_De(*attributes.Elem(i), n, largo)) {
            attributes.Elimina(i);
            break;
        }
    }
    DString* a = new DString(n);
    *a += "=";
    *a += valor ? valor : "";
    attributes.Inserta(a);
}

DString TPDAUIEngineXml::Write(int profundidad) const {
    // Built in one growing buffer: appending to a text finds its end each time.
    std::string salida;
    Escribe(salida, profundidad);
    return DString(salida.c_str());
}

// Writes one of three forms: children, else text, else a self-closed tag. A node that has children
// does not write its own text field.
void TPDAUIEngineXml::Escribe(std::string& salida, int d) const {
    Sangra(salida, d);
    salida += "<";
    salida += name.c_str();
    Vector<DString> nombres;
    GetAttributeNames(nombres);
    for (int i = 0; i < nombres.Num_Elem(); ++i) {
        salida += " ";
        salida += nombres.Elem(i)->c_str();
        salida += "=\"";
        // "<", ">" and "&" as the entities the reader knows, so the file stays well-formed and
        // reads back the same; a double quote, which no value read from a file can hold, as a
        // single one so the value stays one attribute.
        const DString v = GetAttribute(nombres.Elem(i)->c_str(), "");
        // Going character by character escapes each source character once, so the "&" of a new
        // entity is not escaped again: a<b&c becomes a&lt;b&amp;c.
        for (const char* c = v.c_str(); *c; ++c) {
            if (*c == '&')
                salida += "&amp;";
            else if (*c == '<')
                salida += "&lt;";
            else if (*c == '>')
                salida += "&gt;";
            else if (*c == '"')
                salida += '\'';
            else
                salida += *c;
        }
        salida += "\"";
    }
    if (children.Num_Elem() > 0) {
        salida += ">\n";
        for (int i = 0; i < children.Num_Elem(); ++i) children.Elem(i)->Escribe(salida, d + 1);
        Sangra(salida, d);
        salida += "</";
        salida += name.c_str();
        salida += ">\n";
    } else if (!text.IsEmpty()) {
        salida += ">\n";
        Sangra(salida, d + 1);
        // Written without escaping, matching the reader, which leaves entities in text undecoded.
        salida += text.c_str();
        salida += "\n";
        Sangra(salida, d);
        salida += "</";
        salida += name.c_str();
        salida += ">\n";
    } else {
        salida += "/>\n";
    }
}

// Attributes replace those of the same name, but children are appended, so copying twice doubles
// them. The source must not be this node, or the loop would keep extending the list it walks.
void TPDAUIEngineXml::CopyTree(const TPDAUIEngineXml& origen) {
    for (int i = 0; i < origen.attributes.Num_Elem(); ++i) {
        const DString& a = *origen.attributes.Elem(i);
        const int igual = a.strchr('=');
        if (igual < 0) continue;
        SetAttribute(a.SubString(0, igual).c_str(), a.c_str() + igual + 1);
    }
    for (int i = 0; i < origen.children.Num_Elem(); ++i) {
        const TPDAUIEngineXml* h = origen.children.Elem(i);
        TPDAUIEngineXml* copia = new TPDAUIEngineXml();
        // Copied here because CopyTree leaves the name of the node it fills untouched.
        copia->name = h->name;
        copia->parent = this;
        children.Inserta(copia);
        copia->CopyTree(*h);
    }
}
