#include "platform/puerto_serie.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace plat {

namespace {

std::vector<std::string> Lista_Carpeta(const char* carpeta, const char* prefijo) {
    std::vector<std::string> r;
    DIR* d = opendir(carpeta);
    if (!d) return r;
    const std::string pre(prefijo);
    while (dirent* e = readdir(d)) {
        std::string n(e->d_name);
        if (n == "." || n == "..") continue;
        if (!pre.empty() && n.compare(0, pre.size(), pre) != 0) continue;
        r.push_back(std::string(carpeta) + "/" + n);
    }
    closedir(d);
    std::sort(r.begin(), r.end());
    return r;
}

speed_t Velocidad(int baudios) {
    switch (baudios) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        default: return B4800;
    }
}

}  // namespace

bool Es_Dispositivo_Caracteres(const std::string& ruta) {
    struct stat st;
    return stat(ruta.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::vector<std::string> Descubre_Puertos_Serie() {
    std::vector<std::string> r;
    std::vector<std::string> reales;  // resolved targets already listed
    auto anyade = [&](const std::string& p) {
        if (!Es_Dispositivo_Caracteres(p)) return;
        char buf[4096];
        std::string real = realpath(p.c_str(), buf) ? std::string(buf) : p;
        if (std::find(reales.begin(), reales.end(), real) != reales.end()) return;
        reales.push_back(real);
        r.push_back(p);
    };
    for (const auto& p : Lista_Carpeta("/dev/serial/by-id", "")) anyade(p);
    for (const auto& p : Lista_Carpeta("/dev", "ttyUSB")) anyade(p);
    for (const auto& p : Lista_Carpeta("/dev", "ttyACM")) anyade(p);
    return r;
}

bool TPuertoSerie::Abre(const std::string& ruta, int& error) {
    error = 0;
    if (fd_ >= 0) {
        error = EBUSY;
        return false;
    }
    if (!Es_Dispositivo_Caracteres(ruta)) {
        error = ENODEV;
        return false;
    }
    int fd = ::open(ruta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // Not shared: a second opener of the same device is refused. A device without exclusive mode
    // (ENOTTY, EINVAL) still works; any other refusal is the open's failure.
    if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
        error = errno;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool TPuertoSerie::Pon_Baudios(int baudios) {
    if (fd_ < 0) return false;
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, Velocidad(baudios));
    cfsetospeed(&t, Velocidad(baudios));
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

int TPuertoSerie::Lee(char* destino, int n, int ms, int& error) {
    error = 0;
    if (fd_ < 0) {
        error = EBADF;
        return -1;
    }
    if (n <= 0) n = 0;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, ms < 0 ? 0 : ms);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        error = errno;
        return -1;
    }
    if (r == 0) return 0;
    if (n == 0) return 0;
    ssize_t k;
    do {
        k = ::read(fd_, destino, static_cast<size_t>(n));
    } while (k < 0 && errno == EINTR);
    if (k < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        // A pty whose other side is gone reports EIO: there is nothing to read, not a fault.
        if (errno == EIO) return 0;
        error = errno;
        return -1;
    }
    return static_cast<int>(k);
}

bool TPuertoSerie::Escribe(const char* bytes, int n, int& error) {
    error = 0;
    if (fd_ < 0) {
        error = EBADF;
        return false;
    }
    int hecho = 0;
    while (hecho < n) {
        ssize_t k = ::write(fd_, bytes + hecho, static_cast<size_t>(n - hecho));
        if (k < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd_, POLLOUT, 0};
                if (poll(&p, 1, 1000) <= 0) {
                    error = errno ? errno : ETIMEDOUT;
                    return false;
                }
                continue;
            }
            error = errno;
            return false;
        }
        hecho += static_cast<int>(k);
    }
    return true;
}

bool TPuertoSerie::Purga(int colas) {
    if (fd_ < 0) return false;
    int q = (colas & 1) && (colas & 2) ? TCIOFLUSH : (colas & 1) ? TCOFLUSH : TCIFLUSH;
    return tcflush(fd_, q) == 0;
}

bool TPuertoSerie::Espera_Salida(int ms) {
    if (fd_ < 0) return true;
    for (int t = 0;; t += 10) {
        int pendientes = 0;
        // A device that cannot tell holds nothing back.
        if (ioctl(fd_, TIOCOUTQ, &pendientes) != 0 || pendientes <= 0) return true;
        if (t >= ms) return false;
        poll(nullptr, 0, 10);
    }
}

bool TPuertoSerie::Funcion_Linea(int funcion) {
    if (fd_ < 0) return false;
    int bits = (funcion == kPonDTR || funcion == kQuitaDTR) ? TIOCM_DTR : TIOCM_RTS;
    bool pon = funcion == kPonDTR || funcion == kPonRTS;
    if (ioctl(fd_, pon ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    // Pseudo-terminals have no modem lines.
    return errno == ENOTTY || errno == EINVAL || errno == ENOTSUP || errno == EIO;
}

void TPuertoSerie::Cierra() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace plat
