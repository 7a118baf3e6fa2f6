#include "base/monitors/monitor_proc.h"

constinit TCriticalSectionKVX2 cs_monitores;

TMonitorProc::TMonitorProc() {
    Reset();
}

TMonitorProc::~TMonitorProc() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    Desengancha();
    texto.Deletea();
    detalle.Deletea();
}

// Clears both links on both sides, so that neither monitor keeps a pointer to the other.
// Caller holds the monitor lock.
void TMonitorProc::Desengancha() {
    if (padre) {
        if (padre->hijo == this) padre->hijo = nullptr;
        padre = nullptr;
    }
    if (hijo) {
        if (hijo->padre == this) hijo->padre = nullptr;
        hijo = nullptr;
    }
}

void TMonitorProc::Reset() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    n_hecho.store(-1);
    n_total.store(10);
    texto.Deletea();
    detalle.Deletea();
    cancel.store(0);
    acabado.store(0);
    Desengancha();
}

void TMonitorProc::Start(int n) {
    n_hecho.store(0);
    cancel.store(0);
    n_total.store(n);
}

bool TMonitorProc::Incre(int k) {
    n_hecho += k;
    if (cancel.load()) return false;
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    return !(padre && padre->HayStop());
}

void TMonitorProc::SetNpasos(int n) {
    n_hecho.store(n);
    ActualizaBarras();
}

bool TMonitorProc::HayStop() {
    if (cancel.load()) return true;
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    for (TMonitorProc* p = padre; p; p = p->padre)
        if (p->cancel.load()) return true;
    return false;
}

void TMonitorProc::Cancelar() {
    cancel.store(1);
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    if (func_cancel) func_cancel(contexto_cancel);
    if (hijo) hijo->Cancelar();
}

float TMonitorProc::Porcentaje() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    try {
        int32_t total = n_total.load();
        if (total < 1) return 0.0f;
        float parte_hijo = 0.0f;
        if (hijo) {
            float ph = hijo->Porcentaje();
            if (ph < 0.0f) ph = 0.0f;
            parte_hijo = ph * 0.01f * static_cast<float>(hijo->parte);
        }
        float p = (static_cast<float>(n_hecho.load()) + parte_hijo) / static_cast<float>(total);
        if (p < 0.0f) p = 0.0f;
        return p * 100.0f;
    } catch (...) {
        return 0.0f;
    }
}

DString TMonitorProc::Texto_Proceso(bool con_hijo) {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    DString r(texto);
    if (!detalle.IsEmpty()) r << "  " << detalle;
    if (con_hijo && hijo) {
        DString th = hijo->Texto_Proceso(true);
        if (!th.IsEmpty()) r << ' ' << th;
    }
    return r;
}

void TMonitorProc::DeleteStr() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    texto.Deletea();
    detalle.Deletea();
}

void TMonitorProc::SetTexto(const char* t) {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    texto = t;
}

void TMonitorProc::SetDetalle(const char* t) {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    detalle = t;
}

DString TMonitorProc::GetTexto() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    return texto;
}

DString TMonitorProc::GetDetalle() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    return detalle;
}

void TMonitorProc::SetFuncCancel(TFuncCancelMonitor f, void* contexto) {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    func_cancel = f;
    contexto_cancel = contexto;
}

void TMonitorProc::GetFuncCancel(TFuncCancelMonitor& f, void*& contexto) {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    f = func_cancel;
    contexto = contexto_cancel;
}

TMonitorProc* TMonitorProc::Padre() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    return padre;
}

TMonitorProc* TMonitorProc::Hijo() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    return hijo;
}

TMonitorProcHijo::TMonitorProcHijo(TMonitorProc* p, int n) {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    padre = p;
    parte = n;
    if (p) {
        cancel.store(p->cancel.load());
        p->hijo = this;
    }
}

// Unlinked here, not in the base destructor: the display may still call this child's virtual
// operations through the parent until the link is gone.
TMonitorProcHijo::~TMonitorProcHijo() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    if (padre) {
        padre->n_hecho += parte;
        if (padre->hijo == this) padre->hijo = nullptr;
        // A cancelled child leaves its parent cancelled; a child whose flag was cleared (by Start)
        // must not take back a cancellation the user gave to the parent.
        if (cancel.load()) padre->cancel.store(1);
        padre = nullptr;
    }
}

void TMonitorProcHijo::ActualizaBarras() {
    TCriticalSectionKVXEntra e(cs_monitores.cs);
    if (padre) padre->ActualizaBarras();
}
