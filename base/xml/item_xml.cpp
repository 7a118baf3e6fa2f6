/*
 * Holds the XML node tree and turns document text into plain values. A node owns its list of
 * children, so copying, searching and deleting go down the tree by recursion, and a process-wide
 * count follows construction and destruction. Decodifica_Texto converts document text to the
 * default code page and resolves the predefined entities and numeric references in one pass.
 * HTML_A_Texto is a separate, lossy path for values that hold HTML: it replaces common references
 * and block ends, strips tags, resolves the references left and folds blanks, in that order.
 */
#include "base/xml/item_xml.h"

#include <atomic>
#include <cstring>
#include <string>

#include "base/strings/unicode.h"

namespace {

// Atomic because nodes may be built and deleted on several threads; relaxed order is enough, as no
// other data is published through the count.
std::atomic<int> g_vivos{0};

// The character of a code point, in the code page (a code the page cannot hold gives '?').
void AnyadeCodigo(std::string& out, uint32_t codigo, int cp) {
    // A zero would end the wide text below before its first character, so nothing is added.
    if (codigo == 0) return;
    char16_t u[3] = {0, 0, 0};
    if (codigo >= 0x10000) {
        // Codes from 0x10000 up need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
        // part 0x3D gives 0xD83D and whose low ten bits 0x200 give 0xDE00. The third element of u
        // stays zero and ends the text.
        codigo -= 0x10000;
        u[0] = static_cast<char16_t>(0xD800 + (codigo >> 10));
        u[1] = static_cast<char16_t>(0xDC00 + (codigo & 0x3FF));
    } else {
        u[0] = static_cast<char16_t>(codigo);
    }
    DString t;
    t.SetCodepage(cp);
    t.Lee_Unicode(u);
    out += t.c_str();
}

bool EsNombreEntidad(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// The reference "&...;" starting at s[i]: the length of its name (between '&' and ';') or -1 when
// no well-formed reference starts there (a lone '&' in text).
int LargoEntidad(const std::string& s, size_t i, int maximo) {
    size_t j = i + 1;
    while (j < s.size() && static_cast<int>(j - i - 1) <= maximo && EsNombreEntidad(s[j])) ++j;
    // For "&amp;" j stops at the ';' four places after i, and the length is 3. An empty name, a
    // name longer than maximo or a missing ';' gives -1.
    if (j >= s.size() || s[j] != ';' || j == i + 1 || static_cast<int>(j - i - 1) > maximo) return -1;
    return static_cast<int>(j - i - 1);
}

// The code of a numeric reference "#233" or "#xE9"; 0 when it is not a valid character.
uint32_t CodigoNumerico(const std::string& nombre) {
    if (nombre.size() < 2 || nombre[0] != '#') return 0;
    bool hex = nombre[1] == 'x' || nombre[1] == 'X';
    size_t i = hex ? 2 : 1;
    if (i >= nombre.size()) return 0;
    uint32_t v = 0;
    for (; i < nombre.size(); ++i) {
        char c = nombre[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        v = v * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        // Tested after each digit: v is at most 0x10FFFF before the next multiplication, so 32
        // bits suffice and a long run of digits cannot wrap round to a valid code.
        if (v > 0x10FFFF) return 0;
    }
    // Surrogate halves are not characters by themselves.
    if (v >= 0xD800 && v <= 0xDFFF) return 0;
    return v;
}

struct TEntidadHTML {
    const char* nombre;
    uint16_t codigo;
};
// Compared exactly and in order, so case matters: Agrave is 192, agrave is 224.
const TEntidadHTML kEntidadesHTML[] = {
    {"quot", 34},    {"rdquo", 8221}, {"rsquo", 8217}, {"ldquo", 8220}, {"lsquo", 8216}, {"amp", 38},
    {"apos", 39},    {"lt", 60},      {"gt", 62},      {"nbsp", 160},   {"sup2", 178},   {"sup3", 179},
    {"acute", 180},  {"middot", 183}, {"cedil", 184},  {"Agrave", 192}, {"Aacute", 193}, {"Atilde", 195},
    {"Auml", 196},   {"ordm", 186},   {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202},
    {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206},  {"Iuml", 207},   {"Ntilde", 209}, {"Ograve", 210},
    {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},   {"Ugrave", 217}, {"Uacute", 218},
    {"Ucirc", 219},  {"Uuml", 220},   {"Yacute", 221}, {"agrave", 224}, {"aacute", 225}, {"acirc", 226},
    {"atilde", 227}, {"auml", 228},   {"aring", 229},  {"aelig", 230},  {"ccedil", 231}, {"egrave", 232},
    {"eacute", 233}, {"ecirc", 234},  {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"ntilde", 241},
    {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245}, {"ugrave", 249}, {"uacute", 250},
    {"ucirc", 251},  {"yacute", 253}, {"circ", 710},   {"tilde", 732},
};

// Keeps the code-page tag of the string it replaces.
void AsignaConTag(DString& s, const std::string& t, int cp) {
    s = t.c_str();
    s.SetCodepage(cp);
}

}  // namespace

// ---- TItemXML -----------------------------------------------------------------------------------------

TItemXML::TItemXML(const char* n) : nombre(n ? n : "") {
    g_vivos.fetch_add(1, std::memory_order_relaxed);
}

TItemXML::~TItemXML() {
    delete hijos;
    g_vivos.fetch_sub(1, std::memory_order_relaxed);
}

int TItemXML::Num_Vivos() {
    return g_vivos.load(std::memory_order_relaxed);
}

void TItemXML::Vacia() {
    delete hijos;
    hijos = nullptr;
    // The value and the cookie stay as they are; TParserXML::Lee resets both itself before it
    // reads into the root.
    nombre = "";
    atributo = true;
    instruccion = false;
}

void TItemXML::Anyade_Hijo(TItemXML* hijo) {
    if (!hijo) return;
    // The list is made with the first child, so a null list marks a node that never had one; the
    // writer relies on this to tell attributes from elements.
    if (!hijos) hijos = new TItemsGPX;
    hijos->Inserta(hijo);
}

TItemXML* TItemXML::Nuevo_Hijo(const char* n) {
    TItemXML* h = new TItemXML(n);
    Anyade_Hijo(h);
    return h;
}

TItemXML* TItemXML::Anyade_Item(const char* n, const char* v, bool atrib) {
    // The new node already belongs to this one; the pointer returned is for filling it in, not for
    // deleting.
    TItemXML* h = Nuevo_Hijo(n);
    h->valor = v ? v : "";
    h->atributo = atrib;
    return h;
}

TItemXML* TItemXML::Anyade_Item_Int(const char* n, int v, bool atrib) {
    DString t;
    t << v;
    return Anyade_Item(n, t.c_str(), atrib);
}

TItemXML* TItemXML::Hijo(int i) const {
    if (!hijos) {
        TItemsGPX vacio;
        return vacio.Elem(i);  // the container error of an empty list
    }
    return hijos->Elem(i);
}

TItemXML* TItemXML::Busca(const char* n) {
    if (nombre.Strcmp(n) == 0) return this;
    for (int i = 0; i < Num_Hijos(); ++i)
        if (TItemXML* h = hijos->Existe(i) ? hijos->Elem(i)->Busca(n) : nullptr) return h;
    return nullptr;
}

int TItemXML::Cuenta_Hijos(const char* n) const {
    int c = 0;
    for (int i = 0; i < Num_Hijos(); ++i)
        if (hijos->Existe(i) && hijos->Elem(i)->nombre.Strcmp(n) == 0) ++c;
    return c;
}

CDString TItemXML::Valor_Hijo(const char* n) const {
    for (int i = 0; i < Num_Hijos(); ++i)
        if (hijos->Existe(i) && hijos->Elem(i)->nombre.Strcmp(n) == 0)
            return CDString(hijos->Elem(i)->valor.c_str());
    return CDString();
}

void TItemXML::Copia(TItemXML& d) const {
    // Copying onto itself would delete the children that are about to be read.
    if (&d == this) return;
    d.nombre = nombre;
    d.valor = valor;
    d.atributo = atributo;
    d.instruccion = instruccion;
    delete d.hijos;
    // Set to null so that Anyade_Hijo makes a new list instead of inserting into the deleted one.
    d.hijos = nullptr;
    for (int i = 0; i < Num_Hijos(); ++i) {
        if (!hijos->Existe(i)) continue;
        TItemXML* c = new TItemXML;
        hijos->Elem(i)->Copia(*c);
        d.Anyade_Hijo(c);
    }
}

void TItemXML::Intercambia(TItemXML& o) {
    nombre.Swap(o.nombre);
    valor.Swap(o.valor);
    std::swap(atributo, o.atributo);
    std::swap(instruccion, o.instruccion);
    // Only the pointer changes hands, so no child is copied, whatever the size of the trees.
    std::swap(hijos, o.hijos);
    std::swap(cookie, o.cookie);
}

void TItemXML::Set_Valor_Decodificado(const char* texto, int codepage) {
    Decodifica_Texto(texto, codepage, valor);
}

void TItemXML::Decodifica_Texto(const char* texto, int codepage, DString& salida, bool entidades) {
    int destino = GetCodepageGlobal();
    if (!texto) texto = "";
    // Most texts need neither conversion nor decoding: copied once, straight into the value.
    if (Resuelve_Codepage(codepage) == destino && (!entidades || !std::strchr(texto, '&'))) {
        salida = texto;
        salida.SetCodepage(destino);
        return;
    }
    DString t(texto);
    // Converted first, so that referenced characters are inserted straight in the default page.
    t.SetCodepage(codepage, destino);
    const char* p = t.c_str();
    if (!entidades || !std::strchr(p, '&')) {
        salida = t;
        salida.SetCodepage(destino);
        return;
    }
    // One pass from s into out: what has been decoded is not looked at again, so "&amp;lt;" gives
    // the text "&lt;" and not '<'.
    std::string s(p), out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        // Ten characters are enough for the longest plain numeric form: "#x10FFFF" has eight.
        int n = LargoEntidad(s, i, 10);
        if (n < 0) {  // a lone ampersand is kept as the character it is
            out += '&';
            continue;
        }
        std::string e = s.substr(i + 1, static_cast<size_t>(n));
        if (e == "lt")
            out += '<';
        else if (e == "gt")
            out += '>';
        else if (e == "amp")
            out += '&';
        else if (e == "apos")
            out += '\'';
        else if (e == "quot")
            out += '"';
        else if (uint32_t c = CodigoNumerico(e))
            AnyadeCodigo(out, c, destino);
        else
            out += ' ';  // entities defined elsewhere are never fetched
        // Leaves i on the ';', and the loop steps past it: in "a&lt;b" i goes from 1 to 4 and the
        // next character read is the 'b' at 5.
        i += static_cast<size_t>(n) + 1;
    }
    AsignaConTag(salida, out, destino);
}

// The '::' is needed to reach the free function; a plain call would find this member, which takes
// no argument.
void TItemXML::HTML_A_Texto() {
    ::HTML_A_Texto(valor);
    for (int i = 0; i < Num_Hijos(); ++i)
        if (hijos->Existe(i)) hijos->Elem(i)->HTML_A_Texto();
}

int TItemXML::MemoriaUsada() const {
    // An estimate: the two texts and a flat 20 for each node, then the same for its descendants.
    // The child lists themselves are not counted.
    int m = nombre.memsize() + valor.memsize() + 20;
    for (int i = 0; i < Num_Hijos(); ++i)
        if (hijos->Existe(i)) m += hijos->Elem(i)->MemoriaUsada();
    return m;
}

// ---- HTML to text ---------------------------------------------------------------------------------------

void HTML_A_Texto(DString& d) {
    if (d.IsEmpty()) return;
    int cp = d.GetCodepage();
    d.Sustituye("\r\n", " ", false);
    // Done before the tags are removed, so escaped markup such as "&lt;b&gt;" becomes a tag here
    // and is stripped below.
    d.Sustituye("&lt;", "<", false);
    d.Sustituye("&gt;", ">", false);
    d.Sustituye("&nbsp;", " ", false);
    d.Sustituye("&apos;", "'", false);
    d.Sustituye("&amp;", "&", false);
    // Block ends become line ends while they can still be recognised; the tag loop below would
    // drop them without a trace.
    for (const char* t : {"</h1>", "</h2>", "</h3>", "</h4>", "<br>", "<br/>", "<br />"})
        d.Sustituye(t, "\n", false);
    d.Sustituye("</p>", "\n\n", false);
    d.Sustituye("</ p>", "\n\n", false);
    // Tags.
    for (int a = d.strchr('<'); a >= 0; a = d.strchr(a, '<')) {
        int b = d.strchr(a, '>');
        if (b < 0) break;
        // The search goes on from the same index, where the text after the tag now stands: "a<b>c"
        // loses three characters from index 1 and becomes "ac". A '<' with no '>' after it ends
        // the loop and stays.
        d.Elimina(a, b - a + 1);
    }
    // References left.
    std::string s(d.c_str()), out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int n = s[i] == '&' ? LargoEntidad(s, i, 10) : -1;
        if (n < 0) {
            out += s[i];
            continue;
        }
        std::string e = s.substr(i + 1, static_cast<size_t>(n));
        // What remains for a name that the table does not hold.
        uint32_t c = '_';
        if (e[0] == '#') {
            // '#' with digits, "#x" with hexadecimal digits; anything else counts as 0.
            if (e.size() > 1 && (e[1] == 'x' || e[1] == 'X'))
                c = static_cast<uint32_t>(CDString(e.c_str() + 2).ahextoi());
            else
                c = static_cast<uint32_t>(CDString(e.c_str() + 1).atoi());
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = '_';
        } else {
            for (const TEntidadHTML& h : kEntidadesHTML)
                if (e == h.nombre) {
                    c = h.codigo;
                    break;
                }
        }
        // Written in the text's own page, not the default one. Code 0, as from "&#0;", adds
        // nothing, so that reference disappears.
        AnyadeCodigo(out, c, cp);
        i += static_cast<size_t>(n) + 1;
    }
    AsignaConTag(d, out, cp);
    // Blanks and line ends.
    d.Saca_EspaciosTabs_AntesDespues();
    d.Saca_Espacios_Duplicados();
    d.Saca_Returns_AntesDespues();
    d.Sustituye("\r ", " ", false);
    // Repeated because a replacement can bring a new match together: a line end before two blanks
    // still has one after the first pass.
    for (int k = 0; k < 2; ++k) d.Sustituye("\n ", "\n", false);
    for (int k = 0; k < 3; ++k) d.Sustituye("\n\n\n", "\n\n", false);
}
