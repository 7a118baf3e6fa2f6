// GPX 1.1 writing: every element kind becomes one tree under "gpx", in WGS 84 degrees, with the
// children in the schema's order, saved safely by the XML writer.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/dates/temps.h"
#include "base/xml/parser_xml.h"
#include "elements/contenedor/contenedor.h"
#include "elements/exchange/gpx.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "geodesy/rect_coord.h"
#include "base/services/servicios.h"
#include "tracks/punt_vol.h"
#include "tracks/ruta.h"
#include "tracks/vol_gps.h"

namespace {

// Builds the whole document in memory and saves it only at the end: Guarda_GPX_Elementos creates
// the root, writes the metadata with the joint bounds, lets the listed waypoints, routes and
// tracks append their subtrees and then calls Guarda. One waypoint writer serves both "wpt" and
// "rtept", while the track point writer is handed to the track as a callback. The only state kept
// between calls is g_host, which must be set before the metadata is written for the link to
// appear.
std::string g_host;

void Texto_Grados(double v, DString& out) {
    // Formatea_Truncado appends, so the buffer is emptied first; callers can then reuse one string
    // for several coordinates.
    out = "";
    Formatea_Truncado(v, 6, out);
}

TItemXML* Hijo_Texto(TItemXML& padre, const char* nombre, const char* valor) {
    // A null value still creates the item, with empty text, so a caller that wants no element must
    // not call this.
    return padre.Anyade_Item(nombre, valor ? valor : "", false);
}

void Pon_Posicion(TItemXML& nodo, TPuntoCoord p) {
    // The point is received by value, so changing its datum leaves the caller's coordinates
    // untouched.
    TPuntoCoord::Cambia_Datum(p, -1, 0);
    DString s;
    Texto_Grados(p.Lat_Grados(), s);
    nodo.Anyade_Item("lat", s.c_str());
    Texto_Grados(p.Lon_Grados(), s);
    nodo.Anyade_Item("lon", s.c_str());
}

void Pon_Altura(TItemXML& nodo, float altura) {
    // The negated comparison also rejects NaN, for which any ordering test is false, and isfinite
    // rejects positive infinity. Such a height gives no "ele" at all instead of a false number.
    if (!(altura >= kSinAltitudLimite) || !std::isfinite(altura)) return;
    char b[48];
    snprintf(b, sizeof b, "%.1f", static_cast<double>(altura));
    Hijo_Texto(nodo, "ele", b);
}

void Pon_Tiempo(TItemXML& nodo, const char* nombre, double segundos) {
    TTemps t;
    t.Set_Segundos1970(segundos);
    // A null time leaves the element out, so callers need no check of their own after the
    // conversion.
    if (t.Es_Nulo()) return;
    DString s;
    Fecha_Hora_XML(t, s);
    Hijo_Texto(nodo, nombre, s.c_str());
}

TItemXML* Raiz() {
    // The caller owns the returned root; Guarda_GPX_Elementos holds it in a unique_ptr, which
    // frees it on the early returns too.
    auto* raiz = new TItemXML("gpx");
    raiz->atributo = false;
    return raiz;
}

bool Guarda(TItemXML& raiz, const TStringNomFitx& fichero, DString& error) {
    TParserXML escritor;
    escritor.Set_Cabecera(true);
    return escritor.Guarda_Fichero(fichero.nom_total(), raiz, &error);
}


}  // namespace

// The text is copied, so the caller's buffer need not outlive the call.
void Set_Host_Datos_GPX(const char* host) { g_host = host ? host : ""; }

void Formatea_Truncado(double v, int decimales, DString& out) {
    // NaN and infinities come out as zero, because converting them to long long below would be
    // undefined.
    if (!std::isfinite(v)) v = 0;
    // The sign is set aside so that floor cuts towards zero: -1.239 with two decimals gives 123
    // and then "-1.23", where floor on the signed value would give -1.24.
    const bool negativo = v < 0;
    double a = std::fabs(v);
    double escala = 1;
    for (int i = 0; i < decimales; ++i) escala *= 10;
    // A hair above the exact product, so that a decimal that the binary form holds just below
    // itself is not truncated to the digit under it.
    const double t = std::floor(a * escala + 1e-3);
    // With 2.05 and two decimals, t is 205, entero is 2 and fraccion is 5. The zero padding to the
    // width of decimales then prints "2.05" and not "2.5".
    const long long entero = static_cast<long long>(std::floor(t / escala));
    long long fraccion = static_cast<long long>(t - static_cast<double>(entero) * escala);
    char b[64];
    if (decimales > 0)
        snprintf(b, sizeof b, "%s%lld.%0*lld", negativo ? "-" : "", entero, decimales, fraccion);
    else
        snprintf(b, sizeof b, "%s%lld", negativo ? "-" : "", entero);
    out << b;
}

