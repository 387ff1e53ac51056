/*
 * Declares a non-copyable cursor that owns one TinyXML document and holds two raw pointers into
 * it: the current element, which every getter, setter, insert and move uses, and the anchor set by
 * FindElement.
 */
#pragma once
// Narrow (GBK) cursor over a TinyXML element tree; CXmlDoc is its wide face.

#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class CXmlCursor {
public:
    CXmlCursor() = default;
    ~CXmlCursor();
    // Copying is deleted because the destructor deletes m_pDoc, and two copies would delete it
    // twice.
    CXmlCursor(const CXmlCursor&) = delete;
    CXmlCursor& operator=(const CXmlCursor&) = delete;

    bool LoadFile(const char* path);
    bool LoadString(const char* text);
    bool SaveFile(const char* path);
    bool CreateDocument();
    bool Clear();
    void AddDeclaration(const char* version, const char* encoding);

    bool FindElement(const char* tag);
    TiXmlElement* FindElementById(int id);

    const char* GetElementName() const;      // nullptr when none
    const char* GetAttribute(const char* name) const; // nullptr when none
    int GetAttributeInt(const char* name) const;
    unsigned int GetAttributeHex(const char* name) const;
    int GetParentAttributeInt(const char* name) const;
    bool GetAttributeBool(const char* name) const;

    void SetAttribute(const char* name, const char* value);
    void SetAttributeInt(const char* name, int value);
    void SetAttributeHex(const char* name, unsigned int value);
    void SetAttributeFalse(const char* name);

    TiXmlElement* AddChildElement(const char* tag);
    TiXmlElement* InsertElementAfter(const char* tag, TiXmlElement* sibling);
    TiXmlElement* InsertElementBefore(const char* tag, TiXmlElement* sibling);
    bool RemoveTopLevelNode(TiXmlNode* node);

    bool MoveToFirstChild();
    bool MoveToNextSibling();
    bool MoveToParent();
    bool HasFirstChild() const;
    bool HasNextSibling() const;
    bool IsAtAnchor() const;

    TiXmlDocument* GetDocument() const { return m_pDoc; }
    TiXmlElement* GetCurrent() const { return m_pCurrent; }
    TiXmlElement* GetAnchor() const { return m_pAnchor; }

private:
    // Searches depth-first from first across its siblings, testing each element's descendants
    // before the element itself.
    TiXmlElement* SearchById(TiXmlElement* first, int id);
    // A new element next to `sibling`, which must share the current element's parent.
    TiXmlElement* InsertElementBeside(const char* tag, TiXmlElement* sibling, bool bAfter);

    // Stays null until a load or CreateDocument; while it is null, most calls return false or
    // null.
    TiXmlDocument* m_pDoc = nullptr;
    TiXmlElement* m_pCurrent = nullptr;
    // Only FindElement, Clear and RemoveTopLevelNode change it; IsAtAnchor compares the cursor
    // with it.
    TiXmlElement* m_pAnchor = nullptr;
};
