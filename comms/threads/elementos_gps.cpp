/*
 * Adapts the program's own waypoint, route and track containers to the interfaces that receiver
 * transfers read from and write to. The adapters keep references, so the containers must outlive
 * them. Points and waypoints are copied on the way through, and index checks turn a bad position
 * into false, null or zero instead of an access. The two functions at the end download into a
 * temporary container and hand its contents to the destination after success.
 */
#include "comms/threads/elementos_gps.h"

#include "comms/threads/comunicacion_gps.h"
#include "elements/colecciones/colecciones.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

int TBalizasElementoGPS::Num_Balizas() const {
    return balizas_.Num_Balizas();
}

bool TBalizasElementoGPS::Baliza(int i, DString& nombre, TPuntoCoord& p) const {
    const TBaliza* b = Baliza_Completa(i);
    if (!b) return false;
    nombre = b->GetSubString(TBaliza::TEXTO_NOMBRE);
    p = b->coord;
    return true;
}

const TBaliza* TBalizasElementoGPS::Baliza_Completa(int i) const {
    // An index can be in range and still have no element, so both are tested before the waypoint
    // is fetched.
    if (i < 0 || i >= balizas_.Num_Balizas() || !balizas_.balizas.Hay_Elem(i)) return nullptr;
    return balizas_.GetBaliza(i);
}

void TBalizasElementoGPS::Anyade_Baliza(const char* nombre, const TPuntoCoord& p) {
    auto* b = new TBaliza(&balizas_);
    b->SetSubString(TBaliza::TEXTO_NOMBRE, nombre);
    b->coord = p;
    balizas_.Anyade_Baliza(b, -1, true);
}

void TBalizasElementoGPS::Anyade_Baliza_Completa(const TBaliza& origen) {
    auto* b = new TBaliza(&balizas_);
    b->Copia(origen);
    balizas_.Anyade_Baliza(b, -1, true);
}

DString TBalizasElementoGPS::Nombre_Fichero() const {
    return balizas_.nombre.nom_fitx_sinext();
}

DString TRutaElementoGPS::Nombre_Fichero() const {
    return ruta_.nombre.nom_fitx_sinext();
}

int TRutaElementoGPS::Num_Puntos() const {
    return ruta_.Num_Balizas();
}

bool TRutaElementoGPS::Punto(int i, DString& nombre, TPuntoCoord& p) const {
    if (i < 0 || i >= ruta_.Num_Balizas() || !ruta_.balizas.Hay_Elem(i)) return false;
    const TBaliza* b = ruta_.GetBaliza(i);
    nombre = b->GetSubString(TBaliza::TEXTO_NOMBRE);
    p = b->coord;
    return true;
}

int TTracksElementoGPS::Num_Tracks() const {
    return tracks_.Num_Elem();
}

int TTracksElementoGPS::Num_Puntos(int t) const {
    // A bad track index or an empty position counts as zero points, which Punto and Anyade_Punto
    // rely on.
    return t >= 0 && t < tracks_.Num_Elem() && tracks_.Hay_Elem(t) ? tracks_.Elem(t)->Puntos.Num_Elem() : 0;
}

bool TTracksElementoGPS::Punto(int t, int i, TPuntoCoord& p, double& tiempo) const {
    // This also covers a bad t: Num_Puntos is then 0, so any i is refused before the track is
    // touched.
    if (i < 0 || i >= Num_Puntos(t)) return false;
    const TPuntVol& q = tracks_.Elem(t)->Puntos[i];
    p = q.coord;
    tiempo = q.tiempo;
    return true;
}

// Fills the gap up to t with empty tracks: with two tracks and t = 4, three are appended, at 2, 3
// and 4. The index must not be negative, since the loop would add nothing and the access would
// still follow.
TVolGPS& TTracksElementoGPS::Track(int t) {
    while (tracks_.Num_Elem() <= t) tracks_.Inserta(new TVolGPS());
    return *tracks_.Elem(t);
}

