/*
 * Lets later starts of the program reach the one already running, over a Unix stream socket per
 * user and instance name. Reserva, holding a lock file, either binds the socket and starts a
 * thread or finds that another process answers; Envia_Tramas_Instancia is the later start's side.
 * On the thread, Sirve accepts one connection at a time and Atiende cuts its bytes into frames,
 * calling the owner's functions from there. Libera wakes the thread through a pipe and joins it
 * before closing the descriptors it uses.
 */
#include "platform/instancia.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// A peer that takes longer than this between two reads is dropped, so that it cannot hold the
// instance's only listener.
constexpr int kEsperaPeerMs = 1000;
// Seconds one send may block on an instance that does not read, so that a second start does not
// hang with it.
constexpr int kEsperaEnvioS = 2;
// After the sixteenth frame the connection ends, even if more frames are already buffered.
constexpr int kMaxTramasConexion = 16;

// The kernel records these credentials itself, so nothing the peer sends can change them.
bool Credenciales_Sistema(int fd, uint32_t& uid) {
    ucred c{};
    socklen_t n = sizeof c;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &n) != 0) return false;
    uid = c.uid;
    return true;
}
// Replaces the check on the serving side only; Envia_Tramas_Instancia calls Credenciales_Sistema
// directly. It is atomic because the serving thread reads it while another may set it.
std::atomic<FuncionCredenciales> g_credenciales{&Credenciales_Sistema};

// Low byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void Pon32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as a plain int,
// would overflow into the sign.
uint32_t Lee32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::string Texto_Errno(const char* que, int e) {
    return std::string(que) + ": " + std::strerror(e);
}

// The socket's path for the class, or false when the class name makes no file name or too long a path.
bool Ruta_Socket(const char* clase, std::string& ruta, std::string& error) {
    // A slash would place the socket outside the folder that Carpeta_Instancias checks.
    if (!clase || !*clase || std::strchr(clase, '/')) {
        error = "Invalid window class name";
        return false;
    }
    std::string carpeta;
    if (!Carpeta_Instancias(carpeta, error)) return false;
    ruta = carpeta + "/" + clase + ".sock";
    // sun_path has 108 bytes on Linux with the final zero, so 107 characters pass and 108 do not.
    // Direccion copies size() + 1 bytes and relies on this test.
    if (ruta.size() >= sizeof(sockaddr_un::sun_path)) {
        error = "Instance socket path too long: " + ruta;
        return false;
    }
    return true;
}

sockaddr_un Direccion(const std::string& ruta) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, ruta.c_str(), ruta.size() + 1);
    return a;
}

// Connects to the socket; -1 with errno set when nobody listens.
int Conecta(const std::string& ruta) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    const sockaddr_un a = Direccion(ruta);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // close may change errno, and Reserva needs the value from connect to recognise a stale
        // socket.
        const int e = errno;
        ::close(s);
        errno = e;
        return -1;
    }
    return s;
}

}  // namespace

// Appending lets several frames share one buffer, and testing the size first leaves salida
// untouched on refusal. The field order must match Decodifica_Trama.
bool Codifica_Trama(const TTramaInstancia& t, std::string& salida) {
    if (t.datos.size() > kMaxDatosTrama) return false;
    Pon32(salida, t.tipo);
    Pon32(salida, t.mensaje);
    Pon32(salida, static_cast<uint32_t>(t.p1));
    Pon32(salida, static_cast<uint32_t>(t.p2));
    Pon32(salida, static_cast<uint32_t>(t.datos.size()));
    salida += t.datos;
    return true;
}

int Decodifica_Trama(const uint8_t* datos, size_t n, TTramaInstancia& t, size_t& usados) {
    usados = 0;
    if (n < kCabeceraTrama) return 0;
    // The length is judged as soon as the header is there, so a header announcing gigabytes is
    // refused at once instead of being waited for.
    const uint32_t longitud = Lee32(datos + 16);
    if (longitud > kMaxDatosTrama) return -1;
    // n is at least 20 here, so the subtraction cannot wrap. For a length of 3, n = 22 leaves 2
    // and asks for more; n = 23 completes the frame, and later bytes belong to the next one.
    if (n - kCabeceraTrama < longitud) return 0;
    t.tipo = Lee32(datos);
    t.mensaje = Lee32(datos + 4);
    t.p1 = static_cast<int32_t>(Lee32(datos + 8));
    t.p2 = static_cast<int32_t>(Lee32(datos + 12));
    t.datos.assign(reinterpret_cast<const char*>(datos + kCabeceraTrama), longitud);
    usados = kCabeceraTrama + longitud;
    return 1;
}

