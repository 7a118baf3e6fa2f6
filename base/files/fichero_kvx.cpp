/*
 * Reads and writes files over a stdio, system or zip back-end, or through a window onto one member
 * of a multi-file container. Abre picks the back-end, sets the window, starts the cache and
 * handles codepage mark and version; from then on positions count from the window's start.
 * LeeTokenBin and PonTokenBin carry the data, through the cache when it is on and straight to the
 * back-end otherwise. Characters pushed back wait in pila_ and are subtracted from the position.
 * CierraEx ends the cycle and, for a safe write, puts the new content in the old file's place.
 * Hook, zip creator and message formats are process-wide.
 */
#include "base/files/fichero_kvx.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "base/containers/vector_templates.h"
#include "base/files/fichero_kvx_base.h"
#include "base/monitors/monitor_proc.h"
#include "platform/files.h"

namespace {

// Null means that containers are not looked for: names then go straight to the ordinary back-ends.
TVirtualFatMultipleFiles* g_hook = nullptr;
// While this is null, Abre refuses names that lead into a zip archive.
TCreaBackendZip g_creador_zip = nullptr;
TLiberaGlobalesZip g_libera_zip = nullptr;
const char* const kFmtNoEncontrado = "Error: %s File not found";
const char* const kFmtEscritura = "Error writing %s file.";
// A language file sets the formats on one thread while loaders on others compose their errors.
std::mutex g_mtx_fmt;
// Working copies of the formats; the constants above stay as the fallback for SetErrMsgs.
std::string g_fmt_no_encontrado = kFmtNoEncontrado;
std::string g_fmt_escritura = kFmtEscritura;

// Largest read buffer, in bytes, for a back-end that accepts random positions. Smaller files get a
// buffer of their own size.
constexpr int kCapacidadCache = 65536;

bool Existe(const DString& n) {
    return plat::Existe(Nombre_Sistema(n).c_str());
}

// Copies an existing file over an older backup; a missing source copies nothing.
bool Crea_Bak(const DString& de, const DString& a) {
    if (!Existe(de)) return true;
    return plat::Copia(Nombre_Sistema(de).c_str(), Nombre_Sistema(a).c_str(), false);
}

}  // namespace

// ---- life cycle -------------------------------------------------------------------------------

TFicheroKVX::TFicheroKVX() : Separadores(" \t\n") {}

// Throws a plain C string, so a handler has to catch const char*. The detailed reason is not
// available this way; call Abre with an error string to get it.
TFicheroKVX::TFicheroKVX(const char* nombre, int flags) : Separadores(" \t\n") {
    if (!Abre(nombre, flags, nullptr)) throw "Error al abrir archivo";
}

// Destruction commits: a pending safe write replaces the old file here, and a failure goes
// unreported. To drop the new content, or to learn of errors, call CierraEx first.
TFicheroKVX::~TFicheroKVX() {
    CierraEx(true, nullptr);
}

bool TFicheroKVX::Abierto() const {
    return backend_ && backend_->Abierto();
}

// A duplicate borrows its back-end from another object, so here the pointer is forgotten without
// deleting it.
void TFicheroKVX::Libera_Backend() {
    if (!duplicado_) delete backend_;
    backend_ = nullptr;
    duplicado_ = false;
}

