// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

namespace tessellon {

// The one owner of a handle that must be closed: closed when the owner goes, on every way out.
// `Traits` gives the handle's type, its invalid value, which handles are open, and how one is
// closed:
//
//     struct Traits {
//         using Handle = ...;
//         static Handle invalid();
//         static bool isOpen(Handle);
//         static void close(Handle);
//     };
template <class Traits> class UniqueHandle
{
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(UniqueHandle &&other) noexcept : m_handle(other.release()) {}
    UniqueHandle &operator=(UniqueHandle &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = other.release();
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle &) = delete;
    UniqueHandle &operator=(const UniqueHandle &) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return Traits::isOpen(m_handle); }

    // Closes the handle held, if it is open; holds none after.
    void reset()
    {
        if (Traits::isOpen(m_handle))
            Traits::close(m_handle);
        m_handle = Traits::invalid();
    }

    // Gives the handle up without closing it.
    Handle release() { return std::exchange(m_handle, Traits::invalid()); }

private:
    Handle m_handle = Traits::invalid();
};

} // namespace tessellon
