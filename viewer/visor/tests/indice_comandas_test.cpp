// Every number of the command index reaches its level: the device level's or the common level's
// action, a state rule alone (the command is not handled), or a no-op (handled by doing nothing).
// The actions are looked up in the dispatch tables rather than run: most would open dialogs.
#include "viewer/visor/tests/prueba_comandas.h"

namespace {

// C: the common level runs the action; D: the device level runs it; S: a state rule only, not
// handled; N: a no-op that has a state rule.
enum Nivel { C, D, S, N };

struct Entrada {
    int id;
    Nivel nivel;
};

// The index by the group of commands that describes each number.
// clang-format off
const Entrada kIndice[] = {
    // View navigation
    {101, C}, {102, C}, {104, C}, {105, C}, {106, D}, {112, C}, {116, C}, {119, C}, {120, C},
    {121, C}, {122, C}, {124, C}, {130, C}, {132, C}, {133, C}, {134, C}, {135, C}, {140, D},
    {142, C}, {143, D}, {145, C}, {146, C}, {158, C}, {159, C}, {160, C}, {161, C}, {185, D},
    {190, D}, {191, D}, {192, D}, {221, C}, {269, C}, {335, C}, {1306, C}, {1309, S}, {1310, C},
    {1315, C}, {1324, C}, {1325, C}, {1326, C}, {1327, C}, {1336, C}, {1337, C}, {1344, C}, {1345, C},
    {1357, C}, {1358, C}, {2512, C}, {2521, D},
    // Display, device and sound
    {107, C}, {117, C}, {128, S}, {129, C}, {141, D}, {152, S}, {164, D}, {166, C}, {167, D},
    {168, D}, {169, D}, {226, C}, {308, C}, {329, C}, {339, S}, {564, D}, {566, C}, {652, C},
    {677, D}, {711, C}, {772, C}, {1903, D}, {1904, D}, {1905, D}, {2101, S}, {2102, S}, {2420, C},
    {2425, D}, {2430, C}, {2431, C}, {2432, C}, {2433, C}, {2434, C}, {2435, C}, {2436, C}, {3061, S},
    // Moving map, track log and receiver
    {201, D}, {202, C}, {203, C}, {204, C}, {205, C}, {206, C}, {209, C}, {210, C}, {211, S},
    {212, S}, {213, C}, {215, C}, {216, C}, {217, C}, {218, S}, {219, S}, {220, S}, {222, S},
    {223, S}, {231, C}, {233, C}, {237, S}, {238, C}, {239, C}, {242, D}, {245, C}, {246, C},
    {258, D}, {260, C}, {266, S}, {270, C}, {288, S}, {710, S}, {1001, C}, {1002, C}, {1003, C},
    {1005, C}, {1006, C}, {1010, C}, {1011, D}, {1012, C}, {1014, C}, {1015, S}, {1016, S}, {1017, S},
    {1018, S}, {1020, S}, {2426, C}, {2456, C}, {2466, C}, {2467, C}, {2471, C}, {2472, D}, {2473, D},
    {2474, C}, {2475, C}, {2514, C}, {2515, C}, {2516, D}, {2517, D}, {2518, D}, {2525, C}, {2526, C},
    {2527, C}, {2537, C}, {2545, C},
    // Navigation, routing and replay
    {224, C}, {225, C}, {235, C}, {263, C}, {267, C}, {271, C}, {276, C}, {277, C}, {289, C},
    {706, C}, {707, C}, {708, C}, {714, C}, {715, C}, {716, C}, {717, C}, {807, S}, {2462, C},
    {2480, D}, {2481, C}, {2482, C}, {2501, C}, {2502, C}, {2503, C}, {2504, C}, {2505, C}, {2506, C},
    {2507, C}, {2510, C}, {2511, C}, {2529, C}, {2530, C}, {2531, C}, {2532, C}, {2533, C}, {2534, C},
    {2535, C}, {2536, C}, {2538, C}, {2539, C}, {2540, S}, {2541, S}, {2542, C},
    // Elements, lists and files
    {111, S}, {148, D}, {149, D}, {177, D}, {178, D}, {179, D}, {186, D}, {189, D}, {207, D},
    {227, D}, {228, D}, {229, D}, {234, D}, {272, S}, {273, S}, {274, S}, {275, D}, {301, C},
    {302, C}, {304, C}, {307, S}, {312, D}, {313, D}, {316, S}, {317, S}, {323, C}, {327, S},
    {330, C}, {331, C}, {333, C}, {338, C}, {340, D}, {342, D}, {343, D}, {344, D}, {345, D},
    {350, D}, {351, D}, {354, S}, {355, S}, {356, S}, {357, S}, {358, S}, {359, S}, {362, S},
    {364, D}, {365, N}, {366, S}, {369, S}, {389, S}, {395, D}, {397, C}, {402, D}, {403, C},
    {404, S}, {406, C}, {407, C}, {408, N}, {410, S}, {412, C}, {413, C}, {414, C}, {416, S},
    {417, S}, {450, D}, {452, S}, {457, S}, {502, C}, {503, D}, {504, S}, {505, S}, {510, C},
    {511, C}, {512, C}, {513, C}, {514, C}, {515, C}, {516, C}, {517, C}, {518, C}, {519, C},
    {550, S}, {554, D}, {561, N}, {595, C}, {601, C}, {603, S}, {605, N}, {658, S}, {659, S},
    {661, S}, {681, C}, {701, C}, {709, C}, {758, S}, {761, S}, {801, C}, {803, D}, {805, D},
    {806, C}, {809, D}, {901, C}, {902, C}, {1503, D}, {1505, D}, {1512, D}, {1514, D}, {1609, C},
    {2457, S}, {2459, S}, {2463, S}, {2469, D}, {2508, S}, {2513, D}, {2528, S}, {2613, D}, {2614, C},
    {2619, C}, {3027, C}, {3060, C},
    // Demonstration, test and diagnostics
    {176, C}, {1511, D}, {1513, D}, {1515, D}, {2461, D}, {2603, C},
};
// clang-format on

// Handled by doing nothing, at each level.
const int kNoopsDispositivo[] = {170, 171, 172, 181, 230, 232,  247,  365, 408,
                                 501, 553, 561, 563, 808, 1013, 2509, 2520};
const int kNoopsComun[] = {127, 605, 903, 2543, 2544};

class IndiceComandasTest : public ComandasTest {
  protected:
    void SetUp() override {
        ComandasTest::SetUp();
        EngineInterface()->Callbacks().SetCallbackActuChecks(
            [](void* t) { ++static_cast<IndiceComandasTest*>(t)->checks_; }, this);
    }
    // The common level alone, as the device level calls it.
    int Ejecuta_Comun(int id) { return visor_->TVisor_QuorvGPS_Comun::Ejecuta_Comanda(id, 0, "", -1); }
    // A no-op is handled at its level, by no action of either level, and leaves the viewer as it was.
    void Comprueba_Noop(int id, bool dispositivo) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Tiene_Accion(id, true));
        EXPECT_FALSE(Tiene_Accion(id, false));
        EXPECT_EQ(Ejecuta_Comun(id), dispositivo ? 0 : 1);
        EXPECT_EQ(Ejecuta(id), 1);
        EXPECT_EQ(visor_->DlgStat, 0);
        EXPECT_EQ(visor_->PilaDlgStats.Num_Elem(), 0);
        EXPECT_EQ(checks_, 0);
        EXPECT_TRUE(textos_.empty());
        EXPECT_TRUE(propiedades_.empty());
    }
    int checks_ = 0;
};

