// The login window's on-screen keyboard: 47 keys in three blocks, each a normal and a shifted face
// at the same place; the pressed key's block changes places after every press unless the layout
// lock is on, so that the places seen on the screen do not betray the password.
#include <cstdio>
#include <cstdlib>

#include <CEGUI/CEGUI.h>

#include "frames/login/LoginFrame.h"

namespace KZ {

namespace {
// Characters by key number (index 0 is key 1): normal face, then shifted face.
const wchar_t* const kCharsA[2][11] = {{L"6", L"7", L"8", L"9", L"0", L"`", L"1", L"2", L"3", L"4", L"5"},
                                       {L"^", L"&", L"*", L"(", L")", L"~", L"!", L"@", L"#", L"$", L"%"}};
const wchar_t* const kCharsB[2][10] = {{L"[", L"]", L";", L"'", L",", L".", L"/", L"-", L"=", L"\\"},
                                       {L"{", L"}", L":", L"\"", L"<", L">", L"?", L"_", L"+", L"|"}};
const wchar_t* const kCharsC[2][26] = {
    {L"k", L"l", L"m", L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j",
     L"u", L"v", L"w", L"x", L"y", L"z", L"n", L"o", L"p", L"q", L"r", L"s", L"t"},
    {L"K", L"L", L"M", L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J",
     L"U", L"V", L"W", L"X", L"Y", L"Z", L"N", L"O", L"P", L"Q", L"R", L"S", L"T"}};
const char kBlockLetter[3] = {'A', 'B', 'C'};

// The key number is the window ID that SetUpSoftKeys gives both faces of a key. It is 0 when the
// event carries no window.
int KeyNumberOf(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window && window->window ? static_cast<int>(window->window->getID()) : 0;
}
}  // namespace

// The block sizes match the character tables: 11, 10 and 26, which makes 47 keys in all.
int CLoginFrame::KeyCount(EKeyBlock block) { return block == kBlockA ? 11 : block == kBlockB ? 10 : 26; }

// Numbers outside 1 to KeyCount, including the 0 from an event without a window, return an empty
// string instead of indexing the tables.
const wchar_t* CLoginFrame::KeyChar(EKeyBlock block, int key, bool shifted) {
    if (key < 1 || key > KeyCount(block))
        return L"";
    const int face = shifted ? 1 : 0;
    switch (block) {
    case kBlockA: return kCharsA[face][key - 1];
    case kBlockB: return kCharsB[face][key - 1];
    default: return kCharsC[face][key - 1];
    }
}

void CLoginFrame::SetUpSoftKeys() {
    // These are indexed by block number, so each face of block b calls the handler of the same
    // letter.
    bool (CLoginFrame::*handlers[3])(const CEGUI::EventArgs&) = {&CLoginFrame::OnSoftKeyA, &CLoginFrame::OnSoftKeyB,
                                                                 &CLoginFrame::OnSoftKeyC};
    for (int b = 0; b < 3; ++b) {
        const auto block = static_cast<EKeyBlock>(b);
        // There is one entry per key, at index key minus 1. A face missing from the layout stays
        // null, and every later loop skips it.
        m_keys[b].assign(static_cast<size_t>(KeyCount(block)), STRU_SOFT_KEY());
        for (int key = 1; key <= KeyCount(block); ++key) {
            char normalName[40], shiftedName[40];
            // Block 0, key 3 becomes "LoginFrame/BlockA3", and its shifted face becomes
            // "LoginFrame/BlockA3_1".
            std::snprintf(normalName, sizeof normalName, "LoginFrame/Block%c%d", kBlockLetter[b], key);
            std::snprintf(shiftedName, sizeof shiftedName, "LoginFrame/Block%c%d_1", kBlockLetter[b], key);
            STRU_SOFT_KEY& entry = m_keys[b][static_cast<size_t>(key - 1)];
            entry.normal = GetChildWindow(normalName);
            entry.shifted = GetChildWindow(shiftedName);
            // Only the normal face's starting position is kept. Every shuffle later moves both
            // faces to a home taken from this list, so both faces move together.
            if (entry.normal)
                entry.home = entry.normal->getPosition();
            for (CEGUI::Window* face : {entry.normal, entry.shifted}) {
                if (!face)
                    continue;
                // The key number stored as the ID of both faces is what KeyNumberOf reads back on
                // a click.
                face->setID(static_cast<CEGUI::uint>(key));
                AddConnection(face->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                   CEGUI::Event::Subscriber(handlers[b], this)));
            }
        }
    }
    // Watching activation on both boxes lets FocusedBox still find the right box after a click has
    // moved the focus onto the keyboard panel.
    for (CEGUI::Editbox* box : {m_pNameEdit, m_pPasswordEdit}) {
        if (!box)
            continue;
        AddConnection(box->subscribeEvent(CEGUI::Window::EventActivated,
                                          CEGUI::Event::Subscriber(&CLoginFrame::OnBoxActivated, this)));
        AddConnection(box->subscribeEvent(CEGUI::Window::EventDeactivated,
                                          CEGUI::Event::Subscriber(&CLoginFrame::OnBoxDeactivated, this)));
    }
}

