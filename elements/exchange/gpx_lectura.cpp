// Streaming reading of GPX, TCX and CRS files: the XML reader hands every element to the three
// callbacks as soon as it is complete, so a large track is never held as a tree.
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/dates/temps.h"
#include "base/xml/parser_xml.h"
#include "elements/contenedor/contenedor.h"
#include "elements/exchange/gpx.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "elements/waypoints/iconos_garmin.h"
#include "graphics/colors/color_ig.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {


// A position from two degree texts; degrees beyond the poles or the antimeridian, or not finite,
// leave the point empty.
void Pon_Grados(TPuntoCoord& p, double lon, double lat) {
    // The finite test comes first because every comparison with NaN is false, so the range tests
    // alone would let a NaN through. Exactly 90 and 180 are still accepted.
    if (!std::isfinite(lat) || !std::isfinite(lon) || lat < -90 || lat > 90 || lon < -180 || lon > 180) {
        p.Vacia();
        return;
    }
    // The altitude may already have been set by an "ele" read before the position, so it is
    // carried across the conversion.
    const float altura = p.altura;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    p.altura = altura;
}

// Empty text gives NaN rather than 0, because 0 is a real latitude or longitude. Fin_Punto and
// Fin_Baliza test for NaN to tell a missing coordinate.
double Grados_Texto(const DString& s) { return s.IsEmpty() ? NAN : s.atof(); }

// Seconds since 1970, or 0 when the text cannot be read as a date, so a caller cannot tell an
// unreadable time from the epoch itself.
double Tiempo_XML(const DString& s) {
    TTemps t;
    if (!Lee_Fecha_Hora_XML(s.c_str(), t)) return 0;
    return t.Segundos1970();
}

// The objects the callbacks hand out are numbered: the reader keeps a number per element.
enum TTipoObjeto { kObjBalizas, kObjBaliza, kObjTrack, kObjRuta, kObjPunto, kObjCourse };

// One numbered object. The pointer is borrowed, and tipo alone says what to cast it back to, so
// both must be pushed together and the cast must name the same type that was stored.
struct TObjeto {
    TTipoObjeto tipo;
    void* p;
};

// The course point pending in a TCX file: applied when the next one starts or its track ends.
struct TCoursePoint {
    TVolGPS* track = nullptr;
    DString nombre;
    int tipo = 0;
    int indice = -1;

    void Aplica() {
        // Without a track, or with an index that no time has set, nothing is written and only the
        // pending data is reset.
        if (track && indice >= 0 && indice < track->Puntos.Num_Elem()) {
            char icono[16];
            snprintf(icono, sizeof icono, "%d", tipo);
            track->Puntos[indice].Set_Nota_Icono("garmin_edge.zip", icono, nombre.c_str());
        }
        // The reset makes a second call harmless, since an index of -1 marks nothing pending. The
        // track is kept, because further course points may follow on it.
        indice = -1;
        nombre = "";
        tipo = 0;
    }
};

// The state of one read, shared by the three callbacks through their user pointer. The elements it
// points to belong to the result list from the moment they are created, so nothing here deletes
// them.
struct TEstadoCarga {
    int modo = 0;  // 0 GPX, 2 TCX or CRS
    TListaElementosIntercambio* resultados = nullptr;
    // The single list that gathers all the "wpt" elements of the file. It is created at the first
    // one, which also fixes its place among the results.
    TBalizas* balizas = nullptr;
    // The track point being read, or null between points. The callbacks compare against it before
    // they write, so items of a point already finished are ignored.
    TPuntVol* punto = nullptr;
    TVolGPS* track_punto = nullptr;
    // Latitude and longitude texts of the current waypoint or point, applied at its end.
    double lat = NAN, lon = NAN;
    // Set when a segment or lap opens on a track that already has points, and consumed by the next
    // point, which then starts the new stretch.
    bool nuevo_tramo = false;
    TCoursePoint course;
    std::vector<TObjeto> objetos;
    // The note texts of the current track point.
    DString cmt, sym;

