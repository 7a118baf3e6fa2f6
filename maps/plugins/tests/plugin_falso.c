/* Fake data plug-ins of the host's tests, one source built into several modules: the macro of each
 * module chooses what it declares and exports. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "elements/waypoints/registro_baliza_externo.h"
#include "maps/plugins/plugin_abi.h"

/* Marks the entries the host looks up by name, so they stay exported when a module is built with
   hidden symbols. */
#define EXPORTA __attribute__((visibility("default")))

/* Filled by SetTempFolder and read by Abre_Zona for the files it answers with; empty until then. */
static char g_temporal[400];

/* Does nothing without a callback, so callers need no check of their own. The callback also gets
   its own structure, which is how it finds its data. The attribute covers the variants that never
   call it. */
static __attribute__((unused)) void Mensaje(TCallbackTexto* m, const char* t) {
    if (m && m->funcion) m->funcion(m, t);
}

#if defined(FALSO_VERSION3)
/* 3 and 5 lie just below and just above the 4 that all other variants answer. */
EXPORTA int32_t QuorvPlugIn_Version(void) { return 3; }
#elif defined(FALSO_VERSION5)
EXPORTA int32_t QuorvPlugIn_Version(void) { return 5; }
#else
EXPORTA int32_t QuorvPlugIn_Version(void) { return 4; }
#endif

#if !defined(FALSO_SIN_INIT)
#if defined(FALSO_INIT_CERO)
/* An Init that fails for every argument. */
EXPORTA int32_t QuorvPlugIn_Init(int32_t a) { (void)a; return 0; }
#else
/* Succeeds only for the argument 0. A module built with FALSO_SIN_INIT has no Init at all. */
EXPORTA int32_t QuorvPlugIn_Init(int32_t a) { return a == 0; }
#endif
#endif

/* The text is copied, so the host may release its own. NULL becomes an empty path, and more than
   399 characters are cut. */
EXPORTA void QuorvPlugIn_SetTempFolder(const char* c) { snprintf(g_temporal, sizeof g_temporal, "%s", c ? c : ""); }

/* The list is made of groups of three fields, code, description and extension, each ended by a
   bar. The variants differ in what they claim, and some break the pattern. */
EXPORTA const char* QuorvPlugIn_GetTipoArchivos(void) {
#if defined(FALSO_PRUEBA)
    /* The final "surplus" begins a group that lacks its other two fields. */
    return "1|Fake raster|fk1|1001|Fake writable|fkw|1|Read-only raster|fkr|1001|$Hidden writable|fkh|"
           "1|$Hidden raster|fkx|9|Fake waypoints|fwp|1009|Fake writable waypoints|fww|10|Fake protocol|PR1|"
           "7|Nothing|no7|2|Fake map|fkm|2|$Hidden map|fkn|12|Fake elevation|fkd|8|Fake track|ftk|surplus|";
#elif defined(FALSO_OTRO)
    /* fk1 and fkr are also in the list of FALSO_PRUEBA, so two loaded modules claim them; fkr
       stands there under code 1 and here under 1001. */
    return "1|Other raster|fk1|1001|Other writable|fkr|";
#elif defined(FALSO_SOLO_WPTS)
    return "9|Only waypoints|fwx|";
#elif defined(FALSO_CARTA)
    return "2|Fake chart|nv2|";
#elif defined(FALSO_RELIEVE)
    return "12|Fake grid|fkg|";
#elif defined(FALSO_DOS_CAMPOS)
    /* The only group stops after two fields, without an extension. */
    return "1|Two fields|";
#elif defined(FALSO_TIPOS_NULOS)
    return NULL;
#else
    return "1|A raster|fkz|";
#endif
}

#if defined(FALSO_PRUEBA) || defined(FALSO_OTRO) || defined(FALSO_SIN_CIERRA) || defined(FALSO_VERSION3) || \
    defined(FALSO_VERSION5) || defined(FALSO_SIN_INIT) || defined(FALSO_INIT_CERO)

/* Made for each opened raster and owned through the handle until Cierra_Raster frees it. */
typedef struct {
    char carpeta[400]; /* the raster file's folder */
} TRasterFalso;

/* A name with "fails" anywhere in its path, folder included, is refused before anything is
   allocated, so a failed opening leaves nothing to close. */
