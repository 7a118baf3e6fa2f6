#include "base/files/nom_fitx.h"

#include <zlib.h>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/crypto/md5.h"
#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_base.h"
#include "base/monitors/monitor_proc.h"
#include "platform/files.h"

namespace {

// ---- text helpers on C texts --------------------------------------------------------------------

int Largo(const char* s) {
    return static_cast<int>(std::strlen(s));
}

int UltimoSep(const char* s) {
    int r = -1;
    for (int i = 0; s[i]; ++i)
        if (Es_Separador_Nombre(s[i])) r = i;
    return r;
}

int PrimerSepDesde(const char* s, int desde) {
    for (int i = desde; s[i]; ++i)
        if (Es_Separador_Nombre(s[i])) return i;
    return -1;
}

int Primero(const char* s, char c) {
    const char* p = std::strchr(s, c);
    return p ? static_cast<int>(p - s) : -1;
}

int Ultimo(const char* s, char c) {
    const char* p = std::strrchr(s, c);
    return p ? static_cast<int>(p - s) : -1;
}

// Names compare case-blind with '\' and '/' equal.
int Pliega(char c, bool sin_caso) {
    if (Es_Separador_Nombre(c)) return '/';
    unsigned char u = static_cast<unsigned char>(c);
    if (sin_caso && u >= 'A' && u <= 'Z') u = static_cast<unsigned char>(u + 32);
    return u;
}

// Compares at most n bytes (n < 0: the whole texts).
int Compara(const char* a, const char* b, int n = -1, bool sin_caso = true) {
    for (int i = 0; n < 0 || i < n; ++i) {
        int x = Pliega(a[i], sin_caso), y = Pliega(b[i], sin_caso);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
    return 0;
}

bool Igual_Sin_Caso(const char* a, const char* b) {
    return Dstrcmpi(a, b) == 0;
}

// The name's text from 'desde', n bytes (n < 0: to the end), tagged like the name.
DString Trozo(const DString& s, int desde, int n = -1) {
    DString r;
    if (n < 0) n = s.strlen() - desde;
    if (n <= 0) return r;
    r.strncpy(s.c_str() + desde, n);
    r.SetCodepage(s.GetCodepage());
    return r;
}

// The separator to insert behind a folder text: a device-style folder (with '\' and no '/')
// keeps its style, every other name gets the program's '/'.
char Separador_De(const char* carpeta) {
    return std::strchr(carpeta, '\\') && !std::strchr(carpeta, '/') ? '\\' : kSeparadorNombre;
}

// The prefix of the text up to its last separator, that separator included; "" without one.
int Largo_Carpeta_Con_Sep(const char* s) {
    return UltimoSep(s) + 1;
}

// ---- host names ---------------------------------------------------------------------------------

DString De_Host(const std::string& s) { return Nombre_De_Sistema(s); }

// ---- class-wide folders -------------------------------------------------------------------------

// Written at start-up and by tests, read from every thread; the lock makes the first-use fill of
// the program folder safe too.
std::mutex g_mtx_carpetas;
DString g_path_exe;
DString g_path_appdata;
DString g_path_main_app;
DString g_path_mydocs;

constexpr const char* kMacroMainApp = "$(QuorvGPSApp)";
constexpr const char* kPalabraDocs = "Docs";

DString Lee_Global(const DString& g) {
    std::lock_guard<std::mutex> l(g_mtx_carpetas);
    return g;
}

void Pon_Global(DString& g, const char* texto) {
    std::lock_guard<std::mutex> l(g_mtx_carpetas);
    g = texto;
}

// Length of a folder text without one trailing separator.
int Largo_Sin_Sep_Final(const char* s) {
    int n = Largo(s);
    if (n > 0 && Es_Separador_Nombre(s[n - 1])) --n;
    return n;
}

// ---- digests ------------------------------------------------------------------------------------

constexpr int kBloqueDigest = 4096;

// One pass over a byte range of a file, for the digest operations: open, range check, blocks.
class TRecorridoDigest {
  public:
    // 'cola' bytes of stored digest follow the range when checking.
    bool Abre(const TStringNomFitx& nombre, FileCheckAction accion, int cola, int64_t& inicio, int64_t& fin) {
        // Appending to a missing file would make a file that holds nothing but a digest.
        if (accion == FileCheck_Anyade && !plat::Existe(nombre.Nombre_Sistema().c_str())) return false;
        int flags = ABRE_BINARIO | ABRE_SISTEMA | (accion == FileCheck_Anyade ? ABRE_ANYADIR : ABRE_LECTURA);
        if (!f_.Abre(nombre.nom_total(), flags)) return false;
        if (fin < 0) fin = f_.FileSize64();
        if (accion == FileCheck_Verifica) fin -= cola;
        if (inicio < 0 || fin < inicio) return false;
        return inicio == 0 || f_.Posicionate64(inicio);
    }

    // Feeds the range to 'pliega' in blocks; the monitor counts each block before it is folded
    // in, and a cancelled monitor ends the pass as a failure.
    bool Lee(int64_t inicio, int64_t fin, const std::function<void(const char*, int)>& pliega,
             TMonitorProc* monitor) {
        char buf[kBloqueDigest];
        // Monitor steps are 32-bit: a longer range is counted in larger units.
        int escala = 0;
        while (((fin - inicio) >> escala) > INT32_MAX) ++escala;
        if (monitor) monitor->Start(static_cast<int>((fin - inicio) >> escala));
        int64_t contado = 0;
        for (int64_t pos = inicio; pos < fin;) {
            int n = static_cast<int>(fin - pos < kBloqueDigest ? fin - pos : kBloqueDigest);
            if (monitor) {
                int64_t hasta = (pos + n - inicio) >> escala;
                if (!monitor->Incre(static_cast<int>(hasta - contado))) return false;
                contado = hasta;
            }
            if (!f_.LeeBytes(buf, n)) return false;
            pliega(buf, n);
            pos += n;
        }
        return true;
    }

    // The stored digest right behind the range.
    bool Lee_Cola(unsigned char* bytes, int n) { return f_.LeeBytes(bytes, n); }

    // Appends the digest at the end of the file and closes it, so that a failed write shows.
    bool Anyade_y_Cierra(const unsigned char* bytes, int n) {
        bool ok = f_.Posicionate64(f_.FileSize64()) && f_.GuardaBytes(bytes, n);
        ok = f_.Cierra() && ok && !f_.Error_Escritura();
        return ok;
    }

  private:
    TFicheroKVX f_;
};

// Shows what a digest pass does on the caller's monitor, and clears it again.
class TTextoMonitorDigest {
  public:
    TTextoMonitorDigest(TMonitorProc* m, const char* texto, const char* detalle) : m_(m) {
        if (!m_) return;
        m_->SetTexto(texto);
        m_->SetDetalle(detalle);
    }
    ~TTextoMonitorDigest() {
        if (!m_) return;
        m_->SetTexto("");
        m_->SetDetalle("");
    }
    TTextoMonitorDigest(const TTextoMonitorDigest&) = delete;
    TTextoMonitorDigest& operator=(const TTextoMonitorDigest&) = delete;

  private:
    TMonitorProc* m_;
};

// ---- folder size --------------------------------------------------------------------------------

uint64_t Tamanyo_Host(const std::string& carpeta) {
    std::vector<plat::TEntradaCarpeta> entradas;
    if (!plat::Lista_Carpeta(carpeta.c_str(), entradas)) return 0;
    uint64_t total = 0;
    for (const plat::TEntradaCarpeta& e : entradas) {
        if (e.atributos.carpeta) {
            // A linked folder may lead back up the tree; its files are counted where they live.
            if (!e.atributos.enlace) total += Tamanyo_Host(carpeta + "/" + e.nombre);
        } else {
            total += e.atributos.tamano;
        }
    }
    return total;
}

}  // namespace

// ---- parts of a name ----------------------------------------------------------------------------

DString TStringNomFitx::npath() const {
    int p = UltimoSep(nom_.c_str());
    return p > 0 ? Trozo(nom_, 0, p) : DString();
}

TStringNomFitx TStringNomFitx::Obten_Carpeta() const {
    int p = UltimoSep(nom_.c_str());
    return p > 0 ? TStringNomFitx(Trozo(nom_, 0, p + 1)) : TStringNomFitx();
}

const char* TStringNomFitx::nom_fitx_ext() const {
    const char* s = nom_.c_str();
    return s + UltimoSep(s) + 1;
}

DString TStringNomFitx::nom_fitx_sinext() const {
    const char* f = nom_fitx_ext();
    int d = Ultimo(f, '.');
    DString r(f);
    r.SetCodepage(nom_.GetCodepage());
    if (d > 0) r.buffer()[d] = 0;
    return r;
}

const char* TStringNomFitx::extension() const {
    const char* f = nom_fitx_ext();
    int d = Ultimo(f, '.');
    return d >= 0 ? f + d + 1 : f + Largo(f);
}

DString TStringNomFitx::extension_intermedia() const {
    const char* s = nom_.c_str();
    int p = UltimoSep(s);
    for (int i = p - 1; i >= 0; --i) {
        if (Es_Separador_Nombre(s[i])) break;
        if (s[i] == '.') return Trozo(nom_, i + 1, p - i - 1);
    }
    return DString();
}

DString TStringNomFitx::ExtensionInet() const {
    const char* s = nom_.c_str();
    int q = Primero(s, '?');
    if (q < 0) return Trozo(nom_, static_cast<int>(extension() - s));
    // Only the last component of the address: a dot in the host or a folder is no extension.
    for (int i = q - 1; i >= 0 && !Es_Separador_Nombre(s[i]); --i)
        if (s[i] == '.') return Trozo(nom_, i + 1, q - i - 1);
    return DString();
}

bool TStringNomFitx::es_extension(const char* ext) const {
    return Igual_Sin_Caso(extension(), ext);
}

bool TStringNomFitx::es_extension_intermedia(const char* ext) const {
    return Igual_Sin_Caso(extension_intermedia().c_str(), ext);
}

DString TStringNomFitx::MainFile() const {
    int b = Primero(nom_.c_str(), '!');
    return b >= 0 ? Trozo(nom_, 0, b) : npath();
}

const char* TStringNomFitx::SubFile() const {
    const char* s = nom_.c_str();
    int b = Primero(s, '!');
    if (b >= 0) {
        int p = PrimerSepDesde(s, b + 1);
        if (p >= 0) return s + p + 1;
    }
    return nom_fitx_ext();
}

void TStringNomFitx::Separa_Path_Fitx(DString& carpeta, DString& nombre) const {
    DString f(nom_fitx_ext());
    f.SetCodepage(nom_.GetCodepage());
    carpeta = npath();
    nombre = f;
}

void TStringNomFitx::Separa_Parametros(DString& parametros) {
    const char* s = nom_.c_str();
    bool comillas = false;
    for (int i = 0; s[i]; ++i) {
        if (s[i] == '"') {
            comillas = !comillas;
        } else if (s[i] == ' ' && !comillas) {
            if (i > 0) {
                parametros = s + i + 1;
                nom_.buffer()[i] = 0;
            }
            return;
        }
    }
}

// ---- changing a name ----------------------------------------------------------------------------

void TStringNomFitx::Set_Path_y_Fitx(const char* carpeta, const char* fitx) {
    // Built apart first: either text may point into this name.
    DString r(carpeta);
    int n = r.strlen();
    if (n > 0 && !Es_Separador_Nombre(r[n - 1])) r << Separador_De(r.c_str());
    r << fitx;
    nom_ = r.c_str();
}

void TStringNomFitx::Set_Path(const char* carpeta) {
    Set_Path_y_Fitx(carpeta, nom_fitx_ext());
}

void TStringNomFitx::Set_nom_fitx_ext(const char* fitx) {
    // The folder with its separator, so that a file in the root folder stays there.
    DString carpeta = Trozo(nom_, 0, Largo_Carpeta_Con_Sep(nom_.c_str()));
    Set_Path_y_Fitx(carpeta.c_str(), fitx);
}

void TStringNomFitx::Set_nom_fitx_sinext(const char* base) {
    DString ext;
    const char* f = nom_fitx_ext();
    int d = Ultimo(f, '.');
    if (d > 0) ext = f + d;  // with its dot; a name without extension gets none
    DString r(base);
    r << ext;
    Set_nom_fitx_ext(r.c_str());
}

void TStringNomFitx::StrcatNom(const char* texto) {
    DString r = nom_fitx_sinext();
    r << texto;
    const char* f = nom_fitx_ext();
    int d = Ultimo(f, '.');
    if (d > 0) r << (f + d);
    Set_nom_fitx_ext(r.c_str());
}

void TStringNomFitx::Cambia_Ext(const char* ext) {
    DString e(ext);
    Elimina_Ultima_Extension();
    if (!e.IsEmpty() && e[0] != '.') nom_ << '.';
    nom_ << e;
}

void TStringNomFitx::Elimina_Ultima_Extension() {
    const char* s = nom_.c_str();
    int d = Ultimo(s, '.');
    if (d >= 0 && d > UltimoSep(s)) nom_.buffer()[d] = 0;
}

void TStringNomFitx::Anyade_Ext_sinohay(const char* ext) {
    DString e(ext);
    const char* s = nom_.c_str();
    if (nom_.Ultimo_Caracter() == '.') {
        nom_ << e;
        return;
    }
    if (Ultimo(s, '.') > UltimoSep(s)) return;
    nom_ << '.' << e;
}

void TStringNomFitx::Anyade_dir_sinotiene(const char* carpeta) {
    if (UltimoSep(nom_.c_str()) >= 0) return;
    DString f(nom_);
    Set_Path_y_Fitx(carpeta, f.c_str());
}

void TStringNomFitx::Arregla_dir_carac() {
    nom_.Sustituye('/', '\\');
}

void TStringNomFitx::Set_dir_carac_linux() {
    nom_.Sustituye('\\', '/');
}

TStringNomFitx& TStringNomFitx::cd(const char* carpeta, bool es_fichero) {
    DString copia(carpeta);
    if (TStringNomFitx(copia).Path_Absoluto()) {
        if (es_fichero) {
            DString f(nom_fitx_ext());
            Set_Path_y_Fitx(copia.c_str(), f.c_str());
        } else {
            nom_ = copia.c_str();
        }
        return *this;
    }
    const char* c = copia.c_str();
    if (UltimoSep(c) >= 0) {
        for (int i = 0; c[i];) {
            int j = PrimerSepDesde(c, i);
            if (j < 0) j = Largo(c);
            if (j > i) cd(Trozo(copia, i, j - i).c_str(), es_fichero);
            i = c[j] ? j + 1 : j;
        }
        return *this;
    }
    if (copia.IsEmpty() || copia == ".") return *this;

    DString fitx, dir;
    if (es_fichero) {
        fitx = nom_fitx_ext();
        int p = UltimoSep(nom_.c_str());
        // The root folder of a file in it is its separator.
        dir = p == 0 ? Trozo(nom_, 0, 1) : npath();
    } else {
        dir = nom_;
    }
    if (copia == "..") {
        int n = dir.strlen();
        if (n > 0 && Es_Separador_Nombre(dir[n - 1])) dir.buffer()[--n] = 0;
        int q = UltimoSep(dir.c_str());
        if (q < 0) return *this;
        // Going up to the root (or a drive root) keeps the root's separator.
        bool raiz = q == 0 || dir[q - 1] == ':';
        dir.buffer()[raiz ? q + 1 : q] = 0;
    } else {
        int n = dir.strlen();
        if (n > 0 && !Es_Separador_Nombre(dir[n - 1])) dir << Separador_De(dir.c_str());
        dir << copia;
    }
    Set_Path_y_Fitx(dir.c_str(), fitx.c_str());
    return *this;
}

// ---- absolute and relative names ----------------------------------------------------------------

bool TStringNomFitx::Path_Absoluto() const {
    const char* s = nom_.c_str();
    if (Largo(s) < 2) return false;
    return s[1] == ':' || Es_Separador_Nombre(s[0]) || std::strchr(s, ':') != nullptr;
}

bool TStringNomFitx::es_dir_raiz() const {
    const char* s = nom_.c_str();
    int n = Largo(s);
    if (n == 1) return Es_Separador_Nombre(s[0]);
    return n >= 2 && n <= 3 && s[1] == ':';
}

bool TStringNomFitx::Es_Archivo_Hijo(const char* otro, int& len) const {
    const char* s = nom_.c_str();
    len = Largo_Sin_Sep_Final(s);
    if (!*s || !otro) return false;
    return Largo(otro) > len && Compara(s, otro, len) == 0 && Es_Separador_Nombre(otro[len]);
}

bool TStringNomFitx::Resta_Path(const char* base) {
    TStringNomFitx b(base);
    int len;
    if (!b.Es_Archivo_Hijo(nom_.c_str(), len)) return false;
    DString r(nom_.c_str() + len + 1);
    nom_ = r.c_str();
    return true;
}

void TStringNomFitx::Quita_Path_ifposible(const TStringNomFitx& base) {
    if (!Path_Absoluto() || !base.Path_Absoluto()) return;
    DString a = npath(), b = base.npath();
    int la = a.strlen(), lb = b.strlen();
    if (la == lb && Compara(a.c_str(), b.c_str(), -1, false) == 0) {
        DString f(nom_fitx_ext());
        nom_ = f.c_str();
    } else if (lb < la && Compara(a.c_str(), b.c_str(), lb, false) == 0 && Es_Separador_Nombre(a[lb])) {
        DString r(nom_.c_str() + lb + 1);
        nom_ = r.c_str();
    }
}

void TStringNomFitx::Set_Path_del_Fitx(const TStringNomFitx& otro) {
    if (Path_Absoluto()) return;
    DString relativo = npath();
    DString fitx(nom_fitx_ext());
    // The other's folder with its separator: a file in the root folder resolves into the root,
    // a file without folder leaves this name relative as it is.
    DString carpeta = Trozo(otro.nom_, 0, Largo_Carpeta_Con_Sep(otro.nom_total()));
    Set_Path_y_Fitx(carpeta.c_str(), fitx.c_str());
    if (!relativo.IsEmpty()) cd(relativo.c_str(), true);
}

// ---- drives and volumes -------------------------------------------------------------------------

DString TStringNomFitx::Obten_Unidad() const {
    int c = Primero(nom_.c_str(), ':');
    return c >= 0 ? Trozo(nom_, 0, c) : DString();
}

char TStringNomFitx::Obten_Unidad_c() const {
    const DString carpeta = npath();
    return carpeta[0];
}

DString TStringNomFitx::Obten_Unidad_Typo() const {
    const char* s = nom_.c_str();
    if (!Es_Separador_Nombre(s[0])) return DString();
    int q = PrimerSepDesde(s, 1);
    return q > 0 ? Trozo(nom_, 1, q - 1) : DString();
}

DString TStringNomFitx::Obten_Unidad_Formateada() const {
    DString u = Obten_Unidad();
    char letra = !u.IsEmpty() ? u[0] : (nom_.strlen() == 1 ? nom_[0] : 0);
    DString r;
    if (letra) r << letra << ':' << Separador_De(nom_.c_str());
    return r;
}

void TStringNomFitx::Set_Path_Volume(DString volumen) {
    DString r(volumen);
    r << ':';
    if (nom_.IsEmpty() || !Es_Separador_Nombre(nom_[0])) r << Separador_De(nom_.c_str());
    r << nom_.c_str();
    nom_ = r.c_str();
}

// ---- well-known folders -------------------------------------------------------------------------

void TStringNomFitx::Set_this_Path_Exe(const char* fitx) {
    TStringNomFitx n(fitx);
    int p = UltimoSep(n.nom_total());
    DString carpeta = p == 0 ? Trozo(n.nom_, 0, 1) : n.npath();
    {
        std::lock_guard<std::mutex> l(g_mtx_carpetas);
        g_path_exe = carpeta;
    }
    if (!carpeta.IsEmpty()) plat::Set_Carpeta_Programa(::Nombre_Sistema(carpeta).c_str());
}

void TStringNomFitx::Set_this_Path_de_AppData(const char* carpeta) {
    Pon_Global(g_path_appdata, carpeta);
}
void TStringNomFitx::Set_this_Path_Main_App(const char* carpeta) {
    Pon_Global(g_path_main_app, carpeta);
}
void TStringNomFitx::Set_this_Path_MyDocuments(const char* carpeta) {
    Pon_Global(g_path_mydocs, carpeta);
}
DString TStringNomFitx::Ret_Path_Exe() {
    return Lee_Global(g_path_exe);
}
DString TStringNomFitx::Ret_Path_AppData() {
    return Lee_Global(g_path_appdata);
}

bool TStringNomFitx::GetMyDocsPath(DString& carpeta, DString& palabra) {
    DString d = Lee_Global(g_path_mydocs);
    if (d.IsEmpty()) return false;
    carpeta = d;
    palabra = kPalabraDocs;
    return true;
}

void TStringNomFitx::DeleteGlobals() {
    std::lock_guard<std::mutex> l(g_mtx_carpetas);
    g_path_exe.Deletea();
    g_path_appdata.Deletea();
    g_path_main_app.Deletea();
    g_path_mydocs.Deletea();
}

bool TStringNomFitx::Obten_Path_Modulo(DString& carpeta) {
    // The platform's program folder: the executable's folder unless the program was moved.
    std::string p = plat::Carpeta_Programa();
    size_t n = p.size();
    if (n >= 2 && p[n - 1] == '.' && Es_Separador_Nombre(p[n - 2])) p.resize(n - 2);
    carpeta = De_Host(p);
    return true;
}

bool TStringNomFitx::Set_Path_Exe() {
    DString carpeta;
    {
        std::lock_guard<std::mutex> l(g_mtx_carpetas);
        if (g_path_exe.IsEmpty()) Obten_Path_Modulo(g_path_exe);
        carpeta = g_path_exe;
    }
    Set_Path(carpeta.c_str());
    return true;
}

bool TStringNomFitx::Set_Path_ExeF() {
    DString carpeta;
    Obten_Path_Modulo(carpeta);
    Set_Path(carpeta.c_str());
    return true;
}

bool TStringNomFitx::Set_Path_AppData() {
    DString carpeta = Lee_Global(g_path_appdata);
    if (carpeta.IsEmpty()) return Set_Path_Exe();
    Set_Path(carpeta.c_str());
    return true;
}

void TStringNomFitx::Set_Path_Temp() {
    Set_Path_AppData();
    cd("temp", true);
}

void TStringNomFitx::Set_Path_Docs() {
    DString carpeta = Lee_Global(g_path_mydocs);
    if (carpeta.IsEmpty())
        Set_Path_AppData();
    else
        Set_Path(carpeta.c_str());
}

void TStringNomFitx::CodificaNomFitx() {
    DString app = Lee_Global(g_path_main_app);
    if (!app.IsEmpty()) nom_.Sustituye(app.c_str(), kMacroMainApp, false);
}

void TStringNomFitx::DescodificaNomFitx() {
    DString app = Lee_Global(g_path_main_app);
    if (!app.IsEmpty()) nom_.Sustituye(kMacroMainApp, app.c_str(), false);
}

bool TStringNomFitx::ReducePathMyDocs(bool) {
    DString docs = Lee_Global(g_path_mydocs);
    if (docs.IsEmpty()) return false;
    int n = Largo_Sin_Sep_Final(docs.c_str());
    const char* s = nom_.c_str();
    // Only whole folder components: "\My Documents2" is not inside "\My Documents".
    if (n == 0 || Largo(s) < n || Compara(s, docs.c_str(), n) != 0 || (s[n] && !Es_Separador_Nombre(s[n])))
        return false;
    DString r(kPalabraDocs);
    r << (s + n);
    nom_ = r.c_str();
    return true;
}

bool TStringNomFitx::ExpandePathMyDocs(bool) {
    DString docs = Lee_Global(g_path_mydocs);
    if (docs.IsEmpty()) return false;
    const char* s = nom_.c_str();
    int n = Largo(kPalabraDocs);
    if (std::strncmp(s, kPalabraDocs, static_cast<size_t>(n)) != 0 || (s[n] && !Es_Separador_Nombre(s[n])))
        return false;
    DString r(docs);
    r.buffer()[Largo_Sin_Sep_Final(docs.c_str())] = 0;
    r << (s + n);
    nom_ = r.c_str();
    return true;
}

// ---- comparison and file system -----------------------------------------------------------------

bool TStringNomFitx::operator==(const TStringNomFitx& o) const {
    return Compara(nom_total(), o.nom_total()) == 0;
}

bool TStringNomFitx::operator<(const TStringNomFitx& o) const {
    return Compara(nom_total(), o.nom_total()) < 0;
}

bool TStringNomFitx::Igual_A(const TStringNomFitx& o, bool exacto) const {
    if (exacto) return *this == o;
    const char *a = nom_total(), *b = o.nom_total();
    if (!*a || !*b) return !*a && !*b;
    int la = Largo_Sin_Sep_Final(a), lb = Largo_Sin_Sep_Final(b);
    return la == lb && Compara(a, b, la) == 0;
}

std::string TStringNomFitx::Nombre_Sistema() const {
    return ::Nombre_Sistema(nom_);
}

bool TStringNomFitx::Verifica_Existencia_Carpeta(bool propia) const {
    DString n = propia ? npath() : nom_;
    if (propia && UltimoSep(nom_.c_str()) == 0) n = Trozo(nom_, 0, 1);
    plat::TAtributos a;
    return !n.IsEmpty() && plat::Atributos(::Nombre_Sistema(n).c_str(), a) && a.carpeta;
}

void TStringNomFitx::Quita_Solo_Lectura() const {
    std::string h = Nombre_Sistema();
    plat::TAtributos a;
    if (plat::Atributos(h.c_str(), a) && a.solo_lectura) plat::Set_Solo_Lectura(h.c_str(), false);
}

bool TStringNomFitx::Obten_Fecha(TTemps& t) const {
    // As on the device, the file must open for reading: a folder or an unreadable file has no date.
    std::string h = Nombre_Sistema();
    plat::TAtributos a;
    if (!plat::Atributos(h.c_str(), a) || a.carpeta) return false;
    FILE* f = plat::Abre_Stream(h.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    // The stored time is UTC and is split as it stands, to the whole second.
    plat::THoraCalendario c;
    if (!plat::FileTime_a_Calendario(plat::kFileTime1970 + a.modificado * 10000000, c)) return false;
    t.dia = c.dia;
    t.mes = c.mes;
    t.anyo = c.anyo;
    t.hora = c.hora;
    t.minuto = c.minuto;
    t.segundos = static_cast<float>(c.segundo);
    return true;
}

uint64_t TStringNomFitx::Tamanyo_Directorio(const char* carpeta) {
    std::string h = ::Nombre_Sistema(DString(carpeta));
    while (h.size() > 1 && Es_Separador_Nombre(h.back())) h.pop_back();
    return h.empty() ? 0 : Tamanyo_Host(h);
}

bool TStringNomFitx::FileCrc32(uint32_t& crc, FileCheckAction accion, TMonitorProc* monitor, int64_t inicio,
                               int64_t fin) const {
    uLong c = crc32(0L, Z_NULL, 0);
    static const char* const kTextos[3] = {"Generating CRC 32", "Adding CRC 32", "Checking CRC 32"};
    TTextoMonitorDigest textos(monitor, kTextos[accion >= 0 && accion <= 2 ? accion : 0], nom_total());
    TRecorridoDigest r;
    if (!r.Abre(*this, accion, 4, inicio, fin)) return false;
    bool ok = r.Lee(
        inicio, fin,
        [&c](const char* b, int n) { c = crc32(c, reinterpret_cast<const Bytef*>(b), static_cast<uInt>(n)); },
        monitor);
    crc = static_cast<uint32_t>(c);
    unsigned char cola[4];
    if (accion == FileCheck_Verifica) {
        if (!ok || !r.Lee_Cola(cola, 4)) return false;
        uint32_t guardado = static_cast<uint32_t>(cola[0]) | static_cast<uint32_t>(cola[1]) << 8 |
                            static_cast<uint32_t>(cola[2]) << 16 | static_cast<uint32_t>(cola[3]) << 24;
        return guardado == crc;
    }
    if (accion == FileCheck_Anyade && ok) {
        for (int i = 0; i < 4; ++i) cola[i] = static_cast<unsigned char>(crc >> (8 * i));
        ok = r.Anyade_y_Cierra(cola, 4);
    }
    return ok;
}

bool TStringNomFitx::FileMd5(DString& digest, const DString& prefijo, FileCheckAction accion, int64_t inicio,
                             int64_t fin) const {
    TContextoMD5 ctx;
    MD5_Inicia(ctx);
    digest.Incre_A(22, false);
    TRecorridoDigest r;
    if (!r.Abre(*this, accion, 16, inicio, fin)) return false;
    if (!prefijo.IsEmpty()) MD5_Anyade(ctx, prefijo.c_str(), static_cast<unsigned>(prefijo.strlen()));
    bool ok = r.Lee(
        inicio, fin, [&ctx](const char* b, int n) { MD5_Anyade(ctx, b, static_cast<unsigned>(n)); }, nullptr);
    unsigned char d[17];
    MD5_Finaliza(d, ctx);
    d[16] = 0;
    digest.memcat(0, d, 17);
    if (accion == FileCheck_Verifica) {
        unsigned char guardado[16];
        return ok && r.Lee_Cola(guardado, 16) && std::memcmp(guardado, d, 16) == 0;
    }
    if (accion == FileCheck_Anyade && ok) ok = r.Anyade_y_Cierra(d, 16);
    return ok;
}

// ---- wildcards ----------------------------------------------------------------------------------

bool Compara_Segmento_Windcard(const char* patron, const char* texto) {
    patron = patron ? patron : "";
    texto = texto ? texto : "";
    int e = Primero(patron, '*');
    if (e < 0) return Dstrcmpi(patron, texto) == 0;
    if (std::strcmp(patron, "*") == 0) return true;
    int lp = e, ls = Largo(patron) - e - 1, lt = Largo(texto);
    const char* sufijo = patron + e + 1;
    if (lt < lp + ls) return false;
    if (Dstrncmpi(texto, patron, lp) != 0) return false;
    if (ls > 0 && Dstrcmpi(texto + lt - ls, sufijo) != 0) return false;
    // A '*' never spans folders.
    for (const char* p = texto + lp; *p; ++p)
        if (Es_Separador_Nombre(*p)) return false;
    return true;
}

bool Verifica_Pertenencia_Windcards(const DString& patron, const DString& nombre) {
    DString bp(patron), bn(nombre);
    int dp = Ultimo(bp.c_str(), '.'), dn = Ultimo(bn.c_str(), '.');
    if (dp > 0) bp.buffer()[dp] = 0;
    if (dn > 0) bn.buffer()[dn] = 0;
    if (!Compara_Segmento_Windcard(bp.c_str(), bn.c_str())) return false;
    const char* ep = dp >= 0 ? patron.c_str() + dp + 1 : "";
    const char* en = dn >= 0 ? nombre.c_str() + dn + 1 : "";
    return Compara_Segmento_Windcard(ep, en);
}

bool Es_Extension_Zip(const char* e) {
    return e && (!Strcmpi_C(e, "zip") || !Strcmpi_C(e, "apk") || !Strcmpi_C(e, "kmz"));
}

bool Es_Nombre_Zip(const TStringNomFitx& archivo) {
    return archivo.es_extension("zip") || archivo.es_extension("apk") || archivo.es_extension("kmz");
}
