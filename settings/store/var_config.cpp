/*
 * Moves settings between typed values and the text that a store holds under a section and key. A
 * getter takes the lock and calls ReadVal, whose first run hands the stored text to the kind's own
 * SetValorStr with escribe false, which sets the value and writes nothing. An assignment reads in
 * the same way first, compares with the held value, and lets just a difference go on to
 * WritePrivateProfileString. The font, date and enciphered kinds keep a parsed or plain copy
 * beside the text, and the two must change together. Methods call one another with the lock held,
 * so Lock_Ajustes has to admit the same thread again.
 */
#include "settings/store/var_config.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/crypto/crypt_kvx.h"
#include "base/services/servicios.h"
#include "base/strings/dustring.h"

namespace {

constexpr unsigned char kMarcaCR = 0xFE;
constexpr unsigned char kMarcaLF = 0xFF;

// Ten decimals in fixed notation: 0.1f is written as 0.1000000015, close enough to read back as
// the same float.
DString Texto_Float(float v) {
    DString s;
    s.Dsprintf("%.010f", static_cast<double>(v));
    return s;
}

// Stored texts are UTF-8: a deciphered text that is not came from another key.
bool Es_UTF8(const char* t) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(t);
    while (*p) {
        // n is the number of continuation bytes that the lead byte announces: 0xC3 >> 5 is 6, so
        // one; 0xE2 >> 4 is 14, so two; 0xF0 >> 3 is 30, so three. A stray continuation byte such
        // as 0x80, or 0xFF, fits no case and gives -1.
        int n = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
        // Control characters other than tab, CR and LF are refused too, although they are valid
        // UTF-8, because they point to a wrong key rather than to typed text.
        if (n < 0 || (n == 0 && *p < 0x20 && *p != '\t' && *p != '\r' && *p != '\n')) return false;
        ++p;
        // A text cut in the middle of a sequence fails here on its closing zero byte, so the loop
        // does not run past the end.
        for (int k = 0; k < n; ++k, ++p)
            if ((*p & 0xC0) != 0x80) return false;
    }
    return true;
}

// The stored form of an enciphered text: hexadecimal digits, a random block and at least one
// block of cipher text (16 bytes each).
bool Forma_Cifrada(const char* t) {
    size_t n = 0;
    for (; t[n]; ++n)
        if (!std::isxdigit(static_cast<unsigned char>(t[n]))) return false;
    // Two blocks of 16 bytes make 32 bytes, or 64 digits, and each further block adds 32. So 64
    // and 96 digits pass, while 80 digits and the empty text do not.
    return n >= 64 && n % 32 == 0;
}

}  // namespace

float Float_De_Texto(const char* texto) {
    // Without the comma that DString's own reading accepts.
    const double d = CDString(texto).atof(false);
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined in C++. A text of 1e39 gives infinity.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// ---- TvarConfig ---------------------------------------------------------------------------------

TvarConfig::TvarConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config)
    : seccion_(seccion), clave_(clave), config_(registra ? config : nullptr) {
    if (config_) {
        // The derived part is not constructed yet at this point, so a virtual call through this
        // pointer would not reach the kind's own methods.
        config_->Registra(this);
        registrado_ = true;
    }
}

// With all three pointers null, the read and write helpers return at once and the value lives in
// memory alone.
TvarConfig::TvarConfig() : seccion_(nullptr), clave_(nullptr), config_(nullptr) {}

TvarConfig::~TvarConfig() {
    // The store is used here, so it must outlive the settings registered with it.
    if (registrado_) config_->Desregistra(this);
}

// Does nothing in the base, so a kind has to override it for the stored text delivered by ReadVal
// to have an effect.
void TvarConfig::SetValorStr(const char*, bool) {}
void TvarConfig::GetValorStr(DString&) {}

bool TvarConfig::Readed() const {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return leido_;
}

void TvarConfig::ReadVal() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (leido_) return;
    // Marked first, so that the SetValorStr below does not read again.
    leido_ = true;
    DString texto;
    // When the store has no text the default stays in place, and leido_ remains true, so the store
    // is not asked again. Passing false keeps the value just read from being written back.
    if (GetPrivateProfileString(texto)) SetValorStr(texto.c_str(), false);
}

