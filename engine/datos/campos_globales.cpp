// The data fields that belong to no element (memory, battery, storage, the GPS link, the view's
// zoom), answered by the hub, and the message box with the connected receiver's identity.
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/dispositivo/pocket_sh.h"
#include "engine/hooks/servicios_engine.h"
#include "graphics/icons/dib_cache.h"
#include "platform/files.h"
#include "platform/memoria.h"

namespace {

constexpr uint64_t kEspacioBajo = 500 * 1024;  // bytes free on the program's volume

// Kilobytes below 64 MiB, megabytes above.
void Texto_Memoria(uint64_t bytes, DString& texto) {
    const uint64_t k = bytes / 1024;
    if (k < 65536)
        texto << static_cast<int64_t>(k) << " Kb";
    else
        texto << static_cast<int64_t>(k / 1024) << " Mb";
}

}  // namespace

bool TDatos_QuorvGPS::Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    switch (campo) {
        case 80: {
            plat::TEstadoMemoria m;
            plat::Estado_Memoria(m);
            Texto_Memoria(m.virtual_disponible, valor.texto);
            return true;
        }
        case 98: {
            TEstadoEnergiaSistema e;
            if (!PocketSH_GetSystemPowerStatusEx(e, true) || e.porcentaje_bateria > 100) {
                valor.texto << "--";
                valor.SetDouble(0);
                return true;
            }
            const int pc = e.porcentaje_bateria;
            const bool externa = e.linea_ac == 1;
            // On external power the value is negative; -1 stands for an empty battery there.
            valor.SetDouble(externa ? (pc == 0 ? -1.0 : -pc) : pc);
            if (externa) valor.texto << "AC ";
            valor.texto << pc << "%";
            return true;
        }
        case 218:
            if (spareField >= 0) {
                valor.SetDouble(spareField);
            } else {
                valor.texto << "--";
                valor.SetDouble(-1.0);
            }
            return true;
        case 375: {
            uint64_t libre = 0, total = 0, libre_total = 0;
            const bool leido = PocketSH_GetDiskFreeSpaceEx(plat::Carpeta_Programa().c_str(), &libre, &total,
                                                           &libre_total) != 0;
            valor.SetDouble(leido && libre <= kEspacioBajo ? 1.0 : 0.0);
            return true;
        }
        case 603:
        case 604:
            if (auto f = ServiciosEngine().sentencia_gps) valor.texto << f(campo == 603);
            return true;
        case 824:
        case 838:
        case 853:
            return mapSet.Retorna_Val_Campo_Global2(campo, valor, p);
        case 1502: {
            const double z = Zoom_Relativo();
            valor.SetDouble(z);
            DString t;
            t.Dsprintf("%.0f%%", z * 100.0);
            valor.texto << t;
            return true;
        }
        case 1503: {
            const double e = Escala_Relativa();
            valor.SetDouble(e);
            valor.texto << e;
            return true;
        }
        case 2207: {
            plat::TEstadoMemoria m;
            plat::Estado_Memoria(m);
            const uint64_t usada =
                m.virtual_total > m.virtual_disponible ? m.virtual_total - m.virtual_disponible : 0;
            valor.texto << static_cast<int64_t>(usada / 1024) << " Kb";
            return true;
        }
        case 2209: {
            const TDibCache* c = DibCache();
            valor.texto << (c ? c->MemoriaUsada() / 1024 : 0) << " Kb";
            return true;
        }
        default:
            break;
    }
    if (fleet.Retorna_Val_Campo_Global2(campo, valor, p)) return true;
    switch (campo) {
        case 0:
        case 19:
            if (currentPosition.Rellenado()) {
                DString t;
                currentPosition.Coord_a_String(t, false, -1);
                valor.texto << t;
            }
            return true;
        case 23:
        case 41: {
            const auto f = ServiciosEngine().altura_relieves;
            const float h = f ? f(currentPosition) : -20000.0f;
            if (currentPosition.Rellenado() && h > -1000.0f) {
                valor.SetDouble(h);
                TElementoGPS::Prepara_String_Campo_S(campo, valor, p, ::Magnitud_Campo(campo));
            }
            return true;
        }
        default:
            return false;
    }
}

int TDatos_QuorvGPS::Muestra_Info_GPS() {
    const auto f = ServiciosEngine().info_gps;
    DString nombre, serie, v1, v2;
    if (!f || !f(nombre, serie, v1, v2)) return 0;
    DString texto;
    texto << nombre << "\r\n SN:" << serie << "\r\n" << v1 << "\r\n" << v2;
    MessageBox(texto.c_str(), Texto_Idioma(SECCION_DUVIDAZI, 4).c_str(), 0);
    return 0;
}
