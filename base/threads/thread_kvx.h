// Base of every worker thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/strings/dstring.h"
#include "platform/threads.h"

class TThreadKVX {
public:
    explicit TThreadKVX(const char* nombre);
    // Releases the name only: a derived class stops its thread before it is destroyed.
    virtual ~TThreadKVX();
    TThreadKVX(const TThreadKVX&) = delete;
    TThreadKVX& operator=(const TThreadKVX&) = delete;

    // The thread body.
    virtual int Run() = 0;
    // Request to stop; only workers that keep their own stop flag override it.
    virtual void Parate() {}

    // Creates the system thread at once; may be called again once Run has returned.
    bool Start();
    // Priority levels 0 (background) to 5 (urgent); other values keep the current priority.
    void SetPrioridad(int nivel);
    static void SetPrioridadActual(int nivel);
    // System priority of the thread, 0 time-critical to 7 idle.
    int GetPrioridadSistema() const;

    bool Running() const { return running.load() != 0; }
    const DString& Nombre() const { return nombre; }
    uint32_t ThreadId() const { return thread_id; }
    bool TieneHandle() const { return static_cast<bool>(handle); }

    // Level to system priority; -1 for a level outside the scale.
    static int Nivel_a_Prioridad(int nivel);

protected:
    DString nombre;
    plat::THandleHilo handle;
    uint32_t thread_id = 0;
    std::atomic<int> running{1};

private:
    static void Proc(void* p);
};
