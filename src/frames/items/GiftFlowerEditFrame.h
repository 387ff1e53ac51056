#pragma once
// The firework message editor "GiftFlowerEditFrame": sets off a firework of the bag for a chosen
// player with a short message, which the recipient also sees in the private talk.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class EventArgs;
class Combobox;
}  // namespace CEGUI

namespace KZ {

class CGiftFlowerEditFrame : public CBaseDlg {
public:
    static constexpr size_t kMaxMessage = 30;

    CGiftFlowerEditFrame() { m_earlierTargets.reserve(4); }
    ~CGiftFlowerEditFrame() override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // The refresh: targets, then the firework's preset messages.
    void ClampToScreen() override;

    void SetItem(uint8_t bagId, uint8_t bagSlot) {
        m_byBag = bagId;
        m_bySlot = bagSlot;
    }
    void SetTarget(int32_t playerId) { m_nTarget = playerId; }
    int32_t GetTarget() const { return m_nTarget; }
    // Seconds of the clock the gap between two fireworks is measured on (tests set their own).
    static void SetClock(std::function<std::time_t()> clock);

private:
    void AddTarget(const wchar_t* name, uint32_t id);
    void ClearBox(CEGUI::Combobox* box);
    void SendTalkLine(uint32_t target, const std::wstring& message);
    bool OnUseClick(const CEGUI::EventArgs& args);
    bool OnBuyClick(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);

    CEGUI::Combobox* m_pMessage = nullptr;
    CEGUI::Combobox* m_pTargetBox = nullptr;
    uint8_t m_byBag = 0;
    uint8_t m_bySlot = 0;
    int32_t m_nTarget = -1;
    std::vector<uint32_t> m_earlierTargets;
    std::map<uint32_t, bool> m_listed;
    std::time_t m_lastUse = 0;
};

}  // namespace KZ
