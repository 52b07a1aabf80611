// What a content file means, compared: a Tiled file (TMX, TSX, a template, a
// rule map) as its tree of elements, a picture by its pixels, so that a save
// in another version of Tiled or of an image editor compares equal to what
// the tools write, and a real change is named where it lies.
#pragma once

#include <string>

std::string CompareMeaning(const std::string &want, const std::string &got);   // "" when file got means what file want does, else the first difference: where, what got holds, what want holds
std::string CompareXmlMeaning(const std::string &want, const std::string &got);  // The same for two Tiled XML texts: attributes in any order, properties, objects, tilesets and tiles in any order, layer cells by value, the root's version header and formatting ignored
std::string ComparePixels(const std::string &want, const std::string &got);    // The same for two PNG files: size and pixels, fully transparent pixels alike whatever their colour