void Escribe_Metadata_GPX(TItemXML& raiz, double oeste, double sur, double este, double norte) {
    raiz.Anyade_Item("xmlns", "http://www.topografix.com/GPX/1/1");
    raiz.Anyade_Item("creator", "QuorvGPS");
    raiz.Anyade_Item("version", "1.1");
    raiz.Anyade_Item("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    raiz.Anyade_Item("xsi:schemaLocation",
                     "http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd");
    TItemXML* m = raiz.Nuevo_Hijo("metadata");
    m->atributo = false;
    // No data server set: no link, rather than one to a host that is not ours.
    if (!g_host.empty()) {
        TItemXML* link = m->Nuevo_Hijo("link");
        link->atributo = false;
        const bool con_esquema = g_host.find("://") != std::string::npos;
        const std::string href = con_esquema ? g_host : "http://" + g_host;
        link->Anyade_Item("href", href.c_str());
        Hijo_Texto(*link, "text", "Quorv");
    }
    TTempsUTC ahora;
    ahora.Set_Ahora();
    Pon_Tiempo(*m, "time", ahora.Segundos1970());
    TItemXML* b = m->Nuevo_Hijo("bounds");
    DString s;
    Texto_Grados(norte, s);
    b->Anyade_Item("maxlat", s.c_str());
    Texto_Grados(este, s);
    b->Anyade_Item("maxlon", s.c_str());
    Texto_Grados(sur, s);
    b->Anyade_Item("minlat", s.c_str());
    Texto_Grados(oeste, s);
    b->Anyade_Item("minlon", s.c_str());
}

void Escribe_Baliza_GPX(const TBaliza& b, TItemXML& padre, const char* nombre, DString& aviso) {
    TItemXML* w = padre.Nuevo_Hijo(nombre);
    w->atributo = false;
    Pon_Posicion(*w, b.coord);
    Pon_Altura(*w, b.coord.altura);
    if (b.tiempo >= 1) Pon_Tiempo(*w, "time", b.tiempo);
    Hijo_Texto(*w, "name", b.GetSubString(TBaliza::TEXTO_NOMBRE).c_str());
    Hijo_Texto(*w, "desc", b.GetSubString(TBaliza::TEXTO_DESCRIPCION).c_str());
    CDString link = b.GetSubString(TBaliza::TEXTO_LINK);
    if (!link.IsEmpty()) {
        TItemXML* l = w->Nuevo_Hijo("link");
        l->atributo = false;
        l->Anyade_Item("href", link.c_str());
        Hijo_Texto(*l, "text", link.c_str());
    }
    Hijo_Texto(*w, "sym", b.GetSubString(TBaliza::TEXTO_SIMBOLO).c_str());
    // Writing a const waypoint may still change its container, since loading the extensions below
    // can fill in its records.
    TContenedor* c = const_cast<TBaliza&>(b).GetContenedor(0);
    if (!c) return;
    // Attached files are not written here, only reported. Waypoints that share the same aviso set
    // it once, as later ones find it filled.
    if (c->adjuntos.Num_Elem() > 0 && aviso.IsEmpty()) {
        aviso = "@";
        aviso << Texto_Idioma("Menu", 369);
    }
    if (c->Num_Extensiones() > 0) {
        // Records may hold only a byte range until now, so they must be loaded before the loop,
        // which skips those whose element is still null.
        c->Carga_Extensiones();
        TItemXML* ext = w->Nuevo_Hijo("extensions");
        ext->atributo = false;
        for (int i = 0; i < c->Num_Extensiones(); ++i) {
            TExtensionGPXcont* x = c->Extension(i);
            if (!x || !x->elemento) continue;
            // The record keeps owning its element; the tree receives a separate copy, so freeing
            // the tree after the save does not affect the waypoint.
            auto* copia = new TItemXML;
            x->elemento->Copia(*copia);
            ext->Anyade_Hijo(copia);
        }
    }
}

