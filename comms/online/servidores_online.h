// The servers of the online services. Each is a setting holding a base URL with scheme and, when
// not the scheme's own, a port ("http://live.example:8080"); an empty setting leaves its service off.
#pragma once
#include <cstdint>

#include "base/strings/dstring.h"

// The port of the broadcast server's binary position frames when the setting gives none.
constexpr int32_t kPuertoMLPDefecto = 8082;

struct TServidorOnline {
    DString base;     // scheme, authority and any path prefix, without a trailing "/"
    DString esquema;  // "http" or "https"
    DString host;     // without the brackets of an IPv6 address
    int32_t puerto = 0;

    // Reads a base URL: only http and https, a host without credentials, a port from 1 to 65535,
    // and no query, fragment, blank or control character. False with a reason otherwise.
    bool Lee(const char* url, DString* error);
    // The base followed by the path (which begins with "/").
    DString URL(const char* ruta) const;
    bool Es_Http() const { return esquema == "http"; }
};

// The broadcast server ("GPRS"/"Broadcast_Host"): its login and its position frames.
bool Servidor_Broadcast(TServidorOnline& servidor, DString* error);
// The live-tracking service ("GPRS"/"JHW_Host"): its polls and its text import of positions.
bool Servidor_Seguimiento(TServidorOnline& servidor, DString* error);
// The web server of the online services ("Internet"/"Web_Host"): data providers and the store.
bool Servidor_Web(TServidorOnline& servidor, DString* error);
// The TCP port of the broadcast server's position frames ("GPRS"/"Broadcast_MLP_Port").
int32_t Puerto_MLP();
