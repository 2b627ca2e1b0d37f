/*
 * Feeds font files to the opened library and takes the resulting PostScript apart for comparison.
 * Put writes the bytes on the host, Download passes the platform path to DownloadFont and reads
 * SYS:out.ps back, and Run lets host tools work on that same file. SplitType1 uses Decrypt twice,
 * for the encrypted section and then for the charstrings inside it. The tests share out.ps and two
 * globals, DownloaderBase and dl_Base, which are valid between SetUp and TearDown.
 */
#include "helpers.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "plat/stubs/downloader.h"

struct Library *DownloaderBase;

namespace dl_test {

// The sysroot is set up first because the libraries are opened from it. base_ is separate from the
// library's own base: just db_QvShellBase is filled here, and the other fields stay zero.
void Downloader::SetUp() {
    SysrootFixture::SetUp();
    DownloaderBase = OpenLibrary(DOWNLOADER_NAME, DOWNLOADER_VERSION);
    ASSERT_NE(DownloaderBase, nullptr);
    base_.db_QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    ASSERT_NE(base_.db_QvShellBase, nullptr);
    dl_Base = &base_;
}

// Also runs when an assertion in SetUp failed, so either library may still be null. Both are
// closed while the sysroot still exists.
void Downloader::TearDown() {
    if (base_.db_QvShellBase) CloseLibrary(&base_.db_QvShellBase->qb_Library);
    base_.db_QvShellBase = nullptr;
    dl_Base = nullptr;
    if (DownloaderBase) CloseLibrary(DownloaderBase);
    DownloaderBase = nullptr;
    SysrootFixture::TearDown();
}

std::string Downloader::Put(const std::string &name, const std::string &bytes) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before its path is handed out. Binary mode keeps CR and LF as given.
    std::ofstream(Host(name), std::ios::binary) << bytes;
    return "SYS:" + name;
}

std::string Downloader::Put(const std::string &name, const Bytes &bytes) {
    return Put(name, std::string(bytes.begin(), bytes.end()));
}

LONG Downloader::Download(const std::string &path, std::string *out) {
    BPTR fh = Open("SYS:out.ps", MODE_NEWFILE);
    EXPECT_NE(fh, BPTR(0));
    if (!fh) return -1;
    LONG r = DownloadFont(fh, path.c_str());
    // Closed before the host file is read, so that the file is complete by then. If the open
    // failed, the return of -1 above leaves *out unchanged.
    Close(fh);
    *out = ReadFile(Host("out.ps"));
    return r;
}

std::string Downloader::Run(const std::string &command) {
    std::string text;
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return text;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    // The output is read to its end first, so the command cannot block on a full pipe. Error
    // output is not captured unless the command redirects it.
    int status = pclose(p);
    EXPECT_EQ(status, 0) << command << " (the tools come from scripts/bootstrap: t1utils, ghostscript)";
    return text;
}

std::string ReadFile(const std::string &hostPath) {
    // A file that cannot be opened gives an empty string and no failure; callers that depend on
    // the contents check for that.
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Hex(const std::string &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string h;
    // As unsigned char, a byte from 0x80 up stays positive and both halves index the digits
    // correctly: 0xA5 gives "a5".
    for (unsigned char c : bytes) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// The high byte of the key masks a byte, and the next key is computed from the cipher byte, modulo
// 65536. With key 55665 (0xD971) the cipher byte A1 gives A1 xor D9 = 78, an "x". The unsigned
// constants matter: the product can exceed the range of int. The four lead bytes stay in the
// result.
Bytes Decrypt(const Bytes &cipher, uint16_t key) {
    Bytes plain;
    for (uint8_t c : cipher) {
        plain.push_back(uint8_t(c ^ (key >> 8)));
        key = uint16_t((c + key) * 52845u + 22719u);
    }
    return plain;
}

// An early return leaves ok false and keeps the parts found so far.
Type1Parts SplitType1(const std::string &program) {
    Type1Parts t;
    const std::string start = "currentfile eexec\n";
    size_t a = program.find(start);
    if (a == std::string::npos) return t;
    a += start.size();
    t.plain = program.substr(0, a);
    size_t b = a;
    while (b < program.size() && (std::isxdigit(static_cast<unsigned char>(program[b])) || program[b] == '\n')) {
        // Zeros are hex digits too, so the scan would run on into the trailer without this test.
        // The line feed before the first row of zeros becomes the start of the trailer.
        if (program.compare(b, 65, "\n" + std::string(64, '0')) == 0) break;   // the zeros of the trailer
        ++b;
    }
    t.hexPart = program.substr(a, b - a);
    t.trailer = program.substr(b);
    Bytes cipher;
    std::string digits;
    for (char c : t.hexPart)
        if (c != '\n') digits += c;
    if (digits.size() % 2) return t;
    for (size_t i = 0; i < digits.size(); i += 2) cipher.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    Bytes plain = Decrypt(cipher, 55665);
    t.decrypted.assign(plain.begin(), plain.end());
    // "/name L RD " L bytes " ND\n"
    size_t pos = t.decrypted.find("/CharStrings ");
    if (pos != std::string::npos) pos = t.decrypted.find("dict dup begin\n", pos);
    while (pos != std::string::npos) {
        size_t slash = t.decrypted.find('/', pos);
        size_t rd = t.decrypted.find(" RD ", slash == std::string::npos ? pos : slash);
        if (slash == std::string::npos || rd == std::string::npos) break;
        // Looks backwards from " RD " for the length: in "/A 20 RD " this finds the space before
        // 20, and the name lies between the slash and that space.
        size_t sp = t.decrypted.rfind(' ', rd - 1);
        std::string name = t.decrypted.substr(slash + 1, sp - slash - 1);
        long len = std::stol(t.decrypted.substr(sp + 1, rd - sp - 1));
        size_t data = rd + 4;
        // The charstring is cut out by its length, not by searching, because its encrypted bytes
        // can hold any character, a slash included. It must have room for the four lead bytes.
        if (len < 4 || data + size_t(len) > t.decrypted.size()) return t;
        Bytes cs(t.decrypted.begin() + long(data), t.decrypted.begin() + long(data) + len);
        Bytes p = Decrypt(cs, 4330);
        if (std::string(p.begin(), p.begin() + 4) != "xxxx") return t;
        t.charStrings.emplace_back(name, Bytes(p.begin() + 4, p.end()));
        pos = data + size_t(len);
        if (t.decrypted.compare(pos, 4, " ND\n") != 0) return t;
        pos += 4;
        // Stops at the end of the dictionary, before the search can pick up the slash of /FontName
        // in the closing lines.
        if (t.decrypted.compare(pos, 4, "end\n") == 0) break;
    }
    t.ok = true;
    return t;
}

} // namespace dl_test
