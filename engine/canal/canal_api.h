// TCanalAPI: the engine's end of the external-application channel. Another program leaves a short
// request in a transport and asks the main window (message 17698, first parameter 15, second the
// transport) to take it; the viewer's executor reads it here, runs it and answers here in one of
// three forms: "A|" done, "B|" and a code failed, "G|" and a text. canal_cliente.md, beside this
// file, tells the requesting side what to do.
//
// Transports 0 to 2: the request is the file "PACKETTX.DAT" of the program folder, the reply
// "PACKETRX.DAT" followed by the named event "EventQuorvAPI". Transports 3 and above: the message
// queues "QuorvApiMsgQ<t-3>_tx" (requests) and "QuorvApiMsgQ<t-3>_rx" (replies). Everything runs on
// the main window's thread.
#pragma once
#include <cstddef>

#include "base/strings/dstring.h"
#include "platform/ipc.h"

// A request is one line of at most this many bytes.
constexpr int kMaxPeticionCanal = 200;
// Waits on the queues.
constexpr unsigned kEsperaColaCanalMs = 50;

class TCanalAPI {
  public:
    TCanalAPI() = default;
    TCanalAPI(const TCanalAPI&) = delete;
    TCanalAPI& operator=(const TCanalAPI&) = delete;

    // Reads the request of the transport: true with its command (the text before the first "|")
    // and parameters (the rest) when it is well formed.
    bool Lee_Peticion(int transporte, DString& comando, DString& parametros, DString& error);
    // Delivers the reply on the transport: true when it went into the queue, or when the reply file
    // was written.
    bool Envia_Respuesta(const DString& texto, int transporte);
    bool Responde_OK(int transporte);
    bool Responde_Error(int codigo, int transporte);
    bool Responde_Datos(const DString& texto, int transporte);
    // Opens the queue pair n; true when both are open (one that opened stays open on a failure).
    bool Abre_Colas(int n, DString& error);
    void Cierra_Colas();

    // The split of the request's bytes: the text ends after them and at the first line feed, and
    // needs a "|" with something after it; the command is what comes before the first "|".
    static bool Separa_Peticion(const char* datos, size_t n, DString& comando, DString& parametros,
                                DString& error);
    // Whether the program folder may carry the file transports: the user's own, and writable by
    // nobody else (otherwise another user could plant requests or read replies).
    static bool Carpeta_Segura();

  private:
    plat::TColaMensajes readQueue;
    plat::TColaMensajes writeQueue;
};

// The engine's one channel; its queues are closed when the engine interface goes.
TCanalAPI& CanalAPI();
