#pragma once
// "SpeUIEffectFrame": gains and news fly to the place where the player will find them. One
// always-on-top window plays effect requests one after another: it holds the image at the start
// while a particle plays, then moves it one step per frame tick along a line or a curve, scaling
// it from the start size to the end size, and calls the request's start and end callbacks.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <CEGUI/Rect.h>
#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "wnd/BaseDlg.h"

class ISkillEntry;

namespace CEGUI {
class Image;
}

namespace KZ {

class CSpeUIEffectFrame;
using PFN_UIEffectCallback = void (*)(CSpeUIEffectFrame* frame, uint32_t arg);

// One effect request (copied into the queue).
struct STRU_UI_EFFECT {
    CEGUI::URect start, end;
    CEGUI::URect middle;  // kind 2 and 3: top-left is the curve's control point; kind 3: the middle size
    std::wstring imageFile;  // empty: no static image
    int32_t region[4] = {0, 0, 0, 0};
    std::string particle;  // empty: no particle
    uint32_t holdMs = 1000;
    int32_t step = 10;
    uint8_t kind = 1;  // 1 line, 2 curve, 3 curve with two-stage scaling
    uint32_t arg = 0;
    PFN_UIEffectCallback onStart = nullptr;
    PFN_UIEffectCallback onEnd = nullptr;
    // Undoes the start callback when the effect is dropped before its end (a hidden slot is shown).
    PFN_UIEffectCallback onDropped = nullptr;
    std::vector<std::string> frameImages;  // "set:X image:Y" of a frame animation
    float frameInterval = 0.2f;
};

class CSpeUIEffectFrame : public CBaseDlgEx {
public:
    static constexpr uint8_t kEffectKinds = 3;
    // A path never holds more positions than this; a longer way takes longer steps.
    static constexpr uint32_t kMaxPathPoints = 1000;

    ~CSpeUIEffectFrame() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void ResetContent() override { ClearEffects(); }
    // The per-frame tick with the elapsed milliseconds.
    void UpdateScenePosition(uint32_t elapsedMs) override;

    void AddEffect(const STRU_UI_EFFECT& request);
    // Drops every waiting and running effect; a running one gets only its drop callback.
    void ClearEffects();

    // Path builders: the positions (top-left corners) of every step after the start.
    static bool BuildLinePath(const CEGUI::Vector2f& from, const CEGUI::Vector2f& to, int32_t step,
                              std::deque<CEGUI::Vector2f>& out);
    static bool BuildCurvePath(const CEGUI::Vector2f& from, const CEGUI::Vector2f& to, const CEGUI::Vector2f& control,
                               int32_t step, std::deque<CEGUI::Vector2f>& out, uint32_t* secondLeg);
    // The image of a region of a picture file, defined once and found again by name.
    static const CEGUI::Image* MakeRegionImage(const std::wstring& file, int32_t left, int32_t top, int32_t right,
                                               int32_t bottom);
    static std::wstring RegionImageName(const std::wstring& file, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom);

    // State for tests and the gallery.
    size_t QueuedEffects() const { return m_requests.size(); }
    const STRU_UI_EFFECT* FrontEffect() const { return m_requests.empty() ? nullptr : &m_requests.front(); }
    size_t StepsLeft() const { return m_steps.size(); }
    float GetScale() const { return m_scale; }
    CEGUI::Rectf GetCurrentRect() const;
    bool IsPlaying() const { return m_bStarted; }

    // The card-effect counter of the return to login and the per-frame effect step.
    void AddPendingEffects(uint32_t count) {
        m_dwPending += count;
        if (m_dwPending)
            m_bRunning = true;
    }
    // Takes one waiting effect and moves to the next effect kind, round-robin.
    void AdvanceEffects() {
        if (m_dwPending) {
            --m_dwPending;
            m_byIndex = static_cast<uint8_t>((m_byIndex + 1) % kEffectKinds);
        }
        if (!m_dwPending)
            m_bRunning = false;
    }
    uint32_t PendingEffects() const { return m_dwPending; }
    uint8_t EffectIndex() const { return m_byIndex; }
    bool IsRunning() const { return m_bRunning; }

private:
    bool StartEffect(const STRU_UI_EFFECT& request);
    float GetScaleStep() const;
    void CenterParticleWindow();

    // Message handlers: each builds one request.
    void OnEquipMoved(MsgValue record);
    void OnQuestNews();
    void OnBattleLoot(MsgValue record);
    void OnBagItemTo(MsgValue record, const char* frame, const char* target, PFN_UIEffectCallback onEnd,
                     bool sizeAtCorner, bool fixedSize);
    void OnActivityPicture(MsgValue fileName);
    // A gift's item template flies to the bag button; a new skill or a function into the first free
    // shortcut slot (which they take); a new pet's picture to the pet icon; a helper's image below
    // the helper button.
    void OnGiftItem(MsgValue itemData);
    void OnNewSkill();
    void OnFunctionShortcut(uint32_t functionId);
    void OnNewPet(int32_t petId);
    void OnHelper(uint16_t helperId);
    // A skill-book entry's icon flies from a rectangle into shortcut slot `slot`, which stays hidden
    // meanwhile.
    void FlyToShortcut(ISkillEntry* skill, const CEGUI::Rectf& from, uint8_t slot, uint32_t holdMs, bool particle);
    // A pet's skill icon flies to the head bar's pet icon.
    void OnPetSkill(uint32_t skillId, int32_t petId);
    void OnCentreFlash(int32_t kind);
    // The particle script of a game-data resource id (the built-in one when the data has none).
    std::string ParticleScript(uint32_t resourceId) const;

    CEGUI::Window* m_pBgImg = nullptr;
    CEGUI::Window* m_pEffectImg = nullptr;
    std::deque<STRU_UI_EFFECT> m_requests;
    std::deque<CEGUI::Vector2f> m_steps;
    CEGUI::Rectf m_start, m_end, m_current;
    uint8_t m_byKind = 1;
    uint32_t m_dwHold = 0;
    uint32_t m_dwHeld = 0;
    float m_scale = 1.0f;
    float m_scaleStep = 0.0f;
    float m_firstLegStep = 0.0f;
    float m_secondLegStep = 0.0f;
    uint32_t m_dwSecondLeg = 0;
    bool m_bStarted = false;
    bool m_bParticleShown = false;

    uint32_t m_dwPending = 0;
    uint8_t m_byIndex = 0;
    bool m_bRunning = false;
};

}  // namespace KZ
