// The Garmin link layer: DLE/ETX framing with DLE stuffing, the acknowledged send and the
// resynchronising receive.
#include <cstdio>

#include "base/services/servicios.h"
#include "comms/garmin/protocolo_garmin.h"

namespace {

// At most this many received bytes are listed in an error's detail.
constexpr size_t kMaxBytesDetalle = 64;

// Decimal values, each followed by a comma: bytes 0x10 0xFF give "16,255,". The cast through
// uint8_t keeps bytes above 127 from being listed as negative.
DString Lista_Bytes(const std::string& b) {
    DString s;
    const size_t n = b.size() < kMaxBytesDetalle ? b.size() : kMaxBytesDetalle;
    for (size_t i = 0; i < n; ++i) s << static_cast<int>(static_cast<uint8_t>(b[i])) << ',';
    return s;
}

// An acknowledgement names the packet it answers in two data bytes, low byte first: for id 254
// they are 254 and 0. Any other data length is no match.
bool Es_Ack_De(const TPaqueteRx& r, int id) {
    return r.id == kPidAck && r.datos.size() == 2 && static_cast<uint8_t>(r.datos[0]) == (id & 0xFF) &&
           static_cast<uint8_t>(r.datos[1]) == ((id >> 8) & 0xFF);
}

// A failed read and silence both give 0. The result may also be less than n, so callers compare it
// with what they need.
int Lee_Bytes(TPuertoCom& port, int ms, std::string& salida, int n) {
    salida.clear();
    const int k = port.Lee(ms, salida, n, true);
    return k < 0 ? 0 : static_cast<int>(salida.size());
}

// Completes a frame whose first bytes are read, unstuffs and decodes it; a NAK throws line 67.
void Completa_Trama(TPuertoCom& port, std::string& bytes, int ms, TPaqueteRx& p) {
    // bytes must already hold at least three bytes, since the size is read at index 2; both
    // callers refuse less. The number missing is recalculated after each read, because every
    // doubled DLE that turns up lengthens the frame.
    int faltan = 0;
    while (!TProtocoloGarmin::Bytes_Pendientes(static_cast<uint8_t>(bytes[2]), bytes, faltan)) {
        std::string mas;
        if (Lee_Bytes(port, ms, mas, faltan) == 0)
            throw TErrorPr(1, "Mensaje RX corto, en bucle Transrec", Lista_Bytes(bytes).c_str());
        bytes += mas;
    }
    // Stuffing has to go first, as Lee_Trama finds the fields by the size byte, which does not
    // count doubled bytes.
    TProtocoloGarmin::Lee_Trama(TProtocoloGarmin::Quita_DLE(bytes), p);
    if (p.id == kPidNak)
        throw TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 67).c_str(), p.Descripcion().c_str());
}

}  // namespace

DString TPaqueteRx::Descripcion() const {
    DString s("Pid=");
    s << id << " datos.len=" << static_cast<int>(datos.size());
    return s;
}

// n says how many of b0 and b1 become data, so a zero byte can be sent on purpose: n = 2 with 0, 0
// carries two zeros and n = 0 carries none.
TPaqueteTx::TPaqueteTx(int id_, int n, uint8_t b0, uint8_t b1) : id(id_) {
    if (n > 0) datos.push_back(static_cast<char>(b0));
    if (n > 1) datos.push_back(static_cast<char>(b1));
}

int TProtocoloGarmin::Timeout_Setting() {
    return Config_LeeInt("Com", "Comm_Timeout_Garmin", 500);
}

// Gives the frame before stuffing. The size travels in one byte, so the data must not exceed 255
// bytes.
std::string TProtocoloGarmin::Monta_Trama(const TPaqueteTx& p) {
    std::string t;
    t.reserve(p.datos.size() + 6);
    const uint8_t id = static_cast<uint8_t>(p.id);
    const uint8_t tam = static_cast<uint8_t>(p.datos.size());
    uint8_t suma = static_cast<uint8_t>(id + tam);
    for (char c : p.datos) suma = static_cast<uint8_t>(suma + static_cast<uint8_t>(c));
    t.push_back(static_cast<char>(kDLE));
    t.push_back(static_cast<char>(id));
    t.push_back(static_cast<char>(tam));
    t += p.datos;
    // The negated sum makes id, size, data and checksum add up to 0 modulo 256, which Lee_Trama
    // tests. For id 6 with data 10, 0: 6 + 2 + 10 + 0 = 18, so the checksum is 238.
    t.push_back(static_cast<char>(static_cast<uint8_t>(-suma)));
    t.push_back(static_cast<char>(kDLE));
    t.push_back(static_cast<char>(kETX));
    return t;
}

