#pragma once

#include <cstdlib>
#include <memory>

/// An xcb reply or error, which xcb hands over to be released with free().
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;
