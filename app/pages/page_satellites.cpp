#include "app/pages/page_satellites.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/controls/control_app.h"
#include "app/controls/gadget_mapa_satelites.h"
#include "app/pages/elementos_pagina.h"
#include "app/shell/zelnor_app.h"
#include "ui/elements/image/image_box.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "ui/elements/widgets/progress_bar.h"
#include "ui/engine/engine/ui_engine.h"
#include "ui/engine/skin/skin_settings.h"

namespace {

const TColorIG kUsado(0x4B, 0x57, 0xB3);
const TColorIG kNegro(0, 0, 0);

DString Numero(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", n);
    return DString(b);
}

}  // namespace

DString Texto_Precision(double hdop) {
    // Written without the locale: the whole metres only.
    const double m = hdop * 3;
    DString t("\xC2\xB1 ");
    t << Numero(std::isfinite(m) && std::fabs(m) < 1e9 ? static_cast<int>(m) : 0) << "m";
    return t;
}

TPageSatellites::TPageSatellites(TZelnorApp& app) : app_(app) { name = "pageSatellites"; }

TPageSatellites::~TPageSatellites() = default;

TPDAUIEngineElement* TPageSatellites::Busca(const char* nombre) {
    TPDAUIEngineElement* e = FindElementByName(nombre, true);
    if (!e) {
        DString linea = "pageSatellites: no element ";
        linea << nombre;
        RegistraComun(linea.c_str());
    }
    return e;
}

void TPageSatellites::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* padre,
                           TPDAUIEngineXml* nodo, TFicheroKVX* flujo) {
    if (nodo || flujo) {
        TPDAUIEngineElementPage::Load(e, p, padre, nodo, flujo);
        return;
    }
    LoadPage(e, this, padre, "pageSatellites");
    name = "pageSatellites";
    caja_bateria_ = Busca("boxBattery");
    barra_bateria_ = Busca("pgbBatteryProgressBar");
    etiqueta_bateria_ = Busca("lblBattery");
    icono_corriente_ = Busca("imgBatteryAC");
    caja_rds_ = Busca("boxRds");
    Busca("lblRdsStatus");
    for (int i = 0; i < kSlots; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "pgbLevel%d", i);
        barras_[i] = Busca(n);
        std::snprintf(n, sizeof n, "lblLevel%d", i);
        etiquetas_[i] = Busca(n);
    }
    porcentaje_ = Busca("lblSatellitePercentage");
    caja_cielo_ = Busca("boxSkyContainer");
    cielo_caja_ = Busca("boxSky");
    icono_estado_ = Busca("imgStatusSatellite");
    estado1_ = dynamic_cast<TPDAUIEngineElementImageList*>(Busca("imlSatelliteStatus1"));
    estado2_ = dynamic_cast<TPDAUIEngineElementImageList*>(Busca("imlSatelliteStatus2"));
    conectado_ = Busca("lblStatusConnected");
    Busca("lblStatusPrecision");
    precision_ = Busca("lblStatusPrecisionValue");
    nombre1_ = Busca("lblPositionVariable1Name");
    valor1_ = Busca("lblPositionVariable1Value");
    nombre2_ = Busca("lblPositionVariable2Name");
    valor2_ = Busca("lblPositionVariable2Value");
    hora_ = Busca("lblDateHour");
    dia_ = Busca("lblDateDay");
    altitud_ = Busca("lblAltitudeValue");
    unidad_altitud_ = Busca("lblAltitudeUnits");
    conectar_ = Busca("btnConnectGPS");
    ajustes_ = Busca("btnSettingsGPS");
    cancelar_ = Busca("btnCancel");

    if (auto* caja = dynamic_cast<TPDAUIEngineElementBox*>(cielo_caja_)) {
        // The plot takes over the box's look; the box keeps only the room.
        auto* g = new TGadgetMapaSatelites(app_);
        g->font = caja->font;
        g->foregrounds[kEstadoNormal] = caja->foregrounds[kEstadoNormal];
        g->backgrounds[kEstadoNormal] = caja->backgrounds[kEstadoNormal];
        g->image = caja->image;
        g->imageBitmap = caja->imageBitmap;
        g->padding = caja->padding;
        caja->image = DString();
        caja->imageBitmap = nullptr;
        caja->padding = TPDAUIEnginePadding();
        g->flex = 1;
        caja->AddChild(g, nullptr, nullptr);
        g->Pon_Mapa(&mapa_);
        cielo_ = g;
    }
    Pon_Visible(caja_rds_, false);
    Pon_Visible(caja_bateria_, Config_LeeInt("General", "BatteryType", 0) == 0);
    Pon_Visible(ajustes_, !Config_LeeBool("Com", "ConfigReadOnly", false));
    if (focusFirstOnShow && cancelar_) SetFocus(cancelar_, 0);
    cargada_ = true;
    Update();
    timerInterval = 1000;
    StartTimer();
}

