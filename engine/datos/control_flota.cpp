/*
 * Takes position fixes from up to three real-time threads and turns them into the state of a list
 * of mobiles that the map view paints and queries. A fix enters through Nueva_Posicion, which
 * finds or makes its mobile with Busca_O_Crea_Movil and hands it over with Anyade. Two indexes
 * into the list steer the rest: currentMobile, where -1 means "choose again at the next request",
 * and selectedSource, the slot of a chosen replay. Both shift in meaning when the list changes, so
 * code that inserts or deletes must settle them under the same lock. Threads are stopped before
 * that lock is taken, because a delivering thread needs it to finish.
 */
#include "engine/datos/control_flota.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/model/bloqueo_elemento.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_play_track.h"
#include "geodesy/rect_coord.h"
#include "settings/config/config.h"
#include "viewer/view/idc_quorvgps.h"

// Without a configuration or without any port the answer is false, so the default mobile is then
// an ordinary one. The setting is read again at each call, not remembered from construction.
bool TControlFlota::Puerto_Simulacion() {
    TConfig* c = Config();
    if (!c || c->Puertos.Total_Puertos() < 1) return false;
    return c->Puertos.Puerto(0).puerto == kPuertoSimulacion;
}

TControlFlota::TControlFlota(TElementoGPS* padre, TDatos_QuorvGPS* h)
    : TElementoGPS(TOG_Flota, padre), hub(h), chronoStartTick(GetTickCountAdv()) {
    Crea_Moviles_Defecto();
}

TControlFlota::~TControlFlota() {
    // Must come before the lock below: the call waits for the threads to end, and one that is
    // inside Nueva_Posicion needs the lock to get out. Taking the lock first would leave both
    // waiting for each other.
    Para_Threads_TiempoReal(-1, 0);
    TCriticalSectionKVXEntra e(lock);
    mobiles.Vacia();
}

// ---- element operations ----------------------------------------------------------------------

int TControlFlota::ObtenHijos_Adv(VectorP<TElementoGPS>& out, TObtenHijosParams* params) {
    // The list receives plain pointers while the fleet keeps ownership, so they are good until the
    // mobile is deleted. Null params or a negative tipo lists all the mobiles.
    TCriticalSectionKVXEntra e(lock);
    int n = 0;
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        TDatosMovilMovingMap* m = mobiles.Elem(i);
        if (params && params->tipo >= 0 && m->Tipo_Obj() != params->tipo) continue;
        out.Inserta(m);
        ++n;
    }
    return n;
}

TElementoGPS* TControlFlota::ObtenHijoSelect() {
    return Movil_Actual();
}

int TControlFlota::TieneHijos() const {
    return Num_Moviles();
}

TDibIGyMask* TControlFlota::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 7;
    fichero.Vacia();
    return nullptr;
}

bool TControlFlota::Incre_Extremos(TRectCoord& r) {
    TRectCoord propio;
    {
        TCriticalSectionKVXEntra e(lock);
        for (int i = 0; i < mobiles.Num_Elem(); ++i) mobiles.Elem(i)->Incre_Extremos(propio);
    }
    // A lone mobile gives a rectangle of 0 by 0 m, which would be useless as a view extent, so a
    // small one is widened. Both sides must be under 50 m: 60 by 10 m is left as it is. The margin
    // goes on the fleet's own rectangle before merging, so it does not inflate what r already
    // held.
    if (propio.valido && propio.Width_Metros() < 50 && propio.Height_Metros() < 50) propio.Amplia_Margen(500);
    if (propio.valido) r.Crece_Incluyendo_Rect(propio);
    return true;
}

bool TControlFlota::Busca_Elemento_GPS(const TElementoGPS& e) const {
    return &e == this || Busca_Movil(&e);
}

// ---- mobiles ---------------------------------------------------------------------------------

int TControlFlota::Num_Moviles() const {
    TCriticalSectionKVXEntra e(lock);
    return mobiles.Num_Elem();
}

TDatosMovilMovingMap* TControlFlota::Movil(int i) {
    TCriticalSectionKVXEntra e(lock);
    // The lock is released on return, so it does not protect the pointer itself. A caller that
    // needs the mobile to stay put while using it has to hold the recursive lock around both
    // steps.
    return mobiles.Hay_Elem(i) ? mobiles.Elem(i) : nullptr;
}

TElementoGPS* TControlFlota::Busca_Movil(const TElementoGPS* e) const {
    if (!e) return nullptr;
    TCriticalSectionKVXEntra l(lock);
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        const TDatosMovilMovingMap* m = mobiles.Elem(i);
        // Whichever of the three matches, the result is the mobile and not the element asked
        // about: passing a track log gives back the mobile that records it.
        if (m == e || m->trackLog == e || (m->homeWaypoint && m->homeWaypoint == e))
            return const_cast<TDatosMovilMovingMap*>(m);
    }
    return nullptr;
}

