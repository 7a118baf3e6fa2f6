// The OpenStreetMap map writer: an extract (PBF or XML, read through libosmium) mapped by the tag
// table to lines, areas and points with their layer, road class and name, and the region names of
// its administrative boundaries; then written as a three-level fast vector map.
#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One rule of the tag table.
enum class TTipoRegla : uint8_t { Linea, Area, Punto, Limite };
struct TReglaOsm {
    std::string clave, valor;  // valor "*": any
    int32_t capa = 0;
    TTipoRegla tipo = TTipoRegla::Linea;
    int32_t clase = 0;  // road class, 0 for no road
    int32_t nivel = 0;  // coarsest level that keeps it
};

class TTablaEtiquetas {
  public:
    // The table's text (tools/osm2map/tags.txt); false with the line that is wrong.
    bool Lee_Texto(const std::string& texto, std::string& error);
    // The built-in table.
    static const TTablaEtiquetas& Defecto();
    // The first rule of that kind whose key and value the tags hold; null for none.
    template <class Tags>
    const TReglaOsm* Busca(const Tags& tags, TTipoRegla tipo) const {
        for (const TReglaOsm& r : reglas)
            if (r.tipo == tipo)
                if (const char* v = tags[r.clave.c_str()])
                    if (r.valor == "*" || r.valor == v) return &r;
        return nullptr;
    }
    std::vector<TReglaOsm> reglas;
};

using TAnilloOsm = std::vector<std::pair<double, double>>;  // lon, lat

// A feature as the table maps it; an area's first ring is its outer ring, the others its holes.
struct TEntidadOsm {
    int32_t capa = 0;
    uint8_t tipo = 0;  // 0 line, 1 point, 3 area
    int32_t clase = 0;
    int32_t nivel = 0;
    std::vector<TAnilloOsm> anillos;
    std::string nombre;
    int sentido = 0;     // roads: 1 one-way along the points, -1 against them
    bool tunel = false;  // lines: tunnel=* other than "no"
    // Buildings and building parts: the walls' top and base above the ground in metres (0: not
    // raised), building:colour as 0xRRGGBB (-1: none); a roof other than flat rises techo metres
    // over the walls to its top in roof:colour (-1: the building's). An outline whose parts
    // describe it stands flat under them.
    double altura = 0, altura_base = 0, techo = 0;
    int32_t color = -1, color_techo = -1;
    bool edificio = false, parte = false;
};

// A building's or building part's walls (top and base) and roof height in metres from its
// height, min_height, building:levels, building:min_level, roof:shape, roof:height and
// roof:levels (3 m a level); the walls of a building with neither height nor levels take the
// levels its type (the building or building:part value) usually has, as 3D renderers do. A
// height holds the roof; levels do not. A roof other than flat without its height takes a level.
struct TAlturasEdificioOsm {
    double altura = 0, altura_base = 0, techo = 0;
};
// The usual levels of a building type.
int Plantas_Tipo_Osm(const char* tipo);
TAlturasEdificioOsm Alturas_Edificio_Osm(const char* height, const char* levels, const char* min_height,
                                         const char* min_level, const char* roof_shape,
                                         const char* roof_height, const char* roof_levels, const char* tipo);

// A height in metres: "12", "12.5", "12 m"; false for anything else (feet, words).
bool Lee_Altura_Osm(const char* texto, double& metros);
// A colour: "#rgb", "#rrggbb" or a basic colour name, as 0xRRGGBB; -1 for anything else.
int32_t Lee_Color_Osm(const char* texto);

// A region name of the map: a country's boundary (admin_level 2).
struct TZonaOsm {
    int32_t nivel_admin = 0;
    std::string nombre, en, es;
};

// Who may use a way, by OpenStreetMap's access tags and the highway type's defaults.
enum class TAccesoOsm : uint8_t {
    Si,        // motor vehicles may
    Destino,   // motor vehicles only to reach it (destination, delivery, customers)
    A_Pie,     // only walkers and cyclists
    Nadie      // no profile of the system may
};

