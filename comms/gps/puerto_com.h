// Serial ports of the GPS protocols. TRscombase wraps one port "COMn:" (a termios device found by
// the settings section "LinuxSerial", then ZELNOR_COM<n>, then the devices present), with the two
// pseudo ports "none" and the text-fed port; TPuertoCom adds the receive buffer, the connection's
// settings, the per-connection NMEA reading state and the auxiliary ports. TPuertoBuffer serves a
// byte buffer instead of a device.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/dstring.h"
#include "comms/gps/error_pr.h"
#include "platform/puerto_serie.h"
#include "settings/config/config_puertos.h"

constexpr int kPuertoNinguno = -100;
constexpr int kPuertoTexto = -104;   // the text-fed port
constexpr int kPuertoBuffer = -106;  // a byte buffer (TPuertoBuffer)

// The receive buffer keeps at most this many bytes (the oldest go first).
constexpr size_t kMaxBufferRx = 64 * 1024;
// The longest a close waits for the driver to send what was written (a full queue at a slow rate).
constexpr int kEsperaSalidaCierre = 5000;

// Fixed pauses of the ports and protocols (reopening, pacing of uploads) are multiplied by this
// factor; tests make it small.
void Set_Escala_Pausas(double factor);
int Escala_Pausa(int ms);
void Pausa_Comm(int ms);

class TXErrorRScom {
  public:
    TXErrorRScom(int codigo, const char* texto = "", int error_sistema = 0)
        : codigo(codigo), texto(texto ? texto : ""), error_sistema(error_sistema) {}
    // The code's text, a blank and the text when there is one, " lasterror= " and the number.
    DString Mensaje() const;

    int codigo;
    DString texto;
    int error_sistema;
};

// The NMEA reading state of one connection.
struct TEstadoLecturaNMEA {
    bool sin_posicion = true;   // no GGA, RMC or GGAM fix yet: GLL is used
    bool posicion_wpl = false;  // WPL sentences count as positions
    double profundidad = -1.0;  // the last DBT depth
    DString ultimo_tipo;
    DString acumulador_satelites;
};

class TRscombase {
  public:
    TRscombase() = default;
    virtual ~TRscombase();
    TRscombase(const TRscombase&) = delete;
    TRscombase& operator=(const TRscombase&) = delete;

    virtual void Configura_Buffers() {}
    virtual void Texto_Envio(std::string& t, const char* bytes, int n) const;
    // True when no byte can come any more (a buffer port read to its end); a line never is.
    virtual bool Agotado() const { return false; }

    bool Conecta(int indice, int baudios, bool lanza);
    bool Abre_Puerto(int indice, bool lanza);
    void Pon_Baudios(int baudios);
    void Pon_TimeOuts(bool verifica);
    void Pon_Intervalo_RX(int ms);
    void SetTimeOuts_RX(int ms);
    void Purga(bool verifica);
    bool Escribe(const char* bytes, int n, bool lanza);
    // Bytes read (the out text holds them), or -1 after a failed read call.
    int Lee(int ms, std::string& salida, int maximo, bool lanza);
    void Funcion_Linea(int funcion);
    void Cierra();
    void Reabre();
    bool Abierto() const;
    bool Es_Pseudo() const { return indice < 0; }

    // The single text the text-fed port delivers.
    static void Pon_Texto_Virtual(const char* texto);
    static void Borra_Texto_Virtual();
    // The device behind "COMn:" (index n - 1); empty when none is known.
    static std::string Dispositivo(int indice);

    int llamadas_lectura = 0;
    // The NMEA sentences taken from this port and handled to the end: each counts when the reader
    // comes back for the next, so the fix it gave and everything that fix set off are done by then.
    std::atomic<uint32_t> sentencias_tratadas{0};
    bool sentencia_en_curso = false;
    std::string buffer_rx;  // bytes after the last complete line, kept by the protocols
    int indice = kPuertoNinguno;
    int baudios = 0;
    int tam_lectura = 25500;
    int timeouts[5] = {0, 0, 0, 0, 1000};  // interval, read mult., read const., write mult., write const.
    int intervalo_rx = 40;

