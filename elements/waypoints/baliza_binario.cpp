// The binary waypoint record and the binary waypoint files (".bwpt"): the waypoint list as
// records of the binary element files.
#include <cmath>

#include "base/files/fichero_kvx.h"
#include "base/monitors/monitor_proc.h"
#include "elements/binario/binario_elementos.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "elements/model/flags_elemento.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"

namespace {

// A text of the record: read in the code page of its version and converted to the default one.
bool Lee_Texto(TFicheroKVX& f, DString& t) {
    // The result depends on Codepage_Fitx, which the caller must set for the record's version
    // beforehand.
    f >> t;
    return !f.Error_Lectura();
}

}  // namespace

// Reads the fields in the order GravaStream writes them, so both must change together. Everything
// but the container waits in local variables until the last read has succeeded, so a truncated
// record leaves position, style and texts untouched.
bool TBaliza::Lee_Stream_Binario(TFicheroStreamElementoGPS& s) {
    TFicheroKVX& f = *s.fichero;
    const int v = s.version;
    const int32_t cp_antes = f.Codepage_Fitx;
    // Puts the file's code page back on every way out, including the early returns after a failed
    // read.
    struct Restaura {
        TFicheroKVX& f;
        int32_t cp;
        ~Restaura() { f.Codepage_Fitx = cp; }
    } restaura{f, cp_antes};
    // Records from version 5 on hold UTF-8 texts, earlier ones Windows-1252.
    f.Codepage_Fitx = v >= 5 ? 65001 : 1252;

    int32_t lon = 0, lat = 0;
    DString t[5];
    unsigned char direccion = 255, velocidad = 0, flag = 0, adjuntos = 0;
    uint16_t altitud = 0, proximidad = 0;
    f >> lon >> lat;
    if (f.Error_Lectura() || !Lee_Texto(f, t[TEXTO_NOMBRE]) || !Lee_Texto(f, t[TEXTO_DESCRIPCION])) return false;
    f >> direccion >> velocidad;
    if (v >= 2) f >> flag;
    if (v >= 3) {
        f >> altitud;
        if (f.Error_Lectura() || !Lee_Texto(f, t[TEXTO_SIMBOLO])) return false;
        f >> adjuntos;
    }
    if (f.Error_Lectura()) return false;
    if (adjuntos) {
        // The attachments are read into a new container, so if they fail the present one is still
        // there.
        auto* c = new TContenedor(this);
        if (!c->LeeStream(s)) {
            delete c;
            return false;
        }
        delete contenedor;
        contenedor = c;
    }
    if (v >= 4) f >> proximidad;
    if (v >= 7 && !f.Error_Lectura() && !Lee_Texto(f, t[TEXTO_LINK])) return false;
    if (f.Error_Lectura()) return false;

    coord.Set_LonLat_Internos(lon, lat);
    // The record has no mark for a missing altitude: it is written as 0 and so comes back as 0,
    // not as -9999.
    coord.altura = v >= 3 ? static_cast<float>(altitud) : 0.0f;
    TPuntoCoord::Cambia_Datum(coord, s.datum, -1);
    Set_Direccion(direccion);
    Set_Velocidad_Pasos(velocidad & 15);
    // Version 1 has no flag byte, so the mark the waypoint already had is kept.
    if (v >= 2) atributos = (flag & 1) ? atributos | bitMarca : atributos & ~bitMarca;
    // The 16 bits are the compact decimal itself, not a number of metres: 0x11F4 is a radius of
    // 50.
    if (v >= 4) radio_proximidad = static_cast<Decimal16>(proximidad);
    // A text the record lacks also clears an old one, which includes TEXTO_ICONO2, never read
    // here. Pairs that are both empty are skipped to spare a rebuild of the block.
    for (int i = 0; i < 5; ++i)
        if (!t[i].IsEmpty() || !GetSubString(i).IsEmpty()) SetSubString(i, t[i].c_str());
    icono = nullptr;
    atributos &= ~bitIconoFallido;
    return true;
}

