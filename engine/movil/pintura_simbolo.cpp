// Drawing the symbol of a mobile: the rotated icon and the extra pictures of "symbols/internal".
#include <atomic>

#include "base/numeric/matrices.h"
#include "base/services/servicios.h"
#include "engine/movil/movil_moving_map.h"
#include "graphics/icons/dib_cache.h"
#include "platform/files.h"
#include "settings/config/config.h"
#include "viewer/view/idc_quorvgps.h"

namespace {
// Shared by every mobile and not reset in this code, so one missing picture silences the message
// for all later ones, whatever their names.
std::atomic<bool> g_aviso_bmp_extra{false};
}  // namespace

void TDatosMovilMovingMap::Pinta_Icono(const TPointIG& p, IDCcoord& dc, float angle) {
    if (!symbolIcon) return;
    // Without a configuration the icon keeps its own size. A 32-pixel icon with Cursor_Size 1.5
    // becomes 48 wide, and at device scale 2 mw is 48, so destino spans 96 device pixels centred
    // on p.
    const float tam = Config() ? Config()->Cursor_Size.GetValor() : 1.0f;
    const int w = static_cast<int>(static_cast<float>(symbolIcon->Width()) * tam);
    const int h = static_cast<int>(static_cast<float>(symbolIcon->Height()) * tam);
    const int s = dc.escala_dispositivo < 1 ? 1 : dc.escala_dispositivo;
    const int mw = w * s / 2;
    const int mh = h * s / 2;
    const TRectIG destino(p.x - mw, p.y - mh, p.x + mw, p.y + mh);
    const TRectIG origen = symbolIcon->Dib().Rect();
    // giro lives on this stack frame and datos only points to it, so it must stay in scope until
    // the drawing call returns.
    TMatriz3RodAdv giro(destino, origen, angle);
    TAdvStetchDIBitsData datos;
    datos.flags = TAdvStetchDIBitsData::TRANSFORMADA | TAdvStetchDIBitsData::ALPHA;
    datos.alpha = 255;
    datos.transformada = &giro;
    dc.StretchDIBits_Adv(destino, origen, symbolIcon->Dib(), &datos);
}

void TDatosMovilMovingMap::Pinta_BMP_Extra(IDCcoord& dc, const char* name) {
    TDibCache* cache = DibCache();
    if (!cache || !name) return;
    TStringNomFitx f;
    f.Set_Path_y_Fitx(plat::Carpeta_Programa().c_str(), "symbols");
    f.Set_Path_y_Fitx(f.nom_total(), "internal");
    f.Set_Path_y_Fitx(f.nom_total(), name);
    TDibIGyMask* icono = cache->Busca_o_Carga(f.nom_total());
    if (!icono) {
        // exchange returns the old value, so of several threads failing at once just one writes
        // the line.
        if (!g_aviso_bmp_extra.exchange(true)) {
            DString linea("Pinta_BMP_Extra file not found: ");
            linea << name << " " << f.npath();
            RegistraComun(linea.c_str(), true);
        }
        return;
    }
    // The half sizes ignore Cursor_Size, unlike those of Pinta_Icono, and a device scale below 1
    // counts as 1.
    const int s = dc.escala_dispositivo < 1 ? 1 : dc.escala_dispositivo;
    const int mw = icono->Width() * s / 2;
    const int mh = icono->Height() * s / 2;
    const TRectIG destino(screenPos.x - mw, screenPos.y - mh, screenPos.x + mw, screenPos.y + mh);
    dc.StretchDIBits_Transparent(destino, icono->Dib().Rect(), icono->Dib(), nullptr);
}
