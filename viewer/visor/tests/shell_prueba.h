// A recording desktop handler: a script named "xdg-open" first on PATH for the life of the object,
// which appends each argument it is started with to a file. The shell wrapper starts it as it would
// start the real one.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class TShellGrabado {
  public:
    explicit TShellGrabado(const std::string& carpeta)
        : carpeta_(carpeta + "/bin"), registro_(carpeta + "/abiertos.txt") {
        std::filesystem::create_directories(carpeta_);
        const std::string guion = carpeta_ + "/xdg-open";
        std::ofstream(guion) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << registro_ << "'\n";
        ::chmod(guion.c_str(), 0700);
        const char* p = std::getenv("PATH");
        path_ = p ? p : "";
        setenv("PATH", (carpeta_ + ":" + path_).c_str(), 1);
    }
    ~TShellGrabado() { setenv("PATH", path_.c_str(), 1); }
    TShellGrabado(const TShellGrabado&) = delete;
    TShellGrabado& operator=(const TShellGrabado&) = delete;

    // What the handler was given, waiting up to a second for at least n lines (it runs detached);
    // with n 0, what it was given within 200 ms.
    std::vector<std::string> Abiertos(size_t n = 0) const {
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::vector<std::string> v;
        // The handlers run as their own processes: on a loaded machine they can take seconds.
        for (int i = 0; i < 1000; ++i) {
            v.clear();
            std::ifstream f(registro_);
            for (std::string l; std::getline(f, l);) v.push_back(l);
            if (v.size() >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return v;
    }

  private:
    std::string carpeta_, registro_, path_;
};
