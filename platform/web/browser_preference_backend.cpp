/*
 * Carries the game's preferences between C++ and the page's script, which holds the stored entries
 * and does the storing. Small JavaScript bridges read or call `Module.browserSave`; the class
 * turns their numbers and texts into engine types and back. `Open` decides once whether this run
 * keeps anything, and `keeps_` then gates writing, flushing and progress. Whether storing works is
 * polled from the script's `failure` text during `Write` and `WaitCommitted`, and only a change of
 * that state is told to the player.
 */
#include "platform/web/browser_preference_backend.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"

// The page's script, browser_save.js, as `Module.browserSave`. The bodies are JavaScript.
// clang-format off
EM_JS(int, binwright_save_status, (), {
  return ['absent', 'loading', 'ready', 'taken', 'failed'].indexOf(Module.browserSave.status);
});
EM_JS(int, binwright_save_lockable, (), { return Module.browserSave.lockable ? 1 : 0; });
EM_JS(int, binwright_save_failing, (), { return Module.browserSave.failure !== "" ? 1 : 0; });
EM_JS(int, binwright_save_skipped, (), { return Module.browserSave.skipped; });
// Each entry is an array of key, type and value, in that order; the readers here index it by
// position, so the script must keep that layout.
EM_JS(int, binwright_save_entries, (), { return Module.browserSave.entries.length; });
EM_JS(int, binwright_save_entry_type, (int i), { return Module.browserSave.entries[i][1]; });
EM_JS(double, binwright_save_entry_value, (int i), { return Module.browserSave.entries[i][2]; });
EM_JS(void, binwright_save_forget_entries, (), { Module.browserSave.entries = []; });
EM_JS(void, binwright_save_put, (const char* key, int type, double value),
      { Module.browserSave.put(UTF8ToString(key), type, value); });
EM_JS(void, binwright_save_remove, (const char* key),
      { Module.browserSave.remove(UTF8ToString(key)); });
EM_JS(void, binwright_save_clear, (), { Module.browserSave.clear(); });
// The frame number crosses as a double, which is exact up to 2^53.
EM_JS(void, binwright_save_commit, (double frame), { Module.browserSave.commit(frame); });
EM_JS(void, binwright_save_flush, (), { Module.browserSave.flush(); });
EM_JS(double, binwright_save_committed, (), { return Module.browserSave.committed; });
EM_JS(double, binwright_save_synced, (), { return Module.browserSave.synced; });
// A text of the script's, copied into `out` of `size` bytes; `size` 0 asks for the size needed.
EM_JS(int, binwright_save_text, (int which, int entry, char* out, int size), {
  const save = Module.browserSave;
  const text = [save.reason, save.failure, which === 2 ? save.entries[entry][0] : ""][which];
  if (size > 0) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});
// page.js sets showNotice: a quoted name is one the closure compiler leaves as it is.
EM_JS(void, binwright_show_notice, (const char* text), {
  if (Module['showNotice']) Module['showNotice'](UTF8ToString(text));
});
// clang-format on