    // Appends to the receive buffer, dropping the oldest bytes beyond kMaxBufferRx.
    void Anyade_Rx(const char* bytes, size_t n);

  protected:
    virtual bool Llamada_Abre(int indice, int& error);
    // One read call: waits at most ms for the first byte, then takes bytes while they come within
    // the read interval, up to n.
    virtual int Llamada_Lee(char* destino, int n, int ms, int& error);
    virtual bool Llamada_Escribe(const char* bytes, int n, int& error);
    virtual bool Llamada_Purga(int colas);
    virtual bool Llamada_Espera_Salida(int ms);
    virtual void Llamada_Cierra();
    virtual bool Llamada_Linea(int funcion);
    virtual void Espera(int ms);
    bool abierto_ = false;

  private:
    void Verifica_Llamada(bool ok, const char* nombre);
    plat::TPuertoSerie serie_;
};

// What a protocol keeps for one connection (its receiver's capabilities and the like), owned by
// the port so that two connections never share it.
struct TEstadoProtocolo {
    virtual ~TEstadoProtocolo() = default;
};

class TPuertoCom : public TRscombase {
  public:
    TPuertoCom() : config(nullptr) {}
    ~TPuertoCom() override;

    // Opens the main port and the auxiliary ports the settings name. A serial failure becomes a
    // thrown TErrorPr (retryable).
    bool Conecta(int baudios, int indice, int baudios_transferencia, TErrorPr& error,
                 const TConfigPuerto& ajustes);
    bool Reabre_Baudios(int baudios, bool verifica);
    void Cierra();
    bool Es_Texto() const { return indice == kPuertoTexto; }

    int baudios_transferencia = 0;
    int protocolo_detectado = 0;
    // The auto-detect protocol's own record of this connection: its candidates (indexes into its
    // set) and the short code of the one found.
    std::vector<int> candidatos_detectados;
    DString codigo_detectado;
    DString identidad;
    int indice_pedido = kPuertoNinguno;
    TConfigPuerto config;
    TRscombase* aux_entrada = nullptr;
    TRscombase* aux_salida = nullptr;
    int* contador_sin_datos = nullptr;
    TEstadoLecturaNMEA estado_nmea;
    std::unique_ptr<TEstadoProtocolo> estado_protocolo;

  protected:
    // The auxiliary ports are made here (a buffer port makes its own kind).
    virtual TRscombase* Nuevo_Auxiliar() { return new TRscombase(); }
};

// A port over a byte buffer: each read call hands over at most `trozo` bytes at once, an exhausted
// buffer answers nothing at once, writes are kept. Nothing waits.
class TPuertoBuffer : public TPuertoCom {
  public:
    explicit TPuertoBuffer(std::string bytes = std::string(), int trozo = 1000)
        : datos_(std::move(bytes)), trozo_(trozo > 0 ? trozo : 1) {}
    void Pon_Datos(std::string bytes) {
        datos_ = std::move(bytes);
        pos_ = 0;
    }
    bool Agotado() const override { return pos_ >= datos_.size(); }
    const std::string& Escrito() const { return escrito_; }

  protected:
    bool Llamada_Abre(int indice, int& error) override;
    int Llamada_Lee(char* destino, int n, int ms, int& error) override;
    bool Llamada_Escribe(const char* bytes, int n, int& error) override;
    bool Llamada_Purga(int) override { return true; }
    bool Llamada_Espera_Salida(int) override { return true; }
    void Llamada_Cierra() override {}
    bool Llamada_Linea(int) override { return true; }
    void Espera(int) override {}

  private:
    std::string datos_;
    size_t pos_ = 0;
    int trozo_;
    std::string escrito_;
};
