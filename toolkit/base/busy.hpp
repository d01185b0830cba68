// The busy mark that makes a hot-key move wait while the GUI thread is in the middle of
// something (the hot-key bridge, toolkit/ui/hotkey_bridge.hpp, reads it). It needs no Tk, so
// the programs' cores can hold it over a run.
#pragma once

namespace toolkit {

// Whether the GUI thread is busy with an operation that a hot-key move must not interrupt.
// Used on the GUI thread only.
class Busy {
 public:
  bool held() const { return depth_ > 0; }

 private:
  friend class BusyGuard;
  int depth_ = 0;
};

// Marks the GUI thread busy for the guard's lifetime; guards nest. Hot-key presses that
// arrive meanwhile wait in the queue and run, in order and as one batch, once the last guard
// is gone and the event loop gets control again.
class BusyGuard {
 public:
  explicit BusyGuard(Busy& busy) : busy_(busy) { ++busy_.depth_; }
  ~BusyGuard() { --busy_.depth_; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  Busy& busy_;
};

}  // namespace toolkit
