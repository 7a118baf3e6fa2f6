// The device's identity: an application-specific hash of the machine id (/etc/machine-id), so that
// the raw machine id never leaves the machine and two applications get unrelated identities.
#pragma once
#include <string>

namespace plat {

// 32 lowercase hexadecimal digits: the first 16 bytes of HMAC-SHA256 keyed with the 16 bytes of the
// machine id over the application's name. False (and "") when no machine id can be read.
bool Id_Dispositivo(const char* aplicacion, std::string& id);
// The file read in place of /etc/machine-id (then /var/lib/dbus/machine-id); null or "" restores them.
void Pon_Ruta_Machine_Id(const char* ruta);

}  // namespace plat
