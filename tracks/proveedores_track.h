// The outside track-sharing services a track can be sent to: their list ("ptp.dat" in the
// application-data folder) refreshed from the data server by the download thread, and the menu
// entries built from it.
#pragma once
#include "base/strings/dstring.h"

class TVectorComandas;

class TProveedoresTrack {
  public:
    // Queues a fresh "ptp.dat" over HTTPS from the host of "Internet"/"Data_Server_Host"; nothing is
    // asked while that setting is empty. Returns at once.
    static void Actualiza_Proveedores();
    // The provider entries of a track's context menu; true when a provider was listed.
    static bool Anyade_Menu_Proveedores(TVectorComandas& menu, bool submenu);
    // The same from a given text of the list (the file's reading aside).
    static bool Anyade_Menu_Proveedores_Texto(const DString& texto, TVectorComandas& menu, bool submenu);
    // Stops the download thread (the subsystem's release; tests).
    static void Libera();
};
