/*
 * Checks the time zone code end to end: the zone table in timezones.dat, the summer time rules,
 * the offset in effect and the device clock. Most tests run on a fixture that gives them a
 * temporary program folder, an empty configuration, a UTC clock they set by hand and a captured
 * log. A test puts a table in that folder, sets the moment, calls the zone functions and compares
 * Diferencia_Horaria, in seconds, with the configured minutes. The clock, log, configuration,
 * offset and TZ are process-wide, so the fixture sets them up before each test and puts them back
 * afterwards.
 */
#include "base/dates/zona_horaria.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// Moment, in milliseconds since 1970, that UtcFijo hands to the platform clock. It moves only when
// a test assigns it, so each test must set it before asking for anything that depends on the date.
int64_t g_utc_ms = 0;
int64_t UtcFijo() {
    return g_utc_ms;
}

struct Linea {
    std::string texto;
    bool hora;
};
std::vector<Linea> g_log_zona;
void Captura(const char* texto, bool hora) {
    g_log_zona.push_back({texto, hora});
}

// Takes a UTC date and time down to the minute; a test that needs seconds adds them as
// milliseconds, as in 10:20 plus 30250 for 10:20:30.25.
int64_t Ms(int anyo, int mes, int dia, int hora, int minuto) {
    return ((plat::Dias_Desde_1970(anyo, mes, dia) * 24 + hora) * 60 + minuto) * 60000;
}

// Record numbers of the shipped table.
constexpr int kZonaEsteUS = 17;
constexpr int kZonaEgipto = 46;
constexpr int kZonaSidney = 78;

