#pragma once
// The public chat panel "ChatFrame" at the lower left: the public channels' lines in a rich-text
// box trimmed to 200 lines, pausing while the player reads back, height steps, minimising, the
// record viewer, popping the content out and back, the normal and the video layout, and the
// actions of the links inside its lines. How each message becomes a line: ChatLines.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <CEGUI/UDim.h>
#include <CEGUI/Rect.h>

#include "public/Trevalle/FormatItem.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class Window;
struct STRU_RICH_ITEM;
}  // namespace CEGUI

class IItem;
class IChatMessage;
struct STRU_ITEM_EXT_INFO;

// The records the game logic hands over with the team posts and the estate events, read field by
// field from their little-endian bytes.
struct STRU_RECRUIT_MEMBER {
    int32_t playerId = -1;
    std::wstring name;
    uint8_t level = 0;
    uint8_t profession = 0;
    uint8_t leader = 0;
};
struct STRU_RECRUIT_POST {
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kMemberSize = 52;
    static constexpr uint8_t kMaxMembers = 5;
    uint32_t postId = 0;
    uint32_t teamValue = 0;
    uint32_t goalId = 0;  // as read by the goal type
    uint8_t goalType = 0;
    uint8_t minLevel = 0;
    uint8_t maxLevel = 0;
    uint8_t professionMask = 0;
    uint8_t memberCount = 0;
    STRU_RECRUIT_MEMBER members[kMaxMembers];
};
struct STRU_SEEK_TEAM_POST {
    static constexpr size_t kSize = 37;
    uint32_t posterId = 0;
    std::wstring name;
    uint8_t profession = 0;
    uint8_t level = 0;
    uint32_t goalId = 0;
    uint8_t goalType = 0;
};
struct STRU_HOME_EVENT {
    static constexpr size_t kNameUnits = 13;
    static constexpr size_t kEventUnits = 16;
    static constexpr size_t kSize = 30 + kEventUnits * 2;
    uint32_t ownerId = 0;
    std::wstring ownerName;
    std::wstring eventName;
};

// Wide text of at most units UTF-16 units at p, ending at the first terminator.
std::wstring ReadWideField(const uint8_t* p, size_t units);
// False when the member count passes 5: the record is refused whole.
bool ReadRecruitPost(const uint8_t* bytes, STRU_RECRUIT_POST& out);
void ReadSeekTeamPost(const uint8_t* bytes, STRU_SEEK_TEAM_POST& out);
void ReadHomeEvent(const uint8_t* bytes, STRU_HOME_EVENT& out);

// "战法牧术骑刺无职业" of a recruitment's profession mask, or "不限职业" for all seven bits.
std::wstring ProfessionMaskText(uint8_t mask);
// The goal type's text (empty outside 0 to 4) and the goal's name (empty when it cannot be found).
std::wstring GoalTypeText(uint8_t type);
std::wstring GoalName(uint8_t type, uint32_t goalId);
// The goal id field (32 bits at its offset) as the goal type reads it: 8 bits, 16 bits or 32 bits.
uint32_t GoalIdFor(uint8_t type, uint32_t raw);
// The name a channel has in the chat log (empty for channels without one).
const wchar_t* ChatLogChannelName(uint8_t channel);
// The tag image of a channel in imageset "ChatFrame" (empty for channels without one).
const wchar_t* ChannelImageName(int32_t channel);
// The rich-text runs of the first web address of a text: "http:" (else "www.") up to the next
// space becomes a run of type 5 in 0xFFFF6D00, splitting the run that holds its start. A space
// beyond that run's end clips the address to the run (a negative rest length is never made). False,
// with the runs copied unchanged, when there is no address or no space after it.
bool SplitWebLink(const std::wstring& text, const FormatItemList& in, FormatItemList& out);
// The HTML line the chat log writes for a public line: names and text escaped, each piece bounded.
std::wstring ChatLogLine(const std::wstring& time, uint8_t channel, uint32_t speakerId, const std::wstring& speaker,
                         const std::wstring& text);
// Where the chat log of the day is written (in the game folder).
std::wstring ChatLogPath();

namespace KZ {

extern const uint32_t ItemQualityColor[6];

// "你获得【name】n个" (or "你砸蛋获得" for the egg items) in the chat window, which is made when
// needed; the line is also noted among the hint manager's shown texts.
void AddItemTypeChatLine(uint32_t itemTypeId, const std::wstring& name, uint32_t count);

class CChatFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgRecruit = 0x20055D;    // lparam: recruitment record
    static constexpr uint32_t kMsgSeekTeam = 0x20055E;   // lparam: team-seeking record
    static constexpr uint32_t kMsgHomeEvent = 0xB36;     // lparam: estate event record
    static constexpr size_t kLineLimit = 200;
    static constexpr int kHeightStep = 20;
    static constexpr uint32_t kSpeakerColour = 0xFFFFFFFFu;

    CChatFrame();
    ~CChatFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    bool OnUpdate() override;
    void ClampToScreen() override {}

