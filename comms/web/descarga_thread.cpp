#include "comms/web/descarga_thread.h"

#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "platform/files.h"
#include "platform/threads.h"

namespace {
// The reason of a downloaded file that begins with "ERROR=" (its first kilobyte at most).
bool Lee_Negativa(const DString& fichero, DString& razon) {
    TFicheroKVX f;
    if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_BINARIO, nullptr)) return false;
    char b[1025] = {};
    int64_t tam = f.FileSize64();
    int n = static_cast<int>(tam < 1024 ? tam : 1024);
    if (n < 6 || !f.LeeTokenBin(b, n) || std::strncmp(b, "ERROR=", 6) != 0) return false;
    razon = b + 6;
    return true;
}
}  // namespace

TThreadFileDownload::TThreadFileDownload() : TThreadKVX("TThreadFileDownload"), queue_(5, 5, true) {}

TThreadFileDownload::~TThreadFileDownload() {
    if (started_.load() && TieneHandle()) {
        stopRequested_.store(true);
        // Aborts the transfer under way; the thread then takes no further request.
        monitor_.Cancelar();
        wakeEvent_.SetEvent();
        endEvent_.WaitForSingleObject(plat::ESPERA_INFINITA);
        // The thread's last touch of this object is clearing its running flag.
        while (Running()) plat::Duerme(1);
    }
    TCriticalSectionKVXEntra e(lock_);
    queue_.Vacia(true);
}

void TThreadFileDownload::Init() {
    bool esperado = false;
    if (!started_.compare_exchange_strong(esperado, true)) return;
    Start();
}

void TThreadFileDownload::DownLoadFile(const char* fichero, const char* url, const char* extra,
                                       TFuncDescargaAcabada callback, void* user) {
    TDownloadData* d = new TDownloadData();
    d->descarga = 1;
    d->fichero = fichero;
    d->url = url;
    d->campos = extra;
    d->callback = callback;
    d->user = user;
    {
        TCriticalSectionKVXEntra e(lock_);
        queue_.Inserta(d, 0);
    }
    Init();
    wakeEvent_.SetEvent();
}

void TThreadFileDownload::Cancel() {
    if (!started_.load() || !downloading_.load()) return;
    wakeEvent_.SetEvent();
    for (int i = 0; i < 100 && downloading_.load(); ++i) plat::Duerme(100);
}

void TThreadFileDownload::GetStringState(DString& texto) const {
    if (!started_.load()) texto << " NoIniciado ";
    if (stopRequested_.load()) texto << " Acabar ";
    if (finished_.load()) texto << " Acabado ";
    if (downloading_.load()) texto << " Descargando ";
}

int TThreadFileDownload::Run() {
    SetPrioridadActual(2);
    for (;;) {
        wakeEvent_.WaitForSingleObject(plat::ESPERA_INFINITA);
        bool vacia;
        {
            TCriticalSectionKVXEntra e(lock_);
            vacia = queue_.Num_Elem() == 0;
        }
        if (stopRequested_.load() && vacia) {
            started_.store(false);
            break;
        }
        downloading_.store(true);
        while (!stopRequested_.load()) {
            TDownloadData* d;
            {
                TCriticalSectionKVXEntra e(lock_);
                if (queue_.Num_Elem() == 0) break;
                d = queue_.Ultimo();
            }
            DString destino = d->fichero;
            DString parte = destino;
            parte << ".part";
            d->fichero = parte;
            DString error;
            bool ok = false;
            try {
                ok = Ejecuta_Peticion_HTTP(*d, &error, &monitor_);
            } catch (...) {
                error = "Exception in the download";
            }
            // A service that refuses answers 200 with "ERROR=" and its reason, in the answer text
            // or as the downloaded file's content.
            DString negativa;
            if (ok && (d->respuesta.strncmp("ERROR=", 6) == 0 || Lee_Negativa(parte, negativa))) {
                ok = false;
                error = negativa.IsEmpty() ? d->respuesta.SubString(6) : negativa;
                plat::Borra(parte.c_str());
            }
            if (ok && !plat::Reemplaza(parte.c_str(), destino.c_str())) {
                ok = false;
                error = "Error renaming the downloaded file ";
                error << destino;
                plat::Borra(parte.c_str());
            }
            d->fichero = destino;
            // A failing callback must not end the thread that its owner waits for.
            try {
                if (d->callback) d->callback(d->user, d, error, ok);
            } catch (...) {
                RegistraComun("Exception in a download callback", true);
            }
            TCriticalSectionKVXEntra e(lock_);
            queue_.Elimina_Ptr(d);
        }
        downloading_.store(false);
        if (stopRequested_.load()) break;
    }
    finished_.store(true);
    endEvent_.SetEvent();
    return 0;
}