std::string TProtocoloGarmin::Duplica_DLE(const std::string& trama) {
    const size_t n = trama.size();
    if (n < 3) return trama;
    std::string r;
    r.reserve(n + 8);
    r.push_back(trama[0]);
    for (size_t i = 1; i + 1 < n; ++i) {
        r.push_back(trama[i]);
        // Index n - 3 is the checksum, so id, size, data and checksum are doubled when they equal
        // DLE, while the opening DLE and the closing DLE ETX stay single. That is how a receiver
        // tells the end from data.
        if (i <= n - 3 && static_cast<uint8_t>(trama[i]) == kDLE) r.push_back(static_cast<char>(kDLE));
    }
    r.push_back(trama[n - 1]);
    return r;
}

std::string TProtocoloGarmin::Quita_DLE(const std::string& bytes) {
    std::string r;
    r.reserve(bytes.size());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        r.push_back(bytes[i]);
        // Pairs are taken from left to right and the second byte is skipped, so a checksum of 16
        // ahead of the trailer, 16 16 16 3, becomes 16 16 3. The opening DLE is never treated as
        // half of a pair.
        if (i > 0 && i + 1 < n - 1 && static_cast<uint8_t>(bytes[i]) == kDLE &&
            static_cast<uint8_t>(bytes[i + 1]) == kDLE)
            ++i;
    }
    return r;
}

// Works on the bytes still stuffed and is called again as they arrive. True means the frame has
// its full length; faltan is otherwise the least number of bytes still to read. Contents and
// checksum are left to Lee_Trama.
bool TProtocoloGarmin::Bytes_Pendientes(uint8_t tam, const std::string& bytes, int& faltan) {
    const int cuenta = static_cast<int>(bytes.size());
    int extra = 0;
    // Stops one short of the last byte: a DLE there cannot be judged until its successor has
    // arrived, and the next call looks at it again.
    for (int i = 1; i <= cuenta - 2; ++i) {
        if (static_cast<uint8_t>(bytes[i]) != kDLE) continue;
        const uint8_t sig = static_cast<uint8_t>(bytes[i + 1]);
        if (sig == kETX) {
            if (i + 1 != cuenta - 1) throw TErrorPr(1, "Error: Mensaje continua tras 0x10 0x03");
            faltan = 0;
            return true;
        }
        if (sig != kDLE) throw TErrorPr(1, "Error: Caracter no correcto tras 0x10");
        // Steps over the second DLE so that it does not pair with what follows: 16 16 3 is a data
        // byte 16 and then a 3, not an end of frame.
        ++i;
        ++extra;
    }
    // The 6 are DLE, id, size, checksum, DLE and ETX. With size 2 and 16 id 2 16 received, 2 + 0 +
    // 6 - 4 = 4 are missing; once the pair is complete extra is 1, and with 8 bytes read one more
    // is asked for.
    faltan = tam + extra + 6 - cuenta;
    if (faltan < 0) {
        DString m("No Calculo bien los faltan ");
        m << faltan << ',' << (tam + extra + 6) << ',' << extra << ',' << cuenta;
        DString d("L=");
        d << cuenta << ' ' << Lista_Bytes(bytes);
        throw TErrorPr(1, m.c_str(), d.c_str());
    }
    return faltan == 0;
}

// Expects an unstuffed frame. falla throws, so each test can rely on the earlier ones: the minimum
// length allows t[2] to be read, and the exact length allows the trailer to be read. p is written
// only after every test has passed.
void TProtocoloGarmin::Lee_Trama(const std::string& t, TPaqueteRx& p) {
    // The frame's bytes are listed only when it fails.
    auto falla = [&t](const char* m) { throw TErrorPr(1, m, Lista_Bytes(t).c_str()); };
    const size_t n = t.size();
    if (n < 6) falla("Paquete erroneo, demasiado corto");
    if (static_cast<uint8_t>(t[0]) != kDLE) falla("Paquete no empieza por DLE");
    const size_t tam = static_cast<uint8_t>(t[2]);
    if (n != tam + 6) {
        DString m("Paquete de longitud discordante ");
        m << static_cast<int>(n) << ' ' << static_cast<int>(tam + 6);
        falla(m.c_str());
    }
    if (static_cast<uint8_t>(t[4 + tam]) != kDLE) falla("Paquete no acaba por DLE");
    if (static_cast<uint8_t>(t[5 + tam]) != kETX) falla("Paquete no acaba por EOF");
    uint8_t suma = 0;
    for (size_t i = 1; i <= 3 + tam; ++i) suma = static_cast<uint8_t>(suma + static_cast<uint8_t>(t[i]));
    if (suma != 0) falla("Error de Checksum");
    p.id = static_cast<uint8_t>(t[1]);
    p.datos.assign(t, 3, tam);
}

void TProtocoloGarmin::Envia_Paquete(TPuertoCom& port, const TPaqueteTx& p, bool purga) {
    const std::string b = Duplica_DLE(Monta_Trama(p));
    // Purging comes before the write; afterwards it could discard the start of the reply.
    if (purga) port.Purga(true);
    port.Escribe(b.data(), static_cast<int>(b.size()), true);
}

