#pragma once
// A reader of animated cursor files (".ani": RIFF "ACON" with an "anih" header, optional "rate"
// and "seq " chunks, and a "fram" list of cursor images). Counts are bounded; a malformed file is
// refused with a reason.
#include <cstdint>
#include <string>
#include <vector>

struct STRU_ANI_FRAME {
    uint16_t width = 0, height = 0;      // of the first image of the frame
    uint16_t hotspotX = 0, hotspotY = 0;  // cursor images carry a hot spot
    std::vector<uint8_t> image;           // the frame's icon/cursor data as stored
};

struct STRU_ANI_CURSOR {
    uint32_t width = 0, height = 0;
    std::vector<STRU_ANI_FRAME> frames;
    std::vector<uint32_t> sequence;  // frame index of each step
    std::vector<uint32_t> rates;     // display time of each step, in 1/60 s
};

class CAniCursorReader {
public:
    static constexpr uint32_t kMaxFrames = 256;
    static constexpr uint32_t kMaxSteps = 1024;

    static bool Read(const std::vector<uint8_t>& bytes, STRU_ANI_CURSOR& cursor, std::string* error = nullptr);
    static bool ReadFile(const std::wstring& path, STRU_ANI_CURSOR& cursor, std::string* error = nullptr);
    // Milliseconds of one whole pass through the steps.
    static uint32_t CycleMs(const STRU_ANI_CURSOR& cursor);
};
