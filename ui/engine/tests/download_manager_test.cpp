// Pictures fetched for elements from a server on the loopback interface that the test starts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "graphics/bitmaps/dib_ig.h"
#include "ui/engine/download/download_manager.h"
#include "ui/engine/tests/fuentes_prueba.h"
#include "ui/engine/tests/ui_paginas.h"

namespace {

// Answers GET requests from a table of path -> (content type, body); 404 for the rest.
class TServidorImagenes {
  public:
    explicit TServidorImagenes(std::map<std::string, std::pair<std::string, std::string>> t)
        : tabla_(std::move(t)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t l = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l);
        puerto_ = ntohs(a.sin_port);
        hilo_ = std::thread([this] { Sirve(); });
    }
    ~TServidorImagenes() {
        parar_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        hilo_.join();
    }
    std::string Url(const char* ruta) const { return "http://127.0.0.1:" + std::to_string(puerto_) + ruta; }

  private:
    void Sirve() {
        while (!parar_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string pet;
            char b[2048];
            while (pet.find("\r\n\r\n") == std::string::npos) {
                const ssize_t k = ::recv(c, b, sizeof b, 0);
                if (k <= 0) break;
                pet.append(b, size_t(k));
            }
            const size_t a = pet.find(' ') + 1;
            const std::string ruta = pet.substr(a, pet.find(' ', a) - a);
            auto it = tabla_.find(ruta);
            std::string r;
            if (it == tabla_.end()) {
                r = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                r = "HTTP/1.1 200 OK\r\nContent-Type: " + it->second.first +
                    "\r\nContent-Length: " + std::to_string(it->second.second.size()) +
                    "\r\nConnection: close\r\n\r\n" + it->second.second;
            }
            ::send(c, r.data(), r.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::map<std::string, std::pair<std::string, std::string>> tabla_;
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> parar_{false};
    std::thread hilo_;
};

const std::string kPNG("\x89PNG\r\n\x1a\n-picture-one", 20);
const std::string kJPEG("\xFF\xD8\xFF\xE0-picture-two", 16);

// A page whose elements are found by their id.
class TPaginaDescargas : public TPaginaColores {
  public:
    TPaginaDescargas() : TPaginaColores(TColorIG(255, 255, 255), "descargas") {}
    TPDAUIEngineElement* FindById(int n) override {
        for (auto& h : hijos)
            if (h->id == n) return h.get();
        return TPaginaColores::FindById(n);
    }
};

// The picture loader the test puts in place of the skin resources: one bitmap per file it saw.
struct TCargador {
    static TDibIG* Carga(void* d, TPDAUIEngineElementPage*, const DString& f) {
        auto* c = static_cast<TCargador*>(d);
        std::ifstream i(f.c_str(), std::ios::binary);
        const std::string datos((std::istreambuf_iterator<char>(i)), {});
        c->ficheros.push_back(f.c_str());
        c->contenidos.push_back(datos);
        c->bitmaps.push_back(std::make_unique<TDibIG>());
        return c->bitmaps.back().get();
    }
    std::vector<std::string> ficheros, contenidos;
    std::vector<std::unique_ptr<TDibIG>> bitmaps;
};

class DescargaBitmaps : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPDAUIEngineSkinSettings();
        h = std::make_unique<UiHarness>();
        E().tempPath = tmp.ruta.c_str();
        pagina = std::make_unique<TPaginaDescargas>();
        uno = pagina->Anyade(TColorIG(255, 0, 0), "", 0, 0, 50, 50);
        dos = pagina->Anyade(TColorIG(0, 0, 255), "", 60, 0, 50, 50);
        E().ShowPage(pagina.get(), nullptr);
        h->Pump();
        dm = E().GetDownloadManager();
        dm->SetBitmapLoader(&TCargador::Carga, &cargador);
    }
    void TearDown() override { h.reset(); }
    TPDAUIEngineWinCE& E() { return h->Engine(); }
    // Ticks until the loader saw n pictures or the posted completions reached the queue and ran.
    void Espera(size_t n) {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (cargador.ficheros.size() < n && std::chrono::steady_clock::now() < fin) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            h->Advance(50);
        }
    }
    // The "tempuiedm" files anywhere in the temporary folder.
    std::vector<std::string> Temporales() {
        std::vector<std::string> v;
        for (auto& x : fs::recursive_directory_iterator(tmp.ruta))
            if (x.path().filename().string().rfind("tempuiedm", 0) == 0) v.push_back(x.path().string());
        return v;
    }
    TCarpetaTemporal tmp;
    std::unique_ptr<UiHarness> h;
    std::unique_ptr<TPaginaDescargas> pagina;
    TElementoColor* uno = nullptr;
    TElementoColor* dos = nullptr;
    PDAUIEngineDownloadManager* dm = nullptr;
    TCargador cargador;
};

