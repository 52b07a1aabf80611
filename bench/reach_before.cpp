// The reach search as the bench's yardstick keeps it: the sources of an
// earlier search, taken from the repository's history into the build tree
// (bench/CMakeLists.txt), built here inside a namespace of their own so that
// both searches live in one program.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "level/map.h"
#include "players/collision.h"
#include "players/controller.h"
#include "players/player.h"
#include "runtime/input.h"
#include "runtime/platform.h"

namespace before {
#include "asset/reach.cpp"
#include "asset/reachbound.cpp"
#include "asset/reachmoves.cpp"
}  // namespace before
