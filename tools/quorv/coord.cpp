// quorv coord: conversions of positions between degrees, UTM, projections and datums, distances,
// destinations and the sun's times, each through the geodesy library.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/strings/palabras.h"
#include "geodesy/datums.h"
#include "geodesy/lista_proyecciones.h"
#include "geodesy/mgrs.h"
#include "geodesy/proyeccion_handle.h"
#include "geodesy/proyecciones.h"
#include "geodesy/sun_position.h"
#include "geodesy/tm_utm.h"
#include "settings/lang/idioma_gps.h"
#include "tools/quorv/quorv.h"

namespace {

// One set of options serves all the sub-commands; each reads the ones it needs and ignores the
// rest.
struct Opciones {
    std::vector<std::string> posicionales;
    bool inversa = false;
    // Set by -m unless the next word starts with a digit, which then goes to metodo. A projection
    // definition that starts with a digit must therefore stand before -m, or it is taken as the
    // method.
    bool metros = false;
    bool rejilla = false;
    std::string zona, datum, metodo;
};

// Fails only when -z or -d is the last word. Words that match no option become positional, unknown
// dashed ones included.
bool Lee_Opciones(const std::vector<std::string>& a, size_t desde, Opciones& o) {
    for (size_t i = desde; i < a.size(); ++i) {
        const std::string& s = a[i];
        // Moves i on past the value, so the loop doesn't read it again as an option. The next word
        // is taken as the value even if it looks like an option.
        auto valor = [&](std::string& dst) {
            if (i + 1 >= a.size()) return false;
            dst = a[++i];
            return true;
        };
        if (s == "-i")
            o.inversa = true;
        else if (s == "-g")
            o.rejilla = true;
        else if (s == "-z") {
            if (!valor(o.zona)) return false;
        } else if (s == "-d") {
            if (!valor(o.datum)) return false;
        } else if (s == "-m") {
            // dist: the method number; proj: the metre mode of lat/lon.
            if (i + 1 < a.size() && !a[i + 1].empty() &&
                std::isdigit(static_cast<unsigned char>(a[i + 1][0])))
                o.metodo = a[++i];
            else
                o.metros = true;
        } else
            o.posicionales.push_back(s);
    }
    return true;
}

// A datum by number or by name; -2 when unknown.
int Datum_De(const std::string& t) {
    // No datum given is -1, which the conversions receive as it is; only the datum sub-command
    // refuses it.
    if (t.empty()) return -1;
    char* fin = nullptr;
    long n = std::strtol(t.c_str(), &fin, 10);
    // A text that is a number to its end is looked up as a number only, and anything else as a
    // name. The datum list must be loaded before this runs.
    if (fin && *fin == 0) return ListaDatums().Existe_Datum(static_cast<int>(n)) ? static_cast<int>(n) : -2;
    int k = ListaDatums().Busca_Datum(t.c_str());
    return k >= 0 ? k : -2;
}

// Works in two ways. Without palabras the first word that isn't a number fails the line. With it,
// every word is collected, only the numbers go to v and the result is always true, so the caller
// must check both counts: "31T 430000 4580000" gives three words and two numbers. An empty line
// also succeeds, with v empty.
bool Numeros(const std::string& linea, std::vector<double>& v, std::vector<std::string>* palabras = nullptr) {
    std::istringstream s(linea);
    std::string w;
    v.clear();
    while (s >> w) {
        if (palabras) palabras->push_back(w);
        char* fin = nullptr;
        double d = std::strtod(w.c_str(), &fin);
        if (!fin || *fin != 0) {
            if (!palabras) return false;
            continue;
        }
        v.push_back(d);
    }
    return true;
}

// Callers with a single value pass a dummy 0 for b, as printf ignores arguments beyond the format.
// Text over 127 characters is cut.
std::string Formato(const char* f, double a, double b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Zone text "31T" or "5U": zone number and band letter.
bool Lee_Zona(const std::string& t, int& zona, char& banda) {
    size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // At most two digits, which also keeps atoi far from overflow.
    if (i == 0 || i > 2) return false;
    zona = std::atoi(t.substr(0, i).c_str());
    banda = i < t.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(t[i]))) : 'N';
    // Only one character may follow the digits: "5u" gives 5 and 'U', "31" gives 31 and 'N', while
    // "31TX" and "61T" fail. The outputs may already be written when this returns false.
    return i + 1 >= t.size() && zona >= 1 && zona <= 60 && std::isalpha(static_cast<unsigned char>(banda));
}

