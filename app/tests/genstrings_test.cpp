// The generator of the built-in texts refuses a file with a fault, says where, and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <fcntl.h>

// Runs the string-table generator as a child process on a source file in a scratch directory, then
// judges it by exit status, stderr and the two files it writes. One test feeds it a good source
// and looks for array sizes and an escaped character in the output. The other makes one change to
// that source per case and expects a refusal that names the fault and leaves no output. Both go
// through the fixture's Generate, and each test gets a directory of its own.
extern char **environ;

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the child could not be started or was ended by a signal, so such a run
// matches neither the 0 nor the 1 the tests expect.
struct Outcome {
    int status = -1;
    std::string errors;
};

class GenStrings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "genstrings-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own writable buffer, and dir_ is taken only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome Generate(const std::string &source) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the child starts.
        std::ofstream(dir_ / "strings.txt", std::ios::binary) << source;
        std::vector<std::string> args = {PYTHON3, GENSTRINGS, (dir_ / "strings.txt").string(), Cpp(), Header()};
        std::vector<char *> argv;
        // The pointers refer into the strings of args, so args must be complete here and stay
        // unchanged until the spawn; a null pointer ends the list.
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string err = (dir_ / "stderr").string();
        // Descriptor 2 of the child goes to a file, not a pipe, so the parent can wait first and
        // read later without the child blocking on a full pipe.
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        Outcome r;
        pid_t pid;
        if (posix_spawn(&pid, PYTHON3, &actions, nullptr, argv.data(), environ) == 0) {
            int st = 0;
            waitpid(pid, &st, 0);
            r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::stringstream s;
        // An empty stderr file sets the fail bit of the stringstream, but str() still gives the
        // empty string.
        s << std::ifstream(err).rdbuf();
        r.errors = s.str();
        return r;
    }
    std::string Cpp() const { return (dir_ / "out.cpp").string(); }
    std::string Header() const { return (dir_ / "out.h").string(); }

    fs::path dir_;
};

// The smallest good file: four catalogs, a keyed table, an array. Cases replace one of its lines or add one.
const std::string kGood = "catalog 1 Main.catalog 3\n"
                          "    0 \"OK\"\n"
                          "    1 \"Cancel\"\n"
                          "    2 \"OK\"\n"            // numbered by the catalogs: the same text may recur
                          "catalog 2 General.catalog 1\n"
                          "catalog 3 Ackn.catalog 1\n"
                          "catalog 4 GCS.catalog 1\n"
                          "table Buttons\n"
                          "    section BT\n"
                          "    id 0 \"OK\"\n"
                          "    fixed \"1.5\"\n"
                          "    fixed\t\"caf\xc3\xa9\"\n"      // UTF-8 in the file, ISO-8859-1 in the program
                          "    locale YESSTR \"Yes\"\n"
                          "array Names 3\n"
                          "    1 null\n"
                          "    2 id 1\n";

// Changes the first match only. If the text is not found, the calling test fails and gets the good
// source back unchanged.
std::string replaced(const std::string &from, const std::string &to) {
    std::string s = kGood;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST_F(GenStrings, GoodFileGivesTheTables) {
    Outcome r = Generate(kGood);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::stringstream h;
    h << std::ifstream(Header()).rdbuf();
    // Six entries: the section key, four texts and the null that ends the table. Names has the 3
    // from its declaration, though index 0 is not listed.
    EXPECT_NE(h.str().find("extern STRPTR Buttons[6];"), std::string::npos) << h.str();
    EXPECT_NE(h.str().find("extern STRPTR Names[3];"), std::string::npos) << h.str();
    std::stringstream c;
    c << std::ifstream(Cpp()).rdbuf();
    // The two UTF-8 bytes C3 A9 become the one byte E9, written as octal 351.
    EXPECT_NE(c.str().find("\"caf\\351\""), std::string::npos);
}

TEST_F(GenStrings, RefusesFaults) {
    struct Case {
        const char *what;
        std::string source;
        const char *message;
    } cases[] = {
        {"an id given two texts", replaced("    1 \"Cancel\"\n", "    1 \"Cancel\"\n    1 \"Abort\"\n"),
         "strings.txt:4: id 1 of catalog 1 is given two different texts"},
        {"a table's text differs from its id's", replaced("id 0 \"OK\"", "id 0 \"Okay\""),
         "strings.txt:10: id 0 of catalog 1 is given two different texts"},
        {"a table names an id without a text", replaced("2 id 1", "2 id 5"), "id 5 of catalog 1 has no text"},
        {"an id of an empty catalog", replaced("2 id 1", "2 id 3:0"), "id 0 of catalog 3 has no text"},
        {"a key not upper case", replaced("section BT", "section Bt"), "section key \"Bt\" is not upper case"},
        {"a new id for a text that has one", replaced("    2 \"OK\"\n", "    2 \"OK\"\n    3 \"Cancel\"\n"),
         "the text of new id 3 already has id 1"},
        {"a character beyond ISO-8859-1", replaced("\"Cancel\"", "\"Cancel \xe2\x82\xac\""), "is not in ISO-8859-1"},
        {"null in a keyed table", replaced("fixed \"1.5\"", "null"), "null would end the keyed table"},
        {"an unknown locale string", replaced("YESSTR", "MAYBESTR"), "\"MAYBESTR\" is not a string of the locale"},
        {"a missing catalog", replaced("catalog 4 GCS.catalog 1\n", ""), "catalog 4 is missing"},
        {"an index past the array", replaced("2 id 1", "3 id 1"), "index 3 is past the end of Names"},
        {"an unclosed text", replaced("\"Cancel\"", "\"Cancel"), "no closing quote"},
        {"an entry before the first section", replaced("    section BT\n", ""), "before the first section"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one directory, so the outputs are removed first and the checks below
        // speak of this run alone.
        fs::remove(Cpp());
        fs::remove(Header());
        Outcome r = Generate(c.source);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_FALSE(fs::exists(Cpp()));
        EXPECT_FALSE(fs::exists(Header()));
    }
}

} // namespace
