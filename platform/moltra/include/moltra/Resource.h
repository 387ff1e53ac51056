#pragma once
// The engine's resource base: a parameter dictionary, a resource that is read and decoded in
// two steps (optionally in the background), and the file functions background loads use.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CStringInterface {
public:
    virtual ~CStringInterface() = default;
    virtual bool SetParameter(const std::wstring& name, const std::wstring& value);
    virtual void SetParameterList(const std::map<std::wstring, std::wstring>& params);
    virtual std::wstring GetParameter(const std::wstring& name) const;
    virtual void CopyParamtersTo(CStringInterface* pDest) const;

protected:
    std::map<std::wstring, std::wstring> m_params;
};

enum EResourceLoadingState : int32_t {
    RESOURCE_UNLOADED = 0,
    RESOURCE_PREPARING = 1,
    RESOURCE_PREPARED = 2,
    RESOURCE_LOADING = 3,
    RESOURCE_LOADED = 4,
    RESOURCE_FAILED = 5,
};

class CResource;

class IResourceListener {
public:
    virtual ~IResourceListener() = default;
    virtual void OnBackgroundPreparingComplete(CResource* pResource) = 0;
    virtual void OnBackgroundLoadingComplete(CResource* pResource) = 0;
};

class CResource : public CStringInterface {
public:
    CResource() = default;
    ~CResource() override = default;

    // Reads the resource's bytes; then turns them into the resource.
    virtual bool ReadFileData() = 0;
    virtual bool ParseFileData() = 0;

    virtual size_t GetSize() const { return m_nSize; }
    virtual uintptr_t GetHandle() const { return m_hHandle; }
    virtual bool IsPrepared() const { return m_eState == RESOURCE_PREPARED; }
    virtual bool IsLoaded() const { return m_eState == RESOURCE_LOADED; }
    virtual bool IsLoading() const { return m_eState == RESOURCE_LOADING || m_eState == RESOURCE_PREPARING; }
    virtual EResourceLoadingState GetLoadingState() const { return m_eState; }
    virtual bool IsBackgroundLoaded() const { return m_bBackground; }
    virtual void SetBackgroundLoaded(bool bBackground) { m_bBackground = bBackground; }
    virtual void AddListener(IResourceListener* pListener);
    virtual void RemoveListener(IResourceListener* pListener);
    virtual const std::wstring& GetGroup() const { return m_strGroup; }
    virtual void FireBackgroundLoadingComplete();
    virtual void FireBackgroundPreparingComplete();
    // Prepare reads the bytes (ReadFileData); Decode parses them (ParseFileData).
    virtual bool Prepare();
    virtual bool Decode();

protected:
    size_t m_nSize = 0;
    uintptr_t m_hHandle = 0;
    EResourceLoadingState m_eState = RESOURCE_UNLOADED;
    bool m_bBackground = false;
    std::wstring m_strGroup;
    std::vector<IResourceListener*> m_listeners;
};

// File functions of background loads. A handle of 0 after Open means failure.
struct STRU_FILE_OP {
    void (*Open)(const wchar_t* path, uint32_t* pFileSize, uintptr_t* pHandle, int reserved);
    void (*Close)(uintptr_t handle, int reserved);
    void (*Read)(uintptr_t handle, void* pBuffer, uint32_t count, uint32_t* pRead, int reserved);
    void (*Seek)(uintptr_t handle, int32_t offset, int origin);
};

const STRU_FILE_OP* GetBackgroundFileOp();
