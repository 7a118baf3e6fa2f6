// Reading an extract through libosmium: node locations from its sparse index, areas (closed ways
// and multipolygon or boundary relations) from its area assembler; every object mapped by the tag
// table into memory.
#include <osmium/area/assembler.hpp>
#include <osmium/area/multipolygon_manager.hpp>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/sparse_mem_array.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>
#include <osmium/thread/pool.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "tools/osm2map/osm2map.h"

namespace {

// An extern name in an unnamed namespace has to be defined in this same translation unit: the
// include at the end of the file, set inside the same namespace, is there for that. The
// declaration up here lets Defecto() use the text first.
extern const char* const kTablaDefecto;

// An absent tag and an empty one both give "", so callers test the result with empty(). The value
// goes through Corta_Texto, so it can be shorter than the tag's; comparisons between names work on
// the cut texts.
std::string Nombre(const osmium::TagList& t, const char* clave = "name") {
    const char* v = t[clave];
    return v ? Corta_Texto(v) : std::string();
}

// Pairs are longitude first, latitude second, as everywhere in this code. libosmium's lon() and
// lat() throw on an invalid location, so way() checks every node before it calls this; an
// exception here would end the whole reading.
TAnilloOsm Anillo(const osmium::NodeRefList& nodos) {
    TAnilloOsm a;
    a.reserve(nodos.size());
    for (const osmium::NodeRef& n : nodos) a.emplace_back(n.location().lon(), n.location().lat());
    return a;
}

// Nodes outside the world's coordinates, and at a pole, which no grid of the map can hold: their
// position is taken away before the location index stores it, so that they and every way and area
// through them are left out as missing nodes are; counted for the summary.
class TFiltroPosiciones : public osmium::handler::Handler {
  public:
    explicit TFiltroPosiciones(TDatosOsm& d) : datos_(d) {}
    // Takes the node by non-const reference because it changes it. An undefined position passes
    // uncounted; latitude 90 or -90 is valid to libosmium yet fails the < 90.0 test, so it is
    // counted and blanked, while 89.9999 stays.
    void node(osmium::Node& n) {
        const osmium::Location l = n.location();
        if (!l.is_defined()) return;
        if (l.valid() && std::fabs(l.lat()) < 90.0) return;
        ++datos_.nodos_fuera;
        n.set_location(osmium::Location());
    }

  private:
    TDatosOsm& datos_;
};

// Sorts each OSM object into the lists of TDatosOsm. Nodes, ways and relations come straight from
// the reader, areas from the assembler's buffers, all to the same instance. Other records refer to
// a drawn entity by its index in entidades, so the entity has to be pushed first and nothing
// pushed between the two steps. The table and the data are held by reference and must outlive the
// handler.
class TManejador : public osmium::handler::Handler {
  public:
    TManejador(const TTablaEtiquetas& t, TDatosOsm& d) : tabla_(t), datos_(d) {}

