#pragma once
// Reader (and writer) of the library's XML files with wide names and values.
// Document text is taken as GBK whatever its declaration says; strings
// returned point into this object's result buffer and stay valid until the
// next GetAttribute/GetElementName call on the same object.

#include <cstdint>

class CXmlCursor;
class TiXmlElement;
class TiXmlNode;

class CXmlDoc {
public:
    CXmlDoc();
    ~CXmlDoc();
    CXmlDoc(const CXmlDoc&) = delete;
    CXmlDoc& operator=(const CXmlDoc&) = delete;

    bool LoadFile(const wchar_t* path);
    // Parses text held in memory (tests, embedded documents).
    bool LoadFromText(const char* text);
    bool SaveFile(const wchar_t* path);
    bool CreateDocument();
    bool Clear();
    void AddDeclaration(const wchar_t* version, const wchar_t* encoding);

    bool FindElement(const wchar_t* tag);
    TiXmlElement* FindElementById(int id);

    const wchar_t* GetElementName();
    const wchar_t* GetAttribute(const wchar_t* name);
    int GetAttributeInt(const wchar_t* name);
    uint32_t GetAttributeHex(const wchar_t* name);
    int GetParentAttributeInt(const wchar_t* name);
    bool GetVisitedFlag();
    void ClearVisitedFlag();

    void SetAttribute(const wchar_t* name, const wchar_t* value);
    void SetAttributeInt(const wchar_t* name, int value);
    void SetAttributeHex(const wchar_t* name, uint32_t value);

    TiXmlElement* AddChildElement(const wchar_t* tag);
    TiXmlElement* InsertElementAfter(const wchar_t* tag, TiXmlElement* sibling);
    TiXmlElement* InsertElementAfterCurrent(const wchar_t* tag);
    bool RemoveTopLevelNode(TiXmlNode* node);

    bool MoveToFirstChild();
    bool MoveToNextSibling();
    bool MoveToParent();
    bool HasFirstChild();
    bool HasNextSibling();
    bool IsAtAnchor();

    CXmlCursor* GetCursor() const { return m_pCursor; }

private:
    const char* ToNarrow(const wchar_t* text);
    const wchar_t* ToWide(const char* text);

    char m_szNarrow[1024];
    wchar_t m_szWide[1024];
    CXmlCursor* m_pCursor;
};