// Opens in a fixed order: container hook, back-end choice, read-only check, backups, open, member
// window, cache, codepage mark, version. A failed open leaves the object without a back-end, so
// Abre can be called again. An object that already has a back-end is refused with its state
// untouched.
bool TFicheroKVX::Abre(const char* nombre, int flags, DString* error) {
    if (backend_) {
        if (error) *error << " file already oppened.";
        return false;
    }
    // The state of an earlier file is cleared, since one object may be opened and closed
    // repeatedly.
    nombre_.Set_nom_total(nombre ? nombre : "");
    duplicado_ = false;
    flags_ = flags;
    anterior_ = 0;
    pila_.clear();
    Codepage_Fitx = -1;
    error_escritura_ = false;
    error_lectura_ = false;
    error_datos_ = false;
    texto_error_datos_ = "";
    seguro_pendiente_ = false;
    linea_leida_ = 0;
    // Keeps the full name, member included, because nombre_ is cut down to the container below.
    const TStringNomFitx original(nombre_);
    // The hook serves plain reading; a request that also writes or appends goes past it.
    const bool lectura = (flags & ABRE_LECTURA) && !(flags & (ABRE_ESCRITURA | ABRE_ANYADIR));

    // Members of multi-file containers.
    DString miembro_pendiente;
    if (g_hook && lectura) {
        DString contenedor = original.MainFile();
        if (!contenedor.IsEmpty() && g_hook->Smell(contenedor.c_str())) {
            DString miembro(original.SubFile());
            // From here nombre_ is the container's name, which is also what CierraEx hands to
            // CloseDuplicate.
            nombre_.Set_nom_total(contenedor);
            flags_ |= ABRE_SISTEMA;
            bool fatal = false;
            if (g_hook->OpenCachedFile(contenedor.c_str(), miembro.c_str(), this, fatal, error)) {
                // Position 0 is relative to the window the hook has set, hence the member's first
                // byte. Text without a mark gets codepage 1.
                Posicionate64(0);
                if (Modo_Texto() && !Lee_BOM()) Codepage_Fitx = 1;
                NumLinea = 0;
                return true;
            }
            // The hook may have attached a back-end before it failed; it is let go without a
            // commit. A failure that is not fatal falls through: the container is opened below as
            // an ordinary file and the member located in it.
            if (backend_) CierraEx(false, nullptr);
            if (fatal) return false;
            miembro_pendiente = miembro;
        }
    }

    // An ordinary open sees the whole file, so a window left by the failed attempt above must not
    // survive.
    ventana_offset_ = 0;
    ventana_tam_ = 0;

    // The back-end.
    const TStringNomFitx contenedor(original.MainFile());
    // Zip members go to the zip back-end whatever the flags: it refuses all but reading.
    bool zip =
        miembro_pendiente.IsEmpty() && !contenedor.IsEmpty() && Es_Nombre_Zip(contenedor) &&
        (std::strchr(original.nom_total(), '!') || !plat::Es_Carpeta(contenedor.Nombre_Sistema().c_str()));
    if (zip) {
        if (!g_creador_zip) {
            ComposeStringError(error, false, original.nom_total(),
                               "Members of zip archives cannot be read yet.");
            return false;
        }
        backend_ = g_creador_zip();
    } else if (flags_ & (ABRE_SISTEMA | ABRE_CACHE)) {
        backend_ = new TFicheroKVX_win64;
    } else {
        backend_ = new TFicheroKVX_stdio;
    }
    if (!backend_) {
        if (error) *error << " ptrFitx not created";
        return false;
    }

    // A read-only file is never written, whatever the process may do.
    const bool escribe = (flags_ & (ABRE_ESCRITURA | ABRE_ANYADIR | ABRE_ACTUALIZA)) != 0;
    // ABRE_SEGURO needs this test because it opens a temporary file: the read-only attribute of
    // the real one would not stop that open. The test also precedes the backups, so a refused open
    // changes nothing on disk.
    if (escribe || (flags_ & ABRE_SEGURO)) {
        plat::TAtributos at;
        if (plat::Atributos(nombre_.Nombre_Sistema().c_str(), at) && !at.carpeta && at.solo_lectura) {
            ComposeStringError(error, true, original.nom_total(), "Error, file is ReadOnly.");
            Libera_Backend();
            return false;
        }
    }

    // In safe mode the old file stays untouched until CierraEx, which makes the backup itself.
    // Otherwise backups must be made now, before opening for writing can destroy the old content.
    const bool seguro = (flags_ & ABRE_SEGURO) && (flags_ & ABRE_ESCRITURA);
    if ((flags_ & ABRE_ESCRITURA) && !seguro) {
        if (flags_ & ABRE_BAK_EXT) {
            TStringNomFitx bak(nombre_);
            bak.Cambia_Ext("BAK");
            Crea_Bak(nombre_.d_str(), bak.d_str());
        }
        if (flags_ & ABRE_BAK_ANYADE) Crea_Bak(nombre_.d_str(), nombre_.d_str() + ".BAK");
    }
    DString a_abrir(nombre_.d_str());
    // Safe writing goes to a neighbour file: "a.trk" is written as "a.trk.$$$" and renamed at
    // close. The pending flag tells CierraEx to do this, so both failure paths below clear it
    // again.
    if (seguro) {
        seguro_pendiente_ = true;
        a_abrir << ".$$$";
    }
    bool abierto;
    // Abre may be running inside the constructor, and then no destructor follows an exception: the
    // back-end has to be released here.
    try {
        abierto = backend_->Abre(a_abrir, &flags_, error);
    } catch (...) {
        Libera_Backend();
        seguro_pendiente_ = false;
        throw;
    }
    if (!abierto) {
        Libera_Backend();
        seguro_pendiente_ = false;
        return false;
    }
    // Before anything is written, so that no other user can ever read the content.
    if ((flags_ & ABRE_PRIVADO) && escribe) plat::Set_Solo_Propietario(Nombre_Sistema(a_abrir).c_str());

    // Second way to a member, after the hook declined to serve it from its cache. The hook reads
    // the container through this very object, so the flags are binary for the moment and the
    // window is still empty, which makes positions count from the start of the container.
    if (g_hook && !miembro_pendiente.IsEmpty()) {
        backend_->Posiciona(0);
        int guardados = flags_;
        flags_ = ABRE_LECTURA | ABRE_BINARIO | ABRE_SISTEMA;
        int64_t off = 0, tam = 0;
        bool ok =
            g_hook->Lee_Posiciones(this, nombre_.nom_total(), miembro_pendiente.c_str(), off, tam, error);
        flags_ = guardados;
        if (!ok) {
            CierraEx(true, nullptr);
            return false;
        }
        // The window is set after the hook has finished reading; from now on position 0 is the
        // member's first byte.
        ventana_offset_ = off;
        ventana_tam_ = tam;
        Posicionate64(0);
    }

    // The cache comes after the window because SetCache takes its limit from FileSize64, which
    // then gives the member's size instead of the container's.
    if ((flags_ & ABRE_LECTURA) && (flags_ & ABRE_CACHE) && !(flags_ & ABRE_ACTUALIZA)) SetCache(true);

    bool lee_marca, escribe_marca;
    // An update open treats an empty file as new and writes the mark; a file with content has its
    // mark read instead.
    if (flags_ & ABRE_ACTUALIZA) {
        lee_marca = FileSize64() != 0;
        escribe_marca = !lee_marca;
    } else {
        lee_marca = (flags_ & ABRE_LECTURA) != 0;
        escribe_marca = (flags_ & ABRE_ESCRITURA) != 0;
    }
    if (Modo_Texto()) {
        if (lee_marca && !Lee_BOM()) Codepage_Fitx = 1;
        if (escribe_marca && !(flags_ & ABRE_SIN_BOM)) Guarda_BOM(GetCodepageGlobal());
    }
    // The version follows the mark, so it can be read only once the mark is dealt with.
    if (flags_ & ABRE_VERSION) {
        if ((Modo_Texto() && lee_marca) || (Modo_Binario() && (flags_ & ABRE_LECTURA))) *this >> Version;
    }
    // Reading the version must not count as lines of the caller's text.
    NumLinea = 0;
    return true;
}

