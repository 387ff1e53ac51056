/*
 * Plays scripted scenes: callers queue timed records (actor moves, events, bubbles, poses, task
 * waits, map commands, hero moves, scene objects, routes, camera pans, dialogue records,
 * pictures), then SortScriptLists orders them by due time, restarts m_clock at 0 and sets
 * m_flags.mode. Each frame Step receives the elapsed milliseconds e, advances m_clock unless a
 * dialogue has set m_flags.pause, runs the fade, bar, pan, letterbox, dialogue and picture state
 * machines, and hands every due list front to IScriptWorld. When everything is idle, EndOfPlayback
 * waits, up to kMaxWaitMs, for busy actors, then restores the hero and releases taken actors.
 * DrawScriptEffects renders the current state through IRenderer, and SkipScriptStep jumps ahead.
 */
#include "Mgr/ScriptPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "brunnet/Brunnet.h"

namespace {
// A duration of this value is open-ended: a fade-in or fade-out of this length never advances, and
// such a fade, or a letterbox with this hold, does not hold back the end of playback in Step.
constexpr int32_t kForever = 0xFFFF;
// Milliseconds that must be exceeded between typed characters; the same amount comes off a
// record's dwell on every tick once its line is fully shown.
constexpr uint32_t kTypingTick = 150;
constexpr const char* kArrowPicture = "pic//Pictel//lua//jiantou.gif";
constexpr const char* kSpeakerFont = "datafiles/fonts/mnjcy.ttf";

std::string Narrow(const std::wstring& text) {
    // Picture and font files are plain ASCII names in the game's data.
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Always yields at least one element: empty text gives one empty line and "a\nb\n" gives {"a",
// "b", ""}.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find(L'\n', start);
        lines.push_back(text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start));
        if (nl == std::wstring::npos)
            return lines;
        start = nl + 1;
    }
}

// True when a rectangle has no width or no height; StepBars uses it to see that the opening bars
// have fully shrunk away.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
}  // namespace

// A null world is replaced by the address of m_noWorld, so m_world is never null; a null renderer
// is allowed, and every handle and drawing path checks it.
CScriptPlayer::CScriptPlayer(IScriptWorld* world, IRenderer* renderer, STRU_SCRIPT_FLAGS flags)
    : m_world(world ? world : &m_noWorld), m_renderer(renderer), m_flags(flags) {}

CScriptPlayer::~CScriptPlayer() = default;

// Without a renderer the screen is taken as 800 by 600, so bar, letterbox and pan geometry still
// get defined sizes.
int CScriptPlayer::ScreenW() const { return m_renderer ? m_renderer->GetScreenWidth() : 800; }
int CScriptPlayer::ScreenH() const { return m_renderer ? m_renderer->GetScreenHeight() : 600; }

// Cuts the text to its first 100 characters before substituting, so the result can be longer than
// 100; only the first "/s" is replaced, e.g. "Hi /s!" with hero "Ann" gives "Hi Ann!".
std::wstring CScriptPlayer::BubbleText(const std::wstring& text, const std::wstring& heroName) {
    std::wstring out = text.substr(0, 100);
    const size_t at = out.find(L"/s");
    if (at != std::wstring::npos)
        out.replace(at, 2, heroName);
    return out;
}

// ---- queuing ----

void CScriptPlayer::BeginScriptScene() {
    // The world closes its frames and begins the scene before all queued records and effect state
    // are wiped; ClearScriptEffects then leaves the HUD hidden.
    m_world->CloseFramesForScript();
    m_world->SceneBegin();
    ClearScriptEffects();
}

// Ends only the world's scene; EndOfPlayback calls it once neither the letterbox nor the fade has
// a phase left.
void CScriptPlayer::NotifyGameScript() { m_world->SceneEnd(); }

// A -1 on either axis takes the hero's current cell for that axis alone, e.g. (-1, 40) with the
// hero at (12, 7) targets (12, 40).
void CScriptPlayer::FocusMapCell(uint16_t speed, int32_t cellX, int32_t cellY, uint32_t due) {
    if (cellX == -1 || cellY == -1) {
        int32_t hx = 0, hy = 0;
        m_world->GetHeroCell(&hx, &hy);
        if (cellX == -1)
            cellX = hx;
        if (cellY == -1)
            cellY = hy;
    }
    m_pans.push_back({speed, cellX, cellY, due});
    // The offset is measured only when this pan is the sole one, because ComputePanOffset always
    // aims at the front pan; later pans get theirs when StepPan removes the one before.
    if (m_pans.size() == 1)
        ComputePanOffset();
}

// Starts in phase 1 at alpha 0; end is start plus all three durations, e.g. start 1000 with
// 300/500/300 gives 2100, which StepPicture and SkipScriptStep use as a target clock.
void CScriptPlayer::StartScreenFade(int32_t fadeIn, int32_t hold, int32_t fadeOut, uint32_t start) {
    m_fade.phase = 1;
    m_fade.alpha = 0;
    m_fade.start = start;
    m_fade.fadeIn = fadeIn;
    m_fade.hold = hold;
    m_fade.fadeOut = fadeOut;
    m_fade.end = start + static_cast<uint32_t>(fadeIn) + static_cast<uint32_t>(hold) + static_cast<uint32_t>(fadeOut);
    // Creates the fade bar handle if there is none yet, so drawing has a handle from the first
    // frame.
    Bar(m_fade.handle);
}

// Bars grow from the four corners toward the screen centre in StepBars, so each starts as a
// zero-size rectangle at its corner: top-left, top-right, bottom-left, bottom-right.
void CScriptPlayer::StartScreenBars(int32_t closing, int32_t hold, int32_t opening, uint32_t start) {
    m_bars.phase = 1;
    m_bars.start = start;
    m_bars.closing = closing;
    m_bars.hold = hold;
    m_bars.opening = opening;
    const int w = ScreenW(), h = ScreenH();
    m_bars.rect[0] = {0, 0, 0, 0};
    m_bars.rect[1] = {w, 0, w, 0};
    m_bars.rect[2] = {0, h, 0, h};
    m_bars.rect[3] = {w, h, w, h};
    for (auto& handle : m_bars.handle)
        Bar(handle);
}

// Both letterbox bars start with zero height at their screen edge; end is start plus hold, which
// SkipScriptStep compares against m_clock.
void CScriptPlayer::StartScreenEffect(uint32_t start, int32_t hold, int32_t topHeight, int32_t bottomHeight) {
    const int w = ScreenW(), h = ScreenH();
    m_box.phase = 1;
    m_box.clock = 0;
    m_box.top = {0, 0, w, 0};
    m_box.bottom = {0, h, w, h};
    m_box.start = start;
    m_box.hold = hold;
    m_box.end = start + static_cast<uint32_t>(hold);
    m_box.topHeight = topHeight;
    m_box.bottomHeight = bottomHeight;
    Bar(m_box.handle[0]);
    Bar(m_box.handle[1]);
}

// Each call overwrites the show's start with the latest value; state 0 makes StepPicture load the
// front picture record on its next call.
void CScriptPlayer::AddScriptPicture(const STRU_PICTURE& picture, uint32_t start) {
    m_pictures.push_back(picture);
    m_show.start = start;
    m_show.state = 0;
}

