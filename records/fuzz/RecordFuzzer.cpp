// libFuzzer target for reading and writing the record files: any contents of
// rec.bin and speed.bin, any prior values, missing files and folders in their
// place. Each input is laid out as
//   byte 0     shapes: bits 0-1 rec.bin, bits 2-3 speed.bin
//              (0 missing, 1 or 2 a regular file, 3 a folder of that name)
//   bytes 1-2  prior Best, little-endian      byte 3  prior Speed
//   bytes 4-5  Best to save, little-endian    byte 6  Speed to save
//   byte 7     how many of the remaining bytes go to rec.bin
//   the rest   rec.bin's contents, then speed.bin's
// Missing header bytes read as zero, so short inputs still mean something.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "records/RecordLayout.h"
#include "records/Records.h"

namespace {

namespace fs = std::filesystem;
using namespace pellamo::records;
using Bytes = std::vector<std::uint8_t>;

enum class Shape { Missing, File, Folder };

Shape ShapeFrom(unsigned bits) {
    switch (bits & 3u) {
        case 0:
            return Shape::Missing;
        case 3:
            return Shape::Folder;
        default:
            return Shape::File;
    }
}

struct FuzzCase {
    Shape recShape = Shape::Missing;
    Shape speedShape = Shape::Missing;
    std::int16_t priorBest = 0;
    std::uint8_t priorSpeed = 0;
    std::int16_t bestToSave = 0;
    std::uint8_t speedToSave = 0;
    Bytes recContents;
    Bytes speedContents;
};

FuzzCase Parse(const std::uint8_t* data, std::size_t size) {
    auto byteAt = [&](std::size_t i) -> std::uint8_t { return i < size ? data[i] : 0; };
    auto int16At = [&](std::size_t i) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(byteAt(i) | (byteAt(i + 1) << 8)));
    };
    constexpr std::size_t HeaderSize = 8;
    FuzzCase c;
    c.recShape = ShapeFrom(byteAt(0));
    c.speedShape = ShapeFrom(byteAt(0) >> 2);
    c.priorBest = int16At(1);
    c.priorSpeed = byteAt(3);
    c.bestToSave = int16At(4);
    c.speedToSave = byteAt(6);
    const std::uint8_t* body = data + std::min(size, HeaderSize);
    const std::size_t bodySize = size > HeaderSize ? size - HeaderSize : 0;
    const std::size_t recSize = std::min<std::size_t>(byteAt(7), bodySize);
    c.recContents.assign(body, body + recSize);
    c.speedContents.assign(body + recSize, body + bodySize);
    return c;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "record fuzzer: %s\n", what.c_str());
    std::abort();
}

void Check(bool holds, const std::string& what) {
    if (!holds) {
        Fail(what);
    }
}

fs::path FolderBase() { return fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path(); }

// "pellamo-fuzz-<PID namespace>-": a process number means something only in
// its own PID namespace, and /dev/shm may be shared by several (two Debian
// roots testing at once, each in a namespace of its own, see the same one).
std::string FolderPrefix() {
    std::error_code error;
    const fs::path ns = fs::read_symlink("/proc/self/ns/pid", error);  // "pid:[4026531836]"
    std::string id;
    for (const char c : error ? std::string() : ns.string()) {
        if (c >= '0' && c <= '9') id += c;
    }
    return "pellamo-fuzz-" + (id.empty() ? std::string("unknown") : id) + "-";
}

// libFuzzer ends the process with _Exit, so no run can remove its own folder;
// each run instead removes those of runs of its own PID namespace whose
// process has gone.
void RemoveFoldersOfEndedRuns() {
    const std::string prefix = FolderPrefix();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(FolderBase(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string pid = name.substr(prefix.size());
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos && !fs::exists("/proc/" + pid)) {
            fs::remove_all(entry.path(), error);
        }
    }
}

// One folder for the whole run, emptied before each input. Memory-backed when
// the machine has /dev/shm, so the saves' fsync calls cost nothing.
const fs::path& Folder() {
    static const fs::path folder = [] {
        RemoveFoldersOfEndedRuns();
        fs::path path = FolderBase() / (FolderPrefix() + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directory(path);
        return path;
    }();
    return folder;
}

void EmptyFolder() {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        fs::remove_all(entry.path());
    }
}

void Put(const char* name, Shape shape, const Bytes& contents) {
    const fs::path path = Folder() / name;
    if (shape == Shape::Folder) {
        fs::create_directory(path);
    } else if (shape == Shape::File) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
        Check(static_cast<bool>(out), std::string("cannot write ") + name);
    }
}