TEST_F(DescargaBitmaps, CadaElementoRecibeSuImagenTrasElTick) {
    TServidorImagenes s({{"/a", {"image/png", kPNG}}, {"/b", {"image/jpeg", kJPEG}}});
    dm->GetBitmapAsync(uno, s.Url("/a").c_str());
    dm->GetBitmapAsync(dos, s.Url("/b").c_str());
    Espera(2);
    ASSERT_EQ(cargador.ficheros.size(), 2u);
    // In request order, each into its own element, named by its type.
    EXPECT_EQ(cargador.contenidos[0], kPNG);
    EXPECT_EQ(cargador.contenidos[1], kJPEG);
    EXPECT_EQ(fs::path(cargador.ficheros[0]).extension(), ".png");
    EXPECT_EQ(fs::path(cargador.ficheros[1]).extension(), ".jpg");
    EXPECT_EQ(uno->imageBitmap, cargador.bitmaps[0].get());
    EXPECT_EQ(dos->imageBitmap, cargador.bitmaps[1].get());
    // The files lie in a folder of the temporary folder that only we can read.
    const std::string carpeta = dm->Carpeta().c_str();
    EXPECT_EQ(fs::path(cargador.ficheros[0]).parent_path(), fs::path(carpeta));
    EXPECT_EQ(fs::path(carpeta).parent_path(), fs::path(tmp.ruta));
    struct stat st {};
    ASSERT_EQ(::stat(carpeta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string hoja = fs::path(cargador.ficheros[0]).stem().string();
    EXPECT_EQ(hoja.rfind("tempuiedm" + std::to_string(uno->id), 0), 0u);
    EXPECT_EQ(hoja.size(), 9 + std::to_string(uno->id).size() + 8);
    // After cancelling no temporary file is left.
    dm->Cancel();
    EXPECT_TRUE(Temporales().empty());
}

TEST_F(DescargaBitmaps, FallosTiposDesconocidosYFinalesFalsos) {
    TServidorImagenes s({{"/t", {"text/plain", "not a picture"}}, {"/a", {"image/png", kPNG}}});
    TDibIG previa;
    uno->imageBitmap = &previa;
    dm->GetBitmapAsync(uno, s.Url("/nada").c_str());  // 404: the element keeps its picture
    dm->GetBitmapAsync(dos, s.Url("/t").c_str());     // another type: the file keeps its name
    Espera(1);
    h->Advance(200);
    ASSERT_EQ(cargador.ficheros.size(), 1u);
    EXPECT_EQ(uno->imageBitmap, &previa);
    EXPECT_EQ(fs::path(cargador.ficheros[0]).extension(), "");
    EXPECT_EQ(dos->imageBitmap, cargador.bitmaps[0].get());
    // Completions the manager did not make are dropped: another folder, another element's name,
    // a name that is not ours, an element no page holds.
    const std::string mio = fs::path(cargador.ficheros[0]).filename().string();
    const std::string id = std::to_string(dos->id);
    for (const std::string& falso :
         {id + ",1,../../" + mio + ",image/png", id + ",1,/etc/passwd,image/png",
          std::to_string(uno->id) + ",1," + mio + ",image/png",
          id + ",1,tempuiedm" + id + "ZZZZZZZZ,image/png", "999999,1," + mio + ",image/png"}) {
        E().PostCommand(
            TPDAUIEngineCommand(nullptr, (std::string(kComandoFinDescarga) + "(" + falso + ")").c_str()));
    }
    h->Advance(100);
    EXPECT_EQ(cargador.ficheros.size(), 1u);
    EXPECT_TRUE(fs::exists(cargador.ficheros[0]));
    EXPECT_EQ(uno->imageBitmap, &previa);
    // A page closed before the answer: the elements of the other pages are untouched.
    auto otra = std::make_unique<TPaginaDescargas>();
    TElementoColor* tres = otra->Anyade(TColorIG(0, 255, 0), "", 0, 0, 20, 20);
    E().ShowPage(otra.get(), nullptr);
    h->Pump();
    dm->GetBitmapAsync(tres, s.Url("/a").c_str());
    E().ClosePage(otra.get(), false);
    h->Pump();
    h->Advance(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    h->Advance(100);
    EXPECT_EQ(cargador.ficheros.size(), 1u);
    EXPECT_EQ(uno->imageBitmap, &previa);
    // Cancelling removes every temporary file, finished or not.
    EXPECT_FALSE(Temporales().empty());
    dm->Cancel();
    EXPECT_TRUE(Temporales().empty());
}

}  // namespace
