/*
 * Reads a text script of timed game messages and player inputs into a list of steps, then plays
 * the steps due at each frame. Load turns each line into a Step, reports and skips malformed
 * lines, and keeps the first valid loop line as a frame range. Once all lines are read, it points
 * each text step's lParam at that step's own wide string. SendDue maps the running frame through
 * ScriptFrame, so the looped frames play again after the loop line's frame. Click and close steps
 * go to the caller's sink; all other steps go to the publisher.
 */
#include "GameMessageScript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "quenby/Dialogs.h"
#include "wnd/ScrollMsgMgr.h"

// One parsed script line; a nonzero button makes it an input step, and its message fields are then
// not used.
struct CGameMessageScript::Step {
    int frame = 0;
    uint32_t id = 0;
    uintptr_t wParam = 0;
    uintptr_t lParam = 0;
    std::wstring text;                          // lparam points here for text lines
    std::unique_ptr<STRU_ROLL_MSG_LIST> roll;   // lparam points here for notices
    int button = 0;                             // input instead of a message: 1 left click, 2 right, 3 close
    int x = 0, y = 0;
};

namespace {

// Reads the lead byte: 0xF0 and up starts four bytes, 0xE0 three, 0xC0 two, anything lower is one
// code unit; each following byte adds its low six bits, e.g. "é" = C3 A9 gives (0x03 << 6) | 0x29
// = 0xE9, and a sequence cut off by the end of input keeps the bits read so far.
std::wstring FromUtf8(const std::string& in) {
    std::wstring out;
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < in.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
        out.push_back(static_cast<wchar_t>(cp));
    }
    return out;
}

// Base 0 reads "0x1F" as hex, a leading 0 as octal and the rest as decimal; it succeeds only when
// strtoull used the whole string, so "12abc" or "12 " fails.
bool ParseNumber(const std::string& text, uint64_t& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 0);
    return end && *end == '\0';
}

}  // namespace

CGameMessageScript::CGameMessageScript() = default;
CGameMessageScript::~CGameMessageScript() = default;

