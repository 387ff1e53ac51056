#pragma once
// "HeadFrame": the hero's and his pet's head pictures with their bars, the increment buttons, the
// buttons that open the magic cards and the help, and the head of the player picked in the scene
// with its menus. Right clicks on the bars use medicines, the feed button pet food.
// The earlier edition's head frame is the same object without the pet side: its bars are HP, MP,
// stamina (where rage is), dander, cleanliness ("Exp") and hunger ("OnlineTime"), and a picked home
// model gets a head of its own.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "wnd/BaseDlg.h"
#include "frames/battle/DuelFrame.h"
#include "wnd/FrameRegistryTable.h"

namespace CEGUI {
class Window;
class ProgressBar;
}  // namespace CEGUI

class IStringTable;
class IGameDataMgr;
class IBag;
struct STRU_PET_SHOW_INFO;
class IEarlyHeadBars;

namespace KZ {

// A tooltip text with its "%u" places filled in order; a number without a place left is dropped.
std::wstring FillUnsignedPlaces(const std::wstring& text, std::initializer_list<uint64_t> numbers);

// Pet food: item class 6, subclass 19 of a type id.
bool IsPetFoodType(uint32_t typeId);

class CHeadFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override { ClearTarget(); }
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void CheckLevelUpNotice(const int64_t* gain);
    void ClearTarget();
    void ShowTarget(int16_t x, int16_t y);

    bool OnPlayerIconClicked(const CEGUI::EventArgs& args);
    bool OnPetIconClicked(const CEGUI::EventArgs& args);
    bool OnHpBarPressed(const CEGUI::EventArgs& args);
    bool OnMpBarPressed(const CEGUI::EventArgs& args);
    bool OnPetHpBarPressed(const CEGUI::EventArgs& args);
    bool OnPetMpBarPressed(const CEGUI::EventArgs& args);
    bool OnTargetPressed(const CEGUI::EventArgs& args);
    bool OnTargetHover(const CEGUI::EventArgs& args);
    bool OnSheetPressed(const CEGUI::EventArgs& args);
    bool OnEatPressed(const CEGUI::EventArgs& args);
    bool OnDanderPressed(const CEGUI::EventArgs& args);
    bool OnPetPointsButtonClicked(const CEGUI::EventArgs& args);
    bool OnPointsButtonClicked(const CEGUI::EventArgs& args);
    bool OnLevelUpButtonClicked(const CEGUI::EventArgs& args);
    bool OnHelperClicked(const CEGUI::EventArgs& args);

    // Medicines of a use kind (2 HP, 3 MP): true when one was used or nothing was to be done.
    bool UseHeroDrug(uint8_t kind);
    bool UsePetDrug(uint8_t kind);

    // 255 none, 0 a player, 1 a home model; the player's or the owner's id.
    uint8_t m_byTargetKind = 255;
    uint32_t m_dwTargetId = 0;

private:
    int32_t GameState() const;
    IBag* MainBag() const;
    bool UseDrug(uint8_t kind, bool pet);
    void RefreshPlayerIcon();
    void SetBarTip(CEGUI::Window* bar, uint32_t textId, std::initializer_list<uint64_t> numbers,
                   const wchar_t* prefix = L"");
    void OnHeroValueChanged(int index, std::optional<int32_t> value);
    void SetBar(CEGUI::ProgressBar* bar, double value, double max, uint32_t textId,
                std::initializer_list<uint64_t> numbers, const wchar_t* prefix = L"");
    const STRU_PET_SHOW_INFO* CurrentPetRecord() const;
    int32_t CurrentPetId() const;
    void OnPetValueChanged(int32_t petId, uint32_t value, bool hp);
    void OnDuelRequest(const wchar_t* name);
    void ShowPlayerNotice(uint32_t playerId);
    void TogglePlayerSheet();

    // The earlier edition.
    IEarlyHeadBars* EarlyBars() const;
    void RefreshLifeBars(bool staminaOnly);
    void ShowEarlyTarget();
    // The target's (or the estate owner's) name and model; false when he is not known.
    bool TargetLooks(std::wstring* name, uint32_t* modelId) const;

    IStringTable* m_pStrings = nullptr;
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::Window* m_pPlayerIcon = nullptr;
    CEGUI::Window* m_pTargetIcon = nullptr;
    CEGUI::Window* m_pTargetIconBG = nullptr;
    CEGUI::ProgressBar* m_pHp = nullptr;
    CEGUI::ProgressBar* m_pMp = nullptr;
    CEGUI::ProgressBar* m_pRage = nullptr;  // the earlier edition: "HeadFrame/Stamina"
    CEGUI::ProgressBar* m_pExp = nullptr;  // the earlier edition: the hero's cleanliness
    CEGUI::ProgressBar* m_pPetHp = nullptr;
    CEGUI::ProgressBar* m_pPetMp = nullptr;
    CEGUI::ProgressBar* m_pPetLoyal = nullptr;
    CEGUI::ProgressBar* m_pPetExp = nullptr;
    CEGUI::Window* m_pPetIcon = nullptr;
    CEGUI::Window* m_pLv = nullptr;  // the earlier edition: "HeadFrame/Level"
    CEGUI::Window* m_pPetLv = nullptr;
    CEGUI::Window* m_pIncButton[3] = {};  // 1 the pet's points, 2 the hero's points, 3 level-up
    // The earlier edition only.
    CEGUI::ProgressBar* m_pDander = nullptr;
    CEGUI::ProgressBar* m_pHunger = nullptr;  // "HeadFrame/OnlineTime"
    CEGUI::Window* m_pHomeIcon = nullptr;
    CEGUI::Window* m_pHomeIconBG = nullptr;
};

}  // namespace KZ
