// DownloadRemoteData: the engine's client of the remote-data downloader. It keeps the provider list
// that the web server gives (plus the user's Dropbox as one more provider) and the last result list
// as JSON trees, turns them into list rows for the downloader page, gives the details of a result
// and downloads the chosen file into the data or map folder.
//
// Names from outside are only ever bare file names, result addresses only http or https, and the
// Dropbox password of a command text ("/pwd=") never shows in a log line.
#pragma once
#include <memory>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class CJSON;
class IVisorOnline;
class TElementoGPS;
struct TDownloadData;

// The provider of the user's Dropbox, added to every provider list.
constexpr const char* kProveedorDropbox = "Dropbox";

// The text with the values of "/pwd=" (up to the next blank) masked.
DString Enmascara_Pwd(const char* texto);
// The password as it travels in "/pwd=": every byte outside [A-Za-z0-9-._~/] as "%XX", so that
// blanks and the field markers arrive whole; and back (a "%XX" that is not hexadecimal, or would
// be a NUL, stays as written).
DString Codifica_Pwd(const DString& pwd);
DString Decodifica_Pwd(const DString& codificado);
// A name from outside as a bare file name: false for an empty one, ".", "..", a separator, a drive
// or a control character.
bool Es_Nombre_Simple(const char* nombre);
// Whether an address is http or https.
bool Es_URL_Web(const char* url);

class DownloadRemoteData {
  public:
    DownloadRemoteData() = default;
    // A copy shares the trees.
    DownloadRemoteData(const DownloadRemoteData&) = default;
    DownloadRemoteData& operator=(const DownloadRemoteData&) = default;

    void SetVisor(IVisorOnline* visor) { visor_ = visor; }

    bool GetDataProviders(VectorP<TElementoGPS>& lista, DString& error);
    // The provider's results, or the entries of a Dropbox folder (then the answer is false and the
    // page uses the list); the flag is set false.
    bool GetDataFromProvider(const char* proveedor, const char* detalle, VectorP<TElementoGPS>& lista,
                             bool& flag, DString& error, const char* comando);
    bool GetDataDetails(const char* proveedor, const char* resultado, DString& titulo, DString& texto,
                        DString& error);
    bool DownloadFile(const char* proveedor, const char* resultado, DString& error);
    bool GetSearchData(VectorP<TElementoGPS>& lista, DString& error);

    // ---- the parts, for the tests and the fuzzers -------------------------------------------
    // Installs a provider-list answer (a parse failure keeps only Dropbox); false when it is no JSON.
    bool Lee_Proveedores(const DString& respuesta);
    // Installs a result-list answer; false (no results) when it is no JSON.
    bool Lee_Resultados(const DString& respuesta);
    DString SetUrlParams() const;
    bool GetProviderType(const char* proveedor, bool& extra, DString& error);
    // The local file of a result, or false when its address or name may not be used.
    bool Fichero_Resultado(const char* resultado, DString& url, DString& fichero, DString& error);
    const CJSON* Proveedores() const { return proveedores_.get(); }

  private:
    bool GetResponse(TDownloadData& peticion, DString& error);
    bool DownloadDataProviders(DString& error);
    void AddExtraproviders();
    const CJSON* Resultado(const char* id) const;
    bool DownloadDataFromExtraProvider(const char* detalle, VectorP<TElementoGPS>& lista, DString& error,
                                       const char* comando);
    bool GetDataDetailsFromExtraProvider(const char* ruta, DString& titulo, DString& texto, DString& error);
    bool DownloadFileFromExtraProvider(const char* ruta, DString& error);

    std::shared_ptr<CJSON> proveedores_;
    std::shared_ptr<CJSON> resultados_;
    IVisorOnline* visor_ = nullptr;
};
