// TPDAUIEngineElementAutoHideBox: a box that starts hidden and hides itself again when its element
// timer fires; a page shows it (visible, StartTimer) for a transient message or tool strip.
#pragma once
#include "ui/elements/box/box.h"

class TPDAUIEngineElementAutoHideBox : public TPDAUIEngineElementBox {
  public:
    TPDAUIEngineElementAutoHideBox() {
        tag = "autohidebox";
        visible = false;
        timerInterval = 1000;
    }
    void OnTimer() override {
        StopTimer();
        visible = false;
        Invalidate();
    }
};
