// The interface of every GPS source: connect, identify, transfers, the current position, orders,
// capability questions, baud rates and names. A protocol object holds no port: the port, the
// context and an error record are arguments of every operation.
#pragma once
#include <cstdint>
#include <mutex>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"
#include "comms/gps/datos_gps.h"
#include "comms/gps/error_pr.h"
#include "comms/gps/puerto_com.h"

class TBaliza;
class TRuta;
class TVolGPS;

// What the protocols hand over to and take from the element model (waypoints, tracks, routes).
// The element model implements these; the defaults hold nothing and take nothing. A list that
// also answers the whole elements (`Baliza_Completa`, `Vector_Tracks`, `Ruta_Completa`, the
// receivers below) keeps what a protocol's records carry beyond names, positions and times.
class IListaBalizasGPS {
  public:
    virtual ~IListaBalizasGPS() = default;
    virtual int Num_Balizas() const { return 0; }
    virtual bool Baliza(int, DString&, TPuntoCoord&) const { return false; }
    virtual void Anyade_Baliza(const char*, const TPuntoCoord&) {}
    virtual const TBaliza* Baliza_Completa(int) const { return nullptr; }
    // The file name of the element the waypoints belong to, without folder and extension ("" none).
    virtual DString Nombre_Fichero() const { return DString(); }
};
class IListaTracksGPS {
  public:
    virtual ~IListaTracksGPS() = default;
    virtual int Num_Tracks() const { return 0; }
    virtual int Num_Puntos(int) const { return 0; }
    // Position and UTC time (seconds since 1970) of a point.
    virtual bool Punto(int, int, TPuntoCoord&, double&) const { return false; }
    virtual void Anyade_Punto(int, const TPuntoCoord&, double) {}
    // The caller's own vector of tracks, which a download appends to; null for a list of points.
    virtual VectorP<TVolGPS>* Vector_Tracks() { return nullptr; }
};
class IRutaGPS {
  public:
    virtual ~IRutaGPS() = default;
    virtual int Num_Puntos() const { return 0; }
    virtual bool Punto(int, DString&, TPuntoCoord&) const { return false; }
    virtual TRuta* Ruta_Completa() { return nullptr; }
    virtual DString Nombre_Fichero() const { return DString(); }
};
class IListaRutasGPS {
  public:
    virtual ~IListaRutasGPS() = default;
    virtual int Num_Rutas() const { return 0; }
    virtual IRutaGPS* Ruta(int) { return nullptr; }
};

// A route's points as the waypoint list that its upload sends.
class TBalizasRuta : public IListaBalizasGPS {
  public:
    explicit TBalizasRuta(IRutaGPS& r) : ruta(r) {}
    int Num_Balizas() const override { return ruta.Num_Puntos(); }
    bool Baliza(int i, DString& n, TPuntoCoord& p) const override { return ruta.Punto(i, n, p); }
    DString Nombre_Fichero() const override { return ruta.Nombre_Fichero(); }
    IRutaGPS& ruta;
};

// Whole waypoints, track segments and routes a download hands over, besides the lists above; a
// list without them takes names and positions (waypoints), single segments (tracks) and no routes.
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

// The tracks stored in a receiver, as a receiver lists them: the position is the track's number
// unless the receiver gives one of its own.
struct TTracksDisp {
    DString nombre;
    int32_t numero = -1;
};
class TVectorTracksDisp : public VectorP<TTracksDisp> {
  public:
    TVectorTracksDisp() : VectorP<TTracksDisp>(30, 30, true) {}
    int32_t valor = 0;
};

// The receiver identity that identification fills.
struct TIdentidadGPS {
    DString producto;  // the identification text
    int32_t numero = 0;
    DString serie;
    DString usuario;
    DString informacion;  // additional information, lines separated by CR LF
};

// Throws the "not implemented" error of the operations a protocol does not offer.
[[noreturn]] void Error_No_Implementado();

class TProtocolo {
  public:
    TProtocolo(const char* nombre, const char* codigo);
    virtual ~TProtocolo() = default;
    TProtocolo(const TProtocolo&) = delete;
    TProtocolo& operator=(const TProtocolo&) = delete;