namespace platform {

namespace {

// The order must match the list of names in `binwright_save_status`: 'ready' is at index 2, so it
// becomes `kReady`. A name missing from that list gives -1, which equals no enumerator and ends in
// the default case of `Open`.
enum class Status { kAbsent, kLoading, kReady, kTaken, kFailed };
// The values index the array in `binwright_save_text`, which also tests for 2 before it touches an
// entry; reorder both together.
enum class Text { kReason, kFailure, kEntryKey };
// A value's type, as the script keeps it.
constexpr int kInt = 0;
constexpr int kFloat = 1;

std::string ScriptText(Text which, int entry = 0) {
  const int kind = static_cast<int>(which);
  // The first call only measures, in UTF-8 bytes with the terminating zero: for "abc" it returns
  // 4, the second call fills those 4 bytes, and dropping the zero leaves 3.
  std::string text(static_cast<std::size_t>(binwright_save_text(kind, entry, nullptr, 0)), '\0');
  binwright_save_text(kind, entry, text.data(), static_cast<int>(text.size()));
  text.pop_back();  // the terminating zero
  return text;
}

}  // namespace

bool BrowserPreferenceBackend::Available() {
  return static_cast<Status>(binwright_save_status()) != Status::kAbsent;
}

engine::PreferenceMap BrowserPreferenceBackend::Open(engine::Log& log) {
  log_ = &log;
  switch (static_cast<Status>(binwright_save_status())) {
    case Status::kReady:
      break;
    case Status::kTaken:
      PlayFromMemory(
          "the save is open in another tab of this browser; this tab plays from memory "
          "and saves nothing",
          "The game is open in another tab. This tab plays from memory: nothing you do "
          "here is kept. Play in the other tab to keep your progress.");
      return {};
    // Takes in absent, loading and failed, and also a status the script's list does not know.
    default:
      PlayFromMemory("the browser's storage cannot be opened (" + ScriptText(Text::kReason) +
                         "); the game plays from memory and nothing will be saved",
                     "This browser does not let the game keep a save here (a private window, "
                     "or storage switched off). You can play, but nothing is kept when the page "
                     "closes.");
      return {};
  }
  if (!binwright_save_lockable()) {
    log.Warning(
        "this browser cannot lock the save; a second tab of the game could write it at "
        "the same time");
  }
  // Set on this path alone; after `PlayFromMemory` it stays false, so later writes and flushes do
  // nothing.
  keeps_ = true;
  return TakeStored();
}

engine::PreferenceMap BrowserPreferenceBackend::TakeStored() {
  engine::PreferenceMap values;
  const int count = binwright_save_entries();
  for (int i = 0; i < count; ++i) {
    const double value = binwright_save_entry_value(i);
    // Any type other than `kInt` is read as a float. A double holds every 32-bit integer and every
    // float exactly, so neither changes on the way.
    engine::PreferenceValue stored = static_cast<float>(value);
    if (binwright_save_entry_type(i) == kInt) stored = static_cast<std::int32_t>(value);
    values.insert_or_assign(ScriptText(Text::kEntryKey, i), stored);
  }
  // Only after the loop, since keys, types and values are all read from the script's list by
  // index.
  binwright_save_forget_entries();
  if (const int skipped = binwright_save_skipped(); skipped > 0) {
    log_->Warning(std::to_string(skipped) +
                  " records in the browser's save are not the game's values and were left out");
  }
  return values;
}

void BrowserPreferenceBackend::Write(engine::PreferenceBatch batch) {
  if (!keeps_) return;
  // Clearing comes before the changes, so values set in the same batch survive it.
  if (batch.clearAll) binwright_save_clear();
  for (const auto& change : batch.changes) {
    const char* key = change.first.c_str();
    // A change without a value means the key is to be removed.
    if (!change.second) {
      binwright_save_remove(key);
      continue;
    }
    std::visit(
        [key](auto value) {
          const int type = std::is_same_v<decltype(value), std::int32_t> ? kInt : kFloat;
          binwright_save_put(key, type, static_cast<double>(value));
        },
        *change.second);
  }
  // Closes the batch after its last change, and is called even when the batch holds none.
  binwright_save_commit(static_cast<double>(batch.frame));
  ReportFailure();
}

void BrowserPreferenceBackend::Flush() {
  if (keeps_) binwright_save_flush();
}

engine::PreferenceProgress BrowserPreferenceBackend::WaitCommitted() {
  // Without a kept save the progress is the default one, and the script is not asked.
  if (!keeps_) return {};
  ReportFailure();
  return {static_cast<std::uint64_t>(binwright_save_committed()),
          static_cast<std::uint64_t>(binwright_save_synced())};
}

// Compares the script's present state with the one last reported, so a failure that begins and
// ends between two calls is never mentioned.
void BrowserPreferenceBackend::ReportFailure() {
  // Asked every frame that writes: the reason is read only when the answer changes.
  if ((binwright_save_failing() != 0) == failing_) return;
  failing_ = !failing_;
  if (failing_) {
    const std::string failure = ScriptText(Text::kFailure);
    log_->Error("the browser refuses to store the save (" + failure +
                "); the game plays on and tries again every frame");
    binwright_show_notice(("The browser is not keeping the game's progress right now (" + failure +
                           "). The game plays on and keeps trying.")
                              .c_str());
  } else {
    log_->Info("the browser stores the save again");
    binwright_show_notice("The game's progress is kept again.");
  }
}

// Needs `log_` set, which `Open` does first.
void BrowserPreferenceBackend::PlayFromMemory(const std::string& why, const std::string& notice) {
  log_->Error(why);
  binwright_show_notice(notice.c_str());
}

}  // namespace platform
