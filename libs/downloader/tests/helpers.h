// The downloader tests' fixture: the library opened from PROGDIR:Libs, the converter's own functions on the
// shell, files in SYS:, the host tools (t1utils, ghostscript) and a reader of the encrypted part of a font.
#pragma once

#include <string>
#include <vector>

#include "downloader.h"
#include "ownfont_writer.h"
#include "testkit/fixture.h"

namespace dl_test {

class Downloader : public rt_test::SysrootFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in SYS: with exactly these bytes; answers its platform path.
    std::string Put(const std::string &name, const std::string &bytes);
    std::string Put(const std::string &name, const Bytes &bytes);
    std::string Host(const std::string &name) const { return SysDir() + "/" + name; }
    // DownloadFont through the library into SYS:out.ps; the bytes written land in *out.
    LONG Download(const std::string &path, std::string *out);
    // Runs a shell command; its standard output, or fails the test when it does not end with 0.
    std::string Run(const std::string &command);

    struct DownloaderBase base_{};   // the converter's functions called directly use this base
};

std::string ReadFile(const std::string &hostPath);
std::string Hex(const std::string &bytes);

// The parts of a Type 1 program written by the converter: the plain header, the decrypted eexec section
// and every charstring decrypted, by name, in the order written.
struct Type1Parts {
    std::string plain;       // up to and including "currentfile eexec\n"
    std::string hexPart;     // the hex digits with their line feeds
    std::string decrypted;   // the eexec section, the four leading bytes included
    std::string trailer;     // after the hex digits
    std::vector<std::pair<std::string, Bytes>> charStrings;   // plain charstrings without their 4 bytes
    bool ok = false;
};
Type1Parts SplitType1(const std::string &program);
Bytes Decrypt(const Bytes &cipher, uint16_t key);

} // namespace dl_test