TElementoGPS* TControlFlota::Track_Movil(const TElementoGPS* movil) const {
    if (!movil) return nullptr;
    TCriticalSectionKVXEntra l(lock);
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i) == movil) return mobiles.Elem(i)->trackLog;
    return nullptr;
}

void TControlFlota::Para_Threads_TiempoReal(int kind, int arg) {
    if (kind < 0) {
        // A negative kind stops the sources one after another, in the order 0, 1, 2, each with its
        // own wait. A kind of 3 or more is ignored.
        for (int k = 0; k < kNumFuentes; ++k) Para_Threads_TiempoReal(k, arg);
        return;
    }
    if (kind >= kNumFuentes) return;
    IFuenteTiempoReal* t;
    {
        TCriticalSectionKVXEntra e(lock);
        // Cleared even when no thread of this kind runs. Readers such as the satellite count look
        // at this state first, so the other values of the old fix may stay in place.
        currentFix.estado_datos = 0;
        t = realTimeThreads[kind];
        // Emptying the slot under the lock hands the thread to this call alone: a second stop
        // finds null and returns, so the object is not deleted twice, and the status queries no
        // longer see it.
        realTimeThreads[kind] = nullptr;
    }
    if (!t) return;
    // The lock is not held while waiting: the thread may be delivering a fix.
    t->Para(kind == 2 ? 0 : arg);
    delete t;
}

// ---- current mobile --------------------------------------------------------------------------

int TControlFlota::Movil_Mas_Reciente() {
    // Compares the age of the last recent fix of the mobiles and returns the index of the
    // youngest, or -1 when none qualifies. With ages of 12 s and 3 s at indexes 0 and 1 the result
    // is 1; on a tie the lower index stays.
    TCriticalSectionKVXEntra e(lock);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    const double s_ahora = ahora.Segundos1970();
    int mejor = -1;
    double edad_mejor = 0;
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        TDatosMovilMovingMap* m = mobiles.Elem(i);
        double t;
        {
            // The delivering side adds points to this list, so it is blocked while its last time
            // is read. The order is fleet lock first, then the block on the list; taking them the
            // other way round elsewhere could deadlock.
            TThreadBlockElem b(&m->recentFixes, true, "MMap:UltimoV");
            const int n = m->recentFixes.Puntos.Num_Elem();
            t = n > 0 ? m->recentFixes.Puntos[n - 1].tiempo : 0;
        }
        // A time below 1 stands for no fix at all. A time ahead of the clock is skipped too, since
        // its negative age would beat all real ones.
        if (t < 1) continue;
        const double edad = s_ahora - t;
        if (edad < 0) continue;
        if (mejor < 0 || edad < edad_mejor) {
            mejor = i;
            edad_mejor = edad;
        }
    }
    return mejor;
}

TDatosMovilMovingMap* TControlFlota::Movil_Actual() {
    TCriticalSectionKVXEntra e(lock);
    const int n = mobiles.Num_Elem();
    if (n == 0) return nullptr;
    // A single mobile is current even if it has no timed fix, which Movil_Mas_Reciente would
    // reject.
    if (n == 1) currentMobile = 0;
    // An index that is still in range is kept, so the choice does not jump with each new fix. The
    // most recent mobile is looked for after a reset to -1 or when the list has shrunk below the
    // index.
    if (currentMobile < 0 || currentMobile >= n) currentMobile = Movil_Mas_Reciente();
    if (currentMobile < 0 || currentMobile >= n) return nullptr;
    TDatosMovilMovingMap* m = mobiles.Elem(currentMobile);
    // A log the user closed is forgotten here.
    if (m->trackLog && hub && !hub->Busca_Track(m->trackLog)) m->trackLog = nullptr;
    return m;
}

int TControlFlota::Indice_Movil_Actual() {
    TCriticalSectionKVXEntra e(lock);
    if (mobiles.Num_Elem() == 0) return -1;
    // Unlike Movil_Actual, a lone mobile gets no special treatment here, so the result can be -1
    // in a fleet of one whose mobile has no timed fix.
    if (currentMobile < 0 || currentMobile >= mobiles.Num_Elem()) currentMobile = Movil_Mas_Reciente();
    return currentMobile;
}

void TControlFlota::Set_Movil_Actual(int index) {
    TCriticalSectionKVXEntra e(lock);
    // An index outside the list is stored as -1, which makes the next Movil_Actual choose by
    // recency.
    currentMobile = mobiles.Hay_Elem(index) ? index : -1;
}

void TControlFlota::Selecciona_Movil(TDatosMovilMovingMap* movil) {
    TCriticalSectionKVXEntra e(lock);
    currentMobile = mobiles.Indice(movil);
}

// An empty fleetId is what tells the own mobile from the remote ones. The first such mobile is
// taken, whether or not it has a position.
TDatosMovilMovingMap* TControlFlota::Movil_Propio() {
    TCriticalSectionKVXEntra e(lock);
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i)->fleetId.IsEmpty()) return mobiles.Elem(i);
    return nullptr;
}

