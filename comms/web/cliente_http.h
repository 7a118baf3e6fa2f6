// The engine's web client: GET downloads into a text or a file, multipart uploads of one file with
// form fields, form-encoded posts, and a fallback that speaks HTTP itself over a TCP socket when
// the system's HTTP stack cannot connect. Beside it the shared data connection and the download
// request record that the slow-operation runner and the download thread execute.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "comms/web/socket_cliente.h"

class TMonitorProc;
struct TDownloadData;

// Called when a queued request has ended: user data, the request, the error text, success.
using TFuncDescargaAcabada = void (*)(void* user, TDownloadData* peticion, DString& error, bool ok);

// One HTTP download or upload request.
struct TDownloadData {
    DString url;
    DString respuesta;  // the answer text (or the error page of a file download)
    DString login;
    DString password;
    DString campos;          // form fields: name "=" value, joined by "&"
    DString campo_fichero;   // name of the file field of an upload
    DString tipo_contenido;  // content type of a file download's answer
    DString fichero;         // local file
    uint8_t descarga = 1;    // 1 download, 0 upload (with no local file: a form-encoded post)
    TFuncDescargaAcabada callback = nullptr;
    void* user = nullptr;
    // Extra request header lines, separated by CR LF (the signed authorisation of a web API).
    DString cabeceras;
};

// The shared data connection. This system is always connected and has no connection manager to
// bind, so requests go out without a connection request; a manager's two calls may be bound
// (tests bind a recording stand-in) and are then asked once for every group of clients.
class TGestorConexion {
  public:
    // 0 for success; the handle of the connection goes in the first argument.
    using FuncEstablece = int (*)(intptr_t* conexion, int timeout_ms);
    using FuncLibera = int (*)(intptr_t conexion, int cache);

    ~TGestorConexion();
    bool Establece(DString* error);
    void Libera();
    // Binds the manager's calls; nulls unbind it (and drop any reference count).
    void Enlaza(FuncEstablece establece, FuncLibera libera);
    int Referencias() const;

  private:
    int32_t referencias_ = 0;
    intptr_t conexion_ = -1;
    TCriticalSectionKVX lock_;
    FuncEstablece establece_ = nullptr;
    FuncLibera libera_ = nullptr;
};
TGestorConexion& GestorConexion();

class TClienteHTTP {
  public:
    TClienteHTTP(const char* login, const char* password, void* ventana);
    ~TClienteHTTP();
    TClienteHTTP(const TClienteHTTP&) = delete;
    TClienteHTTP& operator=(const TClienteHTTP&) = delete;

    bool Abre_Internet(DString* error);
    bool Descarga_Texto(const char* url, DString& respuesta, DString* error, TMonitorProc* monitor);
    // The file is written beside its name and put in place only after a complete 200 answer, so an
    // old file stays as it was on any failure; the answer copy receives an error answer's page.
    bool Descarga_Fichero(const char* url, const char* fichero, DString* error, TMonitorProc* monitor,
                          DString* nombre_fichero = nullptr, DString* tipo_contenido = nullptr,
                          bool sin_efecto = false, DString* copia_respuesta = nullptr);
    bool Peticion(const char* url, int modo, DString& respuesta, const char* fichero, DString* error,
                  TMonitorProc* monitor, DString* nombre_fichero, DString* tipo_contenido);
    // GET over a raw TCP socket ("http://" addresses only).
    bool Get_Socket(const char* url, bool a_fichero, DString& respuesta, const char* fichero, DString* error);
    bool Post_Multipart(const char* url, const char* fichero, const char* campos, const char* campo_fichero,
                        DString& respuesta, DString* error, TMonitorProc* monitor);
    // POST of the fields as "application/x-www-form-urlencoded" (the caller encodes the values), so
    // that passwords and session ids travel in the body and never in an address.
    bool Post_Formulario(const char* url, const char* campos, DString& respuesta, DString* error,
                         TMonitorProc* monitor);
    static bool Es_Fichero_Error(const char* fichero);

    // Readers of a header block.
    static int Lee_Codigo_Estado(const char* cabecera);
    static DString Lee_Nombre_Fichero(const char* cabecera);
    static DString Lee_Tipo_Contenido(const char* cabecera);
    static int Lee_Longitud_Contenido(const char* cabecera);
    // Scheme, host and path of an address: what a log may show of it.
    static DString URL_Para_Registro(const char* url);
    static void Actualiza_Progreso(TMonitorProc* monitor);

    // Socket path only: send the request to a proxy.
    bool useProxy = false;
    DString proxyHost;
    DString proxyPort;
    bool socketMode = false;
    // Milliseconds each wait of the socket path may last; 0 takes the data time-out setting.
    int32_t socketTimeout = 0;
    DString userAgent{"QuorvGPS"};
    // Limits of each download (GET) of content from outside, 0 for none: the bytes of the answer (of a
    // form POST's answer too) and the seconds the whole request may last. A limited download never
    // falls back to the socket path.
    int64_t maxBytes = 0;
    int32_t maxSegundos = 0;
    // Whether file downloads and uploads too end at the "Internet" "Timeout_Total" setting (60 s by default), as
    // text answers and form posts always do: for small files fetched while the user waits (map tiles).
    bool acotaFicheros = false;
    void* window = nullptr;
    const char* login;
    const char* password;
    // Extra request header lines, CR LF separated, sent with every request of this client.
    DString cabeceras;
    TSocketCliente socket;

  private:
    static void Cancela(void* cliente);
    bool sesion_ = false;
    bool tookConnection_ = false;
    std::atomic<bool> cancelado_{false};
};

// Executes one request with a fresh client.
bool Ejecuta_Peticion_HTTP(TDownloadData& peticion, DString* error, TMonitorProc* monitor);
