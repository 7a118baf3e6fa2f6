// A receiver of the tests' own on a pseudo-terminal, holding waypoints, routes and one track, for
// the transfers from and into the data hub: one simulator per protocol, each written from the
// protocol's public description (Garmin's link layer with acknowledgements and its D108, D201,
// D210, D310 and D301 records; Magellan's PMGN sentences acknowledged by PMGNCSM; MLR's NMEA mode
// with its WPL words; NMEA's WPL). Each keeps what it was sent in its store and sends its store when
// asked; a fault (silence after some records, a wrong checksum, a cut record) is set per test.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comms/garmin/tests/simulador_garmin.h"
#include "comms/gps/tests/pty_prueba.h"
#include "comms/tests/simulador_pty.h"

struct TPuntoSim {
    std::string nombre;
    double lat = 0, lon = 0;
    std::string simbolo;  // the protocol's own code: a Garmin number, a Magellan code, an MLR letter
    int64_t tiempo = 0;   // seconds since 1970 UTC
};
struct TRutaSim {
    std::string nombre;
    std::vector<TPuntoSim> puntos;
};
struct TAlmacenSim {
    std::vector<TPuntoSim> balizas;
    std::vector<TRutaSim> rutas;
    std::vector<TPuntoSim> track;
};

// What goes wrong on the line: after `tras` records sent, silence, a wrong checksum or a record cut
// short (the frame or sentence ends half-way).
enum class EFalloSim { Ninguno, Silencio, Checksum, Cortado };

class TReceptorSimulado {
  public:
    virtual ~TReceptorSimulado() = default;
    virtual const char* Protocolo() const = 0;
    virtual std::string Ruta_Pty() const = 0;
    virtual void Arranca() = 0;
    virtual void Para() = 0;
    // What the host sent and the receiver now holds (uploads).
    virtual TAlmacenSim Recibido() = 0;
    // What it holds once it has taken n waypoints and r routes: the line may still carry the last
    // sentences when the upload returns. What it has after 10 s otherwise.
    TAlmacenSim Espera_Recibido(size_t n, size_t r) {
        TAlmacenSim a;
        for (int i = 0; i < 1000; ++i) {
            a = Recibido();
            if (a.balizas.size() >= n && a.rutas.size() >= r) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return a;
    }
    // The identity the receiver gives.
    virtual std::string Nombre() const = 0;

    TAlmacenSim almacen;  // what it sends (downloads); set before Arranca
    EFalloSim fallo = EFalloSim::Ninguno;
    int tras = 1;
};

// ---- text helpers ------------------------------------------------------------------------------------

// The sentence as the line carries it: "$", the body, "*", the XOR of the body's bytes in two hex
// digits, CR LF (the receiver's own, not the program's writer).
inline std::string Sentencia_Sim(const std::string& cuerpo) {
    uint8_t x = 0;
    for (char c : cuerpo) x = static_cast<uint8_t>(x ^ static_cast<uint8_t>(c));
    char b[8];
    std::snprintf(b, sizeof b, "*%02X\r\n", x);
    return "$" + cuerpo + b;
}

inline std::string Grados_NMEA(double v, bool latitud) {
    const double a = std::fabs(v);
    const int g = static_cast<int>(a);
    const double m = (a - g) * 60.0;
    char b[32];
    std::snprintf(b, sizeof b, latitud ? "%02d%06.3f,%c" : "%03d%06.3f,%c", g, m,
                  latitud ? (v < 0 ? 'S' : 'N') : (v < 0 ? 'W' : 'E'));
    return b;
}
inline double Lee_Grados_NMEA(const std::string& v, const std::string& h, bool latitud) {
    if (v.size() < 4) return 0;
    const size_t n = latitud ? 2 : 3;
    const double g = std::atof(v.substr(0, n).c_str()) + std::atof(v.substr(n).c_str()) / 60.0;
    return h == "S" || h == "W" ? -g : g;
}
inline std::vector<std::string> Palabras(const std::string& linea) {
    std::string s = linea;
    if (!s.empty() && s[0] == '$') s.erase(0, 1);
    const size_t k = s.find('*');
    if (k != std::string::npos) s.erase(k);
    std::vector<std::string> r;
    size_t a = 0;
    for (;;) {
        const size_t c = s.find(',', a);
        r.push_back(s.substr(a, c == std::string::npos ? std::string::npos : c - a));
        if (c == std::string::npos) break;
        a = c + 1;
    }
    return r;
}
inline std::string Palabra(const std::vector<std::string>& p, size_t i) {
    return i < p.size() ? p[i] : std::string();
}
inline struct tm Utc(int64_t t) {
    const time_t s = static_cast<time_t>(t);
    struct tm r {};
    gmtime_r(&s, &r);
    return r;
}
inline int64_t Desde_Utc(int anyo, int mes, int dia, int h, int m, int s) {
    struct tm t {};
    t.tm_year = anyo - 1900;
    t.tm_mon = mes - 1;
    t.tm_mday = dia;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return static_cast<int64_t>(timegm(&t));
}

// A sentence as the line carries it, with the fault applied when it is its turn.
inline std::string Sentencia_Con_Fallo(const std::string& cuerpo, EFalloSim fallo) {
    std::string s = Sentencia_Sim(cuerpo);
    if (fallo == EFalloSim::Checksum) {
        const size_t k = s.find('*');
        s[k + 1] = s[k + 1] == '0' ? '1' : '0';
    } else if (fallo == EFalloSim::Cortado) {
        s = s.substr(0, s.size() / 2) + "\r\n";
    }
    return s;
}

// ---- the text receivers ------------------------------------------------------------------------------

class TSimuladorTexto : public TReceptorSimulado, protected TSimuladorPty {
  public:
    TSimuladorTexto() : TSimuladorPty(pty_) {}
    std::string Ruta_Pty() const override { return pty_.ruta; }
    void Arranca() override { TSimuladorPty::Arranca(); }
    void Para() override { TSimuladorPty::Para(); }
    TAlmacenSim Recibido() override {
        std::lock_guard<std::mutex> l(mtx);
        return recibido_;
    }