using Proceso = bool (*)(const std::string& linea, std::string& salida, std::string& error, void* ctx);

// Writes one line for each line read, errors included and on the same stream, so output line n
// answers input line n. A bad line doesn't stop the loop but makes the final status 1. The ctx
// pointer must be of the type that the given process casts it to.
int Bucle(Proceso p, void* ctx) {
    int estado = 0;
    std::string linea;
    while (std::getline(std::cin, linea)) {
        // Input with CRLF line ends leaves a '\r' that would stick to the last number and make it
        // unreadable.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::string salida, error;
        if (p(linea, salida, error, ctx)) {
            std::printf("%s\n", salida.c_str());
        } else {
            std::printf("error: %s\n", error.c_str());
            estado = 1;
        }
    }
    return estado;
}

// ---- utm ----------------------------------------------------------------------------------------

struct CtxUTM {
    int datum;
    int zona;  // 0: the zone of the longitude
    bool inversa;
};

bool Proceso_UTM(const std::string& linea, std::string& salida, std::string& error, void* c) {
    auto& x = *static_cast<CtxUTM*>(c);
    std::vector<double> v;
    if (!x.inversa) {
        if (!Numeros(linea, v) || v.size() != 2) {
            error = "expected: lon lat";
            return false;
        }
        TPuntoGrados g(v[0], v[1]);
        TPuntoUTM u;
        DString e;
        bool ok;
        if (x.zona) {
            // A forced zone still needs a band letter, so it is worked out from the latitude on a
            // scratch point, with 'C' when that gives none.
            TPuntoUTM b;
            b.Set_Banda_Latitud(g.lat);
            if (!b.banda) b.banda = 'C';
            // The zone goes in as a byte value, not as digits: zone 31 is the byte 31 followed by
            // the letter. There is no ending zero, so this is not a C string.
            char par[2] = {static_cast<char>(x.zona), b.banda};
            ok = Grados_a_TM(g, u, x.datum, x.datum, &e, par);
        } else {
            ok = Grados_a_TM(g, u, x.datum, x.datum, &e, nullptr);
        }
        if (!ok) {
            error = e.IsEmpty() ? "conversion failed" : e.c_str();
            return false;
        }
        salida = u.Zona_a_String().c_str();
        salida += Formato(" %.3f %.3f", u.x, u.y);
        return true;
    }
    std::vector<std::string> w;
    Numeros(linea, v, &w);
    int zona;
    char banda;
    // The word count is tested first, so w[0] exists when Lee_Zona reads it, and zona and banda
    // are used only after it succeeds.
    if (w.size() != 3 || v.size() != 2 || !Lee_Zona(w[0], zona, banda)) {
        error = "expected: zone easting northing";
        return false;
    }
    TPuntoUTM u;
    u.zona = static_cast<int8_t>(zona);
    u.banda = banda;
    u.x = v[0];
    u.y = v[1];
    TPuntoGrados g;
    DString e;
    if (!TM_a_Grados(u, g, x.datum, x.datum, &e)) {
        error = e.c_str();
        return false;
    }
    salida = Formato("%.9f %.9f", g.lon, g.lat);
    return true;
}

// ---- proj ---------------------------------------------------------------------------------------

struct CtxProj {
    // Borrowed from Familia_Coord, where the projection outlives the loop over the input.
    TProyeccion* p;
    int datum;
    bool inversa;
    bool rejilla;
};