bool TBaliza::GravaStream(TFicheroStreamElementoGPS& s) {
    if (s.tipo != kStreamBinario || !s.fichero) return false;
    TFicheroKVX& f = *s.fichero;
    const int v = s.version;
    const int global = GetCodepageGlobal();
    const int destino = v >= 5 ? 65001 : 1252;
    // Converts from the global code page to that of the version, matching what the reader sets for
    // the file.
    auto texto = [&](int i) {
        DString r(GetSubString(i).c_str());
        if (global != destino && !r.IsEmpty()) r.SetCodepage(global, destino);
        return r;
    };
    TPuntoCoord w = coord;
    TPuntoCoord::Cambia_Datum(w, -1, s.datum);
    f << w.lon << w.lat << texto(TEXTO_NOMBRE) << texto(TEXTO_DESCRIPCION) << static_cast<unsigned char>(Direccion())
      << static_cast<unsigned char>(Velocidad_Pasos());
    if (v >= 2) f << static_cast<unsigned char>((atributos & bitMarca) ? 1 : 0);
    if (v >= 3) {
        // Whole metres in 16 bits: none and anything below sea level become 0.
        const float a = coord.altura;
        // Rounds to the nearest metre and caps at the 16-bit limit: 350.6 gives 351 and 70000
        // gives 65535. NaN and infinity are caught first, as they cannot be rounded to an integer.
        const uint16_t metros = !std::isfinite(a) || a <= 0 ? 0
                                : a >= 65535.0f             ? 65535
                                                            : static_cast<uint16_t>(std::lround(a));
        const bool con_adjuntos = contenedor != nullptr;
        f << metros << texto(TEXTO_SIMBOLO) << static_cast<unsigned char>(con_adjuntos ? 1 : 0);
        // The container goes straight after its flag byte and before the radius, where the reader
        // expects it.
        if (con_adjuntos && !contenedor->GravaStream(s)) return false;
    }
    if (v >= 4) f << static_cast<uint16_t>(radio_proximidad);
    if (v >= 7) f << texto(TEXTO_LINK);
    return !f.Error_Escritura();
}

bool TBalizas::Lee_BWPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    nombre = fichero;
    error = "";
    TLectorBinarioElementos lector;
    uint32_t cuenta = 0;
    if (!lector.Abre(fichero, error) || !lector.Lee_Cabecera(this, error, cuenta)) return false;
    // The count only reserves room: never more than the stream's bytes could hold.
    const int64_t cabe = lector.Tamano_Fichero() / 12 + 1;
    // Takes the smaller of the count plus one and what the size allows. A 1200-byte file claiming
    // four million waypoints reserves 101 places; the extra one is for the waypoint that the loop
    // adds before it finds the end.
    const int64_t reserva = static_cast<int64_t>(cuenta) + 1 < cabe ? static_cast<int64_t>(cuenta) + 1 : cabe;
    balizas.Reserva(static_cast<int>(reserva));
    if (monitor) monitor->SetNpasos(static_cast<int>(cuenta));
    for (;;) {
        auto* b = new TBaliza(this);
        Anyade_Baliza(b, -1, false);
        // Ends the loop both at the normal end and on a failure; only the text in error tells them
        // apart. The header's count does not limit the loop.
        if (!lector.Lee_Elemento(*b, error)) break;
        if (monitor && !monitor->Incre(1)) {
            error = "Stop";
            // This waypoint was read: an empty one takes its place for the removal below.
            Anyade_Baliza(new TBaliza(this), -1, false);
            break;
        }
    }
    // Each waypoint joins the list before it is read, so the last one is always the one left
    // unfilled.
    balizas.Elimina(balizas.Num_Elem() - 1);
    if (Flag(bSoloLectura))
        for (int i = 0; i < balizas.Num_Elem(); ++i)
            if (balizas.Hay_Elem(i)) {
                balizas[i].Set_Flag(bSoloLectura, true);
                balizas[i].Set_Flag(bBaliza80, true);
            }
    // Has to follow the removal, or the unfilled waypoint would still be in the list.
    Recalcula_Rectangulo();
    TeGuarde();
    // On an error or a stop the result is false, but the waypoints already read stay in the list.
    return error.IsEmpty();
}

bool TBalizas::Graba_BWPT(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    TEscritorBinarioElementos w(f);
    // This count includes empty places that the loop skips; Lee_BWPT uses it only for reserving
    // room and for progress.
    bool ok = w.Escribe_Cabecera(static_cast<uint32_t>(balizas.Num_Elem()));
    if (monitor) monitor->SetNpasos(balizas.Num_Elem());
    for (int i = 0; ok && i < balizas.Num_Elem(); ++i) {
        if (!balizas.Hay_Elem(i)) continue;
        ok = w.Escribe_Elemento(balizas[i], error);
        if (ok && monitor && !monitor->Incre(1)) {
            error = "Stop";
            ok = false;
        }
    }
    ok = ok && w.Cierra();
    if (!ok && error.IsEmpty()) error = "Error writing BWPT file";
    // CierraEx stands first in the condition so that the file is closed after a failure too, and
    // it is told whether the writing succeeded. The list takes the new name only after this.
    if (!f.CierraEx(ok, &error) || !ok) return false;
    nombre = fichero;
    TeGuarde();
    return true;
}