  protected:
    // Sends a record of a download; false once the fault has silenced the receiver.
    bool Envia_Registro(const std::string& cuerpo) {
        if (fallo != EFalloSim::Ninguno && enviados_ >= tras) {
            if (fallo == EFalloSim::Silencio) return false;
            pty.Escribe(Sentencia_Con_Fallo(cuerpo, fallo));
            ++enviados_;
            return true;
        }
        pty.Escribe(Sentencia_Sim(cuerpo));
        ++enviados_;
        return true;
    }
    void Envia(const std::string& cuerpo) { pty.Escribe(Sentencia_Sim(cuerpo)); }
    TPtyPrueba pty_;
    TAlmacenSim recibido_;
    int enviados_ = 0;
};

// Magellan: "$PMGNCMD,<what>" asks; waypoints and route sentences wait for "$PMGNCSM,<checksum>";
// every listing ends with "PMGNCMD,END"; "$PMGNCMD,DELETE,<what>" empties that list.
class TSimuladorMagellan : public TSimuladorTexto {
  public:
    ~TSimuladorMagellan() override { Para(); }
    const char* Protocolo() const override { return "Magellan"; }
    std::string Nombre() const override { return "MAP410 4.03"; }

  private:
    bool Acuse() {
        for (int i = 0; i < 50 && !fin; ++i)
            if (Linea(100).compare(0, 8, "$PMGNCSM") == 0) return true;
        return false;
    }
    static std::string Wpl(const TPuntoSim& p) {
        return "PMGNWPL," + Grados_NMEA(p.lat, true) + "," + Grados_NMEA(p.lon, false) + ",0,M," + p.nombre +
               ",," + p.simbolo;
    }
    void Bucle() override {
        while (!fin) {
            const std::string l = Linea(100);
            if (l.empty()) continue;
            const std::vector<std::string> w = Palabras(l);
            if (w[0] == "PMGNWPL") {
                std::lock_guard<std::mutex> g(mtx);
                recibido_.balizas.push_back({Palabra(w, 7), Lee_Grados_NMEA(w[1], w[2], true),
                                             Lee_Grados_NMEA(w[3], w[4], false), Palabra(w, 9), 0});
            } else if (w[0] == "PMGNRTE") {
                std::lock_guard<std::mutex> g(mtx);
                TRutaSim r{Palabra(w, 4), {}};
                for (size_t i = 5; i + 1 < w.size() + 1 && i < w.size(); i += 2) {
                    TPuntoSim p;
                    p.nombre = w[i];
                    for (const TPuntoSim& b : recibido_.balizas)
                        if (b.nombre == p.nombre) p = b;
                    r.puntos.push_back(p);
                }
                recibido_.rutas.push_back(r);
            } else if (w[0] == "PMGNCMD" && Palabra(w, 1) == "DELETE") {
                // The receiver forgets the list named; nothing answers.
                std::lock_guard<std::mutex> g(mtx);
                const std::string que = Palabra(w, 2);
                if (que == "WAYPOINT") almacen.balizas.clear();
                if (que == "ROUTE") almacen.rutas.clear();
                if (que == "TRACK") almacen.track.clear();
            } else if (w[0] == "PMGNCMD" && Palabra(w, 1) == "VERSION") {
                Envia("PMGNVER,1,MAP410,4.03");
                Acuse();
            } else if (w[0] == "PMGNCMD" && Palabra(w, 1) == "WAYPOINT") {
                Lista_Balizas();
            } else if (w[0] == "PMGNCMD" && Palabra(w, 1) == "ROUTE") {
                int n = 0;
                for (const TRutaSim& r : almacen.rutas) {
                    std::string s = "PMGNRTE,1,1,c," + r.nombre;
                    for (const TPuntoSim& p : r.puntos) s += "," + p.nombre + ",a";
                    if (!Envia_Registro(s)) goto callado;
                    Acuse();
                    ++n;
                }
                Envia("PMGNCMD,END");
            } else if (w[0] == "PMGNCMD" && Palabra(w, 1) == "TRACK") {
                for (const TPuntoSim& p : almacen.track) {
                    const struct tm t = Utc(p.tiempo);
                    char hora[48], fecha[48];
                    std::snprintf(hora, sizeof hora, "%02d%02d%02d.00", t.tm_hour, t.tm_min, t.tm_sec);
                    std::snprintf(fecha, sizeof fecha, "%02d%02d%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
                    if (!Envia_Registro("PMGNTRK," + Grados_NMEA(p.lat, true) + "," + Grados_NMEA(p.lon, false) +
                                        ",00100,M," + hora + ",A,," + fecha))
                        goto callado;
                }
                Envia("PMGNCMD,END");
            }
            continue;
        callado:
            // A receiver that stopped answering hears nothing more.
            while (!fin) Linea(100);
        }
    }
    void Lista_Balizas() {
        for (const TPuntoSim& p : almacen.balizas) {
            if (!Envia_Registro(Wpl(p))) {
                while (!fin) Linea(100);
                return;
            }
            Acuse();
        }
        Envia("PMGNCMD,END");
        Acuse();
    }
};

// MLR in its NMEA mode: once the person starts a transfer on the receiver, it sends its list over
// and over (waypoints as WPL with the 6-letter name, symbol letter and comment in one word; the
// track as WPL points named TR0000, TR0001, ...), and stores the WPL and RTE sentences it hears.
class TSimuladorMLR : public TSimuladorTexto {
  public:
    ~TSimuladorMLR() override { Para(); }
    const char* Protocolo() const override { return "MLR nmea mode"; }
    std::string Nombre() const override { return ""; }
    // What the person has the receiver send: 'W' waypoints, 'T' the track, 0 nothing.
    std::atomic<char> emite{0};

