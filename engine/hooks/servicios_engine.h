// The services of the engine that live in subsystems not built into the engine yet: the GPS
// transfer object and its transfers, the protocol list, the elevation models' elevations, gradient
// and vector caches, the sound thread and the store client. Each entry is optional; an empty one is
// skipped (the memory figure it would give reads 0, a query answers none).
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/strings/dstring.h"

class TBalizas;
class TBalizasBase;
class TPuntoCoord;
class TRuta;
class TVecRutas;
class TVolGPS;
namespace plat {
class TVentanaUI;
}

struct TServiciosEngine {
    // The GPS transfer object learns the main window.
    void (*comunicacion_pon_ventana)(plat::TVentanaUI* ventana) = nullptr;
    // Builds the GPS protocol list, and deletes it with the list of protocol capabilities.
    void (*crea_lista_protocolos)() = nullptr;
    void (*libera_protocolos)() = nullptr;
    // Bytes of the vector maps' cell caches; their release.
    int64_t (*memoria_cache_vectorial)() = nullptr;
    void (*libera_cache_vectorial)() = nullptr;
    // Stops and deletes the sound thread; releases the store client's globals.
    void (*libera_sonidos)() = nullptr;
    void (*libera_tienda)() = nullptr;
    // Transfers to the receiver through the GPS transfer object; none answers false (no receiver).
    bool (*envia_balizas)(TBalizas& balizas) = nullptr;
    bool (*envia_ruta)(TRuta& ruta) = nullptr;
    bool (*envia_tracks)(VectorP<TVolGPS>& tracks) = nullptr;
    // Tracks downloaded from the receiver, appended to the list; the receiver asked for its
    // position. None answers false (no receiver).
    bool (*recibe_tracks)(VectorP<TVolGPS>& tracks) = nullptr;
    // The receiver's waypoints appended to the file, its routes to the collection, only when the
    // whole download succeeded. None answers false (no receiver).
    bool (*recibe_balizas)(TBalizasBase& balizas) = nullptr;
    bool (*recibe_rutas)(TVecRutas& rutas) = nullptr;
    bool (*pregunta_posicion)() = nullptr;
    // The receiver's identity (name, serial number, two version texts) through the GPS transfer
    // object; none answers false (no receiver).
    bool (*info_gps)(DString& nombre, DString& serie, DString& version1, DString& version2) = nullptr;
    // The last sentence the main GPS protocol read, or read and rejected; none gives an empty text.
    DString (*sentencia_gps)(bool rechazada) = nullptr;
};

// The engine's table; filled by the subsystems that provide the services (all empty by default).
TServiciosEngine& ServiciosEngine();
