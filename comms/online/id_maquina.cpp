#include "comms/online/id_maquina.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "base/services/servicios.h"
#include "platform/dispositivo.h"

namespace {

std::mutex g_m;
DString g_id;            // the cached identifier
const char* kUuid = "";  // the machine UUID is never filled; the log line shows it empty

}  // namespace

DString Id_De_Bytes(const std::vector<uint8_t>& bytes, int inicio) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    char b[3];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X", v);
        hex += b;
    }
    std::string id;
    const auto n = static_cast<int>(hex.size());
    if (inicio < n) id += hex.substr(static_cast<size_t>(inicio), 2);
    if (inicio + 5 < n) id += hex.substr(static_cast<size_t>(inicio + 5), 9);
    return DString(id.c_str());
}

DString Id_Maquina_Asset() {
    return DString();
}

DString Id_Maquina_Hardware() {
    std::vector<uint8_t> registro;
    if (plat::Hal_Id_Dispositivo(registro)) return Id_De_Bytes(registro, 40);
    return DString(kIdMaquinaDefecto);
}

void Id_Maquina(DString& id) {
    // The sender's worker thread asks during its login while the main thread may ask too: the
    // first caller derives and logs the identifier, the others wait for it.
    std::lock_guard<std::mutex> g(g_m);
    if (g_id.IsEmpty()) {
        DString nuevo = Id_Maquina_Asset();
        if (nuevo.IsEmpty()) nuevo = Id_Maquina_Hardware();
        g_id = nuevo;
        std::string linea = "***** machineIdUUID = ";
        linea += kUuid;
        linea += " - id_maquina = ";
        linea += g_id.c_str();
        linea += " *****";
        RegistraComun(linea.c_str(), true);
    }
    id = g_id;
}

void Libera_Id_Maquina() {
    std::lock_guard<std::mutex> g(g_m);
    g_id = "";
}
