// The standard headers most library files include, precompiled once per library in the ci build
// (QUORV_PCH_LIBRERIAS): parsing them is most of a small file's compile. Only standard headers, so
// that no file sees a project name it did not include.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