void TControlFlota::Elige_Movil_Activo() {
    TCriticalSectionKVXEntra e(lock);
    // Set before the search so that, when no mobile has a position, -1 remains and Movil_Actual
    // falls back to the most recent fix.
    currentMobile = -1;
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i)->hasPosition) {
            currentMobile = i;
            return;
        }
}

int TControlFlota::Busca_Movil_Fuente() {
    TCriticalSectionKVXEntra e(lock);
    const TDatosGPSActual& f = outsideSource.fijo;
    // The empty identifier with source 0 leads to the own mobile. Starting a log is allowed if the
    // outside fix is valid and dated 2008 or later, which keeps an unset clock from dating a log.
    return Busca_O_Crea_Movil(0, DString(), f.valido && f.hora.anyo >= 2008, f.hora);
}

TDatosMovilMovingMap* TControlFlota::Get_Movil_Simulando() {
    TCriticalSectionKVXEntra e(lock);
    if (!mobiles.Hay_Elem(selectedSource)) return nullptr;
    TDatosMovilMovingMap* m = mobiles.Elem(selectedSource);
    TDatosMovilMovingMap* propio = Movil_Propio();
    // The selected mobile counts as a simulation if it is a replay (sourceKind 3) and what it
    // replays is the very route the own mobile is following. A replay of another track gives null,
    // and Estado_Fuente then reports it as a selected source.
    if (m->sourceKind != 3 || !propio || !propio->route) return nullptr;
    TTrackRutaBase* t = m->Track_Reproducido();
    return t && t == propio->route ? m : nullptr;
}

int TControlFlota::Indice_Movil_De_Track(const TVolGPS* track) {
    if (!track) return -1;
    TCriticalSectionKVXEntra e(lock);
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i)->trackLog == track) return i;
    return -1;
}

// ---- sources and threads ---------------------------------------------------------------------

bool TControlFlota::Fuente_Activa(int kind) {
    // A negative kind asks about the fleet as a whole, where the outside source or a mobile with a
    // position counts even if no thread runs.
    if (kind < 0) return Hay_Movil_Activo();
    if (kind >= kNumFuentes) return false;
    TCriticalSectionKVXEntra e(lock);
    return realTimeThreads[kind] != nullptr;
}

uint32_t TControlFlota::Sentencias_Tratadas(int kind) {
    if (kind < 0 || kind >= kNumFuentes) return 0;
    TCriticalSectionKVXEntra e(lock);
    return realTimeThreads[kind] ? realTimeThreads[kind]->Sentencias_Tratadas() : 0;
}

bool TControlFlota::Hay_Movil_Activo() {
    TCriticalSectionKVXEntra e(lock);
    if (outsideSource.activa) return true;
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i)->hasPosition) return true;
    // A running thread counts as active even before its first fix has given a mobile a position.
    for (IFuenteTiempoReal* t : realTimeThreads)
        if (t) return true;
    return false;
}

bool TControlFlota::Hay_Movil_Con_Datos() {
    TCriticalSectionKVXEntra e(lock);
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i)->hasPosition && mobiles.Elem(i)->hasData) return true;
    return false;
}

bool TControlFlota::Movil_Activo_Sin_Seleccion() {
    return selectedSource < 0 && !Puerto_Simulacion() && Hay_Movil_Activo();
}

bool TControlFlota::Moving_Map_Activo() {
    TCriticalSectionKVXEntra e(lock);
    return mobiles.Hay_Elem(selectedSource) && mobiles.Elem(selectedSource)->hasPosition;
}

bool TControlFlota::GetStaticNavigation() {
    if (!Fuente_Activa(0)) return false;
    TConfig* c = Config();
    return c && c->UseStaticNavigation_p.GetValor() != 0;
}

void TControlFlota::Activa_Fuente(int kind, TEventoGPS* param) {
    // With a negative kind nothing is started or stopped; the call then just drops the current
    // mobile so that it is chosen again.
    if (kind >= 0) Inicia_Fuente(kind, param);
    TCriticalSectionKVXEntra e(lock);
    currentMobile = -1;
}

void TControlFlota::Inicia_Fuente(int kind, TEventoGPS* param) {
    {
        TCriticalSectionKVXEntra e(lock);
        sourceParam = param;
        startingSource = kind;
    }
    // Runs before the range check, so a negative kind stops all sources and starts none. For a
    // valid kind the old thread has ended before its successor is made, so two never serve one
    // slot.
    Para_Threads_TiempoReal(kind, 0);
    if (kind < 0 || kind >= kNumFuentes) return;
    IFuenteTiempoReal* t = Crea_Fuente_Tiempo_Real(kind, *this);
    if (!t) return;
    {
        TCriticalSectionKVXEntra e(lock);
        // The thread is registered before it is started below, so a stop can find it from its
        // first moment. The start itself is outside the lock, leaving the new thread free to
        // deliver.
        realTimeThreads[kind] = t;
    }
    t->Inicia(param);
}

