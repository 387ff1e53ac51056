#pragma once
// The hint manager as the frame base uses it: texts of the string table with their arguments, and
// the message box opened for a hint.
#include <cstdint>
#include <string>
#include <vector>

class IStringTable;

class CGuiScreenMsgRgn {
public:
    void Update(uint32_t elapsedMs) { (void)elapsedMs; }
};

class CGuiHintMsgMgr {
public:
    explicit CGuiHintMsgMgr(IStringTable* table) : m_pTable(table) {}

    // The template of the text id with each number replacing the first "%d"/"%u" and each string the
    // first "%s"; an unknown id gives the bare number.
    void FormatHintU(const std::vector<std::wstring>& strings, const std::vector<uint32_t>& numbers,
                     std::wstring& out, int32_t textId) const;
    void FormatHint(const std::vector<std::wstring>& strings, const std::vector<int32_t>& numbers,
                    std::wstring& out, int32_t textId) const;
    // Fills and shows the message box with the text (modal).
    void ShowMsgBoxText(int32_t textId, const std::wstring& text, uint8_t buttons);
    void ShowHintUIntArgs(int32_t textId);
    void ShowHintIntArgs(int32_t textId);

    std::vector<int32_t>& SharedNumbers() { return m_numbers; }
    std::vector<uint32_t>& SharedUNumbers() { return m_unumbers; }
    std::vector<std::wstring>& SharedStrings() { return m_strings; }
    CGuiScreenMsgRgn& RegionA() { return m_regionA; }
    CGuiScreenMsgRgn& RegionB() { return m_regionB; }
    // Texts shown to the player, oldest first (hint lines and boxes).
    const std::vector<std::wstring>& ShownTexts() const { return m_shown; }

private:
    std::wstring Template(int32_t textId) const;

    IStringTable* m_pTable;
    std::vector<int32_t> m_numbers;
    std::vector<uint32_t> m_unumbers;
    std::vector<std::wstring> m_strings;
    CGuiScreenMsgRgn m_regionA;
    CGuiScreenMsgRgn m_regionB;
    std::vector<std::wstring> m_shown;
};
