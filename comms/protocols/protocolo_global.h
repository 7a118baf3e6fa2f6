// The auto-detect protocol: finds out on connecting which protocol the receiver speaks, trying its
// candidates at their default rates, and forwards every operation to the one found. The found
// candidate's index lives in the connection's port, so one object serves several connections.
#pragma once
#include <mutex>
#include <vector>

#include "comms/gps/protocolo.h"

class TProtocoloGlobal : public TProtocolo {
  public:
    TProtocoloGlobal();

    // The candidates of an operation code and port number, as indexes into the one set made at
    // construction: NMEA, SiRF, and Garmin on port 0 for code 14; Garmin, MLR and Magellan for any
    // other code.
    static std::vector<int> Candidatos(int operacion, int puerto);
    TProtocolo* Candidato(int i) const {
        return candidatos_.Hay_Elem(i) ? const_cast<TProtocolo*>(candidatos_.Elem(i)) : nullptr;
    }

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    void Desconecta() override {}
    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool flag, int operacion,
                    TErrorPr& error) override;
    void Recibe_Tracks(TContextoComm& c, IListaTracksGPS& t, TPuertoCom& p, bool f, int i) override;
    void Envia_Balizas(TContextoComm& c, IListaBalizasGPS& b, TPuertoCom& p) override;
    void Envia_Track(TContextoComm& c, IListaTracksGPS& t, TPuertoCom& p) override;
    void Recibe_Balizas(TContextoComm& c, IListaBalizasGPS& b, TPuertoCom& p) override;
    void Envia_Ruta(TContextoComm& c, IRutaGPS& r, TPuertoCom& p) override;
    void Recibe_Rutas(TContextoComm& c, IListaRutasGPS& r, TPuertoCom& p) override;
    bool Pregunta_Datos_Actual(TListaDatosGPS& l, TPuertoCom& port, int x, TErrorPr& error,
                               TContextoComm& ctx) override;
    void Apaga_GPS(TPuertoCom& p) override;
    void Borra_Tracks(TPuertoCom& p) override;
    void Borra_Balizas(TPuertoCom&) override {}
    void Borra_Rutas(TPuertoCom&) override {}
    void Envia_Baliza(TPuertoCom& p, const DString& n, const TPuntoCoord& c) override;
    bool Envia_Punto(TPuertoCom& port, const TDatosGPSActual& fijo) override;
    void Opciones_Conexion(bool& a, bool& b) override {
        a = false;
        b = true;
    }
    int Baudios_Defecto(TPuertoCom* port, int operacion) override;
    bool Usa_Puerto_Serie() override { return true; }
    bool Admite_Info_GPS(TPuertoCom*, int) override { return true; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Tracks(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Track(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Rutas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Rutas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom* port, int operacion) override;
    bool Admite_Apagar_GPS(TPuertoCom* port, int operacion) override;
    bool Requiere_Comprobacion() override { return true; }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    bool Reservada_D() override { return false; }
    bool Texto_Tipo_Datos(TPuertoCom* port, int operacion, DString& t) override;
    void Nombre(DString& s) override;
    void Codigo(DString& s) override;
    // The own code: "Auto" until a detection succeeds, then the short code of the last one found.
    void Codigo_Protocolo(DString& s) override;
    bool Admite_USB() override { return false; }
    int Max_Elementos() override { return -1; }

  private:
    // The candidate found for the port (its own candidate list), or null.
    TProtocolo* Detectado(TPuertoCom* port) const;
    TProtocolo& Detectado_O_Falla(TPuertoCom& port) const;

    // NMEA, SiRF, Garmin, MLR, Magellan.
    VectorP<TProtocolo> candidatos_;
    mutable std::mutex mtx_;
    DString codigo_propio_;
    TProtocolo* ultimo_ = nullptr;
};
