// KML and KMZ reading into waypoint lists and tracks, and a track written as KML or KMZ.
#include "elements/exchange/kml.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/dates/temps.h"
#include "base/files/zip_utils.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "base/xml/parser_xml.h"
#include "comms/web/cliente_http.h"
#include "elements/exchange/gpx.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "graphics/colors/color_ig.h"
#include "platform/files.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"

namespace {

bool Es(const DString& a, const char* b) {
    return std::strcmp(a.c_str(), b) == 0;
}

bool Es_Blanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without the blanks around it.
std::string Recorta(const char* a, const char* b) {
    while (a < b && Es_Blanco(*a)) ++a;
    while (b > a && Es_Blanco(b[-1])) --b;
    // Text made only of blanks leaves both ends equal, which gives an empty string.
    return std::string(a, b);
}
std::string Recorta(const CDString& s) {
    return Recorta(s.c_str(), s.c_str() + s.strlen());
}

// A decimal number of the whole text, in any locale; NAN when it is not one.
double Numero(const std::string& s) {
    // from_chars ignores the locale but rejects a leading plus sign, so that is skipped by hand.
    // "+12.5" gives 12.5, while "12.5m" stops before the end and gives NAN. It also accepts "inf"
    // and "nan", which is why callers test for a finite value.
    const char* a = s.c_str();
    const char* b = a + s.size();
    if (a < b && *a == '+') ++a;
    double v = NAN;
    auto r = std::from_chars(a, b, v);
    if (r.ec != std::errc() || r.ptr != b) return NAN;
    return v;
}

bool Grados_Validos(double lon, double lat) {
    return std::isfinite(lon) && std::isfinite(lat) && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// A position of the configured datum from WGS 84 degrees; degrees out of range leave it empty.
void Pon_Posicion(TPuntoCoord& c, const TPuntoGrados& g, bool convierte) {
    if (!Grados_Validos(g.lon, g.lat)) {
        c.Vacia();
        return;
    }
    // The altitude is set after the conversion and before the datum change, which then works on
    // the complete point.
    c.Grados_a_Coord(g);
    c.altura = g.altura;
    // Points of a track pass false, because Lee_Placemark_KML converts the whole track at once.
    // Converting here as well would shift them twice.
    if (convierte) TPuntoCoord::Cambia_Datum(c, 0, -1);
}

// The text an element holds itself, its children's left out.
std::string Texto_Propio(const TItemXML& n) {
    // Children without a name carry pieces of the element's text. Each piece is trimmed and joined
    // with no separator.
    std::string t = Recorta(n.valor);
    for (int i = 0; i < n.Num_Hijos(); ++i)
        if (n.Existe_Hijo(i) && n.Hijo(i)->nombre.IsEmpty()) t += Recorta(n.Hijo(i)->valor);
    return t;
}

// Looks only at direct children, not deeper, and returns a pointer that still belongs to the tree,
// or null.
TItemXML* Primer_Hijo(const TItemXML& n, const char* nombre) {
    for (int i = 0; i < n.Num_Hijos(); ++i)
        if (n.Existe_Hijo(i) && Es(n.Hijo(i)->nombre, nombre)) return n.Hijo(i);
    return nullptr;
}

// An icon of a KMZ names a member of the archive: no scheme, no "..", no absolute path.
bool Icono_En_Archivo(const std::string& icono) {
    // The colon test turns away web addresses as well as paths with a drive letter.
    if (icono.empty() || icono.find(':') != std::string::npos) return false;
    return Nombre_Miembro_Seguro(icono.c_str());
}

// Appends the tuples of a coordinates text to the track (created on first need).
bool Anyade_Coordenadas(const char* texto, TVolGPS*& track, DString& error, int* primero = nullptr) {
    // The whole text is parsed before the track is touched, so a malformed tuple adds no points
    // and creates no track.
    std::vector<TPuntoGrados> puntos;
    if (!Lee_Coordenadas_KML(texto, puntos, error)) return false;
    if (!track) track = new TVolGPS();
    // The index that the first new point will get, which lets a caller mark the start of what was
    // added.
    if (primero) *primero = track->Puntos.Num_Elem();
    for (const TPuntoGrados& g : puntos) {
        TPuntVol* p = track->Puntos.Anyade_Nuevo();
        if (!p) {
            error = "Out of memory";
            return false;
        }
        // A tuple with invalid degrees still takes its place as an empty point. Aplica_Tiempos
        // pairs seconds with points by position, so dropping one would shift all later times.
        Pon_Posicion(p->coord, g, false);
    }
    return true;
}

// Every "coordinates" text is appended to the same track, with no break between one and the next.
bool Lee_LineString(TItemXML& ls, TVolGPS*& track, DString& error) {
    for (int i = 0; i < ls.Num_Hijos(); ++i) {
        if (!ls.Existe_Hijo(i) || !Es(ls.Hijo(i)->nombre, "coordinates")) continue;
        if (!Anyade_Coordenadas(ls.Hijo(i)->valor.c_str(), track, error)) return false;
    }
    return true;
}

// The outer ring of a polygon; a ring after earlier points starts a segment named after its id.
bool Lee_Poligono_KML(TItemXML& pol, DString& error, TVolGPS*& track) {
    const std::string nombre = Recorta(pol.Valor_Hijo("id"));
    // Taken before the loop, since reading the first ring may create the track.
    const bool existia = track != nullptr;
    for (int i = 0; i < pol.Num_Hijos(); ++i) {
        if (!pol.Existe_Hijo(i) || !Es(pol.Hijo(i)->nombre, "outerBoundaryIs")) continue;
        TItemXML* anillo = pol.Hijo(i)->Busca("LinearRing");
        TItemXML* coords = anillo ? anillo->Busca("coordinates") : nullptr;
        if (!coords) continue;
        int primero = 0;
        if (!Anyade_Coordenadas(coords->valor.c_str(), track, error, &primero)) return false;
        // A ring read after 10 points gets primero 10, and point 10 starts the new segment. An
        // empty ring leaves primero equal to the count, and the last test keeps it from indexing
        // past the end.
        if (existia && primero > 0 && primero < track->Puntos.Num_Elem()) {
            TPuntVol& p = track->Puntos[primero];
            TDatosTramoTrack* t = p.CreateTramo();
            if (t && !nombre.empty()) t->nombre = nombre.c_str();
            p.Set_Continua(false);
        }
    }
    return true;
}

// The first-point time and the seconds of every point of an "FsInfo".
void Lee_Metadata(TItemXML& meta, bool& hay_tiempo, double& t0, DString& segundos) {
    // The outputs change only once the first point's time has been read, so a block without a
    // usable time leaves hay_tiempo false and a later one can still be tried.
    TItemXML* fs = meta.Busca("FsInfo");
    if (!fs) return;
    CDString primero = fs->Valor_Hijo("time_of_first_point");
    if (primero.IsEmpty()) return;
    TTemps t;
    if (!Lee_Fecha_Hora_XML(Recorta(primero).c_str(), t)) return;
    hay_tiempo = true;
    t0 = t.Segundos1970();
    segundos = fs->Valor_Hijo("SecondsFromTimeOfFirstPoint");
}

// Hands out the seconds one by one in point order. With t0 at 1000, the text "0 5.7 x" gives 1000,
// 1005 and 1000, since fractions are cut and unreadable values count as 0. Surplus values are
// ignored, and surplus points keep the time they had.
void Aplica_Tiempos(TVolGPS& track, double t0, const DString& segundos) {
    const char* s = segundos.c_str();
    const int n = track.Puntos.Num_Elem();
    int i = 0;
    while (*s && i < n) {
        while (*s == ' ' || *s == '\r' || *s == '\n') ++s;
        const char* a = s;
        while (*s && *s != ' ' && *s != '\r' && *s != '\n') ++s;
        // Blanks at the end of the text leave an empty token, which ends the loop instead of
        // timing another point.
        if (s == a) break;
        const double v = Numero(std::string(a, s));
        track.Puntos[i].tiempo = t0 + (std::isfinite(v) ? std::trunc(v) : 0);
        ++i;
    }
}

// Collects the children first, in whatever order they come, and builds the result afterwards. A
// track takes precedence over a point, and a placemark with neither succeeds with both pointers
// null. On failure a partly built track can remain in track, and the caller has to delete it.
bool Lee_Placemark_KML(TContextoKML& ctx, TItemXML& pm, TBalizas& lista, TBaliza*& baliza, TVolGPS*& track,
                       DString& error) {
    DString nombre, descripcion, segundos;
    TStyleKML estilo;
    bool punto = false, hay_tiempo = false;
    double t0 = 0;
    TPuntoGrados g(0, 0, kSinAltitud);
    for (int i = 0; i < pm.Num_Hijos(); ++i) {
        if (!pm.Existe_Hijo(i)) continue;
        TItemXML& h = *pm.Hijo(i);
        const DString& n = h.nombre;
        if (Es(n, "name")) {
            nombre = Recorta(h.valor).c_str();
        } else if (Es(n, "description")) {
            descripcion = h.valor;
        } else if (Es(n, "Point")) {
            TItemXML* c = Primer_Hijo(h, "coordinates");
            if (!c) continue;
            const std::string v = Recorta(c->valor);
            const size_t c1 = v.find(',');
            // Without a comma there is no position, and punto stays false, so this element creates
            // no waypoint.
            if (c1 == std::string::npos) continue;
            const size_t c2 = v.find(',', c1 + 1);
            // "2.17, 41.38,120" splits at its two commas, and trimming each part gives longitude
            // 2.17, latitude 41.38 and altitude 120. A part that is not a number becomes NAN, and
            // Pon_Posicion then leaves the position empty.
            g.lon = Numero(Recorta(v.c_str(), v.c_str() + c1));
            g.lat =
                Numero(Recorta(v.c_str() + c1 + 1, v.c_str() + (c2 == std::string::npos ? v.size() : c2)));
            if (c2 != std::string::npos) {
                const double a = Numero(Recorta(v.c_str() + c2 + 1, v.c_str() + v.size()));
                g.altura = std::isfinite(a) ? static_cast<float>(a) : kSinAltitud;
            }
            punto = true;
        } else if (Es(n, "styleUrl")) {
            // A reference that is found replaces the whole style, and so does an inline "Style".
            // The later of the two wins entirely, and properties it lacks are not filled in from
            // the earlier one.
            Busca_Estilo_KML(ctx, Recorta(h.valor).c_str(), estilo);
        } else if (Es(n, "Style")) {
            Lee_Estilo_KML(h, estilo);
        } else if (Es(n, "MultiGeometry")) {
            for (int k = 0; k < h.Num_Hijos(); ++k) {
                if (!h.Existe_Hijo(k)) continue;
                TItemXML& gm = *h.Hijo(k);
                if (Es(gm.nombre, "LineString") && !Lee_LineString(gm, track, error)) return false;
                if (Es(gm.nombre, "Polygon") && !Lee_Poligono_KML(gm, error, track)) return false;
            }
        } else if (Es(n, "Polygon")) {
            if (!Lee_Poligono_KML(h, error, track)) return false;
        } else if (Es(n, "LineString")) {
            if (!Lee_LineString(h, track, error)) return false;
        } else if (Es(n, "Metadata")) {
            if (!hay_tiempo) Lee_Metadata(h, hay_tiempo, t0, segundos);
        }
    }
    if (track) {
        track->nombre.Set_nom_total(nombre);
        track->Descripcion = descripcion;
        if (estilo.hay_color) track->Color = TColorIG(estilo.color);
        if (hay_tiempo) Aplica_Tiempos(*track, t0, segundos);
        // Times, datum and recalculation follow in this order, so the recalculated figures rest on
        // final positions and times.
        track->Cambia_Datums_Todo(0, -1);
        track->Recalcular = 1;
        track->Recalculate(0, false);
        return true;
    }
    if (!punto) return true;
    baliza = new TBaliza(&lista);
    Pon_Posicion(baliza->coord, g, true);
    baliza->SetSubString(TBaliza::TEXTO_NOMBRE, nombre.c_str());
    baliza->SetSubString(TBaliza::TEXTO_DESCRIPCION, descripcion.c_str());
    const std::string icono = estilo.icono.c_str();
    // Only an icon inside an archive becomes a symbol, written as archive, "!\" and member:
    // "C:\a.kmz" with "p.png" gives "C:\a.kmz!\p.png". Any other icon leaves the symbol unset.
    if (!ctx.kmz.IsEmpty() && Icono_En_Archivo(icono)) {
        DString s(ctx.kmz);
        s << "!\\" << icono.c_str();
        baliza->SetSubString(TBaliza::TEXTO_SIMBOLO, s.c_str());
    }
    return true;
}

// A temporary file goes with the backup that the safe write over its empty placeholder left.
void Borra_Temporal(TRegistroTemporales& registro, const TStringNomFitx& nombre) {
    DString bak(nombre.nom_total());
    bak << ".BAK";
    TFitxUtils::Delete_File(TStringNomFitx(bak));
    TFitxUtils::Borra_Temporal(registro, nombre);
}

bool Es_Esquema_Web(const std::string& url) {
    // The lengths 7 and 8 cover exactly the two prefixes, so whatever follows them is not
    // compared.
    return Dstrncmpi(url.c_str(), "http://", 7) == 0 || Dstrncmpi(url.c_str(), "https://", 8) == 0;
}

// The address of the Document's first NetworkLink that has one; empty when none.
std::string Enlace_Documento(const TItemXML& doc) {
    for (int i = 0; i < doc.Num_Hijos(); ++i) {
        if (!doc.Existe_Hijo(i) || !Es(doc.Hijo(i)->nombre, "NetworkLink")) continue;
        TItemXML* link = Primer_Hijo(*doc.Hijo(i), "Link");
        TItemXML* href = link ? Primer_Hijo(*link, "href") : nullptr;
        if (href) return Recorta(href->valor);
    }
    return std::string();
}

// Downloads a linked document into a new temporary file and reads it in place of its link.
bool Lee_Enlace(TContextoKML& ctx, const std::string& url, const DString& nombre_lista,
                TListaElementosIntercambio& out, DString& error) {
    // The three refusals come before the temporary file is created, so they have nothing to clean
    // up.
    if (!Es_Esquema_Web(url)) {
        error = "NetworkLink address refused (only http and https): ";
        error << url.c_str();
        return false;
    }
    if (ctx.profundidad >= TContextoKML::kMaxEnlaces) {
        error = "NetworkLink chain too long at ";
        error << url.c_str();
        return false;
    }
    // insert reports false when the address is already in the set. Addresses stay there for the
    // whole read, so a loop between documents ends at its first repetition.
    if (!ctx.enlaces.insert(url).second) {
        error = "NetworkLink leads back to a document already read: ";
        error << url.c_str();
        return false;
    }
    TStringNomFitx temporal;
    if (!TFitxUtils::Crea_Nombre_Temporal(ctx.temporales, temporal, "kml")) {
        error = "Cannot create a temporary file for the NetworkLink";
        return false;
    }
    TClienteHTTP cliente("", "", nullptr);
    // Both limits must be set before the download starts, as they bound its size and duration.
    cliente.maxBytes = TContextoKML::kMaxBytesEnlace;
    cliente.maxSegundos = TContextoKML::kMaxSegundosEnlace;
    bool ok = cliente.Descarga_Fichero(url.c_str(), temporal.nom_total(), &error, ctx.monitor);
    if (ok) {
        // The depth rises only around the nested read, and no return may come between the two
        // changes, or the count would stay too high.
        ++ctx.profundidad;
        // The original list name is passed on, so the waypoints are not named after the temporary
        // file.
        ok = Lee_KMZ_KML(ctx, temporal, nombre_lista, out, error);
        --ctx.profundidad;
    }
    // Reached after success and failure alike, and only once the nested read has finished with the
    // file.
    Borra_Temporal(ctx.temporales, temporal);
    return ok;
}

bool Lee_KML(TContextoKML& ctx, const TStringNomFitx& fichero, const DString& nombre_lista,
             TListaElementosIntercambio& out, DString& error) {
    TParserXML lector;
    TItemXML raiz("gpx");
    if (!lector.Lee_Fichero(fichero.nom_total(), raiz, &error, ctx.monitor)) return false;
    TItemXML* doc = Primer_Hijo(raiz, "Document");
    if (doc) {
        // A link replaces the document: when one is found, the placemarks beside it are not read.
        const std::string url = Enlace_Documento(*doc);
        if (!url.empty()) return Lee_Enlace(ctx, url, nombre_lista, out, error);
    }
    // A file without a "Document" is read from the root, so placemarks directly below it are still
    // found.
    return Lee_Contenedor_KML(ctx, doc ? *doc : raiz, out, nombre_lista, error);
}

bool Lee_KMZ(TContextoKML& ctx, const TStringNomFitx& fichero, const DString& nombre_lista,
             TListaElementosIntercambio& out, DString& error) {
    // Kept in the context so that placemarks can build symbol names that point into this archive.
    ctx.kmz = fichero.nom_total();
    Vector<DString> miembros;
    TFitxUtils::Lista_Archivos_Carpeta(fichero, miembros);
    const DString* elegido = nullptr;
    for (int i = 0; i < miembros.Num_Elem(); ++i) {
        TStringNomFitx m(miembros[i]);
        // The last matching member wins. The pointer refers into miembros, which must not change
        // while it is in use.
        if (m.es_extension("kml") && !std::strstr(miembros[i].c_str(), "__MACOSX")) elegido = &miembros[i];
    }
    if (!elegido) {
        error = "kml file not found";
        return false;
    }
    DString miembro(*elegido);
    // The member is addressed as a file inside a folder: "files/doc.kml" in "C:\a.kmz" becomes
    // "C:\a.kmz\files\doc.kml".
    miembro.Sustituye('/', '\\');
    DString ruta(fichero.nom_total());
    ruta << "\\" << miembro;
    return Lee_KML(ctx, TStringNomFitx(ruta), nombre_lista, out, error);
}

}  // namespace

bool Lee_Coordenadas_KML(const char* texto, std::vector<TPuntoGrados>& puntos, DString& error) {
    // A null text is treated as empty, which succeeds without adding points.
    const char* s = texto ? texto : "";
    for (;;) {
        while (Es_Blanco(*s)) ++s;
        if (!*s) return true;
        const char* a = s;
        while (*s && !Es_Blanco(*s)) ++s;
        // lon "," lat ["," altitude]
        std::string partes[3];
        int n = 0;
        const char* p = a;
        for (;;) {
            const char* c = p;
            while (c < s && *c != ',') ++c;
            // Parts after the third are counted but not stored, so "1,2,3,4" is read as the first
            // three.
            if (n < 3) partes[n] = std::string(p, c);
            ++n;
            if (c >= s) break;
            p = c + 1;
        }
        // Blanks separate tuples, so "2.1, 41.4" is not one position: "2.1," counts two parts with
        // an empty latitude, and "41.4" alone has one part and fails here. Points already parsed
        // remain in puntos.
        if (n < 2) {
            error = "Error in <coordinates> tag";
            return false;
        }
        const double alt = n >= 3 ? Numero(partes[2]) : NAN;
        // Unreadable degrees go in as NAN and do not fail the text. The range test in Pon_Posicion
        // later turns them into an empty position.
        puntos.emplace_back(Numero(partes[0]), Numero(partes[1]),
                            std::isfinite(alt) ? static_cast<float>(alt) : kSinAltitud);
    }
}

void Lee_Estilo_KML(TItemXML& nodo, TStyleKML& estilo) {
    // Starts from a blank style, so nothing from an earlier one survives in the same variable.
    estilo = TStyleKML();
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i)) continue;
        TItemXML& h = *nodo.Hijo(i);
        if (Es(h.nombre, "id")) {
            estilo.id = Recorta(h.valor).c_str();
        } else if (Es(h.nombre, "LineStyle")) {
            TItemXML* c = Primer_Hijo(h, "color");
            if (c) {
                const std::string t = Recorta(c->valor);
                uint32_t v = 0;
                size_t k = 0;
                // Each digit shifts the value by four bits: "1f" gives 1, then 1 * 16 + 15 = 31.
                // The limit of 8 digits is what fits in 32 bits, and the first character that is
                // not hexadecimal ends the number.
                for (; k < t.size() && k < 8 && std::isxdigit(static_cast<unsigned char>(t[k])); ++k)
                    v = v * 16 + static_cast<uint32_t>(
                                     std::isdigit(static_cast<unsigned char>(t[k]))
                                         ? t[k] - '0'
                                         : (std::tolower(static_cast<unsigned char>(t[k])) - 'a' + 10));
                // Without a single valid digit there is no colour, and the track keeps its own.
                if (k > 0) {
                    estilo.hay_color = true;
                    estilo.color = v;
                }
            }
            TItemXML* w = Primer_Hijo(h, "width");
            if (w) {
                const double v = Numero(Recorta(w->valor));
                // Converting a double outside the integer's range is undefined, so the bounds are
                // tested first. The fraction is cut, and 3.9 becomes 3.
                if (std::isfinite(v) && v > -1e9 && v < 1e9) estilo.grosor = static_cast<int32_t>(v);
            }
        } else if (Es(h.nombre, "IconStyle")) {
            for (int k = 0; k < h.Num_Hijos(); ++k) {
                if (!h.Existe_Hijo(k) || !Es(h.Hijo(k)->nombre, "Icon")) continue;
                TItemXML& icono = *h.Hijo(k);
                std::string t = Texto_Propio(icono);
                // The icon's own text comes first, and "href" is used only when that is empty.
                // With several icons the last one stays.
                if (t.empty()) {
                    TItemXML* href = Primer_Hijo(icono, "href");
                    if (href) t = Recorta(href->valor);
                }
                estilo.icono = t.c_str();
            }
        }
    }
}

