// The device's window message numbers, button flags and virtual-key codes that the user interface
// exchanges with its windows. Message parameters are intptr_t; a point travels in the second
// parameter as two signed 16-bit halves, x low and y high.
#pragma once
#include <cstdint>

namespace plat {

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_USER = 0x0400;
// Our own messages, above the device's: bring the window to the front (TVentanaUI::Al_Frente).
constexpr uint32_t WM_APP = 0x8000;
constexpr uint32_t WM_AL_FRENTE = WM_APP + 1;

// Buttons held, in the first parameter of the pointer messages.
constexpr intptr_t MK_LBUTTON = 0x0001;
constexpr intptr_t MK_RBUTTON = 0x0002;
constexpr intptr_t MK_MBUTTON = 0x0010;

// Activation states of WM_ACTIVATE.
constexpr int WA_INACTIVE = 0;
constexpr int WA_ACTIVE = 1;
constexpr int WA_CLICKACTIVE = 2;

// One notch of a wheel.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes the window layer produces.
enum : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_OEM_1 = 186,       // ";"
    VK_OEM_PLUS = 187,    // the main "+"
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,   // the main "-"
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191,       // "/"
    VK_OEM_3 = 192,       // "`"
    VK_OEM_4 = 219,       // "["
    VK_OEM_5 = 220,       // "\"
    VK_OEM_6 = 221,       // "]"
    VK_OEM_7 = 222,       // "'"
};

// A point as the pointer messages carry it.
inline intptr_t Punto_Mensaje(int x, int y) {
    return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
inline int X_Mensaje(intptr_t p) { return static_cast<int16_t>(static_cast<uint32_t>(p) & 0xFFFF); }
inline int Y_Mensaje(intptr_t p) { return static_cast<int16_t>((static_cast<uint32_t>(p) >> 16) & 0xFFFF); }

}  // namespace plat
