// A Garmin receiver on the master side of a pseudo-terminal, written from the public Garmin serial
// protocol: its own frame reader and writer with ACK and NAK, product data with a scriptable
// protocol array, the unit id, waypoint, route and track records, stored uploads, the PVT stream
// of a recorded capture (command 49), position and time (commands 2 and 5), and injected echoes,
// NAKs and noise.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TTramaSim {
    int id;
    std::string datos;
};

class TSimuladorGarmin {
  public:
    TSimuladorGarmin() {
        char nombre[256] = {};
        if (openpty(&maestro_, &esclavo_, nombre, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(esclavo_, &t);
        cfmakeraw(&t);
        tcsetattr(esclavo_, TCSANOW, &t);
        ruta = nombre;
    }
    ~TSimuladorGarmin() {
        Para();
        if (maestro_ >= 0) close(maestro_);
        if (esclavo_ >= 0) close(esclavo_);
    }
    void Arranca() {
        activo_ = true;
        hilo_ = std::thread([this] { Bucle(); });
    }
    void Para() {
        activo_ = false;
        if (hilo_.joinable()) hilo_.join();
    }

    // ---- script -----------------------------------------------------------------------------------
    int producto = 104;
    std::string descripcion = "GPSMAP 60CSx Software Version 3.90";
    bool con_array = true;
    std::vector<std::pair<char, int>> protocolos;
    bool con_unidad = true;
    uint32_t unidad = 3456789012u;
    std::vector<TTramaSim> antes_producto;  // sent before the product data (unexpected packets)
    std::vector<TTramaSim> balizas;         // payloads of 35 records (command 7)
    std::vector<TTramaSim> tracks;          // 99 and 34 records (command 6), in order
    std::vector<TTramaSim> rutas;           // 29, 30 and 98 records (command 4), in order
    std::vector<TTramaSim> vueltas;         // 149 records (command 117)
    std::vector<TTramaSim> pvt;             // 51 and 114 records (command 49)
    std::string posicion;                   // D700 (command 2); empty: no answer
    std::string fecha;                      // D600 (command 5); empty: no answer
    std::atomic<int> id_fecha{14};          // the packet id that answers command 5 (changed while running)
    std::atomic<int> naks{0};               // the next packets received are refused
    std::atomic<int> naks_enviados{0};      // the next records sent are NAKs
    std::atomic<bool> eco{false};           // every frame received is sent back as it came
    std::atomic<bool> mudo{false};          // nothing is answered
    std::string ruido;                      // bytes sent before every reply
    // Faults of a listing (commands 4, 6 and 7), counted in its packets from the records count on:
    // from packet mudo_tras on nothing more is sent; from suma_mala_tras on every packet goes
    // with a wrong checksum, its retries too. -1: none.
    int mudo_tras = -1;
    int suma_mala_tras = -1;

    // ---- what happened --------------------------------------------------------------------------
    std::vector<TTramaSim> Recibidos() {
        std::lock_guard<std::mutex> l(mtx_);
        return recibidos_;
    }
    std::string ruta;

    static std::string Trama(int id, const std::string& d) {
        std::string t;
        uint8_t suma = static_cast<uint8_t>(id + d.size());
        for (char c : d) suma = static_cast<uint8_t>(suma + static_cast<uint8_t>(c));
        std::string cuerpo;
        cuerpo.push_back(static_cast<char>(id));
        cuerpo.push_back(static_cast<char>(d.size()));
        cuerpo += d;
        cuerpo.push_back(static_cast<char>(static_cast<uint8_t>(-suma)));
        t.push_back(0x10);
        for (char c : cuerpo) {
            t.push_back(c);
            if (c == 0x10) t.push_back(c);
        }
        t += "\x10\x03";
        return t;
    }
    static std::string U16(int v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    }

  private:
    void Escribe(const std::string& s) {
        size_t hecho = 0;
        while (hecho < s.size()) {
            ssize_t k = write(maestro_, s.data() + hecho, s.size() - hecho);
            if (k <= 0) return;
            hecho += static_cast<size_t>(k);
        }
    }
    void Envia(int id, const std::string& d) { Escribe(ruido + Trama(id, d)); }
    void Ack(int id) { Envia(6, U16(id)); }

    // One frame from the host, unstuffed; false after ms without one.
    bool Lee_Trama(TTramaSim& t, std::string& crudo, int ms) {
        crudo.clear();
        std::string cuerpo;
        int estado = 0;  // 0 wait DLE, 1 in frame, 2 after DLE in frame
        for (;;) {
            pollfd p{maestro_, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return false;
            char c;
            if (read(maestro_, &c, 1) != 1) return false;
            if (estado == 0) {
                if (c == 0x10) {
                    estado = 1;
                    crudo.assign(1, c);
                }
                continue;
            }
            crudo.push_back(c);
            if (estado == 1) {
                if (c == 0x10)
                    estado = 2;
                else
                    cuerpo.push_back(c);
            } else {
                if (c == 0x03) break;
                cuerpo.push_back(c);  // stuffed DLE
                estado = 1;
            }
        }
        if (cuerpo.size() < 3) return false;
        uint8_t suma = 0;
        for (char c : cuerpo) suma = static_cast<uint8_t>(suma + static_cast<uint8_t>(c));
        if (suma != 0 || static_cast<uint8_t>(cuerpo[1]) != cuerpo.size() - 3) {
            Envia(21, U16(static_cast<uint8_t>(cuerpo[0])));
            return Lee_Trama(t, crudo, ms);
        }
        t.id = static_cast<uint8_t>(cuerpo[0]);
        t.datos = cuerpo.substr(2, cuerpo.size() - 3);
        return true;
    }
    // Records that go one at a time: the next leaves when the host acknowledges the last one; a
    // refused (or injected-NAK) record goes again.
    void Envia_Cola(std::vector<TTramaSim> cola, bool listado = false) {
        listado_ = listado;
        cola_ = std::move(cola);
        pos_ = 0;
        Envia_Actual();
    }
    void Envia_Actual() {
        if (pos_ >= cola_.size()) return;
        if (listado_ && mudo_tras >= 0 && pos_ >= static_cast<size_t>(mudo_tras)) return;
        if (listado_ && suma_mala_tras >= 0 && pos_ >= static_cast<size_t>(suma_mala_tras)) {
            std::string t = Trama(cola_[pos_].id, cola_[pos_].datos);
            t[t.size() - 3] = static_cast<char>(t[t.size() - 3] ^ 0x5A);
            if (t[t.size() - 3] == 0x10) t[t.size() - 3] = 0x11;
            Escribe(ruido + t);
            return;
        }
        if (naks_enviados > 0) {
            --naks_enviados;
            nak_inyectado_ = true;
            Envia(21, U16(cola_[pos_].id));
            return;
        }
        nak_inyectado_ = false;
        Envia(cola_[pos_].id, cola_[pos_].datos);
    }
    void Guarda(const TTramaSim& t) {
        std::lock_guard<std::mutex> l(mtx_);
        recibidos_.push_back(t);
    }
    int Orden(const TTramaSim& t) const {
        return t.datos.size() >= 2
                   ? static_cast<uint8_t>(t.datos[0]) | (static_cast<uint8_t>(t.datos[1]) << 8)
                   : -1;
    }
    void Bucle() {
        while (activo_) {
            TTramaSim t;
            std::string crudo;
            if (!Lee_Trama(t, crudo, 50)) continue;
            Guarda(t);
            if (mudo) continue;
            if (eco) {
                Escribe(crudo);
                continue;
            }
            if (t.id == 6 || t.id == 21) {
                if (t.id == 6 && !nak_inyectado_) ++pos_;
                Envia_Actual();
                continue;
            }
            if (naks > 0) {
                --naks;
                Envia(21, U16(t.id));
                continue;
            }
            Ack(t.id);
            if (t.id == 254) {
                std::vector<TTramaSim> c = antes_producto;
                antes_producto.clear();
                c.push_back({255, U16(producto) + U16(390) + descripcion + std::string(1, '\0')});
                if (con_array) {
                    std::string a;
                    for (auto& p : protocolos) a += std::string(1, p.first) + U16(p.second);
                    c.push_back({253, a});
                }
                Envia_Cola(c);
            } else if (t.id == 10) {
                const int o = Orden(t);
                std::vector<TTramaSim> c;
                if (o == 0) {
                    cola_.clear();
                } else if (o == 14 && con_unidad) {
                    std::string d;
                    for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>((unidad >> (8 * i)) & 0xFF));
                    Envia_Cola({{38, d}});
                } else if (o == 7 || o == 6 || o == 4) {
                    const std::vector<TTramaSim>& r = o == 7 ? balizas : o == 6 ? tracks : rutas;
                    c.push_back({27, U16(static_cast<int>(r.size()))});
                    for (auto& x : r) c.push_back({o == 7 ? 35 : x.id, x.datos});
                    c.push_back({12, U16(o)});
                    Envia_Cola(c, true);
                } else if (o == 117) {
                    Envia(27, U16(static_cast<int>(vueltas.size())));
                    for (auto& r : vueltas) Envia(r.id, r.datos);
                    Envia(12, U16(117));
                } else if (o == 49) {
                    for (auto& r : pvt) Envia(r.id, r.datos);
                } else if (o == 2 && !posicion.empty()) {
                    Envia(17, posicion);
                } else if (o == 5 && !fecha.empty()) {
                    Envia(id_fecha, fecha);
                }
            }
        }
    }

    std::vector<TTramaSim> cola_;
    size_t pos_ = 0;
    bool listado_ = false;
    bool nak_inyectado_ = false;
    int maestro_ = -1;
    int esclavo_ = -1;
    std::thread hilo_;
    std::atomic<bool> activo_{false};
    std::mutex mtx_;
    std::vector<TTramaSim> recibidos_;
};
