// Requests of the external-application channel through the file transport as the map viewer
// executes them: each command answers as its table says (one reply, or none), and the effects on
// the settings and the fed positions are checked. The commands that open files, run engine
// commands or end the program are left out: their inputs are paths and command numbers, which
// their own targets reach.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/canal/canal_api.h"
#include "engine/canal/peticiones_api.h"
#include "fuzz/visor_fuzz.h"

namespace {

[[noreturn]] void Falla(const char* que, const std::string& respuesta) {
    std::fprintf(stderr, "peticion_api: %s: \"%s\"\n", que, respuesta.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TVisor_QuorvGPSPocket& v = fuzz::Visor();
    const char* texto = reinterpret_cast<const char*>(data);
    DString comando, parametros, error;
    const size_t n = size < kMaxPeticionCanal ? size : kMaxPeticionCanal;
    const bool ok = TCanalAPI::Separa_Peticion(texto, n, comando, parametros, error);
    const std::string c = ok ? comando.c_str() : "";
    if (c == "D" || c == "f" || c == "I" || c == "R") return 0;
    const std::string tx = fuzz::Carpeta() + "/PACKETTX.DAT", rx = fuzz::Carpeta() + "/PACKETRX.DAT";
    std::ofstream(tx, std::ios::binary).write(texto, static_cast<std::streamsize>(size));
    std::remove(rx.c_str());
    // Positions alternate between refused and accepted.
    v.API_Posiciones = (size & 1) != 0;
    const bool posiciones = v.API_Posiciones;
    const int perfil = Config()->Params_Shortest_Route.GetValor();
    const int vehiculo = Config()->Vehicle_Type.GetValor();
    v.Ejec_QuorvGPS_API(kApiTransporte, 0);
    std::ifstream f(rx, std::ios::binary);
    const bool hay = f.good();
    std::stringstream s;
    s << f.rdbuf();
    const std::string r = s.str();
    static const std::set<std::string> kSilenciosos = {"H", "X", "Y"};
    static const std::set<std::string> kHechos = {"M", "N", "O", "P", "S", "T", "c", "x"};
    if (!ok || kSilenciosos.count(c) ||
        (!kHechos.count(c) && c != "F" && c != "E" && c != "V" && c != "W" && c != "a")) {
        if (hay) Falla("a reply to a request without one", r);
        return 0;
    }
    if (c == "F" && r.rfind("G|", 0) != 0) Falla("a text command without its data reply", r);
    if (kHechos.count(c) && r != "A|") Falla("a done request without A|", r);
    if (c == "E" && r != (posiciones ? "A|" : "B|13")) Falla("a position answered against the flag", r);
    if ((c == "V" || c == "W") && r != "A|" && r != "B|14") Falla("a navigation without its answer", r);
    if (c == "a" && r != "A|" && r != "B|5") Falla("a field check without its answer", r);
    // Only "c" changes the routing profile, and only in its bit 0x10 (a new vehicle type reads
    // another profile).
    if (Config()->Vehicle_Type.GetValor() != vehiculo) return 0;
    const int ahora = Config()->Params_Shortest_Route.GetValor();
    if (c != "c" && ahora != perfil) Falla("the profile changed", r);
    if ((ahora ^ perfil) & ~0x10) Falla("more than the unpaved bit changed", r);
    return 0;
}
