/*
 * The public methods of TRscombase keep the state, timing and error handling of a port, and reach
 * the device through the virtual Llamada_ calls, which TPuertoBuffer replaces with a buffer in
 * memory. The value of indice picks the path: a real device, the buffer, or the text-fed port,
 * which is served from one global string under a mutex. A port must be opened before it is read,
 * and serial failures come out as TXErrorRScom or as a plain failure result, mostly by the lanza
 * argument. TPuertoCom adds auxiliary ports that it owns and closes along with the main one.
 */
#include "comms/gps/puerto_com.h"

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/logs/registra.h"
#include "base/services/servicios.h"
#include "platform/clock.h"
#include "platform/threads.h"

namespace {

std::atomic<double> g_escala_pausas{1.0};
// Guards g_texto_virtual, which text-fed ports share: the first reader to find the text takes it
// whole.
std::mutex g_mtx_texto_virtual;
std::string g_texto_virtual;
// A configuration failure being reported (one at a time).
std::atomic<bool> g_informando{false};

// Conecta throws 0 on an open port, Abre_Puerto 1, Verifica_Llamada 2, Lee 3, Escribe 5, and both
// Lee and Escribe 4 on a closed port. Code 1 has no text of its own, so its message begins with
// what Mensaje adds.
const char* Texto_Codigo(int c) {
    switch (c) {
        case 0: return "Ya conectado";
        case 1: return "";
        case 2: return "Error de Windows:";
        case 3: return "Error en la recepcion";
        case 4: return "Error, puerto cerrado!";
        case 5: return "Error, en la transmision!";
        default: return "Error default";
    }
}

}  // namespace

void Set_Escala_Pausas(double f) {
    // A negative factor counts as 0, which drops the scaled pauses altogether.
    g_escala_pausas.store(f < 0 ? 0 : f);
}

int Escala_Pausa(int ms) {
    return static_cast<int>(ms * g_escala_pausas.load());
}

void Pausa_Comm(int ms) {
    const int e = Escala_Pausa(ms);
    // Scaling truncates, so a short pause may come out as 0: 100 ms at a factor of 0.005 does not
    // sleep at all.
    if (e > 0) plat::Duerme(static_cast<uint32_t>(e));
}

// Code 3 with system error 5 and no text gives "Error en la recepcion lasterror= 5".
DString TXErrorRScom::Mensaje() const {
    DString m(Texto_Codigo(codigo));
    if (!texto.IsEmpty()) m << ' ' << texto;
    if (error_sistema != 0) m << " lasterror= " << error_sistema;
    return m;
}

// ---- TRscombase ---------------------------------------------------------------------------------

TRscombase::~TRscombase() {
    // The derived parts are gone here: only the device is closed.
    if (abierto_ && indice >= 0) serie_.Cierra();
}

void TRscombase::Texto_Envio(std::string& t, const char* bytes, int n) const {
    // A negative n means a zero-terminated text; an explicit n lets binary data with zero bytes
    // through.
    if (n < 0) n = bytes ? static_cast<int>(std::strlen(bytes)) : 0;
    t.assign(bytes ? bytes : "", static_cast<size_t>(n));
}

// Index 2 looks for COM3 in the settings, then ZELNOR_COM3 in the environment, then the third
// device found. Pseudo ports have negative indexes and get an empty name, which Llamada_Abre turns
// into ENOENT.
std::string TRscombase::Dispositivo(int i) {
    if (i < 0) return std::string();
    DString clave("COM");
    clave << (i + 1);
    DString d = Config_LeeString("LinuxSerial", clave.c_str(), "");
    if (!d.IsEmpty()) return d.c_str();
    std::string var = "ZELNOR_COM" + std::to_string(i + 1);
    if (const char* e = std::getenv(var.c_str()); e && *e) return e;
    auto lista = plat::Descubre_Puertos_Serie();
    if (static_cast<size_t>(i) < lista.size()) return lista[static_cast<size_t>(i)];
    return std::string();
}

