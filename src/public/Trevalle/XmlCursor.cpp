/*
 * Keeps one owned TinyXML document and a current-element pointer into it, so every read and write
 * acts on whatever element the last find, move or insert left the cursor on. FindElement picks a
 * top-level element by tag and also records it as the anchor that IsAtAnchor compares against,
 * while FindElementById searches the whole tree. Inserts move the cursor onto the new element. A
 * failed move or search leaves the cursor null, and the getters then return null, 0 or their
 * stated defaults until a find succeeds again.
 */
#include "public/Trevalle/XmlCursor.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The document is owned here; m_pCurrent and m_pAnchor only point into it and are not freed
// separately.
CXmlCursor::~CXmlCursor()
{
    delete m_pDoc;
}

bool CXmlCursor::LoadFile(const char* path)
{
    if (path == nullptr) {
        return false;
    }
    // The first load creates the document, and later loads reuse it.
    if (m_pDoc == nullptr) {
        m_pDoc = new TiXmlDocument();
    }
    return m_pDoc->LoadFile(path);
}

bool CXmlCursor::LoadString(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    if (m_pDoc == nullptr) {
        m_pDoc = new TiXmlDocument();
    }
    // Dropping the old children and the previous error first means Error() reports only this parse
    // and no nodes from an earlier load remain.
    m_pDoc->Clear();
    m_pDoc->ClearError();
    m_pDoc->Parse(text);
    return !m_pDoc->Error();
}

bool CXmlCursor::SaveFile(const char* path)
{
    if (m_pDoc == nullptr || path == nullptr) {
        return false;
    }
    return m_pDoc->SaveFile(path);
}

bool CXmlCursor::CreateDocument()
{
    if (m_pDoc != nullptr) {
        return false;
    }
    m_pDoc = new TiXmlDocument();
    return true;
}

bool CXmlCursor::Clear()
{
    delete m_pDoc;
    m_pDoc = nullptr;
    m_pCurrent = nullptr;
    m_pAnchor = nullptr;
    return true;
}

void CXmlCursor::AddDeclaration(const char* version, const char* encoding)
{
    if (m_pDoc == nullptr) {
        return;
    }
    // The declaration is appended after any existing children, with standalone set to yes.
    // DeclaresUtf8 in XmlDoc.cpp only looks before the first element, so it does not see a
    // declaration added after elements.
    TiXmlDeclaration decl(version ? version : "", encoding ? encoding : "", "yes");
    m_pDoc->InsertEndChild(decl);
}

bool CXmlCursor::FindElement(const char* tag)
{
    if (m_pDoc == nullptr || tag == nullptr) {
        return false;
    }
    // Only direct children of the document are compared. On a match the cursor and the anchor both
    // land on it; on a miss the cursor is null and the anchor keeps its old value.
    for (TiXmlElement* e = m_pDoc->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        m_pCurrent = e;
        if (std::strcmp(e->Value(), tag) == 0) {
            m_pAnchor = e;
            return true;
        }
    }
    m_pCurrent = nullptr;
    return false;
}

TiXmlElement* CXmlCursor::SearchById(TiXmlElement* first, int id)
{
    // Iterative over siblings, recursive over depth: children before parent.
    for (TiXmlElement* e = first; e != nullptr; e = e->NextSiblingElement()) {
        if (TiXmlElement* child = e->FirstChildElement()) {
            if (TiXmlElement* found = SearchById(child, id)) {
                return found;
            }
        }
        // An element with no id attribute, or with a non-numeric one, reads as 0, so a search for
        // 0 returns the first such element in this order.
        const char* v = e->Attribute("id");
        int eid = v ? std::atoi(v) : 0;
        if (eid == id) {
            return e;
        }
    }
    return nullptr;
}

TiXmlElement* CXmlCursor::FindElementById(int id)
{
    if (m_pDoc == nullptr) {
        m_pCurrent = nullptr;
        return nullptr;
    }
    m_pCurrent = SearchById(m_pDoc->FirstChildElement(), id);
    return m_pCurrent;
}

const char* CXmlCursor::GetElementName() const
{
    return m_pCurrent ? m_pCurrent->Value() : nullptr;
}

const char* CXmlCursor::GetAttribute(const char* name) const
{
    if (m_pCurrent == nullptr || name == nullptr) {
        return nullptr;
    }
    return m_pCurrent->Attribute(name);
}

int CXmlCursor::GetAttributeInt(const char* name) const
{
    // A missing attribute and a non-numeric value both give 0; atoi stops at the first non-digit,
    // so "12px" gives 12.
    const char* v = GetAttribute(name);
    return v ? std::atoi(v) : 0;
}

namespace {
// Any character outside 0-9, a-f and A-F counts as the digit 0.
unsigned int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned int>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned int>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned int>(c - 'A' + 10);
    }
    return 0;
}
} // namespace

unsigned int CXmlCursor::GetAttributeHex(const char* name) const
{
    const char* v = GetAttribute(name);
    if (v == nullptr) {
        // A missing attribute gives 0xFF000000, not 0.
        return 0xFF000000u;
    }
    // Eight digits, most significant first; a shorter value reads as if
    // padded with zeros on the right (the text ends the digits).
    unsigned int value = 0;
    bool ended = false;
    // Example: "1A" reads 1, then A, then six padded zeros, giving 0x1A000000. Only the first
    // eight characters are read, so longer values are cut.
    for (int i = 0; i < 8; ++i) {
        char c = ended ? '0' : v[i];
        if (c == '\0') {
            ended = true;
            c = '0';
        }
        value = (value << 4) | HexDigit(c);
    }
    return value;
}

