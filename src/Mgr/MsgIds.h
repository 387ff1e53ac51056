#pragma once
// Message ids that the manager, the frame base and the common windows exchange.
#include <cstdint>

constexpr uint32_t MSG_FRAME_SHOWN = 0xA45;
constexpr uint32_t MSG_FRAME_HIDDEN = 0xA46;
constexpr uint32_t MSG_TRAINING_EVENT = 0x2007B6;
constexpr uint32_t MSG_TRAINING_STOP = 0x2007B7;
constexpr uint32_t MSG_MSGBOX_ANSWER = 0x2007EA;
constexpr uint32_t MSG_MSGBOX_CONTEXT = 0x2007ED;
constexpr uint32_t MSG_CHANGE_GUI_STATE = 0x2007E9;
constexpr uint32_t MSG_CHANGE_GUI_SUBSTATE = 0x200804;
constexpr uint32_t MSG_STATE_ENTERED = 0x2007FE;
constexpr uint32_t MSG_GIFT_NOTICE = 0x20078F;
constexpr uint32_t MSG_ITEM_GAIN = 0x20043B;

// Answers of the message box.
constexpr uint32_t MSGBOX_ANSWER_CANCEL = 1;
constexpr uint32_t MSGBOX_ANSWER_OK = 2;

// Button masks of the message box.
constexpr uint8_t MSGBOX_BTN_CANCEL = 1;
constexpr uint8_t MSGBOX_BTN_OK = 2;
constexpr uint8_t MSGBOX_BTN_INPUT = 4;
