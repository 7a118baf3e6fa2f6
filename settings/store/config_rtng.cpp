/*
 * Gives one setting eight values kept in a single stored text, and picks the value of the current
 * profile at each read or assignment. The first read splits the text into an array of slots, which
 * serves later reads until ResetValor; an assignment changes one slot and rewrites the whole text.
 * The base class chooses slots, splits and joins, while the int, float and text classes convert a
 * single slot. The vehicle-type setting stands apart because the others ask it for the type, so
 * its own slot depends on the road mode alone. Nested calls enter the settings lock again, so it
 * must be re-entrant.
 */
#include "settings/store/config_rtng.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Not owned: the setting installed here must outlive its use, or be replaced before it goes.
std::atomic<TintConfig*> g_usa_perfiles{nullptr};

// Loads the pointer once, so that the null test and the read use the same setting even if another
// thread installs a different one.
bool Perfiles_Activos() {
    TintConfig* u = g_usa_perfiles.load();
    return !u || u->GetValor() != 0;
}

// Shared with a real profile: road mode 1 with vehicle type 2 also gives 4 × 1 + 2 = 6, so a value
// assigned with profiles off shows up there once they are on.
constexpr int kSlotSinPerfiles = 6;

// Road modes and vehicle types come from the settings file: one out of range counts as 0, so that
// a slot never leaves the eight.
int Modo_Valido(int r) {
    return r == 1 ? 1 : 0;
}
int Vehiculo_Valido(int v) {
    return v >= 0 && v <= 3 ? v : 0;
}

// The words of a stored list: at most eight, empty ones skipped, the rest joining the eighth.
void Palabras(const char* texto, const char* separador, Vector<DString>& palabras) {
    CDString(texto).Separa_En_Palabras(separador, palabras, kSlotsPerfil, false, GetCodepageGlobal());
}

}  // namespace

// Needs no re-read of the settings: each keeps all eight slots in memory and chooses among them at
// every access.
void Set_Uso_Perfiles(TintConfig* usa_perfiles) {
    g_usa_perfiles.store(usa_perfiles);
}

// ---- TintConfigRtngMode -------------------------------------------------------------------------

TintConfigRtngMode::TintConfigRtngMode(TintConfig& modo, const char* seccion, const char* clave,
                                       TConfiguracion* config, const char* defecto)
    : TvarConfig(true, seccion, clave, config), modo_(modo), texto_(true, seccion, clave, config, defecto) {}

// Words that are missing take the first one: "3,1" gives 3,1,3,3,3,3,3,3. A text without words
// leaves leido_ false, so the next read tries again.
bool TintConfigRtngMode::Parsea() {
    if (leido_) return true;
    Vector<DString> p(8, 8);
    Palabras(texto_.cc_str(), ",", p);
    if (p.Num_Elem() == 0) return false;
    for (int i = 0; i < kSlotsPerfil; ++i)
        valores_[i] = std::atoi(p.Hay_Elem(i) ? p[i].c_str() : p[0].c_str());
    leido_ = true;
    return true;
}

int TintConfigRtngMode::GetValor(int modo) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (!Parsea()) return 0;
    return valores_[Perfiles_Activos() ? 4 * Modo_Valido(modo) : kSlotSinPerfiles];
}

int TintConfigRtngMode::Slot() {
    return Perfiles_Activos() ? 4 * Modo_Valido(modo_.GetValor()) : kSlotSinPerfiles;
}

int TintConfigRtngMode::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (!Parsea()) return 0;
    return valores_[Slot()];
}

TintConfigRtngMode& TintConfigRtngMode::operator=(int v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int slot = Slot();
    if (!Parsea()) {
        // Nothing stored: every slot starts at 0 as a read of it gives.
        if (v == 0) return *this;
        // The array may still hold numbers from before a ResetValor, and all eight are written
        // below. Assigning 2 in road mode 1 with nothing stored writes "0,0,0,0,2,0,0,0,".
        for (int32_t& x : valores_) x = 0;
        leido_ = true;
    }
    if (valores_[slot] == v) return *this;
    valores_[slot] = v;
    DString t;
    for (int32_t x : valores_) t << x << ',';
    texto_ = t;
    return *this;
}

// Takes one number for the current slot, not a list of eight; null counts as 0. The flag is
// ignored, as the assignment itself decides whether to write.
void TintConfigRtngMode::SetValorStr(const char* texto, bool) {
    *this = std::atoi(texto ? texto : "");
}

