// stb compiled for TGA alone, so it cannot fall back on a format it guesses for itself.
// Outside code: built without our warning flags (see CMakeLists.txt).
#include "XImageCodecs.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#include <stb_image.h>

// An RLE packet of 2 bytes covers at most 128 pixels.
const ximage_codec::StbFormat ximage_codec::kStbTga{stbi_info_from_memory, stbi_load_from_memory, stbi_image_free,
                                                   stbi_failure_reason, 64};
