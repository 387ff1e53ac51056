#pragma once
// Frames the manager and the frame base open by name, registered with their layouts so that the
// calls work; each gets its own behaviour with the window's area.
#include <cstdint>

#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"

namespace KZ {

class CTooltipsFrame : public CBaseDlg {};
class CNpcTalkFrame : public CBaseDlg {};
class CTaskTraceFrame : public CBaseDlg {};

class CHelpDocFrame : public CBaseDlg {
public:
    // Selects the topic of the help id; remembered until the help window is built.
    void OpenTopic(uint16_t helpId) { m_wTopic = helpId; }
    uint16_t GetTopic() const { return m_wTopic; }

private:
    uint16_t m_wTopic = 0;
};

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
