#pragma once
// "GuideMapFrame": the guide map. Its area view shows one map's picture with NPC signs and name
// labels, the hero, the destination flag and team-mates away from their team (all run-time windows
// on the map picture); its world view shows one slot and a weather icon per map; in an estate the
// map library draws a live overview that the window only frames. A click on the picture walks.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

class IMap;
struct STRU_NPC_PLACE;

namespace CEGUI {
class Window;
}

namespace KZ {

// A point of the map picture (pixels from its top-left) as scene pixels, and back. A scale of 0
// or less puts every point on the map rectangle's top-left; nothing is clamped.
void PictureToScene(float x, float y, float scale, int32_t left, int32_t top, int32_t* sceneX, int32_t* sceneY);
void SceneToPicture(int32_t sceneX, int32_t sceneY, float scale, int32_t left, int32_t top, int32_t* x, int32_t* y);

class CGuideMapFrame : public CBaseDlg {
public:
    struct STRU_WEATHER_ENTRY {
        uint8_t slot;
        uint16_t weatherId;
    };
    static constexpr uint32_t kSignWindowId = 100;

    ~CGuideMapFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // The weather list of the world-map answer: entry count at offset 4, 32-bit entries from offset 6.
    void SetWeather(const uint8_t* list);
    const std::vector<STRU_WEATHER_ENTRY>& Weather() const { return m_weather; }
    bool IsWorldView() const { return m_bWorldView; }
    bool OpenNpcSearch(const CEGUI::EventArgs& args);
    // Every frame in an estate while shown: the overview follows the window.
    bool SyncMapView();
    // The guide map while it is shown (the state behaviours' per-frame sync), else null.
    static CGuideMapFrame* ShownInstance() { return s_pShown; }
    // The closed-by-Tab flag: the map button in an estate only clears it.
    bool TakeOneShot() {
        const bool was = m_bOneShot;
        m_bOneShot = false;
        return was;
    }
    void SetOneShot(bool on) { m_bOneShot = on; }
    // The estate scene whose overview was built last; 0 starts the next overview afresh.
    uint32_t GetMapId() const { return m_dwEstateMapId; }
    void SetMapId(uint32_t mapId) { m_dwEstateMapId = mapId; }
    // The names hot key: labels shown or hidden, then the refresh.
    void ToggleNames();

    // Signs on the map picture.
    void BuildNpcSigns(int32_t mapId, bool loadPictures);
    void ClearNpcSigns();
    void UpdateNpcMarkers();
    void UpdateHeroSign();
    void PlaceFlagSign(float x, float y);
    void SetTeamMateSign(uint32_t mapId, uint32_t memberId, int16_t x, int16_t y);
    void RefreshTeamSigns();
    void LoadMapPictures(int32_t mapId);
    void ShowEstateMap();
    void ToggleWorldView();

    int32_t GetShownMapId() const { return m_nShownMapId; }
    int32_t GetFlagMapId() const { return m_nFlagMapId; }
    float GetScale() const { return m_fScale; }
    bool IsChosenFromWorld() const { return m_bChosenFromWorld; }
    bool AreNamesShown() const { return m_bNames; }
    size_t GetSignCount() const { return m_signs.size(); }
    size_t GetSignSubscriptionCount() const { return m_signConnections.size(); }
    uint32_t GetTeamSequence() const { return m_dwTeamSequence; }

private:
    void CreateHeroAndFlagSigns();
    CEGUI::Window* FindOrCreate(const CEGUI::String& name, const CEGUI::String& type, bool* created);
    void DestroyRunTimeSigns();
    bool InAnyEstate() const;
    bool InOwnOrVisitedEstate() const;
    bool InGuildOrInstance() const;
    void SetButtonAreas(bool second);
    void ShowCoordinateTip(const CEGUI::EventArgs& args);
    void HideCoordinateTip();
    bool OnMapMouseLeaves(const CEGUI::EventArgs& args);
    IMap* CurrentMap() const;

    bool OnKindButtonClicked(const CEGUI::EventArgs& args);
    bool OnSwitchClicked(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnFindClicked(const CEGUI::EventArgs& args);
    bool OnRootKeyDown(const CEGUI::EventArgs& args);
    bool OnWorldSlotClicked(const CEGUI::EventArgs& args);
    bool OnMapMouseMove(const CEGUI::EventArgs& args);
    bool OnMapMouseDown(const CEGUI::EventArgs& args);

    std::vector<STRU_WEATHER_ENTRY> m_weather;
    CEGUI::Window* m_pView1 = nullptr;
    CEGUI::Window* m_pView2 = nullptr;
    CEGUI::Window* m_pView2bg = nullptr;
    CEGUI::Window* m_pMap = nullptr;
    CEGUI::Window* m_pMap1 = nullptr;
    CEGUI::Window* m_pSwitch = nullptr;
    CEGUI::Window* m_pClose = nullptr;
    CEGUI::Window* m_pFind = nullptr;
    CEGUI::Window* m_pMbg = nullptr;
    CEGUI::Window* m_pKinds[4] = {};
    CEGUI::Window* m_pHeroSign = nullptr;
    CEGUI::Window* m_pFlagSign = nullptr;

    int32_t m_nShownMapId = 0;
    int32_t m_nFlagMapId = 0;
    uint32_t m_dwEstateMapId = 0;
    bool m_bWorldView = false;
    bool m_bChosenFromWorld = false;
    bool m_bOneShot = false;
    bool m_bNames = true;
    float m_fScale = 0.f;
    IMap* m_pShownMap = nullptr;
    uint8_t m_byTick = 0;
    uint32_t m_dwTeamSequence = 0;
    // Sign window -> clone of its NPC placement (released with the entry).
    std::map<CEGUI::Window*, STRU_NPC_PLACE*> m_signs;
    std::vector<CEGUI::Window*> m_labels;
    std::vector<uint32_t> m_teamSigns;
    // NPC sign and label windows made at run time and the map they were made for: destroyed when
    // the map changes and when the window closes, so none outlive their map.
    std::set<std::string> m_runTimeSigns;
    // The mouse-move subscriptions of those label windows and of the flag sign: each goes with its
    // window, so showings and resets do not pile them up.
    std::map<std::string, CEGUI::Event::Connection> m_signConnections;
    int32_t m_nSignsMapId = 0;
    static CGuideMapFrame* s_pShown;
};

}  // namespace KZ
