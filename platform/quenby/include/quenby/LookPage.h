#pragma once
// A story page the game logic queues in the interface's page viewer.
#include <cstdint>
#include <string>

// wparam: a STRU_LOOK_PAGE valid during the call.
constexpr uint32_t MSG_LOOK_ADD_PAGE = 0x20133D;

struct STRU_LOOK_PAGE {
  uint16_t width = 0;  // picture size given to the screen; 0: no picture
  uint16_t height = 0;
  std::wstring picture;
  uint16_t x = 0;  // text background on an 800x600 screen
  uint16_t y = 0;
  std::wstring text;
  std::wstring font;
  int16_t ticks = 0;    // auto-advance budget; 0 waits for a click
  uint8_t replace = 0;  // non-zero: the text replaces the shown text
  std::wstring title;
  uint32_t titleColour = 0xFFFFFFFFu;
};