    // Keeps the latest timestamp among the nodes, ways and relations. One without a timestamp
    // counts as 0 and changes nothing. Areas don't call it, since the way or relation they come
    // from already did.
    void Fecha(const osmium::OSMObject& o) {
        datos_.ultima_fecha = std::max<int64_t>(datos_.ultima_fecha, o.timestamp().seconds_since_epoch());
    }
    void node(const osmium::Node& n) {
        ++datos_.nodos;
        Fecha(n);
        // Untagged nodes matter only as geometry, which the location index already holds. The
        // validity test also stops the nodes whose position TFiltroPosiciones took away, before
        // lon() and lat() are asked for.
        if (n.tags().empty() || !n.location().valid()) return;
        Barrera(n);
        Direccion(n.tags(), n.location().lon(), n.location().lat(), n.id());
        // Only five kinds of place are kept, and only with a name. The node's id goes along so
        // that Lee can later tell whether a country's admin_centre is a place in this extract.
        if (const char* p = n.tags()["place"])
            if (n.tags()["name"] && (!std::strcmp(p, "city") || !std::strcmp(p, "town") || !std::strcmp(p, "village") ||
                                     !std::strcmp(p, "suburb") || !std::strcmp(p, "hamlet")))
                datos_.lugares.push_back(
                    {n.location().lon(), n.location().lat(), Nombre(n.tags()), p, n.id(), Idiomas(n.tags())});
        // The barrier, address and place above are recorded whether or not a point rule draws the
        // node, so this lookup and its early return must stay below them.
        const TReglaOsm* r = tabla_.Busca(n.tags(), TTipoRegla::Punto);
        if (!r) return;
        TEntidadOsm e = Entidad(*r, 1, n.tags());
        // A point is an entity with one ring of one position, which lets points, lines and areas
        // share the same ring list.
        e.anillos.push_back({{n.location().lon(), n.location().lat()}});
        datos_.entidades.push_back(std::move(e));
        // Must follow the push directly: it files the names under the index of the last entity.
        Nombres_Idiomas(n.tags());
    }
    void way(const osmium::Way& w) {
        ++datos_.vias;
        Fecha(w);
        if (w.tags().empty()) return;
        // Done before the rule lookup, so an interpolation way is collected even when no line rule
        // matches it.
        Interpolacion(w);
        const TReglaOsm* r = tabla_.Busca(w.tags(), TTipoRegla::Linea);
        if (!r) {
            Via_Sin_Regla(w);
            return;
        }
        // One node without a position drops the whole way, counted once: a line drawn through the
        // remaining nodes would cut across the gap. Ways without a rule have left before this, so
        // they are not in the count.
        for (const osmium::NodeRef& n : w.nodes())
            if (!n.location().valid()) {
                ++datos_.vias_incompletas;
                return;
            }
        if (w.nodes().size() < 2) return;
        // Node ids and positions are stored in step, entry i of one belonging to entry i of the
        // other; Mar_Osm gets these pieces once the reading is over. There is no return here: the
        // way goes on to become a line entity of its rule as well.
        if (w.tags().has_tag("natural", "coastline")) {
            TCostaOsm c;
            for (const osmium::NodeRef& n : w.nodes()) c.nodos.push_back(n.ref());
            c.posiciones = Anillo(w.nodes());
            datos_.costas.push_back(std::move(c));
        }
        // A closed road tagged area=yes is a square: the area assembler makes it.
        if (w.is_closed() && w.tags().has_tag("area", "yes")) {
            // Only classes above 0 are roads. Such a square gets no routing way, so it is counted
            // among the ways left out of the network; its drawing comes from area(), through the
            // line rule.
            if (r->clase > 0) ++datos_.vias_fuera[kNoCarretera];
            return;
        }
        TEntidadOsm e = Entidad(*r, 0, w.tags());
        e.anillos.push_back(Anillo(w.nodes()));
        // The sense is stored on the drawn line for road classes only. Via_Ruta works it out again
        // for the routing way, where a reversible road is treated apart.
        if (r->clase > 0) e.sentido = Sentido(w.tags());
        // Any value other than "no" makes a tunnel, so tunnel=building_passage counts just as
        // tunnel=yes does.
        const char* tunel = w.tags()["tunnel"];
        e.tunel = tunel && std::strcmp(tunel, "no") != 0;
        datos_.entidades.push_back(std::move(e));
        // Comes after the push because the routing way records the index of the line just added as
        // its drawing.
        Via_Ruta(w, *r);
    }
    // Three kinds of relation are used here: a country for its capital, a destination sign and a
    // turn restriction. Each branch returns, so a relation serves as one of them at most. The
    // rings of boundaries and multipolygons are not built here; they arrive through area().
    void relation(const osmium::Relation& r) {
        ++datos_.relaciones;
        Fecha(r);
        const osmium::TagList& t = r.tags();
        // Only the id of the admin_centre node is stored, beside the country's names. Lee matches
        // it against the places after the whole file is read, so the order of objects in the file
        // doesn't matter for it.
        if (t.has_tag("boundary", "administrative") && t.has_tag("admin_level", "2") && t["name"]) {
            for (const osmium::RelationMember& m : r.members())
                if (m.type() == osmium::item_type::node && std::strcmp(m.role(), "admin_centre") == 0)
                    datos_.centros_pais.push_back({Nombre(t), Nombre(t, "name:en"), Nombre(t, "name:es"), m.ref()});
            return;
        }
        if (t.has_tag("type", "destination_sign")) {
            TSenyalOsm x;
            x.destino = Nombre(t, "destination");
            x.ref = Nombre(t, "destination:ref");
            x.calle = Nombre(t, "destination:street");
            // If a role appears more than once, the last member of the right type wins. Members
            // with the right role but another type are passed over.
            for (const osmium::RelationMember& m : r.members()) {
                if (std::strcmp(m.role(), "to") == 0 && m.type() == osmium::item_type::way) x.hasta = m.ref();
                if (std::strcmp(m.role(), "intersection") == 0 && m.type() == osmium::item_type::node)
                    x.cruce = m.ref();
            }
            // An id of 0 stands for "not found". A sign needs the way it leads to, the junction
            // node and at least one text; without any of them it is dropped uncounted.
            if (x.hasta && x.cruce && !(x.destino.empty() && x.ref.empty() && x.calle.empty()))
                datos_.senyales.push_back(std::move(x));
            return;
        }
        if (!t.has_tag("type", "restriction")) return;
        // Only the plain restriction key is read. "only_straight_on" sets solo, "no_left_turn"
        // leaves it unset, and a value with neither prefix drops the relation.
        const char* que = t["restriction"];
        if (!que) return;
        TRestriccionOsm x;
        if (std::strncmp(que, "only_", 5) == 0) x.solo = true;
        else if (std::strncmp(que, "no_", 3) != 0) return;
        // The members are counted because the ids alone can't show a duplicate: with two "from"
        // ways the second overwrites the first, and only desde == 2 tells that the restriction is
        // ambiguous.
        int desde = 0, via = 0, hasta = 0;
        for (const osmium::RelationMember& m : r.members()) {
            if (std::strcmp(m.role(), "from") == 0 && m.type() == osmium::item_type::way) {
                x.desde = m.ref();
                ++desde;
            } else if (std::strcmp(m.role(), "to") == 0 && m.type() == osmium::item_type::way) {
                x.hasta = m.ref();
                ++hasta;
            } else if (std::strcmp(m.role(), "via") == 0) {
                // The via may be a node or a way, and via_via says which. The flag is also raised
                // below for a wrong count of members, so via_via set does not prove that via holds
                // a way's id.
                x.via = m.ref();
                x.via_via = m.type() == osmium::item_type::way;
                ++via;
            }
        }
        // One from way, one to way and one via: anything else is counted as skipped.
        if (desde != 1 || hasta != 1 || via != 1) x.via_via = true;
        // Unusable restrictions are stored too, with via_via set, so that whoever reads the list
        // can count them.
        datos_.restricciones.push_back(x);
    }
    void area(const osmium::Area& a) {
        const osmium::TagList& t = a.tags();
        // Boundary rules are tried for relations only. A closed way tagged as a boundary goes on
        // to the address, point and area rules below.
        if (!a.from_way()) {
            if (const TReglaOsm* r = tabla_.Busca(t, TTipoRegla::Limite)) {
                // Boundaries: their rings as lines, their names as regions.
                for (const osmium::OuterRing& o : a.outer_rings()) {
                    // Each outer ring becomes a line entity of its own. The name is cleared so
                    // that the line carries none; it is kept in the limit record instead.
                    TEntidadOsm e = Entidad(*r, 0, t);
                    e.nombre.clear();
                    e.anillos.push_back(Anillo(o));
                    datos_.entidades.push_back(std::move(e));
                }
                // atoi gives 0 for a text that is no number, and a missing tag is taken as 0 too,
                // so both fail the 2 to 10 test. The ring lines above have been stored by then in
                // any case.
                const char* nivel = t["admin_level"];
                const int n = nivel ? std::atoi(nivel) : 0;
                if (n >= 2 && n <= 10 && t["name"]) {
                    // One record holds all the outer rings of the boundary. The country code is
                    // filled only at level 2 and only from a value of exactly two characters, the
                    // alpha2 key being tried first; Lee uses it to choose the country for default
                    // speed limits.
                    TLimiteOsm l;
                    l.nivel_admin = n;
                    l.nombre = Nombre(t);
                    l.postal = Nombre(t, "postal_code");
                    for (const char* k : {"ISO3166-1:alpha2", "ISO3166-1"})
                        if (l.pais.empty() && n == 2 && t[k] && std::strlen(t[k]) == 2) l.pais = t[k];
                    l.idiomas = Idiomas(t);
                    for (const osmium::OuterRing& o : a.outer_rings()) l.anillos.push_back(Anillo(o));
                    datos_.limites.push_back(std::move(l));
                }
                // The map's region names list its countries; lower levels are the index's areas.
                if (n == 2 && t["name"])
                    datos_.zonas.push_back({n, Nombre(t), Nombre(t, "name:en"), Nombre(t, "name:es")});
                // A relation that matches a boundary rule ends here and gets no address, point or
                // filled area.
                return;
            }
        }
        // An area's address and its point of interest lie at a point inside it.
        if (t["addr:housenumber"] || tabla_.Busca(t, TTipoRegla::Punto)) {
            // All outer rings and all holes are gathered together, so an area of several pieces
            // gets one address point and one point of interest, not one per piece.
            std::vector<TAnilloOsm> exteriores, huecos;
            for (const osmium::OuterRing& o : a.outer_rings()) {
                exteriores.push_back(Anillo(o));
                for (const osmium::InnerRing& i : a.inner_rings(o)) huecos.push_back(Anillo(i));
            }
            if (!exteriores.empty()) {
                const auto [x, y] = Punto_Interior(exteriores, huecos);
                Direccion(t, x, y);
                Poi_Area(t, x, y);
            }
        }
        const TReglaOsm* r = tabla_.Busca(t, TTipoRegla::Area);
        // The counterpart of the early return in way(): a closed way tagged area=yes was left out
        // there, so its line rule is used here when no area rule matches. Without this a
        // pedestrian square would be drawn by neither.
        if (!r && a.from_way() && t.has_tag("area", "yes")) r = tabla_.Busca(t, TTipoRegla::Linea);
        if (!r) return;
        // One entity per outer ring, with anillos[0] the outline and the later rings its holes.
        // Aplana_Contornos_Con_Partes relies on that order. The pieces of a multipolygon all carry
        // the same name and building data.
        for (const osmium::OuterRing& o : a.outer_rings()) {
            TEntidadOsm e = Entidad(*r, 3, t);
            if (t["building"] || t["building:part"]) Edificio(t, e);
            e.anillos.push_back(Anillo(o));
            for (const osmium::InnerRing& i : a.inner_rings(o)) e.anillos.push_back(Anillo(i));
            datos_.entidades.push_back(std::move(e));
        }
    }

  private:
    // A road's sense of travel: 1 along its nodes, -1 against them, 0 both ways. Roundabouts,
    // circular junctions, motorways and their links are one-way unless tagged otherwise.
    static int Sentido(const osmium::TagList& t) {
        // The explicit tag is tested before the road type, so oneway=no on a motorway gives 0. A
        // value not listed here falls through to the type's default: oneway=reversible on a
        // motorway gives 1, which is why Anyade_Via_Ruta catches that value before calling this.
        const char* ow = t["oneway"];
        if (ow && (!std::strcmp(ow, "yes") || !std::strcmp(ow, "1") || !std::strcmp(ow, "true"))) return 1;
        if (ow && (!std::strcmp(ow, "-1") || !std::strcmp(ow, "reverse"))) return -1;
        if (ow && !std::strcmp(ow, "no")) return 0;
        return t.has_tag("junction", "roundabout") || t.has_tag("junction", "circular") ||
                       t.has_tag("highway", "motorway") || t.has_tag("highway", "motorway_link")
                   ? 1
                   : 0;
    }

    // A building's or building part's heights and colours.
    static void Edificio(const osmium::TagList& t, TEntidadOsm& e) {
        // The building:part value wins over building when both are there, and it picks the default
        // storey count. Absent tags come as null, which the height and colour readers accept.
        const char* tipo = t["building:part"] ? t["building:part"] : t["building"];
        const TAlturasEdificioOsm a =
            Alturas_Edificio_Osm(t["height"], t["building:levels"], t["min_height"], t["building:min_level"],
                                 t["roof:shape"], t["roof:height"], t["roof:levels"], tipo);
        e.altura = a.altura, e.altura_base = a.altura_base, e.techo = a.techo;
        e.color = Lee_Color_Osm(t["building:colour"]);
        e.color_techo = Lee_Color_Osm(t["roof:colour"]);
        // Aplana_Contornos_Con_Partes works from these two flags: parts supply the inner points,
        // and buildings that are not parts are the outlines that may be flattened.
        e.edificio = true;
        e.parte = t["building:part"] != nullptr;
    }

