/*
 * Builds one datagram in udev's own wire form, a binary header followed by NUL-terminated
 * KEY=value strings, and multicasts it over a netlink socket that lives for a single call. The
 * property block is made first because the header carries its length, and the subsystem's name
 * goes in twice, as text and as a hash. Apart from a running sequence number, no state outlives a
 * call.
 */
#include "tests/support/UdevAnnouncement.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pellamo::testsupport {
namespace {

// libudev's group on the kernel's uevent netlink family; the kernel's own
// messages go to group 1.
constexpr std::uint32_t UdevGroup = 2;
constexpr std::uint32_t UdevMagic = 0xfeedcafe;

// The header udev puts before a device's properties: listeners' kernel-side
// filters read the magic and the subsystem's hash from it, in network order.
struct AnnouncementHeader {
    // Eight chars and eight 32-bit words leave no padding, so the struct's 40 bytes can be sent as
    // they lie in memory.
    char prefix[8];
    std::uint32_t magic;
    std::uint32_t headerSize;
    std::uint32_t propertiesOffset;
    std::uint32_t propertiesLength;
    std::uint32_t subsystemHash;
    std::uint32_t devtypeHash;
    std::uint32_t tagBloomHigh;
    std::uint32_t tagBloomLow;
};

// MurmurHash2 with seed 0, udev's hash of a subsystem's name.
std::uint32_t NameHash(const std::string& name) {
    constexpr std::uint32_t m = 0x5bd1e995;
    auto length = static_cast<std::uint32_t>(name.size());
    std::uint32_t h = length;
    const auto* data = reinterpret_cast<const unsigned char*>(name.data());
    // Whole four-byte words are mixed first, then the 0 to 3 bytes left over: "input" takes one
    // round and leaves "t", "power_supply" takes three and leaves nothing. The products rely on
    // unsigned wrap-around.
    for (; length >= 4; data += 4, length -= 4) {
        std::uint32_t k = 0;
        std::memcpy(&k, data, 4);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h = h * m ^ k;
    }
    switch (length) {
        case 3:
            h ^= static_cast<std::uint32_t>(data[2]) << 16;
            [[fallthrough]];
        case 2:
            h ^= static_cast<std::uint32_t>(data[1]) << 8;
            [[fallthrough]];
        case 1:
            h ^= data[0];
            h *= m;
            break;
        default:
            break;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

std::vector<char> Properties(const std::string& action, const std::string& subsystem, const std::string& devname) {
    // Atomic, so calls from several threads still get distinct SEQNUM values.
    static std::atomic<unsigned> sequence{1};
    std::vector<std::string> lines = {"ACTION=" + action, "DEVPATH=/devices/virtual/" + subsystem + "/test",
                                      "SUBSYSTEM=" + subsystem, "SEQNUM=" + std::to_string(sequence++)};
    if (!devname.empty()) lines.push_back("DEVNAME=" + devname);
    std::vector<char> bytes;
    // The extra byte copies each string's terminating NUL, which is what separates the properties:
    // "ACTION=add" takes 11 bytes.
    for (const std::string& line : lines) bytes.insert(bytes.end(), line.c_str(), line.c_str() + line.size() + 1);
    return bytes;
}

}  // namespace

bool AnnounceToUdevListeners(const std::string& action, const std::string& subsystem, const std::string& devname,
                             std::string& error) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) {
        error = std::string("no uevent socket: ") + std::strerror(errno);
        return false;
    }
    const std::vector<char> properties = Properties(action, subsystem, devname);
    // Zeroed, so the devtype hash and tag words stay 0, matching properties that name neither.
    AnnouncementHeader header{};
    std::memcpy(header.prefix, "libudev", 8);
    header.magic = htonl(UdevMagic);
    // The sizes and the offset stay in host order, unlike the magic and the hash.
    header.headerSize = sizeof header;
    header.propertiesOffset = sizeof header;
    header.propertiesLength = static_cast<std::uint32_t>(properties.size());
    header.subsystemHash = htonl(NameHash(subsystem));
    std::vector<char> message(reinterpret_cast<const char*>(&header),
                              reinterpret_cast<const char*>(&header) + sizeof header);
    message.insert(message.end(), properties.begin(), properties.end());

    sockaddr_nl to{};
    to.nl_family = AF_NETLINK;
    // A bit mask rather than a group number: the value 2 sets the second bit, which is group 2.
    to.nl_groups = UdevGroup;
    const ssize_t sent =
        ::sendto(fd, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // Kept before close, which may overwrite errno.
    const int sendError = errno;
    ::close(fd);
    if (sent != static_cast<ssize_t>(message.size())) {
        error = std::string("cannot send to udev's listeners: ") + std::strerror(sendError);
        return false;
    }
    return true;
}

}  // namespace pellamo::testsupport
