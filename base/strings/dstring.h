// DString: the system's one string type. A single pointer to a zero-terminated byte text whose heap
// block carries an 8-byte header just before the text: capacity (int32, terminator included), code
// page (uint16, 0 = the global default) and the decimals written when floats are appended (int16).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

class DString;
class TFicheroKVX;

// ---------------------------------------------------------------------------------------------
// Global default code page: 65001 (UTF-8) until the engine's start-up or a language sets it.
int GetCodepageGlobal();
void SetCodepageGlobal(int cp);
// Code-page argument rule: a negative value and 2 stand for the current global default.
inline int Resuelve_Codepage(int cp) { return (cp < 0 || cp == 2) ? GetCodepageGlobal() : cp; }

// ---------------------------------------------------------------------------------------------
// Read-only view: one pointer to a text it does not own. A null pointer reads as the empty text.
class CDString {
public:
    CDString() = default;
    CDString(const char* s) : s_(const_cast<char*>(s)) {}
    CDString(const CDString& o) = default;
    CDString& operator=(const CDString& o) = default;
    CDString& operator=(const char* s) {
        s_ = const_cast<char*>(s);
        return *this;
    }

    static const char* Get_str_null();
    const char* c_str() const { return s_ ? s_ : Get_str_null(); }
    const char* c_ptr() const { return s_; }
    operator const char*() const { return c_str(); }

    int strlen() const;
    bool IsEmpty() const { return !s_ || !*s_; }
    bool is_null() const { return IsEmpty(); }
    void Swap(CDString& o) {
        char* t = s_;
        s_ = o.s_;
        o.s_ = t;
    }
    CDString& operator++() {
        ++s_;
        return *this;
    }

    // Reading access: the byte at the index, 0 outside the text.
    char operator[](int i) const;
    char Ultimo_Caracter() const;

    // Comparisons on the stored bytes.
    int Strcmp(const char* t) const;
    int Strcmpi(const char* t) const;
    int strncmp(const char* t, int n) const;
    bool operator==(const char* t) const;
    bool operator!=(const char* t) const { return !(*this == t); }

    // Number parsing; a view without text gives 0.
    double atof(bool coma = true) const;
    double atof_formula() const { return atof(false); }
    int atoi() const;
    int64_t atoi64() const;
    int ahextoi(int n = 0) const;
    bool ishex() const;
    bool is_numeric() const;
    bool is_alphanumeric() const;

    // ---- search (positions are byte offsets, -1 is "not found") ------------------------------
    // The byte 0 is found at the length.
    int strchr(char c) const;
    // From a start that lies within the text.
    int strchr(int inicio, char c) const;
    int strchr_single(int inicio, char c) const { return strchr(inicio, c); }
    int strchr_inv(char c) const;
    // The last at or before min(inicio, length - 1).
    int strchr_inv(int inicio, char c) const;
    // First byte of the set at or after the start.
    int strchrs(int inicio, const char* conjunto) const;
    int strstr(const char* t) const;
    int strstr_inv(const char* t) const;
    // From the start; with options the searched bytes are folded (accents through the code page's
    // lenient simplification, then upper case) and compared with t as given, which callers pass
    // already folded. A whole word has no word character on either side.
    int strstrpos(const char* t, int inicio, bool palabra, bool mayusculas, bool acentos, int cp) const;
    int Cuenta_Caracter(char c) const;
    // The innermost group: the last "(" and the first ")" after it.
    bool Busca_Parentesis_Internos(int& abre, int& cierra) const;
    // Position of the word after the first one (separators outside double quotes).
    int Obten_Siguiente_Palabra(const char* separadores) const;
    bool Es_String_Corchetes() const;

    // Copies of parts of the text, tagged with the global default code page.
    DString SubString(int inicio, int fin) const;
    DString SubString(int inicio) const;

    // ---- words -------------------------------------------------------------------------------
    // Splits at any byte of the separators into new strings tagged cp, appended to the vector
    // after emptying it (a Vector<DString> or any vector with Vacia and Anyade). A negative
    // maximum means no limit; when it is reached the last word holds the rest of the text.
    template <class V>
    bool Separa_En_Palabras(const char* separadores, V& v, int maximo, bool vacias, int cp) const;
    // The same, and a word that ends at a separator keeps it as its last byte.
    template <class V>
    bool Separa_En_Palabras_Y_Mantiene(const char* separadores, V& v, int maximo, bool vacias, int cp) const;
    // Words tagged with the global default and trimmed of blanks; empty words are kept exactly
    // when the fourth argument is not 0 (callers pass a code page there).
    template <class V>
    bool Separa_En_Palabras_SinEspacios(const char* separadores, V& v, int maximo, int cuarto) const;
    // The bytes before the first separator and the text after it; false when it is absent or first.
    bool Separa_en_Dos_Por(DString& primero, DString& resto, char separador) const;
    bool Separa_Por_Asignacion(DString& clave, DString& valor) const;