    // Numbers start at 1, so that 0 can mean no object: the first call stores at index 0 and
    // returns 1, and Objeto(1) reads index 0 again.
    int32_t Nuevo(TTipoObjeto t, void* p) {
        objetos.push_back({t, p});
        return static_cast<int32_t>(objetos.size());
    }
    // Returns null for 0 or a number never given out. The pointer goes stale at the next Nuevo,
    // because the vector may move its contents when it grows.
    TObjeto* Objeto(int32_t cookie) {
        if (cookie <= 0 || cookie > static_cast<int32_t>(objetos.size())) return nullptr;
        return &objetos[static_cast<size_t>(cookie - 1)];
    }
};

bool Es(const DString& a, const char* b) { return std::strcmp(a.c_str(), b) == 0; }

// Appends a point and makes it the current one, clearing the coordinates and note texts so that
// nothing of the previous point leaks into it. Returns null, with the state untouched, when no
// point could be added.
TPuntVol* Nuevo_Punto(TEstadoCarga& e, TVolGPS* track) {
    TPuntVol* p = track->Puntos.Anyade_Nuevo();
    if (!p) return nullptr;
    // Segments of 3, 0 and 2 points raise the flag twice but give one break, at the fourth point,
    // because only a real point consumes it.
    if (e.nuevo_tramo) {
        TDatosTramoTrack* t = p->CreateTramo();
        t->color = TColoresIG::Siguiente_Color_Predeterminado_NoW();
        p->Set_Continua(false);
    }
    e.nuevo_tramo = false;
    e.punto = p;
    e.track_punto = track;
    e.lat = e.lon = NAN;
    e.cmt = "";
    e.sym = "";
    return p;
}

// Decides at an element's start what its children will be read into. A new number gives the
// element an object of its own, the parent's number makes it transparent, and 0 leaves it without
// an object, so it reaches Hecho as a plain item of its parent.
int32_t Inicio(void* usuario, int32_t padre, TItemXML* nodo) {
    auto& e = *static_cast<TEstadoCarga*>(usuario);
    TObjeto* op = e.Objeto(padre);
    const DString& n = nodo->nombre;
    // Both op and track must be taken before Nuevo is called, since that call can invalidate op.
    // The tag check keeps a point or waypoint parent from being read as a track.
    TVolGPS* track = op && op->tipo == kObjTrack ? static_cast<TVolGPS*>(op->p) : nullptr;
    if (e.modo == 2) {
        if (Es(n, "Activity") || Es(n, "Course")) {
            auto* t = new TVolGPS();
            // The list takes the track at once, so a read that fails halfway still has an owner
            // for it.
            e.resultados->Anyade(t);
            return e.Nuevo(kObjTrack, t);
        }
        if (Es(n, "Lap")) {
            if (!track) return 0;
            // The first lap finds the track empty and leaves the flag down, so the first point
            // never starts a break.
            e.nuevo_tramo = track->Puntos.Num_Elem() > 0;
            return padre;
        }
        // Passing the parent's number through lets a "Trackpoint" find its track directly, as if
        // the level in between did not exist.
        if (Es(n, "Track")) return padre;
        if (Es(n, "Trackpoint")) {
            if (!track || !Nuevo_Punto(e, track)) return 0;
            return e.Nuevo(kObjPunto, e.punto);
        }
        if (Es(n, "CoursePoint")) {
            // Outside a track a course point has no track to annotate: it is skipped whole.
            if (!track) return 0;
            // No track point is open from here on, so the course point's own items cannot end up
            // in the last one read.
            e.punto = nullptr;
            // The previous course point must be applied before the track is replaced, because
            // Aplica writes to whichever track is set.
            e.course.Aplica();
            e.course.track = track;
            // The same object serves every course point. Its address stays valid because the state
            // lives in Lee_GPX_Elementos for the whole read.
            return e.Nuevo(kObjCourse, &e.course);
        }
        return 0;
    }
    if (Es(n, "wpt")) {
        if (!e.balizas) {
            e.balizas = new TBalizas();
            e.resultados->Anyade(e.balizas);
        }
        auto* b = new TBaliza(e.balizas);
        e.balizas->Anyade_Baliza(b, -1, false);
        e.lat = e.lon = NAN;
        return e.Nuevo(kObjBaliza, b);
    }
    if (Es(n, "trk")) {
        auto* t = new TVolGPS();
        e.resultados->Anyade(t);
        // A previous track that ended with an empty segment would leave the flag up, and the first
        // point of this track would then start a break.
        e.nuevo_tramo = false;
        return e.Nuevo(kObjTrack, t);
    }
    if (Es(n, "trkseg")) {
        if (!track) return 0;
        // Same rule as for a lap: only a segment that follows earlier points makes a break.
        e.nuevo_tramo = track->Puntos.Num_Elem() > 0;
        return padre;
    }
    if (Es(n, "rte")) {
        auto* r = new TRuta();
        e.resultados->Anyade(r);
        return e.Nuevo(kObjRuta, r);
    }
    if (Es(n, "trkpt")) {
        if (!track || !Nuevo_Punto(e, track)) return 0;
        return e.Nuevo(kObjPunto, e.punto);
    }
    if (Es(n, "rtept")) {
        // A route point is accepted only directly under a route, since the cast below relies on
        // the tag.
        if (!op || op->tipo != kObjRuta) return 0;
        auto* r = static_cast<TRuta*>(op->p);
        auto* b = new TBaliza(r);
        r->Anyade_Baliza(b, -1, true);
        e.lat = e.lon = NAN;
        return e.Nuevo(kObjBaliza, b);
    }
    return 0;
}

