// The data hub's operations on the open elements: maps and KML files opened into the hub, tracks and
// routes turned into each other, elevations from the elevation models, transfers to the receiver,
// e-mail, the country list, a datum change of everything and the two emptiness tests.
#include <cstring>
#include <memory>

#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "elements/model/bloqueo_elemento.h"
#include "comms/web/correo_mapi.h"
#include "elements/exchange/intercambio.h"
#include "elements/exchange/kml.h"
#include "elements/ficheros/ficheros_elementos.h"
#include "elements/geocode/geocode.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/hooks/servicios_engine.h"
#include "geodesy/polyline/polilinea.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/vectorial.h"
#include "platform/caja_mensaje.h"
#include "settings/lang/idioma_def.h"
#include "tracks/camino_onroad.h"
#include "tracks/reduccion.h"

namespace {

constexpr double kVelocidadDefecto = 10.0;  // m/s of a route point without a leg speed
constexpr double kDistanciaMinima = 0.3;    // metres between two track points of a route
constexpr float kSinAltura = -9999.0f;

// The positions an element holds: a track's points, a waypoint list's or route's waypoints, or
// the waypoint itself.
void Posiciones(TElementoGPS& e, VectorP<TPuntoCoord>& out) {
    // The list receives addresses inside the element, not copies: writing through them changes the
    // element, and they hold only while its points are neither added nor removed. An element of
    // another type leaves the list empty.
    if (auto* t = dynamic_cast<TVolGPS*>(&e)) {
        for (int i = 0; i < t->Puntos.Num_Elem(); ++i)
            if (t->Puntos.Existe(i)) out.Inserta(&t->Puntos[i].coord);
    } else if (auto* l = dynamic_cast<TBalizasBase*>(&e)) {
        for (int i = 0; i < l->Num_Balizas(); ++i) out.Inserta(&l->GetBaliza(i)->coord);
    } else if (auto* b = dynamic_cast<TBaliza*>(&e)) {
        out.Inserta(&b->coord);
    }
}

// The route's leg speeds, when its on-road result carries them.
class TVelocidadesRuta {
  public:
    explicit TVelocidadesRuta(TRuta& r) : camino_(r.Get_Camino()) {}
    bool Hay() const { return camino_ && camino_->Num() > 0; }
    // The speed of leg i, else the given one.
    double De(int i, double otra) const {
        // A negative index is a normal request: Ruta_A_Track asks for leg -1 at the first point,
        // which no leg reaches.
        if (!Hay() || i < 0 || !camino_->Existe(i)) return otra;
        const float v = (*camino_)[i].velocidad;
        // A speed of zero or less counts as not given, so the other speed is used.
        return v > 0 ? v : otra;
    }

  private:
    TCaminoOnRoad* camino_;
};

// Appends a position to the track unless it lies within 0.3 m of the last point; the clock moves
// on by the distance at the speed first.
void Anyade_Punto_Track(TVolGPS& k, const TPuntoCoord& p, double velocidad, double& reloj) {
    const int n = k.Puntos.Num_Elem();
    if (n > 0) {
        const double d = TPuntoCoord::Distancia(k.Puntos[n - 1].coord, p, 1);
        // Leaves before the clock moves. No distance is lost, since the next position is again
        // measured from the last point kept.
        if (d <= kDistanciaMinima) return;
        // 50 m at 10 m/s moves the clock on by 5 seconds; without a positive speed the point takes
        // the time of the one before.
        if (velocidad > 0) reloj += d / velocidad;
    }
    auto* punto = new TPuntVol();
    punto->coord = p;
    punto->tiempo = reloj;
    k.Inserta_Punt(punto, -1, false);
}

// The question before sending several elements; false when the user declined.
bool Confirma_Varios(TDatos_QuorvGPS& hub, int linea_pregunta, int linea_no) {
    // Cancel refuses silently, No refuses after a second message, and any other answer lets the
    // transfer go on.
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    // idioma-lineas: Comunicaciones 14, Comunicaciones 45, DuvidAZI 1
    const int r = hub.MessageBox(Texto_Idioma("Comunicaciones", linea_pregunta).c_str(), titulo.c_str(),
                                 plat::kMB_YESNOCANCEL | plat::kMB_ICONQUESTION);
    if (r == plat::kIDCANCEL) return false;
    if (r == plat::kIDNO) {
        // idioma-lineas: Comunicaciones 15, Comunicaciones 46
        hub.MessageBox(Texto_Idioma("Comunicaciones", linea_no).c_str(), titulo.c_str(),
                       plat::kMB_ICONINFORMATION);
        return false;
    }
    return true;
}

}  // namespace

