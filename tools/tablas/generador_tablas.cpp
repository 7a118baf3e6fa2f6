// Generates the look-ups of the units, the data fields and the commands from their tables (see
// fuente_tabla.h for the row forms):
//
//   generador_tablas SETTINGS_FOLDER OUTPUT_FOLDER
//
// writes unidades_tablas.inc, campos_tablas.inc and comandas_tablas.inc, each a set of switches
// that the including source compiles. A malformed row or an id given twice stops the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tablas/fuente_tabla.h"

namespace {

using tablas::Celdas;
using tablas::Recorta;

std::vector<std::string> g_errores;

struct TFila {
    std::vector<std::string> celdas;
    std::string origen;
};

std::string g_carpeta;

std::vector<TFila> Lee(const std::string& rel, size_t minimo) {
    std::vector<TFila> r;
    std::ifstream f(g_carpeta + "/" + rel, std::ios::binary);
    if (!f) {
        g_errores.push_back(rel + ": cannot read");
        return r;
    }
    std::string l;
    int n = 0;
    while (std::getline(f, l)) {
        ++n;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (Recorta(l).empty() || l[0] == '#') continue;
        TFila fila{Celdas(l), rel + ":" + std::to_string(n)};
        if (fila.celdas.size() < minimo) {
            g_errores.push_back(fila.origen + ": expected " + std::to_string(minimo) + " columns");
            continue;
        }
        r.push_back(fila);
    }
    return r;
}

bool Entero(const std::string& s, int& v) {
    std::string t = Recorta(s);
    if (t.empty() || t.size() > 10) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return false;
    v = std::atoi(t.c_str());
    return true;
}

int Entero_O_Error(const TFila& f, size_t c) {
    int v = 0;
    if (c >= f.celdas.size() || !Entero(f.celdas[c], v))
        g_errores.push_back(f.origen + ": column " + std::to_string(c + 1) + " is not a whole number");
    return v;
}

// A cell "a" or "a-b".
std::vector<int> Rango(const TFila& f, size_t c) {
    std::string t = Recorta(f.celdas[c]);
    size_t g = t.find('-', 1);
    int a = 0, b = 0;
    if (g == std::string::npos ? !Entero(t, a) : !(Entero(t.substr(0, g), a) && Entero(t.substr(g + 1), b))) {
        g_errores.push_back(f.origen + ": bad number or range '" + t + "'");
        return {};
    }
    if (g == std::string::npos) b = a;
    std::vector<int> r;
    for (int i = a; i <= b && b - a < 10000; ++i) r.push_back(i);
    return r;
}

std::string Literal(const std::string& s) {
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", c);
            r += b;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

// The TFuenteTexto initialiser of a source cell.
std::string Fuente(const TFila& f, size_t c) {
    tablas::TFuente fu;
    if (!tablas::Lee_Fuente(f.celdas[c], fu)) {
        g_errores.push_back(f.origen + ": bad text source '" + f.celdas[c] + "'");
        return "{}";
    }
    std::string s1 = "-1", l1 = "0", s2 = "-1", l2 = "0";
    if (!fu.lineas.empty()) {
        s1 = "Seccion_GPS(" + Literal(fu.lineas[0].seccion) + ")";
        l1 = std::to_string(fu.lineas[0].linea);
    }
    if (fu.lineas.size() > 1) {
        s2 = "Seccion_GPS(" + Literal(fu.lineas[1].seccion) + ")";
        l2 = std::to_string(fu.lineas[1].linea);
    }
    std::string fijo = fu.hay_fijo ? Literal(fu.fijo) : (fu.vacia ? "\"\"" : "nullptr");
    return "{" + s1 + ", " + l1 + ", " + s2 + ", " + l2 + ", " + fijo + "}";
}

// One switch case per id, each id once.
struct TCasos {
    explicit TCasos(const char* n) : nombre(n) {}
    std::string nombre;
    std::map<int, std::string> casos;
    void Pon(int id, const std::string& codigo, const TFila& f) {
        if (!casos.emplace(id, codigo).second)
            g_errores.push_back(f.origen + ": " + std::to_string(id) + " is given twice in " + nombre);
    }
};

void Switch_Fuentes(std::ostream& o, const std::string& funcion, const TCasos& c) {
    o << "const TFuenteTexto* " << funcion << "(int id) {\n    switch (id) {\n";
    for (const auto& [id, codigo] : c.casos)
        o << "        case " << id << ": {\n            static constexpr TFuenteTexto f" << codigo
          << ";\n            return &f;\n        }\n";
    o << "        default:\n            return nullptr;\n    }\n}\n\n";
}

void Switch_Enteros(std::ostream& o, const std::string& cabecera, const TCasos& c,
                    const std::string& defecto) {
    o << cabecera << " {\n    switch (id) {\n";
    for (const auto& [id, codigo] : c.casos) o << "        case " << id << ": return " << codigo << ";\n";
    o << "        default: return " << defecto << ";\n    }\n}\n\n";
}

void Lista(std::ostream& o, const std::string& nombre, const TCasos& c) {
    o << "constexpr int " << nombre << "[] = {";
    int i = 0;
    for (const auto& [id, codigo] : c.casos) o << (i++ % 16 ? " " : "\n    ") << id << ",";
    o << "\n};\n\n";
}

const char* kCabecera =
    "// Generated by generador_tablas from the tables beside the sources; do not edit.\n\n";

void Comandas(std::ostream& o) {
    TCasos nombres{"the command names"}, iconos{"the pictures"}, repite{"the repeating commands"},
        abierto{"the commands that keep the menu open"};
    for (const TFila& f : Lee("commands/comandas_nombres.tab", 2))
        nombres.Pon(Entero_O_Error(f, 0), Fuente(f, 1), f);
    for (const TFila& f : Lee("commands/comandas_iconos.tab", 2)) {
        int c = Entero_O_Error(f, 0), p = Entero_O_Error(f, 1);
        std::string codigo = std::to_string(p);
        if (f.celdas.size() > 2) codigo = "estado ? " + std::to_string(Entero_O_Error(f, 2)) + " : " + codigo;
        iconos.Pon(c, codigo, f);
    }
    for (const TFila& f : Lee("commands/comandas_repetitivas.tab", 1))
        for (int c : Rango(f, 0)) repite.Pon(c, "true", f);
    for (const TFila& f : Lee("commands/comandas_no_cierran.tab", 1))
        for (int c : Rango(f, 0)) abierto.Pon(c, "false", f);
    o << kCabecera;
    Switch_Fuentes(o, "Fuente_Nombre_Comanda", nombres);
    Switch_Enteros(o, "int Icono_Tabla_Comanda(int id, bool estado)", iconos, "-1");
    Switch_Enteros(o, "bool Repetitiva_Tabla(int id)", repite, "false");
    Switch_Enteros(o, "bool Cierra_Menu_Tabla(int id)", abierto, "true");
    Lista(o, "kComandasConNombre", nombres);
    Lista(o, "kComandasConIcono", iconos);
}

void Campos(std::ostream& o) {
    TCasos nombres{"the field names"}, abrevs{"the abbreviations"}, mags{"the magnitudes"},
        unidades{"the units"}, igc_campo{"the field of a code"}, igc_codigo{"the code of a field"};
    for (const TFila& f : Lee("fields/campos_nombres.tab", 2))
        nombres.Pon(Entero_O_Error(f, 0), Fuente(f, 1), f);
    for (const TFila& f : Lee("fields/campos_abreviaturas.tab", 2))
        abrevs.Pon(Entero_O_Error(f, 0), Fuente(f, 1), f);
    for (const TFila& f : Lee("fields/campos_magnitudes.tab", 2)) {
        int k = Entero_O_Error(f, 1);
        for (int id : Rango(f, 0)) mags.Pon(id, std::to_string(k), f);
    }
    for (const TFila& f : Lee("fields/campos_unidades.tab", 2))
        unidades.Pon(Entero_O_Error(f, 0), std::to_string(Entero_O_Error(f, 1)), f);
    std::vector<std::pair<std::string, int>> codigos;
    for (const TFila& f : Lee("fields/campos_igc.tab", 3)) {
        std::string c = Recorta(f.celdas[0]);
        int id = Entero_O_Error(f, 1);
        if (c.size() != 3) g_errores.push_back(f.origen + ": a flight-log code has three letters");
        for (const auto& [otro, _] : codigos)
            if (otro == c) g_errores.push_back(f.origen + ": code " + c + " is given twice");
        codigos.push_back({c, id});
        if (Recorta(f.celdas[2]) == "1") igc_codigo.Pon(id, Literal(c), f);
    }
    o << kCabecera;
    Switch_Fuentes(o, "Fuente_Nombre_Tabla", nombres);
    Switch_Fuentes(o, "Fuente_Abreviacion_Tabla", abrevs);
    Switch_Enteros(o, "int Magnitud_Tabla(int id)", mags, "-1");
    Switch_Enteros(o, "int Unidad_Fija_Tabla(int id)", unidades, "-1");
    Switch_Enteros(o, "const char* Codigo_IGC_Tabla(int id)", igc_codigo, "nullptr");
    o << "struct TCodigoIGC {\n    const char* codigo;\n    int campo;\n};\nconstexpr TCodigoIGC "
         "kCodigosIGC[] = {\n";
    for (const auto& [c, id] : codigos) o << "    {" << Literal(c) << ", " << id << "},\n";
    o << "};\n\n";
    Lista(o, "kCamposConNombre", nombres);
    Lista(o, "kCamposConMagnitud", mags);
}

void Unidades(std::ostream& o) {
    // unit, name, factor, decimals, flags, list name, typing order
    TCasos datos{"the units"};
    std::map<int, std::pair<int, std::string>> orden;
    for (const TFila& f : Lee("units/unidades.tab", 7)) {
        int u = Entero_O_Error(f, 0);
        std::string nombre = Recorta(f.celdas[1]), especial = "kEspNormal";
        std::string texto = "\"\"";
        if (nombre == "@gradoC") {
            especial = "kEspGradoC";
        } else if (nombre == "@gradoF") {
            especial = "kEspGradoF";
        } else if (nombre != "-") {
            tablas::TFuente fu;
            if (!tablas::Lee_Fuente(nombre, fu) || (fu.lineas.empty() && !fu.hay_fijo) ||
                (!fu.lineas.empty() && (fu.hay_fijo || fu.lineas.size() > 1))) {
                g_errores.push_back(f.origen +
                                    ": a unit name is a quoted text, a language line, - or a degree unit");
            } else if (fu.lineas.empty()) {
                texto = Literal(fu.fijo);
            } else {
                especial = "kEspLinea";
            }
        }
        std::string fuente = especial == "kEspLinea" ? Fuente(f, 1) : "{}";
        std::string factor = Recorta(f.celdas[2]);
        if (factor == "@escala") {
            factor = "0";
            especial = "kEspEscala";
        } else if (factor.empty() || factor.find_first_not_of("0123456789.e-") != std::string::npos) {
            g_errores.push_back(f.origen + ": bad factor '" + factor + "'");
        }
        int dec = Entero_O_Error(f, 3);
        std::string banderas = Recorta(f.celdas[4]);
        bool inversa = banderas.find("inversa") != std::string::npos;
        int dec_altura = banderas.find("altura0") != std::string::npos ? 0 : dec;
        std::string lista = Recorta(f.celdas[5]);
        std::string texto_lista = texto;
        if (lista != "=") {
            tablas::TFuente fu;
            if (!tablas::Lee_Fuente(lista, fu) || !fu.lineas.empty() || !fu.hay_fijo)
                g_errores.push_back(f.origen + ": the list name is = or a quoted text");
            texto_lista = Literal(fu.fijo);
        }
        int pos = Entero_O_Error(f, 6);
        if (pos > 0 && !orden.emplace(pos, std::make_pair(u, texto_lista)).second)
            g_errores.push_back(f.origen + ": typing position " + std::to_string(pos) + " given twice");
        std::ostringstream c;
        c << "{" << texto << ", " << texto_lista << ", " << factor << ", " << dec << ", " << dec_altura
          << ", " << (inversa ? "true" : "false") << ", " << especial << ", TFuenteTexto" << fuente << "}";
        datos.Pon(u, c.str(), f);
    }
    o << kCabecera;
    o << "const TDatosUnidad* Datos_Unidad(int id) {\n    switch (id) {\n";
    for (const auto& [id, codigo] : datos.casos)
        o << "        case " << id << ": {\n            static constexpr TDatosUnidad d" << codigo
          << ";\n            return &d;\n        }\n";
    o << "        default:\n            return nullptr;\n    }\n}\n\n";
    o << "// The units that can be typed, in the order of the search.\nconstexpr int kOrdenBusca[] = {";
    for (const auto& [p, d] : orden) o << " " << d.first << ",";
    o << " };\n\n";

    // kind, setting key, base, default, marine default, international, igc, offered, flags
    TCasos mags{"the magnitudes"};
    for (const TFila& f : Lee("units/magnitudes.tab", 9)) {
        int m = Entero_O_Error(f, 0);
        // The key names the member of the configuration that holds the setting.
        std::string clave = Recorta(f.celdas[1]);
        std::string miembro = clave == "-" ? "nullptr" : "&TConfig::" + clave;
        clave = clave == "-" ? "nullptr" : Literal(clave);
        std::string marino = Recorta(f.celdas[4]);
        int vm = -1;
        if (marino != "-") vm = Entero_O_Error(f, 4);
        std::string lista = Recorta(f.celdas[7]);
        std::vector<int> unidades;
        if (lista != "-") {
            std::stringstream ss(lista);
            std::string u;
            while (std::getline(ss, u, ',')) {
                int v = 0;
                if (!Entero(u, v) || !datos.casos.count(v))
                    g_errores.push_back(f.origen + ": offered unit '" + u + "' is not in the units table");
                unidades.push_back(v);
            }
        }
        if (unidades.size() > 6) g_errores.push_back(f.origen + ": at most six offered units");
        std::ostringstream c;
        c << "{" << clave << ", " << miembro << ", " << Entero_O_Error(f, 2) << ", " << Entero_O_Error(f, 3)
          << ", " << vm << ", " << Entero_O_Error(f, 5) << ", " << Entero_O_Error(f, 6) << ", "
          << (Recorta(f.celdas[8]).find("texto") != std::string::npos ? "true" : "false") << ", "
          << unidades.size() << ", {";
        for (int u : unidades) c << u << ",";
        c << "}}";
        mags.Pon(m, c.str(), f);
    }
    o << "const TDatosMagnitud* Datos_Magnitud(int id) {\n    switch (id) {\n";
    for (const auto& [id, codigo] : mags.casos)
        o << "        case " << id << ": {\n            static constexpr TDatosMagnitud d" << codigo
          << ";\n            return &d;\n        }\n";
    o << "        default:\n            return nullptr;\n    }\n}\n\n";
    Lista(o, "kUnidadesTabla", datos);
}

bool Escribe(const std::string& ruta, void (*f)(std::ostream&)) {
    std::ostringstream o;
    f(o);
    if (!g_errores.empty()) return false;
    std::string temporal = ruta + ".tmp";
    {
        std::ofstream s(temporal, std::ios::binary | std::ios::trunc);
        s << o.str();
        if (!s) {
            g_errores.push_back("cannot write " + temporal);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporal, ruta, ec);
    if (ec) g_errores.push_back("cannot write " + ruta);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generador_tablas SETTINGS_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    g_carpeta = argv[1];
    std::string out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = Escribe(out + "/comandas_tablas.inc", Comandas) &&
              Escribe(out + "/campos_tablas.inc", Campos) && Escribe(out + "/unidades_tablas.inc", Unidades);
    for (const std::string& e : g_errores) std::fprintf(stderr, "generador_tablas: %s\n", e.c_str());
    return ok ? 0 : 1;
}
