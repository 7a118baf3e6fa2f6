/*
 * Carries out file operations on TStringNomFitx names by turning them into system names and
 * passing them to the plat layer, while TFicheroKVX does the reading and writing where container
 * members may be involved. Existence tests feed the copies, and the copies feed the splitting and
 * extraction of containers. Temporary files take a number from a persistent counter, are created
 * on disk and are then recorded in a register that deletes them later. Two locks guard this state:
 * one per register, and a global one for the counter and the engine's register pointer.
 * Inicia_Globales must run before Temporales gives a register, and Libera_Globales ends its life.
 */
#include "base/files/fitx_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_base.h"
#include "base/files/iterador_fitx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "platform/files.h"
#include "platform/memoria.h"

namespace {

// Not owned: nothing here deletes the reader, so whoever installs it must keep it alive while it
// is set. Users load the pointer once into a local, so that the null test and the call see the
// same object even if another thread replaces it in between.
std::atomic<TListadorArchivos*> g_listador{nullptr};

// The engine's register and the temporary counter, which is read from the settings on first use
// and written back after every new name so that numbers are not reused across runs.
std::recursive_mutex g_mtx_temp;
TRegistroTemporales* g_registro = nullptr;
int32_t g_contador = 0;
// Cleared by Inicia_Globales and Libera_Globales, which makes the next Siguiente_Contador read the
// setting again instead of going on from g_contador.
bool g_contador_leido = false;

constexpr const char* kSeccionDirectorios = "Directorios";
constexpr const char* kClaveTemporal = "Temporal";
constexpr const char* kClaveNumTemp = "num_temp";
// Folders made by Registra_Temporal for one file each begin with this, as temporary names do.
constexpr const char* kPrefijoTemporal = "TEMP";

// Returns a temporary string, so the c_str() of a result not kept in a variable is valid only
// until the end of the full expression; the calls below use it directly as an argument.
std::string Host(const TStringNomFitx& n) {
    return n.Nombre_Sistema();
}

void Anyade(DString* error, const char* texto, const TStringNomFitx& nombre) {
    if (error) *error << texto << nombre.d_str();
}

// Returns the current number and leaves the following one in g_contador. With 7 in the settings
// the first call returns 7 and leaves 8, which Guarda_Contador then writes. INT32_MAX is followed
// by 0, because adding one to it would overflow a signed integer.
int32_t Siguiente_Contador() {
    std::lock_guard<std::recursive_mutex> l(g_mtx_temp);
    if (!g_contador_leido) {
        g_contador = Config_LeeInt(kSeccionDirectorios, kClaveNumTemp, 0);
        g_contador_leido = true;
    }
    int32_t n = g_contador;
    g_contador = g_contador == INT32_MAX ? 0 : g_contador + 1;
    return n;
}

void Guarda_Contador() {
    int32_t n;
    {
        // The lock covers only the copy of the counter, so the settings are written without
        // holding it.
        std::lock_guard<std::recursive_mutex> l(g_mtx_temp);
        n = g_contador;
    }
    Config_EscribeInt(kSeccionDirectorios, kClaveNumTemp, n);
}

// A deletion that failed moves the counter on, so that the next name differs.
void Avanza_Contador() {
    Siguiente_Contador();
}

// The temporary folder, created when missing.
bool Prepara_Carpeta_Temporal(DString& carpeta) {
    // The setting is read at each call, so a changed temporary folder takes effect with the next
    // temporary file. The folder is handed back even when the result is false; callers must look
    // at the result first.
    carpeta = TFitxUtils::Carpeta_Temporal();
    TStringNomFitx c(carpeta);
    return !carpeta.IsEmpty() &&
           (c.Verifica_Existencia_Carpeta(false) || TFitxUtils::Crea_Directorio(c, false));
}

// A folder made for one registered file goes with the file; rmdir leaves a folder that still
// holds anything.
void Borra_Carpeta_De_Temporal(const TStringNomFitx& fitx) {
    // Two tests must pass before a folder is removed: its name begins with the prefix and its
    // parent is the temporary folder. A file made by Crea_Nombre_Temporal lies directly in the
    // temporary folder, whose own parent is another folder, so the second test keeps the temporary
    // folder itself from being removed.
    TStringNomFitx carpeta(fitx.npath());
    if (std::strncmp(carpeta.nom_fitx_ext(), kPrefijoTemporal, std::strlen(kPrefijoTemporal)) != 0) return;
    if (!TStringNomFitx(TFitxUtils::Carpeta_Temporal()).Igual_A(TStringNomFitx(carpeta.npath()), false))
        return;
    plat::Borra_Carpeta(Host(carpeta).c_str());
}

bool Borra_Fichero_Temporal(const TStringNomFitx& n) {
    // The file has to go first, since its folder can be removed only once it is empty.
    bool ok = TFitxUtils::Delete_File(n);
    if (ok) Borra_Carpeta_De_Temporal(n);
    return ok;
}

// Climbs to the nearest existing folder and creates the missing ones on the way back. For
// /data/a/b with only /data present, the calls go b, a, /data; the last returns true, then a is
// made, then b. If one level fails, nothing below it is tried.
bool Crea_Carpeta_Rec(const TStringNomFitx& carpeta) {
    if (carpeta.IsEmpty()) return false;
    if (carpeta.Verifica_Existencia_Carpeta(false)) return true;
    TStringNomFitx padre(carpeta);
    // A parent that is not shorter than the folder means that the step up led nowhere; without
    // that test the recursion might not end.
    padre.cd("..", false);
    // A top-level folder is never made: its parent is a root or nothing.
    if (padre.d_str().strlen() >= carpeta.d_str().strlen() || padre.es_dir_raiz()) return false;
    if (!Crea_Carpeta_Rec(padre)) return false;
    // Another thread may have made it meanwhile.
    return plat::Crea_Carpeta(Host(carpeta).c_str()) || carpeta.Verifica_Existencia_Carpeta(false);
}

}  // namespace