// A way the road network carries, with what routing needs of its tags.
struct TViaRutaOsm {
    int64_t id = 0;
    std::vector<int64_t> nodos;
    TAnilloOsm posiciones;
    int32_t clase = 0;        // the tag table's road class, 1 (motorway) to 9 (steps)
    int sentido = 0;          // 0 both ways, 1 forward only, -1 backward only
    bool rotonda = false;
    bool sin_asfaltar = false;  // an unpaved surface or a track
    bool ferry = false;         // route=ferry
    float duracion = 0;         // a ferry's crossing in seconds (its duration tag), 0 when not given
    TAccesoOsm acceso = TAccesoOsm::Si;
    int kmh = 0;              // maxspeed in km/h, 0 when absent or unreadable
    int kmh_tipo = 0;         // without maxspeed: the way type's speed, 0 for its class's
    // Without maxspeed: the limit the law of the way's country sets for its type (its zone,
    // "urban", "rural", "trunk" or "motorway"), which caps the type's speed; 0 for none.
    const char* zona = "urban";
    int kmh_pais = 0;
    int nivel = 0;            // layer, 0 to 3
    std::string nombre;
    int32_t entidad = -1;     // the line that draws it, in entidades
    int32_t guia = -1;        // its signposts and lanes in TDatosOsm::guias, -1 for none
};

// What a way's signs and lane markings say, along its nodes (0) and against them (1): destination,
// destination:ref, destination:street, destination:symbol and destination:distance (the
// manoeuvre onto the way), and turn:lanes and destination:lanes (each junction the way is driven
// into, in that sense). Kept beside the way only when it has any.
struct TGuiaViaOsm {
    std::string destino[2], ref[2], calle[2], simbolo[2], distancia[2], carriles[2], destino_carriles[2];
};

// A destination_sign relation: at the intersection node, the way on (to) is signed to these.
struct TSenyalOsm {
    int64_t cruce = 0, hasta = 0;
    std::string destino, ref, calle;
};
// The signpost of a manoeuvre onto a way, in the signpost painter's compact form: the road
// numbers in boxes (blue on motorways and trunk roads, green elsewhere) with the first
// destination, then every other destination and street on a line of its own. Lists split at ';';
// the painter's separators in a value become blanks. The symbols and distances are lists that go
// with the destinations one for one (destination:symbol, destination:distance): a symbol the
// program has a pictogram for stands before its destination, and a distance follows it ("12 km";
// a bare number is in kilometres, as the tag's default unit); "none" and empty items give none.
std::string Senyal_Osm(const std::string& ref, const std::string& destino, const std::string& calle,
                       bool autopista, const std::string& simbolos = "", const std::string& distancias = "");
// The signs over the lanes (destination:lanes): one signpost a lane, of the destinations of that
// lane split at ';'; empty for an empty value.
std::vector<std::string> Senyales_Carriles_Osm(const std::string& destination_lanes, bool autopista);
// The lane string of a turn:lanes value: one picture letter per turn of a lane (a through, b
// right, c left, d and e slightly, g and h sharply, f back), the lanes divided by '1'; a lane
// without a known turn goes through. Empty for an empty value.
std::string Carriles_Osm(const std::string& turn_lanes);

// Why a way with a highway tag is not part of the road network, for the writer's summary.
enum TMotivoOsm : uint8_t { kSinAcceso, kEnObras, kNoCarretera, kMotivosOsm };

// A maxspeed value in km/h: a number with an optional unit ("50", "30 mph", "10 knots"), "walk",
// "none" or a country-coded zone ("DE:urban", "FR:rural", "GB:motorway"); 0 for anything else.
int Lee_Velocidad_Osm(const char* texto);
// A duration in seconds: "mm", "hh:mm", "hh:mm:ss" or ISO 8601's "PT1H30M"; 0 for anything else.
double Lee_Duracion_Osm(const char* texto);
// A turn restriction relation: from way, via node (or via way), to way.
struct TRestriccionOsm {
    int64_t desde = 0, via = 0, hasta = 0;
    bool solo = false;     // only_*: every other turn from the from way is banned
    bool via_via = false;  // the via member is a way
};

