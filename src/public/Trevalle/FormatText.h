#pragma once
// Rich text: one wide string and the ordered format items that cover it from
// position 0 without gaps. Equal neighbouring formats merge into one item.

#include "public/Trevalle/FormatItem.h"
#include "public/Trevalle/Serialize.h"

#include <string>

class CFormatText : public CPackBase {
public:
    CFormatText();
    CFormatText(const CFormatText& other);
    CFormatText& operator=(const CFormatText& other);
    ~CFormatText() override;

    int Serialize(ISerialize* pSerialize, int nVersion) override;

    void Clear();
    bool operator==(const CFormatText& other) const;
    bool operator!=(const CFormatText& other) const { return !(*this == other); }

    void AppendString(const STRU_FORMAT_TEXT& item, const std::wstring& str);
    void InsertString(const STRU_FORMAT_TEXT& item, const std::wstring& str);
    void InsertText(uint32_t pos, const std::wstring& str);
    void AddImage(const STRU_FORMAT_TEXT& item, const std::wstring& str);
    void AddNpcLink(const STRU_FORMAT_TEXT& item, const std::wstring& str);
    void AddMapLink(const STRU_FORMAT_TEXT& item, const std::wstring& str);
    void AddItemLink(const STRU_FORMAT_TEXT& item, const std::wstring& str);
    void Append(const CFormatText& other);

    bool SetTextFormat(const STRU_FORMAT_TEXT& item);
    bool DelString(uint32_t pos, uint32_t count);
    bool ModifyString(uint32_t pos, const std::wstring& str);
    bool DelCtrlChar(uint32_t pos);

    STRU_FORMAT_TEXT* FindItemAt(uint32_t pos) const;
    STRU_FORMAT_TEXT* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    std::wstring GetFirstItemString() const;
    // Clones of the items wholly inside [start, start + count); owned by this
    // object until the next call.
    const FormatItemList& GetItemsInRange(uint32_t start, uint32_t count);

    static bool CopyFormatText(STRU_FORMAT_TEXT& dest, const STRU_FORMAT_TEXT& src)
    {
        return CopyFormatItem(dest, src);
    }

    const std::wstring& GetText() const { return m_strText; }
    uint32_t GetLength() const { return m_nLength; }
    const FormatItemList& GetItems() const { return m_items; }

    // Items of a loaded text beyond this count fail the load: each kept item
    // covers at least one character of a text whose length is 16 bits.
    static constexpr int32_t kMaxStoredItems = 0xFFFF;

private:
    int StoreTo(ISerialize* s);
    int LoadFrom(ISerialize* s);

    std::wstring m_strText;
    uint32_t m_nLength = 0;
    FormatItemList m_items;
    FormatItemList m_rangeItems;
};
