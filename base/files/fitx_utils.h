// TFitxUtils: the file-system operations the whole system uses on TStringNomFitx names (existence
// tests that also see members of archives and containers, deletion, renaming, copying with
// progress, folders, free space, extraction of container members), the temporary-file register
// and the memory-limit tests made before loading maps.
#pragma once
#include <cstdint>
#include <mutex>

#include "base/containers/vector_templates.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"

class TMonitorProc;

// One pass over the directory of an archive: files in sorted order, then folders.
class TListadoArchivo {
  public:
    virtual ~TListadoArchivo() = default;
    // The next entry: its path inside the archive (either separator) and whether it is a folder;
    // false at the end.
    virtual bool Siguiente(DString& entrada, bool& es_carpeta) = 0;
};

// The archive reader (zip, apk, kmz) plugs in here; until one is installed, members of archives
// are neither seen nor listed.
class TListadorArchivos {
  public:
    virtual ~TListadorArchivos() = default;
    // The member named "pack.zip!\dir\a.png" is in the archive's directory.
    virtual bool Existe_En_Zip(const TStringNomFitx& nombre) = 0;
    // Appends the entry names of the archive; false when it cannot be read.
    virtual bool Lista_Zip(const TStringNomFitx& archivo, Vector<DString>& lista) = 0;
    // A new listing of the archive's directory (the caller deletes it); null when it cannot be read.
    virtual TListadoArchivo* Abre_Listado(const TStringNomFitx& archivo) = 0;
};

// The files made by Crea_Nombre_Temporal and Registra_Temporal, deleted when the engine ends (and
// by the register's destructor).
class TRegistroTemporales {
  public:
    TRegistroTemporales() = default;
    ~TRegistroTemporales();
    TRegistroTemporales(const TRegistroTemporales&) = delete;
    TRegistroTemporales& operator=(const TRegistroTemporales&) = delete;

    int Num_Elem() const;
    bool Contiene(const TStringNomFitx& nombre) const;

  private:
    friend class TFitxUtils;
    mutable std::recursive_mutex lock_;
    Vector<TStringNomFitx> nombres_;
};

// A memory limit for maps: a limit in bytes (0: none) and an optional callback adding the bytes
// that a load of the size needs beyond it (memory already in use, for example).
struct TLimiteMemoria {
    int64_t limite = 0;
    int64_t (*extra)(void* contexto, int64_t tamano) = nullptr;
    void* contexto = nullptr;
};

class TFitxUtils {
  public:
    // ---- existence and attributes -------------------------------------------------------------
    // A plain file, a member of an archive or a member of a multi-file container.
    static bool Verifica_Existencia_Archivo(const TStringNomFitx& nombre);
    // The attributes can be read and are not a folder's.
    static bool Existe_Fichero(const TStringNomFitx& nombre);
    // A container hook is installed and the container part exists as a file.
    static bool Existe_Contenedor(const TStringNomFitx& nombre);
    static bool Verifica_Existencia_Carpeta(const TStringNomFitx& nombre, bool propia);
    static bool Es_Solo_Lectura(const TStringNomFitx& nombre);
    // The container part has the extension zip, apk or kmz.
    static bool Es_Miembro_Zip(const TStringNomFitx& nombre);

    // ---- changes --------------------------------------------------------------------------------
    static bool Delete_File(const TStringNomFitx& nombre);
    // Moves without replacing an existing target.
    static bool Move_File(const TStringNomFitx& de, const TStringNomFitx& a);
    static bool Rename_File(const TStringNomFitx& de, const TStringNomFitx& a) { return Move_File(de, a); }
    static bool Copia_File(const TStringNomFitx& de, const TStringNomFitx& a, bool falla_si_existe);
    // Empty folders only.
    static bool Borra_Carpeta(const TStringNomFitx& nombre);
    // Creates the folder (with es_fichero, the name's folder) and its missing parents; a missing
    // top-level folder is never made. True when the folder exists afterwards.
    static bool Crea_Directorio(const TStringNomFitx& nombre, bool es_fichero);
    // The 32-bit size; 0 when the file cannot be opened.
    static uint32_t Tamanyo_Archivo(const TStringNomFitx& nombre);

