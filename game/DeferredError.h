// A save that fails in the middle of a handler must not cut the handler
// short: the round still ends and the timer still stops. The failure is held
// here and handed to the host once the handler's steps are done.
#pragma once

#include <exception>
#include <utility>

#include "game/GameHost.h"

namespace pellamo {

class DeferredError {
public:
    template <typename Action>
    void Try(Action&& action) {
        try {
            std::forward<Action>(action)();
        } catch (const std::exception&) {
            failure_ = std::current_exception();
        }
    }

    void ReportTo(GameHost& host) const {
        if (!failure_) return;
        try {
            std::rethrow_exception(failure_);
        } catch (const std::exception& e) {
            host.ReportError(e.what());
        }
    }

private:
    std::exception_ptr failure_;
};

}  // namespace pellamo
