// A fake /sys tree in a temporary folder, for the power, thermal and backlight readers.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

class TArbolSysfs {
  public:
    TArbolSysfs() {
        char t[] = "/tmp/quorv_sysfs_XXXXXX";
        if (mkdtemp(t)) raiz = t;
    }
    ~TArbolSysfs() {
        if (!raiz.empty()) std::system(("rm -rf '" + raiz + "'").c_str());
    }
    TArbolSysfs(const TArbolSysfs&) = delete;
    TArbolSysfs& operator=(const TArbolSysfs&) = delete;

    // Writes an attribute ("class/power_supply/BAT0/capacity") with its line break, making its folders.
    void Pon(const std::string& ruta, const std::string& valor) {
        const std::string completa = raiz + "/sys/" + ruta;
        for (size_t p = completa.find('/', raiz.size() + 1); p != std::string::npos;
             p = completa.find('/', p + 1))
            mkdir(completa.substr(0, p).c_str(), 0755);
        std::ofstream(completa) << valor << "\n";
    }
    // A power supply of the given type with attributes given as "name=value" pairs.
    void Suministro(const std::string& nombre, const std::string& tipo,
                    std::initializer_list<std::pair<const char*, const char*>> atributos) {
        Pon("class/power_supply/" + nombre + "/type", tipo);
        for (const auto& a : atributos) Pon("class/power_supply/" + nombre + "/" + a.first, a.second);
    }
    std::string Lee(const std::string& ruta) const {
        std::ifstream f(raiz + "/sys/" + ruta);
        std::string s;
        std::getline(f, s);
        return s;
    }
    void Vacia_Clase(const std::string& clase) {
        std::system(("rm -rf '" + raiz + "/sys/class/" + clase + "'").c_str());
        mkdir((raiz + "/sys").c_str(), 0755);
        mkdir((raiz + "/sys/class").c_str(), 0755);
        mkdir((raiz + "/sys/class/" + clase).c_str(), 0755);
    }

    std::string raiz;
};
