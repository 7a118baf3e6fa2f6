/*
 * Finds plug-in libraries in the program folder, binds their exported functions by name and sends
 * files to them by the extensions they declare. Carga_PlugIns builds the list, with Carga
 * checking, initialising and reading the types of one library at a time; the Busca methods then
 * turn a file name into a position in that list. Reading, saving and GPS calls go through the
 * bound pointers, and small host records carry texts and progress back from the plug-in. Positions
 * and plug-in pointers hold until Libera_PlugIns, which also runs at the start of each load.
 */
#include "maps/plugins/lista_plugins.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/files/nom_fitx.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "graphics/bitmaps/dib_ig.h"
#include "graphics/pictures/servicios_imagen.h"
#include "platform/files.h"
#include "platform/libreria.h"
#include "settings/config/config.h"

namespace {

// Not owned: whoever calls Set_ListaPlugIns keeps the list alive. Null until then.
TListaMapasPlugIn* g_lista = nullptr;

// The plug-in calls this to hand back a text. A second call replaces the first text rather than
// adding to it, and a null text leaves the destination empty.
void Recibe_Texto(TCallbackTexto* r, const char* texto) {
    if (!r || !r->destino) return;
    *static_cast<DString*>(r->destino) = texto ? texto : "";
}

int32_t Monitor_Start(TMonitorProcessPlugInPriv* m, int32_t total) {
    auto* mon = m ? static_cast<TMonitorProc*>(m->monitor) : nullptr;
    if (mon) mon->Start(total);
    return 1;
}
// Without a monitor the answer is 1, the same as when Incre gives true, so a call made with no
// progress display runs on like one whose monitor agrees.
int32_t Monitor_Incre(TMonitorProcessPlugInPriv* m, int32_t pasos) {
    auto* mon = m ? static_cast<TMonitorProc*>(m->monitor) : nullptr;
    return mon ? (mon->Incre(pasos) ? 1 : 0) : 1;
}
int32_t Monitor_Nada(TMonitorProcessPlugInPriv*) { return 0; }
// Without a monitor nobody can ask for a stop, so the answer is 0.
int32_t Monitor_HayStop(TMonitorProcessPlugInPriv* m) {
    auto* mon = m ? static_cast<TMonitorProc*>(m->monitor) : nullptr;
    return mon && mon->HayStop() ? 1 : 0;
}
// The entries are matched to the table's fields by position, so their order must follow the
// declaration. The table is static because the monitor records keep a pointer to it.
const TFuncionesMonitorPlugIn kFuncionesMonitor = {Monitor_Start, Monitor_Incre, Monitor_Nada, Monitor_HayStop};

void Pon_Error(DString* error, const char* texto) {
    if (error) *error = texto;
}

// A null file name or an empty declared extension matches nothing, so a type declared without an
// extension does not take files that have none.
bool Es_Extension(const char* fichero, const DString& ext) {
    return fichero && !ext.IsEmpty() && TStringNomFitx(fichero).es_extension(ext.c_str());
}

bool Tiene_Extension(const std::vector<TTipotFitxPlugIn>& tipos, const char* fichero) {
    for (const auto& t : tipos)
        if (Es_Extension(fichero, t.extension)) return true;
    return false;
}

// The pointer type comes from the destination, and nothing compares it with the real signature of
// the exported function: the declared type must be right. Callers test the destination for null to
// learn that a name is not exported.
template <typename F>
void Liga(void* modulo, const char* nombre, F& destino) {
    destino = reinterpret_cast<F>(plat::Libreria_Funcion(modulo, nombre));
}

// Appends the qualifying types of one list to the filter and the kinds.
template <typename Q>
void Filtro(const std::vector<TTipotFitxPlugIn>& lista, std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro,
            Q cumple, const DString& carpeta) {
    for (const auto& t : lista) {
        if (!cumple(t)) continue;
        if (!filtro.IsEmpty()) filtro += "|";
        // A type described as "Grid" with extension "abc" adds "Grid (*.abc)|*.abc". The separator
        // above goes in front of an entry when the filter already holds text, so entries from
        // several plug-ins join into one string.
        filtro << t.descripcion << " (*." << t.extension << ")|*." << t.extension;
        TTipoDialogoPlugIn k;
        k.descripcion = t.descripcion;
        k.extension = t.extension;
        k.carpeta = carpeta;
        tipos.push_back(k);
    }
}

// A description that begins with '$' marks a type that the map and raster filters leave out of the
// dialogs; its extension is still found by the searches.
bool Es_Oculto(const TTipotFitxPlugIn& t) { return t.descripcion.c_str()[0] == '$'; }

}  // namespace

void* LoadLibrary_Char(const char* ruta) { return plat::Libreria_Carga(ruta); }

namespace {
std::atomic<FuncionShellPlugIns> g_shell{nullptr};
}

void Set_Shell_PlugIns(FuncionShellPlugIns f) { g_shell = f; }

bool Hay_Shell_PlugIns() {
    // Copied once, so that the test and the call use the same function. With none set the answer
    // is false.
    const FuncionShellPlugIns f = g_shell;
    return f && f();
}

// The record points at this object's own texto, so the object must stay at its address for as long
// as the plug-in may use the record.
TCallbackTextoHost::TCallbackTextoHost() {
    registro.funcion = Recibe_Texto;
    registro.destino = &texto;
    registro.almacen = nullptr;
}