void Escribe_Trkpt_GPX(const TPuntVol& p, TItemXML& padre) {
    TItemXML* n = padre.Nuevo_Hijo("trkpt");
    n->atributo = false;
    Pon_Posicion(*n, p.coord);
    Pon_Altura(*n, p.coord.altura);
    if (p.tiempo >= 1) Pon_Tiempo(*n, "time", p.tiempo);
    if (p.contenedor) {
        Hijo_Texto(*n, "cmt", p.contenedor->Texto_Adjuntos().c_str());
        // The symbol needs both a note and an icon attachment with a name, and its value is that
        // attachment's nom_total.
        if (p.Tiene_Nota()) {
            TFitxCont* a = p.contenedor->GetFitxCont_Tipo(kAdjuntoIcono, false);
            if (a && !a->nombre.IsEmpty()) Hijo_Texto(*n, "sym", a->nombre.nom_total());
        }
    }
    // A negative count writes nothing, while 0 is a value like any other and is written.
    if (p.satelites >= 0) {
        char b[8];
        snprintf(b, sizeof b, "%d", p.satelites);
        Hijo_Texto(*n, "sat", b);
    }
}

bool Escribe_Rte_GPX(TRuta& ruta, TItemXML& rte, TMonitorProc* monitor) {
    Hijo_Texto(rte, "name", ruta.nombre.nom_fitx_sinext().c_str());
    DString aviso;
    for (int i = 0; i < ruta.Num_Balizas(); ++i) {
        if (monitor && monitor->HayStop()) return false;
        Escribe_Baliza_GPX(*ruta.GetBaliza(i), rte, "rtept", aviso);
    }
    return true;
}

void Escribe_Trk_GPX(TVolGPS& track, TItemXML& trk) {
    Hijo_Texto(trk, "name", track.nombre.nom_fitx_sinext().c_str());
    if (!track.Descripcion.IsEmpty()) Hijo_Texto(trk, "desc", track.Descripcion.c_str());
    // One "trkseg" per segment: a segment record on a later point starts the next.
    const int n = track.Puntos.Num_Elem();
    int inicio = 0;
    // The loop runs to n inclusive so that the last segment is closed as well. With five points
    // and a segment record on point 3, it writes 0 to 2 and then 3 to 4. A record on point 0 opens
    // nothing extra, and a track without points gets no "trkseg".
    for (int i = 1; i <= n; ++i) {
        if (i < n && !(track.Puntos.Existe(i) && track.Puntos[i].tramo)) continue;
        TItemXML* seg = trk.Nuevo_Hijo("trkseg");
        seg->atributo = false;
        track.Escribe_Puntos_XML(*seg, inicio, i - 1, Escribe_Trkpt_GPX);
        inicio = i;
    }
}

bool Guarda_GPX_Elementos(const TListaElementosIntercambio& in, const TStringNomFitx& fichero, DString& error,
                          TMonitorProc* monitor) {
    std::unique_ptr<TItemXML> raiz(Raiz());
    // The bounds of every element together.
    TRectCoord r;
    for (int i = 0; i < in.Num(); ++i) in.Elem(i)->Incre_Extremos(r);
    // When no element gives a valid extent these zeros stay, and the bounds are still written, as
    // 0.000000.
    double o = 0, s = 0, es = 0, n = 0;
    if (r.valido) r.Get_Grados_WGS84(o, s, es, n);
    Escribe_Metadata_GPX(*raiz, o, s, es, n);
    DString aviso;
    for (int i = 0; i < in.Num(); ++i) {
        TElementoGPS* e = in.Elem(i);
        switch (e->Tipo_Obj()) {
            case TOG_Balizas: {
                auto* l = static_cast<TBalizasBase*>(e);
                if (monitor) monitor->Start(l->Num_Balizas());
                for (int k = 0; k < l->Num_Balizas(); ++k) {
                    if (monitor && monitor->HayStop()) {
                        // Stopping here returns before the save, so the destination file is not
                        // touched.
                        error = "Stopped";
                        return false;
                    }
                    Escribe_Baliza_GPX(*l->GetBaliza(k), *raiz, "wpt", aviso);
                    if (monitor) monitor->Incre(1);
                }
                break;
            }
            case TOG_Ruta: {
                TItemXML* rte = raiz->Nuevo_Hijo("rte");
                rte->atributo = false;
                Escribe_Rte_GPX(*static_cast<TRuta*>(e), *rte, monitor);
                break;
            }
            case TOG_Track: {
                TItemXML* trk = raiz->Nuevo_Hijo("trk");
                trk->atributo = false;
                Escribe_Trk_GPX(*static_cast<TVolGPS*>(e), *trk);
                break;
            }
            // Other kinds add no node, although the loop above has already offered their extents
            // to the bounds.
            default:
                break;
        }
    }
    if (!Guarda(*raiz, fichero, error)) return false;
    // A successful save can still leave text in error, namely the attachment warning, so callers
    // must judge success by the return value. Text already in error is kept.
    if (!aviso.IsEmpty() && error.IsEmpty()) error = aviso;
    return true;
}