// The record is taken by value, so these replacements change only the queued copy; only the first
// "/s" becomes the hero name, and a "%Player" portrait becomes the hero's portrait.
void CScriptPlayer::ShowScriptText(STRU_DIALOGUE dialogue) {
    const std::wstring hero = m_world->HeroName();
    const size_t at = dialogue.text.find(L"/s");
    if (at != std::wstring::npos)
        dialogue.text.replace(at, 2, hero);
    if (dialogue.heroSpeaks)
        dialogue.speaker = hero;
    if (dialogue.portrait == L"%Player")
        dialogue.portrait = m_world->HeroPortrait();
    m_dialogues.push_back(std::move(dialogue));
    // State 0 lets StepDialogue pick up the front record on its next call.
    m_dialogue.state = 0;
}

void CScriptPlayer::SetScreenTexture(uint16_t width, uint16_t height, uintptr_t texture) {
    m_screenWidth = width;
    m_screenHeight = height;
    m_screenTexture = texture;
    // A texture value of 0 leaves screen drawing off; DrawScreenTexture casts the stored value
    // back to a render handle.
    m_screenEnabled = texture != 0;
}

void CScriptPlayer::AddScriptItem(int32_t command, uint16_t actor, int32_t x, int32_t y, uint8_t speed,
                                  uint32_t due) {
    // Actors the world knows are taken for the script and remembered so EndOfPlayback can release
    // them; the move itself is queued either way.
    if (m_world->ActorKnown(actor)) {
        m_releaseActors.push_back(actor);
        m_world->TakeActor(actor);
    }
    m_moves.items.push_back({command, actor, x, y, due, speed});
}

void CScriptPlayer::AddTimedEvent(uint16_t actor, uint32_t due) { m_events.items.push_back({ActorKey(actor), due}); }

void CScriptPlayer::AddTimedRecord(uint16_t actor, int32_t a, int32_t b, uint8_t d, int16_t c, uint8_t e,
                                   uint32_t due) {
    // The actor is also recorded as one the end of playback must wait on while the world reports
    // it busy.
    m_actions.items.push_back({ActorKey(actor), a, b, c, d, due, e});
    m_waitActors.push_back(ActorKey(actor));
}

void CScriptPlayer::ShowFormatText(uint16_t actor, const std::wstring& text, uint32_t due) {
    // Substitution uses the hero name at queue time, not at firing time.
    m_bubbles.items.push_back({ActorKey(actor), BubbleText(text, m_world->HeroName()), due});
}

void CScriptPlayer::ShowFormatText2(const std::wstring& text, uint32_t due) {
    // Hero bubbles carry key 0; Step hands only their text to HeroBubble.
    m_heroBubbles.items.push_back({0, BubbleText(text, m_world->HeroName()), due});
}

void CScriptPlayer::AddTimedRecord2(uint16_t actor, int32_t kind, uint8_t a, int32_t b, int32_t c, uint32_t due) {
    // Step passes only kinds 1 and 2 on to the world; records of other kinds are dropped silently
    // when due.
    m_poses.items.push_back({ActorKey(actor), kind, a, b, due, c});
}

void CScriptPlayer::AddTimedRecord3(int16_t value, uint16_t taskId, uint32_t due) {
    m_taskWaits.items.push_back({value, due, taskId});
    // Only the most recent task id is kept here; the queued records each keep their own.
    m_waitedTask = taskId;
}

void CScriptPlayer::AddUnitRecord(int32_t a, int32_t b, uint8_t c, uint8_t d, uint8_t kind, uint32_t due) {
    m_heroMoves.items.push_back({a, b, c, d, due, kind});
    // The hero's cell is saved at queue time; EndOfPlayback moves the hero back only if both saved
    // coordinates are nonzero.
    m_world->GetHeroCell(&m_savedCellX, &m_savedCellY);
}

void CScriptPlayer::AddTimedRecord4(int32_t a, int32_t b, uint8_t value, uint32_t due) {
    m_mapCommands.items.push_back({a, b, value, due});
}

void CScriptPlayer::CreateScriptSceneObj(int32_t modelId, int32_t placement, int32_t x, int32_t y, uint32_t due) {
    m_sceneObjects.items.push_back({placement, x, y, modelId, due});
}

// Routes are a plain vector rather than a timed list, so Step handles them on its own and uses
// m_endWait as their waiting counter.
void CScriptPlayer::AddByteKeyedEvent(uint8_t routeKey, uint32_t due) { m_routes.push_back({routeKey, due}); }

// The sort is stable, so records with equal due times keep their queue order; an empty list keeps
// its old next value, which FireList ignores because it checks emptiness first.
template <typename T>
void CScriptPlayer::SortList(STRU_LIST<T>& list) {
    std::stable_sort(list.items.begin(), list.items.end(), [](const T& a, const T& b) { return a.due < b.due; });
    if (!list.items.empty())
        list.next = list.items.front().due;
    list.waited = 0;
}

// Must run after queuing and before the first Step: due times are counted from the m_clock reset
// here; m_pictures keeps the order in which pictures were added.
void CScriptPlayer::SortScriptLists() {
    SortList(m_moves);
    SortList(m_events);
    SortList(m_actions);
    SortList(m_bubbles);
    SortList(m_heroBubbles);
    SortList(m_poses);
    SortList(m_taskWaits);
    SortList(m_mapCommands);
    SortList(m_heroMoves);
    SortList(m_sceneObjects);
    auto byDue = [](const auto& a, const auto& b) { return a.due < b.due; };
    std::stable_sort(m_routes.begin(), m_routes.end(), byDue);
    std::stable_sort(m_pans.begin(), m_pans.end(), byDue);
    std::stable_sort(m_dialogues.begin(), m_dialogues.end(), byDue);
    m_clock = 0;
    m_endWait = 0;
    m_flags.mode = true;
}

// Counts queued records only, pictures included; effect phases that are still running do not
// count.
size_t CScriptPlayer::QueuedCount() const {
    return m_moves.items.size() + m_events.items.size() + m_actions.items.size() + m_bubbles.items.size() +
           m_heroBubbles.items.size() + m_poses.items.size() + m_taskWaits.items.size() +
           m_mapCommands.items.size() + m_heroMoves.items.size() + m_sceneObjects.items.size() + m_routes.size() +
           m_pans.size() + m_dialogues.size() + m_pictures.size();
}

// ---- playback ----

template <typename T, typename Fire>
void CScriptPlayer::FireList(STRU_LIST<T>& list, Fire fire) {
    // Only the front record is handled per call, so several records due together leave one per
    // Step: three events due at 0 fire on three successive steps.
    if (list.items.empty() || m_clock < list.next)
        return;
    // A fire that reports not ready keeps the record; it is dropped and counted in m_givenUp once
    // the list's waiting time has reached kMaxWaitMs.
    if (!fire(list.items.front())) {
        if (list.waited >= kMaxWaitMs) {
            LogText("GuiMgr - script item given up: it never became ready");
            ++m_givenUp;
        } else {
            return;
        }
    }
    list.items.erase(list.items.begin());
    // The waiting time belongs to the front record, so it restarts for the next one.
    list.waited = 0;
    if (!list.items.empty())
        list.next = list.items.front().due;
}

