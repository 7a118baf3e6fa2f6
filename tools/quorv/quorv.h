// The inspection command: families of sub-commands that read records from standard input.
#pragma once
#include <string>
#include <vector>

// Runs "quorv coord ..."; the words after the family name. Returns the exit status.
int Familia_Coord(const std::vector<std::string>& args);
// Runs "quorv elem ...": waypoint files dumped and converted.
int Familia_Elem(const std::vector<std::string>& args);
