/* The contract between the engine and a data plug-in ("QuorvPlugIn_*.so" in the program folder):
 * the records that cross the boundary and the entry points' signatures. One C header for the host
 * and every plug-in. The layouts are our 64-bit ones: fields in the order of the contract, natural
 * LP64 alignment, GPS handles as intptr_t. Every size word holds the record's sizeof; records start
 * zeroed; fixed texts are copied bounded and always end in a zero. Texts are zero-terminated bytes
 * in the plug-in's code page. Non-zero results mean success unless said otherwise. */
#ifndef QUORV_PLUGIN_ABI_H
#define QUORV_PLUGIN_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUORV_PLUGIN_VERSION 4

/* Categories of the file-type declaration (code modulo 1000; code / 1000 == 1: writable). */
enum {
    QUORV_TIPO_RASTER = 1,
    QUORV_TIPO_MAPA = 2,
    QUORV_TIPO_DEM = 3,
    QUORV_TIPO_VECTORIAL = 6,
    QUORV_TIPO_TRACK = 8,
    QUORV_TIPO_WPTS = 9,
    QUORV_TIPO_GPS = 10,
    QUORV_TIPO_CELDAS = 11,
    QUORV_TIPO_RASTER_DEM = 12
};

/* Answers of QuorvPlugIn_Abre_Zona. */
enum { QUORV_ZONA_ERROR = 0, QUORV_ZONA_ENTREGADA = 1, QUORV_ZONA_VACIA = 2 };

/* A text handed back to the host: call funcion(record, text); the host copies it, the last wins. */
typedef struct TCallbackTexto {
    void (*funcion)(struct TCallbackTexto* registro, const char* texto);
    void* destino; /* host text that receives it */
    void* almacen; /* host storage */
} TCallbackTexto;

/* The progress monitor: a table of four functions, then the host's monitor twice. */
struct TMonitorProcessPlugInPriv;
typedef struct TFuncionesMonitorPlugIn {
    int32_t (*Start)(struct TMonitorProcessPlugInPriv* m, int32_t total);
    int32_t (*Incre)(struct TMonitorProcessPlugInPriv* m, int32_t pasos); /* zero: the user asked to stop */
    int32_t (*Reservada)(struct TMonitorProcessPlugInPriv* m);
    int32_t (*HayStop)(struct TMonitorProcessPlugInPriv* m);
} TFuncionesMonitorPlugIn;

typedef struct TMonitorProcessPlugInPriv {
    const TFuncionesMonitorPlugIn* tabla;
    void* monitor;
    void* monitor2;
} TMonitorProcessPlugInPriv;

/* One download request a plug-in hands to the host's download service. */
typedef struct TPeticionDescargaPlugIn {
    int32_t tam;  /* sizeof */
    int32_t modo; /* 1: into a file; 0: into a text buffer */
    const char* url;
    TMonitorProcessPlugInPriv* monitor; /* the one received with the current call, or null */
    const char* fichero;                /* mode 1: the file to write */
    char* buffer;                       /* mode 0: capacity + 1 bytes */
    int32_t capacidad;                  /* mode 0: bytes, not counting the terminating zero */
    char nombre_fichero[100];           /* mode 1: "filename=" of the answer, at most 98 characters */
    char tipo_contenido[100];           /* mode 1: "Content-Type:" of the answer, at most 98 characters */
    char error[100];                    /* on failure, at most 90 characters */
} TPeticionDescargaPlugIn;

typedef struct TServicioDescargaPlugIn {
    int32_t tam; /* sizeof */
    int32_t (*descarga)(void* contexto, TPeticionDescargaPlugIn* peticion);
    void* contexto;
} TServicioDescargaPlugIn;