bool Proceso_Proj(const std::string& linea, std::string& salida, std::string& error, void* c) {
    auto& x = *static_cast<CtxProj*>(c);
    TProyeccionVirtual* pv = x.p->Get_Proyeccion();
    const TUnidadesProy& u = pv->unidades;
    std::vector<double> v;
    std::vector<std::string> w;
    TPuntoProyZona zona;
    if (x.rejilla && x.inversa) {
        // The grid form: the zone text, then x and y inside it.
        Numeros(linea, v, &w);
        if (w.size() != 3 || v.size() < 2) {
            error = "expected: zone x y";
            return false;
        }
        zona.zona = w[0].c_str();
        // Counted from the end because the zone may itself be a number: "31 500 600" puts three
        // values in v and "31T 500 600" two, and x and y are the last two in both.
        zona.x = v[v.size() - 2];
        zona.y = v[v.size() - 1];
        zona.z = 0;
        zona.norte = 1;
    } else if (!Numeros(linea, v) || v.size() < 2 || v.size() > 3) {
        error = x.inversa ? "expected: x y [z]" : "expected: lon lat [height]";
        return false;
    }
    // The grid form has no height, so a third number there is accepted but not used.
    bool con_z = !x.rejilla && v.size() == 3;
    if (!x.inversa) {
        TPuntoGrados g(v[0], v[1], con_z ? static_cast<float>(v[2]) : 0.0f);
        // Heights are typed in the projection's units and enter in metres: with a Factor of
        // 0.3048, 100 becomes 30.48. The inverse divides by the same factor at its end.
        if (u.En_Uso) g.altura *= u.Factor;
        // The height is the caller's to carry: most projections leave it as they find it.
        vector3D r(0, 0, g.altura);
        if (!pv->Grados_a_Proy(g, r, x.datum)) {
            error = "projection failed";
            return false;
        }
        if (x.rejilla) {
            // The grid form carries the projection's own metres, as the handle's grid does.
            TPuntoProyZona z;
            if (!pv->Proy_a_ProyZona(r, z)) {
                error = "no grid form";
                return false;
            }
            // A projection that gives no zone text prints just x and y, without a leading space.
            salida = z.zona.IsEmpty() ? std::string() : std::string(z.zona.c_str()) + " ";
            salida += Formato("%.3f %.3f", z.x, z.y);
            return true;
        }
        // Units are applied after projecting here and removed before projecting in the inverse, so
        // the projection itself works in metres both ways.
        x.p->Metros_a_Unidades(r);
        salida = Formato("%.4f %.4f", r.x, r.y);
        if (con_z) salida += Formato(" %.4f", r.z, 0);
        return true;
    }
    vector3D r(v[0], v[1], con_z ? v[2] : 0);
    if (x.rejilla && !pv->ProyZona_a_Proy(zona, r)) {
        error = "grid text not read";
        return false;
    }
    if (!x.rejilla) x.p->Unidades_a_Metros(r);
    TPuntoGrados g;
    // Set before the call for the same reason as in the forward direction: a projection may not
    // touch the height, and it would otherwise be lost.
    g.altura = static_cast<float>(r.z);
    if (!pv->Proy_a_Grados(r, g, x.datum)) {
        error = "inverse projection failed";
        return false;
    }
    // The zero test protects the division; the multiplication on the way in needs none.
    if (u.En_Uso && u.Factor != 0) g.altura /= u.Factor;
    salida = Formato("%.9f %.9f", g.lon, g.lat);
    if (con_z) salida += Formato(" %.4f", g.altura, 0);
    return true;
}

// ---- mgrs ---------------------------------------------------------------------------------------

struct CtxMGRS {
    int datum;
    bool inversa;
};

