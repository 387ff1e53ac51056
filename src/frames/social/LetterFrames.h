#pragma once
// Letters between players: the composer ("SendMessageFrame"), the incoming letter and the answer to
// the hero's letter ("AcceptMessageFrame"), the friend letter ("FriendLetterFrame"), and the gift
// letters: composer ("GiftLetterFrame"), gift picker ("GiftItemFrame") and the received gift
// ("AcceptGiftLetterFrame"). Countdowns run on the interface manager's once-a-second list against
// GetCurrentTimeMs, which tests replace.
#include <cstdint>
#include <string>

#include "public/Trevalle/FormatText.h"
#include "quenby/Dialogs.h"
#include "wnd/BaseDlg.h"

class CFrameRegistry;
struct STRU_GIFT_INFO;

namespace CEGUI {
class CRichEdit;
class MultiColumnList;
}  // namespace CEGUI

namespace KZ {

// The body of a letter: markup ("<txt>") goes through the rich-text parser when the game has an
// activity service, plain text becomes one run in the letters' colour.
void BuildLetterBody(const std::wstring& text, CFormatText& body);
// Peer text (names, letter texts) loses the markup brackets, so it cannot add links to a body.
std::wstring StripPeerMarkup(const std::wstring& text);
// The string-table text with its one "%s" replaced by the argument; empty when the table lacks it.
std::wstring FormatTableText(uint32_t id, const std::wstring& argument);
// "您还有%d秒时间，到时后自动拒绝。" in white after the body.
void AppendCountdownLine(CFormatText& body, int64_t seconds);
// Seconds left of a countdown that started at arrivedMs, at least 0.
int64_t SecondsLeft(int64_t arrivedMs, int64_t total);
// Clicks on links inside a letter's body (NPC, map and the kinds that do nothing).
bool FollowLetterLink(const CEGUI::EventArgs& args, const CFormatText& body);
// The hero's sex byte (0 male) and the price of a gift in the hero's purse.
uint8_t HeroSex();
// "set:%s image:full_image" of a gift's picture, empty when it has none.
std::wstring GiftPictureName(const STRU_GIFT_INFO& gift);
const wchar_t* CurrencyName(uint8_t currency);

class CSendMessageFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void SetKind(int32_t kind) { m_nKind = kind; }
    int32_t GetKind() const { return m_nKind; }
    void Refresh();
    bool OnSend(const CEGUI::EventArgs& args);
    bool OnExample(const CEGUI::EventArgs& args);
    bool OnCancel(const CEGUI::EventArgs& args);

private:
    void FillExample(uint32_t textId);
    void FitLayout();

    int32_t m_nKind = 0;
    CEGUI::Window* m_pTitle = nullptr;
    CEGUI::CRichEdit* m_pText = nullptr;
    CEGUI::Window* m_pInput = nullptr;
    CEGUI::Window* m_pList = nullptr;
    CEGUI::Window* m_pButtons[5] = {};  // OK, Cancel, three examples
};

class CAcceptMessageFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    int32_t GetMode() const { return m_nMode; }
    bool OnFirstButton(const CEGUI::EventArgs& args);
    bool OnSecondButton(const CEGUI::EventArgs& args);

private:
    void ClearState();
    void OpenTalk();

    int32_t m_nMode = 0;  // 0 nothing, 1 an answer to the hero's letter, 2 an incoming letter
    int32_t m_nKind = 0;
    int32_t m_nSenderId = -1;
    std::wstring m_strSenderName;
    std::wstring m_strLetterText;
    CFormatText m_body;
    CEGUI::Window* m_pTitle = nullptr;
    CEGUI::CRichEdit* m_pBodyBox = nullptr;
    CEGUI::Window* m_pFirst = nullptr;
    CEGUI::Window* m_pSecond = nullptr;
};

// A letter notice: one letter, its body, and a 20-second countdown under it on the once-a-second
// list; showing a new letter while open refreshes it in place.
class CLetterNoticeFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    void ClampToScreen() override { Refresh(); }

    void ShowLetter(const STRU_GIFT_LETTER& letter);
    const STRU_GIFT_LETTER* GetLetter() const { return m_bHasLetter ? &m_letter : nullptr; }
    virtual void Refresh() = 0;

protected:
    // The body box and its links.
    void BindBody(const char* path);
    // Shows the body text, starts the countdown and centres the window.
    void ShowBody(const std::wstring& text);
    virtual void OnLetterSet() {}
    // The countdown ran out.
    virtual void OnExpired() = 0;
    // Runs on close before the window hides.
    virtual void BeforeClose() {}

    STRU_GIFT_LETTER m_letter;
    bool m_bHasLetter = false;
    CFormatText m_body;
    CEGUI::CRichEdit* m_pBodyBox = nullptr;
};

class CFriendLetterFrame : public CLetterNoticeFrame {
public:
    bool Create(const wchar_t* layoutName) override;
    void Refresh() override;
    bool OnAccept(const CEGUI::EventArgs& args);
    bool OnRefuse(const CEGUI::EventArgs& args);

private:
    void OnExpired() override { Answer(0); }
    void Answer(int32_t answer);
};

class CGiftLetterFrame : public CBaseDlgEx {
public:
    enum : uint32_t { MSG_200474 = 0x200474, MSG_200475 = 0x200475 };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    // Openers set the player and reset the gift (-1) before showing the window.
    void SetTarget(int32_t playerId, const std::wstring& name) {
        m_nReceiverId = playerId;
        m_strReceiverName = name;
        m_nThirdId = -1;
    }
    void Refresh();
    bool OnSend(const CEGUI::EventArgs& args);
    bool OnOpenPicker(const CEGUI::EventArgs& args);
    bool OnCancel(const CEGUI::EventArgs& args);

    int32_t m_nReceiverId = -1;
    std::wstring m_strReceiverName;
    int32_t m_nThirdId = -1;  // the chosen gift, -1 none

private:
    void ShowGiftPicture();
    void FitLayout();
    void Unsubscribe();

    CEGUI::CRichEdit* m_pInstruction = nullptr;
    CEGUI::Window* m_pInput = nullptr;
    CEGUI::Window* m_pImage = nullptr;
};

class CGiftItemFrame : public CBaseDlgEx {
public:
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void SetCurrentGift(int32_t giftId) { m_nCurrentGift = giftId; }
    int32_t GetCurrentGift() const { return m_nCurrentGift; }
    void Refresh();
    bool OnChoose(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);

private:
    void Fill();
    void FillRows();

    int32_t m_nCurrentGift = -1;
    bool m_bFilling = false;
    CEGUI::MultiColumnList* m_pList = nullptr;
};

class CAcceptGiftLetterFrame : public CLetterNoticeFrame {
public:
    bool Create(const wchar_t* layoutName) override;
    void Refresh() override;
    bool OnAccept(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);

private:
    void OnLetterSet() override { m_bAccepted = false; }
    void OnExpired() override;
    void BeforeClose() override;

    bool m_bAccepted = false;
    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pImage = nullptr;
};

}  // namespace KZ

// Registers the letter windows and the friend centre under their frame names.
void RegisterLetterFrames(CFrameRegistry& registry);
