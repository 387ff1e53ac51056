/*
 * Gives CXmlCursor a wide-character interface. Each wide name or value is converted into the fixed
 * m_szNarrow buffer before the call, and each narrow result is converted into m_szWide on the way
 * out. The encoding is chosen on every conversion by checking whether the loaded document declares
 * UTF-8; GBK is used otherwise, including when no document exists yet. Both buffers are reused, so
 * a returned pointer holds only until the next conversion in the same direction.
 */
#include "public/Trevalle/XmlDoc.h"

#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/XmlCursor.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {
// Text of a document is GBK unless the document declares UTF-8 (our own
// authored files do).
bool DeclaresUtf8(const TiXmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    // Only nodes before the first element are inspected, and the first declaration found decides;
    // with no declaration, GBK is used.
    for (const TiXmlNode* n = doc->FirstChild(); n != nullptr; n = n->NextSibling()) {
        if (const TiXmlDeclaration* d = n->ToDeclaration()) {
            const char* enc = d->Encoding();
            return enc && (strcasecmp(enc, "utf-8") == 0 || strcasecmp(enc, "utf8") == 0);
        }
        if (n->ToElement()) {
            break;
        }
    }
    return false;
}
} // namespace

CXmlDoc::CXmlDoc() : m_pCursor(new CXmlCursor())
{
    m_szNarrow[0] = '\0';
    m_szWide[0] = L'\0';
}

CXmlDoc::~CXmlDoc()
{
    delete m_pCursor;
}

const char* CXmlDoc::ToNarrow(const wchar_t* text)
{
    // Zeroing the whole buffer supplies the terminator, and a longer result is cut to 1023 bytes.
    std::memset(m_szNarrow, 0, sizeof(m_szNarrow));
    if (text == nullptr) {
        return m_szNarrow;
    }
    std::string s = DeclaresUtf8(m_pCursor->GetDocument()) ? WideToUtf8String(text) : WideToGbk(text);
    std::memcpy(m_szNarrow, s.data(), std::min(s.size(), sizeof(m_szNarrow) - 1));
    return m_szNarrow;
}

const wchar_t* CXmlDoc::ToWide(const char* text)
{
    // A null input yields an empty string, not null, so GetAttribute and GetElementName never
    // return null; a missing attribute reads as empty.
    std::wmemset(m_szWide, 0, sizeof(m_szWide) / sizeof(m_szWide[0]));
    if (text == nullptr) {
        return m_szWide;
    }
    std::wstring w = DeclaresUtf8(m_pCursor->GetDocument()) ? Utf8ToWide(text) : GbkToWide(text);
    std::wmemcpy(m_szWide, w.data(), std::min(w.size(), sizeof(m_szWide) / sizeof(m_szWide[0]) - 1));
    return m_szWide;
}

bool CXmlDoc::LoadFile(const wchar_t* path)
{
    if (path == nullptr) {
        return false;
    }
    return m_pCursor->LoadFile(WidePathToLocal(path).c_str());
}

bool CXmlDoc::LoadFromText(const char* text)
{
    // The text is parsed as given, with no wide conversion.
    return m_pCursor->LoadString(text);
}

bool CXmlDoc::SaveFile(const wchar_t* path)
{
    if (path == nullptr) {
        return false;
    }
    return m_pCursor->SaveFile(WidePathToLocal(path).c_str());
}

bool CXmlDoc::CreateDocument()
{
    return m_pCursor->CreateDocument();
}

bool CXmlDoc::Clear()
{
    return m_pCursor->Clear();
}

void CXmlDoc::AddDeclaration(const wchar_t* version, const wchar_t* encoding)
{
    // The declaration strings are always converted as GBK, whatever encoding they name.
    std::string v = WideToGbk(version ? version : L"");
    std::string e = WideToGbk(encoding ? encoding : L"");
    m_pCursor->AddDeclaration(v.c_str(), e.c_str());
}

bool CXmlDoc::FindElement(const wchar_t* tag)
{
    return m_pCursor->FindElement(ToNarrow(tag));
}

TiXmlElement* CXmlDoc::FindElementById(int id)
{
    return m_pCursor->FindElementById(id);
}

const wchar_t* CXmlDoc::GetElementName()
{
    return ToWide(m_pCursor->GetElementName());
}

const wchar_t* CXmlDoc::GetAttribute(const wchar_t* name)
{
    return ToWide(m_pCursor->GetAttribute(ToNarrow(name)));
}

int CXmlDoc::GetAttributeInt(const wchar_t* name)
{
    return m_pCursor->GetAttributeInt(ToNarrow(name));
}

uint32_t CXmlDoc::GetAttributeHex(const wchar_t* name)
{
    return m_pCursor->GetAttributeHex(ToNarrow(name));
}

int CXmlDoc::GetParentAttributeInt(const wchar_t* name)
{
    return m_pCursor->GetParentAttributeInt(ToNarrow(name));
}

bool CXmlDoc::GetVisitedFlag()
{
    // An element with no IsVisited attribute counts as visited; ClearVisitedFlag writes FALSE, one
    // of the two texts that read as unvisited.
    return m_pCursor->GetAttributeBool("IsVisited");
}

void CXmlDoc::ClearVisitedFlag()
{
    m_pCursor->SetAttributeFalse("IsVisited");
}

void CXmlDoc::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // The name is copied out first because converting the value reuses m_szNarrow and would
    // overwrite it.
    std::string n = ToNarrow(name);
    m_pCursor->SetAttribute(n.c_str(), ToNarrow(value));
}

void CXmlDoc::SetAttributeInt(const wchar_t* name, int value)
{
    m_pCursor->SetAttributeInt(ToNarrow(name), value);
}

void CXmlDoc::SetAttributeHex(const wchar_t* name, uint32_t value)
{
    m_pCursor->SetAttributeHex(ToNarrow(name), value);
}

TiXmlElement* CXmlDoc::AddChildElement(const wchar_t* tag)
{
    return m_pCursor->AddChildElement(ToNarrow(tag));
}

TiXmlElement* CXmlDoc::InsertElementAfter(const wchar_t* tag, TiXmlElement* sibling)
{
    return m_pCursor->InsertElementAfter(ToNarrow(tag), sibling);
}

TiXmlElement* CXmlDoc::InsertElementAfterCurrent(const wchar_t* tag)
{
    // The current element is a child of its own parent, so the sibling check passes; the new
    // element follows it and becomes current.
    return m_pCursor->InsertElementAfter(ToNarrow(tag), m_pCursor->GetCurrent());
}

bool CXmlDoc::RemoveTopLevelNode(TiXmlNode* node)
{
    return m_pCursor->RemoveTopLevelNode(node);
}

bool CXmlDoc::MoveToFirstChild()
{
    return m_pCursor->MoveToFirstChild();
}

bool CXmlDoc::MoveToNextSibling()
{
    return m_pCursor->MoveToNextSibling();
}

bool CXmlDoc::MoveToParent()
{
    return m_pCursor->MoveToParent();
}

bool CXmlDoc::HasFirstChild()
{
    return m_pCursor->HasFirstChild();
}

bool CXmlDoc::HasNextSibling()
{
    return m_pCursor->HasNextSibling();
}

bool CXmlDoc::IsAtAnchor()
{
    return m_pCursor->IsAtAnchor();
}
