// TPDAUIEngineResourceManager: where elements take the skin's bitmaps by name. The skin file search
// is not here yet, so a manager finds no bitmap; callers handle a null bitmap as a missing one.
#pragma once
#include "base/strings/dstring.h"

class TDibIG;

class TPDAUIEngineResourceManager {
  public:
    virtual ~TPDAUIEngineResourceManager() = default;
    // The bitmap of that name, owned by the manager; null when there is none.
    virtual TDibIG* GetBitmap(const DString& nombre) {
        (void)nombre;
        return nullptr;
    }
    // Forgets every resource (a page's manager when the page goes).
    virtual void Clear() {}
};
