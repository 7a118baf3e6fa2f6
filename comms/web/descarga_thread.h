// TThreadFileDownload: downloads files in the background, one after the other, each under its
// name + ".part" and renamed when complete, and tells each requester through its callback (which
// runs on the download thread).
#pragma once
#include <atomic>

#include "base/containers/vector_templates.h"
#include "base/monitors/monitor_proc.h"
#include "base/threads/critical_section.h"
#include "base/threads/event_kvx.h"
#include "base/threads/thread_kvx.h"
#include "comms/web/cliente_http.h"

class TThreadFileDownload : public TThreadKVX {
  public:
    TThreadFileDownload();
    // Stops the thread: the running download is aborted and the thread is waited for.
    ~TThreadFileDownload() override;

    void Init();
    void DownLoadFile(const char* fichero, const char* url, const char* extra, TFuncDescargaAcabada callback,
                      void* user);
    // Gives the running batch up to ten seconds to finish.
    void Cancel();
    bool Descargando() const { return downloading_.load(); }
    void GetStringState(DString& texto) const;

    int Run() override;

  private:
    std::atomic<bool> started_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> downloading_{false};
    TEventKVX wakeEvent_;
    TEventKVX endEvent_;
    // Pending requests, new ones at the front; the thread takes the last.
    VectorP<TDownloadData> queue_;
    TCriticalSectionKVX lock_;
    // The running download's monitor, cancelled by the destructor.
    TMonitorProc monitor_;
};
