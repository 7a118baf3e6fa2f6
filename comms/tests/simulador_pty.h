// The common part of the receiver simulators: a thread on the master of a pseudo-terminal that
// reads the lines the port writes and answers them.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comms/gps/tests/pty_prueba.h"

class TSimuladorPty {
  public:
    explicit TSimuladorPty(TPtyPrueba& p) : pty(p) {}
    virtual ~TSimuladorPty() = default;
    void Arranca() {
        hilo = std::thread([this] { Bucle(); });
    }
    // Every simulator stops its thread in its own destructor, before its members go.
    void Para() {
        fin = true;
        if (hilo.joinable()) hilo.join();
    }
    std::vector<std::string> Recibidas() {
        std::lock_guard<std::mutex> l(mtx);
        return recibidas;
    }

  protected:
    virtual void Bucle() = 0;
    // What a line read is kept as; by default the line itself.
    virtual void Apunta(const std::string& l) {
        std::lock_guard<std::mutex> g(mtx);
        recibidas.push_back(l);
    }
    // The next line the port wrote, without CR LF; empty after ms of silence.
    std::string Linea(int ms) {
        for (int t = 0; t < ms && !fin; t += 20) {
            const size_t p = pendiente.find('\n');
            if (p != std::string::npos) {
                std::string l = pendiente.substr(0, p);
                pendiente.erase(0, p + 1);
                if (!l.empty() && l.back() == '\r') l.pop_back();
                Apunta(l);
                return l;
            }
            pollfd f{pty.maestro, POLLIN, 0};
            if (poll(&f, 1, 20) > 0) {
                char b[512];
                const ssize_t k = read(pty.maestro, b, sizeof b);
                if (k > 0) pendiente.append(b, static_cast<size_t>(k));
            }
        }
        return "";
    }

    TPtyPrueba& pty;
    std::atomic<bool> fin{false};
    std::mutex mtx;
    std::vector<std::string> recibidas;

  private:
    std::thread hilo;
    std::string pendiente;
};