// Releases cache and back-end, then settles a pending safe write: commit puts the temporary file
// in place, no commit deletes it. With nothing open it returns true.
bool TFicheroKVX::CierraEx(bool commit, DString* error) {
    // This also frees a buffer handed over through CreateDuplicateWithData.
    delete[] cache_;
    cache_ = nullptr;
    cache_datos_ = false;
    pila_.clear();
    // A duplicate does not close the shared back-end; it lets go of the pointer and tells the
    // hook, which keeps the count.
    if (duplicado_) {
        duplicado_ = false;
        backend_ = nullptr;
        ventana_offset_ = ventana_tam_ = 0;
        if (g_hook) g_hook->CloseDuplicate(nombre_.nom_total());
        return true;
    }
    bool ok = true;
    if (backend_) {
        // The new content must be on disk before it may replace the old file.
        if (seguro_pendiente_ && commit && !backend_->Sincroniza()) ok = false;
        // The close is attempted even after a failed sync, and ok keeps either failure.
        if (!backend_->Cierra(error)) ok = false;
        delete backend_;
        backend_ = nullptr;
    }
    ventana_offset_ = ventana_tam_ = 0;
    if (!seguro_pendiente_) return ok;
    seguro_pendiente_ = false;
    DString temporal = nombre_.d_str() + ".$$$";
    if (!Existe(temporal)) {
        if (error) *error = "Error TFicheroKVX close 1";
        return false;
    }
    std::string tmp = Nombre_Sistema(temporal), destino = nombre_.Nombre_Sistema();
    // Discarding counts as success whatever the close returned, because the content was not
    // wanted.
    if (!commit) {
        plat::Borra(tmp.c_str());
        return true;
    }
    if (!ok || error_escritura_) {
        // An incomplete new content never replaces the old file.
        plat::Borra(tmp.c_str());
        if (error) {
            *error = "Error TFicheroKVX close 3. The new content of ";
            *error << nombre_.d_str() << " could not be written completely; the old file is kept.";
        }
        return false;
    }
    // Appears in the error text below: 0 no old file, 1 backup made, 2 backup failed. A failed
    // backup does not stop the replacement.
    int ex = 0;
    if (plat::Existe(destino.c_str())) {
        DString bak = nombre_.d_str() + ".BAK";
        const std::string b = Nombre_Sistema(bak);
        // An existing backup keeps its own mode through the copy: a private file's is narrowed first.
        if ((flags_ & ABRE_PRIVADO) && plat::Existe(b.c_str())) plat::Set_Solo_Propietario(b.c_str());
        ex = plat::Copia(destino.c_str(), b.c_str(), false) ? 1 : 2;
        if (flags_ & ABRE_PRIVADO) plat::Set_Solo_Propietario(b.c_str());
    }
    // One rename: the name holds either the old file or the whole new one, never a part.
    if (!plat::Reemplaza(tmp.c_str(), destino.c_str())) {
        if (error) {
            *error = "Error TFicheroKVX close 2.";
            *error << " err=" << plat::Ultimo_Error() << " ex=" << ex;
        }
        return false;
    }
    return true;
}