bool Proceso_MGRS(const std::string& linea, std::string& salida, std::string& error, void* c) {
    auto& x = *static_cast<CtxMGRS*>(c);
    TProyeccionMGRS m;
    if (!x.inversa) {
        std::vector<double> v;
        // The comparisons are negated on purpose of form: strtod accepts "nan", every comparison
        // with it is false, and so !(x <= 84) refuses it where x > 84 would let it through.
        if (!Numeros(linea, v) || v.size() != 2 || !(std::fabs(v[1]) <= 84) || !(std::fabs(v[0]) <= 180)) {
            error = "expected: lon lat";
            return false;
        }
        // The antimeridian is the western edge of zone 1.
        TPuntoGrados g(v[0] >= 180 ? v[0] - 360 : v[0], v[1]);
        // As in the UTM case, the zone is a raw byte followed by the band letter. It must be set
        // before the projection is used, and the next line keeps it at 1 or more.
        char par[2] = {static_cast<char>(Zona_UTM_de_Longitud(g.lon)), MGRS_Banda_de_Latitud(g.lat)};
        if (par[0] < 1) par[0] = 1;
        m.Set_Zona(par);
        vector3D p;
        TPuntoProyZona z;
        DString t;
        // Degrees become projected metres, then a zone with x and y, then the text; the first step
        // that fails stops the chain.
        if (!m.Grados_a_Proy(g, p, x.datum) || !m.Proy_a_ProyZona(p, z) || !m.Proy_a_MGRS(z, t)) {
            error = "conversion failed";
            return false;
        }
        salida = t.c_str();
        return true;
    }
    std::string t = linea;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(0, 1);
    TPuntoProyZona z;
    if (!m.MGRS_a_Proy(t.c_str(), z)) {
        error = "expected: an MGRS text such as 31UDQ4825111932";
        return false;
    }
    TPuntoUTM u;
    u.zona = static_cast<int8_t>(z.zona.atoi());
    // The band letter is the character right after the zone number: with zone text "31",
    // "31UDQ4825111932" has its 'U' at index 2. This counts on the leading blanks having been
    // trimmed from t.
    u.banda = t[z.zona.strlen()];
    u.x = z.x;
    u.y = z.y;
    TPuntoGrados g;
    DString e;
    if (!TM_a_Grados(u, g, x.datum, x.datum, &e)) {
        error = e.IsEmpty() ? "conversion failed" : e.c_str();
        return false;
    }
    salida = Formato("%.9f %.9f", g.lon, g.lat);
    return true;
}

// ---- datum, dist, dest, sun ---------------------------------------------------------------------

struct CtxDatum {
    // Both are checked to be 0 or more before the loop starts.
    int de, a;
};

bool Proceso_Datum(const std::string& linea, std::string& salida, std::string& error, void* c) {
    auto& x = *static_cast<CtxDatum*>(c);
    std::vector<double> v;
    if (!Numeros(linea, v) || v.size() != 2) {
        error = "expected: lon lat";
        return false;
    }
    TPuntoGrados g(v[0], v[1]);
    DString e;
    // The point is shifted in place, so g holds the result afterwards.
    if (!Transforma_Grados_Datum(g, x.de, x.a, &e)) {
        error = e.IsEmpty() ? "datum shift failed" : e.c_str();
        return false;
    }
    salida = Formato("%.9f %.9f", g.lon, g.lat);
    return true;
}

// A negative bearing means there is none. Others come in radians, so pi/2 prints as 90.000000.
std::string Rumbo_Texto(double r) {
    if (r < 0) return "none";
    return Formato("%.6f", r * RAD_A_GRADOS, 0);
}

bool Proceso_Dist(const std::string& linea, std::string& salida, std::string& error, void* c) {
    int metodo = *static_cast<int*>(c);
    std::vector<double> v;
    if (!Numeros(linea, v) || v.size() != 4) {
        error = "expected: lon1 lat1 lon2 lat2";
        return false;
    }
    TPuntoGrados a(v[0], v[1]), b(v[2], v[3]);
    double s = TPuntoGrados::Distancia(a, b, metodo);
    // The two bearings differ only in the last flag and are printed in this order, after the
    // distance.
    float ae = TPuntoGrados::Rumbo(a, b, false);
    float af = TPuntoGrados::Rumbo(a, b, true);
    salida = Formato("%.6f", s, 0) + " " + Rumbo_Texto(ae) + " " + Rumbo_Texto(af);
    return true;
}