// Keeps one extension node in the waypoint's attachment container; the waypoint becomes read-only.
// Whether the node and everything under it carry names XML allows (a letter, '_' or ':' first, then
// those, digits, '-' and '.'): only such an extension is written back as it came.
bool Nombres_XML(const TItemXML* nodo) {
    const char* s = nodo->nombre.c_str();
    auto letra = [](unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; };
    // An empty name fails here too, because its first character is the terminator. Bytes from 0x80
    // up count as letters, so UTF-8 names pass.
    if (!letra(static_cast<unsigned char>(*s))) return false;
    for (++s; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (!letra(c) && !std::isdigit(c) && c != '-' && c != '.') return false;
    }
    // One bad name anywhere below rejects the whole node: "a:b" with a child "9x" is not kept,
    // since "9" cannot start a name.
    for (int i = 0; i < nodo->Num_Hijos(); ++i)
        if (nodo->Existe_Hijo(i) && !Nombres_XML(nodo->Hijo(i))) return false;
    return true;
}

// The names are checked before anything is created, so a rejected node leaves the waypoint without
// a container and without the read-only flag.
void Guarda_Extension(TBaliza& b, TItemXML* nodo) {
    // A name the reader let through from damaged text would be written back as broken XML.
    if (!Nombres_XML(nodo)) return;
    b.CreateContenedor();
    TContenedor* c = b.GetContenedor(0);
    if (!c) return;
    if (!c->extensiones) c->extensiones = new VectorP<TExtensionGPXcont>(10, 10, true);
    c->extensiones->Inserta(new TExtensionGPXcont(nodo, nodo->nombre.c_str(), -1, -1), -1);
    b.Set_Flag(bSoloLectura, true);
}