// An address: one house number of addr:housenumber (a list "12;14" gives one each) with
// addr:street, or addr:place where the number belongs to a place and not a street, on a node or an
// area (at a point inside it). nodo: the node's id, 0 for an area.
struct TDireccionOsm {
    double lon = 0, lat = 0;
    std::string calle, numero, ciudad, postal, lugar;
    int64_t nodo = 0;
};

// An addr:interpolation way: its nodes, the numbering (odd, even, all or a step) and the street,
// city and postcode its tags give. Its end nodes carry the numbers.
struct TInterpolacionOsm {
    std::vector<int64_t> nodos;
    TAnilloOsm posiciones;
    std::string tipo, calle, ciudad, postal;
};

// The house numbers of an addr:housenumber text: each item of a list split at ";" and ",".
std::vector<std::string> Numeros_Osm(const std::string& texto);

// Whether (x, y) lies inside the ring (even-odd rule); a ring of fewer than three points holds none.
bool Dentro_Anillo_Osm(const TAnilloOsm& anillo, double x, double y);
// A point inside an area of outer rings and holes: the centroid of the outer rings when it lies
// inside, else the middle of the widest stretch inside along the centroid's parallel.
std::pair<double, double> Punto_Interior(const std::vector<TAnilloOsm>& exteriores,
                                         const std::vector<TAnilloOsm>& huecos = {});

// A natural=coastline way: land lies left of its direction, water right.
struct TCostaOsm {
    std::vector<int64_t> nodos;
    TAnilloOsm posiciones;
};

// The sea's layer: areas the writer closes from the coastline.
constexpr int32_t kCapaMarOsm = 141;

// A ring's area with its sign: above 0 anticlockwise (x east, y north), whether closed or not.
double Area_Anillo_Osm(const TAnilloOsm& anillo);
// The pieces of a line inside the box (west, south, east, north).
std::vector<TAnilloOsm> Recorta_Linea_Osm(const TAnilloOsm& linea, const double caja[4]);
// The sea within the box as areas of the sea layer, closed from the coastline ways as
// OpenStreetMap's coastline processing does: ways joined end to start, closed rings inside the box
// are islands (anticlockwise) or water (clockwise), open coastlines are cut at the box and closed
// along its border clockwise, the water side being right of their direction; a coastline ending
// inside the box is carried straight on to the nearest side. Islands become holes of the sea
// around them; a box with islands and no open coastline is sea all round. No coastline, no sea.
std::vector<TEntidadOsm> Mar_Osm(const std::vector<TCostaOsm>& costas, const double caja[4]);

// A place node (city, town, village, suburb or hamlet) with its name.
struct TLugarOsm {
    double lon = 0, lat = 0;
    std::string nombre, tipo;
    int64_t id = 0;
    std::vector<std::string> idiomas;  // its names in other languages (name:xx)
};

// A country's boundary relation (admin_level 2) and the node it names as its centre.
struct TCentroPaisOsm {
    std::string nombre, en, es;
    int64_t centro = 0;
};

// An administrative boundary assembled as an area: its level (2 to 10), name, postcode and outer
// rings.
struct TLimiteOsm {
    int32_t nivel_admin = 0;
    std::string nombre, postal;
    std::string pais;  // a country's ISO 3166-1 alpha-2 code, as its tags give it

    std::vector<TAnilloOsm> anillos;
    std::vector<std::string> idiomas;  // its names in other languages (name:xx)
};

// Another language's name of a named point (name:xx), for the POI search.
struct TNombreIdiomaOsm {
    size_t entidad = 0;  // in entidades
    std::string nombre;
};

