// Loopback servers for the web tests: HTTP (optionally TLS by libssl, with certificates the test
// makes with the openssl tool) on 127.0.0.1 and a port the system picks. Every request is recorded;
// a handler per test writes the answer, byte by byte where it needs to.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/orden_prueba.h"

// Answers a test's HTTP requests from inside the test process. One thread accepts connections and
// hands each to a thread of its own, which does the TLS handshake if there is a context, reads a
// request, records it under a lock and calls the test's handler to write the answer. The threads
// share one atomic stop flag, polled by the accept, read and wait loops, so the server's
// destructor can join them. The remaining helpers build answers, keep a temporary folder and make
// certificates in it; that folder must outlive the use of the certificate paths.
struct TPeticionPrueba {
    std::string metodo, destino, cabeceras, cuerpo;
    // The value of a header, names compared without case; empty when absent.
    std::string Cabecera(const std::string& nombre) const {
        std::istringstream s(cabeceras);
        std::string l;
        while (std::getline(s, l)) {
            // getline cuts at the line feed only, so the carriage return of each header line is
            // still there.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            // The length test comes first so that the index stays inside the line. Asking for the
            // colon right after the name keeps "Content" from matching "Content-Length: 5".
            if (l.size() > nombre.size() && l[nombre.size()] == ':' &&
                strncasecmp(l.c_str(), nombre.c_str(), nombre.size()) == 0) {
                // For "Content-Length: 5" the name has 14 characters, the search starts at 15,
                // skips the space and returns "5" from 16. The first matching line wins.
                size_t a = l.find_first_not_of(' ', nombre.size() + 1);
                return a == std::string::npos ? "" : l.substr(a);
            }
        }
        return "";
    }
};

// One accepted connection, plain when the SSL pointer is null. It owns neither the socket nor the
// SSL object: Atiende releases both after the handler returns, so a handler must not keep a
// reference to it.
class TConexionPrueba {
  public:
    TConexionPrueba(int fd, SSL* ssl, std::atomic<bool>& parar) : fd_(fd), ssl_(ssl), parar_(parar) {}
    bool Envia(const std::string& d) {
        size_t i = 0;
        while (i < d.size()) {
            // Either call may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a
            // vanished peer into an error return instead of a signal.
            int k = ssl_ ? SSL_write(ssl_, d.data() + i, static_cast<int>(d.size() - i))
                         : static_cast<int>(::send(fd_, d.data() + i, d.size() - i, MSG_NOSIGNAL));
            if (k <= 0) return false;
            i += static_cast<size_t>(k);
        }
        return true;
    }
    // Waits without sending, until the time has passed or the server stops.
    void Espera(int ms) {
        // The steady clock keeps the wait right if the system time is changed; the short sleeps
        // let a stopping server cut it off.
        auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!parar_.load() && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // For handlers with loops of their own: they must leave once this is true, or the server's
    // destructor waits for them forever.
    bool Parado() const { return parar_.load(); }
    // Reads one request: false when the peer closed first.
    bool Lee(TPeticionPrueba& p) {
        // Starts from the bytes the previous call read past its own request, so no data is lost
        // between two requests on one connection.
        std::string d = resto_;
        resto_.clear();
        size_t fin;
        while ((fin = d.find("\r\n\r\n")) == std::string::npos) {
            if (!Recibe(d)) return false;
        }
        // Keeps the CRLF of the last header line, so the search below finds one even in a request
        // without headers. "GET / HTTP/1.1" gives fin 14, a cab of 16 characters, l1 14 and empty
        // headers.
        std::string cab = d.substr(0, fin + 2);
        std::string cuerpo = d.substr(fin + 4);
        size_t l1 = cab.find("\r\n");
        std::istringstream linea(cab.substr(0, l1));
        linea >> p.metodo >> p.destino;
        p.cabeceras = cab.substr(l1 + 2);
        // A missing header gives an empty string, which atol turns into 0: the request then has no
        // body.
        size_t largo = static_cast<size_t>(std::atol(p.Cabecera("Content-Length").c_str()));
        // Part of the body may have come along with the headers; only the rest is awaited.
        while (cuerpo.size() < largo) {
            if (!Recibe(cuerpo)) return false;
        }
        p.cuerpo = cuerpo.substr(0, largo);
        resto_ = cuerpo.substr(largo);
        return true;
    }

  private:
    // Appends whatever arrives next, up to one buffer. False means stopped, closed by the peer or
    // failed; callers do not tell these apart.
    bool Recibe(std::string& d) {
        char b[16384];
        for (;;) {
            if (parar_.load()) return false;
            // Bytes libssl has already decrypted no longer make the socket readable, so polling
            // with some pending could wait for data that is already here.
            if (!ssl_ || SSL_pending(ssl_) == 0) {
                pollfd pf{fd_, POLLIN, 0};
                // The wait is short so that the stop flag is looked at again about twenty times a
                // second.
                int k = ::poll(&pf, 1, 50);
                if (k == 0) continue;
                if (k < 0) return false;
            }
            int k = ssl_ ? SSL_read(ssl_, b, sizeof b) : static_cast<int>(::recv(fd_, b, sizeof b, 0));
            if (k <= 0) return false;
            d.append(b, static_cast<size_t>(k));
            return true;
        }
    }
    int fd_;
    SSL* ssl_;
    std::atomic<bool>& parar_;
    // Bytes read beyond the last request's body.
    std::string resto_;
};

// Listens from construction to destruction. The destructor joins the handler threads, so whatever
// a handler captures by reference must be declared before the server.
class TServidorPrueba {
  public:
    using Manejador = std::function<void(const TPeticionPrueba&, TConexionPrueba&)>;