bool TvarConfig::GetPrivateProfileString(DString& texto) {
    if (!config_ || !seccion_ || !clave_) return false;
    return config_->GetPrivateProfileString2(texto, seccion_, clave_);
}

void TvarConfig::WritePrivateProfileString(const char* texto) {
    if (!config_ || !seccion_ || !clave_) return;
    config_->WritePrivateProfileString2(seccion_, clave_, texto);
}

// ---- TintConfig, TcolorConfig -------------------------------------------------------------------

TintConfig::TintConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                       int defecto)
    : TvarConfig(registra, seccion, clave, config), valor_(defecto), defecto_(defecto) {}

TintConfig::TintConfig(int valor) : valor_(valor), defecto_(valor) {}

int TintConfig::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    return valor_;
}

void TintConfig::Asigna(int v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // The comparison must be with the stored value, not the default. With default 5 and a stored
    // 9, assigning 5 reads 9 first, sees a difference and writes 5; without the read, the 5 would
    // be dropped as unchanged.
    ReadVal();
    if (v == valor_) return;
    valor_ = v;
    DString t;
    if (hex_)
        t.Dsprintf("0x%08X", static_cast<unsigned>(v));
    else
        t << v;
    WritePrivateProfileString(t.c_str());
}

TintConfig& TintConfig::operator=(int v) {
    Asigna(v);
    return *this;
}

TintConfig& TintConfig::operator=(const TintConfig& o) {
    // Copies the value alone: section, key, store and default stay those of this setting. The
    // const_cast is needed because GetValor may do the lazy read.
    Asigna(const_cast<TintConfig&>(o).GetValor());
    return *this;
}

int TintConfig::operator++() {
    // Held across the read and the assignment, so that two threads stepping the same setting
    // cannot both start from the same number.
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    Asigna(GetValor() + 1);
    return valor_;
}

int TintConfig::operator--() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    Asigna(GetValor() - 1);
    return valor_;
}

DString TintConfig::Str_Inf() {
    DString s(clave_ ? clave_ : "");
    s << " = " << GetValor();
    return s;
}

void TintConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const int v = CDString(texto).atoi();
    if (escribe)
        Asigna(v);
    else
        valor_ = v;
}

void TintConfig::GetValorStr(DString& texto) {
    texto = "";
    texto << GetValor();
}

void TintConfig::ResetValor() {
    DString t;
    t << defecto_;
    // Through a plain decimal text, colours included.
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const bool hex = hex_;
    // Asigna picks the text format from hex_, so it is cleared for this one write: a colour whose
    // default is 255 is stored as 255, not 0x000000FF. The lock is already held, which keeps other
    // threads' assignments from seeing the changed flag.
    hex_ = false;
    SetValorStr(t.c_str(), true);
    hex_ = hex;
}

TcolorConfig::TcolorConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                           int defecto)
    : TintConfig(registra, seccion, clave, config, defecto) {
    hex_ = true;
}

TcolorConfig& TcolorConfig::operator=(const TColorIG& c) {
    Asigna(static_cast<int>(c.Palabra()));
    return *this;
}

TcolorConfig& TcolorConfig::operator=(int v) {
    Asigna(v);
    return *this;
}

// ---- TboolConfig --------------------------------------------------------------------------------

TboolConfig::TboolConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                         bool defecto)
    : TvarConfig(registra, seccion, clave, config), valor_(defecto), defecto_(defecto) {}

TboolConfig::TboolConfig(bool valor) : valor_(valor), defecto_(valor) {}

bool TboolConfig::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    return valor_;
}

void TboolConfig::Asigna(bool v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    if (v == valor_) return;
    valor_ = v;
    WritePrivateProfileString(v ? "1" : "0");
}

TboolConfig& TboolConfig::operator=(bool v) {
    Asigna(v);
    return *this;
}

void TboolConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // A null text counts as empty and gives false. Numbers other than 0 give true, so "2" is true,
    // while a word such as "yes" has no leading number and is false.
    const bool v = std::atoi(texto ? texto : "") != 0;
    if (escribe)
        Asigna(v);
    else
        valor_ = v;
}