bool Busca_Estilo_KML(const TContextoKML& ctx, const char* referencia, TStyleKML& estilo) {
    // Only references within the document, such as "#road", are resolved. Anything else returns
    // false and leaves estilo unchanged.
    if (!referencia || referencia[0] != '#') return false;
    for (const TStyleKML& s : ctx.estilos)
        if (std::strcmp(s.id.c_str(), referencia + 1) == 0) {
            estilo = s;
            return true;
        }
    return false;
}

// Reads one level in three passes: placemarks, then styles, then folders by calling itself. Each
// level with waypoints yields one list, placed after the tracks of that level. On failure,
// elements already appended stay in out.
bool Lee_Contenedor_KML(TContextoKML& ctx, TItemXML& nodo, TListaElementosIntercambio& out,
                        const DString& nombre_lista, DString& error) {
    // Owned here until release, so an error or a level without waypoints frees the list.
    std::unique_ptr<TBalizas> lista(new TBalizas());
    lista->nombre.Set_nom_total(nombre_lista);
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i) || !Es(nodo.Hijo(i)->nombre, "Placemark")) continue;
        TBaliza* b = nullptr;
        TVolGPS* t = nullptr;
        const bool ok = Lee_Placemark_KML(ctx, *nodo.Hijo(i), *lista, b, t, error);
        if (!ok) {
            // Neither pointer has an owner yet at this point, so both are deleted. Deleting a null
            // one does nothing.
            delete t;
            delete b;
            return false;
        }
        // Marked once for the whole list below: marking each one walks every waypoint read so far.
        if (b) lista->Anyade_Baliza(b, -1, false);
        if (t) {
            t->Set_Flag(bNuevo, true);
            out.Anyade(t);
        }
    }
    if (lista->Num_Balizas() > 0) {
        lista->TeModifique(nullptr);
        lista->Fin_Lectura();
        lista->TeGuarde();
        lista->Set_Flag(bNuevo, true);
        out.Anyade(lista.release());
    }
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i) || !Es(nodo.Hijo(i)->nombre, "Style")) continue;
        TStyleKML s;
        Lee_Estilo_KML(*nodo.Hijo(i), s);
        // Added before the folders are read, so that placemarks inside them can refer to the
        // styles of this level.
        ctx.estilos.push_back(s);
    }
    for (int i = 0; i < nodo.Num_Hijos(); ++i) {
        if (!nodo.Existe_Hijo(i) || !Es(nodo.Hijo(i)->nombre, "Folder")) continue;
        TItemXML& f = *nodo.Hijo(i);
        DString nombre;
        // The folder's name becomes the name of its waypoint list, and stays empty when the folder
        // has none.
        for (int k = 0; k < f.Num_Hijos(); ++k)
            if (f.Existe_Hijo(k) && Es(f.Hijo(k)->nombre, "name")) nombre = Recorta(f.Hijo(k)->valor).c_str();
        if (!Lee_Contenedor_KML(ctx, f, out, nombre, error)) return false;
    }
    return true;
}

