/* Every offset of the plug-in contract, checked by the C and the C++ compilers alike. */
#ifdef __cplusplus
#define ABI_ASSERT(c, m) static_assert(c, m)
#else
/* C spells the check _Static_assert since C11. In both languages a false condition stops the
   build, so nothing here costs time when the program runs. */
#define ABI_ASSERT(c, m) _Static_assert(c, m)
#endif
/* The message is built from the arguments: a wrong offset for paleta in TZonaPlugIn is reported as
   "TZonaPlugIn.paleta". */
#define ABI_AT(T, f, o) ABI_ASSERT(offsetof(T, f) == (o), #T "." #f)

ABI_ASSERT(sizeof(TCallbackTexto) == 24, "text callback");
ABI_AT(TCallbackTexto, funcion, 0);
ABI_AT(TCallbackTexto, destino, 8);
ABI_AT(TCallbackTexto, almacen, 16);

ABI_ASSERT(sizeof(TMonitorProcessPlugInPriv) == 24, "monitor");
ABI_AT(TMonitorProcessPlugInPriv, tabla, 0);
ABI_AT(TMonitorProcessPlugInPriv, monitor, 8);
ABI_AT(TMonitorProcessPlugInPriv, monitor2, 16);
/* Only the size of the table is checked. A swap of two equal entries still compiles, so their
   order has to be kept by hand. */
ABI_ASSERT(sizeof(TFuncionesMonitorPlugIn) == 32, "monitor table");

/* A field put in the middle moves all that follow: eight more bytes before descarga would take it
   from 56 to 64, and a plug-in built with the old layout would read the wrong field. */
ABI_ASSERT(sizeof(TInfoRasterPlugIn) == 96, "raster");
ABI_AT(TInfoRasterPlugIn, tam, 0);
ABI_AT(TInfoRasterPlugIn, handle, 8);
ABI_AT(TInfoRasterPlugIn, ancho, 16);
ABI_AT(TInfoRasterPlugIn, alto, 20);
ABI_AT(TInfoRasterPlugIn, entero, 24);
ABI_AT(TInfoRasterPlugIn, indice, 28);
ABI_AT(TInfoRasterPlugIn, bits, 32);
ABI_AT(TInfoRasterPlugIn, opciones, 40);
ABI_AT(TInfoRasterPlugIn, localizacion, 48);
ABI_AT(TInfoRasterPlugIn, descarga, 56);
ABI_AT(TInfoRasterPlugIn, lista, 64);
ABI_AT(TInfoRasterPlugIn, servicio, 72);
ABI_AT(TInfoRasterPlugIn, opciones_abre, 80);
ABI_AT(TInfoRasterPlugIn, reservado, 88);

/* Between fichero at 64 and cero at 576 lie 512 bytes. Changing that room moves cero, variante and
   the total of 584. */
ABI_ASSERT(sizeof(TZonaPlugIn) == 584, "zone");
ABI_AT(TZonaPlugIn, tam, 0);
ABI_AT(TZonaPlugIn, bitmap, 8);
ABI_AT(TZonaPlugIn, crea, 16);
ABI_AT(TZonaPlugIn, ancho, 24);
ABI_AT(TZonaPlugIn, alto, 28);
ABI_AT(TZonaPlugIn, bits, 32);
ABI_AT(TZonaPlugIn, formato, 36);
ABI_AT(TZonaPlugIn, paleta, 40);
ABI_AT(TZonaPlugIn, filas, 48);
ABI_AT(TZonaPlugIn, valor, 56);
ABI_AT(TZonaPlugIn, bytes_fila, 60);
ABI_AT(TZonaPlugIn, fichero, 64);
ABI_AT(TZonaPlugIn, cero, 576);
ABI_AT(TZonaPlugIn, variante, 580);

ABI_ASSERT(sizeof(TServicioDescargaPlugIn) == 24, "download service");
ABI_AT(TServicioDescargaPlugIn, tam, 0);
ABI_AT(TServicioDescargaPlugIn, descarga, 8);
ABI_AT(TServicioDescargaPlugIn, contexto, 16);

/* Two spans of 100 bytes follow one another: nombre_fichero from 44 to 144 and tipo_contenido from
   144 to 244. Another 100 from error reach the end at 344. */
ABI_ASSERT(sizeof(TPeticionDescargaPlugIn) == 344, "download request");
ABI_AT(TPeticionDescargaPlugIn, tam, 0);
ABI_AT(TPeticionDescargaPlugIn, modo, 4);
ABI_AT(TPeticionDescargaPlugIn, url, 8);
ABI_AT(TPeticionDescargaPlugIn, monitor, 16);
ABI_AT(TPeticionDescargaPlugIn, fichero, 24);
ABI_AT(TPeticionDescargaPlugIn, buffer, 32);
ABI_AT(TPeticionDescargaPlugIn, capacidad, 40);
ABI_AT(TPeticionDescargaPlugIn, nombre_fichero, 44);
ABI_AT(TPeticionDescargaPlugIn, tipo_contenido, 144);
ABI_AT(TPeticionDescargaPlugIn, error, 244);