    // ---- free space -----------------------------------------------------------------------------
    // Kilobytes free for this program on the volume that holds the name.
    static bool Espacio_Libre_KB(const TStringNomFitx& nombre, uint64_t& kb);
    static bool Hay_Espacio_KB(const TStringNomFitx& nombre, uint64_t kb);

    // ---- copies ---------------------------------------------------------------------------------
    // Copies with progress. An existing target without sobreescribe is left alone (true). The
    // target is written safely: a failed or cancelled copy leaves the old target as it was.
    static bool Copy_File(const TStringNomFitx& de, const TStringNomFitx& a, DString* error,
                          bool sobreescribe, TMonitorProc* monitor = nullptr);
    // True at once when the target exists with the source's size; otherwise Copy_File.
    static bool Copia_Si_Distinto(const TStringNomFitx& de, const TStringNomFitx& a);
    // Copies every member of a multi-file container into plain files in the destination folder.
    static bool SplitFile(const TStringNomFitx& contenedor, const TStringNomFitx& destino, bool sobreescribe,
                          DString* error, TMonitorProc* monitor = nullptr);
    // Makes a member of a multi-file container a plain file (beside the container, or in
    // carpeta\_split<container>) and puts its name in place of the member's.
    static bool Extrae_Miembro(TStringNomFitx& nombre, const char* carpeta = nullptr);
    // Removes the extraction folders that Extrae_Miembro made in the folder.
    static bool Borra_Carpetas_Split(const TStringNomFitx& carpeta);
    // Appends the names in a folder (or the entries of a zip archive named as the folder).
    static bool Lista_Archivos_Carpeta(const TStringNomFitx& carpeta, Vector<DString>& lista);

    // ---- temporary files ------------------------------------------------------------------------
    // A new temporary file in the temporary folder: "TEMP", the counter, six unpredictable
    // characters, "." and the extension. The file is created (empty, exclusively) and recorded.
    static bool Crea_Nombre_Temporal(TRegistroTemporales& registro, TStringNomFitx& nombre,
                                     const char* extension);
    // The file name (with extension) of the given file, in the temporary folder, recorded.
    static void Registra_Temporal(TRegistroTemporales& registro, TStringNomFitx& nombre,
                                  const TStringNomFitx& fitx);
    static void Borra_Temporal(TRegistroTemporales& registro, const TStringNomFitx& nombre);
    static bool Renombra_Temporal(TRegistroTemporales& registro, const TStringNomFitx& nombre,
                                  const TStringNomFitx& nuevo);
    // Deletes every recorded file, the last first, and empties the register.
    static void Borra_Temporales(TRegistroTemporales& registro);
    // The engine's register; null outside Inicia_Globales and Libera_Globales.
    static TRegistroTemporales* Temporales();
    // The temporary folder: the setting "Temporal" of "Directorios", else the temp folder of the
    // application data.
    static DString Carpeta_Temporal();

    // ---- memory ---------------------------------------------------------------------------------
    static uint32_t Memoria_Virtual_Libre();
    static bool Cabe_Mapa_En_Memoria(const TLimiteMemoria& limite, int64_t tamano);
    static bool Cabe_En_Memoria(const TLimiteMemoria& limite, int64_t tamano);

    // ---- archives and globals -------------------------------------------------------------------
    static void SetListadorArchivos(TListadorArchivos* listador);
    static TListadorArchivos* GetListadorArchivos();
    // Creates the engine's temporary register; the counter is read again from the settings on use.
    static void Inicia_Globales();
    // Deletes the recorded temporary files and the register.
    static void Libera_Globales();
};