// ---- opening ---------------------------------------------------------------------------------------

TMapa* TDatos_QuorvGPS::Abre_Mapa(const TStringNomFitx& fichero, DString& error, bool flag,
                                  const char* opciones) {
    // The catalogue before the map set, as the catalogue's own map loading takes them.
    TBloqueoCatalogo bloqueo_catalogo;
    // Held to the end, so reading the file and admitting the map happen as one step for other
    // users of the map set.
    TThreadBlockElem bloqueo(&mapSet, true, "Datos:Abre_Mapa");
    // Owned here until the map set has admitted it, so each failing return below deletes it.
    auto mapa = std::make_unique<TMapa>(&mapSet);
    TStringNomFitx leido = fichero;
    bool ok = Lee_Elemento(*mapa, leido, opciones, error, flag);
    // The second try needs a catalogue that knows the file under another path; the same path is
    // not read twice.
    if (!ok && catalogue) {
        TStringNomFitx otro = fichero;
        if (catalogue->Busca_Ruta_Fichero(otro) && Dstrcmpi(otro.nom_total(), fichero.nom_total()) != 0) {
            // A fresh map, because the failed read may have left the first one half filled.
            mapa = std::make_unique<TMapa>(&mapSet);
            // A success on this second try can leave the first reader's message in error, so
            // callers must judge by the returned pointer and not by the text.
            DString segundo;
            ok = Lee_Elemento(*mapa, otro, opciones, segundo, flag);
            if (ok) leido = otro;
        }
    }
    if (!ok) return nullptr;
    DString admision;
    // The set gets the raw pointer, and ownership passes only with the release below; a refused
    // map is still deleted here.
    if (!mapSet.Anyade_Mapa(mapa.get(), admision, nullptr, opciones)) {
        if (error.IsEmpty()) error = admision;
        return nullptr;
    }
    TMapa* m = mapa.release();
    // Catalogued under the path that was really read, which is the catalogue's own when the
    // requested file had moved.
    if (catalogue && !(opciones && std::strstr(opciones, "/noindex"))) catalogue->Anyade_Fichero(leido, true);
    return m;
}

// Each element taken from the reader's list either passes to its collection or is deleted here, so
// a refused one does not leak. The options are not used.
TElementoGPS* TDatos_QuorvGPS::Abre_Fichero_Elementos(const TStringNomFitx& fichero, DString& error,
                                                      const char*) {
    TContextoKML ctx;
    TListaElementosIntercambio lista;
    // GPX, TCX and CRS through the exchange reader, KML and KMZ as a tree.
    const bool kml = fichero.es_extension("kml") || fichero.es_extension("kmz");
    if (kml ? !Lee_KMZ_KML(ctx, fichero, DString(fichero.nom_fitx_sinext()), lista, error)
            : !Lee_Elementos_Intercambio(fichero, lista, error, nullptr, true))
        return nullptr;
    const int n = lista.Num();
    if (n == 0) return nullptr;
    const DString base = fichero.nom_fitx_sinext();
    TElementoGPS* ultimo = nullptr;
    for (int i = 0; i < n; ++i) {
        // Index 0 each time: the list shrinks as elements are taken out, while n keeps the
        // original count.
        TElementoGPS* e = lista.Suelta(0);
        e->nombre = fichero;
        // Three elements in "day.gpx" are named "day-1", "day-2" and "day-3"; a single one keeps
        // the file's own name. The new flag also makes Elimina_Ficheros_Desaparecidos keep them
        // although no such files exist.
        if (n > 1) {
            DString parte = base;
            parte << "-" << (i + 1);
            e->nombre.Set_nom_fitx_sinext(parte.c_str());
            // Several elements cannot share the file: a save asks for a name.
            e->Set_Flag(bNuevo, true);
        }
        e->Set_Flag(bModificado, false);
        if (Anyade_Objeto(e))
            ultimo = e;
        else
            delete e;
    }
    // One notice for the whole file, sent after the loop and carrying the last element admitted.
    if (ultimo) Avisa_Datos_Modificados(ultimo, 0);
    return ultimo;
}

