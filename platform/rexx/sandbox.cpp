// What Regina's safe mode leaves open (reading files, DIRECTORY, external queues over TCP) is shut below
// it: a seccomp filter installed without TSYNC, so only the script's thread has it. It cannot be lifted,
// which is why a restricted script's thread is never used again.
#include "rexx/sandbox.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace qvs::sandbox {

namespace {

constexpr unsigned kX32Bit = 0x40000000u;

const unsigned kDenied[] = {
    __NR_open,   __NR_openat,  __NR_openat2, __NR_creat,  __NR_execve, __NR_execveat, __NR_fork,
    __NR_vfork,  __NR_clone,   __NR_clone3,  __NR_chdir,  __NR_fchdir, __NR_socket,   __NR_connect,
};

} // namespace

bool LockDownThisThread() {
    const unsigned deny = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    std::vector<sock_filter> f;
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, deny));   // another ABI: nothing at all
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kX32Bit, 0, 1));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, deny));   // the x32 numbers of the same calls
    for (unsigned nr : kDenied) {
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, deny));
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    struct sock_fprog prog;
    prog.len = static_cast<unsigned short>(f.size());
    prog.filter = f.data();
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &prog) == 0;
}

} // namespace qvs::sandbox