    // Core of the splits: calls anyade(start, length) for each word; returns the word count.
    template <class F>
    int Separa_Palabras(const char* separadores, int maximo, bool vacias, bool mantiene, F&& anyade) const;

protected:
    char* s_ = nullptr;
};

class BMString;

// ---------------------------------------------------------------------------------------------
class DString : public CDString {
public:
    DString() = default;
    DString(const char* t);
    DString(const DString& o);
    DString(DString&& o) noexcept {
        s_ = o.s_;
        o.s_ = nullptr;
    }
    explicit DString(const CDString& o);
    explicit DString(const char16_t* u);
    ~DString() { Deletea(); }

    // Releases the buffer; the string is left without one.
    void Deletea();

    // Header fields.
    int clentot() const;
    int memsize() const { return s_ ? clentot() + 8 : 0; }
    int prec_floatC() const;
    int f_codepageC() const;
    int GetCodepage() const;
    bool is_NULL() const { return s_ && clentot() < 0; }
    void SetPrecision_Floats(int n);
    void SetCodepage(int cp);
    void SetCodepage(int cp_texto, int cp_destino);

    // Assignment.
    DString& operator=(const char* t);
    DString& operator=(const DString& o);
    DString& operator=(DString&& o) noexcept;
    DString& operator=(const CDString& o);
    DString& operator=(const char16_t* u);
    DString& operator=(int v);
    // Assigns this string to the other (text and tag) and empties this one.
    void operator>>(DString& destino);

    // Appending: bytes are copied as they are, never converted.
    DString& operator+=(const DString& o);
    DString& operator+=(const char* t);
    DString& operator+=(char c);
    DString& operator+=(const char16_t* u);
    DString& operator<<(const DString& o);
    DString& operator<<(const CDString& o);
    DString& operator<<(const char* t);
    DString& operator<<(char c);
    DString& operator<<(unsigned char c);
    DString operator+(const DString& o) const;
    DString operator+(const char* t) const;
    DString operator+(char c) const;
    void memcat(int pos, const void* bytes, int n);
    void strncpy(const char* t, int n);

    // Numbers appended: integers in decimal as signed 32-bit values; 64-bit integers whole;
    // floats and doubles with the string's decimals, truncated.
    DString& operator<<(bool v) { return strcatnum(v ? 1 : 0); }
    DString& operator<<(short v) { return strcatnum(v); }
    DString& operator<<(int v) { return strcatnum(v); }
    DString& operator<<(unsigned int v) { return strcatnum(static_cast<int>(v)); }
    DString& operator<<(int64_t v);
    DString& operator<<(long long v) { return *this << static_cast<int64_t>(v); }
    DString& operator<<(uint64_t v) { return *this << static_cast<int64_t>(v); }
    DString& operator<<(double v);
    DString& operator<<(float v) { return *this << static_cast<double>(v); }
    DString& strcatnum(int v);

    // The text set to a number.
    void itoa(int v);
    void Print_Float_Cifras(double v, int cifras);
    void Print_Float_NoZeros(double v);

    // Formatting; both replace the whole text and keep the tag and decimals.
    int Dsprintf(const char* formato, ...);
    int Dsnprintf(const char* formato, ...);

    // Words read as numbers, consumed from the front of the text.
    DString& operator>>(short& v);
    DString& operator>>(int& v);
    DString& operator>>(int64_t& v);
    DString& operator>>(float& v);
    DString& operator>>(double& v);
    DString& operator>>(bool& v);
    DString& operator>>(char& v);

