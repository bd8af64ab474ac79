#ifndef PELLAMO_ART_TOOLS_PNGFILE_H
#define PELLAMO_ART_TOOLS_PNGFILE_H

#include <cstdint>
#include <vector>

#include "Pixels.h"

namespace pellamo::art::tools {

// An 8-bit RGB PNG whose zlib stream uses stored (uncompressed) deflate
// blocks: the files stay small enough at icon sizes, and the encoder stays a
// page long with no library behind it.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

}  // namespace pellamo::art::tools

#endif
