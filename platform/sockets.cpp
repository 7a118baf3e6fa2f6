#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

bool Espera(int fd, short eventos, int timeout_ms, TResultadoSocket& r) {
    pollfd p{fd, eventos, 0};
    for (;;) {
        int k = ::poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
        if (k > 0) return true;
        if (k == 0) {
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
bool Conecta_Direccion(int fd, const sockaddr* a, socklen_t len, int timeout_ms, TResultadoSocket& r) {
    int fl = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, fl | O_NONBLOCK);
    int k = ::connect(fd, a, len);
    if (k != 0 && errno != EINPROGRESS) {
        r.codigo = SOCKET_NO_CONECTA;
        r.error_sistema = errno;
        return false;
    }
    if (k != 0) {
        if (!Espera(fd, POLLOUT, timeout_ms, r)) {
            if (r.codigo != SOCKET_TIMEOUT) r.codigo = SOCKET_NO_CONECTA;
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

int Socket_Conecta(const char* host, int puerto, int timeout_ms, TResultadoSocket& r) {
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
        if (Conecta_Direccion(fd, a->ai_addr, a->ai_addrlen, timeout_ms, r)) break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(lista);
    if (fd >= 0) r = TResultadoSocket();
    return fd;
}

bool Socket_Envia(int fd, const void* datos, int n, int timeout_ms, TResultadoSocket& r) {
    r = TResultadoSocket();
    const char* p = static_cast<const char*>(datos);
    while (n > 0) {
        if (!Espera(fd, POLLOUT, timeout_ms, r)) return false;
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

int Socket_Recibe(int fd, void* buffer, int n, int timeout_ms, TResultadoSocket& r) {
    r = TResultadoSocket();
    if (n <= 0) return 0;
    for (;;) {
        if (!Espera(fd, POLLIN, timeout_ms, r)) return -1;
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
