// The temporary folders and file helpers the records tests share, by the
// short names the cases read best with.
#pragma once

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace pellamo::records {

using testsupport::Bytes;
using testsupport::NamesIn;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

}  // namespace pellamo::records