    // Comparisons. Equal texts are <= and >= each other.
    bool operator==(const DString& o) const { return Strcmp(o.c_ptr()) == 0; }
    bool operator==(const char* t) const { return Strcmp(t) == 0; }
    bool operator!=(const DString& o) const { return Strcmp(o.c_ptr()) != 0; }
    bool operator!=(const char* t) const { return Strcmp(t) != 0; }
    bool operator<(const DString& o) const { return Strcmp(o.c_ptr()) < 0; }
    bool operator<(const char* t) const { return Strcmp(t) < 0; }
    bool operator<=(const DString& o) const { return Strcmp(o.c_ptr()) <= 0; }
    bool operator>(const DString& o) const { return Strcmp(o.c_ptr()) > 0; }
    bool operator>(const char* t) const { return Strcmp(t) > 0; }
    bool operator>=(const DString& o) const { return Strcmp(o.c_ptr()) >= 0; }
    int CompareNoCase(const char16_t* u) const;

    // Element access. Writing at a negative index throws "Error DString n<0".
    using CDString::operator[];
    char& operator[](int i);
    using CDString::Ultimo_Caracter;
    char& Ultimo_Caracter();

    static DString DirCarac();
    static char Get_Slash() { return '\\'; }

    // Binary form: 16-bit length, the bytes and a line feed.
    bool Grava(FILE* f) const;
    bool Lee(FILE* f, int maximo);

    // Random content from the system's random source.
    void RandomText(int n);
    void RandomBytes(int n);

    // Growth rule: room for n bytes of text, with spare room for appends.
    void Incre_A(int n, bool holgura);

    // Writable buffer (null without one); for code that fills the text itself.
    char* buffer() { return s_; }

    // ---- search and editing -----------------------------------------------------------------
    using CDString::strstrpos;
    // With the string's effective code page.
    int strstrpos(const char* t, int inicio, bool palabra, bool mayusculas, bool acentos) const;
    // Within the first n bytes, which may hold 0 bytes.
    int memchr(char c, int n) const;
    int memstr(const void* bytes, int len, int n) const;
    // Boyer-Moore search of a prepared pattern, or of a text prepared for the one search.
    int search(const BMString& patron) const;
    int search(const char* t) const;
    // count bytes from the start (trusted), the bytes first to last inclusive, and the text
    // between the first start marker and the first end marker after it.
    DString Mid(int inicio, int cuenta) const;
    DString Mid2(int primero, int ultimo) const;
    DString GetParam(const char* marca_inicio, const char* marca_fin) const;

    // A position beyond the length does nothing.
    void Inserta(const char* t, int pos);
    void Elimina(int pos, int cuenta);
    void SkipFirsts(int cuenta);
    // The last character; in UTF-8 text with its continuation bytes.
    void Elimina_Ultimo();
    // The first occurrence; true when there was one.
    bool Elimina_Caracter(char c);
    bool Elimina_Caracter_Todos(char c);
    bool Elimina_Caracteres_Todos(const char* conjunto);
    DString& Elimina_Umpersand();
    // Every occurrence of the byte; the count replaced.
    int Sustituye(char de, char a);
    // Every occurrence of the text (case and accents significant), searching on after each
    // inserted replacement; the count replaced.
    int Sustituye(const char* t, const char* reemplazo, bool palabra);
    // The bytes first to last inclusive; a negative last or one beyond the end means the last byte.
    void Reverse(int primero, int ultimo);
    void Saca_Espacios_AntesDespues();
    void Saca_EspaciosTabs_AntesDespues();
    void Trim() { Saca_EspaciosTabs_AntesDespues(); }
    void TrimLeft();
    void Saca_Returns_AntesDespues();
    void Saca_Espacios_Duplicados();
    // "[text]" and "(text)" to text; true when the opening byte was there.
    bool Saca_Corchetes();
    bool Saca_Parententesis();
    // Quotes around the trimmed text (0: the double quote); true when both were there.
    bool Saca_Comillas(char comilla = 0);
    bool Saca_Comillas_MayorMenor();
    // The text between "<BODY>" and "</BODY>".
    bool Select_Body_url();
    // The first count bytes become the byte.
    void rellena(char c, int cuenta);
    // Pads after the terminator up to a multiple of the block; returns the padded size.
    int Padding(char c, int bloque);

    // ---- code pages and UTF-16 --------------------------------------------------------------
    // Converts the text into the code page (argument rule) and tags it so.
    void ChangeCodepage(int cp);
    // The UTF-16 text (a negative length: up to its terminator) in the string's code page.
    void Lee_Unicode(const char16_t* u, int len = -1);
    // Tags the string 65001 when it holds a well-formed UTF-8 sequence.
    bool IsUTF8();
    // The character at the position: one byte, or in text tagged 65001 a whole UTF-8 sequence.
    DString GetNextChar(int pos) const;
    // The byte of the character in the code page (below 1: the global default), "?" when the
    // page's table lacks it; the character itself when the page has no table or it is ASCII.
    static int KeyFromUTFToCodepage(int c, int cp);