// Routes, pans, dialogue and pictures are left out; Step checks them separately before ending
// playback.
bool CScriptPlayer::ListsEmpty() const {
    return m_moves.items.empty() && m_events.items.empty() && m_bubbles.items.empty() && m_poses.items.empty() &&
           m_taskWaits.items.empty() && m_heroMoves.items.empty() && m_mapCommands.items.empty() &&
           m_actions.items.empty() && m_sceneObjects.items.empty() && m_heroBubbles.items.empty();
}

// Returns true when the step stops early: while HeroProgress lies strictly between 0 and 1, when
// it equals 1, when StepPan finds no usable view, or while EndOfPlayback still waits; otherwise
// false.
bool CScriptPlayer::Step(uint32_t e) {
    const float progress = m_world->HeroProgress();
    if (progress > 0.f && progress < 1.f)
        return true;
    if (progress == 1.f) {
        // Sent on every step while progress stays at exactly 1.
        m_world->SendProgressRequest(3);
        return true;
    }
    // Set on every step that gets this far; only EndOfPlayback and ClearScriptEffects clear it.
    m_flags.inputLock = true;
    // While a dialogue pauses the script the clock stands still, and the letterbox and fade holds
    // grow by e so their hold outlasts the pause instead of running out during it.
    if (m_flags.pause) {
        m_world->ClearChatBubbles();
        if (m_box.phase)
            m_box.hold += static_cast<int32_t>(e);
        if (m_fade.phase)
            m_fade.hold += static_cast<int32_t>(e);
    } else {
        m_clock += e;
    }

    StepFade(e);
    StepBars(e);
    // Without a readable view the rest of this step is skipped: letterbox, dialogue, pictures and
    // all lists wait for the next frame.
    if (!StepPan(e))
        return true;
    StepLetterbox(e);
    StepDialogue(e);
    StepPicture(e);

    // Items waiting for readiness count their waiting time; FireList gives them up at the bound.
    auto wait = [&](auto& list) {
        if (!list.items.empty() && m_clock >= list.next)
            list.waited += e;
    };
    // Only these two lists can report not ready, so only they accumulate waiting time for
    // FireList's bound.
    wait(m_moves);
    wait(m_taskWaits);

    FireList(m_moves, [&](const STRU_ITEM& r) {
        // A result of 0 keeps this move at the front of the list; any other result removes it.
        const int ready = m_world->MoveActor(r.command, r.actor, r.x, r.y, r.speed);
        return ready != 0;  // unknown actors are skipped; known ones wait until ready
    });
    FireList(m_events, [&](const STRU_EVENT& r) {
        m_world->ActorEvent(r.key);
        return true;
    });
    FireList(m_bubbles, [&](const STRU_BUBBLE& r) {
        m_world->ActorBubble(r.key, r.text);
        return true;
    });
    FireList(m_heroBubbles, [&](const STRU_BUBBLE& r) {
        m_world->HeroBubble(r.text);
        return true;
    });
    FireList(m_poses, [&](const STRU_POSE& r) {
        if (r.kind == 1 || r.kind == 2)
            m_world->ActorPose(r.key, r.kind, r.a, r.b, r.c);
        return true;
    });
    FireList(m_taskWaits, [&](const STRU_TASKWAIT& r) {
        // A result of 1 marks the script done, any other nonzero result just removes the record,
        // and 0 keeps it waiting.
        const int done = m_world->TaskWait(r.taskId, r.value);
        if (done == 1)
            m_flags.done = true;
        return done != 0;
    });
    FireList(m_mapCommands, [&](const STRU_MAPCMD& r) {
        m_world->MapCommand(r.a, r.b, r.value);
        return true;
    });
    FireList(m_sceneObjects, [&](const STRU_SCENEOBJ& r) {
        // The elapsed time of this step is passed through with the placement.
        m_world->PlaceSceneObject(r.modelId, r.placement, r.cellX, r.cellY, e);
        return true;
    });
    // A route whose StartRoute returns 0 stays queued and adds e to m_endWait; a nonzero key
    // becomes m_pathActor, which EndOfPlayback waits on before it finishes.
    if (!m_routes.empty() && m_clock >= m_routes.front().due) {
        const uint32_t key = m_world->StartRoute(m_routes.front().key);
        if (key != 0) {
            m_pathActor = key;
            m_routes.erase(m_routes.begin());
            m_endWait = 0;
        } else if ((m_endWait += e) >= kMaxWaitMs) {
            LogText("GuiMgr - script route given up: it never started");
            ++m_givenUp;
            m_routes.erase(m_routes.begin());
            m_endWait = 0;
        }
    }

    // A letterbox held for kForever and a fade stuck in an open-ended fade-in or fade-out do not
    // count as pending, so they cannot hold the end back.
    const bool effectsIdle = m_bars.phase == 0 && m_pans.empty() && !m_flags.pause && m_show.state == 0 &&
                             m_pictures.empty() && m_dialogues.empty();
    const bool boxPending = m_box.phase != 0 && m_box.hold != kForever;
    const bool fadePending = m_fade.phase != 0 && !(m_fade.phase == 1 && m_fade.fadeIn == kForever) &&
                             !(m_fade.phase == 5 && m_fade.fadeOut == kForever);
    if (ListsEmpty() && effectsIdle && !boxPending && !fadePending && m_routes.empty()) {
        // EndOfPlayback runs on every step while all of this stays idle; when it is still waiting,
        // the rest of the step is skipped.
        if (!EndOfPlayback(e))
            return true;
    }

    // These two lists fire last; ListsEmpty includes them, so the end check above passes only once
    // they are empty too.
    FireList(m_actions, [&](const STRU_ACTION& r) {
        m_world->ActorAction(r.key, r.a, r.b, r.c, r.d, r.e);
        return true;
    });
    FireList(m_heroMoves, [&](const STRU_HEROMOVE& r) {
        m_world->HeroMove(r.a, r.b, r.c, r.d, r.kind);
        return true;
    });
    return false;
}

// Handles and the clock are reset and the HUD shown on every call, even when it then returns false
// to keep waiting.
bool CScriptPlayer::EndOfPlayback(uint32_t e) {
    FreeDialogueHandles(true);
    FreeHandle(m_show.back);
    FreeHandle(m_show.picture);
    m_clock = 0;
    m_world->SetHudHidden(false);

    // Actors that stay busy, a path actor that never arrives or a hero that stays blocked hold the
    // end only up to the waiting bound.
    const bool givenUp = m_endWait >= kMaxWaitMs;
    if (!givenUp) {
        for (uint32_t key : m_waitActors) {
            if (m_world->ActorBusy(key)) {
                m_endWait += e;
                return false;
            }
        }
        if (m_pathActor) {
            if (!m_world->ActorArrived(m_pathActor) || m_world->ActorBusy(m_pathActor)) {
                m_world->HeroStand();
                m_endWait += e;
                return false;
            }
            m_pathActor = 0;
        }
        if (m_world->HeroBlocking()) {
            m_endWait += e;
            return false;
        }
    } else {
        LogText("GuiMgr - script end no longer waits for busy actors");
        ++m_givenUp;
    }
    m_endWait = 0;
    m_waitActors.clear();
    m_pathActor = 0;
    // A saved cell with 0 on either axis is treated as nothing saved.
    if (m_savedCellX != 0 && m_savedCellY != 0) {
        m_world->HeroMoveTo(m_savedCellX, m_savedCellY);
        m_savedCellX = m_savedCellY = 0;
    }
    // Zeroing these lets a running fade or letterbox finish quickly; m_flags.mode stays set until
    // a later call finds both phases at 0.
    m_fade.hold = 0;
    m_fade.fadeOut = 0;
    m_box.hold = 0;
    m_flags.inputLock = false;
    if (m_box.phase == 0 && m_fade.phase == 0) {
        NotifyGameScript();
        m_flags.mode = false;
    }
    // Releases every actor AddScriptItem took from the world.
    for (uint16_t actor : m_releaseActors)
        m_world->ReleaseActor(actor);
    m_releaseActors.clear();
    return true;
}

