#pragma once
// A scripted list of game messages for the demo host, read from a text file. Each line:
//   FRAME ID WPARAM LPARAM          numbers (decimal or 0x hex)
//   FRAME ID WPARAM text:TEXT       lparam points to the UTF-8 TEXT as a wide string
//   FRAME roll ID MINUTES TEXT      a scrolling notice running for an hour from now
//   FRAME click|rclick X Y          a left or right click at a screen point
//   FRAME close                     the player closes the game window
//   FRAME battle STEP               the scripted battle: begin, input (a turn's command input),
//                                   play (the turn plays with a skill name shown), turnend, end
//   FRAME loop START                from FRAME on, frames START to FRAME-1 play again, endlessly
//                                   (START below FRAME; one loop line a script)
// Lines starting with '#' and empty lines are skipped; a malformed line is reported and skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMessagePublisher;

class CGameMessageScript {
public:
    CGameMessageScript();
    ~CGameMessageScript();
    bool Load(const std::string& path);
    // Sends every message scheduled for this frame.
    // A click line: button 1 left, 2 right, at a screen point; 3 the game window's close button.
    using ClickSink = std::function<void(int button, int x, int y)>;
    void SendDue(int frame, IMessagePublisher* publisher, const ClickSink& clicks = {});
    size_t Count() const { return m_steps.size(); }
    // The frame the script's lines are played as at this frame: the frame itself, or its place in
    // the loop once the loop line's frame is reached.
    int ScriptFrame(int frame) const;
    // True at each frame where a loop has ended and the next begins (never without a loop line).
    bool LoopEnds(int frame) const;

private:
    struct Step;
    std::vector<std::unique_ptr<Step>> m_steps;
    int m_loopEnd = 0;    // the loop line's frame; 0: no loop
    int m_loopStart = 0;
};