    // Every number of addr:housenumber, with its street or place; a number with neither is kept
    // for the summary (or for the interpolation way that names its street).
    void Direccion(const osmium::TagList& t, double lon, double lat, int64_t nodo = 0) {
        // nodo is the node's id, or 0 when the address comes from an area.
        const char* numero = t["addr:housenumber"];
        if (!numero) return;
        // addr:postcode is preferred and postal_code fills in when it is missing or empty. Read
        // once outside the loop, since all numbers of the object share it.
        std::string postal = Nombre(t, "addr:postcode");
        if (postal.empty()) postal = Nombre(t, "postal_code");
        // A list makes one address per number: "12;14a" gives two records, "12" and "14a", with
        // the same position, street and postcode.
        for (const std::string& n : Numeros_Osm(numero)) {
            TDireccionOsm d;
            d.lon = lon, d.lat = lat;
            d.calle = Nombre(t, "addr:street");
            d.numero = Corta_Texto(n);
            d.ciudad = Nombre(t, "addr:city");
            d.postal = postal;
            d.lugar = Nombre(t, "addr:place");
            d.nodo = nodo;
            datos_.direcciones.push_back(std::move(d));
        }
    }

    // An addr:interpolation way with every node located; its numbers are made by the index.
    void Interpolacion(const osmium::Way& w) {
        const char* tipo = w.tags()["addr:interpolation"];
        if (!tipo || w.nodes().size() < 2) return;
        TInterpolacionOsm x;
        // The record is built in a local and pushed only at the end, so a way with one unlocated
        // node leaves nothing behind. Ids and positions stay in step, which lets a node's id be
        // matched with the addresses stored with that id.
        for (const osmium::NodeRef& n : w.nodes()) {
            if (!n.location().valid()) return;
            x.nodos.push_back(n.ref());
            x.posiciones.emplace_back(n.location().lon(), n.location().lat());
        }
        x.tipo = tipo;
        x.calle = Nombre(w.tags(), "addr:street");
        x.ciudad = Nombre(w.tags(), "addr:city");
        x.postal = Nombre(w.tags(), "addr:postcode");
        datos_.interpolaciones.push_back(std::move(x));
    }

    // A named point of interest mapped as an area: a point of its point rule's layer at (x, y).
    void Poi_Area(const osmium::TagList& t, double x, double y) {
        const TReglaOsm* r = tabla_.Busca(t, TTipoRegla::Punto);
        if (!r) return;
        // This point is an extra entity beside the polygon that area() may still add, so it is
        // pushed first and its language names are filed at once, while it is still the last
        // entity.
        TEntidadOsm e = Entidad(*r, 1, t);
        e.anillos.push_back({{x, y}});
        datos_.entidades.push_back(std::move(e));
        Nombres_Idiomas(t);
    }

    // An object's names in other languages (name:xx), each text once and not its own name.
    static std::vector<std::string> Idiomas(const osmium::TagList& t) {
        // Without an own name there is nothing to translate and the list stays empty. With
        // name=Wien, name:de=Wien, name:en=Vienna and name:fr=Vienne the result is Vienna, Vienne.
        std::vector<std::string> r;
        const std::string propio = Nombre(t);
        if (propio.empty()) return r;
        for (const osmium::Tag& tag : t) {
            const char* k = tag.key();
            if (std::strncmp(k, "name:", 5) != 0) continue;
            // Only codes of two or three lowercase letters count as a language: "name:en" passes,
            // while "name:zh-Hant" is too long and "name:e1" holds a digit. The cast keeps islower
            // defined for bytes above 127.
            const size_t largo = std::strlen(k + 5);
            bool idioma = largo >= 2 && largo <= 3;
            for (size_t i = 0; idioma && i < largo; ++i) idioma = std::islower(static_cast<unsigned char>(k[5 + i]));
            // The value is cut before it is compared, as propio was, so two long names that differ
            // only past the cut count as the same.
            const std::string v = Corta_Texto(tag.value());
            if (idioma && !v.empty() && v != propio && std::find(r.begin(), r.end(), v) == r.end()) r.push_back(v);
        }
        return r;
    }
    // The last point's names in other languages.
    void Nombres_Idiomas(const osmium::TagList& t) {
        // Files each name under entidades.size() - 1. The caller must just have pushed the entity
        // the tags belong to: on an empty list the index would wrap around, and after another push
        // it would name the wrong object.
        for (std::string& v : Idiomas(t)) datos_.nombres_idiomas.push_back({datos_.entidades.size() - 1, std::move(v)});
    }

    // A road for the routing network: classes 1 (motorway) to 9 (steps) of the tag table, with
    // who may use it; a way no profile may use is counted and left out.
    void Via_Ruta(const osmium::Way& w, const TReglaOsm& r) {
        const osmium::TagList& t = w.tags();
        // The highway test is needed as well as the class: Acceso compares that tag with strcmp
        // and can't take null.
        if (r.clase < 1 || r.clase > 9 || !t["highway"]) return;
        TViaRutaOsm v;
        v.acceso = Acceso(t);
        if (v.acceso == TAccesoOsm::Nadie) {
            ++datos_.vias_fuera[kSinAcceso];
            return;
        }
        v.clase = r.clase;
        static const char* const kSinAsfaltar[] = {"unpaved", "gravel", "dirt", "ground", "grass", "sand",
                                                   "earth", "mud", "fine_gravel", "compacted", "pebblestone"};
        // The whole value must match, so a list such as "gravel;dirt" leaves the way as paved.
        if (const char* s = t["surface"])
            for (const char* u : kSinAsfaltar)
                if (!std::strcmp(s, u)) v.sin_asfaltar = true;
        // A track is unpaved unless tagged grade1, whatever its surface tag says.
        if (t.has_tag("highway", "track") && !t.has_tag("tracktype", "grade1")) v.sin_asfaltar = true;
        v.rotonda = t.has_tag("junction", "roundabout") || t.has_tag("junction", "circular");
        // The index of the line that way() pushed just before. Ferries have no such line and keep
        // the field's default.
        v.entidad = int32_t(datos_.entidades.size()) - 1;
        Anyade_Via_Ruta(w, v);
    }

    // Ferries carry no drawing of their own; construction and the like are counted as left out.
    void Via_Sin_Regla(const osmium::Way& w) {
        const osmium::TagList& t = w.tags();
        // way() calls this before its own check of the nodes, so the check is repeated here:
        // Anyade_Via_Ruta asks each node for its coordinates and an invalid one would throw.
        if (t.has_tag("route", "ferry")) {
            for (const osmium::NodeRef& n : w.nodes())
                if (!n.location().valid()) return;
            if (w.nodes().size() < 2) return;
            TViaRutaOsm v;
            v.ferry = true;
            // In seconds; 0 when the tag is absent or can't be read.
            v.duracion = float(Lee_Duracion_Osm(t["duration"]));
            // A ferry takes cars only when it says so (one that takes lorries, goods vans or buses
            // takes cars, as Routino reads it); walkers unless it says otherwise.
            int coche = Valor_Acceso(t, {"access", "vehicle", "motor_vehicle", "motorcar"}, 0);
            if (coche == 0 && !t["motorcar"] && !t["motor_vehicle"])
                for (const char* k : {"hgv", "goods", "psv"})
                    if (t.has_tag(k, "yes")) coche = 1;
            // Walkers are allowed by default, so a ferry without access keys ends as A_Pie. With
            // foot=no and no key for vehicles both values are 0 and the ferry is dropped, without
            // being counted.
            const int pie = Valor_Acceso(t, {"access", "foot"}, 1);
            v.acceso = coche == 1 ? TAccesoOsm::Si : coche == 2 ? TAccesoOsm::Destino
                       : pie != 0 ? TAccesoOsm::A_Pie : TAccesoOsm::Nadie;
            if (v.acceso == TAccesoOsm::Nadie) return;
            Anyade_Via_Ruta(w, v);
            return;
        }
        // Ways that are neither ferry nor highway leave no trace here. The construction key counts
        // as well as the value, so a highway that has no rule but carries construction=* falls
        // under works.
        if (const char* h = t["highway"]) {
            if (!std::strcmp(h, "construction") || !std::strcmp(h, "proposed") || t["construction"])
                ++datos_.vias_fuera[kEnObras];
            else
                ++datos_.vias_fuera[kNoCarretera];
        }
    }