    // ---- case, accents and letters ----------------------------------------------------------
    // Capitals; the extended flag converts the code page's letters above 0x7F too.
    void A_Mayusculas(bool extendida = true);
    // Small letters (extended); with todo false the first character is left as it is.
    void A_Minusculas(bool todo = true);
    void ProperCase();
    void Primera_Letra_Mayusculas();
    // Lenient simplification of the whole text; true when something changed.
    bool SimplificaAcentosEnyesEtc();
    // Strict simplification byte by byte: a text of plain ASCII.
    void Elimina_Caracteres_128();
    // Appends the special letters that the plain letters of the text stand for.
    bool ExpandeEnyesStrassenEtc();

    // ---- words and text encodings -----------------------------------------------------------
    using CDString::Separa_En_Palabras;
    using CDString::Separa_En_Palabras_SinEspacios;
    using CDString::Separa_En_Palabras_Y_Mantiene;
    template <class V>
    bool Separa_En_Palabras(const char* separadores, V& v, int maximo = -1, bool vacias = false) const {
        return CDString::Separa_En_Palabras(separadores, v, maximo, vacias, GetCodepage());
    }
    template <class V>
    bool Separa_En_Palabras_Y_Mantiene(const char* separadores, V& v, int maximo = -1, bool vacias = false) const {
        return CDString::Separa_En_Palabras_Y_Mantiene(separadores, v, maximo, vacias, GetCodepage());
    }
    template <class V>
    bool Separa_En_Palabras_SinEspacios(const char* separadores, V& v, int maximo = -1) const {
        return CDString::Separa_En_Palabras_SinEspacios(separadores, v, maximo, GetCodepage());
    }
    // The present strings of the vector joined; the separator (empty: ",") goes before a string
    // only when the text built so far is not empty.
    template <class V>
    void VectorToString(const V& v, DString separador);

    // Percent-encoding; the flags encode the general delimiters and the sub-delimiters.
    void Codifica_String_url(bool delimitadores, bool subdelimitadores);
    void URLDecode();
    // The text after the name up to the next "&".
    DString GetUrlParam(const char* nombre) const;
    // LF, CR, "%" and "," as "%XX", so the text fits one comma-separated field.
    void CodificaComasRet();
    void DescodificaComasRet();
    // The first count bytes as hexadecimal text.
    void PasaHex(int cuenta);
    DString PasaHexL(int cuenta) const;
    // Hexadecimal text back to bytes; false for an odd length.
    bool SacaHex(int& cuenta);

    // ---- typed files ------------------------------------------------------------------------
    // Reads the string when the file is open for reading, else writes it; both return the file's
    // position before the transfer.
    int64_t Serialize(TFicheroKVX& f);
    // Replaces the text by the string read from the file.
    int64_t Read(TFicheroKVX& f);

protected:
    void SetLen(int n);  // writes a terminator at n (buffer must hold n + 1)
    void AppendBytes(const char* t, int n);
    void AssignBytes(const char* t, int n);
};

// A DString whose buffer comes from the recycled pool and goes back to it.
class DStringReciclable : public DString {
public:
    DStringReciclable();
    ~DStringReciclable();
    DStringReciclable(const DStringReciclable&) = delete;
    using DString::operator=;
};

// The recycled-buffer pool: up to 256 buffers of less than 257 bytes of capacity.
class TPoolDString {
public:
    static constexpr int kMaxBuffers = 256;
    static constexpr int kMaxCapacidad = 256;
    // Releases every pooled buffer; later strings use plain allocation.
    static void Libera();
    // Makes the pool serve again (tests and a restarted engine).
    static void Inicia();
    static int Cuenta();
};

// Free helpers.
int Strcmpi_C(const char* a, const char* b);
int Dstrcmpi(const char* a, const char* b);
int Dstrncmpi(const char* a, const char* b, int n);
double Datof(const char* t, bool coma = true);
bool Disdigit(char c);
bool Es_Caracter_Palabra(char c);
void Dsetmem(void* p, int n, int byte);
void DZeroMemory(void* p, int n);

// Word splitting templates.
#include "base/strings/dstring_palabras.h"
