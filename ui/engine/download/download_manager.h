// PDAUIEngineDownloadManager: the skin bitmaps fetched in the background. The downloads are not here
// yet; what the engine hands it is the end of a download, on the user-interface thread, which the
// tick reads from the command queue.
#pragma once
#include "base/strings/dstring.h"

class PDAUIEngineDownloadManager {
  public:
    virtual ~PDAUIEngineDownloadManager() = default;
    // The download with that id ended (ok: it succeeded) into the file, of the given type.
    virtual void GetBitmapAsyncEndInUIThread(int id, bool ok, const DString& fichero, const DString& tipo) {
        (void)id, (void)ok, (void)fichero, (void)tipo;
    }
};