EXPORTA int32_t QuorvPlugIn_Abre_Raster(const char* nombre, TInfoRasterPlugIn* r, TCallbackTexto* m) {
    TRasterFalso* h;
    const char* barra;
    if (strstr(nombre, "fails")) {
        Mensaje(m, "fake open failure");
        return 0;
    }
    h = (TRasterFalso*)calloc(1, sizeof *h);
    barra = strrchr(nombre, '/');
    /* Copies what stands before the last slash: "/a/b.fk1" gives "/a". Without a slash the folder
       stays empty, as calloc left it. */
    if (barra) snprintf(h->carpeta, sizeof h->carpeta, "%.*s", (int)(barra - nombre), nombre);
    r->handle = h;
    r->ancho = 1000;
    /* The negative height means rows from the top down. */
    r->alto = -800;
    r->entero = 0;
    r->bits = 24;
    /* The options mix good lines with ones a parser must get past: a line without an equals sign,
       an empty key before =5 and a key in mixed case. They are sent only if the host supplied a
       callback. */
    if (r->opciones)
        r->opciones->funcion(r->opciones,
                             "cache_it=1\r\nno equals sign\r\ncache_dx=256\r\nCache_DY=99\r\n=5\r\nlayer_scales=1.5,3\r\n"
                             "palette=ff0000,00ff00ff\r\nnum_levels=5\r\ncache_quality=0.25\r\ncache_disk=1");
    /* A message can come with a successful opening, so the host cannot take any text as a failure. */
    if (r->opciones_abre && strstr(r->opciones_abre, "/note")) Mensaje(m, "opened with a note");
    return 1;
}

#if !defined(FALSO_SIN_CIERRA)
/* Clearing the handle makes a second close harmless, since free accepts NULL. */
EXPORTA int32_t QuorvPlugIn_Cierra_Raster(TInfoRasterPlugIn* r) {
    free(r->handle);
    r->handle = NULL;
    return 1;
}
#endif

