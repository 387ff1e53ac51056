/*
 * Keeps the bubble's number and builds it under prefix "Friend<number>".
 */
#include "frames/chat/FriendBlebFrame.h"

namespace KZ {

void CFriendBlebFrame::Create(int32_t number) {
    m_nIndex = number;
    Build(L"Friend" + std::to_wstring(number), "NpcName");
}

}  // namespace KZ
