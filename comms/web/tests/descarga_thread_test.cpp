// The background download thread: order, replacement only when complete, failures, and an owner
// that goes away in the middle of a download.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "base/services/servicios.h"
#include "comms/web/descarga_thread.h"
#include "comms/web/tests/servidor_prueba.h"

namespace {
// Collects the callbacks that arrive from the download thread. The mutex guards avisos, and the
// texts are copied into std::string so they can be read after the callback has returned.
struct TRegistroAvisos {
    std::mutex m;
    std::condition_variable cv;
    struct Aviso {
        std::string fichero, error, extra;
        bool ok;
    };
    std::vector<Aviso> avisos;
    static void Callback(void* user, TDownloadData* d, DString& error, bool ok) {
        auto* r = static_cast<TRegistroAvisos*>(user);
        std::lock_guard<std::mutex> g(r->m);
        r->avisos.push_back({d->fichero.c_str(), error.c_str(), d->campos.c_str(), ok});
        r->cv.notify_all();
    }
    // Waits for a total of n notices since the record was made, not for n new ones. The predicate
    // covers notices that came before the call; after 20 seconds without enough of them the result
    // is false.
    bool Espera(size_t n) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::seconds(20), [&] { return avisos.size() >= n; });
    }
};
}  // namespace

TEST(DescargaThread, QueuedFilesComeInOrderAndReplaceOnlyWhenComplete) {
    Config_Memoria_Vacia();
    TCarpetaTemporal dir;
    std::atomic<bool> a_medias{false};
    TServidorPrueba srv([&](const TPeticionPrueba& p, TConexionPrueba& c) {
        if (p.destino == "/slow") {
            // The announced 20 bytes are the 4 of "new-" and the 16 of "content-complete", so the
            // file is incomplete until the second piece is sent.
            c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nnew-");
            a_medias = true;
            // The pause holds the transfer half done while the test looks at the old file.
            c.Espera(400);
            c.Envia("content-complete");
            return;
        }
        if (p.destino == "/missing") return (void)c.Envia(Respuesta(404, "gone"));
        // A 200 answer whose body starts with "ERROR=" must count as a failure, with the rest of
        // the body as its message.
        if (p.destino == "/refused") return (void)c.Envia(Respuesta(200, "ERROR=quota exceeded"));
        c.Envia(Respuesta(200, "body of " + p.destino));
    });
    // Declared before the thread object, so it is destroyed after it and callbacks always have a
    // live record.
    TRegistroAvisos r;
    {
        TThreadFileDownload t;
        DString estado;
        t.GetStringState(estado);
        EXPECT_STREQ(estado.c_str(), " NoIniciado ");
        for (int i = 1; i <= 3; ++i) {
            std::string f = dir.Ruta("f" + std::to_string(i));
            t.DownLoadFile(f.c_str(), (srv.Base() + "/f" + std::to_string(i)).c_str(),
                           ("extra" + std::to_string(i)).c_str(), &TRegistroAvisos::Callback, &r);
        }
        // Three requests were queued and three notices are in, so no callback is left that could
        // change the list while it is read without the lock.
        ASSERT_TRUE(r.Espera(3));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.avisos[i].fichero, dir.Ruta("f" + std::to_string(i + 1)));
            EXPECT_EQ(r.avisos[i].extra, "extra" + std::to_string(i + 1));
            EXPECT_TRUE(r.avisos[i].ok) << r.avisos[i].error;
            EXPECT_EQ(dir.Lee("f" + std::to_string(i + 1)), "body of /f" + std::to_string(i + 1));
        }
        auto p = srv.Peticiones();
        ASSERT_EQ(p.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i].destino, "/f" + std::to_string(i + 1));

        dir.Escribe("old", "old content");
        t.DownLoadFile(dir.Ruta("old").c_str(), (srv.Base() + "/slow").c_str(), "",
                       &TRegistroAvisos::Callback, &r);
        while (!a_medias.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The server has sent its first piece, yet the target still shows its old content: new
        // data must not reach it before the download is complete.
        EXPECT_EQ(dir.Lee("old"), "old content");
        EXPECT_TRUE(t.Descargando());
        ASSERT_TRUE(r.Espera(4));
        EXPECT_TRUE(r.avisos[3].ok);
        EXPECT_EQ(dir.Lee("old"), "new-content-complete");

        t.DownLoadFile(dir.Ruta("old").c_str(), (srv.Base() + "/missing").c_str(), "",
                       &TRegistroAvisos::Callback, &r);
        t.DownLoadFile(dir.Ruta("old").c_str(), (srv.Base() + "/refused").c_str(), "",
                       &TRegistroAvisos::Callback, &r);
        // A request without a callback fails silently.
        t.DownLoadFile(dir.Ruta("quiet").c_str(), (srv.Base() + "/missing").c_str(), "", nullptr, nullptr);
        // Six is three files, the slow one and two failures. The request without a callback adds
        // no notice, so it may still be pending here.
        ASSERT_TRUE(r.Espera(6));
        EXPECT_FALSE(r.avisos[4].ok);
        EXPECT_EQ(r.avisos[4].error, "Error HTTP Head: 404");
        EXPECT_FALSE(r.avisos[5].ok);
        EXPECT_EQ(r.avisos[5].error, "quota exceeded");
        EXPECT_EQ(dir.Lee("old"), "new-content-complete");
        // Ends whatever is left of the quiet request, after which the thread must report that
        // nothing is being downloaded.
        t.Cancel();
        EXPECT_FALSE(t.Descargando());
    }
    // The exact listing also proves that failed or cancelled downloads leave no partial file
    // behind, and that "quiet" was never created.
    EXPECT_EQ(Ejecuta_Orden("ls '" + dir.Dir() + "'"), "f1\nf2\nf3\nold\n");
}

TEST(DescargaThread, DestructionInTheMiddleOfADownloadReturnsAtOnce) {
    Config_Memoria_Vacia();
    TCarpetaTemporal dir;
    std::atomic<bool> empezado{false};
    TServidorPrueba srv([&](const TPeticionPrueba&, TConexionPrueba& c) {
        // A hundred million bytes are announced but sent ten at a time, so the download cannot
        // finish during the test.
        c.Envia("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
        empezado = true;
        while (!c.Parado() && c.Envia(std::string(10, 'x'))) c.Espera(50);
    });
    TRegistroAvisos r;
    dir.Escribe("big", "keep me");
    auto t = std::make_unique<TThreadFileDownload>();
    t->DownLoadFile(dir.Ruta("big").c_str(), (srv.Base() + "/big").c_str(), "", &TRegistroAvisos::Callback,
                    &r);
    // Queued behind the endless download, so it is still waiting when the thread object is
    // destroyed.
    t->DownLoadFile(dir.Ruta("next").c_str(), (srv.Base() + "/next").c_str(), "", &TRegistroAvisos::Callback,
                    &r);
    while (!empezado.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Gives some of the body time to arrive, so that the destructor interrupts a transfer already
    // under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto t0 = std::chrono::steady_clock::now();
    // The destructor has to break off the transfer rather than wait for it; the next line allows
    // it one second.
    t.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(dir.Lee("big"), "keep me");
    EXPECT_EQ(Ejecuta_Orden("ls '" + dir.Dir() + "'"), "big\n");
    std::lock_guard<std::mutex> g(r.m);
    // Only the running download reports its cancellation. The queued one is dropped without a
    // notice.
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_FALSE(r.avisos[0].ok);
    EXPECT_EQ(r.avisos[0].error, "Operation Canceled");
}