/* A 2 x 2 24-bit BMP, top row red and green, bottom row blue and white. */
static int Escribe_BMP(const char* f) {
    static const uint8_t cabecera[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                         0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0};
    /* Bottom-up rows of 8 bytes (BGR, padded). */
    static const uint8_t filas[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    FILE* fp = fopen(f, "wb");
    if (!fp) return 0;
    fwrite(cabecera, 1, 54, fp);
    fwrite(filas, 1, 16, fp);
    /* Buffered bytes may reach the disk only when the file is closed, so the result of fclose
       decides. Abre_Zona returns this 1 or 0 as its own answer. */
    return fclose(fp) == 0;
}

/* The left edge of the requested zone selects the behaviour, so a test picks an outcome by its
   coordinates: 0 draws into the host's bitmap, 2, 3, 4 and 6 answer with a file, 5 fails with a
   message, and the rest return the unusual codes 2 or 7. */
EXPORTA int32_t QuorvPlugIn_Abre_Zona(TInfoRasterPlugIn* r, int32_t izq, int32_t der, int32_t arriba, int32_t abajo,
                                      int32_t* ancho, int32_t* alto, TZonaPlugIn* z, TCallbackTexto* m,
                                      TMonitorProcessPlugInPriv* mon) {
    TRasterFalso* h = (TRasterFalso*)r->handle;
    (void)der;
    (void)abajo;
    /* The monitor is optional, along with its table. When its step answers 0 the zone is given up
       before any drawing or writing. */
    if (mon && mon->tabla && !mon->tabla->Incre(mon, 1)) return 0;
    switch (izq) {
        case 0: { /* drawn into the host's bitmap: each pixel (x + top, y) in red and green */
            int x, y;
            /* Size and depth go in first because crea works from this structure; filas and
               bytes_fila are used only after it succeeds. */
            z->ancho = *ancho;
            z->alto = -*alto;
            z->bits = 24;
            if (!z->crea(z)) return 0;
            for (y = 0; y < *alto; ++y)
                for (x = 0; x < *ancho; ++x) {
                    /* Pixels are blue, green, red. Blue carries the variant, so a test can tell
                       which one was asked for. Values wrap at 256: with top 10, column 250 gives
                       red 4. */
                    uint8_t* p = z->filas + y * z->bytes_fila + x * 3;
                    p[0] = (uint8_t)z->variante;
                    p[1] = (uint8_t)y;
                    p[2] = (uint8_t)(x + arriba);
                }
            z->valor = 3.5f;
            return 1;
        }
        case 1: return 2;
        /* Cases 2 and 3 write the same picture bytes and differ only in the end of the name, S or
           O, so a different result can come only from the name. */
        case 2: snprintf(z->fichero, sizeof z->fichero, "%s/zone_rotatedS.bmp", g_temporal); return Escribe_BMP(z->fichero);
        case 3: snprintf(z->fichero, sizeof z->fichero, "%s/zone_rotatedO.bmp", g_temporal); return Escribe_BMP(z->fichero);
        /* Reports success although the .bmp holds a web page, so only the content can reveal the
           error. */
        case 4: {
            FILE* fp;
            snprintf(z->fichero, sizeof z->fichero, "%s/answer.bmp", g_temporal);
            fp = fopen(z->fichero, "wb");
            if (!fp) return 0;
            fputs("<HTML><body>Service unavailable: please try again in a minute</body></HTML>", fp);
            fclose(fp);
            return 1;
        }
        case 5: Mensaje(m, "fake zone failure"); return 0;
        case 6: /* a file outside the temporary folder */
            /* Uses the folder kept when the raster was opened, the one place where the handle's
               content is needed. */
            snprintf(z->fichero, sizeof z->fichero, "%s/outside_rotatedO.bmp", h->carpeta);
            return Escribe_BMP(z->fichero);
        default: return 7;
    }
}

#if defined(FALSO_PRUEBA)
/* Answers only if the raster's localizacion is present and equals 10 and z is exactly 0, which
   checks what the host passes on. */
EXPORTA int32_t QuorvPlugIn_GetLocalizacion(TInfoRasterPlugIn* r, double lon, double lat, double z, char* texto,
                                            int32_t capacidad, TCallbackTexto* m) {
    if (!r->localizacion || *r->localizacion != 10 || z != 0.0) {
        Mensaje(m, "bad place request");
        return 0;
    }
    /* A request that is well formed but has no answer, with a message different from the one for a
       bad request. */
    if (lon > 180) {
        Mensaje(m, "no place there");
        return 0;
    }
    /* The text is cut to the host's capacity; 2.5 and 41.25 give "Place 2.50 41.25". */
    snprintf(texto, (size_t)capacidad, "Place %.2f %.2f", lon, lat);
    return 1;
}

/* The name chooses the answer, and "nocal" is tested first, so it wins over "real" in the same
   path. */
EXPORTA int32_t QuorvPlugIn_Lee_Calibracion(const char* nombre, TCallbackTexto* respuesta, TCallbackTexto* m) {
    if (strstr(nombre, "nocal")) {
        Mensaje(m, "no calibration in the file");
        return 0;
    }
    /* The two points are opposite corners, and both directions come to 0.002 degrees per pixel:
       0.4 / 200 across and 0.3 / 150 down. */
    if (strstr(nombre, "real")) {
        /* A whole calibration: a 200 x 150 picture between 2.0E 41.6N and 2.4E 41.3N. */
        respuesta->funcion(respuesta,
                           "QuorvGPS MAP File\r\n<Header>\r\nVersion=2\r\nProjection=1,Lat/Long,\r\n"
                           "Coordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=real.fkm\r\n"
                           "BitmapWidth=200\r\nBitmapHeight=150\r\n</Map>\r\n<Calibration>\r\n"
                           "P0=0.00000000,0.00000000,A,2.00000000,41.60000000\r\n"
                           "P1=200.00000000,150.00000000,A,2.40000000,41.30000000\r\n</Calibration>\r\n");
        return 1;
    }
    /* Any other name gets a first line like that of a real calibration but no sections after it. */
    respuesta->funcion(respuesta, "QuorvGPS MAP File\r\nfrom the fake plug-in\r\n");
    return 1;
}

EXPORTA int32_t QuorvPlugIn_Read_Wpts(const char* nombre, TCallbackTexto* respuesta, TCallbackTexto* m) {
    (void)m;
    /* Sends back the name itself, so a test sees exactly which text reached the plug-in. */
    respuesta->funcion(respuesta, nombre);
    return 1;
}
#endif

/* Saving writes the letter of the plug-in into the file. */
static char g_guardar[512];
/* Starts a save: the name is kept in g_guardar for AddLines, so a module handles one save at a
   time. The structure returns what the host must deliver, 24-bit rows in the order asked for. */
EXPORTA int32_t QuorvPlugIn_Save_Raster_Create(const char* nombre, TGuardaRasterPlugIn* g, TCallbackTexto* m) {
    (void)m;
    snprintf(g_guardar, sizeof g_guardar, "%s", nombre);
    g->bits_deseados = 24;
    g->orden_filas = 1;
    return 1;
}
EXPORTA int32_t QuorvPlugIn_Save_Raster_AddLines(TGuardaRasterPlugIn* g, TLineasRasterPlugIn* l,
                                                 TMonitorProcessPlugInPriv* mon, TCallbackTexto* m) {
    FILE* fp;
    (void)mon;
    /* Checks that the host kept to what Create asked for: the depth, at least one row, and the
       width of the whole picture. */
    if (l->bits != 24 || l->alto <= 0 || l->ancho != g->ancho) {
        Mensaje(m, "rows not as asked");
        return 0;
    }
    /* Each call starts the file afresh, so after several calls it holds only the last one's data.
       A picture 10 pixels wide gives 31 bytes: the letter and one row without padding. */
    fp = fopen(g_guardar, "wb");
    if (!fp) return 0;
#if defined(FALSO_OTRO)
    fputs("B", fp);
#else
    fputs("A", fp);
#endif
    /* The first stored row, which the host turned bottom-up as asked: the picture's last row. */
    fwrite(l->filas, 1, (size_t)l->ancho * 3, fp);
    return fclose(fp) == 0;
}
EXPORTA int32_t QuorvPlugIn_Save_Raster_Close(TGuardaRasterPlugIn* g, int32_t cancela, TMonitorProcessPlugInPriv* mon,
                                              TCallbackTexto* m) {
    (void)g;
    (void)mon;
    (void)m;
    /* Answers 0 for a cancelled save; the file written so far is left in place. */
    return !cancela;
}
#endif

#if defined(FALSO_SOLO_WPTS)
/* Two waypoints for any file, through the request's item function. */
EXPORTA int32_t QuorvPlugIn_Read_Data(const char* nombre, TPeticionDatosPlugIn* p, TCallbackTexto* m) {
    TRegistroBalizaExterno r;
    (void)nombre;
    /* The size must equal the structure this module was compiled with, which catches a host built
       on another layout before any other field is used. */
    if (!p || p->tam != (int32_t)sizeof *p || !p->item) {
        Mensaje(m, "bad request");
        return 0;
    }
    /* Clearing the record leaves every field not set below at zero or NULL. */
    memset(&r, 0, sizeof r);
    r.lon = 2.5;
    r.lat = 41.25;
    r.nombre = "First";
    r.comentario = "from the plug-in";
    p->item(p->contexto, &r);
    /* The record is reused, so the second waypoint keeps latitude 41.25 and the comment of the
       first. */
    r.lon = -3.75;
    r.nombre = "Second";
    p->item(p->contexto, &r);
    return 1;
}
#endif

#if defined(FALSO_CARTA)
/* A chart: the depth query (read mode 1) answers one chart symbol whose POI record holds a depth
 * range; an object query answers one object named after the number of calls so far, and a record
 * without a position that no waypoint can take. The options text of the last call is written to the
 * file the environment names in QUORV_CARTA_OPCIONES. */
static int g_llamadas = 0;
EXPORTA int32_t QuorvPlugIn_Read_Data(const char* nombre, TPeticionDatosPlugIn* p, TCallbackTexto* m) {
    TRegistroBalizaExterno r;
    double x = 0, y = 0, rad = 0;
    int modo = -1;
    char texto[64];
    const char* salida = getenv("QUORV_CARTA_OPCIONES");
    (void)nombre;
    /* All four values must be present in this order, as in "/posX=2.5 /posY=41.3 /rad=0.1
       /readMode=1". The radius is read only so that its absence is noticed. */
    if (!p || p->tam != (int32_t)sizeof *p || !p->item || !p->opciones ||
        sscanf(p->opciones, "/posX=%lf /posY=%lf /rad=%lf /readMode=%d", &x, &y, &rad, &modo) != 4) {
        Mensaje(m, "bad request");
        return 0;
    }
    /* Without the variable nothing is written, and failing to open the file does not affect the
       answer. */
    if (salida) {
        FILE* f = fopen(salida, "wb");
        if (f) {
            fputs(p->opciones, f);
            fclose(f);
        }
    }
    /* Counted after the checks, so bad requests do not raise it, while depth queries do: an object
       query after one depth query is named "Call 2". */
    ++g_llamadas;
    memset(&r, 0, sizeof r);
    /* The answer lies exactly at the position asked for. */
    r.lon = x;
    r.lat = y;
    if (modo == 1) {
        r.nombre = "Depth";
        r.simbolo = "WPTNavionicsDepth";
        r.comentario = "<navionics:POI><DRVAL1>2.5</DRVAL1><DRVAL2>12.75</DRVAL2></navionics:POI>";
        p->item(p->contexto, &r);
        return 1;
    }
    /* The name is in a local buffer, valid only until this function returns, so the callback must
       use or copy it during the call. */
    snprintf(texto, sizeof texto, "Call %d", g_llamadas);
    r.nombre = texto;
    r.comentario = "object";
    p->item(p->contexto, &r);
    /* Only longitude and name change; latitude and comment stay from the object before. */
    r.lon = NAN;
    r.nombre = "Nowhere";
    p->item(p->contexto, &r);
    return 1;
}
#endif

#if defined(FALSO_RELIEVE)
/* An elevation grid of 300 x 200 samples of 100 m in UTM 31N, whose sample at column x and row y
 * (rows from the north down) is 10 x + y; a file named "short" claims a grid larger than it serves. */
#define RELIEVE_COLUMNAS 300
/* The size announced on opening. A calibration text may claim another, as the one for "short"
   does. */
#define RELIEVE_FILAS 200

EXPORTA int32_t QuorvPlugIn_Abre_Raster(const char* nombre, TInfoRasterPlugIn* r, TCallbackTexto* m) {
    (void)nombre;
    (void)m;
    /* No state is needed for each file, since every sample is computed from its position; closing
       therefore has nothing to free. */
    r->handle = NULL;
    r->ancho = RELIEVE_COLUMNAS;
    r->alto = -RELIEVE_FILAS;
    r->entero = 0;
    r->bits = 16;
    return 1;
}

EXPORTA int32_t QuorvPlugIn_Cierra_Raster(TInfoRasterPlugIn* r) {
    (void)r;
    return 1;
}

EXPORTA int32_t QuorvPlugIn_Abre_Zona(TInfoRasterPlugIn* r, int32_t izq, int32_t der, int32_t arriba, int32_t abajo,
                                      int32_t* ancho, int32_t* alto, TZonaPlugIn* z, TCallbackTexto* m,
                                      TMonitorProcessPlugInPriv* mon) {
    int x, y;
    (void)r;
    (void)m;
    (void)mon;
    z->ancho = *ancho;
    z->alto = -*alto;
    z->bits = 16;
    /* The sizes are tested first because the loops divide by them and crea should not be asked for
       an empty bitmap. */
    if (*ancho <= 0 || *alto <= 0 || !z->crea(z)) return 0;
    /* The nearest sample of each destination pixel. */
    for (y = 0; y < *alto; ++y)
        for (x = 0; x < *ancho; ++x) {
            /* Maps a destination column to its source column, rounding down: for columns 0 to 300
               drawn 150 wide, x = 10 reads column 20. The product is taken in 64 bits so that it
               cannot overflow. */
            const int sx = izq + (int)((int64_t)x * (der - izq) / *ancho);
            const int sy = arriba + (int)((int64_t)y * (abajo - arriba) / *alto);
            /* Column 5, row 7 gives 57. The largest value in the grid is 10 * 299 + 199 = 3189,
               well within 16 bits. */
            const uint16_t v = (uint16_t)(10 * sx + sy);
            uint8_t* p = z->filas + y * z->bytes_fila + x * 2;
            p[0] = (uint8_t)(v & 0xFF);
            p[1] = (uint8_t)(v >> 8);
        }
    return 1;
}

EXPORTA int32_t QuorvPlugIn_Lee_Calibracion(const char* nombre, TCallbackTexto* respuesta, TCallbackTexto* m) {
    (void)m;
    /* One text carries two parts split by a bar, the grid header and the projection. ULXMAP and
       ULYMAP give the centre of the first sample, so with 100 m samples the grid's corner is at
       430000, 4590000. The "short" text claims 400 columns where opening reports 300, and it names
       no NODATA value. */
    respuesta->funcion(respuesta, strstr(nombre, "short")
                                      ? "NCOLS 400\r\nNROWS 200\r\nNBITS 16\r\nBYTEORDER I\r\nULXMAP 430050\r\n"
                                        "ULYMAP 4589950\r\nXDIM 100\r\nYDIM 100|Projection UTM\r\nZone 31\r\n"
                                        "Datum WGS84\r\nUnits METERS"
                                      : "NCOLS 300\r\nNROWS 200\r\nNBITS 16\r\nBYTEORDER I\r\nULXMAP 430050\r\n"
                                        "ULYMAP 4589950\r\nXDIM 100\r\nYDIM 100\r\nNODATA -9999|Projection UTM\r\n"
                                        "Zone 31\r\nDatum WGS84\r\nUnits METERS");
    return 1;
}
#endif
