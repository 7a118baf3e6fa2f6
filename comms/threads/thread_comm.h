// The GPS operation runner: one operation (code, data, connection slot) from connecting the slot's
// protocol to disconnecting it, reporting through the caller's report record; and the search for
// an unconfigured receiver's port, rate and protocol.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/threads/thread_kvx.h"
#include "comms/protocols/catalogo_protocolos.h"

// A track download (codes 2 and 20). Track index: a receiver's track (0 or more), -1 all tracks
// (or the one chosen when the receiver lists them), -2 list the receiver's tracks only; the
// runner writes the resolved index back.
struct TDatosDescargaTracks {
    IListaTracksGPS* tracks = nullptr;
    uint8_t flag = 0;
    int32_t indice = -1;
};

// The auto-detection's result (code 25); port index i is the device "COM<i+1>:".
struct TResultadoAutoDetect {
    int32_t puerto = -1;
    DString protocolo;
    int32_t baudios = 0;
    uint8_t encontrado = 0;
    DString error;
};

class TThreadComm : public TThreadKVX {
  public:
    TThreadComm(TInformeComm* informe, int operacion, void* datos, int slot);
    ~TThreadComm() override;

    int Run() override;
    bool Conecta(TInfoDispositivoGPS& info);
    bool Comprueba(TProtocolo& protocolo, TPuertoCom& port, TErrorPr& error);
    // The track index of a download: a receiver's track as it is, else the choice among the
    // tracks the receiver lists (-1 when it lists none); -2 only lists them, as named empty tracks.
    int Elige_Track(TProtocolo& protocolo, int indice, IListaTracksGPS& tracks);
    void AutoDetecta_GPS(TResultadoAutoDetect& r, TInformeComm& informe);
    static void Texto_AutoDetecta(int puerto, int baudios, TInformeComm& informe);

    TPuertoCom port;

  private:
    void Trabajo(TProtocolo& protocolo, TInfoDispositivoGPS& info, bool& fallo, DString& texto);
    void Descarga_Tracks(TProtocolo& protocolo, TInfoDispositivoGPS& info, TDatosDescargaTracks& d);

    TInformeComm* informe_;
    int operacion_;
    void* datos_;
    int slot_;
};

// The title of an operation ("" and false for codes without one), without accelerator marks.
bool Titulo_Operacion_GPS(int operacion, void* datos, DString& titulo);
