// The single-instance test: locks on the program folder itself, held through the folder's own
// open description. Every spelling of the folder (a link to it, another temporary folder)
// reaches the same folder, no name in it can be deleted or replaced from under the locks, and
// the kernel lets them go when the process ends, however it ends (a child forked without a new
// program closes its copy, and a program the game starts gets none).
#pragma once

#include <string>

namespace quorlet {

class TSingleInstance {
  public:
    TSingleInstance() = default;
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Marks this instance as running on `folder` and takes the folder for itself unless another
    // instance holds it; both at once, so of two starts at the same moment one holds it. False
    // when the folder cannot be locked (`problem` says why): the test cannot tell then.
    bool Open(const std::string& folder, std::string* problem = nullptr);
    bool Usable() const { return fd_ >= 0; }
    // True when this instance holds the folder: no other one that prohibits company runs on it.
    bool HoldsFolder() const { return holds_; }
    // Tries again to take the folder (an instance that allows company holds it from its start
    // until it has read its settings); true when this instance holds it now.
    bool TakeFolder();
    // An instance that allows company lets the folder go, and stays marked as running.
    void LetFolderGo();
    // True when another instance, of either kind, runs on the folder.
    bool OthersRunning() const;
    void Release();

  private:
    int fd_ = -1;
    bool holds_ = false;
};

} // namespace quorlet
