// quorv nmea decode [--datum N] [--geoide 0|1] [FILE]: the sentences of a log (or standard input)
// through one connection's sentence interpreter; a line for each sentence that gave a fix:
//   TYPE UTC LAT LON ALT VALID SATS HDOP SPEED COURSE
// (UTC ISO 8601 with milliseconds, WGS 84 degrees with 8 decimals, metres with 2, m/s with 3, the
// course in degrees with 2; "-" where not available, the position only when valid).
// quorv nmea decode --protocol Sirf [--reloj YYYY-MM-DD] [FILE]: a recorded SiRF binary stream
// (leading "#" lines skipped) through the buffer port, packet by packet: the same line for each
// message 2 ("MID2"); the device clock may be set first (the GPS week is resolved near it).
// quorv nmea replay FILE [--ms N | --speed S]: opens a pseudo-terminal, prints "pty PATH", keeps its
// slave open and writes the log's lines to it N ms apart (100), or its fixes at their own times
// divided by S, then ends.
// quorv nmea decode --protocol Garmin FILE: a recorded Garmin binary stream into the same lines.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "comms/gps/protocolo_nmea.h"
#include "comms/gps/protocolo_sirf.h"
#include "comms/gps/replay_nmea.h"
#include "platform/clock.h"
#include "geodesy/datums.h"
#include "platform/threads.h"
#include "tools/quorv/nmea_garmin.h"
#include "tools/quorv/quorv.h"

