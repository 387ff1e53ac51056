#pragma once
// INI files loaded whole into an ordered entry list; saving rewrites the file
// from the list (comments are not written back). CIniFile reads every byte as
// one character (0..255), CIniFileA moves bytes unchanged.

#include <cstdint>
#include <string>
#include <vector>

template <typename Ch>
struct STRU_INI_ENTRY_T {
    using String = std::basic_string<Ch>;
    String comment;          // comment lines in front, each ending in '\n'
    Ch commentChar = Ch(' '); // '#' or ';' of a commented-out entry line
    String section;
    String key;   // empty for a section line
    String value; // empty for a section line
};

template <typename Ch>
class CIniFileT {
public:
    using String = std::basic_string<Ch>;
    using Entry = STRU_INI_ENTRY_T<Ch>;

    bool Load(const String& path);
    bool LoadFromText(const String& text);
    // Rewrites the file from the entry list (comments are not written back).
    bool Save(const String& path) const;
    // Writes the file as it was loaded, every other line and comment kept, with the values set
    // since then changed in place and new keys added to their sections; the file is replaced whole
    // through a temporary file and a rename, so a failed write leaves the old one.
    bool SaveKeepingText(const String& path) const;
    String SaveKeepingTextToText() const;
    String SaveToText() const;

    bool GetValue(const String& section, const String& key, String& out, const String& def) const;
    bool GetInt(const String& section, const String& key, int& out, int def) const;
    bool GetU16(const String& section, const String& key, uint16_t& out, uint16_t def) const;
    bool SetValue(const String& section, const String& key, const String& value);
    bool SetInt(const String& section, const String& key, int value);
    bool SetU16(const String& section, const String& key, uint16_t value);
    void Clear() { m_entries.clear(); }

    const std::vector<Entry>& Entries() const { return m_entries; }

protected:
    std::vector<Entry> m_entries;
    String m_loadedText;  // the text last loaded, for SaveKeepingText
};

using STRU_INI_ENTRY = STRU_INI_ENTRY_T<wchar_t>;
using STRU_INI_ENTRYA = STRU_INI_ENTRY_T<char>;

class CIniFile : public CIniFileT<wchar_t> {};

class CIniFileA : public CIniFileT<char> {
public:
    using CIniFileT<char>::GetU16;
    // The narrow form stores 0 when the key is absent.
    bool GetU16(const String& section, const String& key, uint16_t& out) const {
        return CIniFileT<char>::GetU16(section, key, out, 0);
    }
    bool GetShort(const String& section, const String& key, uint16_t& out) const {
        return GetU16(section, key, out);
    }
};

extern template class CIniFileT<wchar_t>;
extern template class CIniFileT<char>;