  private:
    static std::string Nombre6(const std::string& n) { return (n + "      ").substr(0, 6); }
    static std::string Punto(const TPuntoSim& p, int numero) {
        const struct tm t = Utc(p.tiempo);
        char w[128];
        std::snprintf(w, sizeof w, "TR%04d A 000100 %02d%02d%02d %02d%02d%02d", numero, t.tm_hour, t.tm_min,
                      t.tm_sec, t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
        return "GPWPL," + Grados_NMEA(p.lat, true) + "," + Grados_NMEA(p.lon, false) + "," + w;
    }
    void Bucle() override {
        size_t pos = 0;
        bool callado = false;
        while (!fin) {
            const std::string l = Linea(emite ? 20 : 100);
            if (!l.empty()) {
                const std::vector<std::string> w = Palabras(l);
                if (w[0].size() >= 3 && w[0].compare(w[0].size() - 3, 3, "WPL") == 0) {
                    const std::string p = Palabra(w, 5);
                    std::string nombre = p.substr(0, 6);
                    while (!nombre.empty() && nombre.back() == ' ') nombre.pop_back();
                    std::lock_guard<std::mutex> g(mtx);
                    recibido_.balizas.push_back({nombre, Lee_Grados_NMEA(w[1], w[2], true),
                                                 Lee_Grados_NMEA(w[3], w[4], false),
                                                 p.size() > 6 ? p.substr(6, 1) : "", 0});
                } else if (w[0].size() >= 3 && w[0].compare(w[0].size() - 3, 3, "RTE") == 0) {
                    std::lock_guard<std::mutex> g(mtx);
                    if (Palabra(w, 2) == "1") recibido_.rutas.push_back({"RTE" + Palabra(w, 4), {}});
                    if (recibido_.rutas.empty()) continue;
                    for (size_t i = 5; i < w.size(); ++i) {
                        TPuntoSim p;
                        p.nombre = w[i];
                        for (const TPuntoSim& b : recibido_.balizas)
                            if (b.nombre == p.nombre) p = b;
                        recibido_.rutas.back().puntos.push_back(p);
                    }
                }
                continue;
            }
            const char e = emite.load();
            if (!e || callado) continue;
            std::string cuerpo;
            if (e == 'W' && !almacen.balizas.empty()) {
                const TPuntoSim& p = almacen.balizas[pos++ % almacen.balizas.size()];
                cuerpo = "GPWPL," + Grados_NMEA(p.lat, true) + "," + Grados_NMEA(p.lon, false) + "," +
                         Nombre6(p.nombre) + p.simbolo + "comment";
            } else if (e == 'T' && !almacen.track.empty()) {
                const size_t i = pos++ % almacen.track.size();
                cuerpo = Punto(almacen.track[i], static_cast<int>(i));
            } else {
                continue;
            }
            if (!Envia_Registro(cuerpo)) callado = true;
        }
    }
};

// A plain NMEA device that listens: it stores the WPL sentences it hears.
class TSimuladorNMEA : public TSimuladorTexto {
  public:
    ~TSimuladorNMEA() override { Para(); }
    const char* Protocolo() const override { return "NMEA"; }
    std::string Nombre() const override { return ""; }

