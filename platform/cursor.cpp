/*
 * Remembers the current cursor shape and passes each request to the installed hook. The shape is
 * stored before the hook runs, so a hook that asks for it gets the new one.
 */
#include "platform/cursor.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<FuncionCursor> g_hook{nullptr};
std::atomic<int> g_actual{static_cast<int>(TCursor::Flecha)};
}  // namespace

void Set_Hook_Cursor(FuncionCursor f) { g_hook.store(f); }

TCursor Cursor_Set(TCursor c) {
    TCursor previo = static_cast<TCursor>(g_actual.exchange(static_cast<int>(c)));
    if (FuncionCursor f = g_hook.load()) f(c);
    return previo;
}

TCursor Cursor_Actual() { return static_cast<TCursor>(g_actual.load()); }

}  // namespace plat