// ---- register -----------------------------------------------------------------------------------

TRegistroTemporales::~TRegistroTemporales() {
    // The members are still alive in the destructor's body, so the lock and the list can be used
    // here. The files are therefore deleted before the list of their names is lost.
    TFitxUtils::Borra_Temporales(*this);
}

int TRegistroTemporales::Num_Elem() const {
    std::lock_guard<std::recursive_mutex> l(lock_);
    return nombres_.Num_Elem();
}

// Compares the exact text of the names, as Borra_Temporal and Renombra_Temporal do. Another
// spelling of the same path is not found, so callers should keep the name they were given.
bool TRegistroTemporales::Contiene(const TStringNomFitx& nombre) const {
    std::lock_guard<std::recursive_mutex> l(lock_);
    for (int i = 0; i < nombres_.Num_Elem(); ++i)
        if (nombres_.Hay_Elem(i) && nombres_[i].d_str() == nombre.d_str()) return true;
    return false;
}

// ---- existence and attributes -------------------------------------------------------------------

bool TFitxUtils::Verifica_Existencia_Archivo(const TStringNomFitx& nombre) {
    if (nombre.IsEmpty()) return false;
    if (Es_Miembro_Zip(nombre)) {
        // A miss in the archive, or no installed reader, does not settle the matter: the name is
        // still tried as a plain file and then through the container hook.
        TListadorArchivos* l = g_listador.load();
        if (l && l->Existe_En_Zip(nombre)) return true;
    }
    if (Existe_Fichero(nombre)) return true;
    TVirtualFatMultipleFiles* hook = TFicheroKVX::GetContainerHook();
    // The hook is asked only when the container part is itself a file on disk.
    if (hook && Existe_Fichero(TStringNomFitx(nombre.MainFile())))
        return hook->Verifica_Existencia_Archivo_2(nombre.nom_total());
    return false;
}

bool TFitxUtils::Existe_Fichero(const TStringNomFitx& nombre) {
    plat::TAtributos a;
    return !nombre.IsEmpty() && plat::Atributos(Host(nombre).c_str(), a) && !a.carpeta;
}

bool TFitxUtils::Existe_Contenedor(const TStringNomFitx& nombre) {
    return TFicheroKVX::GetContainerHook() && Existe_Fichero(TStringNomFitx(nombre.MainFile()));
}

bool TFitxUtils::Verifica_Existencia_Carpeta(const TStringNomFitx& nombre, bool propia) {
    return nombre.Verifica_Existencia_Carpeta(propia);
}