/* One opened plug-in raster: made by the host, filled by both sides. */
typedef struct TInfoRasterPlugIn {
    int32_t tam;      /* host: sizeof */
    void* handle;     /* plug-in: its own handle of the opened raster */
    int32_t ancho;    /* plug-in */
    int32_t alto;     /* plug-in: negative for rows from the top down */
    int32_t entero;   /* plug-in: the whole image may be read at once */
    int32_t indice;   /* host: the serving plug-in; -1 when closed */
    int32_t bits;     /* plug-in: bits per pixel of its zones; host presets 0 */
    TCallbackTexto* opciones;              /* host, during Abre_Raster only: the options text */
    int32_t* localizacion;                 /* host, during GetLocalizacion only: an int32 holding 10 */
    TServicioDescargaPlugIn* descarga;     /* host */
    void* lista;                           /* host-private */
    int32_t (*servicio)(struct TInfoRasterPlugIn* raster, int32_t a, int32_t b); /* host */
    const char* opciones_abre;             /* host: the open options, or null */
    void* reservado;
} TInfoRasterPlugIn;

/* One zone request. */
typedef struct TZonaPlugIn {
    int32_t tam;    /* host: sizeof, the host's interface level */
    void* bitmap;   /* host: opaque */
    int32_t (*crea)(struct TZonaPlugIn* zona); /* host: creates the bitmap from ancho..paleta */
    int32_t ancho;  /* plug-in */
    int32_t alto;   /* plug-in: negative for top-down rows; -1 has a meaning of its own */
    int32_t bits;   /* plug-in */
    int32_t formato; /* plug-in / host: 0 default; 565 written back for 16 bits */
    const uint32_t* paleta; /* plug-in, or null */
    uint8_t* filas;         /* host: the first byte of the created bitmap's rows */
    float valor;            /* plug-in: handed back as the zone's source value; host presets -1 */
    int32_t bytes_fila;     /* host */
    char fichero[512];      /* plug-in: an image file that holds the zone, or empty */
    int32_t cero;           /* host: 0 */
    char variante;          /* host: the orientation letter the caller wants, '*' or a blank */
} TZonaPlugIn;

/* One image save. */
typedef struct TGuardaRasterPlugIn {
    int32_t tam;
    int32_t indice;
    int32_t ancho;
    int32_t alto;      /* negative for top-down rows */
    int32_t bits;
    int32_t num_colores;
    const uint32_t* paleta;
    int32_t libre1[2];
    int32_t bits_deseados; /* host presets the image's; the plug-in may change it in Create */
    int32_t orden_filas;   /* plug-in: > 0 for a positive height, otherwise negative */
    int32_t libre2[2];
    int32_t cero;
    int32_t libre3;
} TGuardaRasterPlugIn;

/* Pixel rows handed to AddLines: the whole image in one call. */
typedef struct TLineasRasterPlugIn {
    int32_t libre;
    int32_t ancho;
    int32_t alto;
    int32_t bits;
    int32_t primera; /* 0 */
    int32_t cero;
    const uint8_t* filas;
} TLineasRasterPlugIn;

/* Capabilities of a plug-in's GPS protocol ("QuorvPlugIn_GPS_GetProtocolData"; the host zeroes it
 * and sets tam). 64-bit layout: tam 0, flags 4..15, bauds 16, baud 24, texto 32, terminador 40;
 * sizeof 48. flags: serial port, identify, receive tracks, routes, waypoints, send tracks, routes,
 * waypoints, delete tracks, routes, waypoints, read the position. */
typedef struct TDatosProtocoloGPSPlugIn {
    int32_t tam;
    uint8_t flags[12];
    const char* bauds;   /* comma-separated decimal numbers */
    int32_t baud;
    const char* texto;
    int32_t terminador;  /* 0: raw reads */
} TDatosProtocoloGPSPlugIn;

/* The host's port handed to QuorvPlugIn_GPS_Open, kept by the host as the open source. 64-bit
 * layout: tam 0, cero 4, puerto 8, valor 16 (the port index), baud 20, terminador 24, escribe 32,
 * lee 40; sizeof 48. lee answers the bytes copied; with a terminator it copies at most maximo - 1
 * bytes and a zero. */