void TboolConfig::GetValorStr(DString& texto) {
    texto = GetValor() ? "1" : "0";
}

void TboolConfig::ResetValor() {
    SetValorStr(defecto_ ? "1" : "0", true);
}

// ---- TfloatConfig -------------------------------------------------------------------------------

TfloatConfig::TfloatConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                           float defecto)
    : TvarConfig(registra, seccion, clave, config), valor_(defecto), defecto_(defecto) {}

TfloatConfig::TfloatConfig(float valor) : valor_(valor), defecto_(valor) {}

float TfloatConfig::GetValor() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    return valor_;
}

void TfloatConfig::Asigna(float v) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    if (v == valor_) return;
    valor_ = v;
    // Zero marks the cached inverse as not computed; each change of valor_ must clear it, or
    // Inverse would return the inverse of the former value.
    inversa_ = 0;
    WritePrivateProfileString(Texto_Float(v).c_str());
}

TfloatConfig& TfloatConfig::operator=(float v) {
    Asigna(v);
    return *this;
}

// An inversa_ within 1e-7 of zero counts as not computed. A value of 4 gives 0.25 on the first
// call and the cached copy afterwards. A value within 1e-7 of zero is not divided by, so the
// result stays 0. For a value such as 2e7 the inverse, 5e-8, is below the limit and is simply
// computed again on each call.
float TfloatConfig::Inverse() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    const double limite = static_cast<double>(1e-7f);
    if (std::fabs(static_cast<double>(inversa_)) > limite) return inversa_;
    if (std::fabs(static_cast<double>(valor_)) > limite) inversa_ = 1.0f / valor_;
    return inversa_;
}

DString TfloatConfig::Str_Inf() {
    DString s(clave_ ? clave_ : "");
    s.SetPrecision_Floats(1);
    s << " = " << GetValor();
    return s;
}

void TfloatConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const float v = Float_De_Texto(texto);
    if (escribe) {
        // The text of the held value (cut to eight decimals) keeps the exact value: a small
        // default read and given back as text is not rewritten.
        DString actual;
        GetValorStr(actual);
        // The given text may have lost digits, so parsing it could give a number other than
        // valor_, and Asigna would then store the shortened value over the exact one.
        if (texto && std::strcmp(texto, actual.c_str()) == 0) return;
        Asigna(v);
    } else {
        valor_ = v;
        inversa_ = 0;
    }
}

void TfloatConfig::GetValorStr(DString& texto) {
    DString t;
    t.SetPrecision_Floats(8);
    t << GetValor();
    texto = t;
}

void TfloatConfig::ResetValor() {
    // The exact default, not its text cut to eight decimals.
    Asigna(defecto_);
}

// ---- TstringConfig ------------------------------------------------------------------------------

TstringConfig::TstringConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                             const char* defecto)
    : TvarConfig(registra, seccion, clave, config),
      actual_(defecto ? defecto : ""),
      defecto_(defecto ? defecto : "") {}

// The default is kept as a pointer, not copied, here and in the registered constructor, so its
// text must outlive the setting, as a string literal does.
TstringConfig::TstringConfig(const char* valor) : actual_(valor ? valor : ""), defecto_(valor ? valor : "") {}

// While actual_ is not null it points to the default and valor_ is not in use. Code that fills
// valor_ must therefore also set actual_ to null, or the default goes on being shown.
const char* TstringConfig::Texto_Actual() const {
    return actual_ ? actual_ : valor_.c_str();
}

// The pointer leads into the default or into valor_, so it can be left dangling by the next change
// of the setting.
const char* TstringConfig::cc_str() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    return Texto_Actual();
}

TstringConfig::operator DString() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // The copy is made while the lock is held. cc_str is virtual, so an enciphered setting gives
    // its plain text here.
    return DString(cc_str());
}

bool TstringConfig::operator==(const char* t) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return std::strcmp(cc_str(), t ? t : "") == 0;
}