// Phases run 1 (fade in), 4 (hold), 5 (fade out), 0 (off); start is zeroed once reached so later
// steps pass the check at any clock.
void CScriptPlayer::StepFade(uint32_t e) {
    if (m_fade.phase == 0 || m_clock < m_fade.start)
        return;
    m_fade.start = 0;
    m_flags.inputLock = true;
    const int step = static_cast<int>(e);
    switch (m_fade.phase) {
    case 1:
        if (m_fade.fadeIn == kForever)
            break;
        if (m_fade.fadeIn == 0)
            m_fade.alpha = 255;
        else
            m_fade.alpha += step * 255 / m_fade.fadeIn;
        if (m_fade.alpha >= 255) {
            m_fade.alpha = 255;
            m_fade.phase = 4;
        }
        break;
    case 4:
        m_fade.hold -= step;
        if (m_fade.hold < 1)
            m_fade.phase = 5;
        break;
    case 5:
        if (m_fade.fadeOut == kForever)
            break;
        if (m_fade.fadeOut == 0)
            m_fade.alpha = 0;
        else
            m_fade.alpha -= step * 255 / m_fade.fadeOut;
        if (m_fade.alpha <= 0) {
            m_fade.alpha = 0;
            m_fade.phase = 0;
        }
        break;
    default:
        break;
    }
}

// Phase 1 grows the four corner bars toward the centre, phase 4 counts down the hold, phase 5
// shrinks them back to the corners and phase 0 ends the effect.
void CScriptPlayer::StepBars(uint32_t e) {
    if (m_bars.phase == 0 || m_clock < m_bars.start)
        return;
    m_bars.start = 0;
    m_flags.inputLock = true;
    const int w = ScreenW(), h = ScreenH(), cx = w / 2, cy = h / 2;
    auto amounts = [&](int32_t duration, int* dx, int* dy) {
        if (duration <= 0) {  // no speed given: the phase completes at once
            *dx = cx;
            *dy = cy;
            return;
        }
        *dx = static_cast<int>(e) * cx / duration;
        *dy = static_cast<int>(e) * cy / duration;
    };
    RECT* r = m_bars.rect;
    if (m_bars.phase == 1) {
        int dx = 0, dy = 0;
        amounts(m_bars.closing, &dx, &dy);
        r[0].right = std::min(r[0].right + dx, cx);
        r[0].bottom = std::min(r[0].bottom + dy, cy);
        r[1].left = std::max(r[1].left - dx, cx);
        r[1].bottom = std::min(r[1].bottom + dy, cy);
        r[2].right = std::min(r[2].right + dx, cx);
        r[2].top = std::max(r[2].top - dy, cy);
        r[3].left = std::max(r[3].left - dx, cx);
        r[3].top = std::max(r[3].top - dy, cy);
        // Only the top-left and bottom-right bars are checked; all four move by the same amounts.
        if (r[0].right == cx && r[0].bottom == cy && r[3].left == cx && r[3].top == cy)
            m_bars.phase = 4;
    } else if (m_bars.phase == 4) {
        m_bars.hold -= static_cast<int32_t>(e);
        if (m_bars.hold < 1) {
            // The hold ends by snapping to exact quarters, so rounding loss while closing does not
            // carry into the opening.
            r[0] = {0, 0, cx, cy};
            r[1] = {cx, 0, w, cy};
            r[2] = {0, cy, cx, h};
            r[3] = {cx, cy, w, h};
            m_bars.phase = 5;
        }
    } else if (m_bars.phase == 5) {
        int dx = 0, dy = 0;
        amounts(m_bars.opening, &dx, &dy);
        r[0].right = std::max(r[0].right - dx, 0);
        r[0].bottom = std::max(r[0].bottom - dy, 0);
        r[1].left = std::min(r[1].left + dx, w);
        r[1].bottom = std::max(r[1].bottom - dy, 0);
        r[2].right = std::max(r[2].right - dx, 0);
        r[2].top = std::min(r[2].top + dy, h);
        r[3].left = std::min(r[3].left + dx, w);
        r[3].top = std::min(r[3].top + dy, h);
        if (Empty(r[0]) && Empty(r[1]) && Empty(r[2]) && Empty(r[3]))
            m_bars.phase = 0;
    }
}

// Phase 1 grows both bars for 500 ms of the box's own clock, phase 4 holds them at their full
// scaled heights and phase 5 shrinks them for 500 ms; the HUD is hidden on each phase 1 step.
void CScriptPlayer::StepLetterbox(uint32_t e) {
    if (m_box.phase == 0 || m_clock < m_box.start)
        return;
    m_box.start = 0;
    m_flags.inputLock = true;
    const int h = ScreenH();
    const uint32_t top = static_cast<uint32_t>(ScaleY(m_box.topHeight));
    const uint32_t bottom = static_cast<uint32_t>(ScaleY(m_box.bottomHeight));
    // A scaled height of 60 with e = 20 gives 60 * 20 / 500 = 2 pixels per step, so bars can fall
    // short of their height; phase 4 sets the exact heights on each step.
    const auto stepTop = static_cast<int>(top * e / 500u);
    const auto stepBottom = static_cast<int>(bottom * e / 500u);
    if (m_box.phase == 1) {
        m_world->SetHudHidden(true);
        m_box.clock = static_cast<uint16_t>(m_box.clock + e);
        if (m_box.clock > 500) {
            m_box.phase = 4;
        } else {
            m_box.top.bottom += stepTop;
            m_box.bottom.top -= stepBottom;
        }
    } else if (m_box.phase == 4) {
        m_box.clock = 0;
        m_box.top.bottom = static_cast<int>(top);
        m_box.bottom.top = h - static_cast<int>(bottom);
        m_box.hold -= static_cast<int32_t>(e);
        if (m_box.hold < 1)
            m_box.phase = 5;
    } else if (m_box.phase == 5) {
        m_box.clock = static_cast<uint16_t>(m_box.clock + e);
        if (m_box.clock > 500) {
            // After 500 ms of shrinking the bars are snapped to the edges, and the phase ends on
            // the following step.
            if (m_box.top.bottom != 0 || m_box.bottom.top != h) {
                m_box.top.bottom = 0;
                m_box.bottom.top = h;
            } else {
                m_box.phase = 0;
            }
        } else {
            m_box.top.bottom = std::max(m_box.top.bottom - stepTop, 0);
            m_box.bottom.top = std::min(m_box.bottom.top + stepBottom, h);
        }
    }
}

