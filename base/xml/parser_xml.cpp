/*
 * Reads XML into a TItemXML tree, or hands it out piece by piece through callbacks, and writes a
 * tree back as UTF-8. Lee_Token cuts the input into markup, words and text; Lee_Item builds an
 * element from these, with Lee_Etiqueta and Lee_Atributos for its start tag, and calls itself for
 * the children. The reading methods share the scratch texts, the token start, the CDATA flag and
 * the stack of returned tokens, so one parser object serves one read at a time. A failure adds its
 * message to the optional error text and travels up as false.
 */
#include "base/xml/parser_xml.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "base/files/fichero_kvx_datos.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/strings/unicode.h"

namespace {

// Takes an int so that the result of Getc can be tested directly, its negative end code included.
bool Blanco(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Passes over the blanks of the current block in one step, then goes byte by byte through Getc,
// which carries on where the block ends. Returns the first byte that is not blank, or the end
// code.
int LeeSinBlancos(TEntradaXML& f) {
    const unsigned char *p, *fin;
    if (f.Tramo(p, fin)) {
        const unsigned char* q = p;
        while (q < fin && Blanco(*q)) ++q;
        f.Avanza(q);
    }
    int c;
    do c = f.Getc();
    while (Blanco(c));
    return c;
}

// name = value, with the value between a pair of double or single quotes; the error code otherwise.
bool Separa_Atributo(const DString& tok, DString& nombre, DString& valor, int& codigo) {
    // Set ahead of each step, so that on false it tells which one failed: 7 for a missing sign or
    // name, 8 for a value without matching quotes. After success it means nothing.
    codigo = 7;
    if (!tok.Separa_Por_Asignacion(nombre, valor)) return false;
    nombre.Trim();
    if (nombre.IsEmpty()) return false;
    codigo = 8;
    return valor.Saca_Comillas('"') || valor.Saca_Comillas('\'');
}

void Anyade_Error(DString* error, const DString& texto) {
    if (error) *error << texto;
}

// The text escaped for the document and written in UTF-8 from its own code page.
void Escapa(const DString& v, DString& out) {
    // Used for attribute values as well as text, hence the two quote marks: a<"b" becomes
    // a&lt;&quot;b&quot;.
    std::string s;
    s.reserve(static_cast<size_t>(v.strlen()) + 16);
    for (const char* p = v.c_str(); *p; ++p) {
        switch (*p) {
            case '"':
                s += "&quot;";
                break;
            case '&':
                s += "&amp;";
                break;
            case '\'':
                s += "&apos;";
                break;
            case '<':
                s += "&lt;";
                break;
            case '>':
                s += "&gt;";
                break;
            default:
                s += *p;
        }
    }
    out = s.c_str();
    // The escapes are plain ASCII, so they can go in before the conversion to UTF-8.
    out.SetCodepage(v.GetCodepage(), 65001);
}

void Sangria(DString& s, int profundidad) {
    for (int i = 0; i < profundidad; ++i) s << "  ";
}

// The typed file read in blocks of what remains.
class TEntradaXMLKVX : public TEntradaXML {
  public:
    explicit TEntradaXMLKVX(TFicheroKVX& f)
        : TEntradaXML(Nombre_Fichero(f).c_str()), f_(f), buf_(new unsigned char[kBloque]) {
        // Characters pushed back into the file stand for its bytes at the position.
        f_.Posicionate64(f_.PosActual64());
        // The file offset of the block's first byte. The three equal pointers make an empty block,
        // so no byte counts as read until Rellena has run.
        base_ = f_.PosActual64();
        bloque_ = p_ = fin_ = buf_.get();
    }
    int64_t Tamanyo() const override { return f_.FileSize64(); }
    // Leaves the file where the reader stopped, not where the last block ended.
    void Devuelve_Posicion() { f_.Posicionate64(Posicion()); }

  protected:
    bool Rellena() override {
        // Moves on by the size of the block just used up. In a file of 70000 bytes the second call
        // sets base_ to 65536 and asks for the remaining 4464.
        base_ += fin_ - bloque_;
        bloque_ = p_ = fin_ = buf_.get();
        int64_t queda = f_.FileSize64() - base_;
        int n = queda > kBloque ? kBloque : static_cast<int>(queda);
        // End of file and a failed read look the same to the reader: false, with an empty block.
        if (n <= 0 || !f_.LeeBytes(buf_.get(), n)) return false;
        fin_ = buf_.get() + n;
        return true;
    }

  private:
    static DString Nombre_Fichero(TFicheroKVX& f) {
        DString n = f.NomOriginal().d_str();
        // Stands in for the file name in error messages.
        if (n.IsEmpty()) n = "(memory)";
        return n;
    }
    static constexpr int kBloque = 65536;
    TFicheroKVX& f_;
    std::unique_ptr<unsigned char[]> buf_;
};

class TSalidaXMLKVX : public TSalidaXML {
  public:
    explicit TSalidaXMLKVX(TFicheroKVX& f) : f_(f) {}
    // The using line keeps the base's other Escribe overloads visible on this type, which this
    // override would otherwise hide.
    bool Escribe(const char* bytes, int n) override { return f_.GuardaBytes(bytes, n); }
    using TSalidaXML::Escribe;

  private:
    TFicheroKVX& f_;
};

}  // namespace

// ---- reader -------------------------------------------------------------------------------------

namespace {

// Byte classes of the token scans.
constexpr uint8_t kBlancoOCero = 1;  // blank, tab, CR, LF or a zero byte
// The text and tag classes take in the blanks too, so a plain run stops where white space has to
// be folded or ends a word.
constexpr uint8_t kFinTexto = 2;     // ends a plain run of element text
constexpr uint8_t kFinMarca = 4;     // ends a plain run of a word inside a tag

// One lookup per byte in place of a chain of comparisons, filled in at compile time. The '=' is in
// no class, so name="value" comes through as a single word.
struct TClases {
    uint8_t c[256] = {};
    constexpr TClases() {
        for (unsigned char b : {' ', '\t', '\r', '\n', '\0'}) c[b] = kBlancoOCero | kFinTexto | kFinMarca;
        c['<'] = kFinTexto | kFinMarca;
        for (unsigned char b : {'"', '\'', '/', '>', '?'}) c[b] = kFinMarca;
    }
};
constexpr TClases kClases;

// Takes, in one step, the bytes from the block that the token loop would only append one by one:
// in quotes everything but blanks, zero bytes and the closing quote; outside them everything that
// neither ends the token nor needs a look at the next byte.
void Copia_Tramo(TEntradaXML& f, std::string& t, int modo, int comilla) {
    const unsigned char *p, *fin;
    if (!f.Tramo(p, fin)) return;
    const unsigned char* q = p;
    if (comilla) {
        while (q < fin && !(kClases.c[*q] & kBlancoOCero) && *q != comilla) ++q;
    } else {
        // The quote marks, '/', '>' and '?' end a run inside a tag but are ordinary characters in
        // element text.
        uint8_t fin_tramo = modo == 1 ? kFinMarca : kFinTexto;
        while (q < fin && !(kClases.c[*q] & fin_tramo)) ++q;
    }
    if (q == p) return;
    t.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
    f.Avanza(q);
}

// The token is exactly that text; the loop stops at the token's first difference or end.
template <size_t N>
inline bool Es(const DString& tok, const char (&t)[N]) {
    // N counts the literal's own terminator, so the ends are compared as well: the token "<!" is
    // not taken for "<". A shorter token differs at its terminator, so nothing past it is read.
    const char* s = tok.c_str();
    for (size_t i = 0; i < N; ++i)
        if (s[i] != t[i]) return false;
    return true;
}

inline bool Espacio_Tab(char c) {
    return c == ' ' || c == '\t';
}

// The text set to the bytes, which hold no zero byte.
inline void Asigna(DString& s, const char* p, size_t n) {
    if (n == 0) {
        s = "";
        return;
    }
    // One more than n, for the terminator.
    s.Incre_A(static_cast<int>(n) + 1, false);
    std::memcpy(s.buffer(), p, n);
    s.buffer()[n] = 0;
}

}  // namespace

void TParserXML::Set_Callbacks(void* usuario, FuncionInicio inicio, FuncionHecho hecho,
                               FuncionCierre cierre) {
    usuario_ = usuario;
    // All three or none: a set with one missing is dropped whole, and the reader then builds a
    // plain tree.
    if (inicio && hecho && cierre) {
        inicio_ = inicio;
        hecho_ = hecho;
        cierre_ = cierre;
    } else {
        inicio_ = nullptr;
        hecho_ = nullptr;
        cierre_ = nullptr;
    }
}

// Returns false, like Error_Sintaxis, so that a caller can report and leave in one statement.
bool TParserXML::Error_Fin(TEntradaXML& f, DString* error) {
    Anyade_Error(error, Formatea_Texto(Texto_Idioma(SECCION_MENU, 372), {f.Nombre(), f.Nombre()}));
    return false;
}

// The codes: 1 a token that cannot be a name, 2 a '/' not followed by '>', 4 a closing name that
// differs from the opening one, 5 a closing tag without its '>', 6 markup where text was expected,
// 7 and 8 an attribute that Separa_Atributo could not split.
bool TParserXML::Error_Sintaxis(TEntradaXML& f, int codigo, DString* error) {
    Anyade_Error(error, Formatea_Texto(Texto_Idioma(SECCION_MENU, 373), {codigo, f.Nombre()}));
    return false;
}

void TParserXML::Devuelve_Token(const char* tok, int64_t inicio) {
    // A stack: the token returned last is read first. n_pendientes_ counts the slots in use, and
    // slots already made are filled again rather than created anew.
    if (n_pendientes_ == pendientes_.size()) pendientes_.emplace_back();
    TToken& t = pendientes_[n_pendientes_++];
    t.texto = tok;
    t.inicio = inicio;
    t.cdata = false;
}

void TParserXML::Libera_Trabajo() {
    pendientes_.clear();
    n_pendientes_ = 0;
    for (DString* s : {&tok_, &sig_, &nombre_, &valor_, &texto_}) s->Deletea();
    // The swap gives the memory back; clear would keep the capacity.
    std::string().swap(palabra_);
}

bool TParserXML::Lee_Corchetes(TEntradaXML& f, DString& tok, DString* error) {
    std::string& t = palabra_;
    // The '<', '!' and '[' have been read already; the bracket is put back so that the CDATA
    // prefix can be compared whole.
    t.assign(1, '[');
    for (;;) {
        int c = f.Getc();
        // A zero byte counts as the end here too, so an unclosed section is an error, not a short
        // text.
        if (c <= 0) return Error_Fin(f, error);
        t += static_cast<char>(c);
        size_t n = t.size();
        if (c == '>' && n >= 4 && t[n - 2] == ']' && t[n - 3] == ']') break;
        // Only a '>' can end the section: the bytes up to the next one (or a zero byte) in one step.
        const unsigned char *p, *fin;
        if (f.Tramo(p, fin)) {
            const unsigned char* q = p;
            while (q < fin && *q != '>' && *q != 0) ++q;
            t.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
            f.Avanza(q);
        }
    }
    // Drops the closing "]]>": from "[CDATA[a]]>" this leaves "[CDATA[a", and the seven characters
    // of the prefix come off next, which gives "a".
    t.resize(t.size() - 3);
    if (t.compare(0, 7, "[CDATA[") == 0) {
        tok.strncpy(t.data() + 7, static_cast<int>(t.size()) - 7);
        // Tells the callers to take the token as literal text, even if it reads "<" or holds
        // references. Other bracketed sections come out whole as ordinary text.
        cdata_ = true;
    } else {
        tok.strncpy(t.data(), static_cast<int>(t.size()));
    }
    return true;
}

// Gives the next token: "<", "<!" or "<?", and with modo 1, inside a tag, also ">", "/", "?>" and
// single words; otherwise a whole run of text. Besides tok it sets inicio_token_ and cdata_, which
// the next call overwrites.
bool TParserXML::Lee_Token(TEntradaXML& f, DString& tok, int modo, DString* error) {
    cdata_ = false;
    // Returned tokens come first, with the start and flag they were stored with; the input is not
    // touched.
    if (n_pendientes_) {
        const TToken& p = pendientes_[--n_pendientes_];
        tok = p.texto;
        inicio_token_ = p.inicio;
        cdata_ = p.cdata;
        return true;
    }
    if (monitor_) {
        int64_t pos = f.Posicion();
        // The counter holds 32 bits, so positions beyond INT_MAX stay at that value; Lee caps the
        // total in the same way.
        monitor_->n_hecho.store(pos > INT_MAX ? INT_MAX : static_cast<int32_t>(pos),
                                std::memory_order_relaxed);
        if (monitor_->cancel.load(std::memory_order_relaxed)) {
            Anyade_Error(error, Texto_Idioma(SECCION_DUVIDAZI, 81));
            return false;
        }
    }
    if (char* b = tok.buffer()) b[0] = 0;
    int c = LeeSinBlancos(f);
    // Posicion is already past the byte just read, hence the 1. For an element this is the offset
    // of its '<', which the callback later receives.
    inicio_token_ = f.Posicion() - 1;
    if (c < 0) return Error_Fin(f, error);
    if (c == '<') {
        int d = LeeSinBlancos(f);
        if (d == '!') {
            int e = LeeSinBlancos(f);
            if (e == '[') return Lee_Corchetes(f, tok, error);
            // Given back because it may be the first '-' of a comment, which Salta_Comentario
            // looks for.
            f.Ungetc(e);
            Asigna(tok, "<!", 2);
        } else if (d == '?') {
            Asigna(tok, "<?", 2);
        } else {
            f.Ungetc(d);
            Asigna(tok, "<", 1);
        }
        return true;
    }
    if (modo == 1) {
        // A '?' without '>' after it is no token of its own; c still holds it and it begins a word
        // below.
        if (c == '?') {
            int d = LeeSinBlancos(f);
            if (d == '>') {
                Asigna(tok, "?>", 2);
                return true;
            }
            f.Ungetc(d);
        } else if (c == '/' || c == '>') {
            char b = static_cast<char>(c);
            Asigna(tok, &b, 1);
            return true;
        }
    }
    // A word in a tag, or a text run up to the next tag. Runs of white space arrive as one blank;
    // in a tag a quoted part is taken whole.
    std::string& t = palabra_;
    t.clear();
    int comilla = 0;
    bool blanco = false;
    // c already holds the first byte, so Getc is called from the second turn on.
    for (;; c = f.Getc()) {
        if (c <= 0) return Error_Fin(f, error);
        if (Blanco(c)) {
            if (modo == 1 && !comilla) {
                f.Ungetc(c);
                break;
            }
            // Blanks are only noted here and written as one when another byte follows: "a", a line
            // end, two blanks and "b" give "a b". Before a '<' the one blank is kept at the end of
            // the text.
            blanco = true;
            continue;
        }
        if (blanco) {
            t += ' ';
            blanco = false;
        }
        if (comilla) {
            t += static_cast<char>(c);
            // The closing quote ends the word even with no blank after it, so a="1"b="2" gives two
            // tokens.
            if (c == comilla) break;
            Copia_Tramo(f, t, modo, comilla);
            continue;
        }
        // Given back, since it opens the next token.
        if (c == '<') {
            f.Ungetc(c);
            break;
        }
        if (modo == 1) {
            if (c == '"' || c == '\'') {
                // The quote mark itself stays in the word; the attribute split needs it at both
                // ends.
                comilla = c;
            } else if (c == '/' || c == '>') {
                f.Ungetc(c);
                break;
            } else if (c == '?') {
                // Looks one byte ahead: "?>" ends the word, while any other '?' belongs to it. The
                // later byte goes back first, so that the two are read again in order.
                int d = f.Getc();
                f.Ungetc(d);
                if (d == '>') {
                    f.Ungetc(c);
                    break;
                }
            }
        }
        t += static_cast<char>(c);
        Copia_Tramo(f, t, modo, comilla);
    }
    Asigna(tok, t.data(), t.size());
    return true;
}

// Called right after "<!". If "--" does not follow, era is false and the bytes read go back in
// reverse order, so the caller finds the input as it was.
bool TParserXML::Salta_Comentario(TEntradaXML& f, bool& era, DString* error) {
    era = false;
    int a = f.Getc();
    if (a == '-') {
        int b = f.Getc();
        if (b == '-') {
            era = true;
            int n = 0;  // dashes just seen
            for (;;) {
                int c = f.Getc();
                if (c < 0) return Error_Fin(f, error);
                // Two or more dashes in a row before the '>' close the comment, so "--->" does as
                // well. The dashes of the opening are not counted: "<!-->" stays open.
                if (c == '>' && n >= 2) return true;
                n = c == '-' ? n + 1 : 0;
                // Bytes other than '-' and '>' only reset the count: passed over in one step.
                const unsigned char *p, *fin;
                if (f.Tramo(p, fin)) {
                    const unsigned char* q = p;
                    while (q < fin && *q != '-' && *q != '>') ++q;
                    if (q != p) {
                        n = 0;
                        f.Avanza(q);
                    }
                }
            }
        }
        f.Ungetc(b);
    }
    f.Ungetc(a);
    return true;
}

bool TParserXML::Salta_Declaracion(TEntradaXML& f, DString* error) {
    bool comentario;
    if (!Salta_Comentario(f, comentario, error)) return false;
    if (comentario) return true;
    // A declaration: tags counted until the one that opened it closes; quoted parts are tokens.
    int profundidad = 1;
    // In <!DOCTYPE r [<!ENTITY a "x>y">]> the depth goes 1, 2, 1, 0: the '>' between quotes is
    // part of a word and does not count.
    DString& tok = tok_;
    for (;;) {
        if (!Lee_Token(f, tok, 1, error)) return false;
        if (cdata_) continue;
        if (Es(tok, "<!")) {
            // Comments are skipped byte by byte, not as tokens, because an apostrophe in one would
            // open a quoted part and swallow what follows.
            if (!Salta_Comentario(f, comentario, error)) return false;
            if (!comentario) ++profundidad;
        } else if (Es(tok, ">") || Es(tok, "?>")) {
            if (--profundidad == 0) return true;
        }
    }
}

// Reads up to the end of the start tag. vacio becomes true for "/>" and is otherwise left alone,
// so the caller must have set it to false.
bool TParserXML::Lee_Atributos(TEntradaXML& f, TItemXML& nodo, bool& vacio, DString* error) {
    DString &tok = tok_, &sig = sig_, &nombre = nombre_, &valor = valor_;
    for (;;) {
        if (!Lee_Token(f, tok, 1, error)) return false;
        const char* s = tok.c_str();
        size_t n = std::strlen(s);
        if (n && (Espacio_Tab(s[0]) || Espacio_Tab(s[n - 1]))) {
            tok.Trim();
            s = tok.c_str();
            n = std::strlen(s);
        }
        if (Es(tok, ">") || Es(tok, "?>")) return true;
        if (Es(tok, "/")) {
            if (!Lee_Token(f, sig, 1, error)) return false;
            if (!Es(sig, ">")) return Error_Sintaxis(f, 2, error);
            vacio = true;
            return true;
        }
        // The usual name="value" or name='value', split in place: what the general split below
        // gives for it, without its copies.
        const char* igual = n ? static_cast<const char*>(std::memchr(s, '=', n)) : nullptr;
        // At least three characters from the sign on, so that a lone quote mark cannot serve as
        // both the opening and the closing one.
        if (igual && igual > s && !Espacio_Tab(igual[-1]) && s + n - igual >= 3 &&
            (igual[1] == '"' || igual[1] == '\'') && s[n - 1] == igual[1]) {
            char* b = tok.buffer();
            size_t p = static_cast<size_t>(igual - s);
            // The sign and the last quote become terminators: in id="7" positions 2 and 5 are
            // zeroed, the name starts at 0 and the value at 4.
            b[p] = 0;
            b[n - 1] = 0;
            Nuevo_Atributo(nodo, b, b + p + 2);
            continue;
        }
        int codigo = 0;
        if (!Separa_Atributo(tok, nombre, valor, codigo)) {
            // name = "value" with blanks around the sign arrives in pieces.
            if (!Lee_Token(f, sig, 1, error)) return false;
            // With id = "7" the pieces "id", "=" and the quoted 7 join up to id="7" before the
            // second try. With blanks on one side of the sign, a single further token completes
            // it.
            tok << sig;
            if (Es(sig, "=")) {
                if (!Lee_Token(f, sig, 1, error)) return false;
                tok << sig;
            }
            if (!Separa_Atributo(tok, nombre, valor, codigo)) return Error_Sintaxis(f, codigo, error);
        }
        Nuevo_Atributo(nodo, nombre.c_str(), valor.c_str());
    }
}

void TParserXML::Nuevo_Atributo(TItemXML& nodo, const char* nombre, const char* valor) {
    TItemXML* a = new TItemXML(nombre);
    a->Set_Valor_Decodificado(valor, codepage_);
    a->leido_atributo = true;
    if (hecho_ && nodo.cookie) {
        // The callback sets libre to false to keep the node, which then belongs to it. The two -1
        // stand where elements pass their start and end offsets.
        bool libre = true;
        hecho_(usuario_, nodo.cookie, a, libre, -1, -1);
        if (libre) delete a;
    } else {
        // Without a cookie on the element, the attribute joins its children, where Valor_Hijo
        // finds it by name.
        nodo.Anyade_Hijo(a);
    }
}

bool TParserXML::Lee_Nombre(TEntradaXML& f, TItemXML& nodo, const DString& nombre, bool cdata,
                            bool instruccion, bool& vacio, DString* error, int32_t cookie_padre) {
    char c0 = nombre.c_str()[0];
    if (cdata || c0 == '/' || c0 == '>' || c0 == '"' || c0 == '\'' || c0 == '<' || Es(nombre, "?>"))
        return Error_Sintaxis(f, 1, error);
    // Copied before the attributes are read: nombre may be one of the parser's scratch texts,
    // which Lee_Atributos overwrites.
    nodo.nombre = nombre;
    nodo.instruccion = instruccion;
    // Called before the attributes are read, because the cookie it returns decides where
    // Nuevo_Atributo sends them. At this point the node has just its name and the instruction
    // flag.
    if (inicio_) nodo.cookie = inicio_(usuario_, cookie_padre, &nodo);
    return Lee_Atributos(f, nodo, vacio, error);
}

bool TParserXML::Lee_Etiqueta(TEntradaXML& f, TItemXML& nodo, bool& vacio, DString* error,
                              int32_t cookie_padre, const DString* nombre_leido) {
    vacio = false;
    // The name read by the parent after its '<', taken as plain text.
    if (nombre_leido) return Lee_Nombre(f, nodo, *nombre_leido, false, false, vacio, error, cookie_padre);
    DString &tok = tok_, &nombre = nombre_;
    for (;;) {
        if (!Lee_Token(f, tok, 0, error)) return false;
        bool cdata = cdata_;
        if (!cdata && (Es(tok, "<") || Es(tok, "<?"))) {
            bool instruccion = Es(tok, "<?");
            if (!Lee_Token(f, nombre, 1, error)) return false;
            return Lee_Nombre(f, nodo, nombre, cdata_, instruccion, vacio, error, cookie_padre);
        }
        if (!cdata && Es(tok, "<!")) {
            if (!Salta_Declaracion(f, error)) return false;
            continue;
        }
        // Text before the root element.
        if (!Lee_Token(f, tok, 1, error)) return false;
        if (!cdata_ && (tok.c_str()[0] == '<' || Es(tok, ">") || Es(tok, "/")))
            return Error_Sintaxis(f, 6, error);
        nodo.nombre = "";
        nodo.Set_Valor_Decodificado(tok.c_str(), codepage_);
        vacio = true;
        return true;
    }
}

bool TParserXML::Cierre_Directo(TEntradaXML& f, const DString& nombre) {
    // The usual closing "name>" taken straight from the block: what the two token reads after "</"
    // take when the name is there at once, followed by '>'. A monitor counts tokens: not then.
    if (monitor_ || n_pendientes_) return false;
    const char* n = nombre.c_str();
    const unsigned char *p, *fin;
    // Nothing is consumed until the whole name and the '>' have matched. On false, for instance
    // when the closing tag runs over the end of the block, the caller reads the same bytes as
    // tokens.
    if (!*n || !f.Tramo(p, fin)) return false;
    const unsigned char* q = p;
    for (; *n; ++n, ++q)
        if (q == fin || *q != static_cast<unsigned char>(*n) || (kClases.c[*q] & kFinMarca)) return false;
    if (q == fin || *q != '>') return false;
    f.Avanza(q + 1);
    return true;
}

bool TParserXML::Lee_Item(TEntradaXML& f, TItemXML& nodo, DString* error, int32_t cookie_padre,
                          int profundidad, const DString* nombre_leido) {
    // Each level of nesting is one more recursive call, so the limit also bounds the stack. The
    // root has depth 0.
    if (profundidad > kMaxProfundidad) {
        Anyade_Error(error, Formatea_Texto("XML nesting deeper than %d levels in file %s",
                                           {kMaxProfundidad, f.Nombre()}));
        return false;
    }
    bool vacio;
    if (!Lee_Etiqueta(f, nodo, vacio, error, cookie_padre, nombre_leido)) return false;
    // Neither kind has content or a closing tag to read.
    if (vacio || nodo.instruccion) return true;
    // The scratch texts are free again once a child has been read: each turn sets them anew.
    DString &tok = tok_, &sig = sig_, &texto = texto_;
    for (;;) {
        if (!Lee_Token(f, tok, 0, error)) return false;
        // Kept in locals, since further token reads change both members before they are used.
        int64_t inicio = inicio_token_;
        bool cdata = cdata_;
        if (!cdata && Es(tok, "<!")) {
            if (!Salta_Declaracion(f, error)) return false;
            continue;
        }
        if (!cdata && Es(tok, "<?")) {
            // A processing instruction inside content is read and dropped.
            Devuelve_Token("<?", inicio);
            // With the "<?" returned, the call below reads the instruction from its start. The
            // local node frees whatever was read when it goes out of scope.
            TItemXML pi;
            if (!Lee_Item(f, pi, error, 0, profundidad + 1)) return false;
            continue;
        }
        if (cdata || !Es(tok, "<")) {
            // Text runs split by comments or CDATA sections join up.
            if (nodo.valor.IsEmpty()) {
                // References in a CDATA section are literal, so "&lt;" stays as it is there.
                TItemXML::Decodifica_Texto(tok.c_str(), codepage_, nodo.valor, !cdata);
            } else {
                TItemXML::Decodifica_Texto(tok.c_str(), codepage_, texto, !cdata);
                // For a<!-- x -->b the two runs give the value "ab".
                nodo.valor << texto;
            }
            continue;
        }
        if (!Lee_Token(f, sig, 1, error)) return false;
        if (!cdata_ && Es(sig, "/")) {
            if (Cierre_Directo(f, nodo.nombre)) return true;
            if (!Lee_Token(f, sig, 1, error)) return false;
            // Compared exactly, case included.
            if (sig != nodo.nombre) return Error_Sintaxis(f, 4, error);
            if (!Lee_Token(f, sig, 1, error)) return false;
            if (!Es(sig, ">")) return Error_Sintaxis(f, 5, error);
            return true;
        }
        if (!nodo.valor.IsEmpty()) {
            // Mixed content: the text so far becomes a nameless child, in order.
            TItemXML* t = new TItemXML;
            t->atributo = false;
            nodo.valor >> t->valor;
            nodo.Anyade_Hijo(t);
        }
        TItemXML* hijo = new TItemXML;
        // The name was read to rule out a closing tag, so it is passed down instead of being
        // returned to the input.
        if (!Lee_Item(f, *hijo, error, nodo.cookie, profundidad + 1, &sig)) {
            delete hijo;
            return false;
        }
        // Three ways for a finished child: a parent with a cookie reports it and the callback
        // decides who owns it; with no cookie on either, it joins the tree; a child with a cookie
        // under a parent without one has had its parts reported already, so it is closed and
        // deleted.
        if (hecho_ && nodo.cookie) {
            bool libre = true;
            // The range runs from the child's '<' to just past its last '>'.
            hecho_(usuario_, nodo.cookie, hijo, libre, inicio, f.Posicion());
            if (libre) delete hijo;
        } else if (hijo->cookie == 0) {
            nodo.Anyade_Hijo(hijo);
        } else {
            if (cierre_) cierre_(usuario_, hijo->cookie);
            delete hijo;
        }
    }
}

int TParserXML::Lee_Codificacion(const char* nombre) {
    int cp = Codepage_Encoding(nombre ? nombre : "");
    // An unknown encoding gives 0, and the reader then stays with UTF-8.
    return cp > 0 ? cp : 0;
}

bool TParserXML::Lee(TEntradaXML& f, TItemXML& raiz, DString* error, TMonitorProc* monitor) {
    monitor_ = monitor;
    if (monitor_) {
        int64_t n = f.Tamanyo();
        monitor_->Start(n > INT_MAX ? INT_MAX : static_cast<int>(n));
    }
    // Also clears the tokens that an earlier, failed read may have left.
    Libera_Trabajo();
    codepage_ = 65001;
    bool ok = true, primero = true;
    // Reads items until one is not an instruction. Each turn empties raiz first, so the
    // declaration and other leading instructions do not remain in the result.
    do {
        raiz.Vacia();
        raiz.valor = "";
        raiz.cookie = 0;
        if (!Lee_Item(f, raiz, error, 0, 0)) {
            ok = false;
            break;
        }
        // Only the first item can set the code page, and the page applies to what is decoded after
        // it.
        if (primero && raiz.instruccion && raiz.nombre == "xml") {
            if (int cp = Lee_Codificacion(raiz.Valor_Hijo("encoding"))) codepage_ = cp;
        }
        primero = false;
    } while (raiz.instruccion);
    // Reached after a failure too, since the loop breaks instead of returning; the monitor pointer
    // does not outlive the call.
    monitor_ = nullptr;
    Libera_Trabajo();
    return ok;
}

bool TParserXML::Lee(TFicheroKVX& f, TItemXML& raiz, DString* error, TMonitorProc* monitor) {
    TEntradaXMLKVX e(f);
    bool ok = Lee(e, raiz, error, monitor);
    e.Devuelve_Posicion();
    return ok;
}

bool TParserXML::Lee_Str(const DString& texto, TItemXML& raiz, DString* error, TMonitorProc* monitor) {
    // A text loaded from a file may still carry the file's mark.
    const char* p = texto.c_str();
    int n = texto.strlen();
    if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3, n -= 3;
    TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, p, n);
    return Lee(m, raiz, error, monitor);
}