    // The last step shared by roads and ferries. The caller has set access, class and drawing, and
    // checked that every node has a valid position. It moves v into the list, so the caller must
    // not use v afterwards.
    void Anyade_Via_Ruta(const osmium::Way& w, TViaRutaOsm& v) {
        const osmium::TagList& t = w.tags();
        v.id = w.id();
        for (const osmium::NodeRef& n : w.nodes()) {
            v.nodos.push_back(n.ref());
            v.posiciones.emplace_back(n.location().lon(), n.location().lat());
        }
        // This lowers the access even where Acceso granted cars, and leaves sentido at its
        // default.
        const char* ow = t["oneway"];
        if (ow && !std::strcmp(ow, "reversible")) {
            // Its sense changes by the hour: no motor vehicle may count on either.
            v.acceso = TAccesoOsm::A_Pie;
        } else {
            v.sentido = Sentido(t);
        }
        // 0 when there is no readable maxspeed. Lee then looks for the limit of the country, once
        // all boundaries are known.
        v.kmh = Lee_Velocidad_Osm(t["maxspeed"]);
        // Maps the road type to the zone name used in speed limits. Lee joins it to the country
        // code: a secondary road in Spain asks for "ES:rural". Types not listed, such as
        // residential, keep the field's default zone.
        static const std::pair<const char*, const char*> kZonas[] = {
            {"motorway", "motorway"}, {"motorway_link", "motorway"}, {"trunk", "trunk"}, {"trunk_link", "trunk"},
            {"primary", "rural"},     {"primary_link", "rural"},     {"secondary", "rural"},
            {"secondary_link", "rural"}, {"tertiary", "rural"},      {"tertiary_link", "rural"},
            {"unclassified", "rural"}};
        // A ferry way may have no highway tag, hence the null test.
        if (const char* h = t["highway"])
            for (const auto& [tipo, zona] : kZonas)
                if (!std::strcmp(h, tipo)) v.zona = zona;
        if (v.ferry) v.kmh_tipo = 20;
        else if (t.has_tag("highway", "living_street")) v.kmh_tipo = 10;
        else if (t.has_tag("highway", "service") &&
                 (t.has_tag("service", "driveway") || t.has_tag("service", "parking_aisle") ||
                  t.has_tag("service", "alley")))
            v.kmh_tipo = 10;
        // Layers below ground become 0 and high ones 3: "-1" gives 0, "2" stays 2, "5" gives 3. A
        // text that is no number counts as 0.
        if (const char* l = t["layer"]) v.nivel = std::clamp(std::atoi(l), 0, 3);
        v.nombre = Nombre(t);
        if (!v.nombre.empty())
            for (std::string& x : Idiomas(t)) {
                // Keyed by the street's name, since a street is usually split into many ways that
                // repeat the same tags; each other name is stored once per street name however
                // many ways bring it.
                std::vector<std::string>& otros = datos_.idiomas_calles[v.nombre];
                if (std::find(otros.begin(), otros.end(), x) == otros.end()) otros.push_back(std::move(x));
            }
        // Needs v.sentido, set above, to know which sense the plain keys belong to, and must run
        // before v is moved away.
        Guia_Via(t, v);
        datos_.vias_ruta.push_back(std::move(v));
    }

    // The signs and lane markings of a way: a key with ":forward" or ":backward" holds for that
    // sense, the plain key for the sense a one-way is driven in (along its nodes on a two-way road).
    void Guia_Via(const osmium::TagList& t, TViaRutaOsm& v) {
        TGuiaViaOsm g;
        bool hay = false;
        // Slot 0 of each pair is the sense along the nodes, slot 1 the one against them. Only a
        // way with sentido -1 puts its plain keys in slot 1.
        const int propio = v.sentido < 0 ? 1 : 0;
        auto lee = [&](const char* clave, std::string(&destino)[2]) {
            const std::string k = clave;
            // The plain key is written first so that the suffixed ones can replace it. On a
            // two-way road, destination=A with destination:backward=B gives A along the nodes and
            // B against them; adding destination:forward=C would turn the A into C.
            destino[propio] = Nombre(t, clave);
            if (const std::string f = Nombre(t, (k + ":forward").c_str()); !f.empty()) destino[0] = f;
            if (const std::string b = Nombre(t, (k + ":backward").c_str()); !b.empty()) destino[1] = b;
            hay = hay || !destino[0].empty() || !destino[1].empty();
        };
        lee("destination", g.destino);
        lee("destination:ref", g.ref);
        lee("destination:street", g.calle);
        lee("destination:symbol", g.simbolo);
        lee("destination:distance", g.distancia);
        lee("turn:lanes", g.carriles);
        lee("destination:lanes", g.destino_carriles);
        // Most of the record would be empty strings for a way without signs, so none is stored and
        // v.guia keeps its default.
        if (!hay) return;
        // The size before the push is the index the new record will have.
        v.guia = int32_t(datos_.guias.size());
        datos_.guias.push_back(std::move(g));
    }

    // An access value: 1 yes, 2 only to reach a destination, 0 no, -1 not an access value
    // (conditional and unknown values leave the more general key in force).
    static int Clase_Valor(const char* v) {
        // The whole value is compared, so "no @ (22:00-06:00)" or "yes;destination" matches
        // nothing in the three lists and yields -1.
        static const char* const kSi[] = {"yes", "permissive", "designated", "official", "public", "true"};
        static const char* const kDestino[] = {"destination", "delivery", "customers", "customer"};
        static const char* const kNo[] = {"no", "private", "agricultural", "forestry", "permit", "residents",
                                          "use_sidepath", "discouraged", "restricted", "military"};
        for (const char* x : kSi)
            if (!std::strcmp(v, x)) return 1;
        for (const char* x : kDestino)
            if (!std::strcmp(v, x)) return 2;
        for (const char* x : kNo)
            if (!std::strcmp(v, x)) return 0;
        return -1;
    }
    // The most particular of the keys that the way tags with an access value, else the default.
    static int Valor_Acceso(const osmium::TagList& t, std::initializer_list<const char*> claves, int defecto) {
        // The keys must be given from general to particular, because each readable value
        // overwrites the one before. With access=private and motorcar=destination the result goes
        // 0, then 2. A value of class -1 changes nothing.
        int r = defecto;
        for (const char* k : claves)
            if (const char* v = t[k])
                if (const int c = Clase_Valor(v); c >= 0) r = c;
        return r;
    }
    // Who may use a highway: each type's defaults for motor vehicles, walkers and cyclists, then
    // the way's own access keys.
    static TAccesoOsm Acceso(const osmium::TagList& t) {
        // The caller guarantees a highway tag; strcmp would not survive a null. A type not named
        // below starts open to cars, walkers and cyclists.
        const char* h = t["highway"];
        int coche = 1, pie = 1, bici = 1;
        if (!std::strcmp(h, "motorway") || !std::strcmp(h, "motorway_link")) {
            pie = bici = 0;
        } else if (!std::strcmp(h, "track")) {
            // Farm and forest tracks: Routino's and OSRM's car profiles leave them to walkers and
            // cyclists; a paved one (grade1) is a road.
            coche = t.has_tag("tracktype", "grade1") ? 1 : 0;
        } else if (!std::strcmp(h, "pedestrian") || !std::strcmp(h, "footway") || !std::strcmp(h, "steps")) {
            coche = bici = 0;
        } else if (!std::strcmp(h, "path") || !std::strcmp(h, "cycleway") || !std::strcmp(h, "bridleway")) {
            coche = 0;
        } else if (!std::strcmp(h, "platform") || !std::strcmp(h, "corridor") || !std::strcmp(h, "raceway")) {
            // Returns before the access keys are read, so no tag on such a way can open it.
            return TAccesoOsm::Nadie;
        }
        coche = Valor_Acceso(t, {"access", "vehicle", "motor_vehicle", "motorcar"}, coche);
        pie = Valor_Acceso(t, {"access", "foot"}, pie);
        bici = Valor_Acceso(t, {"access", "vehicle", "bicycle"}, bici);
        // Cars decide first: Si or Destino says nothing about walkers, and a plain motorway gives
        // Si although pie is 0. Walkers and cyclists are looked at only when cars are shut out.
        if (coche == 1) return TAccesoOsm::Si;
        if (coche == 2) return TAccesoOsm::Destino;
        return pie == 1 || bici == 1 ? TAccesoOsm::A_Pie : TAccesoOsm::Nadie;
    }

