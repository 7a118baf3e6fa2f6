/*
 * Opens members of zip archives as read-only files, running minizip over the platform's file
 * layer. Sorted directories of up to three archives are cached under one lock, and each is read
 * again when the size or modification time of its archive changes. Opening a member splits the
 * name into archive and member, opens a handle of its own, takes the member's place from the
 * directory and jumps there; the reads that follow use that handle and need no lock. Without
 * Inicia_Cache_Zip the queries still work, but each reads the directory for itself.
 */
#include "base/files/zip_kvx.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/files/fichero_kvx.h"
#include "base/threads/critical_section.h"
#include "platform/files.h"

namespace {

// ---- minizip over the platform's file layer ------------------------------------------------------

// minizip's seek callbacks return its own integer type.
using TRetBuscaZip = decltype(std::declval<seek64_file_func>()(nullptr, nullptr, 0, 0));

// The first test masks both access bits, so only a pure read gives "rb". Creating an archive asks
// for read, write and create together: the masked value is then not the read bit alone, the
// existing bit is clear, and the result is "wb".
voidpf Abre_Io(voidpf, const void* nombre, int modo) {
    const char* m = nullptr;
    if ((modo & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        m = "rb";
    else if (modo & ZLIB_FILEFUNC_MODE_EXISTING)
        m = "r+b";
    else if (modo & ZLIB_FILEFUNC_MODE_CREATE)
        m = "wb";
    if (!m || !nombre) return nullptr;
    return plat::Abre_Stream(static_cast<const char*>(nombre), m);
}

uLong Lee_Io(voidpf, voidpf s, void* buf, uLong n) {
    return std::fread(buf, 1, n, static_cast<FILE*>(s));
}

uLong Escribe_Io(voidpf, voidpf s, const void* buf, uLong n) {
    return std::fwrite(buf, 1, n, static_cast<FILE*>(s));
}

ZPOS64_T Dice_Io(voidpf, voidpf s) {
    off_t p = ftello(static_cast<FILE*>(s));
    return p < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(p);
}

// minizip only looks for zero or non-zero here. An origin that is neither current nor end counts
// from the start of the file.
TRetBuscaZip Busca_Io(voidpf, voidpf s, ZPOS64_T off, int origen) {
    int w = origen == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
            : origen == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                               : SEEK_SET;
    return fseeko(static_cast<FILE*>(s), static_cast<off_t>(off), w) == 0 ? 0 : -1;
}

int Cierra_Io(voidpf, voidpf s) {
    return std::fclose(static_cast<FILE*>(s));
}
int Error_Io(voidpf, voidpf s) {
    return std::ferror(static_cast<FILE*>(s));
}

// The FILE* that Abre_Io returns comes back to each callback as its stream, so opaque stays null
// and the callbacks share no state.
zlib_filefunc64_def Funciones_Io() {
    zlib_filefunc64_def f{};
    f.zopen64_file = Abre_Io;
    f.zread_file = Lee_Io;
    f.zwrite_file = Escribe_Io;
    f.ztell64_file = Dice_Io;
    f.zseek64_file = Busca_Io;
    f.zclose_file = Cierra_Io;
    f.zerror_file = Error_Io;
    f.opaque = nullptr;
    return f;
}

// ---- the directory cache ---------------------------------------------------------------------------

constexpr int kMaxListasZip = 3;
constexpr uint32_t kFlagUtf8 = 0x800;
constexpr uint32_t kFlagCifrado = 0x1;

// Constant-initialised: it serves whether or not the cache itself exists.
TCriticalSectionKVX g_cs_zip;
// Read and changed only under g_cs_zip. Null means there is no cache, which Con_Lista_Zip tells
// apart from an unreadable archive.
VectorP<TListaFileInZip3>* g_cache_zip = nullptr;

// The sort and search key of a member name.
DString Clave_Zip(const char* nombre) {
    // dir\a.png and Dir/A.PNG both give DIR/A.PNG. Stored names and searched names must pass
    // through here alike, or lookups miss.
    DString k(nombre);
    k.ChangeCodepage(-1);
    k.Sustituye('\\', '/');
    k.A_Mayusculas();
    return k;
}

// The host path of an archive: the key of the cache (one file, whatever the case of the name).
std::string Ruta_Archivo(const DString& archivo) {
    return plat::Ruta_Sistema(Nombre_Sistema(archivo).c_str());
}

// Under g_cs_zip: the cached directory of the archive, read again when the file changed since;
// null without a cache or when the archive cannot be read.
TListaFileInZip3* Busca_o_Crea_Lista_Zip(const DString& archivo, void* handle) {
    if (!g_cache_zip) return nullptr;
    std::string ruta = Ruta_Archivo(archivo);
    plat::TAtributos at;
    if (!plat::Atributos(ruta.c_str(), at) || at.carpeta) return nullptr;
    for (int i = 0; i < g_cache_zip->Num_Elem(); ++i) {
        TListaFileInZip3* l = g_cache_zip->Elem(i);
        if (std::strcmp(l->archivo.nom_total(), ruta.c_str()) != 0) continue;
        // Both size and time must match. A stale directory is dropped and the search ends, since a
        // path is held at most once.
        if (l->tamano_fichero == at.tamano && l->modificado == at.modificado) return l;
        g_cache_zip->Elimina(i);
        break;
    }
    // A handle from the caller is borrowed: its current entry moves while the directory is read,
    // but it stays open. Only a handle opened here is closed here.
    void* h = handle ? handle : Abre_Zip_Lectura(archivo);
    if (!h) return nullptr;
    auto nueva = std::make_unique<TListaFileInZip3>();
    bool ok = nueva->Lee(h, TStringNomFitx(ruta.c_str()));
    if (!handle) unzClose(h);
    if (!ok) return nullptr;
    // These attributes were taken before the directory was read. If the archive changes in
    // between, they no longer match the file and the next query reads it again; attributes taken
    // afterwards would hide the change.
    nueva->tamano_fichero = at.tamano;
    nueva->modificado = at.modificado;
    TListaFileInZip3* r = nueva.get();
    // The cache takes ownership. The count may reach four for a moment before the list is trimmed
    // back to three from index 0. The returned pointer is good only while the lock is held, as a
    // later query may evict the directory.
    g_cache_zip->Inserta(nueva.release());
    while (g_cache_zip->Num_Elem() > kMaxListasZip) g_cache_zip->Elimina(0);
    return r;
}

// Runs f on the archive's directory under the cache lock: the cached one, or without a cache one
// read for this call. False when the directory cannot be had.
template <class F>
bool Con_Lista_Zip(const DString& archivo, void* handle, F f) {
    // f runs at most once and inside the lock, so it must copy out what it needs and keep no
    // reference to the directory.
    TCriticalSectionKVXEntra entra(g_cs_zip);
    if (TListaFileInZip3* l = Busca_o_Crea_Lista_Zip(archivo, handle)) {
        f(*l);
        return true;
    }
    // With a cache present, null already means the archive could not be read, so a second attempt
    // would be useless.
    if (g_cache_zip) return false;
    void* h = handle ? handle : Abre_Zip_Lectura(archivo);
    if (!h) return false;
    TListaFileInZip3 l;
    bool ok = l.Lee(h, TStringNomFitx(Ruta_Archivo(archivo).c_str()));
    if (!handle) unzClose(h);
    if (ok) f(l);
    return ok;
}

int Compara_Carpetas(DString* a, DString* b, void*) {
    return std::strcmp(a->c_str(), b->c_str());
}

// The member part of a name with '/' separators.
DString Miembro_De(const TStringNomFitx& n) {
    DString m(n.SubFile());
    m.Sustituye('\\', '/');
    return m;
}

}  // namespace

// ---- names and entries -----------------------------------------------------------------------------

bool Es_Archivo_Zip(const char* nombre) {
    return Es_Nombre_Zip(TStringNomFitx(nombre));
}

// The callback table can be a local variable because minizip copies it into the handle. The caller
// owns the handle and ends it with unzClose.
void* Abre_Zip_Lectura(const DString& archivo) {
    zlib_filefunc64_def f = Funciones_Io();
    std::string ruta = Nombre_Sistema(archivo);
    return unzOpen2_64(ruta.c_str(), &f);
}

// The archive is opened as "wb", so an existing file of that name is emptied.
void* Crea_Zip_Escritura(const DString& archivo) {
    zlib_filefunc64_def f = Funciones_Io();
    std::string ruta = Nombre_Sistema(archivo);
    return zipOpen2_64(ruta.c_str(), APPEND_STATUS_CREATE, nullptr, &f);
}

// Needs a current entry in the handle. The first call only learns the length of the name, the
// second fetches it; info is filled only on success.
bool Lee_Entrada_Zip(void* handle, DString& nombre, TInfoEntradaZip* info) {
    unz_file_info64 fi;
    if (unzGetCurrentFileInfo64(handle, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The name field is 16 bits long: the buffer is bounded by the format.
    std::string buf(static_cast<size_t>(fi.size_filename) + 1, '\0');
    // The extra byte in the buffer matters: minizip ends the name with a zero only when there is
    // room behind it.
    if (unzGetCurrentFileInfo64(handle, &fi, buf.data(), static_cast<uLong>(buf.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return false;
    nombre = buf.c_str();
    nombre.SetCodepage((fi.flag & kFlagUtf8) ? 65001 : 1, -1);
    if (info) {
        info->tamano = fi.uncompressed_size;
        info->comprimido = fi.compressed_size;
        info->crc = static_cast<uint32_t>(fi.crc);
        info->metodo = static_cast<uint32_t>(fi.compression_method);
        info->flag = static_cast<uint32_t>(fi.flag);
    }
    return true;
}

// Walks the archive from its first entry and leaves the first match as the current one, ready to
// be opened. False covers both a missing member and a directory that cannot be read.
bool Localiza_En_Zip(void* handle, const char* miembro) {
    const DString clave = Clave_Zip(miembro);
    for (int r = unzGoToFirstFile(handle); r == UNZ_OK; r = unzGoToNextFile(handle)) {
        DString nombre;
        if (!Lee_Entrada_Zip(handle, nombre)) return false;
        if (Clave_Zip(nombre.c_str()) == clave) return true;
    }
    return false;
}

// Rejects sizes that no real member could have, before anyone relies on them. Encrypted stored
// data carries extra bytes, so equality is asked only of plain stored members; other methods are
// checked against the archive size alone.
bool Tamanos_Posibles_Zip(const TInfoEntradaZip& info, uint64_t tam_archivo) {
    if (info.comprimido > tam_archivo) return false;
    if (info.metodo == 0 && !(info.flag & kFlagCifrado)) return info.tamano == info.comprimido;
    // Deflate expands at most about 1032 to 1. With 10 compressed bytes, 12383 passes (12383 /
    // 1032 = 11) and 12384 fails (12). Dividing the size avoids the overflow that multiplying
    // comprimido could bring.
    if (info.metodo == Z_DEFLATED) return info.tamano / 1032 <= info.comprimido + 1;
    return true;
}

// ---- TListaFileInZip3 -----------------------------------------------------------------------------

bool TListaFileInZip3::Lee(void* handle, const TStringNomFitx& nombre_archivo) {
    // On false the lists may be partly filled, so callers discard the object.
    archivo = nombre_archivo;
    entradas.Vacia();
    carpetas.Vacia();
    int r = unzGoToFirstFile(handle);
    int32_t n = 0;
    DString ultima;
    while (r == UNZ_OK) {
        DString nombre;
        unz64_file_pos pos;
        if (!Lee_Entrada_Zip(handle, nombre) || unzGetFilePos64(handle, &pos) != UNZ_OK) return false;
        // Folder entries are counted although they are not stored, because minizip numbers them
        // too. The entries dir/, dir/a.png and b.png get 0, 1 and 2, and only the last two are
        // kept.
        int32_t ordinal = n++;
        int len = nombre.strlen();
        // Folder entries end in a separator; they hold nothing to open.
        if (len > 0 && !Es_Separador_Nombre(nombre.c_str()[len - 1])) {
            auto e = std::make_unique<TFileInZip3>();
            e->nombre = nombre;
            e->nombre_may = Clave_Zip(nombre.c_str());
            e->entrada = ordinal;
            e->pos_directorio = static_cast<int64_t>(pos.pos_in_zip_directory);
            entradas.Inserta(e.release());
            TStringNomFitx t(nombre);
            t.Arregla_dir_carac();
            DString carpeta = t.npath();
            // Skips only repeats in a row; the rest go after sorting. Only folders that directly
            // hold a file are listed: a/b/c.txt adds a\b but not a.
            if (!carpeta.IsEmpty() && carpeta != ultima) {
                carpetas.Anyade(carpeta);
                ultima = carpeta;
            }
        }
        r = unzGoToNextFile(handle);
    }
    // The walk must stop at the end of the list; any other code means a damaged or unreadable
    // directory.
    if (r != UNZ_END_OF_LIST_OF_FILE) return false;
    // Sorting loses the archive order, which entrada and pos_directorio preserve for each member.
    entradas.Ordena();
    if (carpetas.Num_Elem() > 1) carpetas.Ordena(0, carpetas.Num_Elem() - 1, Compara_Carpetas);
    // Runs backwards so that a removal shifts only elements already checked.
    for (int i = carpetas.Num_Elem() - 1; i > 0; --i)
        if (carpetas[i] == carpetas[i - 1]) carpetas.Elimina(i);
    return true;
}

// Gives the index in entradas, negative when the member is missing. The probe needs only its key
// filled in.
int TListaFileInZip3::Busca(const char* miembro) const {
    TFileInZip3 clave;
    clave.nombre_may = Clave_Zip(miembro);
    return entradas.Busca(clave);
}

// Files come first, then folders. With 5 files and 2 folders, 0 to 4 give files, 5 and 6 folders,
// and 7 returns false with indice unchanged.
bool TListaFileInZip3::Siguiente_Entrada(int& indice, DString& nombre, bool& es_carpeta) const {
    if (indice < 0) return false;
    int ne = entradas.Num_Elem();
    if (indice < ne) {
        nombre = entradas[indice].nombre;
        es_carpeta = false;
    } else if (indice - ne < carpetas.Num_Elem()) {
        nombre = carpetas[indice - ne];
        es_carpeta = true;
    } else {
        return false;
    }
    ++indice;
    return true;
}

// ---- the cache and the queries on it --------------------------------------------------------------

void Inicia_Cache_Zip() {
    TCriticalSectionKVXEntra entra(g_cs_zip);
    if (!g_cache_zip) g_cache_zip = new VectorP<TListaFileInZip3>(kMaxListasZip + 1, 4, true);
}

// Later queries still work, reading the directory on each call; the lock does not depend on the
// cache.
void Libera_Cache_Zip() {
    TCriticalSectionKVXEntra entra(g_cs_zip);
    delete g_cache_zip;
    g_cache_zip = nullptr;
}

void Instala_Backend_Zip() {
    Inicia_Cache_Zip();
    TFicheroKVX::SetCreadorZip(TFicheroKVX_zip::Crea, Libera_Cache_Zip);
}

// Compares paths only: a directory whose archive has since changed still counts as cached.
bool Zip_En_Cache(const char* archivo) {
    TCriticalSectionKVXEntra entra(g_cs_zip);
    if (!g_cache_zip) return false;
    std::string ruta = Ruta_Archivo(DString(archivo));
    for (int i = 0; i < g_cache_zip->Num_Elem(); ++i)
        if (ruta == g_cache_zip->Elem(i)->archivo.nom_total()) return true;
    return false;
}

// Also false when the directory cannot be read, since the lambda then never runs. Folder entries
// are not found, as they are not stored.
bool Existe_En_Zip(const char* nombre) {
    TStringNomFitx n(nombre);
    DString archivo = n.MainFile();
    if (!Es_Archivo_Zip(archivo.c_str())) return false;
    DString miembro = Miembro_De(n);
    bool existe = false;
    Con_Lista_Zip(archivo, nullptr,
                  [&](const TListaFileInZip3& l) { existe = l.Busca(miembro.c_str()) >= 0; });
    return existe;
}

// Start with indice at 0 and repeat until false. Each call takes the lock and looks the directory
// up afresh, so indice is the only state of the walk.
bool Lista_Entrada_Zip(const char* archivo, int& indice, DString& nombre, bool& es_carpeta) {
    bool hay = false;
    Con_Lista_Zip(DString(archivo), nullptr,
                  [&](const TListaFileInZip3& l) { hay = l.Siguiente_Entrada(indice, nombre, es_carpeta); });
    return hay;
}

// ---- TFicheroKVX_zip ------------------------------------------------------------------------------

TFicheroKVX_zip::~TFicheroKVX_zip() {
    Cierra(nullptr);
}

bool TFicheroKVX_zip::Abre(const DString& nombre, const int* flags, DString* error) {
    Cierra(nullptr);
    int f = flags ? *flags : 0;
    // Null flags count as 0, which lacks ABRE_LECTURA, so they are refused as well.
    if (!(f & ABRE_LECTURA) || (f & (ABRE_ESCRITURA | ABRE_ANYADIR | ABRE_ACTUALIZA))) {
        TFicheroKVX::ComposeStringError(error, true, nombre.c_str(),
                                        "Members of zip archives are read only.");
        return false;
    }
    TStringNomFitx n(nombre);
    archivo_ = n.MainFile();
    DString miembro = Miembro_De(n);
    void* h = Abre_Zip_Lectura(archivo_);
    if (!h) {
        TFicheroKVX::ComposeStringError(error, false, archivo_.c_str(), nullptr);
        return false;
    }
    bool hallado = false;
    // On a cache miss this same handle is used to read the directory, which moves its current
    // entry; the jump to the member therefore comes afterwards, inside the lambda.
    Con_Lista_Zip(archivo_, h, [&](const TListaFileInZip3& l) {
        int i = l.Busca(miembro.c_str());
        if (i < 0) return;
        // Straight to the entry: no walk of the central directory.
        unz64_file_pos p;
        p.pos_in_zip_directory = static_cast<ZPOS64_T>(l[i].pos_directorio);
        p.num_of_file = static_cast<ZPOS64_T>(l[i].entrada);
        hallado = unzGoToFilePos64(h, &p) == UNZ_OK;
    });
    TInfoEntradaZip info;
    DString leido;
    plat::TAtributos at;
    // The order matters: info is valid only after Lee_Entrada_Zip, and the size and encryption
    // checks come before minizip starts the member.
    bool ok = hallado && Lee_Entrada_Zip(h, leido, &info) &&
              plat::Atributos(Ruta_Archivo(archivo_).c_str(), at) && Tamanos_Posibles_Zip(info, at.tamano) &&
              !(info.flag & kFlagCifrado) && unzOpenCurrentFile(h) == UNZ_OK;
    if (!ok) {
        unzClose(h);
        TFicheroKVX::ComposeStringError(error, false, nombre.c_str(), nullptr);
        return false;
    }
    // zip_ is set only once everything has succeeded; the other methods take a null zip_ as
    // closed.
    zip_ = h;
    tamano_ = static_cast<int64_t>(info.tamano);
    guardado_ = info.metodo == 0;
    // Where the member's bytes begin, taken before anything is read from it.
    offset_datos_ = static_cast<int64_t>(unzGetCurrentFileZStreamPos64(h));
    intentado_ = false;
    pos_directo_ = 0;
    return true;
}

// Can be called repeatedly: Abre and the destructor both do so, whether or not a member is open.
bool TFicheroKVX_zip::Cierra(DString*) {
    if (directo_) std::fclose(directo_);
    directo_ = nullptr;
    if (zip_) {
        unzCloseCurrentFile(zip_);
        unzClose(zip_);
    }
    zip_ = nullptr;
    tamano_ = 0;
    intentado_ = false;
    return true;
}

// All or nothing: true means exactly n bytes were delivered. After false the buffer may hold part
// of the data.
bool TFicheroKVX_zip::Lee(void* buffer, int64_t n) {
    if (!zip_ || n < 0 || Fallo()) return false;
    if (n == 0) return true;
    if (directo_) {
        // Asking beyond the end is a plain false, not a recorded fault, and the position stays
        // put.
        if (pos_directo_ + n > tamano_) return false;
        size_t leidos = std::fread(buffer, 1, static_cast<size_t>(n), directo_);
        if (leidos != static_cast<size_t>(n)) {
            // Within the member's size: the archive file is shorter than its directory says.
            Marca_Fallo(std::ferror(directo_) ? "the archive cannot be read" : "the archive is cut short");
            return false;
        }
        pos_directo_ += n;
        return true;
    }
    char* p = static_cast<char*>(buffer);
    for (int64_t hecho = 0; hecho < n;) {
        // minizip takes an unsigned length but returns the count as an int, so pieces stop at 2^30
        // bytes. A request of 3 * 2^30 needs at least three rounds.
        unsigned trozo = static_cast<unsigned>(std::min<int64_t>(n - hecho, 1 << 30));
        int r = unzReadCurrentFile(zip_, p + hecho, trozo);
        if (r < 0) {
            // minizip's end test stays false after a failed inflate: the fault ends the reading.
            Marca_Fallo(r == UNZ_ERRNO ? "the archive cannot be read"
                                       : "the compressed data of the member is damaged");
            return false;
        }
        if (r == 0) {
            if (Posicion() < tamano_) Marca_Fallo("the member ends before its size");
            return false;
        }
        hecho += r;
    }
    return true;
}

// The end itself (pos == tamano_) is a valid position. Staying put or rewinding works for any
// member; other moves need a stored one, and a compressed member answers false.
bool TFicheroKVX_zip::Posiciona(int64_t pos) {
    if (!zip_ || pos < 0 || pos > tamano_) return false;
    if (!directo_) {
        if (pos == Posicion()) return true;
        if (pos == 0) {
            // minizip reads forwards only: going back to the start is opening the member again.
            unzCloseCurrentFile(zip_);
            return unzOpenCurrentFile(zip_) == UNZ_OK;
        }
        // The direct stream is tried once per opening. If that failed, later moves are refused at
        // once.
        if (intentado_) return false;
        intentado_ = true;
        // A stored member is a plain run of bytes of the archive file: read it directly.
        if (!guardado_) return false;
        // This stream is separate from minizip's. Once it is open, reads, moves and the end test
        // all use it, including a return to 0.
        directo_ = plat::Abre_Stream(Nombre_Sistema(archivo_).c_str(), "rb");
        if (!directo_) return false;
    }
    // Positions count from the member's first byte: with its data at 500, position 20 is byte 520
    // of the archive. A newly opened stream stands at the archive's start, so this seek must
    // precede any read.
    if (fseeko(directo_, static_cast<off_t>(offset_datos_ + pos), SEEK_SET) != 0) return false;
    pos_directo_ = pos;
    return true;
}

bool TFicheroKVX_zip::Fin() const {
    // A fault counts as the end, so a loop that reads until Fin stops after damaged data.
    if (!zip_ || Fallo()) return true;
    // The stream's own end marks the end of the archive, not of the member, so the counter
    // decides.
    if (directo_) return pos_directo_ >= tamano_;
    return unzeof(zip_) == 1;
}

int64_t TFicheroKVX_zip::Posicion() const {
    if (!zip_) return 0;
    if (directo_) return pos_directo_;
    // Counts uncompressed bytes already delivered, the same scale as tamano_.
    return static_cast<int64_t>(unztell64(zip_));
}