std::string Clase_Carpeta(const char* clase, const std::string& carpeta_programa) {
    std::string ruta = carpeta_programa;
    // When the path cannot be resolved, for instance because the folder does not exist, the text
    // as given is hashed. realpath allocates its result, which has to be freed.
    if (char* real = ::realpath(carpeta_programa.c_str(), nullptr)) {
        ruta = real;
        std::free(real);
    }
    while (ruta.size() > 1 && ruta.back() == '/') ruta.pop_back();
    // Each byte is XORed in before the multiplication, which wraps modulo 2^64. Two builds that
    // differ in a constant or in this order would compute different names and not find each other.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : ruta) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(clase ? clase : "") + "." + hex;
}

bool Carpeta_Instancias(std::string& carpeta, std::string& error) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is ignored. The fallback carries the uid because /tmp is shared between
    // users: uid 1000 gets /tmp/zelnor-1000.
    if (xdg && xdg[0] == '/')
        carpeta = std::string(xdg) + "/zelnor";
    else
        carpeta = "/tmp/zelnor-" + std::to_string(::geteuid());
    // EEXIST is the usual case after the first start. What exists may be anyone's, hence the
    // checks that follow.
    if (::mkdir(carpeta.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Texto_Errno(carpeta.c_str(), errno);
        return false;
    }
    // Opened without following a link, so that what is checked is what is used.
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP || errno == ENOTDIR ? carpeta + " is not a folder of its own"
                                                   : Texto_Errno(carpeta.c_str(), errno);
        return false;
    }
    struct stat st {};
    // Wrong ownership is refused, but a folder of the user's with a loose mode is repaired: 0755
    // has 055 within the mask 077 and is set to 0700.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (!ok)
        error = carpeta + " does not belong to this user";
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        error = Texto_Errno(carpeta.c_str(), errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

void Set_Credenciales_Instancia(FuncionCredenciales f) {
    g_credenciales.store(f ? f : &Credenciales_Sistema);
}

// Binding is the test for being first; when the address is taken, a trial connection tells a live
// instance from a leftover file. An object that already serves returns RESERVA_PRIMERA and keeps
// its first class and functions.
int TServidorInstancia::Reserva(const char* clase, FuncionTrama f, FuncionAviso aviso, void* dato,
                                std::string& error) {
    if (fd_ >= 0) return RESERVA_PRIMERA;
    std::string ruta;
    if (!Ruta_Socket(clase, ruta, error)) return RESERVA_ERROR;
    // Two starts at once: the second waits here until the first listens, then finds it.
    const std::string cerrojo = ruta.substr(0, ruta.size() - 5) + ".lock";
    const int fl = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fl < 0) {
        error = Texto_Errno(cerrojo.c_str(), errno);
        return RESERVA_ERROR;
    }
    ::flock(fl, LOCK_EX);
    int resultado = RESERVA_ERROR;
    int s = -1;
    // Two rounds at most: the first may remove a stale socket, the second binds the freed name.
    for (int intento = 0; intento < 2 && resultado == RESERVA_ERROR; ++intento) {
        s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) {
            error = Texto_Errno("socket", errno);
            break;
        }
        const sockaddr_un a = Direccion(ruta);
        if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
            resultado = RESERVA_PRIMERA;
            break;
        }
        const int e = errno;
        ::close(s);
        s = -1;
        if (e != EADDRINUSE) {
            error = Texto_Errno(ruta.c_str(), e);
            break;
        }
        const int c = Conecta(ruta);
        // Connecting is proof enough. The other side sees a peer that leaves without a byte, for
        // which Atiende gives no warning.
        if (c >= 0) {
            ::close(c);
            resultado = RESERVA_OTRA;
            break;
        }
        // Nobody answers: a socket left by an instance that ended is replaced; anything else stays.
        struct stat st {};
        // errno still comes from Conecta, as nothing was called in between. ECONNREFUSED means the
        // path exists without a listener, and lstat looks at the entry itself and not through a
        // link.
        if (errno != ECONNREFUSED || ::lstat(ruta.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
            ::unlink(ruta.c_str()) != 0) {
            error = ruta + " is in use and is not a stale socket";
            break;
        }
    }
    if (resultado == RESERVA_PRIMERA) {
        struct stat st {};
        // listen has to happen while the lock is held; otherwise a second start could be refused,
        // take this socket for a stale one and unlink it.
        if (::listen(s, 8) != 0 || ::stat(ruta.c_str(), &st) != 0 || ::pipe2(despierta_, O_CLOEXEC) != 0) {
            error = Texto_Errno(ruta.c_str(), errno);
            ::close(s);
            ::unlink(ruta.c_str());
            resultado = RESERVA_ERROR;
        } else {
            fd_ = s;
            ruta_ = ruta;
            // Lets Libera tell its own socket file from one bound later at the same path.
            inodo_ = st.st_ino;
            funcion_ = f;
            aviso_ = aviso;
            dato_ = dato;
            // Started last, because the thread reads the fields set above without a lock.
            hilo_ = std::thread(&TServidorInstancia::Sirve, this);
        }
    }
    ::close(fl);
    return resultado;
}