bool TRscombase::Abierto() const {
    return abierto_;
}

bool TRscombase::Llamada_Abre(int i, int& error) {
    const std::string d = Dispositivo(i);
    if (d.empty()) {
        error = ENOENT;
        return false;
    }
    return serie_.Abre(d, error);
}

// The first wait may use all of ms; once bytes have come, each further wait is intervalo_rx, cut
// to the time left. With ms 2000 and an interval of 40, a byte at 500 ms is followed by a wait of
// 40, one at 1990 ms by a wait of 10.
int TRscombase::Llamada_Lee(char* destino, int n, int ms, int& error) {
    error = 0;
    if (n <= 0) return serie_.Lee(destino, 0, 0, error) < 0 ? -1 : 0;
    const uint64_t inicio = plat::Tick_Sistema_Ms64();
    int got = 0;
    int espera = ms;
    while (got < n) {
        int k = serie_.Lee(destino + got, n - got, espera, error);
        // Bytes already taken are handed over instead of being lost to an error that came after
        // them.
        if (k < 0) return got > 0 ? got : -1;
        if (k == 0) break;
        got += k;
        const int pasado = static_cast<int>(plat::Tick_Sistema_Ms64() - inicio);
        if (pasado >= ms) break;
        espera = std::min(std::max(intervalo_rx, 1), ms - pasado);
    }
    return got;
}

bool TRscombase::Llamada_Escribe(const char* bytes, int n, int& error) {
    return serie_.Escribe(bytes, n, error);
}

bool TRscombase::Llamada_Purga(int colas) {
    return serie_.Purga(colas);
}

bool TRscombase::Llamada_Espera_Salida(int ms) {
    return serie_.Espera_Salida(ms);
}

void TRscombase::Llamada_Cierra() {
    serie_.Cierra();
}

bool TRscombase::Llamada_Linea(int funcion) {
    return serie_.Funcion_Linea(funcion);
}

void TRscombase::Espera(int ms) {
    if (ms > 0) plat::Duerme(static_cast<uint32_t>(ms));
}

// Closes the port and throws when a call failed. While one failure is being reported, a second one
// returns without doing either.
void TRscombase::Verifica_Llamada(bool ok, const char* nombre) {
    if (ok) return;
    bool esperado = false;
    if (!g_informando.compare_exchange_strong(esperado, true)) return;
    // Saved before Cierra, whose own system calls may change errno. Exceptions from that close are
    // swallowed so that the first failure is the one reported.
    const int e = errno;
    try {
        Cierra();
    } catch (...) {
    }
    g_informando.store(false);
    throw TXErrorRScom(2, nombre, e);
}

bool TRscombase::Conecta(int i, int b, bool lanza) {
    // Thrown whatever lanza says: connecting twice without a close is a caller's error, not a port
    // failure.
    if (abierto_) throw TXErrorRScom(0);
    baudios = b;
    if (!Abre_Puerto(i, lanza)) return false;
    // The text-fed port has no line to configure. The others are set up after the open, since the
    // rate is applied to an open device.
    if (indice >= 0 || indice == kPuertoBuffer) {
        Configura_Buffers();
        Pon_Baudios(b);
        Pon_TimeOuts(lanza);
    }
    return true;
}

// On success it sets indice and abierto_ together; on failure both keep their earlier values. The
// text-fed port opens without a device call.
bool TRscombase::Abre_Puerto(int i, bool lanza) {
    if (i == kPuertoNinguno) return false;
    if (i == kPuertoTexto) {
        indice = i;
        abierto_ = true;
        return true;
    }
    int error = 0;
    if (!Llamada_Abre(i, error)) {
        if (lanza) throw TXErrorRScom(1, "", error);
        return false;
    }
    indice = i;
    abierto_ = true;
    return true;
}

