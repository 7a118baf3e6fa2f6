// What the viewer's online features share: the servers' addresses, slow operations whose body
// owns what it touches, and the little they need of the map viewer, with safe defaults so that
// they run before and without the viewer object.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "base/strings/dstring.h"
#include "comms/web/dropbox.h"
#include "settings/commands/comandas.h"

class TCallbacksHost;
class TDatos_QuorvGPS;
class TMonitorProc;
struct TDatosProcesoLento;

// The most a text fetched by Descarga_URL_Texto may hold.
constexpr int64_t kMaxTextoURL = 4 * 1024 * 1024;

// The base of a server's requests: "https://" and the host, or the host as written when it names
// "http://" or "https://" itself, without a trailing "/". A request that carries a password never
// goes over plain http. False with the reason for an empty or malformed host.
bool Base_Servidor(const DString& host, bool con_password, DString& base, DString* error);

// The data server of the download lists and the track sharing ("Internet"/"Data_Host"), and the
// device and product identifiers the download requests carry ("Internet"/"Data_Device_Id",
// "Internet"/"Data_Product_Id").
DString Host_Datos();
DString Id_Dispositivo_Datos();
DString Producto_Datos();

// The body of a slow operation: what it writes into the result text is the runner's result.
using TCuerpoLento = std::function<bool(DString& resultado, TMonitorProc* monitor)>;

// The viewer's side of the online features: its host callbacks and data hub (not owned), its
// repaint request, its map catalogue scan, its web-page opening, its slow operations, the pending
// choice and the commands it hands to the user interface. The viewer object derives from it; the
// defaults ask the host to repaint, rescan the hub's catalogue, open http and https pages with the
// desktop's handler, run slow operations as they come, wait for the choice through the host
// callbacks' pending dialog and hand commands to the host's EjecutaComanda.
class TVisorOnline {
  public:
    TVisorOnline(TCallbacksHost& host, TDatos_QuorvGPS* datos) : Host(host), Datos(datos) {}
    virtual ~TVisorOnline() = default;
    TVisorOnline(const TVisorOnline&) = delete;
    TVisorOnline& operator=(const TVisorOnline&) = delete;

    virtual void Solicita_Repintado();
    virtual void Indexa_Mapas();
    virtual void Abre_Fichero_Web(const char* url);
    virtual bool Proceso_Lento(TDatosProcesoLento& datos);
    // Records that the choice dialog of the code is awaited, with the text its answer needs. By
    // default the host callbacks keep it and their answer reaches the feature's continuation; the
    // viewer keeps it in its own pending record and answers from its EndAskRadio.
    virtual void Espera_Eleccion(int codigo, const char* texto);
    virtual bool Avisa_EjecutaComanda(TComandasQuorvGPS id, const char* texto);

    // A slow operation on the worker thread whose body is kept alive by the runner, so that a user
    // who stops waiting leaves no dangling reference to the caller: the body must hold everything
    // it touches by value. The result text receives what the body writes there.
    bool Ejecuta_Lento(TCuerpoLento cuerpo, DString& resultado, const char* mensaje, const char* titulo);

    // Fetches an address into a text as a slow operation under the title; a failure goes to the
    // error text when one is given, else to a message box.
    bool Descarga_URL_Texto(const DString& url, DString& texto, const char* titulo, DString* error);

    // A message box titled with the application's name (DuvidAZI line 1); style 16 by default.
    int Mensaje(const char* texto, int estilo = 16);

    // The Dropbox connection, made by whichever feature logs in first (the track transfer, the
    // remote-data downloader) and kept for the others and for later pages; null until then.
    TClienteDropbox* Cliente_Dropbox() const { return dropbox_.get(); }
    // Takes the client (null drops the connection).
    void Pon_Cliente_Dropbox(TClienteDropbox* cliente) { dropbox_.reset(cliente); }

    TCallbacksHost& Host;
    TDatos_QuorvGPS* Datos;

  private:
    std::unique_ptr<TClienteDropbox> dropbox_;
};
