#include "Art.h"

#include "EmbeddedFiles.h"

namespace pellamo::art {
namespace {

using namespace embedded;

struct SizedIcon {
    int size;
    Blob blob;
};

}  // namespace

Blob StartPicture() { return {start_bmp, start_bmp_size}; }

Blob ArrowPicture(int direction, bool lit) {
    // Rows follow the direction codes, columns are resting then lit.
    static const Blob pictures[4][2] = {
        {{up_rest_bmp, up_rest_bmp_size}, {up_lit_bmp, up_lit_bmp_size}},
        {{right_rest_bmp, right_rest_bmp_size}, {right_lit_bmp, right_lit_bmp_size}},
        {{down_rest_bmp, down_rest_bmp_size}, {down_lit_bmp, down_lit_bmp_size}},
        {{left_rest_bmp, left_rest_bmp_size}, {left_lit_bmp, left_lit_bmp_size}},
    };
    if (direction < 0 || direction > 3) return {nullptr, 0};
    return pictures[direction][lit ? 1 : 0];
}

Blob IconPicture(int size) {
    static const SizedIcon icons[] = {
        {32, {icon32_bmp, icon32_bmp_size}},    {48, {icon48_bmp, icon48_bmp_size}},
        {64, {icon64_bmp, icon64_bmp_size}},    {128, {icon128_bmp, icon128_bmp_size}},
        {256, {icon256_bmp, icon256_bmp_size}},
    };
    for (const SizedIcon& icon : icons)
        if (icon.size == size) return icon.blob;
    return {nullptr, 0};
}

}  // namespace pellamo::art
