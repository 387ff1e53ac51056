/*
 * Provides helpers over POSIX and iconv. They convert text between wide strings (UTF-32 code
 * points in wchar_t), GBK, UTF-8 and UTF-16, and they trim, replace and format wide text. They
 * also format times and numbers, handle paths and directories, read memory figures from /proc, and
 * look up an IPv4 address and a network adapter's hardware address. The four iconv wrappers turn
 * wide text into UTF-32LE bytes, or back from them, so they share one byte form. CMD5 callers run
 * Init, any number of Updates, then Final, in that order; Digest does all three.
 */
#include "public/Trevalle/Basefun.h"

#include "public/Trevalle/DebugLog.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <dirent.h>
#include <fstream>
#include <iconv.h>
#include <netdb.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace {

// Converts through iconv; invalid or incomplete input sequences are skipped
// one byte (or unit) at a time so that a bad byte never stops the rest.
std::string IconvConvert(const char* to, const char* from, const char* in, size_t inBytes, size_t unit)
{
    std::string out;
    // Empty input and a converter that will not open both give an empty string.
    if (inBytes == 0) {
        return out;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return out;
    }
    // Four output bytes per input byte plus slack. If iconv still runs out of room, it reports
    // E2BIG after converting what fit; that part is appended and the loop goes on.
    std::vector<char> buf(inBytes * 4 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inBytes;
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Appended before the error check, so the part converted before a bad sequence is kept.
        out.append(buf.data(), buf.size() - dstLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ / EINVAL: drop one input unit and go on.
            size_t skip = srcLeft < unit ? srcLeft : unit;
            src += skip;
            srcLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::wstring FromUtf32LE(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size() / 4);
    // Trailing bytes short of four are ignored.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t c = static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                     (static_cast<uint8_t>(bytes[i + 2]) << 16) |
                     (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 3])) << 24);
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

std::string ToUtf32LE(const std::wstring& wide)
{
    std::string bytes;
    bytes.reserve(wide.size() * 4);
    for (wchar_t wc : wide) {
        uint32_t c = static_cast<uint32_t>(wc);
        // Low byte first.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
        bytes.push_back(static_cast<char>((c >> 16) & 0xFF));
        bytes.push_back(static_cast<char>((c >> 24) & 0xFF));
    }
    return bytes;
}

} // namespace

std::wstring GbkToWide(const std::string& gbk)
{
    // GBK input can resume on any byte, so one byte is skipped at a time.
    return FromUtf32LE(IconvConvert("UTF-32LE", "GBK", gbk.data(), gbk.size(), 1));
}

std::string WideToGbk(const std::wstring& wide)
{
    std::string in = ToUtf32LE(wide);
    // UTF-32LE input skips four bytes, one whole code point, at a time.
    return IconvConvert("GBK", "UTF-32LE", in.data(), in.size(), 4);
}

std::wstring Utf8ToWide(const std::string& utf8)
{
    return FromUtf32LE(IconvConvert("UTF-32LE", "UTF-8", utf8.data(), utf8.size(), 1));
}

std::string WideToUtf8String(const std::wstring& wide)
{
    std::string in = ToUtf32LE(wide);
    return IconvConvert("UTF-8", "UTF-32LE", in.data(), in.size(), 4);
}

