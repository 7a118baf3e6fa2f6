// The records of the binary track format BTRK: one record for the track, then one per point, in
// the stream of the binary element container's member "main.data". The container and its stream
// header belong to the binary element files; they reach the tracks through IFicherosBTRK.
#include <atomic>

#include "base/files/fichero_kvx.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "tracks/vol_gps.h"

namespace {

// Null until Set_Ficheros_BTRK is called; Lee_BTRK and Crea_BTRK then report an error instead of
// touching a file.
std::atomic<IFicherosBTRK*> ficheros_btrk{nullptr};

}  // namespace

void Set_Ficheros_BTRK(IFicherosBTRK* f) {
    ficheros_btrk.store(f);
}

// Writes position, altitude, time and a flag byte that announces whether container data follows.
// The datum change is made on a copy, so the point keeps its own coordinates.
bool TPuntVol::GravaStream(TFicheroStreamElementoGPS& s) const {
    if (s.tipo != kStreamBinario || !s.fichero) return false;
    TFicheroKVX& f = *s.fichero;
    TPuntoCoord w = coord;
    TPuntoCoord::Cambia_Datum(w, -1, 0);
    f << static_cast<int32_t>(w.lon) << static_cast<int32_t>(w.lat) << coord.altura << tiempo
      << static_cast<char>(contenedor ? 1 : 0);
    if (contenedor && !contenedor->GravaStream(s)) return false;
    return !f.Error_Escritura();
}

// Takes the track's record alone; the points are left in the stream.
bool TVolGPS::LeeStream(TFicheroStreamElementoGPS& s) {
    return Lee_Registros_BTRK(s, true);
}

// Reads in the order Escribe_Registros_BTRK writes: colour, width, categories from version 9 on,
// then points. The two must change together, because the fields carry no tags.
bool TVolGPS::Lee_Registros_BTRK(TFicheroStreamElementoGPS& s, bool solo_cabecera) {
    if (s.tipo != kStreamBinario || !s.fichero) return false;
    TFicheroKVX& f = *s.fichero;
    int32_t color = 0;
    unsigned char grosor = 0;
    f >> color >> grosor;
    if (f.Error_Lectura()) return false;
    Color = TColorIG(static_cast<uint32_t>(color));
    Grosor = grosor;
    if (s.version >= 9) {
        int32_t n = 0;
        f >> n;
        if (f.Error_Lectura() || n < 0) return false;
        // Five bytes an entry: a count beyond the stream is damage, not a reason to loop.
        if (static_cast<int64_t>(n) * 5 > f.FileSize64() - f.PosActual64()) return false;
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = 0;
            char valor = 0;
            f >> id >> valor;
            if (f.Error_Lectura()) return false;
            // Entries beyond the track's own categories are read and dropped.
            if (i < Categorias.Num_Elem() && Categorias.Hay_Elem(i)) {
                Categorias.Elem(i)->campo = id;
                Categorias.Elem(i)->valor = static_cast<int8_t>(valor);
            }
        }
    }
    if (solo_cabecera) return true;
    // No point count is stored here, so the loop runs until a point does not read. That point was
    // already appended to be read into, and is taken out again.
    for (;;) {
        TPuntVol* p = Puntos.Anyade_Nuevo();
        if (!p->LeeStream(s)) {
            Puntos.Elimina_Pos(Puntos.Num_Elem() - 1, true);
            break;
        }
    }
    TeGuarde();
    return true;
}

bool TVolGPS::Escribe_Registros_BTRK(TFicheroStreamElementoGPS& s, bool con_puntos) {
    if (s.tipo != kStreamBinario || !s.fichero) return false;
    TFicheroKVX& f = *s.fichero;
    // The width has one byte in the record and is clamped to it: -3 is written as 0 and 300 as
    // 255.
    f << static_cast<int32_t>(Color.Palabra())
      << static_cast<unsigned char>(Grosor < 0     ? 0
                                    : Grosor > 255 ? 255
                                                   : Grosor);
    if (s.version >= 9) {
        f << static_cast<int32_t>(Categorias.Num_Elem());
        for (int i = 0; i < Categorias.Num_Elem(); ++i) {
            // An empty slot is written as a default category, so that the number of entries
            // matches the count written before them.
            const TCategoria c = Categorias.Hay_Elem(i) ? *Categorias.Elem(i) : TCategoria();
            f << c.campo << static_cast<char>(c.valor);
        }
    }
    // The ".btrk" writer stops here and stores each point as a record of its own.
    if (!con_puntos) return !f.Error_Escritura();
    for (int i = 0; i < Puntos.Num_Elem(); ++i)
        if (Puntos.Existe(i) && !Puntos[i].GravaStream(s)) return false;
    return !f.Error_Escritura();
}

// The name is taken before anything is read, so the track keeps it even when the read fails.
bool TVolGPS::Lee_BTRK(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                       bool solo_cabecera) {
    nombre = fichero;
    IFicherosBTRK* b = ficheros_btrk.load();
    if (!b) {
        error = "BTRK files cannot be read here: ";
        error << fichero.nom_total();
        return false;
    }
    return b->Lee(*this, fichero, error, monitor, solo_cabecera);
}

// Changes the track's own name to the BTRK extension first, so the name stays changed if writing
// then fails.
bool TVolGPS::Crea_BTRK(DString& error) {
    if (!nombre.es_extension("BTRK")) nombre.Cambia_Ext("BTRK");
    IFicherosBTRK* b = ficheros_btrk.load();
    if (!b) {
        error = "BTRK files cannot be written here: ";
        error << nombre.nom_total();
        return false;
    }
    return b->Escribe(*this, nombre, error);
}
