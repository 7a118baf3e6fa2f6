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

protected:
    char* s_ = nullptr;
};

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

    // ---- code pages and UTF-16 --------------------------------------------------------------

    // ---- case, accents and letters ----------------------------------------------------------

    // ---- words and text encodings -----------------------------------------------------------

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
