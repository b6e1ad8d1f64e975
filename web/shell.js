// Runs inside tessra.js before the game starts: the save store's folder on IndexedDB.
// The store's database file lives in the page's memory file system; reading it back
// from IndexedDB delays the start, and Module.saveStore (called after every flush of
// the store) writes it out again. Without IndexedDB (refused, full, private mode) the
// game goes on with the store in memory and says so once in the console.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/store');
  Module.storeLasting = false;
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser offers no IndexedDB');
    FS.mount(IDBFS, {}, '/store');
  } catch (e) {
    console.log('tessra: IndexedDB unavailable (' + e.message + '); progress is kept in memory only');
    return;
  }
  addRunDependency('tessra-store');
  FS.syncfs(true, function (err) {
    if (err) {
      console.log('tessra: IndexedDB refused the saved progress (' + err + '); progress is kept in memory only');
    } else {
      Module.storeLasting = true;
    }
    removeRunDependency('tessra-store');
  });
});

(function () {
  var busy = false, again = false;
  Module.storeSaves = 0;
  Module.saveStore = function () {
    if (!Module.storeLasting) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        console.log('tessra: saving progress to IndexedDB failed (' + err + '); it stays in memory for now');
      } else {
        Module.storeSaves++;
      }
      if (again) { again = false; Module.saveStore(); }
    });
  };
})();

// SDL's audio calls this helper, which this emscripten's library lacks. Browsers start
// sound only after a user gesture: the context resumes on the first touch, click or key.
function autoResumeAudioContext(ctx) {
  var events = ['touchend', 'mousedown', 'keydown', 'pointerup'];
  function resume() {
    if (ctx.state === 'suspended') ctx.resume();
    if (ctx.state !== 'suspended') events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
}

// SDL's audio calls its callback through dynCall, which this emscripten leaves out
// unless asked in a way the build's shell would mangle; the table call is all it does.
function dynCall(sig, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
}
