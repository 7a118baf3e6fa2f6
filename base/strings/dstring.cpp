/*
 * Stores each string as one heap block, a small header followed by zero-terminated bytes, and
 * passes around a pointer to the text itself. Assigning and appending go through AssignBytes and
 * AppendBytes, which have Incre_A find room before they copy, so any growing call may move the
 * block and leave older pointers into it dangling. Length is not stored: it is counted up to the
 * first 0 byte whenever it is needed. Recyclable strings take blocks from a pool shared under one
 * lock and hand them back on destruction.
 */
#include "base/strings/dstring.h"

#include <strings.h>
#include <sys/random.h>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/threads/critical_section.h"

namespace {

// A block copies this value into its header when it is first made, so a later change does not
// retag existing strings, except those whose stored page is 0. Relaxed order is enough because no
// other data is published with it.
std::atomic<int> g_codepage_global{65001};

// Header fields, just before the text.
inline int32_t& Cap(char* s) { return *reinterpret_cast<int32_t*>(s - 8); }
inline uint16_t& Cp(char* s) { return *reinterpret_cast<uint16_t*>(s - 4); }
inline int16_t& Dec(char* s) { return *reinterpret_cast<int16_t*>(s - 2); }
inline int32_t CapC(const char* s) { return *reinterpret_cast<const int32_t*>(s - 8); }

// Returns the address of the text, 8 bytes into the block, with header and text uninitialised, so
// the caller must fill both. The extra bytes are not counted in the capacity. Failure throws a C
// string, not std::bad_alloc.
char* NuevoBloque(int capacidad, int extra) {
    char* b = static_cast<char*>(std::malloc(static_cast<size_t>(capacidad) + 8 + extra));
    if (!b) throw "Error DString: out of memory";
    return b + 8;
}
// Takes the text address and steps back to the one malloc gave; passing that address straight to
// free would corrupt the heap.
inline void LiberaBloque(char* s) {
    if (s) std::free(s - 8);
}

const char kVacio[1] = {0};

// The pool. Its lock is constant-initialised, so the pool serves from the moment the library loads.
struct TPool {
    TCriticalSectionKVX lock;
    // Slots 0 to cuenta - 1 hold idle blocks as text addresses, and the rest are null. Read and
    // change these fields with the lock held.
    int cuenta = 0;
    bool activo = true;
    char* slots[TPoolDString::kMaxBuffers] = {};
};
TPool g_pool;

}  // namespace

int GetCodepageGlobal() { return g_codepage_global.load(std::memory_order_relaxed); }
// A negative value and 2 mean "the current global default" in arguments, so storing one here would
// make the default refer to itself.
void SetCodepageGlobal(int cp) {
    if (cp < 0 || cp == 2) return;
    g_codepage_global.store(cp, std::memory_order_relaxed);
}

// ---- CDString --------------------------------------------------------------------------------

const char* CDString::Get_str_null() { return kVacio; }

int CDString::strlen() const { return s_ ? static_cast<int>(std::strlen(s_)) : 0; }

// Costs i steps, so a loop over the text by index is quadratic. In "abc", index 3 gives the
// terminator and index 9 stops at it; both answer 0.
char CDString::operator[](int i) const {
    if (!s_ || i < 0) return 0;
    // Walk only as far as needed: the view may point into a larger buffer.
    for (int k = 0; k < i; ++k)
        if (!s_[k]) return 0;
    return s_[i];
}

char CDString::Ultimo_Caracter() const {
    int n = strlen();
    return n ? s_[n - 1] : 0;
}

// A null pointer and an empty text count as equal here, and either sorts before any text with
// bytes.
int CDString::Strcmp(const char* t) const {
    if (t && *t) {
        if (IsEmpty()) return -1;
        return std::strcmp(s_, t);
    }
    return IsEmpty() ? 0 : 1;
}

int CDString::Strcmpi(const char* t) const {
    if (!IsEmpty() && t) return strcasecmp(s_, t);
    bool vacio_t = !t || !*t;
    if (IsEmpty() && vacio_t) return 0;
    return 1;
}

int CDString::strncmp(const char* t, int n) const {
    if (t) {
        if (IsEmpty()) return 1;
        // A negative count makes this a prefix test: "abcdef" against "abc" compares 3 bytes and
        // gives 0.
        if (n < 0) n = static_cast<int>(std::strlen(t));
        return std::strncmp(s_, t, static_cast<size_t>(n));
    }
    return IsEmpty() ? 0 : 1;
}