void TintConfigRtngMode::GetValorStr(DString& texto) {
    texto = "";
    texto << GetValor();
}

void TintConfigRtngMode::ResetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // Only the mark is cleared; the old numbers stay in the array until the next parse or
    // assignment replaces them.
    leido_ = false;
    texto_.ResetValor();
}

// ---- TConfigRtngBase ----------------------------------------------------------------------------

TConfigRtngBase::TConfigRtngBase(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion,
                                 const char* clave, TConfiguracion* config, const char* defecto,
                                 bool solo_modo, const char* separador)
    : TvarConfig(true, seccion, clave, config),
      vehiculo_(vehiculo),
      modo_(modo),
      texto_(true, seccion, clave, config, defecto),
      solo_modo_(solo_modo),
      separador_(separador) {}

// Road mode 1 with vehicle type 3 gives 7, or 4 for a mode-only setting; type 9 counts as 0 and
// gives 4.
int TConfigRtngBase::Slot(int r, int v) {
    if (!Perfiles_Activos()) return kSlotSinPerfiles;
    return solo_modo_ ? 4 * Modo_Valido(r) : 4 * Modo_Valido(r) + Vehiculo_Valido(v);
}

// Uses the vehicle type stored for mode r, which need not be the current mode.
int TConfigRtngBase::Slot(int r) {
    return Slot(r, vehiculo_.GetValor(r));
}

int TConfigRtngBase::Slot() {
    return Slot(modo_.GetValor());
}

// Slot 0 is filled first, so it is ready to be copied into the slots without a word: "60,50" gives
// 50 in slot 1 and 60 in the others. Calls the derived class's overrides, so it must not run from
// this class's constructor.
bool TConfigRtngBase::Parsea() {
    if (leido_) return true;
    Vector<DString> p(8, 8);
    Palabras(texto_.cc_str(), separador_, p);
    if (p.Num_Elem() == 0) return false;
    for (int i = 0; i < kSlotsPerfil; ++i) {
        if (p.Hay_Elem(i))
            Pon_Palabra(i, p[i]);
        else
            Copia_Slot(0, i);
    }
    leido_ = true;
    return true;
}

// Writes all eight slots, so the array must be filled beforehand. Slots that were copies of the
// first become values of their own: after "60", assigning 70 to slot 6 stores
// "60,60,60,60,60,60,70,60,".
void TConfigRtngBase::Guarda() {
    DString t;
    for (int i = 0; i < kSlotsPerfil; ++i) {
        Texto_Slot(i, t);
        t << separador_;
    }
    texto_ = t;
}

void TConfigRtngBase::ResetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    leido_ = false;
    texto_.ResetValor();
}

// ---- TintConfigRtng -----------------------------------------------------------------------------

TintConfigRtng::TintConfigRtng(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion,
                               const char* clave, TConfiguracion* config, const char* defecto, bool solo_modo)
    : TConfigRtngBase(vehiculo, modo, seccion, clave, config, defecto, solo_modo, ",") {}

int TintConfigRtng::Lee(int slot) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Parsea() ? valores_[slot] : 0;
}

int TintConfigRtng::GetValor(int r, int v) {
    // Held from the choice of the slot to the read, so that no assignment from another thread
    // falls between them.
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Lee(Slot(r, v));
}
int TintConfigRtng::GetValor(int r) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Lee(Slot(r));
}
int TintConfigRtng::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Lee(Slot());
}

void TintConfigRtng::Pon_Palabra(int slot, const DString& palabra) {
    // A word that does not start with a number gives 0, and "50.7" gives 50.
    valores_[slot] = std::atoi(palabra.c_str());
}

void TintConfigRtng::Texto_Slot(int slot, DString& t) {
    t << valores_[slot];
}

TintConfigRtng& TintConfigRtng::operator=(int v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int slot = Slot();
    // Besides comparing, this read fills the array from the stored text, so the other seven slots
    // are current before Guarda writes them.
    if (Lee(slot) == v) return *this;
    // Still unread here means that nothing is stored and v is not 0; zeroing keeps numbers from
    // before a reset out of the new text.
    if (!leido_) {
        for (int32_t& x : valores_) x = 0;
        leido_ = true;
    }
    valores_[slot] = v;
    Guarda();
    return *this;
}