// Offset that brings the front pan's cell to the screen centre: a cell at screen (1400, 900) on an
// 800 by 600 screen with the view at (200, 100) gives (800, 500).
void CScriptPlayer::ComputePanOffset() {
    if (m_pans.empty()) {
        m_panDx = m_panDy = 0;
        return;
    }
    int32_t sx = 0, sy = 0, vx = 0, vy = 0;
    m_world->CellToScreen(m_pans.front().cellX, m_pans.front().cellY, &sx, &sy);
    m_world->GetViewPosition(&vx, &vy);
    m_panDx = sx - ScreenW() / 2 - vx;
    m_panDy = sy - ScreenH() / 2 - vy;
}

// Returns false only when the view cannot be read or lies at a negative position; every pan is
// then dropped.
bool CScriptPlayer::StepPan(uint32_t e) {
    if (m_pans.empty() || m_clock < m_pans.front().due)
        return true;
    m_flags.inputLock = true;
    int32_t x = 0, y = 0;
    // No map view, or a view gone negative: every pan stops.
    if (!m_world->GetViewPosition(&x, &y) || x < 0 || y < 0) {
        m_pans.clear();
        m_panDx = m_panDy = 0;
        return false;
    }
    // The view position at the first moving step is the origin against which travel is measured;
    // 0, 0 marks it as unset.
    if (m_panStartX == 0 && m_panStartY == 0) {
        m_panStartX = x;
        m_panStartY = y;
    }
    const double speed = m_pans.front().speed;
    // Slow pans move x by one pixel per step; fast ones by e * speed / 1000, e.g. e = 20 with
    // speed 100 moves 2 pixels.
    const bool slow = static_cast<double>(e) * speed < 1000.0;
    if (std::abs(x - m_panStartX) < std::abs(m_panDx)) {
        const int sign = m_panDx <= 0 ? -1 : 1;
        if (slow)
            x += sign;
        else
            x = static_cast<int32_t>(x + sign * (static_cast<double>(e) * speed / 1000.0));
    }
    if (std::abs(y - m_panStartY) < std::abs(m_panDy)) {
        const int sign = m_panDy <= 0 ? -1 : 1;
        // The y step scales with the integer ratio of the two offsets: (800, 500) gives r = 0, so
        // y moves one pixel per slow step, while (100, 400) gives r = 4.
        const int r = m_panDx == 0 ? 0 : std::abs(m_panDy / m_panDx);
        if (slow)
            y += sign * std::min(r == 0 ? 1 : r, 1000);
        else
            y = static_cast<int32_t>(y + sign * (static_cast<double>(e) * speed / 1000.0 * (r + 1)));
    }
    const int32_t wantX = x, wantY = y;
    m_world->SetViewPosition(x, y);
    // A view that does not follow (clamped at the map's edge) would hold the pan for good.
    int32_t gotX = 0, gotY = 0;
    m_world->GetViewPosition(&gotX, &gotY);
    // A view that does not take the requested position adds e to m_panStall; at kMaxWaitMs every
    // queued pan is dropped and the stall counter restarts.
    if (gotX != wantX || gotY != wantY) {
        if ((m_panStall += e) >= kMaxWaitMs) {
            LogText("GuiMgr - camera pan given up: the view does not move");
            ++m_givenUp;
            m_pans.clear();
            m_panDx = m_panDy = m_panStartX = m_panStartY = 0;
            m_panStall = 0;
        }
        return true;
    }
    m_panStall = 0;
    // Done once travel on both axes reaches the offset; the origin is reset so the next pan
    // records its own.
    if (std::abs(x - m_panStartX) >= std::abs(m_panDx) && std::abs(y - m_panStartY) >= std::abs(m_panDy)) {
        m_panStartX = m_panStartY = 0;
        m_pans.erase(m_pans.begin());
        ComputePanOffset();
    }
    return true;
}

// ---- dialogue ----

RENDER_HANDLE CScriptPlayer::Picture(RENDER_HANDLE& handle, const std::wstring& file) {
    // An empty file name frees the handle and returns 0; otherwise one texture handle is created
    // on first use and reloaded with the file on each call.
    if (file.empty()) {
        FreeHandle(handle);
        return 0;
    }
    if (!m_renderer)
        return 0;
    if (!handle)
        handle = m_renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
    m_renderer->LoadTextureFile(handle, Narrow(file).c_str(), 0);
    return handle;
}

// Creates a bar handle on demand, so each drawing call can pass the result without checking it
// first.
RENDER_HANDLE CScriptPlayer::Bar(RENDER_HANDLE& handle) {
    if (!handle && m_renderer)
        handle = m_renderer->CreateHandle(RENDER_HANDLE_BAR);
    return handle;
}

// Zeroes the handle even without a renderer, so a later call creates a new one.
void CScriptPlayer::FreeHandle(RENDER_HANDLE& handle) {
    if (handle && m_renderer)
        m_renderer->FreeHandle(handle);
    handle = 0;
}

// With allFonts false only the last two font handles go when more than two exist, and all go
// otherwise: five fonts leave three, two fonts leave none.
void CScriptPlayer::FreeDialogueHandles(bool allFonts) {
    FreeHandle(m_dialogue.back);
    FreeHandle(m_dialogue.portrait);
    FreeHandle(m_dialogue.panel);
    FreeHandle(m_dialogue.arrow);
    const size_t keep = allFonts ? 0 : (m_dialogue.fonts.size() > 2 ? m_dialogue.fonts.size() - 2 : 0);
    while (m_dialogue.fonts.size() > keep) {
        FreeHandle(m_dialogue.fonts.back());
        m_dialogue.fonts.pop_back();
    }
}

// An empty background, portrait or panel name frees that handle through Picture; the arrow is
// always loaded from its fixed picture.
void CScriptPlayer::LoadDialoguePictures() {
    const STRU_DIALOGUE& d = m_dialogue.current;
    Picture(m_dialogue.back, d.backPicture);
    Picture(m_dialogue.portrait, d.portrait);
    Picture(m_dialogue.panel, d.panel);
    if (m_renderer) {
        if (!m_dialogue.arrow)
            m_dialogue.arrow = m_renderer->CreateHandle(RENDER_HANDLE_TEXTURE);
        m_renderer->LoadTextureFile(m_dialogue.arrow, kArrowPicture, 0);
    }
}

// Copies the front queued record; first forces a new page and clears the lines, and at least two
// font handles are kept, for the speaker and the first line.
void CScriptPlayer::StartDialogueRecord(bool first) {
    m_dialogue.current = m_dialogues.front();
    m_dialogue.hasCurrent = true;
    if (first) {
        m_dialogue.current.newPage = 1;
        m_dialogue.lines.clear();
        m_dialogue.line = 1;
    }
    if (m_renderer)
        while (m_dialogue.fonts.size() < 2)
            m_dialogue.fonts.push_back(m_renderer->CreateHandle(RENDER_HANDLE_FONT));
    // State 2 makes StepDialogue load pictures and lines once the record is due.
    m_dialogue.state = 2;
    m_dialogue.typing = 0;
}

