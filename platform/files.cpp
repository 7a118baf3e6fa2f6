/*
 * Carries out file operations on names that may differ from the disk in separators and case. The
 * operations that take a name pass it through Ruta_Sistema, which matches missing components by
 * scanning folders and remembers the matches in a table shared by all threads under a mutex.
 * Failures leave errno in a thread-local variable that later successes do not clear, so it is
 * worth reading only after a failed call. The program folder is separate shared state with its own
 * mutex.
 */
#include "platform/files.h"

#include "platform/draw/objetos.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace plat {

namespace {

thread_local int t_error = 0;

// Call it straight after the failed system call, before another call can overwrite errno. The
// fixed false result lets callers write "return Falla();".
bool Falla() {
    t_error = errno;
    return false;
}

std::mutex g_mtx_nombres;
// Folder and lower-case leaf to the leaf as found on disk.
std::map<std::pair<std::string, std::string>, std::string> g_nombres;

std::mutex g_mtx_programa;
std::string g_programa;

std::string Minusculas(const std::string& s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
}

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool ExisteExacto(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The leaf in the folder whose name matches without regard to case; empty when none.
std::string BuscaEnCarpeta(const std::string& carpeta, const std::string& hoja) {
    // Only the leaf is folded; the folder stays as spelled, since Ruta_Sistema has already matched
    // it to the disk.
    std::string clave = Minusculas(hoja);
    {
        std::lock_guard<std::mutex> g(g_mtx_nombres);
        auto it = g_nombres.find({carpeta, clave});
        if (it != g_nombres.end()) {
            // The file may have been renamed or deleted since the match was stored, so it is
            // checked again; a stale entry is dropped and the folder scanned anew.
            if (ExisteExacto(carpeta + "/" + it->second)) return it->second;
            g_nombres.erase(it);
        }
    }
    // An empty folder stands for the root, because Ruta_Sistema starts absolute paths from an
    // empty string.
    DIR* d = opendir(carpeta.empty() ? "/" : carpeta.c_str());
    if (!d) return {};
    std::string hallado;
    while (dirent* e = readdir(d)) {
        // When several names differ only in case, the first one in directory order wins, and that
        // order is not sorted.
        if (strcasecmp(e->d_name, hoja.c_str()) == 0) {
            hallado = e->d_name;
            break;
        }
    }
    closedir(d);
    // Misses are not remembered, so a file created later is found by the next call.
    if (!hallado.empty()) {
        std::lock_guard<std::mutex> g(g_mtx_nombres);
        g_nombres[{carpeta, clave}] = hallado;
    }
    return hallado;
}

}  // namespace

// Traced for "\Data\Skin.BMP" with "/data/skin.bmp" on disk: the separators turn, "/Data" is
// missing and is matched to "data" in the root, then "Skin.BMP" is matched to "skin.bmp" in
// "/data". A null name is treated as an empty one.
std::string Ruta_Sistema(const char* nombre) {
    std::string p(nombre ? nombre : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    // Fixed device paths: files every device has, found where this machine keeps them.
    if (strcasecmp(p.c_str(), "/windows/fonts/arial.ttf") == 0) {
        std::string f = Fuentes_Fichero_De("Arial", false, false);
        if (!f.empty()) return f;
    }
    // An exact name wins over any case-blind match and costs a single lstat. Returning the empty
    // name here also lets the code below use p[0] and p.back().
    if (p.empty() || ExisteExacto(p)) return p;
    // Component by component: keep what exists, match the rest without regard to case.
    std::string r;
    size_t i = 0;
    if (p[0] == '/') {
        r = "";
        i = 1;
    } else {
        r = ".";
    }
    bool perdido = false;  // a component exists nowhere: the rest stays as given
    // For the last component j is p.size(), so i becomes p.size() + 1 and the loop ends.
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string comp = p.substr(i, j - i);
        i = j + 1;
        if (comp.empty()) continue;
        std::string sig = r + "/" + comp;
        if (!perdido && !ExisteExacto(sig) && comp != "." && comp != "..") {
            std::string h = BuscaEnCarpeta(r, comp);
            if (!h.empty()) sig = r + "/" + h;
            else perdido = true;
        }
        r = sig;
    }
    // Relative names were built on "." so that the folder scan had a folder to open: "./data/a"
    // becomes "data/a" again.
    if (p[0] != '/') r.erase(0, 2);  // drop "./"
    if (!p.empty() && p.back() == '/') r += '/';
    return r;
}

void Olvida_Nombres() {
    std::lock_guard<std::mutex> g(g_mtx_nombres);
    g_nombres.clear();
}

int Abre(const char* nombre, int flags, int modo) {
    int fd = ::open(Ruta_Sistema(nombre).c_str(), flags | O_CLOEXEC, modo);
    if (fd < 0) t_error = errno;
    return fd;
}

FILE* Abre_Stream(const char* nombre, const char* modo) {
    std::string m(modo ? modo : "r");
    m += 'e';  // close on exec
    FILE* f = std::fopen(Ruta_Sistema(nombre).c_str(), m.c_str());
    if (!f) t_error = errno;
    return f;
}

namespace {
// The hidden mark comes from the text after the last '/', so a path ending in '/' is never hidden.
void Rellena(const std::string& ruta, const struct stat& st, TAtributos& a) {
    a.carpeta = S_ISDIR(st.st_mode);
    a.solo_lectura = (st.st_mode & S_IWUSR) == 0;
    size_t barra = ruta.find_last_of('/');
    std::string hoja = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
    a.oculto = !hoja.empty() && hoja[0] == '.' && hoja != "." && hoja != "..";
    a.tamano = static_cast<uint64_t>(st.st_size);
    a.modificado = static_cast<int64_t>(st.st_mtim.tv_sec);
    a.modificado_ns = static_cast<int64_t>(st.st_mtim.tv_nsec);
    a.identidad = static_cast<uint64_t>(st.st_ino);
}
}  // namespace

bool Atributos(const char* nombre, TAtributos& a) {
    std::string r = Ruta_Sistema(nombre);
    struct stat st;
    // Follows links, so a link whose target is missing fails here and Existe answers false for it.
    if (::stat(r.c_str(), &st) != 0) return Falla();
    Rellena(r, st, a);
    // Reuses st, so it must come after Rellena has taken the target's data.
    a.enlace = ::lstat(r.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    return true;
}

bool Existe(const char* nombre) {
    TAtributos a;
    return Atributos(nombre, a);
}

bool Es_Carpeta(const char* nombre) {
    TAtributos a;
    return Atributos(nombre, a) && a.carpeta;
}

bool Set_Solo_Lectura(const char* nombre, bool solo) {
    std::string r = Ruta_Sistema(nombre);
    struct stat st;
    if (::stat(r.c_str(), &st) != 0) return Falla();
    mode_t m = st.st_mode & 07777;
    // Clearing takes all three write bits but restoring gives back only the owner's: 0666 becomes
    // 0444, then 0644.
    if (solo) m &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else m |= S_IWUSR;
    if (::chmod(r.c_str(), m) != 0) return Falla();
    return true;
}

bool Borra(const char* nombre) {
    if (::unlink(Ruta_Sistema(nombre).c_str()) != 0) return Falla();
    return true;
}

bool Mueve(const char* de, const char* a) {
    std::string o = Ruta_Sistema(de), d = Ruta_Sistema(a);
    // The kernel checks for the target and renames in one step, so a file that appears in between
    // is not overwritten.
    if (syscall(SYS_renameat2, AT_FDCWD, o.c_str(), AT_FDCWD, d.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != ENOSYS && errno != EINVAL) return Falla();
    // File systems without the no-replace rename: a hard link fails on an existing target.
    if (::link(o.c_str(), d.c_str()) != 0) return Falla();
    ::unlink(o.c_str());
    return true;
}

bool Reemplaza(const char* de, const char* a) {
    if (::rename(Ruta_Sistema(de).c_str(), Ruta_Sistema(a).c_str()) != 0) return Falla();
    return true;
}

bool Copia(const char* de, const char* a, bool falla_si_existe) {
    int in = Abre(de, O_RDONLY);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        t_error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return false;
    }
    int flags = O_WRONLY | O_CREAT | O_TRUNC | (falla_si_existe ? O_EXCL : 0);
    // The source's permission bits, less the umask, apply only to a newly created target; an
    // existing one keeps its own.
    int out = Abre(a, flags, static_cast<int>(st.st_mode & 0777));
    if (out < 0) {
        ::close(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // A write may take fewer bytes than asked: after 40000 of 65536, the next one starts at
        // offset 40000 with the remaining 25536.
        for (ssize_t hecho = 0; hecho < n;) {
            ssize_t w = ::write(out, buf + hecho, static_cast<size_t>(n - hecho));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            hecho += w;
        }
        if (!ok) break;
    }
    if (!ok) t_error = errno;
    ::close(in);
    // Some file systems report a delayed write error only on close, so a failed close fails the
    // copy.
    if (::close(out) != 0) ok = false;
    return ok;
}

bool Crea_Carpeta(const char* nombre) {
    if (::mkdir(Ruta_Sistema(nombre).c_str(), 0755) != 0) return Falla();
    return true;
}

bool Borra_Carpeta(const char* nombre) {
    if (::rmdir(Ruta_Sistema(nombre).c_str()) != 0) return Falla();
    return true;
}

bool Sincroniza(int fd) {
    if (::fsync(fd) != 0) return Falla();
    return true;
}

bool Espacio_Libre(const char* nombre, uint64_t& libre_usuario, uint64_t& total, uint64_t& libre_total) {
    struct statvfs v;
    if (::statvfs(Ruta_Sistema(nombre).c_str(), &v) != 0) return Falla();
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree includes. Both
    // count in units of f_frsize, and the cast comes first so that the product is computed in 64
    // bits.
    libre_usuario = static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
    total = static_cast<uint64_t>(v.f_blocks) * v.f_frsize;
    libre_total = static_cast<uint64_t>(v.f_bfree) * v.f_frsize;
    return true;
}

bool Lista_Carpeta(const char* carpeta, std::vector<TEntradaCarpeta>& entradas) {
    entradas.clear();
    std::string r = Ruta_Sistema(carpeta);
    DIR* d = opendir(r.empty() ? "." : r.c_str());
    if (!d) return Falla();
    while (dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        TEntradaCarpeta en;
        en.nombre = e->d_name;
        std::string full = (r.empty() ? std::string(".") : r) + "/" + e->d_name;
        struct stat st;
        // An entry that cannot be examined, such as a dangling link, is still listed, with default
        // attributes.
        if (::stat(full.c_str(), &st) == 0) Rellena(full, st, en.atributos);
        // d_type spares an lstat for each entry; file systems that do not fill it in answer
        // DT_UNKNOWN.
        en.atributos.enlace = e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && ::lstat(full.c_str(), &st) == 0 &&
                                                      S_ISLNK(st.st_mode));
        entradas.push_back(std::move(en));
    }
    closedir(d);
    return true;
}

namespace {
char Pliega(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// On a mismatch the last '*' takes one more character and matching resumes after it. For "*ab" on
// "aab", 'b' fails against the second 'a', so the star takes the first 'a' and "ab" then matches
// the rest.
bool Coincide_Desde(const char* p, const char* n) {
    // Iterative matching with one back-track point: linear for every pattern.
    const char* estrella = nullptr;
    const char* tras = nullptr;
    while (*n) {
        if (*p == '*') {
            estrella = p++;
            tras = n;
        } else if (*p == '?' || (*p && Pliega(*p) == Pliega(*n))) {
            ++p;
            ++n;
        } else if (estrella) {
            p = estrella + 1;
            n = ++tras;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}
}  // namespace

bool Coincide_Patron(const char* patron, const char* nombre) {
    patron = patron ? patron : "";
    nombre = nombre ? nombre : "";
    if (Coincide_Desde(patron, nombre)) return true;
    size_t n = std::strlen(patron);
    // "*.*" on "README" fails at first for want of a dot; cut to "*", it matches. A name with a
    // dot anywhere does not get this second try.
    if (n >= 2 && patron[n - 1] == '*' && patron[n - 2] == '.' && !std::strchr(nombre, '.')) {
        std::string sin(patron, n - 2);
        return Coincide_Desde(sin.c_str(), nombre);
    }
    return false;
}

bool Crea_Temporal(const char* carpeta, const char* prefijo, const char* sufijo, std::string& nombre) {
    std::string r = Ruta_Sistema(carpeta);
    if (r.empty()) r = ".";
    if (r.back() != '/') r += '/';
    std::string s(sufijo ? sufijo : "");
    // The six X must stand right before the suffix, whose length is passed on so that the call can
    // find them.
    std::string plantilla = r + (prefijo ? prefijo : "") + "XXXXXX" + s;
    std::vector<char> b(plantilla.begin(), plantilla.end());
    b.push_back(0);
    // mkstemps picks the six characters at random and creates with O_EXCL, retrying on a clash.
    int fd = ::mkostemps(b.data(), static_cast<int>(s.size()), O_CLOEXEC);
    if (fd < 0) return Falla();
    ::close(fd);
    // The call has overwritten the X in the buffer; the result is the host path with its folder,
    // not just the leaf.
    nombre = b.data();
    return true;
}

bool Crea_Carpeta_Temporal(const char* carpeta, const char* prefijo, std::string& nombre) {
    std::string r = Ruta_Sistema(carpeta);
    if (r.empty()) r = ".";
    if (r.back() != '/') r += '/';
    std::string plantilla = r + (prefijo ? prefijo : "") + "XXXXXX";
    std::vector<char> b(plantilla.begin(), plantilla.end());
    b.push_back(0);
    // mkdtemp needs the six X at the very end, which is why this variant takes no suffix.
    if (!::mkdtemp(b.data())) return Falla();
    nombre = b.data();
    return true;
}

std::string Carpeta_Programa() {
    std::lock_guard<std::mutex> g(g_mtx_programa);
    if (g_programa.empty()) {
        char buf[4096];
        // readlink does not terminate the text, so one byte is kept free for the zero written
        // below.
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) {
            buf[n] = 0;
            std::string p(buf);
            size_t barra = p.find_last_of('/');
            g_programa = barra == std::string::npos ? "." : p.substr(0, barra);
        } else {
            g_programa = ".";
        }
    }
    return g_programa;
}

// A null or empty folder undoes the setting: the next Carpeta_Programa finds g_programa empty and
// looks up the executable again.
void Set_Carpeta_Programa(const char* carpeta) {
    std::lock_guard<std::mutex> g(g_mtx_programa);
    std::string p(carpeta ? carpeta : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    g_programa = p;
}

bool Set_Solo_Propietario(const char* nombre) {
    if (::chmod(Ruta_Sistema(nombre).c_str(), 0600) != 0) return Falla();
    return true;
}

int Ultimo_Error() { return t_error; }

std::string Texto_Error(int codigo) { return std::strerror(codigo); }

}  // namespace plat