// ---- tracks and routes -------------------------------------------------------------------------------

void TDatos_QuorvGPS::Track_A_Ruta(TVolGPS& track, int modo, double objetivo) {
    auto* r = new TRuta(&routes);
    Convierte_Track_En_Ruta(track, *r, modo, objetivo);
    // Marked as modified because the route exists only in memory, so GetElemParaGuardar can list
    // it for saving.
    r->TeModifique(nullptr);
    routes.Anyade_Ruta(r, -1);
}

// The track's old points are dropped and its clock starts at the present time. A route without an
// on-road result, or with road geometry on some point, is walked leg by leg; one with a result but
// no geometry gets its bare points and is timed at the end.
void TDatos_QuorvGPS::Ruta_A_Track(TRuta& r, TVolGPS& k) {
    k.Puntos.Vacia();
    TTempsUTC ahora;
    ahora.Set_Ahora();
    double reloj = ahora.Segundos1970();
    const TVelocidadesRuta velocidades(r);
    bool con_caminos = false;
    for (int i = 0; i < r.Num_Balizas() && !con_caminos; ++i) con_caminos = r.Tramo_Con_Geometria(i);
    bool tiempos_fijos = false;
    if (!r.Tiene_Camino() || con_caminos) {
        // Carried from point to point, so a leg without a speed takes the last known one. With leg
        // 0 at 20 m/s and leg 1 unset, points 1 and 2 are both reached at 20; the first point
        // starts with 10.
        double velocidad = kVelocidadDefecto;
        for (int i = 0; i < r.Num_Balizas(); ++i) {
            // The straight move to point i at the speed of the leg that ends there; its road path at
            // the speed of the leg that leaves it.
            velocidad = velocidades.De(i - 1, velocidad);
            TBaliza* b = r.GetBaliza(i);
            Anyade_Punto_Track(k, b->coord, velocidad, reloj);
            if (b->polilinea) {
                const double en_camino = velocidades.De(i, velocidad);
                for (int j = 0; j < b->polilinea->Num_Puntos(); ++j)
                    Anyade_Punto_Track(k, b->polilinea->Punto(j), en_camino, reloj);
            }
        }
    } else {
        // No point carries its road path: the route's points at one fixed time.
        const double fijo = TTempsUTC(1962, 3, 23, 23, 11, 23).Segundos1970();
        // These points skip the 0.3 m test of Anyade_Punto_Track, so each route point gives one
        // track point, even when two coincide.
        for (int i = 0; i < r.Num_Balizas(); ++i) {
            auto* punto = new TPuntVol();
            punto->coord = r.GetBaliza(i)->coord;
            punto->tiempo = fijo;
            k.Inserta_Punt(punto, -1, false);
        }
        tiempos_fijos = true;
    }
    k.Color = r.color;
    // A track that already has a name keeps it; otherwise "alps" with the route's extension
    // becomes "alps.trk".
    if (k.nombre.IsEmpty()) {
        k.nombre = r.nombre;
        k.nombre.Cambia_Ext("trk");
    }
    // Without leg speeds, or with the single fixed time, the points carry no usable timing, so the
    // track is asked to time itself at 10 m/s.
    if (!velocidades.Hay() || tiempos_fijos) {
        TTempsUTC inicio;
        inicio.Set_Segundos1970(reloj);
        k.Asigna_Tiempos(inicio, kVelocidadDefecto);
    }
    // Comes last, since it has to see the final points and times.
    k.Recalculate(0, true);
}

// ---- elevations ------------------------------------------------------------------------------------

