/*
 * Reads an NMEA log into steps of sentences and plays the steps into the master side of a
 * pseudo-terminal. Abre has to succeed first, because Inicia and Escribe_Paso give up while
 * maestro_ is negative. The thread that Inicia starts alternates Duerme and Escribe_Paso until the
 * steps run out, a write fails or Para is called. Para and Duerme share parar_ under mtx_, and
 * terminado_ tells Inicia that the old thread can be joined and replaced.
 */
#include "comms/gps/replay_nmea.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

#include "comms/gps/error_pr.h"
#include "comms/gps/mensaje_nmea.h"
#include "platform/calendario.h"

namespace {

// "hhmmss[.ss]" into milliseconds of the day; -1 when malformed.
int64_t Ms_Del_Dia(const std::string& t) {
    if (t.size() < 6) return -1;
    for (int i = 0; i < 6; ++i)
        if (t[i] < '0' || t[i] > '9') return -1;
    const int h = (t[0] - '0') * 10 + (t[1] - '0'), m = (t[2] - '0') * 10 + (t[3] - '0'),
              s = (t[4] - '0') * 10 + (t[5] - '0');
    // Second 60 is let through, as UTC has leap seconds.
    if (h > 23 || m > 59 || s > 60) return -1;
    int64_t ms = 0;
    if (t.size() > 6 && t[6] == '.') {
        // The scale goes 100, 10, 1, 0, so digits past the third are neither read nor checked:
        // "123519.5" gives 45319 s, thus 45319500 ms.
        int64_t escala = 100;
        for (size_t i = 7; i < t.size() && escala > 0; ++i, escala /= 10) {
            if (t[i] < '0' || t[i] > '9') return -1;
            ms += (t[i] - '0') * escala;
        }
    }
    return ((h * 60 + m) * 60 + s) * 1000LL + ms;
}

int64_t Dias_1970(const std::string& d) {
    if (d.size() != 6) return -1;
    for (char c : d)
        if (c < '0' || c > '9') return -1;
    const int dia = (d[0] - '0') * 10 + (d[1] - '0'), mes = (d[2] - '0') * 10 + (d[3] - '0');
    if (mes < 1 || mes > 12 || dia < 1 || dia > 31) return -1;
    return plat::Dias_Desde_1970(2000 + (d[4] - '0') * 10 + (d[5] - '0'), mes, dia);
}

constexpr int64_t kPausaMaximaMs = 3600000;

}  // namespace

