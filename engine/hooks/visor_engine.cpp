#include "engine/hooks/visor_engine.h"

#include <atomic>

#include "engine/hooks/datos_engine.h"
#include "engine/hooks/servicios_movil.h"

namespace {
std::atomic<FabricaVisor> g_fabrica{nullptr};
}

void Pon_Fabrica_Visor(FabricaVisor f) {
    g_fabrica.store(f);
}

IVisorEngine* Crea_Visor_Engine() {
    FabricaVisor f = g_fabrica.load();
    return f ? f() : new TVisorRaiz();
}

bool TVisorRaiz::Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG*, bool) {
    if (!datos_) return false;
    bool todos = true;
    for (int i = 0; i < ficheros.Num_Elem(); ++i) {
        DString error;
        if (!datos_->Abre_Fichero(ficheros[i], error)) todos = false;
    }
    return todos && ficheros.Num_Elem() > 0;
}

void IVisorEngine::PlaySoundW(const TStringNomFitx& fichero, int tipo) {
    Sonidos_Movil().Ejecuta_WAV(fichero, 0, tipo, 3);
}
