// Sending a file away: a track uploaded to the maker's track-sharing service, whose publish page
// then opens in the browser, and an element's file copied to the user's Dropbox, logging in first
// and handing the login to the user interface (command 545) when it fails.
#pragma once
#include <functional>
#include <memory>

#include "base/strings/dstring.h"

class TClienteDropbox;
class TElementoGPS;
class TMonitorProc;
class TVisorOnline;

// The user interface's login page, and the transfer command it runs again with the password.
constexpr int kComandaLoginServicio = 545;
constexpr int kComandaEnviaDropbox = 2619;
constexpr const char* kCampoFicheroCompartido = "nom_fitxer";

// One upload to the track-sharing service.
struct TPeticionSubida {
    DString url;
    DString campos;  // form fields, "=" and "&" joined
    DString fichero;
    DString campo_fichero = kCampoFicheroCompartido;
    DString respuesta;
    DString nombre;
    DString descripcion;
};

// The slow body of the upload: the file posted as multipart form data.
bool Sube_Fichero_Web(TPeticionSubida& peticion, DString& error, TMonitorProc* monitor);

class TComparteTrack {
  public:
    explicit TComparteTrack(TVisorOnline& visor);
    ~TComparteTrack();
    TComparteTrack(const TComparteTrack&) = delete;
    TComparteTrack& operator=(const TComparteTrack&) = delete;

    // The share command: only for a track element. The command text may give "/formats=" (types
    // joined by "|") and "/provider=", each up to a blank.
    void Comparte_Track(TElementoGPS* elemento, const char* texto);
    // The Dropbox transfer: the element's file, or the command text's "/fitx=" up to "!@"; the
    // password from "/pwd=" up to a blank, else the stored one.
    void Envia_Dropbox(TElementoGPS* elemento, const char* texto);

    // Makes the Dropbox connection; tests aim it at their own application.
    std::function<TClienteDropbox*(DString* error)> Crea_Cliente_Dropbox;
    bool Conectado_Dropbox() const;

  private:
    TVisorOnline& visor_;
};