struct TDatosOsm {
    std::vector<TCostaOsm> costas;
    std::vector<TDireccionOsm> direcciones;
    std::vector<TInterpolacionOsm> interpolaciones;
    std::vector<TNombreIdiomaOsm> nombres_idiomas;
    // A named road's names in other languages (name:xx) by its own name, over all its ways.
    std::map<std::string, std::vector<std::string>> idiomas_calles;
    std::vector<TLugarOsm> lugares;
    std::vector<TLimiteOsm> limites;
    std::vector<TCentroPaisOsm> centros_pais;
    std::vector<TViaRutaOsm> vias_ruta;
    std::vector<TGuiaViaOsm> guias;
    std::vector<TSenyalOsm> senyales;
    std::vector<TRestriccionOsm> restricciones;
    uint64_t nodos = 0, vias = 0, relaciones = 0;
    std::vector<TEntidadOsm> entidades;
    std::vector<TZonaOsm> zonas;
    double caja[4] = {0, 0, 0, 0};  // west, south, east, north
    bool con_caja = false;
    // The extract's own bounds, as its header gives them (the box it was cut by).
    double borde_extracto[4] = {0, 0, 0, 0};
    bool con_borde = false;
    // The map's layer set (its network's number, 2 to 63 to route across maps, 0 for none) and the
    // set's revision (the group that the networks routed across share), given by the caller.
    int32_t conjunto_capas = 0, revision_capas = 0;
    // The language file's street-word abbreviations ("Bd=Boulevard;..."), with which addr:street
    // finds its street as the address search does; empty for none.
    std::string abreviaturas;
    int64_t ultima_fecha = 0;  // the newest object's time stamp, seconds
    uint64_t vias_incompletas = 0, anillos_abiertos = 0;
    uint64_t nodos_fuera = 0;  // nodes outside the world's coordinates or at a pole, left out
    // Nodes whose barrier closes the road to motor vehicles (bollards, closed gates).
    std::vector<int64_t> barreras;
    uint64_t vias_fuera[kMotivosOsm] = {};  // highways left out of the network, by reason
};

// Reads and maps an extract in memory; false with libosmium's reason.
bool Lee_Osm_Fichero(const std::string& fichero, const TTablaEtiquetas& tabla, TDatosOsm& datos, std::string& error);
// The same over bytes: "pbf" or "osm" (XML) by the first byte.
bool Lee_Osm_Memoria(const char* bytes, size_t n, const TTablaEtiquetas& tabla, TDatosOsm& datos,
                     std::string& error);

// A text cut to at most n bytes at a UTF-8 character boundary.
std::string Corta_Texto(const std::string& s, size_t n = 255);

struct TResumenOsm2map {
    int niveles = 0, celdas = 0, arcos = 0, direcciones = 0;
    // House numbers: read from the extract (each of a list), made along interpolation ways, and
    // written (each street's numbers once); those left out by reason: no street of that name in
    // the network, no number in the text (or one beyond the format's), no city area in the map;
    // and those that repeat a street's number already written.
    int direcciones_leidas = 0, direcciones_interpoladas = 0;
    int direcciones_sin_calle = 0, direcciones_sin_numero = 0, direcciones_sin_ciudad = 0;
    int direcciones_repetidas = 0;
    int restricciones = 0, restricciones_saltadas = 0;  // applied at a node; skipped (via ways, missing ways)
    int arcos_clase[8] = {};  // the detail network's arcs by network class
    int enlaces = 0;          // border nodes of the detail network, left to link to a neighbour
};