bool TFitxUtils::Es_Solo_Lectura(const TStringNomFitx& nombre) {
    plat::TAtributos a;
    return plat::Atributos(Host(nombre).c_str(), a) && a.solo_lectura;
}

// Judges by the extension of the container part alone; whether the archive or the member exists is
// for Verifica_Existencia_Archivo to find out.
bool TFitxUtils::Es_Miembro_Zip(const TStringNomFitx& nombre) {
    TStringNomFitx c(nombre.MainFile());
    return !c.IsEmpty() && Es_Extension_Zip(c.extension());
}

// ---- changes ------------------------------------------------------------------------------------

bool TFitxUtils::Delete_File(const TStringNomFitx& nombre) {
    return !nombre.IsEmpty() && plat::Borra(Host(nombre).c_str());
}

bool TFitxUtils::Move_File(const TStringNomFitx& de, const TStringNomFitx& a) {
    return !de.IsEmpty() && !a.IsEmpty() && plat::Mueve(Host(de).c_str(), Host(a).c_str());
}

bool TFitxUtils::Copia_File(const TStringNomFitx& de, const TStringNomFitx& a, bool falla_si_existe) {
    return !de.IsEmpty() && !a.IsEmpty() && plat::Copia(Host(de).c_str(), Host(a).c_str(), falla_si_existe);
}

bool TFitxUtils::Borra_Carpeta(const TStringNomFitx& nombre) {
    return !nombre.IsEmpty() && plat::Borra_Carpeta(Host(nombre).c_str());
}

bool TFitxUtils::Crea_Directorio(const TStringNomFitx& nombre, bool es_fichero) {
    return Crea_Carpeta_Rec(es_fichero ? nombre.Obten_Carpeta() : nombre);
}

uint32_t TFitxUtils::Tamanyo_Archivo(const TStringNomFitx& nombre) {
    // A result of 0 has several meanings: an empty name, a folder, a file that cannot be opened or
    // a file that really is empty. Callers that must tell them apart need an existence test as
    // well.
    if (nombre.IsEmpty() || plat::Es_Carpeta(Host(nombre).c_str())) return 0;
    TFicheroKVX f;
    if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) return 0;
    return f.FileSize();
}

// ---- free space ---------------------------------------------------------------------------------

bool TFitxUtils::Espacio_Libre_KB(const TStringNomFitx& nombre, uint64_t& kb) {
    // The volume of a name yet to be made is the volume of its nearest existing folder.
    std::string h = Host(nombre);
    size_t largo = h.size();
    // Cuts one component at a time until something exists. For /data/a/b.txt with only /data
    // present, largo goes 13, 7, 5. A relative name such as x.txt has no slash and goes to 0,
    // which selects the current folder.
    while (largo > 0 && !plat::Existe(h.substr(0, largo).c_str())) {
        size_t barra = h.find_last_of('/', largo - 1);
        largo = barra == std::string::npos ? 0 : (barra == 0 ? 1 : barra);
        // At the root the search would find the same slash again and largo would stay 1, so the
        // loop has to be left here. A relative name with a one-letter folder also reaches 1 but
        // does not begin with a slash, and goes on to 0.
        if (largo == 1 && h[0] == '/') break;
    }
    const std::string carpeta = largo > 0 ? h.substr(0, largo) : std::string(1, '.');
    uint64_t libre_usuario = 0, total = 0, libre_total = 0;
    if (!plat::Espacio_Libre(carpeta.c_str(), libre_usuario, total, libre_total)) return false;
    // What this program may write: the blocks reserved for the administrator are not counted.
    kb = libre_usuario / 1024;
    return true;
}

bool TFitxUtils::Hay_Espacio_KB(const TStringNomFitx& nombre, uint64_t kb) {
    uint64_t libre = 0;
    // The comparison is strict: with exactly kb kilobytes free the answer is false. It is also
    // false when the free space cannot be read.
    return Espacio_Libre_KB(nombre, libre) && libre > kb;
}

// ---- copies -------------------------------------------------------------------------------------

