// Types and constants of OpenGL ES 1.x (common profile) and EGL 1.x as the standard defines them.
// The system's headers are not included: every call goes through the table of funciones_gl.h, so
// only the types and the values passed are needed here.
#pragma once
#include <cstdint>

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLsizei = int;
using GLuint = unsigned int;
using GLubyte = unsigned char;
using GLshort = short;
using GLushort = unsigned short;
using GLfloat = float;
using GLclampf = float;

using EGLBoolean = unsigned int;
using EGLint = int32_t;
using EGLenum = unsigned int;
using EGLDisplay = void*;
using EGLConfig = void*;
using EGLSurface = void*;
using EGLContext = void*;
// Pointer-sized on every platform we run on; the window system gives the meaning.
using EGLNativeDisplayType = void*;
using EGLNativeWindowType = uintptr_t;
using EGLNativePixmapType = uintptr_t;
using EGLFuncionExt = void (*)();

// ---- OpenGL ES --------------------------------------------------------------------------------
constexpr GLenum GL_NO_ERROR = 0;
constexpr GLenum GL_INVALID_ENUM = 0x0500;
constexpr GLenum GL_INVALID_VALUE = 0x0501;
constexpr GLenum GL_INVALID_OPERATION = 0x0502;
constexpr GLenum GL_STACK_OVERFLOW = 0x0503;
constexpr GLenum GL_STACK_UNDERFLOW = 0x0504;
constexpr GLenum GL_OUT_OF_MEMORY = 0x0505;

// The two clear bits do not overlap and are joined with |: BeginPaint clears a window with 0x4000
// | 0x0100 = 0x4100, but other targets with the depth bit alone.
constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x0100;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x4000;

constexpr GLenum GL_POINTS = 0x0000;
constexpr GLenum GL_LINES = 0x0001;
constexpr GLenum GL_LINE_LOOP = 0x0002;
constexpr GLenum GL_LINE_STRIP = 0x0003;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
constexpr GLenum GL_TRIANGLE_FAN = 0x0006;

constexpr GLenum GL_LEQUAL = 0x0203;
constexpr GLenum GL_ALWAYS = 0x0207;
constexpr GLenum GL_ONE = 1;
constexpr GLenum GL_SRC_COLOR = 0x0300;
constexpr GLenum GL_SRC_ALPHA = 0x0302;
constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum GL_FRONT = 0x0404;
constexpr GLenum GL_BACK = 0x0405;

// These modes go through glFogf as floats. Integers this small convert to float without loss, so
// the driver gets the exact value back.
constexpr GLenum GL_EXP = 0x0800;
constexpr GLenum GL_EXP2 = 0x0801;
constexpr GLenum GL_CULL_FACE = 0x0B44;
constexpr GLenum GL_FOG = 0x0B60;
constexpr GLenum GL_FOG_DENSITY = 0x0B62;
constexpr GLenum GL_FOG_START = 0x0B63;
constexpr GLenum GL_FOG_END = 0x0B64;
constexpr GLenum GL_FOG_MODE = 0x0B65;
constexpr GLenum GL_FOG_COLOR = 0x0B66;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_BLEND = 0x0BE2;
// Row alignment in bytes. Three 16-bit texels take 6 bytes; an alignment of 4 would make GL skip
// to byte 8 for the next row, while 2 keeps the rows packed.
constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum GL_PACK_ALIGNMENT = 0x0D05;
constexpr GLenum GL_MAX_TEXTURE_SIZE = 0x0D33;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;

