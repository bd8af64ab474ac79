/*
 * Hands out the pictures built into the program as a pointer and a length, so nothing is copied
 * and the caller has nothing to free. A request with no matching picture gets a null pointer and
 * size 0.
 */
#include "window/art/Art.h"

#include "EmbeddedFiles.h"
#include "game/GameState.h"

namespace pellamo::art {
namespace {

using namespace embedded;

constexpr int WindowIconSize = 32;

}  // namespace

Blob StartPicture() { return {start_bmp, start_bmp_size}; }

Blob ArrowPicture(int direction, bool lit) {
    // Rows follow the game's direction codes, columns are resting then lit.
    static_assert(Up == 0 && Right == 1 && Down == 2 && Left == 3 && DirectionCount == 4);
    // Indexed directly by the direction code, so the row order must match the values asserted
    // above: ArrowPicture(1, true) takes row 1, column 1, which is right_lit_bmp.
    static const Blob pictures[DirectionCount][2] = {
        {{up_rest_bmp, up_rest_bmp_size}, {up_lit_bmp, up_lit_bmp_size}},
        {{right_rest_bmp, right_rest_bmp_size}, {right_lit_bmp, right_lit_bmp_size}},
        {{down_rest_bmp, down_rest_bmp_size}, {down_lit_bmp, down_lit_bmp_size}},
        {{left_rest_bmp, left_rest_bmp_size}, {left_lit_bmp, left_lit_bmp_size}},
    };
    // Must come before the lookup, since -1 or 4 would index outside the table's four rows.
    if (direction < 0 || direction >= DirectionCount) return {nullptr, 0};
    return pictures[direction][lit ? 1 : 0];
}

Blob IconPicture(int size) {
    if (size != WindowIconSize) return {nullptr, 0};
    return {icon32_bmp, icon32_bmp_size};
}

Blob StopPicture() { return {stop_bmp, stop_bmp_size}; }

}  // namespace pellamo::art
