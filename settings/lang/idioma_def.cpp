#include "settings/lang/idioma_def.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/strings/dustring.h"
#include "platform/files.h"
#include "settings/lang/anota_texto_idioma.h"
#include "settings/lang/fichero_idioma.h"

namespace {

std::atomic<void*> g_ventana{nullptr};
std::atomic<TCajaMensajeIdioma> g_caja{nullptr};
std::atomic<bool> g_error_mostrado{false};

constexpr int32_t kMarcaCache = 254;
constexpr const char* kFinCache = "3.141592";
// A section holds at most this many lines and a text at most kMaxTextoCache bytes (int16 fields).
constexpr int kMaxLineasCache = 32767;
constexpr int kMaxTextoCache = 32766;

const DString& Texto_Falta() {
    static const DString t("_???_");
    return t;
}

// Seconds since 1970 of the file's last change, 0 when it cannot be asked.
uint32_t Modificado(const TStringNomFitx& n) {
    plat::TAtributos a;
    if (!plat::Atributos(n.Nombre_Sistema().c_str(), a)) return 0;
    return static_cast<uint32_t>(a.modificado);
}

void Pon32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Pon16(std::string& b, int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PonTexto(std::string& b, const DString& t) {
    Pon16(b, t.strlen());
    b.append(t.c_str(), static_cast<size_t>(t.strlen()));
    b.push_back(0);
}

// Reads the cache with every size checked against what is left of the file.
// The cache is read whole at once and taken apart in memory: thousands of short records would
// otherwise be as many reads of the file.
class TLectorCache {
  public:
    explicit TLectorCache(TFicheroKVX& f) {
        const int64_t n = f.FileSize64();
        if (n <= 0 || n > INT32_MAX) return;
        datos_.resize(static_cast<size_t>(n));
        if (f.LeeTokenBin(datos_.data(), static_cast<int>(n))) resto_ = n;
    }
    bool Bytes(void* b, int64_t n) {
        if (n < 0 || n > resto_) return false;
        if (n == 0) return true;
        std::memcpy(b, datos_.data() + pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        resto_ -= n;
        return true;
    }
    bool Int32(uint32_t& v) {
        unsigned char b[4];
        if (!Bytes(b, 4)) return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool Int16(int& v) {
        unsigned char b[2];
        if (!Bytes(b, 2)) return false;
        v = static_cast<int16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool Salta(int64_t n) {
        if (n < 0 || n > resto_) return false;
        pos_ += static_cast<size_t>(n);
        resto_ -= n;
        return true;
    }
    // int16 length L, L bytes and their terminator.
    bool Texto(DString& t) {
        int l;
        if (!Int16(l) || l < -1) return false;
        if (l + 1 > resto_) return false;
        if (l < 0) {
            t = "";
            return true;
        }
        const char* b = datos_.data() + pos_;
        if (b[l] != 0) return false;
        t.strncpy(b, l);
        pos_ += static_cast<size_t>(l) + 1;
        resto_ -= l + 1;
        return true;
    }
    int64_t Resto() const { return resto_; }

  private:
    std::string datos_;
    size_t pos_ = 0;
    int64_t resto_ = 0;
};

}  // namespace

// ---- TIdiomaLinea -------------------------------------------------------------------------------

bool TIdiomaLinea::Lee(TFicheroIdioma& f, int columna, DString& error) {
    DString token;
    f.Lee_Linea(token);
    DString t(token);
    t.Saca_Espacios_AntesDespues();
    int n = t.strlen();
    if (n >= 2 && t[0] == '"' && t[n - 1] == '"') {
        f.Devuelve(token);
    } else if (t[0] == '=') {
        // The label before its "=" is empty.
        error = "Error, en IDIOMA, linea '' NO deberia tener un = ";
        return false;
    }
    DString texto;
    if (!f.Lee_Textos(texto, columna, error)) return false;
    texto.Sustituye('\\', static_cast<char>(13));
    texto_ = texto;
    return true;
}

void TIdiomaLinea::Sustituye(const char* viejo, const char* nuevo) {
    if (!viejo || !*viejo || texto_.IsEmpty()) return;
    texto_.Sustituye(viejo, nuevo ? nuevo : "", false);
}

void TIdiomaLinea::Sustituye_SubIdioma(int primario, int secundario) {
    if (texto_.strchr('<') < 0) return;
    std::string t = texto_.c_str();
    size_t pos = 0;
    bool guardado = false;
    while (true) {
        size_t a = t.find('<', pos);
        if (a == std::string::npos) break;
        if (a + 2 >= t.size() || t[a + 2] != '/') {
            pos = a + 1;
            continue;
        }
        int e = t[a + 1] == '/' ? -1 : static_cast<unsigned char>(t[a + 1]) - 48;
        size_t b = t.find('>', a);
        if (b == std::string::npos) break;
        bool pon = !guardado && (e == primario || (secundario >= 0 && e == secundario) || e == -1);
        if (pon && e != -1) guardado = true;
        std::string variante = pon ? t.substr(a + 3, b - (a + 3)) : std::string();
        t.replace(a, b - a + 1, variante);
        pos = a;
    }
    int cp = texto_.GetCodepage();
    texto_ = t.c_str();
    texto_.SetCodepage(cp);
}

// ---- TIdiomaSeccion -----------------------------------------------------------------------------

TIdiomaSeccion::TIdiomaSeccion(const char* titulo, char letra)
    : titulo_(titulo), letra_(letra), actual_(new TBloqueLineas) {}

TIdiomaSeccion::~TIdiomaSeccion() {
    delete actual_.load();
}

const DString& TIdiomaSeccion::operator[](int n) const {
    const TBloqueLineas& b = Actual();
    if (n >= 0 && n < static_cast<int>(b.lineas.size())) {
        Anota_Texto_Idioma(letra_, n);
        return b.lineas[static_cast<size_t>(n)].d_str();
    }
    Error_Idioma(n);
    return Texto_Falta();
}

bool TIdiomaSeccion::Existe(int n) const {
    return n >= 0 && n < static_cast<int>(Actual().lineas.size());
}

int TIdiomaSeccion::Numero_Lineas() const {
    return static_cast<int>(Actual().lineas.size());
}

void TIdiomaSeccion::Error_Idioma(int n) const {
    if (!owner_) return;
    DString m("Error in IDIOMA.DEF. ");
    m << letra_ << n;
    owner_->Error_Idioma(m.c_str());
}

template <class F>
void TIdiomaSeccion::Cambia(F&& f) {
    std::unique_lock<std::recursive_mutex> l;
    if (owner_) l = std::unique_lock<std::recursive_mutex>(owner_->Lock_Escritura());
    bool publica = !nuevo_;
    f(Escritura());
    if (publica) Publica();
}

void TIdiomaSeccion::Modifica_Linea(int n, const char* texto) {
    bool existe = false;
    Cambia([&](TBloqueLineas& b) {
        if (n < 0 || n >= static_cast<int>(b.lineas.size())) return;
        b.lineas[static_cast<size_t>(n)].d_str() = texto;
        existe = true;
    });
    if (!existe) Error_Idioma(n);
}

void TIdiomaSeccion::SetCodepage(int cp) {
    Cambia([&](TBloqueLineas& b) {
        for (TIdiomaLinea& l : b.lineas) l.d_str().SetCodepage(cp);
    });
}

void TIdiomaSeccion::Prepara_Lectura() {
    nuevo_ = std::make_unique<TBloqueLineas>();
    size_t n = Actual().lineas.size();
    for (size_t i = 0; i < n; ++i) nuevo_->lineas.emplace_back();
}

TBloqueLineas& TIdiomaSeccion::Escritura() {
    if (!nuevo_) {
        const TBloqueLineas& a = Actual();
        nuevo_ = std::make_unique<TBloqueLineas>();
        for (const TIdiomaLinea& l : a.lineas) nuevo_->lineas.emplace_back().d_str() = l.d_str();
        nuevo_->codigo = a.codigo;
        nuevo_->codepage = a.codepage;
        nuevo_->derecha_izquierda = a.derecha_izquierda;
        nuevo_->teclado = a.teclado;
    }
    return *nuevo_;
}

void TIdiomaSeccion::Publica() {
    if (!nuevo_) return;
    nuevo_->teclado_u.clear();
    if (!nuevo_->teclado.IsEmpty()) {
        DUString u(nuevo_->teclado.c_str(), -1, 65001);
        nuevo_->teclado_u = u.c_str();
    }
    TBloqueLineas* viejo = actual_.exchange(nuevo_.release(), std::memory_order_acq_rel);
    retirados_.emplace_back(viejo);
}

void TIdiomaSeccion::Descarta() {
    nuevo_.reset();
}

bool TIdiomaSeccion::Lee_Titulo(TFicheroIdioma& f, DString& error) {
    DString t;
    f.Lee_Linea(t);
    bool ok = t.Saca_Corchetes();
    if (!ok || t != titulo_.c_str()) {
        error = "Error, en IDIOMA, linea '";
        error << t << "' Deberia ser [" << titulo_ << "]";
        return false;
    }
    return true;
}

bool TIdiomaSeccion::Lee(TFicheroIdioma& f, int columna, bool anyade, DString& error) {
    if (!Lee_Titulo(f, error)) return false;
    DString token;
    f.Lee_Linea(token);
    // "numero=" and the count, split at the first "=" with blanks around the words removed.
    DString palabras[2];
    int n_palabras = 0;
    int p = token.strchr('=');
    if (p > 0) {
        DString a = token.SubString(0, p), b = token.SubString(p + 1);
        a.Saca_Espacios_AntesDespues();
        b.Saca_Espacios_AntesDespues();
        if (!a.IsEmpty()) palabras[n_palabras++] = a;
        if (!b.IsEmpty()) palabras[n_palabras++] = b;
    } else {
        DString a(token);
        a.Saca_Espacios_AntesDespues();
        if (!a.IsEmpty()) palabras[n_palabras++] = a;
    }
    if (n_palabras == 0 || palabras[0] != "numero") {
        error = "Error, en IDIOMA, linea '";
        error << token << "' Deberia ser 'numero='";
        return false;
    }
    if (n_palabras < 2) {
        error = "Error en IDIOMA.DEF, numero= VACIO! ";
        return false;
    }
    int n = palabras[1].atoi();
    TBloqueLineas& b = Escritura();
    int tiene = static_cast<int>(b.lineas.size());
    // Every entry takes at least its "FINIDIOMA" (nine 16-bit characters): a count the rest of the
    // file cannot hold is refused before any line is made.
    int64_t resto = f.FileSize64() - f.PosActual64();
    if (n > kMaxLineasCache || (n > tiene && static_cast<int64_t>(n - tiene) * 18 > resto)) {
        error = "Error en IDIOMA.DEF, numero= ";
        error << n << " in [" << titulo_ << "] is more lines than the file holds";
        return false;
    }
    while (static_cast<int>(b.lineas.size()) < n) {
        if (!anyade) {
            error = "Error, primer = false !!!!!!! ";
            return false;
        }
        b.lineas.emplace_back();
    }
    for (TIdiomaLinea& l : b.lineas)
        if (!l.Lee(f, columna, error)) return false;
    return true;
}

// ---- TIdiomaIdiomas -----------------------------------------------------------------------------

TIdiomaIdiomas::TIdiomaIdiomas() : TIdiomaSeccion("Idiomas", 'A') {}

bool TIdiomaIdiomas::Lee(TFicheroIdioma& f, int columna, bool, DString& error) {
    TBloqueLineas& b = Escritura();
    b.codigo = "eng";
    b.teclado = "";
    b.derecha_izquierda = false;
    b.codepage = codepage_forzada;
    if (codepage_forzada > 0) SetCodepageGlobal(codepage_forzada);
    if (!Lee_Titulo(f, error)) return false;
    b.lineas.clear();
    for (int i = 0;; ++i) {
        DString token;
        token.SetCodepage(65001);
        f.Lee_Linea(token);
        if (token == "FINIDIOMA") break;
        if (token.IsEmpty() && f.Fin()) break;
        token.Saca_Comillas();
        std::vector<DString> campos;
        int inicio = 0, len = token.strlen();
        for (int k = 0; k <= len; ++k) {
            if (k < len && token[k] != '|') continue;
            DString c = token.SubString(inicio, k);
            c.Saca_Espacios_AntesDespues();
            c.SetCodepage(65001);
            campos.push_back(c);
            inicio = k + 1;
        }
        if (campos.size() < 2) {
            error = "Error en IDIOMA.DEF, seccion inicial de Idiomas, falta |";
            return false;
        }
        TIdiomaLinea& l = b.lineas.emplace_back();
        l.d_str() = campos[0];
        if (i == columna) {
            b.codigo = campos[1];
            if (campos.size() > 2 && !codepage_forzada) {
                b.codepage = campos[2].atoi();
                if (b.codepage > 0) SetCodepageGlobal(b.codepage);
            }
        }
        if (campos.size() > 3 && campos[3].atoi() == 0) l.d_str() = "";
        if (i == columna) {
            if (campos.size() > 4) b.derecha_izquierda = campos[4].atoi() != 0;
            if (campos.size() > 5) {
                DString t(campos[5]);
                for (size_t k = 6; k < campos.size(); ++k) t << '|' << campos[k];
                t.SetCodepage(65001);
                b.teclado = t;
            }
        }
    }
    return true;
}

void TIdiomaIdiomas::Activa_Idiomas(const char* mascara) {
    if (!mascara || !*mascara) return;
    size_t largo = std::strlen(mascara);
    Cambia([&](TBloqueLineas& b) {
        for (size_t i = 0; i < b.lineas.size(); ++i)
            if (i >= largo || mascara[i] != '1') b.lineas[i].d_str() = "";
    });
}

const char16_t* TIdiomaIdiomas::Teclado_Unicode() const {
    const TBloqueLineas& b = Actual();
    return b.teclado_u.empty() ? nullptr : b.teclado_u.c_str();
}

// ---- TIdiomaWindows -----------------------------------------------------------------------------

TIdiomaWindows::TIdiomaWindows() : TIdiomaSeccion("Windows", 'B') {
    static const char* const kBotones[kLineas] = {
        "&Aceptar",  "&Cancelar", "&Nuevo",   "&Modificar", "&Cerrar",       "&Copiar",
        "&Eliminar", "&Si",       "&No",      "&Siguiente", "&Atras",        "&Terminar",
        "&Parar",    "&Explorar", "&Agregar", "&Quitar",    "SelectUnselect"};
    Cambia([&](TBloqueLineas& b) {
        for (const char* t : kBotones) b.lineas.emplace_back(t);
    });
}

// ---- TMacrosIdiomaDef ---------------------------------------------------------------------------

void TMacrosIdiomaDef::Pon_Macro(const char* nombre, const char* valor) {
    for (auto& m : macros_) {
        if (m.first == nombre) {
            m.second = valor;
            return;
        }
    }
    macros_.emplace_back(DString(nombre), DString(valor));
}

// ---- TIdiomaDef ---------------------------------------------------------------------------------

TIdiomaDef::TIdiomaDef(const char* fichero) : fichero_(fichero) {}

TIdiomaDef::~TIdiomaDef() {
    // The sections of a subclass are gone by now: they are only forgotten.
    secciones_.clear();
}

bool TIdiomaDef::Init2(int idioma, DString&, int primario, int secundario) {
    idioma_ = idioma;
    primario_ = primario;
    secundario_ = secundario;
    return true;
}

const char* TIdiomaDef::NomCurtIdioma2(int) {
    return "XX";
}

void TIdiomaDef::Revisa_Macros(TMacrosIdiomaDef&) {}

void TIdiomaDef::Error_Idioma(const char* mensaje) {
    RegistraComun(mensaje, false);
    if (!g_error_mostrado.exchange(true)) {
        TCajaMensajeIdioma caja = g_caja.load();
        if (caja) caja(g_ventana.load(), mensaje, "Idioma");
    }
}

void TIdiomaDef::Set_hWnd(void* ventana) {
    g_ventana.store(ventana);
}
void TIdiomaDef::Set_Caja_Mensaje(TCajaMensajeIdioma caja) {
    g_caja.store(caja);
}
void TIdiomaDef::Reinicia_Error_Mostrado() {
    g_error_mostrado.store(false);
}

void TIdiomaDef::Fin() {
    std::lock_guard<std::recursive_mutex> l(escritura_);
    for (TIdiomaSeccion* s : secciones_) s->Set_Owner(nullptr);
    secciones_.clear();
}

void TIdiomaDef::secciones_Anyade(TIdiomaSeccion& s) {
    std::lock_guard<std::recursive_mutex> l(escritura_);
    s.Set_Owner(this);
    s.Set_Letra(static_cast<char>('A' + secciones_.size()));
    secciones_.push_back(&s);
}

TIdiomaSeccion* TIdiomaDef::Seccion(int i) const {
    return i >= 0 && i < static_cast<int>(secciones_.size()) ? secciones_[static_cast<size_t>(i)] : nullptr;
}

TIdiomaSeccion* TIdiomaDef::Busca_Seccion(const char* titulo) const {
    if (!titulo) return nullptr;
    for (TIdiomaSeccion* s : secciones_)
        if (std::strcmp(s->Titulo(), titulo) == 0) return s;
    return nullptr;
}

TStringNomFitx TIdiomaDef::Nombre_Cache() {
    TStringNomFitx n("idioma.fst");
    n.Set_Path_AppData();
    return n;
}

void TIdiomaDef::Prepara_Lectura() {
    for (TIdiomaSeccion* s : secciones_) s->Prepara_Lectura();
}

void TIdiomaDef::Publica() {
    for (TIdiomaSeccion* s : secciones_) s->Publica();
}

void TIdiomaDef::Descarta() {
    for (TIdiomaSeccion* s : secciones_) s->Descarta();
}

bool TIdiomaDef::Lee_Publica(DString& error, bool anyade) {
    std::lock_guard<std::recursive_mutex> l(escritura_);
    bool ok = Lee(error, anyade);
    if (ok || textos_leidos_)
        Publica();
    else
        Descarta();
    return ok;
}

bool TIdiomaDef::Cambia_Idioma(int idioma) {
    return Cambia_Idioma(idioma, nullptr);
}

bool TIdiomaDef::Cambia_Idioma(int idioma, const char* mascara) {
    std::lock_guard<std::recursive_mutex> l(escritura_);
    int anterior = idioma_.exchange(idioma);
    DString error;
    bool ok = Lee(error, false);
    if (!ok && !textos_leidos_) {
        Descarta();
        idioma_ = anterior;
        return false;
    }
    if (mascara) seccion_A.Activa_Idiomas(mascara);
    Publica();
    return ok;
}

const char16_t* TIdiomaDef::GetKeyboard() const {
    const char16_t* t = seccion_A.Teclado_Unicode();
    return t ? t : GetStaticCountryKeyboard();
}

const char16_t* TIdiomaDef::GetStaticCountryKeyboard() {
    return u"#7894561230+-|!0123456789-.,\\;=?!()\\/%$#@_+|@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
           u"|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN";
}

bool TIdiomaDef::Lee(DString& error, bool anyade) {
    std::lock_guard<std::recursive_mutex> l(escritura_);
    textos_leidos_ = false;
    if (!fichero_.Path_Absoluto()) fichero_.Set_Path_Exe();
    bool existe = TFitxUtils::Verifica_Existencia_Archivo(fichero_);
    Prepara_Lectura();
    if (Lee_Fast(!existe)) {
        textos_leidos_ = true;
        return true;
    }
    Prepara_Lectura();
    TFicheroIdioma f;
    if (!f.Abre(fichero_.nom_total(), error)) return false;
    for (TIdiomaSeccion* s : secciones_)
        if (!s->Lee(f, idioma_, anyade, error)) return false;
    Sustituye_Macros();
    Sustituye_SubIdioma();
    f.Cierra();
    textos_leidos_ = true;
    return Grava_Fast(error);
}

void TIdiomaDef::Sustituye_Macros() {
    TMacrosIdiomaDef macros;
    Revisa_Macros(macros);
    if (macros.Numero() == 0) return;
    for (TIdiomaSeccion* s : secciones_)
        for (TIdiomaLinea& l : s->Escritura().lineas)
            for (int i = 0; i < macros.Numero(); ++i) l.Sustituye(macros.Nombre(i), macros.Valor(i));
}

void TIdiomaDef::Sustituye_SubIdioma() {
    for (TIdiomaSeccion* s : secciones_)
        for (TIdiomaLinea& l : s->Escritura().lineas) l.Sustituye_SubIdioma(primario_, secundario_);
}

bool TIdiomaDef::Lee_Fast(bool sin_comprobar) {
    auto t0 = std::chrono::steady_clock::now();
    TFicheroKVX f;
    if (!f.Abre(Nombre_Cache().nom_total(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE, nullptr)) return false;
    TLectorCache c(f);
    uint32_t cab[8];
    for (uint32_t& v : cab)
        if (!c.Int32(v)) return false;
    if (cab[0] != kMarcaCache) return false;
    TBloqueLineas& a = seccion_A.Escritura();
    DString teclado;
    uint32_t flags;
    if (!c.Texto(teclado) || !c.Int32(flags)) return false;
    // A cache of another set of sections cannot be laid over this one.
    if (cab[7] != secciones_.size()) return false;
    if (!sin_comprobar) {
        if (cab[4] != TFitxUtils::Tamanyo_Archivo(fichero_) || cab[1] != Modificado(fichero_)) return false;
        if (static_cast<int32_t>(cab[3]) != idioma_ || static_cast<int32_t>(cab[5]) != primario_)
            return false;
    }
    int forzada = seccion_A.codepage_forzada;
    if (forzada ? static_cast<int32_t>(cab[6]) != forzada : (flags & 1) != 0) return false;
    int cp = static_cast<int32_t>(cab[6]);
    teclado.SetCodepage(65001);
    a.teclado = teclado;
    a.derecha_izquierda = (flags & 2) != 0;
    a.codepage = cp;
    if (cp > 0) SetCodepageGlobal(cp);
    for (TIdiomaSeccion* s : secciones_) {
        int n;
        // A line record takes at least four bytes.
        if (!c.Int16(n) || n < 0 || static_cast<int64_t>(n) * 4 > c.Resto()) return false;
        TBloqueLineas& b = s->Escritura();
        b.lineas.clear();
        for (int j = 0; j < n; ++j) {
            DString& t = b.lineas.emplace_back().d_str();
            int extra;
            if (!c.Texto(t) || !c.Int16(extra) || extra < -1 || !c.Salta(extra + 1)) return false;
            // Most numbered lines are empty: an empty text holds no buffer and reads in the global
            // codepage, which is cp now, so it is not given a buffer only to carry it.
            if (cp > 0 && !t.IsEmpty()) t.SetCodepage(cp);
        }
    }
    DString fin;
    if (!c.Texto(fin) || fin != kFinCache) return false;
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    DString m("FAST LEIDO OK!! ");
    m << ms;
    RegistraComun(m.c_str(), true);
    return true;
}

bool TIdiomaDef::Grava_Fast(DString& error) {
    const TBloqueLineas& a = seccion_A.Escritura();
    std::string b;
    Pon32(b, kMarcaCache);
    Pon32(b, Modificado(fichero_));  // reserved field: a same-size edit still makes the cache stale
    Pon32(b, 0);
    Pon32(b, static_cast<uint32_t>(idioma_.load()));
    Pon32(b, TFitxUtils::Tamanyo_Archivo(fichero_));
    Pon32(b, static_cast<uint32_t>(primario_));
    Pon32(b, static_cast<uint32_t>(a.codepage));
    Pon32(b, static_cast<uint32_t>(secciones_.size()));
    if (a.teclado.strlen() > kMaxTextoCache) return true;
    PonTexto(b, a.teclado);
    Pon32(b, (seccion_A.codepage_forzada ? 1u : 0u) | (a.derecha_izquierda ? 2u : 0u));
    for (TIdiomaSeccion* s : secciones_) {
        const TBloqueLineas& bl = s->Escritura();
        // Texts the int16 fields cannot hold are not cached: the file is read at every start then.
        if (bl.lineas.size() > static_cast<size_t>(kMaxLineasCache)) return true;
        Pon16(b, static_cast<int>(bl.lineas.size()));
        for (const TIdiomaLinea& l : bl.lineas) {
            if (l.d_str().strlen() > kMaxTextoCache) return true;
            PonTexto(b, l.d_str());
            Pon16(b, -1);
        }
    }
    PonTexto(b, DString(kFinCache));
    TStringNomFitx n = Nombre_Cache();
    TFicheroKVX f;
    bool ok = f.Abre(n.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, nullptr) &&
              f.PonTokenBin(b.data(), static_cast<int>(b.size())) && f.CierraEx(true, nullptr);
    if (!ok) {
        f.CierraEx(false, nullptr);
        error = "Error creating file: ";
        error << n.nom_total();
    }
    return ok;
}

void TIdiomaDef::Sustituye_Id_Idioma(DString& texto) const {
    int inicio = 0;
    for (int vuelta = 0; vuelta < kMaxSustituciones; ++vuelta) {
        int len = texto.strlen();
        if (inicio >= len) return;
        int a = texto.strchr(inicio, '{');
        if (a < 0) return;
        int b = a + 1 < len ? texto.strchr(a + 1, '}') : -1;
        if (b < 0) return;
        DString dentro = texto.SubString(a + 1, b);
        DString reemplazo;
        if (dentro[0] == '#') {
            reemplazo << idioma_.load();
        } else {
            TIdiomaSeccion* s = Seccion(dentro[0] - 'A');
            int linea = DString(dentro.c_str() + (dentro.IsEmpty() ? 0 : 1)).atoi();
            if (!s || !s->Existe(linea)) return;
            reemplazo = (*s)[linea];
        }
        if (len - (b + 1 - a) + reemplazo.strlen() > kMaxLongitudSustituida) return;
        int cp = texto.GetCodepage();
        DString r = texto.SubString(0, a);
        r << reemplazo << texto.SubString(b + 1);
        r.SetCodepage(cp);
        texto = r;
        inicio = a;
    }
}

const char* TIdiomaDef::Sustituye_Id_Idioma_Fast(const char* texto) const {
    if (!texto) return nullptr;
    const char* a = std::strchr(texto, '{');
    const char* b = std::strchr(texto, '}');
    if (!a || !b || b < a) return nullptr;
    TIdiomaSeccion* s = Seccion(a[1] - 'A');
    if (!s) return nullptr;
    int linea = CDString(a + 2).atoi();
    if (!s->Existe(linea)) return nullptr;
    return (*s)[linea].c_str();
}