int TDatos_QuorvGPS::Pon_Alturas_Relieve(TElementoGPS& w) {
    // Holds pointers into the element, so the heights set below go straight into its points.
    VectorP<TPuntoCoord> puntos(100, 100, false);
    Posiciones(w, puntos);
    bool cambiado = false;
    for (int i = 0; i < puntos.Num_Elem(); ++i) {
        const float e = Altura_Relieve(*puntos.Elem(i), kSinAltura);
        // Asked with -9999 as the default, a position without ground data comes back below the
        // limit; that point keeps the altitude it had.
        if (e <= -9998.0f) continue;
        puntos.Elem(i)->altura = e;
        cambiado = true;
    }
    if (cambiado) w.TeModifique(nullptr);
    // The answer is 1 whether or not a height was found; the modified mark shows that one was.
    return 1;
}

bool TDatos_QuorvGPS::Pon_Alturas_Track(TElementoGPS* w, int, DString& mensaje, bool modifica) {
    // Only a track found in the hub is accepted; anything else answers false and leaves the
    // message alone.
    TVolGPS* t = Busca_Track(w);
    if (!t) return false;
    int con_altura = 0;
    for (int i = 0; i < t->Puntos.Num_Elem(); ++i) {
        if (!t->Puntos.Existe(i)) continue;
        const float e = Altura_Relieve(t->Puntos[i].coord, kSinAltura);
        // Unlike Pon_Alturas_Relieve, this also stores the -9999 of a point without ground data.
        t->Puntos[i].coord.altura = e;
        // Heights at sea level count, as 0 lies above -0.5, while -3 does not. One such point is
        // enough for the method to succeed.
        if (e > -0.5f) ++con_altura;
    }
    // The flag decides only about the modified mark; the heights are written and the track
    // recalculated in either case.
    if (modifica) t->TeModifique(nullptr);
    t->Recalculate(0, true);
    // idioma-lineas: Vuelos 117, Relieves 1
    if (con_altura != 0) {
        mensaje = Texto_Idioma("Vuelos", 117);
        return true;
    }
    mensaje = Texto_Idioma("Relieves", 1);
    return false;
}

// ---- the receiver and e-mail -----------------------------------------------------------------------

void TDatos_QuorvGPS::Envia_Balizas_GPS() {
    TBalizas* b = waypointFiles.GetBalizasActivas();
    // The message below is for a missing or empty waypoint file only; when the transfer hook is
    // not set, the call ends silently.
    if (b && b->Num_Balizas() > 0) {
        if (const auto f = ServiciosEngine().envia_balizas) f(*b);
        return;
    }
    // idioma-lineas: Balizas 1, DuvidAZI 1
    MessageBox(Texto_Idioma("Balizas", 1).c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), kMB_Error);
}

void TDatos_QuorvGPS::Envia_Rutas_GPS() {
    const int n = routes.rutas.Num_Elem();
    if (n == 0) return;
    // A single route goes without a question; the same holds for tracks below.
    if (n > 1 && !Confirma_Varios(*this, 14, 15)) return;
    const auto f = ServiciosEngine().envia_ruta;
    for (int i = 0; i < n && f; ++i)
        if (routes.rutas.Hay_Elem(i)) f(*routes.rutas.Elem(i));
}

void TDatos_QuorvGPS::Envia_Tracks_GPS() {
    const int n = tracks.Num_Vuelos();
    if (n == 0) return;
    if (n > 1 && !Confirma_Varios(*this, 45, 46)) return;
    // The question counts all loaded tracks but only visible ones are sent: with 5 loaded and 2
    // visible the user is asked and 2 go out.
    VectorP<TVolGPS> visibles(n, 4, false);
    for (int i = 0; i < n; ++i)
        if (TVolGPS* t = tracks.Vuelo(i); t && t->IsVisible()) visibles.Inserta(t);
    if (const auto f = ServiciosEngine().envia_tracks) f(visibles);
}

bool TDatos_QuorvGPS::Recibe_Balizas_GPS() {
    const auto f = ServiciosEngine().recibe_balizas;
    if (!f) return false;
    TBalizas* b = Get_Balizas_Actual();
    if (!b) return false;
    const int antes = b->Num_Balizas();
    if (!f(*b)) return false;
    // A transfer can succeed without adding anything, and then no one is notified.
    if (b->Num_Balizas() != antes) Avisa_Datos_Modificados(b, 0);
    return true;
}

