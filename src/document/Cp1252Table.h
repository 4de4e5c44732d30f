// What Windows-1252's bytes 0x80 to 0x9F stand for; the rest of the upper
// half is Latin-1. Shared by the widgets' text crossing and the check's
// UTF-8 output.
#pragma once

#include <array>

namespace velkard {

// The five unassigned bytes map to the C1 control of the same value, as
// Windows does, so every byte survives a round trip.
inline constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace velkard