TEST_F(IndiceComandasTest, EveryNumberOfTheIndexReachesItsLevel) {
    for (const Entrada& e : kIndice) {
        SCOPED_TRACE(e.id);
        const bool dispositivo = Tiene_Accion(e.id, true), comun = Tiene_Accion(e.id, false);
        switch (e.nivel) {
            case D:
                EXPECT_TRUE(dispositivo && !comun) << "device " << dispositivo << " common " << comun;
                break;
            case C:
                EXPECT_TRUE(comun && !dispositivo) << "device " << dispositivo << " common " << comun;
                break;
            case S:
                EXPECT_TRUE(Tiene_Regla(e.id));
                EXPECT_FALSE(dispositivo || comun);
                EXPECT_EQ(Ejecuta(e.id), 0);
                break;
            case N:
                EXPECT_TRUE(Tiene_Regla(e.id));
                EXPECT_FALSE(dispositivo || comun);
                EXPECT_EQ(Ejecuta(e.id), 1);
                break;
        }
    }
}

TEST_F(IndiceComandasTest, TheNoOpsAreHandledAtTheirLevelByDoingNothing) {
    for (int id : kNoopsDispositivo) Comprueba_Noop(id, true);
    for (int id : kNoopsComun) Comprueba_Noop(id, false);
}

}  // namespace