typedef struct TPuertoGPSPlugIn {
    int32_t tam;
    int32_t cero;
    void* puerto;
    int32_t valor;
    int32_t baud;
    int32_t terminador;
    int32_t (*escribe)(struct TPuertoGPSPlugIn* p, const uint8_t* datos, int32_t n);
    int32_t (*lee)(struct TPuertoGPSPlugIn* p, int32_t timeout_ms, uint8_t* buffer, int32_t maximo);
} TPuertoGPSPlugIn;

/* Data kinds of the GPS requests. */
enum { QUORV_GPS_TRACKS = 1, QUORV_GPS_BALIZAS = 2, QUORV_GPS_RUTAS = 3 };

/* A GPS data request. registro answers 1 to go on, 0 when it refused a record. 64-bit layout:
 * tam 0, contexto 8, registro 16, cero 24, tipo 28, cero2 32; sizeof 40. */
typedef struct TPeticionDatosGPS {
    int32_t tam;
    void* contexto; /* host-private */
    int32_t (*registro)(struct TPeticionDatosGPS* peticion, const void* primero, const void* segundo);
    int32_t cero;
    int32_t tipo;
    int32_t cero2;
} TPeticionDatosGPS;

/* First record of every record callback, and the header handed to Save_Data_NewPoint (where the host
 * writes menos_uno = -1). 64-bit layout: tam 0, menos_uno 8, nombre 16, numero 24, duracion 28;
 * sizeof 32. */
typedef struct TCabeceraDatosGPS {
    int32_t tam;
    int32_t libre1;
    int32_t menos_uno;
    int32_t libre2;
    const char* nombre; /* route name, or null */
    int32_t numero;     /* track list: kept with the entry */
    int32_t duracion;   /* track list: seconds */
} TCabeceraDatosGPS;

/* Second record of a track-list callback. 64-bit layout: tam 0, inicio 8, fecha 16; sizeof 24. */
typedef struct TEntradaTrackGPS {
    int32_t tam;
    double inicio;     /* seconds since 1970-01-01 UTC */
    const char* fecha; /* year, month, day, hour, minute, second separated by any of "-;:/", or null */
} TEntradaTrackGPS;

/* Second record of a track download: a point, or a piece of flight-log text when texto is set.
 * 64-bit layout: tam 0, texto 8, lon 16, lat 24, alt 32, alt2 40, tiempo 48; sizeof 56. Positions in
 * the first datum of the datum table (WGS 84). */
typedef struct TPuntoTrackGPS {
    int32_t tam;
    const char* texto;
    double lon;
    double lat;
    double alt;    /* metres; -999 and below: none, alt2 is taken */
    double alt2;
    double tiempo; /* seconds since 1970-01-01 UTC */
} TPuntoTrackGPS;

/* A data request of QuorvPlugIn_Read_Data and QuorvPlugIn_Read_Wpts2, filled by the calling element. */
typedef struct TPeticionDatosPlugIn {
    int32_t tam;
    void* contexto;
    void (*item)(void* contexto, const void* datos);
    intptr_t palabra1;
    intptr_t palabra2;
    const char* opciones;
} TPeticionDatosPlugIn;

/* Entry points. */
typedef int32_t (*PFN_QuorvPlugIn_Version)(void);
typedef int32_t (*PFN_QuorvPlugIn_GetCodepage)(void);
typedef const char* (*PFN_QuorvPlugIn_VersionStr)(void);
typedef int32_t (*PFN_QuorvPlugIn_VersionPriv)(void);
typedef void (*PFN_QuorvPlugIn_SetTempFolder)(const char* carpeta);
typedef int32_t (*PFN_QuorvPlugIn_Init)(int32_t arg);
typedef void (*PFN_QuorvPlugIn_Close)(void);
/* One setting of the plug-in's section, handed over after Init; texts in the plug-in's code page. */
typedef int32_t (*PFN_QuorvPlugIn_SetConfig)(const char* clave, const char* valor);
typedef const char* (*PFN_QuorvPlugIn_GetTipoArchivos)(void);
typedef int32_t (*PFN_QuorvPlugIn_Abre_Raster)(const char* nombre, TInfoRasterPlugIn* raster, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_Abre_Zona)(TInfoRasterPlugIn* raster, int32_t izq, int32_t der, int32_t arriba,
                                             int32_t abajo, int32_t* ancho, int32_t* alto, TZonaPlugIn* zona,
                                             TCallbackTexto* mensaje, TMonitorProcessPlugInPriv* monitor);
