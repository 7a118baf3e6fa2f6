// Diagnostic logs: TRegistra appends time-stamped entries to a text file under a lock, marks each
// start and turns the file into its ".OLD" file when it grows past half a megabyte. TRegistraGPS is
// the engine log "quorvgps_log.txt"; it is the common log that RegistraComun writes to.
//
// Logging never throws and never fails its caller: an entry that cannot be written is lost, and a
// rotation that cannot be completed is reported (on stderr and as an entry once the log can be
// written again) while logging goes on.
#pragma once
#include <atomic>
#include <cstdint>

#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/strings/dstring.h"
#include "base/threads/critical_section.h"

class TRegistra {
  public:
    // Size at which the log is turned into its ".OLD" file: the position after an entry beyond it.
    static constexpr int64_t kMaxPosicion = 499997;

    // Nothing is opened. The first log made while there is no common log becomes the common log.
    TRegistra(const char* nombre, bool sin_marcas = false, bool mantiene_carpeta = false,
              bool sin_rotacion = false, bool numerado = false);
    virtual ~TRegistra();
    TRegistra(const TRegistra&) = delete;
    TRegistra& operator=(const TRegistra&) = delete;

    // Enables the log, places its name again and writes the start banner.
    void Inicio();
    // One entry: CR LF, with hora the time stamp and the indentation, then the text.
    void Escribe_Linea(const char* texto, bool hora = true);
    TRegistra& Escribe(const char* texto, bool hora = true) {
        Escribe_Linea(texto, hora);
        return *this;
    }
    TRegistra& operator<<(const char* texto) { return Escribe(texto, false); }
    TRegistra& operator<<(const DString& texto) { return Escribe(texto.c_str(), false); }

    // Local time as "yyyy-mm-dd hh:mi:ss".
    static DString Hora_Actual();

    // Each level adds three blanks behind the time stamp.
    void Set_Indentacion(int nivel) { indentacion_.store(nivel); }
    int Indentacion() const { return indentacion_.load(); }
    bool Habilitado() const { return habilitado_.load(); }
    TStringNomFitx Nombre() const;
    TStringNomFitx Nombre_Old() const;

    // The common log, and making a log the common one (null: none).
    static TRegistra* Comun();
    static void Set_Comun(TRegistra* registro);

  private:
    bool Coloca_Nombre();
    bool Abre_Fichero();
    bool Abre_Numerado();
    void Rota();
    void Escribe_Entrada(const char* texto, bool hora);

    std::atomic<bool> habilitado_{false};
    std::atomic<int32_t> indentacion_{0};
    TFicheroKVX fichero_;
    bool preparado_ = false;
    uint32_t tick_inicio_ = 0;
    TStringNomFitx nombre_;
    TStringNomFitx nombre_old_;
    TCriticalSectionKVX lock_;
    const bool sin_marcas_;
    const bool mantiene_carpeta_;
    const bool rotacion_;
    const bool numerado_;
    // A failed rotation, told in the log once it can be written again.
    DString aviso_pendiente_;
    bool fallo_rotacion_ = false;
};

// The engine log: "quorvgps_log.txt" in the application-data folder, with markers and rotation.
class TRegistraGPS : public TRegistra {
  public:
    // Makes itself the common log.
    TRegistraGPS();
    ~TRegistraGPS() override = default;

    // "COMM Error: " source and message, stamped only when it differs from the last one written;
    // at most 19 entries per run. A missing or empty source does nothing.
    void Registra_Error_Comm(const char* origen, const char* mensaje);

  private:
    TCriticalSectionKVX lock_comm_;
    DString ultimo_error_comm_;
    int32_t errores_comm_ = 0;
};

// The engine log; null outside Inicia_Registro_GPS and Libera_Registro_GPS.
TRegistraGPS* RegistroGPS();
// Created by the base library's start (disabled until the engine's start-up calls Inicio).
void Inicia_Registro_GPS();
void Libera_Registro_GPS();
