// A raw pseudo-terminal pair for the port tests: the port opens the slave by its path, the test
// writes and reads the master. The test keeps its own slave descriptor open, so that closing and
// reopening the port never hangs the line up.
#pragma once
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

struct TPtyPrueba {
    int maestro = -1;
    int esclavo = -1;
    std::string ruta;

    TPtyPrueba() {
        char nombre[256] = {};
        if (openpty(&maestro, &esclavo, nombre, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(esclavo, &t);
        cfmakeraw(&t);
        tcsetattr(esclavo, TCSANOW, &t);
        ruta = nombre;
    }
    ~TPtyPrueba() {
        if (maestro >= 0) close(maestro);
        if (esclavo >= 0) close(esclavo);
    }
    bool Escribe(const std::string& s) const { return write(maestro, s.data(), s.size()) == static_cast<ssize_t>(s.size()); }
    // What the port wrote, waiting at most ms for the first byte.
    std::string Lee(int ms) const {
        std::string r;
        fd_set f;
        FD_ZERO(&f);
        FD_SET(maestro, &f);
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        if (select(maestro + 1, &f, nullptr, nullptr, &tv) <= 0) return r;
        char b[4096];
        for (;;) {
            ssize_t k = read(maestro, b, sizeof b);
            if (k <= 0) break;
            r.append(b, static_cast<size_t>(k));
            FD_ZERO(&f);
            FD_SET(maestro, &f);
            timeval cero{0, 20000};
            if (select(maestro + 1, &f, nullptr, nullptr, &cero) <= 0) break;
        }
        return r;
    }
};