// The monitor may be null: the functions of the table allow for that. The monitor is borrowed and
// must outlive the plug-in call.
TMonitorProcessPlugInHost::TMonitorProcessPlugInHost(TMonitorProc* monitor) {
    registro.tabla = &kFuncionesMonitor;
    registro.monitor = monitor;
    registro.monitor2 = monitor;
}

TListaMapasPlugIn* ListaPlugIns() { return g_lista; }
void Set_ListaPlugIns(TListaMapasPlugIn* lista) { g_lista = lista; }

// ---- one plug-in ------------------------------------------------------------------------------------

DString TFormatMapaPlugIn::Texto_Plugin(const char* texto) const {
    DString t(texto ? texto : "");
    // codepage is the one the library reported in Carga, so a text converted before that point
    // would still use the member's initial value.
    t.ChangeCodepage(codepage);
    return t;
}

// Splits the declaration at '|' and reads it in groups of three: code, description, extension. The
// code holds two values: "1002|Grid|abc" gives category 1002 % 1000 = 2 and, as 1002 / 1000 = 1, a
// type that can be written; "2|Grid|abc" gives the same category for reading alone.
void TFormatMapaPlugIn::Lee_Tipos(const char* declaracion) {
    std::vector<std::string> campos;
    std::string actual;
    for (const char* p = declaracion; *p; ++p) {
        if (*p == '|') {
            campos.push_back(actual);
            actual.clear();
        } else {
            actual += *p;
        }
    }
    // The last field needs no closing '|'. An empty last field is dropped, so "2|Grid|" yields two
    // fields and declares nothing.
    if (!actual.empty()) campos.push_back(actual);
    if (campos.size() < 3) return;
    // An incomplete group at the end is ignored: with 7 fields the loop takes those at 0 and 3 and
    // stops at 6, because 6 + 2 is not below 7.
    for (size_t i = 0; i + 2 < campos.size(); i += 3) {
        int codigo = std::atoi(campos[i].c_str());
        TTipotFitxPlugIn t;
        t.categoria = codigo % 1000;
        t.escritura = codigo / 1000 == 1;
        t.descripcion = campos[i + 1].c_str();
        t.extension = campos[i + 2].c_str();
        std::vector<TTipotFitxPlugIn>* lista = nullptr;
        switch (t.categoria) {
            case QUORV_TIPO_MAPA: lista = &mapas; break;
            case QUORV_TIPO_RASTER: lista = &raster; break;
            case QUORV_TIPO_DEM: lista = &dem; break;
            case QUORV_TIPO_RASTER_DEM: lista = &raster_dem; break;
            case QUORV_TIPO_VECTORIAL: lista = &vectorial; break;
            case QUORV_TIPO_CELDAS: lista = &celdas; break;
            case QUORV_TIPO_TRACK: lista = &tracks; break;
            case QUORV_TIPO_WPTS: lista = &wpts; break;
            case QUORV_TIPO_GPS: lista = &gps; break;
            // An unknown category leaves the list null, and the type is skipped without failing
            // the plug-in.
            default: break;
        }
        if (lista) lista->push_back(t);
    }
}

