/*
 * Keeps staged record files by name and commits them later: singly through Finish, together
 * through FinishAll, or in the destructor for whatever is still listed.
 */
#include "records/PendingCreations.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "records/Records.h"

namespace pellamo::records {

PendingCreations::~PendingCreations() {
    for (Pending& pending : pending_) {
        pending.staged.Commit();
    }
}

void PendingCreations::Add(const char* fileName, StagedRecordFile staged) {
    // Only the pointer to the name is stored, so its characters must outlive the entry.
    pending_.push_back({fileName, std::move(staged)});
}

bool PendingCreations::Holds(std::string_view fileName) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& pending) { return pending.fileName == fileName; });
}

bool PendingCreations::Finish(std::string_view fileName) {
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const Pending& pending) { return pending.fileName == fileName; });
    if (found == pending_.end()) {
        // True also means that nothing was pending under this name.
        return true;
    }
    // Out of the list first, so that it is done once whatever happens.
    StagedRecordFile staged = std::move(found->staged);
    pending_.erase(found);
    return staged.Commit();
}

void PendingCreations::FinishAll() {
    std::optional<std::string> failed;
    while (!pending_.empty()) {
        const char* fileName = pending_.front().fileName;
        // Finish erases the entry even when its commit fails, so the loop ends. If the second and
        // third of three files fail, all three are still tried and the second is named.
        if (!Finish(fileName) && !failed) {
            failed = fileName;
        }
    }
    if (failed) {
        throw RecordFileError(*failed);
    }
}

}  // namespace pellamo::records
