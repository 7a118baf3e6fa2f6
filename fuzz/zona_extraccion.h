// The outside-folder check of the archive targets: extraction goes into a folder three levels below
// the process folder; afterwards nothing may exist in the process folder beside the archive, those
// levels and what lies under the target folder, and no path that an entry's name designates outside
// the target folder may have appeared.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_comun.h"

namespace fuzz {

class TZonaExtraccion {
  public:
    // The archive is the one file allowed beside the target folder.
    explicit TZonaExtraccion(const std::string& archivo) : archivo_(archivo) {
        std::error_code ec;
        destino_ = Ruta("n1/n2/n3/out");
        std::filesystem::create_directories(destino_, ec);
    }
    const std::string& Destino() const { return destino_; }

    // Remembers which of the places the names designate outside the target already exist.
    void Vigila(const std::vector<std::string>& nombres) {
        for (std::string n : nombres) {
            std::replace(n.begin(), n.end(), '\\', '/');
            std::filesystem::path p =
                n.empty() || n[0] != '/' ? std::filesystem::path(destino_) / n : std::filesystem::path(n);
            p = p.lexically_normal();
            const std::string s = p.string();
            if (s.rfind(destino_ + "/", 0) == 0) continue;
            std::error_code ec;
            fuera_.push_back({s, std::filesystem::exists(std::filesystem::symlink_status(p, ec))});
        }
    }

    // Aborts when the extraction wrote outside the target folder.
    void Comprueba() const {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(Carpeta(), ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string p = it->path().string();
            if (p == archivo_ || p == Ruta("n1") || p == Ruta("n1/n2") || p == Ruta("n1/n2/n3") ||
                p == destino_ || p.rfind(destino_ + "/", 0) == 0)
                continue;
            std::fprintf(stderr, "extraction wrote outside its folder: %s\n", p.c_str());
            std::abort();
        }
        for (const auto& f : fuera_) {
            std::error_code e2;
            if (!f.existia && std::filesystem::exists(std::filesystem::symlink_status(f.ruta, e2))) {
                std::fprintf(stderr, "extraction wrote outside its folder: %s\n", f.ruta.c_str());
                std::abort();
            }
        }
    }

  private:
    struct TFuera {
        std::string ruta;
        bool existia;
    };
    std::string archivo_;
    std::string destino_;
    std::vector<TFuera> fuera_;
};

}  // namespace fuzz