bool TDatos_QuorvGPS::Recibe_Rutas_GPS() {
    const auto f = ServiciosEngine().recibe_rutas;
    if (!f) return false;
    const int antes = routes.rutas.Num_Elem();
    if (!f(routes)) return false;
    // The old count is the index of the first new route: with 3 before, Elem(3) is the one
    // announced.
    if (routes.rutas.Num_Elem() != antes) Avisa_Datos_Modificados(routes.rutas.Elem(antes), 0);
    return true;
}

int TDatos_QuorvGPS::Envia_Fichero_Email(const TStringNomFitx& fichero) {
    DString error;
    if (Envia_Correo_MAPI("", "", "", "QuorvGPS Files", "", fichero.nom_total(), &error)) return 1;
    MessageBox(error.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), kMB_Error);
    return 0;
}

// ---- countries, datums and emptiness ----------------------------------------------------------------

bool TDatos_QuorvGPS::Lista_Paises(Vector<DString>& lista, int& posicion) {
    // s becomes the stored setting and d the same country as the map spells it; the catalogue's
    // list is later searched for either.
    DString s = Config_LeeString("Mapa", "DefaultCountry", "");
    DString d = s;
    if (TMapa* m = mapSet.Busca_Mapa_Vectorial(kVectorialConRed); m && m->vectorial) {
        const IMapaVectorial& v = *m->vectorial;
        int hallado = -1;
        for (int i = 0; i < v.Num_Paises() && hallado < 0; ++i) {
            const DString* p = v.Pais(i);
            if (!p) continue;
            // The copy is brought to the code page of the map's text first, since strcmp compares
            // bytes and an accented name would otherwise not match.
            DString buscado = s;
            buscado.ChangeCodepage(p->GetCodepage());
            if (std::strcmp(buscado.c_str(), p->c_str()) == 0) hallado = i;
        }
        if (hallado >= 0) {
            d = *v.Pais(hallado);
        } else {
            // The map does not know the stored country, so its first one takes over: with "Spain"
            // stored and a map of "France" and "Italy", both texts become "France".
            const DString* primero = v.Num_Paises() > 0 ? v.Pais(0) : nullptr;
            s = primero ? *primero : DString();
            d = s;
        }
    }
    if (catalogue) {
        TBloqueoCatalogo bloqueo;
        catalogue->Lista_Paises(lista);
    }
    // Both names go to UTF-8 before the byte comparison with the catalogue's entries.
    s.ChangeCodepage(65001);
    d.ChangeCodepage(65001);
    // Without a match the first entry stays selected; with several, the last one wins.
    posicion = 0;
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        if (!lista.Hay_Elem(i)) continue;
        if (std::strcmp(lista[i].c_str(), s.c_str()) == 0 || std::strcmp(lista[i].c_str(), d.c_str()) == 0)
            posicion = i;
    }
    // An empty list has no entry 0, so the position becomes -1 and the stored country is cleared.
    if (!lista.Hay_Elem(posicion)) {
        posicion = -1;
        s = "";
    }
    // Asking for the list also changes the setting: the country settled on above is written back
    // each time.
    Config_EscribeString("Mapa", "DefaultCountry", s.c_str());
    return lista.Num_Elem() > 0;
}

// Unlike Lista_Paises this only reads, so the map's country is not stored as the setting.
DString TDatos_QuorvGPS::Pais_Defecto() {
    DString s = Config_LeeString("Mapa", "DefaultCountry", "");
    if (!s.IsEmpty()) return s;
    TMapa* m = mapSet.Busca_Mapa_Vectorial(kVectorialConRed);
    if (m && m->vectorial && m->vectorial->Num_Paises() > 0)
        if (const DString* p = m->vectorial->Pais(0)) s = *p;
    return s;
}

const char16_t* TDatos_QuorvGPS::Teclado_Pais() {
    TMapa* m = mapSet.Busca_Mapa_Vectorial(kVectorialConRed);
    const char16_t* t = m && m->vectorial ? m->vectorial->Teclado() : nullptr;
    return t ? t : TIdiomaDef::GetStaticCountryKeyboard();
}

