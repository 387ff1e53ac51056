/*
 * Declares the story-script player. Each queuing call appends a record with its due time to one of
 * the typed lists or vectors, and SortScriptLists orders them. Step then weighs those due times
 * against the script clock and calls into the IScriptWorld for hero, actors, tasks and map, and
 * into the IRenderer for the screen effects. The flag references bind the player to the manager's
 * own state. The read-only getters expose each effect's phase, alpha, lines and rectangles to
 * drawing and tests.
 */
#pragma once
// Timed script lists and screen effects of story scripts: scripts queue items with due times on a
// script clock, SortScriptLists starts playback, and Step (once per update, with the elapsed
// milliseconds) fires due items and advances the fade, bars, letterbox, camera pan, dialogue and
// picture show until everything has ended.
#include <cstdint>
#include <string>
#include <vector>

#include "Mgr/ScriptWorld.h"
#include "moltra/Renderer.h"

// The manager's flags the playback reads and sets.
struct STRU_SCRIPT_FLAGS {
    // These are references, not copies: the player reads and writes the manager's own bools, so
    // those bools must outlive the player, and a built STRU_SCRIPT_FLAGS cannot be pointed at
    // other bools.
    bool& mode;       // playback running
    bool& pause;      // a dialogue shows, or the manager paused the clock
    bool& done;       // a task-wait item completed
    bool& inputLock;  // the host input handler is not fed
};

class CScriptPlayer {
public:
    // Items that never become ready (an actor that never reports ready, a task never done, an
    // actor that stays busy) are given up after this much waiting, so input is not locked for good.
    static constexpr uint32_t kMaxWaitMs = 30000;

    struct STRU_DIALOGUE {
        uint16_t backWidth = 0, backHeight = 0;
        std::wstring backPicture;
        uint16_t textLeft = 0, textTop = 0;
        std::wstring text, fontName;
        int16_t dwell = 0;
        uint8_t newPage = 0, heroSpeaks = 0;
        std::wstring speaker;
        int32_t colour = 0;
        std::wstring portrait;
        int32_t portraitLeft = 0, portraitTop = 0;
        std::wstring panel;
        // Milliseconds on the same script clock that Clock() reports, as for every due and start
        // argument of the queuing calls.
        uint32_t due = 0;
    };
    struct STRU_PICTURE {
        uint16_t backWidth = 0, backHeight = 0;
        std::wstring backPicture;
        uint16_t width = 0, height = 0, x800 = 0, y800 = 0, x1024 = 0, y1024 = 0;
        std::wstring picture;
        uint8_t reveal = 0;
        int32_t stepTime = 0;
        uint16_t stepSize = 0;
        int32_t backFadeIn = 0, hold = 0, backFadeOut = 0, picFadeOut = 0;
    };

    CScriptPlayer(IScriptWorld* world, IRenderer* renderer, STRU_SCRIPT_FLAGS flags);
    ~CScriptPlayer();
    // Copying is deleted because a copy would hold the same render handles, screen texture value
    // and flag references as the original.
    CScriptPlayer(const CScriptPlayer&) = delete;
    CScriptPlayer& operator=(const CScriptPlayer&) = delete;

    // Only the stored pointer changes; queued records and effects in progress are left as they
    // are.
    void SetWorld(IScriptWorld* world) { m_world = world; }
    void SetRenderer(IRenderer* renderer) { m_renderer = renderer; }

    // Queuing (the ILuaScript operations).
    void BeginScriptScene();
    void NotifyGameScript();
    void FocusMapCell(uint16_t speed, int32_t cellX, int32_t cellY, uint32_t due);
    void StartScreenFade(int32_t fadeIn, int32_t hold, int32_t fadeOut, uint32_t start);
    void StartScreenBars(int32_t closing, int32_t hold, int32_t opening, uint32_t start);
    void StartScreenEffect(uint32_t start, int32_t hold, int32_t topHeight, int32_t bottomHeight);
    void AddScriptPicture(const STRU_PICTURE& picture, uint32_t start);
    void ShowScriptText(STRU_DIALOGUE dialogue);
    void SetScreenTexture(uint16_t width, uint16_t height, uintptr_t texture);
    void AddScriptItem(int32_t command, uint16_t actor, int32_t x, int32_t y, uint8_t speed, uint32_t due);
    void AddTimedEvent(uint16_t actor, uint32_t due);
    void AddTimedRecord(uint16_t actor, int32_t a, int32_t b, uint8_t d, int16_t c, uint8_t e, uint32_t due);
    void ShowFormatText(uint16_t actor, const std::wstring& text, uint32_t due);
    void AddTimedRecord2(uint16_t actor, int32_t kind, uint8_t a, int32_t b, int32_t c, uint32_t due);
    void AddTimedRecord3(int16_t value, uint16_t taskId, uint32_t due);
    void AddUnitRecord(int32_t a, int32_t b, uint8_t c, uint8_t d, uint8_t kind, uint32_t due);
    void AddTimedRecord4(int32_t a, int32_t b, uint8_t value, uint32_t due);
    void CreateScriptSceneObj(int32_t modelId, int32_t placement, int32_t x, int32_t y, uint32_t due);
    void ShowFormatText2(const std::wstring& text, uint32_t due);
    void SortScriptLists();
    void AddByteKeyedEvent(uint8_t routeKey, uint32_t due);

