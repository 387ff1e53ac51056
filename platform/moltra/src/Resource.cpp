/*
 * Implements named string parameters, resource listeners and the prepare-then-decode steps of
 * CResource, plus a table of file operations over C stdio. ReadFileData moves a resource to
 * RESOURCE_PREPARED or RESOURCE_FAILED. Only a prepared resource is then decoded by ParseFileData
 * into RESOURCE_LOADED or RESOURCE_FAILED. Background resources tell their listeners after each
 * successful step. The file table opens a wide path converted to UTF-8 and hands out the FILE
 * pointer as an integer handle.
 */
#include "moltra/Resource.h"

#include <algorithm>
#include <cstdio>

bool CStringInterface::SetParameter(const std::wstring& name, const std::wstring& value)
{
    // An existing value is replaced; this always succeeds.
    m_params[name] = value;
    return true;
}

void CStringInterface::SetParameterList(const std::map<std::wstring, std::wstring>& params)
{
    for (const auto& kv : params)
        SetParameter(kv.first, kv.second);
}

std::wstring CStringInterface::GetParameter(const std::wstring& name) const
{
    auto it = m_params.find(name);
    return it == m_params.end() ? std::wstring() : it->second;
}

// Adds to the destination's parameters without removing others it already has; a null destination
// or itself does nothing.
void CStringInterface::CopyParamtersTo(CStringInterface* pDest) const
{
    if (pDest && pDest != this)
        pDest->SetParameterList(m_params);
}

void CResource::AddListener(IResourceListener* pListener)
{
    if (pListener && std::find(m_listeners.begin(), m_listeners.end(), pListener) == m_listeners.end())
        m_listeners.push_back(pListener);
}

void CResource::RemoveListener(IResourceListener* pListener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), pListener), m_listeners.end());
}

void CResource::FireBackgroundLoadingComplete()
{
    // Iterates a copy so a listener may add or remove listeners while being told.
    std::vector<IResourceListener*> listeners = m_listeners;
    for (IResourceListener* l : listeners)
        l->OnBackgroundLoadingComplete(this);
}

void CResource::FireBackgroundPreparingComplete()
{
    std::vector<IResourceListener*> listeners = m_listeners;
    for (IResourceListener* l : listeners)
        l->OnBackgroundPreparingComplete(this);
}

// Background listeners are told only on success.
bool CResource::Prepare()
{
    m_eState = RESOURCE_PREPARING;
    const bool ok = ReadFileData();
    m_eState = ok ? RESOURCE_PREPARED : RESOURCE_FAILED;
    if (ok && m_bBackground)
        FireBackgroundPreparingComplete();
    return ok;
}

bool CResource::Decode()
{
    // Any state but prepared, including loaded or failed, returns false and stays unchanged.
    if (m_eState != RESOURCE_PREPARED)
        return false;
    m_eState = RESOURCE_LOADING;
    bool ok = false;
    // An exception from ParseFileData counts as failure and does not leave this method.
    try {
        ok = ParseFileData();
    } catch (...) {
        ok = false;
    }
    m_eState = ok ? RESOURCE_LOADED : RESOURCE_FAILED;
    if (ok && m_bBackground)
        FireBackgroundLoadingComplete();
    return ok;
}

namespace {

// Encodes each wchar_t value as UTF-8 by its range, e.g. U+00E9 gives 0xC3 0xA9; a null path gives
// an empty string.
std::string ToUtf8(const wchar_t* path)
{
    std::string out;
    for (; path && *path; ++path) {
        uint32_t c = static_cast<uint32_t>(*path);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Outputs are zeroed first, so a failed open leaves size 0 and handle 0. The size comes from
// seeking to the end; an empty file or a failed tell reports 0. Without a handle pointer the file
// is closed at once.
void FileOpen(const wchar_t* path, uint32_t* pFileSize, uintptr_t* pHandle, int)
{
    if (pHandle)
        *pHandle = 0;
    if (pFileSize)
        *pFileSize = 0;
    std::FILE* f = std::fopen(ToUtf8(path).c_str(), "rb");
    if (!f)
        return;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (pFileSize && size > 0)
            *pFileSize = static_cast<uint32_t>(size);
    }
    std::fseek(f, 0, SEEK_SET);
    if (pHandle)
        *pHandle = reinterpret_cast<uintptr_t>(f);
    else
        std::fclose(f);
}

void FileClose(uintptr_t handle, int)
{
    if (handle)
        std::fclose(reinterpret_cast<std::FILE*>(handle));
}

void FileRead(uintptr_t handle, void* pBuffer, uint32_t count, uint32_t* pRead, int)
{
    size_t n = 0;
    if (handle && pBuffer && count)
        n = std::fread(pBuffer, 1, count, reinterpret_cast<std::FILE*>(handle));
    if (pRead)
        *pRead = static_cast<uint32_t>(n);
}

// Origin 1 seeks from the current position, 2 from the end, any other value from the start.
void FileSeek(uintptr_t handle, int32_t offset, int origin)
{
    if (!handle)
        return;
    int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
    std::fseek(reinterpret_cast<std::FILE*>(handle), offset, whence);
}

const STRU_FILE_OP kFileOp = {FileOpen, FileClose, FileRead, FileSeek};

} // namespace

// Points at a static table, so the pointer stays valid for the whole run.
const STRU_FILE_OP* GetBackgroundFileOp() { return &kFileOp; }