    // A node whose barrier closes the road to motor vehicles: bollards and the like always
    // unless they let motor vehicles through; gates and barriers only when they say so.
    void Barrera(const osmium::Node& n) {
        const osmium::TagList& t = n.tags();
        const char* b = t["barrier"];
        if (!b) return;
        static const char* const kCierran[] = {"bollard", "block", "jersey_barrier", "chain", "kissing_gate",
                                               "stile", "turnstile", "full-height_turnstile", "log",
                                               "bus_trap", "fence", "wall"};
        static const char* const kSegunAcceso[] = {"gate", "lift_gate", "swing_gate", "barrier", "sliding_gate",
                                                   "entrance", "yes"};
        // -1 means a barrier kind in neither list, which is ignored even if it has access keys.
        int coche = -1;
        for (const char* x : kCierran)
            if (!std::strcmp(b, x)) coche = 0;
        for (const char* x : kSegunAcceso)
            if (!std::strcmp(b, x)) coche = 1;
        if (coche < 0) return;
        // The kind gives the default and the access keys may change it. A bollard alone gives 0
        // and is stored; with motor_vehicle=yes it gives 1 and is not. A gate alone gives 1; with
        // access=private it gives 0 and is stored, while access=destination gives 2 and leaves the
        // road open.
        coche = Valor_Acceso(t, {"access", "vehicle", "motor_vehicle", "motorcar"}, coche);
        if (coche == 0) datos_.barreras.push_back(n.id());
    }

    // Fills what comes from the rule and the name; the caller adds the rings, and the sense or
    // building data where they apply. The kinds used in this class are 0 for a line, 1 for a point
    // and 3 for an area.
    TEntidadOsm Entidad(const TReglaOsm& r, uint8_t tipo, const osmium::TagList& t) {
        TEntidadOsm e;
        e.capa = r.capa;
        e.tipo = tipo;
        e.clase = r.clase;
        e.nivel = r.nivel;
        e.nombre = Nombre(t);
        return e;
    }
    const TTablaEtiquetas& tabla_;
    TDatosOsm& datos_;
};

// Rings whose edges are filed by bands of latitude, so that the even-odd test of a point looks
// at the edges of its band alone: a country's boundary has many thousands of them.
class TBandasOsm {
  public:
    explicit TBandasOsm(const std::vector<TAnilloOsm>& anillos) {
        for (const TAnilloOsm& r : anillos)
            for (auto [x, y] : r) sur_ = std::min(sur_, y), norte_ = std::max(norte_, y);
        // No rings, or rings without any height, leave the bands empty, and Dentro then answers
        // false for every point.
        if (sur_ >= norte_) return;
        // Boundaries from latitude 36 to 46.24 give bands of 10.24 / 1024 = 0.01 degrees.
        alto_ = (norte_ - sur_) / kBandas;
        bandas_.resize(kBandas);
        for (const TAnilloOsm& r : anillos)
            for (size_t i = 0, j = r.size() - 1; r.size() > 2 && i < r.size(); j = i++) {
                // An edge is filed in every band it touches, so long ones are stored several
                // times. A query reads a single band and so meets each edge once, which the
                // even-odd count depends on.
                const auto [a, b] = std::minmax(r[i].second, r[j].second);
                for (int k = Banda(a); k <= Banda(b); ++k) bandas_[size_t(k)].push_back({r[i], r[j]});
            }
    }
    // An edge that crosses the parallel of y has y between its ends, so it is sure to be filed in
    // the band of y and the answer equals that of a test over all edges.
    bool Dentro(double x, double y) const {
        if (bandas_.empty() || y < sur_ || y > norte_) return false;
        bool d = false;
        // One end strictly above y and the other not: a corner shared by two edges isn't counted
        // twice, and a horizontal edge never passes, so the division has no zero divisor.
        for (const auto& [a, b] : bandas_[size_t(Banda(y))])
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                d = !d;
        return d;
    }

  private:
    static constexpr int kBandas = 1024;
    // The clamp is needed at the northern edge: there the quotient is kBandas, 1024, one past the
    // last band. It also absorbs rounding at both ends.
    int Banda(double y) const { return std::clamp(int((y - sur_) / alto_), 0, kBandas - 1); }
    double sur_ = 1e300, norte_ = -1e300, alto_ = 1;
    std::vector<std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>> bandas_;
};

// A building outline that holds building parts stands flat: its parts draw it in 3D.
void Aplana_Contornos_Con_Partes(TDatosOsm& datos) {
    // The parts' inner points, bucketed by a grid of about a kilometre.
    constexpr double kLado = 0.01;
    std::map<std::pair<int64_t, int64_t>, std::vector<std::pair<double, double>>> partes;
    // floor and not a plain cast, which rounds toward zero: -0.005 degrees must fall in cell -1,
    // while a cast would put it in cell 0 together with +0.005.
    const auto celda = [&](double lon, double lat) {
        return std::pair<int64_t, int64_t>{int64_t(std::floor(lon / kLado)),
                                           int64_t(std::floor(lat / kLado))};
    };
    for (const TEntidadOsm& e : datos.entidades)
        if (e.parte && !e.anillos.empty() && !e.anillos[0].empty()) {
            // One point stands for the whole part, and it is taken from the outer ring alone,
            // holes left out. A point inside is used because a part's corners often lie on the
            // building's own outline, where the inside test is undecided.
            const auto [x, y] = Punto_Interior({e.anillos[0]});
            partes[celda(x, y)].emplace_back(x, y);
        }
    // Without parts no outline changes, and the walk over all entities is spared.
    if (partes.empty()) return;
    for (TEntidadOsm& e : datos.entidades) {
        if (!e.edificio || e.parte || e.anillos.empty() || e.anillos[0].empty()) continue;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (auto [lon, lat] : e.anillos[0])
            x0 = std::min(x0, lon), x1 = std::max(x1, lon), y0 = std::min(y0, lat), y1 = std::max(y1, lat);
        // The cells of the box's south-west and north-east corners bound the search. An outline
        // from longitude 2.004 to 2.013 looks in columns 200 and 201 only.
        const auto a = celda(x0, y0), b = celda(x1, y1);
        bool con_partes = false;
        for (int64_t i = a.first; i <= b.first && !con_partes; ++i)
            for (int64_t j = a.second; j <= b.second && !con_partes; ++j) {
                const auto k = partes.find({i, j});
                if (k == partes.end()) continue;
                // Sharing a cell proves nothing at this size, so each point is tested against the
                // outline itself. One hit is enough and ends all three loops.
                for (auto [x, y] : k->second)
                    if (Dentro_Anillo_Osm(e.anillos[0], x, y)) {
                        con_partes = true;
                        break;
                    }
            }
        // Only the heights go; the entity stays, with its rings, name, colours and flags, and is
        // drawn as a flat area.
        if (con_partes) e.altura = e.altura_base = e.techo = 0;
    }
}

// Reads the input twice, first the relations and then everything, and afterwards derives what
// needs the complete data: extent, country speeds, flat outlines, sea and region names. On failure
// datos may already hold part of the objects, so the caller should not use it.
bool Lee(const osmium::io::File& fichero, const TTablaEtiquetas& tabla, TDatosOsm& datos, std::string& error) {
    try {
        osmium::area::Assembler::config_type config;
        osmium::area::MultipolygonManager<osmium::area::Assembler> mp{config};
        // One decoding thread: the passes wait on the handlers, not on decoding, and every further
        // thread kept its own allocator arena of spent buffers, which only raised the resident peak.
        osmium::thread::Pool hilos{1};
        {
            // The assembler has to know which ways belong to multipolygons before the ways go by,
            // hence a pass over the relations alone. prepare_for_lookup closes that stage and must
            // come before the second pass.
            osmium::io::Reader relaciones{fichero, osmium::osm_entity_bits::relation, hilos};
            osmium::apply(relaciones, mp);
            relaciones.close();
            mp.prepare_for_lookup();
        }
        using Indice = osmium::index::map::SparseMemArray<osmium::unsigned_object_id_type, osmium::Location>;
        Indice indice;
        osmium::handler::NodeLocationsForWays<Indice> posiciones{indice};
        // An extract often lacks some nodes of the ways at its border. By default the handler
        // throws for them; with this they stay without a position and way() counts the way as
        // incomplete.
        posiciones.ignore_errors();
        TFiltroPosiciones filtro(datos);
        TManejador m(tabla, datos);
        osmium::io::Reader lector{fichero, osmium::osm_entity_bits::all, hilos};
        const osmium::io::Header cabecera = lector.header();
        const osmium::Box caja = cabecera.box();
        if (caja.valid()) {
            // West, south, east, north. borde_extracto keeps the header's box as it was written,
            // while caja may be cut back or replaced below.
            datos.caja[0] = caja.bottom_left().lon(), datos.caja[1] = caja.bottom_left().lat();
            datos.caja[2] = caja.top_right().lon(), datos.caja[3] = caja.top_right().lat();
            datos.con_caja = true;
            std::copy(datos.caja, datos.caja + 4, datos.borde_extracto);
            datos.con_borde = true;
        }
        // The order of the handlers matters for each object: the filter blanks bad positions
        // before they are stored, the location handler gives ways their coordinates, then m reads
        // them, and the assembler builds areas from the same located ways. Finished areas come
        // back in buffers and go to the same m.
        osmium::apply(lector, filtro, posiciones, m, mp.handler([&m](osmium::memory::Buffer&& b) { osmium::apply(b, m); }));
        // Closed explicitly because close() reports read errors by throwing, which the destructor
        // can't do.
        lector.close();
        datos.anillos_abiertos = mp.stats().open_rings;
        // The extent of what the map draws and routes. A box in the header stands where it lies
        // within about a level-0 cell (0.01 degrees) of that, as an extract's box does; farther out it
        // is cut back, since a stray node far off stretches the box the extract's tool wrote.
        bool primero = true;
        // In the order of caja: west, south, east, north. The first position sets all four;
        // starting from the zeros would stretch the extent to the point (0, 0).
        double f[4] = {0, 0, 0, 0};
        for (const TEntidadOsm& e : datos.entidades)
            for (const TAnilloOsm& a : e.anillos)
                for (auto [lon, lat] : a) {
                    if (primero) {
                        f[0] = f[2] = lon, f[1] = f[3] = lat;
                        primero = false;
                    }
                    f[0] = std::min(f[0], lon), f[2] = std::max(f[2], lon);
                    f[1] = std::min(f[1], lat), f[3] = std::max(f[3], lat);
                }
        if (primero) {
            // Nothing drawn: the header's box, when there is one, as before.
        } else if (!datos.con_caja || f[2] < datos.caja[0] || f[0] > datos.caja[2] || f[3] < datos.caja[1] ||
                   f[1] > datos.caja[3]) {
            // Either there is no box in the header or it doesn't touch anything drawn, so the
            // drawn extent replaces it whole.
            std::copy(f, f + 4, datos.caja);
            datos.con_caja = true;
        } else {
            constexpr double kMargen = 0.01;
            // The box can only shrink here. With the drawing starting at longitude 1.50, a
            // header's west side of -10 becomes 1.49, while one of 1.495 stays.
            datos.caja[0] = std::max(datos.caja[0], f[0] - kMargen), datos.caja[1] = std::max(datos.caja[1], f[1] - kMargen);
            datos.caja[2] = std::min(datos.caja[2], f[2] + kMargen), datos.caja[3] = std::min(datos.caja[3], f[3] + kMargen);
        }
        // A road without maxspeed takes its country's limit for its type where that is below the
        // type's speed: the country whose boundary holds its first point.
        std::vector<std::pair<const TLimiteOsm*, TBandasOsm>> paises;
        // The bands are built once per country and reused for all roads. The pointers lead into
        // datos.limites, which must not grow while paises is in use.
        for (const TLimiteOsm& l : datos.limites)
            if (!l.pais.empty()) paises.emplace_back(&l, TBandasOsm(l.anillos));
        for (TViaRutaOsm& v : datos.vias_ruta) {
            // A tagged limit stands. Only the first point is tested, so a way that crosses a
            // frontier takes the limit of the country it starts in, and the first country that
            // holds the point wins.
            if (v.kmh > 0 || v.posiciones.empty()) continue;
            for (const auto& [l, bandas] : paises)
                if (bandas.Dentro(v.posiciones[0].first, v.posiciones[0].second)) {
                    // Builds a text such as "DE:rural", which the same reader turns into 100. A
                    // road whose zone is empty asks for "DE:" and gets 0, no limit.
                    v.kmh_pais = Lee_Velocidad_Osm((l->pais + ":" + v.zona).c_str());
                    break;
                }
        }

        // Has to wait for the end of the reading, because a part may come after its outline in the
        // data.
        Aplana_Contornos_Con_Partes(datos);
        // The sea within the extent, drawn under everything else.
        for (TEntidadOsm& e : Mar_Osm(datos.costas, datos.caja)) datos.entidades.push_back(std::move(e));
        // A country the extract leaves open is still a region of the map where its centre is a place
        // the extract holds.
        for (const TCentroPaisOsm& c : datos.centros_pais)
            if (std::any_of(datos.lugares.begin(), datos.lugares.end(), [&](const TLugarOsm& l) { return l.id == c.centro; }))
                datos.zonas.push_back({2, c.nombre, c.en, c.es});
        // Region names by level then name, each once.
        std::stable_sort(datos.zonas.begin(), datos.zonas.end(), [](const TZonaOsm& a, const TZonaOsm& b) {
            return a.nivel_admin != b.nivel_admin ? a.nivel_admin < b.nivel_admin : a.nombre < b.nombre;
        });
        // The list is sorted by level, so of several regions with the same name the one with the
        // lowest level number survives, whatever level the others have.
        std::set<std::string> vistos;
        std::vector<TZonaOsm> unicas;
        for (const TZonaOsm& z : datos.zonas)
            if (vistos.insert(z.nombre).second) unicas.push_back(z);
        datos.zonas = std::move(unicas);
        return true;
    } catch (const std::exception& e) {
        // Exceptions from libosmium, such as a broken file or an error on closing, end here and
        // become the caller's text.
        error = e.what();
        return false;
    }
}

}  // namespace