void TRscombase::Pon_Baudios(int b) {
    baudios = b;
    // Pseudo ports only remember the rate, with no device to set.
    if (indice == kPuertoTexto || indice == kPuertoBuffer) return;
    serie_.Pon_Baudios(b);
}

void TRscombase::Pon_TimeOuts(bool) {
    if (indice == kPuertoTexto) return;
    timeouts[0] = intervalo_rx;
    timeouts[1] = 0;
    timeouts[2] = 0;
    timeouts[3] = 0;
    timeouts[4] = 1000;
}

// Keeps intervalo_rx, by which Llamada_Lee waits, and its copy in the timeouts in step.
void TRscombase::Pon_Intervalo_RX(int ms) {
    intervalo_rx = ms;
    timeouts[0] = ms;
}

void TRscombase::SetTimeOuts_RX(int ms) {
    if (Es_Pseudo() && indice != kPuertoBuffer) return;
    timeouts[2] = ms;
}

void TRscombase::Purga(bool verifica) {
    if (!abierto_ || indice == kPuertoTexto) return;
    // The output queue first, once more after a pause when it refuses; then the input queue.
    bool ok = Llamada_Purga(1);
    if (!ok) {
        Pausa_Comm(100);
        ok = Llamada_Purga(1);
    }
    // With verifica, a refused output purge normally throws here and the input queue is left as it
    // was; without it, both results are ignored.
    if (verifica) Verifica_Llamada(ok, "PurgeComm 1");
    ok = Llamada_Purga(2);
    if (verifica) Verifica_Llamada(ok, "PurgeComm 2");
}

bool TRscombase::Escribe(const char* bytes, int n, bool lanza) {
    // Writing to the text-fed port succeeds and drops the bytes; writing to no port fails without
    // throwing.
    if (indice == kPuertoTexto || indice == kPuertoNinguno) return indice == kPuertoTexto;
    if (!abierto_) {
        if (lanza) throw TXErrorRScom(4);
        return false;
    }
    std::string t;
    // Virtual, so a derived port can change what is sent; the length used from here on is that of
    // t, not n.
    Texto_Envio(t, bytes, n);
    if (t.empty()) return true;
    int error = 0;
    if (!Llamada_Escribe(t.data(), static_cast<int>(t.size()), error)) {
        if (lanza) throw TXErrorRScom(5, "", error);
        return false;
    }
    return true;
}

// Collects bytes until maximo is reached or ms has run out; a negative maximo means tam_lectura.
// Silence gives 0, not an error. A closed port throws even when lanza is false.
int TRscombase::Lee(int ms, std::string& salida, int maximo, bool lanza) {
    salida.clear();
    llamadas_lectura = 0;
    if (indice == kPuertoTexto) {
        if (ms <= 0) return 0;
        const uint64_t inicio = plat::Tick_Sistema_Ms64();
        for (;;) {
            {
                std::lock_guard<std::mutex> l(g_mtx_texto_virtual);
                if (!g_texto_virtual.empty()) {
                    // The whole text goes out at once, whatever maximo says, and is delivered a
                    // single time.
                    salida.swap(g_texto_virtual);
                    g_texto_virtual.clear();
                    return static_cast<int>(salida.size());
                }
            }
            if (plat::Tick_Sistema_Ms64() - inicio >= static_cast<uint64_t>(ms)) return 0;
            // Sleeps with the lock released, so that Pon_Texto_Virtual can get in, and in slices
            // of at most 100 ms so that new text is noticed soon.
            Espera(std::min<int>(100, ms));
        }
    }
    if (indice == kPuertoNinguno) return 0;
    if (!abierto_) throw TXErrorRScom(4);
    SetTimeOuts_RX(ms);
    const int n = maximo < 0 ? tam_lectura : maximo;
    salida.resize(static_cast<size_t>(n) + 12);
    const uint64_t inicio = plat::Tick_Sistema_Ms64();
    int got = 0;
    for (;;) {
        const int pasado = static_cast<int>(plat::Tick_Sistema_Ms64() - inicio);
        const int resto = std::max(0, ms - pasado);
        int error = 0;
        const int pedido = n - got;
        int k = Llamada_Lee(salida.data() + got, pedido, resto, error);
        ++llamadas_lectura;
        // A read that claims more than was asked counts as failed; adding it to got would lead
        // past the end of the buffer.
        if (k > pedido) k = -1, error = EOVERFLOW;
        if (k < 0) {
            // Bytes from earlier passes of this call are dropped too: after a failure the out text
            // is empty.
            salida.clear();
            if (lanza) throw TXErrorRScom(3, "", error);
            return -1;
        }
        got += k;
        // A buffer port hands over one piece per read.
        if (got >= n || n <= 0 || indice == kPuertoBuffer) break;
        if (static_cast<int>(plat::Tick_Sistema_Ms64() - inicio) >= ms) break;
        // Lets more bytes gather before the next pass. The time is checked again afterwards, since
        // this sleep can overrun ms: a pass that ends at 1900 of 2000 ms sleeps until about 2900.
        Espera(ms / 2);
        if (static_cast<int>(plat::Tick_Sistema_Ms64() - inicio) >= ms) break;
    }
    salida.resize(static_cast<size_t>(got));
    return got;
}