bool TFitxUtils::Copy_File(const TStringNomFitx& de, const TStringNomFitx& a, DString* error,
                           bool sobreescribe, TMonitorProc* monitor) {
    // The destructor clears the monitor's text on every way out of Copy_File, including the early
    // returns, so no return needs to do it.
    struct TTextoMonitor {
        TMonitorProc* m;
        ~TTextoMonitor() {
            if (m) m->SetTexto("");
        }
    } texto{monitor};
    if (monitor) {
        DString t("Copy file ");
        t << a.nom_fitx_ext();
        monitor->SetTexto(t.c_str());
    }
    // This comes before the source is looked at, so an existing target gives true even when the
    // source is missing.
    if (!sobreescribe && Verifica_Existencia_Archivo(a)) return true;
    if (!Verifica_Existencia_Archivo(de)) {
        Anyade(error, "File not found ", de);
        return false;
    }
    TFicheroKVX origen;
    if (!origen.Abre(de.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) {
        Anyade(error, "Can't open file to read ", de);
        return false;
    }
    TFicheroKVX destino;
    // The target is opened in safe mode, which leaves the outcome to CierraEx: true puts the new
    // content in place, false drops it. Each path after this point must therefore close it with
    // the right value.
    if (!destino.Abre(a.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO)) {
        Anyade(error, "Can't open file to write ", a);
        return false;
    }
    const int64_t n = origen.FileSize64();
    const bool ok = origen.CopyFileData(destino, n, monitor, n > 1000000);
    origen.Cierra();
    if (!ok) {
        // A short read, a failed write or a cancellation: the old target stays as it was.
        destino.CierraEx(false);
        Anyade(error, "Error copying file to ", a);
        return false;
    }
    DString e;
    // Closing can still fail after all the data was copied, so its result decides the result of
    // the copy.
    if (!destino.CierraEx(true, &e)) {
        Anyade(error, "Can't write file ", a);
        if (error && !e.IsEmpty()) *error << ' ' << e;
        return false;
    }
    return true;
}

bool TFitxUtils::Copia_Si_Distinto(const TStringNomFitx& de, const TStringNomFitx& a) {
    // Only the sizes are compared: a target of 500 bytes counts as equal to a source of 500 bytes
    // whatever they contain.
    if (Verifica_Existencia_Archivo(a) && Tamanyo_Archivo(a) == Tamanyo_Archivo(de)) return true;
    return Copy_File(de, a, nullptr, true, nullptr);
}

// Members that cannot be copied are passed over, and one success is enough for true: with three
// members and two failures the result is still true. Without sobreescribe, a target already there
// counts as copied, because Copy_File returns true for it.
bool TFitxUtils::SplitFile(const TStringNomFitx& contenedor, const TStringNomFitx& destino, bool sobreescribe,
                           DString* error, TMonitorProc* monitor) {
    Vector<TStringNomFitx> miembros;
    if (!TFicheroKVX::GetMultipleFileList(contenedor.nom_total(), miembros)) {
        Anyade(error, "Source file must be multiple file ", contenedor);
        return false;
    }
    if (monitor) monitor->Start(miembros.Num_Elem());
    int copiados = 0;
    for (int i = 0; i < miembros.Num_Elem(); ++i) {
        if (!miembros.Hay_Elem(i)) continue;
        const TStringNomFitx& miembro = miembros[i];
        DString hoja(miembro.SubFile());
        // A stored member name never leads out of the destination.
        if (hoja.IsEmpty() || hoja == "." || hoja == "..") continue;
        TStringNomFitx objetivo;
        objetivo.Set_Path_y_Fitx(destino.nom_total(), hoja.c_str());
        // Each member is one step of the parent monitor, matching the count given to Start. The
        // child lives until the end of this turn of the loop, after the copy that uses it.
        std::unique_ptr<TMonitorProcHijo> hijo(monitor ? new TMonitorProcHijo(monitor, 1) : nullptr);
        if (!Verifica_Existencia_Carpeta(objetivo, true) && !Crea_Directorio(objetivo, true)) continue;
        if (Copy_File(miembro, objetivo, nullptr, sobreescribe, hijo.get())) ++copiados;
    }
    if (copiados == 0) {
        Anyade(error, "Problem copying files from ", contenedor);
        return false;
    }
    return true;
}

// True means that nombre can be used as it stands, not that something was extracted: without a
// hook, or for a name that is not a container member, it returns true and leaves nombre alone. On
// false nombre is unchanged too, since it is assigned only after the plain file is in place.
bool TFitxUtils::Extrae_Miembro(TStringNomFitx& nombre, const char* carpeta) {
    TVirtualFatMultipleFiles* hook = TFicheroKVX::GetContainerHook();
    if (!hook) return true;
    TStringNomFitx contenedor(nombre.npath());
    DString miembro(nombre.nom_fitx_ext());
    if (contenedor.IsEmpty() || !hook->Smell(contenedor.nom_total())) return true;
    if (!hook->Verifica_Existencia_Archivo_2(nombre.nom_total())) return true;
    // The member's name from the container never leads out of the target folder.
    if (miembro.IsEmpty() || miembro == "." || miembro == "..") return false;
    TStringNomFitx destino;
    if (!carpeta || !*carpeta) {
        destino = contenedor;
        destino.Set_nom_fitx_ext(miembro.c_str());
    } else {
        TStringNomFitx sub(carpeta);
        // The container's name becomes part of the folder's name, so members of different
        // containers do not mix: for pack.dat the folder is _splitpack.dat. Borra_Carpetas_Split
        // finds these folders by the same beginning, so the two must change together.
        DString hoja("_split");
        hoja << contenedor.nom_fitx_ext();
        sub.cd(hoja.c_str(), false);
        destino.Set_Path_y_Fitx(sub.nom_total(), miembro.c_str());
    }
    if (!Crea_Directorio(destino, true)) return false;
    // A file already at the target is reused without comparing it with the member.
    if (!Existe_Fichero(destino) && !Copy_File(nombre, destino, nullptr, true, nullptr)) return false;
    nombre = destino;
    return true;
}

// Goes one level deep: the files directly inside each matching folder are deleted, then the
// folder. One that still holds a subfolder is not empty and stays. Plain files whose names match
// the pattern are deleted as well, and the result is true in every case.
bool TFitxUtils::Borra_Carpetas_Split(const TStringNomFitx& carpeta) {
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.nom_total(), "_split*");
    TIteradorFitx it(patron);
    it.Con_Ocultos = true;
    while (it.Siguiente()) {
        if (!it.Es_Carpeta) {
            Delete_File(it.Fitx_Actual);
            continue;
        }
        TStringNomFitx dentro;
        dentro.Set_Path_y_Fitx(it.Fitx_Actual.nom_total(), "*.*");
        TIteradorFitx ficheros(dentro);
        ficheros.Con_Ocultos = true;
        while (ficheros.Siguiente())
            if (!ficheros.Es_Carpeta) Delete_File(ficheros.Fitx_Actual);
        Borra_Carpeta(it.Fitx_Actual);
    }
    return true;
}

