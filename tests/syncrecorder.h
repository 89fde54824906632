// What this test program flushed to the disk. Its own fsync and fdatasync
// (tests/core/syncrecorder.cpp) stand in for the C library's and note the path of each file or
// folder before they flush it: a test clears a list, runs a routine and sees what reached the
// disk before the routine returned.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorlet::test {

// The files whose data fdatasync flushed.
std::vector<std::string>& DataSyncedFiles();
// The files and folders fsync flushed (a folder: the names in it), in order; paths are
// resolved, without a trailing "/".
std::vector<std::string>& SyncedPaths();
// Called, when set, with the path fsync is about to flush, before it flushes.
std::function<void(const std::string&)>& BeforeFsync();
// When not empty, fsync of this path (resolved, without a trailing "/") fails with EIO.
std::string& FailingFsyncPath();

} // namespace quorlet::test
