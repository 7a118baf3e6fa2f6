// The inspection command: families of sub-commands that read records from standard input.
#pragma once
#include <string>
#include <vector>

// Runs "quorv coord ..."; the words after the family name. Returns the exit status.
int Familia_Coord(const std::vector<std::string>& args);
// Runs "quorv view ll2px|px2ll ..."; positions through a map view and back.
int Familia_View(const std::vector<std::string>& args);
// Runs "quorv nmea ..."; the words after the family name.
int Familia_Nmea(const std::vector<std::string>& args);
// Runs "quorv elem ...": waypoint files dumped and converted.
int Familia_Elem(const std::vector<std::string>& args);
// Runs "quorv track ...": track files read and converted.
int Familia_Track(const std::vector<std::string>& args);
// Runs "quorv map ...": the own raster format as the program reads it.
int Familia_Map(const std::vector<std::string>& args);
// "quorv map info" of a vector map: its own lines around those of the map entry (info_mapa).
int Info_Vectorial(const std::string& fichero, int (*info_mapa)(const std::string&));
// "quorv map cell FILE LEVEL COL ROW [--ll]": one decoded cell.
int Celda_Vectorial(const std::vector<std::string>& args);
// "quorv map near FILE [--links]" and "quorv map pois FILE CATEGORY LAT LON [NAME]".
int Cerca_Vectorial(const std::vector<std::string>& args);
int POIs_Vectorial(const std::vector<std::string>& args);
// "quorv osm2map IN OUT [--name TEXT] [--ground PICTURE W S E N]": an OpenStreetMap extract made a
// vector map, with a ground picture its companion raster.
int Familia_Osm2map(const std::vector<std::string>& args);
// Runs "quorv dem ...": elevation grids, their altitudes, colouring and conversion.
int Familia_Dem(const std::vector<std::string>& args);
// Runs "quorv engine intake ...": an NMEA log through the engine's fleet.
int Familia_Engine(const std::vector<std::string>& args);
// Runs "quorv ui tree|compile|shot ...": a skin's layout as the pages load it.
int Familia_UI(const std::vector<std::string>& args);
// Runs "quorv net info|dump|snap ...": the routing networks of a vector map or a routing section.
int Familia_Net(const std::vector<std::string>& args);
// Runs "quorv route MAPS LAT1 LON1 LAT2 LON2 [options]": the map set's leg search between two positions.
int Familia_Route(const std::vector<std::string>& args);
// Runs "quorv address MAPS TEXT..." and "quorv address MAP --at LAT LON": the address indexes'
// search and reverse geocoding.
int Familia_Address(const std::vector<std::string>& args);
// Datums, projections and language texts, as the program starts them; false when they cannot be
// loaded.
bool Inicia_Mapa();
// Runs "quorv sound ...": voice files decoded, announcement words, the voice pack installed.
int Familia_Sound(const std::vector<std::string>& args);
