/*
 * Chooses which viewer the engine gets: the one an installed factory makes, or a plain TVisorRaiz,
 * whose file opening goes through the hub.
 */
#include "engine/hooks/visor_engine.h"

#include <atomic>

#include "engine/hooks/datos_engine.h"
#include "engine/hooks/servicios_movil.h"

namespace {
std::atomic<FabricaVisor> g_fabrica{nullptr};
std::atomic<uint32_t> g_tamanyo{0};
}  // namespace

void Pon_Fabrica_Visor(FabricaVisor f, uint32_t tamanyo) {
    // A null factory stores size 0, which Tamanyo_Visor_Engine turns back into sizeof(TVisorRaiz).
    g_tamanyo.store(f ? tamanyo : 0);
    g_fabrica.store(f);
}

uint32_t Tamanyo_Visor_Engine() {
    const uint32_t t = g_tamanyo.load();
    return t ? t : static_cast<uint32_t>(sizeof(TVisorRaiz));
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
        // A failure does not stop the loop: if the second of three files fails, the third is still
        // tried and the answer is false.
        if (!datos_->Abre_Fichero(ficheros[i], error)) todos = false;
    }
    return todos && ficheros.Num_Elem() > 0;
}

void IVisorEngine::PlaySoundW(const TStringNomFitx& fichero, int tipo) {
    Sonidos_Movil().Ejecuta_WAV(fichero, 0, tipo, 3);
}
