// Scripts run over Lua 5.1 and call their host back through the ILuaScript operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Mgr/ILuaScript.h"
#include "brunnet/Brunnet.h"
#include "dunmere/FileSystem.h"
#include "skelmor/LuaScriptModule.h"

namespace {

// Records every call as "Name(arg,arg,...)".
class CRecordingHost : public ILuaScript {
public:
    // Each entry is one operation's name with the arguments the host received, wide texts already
    // converted from GBK.
    std::vector<std::wstring> calls;
    CLuaScriptModule* nested = nullptr;  // run this text from inside BeginScriptScene
    std::string nestedText;

    void Add(const std::wstring& call) { calls.push_back(call); }
    // Integers of every width print the same way, so a uint8_t shows as a number rather than a
    // character.
    static std::wstring N(long long v) { return std::to_wstring(v); }

    void StartGuide(uint8_t key, uint8_t step, std::wstring frame, int32_t l, int32_t t, int32_t w, int32_t h,
                    std::wstring tip, uint8_t kind, int32_t item, int32_t particle, std::wstring target) override {
        Add(L"StartGuide(" + N(key) + L"," + N(step) + L"," + frame + L"," + N(l) + L"," + N(t) + L"," + N(w) + L"," +
            N(h) + L"," + tip + L"," + N(kind) + L"," + N(item) + L"," + N(particle) + L"," + target + L")");
    }
    // Runs nestedText on the nested module while the outer script's call is still in progress; the
    // re-entry test relies on this.
    void BeginScriptScene() override {
        Add(L"BeginScriptScene()");
        if (nested)
            nested->ExecuteString(nestedText);
    }
    void NotifyGameScript() override {
        Add(L"NotifyGameScript()");
        // The throw passes through CallHost, which turns it into a Lua error in the calling
        // script.
        if (throwOnNotify)
            throw std::runtime_error("window toolkit refused");
    }
    bool throwOnNotify = false;
    void FocusMapCell(uint16_t s, int32_t x, int32_t y, uint32_t due) override {
        Add(L"FocusMapCell(" + N(s) + L"," + N(x) + L"," + N(y) + L"," + N(due) + L")");
    }
    void StartScreenFade(int32_t a, int32_t b, int32_t c, uint32_t d) override {
        Add(L"StartScreenFade(" + N(a) + L"," + N(b) + L"," + N(c) + L"," + N(d) + L")");
    }
    void StartScreenBars(int32_t, int32_t, int32_t, uint32_t) override { Add(L"StartScreenBars"); }
    void StartScreenEffect(uint32_t, int32_t, int32_t, int32_t) override { Add(L"StartScreenEffect"); }
    void AddScriptPicture(uint16_t, uint16_t, std::wstring back, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                          uint16_t, std::wstring pic, uint8_t, int32_t, uint16_t, int32_t, int32_t, int32_t, int32_t,
                          uint32_t start) override {
        // Only the two texts and the last argument are recorded, which is enough to see that all
        // eighteen arguments arrive in their places.
        Add(L"AddScriptPicture(" + back + L"," + pic + L"," + N(start) + L")");
    }
    void ShowScriptText(uint16_t, uint16_t, std::wstring, uint16_t, uint16_t, std::wstring text, std::wstring,
                        int16_t dwell, uint8_t, uint8_t, std::wstring speaker, int32_t colour, std::wstring, int32_t,
                        int32_t, std::wstring, uint32_t due) override {
        // The text at position 6, dwell at 8, speaker at 11, colour at 12 and due at 17 show that
        // the middle arguments are not shifted.
        Add(L"ShowScriptText(" + text + L"," + N(dwell) + L"," + speaker + L"," + N(colour) + L"," + N(due) + L")");
    }
    void SetScreenTexture(uint16_t, uint16_t, uintptr_t) override { Add(L"SetScreenTexture"); }
    void AddScriptItem(int32_t, uint16_t, int32_t, int32_t, uint8_t, uint32_t) override { Add(L"AddScriptItem"); }
    void AddTimedEvent(uint16_t, uint32_t) override { Add(L"AddTimedEvent"); }
    void AddTimedRecord(uint16_t, int32_t, int32_t, uint8_t, int16_t, uint8_t, uint32_t) override {
        Add(L"AddTimedRecord");
    }
    void ShowFormatText(uint16_t actor, const char* text, uint32_t due) override {
        // The text arrives as unconverted GBK bytes, because S passes Lua's string through, so the
        // recorder converts it itself.
        Add(L"ShowFormatText(" + N(actor) + L"," + skelmor::GbkToWide(text) + L"," + N(due) + L")");
    }
    void AddTimedRecord2(uint16_t, int32_t, uint8_t, int32_t, int32_t, uint32_t) override { Add(L"AddTimedRecord2"); }
    void AddTimedRecord3(int16_t, uint16_t, uint32_t) override { Add(L"AddTimedRecord3"); }
    void AddUnitRecord(int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint32_t) override { Add(L"AddUnitRecord"); }
    void AddTimedRecord4(int32_t, int32_t, uint8_t, uint32_t) override { Add(L"AddTimedRecord4"); }
    void CreateScriptSceneObj(int32_t, int32_t, int32_t, int32_t, uint32_t) override { Add(L"CreateScriptSceneObj"); }
    void ShowFormatText2(const char*, uint32_t) override { Add(L"ShowFormatText2"); }
    void SortScriptLists() override { Add(L"SortScriptLists()"); }
    // Recorded like any other call. Run sends its errors here, so the failure test looks for this
    // as the last call.
    void SetScriptError(std::wstring text) override { Add(L"SetScriptError(" + text + L")"); }
    void AddByteKeyedEvent(uint8_t key, uint32_t due) override {
        Add(L"AddByteKeyedEvent(" + N(key) + L"," + N(due) + L")");
    }
};

// Each test gets a fresh module that calls its own recording host and already has its bindings.
class LuaScriptModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log starts empty, so LogContains sees only lines from this test.
        brunnet::SetLogFile("");
        brunnet::ClearLog();
        m_module = CLuaScriptModule::Create(&m_host);
        ASSERT_NE(nullptr, m_module);
        m_module->CreateBindings();
    }
    void TearDown() override {
        m_module->DestroyBindings();
        CLuaScriptModule::Destroy(m_module);
    }
    CRecordingHost m_host;
    CLuaScriptModule* m_module = nullptr;
};