// Binds and starts one library, stopping at the first requirement that fails with its text in
// error. The order matters: version, code page, temporary folder, Init, settings, file types, and
// then the functions those types call for.
bool TFormatMapaPlugIn::Carga(const char* path, DString& error) {
    ruta = path ? path : "";
    nombre = TStringNomFitx(ruta).nom_fitx_ext();
    // Code that others could have replaced is not run.
    if (!plat::Libreria_Fiable(ruta.c_str())) {
        error = "Error in LoadLibrary ";
        error << plat::Libreria_Error() << " " << ruta;
        return false;
    }
    modulo = LoadLibrary_Char(ruta.c_str());
    if (!modulo) {
        error = "Error in LoadLibrary ";
        error << plat::Libreria_Error() << " " << ruta;
        return false;
    }
    Liga(modulo, "QuorvPlugIn_Version", f.Version);
    // The comma operator stores the text and then returns false; the other checks below use the
    // same form.
    if (!f.Version) return error = "Error: Function QuorvPlugIn_Version not found.", false;
    // The version must be equal, not merely high enough, and it is tested before other functions
    // are called because their signatures depend on it.
    if (f.Version() != QUORV_PLUGIN_VERSION)
        return error = "Error: This PlugIn is compatible with an older version of QuorvGPS.", false;
    // The code page is optional, but it has to be known before the temporary folder, which is the
    // first text converted with Texto_Plugin.
    PFN_QuorvPlugIn_GetCodepage cp = nullptr;
    Liga(modulo, "QuorvPlugIn_GetCodepage", cp);
    if (cp) codepage = cp();
    Liga(modulo, "QuorvPlugIn_VersionStr", f.VersionStr);
    if (f.VersionStr) {
        const char* v = f.VersionStr();
        version = v ? v : "";
    }
    Liga(modulo, "QuorvPlugIn_VersionPriv", f.VersionPriv);
    if (f.VersionPriv) version_priv = f.VersionPriv();
    Liga(modulo, "QuorvPlugIn_SetTempFolder", f.SetTempFolder);
    // Handed over before Init, so that the plug-in already knows its folder while it initialises.
    if (f.SetTempFolder) {
        DString temporal = Texto_Plugin(Config_LeeString("Directorios", "Temporal", "").c_str());
        f.SetTempFolder(temporal.c_str());
    }
    Liga(modulo, "QuorvPlugIn_Init", f.Init);
    Liga(modulo, "QuorvPlugIn_Close", f.Close);
    if (!f.Init) return error = "Error: Function Ptr_QuorvPlugIn_Init not found.", false;
    if (!f.Init(arg_init)) return error = "Error Initializing.", false;
    Liga(modulo, "QuorvPlugIn_SetConfig", f.SetConfig);
    // The settings are passed once Init has succeeded and before the file types are asked for.
    if (f.SetConfig) Pasa_Ajustes();
    Liga(modulo, "QuorvPlugIn_GetTipoArchivos", f.GetTipoArchivos);
    if (!f.GetTipoArchivos) return error = "Error: Function Ptr_QuorvPlugIn_GetTipoArchivos not found.", false;
    const char* tipos = f.GetTipoArchivos();
    if (!tipos) return error = "Error in function Ptr_QuorvPlugIn_GetTipoArchivos.", false;
    Lee_Tipos(tipos);
    Liga(modulo, "QuorvPlugIn_Abre_Raster", f.Abre_Raster);
    Liga(modulo, "QuorvPlugIn_Abre_Zona", f.Abre_Zona);
    Liga(modulo, "QuorvPlugIn_Cierra_Raster", f.Cierra_Raster);
    Liga(modulo, "QuorvPlugIn_GetLocalizacion", f.GetLocalizacion);
    Liga(modulo, "QuorvPlugIn_GetCoordsLocalizacion", f.GetCoordsLocalizacion);
    // The raster functions are required just of a plug-in that declared raster types, which is why
    // Lee_Tipos has to run before this test.
    if (!raster.empty() && (!f.Abre_Raster || !f.Abre_Zona || !f.Cierra_Raster))
        return error = "Error: Raster functions not found.", false;
    // From here on a missing function does not fail the load. Its pointer stays null, and the code
    // that calls it tests it first.
    Liga(modulo, "QuorvPlugIn_Lee_Calibracion", f.Lee_Calibracion);
    Liga(modulo, "QuorvPlugIn_Lee_DEM", f.Lee_DEM);
    Liga(modulo, "QuorvPlugIn_Read_Track", f.Read_Track);
    Liga(modulo, "QuorvPlugIn_Read_Track2", f.Read_Track2);
    Liga(modulo, "QuorvPlugIn_Read_Wpts", f.Read_Wpts);
    Liga(modulo, "QuorvPlugIn_Read_Wpts2", f.Read_Wpts2);
    Liga(modulo, "QuorvPlugIn_Read_Data", f.Read_Data);
    Liga(modulo, "QuorvPlugIn_Read_Vector_Map3", f.Read_Vector_Map3);
    Liga(modulo, "QuorvPlugIn_Open_Vector_Map", f.Open_Vector_Map);
    Liga(modulo, "QuorvPlugIn_Add_Layer", f.Add_Layer);
    Liga(modulo, "QuorvPlugIn_Add_Poliline_Vector_Map", f.Add_Poliline_Vector_Map);
    Liga(modulo, "QuorvPlugIn_Delete_Poliline_Vector_Map", f.Delete_Poliline_Vector_Map);
    Liga(modulo, "QuorvPlugIn_Close_Vector_Map", f.Close_Vector_Map);
    Liga(modulo, "QuorvPlugIn_Save_Raster_Create", f.Save_Raster_Create);
    Liga(modulo, "QuorvPlugIn_Save_Raster_AddLines", f.Save_Raster_AddLines);
    Liga(modulo, "QuorvPlugIn_Save_Raster_Close", f.Save_Raster_Close);
    Liga(modulo, "QuorvPlugIn_Open_F_Vector_Map", f.Open_F_Vector_Map);
    Liga(modulo, "QuorvPlugIn_Close_F_Vector_Map", f.Close_F_Vector_Map);
    Liga(modulo, "QuorvPlugIn_ReadCell_F_Vector_Map", f.ReadCell_F_Vector_Map);
    Liga(modulo, "QuorvPlugIn_Download_Map", f.Download_Map);
    Liga(modulo, "QuorvPlugIn_GetJoystickState", f.GetJoystickState);
    Liga(modulo, "QuorvPlugIn_GPS_GetProtocolData", f.GPS_GetProtocolData);
    Liga(modulo, "QuorvPlugIn_GPS_Open", f.GPS_Open_);
    Liga(modulo, "QuorvPlugIn_GPS_Close", f.GPS_Close_);
    Liga(modulo, "QuorvPlugIn_GPS_GetVersion", f.GPS_GetVersion_);
    Liga(modulo, "QuorvPlugIn_GPS_GetTrackList", f.GPS_GetTrackList_);
    Liga(modulo, "QuorvPlugIn_GPS_Download_Data", f.GPS_Download_Data_);
    Liga(modulo, "QuorvPlugIn_GPS_Save_Data_Open", f.GPS_Save_Data_Open_);
    Liga(modulo, "QuorvPlugIn_GPS_Save_Data_NewPoint", f.GPS_Save_Data_NewPoint_);
    Liga(modulo, "QuorvPlugIn_GPS_Save_Data_Close", f.GPS_Save_Data_Close_);
    Liga(modulo, "QuorvPlugIn_GPS_Delete_Data", f.GPS_Delete_Data_);
    Liga(modulo, "QuorvPlugIn_GPS_GetRealTimeData", f.GPS_GetRealTimeData_);
    Liga(modulo, "QuorvPlugIn_Set_CallbackMainQuorv", f.Set_CallbackMainQuorv);
    return true;
}

