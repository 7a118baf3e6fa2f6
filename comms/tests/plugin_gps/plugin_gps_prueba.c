/* A GPS plug-in of the tests: protocols "TGP" (NMEA read through the host's port, routes, tracks,
 * uploads), "TGV" (a real-time answer without text) and "TGF" (a source that does not open). It sees
 * the engine only through the plug-in contract. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "elements/waypoints/registro_baliza_externo.h"
#include "maps/plugins/plugin_abi.h"

/* Gives a function default visibility, so the loader can find it by name even when the library is
   built with hidden symbols. */
#define EXPORTA __attribute__((visibility("default")))

/* State of one open source: the port lent by the host, the protocol code it was opened with and
   the number of real-time questions so far. */
typedef struct {
    TPuertoGPSPlugIn* puerto;
    char codigo[8];
    int repeticiones;
} TFuente;

/* The only source there is, and its address is the handle that Open returns. Opening again reuses
   it, so the latest Open decides the code, port and count for whoever holds the handle. */
static TFuente g_fuente;
/* Text of the last upload: the list name in brackets, then one "name lat lon;" per point. */
static char g_guardadas[1024];

/* Sends a text through a host callback and does nothing if the callback or its function is null,
   so callers need not check. */
static void Mensaje(TCallbackTexto* m, const char* t) {
    if (m && m->funcion) m->funcion(m, t);
}

EXPORTA int32_t QuorvPlugIn_Version(void) {
    return QUORV_PLUGIN_VERSION;
}
EXPORTA int32_t QuorvPlugIn_Init(int32_t a) {
    (void)a;
    return 1;
}
EXPORTA const char* QuorvPlugIn_GetTipoArchivos(void) {
    /* Each source takes three fields, each ended by "|": a number, the name and the protocol code.
       The tests join the last two, as in "Test GPS|TGP", to pick a source. */
    return "10|Test GPS|TGP|10|Test GPS silent|TGV|10|Test GPS closed|TGF|";
}

EXPORTA int32_t QuorvPlugIn_GPS_GetProtocolData(const char* codigo, TDatosProtocoloGPSPlugIn* d) {
    /* The caller states the size of its structure. A different size means another layout, so
       nothing is written into it. */
    if (!d || d->tam != (int32_t)sizeof *d) return 0;
    for (int i = 0; i < 12; ++i) d->flags[i] = 1;
    /* Must follow the loop, which has just set this flag to 1 for every code. */
    d->flags[1] = strcmp(codigo, "TGP") == 0; /* identifies on connecting */
    /* The "x" is no number on purpose: the test expects three rates from these four entries, with
       38400 as the third. */
    d->bauds = "4800,9600,x,38400";
    d->baud = 9600;
    d->texto = "USB or serial";
    d->terminador = '\n';
    return 1;
}

EXPORTA intptr_t QuorvPlugIn_GPS_Open(const char* codigo, TPuertoGPSPlugIn* p, TCallbackTexto* m) {
    if (strcmp(codigo, "TGF") == 0 || !p || p->tam != (int32_t)sizeof *p) {
        Mensaje(m, "No receiver on this port");
        return 0;
    }
    /* The port is kept by pointer, so it has to stay valid until Close or the next Open. */
    g_fuente.puerto = p;
    snprintf(g_fuente.codigo, sizeof g_fuente.codigo, "%s", codigo);
    g_fuente.repeticiones = 0;
    /* A new connection starts with no stored upload. */
    g_guardadas[0] = 0;
    return (intptr_t)&g_fuente;
}

EXPORTA int32_t QuorvPlugIn_GPS_Close(intptr_t h) {
    if (h != (intptr_t)&g_fuente) return 0;
    /* Only the port is dropped, which makes GetRealTimeData answer "Not open". The stored upload
       can still be read. */
    g_fuente.puerto = NULL;
    return 1;
}

EXPORTA int32_t QuorvPlugIn_GPS_GetVersion(intptr_t h, TCallbackTexto* r, TCallbackTexto* m) {
    (void)h;
    (void)m;
    /* One "key=value" per line; the connection test finds the three values again as product,
       serial number and user. */
    Mensaje(r, "version=Test GPS 1.0\r\nSN=4711\r\nuser=Ana");
    return 1;
}

