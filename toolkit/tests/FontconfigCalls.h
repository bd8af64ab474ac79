// Counts the toolkit's calls into fontconfig, so a test can tell a font
// opened from the kept answer, without fontconfig, from one fontconfig found.
// toolkit_tests is linked with --wrap for each function counted, which sends
// the toolkit's calls through here.
#pragma once

namespace pellamo::toolkit::testing {

// Calls of FcConfigGetCurrent, FcConfigSubstitute and FcFontMatch since the
// tests started: every lookup and every look at fontconfig's state makes one.
int FontconfigCalls();

}  // namespace pellamo::toolkit::testing
