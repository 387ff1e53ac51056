#pragma once
// The password-protection card dialog "IdentifyFrame": the server names three cells of the
// player's card (8 columns A-H, 10 rows); the dialog shows them one after the other on the card's
// picture and takes each cell's two digits on a digit pad circling the entry box. The three answers
// go out together.
#include <cstdint>
#include <string>

#include "frames/login/LoginFrame.h"
#include "wnd/BaseDlg.h"

namespace KZ {

// The challenge in the dialog; the account and digest are kept only until the answer is sent.
struct STRU_CARD_CHALLENGE {
    STRU_LOGIN_CREDENTIALS credentials;
    uint8_t byKind = 0;
    uint8_t abyCells[3] = {0, 0, 0};
    uint8_t abyAnswers[6] = {0, 0, 0, 0, 0, 0};
    uint8_t byIndex = 0;
    void Clear();
};

class CIdentifyFrame : public CBaseDlg {
public:
    static constexpr int kKeyCount = 10;
    static constexpr uint8_t kLastCell = 79;
    static constexpr float kRadius = 63.0f;
    static constexpr uint32_t kStepMs = 100;
    // Shown when the server names a cell that is not on the card.
    static const wchar_t* const kBadChallengeText;

    ~CIdentifyFrame() override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_challenge.Clear(); }
    void UpdateScenePosition(uint32_t elapsedMs) override;
    void ClampToScreen() override {}

    void SetCredentials(const STRU_LOGIN_CREDENTIALS& credentials);
    // False, and nothing shown, when a cell lies off the card (above 79).
    bool SetChallenge(const uint8_t* cells, uint8_t kind);
    // "A1" ... "H10".
    static std::wstring FormatCardCell(uint8_t cell);
    void ShowCardCell(int number, int letter);
    void RotateKeyPad();

    const STRU_CARD_CHALLENGE& GetChallenge() const { return m_challenge; }
    static float KeyAngle(int key);

private:
    void ShowCurrentCell();
    bool OnAnswerClicked(const CEGUI::EventArgs& args);
    bool OnDelClicked(const CEGUI::EventArgs& args);
    bool OnKeyClicked(const CEGUI::EventArgs& args);
    bool OnKeyEnter(const CEGUI::EventArgs& args);
    bool OnKeyLeave(const CEGUI::EventArgs& args);
    bool OnBackgroundMove(const CEGUI::EventArgs& args);
    bool OnEntryChanged(const CEGUI::EventArgs& args);

    STRU_CARD_CHALLENGE m_challenge;
    CEGUI::Window* m_pLocation = nullptr;
    CEGUI::Window* m_pEntry = nullptr;
    CEGUI::Window* m_pColumnBar = nullptr;
    CEGUI::Window* m_pRowBar = nullptr;
    CEGUI::Window* m_pMarker = nullptr;
    CEGUI::Window* m_pOk = nullptr;
    CEGUI::Window* m_pDel = nullptr;
    CEGUI::Window* m_pKeys[kKeyCount] = {};
    CEGUI::Window* m_pKeyImages[kKeyCount] = {};
    float m_fCentreX = 0.f;
    float m_fCentreY = 0.f;
    float m_fSpeed = 1.0f;
};

}  // namespace KZ
