/*
 * Builds the list of serial ports and answers questions about it: a port's display text, a valid
 * port, the next one in turn. A rebuild first creates a fixed set of ports named from the
 * registry, then lets the active drivers replace the friendly names. Drivers rename ports but do
 * not add any. The lookups work on the list as it stands, so it must be rebuilt before they
 * reflect a change of devices.
 */
#include "comms/threads/puertos_serie.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "base/strings/unicode.h"
#include "comms/gps/puerto_com.h"
#include "platform/registro.h"

namespace {

constexpr const char* kClaveSerie = "HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Serial";

// A registry text value, cut to the bytes the device reads (UTF-16 units, two bytes each).
bool Lee_Valor(const std::string& clave, const char* nombre, size_t max_bytes, std::string& valor) {
    std::u16string v;
    if (!plat::Registro_Lee(clave.c_str(), nombre, v)) return false;
    // The limit is in bytes, so 100 keeps at most 50 units.
    if (v.size() > max_bytes / 2) v.resize(max_bytes / 2);
    while (!v.empty() && v.back() == u'\0') v.pop_back();
    // One UTF-16 unit needs at most three bytes in UTF-8; the extra byte leaves room for a
    // terminator.
    std::string u(v.size() * 3 + 1, '\0');
    const int n = UTF16_a_UTF8(v.data(), static_cast<int>(v.size()), u.data(), static_cast<int>(u.size()));
    u.resize(n > 0 ? static_cast<size_t>(n) : 0);
    valor = u;
    return true;
}

// The serial name map as active drivers: "COMn:" with the device as its PnpId.
bool Drivers_Mapa(std::vector<TDriverActivo>& drivers) {
    for (int i = 0; i < 10; ++i) {
        const std::string d = TRscombase::Dispositivo(i);
        // A missing device leaves a gap and does not shift the numbers: index 3 is COM4: even when
        // it is the only one present.
        if (d.empty()) continue;
        TDriverActivo a;
        a.nombre = "COM" + std::to_string(i + 1) + ":";
        a.hay_nombre = true;
        a.pnp_id = d;
        a.hay_pnp_id = true;
        drivers.push_back(a);
    }
    return true;
}

std::atomic<FuncionDriversActivos> g_drivers{nullptr};

// The position given back counts from zero, so callers add Base() to it. It is left untouched when
// the port is not found.
TDescPuertoSerie* Busca(TListaPuertosSerie& lista, int32_t puerto, int* posicion = nullptr) {
    for (int i = 0; i < lista.Num_Elem(); ++i) {
        TDescPuertoSerie* d = lista.Elem(i + lista.Base());
        if (d->puerto == puerto) {
            if (posicion) *posicion = i;
            return d;
        }
    }
    return nullptr;
}

}  // namespace

TDescPuertoSerie::TDescPuertoSerie(int32_t p) : puerto(p) {
    nombre = "COM";
    nombre << (p + 1);
    std::string clave = kClaveSerie;
    // The first port's key has no number: port 0 reads Serial, port 1 reads Serial2.
    if (p != 0) clave += std::to_string(p + 1);
    std::string v;
    if (Lee_Valor(clave, "FriendlyName", 100, v)) nombre_amigable = v.c_str();
}

DString TDescPuertoSerie::Texto() const {
    DString t(nombre);
    t << ": " << nombre_amigable;
    return t;
}

void Set_Drivers_Activos(FuncionDriversActivos f) {
    g_drivers.store(f);
}

TListaPuertosSerie& Puertos_Serie() {
    static TListaPuertosSerie lista(12, 12, true);
    return lista;
}

void Actualiza_Puertos_Serie(TListaPuertosSerie& lista) {
    // Descriptions obtained before a rebuild must not be used after it.
    lista.Vacia();
    // COM3 (port 2) is not offered.
    for (int32_t p : {-1, 0, 1, 3, 4, 5, 6, 7, 8}) lista.Inserta(new TDescPuertoSerie(p));
    std::vector<TDriverActivo> drivers;
    FuncionDriversActivos f = g_drivers.load();
    // When the drivers cannot be read, the ports stay listed with the names their constructor
    // found.
    if (!(f ? f : Drivers_Mapa)(drivers)) return;
    for (const TDriverActivo& a : drivers) {
        if (!a.hay_nombre || a.nombre.compare(0, 3, "COM") != 0) continue;
        // The conversion stops at the colon: COM4: gives 4, hence port 3. COM3: gives port 2,
        // which is not in the list, so d is null and the driver changes nothing.
        const int32_t n = std::atoi(a.nombre.c_str() + 3) - 1;
        TDescPuertoSerie* d = Busca(lista, n);
        if (a.hay_pnp_id && !a.pnp_id.empty()) {
            if (d) d->nombre_amigable = a.pnp_id.c_str();
        } else if (a.hay_clave && !a.clave.empty()) {
            const std::string clave = "HKEY_LOCAL_MACHINE\\" + a.clave;
            if (!plat::Registro_Existe_Clave(clave.c_str())) continue;
            std::string v;
            // Without a friendly name the last part of the key is used, so Drivers\BuiltIn\Serial2
            // gives Serial2. If that is empty too, the port keeps its name.
            if (!Lee_Valor(clave, "FriendlyName", 300, v)) {
                const size_t barra = a.clave.find_last_of('\\');
                v = barra == std::string::npos ? std::string() : a.clave.substr(barra + 1);
                if (v.empty()) continue;
            }
            if (d) d->nombre_amigable = v.c_str();
        }
    }
}

void Nombre_Puerto_Serie(TListaPuertosSerie& lista, int32_t puerto, DString& texto) {
    if (const TDescPuertoSerie* d = Busca(lista, puerto)) {
        texto = d->Texto();
        return;
    }
    texto = "COM";
    texto << (puerto + 1);
}

int32_t Puerto_Serie_Valido(TListaPuertosSerie& lista, int32_t puerto) {
    if (lista.Num_Elem() == 0) return 0;
    // A negative port is not looked up even though -1 is listed. After a rebuild the first entry
    // is -1, so an unlisted port such as 2 also gives -1.
    if (puerto >= 0 && Busca(lista, puerto)) return puerto;
    return lista.Elem(lista.Base())->puerto;
}

int32_t Siguiente_Puerto_Serie(TListaPuertosSerie& lista, int32_t puerto) {
    if (lista.Num_Elem() == 0) return 0;
    int i = 0;
    // An unknown port and the last one both lead to the first entry: after a rebuild 1 is followed
    // by 3, and 8 by -1.
    if (!Busca(lista, puerto, &i) || i + 1 >= lista.Num_Elem()) return lista.Elem(lista.Base())->puerto;
    return lista.Elem(i + 1 + lista.Base())->puerto;
}