void TPageSatellites::Celda(TPDAUIEngineElement* e, const char* tira, int indice) {
    if (!e || indice < 0) return;
    const TPDAUIEngineSkinSettings* s = GetPDAUIEngineSkinSettings();
    const float escala = s && s->scale > 0 ? s->scale : 1.0f;
    e->imageBitmap = resourceManager.GetBitmapCell(DString(tira), indice, static_cast<int>(e->minimumWidth / escala),
                                                   static_cast<int>(e->minimumHeight / escala), false);
}

void TPageSatellites::Update() {
    if (!cargada_) return;
    TAppEngine& motor = app_.Engine();
    auto campo = [&](int id) {
        TValCampo v;
        if (!motor.Val_Campo(id, v, false, false)) {
            v = TValCampo();
            v.texto = "--";
        }
        return v;
    };
    const TValCampo bateria = campo(98);
    const int nivel = static_cast<int>(std::fabs(bateria.AsDouble()));
    Pon_Barra(barra_bateria_, nivel);
    Pon_Texto(etiqueta_bateria_, Numero(nivel) << "%");
    Pon_Visible(icono_corriente_, bateria.AsDouble() <= 0);
    Pon_Visible(barra_bateria_, bateria.AsDouble() > 0);
    Pon_Visible(etiqueta_bateria_, bateria.AsDouble() > 0);

    const int s = static_cast<int>(campo(330).AsDouble());
    DString sentencias;
    bool fijo = false;
    double dilucion = 0;
    if (!motor.Sentencias_Satelites(sentencias, fijo, dilucion)) sentencias = DString();
    mapa_.Lee_Satelites(sentencias.c_str(), fijo, !sentencias.IsEmpty(), dilucion);

    const bool sn = Config_LeeBool("Windows", "UIPageSatellitesUseSN", false);
    for (int i = 0; i < kSlots; ++i) {
        if (i < mapa_.Num_Satelites()) {
            const TInfoSatelite& sat = mapa_.Satelite(i);
            if (sn) {
                const int n = sat.senyal > 99 ? 50 : static_cast<int>(sat.senyal * 0.5);
                Pon_Barra(barras_[i], n);
                Pon_Texto(etiquetas_[i], Numero(n));
            } else {
                Pon_Barra(barras_[i], static_cast<int>(sat.senyal));
                if (barras_[i]) barras_[i]->foregrounds[kEstadoNormal] = sat.usado ? kUsado : kNegro;
                Pon_Texto(etiquetas_[i], Numero(sat.numero));
            }
        } else {
            Pon_Barra(barras_[i], 0);
            Pon_Texto(etiquetas_[i], DString());
        }
    }
    Pon_Visible(caja_cielo_, mapa_.activo != 0);
    if (estado1_) estado1_->SetSelectedIndex(s == 5 ? 5 : 7);
    if (estado2_) estado2_->SetSelectedIndex(s);

    const char* clave = nullptr;
    switch (s) {
        case 0:
        case 1: clave = "{E225}"; break;
        case 2: clave = "{E221}"; break;
        case 3: clave = "{E219}"; break;
        case 4: clave = "{R61}"; break;
        case 5: clave = "{Q3}"; break;
        case 6: clave = "{R193}"; break;
        default: break;
    }
    if (clave) {
        Pon_Texto(conectado_, engine ? engine->TranslateText(DString(clave)) : DString(clave));
        if (conectar_) conectar_->pressed = s >= 2 ? 1 : 0;
    }
    Celda(icono_estado_, "pageMainSatelliteImageList", s);
    Pon_Texto(precision_, s == 5 ? Texto_Precision(mapa_.hdop) : DString());
    Pon_Texto(porcentaje_, campo(363).texto);

    DString formato, n1, n2, v1, v2;
    motor.Interfaz().GetStringCoords(formato, n1, n2, v1, v2);
    Pon_Texto(nombre1_, n1 << ":");
    Pon_Texto(nombre2_, n2 << ":");
    Pon_Texto(valor1_, v1);
    Pon_Texto(valor2_, v2);

    const TValCampo altitud = campo(41);
    Pon_Texto(altitud_, altitud.texto);
    Pon_Texto(unidad_altitud_, Nombre_Unidad_Corto(altitud.unidad));
    Pon_Texto(hora_, campo(366).texto);
    Pon_Texto(dia_, campo(349).texto);
    Relayout();
    Invalidate();
}

void TPageSatellites::OnTimer() { Update(); }

void TPageSatellites::OnCommand(TPDAUIEngineCommand& c) {
    c.handled = true;
    if (c.command == "load") return;
    if (c.command == "cancel") {
        Close(0);
    } else if (c.command == "gotoMap") {
        if (engine) engine->CloseAllPagesButFirst();
    } else if (c.command == "connectGPS") {
        if (!conectar_ || !conectar_->pressed) app_.ExecuteUICommand(201, nullptr, -1, DString());
        Update();
    } else if (c.command == "settingsGPS") {
        app_.ExecuteUICommand(1013, nullptr, -1, DString());
    } else {
        c.handled = false;
    }
}