    // With a certificate and key the server speaks TLS.
    explicit TServidorPrueba(Manejador m, const std::string& certificado = "", const std::string& clave = "")
        : manejador_(std::move(m)) {
        // libssl writes to a peer that may have gone.
        ::signal(SIGPIPE, SIG_IGN);
        // Without a certificate ctx_ stays null, which is what makes Atiende speak plain HTTP.
        if (!certificado.empty()) {
            ctx_ = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate_chain_file(ctx_, certificado.c_str());
            SSL_CTX_use_PrivateKey_file(ctx_, clave.c_str(), SSL_FILETYPE_PEM);
        }
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int uno = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
        // Zeroed, so the port is 0 and bind picks a free one; getsockname below then tells which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t l = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l);
        puerto_ = ntohs(a.sin_port);
        // Started last: the thread uses the listening socket, the context and members declared
        // after hilo_, which are all ready by now. Clients may connect as soon as the constructor
        // returns.
        hilo_ = std::thread([this] { Acepta(); });
    }
    ~TServidorPrueba() {
        parar_.store(true);
        // The accepting thread is joined first because it is the one that adds to conexiones_;
        // after that the list can be walked without a lock. The socket and the context go last,
        // when no thread uses them.
        hilo_.join();
        for (std::thread& t : conexiones_) t.join();
        ::close(fd_);
        if (ctx_) SSL_CTX_free(ctx_);
    }
    int Puerto() const { return puerto_; }
    // The flag chooses the scheme only; it must agree with how the server was built.
    std::string Base(bool tls = false) const {
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(puerto_);
    }
    // Returns a copy, since connection threads may still be adding. A request is recorded before
    // its handler runs, so a client that has its answer will find its request here.
    std::vector<TPeticionPrueba> Peticiones() {
        std::lock_guard<std::mutex> g(lock_);
        return peticiones_;
    }
    // Counts accepted connections, including those whose handshake failed or that sent no full
    // request, so it can be higher than the number of recorded requests.
    int Conexiones() const { return n_conexiones_.load(); }