bool Proceso_Dest(const std::string& linea, std::string& salida, std::string& error, void*) {
    std::vector<double> v;
    if (!Numeros(linea, v) || v.size() != 4) {
        error = "expected: lon lat azi s";
        return false;
    }
    TPuntoCoord p, r;
    p.Grados_a_Coord(TPuntoGrados(v[0], v[1]));
    // A position that could not be converted is left unfilled, so this must be tested before
    // moving from it. The destination gets the same test, since the move can also fail.
    if (!p.Rellenado()) {
        error = "position out of range";
        return false;
    }
    // The azimuth is typed in degrees and the call takes radians; the distance passes unchanged.
    TPuntoCoord::Desplaza_Rumbo_Distancia(p, r, v[2] * GRADOS_A_RAD, v[3]);
    if (!r.Rellenado()) {
        error = "destination out of the UTM domain";
        return false;
    }
    salida = Formato("%.9f %.9f", r.Lon_Grados(), r.Lat_Grados());
    return true;
}

std::string Hora_Texto(const TTempsUTC& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d", t.anyo, t.mes, t.dia, t.hora, t.minuto);
    return buf;
}

bool Proceso_Sun(const std::string& linea, std::string& salida, std::string& error, void*) {
    std::istringstream s(linea);
    double lon, lat;
    std::string fecha;
    int y, m, d;
    char resto;
    // The extra %c catches trailing text: "2024-06-01" fills three fields and passes,
    // "2024-06-01x" fills four and is refused.
    if (!(s >> lon >> lat >> fecha) || std::sscanf(fecha.c_str(), "%d-%d-%d%c", &y, &m, &d, &resto) != 3 ||
        m < 1 || m > 12 || d < 1 || d > 31) {
        error = "expected: lon lat yyyy-mm-dd";
        return false;
    }
    TPuntoCoord p;
    p.Grados_a_Coord(TPuntoGrados(lon, lat));
    if (!p.Rellenado() || std::fabs(lat) > 90) {
        error = "position out of range";
        return false;
    }
    TSunPosition sol(p, d, m, y);
    // The polar cases leave first, since such a day has no sunrise or sunset to ask for.
    if (sol.Tipo_Dia() == TSunPosition::DIA_POLAR) {
        salida = "polar-day";
        return true;
    }
    if (sol.Tipo_Dia() == TSunPosition::NOCHE_POLAR) {
        salida = "polar-night";
        return true;
    }
    TTempsUTC a, b;
    sol.getSunRise(a);
    sol.getSunSet(b);
    salida = Hora_Texto(a) + " " + Hora_Texto(b);
    return true;
}

