// The demonstration, test and diagnostic commands: the announcements of the two demonstration
// drives, the routing network's loading-time test on the single loaded map, the debug command line
// and the painter's polygon timing test.
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "engine/datos/datos_quorvgps.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/red_mapa.h"
#include "viewer/visor/visor_quorvgps.h"

namespace {

// The pending-dialog codes of the demonstration announcements and the debug line.
constexpr int kDlgDemoOnRoad = 26;
constexpr int kDlgDemoOffRoad = 33;
constexpr int kDlgLineaDebug = 44;
// System-modal, OK only.
constexpr int kEstiloDemo = 4096;
// A plain box, OK only.
constexpr int kEstiloPlano = 0;

void Aviso(TVisor_QuorvGPS_Comun& v, const char* texto, int estilo) {
    if (TDatos_QuorvGPS* d = v.Hub())
        // idioma-lineas: DuvidAZI 1
        d->MessageBox(texto, Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), estilo);
}

// The answer to the announcement starts that demonstration, whatever the button.
int Anuncia_Demo(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS id, const char*, int) {
    const bool en_carretera = id == 1513;
    // Both demonstrations drive over the detailed demo map the program ships in maps/demo.
    Aviso(v,
          en_carretera ? "Now a On-Road demo will start, using the demo map demo_detail.rmap"
                       : "Now a Off-Road demo will start, using the demo map demo_detail.rmap",
          kEstiloDemo);
    v.DlgStat = en_carretera ? kDlgDemoOnRoad : kDlgDemoOffRoad;
    return 1;
}

// The time in milliseconds to load the blocks of a network (the first 256) from none loaded; it is
// left with none loaded.
uint32_t Tiempo_Carga(IRedMapa& red) {
    red.Libera_Bloques();
    const uint32_t inicio = GetTickCountAdv();
    red.Recarga_Bloques();
    const uint32_t fin = GetTickCountAdv();
    red.Libera_Bloques();
    return fin - inicio;
}

int Prueba_Red(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    TDatos_QuorvGPS* d = v.Hub();
    const int n = d ? d->mapSet.Num_Mapas() : 0;
    if (n == 0) {
        Aviso(v, "NO HAY NINGUN MAPA!!", kEstiloPlano);
        return 1;
    }
    if (n > 1) {
        Aviso(v, "HAY MAS DE 1 MAPA!!", kEstiloPlano);
        return 1;
    }
    TMapa* mapa = d->mapSet.GetMapa(0);
    TVectorialRed* vectorial = mapa ? Vectorial_Red(*mapa) : nullptr;
    IRedesMapa* redes = vectorial ? vectorial->Redes() : nullptr;
    IRedMapa* red0 = redes ? redes->Subred(0) : nullptr;
    IRedMapa* red1 = redes ? redes->Subred(1) : nullptr;
    if (!red0 || !red1) {
        // A map without a routing network has nothing to time.
        Aviso(v, "EL MAPA NO TIENE RED DE ROUTING!!", kEstiloPlano);
        return 1;
    }
    const uint32_t t1 = Tiempo_Carga(*red1);
    const uint32_t t0 = Tiempo_Carga(*red0);
    DString texto = "TEST FINALIZADO, RESULTADOS EN QUORVLOG!! RED0 ";
    texto << static_cast<int>(t0) << " ms RED1 " << static_cast<int>(t1) << " ms";
    RegistraComun((texto + "\n").c_str(), true);
    Aviso(v, texto.c_str(), kEstiloPlano);
    return 1;
}

// The line typed is run by the answer of code 44, which is set even when the host asks nothing.
int Linea_Debug(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    int abierto = 0;
    // idioma-lineas: DuvidAZI 1
    v.Pide_Texto("Debug Command", Texto_Idioma(SECCION_DUVIDAZI, 1).c_str(), "", abierto, 0);
    v.DlgStat = kDlgLineaDebug;
    return 1;
}

// The next paint runs the polygon timing test.
int Prueba_Pintado(TVisor_QuorvGPS_Comun& v, TComandasQuorvGPS, const char*, int) {
    v.Prueba_Pintado = !v.Prueba_Pintado;
    return 1;
}

}  // namespace

void Instala_Comandas_Demo() {
    Registra_Comandas({1511, 1513, 1515}, true, Anuncia_Demo, nullptr);
    Registra_Comandas({2461}, true, Prueba_Red, nullptr);
    Registra_Comandas({2603}, false, Linea_Debug, nullptr);
    Registra_Comandas({176}, false, Prueba_Pintado, nullptr);
}