// Marks the mobiles as stopped but leaves them in the list with their logs and recent fixes. The
// filter is sourceIndex, the source that feeds the mobile, not sourceKind.
void TControlFlota::Para_Moviles(int kind) {
    TCriticalSectionKVXEntra e(lock);
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        TDatosMovilMovingMap* m = mobiles.Elem(i);
        if (kind >= 0 && m->sourceIndex != kind) continue;
        m->hasPosition = 0;
        m->lastMovingTime.Set_Nulo();
        m->lastFix.estado_datos = 0;
    }
}

void TControlFlota::Para_Moving_Map(int kind) {
    // The threads end first, without the lock. In the other order a fix still being delivered
    // could reach a mobile after it had been cleared.
    Para_Threads_TiempoReal(kind, 0);
    TCriticalSectionKVXEntra e(lock);
    Para_Moviles(kind);
    startingSource = -1;
    Elige_Movil_Activo();
    // The selection survives if its mobile still has a position after the stop, for example when a
    // different source was stopped.
    if (selectedSource >= 0 &&
        !(mobiles.Hay_Elem(selectedSource) && mobiles.Elem(selectedSource)->hasPosition))
        selectedSource = -1;
}

void TControlFlota::Para_Todo() {
    Para_Moviles(-1);
    // Called before the lock is taken, since it waits for threads that may need that lock. After
    // it no source thread can refill the list while it is being emptied.
    Para_Threads_TiempoReal(-1, 0);
    TCriticalSectionKVXEntra e(lock);
    // The logs' last points since their last append would go with the mobiles: the closing of the
    // viewer stops everything this way.
    Guarda_Logs();
    mobiles.Vacia();
    currentMobile = -1;
    selectedSource = -1;
}

void TControlFlota::Para_Reproducciones() {
    TCriticalSectionKVXEntra e(lock);
    // Replays stay in the list, merely inactive, so Activa_Reproduccion can find the one for a
    // track again instead of making another.
    for (int i = 0; i < mobiles.Num_Elem(); ++i)
        if (mobiles.Elem(i)->sourceKind == 3) mobiles.Elem(i)->hasPosition = 0;
    selectedSource = -1;
    Elige_Movil_Activo();
}

TDatosMovilMovingMap* TControlFlota::Activa_Simulacion(TTrackRutaBase* track) {
    TCriticalSectionKVXEntra e(lock);
    // Under the simulation port the default mobile at index 0 is already a replay and is reused.
    // Otherwise index 0 belongs to the own mobile and the simulation goes beside it, at index 1.
    selectedSource = Puerto_Simulacion() ? 0 : 1;
    TDatosMovilMovingMap* m = Movil(selectedSource);
    if (auto* r = dynamic_cast<TDatosMovilMovingMapPlayTrack*>(m)) r->replayTrack = track;
    if (!m) {
        m = new TDatosMovilMovingMapPlayTrack(hub, this, track);
        m->sourceIndex = selectedSource;
        // Inserted at the index, so a fleet of one mobile grows to two.
        mobiles.Inserta(m, std::min(selectedSource, mobiles.Num_Elem()));
    }
    m->hasPosition = 1;
    currentMobile = mobiles.Indice(m);
    return m;
}

TDatosMovilMovingMap* TControlFlota::Activa_Reproduccion(TTrackRutaBase* track, bool actual) {
    TCriticalSectionKVXEntra e(lock);
    TDatosMovilMovingMap* m = nullptr;
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        auto* r = dynamic_cast<TDatosMovilMovingMapPlayTrack*>(mobiles.Elem(i));
        if (r && r->replayTrack == track) m = r;
    }
    if (!m) {
        m = new TDatosMovilMovingMapPlayTrack(hub, this, track);
        m->sourceIndex = selectedSource;
        if (selectedSource < 0)
            mobiles.Inserta(m);
        else
            mobiles.Inserta(m, std::min(selectedSource, mobiles.Num_Elem()));
    }
    m->hasPosition = 1;
    if (actual) {
        currentMobile = mobiles.Indice(m);
        selectedSource = currentMobile;
    }
    return m;
}

int TControlFlota::Estado_Fuente() {
    const bool seleccionado = selectedSource >= 0 && !Get_Movil_Simulando();
    if (!Hay_Movil_Activo() && !seleccionado) return 0;
    // A selected source outranks the state of the receiver, except for a simulation on the own
    // route, which reports the receiver's state. There, a state of 0 gives 3, a state of 2 gives
    // 2, and any other gives 5 for a valid fix or 4 for an invalid one.
    if (seleccionado) return 6;
    const TDatosGPSActual f = Fijo_Fuente();
    if (f.estado_datos == 0) return 3;
    if (f.estado_datos == 2) return 2;
    return f.valido ? 5 : 4;
}