// ---- class-wide -------------------------------------------------------------------------------

void TFicheroKVX::SetContainerHook(TVirtualFatMultipleFiles* hook) {
    // Stores the pointer without taking ownership: the hook has to outlive its installation, and
    // passing null removes it.
    g_hook = hook;
}
TVirtualFatMultipleFiles* TFicheroKVX::GetContainerHook() {
    return g_hook;
}
void TFicheroKVX::SetCreadorZip(TCreaBackendZip creador, TLiberaGlobalesZip libera) {
    g_creador_zip = creador;
    g_libera_zip = libera;
}

// A null argument restores the built-in format for that message.
void TFicheroKVX::SetErrMsgs(const char* no_encontrado, const char* escritura) {
    std::lock_guard<std::mutex> l(g_mtx_fmt);
    g_fmt_no_encontrado = no_encontrado ? no_encontrado : kFmtNoEncontrado;
    g_fmt_escritura = escritura ? escritura : kFmtEscritura;
}

// With the default format, "a.trk" and detail "x" give "Error: a.trk File not found x". Just the
// first "%s" is replaced, and a format without one is used as it is. A null error makes the call
// do nothing.
void TFicheroKVX::ComposeStringError(DString* error, bool escritura, const char* nombre,
                                     const char* detalle) {
    if (!error) return;
    // The format may come from a language file: only its "%s" is replaced, never printf-formatted.
    std::string formato;
    {
        // The lock covers the copy alone; composing then works on a private string.
        std::lock_guard<std::mutex> l(g_mtx_fmt);
        formato = escritura ? g_fmt_escritura : g_fmt_no_encontrado;
    }
    const char* f = formato.c_str();
    DString r;
    const char* s = std::strstr(f, "%s");
    if (s) {
        r.strncpy(f, static_cast<int>(s - f));
        r << (nombre ? nombre : "") << (s + 2);
    } else {
        r = f;
    }
    if (detalle) r << ' ' << detalle;
    *error = r;
}

// Releases the zip side's globals; the hook and the formats are left as they are.
void TFicheroKVX::DeleteGlobals() {
    if (g_libera_zip) g_libera_zip();
}

// ---- positions --------------------------------------------------------------------------------

int64_t TFicheroKVX::Pos_Cruda() const {
    // With the cache on, cache_pos_ is the true position; the back-end stands wherever the last
    // load or direct transfer left it.
    if (cache_) return cache_pos_;
    if (!backend_) return 0;
    return backend_->Posicion() - ventana_offset_;
}

// Takes a position relative to the window. Pushed-back characters are dropped first, even if the
// move then fails, since they belong to the old place.
bool TFicheroKVX::Posicionate64(int64_t pos) {
    pila_.clear();
    if (pos < 0) return false;
    if (cache_) return PosicionateCache(pos);
    if (!backend_) return false;
    return backend_->Posiciona(ventana_offset_ + pos);
}

bool TFicheroKVX::Posicionate(int pos) {
    return Posicionate64(static_cast<int64_t>(pos));
}

// Characters pushed back have been read but not consumed: raw position 10 with two of them waiting
// gives 8.
int64_t TFicheroKVX::PosActual64() {
    return Pos_Cruda() - static_cast<int64_t>(pila_.size());
}

int TFicheroKVX::PosActual() {
    return static_cast<int>(PosActual64());
}

int64_t TFicheroKVX::FileSize64() {
    if (Ventana()) return ventana_tam_;
    if (!backend_) return 0;
    return backend_->Tamano();
}

uint32_t TFicheroKVX::FileSize() {
    return static_cast<uint32_t>(FileSize64());
}

// Pushed-back characters are still to be read, so they rule out the end. A damaged back-end counts
// as the end, which stops read loops, and Nota_Fallo records it so that the caller can tell damage
// from a normal end.
bool TFicheroKVX::eof() {
    if (!pila_.empty()) return false;
    if (cache_) return cache_fallo_ || cache_pos_ >= cache_limite_;
    if (!backend_) return true;
    if (backend_->Fallo()) {
        Nota_Fallo();
        return true;
    }
    if (Ventana()) return backend_->Posicion() - ventana_offset_ >= ventana_tam_;
    return backend_->Fin();
}

