#pragma once
// Frames the manager and the frame base open by name, registered with their layouts so that the
// calls work; each gets its own behaviour with the window's area.
#include <cstdint>

#include "wnd/BaseDlg.h"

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

}  // namespace KZ
