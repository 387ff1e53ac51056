#pragma once
// Small shared functions: text conversion, trimming and replacing, Chinese
// date/duration texts, program directory, process memory, host lookup, MD5.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// --- Code page ----------------------------------------------------------
// Narrow text of the game (data files, INI, XML) is GBK (CP936). These two are
// the only code-page conversions of the library; bytes that do not convert are
// skipped, never passed through as something else.
std::wstring GbkToWide(const std::string& gbk);
std::string WideToGbk(const std::wstring& wide);
// UTF-8, separate from the code page.
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8String(const std::wstring& wide);

// UTF-16 units for byte boundaries (wchar_t is 32 bits here). Characters above
// U+FFFF become surrogate pairs; unpaired surrogates pass through unchanged.
std::u16string WideToUtf16(const wchar_t* text, size_t count);
std::u16string WideToUtf16(const std::wstring& text);
std::wstring Utf16ToWide(const char16_t* units, size_t count);
// Little-endian byte form of UTF-16 units.
void Utf16ToBytesLE(const std::u16string& units, uint8_t* out);
std::u16string BytesLEToUtf16(const uint8_t* bytes, size_t unitCount);

// The system's ANSI code page is GBK.
inline std::wstring AnsiToWide(const std::string& s) { return GbkToWide(s); }
inline std::string WideToAnsi(const std::wstring& s) { return WideToGbk(s); }

// UTF-8 of each 16-bit unit by itself (1, 2 or 3 bytes; surrogates are not
// combined), terminator included. *pOut gets a new[] array the caller
// delete[]s. Returns the byte count with the terminator, -1 for null input.
int WideToUtf8(const wchar_t* text, char** pOut);

// --- Text ---------------------------------------------------------------
// Characters ahead of the terminator within the first nMax; nMax when the
// buffer holds no terminator there.
template <typename C>
size_t BoundedLength(const C* text, size_t nMax)
{
    size_t n = 0;
    while (n < nMax && text[n] != C(0)) {
        ++n;
    }
    return n;
}
std::wstring TrimString(const std::wstring& str, const std::wstring& set);
std::string TrimStringA(const std::string& str, const std::string& set);
// In-place replacement meant for a replacement of the pattern's length; a
// shorter replacement ends the text after it. Empty pattern: nothing.
wchar_t* ReplaceAll(wchar_t* text, const wchar_t* pattern, const wchar_t* replacement);
// Replaces occurrences one by one; a replacement that contains the pattern is
// refused (the string is left as it was) since it would never finish.
void ReplaceAllInString(std::wstring& str, const std::wstring& pattern, const std::wstring& replacement);
void SlashesToBackslashes(std::wstring& str);
std::wstring UnescapeNewlines(const std::wstring& str);
wchar_t* LowerCaseInPlace(wchar_t* text);
bool IsAlnumText(const wchar_t* text);
std::wstring IntToWide(int n);
// vswprintf into a buffer of `count` characters, always terminated; the
// format is the caller's constant, never text from data. Returns the
// characters written or -1 when the result was cut.
int WideStrFormat(wchar_t* buffer, size_t count, const wchar_t* format, ...);
const wchar_t* FindSubstringLimited(const wchar_t* text, const wchar_t* pattern);

// --- Time and numbers ---------------------------------------------------
std::wstring FormatDuration(uint32_t seconds);
std::wstring FormatDateOrTime(int64_t time, bool bDate);
std::wstring FormatAscTime(int64_t time);
void SplitByHundreds(uint32_t n, uint32_t& a, uint32_t& b, uint32_t& c);
uint32_t JoinByHundreds(uint32_t a, uint32_t b, uint32_t c);
int RoundToInt(double d);
uint32_t NextPowerOfTwo(uint32_t n, uint32_t cap);

// --- Files and the process ----------------------------------------------
// Directory of the running program, with its trailing separator.
std::string GetModuleDirA();
std::wstring GetModuleDirW();
bool FileExists(const std::wstring& path);
bool CreateDirectoryTree(const std::wstring& path);
uint32_t GetWorkingSetKB();
uint32_t GetPeakWorkingSetKB();
inline uint32_t GetWorkingSetMB() { return GetWorkingSetKB() / 1024; }
inline uint32_t GetPeakWorkingSetMB() { return GetPeakWorkingSetKB() / 1024; }
// Wide path of the game's own form ("data\\cfg/x.xml") as a local narrow path.
std::string WidePathToLocal(const std::wstring& path);

// --- Network -------------------------------------------------------------
uint32_t ResolveHostAddress(const char* host);
std::string AddressToText(uint32_t addrNetOrder);
// 48-bit hardware address of the first adapter with one; 0 on success.
int GetAdapterAddress(uint64_t& address);

// --- MD5 (RFC 1321) -------------------------------------------------------
class CMD5 {
public:
    void Init();
    void Update(const uint8_t* data, size_t length);
    void Final(uint8_t digest[16]);

    static void Digest(int repeat, CMD5& ctx, size_t length, const uint8_t* data, uint8_t digest[16]);
    static void RawDigest(CMD5& ctx, const uint8_t* data, size_t outSize, int repeat, uint8_t* out,
                          size_t length);
    // 32 lower-case hex characters, no terminator written.
    static void HexDigestA(CMD5& ctx, size_t length, char out[32], const uint8_t* data);
    static void HexDigestW(CMD5& ctx, size_t length, wchar_t out[32], const uint8_t* data);

private:
    void Transform(const uint8_t block[64]);

    uint32_t m_state[4] = {0, 0, 0, 0};
    uint32_t m_count[2] = {0, 0}; // bit count, low word first
    uint8_t m_block[64] = {};
};
