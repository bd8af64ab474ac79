/*
 * Turns a FontCacheEntry into text and back, and a FontRequest into a key that can be compared.
 * Writer and Reader mirror each other, so the parser has to ask for the fields in the order the
 * formatter wrote them, line ends included. The formatter closes the text with a checksum line,
 * and the parser checks the header and that sum before it reads a field. A failed read sticks in
 * Reader, which lets the parser run through the fields and judge the whole once at the end.
 */
#include "toolkit/text/FontCacheEntry.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace pellamo::toolkit {
namespace {

// The parser refuses bytes that begin otherwise, so a change to the layout below needs a change
// here too, or entries in the former layout would be read by the new rules.
constexpr std::string_view Header = "toolkit-font-cache 1\n";
constexpr std::string_view SumWord = "sum ";

// FNV-1a: not against tampering (anyone who can write the file can write a
// right sum), only so that damage is noticed.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t sum = 14695981039346656037ULL;
    for (const char c : bytes) {
        // Where char is signed, a byte above 127 would without the cast spread its sign over the
        // upper bits and give another sum.
        sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return sum;
}

// Texts are written with their length in front, so that any byte, a space or
// a line break in a path included, reads back as it was.
class Writer {
public:
    Writer& Word(std::string_view word) {
        Space();
        out_ += word;
        return *this;
    }
    Writer& Text(std::string_view text) {
        Space();
        // "a b" becomes "3:a b"; an empty text is "0:".
        out_ += std::to_string(text.size()) + ":";
        out_ += text;
        return *this;
    }
    Writer& Number(std::int64_t number) { return Word(std::to_string(number)); }
    Writer& Stamp(const FileStamp& stamp) {
        // Reader::Stamp reads these six numbers in this order. Device, inode and size pass through
        // a signed number: a value of 2^63 or more is written as negative, and the cast back
        // restores it.
        return Number(stamp.exists)
            .Number(stamp.type)
            .Number(static_cast<std::int64_t>(stamp.device))
            .Number(static_cast<std::int64_t>(stamp.inode))
            .Number(static_cast<std::int64_t>(stamp.size))
            .Number(stamp.modifiedNanoseconds);
    }
    Writer& EndLine() {
        out_ += '\n';
        lineStart_ = true;
        return *this;
    }
    // Lets the formatter put the header in directly; lineStart_ stays true, so the first word
    // after it gets no space.
    std::string& Out() { return out_; }

private:
    void Space() {
        if (!lineStart_) out_ += ' ';
        lineStart_ = false;
    }
    std::string out_;
    bool lineStart_ = true;
};

// Reads what Writer wrote; any difference makes it fail for good.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && rest_.empty(); }

    void Word(std::string_view word) {
        Space();
        Expect(rest_.starts_with(word));
        if (ok_) rest_.remove_prefix(word.size());
    }
    // True after `yes`, false after `no`; anything else fails.
    bool Either(std::string_view yes, std::string_view no) {
        Space();
        // `yes` is tried first, so it must not be a prefix of `no`.
        const bool isYes = rest_.starts_with(yes);
        Expect(isYes || rest_.starts_with(no));
        if (ok_) rest_.remove_prefix(isYes ? yes.size() : no.size());
        return isYes;
    }
    std::string Text() {
        const auto length = static_cast<std::size_t>(Unsigned(rest_.size()));
        // The colon takes one byte itself, hence more than length: for "3:abc" the rest is ":abc",
        // 4 bytes against 3.
        Expect(rest_.starts_with(':') && rest_.size() > length);
        if (!ok_) return {};
        const std::string text(rest_.substr(1, length));
        rest_.remove_prefix(1 + length);
        return text;
    }
    std::int64_t Number() {
        Space();
        std::int64_t number = 0;
        // Stops at the first byte that is no digit, which the next read then has to accept as its
        // separator.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        Expect(error == std::errc{});
        if (ok_) rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return number;
    }
    std::uint64_t Unsigned(std::uint64_t most) {
        const std::int64_t number = Number();
        Expect(number >= 0 && static_cast<std::uint64_t>(number) <= most);
        // Zero after a failure, so a count that could not be read starts no loop.
        return ok_ ? static_cast<std::uint64_t>(number) : 0;
    }
    FileStamp Stamp() {
        FileStamp stamp;
        stamp.exists = Unsigned(1) == 1;
        stamp.type = static_cast<std::uint32_t>(Unsigned(UINT32_MAX));
        stamp.device = static_cast<std::uint64_t>(Number());
        stamp.inode = static_cast<std::uint64_t>(Number());
        stamp.size = static_cast<std::uint64_t>(Number());
        stamp.modifiedNanoseconds = Number();
        return stamp;
    }
    void EndLine() {
        Expect(rest_.starts_with('\n'));
        if (ok_) rest_.remove_prefix(1);
        lineStart_ = true;
    }

private:
    void Space() {
        if (!lineStart_) {
            Expect(rest_.starts_with(' '));
            if (ok_) rest_.remove_prefix(1);
        }
        lineStart_ = false;
    }
    // Once false, ok_ stays false, and the reads stop consuming bytes.
    void Expect(bool condition) { ok_ = ok_ && condition; }
    std::string_view rest_;
    bool ok_ = true;
    bool lineStart_ = true;
};

}  // namespace

