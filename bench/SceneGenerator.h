#pragma once

#include <QByteArray>
#include <cstdint>

namespace modulino::bench {

// A scene file as the editor writes it, with `pieces` random pieces: random shapes, sizes and
// positions with one decimal, colours with two decimals and flags. The same seed gives the same
// file.
QByteArray generateScene(int pieces, std::uint32_t seed = 1);

// A built scene of `pieces` pieces as a builder makes one: the walls of a square tower, course on
// course of bricks in two colours, each course resting on the one below; few kinds, a layer every
// 38 pieces.
QByteArray generateBuiltScene(int pieces);

// A wall in running bond as a mason lays one: bricks 2 × 1 × 1, 100 to a course, every other
// course shifted by half a brick with a half brick at either end, until `pieces` pieces.
QByteArray generateWall(int pieces);

} // namespace modulino::bench
