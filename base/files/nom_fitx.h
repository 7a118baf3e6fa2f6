// TStringNomFitx: the system's file-name value, a DString holding a path, with the operations that
// take names apart, rebuild them, place files in the well-known folders and ask the file system
// about them.
//
// Separators: names come from device-era data files with '\' and from the host with '/'; every
// operation here accepts either. A separator inserted behind a device-style folder (one with '\'
// and no '/') is '\'; behind every other folder, and so in every name the program builds from
// host folders, it is '/'. Comparisons of names are case-blind and treat the two separators as
// equal.
//
// Members of archives and containers: "\maps\pack.zip!\dir\a.png" (or with '/') names the member
// dir\a.png of pack.zip; without '!', "\skins\day.cskin\page.xml" may name the member page.xml of
// the container file \skins\day.cskin (the typed file decides whether such a container exists).
#pragma once
#include <cstdint>
#include <string>

#include "base/strings/dstring.h"

class TMonitorProc;
class TTemps;

// What the digest operations do with the file.
enum FileCheckAction {
    FileCheck_Genera = 0,    // digest of the byte range
    FileCheck_Anyade = 1,    // digest of the range, appended to the file
    FileCheck_Verifica = 2,  // digest of the range less the stored digest, compared with it
};

inline bool Es_Separador_Nombre(char c) {
    return c == '\\' || c == '/';
}
// The separator of the names the program builds.
constexpr char kSeparadorNombre = '/';

class TStringNomFitx {
  public:
    TStringNomFitx(const char* texto = nullptr) : nom_(texto) {}
    TStringNomFitx(const DString& texto) : nom_(texto) {}
    // The flag is kept for callers that pass it; it has no effect.
    TStringNomFitx(bool, const char* texto) : nom_(texto) {}
    TStringNomFitx(const TStringNomFitx&) = default;
    TStringNomFitx(TStringNomFitx&&) noexcept = default;
    TStringNomFitx& operator=(const TStringNomFitx&) = default;
    TStringNomFitx& operator=(TStringNomFitx&&) noexcept = default;
    ~TStringNomFitx() = default;

    // ---- the whole name -------------------------------------------------------------------------
    const char* nom_total() const { return nom_.c_str(); }
    const DString& d_str() const { return nom_; }
    void Set_nom_total(const char* texto) { nom_ = texto; }
    void Set_nom_total(const DString& texto) { nom_ = texto; }
    // Empties the name, keeping the buffer.
    void Vacia() { nom_ = ""; }
    bool IsEmpty() const { return nom_.IsEmpty(); }
    // The name as the host file layer takes it: UTF-8 whatever the name's code page.
    std::string Nombre_Sistema() const;

    // ---- parts of a name ------------------------------------------------------------------------
    // The text before the last separator; "" when there is none.
    DString npath() const;
    // npath with a separator behind (none when npath is empty).
    TStringNomFitx Obten_Carpeta() const;
    // Points into the name just behind the last separator; the whole name when there is none.
    const char* nom_fitx_ext() const;
    // The file name without its extension; a leading dot starts no extension (".profile").
    DString nom_fitx_sinext() const;
    // The text behind the last '.' of the file name; "" without a dot.
    const char* extension() const;
    // The extension of the last folder component (\maps\pack.zip\tile.png gives zip).
    DString extension_intermedia() const;
    // For an internet address: the extension of the last component before the first '?'.
    DString ExtensionInet() const;
    bool es_extension(const char* ext) const;
    bool es_extension_intermedia(const char* ext) const;
    // The container part: the text before the first '!', else npath.
    DString MainFile() const;
    // The member part: behind the first separator after the first '!', else nom_fitx_ext.
    const char* SubFile() const;
    void Separa_Path_Fitx(DString& carpeta, DString& nombre) const;
    // Cuts the name at its first blank outside double quotes; the parameters get the rest.
    void Separa_Parametros(DString& parametros);

    // ---- changing a name ------------------------------------------------------------------------
    // Folder, a separator unless the folder is empty or ends in one, and the file name.
    void Set_Path_y_Fitx(const char* carpeta, const char* fitx);
    void Set_Path(const char* carpeta);
    void Set_nom_fitx_ext(const char* fitx);
    void Set_nom_fitx_sinext(const char* base);
    // Appends the text to the base name, keeping folder and extension.
    void StrcatNom(const char* texto);
    // Replaces the extension; "gpx" and ".gpx" give the same, "" only removes it.
    void Cambia_Ext(const char* ext);
    void Elimina_Ultima_Extension();
    void Anyade_Ext_sinohay(const char* ext);
    // Prefixes the folder when the name has no separator.
    void Anyade_dir_sinotiene(const char* carpeta);
    // Every '/' becomes '\'.
    void Arregla_dir_carac();
    void Set_dir_carac_win() { Arregla_dir_carac(); }
    // Every '\' becomes '/'.
    void Set_dir_carac_linux();
    // Changes folder like a shell: ".." goes up, "." stays, an absolute folder replaces the
    // folder. With es_fichero the file name is kept; otherwise the whole name is the folder.
    TStringNomFitx& cd(const char* carpeta, bool es_fichero);