// Font choice falls back from the record's font name to "ChatFontLarge" and then to the fixed
// speaker font at size 12.
void CScriptPlayer::ShowPart() {
    if (!m_renderer || m_dialogue.line >= m_dialogue.lines.size() || m_dialogue.line >= m_dialogue.fonts.size())
        return;
    const std::wstring& line = m_dialogue.lines[m_dialogue.line];
    std::string file = "datafiles/fonts/";
    int size = 0;
    std::string found;
    if (m_world->FindFont(m_dialogue.current.fontName, &found, &size))
        file += found;
    else if (m_world->FindFont(L"ChatFontLarge", &found, &size))
        file += found;
    else
        file = kSpeakerFont, size = 12;
    // Lines before the current one are attached in full and the current one only up to its shown
    // characters; index 0 holds the speaker and is skipped.
    for (size_t i = 1; i <= m_dialogue.line && i < m_dialogue.fonts.size(); ++i) {
        m_renderer->LoadFont(m_dialogue.fonts[i], file.c_str(), size);
        const std::wstring& text = m_dialogue.lines[i];
        m_renderer->AttachFont(m_dialogue.fonts[i],
                               (i == m_dialogue.line ? line.substr(0, m_dialogue.shown) : text).c_str());
    }
}

// Moves to the next line with nothing shown yet, or marks the record finished with state 6 after
// its last line.
void CScriptPlayer::FinishDialogueLine() {
    if (m_dialogue.line + 1 < m_dialogue.lines.size()) {
        ++m_dialogue.line;
        m_dialogue.shown = 0;
    } else {
        m_dialogue.state = 6;
    }
}

// States: 0 idle, 2 load the due record, 4 type characters, 6 record finished, 3 all records
// finished; the loop lets a finished record pass straight into a next one with the same due time
// within one step.
void CScriptPlayer::StepDialogue(uint32_t e) {
    if (m_dialogue.state == 0 && !m_dialogues.empty()) {
        m_world->SetHudHidden(true);
        StartDialogueRecord(true);
        m_dialogue.line = 1;
    }
    while (m_dialogue.hasCurrent && m_clock >= m_dialogue.current.due) {
        STRU_DIALOGUE& d = m_dialogue.current;
        if (m_dialogue.state == 2) {
            // The pause freezes m_clock in Step until the page closes.
            m_flags.pause = true;
            LoadDialoguePictures();
            const std::vector<std::wstring> lines = SplitLines(d.text);
            if (d.newPage) {
                m_dialogue.lines.assign(1, d.speaker);
                m_dialogue.lines.insert(m_dialogue.lines.end(), lines.begin(), lines.end());
                m_dialogue.line = 1;
                if (m_renderer && !m_dialogue.fonts.empty()) {
                    m_renderer->LoadFont(m_dialogue.fonts[0], kSpeakerFont, 18);
                    m_renderer->AttachFont(m_dialogue.fonts[0], d.speaker.c_str());
                }
            } else {
                m_dialogue.line = m_dialogue.lines.size();
                m_dialogue.lines.insert(m_dialogue.lines.end(), lines.begin(), lines.end());
            }
            if (m_renderer)
                while (m_dialogue.fonts.size() < m_dialogue.lines.size())
                    m_dialogue.fonts.push_back(m_renderer->CreateHandle(RENDER_HANDLE_FONT));
            m_dialogue.shown = 0;
            m_dialogue.state = 4;
            return;
        }
        if (m_dialogue.state == 4) {
            m_dialogue.typing += e;
            // A character appears only after more than kTypingTick milliseconds have built up.
            if (m_dialogue.typing <= kTypingTick)
                return;
            m_dialogue.typing = 0;
            const size_t length = m_dialogue.lines[m_dialogue.line].size();
            if (m_dialogue.shown < length)
                ++m_dialogue.shown;
            ShowPart();
            // A dwell of 0 leaves the line waiting for SkipScriptStep; a dwell of 600 finishes the
            // line four ticks after it is fully shown (600, 450, 300, 150, 0).
            if (m_dialogue.shown >= length && d.dwell != 0) {
                d.dwell = static_cast<int16_t>(d.dwell - static_cast<int16_t>(kTypingTick));
                if (d.dwell <= 0)
                    FinishDialogueLine();
            }
            if (m_dialogue.state != 6)
                return;
        }
        if (m_dialogue.state == 6) {
            const uint32_t due = d.due;
            m_dialogues.erase(m_dialogues.begin());
            // A next record with another due time closes the page and ends the pause, so m_clock
            // runs again until that record is due.
            if (!m_dialogues.empty() && m_dialogues.front().due != due) {
                m_dialogue.state = 0;
                m_dialogue.hasCurrent = false;
                m_dialogue.lines.clear();
                m_flags.pause = false;
                FreeDialogueHandles(false);
                return;
            }
            if (!m_dialogues.empty()) {
                const bool newPage = m_dialogues.front().newPage != 0;
                if (newPage)
                    FreeDialogueHandles(true);
                StartDialogueRecord(false);
                continue;
            }
            // State 3 keeps StepDialogue idle until ShowScriptText sets state 0 again.
            m_dialogue.state = 3;
            m_dialogue.hasCurrent = false;
            m_dialogue.lines.clear();
            m_flags.pause = false;
            return;
        }
        return;
    }
}

// ---- picture show ----

void CScriptPlayer::BeginPictureRecord() {
    // Both source rectangles start with zero width at the picture's right edge, so a wipe reveal
    // grows leftward from there.
    m_show.current = m_pictures.front();
    m_show.hasCurrent = true;
    Picture(m_show.back, m_show.current.backPicture);
    Picture(m_show.picture, m_show.current.picture);
    m_show.picAlpha = 0;
    m_show.reveal = 0;
    m_flags.inputLock = true;
    const int w = m_show.current.width;
    const int h = m_show.current.height;
    m_show.src800 = {w, 0, w, h};
    m_show.src1024 = {ScaleX(w), 0, ScaleX(w), ScaleY(h)};
}

