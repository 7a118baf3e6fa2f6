// What a window system does for TVentanaUI; the window keeps the geometry and the queue.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/ventana_ui.h"

namespace plat {

class TBackendVentana {
  public:
    virtual ~TBackendVentana() = default;
    // Makes the system's window, hidden; false with the reason in error.
    virtual bool Crea(const char* titulo, int ancho, int alto, std::string& error) = 0;
    virtual void Cierra() = 0;
    // Turns the system's pending events into messages of the window (window's thread).
    virtual void Bombea(TVentanaUI& v) { (void)v; }
    // Whether waiting for messages must poll the system every few milliseconds.
    virtual unsigned Sondeo_Ms() const { return 0; }
    virtual void Coloca(int x, int y, int ancho, int alto) = 0;
    virtual void Muestra(int vista) = 0;
    // Brings the window in front of the others (window's thread); nothing headless.
    virtual void Al_Frente() {}
    virtual void Tamano_Pantalla(int& ancho, int& alto) = 0;
    virtual float Dpi() = 0;
    virtual void Presenta(const uint16_t* pixels, int stride, int ancho, int alto) = 0;
    // Only the zones changed since the last frame presented; the whole frame where the system
    // keeps no copy of it.
    virtual void Presenta_Zonas(const uint16_t* pixels, int stride, int ancho, int alto,
                                const std::vector<TZonaVentana>& zonas) {
        (void)zonas;
        Presenta(pixels, stride, ancho, alto);
    }
    // The surface presented last is about to go.
    virtual void Suelta_Superficie() {}
    virtual bool Lee_Pantalla(std::vector<uint16_t>& pixels, int& ancho, int& alto) = 0;
    virtual TVentana* Nativa() { return nullptr; }
    virtual bool Pon_Portapapeles(const std::string& texto) = 0;
    virtual std::string Lee_Portapapeles() = 0;
    virtual int Caja_Mensaje(const char* texto, const char* titulo) = 0;
    virtual std::vector<std::string> Cajas_Mostradas() { return {}; }
};

std::unique_ptr<TBackendVentana> Crea_Backend_Headless(const TOpcionesVentanaUI& o);
std::unique_ptr<TBackendVentana> Crea_Backend_SDL(const TOpcionesVentanaUI& o);

}  // namespace plat