TEST_F(LuaScriptModuleTest, ScriptCallsTheHostWithArgumentsInOrder) {
    // "\304\343\272\303" is 你好 in GBK, the code page of the scripts.
    const std::string script =
        "BeginScriptScene()\n"
        "StartScreenFade(1000, 2000, 1000, 0)\n"
        "FocusMapCell(8, -1, 30, 500)\n"
        "ShowFormatText(7, '\304\343\272\303 /s', 1200)\n"
        "ShowScriptText(800, 600, 'pic/back.jpg', 40, 480, 'line', 'Font', 300, 1, 0, 'Speaker', -1, '', 0, 0, "
        "'', 3000)\n"
        "AddScriptPicture(800, 600, 'b.jpg', 200, 100, 1, 2, 3, 4, 'p.jpg', 1, 100, 10, 500, 1000, 500, 0, 4000)\n"
        "StartGuide(3, 1, 'PlayerItemFrame', 10, 20, 30, 40, 'tip', 3, 1001, 0, 'PlayerItemFrame/Button')\n"
        "AddByteKeyedEvent(260, 10)\n"
        "SortScriptLists()\n";
    // The last error is printed when the run fails.
    ASSERT_EQ(LUA_RESULT_OK, m_module->ExecuteString(script)) << m_module->GetLastError();
    const std::vector<std::wstring> expected = {
        L"BeginScriptScene()",
        L"StartScreenFade(1000,2000,1000,0)",
        L"FocusMapCell(8,-1,30,500)",
        L"ShowFormatText(7,你好 /s,1200)",
        L"ShowScriptText(line,300,Speaker,-1,3000)",
        L"AddScriptPicture(b.jpg,p.jpg,4000)",
        L"StartGuide(3,1,PlayerItemFrame,10,20,30,40,tip,3,1001,0,PlayerItemFrame/Button)",
        L"AddByteKeyedEvent(4,10)",  // a byte argument keeps its low 8 bits
        L"SortScriptLists()",
    };
    // The byte argument 260 arrives as 4, and -1 stays -1 for an int32 parameter.
    EXPECT_EQ(expected, m_host.calls);
}