// Stricter than Strcmp: a null view equals a null pointer but not "".
bool CDString::operator==(const char* t) const {
    if (!s_) return t == nullptr;
    if (!t) return false;
    return std::strcmp(s_, t) == 0;
}

// ---- DString: construction --------------------------------------------------------------------

DString::DString(const char* t) {
    if (t && *t) AppendBytes(t, static_cast<int>(std::strlen(t)));
}

// The tag is copied as the effective page, so a source tagged 0 gives a copy fixed to today's
// global default. Decimals are not copied and start at 1.
DString::DString(const DString& o) : CDString() {
    if (o.IsEmpty()) return;
    AppendBytes(o.s_, o.strlen());
    Cp(s_) = static_cast<uint16_t>(o.GetCodepage());
}

DString::DString(const CDString& o) {
    if (o.IsEmpty()) return;
    AppendBytes(o.c_ptr(), o.strlen());
}

DString::DString(const char16_t* u) { Lee_Unicode(u); }

void DString::Deletea() {
    LiberaBloque(s_);
    s_ = nullptr;
}

// ---- header -----------------------------------------------------------------------------------

int DString::clentot() const { return s_ ? CapC(s_) : 0; }
int DString::prec_floatC() const { return s_ ? Dec(s_) : 1; }
int DString::f_codepageC() const { return s_ ? Cp(s_) : 0; }
int DString::GetCodepage() const {
    int cp = f_codepageC();
    return cp ? cp : GetCodepageGlobal();
}

void DString::SetPrecision_Floats(int n) {
    // The decimals live in the block's header, so a string without a buffer first gets a minimal
    // one. SetCodepage does the same.
    if (!s_) Incre_A(0, false);
    Dec(s_) = static_cast<int16_t>(n);
}

void DString::SetCodepage(int cp) {
    cp = Resuelve_Codepage(cp);
    if (!s_) Incre_A(0, false);
    Cp(s_) = static_cast<uint16_t>(cp);
}

// ---- growth -----------------------------------------------------------------------------------

void DString::Incre_A(int n, bool holgura) {
    if (n < 0) return;
    // With spare room, n counts text bytes alone; without it, n is the whole capacity, terminator
    // included, which is why AssignBytes asks for n + 1. Appending 3 bytes to a new string gives
    // capacity 3 + 15 = 18; appending 20 more needs 23 + 2 = 25, so the block grows to 75 / 2 + 11
    // = 48.
    int req = holgura ? n + 2 : n;
    if (!s_) {
        int cap = holgura ? n + 15 : n;
        if (cap < 1) cap = 1;  // room for the terminator of an empty text
        s_ = NuevoBloque(cap, 0);
        Cap(s_) = cap;
        Cp(s_) = static_cast<uint16_t>(GetCodepageGlobal());
        Dec(s_) = 1;
        s_[0] = 0;
        return;
    }
    int cap = Cap(s_);
    if (cap >= req) return;
    int nueva = holgura ? (req * 3) / 2 + 11 : n;
    char* b = NuevoBloque(nueva, 10);
    // Copies the whole old capacity rather than up to the terminator, so bytes stored after a 0
    // survive the move.
    std::memcpy(b, s_, static_cast<size_t>(cap));
    Cap(b) = nueva;
    Cp(b) = Cp(s_);
    Dec(b) = Dec(s_);
    LiberaBloque(s_);
    s_ = b;
}

void DString::SetLen(int n) { s_[n] = 0; }

void DString::AppendBytes(const char* t, int n) {
    if (n <= 0) return;
    int len = strlen();
    // The source may lie inside this string's own buffer.
    if (s_ && t >= s_ && t < s_ + clentot()) {
        // Growing would free the block that t points into, so the bytes go through a temporary
        // first.
        DString copia;
        copia.AssignBytes(t, n);
        AppendBytes(copia.s_, n);
        return;
    }
    Incre_A(len + n, true);
    std::memcpy(s_ + len, t, static_cast<size_t>(n));
    s_[len + n] = 0;
}

void DString::AssignBytes(const char* t, int n) {
    if (n <= 0) {
        // Emptying keeps the block, its tag and its decimals for reuse.
        if (s_) s_[0] = 0;
        return;
    }
    if (s_ && t >= s_ && t < s_ + clentot()) {
        // The bytes already fit in this block, so nothing grows; memmove is needed because the
        // ranges can overlap, as when a string is assigned its own tail.
        std::memmove(s_, t, static_cast<size_t>(n));
        s_[n] = 0;
        return;
    }
    Incre_A(n + 1, false);
    std::memcpy(s_, t, static_cast<size_t>(n));
    s_[n] = 0;
}

