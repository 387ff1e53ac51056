/*
 * Implements dialogue options and dialogue lines, with two ways of writing them. Serialize writes
 * a whole line, its rich text and option list, in the layout used inside the quest record. Pack
 * and Unpack write network-order buffers that start with the pack kind and version. A line's Pack
 * leaves out its value, label and options, which travel separately through PackOptions and
 * UnpackOptions. Option lists own their items and free them on Clear, Remove and assignment.
 */
#include "data/TaskDialog.h"

#include <cwchar>

#include "data/DataSerial.h"
#include "public/Trevalle/NetOrderSerialize.h"

using namespace dataio;

// ---- option item --------------------------------------------------------------------------------

int STRU_DIALOG_OPTION_ITEM::Serialize(ISerialize* s, int)
{
    // Order: text, kind, value, then a byte count and that many key/value pairs in ascending key
    // order.
    int n = WStr(s, text);
    n += I8(s, cKind);
    n += U64(s, qwValue);
    if (Storing(s)) {
        if (pairs.size() > kMaxPairs)
            Fail(); // the count is a signed byte
        int8_t count = static_cast<int8_t>(pairs.size());
        n += I8(s, count);
        for (auto& kv : pairs) {
            int32_t key = kv.first;
            n += I32(s, key);
            n += I32(s, kv.second);
        }
        return n;
    }
    // On load a negative count reads no pairs. Read pairs merge into the map, and a repeated key
    // keeps its last value.
    int8_t count = 0;
    n += I8(s, count);
    for (int8_t i = 0; i < count; ++i) {
        int32_t key = 0, value = 0;
        n += I32(s, key);
        n += I32(s, value);
        pairs[key] = value;
    }
    return n;
}

bool STRU_DIALOG_OPTION_ITEM::operator==(const STRU_DIALOG_OPTION_ITEM& o) const
{
    return cKind == o.cKind && qwValue == o.qwValue && text == o.text && pairs == o.pairs;
}

// ---- option list --------------------------------------------------------------------------------

CTaskDialogOption::CTaskDialogOption()
{
    m_wPackKind = 3;
    m_wPackVersion = 1;
}

// Deep-copies every item. The pack kind and version come from CPackBase() rather than from other,
// which is why CTaskDialogInfo copies them itself.
CTaskDialogOption::CTaskDialogOption(const CTaskDialogOption& other) : CPackBase()
{
    for (const STRU_DIALOG_OPTION_ITEM* it : other.m_items)
        m_items.push_back(new STRU_DIALOG_OPTION_ITEM(*it));
}

// Frees the current items before copying; the pack words stay as they were.
CTaskDialogOption& CTaskDialogOption::operator=(const CTaskDialogOption& other)
{
    if (&other == this)
        return *this;
    Clear();
    for (const STRU_DIALOG_OPTION_ITEM* it : other.m_items)
        m_items.push_back(new STRU_DIALOG_OPTION_ITEM(*it));
    return *this;
}

void CTaskDialogOption::Clear()
{
    for (STRU_DIALOG_OPTION_ITEM* it : m_items)
        delete it;
    m_items.clear();
}

// A null item is not stored, yet the result is still size - 1: on an empty list, Add(nullptr)
// returns -1.
int CTaskDialogOption::Add(STRU_DIALOG_OPTION_ITEM* pItem)
{
    if (pItem)
        m_items.push_back(pItem);
    return static_cast<int>(m_items.size()) - 1;
}

// Out-of-range indices are ignored; the removed item is freed and later indices shift down by one.
void CTaskDialogOption::Remove(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return;
    delete m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
}

STRU_DIALOG_OPTION_ITEM* CTaskDialogOption::GetItem(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

// Items compare by value, in order; the pack words are not compared.
bool CTaskDialogOption::operator==(const CTaskDialogOption& other) const
{
    if (&other == this)
        return true;
    if (m_items.size() != other.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!(*m_items[i] == *other.m_items[i]))
            return false;
    }
    return true;
}

int CTaskDialogOption::Serialize(ISerialize* s, int nVersion)
{
    int n = 0;
    if (Storing(s)) {
        // More than 0xFFFF items returns -1 before anything is written, since the count is 16
        // bits.
        if (m_items.size() > 0xFFFF)
            return -1;
        uint16_t count = static_cast<uint16_t>(m_items.size());
        n += U16(s, count);
        for (STRU_DIALOG_OPTION_ITEM* it : m_items)
            n += Child(it->Serialize(s, nVersion));
        return n;
    }
    // Loading replaces the list. Each item joins the list before it is read, so an exception
    // mid-item leaves it owned by the list.
    Clear();
    uint16_t count = 0;
    n += U16(s, count);
    CheckCount(s, count, 12);
    for (uint16_t i = 0; i < count; ++i) {
        auto* it = new STRU_DIALOG_OPTION_ITEM();
        m_items.push_back(it);
        n += Child(it->Serialize(s, nVersion));
    }
    return n;
}

// Writes kind and version, then the body with that version. Returns the bytes written, or -1 when
// the body reports failure or anything throws.
int CTaskDialogOption::Pack(void* pBuffer, uint32_t nCapacity)
{
    try {
        CNetOrderSerialize s(pBuffer, SERIALIZE_STORE, nCapacity);
        U16(&s, m_wPackKind);
        U16(&s, m_wPackVersion);
        if (Serialize(&s, m_wPackVersion) < 0)
            return -1;
        return s.GetLength();
    } catch (...) {
        return -1;
    }
}

