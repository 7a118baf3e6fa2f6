// The automatic track log: when a mobile's log starts, how its file is named and found, what a new
// log resets and a continued one restores, how the log is attached, and the segment commands.
#include <cstdio>

#include "base/files/fitx_utils.h"
#include "base/numeric/numeros.h"
#include "elements/model/bloqueo_elemento.h"
#include "elements/model/flags_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/movil/movil_moving_map.h"
#include "tracks/track_ruta_base.h"
#include "settings/config/config.h"

namespace {

constexpr int kMaxIdLog = 64;

// The route text of the own log's name.
DString Texto_Ruta(const TDatosMovilMovingMap& m) {
    if (m.routeState.calcRoute) return DString("AUTOROUTE");
    if (m.route) return DString(m.route->nombre.nom_fitx_sinext());
    return DString();
}

}  // namespace

TStringNomFitx TControlFlota::Carpeta_Logs() {
    TConfig& c = *Config();
    // Never the working folder: without a data folder the logs go to the program folder.
    DString datos = c.Dir_Datos(0);
    if (datos.IsEmpty()) datos = TStringNomFitx::Ret_Path_Exe();
    const DString t = c.Recorded_Tracks3.Valor();
    TStringNomFitx carpeta(datos);
    if (!t.IsEmpty() && t != ".") {
        if (t[0] == '/' || t[0] == '\\')
            carpeta = TStringNomFitx(t);
        else
            carpeta.cd(t.c_str(), false);
    }
    // A folder that cannot be made is not reported: the later append fails with its own text.
    TFitxUtils::Crea_Directorio(carpeta, false);
    return carpeta;
}

bool TControlFlota::Nombre_Log_Remoto(const TDatosMovilMovingMap& m, TStringNomFitx& nombre) {
    TConfig& c = *Config();
    const bool valido = Id_Valido_Nombre_Log(m.fleetId);
    // An identifier that may not name a file is named by its safe form, inside the logs folder.
    DString id = valido ? m.fleetId : Nombre_Seguro(m.fleetId, true);
    if (id.strlen() > kMaxIdLog) {
        int n = kMaxIdLog;
        while (n > 0 && (static_cast<unsigned char>(id[n]) & 0xC0) == 0x80) --n;
        id = id.SubString(0, n);
    }
    TTempsLocal hoy;
    hoy.Set_Ahora();
    char fecha[32];
    std::snprintf(fecha, sizeof fecha, "-%04d-%02d-%02d.trk", hoy.anyo, hoy.mes, hoy.dia);
    DString f;
    if (c.Default_Naming_Track.GetValor() != 4)
        f << "TrackMovingMap-"
          << " ";
    f << id << fecha;
    nombre.Set_Path_y_Fitx(Carpeta_Logs().nom_total(), f.c_str());
    return valido;
}

bool TControlFlota::Nombre_Log(TDatosMovilMovingMap& m, TStringNomFitx& nombre) {
    if (!m.fleetId.IsEmpty()) {
        Nombre_Log_Remoto(m, nombre);
        return true;
    }
    TConfig& c = *Config();
    const TTempsLocal inicio(m.lastFix.hora);
    const DString ruta = Texto_Ruta(m);
    const bool nuevo = TVolGPS::Nombre_Active_Log(nombre, Carpeta_Logs(), inicio, ruta.c_str());
    if (nuevo) {
        m.Carga_Contadores(false);
    } else {
        m.maxAltitude = c.Append_Altura_Maxima.GetValor();
        m.maxSpeed = c.Append_Velocidad_Maxima.GetValor();
    }
    return nuevo;
}

void TControlFlota::Nueva_Posicion_Movil(int fuente, TDatosMovilMovingMap& m, const TTempsUTC& hora) {
    TConfig& c = *Config();
    m.lastFix.hora = hora;
    TStringNomFitx nombre;
    const bool nuevo = Nombre_Log(m, nombre);
    if (!nuevo) {
        // The chronometer goes on from its saved value.
        const double ms = static_cast<TDifTemps>(c.Append_Cronometro).segundos * 1000.0;
        chronoStartTick =
            static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(chronoStartTick) - ms));
    }
    TVolGPS* track = nullptr;
    if (!c.AskMovingMapTrackName.GetValor() && hub) track = hub->Busca_o_Crea_Track(nombre);
    m.Inicia_Movil(fuente, track);
}

void TDatosMovilMovingMap::Inicia_Movil(int fuente, TVolGPS* track) {
    trackLog = nullptr;
    compassHeading = -1.0f;
    sourceIndex = fuente;
    speed = 0;
    bearing = 0;
    accel = accelPrev = accelPrev2 = 0;
    accelComp1 = accelComp2 = 0;
    accelWanted = 0;
    lastLocateTick = 0;
    hasPosition = 1;
    if (track) Asigna_Track(track);
}

bool TDatosMovilMovingMap::Asigna_Track(TVolGPS* track) {
    // A replay keeps no log.
    if (!track || sourceKind == 3) return false;
    trackLog = track;
    track->Color = Config()->ColorInicial__Movingmap.AsTColorIG();
    if (track->nombre.es_extension("PLT")) track->nombre.Cambia_Ext("TRK");
    track->Set_Flag(bSoloLectura, false);
    track->Puntos_Quitados = 0;
    track->Set_Flag(bAutoguardar, fleetId.IsEmpty());
    track->Es_Active_Log = 1;
    track->Movil = this;
    trackLogNewSegment = 1;
    return true;
}

bool TDatosMovilMovingMap::Grabando() {
    TConfig* c = Config();
    return c && c->Modo_Intervalo_Grabacion.GetValor() != 3 && c->GravarTrack_MovingMap.GetValor();
}

void TControlFlota::Divide_Track_Actual() {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m || !m->trackLog || m->trackLog->Puntos.Num_Elem() == 0) return;
    TThreadBlockElem b(m->trackLog, true, "TControlFlota::Divide");
    m->trackLog->Divide_Tramo(m->trackLog->Puntos.Num_Elem() - 1);
}

void TControlFlota::Borra_Tramo_Actual() {
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m || !m->trackLog || m->trackLog->Puntos.Num_Elem() == 0) return;
    TVolGPS& t = *m->trackLog;
    TThreadBlockElem b(&t, true, "TControlFlota::Borra");
    t.Divide_Tramo(t.Puntos.Num_Elem() - 1);
    // The segment to delete is the one of the point before the current position's new one.
    const int n = t.Puntos.Num_Elem();
    if (n >= 2) t.Borra_Tramo(n - 2);
}
