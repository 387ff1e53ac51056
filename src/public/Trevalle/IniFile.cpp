/*
 * Loads INI text into an ordered list of entries, one per section header or key line, and writes
 * it back either from the entries alone or by patching the loaded text. Files are read and written
 * one byte per character, so no text encoding is decoded. Getters return the first matching entry
 * and setters change or insert entries. Save rebuilds the file from the entries and drops
 * comments, while SaveKeepingText keeps the loaded lines, rewrites changed values in place, adds
 * new keys and replaces the file through a temporary copy.
 */
#include "public/Trevalle/IniFile.h"

#include "public/Trevalle/Basefun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string LocalPath(const std::wstring& p)
{
    return WidePathToLocal(p);
}

// Turns backslashes into slashes and collapses runs of slashes, e.g. a\b//c becomes a/b/c.
std::string LocalPath(const std::string& p)
{
    std::string out;
    for (char c : p) {
        char d = c == '\\' ? '/' : c;
        if (d == '/' && !out.empty() && out.back() == '/') {
            continue;
        }
        out.push_back(d);
    }
    return out;
}

// Byte <-> character: the wide form takes each byte as one character 0..255.
template <typename Ch>
std::basic_string<Ch> FromBytes(const std::string& bytes)
{
    std::basic_string<Ch> out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out.push_back(static_cast<Ch>(static_cast<unsigned char>(c)));
    }
    return out;
}

template <typename Ch>
std::string ToBytes(const std::basic_string<Ch>& text)
{
    std::string out;
    out.reserve(text.size());
    for (Ch c : text) {
        // Characters above 255 cannot be written byte-per-character.
        uint32_t v = static_cast<uint32_t>(static_cast<typename std::make_unsigned<Ch>::type>(c));
        out.push_back(v > 255 ? '?' : static_cast<char>(v));
    }
    return out;
}

// Widens an ASCII literal character by character.
template <typename Ch>
std::basic_string<Ch> Lit(const char* s)
{
    std::basic_string<Ch> out;
    for (; *s; ++s) {
        out.push_back(static_cast<Ch>(*s));
    }
    return out;
}

template <typename Ch>
int ToInt(const std::basic_string<Ch>& s)
{
    // atoi reads the leading digits and gives 0 for text without a number, e.g. 12abc gives 12.
    return std::atoi(ToBytes(s).c_str());
}

} // namespace

