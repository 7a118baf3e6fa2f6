// The broadcast channels: the live position-sharing service's public channels, whose participants
// the map follows. The command is a toggle: it stops the broadcast source (real-time source 2) when
// it runs; otherwise it fetches the channel list, lets the user pick a channel with the host's
// choice dialog (pending code 48) and starts source 2 on port entry 2, configured for the
// broadcast protocol. The reader of the list is pure, for the fuzz target and the tests.
#pragma once
#include <functional>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TVisorOnline;
struct TDialogoPendiente;
struct TRespuestaDialogo;

constexpr int kDialogoCanales = 48;
// The real-time source kind of the broadcast and its port entry.
constexpr int kFuenteBroadcast = 2;
constexpr const char* kProtocoloBroadcast = "Quorv-Broadcast";
// How far the device clock may be from the server's, in seconds.
constexpr double kDesfaseCanales = 600.0;
constexpr const char* kErrorCanales = "Error downloading index chanels from Internet.";

// Reads a channel list answer (UTF-8) against the device's UTC time (seconds since 1970). A line
// without an identifier and a name, or whose identifier holds a "," (which would shift the pending
// record), is left out of both lists. False with the error text.
bool Lee_Lista_Canales(const DString& respuesta, double ahora, Vector<DString>& nombres, Vector<DString>& ids,
                       DString& error);
// The pending record of the choice: the count, ",", -1, ",", then every identifier and ",".
DString Registro_Canales(const Vector<DString>& ids);
// The identifier of a choice in the pending record; false outside the channels.
bool Canal_Elegido(const DString& registro, int indice, DString& id);

// The channel the catalogue's broadcast protocol polls (nothing without a catalogue; the choice
// is made while the broadcast source is stopped, so the protocol's thread is not reading it), and
// its parameter: "X611=" and the identifier, empty for none.
void Set_Canal_Broadcast(const DString& id);
DString Parametro_Canal_Broadcast();

class TCanalesBroadcast {
  public:
    // Registers the answer of the choice with the viewer's host callbacks.
    explicit TCanalesBroadcast(TVisorOnline& visor);
    ~TCanalesBroadcast();
    TCanalesBroadcast(const TCanalesBroadcast&) = delete;
    TCanalesBroadcast& operator=(const TCanalesBroadcast&) = delete;

    // The toggle command; nothing without the host's choice dialog.
    void Comanda_Broadcast();
    bool Descarga_Canales_Broadcast(Vector<DString>& nombres, Vector<DString>& ids, DString& error);
    // The answer to the choice, with the pending record it was made from.
    void Elige_Canal_Broadcast(int indice, const DString& registro);
    // Starts the broadcast source when it is stopped and stops it when it runs.
    void Conmuta_Broadcast();

    // The device's UTC time in seconds since 1970 (the program's clock); tests replace it.
    std::function<double()> Reloj;

  private:
    static void Continua(void* contexto, const TDialogoPendiente& p, const TRespuestaDialogo& r);
    TVisorOnline& visor_;
};
