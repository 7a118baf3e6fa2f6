// Serial ports over pseudo-terminals, the pseudo ports and the byte-buffer port.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include <thread>

#include "base/services/servicios.h"
#include "comms/gps/puerto_com.h"
#include "comms/gps/tests/pty_prueba.h"
#include "platform/clock.h"

namespace {

// Each test drives a port object against a pseudo-terminal whose other end it holds, so bytes
// written on one side can be checked on the other. SetUp empties the configuration and files the
// terminal's path under COM7, which port index 6 then resolves to; a test that needs another
// device adds its own entry first. Pauses run at a hundredth of their length. The last test needs
// no device and works without the fixture: it takes the USB, none, text and buffer ports, whose
// data comes from memory or not at all.
class PuertoSerie : public ::testing::Test {
  protected:
    void SetUp() override {
        Config_Memoria_Vacia();
        Set_Escala_Pausas(0.01);
        ASSERT_FALSE(pty.ruta.empty());
        Config_EscribeString("LinuxSerial", "COM7", pty.ruta.c_str());
    }
    void TearDown() override {
        // The configuration and the pause scale outlive the fixture, so both go back to neutral
        // for the tests that follow.
        Config_Memoria_Vacia();
        Set_Escala_Pausas(1.0);
    }
    TPtyPrueba pty;
    TConfigPuerto ajustes{nullptr};
};

TEST_F(PuertoSerie, IndexSixIsCom7AndCarriesBytesBothWays) {
    // Indexes count from zero and COM names from one: 6 looks up COM7, and further down 8 looks up
    // COM9.
    EXPECT_EQ(TRscombase::Dispositivo(6), pty.ruta);
    TPuertoCom p;
    TErrorPr e;
    ASSERT_TRUE(p.Conecta(4800, 6, 4800, e, ajustes));
    EXPECT_TRUE(p.Abierto());
    EXPECT_EQ(p.intervalo_rx, 100);  // "Comm_Timeout_Chars2"
    p.Funcion_Linea(plat::kPonDTR);  // ptys have no modem lines: not a failure
    ASSERT_TRUE(p.Escribe("$GPGGA,1*00\r\n", -1, true));
    EXPECT_EQ(pty.Lee(500), "$GPGGA,1*00\r\n");
    EXPECT_TRUE(p.Escribe("", 0, true));

    ASSERT_TRUE(pty.Escribe("hello"));
    std::string s;
    const uint64_t t0 = plat::Tick_Ms64();
    // A count of -1 reads until the time is up. The five bytes are there at once, yet the call
    // lasts about 300 ms, which the bounds of 250 and 600 allow for.
    EXPECT_EQ(p.Lee(300, s, -1, true), 5);
    const uint64_t t = plat::Tick_Ms64() - t0;
    EXPECT_EQ(s, "hello");
    EXPECT_GE(t, 250u);
    EXPECT_LT(t, 600u);

    // Asking for no bytes makes one call.
    ASSERT_TRUE(pty.Escribe("xyz"));
    // The unread "xyz" must not turn up later: the read after Reabre expects exactly "ok".
    EXPECT_EQ(p.Lee(100, s, 0, true), 0);
    EXPECT_EQ(p.llamadas_lectura, 1);

    // A second connect of an open port changes nothing; the device is not shared.
    EXPECT_TRUE(p.Conecta(9600, 6, 9600, e, ajustes));
    EXPECT_EQ(p.baudios, 4800);
    TRscombase otro;
    // The qualified call goes past TPuertoCom::Conecta, which has just accepted the open port, to
    // the base version, which throws.
    EXPECT_THROW(p.TRscombase::Conecta(6, 4800, true), TXErrorRScom);
    (void)otro;

    // Reopening keeps index and rate, and the line still works.
    p.Reabre();
    EXPECT_TRUE(p.Abierto());
    EXPECT_TRUE(pty.Escribe("ok"));
    EXPECT_EQ(p.Lee(300, s, 2, true), 2);
    EXPECT_EQ(s, "ok");
    p.Cierra();
    EXPECT_FALSE(p.Abierto());
    // Once closed, a serial port throws on reading and writing, whereas the none port below just
    // returns zero bytes.
    EXPECT_THROW(p.Lee(10, s, -1, true), TXErrorRScom);
    EXPECT_THROW(p.Escribe("x", 1, true), TXErrorRScom);
}

TEST_F(PuertoSerie, DevicesOtherThanCharacterDevicesAndMissingOnes) {
    Config_EscribeString("LinuxSerial", "COM8", "/etc/hostname");
    TRscombase r;
    // The last argument picks how failure is told: false returns it, true throws TXErrorRScom.
    EXPECT_FALSE(r.Conecta(7, 4800, false));
    try {
        r.Conecta(7, 4800, true);
        FAIL() << "opened a plain file";
    } catch (const TXErrorRScom& x) {
        EXPECT_EQ(x.codigo, 1);
        EXPECT_EQ(x.Mensaje().strstr(" lasterror= "), 0);
    }
    // The environment variable names a device for COM9, which has no configuration entry. It
    // belongs to the whole process, so it is removed straight after.
    setenv("ZELNOR_COM9", pty.ruta.c_str(), 1);
    EXPECT_EQ(TRscombase::Dispositivo(8), pty.ruta);
    unsetenv("ZELNOR_COM9");
    EXPECT_EQ(TXErrorRScom(2, "SetCommTimeOuts", 5).Mensaje(), "Error de Windows: SetCommTimeOuts lasterror= 5");
}

// An opened port holds its device in exclusive mode.
TEST_F(PuertoSerie, AnOpenedPortIsExclusive) {
    TErrorPr e;
    TPuertoCom p;
    ASSERT_TRUE(p.Conecta(4800, 6, 4800, e, ajustes));
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = open(pty.ruta.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A second opener without the administrator's rights is refused.
        EXPECT_EQ(errno, EBUSY);
        return;
    }
    int exclusivo = 0;
    // Reached only when the second open succeeded, as it does for root; the kernel's own flag then
    // shows the exclusive mode.
    ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusivo), 0);
    EXPECT_EQ(exclusivo, 1);
    close(fd);
}