void TRscombase::Funcion_Linea(int funcion) {
    if (!abierto_ || Es_Pseudo()) return;
    Llamada_Linea(funcion);
}

void TRscombase::Cierra() {
    // Closing a closed port does nothing, so an explicit close followed by the destructor's is
    // fine.
    if (!abierto_) return;
    if (indice >= 0 || indice == kPuertoBuffer) {
        // What was written goes out before the line closes: dropping the output queue here would
        // lose the last sentences of an upload still on their way at the line's rate. Only the
        // bytes received and not read are dropped.
        Llamada_Espera_Salida(kEsperaSalidaCierre);
        Llamada_Purga(2);
        Llamada_Cierra();
    }
    abierto_ = false;
}

// The close here is that of TRscombase and is not virtual, so the auxiliary ports of a TPuertoCom
// stay open. If the port does not open again, Conecta throws and it stays closed.
void TRscombase::Reabre() {
    const int i = indice;
    const int b = baudios;
    Cierra();
    Pausa_Comm(3000);
    Conecta(i, b, true);
    Pausa_Comm(1000);
    Purga(false);
}

void TRscombase::Pon_Texto_Virtual(const char* texto) {
    std::lock_guard<std::mutex> l(g_mtx_texto_virtual);
    g_texto_virtual = texto ? texto : "";
}

void TRscombase::Borra_Texto_Virtual() {
    std::lock_guard<std::mutex> l(g_mtx_texto_virtual);
    // Swapping with an empty string gives the memory back, which clear() need not do.
    std::string().swap(g_texto_virtual);
}

void TRscombase::Anyade_Rx(const char* bytes, size_t n) {
    buffer_rx.append(bytes, n);
    // With 65000 bytes held and 1000 added, the oldest 464 go. Offsets into buffer_rx kept across
    // this call may then point at other bytes.
    if (buffer_rx.size() > kMaxBufferRx) buffer_rx.erase(0, buffer_rx.size() - kMaxBufferRx);
}

// ---- TPuertoCom ---------------------------------------------------------------------------------

TPuertoCom::~TPuertoCom() {
    // Needed here because the base destructor does not know the auxiliary ports; it then finds the
    // main one already closed.
    Cierra();
}

