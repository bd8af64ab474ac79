// What a label's change of text costs: a label flips between "LISTEN" and
// "PLAY" and the form is repainted, N times, against N repaints of an
// unchanged label. A round changes the status label and the level label once
// each, so this is the price of those changes. Under
// `valgrind --tool=callgrind` each loop is one labelled dump of the counters
// ("repaint" and "flip+repaint"); natively it prints the wall time of each.
// SDL's offscreen driver is used unless SDL_VIDEODRIVER names another.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <SDL.h>
#include <valgrind/callgrind.h>

#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/Label.h"

namespace pellamo::bench {
namespace {

using toolkit::Application;
using toolkit::Form;
using toolkit::Label;

template <typename Step>
double MeasureLoop(const char* what, int count, Step step) {
    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < count; ++i) {
        step(i);
    }
    CALLGRIND_DUMP_STATS_AT(what);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

int Run(int count) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Application app;
    Form form(app, 145, 145, "label cost", toolkit::FormKind::Main, 1);
    Label label;
    label.Left = 10;
    label.Top = 10;
    form.Add(label);
    label.SetCaption("LISTEN");
    form.Show();
    form.Repaint();

    const double repaint = MeasureLoop("repaint", count, [&](int) {
        form.Invalidate();
        form.Repaint();
    });
    const double flip = MeasureLoop("flip+repaint", count, [&](int i) {
        label.SetCaption(i % 2 == 0 ? "PLAY" : "LISTEN");
        form.Repaint();
    });
    std::printf("label cost: %d times, repaint %.1f us, flip+repaint %.1f us, ratio %.2f\n", count, repaint, flip,
                flip / repaint);
    return 0;
}

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_label_cost [times > 0]\n");
        return 2;
    }
    try {
        return pellamo::bench::Run(count);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_label_cost: %s\n", error.what());
        return 1;
    }
}
