// Caching a remote map's tiles along a track or route. The map set belongs to the painting thread:
// the request is taken there, whole, and the slow operation's worker reads only the request.
#pragma once
#include <memory>
#include <vector>

#include "base/monitors/procesos_lentos.h"
#include "base/strings/dstring.h"
#include "maps/mapa/mapa.h"

class TElementoGPS;
class TVisor_QuorvGPS_Comun;
class TVisorGrandesBitmaps;

// The one remote map's image source and, vertex by vertex, its zones at the levels 0 to 3. The
// runner frees it once the worker has ended, also when the user gave up waiting. The request holds
// the source: the painting thread may close the map (a map added to an empty set empties it) while
// the worker still reads.
struct TPeticionCacheaMapas : TObjetoVirtual {
    std::shared_ptr<TVisorGrandesBitmaps> fuente;
    std::vector<std::vector<TZonaLeeZona>> vertices;
};

// On the painting thread: the request for the track or route e. False with the user's text when
// there is not exactly one remote map or the cache is off; false with no text when e is neither.
bool Prepara_Cachea_Mapas(TVisor_QuorvGPS_Comun& v, TElementoGPS* e, TPeticionCacheaMapas& q, DString& error);
// The slow-operation body (user: a TPeticionCacheaMapas): reads every zone at once, so that the
// tiles land in the disk cache (visor_enlaces.cpp).
bool Cachea_Mapas_Remotos(void* peticion, DString& error, TMonitorProc* monitor);
