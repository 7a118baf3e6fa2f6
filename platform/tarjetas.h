// Storage cards in their Linux form: the removable media mounted for the user, that is the mount
// points directly under /media/<user>/ and /run/media/<user>/ in the mount table.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The full paths of the user's mounted media, in mount-table order.
void Lista_Tarjetas(std::vector<std::string>& tarjetas);
// The same from a mount-table text in the form of /proc/self/mounts (octal escapes such as \040 in
// the mount point), for the given user name.
void Tarjetas_De_Montajes(const std::string& tabla, const std::string& usuario,
                          std::vector<std::string>& tarjetas);

}  // namespace plat