  private:
    void Acepta() {
        while (!parar_.load()) {
            pollfd pf{fd_, POLLIN, 0};
            if (::poll(&pf, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++n_conexiones_;
            // Finished threads stay in the list until the destructor joins them.
            conexiones_.emplace_back([this, c] { Atiende(c); });
        }
    }
    void Atiende(int c) {
        SSL* ssl = nullptr;
        if (ctx_) {
            ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            // This is where a client that refuses the certificate usually shows up; no request is
            // recorded for it.
            if (SSL_accept(ssl) <= 0) {
                SSL_free(ssl);
                ::close(c);
                return;
            }
        }
        TConexionPrueba con(c, ssl, parar_);
        TPeticionPrueba p;
        // One request per connection: every answer here closes it.
        if (con.Lee(p)) {
            {
                // The inner block frees the lock before the handler runs, so a slow handler does
                // not hold up other connections and may itself call Peticiones.
                std::lock_guard<std::mutex> g(lock_);
                peticiones_.push_back(p);
            }
            manejador_(p, con);
        }
        if (ssl) {
            // Sends the TLS close notice while the socket is still open. SSL_free does not close a
            // descriptor given by SSL_set_fd, so the close below is needed in both modes.
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    Manejador manejador_;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> n_conexiones_{0};
    std::thread hilo_;
    std::vector<std::thread> conexiones_;
    // Guards peticiones_ alone.
    std::mutex lock_;
    std::vector<TPeticionPrueba> peticiones_;
};

// An answer with status, headers and body (a Content-Length is added unless told otherwise).
inline std::string Respuesta(int estado, const std::string& cuerpo, const std::string& cabeceras = "",
                             bool longitud = true) {
    // Extra headers are pasted in as they are, so each must end in CRLF. Status 302 with
    // "Location: /final\r\n" and no body gives the status line, that header, "Content-Length: 0"
    // and "Connection: close".
    std::string r =
        "HTTP/1.1 " + std::to_string(estado) + (estado == 200 ? " OK" : " Status") + "\r\n" + cabeceras;
    // Without a length the client can tell the end of the body only by the connection closing.
    if (longitud) r += "Content-Length: " + std::to_string(cuerpo.size()) + "\r\n";
    r += "Connection: close\r\n\r\n" + cuerpo;
    return r;
}

// A temporary folder for the test's files; removed with its content.
class TCarpetaTemporal {
  public:
    TCarpetaTemporal() {
        // A writable array, because mkdtemp puts the chosen name in place of the X's.
        char plantilla[] = "/tmp/quorv_web_XXXXXX";
        dir_ = mkdtemp(plantilla) ? plantilla : "";
    }
    ~TCarpetaTemporal() {
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string Ruta(const std::string& rel) const { return dir_ + "/" + rel; }
    void Escribe(const std::string& rel, const std::string& datos) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a tool or a client reads it.
        std::ofstream(Ruta(rel), std::ios::binary) << datos;
    }
    // A file that cannot be opened reads as an empty string; use Existe to tell it from an empty
    // file.
    std::string Lee(const std::string& rel) const {
        std::ifstream f(Ruta(rel), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool Existe(const std::string& rel) const { return ::access(Ruta(rel).c_str(), F_OK) == 0; }
    const std::string& Dir() const { return dir_; }

  private:
    std::string dir_;
};

// A test certificate authority, a server certificate for 127.0.0.1 signed by it, one for another
// name, and an unrelated authority; made with the openssl tool into the folder.
struct TCertificadosPrueba {
    // Paths, not contents; they are filled in even when ok is false.
    std::string ca, servidor, clave, otro_nombre, clave_otro, otra_ca;
    bool ok = false;
    explicit TCertificadosPrueba(const TCarpetaTemporal& d) {
        std::string c = "cd '" + d.Dir() + "' && ";
        // The -nodes option leaves the keys unencrypted, so libssl can load them without asking
        // for a passphrase.
        std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // The extension files must exist before the signing commands read them. The address is
        // listed as an IP entry because clients match a numeric host against those.
        d.Escribe("san.cnf", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        d.Escribe("otro.cnf", "subjectAltName=DNS:otro.example\n");
        // Makes both authorities first, then a key and request for each server certificate, signed
        // by ca.pem. The && chain stops at the first failure, so a zero status means every step
        // worked.
        std::string o =
            c + "openssl req -x509 " + ec +
            " -keyout ca.key -out ca.pem -days 2 -subj /CN=QuorvTestCA 2>/dev/null && " +
            "openssl req -x509 " + ec +
            " -keyout ca2.key -out ca2.pem -days 2 -subj /CN=OtherCA 2>/dev/null && " + "openssl req " + ec +
            " -keyout srv.key -out srv.csr -subj /CN=127.0.0.1 2>/dev/null && " +
            "openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem -days 2 "
            "-extfile san.cnf 2>/dev/null && " +
            "openssl req " + ec + " -keyout otro.key -out otro.csr -subj /CN=otro.example 2>/dev/null && " +
            "openssl x509 -req -in otro.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out otro.pem -days 2 "
            "-extfile otro.cnf 2>/dev/null";
        int estado = 0;
        Ejecuta_Orden(o, &estado);
        ok = estado == 0;
        ca = d.Ruta("ca.pem");
        otra_ca = d.Ruta("ca2.pem");
        servidor = d.Ruta("srv.pem");
        clave = d.Ruta("srv.key");
        otro_nombre = d.Ruta("otro.pem");
        clave_otro = d.Ruta("otro.key");
    }
};