std::u16string WideToUtf16(const wchar_t* text, size_t count)
{
    std::u16string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00.
        if (c > 0xFFFF && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF) {
            // Values beyond Unicode become U+FFFD.
            out.push_back(u'\uFFFD');
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::u16string WideToUtf16(const std::wstring& text)
{
    return WideToUtf16(text.data(), text.size());
}

std::wstring Utf16ToWide(const char16_t* units, size_t count)
{
    std::wstring out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = units[i];
        // A high surrogate followed by a low one is combined; lone surrogates pass through
        // unchanged.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

void Utf16ToBytesLE(const std::u16string& units, uint8_t* out)
{
    // out must hold two bytes per unit.
    for (size_t i = 0; i < units.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
}

std::u16string BytesLEToUtf16(const uint8_t* bytes, size_t unitCount)
{
    // bytes must hold 2 * unitCount. Embedded NULs are kept, so callers trim them.
    std::u16string out(unitCount, u'\0');
    for (size_t i = 0; i < unitCount; ++i) {
        out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return out;
}

int WideToUtf8(const wchar_t* text, char** pOut)
{
    // Returns the byte count including the terminator, along with a new[] buffer the caller frees
    // with delete[]. On null arguments or a failed allocation it returns -1 and leaves *pOut
    // untouched.
    if (text == nullptr || pOut == nullptr) {
        return -1;
    }
    std::u16string units = WideToUtf16(text, std::wcslen(text));
    std::string bytes;
    for (char16_t u : units) {
        uint32_t c = u;
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    char* out = new (std::nothrow) char[bytes.size() + 1];
    if (out == nullptr) {
        return -1;
    }
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = '\0';
    *pOut = out;
    return static_cast<int>(bytes.size() + 1);
}

// --- Text -----------------------------------------------------------------

namespace {
template <typename S>
S TrimImpl(const S& str, const S& set)
{
    // A string made only of set characters gives an empty result; with set " ", "  ab " gives
    // "ab".
    size_t b = str.find_first_not_of(set);
    if (b == S::npos) {
        return S();
    }
    size_t e = str.find_last_not_of(set);
    return str.substr(b, e - b + 1);
}
} // namespace

std::wstring TrimString(const std::wstring& str, const std::wstring& set)
{
    return TrimImpl(str, set);
}

std::string TrimStringA(const std::string& str, const std::string& set)
{
    return TrimImpl(str, set);
}

wchar_t* ReplaceAll(wchar_t* text, const wchar_t* pattern, const wchar_t* replacement)
{
    if (text == nullptr || pattern == nullptr || replacement == nullptr) {
        // Null arguments assert and return text unchanged.
        DEBUG_ASSERT_AT(false, "ReplaceAll", "public/Trevalle/Basefun", 37);
        return text;
    }
    size_t patLen = std::wcslen(pattern);
    // An empty pattern changes nothing; the function works in place and never grows the text.
    if (patLen == 0) {
        return text;
    }
    size_t repLen = std::wcslen(replacement);
    wchar_t* p = text;
    while ((p = std::wcsstr(p, pattern)) != nullptr) {
        if (repLen >= patLen) {
            std::wmemcpy(p, replacement, patLen);
            p += patLen;
        } else {
            std::wmemcpy(p, replacement, repLen);
            for (size_t i = repLen; i < patLen; ++i) {
                p[i] = L'\0';
            }
            break; // the text ends after the shorter replacement
        }
    }
    return text;
}

void ReplaceAllInString(std::wstring& str, const std::wstring& pattern, const std::wstring& replacement)
{
    // A replacement that contains the pattern is refused: each search restarts at the front and
    // would find it again forever.
    if (pattern.empty() || replacement.find(pattern) != std::wstring::npos) {
        return;
    }
    size_t pos;
    while ((pos = str.find(pattern)) != std::wstring::npos) {
        str.replace(pos, pattern.size(), replacement);
    }
}

void SlashesToBackslashes(std::wstring& str)
{
    ReplaceAllInString(str, L"/", L"\\");
}

std::wstring UnescapeNewlines(const std::wstring& str)
{
    std::wstring out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        // Only a backslash followed by n becomes a newline; a lone trailing backslash is copied.
        if (str[i] == L'\\' && i + 1 < str.size() && str[i + 1] == L'n') {
            out.push_back(L'\n');
            ++i;
        } else {
            out.push_back(str[i]);
        }
    }
    return out;
}

wchar_t* LowerCaseInPlace(wchar_t* text)
{
    if (text == nullptr) {
        return text;
    }
    // A null text is returned as it came.
    for (wchar_t* p = text; *p; ++p) {
        *p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    }
    return text;
}

bool IsAlnumText(const wchar_t* text)
{
    if (text == nullptr) {
        return false;
    }
    for (const wchar_t* p = text; *p; ++p) {
        // Characters above 255 pass unchecked; an empty string is true and a null one false.
        if (static_cast<uint32_t>(*p) > 255) {
            continue;
        }
        if (!std::iswalnum(static_cast<wint_t>(*p))) {
            return false;
        }
    }
    return true;
}

std::wstring IntToWide(int n)
{
    return std::to_wstring(n);
}

int WideStrFormat(wchar_t* buffer, size_t count, const wchar_t* format, ...)
{
    if (buffer == nullptr || count == 0) {
        return -1;
    }
    // Emptied first, so a null format leaves an empty string.
    buffer[0] = L'\0';
    if (format == nullptr) {
        return -1;
    }
    va_list args;
    va_start(args, format);
    int n = std::vswprintf(buffer, count, format, args);
    va_end(args);
    // The last element is terminated after formatting; the return is vswprintf's, negative when
    // the text did not fit.
    buffer[count - 1] = L'\0';
    return n;
}

const wchar_t* FindSubstringLimited(const wchar_t* text, const wchar_t* pattern)
{
    if (text == nullptr || pattern == nullptr) {
        return nullptr;
    }
    // Either string longer than 260 characters gives null, as does no match.
    if (std::wcslen(text) > 260 || std::wcslen(pattern) > 260) {
        return nullptr;
    }
    return std::wcsstr(text, pattern);
}

// --- Time and numbers -------------------------------------------------------

std::wstring FormatDuration(uint32_t s)
{
    // Days, hours, minutes and seconds, with zero parts left out. 90061 gives 1 day, 1 hour, 1
    // minute, 1 second, and 0 gives an empty string.
    const uint32_t parts[4] = {s / 86400, (s / 3600) % 24, (s % 3600) / 60, s % 60};
    const wchar_t* units[4] = {L"天", L"小时", L"分", L"秒"};
    std::wstring out;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] != 0) {
            out += std::to_wstring(parts[i]);
            out += units[i];
        }
    }
    return out;
}

namespace {
bool LocalTm(int64_t t, std::tm& tm)
{
    std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, &tm) != nullptr;
}
} // namespace

std::wstring FormatDateOrTime(int64_t time, bool bDate)
{
    std::tm tm{};
    // Uses local time; a time that localtime_r cannot convert gives an empty string.
    if (!LocalTm(time, tm)) {
        return std::wstring();
    }
    wchar_t buf[256];
    // wcsftime returns 0 when the text does not fit, which gives an empty string.
    size_t n = std::wcsftime(buf, 256, bDate ? L"%Y年%m月%d日" : L"%H小时%M分%S秒", &tm);
    return std::wstring(buf, n);
}

std::wstring FormatAscTime(int64_t time)
{
    std::tm tm{};
    if (!LocalTm(time, tm)) {
        return std::wstring();
    }
    char buf[64];
    if (asctime_r(&tm, buf) == nullptr) {
        return std::wstring();
    }
    std::string s(buf);
    // The asctime text ends with a newline, which is kept; each char is widened one to one.
    return std::wstring(s.begin(), s.end());
}

void SplitByHundreds(uint32_t n, uint32_t& a, uint32_t& b, uint32_t& c)
{
    // 123456 splits into a = 56, b = 34 and c = 12; JoinByHundreds puts them back when a and b are
    // below 100.
    a = n % 100;
    b = (n % 10000) / 100;
    c = n / 10000;
}

uint32_t JoinByHundreds(uint32_t a, uint32_t b, uint32_t c)
{
    return c * 10000 + b * 100 + a;
}

int RoundToInt(double d)
{
    // Halves round away from zero: 2.5 gives 3, and -2.5 gives -3.
    return static_cast<int>(std::round(d));
}

uint32_t NextPowerOfTwo(uint32_t n, uint32_t cap)
{
    // Zero gives zero.
    if (n == 0) {
        return 0;
    }
    uint64_t p = 0;
    for (;;) {
        // The cap is tested before each doubling: cap 4 with n = 5 gives 4. With cap 0 and n above
        // 0x80000000, the result is 0.
        if (cap != 0 && p >= cap) {
            return cap;
        }
        // Starts at 2, so n = 1 gives 2; n = 5 steps through 2, 4, 8 and gives 8.
        p = p == 0 ? 2 : p * 2;
        if (p >= n) {
            return static_cast<uint32_t>(p);
        }
        if (p > 0x80000000ull) {
            return 0; // no 32-bit power of two holds n
        }
    }
}

// --- Files and the process ----------------------------------------------------

std::string GetModuleDirA()
{
    char buf[4096];
    // readlink does not terminate the buffer, so the returned length builds the string; failure
    // gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) {
        return std::string();
    }
    std::string path(buf, static_cast<size_t>(n));
    // Kept with the trailing separator: "/opt/game/bin" gives "/opt/game/".
    size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::wstring GetModuleDirW()
{
    std::wstring w = Utf8ToWide(GetModuleDirA());
    return w; // Linux paths are case-sensitive: kept as they are
}

std::string WidePathToLocal(const std::wstring& path)
{
    std::string s = WideToUtf8String(path);
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        char d = c == '\\' ? '/' : c;
        // Backslashes become slashes and runs of separators collapse, so a\\b//c gives "a/b/c".
        if (d == '/' && !out.empty() && out.back() == '/') {
            continue; // "//" and "\\" are one separator
        }
        out.push_back(d);
    }
    return out;
}