// ---- assignment -------------------------------------------------------------------------------

DString& DString::operator=(const char* t) {
    AssignBytes(t, t ? static_cast<int>(std::strlen(t)) : 0);
    return *this;
}

DString& DString::operator=(const DString& o) {
    if (this == &o) return *this;
    AssignBytes(o.s_, o.strlen());
    // AssignBytes leaves this string's old tag in place, so it must be replaced afterwards. The
    // decimals stay this string's own.
    SetCodepage(o.GetCodepage());
    return *this;
}

DString& DString::operator=(DString&& o) noexcept {
    if (this != &o) {
        // The move takes over the whole block, so unlike the copy it also brings the decimals.
        LiberaBloque(s_);
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

DString& DString::operator=(const CDString& o) {
    AssignBytes(o.c_ptr(), o.strlen());
    return *this;
}

DString& DString::operator=(const char16_t* u) {
    Lee_Unicode(u);
    return *this;
}

DString& DString::operator=(int v) {
    AssignBytes(nullptr, 0);
    return strcatnum(v);
}

void DString::operator>>(DString& destino) {
    if (&destino == this) return;
    destino = *this;
    AssignBytes(nullptr, 0);
}

// ---- appending --------------------------------------------------------------------------------

DString& DString::operator+=(const DString& o) {
    // Without this test, a source with no buffer would still retag an empty target and allocate a
    // block for it.
    if (!o.s_) return *this;
    return *this << o;
}

DString& DString::operator<<(const DString& o) {
    // An empty target adopts the source's page; one with text keeps its own tag, even if the pages
    // differ.
    if (IsEmpty()) SetCodepage(o.GetCodepage());
    AppendBytes(o.s_, o.strlen());
    return *this;
}

DString& DString::operator+=(const char* t) {
    if (t) AppendBytes(t, static_cast<int>(std::strlen(t)));
    return *this;
}
DString& DString::operator<<(const char* t) { return *this += t; }
DString& DString::operator<<(const CDString& o) { return *this += o.c_ptr(); }

DString& DString::operator+=(char c) {
    if (c) AppendBytes(&c, 1);
    return *this;
}
DString& DString::operator<<(char c) { return *this += c; }
DString& DString::operator<<(unsigned char c) { return *this += static_cast<char>(c); }

DString& DString::operator+=(const char16_t* u) {
    if (!u) return *this;
    DString t(u);
    return *this << t;
}

DString DString::operator+(const DString& o) const {
    DString r(*this);
    r += o;
    return r;
}
DString DString::operator+(const char* t) const {
    DString r(*this);
    r += t;
    return r;
}
DString DString::operator+(char c) const {
    DString r(*this);
    r += c;
    return r;
}

// Writes raw bytes and no terminator, which is left to the caller. Any gap between the old text
// and pos keeps whatever the block held.
void DString::memcat(int pos, const void* bytes, int n) {
    if (n <= 0 || pos < 0) return;
    Incre_A(pos + n, true);
    std::memmove(s_ + pos, bytes, static_cast<size_t>(n));
}

void DString::strncpy(const char* t, int n) {
    if (!t || n <= 0) {
        AssignBytes(nullptr, 0);
        return;
    }
    // Never read past the given text's terminator.
    int len = static_cast<int>(strnlen(t, static_cast<size_t>(n)));
    if (len == 0) {
        // Unlike a null t, an empty one makes sure the string owns a buffer.
        Incre_A(1, false);
        s_[0] = 0;
        return;
    }
    AssignBytes(t, len);
}

// ---- element access ---------------------------------------------------------------------------

char& DString::operator[](int i) {
    if (i < 0) throw "Error DString n<0";
    Incre_A(i + 1, true);
    return s_[i];
}

char& DString::Ultimo_Caracter() {
    int n = strlen();
    if (n == 0) {
        Incre_A(1, true);
        // This is the terminator's own place: a caller that writes here must put a 0 after it.
        return s_[0];
    }
    return s_[n - 1];
}

int DString::CompareNoCase(const char16_t* u) const {
    DString t(u);
    return Strcmpi(t.c_ptr());
}

DString DString::DirCarac() { return DString("\\"); }

// ---- binary form ------------------------------------------------------------------------------

bool DString::Grava(FILE* f) const {
    int n = strlen();
    uint16_t len = static_cast<uint16_t>(n);
    unsigned char b[2] = {static_cast<unsigned char>(len & 0xFF), static_cast<unsigned char>(len >> 8)};
    if (std::fwrite(b, 1, 2, f) != 2) return false;
    if (n && std::fwrite(s_, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n)) return false;
    return std::fputc('\n', f) != EOF;
}

bool DString::Lee(FILE* f, int maximo) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    // The length is stored low byte first: 0x2C, 0x01 reads as 44 + 256 = 300.
    int len = b[0] | (b[1] << 8);
    if (len > maximo) return false;
    // Room for the text, its line feed and the terminator: a length of 5 reads up to 6 bytes and
    // needs 7.
    Incre_A(len + 2, false);
    size_t leidos = std::fread(s_, 1, static_cast<size_t>(len) + 1, f);
    s_[leidos] = 0;
    if (char* lf = static_cast<char*>(std::memchr(s_, '\n', leidos))) *lf = 0;
    return true;
}

// ---- random content ---------------------------------------------------------------------------

namespace {
void BytesAleatorios(unsigned char* p, size_t n) {
    while (n) {
        ssize_t r = getrandom(p, n, 0);
        if (r <= 0) continue;  // interrupted; the source never runs dry
        p += r;
        n -= static_cast<size_t>(r);
    }
}
}  // namespace

void DString::RandomText(int n) {
    if (n <= 0) {
        AssignBytes(nullptr, 0);
        return;
    }
    Incre_A(n + 1, false);
    BytesAleatorios(reinterpret_cast<unsigned char*>(s_), static_cast<size_t>(n));
    static const char kHex[] = "0123456789ABCDEF";
    // Keeps the low four bits of each random byte, so 0xA7 becomes "7". As 256 is a multiple of
    // 16, the digits stay equally likely.
    for (int i = 0; i < n; ++i) s_[i] = kHex[static_cast<unsigned char>(s_[i]) & 0xF];
    s_[n] = 0;
}

// The bytes may include 0, so strlen can give less than n; callers must remember the count
// themselves.
void DString::RandomBytes(int n) {
    if (n <= 0) {
        AssignBytes(nullptr, 0);
        return;
    }
    Incre_A(n + 1, false);
    BytesAleatorios(reinterpret_cast<unsigned char*>(s_), static_cast<size_t>(n));
    s_[n] = 0;
}

// ---- pool -------------------------------------------------------------------------------------

DStringReciclable::DStringReciclable() {
    TCriticalSectionKVXEntra e(g_pool.lock, true);
    if (g_pool.activo && g_pool.cuenta > 0) {
        // Takes the block returned last. When the pool is empty or closed the string starts
        // without a buffer and allocates on first use.
        s_ = g_pool.slots[--g_pool.cuenta];
        g_pool.slots[g_pool.cuenta] = nullptr;
        s_[0] = 0;
    }
}

DStringReciclable::~DStringReciclable() {
    if (s_) {
        TCriticalSectionKVXEntra e(g_pool.lock, true);
        if (g_pool.activo && clentot() < TPoolDString::kMaxCapacidad + 1 &&
            g_pool.cuenta < TPoolDString::kMaxBuffers) {
            g_pool.slots[g_pool.cuenta++] = s_;
            // Ownership has passed to the pool; a pointer left here would make the base destructor
            // free a pooled block. Blocks not accepted stay in s_ and are freed there.
            s_ = nullptr;
        }
    }
}

void TPoolDString::Libera() {
    TCriticalSectionKVXEntra e(g_pool.lock, true);
    for (int i = 0; i < g_pool.cuenta; ++i) {
        LiberaBloque(g_pool.slots[i]);
        g_pool.slots[i] = nullptr;
    }
    g_pool.cuenta = 0;
    // Closing the pool makes strings still alive free their blocks on destruction instead of
    // refilling it.
    g_pool.activo = false;
}

void TPoolDString::Inicia() {
    TCriticalSectionKVXEntra e(g_pool.lock, true);
    g_pool.activo = true;
}

int TPoolDString::Cuenta() {
    TCriticalSectionKVXEntra e(g_pool.lock, true);
    return g_pool.cuenta;
}

// ---- free helpers -----------------------------------------------------------------------------

int Dstrcmpi(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : ""); }
int Strcmpi_C(const char* a, const char* b) { return Dstrcmpi(a, b); }
int Dstrncmpi(const char* a, const char* b, int n) {
    if (n <= 0) return 0;
    return strncasecmp(a ? a : "", b ? b : "", static_cast<size_t>(n));
}

void Dsetmem(void* p, int n, int byte) {
    // A negative count would become a huge size_t, so it is ignored.
    if (n > 0) std::memset(p, byte, static_cast<size_t>(n));
}
void DZeroMemory(void* p, int n) { Dsetmem(p, n, 0); }
