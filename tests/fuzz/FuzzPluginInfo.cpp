// Fuzz target: discovery's checks of a plug-in's QBEX_INFO on a description built from the input,
// and the name and link caption taken from an accepted one.
//
// Input: version (4 bytes, little-endian), min_os_version (2), flags (2), host version (2),
// role_count (1, signed), that many role bytes (missing ones are zero), and the rest as the
// UTF-16 name block. The block is given the two terminating zeros the interface asks for (after
// the name and after the caption) and lives in an allocation of exactly its size, so that a read
// past it is caught by AddressSanitizer.
#include "plugins/PluginInfoCheck.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename T> T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QBEX_INFO info{};
    info.version = Take<int32_t>(data, size);
    info.min_os_version = Take<uint16_t>(data, size);
    info.flags = Take<uint16_t>(data, size);
    const auto hostVersion = Take<uint16_t>(data, size);
    info.role_count = Take<int8_t>(data, size);

    std::unique_ptr<uint8_t[]> roles;
    if (info.role_count > 0) {
        roles = std::make_unique<uint8_t[]>(size_t(info.role_count));
        for (int32_t i = 0; i < info.role_count; ++i)
            roles[size_t(i)] = Take<uint8_t>(data, size);
        info.roles = roles.get();
    } else if (size > 0 && (data[0] & 1)) {
        // A count of zero or less with a pointer that must not be read.
        info.roles = reinterpret_cast<const uint8_t*>(&info);
    }

    const size_t units = size / 2;
    auto block = std::make_unique<qbex_char16[]>(units + 2);
    for (size_t i = 0; i < units; ++i)
        block[i] = qbex_char16(data[2 * i] | (data[2 * i + 1] << 8));
    block[units] = 0;
    block[units + 1] = 0;
    info.name = block.get();

    if (!IsAcceptablePluginInfo(info, hostVersion))
        return 0;
    const QString name = PluginInfoName(info);
    // Registration walks the role bytes from the last to the first; link plug-ins have a caption.
    for (int32_t i = info.role_count - 1; i >= 0; --i) {
        if ((info.roles[i] & QBEX_ROLE_NUMBER_MASK) == 9)
            (void)PluginLinkCaption(info);
    }
    (void)name;
    return 0;
}