// Counts from the logical position, so pushed-back characters are part of the distance; a negative
// n goes back.
void TFicheroKVX::Skip(int64_t n) {
    Posicionate64(PosActual64() + n);
}

// Sets the window without moving the back-end; position afterwards to stand inside the member.
void TFicheroKVX::SetOffsets(int64_t offset, int64_t tamano) {
    ventana_offset_ = offset;
    ventana_tam_ = tamano;
}

void TFicheroKVX::Flush() {
    if (backend_) backend_->Flush();
}

void TFicheroKVX::SetEndOfFile() {
    if (backend_) backend_->SetEndOfFile();
}

// ---- read cache -------------------------------------------------------------------------------

void TFicheroKVX::SetCache(bool on) {
    if (on == (cache_ != nullptr)) return;
    if (!on) {
        int64_t p = cache_pos_;
        delete[] cache_;
        cache_ = nullptr;
        cache_datos_ = false;
        // The logical position carries on without the cache.
        if (backend_) backend_->Posiciona(ventana_offset_ + p);
        return;
    }
    if (!backend_) return;
    // Must be taken before cache_ is allocated, because Pos_Cruda answers from cache_pos_ once
    // cache_ is set.
    int64_t p = Pos_Cruda();
    cache_limite_ = FileSize64();
    cache_tam_fichero_ = cache_limite_;
    cache_fallo_ = false;
    int64_t cap = std::min<int64_t>(kCapacidadCache, cache_tam_fichero_);
    // A back-end without random positions gets a buffer for its whole content, so that later moves
    // can be served from memory: 200000 bytes take 200000 here but 65536 otherwise.
    if (!backend_->AceptasRandomPos()) cap = cache_tam_fichero_;
    if (cap < 0) cap = 0;
    cache_capacidad_ = static_cast<int32_t>(std::min<int64_t>(cap, 0x7FFFFFF0));
    cache_ = new char[static_cast<size_t>(std::max(cache_capacidad_, 1))];
    cache_ini_ = cache_fin_ = 0;
    LoadCache(p);
    // Set even if the load failed, as on an empty file, so the logical position survives switching
    // the cache on.
    cache_pos_ = p;
}

// Fills the buffer from p onwards and makes p the current position. Fails for a buffer handed over
// with its data, which has no file content to reload.
bool TFicheroKVX::LoadCache(int64_t p) {
    if (cache_datos_ || !backend_) return false;
    if (backend_->Fallo()) {
        // Damaged data is not read again at every access.
        cache_fallo_ = true;
        Nota_Fallo();
        return false;
    }
    if (!backend_->Posiciona(ventana_offset_ + p)) {
        cache_fallo_ = true;
        return false;
    }
    int64_t ini = p, fin = std::min(p + cache_capacidad_, cache_limite_);
    // With 100000 bytes and a 65536 buffer, p = 70000 loads 70000 to 100000. At p = 100000 nothing
    // lies ahead, so 34464 to 100000 is loaded instead. An empty file has nothing to load and
    // fails.
    if (fin <= ini) {
        // Near the end: keep the buffer full with the last bytes of the file.
        ini = std::max<int64_t>(fin - cache_capacidad_, 0);
        if (fin <= ini) {
            cache_fallo_ = true;
            return false;
        }
    }
    if (ini != p && !backend_->Posiciona(ventana_offset_ + ini)) {
        cache_fallo_ = true;
        return false;
    }
    if (!backend_->Lee(cache_, fin - ini)) {
        // A failed read may have left part of the buffer overwritten; the empty range keeps those
        // bytes from being served.
        cache_ini_ = cache_fin_ = 0;
        cache_fallo_ = true;
        Nota_Fallo();
        return false;
    }
    cache_ini_ = ini;
    cache_fin_ = fin;
    cache_pos_ = p;
    cache_fallo_ = false;
    return true;
}

bool TFicheroKVX::PosicionateCache(int64_t p) {
    // The end of the range is accepted too: nothing is loaded until a read asks for bytes there.
    if (p >= cache_ini_ && p <= cache_fin_) {
        cache_pos_ = p;
        return true;
    }
    if (cache_datos_) {
        // The whole content is in the buffer: a position beyond it is past the end.
        cache_pos_ = p;
        return true;
    }
    if (!LoadCache(p)) {
        // The requested position is kept despite the failure, so PosActual64 reports it.
        cache_pos_ = p;
        return false;
    }
    return true;
}