bool CLoginFrame::OnBoxActivated(const CEGUI::EventArgs& args) {
    const auto* activation = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (activation)
        m_pTypingTarget = dynamic_cast<CEGUI::Editbox*>(activation->window);
    return false;
}

bool CLoginFrame::OnBoxDeactivated(const CEGUI::EventArgs& args) {
    // A box keeps being the typing target only while the focus went to the on-screen keyboard.
    const auto* activation = dynamic_cast<const CEGUI::ActivationEventArgs*>(&args);
    CEGUI::Window* next = activation ? activation->otherWindow : nullptr;
    // isAncestor is true when the keyboard panel contains the newly activated window, so a click
    // on any key counts as moving to the keyboard.
    const bool toKeyboard = next && m_pKeyboard && (next == m_pKeyboard || next->isAncestor(m_pKeyboard));
    if (!toKeyboard && activation && activation->window == m_pTypingTarget)
        m_pTypingTarget = nullptr;
    return false;
}

// A box's own focus takes priority. The remembered target counts only while the keyboard panel
// itself is active.
CEGUI::Editbox* CLoginFrame::FocusedBox() const {
    if (m_pNameEdit && m_pNameEdit->hasInputFocus())
        return m_pNameEdit;
    if (m_pPasswordEdit && m_pPasswordEdit->hasInputFocus())
        return m_pPasswordEdit;
    // Clicking a key moved the focus onto the keyboard panel: the box it came from still types.
    if (m_pTypingTarget && m_pKeyboard && m_pKeyboard->isActive())
        return m_pTypingTarget;
    return nullptr;
}

bool CLoginFrame::OnSoftKeyA(const CEGUI::EventArgs& args) {
    OnSoftKey(kBlockA, KeyNumberOf(args));
    return true;
}

bool CLoginFrame::OnSoftKeyB(const CEGUI::EventArgs& args) {
    OnSoftKey(kBlockB, KeyNumberOf(args));
    return true;
}

bool CLoginFrame::OnSoftKeyC(const CEGUI::EventArgs& args) {
    OnSoftKey(kBlockC, KeyNumberOf(args));
    return true;
}

void CLoginFrame::OnSoftKey(EKeyBlock block, int key) {
    if (CEGUI::Editbox* box = FocusedBox()) {
        // Every table entry is one ASCII character, so its first unit, narrowed to a byte, forms a
        // one-character UTF-8 string.
        const CEGUI::String character = reinterpret_cast<const CEGUI::utf8*>(
            std::string(1, static_cast<char>(*KeyChar(block, key, m_bShift))).c_str());
        CEGUI::String text = box->getText();
        // The caret is clamped to the text length before inserting. For example, "ab" with the
        // caret at 1 and key "x" gives "axb" with the caret at 2. A box already at its maximum
        // length keeps its text unchanged.
        const size_t caret = std::min(box->getCaretIndex(), text.length());
        if (text.length() < box->getMaxTextLength()) {
            text.insert(caret, character);
            box->setText(text);
            box->setCaretIndex(caret + 1);
        }
        // Reactivating the box takes the focus back from the keyboard, so the next press finds the
        // box through hasInputFocus.
        box->activate();
    }
    // The pressed key's block is shuffled even when no box received the character.
    if (!m_bLayoutLock)
        ShuffleKeyBlock(block);
}

