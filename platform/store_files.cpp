#include "platform/store_files.h"

#include <utility>

namespace platform {

bool FileStamp::operator==(const FileStamp& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified == o.modified && changed == o.changed && mode == o.mode && owner == o.owner &&
           group == o.group;
}

StoreFile::StoreFile(StoreFile&& other) noexcept
    : handle_(std::exchange(other.handle_, std::intptr_t{-1})) {}

StoreFile& StoreFile::operator=(StoreFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, std::intptr_t{-1});
    }
    return *this;
}

}  // namespace platform