// Counts and lengths keep the lists apart: families "a" and "b" give "families 2 1:a 1:b", the
// single family "a b" gives "families 1 3:a b". Order counts as well, since families are tried in
// order.
std::string RequestKey(const FontRequest& request) {
    Writer key;
    key.Word("families").Number(static_cast<std::int64_t>(request.families.size()));
    for (const std::string& family : request.families) key.Text(family);
    key.Word("language").Text(request.language);
    key.Word("substitutes").Number(static_cast<std::int64_t>(request.substitutes.size()));
    for (const std::string& substitute : request.substitutes) key.Text(substitute);
    key.Word("glyphs").Number(static_cast<std::int64_t>(request.glyphs.size()));
    for (const char32_t glyph : request.glyphs) key.Number(glyph);
    return std::move(key.Out());
}

std::string FormatFontCacheEntry(const FontCacheEntry& entry) {
    Writer out;
    out.Out() = Header;
    out.Word("request").Text(entry.request).EndLine();
    out.Word("font").Text(entry.font.path).Number(entry.font.index).Stamp(entry.fontStamp).EndLine();
    out.Word("environment").Number(static_cast<std::int64_t>(entry.environment.size())).EndLine();
    for (const auto& [name, value] : entry.environment) {
        // The word keeps an unset variable apart from an empty one: "unset 4:LANG" against "set
        // 4:LANG 0:".
        out.Word(value ? "set" : "unset").Text(name);
        if (value) out.Text(*value);
        out.EndLine();
    }
    out.Word("watched").Number(static_cast<std::int64_t>(entry.watched.size())).EndLine();
    for (const WatchedPath& watched : entry.watched) {
        out.Word("path").Text(watched.path).Stamp(watched.stamp).EndLine();
    }
    char sum[32];
    // Padded to 16 digits, so the line has a fixed length and the parser can find it from the end.
    std::snprintf(sum, sizeof sum, "%016llx\n", static_cast<unsigned long long>(Checksum(out.Out())));
    return out.Out() + std::string(SumWord) + sum;
}

std::optional<FontCacheEntry> ParseFontCacheEntry(std::string_view bytes) {
    // The sum line is the last 21 bytes; it covers everything before it.
    constexpr std::size_t SumLine = SumWord.size() + 17;
    // The size check comes before the subtraction below, which would otherwise wrap around on
    // short input, and keeps the sum line from overlapping the header.
    if (!bytes.starts_with(Header) || bytes.size() < Header.size() + SumLine) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - SumLine);
    char sum[32];
    std::snprintf(sum, sizeof sum, "%016llx\n", static_cast<unsigned long long>(Checksum(body)));
    if (bytes.substr(body.size()) != std::string(SumWord) + sum) {
        return std::nullopt;
    }

    Reader in(body.substr(Header.size()));
    FontCacheEntry entry;
    in.Word("request");
    entry.request = in.Text();
    in.EndLine();
    in.Word("font");
    entry.font.path = in.Text();
    // The bound makes the cast to int lossless and refuses a negative index.
    entry.font.index = static_cast<int>(in.Unsigned(INT32_MAX));
    entry.fontStamp = in.Stamp();
    in.EndLine();
    in.Word("environment");
    // Each line takes several bytes, so no count beyond the body's size is real.
    const std::uint64_t variables = in.Unsigned(body.size());
    in.EndLine();
    // Ok() ends the loop at the first bad line, however large the count claimed.
    for (std::uint64_t i = 0; in.Ok() && i < variables; ++i) {
        const bool set = in.Either("set", "unset");
        std::string name = in.Text();
        std::optional<std::string> value;
        if (set) value = in.Text();
        in.EndLine();
        entry.environment.emplace_back(std::move(name), std::move(value));
    }
    in.Word("watched");
    const std::uint64_t paths = in.Unsigned(body.size());
    in.EndLine();
    for (std::uint64_t i = 0; in.Ok() && i < paths; ++i) {
        WatchedPath watched;
        in.Word("path");
        watched.path = in.Text();
        watched.stamp = in.Stamp();
        in.EndLine();
        entry.watched.push_back(std::move(watched));
    }
    // Fails for an earlier failed read as well as for bytes left over, so a half-filled entry is
    // dropped here.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return entry;
}

}  // namespace pellamo::toolkit