typedef int32_t (*PFN_QuorvPlugIn_Cierra_Raster)(TInfoRasterPlugIn* raster);
typedef int32_t (*PFN_QuorvPlugIn_Lee_Calibracion)(const char* nombre, TCallbackTexto* respuesta,
                                                   TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GetLocalizacion)(TInfoRasterPlugIn* raster, double lon, double lat, double z,
                                                   char* texto, int32_t capacidad, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_Read_Wpts)(const char* nombre, TCallbackTexto* respuesta, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_Read_Data)(const char* nombre, TPeticionDatosPlugIn* peticion,
                                             TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_Save_Raster_Create)(const char* nombre, TGuardaRasterPlugIn* guarda,
                                                      TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_Save_Raster_AddLines)(TGuardaRasterPlugIn* guarda, TLineasRasterPlugIn* lineas,
                                                        TMonitorProcessPlugInPriv* monitor, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_Save_Raster_Close)(TGuardaRasterPlugIn* guarda, int32_t cancela,
                                                     TMonitorProcessPlugInPriv* monitor, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GPS_GetProtocolData)(const char* codigo, TDatosProtocoloGPSPlugIn* datos);
typedef intptr_t (*PFN_QuorvPlugIn_GPS_Open)(const char* codigo, TPuertoGPSPlugIn* puerto, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GPS_Close)(intptr_t handle);
typedef int32_t (*PFN_QuorvPlugIn_GPS_GetVersion)(intptr_t handle, TCallbackTexto* respuesta, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GPS_GetTrackList)(intptr_t handle, TPeticionDatosGPS* peticion,
                                                    TMonitorProcessPlugInPriv* monitor, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GPS_Download_Data)(intptr_t handle, int32_t numero, TPeticionDatosGPS* peticion,
                                                     TMonitorProcessPlugInPriv* monitor, TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GPS_Save_Data_Open)(intptr_t handle, const char* nombre, TPeticionDatosGPS* peticion,
                                                      TCallbackTexto* mensaje);
/* baliza: a TRegistroBalizaExterno (elements/waypoints/registro_baliza_externo.h). */
typedef int32_t (*PFN_QuorvPlugIn_GPS_Save_Data_NewPoint)(intptr_t handle, TPeticionDatosGPS* peticion,
                                                          const TCabeceraDatosGPS* cabecera, const void* baliza,
                                                          TCallbackTexto* mensaje);
typedef int32_t (*PFN_QuorvPlugIn_GPS_Save_Data_Close)(intptr_t handle, TPeticionDatosGPS* peticion);
typedef int32_t (*PFN_QuorvPlugIn_GPS_Delete_Data)(intptr_t handle, int32_t valor, TPeticionDatosGPS* peticion,
                                                   TCallbackTexto* mensaje);
/* Answers 0 on failure, 2 to be asked again at once, anything else with the text given. */
typedef int32_t (*PFN_QuorvPlugIn_GPS_GetRealTimeData)(intptr_t handle, TCallbackTexto* respuesta,
                                                       TPeticionDatosGPS* peticion, TCallbackTexto* mensaje);
/* Entries whose arguments no operation of the host fixes: looked up and kept, never called. */
typedef void (*PFN_QuorvPlugIn_Generica)(void);

#ifdef __cplusplus
}
#endif

#endif