// Kind and version are read into the members before the body, so they change even when the body
// fails. Returns 1 on success, -2 when Serialize reports a negative result and -1 on an exception.
int CTaskDialogOption::Unpack(const void* pBuffer, uint32_t nSize)
{
    try {
        CNetOrderSerialize s(const_cast<void*>(pBuffer), SERIALIZE_LOAD, nSize);
        U16(&s, m_wPackKind);
        U16(&s, m_wPackVersion);
        int r = 0;
        try {
            r = Serialize(&s, m_wPackVersion);
        } catch (...) {
            return -1;
        }
        return r < 0 ? -2 : 1;
    } catch (...) {
        return -1;
    }
}

// ---- dialogue line ------------------------------------------------------------------------------

CTaskDialogInfo::CTaskDialogInfo()
{
    m_wPackKind = 3;
    m_wPackVersion = 2;
}

// The label is copied whole, 41 characters including the terminator. The option list's pack words
// are set afterwards because its copy constructor does not carry them.
CTaskDialogInfo::CTaskDialogInfo(const CTaskDialogInfo& other)
    : CPackBase(), m_nValue(other.m_nValue), m_nSpeaker(other.m_nSpeaker), m_byDisplay(other.m_byDisplay),
      m_strSpeaker(other.m_strSpeaker), m_cStyle(other.m_cStyle), m_text(other.m_text), m_options(other.m_options)
{
    std::wmemcpy(m_szLabel, other.m_szLabel, 41);
    m_options.m_wPackKind = other.m_options.m_wPackKind;
    m_options.m_wPackVersion = other.m_options.m_wPackVersion;
}

CTaskDialogInfo& CTaskDialogInfo::operator=(const CTaskDialogInfo& other)
{
    if (&other == this)
        return *this;
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    m_nValue = other.m_nValue;
    std::wmemcpy(m_szLabel, other.m_szLabel, 41);
    m_text = other.m_text;
    m_byDisplay = other.m_byDisplay;
    m_nSpeaker = other.m_nSpeaker;
    m_strSpeaker = other.m_strSpeaker;
    m_cStyle = other.m_cStyle;
    m_options = other.m_options;
    return *this;
}

// The pack words are part of equality; the label compares up to its terminator, within 41
// characters.
bool CTaskDialogInfo::operator==(const CTaskDialogInfo& o) const
{
    if (&o == this)
        return true;
    return m_wPackKind == o.m_wPackKind && m_wPackVersion == o.m_wPackVersion && m_nValue == o.m_nValue &&
           std::wcsncmp(m_szLabel, o.m_szLabel, 41) == 0 && m_byDisplay == o.m_byDisplay &&
           m_nSpeaker == o.m_nSpeaker && m_text == o.m_text && m_strSpeaker == o.m_strSpeaker &&
           m_cStyle == o.m_cStyle && m_options == o.m_options;
}

// Order: value, label, display, speaker id, text, style, speaker name, options; the text and
// options receive nVersion.
int CTaskDialogInfo::Serialize(ISerialize* s, int nVersion)
{
    int n = I32(s, m_nValue);
    n += WBuf(s, m_szLabel, 40);
    n += U8(s, m_byDisplay);
    n += I32(s, m_nSpeaker);
    n += Child(m_text.Serialize(s, nVersion));
    n += I8(s, m_cStyle);
    n += WStr(s, m_strSpeaker);
    n += Child(m_options.Serialize(s, nVersion));
    return n;
}

int CTaskDialogInfo::AddOption(STRU_DIALOG_OPTION_ITEM* pItem) { return m_options.Add(pItem); }

// Forces pack version 2, then writes only display, speaker id, text, style and speaker name after
// the header. The individual write results are not checked. Returns the length, or -1 on any
// exception.
int CTaskDialogInfo::Pack(void* pBuffer, uint32_t nCapacity)
{
    try {
        CNetOrderSerialize s(pBuffer, SERIALIZE_STORE, nCapacity);
        U16(&s, m_wPackKind);
        m_wPackVersion = 2;
        U16(&s, m_wPackVersion);
        U8(&s, m_byDisplay);
        I32(&s, m_nSpeaker);
        Child(m_text.Serialize(&s, m_wPackVersion));
        I8(&s, m_cStyle);
        WStr(&s, m_strSpeaker);
        return s.GetLength();
    } catch (...) {
        return -1;
    }
}

// Reads back the fields Pack writes, using the version just read for the rich text.
int CTaskDialogInfo::Unpack(const void* pBuffer, uint32_t nSize)
{
    try {
        CNetOrderSerialize s(const_cast<void*>(pBuffer), SERIALIZE_LOAD, nSize);
        U16(&s, m_wPackKind);
        U16(&s, m_wPackVersion);
        U8(&s, m_byDisplay);
        I32(&s, m_nSpeaker);
        Child(m_text.Serialize(&s, m_wPackVersion));
        I8(&s, m_cStyle);
        WStr(&s, m_strSpeaker);
        // Plain text items in kDialogPlainColour are recoloured to all bits set.
        for (STRU_FORMAT_TEXT* item : m_text.GetItems()) {
            if (item && item->type == FORMAT_TEXT && item->colour == kDialogPlainColour)
                item->colour = 0xFFFFFFFFu;
        }
        return s.GetLength();
    } catch (...) {
        return -1;
    }
}

// A null buffer gives -1. The option list's version is set to 2 before packing, so its header
// carries 2 instead of the constructor's 1.
int CTaskDialogInfo::PackOptions(void* pBuffer, uint32_t nCapacity)
{
    if (!pBuffer)
        return -1;
    m_options.m_wPackVersion = 2;
    return m_options.Pack(pBuffer, nCapacity);
}

// A null buffer gives -1; otherwise returns the option list's Unpack codes.
int CTaskDialogInfo::UnpackOptions(const void* pBuffer, uint32_t nSize)
{
    if (!pBuffer)
        return -1;
    return m_options.Unpack(pBuffer, nSize);
}