// Gives seconds for either form of the tag, ISO style "PT1H30M" or clock style "1:30"; both of
// these give 5400. 0 means absent or unreadable, so a true zero can't be told from a failure.
double Lee_Duracion_Osm(const char* texto) {
    if (!texto) return 0;
    const std::string v(texto);
    if (v.size() > 2 && v[0] == 'P' && v[1] == 'T') {
        double s = 0;
        size_t i = 2;
        bool alguno = false;
        while (i < v.size()) {
            size_t j = i;
            while (j < v.size() && (std::isdigit(static_cast<unsigned char>(v[j])) || v[j] == '.')) ++j;
            // Each number needs at least one character, at most nine, and a unit letter after it:
            // "PT30" ends without a letter and gives 0. Days and other units are refused as well,
            // rather than returning a partial sum.
            if (j == i || j >= v.size() || j - i > 9) return 0;
            const double n = std::atof(v.substr(i, j - i).c_str());
            if (v[j] == 'H')
                s += n * 3600;
            else if (v[j] == 'M')
                s += n * 60;
            else if (v[j] == 'S')
                s += n;
            else
                return 0;
            alguno = true;
            i = j + 1;
        }
        return alguno ? s : 0;
    }
    // Up to three fields of digits joined by ':': the last minutes (or seconds after two colons).
    int campos[3] = {0, 0, 0}, n = 0;
    size_t i = 0;
    // The <= lets a last empty field be seen: for "1:" the second round starts at the end of the
    // text, finds j == i and returns 0. An empty text ends the same way.
    while (i <= v.size()) {
        size_t j = v.find(':', i);
        if (j == std::string::npos) j = v.size();
        // Refuses a fourth field before it could be written past campos, an empty field, and one
        // longer than four digits, which keeps atoi far from overflow.
        if (n == 3 || j == i || j - i > 4) return 0;
        for (size_t k = i; k < j; ++k)
            if (!std::isdigit(static_cast<unsigned char>(v[k]))) return 0;
        campos[n++] = std::atoi(v.substr(i, j - i).c_str());
        i = j + 1;
    }
    // A lone number is minutes: "45" gives 2700 seconds, "1:30" 5400 and "1:30:15" 5415.
    if (n == 1) return campos[0] * 60.0;
    if (n == 2) return campos[0] * 3600.0 + campos[1] * 60.0;
    return campos[0] * 3600.0 + campos[1] * 60.0 + campos[2];
}