bool TFicheroKVX::Lee_Cache(void* buffer, int n) {
    // A block larger than the buffer is read directly and leaves the cached range as it was.
    if (n > cache_capacidad_) {
        if (cache_datos_ || !backend_) return false;
        if (cache_pos_ + n > cache_limite_) return false;
        if (!backend_->Posiciona(ventana_offset_ + cache_pos_) || !backend_->Lee(buffer, n)) {
            Nota_Fallo();
            return false;
        }
        cache_pos_ += n;
        return true;
    }
    // A block crossing the end of the range reloads from the current position: range 0 to 65536,
    // position 65530, ten bytes wanted, new range from 65530. If it still does not fit, the file
    // ends first and the read fails without moving.
    if (cache_pos_ < cache_ini_ || cache_pos_ + n > cache_fin_) {
        if (!LoadCache(cache_pos_)) return false;
        if (cache_pos_ < cache_ini_ || cache_pos_ + n > cache_fin_) return false;
    }
    std::memcpy(buffer, cache_ + (cache_pos_ - cache_ini_), static_cast<size_t>(n));
    cache_pos_ += n;
    return true;
}

// Writes go straight through to the back-end, so the buffer holds no unsaved bytes.
bool TFicheroKVX::Escribe_Cache(const void* datos, int n) {
    if (cache_datos_ || !backend_) return false;
    if (!backend_->Posiciona(ventana_offset_ + cache_pos_) || !backend_->Escribe(datos, n)) return false;
    // Keep the cached copy of the bytes just written.
    int64_t a = std::max(cache_pos_, cache_ini_), b = std::min(cache_pos_ + n, cache_fin_);
    // The part of the write inside the range is patched: ten bytes written at 65530 with range 0
    // to 65536 update the last six.
    if (a < b)
        std::memcpy(cache_ + (a - cache_ini_), static_cast<const char*>(datos) + (a - cache_pos_),
                    static_cast<size_t>(b - a));
    cache_pos_ += n;
    // Writing past the end makes the file longer, and the limit must follow or eof and reads would
    // stop at the old size.
    if (cache_pos_ > cache_limite_) cache_limite_ = cache_tam_fichero_ = cache_pos_;
    return true;
}

// ---- raw blocks -------------------------------------------------------------------------------

bool TFicheroKVX::Lee_Backend(void* buffer, int64_t n) {
    if (!backend_) return false;
    if (n == 1 && !Ventana()) {
        if (backend_->Lee(buffer, 1)) return true;  // a failed byte read does not move
        Nota_Fallo();
        return false;
    }
    // Remembered because a failed block read has to leave the position where it began.
    int64_t p0 = backend_->Posicion();
    if (Ventana() && p0 - ventana_offset_ + n > ventana_tam_) return false;  // never past the member
    if (backend_->Lee(buffer, n)) return true;
    Nota_Fallo();
    backend_->Posiciona(p0);
    return false;
}

// Keeps the first failure only, and acts only when the back-end reports one; a refused read beyond
// a member's end leaves no error.
void TFicheroKVX::Nota_Fallo() {
    if (error_datos_ || !backend_ || !backend_->Fallo()) return;
    error_datos_ = true;
    error_lectura_ = true;
    texto_error_datos_ = "Error reading ";
    texto_error_datos_ << nombre_.nom_total() << ": " << backend_->Texto_Fallo();
}

// Lends a pointer to the n bytes that lie ready at the current position, without copying or
// moving; Toma then consumes them. Pushed-back characters come before those bytes, so while any
// wait it returns false.
bool TFicheroKVX::Tramo(const char*& datos, int64_t& n) {
    if (!pila_.empty()) return false;
    if (cache_) {
        if (cache_pos_ < cache_ini_ || cache_pos_ >= cache_fin_) {
            if (cache_datos_ || cache_pos_ >= cache_limite_ || !LoadCache(cache_pos_)) return false;
            if (cache_pos_ < cache_ini_ || cache_pos_ >= cache_fin_) return false;
        }
        datos = cache_ + (cache_pos_ - cache_ini_);
        n = cache_fin_ - cache_pos_;
        return true;
    }
    if (!backend_) return false;
    n = backend_->Anticipados(datos);
    // The back-end may have read ahead into the next member; the count is cut at this one's end.
    if (Ventana()) n = std::min(n, ventana_tam_ - (backend_->Posicion() - ventana_offset_));
    if (n > 0) return true;
    Nota_Fallo();
    return false;
}

// Takes n unchecked: it must not exceed what Tramo has just returned.
void TFicheroKVX::Toma(int64_t n) {
    if (cache_)
        cache_pos_ += n;
    else if (backend_)
        backend_->Toma(n);
}

