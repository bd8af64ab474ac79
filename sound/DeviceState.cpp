#include "sound/DeviceState.h"

namespace pellamo::sound {

bool DeviceState::AskOpen() {
    if (asked_ != Asked::Closed) return false;
    // A device the thread has not closed yet (or is still opening) is from
    // before the close: it is closed first.
    const bool closeStillDue = device_ == Device::Opening || device_ == Device::Open || device_ == Device::Failed;
    asked_ = closeStillDue ? Asked::Reopen : Asked::Open;
    return true;
}

bool DeviceState::AskClose() {
    if (asked_ != Asked::Open && asked_ != Asked::Reopen) return false;
    asked_ = Asked::Closed;
    return true;
}

void DeviceState::AskEnd() { asked_ = Asked::End; }

DeviceState::Step DeviceState::Next() const {
    if (device_ == Device::Opening || device_ == Device::Closing || device_ == Device::Ended) return Step::Wait;
    switch (asked_) {
        case Asked::End:
            return device_ == Device::Open ? Step::Close : Step::End;
        case Asked::Closed:
            // Closing a failed open only forgets the failure, so that the next
            // open tries again: the server may be back by then.
            return device_ == Device::Closed ? Step::Wait : Step::Close;
        case Asked::Reopen:
            return device_ == Device::Closed ? Step::Open : Step::Close;
        case Asked::Open:
            return device_ == Device::Closed ? Step::Open : Step::Wait;
    }
    return Step::Wait;
}

void DeviceState::Opening() { device_ = Device::Opening; }

void DeviceState::Opened(bool succeeded) { device_ = succeeded ? Device::Open : Device::Failed; }

void DeviceState::Closing() { device_ = Device::Closing; }

void DeviceState::Closed() {
    device_ = Device::Closed;
    if (asked_ == Asked::Reopen) asked_ = Asked::Open;
}

bool DeviceState::KeptOpen() {
    if (device_ != Device::Closing || (asked_ != Asked::Open && asked_ != Asked::Reopen)) return false;
    device_ = Device::Open;
    asked_ = Asked::Open;
    return true;
}

void DeviceState::Ended() { device_ = Device::Ended; }

bool DeviceState::Ready() const { return asked_ == Asked::Open && device_ == Device::Open; }

bool DeviceState::Settled() const {
    return device_ != Device::Opening && device_ != Device::Closing && Next() == Step::Wait;
}

}  // namespace pellamo::sound
