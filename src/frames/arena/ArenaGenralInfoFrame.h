#pragma once
// "ArenaGenralInfoFrame": the practice setup. How many opponents (1 to 3), their level (the hero's
// up to nine above, at most 100) and a face for each; the choice window reads it when practice starts.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class Window;
}  // namespace CEGUI

namespace KZ {

class CArenaGenralInfoFrame : public CBaseDlg {
public:
    static constexpr int kFaces = 6, kBoxes = 3;
    static constexpr int kMaxLevel = 100, kLevelItems = 10;

    CArenaGenralInfoFrame();

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }
    void ResetContent() override;

    void Refresh();
    void FillLevelList();
    bool AddFace(uint32_t face);
    bool RemoveFace(uint32_t face);

    bool OnFaceClick(const CEGUI::EventArgs& args);
    bool OnFaceRightClick(const CEGUI::EventArgs& args);
    bool OnCountAccepted(const CEGUI::EventArgs& args);
    bool OnLevelAccepted(const CEGUI::EventArgs& args);
    bool OnBackClick(const CEGUI::EventArgs& args);
    bool OnNextClick(const CEGUI::EventArgs& args);

    uint8_t GetPracticeLevel() const { return m_byLevel; }
    uint8_t GetChosenFace(uint32_t index) const { return index < kBoxes ? m_abyFaces[index] : 255; }
    std::wstring GetFacePath(uint32_t face) const;
    uint8_t GetOpponentCount() const { return m_byCount; }

private:
    uint8_t m_byLevel = 0;
    uint8_t m_byCount = 1;
    uint8_t m_abyFaces[kBoxes] = {255, 255, 255};
    CEGUI::Window* m_pBoxes[kBoxes] = {nullptr, nullptr, nullptr};
    CEGUI::Window* m_pMasks[kBoxes] = {nullptr, nullptr, nullptr};
    CEGUI::Window* m_pFaces[kFaces] = {};
    CEGUI::Combobox* m_pCountList = nullptr;
    CEGUI::Combobox* m_pLevelList = nullptr;
};

}  // namespace KZ
