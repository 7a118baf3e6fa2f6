// TClienteDropbox: the Dropbox web API of version 0 over HTTPS: an access token from e-mail and
// password, the metadata of a path, downloads and uploads into the root folder. Requests are
// signed with OAuth 1.0 in an Authorization header and run as slow operations.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "comms/web/cliente_http.h"
#include "comms/web/firma_oauth.h"
#include "comms/web/json.h"

// One metadata entry; a folder entry owns its children.
struct TEntradaDropbox {
    bool thumbExists = false;
    int64_t bytes = 0;
    DString path;
    bool isDir = false;
    DString size;
    DString root;
    DString modified;
    DString hash;
    DString icon;
    DString mimeType;
    // Null when the answer has no items.
    VectorP<TEntradaDropbox>* contents = nullptr;

    TEntradaDropbox() = default;
    ~TEntradaDropbox() { delete contents; }
    TEntradaDropbox(const TEntradaDropbox&) = delete;
    TEntradaDropbox& operator=(const TEntradaDropbox&) = delete;
};

class TClienteDropbox {
  public:
    // Metadata answers nested deeper than this are refused.
    static constexpr int kMaxNivelMetadatos = 64;

    // The application's key and secret sign every request.
    TClienteDropbox(const char* clave_aplicacion, const char* secreto_aplicacion);
    ~TClienteDropbox();
    TClienteDropbox(const TClienteDropbox&) = delete;
    TClienteDropbox& operator=(const TClienteDropbox&) = delete;

    bool Obten_Token(const char* email, const char* password, DString* error);
    bool Obten_Metadatos(const char* ruta, TEntradaDropbox& entrada, DString* error);
    bool Descarga_Fichero(const char* ruta, const char* fichero, DString* error);
    // The remote name is the local file's name with extension, in the root folder.
    bool Sube_Fichero(const char* fichero, DString* error);
    // Signs, runs and parses one request.
    bool Ejecuta(TDownloadData& peticion, CJSON& raiz, const char* metodo, DString* error);

    static bool Lee_Metadatos(TEntradaDropbox& entrada, const CJSON& objeto, int nivel = 0);
    TFirmaOAuth* Firma() { return firma_; }

    // The https hosts ("Dropbox" / "Host_API" and "Host_Contenido"); no request goes out without them.
    static DString Host_API();
    static DString Host_Contenido();

  private:
    // One request, with one more attempt when the failure names a 403.
    template <class F>
    bool Con_Reintento(F&& intento, DString* error);

    TFirmaOAuth* firma_;
};
