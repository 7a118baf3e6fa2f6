// The vehicle texts of remote mobiles: an identifier from outside, the vehicle text stored under it
// in the settings and the property text of a remote fix, split at zero bytes. The stored text is
// read into a mobile with a track log, the fix's words are applied, the text is saved again and must
// read back as written, whatever the identifier holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/movil/movil_moving_map.h"
#include "fuzz/fuzz_comun.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"

namespace {

std::string Parte(const std::string& t, size_t& p) {
    const size_t fin = t.find('\0', p);
    std::string r = t.substr(p, fin == std::string::npos ? std::string::npos : fin - p);
    p = fin == std::string::npos ? t.size() : fin + 1;
    return r;
}

// A picture named by an absolute path would be read from anywhere on the machine; the target keeps
// its reads inside its folder.
std::string Sin_Rutas_Absolutas(std::string t) {
    for (size_t i = t.find("X87="); i != std::string::npos; i = t.find("X87=", i + 1))
        if (i + 4 < t.size() && (t[i + 4] == '/' || t[i + 4] == '\\')) t[i + 4] = '_';
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    static TConfig* c = [] {
        TConfig* n = Crea_Config();
        n->Inicializa();
        return n;
    }();
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    size_t p = 0;
    const std::string id = Parte(entrada, p);
    const std::string vehiculo = Sin_Rutas_Absolutas(Parte(entrada, p));
    const std::string propiedades = Parte(entrada, p);

    const DString clave = Clave_Vehiculo(DString(id.c_str()));
    for (const char* q = clave.c_str(); *q; ++q)
        if (*q == '[' || *q == ']' || *q == '=' || *q == '\r' || *q == '\n') std::abort();
    if (Id_Valido_Nombre_Log(DString(id.c_str())))
        for (const char* q = id.c_str(); *q; ++q)
            if (*q == '/' || *q == '\\' || (q[0] == '.' && q[1] == '.')) std::abort();

    c->WritePrivateProfileString2("Vehicles", clave.c_str(), vehiculo.c_str());
    TVolGPS log;
    TDatosMovilMovingMap m(nullptr, nullptr);
    m.fleetId = id.c_str();
    m.trackLog = &log;
    m.Carga_Vehiculo();
    TDatosGPSActual f;
    f.registro_seguimiento = propiedades.c_str();
    f.texto_extra1 = vehiculo.c_str();
    m.Textos_Fix(f);
    // A remote fix never names the track's 3D icon, and its pictures are bare names.
    if (!log.Icono3D.IsEmpty() && propiedades.find("X170=") != std::string::npos &&
        vehiculo.find("X170=") == std::string::npos)
        std::abort();
    if (!m.fleetId.IsEmpty()) {
        m.Guarda_Vehiculo();
        DString leido;
        if (!c->GetPrivateProfileString2(leido, "Vehicles", clave.c_str())) std::abort();
        if (!(leido == m.Texto_Vehiculo())) std::abort();
    }
    m.trackLog = nullptr;
    return 0;
}
