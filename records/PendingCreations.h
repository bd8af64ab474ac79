// The records a start found missing: written to their temporaries, and put in
// place later. Putting a record in place waits for the disk twice (its bytes,
// then the folder), milliseconds and on a spinning disk tens of them, which a
// window waiting to show should not wait for.
#pragma once

#include <string_view>
#include <vector>

#include "records/RecordFileIo.h"

namespace pellamo::records {

class PendingCreations {
public:
    PendingCreations() = default;
    PendingCreations(const PendingCreations&) = delete;
    PendingCreations& operator=(const PendingCreations&) = delete;
    // What is still pending is put in place now. A failure is not reported
    // from here: the record stays missing, as it was before the start.
    ~PendingCreations();

    void Add(const char* fileName, StagedRecordFile staged);
    bool Empty() const { return pending_.empty(); }
    bool Holds(std::string_view fileName) const;

    // Puts the pending record of that name in place, if there is one; false
    // when that fails, and the record is then missing, its temporary gone.
    bool Finish(std::string_view fileName);
    // Puts every pending record in place, and throws RecordFileError for the
    // first that could not be, once all were tried.
    void FinishAll();

private:
    struct Pending {
        const char* fileName;
        StagedRecordFile staged;
    };
    std::vector<Pending> pending_;
};

}  // namespace pellamo::records
