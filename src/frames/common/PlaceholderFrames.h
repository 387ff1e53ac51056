#pragma once
// Frames the manager and the frame base open by name, registered with their layouts so that the
// calls work; each gets its own behaviour with the window's area.
#include <cstdint>

#include "frames/common/HelpDocFrame.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"

namespace KZ {

class CNpcTalkFrame : public CBaseDlg {
public:
    // The dialogue with the current NPC ends (frames/social/NpcSocialServices.cpp).
    void EndTalk(bool force);
};
class CTaskTraceFrame : public CBaseDlg {};

// The bag is not written yet; this keeps the state the manager reads of it.
class CPlayerItemFrame : public CPlaceholderFrame {
public:
    // Set while the bag was closed for an estate action and is to open again with its result.
    uint8_t GetReopenFlag() const { return m_byReopen; }
    void SetReopenFlag(uint8_t flag) { m_byReopen = flag; }

private:
    uint8_t m_byReopen = 0;
};

}  // namespace KZ