TDatosGPSActual TControlFlota::Fijo_Fuente() {
    TDatosGPSActual f;
    IFuenteTiempoReal* t;
    {
        TCriticalSectionKVXEntra e(lock);
        t = realTimeThreads[0];
        if (!t) f = currentFix;
    }
    // The thread is asked after the fleet's lock is released, so the two are not nested. This
    // relies on Para_Threads_TiempoReal, which deletes the thread object, running on the same
    // thread as this call.
    if (t) f = t->Fijo_Actual();
    return f;
}

void TControlFlota::Set_DatosGPSActual(const TDatosGPSActual& fix) {
    TCriticalSectionKVXEntra e(lock);
    currentFix = fix;
    // With two or more mobiles only currentFix changes. Neither case adds a track point or starts
    // a log; that is the work of Nueva_Posicion.
    if (mobiles.Num_Elem() == 1) mobiles.Elem(0)->lastFix = fix;
}

// ---- default mobiles and emptying ------------------------------------------------------------

void TControlFlota::Crea_Moviles_Defecto() {
    TCriticalSectionKVXEntra e(lock);
    // Makes the call harmless on a fleet that already has mobiles.
    if (mobiles.Num_Elem() > 0) return;
    // The replay mobile of a simulation port has no track yet.
    TDatosMovilMovingMap* m = Puerto_Simulacion() ? new TDatosMovilMovingMapPlayTrack(hub, this, nullptr)
                                                  : new TDatosMovilMovingMap(hub, this);
    m->sourceIndex = 0;
    mobiles.Inserta(m, 0);
    TConfig* c = Config();
    if (!c) return;
    TPuntoCoord p;
    DString ultima(c->LastGPSPosition.c_str());
    // A saved position that cannot be read leaves the mobile as it was built; the mobile is
    // already in the list by then.
    if (!TPuntoCoord::String_a_Coord(p, ultima.c_str(), ",", 1)) return;
    TThreadBlockElem b(&m->recentFixes, true, "MMap:Anyade");
    const int n = m->recentFixes.Puntos.Num_Elem();
    if (n == 0) return;
    TPuntVol& ultimo = m->recentFixes.Puntos[n - 1];
    ultimo.coord = p;
    // The restored point is stamped with the present time, so Movil_Mas_Reciente takes it as a
    // fresh fix and the mobile can be chosen before a receiver has delivered anything.
    ultimo.tiempo = TTempsUTC::Ahora_Segundos1970();
}

void TControlFlota::Vacia() {
    TCriticalSectionKVXEntra e(lock);
    // Saving comes first because the mobiles take their log pointers with them. The source threads
    // keep running: a fix that arrives now waits for the lock and then finds the new default
    // mobile.
    Guarda_Logs();
    mobiles.Vacia();
    currentMobile = -1;
    Crea_Moviles_Defecto();
}

void TControlFlota::Guarda_Logs() {
    TCriticalSectionKVXEntra e(lock);
    // The number of points to keep comes from the settings, or is 500 without a configuration; the
    // append below is given four more, so 504 in that case.
    const int keep = Config() ? Config()->ViewTrackRecordingPoints.GetValor() : 500;
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        TVolGPS* log = mobiles.Elem(i)->trackLog;
        if (!log) continue;
        // The try is inside the loop so that a log that throws is reported and the remaining ones
        // are still saved.
        try {
            TThreadBlockElem b(log, true, "TControlFlota::5");
            DString error;
            if (!log->GravateAppendReduciendo(error, keep + 4)) {
                DString linea("----> TControlFlota::Vacia track_recording->Gravate ");
                linea << error;
                RegistraComun(linea.c_str(), true);
            }
        } catch (...) {
            DString linea("Catch... TControlFlota::Vacia, track_recording->Gravate ");
            linea << log->nombre.d_str();
            RegistraComun(linea.c_str(), true);
        }
    }
}

// ---- field values ----------------------------------------------------------------------------