constexpr GLenum GL_BYTE = 0x1400;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_SHORT = 0x1402;
constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
constexpr GLenum GL_FLOAT = 0x1406;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_TEXTURE = 0x1702;
constexpr GLenum GL_ALPHA = 0x1906;
constexpr GLenum GL_RGB = 0x1907;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_LUMINANCE_ALPHA = 0x190A;
constexpr GLenum GL_FLAT = 0x1D00;
constexpr GLenum GL_SMOOTH = 0x1D01;
constexpr GLenum GL_MODULATE = 0x2100;
constexpr GLenum GL_TEXTURE_ENV_MODE = 0x2200;
constexpr GLenum GL_TEXTURE_ENV = 0x2300;
constexpr GLenum GL_NEAREST = 0x2600;
constexpr GLenum GL_LINEAR = 0x2601;
constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum GL_TEXTURE_WRAP_S = 0x2802;
constexpr GLenum GL_TEXTURE_WRAP_T = 0x2803;
constexpr GLenum GL_REPEAT = 0x2901;
// Planes are numbered in sequence, so plane i is GL_CLIP_PLANE0 + i and the four used for a
// rectangle are 0x3000 to 0x3003. EGL_SUCCESS has the same number; the two belong to different
// APIs and must not be compared.
constexpr GLenum GL_CLIP_PLANE0 = 0x3000;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;
constexpr GLenum GL_POLYGON_OFFSET_FILL = 0x8037;
constexpr GLenum GL_VERTEX_ARRAY = 0x8074;
constexpr GLenum GL_COLOR_ARRAY = 0x8076;
constexpr GLenum GL_TEXTURE_COORD_ARRAY = 0x8078;
constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;
// One texel in 16 bits: red in bits 15 to 11, green in 10 to 5, blue in 4 to 0. Pure green is 63
// << 5 = 0x07E0.
constexpr GLenum GL_UNSIGNED_SHORT_5_6_5 = 0x8363;

// ---- EGL ----------------------------------------------------------------------------------------
constexpr EGLBoolean EGL_FALSE = 0;
constexpr EGLBoolean EGL_TRUE = 1;
constexpr EGLint EGL_DONT_CARE = -1;
// Success is not zero here, unlike GL_NO_ERROR, so a result of eglGetError has to be compared with
// this value and not tested as true or false.
constexpr EGLint EGL_SUCCESS = 0x3000;
constexpr EGLint EGL_BUFFER_SIZE = 0x3020;
constexpr EGLint EGL_BLUE_SIZE = 0x3022;
constexpr EGLint EGL_GREEN_SIZE = 0x3023;
constexpr EGLint EGL_RED_SIZE = 0x3024;
constexpr EGLint EGL_DEPTH_SIZE = 0x3025;
constexpr EGLint EGL_LEVEL = 0x3029;
constexpr EGLint EGL_SURFACE_TYPE = 0x3033;
// Ends an attribute list. The lists are name and value pairs without a count, so one lacking this
// entry would be read past its end.
constexpr EGLint EGL_NONE = 0x3038;
constexpr EGLint EGL_HEIGHT = 0x3056;
constexpr EGLint EGL_WIDTH = 0x3057;
constexpr EGLint EGL_CORE_NATIVE_ENGINE = 0x305B;
// Bits of the EGL_SURFACE_TYPE mask, not exclusive values: a configuration good for both windows
// and pbuffers reports at least 0x0004 | 0x0001 = 0x0005.
constexpr EGLint EGL_PBUFFER_BIT = 0x0001;
constexpr EGLint EGL_PIXMAP_BIT = 0x0002;
constexpr EGLint EGL_WINDOW_BIT = 0x0004;
constexpr EGLenum EGL_PLATFORM_X11_KHR = 0x31D5;
constexpr EGLenum EGL_PLATFORM_SURFACELESS_MESA = 0x31DD;

// The empty handles are all null, so code can test one with a plain !surface or !display. Being
// inline, each is one object shared by the files that include this header.
inline const EGLNativeDisplayType EGL_DEFAULT_DISPLAY = nullptr;
inline const EGLDisplay EGL_NO_DISPLAY = nullptr;
inline const EGLSurface EGL_NO_SURFACE = nullptr;
inline const EGLContext EGL_NO_CONTEXT = nullptr;