// Low byte first, whatever the host's byte order: 0x0102 is stored as 02 01. The caller must leave
// room for both bytes, since r is not resized.
void Pon16(std::string& r, int off, unsigned v) {
    r[off] = static_cast<char>(v & 0xFF);
    r[off + 1] = static_cast<char>(v >> 8);
}
// The cast to unsigned makes the shifts of a negative bias well defined: -60 is 0xFFFFFFC4 and is
// stored as C4 FF FF FF.
void Pon32(std::string& r, int off, int32_t v) {
    for (int i = 0; i < 4; ++i) r[off + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}
// A record with an ASCII name and yearly rules {month, week, day of week, hour}.
std::string Registro(const char* nombre, int32_t bias, int32_t verano, const int inicio[4],
                     const int fin[4]) {
    // Zero filling supplies the name's terminator and leaves the year of both dates at 0, which
    // marks a rule repeated yearly instead of an exact date.
    std::string r(kTamRegistroZona, '\0');
    // Each character takes two bytes in the record. Going through unsigned char keeps a negative
    // char from being sign-extended.
    for (int i = 0; nombre[i]; ++i) Pon16(r, 2 * i, static_cast<unsigned char>(nombre[i]));
    Pon32(r, kZonaOffBias, bias);
    Pon32(r, kZonaOffBiasVerano, verano);
    const int* f[2] = {inicio, fin};
    const int off[2] = {kZonaOffFechaVerano, kZonaOffFechaEstandar};
    for (int k = 0; k < 2; ++k) {
        // The record keeps the day of the week before the week number, the opposite of the input
        // arrays, hence index 2 ahead of index 1. For kMarzo, {3, 5, 0, 2}, offsets +2, +4, +6 and
        // +8 receive 3, 0, 5 and 2.
        Pon16(r, off[k] + 2, f[k][0]);
        Pon16(r, off[k] + 4, f[k][2]);
        Pon16(r, off[k] + 6, f[k][1]);
        Pon16(r, off[k] + 8, f[k][3]);
    }
    return r;
}
// Week 5 stands for the last one in the month and day 0 for Sunday: the last Sunday of March at
// 02:00.
const int kMarzo[4] = {3, 5, 0, 2};
const int kOctubre[4] = {10, 5, 0, 3};

class ZonasHorarias : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char t[] = "/tmp/quorv_zonas_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        programa_original = plat::Carpeta_Programa();
        // The table is looked for beside the executable, so a path inside the temporary folder is
        // enough; no program file has to exist there.
        TStringNomFitx::Set_this_Path_Exe((dir + "/zelnor").c_str());
        // The value is copied before setenv, which may invalidate the pointer getenv returned.
        // habia_tz tells a TZ that was unset from one that was empty, so that TearDown can restore
        // either.
        const char* tz = std::getenv("TZ");
        tz_original = tz ? tz : "";
        habia_tz = tz != nullptr;
        // The device's own answer follows the host's zone: fixed to one without summer time.
        setenv("TZ", "UTC", 1);
        // Called after every change of TZ, here and in TearDown, so that the platform's zone goes
        // with the new value.
        plat::Zona_Horaria_Del_Sistema();
        Config_Memoria_Vacia();
        g_log_zona.clear();
        SetRegistraComun(Captura);
        plat::Set_Fuente_Hora_UTC(UtcFijo);
        Set_Diferencia_Horaria(0);
        Pon_Correccion_Dispositivo(-60);
    }
    void TearDown() override {
        // The fixed source and the log callback are removed so that nothing outside the test keeps
        // using them.
        plat::Set_Fuente_Hora_UTC(nullptr);
        plat::Restablece_Reloj();
        SetRegistraComun(nullptr);
        Set_Diferencia_Horaria(0);
        Config_Memoria_Vacia();
        if (habia_tz)
            setenv("TZ", tz_original.c_str(), 1);
        else
            unsetenv("TZ");
        plat::Zona_Horaria_Del_Sistema();
        TStringNomFitx::DeleteGlobals();
        plat::Set_Carpeta_Programa(programa_original.c_str());
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Reads the whole structure and changes one field, so the device's bias and dates are written
    // back as they were.
    void Pon_Correccion_Dispositivo(int32_t bias_verano) {
        plat::TInfoZonaHoraria info;
        plat::Lee_Zona_Horaria(info);
        info.bias_verano = bias_verano;
        plat::Escribe_Zona_Horaria(info);
    }
    int32_t Correccion_Dispositivo() {
        plat::TInfoZonaHoraria info;
        plat::Lee_Zona_Horaria(info);
        return info.bias_verano;
    }
    void Copia_Tabla() {
        std::ifstream in(std::string(QUORV_DIST) + "/timezones.dat", std::ios::binary);
        ASSERT_TRUE(in.good()) << "the build generates timezones.dat";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test reads it.
        std::ofstream(dir + "/timezones.dat", std::ios::binary) << in.rdbuf();
    }
    void Escribe_Tabla(const std::string& bytes) {
        // Opening for output truncates the file, so a test can replace its table several times.
        std::ofstream(dir + "/timezones.dat", std::ios::binary) << bytes;
    }
    // The default, -1000, is beyond any real zone offset in minutes, so reading it back means that
    // the key has not been written.
    int Minutos() { return Config_LeeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_MINUTOS, -1000); }

    std::string dir, programa_original, tz_original;
    bool habia_tz = false;
};