bool FileExists(const std::wstring& path)
{
    struct stat st;
    // An empty path is false without calling stat.
    return !path.empty() && stat(WidePathToLocal(path).c_str(), &st) == 0;
}

bool CreateDirectoryTree(const std::wstring& path)
{
    std::string local = WidePathToLocal(path);
    // Trailing slashes are removed, but "/" itself stays.
    while (local.size() > 1 && local.back() == '/') {
        local.pop_back();
    }
    if (local.empty()) {
        return false;
    }
    for (int depth = 0; depth < 256; ++depth) {
        // An existing entry counts as done. A missing parent is created by recursion and mkdir is
        // tried again, up to 256 times.
        if (mkdir(local.c_str(), 0755) == 0 || errno == EEXIST) {
            break;
        }
        if (errno != ENOENT) {
            return false;
        }
        // A parent at the root, or no parent at all, ends in failure.
        size_t slash = local.find_last_of('/', local.size() - 2);
        if (slash == std::string::npos || slash == 0) {
            return false;
        }
        std::wstring parent = Utf8ToWide(local.substr(0, slash));
        if (!CreateDirectoryTree(parent)) {
            return false;
        }
    }
    struct stat st;
    // The result is whether the path exists afterwards.
    return stat(local.c_str(), &st) == 0;
}

