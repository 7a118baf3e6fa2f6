// The reader of an HTTP answer that arrives in pieces on a raw socket: the header up to its blank
// line (at most 64 KiB), the status line checked, then the body by its length, in chunks, or up to
// the peer's close. Body bytes go to the sink as they are decoded.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "base/strings/dstring.h"

class TLectorRespuestaHTTP {
  public:
    static constexpr int kMaxCabecera = 64 * 1024;

    // The sink returns false to stop the reading (its own failure text goes in the error).
    explicit TLectorRespuestaHTTP(std::function<bool(const char* datos, int n, DString* error)> sink)
        : sink_(std::move(sink)) {}

    // Takes the next received bytes; false on a malformed answer, with the reason.
    bool Anyade(const char* datos, int n, DString* error);
    // The peer has closed: true when that ends a complete answer.
    bool Cierre(DString* error);

    bool Cabecera_Completa() const { return estado_lectura_ != ECabecera; }
    // The body is complete (by its length or its last chunk); more bytes are not read.
    bool Completa() const { return estado_lectura_ == EFin; }
    int Estado() const { return estado_; }
    const DString& Cabecera() const { return cabecera_; }
    int64_t Longitud() const { return longitud_; }
    int64_t Cuerpo_Leido() const { return leido_; }

  private:
    enum EEstado { ECabecera, ECuerpo, ETamanyoTrozo, ETrozo, EFinTrozo, ETrailer, EFin };
    bool Fin_Cabecera(DString* error);
    bool Entrega(const char* p, int n, DString* error);
    // One line of the chunk framing (without CR LF) has arrived.
    bool Linea_Trozo(DString* error);

    std::function<bool(const char*, int, DString*)> sink_;
    EEstado estado_lectura_ = ECabecera;
    DString cabecera_;  // the header block once complete
    int estado_ = 0;
    int64_t longitud_ = -1;  // -1: up to the close
    bool troceado_ = false;
    int64_t leido_ = 0;
    int64_t resto_trozo_ = 0;
    std::string cab_;
    std::string linea_;
};

// Appends n bytes at `largo`, the text's length that the caller keeps, terminates the text and
// advances `largo` (so long answers are gathered without measuring the text again).
void Anyade_Bytes(DString& texto, int& largo, const char* datos, int n);
