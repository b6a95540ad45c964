/*
 * Checks the check on a plug-in's QBEX_INFO without loading any library. NameAndLinkCaption reads
 * the name and link caption from a UTF-16 block in which the caption follows the name's
 * terminating zero. AcceptanceOfEachField changes one field at a time from a valid description and
 * expects it to be accepted or refused.
 */
#include "plugins/PluginInfoCheck.h"

#include <gtest/gtest.h>

namespace {

// Host version 6.1, in the major-high, minor-low layout of HostOsVersion.
constexpr quint16 kHost = 0x0601;

// The texts taken from a description, one case per way the name block can be laid out.
struct TextCase {
    const char* what;
    std::u16string block; // name, zero, caption, zero
    const char16_t* name;
    const char16_t* caption;
};

} // namespace

TEST(PluginInfoCheck, NameAndLinkCaption) {
    // Each block is built with an explicit length, so its embedded zeros are kept. For example,
    // "Search Nearby" (13) plus zero plus "Search nearby" (13) plus zero is 28 units, and the
    // surrogate pair counts as two units of the 12.
    const TextCase cases[] = {
        {"name and caption", std::u16string(u"Search Nearby\0Search nearby\0", 28),
         u"Search Nearby", u"Search nearby"},
        {"empty caption", std::u16string(u"Links\0\0", 7), u"Links", u""},
        // The decoder drops a leading byte order mark; the caption is still found after the
        // name's own terminating zero.
        {"name with byte order mark", std::u16string(u"\uFEFFName\0Caption\0", 14), u"Name",
         u"Caption"},
        {"surrogate pair in the name", std::u16string(u"Cache \U0001F600\0Go\0", 12),
         u"Cache \U0001F600", u"Go"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t roles[] = {9};
        QBEX_INFO info{};
        info.version = QBEX_VERSION;
        // The name points into the whole block, so the caption after the name's zero can be
        // reached.
        info.name = c.block.c_str();
        info.role_count = 1;
        info.roles = roles;
        ASSERT_TRUE(IsAcceptablePluginInfo(info, kHost));
        EXPECT_EQ(PluginInfoName(info), QString::fromUtf16(c.name));
        EXPECT_EQ(PluginLinkCaption(info), QString::fromUtf16(c.caption));
    }
}

TEST(PluginInfoCheck, AcceptanceOfEachField) {
    static const uint8_t kOneRole[] = {0x17};
    static const uint8_t kRoleTen[] = {10};
    static const uint8_t kRoleZero[] = {0};
    static const uint8_t kFlagBit[] = {0x21};
    static const uint8_t kSecondBad[] = {1, 0x40};
    struct Case {
        const char* what;
        int32_t version;
        const char16_t* name;
        uint16_t minOs;
        uint16_t flags;
        int32_t roleCount;
        const uint8_t* roles;
        bool accepted;
    };
    // Versions 1 to 3 are accepted, and 0 and 4 are refused. A required host version equal to
    // kHost is accepted, one higher is refused. Role byte 0x17 is valid, while role 10, role 0,
    // flag bit 0x20 and a bad second role byte are each refused.
    const Case cases[] = {
        {"valid", 3, u"Good", 0, 0, 1, kOneRole, true},
        {"version 1", 1, u"Good", 0, 0, 1, kOneRole, true},
        {"version 0", 0, u"Good", 0, 0, 1, kOneRole, false},
        {"version 4", 4, u"Good", 0, 0, 1, kOneRole, false},
        {"dependency check flag", 3, u"Good", 0, QBEX_INFO_DEPCHECK, 1, kOneRole, true},
        {"unknown flag", 3, u"Good", 0, 0x0002, 1, kOneRole, false},
        {"host as new as asked", 3, u"Good", kHost, 0, 1, kOneRole, true},
        {"host too old", 3, u"Good", kHost + 1, 0, 1, kOneRole, false},
        {"no name", 3, nullptr, 0, 0, 1, kOneRole, false},
        {"empty name", 3, u"", 0, 0, 1, kOneRole, false},
        {"no roles", 3, u"Good", 0, 0, 0, kOneRole, false},
        {"negative role count", 3, u"Good", 0, 0, -1, kOneRole, false},
        {"role count without roles", 3, u"Good", 0, 0, 1, nullptr, false},
        {"role 10", 3, u"Good", 0, 0, 1, kRoleTen, false},
        {"role 0", 3, u"Good", 0, 0, 1, kRoleZero, false},
        {"unknown role flag", 3, u"Good", 0, 0, 1, kFlagBit, false},
        {"second role bad", 3, u"Good", 0, 0, 2, kSecondBad, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QBEX_INFO info{};
        info.version = c.version;
        info.name = c.name;
        info.min_os_version = c.minOs;
        info.flags = c.flags;
        info.role_count = c.roleCount;
        info.roles = c.roles;
        EXPECT_EQ(IsAcceptablePluginInfo(info, kHost), c.accepted);
    }
}
