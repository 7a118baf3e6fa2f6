// The shipped settings pages reach every setting a user chooses: each row of the settings table in
// the sections listed below is either reached by some option of "options.cxml", memory-only, or
// named in the internal list. A section joins the list once its settings are all on the pages.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "settings/config/config.h"

namespace {

// One row of the settings table, cut down to what the check needs. The pointers refer to string
// literals, so rows can be copied freely.
struct Fila {
    const char* seccion;
    const char* clave;
    int marcas;
};

// The table header is a list of QV_AJUSTE calls, so including it inside the braces turns each row
// into one initialiser. The position, member, type and default are dropped by the macro and never
// compiled here; a setting added to the table is therefore checked without touching this test.
const Fila kTabla[] = {
#define QV_AJUSTE(pos, seccion, clave, miembro, tipo, defecto, marcas) {seccion, clave, marcas},
#include "settings/config/config_tabla.h"
#undef QV_AJUSTE
};

using Ajuste = std::pair<std::string, std::string>;

// A row whose section is not named here is not checked for being on a page, so a new section of
// the table stays out of the test until it is added. Names are compared exactly, including case.
const std::set<std::string> kSeccionesRevisadas = {"General", "Files", "Com", "Units", "Coordenadas", "Directorios", "Mapa", "Colores", "Tracks", "Balizas", "DEM", "Fotos", "Video", "Rutas", "Navigation", "Play", "Bitmaps", "Marcas", "Internet", "AutoOpen", "_Default", "GPRS", "Vistas", "3D", "Campos", "TiempoReal", "Graficas", "Windows"};

// Being listed here works in both directions: the setting may be missing from the pages, but it
// must not be on one, and it must still exist in the table. When one of these gets an option, its
// entry has to go.
const std::set<Ajuste> kInternos = {
    {"General", "Path_EXE"},
    {"General", "ActivatedLanguages"},
    {"General", "ExecCommand_at_Start"},
    {"General", "HardwareOSupdate"},
    {"General", "Clave_Cifrado"},
    {"Files", "Recent_Cities"},
    {"Files", "Recent"},
    {"Files", "Recent_Datums"},
    {"Com", "Last_Autodetect_Protocol"},
    {"Com", "Id_bluetooth"},
    {"Com", "Id_bluetooth_uuid"},
    {"Com", "Id_bluetooth_class"},
    {"Com", "Id_bluetooth_port"},
    {"Directorios", "num_temp"},
    {"Directorios", "selec_dir_multifolder"},
    {"Directorios", "HasToDownloadDemoData"},
    {"Directorios", "VersionUpdate"},
    {"Mapa", "Pintar_en_BitmapBase"},
    {"Mapa", "Num_Map_Download"},
    {"Mapa", "LastTime_Scan_forMaps"},
    {"Mapa", "Scan_forMaps_NextTime"},
    {"Colores", "Basic__Colors"},
    {"Tracks", "AppendPreviousTrackTime"},
    {"Rutas", "Simulator_Starts"},
    {"Rutas", "Simulator_Ends"},
    {"AutoOpen", "Tracks"},
    {"AutoOpen", "Marcas"},
    {"AutoOpen", "Mapas"},
    {"GPRS", "GPRS_Last_Time"},
    {"GPRS", "GPRS_Sending_Config_Ok"},
    {"Windows", "Hint_Mode_Enabled"},
    {"Windows", "Hint_Mode_Standard"},
    {"Windows", "Hint_Mode_Coordinates"},
    {"Windows", "Hint_Mode_Bearing"},
    {"Windows", "Hint_Mode_Distance"},
    {"Windows", "Hint_Mode_Altitude"},
    {"Windows", "WindowsMaximizeMode"},
    {"Windows", "WindowsForcedWidth"},
    {"Windows", "WindowsForcedHeight"},
    {"Windows", "WindowsForcedPosX"},
    {"Windows", "WindowsForcedPosY"},
    {"Windows", "WindowsScreenRotation"},
    {"Windows", "WindowsMenus"},
    {"Windows", "Last_Open_Format"},
    {"Windows", "QuorvPocket_Page"},
    {"Windows", "WinPolivalenteVisible"},
    {"Windows", "UIPageMapView"},
    {"Windows", "UIPageArbolDeDatosFilter"},
    {"Windows", "UIWindowBounds"},
    {"Windows", "UIPagePolivalentDataIndex"},
    {"Windows", "UIPageInitialSteps"},
    {"Vistas", "Preferred_3Dmode"},
    {"Vistas", "Map_Scale_Roler"},
    {"Vistas", "Ver_Vista_Lupa"},
    {"Vistas", "View_Tree"},
    {"Vistas", "Ver_Mapa_Miniatura"},
    {"Vistas", "Pos_X_Mapa_Miniatura"},
    {"Vistas", "Pos_Y_Mapa_Miniatura"},
    {"Vistas", "Dock_Miniature"},
    {"Vistas", "Pos_Y_Lupa"},
    {"Vistas", "Pos_X_Lupa"},
    {"3D", "Shading"},
    {"3D", "Fov_Perspective_Angle"},
    {"3D", "Use_3D_Fog"},
    {"Campos", "Fields_List_Basic2"},
    {"Campos", "Fields_List_Adv2"},
    {"Campos", "Graficas"},
    {"Campos", "Campos_Hint_Track"},
    {"Campos", "Campos_Hint_Mapa_p"},
    {"Campos", "TrackList_Land"},
    {"Campos", "TrackList_Vyn"},
    {"Campos", "LegList_Vyn"},
    {"Campos", "LegList_Land"},
    {"Campos", "Campos_Lista_Waypoints"},
    {"Campos", "Fields_Wpts_Rute"},
    // The moving map's counters and odometers: the engine adds to them as it runs, and commands
    // reset them; nobody types them in.
    {"TiempoReal", "Counter_CO2"},
    {"TiempoReal", "Append_Odometro_CO2_parcial"},
    {"TiempoReal", "Append_Odometro_Parcial"},
    {"TiempoReal", "Append_Odometro_Ascenso"},
    {"TiempoReal", "Append_Odometro_Descenso"},
    {"TiempoReal", "Append_Odometro_VelocidadMedia_dist"},
    {"TiempoReal", "Append_Odometro_VelocidadMedia_start"},
    {"TiempoReal", "Append_Altura_Maxima"},
    {"TiempoReal", "Append_Velocidad_Maxima"},
    {"TiempoReal", "Append_Cronometro"},
    {"TiempoReal", "Total_Odometer"},
    {"TiempoReal", "Total_Odometro_B"},
    {"TiempoReal", "Journey_Identifier"},
    // State kept across runs: the last position received and the route being followed.
    {"TiempoReal", "LastGPSPosition"},
    {"TiempoReal", "IsRoutingNow"},
    // The data panels per profile: field lists that the panels themselves edit, as the other field
    // lists of "Campos".
    {"TiempoReal", "Campos_Status_MovingMap_OnOffRoad7"},
    {"TiempoReal", "Campos_Status_MovingMap_OnOffRoadANTPlus7"},
    // A withdrawn setting that nothing reads any more; it keeps its line in older files.
    {"TiempoReal", "Avanzar_DistNext_ANULADO_PASIEMPRE"},
};

// Magnitude number to the key in "Units" that holds its unit. It serves the type 7 options that
// give no section of their own; a magnitude missing from this map fails the test, so a new unit
// choice on the pages needs an entry.
const std::map<int, std::string> kClaveMagnitud = {
    {1, "Unidad_Distancia"},  {2, "Unidad_Alturas"},       {3, "Unidad_Velocidad"}, {4, "Unidad_Vario"},
    {5, "Unidad_Temperatura"}, {7, "Unidad_Aceleracion"}, {8, "Unidad_Anillo"},    {13, "Unidad_Escala_Mapa"},
    {17, "Unidad_Area"},       {23, "Unidad_Energia"},     {46, "Unidad_Profundidad"},
};

// What the special option kinds write, by "extype", since their XML does not have to name it. One
// kind may cover several settings: 42 reaches both TimeZoneID and TimeZoneMinutes. Kinds 281 to
// 284 are absent because their setting depends on "aux" and is worked out in Alcance.
const std::map<int, std::vector<Ajuste>> kAlcanceEspecial = {
    {24, {{"Com", ""}}},
    {25, {{"Com", ""}}},
    {26, {{"Com", ""}}},
    {27, {{"Com", ""}}},
    {29, {{"Coordenadas", "Sistema"}, {"Coordenadas", "DatumDisplay"}}},
    {30, {{"Coordenadas", "DatumDisplay"}}},
    {31, {{"General", "num_idioma"}}},
    {33, {{"TiempoReal", "Nom_Bitmap_MovingMap2"}}},
    {34, {{"Com", ""}, {"Com", "Usa_Altura_Elipsoidal"}}},
    {42, {{"TiempoReal", "TimeZoneID"}, {"TiempoReal", "TimeZoneMinutes"}}},
    {44, {{"Coordenadas", "Datum"}}},
    {45, {{"TiempoReal", "Nom_Bitmap_MovingMapAnim"}}},
    {46, {{"TiempoReal", "TimeZoneAutoSummer"}}},
    {47, {{"Directorios", "Data"}}},
    {51, {{"TiempoReal", "UseStaticNavigation_p"}}},
    {53, {{"Balizas", "Fuente"}}},
    {54, {{"Balizas", "Fuente"}, {"Balizas", "Color"}}},
    {55, {{"Directorios", "IconosBalizas_Combo_2"}}},
    {56, {{"Tracks", "Default_IGC_Name"}}},
    {57, {{"Colores", "Hypsometric_Colors"}}},
    {58, {{"Mapa", "PrimaryProjection"}}},
    {59, {{"TiempoReal", "Nom_3DIcon_MovingMap_Anim"}}},
    {100, {{"Tracks", "Filtro_Categoria_Idioma"}}},
    {101, {{"Tracks", "Filtro_Categoria_Actividad"}}},
    {102, {{"Tracks", "Filtro_Categoria_Dificultad"}}},
    {103, {{"Campos", "Colorear"}}},
};

// Copies into a std::string so that texts compare by content in the sets and stay valid after the
// node's text is gone.
std::string Valor(const TItemXML* n, const char* nombre) {
    return n->Valor_Hijo(nombre).c_str();
}

// What one option stores: its own section and key, the unit setting of its magnitude, or the
// settings its special kind writes.
void Alcance(const TItemXML* o, std::set<Ajuste>& r) {
    const std::string c1 = Valor(o, "c1"), c2 = Valor(o, "c2");
    // An explicit section and key count whatever the kind, so a special option can add both this
    // pair and those of its kind.
    if (!c1.empty()) r.insert({c1, c2});
    const int tipo = o->Valor_Hijo("type").atoi(), extipo = o->Valor_Hijo("extype").atoi();
    // For example, type 7 with mag 2 and no c1 reaches Units/Unidad_Alturas.
    if (tipo == 7 && c1.empty()) {
        auto m = kClaveMagnitud.find(o->Valor_Hijo("mag").atoi());
        // A failed ASSERT leaves only this function, which must return void for that; the caller
        // goes on with the next option, and the test is still marked as failed.
        ASSERT_NE(m, kClaveMagnitud.end()) << Valor(o, "name");
        r.insert({"Units", m->second});
    }
    if (extipo == 0) return;
    // The folder kinds share one rule: aux 2 gives Data, 7 gives Fotos and any other number,
    // including the 0 of a missing aux, gives Maps2.
    if (extipo >= 281 && extipo <= 284) {
        const int aux = o->Valor_Hijo("aux").atoi();
        r.insert({"Directorios", aux == 2 ? "Data" : aux == 7 ? "Fotos" : "Maps2"});
        return;
    }
    auto e = kAlcanceEspecial.find(extipo);
    // A special kind missing from the map adds nothing and is not reported here; it shows up later
    // only if the setting it writes is reached by no other option.
    if (e != kAlcanceEspecial.end()) r.insert(e->second.begin(), e->second.end());
}

TEST(CoberturaPaginas, EveryUserSettingIsReachedByAnOption) {
    const std::string f = std::string(QUORV_DIST) + "/options.cxml";
    TItemXML raiz;
    TParserXML p;
    DString e;
    // Stops the test at once, as an empty tree would report every user setting as unreached.
    ASSERT_TRUE(p.Lee_Fichero(f.c_str(), raiz, &e)) << e.c_str();
    std::set<Ajuste> alcanzados;
    // Depth-first walk with an explicit stack. It holds pointers into the tree, so raiz must stay
    // alive and unchanged until the walk ends. Order does not matter, since the results go into a
    // set.
    std::vector<const TItemXML*> pila{&raiz};
    while (!pila.empty()) {
        const TItemXML* n = pila.back();
        pila.pop_back();
        for (int i = 0; i < n->Num_Hijos(); ++i) {
            const TItemXML* h = n->Hijo(i);
            if (h->nombre == "TConfigManager") pila.push_back(h);
            if (h->nombre == "Property") Alcance(h, alcanzados);
        }
    }
    std::set<Ajuste> tabla;
    for (const Fila& a : kTabla) {
        // Rows without a section are left out altogether, so they cannot back an internal entry
        // either.
        if (*a.seccion == 0) continue;
        // Inserted before the filters below, so that an internal entry is still found in the table
        // when its row is memory-only or its section is not checked.
        tabla.insert({a.seccion, a.clave});
        if (a.marcas & kMarcaMemoria) continue;
        if (!kSeccionesRevisadas.count(a.seccion)) continue;
        const Ajuste k{a.seccion, a.clave};
        if (kInternos.count(k)) {
            // An internal setting on a page means that one of the two is out of date: the list or
            // the page.
            EXPECT_FALSE(alcanzados.count(k)) << a.seccion << "/" << a.clave << " is internal yet on a page";
            continue;
        }
        EXPECT_TRUE(alcanzados.count(k)) << a.seccion << "/" << a.clave << " is on no page";
    }
    // Catches entries left behind when a setting is renamed or removed; otherwise they would
    // silently excuse nothing.
    for (const Ajuste& k : kInternos) EXPECT_TRUE(tabla.count(k)) << k.first << "/" << k.second << " is no setting";
}

}  // namespace
