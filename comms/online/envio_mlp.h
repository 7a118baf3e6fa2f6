// The live-tracking sender: one engine-wide worker that logs in to the broadcast server with the
// device identifier and then sends the batches of own positions that the moving map hands it,
// either as binary MLP frames over TCP to the broadcast server or as a text line to the import
// path of the live-tracking service. A fatal error switches live tracking off.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "base/monitors/monitor_proc.h"
#include "base/strings/dstring.h"
#include "base/threads/event_kvx.h"
#include "base/threads/thread_kvx.h"
#include "comms/web/cliente_http.h"
#include "comms/web/socket_cliente.h"
#include "engine/hooks/servicios_movil.h"

// One position record: time since 2000, longitude, latitude (degrees x 100,000) and altitude.
using TPuntoMLP = TPosicionEnvio;

// The record type of a position report, the only one the sender builds.
constexpr int kTipoMLPPosicion = 2;
// A whole frame stays below this many bytes, so it holds at most 72 records.
constexpr int kMaxBytesTramaMLP = 1024;
constexpr int kMaxPuntosTramaMLP = (kMaxBytesTramaMLP - 11) / 14;
// What is read at most of any answer of the broadcast or live-tracking servers.
constexpr int kMaxRespuestaMLP = 1 << 20;
// Room of the sender's record buffer.
constexpr int kCapacidadBufferMLP = 1000;

// Degrees in hundred-thousandths, truncated toward zero (clamped to the 32-bit range).
int32_t Grados_a_MLP(double grados);
// The binary frame of the records: start byte, length, type, tracking id, 14 bytes per record,
// checksum and end byte, big-endian. False with the reason for no records, another type or a
// frame of 1024 bytes or more.
bool Genera_Trama_MLP(const TPuntoMLP* puntos, int n, uint32_t id, std::vector<uint8_t>& trama, int& largo,
                      int tipo, DString& error);
// The text form "dtp=" and one group per record, each followed by "|" when there are several.
bool Genera_Trama_Texto_MLP(const TPuntoMLP* puntos, int n, uint32_t id, DString& texto, int tipo);
// Reads the broadcast server's login answer: keys "ERROR", "imei", "id" and "login", split at "&",
// CR and LF. True with the tracking id for an accepted answer; false with the reason for a
// rejected one, an unreadable one or one whose "id" is not the device identifier.
bool Lee_Login_Broadcast(const char* respuesta, const char* id_maquina, uint32_t& id_seguimiento,
                         DString& motivo);

class TThreadEnvioPuntosMLP : public TThreadKVX, public IEnvioPosiciones {
  public:
    TThreadEnvioPuntosMLP();
    // Stops the worker, cancelling a blocked connect, send or receive, and waits for it to end.
    ~TThreadEnvioPuntosMLP() override;

    // Appends a batch (the oldest records go when the buffer would overflow), starts the worker
    // on first use and wakes it.
    void Envia(const TPuntoMLP* puntos, int n) override;
    // True when the intake may hand over the next batch.
    bool Listo_Para_Enviar();
    // The status text; while the worker waits, a blank and the seconds left before the next batch.
    DString GetEstado() override;
    // Asks the worker to stop and wakes it; with the wait flag waits up to a second for it.
    void Para(bool esperar);
    void Parate() override { Para(false); }
    int Run() override;
    bool Login_Broadcast();
    // Sends the records as one frame or one text line; false with the reason.
    bool genera_trama_MLP(const TPuntoMLP* puntos, int n, uint32_t id, DString& error);
    // The fatal path: live tracking off, "MLP sending err: " and the reason, the sender disabled.
    void Error_Envio(const char* motivo);

    // The engine's view of the sender.
    bool Ocupado() override { return desactivado_.load() || ocupado_.load(); }
    bool Listo() override { return Listo_Para_Enviar(); }
    DString Texto_Pendiente() override;

    bool Desactivado() const { return desactivado_.load(); }
    bool Acabado() const { return acabado_.load(); }
    uint32_t Id_Seguimiento() const { return id_seguimiento_.load(); }
    int Fallos() const { return fallos_.load(); }
    int Registros_Pendientes();

  private:
    void Pon_Estado(const DString& e);
    bool Envia_Buffer(DString& motivo);
    bool Envia_Texto(const TPuntoMLP* puntos, int n, uint32_t id, DString& error);
    bool Envia_Trama(const TPuntoMLP* puntos, int n, uint32_t id, DString& error);
    bool Es_Hilo_Propio() const;

    std::mutex mtx_;  // the buffer, the texts and the time of the last batch
    DString error_;
    DString estado_{"Off"};
    std::vector<TPuntoMLP> buffer_;
    uint64_t vaciados_ = 0;   // times the buffer was emptied to make room
    double ultimo_lote_ = 0;  // seconds since 1970 of the end of the last batch; 0 for none
    double segundos_faltan_ = 0;

    std::atomic<int32_t> fallos_{0};
    std::atomic<bool> desactivado_{false};
    std::atomic<bool> iniciado_{false};
    std::atomic<bool> acabado_{false};
    std::atomic<bool> esperando_{false};
    std::atomic<bool> ocupado_{false};
    std::atomic<bool> parar_{false};
    std::atomic<uint32_t> id_seguimiento_{0};
    std::atomic<uint32_t> hilo_{0};

    TEventKVX despertar_;
    // Cancelled by Para: it aborts the HTTP client's running request.
    TMonitorProc monitor_;
    TSocketCliente socket_;
    TClienteHTTP cliente_{"", "", nullptr};
};

// Installs the sender as the engine's live-tracking sender, and removes it again (the running one
// is stopped and deleted).
void Envio_MLP_Inicia();
void Envio_MLP_Libera();
