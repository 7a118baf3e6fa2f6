// What gpsbabel, an independent reader, makes of a GPX file.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The waypoints' names in gpsbabel's order: its CSV output's third field, one line a waypoint.
inline std::vector<std::string> Nombres_Gpsbabel(const std::string& gpx) {
    std::vector<std::string> r;
    const std::string orden =
        "gpsbabel -i gpx -f '" + gpx + "' -x nuketypes,tracks,routes -o csv -F - 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return r;
    char linea[512];
    while (std::fgets(linea, sizeof linea, p)) {
        std::string l = linea;
        const size_t coma = l.find(',', l.find(',') + 1);
        if (coma == std::string::npos) continue;
        std::string n = l.substr(coma + 1);
        n.erase(0, n.find_first_not_of(' '));
        n.erase(n.find_last_not_of("\r\n ") + 1);
        r.push_back(n);
    }
    pclose(p);
    return r;
}