TEST_F(PuertoSerie, AuxiliaryPorts) {
    TPtyPrueba otro;
    Config_EscribeString("LinuxSerial", "COM3", otro.ruta.c_str());
    TErrorPr e;
    {
        // An output port that cannot open does not fail the connection.
        TPuertoCom p;
        // reservado_b picks the output port and reservado_a the input port, by the same indexes: 2
        // is COM3, and 20 has no device here.
        ajustes.reservado_b = 20;
        ASSERT_TRUE(p.Conecta(4800, 6, 4800, e, ajustes));
        EXPECT_EQ(p.aux_salida, nullptr);
    }
    {
        TPuertoCom p;
        ajustes.reservado_b = 2;
        ASSERT_TRUE(p.Conecta(4800, 6, 4800, e, ajustes));
        ASSERT_NE(p.aux_salida, nullptr);
        p.aux_salida->Escribe("rep", 3, true);
        EXPECT_EQ(otro.Lee(500), "rep");
    }
    {
        // An input port that cannot open does.
        TPuertoCom p;
        // With the output port switched off by -1, only the input port can cause the failure.
        ajustes.reservado_b = -1;
        ajustes.reservado_a = 20;
        EXPECT_THROW(p.Conecta(4800, 6, 4800, e, ajustes), TErrorPr);
        // ... and leaves no port open behind it.
        EXPECT_FALSE(p.Abierto());
        EXPECT_EQ(p.aux_entrada, nullptr);
    }
}

TEST(PuertosSinDispositivo, UsbNoneTextAndBuffer) {
    TConfigPuerto ajustes(nullptr);
    TErrorPr e;
    TPuertoCom usb;
    EXPECT_TRUE(usb.Conecta(4800, kPuertoUSB, 4800, e, ajustes));
    EXPECT_FALSE(usb.Abierto());

    TPuertoCom ninguno;
    EXPECT_FALSE(ninguno.Conecta(4800, kPuertoNinguno, 4800, e, ajustes));
    std::string s;
    EXPECT_EQ(ninguno.Lee(10, s, -1, true), 0);

    TPuertoCom texto;
    ASSERT_TRUE(texto.Conecta(4800, kPuertoTexto, 4800, e, ajustes));
    TRscombase::Pon_Texto_Virtual("$GPGGA,1\r\n");
    // Eight characters plus CR and LF make 10.
    EXPECT_EQ(texto.Lee(300, s, -1, true), 10);
    EXPECT_EQ(s, "$GPGGA,1\r\n");
    const uint64_t t0 = plat::Tick_Ms64();
    // The first read took the text, so this one waits out its 150 ms; the limit of 140 leaves room
    // for the clock's grain.
    EXPECT_EQ(texto.Lee(150, s, -1, true), 0);
    EXPECT_GE(plat::Tick_Ms64() - t0, 140u);
    EXPECT_EQ(texto.Lee(0, s, -1, true), 0);
    // Handed over from another thread while the port waits.
    std::thread h([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TRscombase::Pon_Texto_Virtual("abc");
    });
    EXPECT_EQ(texto.Lee(2000, s, -1, true), 3);
    h.join();
    TRscombase::Borra_Texto_Virtual();

    // The second argument caps each read at four bytes. The reads give "0123", then "45" as only
    // two are asked for, then "6789", then nothing.
    TPuertoBuffer b("0123456789", 4);
    ASSERT_TRUE(b.Conecta(4800, kPuertoBuffer, 4800, e, ajustes));
    EXPECT_EQ(b.Lee(100, s, -1, true), 4);
    EXPECT_EQ(b.Lee(100, s, 2, true), 2);
    EXPECT_EQ(s, "45");
    EXPECT_EQ(b.Lee(100, s, -1, true), 4);
    EXPECT_EQ(b.Lee(100, s, -1, true), 0);
    b.Escribe("w", 1, true);
    EXPECT_EQ(b.Escrito(), "w");

    // The receive buffer keeps the newest 64 KiB.
    std::string grande(kMaxBufferRx + 10, 'a');
    // The last byte differs from the rest, so finding it at the back shows that the ten surplus
    // bytes were dropped from the front.
    grande.back() = 'z';
    b.Anyade_Rx(grande.data(), grande.size());
    EXPECT_EQ(b.buffer_rx.size(), kMaxBufferRx);
    EXPECT_EQ(b.buffer_rx.back(), 'z');
}

}  // namespace