// A second call finds fd_ at -1 and does nothing. It must not be called from the frame or warning
// function, which run on the thread joined here.
void TServidorInstancia::Libera() {
    if (fd_ < 0) return;
    if (hilo_.joinable()) {
        // Nobody reads this byte, so the pipe stays readable and wakes the poll in Sirve as well
        // as the one in Atiende.
        const char b = 1;
        while (::write(despierta_[1], &b, 1) < 0 && errno == EINTR) {
        }
        hilo_.join();
    }
    ::close(fd_);
    fd_ = -1;
    struct stat st {};
    if (::stat(ruta_.c_str(), &st) == 0 && st.st_ino == inodo_) ::unlink(ruta_.c_str());
    for (int& p : despierta_) {
        ::close(p);
        p = -1;
    }
}

void TServidorInstancia::Sirve() {
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {despierta_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before the listener, so that a waiting connection does not delay the stop.
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        // An exception leaving the thread's function would end the whole program; caught here, it
        // costs only this connection.
        try {
            Atiende(c);
        } catch (...) {
            if (aviso_) aviso_(dato_, "Instance: exception while serving a peer");
        }
        ::close(c);
    }
}

// Frames need not match reads: one of 23 bytes may arrive as 10 and 13, or two may come together,
// so buf keeps the unfinished rest. Sirve closes c after any way out.
void TServidorInstancia::Atiende(int c) {
    uint32_t uid = 0;
    if (!g_credenciales.load()(c, uid) || uid != ::geteuid()) {
        if (aviso_) aviso_(dato_, ("Instance: peer of uid " + std::to_string(uid) + " refused").c_str());
        return;
    }
    std::string buf;
    uint8_t tmp[4096];
    int tramas = 0;
    for (;;) {
        for (;;) {
            TTramaInstancia t;
            size_t usados = 0;
            const int r =
                Decodifica_Trama(reinterpret_cast<const uint8_t*>(buf.data()), buf.size(), t, usados);
            if (r < 0) {
                if (aviso_) aviso_(dato_, "Instance: frame longer than allowed, peer dropped");
                return;
            }
            if (r == 0) break;
            // t holds its own copy of the data, so the bytes can go before the function runs.
            buf.erase(0, usados);
            if (funcion_) funcion_(dato_, t);
            if (++tramas >= kMaxTramasConexion) return;
        }
        pollfd p[2] = {{c, POLLIN, 0}, {despierta_[0], POLLIN, 0}};
        const int r = ::poll(p, 2, kEsperaPeerMs);
        if (r < 0 && errno == EINTR) continue;
        // Zero is the time-out of a silent peer. Watching the pipe here too spares Libera from
        // waiting it out.
        if (r <= 0 || p[1].revents) return;
        const ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
        if (n <= 0) {
            if (!buf.empty() && aviso_) aviso_(dato_, "Instance: incomplete frame dropped");
            return;
        }
        buf.append(reinterpret_cast<const char*>(tmp), static_cast<size_t>(n));
    }
}

// All frames are encoded before connecting, so one that is too long means nothing is sent. True
// says that the kernel took the bytes, not that the instance has handled them.
bool Envia_Tramas_Instancia(const char* clase, const std::vector<TTramaInstancia>& tramas,
                            std::string& error) {
    std::string ruta;
    if (!Ruta_Socket(clase, ruta, error)) return false;
    std::string bytes;
    for (const TTramaInstancia& t : tramas)
        if (!Codifica_Trama(t, bytes)) {
            error = "Frame data too long";
            return false;
        }
    const int s = Conecta(ruta);
    if (s < 0) {
        error = Texto_Errno(ruta.c_str(), errno);
        return false;
    }
    // The instance we talk to must be this user's, like the peers it takes.
    uint32_t uid = 0;
    bool ok = Credenciales_Sistema(s, uid) && uid == ::geteuid();
    if (!ok) error = "The instance socket is served by another user";
    const timeval tv{kEsperaEnvioS, 0};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    size_t hecho = 0;
    while (ok && hecho < bytes.size()) {
        // send may take only part, and hecho marks how far it got. MSG_NOSIGNAL turns a peer that
        // closed early into an error instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(s, bytes.data() + hecho, bytes.size() - hecho, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Texto_Errno("send", errno);
            ok = false;
        } else {
            hecho += static_cast<size_t>(n);
        }
    }
    ::close(s);
    return ok;
}

}  // namespace plat