  private:
    void Bucle() override {
        while (!fin) {
            const std::string l = Linea(100);
            if (l.empty()) continue;
            const std::vector<std::string> w = Palabras(l);
            if (w[0] != "GPWPL") continue;
            std::lock_guard<std::mutex> g(mtx);
            recibido_.balizas.push_back({Palabra(w, 5), Lee_Grados_NMEA(w[1], w[2], true),
                                         Lee_Grados_NMEA(w[3], w[4], false), "", 0});
        }
    }
};

// ---- Garmin ----------------------------------------------------------------------------------------

// Garmin's records, little-endian: positions in semicircles, times from 1989-12-31 00:00 UTC.
class TGarminSimulado : public TReceptorSimulado {
  public:
    static constexpr int64_t kEpocaGarmin = 631065600;
    TGarminSimulado() {
        sim.producto = 104;
        sim.descripcion = "GPSMAP 60CSx Software Version 3.90";
        sim.protocolos = {{'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 108}, {'A', 201},
                          {'D', 201}, {'D', 108}, {'D', 210}, {'A', 301}, {'D', 310}, {'D', 301}};
    }
    ~TGarminSimulado() override { Para(); }
    const char* Protocolo() const override { return "Garmin"; }
    std::string Nombre() const override { return sim.descripcion; }
    std::string Ruta_Pty() const override { return sim.ruta; }
    void Arranca() override {
        sim.balizas.clear();
        for (const TPuntoSim& p : almacen.balizas) sim.balizas.push_back({35, D108(p)});
        sim.rutas.clear();
        for (size_t r = 0; r < almacen.rutas.size(); ++r) {
            std::string h(1, static_cast<char>(r + 1));
            h += (almacen.rutas[r].nombre + std::string(20, ' ')).substr(0, 20);
            sim.rutas.push_back({29, h});
            for (size_t i = 0; i < almacen.rutas[r].puntos.size(); ++i) {
                if (i > 0) sim.rutas.push_back({98, std::string(20, '\0') + std::string(1, '\0')});
                sim.rutas.push_back({30, D108(almacen.rutas[r].puntos[i])});
            }
        }
        sim.tracks.clear();
        if (!almacen.track.empty()) sim.tracks.push_back({99, std::string("\x01\x04", 2) + "TRACK" + '\0'});
        for (size_t i = 0; i < almacen.track.size(); ++i) sim.tracks.push_back({34, D301(almacen.track[i], i == 0)});
        Aplica_Fallo(sim.balizas);
        Aplica_Fallo(sim.rutas);
        Aplica_Fallo(sim.tracks);
        sim.Arranca();
    }
    void Para() override { sim.Para(); }
    TAlmacenSim Recibido() override {
        TAlmacenSim a;
        for (const TTramaSim& t : sim.Recibidos()) {
            if (t.id == 35) {
                a.balizas.push_back(Lee_D108(t.datos));
            } else if (t.id == 29) {
                a.rutas.push_back({t.datos.size() > 1 ? Recorta(t.datos.substr(1, 20)) : "", {}});
            } else if (t.id == 30 && !a.rutas.empty()) {
                a.rutas.back().puntos.push_back(Lee_D108(t.datos));
            }
        }
        return a;
    }

    TSimuladorGarmin sim;

  private:
    static std::string U32(uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return s;
    }
    static uint32_t Lee_U32(const std::string& s, size_t o) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[o + static_cast<size_t>(i)]);
        return v;
    }
    static std::string Semicirculos(double g) {
        return U32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(g / 180.0 * 2147483648.0))));
    }
    static double Grados(const std::string& s, size_t o) {
        return static_cast<int32_t>(Lee_U32(s, o)) * (180.0 / 2147483648.0);
    }
    static std::string F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    static std::string Recorta(std::string s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
        return s;
    }
    static std::string D108(const TPuntoSim& p) {
        const int simbolo = std::atoi(p.simbolo.c_str());
        std::string r;
        r += '\0';                                                    // class: user waypoint
        r += '\xFF';                                                  // colour: default
        r += '\0';                                                    // display
        r += '\x60';                                                  // attributes
        r += static_cast<char>(simbolo & 0xFF);
        r += static_cast<char>((simbolo >> 8) & 0xFF);
        r += std::string(18, '\xFF');                                 // subclass
        r += Semicirculos(p.lat) + Semicirculos(p.lon);
        r += F32(1.0e25f) + F32(1.0e25f) + F32(1.0e25f);               // altitude, depth, proximity
        r += "  " + std::string("  ");                                // state, country
        r += p.nombre + '\0' + std::string(1, '\0') + std::string(1, '\0') + std::string(1, '\0') +
             std::string(1, '\0') + std::string(1, '\0');
        return r;
    }
    static TPuntoSim Lee_D108(const std::string& d) {
        TPuntoSim p;
        if (d.size() < 49) return p;
        p.simbolo = std::to_string(static_cast<uint8_t>(d[4]) | (static_cast<uint8_t>(d[5]) << 8));
        p.lat = Grados(d, 24);
        p.lon = Grados(d, 28);
        p.nombre = d.substr(48, d.find('\0', 48) - 48);
        return p;
    }
    static std::string D301(const TPuntoSim& p, bool nuevo) {
        return Semicirculos(p.lat) + Semicirculos(p.lon) + U32(static_cast<uint32_t>(p.tiempo - kEpocaGarmin)) +
               F32(100.0f) + F32(1.0e25f) + std::string(1, nuevo ? '\x01' : '\0');
    }
    // The fault on the record after `tras`: no more records (silence), a wrong checksum byte, or a
    // record whose data end half-way.
    void Aplica_Fallo(std::vector<TTramaSim>& v) {
        if (fallo == EFalloSim::Ninguno || v.size() <= static_cast<size_t>(tras)) return;
        if (fallo == EFalloSim::Silencio) {
            sim.mudo_tras = tras + 1;
        } else if (fallo == EFalloSim::Cortado) {
            // Every record from there on: the track download passes over up to two bad records
            // of a row, as Garmin's track protocol acknowledges a point before it is read.
            for (size_t i = static_cast<size_t>(tras); i < v.size(); ++i) v[i].datos.resize(v[i].datos.size() / 2);
        } else {
            sim.suma_mala_tras = tras + 1;
        }
    }
};
