// Every layout, imageset, scheme, look-and-feel and font file under assets/ against the toolkit's
// schemas, the way the toolkit checks its own data: the toolkit itself accepts many invalid files by
// falling back, so a file it loads can still be wrong.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Validates files against one schema; every fault is kept as "file:line: message".
class CSchemaChecker {
public:
    // Parses the schema once. If the file cannot be read or parsed, m_schema stays null and Loaded
    // reports false, so check Loaded before calling Check.
    explicit CSchemaChecker(const std::string& schemaFile) {
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schemaFile.c_str());
        if (parser) {
            m_schema = xmlSchemaParse(parser);
            xmlSchemaFreeParserCtxt(parser);
        }
    }
    ~CSchemaChecker() {
        if (m_schema)
            xmlSchemaFree(m_schema);
    }
    // Copying is deleted because each instance frees its schema in its destructor, and a copy
    // would free it a second time.
    CSchemaChecker(const CSchemaChecker&) = delete;
    CSchemaChecker& operator=(const CSchemaChecker&) = delete;

    bool Loaded() const { return m_schema != nullptr; }

    // The faults of one file; empty when it is valid.
    std::vector<std::string> Check(const std::string& file) {
        // Parser and validator messages both land in faults: OnError gets its address as user
        // data.
        std::vector<std::string> faults;
        xmlSchemaValidCtxtPtr ctxt = xmlSchemaNewValidCtxt(m_schema);
        if (!ctxt)
            return {file + ": cannot make a validation context"};
        xmlSchemaSetValidStructuredErrors(ctxt, &CSchemaChecker::OnError, &faults);
        // Parse errors (not well-formed XML) come through the same handler.
        xmlParserCtxtPtr parser = xmlNewParserCtxt();
        xmlDocPtr doc = nullptr;
        if (parser) {
            // The parser's handler is process-wide, so it is set only around the read and cleared
            // right after. Left in place, it would send later libxml2 errors to this local vector
            // after it is gone.
            xmlSetStructuredErrorFunc(&faults, &CSchemaChecker::OnError);
            // XML_PARSE_NONET stops the parser from fetching anything over the network while it
            // reads the file.
            doc = xmlCtxtReadFile(parser, file.c_str(), nullptr, XML_PARSE_NONET);
            xmlSetStructuredErrorFunc(nullptr, nullptr);
            xmlFreeParserCtxt(parser);
        }
        if (!doc) {
            // A document that failed to load with no message recorded still yields a fault, so a
            // failed read cannot pass as valid.
            if (faults.empty())
                faults.push_back(file + ": not well-formed XML");
        } else {
            const int rc = xmlSchemaValidateDoc(ctxt, doc);
            // A nonzero validation result with no message recorded still yields a fault that
            // carries the result code.
            if (rc != 0 && faults.empty())
                faults.push_back(file + ": invalid (code " + std::to_string(rc) + ")");
            xmlFreeDoc(doc);
        }
        xmlSchemaFreeValidCtxt(ctxt);
        return faults;
    }

private:
    // Formats each error as "file:line: message", trimming trailing newlines and spaces from the
    // message. A missing file name prints as "?" so the line is still shown.
    static void OnError(void* user, xmlErrorPtr error) {
        if (!error || !user)
            return;
        std::string message = error->message ? error->message : "error";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        std::string where = error->file ? error->file : "?";
        where += ":" + std::to_string(error->line);
        static_cast<std::vector<std::string>*>(user)->push_back(where + ": " + message);
    }

    xmlSchemaPtr m_schema = nullptr;
};

// The environment variable wins when it is set and non-empty; otherwise the path comes from the
// OMBREL_CEGUI_SCHEMAS macro fixed at build time.
std::string SchemaDir() {
    const char* dir = std::getenv("OMBREL_CEGUI_SCHEMAS");
    return dir && *dir ? dir : OMBREL_CEGUI_SCHEMAS;
}

// The environment variable wins when it is set and non-empty; otherwise the path comes from the
// OMBREL_TEST_ASSETS macro.
std::string AssetsDir() {
    const char* dir = std::getenv("OMBREL_ASSETS");
    return dir && *dir ? dir : OMBREL_TEST_ASSETS;
}

// Every data file kind the toolkit loads, with the schema it checks that kind against.
struct Kind {
    const char* extension;
    const char* schema;
};
// Each extension, dot included, must match a file's extension exactly, and each schema name is
// looked up inside SchemaDir.
const std::vector<Kind> kKinds{{".layout", "GUILayout.xsd"},
                               {".imageset", "Imageset.xsd"},
                               {".scheme", "GUIScheme.xsd"},
                               {".looknfeel", "Falagard.xsd"},
                               {".font", "Font.xsd"}};