// Stores one finished item of a waypoint. Latitude and longitude go to the shared state instead of
// the waypoint, because a position needs both and Fin_Baliza builds it once the element ends.
void Lee_Item_Baliza(TEstadoCarga& e, TBaliza& b, TItemXML* nodo) {
    const DString& n = nodo->nombre;
    if (Es(n, "name")) {
        b.SetSubString(TBaliza::TEXTO_NOMBRE, nodo->valor.c_str());
    } else if (Es(n, "cmt") || Es(n, "desc")) {
        b.SetSubString(TBaliza::TEXTO_DESCRIPCION, nodo->valor.c_str());
    } else if (Es(n, "lat")) {
        e.lat = Grados_Texto(nodo->valor);
    } else if (Es(n, "lon")) {
        e.lon = Grados_Texto(nodo->valor);
    } else if (Es(n, "time")) {
        b.tiempo = Tiempo_XML(nodo->valor);
    } else if (Es(n, "ele")) {
        b.coord.altura = static_cast<float>(nodo->valor.atof());
    } else if (Es(n, "sym")) {
        b.SetSubString(TBaliza::TEXTO_SIMBOLO, Nombre_Icono_GPX(nodo->valor.c_str()).c_str());
    } else if (Es(n, "url")) {
        b.SetSubString(TBaliza::TEXTO_LINK, nodo->valor.c_str());
    } else if (Es(n, "link")) {
        // GPX 1.1: the address is the "href" attribute.
        CDString href = nodo->Valor_Hijo("href");
        if (!href.IsEmpty()) b.SetSubString(TBaliza::TEXTO_LINK, href.c_str());
    } else if (Es(n, "Point")) {
        // Reads a "lon,lat,altitude" text. With "2.1,41.4,120", atof stops at each comma and gives
        // longitude 2.1, latitude 41.4 and altitude 120. Without a first comma nothing changes,
        // and without a second the altitude is left alone.
        TItemXML* c = nodo->Existe_Hijo(0) ? nodo->Hijo(0) : nullptr;
        if (c && Es(c->nombre, "coordinates")) {
            DString v(c->valor);
            const char* s = v.c_str();
            const char* c1 = strchr(s, ',');
            if (c1) {
                e.lon = atof(s);
                e.lat = atof(c1 + 1);
                const char* c2 = strchr(c1 + 1, ',');
                if (c2) b.coord.altura = static_cast<float>(atof(c2 + 1));
            }
        }
    } else if (Es(n, "extensions")) {
        // Each child is kept as a separate extension, so one with an unusable name is dropped
        // without losing its neighbours.
        for (int i = 0; i < nodo->Num_Hijos(); ++i)
            if (nodo->Existe_Hijo(i)) Guarda_Extension(b, nodo->Hijo(i));
    } else if (strchr(n.c_str(), ':')) {
        Guarda_Extension(b, nodo);
    }
}

// Stores one finished item of the current track point. TCX and GPX use different names for the
// same data, so the mode picks the set and the TCX branch returns before the GPX names are tried.
void Lee_Item_Punto(TEstadoCarga& e, TPuntVol& p, TItemXML* nodo) {
    const DString& n = nodo->nombre;
    if (e.modo == 2) {
        if (Es(n, "Time")) {
            p.tiempo = Tiempo_XML(nodo->valor);
        } else if (Es(n, "Position")) {
            CDString lat = nodo->Valor_Hijo("LatitudeDegrees");
            CDString lon = nodo->Valor_Hijo("LongitudeDegrees");
            e.lat = lat.IsEmpty() ? 0 : lat.atof();
            e.lon = lon.IsEmpty() ? 0 : lon.atof();
        } else if (Es(n, "AltitudeMeters")) {
            p.coord.altura = static_cast<float>(nodo->valor.atof());
        } else if (Es(n, "DistanceMeters")) {
            p.distancia = static_cast<float>(nodo->valor.atof());
        }
        return;
    }
    if (Es(n, "lat")) {
        e.lat = Grados_Texto(nodo->valor);
    } else if (Es(n, "lon")) {
        e.lon = Grados_Texto(nodo->valor);
    } else if (Es(n, "ele")) {
        p.coord.altura = static_cast<float>(nodo->valor.atof());
    } else if (Es(n, "time")) {
        p.tiempo = Tiempo_XML(nodo->valor);
    } else if (Es(n, "sat")) {
        p.satelites = static_cast<int8_t>(nodo->valor.atoi());
    } else if (Es(n, "cmt")) {
        // The comment and symbol wait in the state, because Fin_Punto hands both to the point in a
        // single call.
        e.cmt = nodo->valor;
    } else if (Es(n, "sym")) {
        e.sym = nodo->valor;
    }
}

// The end of a track point: its position and its note.
void Fin_Punto(TEstadoCarga& e) {
    TPuntVol* p = e.punto;
    // The first call clears the current point, so a second end of the same point stops here and
    // cannot blank the position already set.
    if (!p) return;
    if (!std::isnan(e.lat) && !std::isnan(e.lon))
        Pon_Grados(p->coord, e.lon, e.lat);
    else
        p->coord.Vacia();
    // A point with neither text gets no note at all. One of the two is enough, and the other is
    // then passed empty.
    if (!e.cmt.IsEmpty() || !e.sym.IsEmpty()) p->Set_Nota(e.sym.c_str(), e.cmt.c_str());
    e.punto = nullptr;
    e.lat = e.lon = NAN;
}