bool TFitxUtils::Lista_Archivos_Carpeta(const TStringNomFitx& carpeta, Vector<DString>& lista) {
    // The file test matters because a real folder may have a name ending in such an extension; it
    // is then listed as a folder below.
    if (Es_Extension_Zip(carpeta.extension()) && Existe_Fichero(carpeta)) {
        TListadorArchivos* l = g_listador.load();
        return l && l->Lista_Zip(carpeta, lista);
    }
    TStringNomFitx patron;
    patron.Set_Path_y_Fitx(carpeta.nom_total(), "*.*");
    TIteradorFitx it(patron);
    // An empty folder gives false, just like one that cannot be listed. Names are appended, so
    // what the caller already had in lista stays.
    bool alguno = false;
    while (it.Siguiente()) {
        DString hoja(it.Fitx_Actual.nom_fitx_ext());
        lista.Anyade(hoja);
        alguno = true;
    }
    return alguno;
}

// ---- temporary files ----------------------------------------------------------------------------

DString TFitxUtils::Carpeta_Temporal() {
    DString t = Config_LeeString(kSeccionDirectorios, kClaveTemporal, "");
    if (!t.IsEmpty()) return t;
    // The name x only fills the place of the file while the path is set; npath then returns the
    // folder without it.
    TStringNomFitx n("x");
    n.Set_Path_Temp();
    return n.npath();
}