    // Playback.
    // True when the step ends the manager's update here.
    bool Step(uint32_t elapsedMs);
    void SkipScriptStep();
    void ClearScriptEffects();
    void DrawScreenTexture();
    void DrawScriptEffects();
    void FreeHandles();

    // Bubble text as the manager builds it: at most 100 characters, the first "/s" is the hero.
    static std::wstring BubbleText(const std::wstring& text, const std::wstring& heroName);
    // Unsigned arithmetic wraps, so the key is 0xE0000000 plus twice the number, the form
    // IScriptWorld's key calls take: number 5 gives 10 - 0x20000000 = 0xE000000A.
    static uint32_t ActorKey(uint16_t number) { return static_cast<uint32_t>(number) * 2u - 0x20000000u; }

    // State read by tests and drawing.
    uint32_t Clock() const { return m_clock; }
    bool IsScreenTextureOn() const { return m_screenEnabled; }
    size_t QueuedCount() const;
    int FadePhase() const { return m_fade.phase; }
    int FadeAlpha() const { return m_fade.alpha; }
    int BarsPhase() const { return m_bars.phase; }
    // i must be 0 to 3: it indexes the fixed four-element rect array with no check.
    const RECT& BarRect(int i) const { return m_bars.rect[i]; }
    int LetterboxPhase() const { return m_box.phase; }
    const RECT& LetterboxTop() const { return m_box.top; }
    const RECT& LetterboxBottom() const { return m_box.bottom; }
    int DialogueState() const { return m_dialogue.state; }
    const std::vector<std::wstring>& DialogueLines() const { return m_dialogue.lines; }
    size_t DialogueShown() const { return m_dialogue.shown; }
    // Starts at 1 because lines[0] holds the speaker, so 1 is the first text line.
    size_t DialogueLine() const { return m_dialogue.line; }
    int PictureState() const { return m_show.state; }
    int PictureAlpha() const { return m_show.picAlpha; }
    int BackdropAlpha() const { return m_show.backAlpha; }
    uint32_t GivenUpCount() const { return m_givenUp; }

private:
    // One queue of timed records, shared by every record type through the template; waited is the
    // counter set against kMaxWaitMs.
    template <typename T>
    struct STRU_LIST {
        std::vector<T> items;
        uint32_t next = 0;
        uint32_t waited = 0;  // milliseconds the first item has waited for readiness
    };
    struct STRU_ITEM { int32_t command; uint16_t actor; int32_t x, y; uint32_t due; uint8_t speed; };
    struct STRU_EVENT { uint32_t key; uint32_t due; };
    struct STRU_ACTION { uint32_t key; int32_t a, b; int16_t c; uint8_t d; uint32_t due; uint8_t e; };
    struct STRU_BUBBLE { uint32_t key; std::wstring text; uint32_t due; };
    struct STRU_POSE { uint32_t key; int32_t kind; uint8_t a; int32_t b; uint32_t due; int32_t c; };
    struct STRU_TASKWAIT { int16_t value; uint32_t due; uint16_t taskId; };
    struct STRU_MAPCMD { int32_t a, b; uint8_t value; uint32_t due; };
    struct STRU_HEROMOVE { int32_t a, b; uint8_t c, d; uint32_t due; uint8_t kind; };
    struct STRU_SCENEOBJ { int32_t placement, cellX, cellY, modelId; uint32_t due; };
    // Routes, pans, dialogues and pictures are kept in plain vectors, without the next index and
    // waited counter that STRU_LIST adds.
    struct STRU_ROUTE { uint8_t key; uint32_t due; };
    struct STRU_PAN { uint16_t speed; int32_t cellX, cellY; uint32_t due; };

