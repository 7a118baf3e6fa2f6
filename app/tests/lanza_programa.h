// The program as a child process in a copy of the program folder, with its own instance socket;
// without the display unless asked; and the wait for its end.
#pragma once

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

// A headless run that writes frames into its folder frames, ended by SIGTERM once frame n is there:
// its exit code, -1 when the frame did not come within ms. Every frame is whole once the program has
// ended. It is ended by a signal, not by "--quit-after": a run given a time on the real clock is cut
// short by a slow start (a loaded machine, the sanitizers) before its page is up, and then fails.
inline int Frames_Hasta(const std::string& carpeta, std::vector<std::string> args, const std::string& frames, int n,
                        int ms) {
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "frame_%04d.png", n);
    const std::filesystem::path frame = std::filesystem::path(carpeta) / frames / nombre;
    for (const char* a : {"--headless", "--frames"}) args.push_back(a);
    args.push_back(frames);
    const pid_t pid = Lanza_Programa(carpeta, args);
    if (pid <= 0) return -1;
    bool escrito = false;
    for (int i = 0; i < ms / 20 && !(escrito = std::filesystem::exists(frame)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGTERM);
    const int fin = Espera_Programa(pid, 30000);
    return escrito ? fin : -1;
}
