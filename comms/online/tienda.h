// InAppStore: the engine's client of the content store on the web server. It downloads the
// catalogue of categories and products (one tree for the whole engine), answers the store page with
// list elements and product texts, asks whether a product has a newer edition and fetches a
// product file into the folder of its kind. Every request carries its parameters enciphered with
// TwoFish under the store key in a single "par=" parameter, and every answer comes enciphered the
// same way. Without the store key (a secret setting, empty by default) the store is off.
#pragma once
#include <cstdint>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class CJSON;
class IVisorOnline;
class TElementoGPS;
class TMonitorProc;
struct TDownloadData;

// The store key: "Internet" / "Store_Key", kept enciphered by the settings store; 31 characters.
constexpr const char* kSeccionTienda = "Internet";
constexpr const char* kClaveTienda = "Store_Key";
constexpr int kLargoClaveTienda = 31;
// What is read at most of an answer of the store.
constexpr int kMaxRespuestaTienda = 16 << 20;
// The file of a background catalogue download, in the application-data folder.
constexpr const char* kFicheroTienda = "inappStore.dat";

class InAppStore {
  public:
    // Keeps the viewer only when none is kept yet.
    explicit InAppStore(IVisorOnline* visor);
    static void SetVisor(IVisorOnline* visor);

    // Frees the catalogue, then downloads and installs a new one. In the background the download
    // is queued and the answer is false at once; the catalogue arrives when it completes.
    bool DownloadProductList(DString& error, bool zona, bool fondo);
    // The elements of a category ("" or "0": the top-level categories): sub-categories first,
    // then products; false when there are none.
    bool GetProductList(const char* id_categoria, VectorP<TElementoGPS>& lista, DString& error);
    // Name, description and image of a product, and the text "name CR LF description CR LF"
    // appended; an unknown product answers true with "Product not found" and nothing changed.
    bool GetProductInfo(const char* id, DString& texto, DString& nombre, DString& texto2, DString& texto3,
                        DString& descripcion, DString& imagen, DString& error);
    // The id becomes that of the newer edition when the service names one.
    bool CheckUpgradeProduct(DString& id, DString& error);
    // Fetches one product file (store path "/documents/Maps/...", "/documents/Radars/..." or
    // "/documents/Data/...") into its folder as a slow operation; a zip is unpacked there and
    // deleted. With `cifra` the URL takes the enciphered parameters.
    bool DownloadProductFile(const char* url, const char* ruta, bool cifra, int pasos, DString& error);
    // Frees the catalogue and stops the background downloads (the engine's end).
    static void DeleteGlobals();

    // ---- the parts, for the tests and the fuzzers -------------------------------------------
    static DString GetURLParams(const char* texto, IVisorOnline* visor, bool zona);
    static bool GetDownloadDataUrl(const char* query, IVisorOnline* visor, bool zona, DString& url,
                                   DString& error);
    // The key, or false with the reason when the store is off.
    static bool Clave(DString& clave, DString& error);
    static bool Cifra(const DString& texto, DString& cifrado, DString& error);
    static bool Descifra(const DString& cifrado, DString& texto);
    // Installs a deciphered catalogue answer; false (no catalogue) when it failed or is no JSON.
    static bool DownloadProductListDataReceived(bool ok, const DString& respuesta, DString& error);
    static const CJSON* GetCategory(const char* id, const CJSON* categorias, DString& error, int nivel = 0);
    static const CJSON* GetProduct(const char* id, const CJSON* categorias, DString& error, int nivel = 0);
    // The ids of every product below the categories.
    static bool GetProductList(std::vector<DString>& ids, const CJSON* categorias, int nivel = 0);
    // The local file of a store path; false when it has no known prefix or a part of it is no bare
    // name (empty, ".", "..", a drive or a backslash).
    static bool Fichero_Local(const char* ruta, DString& fichero, DString& error);
    // Whether a catalogue is installed.
    static bool Hay_Catalogo();

    static bool FuncDownloadData(void* user, DString& error, TMonitorProc* monitor);
    static bool FuncDownloadFile(void* user, DString& error, TMonitorProc* monitor);
    static void FuncCallbackDownloadProductList(void* user, TDownloadData* peticion, DString& error, bool ok);

  private:
    static bool DownloadProductUpgrade(const char* id, DString& respuesta, DString& error);
    static bool Peticion_Cifrada(const char* query, bool zona, DString& respuesta, DString& error);
};
