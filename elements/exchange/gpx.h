// GPX, TCX and CRS in streaming form, and GPX 1.1 writing.
#pragma once
#include "elements/exchange/intercambio.h"

class TItemXML;
class TBaliza;
class TBalizasBase;
class TRuta;
class TVolGPS;
class TPuntVol;

// The host the metadata link of written GPX names (the data server's, installed by the
// communications' start-up); empty, the default, leaves the link out.
void Set_Host_Datos_GPX(const char* host);

// A number with exactly 'decimales' decimals, each digit truncated (no rounding).
void Formatea_Truncado(double v, int decimales, DString& out);

// The GPX pieces: the root with its attributes and metadata, one waypoint form.
void Escribe_Metadata_GPX(TItemXML& raiz, double oeste, double sur, double este, double norte);
void Escribe_Baliza_GPX(const TBaliza& b, TItemXML& padre, const char* nombre, DString& aviso);
void Escribe_Trkpt_GPX(const TPuntVol& p, TItemXML& padre);
bool Escribe_Rte_GPX(TRuta& ruta, TItemXML& rte, TMonitorProc* monitor);
void Escribe_Trk_GPX(TVolGPS& track, TItemXML& trk);

