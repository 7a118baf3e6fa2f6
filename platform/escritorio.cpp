#include "platform/escritorio.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace plat {

namespace {

bool Lanza_Xdg_Open(const std::string& argumento_original) {
    std::string programa = "xdg-open";
    std::string argumento = argumento_original;
    std::vector<char*> argv{programa.data(), argumento.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The handler may stay up as long as the document is shown: the caller does not wait for it.
    std::thread([pid] {
        int estado = 0;
        while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool Abre_Documento(const std::string& fichero) {
    struct stat st {};
    if (::stat(fichero.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
    return Lanza_Xdg_Open(fichero);
}

bool Abre_URL(const std::string& url) {
    const bool http = url.compare(0, 7, "http://") == 0 && url.size() > 7;
    const bool https = url.compare(0, 8, "https://") == 0 && url.size() > 8;
    if (!http && !https) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return Lanza_Xdg_Open(url);
}

}  // namespace plat