int CXmlCursor::GetParentAttributeInt(const char* name) const
{
    if (m_pCurrent == nullptr || name == nullptr) {
        return 0;
    }
    // A top-level element's parent is the document, which is not an element, so the result there
    // is 0.
    TiXmlNode* parent = m_pCurrent->Parent();
    TiXmlElement* pe = parent ? parent->ToElement() : nullptr;
    if (pe == nullptr) {
        return 0;
    }
    const char* v = pe->Attribute(name);
    return v ? std::atoi(v) : 0;
}

bool CXmlCursor::GetAttributeBool(const char* name) const
{
    const char* v = GetAttribute(name);
    // A missing attribute counts as true. Only the exact texts FALSE and false give false, so "0"
    // or "no" read as true.
    if (v == nullptr) {
        return true;
    }
    return !(std::strcmp(v, "FALSE") == 0 || std::strcmp(v, "false") == 0);
}

void CXmlCursor::SetAttribute(const char* name, const char* value)
{
    if (m_pCurrent && name && value) {
        m_pCurrent->SetAttribute(name, value);
    }
}

void CXmlCursor::SetAttributeInt(const char* name, int value)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%d", value);
    SetAttribute(name, buf);
}

void CXmlCursor::SetAttributeHex(const char* name, unsigned int value)
{
    char buf[16];
    // Eight lowercase hex digits with leading zeros, which GetAttributeHex reads back to the same
    // value.
    std::snprintf(buf, sizeof(buf), "%08x", value);
    SetAttribute(name, buf);
}

void CXmlCursor::SetAttributeFalse(const char* name)
{
    SetAttribute(name, "FALSE");
}

TiXmlElement* CXmlCursor::AddChildElement(const char* tag)
{
    if (tag == nullptr) {
        return nullptr;
    }
    // With no current element, the new element goes at the end of the document's top level.
    // InsertEndChild stores a copy of the stack element and the cursor moves onto that copy, so
    // two calls in a row nest the second element inside the first.
    TiXmlNode* parent = m_pCurrent ? static_cast<TiXmlNode*>(m_pCurrent) : m_pDoc;
    if (parent == nullptr) {
        return nullptr;
    }
    TiXmlElement temp(tag);
    TiXmlNode* added = parent->InsertEndChild(temp);
    m_pCurrent = added ? added->ToElement() : nullptr;
    return m_pCurrent;
}

TiXmlElement* CXmlCursor::InsertElementAfter(const char* tag, TiXmlElement* sibling)
{
    return InsertElementBeside(tag, sibling, true);
}

TiXmlElement* CXmlCursor::InsertElementBefore(const char* tag, TiXmlElement* sibling)
{
    return InsertElementBeside(tag, sibling, false);
}

TiXmlElement* CXmlCursor::InsertElementBeside(const char* tag, TiXmlElement* sibling, bool bAfter)
{
    if (m_pCurrent == nullptr || m_pCurrent->Parent() == nullptr || tag == nullptr) {
        return nullptr;
    }
    TiXmlNode* parent = m_pCurrent->Parent();
    // A sibling under a different parent clears the cursor as well as failing.
    if (sibling == nullptr || sibling->Parent() != parent) {
        m_pCurrent = nullptr;
        return nullptr;
    }
    TiXmlElement temp(tag);
    TiXmlNode* added = bAfter ? parent->InsertAfterChild(sibling, temp) : parent->InsertBeforeChild(sibling, temp);
    m_pCurrent = added ? added->ToElement() : nullptr;
    return m_pCurrent;
}

bool CXmlCursor::RemoveTopLevelNode(TiXmlNode* node)
{
    // Only direct children of the document can be removed, and TinyXML's RemoveChild also deletes
    // the node.
    if (m_pDoc == nullptr || node == nullptr || node->Parent() != m_pDoc) {
        return false;
    }
    if (node == m_pCurrent || node == m_pAnchor) {
        // Do not leave the cursor on a deleted element.
        if (node == m_pCurrent) {
            m_pCurrent = nullptr;
        }
        if (node == m_pAnchor) {
            m_pAnchor = nullptr;
        }
    }
    return m_pDoc->RemoveChild(node);
}

bool CXmlCursor::MoveToFirstChild()
{
    if (m_pCurrent == nullptr) {
        return false;
    }
    // A failed move leaves the cursor null and loses the position; HasFirstChild and
    // HasNextSibling test the same step without moving.
    m_pCurrent = m_pCurrent->FirstChildElement();
    return m_pCurrent != nullptr;
}

bool CXmlCursor::MoveToNextSibling()
{
    if (m_pCurrent == nullptr) {
        return false;
    }
    m_pCurrent = m_pCurrent->NextSiblingElement();
    return m_pCurrent != nullptr;
}

bool CXmlCursor::MoveToParent()
{
    if (m_pCurrent == nullptr) {
        return false;
    }
    TiXmlNode* parent = m_pCurrent->Parent();
    // This fails from a top-level element, because its parent is the document and not an element.
    m_pCurrent = parent ? parent->ToElement() : nullptr;
    return m_pCurrent != nullptr;
}

bool CXmlCursor::HasFirstChild() const
{
    return m_pCurrent != nullptr && m_pCurrent->FirstChildElement() != nullptr;
}

bool CXmlCursor::HasNextSibling() const
{
    return m_pCurrent != nullptr && m_pCurrent->NextSiblingElement() != nullptr;
}

bool CXmlCursor::IsAtAnchor() const
{
    // True only after FindElement has set the anchor and the cursor is back on that same element.
    return m_pCurrent != nullptr && m_pCurrent == m_pAnchor;
}