int TDatos_QuorvGPS::Geocode_a_Coords(const TGeoCode& g, VectorP<TGeoCode>& resultados, int flags, int limite,
                                      DString& siguientes) {
    TPuntoCoord actual;
    fleet.Posicion_Actual(actual);
    if (!g.Tiene_Lugar()) {
        // Nothing to search for, so a copy at the current position is the single result and the
        // map set is not asked.
        auto* c = new TGeoCode(g);
        c->posicion = actual;
        resultados.Inserta(c);
        return 1;
    }
    // The request takes a pointer to a query that may be changed, so it works on a copy and the
    // caller's g stays as it was. The copy must outlive the search call.
    TGeoCode consulta(g);
    TPeticionGeoCode p;
    p.pais = g.pais.IsEmpty() ? Pais_Defecto() : g.pais;
    p.mapa = g.fichero;
    p.consulta = &consulta;
    p.resultados = &resultados;
    p.flags = flags;
    p.limite = limite;
    p.referencia = (flags & 0x08) ? g.posicion : actual;
    const int n = mapSet.Busca_GeoCode(p, flags);
    siguientes = p.siguientes;
    return n;
}

bool TDatos_QuorvGPS::Coords_a_Geocode(const TPuntoCoord& p, float radio, TGeoCode& g, int tipo) {
    try {
        // A radius of zero or less means 50, so 0 can be passed for the usual search distance.
        return mapSet.GeoCode_En_Punto(p, tipo, g, radio > 0 ? radio : 50.0f);
    } catch (...) {
        Avisa_Error_Global(12001, "TDatos_QuorvGPS::Coords_a_Geocode", 0);
        return false;
    }
}

// The bits add up: 3 means that both are there, 0 that neither is. The catalogue is locked only
// while its countries are counted.
int TDatos_QuorvGPS::Capacidades_Geocodificacion() {
    int c = 0;
    TMapa* m = mapSet.Busca_Mapa_Vectorial(kVectorialConRed);
    if (m && m->vectorial && m->vectorial->Tiene_Geocoder() && m->vectorial->Geocoder_Con_Datos()) c |= 1;
    if (catalogue) {
        TBloqueoCatalogo bloqueo;
        if (catalogue->Num_Paises() > 0) c |= 2;
    }
    return c;
}

void TDatos_QuorvGPS::Cambia_Datums_Todo(int de, int a) {
    for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i)
        if (TBalizas* b = waypointFiles.Fichero(i)) b->Cambia_Datums_Todo(de, a);
    for (int i = 0; i < tracks.Num_Vuelos(); ++i)
        if (TVolGPS* t = tracks.Vuelo(i)) t->Cambia_Datums_Todo(de, a);
    for (int i = 0; i < routes.rutas.Num_Elem(); ++i)
        if (routes.rutas.Hay_Elem(i)) routes.rutas.Elem(i)->Cambia_Datums_Todo(de, a);
    mapSet.Cambia_Datums_Todo(de, a);
    elevationModels.Cambia_Datums_Todo(de, a);
    if (catalogue) {
        // Taken only now, so the catalogue is not held while the open elements are converted.
        TBloqueoCatalogo bloqueo;
        catalogue->Cambia_Datums_Todo(de, a);
    }
}

bool TDatos_QuorvGPS::Sin_Datos() {
    if (!mapSet.Sin_Mapas() || tracks.Num_Vuelos() > 0 || routes.rutas.Num_Elem() > 0) return false;
    for (int i = 0; i < waypointFiles.Num_Ficheros(); ++i) {
        TBalizas* b = waypointFiles.Fichero(i);
        // One waypoint file without name or points does not count as data; a name alone, or a
        // single waypoint, does.
        if (b && (!b->nombre.IsEmpty() || b->Num_Balizas() > 0)) return false;
    }
    // Elevation models of the hub's own and an active mobile count as data too, even with no file
    // open.
    return elevationModels.Num_Propios() == 0 && !fleet.Hay_Movil_Activo();
}

// Here the contents of the one waypoint file do not matter, only that it is the active one.
// Elevation models and mobiles are not considered, so this can hold while Sin_Datos answers false.
bool TDatos_QuorvGPS::Solo_Balizas_Defecto() {
    return waypointFiles.Num_Ficheros() == 1 &&
           waypointFiles.Fichero(0) == waypointFiles.GetBalizasActivas() && !mapSet.HayMapas() &&
           tracks.Num_Vuelos() == 0 && routes.rutas.Num_Elem() == 0;
}