// Sets the waypoint's position from the pending degrees, or empties it when either is missing.
// convierte is false for a point ending inside its route, whose datum changes with the whole route
// in Cierre.
void Fin_Baliza(TEstadoCarga& e, TBaliza& b, bool convierte) {
    if (!std::isnan(e.lat) && !std::isnan(e.lon)) {
        Pon_Grados(b.coord, e.lon, e.lat);
    } else {
        b.coord.Vacia();
    }
    e.lat = e.lon = NAN;
    // From WGS 84, the datum of the file, to the configured one. An empty position is left as it
    // is.
    if (convierte && b.coord.Rellenado()) TPuntoCoord::Cambia_Datum(b.coord, 0, -1);
}

// Completes a track once all its points are in. The recalculation comes last, because it must see
// the converted positions and the final set of containers.
void Fin_Track(TEstadoCarga& e, TVolGPS& t) {
    t.Cambia_Datums_Todo(0, -1);
    t.Recalcular = 1;
    if (e.course.track == &t) {
        // The last course point has no successor to trigger it, so it is applied here. Clearing
        // the track afterwards keeps later course points from writing to this one.
        e.course.Aplica();
        e.course.track = nullptr;
    }
    int con = 0;
    const int n = t.Puntos.Num_Elem();
    for (int i = 0; i < n; ++i)
        if (t.Puntos[i].contenedor) ++con;
    // Notes are kept only while they are sparse. With 500 points, 20 containers stay but 500 are
    // all removed, and with 5000 points 1001 are enough to remove them all.
    if (con > 1000 || (n > 0 && con == n))
        for (int i = 0; i < n; ++i) t.Puntos[i].Borra_Contenedor();
    t.Recalculate(0, false);
}

// Receives each finished item with its parent's number. An unnumbered parent ends the call at
// once, so the items of elements nobody asked for cost nothing more.
void Hecho(void* usuario, int32_t cookie, TItemXML* nodo, bool& libre, int64_t, int64_t) {
    auto& e = *static_cast<TEstadoCarga*>(usuario);
    TObjeto* o = e.Objeto(cookie);
    if (!o) return;
    // A child element with an object of its own has ended inside its parent.
    if (nodo->cookie != 0 && nodo->cookie != cookie) {
        TObjeto* h = e.Objeto(nodo->cookie);
        if (h && h->tipo == kObjPunto && h->p == e.punto) Fin_Punto(e);
        if (h && h->tipo == kObjBaliza) Fin_Baliza(e, *static_cast<TBaliza*>(h->p), false);
        return;
    }
    // A transparent element shares its parent's number and has no value to store. An item read as
    // an attribute can carry that number as well, and it must go on to the switch.
    if (nodo->cookie == cookie && !nodo->leido_atributo) return;  // a "trkseg", "Lap" or "Track"
    switch (o->tipo) {
        case kObjPunto:
            // The stored pointer must still be the current point, otherwise the item arrives too
            // late and is dropped.
            if (o->p == e.punto) Lee_Item_Punto(e, *e.punto, nodo);
            break;
        case kObjBaliza:
            Lee_Item_Baliza(e, *static_cast<TBaliza*>(o->p), nodo);
            break;
        case kObjTrack:
            // Only GPX takes a name and description here. The first non-empty name stays, while a
            // later description replaces an earlier one.
            if (e.modo == 0) {
                auto* t = static_cast<TVolGPS*>(o->p);
                if (Es(nodo->nombre, "name") && t->nombre.IsEmpty() && !nodo->valor.IsEmpty())
                    t->nombre.Set_nom_total(nodo->valor);
                else if (Es(nodo->nombre, "desc"))
                    t->Descripcion = nodo->valor;
            }
            break;
        case kObjRuta: {
            auto* r = static_cast<TRuta*>(o->p);
            if (Es(nodo->nombre, "name") && r->nombre.IsEmpty() && !nodo->valor.IsEmpty())
                r->nombre.Set_nom_total(nodo->valor);
            break;
        }
        case kObjCourse: {
            TCoursePoint& c = e.course;
            if (Es(nodo->nombre, "Time")) {
                // Finds the first point at or after the given time. With points at 100, 110 and
                // 120, a time of 112 gives index 2, while 130 lies outside the track and leaves
                // -1, so the course point is never applied. Only points already read are searched.
                c.indice = -1;
                if (c.track && c.track->Puntos.Num_Elem() > 0) {
                    const double t = Tiempo_XML(nodo->valor);
                    const int n = c.track->Puntos.Num_Elem();
                    if (t >= c.track->Puntos[0].tiempo && t <= c.track->Puntos[n - 1].tiempo)
                        for (int i = 0; i < n; ++i)
                            if (c.track->Puntos[i].tiempo >= t) {
                                c.indice = i;
                                break;
                            }
                }
            } else if (Es(nodo->nombre, "Name")) {
                c.nombre = nodo->valor;
            } else if (Es(nodo->nombre, "PointType")) {
                c.tipo = Indice_Tipo_CoursePoint(nodo->valor.c_str());
            }
            break;
        }
        default:
            break;
    }
    (void)libre;
}

