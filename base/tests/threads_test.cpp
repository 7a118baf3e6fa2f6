#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "base/threads/critical_section.h"
#include "base/threads/event_kvx.h"
#include "base/threads/thread_kvx.h"

namespace {

// Tries the lock from a thread of its own and leaves it again when it got it.
bool TryDesdeOtroHilo(const TCriticalSectionKVX& cs) {
    bool r = false;
    std::thread t([&] {
        r = cs.TryEntra();
        if (r) cs.Sale();
    });
    t.join();
    return r;
}

// Holds a lock on a thread of its own until released.
class TPoseedor {
public:
    explicit TPoseedor(const TCriticalSectionKVX& cs)
        : cs_(cs), t_([this] {
              cs_.Entra();
              dentro_.release();
              suelta_.acquire();
              cs_.Sale();
          }) {
        dentro_.acquire();
    }
    ~TPoseedor() {
        suelta_.release();
        t_.join();
    }

private:
    const TCriticalSectionKVX& cs_;
    std::binary_semaphore dentro_{0};
    std::binary_semaphore suelta_{0};
    std::thread t_;
};

template <class F>
bool EsperaHasta(F cond, int ms = 5000) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> g_log;
void RegistraPrueba(const char* t, bool) {
    g_log.emplace_back(t);
}

}  // namespace

TEST(CriticalSection, TryEntraAcrossThreadsAndRecursion) {
    TCriticalSectionKVX cs;
    {
        TPoseedor otro(cs);
        EXPECT_FALSE(cs.TryEntra());  // held by another thread: false at once
    }
    cs.Entra();
    ASSERT_TRUE(cs.TryEntra());  // already ours: entered a second time
    EXPECT_FALSE(TryDesdeOtroHilo(cs));
    cs.Sale();
    EXPECT_FALSE(TryDesdeOtroHilo(cs));  // still held once
    cs.Sale();
    EXPECT_TRUE(TryDesdeOtroHilo(cs));
}

TEST(CriticalSection, HolderReleasesOnlyWhatItHolds) {
    TCriticalSectionKVX cs;
    {
        TPoseedor otro(cs);
        {
            TCriticalSectionKVXEntra h(cs, false);
            EXPECT_FALSE(h.Dentro());
            EXPECT_FALSE(h.TryEntra());
            EXPECT_FALSE(h.Dentro());
        }
        EXPECT_FALSE(cs.TryEntra());  // the other thread still owns it
    }
    EXPECT_TRUE(TryDesdeOtroHilo(cs));

    // After Sale the holder is unbound: Entra and the destructor do nothing.
    cs.Entra();
    {
        TCriticalSectionKVXEntra h(cs, true);
        h.Sale();
        EXPECT_FALSE(TryDesdeOtroHilo(cs));  // our own entry stands
        h.Entra();
        EXPECT_FALSE(h.Dentro());
        cs.Sale();
        EXPECT_TRUE(TryDesdeOtroHilo(cs));  // h.Entra did not enter
        cs.Entra();
    }
    EXPECT_FALSE(TryDesdeOtroHilo(cs));  // the destructor did not leave a second time
    cs.Sale();

    // An unbound holder, whether made so or after Sale, answers TryEntra with true and enters nothing.
    TCriticalSectionKVXEntra sin(static_cast<const TCriticalSectionKVX*>(nullptr), true);
    EXPECT_TRUE(sin.TryEntra());
    sin.Sale();
    EXPECT_TRUE(sin.TryEntra());
    TCriticalSectionKVXEntra h(cs, true);
    h.Sale();
    {
        TPoseedor otro(cs);
        EXPECT_TRUE(h.TryEntra());
        EXPECT_FALSE(h.Dentro());
    }
}

TEST(CriticalSection, GlobalLockClassIsRecursive) {
    static constinit TCriticalSectionKVX2 global;  // constant-initialised like the monitor lock
    global.Entra();
    EXPECT_TRUE(global.TryEntra());
    global.Sale();
    EXPECT_FALSE(TryDesdeOtroHilo(global.cs));
    global.Sale();
    EXPECT_TRUE(TryDesdeOtroHilo(global.cs));
}