    virtual bool ConectaP(TContextoComm& ctx, TPuertoCom& port, TIdentidadGPS& id, int operacion, bool espera,
                          TErrorPr& error);
    virtual void Desconecta() {}
    virtual bool Identifica(TContextoComm& ctx, TIdentidadGPS& id, TPuertoCom& port, bool flag, int operacion,
                            TErrorPr& error);
    virtual void Recibe_Tracks(TContextoComm&, IListaTracksGPS&, TPuertoCom&, bool, int) { Error_No_Implementado(); }
    virtual void Envia_Balizas(TContextoComm&, IListaBalizasGPS&, TPuertoCom&) {}
    virtual void Envia_Track(TContextoComm&, IListaTracksGPS&, TPuertoCom&) {}
    virtual void Recibe_Balizas(TContextoComm&, IListaBalizasGPS&, TPuertoCom&) {}
    virtual void Envia_Ruta(TContextoComm&, IRutaGPS&, TPuertoCom&) {}
    virtual void Recibe_Rutas(TContextoComm&, IListaRutasGPS&, TPuertoCom&) {}
    virtual bool Pregunta_Datos_Actual(TListaDatosGPS&, TPuertoCom&, int, TErrorPr&, TContextoComm&) { return false; }
    virtual void Reservada_A() {}
    virtual void Apaga_GPS(TPuertoCom&) {}
    virtual void Orden_Auxiliar(void*, TPuertoCom&) {}
    virtual void Borra_Tracks(TPuertoCom&) {}
    virtual void Borra_Balizas(TPuertoCom&) {}
    virtual void Borra_Rutas(TPuertoCom&) {}
    virtual void Envia_Baliza(TPuertoCom&, const DString&, const TPuntoCoord&) { Error_No_Implementado(); }
    virtual bool Envia_Punto(TPuertoCom&, const TDatosGPSActual&) { return false; }
    template <class T>
    void Vacia_Lista(VectorI<T>& l) { l.Vacia(); }
    virtual void Opciones_Conexion(bool& a, bool& b) { a = b = false; }
    virtual void Orden_Auxiliar2(TPuertoCom&, void*, TContextoComm&) {}
    virtual void Orden_Auxiliar3(TPuertoCom&, void*, TContextoComm&) {}
    virtual bool Reservada_B() { return false; }
    virtual int Baudios_Defecto(TPuertoCom* port, int) = 0;
    virtual bool Usa_Puerto_Serie() { return true; }
    virtual bool Aparece_En_Lista() { return true; }
    virtual bool Admite_Info_GPS(TPuertoCom*, int) { return false; }
    virtual bool Admite_Tiempo_Real(TPuertoCom*, int) { return false; }
    virtual bool Admite_Recibir_Tracks(TPuertoCom*, int) { return false; }
    virtual bool Admite_Enviar_Track(TPuertoCom*, int) { return false; }
    virtual bool Admite_Enviar_Balizas(TPuertoCom*, int) { return false; }
    virtual bool Admite_Recibir_Balizas(TPuertoCom*, int) { return false; }
    virtual bool Admite_Borrar_Tracks(TPuertoCom*, int) { return false; }
    virtual bool Admite_Borrar_Balizas(TPuertoCom*, int) { return false; }
    virtual bool Admite_Borrar_Rutas(TPuertoCom*, int) { return false; }
    virtual bool Admite_Orden_Auxiliar(TPuertoCom*, int) { return false; }
    virtual bool Admite_Apagar_GPS(TPuertoCom*, int) { return false; }
    virtual bool Admite_Enviar_Rutas(TPuertoCom*, int) { return false; }
    virtual bool Admite_Recibir_Rutas(TPuertoCom*, int) { return false; }
    virtual bool Reservada_C() { return false; }
    virtual bool Admite_Orden_Extra(TPuertoCom*, int) { return false; }
    virtual bool Admite_Pregunta_Posicion(TPuertoCom* a, int b) { return Admite_Tiempo_Real(a, b); }
    virtual bool Requiere_Comprobacion() { return true; }
    virtual void Lista_Baudios(Vector<int>&, int&, DString&) {}
    virtual bool Reservada_D() = 0;
    virtual bool Texto_Tipo_Datos(TPuertoCom*, int, DString&) { return false; }
    virtual bool Texto_Tipo_Datos2(TPuertoCom*, int, DString&) { return false; }
    virtual void Nombre(DString& s) { s = nombre_; }
    virtual void Codigo(DString& s) { s = codigo_; }
    virtual bool Admite_USB() { return false; }
    virtual void Codigo_Protocolo(DString& s) { s = codigo_; }
    virtual bool Admite_Envio_Elemento(void*, int) { return true; }
    virtual int Max_Elementos() { return -1; }
    virtual bool Reservada_E() { return false; }
    // The tracks stored in the receiver, without their points; none by default.
    virtual void Lista_Tracks(TPuertoCom&, TVectorTracksDisp&) {}

    // The last line received and the last line refused (the APRS protocol writes them; the data
    // fields show them from another thread).
    void Texto_Recibido(DString& s) const;
    void Texto_Rechazado(DString& s) const;
    void Pon_Texto_Recibido(const char* s);
    void Pon_Texto_Rechazado(const char* s);

    // Runs a function on the main window's thread and waits (see Atiende_En_Ventana).
    using FuncionVentana = void (*)(void* datos);
    static bool Ejecuta_En_Ventana(TContextoComm& ctx, FuncionVentana f, void* datos);
    // The window side of message 5702: runs the request of that id unless its asker gave it up.
    // False when there is no such request (any more).
    static bool Atiende_En_Ventana(intptr_t id);
    // The wait before giving a request up, in ms (tests shorten it).
    static void Set_Espera_Ventana(int ms);

  protected:
    DString nombre_;
    DString codigo_;
    DString reserva_;

  private:
    mutable std::mutex mtx_textos_;
    DString ultimo_recibido_;
    DString ultimo_rechazado_;
};
