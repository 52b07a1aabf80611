// Which map the preview opens when none is named.
#pragma once

#include <string>

std::string DefaultMapPath(const char *argv0);   // The installed (or zipped) copy of the built-in level's sources beside this program, else assets/level1.tmx
