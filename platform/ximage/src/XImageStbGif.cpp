// stb compiled for GIF alone, so it cannot fall back on a format it guesses for itself.
// Outside code: built without our warning flags (see CMakeLists.txt).
#include "XImageCodecs.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#include <stb_image.h>

// LZW: a code of 3 bits or more stands for at most 4096 pixels.
const ximage_codec::StbFormat ximage_codec::kStbGif{stbi_info_from_memory, stbi_load_from_memory, stbi_image_free,
                                                   stbi_failure_reason, 10923};
