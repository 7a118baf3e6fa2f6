// Reading the kernel's device attributes under /sys. Self-contained (POSIX only), so that the
// hardware library's stand-in can build it in as well.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The folder that stands for "/" of the /sys paths: "" for the real tree; tests and the hardware
// library (its QUORVHAL_SYSFS_ROOT) give a fake one. Null restores the real tree.
void Pon_Raiz_Sysfs(const char* raiz);
std::string Raiz_Sysfs();
// The host path of a /sys path ("/sys/class/...") under the root.
std::string Ruta_Sysfs(const std::string& ruta);

// An attribute's text without the trailing line break; false when it cannot be read. Attributes
// are short: at most 4 KiB is read.
bool Sysfs_Lee_Texto(const std::string& ruta, std::string& texto);
// An attribute holding one integer; false when missing or not a number.
bool Sysfs_Lee_Entero(const std::string& ruta, int64_t& valor);
// Writes a text to an attribute; false when the user may not or the kernel refuses it.
bool Sysfs_Escribe(const std::string& ruta, const std::string& texto);
// Whether the user may write the attribute.
bool Sysfs_Escribible(const std::string& ruta);
// The entries of a folder, sorted by name, without "." and ".."; false when it cannot be listed.
bool Sysfs_Lista(const std::string& carpeta, std::vector<std::string>& nombres);

}  // namespace plat