namespace {
uint32_t ReadStatusKB(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    size_t keyLen = std::strlen(key);
    while (std::getline(f, line)) {
        // The first line that starts with the key gives the number after it (in kB, as
        // /proc/self/status prints); a missing key gives 0.
        if (line.compare(0, keyLen, key) == 0) {
            return static_cast<uint32_t>(std::strtoul(line.c_str() + keyLen, nullptr, 10));
        }
    }
    return 0;
}
} // namespace

uint32_t GetWorkingSetKB()
{
    return ReadStatusKB("VmRSS:");
}

uint32_t GetPeakWorkingSetKB()
{
    return ReadStatusKB("VmHWM:");
}

// --- Network ------------------------------------------------------------------

uint32_t ResolveHostAddress(const char* host)
{
    if (host == nullptr) {
        return 0;
    }
    addrinfo hints{};
    // IPv4 only; the first result's address is returned in network byte order, and 0 on failure.
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || res == nullptr) {
        return 0;
    }
    uint32_t addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(res);
    return addr;
}

std::string AddressToText(uint32_t addrNetOrder)
{
    in_addr a{};
    // Expects network byte order, as ResolveHostAddress returns it.
    a.s_addr = addrNetOrder;
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof(buf));
    return buf;
}

int GetAdapterAddress(uint64_t& address)
{
    // The first adapter (by name) that reports a non-zero hardware address.
    address = 0;
    DIR* dir = opendir("/sys/class/net");
    if (dir == nullptr) {
        return 1;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        // Hidden entries and the loopback interface are skipped. The names are sorted so that the
        // pick does not depend on directory order.
        if (e->d_name[0] != '.' && std::strcmp(e->d_name, "lo") != 0) {
            names.emplace_back(e->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::ifstream f("/sys/class/net/" + n + "/address");
        std::string text;
        if (!(f >> text)) {
            continue;
        }
        unsigned b[6];
        if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) {
            continue;
        }
        uint64_t v = 0;
        // The first byte ends up highest: "00:11:22:33:44:55" gives 0x001122334455. The function
        // returns 0 on success and 1 when no adapter qualifies.
        for (unsigned x : b) {
            v = (v << 8) | (x & 0xFF);
        }
        if (v != 0) {
            address = v;
            return 0;
        }
    }
    return 1;
}

// --- MD5 ------------------------------------------------------------------------

namespace {
inline uint32_t Rotl(uint32_t x, int c)
{
    // c must be 1 to 31; kShift keeps it between 4 and 23.
    return (x << c) | (x >> (32 - c));
}

// kK and kShift give each of the 64 steps its added constant and its rotation.
const uint32_t kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
} // namespace

void CMD5::Init()
{
    // Must run before Update, since Final leaves the context zeroed.
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count[0] = m_count[1] = 0;
    std::memset(m_block, 0, sizeof(m_block));
}

void CMD5::Transform(const uint8_t block[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Message words are read little-endian.
        m[i] = block[i * 4] | (block[i * 4 + 1] << 8) | (block[i * 4 + 2] << 16) |
               (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Four rounds of 16 steps; each round picks its mixing function and its order of message
        // words.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t tmp = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kK[i] + m[g], kShift[i]);
        a = tmp;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5::Update(const uint8_t* data, size_t length)
{
    if (data == nullptr || length == 0) {
        return;
    }
    // index is the number of bytes already buffered, modulo 64. The bit count is kept as one
    // 64-bit value split across m_count.
    size_t index = (m_count[0] >> 3) & 0x3F;
    uint64_t bits = (static_cast<uint64_t>(m_count[1]) << 32 | m_count[0]) + (static_cast<uint64_t>(length) << 3);
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);
    size_t partLen = 64 - index;
    size_t i = 0;
    // With 60 bytes buffered and length 10, 4 bytes complete the block and transform it. No whole
    // block follows, so the last 6 bytes are buffered at index 0.
    if (length >= partLen) {
        std::memcpy(&m_block[index], data, partLen);
        Transform(m_block);
        for (i = partLen; i + 63 < length; i += 64) {
            Transform(data + i);
        }
        index = 0;
    }
    std::memcpy(&m_block[index], data + i, length - i);
}

void CMD5::Final(uint8_t digest[16])
{
    uint8_t bits[8];
    // The length is captured before padding changes the count.
    for (int i = 0; i < 4; ++i) {
        bits[i] = static_cast<uint8_t>(m_count[0] >> (8 * i));
        bits[i + 4] = static_cast<uint8_t>(m_count[1] >> (8 * i));
    }
    size_t index = (m_count[0] >> 3) & 0x3F;
    // Pads to 56 modulo 64 before the 8-byte length: index 60 pads 60 bytes, reaching 120.
    size_t padLen = index < 56 ? 56 - index : 120 - index;
    static const uint8_t kPad[64] = {0x80};
    Update(kPad, padLen);
    Update(bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            digest[i * 4 + j] = static_cast<uint8_t>(m_state[i] >> (8 * j));
        }
    }
    // Wiped, so the context must be initialised again before reuse.
    std::memset(m_state, 0, sizeof(m_state));
    std::memset(m_count, 0, sizeof(m_count));
    std::memset(m_block, 0, sizeof(m_block));
}

void CMD5::Digest(int repeat, CMD5& ctx, size_t length, const uint8_t* data, uint8_t digest[16])
{
    ctx.Init();
    // Hashes repeat copies of the same data; 0 or less hashes empty input.
    for (int i = 0; i < repeat; ++i) {
        ctx.Update(data, length);
    }
    ctx.Final(digest);
}

void CMD5::RawDigest(CMD5& ctx, const uint8_t* data, size_t outSize, int repeat, uint8_t* out, size_t length)
{
    // Nothing is written when out holds fewer than 16 bytes.
    if (data == nullptr || out == nullptr || outSize < 16) {
        return;
    }
    Digest(repeat, ctx, length, data, out);
}

void CMD5::HexDigestA(CMD5& ctx, size_t length, char out[32], const uint8_t* data)
{
    if (data == nullptr || out == nullptr) {
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    uint8_t d[16];
    Digest(1, ctx, length, data, d);
    // Writes 32 lowercase hex characters, two per byte with the high nibble first, and no
    // terminator.
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = kHex[d[i] >> 4];
        out[2 * i + 1] = kHex[d[i] & 0xF];
    }
}

void CMD5::HexDigestW(CMD5& ctx, size_t length, wchar_t out[32], const uint8_t* data)
{
    if (data == nullptr || out == nullptr) {
        return;
    }
    char narrow[32];
    HexDigestA(ctx, length, narrow, data);
    // Each hex character is widened to a wchar_t, again with no terminator.
    for (int i = 0; i < 32; ++i) {
        out[i] = static_cast<wchar_t>(narrow[i]);
    }
}