// The common entry for a file and for a linked document, which reaches it again from Lee_Enlace
// with the same context.
bool Lee_KMZ_KML(TContextoKML& ctx, const TStringNomFitx& fichero, const DString& nombre_lista,
                 TListaElementosIntercambio& out, DString& error) {
    if (fichero.es_extension("KMZ")) return Lee_KMZ(ctx, fichero, nombre_lista, out, error);
    return Lee_KML(ctx, fichero, nombre_lista, out, error);
}

void Coordenadas_KML(const TPuntoCoord& p, DString& texto) {
    TPuntoCoord w = p;
    // The reverse of the conversion made on reading, from the configured datum to WGS 84. It works
    // on a copy, so the track is not altered.
    TPuntoCoord::Cambia_Datum(w, -1, 0);
    Formatea_Truncado(w.Lon_Grados(), 15, texto);
    texto << ',';
    Formatea_Truncado(w.Lat_Grados(), 15, texto);
    // No altitude is written as none: a reader would take any number for a real one.
    if (p.altura >= kSinAltitudLimite && std::isfinite(p.altura)) {
        char b[24];
        // Whole metres; an altitude beyond them (a damaged file's) saturates.
        snprintf(b, sizeof b, ",%d", static_cast<int>(Trunca_Int32(p.altura)));
        texto << b;
    }
}