bool TControlFlota::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    auto texto = [&valor](const DString& t) {
        valor.SetString(t.c_str());
        return true;
    };
    // Fields that belong to the fleet are answered here and return at once. A case that breaks
    // instead passes the field on to the current mobile after the switch.
    switch (campo) {
        case 49: {
            TCriticalSectionKVXEntra e(lock);
            DString t(currentFix.sentencia_posicion);
            t << currentFix.texto_extra2;
            return texto(t);
        }
        case 86:
        case 349:
        case 366: {
            TTempsLocal ahora;
            ahora.Set_Ahora();
            DString t;
            // A year before 2009 is taken as a clock that has not been set, and dashes in the
            // shape of the requested format are shown instead.
            if (ahora.anyo < 2009) {
                t = campo == 86 ? "--:--" : campo == 349 ? "---- -- --" : "--:-- ---- -- --";
            } else if (campo == 86) {
                ahora.Hora_Str(t, true, true, false);
            } else if (campo == 349) {
                ahora.Fecha_ISO(t);
            } else {
                ahora.Hora_Str(t, true, true, true);
            }
            return texto(t);
        }
        case 90: {
            TCriticalSectionKVXEntra e(lock);
            // Stopping a source clears estado_datos but not satelites, so without this test the
            // last count would stay on show.
            const int n = currentFix.estado_datos != 0 ? currentFix.satelites : 0;
            valor.SetInteger(n);
            valor.texto = "";
            valor.texto << n;
            return true;
        }
        case 330: {
            const int n = Estado_Fuente();
            valor.SetInteger(n);
            valor.texto = "";
            valor.texto << n;
            return true;
        }
        case 346: {
            DString t;
            // Ticks times 0.001 give seconds: a difference of 90000 becomes 90.
            TDifTemps(static_cast<double>(GetTickCountAdv() - chronoStartTick) * 0.001).A_String(t);
            return texto(t);
        }
        case 601: {
            TTempsUTC ultimo;
            {
                TCriticalSectionKVXEntra e(lock);
                // Copied under the lock because the delivering thread writes it. It holds the
                // moment of arrival by this machine's clock, not the time inside the fix.
                ultimo = lastFixTime;
            }
            if (ultimo.Es_Nulo()) return texto("--:--:--");
            TTempsUTC ahora;
            ahora.Set_Ahora();
            DString t;
            (ahora - ultimo).A_String(t);
            return texto(t);
        }
        case 602: {
            TCriticalSectionKVXEntra e(lock);
            TDatosMovilMovingMap* m = Movil_Actual();
            return texto(m ? m->fleetId : DString());
        }
        case 320:
        case 322: {
            TCriticalSectionKVXEntra e(lock);
            TDatosMovilMovingMap* propio = Movil_Propio();
            TDatosMovilMovingMap* sim = Get_Movil_Simulando();
            if (!propio || !sim) break;
            if (campo == 320) {
                // Simulation minus own mobile, so a positive value means the simulation is ahead:
                // 1500 against 1200 gives 300. The time field passes the distances in the order
                // own, simulation, and needs a route that is a TVolGPS; any other kind breaks out
                // to the current mobile.
                valor.SetDouble(sim->routeDistance - propio->routeDistance);
            } else {
                auto* r = dynamic_cast<TVolGPS*>(propio->route);
                if (!r) break;
                valor.SetDouble(
                    r->Tiempo_Entre_Distancias(propio->routeDistance, sim->routeDistance).segundos);
            }
            Prepara_String_Campo(campo, valor, p);
            return true;
        }
        default:
            break;
    }
    // The lock is held from choosing the mobile to checking the alarm, so the mobile cannot be
    // deleted in between. Fields answered in the switch have returned already and get no alarm
    // mark.
    TCriticalSectionKVXEntra e(lock);
    TDatosMovilMovingMap* m = Movil_Actual();
    if (!m || !m->Retorna_Val_Campo_Global2(campo, valor, p)) return false;
    // An alarmed field is marked wherever it is shown; only Comprueba_Alarmas sounds.
    Comprueba_Alarma(campo, valor, p.SinConvertir, false);
    return true;
}

// ---- fix delivery ----------------------------------------------------------------------------

int TControlFlota::Anyade_Movil_Remoto(int source, const DString& id) {
    TCriticalSectionKVXEntra e(lock);
    auto* m = new TDatosMovilMovingMap(hub, this);
    m->fleetId = id;
    m->sourceIndex = source;
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // The new mobile is prepared and its vehicle loaded before it goes into the list, so no index
    // exists for a half-made one. The time used is the present, not that of the fix.
    Nueva_Posicion_Movil(source, *m, ahora);
    m->Carga_Vehiculo();
    const int i = mobiles.Inserta(m);
    if (mobiles.Num_Elem() == 1) currentMobile = 0;
    return i;
}

int TControlFlota::Busca_O_Crea_Movil(int source, const DString& id, bool startLog, const TTempsUTC& time) {
    TCriticalSectionKVXEntra e(lock);
    // An identifier alone decides the mobile, whatever the source: "A7" received from source 1 and
    // later from source 2 is the same one. Fixes without an identifier are matched by source in
    // the second loop.
    if (!id.IsEmpty()) {
        for (int i = 0; i < mobiles.Num_Elem(); ++i) {
            TDatosMovilMovingMap* m = mobiles.Elem(i);
            if (!(m->fleetId == id)) continue;
            if (!m->trackLog) {
                // Restarted in place: the main thread may hold it right now.
                TTempsUTC ahora;
                ahora.Set_Ahora();
                Nueva_Posicion_Movil(source, *m, ahora);
            }
            return i;
        }
        return Anyade_Movil_Remoto(source, id);
    }
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        TDatosMovilMovingMap* m = mobiles.Elem(i);
        if (!m->fleetId.IsEmpty() || m->sourceIndex != source) continue;
        // Returns without touching the mobile when it is already recording or the fix is not good
        // enough to start a log. Otherwise the recording setting decides, and the index is
        // returned either way.
        if (m->trackLog || !startLog) return i;
        if (Config() && Config()->GravarTrack_MovingMap.GetValor()) Nueva_Posicion_Movil(source, *m, time);
        return i;
    }
    // Reached when no unnamed mobile has this source. With just the default mobile of source 0, an
    // unnamed fix from source 1 makes a second unnamed mobile.
    return Anyade_Movil_Remoto(source, DString());
}