// Ends an object by its number. Unlike Hecho, it also completes whole tracks and routes, whose
// datum change has to wait until their last point is in.
void Cierre(void* usuario, int32_t cookie) {
    auto& e = *static_cast<TEstadoCarga*>(usuario);
    TObjeto* o = e.Objeto(cookie);
    if (!o) return;
    switch (o->tipo) {
        case kObjPunto:
            if (o->p == e.punto) Fin_Punto(e);
            break;
        case kObjBaliza:
            Fin_Baliza(e, *static_cast<TBaliza*>(o->p), true);
            break;
        case kObjTrack:
            Fin_Track(e, *static_cast<TVolGPS*>(o->p));
            break;
        case kObjRuta:
            static_cast<TRuta*>(o->p)->Cambia_Datums_Todo(0, -1);
            break;
        case kObjCourse:
            // Applying it leaves nothing pending, so the calls at the next course point and at the
            // track's end find an index of -1.
            e.course.Aplica();
            break;
        default:
            break;
    }
}

// Exact equality, with no tolerance, on latitude and longitude. The altitude is not compared.
bool Misma_Posicion(const TPuntoCoord& a, const TPuntoCoord& b) { return a.lat == b.lat && a.lon == b.lon; }

// The track point nearest to a waypoint within its proximity radius (400 m without one); -1 none.
int Punto_Cercano_Baliza(TVolGPS& track, TBaliza& b) {
    const float radio = b.Radio_Proximidad();
    // A radius of 1 or less counts as unset: 0.5 searches within 400, while 50 searches within 50.
    return track.Punto_Cercano(0, b.coord, radio > 1 ? radio : 400, 0);
}

// The index of the only element of the type; -1 when there is none or more than one.
int Indice_Unico(const TListaElementosIntercambio& r, int tipo) {
    if (r.Cuenta_Tipo(tipo) != 1) return -1;
    for (int i = 0; i < r.Num(); ++i)
        if (r.Elem(i)->Tipo_Obj() == tipo) return i;
    return -1;
}

