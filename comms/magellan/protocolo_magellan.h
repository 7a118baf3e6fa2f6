// Magellan receivers over a serial port: identification, waypoint, route and track downloads and
// uploads, deletes, and the live position as plain NMEA, with the PMGN sentences.
#pragma once
#include "comms/gps/protocolo_nmea.h"

class TBaliza;
class TRuta;

// What the Magellan and MLR protocols hand to the element model beyond the base interfaces: whole
// waypoints and routes, and the segments of a track. The element model implements these; a list
// that does not takes names and positions only (waypoints), single segments (tracks) and no routes.
class IReceptorBalizasGPS {
  public:
    virtual ~IReceptorBalizasGPS() = default;
    virtual void Anyade_Baliza_Completa(const TBaliza& b) = 0;
};
class IReceptorTracksGPS {
  public:
    virtual ~IReceptorTracksGPS() = default;
    virtual void Vacia_Track(int track) = 0;
    // The point starts a new segment when `continua` is false.
    virtual void Anyade_Punto_Tramo(int track, const TPuntoCoord& p, double tiempo, bool continua) = 0;
    // The track's name (some receivers' logs are corrected by it).
    virtual DString Nombre_Track(int) const { return DString(); }
};
class IReceptorRutasGPS {
  public:
    virtual ~IReceptorRutasGPS() = default;
    virtual void Anyade_Ruta(const TRuta& r) = 0;
    // Appends the waypoints of r to the last route taken.
    virtual void Amplia_Ultima_Ruta(const TRuta& r) = 0;
};

// A route's points as the waypoint list that its upload sends.
class TBalizasRuta : public IListaBalizasGPS {
  public:
    explicit TBalizasRuta(IRutaGPS& r) : ruta(r) {}
    int Num_Balizas() const override { return ruta.Num_Puntos(); }
    bool Baliza(int i, DString& n, TPuntoCoord& p) const override { return ruta.Punto(i, n, p); }
    IRutaGPS& ruta;
};

// The engine's shared text of the last unexpected line of a waypoint download (locked).
void Pon_Ultima_Linea_Inesperada(const char* linea);
DString Ultima_Linea_Inesperada();

class TProtocoloMagellan : public TProtocolo_Terminal {
  public:
    TProtocoloMagellan() : TProtocolo_Terminal("Magellan", '$', 500, "MAG") {}

    bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                  TErrorPr& error) override;
    bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool espera, int operacion,
                    TErrorPr& error) override;
    void Recibe_Tracks(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port, bool, int) override;
    void Envia_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Track(TContextoComm& ctx, IListaTracksGPS& tracks, TPuertoCom& port) override;
    void Recibe_Balizas(TContextoComm& ctx, IListaBalizasGPS& balizas, TPuertoCom& port) override;
    void Envia_Ruta(TContextoComm& ctx, IRutaGPS& ruta, TPuertoCom& port) override;
    void Recibe_Rutas(TContextoComm& ctx, IListaRutasGPS& rutas, TPuertoCom& port) override;
    void Borra_Tracks(TPuertoCom& port) override { Comando(port, "DELETE", "TRACK"); }
    void Borra_Balizas(TPuertoCom& port) override { Comando(port, "DELETE", "WAYPOINT"); }
    void Borra_Rutas(TPuertoCom& port) override { Comando(port, "DELETE", "ROUTE"); }
    void Envia_Baliza(TPuertoCom&, const DString&, const TPuntoCoord&) override { Error_No_Implementado(); }
    void Opciones_Conexion(bool& a, bool& b) override { a = b = false; }
    int Baudios_Defecto(TPuertoCom*, int) override { return -1; }
    int Max_Elementos() override { return -1; }
    bool Usa_Puerto_Serie() override { return true; }
    bool Admite_Info_GPS(TPuertoCom*, int) override { return true; }
    bool Admite_Tiempo_Real(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Tracks(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Track(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Borrar_Tracks(TPuertoCom*, int) override { return true; }
    bool Admite_Borrar_Balizas(TPuertoCom*, int) override { return true; }
    bool Admite_Borrar_Rutas(TPuertoCom*, int) override { return true; }
    bool Admite_Enviar_Rutas(TPuertoCom*, int) override { return true; }
    bool Admite_Recibir_Rutas(TPuertoCom*, int) override { return true; }
    bool Admite_Apagar_GPS(TPuertoCom*, int) override { return false; }
    bool Requiere_Comprobacion() override { return true; }
    void Lista_Baudios(Vector<int>& lista, int& defecto, DString& nota) override;
    bool Reservada_D() override { return false; }
    bool Admite_USB() override { return true; }

    // One PMGNCMD sentence with its command and optional argument.
    static void Comando(TPuertoCom& port, const char* orden, const char* argumento = nullptr);

  private:
    // Reads and splits one line; a failure throws what the reader reported.
    void Lee_Mensaje(TPuertoCom& port, TMensajeNMEA& m, int silencios);
    static void Acusa(TPuertoCom& port, const TMensajeNMEA& m);
    static void Envia(TPuertoCom& port, const TMensajeNMEA& m);
    DString textos_[4];
};

// The catalogue's constructor of the protocol.
TProtocolo* Nuevo_Protocolo_Magellan();