void TintConfigRtng::SetValorStr(const char* texto, bool) {
    *this = std::atoi(texto ? texto : "");
}

void TintConfigRtng::GetValorStr(DString& texto) {
    texto = "";
    texto << GetValor();
}

// ---- TfloatConfigRtng ---------------------------------------------------------------------------

TfloatConfigRtng::TfloatConfigRtng(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion,
                                   const char* clave, TConfiguracion* config, const char* defecto,
                                   bool solo_modo)
    : TConfigRtngBase(vehiculo, modo, seccion, clave, config, defecto, solo_modo, ",") {}

float TfloatConfigRtng::Lee(int slot) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Parsea() ? valores_[slot] : 0.0f;
}

float TfloatConfigRtng::GetValor(int r, int v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Lee(Slot(r, v));
}
float TfloatConfigRtng::GetValor(int r) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Lee(Slot(r));
}
float TfloatConfigRtng::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return Lee(Slot());
}

void TfloatConfigRtng::Pon_Palabra(int slot, const DString& palabra) {
    valores_[slot] = Float_De_Texto(palabra.c_str());
}

// Formats with ten decimals because appending a float directly to the new text in Guarda would
// keep only one. 0.1 is stored as 0.1000000015.
void TfloatConfigRtng::Texto_Slot(int slot, DString& t) {
    DString n;
    n.Dsprintf("%.010f", static_cast<double>(valores_[slot]));
    t << n;
}

TfloatConfigRtng& TfloatConfigRtng::operator=(float v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int slot = Slot();
    if (Lee(slot) == v) return *this;
    if (!leido_) {
        for (float& x : valores_) x = 0;
        leido_ = true;
    }
    valores_[slot] = v;
    Guarda();
    return *this;
}

void TfloatConfigRtng::SetValorStr(const char* texto, bool) {
    *this = Float_De_Texto(texto);
}

void TfloatConfigRtng::GetValorStr(DString& texto) {
    // A text without a buffer yet writes one decimal.
    texto = "";
    texto << GetValor();
}

// ---- TstringConfigRtng --------------------------------------------------------------------------

TstringConfigRtng::TstringConfigRtng(TintConfigRtngMode& vehiculo, TintConfig& modo, const char* seccion,
                                     const char* clave, TConfiguracion* config, const char* defecto,
                                     bool solo_modo)
    : TConfigRtngBase(vehiculo, modo, seccion, clave, config, defecto, solo_modo, "|") {}

// Returns a copy, which stays valid after the lock is released and the slot is assigned again.
DString TstringConfigRtng::GetValor(int r, int v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int slot = Slot(r, v);
    return Parsea() ? valores_[slot] : DString("");
}
DString TstringConfigRtng::GetValor(int r) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int slot = Slot(r);
    return Parsea() ? valores_[slot] : DString("");
}
DString TstringConfigRtng::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int slot = Slot();
    return Parsea() ? valores_[slot] : DString("");
}

// The caller holds the lock. Null counts as an empty text, and a text equal to the current one
// writes nothing.
void TstringConfigRtng::Asigna(int slot, const char* t) {
    const char* nuevo = t ? t : "";
    const bool hay = Parsea();
    if (std::strcmp(hay ? valores_[slot].c_str() : "", nuevo) == 0) return;
    if (!hay) {
        for (DString& x : valores_) x = "";
        leido_ = true;
    }
    valores_[slot] = nuevo;
    Guarda();
}

TstringConfigRtng& TstringConfigRtng::operator=(const char* t) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    Asigna(Slot(), t);
    return *this;
}

TstringConfigRtng& TstringConfigRtng::operator=(const DString& t) {
    return *this = t.c_str();
}

TstringConfigRtng& TstringConfigRtng::operator=(TstringConfig& t) {
    // The copy keeps the characters alive while the assignment compares and stores them.
    DString copia = t.Valor();
    return *this = copia.c_str();
}

TstringConfigRtng& TstringConfigRtng::operator=(TstringConfigRtng& o) {
    if (&o == this) return *this;
    DString todo = o.texto_.Valor();
    return *this = todo.c_str();
}

void TstringConfigRtng::SetValorStr(const char* texto, bool) {
    *this = texto;
}

void TstringConfigRtng::GetValorStr(DString& texto) {
    texto = GetValor();
}