/* Hands one waypoint to the host. The header carries the route name, or null for a waypoint
   outside a route. Both records live on this stack frame, so their addresses are valid only during
   the callback. */
static int32_t Baliza(TPeticionDatosGPS* p, const char* ruta, const char* nombre, double lat, double lon) {
    TCabeceraDatosGPS c;
    TRegistroBalizaExterno b;
    memset(&c, 0, sizeof c);
    memset(&b, 0, sizeof b);
    c.tam = sizeof c;
    c.nombre = ruta;
    b.lat = lat;
    b.lon = lon;
    b.nombre = nombre;
    b.comentario = "";
    return p->registro(p, &c, &b);
}

/* Hands one track record to the host: either a piece of flight log in texto, with the numbers at
   zero, or a point with a null texto. */
static int32_t Punto(TPeticionDatosGPS* p, const char* texto, double lat, double alt, double alt2) {
    TCabeceraDatosGPS c;
    TPuntoTrackGPS t;
    memset(&c, 0, sizeof c);
    memset(&t, 0, sizeof t);
    c.tam = sizeof c;
    t.tam = sizeof t;
    t.texto = texto;
    t.lon = 11.5;
    t.lat = lat;
    t.alt = alt;
    t.alt2 = alt2;
    /* Seconds since 1970 for 2009-01-05 10:15:00 UTC, the same moment as the flight log's first
       fix. */
    t.tiempo = 1231150500.0;
    return p->registro(p, &c, &t);
}

/* The receiver's two tracks, newest first: its track 1 (a flight log, given with a date text and a
 * duration), then its track 0 (points, given by its start in seconds). */
EXPORTA int32_t QuorvPlugIn_GPS_GetTrackList(intptr_t h, TPeticionDatosGPS* p, TMonitorProcessPlugInPriv* mon,
                                             TCallbackTexto* m) {
    (void)mon;
    (void)m;
    if (h != (intptr_t)&g_fuente || !p || p->tam != (int32_t)sizeof *p || p->tipo != QUORV_GPS_TRACKS) return 0;
    TCabeceraDatosGPS c;
    TEntradaTrackGPS e;
    memset(&c, 0, sizeof c);
    memset(&e, 0, sizeof e);
    c.tam = sizeof c;
    e.tam = sizeof e;
    c.numero = 1;
    /* 3725 seconds are 1 h 2 min 5 s, listed as "01:02:05". */
    c.duracion = 3725;
    e.inicio = 1.0; /* the date text wins */
    e.fecha = "2009/01/05-10:15:00";
    p->registro(p, &c, &e);
    /* The same two records are reused, so each field that differs from the first track is set
       again. */
    c.numero = 0;
    c.duracion = 0;
    e.inicio = 1231150500.0;
    /* Without a date text the start in seconds counts. */
    e.fecha = NULL;
    p->registro(p, &c, &e);
    return 1;
}

/* Track 0: points; track 1: a flight log in pieces. */
EXPORTA int32_t QuorvPlugIn_GPS_Download_Data(intptr_t h, int32_t numero, TPeticionDatosGPS* p,
                                              TMonitorProcessPlugInPriv* mon, TCallbackTexto* m) {
    (void)mon;
    if (h != (intptr_t)&g_fuente || !p || p->tam != (int32_t)sizeof *p) {
        Mensaje(m, "Bad request");
        return 0;
    }
    if (p->tipo == QUORV_GPS_RUTAS) {
        /* Routes come as a flat run of waypoints. The name changing from "A" to "B" is what
           separates the two routes. */
        Baliza(p, "A", "A1", 48.0, 11.0);
        Baliza(p, "A", "A2", 48.1, 11.0);
        Baliza(p, "B", "B1", 48.2, 11.0);
        return 1;
    }
    if (p->tipo == QUORV_GPS_BALIZAS) {
        Baliza(p, NULL, "W1", 48.0, 11.0);
        return 1;
    }
    if (numero == 1) {
        /* A piece may hold several lines. The fixes below read 48°07.038' and 48°07.138' north, at
           10:15:00 and 10:15:10. */
        Punto(p, "AXQV\r\nHFDTE050109\r\n", 0, 0, 0);
        Punto(p, "B1015004807038N01131000EA0000000500\r\n", 0, 0, 0);
        Punto(p, "B1015104807138N01131000EA0000000510\r\n", 0, 0, 0);
        return 1;
    }
    /* Reached for any number other than 1. The first point has -1000 as altitude and 250 as the
       second one, the other has two usable values. */
    Punto(p, NULL, 48.25, -1000, 250);
    Punto(p, NULL, 48.26, 100, 250);
    return 1;
}