// Walks root recursively and keeps regular files whose extension matches exactly. Sorting makes
// faults appear in the same order on every run. recursive_directory_iterator throws if root cannot
// be opened.
std::vector<std::string> FilesWithExtension(const std::string& root, const std::string& extension) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DataSchema, EveryDataFileUnderAssetsIsValid) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.extension);
        // A new checker per kind, since each kind is checked against its own schema.
        CSchemaChecker checker(SchemaDir() + "/" + kind.schema);
        // ASSERT ends the whole test here, so one unreadable schema also skips the kinds after it.
        ASSERT_TRUE(checker.Loaded()) << "cannot read the schema " << SchemaDir() << "/" << kind.schema;
        const auto files = FilesWithExtension(AssetsDir(), kind.extension);
        // An empty list fails the test, so a wrong assets path cannot pass by checking nothing.
        EXPECT_FALSE(files.empty()) << "no " << kind.extension << " file under " << AssetsDir();
        // Every fault of every file is reported, so one run lists all bad files instead of
        // stopping at the first.
        for (const std::string& file : files)
            for (const std::string& fault : checker.Check(file))
                ADD_FAILURE() << fault;
    }
}

// The checker names the file and the line of each fault, for the faults our files had.
TEST(DataSchema, FaultsAreReportedWithFileAndLine) {
    struct Case {
        const char* name;
        const char* schema;
        const char* text;
        int line;          // of the first fault; 0: valid
        const char* word;  // in the first fault's message
    };
    const std::vector<Case> kCases{
        {"user string after the children", "GUILayout.xsd",
         "<?xml version=\"1.0\"?>\n<GUILayout version=\"4\">\n<Window type=\"DefaultWindow\" name=\"A\">\n"
         "<Property name=\"Area\" value=\"{{0,0},{0,0},{1,0},{1,0}}\"/>\n"
         "<Window type=\"DefaultWindow\" name=\"B\"/>\n<UserString name=\"K\" value=\"1\"/>\n"
         "</Window>\n</GUILayout>\n",
         0, ""},
        {"user string before the children", "GUILayout.xsd",
         "<?xml version=\"1.0\"?>\n<GUILayout version=\"4\">\n<Window type=\"DefaultWindow\" name=\"A\">\n"
         "<UserString name=\"K\" value=\"1\"/>\n<Window type=\"DefaultWindow\" name=\"B\"/>\n"
         "</Window>\n</GUILayout>\n",
         5, "Window"},
        {"font auto-scaling off", "Font.xsd",
         "<?xml version=\"1.0\"?>\n<Font version=\"3\" name=\"F\" filename=\"f.ttf\" type=\"FreeType\" "
         "size=\"10\" autoScaled=\"false\"/>\n",
         0, ""},
        {"font auto-scaling by an unknown word", "Font.xsd",
         "<?xml version=\"1.0\"?>\n<!-- a font -->\n<Font version=\"3\" name=\"F\" filename=\"f.ttf\" "
         "type=\"FreeType\" size=\"10\" autoScaled=\"disabled\"/>\n",
         3, "autoScaled"},
        {"not well-formed", "Imageset.xsd", "<?xml version=\"1.0\"?>\n<Imageset name=\"I\">\n<Image\n", 4, ""},
    };
    // The process id in the directory name keeps parallel runs of this test from sharing the probe
    // file.
    const fs::path dir = fs::temp_directory_path() / ("ombrel-schema-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / "probe.xml").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Check reads it.
        std::ofstream(file) << c.text;
        CSchemaChecker checker(SchemaDir() + "/" + c.schema);
        ASSERT_TRUE(checker.Loaded());
        const auto faults = checker.Check(file);
        if (c.line == 0) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
            continue;
        }
        ASSERT_FALSE(faults.empty());
        // rfind starting at 0 can only match at position 0, so this checks that the first fault
        // begins with "file:line: ".
        EXPECT_EQ(faults[0].rfind(file + ":" + std::to_string(c.line) + ": ", 0), 0u) << faults[0];
        // An empty word always matches, so the not-well-formed case checks only the file and line.
        EXPECT_NE(faults[0].find(c.word), std::string::npos) << faults[0];
    }
    fs::remove_all(dir);
}

}  // namespace
