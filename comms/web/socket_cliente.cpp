#include "comms/web/socket_cliente.h"

#include <vector>

#include "comms/web/respuesta_http.h"
#include "platform/sockets.h"

namespace {
void Pon_Error(DString* error, const char* texto) {
    if (error) *error = texto;
}
const char* Texto_Error_Recibe(const plat::TResultadoSocket& r) {
    if (r.codigo == plat::SOCKET_CANCELADO) return "Error: cancelled";
    return r.codigo == plat::SOCKET_TIMEOUT ? "Error recv: timeout" : "Error recv: SOCKET_ERROR";
}
}  // namespace

TSocketCliente::~TSocketCliente() {
    Cierra();
}

bool TSocketCliente::Inicia_WinSock(DString*) {
    return true;
}

bool TSocketCliente::Conecta(DString* error) {
    if (abierto_) {
        Pon_Error(error, "Socket Already oppened!");
        return false;
    }
    plat::TResultadoSocket r;
    int fd = plat::Socket_Conecta(host.c_str(), port, Timeout_ms(), r, cancelar);
    if (fd < 0) {
        if (error) {
            if (r.codigo == plat::SOCKET_CANCELADO) {
                *error = "Error: cancelled";
            } else if (r.codigo == plat::SOCKET_NO_RESUELTO) {
                *error = "Error: Host not found er=";
                *error << r.error_sistema;
            } else {
                *error = "Error connect: SOCKET_ERROR";
            }
        }
        return false;
    }
    fd_ = fd;
    finished = false;
    abierto_ = true;
    return true;
}

bool TSocketCliente::Envia(const void* datos, int n, DString* error) {
    if (!abierto_) {
        Pon_Error(error, "Socket Closed in send!");
        return false;
    }
    plat::TResultadoSocket r;
    if (!plat::Socket_Envia(fd_, datos, n, Timeout_ms(), r, cancelar)) {
        Cierra();
        Pon_Error(error,
                  r.codigo == plat::SOCKET_CANCELADO ? "Error: cancelled" : "Error send: SOCKET_ERROR");
        return false;
    }
    return true;
}

bool TSocketCliente::Recibe(DString& buffer, int& n, DString* error) {
    if (!abierto_) {
        Pon_Error(error, "Socket Closed in recv!");
        return false;
    }
    if (finished || n <= 0) {
        n = 0;
        return true;
    }
    buffer.Incre_A(n + 3, false);
    plat::TResultadoSocket r;
    int k = plat::Socket_Recibe(fd_, buffer.buffer(), n, Timeout_ms(), r, cancelar);
    if (k < 0) {
        n = 0;
        Pon_Error(error, Texto_Error_Recibe(r));
        return false;
    }
    n = k;
    return true;
}

bool TSocketCliente::RecibeTodo(DString& texto, int& total, DString* error, int maximo) {
    total = 0;
    if (!abierto_) {
        Pon_Error(error, "Socket Closed in RecibeTodo!");
        return false;
    }
    std::vector<char> buf(65537);
    plat::TResultadoSocket r;
    int largo = texto.strlen();
    int k = 0;
    while (!finished) {
        k = plat::Socket_Recibe(fd_, buf.data(), 65535, Timeout_ms(), r, cancelar);
        if (k < 1) break;
        if (total + k > maximo) {
            Pon_Error(error, "socket error: answer too long");
            return false;
        }
        Anyade_Bytes(texto, largo, buf.data(), k);
        total += k;
    }
    if (k < 0) {
        Pon_Error(error, Texto_Error_Recibe(r));
        return false;
    }
    if (total == 0) {
        Pon_Error(error, "socket error: buf=0");
        return false;
    }
    return true;
}

void TSocketCliente::Cierra() {
    if (abierto_) plat::Socket_Cierra(fd_);
    fd_ = -1;
    abierto_ = false;
}
