#pragma once
// The role creation window "CreateRoleFrame": a race from the row of race icons, one of three looks,
// four sample actions on a turning model preview, a name, and the creation request. Opened by the
// login window for an account without roles and by the role choice window's new-role button, both
// through CCreateRoleFrame::Open.
#include <cstdint>
#include <map>
#include <string>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Editbox;
class Texture;
}  // namespace CEGUI

class IRegionTable;
class IModelView;

namespace KZ {

// What the creation window needs of the role choice window: its back button ends a creation that
// the role choice window started.
class IRoleChoiceLink {
public:
    virtual void ClearCreationPending() = 0;

protected:
    virtual ~IRoleChoiceLink() = default;
};

class CCreateRoleFrame : public CBaseDlg {
public:
    CCreateRoleFrame();
    ~CCreateRoleFrame() override;

    // The one way in: shows the window modal; noRole tells that the account has no role yet (back
    // then returns to the login window instead of the role choice window).
    static bool Open(bool noRole);

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    // Runs at every showing: the first race, look and pose, an empty name.
    void ClampToScreen() override;

    // Redraws the overlay pictures and the model preview of the current race and look; the
    // interface manager calls it after a change of screen mode.
    bool UpdatePreview();
    void SetNoRole(bool noRole) { m_bNoRole = noRole; }
    bool IsNoRole() const { return m_bNoRole; }
    uint8_t GetRace() const { return m_byRace; }
    uint8_t GetPose() const { return m_byPose; }
    uint8_t GetLook() const { return m_byLook; }

private:
    void SetPose();
    void SetLook();
    void ShowRaceDescription();
    void SelectRace(CEGUI::Window* window);
    void ShowSmallIcon(uint8_t race, bool small);
    void SetupPreviewTexture();
    void DropPreviewTexture();
    void ReturnToLogin();
    bool OnRaceClicked(const CEGUI::EventArgs& args);
    bool OnRaceHover(const CEGUI::EventArgs& args);
    bool OnRaceLeave(const CEGUI::EventArgs& args);
    bool OnPoseButton(const CEGUI::EventArgs& args);
    bool OnLookButton(const CEGUI::EventArgs& args);
    bool OnTurn(const CEGUI::EventArgs& args);
    bool OnBack(const CEGUI::EventArgs& args);
    bool OnCreate(const CEGUI::EventArgs& args);
    bool OnNameCharacter(const CEGUI::EventArgs& args);
    bool OnNameKeyUp(const CEGUI::EventArgs& args);
    bool OnNameKeyDown(const CEGUI::EventArgs& args);
    void OnCreateResult(uint32_t result);

    uint8_t m_byRace = 1;
    uint8_t m_byPose = 0;
    uint8_t m_byLook = 0;
    bool m_bNoRole = false;
    IRegionTable* m_pRegions = nullptr;
    IModelView* m_pPreview = nullptr;
    std::string m_particlePath;
    CEGUI::Texture* m_pTexture = nullptr;
    std::map<uint8_t, CEGUI::Window*> m_smallIcons;
    std::map<uint8_t, CEGUI::Window*> m_bigIcons;
    CEGUI::Window* m_pParticleWnd = nullptr;
    CEGUI::Window* m_pHoverWnd = nullptr;
    CEGUI::Window* m_pDefaultRace = nullptr;
    CEGUI::Window* m_pModeDesc = nullptr;
    CEGUI::Editbox* m_pName = nullptr;
    CEGUI::Window* m_pMode = nullptr;
    CEGUI::Window* m_pBigMode = nullptr;
    CEGUI::Window* m_pPoseBtns[4] = {};  // stand, rush, attack, spell
    CEGUI::Window* m_pLookBtns[3] = {};
};

}  // namespace KZ