// During the lazy read leido_ is already true, so the ReadVal here returns at once. A caller may
// pass the current text's own pointer: it compares equal and returns before valor_ is touched.
bool TstringConfig::Cambia_Texto(const char* texto) {
    ReadVal();
    const char* t = texto ? texto : "";
    if (std::strcmp(t, Texto_Actual()) == 0) return false;
    valor_ = t;
    actual_ = nullptr;
    return true;
}

void TstringConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    if (!escribe) {
        // A stored text: its line-break marks back to CR and LF.
        DString t(texto);
        t.Sustituye(static_cast<char>(kMarcaCR), '\r');
        t.Sustituye(static_cast<char>(kMarcaLF), '\n');
        Cambia_Texto(t.c_str());
        return;
    }
    if (Cambia_Texto(texto)) Grava();
}

void TstringConfig::GetValorStr(DString& texto) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    texto = cc_str();
}

void TstringConfig::ResetValor() {
    // SetValorStr is virtual, so each kind resets in its own way: a font parses its default again,
    // a date goes back through "@" and an enciphered text is enciphered. Nothing is written when
    // the default text is already the current one.
    SetValorStr(defecto_, true);
}

// Writes valor_, not Texto_Actual, so callers must have moved the text into valor_ first. The
// marks go into a copy, which leaves the real line breaks in the held value: a, CR, LF, b is
// stored as a, 0xFE, 0xFF, b.
void TstringConfig::Grava() {
    if (!config_ || !seccion_ || !*seccion_) return;
    DString t(valor_);
    t.Sustituye('\r', static_cast<char>(kMarcaCR));
    t.Sustituye('\n', static_cast<char>(kMarcaLF));
    WritePrivateProfileString(t.c_str());
}

TstringConfig& TstringConfig::operator=(const char* t) {
    SetValorStr(t, true);
    return *this;
}

TstringConfig& TstringConfig::operator=(const DString& t) {
    const int global = GetCodepageGlobal();
    // An empty text has nothing to convert. Otherwise a copy is converted, since the argument is
    // const.
    if (!t.IsEmpty() && t.GetCodepage() != global) {
        DString copia(t);
        copia.ChangeCodepage(global);
        SetValorStr(copia.c_str(), true);
    } else {
        SetValorStr(t.c_str(), true);
    }
    return *this;
}

TstringConfig& TstringConfig::operator=(const TstringConfig& o) {
    if (&o == this) return *this;
    // A copy is taken through the virtual conversion, so assigning from an enciphered setting
    // passes on its plain text.
    DString t = static_cast<DString>(const_cast<TstringConfig&>(o));
    SetValorStr(t.c_str(), true);
    return *this;
}

void TstringConfig::Trim() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    DString t(cc_str());
    t.Saca_EspaciosTabs_AntesDespues();
    // Both cc_str and SetValorStr are virtual, so an enciphered setting is trimmed as plain text
    // and then enciphered again.
    SetValorStr(t.c_str(), true);
}

// ---- TCryptStringConfig -------------------------------------------------------------------------

TCryptStringConfig::TCryptStringConfig(bool registra, const char* seccion, const char* clave,
                                       TConfiguracion* config, const char* defecto)
    : TstringConfig(registra, seccion, clave, config, defecto) {}

DString TCryptStringConfig::Almacenado() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // The qualified call goes past the override, which would return the plain text.
    return DString(TstringConfig::cc_str());
}