// The one waypoint list that lies along the one track becomes notes of the track's points: each
// waypoint's name and symbol on its nearest point.
void Notas_De_Balizas(TListaElementosIntercambio& r) {
    const int i_track = Indice_Unico(r, TOG_Track), i_lista = Indice_Unico(r, TOG_Balizas);
    if (i_track < 0 || i_lista < 0) return;
    auto* track = static_cast<TVolGPS*>(r.Elem(i_track));
    auto* lista = static_cast<TBalizas*>(r.Elem(i_lista));
    // Filled completely before any note is written, with entry k holding the point of waypoint k.
    std::vector<int> cercanos;
    for (int k = 0; k < lista->Num_Balizas(); ++k) {
        const int p = Punto_Cercano_Baliza(*track, *lista->GetBaliza(k));
        // One waypoint too far from the track cancels the merge, and since nothing has been
        // changed yet the list stays whole.
        if (p < 0) return;
        cercanos.push_back(p);
    }
    for (int k = 0; k < lista->Num_Balizas(); ++k) {
        const TBaliza& b = *lista->GetBaliza(k);
        track->Puntos[cercanos[static_cast<size_t>(k)]].Set_Nota(
            b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str(), b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    }
    // Deletes the list, so its names and symbols must have been passed on before this. The track
    // pointer stays valid, but the indexes taken at the start may not.
    r.Borra(i_lista);
    track->Recalcular = 1;
    track->Recalculate(0, false);
}

// A waypoint list that only repeats the one route's points is dropped.
void Quita_Balizas_De_Ruta(TListaElementosIntercambio& r) {
    const int i_ruta = Indice_Unico(r, TOG_Ruta), i_lista = Indice_Unico(r, TOG_Balizas);
    if (i_ruta < 0 || i_lista < 0) return;
    auto* ruta = static_cast<TRuta*>(r.Elem(i_ruta));
    auto* lista = static_cast<TBalizas*>(r.Elem(i_lista));
    // Marks waypoints already matched, so that a route passing twice through one name needs two
    // waypoints to match twice. Nothing is removed one by one: the list goes whole or stays whole.
    std::vector<bool> quitada(static_cast<size_t>(lista->Num_Balizas()), false);
    int quedan = lista->Num_Balizas();
    for (int k = 0; k < ruta->Num_Balizas(); ++k) {
        const TBaliza* p = ruta->GetBaliza(k);
        CDString nom = p->GetSubString(TBaliza::TEXTO_NOMBRE);
        for (int j = 0; j < lista->Num_Balizas(); ++j) {
            if (quitada[static_cast<size_t>(j)]) continue;
            const TBaliza* w = lista->GetBaliza(j);
            if (Dstrcmpi(w->GetSubString(TBaliza::TEXTO_NOMBRE).c_str(), nom.c_str()) != 0) continue;
            if (Misma_Posicion(w->coord, p->coord)) {
                quitada[static_cast<size_t>(j)] = true;
                --quedan;
            }
            // Only the first unmarked waypoint with this name is tried for a route point. If its
            // position differs, the search ends there.
            break;
        }
    }
    // A list A, B against a route A, B, A reaches 0 and is deleted. With an extra C, one remains
    // and all three stay.
    if (quedan == 0) r.Borra(i_lista);
}

// The order matters when a file has one route, one track and one list: a list that repeats the
// route must be gone before it could be turned into notes on the track.
void Post_Proceso(TListaElementosIntercambio& r) {
    Quita_Balizas_De_Ruta(r);
    Notas_De_Balizas(r);
}

}  // namespace

bool Lee_GPX_Elementos(const TStringNomFitx& fichero, TListaElementosIntercambio& out, DString& error,
                       TMonitorProc* monitor, bool post_proceso) {
    TEstadoCarga e;
    e.modo = fichero.es_extension("TCX") || fichero.es_extension("CRS") ? 2 : 0;
    e.resultados = &out;
    // The caller's list may already hold elements, so success is judged by growth and not by the
    // list being empty.
    const int antes = out.Num();
    TParserXML lector;
    lector.Set_Callbacks(&e, Inicio, Hecho, Cierre);
    TItemXML raiz("gpx");
    // On failure the elements read so far stay in out, which owns them. The caller decides whether
    // to discard them.
    if (!lector.Lee_Fichero(fichero.nom_total(), raiz, &error, monitor)) return false;
    if (e.balizas) e.balizas->Fin_Lectura();
    if (out.Num() == antes) {
        error = "@QuorvGPS could not read any usefull data from ";
        error << fichero.nom_total();
    }
    // Works on the whole of out, so elements that were there before this read also count when
    // looking for the only track, route or list.
    if (post_proceso) Post_Proceso(out);
    return true;
}

bool Lee_Elementos_Intercambio(const TStringNomFitx& fichero, TListaElementosIntercambio& out, DString& error,
                               TMonitorProc* monitor, bool post_proceso) {
    // The KML reader has no merging step, so post_proceso has no effect on these two formats.
    if (fichero.es_extension("KML") || fichero.es_extension("KMZ"))
        return Lee_KML_Elementos(fichero, out, error, monitor);
    return Lee_GPX_Elementos(fichero, out, error, monitor, post_proceso);
}
