// The other instances of the program: one Unix socket per user and instance name (a main-window
// class in a program folder, Clase_Carpeta), through which a second start hands its command line to
// the running instance. The socket lives in
// $XDG_RUNTIME_DIR/zelnor/ (else /tmp/zelnor-<uid>/), a folder of the user's own, mode 0700 and no
// link; the first start binds "<class>.sock" there, a socket nobody answers on is stale and
// replaced, and every peer's uid is checked with SO_PEERCRED before a byte of it is read.
//
// A connection carries frames one after the other until the peer closes it. A frame is a 20-byte
// header of five little-endian 32-bit fields, then its data:
//   kind (1 a window message, 2 bring the window to the front, 3 open a file), message number,
//   first parameter (signed), second parameter (signed), data length (at most PATH_MAX bytes).
// No frame carries a pointer: only numbers, and for kind 3 the file's absolute path in UTF-8.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace plat {

enum : uint32_t { TRAMA_MENSAJE = 1, TRAMA_AL_FRENTE = 2, TRAMA_ABRE_FICHERO = 3 };
constexpr size_t kCabeceraTrama = 20;
constexpr size_t kMaxDatosTrama = PATH_MAX;

struct TTramaInstancia {
    uint32_t tipo = 0;
    uint32_t mensaje = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    std::string datos;
};

// The frame's bytes appended to salida; false when its data is longer than the maximum.
bool Codifica_Trama(const TTramaInstancia& t, std::string& salida);
// Reads the frame at the start of datos: 1 with the frame and the bytes it took, 0 when more bytes
// are needed, -1 when the header announces more data than a frame may carry.
int Decodifica_Trama(const uint8_t* datos, size_t n, TTramaInstancia& t, size_t& usados);

// The instance name of a main-window class in a program folder: the class, a dot and 16 hex digits
// of a 64-bit FNV-1a hash of the folder's real path. Two copies of the program in two folders are
// two instances apart, as on the device; the same folder reached by two paths is one.
std::string Clase_Carpeta(const char* clase, const std::string& carpeta_programa);

// The folder of the instance sockets, made when missing; false with the reason when it is not a
// folder of the user's own (another owner, a link, not a folder).
bool Carpeta_Instancias(std::string& carpeta, std::string& error);

// The uid of a connected peer. Tests replace the source; null restores SO_PEERCRED.
using FuncionCredenciales = bool (*)(int fd, uint32_t& uid);
void Set_Credenciales_Instancia(FuncionCredenciales f);

// The running instance's end: binds the socket and hands every frame of an admitted peer to a
// function, on a thread of its own, one connection at a time.
class TServidorInstancia {
  public:
    using FuncionTrama = void (*)(void* dato, const TTramaInstancia& t);
    // A peer or frame refused, in words for the log.
    using FuncionAviso = void (*)(void* dato, const char* texto);
    enum : int { RESERVA_PRIMERA, RESERVA_OTRA, RESERVA_ERROR };

    TServidorInstancia() = default;
    ~TServidorInstancia() { Libera(); }
    TServidorInstancia(const TServidorInstancia&) = delete;
    TServidorInstancia& operator=(const TServidorInstancia&) = delete;

    // RESERVA_PRIMERA: the socket is bound and served; RESERVA_OTRA: another instance answers on it;
    // RESERVA_ERROR: neither, with the reason.
    int Reserva(const char* clase, FuncionTrama f, FuncionAviso aviso, void* dato, std::string& error);
    // Stops serving and removes the socket (when it is still the one bound here).
    void Libera();
    bool Reservada() const { return fd_ >= 0; }

  private:
    void Sirve();
    void Atiende(int fd);

    int fd_ = -1;
    int despierta_[2] = {-1, -1};
    std::string ruta_;
    uint64_t inodo_ = 0;
    FuncionTrama funcion_ = nullptr;
    FuncionAviso aviso_ = nullptr;
    void* dato_ = nullptr;
    std::thread hilo_;
};

// Sends the frames to the running instance of the class over one connection: false when no
// instance of this user answers, or a send fails.
bool Envia_Tramas_Instancia(const char* clase, const std::vector<TTramaInstancia>& tramas,
                            std::string& error);

}  // namespace plat
