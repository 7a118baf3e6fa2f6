/*
 * Offers named events and message queues between processes of one user, over POSIX semaphores and
 * message queues. Object names go through Nombre_IPC, so both sides need the same uid and suffix
 * to meet. Either side may come first, since opening creates what is missing, and the objects
 * persist until they are removed by name. A TColaMensajes has to be opened before Lee or Escribe;
 * its failures come back as a code.
 */
#include "platform/ipc.h"

#include <fcntl.h>
#include <mqueue.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace plat {

namespace {

constexpr int kMensajesCola = 20;
// A queue made by someone else with huge messages is not read into a huge buffer.
constexpr long kMaxBytesMensajeAjeno = 1 << 20;

std::mutex g_m;
std::string g_sufijo;
std::atomic<FuncionFstatCola> g_fstat{nullptr};

// Gives an absolute real-time deadline, the form the timed calls expect. At 5.6 s, 1700 ms first
// makes 6 s and 1300000000 ns, which the carry turns into 7 s and 300000000 ns.
timespec Limite(unsigned ms) {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        ++t.tv_sec;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

}  // namespace

// For uid 1000 and no suffix, "X" becomes "/X.1000". A null name counts as empty.
std::string Nombre_IPC(const char* nombre) {
    std::lock_guard<std::mutex> l(g_m);
    return "/" + std::string(nombre ? nombre : "") + "." + std::to_string(::geteuid()) + g_sufijo;
}

void Set_Sufijo_IPC(const char* sufijo) {
    std::lock_guard<std::mutex> l(g_m);
    g_sufijo = sufijo ? sufijo : "";
}

// A setter may come before any waiter: the count stays at 1 and the next Espera_Evento returns at
// once. Setting an event that is already set adds nothing.
bool Senyala_Evento(const char* nombre) {
    sem_t* s = ::sem_open(Nombre_IPC(nombre).c_str(), O_CREAT, 0600, 0);
    if (s == SEM_FAILED) return false;
    int v = 0;
    // Check and post are two steps: two setters at once may leave a count of 2, which only wakes
    // the waiter one extra time.
    if (::sem_getvalue(s, &v) == 0 && v == 0) ::sem_post(s);
    ::sem_close(s);
    return true;
}

bool Espera_Evento(const char* nombre, unsigned ms) {
    sem_t* s = ::sem_open(Nombre_IPC(nombre).c_str(), O_CREAT, 0600, 0);
    if (s == SEM_FAILED) return false;
    const timespec t = Limite(ms);
    int r;
    // The deadline is absolute, so retrying after a signal does not lengthen the wait. Success
    // takes one from the count, which resets the event.
    while ((r = ::sem_timedwait(s, &t)) != 0 && errno == EINTR) {
    }
    ::sem_close(s);
    return r == 0;
}

void Borra_Evento(const char* nombre) {
    ::sem_unlink(Nombre_IPC(nombre).c_str());
}

bool Hay_Colas_Mensajes() {
    mq_attr a{};
    a.mq_maxmsg = 1;
    a.mq_msgsize = 1;
    const std::string n = Nombre_IPC("QuorvApiMsgQ_prueba") + "_" + std::to_string(::getpid());
    const mqd_t q = ::mq_open(n.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600, &a);
    // Only ENOSYS counts as having no queues; another failure, such as a limit reached, still
    // answers true.
    if (q == static_cast<mqd_t>(-1)) return errno != ENOSYS;
    ::mq_close(q);
    ::mq_unlink(n.c_str());
    return true;
}

int Max_Mensajes_Cola() {
    int m = kMensajesCola;
    if (FILE* f = std::fopen("/proc/sys/fs/mqueue/msg_max", "r")) {
        int v = 0;
        // The system's limit can only lower the wish of 20: 10 gives 10, while 50 leaves 20.
        if (std::fscanf(f, "%d", &v) == 1 && v > 0 && v < m) m = v;
        std::fclose(f);
    }
    return m;
}

void Set_Fstat_Colas(FuncionFstatCola f) {
    g_fstat.store(f);
}

bool TColaMensajes::Abre(const char* nombre, bool escritura, int& codigo) {
    Cierra();
    mq_attr a{};
    a.mq_maxmsg = Max_Mensajes_Cola();
    a.mq_msgsize = kBytesMensajeCola;
    const std::string n = Nombre_IPC(nombre);
    const mqd_t q = ::mq_open(n.c_str(), (escritura ? O_WRONLY : O_RDONLY) | O_CREAT | O_CLOEXEC, 0600, &a);
    if (q == static_cast<mqd_t>(-1)) {
        codigo = errno;
        return false;
    }
    // On Linux a queue descriptor is a file of the mqueue file system: its owner and mode are the
    // queue's, whoever created it.
    struct stat st {};
    FuncionFstatCola f = g_fstat.load();
    const int r = f ? f(q, &st) : ::fstat(q, &st);
    mq_attr real{};
    // An existing queue keeps its own owner, mode and sizes whatever mq_open was given, so they
    // are read back. The message size is bounded because Lee allocates a buffer that large.
    if (r != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 || ::mq_getattr(q, &real) != 0 ||
        real.mq_msgsize <= 0 || real.mq_msgsize > kMaxBytesMensajeAjeno) {
        ::mq_close(q);
        codigo = kErrorColaAjena;
        return false;
    }
    q_ = q;
    tam_mensaje_ = static_cast<size_t>(real.mq_msgsize);
    return true;
}

void TColaMensajes::Cierra() {
    if (q_ >= 0) ::mq_close(q_);
    q_ = -1;
}

bool TColaMensajes::Lee(std::string& mensaje, size_t max, unsigned ms, int& codigo) {
    mensaje.clear();
    if (q_ < 0) {
        codigo = kErrorColaCerrada;
        return false;
    }
    // Sized by the queue and not by max, since receiving into a buffer smaller than the queue's
    // message size fails.
    std::string buf(tam_mensaje_, '\0');
    const timespec t = Limite(ms);
    ssize_t n;
    while ((n = ::mq_timedreceive(q_, buf.data(), buf.size(), nullptr, &t)) < 0 && errno == EINTR) {
    }
    if (n < 0) {
        codigo = errno == EBADF ? kErrorColaCerrada : errno;
        return false;
    }
    // A message longer than max is cut, and its rest is lost because receiving has already removed
    // it from the queue.
    mensaje.assign(buf.data(), std::min(static_cast<size_t>(n), max));
    return true;
}

// On a full queue this waits for room until the deadline, then fails with ETIMEDOUT in codigo.
bool TColaMensajes::Escribe(const void* datos, size_t n, unsigned ms, int& codigo) {
    if (q_ < 0) {
        codigo = kErrorColaCerrada;
        return false;
    }
    const timespec t = Limite(ms);
    int r;
    while ((r = ::mq_timedsend(q_, static_cast<const char*>(datos), n, 0, &t)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        codigo = errno == EBADF ? kErrorColaCerrada : errno;
        return false;
    }
    return true;
}

void TColaMensajes::Borra(const char* nombre) {
    ::mq_unlink(Nombre_IPC(nombre).c_str());
}

}  // namespace plat