// Returns false only when the file cannot be opened; bad lines go to stderr with their line
// number, so true can come with no steps at all.
bool CGameMessageScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string frame, id, a, b;
        // frame, id and a are single words; b takes the rest of the line after the whitespace, so
        // text: payloads and notice text may contain spaces.
        fields >> frame >> id >> a;
        std::getline(fields >> std::ws, b);
        auto step = std::make_unique<Step>();
        uint64_t value = 0;
        // Frames above 1000000 are refused before the value is narrowed to int.
        if (!ParseNumber(frame, value) || value > 1000000) {
            std::fprintf(stderr, "ombrel-host: %s:%d: bad frame\n", path.c_str(), number);
            continue;
        }
        step->frame = static_cast<int>(value);
        if (id == "loop") {
            // FRAME loop START: from FRAME on, frames START..FRAME-1 play again.
            uint64_t start = 0;
            // START must be a number below FRAME, and nothing may follow it; only the first loop
            // line counts. Because START >= 0 must be below FRAME, a loop frame is never 0, so 0
            // keeps meaning no loop; e.g. "300 loop 100" sets end 300 and start 100, and no step
            // is stored.
            if (!ParseNumber(a, start) || start >= value || !b.empty() || m_loopEnd != 0) {
                std::fprintf(stderr, "ombrel-host: %s:%d: bad loop\n", path.c_str(), number);
                continue;
            }
            m_loopEnd = step->frame;
            m_loopStart = static_cast<int>(start);
            continue;
        }
        if (id == "close") {
            // FRAME close: the player closes the game window.
            step->button = 3;
        } else if (id == "click" || id == "rclick") {
            // FRAME click|rclick X Y: the player's mouse on the screen, through the window procedure.
            uint64_t x = 0, y = 0;
            // Both coordinates must lie in 0..4096.
            if (!ParseNumber(a, x) || !ParseNumber(b, y) || x > 4096 || y > 4096) {
                std::fprintf(stderr, "ombrel-host: %s:%d: bad click\n", path.c_str(), number);
                continue;
            }
            step->button = id == "click" ? 1 : 2;
            step->x = static_cast<int>(x);
            step->y = static_cast<int>(y);
        } else if (id == "battle") {
            // FRAME battle begin|input|play|turnend|end
            if (a != "begin" && a != "input" && a != "play" && a != "turnend" && a != "end") {
                std::fprintf(stderr, "ombrel-host: %s:%d: bad battle step\n", path.c_str(), number);
                continue;
            }
            // The simulation inside the library runs the battle: it hears the scenario message.
            step->id = quenby::SIM_SCENARIO_MSG;
            // The text is built from the checked ASCII step word, e.g. "battle play"; its lParam
            // is set after all lines are read.
            step->text = L"battle " + std::wstring(a.begin(), a.end());
        } else if (id == "roll") {
            // FRAME roll ID MINUTES TEXT
            std::istringstream rest(b);
            std::string minutes, text;
            rest >> minutes;
            std::getline(rest >> std::ws, text);
            uint64_t rollId = 0, interval = 0;
            if (!ParseNumber(a, rollId) || !ParseNumber(minutes, interval) || interval > 1440) {
                std::fprintf(stderr, "ombrel-host: %s:%d: bad notice\n", path.c_str(), number);
                continue;
            }
            step->roll = std::make_unique<STRU_ROLL_MSG_LIST>();
            // The whole list is zeroed first, so every field and record not set below reads as
            // zero, including szText past the copied characters.
            std::memset(step->roll.get(), 0, sizeof(STRU_ROLL_MSG_LIST));
            step->roll->dwKind = 0x80000000u;
            step->roll->byCount = 1;
            STRU_ROLL_MSG_RECORD& record = step->roll->records[0];
            record.dwId = static_cast<uint32_t>(rollId);
            // The notice runs from one second ago to an hour from now, so it is already active
            // when it is sent.
            const int32_t now = static_cast<int32_t>(std::time(nullptr));
            record.nStartTime = now - 1;
            record.nEndTime = now + 3600;
            record.nInterval = static_cast<int32_t>(interval);
            // The text is cut to at most 51 wide characters; wmemcpy writes no terminator, so the
            // zeroing above supplies it.
            const std::wstring wide = FromUtf8(text).substr(0, 51);
            std::wmemcpy(record.szText, wide.data(), wide.size());
            step->id = MSG_SCROLL_MSG_LIST;
            // The message carries the address of the Step's own record, which lives as long as the
            // script.
            step->lParam = reinterpret_cast<uintptr_t>(step->roll.get());
        } else {
            uint64_t msgId = 0, w = 0, l = 0;
            // A plain message needs a numeric id and wParam that each fit in 32 bits; the lParam
            // is either a text: payload or a number of the same size.
            if (!ParseNumber(id, msgId) || msgId > 0xFFFFFFFFu || !ParseNumber(a, w) || w > 0xFFFFFFFFu) {
                std::fprintf(stderr, "ombrel-host: %s:%d: bad message\n", path.c_str(), number);
                continue;
            }
            step->id = static_cast<uint32_t>(msgId);
            step->wParam = static_cast<uintptr_t>(w);
            // rfind at position 0 tests for the prefix only.
            if (b.rfind("text:", 0) == 0) {
                step->text = FromUtf8(b.substr(5));
            } else if (!ParseNumber(b, l) || l > 0xFFFFFFFFu) {
                std::fprintf(stderr, "ombrel-host: %s:%d: bad lparam\n", path.c_str(), number);
                continue;
            } else {
                step->lParam = static_cast<uintptr_t>(l);
            }
        }
        m_steps.push_back(std::move(step));
    }
    // Covers text: lines and battle lines alike; a text: line with an empty payload has empty text
    // and keeps lParam 0.
    for (auto& step : m_steps)
        if (!step->text.empty())
            step->lParam = reinterpret_cast<uintptr_t>(step->text.c_str());
    return true;
}

// With start 100 and end 300, frame 299 is returned as is, frame 300 becomes 100 + 200 % 200 =
// 100, and frame 450 becomes 100 + 350 % 200 = 250.
int CGameMessageScript::ScriptFrame(int frame) const {
    if (m_loopEnd == 0 || frame < m_loopEnd)
        return frame;
    return m_loopStart + (frame - m_loopStart) % (m_loopEnd - m_loopStart);
}

// True just where ScriptFrame folds back to the loop start: with start 100 and end 300, at frames
// 300, 500, 700 and so on.
bool CGameMessageScript::LoopEnds(int frame) const {
    return m_loopEnd != 0 && frame >= m_loopEnd && (frame - m_loopStart) % (m_loopEnd - m_loopStart) == 0;
}

// Every step is scanned on each call, so steps sharing a frame go out in file order; input steps
// are dropped without a sink, and message steps are dropped without a publisher.
void CGameMessageScript::SendDue(int frame, IMessagePublisher* publisher, const ClickSink& clicks) {
    frame = ScriptFrame(frame);
    for (const auto& step : m_steps) {
        if (step->frame != frame)
            continue;
        if (step->button) {
            if (clicks)
                clicks(step->button, step->x, step->y);
        } else if (publisher) {
            publisher->Send(step->id, step->wParam, step->lParam, 0, 0);
        }
    }
}
