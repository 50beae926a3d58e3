/*
 * Moves a StoreFile's handle into another object and leaves the source at -1, which isOpen() reads
 * as no file.
 */
#include "platform/store_files.h"

#include <utility>

namespace platform {

StoreFile::StoreFile(StoreFile&& other) noexcept
    : handle_(std::exchange(other.handle_, std::intptr_t{-1})) {}

StoreFile& StoreFile::operator=(StoreFile&& other) noexcept {
    // Without this check, a self-move would close the very handle it then keeps.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, std::intptr_t{-1});
    }
    return *this;
}

}  // namespace platform