// The file's bytes, or nothing when it is not a regular file.
std::optional<Bytes> Read(const char* name) {
    const fs::path path = Folder() / name;
    if (!fs::is_regular_file(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes AsBytes(const RecordBytes& record) { return Bytes(record.begin(), record.end()); }

std::size_t ValueBytes(const Bytes& contents) { return std::min(contents.size(), RecordFileSize); }

// After a load, each file is as it was, or was missing and now holds the default.
void CheckFileAfterLoad(const char* name, Shape shape, const Bytes& contents, const RecordBytes& created) {
    const std::optional<Bytes> now = Read(name);
    switch (shape) {
        case Shape::File:
            Check(now == contents, std::string("load rewrote the existing ") + name);
            break;
        case Shape::Missing:
            Check(now == AsBytes(created), std::string("load did not create ") + name + " with the default");
            break;
        case Shape::Folder:
            Check(fs::is_directory(Folder() / name), std::string("load replaced the folder ") + name);
            break;
    }
}

void CheckOnlyRecordsRemain() {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        Check(name == BestFileName || name == SpeedFileName, "left behind: " + name);
    }
}

// Loads once and returns the file that failed, if one did.
std::optional<std::string> TryLoad(std::int16_t& best, std::uint8_t& speed) {
    try {
        LoadRecords(best, speed, Folder());
    } catch (const RecordFileError& error) {
        return error.FileName();
    }
    return std::nullopt;
}

void CheckLoad(const FuzzCase& c) {
    std::int16_t best = c.priorBest;
    std::uint8_t speed = c.priorSpeed;
    const std::optional<std::string> failed = TryLoad(best, speed);

    if (c.recShape == Shape::Folder) {
        Check(failed == std::string(BestFileName), "a folder named rec.bin did not fail the load");
        // rec.bin failing stops the load before speed.bin is looked at.
        Check(speed == c.priorSpeed, "speed changed although rec.bin failed first");
        Check(Read(SpeedFileName) == (c.speedShape == Shape::File ? std::optional(c.speedContents) : std::nullopt),
              "speed.bin touched although rec.bin failed first");
        return;
    }
    const std::int16_t expectedBest = c.recShape == Shape::File
                                          ? DecodeBest(c.recContents.data(), ValueBytes(c.recContents), c.priorBest)
                                          : DefaultBest;
    Check(best == expectedBest, "Best " + std::to_string(best) + ", expected " + std::to_string(expectedBest));
    CheckFileAfterLoad(BestFileName, c.recShape, c.recContents, EncodeBest(DefaultBest));

    if (c.speedShape == Shape::Folder) {
        Check(failed == std::string(SpeedFileName), "a folder named speed.bin did not fail the load");
        return;
    }
    Check(!failed.has_value(), "the load failed on " + failed.value_or(""));
    const std::uint8_t expectedSpeed =
        c.speedShape == Shape::File ? DecodeSpeed(c.speedContents.data(), ValueBytes(c.speedContents), c.priorSpeed)
                                    : DefaultSpeed;
    Check(speed == expectedSpeed, "Speed " + std::to_string(speed) + ", expected " + std::to_string(expectedSpeed));
    CheckFileAfterLoad(SpeedFileName, c.speedShape, c.speedContents, EncodeSpeed(DefaultSpeed));
}

// A save over a folder must fail and leave the folder; any other save must
// leave exactly the value's 3 bytes.
template <typename Save>
void CheckSave(const char* name, Shape shape, Save save, const RecordBytes& expected) {
    bool threw = false;
    try {
        save();
    } catch (const RecordFileError& error) {
        threw = true;
        Check(error.FileName() == name, "a failed save named " + error.FileName() + " instead of " + name);
    }
    if (shape == Shape::Folder) {
        Check(threw, std::string("a save over the folder ") + name + " did not fail");
        Check(fs::is_directory(Folder() / name), std::string("a save replaced the folder ") + name);
    } else {
        Check(!threw, std::string("saving ") + name + " failed");
        Check(Read(name) == AsBytes(expected), std::string("saved ") + name + " does not hold the value's 3 bytes");
    }
}

void CheckSaveRoundTrip(const FuzzCase& c) {
    const auto saveBest = [&] { SaveBest(c.bestToSave, Folder()); };
    const auto saveSpeed = [&] { SaveSpeed(c.speedToSave, Folder()); };
    CheckSave(BestFileName, c.recShape, saveBest, EncodeBest(c.bestToSave));
    CheckSave(SpeedFileName, c.speedShape, saveSpeed, EncodeSpeed(c.speedToSave));
    CheckOnlyRecordsRemain();
    if (c.recShape == Shape::Folder || c.speedShape == Shape::Folder) {
        return;
    }
    // Priors unlike the saved values, so a value that was not read shows.
    std::int16_t best = static_cast<std::int16_t>(~c.bestToSave);
    std::uint8_t speed = static_cast<std::uint8_t>(~c.speedToSave);
    Check(!TryLoad(best, speed).has_value(), "loading saved records failed");
    Check(best == c.bestToSave && speed == c.speedToSave, "saved values did not load back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzCase c = Parse(data, size);
    EmptyFolder();
    Put(BestFileName, c.recShape, c.recContents);
    Put(SpeedFileName, c.speedShape, c.speedContents);

    CheckLoad(c);
    CheckOnlyRecordsRemain();
    CheckSaveRoundTrip(c);
    return 0;
}
