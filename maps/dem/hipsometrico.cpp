/*
 * Keeps the one shared altitude gradient, whose colour stops come from a configured file or, when
 * that cannot be read, from a built-in set. Hipsometrico() returns null until the instance is
 * created and again after its release.
 */
#include "maps/dem/hipsometrico.h"

#include <atomic>

#include "base/services/servicios.h"

using namespace colores_gradiente;

namespace {

std::atomic<TColorVariableHipsometrico*> g_hipsometrico{nullptr};

TColorDeg Fija(int32_t color, double valor) {
    TColorDeg d;
    d.color = color;
    d.valor_dado = valor;
    d.valor_actual = valor;
    d.fijo = 1;
    return d;
}

}  // namespace

void TColorVariableHipsometrico::Pon_Hipsometrico(bool hipsometrico) {
    if (!hipsometrico) {
        Pon_Arco_Iris();
        return;
    }
    TCriticalSectionKVXEntra e(lock_);
    // Stops rise with altitude. The tiny gap between 1.0 and 1.001 makes a sharp change from light
    // blue to light green, and the 2 that Cuantiza gives low ground falls on the green side.
    Pon_Paradas({Fija(kNegro, -10000.0), Fija(kAzulOscuro, -5000.0), Fija(kAzulClaro, -10.0), Fija(kAzulClaro, 1.0),
                 Fija(kVerdeClaro, 1.001), Fija(kAmarillo, 1000.0), Fija(kMarron, 2000.0), Fija(kBlanco, 3000.0),
                 Fija(kCianClaro, 4000.0)});
}

void TColorVariableHipsometrico::Carga_Defecto() {
    Pon_Hipsometrico(true);
    Define_Rango(0.0, 4000.0);
}

TStringNomFitx TColorVariableHipsometrico::Fichero_Config() {
    const DString nombre = Config_LeeString("Colores", "Hypsometric_Colors", "default.hipcolrs");
    TStringNomFitx f(nombre);
    f.Set_Path_AppData();
    return f;
}

bool TColorVariableHipsometrico::Guarda_Config() {
    {
        TCriticalSectionKVXEntra e(lock_);
        Libera_Tablas();
    }
    return Gravate(Fichero_Config());
}

void TColorVariableHipsometrico::Carga_Config() {
    DString mensaje;
    if (!Lee(Fichero_Config(), mensaje)) Carga_Defecto();
}

TColorVariableHipsometrico* Hipsometrico() {
    return g_hipsometrico.load();
}

void Crea_Hipsometrico() {
    if (!g_hipsometrico.load()) g_hipsometrico.store(new TColorVariableHipsometrico());
}

void Libera_Hipsometrico() {
    // The pointer is cleared first, so a second call deletes null, which does nothing. Pointers
    // fetched earlier become invalid, so no tile may still be using the gradient.
    delete g_hipsometrico.exchange(nullptr);
}