struct TGrafoRed;
// The map's two routing networks from its ways: the detail network of every routable way and the
// coarse one of motorways to secondary roads. Ways split at every node another routable way
// shares and at their ends; arcs carry the way's speed, one-way, class and layer; restrictions
// with a via node clear turn bits there.
// The way piece under a detail arc: the arc's node and entry, and the piece's positions from it.
struct TPiezaRedOsm {
    int32_t nodo = 0, entrada = 0;
    TAnilloOsm posiciones;
};
// A run of a routable way's vertices named by one link id: the road records that draw it carry the
// id, and every arc along it takes the id as its road id. A way is one link unless it comes back
// to a junction it has passed (a loop), where a new link starts, so that the two nodes of an arc
// cut its link's geometry in one place only.
struct TEnlaceOsm {
    int32_t entidad = -1;
    int32_t desde = 0, hasta = 0;  // vertex numbers of the way, inclusive
    uint32_t id = 0;
};
// With a layer set number of 2 or more and the extract's bounds, every network node outside the
// bounds (a way the extract holds whole across its edge reaches there) gets a border arc and a
// link record still to be filled: the router joins it to the node at the same place in the
// network of a neighbouring map of the same layer set revision when both are loaded.
void Construye_Redes_Osm(const TDatosOsm& datos, TGrafoRed& detalle, TGrafoRed& gruesa,
                         TResumenOsm2map& resumen, std::vector<TPiezaRedOsm>* piezas = nullptr,
                         std::vector<TEnlaceOsm>* enlaces = nullptr);

struct TIndiceEscritura;
// The address index of the map from the extract's boundaries, places, named roads, house numbers
// and named points, the numbers placed on the detail network's arcs (the pieces of
// Construye_Redes_Osm). The summary counts the numbers written and those left out.
void Construye_Indice_Osm(const TDatosOsm& datos, const TGrafoRed& detalle, const std::vector<TPiezaRedOsm>& piezas,
                          TIndiceEscritura& indice, TResumenOsm2map& resumen);

// The progress line of a long conversion: "osm2map: PHASE NN%" rewritten in place on standard
// error, only when that is a terminal (a log or a pipe gets none), and ended with a newline.
class TProgresoOsm {
  public:
    // terminal: whether standard error is one (isatty); a false one prints nothing.
    explicit TProgresoOsm(bool terminal) : terminal_(terminal) {}
    ~TProgresoOsm() { Termina(); }
    // hecho of total steps of the phase; prints only when the phase or the whole percent changes.
    void Avanza(const char* fase, int64_t hecho, int64_t total);
    void Termina();

  private:
    bool terminal_ = false;
    std::string fase_;
    int por_ciento_ = -1;
};

// A picture of the ground (an aerial photograph), north up over a box of longitudes and
// latitudes on WGS 84 (as gdalwarp -t_srs EPSG:4326 -te W S E N makes it): the writer cuts it into
// the map's companion raster, one tile of kTeselaSueloOsm pixels a cell, and gives the buildings'
// roofs the places of their points in their cell's tile, so that the 3D view shows the photograph
// on them.
struct TSueloOsm {
    int ancho = 0, alto = 0;
    std::vector<uint8_t> rgb;       // 3 bytes a pixel, the top row first
    double caja[4] = {0, 0, 0, 0};  // west, south, east, north
};
constexpr int kTeselaSueloOsm = 256;
// The largest level of tiles the writer makes, in pixels.
constexpr int64_t kMaxPixelesSueloOsm = int64_t(1) << 26;

// Writes the map; false with the reason. The layer block is the embedded layer file's. With a
// ground picture it also writes the companion raster, the output's name with the extension "rmapf".
bool Escribe_Mapa_Osm(const TDatosOsm& datos, const std::string& nombre, const std::string& salida,
                      TResumenOsm2map& resumen, std::string& error, TProgresoOsm* progreso = nullptr,
                      const TSueloOsm* suelo = nullptr);
// The built-in layer file (data/maps/osm.clay).
const char* Texto_Capas_Osm();

// The POI icon pack the maps embed. A point layer names its icon "osm_pois.zip/NAME.bmp", a member
// of the pack that the map's reader copies into the symbols folder.
constexpr const char* kPaqueteIconosOsm = "osm_pois.zip";
// The pack's members, name and 24-bit BMP bytes, one per layer whose icon lies in the pack, drawn
// in the layer's colour with its category's sign.
std::vector<std::pair<std::string, std::string>> Iconos_Osm();
// The pack as zip bytes, every member dated fecha; made under the temporary file name given, which
// is removed. False with the reason.
bool Paquete_Iconos_Osm(time_t fecha, const std::string& temporal, std::vector<uint8_t>& bytes, std::string& error);
