// The desktop's handler of documents in place of the device shell's "Open" verb: the file is handed
// to xdg-open, started without a shell, and never when it is an executable.
#pragma once
#include <string>

namespace plat {

// Starts xdg-open on the file without waiting for it (its exit is collected in the background);
// false when the file is no regular file, is executable, is a script ("#!" at its start), a program
// image (ELF or MZ) or a ".desktop" launcher, or xdg-open could not be started.
bool Abre_Documento(const std::string& fichero);
// Starts xdg-open on an existing folder, the same way; false for anything else.
bool Abre_Carpeta(const std::string& carpeta);
// Starts xdg-open on a web address, the same way; only "http://" and "https://" addresses without
// blanks or control characters are handed over, anything else answers false.
bool Abre_URL(const std::string& url);

}  // namespace plat
