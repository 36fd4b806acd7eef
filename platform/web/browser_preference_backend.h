#pragma once

#include <string>

#include "engine/prefs/preference_backend.h"

namespace platform {

/// The page's save in the browser's storage, kept by the page's script (browser_save.js) in
/// IndexedDB. The script reads the save whole before `main` runs, so `Open` takes what it read.
/// Each `Write` hands the script its batch, which writes it as one transaction of relaxed
/// durability, behind the one in flight; batches queued meanwhile are merged, never split. A
/// page cannot wait, so `Flush` asks for a strict transaction and returns, and `WaitCommitted`
/// says how far the script has got.
///
/// A transaction that fails (the quota is full, the storage was cleared) stays queued under the
/// newer batches and is tried again with the next `Write`. Another tab holding the save, or a
/// browser that keeps nothing (private modes, storage switched off), leaves the game playing
/// from memory. Each of these is said once on the log and in a notice over the page.
class BrowserPreferenceBackend final : public engine::PreferenceBackend {
 public:
  /// False where the browser has no IndexedDB at all (the headless runner under node).
  static bool Available();

  engine::PreferenceMap Open(engine::Log& log) override;
  void Write(engine::PreferenceBatch batch) override;
  void Flush() override;
  /// Never waits: what the browser has confirmed so far.
  engine::PreferenceProgress WaitCommitted() override;
  bool keepsAcrossRuns() const override { return keeps_; }

 private:
  engine::PreferenceMap TakeStored();
  /// Says once that writing started failing, and once that it works again.
  void ReportFailure();
  void PlayFromMemory(const std::string& why, const std::string& notice);

  engine::Log* log_ = nullptr;
  bool keeps_ = false;
  bool failing_ = false;
};

}  // namespace platform
