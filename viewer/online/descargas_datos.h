// The data download lists: the maker's data server lists packs of maps, speed-camera files and other
// data files; the user picks one with the host's choice dialog (pending code 49) and every file of
// the pack goes into its local folder, after which the map catalogue is scanned again. Both
// downloads run as slow operations. The readers of the server's answers are pure, for the fuzz
// target and the tests.
#pragma once
#include <cstdint>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TMonitorProc;
class TVisorOnline;
struct TDialogoPendiente;
struct TRespuestaDialogo;

constexpr const char* kInicioZelnorData = "START=QuorvGPS ZelnorData";
constexpr const char* kFinZelnorData = "END=QuorvGPS ZelnorData";
// The pending-dialog code of the pack choice.
constexpr int kDialogoListaDatos = 49;
// The most a list or pack answer may hold.
constexpr int64_t kMaxRespuestaDatos = 4 * 1024 * 1024;

// The non-empty lines of an answer (line feed or carriage return between them).
void Lineas_Respuesta(const DString& texto, Vector<DString>& lineas);
// The records between the start and end markers: 0, or the error number for an answer of two lines
// or fewer (corto) or without its markers (sin_marcas).
int Registros_Datos(const DString& texto, Vector<DString>& registros, int corto, int sin_marcas);
// A size in bytes as the list shows it: "16384 bytes", "19 Mb".
DString Texto_Tamanyo(int64_t bytes);
// What the choice shows of a list record: its name, and its size when it gives one.
DString Texto_Paquete(const DString& registro);
// The pack key of the chosen line of a list answer (line index + 1); false when the line does not
// begin with its own position number and a key.
bool Clave_Paquete(const DString& lista, int indice, DString& clave);
// The language text of a list error (Menu line 262 with the number).
DString Texto_Error_Datos(int numero);

// The local folders of the three kinds of remote path.
struct TCarpetasDatos {
    DString mapas;    // "/documents/Maps/": the first map folder
    DString radares;  // "/documents/Radars/": the speed-camera folder
    DString datos;    // "/documents/Data/": the first data folder
    // The folders of the settings.
    static TCarpetasDatos Actuales();
};

// One file of a pack: its address and where it goes.
struct TFicheroPaquete {
    DString url;
    TStringNomFitx destino;
};
enum TLecturaPaquete : int {
    PAQUETE_OK = 0,
    PAQUETE_CAMPOS,   // fewer than four fields
    PAQUETE_RUTA,     // a remote path of no known kind: skipped
    PAQUETE_INSEGURO  // a folder or name that would leave its folder: refused
};
// Reads a pack record (number, remote path, address, local name, at "=" or "|") into the file it
// names. The sub-folder after the path's prefix and the name stay inside the chosen folder: "..",
// an absolute path, a drive or control characters are refused, and so is a separator in the name.
TLecturaPaquete Lee_Fichero_Paquete(const DString& registro, const TCarpetasDatos& carpetas,
                                    TFicheroPaquete& f, DString& motivo);

// The request of the list (tipo "LISTA") or of a pack (its key): false with the reason when the
// data server is not set.
bool URL_Datos(const DString& tipo, DString& url, DString* error);

// The slow bodies: the list answer into 'respuesta'; every file of a pack.
bool Descarga_Lista_Datos(DString& respuesta, DString& error, TMonitorProc* monitor);
bool Descarga_Ficheros_Paquete(const DString& clave, DString& error, TMonitorProc* monitor);

class TDescargasDatos {
  public:
    // Registers the answer of the choice with the viewer's host callbacks.
    explicit TDescargasDatos(TVisorOnline& visor);
    ~TDescargasDatos();
    TDescargasDatos(const TDescargasDatos&) = delete;
    TDescargasDatos& operator=(const TDescargasDatos&) = delete;

    // The data download list command.
    bool Lista_Descargas();
    // The answer to the choice, with the list answer the choice was made from.
    void Elige_Lista_Datos(int indice, const DString& lista);
    bool Descarga_Paquete_Datos(const DString& clave);

  private:
    static void Continua(void* contexto, const TDialogoPendiente& p, const TRespuestaDialogo& r);
    TVisorOnline& visor_;
};
