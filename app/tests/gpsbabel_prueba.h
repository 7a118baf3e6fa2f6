// What gpsbabel, an independent reader, makes of a GPX file.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The fields of one line of gpsbabel's CSV, quotes taken off ("" inside quotes is one quote).
inline std::vector<std::string> Campos_CSV(const std::string& linea) {
    std::vector<std::string> r(1);
    bool entre_comillas = false;
    for (size_t i = 0; i < linea.size(); ++i) {
        const char c = linea[i];
        if (c == '"' && entre_comillas && i + 1 < linea.size() && linea[i + 1] == '"') {
            r.back() += '"';
            ++i;
        } else if (c == '"') {
            entre_comillas = !entre_comillas;
        } else if (c == ',' && !entre_comillas) {
            r.emplace_back();
        } else if (c != '\r' && c != '\n') {
            r.back() += c;
        }
    }
    return r;
}

// The waypoints' names in gpsbabel's order: the Name column of its universal CSV, one line a
// waypoint (its plain CSV gives the description instead when there is one).
inline std::vector<std::string> Nombres_Gpsbabel(const std::string& gpx) {
    std::vector<std::string> r;
    const std::string orden =
        "gpsbabel -i gpx -f '" + gpx + "' -x nuketypes,tracks,routes -o unicsv -F - 2>/dev/null";
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return r;
    char linea[1024];
    int columna = -1;
    while (std::fgets(linea, sizeof linea, p)) {
        const std::vector<std::string> campos = Campos_CSV(linea);
        if (columna < 0) {
            for (size_t i = 0; i < campos.size(); ++i)
                if (campos[i] == "Name") columna = static_cast<int>(i);
            if (columna < 0) break;
            continue;
        }
        if (static_cast<size_t>(columna) < campos.size()) r.push_back(campos[static_cast<size_t>(columna)]);
    }
    pclose(p);
    return r;
}