bool Escribe_Elementos_KML(TVolGPS& track, const TStringNomFitx& fichero, const char* nombre_documento,
                           DString& error, TMonitorProc* monitor) {
    const int n = track.Puntos.Num_Elem();
    if (monitor) monitor->Start(n);
    std::string coords;
    // Room reserved for about 45 characters per point avoids repeated growth on long tracks. A
    // longer text still fits, as the string can grow.
    coords.reserve(static_cast<size_t>(n) * 45);
    DString tupla;
    for (int i = 0; i < n; ++i) {
        // The text is built in memory before anything is written, so stopping here leaves an
        // existing file untouched.
        if (monitor && monitor->HayStop()) {
            error = "Stopped";
            return false;
        }
        if (monitor) monitor->Incre(1);
        // A point without a position has no tuple: any numbers there would place it.
        if (!track.Puntos.Existe(i) || !track.Puntos[i].coord.Rellenado()) continue;
        tupla = "";
        Coordenadas_KML(track.Puntos[i].coord, tupla);
        coords.append(tupla.c_str(), static_cast<size_t>(tupla.strlen()));
        coords += ' ';
    }
    TItemXML raiz("kml");
    // Cleared here and on every node below, so that each is written as an element and not as an
    // attribute.
    raiz.atributo = false;
    TItemXML* doc = raiz.Nuevo_Hijo("Document");
    doc->atributo = false;
    doc->Anyade_Item("name", nombre_documento, false);
    TItemXML* pm = doc->Nuevo_Hijo("Placemark");
    pm->atributo = false;
    pm->Anyade_Item("name", track.nombre.nom_fitx_sinext().c_str(), false);
    pm->Anyade_Item("description", track.Descripcion.c_str(), false);
    TItemXML* estilo = pm->Nuevo_Hijo("Style");
    estilo->atributo = false;
    TItemXML* linea = estilo->Nuevo_Hijo("LineStyle");
    linea->atributo = false;
    char color[16];
    // The OR forces the top byte to ff, the opaque alpha of a KML colour, which also guarantees
    // eight digits: 0x0000ff is written as "ff0000ff".
    snprintf(color, sizeof color, "%x", track.Color.Palabra() | 0xff000000u);
    linea->Anyade_Item("color", color, false);
    TItemXML* ls = pm->Nuevo_Hijo("LineString");
    ls->atributo = false;
    ls->Anyade_Item("tessellate", "1", false);
    ls->Anyade_Item("coordinates", coords.c_str(), false);
    TParserXML escritor;
    escritor.Set_Cabecera(true);
    return escritor.Guarda_Fichero(fichero.nom_total(), raiz, &error);
}

