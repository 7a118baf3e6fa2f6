// The program as a child process in a copy of the program folder, with its own instance socket;
// without the display unless asked; and the wait for its end.
#pragma once

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A child process of the program with arguments; its pid.
inline pid_t Lanza_Programa(const std::string& carpeta, const std::vector<std::string>& args,
                            bool con_pantalla = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(carpeta.c_str()) != 0) _exit(127);
        if (!con_pantalla) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        setenv("XDG_RUNTIME_DIR", (carpeta + "/run").c_str(), 1);
        std::vector<std::string> copia = args;
        std::string exe = carpeta + "/Zelnor";
        std::vector<char*> argv{exe.data()};
        for (std::string& a : copia) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits at most ms for the child; its exit code (128 when a signal ended it), -1 when it did not end
// and was killed.
inline int Espera_Programa(pid_t pid, int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        int estado = 0;
        if (waitpid(pid, &estado, WNOHANG) == pid) return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Whether the child has ended; its exit code then in fin (128 when a signal ended it).
inline bool Programa_Terminado(pid_t pid, int& fin) {
    int estado = 0;
    if (waitpid(pid, &estado, WNOHANG) != pid) return false;
    fin = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128;
    return true;
}

// Waits for the child's own end, however long the machine takes: its exit code (128 when a signal
// ended it). The test's own time limit is the only bound.
inline int Espera_Fin(pid_t pid) {
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128;
}

// Polls the condition while the child runs: true once it holds, false when the child ended first
// (its exit code then in fin, when given). No wall-clock bound: the program's signal or its end.
template <class F>
bool Mientras_Vive(pid_t pid, F&& cond, int* fin = nullptr) {
    for (;;) {
        if (cond()) return true;
        int f = 0;
        if (Programa_Terminado(pid, f)) {
            if (fin) *fin = f;
            return cond();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A headless run that writes frames into its folder frames, ended by SIGTERM once frame n is there:
// its exit code, -1 when the program ended before writing it. Every frame is whole once the program
// has ended. It is ended by a signal, not by "--quit-after": a run given a time on the real clock is
// cut short by a slow start (a loaded machine, the sanitizers) before its page is up, and then fails.
inline int Frames_Hasta(const std::string& carpeta, std::vector<std::string> args, const std::string& frames, int n) {
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "frame_%04d.png", n);
    const std::filesystem::path frame = std::filesystem::path(carpeta) / frames / nombre;
    for (const char* a : {"--headless", "--frames"}) args.push_back(a);
    args.push_back(frames);
    const pid_t pid = Lanza_Programa(carpeta, args);
    if (pid <= 0) return -1;
    int fin = -1;
    if (!Mientras_Vive(pid, [&] { return std::filesystem::exists(frame); }, &fin)) return -1;
    kill(pid, SIGTERM);
    return Espera_Fin(pid);
}
