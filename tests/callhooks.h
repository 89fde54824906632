// Moments a test can act at: this test program's own stat, copy_file_range and open
// (tests/core/callhooks.cpp) stand in for the C library's and call the hook a test set, if any,
// so that a test can change the world between a check and the step that follows it.
#pragma once

#include <cstddef>
#include <functional>

namespace quorlet::test {

// Called with the path and flags open is about to be given.
std::function<void(const char* path, int flags)>& BeforeOpen();
// Called with the path stat has just looked at, before the call returns.
std::function<void(const char* path)>& AfterStat();
// Called with the length copy_file_range is about to be asked for.
std::function<void(std::size_t length)>& BeforeCopyRange();
// When not 0, copy_file_range fails with this errno (EXDEV: the kernel cannot copy between the
// two files) instead of copying.
int& CopyRangeError();

} // namespace quorlet::test
