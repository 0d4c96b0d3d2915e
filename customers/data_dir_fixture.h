// Test fixture: a data directory on drive K: for tests that open the customer master's files by
// name (the shared fixture of tests/support).
#pragma once

#include "tests/support/data_dir_fixture.h"

namespace customers::fixtures {

using DataDirTest = testing_support::DataDirTest;

}  // namespace customers::fixtures
