// The headless back-end: no window system; what a window shows is its last presented frame.
#include <algorithm>
#include <mutex>

#include "platform/window/backend_ventana.h"

namespace plat {

namespace {

class TBackendHeadless : public TBackendVentana {
  public:
    explicit TBackendHeadless(const TOpcionesVentanaUI& o)
        : ancho_pantalla_(o.ancho_pantalla), alto_pantalla_(o.alto_pantalla), respuesta_(o.respuesta_mensaje) {}

    bool Crea(const char*, int ancho, int alto, std::string&) override {
        ancho_ = ancho;
        alto_ = alto;
        return true;
    }
    void Cierra() override {}
    void Coloca(int, int, int ancho, int alto) override {
        ancho_ = ancho;
        alto_ = alto;
    }
    void Muestra(int) override {}
    void Tamano_Pantalla(int& ancho, int& alto) override {
        ancho = ancho_pantalla_;
        alto = alto_pantalla_;
    }
    float Dpi() override { return 96.0f; }
    // Nothing shows headless: the frame is kept where it was painted and copied only when it is
    // read back, or before the window lets that surface go.
    void Presenta(const uint16_t* px, int stride, int ancho, int alto) override {
        if (!px) return;
        fuente_ = px;
        stride_fuente_ = stride;
        ancho_marco_ = ancho;
        alto_marco_ = alto;
    }
    void Suelta_Superficie() override { Toma_Marco(); }
    bool Lee_Pantalla(std::vector<uint16_t>& px, int& ancho, int& alto) override {
        Toma_Marco();
        if (marco_.empty()) return false;
        px = marco_;
        ancho = ancho_marco_;
        alto = alto_marco_;
        return true;
    }
    bool Pon_Portapapeles(const std::string& texto) override {
        std::lock_guard<std::mutex> g(lock_portapapeles_);
        portapapeles_ = texto;
        return true;
    }
    std::string Lee_Portapapeles() override {
        std::lock_guard<std::mutex> g(lock_portapapeles_);
        return portapapeles_;
    }
    int Caja_Mensaje(const char* texto, const char* titulo) override {
        cajas_.push_back(std::string(titulo) + ": " + texto);
        return respuesta_;
    }
    std::vector<std::string> Cajas_Mostradas() override { return cajas_; }

  private:
    void Toma_Marco() {
        if (!fuente_) return;
        marco_.resize(size_t(ancho_marco_) * size_t(alto_marco_));
        for (int y = 0; y < alto_marco_; ++y)
            std::copy_n(fuente_ + size_t(y) * size_t(stride_fuente_), ancho_marco_, &marco_[size_t(y) * size_t(ancho_marco_)]);
        fuente_ = nullptr;
    }

    int ancho_pantalla_, alto_pantalla_, respuesta_;
    int ancho_ = 0, alto_ = 0;
    std::vector<uint16_t> marco_;
    int ancho_marco_ = 0, alto_marco_ = 0;
    // The surface of the frame presented last and not read back yet.
    const uint16_t* fuente_ = nullptr;
    int stride_fuente_ = 0;
    std::vector<std::string> cajas_;
    // One clipboard for every headless window of the process, as the desktop has one.
    static std::mutex lock_portapapeles_;
    static std::string portapapeles_;
};

std::mutex TBackendHeadless::lock_portapapeles_;
std::string TBackendHeadless::portapapeles_;

}  // namespace

std::unique_ptr<TBackendVentana> Crea_Backend_Headless(const TOpcionesVentanaUI& o) {
    return std::make_unique<TBackendHeadless>(o);
}

}  // namespace plat
