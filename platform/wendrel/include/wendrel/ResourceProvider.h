#pragma once
// Resource provider rooted at the game directory: a group maps to a directory relative to it
// ("schemes" -> "datafiles/schemes/"); the group "data" uses file names unchanged. Files a group
// lacks may come from fallback directories (system fonts) or from aliases (a font the data names
// but we do not ship). When the game directory is the game file system's, names that differ only
// in letter case are matched as it matches them. A font file is read once and its bytes shared by
// every font size made from it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <CEGUI/DefaultResourceProvider.h>

namespace CEGUI {

class CKZFSResourceProvider : public DefaultResourceProvider {
public:
    explicit CKZFSResourceProvider(const std::string& gameDir);

    void SetResourceGroupDirectory(const String& group, const String& directory);
    // Searched, in order of adding, when a group's own directory lacks the file.
    void AddFallbackDirectory(const String& group, const std::string& absoluteDir);
    // A file name (as resolved against the game directory) answered with another file.
    void AddFileAlias(const std::string& relativePath, const std::string& target);
    // Any font file (.ttf, .ttc, .otf) asked for under the folder (relative to the game directory)
    // and found nowhere else is answered with this one: the data names fonts we do not ship.
    void SetMissingFontFile(const std::string& relativeDir, const std::string& target);

    // Full path the provider would read for the file, empty when no candidate exists.
    std::string Resolve(const String& filename, const String& resourceGroup) const;
    const std::string& GetGameDir() const { return m_gameDir; }
    // The file of the last load: the one being parsed when a parse fails.
    const String& GetLastFile() const { return m_lastFile; }

    void loadRawDataContainer(const String& filename, RawDataContainer& output,
                              const String& resourceGroup) override;
    void unloadRawDataContainer(RawDataContainer& data) override;
    size_t getResourceGroupFileNames(std::vector<String>& out_vec, const String& file_pattern,
                                     const String& resource_group) override;

private:
    std::string m_gameDir;
    std::map<std::string, std::vector<std::string>> m_fallbacks;
    std::map<std::string, std::string> m_aliases;
    std::string m_fontDir;
    std::string m_missingFont;
    String m_lastFile;
    // Font files by resolved path: bytes handed to every font that names the file, kept while the
    // provider lives. Only files the font engine opens are shared (a font that fails to open
    // frees its data itself).
    std::map<std::string, std::shared_ptr<std::vector<uint8>>> m_fontFiles;
};

}  // namespace CEGUI
