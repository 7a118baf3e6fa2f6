// The units service: the figures of the conversions, texts and lists, the user's choices and
// marine mode, and agreement with GNU units.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "base/services/servicios.h"
#include "settings/config/config.h"
#include "settings/units/signo_grado.h"
#include "settings/tests/vocabulario_prueba.h"

namespace {

// Gives the tests short access to the shared units service. U() dereferences the pointer without a
// check, so it may be used only after the base fixture has set the service up.
class Unidades_ : public VocabularioPrueba {
  protected:
    TUnidades& U() { return *Unidades(); }
    // Returns only the text. The service also writes the value and the unit back through its
    // arguments, and here those changes stay in local copies. Note that the short flag comes last
    // here but before the rounding in the service's own call.
    std::string Oportuna(double metros, int redondeo = 0, bool nombre = true, bool corta = true) {
        DString t;
        TEnumUnidades u = -1;
        U().Convierte_a_Longitud_Oportuna(metros, u, t, corta, redondeo, nombre);
        return t.c_str();
    }
    // Compares the stored bytes, which is stricter than ==: even 0.0 and -0.0 would differ.
    static bool Mismos_Bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(Unidades_, FiguresOfTheConversions) {
    Idioma();
    ASSERT_NE(Unidades(), nullptr);
    // This sum is not exactly 0.3. Going through the base unit and back could change its last
    // bits, so the next loop shows that equal source and target units return the number untouched.
    const double raro = 0.1 + 0.2;
    for (auto [m, u] : {std::pair{3, 27}, {5, 30}, {5, 31}, {5, 32}, {1, 12}, {13, 81}})
        EXPECT_TRUE(Mismos_Bits(U().Convierte(raro, m, u, u), raro)) << u;
    // Unit 27 is a pace, the reciprocal of a speed. Zero has to give zero both ways and not a
    // division by zero. For 1 m/s the pace is 1000 / 60 = 16.67 minutes a kilometre.
    EXPECT_EQ(U().Convierte(0, 3, 20, 27), 0);
    EXPECT_EQ(U().Convierte(1, 3, 20, 27), 16.666666666666668);
    EXPECT_EQ(U().Convierte(0, 3, 27, 20), 0);
    EXPECT_EQ(U().Convierte(273.15, 5, 32, 30), 0);
    EXPECT_EQ(U().Convierte(273.15, 5, 32, 31), 32);
    // The unit in the third argument goes before the user's: 50 ºF is 10 ºC, which is 283.15 K.
    // The next call leaves it out, so 20 is taken as ºC.
    EXPECT_NEAR(U().Convierte_a_Metrico(50, 5, 31), 283.15, 1e-12);  // the user's unit is ºC
    EXPECT_NEAR(U().Convierte_a_Metrico(20, 5), 293.15, 1e-12);
    EXPECT_NEAR(U().Convierte_a_Usuario(293.15, 5), 20, 1e-12);
    // 10 / 0.00048 = 20833.3. The tolerance is wide because the pixel size is held as a float.
    EXPECT_NEAR(U().Convierte(10, 13, 80, 81), 20833.3, 0.1);  // 0.48 mm a pixel, a float setting
    EXPECT_EQ(U().KmH_a_ms(36), 10);
    EXPECT_EQ(U().Convierte(1, 1, 12, 10), 1609.370878864);  // the system's own mile
    EXPECT_EQ(U().Convierte(1, 1, 13, 10), 1853.32);
    // With the short form, 2100 still shows in metres and 2200 in kilometres. Without it, 1500
    // already goes to kilometres.
    EXPECT_EQ(Oportuna(2100), "2100 m");
    EXPECT_EQ(Oportuna(2200), "2.200 km");
    EXPECT_EQ(Oportuna(2200, 0, false, false), "2.200");
    EXPECT_EQ(Oportuna(1500, 0, true, false), "1.500 km");
    // With rounding on, the value goes to a step of a fixed series, scaled by tens: 120 becomes
    // 100 and 640 becomes 750. Zero stays zero, but 0.3 rises to 1.
    const std::pair<double, const char*> serie[] = {{1.3, "1.5"}, {2.4, "2"}, {7.2, "7.5"}, {9, "10"},
                                                    {0.3, "1"},   {0, "0"},   {120, "100"}, {640, "750"}};
    for (const auto& [v, t] : serie) EXPECT_EQ(Oportuna(v, 1, false), t) << v;
    // Between 0.01 and 0.1 the value rounds to 0.1; a negative one keeps its sign.
    for (auto [v, r] : {std::pair{0.05, 0.1}, {-1.3, -1.5}, {-0.3, -1.0}}) {
        DString t;
        TEnumUnidades u = -1;
        U().Convierte_a_Longitud_Oportuna(v, u, t, true, 1, false);
        EXPECT_NEAR(v, r, 1e-12);
        EXPECT_EQ(u, 10);
    }
}

TEST_F(Unidades_, NamesSearchAndTypedValues) {
    // Supplies the text for one language entry, which unit 40 then returns as its name.
    Idioma({{{'E', 97}, "deg"}});
    EXPECT_STREQ(Signo_Grado(), "\xC2\xBA");
    // Temperatures take the degree sign, not the ordinal one.
    EXPECT_STREQ(Signo_Grado_Temperatura(), "\xC2\xB0");
    // The literal is split because a hex escape takes in every hex digit that follows, and C and F
    // are hex digits.
    EXPECT_STREQ(U().Nombre_Unidad(30),
                 "\xC2\xB0"
                 "C");
    EXPECT_STREQ(U().Nombre_Unidad(31),
                 "\xC2\xB0"
                 "F");
    EXPECT_STREQ(U().Nombre_Unidad(40), "deg");
    EXPECT_STREQ(U().Nombre_Unidad(50), "m/s\xC2\xB2");
    EXPECT_STREQ(U().Nombre_Unidad(81), "");
    // The scale unit has no name by default, and its pattern comes only when the second argument
    // asks for it.
    EXPECT_STREQ(U().Nombre_Unidad(81, true), "1:XXX.XXX");
    EXPECT_STREQ(U().Nombre_Unidad(999), "");
    // Zero means not found. Case counts ("km" is 11, "KM" nothing), and the whole text must match,
    // so a sign followed by "CC" finds nothing.
    const std::pair<const char*, int> busca[] = {
        {"KM", 0},
        {"Mi", 12},
        {"mi", 0},
        {"km", 11},
        {"min/km", 27},
        {"m/h", 26},
        {"\xC2\xB0"
         "F",
         31},
        {"\xC2\xB0"
         "C",
         30},
        {"\xC2\xBA"
         "F",
         31},  // the ordinal sign of earlier versions
        {"\xC2\xBA"
         "CC",
         0},
        {"deg", 40},
        {"K", 32},
        {"cm/s\xC2\xB2", 0},
        {"W", 0},
        {"1:XXX.XXX", 81},
        {"km\xC2\xB2", 112},
        {"", 0},
        {"rpm", 163},
        {"s", 0},
    };
    for (const auto& [t, u] : busca) EXPECT_EQ(U().Busca_Unidad(t), u) << t;
    EXPECT_EQ(U().Busca_Unidad(nullptr), 0);
    // Makes metres the default, so a typed number without a known unit is taken as metres, as "7"
    // is below.
    U().Cambia_Default_Unit(1, 10);
    EXPECT_EQ(U().Lee_String_Unit(1, "12.5 km"), 12500);
    // The comma ends the number at 12, and what follows is not a unit name, so the 12 counts as
    // metres. A leading space gives 0, while a tab between number and unit is accepted.
    EXPECT_EQ(U().Lee_String_Unit(1, "12,5 km"), 12);
    EXPECT_EQ(U().Lee_String_Unit(1, " 12 km"), 0);
    EXPECT_EQ(U().Lee_String_Unit(1, "-3\tkm"), -3000);
    EXPECT_EQ(U().Lee_String_Unit(1, "7"), 7);
    EXPECT_EQ(U().Lee_String_Unit(1, nullptr), 0);
    Vector<TEnumUnidades> l;
    U().Rellena_Lista_Combo(l, 1);
    ASSERT_EQ(l.Num_Elem(), 5);
    // The list follows an order meant for display and not the unit numbers: metres, 10, come
    // fourth.
    const int orden[] = {11, 12, 13, 10, 14};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(l[i], orden[i]);
    Vector<DString> n;
    U().Rellena_Lista_Combo(n, 13);
    ASSERT_EQ(n.Num_Elem(), 3);
    EXPECT_EQ(n[1], "1:XXX.XXX");
    U().Rellena_Lista_Combo(n, 5);
    // The three temperature names follow the three map scale names already in the vector, so the
    // first of them is at index 3. A caller that reuses a vector must empty it first. Magnitude 9
    // adds nothing.
    ASSERT_EQ(n.Num_Elem(), 6);  // appended
    EXPECT_EQ(n[3],
              "\xC2\xB0"
              "C");
    U().Rellena_Lista_Combo(n, 9);
    EXPECT_EQ(n.Num_Elem(), 6);
    TUnidades copia(U());
    EXPECT_STREQ(copia.Nombre_Unidad(30),
                 "\xC2\xB0"
                 "C");
}

TEST_F(Unidades_, ChoicesAndMarineMode) {
    Idioma();
    EXPECT_EQ(U().Unidad_Por_Defecto(1), 11);
    // The store keeps an offset and not the unit number: for distances 1 stands for 11 and 4 for
    // 14. The map scale counts from 80, so unit 82 is stored as 2.
    Config_EscribeInt("Units", "Unidad_Distancia", 1);
    EXPECT_EQ(U().Unidad_Por_Defecto(1), 11);
    Config_EscribeInt("Units", "Unidad_Distancia", 4);
    EXPECT_EQ(U().Unidad_Por_Defecto(1), 14);
    Config_EscribeInt("Units", "Unidad_Distancia", 7);  // not validated: an unnamed unit
    EXPECT_EQ(U().Unidad_Por_Defecto(1), 17);
    EXPECT_STREQ(U().Nombre_Unidad_Mag(1), "");
    U().Cambia_Default_Unit(1, 11);
    EXPECT_EQ(Config_LeeInt("Units", "Unidad_Distancia", -1), 1);
    U().Cambia_Default_Unit(6, 41);  // no setting: unchanged
    EXPECT_EQ(U().Unidad_Por_Defecto(6), 40);
    U().Cambia_Default_Unit(13, 82);
    EXPECT_EQ(Config_LeeInt("Units", "Unidad_Escala_Mapa", -1), 2);
    // Unit 82 is the reciprocal of the base: 0.5 metres a pixel is 2 pixels a metre, and 0.25
    // gives 4.
    EXPECT_EQ(U().Convierte_a_Usuario(0.5, 13), 2);  // pixels a metre, not metres a pixel
    EXPECT_EQ(U().Convierte_a_Metrico(2, 13), 0.5);
    EXPECT_EQ(U().Convierte(0.25, 13, 80, 82), 4);
    // Defaults for the magnitudes not changed above. The last three rows, 10, 103 and -1, have no
    // default unit and give 0, so a number out of range is accepted too.
    const std::pair<int, int> defecto[] = {
        {2, 10},   {3, 21},   {4, 26},   {5, 30},   {7, 50},   {8, 10},   {9, 60},   {11, 70},  {12, 71},
        {14, 90},  {15, 102}, {17, 110}, {20, 120}, {38, 120}, {40, 121}, {22, 122}, {23, 130}, {24, 140},
        {31, 150}, {35, 161}, {43, 162}, {44, 163}, {46, 10},  {10, 0},   {103, 0},  {-1, 0}};
    for (const auto& [m, u] : defecto) EXPECT_EQ(U().Unidad_Por_Defecto(m), u) << m;
    EXPECT_EQ(U().Unidad_Standard_IGC(7), 53);
    EXPECT_EQ(U().Unidad_Standard_IGC(8), 11);
    EXPECT_EQ(U().Unidad_Standard_IGC(2), 10);
    EXPECT_EQ(U().Unidad_Internacional(5), 32);
    EXPECT_EQ(U().Unidad_Internacional(6), 41);
    for (int m : {0, 28, 29, 32, 101}) EXPECT_TRUE(U().IsMagnitudeString(m)) << m;
    for (int m : {1, 5, 27, 100}) EXPECT_FALSE(U().IsMagnitudeString(m)) << m;
    EXPECT_EQ(U().Decimales_Display(2), 0);  // metres with altitude
    EXPECT_EQ(U().Decimales_Display(8), 1);
    EXPECT_EQ(U().Decimales_Display(1), 3);
    EXPECT_EQ(U().Cifras_Display(6), 3);
    EXPECT_EQ(U().Cifras_Display(1), 0);
    // A boat in the current profile: nautical miles and knots whatever is stored.
    Config()->Vehicle_Type = 3;
    EXPECT_EQ(U().Unidad_Por_Defecto(1), 13);
    EXPECT_EQ(U().Unidad_Por_Defecto(8), 13);
    EXPECT_EQ(U().Unidad_Por_Defecto(3), 23);
    EXPECT_EQ(U().Unidad_Por_Defecto(2), 10);
    Config_EscribeBool("Units", "Usar_Unidades_Marinas", false);
    EXPECT_EQ(U().Unidad_Por_Defecto(1), 11);
    EXPECT_EQ(U().Unidad_Por_Defecto(3), 21);
}

// Angles from -90 to 900 degrees come back within one turn: 5π is 900, which leaves 180. Exactly
// one turn stays 360 and does not become 0, so both ends of the range can occur.
TEST_F(Unidades_, AnglesComeIntoOneTurn) {
    Idioma();
    EXPECT_NEAR(U().Convierte_a_Usuario(-M_PI / 2, 6), 270, 1e-9);
    EXPECT_NEAR(U().Convierte_a_Usuario(5 * M_PI, 6), 180, 1e-9);
    EXPECT_EQ(U().Convierte_a_Usuario(2 * M_PI, 6), 360);
    // At 1e300, subtracting 360 leaves a double unchanged, so a loop that takes off one turn at a
    // time would never end. The exact angle means nothing here; only the range is checked.
    double enorme = U().Convierte_a_Usuario(1e300, 6);
    EXPECT_GE(enorme, 0);
    EXPECT_LE(enorme, 360);
    // Values that are not finite pass through as they are, since no turn can be taken from them.
    EXPECT_TRUE(std::isnan(U().Convierte_a_Usuario(std::numeric_limits<double>::quiet_NaN(), 6)));
    EXPECT_TRUE(std::isinf(U().Convierte_a_Usuario(std::numeric_limits<double>::infinity(), 6)));
}

TEST_F(Unidades_, TemperatureNamesOnceForManyThreads) {
    Idioma();
    // A new object, so its temperature names have not been asked for before the threads start.
    TUnidades u;
    std::vector<std::thread> hilos;
    // Sized before the threads start, so each one writes only its own slot and the vector never
    // moves. The index is captured by value, and the results are read only after every join.
    std::vector<const char*> vistos(8);
    for (int i = 0; i < 8; ++i) hilos.emplace_back([&, i] { vistos[i] = u.Nombre_Unidad(i % 2 ? 31 : 30); });
    for (std::thread& h : hilos) h.join();
    // Compares pointers, not texts: each thread must have received the same stored string that a
    // later call returns.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(vistos[i], u.Nombre_Unidad(i % 2 ? 31 : 30));
    EXPECT_STREQ(vistos[1],
                 "\xC2\xB0"
                 "F");
}

// The value that GNU units gives for an expression in the base unit.
double Units(const std::string& expresion, const std::string& base) {
    // Asks for terse output with the most digits. Error output joins the same pipe, so it does not
    // clutter the test log.
    std::string cmd = "units -t -d max '" + expresion + "' '" + base + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return std::nan("");
    char linea[256] = {};
    bool leida = std::fgets(linea, sizeof linea, p) != nullptr;
    // Closes the pipe before any result is judged, so the process is collected on every path and
    // its exit status can be checked.
    int rc = pclose(p);
    // NaN means no answer: nothing was printed, the program failed, or, below, the line does not
    // start with a number.
    if (!leida || rc != 0) return std::nan("");
    char* fin = nullptr;
    double v = std::strtod(linea, &fin);
    return fin == linea ? std::nan("") : v;
}

TEST_F(Unidades_, AgreeWithGnuUnits) {
    Idioma();
    struct Caso {
        int magnitud, unidad;
        const char* expresion;  // %s stands for the number
        const char* base;
    };
    // Each row pairs a magnitude and unit with the same quantity in GNU units' notation. Distance
    // units 12 and 13 are not in the table: the service uses 1609.370878864 and 1853.32, which
    // differ from the international figures of 1609.344 and 1852. The expression is a printf
    // format, so it must hold exactly one %s.
    const Caso casos[] = {
        {1, 10, "%s m", "m"},
        {1, 11, "%s km", "m"},
        {1, 14, "%s ft", "m"},
        {46, 15, "%s fathom", "m"},
        {3, 20, "%s m/s", "m/s"},
        {3, 21, "%s km/hr", "m/s"},
        {3, 27, "1/(%s min/km)", "m/s"},  // a pace: through its reciprocal
        {4, 24, "%s ft/min", "m/s"},
        {4, 25, "%s m/min", "m/s"},
        {4, 26, "%s m/hr", "m/s"},
        {7, 50, "%s m/s^2", "m/s^2"},
        {7, 52, "%s km/hr/s", "m/s^2"},
        {7, 53, "%s cm/s^2", "m/s^2"},
        {6, 40, "%s degree", "radian"},
        {17, 110, "%s m^2", "m^2"},
        {17, 111, "%s hectare", "m^2"},
        {17, 112, "%s km^2", "m^2"},
        {23, 130, "%s J", "J"},
        {23, 131, "%s kJ", "J"},
        {23, 134, "%s MJ", "J"},
        {23, 135, "%s kWh", "J"},
        {35, 160, "%s Pa", "Pa"},
        {35, 161, "%s hPa", "Pa"},
        {5, 30, "tempC(%s)", "K"},
        {5, 31, "tempF(%s)", "K"},
        {5, 32, "tempK(%s)", "K"},
    };
    for (const Caso& c : casos) {
        for (double v : {1.2345, 250.0, 0.0625}) {
            char numero[32], expresion[64];
            // Ten digits write these three values exactly, so both sides convert the same number.
            std::snprintf(numero, sizeof numero, "%.10g", v);
            std::snprintf(expresion, sizeof expresion, c.expresion, numero);
            double suyo = Units(expresion, c.base);
            ASSERT_FALSE(std::isnan(suyo)) << "GNU units (package units) did not answer for " << expresion;
            double nuestro = U().Convierte_a_Metrico(v, c.magnitud, c.unidad);
            // The tolerance is relative, because results run from fractions to hundreds of
            // millions, as with 250 kWh in joules.
            EXPECT_NEAR(nuestro, suyo, 1e-12 * std::fabs(suyo)) << expresion;
        }
    }
}

}  // namespace

namespace {

// Before the configuration exists (tools, the start) the choices come from the settings store by
// section and key, and there is no profile, so no marine mode.
TEST(UnidadesSinConfiguracion, ReadTheStoreByKey) {
    // A plain TEST without the fixture, so no configuration is created for it. The check stops the
    // test at once if one is still alive from an earlier test.
    ASSERT_EQ(Config(), nullptr);
    Config_Memoria_Vacia();
    TUnidades u;
    EXPECT_EQ(u.Unidad_Por_Defecto(1), 11);
    u.Cambia_Default_Unit(1, 14);
    // The same offset applies without a configuration: unit 14 is stored as 4, and the next read
    // takes it from there.
    EXPECT_EQ(Config_LeeInt("Units", "Unidad_Distancia", -1), 4);
    EXPECT_EQ(u.Unidad_Por_Defecto(1), 14);
    EXPECT_EQ(u.Unidad_Por_Defecto(3), 21);
    // The same conversion as in the fixture test, but held to a much closer tolerance, since no
    // float setting takes part.
    EXPECT_NEAR(u.Convierte(10, 13, 80, 81), 20833.333333333, 1e-6);
    // Empties the store again so that the chosen unit does not reach later tests.
    Config_Memoria_Vacia();
}

}  // namespace