bool TParserXML::Lee_Fichero(const char* nombre, TItemXML& raiz, DString* error, TMonitorProc* monitor) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_LECTURA | ABRE_TEXTO | ABRE_CACHE, error)) return false;
    // Must come before Lee, which starts at the file's current position.
    f.Lee_BOM();
    return Lee(f, raiz, error, monitor);
}

// ---- writer -------------------------------------------------------------------------------------

void TParserXML::Escribe_Nodo(TSalidaXML& f, const TItemXML& nodo, int profundidad, bool& ok) {
    // Goes over the children twice: first for those that fit in the start tag as attributes, then
    // for elements and text runs in their order. A failed write leaves ok false to the end, though
    // the remaining pieces are still sent.
    DString s, e;
    Sangria(s, profundidad);
    s << '<' << nodo.nombre;
    int atributos = 0;
    bool elementos = false;
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        const TItemXML* h = nodo.Hijo(i);
        // A child with a list of its own is written as an element, even if its attribute flag is
        // set.
        if (h->atributo && !h->hijos && !h->nombre.IsEmpty()) {
            Escapa(h->valor, e);
            s << ' ' << h->nombre << "=\"" << e << '"';
            ++atributos;
        } else {
            elementos = true;
        }
    }
    // The short form needs at least one attribute; a node with no attributes, value or children
    // comes out as <a></a>.
    if (!elementos && atributos > 0 && nodo.valor.IsEmpty()) {
        s << "/>\r\n";
        ok = f.Escribe(s) && ok;
        return;
    }
    s << '>';
    if (!nodo.valor.IsEmpty()) {
        Escapa(nodo.valor, e);
        s << e;
    }
    if (elementos) {
        s << "\r\n";
        ok = f.Escribe(s) && ok;
        for (int i = 0; i < nodo.Num_Hijos(); ++i) {
            if (!nodo.Existe_Hijo(i)) continue;
            const TItemXML* h = nodo.Hijo(i);
            // The same test as in the first pass: if the two differed, a child would be written
            // twice or not at all.
            if (h->atributo && !h->hijos && !h->nombre.IsEmpty()) continue;
            if (h->nombre.IsEmpty()) {
                // A text run of mixed content, in its place.
                s = "";
                Sangria(s, profundidad + 1);
                Escapa(h->valor, e);
                s << e << "\r\n";
                ok = f.Escribe(s) && ok;
            } else {
                Escribe_Nodo(f, *h, profundidad + 1, ok);
            }
        }
        // The closing tag gets its own indented line only after child elements. Otherwise it
        // follows the value directly, as in <a>x</a>, so no blanks are added to the value.
        s = "";
        Sangria(s, profundidad);
    }
    s << "</" << nodo.nombre << ">\r\n";
    ok = f.Escribe(s) && ok;
}

