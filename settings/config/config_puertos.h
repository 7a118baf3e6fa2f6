// GPS port settings: up to four connections, each stored in section "Com" under "config" and its
// number as comma-separated words, with Com total_puertos and Com ConfigReadOnly.
#pragma once
#include "base/containers/vector_templates.h"
#include "settings/store/var_config.h"

// The engine's GPS protocol list, which the communications subsystem installs: the name of the
// protocol at a position of the list. Until then there is none and every name is empty.
using FuncionNombreProtocolo = DString (*)(int indice);
void Set_Nombre_Protocolo(FuncionNombreProtocolo f);
DString Nombre_Protocolo(int indice);

// Port numbers that are not serial ports.
constexpr int kPuertoTextoIdioma = -101;
constexpr int kPuertoUSB = -102;
constexpr int kPuertoInternet = -103;
constexpr int kPuertoReproduccion = -104;

class TConfigPuerto {
  public:
    explicit TConfigPuerto(TConfiguracion* config);
    TConfigPuerto(const TConfigPuerto& o) = default;
    TConfigPuerto& operator=(const TConfigPuerto& o) = default;

    // Entry i; false (the entry unchanged) when it is empty or has fewer than 8 words.
    bool Lee(int indice);
    void Guarda(int indice);
    // The stored text of the entry.
    DString Texto_Guardado() const;
    // The protocol, a blank and the port.
    void Descripcion(DString& texto) const;

    TConfiguracion* config;
    int32_t puerto = 0;
    int32_t protocolo = 0;
    int32_t puerto_trabajo = -1;
    int32_t baudios = -1;
    DString texto;
    int32_t reservado_a = -2;
    int32_t reservado_b = -2;
    int32_t datum = 0;
    double reservado_num = 0.0;
    DString nombre_protocolo;
    bool altura_elipsoidal = true;
    int32_t extra = -1;
};

class TConfigPuertos {
  public:
    static constexpr int kMaxPuertos = 4;

    explicit TConfigPuertos(TConfiguracion* config);

    int Total_Puertos();
    // The entry at the position; a default entry is made there first when there is none.
    TConfigPuerto& Puerto(int indice);
    void Lee();
    void Guarda();
    // Puts a copy of the entry at the position (the ones after it move up) and writes the group.
    void Inserta(const TConfigPuerto& p, int indice);
    int Num_Entradas();

    TboolConfig ConfigReadOnly;

  private:
    TConfiguracion* config_;

  public:
    TintConfig total_puertos;

  private:
    VectorP<TConfigPuerto> puertos_;
};