// The rate comes before the index here, the reverse of TRscombase::Conecta. A USB index only has
// its number noted, and a port already open is accepted as it is, without applying the new
// settings.
bool TPuertoCom::Conecta(int b, int i, int bt, TErrorPr&, const TConfigPuerto& ajustes) {
    indice_pedido = i;
    if (i == kPuertoUSB) return true;
    if (Abierto()) return true;
    baudios_transferencia = bt;
    tam_lectura = 25500;
    Pon_Intervalo_RX(Config_LeeInt("Com", "Comm_Timeout_Chars2", 100));
    bool ok;
    try {
        // With lanza false a device that does not open gives a plain false; exceptions thrown on
        // the way are turned into TErrorPr.
        ok = TRscombase::Conecta(i, b, false);
    } catch (const TXErrorRScom& e) {
        throw TErrorPr(1, e.Mensaje().c_str(), "");
    }
    if (!ok) return false;
    config = ajustes;
    // Auxiliary ports: an input port (a second receiver) must open; an output port may fail.
    if (ajustes.reservado_a >= 0) {
        TRscombase* a = Nuevo_Auxiliar();
        bool abierto = false;
        DString detalle;
        try {
            // An extra below 1 means the main port's rate: with b 4800, extra 0 opens at 4800 and
            // extra 9600 at 9600.
            abierto = a->Conecta(ajustes.reservado_a, ajustes.extra < 1 ? b : ajustes.extra, false);
        } catch (const TXErrorRScom& x) {
            detalle = x.Mensaje();
        }
        if (!abierto) {
            delete a;
            // The connection failed as a whole: the main port does not stay open behind it.
            TRscombase::Cierra();
            throw TErrorPr(1, "Error opening auxiliar IN COM port", detalle.c_str());
        }
        aux_entrada = a;
    }
    // A failure here is swallowed and aux_salida stays null, so users of that pointer must check
    // it.
    if (ajustes.reservado_b >= 0) {
        TRscombase* a = Nuevo_Auxiliar();
        bool abierto = false;
        try {
            abierto = a->Conecta(ajustes.reservado_b, b, false);
        } catch (const TXErrorRScom&) {
        }
        if (abierto)
            aux_salida = a;
        else
            delete a;
    }
    return true;
}

// Changes the rate by closing and reopening the same index. The base close is called on purpose by
// name: TPuertoCom::Cierra would delete the auxiliary ports as well. On a false return from the
// open, the main port is left closed.
bool TPuertoCom::Reabre_Baudios(int b, bool verifica) {
    if (indice_pedido == kPuertoUSB) return true;
    Purga(verifica);
    const int i = indice;
    TRscombase::Cierra();
    if (b == 4800) Pausa_Comm(300);
    if (!Abre_Puerto(i, false)) return false;
    Configura_Buffers();
    Pon_Baudios(b);
    Pon_TimeOuts(false);
    return true;
}

// Deleting an auxiliary port closes its device. The pointers are cleared so that a second call,
// such as the destructor's, does not delete them twice.
void TPuertoCom::Cierra() {
    TRscombase::Cierra();
    delete aux_entrada;
    aux_entrada = nullptr;
    delete aux_salida;
    aux_salida = nullptr;
}

// ---- TPuertoBuffer ------------------------------------------------------------------------------

bool TPuertoBuffer::Llamada_Abre(int i, int& error) {
    error = 0;
    return i == kPuertoBuffer;
}

int TPuertoBuffer::Llamada_Lee(char* destino, int n, int, int& error) {
    error = 0;
    if (n <= 0 || pos_ >= datos_.size()) return 0;
    // The least of what was asked, the piece size and what remains: asked for 1000 with pieces of
    // 300 and 250 bytes left, it gives 250.
    const size_t k = std::min<size_t>({static_cast<size_t>(n), static_cast<size_t>(trozo_), datos_.size() - pos_});
    std::memcpy(destino, datos_.data() + pos_, k);
    pos_ += k;
    return static_cast<int>(k);
}

bool TPuertoBuffer::Llamada_Escribe(const char* bytes, int n, int& error) {
    error = 0;
    // Writes add up in order, so Escrito() shows everything sent since the port was made.
    escrito_.append(bytes, static_cast<size_t>(n));
    return true;
}