// States: 1 background fade-in, 2 picture reveal, 3 full picture, 4 hold then picture fade-out, 5
// background fade-out, 6 next record; StepPicture loads the first record when pictures are
// waiting.
void CScriptPlayer::StepPicture(uint32_t e) {
    if (m_show.state == 0 && !m_pictures.empty()) {
        m_world->SetHudHidden(true);
        BeginPictureRecord();
        m_show.state = 1;
    }
    if (m_show.state == 0 || m_clock < m_show.start)
        return;
    m_flags.inputLock = true;
    STRU_PICTURE& p = m_show.current;
    const int step = static_cast<int>(e);
    const int w = p.width, h = p.height;
    switch (m_show.state) {
    case 1:
        if (p.backFadeIn != kForever && m_show.backAlpha < 255) {
            if (p.backFadeIn == 0)
                m_show.backAlpha = 255;
            else
                m_show.backAlpha += step * 255 / p.backFadeIn;
            if (m_show.backAlpha >= 255) {
                m_show.backAlpha = 255;
                m_show.state = 2;
            }
        } else if (m_show.backAlpha >= 255) {
            m_show.state = 2;
        }
        break;
    case 2:
        // Reveal 1 wipes in stepSize pixels per stepTime ms: width 300, stepSize 20, stepTime 50
        // after 260 ms gives n = 5 and left = 200; reveal 2 fades the whole picture in.
        if (p.reveal == 1) {
            m_show.picAlpha = 255;
            m_show.reveal += e;
            if (p.stepTime <= 0) {
                m_show.src800 = {0, 0, w, h};
                m_show.src1024 = {0, 0, ScaleX(w), ScaleY(h)};
                m_show.state = 4;
            } else if (m_show.reveal > static_cast<uint32_t>(p.stepTime)) {
                const int n = static_cast<int>(m_show.reveal / static_cast<uint32_t>(p.stepTime));
                const int left = std::max(w - n * p.stepSize, 0);
                m_show.src800 = {left, 0, w, h};
                m_show.src1024 = {ScaleX(left), 0, ScaleX(w), ScaleY(h)};
                if ((Wide() ? m_show.src1024.left : m_show.src800.left) == 0)
                    m_show.state = 4;
            }
        } else if (p.reveal == 2) {
            m_show.src800 = {0, 0, w, h};
            m_show.src1024 = {0, 0, ScaleX(w), ScaleY(h)};
            if (p.stepTime <= 0)
                m_show.picAlpha = 255;
            else
                m_show.picAlpha += step * 255 / p.stepTime;
            if (m_show.picAlpha >= 255) {
                m_show.picAlpha = 255;
                m_show.state = 3;
            }
        }
        break;
    case 3:
        m_show.src800 = {0, 0, w, h};
        m_show.src1024 = {0, 0, ScaleX(w), ScaleY(h)};
        m_show.state = 4;
        break;
    case 4:
        p.hold -= step;
        if (p.hold < 1) {
            if (p.picFadeOut == 0) {
                m_show.state = 5;
            } else {
                m_show.picAlpha -= step * 255 / p.picFadeOut;
                if (m_show.picAlpha <= 0) {
                    m_show.picAlpha = 0;
                    m_show.state = 5;
                }
            }
        }
        break;
    case 5:
        // A next picture on the same background skips the background fade-out; state 6 then starts
        // that picture at state 2 with the background still shown.
        if (m_pictures.size() > 1 && m_pictures[1].backPicture == p.backPicture) {
            m_show.state = 6;
            return;
        }
        if (p.backFadeOut != kForever) {
            if (p.backFadeOut == 0)
                m_show.backAlpha = 0;
            else
                m_show.backAlpha -= step * 255 / p.backFadeOut;
            if (m_show.backAlpha <= 0) {
                m_show.backAlpha = 0;
                m_show.state = 6;
            }
        }
        break;
    case 6: {
        const std::wstring previousBack = p.backPicture;
        m_pictures.erase(m_pictures.begin());
        if (!m_pictures.empty()) {
            BeginPictureRecord();
            if (m_show.current.backPicture != previousBack) {
                m_show.backAlpha = 0;
                m_show.state = 1;
            } else {
                m_show.state = 2;
            }
        } else {
            m_show.state = 0;
            m_show.hasCurrent = false;
            // After the last picture the clock jumps to the screen fade's end and the fade's hold
            // and fade-out are zeroed, so the fade finishes.
            m_clock = m_fade.end;
            m_fade.hold = 0;
            m_fade.fadeOut = 0;
        }
        break;
    }
    default:
        break;
    }
}

// ---- skip, clear, draw ----

void CScriptPlayer::SkipScriptStep() {
    // Nothing is skipped while any wait actor is busy.
    for (uint32_t key : m_waitActors)
        if (m_world->ActorBusy(key))
            return;
    const bool showWaiting = !m_pictures.empty() && m_clock < m_show.start;
    // During a picture show that has begun, each call moves it one stage further, from background
    // fade-in through to the next record.
    if (!showWaiting && m_show.state >= 1 && m_show.state <= 5) {
        switch (m_show.state) {
        case 1: m_show.backAlpha = 255; m_show.state = 2; break;
        case 2: m_show.picAlpha = 255; m_show.state = 3; break;
        case 3:
        case 4: m_show.picAlpha = 0; m_show.state = 5; break;
        case 5: m_show.backAlpha = 0; m_show.state = 6; break;
        default: break;
        }
        return;
    }
    // Without a dialogue pause the clock jumps to the earliest due time strictly after now: clock
    // 1200 with fronts at 1500 and 3000 and a fade start at 2000 becomes 1500.
    if (!m_flags.pause) {
        // The clock jumps forward to the next thing that is to happen.
        bool any = false;
        uint32_t next = 0;
        auto consider = [&](uint32_t due) {
            if (due <= m_clock)
                return;
            next = any ? std::min(next, due) : due;
            any = true;
        };
        auto first = [&](const auto& list) {
            if (!list.items.empty())
                consider(list.items.front().due);
        };
        first(m_moves); first(m_events); first(m_actions); first(m_bubbles); first(m_heroBubbles);
        first(m_poses); first(m_taskWaits); first(m_mapCommands); first(m_heroMoves); first(m_sceneObjects);
        if (!m_routes.empty()) consider(m_routes.front().due);
        if (!m_pans.empty()) consider(m_pans.front().due);
        if (!m_dialogues.empty()) consider(m_dialogues.front().due);
        // A start of 0 means the effect has already begun, because the step functions zero it, so
        // only effects still to begin are considered.
        if (m_fade.phase && m_fade.start) consider(m_fade.start);
        if (m_bars.phase && m_bars.start) consider(m_bars.start);
        if (m_box.phase && m_box.start) consider(m_box.start);
        if (!m_pictures.empty() && m_show.start) consider(m_show.start);
        if (any)
            m_clock = next;
        if (m_clock >= m_box.end)
            m_box.hold = 0;
        // With nothing left ahead the fade is released too, so it can run out.
        if (m_clock >= m_fade.end || !any) {
            m_fade.hold = 0;
            m_fade.fadeOut = 0;
        }
        return;
    }
    // In a dialogue the first call completes the line being typed and the next one moves on to the
    // following line.
    if (m_dialogue.state == 4 && m_dialogue.line < m_dialogue.lines.size()) {
        const size_t length = m_dialogue.lines[m_dialogue.line].size();
        if (m_dialogue.shown >= length) {
            FinishDialogueLine();
        } else {
            m_dialogue.shown = length;
            ShowPart();
        }
    }
}

// Empties every queue and effect and leaves the HUD hidden; letterbox and bar handles are kept,
// while the fade, portrait and arrow handles are freed.
void CScriptPlayer::ClearScriptEffects() {
    m_moves.items.clear(); m_events.items.clear(); m_actions.items.clear(); m_bubbles.items.clear();
    m_heroBubbles.items.clear(); m_poses.items.clear(); m_taskWaits.items.clear(); m_mapCommands.items.clear();
    m_heroMoves.items.clear(); m_sceneObjects.items.clear();
    m_routes.clear(); m_pans.clear(); m_dialogues.clear(); m_pictures.clear();
    m_waitActors.clear();
    m_releaseActors.clear();
    m_flags.inputLock = false;
    m_flags.pause = false;
    m_flags.mode = false;
    // The fade is reset to its defaults but keeps its handle long enough for FreeHandle to release
    // it.
    const RENDER_HANDLE fadeHandle = m_fade.handle;
    m_fade = STRU_FADE{};
    m_fade.handle = fadeHandle;
    FreeHandle(m_fade.handle);
    m_box.phase = 0; m_box.hold = 0; m_box.start = 0;
    m_bars.phase = 0; m_bars.hold = 0; m_bars.start = 0;
    m_show.state = 0;
    m_show.hasCurrent = false;
    m_dialogue.state = 0;
    m_dialogue.hasCurrent = false;
    m_dialogue.lines.clear();
    m_panDx = m_panDy = m_panStartX = m_panStartY = 0;
    m_screenTexture = 0;
    m_screenEnabled = false;
    FreeHandle(m_dialogue.portrait);
    FreeHandle(m_dialogue.arrow);
    m_endWait = 0;
    m_world->SetHudHidden(true);
}