namespace {

void Linea_Fijo(const DString& tipo, const TDatosGPSActual& f, std::string& out) {
    char b[320];
    const TTemps& t = f.hora;
    char hora[64];
    if (t.Es_Nulo()) {
        std::snprintf(hora, sizeof hora, "-");
    } else {
        const int ms_total = static_cast<int>(std::lround(t.segundos * 1000.0));
        std::snprintf(hora, sizeof hora, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.anyo, t.mes, t.dia, t.hora,
                      t.minuto, ms_total / 1000, ms_total % 1000);
    }
    char lat[32] = "-", lon[32] = "-", alt[32] = "-";
    if (f.valido && f.punto.Rellenado()) {
        TPuntoGrados g;
        f.punto.Coord_a_Grados(g);
        if (Datum_Configurado() != 0) Transforma_Grados_Datum(g, -1, 0, nullptr);
        std::snprintf(lat, sizeof lat, "%.8f", g.lat);
        std::snprintf(lon, sizeof lon, "%.8f", g.lon);
    }
    if (f.valido && f.punto.altura > -9998.0f) std::snprintf(alt, sizeof alt, "%.2f", static_cast<double>(f.punto.altura));
    char sats[16] = "-", hdop[16] = "-", vel[32] = "-", rumbo[32] = "-";
    if (f.satelites >= 0) std::snprintf(sats, sizeof sats, "%d", f.satelites);
    if (f.hdop > 0) std::snprintf(hdop, sizeof hdop, "%.2f", static_cast<double>(f.hdop));
    if (f.velocidad >= 0) std::snprintf(vel, sizeof vel, "%.3f", static_cast<double>(f.velocidad));
    if (f.rumbo >= 0) std::snprintf(rumbo, sizeof rumbo, "%.2f", f.rumbo * 180.0 / M_PI);
    std::snprintf(b, sizeof b, "%s %s %s %s %s %d %s %s %s %s\n", tipo.c_str(), hora, lat, lon, alt, f.valido ? 1 : 0,
                  sats, hdop, vel, rumbo);
    out += b;
}

// The input of a decode: the named file, or standard input; none, said on standard error, when the
// file cannot be read.
std::istream* Entrada(const std::string& fichero, std::ifstream& f) {
    if (fichero.empty()) return &std::cin;
    f.open(fichero, std::ios::binary);
    if (f) return &f;
    std::fprintf(stderr, "error: cannot read %s\n", fichero.c_str());
    return nullptr;
}

int Decode_Sirf(const std::string& fichero) {
    DString error_datums;
    if (!ListaDatums().Existe_Datum(0) && !ListaDatums().Carga(error_datums)) {
        std::fprintf(stderr, "error: %s\n", error_datums.c_str());
        return 1;
    }
    std::string bytes;
    {
        std::ifstream f;
        std::istream* in = Entrada(fichero, f);
        if (!in) return 1;
        std::ostringstream o;
        o << in->rdbuf();
        bytes = o.str();
    }
    size_t inicio = 0;
    while (inicio < bytes.size() && bytes[inicio] == '#') {
        const size_t lf = bytes.find('\n', inicio);
        inicio = lf == std::string::npos ? bytes.size() : lf + 1;
    }
    TPuertoBuffer port(bytes.substr(inicio));
    TErrorPr e;
    TConfigPuerto ajustes(nullptr);
    if (!port.Conecta(4800, kPuertoBuffer, 4800, e, ajustes)) {
        std::fprintf(stderr, "error: %s\n", e.Texto.c_str());
        return 1;
    }
    TListaDatosGPS lista;
    std::string out;
    for (;;) {
        TPaqueteSirf p;
        TErrorPr error(1, "", "");
        if (!TProtocolo_Sirf::Lee_Paquete(port, p, error)) {
            if (port.Agotado() && port.buffer_rx.empty()) break;
            if (!error.Reintentable()) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                std::fprintf(stderr, "error: %s\n", error.Texto.c_str());
                return 1;
            }
            if (port.Agotado()) break;
            continue;
        }
        if (p.Id() == 4) TProtocolo_Sirf::Satelites_Texto(p, lista);
        if (p.Id() == 2 && TProtocolo_Sirf::Lee_Navegacion(p, lista)) Linea_Fijo("MID2", lista.Actual(), out);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Decode(const std::vector<std::string>& args) {
    TConexionNMEA c;
    c.ajustes = TAjustesNMEA::Lee_Config();
    std::string fichero, protocolo = "NMEA";
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--datum" && i + 1 < args.size())
            c.datum = std::atoi(args[++i].c_str());
        else if (args[i] == "--protocol" && i + 1 < args.size())
            protocolo = args[++i];
        else if (args[i] == "--reloj" && i + 1 < args.size()) {
            TTempsUTC t;
            if (!Lee_Fecha_Hora_XML((args[++i] + "T00:00:00Z").c_str(), t)) {
                std::fprintf(stderr, "error: bad date %s\n", args[i].c_str());
                return 2;
            }
            plat::Pon_Hora_UTC_Ms(static_cast<int64_t>(t.Segundos1970() * 1000.0));
        } else if (args[i] == "--geoide" && i + 1 < args.size())
            c.corrige_geoide = std::atoi(args[++i].c_str()) != 0;
        else if (args[i].size() > 1 && args[i][0] == '-') {
            std::fprintf(stderr, "error: unknown option %s\n", args[i].c_str());
            return 2;
        } else
            fichero = args[i];
    }
    if (protocolo == "Sirf" || protocolo == "sirf") return Decode_Sirf(fichero);
    const bool garmin = protocolo == "Garmin" || protocolo == "garmin";
    if (!garmin && protocolo != "NMEA" && protocolo != "nmea") {
        std::fprintf(stderr, "error: unknown protocol %s\n", protocolo.c_str());
        return 2;
    }
    std::ifstream f;
    std::istream* in = Entrada(fichero, f);
    if (!in) return 1;
    if (garmin) return Decode_Garmin(*in, Linea_Fijo);
    std::ios::sync_with_stdio(false);
    TEstadoLecturaNMEA estado;
    TDatosGPSActual fijo;
    std::string linea, out;
    out.reserve(1 << 16);
    DString tipo;
    int sin_posicion = 0;
    while (std::getline(*in, linea)) {
        if (linea.find('$') == std::string::npos) continue;
        linea += '\n';
        TErrorPr e;
        if (TProtocoloNMEA::Interpreta_Sentencia(estado, linea, fijo, sin_posicion, tipo, c, e)) {
            TMensajeNMEA m;
            TErrorPr e2;
            m.Lee(linea.data(), static_cast<int>(linea.size()), e2);
            Linea_Fijo(m.tipo, fijo, out);
            sin_posicion = 0;
            if (out.size() > (1 << 16) - 400) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Replay(const std::vector<std::string>& args) {
    std::string fichero;
    int ms = 100;
    double velocidad = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--ms" && i + 1 < args.size())
            ms = std::atoi(args[++i].c_str());
        else if (args[i] == "--speed" && i + 1 < args.size())
            velocidad = std::atof(args[++i].c_str());
        else
            fichero = args[i];
    }
    if (velocidad < 0 || velocidad > 1000 || ms < 0) {
        std::fprintf(stderr, "error: --speed wants above 0 to 1000, --ms 0 or more\n");
        return 2;
    }
    std::vector<TFixNMEA> pasos;
    std::string error;
    int64_t dia = 0;
    const bool leido = velocidad > 0 ? Lee_Log_NMEA(fichero, pasos, dia, error) : Lee_Lineas_Log(fichero, pasos, error);
    if (fichero.empty() || !leido) {
        std::fprintf(stderr, "error: cannot read %s\n", fichero.c_str());
        return 1;
    }
    TReplayPty pty;
    if (!pty.Abre(error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    std::printf("pty %s\n", pty.Esclavo().c_str());
    std::fflush(stdout);
    // Lines all stand at time 0: with --ms 0 their pace by time writes them at once.
    pty.Inicia(std::move(pasos), velocidad > 0 ? 0 : ms, velocidad > 0 ? velocidad : 1.0);
    pty.Espera();
    // Let the reader take the last bytes before the pair goes.
    plat::Duerme(static_cast<uint32_t>(std::max(ms, 100) * 3));
    return 0;
}

}  // namespace

int Familia_Nmea(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "use: quorv nmea decode|replay ...\n");
        return 2;
    }
    if (args[0] == "decode") return Decode(args);
    if (args[0] == "replay") return Replay(args);
    std::fprintf(stderr, "use: quorv nmea decode|replay ...\n");
    return 2;
}
