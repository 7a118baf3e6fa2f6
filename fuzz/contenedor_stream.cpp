// The attachment container's outside bytes: binary element streams of any version, text streams,
// attachment lines of the track, flight-log and waypoint formats, and GPX extension elements read
// from a file and loaded back later. The first byte chooses the form and, for binary streams, the
// version. Lines written back read back to the same attachments.
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "elements/model/fichero_stream_elemento.h"
#include "fuzz/fuzz_comun.h"
#include "settings/fields/campos.h"

namespace {

// A data file that the attachments belong to.
class TFicheroDatos : public TElementoGPS {
  public:
    TFicheroDatos() : TElementoGPS(3, nullptr) {}
    bool IsFile() const override { return true; }
};

void Comprueba_Lineas(TContenedor& k, TElementoGPS* punto) {
    DString trk;
    k.Escribe_Lineas_TRK(trk, false, TStringNomFitx(""));
    TContenedor r(punto);
    const char* p = trk.c_str();
    while (*p) {
        const char* fin = p;
        while (*fin && *fin != '\n') ++fin;
        std::string linea(p, static_cast<size_t>(fin - p));
        r.Lee_Linea_L(linea.c_str());
        p = *fin ? fin + 1 : fin;
    }
    // Every attachment with a name comes back; descriptions and kinds with it.
    int con_nombre = 0;
    for (int i = 0; i < k.adjuntos.Num_Elem(); ++i) {
        DString n(k.adjuntos.Elem(i)->nombre.nom_total());
        n.Saca_Espacios_AntesDespues();
        // File names are written as they are: a comma or a line end in one cannot travel in a line.
        const CDString c(n.c_str());
        if (!n.IsEmpty() && c.strchrs(0, ",\r\n") < 0 && n == k.adjuntos.Elem(i)->nombre.nom_total())
            ++con_nombre;
    }
    if (r.adjuntos.Num_Elem() < con_nombre) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Inicia();
    if (size < 1) return 0;
    const int modo = data[0] & 3;
    const int version = data[0] >> 4;
    const char* resto = reinterpret_cast<const char*>(data + 1);
    const int n = static_cast<int>(size - 1);
    TFicheroDatos fichero;
    fichero.nombre.Set_nom_total(fuzz::Ruta("datos.gpx").c_str());
    TElementoGPS punto(2, &fichero);
    TContenedor k(&punto);

    if (modo == 0 || modo == 1) {
        TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, resto, n);
        TFicheroStreamElementoGPS s(f);
        s.tipo = modo == 0 ? kStreamBinario : kStreamTexto;
        s.version = version;
        k.LeeStream(s);
        (void)k.Texto_Extensiones();
        (void)k.MemoriaUsada();
    } else if (modo == 2) {
        std::string texto(resto, static_cast<size_t>(n));
        size_t ini = 0;
        while (ini <= texto.size()) {
            size_t fin = texto.find('\n', ini);
            if (fin == std::string::npos) fin = texto.size();
            const std::string linea = texto.substr(ini, fin - ini);
            if (!k.Lee_Linea_L(linea.c_str())) k.Lee_Linea_Texto(linea.c_str());
            ini = fin + 1;
        }
    } else {
        // Extension elements from a file on storage, read one after another, then loaded back.
        const std::string gpx = fuzz::Escribe("datos.gpx", data + 1, size - 1);
        TFicheroKVX f;
        if (f.Abre(gpx.c_str(), ABRE_LECTURA | ABRE_BINARIO)) {
            DString error, icono;
            for (int i = 0; i < 8 && !f.eof(); ++i)
                if (!k.Lee_Extension_GPX(f, error, icono)) break;
            f.Cierra();
        }
        const TEnumCampo campo = Registra_Campo("EXT/a/b/ALL", "fuzz", 32, -1);
        TValCampo v;
        k.Valor_Extension(campo, v, nullptr);
    }
    for (int i = 0; i < k.adjuntos.Num_Elem(); ++i) (void)k.adjuntos.Elem(i)->Tipo_Por_Extension();
    Comprueba_Lineas(k, &punto);
    (void)k.Busca_Imagen();
    (void)k.Adjunto_Unico();
    return 0;
}
