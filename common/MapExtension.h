#pragma once
// The extension block of an .rmp map: what the map format has no place for
// (named entrances, and the entrance an exit leads to), after the embedded
// tileset, where readers of the format stop reading. Maps without it are
// exactly the format's; a reader that does not know the block never sees
// it.
//
//   "TVXM"  magic
//   u16     version (1)
//   chunks until the end of the file, each:
//     4 bytes  tag
//     u32      length of the payload
//     payload
//
// Readers skip chunks whose tags they do not know. Tags:
//   "ENTR"  u16 count; each entrance: string name, u16 x, u16 y,
//           u8 layer, u8 direction (0 north ... 7 northwest)
//   "EXEN"  u16 count; each: u16 entity (its place in the map's entity
//           list, counting from 0), string entrance name
// Strings are a u16 length and that many bytes, as elsewhere in the map.
#include <cstdint>

namespace talvex {

constexpr char MapExtensionMagic[4] = {'T', 'V', 'X', 'M'};
constexpr uint16_t MapExtensionVersion = 1;
constexpr char MapEntrancesTag[4] = {'E', 'N', 'T', 'R'};
constexpr char MapExitEntrancesTag[4] = {'E', 'X', 'E', 'N'};

} // namespace talvex