bool TParserXML::Escribe(TSalidaXML& f, const TItemXML& raiz) {
    bool ok = true;
    if (cabecera_)
        ok = f.Escribe(DString("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"));
    Escribe_Nodo(f, raiz, 0, ok);
    return ok;
}

bool TParserXML::Escribe(TFicheroKVX& f, const TItemXML& raiz) {
    f.Separador = 0;
    TSalidaXMLKVX s(f);
    return Escribe(s, raiz);
}

void TParserXML::Guarda_Str(const TItemXML& raiz, DString& texto) {
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SIN_BOM, 10000);
    Escribe(m, raiz);
    int n = 0;
    const char* datos = m.Vacia_Retornando_Ptr(n);
    texto.strncpy(datos, n);
    // Marks the text with the page that Escapa wrote it in.
    texto.SetCodepage(65001);
}

bool TParserXML::Guarda_Fichero(const char* nombre, const TItemXML& raiz, DString* error) {
    TFicheroKVX f;
    if (!f.Abre(nombre, ABRE_ESCRITURA | ABRE_TEXTO | ABRE_SEGURO, error)) return false;
    // Both the writer's result and the file's own error state count, and the outcome is passed on
    // to the close.
    bool ok = Escribe(f, raiz) && !f.Error_Escritura();
    // A failed write leaves the old file in place.
    if (!f.CierraEx(ok, error)) ok = false;
    return ok;
}