TEST_F(ZonasHorarias, DefaultZoneIsCentralEuropeWithItsSummerTime) {
    Copia_Tabla();
    EXPECT_EQ(Minutos(), -1000);
    g_utc_ms = Ms(2010, 7, 15, 12, 0);
    DString error;
    ASSERT_TRUE(Inicia_Zona_Horaria(&error)) << error.c_str();
    // Offsets are UTC minus local time, negative to the east: a bias of -60 and a summer
    // correction of -60 give -120 minutes, or -7200 seconds.
    EXPECT_EQ(Diferencia_Horaria.load(), -7200);
    EXPECT_EQ(Minutos(), -120);
    EXPECT_EQ(Config_LeeInt(SECCION_TIEMPO_REAL, CLAVE_ZONA_ID, -1), kZonaDefecto);

    g_utc_ms = Ms(2011, 1, 10, 12, 0);
    ASSERT_TRUE(Actualiza_Diferencia_Horaria());
    EXPECT_EQ(Diferencia_Horaria.load(), -3600);
    EXPECT_EQ(Minutos(), -60);

    // Summer time switched off: the bias alone the whole year.
    Config_EscribeBool(SECCION_TIEMPO_REAL, CLAVE_ZONA_AUTO_VERANO, false);
    g_utc_ms = Ms(2010, 7, 15, 12, 0);
    ASSERT_TRUE(Actualiza_Diferencia_Horaria());
    EXPECT_EQ(Diferencia_Horaria.load(), -3600);
    EXPECT_EQ(Minutos(), -60);
    EXPECT_TRUE(g_log_zona.empty());

    Vector<TTimeZonesKVX> lista;
    ASSERT_TRUE(Lee_Lista_Zonas(lista));
    // Stops the test before kZonaDefecto is used as an index into a list that is too short.
    ASSERT_GT(lista.Num_Elem(), kZonaDefecto);
    EXPECT_EQ(lista[kZonaDefecto].numero, kZonaDefecto);
    EXPECT_STREQ(lista[kZonaDefecto].Nombre().c_str(),
                 "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna");
}

// The changes happen at the zone's own hour whatever offset was in effect before, and on the week of
// the month that the zone's rule gives.
TEST_F(ZonasHorarias, ChangesOnTheRuleDayAndHour) {
    Copia_Tabla();
    // Times sit either side of each change, converted to UTC with the offset that is ending. US
    // Eastern changes at 02:00 local: 07:00 UTC in March, with 300 minutes, and 06:00 UTC in
    // November, with 240. Sydney's 02:00 on October 3, at -600, is 16:00 UTC on the 2nd.
    struct Caso {
        int zona;
        int64_t utc;
        int minutos;
    } casos[] = {
        // Central Europe: last Sundays of March (02:00 CET) and October (03:00 CEST).
        {kZonaDefecto, Ms(2010, 3, 28, 0, 59), -60},
        {kZonaDefecto, Ms(2010, 3, 28, 1, 1), -120},
        {kZonaDefecto, Ms(2010, 10, 31, 0, 59), -120},
        {kZonaDefecto, Ms(2010, 10, 31, 1, 1), -60},
        // US Eastern: second Sunday of March, first Sunday of November, both at 02:00 local.
        {kZonaEsteUS, Ms(2010, 3, 14, 6, 59), 300},
        {kZonaEsteUS, Ms(2010, 3, 14, 7, 1), 240},
        {kZonaEsteUS, Ms(2010, 3, 20, 12, 0), 240},
        {kZonaEsteUS, Ms(2010, 11, 7, 5, 59), 240},
        {kZonaEsteUS, Ms(2010, 11, 7, 6, 1), 300},
        // Sydney, southern hemisphere: summer from the first Sunday of October to that of April.
        {kZonaSidney, Ms(2011, 1, 15, 0, 0), -660},
        {kZonaSidney, Ms(2010, 7, 15, 0, 0), -600},
        {kZonaSidney, Ms(2010, 10, 2, 15, 59), -600},
        {kZonaSidney, Ms(2010, 10, 2, 16, 1), -660},
        {kZonaSidney, Ms(2011, 4, 2, 15, 59), -660},
        {kZonaSidney, Ms(2011, 4, 2, 16, 1), -600},
        // Cairo: from the last Friday of April to the last Thursday of October.
        {kZonaEgipto, Ms(2024, 4, 25, 21, 59), -120},
        {kZonaEgipto, Ms(2024, 4, 25, 22, 1), -180},
        {kZonaEgipto, Ms(2024, 10, 31, 20, 58), -180},
        {kZonaEgipto, Ms(2024, 10, 31, 21, 1), -120},
    };
    for (const Caso& c : casos) {
        g_utc_ms = c.utc;
        Set_Zona_Horaria(c.zona);
        EXPECT_EQ(Minutos(), c.minutos) << "zone " << c.zona << " at " << c.utc;
        EXPECT_EQ(Diferencia_Horaria.load(), c.minutos * 60) << "zone " << c.zona << " at " << c.utc;
    }
}

