// Blocking TCP client sockets over POSIX, with a time-out on every wait.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace plat {

// Results of the socket operations; the system error is kept beside them.
constexpr int SOCKET_OK = 0;
constexpr int SOCKET_NO_RESUELTO = 1;  // the host name does not resolve
constexpr int SOCKET_NO_CONECTA = 2;   // every address refused or failed
constexpr int SOCKET_TIMEOUT = 3;      // no progress within the time-out
constexpr int SOCKET_FALLO = 4;        // send or receive failed
constexpr int SOCKET_CANCELADO = 5;    // the caller's cancel flag was set while waiting

struct TResultadoSocket {
    int codigo = SOCKET_OK;
    int error_sistema = 0;  // errno, or the resolver's code for SOCKET_NO_RESUELTO
};

// Every wait below also ends, within 50 ms, once the optional cancel flag is set
// (SOCKET_CANCELADO), so that a thread blocked on a stalled peer can be stopped. Name resolution
// itself is not interrupted.

// Resolves the host (name or dotted address) and connects to the first address that accepts,
// waiting at most timeout_ms for each. The descriptor, or -1.
int Socket_Conecta(const char* host, int puerto, int timeout_ms, TResultadoSocket& r,
                   const std::atomic<bool>* cancelar = nullptr);
// Sends every byte; each wait for room lasts at most timeout_ms.
bool Socket_Envia(int fd, const void* datos, int n, int timeout_ms, TResultadoSocket& r,
                  const std::atomic<bool>* cancelar = nullptr);
// One receive of at most n bytes after waiting at most timeout_ms for data: the count (0 when the
// peer has closed), or -1 with r set.
int Socket_Recibe(int fd, void* buffer, int n, int timeout_ms, TResultadoSocket& r,
                  const std::atomic<bool>* cancelar = nullptr);
// Shuts both directions down and closes.
void Socket_Cierra(int fd);

}  // namespace plat