// The settings of section "WMS", secrets deciphered, go to the plug-in once; they stay in memory.
void TFormatMapaPlugIn::Pasa_Ajustes() {
    TConfig* c = Config();
    // Without a configuration the plug-in simply gets no settings.
    if (!c) return;
    const TFilaAjuste* filas = Filas_Ajustes();
    for (int i = 0; i < Num_Filas_Ajustes(); ++i) {
        if (std::strcmp(filas[i].seccion, "WMS") != 0) continue;
        // The row number is also the key to the variable, so i must be the position in the whole
        // table and not a count of the "WMS" rows.
        TvarConfig* v = Ajuste_De_Fila(*c, i);
        if (!v) continue;
        DString valor;
        v->GetValorStr(valor);
        // Both converted texts are temporaries that die at the end of this statement, so the
        // plug-in has to copy what it wants to keep.
        f.SetConfig(Texto_Plugin(filas[i].clave).c_str(), Texto_Plugin(valor.c_str()).c_str());
    }
}

// Close runs while the library is still mapped, and the pointers are reset afterwards because they
// would lead into unloaded code. A second call finds modulo null and does nothing; the GPS
// wrappers then behave as if the functions were not exported.
void TFormatMapaPlugIn::Descarga() {
    if (!modulo) return;
    if (f.Close) f.Close();
    plat::Libreria_Libera(modulo);
    modulo = nullptr;
    f = TEntradasPlugIn();
}

// ---- GPS wrappers ---------------------------------------------------------------------------------

intptr_t TFormatMapaPlugIn::GPS_Open(const char* codigo, TPuertoGPSPlugIn* puerto, DString* error) {
    if (!f.GPS_Open_) return 0;
    TCallbackTextoHost m;
    intptr_t r = f.GPS_Open_(codigo, puerto, m.Ptr());
    if (!r) Pon_Error(error, m.texto.c_str());
    return r;
}

int32_t TFormatMapaPlugIn::GPS_Close(intptr_t handle) { return f.GPS_Close_ ? f.GPS_Close_(handle) : 0; }

// respuesta changes on success alone; on failure it keeps its earlier value and the plug-in's
// message goes to error.
int32_t TFormatMapaPlugIn::GPS_GetVersion(intptr_t handle, DString& respuesta, DString* error) {
    if (!f.GPS_GetVersion_) return 0;
    TCallbackTextoHost r, m;
    int32_t res = f.GPS_GetVersion_(handle, r.Ptr(), m.Ptr());
    if (res) respuesta = r.texto;
    else Pon_Error(error, m.texto.c_str());
    return res;
}

int32_t TFormatMapaPlugIn::GPS_GetTrackList(intptr_t handle, TPeticionDatosGPS* b, DString* error,
                                            TMonitorProc* monitor) {
    if (!f.GPS_GetTrackList_) return 0;
    TCallbackTextoHost m;
    // The host record lives on the stack, so the plug-in may use the monitor during this call but
    // must not keep it.
    TMonitorProcessPlugInHost mon(monitor);
    int32_t res = f.GPS_GetTrackList_(handle, b, mon.Ptr(), m.Ptr());
    if (!res) Pon_Error(error, m.texto.c_str());
    return res;
}

int32_t TFormatMapaPlugIn::GPS_Download_Data(intptr_t handle, int32_t b, TPeticionDatosGPS* c, DString* error,
                                             TMonitorProc* monitor) {
    // A missing download function is reported with a text, while the other GPS wrappers return 0
    // and leave error as it was.
    if (!f.GPS_Download_Data_) {
        Pon_Error(error, "QuorvPlugIn_GPS_Download_Data function not found in the DLL plugin");
        return 0;
    }
    TCallbackTextoHost m;
    TMonitorProcessPlugInHost mon(monitor);
    int32_t res = f.GPS_Download_Data_(handle, b, c, mon.Ptr(), m.Ptr());
    if (!res) Pon_Error(error, m.texto.c_str());
    return res;
}

int32_t TFormatMapaPlugIn::GPS_Save_Data_Open(intptr_t handle, const char* a, TPeticionDatosGPS* b, DString* error) {
    if (!f.GPS_Save_Data_Open_) return 0;
    TCallbackTextoHost m;
    int32_t res = f.GPS_Save_Data_Open_(handle, a, b, m.Ptr());
    if (!res) Pon_Error(error, m.texto.c_str());
    return res;
}

int32_t TFormatMapaPlugIn::GPS_Save_Data_NewPoint(intptr_t handle, TPeticionDatosGPS* a, const TCabeceraDatosGPS* b,
                                                  const void* c, DString* error) {
    if (!f.GPS_Save_Data_NewPoint_) return 0;
    TCallbackTextoHost m;
    int32_t res = f.GPS_Save_Data_NewPoint_(handle, a, b, c, m.Ptr());
    if (!res) Pon_Error(error, m.texto.c_str());
    return res;
}

