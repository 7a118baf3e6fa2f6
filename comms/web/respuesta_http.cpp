#include "comms/web/respuesta_http.h"

#include <cstring>

#include "comms/web/cliente_http.h"

void Anyade_Bytes(DString& texto, int& largo, const char* datos, int n) {
    if (n <= 0) return;
    texto.memcat(largo, datos, n);
    largo += n;
    texto.memcat(largo, "", 1);
}

namespace {
bool Falla(DString* error, const char* texto) {
    if (error) *error = texto;
    return false;
}

// The value of a header line "Name: value" of the block, trimmed; empty when absent.
DString Valor_Cabecera(const DString& cabecera, const char* nombre) {
    int n = static_cast<int>(std::strlen(nombre));
    const char* p = cabecera.c_str();
    while (*p) {
        const char* fin = std::strstr(p, "\r\n");
        int largo = fin ? static_cast<int>(fin - p) : static_cast<int>(std::strlen(p));
        if (largo > n && p[n] == ':' && Dstrncmpi(p, nombre, n) == 0) {
            DString v;
            v.strncpy(p + n + 1, largo - n - 1);
            v.Saca_EspaciosTabs_AntesDespues();
            return v;
        }
        if (!fin) break;
        p = fin + 2;
    }
    return DString();
}
}  // namespace

bool TLectorRespuestaHTTP::Entrega(const char* p, int n, DString* error) {
    if (n <= 0) return true;
    leido_ += n;
    return sink_ ? sink_(p, n, error) : true;
}

bool TLectorRespuestaHTTP::Fin_Cabecera(DString* error) {
    // Status line: "HTTP/x.y NNN reason".
    const char* c = cabecera_.c_str();
    if (std::strncmp(c, "HTTP/", 5) != 0)
        return Falla(error, "Error receiving http header: not an HTTP answer");
    estado_ = TClienteHTTP::Lee_Codigo_Estado(c);
    if (estado_ < 100 || estado_ > 999) return Falla(error, "Error receiving http header: bad status line");
    DString te = Valor_Cabecera(cabecera_, "Transfer-Encoding");
    troceado_ = te.strstrpos("CHUNKED", 0, false, true, false) >= 0;
    longitud_ = troceado_ ? -1 : TClienteHTTP::Lee_Longitud_Contenido(c);
    if (estado_ == 204 || estado_ == 304 || (estado_ >= 100 && estado_ < 200)) longitud_ = 0;
    if (troceado_) {
        estado_lectura_ = ETamanyoTrozo;
    } else if (longitud_ == 0) {
        estado_lectura_ = EFin;
    } else {
        estado_lectura_ = ECuerpo;
    }
    return true;
}

bool TLectorRespuestaHTTP::Linea_Trozo(DString* error) {
    const char* l = linea_.c_str();
    if (estado_lectura_ == ETamanyoTrozo) {
        int64_t v = 0;
        int digitos = 0;
        for (; *l; ++l, ++digitos) {
            char ch = *l;
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) break;
            if (v > (int64_t(1) << 40)) return Falla(error, "Error receiving http body: chunk too long");
            v = v * 16 + d;
        }
        if (digitos == 0 || (*l && *l != ';' && *l != ' ' && *l != '\t'))
            return Falla(error, "Error receiving http body: bad chunk size");
        resto_trozo_ = v;
        estado_lectura_ = v == 0 ? ETrailer : ETrozo;
    } else if (estado_lectura_ == EFinTrozo) {
        if (*l) return Falla(error, "Error receiving http body: bad chunk end");
        estado_lectura_ = ETamanyoTrozo;
    } else if (estado_lectura_ == ETrailer) {
        if (!*l) estado_lectura_ = EFin;
    }
    return true;
}

bool TLectorRespuestaHTTP::Anyade(const char* datos, int n, DString* error) {
    int i = 0;
    while (i < n && estado_lectura_ != EFin) {
        switch (estado_lectura_) {
            case ECabecera: {
                // Byte by byte up to the blank line, so the body's first bytes stay apart.
                char ch = datos[i++];
                if (static_cast<int>(cab_.size()) >= kMaxCabecera)
                    return Falla(error, "Error receiving http header: too long");
                if (ch == 0) return Falla(error, "Error receiving http header: not an HTTP answer");
                cab_ += ch;
                if (cab_.size() >= 4 && cab_.compare(cab_.size() - 4, 4, "\r\n\r\n") == 0) {
                    if (cab_.size() == 4) return Falla(error, "Error receiving http header");
                    cabecera_ = cab_.c_str();
                    cab_.clear();
                    if (!Fin_Cabecera(error)) return false;
                }
                break;
            }
            case ECuerpo: {
                int k = n - i;
                if (longitud_ >= 0 && k > longitud_ - leido_) k = static_cast<int>(longitud_ - leido_);
                if (!Entrega(datos + i, k, error)) return false;
                i += k;
                if (longitud_ >= 0 && leido_ >= longitud_) estado_lectura_ = EFin;
                break;
            }
            case ETrozo: {
                int k = n - i;
                if (k > resto_trozo_) k = static_cast<int>(resto_trozo_);
                if (!Entrega(datos + i, k, error)) return false;
                i += k;
                resto_trozo_ -= k;
                if (resto_trozo_ == 0) estado_lectura_ = EFinTrozo;
                break;
            }
            case ETamanyoTrozo:
            case EFinTrozo:
            case ETrailer: {
                char ch = datos[i++];
                if (ch == '\n') {
                    if (!linea_.empty() && linea_.back() == '\r') linea_.pop_back();
                    bool ok = Linea_Trozo(error);
                    linea_.clear();
                    if (!ok) return false;
                } else {
                    if (linea_.size() >= 4096 || ch == 0)
                        return Falla(error, "Error receiving http body: bad chunk line");
                    linea_ += ch;
                }
                break;
            }
            case EFin:
                break;
        }
    }
    return true;
}

bool TLectorRespuestaHTTP::Cierre(DString* error) {
    if (estado_lectura_ == ECabecera) return Falla(error, "Error receiving http header");
    if (estado_lectura_ == EFin) return true;
    if (estado_lectura_ == ECuerpo && longitud_ < 0) {
        estado_lectura_ = EFin;
        return true;
    }
    return Falla(error, "Error receiving http body: connection closed early");
}
