// Putting a build made in memory into the running engine, all of it or none.
#pragma once

#include <string>

#include "asset/build.h"

std::string InstallBuild(const BuiltData &data);   // Make the map, tiles, background and animations of data and put them in place of the running ones; "" or the fault, nothing changed
