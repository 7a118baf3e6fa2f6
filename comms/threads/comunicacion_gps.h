// The engine's GPS transfer facade: every exchange with a receiver runs as a slow operation whose
// worker runs one operation runner; the result is a boolean and, on failure, the report's text.
#pragma once
#include "comms/threads/thread_comm.h"

namespace plat {
class TVentanaUI;
}

class TComunicacionGPS {
  public:
    bool Ejecuta_Operacion(int operacion, void* datos, int slot);
    bool Envia_Balizas(IListaBalizasGPS& balizas, int slot) { return Ejecuta_Operacion(1, &balizas, slot); }
    bool Envia_Track(IListaTracksGPS& tracks) { return Ejecuta_Operacion(3, &tracks, 0); }
    bool Info_GPS(TInfoDispositivoGPS& info) { return Ejecuta_Operacion(4, &info, 0); }
    bool Recibe_Balizas(IListaBalizasGPS& balizas) { return Ejecuta_Operacion(5, &balizas, 0); }
    bool Envia_Ruta(IRutaGPS& ruta) { return Ejecuta_Operacion(6, &ruta, 0); }
    bool Recibe_Rutas(IListaRutasGPS& rutas) { return Ejecuta_Operacion(7, &rutas, 0); }
    bool Apaga_GPS() { return Ejecuta_Operacion(12, nullptr, 0); }
    bool Pregunta_Posicion() { return Ejecuta_Operacion(9, nullptr, 0); }
    bool Recibe_Tracks(IListaTracksGPS& tracks, uint8_t flag, int32_t& indice);
    // True at once for a main protocol that needs no check.
    bool Comprueba_GPS(int slot);
    bool Identifica_GPS(int32_t& puerto, DString& protocolo, int32_t& baudios, DString& texto);
    // Detects the receiver and stores what was found in the slot's settings.
    bool Nombre_Conexion(int slot, DString& texto);

    // The main connection's protocol's last line received and last line refused ("" without one).
    static void Texto_Recibido(DString& texto);
    static void Texto_Rechazado(DString& texto);

    // The choice among the tracks a receiver lists, which every operation's report record offers
    // its protocol (the application's choice page); none takes every track.
    using TEligeTrack = void (*)(const TVectorTracksDisp& lista, std::shared_ptr<std::atomic<int32_t>> respuesta);
    static void Pon_Elige_Track(TEligeTrack f);
    static TEligeTrack Elige_Track();
    // The main window, to which every operation's report record posts: without one a protocol's
    // question to the person (a Garmin track upload's name) finds nobody and the upload sends nothing.
    static void Pon_Ventana(plat::TVentanaUI* ventana);
    static plat::TVentanaUI* Ventana();

    // The last operation's failure text.
    DString ultimo_error;
};
