#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

constexpr int kPasoCancelMs = 50;

// A clock of its own: tests may replace the engine's tick counter.
int64_t Ahora_Ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Cancelado(const std::atomic<bool>* cancelar, TResultadoSocket& r) {
    if (!cancelar || !cancelar->load()) return false;
    r.codigo = SOCKET_CANCELADO;
    r.error_sistema = ECANCELED;
    return true;
}

// Waits for the events in slices short enough to see the cancel flag.
bool Espera(int fd, short eventos, int timeout_ms, TResultadoSocket& r, const std::atomic<bool>* cancelar) {
    pollfd p{fd, eventos, 0};
    const int64_t limite = timeout_ms < 0 ? 0 : Ahora_Ms() + timeout_ms;
    for (;;) {
        if (Cancelado(cancelar, r)) return false;
        int paso = timeout_ms < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, limite - Ahora_Ms()));
        if (cancelar && (paso < 0 || paso > kPasoCancelMs)) paso = kPasoCancelMs;
        int k = ::poll(&p, 1, paso);
        if (k > 0) return true;
        if (k == 0) {
            if (timeout_ms < 0 || Ahora_Ms() < limite) continue;
            r.codigo = SOCKET_TIMEOUT;
            r.error_sistema = ETIMEDOUT;
            return false;
        }
        if (errno == EINTR) continue;
        r.codigo = SOCKET_FALLO;
        r.error_sistema = errno;
        return false;
    }
}

// Non-blocking connect bounded by the time-out, then back to blocking mode.
bool Conecta_Direccion(int fd, const sockaddr* a, socklen_t len, int timeout_ms, TResultadoSocket& r,
                       const std::atomic<bool>* cancelar) {
    int fl = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, fl | O_NONBLOCK);
    int k = ::connect(fd, a, len);
    if (k != 0 && errno != EINPROGRESS) {
        r.codigo = SOCKET_NO_CONECTA;
        r.error_sistema = errno;
        return false;
    }
    if (k != 0) {
        if (!Espera(fd, POLLOUT, timeout_ms, r, cancelar)) {
            if (r.codigo != SOCKET_TIMEOUT && r.codigo != SOCKET_CANCELADO) r.codigo = SOCKET_NO_CONECTA;
            return false;
        }
        int err = 0;
        socklen_t el = sizeof(err);
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el);
        if (err != 0) {
            r.codigo = SOCKET_NO_CONECTA;
            r.error_sistema = err;
            return false;
        }
    }
    ::fcntl(fd, F_SETFL, fl);
    return true;
}

}  // namespace

int Socket_Conecta(const char* host, int puerto, int timeout_ms, TResultadoSocket& r,
                   const std::atomic<bool>* cancelar) {
    r = TResultadoSocket();
    if (!host || !*host || puerto <= 0 || puerto > 65535) {
        r.codigo = SOCKET_NO_RESUELTO;
        r.error_sistema = EAI_NONAME;
        return -1;
    }
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    char servicio[16];
    std::snprintf(servicio, sizeof servicio, "%d", puerto);
    addrinfo* lista = nullptr;
    int g = ::getaddrinfo(host, servicio, &pista, &lista);
    if (g != 0 || !lista) {
        r.codigo = SOCKET_NO_RESUELTO;
        r.error_sistema = g;
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = lista; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            r.codigo = SOCKET_NO_CONECTA;
            r.error_sistema = errno;
            continue;
        }
        if (Conecta_Direccion(fd, a->ai_addr, a->ai_addrlen, timeout_ms, r, cancelar)) break;
        ::close(fd);
        fd = -1;
        if (r.codigo == SOCKET_CANCELADO) break;
    }
    ::freeaddrinfo(lista);
    if (fd >= 0) r = TResultadoSocket();
    return fd;
}

bool Socket_Envia(int fd, const void* datos, int n, int timeout_ms, TResultadoSocket& r,
                  const std::atomic<bool>* cancelar) {
    r = TResultadoSocket();
    const char* p = static_cast<const char*>(datos);
    while (n > 0) {
        if (!Espera(fd, POLLOUT, timeout_ms, r, cancelar)) return false;
        ssize_t k = ::send(fd, p, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (k < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            r.codigo = SOCKET_FALLO;
            r.error_sistema = errno;
            return false;
        }
        p += k;
        n -= static_cast<int>(k);
    }
    return true;
}

int Socket_Recibe(int fd, void* buffer, int n, int timeout_ms, TResultadoSocket& r,
                  const std::atomic<bool>* cancelar) {
    r = TResultadoSocket();
    if (n <= 0) return 0;
    for (;;) {
        if (!Espera(fd, POLLIN, timeout_ms, r, cancelar)) return -1;
        ssize_t k = ::recv(fd, buffer, static_cast<size_t>(n), 0);
        if (k >= 0) return static_cast<int>(k);
        if (errno == EINTR || errno == EAGAIN) continue;
        r.codigo = SOCKET_FALLO;
        r.error_sistema = errno;
        return -1;
    }
}

void Socket_Cierra(int fd) {
    if (fd < 0) return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace plat