template <typename Ch>
bool CIniFileT<Ch>::Load(const String& path)
{
    std::ifstream in(LocalPath(path), std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Each file byte becomes one character in 0..255.
    return LoadFromText(FromBytes<Ch>(ss.str()));
}

template <typename Ch>
bool CIniFileT<Ch>::LoadFromText(const String& text)
{
    m_entries.clear();
    m_loadedText = text;
    const String blanks = Lit<Ch>(" \t\n\r");
    String pending;
    String section;
    size_t pos = 0;
    // The <= also parses the text after the last newline; pos then jumps to size + 1, which ends
    // the loop.
    while (pos <= text.size()) {
        size_t nl = text.find(Ch('\n'), pos);
        String raw = text.substr(pos, nl == String::npos ? String::npos : nl - pos);
        pos = nl == String::npos ? text.size() + 1 : nl + 1;

        String line = std::basic_string<Ch>(raw);
        {
            size_t b = line.find_first_not_of(blanks);
            if (b == String::npos) {
                continue;
            }
            size_t e = line.find_last_not_of(blanks);
            line = line.substr(b, e - b + 1);
        }
        Entry entry;
        // A comment line with neither [ nor = is held as pending text for the next header or key;
        // one with either is parsed as a commented-out entry, with its comment character stored.
        if (line[0] == Ch('#') || line[0] == Ch(';')) {
            if (line.find(Ch('[')) == String::npos && line.find(Ch('=')) == String::npos) {
                pending += line;
                pending.push_back(Ch('\n'));
                continue;
            }
            entry.commentChar = line[0];
            line = line.substr(1);
            size_t b = line.find_first_not_of(blanks);
            if (b == String::npos) {
                line.clear();
            } else {
                size_t e = line.find_last_not_of(blanks);
                line = line.substr(b, e - b + 1);
            }
        }
        // Without a closing ] the rest of the line is the name; a commented header also becomes
        // the current section for the keys that follow.
        if (!line.empty() && line[0] == Ch('[')) {
            String name = line.substr(1);
            size_t close = name.find(Ch(']'));
            if (close != String::npos) {
                name.erase(close);
            }
            entry.comment = pending;
            pending.clear();
            entry.section = name;
            section = name;
        } else {
            // Splits at the first = without trimming around it, so a = b gives key "a " and value
            // " b".
            size_t eq = line.find(Ch('='));
            if (eq != String::npos) {
                entry.comment = pending;
                pending.clear();
                entry.section = section;
                entry.key = line.substr(0, eq);
                entry.value = line.substr(eq + 1);
            }
        }
        // A line that is neither header nor key adds an entry with no section, key or value only
        // when no comment is pending; otherwise it is dropped and the pending comments carry on to
        // the next entry.
        if (pending.empty()) {
            m_entries.push_back(entry);
        }
    }
    return true;
}

// An entry with a section and an empty key and value is written as a header, every other one as
// key=value; comments and comment characters are not written.
template <typename Ch>
typename CIniFileT<Ch>::String CIniFileT<Ch>::SaveToText() const
{
    String out;
    for (const Entry& e : m_entries) {
        if (!e.section.empty() && e.key.empty() && e.value.empty()) {
            out.push_back(Ch('['));
            out += e.section;
            out.push_back(Ch(']'));
        } else {
            out += e.key;
            out.push_back(Ch('='));
            out += e.value;
        }
        out.push_back(Ch('\n'));
    }
    return out;
}

template <typename Ch>
bool CIniFileT<Ch>::Save(const String& path) const
{
    // The target is truncated on open; characters above 255 are written as ?.
    std::ofstream out(LocalPath(path), std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        return false;
    }
    std::string bytes = ToBytes(SaveToText());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

template <typename Ch>
typename CIniFileT<Ch>::String CIniFileT<Ch>::SaveKeepingTextToText() const
{
    const String blanks = Lit<Ch>(" \t\r");
    auto trim = [&blanks](const String& t) {
        const size_t b = t.find_first_not_of(blanks);
        if (b == String::npos) {
            return String();
        }
        return t.substr(b, t.find_last_not_of(blanks) - b + 1);
    };
    // Live key lines of the loaded text: (section, key) -> written already.
    std::vector<bool> written(m_entries.size(), false);
    auto findEntry = [this](const String& section, const String& key) -> long {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            if (e.section == section && e.key == key && !e.key.empty()) {
                return static_cast<long>(i);
            }
        }
        return -1;
    };
    std::vector<String> lines;
    std::vector<String> lineSection;  // the section each line belongs to
    {
        size_t pos = 0;
        // Unlike LoadFromText, no empty line follows a final newline; the join below adds a
        // newline after every line, so such a file keeps its single final newline.
        while (pos < m_loadedText.size()) {
            size_t nl = m_loadedText.find(Ch('\n'), pos);
            lines.push_back(m_loadedText.substr(pos, nl == String::npos ? String::npos : nl - pos));
            pos = nl == String::npos ? m_loadedText.size() : nl + 1;
        }
    }
    String section;
    for (String& raw : lines) {
        const String line = trim(raw);
        if (!line.empty() && line[0] == Ch('[')) {
            // Takes the text between [ and ], e.g. [Main] gives Main.
            section = line.substr(1, line.find(Ch(']')) == String::npos ? String::npos : line.find(Ch(']')) - 1);
        } else if (!line.empty()) {
            // A commented-out key line is read like a live one, so its value is written in place too.
            const bool commented = line[0] == Ch('#') || line[0] == Ch(';');
            const String body = commented ? trim(line.substr(1)) : line;
            const size_t eq = body.find(Ch('='));
            // The key is the body before = without trimming, matching the keys LoadFromText
            // stored.
            if (eq != String::npos && (!commented || body.find(Ch('[')) == String::npos)) {
                const long i = findEntry(section, body.substr(0, eq));
                // findEntry returns the first match, so only the first line of a duplicated key is
                // rewritten; later ones stay as loaded.
                if (i >= 0 && !written[static_cast<size_t>(i)]) {
                    written[static_cast<size_t>(i)] = true;
                    // A line whose value is unchanged keeps its exact characters. A changed one is
                    // rebuilt from the trimmed text, which drops indentation but keeps the comment
                    // character, the key, the = and a trailing carriage return.
                    if (body.substr(eq + 1) != m_entries[static_cast<size_t>(i)].value) {
                        const bool cr = !raw.empty() && raw.back() == Ch('\r');
                        raw = (commented ? String(1, line[0]) : String()) + body.substr(0, eq + 1) +
                              m_entries[static_cast<size_t>(i)].value;
                        if (cr) {
                            raw.push_back(Ch('\r'));
                        }
                    }
                }
            }
        }
        lineSection.push_back(section);
    }
    // Keys the text did not have: after the last line of their section, or in a new section.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (written[i] || e.key.empty()) {
            continue;
        }
        String added = e.key;
        added.push_back(Ch('='));
        added += e.value;
        size_t at = lines.size();
        bool found = false;
        for (size_t k = lines.size(); k-- > 0;) {
            // A key of a named section goes after that section's last non-blank line; for keys
            // before any header, any line counts. E.g. lines [A], x=1 and a blank, plus a new y=2
            // in A, give [A], x=1, y=2 and the blank.
            if (lineSection[k] == e.section && (!trim(lines[k]).empty() || lineSection[k].empty())) {
                at = k + 1;
                found = true;
                break;
            }
        }
        // With no line of the section, the header and the key go at the end; later new keys of
        // that section then find these lines.
        if (!found) {
            String header;
            header.push_back(Ch('['));
            header += e.section;
            header.push_back(Ch(']'));
            lines.push_back(header);
            lineSection.push_back(e.section);
            at = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added);
        lineSection.insert(lineSection.begin() + static_cast<std::ptrdiff_t>(at), e.section);
    }
    String out;
    for (const String& line : lines) {
        out += line;
        out.push_back(Ch('\n'));
    }
    return out;
}