bool Carga_Datums() {
    // Only a successful load is remembered, so a call after a failure tries again.
    static bool cargados = false;
    if (cargados) return true;
    DString error;
    if (!ListaDatums().Carga(error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    cargados = true;
    return true;
}

}  // namespace

// Returns 2 for wrong use, 1 when the datums don't load or some input line failed, and 0
// otherwise. Options, datum list and datum are settled in that order before the sub-command is
// looked at, so a bad -d fails even where no datum is used.
int Familia_Coord(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "use: quorv coord utm|proj|mgrs|list|datum|dist|dest|sun ...\n");
        return 2;
    }
    const std::string& sub = args[0];
    Opciones o;
    if (!Lee_Opciones(args, 1, o)) {
        std::fprintf(stderr, "error: option without its value\n");
        return 2;
    }
    if (!Carga_Datums()) return 1;
    int datum = Datum_De(o.datum);
    if (datum == -2) {
        std::fprintf(stderr, "error: unknown datum %s\n", o.datum.c_str());
        return 2;
    }
    if (sub == "utm") {
        CtxUTM c{datum, 0, o.inversa};
        if (!o.zona.empty()) {
            // Reading stops at the first non-digit, so "31T" is zone 31 and its letter is not
            // used. Refusing 0 keeps that value free to mean that no zone was given.
            c.zona = std::atoi(o.zona.c_str());
            if (c.zona < 1 || c.zona > 60) {
                std::fprintf(stderr, "error: zone out of range\n");
                return 2;
            }
        }
        return Bucle(Proceso_UTM, &c);
    }
    if (sub == "proj") {
        if (o.posicionales.size() != 1) {
            std::fprintf(stderr, "use: quorv coord proj DEF [-i] [-g] [-d DATUM] [-m]\n");
            return 2;
        }
        // DEF is a definition text: a type number, a name, or "type,name,parameters...", with a
        // units block after "|"; names are those of the projection list, user projections of the
        // program folder's "projections" included.
        DString error;
        // A missing language file is not fatal. The flag remembers whether there is something to
        // free at the end.
        bool idioma = Inicia_Idioma_GPS(error);
        ListaProyecciones().Carga(error);
        int r = 2;
        {
            // The inner block destroys the projection before the projection list and the language
            // are released.
            TProyeccion p;
            // Clears what the two loads may have left, so that the message below can only be about
            // the definition.
            error = "";
            if (p.String_a_Proyeccion(o.posicionales[0].c_str(), error)) {
                if (o.metros) p.Set_Modo_LatLon(1);
                CtxProj c{&p, datum, o.inversa, o.rejilla};
                r = Bucle(Proceso_Proj, &c);
            } else {
                std::fprintf(stderr, "error: %s\n", error.IsEmpty() ? "projection not read" : error.c_str());
            }
        }
        ListaProyecciones().Libera();
        if (idioma) Libera_Idioma_GPS();
        return r;
    }
    if (sub == "datum") {
        if (o.posicionales.size() != 2) {
            std::fprintf(stderr, "use: quorv coord datum FROM TO\n");
            return 2;
        }
        CtxDatum c{Datum_De(o.posicionales[0]), Datum_De(o.posicionales[1])};
        // Refuses both the unknown datum, -2, and the empty text, -1, as a shift needs two real
        // ends.
        if (c.de < 0 || c.a < 0) {
            std::fprintf(stderr, "error: unknown datum\n");
            return 2;
        }
        return Bucle(Proceso_Datum, &c);
    }
    if (sub == "mgrs") {
        CtxMGRS c{datum, o.inversa};
        return Bucle(Proceso_MGRS, &c);
    }
    if (sub == "list") {
        // The long names come from the language file when the program folder has one.
        DString e;
        bool idioma = Inicia_Idioma_GPS(e);
        TListaProyecciones& l = ListaProyecciones();
        l.Carga(e);
        // Prints type number, short name and long name, the first two being forms that proj
        // accepts as a definition.
        for (int i = 0; i < l.Num_Elem(); ++i)
            std::printf("%d|%s|%s\n", l.Get_Tipo(i), l.Elem(i)->Nombre_Corto().c_str(), l.Get_Nombre(i).c_str());
        l.Libera();
        if (idioma) Libera_Idioma_GPS();
        return 0;
    }
    if (sub == "dist") {
        // Without -m and a number, method 1 is used. The loop gets the address of this local,
        // which lives until it ends.
        int metodo = o.metodo.empty() ? 1 : std::atoi(o.metodo.c_str());
        return Bucle(Proceso_Dist, &metodo);
    }
    // These two processes never read their context, so null is enough.
    if (sub == "dest") return Bucle(Proceso_Dest, nullptr);
    if (sub == "sun") return Bucle(Proceso_Sun, nullptr);
    std::fprintf(stderr, "error: unknown sub-command %s\n", sub.c_str());
    return 2;
}
