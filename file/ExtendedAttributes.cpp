#include "ExtendedAttributes.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/xattr.h>

namespace {

// The whole answer of a call that fills a buffer and answers its length, or fails with ERANGE
// when the buffer is too small: the size may change between asking and reading.
template <class TCall> int Fetch(std::string& into, TCall call) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return errno;
        into.resize(static_cast<std::size_t>(size));
        const ssize_t got = call(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<std::size_t>(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

bool NoAttributes(int error) {
    return error == ENOTSUP || error == ENOSYS;
}

// One attribute; one that the new file already has as it is (a security label given on
// creation) is left alone, since setting it may need powers the saver lacks.
int CopyAttribute(int from, int to, const char* name) {
    std::string value;
    if (const int error = Fetch(value, [&](char* buffer, std::size_t size) {
            return ::fgetxattr(from, name, buffer, size);
        }))
        return error == ENODATA ? 0 : error;
    std::string present;
    if (Fetch(present, [&](char* buffer,
                           std::size_t size) { return ::fgetxattr(to, name, buffer, size); }) ==
            0 &&
        present == value)
        return 0;
    return ::fsetxattr(to, name, value.data(), value.size(), 0) == 0 ? 0 : errno;
}

} // namespace

int CopyExtendedAttributes(int from, int to) {
    std::string names;
    if (const int error = Fetch(names, [from](char* buffer, std::size_t size) {
            return ::flistxattr(from, buffer, size);
        }))
        return NoAttributes(error) ? 0 : error;
    // The names follow one another, each ended by a NUL.
    for (std::size_t start = 0; start < names.size();) {
        const std::string_view name(names.data() + start);
        if (const int error = CopyAttribute(from, to, name.data()))
            return error;
        start += name.size() + 1;
    }
    return 0;
}