// Fast path for single bytes that does not look at pila_. Failure gives 0, the same as a zero byte
// in the file, so eof has to tell them apart.
char TFicheroKVX::fgetc_dir() {
    if (cache_ && cache_pos_ >= cache_ini_ && cache_pos_ < cache_fin_)
        return cache_[cache_pos_++ - cache_ini_];
    char c = 0;
    if (!cache_ && backend_ && !Ventana()) {
        if (backend_->Lee(&c, 1)) return c;
        Nota_Fallo();
        return 0;
    }
    if (!LeeTokenBin(&c, 1, nullptr, 0)) return 0;
    return c;
}

// All or nothing: on failure the whole buffer is zeroed. Zero bytes succeed and a negative count
// fails. With the cache on, the monitor is not used.
bool TFicheroKVX::LeeTokenBin(void* buffer, int n, TMonitorProc* monitor, int chunk) {
    if (n <= 0) return n == 0;
    if (monitor && !cache_) return Transfiere_Monitor(buffer, n, monitor, chunk, true);
    bool ok = cache_ ? Lee_Cache(buffer, n) : Lee_Backend(buffer, n);
    if (!ok) std::memset(buffer, 0, static_cast<size_t>(n));
    return ok;
}

bool TFicheroKVX::PonTokenBin(const void* datos, int n, TMonitorProc* monitor, int chunk) {
    if (n <= 0) return n == 0;
    if (monitor) return Transfiere_Monitor(const_cast<void*>(datos), n, monitor, chunk, false);
    bool ok = cache_ ? Escribe_Cache(datos, n) : (backend_ && backend_->Escribe(datos, n));
    // Marked as well as returned, so that CierraEx can keep the old file even if the caller
    // ignored the result.
    if (!ok) Marca_Error_Escritura();
    return ok;
}

bool TFicheroKVX::LeeBytesPos(int64_t pos, void* buffer, int n) {
    if (!Posicionate64(pos)) {
        if (n > 0) std::memset(buffer, 0, static_cast<size_t>(n));
        return false;
    }
    return LeeTokenBin(buffer, n, nullptr, 0);
}

// Shifts the bytes from desde to fin by distancia; a negative fin means the end of the file. The
// file position is left wherever the last piece ended.
bool TFicheroKVX::MoveBytesEnd(int64_t desde, int64_t distancia, int chunk, int64_t fin) {
    if (distancia == 0) return true;
    if (fin < 0) fin = FileSize64();
    if (desde < 0 || desde + distancia < 0) return false;
    int64_t largo = fin - desde;
    if (chunk < 1) chunk = 32000;
    bool ok = true;
    if (largo > 0) {
        int64_t tb = std::min<int64_t>(largo, chunk);
        std::string buf(static_cast<size_t>(tb), '\0');
        if (distancia > 0) {
            // Towards the end: from the back, so that no byte is overwritten before it moved.
            for (int64_t p = fin; ok && p > desde;) {
                // From 100 to 250 moved by 50 with chunk 100: first 150-250 goes to 200, then
                // 100-150 goes to 150.
                int m = static_cast<int>(std::min<int64_t>(tb, p - desde));
                p -= m;
                ok = LeeBytesPos(p, buf.data(), m) && Posicionate64(p + distancia) &&
                     PonTokenBin(buf.data(), m);
            }
        } else {
            // Towards the start the order is reversed, front first, for the same reason.
            for (int64_t p = desde; ok && p < fin;) {
                int m = static_cast<int>(std::min<int64_t>(tb, fin - p));
                ok = LeeBytesPos(p, buf.data(), m) && Posicionate64(p + distancia) &&
                     PonTokenBin(buf.data(), m);
                p += m;
            }
        }
    }
    if (ok && distancia < 0) {
        // The bytes left behind at the end become zeros.
        int64_t n = -distancia;
        // The file does not shrink: moving up to 250 by -50 zeroes 200 to 250.
        ok = Posicionate64(fin - n);
        std::string ceros(static_cast<size_t>(std::min<int64_t>(n, 4096)), '\0');
        for (int64_t hecho = 0; ok && hecho < n;) {
            int m = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(ceros.size()), n - hecho));
            ok = PonTokenBin(ceros.data(), m);
            hecho += m;
        }
    }
    return ok;
}

// ---- containers and sharing -------------------------------------------------------------------

int64_t TFicheroKVX::GetMultipleFilePos(TStringNomFitx& nombre, int64_t& tamano) {
    // Returns the member's offset in the container, or -1. On success the file stays open and
    // nombre is replaced by the container's name.
    if (!g_hook) return -1;
    DString carpeta = nombre.npath();
    if (carpeta.IsEmpty() || !g_hook->Smell(carpeta.c_str())) return -1;
    if (!Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_BINARIO | ABRE_SISTEMA, nullptr)) return -1;
    nombre = nombre_;
    tamano = ventana_tam_;
    return ventana_offset_;
}