// Releases every renderer handle the player holds, all dialogue fonts included.
void CScriptPlayer::FreeHandles() {
    FreeHandle(m_fade.handle);
    for (auto& h : m_bars.handle)
        FreeHandle(h);
    FreeHandle(m_box.handle[0]);
    FreeHandle(m_box.handle[1]);
    FreeDialogueHandles(true);
    FreeHandle(m_show.back);
    FreeHandle(m_show.picture);
}

void CScriptPlayer::DrawScreenTexture() {
    if (!m_renderer || !m_screenTexture || !m_screenEnabled)
        return;
    // Stretches the whole texture at its stored size over the screen.
    const RECT src{0, 0, m_screenWidth, m_screenHeight};
    const RECT dst{0, 0, ScreenW(), ScreenH()};
    m_renderer->DrawTexture(static_cast<RENDER_HANDLE>(m_screenTexture), &src, &dst, 0, 0xFFFFFFFF);
}

// Draw order puts the picture show at the bottom, then dialogue, letterbox, corner bars and the
// screen fade on top; colours carry alpha in the top byte, so alpha 128 gives 0x80FFFFFF.
void CScriptPlayer::DrawScriptEffects() {
    if (!m_renderer)
        return;
    const int w = ScreenW(), h = ScreenH();
    if (m_show.state != 0) {
        const RECT full{0, 0, w, h};
        const RECT backSrc{0, 0, m_show.current.backWidth, m_show.current.backHeight};
        if (m_show.back)
            m_renderer->DrawTexture(m_show.back, &backSrc, &full, 0,
                                    (static_cast<uint32_t>(m_show.backAlpha) << 24) | 0xFFFFFF);
        const STRU_PICTURE& p = m_show.current;
        const RECT& part = Wide() ? m_show.src1024 : m_show.src800;
        const int right = Wide() ? ScaleX(p.width) + p.x1024 : p.x800 + p.width;
        const int bottom = Wide() ? ScaleY(p.height) + p.y1024 : p.y800 + p.height;
        // The destination is anchored at the picture's bottom-right corner and sized to the
        // revealed part, so a wipe that has revealed 100 pixels draws a 100-pixel strip ending at
        // the right edge.
        const RECT dst{right - (part.right - part.left), bottom - (part.bottom - part.top), right, bottom};
        if (m_show.picture)
            m_renderer->DrawTexture(m_show.picture, &m_show.src800, &dst, 0,
                                    (static_cast<uint32_t>(std::clamp(m_show.picAlpha, 0, 255)) << 24) | 0xFFFFFF);
    }
    if (m_flags.pause && m_dialogue.hasCurrent) {
        const STRU_DIALOGUE& d = m_dialogue.current;
        const RECT full{0, 0, w, h};
        if (m_dialogue.back) {
            const RECT src{0, 0, d.backWidth, d.backHeight};
            m_renderer->DrawTexture(m_dialogue.back, &src, &full, 0, 0xFFFFFFFF);
        }
        if (m_dialogue.panel) {
            const RECT src{0, 0, 773, 181};
            // The panel strip is 110 pixels high on screens up to 800 wide and 140 on wider ones.
            const RECT dst{0, h - (w <= 800 ? 110 : 140), w, h};
            m_renderer->DrawTexture(m_dialogue.panel, &src, &dst, 0, 0xFFFFFFFF);
        }
        if (m_dialogue.arrow) {
            const RECT src{0, 0, 21, 27};
            const RECT dst{w - 21, h - 27, w, h};
            m_renderer->DrawTexture(m_dialogue.arrow, &src, &dst, 0, 0xFFFFFFFF);
        }
        const int size = Wide() ? 327 : 256;
        if (m_dialogue.portrait) {
            const RECT src{0, 0, 256, 256};
            const RECT dst{d.portraitLeft, d.portraitTop, d.portraitLeft + size, d.portraitTop + size};
            m_renderer->DrawTexture(m_dialogue.portrait, &src, &dst, 0, 0xFFFFFFFF);
        }
        if (!m_dialogue.fonts.empty()) {
            int nameWidth = 0, nameHeight = 0;
            m_renderer->MeasureText(m_dialogue.fonts[0], &nameWidth, &nameHeight, 0);
            // The hero's name ends at the portrait's left edge; other speakers' names start at its
            // right edge.
            const int x = d.heroSpeaks ? d.portraitLeft - nameWidth : d.portraitLeft + size;
            m_renderer->DrawText(m_dialogue.fonts[0], x, h - (Wide() ? 158 : 125), 0xFFFFFFFF, 1, 0xFF000000, 0);
        }
        int y = ScaleY(d.textTop);
        const int left = ScaleX(d.textLeft);
        const int span = std::max(w - 2 * left, 1);
        for (size_t i = 1; i <= m_dialogue.line && i < m_dialogue.fonts.size(); ++i) {
            int tw = 0, th = 0;
            m_renderer->MeasureText(m_dialogue.fonts[i], &tw, &th, 0);
            m_renderer->DrawText(m_dialogue.fonts[i], left, y, static_cast<uint32_t>(d.colour), 0, 0, 0);
            // Each line advances y by its height times an estimate of wrapped rows: a width of
            // 1000 with a span of 700 counts as two rows; a span of at least 1 keeps the division
            // defined.
            y += th * (tw / span + 1);
        }
    }
    if (m_box.phase != 0) {
        // Bar creates the handles on demand, so effects started before the renderer handed out
        // handles still draw.
        m_renderer->DrawBar(Bar(m_box.handle[0]), m_box.top.left, m_box.top.top, m_box.top.right - m_box.top.left,
                            m_box.top.bottom - m_box.top.top, 0xFF000000);
        m_renderer->DrawBar(Bar(m_box.handle[1]), m_box.bottom.left, m_box.bottom.top,
                            m_box.bottom.right - m_box.bottom.left, m_box.bottom.bottom - m_box.bottom.top,
                            0xFF000000);
    }
    if (m_bars.phase != 0)
        for (int i = 0; i < 4; ++i) {
            const RECT& r = m_bars.rect[i];
            m_renderer->DrawBar(Bar(m_bars.handle[i]), r.left, r.top, r.right - r.left, r.bottom - r.top, 0xFF000000);
        }
    if (m_fade.phase != 0)
        m_renderer->DrawBar(Bar(m_fade.handle), 0, 0, w, h, static_cast<uint32_t>(std::clamp(m_fade.alpha, 0, 255)) << 24);
}