TEST(Event, SignalStatesAndTimeOut) {
    {
        TEventKVX ev;
        EXPECT_EQ(ev.WaitForSingleObject(0), 258);  // created unsignalled
        ev.SetEvent();
        EXPECT_EQ(ev.WaitForSingleObject(0), 0);
        EXPECT_EQ(ev.WaitForSingleObject(0), 258);  // the wait consumed the signal
    }
    {
        TEventKVX ev;
        ev.SetEvent();
        ev.ResetEvent();
        EXPECT_EQ(ev.WaitForSingleObject(0), 258);
    }
    {
        TEventKVX ev;
        ev.SetEvent();
        ev.SetEvent();
        EXPECT_EQ(ev.WaitForSingleObject(0), 0);
        EXPECT_EQ(ev.WaitForSingleObject(0), 258);
    }
    {
        TEventKVX ev;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(ev.WaitForSingleObject(60), 258);
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(55));
    }
}

TEST(Event, OneSignalReleasesOneWaiter) {
    TEventKVX ev;
    std::atomic<int> r1{-2}, r2{-2};
    std::thread a([&] { r1 = ev.WaitForSingleObject(400); });
    std::thread b([&] { r2 = ev.WaitForSingleObject(400); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ev.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(r1.load() + r2.load(), 258);  // one got the signal (0), the other timed out (258)
    EXPECT_TRUE(r1 == 0 || r2 == 0);

    std::atomic<int> r{-2};
    std::thread c([&] { r = ev.WaitForSingleObject(0xFFFFFFFFu); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ev.SetEvent();
    c.join();
    EXPECT_EQ(r.load(), 0);
}

namespace {

// Waits for its event, as workers do.
class THiloEspera : public TThreadKVX {
public:
    THiloEspera() : TThreadKVX("THiloEspera") {}
    ~THiloEspera() override {
        if (!TieneHandle()) return;
        ev.SetEvent();
        EsperaHasta([this] { return !Running(); });
    }
    int Run() override {
        ev.WaitForSingleObject(0xFFFFFFFFu);
        return 0;
    }
    TEventKVX ev;
};

class THiloLanza : public TThreadKVX {
public:
    THiloLanza() : TThreadKVX("THiloLanza") {}
    int Run() override {
        ++vueltas;
        throw std::runtime_error("fallo");
    }
    std::atomic<int> vueltas{0};
};

}  // namespace

TEST(Thread, PriorityLevels) {
    THiloEspera h;
    EXPECT_STREQ(h.Nombre().c_str(), "THiloEspera");
    ASSERT_TRUE(h.Start());
    EXPECT_TRUE(h.TieneHandle());
    EXPECT_NE(h.ThreadId(), 0u);
    const int esperado[6] = {7, 5, 4, 3, 2, 1};
    for (int nivel = 5; nivel >= 0; --nivel) {
        h.SetPrioridad(nivel);
        EXPECT_EQ(h.GetPrioridadSistema(), esperado[nivel]) << "level " << nivel;
    }
    // Idle is the lowest nice value, which any process may set.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(h.ThreadId())), 19);
    h.SetPrioridad(5);
    h.SetPrioridad(9);
    EXPECT_EQ(h.GetPrioridadSistema(), 1);
    h.SetPrioridad(-1);
    EXPECT_EQ(h.GetPrioridadSistema(), 1);

    THiloEspera nunca;
    nunca.SetPrioridad(0);
    EXPECT_FALSE(nunca.TieneHandle());
    EXPECT_EQ(nunca.GetPrioridadSistema(), 3);

    // The calling thread's own priority, on a thread of its own so the test process keeps its nice.
    int p0 = -1, p9 = -1, nice0 = 0;
    std::thread t([&] {
        TThreadKVX::SetPrioridadActual(0);
        p0 = plat::Hilo_GetPrioridadActual();
        nice0 = getpriority(PRIO_PROCESS, static_cast<id_t>(plat::Hilo_IdActual()));
        TThreadKVX::SetPrioridadActual(9);
        p9 = plat::Hilo_GetPrioridadActual();
    });
    t.join();
    EXPECT_EQ(p0, 7);
    EXPECT_EQ(nice0, 19);
    EXPECT_EQ(p9, 7);
}

TEST(Thread, RunThatThrowsIsLoggedAndMayStartAgain) {
    g_log.clear();
    SetRegistraComun(RegistraPrueba);
    THiloLanza h;
    EXPECT_TRUE(h.Running());  // 1 from construction
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(EsperaHasta([&] { return !h.Running(); }));
    EXPECT_EQ(h.vueltas.load(), 1);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(EsperaHasta([&] { return !h.Running(); }));
    EXPECT_EQ(h.vueltas.load(), 2);
    SetRegistraComun(nullptr);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_NE(g_log[0].find("Exception in thread"), std::string::npos) << g_log[0];
}
