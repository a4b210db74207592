#pragma once
// The three picture readers behind Surface::Load. Each reads from the
// file's current position and reports only success; on failure the
// surface's contents have no meaning.
#include <cstdio>

namespace talvex {

class Surface;

bool ReadPng(std::FILE* file, Surface& surface);
bool ReadBmp(std::FILE* file, Surface& surface);
// Any file reaches this reader last; it checks no identification byte.
bool ReadPcx(std::FILE* file, Surface& surface);

} // namespace talvex
