// An NMEA log replayed as a receiver would send it: the log grouped into fixes, and a pseudo-terminal
// pair whose slave a serial port opens while a thread writes the sentences into the master, paced by
// fixed milliseconds or by the fixes' own times.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One NMEA log grouped into fixes: the sentences of each distinct time, with the time of day (ms).
struct TFixNMEA {
    int64_t ms = 0;
    std::vector<std::string> frases;
};
// The day of the log's first dated sentence (days since 1970, 0 when none) and its fixes; false
// when the file cannot be read.
bool Lee_Log_NMEA(const std::string& fichero, std::vector<TFixNMEA>& fixes, int64_t& dia, std::string& error);
// Every line of a log but blank and "#" lines, each a step of its own (time 0), as it stands.
bool Lee_Lineas_Log(const std::string& fichero, std::vector<TFixNMEA>& pasos, std::string& error);

class TReplayPty {
  public:
    TReplayPty() = default;
    TReplayPty(const TReplayPty&) = delete;
    TReplayPty& operator=(const TReplayPty&) = delete;
    // Stops the writer and closes the pair.
    ~TReplayPty();

    // Opens the raw pair; the slave stays open here too, so that a port closing it never hangs the
    // line up.
    bool Abre(std::string& error);
    const std::string& Esclavo() const { return esclavo_ruta_; }

    // Writes the steps from a thread of its own, each line ended by CR LF: ms_fijo apart when above
    // 0, else at the fixes' time differences divided by velocidad (a step back past midnight
    // counts forward; a pause is at most an hour). After a writer that ended, the pair takes new
    // steps.
    void Inicia(std::vector<TFixNMEA> pasos, int ms_fijo, double velocidad);
    // Writes one step now, on the caller's thread, as Inicia's writer does; false when the pair
    // is not open or the write fails. Not beside a running writer.
    bool Escribe_Paso(const TFixNMEA& paso);
    // Waits for the writer to end (all written, or Para).
    void Espera();
    void Para();
    bool Terminado() const { return terminado_.load(); }
    size_t Escritos() const { return escritos_.load(); }

    // Milliseconds from one step to the next, as Inicia paces them.
    static int64_t Pausa_Ms(const TFixNMEA& a, const TFixNMEA& b, int ms_fijo, double velocidad);

  private:
    void Hilo(std::vector<TFixNMEA> pasos, int ms_fijo, double velocidad);
    bool Duerme(int64_t ms);

    int maestro_ = -1, esclavo_ = -1;
    std::string esclavo_ruta_;
    std::thread hilo_;
    std::mutex mtx_;
    std::condition_variable cv_;
    bool parar_ = false;
    std::atomic<bool> terminado_{false};
    std::atomic<size_t> escritos_{0};
};
