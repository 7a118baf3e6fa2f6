// TSocketCliente: a blocking TCP client (resolve, connect, send, receive once or until the peer
// closes) for the HTTP client's own requests and the tracking services' frames.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/strings/dstring.h"

class TSocketCliente {
  public:
    // What RecibeTodo gathers at most: a peer that sends more is refused.
    static constexpr int kMaxRecibeTodo = 16 * 1024 * 1024;
    static constexpr int kTimeoutDefecto = 30000;

    TSocketCliente() = default;
    ~TSocketCliente();
    TSocketCliente(const TSocketCliente&) = delete;
    TSocketCliente& operator=(const TSocketCliente&) = delete;

    // Nothing to start on this system; kept for the callers that ask.
    static bool Inicia_WinSock(DString* error);
    bool Conecta(DString* error);
    // Sends every byte of the buffer.
    bool Envia(const void* datos, int n, DString* error);
    // One receive of at most `n` bytes into the buffer (grown to n + 3); `n` becomes the count,
    // 0 when the peer has closed. The caller terminates the buffer at the count.
    bool Recibe(DString& buffer, int& n, DString* error);
    // Receives until the peer closes, appending to the text; a peer that sends more than `maximo`
    // bytes is refused.
    bool RecibeTodo(DString& texto, int& total, DString* error, int maximo = kMaxRecibeTodo);
    void Cierra();

    bool Abierto() const { return abierto_; }
    // Milliseconds each wait may last; -1 means 30 s.
    int Timeout_ms() const { return timeout > 0 ? timeout : kTimeoutDefecto; }

    DString host;
    int32_t port = 0;
    int32_t timeout = -1;
    // While set, a receive gives 0 bytes at once.
    bool finished = false;
    // When given, every wait ends soon after the flag is set ("Error: cancelled").
    const std::atomic<bool>* cancelar = nullptr;

  private:
    int fd_ = -1;
    bool abierto_ = false;
};
