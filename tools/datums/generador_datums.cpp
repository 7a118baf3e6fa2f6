// Writes the built-in datum file "datumsb.dat" (version 3) from the table in data/datums/.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"

namespace {
// One data line of the table. The zero defaults never reach the output, because a line whose five
// numbers don't all parse ends the program before its row is stored.
struct Fila {
    std::string nombre, alternativos, extra;
    double a = 0, inv_f = 0, dx = 0, dy = 0, dz = 0;
};

// Empty fields are kept, so a line with k tabs gives k + 1 fields: "a\t\tb" gives "a", "" and "b".
// The count check in main relies on this.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> v;
    size_t ini = 0;
    while (true) {
        size_t fin = linea.find('\t', ini);
        v.push_back(linea.substr(ini, fin == std::string::npos ? std::string::npos : fin - ini));
        if (fin == std::string::npos) break;
        ini = fin + 1;
    }
    return v;
}

// The whole field must be a number: "12x" stops at the x and is refused, and an empty field is
// refused because nothing was consumed.
bool Numero(const std::string& t, double& out) {
    char* fin = nullptr;
    out = std::strtod(t.c_str(), &fin);
    return fin && fin != t.c_str() && *fin == 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "use: generador_datums TABLE OUTPUT\n");
        return 2;
    }
    FILE* e = std::fopen(argv[1], "r");
    if (!e) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<Fila> filas;
    char buf[1024];
    int n_linea = 0;
    while (std::fgets(buf, sizeof buf, e)) {
        ++n_linea;
        std::string l(buf);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        auto c = Campos(l);
        Fila f;
        // The size test comes first, so c[4] to c[8] are indexed only when nine fields exist.
        if (c.size() != 9 || !Numero(c[4], f.a) || !Numero(c[5], f.inv_f) || !Numero(c[6], f.dx) ||
            !Numero(c[7], f.dy) || !Numero(c[8], f.dz) || f.inv_f <= 0 || f.a <= 0) {
            std::fprintf(stderr, "%s:%d: bad datum line\n", argv[1], n_linea);
            std::fclose(e);
            return 1;
        }
        f.nombre = c[0];
        // A lone "-" in the table means an empty text.
        f.alternativos = c[1] == "-" ? "" : c[1];
        f.extra = c[2] == "-" ? "" : c[2];
        filas.push_back(f);
    }
    // The table is parsed to its end before the output is opened, so a bad line leaves an existing
    // output file as it was.
    std::fclose(e);
    TFicheroKVX s;
    DString error;
    if (!s.Abre(argv[2], ABRE_ESCRITURA | ABRE_BINARIO, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    s << int32_t{3} << static_cast<int32_t>(filas.size());
    uint32_t codigo = 0;
    for (const Fila& f : filas) {
        // The code is the row's position from 0, not counting blank and comment lines, so
        // inserting a row renumbers those after it. inv_f goes out before a, unlike the order in
        // the table.
        s << f.nombre.c_str() << codigo++ << f.inv_f << f.a << f.dx << f.dy << f.dz << f.alternativos.c_str()
          << f.extra.c_str();
    }
    if (!s.CierraEx(true, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
