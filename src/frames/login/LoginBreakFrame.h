#pragma once
// The verification picture dialog "LoginBreakFrame": after the server accepted the account, the
// player types the code shown in a picture the server sends. The dialog jumps to a random place
// whenever it is shown, hidden or given a new picture; a new picture may be asked for every three
// seconds. A right code closes it and starts the login camera scroll.
#include <cstdint>

#include "frames/login/LoginFrame.h"
#include "quenby/Login.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Texture;
class Editbox;
}  // namespace CEGUI

namespace KZ {

class CLoginBreakFrame : public CBaseDlg {
public:
    static constexpr uint32_t kRefreshMs = 3000;

    CLoginBreakFrame();
    ~CLoginBreakFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_credentials.Clear(); }
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    void SetCredentials(const STRU_LOGIN_CREDENTIALS& credentials);
    // Fills the texture again from the last picture (after the game window was resized).
    void RefreshPicture();
    void PlaceAtRandom();

    const STRU_LOGIN_CREDENTIALS& GetCredentials() const { return m_credentials; }
    const STRU_VERIFY_PICTURE& GetPicture() const { return m_picture; }
    bool HasPicture() const { return m_bPictureLoaded; }
    static void ResetRefreshClock() { s_lastRefreshMs = 0; }

protected:
    // A right code: the dialog has closed; the login camera starts its scroll.
    virtual void OnCodeAccepted();

private:
    void SetUpPicture();
    void DropPicture();
    bool LoadPicture();
    void RequestPicture();
    void OnPicture(uint32_t code, uintptr_t record);
    void OnVerdict(uint32_t code, uintptr_t record);
    bool OnRefreshClicked(const CEGUI::EventArgs& args);
    bool OnOkClicked(const CEGUI::EventArgs& args);
    bool OnCodeKeyUp(const CEGUI::EventArgs& args);

    STRU_LOGIN_CREDENTIALS m_credentials;
    STRU_VERIFY_PICTURE m_picture;
    CEGUI::Editbox* m_pCode = nullptr;
    CEGUI::Window* m_pPicture = nullptr;
    CEGUI::Texture* m_pTexture = nullptr;
    bool m_bPictureLoaded = false;
    static uint32_t s_lastRefreshMs;
};

}  // namespace KZ