TEST(ZonasHorariasCalendario, DayOfWeekInWeekOfMonth) {
    // The starting day must not matter, only its month. Sundays in March 2010 are 7, 14, 21 and
    // 28, so week 2 gives 14 and week 5, lacking a fifth, gives 28. February 2024 does have a
    // fifth Thursday, the 29th. Weeks 0 and 9, out of range, also give the last one.
    struct Caso {
        int anyo, mes, dia, semana, dow, esperado;
    } casos[] = {
        {2010, 3, 1, 5, 0, 28},  {2010, 3, 31, 5, 0, 28}, {2010, 12, 9, 5, 0, 26}, {2010, 10, 5, 5, 0, 31},
        {2010, 3, 20, 2, 0, 14}, {2010, 11, 30, 1, 0, 7}, {2010, 8, 15, 1, 0, 1},  {2010, 8, 15, 4, 0, 22},
        {2010, 2, 1, 5, 0, 28},  {2024, 4, 3, 5, 5, 26},  {2024, 10, 1, 5, 4, 31}, {2024, 2, 1, 5, 4, 29},
        {2010, 3, 1, 0, 0, 28},  {2010, 3, 1, 9, 0, 28},
    };
    for (const Caso& c : casos) {
        TTemps t;
        t.anyo = c.anyo;
        t.mes = c.mes;
        t.dia = c.dia;
        // An odd time of day, to show that only the day is changed.
        t.hora = 13;
        t.minuto = 45;
        t.segundos = 7.5f;
        Dia_Semana_Mes(t, c.semana, c.dow);
        EXPECT_EQ(t.dia, c.esperado) << c.anyo << "-" << c.mes << " week " << c.semana << " day " << c.dow;
        EXPECT_EQ(t.mes, c.mes);
        EXPECT_EQ(t.hora, 13);
        EXPECT_EQ(t.minuto, 45);
        EXPECT_FLOAT_EQ(t.segundos, 7.5f);
    }
    // Covers days before, on and after the last Sunday; from the 29th to the 31st the result has
    // to go backwards.
    for (int dia = 1; dia <= 31; ++dia) {
        TTemps t;
        t.anyo = 2010;
        t.mes = 3;
        t.dia = dia;
        Ultimo_Domingo_Mes(t);
        EXPECT_EQ(t.dia, 28);
    }
    // In December, a calculation that passed through the next month could alter the year, so it is
    // checked too.
    TTemps t;
    t.anyo = 2010;
    t.mes = 12;
    t.dia = 31;
    Ultimo_Domingo_Mes(t);
    EXPECT_EQ(t.dia, 26);
    EXPECT_EQ(t.anyo, 2010);
}

TEST_F(ZonasHorarias, ExactDatesAndTheDeviceSwitch) {
    plat::TInfoZonaHoraria info;
    info.bias = -60;
    info.bias_verano = -60;
    // A year other than 0 makes this an exact date, so dia is the day of the month and not a week
    // number. Summer runs from May 1 to June 1, 2010 only, and the same day of May in 2011 is
    // standard time.
    info.fecha_verano.anyo = 2010;
    info.fecha_verano.mes = 5;
    info.fecha_verano.dia = 1;
    info.fecha_estandar.anyo = 2010;
    info.fecha_estandar.mes = 6;
    info.fecha_estandar.dia = 1;
    int r = 0;
    g_utc_ms = Ms(2010, 5, 15, 0, 0);
    Calcula_Horario_Verano(r, info, -60);
    EXPECT_EQ(r, plat::ZONA_HORARIA_VERANO);
    g_utc_ms = Ms(2011, 5, 15, 0, 0);
    Calcula_Horario_Verano(r, info, -60);
    EXPECT_EQ(r, plat::ZONA_HORARIA_ESTANDAR);
    // Without the device's correction the answer given stands.
    info.bias_verano = 0;
    // A marker value: finding 7 afterwards shows that r was not written.
    r = 7;
    Calcula_Horario_Verano(r, info, -60);
    EXPECT_EQ(r, 7);
    // A zone without rules keeps standard time.
    info.bias_verano = -60;
    info.fecha_verano = plat::THoraCalendario();
    info.fecha_estandar = plat::THoraCalendario();
    Calcula_Horario_Verano(r, info, -60);
    EXPECT_EQ(r, plat::ZONA_HORARIA_ESTANDAR);
}

