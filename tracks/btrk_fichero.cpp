// ".btrk" files: the track's records in the binary element files, one record for the track and
// one per point, blocks of points compressed as the framing does for every element.
#include "tracks/btrk_fichero.h"

#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "elements/binario/binario_elementos.h"
#include "tracks/punt_vol.h"
#include "tracks/vol_gps.h"

namespace {

// The least bytes of a point record: what the room reserved from the announced count is held to.
constexpr int64_t kMinBytesPunto = 21;

class TFicherosBTRKBinario : public IFicherosBTRK {
  public:
    bool Lee(TVolGPS& track, const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
             bool solo_cabecera) override {
        error = "";
        TLectorBinarioElementos lector;
        uint32_t cuenta = 0;
        if (!lector.Abre(fichero, error) || !lector.Lee_Cabecera(&track, error, cuenta)) return false;
        if (!lector.Lee_Registro([&track](TFicheroStreamElementoGPS& s) { return track.Lee_Registros_BTRK(s, true); },
                                 error)) {
            if (error.IsEmpty()) error = kErrorBloqueBinario;
            return false;
        }
        if (solo_cabecera) return true;
        const int64_t cabe = lector.Tamano_Fichero() / kMinBytesPunto + 1;
        const int64_t reserva = static_cast<int64_t>(cuenta) + 1 < cabe ? static_cast<int64_t>(cuenta) + 1 : cabe;
        track.Puntos.Reserva(static_cast<int>(reserva), true);
        if (monitor) monitor->SetNpasos(static_cast<int>(cuenta));
        for (;;) {
            TPuntVol* p = track.Puntos.Anyade_Nuevo();
            if (!lector.Lee_Registro([p](TFicheroStreamElementoGPS& s) { return p->LeeStream(s); }, error)) {
                track.Puntos.Elimina_Pos(track.Puntos.Num_Elem() - 1, true);
                break;
            }
            if (monitor && !monitor->Incre(1)) {
                error = "Stop";
                break;
            }
        }
        track.TeGuarde();
        // The end of the stream leaves no message; damage or a stop fails the read, keeping the
        // points read before it.
        return error.IsEmpty();
    }

    bool Escribe(TVolGPS& track, const TStringNomFitx& fichero, DString& error) override {
        TFicheroKVX f;
        if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
        TEscritorBinarioElementos w(f);
        bool ok = w.Escribe_Cabecera(static_cast<uint32_t>(track.Puntos.Num_Elem())) &&
                  w.Escribe_Registro(
                      [&track](TFicheroStreamElementoGPS& s) { return track.Escribe_Registros_BTRK(s, false); }, error);
        for (int i = 0; ok && i < track.Puntos.Num_Elem(); ++i) {
            if (!track.Puntos.Existe(i)) continue;
            const TPuntVol& p = track.Puntos[i];
            ok = w.Escribe_Registro([&p](TFicheroStreamElementoGPS& s) { return p.GravaStream(s); }, error);
        }
        ok = w.Cierra() && ok;
        if (!ok && error.IsEmpty()) error = "Error writing BTRK file";
        if (!f.CierraEx(ok, &error) || !ok) return false;
        track.TeGuarde();
        return true;
    }
};

TFicherosBTRKBinario g_ficheros_btrk;

}  // namespace

IFicherosBTRK& Ficheros_BTRK_Binarios() {
    return g_ficheros_btrk;
}
