/*
 * Runs espeak-ng through a shell and returns either the phonemes it prints or the length of the
 * sound it writes. The length comes from a temporary WAV file's header and size, so nothing is
 * played.
 */
#include "tests/support/Espeak.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace pellamo::testsupport {
namespace {

std::string Run(const std::string& arguments) {
    // timeout ends a run after 20 seconds, and 2>&1 puts error messages into the returned text.
    const std::string command = std::string("timeout 20 ") + EspeakBinary + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "(could not start espeak-ng)";
    std::string output;
    char buffer[512];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    ::pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

// Escapes nothing, so both callers first turn away text that holds a single quote.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string Phonemes(const std::string& voice, const std::string& text) {
    if (text.find('\'') != std::string::npos) return "(a quote in the text)";
    return Run("-q -x -v " + voice + " " + Quoted(text));
}

double SpokenSeconds(const std::string& voice, const std::string& text) {
    if (text.find('\'') != std::string::npos) return -1;
    const std::filesystem::path wav =
        std::filesystem::temp_directory_path() / ("pellamo-spoken-" + std::to_string(::getpid()) + ".wav");
    Run("-s " + std::to_string(OrcaDefaultWordsPerMinute) + " -v " + voice + " -w " + wav.string() + " " +
        Quoted(text));
    std::ifstream in(wav, std::ios::binary);
    unsigned char header[44] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    std::error_code error;
    const auto size = std::filesystem::file_size(wav, error);
    std::filesystem::remove(wav, error);
    // WAV fields are little-endian: the sample rate is at byte 24, the bytes per frame at 32. The
    // top byte is cast first, so its shift cannot reach an int's sign bit.
    const unsigned rate = header[24] | header[25] << 8 | header[26] << 16 | static_cast<unsigned>(header[27]) << 24;
    const unsigned frameBytes = header[32] | header[33] << 8;
    if (!in || rate == 0 || frameBytes == 0 || size < sizeof header) return -1;
    // With 44100 bytes after the header, 2 bytes a frame and a rate of 22050, this gives 1 second.
    return static_cast<double>(size - sizeof header) / frameBytes / rate;
}

}  // namespace pellamo::testsupport