// Gives km/h, with 0 for no or unreadable text. It serves both the maxspeed tag and the texts Lee
// composes from country and zone. "none" becomes a finite 130.
int Lee_Velocidad_Osm(const char* texto) {
    if (!texto) return 0;
    const std::string v(texto);
    if (v == "walk") return 5;
    if (v == "none") return 130;
    if (v.size() > 3 && std::isupper(static_cast<unsigned char>(v[0])) &&
        std::isupper(static_cast<unsigned char>(v[1])) && v[2] == ':') {
        // A country's zone: the limit its law sets where no sign says otherwise.
        const std::string pais = v.substr(0, 2), zona = v.substr(3);
        struct TZona {
            const char* pais;  // "" any country
            const char* zona;
            int kmh;
        };
        // The first row that fits wins, so the rows of a country must stand before those with an
        // empty country. "ES:motorway" meets its own row and gives 120; a country without a
        // motorway row falls to the general 130.
        static const TZona kZonas[] = {
            {"DE", "rural", 100}, {"AT", "rural", 100}, {"FR", "rural", 80},   {"IT", "rural", 90},
            {"ES", "rural", 90},  {"PT", "rural", 90},  {"CH", "rural", 80},   {"BE", "rural", 90},
            {"NL", "rural", 80},  {"GB", "nsl_single", 96}, {"GB", "nsl_dual", 112}, {"GB", "motorway", 112},
            {"DE", "motorway", 130}, {"ES", "motorway", 120}, {"CH", "motorway", 120}, {"BE", "motorway", 120},
            {"NL", "motorway", 100}, {"FR", "living_street", 20}, {"ES", "living_street", 20},
            {"", "urban", 50},    {"", "rural", 90},    {"", "motorway", 130}, {"", "trunk", 110},
            {"", "living_street", 10}, {"", "walk", 5}, {"", "bicycle_road", 30}, {"", "school", 30},
        };
        for (const TZona& z : kZonas)
            if ((!*z.pais || pais == z.pais) && zona == z.zona) return z.kmh;
        // "DE:zone30", "DE:zone:30": the number of the zone.
        if (zona.rfind("zone", 0) == 0) return Lee_Velocidad_Osm(zona.substr(zona[4] == ':' ? 5 : 4).c_str());
        // A zone name in neither form has no known limit; the text is not tried as a number.
        return 0;
    }
    // A number, its decimals dropped, then an optional unit; read without the locale.
    size_t i = 0;
    // The digits stop once k reaches 1000, so k stays below 10000 and can't overflow. Digits left
    // over are then taken as a unit and make the text unreadable.
    int k = 0;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && k < 1000) k = k * 10 + (v[i++] - '0');
    // Texts that don't start with a digit, such as "signals", give 0.
    if (i == 0) return 0;
    if (i < v.size() && v[i] == '.')
        for (++i; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]));) ++i;
    while (i < v.size() && v[i] == ' ') ++i;
    const std::string unidad = v.substr(i);
    double kmh = k;
    // "30 mph" is 48.28 and gives 48; "50 mph" is 80.47 and gives 80. The rounding comes last, at
    // the return.
    if (unidad == "mph") kmh = k * 1.609344;
    else if (unidad == "knots") kmh = k * 1.852;
    else if (!unidad.empty() && unidad != "km/h" && unidad != "kmh") return 0;
    // A speed of 0 or of 400 and more is taken as no limit at all.
    return kmh > 0 && kmh < 400 ? int(std::lround(kmh)) : 0;
}

// The storey count for a building that has neither height nor levels. No type, building=yes and
// any type outside the table give 3.
int Plantas_Tipo_Osm(const char* tipo) {
    if (!tipo) return 3;
    static const std::pair<const char*, int> kPlantas[] = {
        {"garage", 1},      {"garages", 1},        {"shed", 1},
        {"hut", 1},         {"kiosk", 1},          {"carport", 1},
        {"cabin", 1},       {"roof", 1},           {"toilets", 1},
        {"service", 1},     {"greenhouse", 1},     {"bunker", 1},
        {"container", 1},   {"shelter", 1},        {"transformer_tower", 1},
        {"house", 2},       {"detached", 2},       {"semidetached_house", 2},
        {"terrace", 2},     {"bungalow", 2},       {"farm", 2},
        {"barn", 2},        {"farm_auxiliary", 1}, {"static_caravan", 1},
        {"industrial", 2},  {"warehouse", 2},      {"retail", 2},
        {"supermarket", 2}, {"church", 3},         {"chapel", 2},
        {"apartments", 5},  {"residential", 4},    {"hotel", 5},
        {"office", 5},      {"commercial", 4},     {"hospital", 4},
        {"university", 4},  {"school", 3},         {"public", 3},
        {"civic", 3},       {"government", 4},     {"train_station", 2},
        {"stadium", 3},     {"cathedral", 6}};
    for (const auto& [t, n] : kPlantas)
        if (!std::strcmp(tipo, t)) return n;
    return 3;
}

TAlturasEdificioOsm Alturas_Edificio_Osm(const char* height, const char* levels, const char* min_height,
                                         const char* min_level, const char* roof_shape,
                                         const char* roof_height, const char* roof_levels, const char* tipo) {
    // All heights are metres above the ground: altura is where the walls end, altura_base where
    // they start, and techo the height of the roof on top of altura. v may be reused between the
    // readings because Lee_Altura_Osm writes it only when it succeeds.
    constexpr double kMetrosPlanta = 3.0;
    TAlturasEdificioOsm a;
    double v = 0;
    const bool plano = !roof_shape || !std::strcmp(roof_shape, "flat");
    double techo = 0;
    // Metres first, then roof levels at 3 m each, then one storey for a shaped roof without
    // figures. The last branch needs the shape, the first two don't.
    if (Lee_Altura_Osm(roof_height, v))
        techo = v;
    else if (Lee_Altura_Osm(roof_levels, v))
        techo = v * kMetrosPlanta;
    else if (!plano)
        techo = kMetrosPlanta;
    // A flat or unstated roof shape overrides any roof height read above.
    if (plano) techo = 0;
    if (Lee_Altura_Osm(min_height, v))
        a.altura_base = v;
    else if (Lee_Altura_Osm(min_level, v))
        a.altura_base = v * kMetrosPlanta;
    if (Lee_Altura_Osm(height, v)) {
        // The height is the top of the roof.
        techo = std::min(techo, std::max(0.0, v - a.altura_base));
        a.altura = v - techo;
    } else if (Lee_Altura_Osm(levels, v)) {
        // Levels don't include the roof, so it comes on top: 4 levels with a 3 m roof end at 12 +
        // 3 = 15 m.
        a.altura = v * kMetrosPlanta;
    } else {
        a.altura = Plantas_Tipo_Osm(tipo) * kMetrosPlanta;
        // A guessed height may lie under a tagged base, so at least one storey is kept above it: a
        // default of 9 m with a base at 15 becomes 18.
        a.altura = std::max(a.altura, a.altura_base + kMetrosPlanta);
    }
    // A height of 0 without a roof gives the empty result, base included.
    if (a.altura <= 0 && techo <= 0) return TAlturasEdificioOsm{};
    a.techo = techo;
    return a;
}

// Shared by heights in metres and counts of levels. It writes metros only when it returns true,
// which callers that try several tags in turn depend on.
bool Lee_Altura_Osm(const char* texto, double& metros) {
    if (!texto) return false;
    char* fin = nullptr;
    const double v = std::strtod(texto, &fin);
    // strtod also accepts "inf", "nan" and a leading minus; these are refused here, as is anything
    // above 10000.
    if (fin == texto || !std::isfinite(v) || v < 0 || v > 10000) return false;
    while (*fin == ' ') ++fin;
    // Only an "m" that ends the text is skipped. "12", "12m" and "12 m" are read as 12; "12 ft"
    // leaves characters over and fails instead of passing as metres.
    if (*fin == 'm' && fin[1] == 0) ++fin;
    if (*fin) return false;
    metros = v;
    return true;
}

// Gives 0xRRGGBB, or -1 for absent and unreadable. Black is 0, so callers must test for a negative
// value and not for zero.
int32_t Lee_Color_Osm(const char* texto) {
    if (!texto) return -1;
    std::string c(texto);
    // Lowered first, so "#FFAA00" and "White" are found by the lowercase digits and names below.
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char x) { return char(std::tolower(x)); });
    if (!c.empty() && c[0] == '#') {
        const std::string h = c.substr(1);
        if ((h.size() != 3 && h.size() != 6) || h.find_first_not_of("0123456789abcdef") != std::string::npos)
            return -1;
        // The length and the characters are checked above, so the value is at most 0xFFFFFF and
        // fits. For three digits, "#f80" is read as 0xF80 and expanded below to 0xFF8800.
        const int32_t v = int32_t(std::strtol(h.c_str(), nullptr, 16));
        if (h.size() == 6) return v;
        // #rgb: each digit twice.
        return ((v >> 8) & 0xF) * 0x110000 + ((v >> 4) & 0xF) * 0x1100 + (v & 0xF) * 0x11;
    }
    static const std::pair<const char*, int32_t> kNombres[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000}, {"grey", 0x808080},  {"gray", 0x808080},
        {"silver", 0xC0C0C0}, {"red", 0xFF0000}, {"maroon", 0x800000}, {"brown", 0xA52A2A},
        {"orange", 0xFFA500}, {"yellow", 0xFFFF00}, {"beige", 0xF5F5DC}, {"tan", 0xD2B48C},
        {"green", 0x008000}, {"blue", 0x0000FF}, {"pink", 0xFFC0CB}, {"purple", 0x800080}};
    for (const auto& [n, v] : kNombres)
        if (c == n) return v;
    return -1;
}