    // ---- absolute and relative names ------------------------------------------------------------
    bool Path_Absoluto() const;
    // A drive root (C: or C:\) or the root folder alone.
    bool es_dir_raiz() const;
    // This name is a folder: true when the other name lies inside it; len is this name's length
    // without a trailing separator.
    bool Es_Archivo_Hijo(const char* otro, int& len) const;
    // Makes the name relative to the base folder when it lies inside it.
    bool Resta_Path(const char* base);
    // With both names absolute, makes this name relative to the base file's folder where the
    // folders agree (case-sensitively).
    void Quita_Path_ifposible(const TStringNomFitx& base);
    // Resolves a relative name against the folder of another file.
    void Set_Path_del_Fitx(const TStringNomFitx& otro);

    // ---- drives and volumes ---------------------------------------------------------------------
    DString Obten_Unidad() const;
    char Obten_Unidad_c() const;
    // The first folder component of a name that begins with a separator.
    DString Obten_Unidad_Typo() const;
    DString Obten_Unidad_Formateada() const;
    void Set_Path_Volume(DString volumen);

    // ---- well-known folders ---------------------------------------------------------------------
    // The program folder becomes the folder of the given file name (tests move it this way); the
    // platform's program folder follows, so that every part of the program agrees.
    static void Set_this_Path_Exe(const char* fitx);
    static void Set_this_Path_de_AppData(const char* carpeta);
    static void Set_this_Path_Main_App(const char* carpeta);
    static void Set_this_Path_MyDocuments(const char* carpeta);
    static DString Ret_Path_Exe();
    static DString Ret_Path_AppData();
    static bool GetMyDocsPath(DString& carpeta, DString& palabra);
    static void DeleteGlobals();
    // The folder of the running program.
    static bool Obten_Path_Modulo(DString& carpeta);

    bool Set_Path_Exe();
    bool Set_Path_ExeF();
    bool Set_Path_AppData();
    void Set_Path_Exe_o_AppData() { Set_Path_AppData(); }
    // The file in the temp sub-folder of the application-data folder (not created here).
    void Set_Path_Temp();
    // The file in the My Documents folder when one is set, else with the application data.
    void Set_Path_Docs();
    // The main-application folder to and from the macro "$(QuorvGPSApp)".
    void CodificaNomFitx();
    void DescodificaNomFitx();
    // The My Documents folder to and from the word "Docs".
    bool ReducePathMyDocs(bool = false);
    bool ExpandePathMyDocs(bool = false);

    // ---- comparison and file system -------------------------------------------------------------
    bool operator==(const TStringNomFitx& o) const;
    bool operator!=(const TStringNomFitx& o) const { return !(*this == o); }
    bool operator<(const TStringNomFitx& o) const;
    // Without exacto, a trailing separator makes no difference.
    bool Igual_A(const TStringNomFitx& o, bool exacto) const;

    // True when the folder of the name (propia) or the name itself is an existing folder.
    bool Verifica_Existencia_Carpeta(bool propia) const;
    void Quita_Solo_Lectura() const;
    // The file's last-write time in calendar fields, to the whole second, without zone conversion.
    bool Obten_Fecha(TTemps& t) const;
    // Total bytes of every file below the folder.
    static uint64_t Tamanyo_Directorio(const char* carpeta);

    // CRC-32 (the zlib one) of the bytes [inicio, fin) of the file; fin < 0 means the file size.
    // The monitor shows the pass and its cancellation ends it as a failure.
    bool FileCrc32(uint32_t& crc, FileCheckAction accion = FileCheck_Genera, TMonitorProc* monitor = nullptr,
                   int64_t inicio = 0, int64_t fin = -1) const;
    // MD5 of the prefix text and the bytes [inicio, fin); the digest gets the 16 raw bytes and a 0.
    bool FileMd5(DString& digest, const DString& prefijo, FileCheckAction accion = FileCheck_Genera,
                 int64_t inicio = 0, int64_t fin = -1) const;

  private:
    DString nom_;
};

// Wildcard match of a file name: base names and extensions are matched apart; "*.*" matches every
// name, "*" only names without extension; a '*' never spans folders.
bool Verifica_Pertenencia_Windcards(const DString& patron, const DString& nombre);
bool Compara_Segmento_Windcard(const char* patron, const char* texto);

// The archives whose members open as files: "zip", "apk" and "kmz" (without regard to case).
bool Es_Extension_Zip(const char* extension);
bool Es_Nombre_Zip(const TStringNomFitx& archivo);