EXPORTA int32_t QuorvPlugIn_GPS_Save_Data_Open(intptr_t h, const char* nombre, TPeticionDatosGPS* p,
                                               TCallbackTexto* m) {
    (void)h;
    (void)m;
    /* Starts the text afresh, so only the latest upload is kept. A null name shows as "(null)",
       unlike an empty one, which gives "[]". */
    snprintf(g_guardadas, sizeof g_guardadas, "[%s] ", nombre ? nombre : "(null)");
    return p && p->tipo != 0;
}

EXPORTA int32_t QuorvPlugIn_GPS_Save_Data_NewPoint(intptr_t h, TPeticionDatosGPS* p,
                                                   const TCabeceraDatosGPS* c, const void* baliza,
                                                   TCallbackTexto* m) {
    (void)h;
    (void)p;
    const TRegistroBalizaExterno* b = (const TRegistroBalizaExterno*)baliza;
    if (!c || c->tam != (int32_t)sizeof *c || c->menos_uno != -1 || !b || !b->nombre) {
        Mensaje(m, "Bad point");
        return 0;
    }
    /* Appends at the end of the text. The size left is always at least 1, so a full buffer cuts
       the point short and keeps its final zero. */
    size_t n = strlen(g_guardadas);
    snprintf(g_guardadas + n, sizeof g_guardadas - n, "%s %.5f %.5f;", b->nombre, b->lat, b->lon);
    return 1;
}

EXPORTA int32_t QuorvPlugIn_GPS_Save_Data_Close(intptr_t h, TPeticionDatosGPS* p) {
    (void)h;
    (void)p;
    return 1;
}

EXPORTA int32_t QuorvPlugIn_GPS_Delete_Data(intptr_t h, int32_t valor, TPeticionDatosGPS* p,
                                            TCallbackTexto* m) {
    (void)h;
    /* Both ways answer 0, but only a request for everything (-1) gets a text to show. */
    if (valor != -1 || !p) return 0;
    Mensaje(m, "This receiver keeps its data");
    return 0;
}

/* One NMEA line read through the host's port; the first question of every connection is answered
 * "ask again". */
EXPORTA int32_t QuorvPlugIn_GPS_GetRealTimeData(intptr_t h, TCallbackTexto* r, TPeticionDatosGPS* p,
                                                TCallbackTexto* m) {
    (void)p;
    if (h != (intptr_t)&g_fuente || !g_fuente.puerto) {
        Mensaje(m, "Not open");
        return 0;
    }
    /* Open sets the count to 0, so the first question after it gets 2 and later ones go on below. */
    if (g_fuente.repeticiones++ == 0) return 2;
    /* Success without calling r, so the host has no text to parse. */
    if (strcmp(g_fuente.codigo, "TGV") == 0) return 1;
    uint8_t linea[256];
    int32_t n = g_fuente.puerto->lee(g_fuente.puerto, 2000, linea, (int32_t)sizeof linea);
    if (n <= 0) {
        Mensaje(m, "No NMEA from the receiver");
        return 0;
    }
    /* The line is passed on as a string and so relies on the zero that the host's read puts after
       the bytes. */
    Mensaje(r, (const char*)linea);
    return 1;
}

/* What the uploads stored, for the tests. */
EXPORTA const char* QuorvPrueba_Guardadas(void) {
    return g_guardadas;
}
