/*
 * Finds xdg-email by walking the PATH and runs it as a child process, waiting for it to end.
 */
#include "platform/correo.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace plat {

bool Correo_Disponible() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "";
    size_t i = 0;
    while (i <= p.size()) {
        size_t fin = p.find(':', i);
        if (fin == std::string::npos) fin = p.size();
        std::string carpeta = p.substr(i, fin - i);
        // Empty PATH entries are passed over.
        if (!carpeta.empty()) {
            std::string f = carpeta + "/xdg-email";
            if (::access(f.c_str(), X_OK) == 0) return true;
        }
        i = fin + 1;
    }
    return false;
}

int Correo_Ejecuta(const std::vector<std::string>& argumentos) {
    std::vector<char*> argv;
    std::string nombre = "xdg-email";
    argv.push_back(nombre.data());
    // argv needs writable strings, so it points into this copy, which must stay unchanged until
    // the spawn has returned.
    std::vector<std::string> copia = argumentos;
    for (std::string& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int estado = 0;
    // A signal handled by this process can interrupt the wait; it is resumed so that the child is
    // still reaped.
    while (::waitpid(pid, &estado, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

}  // namespace plat