// Shares the other object's back-end, and with it a single file position. The other object keeps
// ownership and must stay open while the duplicate is in use.
bool TFicheroKVX::CreateDuplicate(TFicheroKVX& otro, const char* nombre) {
    if (backend_ || !otro.backend_) return false;
    backend_ = otro.backend_;
    duplicado_ = true;
    nombre_.Set_nom_total(nombre ? nombre : "");
    return true;
}

bool TFicheroKVX::GetMultipleFileList(const char* contenedor, Vector<TStringNomFitx>& lista) {
    if (!g_hook || !contenedor || !g_hook->Smell(contenedor)) return false;
    TFicheroKVX f;
    // Opened by the container's own name, with no member; f closes itself on return.
    if (!f.Abre(contenedor, ABRE_LECTURA | ABRE_BINARIO, nullptr)) return false;
    return g_hook->GetFileList(&f, contenedor, lista);
}

// On success takes over datos, which must come from new char[] because closing uses delete[]; on
// failure it stays with the caller. Reads are then served from this buffer and writes are refused.
bool TFicheroKVX::CreateDuplicateWithData(TFicheroKVX& otro, const char* nombre, char* datos, int longitud) {
    if (!CreateDuplicate(otro, nombre)) return false;
    delete[] cache_;
    cache_ = datos;
    cache_datos_ = true;
    cache_capacidad_ = longitud;
    cache_tam_fichero_ = longitud;
    cache_fin_ = longitud;
    cache_limite_ = longitud;
    cache_ini_ = 0;
    cache_pos_ = 0;
    cache_fallo_ = false;
    ventana_tam_ = longitud;
    ventana_offset_ = 255;  // any offset above 0 makes the window answer size and end
    return true;
}

// ---- transfers with progress ------------------------------------------------------------------

namespace {
// Monitors count in int, so sizes above 2147483647 are held at that value.
int A_Pasos(int64_t n) {
    return static_cast<int>(std::min<int64_t>(n, 0x7FFFFFFF));
}
}  // namespace

bool TFicheroKVX::Transfiere_Monitor(void* buffer, int n, TMonitorProc* monitor, int chunk, bool leer) {
    if (chunk < 1) chunk = 32000;
    monitor->Start(n);
    char* p = static_cast<char*>(buffer);
    const int64_t inicio = PosActual64();
    for (int hecho = 0; hecho < n;) {
        int m = std::min(chunk, n - hecho);
        // The pieces are sent without a monitor, which keeps the call from coming back here.
        if (!leer && !PonTokenBin(p + hecho, m, nullptr, 0)) return false;
        if (leer && !LeeTokenBin(p + hecho, m, nullptr, 0)) {
            // A short read is a failure of the whole block, as without a monitor.
            std::memset(p, 0, static_cast<size_t>(n));
            Posicionate64(inicio);
            return false;
        }
        hecho += m;
        monitor->SetNpasos(hecho);
        // A stop returns false but undoes nothing: pieces already moved stay in the buffer or
        // file.
        if (monitor->HayStop()) return false;
    }
    return true;
}

// Copies n bytes from the current position of this file to the current position of destino.
// Failure or a stop leaves the part already copied.
bool TFicheroKVX::CopyFileData(TFicheroKVX& destino, int64_t n, TMonitorProc* monitor, bool grande) {
    if (!Abierto() || !destino.Abierto()) return false;
    const int64_t kb_total = n / 1024;
    auto texto = [&](int64_t hecho) {
        DString t;
        if (n > 1)
            t.Dsprintf("%d Kb / %d Kb ", static_cast<int>(hecho / 1024), static_cast<int>(kb_total));
        else
            t.Dsprintf("%d Kb ", static_cast<int>(hecho / 1024));
        monitor->SetTexto(t.c_str());
    };
    if (monitor) {
        monitor->Start(A_Pasos(n));
        texto(0);
    }
    if (n <= 0) return n == 0;
    char buf[32768];
    const int trozo = grande ? 32768 : 4096;
    for (int64_t hecho = 0; hecho < n;) {
        // The last piece is shorter: 10000 bytes in small pieces go as 4096, 4096 and 1808.
        int m = static_cast<int>(std::min<int64_t>(trozo, n - hecho));
        if (!LeeTokenBin(buf, m, nullptr, 0) || !destino.PonTokenBin(buf, m, nullptr, 0)) return false;
        hecho += m;
        if (monitor) {
            monitor->SetNpasos(A_Pasos(hecho));
            texto(hecho);
            if (monitor->HayStop()) return false;
        }
    }
    return true;
}