void TTracksElementoGPS::Anyade_Punto(int t, const TPuntoCoord& p, double tiempo) {
    // The first point of a track is marked as not continuing and later ones as continuing. The
    // count is also 0 for a track that does not exist yet, so its first point starts a stretch
    // too.
    Anyade_Punto_Tramo(t, p, tiempo, Num_Puntos(t) > 0);
}

void TTracksElementoGPS::Vacia_Track(int t) {
    // Creates the track when it is missing, so emptying can lengthen the list.
    Track(t).Puntos.Vacia();
}

void TTracksElementoGPS::Anyade_Punto_Tramo(int t, const TPuntoCoord& p, double tiempo, bool continua) {
    auto* q = new TPuntVol();
    q->coord = p;
    q->tiempo = tiempo;
    q->Set_Continua(continua);
    Track(t).Anyade_Punt(q);
}

DString TTracksElementoGPS::Nombre_Track(int t) const {
    if (t < 0 || t >= tracks_.Num_Elem() || !tracks_.Hay_Elem(t)) return DString();
    return DString(tracks_.Elem(t)->nombre.nom_total());
}

int TRutasElementoGPS::Num_Rutas() const {
    return rutas_.rutas.Num_Elem();
}

IRutaGPS* TRutasElementoGPS::Ruta(int i) {
    if (i < 0 || i >= rutas_.rutas.Num_Elem() || !rutas_.rutas.Hay_Elem(i)) return nullptr;
    // Each call adds a new view, kept until this object is destroyed. The views are held by
    // pointer, so those returned earlier stay valid when the vector grows; asking twice for one
    // route gives two views of it.
    vistas_.push_back(std::make_unique<TRutaElementoGPS>(*rutas_.rutas.Elem(i)));
    return vistas_.back().get();
}

void TRutasElementoGPS::Anyade_Ruta(const TRuta& r) {
    auto* nueva = new TRuta(&rutas_);
    nueva->Copia_De(r);
    rutas_.Anyade_Ruta(nueva, -1);
}

void TRutasElementoGPS::Amplia_Ultima_Ruta(const TRuta& r) {
    const int n = rutas_.rutas.Num_Elem();
    // With nothing to extend, the piece becomes a route of its own.
    if (n == 0 || !rutas_.rutas.Hay_Elem(n - 1)) {
        Anyade_Ruta(r);
        return;
    }
    TRuta& ultima = *rutas_.rutas.Elem(n - 1);
    for (int i = 0; i < r.Num_Balizas(); ++i) {
        if (!r.balizas.Hay_Elem(i)) continue;
        // The copy gets the extended route as its parent, and r keeps its own waypoints.
        auto* b = new TBaliza(&ultima);
        b->Copia(*r.GetBaliza(i));
        ultima.Anyade_Baliza(b, -1, true);
    }
}

bool Recibe_Balizas_Elemento(TComunicacionGPS& comm, TBalizasBase& destino) {
    TBalizas recibidas(nullptr);
    TBalizasElementoGPS lista(recibidas);
    if (!comm.Recibe_Balizas(lista)) return false;
    // An empty download is a success, but it does not mark the destination as modified.
    if (recibidas.Num_Balizas() == 0) return true;
    destino.Mueve_Balizas_De(recibidas);
    destino.TeModifique(nullptr);
    return true;
}

bool Recibe_Rutas_Elemento(TComunicacionGPS& comm, TVecRutas& destino) {
    TVecRutas recibidas(nullptr);
    TRutasElementoGPS lista(recibidas);
    if (!comm.Recibe_Rutas(lista)) return false;
    for (int i = 0; i < recibidas.rutas.Num_Elem(); ++i) {
        if (!recibidas.rutas.Hay_Elem(i)) continue;
        TRuta* r = recibidas.rutas.Elem(i);
        // The route's parent was the local collection, which ends with this function, so it is
        // changed before the route joins the destination.
        r->SetPadre(&destino);
        r->TeModifique(nullptr);
        destino.Anyade_Ruta(r, -1);
    }
    // The collection gave its routes away.
    recibidas.rutas.Vacia(false);
    return true;
}