    // Every field starts at zero, so a fresh player reports FadePhase and FadeAlpha 0 before any
    // fade is queued.
    struct STRU_FADE {
        int phase = 0;
        uint32_t start = 0;
        int32_t fadeIn = 0, hold = 0, fadeOut = 0;
        uint32_t end = 0;
        int alpha = 0;
        RENDER_HANDLE handle = 0;
    };
    struct STRU_BARS {
        int phase = 0;
        uint32_t start = 0;
        int32_t closing = 0, hold = 0, opening = 0;
        // One rectangle and one render handle per bar, paired by index; BarRect reads the
        // rectangles by that same index.
        RECT rect[4] = {};
        RENDER_HANDLE handle[4] = {};
    };
    struct STRU_BOX {
        int phase = 0;
        uint32_t start = 0;
        int32_t hold = 0;
        uint32_t end = 0;
        int32_t topHeight = 0, bottomHeight = 0;
        uint16_t clock = 0;
        RECT top = {}, bottom = {};
        RENDER_HANDLE handle[2] = {};
    };
    struct STRU_DIALOGUE_STATE {
        int state = 0;
        bool hasCurrent = false;
        STRU_DIALOGUE current;
        RENDER_HANDLE back = 0, portrait = 0, panel = 0, arrow = 0;
        // Several font handles can be held at once, unlike the single back, portrait, panel and
        // arrow handles.
        std::vector<RENDER_HANDLE> fonts;
        std::vector<std::wstring> lines;  // [speaker, line 1, line 2, ...]
        size_t line = 1;
        size_t shown = 0;
        uint32_t typing = 0;
    };
    struct STRU_SHOW {
        int state = 0;
        bool hasCurrent = false;
        STRU_PICTURE current;
        uint32_t start = 0;
        RENDER_HANDLE back = 0, picture = 0;
        int backAlpha = 0, picAlpha = 0;
        uint32_t reveal = 0;
        RECT src800 = {}, src1024 = {};
    };

    // The action run on each record is passed in as a callable, so one routine serves every
    // STRU_LIST type.
    template <typename T, typename Fire>
    void FireList(STRU_LIST<T>& list, Fire fire);
    template <typename T>
    static void SortList(STRU_LIST<T>& list);
    bool ListsEmpty() const;
    bool EndOfPlayback(uint32_t elapsedMs);
    void StepFade(uint32_t e);
    void StepBars(uint32_t e);
    void StepLetterbox(uint32_t e);
    bool StepPan(uint32_t e);
    void ComputePanOffset();
    void StepDialogue(uint32_t e);
    void StartDialogueRecord(bool first);
    void LoadDialoguePictures();
    void FinishDialogueLine();
    void FreeDialogueHandles(bool allFonts);
    void StepPicture(uint32_t e);
    void BeginPictureRecord();
    void ShowPart();
    // The handle field is taken by reference, so these helpers read and store the handle in the
    // player's own member rather than in a copy.
    RENDER_HANDLE Picture(RENDER_HANDLE& handle, const std::wstring& file);
    RENDER_HANDLE Bar(RENDER_HANDLE& handle);
    void FreeHandle(RENDER_HANDLE& handle);
    int ScreenW() const;
    int ScreenH() const;
    // Any screen wider than 800 pixels counts as wide; exactly 800 does not.
    bool Wide() const { return ScreenW() > 800; }
    // Integer scaling with truncation when wide: 400 becomes 400*1024/800 = 512 and 1 becomes 1;
    // on an 800-wide screen v is returned unchanged.
    int ScaleX(int v) const { return Wide() ? v * 1024 / 800 : v; }
    // Same rule vertically: 300 becomes 300*768/600 = 384 on a wide screen.
    int ScaleY(int v) const { return Wide() ? v * 768 / 600 : v; }

    IScriptWorld* m_world;
    // A plain IScriptWorld whose methods are the base defaults: every actor and task unknown,
    // positions zero, and no route started.
    IScriptWorld m_noWorld;
    IRenderer* m_renderer;
    STRU_SCRIPT_FLAGS m_flags;
    uint32_t m_clock = 0;
    int32_t m_savedCellX = 0, m_savedCellY = 0;
    uint16_t m_waitedTask = 0;
    uint32_t m_pathActor = 0;
    std::vector<uint32_t> m_waitActors;
    std::vector<uint16_t> m_releaseActors;
    uint32_t m_endWait = 0;
    uint32_t m_givenUp = 0;

    STRU_LIST<STRU_ITEM> m_moves;
    STRU_LIST<STRU_EVENT> m_events;
    STRU_LIST<STRU_ACTION> m_actions;
    STRU_LIST<STRU_BUBBLE> m_bubbles;
    STRU_LIST<STRU_BUBBLE> m_heroBubbles;
    STRU_LIST<STRU_POSE> m_poses;
    STRU_LIST<STRU_TASKWAIT> m_taskWaits;
    STRU_LIST<STRU_MAPCMD> m_mapCommands;
    STRU_LIST<STRU_HEROMOVE> m_heroMoves;
    STRU_LIST<STRU_SCENEOBJ> m_sceneObjects;
    std::vector<STRU_ROUTE> m_routes;
    std::vector<STRU_PAN> m_pans;
    std::vector<STRU_DIALOGUE> m_dialogues;
    std::vector<STRU_PICTURE> m_pictures;

    STRU_FADE m_fade;
    STRU_BARS m_bars;
    STRU_BOX m_box;
    int32_t m_panDx = 0, m_panDy = 0, m_panStartX = 0, m_panStartY = 0;
    uint32_t m_panStall = 0;
    STRU_DIALOGUE_STATE m_dialogue;
    STRU_SHOW m_show;
    // The value given to SetScreenTexture, kept as passed together with its width and height.
    uintptr_t m_screenTexture = 0;
    uint16_t m_screenWidth = 0, m_screenHeight = 0;
    bool m_screenEnabled = false;
};
