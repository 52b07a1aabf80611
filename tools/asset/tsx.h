// The tilesets a map written for Tiled names: their TSX files and their
// pictures, so that Tiled shows the game's tiles and keeps every GID.
#pragma once

#include <string>

#include "asset/png.h"

std::string EncodeTsx(const std::string &name, const std::string &image);  // A TSX of 256 tiles of 16x16, 16 across the 256x256 picture image
RgbaImage DrawCollisionSheet(void);             // The collision tileset's picture: value 0 clear, 1 solid, the others marked as passable
std::string WriteMissingTilesets(const std::string &tmxpath, const std::string &tileset, const std::string &collisionset, const std::string &tilespath);  // Each tileset that does not exist beside tmxpath, with its picture; "" or the fault