// Fills claro_ from the stored text, once per stored text. The outcomes are the deciphered text,
// an older plain value where the kind accepts one, or empty. Failures leave valor_ as it was, so
// the stored form is not lost and can still be read in a run with the right key.
void TCryptStringConfig::DecryptVal() {
    if (descifrado_) return;
    // Must come before descifrado_ is set: this call may do the lazy read, whose SetValorStr
    // clears the flag again, and the next access would then decipher a second time.
    const char* almacenado = TstringConfig::cc_str();
    descifrado_ = true;
    claro_ = "";
    if (!*almacenado) return;
    DString clave;
    if (!config_ || !config_->Clave_Cifrado(clave)) {
        // An older plain value serves this run; it stays as it is until there is a key.
        const bool viejo_claro = acepta_claro_ && !Forma_Cifrada(almacenado) && Es_UTF8(almacenado);
        if (viejo_claro) claro_ = almacenado;
        if (!avisado_) {
            avisado_ = true;
            DString aviso("Settings: no key for the enciphered setting ");
            aviso << (seccion_ ? seccion_ : "") << '/' << (clave_ ? clave_ : "")
                  << (viejo_claro ? "; its older plain value is not enciphered yet" : "; it reads as empty");
            RegistraComun(aviso.c_str());
        }
        return;
    }
    TCryptKVX c("TwoFish");
    c.Carga_Llave(clave.c_str());
    DString claro;
    const bool viejo_claro = acepta_claro_ && !Forma_Cifrada(almacenado);
    // The UTF-8 test is a second check on the key, after the one that Desencripta_Comprobado
    // reports. A text taken for an older plain value is not deciphered at all.
    if (!viejo_claro && c.Desencripta_Comprobado(DString(almacenado), claro) && Es_UTF8(claro.c_str())) {
        claro_ = claro;
        return;
    }
    if (viejo_claro && Es_UTF8(almacenado)) {
        // An older plain value: kept, and stored enciphered from now on.
        const DString viejo(almacenado);
        DString cifrado;
        c.Encripta(viejo, cifrado);
        // almacenado may point into valor_, which is why its text was copied to viejo before this
        // assignment replaces it.
        valor_ = cifrado;
        actual_ = nullptr;
        claro_ = viejo;
        Grava();
        DString aviso("Settings: the plain value of ");
        aviso << (seccion_ ? seccion_ : "") << '/' << (clave_ ? clave_ : "") << " is now stored enciphered";
        RegistraComun(aviso.c_str());
        return;
    }
    // Reached with claro_ still empty. avisado_ limits the setting to one such message, shared
    // with the missing-key case.
    if (!avisado_) {
        avisado_ = true;
        DString aviso("Settings: the enciphered setting ");
        aviso << (seccion_ ? seccion_ : "") << '/' << (clave_ ? clave_ : "")
              << " does not decipher with the configured key; it reads as empty";
        RegistraComun(aviso.c_str());
    }
}

TSecretoConfig::TSecretoConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                               const char* defecto)
    : TCryptStringConfig(registra, seccion, clave, config, defecto) {
    // Set in the body because the base initialises it to false. This is early enough, since no
    // constructor here reads the stored text.
    acepta_claro_ = true;
}

const char* TCryptStringConfig::cc_str() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    DecryptVal();
    return claro_.c_str();
}

void TCryptStringConfig::GetValorStr(DString& texto) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    texto = cc_str();
}

void TCryptStringConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    const char* t = texto ? texto : "";
    if (!escribe) {
        // The stored, enciphered form from the lazy read.
        if (Cambia_Texto(t)) descifrado_ = false;
        return;
    }
    // A plain text: the same as held keeps its stored form.
    DecryptVal();
    // Plain texts are compared because enciphering starts from a random block: the same text would
    // give a different stored form and rewrite the store for nothing.
    if (std::strcmp(t, claro_.c_str()) == 0) return;
    DString clave;
    if (!config_ || !config_->Clave_Cifrado(clave)) {
        // Kept for this run only: a secret is never stored in clear.
        claro_ = t;
        if (!avisado_) {
            avisado_ = true;
            DString aviso("Settings: no key for the enciphered setting ");
            aviso << (seccion_ ? seccion_ : "") << '/' << (clave_ ? clave_ : "")
                  << "; the new value is kept for this run and not stored";
            RegistraComun(aviso.c_str());
        }
        // valor_ still holds the former stored form, so the next run starts from that one and not
        // from the text assigned here.
        return;
    }
    TCryptKVX c("TwoFish");
    c.Carga_Llave(clave.c_str());
    DString cifrado;
    c.Encripta(DString(t), cifrado);
    // The lazy read must be over before valor_ is replaced, or a later one would put the old
    // stored text back over the new value.
    ReadVal();
    valor_ = cifrado;
    actual_ = nullptr;
    claro_ = t;
    // claro_ already matches valor_, so the next access need not decipher what was just
    // enciphered.
    descifrado_ = true;
    Grava();
}