TEST_F(ZonasHorarias, ApplyingTheSummerSettingSwitchesTheDevice) {
    Copia_Tabla();
    g_utc_ms = Ms(2010, 7, 15, 12, 0);
    Pon_Correccion_Dispositivo(0);
    ASSERT_TRUE(Actualiza_Diferencia_Horaria());
    EXPECT_EQ(Diferencia_Horaria.load(), -3600);  // the device (a zone without summer time) says standard

    Aplica_Horario_Verano();
    EXPECT_EQ(Correccion_Dispositivo(), -60);
    EXPECT_EQ(Diferencia_Horaria.load(), -7200);

    // Already in agreement: the device is left as it is.
    Pon_Correccion_Dispositivo(-30);
    // Another marker: a recalculation would replace 5 with -7200. The correction of -30 differs
    // from the usual -60 but is not zero, and that is enough to count as agreeing with the
    // setting.
    Set_Diferencia_Horaria(5);
    Aplica_Horario_Verano();
    EXPECT_EQ(Correccion_Dispositivo(), -30);
    EXPECT_EQ(Diferencia_Horaria.load(), 5);

    Config_EscribeBool(SECCION_TIEMPO_REAL, CLAVE_ZONA_AUTO_VERANO, false);
    Aplica_Horario_Verano();
    EXPECT_EQ(Correccion_Dispositivo(), 0);
    EXPECT_EQ(Diferencia_Horaria.load(), -3600);
    Aplica_Horario_Verano();
    EXPECT_EQ(Correccion_Dispositivo(), 0);
}

TEST_F(ZonasHorarias, SettingTheDeviceClockKeepsAnOffset) {
    Copia_Tabla();
    g_utc_ms = Ms(2020, 1, 1, 0, 0);
    TTempsUTC t(2010, 7, 15, 10, 20, 30);
    // A fraction that float represents exactly, to check that milliseconds reach the clock: 30.25
    // s becomes 30250 ms.
    t.segundos = 30.25f;
    ASSERT_TRUE(t.Set_Hora_PC());
    int64_t puesto = Ms(2010, 7, 15, 10, 20) + 30250;
    EXPECT_EQ(plat::Hora_UTC_Ms(), puesto);
    // The clock is kept as a difference from its source, which is why advancing the source by 1500
    // ms later moves the seconds from 30.25 to 31.75.
    EXPECT_EQ(plat::Desfase_Reloj_Ms(), puesto - g_utc_ms);
    // The zone offset follows the new date: July in Central Europe.
    EXPECT_EQ(Diferencia_Horaria.load(), -7200);
    // The device clock runs on with its source.
    g_utc_ms += 1500;
    EXPECT_EQ(plat::Hora_UTC_Ms(), puesto + 1500);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    EXPECT_EQ(ahora.minuto, 20);
    EXPECT_FLOAT_EQ(ahora.segundos, 31.75f);

    TTempsUTC malo(2010, 13, 40, 10, 0, 0);
    // Assigned after construction so that the month is 13 when Set_Hora_PC checks it, whatever the
    // constructor did with its arguments.
    malo.mes = 13;
    EXPECT_FALSE(malo.Set_Hora_PC());
    EXPECT_EQ(plat::Hora_UTC_Ms(), puesto + 1500);
    plat::Restablece_Reloj();
    EXPECT_EQ(plat::Hora_UTC_Ms(), g_utc_ms);
}

