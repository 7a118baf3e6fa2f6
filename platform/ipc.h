// Named events and point-to-point message queues between processes of one user. An event is a
// POSIX semaphore and a queue a POSIX message queue, both named "/" + the system's name + "." + the
// uid (so "/EventQuorvAPI.1000", "/QuorvApiMsgQ1_tx.1000"), so that users never share one.
// Both are created owner-only (0600); a queue another user owns, or that others may use, is
// refused.
#pragma once
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace plat {

// The system name of an event or a queue.
std::string Nombre_IPC(const char* nombre);
// Tests append a tag of their own to every name, so that parallel runs never meet; "" removes it.
void Set_Sufijo_IPC(const char* sufijo);

// Sets the named auto-reset event: the semaphore is posted only while its count is 0, so that any
// number of sets leave one wake-up. False with errno when it cannot be opened.
bool Senyala_Evento(const char* nombre);
// Waits at most ms for the event and takes it (the requesting side); false when not set in time.
bool Espera_Evento(const char* nombre, unsigned ms);
// Removes the name (tests).
void Borra_Evento(const char* nombre);

// Whether the kernel has message queues at all.
bool Hay_Colas_Mensajes();
// The queues' capacity: 20 messages, fewer when /proc/sys/fs/mqueue/msg_max allows fewer.
int Max_Mensajes_Cola();
constexpr long kBytesMensajeCola = 1024;

// The owner and mode of an open queue. Tests replace it; null restores fstat.
using FuncionFstatCola = int (*)(int fd, struct stat* st);
void Set_Fstat_Colas(FuncionFstatCola f);

// Codes besides errno that the queue calls give.
constexpr int kErrorColaCerrada = 6;    // the queue is not open (the system's invalid handle)
constexpr int kErrorColaAjena = EPERM;  // another user owns it, or others may use it

class TColaMensajes {
  public:
    TColaMensajes() = default;
    ~TColaMensajes() { Cierra(); }
    TColaMensajes(const TColaMensajes&) = delete;
    TColaMensajes& operator=(const TColaMensajes&) = delete;

    // Opens the queue, creating it when missing, for reading or for writing; false with the code.
    bool Abre(const char* nombre, bool escritura, int& codigo);
    bool Abierta() const { return q_ >= 0; }
    void Cierra();
    // One message, waiting at most ms; only its first max bytes are kept. False with the code
    // (ETIMEDOUT when none came).
    bool Lee(std::string& mensaje, size_t max, unsigned ms, int& codigo);
    // One message of n bytes, waiting at most ms for room; false with the code (EMSGSIZE when it
    // is longer than the queue's messages).
    bool Escribe(const void* datos, size_t n, unsigned ms, int& codigo);
    // Removes the name (tests).
    static void Borra(const char* nombre);

  private:
    int q_ = -1;
    size_t tam_mensaje_ = 0;
};

}  // namespace plat
