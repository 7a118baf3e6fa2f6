// The live-tracking service client (the JHW service), written as a GPS protocol so that the
// real-time thread and the operation runner drive it like a receiver: it logs in, polls the
// service for the positions, messages and alarms of the other participants and hands them over
// as one fix record each. "Quorv-Friends" reads the user's friends, "Quorv-Broadcast" a channel.
//
// The session id never rides in an address: the polls and error reports are form POSTs, and the
// logs show it masked.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "comms/gps/protocolo.h"

class TClienteHTTP;
class TRegistra;

// The message of a service error code ("Unknown error: " and the code for one the table lacks).
DString Texto_Error_JHW(int codigo);
// The text with the session id's values ("sid=", "SESSION_ID=") and the id itself masked.
DString Enmascara_Sesion_JHW(const char* texto, const char* sesion);
// The interaction log "regInterMLP.log" (made on first use; it rotates as every log does).
TRegistra& Registro_Interaccion_JHW();
// Frees the interaction log (the engine's end).
void Libera_Registro_Interaccion_JHW();

class TProtocolo_JHW : public TProtocolo {
  public:
    // One request to the service: a GET when `campos` is null, else a form POST of the fields.
    // The answer is capped; false with the transport's text.
    using TTransporte = std::function<bool(const char* url, const char* campos, DString& respuesta,
                                           DString& error, TContextoComm& ctx)>;

    TProtocolo_JHW();
    ~TProtocolo_JHW() override;

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    void Recibe_Tracks(TContextoComm&, IListaTracksGPS&, TPuertoCom&, bool, int) override {}
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int comprobar, TErrorPr& error,
                               TContextoComm& ctx) override;
    // Sending is the position sender's work: this throws, not retryable.
    bool Envia_Punto(TPuertoCom&, const TDatosGPSActual&) override;
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    bool Usa_Puerto_Serie() override { return false; }
    bool Aparece_En_Lista() override { return false; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Requiere_Comprobacion() override { return false; }
    bool Reservada_D() override { return true; }
    // The query of the login request, the user name URL-encoded.
    virtual DString Peticion_Login();

    // "X611=" and the name, or none for an empty name.
    void Pon_Canal(const char* nombre);
    // Splits a record ("PRMLP:" and one letter skipped with the flag, else one character) at its
    // first "=" into a number and a value; false when it has no "=" or no number.
    static bool Lee_Campo_PRMLP(const char* texto, int& numero, DString& valor, bool prefijo);

    bool Login(DString& error, TContextoComm& ctx);
    // One request with up to three tries; the answer's words (split at "&", CR and LF) go out.
    // After a 420 answered in time the session is renewed and no words are given.
    bool Consulta(const char* url, const char* campos, DString& respuesta, std::vector<DString>& palabras,
                  TContextoComm& ctx, DString& error);
    bool Interpreta(const std::vector<DString>& palabras, TListaDatosGPS& salida, DString& error);
    bool Pide_Estado(TListaDatosGPS& salida, TContextoComm& ctx, DString& error);
    bool Pide_Posiciones(TListaDatosGPS& salida, TContextoComm& ctx, DString& error, int64_t desde = -1,
                         int64_t hasta = 0, const char* imei = nullptr, bool fijo = false);
    void Informa_Error(const char* url, const char* error, int largo, TContextoComm& ctx);

    // Tests and fuzzers put their own transport in place of the HTTP client (null: the client).
    void Pon_Transporte(TTransporte t) { transporte_ = std::move(t); }

    bool Con_Sesion() const { return !sesion_.IsEmpty(); }
    const DString& Canal() const { return canal_; }
    int32_t Tiempo_Servidor() const { return tiempo_servidor_; }
    int32_t Intervalo_Sondeo() const { return intervalo_; }
    int32_t Valor_U() const { return valor_u_; }

  protected:
    TProtocolo_JHW(const char* nombre, const char* codigo);
    bool Peticion(const char* url, const char* campos, DString& respuesta, DString& error,
                  TContextoComm& ctx);
    // The fields of a poll: "sid=" and the encoded session id first.
    DString Campo_Sesion() const;
    void Anota_Interaccion(const char* nombre, const char* url, const char* campos, const char* respuesta);
    void Anota_Fallo(int codigo, const char* url, const char* respuesta, const char* descripcion);

    DString canal_;
    DString sesion_;
    std::unique_ptr<TClienteHTTP> cliente_;
    int32_t tiempo_servidor_ = 0;
    TTempsUTC ultimo_sondeo_;
    int32_t intervalo_ = 30;
    int32_t intervalo_min_ = 30;
    int32_t valor_u_ = 0;
    TTempsUTC ultimo_login_;
    TTransporte transporte_;
};

class TProtocolo_JHW_Broadcast : public TProtocolo_JHW {
  public:
    TProtocolo_JHW_Broadcast();
    // The friends' reading, then records older than an hour go, except texts and messages of a
    // name that still has a current record.
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int comprobar, TErrorPr& error,
                               TContextoComm& ctx) override;
    DString Peticion_Login() override;
};