// ---- TFontConfig --------------------------------------------------------------------------------

TFontConfig::TFontConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                         const char* defecto)
    : TstringConfig(registra, seccion, clave, config, defecto ? defecto : "@") {}

TFontConfig::~TFontConfig() {
    // References obtained from f2 point into this object and end with the setting.
    delete font_;
}

void TFontConfig::Lee_Fuente(const char* texto, LOGFONTW& lf) {
    // Clearing the whole record first supplies the zero after a short face name and the value 0
    // for fields that the text does not give.
    lf = LOGFONTW();
    const char* t = texto ? texto : "";
    if (*t == '@') {
        const char* arial = "Arial";
        for (int i = 0; arial[i]; ++i) lf.lfFaceName[i] = static_cast<char16_t>(arial[i]);
        lf.lfHeight = 20;
        return;
    }
    // The first character is skipped without being checked, as the opening quote. With no closing
    // quote the rest of the text is the face and the numbers stay 0.
    const char* cara = *t ? t + 1 : t;
    const char* cierra = std::strchr(cara, '"');
    DString nombre;
    nombre.strncpy(cara, cierra ? static_cast<int>(cierra - cara) : static_cast<int>(std::strlen(cara)));
    DUString u(nombre.c_str());
    int n = u.strlen();
    // The face field holds 32 UTF-16 units including the closing zero, so a longer name is cut to
    // 31.
    if (n > 31) n = 31;
    for (int i = 0; i < n; ++i) lf.lfFaceName[i] = u.c_str()[i];
    lf.lfFaceName[n] = 0;
    if (!cierra) return;
    int32_t campos[7] = {};
    const char* q = cierra + 1;
    if (*q == ' ') ++q;
    campos[0] = std::atoi(q);
    // Each further field is the number after the next blank; a missing blank leaves the rest 0.
    for (int i = 1; i < 7; ++i) {
        // After the quote, the numbers 20 700 1 are read as height 20, weight 700 and italic 1;
        // then no blank is found, the loop ends and the last four fields stay 0.
        q = std::strchr(q, ' ');
        if (!q) break;
        campos[i] = std::atoi(++q);
    }
    lf.lfHeight = campos[0];
    lf.lfWeight = campos[1];
    // This field and the four below are one byte wide, so a number outside 0 to 255 keeps just its
    // low eight bits.
    lf.lfItalic = static_cast<uint8_t>(campos[2]);
    lf.lfUnderline = static_cast<uint8_t>(campos[3]);
    lf.lfStrikeOut = static_cast<uint8_t>(campos[4]);
    lf.lfPitchAndFamily = static_cast<uint8_t>(campos[5]);
    lf.lfCharSet = static_cast<uint8_t>(campos[6]);
}

// The inverse of Lee_Fuente, with the seven numbers in the same order. The built-in font comes out
// as "Arial" 20 0 0 0 0 0 0, not as "@".
DString TFontConfig::Texto_Fuente(const LOGFONTW& lf) {
    DString cara;
    cara.Lee_Unicode(lf.lfFaceName, -1);
    DString t("\"");
    t << cara << "\" " << static_cast<int>(lf.lfHeight) << ' ' << static_cast<int>(lf.lfWeight) << ' '
      << static_cast<int>(lf.lfItalic) << ' ' << static_cast<int>(lf.lfUnderline) << ' '
      << static_cast<int>(lf.lfStrikeOut) << ' ' << static_cast<int>(lf.lfPitchAndFamily) << ' '
      << static_cast<int>(lf.lfCharSet);
    return t;
}

// Parses the current text, so callers must have done the lazy read before; f2 does.
void TFontConfig::AllocFont() {
    if (font_) return;
    font_ = new TFontIG;
    Lee_Fuente(Texto_Actual(), font_->lf);
}

void TFontConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    TstringConfig::SetValorStr(texto, escribe);
    // The record always matches the current text.
    if (font_) Lee_Fuente(Texto_Actual(), font_->lf);
}