TEST_F(LuaScriptModuleTest, FailingScriptsAreReportedAndTheModuleStaysUsable) {
    struct Case {
        const char* name;
        const char* script;
        const char* errorPart;
    };
    // Every case must fail, name its cause in the last error, log "Lua error:" and end with a
    // SetScriptError call. Running them all on one module also shows that the module keeps working
    // after each failure. With io and os never opened they are nil globals, so indexing them names
    // 'io' or 'os'. The endless loop is stopped by the budget hook.
    const std::vector<Case> kCases = {
        {"syntax error", "BeginScriptScene(", "'<eof>'"},
        {"runtime error", "error('broken scene')", "broken scene"},
        {"wrong argument type", "StartScreenFade('soon', 1, 1, 0)", "bad argument #1"},
        {"missing argument", "FocusMapCell(8, 1)", "bad argument #3"},
        {"no file access", "io.open('/etc/passwd')", "io"},
        {"no process access", "os.execute('true')", "os"},
        {"no loading of other code", "dofile('x.lua')", "dofile"},
        {"endless loop", "while true do end", "ran too long"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The calls are cleared for each case, so calls.back() is that case's own report.
        m_host.calls.clear();
        brunnet::ClearLog();
        EXPECT_EQ(LUA_RESULT_ERROR, m_module->ExecuteString(c.script));
        EXPECT_NE(std::string::npos, m_module->GetLastError().find(c.errorPart)) << m_module->GetLastError();
        EXPECT_TRUE(brunnet::LogContains("Lua error:"));
        ASSERT_FALSE(m_host.calls.empty());
        // rfind at position 0 works as a prefix test.
        EXPECT_EQ(0u, m_host.calls.back().rfind(L"SetScriptError(", 0)) << "the host is told";
    }
    m_host.throwOnNotify = true;
    // SortScriptLists never runs, because the exception ends the script at NotifyGameScript.
    EXPECT_EQ(LUA_RESULT_ERROR, m_module->ExecuteString("NotifyGameScript() SortScriptLists()"));
    EXPECT_NE(std::string::npos, m_module->GetLastError().find("window toolkit refused"))
        << "a host exception ends the script as a Lua error";
    m_host.throwOnNotify = false;
    m_host.calls.clear();
    // After the exception the same module runs normally, and the host sees only the one call.
    EXPECT_EQ(LUA_RESULT_OK, m_module->ExecuteString("NotifyGameScript()"));
    EXPECT_EQ(std::vector<std::wstring>{L"NotifyGameScript()"}, m_host.calls);
}

TEST_F(LuaScriptModuleTest, ScriptsReenterTheHostWhichMayRunAnotherScript) {
    // A second module has its own Lua state, so the nested run keeps its own depth and budget.
    CLuaScriptModule* inner = CLuaScriptModule::Create(&m_host);
    inner->CreateBindings();
    m_host.nested = inner;
    m_host.nestedText = "AddByteKeyedEvent(1, 2)";
    ASSERT_EQ(LUA_RESULT_OK, m_module->ExecuteString("BeginScriptScene() SortScriptLists()"));
    // The inner call falls between the two outer ones, so the outer script waited for the nested
    // run to finish.
    EXPECT_EQ((std::vector<std::wstring>{L"BeginScriptScene()", L"AddByteKeyedEvent(1,2)", L"SortScriptLists()"}),
              m_host.calls);
    m_host.nested = nullptr;
    // Destroy deletes inner here because none of its runs is in progress.
    CLuaScriptModule::Destroy(inner);
}

TEST_F(LuaScriptModuleTest, FilesComeFromTheGameDirectoryOnly) {
    // A directory per process keeps concurrent test runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("skelmor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data/lua");
    std::ofstream(dir / "data/lua/Train_3_1.lua") << "StartScreenFade(1, 2, 3, 4)\n";
    // The game directory is restored at the end, so other tests see the previous one.
    const std::string previous = dunmere::GetGameDirectory();
    dunmere::SetGameDirectory(dir.string());
    // A name with doubled slashes is expected to open.
    EXPECT_EQ(LUA_RESULT_OK, m_module->ExecuteFile("data//lua//Train_3_1.lua"));
    EXPECT_EQ(std::vector<std::wstring>{L"StartScreenFade(1,2,3,4)"}, m_host.calls);
    // A name that climbs above the game directory is expected to fail, as are a missing file and a
    // null name.
    EXPECT_EQ(LUA_RESULT_ERROR, m_module->ExecuteFile("data//lua//../../../etc/passwd"));
    EXPECT_EQ(LUA_RESULT_ERROR, m_module->ExecuteFile("data//lua//Missing.lua"));
    EXPECT_EQ(LUA_RESULT_ERROR, m_module->ExecuteFile(nullptr));
    dunmere::SetGameDirectory(previous);
    std::filesystem::remove_all(dir);
}

// Without the fixture this module is made with no host, so the default host gets every call.
TEST(LuaScriptModuleHosts, HostlessModulesCallTheDefaultHostAndUnboundScriptsFail) {
    CRecordingHost host;
    CLuaScriptModule::SetDefaultHost(&host);
    CLuaScriptModule* module = CLuaScriptModule::Create();
    EXPECT_EQ(nullptr, module->GetHost());
    // Without bindings the global is nil. The failure still reaches the default host's
    // SetScriptError, because Run reports through CallTarget and not through a binding.
    EXPECT_EQ(LUA_RESULT_ERROR, module->ExecuteString("SortScriptLists()")) << "no bindings yet";
    module->CreateBindings();
    EXPECT_EQ(LUA_RESULT_OK, module->ExecuteString("SortScriptLists()"));
    module->DestroyBindings();
    EXPECT_FALSE(module->HasBindings());
    CLuaScriptModule::Destroy(module);
    CLuaScriptModule::SetDefaultHost(nullptr);
    // The first recorded call is the unbound run's error, whose text starts with "script:1:"
    // because of the "=script" chunk name.
    EXPECT_EQ((std::vector<std::wstring>{L"SetScriptError(" +
                                             skelmor::GbkToWide("script:1: attempt to call global "
                                                                "'SortScriptLists' (a nil value)") +
                                             L")",
                                         L"SortScriptLists()"}),
              host.calls);
    // Destroy accepts null and does nothing with it.
    CLuaScriptModule::Destroy(nullptr);
}

}  // namespace
