// TThreadBlockElem: the reader/writer block that every thread takes on an element before it reads
// or changes the element's data. Readers never wait for readers; a reader waits for a writer of
// another thread and a writer for anyone of another thread; the thread that took the first
// recorded block of an element never waits for its own blocks. A waiter gives up after a bounded
// time, writes one line to the engine log and breaks the block rather than hang.
//
// The counters live in the element header; every change of them and of the holder table happens
// under one process-wide lock.
#pragma once
#include <cstdint>

class TElementoGPS;

class TThreadBlockElem {
  public:
    // Returns holding the block (or having broken a stuck one). A null element makes the guard
    // inert. The label names the caller in the diagnostics.
    TThreadBlockElem(TElementoGPS* elemento, bool escritor, const char* etiqueta = nullptr);
    virtual ~TThreadBlockElem();
    TThreadBlockElem(const TThreadBlockElem&) = delete;
    TThreadBlockElem& operator=(const TThreadBlockElem&) = delete;

    // The wait: at most 'rondas' rounds of 'ms' milliseconds each (1000 of 10 ms), through the
    // sleep function given (the platform's when null). Tests shorten it.
    static void Set_Espera(int rondas, uint32_t ms, void (*duerme)(uint32_t) = nullptr);
    // The holder table emptied and the wait back to its defaults (the subsystem's start and
    // release; tests between cases).
    static void Reinicia();
    // Entries in use and the table's high-water count, for the diagnostics and the tests.
    static int Num_Holders();
    static int Cuenta_Holders();

  private:
    TElementoGPS* elemento_;
    bool escritor_;
    uint32_t hilo_;
};
