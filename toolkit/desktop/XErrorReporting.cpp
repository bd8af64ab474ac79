#include "toolkit/desktop/XErrorReporting.h"

#include <cstdio>

#include <X11/Xlib.h>

namespace pellamo::toolkit {
namespace {

// No Xlib call that talks to the server may be made in here.
int ReportXError(Display*, XErrorEvent* error) {
    std::fprintf(stderr, "Pellamo: X error %d (request %d.%d, resource 0x%lx) ignored\n",
                 static_cast<int>(error->error_code), static_cast<int>(error->request_code),
                 static_cast<int>(error->minor_code), error->resourceid);
    return 0;
}

}  // namespace

void ReportXErrorsOnStderr() { XSetErrorHandler(ReportXError); }

}  // namespace pellamo::toolkit
