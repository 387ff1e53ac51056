/*
 * Finds and loads toolkit resource files under a game directory. Resolve turns a file name and
 * resource group into a path by trying several places in a fixed order. loadRawDataContainer reads
 * the file that Resolve returns. Font files are cached by path, checked with the font engine, and
 * the same bytes are handed to every load. Because of that, containers must be released through
 * this provider's unloadRawDataContainer so the shared bytes are never freed. The group folders,
 * fallbacks, aliases and missing-font setting are read on every lookup, so they affect all later
 * loads.
 */
#include "wendrel/ResourceProvider.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include <CEGUI/Exceptions.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "dunmere/FileSystem.h"

namespace CEGUI {

namespace {

// True only for an existing regular file; an empty path or a directory gives false, so each lookup
// step in Resolve can test its candidate with it.
bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Adds a trailing slash unless the string is empty, so "fonts" becomes "fonts/" and "" stays "".
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// Relative names go under dir; with the default dir "." the name "a.png" becomes "./a.png".
std::string Join(const std::string& dir, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;  // absolute names stand as they are
    return WithSlash(dir) + name;
}

// Looks only at the text after the last dot, ignoring case: "Font.TTF" passes, "dir.v2/readme"
// fails because a slash follows the dot, and a name with no dot fails.
bool IsFontFileName(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

// Whether the font engine opens these bytes as a face with a character map, as a font needs.
bool FontFaceOpens(const std::vector<uint8>& bytes) {
    // A fresh font library is opened and closed on each call, and the face is released before
    // returning, so nothing keeps pointing at the bytes afterwards.
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    FT_Face face = nullptr;
    const bool ok = FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) == 0 &&
                    face->charmap != nullptr;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok;
}

// The size comes from seeking to the end. An empty file counts as read with out left empty;
// loadRawDataContainer rejects that case itself.
bool ReadWholeFile(const std::string& path, std::vector<uint8>& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    return size == 0 || std::fread(out.data(), 1, out.size(), file.get()) == out.size();
}

}  // namespace

// An empty game directory falls back to ".", the working directory.
CKZFSResourceProvider::CKZFSResourceProvider(const std::string& gameDir)
    : m_gameDir(gameDir.empty() ? std::string(".") : gameDir) {}

void CKZFSResourceProvider::SetResourceGroupDirectory(const String& group,
                                                      const String& directory) {
    setResourceGroupDirectory(group, directory);
}

// Folders are kept per group and searched in the order they were added; the trailing slash lets
// Resolve append a bare file name directly.
void CKZFSResourceProvider::AddFallbackDirectory(const String& group,
                                                 const std::string& absoluteDir) {
    m_fallbacks[group.c_str()].push_back(WithSlash(absoluteDir));
}

// The key is compared with the group folder plus the file name, not the bare name. The target is
// joined to the game directory unless it is absolute.
void CKZFSResourceProvider::AddFileAlias(const std::string& relativePath,
                                         const std::string& target) {
    m_aliases[relativePath] = target;
}

// The trailing slash makes the prefix test in Resolve match only names inside the folder, so
// "datafiles/fonts/" does not match "datafiles/fontsx/a.ttf".
void CKZFSResourceProvider::SetMissingFontFile(const std::string& relativeDir,
                                               const std::string& target) {
    m_fontDir = WithSlash(relativeDir);
    m_missingFont = target;
}

// Returns the first regular file found among: the path under the game directory; the game file
// system's case-blind match (only when both use the same game directory); an alias; the group's
// fallback folders; and the missing-font substitute. An empty result means nothing was found.
std::string CKZFSResourceProvider::Resolve(const String& filename,
                                           const String& resourceGroup) const {
    if (filename.empty()) return std::string();
    const String& group = resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup;
    std::string rel;
    // The group folder is prefixed verbatim, so it must end in a slash: "a.ttf" in group "fonts"
    // at "datafiles/fonts/" becomes "datafiles/fonts/a.ttf". An unknown group leaves the name as
    // it is.
    const auto it = d_resourceGroups.find(group);
    if (it != d_resourceGroups.end())
        rel = std::string(it->second.c_str()) + filename.c_str();
    else
        rel = filename.c_str();

    const std::string direct = Join(m_gameDir, rel);
    if (IsFile(direct)) return direct;

    // Names in the data were written on a case-blind system; the game's file system matches
    // them when it shares our game directory.
    if (m_gameDir == dunmere::GetGameDirectory()) {
        // Each code unit of the name becomes one wide character for the game file system's lookup.
        std::wstring wide;
        const String relName(reinterpret_cast<const utf8*>(rel.c_str()));
        for (size_t i = 0; i < relName.length(); ++i) wide += static_cast<wchar_t>(relName[i]);
        std::string local;
        if (dunmere::ResolveGamePath(wide, local) && IsFile(local)) return local;
    }

    const auto alias = m_aliases.find(rel);
    if (alias != m_aliases.end()) {
        const std::string target = Join(m_gameDir, alias->second);
        if (IsFile(target)) return target;
    }
    const auto fb = m_fallbacks.find(group.c_str());
    if (fb != m_fallbacks.end()) {
        // Only the bare file name is looked for in fallback folders.
        std::string base = filename.c_str();
        const size_t slash = base.find_last_of('/');
        if (slash != std::string::npos) base = base.substr(slash + 1);
        for (const std::string& dir : fb->second) {
            const std::string candidate = dir + base;
            if (IsFile(candidate)) return candidate;
        }
    }
    // Only names inside the font folder itself: "../" must not reach past it.
    if (!m_missingFont.empty() && rel.size() > m_fontDir.size() &&
        rel.compare(0, m_fontDir.size(), m_fontDir) == 0 &&
        rel.find("..", m_fontDir.size()) == std::string::npos && IsFontFileName(rel)) {
        // "datafiles/fonts/mnjcy.ttf" qualifies and is answered with the substitute, while
        // "datafiles/fonts/../x.ttf" and the folder name itself do not.
        const std::string target = Join(m_gameDir, m_missingFont);
        if (IsFile(target)) return target;
    }
    return std::string();
}

void CKZFSResourceProvider::loadRawDataContainer(const String& filename, RawDataContainer& output,
                                                 const String& resourceGroup) {
    if (filename.empty())
        CEGUI_THROW(InvalidRequestException("Filename supplied for data loading must be valid"));
    // The name is recorded before the lookup, so GetLastFile reports it even when resolving or
    // later parsing fails.
    m_lastFile = filename;
    const std::string path = Resolve(filename, resourceGroup);
    if (path.empty())
        CEGUI_THROW(FileIOException("no file '" + filename + "' in resource group '" +
                                    resourceGroup + "'"));
    // Font bytes are read once per resolved path and shared by every later load. A file that
    // cannot be read, is empty or does not open as a face is not cached, and is read below like
    // any other file.
    if (IsFontFileName(path)) {
        auto shared = m_fontFiles.find(path);
        if (shared == m_fontFiles.end()) {
            auto bytes = std::make_shared<std::vector<uint8>>();
            if (ReadWholeFile(path, *bytes) && !bytes->empty() && FontFaceOpens(*bytes))
                shared = m_fontFiles.emplace(path, std::move(bytes)).first;
        }
        if (shared != m_fontFiles.end()) {
            // The container only borrows the cached bytes; unloadRawDataContainer on this provider
            // detaches them instead of freeing them.
            output.setData(shared->second->data());
            output.setSize(shared->second->size());
            return;
        }
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) CEGUI_THROW(FileIOException("unable to open file '" + String(path.c_str()) + "'"));
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    if (size < 0) CEGUI_THROW(FileIOException("unable to size file '" + String(path.c_str()) + "'"));
    // The buffer comes from the toolkit's array macro so the base class's unloadRawDataContainer
    // can free it. A zero-length file gives a zero-length buffer and no read.
    uint8* buffer = CEGUI_NEW_ARRAY_PT(uint8, static_cast<size_t>(size), RawDataContainer);
    const size_t read = size > 0 ? std::fread(buffer, 1, static_cast<size_t>(size), file.get()) : 0;
    if (read != static_cast<size_t>(size)) {
        CEGUI_DELETE_ARRAY_PT(buffer, uint8, static_cast<size_t>(size), RawDataContainer);
        CEGUI_THROW(FileIOException("short read of file '" + String(path.c_str()) + "'"));
    }
    output.setData(buffer);
    output.setSize(static_cast<size_t>(size));
}

void CKZFSResourceProvider::unloadRawDataContainer(RawDataContainer& data) {
    // A linear scan over the cached fonts: a container whose data pointer matches one of them is
    // emptied without freeing.
    for (const auto& entry : m_fontFiles) {
        if (data.getDataPtr() == entry.second->data()) {
            // Shared bytes stay with the provider.
            data.setData(nullptr);
            data.setSize(0);
            return;
        }
    }
    DefaultResourceProvider::unloadRawDataContainer(data);
}

size_t CKZFSResourceProvider::getResourceGroupFileNames(std::vector<String>& out_vec,
                                                        const String& file_pattern,
                                                        const String& resource_group) {
    // Patterns are matched inside the game directory's group folder.
    const String& group = resource_group.empty() ? d_defaultResourceGroup : resource_group;
    // The base scan works from a group's registered folder, so a temporary group under a fixed
    // name points at the game directory plus the group's folder for the call, then is removed. An
    // unregistered group scans the game directory itself.
    const auto it = d_resourceGroups.find(group);
    const String dir = String(WithSlash(m_gameDir).c_str()) +
                       (it != d_resourceGroups.end() ? it->second : String());
    const String saved = dir;
    d_resourceGroups["__wendrel_scan__"] = saved;
    const size_t n = DefaultResourceProvider::getResourceGroupFileNames(out_vec, file_pattern,
                                                                       "__wendrel_scan__");
    d_resourceGroups.erase("__wendrel_scan__");
    return n;
}

}  // namespace CEGUI
