#pragma once
// What story-script playback asks of the game and of the screen. The manager hands the player an
// adapter over the game core and its windows; tests hand it a recording fake.
#include <cstdint>
#include <string>

class IScriptWorld {
public:
    virtual ~IScriptWorld() = default;

    // Hero.
    virtual float HeroProgress() { return 0.f; }
    virtual void SendProgressRequest(int32_t) {}
    virtual bool HeroBlocking() { return false; }
    virtual void GetHeroCell(int32_t* x, int32_t* y) { *x = *y = 0; }
    virtual void HeroMoveTo(int32_t, int32_t) {}
    virtual void HeroStand() {}
    virtual void HeroMove(int32_t, int32_t, uint8_t, uint8_t, uint8_t) {}
    virtual std::wstring HeroName() { return std::wstring(); }
    virtual std::wstring HeroPortrait() { return std::wstring(); }

    // Scene actors, by number (scripts) or key (0xE0000000 + 2 * number).
    virtual bool ActorKnown(uint16_t) { return false; }
    virtual void TakeActor(uint16_t) {}
    virtual void ReleaseActor(uint16_t) {}
    // -1: unknown actor; 0: told to move, not ready yet; 1: ready.
    virtual int MoveActor(int32_t, uint16_t, int32_t, int32_t, uint8_t) { return -1; }
    virtual bool ActorEvent(uint32_t) { return false; }
    virtual bool ActorBubble(uint32_t, const std::wstring&) { return false; }
    virtual void HeroBubble(const std::wstring&) {}
    virtual bool ActorPose(uint32_t, int32_t, uint8_t, int32_t, int32_t) { return false; }
    virtual bool ActorAction(uint32_t, int32_t, int32_t, int16_t, uint8_t, uint8_t) { return false; }
    virtual bool ActorBusy(uint32_t) { return false; }
    virtual bool ActorArrived(uint32_t) { return true; }
    virtual void ClearChatBubbles() {}

    // Tasks, routes, map and scene objects.
    // -1: unknown task; 0: not done; 1: done (the task manager has been given the value).
    virtual int TaskWait(uint16_t, int16_t) { return -1; }
    virtual void MapCommand(int32_t, int32_t, uint8_t) {}
    // The actor key whose path was started, 0 when the route waits.
    virtual uint32_t StartRoute(uint8_t) { return 0; }
    virtual void PlaceSceneObject(int32_t, int32_t, int32_t, int32_t, uint32_t) {}

    // The map view, for camera pans.
    virtual bool GetViewPosition(int32_t* x, int32_t* y) {
        *x = *y = 0;
        return false;
    }
    virtual void SetViewPosition(int32_t, int32_t) {}
    virtual void CellToScreen(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy) {
        *sx = cx;
        *sy = cy;
    }

    // The game core's script object.
    virtual void SceneBegin() {}
    virtual void SceneEnd() {}

    // The interface.
    virtual void SetHudHidden(bool) {}
    virtual void CloseFramesForScript() {}
    // Toolkit font file and point size by name; false when the toolkit has no such font.
    virtual bool FindFont(const std::wstring&, std::string*, int*) { return false; }
};
