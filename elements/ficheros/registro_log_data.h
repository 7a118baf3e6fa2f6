// TRegistroLogData: the engine-wide journal of usage events (map view modes, route requests and
// recalculations, commands, periodic positions, texts shown), one line per event in a daily file
// "log/dataYYYYMMDD.txt" of the application-data folder (else the program folder):
//
//     BND0001 DDMMYYYY hh:mi:ss M 3
//
// The engine makes it closed and never opens it (it would record the user's positions all the
// time); every writer does nothing while it is closed. Once opened (Abre), the first line of a new
// local day closes the old day's file and opens the new one, under the log's own lock, so that
// writers on several threads renew it once. Local times are the device clock (injectable) shifted
// by the configured time zone.
#pragma once
#include <cstdint>

#include "base/dates/temps.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"
#include "settings/fields/campos.h"

class TRegistra;
class TValCampo;

// The global data fields of the data hub that the position lines read.
class IValoresGlobales {
  public:
    virtual ~IValoresGlobales() = default;
    virtual bool Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor) = 0;
};

class TRegistroLogData {
  public:
    // Position lines closer together than this are not written.
    static constexpr double kIntervaloPosiciones = 10.4;

    TRegistroLogData() = default;
    ~TRegistroLogData();
    TRegistroLogData(const TRegistroLogData&) = delete;
    TRegistroLogData& operator=(const TRegistroLogData&) = delete;

    // Opens the file of the current local day (the engine does not; tests and tools do); false,
    // with the reason in error, when its folder cannot be made.
    bool Abre(DString* error = nullptr);
    void Cierra();
    bool Abierto() const;
    // The daily file of a local day.
    static DString Nombre_Fichero(const TTemps& dia);

    void Registra_M(int modo);
    void Registra_J(bool flag, int perfil, int numero);
    void Registra_E(int numero);
    void Registra_F(bool resultado, int comanda, bool flag);
    void Registra_R(int numero);
    // A position line, at most one per 10.4 s.
    void Registra_T(IValoresGlobales& datos);
    void Registra_W(const char* texto);
    // A "W " line with the id of the last language text looked up.
    void Registra_Texto();
    // Every language lookup: "%c%03d" of the section letter and the line, except line 1 of E.
    void Anota_Texto(char letra, int linea);

    // The compass text of a course in radians, as the position lines write it.
    static const char* Texto_Rumbo(double rumbo);

  private:
    // Writes prefix and event under the lock; renews the daily file first when the day changed.
    void Escribe(const char* evento, bool posicion = false);
    bool Abre_Dia(const TTemps& local, DString* error = nullptr);

    TTempsLocal ultima_posicion_;
    TTempsLocal fecha_fichero_;
    TRegistra* fichero_ = nullptr;
    DString identificador_{"0001"};
    DString ultimo_texto_;
    mutable TCriticalSectionKVX lock_;
};

// The engine-wide log, from the subsystem's start to its release (closed); null outside. While it
// lives it takes note of every language line looked up.
TRegistroLogData* RegistroLogData();
void Crea_Registro_Log_Data();
void Libera_Registro_Log_Data();