// Gives access to the setting's own record. A change made through the reference stays in memory,
// since the store is reached through Grava_Fuente, called by operator= and SetFontSize.
TFontIG& TFontConfig::f2() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    AllocFont();
    return *font_;
}

LOGFONTW TFontConfig::f() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return f2().lf;
}

int TFontConfig::GetFontSize() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    return f2().lf.lfHeight;
}

// Needs font_ allocated, which both callers ensure by calling f2 first. The texts are compared, so
// setting height 20 on the built-in font still replaces "@" with the full form. valor_ is set
// directly because the record is already up to date and need not be parsed again.
void TFontConfig::Grava_Fuente() {
    DString t = Texto_Fuente(font_->lf);
    if (std::strcmp(t.c_str(), Texto_Actual()) == 0) return;
    valor_ = t;
    actual_ = nullptr;
    Grava();
}

TFontConfig& TFontConfig::operator=(const LOGFONTW& lf) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    f2().lf = lf;
    font_->Recreate();
    Grava_Fuente();
    return *this;
}

void TFontConfig::SetFontSize(int alto) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    f2().lf.lfHeight = alto;
    font_->Recreate();
    Grava_Fuente();
}

// ---- TTempsConfig, TDifTempsConfig --------------------------------------------------------------

TTempsConfig::TTempsConfig(bool registra, const char* seccion, const char* clave, TConfiguracion* config,
                           const TTemps& defecto)
    : TstringConfig(registra, seccion, clave, config, "@"), t_(defecto), defecto_t_(defecto) {}

void TTempsConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // The base goes first, since the parse below works on the text it leaves current. With escribe
    // the text is stored as given, not rebuilt from t_.
    TstringConfig::SetValorStr(texto, escribe);
    const char* t = Texto_Actual();
    // "@" (a reset among them) brings the default date back.
    if (*t != '@')
        t_.Lee_Fecha_Hora_Mes(t);
    else
        t_ = defecto_t_;
}

TTemps TTempsConfig::ReadValT() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // The lazy read parses a stored text through SetValorStr.
    ReadVal();
    return t_;
}

TTempsConfig& TTempsConfig::operator=(const TTemps& t) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    // Read first, or a later lazy read would parse the stored date over the one assigned here.
    ReadVal();
    t_.dia = t.dia;
    t_.mes = t.mes;
    t_.anyo = t.anyo;
    t_.hora = t.hora;
    t_.minuto = t.minuto;
    t_.segundos = t.segundos;
    DString texto;
    t_.Fecha_Hora_Mes_Str(texto);
    // Not through SetValorStr, which would parse the text back into t_. Assigning the default date
    // to a setting that holds "@" writes the date in full, because the two texts differ.
    if (Cambia_Texto(texto.c_str())) Grava();
    return *this;
}

TDifTempsConfig::TDifTempsConfig(bool registra, const char* seccion, const char* clave,
                                 TConfiguracion* config, const TDifTemps& defecto)
    : TstringConfig(registra, seccion, clave, config, "@"), d_(defecto), defecto_d_(defecto) {}

// Has no store, so Grava returns without writing. The text "@" agrees with d_, which starts as the
// default.
TDifTempsConfig::TDifTempsConfig(const TDifTemps& valor) : TstringConfig("@"), d_(valor), defecto_d_(valor) {}

void TDifTempsConfig::SetValorStr(const char* texto, bool escribe) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    TstringConfig::SetValorStr(texto, escribe);
    const char* t = Texto_Actual();
    // As with dates, "@" selects the default, and d_ is set again on each call so that it follows
    // the current text.
    if (*t != '@')
        d_.Lee_Str(t);
    else
        d_ = defecto_d_;
}

TDifTemps TDifTempsConfig::ReadValT() {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    return d_;
}

TDifTempsConfig& TDifTempsConfig::operator=(const TDifTemps& d) {
    TCriticalSectionKVXEntra e(Lock_Ajustes());
    ReadVal();
    // The seconds are the one field taken over; the stored text is then made from d_, so value and
    // text agree.
    d_.segundos = d.segundos;
    DString texto;
    d_.A_String(texto);
    if (Cambia_Texto(texto.c_str())) Grava();
    return *this;
}
