// Unnamed auto-reset event.
#pragma once
#include <cstdint>

#include "platform/threads.h"

class TEventKVX {
public:
    TEventKVX() = default;
    ~TEventKVX() = default;
    // Releases one waiter; with none, stays signalled until the next wait consumes it.
    void SetEvent() { ev_.Set(); }
    void ResetEvent() { ev_.Reset(); }
    // 0 when signalled (the signal is consumed), 258 on time-out, -1 on failure.
    // A time-out of 0xFFFFFFFF waits without limit.
    int WaitForSingleObject(uint32_t ms) { return ev_.Espera(ms); }

private:
    plat::TEvento ev_;
};
