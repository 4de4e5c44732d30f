// The pictures compiled into the program as pixels (made at build time by
// tools/IconPixels.cpp from the PNG files of the same resource paths).
#pragma once

#include <cstdint>

namespace velkard::gui {

struct BuiltInPicture
{
    const char* resource; // e.g. ":/icons/new.png"; null ends the table
    int width;
    int height;
    const std::uint32_t* argb; // premultiplied, row by row
};

extern const BuiltInPicture kBuiltInPictures[];

} // namespace velkard::gui
