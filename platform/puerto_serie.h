// Serial ports over termios: the device's communications driver as the GPS protocols need it.
// A port is a character device opened for reading and writing, not shared; the line is set to raw
// 8N1 without flow control; reads wait with poll for at most their time limit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The serial devices present, for ports named by number: /dev/serial/by-id/* first (sorted), then
// /dev/ttyUSB* and /dev/ttyACM* (sorted), each device once.
std::vector<std::string> Descubre_Puertos_Serie();

// True when the path names a character device.
bool Es_Dispositivo_Caracteres(const std::string& ruta);

// Modem-line functions (the values the protocols hand over).
enum TFuncionLinea { kPonDTR = 5, kQuitaDTR = 6, kPonRTS = 3, kQuitaRTS = 4 };

class TPuertoSerie {
  public:
    TPuertoSerie() = default;
    ~TPuertoSerie() { Cierra(); }
    TPuertoSerie(const TPuertoSerie&) = delete;
    TPuertoSerie& operator=(const TPuertoSerie&) = delete;

    // Opens a character device (anything else fails with ENODEV); errno-style number in error.
    bool Abre(const std::string& ruta, int& error);
    bool Abierto() const { return fd_ >= 0; }
    // Raw 8N1, no flow control, the given rate (unknown rates fall back to 4800). Nothing is
    // checked beyond the system call's result.
    bool Pon_Baudios(int baudios);
    // Waits at most ms for bytes, then reads what is there (at most n). Bytes read, 0 on time-out,
    // -1 on a failed call (errno in error).
    int Lee(char* destino, int n, int ms, int& error);
    // Writes everything, waiting while the driver's queue is full; false on a failed call.
    bool Escribe(const char* bytes, int n, int& error);
    // Drops the queued bytes: 1 output, 2 input.
    bool Purga(int colas);
    // Waits, at most ms, until the driver has sent what was written; false when some is still queued.
    bool Espera_Salida(int ms);
    // Sets or clears DTR or RTS; ptys answer these with an error, which is not one.
    bool Funcion_Linea(int funcion);
    void Cierra();

  private:
    int fd_ = -1;
};

}  // namespace plat
