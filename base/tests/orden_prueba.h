// Runs a shell command for a test: its standard output, and its exit status (-1 when it did not
// exit normally or could not start).
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

inline std::string Ejecuta_Orden(const std::string& comando, int* estado = nullptr) {
    std::string out;
    FILE* p = ::popen(comando.c_str(), "r");
    if (!p) {
        if (estado) *estado = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int r = ::pclose(p);
    if (estado) *estado = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    return out;
}