bool Lee_Log_NMEA(const std::string& fichero, std::vector<TFixNMEA>& fixes, int64_t& dia,
                  std::string& error) {
    std::ifstream f(fichero);
    if (!f) {
        error = "cannot read " + fichero;
        return false;
    }
    // -1 marks a day not found yet; a malformed date leaves it so, and the next RMC gets its
    // chance.
    dia = -1;
    fixes.clear();
    for (std::string l; std::getline(f, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        if (l.size() < 7 || l.size() > 200 || l[0] != '$') continue;
        TMensajeNMEA m;
        TErrorPr e;
        if (!m.Lee(l.c_str(), e)) continue;
        if (dia < 0 && m.tipo == "RMC" && m.Num_Palabras() > 9) dia = Dias_1970(m.Palabra(9).c_str());
        const int64_t ms = m.Num_Palabras() > 1 ? Ms_Del_Dia(m.Palabra(1).c_str()) : -1;
        // A GGA and an RMC both at 123519 share one fix. A sentence whose word 1 is no time, such
        // as a GSV, joins the fix before it, and is dropped when there is none yet.
        if (ms >= 0 && (fixes.empty() || fixes.back().ms != ms)) fixes.push_back(TFixNMEA{ms, {}});
        if (!fixes.empty()) fixes.back().frases.push_back(l);
    }
    if (dia < 0) dia = 0;
    return true;
}

bool Lee_Lineas_Log(const std::string& fichero, std::vector<TFixNMEA>& pasos, std::string& error) {
    std::ifstream f(fichero, std::ios::binary);
    if (fichero.empty() || !f) {
        error = "cannot read " + fichero;
        return false;
    }
    pasos.clear();
    for (std::string l; std::getline(f, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        pasos.push_back(TFixNMEA{0, {l}});
    }
    return true;
}

TReplayPty::~TReplayPty() {
    // The thread must be stopped and joined before the descriptors close, or it could write to a
    // closed or reused number.
    Para();
    Espera();
    if (maestro_ >= 0) close(maestro_);
    if (esclavo_ >= 0) close(esclavo_);
}

bool TReplayPty::Abre(std::string& error) {
    if (maestro_ >= 0) return true;
    char nombre[256] = {};
    if (openpty(&maestro_, &esclavo_, nombre, nullptr, nullptr) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        // Both go back to -1 so that the tests on maestro_ still mean "not open" after a failure.
        maestro_ = esclavo_ = -1;
        return false;
    }
    // Raw mode keeps the terminal layer from echoing the sentences or translating their CR LF.
    termios t{};
    tcgetattr(esclavo_, &t);
    cfmakeraw(&t);
    tcsetattr(esclavo_, TCSANOW, &t);
    fcntl(maestro_, F_SETFD, FD_CLOEXEC);
    fcntl(esclavo_, F_SETFD, FD_CLOEXEC);
    esclavo_ruta_ = nombre;
    return true;
}

int64_t TReplayPty::Pausa_Ms(const TFixNMEA& a, const TFixNMEA& b, int ms_fijo, double velocidad) {
    if (ms_fijo > 0) return ms_fijo;
    int64_t paso = b.ms - a.ms;
    // From 86399000 to 1000 the difference is -86398000, which becomes 2000 ms; at velocidad 2 the
    // pause is 1000.
    if (paso < 0) paso += 86400000;
    const double ms = static_cast<double>(paso) / (velocidad > 0 ? velocidad : 1.0);
    // The cap comes before the rounding, so a tiny velocidad cannot overflow the integer.
    return static_cast<int64_t>(std::llround(std::min(ms, static_cast<double>(kPausaMaximaMs))));
}

void TReplayPty::Inicia(std::vector<TFixNMEA> pasos, int ms_fijo, double velocidad) {
    if (maestro_ < 0) return;
    // A writer that ended (all written, or stopped) makes way for the new steps.
    if (hilo_.joinable()) {
        // A writer still running keeps its steps and the new ones are dropped without notice;
        // after Para, call Espera before starting again.
        if (!terminado_.load()) return;
        // Assigning to a std::thread that is still joinable would end the program.
        hilo_.join();
    }
    {
        std::lock_guard<std::mutex> l(mtx_);
        parar_ = false;
    }
    // Cleared before the thread exists, so that a very short run cannot have its own true
    // overwritten.
    terminado_ = false;
    hilo_ = std::thread([this, p = std::move(pasos), ms_fijo, velocidad]() mutable {
        Hilo(std::move(p), ms_fijo, velocidad);
    });
}

void TReplayPty::Espera() {
    // A thread that joined itself would deadlock, hence the test on the id.
    if (hilo_.joinable() && hilo_.get_id() != std::this_thread::get_id()) hilo_.join();
}

void TReplayPty::Para() {
    // Setting the flag under the mutex keeps the wake-up from falling between Duerme's test of
    // parar_ and its wait.
    std::lock_guard<std::mutex> l(mtx_);
    parar_ = true;
    cv_.notify_all();
}

bool TReplayPty::Duerme(int64_t ms) {
    std::unique_lock<std::mutex> l(mtx_);
    // True when the whole time went by, false when stopped. The predicate is tested even for 0 ms,
    // so a stop also takes effect between steps without a pause.
    return !cv_.wait_for(l, std::chrono::milliseconds(std::max<int64_t>(ms, 0)), [this] { return parar_; });
}

void TReplayPty::Hilo(std::vector<TFixNMEA> pasos, int ms_fijo, double velocidad) {
    // Fixed steps wait before each line, as a receiver's first sentence comes a period after it
    // is plugged in; timed steps start with the first fix at once.
    for (size_t i = 0; i < pasos.size(); ++i) {
        const int64_t pausa = ms_fijo > 0 ? ms_fijo
                              : i == 0    ? 0
                                          : Pausa_Ms(pasos[i - 1], pasos[i], 0, velocidad);
        if (!Duerme(pausa) || !Escribe_Paso(pasos[i])) break;
    }
    terminado_ = true;
}

bool TReplayPty::Escribe_Paso(const TFixNMEA& paso) {
    if (maestro_ < 0) return false;
    std::string bloque;
    for (const std::string& s : paso.frases) bloque += s + "\r\n";
    size_t hecho = 0;
    while (hecho < bloque.size()) {
        const ssize_t k = write(maestro_, bloque.data() + hecho, bloque.size() - hecho);
        // A signal may interrupt the write before any byte is out; the same piece is tried again.
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        hecho += static_cast<size_t>(k);
    }
    // Counts whole steps, not sentences, and carries on over later calls of Inicia.
    ++escritos_;
    return true;
}