int32_t TFormatMapaPlugIn::GPS_Save_Data_Close(intptr_t handle, TPeticionDatosGPS* a) {
    // There is no message record here: 0 can mean a missing function or a failure reported by the
    // plug-in.
    return f.GPS_Save_Data_Close_ ? f.GPS_Save_Data_Close_(handle, a) : 0;
}

int32_t TFormatMapaPlugIn::GPS_Delete_Data(intptr_t handle, int32_t a, TPeticionDatosGPS* b, DString* error) {
    if (!f.GPS_Delete_Data_) return 0;
    TCallbackTextoHost m;
    int32_t res = f.GPS_Delete_Data_(handle, a, b, m.Ptr());
    if (!res) Pon_Error(error, m.texto.c_str());
    return res;
}

int32_t TFormatMapaPlugIn::GPS_GetRealTimeData(intptr_t handle, DString& respuesta, TPeticionDatosGPS* b,
                                               DString* error) {
    if (!f.GPS_GetRealTimeData_) return 0;
    TCallbackTextoHost r, m;
    int32_t res = f.GPS_GetRealTimeData_(handle, r.Ptr(), b, m.Ptr());
    // Copied before the result is looked at, so whatever the plug-in delivered reaches the caller
    // even when the call fails; GPS_GetVersion keeps it for success.
    respuesta = r.texto;
    if (!res) Pon_Error(error, m.texto.c_str());
    return res;
}

// ---- the list -------------------------------------------------------------------------------------

void TListaMapasPlugIn::Libera_PlugIns() {
    // The set of open rasters is swapped out under the lock and walked after the lock is released,
    // so that Cierra_Raster does not run with the mutex held.
    std::set<TInfoRasterPlugIn*> abiertos;
    {
        std::lock_guard<std::mutex> l(mtx_abiertos_);
        abiertos.swap(abiertos_);
    }
    // Open rasters go first, because closing them needs the code of the plug-in that the next step
    // unloads.
    for (TInfoRasterPlugIn* r : abiertos) Cierra_Raster(*r);
    for (auto& p : plugins_) p->Descarga();
    plugins_.clear();
}

