// The stream record handed to an element's LeeStream and GravaStream: the open typed file, the
// record kind and format version, and the name of the container file that holds the stream, so
// that an element can reach further members of the same container (its attachments).
#pragma once
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TFicheroKVX;

// Record kinds.
constexpr int kStreamTexto = 1;
constexpr int kStreamBinario = 2;

class TFicheroStreamElementoGPS {
  public:
    explicit TFicheroStreamElementoGPS(TFicheroKVX& f) : fichero(&f) {}
    virtual ~TFicheroStreamElementoGPS() = default;
    TFicheroStreamElementoGPS(const TFicheroStreamElementoGPS&) = delete;
    TFicheroStreamElementoGPS& operator=(const TFicheroStreamElementoGPS&) = delete;

    // A record names a file it refers to; the writers of binary element files keep a list.
    virtual void Anota_Fichero(const char*) {}

    TFicheroKVX* fichero;
    int tipo = kStreamTexto;
    int version = 0;
    DString error;
    int valor1 = 0;
    int valor2 = 0;
    TStringNomFitx nombre_fichero;
    int datum = 0;
};