    void SetPoppedOut(bool out);
    void RestoreLayout(bool videoMode);

    // The lines (ChatLines.cpp).
    void AppendChannelLine();
    bool IsBubbleSpeaker(uint32_t speakerId, uint32_t heroId) const;
    void AppendRecruitLine(const STRU_RECRUIT_POST& post);
    void AppendSeekTeamLine(const STRU_SEEK_TEAM_POST& post);
    void AppendHomeEventLine(const STRU_HOME_EVENT& event);
    // The item-gain line; chatFrame is the chat window to write into (this one when null).
    static void AddChatLine(IItem* item, CChatFrame* chatFrame, uint16_t count, int32_t playerId,
                            const STRU_ITEM_EXT_INFO* extInfo, uint8_t colourIndex);
    // The same for an item known by its type (the behaviours' gains and the hint manager's records).
    void AddItemTypeLine(uint32_t itemTypeId, const std::wstring& name, uint16_t count, uint8_t quality);
    // A system line of the hint manager: the text in the record's colour under the system tag.
    void AddSystemLine(const std::wstring& text, uint32_t colour);

    bool Grow();
    bool Shrink();

    CEGUI::CRichEdit* GetMainBox() const { return m_pMainBox; }
    CEGUI::CRichEdit* GetVideoBox() const { return m_pVideoBox; }
    int32_t GetHeldLines() const { return m_nHeldLines; }
    bool IsPoppedOut() const { return m_bPoppedOut; }
    // The lines are in this frame, not moved to the pop-out window.
    bool IsContentInFrame() const;
    bool IsVideoMode() const { return m_bVideoMode; }
    // The format item behind a run of a box (links keep their records here), or null.
    const STRU_FORMAT_TEXT* FindLinkItem(uintptr_t user) const;
    bool OnLinkClicked(const CEGUI::EventArgs& args);

private:
    bool OnMinClicked(const CEGUI::EventArgs& args);
    bool OnMinExClicked(const CEGUI::EventArgs& args);
    bool OnInOutClicked(const CEGUI::EventArgs& args);
    bool OnUpArrow(const CEGUI::EventArgs& args);
    bool OnDownArrow(const CEGUI::EventArgs& args);
    bool OnPauseClicked(const CEGUI::EventArgs& args);
    bool OnRecordClicked(const CEGUI::EventArgs& args);
    bool OnGrowClicked(const CEGUI::EventArgs& args);
    bool OnShrinkClicked(const CEGUI::EventArgs& args);

    // The 200-line rule before a line goes into a box, and the scroll or the flash after it.
    void BeforeAppend(CEGUI::CRichEdit* box);
    void AfterAppend(CEGUI::CRichEdit* box);
    void SetPauseFlashing(bool on);
    // Appending pieces: a plain run, a tag image, a link run keeping its item, a list of runs.
    void AppendRun(CEGUI::CRichEdit* box, const std::wstring& text, uint32_t colour);
    void AppendTag(CEGUI::CRichEdit* box, const wchar_t* image);
    void AppendLink(CEGUI::CRichEdit* box, const std::wstring& text, STRU_FORMAT_TEXT* item);
    void AppendActionLink(CEGUI::CRichEdit* box, const std::wstring& text, uint32_t colour, uint32_t id,
                          int32_t flagA, int32_t flagB, uint32_t second = 0xFF000000u);
    void AppendRuns(CEGUI::CRichEdit* box, const std::wstring& text, const FormatItemList& items);
    void DropUnusedLinks();
    void WriteChatLog(const IChatMessage& message);

    bool m_bPoppedOut = false;
    bool m_bVideoMode = false;
    int32_t m_nHeldLines = 0;
    bool m_bPauseFlashing = false;
    CEGUI::Window* m_pBackground1 = nullptr;
    CEGUI::Window* m_pBackground2 = nullptr;
    CEGUI::Window* m_pBackground3 = nullptr;
    CEGUI::Window* m_pClient = nullptr;
    CEGUI::Window* m_pChannelBar = nullptr;
    CEGUI::CRichEdit* m_pMainBox = nullptr;
    CEGUI::CRichEdit* m_pVideoBox = nullptr;
    CEGUI::Window* m_pContent2 = nullptr;
    CEGUI::Window* m_pPauseButton = nullptr;
    CEGUI::Window* m_pMinButton = nullptr;
    CEGUI::Window* m_pGrowButton = nullptr;
    CEGUI::Window* m_pShrinkButton = nullptr;
    CEGUI::Window* m_pInButton = nullptr;
    CEGUI::Window* m_pOutButton = nullptr;
    // Link items by the handle their runs carry; handles only grow, so trimmed ones are the smallest.
    std::map<uintptr_t, std::unique_ptr<STRU_FORMAT_TEXT>> m_links;
    uintptr_t m_nextLink = 1;
    static bool s_areaKept;
    static CEGUI::URect s_clientArea;
};

}  // namespace KZ