template <typename Ch>
bool CIniFileT<Ch>::SaveKeepingText(const String& path) const
{
    const std::string target = LocalPath(path);
    // Writing to a temporary file first leaves the target unchanged when the write fails.
    const std::string temp = target + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            return false;
        }
        const std::string bytes = ToBytes(SaveKeepingTextToText());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

template <typename Ch>
bool CIniFileT<Ch>::GetValue(const String& section, const String& key, String& out, const String& def) const
{
    // Linear scan in entry order, so the first of duplicate keys wins; on a miss out takes def.
    for (const Entry& e : m_entries) {
        if (e.section == section && e.key == key) {
            out = e.value;
            return true;
        }
    }
    out = def;
    return false;
}

template <typename Ch>
bool CIniFileT<Ch>::GetInt(const String& section, const String& key, int& out, int def) const
{
    String v;
    if (!GetValue(section, key, v, String())) {
        out = def;
        return false;
    }
    // Returns true even when the text is not a number, with out then 0.
    out = ToInt(v);
    return true;
}

template <typename Ch>
bool CIniFileT<Ch>::GetU16(const String& section, const String& key, uint16_t& out, uint16_t def) const
{
    int v = 0;
    if (!GetInt(section, key, v, 0)) {
        out = def;
        return false;
    }
    // Values outside 0..65535 wrap: 70000 gives 4464 and -1 gives 65535.
    out = static_cast<uint16_t>(v);
    return true;
}

template <typename Ch>
bool CIniFileT<Ch>::SetValue(const String& section, const String& key, const String& value)
{
    bool anySection = false;
    for (Entry& e : m_entries) {
        if (e.section == section) {
            anySection = true;
            if (e.key == key) {
                e.value = value;
                return true;
            }
        }
    }
    // With no entry of the section at all, a header and the key are appended at the end.
    if (!anySection) {
        Entry s;
        s.section = section;
        m_entries.push_back(s);
        Entry k;
        k.section = section;
        k.key = key;
        k.value = value;
        m_entries.push_back(k);
        return true;
    }
    // Otherwise the key goes right after the section's header entry, so new keys come first in
    // their section. When the section's entries include no empty-key entry, as for keys before any
    // header, nothing is added and false is returned.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].section == section && m_entries[i].key.empty()) {
            Entry k;
            k.section = section;
            k.key = key;
            k.value = value;
            m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, k);
            return true;
        }
    }
    return false;
}

template <typename Ch>
bool CIniFileT<Ch>::SetInt(const String& section, const String& key, int value)
{
    // Decimal text from to_string, widened to Ch.
    return SetValue(section, key, Lit<Ch>(std::to_string(value).c_str()));
}

template <typename Ch>
bool CIniFileT<Ch>::SetU16(const String& section, const String& key, uint16_t value)
{
    return SetValue(section, key, Lit<Ch>(std::to_string(static_cast<unsigned>(value)).c_str()));
}

// These explicit instantiations let other files use both character types while the template bodies
// stay in this file.
template class CIniFileT<wchar_t>;
template class CIniFileT<char>;
