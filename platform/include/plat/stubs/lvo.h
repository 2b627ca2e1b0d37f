/* Slot calls of loadable libraries. Slot n of a library lies at ((void **)base)[-n]; every slot takes the
 * library base as its last argument. A library's stub header (plat/stubs/<lib>.h, generated from its slot
 * list by cmake/SlotTable.cmake) wraps each slot in a static inline function, so its names never become
 * symbols of the program:
 *
 *     static inline LONG TestAdd(LONG a, LONG b) {
 *         return rt::LVO<LONG(LONG, LONG, struct Library *)>(TestBase, 5)(a, b, TestBase);
 *     }
 */
#ifndef PLAT_STUBS_LVO_H
#define PLAT_STUBS_LVO_H

#include "plat/types.h"

#ifdef __cplusplus
#include <type_traits>

namespace rt {

/* Fn is a function type (LONG(LONG, struct Library *)) or a pointer to one. */
template <typename Fn>
inline auto LVO(const void *base, int n) {
    using Ptr = std::conditional_t<std::is_function_v<Fn>, std::add_pointer_t<Fn>, Fn>;
    static_assert(std::is_pointer_v<Ptr> && std::is_function_v<std::remove_pointer_t<Ptr>>,
                  "LVO takes a function type");
    return reinterpret_cast<Ptr>(static_cast<void *const *>(base)[-n]);
}

} // namespace rt
#endif

/* The same for C: RT_LVO(type of the function pointer, base, n). */
#define RT_LVO(FnPtr, base, n) ((FnPtr)(((void *const *)(base))[-(n)]))

#endif