bool TControlFlota::Nueva_Posicion(int source, const TDatosGPSActual& fix) {
    TCriticalSectionKVXEntra e(lock);
    // Set before the fix is examined, so the "time since last fix" field restarts on invalid fixes
    // too.
    lastFixTime.Set_Ahora();
    // Decides solely whether a log may start. A fix that fails the test is still handed to Anyade.
    const bool empieza = fix.valido && fix.estado_datos != 0 && fix.hora.anyo >= 2008;
    const int i = Busca_O_Crea_Movil(source, fix.etiqueta, empieza, fix.hora);
    if (i < 0 || !mobiles.Hay_Elem(i)) return false;
    TDatosMovilMovingMap* m = mobiles.Elem(i);
    const bool r = m->Anyade(true, fix);
    // Moves the mark of last receiver to this mobile and takes it from the others. A fix without
    // an identifier leaves the earlier mark where it was.
    if (Config() && Config()->MostrarPuntoRecibido.GetValor() && !m->fleetId.IsEmpty())
        for (int k = 0; k < mobiles.Num_Elem(); ++k) mobiles.Elem(k)->lastReceiver = k == i ? 1 : 0;
    return r;
}

void TControlFlota::Elimina_Movil(TDatosMovilMovingMap* movil) {
    TCriticalSectionKVXEntra e(lock);
    mobiles.Elimina_Ptr(movil);
    // Removal shifts the indexes behind the deleted mobile, so currentMobile is chosen afresh
    // rather than corrected.
    Elige_Movil_Activo();
}

void TControlFlota::Elemento_Borrado(TElementoGPS* e) {
    if (!e) return;
    TCriticalSectionKVXEntra l(lock);
    // Runs backwards because a replay may be removed on the way, which moves just the indexes
    // already visited. The tests are independent: one element can be both route and log of a
    // mobile, and several mobiles may point at it.
    for (int i = mobiles.Num_Elem() - 1; i >= 0; --i) {
        TDatosMovilMovingMap* m = mobiles.Elem(i);
        if (e == m->target) {
            TThreadBlockElem b(m, true, "TControlFlota::1");
            m->target = nullptr;
            m->Reset_Navegacion();
        }
        if (e == m->route) {
            TThreadBlockElem b(m, true, "TControlFlota::2");
            // Losing the route also ends the navigation, so the target goes with it. A lost
            // calculated route, below, is merely detached and the navigation is not reset.
            m->route = nullptr;
            m->target = nullptr;
            m->Reset_Navegacion();
        }
        if (e == m->routeState.calcRoute) {
            TThreadBlockElem b(m, true, "TControlFlota::3");
            m->routeState.calcRoute = nullptr;
        }
        if (e == m->trackLog) {
            TThreadBlockElem b(m, true, "TControlFlota::4");
            m->trackLog = nullptr;
        }
        // Last of the tests, because it deletes the mobile and m may not be used afterwards. The
        // blocks above end with their own braces, so none is still held on the mobile being
        // deleted.
        if (m->sourceKind == 3 && m->Track_Reproducido() == e) {
            mobiles.Elimina(i);
            if (currentMobile >= mobiles.Num_Elem()) currentMobile = -1;
        }
    }
}

// ---- positions -------------------------------------------------------------------------------

namespace {
// The current mobile for the position queries: chosen again among the active ones, else the first.
TDatosMovilMovingMap* Movil_Para_Posicion(TControlFlota& f) {
    // The caller must hold the lock. The fallback differs from Movil_Actual: it takes the first
    // mobile with a position, then index 0, and that 0 is not stored as the current mobile.
    if (!f.mobiles.Hay_Elem(f.currentMobile)) f.Elige_Movil_Activo();
    const int i = f.mobiles.Hay_Elem(f.currentMobile) ? f.currentMobile : 0;
    return f.mobiles.Hay_Elem(i) ? f.mobiles.Elem(i) : nullptr;
}
}  // namespace

void TControlFlota::Posicion_Actual(TPuntoCoord& p) {
    TCriticalSectionKVXEntra e(lock);
    // Reset first, so with an empty fleet the caller gets an unset point rather than its old
    // contents.
    p = TPuntoCoord();
    if (TDatosMovilMovingMap* m = Movil_Para_Posicion(*this)) m->Ultimo(p, 1);
}