// Returns only when the matching acknowledgement arrives, otherwise it throws the error of the
// last attempt. intentos must be at least 1 for that error to be filled in.
void TProtocoloGarmin::Envia_Orden(TPuertoCom& port, const TPaqueteTx& p, bool segunda, int intentos) {
    TErrorPr error;
    for (int i = 0; i < intentos; ++i) {
        if (i > 0) Pausa_Comm(200);
        Envia_Paquete(port, p, true);
        TPaqueteRx r;
        TErrorPr e;
        bool ok = Recibe(port, r, e, Timeout_Setting());
        // With segunda, one packet that is not the acknowledgement is dropped and the next one
        // examined, for a receiver that was already sending when the order went out.
        if (ok && !Es_Ack_De(r, p.id) && segunda) ok = Recibe(port, r, e, Timeout_Setting());
        if (ok && Es_Ack_De(r, p.id)) return;
        DString d("No hay respuesta ACK al enviar Orden ");
        d << r.Descripcion();
        error = TErrorPr(1, Texto_Idioma(SECCION_COMUNICACIONES, 1).c_str(), d.c_str());
    }
    throw error;
}

// Reports failures through error and false instead of throwing TErrorPr; the catch below also
// covers what Completa_Trama throws.
bool TProtocoloGarmin::Recibe(TPuertoCom& port, TPaqueteRx& p, TErrorPr& error, int ms) {
    if (ms <= 0) ms = Timeout_Setting();
    try {
        std::string b;
        int bloques = 0;
        std::string saltados;
        size_t inicio = 0;
        for (;;) {
            // Eight bytes are exactly an acknowledgement without stuffing, 6 of frame and 2 of
            // data.
            const int n = Lee_Bytes(port, ms, b, 8);
            if (n == 0) {
                DString d("No response TProtocoloGarmin::Recibe 1 ");
                d << bloques << ' ' << static_cast<int>(saltados.size()) << ' ' << ms;
                error = TErrorPr::No_Responde_Error(d.c_str());
                return false;
            }
            if (n <= 2) throw TErrorPr(1, "Mensaje RX corto", Lista_Bytes(b).c_str());
            const size_t dle = b.find(static_cast<char>(kDLE));
            if (dle == std::string::npos) {
                saltados += b;
                // Twenty blocks without a DLE are tolerated; the next one ends the search, so a
                // line carrying only noise cannot hold the loop for ever.
                if (++bloques > 20)
                    throw TErrorPr(1, "Wrong data received from the GPS", Lista_Bytes(saltados).c_str());
                continue;
            }
            inicio = dle;
            // DLE ETX is the tail of an earlier frame, so the new one starts after it. From 5 16 3
            // 16 6 2 10 0, inicio is 3; three more bytes, 238 16 3, complete the packet.
            if (dle + 1 < b.size() && static_cast<uint8_t>(b[dle + 1]) == kETX) inicio = dle + 2;
            break;
        }
        if (inicio > 0) {
            std::string mas;
            // Reads as many bytes as were dropped, which keeps b long enough for Completa_Trama.
            // If they do not begin a frame, Lee_Trama refuses them.
            if (Lee_Bytes(port, ms, mas, static_cast<int>(inicio)) < static_cast<int>(inicio)) {
                error = TErrorPr::No_Responde_Error("No response TProtocoloGarmin::Recibe 2");
                return false;
            }
            b = b.substr(inicio) + mas;
        }
        Completa_Trama(port, b, ms, p);
        return true;
    } catch (TErrorPr& e) {
        error = e;
        return false;
    }
}

void TProtocoloGarmin::Recibe_Paquete(TPuertoCom& port, TPaqueteRx& p, int ms) {
    TErrorPr e;
    if (!Recibe(port, p, e, ms < 0 ? Timeout_Setting() : ms)) throw e;
}

// Sends antes, normally the answer to the previous packet, and reads the next one at once. There
// is no resynchronising here: the first byte must be a DLE, and failures are thrown.
void TProtocoloGarmin::RecibeTrans(TPuertoCom& port, TPaqueteRx& p, const TPaqueteTx& antes) {
    Pausa_Comm(5);
    Envia_Paquete(port, antes, false);
    const int ms = Timeout_Setting();
    std::string b;
    const int n = Lee_Bytes(port, ms, b, 7);
    if (n == 0) throw TErrorPr::No_Responde_Error("No response TProtocoloGarmin::RecibeTrans");
    if (n < 3) throw TErrorPr(1, "Mensaje RX corto", Lista_Bytes(b).c_str());
    if (static_cast<uint8_t>(b[0]) != kDLE)
        throw TErrorPr(1, "Comunication error: A Garmin serial packet does not starts with DLE",
                       Lista_Bytes(b).c_str());
    Completa_Trama(port, b, ms, p);
}

// Hands back the first packet that arrives, be it acknowledgement or data, and does not
// acknowledge it; the caller has to look at r.id.
void TProtocoloGarmin::Envia_Y_Recibe(TPuertoCom& port, const TPaqueteTx& p, TPaqueteRx& r) {
    Envia_Paquete(port, p, true);
    Recibe_Paquete(port, r, Timeout_Setting());
}
