// Counts the texts the labels rasterise, so a test can tell a drawing that
// was needed from one that was not. toolkit_tests is linked with
// --wrap=TTF_RenderUTF8_Solid, which sends the toolkit's calls through here.
#pragma once

namespace pellamo::toolkit::testing {

// Calls of TTF_RenderUTF8_Solid since the tests started.
int TextRenders();

}  // namespace pellamo::toolkit::testing