// Starts from an empty list, so positions and plug-in pointers obtained earlier are no longer
// valid. A library that fails adds a line to errores and the rest are still tried.
void TListaMapasPlugIn::Carga_PlugIns(DString& errores) {
    Libera_PlugIns();
    std::string carpeta = plat::Carpeta_Programa();
    // Removed before the folder is listed; otherwise this file would match the pattern below and
    // be loaded like the others.
    std::string vardo = carpeta + "/QuorvPlugIn_Vardo_CE.so";
    if (plat::Existe(vardo.c_str()) && plat::Borra(vardo.c_str())) RegistraComun("Deleting QuorvPlugIn_Vardo_CE.dll");
    std::vector<plat::TEntradaCarpeta> entradas;
    plat::Lista_Carpeta(carpeta.c_str(), entradas);
    std::vector<std::string> nombres;
    for (const auto& e : entradas)
        if (plat::Coincide_Patron("QuorvPlugIn_*.so", e.nombre.c_str()) && !e.atributos.carpeta)
            nombres.push_back(e.nombre);
    // Case-blind name order, so that the plug-in serving a shared extension does not depend on the
    // file system.
    std::sort(nombres.begin(), nombres.end(), [](const std::string& a, const std::string& b) {
        // Names that differ just in case compare equal at first, so the plain comparison decides
        // and the order stays fixed.
        int c = Strcmpi_C(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    for (const auto& n : nombres) {
        // The comparison ignores case: with QuorvPlugIn_A.so and QuorvPlugIn_a.so in the folder,
        // the first sorts ahead, and once it has loaded the second is skipped without an error.
        if (Busca_Nombre(n.c_str()) >= 0) continue;
        DString error;
        bool ok = false;
        // This library is tried when the shell function answers true. Otherwise it is listed in
        // errores with no reason after its name, since error is still empty.
        if (Strcmpi_C(n.c_str(), "QuorvPlugIn_ECW.so") == 0 && !Hay_Shell_PlugIns()) {
            ok = false;
        } else {
            auto p = std::make_unique<TFormatMapaPlugIn>();
            ok = p->Carga((carpeta + "/" + n).c_str(), error);
            // A plug-in joins the list after Carga has succeeded completely, so the searches do
            // not meet one that is half bound. A failed object is destroyed at the end of this
            // block.
            if (ok) plugins_.push_back(std::move(p));
        }
        if (!ok) errores << "Error reading plugin: " << n.c_str() << " " << error << "\r\n";
    }
}

// Returns a position in the list or -1. A null name is compared as an empty one.
int TListaMapasPlugIn::Busca_Nombre(const char* nombre) const {
    for (int i = 0; i < Num_PlugIns(); ++i)
        if (Strcmpi_C(plugins_[size_t(i)]->nombre.c_str(), nombre ? nombre : "") == 0) return i;
    return -1;
}

// The pointer to member selects which list of types is searched, so one loop serves the different
// categories. When several plug-ins declare the extension, the first in load order, which is name
// order, is returned.
int TListaMapasPlugIn::Busca_Categoria(const char* fichero,
                                       std::vector<TTipotFitxPlugIn> TFormatMapaPlugIn::* lista) const {
    for (int i = 0; i < Num_PlugIns(); ++i)
        if (Tiene_Extension((*plugins_[size_t(i)]).*lista, fichero)) return i;
    return -1;
}

int TListaMapasPlugIn::Busca_PlugIn_Mapa(const char* f) const { return Busca_Categoria(f, &TFormatMapaPlugIn::mapas); }
int TListaMapasPlugIn::Busca_PlugIn_DEM(const char* f) const { return Busca_Categoria(f, &TFormatMapaPlugIn::dem); }
int TListaMapasPlugIn::Busca_PlugIn_Raster_DEM(const char* f) const {
    return Busca_Categoria(f, &TFormatMapaPlugIn::raster_dem);
}
int TListaMapasPlugIn::Busca_PlugIn_Track(const char* f) const { return Busca_Categoria(f, &TFormatMapaPlugIn::tracks); }
int TListaMapasPlugIn::Busca_PlugIn_Wpts(const char* f) const { return Busca_Categoria(f, &TFormatMapaPlugIn::wpts); }
int TListaMapasPlugIn::Busca_PlugIn_Vectorial(const char* f) const {
    return Busca_Categoria(f, &TFormatMapaPlugIn::vectorial);
}
int TListaMapasPlugIn::Busca_PlugIn_Celdas(const char* f) const { return Busca_Categoria(f, &TFormatMapaPlugIn::celdas); }

// With escritura set, a plug-in whose first type for the extension is read-only is passed over,
// even if a later type of its own can be written. If plug-in 0 reads "abc" and plug-in 1 writes
// it, a search for reading gives 0 and one for writing gives 1.
int TListaMapasPlugIn::Busca_PlugIn_Raster(const char* fichero, bool escritura) const {
    for (int i = 0; i < Num_PlugIns(); ++i) {
        for (const auto& t : plugins_[size_t(i)]->raster) {
            if (!Es_Extension(fichero, t.extension)) continue;
            // The plug-in's first type of that extension decides for it.
            if (!escritura || t.escritura) return i;
            break;
        }
    }
    return -1;
}

bool TListaMapasPlugIn::Soporta_Fichero(const char* f, bool escritura) const {
    return Busca_PlugIn_Raster(f, escritura) >= 0 || Busca_PlugIn_Raster_DEM(f) >= 0;
}

// Ordinary names pass unchanged, and null becomes empty. A name starting with "rmap:" stands for a
// picture in memory: the registry gives its address and size, and the plug-in receives both in the
// name. For 512 bytes at address 0x1f00 the result is "rmap:1f00,512." followed by the extension.
// The bytes are not copied, so they must stay in place until the plug-in has finished.
bool TListaMapasPlugIn::Nombre_Para_PlugIn(const char* fichero, std::string& entregado, DString* error) {
    entregado = fichero ? fichero : "";
    if (entregado.compare(0, 5, "rmap:") != 0) return true;
    const uint8_t* datos = nullptr;
    int n = 0;
    if (!TRegistroMemoriaImagen::Resuelve(fichero, datos, n)) {
        Pon_Error(error, "Unknown memory picture name");
        return false;
    }
    // Room enough for the longest case: the prefix, 16 hexadecimal digits, a comma, an int with
    // its sign, the dot and the closing zero come to 35 characters.
    char texto[64];
    std::snprintf(texto, sizeof texto, "rmap:%llx,%d.", static_cast<unsigned long long>(uintptr_t(datos)), n);
    entregado = std::string(texto) + TStringNomFitx(fichero).extension();
    return true;
}

bool TListaMapasPlugIn::Lee_Calibracion(const char* fichero, DString& calibracion, DString* error) {
    // An elevation raster's text is its grid's header and projection.
    int i = Busca_PlugIn_Mapa(fichero);
    // The kinds are tried in turn, map, raster and elevation raster, so a plug-in that serves the
    // extension as a map wins over an earlier one in the list that serves it as a raster.
    if (i < 0) i = Busca_PlugIn_Raster(fichero, false);
    if (i < 0) i = Busca_PlugIn_Raster_DEM(fichero);
    if (i < 0) return Pon_Error(error, "There is No plugIn for this extension"), false;
    TFormatMapaPlugIn& p = *PlugIn(i);
    if (!p.f.Lee_Calibracion) return Pon_Error(error, "QuorvPlugIn_Lee_Calibracion not present"), false;
    std::string entregado;
    if (!Nombre_Para_PlugIn(fichero, entregado, error)) return false;
    DString nombre(entregado.c_str());
    // The name and the answer both use code page 1 in this call, not the plug-in's own one that
    // Texto_Plugin applies.
    nombre.ChangeCodepage(1);
    TCallbackTextoHost respuesta, mensaje;
    int32_t r = 0;
    try {
        r = p.f.Lee_Calibracion(nombre.c_str(), respuesta.Ptr(), mensaje.Ptr());
    } catch (...) {
        // A C++ exception thrown by the plug-in becomes a text and a false result instead of
        // reaching the caller.
        Pon_Error(error, "Exception in QuorvPlugIn_Lee_Calibracion");
        return false;
    }
    if (!respuesta.texto.IsEmpty()) {
        calibracion = respuesta.texto;
        calibracion.SetCodepage(1);
        calibracion.ChangeCodepage(-1);
    }
    // The message is passed on even when the call succeeds, so a filled error does not by itself
    // mean failure: the return value decides.
    if (!mensaje.texto.IsEmpty()) Pon_Error(error, mensaje.texto.c_str());
    // The general text is a last resort. A text already in error, including one the caller left
    // there, is kept.
    if (!r && (!error || error->IsEmpty())) Pon_Error(error, "Error in QuorvPlugIn_Lee_Calibracion");
    return r != 0;
}

// Read_Data is preferred, then Read_Wpts2, then Read_Wpts. The first two deliver through peticion
// and do not receive the text record, so on success they leave respuesta empty; with Read_Wpts the
// waypoints come back as text in respuesta.
bool TListaMapasPlugIn::Lee_Wpts(const char* fichero, DString& respuesta, DString* error, TPeticionDatosPlugIn* peticion) {
    int i = Busca_PlugIn_Wpts(fichero);
    if (i < 0) return Pon_Error(error, "There is No plugIn for this extension"), false;
    TFormatMapaPlugIn& p = *PlugIn(i);
    std::string nombre;
    if (!Nombre_Para_PlugIn(fichero, nombre, error)) return false;
    TCallbackTextoHost r, m;
    int32_t res;
    if (p.f.Read_Data) res = p.f.Read_Data(nombre.c_str(), peticion, m.Ptr());
    else if (p.f.Read_Wpts2) res = p.f.Read_Wpts2(nombre.c_str(), peticion, m.Ptr());
    else if (p.f.Read_Wpts) res = p.f.Read_Wpts(nombre.c_str(), r.Ptr(), m.Ptr());
    else return Pon_Error(error, "QuorvPlugIn_Read_Wpts not present"), false;
    if (res) respuesta = r.texto;
    else Pon_Error(error, m.texto.c_str());
    return res != 0;
}

bool TListaMapasPlugIn::Lee_Datos(const char* fichero, DString* error, TPeticionDatosPlugIn* peticion) {
    int i = Busca_PlugIn_Mapa(fichero);
    if (i < 0) return Pon_Error(error, "There is No plugIn for this extension"), false;
    TFormatMapaPlugIn& p = *PlugIn(i);
    if (!p.f.Read_Data) return Pon_Error(error, "QuorvPlugIn_Read_Data not present"), false;
    std::string entregado;
    if (!Nombre_Para_PlugIn(fichero, entregado, error)) return false;
    TCallbackTextoHost m;
    // Converted after the memory name has been resolved, because the registry has to be asked with
    // the name as the caller gave it.
    DString nombre = p.Texto_Plugin(entregado.c_str());
    int32_t res = p.f.Read_Data(nombre.c_str(), peticion, m.Ptr());
    if (!res) Pon_Error(error, m.texto.c_str());
    return res != 0;
}

// Saves in three steps: Create describes the picture, AddLines hands over the rows in a single
// call, and Close finishes. The record g is shared by the three, and during Create the plug-in may
// change in it the depth and row order it wants.
bool TListaMapasPlugIn::Guarda_Raster(TDibIG& dib, const char* fichero, DString* error, TMonitorProc* monitor) {
    TGuardaRasterPlugIn g;
    // Cleared first, so that fields not filled below reach the plug-in as zero.
    std::memset(&g, 0, sizeof g);
    g.tam = sizeof g;
    g.ancho = dib.Width();
    g.alto = dib.Height();
    g.bits = dib.Bits_Per_Pixel();
    // Starts as the picture's own depth, so a plug-in that leaves it alone causes no conversion.
    g.bits_deseados = g.bits;
    // Above 8 bits per pixel there is no palette to send: the count is 0 and the pointer null.
    // Otherwise the pointer leads into the caller's picture.
    g.num_colores = dib.Bits_Per_Pixel() <= 8 ? dib.GetNumColorsPallete() : 0;
    g.paleta = dib.Bits_Per_Pixel() <= 8 ? dib.GetPallete() : nullptr;
    int i = Busca_PlugIn_Raster(fichero, true);
    if (i < 0) {
        // A second search, for reading, tells an extension that nobody serves from one that is
        // served but cannot be saved.
        Pon_Error(error, Busca_PlugIn_Raster(fichero, false) >= 0 ? "This PlugIn cannot save images."
                                                                  : "There is No plugIn for this extension.");
        return false;
    }
    TFormatMapaPlugIn& p = *PlugIn(i);
    if (!p.f.Save_Raster_Create || !p.f.Save_Raster_AddLines || !p.f.Save_Raster_Close)
        return Pon_Error(error, "QuorvPlugIn_Save_Raster_xxx functions not present"), false;
    g.indice = i;
    // A picture is never written into memory through a name.
    if (fichero && std::strncmp(fichero, "rmap:", 5) == 0)
        return Pon_Error(error, "Unknown memory picture name"), false;
    DString nombre = p.Texto_Plugin(fichero);
    {
        TCallbackTextoHost m;
        int32_t r = 0;
        try {
            r = p.f.Save_Raster_Create(nombre.c_str(), &g, m.Ptr());
        } catch (...) {
            return Pon_Error(error, "Exception in Save_Raster_Create"), false;
        }
        // When Create fails nothing has been opened, so the function leaves without calling Close.
        if (!r) return Pon_Error(error, m.texto.c_str()), false;
    }
    // The depth and row order the plug-in asked for, on a copy.
    TDibIG copia;
    TDibIG* enviar = &dib;
    if (g.bits_deseados != dib.Bits_Per_Pixel()) {
        if (!dib.ConvertDIB_Bits(g.bits_deseados, copia)) {
            // If the direct conversion fails, the copy is remade from the source and converted in
            // place. That result is not tested here: the depth comparison before AddLines catches
            // a failure.
            copia.Deletea();
            copia.Asigna(dib);
            copia.ConvertDIB_Bits(g.bits_deseados);
        }
        enviar = &copia;
    }
    // The sign of the height tells the row order. With a height of 600 and orden_filas 0 the two
    // sides differ and the rows are turned; with orden_filas 1 they agree and the picture goes as
    // it is.
    if ((g.orden_filas > 0) != (enviar->Height() > 0)) {
        if (enviar == &dib) {
            // A depth conversion has already left the picture in copia; without one it is copied
            // now, so that turning the rows does not alter the caller's picture.
            copia.Asigna(dib);
            enviar = &copia;
        }
        copia.SetYDirection(g.orden_filas > 0);
    }
    TMonitorProcessPlugInHost mon(monitor);
    TLineasRasterPlugIn l;
    std::memset(&l, 0, sizeof l);
    l.ancho = enviar->Width();
    l.alto = enviar->Height();
    l.bits = enviar->Bits_Per_Pixel();
    l.filas = enviar->GetBits();
    bool lineas_ok = false;
    {
        TCallbackTextoHost m;
        // The tests run left to right: with the wrong depth or no rows the plug-in is not called,
        // its message stays empty and the general text is used.
        lineas_ok = enviar->Bits_Per_Pixel() == g.bits_deseados && l.filas &&
                    p.f.Save_Raster_AddLines(&g, &l, mon.Ptr(), m.Ptr()) != 0;
        if (!lineas_ok) Pon_Error(error, m.texto.IsEmpty() ? "Error writing the image rows" : m.texto.c_str());
    }
    TCallbackTextoHost m;
    int32_t cerrado = 0;
    try {
        // Close is called even after the rows failed, with 1 instead of 0 as its second argument,
        // so that the plug-in can end what Create began.
        cerrado = p.f.Save_Raster_Close(&g, lineas_ok ? 0 : 1, mon.Ptr(), m.Ptr());
    } catch (...) {
        Pon_Error(error, "Exception in Save_Raster_Close");
        return false;
    }
    // The message from Close is taken when the rows went well; otherwise it would replace the text
    // that explains the first failure.
    if (lineas_ok && !cerrado) Pon_Error(error, m.texto.c_str());
    return lineas_ok && cerrado;
}

void TListaMapasPlugIn::Filtro_Mapas(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro) const {
    // Without a configuration the folder of the dialog types is left empty.
    DString carpeta = Config() ? Config()->Dir_Mapas(0) : DString();
    auto visible = [](const TTipotFitxPlugIn& t) { return !Es_Oculto(t); };
    for (const auto& p : plugins_) {
        Filtro(p->mapas, tipos, filtro, visible, carpeta);
        Filtro(p->celdas, tipos, filtro, visible, carpeta);
    }
}

void TListaMapasPlugIn::Filtro_Rasters(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro, bool solo) const {
    // A type that can be written is listed even when its description starts with '$'. A read-only
    // one needs solo to be false and no '$'.
    auto cumple = [solo](const TTipotFitxPlugIn& t) { return t.escritura || (!solo && !Es_Oculto(t)); };
    for (const auto& p : plugins_) Filtro(p->raster, tipos, filtro, cumple, DString());
}

void TListaMapasPlugIn::Filtro_Tracks(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro, bool solo) const {
    // The leading '$' is not looked at for tracks; the waypoint filter follows the same rule.
    auto cumple = [solo](const TTipotFitxPlugIn& t) { return t.escritura || !solo; };
    for (const auto& p : plugins_) Filtro(p->tracks, tipos, filtro, cumple, DString());
}

void TListaMapasPlugIn::Filtro_Wpts(std::vector<TTipoDialogoPlugIn>& tipos, DString& filtro, bool solo) const {
    auto cumple = [solo](const TTipotFitxPlugIn& t) { return t.escritura || !solo; };
    for (const auto& p : plugins_) Filtro(p->wpts, tipos, filtro, cumple, DString());
}

void TListaMapasPlugIn::Lista_Protocolos_GPS(std::vector<DString>& nombres) const {
    for (const auto& p : plugins_)
        for (const auto& t : p->gps) {
            // For GPS types the extension field carries the protocol code, so an entry reads
            // "description|code". The part after the bar is what Busca_PlugIn_GPS expects.
            DString n(t.descripcion);
            n << "|" << t.extension;
            nombres.push_back(n);
        }
}

// Compares the code exactly, case included, unlike the file name search. The list keeps ownership
// of the plug-in returned, and null means that none declares the code.
TFormatMapaPlugIn* TListaMapasPlugIn::Busca_PlugIn_GPS(const char* codigo) const {
    for (const auto& p : plugins_)
        for (const auto& t : p->gps)
            if (std::strcmp(t.extension.c_str(), codigo ? codigo : "") == 0) return p.get();
    return nullptr;
}
