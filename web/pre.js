// Stored settings live in /persistent (the engine's data folder on the web), backed by
// IndexedDB: loaded before main starts, written back after each settings write.
//
// A write-back copies this tab's whole folder into IndexedDB, so two tabs playing at once
// would each overwrite the other's progress. One tab at a time holds the "huestick-data"
// lock and plays; a tab that finds it held waits behind a note with a "Play here" button,
// which takes the lock over. The tab that loses it reloads into that same waiting note (its
// progress is stored by then), so it never writes again; the taking tab reads the folder
// only once it holds the lock. Browsers without Web Locks play as before.
var huestickData = { lost: false };
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('huestick-settings');
  holdDataLock(function () {
    FS.syncfs(true, function (err) {
      if (err) console.warn('huestick: stored settings unavailable:', err);
      removeRunDependency('huestick-settings');
    });
  });
});

function holdDataLock(start) {
  var MOVED = 'huestick-moved';
  var started = false;
  function go() {
    if (started) return;
    started = true;
    start();
  }
  function waitHere() {
    var note = document.getElementById('elsewhere');
    var button = note && note.querySelector('button');
    if (!note || !button) { go(); return; }  // a page without the note plays as before
    note.style.display = 'flex';
    button.disabled = false;
    button.onclick = function () {
      button.disabled = true;
      ask({ steal: true });
    };
  }
  function ask(options) {
    navigator.locks.request('huestick-data', options, function (lock) {
      if (!lock) { waitHere(); return undefined; }
      var note = document.getElementById('elsewhere');
      if (note) note.style.display = 'none';
      go();
      return new Promise(function () {});  // held as long as the page lives
    }).catch(function (err) {
      if (err && err.name === 'AbortError' && started) {
        // Another tab took the game over.
        huestickData.lost = true;
        try { sessionStorage.setItem(MOVED, '1'); } catch (e) { /* private mode: plain reload */ }
        location.reload();
        return;
      }
      console.warn('huestick: no lock on the stored settings, playing without it:', err);
      go();
    });
  }
  if (!navigator.locks || !navigator.locks.request) { go(); return; }
  var moved = false;
  try { moved = sessionStorage.getItem(MOVED) === '1'; sessionStorage.removeItem(MOVED); } catch (e) { /* none */ }
  if (moved) waitHere();
  else ask({ ifAvailable: true });
}

// One write-back at a time; writes that land meanwhile are folded into one more.
(function () {
  var busy = false, again = false;
  Module['huestickPersist'] = function () {
    if (huestickData.lost) return;  // the game moved to another tab
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('huestick: cannot store settings:', err);
      busy = false;
      if (again) { again = false; Module['huestickPersist'](); }
    });
  };
})();

// The page's window onto the game: huestickState() is the state dump as an object (null
// before the game runs); huestickFirstFrameMs is the time from navigation to the first
// frame on screen, also logged once.
window['huestickState'] = function () {
  if (!Module['calledRun'] || !Module['_huestick_state']) return null;
  return JSON.parse(UTF8ToString(Module['_huestick_state']()));
};
Module['huestickFrameShown'] = function () {
  var ms = Math.round(performance.now());
  window['huestickFirstFrameMs'] = ms;
  console.log('huestick: first frame on screen after ' + ms + ' ms');
  keepForOffline();
};

// A touch the browser takes away (a system gesture, a call, an alert) ends in touchcancel,
// which SDL would pass on as a lift: the game hears of it first, in the capture phase, so what
// that finger held goes home instead of being laid down where the finger last was.
window.addEventListener('touchcancel', function (e) {
  if (!Module['calledRun'] || !Module['_huestick_touch_cancel']) return;
  for (var i = 0; i < e.changedTouches.length; ++i)
    Module['_huestick_touch_cancel'](e.changedTouches[i].identifier);
}, { capture: true, passive: true });

// The service worker (sw.js) keeps this build for starts without the network. It is asked for
// once the game runs, so its download never slows the first start. By then this page holds
// every file it needs, so a newer build the worker has fetched may take over: the next start
// is that build.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  function takeOver(worker) { if (worker) worker.postMessage('take-over'); }
  navigator.serviceWorker.register('sw.js').then(function (reg) {
    takeOver(reg.waiting);
    reg.addEventListener('updatefound', function () {
      var worker = reg.installing;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') takeOver(worker);
      });
    });
  }, function (err) {
    console.warn('huestick: no offline start:', err);
  });
}