bool TFitxUtils::Crea_Nombre_Temporal(TRegistroTemporales& registro, TStringNomFitx& nombre,
                                      const char* extension) {
    DString ext(extension && *extension == '.' ? extension + 1 : extension);
    // An extension from outside (a web address) must not move the file elsewhere.
    for (const char* p = ext.c_str(); *p; ++p)
        if (Es_Separador_Nombre(*p)) {
            // The extension is dropped rather than refused, so the caller still gets a file, only
            // without an extension.
            ext = "";
            break;
        }
    DString carpeta;
    if (!Prepara_Carpeta_Temporal(carpeta)) return false;
    DString prefijo(kPrefijoTemporal);
    prefijo << Siguiente_Contador() << '_';
    DString sufijo;
    if (!ext.IsEmpty()) sufijo << '.' << ext;
    std::string hecho, sufijo_host = Nombre_Sistema(sufijo);
    // On failure nothing is recorded and nombre is untouched, but the number is already used up in
    // memory, so the next attempt has another prefix.
    if (!plat::Crea_Temporal(Host(TStringNomFitx(carpeta)).c_str(), prefijo.c_str(), sufijo_host.c_str(),
                             hecho))
        return false;
    Guarda_Contador();
    DString hoja(prefijo);
    // The six characters chosen by the system stand just before the suffix. For TEMP7_ab3XyZ.png
    // the suffix has 4 bytes, so the 6 bytes starting 10 from the end give ab3XyZ. The length has
    // to be that of the suffix in system form, since hecho is a system name.
    hoja << hecho.substr(hecho.size() - sufijo_host.size() - 6, 6).c_str() << sufijo;
    nombre.Set_Path_y_Fitx(carpeta.c_str(), hoja.c_str());
    std::lock_guard<std::recursive_mutex> l(registro.lock_);
    registro.nombres_.Anyade(nombre);
    return true;
}

void TFitxUtils::Registra_Temporal(TRegistroTemporales& registro, TStringNomFitx& nombre,
                                   const TStringNomFitx& fitx) {
    // The file name is copied before nombre is emptied below, so the caller may pass the same
    // object as nombre and fitx.
    DString hoja(fitx.nom_fitx_ext());
    if (hoja.IsEmpty() || hoja == "." || hoja == "..") {
        Crea_Nombre_Temporal(registro, nombre, "");
        return;
    }
    // There is no result value: from here on, a nombre left empty tells the caller that the file
    // could not be made.
    nombre.Vacia();
    DString carpeta;
    if (!Prepara_Carpeta_Temporal(carpeta)) return;
    // The file keeps its name inside a folder of its own with an unpredictable name, made
    // exclusively; the file itself is created exclusively too.
    DString prefijo(kPrefijoTemporal);
    prefijo << Siguiente_Contador() << '_';
    std::string hecha;
    if (!plat::Crea_Carpeta_Temporal(Host(TStringNomFitx(carpeta)).c_str(), prefijo.c_str(), hecha)) return;
    Guarda_Contador();
    DString sub(prefijo);
    // This name has no suffix, so the six characters are simply the last ones.
    sub << hecha.substr(hecha.size() - 6).c_str();
    TStringNomFitx c(carpeta);
    c.cd(sub.c_str(), false);
    TStringNomFitx n;
    n.Set_Path_y_Fitx(c.nom_total(), hoja.c_str());
    int fd = plat::Abre(Host(n).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        // The folder is not recorded anywhere yet, so it has to be removed here or it would stay
        // behind.
        plat::Borra_Carpeta(Host(c).c_str());
        return;
    }
    ::close(fd);
    nombre = n;
    std::lock_guard<std::recursive_mutex> l(registro.lock_);
    registro.nombres_.Anyade(nombre);
}

// Deletes the file whether or not it is recorded, then drops at most one record with that name,
// searching from the end.
void TFitxUtils::Borra_Temporal(TRegistroTemporales& registro, const TStringNomFitx& nombre) {
    if (!Borra_Fichero_Temporal(nombre)) Avanza_Contador();
    std::lock_guard<std::recursive_mutex> l(registro.lock_);
    for (int i = registro.nombres_.Num_Elem() - 1; i >= 0; --i) {
        if (registro.nombres_.Hay_Elem(i) && registro.nombres_[i].d_str() == nombre.d_str()) {
            registro.nombres_.Elimina(i);
            break;
        }
    }
}

