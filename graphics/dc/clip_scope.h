// A clip rectangle for the length of a scope: the new rectangle is cut to the clip already set, and
// the clip that was set before (or none) comes back when the scope ends, so that nested clips (a
// scroll box inside a scroll box) never paint outside the outer one.
#pragma once
#include <algorithm>

#include "base/geometry/rect_ig.h"
#include "graphics/dc/idc.h"

// Copies the context's clip rectangle; true when none is set (the rectangle is all zeros).
inline bool GetDCClipRect(const IDC& dc, TRectIG& r) { return !dc.GetClipRect(r); }

class TAmbitoClipIG {
  public:
    TAmbitoClipIG(IDC& dc, const TRectIG& r) : dc_(dc) {
        habia_ = dc_.GetClipRect(antes_);
        TRectIG c = r;
        if (habia_) {
            c.left = std::max(c.left, antes_.left);
            c.top = std::max(c.top, antes_.top);
            c.right = std::min(c.right, antes_.right);
            c.bottom = std::min(c.bottom, antes_.bottom);
        }
        // Nothing left to paint: an area of nothing, which the all-zero "no clip" must not become.
        if (c.right <= c.left || c.bottom <= c.top) c = TRectIG(1, 1, 1, 1);
        dc_.SelectClipRect(c);
    }
    ~TAmbitoClipIG() {
        if (habia_) dc_.SelectClipRect(antes_);
        else dc_.Fin_SelectClipRgn();
    }
    TAmbitoClipIG(const TAmbitoClipIG&) = delete;
    TAmbitoClipIG& operator=(const TAmbitoClipIG&) = delete;

  private:
    IDC& dc_;
    TRectIG antes_{0, 0, 0, 0};
    bool habia_ = false;
};
