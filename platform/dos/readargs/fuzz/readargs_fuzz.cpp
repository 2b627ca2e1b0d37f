// libFuzzer target for ReadArgs: one run on an outside input, "template\narguments...". Aborts on a broken
// promise (source changed, a result that is not what its item kind says); sanitizers catch the rest.
#include "dos/readargs/readargs.h"
#include "plat/boot.h"
#include "plat/dos.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::atexit([] { rt_Shutdown(); });   // the layer's threads must end before static destructors run
    return rt_Boot(0, nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto *nl = static_cast<const uint8_t *>(std::memchr(data, '\n', size));
    const size_t tmplLen = nl ? static_cast<size_t>(nl - data) : size;
    const std::string tmpl(reinterpret_cast<const char *>(data), tmplLen);
    const size_t srcLen = nl ? size - tmplLen - 1 : 0;
    if (srcLen > 0x7FFFFFFF) return 0;

    std::vector<rt::readargs::Item> items;
    const bool valid = rt::readargs::parseTemplate(tmpl.c_str(), items);

    // Exactly sized heap blocks, so that any access past them shows.
    const size_t n = items.empty() ? 1 : items.size();
    std::unique_ptr<IPTR[]> array(new IPTR[n]());
    std::unique_ptr<char[]> source(new char[srcLen ? srcLen : 1]);
    if (srcLen) std::memcpy(source.get(), nl + 1, srcLen);

    auto *rda = static_cast<RDArgs *>(AllocDosObject(DOS_RDARGS, nullptr));
    if (!rda) return 0;
    rda->RDA_Source.CS_Buffer = source.get();
    rda->RDA_Source.CS_Length = static_cast<LONG>(srcLen);
    rda->RDA_Flags = RDAF_NOPROMPT;
    RDArgs *r = ReadArgs(tmpl.c_str(), array.get(), rda);
    check(srcLen == 0 || std::memcmp(source.get(), nl + 1, srcLen) == 0);
    if (r) {
        check(valid && r == rda);
        LONG touched = 0;   // reading every number is the check
        (void)touched;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto &it = items[i];
            const IPTR v = array[i];
            if (!v || it.sw || it.toggle) continue;
            if (it.multi) {
                for (auto *p = reinterpret_cast<IPTR *>(v); *p; ++p) {
                    if (it.number) touched += *reinterpret_cast<volatile LONG *>(*p);
                    else check(std::strlen(reinterpret_cast<char *>(*p)) <= srcLen);
                }
            } else if (it.number) {
                touched += *reinterpret_cast<volatile LONG *>(v);
            } else {
                check(std::strlen(reinterpret_cast<char *>(v)) <= srcLen);
            }
        }
    } else {
        for (size_t i = 0; i < n; ++i) check(array[i] == 0);   // a failure writes nothing
    }
    FreeArgs(rda);
    FreeDosObject(DOS_RDARGS, rda);

    const std::string src(source.get(), srcLen);
    LONG value = 0;
    StrToLong(src.c_str(), &value);
    FindArg(tmpl.c_str(), src.c_str());
    return 0;
}
