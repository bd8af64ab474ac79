/*
 * Asks fontconfig's current configuration for a font and collects the paths its answers depend on.
 * For each requested family in turn, a pattern is built and completed by the configuration's
 * rules, fontconfig picks its nearest font, and that pick is then judged against the request. A
 * pick that fails the test moves the search on to the next family. The remaining functions examine
 * the configuration itself: whether it knows fonts, and which files and folders to watch.
 */
#include "toolkit/text/FontLookup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include <fontconfig/fontconfig.h>

namespace pellamo::toolkit {
namespace {

// Patterns made by FcPatternCreate and FcFontMatch belong to the caller; this releases them on
// every early return in Match.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The pointer is good only while the string lives unchanged.
const FcChar8* AsFc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// A font may carry several family names, for instance one per language, so each is compared until
// fontconfig has no further one. The names belong to the pattern and are not freed.
bool HasFamily(FcPattern& match, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(&match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, AsFc(family)) == 0) {
            return true;
        }
    }
    return false;
}

bool CoversLanguage(FcPattern& match, const std::string& language) {
    FcLangSet* languages = nullptr;
    if (language.empty() || FcPatternGetLangSet(&match, FC_LANG, 0, &languages) != FcResultMatch) {
        return false;
    }
    // The same language with another territory also counts as covered; only a different language
    // is refused.
    return FcLangSetHasLang(languages, AsFc(language)) != FcLangDifferentLang;
}

bool Acceptable(FcPattern& match, const std::string& family, const FontRequest& request) {
    if (HasFamily(match, family) || CoversLanguage(match, request.language)) {
        return true;
    }
    for (const std::string& substitute : request.substitutes) {
        if (HasFamily(match, substitute)) {
            return true;
        }
    }
    return false;
}

std::optional<FontFile> Match(const std::string& family, const FontRequest& request) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family));
    if (!request.language.empty()) {
        FcPatternAddString(pattern.get(), FC_LANG, AsFc(request.language));
    }
    // Both steps must precede FcFontMatch: the first applies the configuration's rules, the second
    // fills in what is still unset. A null configuration means the current one.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    // Judged by the family as asked for, not by the pattern, where the rules may have added other
    // names.
    if (!match || !Acceptable(*match, family, request)) {
        return std::nullopt;
    }

    FcChar8* path = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
        return std::nullopt;
    }
    FontFile found;
    // Copied, because the string belongs to the match and goes with it.
    found.path = reinterpret_cast<const char*>(path);
    std::error_code error;
    // Fontconfig's lists can name a file that has since gone. With the error code given, a failed
    // check returns false instead of throwing.
    if (!std::filesystem::is_regular_file(found.path, error)) {
        return std::nullopt;
    }
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    return found;
}

// Fontconfig only prints that it could not load the file; opening it here
// gives the system's reason (none when it opens now).
std::optional<std::string> WhyUnreadable(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    return std::nullopt;
}

// Takes over the list and ends it, so the caller must not use it afterwards. A null list adds
// nothing.
void AddAll(FcStrList* list, std::vector<std::string>& paths) {
    if (list == nullptr) return;
    while (FcChar8* path = FcStrListNext(list)) {
        paths.emplace_back(reinterpret_cast<const char*>(path));
    }
    FcStrListDone(list);
}

// The user's files that fontconfig's stock rules include where they exist.
void AddUserConfigurationPlaces(std::vector<std::string>& paths) {
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config;
    // A relative XDG_CONFIG_HOME is passed over for HOME: with HOME=/home/u the folder is
    // /home/u/.config.
    if (configHome != nullptr && configHome[0] == '/') {
        config = configHome;
    } else if (home != nullptr && home[0] == '/') {
        config = std::string(home) + "/.config";
    }
    if (!config.empty()) {
        // Added whether or not they exist, since a missing path has a stamp that changes once
        // something appears there.
        paths.push_back(config + "/fontconfig");
        paths.push_back(config + "/fontconfig/fonts.conf");
        paths.push_back(config + "/fontconfig/conf.d");
    }
    if (home != nullptr && home[0] == '/') {
        paths.push_back(std::string(home) + "/.fonts.conf");
        paths.push_back(std::string(home) + "/.fonts.conf.d");
    }
}

}  // namespace

FontRequest LabelFontRequest() {
    return FontRequest{
        {"ＭＳ ゴシック", "MS Gothic"},
        "ja",
        {"IPAGothic", "IPAexGothic", "IPAPGothic", "VL Gothic", "TakaoGothic", "Noto Sans CJK JP",
         "Noto Sans Mono CJK JP"},
        U"成失",
    };
}

std::optional<FontFile> FindFont(const FontRequest& request) {
    for (const std::string& family : request.families) {
        if (auto found = Match(family, request)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FontconfigFailure() {
    FcConfig* config = FcConfigGetCurrent();
    if (config == nullptr) {
        return "fontconfig could not set up its configuration";
    }
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    // Only the system set is counted; fonts an application added itself would not show here.
    if (fonts != nullptr && fonts->nfont > 0) {
        return std::nullopt;
    }
    std::string failure = "fontconfig lists no fonts at all";
    FcChar8* name = FcConfigFilename(nullptr);  // FONTCONFIG_FILE, or the system's fonts.conf
    if (name != nullptr) {
        // Copied first, as the name is the caller's to free.
        const std::string file = reinterpret_cast<const char*>(name);
        FcStrFree(name);
        // A file that opens now adds nothing, and the message stays general.
        if (const auto why = WhyUnreadable(file)) {
            failure += ", and its configuration file " + file + " cannot be opened: " + *why;
        }
    }
    return failure;
}

std::vector<std::string> FontconfigWatchedPaths() {
    FcConfig* config = FcConfigGetCurrent();
    std::vector<std::string> paths;
    if (config == nullptr) {
        return paths;
    }
    AddAll(FcConfigGetCacheDirs(config), paths);
    std::vector<std::string> files;
    AddAll(FcConfigGetConfigFiles(config), files);
    // A file added beside the configuration files shows in their folders.
    std::set<std::string> folders;
    for (const std::string& file : files) {
        // For /etc/fonts/fonts.conf this is /etc/fonts; files sharing a folder enter it once.
        folders.insert(std::filesystem::path(file).parent_path().string());
    }
    paths.insert(paths.end(), files.begin(), files.end());
    paths.insert(paths.end(), folders.begin(), folders.end());
    AddAll(FcConfigGetFontDirs(config), paths);
    AddUserConfigurationPlaces(paths);
    // Each path once, in a steady order, so the same state is kept as the same bytes.
    std::set<std::string> unique(paths.begin(), paths.end());
    return {unique.begin(), unique.end()};
}

}  // namespace pellamo::toolkit