TEST_F(ZonasHorarias, MissingTableIsLoggedAndFails) {
    uint8_t r[kTamRegistroZona];
    EXPECT_FALSE(Lee_Zona_Actual(r));
    ASSERT_EQ(g_log_zona.size(), 1u);
    EXPECT_EQ(g_log_zona[0].texto, "ERROR: Problemas al abrir el archivo timezones.dat");
    EXPECT_TRUE(g_log_zona[0].hora);

    Vector<TTimeZonesKVX> lista;
    // An element put in beforehand shows that a failed read empties the list instead of leaving
    // old entries.
    lista.Anyade_Nuevo();
    EXPECT_FALSE(Lee_Lista_Zonas(lista));
    EXPECT_EQ(lista.Num_Elem(), 0);
    EXPECT_EQ(g_log_zona.size(), 2u);
    EXPECT_EQ(g_log_zona[1].texto, "ERROR: Problemas al abrir el archivo timezones.dat");

    // The offset in effect stays.
    Set_Diferencia_Horaria(-3600);
    EXPECT_FALSE(Actualiza_Diferencia_Horaria());
    EXPECT_EQ(Diferencia_Horaria.load(), -3600);
    // Still the default of Minutos: a failed update writes nothing to the configuration either.
    EXPECT_EQ(Minutos(), -1000);

    DString error;
    EXPECT_FALSE(Inicia_Zona_Horaria(&error));
    EXPECT_STREQ(error.c_str(), "timezones.dat not found");
}

TEST_F(ZonasHorarias, ListAndBadRecords) {
    std::string tabla = Registro("Uno", 0, -60, kMarzo, kOctubre) +
                        Registro("Dos", -60, -60, kMarzo, kOctubre) +
                        Registro("Tres", 0x7FFFFFFF, -60, kMarzo, kOctubre);
    // The 100 extra bytes are less than one record, so they are logged and left out while the
    // three whole records are still read.
    Escribe_Tabla(tabla + std::string(100, 'x'));
    Vector<TTimeZonesKVX> lista;
    ASSERT_TRUE(Lee_Lista_Zonas(lista));
    ASSERT_EQ(lista.Num_Elem(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lista[i].numero, i);
    EXPECT_STREQ(lista[1].Nombre().c_str(), "Dos");
    EXPECT_EQ(lista[1].Bias(), -60);
    EXPECT_EQ(lista[1].Fecha_Verano().mes, 3);
    // In a yearly rule dia holds the week number, here 5 for the last week, and not a day of the
    // month.
    EXPECT_EQ(lista[1].Fecha_Estandar().dia, 5);
    ASSERT_EQ(g_log_zona.size(), 1u);  // the trailing part

    g_utc_ms = Ms(2010, 1, 15, 0, 0);
    Set_Zona_Horaria(1);
    EXPECT_EQ(Diferencia_Horaria.load(), -3600);

    // Beyond the last record, before the first, and a bias no zone has: nothing changes.
    for (int id : {3, -1, 2}) {
        // Cleared on each pass so that the size checked below counts the messages of this call
        // alone.
        g_log_zona.clear();
        Set_Zona_Horaria(id);
        EXPECT_EQ(Diferencia_Horaria.load(), -3600) << id;
        EXPECT_EQ(Minutos(), -60) << id;
        EXPECT_EQ(g_log_zona.size(), 1u) << id;
    }

    // A name that fills its field without a terminator is cut at the field's end.
    std::string largo = Registro("", 0, 0, kMarzo, kOctubre);
    // 256 units of two bytes take up the whole name, overwriting every zero that could have ended
    // it.
    for (int i = 0; i < 256; ++i) Pon16(largo, 2 * i, 'a');
    Escribe_Tabla(largo);
    ASSERT_TRUE(Lee_Lista_Zonas(lista));
    ASSERT_EQ(lista.Num_Elem(), 1);
    EXPECT_EQ(lista[0].Nombre().strlen(), 256);

    // An empty file is a valid table with no zones: the read succeeds, unlike with a missing file,
    // and the previous entry is gone.
    Escribe_Tabla("");
    ASSERT_TRUE(Lee_Lista_Zonas(lista));
    EXPECT_EQ(lista.Num_Elem(), 0);
}

}  // namespace
