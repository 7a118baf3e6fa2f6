// The replay of an NMEA log through a pseudo-terminal: its pace, and the bytes a port opening the
// slave reads.
#include "comms/gps/replay_nmea.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

namespace {

TEST(ReplayPty, PacesByFixedMillisecondsOrByTheFixesTimes) {
    const struct {
        int64_t a, b;
        int ms_fijo;
        double velocidad;
        int64_t pausa;
    } casos[] = {
        {1000, 2000, 0, 1.0, 1000},      // one second apart at the fixes' pace
        {1000, 2000, 0, 4.0, 250},       // four times as fast
        {1000, 1500, 0, 0.5, 1000},      // half as fast
        {86399000, 1000, 0, 1.0, 2000},  // past midnight counts forward
        {0, 7200000, 0, 1.0, 3600000},   // a gap is at most an hour
        {5000, 1000, 0, 1.0, 3600000},   // a step back waits the day round, bounded
        {1000, 9000, 20, 1.0, 20},       // fixed milliseconds ignore the times
    };
    for (const auto& c : casos)
        EXPECT_EQ(TReplayPty::Pausa_Ms(TFixNMEA{c.a, {}}, TFixNMEA{c.b, {}}, c.ms_fijo, c.velocidad), c.pausa)
            << c.a << " -> " << c.b << " fixed " << c.ms_fijo << " x" << c.velocidad;
}

TEST(ReplayPty, ThePortOnTheSlaveReadsTheFixesInOrderEachLineEndedByCrLf) {
    const std::string log = ::testing::TempDir() + "replay_pty.nmea";
    {
        std::ofstream f(log);
        f << "$GPGGA,100000.000,4343.69003,N,00725.00918,E,1,8,0,0.0,M,0,M,0,0*59\n"
             "$GPRMC,100000.000,A,4343.69003,N,00725.00918,E,2.7,312.9,180524,000.0,E*63\n"
             "# a comment the reader leaves out\n"
             "$GPGGA,100001.000,4343.69054,N,00725.00843,E,1,8,0,0.0,M,0,M,0,0*55\n"
             "noise between sentences\n";
    }
    std::vector<TFixNMEA> fixes;
    int64_t dia = 0;
    std::string error;
    ASSERT_TRUE(Lee_Log_NMEA(log, fixes, dia, error)) << error;
    ASSERT_EQ(fixes.size(), 2u);
    const std::string esperado =
        fixes[0].frases[0] + "\r\n" + fixes[0].frases[1] + "\r\n" + fixes[1].frases[0] + "\r\n";

    TReplayPty pty;
    ASSERT_TRUE(pty.Abre(error)) << error;
    const int fd = open(pty.Esclavo().c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << pty.Esclavo();
    const auto inicio = std::chrono::steady_clock::now();
    // One second between the fixes, at ten times the pace.
    pty.Inicia(fixes, 0, 10.0);
    std::string leido;
    while (leido.size() < esperado.size()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 3000) <= 0) break;
        char b[512];
        const ssize_t k = read(fd, b, sizeof b);
        if (k <= 0) break;
        leido.append(b, static_cast<size_t>(k));
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
            .count();
    pty.Espera();
    close(fd);
    EXPECT_EQ(leido, esperado);
    EXPECT_TRUE(pty.Terminado());
    EXPECT_EQ(pty.Escritos(), 2u);
    // The second fix waited its tenth of a second.
    EXPECT_GE(ms, 100);
    std::remove(log.c_str());
}

TEST(ReplayPty, StoppingEndsALongPauseAtOnce) {
    TReplayPty pty;
    std::string error;
    ASSERT_TRUE(pty.Abre(error)) << error;
    const auto inicio = std::chrono::steady_clock::now();
    pty.Inicia({TFixNMEA{0, {"$A"}}, TFixNMEA{0, {"$B"}}}, 60000, 1.0);
    pty.Para();
    pty.Espera();
    EXPECT_TRUE(pty.Terminado());
    EXPECT_EQ(pty.Escritos(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
}

}  // namespace