std::string Corta_Texto(const std::string& s, size_t n) {
    if (s.size() <= n) return s;
    // n counts bytes, not characters. s[k] is the first byte to be dropped: if it continues a
    // character, the cut moves back to that character's start. "né" takes three bytes, and cut at
    // n = 2 it gives "n".
    size_t k = n;
    // Never inside a UTF-8 sequence: back to the byte that starts a character.
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    return s.substr(0, k);
}

// Splits at ';' and ',' and trims spaces; blank fields vanish. "12; 14,,16 " gives "12", "14" and
// "16". Other characters are kept, so a range "2-6" stays one text.
std::vector<std::string> Numeros_Osm(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i <= texto.size()) {
        size_t j = texto.find_first_of(";,", i);
        if (j == std::string::npos) j = texto.size();
        const size_t a = texto.find_first_not_of(' ', i);
        // For a blank field the next non-space lies at the separator or beyond, or there is none
        // (npos, the largest value), and the test fails. When it holds, j is at least 1, so j - 1
        // below can't wrap.
        if (a < j) {
            const size_t b = texto.find_last_not_of(' ', j - 1);
            r.push_back(texto.substr(a, b - a + 1));
        }
        i = j + 1;
    }
    return r;
}

// Even-odd test along the parallel of y. The edge from the last point back to the first is always
// included, so the ring may repeat its first point or not: a repeated one only adds an edge of no
// length, which never counts.
bool Dentro_Anillo_Osm(const TAnilloOsm& r, double x, double y) {
    if (r.size() < 3) return false;
    bool d = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
        const auto &a = r[i], &b = r[j];
        if ((a.second > y) != (b.second > y) &&
            x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            d = !d;
    }
    return d;
}

namespace {

// Inside at least one outer ring and in none of the holes. The holes have to come second, since
// they only take away.
bool Dentro_Area(const std::vector<TAnilloOsm>& ext, const std::vector<TAnilloOsm>& huecos, double x, double y) {
    bool dentro = false;
    for (const TAnilloOsm& r : ext) dentro = dentro || Dentro_Anillo_Osm(r, x, y);
    for (const TAnilloOsm& r : huecos) dentro = dentro && !Dentro_Anillo_Osm(r, x, y);
    return dentro;
}

}  // namespace

// Tries the centroid of the outer rings, then a point on its parallel, then falls back to a
// corner. The centroid's loop adds no closing edge, so the rings must repeat their first point at
// the end, as libosmium's area rings do.
std::pair<double, double> Punto_Interior(const std::vector<TAnilloOsm>& ext, const std::vector<TAnilloOsm>& huecos) {
    double sx = 0, sy = 0, sa = 0;
    for (const TAnilloOsm& r : ext)
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            // c is twice the signed area of the triangle with the origin, so sa is twice the
            // ring's area and the centroid is the sum over 3 * sa. The unit square gives sa = 2
            // and sx = 3, hence cx = 3 / 6 = 0.5. The ring's direction changes both signs and
            // cancels out.
            const double c = r[i].first * r[i + 1].second - r[i + 1].first * r[i].second;
            sa += c;
            sx += (r[i].first + r[i + 1].first) * c;
            sy += (r[i].second + r[i + 1].second) * c;
        }
    // Guards every later use of ext[0][0], including the last fallback.
    if (ext.empty() || ext[0].empty()) return {0, 0};
    // A degenerate ring: its first point.
    if (std::fabs(sa) <= 0) return ext[0][0];
    const double cx = sx / (3 * sa), cy = sy / (3 * sa);
    // The centroid can fall outside in an L or U shape, or into a hole, hence the test.
    if (Dentro_Area(ext, huecos, cx, cy)) return {cx, cy};
    // Where the parallel through the centroid crosses the rings, the widest stretch inside.
    std::vector<double> cortes;
    for (const std::vector<TAnilloOsm>* l : {&ext, &huecos})
        for (const TAnilloOsm& r : *l)
            for (size_t i = 0, j = r.size() - 1; r.size() > 2 && i < r.size(); j = i++) {
                const auto &a = r[i], &b = r[j];
                if ((a.second > cy) != (b.second > cy))
                    cortes.push_back((b.first - a.first) * (cy - a.second) / (b.second - a.second) + a.first);
            }
    std::sort(cortes.begin(), cortes.end());
    double mejor = -1, px = ext[0][0].first;
    for (size_t i = 1; i < cortes.size(); ++i) {
        // Each stretch is tested at its middle instead of pairing the cuts, because cuts of holes
        // and of several outer rings are mixed. For a U cut at 0, 1, 3 and 4, the stretch 1 to 3
        // is the widest but lies outside; of the two equal ones left the first wins, giving 0.5.
        const double m = (cortes[i - 1] + cortes[i]) / 2;
        if (cortes[i] - cortes[i - 1] > mejor && Dentro_Area(ext, huecos, m, cy)) mejor = cortes[i] - cortes[i - 1], px = m;
    }
    return mejor > 0 ? std::pair<double, double>{px, cy} : ext[0][0];
}

bool TTablaEtiquetas::Lee_Texto(const std::string& texto, std::string& error) {
    // Earlier rules are dropped even if the text then fails. After an error the table holds the
    // rules read before the bad line.
    reglas.clear();
    std::istringstream in(texto);
    std::string linea;
    int n = 0;
    while (std::getline(in, linea)) {
        ++n;
        // Only an empty line or a '#' in the first column is skipped; a line of spaces alone fails
        // below as a faulty one.
        if (linea.empty() || linea[0] == '#') continue;
        std::istringstream w(linea);
        std::string kv, tipo;
        TReglaOsm r;
        // Five fields separated by blanks: key=value, layer, kind, class, level. Anything after
        // the fifth is not looked at.
        if (!(w >> kv >> r.capa >> tipo >> r.clase >> r.nivel)) {
            error = "tag table line " + std::to_string(n) + ": " + linea;
            return false;
        }
        // Splits at the first '=', so a value may hold another one. Both sides must be non-empty,
        // the layer within 0 to 16383 and the level within 0 to 2; the class is not checked here.
        const size_t igual = kv.find('=');
        if (igual == std::string::npos || igual == 0 || igual + 1 == kv.size() || r.capa < 0 || r.capa > 16383 ||
            r.nivel < 0 || r.nivel > 2) {
            error = "tag table line " + std::to_string(n) + ": " + linea;
            return false;
        }
        r.clave = kv.substr(0, igual);
        r.valor = kv.substr(igual + 1);
        if (tipo == "line")
            r.tipo = TTipoRegla::Linea;
        else if (tipo == "area")
            r.tipo = TTipoRegla::Area;
        else if (tipo == "point")
            r.tipo = TTipoRegla::Punto;
        else if (tipo == "boundary")
            r.tipo = TTipoRegla::Limite;
        else {
            error = "tag table line " + std::to_string(n) + ": unknown kind " + tipo;
            return false;
        }
        // The rules keep the order of the text.
        reglas.push_back(r);
    }
    return true;
}

const TTablaEtiquetas& TTablaEtiquetas::Defecto() {
    // Built at the first call and shared from then on; C++ makes the setup of a local static
    // happen once even with several threads.
    static const TTablaEtiquetas t = [] {
        TTablaEtiquetas r;
        std::string e;
        r.Lee_Texto(kTablaDefecto, e);
        return r;
    }();
    return t;
}

bool Lee_Osm_Fichero(const std::string& f, const TTablaEtiquetas& tabla, TDatosOsm& datos, std::string& error) {
    try {
        // The File object is made before Lee's own try block is entered, and its constructor may
        // throw, for instance on a file name whose format it can't tell. That is why there is a
        // second catch here.
        return Lee(osmium::io::File{f}, tabla, datos, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool Lee_Osm_Memoria(const char* bytes, size_t n, const TTablaEtiquetas& tabla, TDatosOsm& datos,
                     std::string& error) {
    size_t i = 0;
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t')) ++i;
    // The format is told from the first byte that isn't white space: '<' means XML, anything else,
    // empty input included, is taken as PBF. The bytes must not be compressed from outside, since
    // neither name announces it.
    const char* formato = (i < n && bytes[i] == '<') ? "osm" : "pbf";
    try {
        // Lee opens this input twice, once per pass, so the bytes must stay in place and unchanged
        // until it returns.
        return Lee(osmium::io::File{bytes, n, formato}, tabla, datos, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

namespace {
#include "tools/osm2map/tabla_defecto.inc"
}  // namespace