bool TFitxUtils::Renombra_Temporal(TRegistroTemporales& registro, const TStringNomFitx& nombre,
                                   const TStringNomFitx& nuevo) {
    // The lock is held across the move and the change of the record, so Borra_Temporales cannot
    // run between them and miss the file under its new name. A name that is not recorded is not
    // moved and gives false.
    std::lock_guard<std::recursive_mutex> l(registro.lock_);
    for (int i = 0; i < registro.nombres_.Num_Elem(); ++i) {
        if (registro.nombres_.Hay_Elem(i) && registro.nombres_[i].d_str() == nombre.d_str()) {
            // Only a file that moved is recorded under its new name: a target that was there
            // already is not ours to delete.
            if (!Move_File(nombre, nuevo)) return false;
            registro.nombres_[i] = nuevo;
            Borra_Carpeta_De_Temporal(nombre);
            return true;
        }
    }
    return false;
}

// Holds the register's lock while a failed deletion takes the counter's lock through
// Avanza_Contador. Code that needs both must take them in this order, or two threads could block
// each other.
void TFitxUtils::Borra_Temporales(TRegistroTemporales& registro) {
    std::lock_guard<std::recursive_mutex> l(registro.lock_);
    for (int i = registro.nombres_.Num_Elem() - 1; i >= 0; --i)
        if (registro.nombres_.Hay_Elem(i) && !Borra_Fichero_Temporal(registro.nombres_[i])) Avanza_Contador();
    registro.nombres_.Vacia();
}

TRegistroTemporales* TFitxUtils::Temporales() {
    std::lock_guard<std::recursive_mutex> l(g_mtx_temp);
    return g_registro;
}

// ---- memory -------------------------------------------------------------------------------------

uint32_t TFitxUtils::Memoria_Virtual_Libre() {
    uint64_t m = plat::Memoria_Libre();
    // Limits the value instead of cutting off its upper bits: 5 GB, or 5368709120 bytes, gives
    // 4294967295, where a plain cast would give 1073741824.
    return m > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(m);
}

bool TFitxUtils::Cabe_Mapa_En_Memoria(const TLimiteMemoria& limite, int64_t tamano) {
    int64_t l = limite.limite;
    int mb = Config_LeeInt("Mapa", "Maximum_MegaRAM_for_Maps", 0);
    // A positive setting replaces the caller's limit, even one of 0. The value is widened before
    // multiplying, because 2048 MB is already 2147483648 bytes and does not fit in a 32-bit int.
    if (mb > 0) l = static_cast<int64_t>(mb) * 1048576;
    if (l <= 0) return true;
    // A size equal to the limit does not fit: with 512 MB the limit is 536870912, and 536870911 is
    // the largest size accepted.
    return tamano < l;
}

bool TFitxUtils::Cabe_En_Memoria(const TLimiteMemoria& limite, int64_t tamano) {
    // The extra bytes are added to the size, not taken from the limit. With a limit of 100000000,
    // a size of 60000000 and 50000000 extra, 110000000 is tested and does not fit.
    int64_t extra = limite.extra ? limite.extra(limite.contexto, tamano) : 0;
    return Cabe_Mapa_En_Memoria(limite, tamano + extra);
}

// ---- archives and globals -----------------------------------------------------------------------

void TFitxUtils::SetListadorArchivos(TListadorArchivos* listador) {
    g_listador.store(listador);
}
TListadorArchivos* TFitxUtils::GetListadorArchivos() {
    return g_listador.load();
}

void TFitxUtils::Inicia_Globales() {
    std::lock_guard<std::recursive_mutex> l(g_mtx_temp);
    // A second call keeps the existing register and its records; only the counter is read again.
    if (!g_registro) g_registro = new TRegistroTemporales;
    g_contador_leido = false;
}

void TFitxUtils::Libera_Globales() {
    TRegistroTemporales* r;
    {
        std::lock_guard<std::recursive_mutex> l(g_mtx_temp);
        r = g_registro;
        // The pointer is cleared under the lock and the register deleted outside it. Temporales
        // thus returns null while the files are being deleted, and the destructor can take the
        // register's lock first and the counter's second, as elsewhere.
        g_registro = nullptr;
    }
    delete r;
    std::lock_guard<std::recursive_mutex> l(g_mtx_temp);
    // Done after the deletion, because a file that could not be deleted makes Avanza_Contador read
    // the counter and set this flag again.
    g_contador_leido = false;
}
