// The page's save in the browser's storage, for IndexedDbPreferenceBackend: read whole before
// `main` runs, behind a Web Lock so that a second tab plays from memory instead of writing over
// the first, and written one transaction at a time. Where there is no IndexedDB (the headless
// runner under node) it stays 'absent' and the game plays from memory.
//
// The closure compiler renames every property it has not seen in a browser's interface: names it
// does not know (Web Locks), and the stored records' fields, which must read the same in every
// build, are quoted.

const kSaveDatabase = 'binwright';
const kSaveLock = 'binwright-save';
// A reload lets go of the old page's lock a moment after the new page asks for it.
const kSaveLockWaitMs = 2000;
// A value's type, as the game passes it.
const kSaveInt = 0;
const kSaveFloat = 1;

class BrowserSave {
  constructor() {
    // 'absent', 'loading', 'ready', 'taken' (another tab holds the save) or 'failed'.
    this.status = 'absent';
    this.reason = '';    // why it 'failed'
    this.lockable = false; // false where the browser has no Web Locks: two tabs could both write
    this.entries = [];   // [key, type, value] as read, until the game has taken them
    this.skipped = 0;    // stored records that were not a game's value
    this.db = null;
    this.pending = null; // the batches queued since the last transaction began, merged
    this.writing = null; // the batch of the transaction in flight
    this.latest = 0;     // the frame of the newest batch handed over
    this.committed = 0;  // the frame of the newest batch stored
    this.synced = 0;     // the same, by a transaction the browser has put on its disk
    this.failure = '';   // why the last transaction failed; '' once one succeeds
    this.reopening = false;
  }

  /// Starts reading the save; `hold` and `release` delay `main` until it is read.
  load(hold, release) {
    if (typeof indexedDB === 'undefined') return;
    this.status = 'loading';
    hold();
    this.lockAndRead().then(release);
  }

  async lockAndRead() {
    try {
      if (!await this.lock()) {
        this.status = 'taken';
        return;
      }
      this.db = await this.open();
      this.read(await this.readAll());
      this.status = 'ready';
      // Asked, never required: a save the browser may evict still plays.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      addEventListener('pagehide', () => this.flush());
    } catch (error) {
      this.db = null;
      this.status = 'failed';
      this.reason = BrowserSave.describe(error);
    }
  }

  /// True once this page holds the save's lock, which it keeps until it goes; false when
  /// another page holds it.
  lock() {
    const locks = navigator['locks'];
    if (!locks) return Promise.resolve(true);
    this.lockable = true;
    return new Promise((resolve, reject) => {
      const held = () => {
        resolve(true);
        return new Promise(() => {});
      };
      const options = AbortSignal.timeout ? { 'signal': AbortSignal.timeout(kSaveLockWaitMs) }
                                          : { 'ifAvailable': true };
      locks['request'](kSaveLock, options, (lock) => (lock ? held() : resolve(false)))
        .catch((error) => (error.name === 'TimeoutError' || error.name === 'AbortError'
                               ? resolve(false) : reject(error)));
    });
  }

  open() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(kSaveDatabase, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('keys');
        request.result.createObjectStore('meta');
      };
      request.onsuccess = () => {
        const db = request.result;
        // The user cleared the site's data, or the browser evicted it: the next write opens
        // the database afresh.
        db.onclose = () => { if (this.db === db) this.db = null; };
        resolve(db);
      };
      request.onerror = () => reject(request.error);
    });
  }

  readAll() {
    return new Promise((resolve, reject) => {
      const store = this.db.transaction('keys', 'readonly').objectStore('keys');
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => resolve({ keys: keys.result, values: values.result });
      values.onerror = () => reject(values.error);
    });
  }

  read({ keys, values }) {
    keys.forEach((key, i) => {
      const value = values[i];
      if (typeof key === 'string' && value && typeof value['int'] === 'number') {
        this.entries.push([key, kSaveInt, value['int']]);
      } else if (typeof key === 'string' && value && typeof value['float'] === 'number') {
        this.entries.push([key, kSaveFloat, value['float']]);
      } else {
        ++this.skipped;
      }
    });
  }

  batch() {
    if (!this.pending) this.pending = { clearAll: false, changes: new Map(), frame: 0, strict: false };
    return this.pending;
  }

  put(key, type, value) {
    this.batch().changes.set(key, type === kSaveInt ? { 'int': value } : { 'float': value });
  }

  remove(key) { this.batch().changes.set(key, null); }

  clear() {
    const batch = this.batch();
    batch.clearAll = true;
    batch.changes.clear();
  }

  /// Ends the batch of `frame` and writes it, or queues it behind the transaction in flight.
  commit(frame) {
    this.batch().frame = frame;
    this.latest = frame;
    this.write();
  }

  /// Has the browser put everything stored so far on its disk: a strict transaction, which
  /// syncs the relaxed ones before it too.
  flush() {
    if (this.status !== 'ready' || (!this.pending && this.synced >= this.latest)) return;
    const batch = this.batch();
    batch.frame = this.latest;
    batch.strict = true;
    this.write();
  }

  write() {
    if (this.status !== 'ready' || this.writing || !this.pending) return;
    if (!this.db) {
      this.reopen();
      return;
    }
    const batch = this.pending;
    this.pending = null;
    this.writing = batch;
    let transaction;
    try {
      transaction = this.db.transaction(['keys', 'meta'], 'readwrite',
                                        { durability: batch.strict ? 'strict' : 'relaxed' });
      const keys = transaction.objectStore('keys');
      if (batch.clearAll) keys.clear();
      batch.changes.forEach((value, key) => (value ? keys.put(value, key) : keys.delete(key)));
      transaction.objectStore('meta').put(batch.frame, 'frame');
    } catch (error) {
      if (transaction) transaction.abort();
      this.failed(batch, error);
      return;
    }
    transaction.oncomplete = () => this.stored(batch);
    transaction.onabort = () => this.failed(batch, transaction.error);
    if (transaction.commit) transaction.commit();
  }

  stored(batch) {
    this.writing = null;
    this.failure = '';
    this.committed = Math.max(this.committed, batch.frame);
    if (batch.strict) this.synced = this.committed;
    this.write();
  }

  /// Puts `batch` back under whatever was queued since; the next commit tries again.
  failed(batch, error) {
    this.writing = null;
    this.failure = BrowserSave.describe(error);
    const newer = this.pending;
    this.pending = batch;
    if (!newer) return;
    if (newer.clearAll) batch.changes.clear();
    batch.clearAll = batch.clearAll || newer.clearAll;
    newer.changes.forEach((value, key) => batch.changes.set(key, value));
    batch.frame = newer.frame;
    batch.strict = batch.strict || newer.strict;
  }

  reopen() {
    if (this.reopening) return;
    this.reopening = true;
    this.open()
      .then((db) => { this.db = db; })
      .catch((error) => { this.failure = BrowserSave.describe(error); })
      .finally(() => {
        this.reopening = false;
        if (this.db) this.write();
      });
  }

  static describe(error) {
    if (!error) return 'the browser gave no reason';
    if (error.name === 'QuotaExceededError') return 'its storage for this page is full';
    return error.message ? error.name + ': ' + error.message : String(error.name || error);
  }
}

Module.browserSave = new BrowserSave();
Module['preRun'] = [].concat(Module['preRun'] || [], () => Module.browserSave.load(
    () => addRunDependency('browser-save'), () => removeRunDependency('browser-save')));
