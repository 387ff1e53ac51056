#pragma once
// The NPC dialogue "NpcTalkFrame": the NPC page (greeting, one option per service and per quest
// the NPC offers) and the quest dialogue pages with their awards. Every choice becomes a request to
// the game logic, whose messages bring the next page, grant a service or end the talk. The service
// layer (options, grants, sub-pages and confirmations) is in NpcTalkServices.cpp.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "frames/npc/NpcServiceDlg.h"

struct STRU_TALK_QUEST;
struct STRU_TALK_OPTION;
struct STRU_TALK_PAGE;
struct STRU_NPC_TALK_RECORD;
class INpcTalkLogic;
class CFormatText;

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CNpcTalkFrame : public CNpcServiceDlg {
public:
    static constexpr uint8_t kNoAwardSlot = 255;
    static constexpr int kAwardSlots = 6;
    // Option kinds of the dialogue itself; every other kind is a service.
    static constexpr uint32_t kPageOption = 100;
    static constexpr uint32_t kQuestOption = 103;

    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // The single way the talk ends; windows the talk opened call it with force false.
    void EndTalk(bool force);
    // The NPC page for the NPC id at byte 4 of the record.
    void ShowNpcPage(const uint8_t* record);
    bool ShowTalkPage(uint32_t questId, uint32_t key);
    void AddOption(uint32_t kind, uint32_t value, const std::wstring& text, const void* user, int iconKind);
    void ShowGreeting(uint32_t npcId);
    void FinishLayout();
    bool HasService(uint32_t npcId, uint32_t first, uint32_t second) const;
    std::wstring GetServiceName(uint32_t first, uint32_t second) const;
    static std::pair<uint32_t, uint32_t> GetServiceMask(uint32_t kind);

    uint32_t GetNpcId() const { return m_dwNpcId; }
    uint32_t GetQuestId() const { return m_dwQuestId; }
    uint8_t GetAwardSlot() const { return m_byAwardSlot; }
    bool IsInputEnabled() const { return m_bInputEnabled; }
    // The option ids (kind * 256 + value) in list order.
    std::vector<uint32_t> GetOptionIds() const;

private:
    // The game logic's records may change while a page shows: an entry keeps the quest id, or
    // whether it answers a page option, and finds the record again when chosen.
    struct Entry {
        CEGUI::ItemEntry* window = nullptr;
        uint32_t questId = 0;
        bool pageOption = false;
    };

    bool OnOptionSelected(const CEGUI::EventArgs& args);
    bool OnContinue(const CEGUI::EventArgs& args);
    bool OnAwardSlot(const CEGUI::EventArgs& args);
    bool OnAwardItemMove(const CEGUI::EventArgs& args);
    bool OnAwardItemLeave(const CEGUI::EventArgs& args);
    bool OnSpeechLink(const CEGUI::EventArgs& args);
    bool HandleChoice(CEGUI::ItemEntry* entry);
    const Entry* FindEntry(const CEGUI::ItemEntry* window) const;
    const STRU_TALK_OPTION* PageOption(uint32_t value) const;

    bool AddNpcQuestOptions();
    void StartNpcQuest(const STRU_TALK_QUEST* quest);
    void AnswerPageOption(uint32_t value, const STRU_TALK_OPTION* option);
    void SetSpeaker(int32_t kind, uint32_t portraitId, uint8_t variant, uint8_t expression, uint8_t shift,
                    const std::wstring& name);
    void SetContent(const CFormatText& speech);
    void SetSpeech(const std::wstring& text, uint32_t colour);
    void BuildPageOptions(const STRU_TALK_PAGE& page);
    void AddAwardItem(uint32_t itemTypeId, const std::wstring& name);
    void HideAwardSlots();
    void ClearOptions();
    void ResetTalkState();
    void ShowMatchResult(const wchar_t* text);
    void ShowQuiz(const uint8_t* record);
    void CloseWindow();
    void ShowSelf();
    void Hint(uint32_t textId);
    const STRU_NPC_TALK_RECORD* NpcRecord(uint32_t npcId) const;
    float ListHeight() const;
    float AwardHeight() const;
    float ContentHeight() const;
    void Relayout();

    // Services (NpcTalkServices.cpp).
    void AddServiceOptions();
    bool ChooseService(uint32_t kind, uint32_t value);
    void OnServiceGranted(uint32_t first, uint32_t second);
    void OnServiceMessage(uint32_t id, MsgValue wParam, MsgValue lParam);
    void OnMsgBoxAnswer(uint32_t tag, uint32_t answer);
    void AskConfirm(int32_t textId, uint32_t tag, const std::vector<std::wstring>& strings, uint8_t buttons = 3);
    void ShowServicePage(const std::vector<std::pair<uint32_t, std::wstring>>& options, bool greeting,
                         bool center = true);
    void ShowFamilyPage();
    void ShowMasterPage(bool seeking);
    void ShowDoubleExpPage();
    void ShowTransportPage();
    void ShowFamilyMerchantPage();
    void ChooseHealing();
    void ChoosePk(uint32_t value);
    void ChooseFamily(uint32_t value);
    void ChooseMaster(uint32_t value);
    void ChooseDoubleExp(uint32_t value);
    void ChooseTransport(uint32_t value);
    void ChooseMerchant(uint32_t value);
    void ProposeMarriage();
    void AskDonation();
    void EnterEstateActivity();
    bool BagHoldsMerchantGoods() const;
    uint8_t HeroSchool() const;
    void OpenFrame(const wchar_t* name, bool modal = false);
    void CloseTalkWindow();
    void OpenShopService();

    INpcTalkLogic* m_pLogic = nullptr;
    uint32_t m_dwNpcId = 0;
    uint32_t m_dwQuestId = 0;
    uint32_t m_dwDialogueKey = 0;
    uint8_t m_byAwardSlot = kNoAwardSlot;
    bool m_bInputEnabled = true;
    bool m_bStandalone = false;
    bool m_bFilling = false;
    std::map<std::pair<uint32_t, uint32_t>, std::wstring> m_serviceNames;
    std::vector<Entry> m_entries;
    CEGUI::ItemListbox* m_pOptions = nullptr;
    CEGUI::CRichEdit* m_pContent = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pNameImg = nullptr;
    CEGUI::Window* m_pItemBG = nullptr;
    CEGUI::Window* m_pContinue = nullptr;
    CEGUI::Window* m_pSlots[kAwardSlots] = {};
    CEGUI::Window* m_pItems[kAwardSlots] = {};
    CEGUI::Window* m_pItemNames[kAwardSlots] = {};
    uint32_t m_adwSlotItems[kAwardSlots] = {};
    CEGUI::UVector2 m_iconPos;
    CEGUI::UVector2 m_namePos;
};

}  // namespace KZ
