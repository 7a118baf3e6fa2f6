// The device's identity: an application-specific hash of the machine id (/etc/machine-id), so that
// the raw machine id never leaves the machine and two applications get unrelated identities.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// 32 lowercase hexadecimal digits: the first 16 bytes of HMAC-SHA256 keyed with the 16 bytes of the
// machine id over the application's name. False (and "") when no machine id can be read.
bool Id_Dispositivo(const char* aplicacion, std::string& id);
// The hardware layer's device-id record: five 32-bit words (record size, preset-id offset and byte
// count, platform-id offset and byte count), then the 32 preset-id bytes, the SHA-256 of
// "Quorv device id" and the machine id's 16 bytes. False (and empty) when no machine id can be read.
bool Hal_Id_Dispositivo(std::vector<uint8_t>& registro);
// The file read in place of /etc/machine-id (then /var/lib/dbus/machine-id); null or "" restores them.
void Pon_Ruta_Machine_Id(const char* ruta);

}  // namespace plat