void TControlFlota::Ultima_Posicion_Recibida(TPuntVol& p) {
    TCriticalSectionKVXEntra e(lock);
    p = TPuntVol();
    if (TDatosMovilMovingMap* m = Movil_Para_Posicion(*this)) p = m->UltimoV();
}

void TControlFlota::Posicion_Pintada(TPuntoCoord& p) {
    TCriticalSectionKVXEntra e(lock);
    p = TPuntoCoord();
    if (TDatosMovilMovingMap* m = Movil_Para_Posicion(*this)) m->Ultimo(p, 1, true);
}

int TControlFlota::Movil_En_Pantalla(IDCcoord& dc, float tolerance, const TPointIG& point) {
    TCriticalSectionKVXEntra e(lock);
    int hallado = -1;
    int visibles = 0;
    for (int i = 0; i < mobiles.Num_Elem(); ++i) {
        TDatosMovilMovingMap* m = mobiles.Elem(i);
        if (!m->Flag(bVisible)) continue;
        if (m->sourceKind != 3) ++visibles;
        TPuntoCoord p;
        m->Ultimo(p, 1);
        vector2D s;
        if (!p.Rellenado() || !dc.Coord_a_Pantalla(p, s)) continue;
        // The distance is the sum of both offsets, not the straight line: 6 and 5 pixels make 11
        // and miss a tolerance of 10. The search goes on after a hit, so of overlapping mobiles
        // the last wins, which is also the one Pinta_Moviles paints last.
        if (std::fabs(s.x - point.x) + std::fabs(s.y - point.y) < tolerance) hallado = i;
    }
    // Replays can be hit but are not counted. With fewer than two other visible mobiles there is
    // nothing to tell apart and the result is -1.
    return visibles > 1 ? hallado : -1;
}

void TControlFlota::Textos_Posicion(DString& format, DString& xLabel, DString& yLabel, DString& x,
                                    DString& y) {
    TConfig* c = Config();
    const int sistema = c ? c->Sistema.GetValor() : 1;
    TProyeccion proyeccion;
    format = proyeccion.Set_Tipo(sistema) ? proyeccion.Get_Nombre() : DString();
    const bool geografico = sistema == 1;
    xLabel = geografico ? "LAT" : "X";
    yLabel = geografico ? "LON" : "Y";
    TPuntoCoord p;
    {
        TCriticalSectionKVXEntra e(lock);
        TDatosMovilMovingMap* m = Movil_Propio();
        // Format and labels are filled by now, but x and y keep what the caller had in them. The
        // same happens further down when the text has no tab to split at.
        if (!m) return;
        m->Ultimo(p, 1);
    }
    DString t;
    p.Coord_a_String(t, true, c ? c->DatumDisplay.GetValor() : -1);
    std::string texto(t.c_str());
    size_t tab = texto.find('\t');
    // In system 0 the first tab belongs to the x part, so it becomes a space and the split moves
    // to the second: "a", "b", "c" separated by tabs give x "a b" and y "c".
    if (sistema == 0 && tab != std::string::npos) {
        texto[tab] = ' ';
        tab = texto.find('\t', tab + 1);
    }
    if (tab == std::string::npos) return;
    x = texto.substr(0, tab).c_str();
    y = texto.substr(tab + 1).c_str();
}

// ---- commands on the current mobile's log ----------------------------------------------------

void TControlFlota::Color_Tramo() {
    TCriticalSectionKVXEntra e(lock);
    if (TDatosMovilMovingMap* m = Movil_Actual()) m->Color_Tramo();
}

void TControlFlota::Estilo_Tramo() {
    TCriticalSectionKVXEntra e(lock);
    if (TDatosMovilMovingMap* m = Movil_Actual()) m->Estilo_Tramo();
}

// ---- painting --------------------------------------------------------------------------------

void TControlFlota::Pinta_Moviles(IDCcoord& dc) {
    if (hideMobiles) return;
    TCriticalSectionKVXEntra e(lock);
    const int n = mobiles.Num_Elem();
    // A replay beside the own mobile does not make the names worth showing.
    const bool varios = n > 2 || (n == 2 && mobiles.Elem(1)->sourceKind != 3);
    // Compares with the stored index instead of calling Movil_Actual, so painting does not change
    // the choice; while the index is -1 no mobile is drawn as current.
    for (int i = 0; i < n; ++i) mobiles.Elem(i)->Pinta(dc, i == currentMobile, varios);
}

void TControlFlota::Pinta_Estado_Envio(IDCcoord& dc, int x, int y) {
    IEnvioPosiciones* envio = Envio_Posiciones_Existente();
    if (!envio || !Hay_Movil_Activo()) return;
    TConfig* c = Config();
    const bool enviando = c && c->GPRS_Sending_Enabled.GetValor();
    // With sending switched off the state is still shown as long as text is waiting to go out.
    if (!enviando && envio->Texto_Pendiente().IsEmpty()) return;
    const DString estado = envio->GetEstado();
    dc.TextOut(x, y, estado.c_str(), 0);
}