// Builds a random order of 1 to n by rejection: a number already taken is drawn again, and the
// loop ends once all n numbers are taken.
void CLoginFrame::ShuffleKeyBlock(EKeyBlock block) {
    const int n = KeyCount(block);
    std::vector<int> order;
    std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
    while (static_cast<int>(order.size()) < n) {
        const int r = std::rand() % n;
        if (taken[static_cast<size_t>(r + 1)])
            continue;
        taken[static_cast<size_t>(r + 1)] = true;
        order.push_back(r + 1);
    }
    std::vector<STRU_SOFT_KEY>& keys = m_keys[block];
    for (int i = 0; i < n && i < static_cast<int>(keys.size()); ++i) {
        // Key i+1 moves to the home of key order[i]. For example, in block B with order[0] = 7,
        // key 1 moves to where key 7 started. Homes never change, so each shuffle starts from the
        // original places rather than the previous shuffle.
        const CEGUI::UVector2& home = keys[static_cast<size_t>(order[static_cast<size_t>(i)] - 1)].home;
        for (CEGUI::Window* face : {keys[static_cast<size_t>(i)].normal, keys[static_cast<size_t>(i)].shifted})
            if (face)
                face->setPosition(home);
    }
}

// Both faces share one place, and the shift flag decides which of them is visible.
void CLoginFrame::ShowShiftedKeys() {
    for (const auto& block : m_keys)
        for (const STRU_SOFT_KEY& key : block) {
            if (key.normal)
                key.normal->setVisible(!m_bShift);
            if (key.shifted)
                key.shifted->setVisible(m_bShift);
        }
}

// The Shift indicator windows and every key face swap together. Typed characters come from KeyChar
// using the same m_bShift, so the visible face and the typed character match.
bool CLoginFrame::OnShiftToggle(const CEGUI::EventArgs&) {
    m_bShift = !m_bShift;
    if (CEGUI::Window* off = GetChildWindow("LoginFrame/Shift"))
        off->setVisible(!m_bShift);
    if (CEGUI::Window* on = GetChildWindow("LoginFrame/Shift_1"))
        on->setVisible(m_bShift);
    ShowShiftedKeys();
    return true;
}

// The lock only stops the shuffles in OnSoftKey. While it is on, the keys stay where the last
// shuffle put them.
bool CLoginFrame::OnLockToggle(const CEGUI::EventArgs&) {
    m_bLayoutLock = !m_bLayoutLock;
    if (CEGUI::Window* off = GetChildWindow("LoginFrame/Lock"))
        off->setVisible(!m_bLayoutLock);
    if (CEGUI::Window* on = GetChildWindow("LoginFrame/Lock_1"))
        on->setVisible(m_bLayoutLock);
    return true;
}

// Deletes the character before the caret. For example, "axb" with the caret at 2 becomes "ab" with
// the caret at 1. At caret 0 the text is untouched, but the box is still reactivated.
bool CLoginFrame::OnBackspace(const CEGUI::EventArgs&) {
    CEGUI::Editbox* box = FocusedBox();
    if (!box)
        return true;
    CEGUI::String text = box->getText();
    const size_t caret = std::min(box->getCaretIndex(), text.length());
    if (caret > 0) {
        text.erase(caret - 1, 1);
        box->setText(text);
        box->setCaretIndex(caret - 1);
    }
    box->activate();
    return true;
}

}  // namespace KZ