/* The spans from paleta at 24 to 40 and from orden_filas at 44 to 56 are held only by their ends,
   so what lies inside them is not checked field by field. */
ABI_ASSERT(sizeof(TGuardaRasterPlugIn) == 64, "save");
ABI_AT(TGuardaRasterPlugIn, tam, 0);
ABI_AT(TGuardaRasterPlugIn, indice, 4);
ABI_AT(TGuardaRasterPlugIn, ancho, 8);
ABI_AT(TGuardaRasterPlugIn, alto, 12);
ABI_AT(TGuardaRasterPlugIn, bits, 16);
ABI_AT(TGuardaRasterPlugIn, num_colores, 20);
ABI_AT(TGuardaRasterPlugIn, paleta, 24);
ABI_AT(TGuardaRasterPlugIn, bits_deseados, 40);
ABI_AT(TGuardaRasterPlugIn, orden_filas, 44);
ABI_AT(TGuardaRasterPlugIn, cero, 56);

/* The field at offset 0 is not listed, but ancho at 4 fixes the four bytes ahead of it. */
ABI_ASSERT(sizeof(TLineasRasterPlugIn) == 32, "rows");
ABI_AT(TLineasRasterPlugIn, ancho, 4);
ABI_AT(TLineasRasterPlugIn, alto, 8);
ABI_AT(TLineasRasterPlugIn, bits, 12);
ABI_AT(TLineasRasterPlugIn, primera, 16);
ABI_AT(TLineasRasterPlugIn, cero, 20);
ABI_AT(TLineasRasterPlugIn, filas, 24);

ABI_ASSERT(sizeof(TDatosProtocoloGPSPlugIn) == 48, "GPS capabilities");
ABI_AT(TDatosProtocoloGPSPlugIn, flags, 4);
ABI_AT(TDatosProtocoloGPSPlugIn, bauds, 16);
ABI_AT(TDatosProtocoloGPSPlugIn, baud, 24);
ABI_AT(TDatosProtocoloGPSPlugIn, texto, 32);
ABI_AT(TDatosProtocoloGPSPlugIn, terminador, 40);

ABI_ASSERT(sizeof(TPuertoGPSPlugIn) == 48, "GPS port");
ABI_AT(TPuertoGPSPlugIn, cero, 4);
ABI_AT(TPuertoGPSPlugIn, puerto, 8);
ABI_AT(TPuertoGPSPlugIn, valor, 16);
ABI_AT(TPuertoGPSPlugIn, baud, 20);
ABI_AT(TPuertoGPSPlugIn, terminador, 24);
ABI_AT(TPuertoGPSPlugIn, escribe, 32);
ABI_AT(TPuertoGPSPlugIn, lee, 40);
ABI_ASSERT(sizeof(TPeticionDatosGPS) == 40, "GPS request");
ABI_AT(TPeticionDatosGPS, contexto, 8);
ABI_AT(TPeticionDatosGPS, registro, 16);
ABI_AT(TPeticionDatosGPS, tipo, 28);
ABI_ASSERT(sizeof(TCabeceraDatosGPS) == 32, "GPS header");
ABI_AT(TCabeceraDatosGPS, menos_uno, 8);
ABI_AT(TCabeceraDatosGPS, nombre, 16);
ABI_AT(TCabeceraDatosGPS, numero, 24);
ABI_AT(TCabeceraDatosGPS, duracion, 28);
ABI_ASSERT(sizeof(TEntradaTrackGPS) == 24, "GPS track list entry");
ABI_AT(TEntradaTrackGPS, inicio, 8);
ABI_AT(TEntradaTrackGPS, fecha, 16);
/* The 24 bytes from lon at 16 to alt2 at 40 are fixed as a block; the order of unlisted fields
   inside it is not checked. */
ABI_ASSERT(sizeof(TPuntoTrackGPS) == 56, "GPS track point");
ABI_AT(TPuntoTrackGPS, texto, 8);
ABI_AT(TPuntoTrackGPS, lon, 16);
ABI_AT(TPuntoTrackGPS, alt2, 40);
ABI_AT(TPuntoTrackGPS, tiempo, 48);

/* contexto, item and opciones hold pointers, and the offsets fit pointers of eight bytes: opciones
   starts at 40 and ends at 48, the size the host writes into tam. */
ABI_ASSERT(sizeof(TPeticionDatosPlugIn) == 48, "data request");
ABI_AT(TPeticionDatosPlugIn, contexto, 8);
ABI_AT(TPeticionDatosPlugIn, item, 16);
ABI_AT(TPeticionDatosPlugIn, palabra1, 24);
ABI_AT(TPeticionDatosPlugIn, palabra2, 32);
ABI_AT(TPeticionDatosPlugIn, opciones, 40);