bool Lee_KML_Elementos(const TStringNomFitx& fichero, TListaElementosIntercambio& out, DString& error,
                       TMonitorProc* monitor) {
    // A fresh context for each read, so styles, visited links and depth do not carry over from one
    // file to the next.
    TContextoKML ctx;
    ctx.monitor = monitor;
    return Lee_KMZ_KML(ctx, fichero, DString(fichero.nom_total()), out, error);
}

bool Guarda_KML_Elementos(const TListaElementosIntercambio& in, const TStringNomFitx& fichero, DString& error,
                          TMonitorProc* monitor) {
    TVolGPS* track = nullptr;
    // The search ends at the first track. Other tracks, and any routes or waypoints in the list,
    // are not written.
    for (int i = 0; i < in.Num() && !track; ++i)
        if (in.Elem(i)->Tipo_Obj() == TOG_Track) track = static_cast<TVolGPS*>(in.Elem(i));
    if (!track || !(fichero.es_extension("KML") || fichero.es_extension("KMZ"))) {
        error << "Unknown file format: " << fichero.nom_total();
        return false;
    }
    if (fichero.es_extension("KML"))
        return Escribe_Elementos_KML(*track, fichero, fichero.nom_fitx_ext(), error, monitor);
    // A KMZ: the document is written under its member name in a temporary folder of its own, packed
    // beside the archive, and the archive replaced only once the new one is whole.
    TRegistroTemporales registro;
    TStringNomFitx temporal;
    TFitxUtils::Registra_Temporal(registro, temporal, TStringNomFitx("doc.kml"));
    if (temporal.IsEmpty()) {
        error = Formatea_Texto(Texto_Idioma("DuvidAZI", 51).c_str(), {fichero.nom_total()});
        return false;
    }
    if (!Escribe_Elementos_KML(*track, temporal, temporal.nom_fitx_ext(), error, monitor)) {
        Borra_Temporal(registro, temporal);
        return false;
    }
    Vector<DString> miembros, fuentes;
    // The two vectors run in parallel: entry i of one names the member, and entry i of the other
    // the file it is packed from.
    miembros.Anyade(DString("doc.kml"));
    fuentes.Anyade(DString(temporal.nom_total()));
    DString parcial(fichero.nom_total());
    parcial << ".part";
    TStringNomFitx nombre_parcial(parcial);
    bool ok = Enzipa_Ficheros(parcial.c_str(), miembros, fuentes);
    // The temporary document goes whether or not the packing succeeded, since it is not needed
    // after this.
    Borra_Temporal(registro, temporal);
    if (ok) ok = plat::Reemplaza(nombre_parcial.Nombre_Sistema().c_str(), fichero.Nombre_Sistema().c_str());
    // Covers a failed packing and a failed replacement alike. The partial archive is removed.
    if (!ok) {
        TFitxUtils::Delete_File(nombre_parcial);
        error = Formatea_Texto(Texto_Idioma("DuvidAZI", 51).c_str(), {fichero.nom_total()});
        return false;
    }
    return true;
}
